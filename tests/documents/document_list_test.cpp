// The open document and the document list: marks, to-do items, named bookmarks, accessors
// that never raise, names, captions, titles and whole-text changes.
#include <cstdlib>

#include "documents/file_utilities.h"
#include "foundation/user_data_folder.h"
#include "language/parsers.h"
#include "documents_fixture.h"

namespace documents::test {
namespace {

// Drives the open-document list and the documents it holds, from creation or opening through
// edits, marks and saves, and checks both the answers of the list and the state of the editor in
// MemoSource. Documents are reached by zero-based index, in the order they were added until a move
// or sort changes it. Hooks and the foundation settings are shared by the whole program, so a test
// sets them before the calls that should see them. Points are written as {X, Y}, both counted from
// zero.
class DocumentListTest : public DocumentsTest {};

TEST_F(DocumentListTest, AccessorsAnswerEmptyWithoutDocuments)
{
    TFileObjects list;
    EXPECT_EQ(list.GetActiveIndex(), -1);
    EXPECT_EQ(list.GetDocument(0), nullptr);
    EXPECT_EQ(list.GetFileName(-1), "");
    EXPECT_EQ(list.GetText(0), "");
    EXPECT_EQ(list.GetFirstLine(3), "");
    EXPECT_FALSE(list.IsModified(5));
    EXPECT_FALSE(list.IsSaving(-1));
    EXPECT_EQ(list.IndexOfFile("/x"), -1);
    // Unlike the name and text, the language of a missing document is a real value, not an empty
    // string.
    EXPECT_EQ(list.GetDocumentLanguage(0), "HTML 5");
    EXPECT_EQ(list.GetFirstNumberedBookmark(), -1);
    // These two calls return nothing to check; it is enough that they come back from an empty list
    // without raising.
    list.SetText(2, "x", true);
    list.MoveDocument(0, 1);
    EXPECT_FALSE(list.SaveDocument(0));
    EXPECT_FALSE(list.ReloadDocument(0));
}

TEST_F(DocumentListTest, NewDocumentsAreUntitled)
{
    TFileObjects list;
    ASSERT_TRUE(list.NewDocument());
    ASSERT_TRUE(list.NewDocumentFromText("<title>Hi</title>", true));
    EXPECT_EQ(list.GetTabCaption(0), "[bez_nazwy]");
    EXPECT_EQ(list.GetTabCaption(1), "[bez_nazwy]");
    // A document from NewDocument counts as modified from the start, while the one made from text
    // here does not.
    EXPECT_TRUE(list.IsModified(0));
    EXPECT_FALSE(list.IsModified(1));
    EXPECT_EQ(list.GetActiveIndex(), 1);
    // The window caption prefers the page title, in quotes, though the tab caption of the same
    // document stays the untitled name.
    EXPECT_EQ(list.GetWindowCaption(1), "\"Hi\"");
    EXPECT_EQ(list.GetWindowCaption(0), "[bez_nazwy]");
    // Saving an untitled document goes through the save dialog.
    AnsiString suggested;
    FileObjectsHooks hooks;
    hooks.saveDialog = [&](const AnsiString& name, const AnsiString&) -> std::optional<FileObjectsHooks::SaveChoice> {
        suggested = name;
        // The chosen path has no extension. The save takes one from the 2 beside it, so the
        // document ends up as chosen.php.
        return FileObjectsHooks::SaveChoice{Path("chosen"), 2};
    };
    SetFileObjectsHooks(hooks);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(suggested, "index.html");
    EXPECT_EQ(list.GetFileName(0), Path("chosen.php"));
    EXPECT_FALSE(list.IsModified(0));
}

TEST_F(DocumentListTest, DisplayNamesByTitle)
{
    foundation::OpenFilesListMode = 3;
    TFileObjects list;
    // Thirty letters are over the limit, so the name is cut to 20 and three dots are added, 23
    // characters in all.
    ASSERT_TRUE(list.NewDocumentFromText("<title>" + std::string(30, 'a') + "</title>", true));
    // With its blanks the title has 25 characters, without them 23. It is shown whole, so the
    // length is measured after trimming.
    ASSERT_TRUE(list.NewDocumentFromText("<title> " + std::string(23, 'b') + " </title>", true));
    ASSERT_TRUE(list.NewDocumentFromText("<p>no title</p>", true));
    EXPECT_EQ(list.GetDisplayName(0), std::string(20, 'a') + "...");
    EXPECT_EQ(list.GetDisplayName(1), std::string(23, 'b'));
    EXPECT_EQ(list.GetDisplayName(2), "[bez_nazwy]");
}

TEST_F(DocumentListTest, CaptionsOfRemoteAndProjectDocuments)
{
    FileObjectsHooks hooks;
    hooks.serverNameForUrl = [](const AnsiString& url) {
        return url.find("example.org") != AnsiString::npos ? AnsiString("Site") : AnsiString();
    };
    hooks.projectPathBelowRoot = [](const AnsiString& name) {
        // The 6 is the length of "/proj/": "/w/proj/sub/b.html" gives "sub/b.html". A name outside
        // the project gives an empty string.
        return name.find("/proj/") != AnsiString::npos ? name.substr(name.find("/proj/") + 6) : AnsiString();
    };
    SetFileObjectsHooks(hooks);
    TFileObjects list;
    ASSERT_TRUE(list.NewDocumentFromText("<p>x</p>", true));
    // The name is set directly, so the captions can be checked without opening anything remote.
    list.GetDocument(0)->FileName = "ftp://me:pw@example.org/dir/a.html";
    // The user name and password must not reach the caption: "me:pw@" is dropped from the address.
    EXPECT_EQ(list.GetWindowCaption(0), "(Site) ftp://example.org/dir/a.html");
    foundation::Title_path = false;
    EXPECT_EQ(list.GetWindowCaption(0), "(Site) a.html");
    ASSERT_TRUE(list.NewDocumentFromText("<title>T</title>", true));
    list.GetDocument(1)->FileName = "/w/proj/sub/b.html";
    EXPECT_EQ(list.GetWindowCaption(1), "\"T\"");
    foundation::OpenFilesListMode = 2;
    // Mode 2 shows the path below the project root. The remote document has none, as the hook
    // answers empty for it, and falls back to its bare file name.
    EXPECT_EQ(list.GetDisplayName(1), "sub/b.html");
    EXPECT_EQ(list.GetDisplayName(0), "a.html");
}

TEST_F(DocumentListTest, SetTextKeepsMarksWithinTheNewText)
{
    TFileObjects list;
    std::string text;
    for (int i = 0; i < 50; ++i)
        text += "line\r\n";
    ASSERT_TRUE(list.NewDocumentFromText(text, true));
    TFileObject* doc = list.GetDocument(0);
    doc->MemoSource->SetBookmark(2, {5, 40});
    doc->MemoSource->SetCaretPos(3, 30);
    list.SetText(0, "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10", false);
    editor::TPoint at{};
    ASSERT_TRUE(doc->MemoSource->GetBookmark(2, at));
    EXPECT_EQ(at.Y, 10);  // the last line: ten lines and the final break
    // Only the line is clamped. The column stays 5 although the last line is empty.
    EXPECT_EQ(at.X, 5);
    EXPECT_EQ(doc->MemoSource->GetCaretPoint(), (editor::TPoint{0, 0}));
    EXPECT_TRUE(doc->MemoSource->CanUndo());
}

TEST_F(DocumentListTest, SetTextOfItsOwnTextKeepsTheLines)
{
    TFileObjects list;
    // The text put in keeps the document's last-line state: a final line break is neither
    // added nor taken away. (document, text given, lines afterwards)
    const struct {
        const char* document;
        const char* text;
        // The empty line after a final break counts as a line. "a\r\nb\r\n" put into "x" loses its
        // break and gives 2 lines; "a\r\nb" put into "x\r\n" gains one and gives 3. Empty text
        // leaves 2 lines or none by the same rule.
        int lines;
    } cases[] = {
        {"x", "a\r\nb", 2},         {"x", "a\r\nb\r\n", 2}, {"x\r\n", "a\r\nb", 3}, {"x\r\n", "a\r\nb\r\n", 3},
        {"x\r\n", "a\r\n\r\n", 3}, {"x", "a\r\n\r\n", 2}, {"x\r\n", "", 2},        {"x", "", 0},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(list.NewDocumentFromText(c.document, true));
        // Each case adds a document to the same list, so the newest is the last one.
        const int index = list.GetCount() - 1;
        list.SetText(index, c.text, false);
        EXPECT_EQ(list.GetDocument(index)->MemoSource->GetLineCount(), c.lines) << c.document << " " << c.text;
    }
    // A whole-text change read and put back again and again stays the same text.
    for (const char* text : {"<p>a</p>\r\n", "<p>a</p>"}) {
        ASSERT_TRUE(list.NewDocumentFromText(text, true));
        const int index = list.GetCount() - 1;
        // Several rounds, because a break added or lost in each would pile up.
        for (int i = 0; i < 3; ++i) list.SetText(index, list.GetText(index), true);
        EXPECT_EQ(list.GetText(index), text);
    }
}

TEST_F(DocumentListTest, SetTitle)
{
    TFileObjects list;
    // The attribute shows that only the text between the tags is replaced, not the opening tag.
    ASSERT_TRUE(list.NewDocumentFromText("<html><head><title class=t>Old</title></head></html>", true));
    list.SetTitle(0, "New");
    EXPECT_EQ(list.GetText(0), "<html><head><title class=t>New</title></head></html>");
    ASSERT_TRUE(list.NewDocumentFromText("<html><HEAD></HEAD></html>", true));
    list.SetTitle(1, "T");
    EXPECT_EQ(list.GetTitle(1), "T");
    // Without a title element a new one goes right before the closing head tag, which is found
    // whatever its letter case and keeps it.
    EXPECT_NE(list.GetText(1).find("<title>T</title></HEAD>"), AnsiString::npos);
    ASSERT_TRUE(list.NewDocumentFromText("<p>x</p>", true));
    list.SetTitle(2, "T");
    // With neither a title nor a head there is no place for the element, and the text stays as it
    // was.
    EXPECT_EQ(list.GetText(2), "<p>x</p>");
}

// The page title read in the lines where they stand: over line breaks, letter case
// ignored, blanks trimmed, nothing for a broken or missing element.
TEST_F(DocumentListTest, TitleAcrossLines)
{
    // The first title wins. A tag name split by a line break is no title, and an element never
    // closed gives nothing, even when text follows its opening tag.
    const std::pair<const char*, const char*> cases[] = {
        {"<html><TiTle lang=pl>\r\n  Hi there \r\n</tItLe>", "Hi there"},
        {"<title>A</title><title>B</title>", "A"},
        {"<p>\r\n<TITLE>\r\n\r\nx y\r\n</TITLE>", "x y"},
        {"<title</title>", ""},
        {"<ti\r\ntle>A</title>", ""},
        {"<title>   </title>", ""},
        {"<p>no title</p>", ""},
        {"<title>open", ""},
    };
    TFileObjects list;
    int index = 0;
    for (const auto& [text, title] : cases) {
        ASSERT_TRUE(list.NewDocumentFromText(text, true));
        EXPECT_EQ(list.GetTitle(index++), title) << text;
    }
}

TEST_F(DocumentListTest, TodoItemsAndNamedBookmarks)
{
    TFileObjects list;
    std::string text;
    for (int i = 0; i < 20; ++i)
        text += "line\r\n";
    text += "last";
    ASSERT_TRUE(list.NewDocumentFromText(text, true));
    TFileObject* doc = list.GetDocument(0);
    TFileObjectTodoItem item;
    item.Name = "Fix";
    doc->AddTodoItem(item, 0, 500);
    EXPECT_EQ(doc->GetTodoItemLine("fix"), 21);  // clamped to the last line, 1-based
    item.Name = "FIX";
    doc->AddTodoItem(item, 0, 1);
    EXPECT_EQ(doc->TodoItems.size(), 1u);
    EXPECT_TRUE(doc->HasTodoItemAtLine(20));
    doc->MoveTodoItem("Fix", 0, 4);
    EXPECT_EQ(doc->GetTodoItemLine("Fix"), 5);
    EXPECT_EQ(doc->GetTodoItemLine(""), -1);
    for (int i = 0; i < 105; ++i) {
        item.Name = std::to_string(i);
        doc->AddTodoItem(item, 0, 0);
    }
    EXPECT_EQ(doc->TodoItems.size(), 100u);  // marks 20 to 119

    doc->AddCustomBookmark("Start", 2, 3);
    EXPECT_TRUE(doc->HasCustomBookmark("start"));
    doc->RenameCustomBookmark("START", "Begin");
    doc->GoToCustomBookmark("begin");
    EXPECT_EQ(doc->MemoSource->GetCaretLine(), 3);
    TBookmarkMenus menus = RebuildBookmarkMenus(doc);
    ASSERT_EQ(menus.CustomGo.size(), 1u);
    EXPECT_EQ(menus.CustomGo[0].Caption, "Begin");
    EXPECT_EQ(menus.CustomDel[0].Name, "PMNU_Bookmark_Custom_Del_0");
    doc->DeleteCustomBookmark("begin");
    doc->MemoSource->SetBookmark(3, {0, 1});
    doc->MemoSource->SetBookmark(7, {0, 2});
    // The menus are a picture of the document at the time of the call, so they are built again
    // after the bookmarks change.
    menus = RebuildBookmarkMenus(doc);
    // Bookmark n is ticked at place n - 1, so bookmarks 3 and 7 show at 2 and 6.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(menus.SetChecked[i], i == 2 || i == 6) << i;
    // An empty list of custom bookmarks still gives one entry, a disabled placeholder.
    ASSERT_EQ(menus.CustomGo.size(), 1u);
    EXPECT_EQ(menus.CustomGo[0].Caption, "(brak)");
    EXPECT_FALSE(menus.CustomGo[0].Enabled);
}

TEST_F(DocumentListTest, BookmarkLinesSurviveAWholeTextChange)
{
    TFileObjects list;
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "some line\r\n";
    ASSERT_TRUE(list.NewDocumentFromText(text, true));
    TFileObject* doc = list.GetDocument(0);
    doc->MemoSource->SetBookmark(10, {4, 7});
    doc->MemoSource->SetBookmark(3, {6, 2});
    doc->StoreBookmarkLines();
    // Moving both marks to the top plays the part of the text change, so the lines found below can
    // come only from the stored ones.
    doc->MemoSource->SetBookmark(10, {0, 0});
    doc->MemoSource->SetBookmark(3, {0, 0});
    doc->RestoreBookmarkLines();
    editor::TPoint at{};
    ASSERT_TRUE(doc->MemoSource->GetBookmark(10, at));
    // Only the line is stored: {4, 7} comes back as {0, 7}.
    EXPECT_EQ(at, (editor::TPoint{0, 7}));
    ASSERT_TRUE(doc->MemoSource->GetBookmark(3, at));
    EXPECT_EQ(at, (editor::TPoint{0, 2}));
}

TEST_F(DocumentListTest, MovingAndSortingKeepTheDocuments)
{
    for (const char* name : {"c.html", "A.html", "b.html"})
        Write(name, name);
    TFileObjects list;
    int changes = 0;
    list.OnListChanged = [&](TFileObjects&) { ++changes; };
    list.OpenDocuments({Path("c.html"), Path("A.html"), Path("b.html")});
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetActiveIndex(), 2);
    list.MoveDocument(2, 0);
    EXPECT_EQ(list.GetFileName(0), Path("b.html"));
    // The active index follows the moved document from 2 to 0 instead of staying on the place.
    EXPECT_EQ(list.GetActiveIndex(), 0);
    list.SortDocumentsByName();
    EXPECT_EQ(list.GetFileName(0), Path("A.html"));
    EXPECT_EQ(list.GetFileName(2), Path("c.html"));
    // Three files opened, one move and one sort make at least five notices; more are allowed.
    EXPECT_GE(changes, 5);
}

TEST_F(DocumentListTest, OperationsOnTheCurrentDocument)
{
    TFileObjects list;
    std::vector<AnsiString> values{"kept"};
    CollectAttributeValuesInActiveDoc(list, "a", "href", values);
    EXPECT_EQ(values.size(), 1u);
    EXPECT_FALSE(GoToAnchor(list, "x"));

    ASSERT_TRUE(list.NewDocumentFromText("<a href=\"1\">x</a>\r\n<!-- <a href=\"2\"> -->\r\n"
                                         "<p id=\"q?1\">one</p>\r\n<div id=q1>two</div>",
                                         true));
    // Found values are added after those already in the vector, and the link inside the HTML
    // comment is skipped.
    CollectAttributeValuesInActiveDoc(list, "a", "href", values);
    EXPECT_EQ(values, (std::vector<AnsiString>{"kept", "1"}));
    TFileObject* doc = list.GetDocument(0);
    ASSERT_TRUE(GoToAnchor(list, "q1"));  // only the unquoted form names it
    // The caret lands on the start of the attribute, not of the tag: "<div " takes columns 0 to 4.
    EXPECT_EQ(doc->MemoSource->GetCaretPoint(), (editor::TPoint{5, 3}));
    // Letter case is ignored and the question mark stands for itself. The match is above the
    // caret, so the search is not limited to the text after it.
    ASSERT_TRUE(GoToAnchor(list, "Q?1"));
    EXPECT_EQ(doc->MemoSource->GetCaretPoint(), (editor::TPoint{3, 2}));

    ChangeActiveDocumentTagCase(list, true);
    // Tag and attribute names change case, while attribute values and the text between tags do
    // not.
    EXPECT_EQ(list.GetFirstLine(0), "<A HREF=\"1\">x</A>");

    doc->MemoSource->SetBookmark(4, {3, 3});
    doc->MemoSource->SetSelection(editor::stStreamSel, 0, 2, 5, 3);
    ChangeSelectionCase(list, false);
    EXPECT_EQ(doc->MemoSource->LineStore().GetItem(2)->Text, "<p id=\"q?1\">one</p>");
    // The line has 20 characters, so this selection covers it to its end.
    doc->MemoSource->SetSelection(editor::stStreamSel, 0, 3, 21, 3);
    StripTagsFromSelection(list);
    EXPECT_EQ(doc->MemoSource->LineStore().GetItem(3)->Text, "two");
    editor::TPoint at{};
    ASSERT_TRUE(doc->MemoSource->GetBookmark(4, at));
    // Stripping the tags replaces the selected text, yet the bookmark on that line stays there.
    EXPECT_EQ(at.Y, 3);
}

TEST_F(DocumentListTest, LanguageOfDocumentsAndFiles)
{
    FileObjectsHooks hooks;
    hooks.tagSetNameOfText = [](std::string_view text) {
        return text.find("<svg") != std::string_view::npos ? AnsiString("SVG") : AnsiString();
    };
    hooks.projectLanguage = [](const AnsiString& name) {
        return name.find("/proj/") != AnsiString::npos ? AnsiString("XHTML 1.0") : AnsiString();
    };
    SetFileObjectsHooks(hooks);
    Write("pic.xml", "<?xml version=\"1.0\"?>\n<svg xmlns=\"x\"/>\n");
    Write("proj/page.html", "<p>x</p>");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("pic.xml"), true));
    ASSERT_TRUE(list.OpenDocument(Path("proj/page.html"), true));
    EXPECT_EQ(list.GetDocumentLanguage(0), "SVG");
    EXPECT_EQ(list.GetDocumentLanguage(1), "XHTML 1.0");
    list.GetDocument(1)->ForcedDocumentLanguage = "HTML 4.01 Strict";
    // A language forced on the document goes before that of its project.
    EXPECT_EQ(list.GetDocumentLanguage(1), "HTML 4.01 Strict");
    EXPECT_EQ(list.GetFileLanguage(1, Path("pic.xml")), "SVG");
    // Asked for as a file with index 0, the same page gives the default, not the project language
    // its open document got.
    EXPECT_EQ(list.GetFileLanguage(0, Path("proj/page.html")), "HTML 5");
    EXPECT_EQ(list.GetFileLanguage(1, Path("missing.html")), "HTML 5");
    foundation::DefaultDocsLanguage = "HTML 4.01";
    // The changed default setting does not reach an index without a document.
    EXPECT_EQ(list.GetDocumentLanguage(7), "HTML 5");

    // A page of one long line: its start tells, and only its start is read at each question
    // (asked at every typed key).
    size_t seen = 0;
    hooks.tagSetNameOfText = [&seen](std::string_view text) {
        // Keeps the longest text handed to the hook over all calls, for the check at the end.
        seen = std::max(seen, text.size());
        return text.find("<svg") != std::string_view::npos ? AnsiString("SVG") : AnsiString();
    };
    SetFileObjectsHooks(hooks);
    // Three MiB on a single line: passing the whole first line to the hook would break the 1 MiB
    // limit below.
    Write("long.svg", "<svg xmlns=\"x\">" + std::string(3 << 20, 'a') + "</svg>");
    ASSERT_TRUE(list.OpenDocument(Path("long.svg"), true));
    EXPECT_EQ(list.GetDocumentLanguage(2), "SVG");
    EXPECT_LT(seen, size_t{1} << 20);
}

