// The client-side result set and its change log.
#include "database/db_data_set.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "database/db_server_setting.h"
#include "database/sql_text.h"
#include "foundation/encodings.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace database {

namespace {

// A packed cell's mark: seven bits a byte, low bits first, the top bit set on all but the last.
void WriteCellMark(char*& to, uint64_t mark) {
    // A length of 300 is stored as mark 301: the first byte is 0xAD (the low seven bits, 0x2D,
    // with the top bit set) and the last is 0x02. Values below 0x80 take a single byte, so NULL
    // (mark 0) and an empty cell (mark 1) cost one byte each.
    while (mark >= 0x80) {
        *to++ = static_cast<char>((mark & 0x7F) | 0x80);
        mark >>= 7;
    }
    *to++ = static_cast<char>(mark);
}

// Must agree with WriteCellMark byte for byte: AddFetchedRow reserves space by this count before
// it writes. Mark 127 takes one byte, mark 128 two.
size_t CellMarkSize(uint64_t mark) {
    size_t n = 1;
    for (; mark >= 0x80; mark >>= 7) ++n;
    return n;
}

// Leaves p on the first byte after the mark, which is where the cell's bytes begin. Nothing bounds
// the read but the clear top bit of the last byte, so p must stand exactly at the start of a mark.
uint64_t ReadCellMark(const unsigned char*& p) {
    uint64_t mark = 0;
    for (int shift = 0;; shift += 7) {
        const unsigned char b = *p++;
        // Each byte adds seven higher bits: 0xAD, 0x02 gives 45 + (2 << 7) = 301.
        mark |= static_cast<uint64_t>(b & 0x7F) << shift;
        if (!(b & 0x80)) return mark;
    }
}

} // namespace

// Returns the first match when several result columns share a name.
int TDbDataSet::FindField(std::string_view name) const {
    for (size_t i = 0; i < Fields.size(); ++i)
        if (SameTextAscii(Fields[i].Name, name)) return static_cast<int>(i);
    return -1;
}

// Negative numbers are tested before the casts to size_t, which would turn them into huge indexes.
void TDbDataSet::CheckCell(int record, int field) const {
    if (record < 0 || static_cast<size_t>(record) >= rows_.size() || field < 0 || static_cast<size_t>(field) >= Fields.size())
        throw std::out_of_range("no such record or field");
}

TDbValueView TDbDataSet::ValueView(int record, int field) const {
    CheckCell(record, field);
    const TRowRef ref = rows_[static_cast<size_t>(record)];
    // A record of its own keeps its values in own_; the other kind is read out of the packed block
    // below.
    if (ref & kOwnRecord) {
        const TDbValue& v = own_[ref & ~kOwnRecord].Values.at(static_cast<size_t>(field));
        if (!v) return std::nullopt;
        return std::string_view(*v);
    }
    // CheckCell compared the field with Fields, which callers can change after fetching; a packed
    // record holds only packedWidth_ cells, and a walk past them would run into the next record.
    if (static_cast<size_t>(field) >= packedWidth_) throw std::out_of_range("no such field");
    const unsigned char* p = reinterpret_cast<const unsigned char*>(packedStart_[ref]);
    // Cells have no index, so the walk starts at the first one and skips to the wanted one: a cell
    // costs more to reach the further right it lies.
    for (int i = 0;; ++i) {
        const uint64_t mark = ReadCellMark(p);
        if (i == field) {
            if (mark == 0) return std::nullopt;
            return std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(mark - 1));
        }
        // A mark is the length plus one, so mark 301 skips 300 bytes; NULL has no bytes to skip.
        if (mark) p += mark - 1;
    }
}

TDbValue TDbDataSet::Value(int record, int field) const {
    const TDbValueView v = ValueView(record, field);
    if (!v) return std::nullopt;
    return std::string(*v);
}

