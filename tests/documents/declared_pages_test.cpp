// Opening and saving pages that declare a Windows page other than the program's ANSI
// page, and the small round trips: an odd last byte of UTF-16, literal references in a
// text that holds every control character, the declaration inserted into a page with NULs.
#include <cstdlib>
#include <optional>
#include <string>


#include "documents/declared_charset.h"
#include "common/code_page_bytes.h"
#include "documents_fixture.h"
#include "platform/code_pages.h"

namespace documents::test {
namespace {

using foundation::TEncodingCode;

using vorlan::test::IconvConvert;
using vorlan::test::ScopedAnsiPage;
using vorlan::test::Utf16Le;

class DeclaredPagesTest : public DocumentsTest {};

// A page declaring any Windows page opens with its own letters under either ANSI page,
// asks nothing, and its unchanged save writes the same bytes with its declaration as the
// user wrote it.
TEST_F(DeclaredPagesTest, WindowsPagesOpenWithTheirOwnLettersAndSaveTheSameBytes)
{
    foundation::WarnOnNoMetaEncoding = true;
    bool guessed = false;
    foundation::EncodingSources sources;
    sources.guessEncoding = [&](std::string_view, const AnsiString&) {
        guessed = true;
        return foundation::kEncAnsi;
    };
    foundation::SetEncodingSources(sources);
    for (int ansi : {1250, 1252}) {
        const ScopedAnsiPage scoped(ansi);
        for (int page = 1250; page <= 1258; ++page) {
            SCOPED_TRACE("windows-" + std::to_string(page) + " under " + std::to_string(ansi));
            const platform::CodePage& table = *platform::FindCodePage(page);
            std::string letters;
            for (int b = 0x80; b < 256; ++b)
                if (table.IsMapped(static_cast<unsigned char>(b)))
                    letters += static_cast<char>(b);
            const std::string head = "<html>\n<head>\n<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                     "charset=windows-" + std::to_string(page) + "\">\n</head>\n<body>\n";
            const std::string bytes = head + letters + "\n</body>\n</html>\n";
            Write("page.html", bytes);
            TFileObjects list;
            asked.clear();
            guessed = false;
            ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
            EXPECT_FALSE(guessed);
            const AnsiString text = list.GetText(0);
            const size_t start = text.find("<body>\r\n") + 8;
            const AnsiString shown = text.substr(start, text.find("\r\n</body>") - start);
            // Byte by byte: iconv composes a 1258 letter with the tone mark after it.
            std::string expected;
            for (char letter : letters)
                expected += IconvConvert("UTF-16LE", "CP" + std::to_string(page), std::string(1, letter)).value();
            EXPECT_EQ(Utf16Le(foundation::DecodeNumericEntitiesToWide(shown)), expected);
            ASSERT_TRUE(list.SaveDocumentTo(0, Path("page.html")));
            EXPECT_TRUE(asked.empty()) << (asked.empty() ? "" : asked[0].text);
            EXPECT_EQ(Read("page.html"), bytes);
        }
    }
}

// "señor" typed into a windows-1252 page (or put there by a replace) is written in the
// page's own bytes under either ANSI page.
TEST_F(DeclaredPagesTest, TypedLettersAreWrittenInTheDeclaredPage)
{
    for (int ansi : {1250, 1252}) {
        const ScopedAnsiPage scoped(ansi);
        SCOPED_TRACE(ansi);
        const std::string bytes = "<meta charset=\"windows-1252\">\nhello world\n";
        Write("typed.html", bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("typed.html"), true));
        AnsiString text = list.GetText(0);
        const AnsiString senor = ansi == 1252 ? "se\xF1or" : "se&#241;or";
        text.replace(text.find("world"), 5, senor);
        list.SetText(0, text, false);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read("typed.html"), "<meta charset=\"windows-1252\">\nhello se\xF1or\n");
    }
}

TEST_F(DeclaredPagesTest, SaveQuestionNamesTheWindowsPage)
{
    for (int ansi : {1250, 1252}) {
        const ScopedAnsiPage scoped(ansi);
        TFileObjects list;
        ASSERT_TRUE(list.NewDocumentFromText("<html><body>x</body></html>", true));
        list.GetDocument(0)->ForcedEncoding = foundation::kEncAnsi;
        asked.clear();
        answers = {mrNo};
        ASSERT_TRUE(list.SaveDocumentTo(0, Path("q.html")));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].text.find(" Windows-CP " + std::to_string(ansi) + ","), AnsiString::npos) << asked[0].text;
    }
}

// The odd last byte of a UTF-16 file belongs to no unit; an unchanged save keeps it.
TEST_F(DeclaredPagesTest, Utf16WithAnOddLastByteKeepsIt)
{
    const std::string files[] = {
        std::string("\xFF\xFE" "a\0b\0\r\0\n\0\x41", 11),
        std::string("\xFE\xFF\0a\0b\0\r\0\n\x42", 11),
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        Write("odd.txt", bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("odd.txt"), true));
        EXPECT_EQ(list.GetText(0), "ab\r\n");
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read("odd.txt"), bytes);
    }
}

