// A table's structure (columns and keys) and the text of every data-definition and
// maintenance statement the tool sends for tables.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace database {

using foundation::AnsiString;

// Puts a value between apostrophes for the server: QuoteSqlString, or the worker's own
// escaping of its live connection.
using TSqlValueQuoter = std::function<AnsiString(std::string_view)>;

// How DefaultValue is written.
enum class TDbDefaultKind : uint8_t {
    FromText,    // as typed: empty means none, a current-time name is the expression, else a text
    Literal,     // always the text, even an empty one (DEFAULT '')
    Expression,  // the server's own expression text (curdate(), (1 + 2), 5), written as it is
};

class TDbField {
public:
    AnsiString Name;
    AnsiString DataType;      // int(11), varchar(20)...
    AnsiString DefaultValue;  // empty: no default (with DefaultKind FromText)
    bool NotNull = false;
    bool AutoIncrement = false;
    // "ON UPDATE" time expression the server reports (current_timestamp()); empty: none.
    // Kept so that moving or changing a column does not drop it.
    AnsiString OnUpdate;
    // What else the server holds for the column, read with the structure, so that moving
    // or changing it keeps everything it had. A dialog that edits the default sets
    // DefaultKind back to FromText.
    TDbDefaultKind DefaultKind = TDbDefaultKind::FromText;
    AnsiString Charset;     // CHARACTER SET of a text column; empty: the table's
    AnsiString Collation;   // COLLATE; empty: the character set's default
    AnsiString Comment;     // empty: none
    AnsiString Generated;   // expression of a generated column; empty: a stored value
    bool GeneratedStored = false;  // STORED (PERSISTENT) rather than VIRTUAL
    bool Invisible = false;

    void Assign(const TDbField& source) { if (&source != this) *this = source; }
    // The column definition after the name: type, character set, NULL or NOT NULL,
    // DEFAULT, ON UPDATE, AUTO_INCREMENT (or the generation), INVISIBLE, COMMENT.
    AnsiString GetSqlDefinition(const TSqlValueQuoter& quote = {}) const;
};

enum TDbIndexKind : uint8_t { ikIndex = 0, ikPrimary = 1, ikUnique = 2, ikFulltext = 3 };

class TDbIndex {
public:
    AnsiString Name;  // "PRIMARY" for the primary key
    TDbIndexKind Kind = ikIndex;
    std::vector<AnsiString> FieldNames;

    void Assign(const TDbIndex& source) { if (&source != this) *this = source; }
    AnsiString GetSqlDefinition() const;
};

class TDbFields {
public:
    std::vector<TDbField> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    TDbField& GetField(int index) { return Items.at(static_cast<size_t>(index)); }
    const TDbField& GetField(int index) const { return Items.at(static_cast<size_t>(index)); }
    void Add(TDbField f) { Items.push_back(std::move(f)); }
    void Clear() { Items.clear(); }
    // One "`name` definition" per line, lines separated by a comma and CR LF.
    AnsiString GetSqlDefinitions(const TSqlValueQuoter& quote = {}) const;
};

class TDbIndexes {
public:
    std::vector<TDbIndex> Items;

    int Count() const { return static_cast<int>(Items.size()); }
    TDbIndex& GetIndex(int index) { return Items.at(static_cast<size_t>(index)); }
    const TDbIndex& GetIndex(int index) const { return Items.at(static_cast<size_t>(index)); }
    void Add(TDbIndex i) { Items.push_back(std::move(i)); }
    void Clear() { Items.clear(); }
    // First index named so, letter case ignored; nullptr when none.
    TDbIndex* FindByName(std::string_view name);
    const TDbIndex* FindByName(std::string_view name) const;
    bool IsPrimaryKeyField(std::string_view column) const;
};

// The statements. Every name is quoted with its backquotes doubled, every value by the
// quoter (QuoteSqlString when none is given). A position is "FIRST", "AFTER " followed by
// a column name (quoted here), or empty.
AnsiString BuildCreateTableSql(std::string_view table, const TDbFields& fields, const TDbIndexes& indexes,
                               const TSqlValueQuoter& quote = {});
AnsiString BuildRenameTableSql(std::string_view table, std::string_view newName);
AnsiString BuildClearTableSql(std::string_view table);
AnsiString BuildDropTableSql(std::string_view table);
AnsiString BuildAddColumnSql(std::string_view table, std::string_view position, const TDbField& field,
                             const TSqlValueQuoter& quote = {});
AnsiString BuildChangeColumnSql(std::string_view table, std::string_view position, const TDbField& field,
                                std::string_view oldName, const TSqlValueQuoter& quote = {});
AnsiString BuildDropColumnSql(std::string_view table, std::string_view column);
AnsiString BuildAddIndexSql(std::string_view table, const TDbIndex& index);
AnsiString BuildChangeIndexSql(std::string_view table, std::string_view oldName, const TDbIndex& index);
AnsiString BuildDropIndexSql(std::string_view table, std::string_view indexName);

} // namespace database
