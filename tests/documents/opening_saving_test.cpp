// Opening and saving through the document list: byte-for-byte round trips of every
// encoding, literal references, the charset question, backups, killed saves, remote
// documents through the engine interface, "path|line" and the long-line guards.
#include <csignal>
#include <functional>
#include <memory>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/code_page_bytes.h"
#include "documents/disk_stamp.h"
#include "documents/remote_documents.h"
#include "documents_fixture.h"
#include "editor/keys/key_bindings.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/whole_text.h"
#include "foundation/file_io.h"
#include "foundation/files.h"

namespace documents::test {
namespace {

using foundation::TEncodingCode;

class OpeningSavingTest : public DocumentsTest {};

struct RoundTripCase {
    const char* file;
    TEncodingCode opened;
    int literals;          // references the file holds as text that saving would otherwise change
    const char* fragment;  // a piece of the text as the buffer must hold it (ANSI, Windows-1250)
};

TEST_F(OpeningSavingTest, EveryEncodingFixtureSavesToTheSameBytes)
{
    // Undeclared files are guessed as the ANSI page, as the user would answer.
    foundation::DefaultEncodingOpen = 0;
    foundation::EncodingSources sources;
    sources.guessEncoding = [](std::string_view, const AnsiString&) { return foundation::kEncAnsi; };
    foundation::SetEncodingSources(sources);
    const char* const polish = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9";  // "Zażółć gęślą"
    const RoundTripCase cases[] = {
        {"cp1250_plain.html", 13, 0, polish},
        {"iso8859_2_meta.html", 5, 0, polish},
        {"latin2_label.html", 5, 0, polish},
        {"utf8_meta.html", 3, 3, "&#25105;&#33021;"},  // Chinese, one reference per character
        {"utf8_bom.txt", 3, 3, "Emoji: &#128512; &#127881;"},
        {"utf16le.html", 2, 3, "&#1057;&#1098;&#1077;"},  // Cyrillic
        {"utf16be.html", 1, 0, "&#926;&#949;"},           // Greek
        {"xml_single_quotes.xml", 5, 0, polish},
        {"charset_utf8.css", 3, 0, "&#8594; &#9733;"},
        {"cyrillic_iso8859_5.html", 8, 0, "&#1057;&#1098;&#1077;&#1096;&#1100;"},
        {"greek_iso8859_7.xml", 10, 0, "&#926;&#949;&#963;"},
        {"chinese_emoji_utf8.html", 3, 3, "&#128077;&#127997;"},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = vorlan::test::ReadFileBytes(vorlan::test::DataPath(std::string("encodings/") + c.file));
        Write(c.file, bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path(c.file), true));
        TFileObject* doc = list.GetDocument(0);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->OpenedEncoding, c.opened);
        EXPECT_EQ(doc->LiteralReferenceCount(), c.literals);
        EXPECT_NE(list.GetText(0).find(c.fragment), AnsiString::npos) << list.GetText(0);
        EXPECT_FALSE(list.IsModified(0));
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read(c.file), bytes);
        // Saved again under another name: the same bytes.
        ASSERT_TRUE(list.SaveDocumentTo(0, Path(std::string("copy-") + c.file)));
        EXPECT_EQ(Read(std::string("copy-") + c.file), bytes);
    }
}

// UTF-16 and UTF-32 without a byte-order mark are read as text; their lines break at
// their own line-break units and saving writes those units back, never single bytes.
TEST_F(OpeningSavingTest, WideTextWithoutAMarkSavesToTheSameBytes)
{
    foundation::DefaultEncodingOpen = 0;
    foundation::EncodingSources sources;
    sources.guessEncoding = [](std::string_view, const AnsiString&) { return foundation::kEncAnsi; };
    foundation::SetEncodingSources(sources);
    const auto wide = [](std::string_view text, int width, bool bigEndian, std::string_view mark = {}) {
        std::string out(mark);
        for (char c : text) {
            std::string unit(static_cast<size_t>(width), '\0');
            unit[bigEndian ? unit.size() - 1 : 0] = c;
            out += unit;
        }
        return out;
    };
    const std::string windows = "<p>one</p>\r\n<p>two</p>\r\n\r\n";
    const std::string unix = "<p>one</p>\n<p>two</p>\n\n";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"utf16le.txt", wide(windows, 2, false)},
        {"utf16be.txt", wide(unix, 2, true)},
        {"utf32le.txt", wide(unix, 4, false)},
        {"utf32be.txt", wide(windows, 4, true)},
        {"utf32le_mark.txt", wide(windows, 4, false, std::string("\xFF\xFE\0\0", 4))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path(c.name), true));
        EXPECT_EQ(list.GetDocument(0)->MemoSource->GetLineCount(), 4);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read(c.name), c.bytes);
    }
    // Read as UTF-16 (the user's answer to the guess), it is saved without a mark as well.
    sources.guessEncoding = [](std::string_view, const AnsiString&) { return foundation::kEncUtf16LE; };
    foundation::SetEncodingSources(sources);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("utf16le.txt"), true));
    EXPECT_EQ(list.GetText(0), windows);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("utf16le.txt"), cases[0].bytes);
}

// Japanese and plane-1 text in UTF-16 and UTF-32 without a mark: some of its units hold a
// CR or LF byte (U+300D, U+1F60A), so only the pattern of its zero bytes tells it apart.
TEST_F(OpeningSavingTest, UnicodeWithoutAMarkIsReadAsTextAndSavedUnchanged)
{
    foundation::DefaultEncodingOpen = 0;
    foundation::EncodingSources sources;
    bool asked = false;
    sources.guessEncoding = [&](std::string_view, const AnsiString&) {
        asked = true;
        return foundation::kEncAnsi;
    };
    foundation::SetEncodingSources(sources);
    const std::u32string text = U"\u300C\u3053\u3093\u306B\u3061\u306F\u300D\r\n"
                                U"<p>\u4E16\u754C \U0001D11E\U0001F60A</p>\r\n\u300D\r\n";
    const auto encode = [&](int width, bool bigEndian) {
        std::string out;
        const auto unit = [&](char32_t u) {
            for (int k = 0; k < width; ++k)
                out += static_cast<char>((u >> (8 * (bigEndian ? width - 1 - k : k))) & 0xFF);
        };
        for (char32_t c : text) {
            if (width == 2 && c > 0xFFFF) {
                unit(0xD800 + ((c - 0x10000) >> 10));
                unit(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                unit(c);
            }
        }
        return out;
    };
    const struct {
        const char* name;
        std::string bytes;
        TEncodingCode opened;
    } cases[] = {
        {"ja-utf16le.txt", encode(2, false), foundation::kEncUtf16LE},
        {"ja-utf16be.txt", encode(2, true), foundation::kEncUtf16BE},
        {"plane1-utf32le.txt", encode(4, false), foundation::kEncUtf16LE},
        {"plane1-utf32be.txt", encode(4, true), foundation::kEncUtf16LE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, c.bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path(c.name), true));
        EXPECT_FALSE(asked);
        EXPECT_EQ(list.GetDocument(0)->OpenedEncoding, c.opened);
        EXPECT_EQ(list.GetDocument(0)->MemoSource->GetLineCount(), 4);
        EXPECT_EQ(list.GetText(0).substr(0, 16), "&#12300;&#12371;");
        EXPECT_NE(list.GetText(0).find("&#119070;&#128522;</p>\r\n&#12301;\r\n"), AnsiString::npos)
            << list.GetText(0);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read(c.name), c.bytes);
    }
}

