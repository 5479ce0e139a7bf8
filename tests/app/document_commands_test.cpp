/*
 * Runs the line-end, encoding and letter-replacing commands on real files and compares the bytes
 * that reach the disk. The fixture owns its own document list and answers questions from a queue,
 * so a test opens a file, runs a command on the current document, saves if the command does not,
 * and reads the file back. Two groups need no document list: the rewriting of encoding
 * declarations, which is checked on plain strings, and the file-type filter, which depends on a
 * global option.
 */
#include <deque>

#include <gtest/gtest.h>

#include "app/document_commands.h"
#include "app/open_document_menus.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class DocumentCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // Options are global, so each test starts from the defaults and not from what an earlier
        // test left.
        foundation::ResetGlobalOptionsToDefaults();
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            // Without a prepared answer the reply is No, which here means that changes are not
            // given up.
            if (answers.empty()) return documents::mrNo;
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        savedStamps = {foundation::Update_Date, foundation::Update_Generator};
    }
    void TearDown() override { documents::SetQuestionHook({}); }
    // The opened document becomes the current one, which is what the commands act on; callers
    // therefore take its index from GetActiveIndex() right after this call. The bytes are written
    // as given, with no conversion of line ends.
    fs::path Open(const std::string& name, const std::string& bytes) {
        const fs::path file = env.Root() / name;
        WriteFileBytes(file, bytes);
        EXPECT_TRUE(docs.OpenDocument(file.string(), true));
        return file;
    }
    documents::TFileObjects docs;
    std::deque<int> answers;
    std::vector<std::string> asked;
    std::pair<bool, bool> savedStamps;
};

