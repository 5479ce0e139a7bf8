// The result dataset: text conversion by the field's tag and the change log.
#include <gtest/gtest.h>

#include "database/db_data_set.h"
#include "database/sql_text.h"

using namespace database;

namespace {

TDbDataField F(const char* name, int tag) {
    TDbDataField f;
    f.Name = name;
    f.Tag = tag;
    return f;
}

} // namespace

TEST(DbDataSet, TextFollowsTheFieldsCharacterSet) {
    TDbDataSet ds;
    // UTF-8, ISO-8859-2, the program's own page, and bytes of no character set.
    ds.Fields = {F("u", 10), F("l2", 2), F("cp", 0), F("bin", 0)};
    ds.AddFetched({"\xC4\x85 \xE4\xB8\xAD", "\xB1", "\xB9", std::string("\x00\xFF", 2)});
    const AnsiString a = FromUtf8("ą");
    EXPECT_EQ(ds.GetText(0, 0), a + " &#20013;");
    EXPECT_EQ(ds.GetText(0, 1), a);
    EXPECT_EQ(ds.GetText(0, 2), a);
    EXPECT_EQ(ds.GetText(0, 3), std::string("\x00\xFF", 2));

    ds.SetText(0, 0, a + " &#20013; &#8364;");
    EXPECT_EQ(*ds.Value(0, 0), "\xC4\x85 \xE4\xB8\xAD &#8364;");  // no byte-order mark
    ds.SetText(0, 1, a);
    EXPECT_EQ(*ds.Value(0, 1), "\xB1");
    ds.SetNull(0, 2);
    EXPECT_TRUE(ds.IsNull(0, 2));
    EXPECT_EQ(ds.GetText(0, 2), "");
}

TEST(DbDataSet, ChangeLog) {
    TDbDataSet ds;
    ds.Fields = {F("a", 0)};
    ds.AddFetched({"1"});
    ds.AddFetched({"2"});
    ds.AddFetched({"3"});
    EXPECT_FALSE(ds.HasChanges());
    EXPECT_THROW(ds.AddFetched({"1", "2"}), std::invalid_argument);

    ds.SetText(0, 0, "10");
    ds.Delete(1);
    const int added = ds.Append();
    ds.SetText(added, 0, "4");
    const int dropped = ds.Append();
    ds.Delete(dropped);  // never reached the server: nothing to apply
    ASSERT_EQ(ds.RecordCount(), 3);

    auto delta = ds.Delta();
    ASSERT_EQ(delta.size(), 3u);
    EXPECT_EQ(delta[0].Status, TUpdateStatus::usModified);
    EXPECT_EQ(*delta[0].OldValues[0], "1");
    EXPECT_EQ(*delta[0].Values[0], "10");
    EXPECT_EQ(delta[1].Status, TUpdateStatus::usInserted);
    EXPECT_EQ(delta[2].Status, TUpdateStatus::usDeleted);
    EXPECT_EQ(*delta[2].OldValues[0], "2");

    // The deleted record failed: it alone stays logged.
    ds.Reconcile({{delta[2].Id, "refused"}});
    delta = ds.Delta();
    ASSERT_EQ(delta.size(), 1u);
    EXPECT_EQ(delta[0].Status, TUpdateStatus::usDeleted);
    ds.SetText(0, 0, "11");
    EXPECT_EQ(*ds.Delta()[0].OldValues[0], "10");  // applied values are the new originals
}