// Text of one byte per character is never taken for UTF-16 or UTF-32 by a stray zero.
TEST(UnmarkedUnicode, OnlyWholeUnitsOfOneByteOrder)
{
    using foundation::UnmarkedUnicode;
    const struct {
        std::string bytes;
        UnmarkedUnicode found;
    } cases[] = {
        {"plain text\r\n", {}},
        {std::string("a\0b\0\r\0\n\0", 8), {2, false}},
        {std::string("\0a\0b", 4), {2, true}},
        {std::string("a\0\0\0b\0\0\0", 8), {4, false}},
        {std::string("\0\0\0a\0\0\0b", 8), {4, true}},
        {std::string("abc\0d", 5), {}},                  // a NUL in byte text (odd length)
        {std::string("one\r\ntwo\0three\r\n", 16), {}},  // its lines break at bytes
        {std::string("a\0\0\0", 4), {4, false}},
        {std::string("a\0\0\0\0\0", 6), {}},             // a NUL unit
        {std::string("\x3D\xD8" "a\0", 4), {}},       // a lone high surrogate
        {std::string("a\0\0\0\0\0\x11\0", 8), {}},     // above U+10FFFF, and a NUL unit
        // One zero byte is a stray NUL, wherever it stands.
        {std::string("abc\r\n\0", 6), {}},
        {std::string("line 1\r\nline 2\r\0", 16), {}},
        {std::string("\0abc\r\n", 6), {}},
        {std::string("ab\r\0", 4), {}},
        {std::string("\r\0\n\0", 4), {2, false}},
        {std::string("\0\r\0\n", 4), {2, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(foundation::DetectUnmarkedUnicode(c.bytes), c.found);
    }
}

// Byte text with a stray NUL opens as byte text and an unchanged save writes its bytes:
// neither the opening nor the save takes the NUL for half of a UTF-16 unit, and mixed line
// breaks stay as they were.
TEST_F(OpeningSavingTest, ByteTextWithAStrayNulSavesToTheSameBytes)
{
    foundation::DefaultEncodingOpen = 0;
    foundation::EncodingSources sources;
    sources.guessEncoding = [](std::string_view, const AnsiString&) { return foundation::kEncAnsi; };
    foundation::SetEncodingSources(sources);
    const std::string files[] = {
        std::string("abc\r\0", 5),
        std::string("Hello\r\0world\r\n", 14),
        std::string("line 1\r\nline 2\r\0", 16),
        std::string("abc\r\n\0", 6),
        std::string("\0abc\r\n", 6),
        std::string("ab\r\0", 4),
        std::string("x\0y\r\nz\r\n", 8),
        std::string("one\r\ntwo\0three\r\n", 16),
        std::string("<p>a\0</p>\n<p>b</p>\n", 19),
        std::string("\0\r\0a\0", 5),  // its lines joined by CR LF would read as UTF-16
        std::string("Hello\rworld\r\n"),
        std::string("a\nb\r\nc\rd\n\re\r\n\r\n"),
    };
    int n = 0;
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const std::string name = "nul" + std::to_string(n++) + ".txt";
        Write(name, bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path(name), true));
        EXPECT_EQ(list.GetDocument(0)->OpenedEncoding, foundation::kEncAnsi);
        EXPECT_EQ(list.GetText(0).find("&#"), AnsiString::npos) << "no character the bytes do not hold";
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read(name), bytes);
    }
    // The breaks unlike the file's usual one stay with their lines through edits; a new
    // break takes the usual kind.
    Write("mixed.txt", "a\nb\r\nc\rd\n");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("mixed.txt"), true));
    editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
    model.SetCaretPos(0, 0);
    model.InsertText("x\r\n");
    model.SetCaretPos(1, 2);
    model.InsertText("y");
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("mixed.txt"), "x\na\nby\r\nc\rd\n");
}

// Mixed line breaks through edits, undo and the whole-text tools: every break keeps its
// kind, a new one takes the file's most frequent kind, the bytes never join two breaks.
TEST_F(OpeningSavingTest, MixedLineBreaksKeepTheirKindsThroughEditsUndoAndWholeTextChanges)
{
    using Edit = void (*)(TFileObjects&, editor::TCustomMemoSource&);
    struct Case {
        const char* what;
        std::string bytes;
        Edit edit;
        std::string saved;
    };
    std::string many;  // 12,301 CR LF and 4,097 others
    for (int i = 0; i < 16398; ++i)
        many += i % 4 == 1 && i < 4097 * 4 ? (i % 8 == 1 ? "l\n" : "l\r") : "l\r\n";
    const std::string mixed = "line 1\nline 2\r\nline 3\n";
    const Case cases[] = {
        {"backspace at the start of line 3", mixed,
         [](TFileObjects&, editor::TCustomMemoSource& m) { m.SetCaretPos(0, 2); m.BackSpace(); },
         "line 1\nline 2line 3\n"},
        {"delete at the end of line 2", mixed,
         [](TFileObjects&, editor::TCustomMemoSource& m) { m.SetCaretPos(6, 1); m.DeleteChar(); },
         "line 1\nline 2line 3\n"},
        {"line 2 deleted", mixed,
         [](TFileObjects&, editor::TCustomMemoSource& m) { m.SetCaretPos(0, 1); m.DeleteLine(); },
         "line 1\nline 3\n"},
        {"backspace, then undo", mixed,
         [](TFileObjects&, editor::TCustomMemoSource& m) { m.SetCaretPos(0, 2); m.BackSpace(); m.Undo(); },
         mixed},
        {"enter at the end of an LF line of a CR file", "a\rb\nc\rd\r",
         [](TFileObjects&, editor::TCustomMemoSource& m) { m.SetCaretPos(1, 1); m.BreakLine(); },
         "a\rb\r\n\nc\rd\r"},
        {"unchanged, past 4,096 breaks of other kinds", many,
         [](TFileObjects&, editor::TCustomMemoSource&) {}, many},
        {"a whole-text tool changing one line keeps its break", "a\nb\r\nc\nd",
         [](TFileObjects& l, editor::TCustomMemoSource&) { l.SetText(0, "a\r\nB\r\nc\r\nd", true); },
         "a\nB\r\nc\nd"},
        {"a whole-text tool giving the text back", "a\nb\r\nc\nd",
         [](TFileObjects& l, editor::TCustomMemoSource&) { l.SetText(0, l.GetText(0), true); }, "a\nb\r\nc\nd"},
        {"a whole-text tool adding a final break", "a\r\nb\nc",
         [](TFileObjects& l, editor::TCustomMemoSource&) { l.SetText(0, "a\r\nb\r\nc\r\n", true); },
         "a\r\nb\nc"},
    };
    foundation::DefaultEncodingOpen = 0;
    foundation::EncodingSources sources;
    sources.guessEncoding = [](std::string_view, const AnsiString&) { return foundation::kEncAnsi; };
    foundation::SetEncodingSources(sources);
    foundation::EndOfLineEncoding = 2;  // the default for new files is not the files' own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("breaks.txt", c.bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("breaks.txt"), true));
        c.edit(list, *list.GetDocument(0)->MemoSource);
        list.GetDocument(0)->MemoSource->SetModified(true);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read("breaks.txt"), c.saved);
    }
}