TEST_F(DocumentCommands, LineEndsTakeEffectOnTheNextSaveWithExactBytes) {
    struct Case {
        int tag;
        std::string opened;  // the file as opened, and the text set again before the save
        std::string bytes;
    };
    const std::vector<Case> cases = {
        // A chosen kind goes on every break, whatever kind each line had; the last line
        // keeps its state.
        {1, "a\r\nb\r\nc", "a\r\nb\r\nc"},
        {2, "a\r\nb\r\nc", "a\rb\rc"},
        {3, "a\r\nb\r\nc", "a\nb\nc"},
        {1, "a\nb\rc\r\nd\n", "a\r\nb\r\nc\r\nd\r\n"},
        {2, "a\r\nb\nc\r\nd\r\n", "a\rb\rc\rd\r"},
        {3, "a\r\nb\rc\r\n", "a\nb\nc\n"},
        // default: the file keeps its own line ends
        {0, "a\r\nb\r\nc", "a\r\nb\r\nc"},
        {0, "a\r\nb\nc\r\n", "a\r\nb\nc\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const fs::path file = Open("t" + std::to_string(n++) + ".txt", c.opened);
        // Choosing a kind only records it for the document. The check that follows proves that the
        // file still has its opened bytes, and the conversion shows up after SaveDocument.
        ASSERT_TRUE(app::SetLineEnds(docs, c.tag));
        EXPECT_EQ(ReadFileBytes(file), c.opened) << "nothing is written before the save";
        docs.SetText(docs.GetActiveIndex(), c.opened, false);
        ASSERT_TRUE(docs.SaveDocument(docs.GetActiveIndex()));
        // In the fifth case, tag 2 turns CRLF, LF, CRLF and CRLF into four single CRs. In the last
        // one, tag 0 keeps the mix of CRLF and LF as it was.
        EXPECT_EQ(ReadFileBytes(file), c.bytes) << "tag " << c.tag;
    }
    // Tags 0 to 3 are accepted above; 4 lies just outside and is refused.
    EXPECT_FALSE(app::SetLineEnds(docs, 4));
}

// A chosen kind that changes the saved bytes is a change of the unchanged page: it is
// saved at once, and Undo takes it back; a kind the file already has changes nothing.
TEST_F(DocumentCommands, ChosenLineEndsAreAChangeThatUndoTakesBack) {
    struct Case {
        int tag;
        std::string opened;
        bool changes;
        std::string saved;
    };
    const std::vector<Case> cases = {
        {3, "a\r\nb\r\nc", true, "a\nb\nc"},
        {2, "a\nb\r\nc\n", true, "a\rb\rc\r"},
        {1, "a\nb\r\nc", true, "a\r\nb\r\nc"},
        {3, "a\nb\nc\n", false, "a\nb\nc\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const fs::path file = Open("u" + std::to_string(n++) + ".txt", c.opened);
        const int index = docs.GetActiveIndex();
        ASSERT_TRUE(app::SetLineEnds(docs, c.tag));
        // Tag 3 on a file that has only LF breaks would save the same bytes, so the page stays
        // unmodified; the other three cases alter at least one break.
        EXPECT_EQ(docs.IsModified(index), c.changes);
        ASSERT_TRUE(docs.SaveDocument(index));
        EXPECT_EQ(ReadFileBytes(file), c.saved);
        // A choice without effect leaves no step of its own, so there is nothing to undo.
        if (!c.changes) continue;
        docs.GetDocument(index)->MemoSource->Undo();
        // The save in between made the chosen kind the state on disk, so going back to the opened
        // state is again an unsaved change. EndOfLine returns to 0 with it, the value for keeping
        // the file's own line ends, and the next save restores the opened bytes.
        EXPECT_TRUE(docs.IsModified(index));
        EXPECT_EQ(docs.GetDocument(index)->EndOfLine, 0);
        ASSERT_TRUE(docs.SaveDocument(index));
        EXPECT_EQ(ReadFileBytes(file), c.opened);
        // Redo must bring back the chosen kind as well as the text, or this save would write the
        // opened bytes again.
        docs.GetDocument(index)->MemoSource->Redo();
        ASSERT_TRUE(docs.SaveDocument(index));
        EXPECT_EQ(ReadFileBytes(file), c.saved);
    }
}

TEST_F(DocumentCommands, WritingInAnEncodingSavesTheExactBytesAtOnce) {
    struct Case {
        int tag;
        foundation::TEncodingCode code;
        std::string bytes;
    };
    // "zażółć" in the program text is Windows-1250.
    const std::string text = documents::Txt("zażółć");
    // The six letters take 6 bytes in the one-byte encodings and 10 in UTF-8, where four of them
    // need two bytes. UTF-16 takes 2 bytes of mark plus 12, and its literal needs the explicit
    // length 14 because it contains zero bytes.
    const std::vector<Case> cases = {
        {2, 5, "za\xbf\xf3\xb3\xe6"},                                                 // ISO-8859-2
        {20, foundation::kEncUtf8, "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87"},  // UTF-8 (no mark, as opened)
        {30, foundation::kEncAnsi, "za\xbf\xf3\xb3\xe6"},                             // Windows-1250
        {21, foundation::kEncUtf16LE, std::string("\xff\xfe" "z\0a\0\x7c\x01\xf3\0\x42\x01\x07\x01", 14)},
    };
    for (const Case& c : cases) {
        const fs::path file = Open("e" + std::to_string(c.tag) + ".txt", "plain");
        docs.SetText(docs.GetActiveIndex(), text, false);
        ASSERT_TRUE(app::SetWriteEncoding(docs, c.tag)) << c.tag;
        // ISO-8859-2 and Windows-1250 give the same bytes for this word, so the stored code is
        // what tells tags 2 and 30 apart.
        EXPECT_EQ(docs.GetDocument(docs.GetActiveIndex())->ForcedEncoding, c.code);
        // The command has already saved the file, so no SaveDocument call is needed before reading
        // it.
        EXPECT_FALSE(docs.IsModified(docs.GetActiveIndex()));
        const std::string written = ReadFileBytes(file);
        EXPECT_EQ(written.size(), c.bytes.size()) << c.tag;
        EXPECT_EQ(written, c.bytes) << c.tag;
    }
}

TEST_F(DocumentCommands, ReadingInAnEncodingAsksBeforeLosingChanges) {
    const fs::path file = Open("r.txt", "za\xbf\xf3\xb3\xe6");  // ISO-8859-2 bytes
    const int index = docs.GetActiveIndex();
    docs.SetText(index, "edited", false);
    answers = {documents::mrNo};
    // No keeps the edited text and makes the command return false.
    EXPECT_FALSE(app::SetReadEncoding(docs, 2));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(docs.GetText(index), "edited");
    answers = {documents::mrYes};
    EXPECT_TRUE(app::SetReadEncoding(docs, 2));
    // After Yes the text comes from the file again, decoded as ISO-8859-2, and "edited" is gone.
    // Tag 2 is stored as code 5.
    EXPECT_EQ(docs.GetText(index), documents::Txt("zażółć"));
    EXPECT_EQ(docs.GetDocument(index)->ForcedEncoding, 5);
    // Unmodified: no question.
    asked.clear();
    EXPECT_TRUE(app::SetReadEncoding(docs, 0));
    EXPECT_TRUE(asked.empty());
}

TEST_F(DocumentCommands, TagsMapToCodesBothWays) {
    EXPECT_EQ(app::EncodingCodeOfTag(0), foundation::kEncUndetermined);
    EXPECT_EQ(app::EncodingCodeOfTag(1), foundation::kEncIso8859_1);
    EXPECT_EQ(app::EncodingCodeOfTag(9), foundation::kEncIso8859_9);
    EXPECT_EQ(app::EncodingCodeOfTag(20), foundation::kEncUtf8);
    EXPECT_EQ(app::EncodingCodeOfTag(21), foundation::kEncUtf16LE);
    EXPECT_EQ(app::EncodingCodeOfTag(30), foundation::kEncAnsi);
    // Tags have gaps: 1 to 9 and 20, 21 and 30 appear above, while 10 has no code and gives an
    // empty optional.
    EXPECT_FALSE(app::EncodingCodeOfTag(10).has_value());
    // Both UTF-16 byte orders share tag 21, but tag 21 leads to little-endian only. A big-endian
    // code therefore does not survive the trip to a tag and back.
    EXPECT_EQ(app::TagOfEncodingCode(foundation::kEncUtf16BE), 21);
    EXPECT_EQ(app::TagOfEncodingCode(foundation::kEncUtf16LE), 21);
    EXPECT_EQ(app::TagOfEncodingCode(6), 3);
    EXPECT_EQ(app::TagOfEncodingCode(13), 30);
    // An unknown code falls back to tag 0, the undetermined encoding.
    EXPECT_EQ(app::TagOfEncodingCode(77), 0);
    // Tags 30 and 38 give windows-1250 and windows-1258; 39 is past the end and gives an empty
    // name.
    EXPECT_EQ(app::DeclaredCharsetOfTag(38), "windows-1258");
    EXPECT_EQ(app::DeclaredCharsetOfTag(30), "windows-1250");
    EXPECT_EQ(app::DeclaredCharsetOfTag(2), "iso-8859-2");
    EXPECT_EQ(app::DeclaredCharsetOfTag(21), "utf-16");
    EXPECT_EQ(app::DeclaredCharsetOfTag(39), "");
}

TEST(DeclareEncoding, RewritesTheDeclarationsThePageHas) {
    struct Case {
        const char* name;
        std::string in, out;
        bool needsMeta;
    };
    const std::vector<Case> cases = {
        {"xml and meta charset",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-2\" standalone=\"yes\"?>\n<head><meta charset=\"iso-8859-2\"></head>",
         "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n<head><meta charset=\"utf-8\"></head>", false},
        {"xml only: no new meta", "<?xml version=\"1.0\"?><html><head></head>",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?><html><head></head>", false},
        {"xhtml meta keeps its slash", "<meta charset='latin2' />", "<meta charset='utf-8' />", false},
        {"content type",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=iso-8859-2\">",
         "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">", false},
        {"charset tag wins over content type",
         "<meta http-equiv=\"content-type\" content=\"text/html; charset=x\"><meta charset=x>",
         "<meta http-equiv=\"content-type\" content=\"text/html; charset=x\"><meta charset=utf-8>", false},
        {"nothing declared", "<head><title>t</title></head>", "<head><title>t</title></head>", true},
    };
    for (const Case& c : cases) {
        bool needsMeta = false;
        // The function returns the new text and reports through needsMeta whether the page had no
        // declaration to rewrite. An XML declaration is enough to clear the flag, even when it had
        // no encoding and one had to be added. The page itself is never given a meta tag here;
        // that takes the two functions tested below.
        EXPECT_EQ(app::DeclareEncodingInText(c.in, "utf-8", needsMeta), c.out) << c.name;
        EXPECT_EQ(needsMeta, c.needsMeta) << c.name;
    }
    EXPECT_EQ(app::NewCharsetMetaTag("windows-1258", 1, false),
              "<meta http-equiv=\"Content-type\" content=\"text/html; charset=windows-1258\">\r\n");
    std::string page = "<html><head><title>t</title></HEAD>";
    // The closing tag is found whatever its letter case and keeps its spelling. Without one the
    // function returns false.
    EXPECT_TRUE(app::InsertBeforeHeadEnd(page, "<m>\r\n"));
    EXPECT_EQ(page, "<html><head><title>t</title><m>\r\n</HEAD>");
    std::string noHead = "<p>x</p>";
    EXPECT_FALSE(app::InsertBeforeHeadEnd(noHead, "<m>"));
}

TEST_F(DocumentCommands, PolishLettersGoInEveryOpenDocument) {
    // The files are UTF-8, the default for opening.
    Open("p1.txt", "Żółw");
    Open("p2.txt", "ĄĘ ść");
    Open("p3.txt", "plain");
    docs.SelectDocument(0);
    // Each document is addressed by its index, so the commands reach all three although only the
    // first is current.
    for (int i = 0; i < docs.GetCount(); ++i) app::RemovePolishLetters(docs, i, false);
    EXPECT_EQ(docs.GetText(0), "Zolw");
    EXPECT_EQ(docs.GetText(1), "AE sc");
    EXPECT_EQ(docs.GetText(2), "plain");
    // A document without such letters must not become modified, or the user would be asked to save
    // it for nothing.
    EXPECT_FALSE(docs.IsModified(2));
}

TEST(OpenDocumentMenus, OtherTypesAreThoseOutsideTheHtmlFilter) {
    // The filter is a global option; it is put back at the end so that later tests see the earlier
    // value.
    const std::string saved = foundation::HTML_Files_Filter;
    foundation::HTML_Files_Filter = "*.htm;*.html;*.php";
    // Matching ignores letter case. A name without an extension, such as readme, counts as another
    // type, while the untitled name and a remote folder ending in a slash do not, although neither
    // matches a pattern.
    EXPECT_FALSE(app::IsOtherTypeDocument("/s/a.HTML"));
    EXPECT_FALSE(app::IsOtherTypeDocument("/s/a.php"));
    EXPECT_TRUE(app::IsOtherTypeDocument("/s/a.css"));
    EXPECT_TRUE(app::IsOtherTypeDocument("/s/readme"));
    EXPECT_FALSE(app::IsOtherTypeDocument(documents::kUntitledName));
    EXPECT_FALSE(app::IsOtherTypeDocument("ftp://host/dir/"));
    foundation::HTML_Files_Filter = saved;
}

} // namespace