AnsiString TDbDataSet::GetText(int record, int field) const {
    const TDbValueView v = ValueView(record, field);
    if (!v) return {};
    const auto code = GetDbTextEncoding(Fields.at(static_cast<size_t>(field)).Tag);
    // ASCII reads the same in every character set of the table: no conversion needed.
    const bool ascii = std::all_of(v->begin(), v->end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (code == 0 || ascii) return AnsiString(*v);
    return foundation::DecodeFromEncoding(*v, code, true, foundation::ConversionSettings{});
}

// Packed records store no id: the third one after a packedFirstId_ of 1 has ref 2 and so id 3.
// This holds only while packed ids have no gap, which AddFetchedRow ensures.
uint64_t TDbDataSet::IdAt(size_t row) const {
    const TRowRef ref = rows_[row];
    return (ref & kOwnRecord) ? own_[ref & ~kOwnRecord].Id : packedFirstId_ + ref;
}

// Row numbers shift with every insert and delete, so the undo log finds its records by id. The
// scan is linear in the number of rows.
int TDbDataSet::IndexOfId(uint64_t id) const {
    for (size_t i = 0; i < rows_.size(); ++i)
        if (IdAt(i) == id) return static_cast<int>(i);
    return -1;
}

// A packed record is by definition as fetched, so its copy gets the same values in Values and
// OldValues and the default unmodified status. An index out of range throws here, before callers
// change anything.
TDbRecord TDbDataSet::RecordCopy(int record) const {
    const TRowRef ref = rows_.at(static_cast<size_t>(record));
    if (ref & kOwnRecord) return own_[ref & ~kOwnRecord];
    TDbRecord r;
    r.Id = packedFirstId_ + ref;
    r.Values.reserve(Fields.size());
    for (int f = 0; f < FieldCount(); ++f) r.Values.push_back(Value(record, f));
    r.OldValues = r.Values;
    return r;
}

// Takes over a record and returns the ref to put in rows_. Slots freed by Release are used first,
// so the refs of other records stay valid and own_ does not grow with every insert and delete.
TDbDataSet::TRowRef TDbDataSet::Own(TDbRecord record) {
    if (!freeOwn_.empty()) {
        const uint32_t slot = freeOwn_.back();
        freeOwn_.pop_back();
        own_[slot] = std::move(record);
        return slot | kOwnRecord;
    }
    own_.push_back(std::move(record));
    return static_cast<TRowRef>(own_.size() - 1) | kOwnRecord;
}

// Assigning an empty record frees the old values at once. A packed ref is ignored, as its bytes
// stay in their block. The caller must drop or replace the ref, since the slot may be handed out
// again.
void TDbDataSet::Release(TRowRef ref) {
    if (!(ref & kOwnRecord)) return;
    own_[ref & ~kOwnRecord] = TDbRecord{};
    freeOwn_.push_back(ref & ~kOwnRecord);
}

// The one way to change a record's values: it gives a packed record its own copy, logs the state
// before, and returns the record to write to. The reference is good only until own_ next grows, so
// it should be used at once.
TDbRecord& TDbDataSet::Edit(int record) {
    TRowRef& ref = rows_.at(static_cast<size_t>(record));
    TDbRecord before = RecordCopy(record);
    if (!(ref & kOwnRecord)) ref = Own(before);
    TDbRecord& r = own_[ref & ~kOwnRecord];
    undo_.push_back({TUndoStep::Modified, std::move(before), record});
    // An inserted record stays inserted however often it is edited, because the server does not
    // have it yet.
    if (r.Status == TUpdateStatus::usUnmodified) r.Status = TUpdateStatus::usModified;
    return r;
}

void TDbDataSet::SetText(int record, int field, std::string_view text) {
    const auto code = GetDbTextEncoding(Fields.at(static_cast<size_t>(field)).Tag);
    // Field values never carry a byte-order mark (ConversionSettings' default).
    std::string bytes = code == 0 ? std::string(text) : foundation::EncodeToEncoding(text, code, foundation::ConversionSettings{});
    // The text is encoded before Edit, so an unknown field or a failed conversion throws before a
    // step is logged.
    Edit(record).Values.at(static_cast<size_t>(field)) = std::move(bytes);
}

void TDbDataSet::SetNull(int record, int field) {
    // Checked first, so that a bad field number leaves no step in the undo log.
    CheckCell(record, field);
    Edit(record).Values.at(static_cast<size_t>(field)).reset();
}

// Blocks are only added, never moved or freed singly, so the pointers in packedStart_ stay good.
// What is left at the end of a block is given up when the next record does not fit.
char* TDbDataSet::PackedSpace(size_t bytes) {
    if (blocks_.empty() || blockSize_ - blockUsed_ < bytes) {
        // A record always lies in one block; a large one gets a block of its own size.
        blockSize_ = std::max(kBlockSize, bytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
        blockUsed_ = 0;
    }
    char* at = blocks_.back().get() + blockUsed_;
    blockUsed_ += bytes;
    return at;
}

void TDbDataSet::AddFetched(const std::vector<TDbValue>& values) {
    if (values.size() != Fields.size()) throw std::invalid_argument("record width differs from the field count");
    std::vector<const char*> cells(values.size());
    std::vector<unsigned long> lengths(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        // A null pointer is NULL: an empty value still needs an address.
        cells[i] = values[i] ? (values[i]->empty() ? "" : values[i]->data()) : nullptr;
        lengths[i] = values[i] ? static_cast<unsigned long>(values[i]->size()) : 0;
    }
    AddFetchedRow(cells.data(), lengths.data());
}

void TDbDataSet::AddFetchedRow(const char* const* cells, const unsigned long* lengths) {
    const size_t n = Fields.size();
    size_t total = 0;
    // The exact size of the packed record: a mark and the bytes for a value, one byte for NULL.
    // The writes further down must fill precisely this much.
    for (size_t i = 0; i < n; ++i) total += cells[i] ? CellMarkSize(uint64_t{lengths[i]} + 1) + lengths[i] : 1;
    const uint64_t id = nextId_++;
    if (packedStart_.empty()) {
        packedFirstId_ = id;
        packedWidth_ = n;
    }
    // Packed ids run on without a gap and records are equally wide; a record fetched after
    // an insert, or after the fields changed, is kept as a record of its own.
    if (id != packedFirstId_ + packedStart_.size() || n != packedWidth_ || packedStart_.size() >= kOwnRecord) {
        // After three fetched records (ids 1 to 3) and an insert (id 4), the next fetched one has
        // id 5 where the packed run expects 1 + 3 = 4. The gap never closes, so later records of
        // this data set come here too.
        TDbRecord r;
        r.Id = id;
        r.Values.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (cells[i]) r.Values.emplace_back(std::string(cells[i], lengths[i]));
            else r.Values.emplace_back(std::nullopt);
        }
        // Equal old and new values with the default status make this record count as unmodified,
        // just as a packed one does.
        r.OldValues = r.Values;
        rows_.push_back(Own(std::move(r)));
        return;
    }
    char* to = PackedSpace(total);
    packedStart_.push_back(to);
    for (size_t i = 0; i < n; ++i) {
        if (!cells[i]) {
            WriteCellMark(to, 0);
            continue;
        }
        WriteCellMark(to, uint64_t{lengths[i]} + 1);
        if (lengths[i]) std::memcpy(to, cells[i], lengths[i]);
        to += lengths[i];
    }
    rows_.push_back(static_cast<TRowRef>(packedStart_.size() - 1));
}

int TDbDataSet::Append() { return Insert(RecordCount()); }

int TDbDataSet::Insert(int record) {
    if (record < 0 || record > RecordCount()) record = RecordCount();
    TDbRecord r;
    r.Id = nextId_++;
    r.Values.resize(Fields.size());
    r.Status = TUpdateStatus::usInserted;
    // The log gets its copy before the record is moved into own_.
    undo_.push_back({TUndoStep::Inserted, r, record});
    rows_.insert(rows_.begin() + record, Own(std::move(r)));
    return record;
}

void TDbDataSet::Delete(int record) {
    // The copy keeps the status the record had, so undoing the deletion of an edited record brings
    // it back as modified.
    TDbRecord r = RecordCopy(record);
    undo_.push_back({TUndoStep::Deleted, r, record});
    Release(rows_[static_cast<size_t>(record)]);
    rows_.erase(rows_.begin() + record);
    if (r.Status == TUpdateStatus::usInserted) return;  // never reached the server
    r.Status = TUpdateStatus::usDeleted;
    deleted_.push_back(std::move(r));
}

// Modified and inserted records come in screen order, followed by the deleted ones in the order of
// their deletion.
std::vector<TDbRecord> TDbDataSet::Delta() const {
    std::vector<TDbRecord> d;
    for (TRowRef ref : rows_)
        if ((ref & kOwnRecord) && own_[ref & ~kOwnRecord].Status != TUpdateStatus::usUnmodified)
            d.push_back(own_[ref & ~kOwnRecord]);
    d.insert(d.end(), deleted_.begin(), deleted_.end());
    return d;
}

bool TDbDataSet::HasChanges() const { return ChangeCount() > 0; }

void TDbDataSet::Reconcile(const std::vector<TDbReconcileError>& failed) {
    auto isFailed = [&](uint64_t id) {
        return std::any_of(failed.begin(), failed.end(), [&](const TDbReconcileError& e) { return e.Id == id; });
    };
    for (TRowRef ref : rows_) {
        if (!(ref & kOwnRecord)) continue;
        TDbRecord& r = own_[ref & ~kOwnRecord];
        if (r.Status == TUpdateStatus::usUnmodified || isFailed(r.Id)) continue;
        r.Status = TUpdateStatus::usUnmodified;
        // The values just applied become the new base that later changes are compared with;
        // inserted records get their first OldValues here.
        r.OldValues = r.Values;
    }
    deleted_.erase(std::remove_if(deleted_.begin(), deleted_.end(), [&](const TDbRecord& r) { return !isFailed(r.Id); }),
                   deleted_.end());
    // What reached the server is no longer an undoable change.
    undo_.erase(std::remove_if(undo_.begin(), undo_.end(), [&](const TUndoStep& s) { return !isFailed(s.before.Id); }),
                undo_.end());
}

// A record inserted and then deleted counts as no change, although both steps are still in the
// undo log.
int TDbDataSet::ChangeCount() const {
    int n = static_cast<int>(deleted_.size());
    for (TRowRef ref : rows_)
        if ((ref & kOwnRecord) && own_[ref & ~kOwnRecord].Status != TUpdateStatus::usUnmodified) ++n;
    return n;
}

void TDbDataSet::CancelUpdates() {
    while (!undo_.empty()) UndoLastChange();
}

int TDbDataSet::UndoLastChange() {
    if (undo_.empty()) return -1;
    // The step leaves the log before anything else happens, so each call shortens it and the loop
    // in CancelUpdates ends.
    TUndoStep step = std::move(undo_.back());
    undo_.pop_back();
    const int index = IndexOfId(step.before.Id);
    switch (step.kind) {
        case TUndoStep::Modified: {
            if (index < 0) return -1;
            TRowRef& ref = rows_[static_cast<size_t>(index)];
            if (ref & kOwnRecord) own_[ref & ~kOwnRecord] = std::move(step.before);
            else ref = Own(std::move(step.before));
            return index;
        }
        case TUndoStep::Inserted:
            if (index >= 0) {
                Release(rows_[static_cast<size_t>(index)]);
                rows_.erase(rows_.begin() + index);
            }
            return -1;
        case TUndoStep::Deleted: {
            // The deletion must also leave deleted_, or Delta would still report a record that is
            // back on the screen.
            deleted_.erase(std::remove_if(deleted_.begin(), deleted_.end(),
                                          [&](const TDbRecord& r) { return r.Id == step.before.Id; }),
                           deleted_.end());
            // Reconcile can drop steps from the middle of the log, so the remembered place may lie
            // past the present end.
            const int place = std::clamp(step.index, 0, RecordCount());
            rows_.insert(rows_.begin() + place, Own(std::move(step.before)));
            return place;
        }
    }
    return -1;
}

namespace {

// The single-byte page of a field's text encoding; nullptr for UTF-8.
const platform::CodePage* PageOf(foundation::TEncodingCode code) {
    if (code == foundation::kEncUtf8) return nullptr;
    if (code >= foundation::kEncIso8859_1 && code <= foundation::kEncIso8859_9)
        return platform::FindCodePage(platform::kCodePageIso8859_1 + (code - foundation::kEncIso8859_1));
    return &platform::AnsiCodePageTable();
}

} // namespace

std::u16string TDbDataSet::GetUnicode(int record, int field) const {
    const TDbValueView v = ValueView(record, field);
    if (!v) return {};
    const platform::CodePage* page = PageOf(GetDbTextEncoding(Fields.at(static_cast<size_t>(field)).Tag));
    if (!page) return platform::Utf8ToUtf16Escaped(*v);
    std::u16string out;
    // In a single-byte character set each byte gives one UTF-16 unit, so this size is exact.
    out.reserve(v->size());
    for (unsigned char c : *v) out.push_back(page->DecodeByte(c));
    return out;
}

bool TDbDataSet::SetUnicode(int record, int field, std::u16string_view text) {
    const platform::CodePage* page = PageOf(GetDbTextEncoding(Fields.at(static_cast<size_t>(field)).Tag));
    std::string bytes;
    if (!page) {
        bytes = platform::Utf16ToUtf8Escaped(text);
    } else {
        for (char16_t c : text) {
            // Half of a surrogate pair has no meaning alone, and a character outside the basic
            // plane has no place in a single-byte set. The whole text is tried before Edit, so a
            // refusal leaves both the value and the log as they were.
            const int b = (c >= 0xD800 && c <= 0xDFFF) ? -1 : page->EncodeChar(c);
            if (b < 0) return false;
            bytes.push_back(static_cast<char>(b));
        }
    }
    Edit(record).Values.at(static_cast<size_t>(field)) = std::move(bytes);
    return true;
}

} // namespace database