// With the program's default for opening (UTF-8), bytes that are not UTF-8 go to the
// guess and, without an answer, to the ANSI code page: never to lone surrogates.
TEST_F(OpeningSavingTest, BytesThatAreNotUtf8AreNeverDecodedAsUtf8)
{
    foundation::DefaultEncodingOpen = foundation::kEncUtf8;
    const std::string cp1250 = "<p>Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9</p>\n";  // "Zażółć gęślą"
    const std::string iso = "<p>\xB6l\xB1ski</p>\n";                           // "śląski"
    const std::string utf8 = "<p>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87</p>\n";
    const struct {
        const char* name;
        std::string bytes;
        TEncodingCode guess;  // the user's answer; 0 cancels
        TEncodingCode opened;
        const char* fragment;
        bool asked;
    } cases[] = {
        {"cp1250.html", cp1250, 0, foundation::kEncAnsi, "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9", true},
        {"cp1250b.html", cp1250, foundation::kEncUtf8, foundation::kEncAnsi, "Za\xBF\xF3\xB3\xE6", true},
        {"iso.html", iso, 5, 5, "\x9Cl\xB9ski", true},
        {"utf8.html", utf8, 0, foundation::kEncUtf8, "Za\xBF\xF3\xB3\xE6", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool asked = false;
        foundation::EncodingSources sources;
        sources.guessEncoding = [&](std::string_view, const AnsiString&) {
            asked = true;
            return c.guess;
        };
        foundation::SetEncodingSources(sources);
        Write(c.name, c.bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path(c.name), true));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(list.GetDocument(0)->OpenedEncoding, c.opened);
        EXPECT_NE(list.GetText(0).find(c.fragment), AnsiString::npos) << list.GetText(0);
        EXPECT_EQ(list.GetText(0).find("&#"), AnsiString::npos);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read(c.name), c.bytes);
    }
}

// Only a line with '&' among its bytes can hold a reference written as text: the lines of
// letters outside the code page without one are not decoded a second time (a one-line page of
// such letters was decoded twice on every open).
TEST_F(OpeningSavingTest, OnlyLinesWithAnAmpersandAreDecodedAgainForLiterals)
{
    const std::string page = "<p>\xE4\xB8\xAD\xE6\x96\x87</p>\n"
                             "<p>\xD0\x9F &#20013; &amp;</p>\n"
                             "plain &#1055; line\n"
                             "\xD0\x9F\xD1\x80\xD0\xB8 no ampersand\n";
    Write("page.html", page);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
    TFileObject* doc = list.GetDocument(0);
    ASSERT_EQ(doc->LiteralReferenceCount(), 2);
    const foundation::PieceDecoder decoder(foundation::kEncUtf8, false, foundation::ConversionSettings{});
    std::vector<std::string> decodedLines;
    doc->RecordLiteralReferencesOfUtf8Lines(page, [&](std::string_view line, std::string& out) {
        decodedLines.emplace_back(line);
        decoder.AppendTo(out, line);
    });
    EXPECT_EQ(decodedLines, std::vector<std::string>{"<p>\xD0\x9F &#20013; &amp;</p>"});
    EXPECT_EQ(doc->LiteralReferenceCount(), 2);
    EXPECT_TRUE(doc->MemoSource->IsLiteralReferenceAt(1, 11));
    EXPECT_TRUE(doc->MemoSource->IsLiteralReferenceAt(2, 6));
}

TEST_F(OpeningSavingTest, LiteralReferencesStayLiteralThroughEdits)
{
    const std::string page = "<p>\xE4\xB8\xAD</p>\n<script>var s = \"&#20013;\";</script>\n";
    Write("page.html", page);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
    TFileObject* doc = list.GetDocument(0);
    // Both show as the same reference in the buffer; only the second was written so.
    EXPECT_EQ(list.GetText(0), "<p>&#20013;</p>\r\n<script>var s = \"&#20013;\";</script>\r\n");
    ASSERT_EQ(doc->LiteralReferenceCount(), 1);

    // Text typed before the literal, on its line and above it, moves it along.
    doc->MemoSource->SetCaretPos(8, 1);
    doc->MemoSource->InsertText("let u = 1; ");
    doc->MemoSource->SetCaretPos(0, 0);
    doc->MemoSource->InsertText("<!-- x -->\r\n");
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("page.html"),
              "<!-- x -->\n<p>\xE4\xB8\xAD</p>\n<script>let u = 1; var s = \"&#20013;\";</script>\n");

    // A reference a command inserts (or a paste brings) is a character: saved as one.
    doc->MemoSource->SetCaretPos(0, 0);
    doc->MemoSource->InsertText("&#945;");
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("page.html").substr(0, 4), "\xCE\xB1<!");

    // The literal deleted and written again by hand is no longer the author's literal.
    const AnsiString script = doc->MemoSource->Lines().Get(2);
    ASSERT_NE(script.find("&#20013;"), AnsiString::npos);
    doc->MemoSource->SetCaretPos(0, 2);
    doc->MemoSource->DeleteAtCaret(editor::MaxInt);
    doc->MemoSource->InsertText(script);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_NE(Read("page.html").find("var s = \"\xE4\xB8\xAD\""), std::string::npos);
}

// A command that makes references held as text stand-ins drops them one after another
// (the document's ReferenceDroppedHook): on a page with more of them than a short list holds,
// each dropped one is saved as its character and the others stay text, also once most are gone.
TEST_F(OpeningSavingTest, ReferencesDroppedOneAfterAnotherAreSavedAsCharacters)
{
    std::string page;
    for (int i = 0; i < 100; ++i)
        page += "<i>&#20013;</i>\n";
    Write("page.html", page);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
    TFileObject* doc = list.GetDocument(0);
    editor::TCustomMemoSource& model = *doc->MemoSource;
    ASSERT_EQ(doc->LiteralReferenceCount(), 100);
    const auto drop = [&](int line) {
        ASSERT_TRUE(model.IsLiteralReferenceAt(line, 3)) << line;
        model.ReferenceDroppedHook(model, line, 3);
    };
    const auto saved = [&](const std::function<bool(int)>& dropped) {
        std::string bytes;
        for (int i = 0; i < 100; ++i)
            bytes += dropped(i) ? "<i>\xE4\xB8\xAD</i>\n" : "<i>&#20013;</i>\n";
        return bytes;
    };
    for (int line = 0; line < 100; line += 2)
        drop(line);
    EXPECT_EQ(doc->LiteralReferenceCount(), 50);
    for (int line = 0; line < 100; ++line)
        EXPECT_EQ(model.IsLiteralReferenceAt(line, 3), line % 2 == 1) << line;
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("page.html"), saved([](int i) { return i % 2 == 0; }));
    // The rest but the last ten, the other way round.
    for (int line = 89; line > 0; line -= 2)
        drop(line);
    EXPECT_EQ(doc->LiteralReferenceCount(), 5);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("page.html"), saved([](int i) { return i % 2 == 0 || i < 90; }));
    // Text typed above moves those left; a dropped one made text again is saved as text.
    model.SetCaretPos(0, 0);
    model.InsertText("<b>\r\n");
    model.SetReferenceLiteral(1, 3, true);
    EXPECT_EQ(doc->LiteralReferenceCount(), 6);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("page.html"), "<b>\n<i>&#20013;</i>\n" + saved([](int i) { return i % 2 == 0 || i < 90; }).substr(11));
}

// A tab later on the line absorbs a typed character's width; the literals between the
// caret and that tab still move with the text.
TEST_F(OpeningSavingTest, LiteralReferencesBeforeATabFollowTypingAndDeleting)
{
    const std::string page = "\t<p>&#3611;&#3619;&#3632;</p>\tx\n";
    Write("tabs.html", page);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("tabs.html"), true));
    TFileObject* doc = list.GetDocument(0);
    ASSERT_EQ(doc->LiteralReferenceCount(), 3);
    editor::TCustomMemoSource& model = *doc->MemoSource;
    model.SetCaretPos(model.StoredToDisplayColumn(model.LineStore().RawRef(0), 4), 0);  // before "&#3611;"
    editor::TypeChar(model, 'y');
    model.BackSpace();
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("tabs.html"), page);
    // The same with a character deleted and typed back.
    model.DeleteChar();
    editor::TypeChar(model, '&');
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("tabs.html"), page);
}

