// Column and key definitions and the table statements.
#include <gtest/gtest.h>

#include "database/db_structure.h"
#include "database/sql_text.h"

using namespace database;

namespace {

// Pins the SQL text generated for columns, keys and whole table statements, without a server.
// Columns are made by this helper and keys by aggregate initialisation; both are checked alone
// first and then inside the statements that embed them. The last test covers the quoting and the
// recognition of time expressions that decide whether a default is written as a string or as it
// stands. Comparisons are exact, down to spaces and line breaks.
TDbField Field(std::string name, std::string type, bool notNull, std::string def = "", bool autoInc = false) {
    TDbField f;
    f.Name = std::move(name);
    f.DataType = std::move(type);
    f.NotNull = notNull;
    f.DefaultValue = std::move(def);
    f.AutoIncrement = autoInc;
    return f;
}

} // namespace

TEST(DbField, SqlDefinition) {
    // An empty default means DEFAULT NULL on a nullable column and no DEFAULT at all on a NOT NULL
    // one. Other defaults are quoted, with quotes and backslashes doubled, unless the whole value
    // is a time expression: "now()" is written bare, but "now" and "current_timestamp(); DROP"
    // become strings.
    struct Case {
        TDbField field;
        const char* expected;
    } cases[] = {
        {Field("id", "int(11)", true, "", true), "int(11) NOT NULL AUTO_INCREMENT"},
        {Field("a", "varchar(20)", false), "varchar(20) NULL DEFAULT NULL"},
        {Field("a", "varchar(20)", false, "x"), "varchar(20) NULL DEFAULT 'x'"},
        {Field("a", "varchar(20)", true), "varchar(20) NOT NULL"},
        {Field("a", "varchar(20)", true, "O'Brien\\x"), "varchar(20) NOT NULL DEFAULT 'O''Brien\\\\x'"},
        {Field("t", "timestamp", true, "CURRENT_TIMESTAMP"), "timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP"},
        {Field("t", "TIMESTAMP", true, "current_timestamp()"), "TIMESTAMP NOT NULL DEFAULT current_timestamp()"},
        {Field("t", "datetime(3)", false, "current_timestamp(3)"), "datetime(3) NULL DEFAULT current_timestamp(3)"},
        {Field("t", "datetime", false, "now()"), "datetime NULL DEFAULT now()"},
        {Field("t", "varchar(9)", false, "now"), "varchar(9) NULL DEFAULT 'now'"},
        {Field("t", "varchar(30)", false, "current_timestamp(); DROP"), "varchar(30) NULL DEFAULT 'current_timestamp(); DROP'"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.field.GetSqlDefinition(), c.expected) << c.field.DefaultValue;

    TDbField updated = Field("u", "timestamp", true, "current_timestamp()");
    // ON UPDATE follows the default and is written without quotes, which is why its value has to
    // be a recognised time expression.
    updated.OnUpdate = "current_timestamp()";
    EXPECT_EQ(updated.GetSqlDefinition(), "timestamp NOT NULL DEFAULT current_timestamp() ON UPDATE current_timestamp()");
    updated.OnUpdate = "x(); DROP TABLE t";  // only a time expression is written
    EXPECT_EQ(updated.GetSqlDefinition(), "timestamp NOT NULL DEFAULT current_timestamp()");
}

TEST(DbIndex, DefinitionsAndLookups) {
    // The primary key's definition leaves out its name; the other kinds write theirs, with any
    // backtick in a name or column doubled.
    TDbIndex pk{"PRIMARY", ikPrimary, {"id"}};
    TDbIndex two{"na`me", ikUnique, {"a", "b`c"}};
    TDbIndex ft{"ft", ikFulltext, {"body"}};
    TDbIndex plain{"i", ikIndex, {"x"}};
    EXPECT_EQ(pk.GetSqlDefinition(), "PRIMARY KEY (`id`)");
    EXPECT_EQ(two.GetSqlDefinition(), "UNIQUE `na``me` (`a`,`b``c`)");
    EXPECT_EQ(ft.GetSqlDefinition(), "FULLTEXT `ft` (`body`)");
    EXPECT_EQ(plain.GetSqlDefinition(), "INDEX `i` (`x`)");

    TDbIndexes list;
    list.Add(two);
    // Being part of a unique key is not enough: column "a" stays false even after the primary key
    // on "id" is added.
    EXPECT_FALSE(list.IsPrimaryKeyField("a"));
    list.Add(pk);
    EXPECT_TRUE(list.IsPrimaryKeyField("ID"));
    EXPECT_FALSE(list.IsPrimaryKeyField("a"));
    ASSERT_NE(list.FindByName("primary"), nullptr);
    EXPECT_EQ(list.FindByName("primary")->Kind, ikPrimary);
    EXPECT_EQ(list.FindByName("none"), nullptr);
}

TEST(DbStatements, EveryNameIsOneIdentifier) {
    TDbFields fields;
    // The spaces around the name are removed, so the statement below has `id`.
    fields.Add(Field(" id ", "int(11)", true, "", true));
    fields.Add(Field("first name", "varchar(20)", false));
    TDbIndexes keys;
    keys.Add(TDbIndex{"PRIMARY", ikPrimary, {"id"}});
    // The backtick would end the quoted name if it were not doubled; doubled, the whole text stays
    // one table name.
    const std::string evil = "a`; DROP TABLE b; --";
    const TDbField col = Field("c`d", "int", true);
    // The position is FIRST, empty or AFTER with a column. All that follows "AFTER " is one name,
    // so "AFTER first name" gives AFTER `first name`. An empty position leaves a space at the end
    // of the statement. Changing a key drops the old one and adds the new one in a single ALTER
    // TABLE, and the name "primary", in any letter case, selects DROP PRIMARY KEY.
    struct Case {
        std::string sql;
        const char* expected;
    } cases[] = {
        {BuildCreateTableSql("t", fields, keys),
         "CREATE TABLE `t` (`id` int(11) NOT NULL AUTO_INCREMENT,\r\n`first name` varchar(20) NULL DEFAULT NULL, "
         "PRIMARY KEY (`id`))"},
        {BuildRenameTableSql(evil, "n`n"), "ALTER TABLE `a``; DROP TABLE b; --` RENAME TO `n``n`"},
        {BuildClearTableSql(evil), "DELETE FROM `a``; DROP TABLE b; --`"},
        {BuildDropTableSql("x"), "DROP TABLE `x`"},
        {BuildAddColumnSql("t", "FIRST", col), "ALTER TABLE `t` ADD COLUMN `c``d` int NOT NULL FIRST"},
        {BuildAddColumnSql("t", "", col), "ALTER TABLE `t` ADD COLUMN `c``d` int NOT NULL "},
        {BuildAddColumnSql("t", "AFTER first name", col),
         "ALTER TABLE `t` ADD COLUMN `c``d` int NOT NULL AFTER `first name`"},
        {BuildChangeColumnSql("t", "AFTER a`b", col, "old"),
         "ALTER TABLE `t` CHANGE COLUMN `old` `c``d` int NOT NULL AFTER `a``b`"},
        {BuildDropColumnSql("t", "c`d"), "ALTER TABLE `t` DROP COLUMN `c``d`"},
        {BuildAddIndexSql("t", TDbIndex{"i", ikIndex, {"a", "b"}}), "ALTER TABLE `t` ADD INDEX `i` (`a`,`b`)"},
        {BuildChangeIndexSql("t", "i", TDbIndex{"j", ikUnique, {"a"}}),
         "ALTER TABLE `t` DROP INDEX `i`, ADD UNIQUE `j` (`a`)"},
        {BuildChangeIndexSql("t", "Primary", TDbIndex{"PRIMARY", ikPrimary, {"a"}}),
         "ALTER TABLE `t` DROP PRIMARY KEY, ADD PRIMARY KEY (`a`)"},
        {BuildDropIndexSql("t", "primary"), "ALTER TABLE `t` DROP PRIMARY KEY"},
        {BuildDropIndexSql("t", "i`x"), "ALTER TABLE `t` DROP INDEX `i``x`"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.sql, c.expected);
}

TEST(SqlText, Quoting) {
    // This form puts a backslash before a quote, where column definitions double the quote
    // instead.
    EXPECT_EQ(QuoteSqlStringBackslash("O'Brien\\x"), "'O\\'Brien\\\\x'");
    // Every byte a dump escapes, each read back to itself by the server's own rules.
    const std::pair<std::string, std::string> escapes[] = {
        {std::string("a\0b", 3), "'a\\0b'"}, {"x\x1Ay", "'x\\Zy'"},     {"cr\rlf\n", "'cr\\rlf\\n'"},
        {"say \"hi\"", "'say \\\"hi\\\"'"},  {"tab\tstays", "'tab\tstays'"}, {"\xC5\xBC", "'\xC5\xBC'"},
    };
    // Each value is checked both ways: against the expected text, and by unquoting back to the
    // original. The zero byte value needs its length of 3, or it would end after "a". A tab and
    // bytes above ASCII pass unescaped.
    for (const auto& [value, quoted] : escapes) {
        EXPECT_EQ(QuoteSqlStringBackslash(value), quoted);
        AnsiString back;
        EXPECT_TRUE(UnquoteSqlString(QuoteSqlStringBackslash(value), back));
        EXPECT_EQ(back, value);
    }
    // Enum values follow the column rule, doubling both quotes and backslashes.
    EXPECT_EQ(BuildEnumType("enum", {"a", "O'Brien", "b\\c"}), "enum('a','O''Brien','b\\\\c')");
    // Letter case is free, and the brackets may be empty or hold a number of digits.
    for (const char* yes : {"CURRENT_TIMESTAMP", "current_timestamp()", "Current_Timestamp(6)", "NOW()", "localtimestamp"})
        EXPECT_TRUE(IsCurrentTimestampExpression(yes)) << yes;
    // The whole text has to match: a bare "now", a letter in the brackets, surrounding quotes or a
    // trailing character each make it an ordinary value, which a column definition then quotes.
    for (const char* no : {"", "now", "CURRENT_TIMESTAMP(x)", "'CURRENT_TIMESTAMP'", "CURRENT_TIMESTAMP()x"})
        EXPECT_FALSE(IsCurrentTimestampExpression(no)) << no;
}