// The grid's own values: straight from the field's character set to Unicode and back, so a
// reference typed as text stays text and a character the set cannot hold is refused.
TEST(DbDataSet, ScreenTextKeepsUnicodeAndRefusesWhatTheSetCannotHold) {
    TDbDataSet ds;
    ds.Fields = {F("u", 10), F("l2", 2), F("cp", 0)};  // UTF-8, ISO-8859-2, the program's page (1250 in tests)
    ds.AddFetched({"x", "x", "x"});
    const struct {
        int field;
        std::u16string text;
        bool stored;
        std::string bytes;
    } cases[] = {
        {0, u"中文 &#65;", true, "\xE4\xB8\xAD\xE6\x96\x87 &#65;"},
        {0, u"\U0001F600", true, "\xF0\x9F\x98\x80"},
        {1, u"ąŁ", true, "\xB1\xA3"},
        {1, u"中", false, "\xB1\xA3"},  // refused: the value stays
        {2, u"ść", true, "\x9C\xE6"},
        {2, u"€", true, "\x80"},
        {2, u"中", false, "\x80"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ds.SetUnicode(0, c.field, c.text), c.stored) << c.field;
        EXPECT_EQ(*ds.Value(0, c.field), c.bytes) << c.field;
        if (c.stored) EXPECT_EQ(ds.GetUnicode(0, c.field), c.text);
    }
}

TEST(DbDataSet, UndoCancelAndCountOfChanges) {
    TDbDataSet ds;
    ds.Fields = {F("a", 10)};
    for (const char* v : {"1", "2", "3"}) ds.AddFetched({std::string(v)});
    ds.SetText(0, 0, "10");
    ds.SetText(1, 0, "20");
    EXPECT_EQ(ds.ChangeCount(), 2);
    EXPECT_EQ(ds.UndoLastChange(), 1);
    EXPECT_EQ(ds.ChangeCount(), 1);
    EXPECT_EQ(ds.GetText(1, 0), "2");
    ds.Delete(2);
    const int added = ds.Insert(0);
    EXPECT_EQ(added, 0);
    ds.SetText(0, 0, "new");
    EXPECT_EQ(ds.ChangeCount(), 3);  // modified, deleted, inserted
    EXPECT_EQ(ds.RecordCount(), 3);
    // The deleted record comes back in its place.
    ds.CancelUpdates();
    EXPECT_EQ(ds.ChangeCount(), 0);
    ASSERT_EQ(ds.RecordCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ds.GetText(i, 0), std::to_string(i + 1));
    EXPECT_FALSE(ds.HasChanges());
    EXPECT_EQ(ds.UndoLastChange(), -1);
}

TEST(DbDataSet, WrittenChangesAreNoLongerUndone) {
    TDbDataSet ds;
    ds.Fields = {F("a", 10)};
    ds.AddFetched({std::string("1")});
    ds.AddFetched({std::string("2")});
    ds.SetText(0, 0, "10");
    ds.SetText(1, 0, "20");
    const std::vector<TDbRecord> delta = ds.Delta();
    ds.Reconcile({{delta[1].Id, "refused"}});  // the second was not taken
    EXPECT_EQ(ds.ChangeCount(), 1);
    ds.CancelUpdates();
    EXPECT_EQ(ds.GetText(0, 0), "10");
    EXPECT_EQ(ds.GetText(1, 0), "2");
}