// Typed text is kept as typed: a reference typed out key by key stays a reference, a
// character outside the code page typed as one key is saved as that character.
TEST_F(OpeningSavingTest, TypedReferencesAreSavedAsTyped)
{
    Write("typed.html", "<p></p>\n");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("typed.html"), true));
    editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
    model.SetCaretPos(3, 0);
    for (char c : std::string("&#128512;"))
        editor::TypeChar(model, static_cast<unsigned char>(c));
    editor::TypeCharacterText(model, "&#20013;");  // one key: the character
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("typed.html"), "<p>&#128512;\xE4\xB8\xAD</p>\n");
    // Backspace takes the typed character whole and the typed reference a character at a time.
    model.BackSpace();
    model.BackSpace();
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("typed.html"), "<p>&#128512</p>\n");
}

// A reference typed out key by key is saved as typed in either form, decimal or
// hexadecimal, in every encoding that could hold its character.
TEST_F(OpeningSavingTest, TypedReferencesInBothFormsAreSavedAsTyped)
{
    const std::string typed[] = {"&#x1F600;", "&#X1f600;", "&#x4E2D;", "&#128512;", "&#20013;"};
    const auto utf16 = [](std::string_view ascii) {
        std::string out;
        for (char c : ascii)
            out += std::string{c, '\0'};
        return out;
    };
    const struct {
        const char* name;
        std::string page;
        int line;  // of the empty paragraph
        std::string (*saved)(const std::string& typed, const std::function<std::string(std::string_view)>& wide);
    } pages[] = {
        {"typed-utf8.html", "<meta charset=\"utf-8\">\n<p></p>\n", 1,
         [](const std::string& t, const std::function<std::string(std::string_view)>&) {
             return "<meta charset=\"utf-8\">\n<p>" + t + "</p>\n";
         }},
        {"typed-utf16.html", "\xFF\xFE" + utf16("<p></p>\r\n"), 0,
         [](const std::string& t, const std::function<std::string(std::string_view)>& wide) {
             return "\xFF\xFE" + wide("<p>" + t + "</p>\r\n");
         }},
    };
    for (const auto& page : pages) {
        for (const std::string& text : typed) {
            SCOPED_TRACE(std::string(page.name) + " " + text);
            Write(page.name, page.page);
            TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(Path(page.name), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            model.SetCaretPos(3, page.line);
            for (char c : text)
                editor::TypeChar(model, static_cast<unsigned char>(c));
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(Read(page.name), page.saved(text, utf16));
        }
    }
}

TEST_F(OpeningSavingTest, CharsetQuestionIsAskedExactlyWhereAnEightBitPageDeclaresNothing)
{
    struct Case {
        const char* what;
        const char* text;
        TEncodingCode forced;
        bool warn;
        bool asked;
    };
    const Case cases[] = {
        {"HTML page saved in ISO-8859-2", "<HTML><body>x</body></HTML>", 5, true, true},
        {"lower-case HTML page saved in ISO-8859-7", "<html><body>x</body></html>", 10, true, true},
        {"an XML declaration near the start declares UTF-8", "<?xml version=\"1.0\"?><a/>", 5, true, false},
        {"saved in UTF-8", "<html><body>x</body></html>", 3, true, false},
        {"saved in UTF-16", "<html><body>x</body></html>", 2, true, false},
        {"declares its charset", "<html><head><meta charset=\"iso-8859-2\"></head></html>", 5, true, false},
        {"no HTML start tag", "<p>x</p>", 5, true, false},
        {"warning switched off", "<html>x</html>", 5, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::WarnOnNoMetaEncoding = c.warn;
        Write("q.html", "old");
        TFileObjects list;
        ASSERT_TRUE(list.NewDocumentFromText(c.text, true));
        list.GetDocument(0)->ForcedEncoding = c.forced;
        asked.clear();
        answers = {mrCancel};
        const bool saved = list.SaveDocumentTo(0, Path("q.html"));
        EXPECT_EQ(AskedAbout("nie zawiera deklaracji kodowania"), c.asked);
        // Cancel refuses the save: the file is untouched.
        EXPECT_EQ(saved, !c.asked);
        if (c.asked) {
            EXPECT_EQ(Read("q.html"), "old");
        }
    }
}

TEST_F(OpeningSavingTest, CharsetQuestionAnswers)
{
    foundation::WarnOnNoMetaEncoding_OnlyFirstTime = true;
    TFileObjects list;
    ASSERT_TRUE(list.NewDocumentFromText("<html><head></head><body>\xB9</body></html>", true));
    list.GetDocument(0)->ForcedEncoding = 5;
    answers = {mrYes};
    ASSERT_TRUE(list.SaveDocumentTo(0, Path("yes.html")));
    // The declaration goes into the document itself, and into the file in ISO-8859-2.
    EXPECT_NE(list.GetText(0).find("charset=iso-8859-2"), AnsiString::npos);
    EXPECT_NE(Read("yes.html").find("<head>\n<meta http-equiv=\"content-type\" content=\"text/html; "
                                    "charset=iso-8859-2\" /></head><body>\xB1</body>"),
              std::string::npos);

    ASSERT_TRUE(list.NewDocumentFromText("<html><body>x</body></html>", true));
    list.GetDocument(1)->ForcedEncoding = 5;
    answers = {mrNo};
    asked.clear();
    ASSERT_TRUE(list.SaveDocumentTo(1, Path("no.html")));
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(Read("no.html"), "<html><body>x</body></html>");
    // Answered No once: not asked again for that document.
    asked.clear();
    ASSERT_TRUE(list.SaveDocument(1));
    EXPECT_TRUE(asked.empty());
}

TEST_F(OpeningSavingTest, SaveEncodingAndLineEnds)
{
    struct Case {
        const char* what;
        const char* text;
        TEncodingCode forced;
        uint8_t endOfLine;
        int endOfLineSetting;
        const char* bytes;
    };
    const Case cases[] = {
        {"LF by the document", "a\r\nb", 0, 3, 0, "a\nb"},
        {"CR by the document", "a\r\nb", 0, 2, 2, "a\rb"},
        {"LF by the setting", "a\r\nb", 0, 0, 2, "a\nb"},
        {"CR by the setting", "a\r\nb", 0, 0, 1, "a\rb"},
        {"CR LF by default", "a\nb", 0, 0, 0, "a\r\nb"},
        {"UTF-16 with LF", "a\r\nb", 2, 3, 0, nullptr},
        {"trailing blanks removed", "a  \r\nb", 0, 0, 0, "a\r\nb"},
    };
    foundation::DefaultEncodingSave = foundation::kEncUtf8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::EndOfLineEncoding = c.endOfLineSetting;
        TFileObjects list;
        ASSERT_TRUE(list.NewDocumentFromText(c.text, true));
        list.GetDocument(0)->ForcedEncoding = c.forced;
        list.GetDocument(0)->EndOfLine = c.endOfLine;
        ASSERT_TRUE(list.SaveDocumentTo(0, Path("eol.txt")));
        const std::string expected = c.bytes ? c.bytes : std::string("\xFF\xFE" "a\0\n\0b\0", 8);
        EXPECT_EQ(Read("eol.txt"), expected);
    }
}

// Characters the save encoding cannot hold are written as numeric references, never dropped.
TEST_F(OpeningSavingTest, CharactersOutsideTheSaveEncodingBecomeReferences)
{
    const std::pair<TEncodingCode, const char*> cases[] = {
        {5, "\xB1 &#20013; &#1078; &#128512;"},          // ISO-8859-2: the Polish letter as itself
        {8, "&#261; &#20013; \xD6 &#128512;"},           // ISO-8859-5: the Cyrillic letter as itself
        {13, "\xB9 &#20013; &#1078; &#128512;"},         // the ANSI page keeps the buffer's references
        {3, "\xC4\x85 \xE4\xB8\xAD \xD0\xB6 \xF0\x9F\x98\x80"},
    };
    for (const auto& [code, bytes] : cases) {
        SCOPED_TRACE(static_cast<int>(code));
        TFileObjects list;
        ASSERT_TRUE(list.NewDocumentFromText("\xB9 &#20013; &#1078; &#128512;", true));
        list.GetDocument(0)->ForcedEncoding = code;
        ASSERT_TRUE(list.SaveDocumentTo(0, Path("refs.txt")));
        EXPECT_EQ(Read("refs.txt"), bytes);
    }
}

// The text of a file as the buffer gives it back: CR LF between lines.
AnsiString WithCrLf(std::string_view text)
{
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Rewrites a file in place and puts its modification time back, as copying tools do.
void RewriteKeepingTime(const std::string& path, const std::string& bytes)
{
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

// Pages of a few megabytes are decoded line by line into the buffer and written in pieces:
// the buffer holds the text of the whole decoding, the file gets its bytes back, and the
// stamp taken while writing is the hash of what is on the disk.
TEST_F(OpeningSavingTest, LargePagesKeepTheirTextAndBytesAcrossPieces)
{
    const struct {
        const char* what;
        std::string head;
        std::string block;  // repeated with a line of varying length after it
        const char* eol;
        TEncodingCode opened;
        bool literalPerBlock;  // one reference per block that saving would turn into its character
    } cases[] = {
        {"UTF-8, CR LF", "<html><head><meta charset=\"utf-8\"></head><body>",
         "<p>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD &#20013;\t&amp; \xF0\x9F\x98\x80 &#169;</p>", "\r\n",
         foundation::kEncUtf8, true},
        {"UTF-8 with a mark, LF", "\xEF\xBB\xBF<html><head><meta charset=\"utf-8\"></head><body>",
         "<p>\xC4\x85\xC4\x99 &#20013; \xE4\xB8\xAD</p>", "\n", foundation::kEncUtf8, true},
        {"ISO-8859-2, CR",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-2\"></head><body>",
         "<p>\xB6l\xB1ski &#20013; &#261; \t</p>", "\r", 5, true},
        {"Windows-1250, CR LF",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\"></head><body>",
         "<p>Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9</p>", "\r\n", foundation::kEncAnsi, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = c.head + c.eol;
        int blocks = 0;
        while (bytes.size() < (3u << 20)) {
            bytes += c.block + c.eol + std::string(static_cast<size_t>(blocks * 7 % 101), 'x') + c.eol;
            ++blocks;
        }
        bytes += "</body></html>";
        Write("big.html", bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("big.html"), true));
        TFileObject* doc = list.GetDocument(0);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->OpenedEncoding, c.opened);
        const std::string_view body = std::string_view(bytes).substr(bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0);
        EXPECT_TRUE(list.GetText(0) == WithCrLf(foundation::DecodeFromEncoding(body, c.opened, true)));
        if (c.literalPerBlock)
            EXPECT_EQ(doc->LiteralReferenceCount(), blocks);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_TRUE(Read("big.html") == bytes);
        // Rewritten with the same bytes and time: no change; other bytes: a change.
        RewriteKeepingTime((dir / "big.html").string(), bytes);
        EXPECT_FALSE(DiskChangedSince(doc->DiskStamp, Path("big.html")));
        std::string other = bytes;
        other[other.size() / 2] ^= 1;
        RewriteKeepingTime((dir / "big.html").string(), other);
        EXPECT_TRUE(DiskChangedSince(doc->DiskStamp, Path("big.html")));
    }
}

// Saving writes a page in pieces, each put into its saved form as it goes: a page of mixed
// line breaks, references held as text, letters outside the ANSI page and a last line without
// a break comes back as iconv writes it, whole CR LF pairs and characters on every piece's
// edge, with each line's own break, trailing blanks removed or the document's line ends.
TEST_F(OpeningSavingTest, PagesSavedInPiecesKeepEveryBreakAndCharacter)
{
    struct Line {
        std::string text;  // UTF-8
        std::string brk;
    };
    // Lines of many lengths, so that the pieces' edges fall on every kind of break.
    const auto page = [](size_t size, bool beyondAnsi) {
        std::vector<Line> lines{{"<html><head><meta charset=\"utf-8\"></head><body>", "\n"}};
        static const char* const breaks[] = {"\r\n", "\r", "\n", "\r\n", "\n"};
        size_t bytes = 0;
        for (int i = 0; bytes < size; ++i) {
            std::string text = "<p>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 &#20013; " + std::string(static_cast<size_t>(i * 37 % 113), 'x');
            if (beyondAnsi && i % 3 == 0) text += " \xE4\xB8\xAD\xF0\x9F\x98\x80";
            if (i % 4 == 1) text += "  ";  // blanks at the end
            lines.push_back({text, breaks[i % 5]});
            // A line of blanks after a CR: an empty line once they are gone.
            if (i % 6 == 2) lines.push_back({" \t", "\n"});
            bytes += text.size() + 2;
        }
        lines.push_back({"</body></html>", ""});
        return lines;
    };
    const auto join = [](const std::vector<Line>& lines, bool trim, const char* only) {
        std::string out;
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string text = lines[i].text;
            if (trim) text.erase(text.find_last_not_of(" \t") + 1);
            std::string brk = only && !lines[i].brk.empty() ? only : lines[i].brk;
            // A CR before an empty line that ends with an LF is written as CR LF: a CR and
            // an LF would read back as one break.
            if (!only && brk == "\r" && trim && i + 2 < lines.size() && lines[i + 1].brk == "\n" &&
                lines[i + 1].text.find_first_not_of(" \t") == std::string::npos)
                brk = "\r\n";
            out += text + brk;
        }
        return out;
    };
    struct Case {
        const char* what;
        const char* iconv;  // the file's encoding
        const char* charset;  // as the page declares it
        std::string mark;
        bool beyondAnsi;
        bool trim;           // trailing blanks removed on saving
        uint8_t endOfLine;   // the document's line ends (0: each line its own)
        const char* only;    // what every break becomes then
    };
    const Case cases[] = {
        {"UTF-8, each line its own break", "UTF-8", "utf-8", "", true, false, 0, nullptr},
        {"UTF-8, blanks removed", "UTF-8", "utf-8", "", true, true, 0, nullptr},
        {"UTF-8 with a mark, LF for the document", "UTF-8", "utf-8", "\xEF\xBB\xBF", true, false, 3, "\n"},
        {"UTF-8, CR for the document, blanks removed", "UTF-8", "utf-8", "", true, true, 2, "\r"},
        {"Windows-1250, each line its own break", "CP1250", "windows-1250", "", false, false, 0, nullptr},
        {"Windows-1250, blanks removed", "CP1250", "windows-1250", "", false, true, 0, nullptr},
        {"UTF-16 LE with a mark", "UTF-16LE", "utf-16", "\xFF\xFE", true, false, 0, nullptr},
        {"UTF-16 BE with a mark, blanks removed", "UTF-16BE", "utf-16", "\xFE\xFF", true, true, 0, nullptr},
    };
    foundation::RemoveTrailingSpacesOnLoad = false;
    for (const size_t size : {size_t{150} << 10, size_t{700} << 10}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(size >> 10) + " KB");
            foundation::RemoveTrailingSpacesOnSave = c.trim;
            std::vector<Line> lines = page(size, c.beyondAnsi);
            lines.front().text = std::string("<html><head><meta charset=\"") + c.charset + "\"></head><body>";
            const auto encoded = [&](const std::string& utf8) {
                const std::optional<std::string> bytes = vorlan::test::IconvConvert(c.iconv, "UTF-8", utf8);
                return c.mark + bytes.value_or("(not convertible)");
            };
            const std::string bytes = encoded(join(lines, false, nullptr));
            Write("pieces.html", bytes);
            TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(Path("pieces.html"), true));
            list.GetDocument(0)->EndOfLine = c.endOfLine;
            ASSERT_TRUE(list.SaveDocument(0));
            const std::string saved = Read("pieces.html"), wanted = encoded(join(lines, c.trim, c.only));
            const size_t differ = std::mismatch(saved.begin(), saved.end(), wanted.begin(), wanted.end()).first - saved.begin();
            EXPECT_TRUE(saved == wanted) << "first difference at " << differ << ": "
                                         << ::testing::PrintToString(saved.substr(differ > 40 ? differ - 40 : 0, 80)) << " for "
                                         << ::testing::PrintToString(wanted.substr(differ > 40 ? differ - 40 : 0, 80));
        }
    }
}

