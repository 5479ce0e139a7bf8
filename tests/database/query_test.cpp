// The query model: SELECT text, comparison and the stored ten-line form.
#include <gtest/gtest.h>

#include "database/db_sql_query.h"

using namespace database;

// Builds queries by hand and pins the exact text the model makes of them, because the same strings
// go to a server or into the settings. The first test turns members into a SELECT, the second
// saves a query and loads it into a new object, the third shortens a caption. Each test makes its
// own objects, so order does not matter.
TEST(DbSqlQuery, SelectText) {
    auto q = [](std::string table, std::vector<AnsiString> fields) {
        TDbSqlQuery r;
        r.TableName = std::move(table);
        r.Fields = std::move(fields);
        return r;
    };
    TDbSqlQuery sorted = q("news", {"id", "title"});
    sorted.OrderField1 = "title";
    sorted.OrderDesc1 = true;
    TDbSqlQuery gap = q("t", {"*"});
    gap.OrderField2 = "b";  // no first sort column: nothing is sorted
    TDbSqlQuery third = q("t", {"*", "a`b"});
    third.Distinct = true;
    // The line break between the conditions becomes one space and the last one vanishes, giving "a
    // > 1 AND b < 2".
    third.SetWhere("a > 1\r\nAND b < 2\r\n");
    third.OrderField1 = "a";
    third.OrderField3 = "c";  // no second: the third is not written
    TDbSqlQuery all3 = q("t", {"a"});
    all3.OrderField1 = "a";
    all3.OrderField2 = "b";
    all3.OrderDesc2 = true;
    all3.OrderField3 = "c";
    // An empty table name or an empty field list gives empty text, not a broken statement.
    struct Case {
        TDbSqlQuery query;
        const char* expected;
    } cases[] = {
        {q("", {"a"}), ""},
        {q("t", {}), ""},
        {sorted, "SELECT `id`, `title` FROM `news` ORDER BY `title` DESC"},
        {gap, "SELECT * FROM `t`"},
        {third, "SELECT DISTINCT *, `a``b` FROM `t` WHERE a > 1 AND b < 2 ORDER BY `a`"},
        {all3, "SELECT `a` FROM `t` ORDER BY `a`, `b` DESC, `c`"},
        {q("a`; DROP TABLE b", {"*"}), "SELECT * FROM `a``; DROP TABLE b`"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.query.GetSqlText(), c.expected);
    // Table and field names compare without regard to letter case.
    EXPECT_TRUE(q("News", {"ID"}).SameAs(q("news", {"id"})));
    EXPECT_FALSE(q("news", {"id"}).SameAs(q("news", {"title"})));
}

TEST(DbSqlQuery, TextFormRoundTripAndPartialLoad) {
    TDbSqlQuery q;
    q.TableName = "news";
    q.Fields = {"id", "first name", "a\"b", "c,d"};
    q.Distinct = true;
    q.Where = "id > 3";
    q.OrderField1 = "id";
    q.OrderDesc1 = true;
    q.OrderField2 = "first name";
    const AnsiString text = q.SaveToText();
    EXPECT_EQ(text, "news\r\nid,\"first name\",\"a\"\"b\",\"c,d\"\r\n1\r\nid > 3\r\nid\r\n1\r\nfirst name\r\n0\r\n\r\n0");
    TDbSqlQuery back;
    back.LoadFromText(text);
    EXPECT_EQ(back.SaveToText(), text);
    EXPECT_EQ(back.Fields, q.Fields);

    // Two lines set only the table and the fields; members whose lines are absent keep their
    // earlier values.
    TDbSqlQuery partial;
    partial.Where = "kept";
    partial.OrderDesc3 = true;
    partial.LoadFromText("t\r\na,b");
    EXPECT_EQ(partial.TableName, "t");
    EXPECT_EQ(partial.Fields, (std::vector<AnsiString>{"a", "b"}));
    EXPECT_EQ(partial.Where, "kept");
    EXPECT_TRUE(partial.OrderDesc3);
}

TEST(DbSqlQuery, Caption) {
    // Fifty characters pass whole; the fifty-first is replaced by three dots, so a caption can
    // reach 53.
    EXPECT_EQ(MakeQueryCaption(std::string(50, 'x')), std::string(50, 'x'));
    EXPECT_EQ(MakeQueryCaption(std::string(51, 'x')), std::string(50, 'x') + "...");
}
