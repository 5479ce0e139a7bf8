// .sql files become program text once, by their own encoding.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "database/sql_file.h"
#include "database/sql_text.h"

using namespace database;

// Writes files as raw bytes and checks the program text LoadSqlFile makes of them, with or without
// a byte order mark.
class SqlFile : public vorlan::test::IsolatedTest {};

TEST_F(SqlFile, DecodedByItsOwnEncoding) {
    // The Chinese character has no place in the program's code page, so it becomes a numeric
    // reference.
    const std::string program = FromUtf8("INSERT INTO t VALUES ('Zażółć') -- ") + "&#20013;";
    // The UTF-16 bytes need an explicit length of 10, as they contain zeros. C0 AF is not valid
    // UTF-8, so that file stays unchanged.
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    } cases[] = {
        {"utf8.sql", "INSERT INTO t VALUES ('Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87') -- \xE4\xB8\xAD", program},
        {"bom.sql", "\xEF\xBB\xBFSELECT '\xC4\x85'", FromUtf8("SELECT 'ą'")},
        {"utf16.sql", std::string("\xFF\xFES\0'\0\x05\x01'\0", 10), FromUtf8("S'ą'")},
        // Not UTF-8: the program's own code page, unchanged (a literal reference stays text).
        {"cp1250.sql", "SELECT '\xB9' -- &#20013;", "SELECT '\xB9' -- &#20013;"},
        {"ascii.sql", "SELECT 1;\r\n", "SELECT 1;\r\n"},
        {"overlong.sql", "SELECT '\xC0\xAF'", "SELECT '\xC0\xAF'"},
    };
    for (const auto& c : cases) {
        const auto path = env.Root() / c.name;
        vorlan::test::WriteFileBytes(path, c.bytes);
        EXPECT_EQ(LoadSqlFile(path.string()), c.expected) << c.name;
    }
    EXPECT_THROW(LoadSqlFile((env.Root() / "missing.sql").string()), std::exception);
}