// Lines far longer than a piece of the saving (a page of one line) are cut inside: each
// character, reference held as text, run of blanks and break comes back as iconv writes the
// page, wherever the cuts fall, with trailing blanks removed or the document's line ends.
TEST_F(OpeningSavingTest, LongLinesSavedInPiecesKeepEveryCharacter)
{
    // UTF-8 pieces of a line: Cyrillic and Chinese prose, Polish, references written as text
    // (kept as written), an entity, broken references, digits, blanks and tabs.
    const std::vector<std::string> words = {
        "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80. ",
        "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C\xE3\x80\x82",
        "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85 ",
        "&#20013;", "&#1055;", "&#x41;", "&#X4E2D;", "&#55357;&#56832;", "&amp;", "&#;", "&#12 ", "&#x;",
        "2026", "abcdef", "  ", "\t", " ;", ";", "&", "x", "\xF0\x9F\x98\x80",
    };
    struct Case {
        const char* what;
        const char* iconv;
        const char* charset;
        bool trim;
        uint8_t endOfLine;  // 0: each line its own
        const char* only;
    };
    const Case cases[] = {
        {"UTF-8, each line its own break", "UTF-8", "utf-8", false, 0, nullptr},
        {"UTF-8, blanks removed, LF for the document", "UTF-8", "utf-8", true, 3, "\n"},
        {"Windows-1250, blanks removed", "CP1250", "windows-1250", true, 0, nullptr},
    };
    foundation::RemoveTrailingSpacesOnLoad = false;
    std::mt19937 rng(20013);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::RemoveTrailingSpacesOnSave = c.trim;
        const bool ansiOnly = std::string_view(c.iconv) == "CP1250";
        std::vector<std::pair<std::string, std::string>> lines{
            {std::string("<meta charset=\"") + c.charset + "\"><p>", "\r\n"}};
        static const char* const breaks[] = {"\r\n", "\n", "\r"};
        for (int i = 0; i < 4; ++i) {
            std::string text;
            while (text.size() < 300000 + i * 70001) {
                const std::string& word = words[rng() % words.size()];
                if (ansiOnly && static_cast<unsigned char>(word[0]) >= 0x80)
                    continue;  // letters Windows-1250 has not
                text += word;
            }
            text += i % 2 ? " \t " : "";
            lines.push_back({text, breaks[i % 3]});
        }
        lines.push_back({"</p>", ""});
        const auto join = [&](bool trim, const char* only) {
            std::string out;
            for (const auto& [text, brk] : lines) {
                std::string t = text;
                if (trim) t.erase(t.find_last_not_of(" \t") + 1);
                out += t + (only && !brk.empty() ? std::string(only) : brk);
            }
            return vorlan::test::IconvConvert(c.iconv, "UTF-8", out).value_or("(not convertible)");
        };
        const std::string bytes = join(false, nullptr);
        Write("line.html", bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("line.html"), true));
        list.GetDocument(0)->EndOfLine = c.endOfLine;
        ASSERT_TRUE(list.SaveDocument(0));
        const std::string saved = Read("line.html"), wanted = join(c.trim, c.only);
        const size_t differ = std::mismatch(saved.begin(), saved.end(), wanted.begin(), wanted.end()).first - saved.begin();
        EXPECT_TRUE(saved == wanted) << "first difference at " << differ << ": "
                                     << ::testing::PrintToString(saved.substr(differ > 40 ? differ - 40 : 0, 80)) << " for "
                                     << ::testing::PrintToString(wanted.substr(differ > 40 ? differ - 40 : 0, 80));
    }
}

