// Document sessions in the settings store: saving in tab order without untitled
// documents, replacing a session, reopening with the right active document, and missing
// files reported once and skipped.
#include "documents/document_sessions.h"
#include "documents_fixture.h"
#include "foundation/settings_store.h"

namespace documents::test {
namespace {

// Drives saving, reading, reopening and deleting of document sessions with real files and the
// settings store. A test opens pages in a TFileObjects list, saves the list under a name, then
// looks at the stored keys or opens the session again and checks tabs and active document.
// Questions take their replies from answers and reports collect in messages, so a test fills or
// clears these before the call it judges.
class SessionsTest : public DocumentsTest {
protected:
    // Each file's content is its own name. A failed ASSERT leaves only this helper, so the calling
    // test goes on with fewer documents than it asked for.
    void Open(TFileObjects& list, const std::vector<std::string>& names)
    {
        for (const std::string& name : names) {
            Write(name, name);
            ASSERT_TRUE(list.OpenDocument(Path(name), true));
        }
    }
    static std::function<std::optional<AnsiString>()> Name(const char* name)
    {
        // The callback keeps the pointer, not a copy of the characters, so the name must outlive
        // it; the string literals passed here do.
        return [name] { return std::optional<AnsiString>(name); };
    }
    std::vector<AnsiString> Stored(const char* session)
    {
        std::vector<AnsiString> names;
        // A session that cannot be read gives an empty list here, the same as one without
        // documents. The loop owns the vector, because value_or returns it by value.
        for (const TSessionDocument& d : ReadSession(session).value_or(std::vector<TSessionDocument>{}))
            names.push_back(d.Name);
        return names;
    }
};

TEST_F(SessionsTest, AFiveDocumentSessionReopensInTabOrderAndSkipsAMissingFile)
{
    // The names are out of alphabetical order, so a session sorted by name would fail the
    // comparison below.
    const std::vector<std::string> five{"e.html", "a.html", "d.html", "b.html", "c.html"};
    {
        TFileObjects list;
        Open(list, five);
        list.NewDocument();            // untitled: not stored
        list.MoveDocument(5, 2);       // ... even between named ones
        // The tabs are now e, a, untitled, d, b, c, which puts d.html at index 3.
        list.SelectDocument(3);        // d.html, pushed right by the untitled one
        ASSERT_EQ(list.GetFileName(3), Path("d.html"));
        ASSERT_TRUE(SaveSession(list, Name("  praca  ")));
    }
    EXPECT_EQ(SessionNames(), std::vector<AnsiString>{"praca"});
    EXPECT_EQ(foundation::ReadSettingString("DocumentsSessions\\praca", "ActiveFileName", ""), Path("d.html"));
    // Stored numbers start at 0 and skip the untitled document: e is 0, a is 1, d is 2, although
    // d.html was tab 3.
    EXPECT_EQ(foundation::ReadSettingString("DocumentsSessions\\praca\\Docs", "2", ""), Path("d.html"));

    fs::remove(dir / "b.html");
    TFileObjects list;
    // Opening succeeds even though one of the five files is gone.
    ASSERT_TRUE(OpenSession(list, "praca"));
    std::vector<AnsiString> open;
    for (int i = 0; i < list.GetCount(); ++i)
        open.push_back(list.GetFileName(i));
    EXPECT_EQ(open, (std::vector<AnsiString>{Path("e.html"), Path("a.html"), Path("d.html"), Path("c.html")}));
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), Path("d.html"));
    ASSERT_EQ(messages.size(), 1u) << "the missing file is reported once";
    EXPECT_NE(messages[0].find(Path("b.html")), AnsiString::npos);
    EXPECT_TRUE(asked.empty()) << "nothing was open, so nothing to close";
}

