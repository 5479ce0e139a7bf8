// The client-side result set and its change log.
#include "database/db_data_set.h"

#include <algorithm>
#include <stdexcept>

#include "database/db_server_setting.h"
#include "database/sql_text.h"
#include "foundation/encodings.h"

namespace database {

int TDbDataSet::FindField(std::string_view name) const {
    for (size_t i = 0; i < Fields.size(); ++i)
        if (SameTextAscii(Fields[i].Name, name)) return static_cast<int>(i);
    return -1;
}

const TDbValue& TDbDataSet::Value(int record, int field) const {
    return records_.at(static_cast<size_t>(record)).Values.at(static_cast<size_t>(field));
}

AnsiString TDbDataSet::GetText(int record, int field) const {
    const TDbValue& v = Value(record, field);
    if (!v) return {};
    const auto code = GetDbTextEncoding(Fields.at(static_cast<size_t>(field)).Tag);
    // ASCII reads the same in every character set of the table: no conversion needed.
    const bool ascii = std::all_of(v->begin(), v->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (code == 0 || ascii) return *v;
    return foundation::DecodeFromEncoding(*v, code, true, foundation::ConversionSettings{});
}

TDbRecord& TDbDataSet::Edit(int record) {
    TDbRecord& r = records_.at(static_cast<size_t>(record));
    if (r.Status == TUpdateStatus::usUnmodified) r.Status = TUpdateStatus::usModified;
    return r;
}

void TDbDataSet::SetText(int record, int field, std::string_view text) {
    const auto code = GetDbTextEncoding(Fields.at(static_cast<size_t>(field)).Tag);
    // Field values never carry a byte-order mark (ConversionSettings' default).
    Edit(record).Values.at(static_cast<size_t>(field)) =
        code == 0 ? std::string(text) : foundation::EncodeToEncoding(text, code, foundation::ConversionSettings{});
}

void TDbDataSet::SetNull(int record, int field) { Edit(record).Values.at(static_cast<size_t>(field)).reset(); }

void TDbDataSet::AddFetched(std::vector<TDbValue> values) {
    if (values.size() != Fields.size()) throw std::invalid_argument("record width differs from the field count");
    TDbRecord r;
    r.Id = nextId_++;
    r.OldValues = values;
    r.Values = std::move(values);
    records_.push_back(std::move(r));
}

int TDbDataSet::Append() {
    TDbRecord r;
    r.Id = nextId_++;
    r.Values.resize(Fields.size());
    r.Status = TUpdateStatus::usInserted;
    records_.push_back(std::move(r));
    return RecordCount() - 1;
}

void TDbDataSet::Delete(int record) {
    TDbRecord r = records_.at(static_cast<size_t>(record));
    records_.erase(records_.begin() + record);
    if (r.Status == TUpdateStatus::usInserted) return;  // never reached the server
    r.Status = TUpdateStatus::usDeleted;
    deleted_.push_back(std::move(r));
}

std::vector<TDbRecord> TDbDataSet::Delta() const {
    std::vector<TDbRecord> d;
    for (const auto& r : records_)
        if (r.Status != TUpdateStatus::usUnmodified) d.push_back(r);
    d.insert(d.end(), deleted_.begin(), deleted_.end());
    return d;
}

bool TDbDataSet::HasChanges() const {
    return !deleted_.empty() ||
           std::any_of(records_.begin(), records_.end(), [](const TDbRecord& r) { return r.Status != TUpdateStatus::usUnmodified; });
}

void TDbDataSet::Reconcile(const std::vector<TDbReconcileError>& failed) {
    auto isFailed = [&](uint64_t id) {
        return std::any_of(failed.begin(), failed.end(), [&](const TDbReconcileError& e) { return e.Id == id; });
    };
    for (auto& r : records_) {
        if (r.Status == TUpdateStatus::usUnmodified || isFailed(r.Id)) continue;
        r.Status = TUpdateStatus::usUnmodified;
        r.OldValues = r.Values;
    }
    deleted_.erase(std::remove_if(deleted_.begin(), deleted_.end(), [&](const TDbRecord& r) { return !isFailed(r.Id); }),
                   deleted_.end());
}

} // namespace database
