// Column and key definitions and the table statements built from them.
#include "database/db_structure.h"

#include "database/sql_text.h"

namespace database {

// Builds the server's statements for creating and altering tables from column and key definitions;
// it only returns text and sends nothing. TDbField and TDbIndex each write their own definition,
// and the Build functions place it behind the fitting CREATE or ALTER clause, so a column reads
// the same in a new table as in a changed one. Names pass through QuoteSqlIdentifier and literal
// values through the caller's quoter. Data types and the expressions for defaults and generated
// columns go in as they stand.
AnsiString TDbField::GetSqlDefinition(const TSqlValueQuoter& quote) const {
    // An empty std::function tests false, so a caller that gives no quoter gets QuoteSqlString.
    auto value = [&](std::string_view text) { return quote ? quote(text) : QuoteSqlString(text); };
    AnsiString s = DataType;
    if (!Charset.empty()) s += " CHARACTER SET " + QuoteSqlIdentifier(Charset);
    if (!Collation.empty()) s += " COLLATE " + QuoteSqlIdentifier(Collation);
    if (!Generated.empty()) {
        // A generated column takes neither NULL nor a default.
        s += " GENERATED ALWAYS AS (" + Generated + ")" + (GeneratedStored ? " STORED" : " VIRTUAL");
    } else {
        s += NotNull ? " NOT NULL" : " NULL";
        // The kind decides how the same text is written: 5 gives DEFAULT 5 as an expression but
        // DEFAULT '5' as a literal. An empty literal still gives DEFAULT '', where an empty
        // FromText value means no default.
        if (DefaultKind == TDbDefaultKind::Expression && !TrimBlanks(DefaultValue).empty()) {
            s += " DEFAULT " + TrimBlanks(DefaultValue);
        } else if (DefaultKind == TDbDefaultKind::Literal) {
            s += " DEFAULT " + value(DefaultValue);
        } else if (!DefaultValue.empty() && IsCurrentTimestampExpression(DefaultValue)) {
            // The server reports the expression as current_timestamp() in any type; quoting it
            // would turn the time into a text (and fail for the time types).
            s += " DEFAULT " + TrimBlanks(DefaultValue);
        } else if (!DefaultValue.empty()) {
            s += " DEFAULT " + value(DefaultValue);
        } else if (!NotNull) {
            // Only a nullable column gets this; a NOT NULL column without a default has no DEFAULT
            // clause at all.
            s += " DEFAULT NULL";
        }
        // This text goes in unquoted, so anything but a current-time expression is dropped.
        if (!OnUpdate.empty() && IsCurrentTimestampExpression(OnUpdate)) s += " ON UPDATE " + TrimBlanks(OnUpdate);
        if (AutoIncrement) s += " AUTO_INCREMENT";
    }
    if (Invisible) s += " INVISIBLE";
    if (!Comment.empty()) s += " COMMENT " + value(Comment);
    return s;
}

AnsiString TDbFields::GetSqlDefinitions(const TSqlValueQuoter& quote) const {
    AnsiString s;
    for (const auto& f : Items) s += ",\r\n" + QuoteSqlIdentifier(TrimBlanks(f.Name)) + " " + f.GetSqlDefinition(quote);
    // Each entry starts with a comma, CR and LF, so the first three characters are cut; an empty
    // list stays empty.
    return s.size() >= 3 ? s.substr(3) : s;
}

static AnsiString ColumnList(const std::vector<AnsiString>& names) {
    AnsiString s;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i) s += ',';
        s += QuoteSqlIdentifier(names[i]);
    }
    return s;
}

AnsiString TDbIndex::GetSqlDefinition() const {
    switch (Kind) {
        // The primary key takes no name in its definition, so Name is not used here.
        case ikPrimary: return "PRIMARY KEY (" + ColumnList(FieldNames) + ")";
        case ikUnique: return "UNIQUE " + QuoteSqlIdentifier(Name) + " (" + ColumnList(FieldNames) + ")";
        case ikFulltext: return "FULLTEXT " + QuoteSqlIdentifier(Name) + " (" + ColumnList(FieldNames) + ")";
        case ikIndex:
        default: return "INDEX " + QuoteSqlIdentifier(Name) + " (" + ColumnList(FieldNames) + ")";
    }
}

TDbIndex* TDbIndexes::FindByName(std::string_view name) {
    for (auto& i : Items)
        if (SameTextAscii(i.Name, name)) return &i;
    return nullptr;
}

