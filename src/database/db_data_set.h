// The in-memory result of a query: fields, records as the server's bytes, and a change
// log (inserted, modified and deleted records) that the worker applies to a table.
// Fetched records are kept packed (a whole table can be a million rows): each cell as its
// length and bytes, one record after another in large blocks. Only a record the user
// changes gets a TDbRecord of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace database {

using foundation::AnsiString;

// The data kinds of result fields.
enum class TFieldType : uint8_t {
    ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD,
    ftDate, ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic,
    ftFmtMemo, ftFixedChar, ftWideString, ftLargeint, ftVariant, ftTimeStamp, ftFMTBcd
};

struct TDbDataField {
    AnsiString Name;     // program text
    AnsiString OrgName;  // the table column behind it (program text); empty for expressions
    TFieldType DataType = TFieldType::ftString;
    bool InKey = false;  // locates the record when changes are applied
    bool Required = false;
    bool Binary = false;  // bytes of no character set (BLOB, BINARY, BIT)
    bool Generated = false;  // computed by the server: an INSERT may not give it a value
    bool Invisible = false;  // INVISIBLE: an INSERT without column names gives it no value
    int DisplayWidth = 20;
    int Tag = 0;  // the profile's Encoding: how the bytes become program text
};

// The server's bytes; nullopt is NULL.
using TDbValue = std::optional<std::string>;
// The same, seen where the data set keeps it: valid until the data set next changes.
using TDbValueView = std::optional<std::string_view>;

enum class TUpdateStatus : uint8_t { usUnmodified, usModified, usInserted, usDeleted };

struct TDbRecord {
    uint64_t Id = 0;
    std::vector<TDbValue> Values;
    std::vector<TDbValue> OldValues;  // as fetched; empty for inserted records
    TUpdateStatus Status = TUpdateStatus::usUnmodified;
};

// One record that could not be applied, with the server's answer.
struct TDbReconcileError {
    uint64_t Id = 0;
    AnsiString Message;
};

class TDbDataSet {
public:
    std::vector<TDbDataField> Fields;

    int FieldCount() const { return static_cast<int>(Fields.size()); }
    int RecordCount() const { return static_cast<int>(rows_.size()); }
    int FindField(std::string_view name) const;  // -1 when absent; letter case ignored

    // A copy of the value; std::out_of_range for a record or field that is not there.
    TDbValue Value(int record, int field) const;
    // The value without a copy, for readers of many records.
    TDbValueView ValueView(int record, int field) const;
    bool IsNull(int record, int field) const { return !ValueView(record, field).has_value(); }
    // The value as program text (empty for NULL), decoded by the field's Tag.
    AnsiString GetText(int record, int field) const;
    // Stores program text, encoded by the field's Tag, and logs the change.
    void SetText(int record, int field, std::string_view text);
    void SetNull(int record, int field);
    // Fetching: a record as the server sent it, not logged.
    void AddFetched(const std::vector<TDbValue>& values);
    // The same from the client library's row: FieldCount() cells, a null cell is NULL.
    void AddFetchedRow(const char* const* cells, const unsigned long* lengths);
    // Editing: a new record of NULLs (logged as inserted); its index.
    int Append();
    // The same, placed before the record at `record` (at the end when out of range).
    int Insert(int record);
    void Delete(int record);

    // The value as the screen shows it: decoded straight from the field's character set,
    // never through program text (so "&#N;" typed into a cell stays those characters).
    std::u16string GetUnicode(int record, int field) const;
    // Stores screen text in the field's character set and logs the change; false (nothing
    // changed) when a character has no place in that character set.
    bool SetUnicode(int record, int field, std::u16string_view text);

    // The number of changed, inserted and deleted records.
    int ChangeCount() const;
    // Every logged change undone: the records as fetched.
    void CancelUpdates();
    // The last change undone; the index of the record it touched (-1: nothing to undo,
    // or the undone insert's record is gone).
    int UndoLastChange();

    // The logged changes: modified, inserted and deleted records.
    std::vector<TDbRecord> Delta() const;
    bool HasChanges() const;
    // Records whose change was applied become unmodified; the failed ones stay logged.
    void Reconcile(const std::vector<TDbReconcileError>& failed);

private:
    // A record in screen order: below kOwnRecord, the index of a packed record; with it
    // set, the index in own_ of a record of its own (changed, inserted, or restored).
    using TRowRef = uint32_t;
    static constexpr TRowRef kOwnRecord = 0x80000000u;
    static constexpr size_t kBlockSize = size_t{1} << 20;

    void CheckCell(int record, int field) const;
    TDbRecord RecordCopy(int record) const;
    uint64_t IdAt(size_t row) const;
    int IndexOfId(uint64_t id) const;
    TRowRef Own(TDbRecord record);
    void Release(TRowRef ref);
    char* PackedSpace(size_t bytes);
    TDbRecord& Edit(int record);
    // One step of the undo log: the record before the change and where it stood.
    struct TUndoStep {
        enum Kind : uint8_t { Modified, Inserted, Deleted } kind;
        TDbRecord before;
        int index = 0;
    };
    std::vector<TUndoStep> undo_;
    std::vector<TRowRef> rows_;
    // Packed records, packedWidth_ cells each: a cell is a variable-length number (0 for
    // NULL, else the length plus one) and the bytes. Their ids follow on from packedFirstId_.
    std::vector<std::unique_ptr<char[]>> blocks_;
    size_t blockUsed_ = 0, blockSize_ = 0;
    std::vector<const char*> packedStart_;
    size_t packedWidth_ = 0;
    uint64_t packedFirstId_ = 0;
    std::vector<TDbRecord> own_;
    std::vector<uint32_t> freeOwn_;
    std::vector<TDbRecord> deleted_;
    uint64_t nextId_ = 1;
};

} // namespace database