// Records as fetched: NULL and empty apart, bytes of no character set kept whole, a value
// larger than a storage block, and enough records to fill many blocks.
TEST(DbDataSet, FetchedRecordsReadBackByteForByte) {
    TDbDataSet ds;
    ds.Fields = {F("id", 0), F("s", 10), F("b", 0)};
    std::vector<std::vector<TDbValue>> expected;
    const std::string big(3u << 20, '\x7F');
    for (int i = 0; i < 40000; ++i) {
        TDbValue s = i % 7 == 0 ? TDbValue() : TDbValue(i % 3 == 0 ? std::string() : "wiersz " + std::to_string(i));
        TDbValue b = i % 5 == 0 ? TDbValue() : TDbValue(std::string("\0\xFF", 2) + std::to_string(i) + std::string(1, '\0'));
        if (i == 20000) s = big;
        expected.push_back({std::to_string(i), s, b});
    }
    for (size_t i = 0; i < expected.size(); ++i) {
        if (i % 2) {
            ds.AddFetched(expected[i]);
            continue;
        }
        // Straight from the client library's row form.
        const char* cells[3];
        unsigned long lengths[3];
        for (size_t f = 0; f < 3; ++f) {
            cells[f] = expected[i][f] ? expected[i][f]->data() : nullptr;
            lengths[f] = expected[i][f] ? static_cast<unsigned long>(expected[i][f]->size()) : 0;
        }
        ds.AddFetchedRow(cells, lengths);
    }
    ASSERT_EQ(ds.RecordCount(), static_cast<int>(expected.size()));
    for (int r = 0; r < ds.RecordCount(); ++r)
        for (int f = 0; f < 3; ++f) {
            const TDbValue& want = expected[static_cast<size_t>(r)][static_cast<size_t>(f)];
            ASSERT_EQ(ds.Value(r, f), want) << r << "," << f;
            const TDbValueView view = ds.ValueView(r, f);
            ASSERT_EQ(view.has_value(), want.has_value()) << r << "," << f;
            if (view) ASSERT_EQ(*view, *want) << r << "," << f;
            ASSERT_EQ(ds.IsNull(r, f), !want.has_value());
        }
    EXPECT_EQ(ds.GetText(11, 1), "wiersz 11");
    EXPECT_EQ(ds.GetText(20000, 1), big);
    EXPECT_THROW(ds.Value(ds.RecordCount(), 0), std::out_of_range);
    EXPECT_THROW(ds.ValueView(0, 3), std::out_of_range);
    EXPECT_FALSE(ds.HasChanges());

    // One record changed in the middle: the change log holds it alone, with what was fetched.
    ds.SetText(25001, 1, "zmieniony");
    ds.SetNull(25001, 2);
    auto delta = ds.Delta();
    ASSERT_EQ(delta.size(), 1u);
    EXPECT_EQ(delta[0].Values, (std::vector<TDbValue>{"25001", "zmieniony", std::nullopt}));
    EXPECT_EQ(delta[0].OldValues, expected[25001]);
    EXPECT_EQ(ds.Value(25000, 1), expected[25000][1]);
    EXPECT_EQ(ds.Value(25002, 2), expected[25002][2]);
    // Deleted and restored in place; cancelled, every record reads as fetched.
    ds.Delete(3);
    EXPECT_EQ(ds.Value(3, 0), "4");
    ASSERT_EQ(ds.Delta().size(), 2u);
    EXPECT_EQ(ds.Delta()[1].OldValues, expected[3]);
    ds.CancelUpdates();
    EXPECT_FALSE(ds.HasChanges());
    for (int r : {2, 3, 4, 25001})
        for (int f = 0; f < 3; ++f) EXPECT_EQ(ds.Value(r, f), expected[static_cast<size_t>(r)][static_cast<size_t>(f)]) << r;

    // A record fetched after an insert has an id of its own: a failure reported for one
    // record never touches another.
    const int added = ds.Insert(0);
    ds.SetText(added, 0, "new");
    ds.AddFetched({"late", std::nullopt, ""});
    const int late = ds.RecordCount() - 1;
    EXPECT_EQ(ds.Value(late, 2), "");
    ds.SetText(late, 0, "late 2");
    ds.SetText(1, 0, "zero");
    delta = ds.Delta();
    ASSERT_EQ(delta.size(), 3u);
    EXPECT_NE(delta[0].Id, delta[1].Id);
    EXPECT_NE(delta[1].Id, delta[2].Id);
    EXPECT_NE(delta[0].Id, delta[2].Id);
    ds.Reconcile({{delta[2].Id, "refused"}});
    delta = ds.Delta();
    ASSERT_EQ(delta.size(), 1u);
    EXPECT_EQ(delta[0].Values[0], "late 2");
    EXPECT_EQ(delta[0].OldValues[0], "late");
}