const TDbIndex* TDbIndexes::FindByName(std::string_view name) const {
    // The search changes nothing, so casting const away only lets both versions share one loop.
    return const_cast<TDbIndexes*>(this)->FindByName(name);
}

bool TDbIndexes::IsPrimaryKeyField(std::string_view column) const {
    // The primary key is found by its name, not by Kind; an ikPrimary index under another name
    // would be missed here.
    const TDbIndex* pk = FindByName("PRIMARY");
    if (!pk) return false;
    for (const auto& n : pk->FieldNames)
        if (SameTextAscii(n, column)) return true;
    return false;
}

static AnsiString Position(std::string_view position) {
    const AnsiString upper = UpperAscii(position);
    if (upper.rfind("AFTER ", 0) == 0) {
        // The keyword is matched in the upper-case copy, but the name is taken from the original
        // to keep its case: "after Id" gives AFTER `Id`.
        return "AFTER " + QuoteSqlIdentifier(position.substr(6));
    }
    // Nothing but the two keywords reaches the statement as written.
    return TrimBlanks(upper) == "FIRST" ? AnsiString("FIRST") : AnsiString();
}

AnsiString BuildCreateTableSql(std::string_view table, const TDbFields& fields, const TDbIndexes& indexes,
                               const TSqlValueQuoter& quote) {
    AnsiString s = "CREATE TABLE " + QuoteSqlIdentifier(table) + " (" + fields.GetSqlDefinitions(quote);
    for (const auto& i : indexes.Items) s += ", " + i.GetSqlDefinition();
    return s + ")";
}

AnsiString BuildRenameTableSql(std::string_view table, std::string_view newName) {
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " RENAME TO " + QuoteSqlIdentifier(newName);
}

// Removes the rows but keeps the table and its structure.
AnsiString BuildClearTableSql(std::string_view table) { return "DELETE FROM " + QuoteSqlIdentifier(table); }

AnsiString BuildDropTableSql(std::string_view table) { return "DROP TABLE " + QuoteSqlIdentifier(table); }

AnsiString BuildAddColumnSql(std::string_view table, std::string_view position, const TDbField& field,
                             const TSqlValueQuoter& quote) {
    // With an empty position the statement merely ends in a blank.
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " ADD COLUMN " + QuoteSqlIdentifier(field.Name) + " " +
           field.GetSqlDefinition(quote) + " " + Position(position);
}

AnsiString BuildChangeColumnSql(std::string_view table, std::string_view position, const TDbField& field,
                                std::string_view oldName, const TSqlValueQuoter& quote) {
    // CHANGE COLUMN replaces the whole definition, so an attribute missing from the field is lost
    // on the server even when only the name or place changes.
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " CHANGE COLUMN " + QuoteSqlIdentifier(oldName) + " " +
           QuoteSqlIdentifier(field.Name) + " " + field.GetSqlDefinition(quote) + " " + Position(position);
}

AnsiString BuildDropColumnSql(std::string_view table, std::string_view column) {
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " DROP COLUMN " + QuoteSqlIdentifier(column);
}

AnsiString BuildAddIndexSql(std::string_view table, const TDbIndex& index) {
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " ADD " + index.GetSqlDefinition();
}

AnsiString BuildChangeIndexSql(std::string_view table, std::string_view oldName, const TDbIndex& index) {
    // The old name picks the DROP clause and the new index its own ADD clause, so a primary key
    // can become a unique one. Both stand in one ALTER TABLE, with the drop first so that the new
    // key may reuse the old name.
    if (UpperAscii(oldName) == "PRIMARY")
        return "ALTER TABLE " + QuoteSqlIdentifier(table) + " DROP PRIMARY KEY, ADD " + index.GetSqlDefinition();
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " DROP INDEX " + QuoteSqlIdentifier(oldName) + ", ADD " +
           index.GetSqlDefinition();
}

AnsiString BuildDropIndexSql(std::string_view table, std::string_view indexName) {
    if (UpperAscii(indexName) == "PRIMARY") return "ALTER TABLE " + QuoteSqlIdentifier(table) + " DROP PRIMARY KEY";
    return "ALTER TABLE " + QuoteSqlIdentifier(table) + " DROP INDEX " + QuoteSqlIdentifier(indexName);
}

} // namespace database
