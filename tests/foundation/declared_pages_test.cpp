// Tests of the single-byte pages a file declares (the Windows pages 1250..1258 and the
// ISO pages) under both ANSI pages of the tests: every byte read and every character
// written against glibc's iconv, and the names shown for them.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "common/code_page_bytes.h"
#include "foundation/encodings.h"
#include "foundation/global_options.h"
#include "platform/code_pages.h"

namespace foundation {
namespace {

using vorlan::test::Iconv;
using vorlan::test::ScopedAnsiPage;
using vorlan::test::Utf16Le;

std::string Utf16Le(char32_t cp) { return Utf16Le(std::u16string(1, static_cast<char16_t>(cp))); }

std::string Reference(char32_t cp) { return "&#" + std::to_string(static_cast<uint32_t>(cp)) + ";"; }

// A declared page: its label, iconv's name and its number among the code pages.
struct DeclaredPage {
    std::string label;
    std::string iconvName;
    int number;
};

std::vector<DeclaredPage> DeclaredPages()
{
    std::vector<DeclaredPage> pages;
    for (int n = 1250; n <= 1258; ++n)
        pages.push_back({"windows-" + std::to_string(n), "CP" + std::to_string(n), n});
    for (int n = 1; n <= 9; ++n)
        pages.push_back({"iso-8859-" + std::to_string(n), "ISO-8859-" + std::to_string(n), 28590 + n});
    return pages;
}

class DeclaredPagesTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { ResetGlobalOptionsToDefaults(); }
    void TearDown() override { ResetGlobalOptionsToDefaults(); }
};

// The page a file declares reads with its own letters whatever the ANSI page: a byte the
// page defines becomes iconv's character (as the ANSI byte or as its reference), a byte
// it leaves undefined a stand-in, and the unchanged text writes the same bytes.
TEST_F(DeclaredPagesTest, EveryByteOfEveryDeclaredPageReadsAsIconvReadsIt)
{
    for (int ansi : {1250, 1252}) {
        const ScopedAnsiPage scoped(ansi);
        for (const DeclaredPage& page : DeclaredPages()) {
            SCOPED_TRACE(page.label + " under " + std::to_string(ansi));
            const std::string head = "<html><head><meta charset=\"" + page.label + "\"></head><body>";
            std::string all;
            for (int b = 0; b < 256; ++b)
                all += static_cast<char>(b);
            const std::string file = head + all + "</body></html>";
            const TEncodingCode code = DetectDeclaredEncoding(file);
            if (page.number == ansi)
                EXPECT_EQ(code, kEncAnsi);
            else if (page.number < 28590)
                EXPECT_EQ(code, WindowsPageCode(page.number));
            else
                EXPECT_EQ(code, kEncIso8859_1 + (page.number - 28591));
            const AnsiString text = DecodeFromEncoding(file, code, false);
            EXPECT_EQ(EncodeToEncoding(text, code), file);

            Iconv toUtf16(std::string("UTF-16LE"), page.iconvName);
            ASSERT_TRUE(toUtf16.Opened()) << page.iconvName;
            for (int b = 0x80; b < 256; ++b) {
                const std::string byte(1, static_cast<char>(b));
                const AnsiString read = DecodeFromEncoding(byte, code, false);
                const std::optional<std::string> expected = toUtf16.Convert(byte);
                if (expected) {
                    EXPECT_EQ(Utf16Le(DecodeNumericEntitiesToWide(read)), *expected) << "byte " << b;
                } else if (page.number != ansi) {
                    // Undefined: a stand-in that no character typed in can be.
                    EXPECT_EQ(read, Reference(0xDC00 + b)) << "byte " << b;
                }
                EXPECT_EQ(EncodeToEncoding(read, code), byte) << "byte " << b;
            }
        }
    }
}

// A character typed into the page (its ANSI byte, or its reference where the ANSI page
// lacks it) is written as iconv writes it, and as its reference where the page cannot
// hold it: never as a byte the page leaves undefined.
TEST_F(DeclaredPagesTest, EveryCharacterTypedIntoADeclaredPageIsWrittenAsIconvWritesIt)
{
    for (int ansi : {1250, 1252}) {
        const ScopedAnsiPage scoped(ansi);
        const platform::CodePage& ansiPage = platform::AnsiCodePageTable();
        for (const DeclaredPage& page : DeclaredPages()) {
            SCOPED_TRACE(page.label + " under " + std::to_string(ansi));
            const TEncodingCode code = CharsetToEncoding(page.label);
            ASSERT_NE(code, kEncUndetermined);
            Iconv fromUtf16(page.iconvName, std::string("UTF-16LE"));
            Iconv toUtf16(std::string("UTF-16LE"), page.iconvName);
            ASSERT_TRUE(fromUtf16.Opened() && toUtf16.Opened()) << page.iconvName;
            for (char32_t cp = 0xA0; cp < 0x2200; ++cp) {
                const int ansiByte = ansiPage.EncodeChar(cp);
                const AnsiString typed =
                    ansiByte >= 0 ? AnsiString(1, static_cast<char>(ansiByte)) : Reference(cp);
                const std::optional<std::string> expected = fromUtf16.Convert(Utf16Le(cp));
                const std::string written = EncodeToEncoding(typed, code);
                // iconv folds a few characters onto the byte of an equivalent one (1258:
                // U+0340 onto U+0300's byte); the file would read back another character.
                if (expected && expected->size() == 1 && toUtf16.Convert(*expected) == Utf16Le(cp))
                    EXPECT_EQ(written, *expected) << "U+" << std::hex << static_cast<uint32_t>(cp);
                else if (code == kEncAnsi)
                    EXPECT_EQ(written, typed) << "U+" << std::hex << static_cast<uint32_t>(cp);
                else
                    EXPECT_EQ(written, Reference(cp)) << "U+" << std::hex << static_cast<uint32_t>(cp);
            }
        }
    }
}

TEST_F(DeclaredPagesTest, CharactersThePageLeavesUndefinedAreWrittenAsReferences)
{
    // ó (F3 in both ANSI pages) has no byte in ISO-8859-6; 0xF3 is undefined there.
    EXPECT_EQ(EncodeToEncoding("\xF3", CharsetToEncoding("iso-8859-6")), "&#243;");
    // ® (AE) has none in ISO-8859-3 or -7.
    EXPECT_EQ(EncodeToEncoding("\xAE", CharsetToEncoding("iso-8859-3")), "&#174;");
    EXPECT_EQ(EncodeToEncoding("\xAE", CharsetToEncoding("iso-8859-7")), "&#174;");
    // ISO-8859-8 has × at AA, not at its undefined D7.
    EXPECT_EQ(EncodeToEncoding("\xD7", CharsetToEncoding("iso-8859-8")), "\xAA");
    EXPECT_EQ(EncodeToEncoding("&#65533;", CharsetToEncoding("iso-8859-8")), "&#65533;");
}

TEST_F(DeclaredPagesTest, AWindows1252PageKeepsItsLettersUnderACentralEuropeanPage)
{
    const ScopedAnsiPage scoped(1250);
    const std::string page = "<meta charset=\"windows-1252\">Se\xF1or, cr\xE8me br\xFBl\xE9" "e, \xA3 5";
    const TEncodingCode code = DetectDeclaredEncoding(page);
    EXPECT_EQ(code, WindowsPageCode(1252));
    const AnsiString text = DecodeFromEncoding(page, code, false);
    EXPECT_EQ(text, "<meta charset=\"windows-1252\">Se&#241;or, cr&#232;me br&#251;l\xE9" "e, &#163; 5");
    EXPECT_EQ(EncodeToEncoding(text, code), page);
    // "señor" typed or replaced in is written in the page's own bytes.
    EXPECT_EQ(EncodeToEncoding("se&#241;or", code), "se\xF1or");
    // The opening order takes the declaration: nobody is asked.
    bool guessed = false;
    EncodingSources sources;
    sources.guessEncoding = [&](std::string_view, const AnsiString&) {
        guessed = true;
        return kEncAnsi;
    };
    SetEncodingSources(sources);
    EXPECT_EQ(ChooseOpeningEncoding("/site/p.html", page, false).code, code);
    EXPECT_FALSE(guessed);
    SetEncodingSources({});
}

TEST_F(DeclaredPagesTest, NamesOfTheWindowsPages)
{
    for (int ansi : {1250, 1252}) {
        const ScopedAnsiPage scoped(ansi);
        SCOPED_TRACE(ansi);
        EXPECT_EQ(GetEncodingDisplayName(kEncAnsi), "Windows-CP " + std::to_string(ansi));
        EXPECT_EQ(GetCharsetName(kEncAnsi), "windows-" + std::to_string(ansi));
        for (int n = 1250; n <= 1258; ++n) {
            EXPECT_EQ(GetEncodingDisplayName(WindowsPageCode(n)), "Windows-CP " + std::to_string(n));
            EXPECT_EQ(GetCharsetName(WindowsPageCode(n)), "windows-" + std::to_string(n));
            // Every spelling of the label names the page; the ANSI page keeps its code 13.
            const TEncodingCode expected = n == ansi ? kEncAnsi : WindowsPageCode(n);
            for (const std::string& label :
                 {"windows-" + std::to_string(n), "CP" + std::to_string(n), "x-cp" + std::to_string(n)})
                EXPECT_EQ(CharsetToEncoding(label), expected) << label;
        }
        EXPECT_EQ(CharsetToEncoding("windows-874"), kEncUndetermined);
        EXPECT_EQ(CharsetToEncoding("windows-1259"), kEncUndetermined);
        EXPECT_EQ(GetEncodingDisplayName(kEncWindows1258 + 1), "(nieznane)");
    }
}

} // namespace
} // namespace foundation