// A text holding every control character but TAB, LF and CR still keeps the references
// its file wrote as text, and its own control characters stay themselves.
TEST_F(DeclaredPagesTest, LiteralReferencesSurviveATextHoldingEveryControlCharacter)
{
    std::string controls;
    for (char c = 1; c < 32; ++c)
        if (c != '\t' && c != '\n' && c != '\r')
            controls += c;
    ASSERT_EQ(controls.size(), 28u);
    const std::string utf8 = "<meta charset=\"utf-8\">\n<p>" + controls + "&#202;\xC3\x8A" + controls +
                             "</p>\n<script>var s = \"&#202;\";</script>\n";
    const std::string utf16 =
        "\xFF\xFE" + IconvConvert("UTF-16LE", "UTF-8", "<p>" + controls + "&#202;\xC3\x8A" + controls + "</p>\n")
                         .value();
    for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"controls8.html", utf8},
                                      std::pair<std::string, std::string>{"controls16.txt", utf16}}) {
        SCOPED_TRACE(name);
        Write(name, bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path(name), true));
        EXPECT_GT(list.GetDocument(0)->LiteralReferenceCount(), 0);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read(name), bytes);
    }
}

// Zero bytes on both sides of the units are not one byte order: such a file is byte text
// with NULs, opened and saved as it is; UTF-16 with a few characters whose low byte is
// zero still opens as UTF-16.
TEST_F(DeclaredPagesTest, ZeroBytesOnBothSidesAreByteText)
{
    const std::string files[] = {
        std::string("xone\0\ntwo\0\nthree\0\n", 18),
        std::string("ne\0\ntwo\0\nthree\0\n", 16),
        std::string("one\0\ntwo\0\nthree\0\n", 17),
    };
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        Write("nul.txt", bytes);
        TFileObjects list;
        ASSERT_TRUE(list.OpenDocument(Path("nul.txt"), true));
        EXPECT_NE(list.GetDocument(0)->OpenedEncoding, foundation::kEncUtf16LE);
        EXPECT_NE(list.GetDocument(0)->OpenedEncoding, foundation::kEncUtf16BE);
        EXPECT_EQ(list.GetText(0).find("&#"), AnsiString::npos);
        ASSERT_TRUE(list.SaveDocument(0));
        EXPECT_EQ(Read("nul.txt"), bytes);
    }
    // "<p>一 😀 text</p>" twice: U+4E00 and the low half of U+1F600 put zeros on the other side.
    const std::string wide =
        IconvConvert("UTF-16LE", "UTF-8", "<p>\xE4\xB8\x80 \xF0\x9F\x98\x80 some text</p>\n"
                                          "<p>\xE4\xB8\x80 \xF0\x9F\x98\x80 some text</p>\n").value();
    Write("wide.txt", wide);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("wide.txt"), true));
    EXPECT_EQ(list.GetDocument(0)->OpenedEncoding, foundation::kEncUtf16LE);
    EXPECT_EQ(list.GetText(0), "<p>&#19968; &#128512; some text</p>\r\n<p>&#19968; &#128512; some text</p>\r\n");
    ASSERT_TRUE(list.SaveDocument(0));
    EXPECT_EQ(Read("wide.txt"), wide);
}

// The declaration the save question inserts into a page with NULs is what opening the
// saved file reads, whatever the zero bytes around it.
TEST_F(DeclaredPagesTest, DeclarationInsertedIntoAPageWithNulsIsReadBack)
{
    const std::string page("<html><head></head><body>a\0b</body></html>\n\0", 44);
    Write("nul.html", page);
    TFileObjects list;
    ASSERT_TRUE(list.OpenDocument(Path("nul.html"), true));
    list.GetDocument(0)->ForcedEncoding = 5;
    answers = {mrYes};
    ASSERT_TRUE(list.SaveDocument(0));
    ASSERT_EQ(asked.size(), 1u);
    const std::string saved = Read("nul.html");
    EXPECT_NE(saved.find("charset=iso-8859-2"), std::string::npos);
    EXPECT_EQ(foundation::DetectDeclaredEncoding(saved), 5);
    TFileObjects again;
    ASSERT_TRUE(again.OpenDocument(Path("nul.html"), true));
    EXPECT_EQ(again.GetDocument(0)->OpenedEncoding, 5);
    EXPECT_EQ(again.GetText(0), list.GetText(0));
    asked.clear();
    ASSERT_TRUE(again.SaveDocument(0));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(Read("nul.html"), saved);
}

} // namespace
} // namespace documents::test
