// The RTF reader on hand-written documents: font and colour tables with bold, italic and
// colours, \uN with its fallback, \'xx in the document's and the font's code page, groups
// and destinations that are skipped, escapes, and nesting it refuses.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/view/rtf_reader.h"
#include "platform/ansi_text.h"

namespace editor {
namespace {

// One call of the reader's callback: the text, the font in force and the back colour, where -1
// means no highlight. Runs stay in call order and are not merged, so a test can check where the
// reader split the text.
struct RtfRun {
    std::string text;
    TFont font;
    TColor back;
};

// Starts the reader from a default TFont and copies out its runs. Runs delivered before a failure
// are still returned, which the nesting check relies on.
std::vector<RtfRun> Read(const std::string& rtf, bool* ok = nullptr) {
    std::vector<RtfRun> runs;
    TRtfReader reader;
    const bool result = reader.Read(rtf, TFont{}, [&](const std::string& t, const TFont& f, TColor b) {
        runs.push_back({t, f, b});
    });
    if (ok) *ok = result;
    return runs;
}

std::string Text(const std::vector<RtfRun>& runs) {
    std::string s;
    for (const RtfRun& r : runs) s += r.text;
    return s;
}

TEST(RtfReader, FontAndColourTablesGiveEachRunItsFormat) {
    const auto runs = Read(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}{\\f1\\fswiss\\fcharset238 Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
        "\\f0\\fs20 plain {\\b bold}{\\i\\cf1 red italic}\\par\r\n"
        "\\cf2\\f1\\highlight1 blue\\tab x\\b0\\ul  u\\ulnone\\strike  s}");
    ASSERT_EQ(Text(runs), "plain boldred italic\r\nblue\tx u s");
    // \fs counts half points, so \fs20 gives size 10. Colour 0 is the empty entry before the first
    // semicolon, so \cf1 is red, held as 0x0000FF with red in the low byte. Closing a group
    // restores the format from before it, so the \par run is neither bold nor italic. One space
    // ends a control word and a second one is text, hence " u" and " s".
    struct Expect {
        const char* text;
        const char* font;
        unsigned style;
        TColor color;
        TColor back;
    } expected[] = {
        {"plain ", "Courier New", 0, TFont{}.Color, -1},
        {"bold", "Courier New", fsBold, TFont{}.Color, -1},
        {"red italic", "Courier New", fsItalic, 0x0000FF, -1},
        {"\r\n", "Courier New", 0, TFont{}.Color, -1},
        {"blue", "Arial", 0, 0xFF0000, 0x0000FF},
        {"\t", "Arial", 0, 0xFF0000, 0x0000FF},
        {"x", "Arial", 0, 0xFF0000, 0x0000FF},
        {" u", "Arial", fsUnderline, 0xFF0000, 0x0000FF},
        {" s", "Arial", fsStrikeOut, 0xFF0000, 0x0000FF},
    };
    ASSERT_EQ(runs.size(), std::size(expected));
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(runs[i].text, expected[i].text);
        EXPECT_EQ(runs[i].font.Name, expected[i].font);
        EXPECT_EQ(runs[i].font.Style, expected[i].style);
        EXPECT_EQ(runs[i].font.Color, expected[i].color);
        EXPECT_EQ(runs[i].back, expected[i].back);
        EXPECT_EQ(runs[i].font.Size(), 10);
    }
    EXPECT_EQ(runs[4].font.Charset, 238);
}

TEST(RtfReader, UnicodeAndCodePageCharacters) {
    struct Case {
        const char* name;
        const char* rtf;
        std::u16string text;
    } cases[] = {
        {"\\u with a one-character fallback", "{\\rtf1\\ansi\\uc1 a\\u380?b\\u8364?c}", u"a\u017Cb\u20ACc"},
        {"\\u of a character outside the page", "{\\rtf1 x\\u1078?y}", u"x\u0436y"},
        {"negative \\u and \\uc2 with an \\'xx fallback", "{\\rtf1\\uc2 \\u-3980\\'3f\\'3fz}", u"\uF074z"},
        {"\\uc0 has no fallback", "{\\rtf1\\uc0\\u380 z}", u"\u017Cz"},
        {"\\'xx in code page 1250", "{\\rtf1\\ansi\\ansicpg1250 Za\\'bf\\'f3\\'b3\\'e6 g\\'ea\\'9c}",
         u"Za\u017C\u00F3\u0142\u0107 g\u0119\u015B"},
        {"\\'xx in 1252", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}", u"caf\u00E9"},
        {"the font's character set wins over the document's page",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Arial;}{\\f1\\fcharset0 Times;}}\\f0 \\'9c\\f1 \\'9c}",
         u"\u015B\u0153"},
        {"escapes and symbols", "{\\rtf1 a\\\\b\\{c\\}d\\~e\\-f\\_g\\emdash}", u"a\\b{c}d\u00A0ef-g\u2014"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reader delivers ANSI text, so the expected UTF-16 is converted too. For a character
        // the page lacks, this asks only that both conversions agree.
        EXPECT_EQ(Text(Read(c.rtf)), platform::Utf16ToAnsi(c.text));
    }
}