// A name is one key: names that would reach other keys of the store are refused with a
// message and leave every session as it was.
TEST_F(SessionsTest, NamesWithSeparatorsOrFolderStepsAreRefused)
{
    TFileObjects list;
    Open(list, {"1.html", "2.html"});
    ASSERT_TRUE(SaveSession(list, Name("first")));
    ASSERT_TRUE(SaveSession(list, Name("second")));
    for (const char* name : {"\\", "a\\b", "a/b", "/", "..", "x..y", "\\Docs"}) {
        SCOPED_TRACE(name);
        messages.clear();
        // With yes queued for a question, a false result cannot come from a declined replacement.
        answers = {mrYes, mrYes};
        EXPECT_FALSE(SaveSession(list, Name(name)));
        EXPECT_EQ(messages.size(), 1u) << "the refusal is told";
        EXPECT_EQ(SessionNames(), (std::vector<AnsiString>{"first", "second"}));
        EXPECT_EQ(Stored("first").size(), 2u);
        // Deleting takes the same names and must not reach other keys through them either.
        DeleteSession(name);
        EXPECT_EQ(SessionNames(), (std::vector<AnsiString>{"first", "second"}));
    }
    DeleteSession("");
    EXPECT_EQ(SessionNames().size(), 2u) << "an empty name is not the key of all sessions";
}

TEST_F(SessionsTest, SavingAsksBeforeReplacingAndReplacesWhole)
{
    TFileObjects list;
    Open(list, {"1.html", "2.html", "3.html"});
    ASSERT_TRUE(SaveSession(list, Name("s")));
    // Closing index 2 before 1 keeps both indexes valid and leaves 1.html alone in the list.
    list.CloseDocument(2, false);
    list.CloseDocument(1, false);
    answers = {mrNo};
    EXPECT_FALSE(SaveSession(list, Name("s")));
    EXPECT_EQ(Stored("s").size(), 3u);
    answers = {mrYes};
    EXPECT_TRUE(SaveSession(list, Name("s")));
    // Writing over the old session without clearing it would leave documents 1 and 2 behind.
    EXPECT_EQ(Stored("s"), std::vector<AnsiString>{Path("1.html")});

    EXPECT_FALSE(SaveSession(list, Name("   "))) << "an empty name saves nothing";
    // An empty optional means no name was given, unlike the blank name above.
    EXPECT_FALSE(SaveSession(list, [] { return std::optional<AnsiString>(); }));
    TFileObjects untitled;
    untitled.NewDocument();
    messages.clear();
    EXPECT_FALSE(SaveSession(untitled, Name("x")));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_FALSE(SessionExists("x"));
}

TEST_F(SessionsTest, MoreThanTenDocumentsKeepTheirNumberOrder)
{
    std::vector<std::string> names;
    for (int i = 0; i < 12; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%d.html", i);
        names.push_back(name);
    }
    TFileObjects list;
    Open(list, names);
    ASSERT_TRUE(SaveSession(list, Name("big")));
    const std::vector<AnsiString> stored = Stored("big");
    // Numbers sorted as text would put 10 and 11 before 2, so f10.html would land at index 2. The
    // size is asserted first because the loop indexes the stored list.
    ASSERT_EQ(stored.size(), 12u);
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(stored[i], Path(names[i]));
}

TEST_F(SessionsTest, OpeningBesideOpenDocumentsAndBrokenSessions)
{
    TFileObjects list;
    Open(list, {"a.html", "b.html"});
    ASSERT_TRUE(SaveSession(list, Name("s")));
    Open(list, {"c.html"});
    // The session was saved with b.html active. Selecting a.html first means that b.html can
    // become active again only through the session.
    list.SelectDocument(0);
    answers = {mrNo};  // keep the open documents
    ASSERT_TRUE(OpenSession(list, "s"));
    EXPECT_EQ(list.GetCount(), 3) << "documents already open are not opened twice";
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), Path("b.html"));

    // An edit to c.html brings a second question, about saving, after the one about closing.
    list.SetText(2, "edited", false);
    answers = {mrYes, mrNo};  // close them first; the edited one unsaved
    ASSERT_TRUE(OpenSession(list, "s"));
    EXPECT_EQ(list.GetCount(), 2);

    // The key has an active file name but no documents, so it does not read as a session, yet
    // deleting must still remove it.
    foundation::WriteSettingString("DocumentsSessions\\broken", "ActiveFileName", "x");
    EXPECT_FALSE(ReadSession("broken").has_value());
    EXPECT_FALSE(OpenSession(list, "broken"));
    DeleteSession("broken");
    EXPECT_EQ(SessionNames(), std::vector<AnsiString>{"s"});
    DeleteAllSessions();
    EXPECT_TRUE(SessionNames().empty());
}

} // namespace
} // namespace documents::test