TEST_F(DocumentListTest, DocumentsGetTheirSchemeByExtension)
{
    const char* data = std::getenv("VORLAN_TEST_DATA");
    // The variable's path is climbed three levels, so "/r/a/b/c" leads to "/r"; a trailing slash
    // would use up one of them. Without the variable the root is taken two levels above the
    // working directory.
    const fs::path shipped = (data ? fs::path(data).parent_path().parent_path().parent_path()
                                   : fs::current_path().parent_path().parent_path()) /
                             "data/Settings/SyntaxScripts";
    const fs::path folder = env.UserDataDir() / "Settings/SyntaxScripts";
    fs::create_directories(folder);
    // copy_file throws when the source is missing, so a wrong root stops the test here.
    for (const char* name : {"CSS", "HTML+PHP extended", "JavaScript"})
        fs::copy_file(shipped / (std::string(name) + ".sch"), folder / (std::string(name) + ".sch"));
    const AnsiString saved = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    // A failed ASSERT leaves the function early; the destructor puts the shared folder back on
    // that way out too.
    struct Restore {
        AnsiString value;
        ~Restore() { foundation::UserDataFolder = value; }
    } restore{saved};
    language::TParsers::InitDefaultExtensions();

    // The extension is in capitals to show that letter case does not matter when the scheme is
    // chosen.
    Write("style.CSS", "p {}\n");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("style.CSS"), true));
    TFileObject* doc = list.GetDocument(0);
    EXPECT_EQ(doc->GetSchemeName(), "CSS");
    EXPECT_NE(doc->MemoSource->SyntaxParser(), nullptr);
    // An unknown scheme falls back to the default one, under the default's name.
    doc->SetSchemeName("No such scheme");
    EXPECT_EQ(doc->GetSchemeName(), "HTML+PHP extended");
    EXPECT_EQ(doc->MemoSource->SyntaxParser(), language::Parsers().GetParser("HTML+PHP extended"));
    // An empty name is not an unknown one: it turns the parser off instead of falling back to the
    // default.
    doc->SetSchemeName("");
    EXPECT_EQ(doc->MemoSource->SyntaxParser(), nullptr);
    // Saving under another extension changes the scheme.
    ASSERT_TRUE(list.SaveDocumentTo(0, Path("script.js")));
    // The scheme was empty before the save, so this name can come only from the new extension.
    EXPECT_EQ(doc->GetSchemeName(), "JavaScript");
}

} // namespace
} // namespace documents::test