TEST(RtfReader, DestinationsAndGroupsThatHoldNoTextAreSkipped) {
    const std::string rtf =
        "{\\rtf1\\ansi{\\*\\generator Writer 1.0;}{\\info{\\title The title}{\\author Somebody}}"
        "{\\stylesheet{\\s0 Normal;}{\\s1 Heading;}}{\\*\\unknowndest hidden {\\b deeper}}"
        "{\\pict\\pngblip 89504e47}{\\header head}keep{\\footer foot} {\\b this}"
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt  link}}\r\n"
        "}";
    // A field gives its result but not its instruction. The space before "link" is the second one
    // after \fldrslt; the first only ends the control word.
    EXPECT_EQ(Text(Read(rtf)), "keep this link");
}

TEST(RtfReader, RefusesWhatIsNotRtfAndNestingTooDeep) {
    bool ok = true;
    EXPECT_TRUE(Read("plain text", &ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_TRUE(TRtfReader::CanImport("  \r\n{\\rtf1 x}"));
    EXPECT_FALSE(TRtfReader::CanImport("{\\rt"));
    // Deep nesting ends with an error, keeping what was read before it.
    std::string deep = "{\\rtf1 before";
    // The x after these braces would show up in the text if the reader went on past its nesting
    // limit.
    deep += std::string(5000, '{');
    deep += "x";
    const auto runs = Read(deep, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Text(runs), "before");
    // Unbalanced closing braces and a cut-off control word do no harm.
    EXPECT_EQ(Text(Read("{\\rtf1 a}}}b\\")), "ab");
}

TEST(RtfReader, BinaryDataIsSkippedWithItsBraces) {
    std::string rtf = "{\\rtf1 a{\\pict\\bin6 ";
    // Exactly the six bytes \bin6 announces. Parsed as RTF, the first brace would close the
    // picture group early and the x would come out as text.
    rtf += std::string("}{\\b x", 6);
    rtf += "}b}";
    EXPECT_EQ(Text(Read(rtf)), "ab");
}

// Random documents made of RTF pieces never crash the reader, and every run it reports
// is text, a line break or a tab.
TEST(RtfReader, RandomDocumentsNeverCrashIt) {
    const char* pieces[] = {"{", "}", "\\'0d", "\\'09", "\\u0 ", "\\b ", "\\b0", "\\u-1", "\\u65535?", "\\uc9 ", "\\'", "\\'zz",
                            "\\'ff", "\\*", "\\fonttbl", "\\colortbl ;", "\\red300", ";", "\\f99999999999 ",
                            "\\fs-5 ", "\\cf7 ", "\\par", "\\tab", "\\bin99999 ", "\\", "x", "\xe9", "\r\n",
                            "\\pict", "\\fcharset238 ", "\\ansicpg9999 ", "\\highlight2 ", "\\plain "};
    std::mt19937 random(20261214);
    for (int round = 0; round < 2000; ++round) {
        std::string rtf = "{\\rtf1";
        const int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i) rtf += pieces[random() % std::size(pieces)];
        for (const RtfRun& r : Read(rtf)) {
            EXPECT_FALSE(r.text.empty());
            // Bytes from 0x80 up are negative where char is signed; c >= 0 keeps them from
            // counting as control characters.
            EXPECT_TRUE(r.text == "\r\n" || r.text == "\t" ||
                        std::none_of(r.text.begin(), r.text.end(), [](char c) { return c >= 0 && c < 0x20; }))
                << r.text;
        }
    }
}

} // namespace
} // namespace editor