TEST_F(OpeningSavingTest, BackupIsACopyAndTheOldFileStaysUntilTheNewOneIsWhole)
{
    foundation::CreateBackupOnSave = true;
    Write("page.html", "first\n");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
    list.SetText(0, "second", false);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("page.html"), "second\n");
    EXPECT_EQ(Read("bak.page.html"), "first\n");

    // A failing write leaves the file and reports failure.
    list.SetText(0, std::string(100000, 'x'), false);
    foundation::SetWriteFaultAfterBytes(1000);
    EXPECT_FALSE(list.SaveDocument(0));
    foundation::SetWriteFaultAfterBytes(std::nullopt);
    EXPECT_EQ(Read("page.html"), "second\n");
    EXPECT_TRUE(list.IsModified(0));
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"bak.page.html", "page.html"}));
}

// A save killed half-way through its write (the process dies) leaves the old file whole,
// the backup holding the previous content, and nothing else in the folder.
TEST_F(OpeningSavingTest, SaveKilledHalfWayLeavesTheOldFileWhole)
{
    foundation::CreateBackupOnSave = true;
    const std::string old = "<html><body>old</body></html>\n";
    Write("page.html", old);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        ::close(ready[0]);
        TFileObjects list;
        if (!list.OpenDocument(Path("page.html"), true))
            _exit(2);
        list.SetText(0, std::string(4u << 20, 'n'), false);
        foundation::SetWriteProgressHook([&](std::size_t written) {
            if (written >= (1u << 20)) {
                char c = 1;
                [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
                for (;;)
                    pause();
            }
        });
        list.SaveDocument(0);
        _exit(3);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1) << "the child did not reach the write";
    ::close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read("page.html"), old);
    EXPECT_EQ(Read("bak.page.html"), old);
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"bak.page.html", "page.html"}));
}

TEST_F(OpeningSavingTest, FileIdentityIsCaseSensitive)
{
    Write("Index.html", "upper\n");
    Write("index.html", "lower\n");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("Index.html"), true));
    ASSERT_TRUE(list.OpenDocument(Path("index.html"), true));
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.IndexOfFile(Path("index.html")), 1);
    EXPECT_EQ(list.IndexOfFile(Path("INDEX.html")), -1);
    // Opening an open unmodified file again only selects it.
    EXPECT_TRUE(list.OpenDocument(Path("Index.html"), true));
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetActiveIndex(), 0);
}

