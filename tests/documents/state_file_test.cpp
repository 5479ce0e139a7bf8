// The per-document state file: golden files round-trip byte for byte, the escapings, the
// reading rules for odd values, and the marks, selection and caret of a document coming
// back after it was closed and opened again.
#include "documents/file_info.h"
#include "documents_fixture.h"
#include "editor/model/linear_offsets.h"

namespace documents::test {
namespace {

// Covers how a document's state travels between a TFileInfo record, the text of its ".add" file
// and an open document. Some tests load and save through files beside the page, others only parse
// and format a string, and the last one goes through closing and reopening a document. What gets
// written depends on global switches in foundation, so each test sets the ones it needs before it
// loads or saves.
class StateFileTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        // The fixture is set up first, so that the switch set below has the last word.
        DocumentsTest::SetUp();
        foundation::Editor_DoNotUseADDFiles = false;
    }
    // Parses and writes back without touching the disk. Both calls get the page's path because a
    // state can hold file names relative to the page.
    AnsiString ParseFormat(const std::string& text)
    {
        TFileInfo info;
        info.Parse(text, Path("page.html"));
        return info.Format(Path("page.html"));
    }
};

TEST_F(StateFileTest, GoldenFilesRoundTripByteForByte)
{
    foundation::KeepNavigatorTreeStateInAdd = true;
    for (const char* golden : {"full.add", "plain.add"}) {
        SCOPED_TRACE(golden);
        const std::string bytes = vorlan::test::ReadFileBytes(vorlan::test::DataPath(std::string("add/") + golden));
        Write("page.html", "<p>page</p>");
        Write("page.html.add", bytes);
        TFileInfo info;
        info.LoadFromFile(Path("page.html"));
        // With the source file gone, the bytes compared below can only come from SaveToFile.
        fs::remove(dir / "page.html.add");
        info.SaveToFile(Path("page.html"));
        EXPECT_EQ(Read("page.html.add"), bytes);
    }
}

TEST_F(StateFileTest, ReadValuesComeOutAsTheRecordHoldsThem)
{
    foundation::KeepNavigatorTreeStateInAdd = true;
    Write("page.html.add", vorlan::test::ReadFileBytes(vorlan::test::DataPath("add/full.add")));
    TFileInfo info;
    // Only the state file exists here; loading goes by the page's path and does not need the page
    // itself.
    info.LoadFromFile(Path("page.html"));
    EXPECT_EQ(info.Status, 6);
    EXPECT_EQ(info.Comment, "Uwagi: \"/'\r\nnowa linia");
    // The escapes are octal, so "\2a" is the control character 2 followed by the letter a. These
    // characters and the quotes have to survive being stored inside an attribute.
    EXPECT_EQ(info.TreeStateCss, "\2a<b>\"'\6\7");
    EXPECT_EQ(info.ForcedDocumentLanguage, "XHTML 1.0 \"Strict\"");
    // The name comes back as a full path in the page's folder.
    EXPECT_EQ(info.PreviewDocument, Path("sub/preview.php"));
    ASSERT_EQ(info.PreviewParams.size(), 2u);
    EXPECT_EQ(info.PreviewParams[0], "id\3a\"b");
    EXPECT_EQ(info.VirtualIncludes.PhpFiles, std::vector<AnsiString>{"/site/inc/a\"b.php"});
    EXPECT_EQ(info.CustomBookmarks, (std::vector<TCustomBookmark>{{Txt("nagłówek"), 5, 4}}));
    ASSERT_EQ(info.TodoItems.size(), 2u);
    // The byte B9 is "ą" in windows-1250: text values are held in the ANSI code page, not in
    // UTF-8.
    EXPECT_EQ(info.TodoItems[0].Description, "opis\r\nz lini\xB9");
    EXPECT_EQ(info.SplitMode, 2);
    EXPECT_EQ(info.ForcedEncoding, foundation::kEncUtf8);
}

