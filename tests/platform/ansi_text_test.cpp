// Tests of the ANSI <-> UTF-16 / QString conversion, its references, and file names.
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include <QString>
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/code_pages.h"

namespace {

using namespace platform;

std::u16string U(const char* utf8)
{
    return QString::fromUtf8(utf8).toStdU16String();
}

// The test main fixes VORLAN_ANSI_CODEPAGE=1250; these tests rely on it.
TEST(AnsiText, TestsRunWithWindows1250)
{
    ASSERT_EQ(AnsiCodePage(), 1250);
}

// Text through 1250: characters of the page become bytes, others one reference per
// code point, and decoding the references gives the text back exactly.
TEST(AnsiText, RoundTripThrough1250GivesOneReferencePerCodePoint)
{
    const struct {
        const char* utf8;
        const char* ansi;
    } cases[] = {
        {"Zażółć gęślą jaźń", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1"},
        {"„cytat” – €", "\x84" "cytat\x94 \x96 \x80"},
        {"Жук ёж", "&#1046;&#1091;&#1082; &#1105;&#1078;"},
        {"αβγ Ω", "&#945;&#946;&#947; &#937;"},
        {"中文字", "&#20013;&#25991;&#23383;"},
        {"a😀b🇵🇱", "a&#128512;b&#127477;&#127473;"},
        {"Ä ä ß", "\xC4 \xE4 \xDF"},  // Latin letters that 1250 holds
        {"å", "&#229;"},              // one it does not
        {"", ""},
    };
    for (const auto& c : cases) {
        const std::u16string text = U(c.utf8);
        const std::string ansi = Utf16ToAnsi(text);
        EXPECT_EQ(ansi, c.ansi) << c.utf8;
        EXPECT_EQ(AnsiToUtf16DecodingRefs(ansi), text) << c.utf8;
        EXPECT_EQ(QStringToAnsi(QString::fromUtf8(c.utf8)), c.ansi) << c.utf8;
        EXPECT_EQ(AnsiToQStringDecodingRefs(ansi), QString::fromUtf8(c.utf8)) << c.utf8;
    }
}

TEST(AnsiText, PlainDecodingLeavesReferencesAsText)
{
    EXPECT_EQ(AnsiToUtf16("&#1046;\xB9"), u"&#1046;\u0105");
    EXPECT_EQ(AnsiToQString("&#1046;\xB9"), QString::fromUtf8("&#1046;ą"));
}

// Only references to characters outside the page are characters; everything else,
// including malformed references, stays literal text.
TEST(AnsiText, ReferencesInsideThePageOrMalformedStayLiteral)
{
    const struct {
        const char* ansi;
        const char* expected;
    } cases[] = {
        {"&#60;", "&#60;"},                // a user's own "<"
        {"&#261;", "&#261;"},              // ą: 1250 holds it
        {"&#x105;", "&#x105;"},
        {"&#8364;", "&#8364;"},            // €
        {"&#x416;&#X416;&#1046;", "ЖЖЖ"}, // hex either case, decimal
        {"&#0001046;", "Ж"},
        {"&#128512;", "😀"},
        {"&#55357;&#56832;", "😀"},        // a pair written as two references
        {"&#1046", "&#1046"},              // no semicolon
        {"&#1046 ;", "&#1046 ;"},
        {"&#;", "&#;"},
        {"&#x;", "&#x;"},
        {"&#-1;", "&#-1;"},
        {"&#1114112;", "&#1114112;"},      // above U+10FFFF
        {"&#99999999999999999999;", "&#99999999999999999999;"},
        {"&#x110000;", "&#x110000;"},
        {"& #1046;", "& #1046;"},
        {"&&#1046;", "&Ж"},
        {"&#&#1046;", "&#Ж"},
        {"&", "&"},
        {"&#", "&#"},
        {"&#1", "&#1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnsiToUtf16DecodingRefs(c.ansi), U(c.expected)) << c.ansi;

    // Encoding never touches an existing "&#".
    EXPECT_EQ(Utf16ToAnsi(u"&#60; &#1046;"), "&#60; &#1046;");
}

// A lone surrogate is written as the reference of its own value, so any UTF-16 string
// comes back unchanged.
TEST(AnsiText, LoneSurrogatesKeepTheirValue)
{
    const std::u16string cases[] = {
        std::u16string(1, u'\xD800'),
        std::u16string(1, u'\xDFFF'),
        std::u16string{u'a', u'\xDC00', u'\xD83D'},           // low before high: two lone ones
        std::u16string{u'\xD83D', u'\xD83D', u'\xDE00'},      // lone high, then a pair
    };
    const char* expected[] = {"&#55296;", "&#57343;", "a&#56320;&#55357;", "&#55357;&#128512;"};
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Utf16ToAnsi(cases[i]), expected[i]) << i;
        EXPECT_EQ(AnsiToUtf16DecodingRefs(Utf16ToAnsi(cases[i])), cases[i]) << i;
    }
}

// Bytes the page leaves undefined read as U+0080..U+00FF and write back unchanged, so
// no ANSI text is changed by a trip through UTF-16.
TEST(AnsiText, EveryByteOfEveryAnsiPageSurvivesATripThroughUtf16)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (int page = 1250; page <= 1258; ++page) {
        const std::u16string text = AnsiToUtf16(all, page);
        EXPECT_EQ(Utf16ToAnsi(text, page), all) << page;
        EXPECT_EQ(QStringToAnsi(AnsiToQString(all, page), page), all) << page;
    }
    EXPECT_EQ(AnsiToUtf16("\x81\x98", 1250), u"\u0081\u0098");
    // 0x81 is undefined in 1250 but U+0081 is no reference: "&#129;" stays text.
    EXPECT_EQ(AnsiToUtf16DecodingRefs("&#129;", 1250), u"&#129;");
}

TEST(AnsiText, ThePageNumberChoosesTheLetters)
{
    EXPECT_EQ(AnsiToUtf16("\xC6\xE0", 1251), u"\u0416\u0430");
    EXPECT_EQ(Utf16ToAnsi(u"\u0416\u0105", 1251), "\xC6&#261;");
    EXPECT_EQ(Utf16ToAnsi(u"\u0416\u0105", 1250), "&#1046;\xB9");
    EXPECT_EQ(AnsiToUtf16("\xE1", 1253), u"\u03B1");
    EXPECT_EQ(Utf16ToAnsi(u"\u05D0", 28598), "\xE0");
    // iconv folds U+0340 onto the byte of U+0300; the text keeps it apart as a reference.
    EXPECT_EQ(Utf16ToAnsi(u"\u0300\u0340", 1258), "\xCC&#832;");
    // A page the program does not know falls back to 1252.
    EXPECT_EQ(AnsiToUtf16("\x80\xE9", 12345), u"\u20AC\u00E9");
    EXPECT_EQ(Utf16ToAnsi(u"\u0105", 0), "&#261;");
}

TEST(AnsiText, TheDefaultPageFollowsTheEnvironment)
{
    const std::string saved = std::getenv("VORLAN_ANSI_CODEPAGE");
    setenv("VORLAN_ANSI_CODEPAGE", "1251", 1);
    EXPECT_EQ(AnsiToUtf16("\xC6"), u"\u0416");
    EXPECT_EQ(QStringToAnsi(QString::fromUtf8("Жą")), "\xC6&#261;");
    setenv("VORLAN_ANSI_CODEPAGE", saved.c_str(), 1);
    EXPECT_EQ(AnsiToUtf16("\xC6"), u"\u0106");
}

TEST(AnsiText, Utf8DecodingMatchesQtOnWellFormedInputAndEscapesTheRest)
{
    const char* wellFormed = "zażółć Жук 中文 😀 \x7F \xEF\xBF\xBF \xF4\x8F\xBF\xBF";
    EXPECT_EQ(Utf8ToUtf16Escaped(wellFormed), QString::fromUtf8(wellFormed).toStdU16String());
    EXPECT_EQ(Utf16ToUtf8Escaped(Utf8ToUtf16Escaped(wellFormed)), wellFormed);

    const struct {
        std::string utf8;
        std::u16string escaped;
    } cases[] = {
        {"\xFF", u"\xDCFF"},
        {"\xC0\xAF", u"\xDCC0\xDCAF"},                  // overlong "/"
        {"\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF"},        // overlong
        {"\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},        // encoded surrogate
        {"\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},  // above U+10FFFF
        {"\xE2\x82", u"\xDCE2\xDC82"},                  // cut short at the end
        {"\xE2\x82x", u"\xDCE2\xDC82x"},                // cut short before ASCII
        {"\xC3\xC3\xB3", u"\xDCC3\u00F3"},              // a lead byte, then a whole letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8ToUtf16Escaped(c.utf8), c.escaped);
        EXPECT_EQ(Utf16ToUtf8Escaped(c.escaped), c.utf8);
    }
    // Lone surrogates that are no escaped byte cannot be written as UTF-8.
    EXPECT_EQ(Utf16ToUtf8Escaped(std::u16string{u'a', u'\xDC10', u'\xD800'}),
              "a\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(AnsiText, PathsRoundTripIncludingInvalidUtf8)
{
    const struct {
        std::string native;
        std::string ansi;
    } cases[] = {
        {"/home/ola/zażółć.html", "/home/ola/za\xBF\xF3\xB3\xE6.html"},
        {"/srv/Жук/файл.txt", "/srv/&#1046;&#1091;&#1082;/&#1092;&#1072;&#1081;&#1083;.txt"},
        {"/t/😀.css", "/t/&#128512;.css"},
        {"/t/a\xFF\xFE.txt", "/t/a&#56575;&#56574;.txt"},
        {"/t/\xC0\xAF", "/t/&#56512;&#56495;"},
        {"/t/\xED\xA0\x80x", "/t/&#56557;&#56480;&#56448;x"},
        {"/t/\xE2\x82", "/t/&#56546;&#56450;"},
        {"/t/\xB9", "/t/&#56505;"},  // a lone 1250 "ą" byte is no UTF-8: kept as a byte
        // A name's own "&" that would read as a reference is written "&#38;".
        {"/t/amp&#1078;.txt", "/t/amp&#38;#1078;.txt"},
        {"/t/ampж.txt", "/t/amp&#1078;.txt"},
        {"/t/&#38;&#x41;", "/t/&#38;#38;&#x41;"},
        {"/t/&#55357;&#56832;", "/t/&#38;#55357;&#56832;"},
        {"/t/&#55357;\xFF", "/t/&#38;#55357;&#56575;"},
        {"/t/a&#60;b&c&#;", "/t/a&#60;b&c&#;"},  // nothing to read there: kept as it is
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NativeToAnsiPath(c.native), c.ansi) << c.native;
        EXPECT_EQ(AnsiToNativePath(c.ansi), c.native) << c.native;
    }
}

TEST(AnsiText, PathDecodingNeverMakesSeparatorsOrHalfCharacters)
{
    // "/" and "\0" are in the page: their references stay text, and so does a lone
    // surrogate that is no escaped byte.
    EXPECT_EQ(AnsiToNativePath("a&#47;b&#0;c"), "a&#47;b&#0;c");
    EXPECT_EQ(AnsiToNativePath("x&#55296;y&#57000;"), "x&#55296;y&#57000;");
    EXPECT_EQ(AnsiToNativePath("&#55357;&#56832;"), "😀");
    EXPECT_EQ(AnsiToNativePath("\xB9&#x416;"), "ąЖ");
}

class AnsiTextFiles : public vorlan::test::IsolatedTest {};

// Every file on disk can be named in program text and opened through that name.
TEST_F(AnsiTextFiles, EveryNativeFileNameOpensThroughItsAnsiName)
{
    const std::string names[] = {"zażółć.txt", "Жук.txt", "bad\xFF\x80name.txt", "😀", "amp&#1078;.txt", "ampж.txt"};
    for (const auto& name : names) {
        const std::filesystem::path file = env.TempDir() / name;
        vorlan::test::WriteFileBytes(file, name);
        const std::string ansi = NativeToAnsiPath(file.native());
        std::ifstream in(AnsiToNativePath(ansi), std::ios::binary);
        std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(content, name);
    }
}

// Random input through every conversion: nothing crashes, and the round trips that
// must be exact are exact.
TEST(AnsiText, FuzzedInputNeverCrashesAndRoundTripsHold)
{
    std::mt19937 rng(20240611);
    const std::string pieces[] = {"&", "#", "x", ";", "&#", "&#x", "55357", "56832", "1046",
                                  "\xC3", "\xB3", "\xED", "\xA0", "\xF0\x9F", "/", "a", "38", "56448", "0"};
    auto randomBytes = [&](bool biased) {
        std::string s;
        const int length = static_cast<int>(rng() % 24);
        for (int i = 0; i < length; ++i) {
            if (biased && rng() % 2)
                s += pieces[rng() % std::size(pieces)];
            else
                s += static_cast<char>(rng() % 256);
        }
        return s;
    };
    const auto& pages = SupportedCodePages();
    for (int iteration = 0; iteration < 4000; ++iteration) {
        const int page = pages[rng() % pages.size()];
        const std::string bytes = randomBytes(iteration % 2 == 0);

        const std::u16string plain = AnsiToUtf16(bytes, page);
        if (page != 28598) {
            EXPECT_EQ(Utf16ToAnsi(plain, page), bytes);
        }
        const std::u16string decoded = AnsiToUtf16DecodingRefs(bytes, page);
        EXPECT_EQ(AnsiToUtf16DecodingRefs(Utf16ToAnsi(decoded, page), page), decoded);
        (void)AnsiToQStringDecodingRefs(bytes, page);

        EXPECT_EQ(AnsiToNativePath(NativeToAnsiPath(bytes)), bytes);
        (void)AnsiToNativePath(bytes);

        std::u16string units;
        for (int i = static_cast<int>(rng() % 12); i > 0; --i)
            units += static_cast<char16_t>(rng() % 4 == 0 ? 0xD800 + rng() % 0x800 : rng() % 0x10000);
        if (units.find(u'&') == std::u16string::npos) {
            EXPECT_EQ(AnsiToUtf16DecodingRefs(Utf16ToAnsi(units, page), page), units);
        }
        EXPECT_EQ(Utf8ToUtf16Escaped(Utf16ToUtf8Escaped(Utf8ToUtf16Escaped(bytes))),
                  Utf8ToUtf16Escaped(bytes));
    }
}

} // namespace

// Text carried to the clipboard and back keeps which references are written out: those
// go out as their characters' references, the rest as the characters.
TEST(AnsiText, LiteralReferencesCrossTheClipboardAsText) {
    struct Case {
        std::string ansi;
        std::vector<size_t> literals;
        QString screen;
    } cases[] = {
        {"a &#20013; &#20013;", {2}, QString::fromUtf8("a &#20013; \xE4\xB8\xAD")},
        {"&#x4E2D;&#20013;", {0, 8}, QStringLiteral("&#x4E2D;&#20013;")},
        {"&#20013;x", {}, QString::fromUtf8("\xE4\xB8\xADx")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::AnsiToQStringKeepingLiterals(c.ansi, c.literals), c.screen) << c.ansi;
        std::vector<size_t> back;
        EXPECT_EQ(platform::QStringToAnsiKeepingLiterals(c.screen, back), c.ansi) << c.ansi;
        EXPECT_EQ(back, c.literals) << c.ansi;
    }
    // A reference to a character of the code page is plain text either way.
    std::vector<size_t> none;
    EXPECT_EQ(platform::QStringToAnsiKeepingLiterals(QStringLiteral("&#65;"), none), "&#65;");
    EXPECT_TRUE(none.empty());
}

// The one-pass break conversions against QString::replace over random texts of breaks,
// letters outside Latin-1 and surrogate pairs, the ends included.
TEST(AnsiText, BreakConversionsAgreeWithPlainReplace)
{
    std::mt19937 random(6161);
    const QString pieces[] = {QStringLiteral("\r"), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("a"),
                              QString::fromUtf8("\xC5\xBC"), QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("\n\r")};
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        QString lf = text;
        lf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QString crlf = text;
        crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_EQ(CrLfToLf(text), lf) << text.toStdString();
        EXPECT_EQ(CrLfToLf(text.toStdString()), lf.toStdString()) << text.toStdString();
        EXPECT_EQ(LfToCrLf(text), crlf) << text.toStdString();
        QString any = lf;
        any.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(AnyBreakToLf(text), any) << text.toStdString();
    }
    // A shared copy keeps its text.
    const QString original = QStringLiteral("a\r\nb");
    QString copy = original;
    EXPECT_EQ(CrLfToLf(copy), QStringLiteral("a\nb"));
    EXPECT_EQ(copy, QStringLiteral("a\r\nb"));
}

// The decoding of references and the keeping of literal ones against plain readings byte by
// byte and character by character, over random texts of references (whole, cut short, in
// and outside the page, surrogate halves) and code-page bytes.
TEST(AnsiText, ReferenceReadingsAgreeWithPlainOnes)
{
    const CodePage& page = AnsiCodePageTable();
    const auto plainDecode = [&](std::string_view a) {
        std::u16string out;
        const auto append = [&](char32_t v) {
            if (v > 0xFFFF) {
                out += static_cast<char16_t>(0xD800 + ((v - 0x10000) >> 10));
                out += static_cast<char16_t>(0xDC00 + ((v - 0x10000) & 0x3FF));
            } else {
                out += static_cast<char16_t>(v);
            }
        };
        for (size_t pos = 0; pos < a.size();) {
            char32_t v = 0;
            const size_t length = ParseCharReference(a, pos, v);
            if (length && page.EncodeChar(v) < 0) {
                char32_t low = 0;
                const size_t lowLength = v >= 0xD800 && v <= 0xDBFF ? ParseCharReference(a, pos + length, low) : 0;
                if (lowLength && low >= 0xDC00 && low <= 0xDFFF) {
                    append(v);
                    append(low);
                    pos += length + lowLength;
                } else {
                    append(v);
                    pos += length;
                }
                continue;
            }
            out += page.DecodeByte(static_cast<unsigned char>(a[pos]));
            ++pos;
        }
        return out;
    };
    const auto plainKeep = [&](const QString& text, std::vector<size_t>& literals) {
        literals.clear();
        std::string out;
        qsizetype from = 0;
        for (qsizetype i = 0; i + 3 < text.size(); ++i) {
            if (text[i] != u'&' || text[i + 1] != u'#') continue;
            std::string ascii;
            for (qsizetype k = i; k < text.size() && k < i + 12 && text[k].unicode() < 0x80; ++k)
                ascii += static_cast<char>(text[k].unicode());
            char32_t value = 0;
            const size_t length = ParseCharReference(ascii, 0, value);
            if (length == 0 || page.EncodeChar(value) >= 0) continue;
            out += QStringToAnsi(text.mid(from, i - from));
            literals.push_back(out.size());
            out.append(ascii, 0, length);
            i += static_cast<qsizetype>(length) - 1;
            from = i + 1;
        }
        return out + QStringToAnsi(text.mid(from));
    };
    std::mt19937 random(8080);
    const char* const pieces[] = {"&#1076;", "&#x434;", "&#65;", "&#55357;", "&#56832;", "&#xD83D;&#xDE00;",
                                  "&#128512;", "&#", "&#12", "&#x;", "&", "#", ";", "a", "\xB9", "\x81", "\r\n"};
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 10);
        for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
        SCOPED_TRACE(text);
        const std::u16string expected = plainDecode(text);
        EXPECT_EQ(AnsiToUtf16DecodingRefs(text), expected);
        EXPECT_EQ(AnsiToQStringDecodingRefs(text), QString::fromStdU16String(expected));
        const QString screen = AnsiToQString(text);
        std::vector<size_t> literals, plainLiterals;
        EXPECT_EQ(QStringToAnsiKeepingLiterals(screen, literals), plainKeep(screen, plainLiterals));
        EXPECT_EQ(literals, plainLiterals);
    }
}