TEST_F(OpeningSavingTest, PathWithLineNumberPutsTheCaretOnThatLine)
{
    std::string text;
    for (int i = 1; i <= 300; ++i)
        text += "line " + std::to_string(i) + "\n";
    Write("page.html", text);
    Write("a.css", "a {}\n");
    TFileObjects list;
    list.OpenDocuments({Path("a.css"), Path("page.html") + "|120"});
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetActiveIndex(), 1);
    const TFileObject* doc = list.GetDocument(1);
    EXPECT_EQ(doc->MemoSource->GetCaretLine(), 119);
    EXPECT_EQ(doc->MemoSource->GetCaretColumn(), 0);
    EXPECT_EQ(doc->TopLine, 120);
    EXPECT_EQ(doc->MemoSource->LineStore().GetItem(119)->Text, "line 120");
}

// The longest line of a file's bytes, measured until one passes the limit; every CR and
// LF ends a line.
TEST(LongestLine, MeasuredUntilALinePassesTheLimit)
{
    const std::string twenty(20, 'x');
    const struct {
        std::string bytes;
        int stopAt, expected;
    } cases[] = {
        {"", 10, 0},
        {"abc", 10, 3},
        {"ab\r\nabcd\nabc\rx", 10, 4},
        {twenty + "\n" + twenty + "y", 30, 21},
        {"a\n" + twenty + twenty + "\nb", 30, 31},
        {twenty, 19, 20},
        {twenty, 20, 20},
        {"\r\n\r\n", 5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LongestLineLength(c.bytes, c.stopAt), c.expected) << c.bytes;
}

TEST_F(OpeningSavingTest, LongLineAndMinifiedFileGuards)
{
    struct Case {
        const char* name;
        int lineLength;
        bool longAsked;
        bool minifiedAsked;
    };
    const Case cases[] = {
        {"short.js", 2000, false, false},
        {"long.js", 3000, true, false},
        {"min.js", 5 << 20, true, true},
        {"min.txt", 5000, true, false},  // not a file the beautifier takes
        {"lib.unmin.js", 5000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.name, "var a=1;" + std::string(static_cast<size_t>(c.lineLength) - 8, 'x'));
        TFileObjects list;
        asked.clear();
        answers = {mrYes, mrNo};
        ASSERT_TRUE(list.OpenDocument(Path(c.name), true));
        EXPECT_EQ(AskedAbout("bardzo długich wierszy"), c.longAsked);
        EXPECT_EQ(AskedAbout("jest skompresowany"), c.minifiedAsked);
        const TFileObject* doc = list.GetDocument(0);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->BracketHighlight, !c.longAsked);
        EXPECT_EQ(doc->LineHighlight, !c.longAsked);
        EXPECT_EQ(doc->MemoSource->LineStore().GetItem(0)->Text.size(), static_cast<size_t>(c.lineLength));
    }
    // "Yes and do not ask again" switches the question off for the session.
    Write("again.js", std::string(3000, 'y'));
    TFileObjects list;
    answers = {mrYesAlways};
    ASSERT_TRUE(list.OpenDocument(Path("again.js"), true));
    EXPECT_FALSE(list.AskLongLines);
    asked.clear();
    Write("again2.js", std::string(3000, 'y'));
    ASSERT_TRUE(list.OpenDocument(Path("again2.js"), true));
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(list.GetDocument(1)->BracketHighlight);
}

TEST_F(OpeningSavingTest, UnsupportedExtensionAsksAndMayInsertAReferenceInstead)
{
    AnsiString inserted;
    FileObjectsHooks hooks;
    hooks.insertFileReference = [&](const AnsiString& name) { inserted = name; };
    SetFileObjectsHooks(hooks);
    Write("pic.bmp", "BM");
    Write(".htaccess", "Deny from all\n");
    TFileObjects list;
    answers = {mrNo};
    EXPECT_TRUE(list.OpenDocument(Path("pic.bmp"), true));
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(inserted, Path("pic.bmp"));
    EXPECT_TRUE(AskedAbout("nie znajduje się na liście plików"));
    answers = {mrYes};
    EXPECT_TRUE(list.OpenDocument(Path("pic.bmp"), true));
    EXPECT_EQ(list.GetCount(), 1);
    asked.clear();
    EXPECT_TRUE(list.OpenDocument(Path(".htaccess"), true));
    EXPECT_TRUE(asked.empty());
    foundation::WarnIfNoExtensionOnFileOpen = false;
    Write("data.bin", "x");
    EXPECT_TRUE(list.OpenDocument(Path("data.bin"), true));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(OpeningSavingTest, MissingAndUnreadableFilesAreErrorsNotEmptyDocuments)
{
    TFileObjects list;
    EXPECT_FALSE(list.OpenDocument(Path("missing.html"), true));
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find(Txt("Plik nie istnieje!")), AnsiString::npos);
    if (geteuid() != 0) {
        Write("secret.html", "x");
        fs::permissions(dir / "secret.html", fs::perms::none);
        EXPECT_FALSE(list.OpenDocument(Path("secret.html"), true));
        EXPECT_EQ(list.GetCount(), 0);
    }
}

TEST_F(OpeningSavingTest, ReloadKeepsMarksAndReadsTheFileAgain)
{
    Write("r.html", "a\nb\nc\nd\n");
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("r.html"), true));
    TFileObject* doc = list.GetDocument(0);
    TFileObjectTodoItem item;
    item.Name = "check";
    doc->AddTodoItem(item, 0, 2);
    doc->MemoSource->SetBookmark(3, {1, 1});
    doc->MemoSource->SetCaretPos(0, 3);
    doc->MemoSource->InsertText("typed ");
    EXPECT_TRUE(list.IsModified(0));
    Write("r.html", "x\ny\nz\nw\nv\n");
    ASSERT_TRUE(list.ReloadDocument(0));
    EXPECT_FALSE(list.IsModified(0));
    EXPECT_EQ(list.GetText(0), "x\r\ny\r\nz\r\nw\r\nv\r\n");
    EXPECT_EQ(doc->GetTodoItemLine("check"), 3);
    EXPECT_EQ(doc->NumberedBookmarkAtLine(1), 3);
    fs::remove(dir / "r.html");
    EXPECT_FALSE(list.ReloadDocument(0));
    EXPECT_EQ(list.GetText(0), "x\r\ny\r\nz\r\nw\r\nv\r\n");
}

// ---- remote documents through the engine interface

class FakeRemote : public IRemoteDocuments {
public:
    std::string serverBytes = "<p>remote \xC5\xBC</p>\n";
    std::string uploaded;
    AnsiString uploadedFrom;
    AnsiString uploadedTo;
    bool OpenRemoteDocument(TFileObjects& list, const AnsiString& url, bool activate, bool asNewCopy) override
    {
        const AnsiString temp = foundation::MakeTempFileName();
        foundation::WriteWholeFile(serverBytes, temp);
        const bool opened = asNewCopy ? list.NewDocumentFromText(serverBytes, false)
                                      : list.OpenDocumentX(url, temp, 1, activate);
        foundation::DeleteFileIfExists(temp);
        return opened;
    }
    bool DownloadDocument(const AnsiString&, const AnsiString& localFile) override
    {
        foundation::WriteWholeFile(serverBytes, localFile);
        return true;
    }
    bool UploadDocument(const AnsiString& workingCopy, const AnsiString& url, AnsiString&, int) override
    {
        uploaded = foundation::LoadFileToString(workingCopy);
        uploadedFrom = workingCopy;
        uploadedTo = url;
        return true;
    }
};