// The preview file is stored relative to the page with its letter case, whatever the link
// settings say: a lower-cased name would read back as another file.
TEST_F(StateFileTest, PreviewFileInAMixedCaseFolderReadsBackAsTheSameFile)
{
    // Without this switch the preview file would not be kept, and there would be nothing to read
    // back.
    foundation::KeepPreviewDocInAdd = true;
    foundation::Links_small_caps = true;
    Write("page.html", "<p>page</p>");
    Write("Sub/Preview.PHP", "<?php ?>");
    TFileInfo info;
    info.UsePreview = 1;
    info.PreviewDocument = Path("Sub/Preview.PHP");
    info.SaveToFile(Path("page.html"));
    // A second, fresh record makes sure that the value comes from the file and not from memory.
    TFileInfo back;
    back.LoadFromFile(Path("page.html"));
    EXPECT_EQ(back.PreviewDocument, Path("Sub/Preview.PHP"));
}

TEST_F(StateFileTest, OddLinesAreReadAsTheFormatSays)
{
    struct Case {
        const char* what;
        const char* input;
        const char* expected;  // the lines written back after the common option lines
    };
    // With every switch off but positions, only what the input set is written.
    foundation::KeepOptionsInAdd = false;
    foundation::KeepAuthorInAdd = false;
    foundation::KeepParserInAdd = false;
    foundation::KeepCursorPosInAdd = false;
    // An empty expectation means that the input left nothing worth writing. For the date 45000.75
    // the fraction is the time of day, so 45000 is written. In the broken switch case the valid
    // status after it is lost as well, because reading stops at the bad line.
    const Case cases[] = {
        {"lower-case element and code", "<status value=\"dr\"/>", "<STATUS VALUE=\"DR\"/>\r\n"},
        {"unknown status code", "<STATUS VALUE=\"XX\"/>", ""},
        {"to-do without a date is dropped",
         "<TODOITEM NAME=\"a\" LINE=\"1\" COL=\"0\" PRIORITY=\"1\" CHECKED=\"ON\"/>", ""},
        {"to-do with another CHECKED is dropped",
         "<TODOITEM NAME=\"a\" DATE=\"4\" LINE=\"1\" COL=\"0\" PRIORITY=\"1\" CHECKED=\"YES\"/>", ""},
        {"to-do without a priority gets 5, its time of day dropped",
         "<TODOITEM NAME=\"a\" DATE=\"45000.75\" LINE=\"1\" COL=\"0\" CHECKED=\"on\"/>",
         "<TODOITEM NAME=\"a\" DESCRIPTION=\"\" AUTHOR=\"\" DATE=\"45000\" LINE=\"1\" COL=\"0\" PRIORITY=\"5\" "
         "CHECKED=\"ON\"/>\r\n"},
        {"big-endian UTF-16 comes back little endian", "<FORCED_ENCODING ENCODING=\"utf16\"/>",
         "<FORCED_ENCODING ENCODING=\"UTF16\"/>\r\n"},
        {"unknown elements and attributes are ignored", "<FOO BAR=\"1\"/>\r\n<ENDOFLINE TYPE=\"cr\" X=\"1\"/>",
         "<ENDOFLINE TYPE=\"CR\"/>\r\n"},
        {"a broken switch ends the reading", "<LIVESPELL ENABLED=\"maybe\"/>\r\n<STATUS VALUE=\"FL\"/>", ""},
        {"the mode left to the project with parameters off is not written",
         "<USEPREVIEW FILENAME=\"PROJECT\" PARAMS=\"OFF\"/>", ""},
        {"a web preview address stays as it is", "<PREVIEWDOCUMENT FILENAME=\"HTTPS:////x.org//p\"/>",
         "<PREVIEWDOCUMENT FILENAME=\"HTTPS:////x.org//p\"/>\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFormat(c.input), c.expected) << c.what;

    // The reverse direction of the tree-state tokens for every character they cover.
    const std::string all = "\2\3\4\5\6\7<>\"'plain#&^";
    // The sample also holds "#", "&" and "^" as ordinary characters, which must not be mistaken
    // for the start of an escape when decoded.
    EXPECT_EQ(DecodeAddValue(EncodeAddValue(all)), all);
    // None of the characters that would end an attribute or an element, or that serve as control
    // characters, may be left in the encoded form.
    EXPECT_EQ(EncodeAddValue(all).find_first_of("<>\"'\2\3\4\5\6\7"), AnsiString::npos);
}

TEST_F(StateFileTest, NothingIsReadOrWrittenWhileStateFilesAreOffAndEmptyStateLeavesNoFile)
{
    foundation::Editor_DoNotUseADDFiles = true;
    Write("page.html.add", "<STATUS VALUE=\"DR\"/>\r\n");
    TFileInfo info;
    info.LoadFromFile(Path("page.html"));
    // The file beside the page does hold a status, so 0 shows that it was not read.
    EXPECT_EQ(info.Status, 0);
    info.Status = 2;
    // Removing the file by hand means that finding one afterwards could only be the work of
    // SaveToFile.
    fs::remove(dir / "page.html.add");
    info.SaveToFile(Path("page.html"));
    EXPECT_FALSE(fs::exists(dir / "page.html.add"));

    foundation::Editor_DoNotUseADDFiles = false;
    // These four switches put option lines into the state even of an untouched record, so all must
    // be off for the state to be empty.
    foundation::KeepOptionsInAdd = foundation::KeepAuthorInAdd = foundation::KeepParserInAdd =
        foundation::KeepCursorPosInAdd = false;
    // The content is no element, so loading it sets nothing and the record stays empty.
    Write("page.html.add", "old");
    TFileInfo empty;
    empty.LoadFromFile(Path("page.html"));
    empty.SaveToFile(Path("page.html"));
    EXPECT_FALSE(fs::exists(dir / "page.html.add")) << "an empty state removes the old file";
    empty.SaveToFile("ftp://host/page.html");
    // The page was never written in this test and the remote address must create nothing locally,
    // so the folder ends up empty.
    EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

TEST_F(StateFileTest, MarksSelectionAndOptionsComeBackAfterReopening)
{
    Write("page.html", "<html>\r\n<head>\r\n<title>t</title>\r\n</head>\r\n<body>\r\n<p>text</p>\r\n</body>\r\n");
    {
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
        TFileObject& doc = *list.GetDocument(0);
        // Points are column first: column 2 on line index 4, the "<body>" line.
        doc.MemoSource->SetBookmark(3, {2, 4});
        doc.AddCustomBookmark("cialo", 1, 5);
        TFileObjectTodoItem todo;
        todo.Name = "sprawdz";
        todo.Description = "opis \"w\" cudzyslowie";
        // The half is noon; only whole days are stored, so 45123 is expected after reopening.
        todo.Date = 45123.5;
        todo.Priority = 2;
        doc.AddTodoItem(todo, 0, 2);
        doc.SetWordWrap(true);
        doc.Status = 3;
        doc.SetSelection(10, 4);
        doc.TopLine = 2;
        // Closing is what writes the state file; nothing here saves the page or the state
        // directly.
        ASSERT_TRUE(list.CloseDocument(0, false));
    }
    ASSERT_TRUE(fs::exists(dir / "page.html.add"));
    // A new list holds nothing of the closed document, so the values checked below come from the
    // state file.
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
    TFileObject& doc = *list.GetDocument(0);
    editor::TPoint at{};
    ASSERT_TRUE(doc.MemoSource->GetBookmark(3, at));
    EXPECT_EQ(at, (editor::TPoint{2, 4}));
    ASSERT_TRUE(doc.HasCustomBookmark("cialo"));
    // Asserted, not just expected, because the next lines use the first item.
    ASSERT_EQ(doc.TodoItems.size(), 1u);
    EXPECT_EQ(doc.TodoItems[0]->Description, "opis \"w\" cudzyslowie");
    EXPECT_EQ(doc.TodoItems[0]->Date, 45123.0);
    EXPECT_EQ(doc.GetTodoItemLine("sprawdz"), 3) << "one-based: the mark is on line index 2";
    EXPECT_TRUE(doc.WordWrap);
    EXPECT_EQ(doc.Status, 3);
    EXPECT_EQ(doc.GetSelection(), (std::pair<int, int>{10, 4}));
    EXPECT_EQ(doc.TopLine, 2);
    EXPECT_FALSE(list.IsModified(0)) << "applying the state is no edit";
}

} // namespace
} // namespace documents::test