TEST_F(OpeningSavingTest, RemoteDocumentsGoThroughTheEngine)
{
    auto fake = std::make_shared<FakeRemote>();
    SetRemoteDocuments(fake);
    struct Reset {
        ~Reset() { SetRemoteDocuments(nullptr); }
    } reset;
    TFileObjects list;
    const AnsiString url = "ftp://user:secret@example.org/site/page.html";
    ASSERT_TRUE(list.OpenDocument(url, true));
    ASSERT_EQ(list.GetCount(), 1);
    TFileObject* doc = list.GetDocument(0);
    EXPECT_EQ(doc->FileName, url);
    EXPECT_EQ(doc->RemoteSecurityMode, 1);
    EXPECT_EQ(doc->FileTime, -1.0);
    EXPECT_EQ(list.GetText(0), "<p>remote \xBF</p>\r\n");
    // The same URL with another password or none is the same document.
    EXPECT_EQ(list.IndexOfFile("ftp://user@example.org:21/site/page.html"), 0);
    EXPECT_FALSE(list.OpenDocument("ftp://user:other@example.org/site/page.html", true));
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetWindowCaption(0).find("secret"), AnsiString::npos);

    list.SetText(0, "<p>new \xBF</p>", false);
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(fake->uploaded, "<p>new \xC5\xBC</p>\n");
    EXPECT_EQ(fake->uploadedTo, url);
    // The working copy had a name of its own in the private temporary folder, and is gone.
    EXPECT_EQ(fake->uploadedFrom.rfind(foundation::GetTempDir(), 0), 0u);
    EXPECT_FALSE(foundation::FileExistsSafe(fake->uploadedFrom));
    EXPECT_FALSE(list.IsSaving(0));
    EXPECT_FALSE(doc->MemoSource->ReadOnly());

    fake->serverBytes = "<p>changed</p>\n";
    ASSERT_TRUE(list.ReloadDocument(0));
    EXPECT_EQ(list.GetText(0), "<p>changed</p>\r\n");
}


// Select All, Delete and Undo on a page holding many references written out as text give
// the page back, byte for byte.
TEST_F(OpeningSavingTest, UndoOfDeletingAPageOfManyTextReferencesGivesItBack)
{
    for (const int lines : {2000, 40000}) {
        SCOPED_TRACE(lines);
        std::string page = "<html>\r\n<body>\r\n";
        for (int i = 0; i < lines; ++i)
            page += "<p class=\"c" + std::to_string(i) + "\">Zazolc &#20013; " + std::to_string(i) + " &amp; x</p>\r\n";
        page += "</body>\r\n</html>";
        Write("many.html", page);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("many.html"), true));
        editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        model.SelectAll();
        model.DeleteSelection();
        ASSERT_EQ(model.GetLineCount() <= 1, true);
        ASSERT_TRUE(model.CanUndo());
        model.Undo();
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read("many.html") == page, true);
    }
}

// A paste asks about each reference it puts in whether one is held there already, then holds
// it: each answer is given from the references held by then, the pasted ones among them.
TEST_F(OpeningSavingTest, PastedPageOfManyTextReferencesKeepsThemAsText)
{
    for (const int lines : {40, 3000}) {
        SCOPED_TRACE(lines);
        std::string page = "<html>\r\n";
        for (int i = 0; i < lines; ++i)
            page += "<p>" + std::to_string(i) + " &#20013; &#x4E2D;&#20013; &amp;</p>\r\n";
        Write("pasted.html", page);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("pasted.html"), true));
        TFileObject& document = *list.GetDocument(0);
        editor::TCustomMemoSource& model = *document.MemoSource;
        const int held = document.LiteralReferenceCount();
        ASSERT_EQ(held, 3 * lines);
        const std::string text = list.GetText(0);
        const std::vector<size_t> literals = editor::LiteralReferencesIn(model, {0, 0}, text);
        ASSERT_EQ(literals.size(), static_cast<size_t>(held));
        // Pasted twice at the end, the second time before the text changes again.
        for (int paste = 1; paste <= 2; ++paste) {
            model.SetCaretPos(0, model.GetLineCount() - 1);
            editor::InsertTextKeepingLiterals(model, text, literals);
            EXPECT_EQ(document.LiteralReferenceCount(), held * (paste + 1));
            const int line = model.GetLineCount() - 2;  // the last pasted page's last <p> line
            EXPECT_TRUE(model.IsLiteralReferenceAt(line, 3 + static_cast<int>(std::to_string(lines - 1).size()) + 1));
        }
        // A command that put the text back holds its references anew, one after another.
        std::vector<editor::TPoint> points;
        for (int line = 0; line < model.GetLineCount(); ++line) {
            const std::string& stored = model.LineStore().RawRef(line);
            for (size_t at = stored.find("&#"); at != std::string::npos; at = stored.find("&#", at + 1))
                points.push_back({static_cast<int>(at), line});
        }
        document.ReplaceLiteralReferences(points);
        EXPECT_EQ(document.LiteralReferenceCount(), held * 3);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read("pasted.html") == page + page + page, true);
    }
}

// The references a selection's text holds as text, found from one "&#" to the next, are those
// a walk of every byte finds, whatever its breaks and wherever it starts.
TEST_F(OpeningSavingTest, TextReferencesOfASelectionAreThoseAByteWalkFinds)
{
    // The plain walk: every byte, a break of any kind ends a line.
    const auto walked = [](const editor::TCustomMemoSource& model, editor::TPoint from, std::string_view text) {
        std::vector<size_t> literals;
        int line = from.Y;
        size_t lineStart = 0;
        size_t column = static_cast<size_t>(std::max(model.DisplayToStoredColumn(model.LineStore().RawRef(line), from.X), 0));
        for (size_t k = 0; k < text.size(); ++k) {
            const char c = text[k];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
                if (++line >= model.GetLineCount()) break;
                lineStart = k + 1;
                column = 0;
                continue;
            }
            if (c != '&' || editor::CharacterReferenceAt(text, k) <= 0) continue;
            const int display = model.LineColumns(line).Display(static_cast<int>(column + k - lineStart));
            if (model.IsLiteralReferenceAt(line, display)) literals.push_back(k);
        }
        return literals;
    };
    std::mt19937 random(17);
    const char* pieces[] = {"&#20013;", "&#x4E2D;", "\xE4\xB8\xAD", "&amp;", "&#", "&", "a", "\t", "&#1076;x", " "};
    const char* breaks[] = {"\r\n", "\n", "\r"};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::string page = "x";
        const int lines = 1 + static_cast<int>(random() % 30);
        for (int line = 0; line < lines; ++line) {
            for (int n = static_cast<int>(random() % 8); n > 0; --n) page += pieces[random() % std::size(pieces)];
            if (line + 1 < lines) page += breaks[random() % std::size(breaks)];
        }
        Write("fuzz.html", page);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("fuzz.html"), true));
        const editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
        // From a place on a line, the rest of the page joined with breaks of every kind.
        const int fromLine = static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount()));
        const std::string& first = model.LineStore().RawRef(fromLine);
        const size_t fromColumn = first.empty() ? 0 : random() % (first.size() + 1);
        std::string text = first.substr(fromColumn);
        for (int line = fromLine + 1; line < model.GetLineCount(); ++line)
            text += breaks[random() % std::size(breaks)] + model.LineStore().RawRef(line);
        const editor::TPoint from{model.StoredToDisplayColumn(first, static_cast<int>(fromColumn)), fromLine};
        EXPECT_EQ(editor::LiteralReferencesIn(model, from, text), walked(model, from, text)) << page;
    }
}

} // namespace
} // namespace documents::test
