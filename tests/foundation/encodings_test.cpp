// Tests of the encodings: declared-encoding detection, the conversions in both
// directions (round trips over files made by iconv), the opening order and bad input.
#include "foundation/encodings.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "platform/code_pages.h"

namespace foundation {
namespace {

using namespace std::string_literals;
using vorlan::test::DataPath;
using vorlan::test::ReadFileBytes;

std::string Fixture(const std::string& name)
{
    return ReadFileBytes(DataPath("encodings/" + name));
}

ConversionSettings Settings(bool noUtf8Mark = true, bool entitiesToUtf = false)
{
    ConversionSettings settings;
    settings.noUtf8Mark = noUtf8Mark;
    settings.entitiesToUtf = entitiesToUtf;
    return settings;
}

// Global options and hooks back to their defaults after each test.
class EncodingsTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { ResetGlobalOptionsToDefaults(); }
    void TearDown() override
    {
        SetEncodingSources({});
        ResetGlobalOptionsToDefaults();
    }
};

// ---- Round trips over files written by iconv (make_fixtures.sh) ----

struct FixtureCase {
    const char* file;
    TEncodingCode declared;  // what DetectDeclaredEncoding finds
    TEncodingCode opened;    // what the opening order picks (undeclared files: the guess)
    bool noUtf8Mark;
    const char* savedAs;     // file holding the bytes saving must give; null: the same file
};

const FixtureCase kFixtures[] = {
    {"cp1250_plain.html", kEncUndetermined, kEncAnsi, true, nullptr},
    {"iso8859_2_meta.html", 5, 5, true, nullptr},
    {"utf8_meta.html", kEncUtf8, kEncUtf8, true, nullptr},
    {"utf8_bom.txt", kEncUtf8, kEncUtf8, false, nullptr},
    {"utf16le.html", kEncUtf16LE, kEncUtf16LE, true, nullptr},
    {"utf16be.html", kEncUtf16BE, kEncUtf16BE, true, "utf16le.html"},
    {"xml_decl_iso8859_2.xml", 5, 5, true, nullptr},
    {"charset_utf8.css", kEncUtf8, kEncUtf8, true, nullptr},
    {"iso8859_5_meta.html", 8, 8, true, nullptr},
    {"iso8859_7_decl.xml", 10, 10, true, nullptr},
};

TEST_F(EncodingsTest, FixturesDecodeToTheInternalTextAndSaveToTheSameBytes)
{
    DefaultEncodingOpen = kEncUndetermined;
    EncodingSources sources;
    sources.guessEncoding = [](std::string_view, const AnsiString&) { return kEncAnsi; };
    SetEncodingSources(sources);
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        const std::string bytes = Fixture(c.file);
        const std::string expectedText = Fixture(std::string(c.file) + ".expected");
        const std::string expectedSaved = Fixture(c.savedAs ? c.savedAs : c.file);

        EXPECT_EQ(DetectDeclaredEncoding(bytes), c.declared);
        const AnsiString path = DataPath("encodings/"s + c.file).string();
        const OpeningEncoding chosen = ChooseOpeningEncoding(path, bytes, false);
        EXPECT_EQ(chosen.code, c.opened);
        EXPECT_FALSE(chosen.force);

        const AnsiString text = DecodeFromEncoding(bytes, c.opened, false, Settings(c.noUtf8Mark));
        EXPECT_EQ(text, expectedText);
        EXPECT_EQ(EncodeToEncoding(text, c.opened, Settings(c.noUtf8Mark)), expectedSaved);
    }
}

TEST_F(EncodingsTest, UndeclaredTextKeepsOneReferencePerCodePoint)
{
    const AnsiString text = DecodeFromEncoding("\xCE\xB1 ? \xF0\x9F\x98\x80 \xC4\x85", kEncUtf8, true);
    EXPECT_EQ(text, "&#945; ? &#128512; \xB9");
    const AnsiString wide = DecodeFromEncoding("\xB1\x03?\x00\x3D\xD8\x00\xDE"s, kEncUtf16LE, true);
    EXPECT_EQ(wide, "&#945;?&#128512;");
}

// Every byte of every ISO page comes back as it was: characters the ANSI page cannot
// hold travel as references, and references turn back into the page's bytes.
TEST_F(EncodingsTest, EveryByteOfEveryIsoPageSurvivesARoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    for (TEncodingCode code = kEncIso8859_1; code <= kEncIso8859_9; ++code) {
        SCOPED_TRACE(int(code));
        const AnsiString text = DecodeFromEncoding(all, code, true);
        EXPECT_EQ(EncodeToEncoding(text, code, Settings()), all);
    }
}

TEST_F(EncodingsTest, IsoPagesConvertByTheirOwnTablesNotByTheAnsiBytes)
{
    struct Case {
        TEncodingCode code;
        std::string iso;
        AnsiString ansi;
    };
    const Case cases[] = {
        // ISO-8859-2 caron, Ą, ą, Ś, Š and Ľ land on their Windows-1250 bytes.
        {5, "\xB7\xA1\xB1\xA6\xA9\xA5", "\xA1\xA5\xB9\x8C\x8A\xBC"},
        // ISO-8859-1 ñ is not Windows-1250 ń (F1): it travels as a reference.
        {4, "\xF1\xE9", "&#241;\xE9"},
        // ISO-8859-9 ş is Windows-1250 BA.
        {12, "\xFE", "\xBA"},
        {10, "\xE1", "&#945;"},
        // C1 controls are characters outside Windows-1250, not its typographic marks.
        {5, "\x80\x84", "&#128;&#132;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        EXPECT_EQ(DecodeFromEncoding(c.iso, c.code, true), c.ansi);
        EXPECT_EQ(EncodeToEncoding(c.ansi, c.code, Settings()), c.iso);
    }
    // Windows-1250 characters ISO-8859-2 lacks are written as references.
    EXPECT_EQ(EncodeToEncoding("\x80 \x84 \xA6", 5, Settings()), "&#8364; &#8222; &#166;");
}

TEST_F(EncodingsTest, BytesThatAreNotUtf8AreKeptThroughARoundTrip)
{
    const std::string cases[] = {
        "a\xC3(b",                  // lead byte without its continuation
        "\xED\xA0\x80",             // an encoded surrogate
        "\xF4\x90\x80\x80",         // beyond U+10FFFF
        "\xC0\xAF",                 // overlong
        "ok \xE2\x82",              // cut at the end
        "\xFF\xFE\x80 \xE2\x82\xAC",  // stray bytes before a good character
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        const AnsiString text = DecodeFromEncoding(bytes, kEncUtf8, true);
        EXPECT_EQ(EncodeToEncoding(text, kEncUtf8, Settings()), bytes);
    }
    EXPECT_EQ(DecodeFromEncoding("a\xC3(", kEncUtf8, true), "a&#56515;(");
}

// Large files are decoded line by line and encoded in pieces cut after line breaks; the
// pieces must give exactly the text and the bytes of the whole, also where a broken UTF-8
// sequence or a reference meets a line break.
TEST_F(EncodingsTest, PiecesCutAtLineBreaksGiveTheTextAndBytesOfTheWhole)
{
    const struct {
        const char* what;
        std::string bytes;
        TEncodingCode code;
        bool force;
        bool dontConvertOpen;
        bool noUtf8Mark;
    } cases[] = {
        {"UTF-8, broken sequences at line ends",
         "\xEF\xBB\xBFZa\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87\r\na\xC5\n\xE4\xB8\r\n\xE4\xB8\xAD&#169;\r\xF0\x9F\x98\x80\n\xC5\r"s
         "\xC3\xB3\t&amp;\n\n\r\r\n&#x41;\xFF"s,
         kEncUtf8, true, false, false},
        {"UTF-8 without a mark", "a\xC3\xB3\n\xC3\r\n\xB3b\rc"s, kEncUtf8, false, false, true},
        {"ISO-8859-2", "\xB6l\xB1ski\r\n\xA1\xFF\n&#20013;\r\xB1"s, 5, false, false, true},
        {"ISO-8859-5", "\xB0\xD0\n\xF0\r\n"s, 8, false, false, true},
        {"ANSI", "Za\xBF\xF3\r\n&#20013;\n"s, kEncAnsi, false, false, true},
        {"not converted on opening", "\xEF\xBB\xBFa\xC5\r\nb"s, kEncUtf8, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConversionSettings settings = Settings(c.noUtf8Mark);
        settings.dontConvertOpen = c.dontConvertOpen;
        const AnsiString whole = DecodeFromEncoding(c.bytes, c.code, c.force, settings);
        const PieceDecoder decoder(c.code, c.force, settings);
        ASSERT_TRUE(decoder.ByPieces());
        const std::string_view body = decoder.Body(c.bytes);
        // Each line decoded alone, its line break bytes in between.
        AnsiString byLines;
        for (size_t start = 0; start <= body.size();) {
            const size_t stop = std::min(body.find_first_of("\r\n", start), body.size());
            decoder.AppendTo(byLines, body.substr(start, stop - start));
            if (stop == body.size())
                break;
            byLines += body[stop];
            start = stop + 1;
        }
        EXPECT_EQ(byLines, whole);
        // The text encoded in pieces, each cut right after a line break.
        const std::string bytes = EncodeToEncoding(whole, c.code, settings);
        std::string pieces;
        ConversionSettings pieceSettings = settings;
        for (size_t start = 0; start < whole.size() || start == 0;) {
            const size_t cut = whole.find_first_of("\r\n", start);
            const size_t end = cut == AnsiString::npos ? whole.size() : cut + 1;
            AppendEncoded(pieces, std::string_view(whole).substr(start, end - start), c.code, pieceSettings);
            pieceSettings.noUtf8Mark = true;
            start = end;
            if (end == whole.size())
                break;
        }
        EXPECT_EQ(pieces, bytes);
    }
    EXPECT_FALSE(PieceDecoder(kEncUtf16LE, true, Settings()).ByPieces());
    EXPECT_FALSE(PieceDecoder(kEncUtf16BE, true, Settings()).ByPieces());
}

// A column counts the characters of the text before it without making the text: the size
// counted for every piece of the bytes is that of its text, wherever the piece is cut (also
// inside a character).
TEST_F(EncodingsTest, TextSizeOfEveryPieceIsTheSizeOfItsText)
{
    const struct {
        std::string bytes;
        TEncodingCode code;
        bool dontConvertOpen;
    } cases[] = {
        {"Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xD0\x9F\xD1\x80\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF\xC5\r\n\xC0\xAF&#1;\xED\xA0\x80x"s,
         kEncUtf8, false},
        {"\xB6l\xB1ski\r\n\xA1\xFF&#20013;\xB1\xA4\x80"s, 5, false},
        {"\xB0\xD0\n\xF0\x80"s, 8, false},
        {"Za\xBF\xF3\x81\x98&"s, kEncAnsi, false},
        {"a\xC5\xBC\xFF"s, kEncUtf8, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        ConversionSettings settings = Settings();
        settings.dontConvertOpen = c.dontConvertOpen;
        const PieceDecoder decoder(c.code, false, settings);
        for (size_t from = 0; from <= c.bytes.size(); ++from) {
            for (size_t to = from; to <= c.bytes.size(); ++to) {
                const std::string_view piece = std::string_view(c.bytes).substr(from, to - from);
                std::string text;
                decoder.AppendTo(text, piece);
                ASSERT_EQ(decoder.TextSize(piece), text.size()) << from << ".." << to;
            }
        }
    }
}

TEST_F(EncodingsTest, EveryCodePointSurvivesUtf8AndUtf16)
{
    std::string utf8;
    std::string utf16{"\xFF\xFE"};
    auto addUnit = [&](char32_t u) {
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    };
    for (char32_t cp = 1; cp <= 0x10FFFF; cp += (cp < 0x10000 ? 1 : 97)) {
        if (cp >= 0xD800 && cp <= 0xDFFF)
            continue;
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
        if (cp < 0x10000) {
            addUnit(cp);
        } else {
            addUnit(0xD800 + ((cp - 0x10000) >> 10));
            addUnit(0xDC00 + ((cp - 0x10000) & 0x3FF));
        }
    }
    const AnsiString fromUtf8 = DecodeFromEncoding(utf8, kEncUtf8, true);
    EXPECT_EQ(DecodeFromEncoding(utf16, kEncUtf16LE, true), fromUtf8);
    EXPECT_EQ(EncodeToEncoding(fromUtf8, kEncUtf8, Settings()), utf8);
    EXPECT_EQ(EncodeToEncoding(fromUtf8, kEncUtf16LE, Settings()), utf16);
}

TEST_F(EncodingsTest, Utf16KeepsLoneSurrogatesAndDropsAnOddLastByte)
{
    const std::string lone = "\xFF\xFE\x00\xD8\x41\x00\x00\xDC"s;
    const AnsiString text = DecodeFromEncoding(lone, kEncUtf16LE, true);
    EXPECT_EQ(text, "&#55296;A&#56320;");
    EXPECT_EQ(EncodeToEncoding(text, kEncUtf16LE, Settings()), lone);
    EXPECT_EQ(DecodeFromEncoding("\xFE\xFF\x00\x41\x00\x42\x43"s, kEncUtf16BE, true), "AB");
    // A mark of the other byte order is not removed: it is a character.
    EXPECT_EQ(DecodeFromEncoding("\xFE\xFF\x41\x00"s, kEncUtf16LE, true), "&#65534;A");
}

TEST_F(EncodingsTest, DontConvertOpenReturnsTheRawBytesUnlessForced)
{
    DontConvertOpen = true;
    const std::string bytes = "\xEF\xBB\xBF\xC4\x85";
    EXPECT_EQ(DecodeFromEncoding(bytes, kEncUtf8, false), bytes);
    EXPECT_EQ(DecodeFromEncoding(bytes, kEncUtf8, true), "\xB9");
    DontConvertOpen = false;
    EXPECT_EQ(DecodeFromEncoding(bytes, kEncUtf8, false), "\xB9");
}

TEST_F(EncodingsTest, CodesWithoutConversionPassTheBytesThrough)
{
    const std::string bytes = "\xB9\x9C &#945; \xEF\xBB\xBF";
    for (TEncodingCode code : {TEncodingCode{0}, kEncAnsi, TEncodingCode{23}, TEncodingCode{200}}) {
        SCOPED_TRACE(int(code));
        EXPECT_EQ(DecodeFromEncoding(bytes, code, true), bytes);
        EXPECT_EQ(EncodeToEncoding(bytes, code, Settings(true, true)), bytes);
    }
}

// The database tool converts on its worker threads with settings handed over to them.
TEST_F(EncodingsTest, WorkerThreadsConvertAsTheMainThreadDoes)
{
    const std::string bytes = Fixture("utf8_meta.html");
    const AnsiString text = Fixture("utf8_meta.html.expected");
    const ConversionSettings settings = CurrentConversionSettings();
    std::vector<std::thread> workers;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int k = 0; k < 50; ++k)
                if (DecodeFromEncoding(bytes, kEncUtf8, true, settings) != text ||
                    EncodeToEncoding(text, kEncUtf8, settings) != bytes)
                    ++failures;
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(failures, 0);
}

// ---- Saving: marks and references ----

TEST_F(EncodingsTest, SavingWritesTheDesignedMarks)
{
    EXPECT_EQ(EncodeToEncoding("a\xB9", kEncUtf8, Settings(true)), "a\xC4\x85");
    EXPECT_EQ(EncodeToEncoding("a\xB9", kEncUtf8, Settings(false)), "\xEF\xBB\xBF" "a\xC4\x85");
    EXPECT_EQ(EncodeToEncoding("a\xB9", kEncUtf16BE, Settings()), "\xFF\xFE\x61\x00\x05\x01"s);
    EXPECT_EQ(EncodeToEncoding("", kEncUtf16LE, Settings()), "\xFF\xFE");
    // The plain form reads the options: "Editor_NoUtf3Bytes" is on by default.
    EXPECT_EQ(EncodeToEncoding("x", kEncUtf8), "x");
    Editor_NoUtf3Bytes = false;
    EXPECT_EQ(EncodeToEncoding("x", kEncUtf8), "\xEF\xBB\xBFx");
}

TEST_F(EncodingsTest, ReferencesTurnIntoCharactersOnlyWhereTheDesignSays)
{
    struct Case {
        const char* what;
        std::string text;
        TEncodingCode code;
        bool entitiesToUtf;
        std::string bytes;
    };
    const Case cases[] = {
        {"own reference to a page character stays", "&#60;b&#x3C;", kEncUtf8, false, "&#60;b&#x3C;"},
        {"the option turns every reference", "&#60;&#38;&#x3C;&#233;", kEncUtf8, true, "<&<\xC3\xA9"},
        {"outside the page: the character", "&#945;&#x3b1;", kEncUtf8, false, "\xCE\xB1\xCE\xB1"},
        {"above the BMP: one character", "&#128512;", kEncUtf8, false, "\xF0\x9F\x98\x80"},
        {"a surrogate pair of references", "&#55357;&#56832;", kEncUtf8, false, "\xF0\x9F\x98\x80"},
        {"a lone surrogate stays in UTF-8", "&#55357;x", kEncUtf8, false, "&#55357;x"},
        {"a lone surrogate is a unit in UTF-16", "&#55357;", kEncUtf16LE, false, "\xFF\xFE\x3D\xD8"s},
        {"above the BMP in UTF-16", "&#128512;", kEncUtf16LE, false, "\xFF\xFE\x3D\xD8\x00\xDE"s},
        {"not references", "&#;&#12 &#x;&#1114112;&", kEncUtf8, true, "&#;&#12 &#x;&#1114112;&"},
        {"an ISO page takes what it holds", "&#945;\xE1", 10, false, "\xE1&#225;"},
        {"an ISO page keeps what it lacks as written", "&#x3B1;&#60;", 5, false, "&#x3B1;&#60;"},
        {"the ANSI page keeps every reference", "&#945;", kEncAnsi, true, "&#945;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(EncodeToEncoding(c.text, c.code, Settings(true, c.entitiesToUtf)), c.bytes);
    }
}

TEST_F(EncodingsTest, NumericEntitiesDecodeToWideCharacters)
{
    EXPECT_EQ(DecodeNumericEntitiesToWide("a\xB9&#945;&#x3b1;&#60;&#;&#128512;&amp;"),
              u"a\u0105\u03B1\u03B1<&#;\U0001F600&amp;");
}

// ---- Declarations ----

TEST_F(EncodingsTest, DeclarationsAreFoundInTheDesignedOrder)
{
    struct Case {
        const char* what;
        std::string text;
        TEncodingCode code;
    };
    const std::string spaces(120, ' ');
    const Case cases[] = {
        {"nothing", "", 0},
        {"one byte", "\xFF", 0},
        {"UTF-16 LE mark beats META",
         "\xFF\xFE<meta http-equiv=\"x\" content=\"text/html; charset=iso-8859-2\">",
         2},
        {"UTF-16 BE mark", "\xFE\xFF", 1},
        {"UTF-8 mark beats any declaration", "\xEF\xBB\xBF<meta charset=\"iso-8859-2\">", 3},
        {"@charset in single quotes", "@charset 'utf-8';", 3},
        {"@charset after line breaks", "@CHARSET\r\n \"iso-8859-2\";", 5},
        {"@charset unquoted", "@charset utf-8;", 0},
        {"@charset after a blank", " @charset \"utf-8\";", 0},
        {"@charset unclosed: later steps go on", "@charset 'iso-8859-2;\n<meta charset=\"utf-8\">", 3},
        {"@charset beats META", "@charset \"iso-8859-2\";<meta charset=\"utf-8\">", 5},
        {"XML declaration", "<?xml version=\"1.0\" encoding=\"iso-8859-7\"?><a/>", 10},
        {"XML declaration in upper case", "<?XML VERSION=\"1.0\" ENCODING=\"ISO-8859-2\"?>", 5},
        {"XML declaration beats META",
         "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?><meta charset=\"utf-8\">",
         5},
        {"single quotes", "<?xml version='1.0' encoding='iso-8859-2'?>", 5},
        {"single quotes further down", spaces + "<?xml version='1.0' encoding='iso-8859-2'?>", 5},
        {"blanks around =", "<?xml version = \"1.0\" encoding = \"ISO-8859-2\" ?>", 5},
        {"line break inside the declaration", "<?xml version=\"1.0\"\r\n  encoding='latin2'?>", 5},
        {"<?xml near the start without encoding means UTF-8", "<?xml version='1.0'?><meta charset=\"iso-8859-2\">", 3},
        {"<?XML is not <?xml", "<?XML version='1.0'?>", 0},
        {"http-equiv windows-1250",
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">",
         13},
        {"a Windows page other than the ANSI one has a code of its own",
         "<META HTTP-EQUIV=content-type CONTENT=\"text/html;charset=Windows-1251\">",
         15},
        {"ISO-8859-13 has no code", "<meta http-equiv=\"x\" content=\"text/html; charset=ISO-8859-13\">", 0},
        {"ISO-8859-15 has no code", "<meta http-equiv=\"x\" content=\"text/html; charset=ISO-8859-15\">", 0},
        {"ISO-8859-16 has no code", "<meta charset=\"iso-8859-16\">", 0},
        {"UTF-16BE", "<meta http-equiv=\"x\" content=\"text/html; charset=UTF-16BE\">", 1},
        {"xhtml media type",
         "<meta http-equiv=\"x\" content=\"application/xhtml+xml; charset=iso-8859-7\" />",
         10},
        {"blanks around the charset parameter", "<meta http-equiv=\"x\" content=\"text/html; charset = iso-8859-4\">", 7},
        {"single-quoted content", "<meta http-equiv='Content-Type' content='text/html; charset=ISO8859-2'>", 5},
        {"short META form", "<head><meta charset=\"utf-8\"></head>", 3},
        {"short form unquoted", "<meta charset=iso-8859-5>", 8},
        {"short form single-quoted with blanks", "<meta charset = 'iso_8859-2' />", 5},
        {"content without http-equiv", "<meta content=\"text/html; charset=iso-8859-2\">", 0},
        {"content without http-equiv, own charset",
         "<meta content=\"text/html; charset=iso-8859-2\" charset=\"utf-8\">", 3},
        {"the http-equiv META wins over an earlier META without it",
         "<meta name=\"x\" content=\"text/html; charset=iso-8859-2\">"
         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">",
         3},
        {"an unknown charset", "<meta charset=\"koi8-r\">", 0},
        {"a tag that only begins like META", "<metadata charset=\"utf-8\">", 0},
        {"an XML declaration after a META wins", "<meta charset=\"utf-8\"><p><?xml version='1.0' encoding='iso-8859-2'?>", 5},
        {"a later http-equiv META wins over an earlier charset META",
         "<meta charset=\"iso-8859-2\"><p>x</p><meta http-equiv=\"x\" content=\"text/html; charset=utf-8\">", 3},
        {"only the first XML declaration is read", "<?XML version='1.0'?><?xml version='1.0' encoding='iso-8859-2'?>", 3},
        {"a META without its end ends the looking",
         "<meta charset=\"iso-8859-2\"><meta http-equiv=\"x\" content=\"text/html; charset=utf-8\"", 5},
        {"UTF-32 LE mark is no UTF-16 mark", std::string("\xFF\xFE\0\0<\0\0\0", 8), 0},
    };
    // With the places where a declaration may start known from a scan of the text in
    // pieces (each piece's places up to its last byte, which the next piece starts with),
    // all of them or those of its first part only: the same code.
    auto knownFromPieces = [](std::string_view text, size_t piece, size_t limit) {
        TDeclarationPlaces places;
        limit = std::min(limit, text.size() - 1);
        for (size_t offset = 0; offset < limit;) {
            const size_t end = std::min(offset + piece, limit);
            EXPECT_TRUE(places.Add(text.substr(offset, end + 1 - offset), offset, end));
            offset = end;
        }
        return places;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DetectDeclaredEncoding(c.text), c.code);
        if (c.text.size() < 2)
            continue;
        for (const size_t piece : {1, 3, 7, 64})
            for (const size_t limit : {c.text.size(), c.text.size() / 2}) {
                SCOPED_TRACE(::testing::Message() << "pieces of " << piece << ", places known up to " << limit);
                const TDeclarationPlaces places = knownFromPieces(c.text, piece, limit);
                EXPECT_EQ(DetectDeclaredEncoding(c.text, &places), c.code);
            }
    }
    // The same declarations at every place of a block of the pass over a page, among
    // look-alikes ("<p", "<?php", "<metadata") before and after them.
    const std::string decoys = "<p>a</p><?php echo 1; ?><metadata x><MetA";
    const std::pair<std::string, TEncodingCode> declarations[] = {
        {"<meta charset=\"iso-8859-2\">", 5},
        {"<META HTTP-EQUIV=x CONTENT=\"text/html; charset=windows-1250\">", 13},
        {"<?xml version='1.0' encoding='iso-8859-5'?>", 8}};
    for (const auto& [declaration, code] : declarations)
        for (size_t at = 0; at < 80; ++at) {
            SCOPED_TRACE(::testing::Message() << declaration << " after " << at << " bytes");
            const std::string page = spaces + std::string(at, 'x') + decoys + declaration + decoys + spaces;
            EXPECT_EQ(DetectDeclaredEncoding(page), code);
        }
}

// Every label of the standard label table for the encodings the program has a code for,
// with the code it must give; other labels give 0.
TEST_F(EncodingsTest, CharsetLabelsMapAsWholeLabels)
{
    const std::pair<TEncodingCode, std::vector<const char*>> groups[] = {
        {3, {"unicode-1-1-utf-8", "unicode11utf8", "unicode20utf8", "utf-8", "utf8", "x-unicode20utf8", " UTF-8 "}},
        {2, {"csunicode", "iso-10646-ucs-2", "ucs-2", "unicode", "unicodefeff", "utf-16", "utf-16le"}},
        {1, {"unicodefffe", "utf-16be"}},
        {4, {"cp819", "csisolatin1", "ibm819", "iso-8859-1", "iso-ir-100", "iso8859-1", "iso88591",
             "iso_8859-1", "iso_8859-1:1987", "l1", "latin1"}},
        {5, {"csisolatin2", "iso-8859-2", "iso-ir-101", "iso8859-2", "iso88592", "iso_8859-2",
             "iso_8859-2:1987", "l2", "latin2", "ISO8859-2", "LATIN2"}},
        {6, {"csisolatin3", "iso-8859-3", "iso-ir-109", "iso8859-3", "iso88593", "iso_8859-3",
             "iso_8859-3:1988", "l3", "latin3"}},
        {7, {"csisolatin4", "iso-8859-4", "iso-ir-110", "iso8859-4", "iso88594", "iso_8859-4",
             "iso_8859-4:1988", "l4", "latin4"}},
        {8, {"csisolatincyrillic", "cyrillic", "iso-8859-5", "iso-ir-144", "iso8859-5", "iso88595",
             "iso_8859-5", "iso_8859-5:1988"}},
        {9, {"arabic", "asmo-708", "csiso88596e", "csiso88596i", "csisolatinarabic", "ecma-114",
             "iso-8859-6", "iso-8859-6-e", "iso-8859-6-i", "iso-ir-127", "iso8859-6", "iso88596",
             "iso_8859-6", "iso_8859-6:1987"}},
        {10, {"csisolatingreek", "ecma-118", "elot_928", "greek", "greek8", "iso-8859-7", "iso-ir-126",
              "iso8859-7", "iso88597", "iso_8859-7", "iso_8859-7:1987", "sun_eu_greek"}},
        {11, {"csiso88598e", "csisolatinhebrew", "hebrew", "iso-8859-8", "iso-8859-8-e", "iso-ir-138",
              "iso8859-8", "iso88598", "iso_8859-8", "iso_8859-8:1988", "visual", "csiso88598i",
              "iso-8859-8-i", "logical"}},
        {12, {"csisolatin5", "iso-8859-9", "iso-ir-148", "iso8859-9", "iso88599", "iso_8859-9",
              "iso_8859-9:1989", "l5", "latin5"}},
        // The ANSI code page of the tests is 1250.
        {13, {"windows-1250", "cp1250", "x-cp1250", "WINDOWS-1250"}},
        {15, {"windows-1251", "cp1251"}},
        {16, {"windows-1252"}},
        {0, {"", "windows-874", "us-ascii", "iso-8859-10",
             "latin6", "iso-8859-11", "iso-8859-13", "iso-8859-14", "iso-8859-15", "latin9", "l9",
             "iso-8859-16", "koi8-r", "shift_jis", "gbk", "big5", "utf-32", "x-UTF-16le",
             "text/html; charset=iso-8859-2", "iso-8859-2x", "windows-"}},
    };
    for (const auto& [code, labels] : groups)
        for (const char* label : labels)
            EXPECT_EQ(CharsetToEncoding(label), code) << label;
}

TEST_F(EncodingsTest, NamesOfTheCodes)
{
    EXPECT_EQ(GetEncodingDisplayName(5), "ISO 8859-2");
    EXPECT_EQ(GetEncodingDisplayName(1), "UTF-16");
    EXPECT_EQ(GetEncodingDisplayName(13), "Windows-CP 1250");
    EXPECT_EQ(GetEncodingDisplayName(23), "(nieznane)");
    EXPECT_EQ(GetCharsetName(12), "iso-8859-9");
    EXPECT_EQ(GetCharsetName(2), "utf-16");
    EXPECT_EQ(GetCharsetName(13), "windows-1250");
    EXPECT_EQ(GetCharsetName(0), "");
}

// ---- The opening order ----

// Fakes of the document list, projects and servers that record what was asked.
struct FakeSources {
    TEncodingCode companion = 0;
    std::optional<TEncodingCode> project;
    AnsiString serverName;
    std::optional<TEncodingCode> server;
    TEncodingCode guess = 0;
    int guesses = 0;
    std::vector<AnsiString> serverUrls;

    EncodingSources Install()
    {
        EncodingSources s;
        s.companionEncoding = [this](const AnsiString&) { return companion; };
        s.projectEncoding = [this](const AnsiString&) { return project; };
        s.serverNameForUrl = [this](const AnsiString& url) {
            serverUrls.push_back(url);
            return serverName;
        };
        s.serverEncoding = [this](const AnsiString& name) {
            return name == serverName ? server : std::nullopt;
        };
        s.guessEncoding = [this](std::string_view, const AnsiString&) {
            ++guesses;
            return guess;
        };
        SetEncodingSources(s);
        return s;
    }
};

TEST_F(EncodingsTest, OpeningOrderTakesTheFirstSourceThatNamesAnEncoding)
{
    const std::string declared = "<meta charset=\"iso-8859-2\">";
    const AnsiString url = "ftp://user@host/dir/x.html";
    FakeSources f;
    f.Install();
    f.serverName = "Host";
    f.server = 8;
    f.project = 10;
    f.guess = 4;
    DefaultEncodingOpen = kEncUtf8;

    f.companion = 12;
    OpeningEncoding chosen = ChooseOpeningEncoding(url, declared, false);
    EXPECT_EQ(chosen.code, 12);
    EXPECT_TRUE(chosen.force);

    f.companion = 0;
    chosen = ChooseOpeningEncoding(url, declared, false);
    EXPECT_EQ(chosen.code, 5);
    EXPECT_FALSE(chosen.force);

    EXPECT_EQ(ChooseOpeningEncoding(url, "plain", false).code, 8);
    EXPECT_EQ(ChooseOpeningEncoding(url, "plain", true).code, 10) << "no server on reload";
    EXPECT_EQ(ChooseOpeningEncoding("/site/x.html", "plain", false).code, 10) << "local path";

    f.project = 0;
    EXPECT_EQ(ChooseOpeningEncoding("/site/x.html", "plain", false).code, kEncUtf8) << "project sets none";
    f.project.reset();
    DefaultEncodingOpen = 0;
    EXPECT_EQ(ChooseOpeningEncoding("/site/x.html", "plain", false).code, 4) << "the user's guess";
    EXPECT_EQ(f.guesses, 1);
    EXPECT_EQ(ChooseOpeningEncoding("/site/x.html", "plain", true).code, 0) << "no guess on reload";
    UseTryToGuessEncoding = false;
    EXPECT_EQ(ChooseOpeningEncoding("/site/x.html", "plain", false).code, 0);
    EXPECT_EQ(f.guesses, 1);
}

TEST_F(EncodingsTest, CodesAboveThirteenFromTheSourcesCountAsNone)
{
    FakeSources f;
    f.Install();
    f.companion = 77;
    f.project = 99;
    DefaultEncodingOpen = 3;
    const OpeningEncoding chosen = ChooseOpeningEncoding("/x.html", "", false);
    EXPECT_EQ(chosen.code, 3);
    EXPECT_FALSE(chosen.force);
}

TEST_F(EncodingsTest, OpeningWithoutInstalledSourcesUsesDeclarationAndDefault)
{
    DefaultEncodingOpen = 5;
    EXPECT_EQ(ChooseOpeningEncoding("ftp://h/x.html", "\xEF\xBB\xBFx", false).code, 3);
    EXPECT_EQ(ChooseOpeningEncoding("ftp://h/x.html", "x", false).code, 5);
    EXPECT_EQ(GetRemoteServerEncoding("ftp://h/x.html"), 0);
}

TEST_F(EncodingsTest, RemoteServerEncodingAsksOnlyForRemotePaths)
{
    FakeSources f;
    f.Install();
    f.serverName = "Host";
    f.server = 7;
    EXPECT_EQ(GetRemoteServerEncoding("/home/u/x.html"), 0);
    EXPECT_TRUE(f.serverUrls.empty());
    EXPECT_EQ(GetRemoteServerEncoding("SFTP://h/x.html"), 7);
    f.server = 0;
    EXPECT_EQ(GetRemoteServerEncoding("https://h/x.html"), 0);
    f.serverName.clear();
    EXPECT_EQ(GetRemoteServerEncoding("ftp://other/x.html"), 0);
    EXPECT_EQ(f.serverUrls.size(), 3u);
}

TEST_F(EncodingsTest, FileEncodingTakesCompanionThenDeclarationThenProject)
{
    const auto declared = env.Root() / "declared.html";
    vorlan::test::WriteFileBytes(declared, "<meta charset=\"iso-8859-2\">");
    const auto plain = env.Root() / "plain.html";
    vorlan::test::WriteFileBytes(plain, "plain");
    FakeSources f;
    f.Install();
    DefaultEncodingOpen = 3;

    EXPECT_EQ(GetFileEncoding(declared.string()), 5);
    EXPECT_EQ(GetFileEncoding(plain.string()), 3);
    EXPECT_EQ(GetFileEncoding((env.Root() / "missing.html").string()), 3) << "unreadable: no declaration";
    // The untitled document's name is never read as a file, even when one has that name.
    vorlan::test::WriteFileBytes(env.Root() / "[bez_nazwy]", "<meta charset=\"iso-8859-2\">");
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(env.Root());
    EXPECT_EQ(GetFileEncoding("[bez_nazwy]"), 3);
    std::filesystem::current_path(cwd);
    f.project = 11;
    EXPECT_EQ(GetFileEncoding(plain.string()), 11);
    f.companion = 2;
    EXPECT_EQ(GetFileEncoding(declared.string()), 2);
    EXPECT_EQ(f.guesses, 0) << "never asks the user";
}

// ---- Bad input ----

TEST_F(EncodingsTest, RandomBytesNeverBreakDetectionOrConversion)
{
    const char* fragments[] = {"<meta ", "charset=", "http-equiv ", "content=\"text/html;", "<?xml ",
                               "encoding=\"", "@charset \"", "\"", "'", ">", "&#", "&#x", ";", "9",
                               "\xEF\xBB\xBF", "\xFF\xFE", "\xD8", "\xDC"};
    std::mt19937 rng(20240611);
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::string bytes;
        const int pieces = static_cast<int>(rng() % 40);
        for (int k = 0; k < pieces; ++k) {
            if (rng() % 3 == 0)
                bytes += fragments[rng() % std::size(fragments)];
            else
                bytes += static_cast<char>(rng() % 256);
        }
        (void)DetectDeclaredEncoding(bytes);
        const bool hasAmpersand = bytes.find('&') != std::string::npos;
        for (int code = 0; code <= 14; ++code) {
            const auto c = static_cast<TEncodingCode>(code);
            const AnsiString text = DecodeFromEncoding(bytes, c, true);
            const std::string saved = EncodeToEncoding(text, c, Settings(true, iteration % 2 == 1));
            (void)DecodeNumericEntitiesToWide(text);
            // Without references of their own, UTF-8 and the ISO pages come back whole.
            if (!hasAmpersand && (c == kEncUtf8 || (c >= kEncIso8859_1 && c <= kEncIso8859_9))) {
                std::string expected = bytes;
                if (c == kEncUtf8 && expected.rfind("\xEF\xBB\xBF", 0) == 0)
                    expected.erase(0, 3);
                ASSERT_EQ(saved, expected) << "code " << code << " input " << testing::PrintToString(bytes);
            }
        }
    }
}

// Long lines of ASCII runs of every length among letters of two and three bytes: the text is
// what a character-by-character reading gives (the page's byte, else the reference), and it
// saves to the same bytes.
TEST_F(EncodingsTest, MixedLettersDecodeAsOneCharacterAtATimeAndSaveBack)
{
    const platform::CodePage& ansi = platform::AnsiCodePageTable();
    const char32_t letters[] = {0xF3, 0x105, 0x142, 0x17C, 0x104, 0x44F, 0x3B1, 0x7FF, 0x80, 0x20AC, 0x201E, 0x4E2D};
    std::mt19937 rng(20261216);
    for (int iteration = 0; iteration < 400; ++iteration) {
        std::string bytes, expected;
        while (bytes.size() < 300) {
            const size_t run = rng() % 41;
            for (size_t k = 0; k < run; ++k) {
                const char c = static_cast<char>('!' + rng() % 90);
                if (c == '&')
                    continue;
                bytes += c;
                expected += c;
            }
            const char32_t cp = letters[rng() % std::size(letters)];
            if (cp < 0x800) {
                bytes += static_cast<char>(0xC0 | (cp >> 6));
                bytes += static_cast<char>(0x80 | (cp & 0x3F));
            } else {
                bytes += static_cast<char>(0xE0 | (cp >> 12));
                bytes += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                bytes += static_cast<char>(0x80 | (cp & 0x3F));
            }
            const int byte = ansi.EncodeChar(cp);
            expected += byte >= 0 ? std::string(1, static_cast<char>(byte)) : "&#" + std::to_string(cp) + ";";
        }
        const AnsiString text = DecodeFromEncoding(bytes, kEncUtf8, true);
        ASSERT_EQ(text, expected) << testing::PrintToString(bytes);
        ASSERT_EQ(EncodeToEncoding(text, kEncUtf8, Settings()), bytes);
    }
}

// Long texts of many kinds of pieces (ASCII, letters in and outside the page, longer
// characters, broken sequences, bytes without a character, references, a lone "&") read
// and written whole agree with each piece read and written alone, which is too short for
// the sixteen-byte blocks: every piece at every place of the blocks and of the output's
// windows.
TEST_F(EncodingsTest, WholeTextsAgreeWithEachPieceAlone)
{
    std::mt19937 rng(4747);
    const auto ascii = [&] {
        std::string run(rng() % 40, 'x');
        for (char& c : run) c = static_cast<char>(' ' + rng() % 95);
        for (char& c : run)
            if (c == '&') c = '+';
        return run;
    };
    // File bytes: UTF-8 and ISO-8859-2 (code 5).
    const std::vector<std::string> utf8Pieces = {"\xC3\xB3", "\xC5\x82", "\xD1\x8F", "\xDF\xBF", "\xE2\x82\xAC",
                                                 "\xE4\xB8\xAD", "\xF0\x9F\x98\x80", "\x80", "\xC3", "\xE2\x82",
                                                 "\xFF", "\xC0\x80"};
    const std::vector<std::string> isoPieces = {"\xB1", "\xB3", "\xBF", "\xA4", "\xFF", "\x80", "\x9F", "\xE6"};
    // Internal text (Windows-1250): letters, references in and outside the page, a lone "&".
    const std::vector<std::string> textPieces = {"\xB9", "\xB3", "\xBF", "\x80", "\x84", "\xFF", "&#1103;", "&#20013;",
                                                 "&#243;", "&#55357;&#56832;", "&", "&amp;", "\x98"};
    for (const auto& [code, pieces, decode] :
         {std::tuple{kEncUtf8, &utf8Pieces, true}, std::tuple{TEncodingCode{5}, &isoPieces, true},
          std::tuple{kEncUtf8, &textPieces, false}, std::tuple{TEncodingCode{5}, &textPieces, false}}) {
        for (int round = 0; round < 40; ++round) {
            std::string whole, expected;
            while (whole.size() < 5000) {
                std::string piece = rng() % 3 == 0 ? ascii() : (*pieces)[rng() % pieces->size()];
                // Pieces are separated by ASCII so that each reads alone as in the whole.
                piece += ascii() + "x";
                whole += piece;
                expected += decode ? DecodeFromEncoding(piece, code, true) : EncodeToEncoding(piece, code, Settings());
            }
            SCOPED_TRACE(::testing::Message() << "code " << int(code) << (decode ? " decoded" : " encoded") << ", round "
                                              << round);
            if (decode)
                ASSERT_EQ(DecodeFromEncoding(whole, code, true), expected);
            else
                ASSERT_EQ(EncodeToEncoding(whole, code, Settings()), expected);
        }
    }
}

// Pages people write, of long lines and short ones: each piece of the page with its bytes in
// UTF-8, its internal text (Windows-1250 bytes, a reference "&#N;" for anything else) and
// the bytes it is saved as in UTF-8, in UTF-8 with every reference turned into its
// character, and in ISO-8859-2, all spelled out here by hand. The page, pieces joined at
// random, reads and saves as the pieces one after the other, whole and in pieces.
TEST_F(EncodingsTest, PagesOfManyLettersReadAndSaveAsTheirPiecesSpelledOut)
{
    struct Piece {
        std::string file;   // UTF-8
        std::string text;   // internal
        std::string utf8;   // saved as UTF-8
        std::string all;    // saved as UTF-8, every reference its character
        std::string iso;    // saved as ISO-8859-2
    };
    const std::vector<Piece> pieces = {
        {"Hello world. ", "Hello world. ", "Hello world. ", "Hello world. ", "Hello world. "},
        {"\t<p class=\"x\">", "\t<p class=\"x\">", "\t<p class=\"x\">", "\t<p class=\"x\">", "\t<p class=\"x\">"},
        {"\r", "\r", "\r", "\r", "\r"},
        {"\n", "\n", "\n", "\n", "\n"},
        {"\r\n", "\r\n", "\r\n", "\r\n", "\r\n"},
        // Cyrillic П (U+041F), ж (U+0436), Chinese 中 (U+4E2D), full stop 。 (U+3002): outside both pages.
        {"\xD0\x9F", "&#1055;", "\xD0\x9F", "\xD0\x9F", "&#1055;"},
        {"\xD0\xB6", "&#1078;", "\xD0\xB6", "\xD0\xB6", "&#1078;"},
        {"\xE4\xB8\xAD", "&#20013;", "\xE4\xB8\xAD", "\xE4\xB8\xAD", "&#20013;"},
        {"\xE3\x80\x82", "&#12290;", "\xE3\x80\x82", "\xE3\x80\x82", "&#12290;"},
        // Greek α (U+03B1), the last of two bytes (U+07FF), the first of three (U+0800), U+FFFD.
        {"\xCE\xB1", "&#945;", "\xCE\xB1", "\xCE\xB1", "&#945;"},
        {"\xDF\xBF", "&#2047;", "\xDF\xBF", "\xDF\xBF", "&#2047;"},
        {"\xE0\xA0\x80", "&#2048;", "\xE0\xA0\x80", "\xE0\xA0\x80", "&#2048;"},
        {"\xEF\xBF\xBD", "&#65533;", "\xEF\xBF\xBD", "\xEF\xBF\xBD", "&#65533;"},
        // The last of four digits and the first of five (U+270F, U+2710).
        {"\xE2\x9C\x8F", "&#9999;", "\xE2\x9C\x8F", "\xE2\x9C\x8F", "&#9999;"},
        {"\xE2\x9C\x90", "&#10000;", "\xE2\x9C\x90", "\xE2\x9C\x90", "&#10000;"},
        // Polish ą ł ó, the euro sign and „ of three bytes: bytes of Windows-1250; no euro in ISO-8859-2.
        {"\xC4\x85", "\xB9", "\xC4\x85", "\xC4\x85", "\xB1"},
        {"\xC5\x82", "\xB3", "\xC5\x82", "\xC5\x82", "\xB3"},
        {"\xC3\xB3", "\xF3", "\xC3\xB3", "\xC3\xB3", "\xF3"},
        {"\xE2\x82\xAC", "\x80", "\xE2\x82\xAC", "\xE2\x82\xAC", "&#8364;"},
        {"\xE2\x80\x9E", "\x84", "\xE2\x80\x9E", "\xE2\x80\x9E", "&#8222;"},
        // A character of four bytes (U+1F600).
        {"\xF0\x9F\x98\x80", "&#128512;", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "&#128512;"},
        // References written as text: one to a character outside the page becomes it; one to
        // a character of the page stays, unless every reference turns.
        {"&#20013;", "&#20013;", "\xE4\xB8\xAD", "\xE4\xB8\xAD", "&#20013;"},
        {"&#1055;", "&#1055;", "\xD0\x9F", "\xD0\x9F", "&#1055;"},
        {"&#0001055;", "&#0001055;", "\xD0\x9F", "\xD0\x9F", "&#0001055;"},
        {"&#000000001055;", "&#000000001055;", "\xD0\x9F", "\xD0\x9F", "&#000000001055;"},
        {"&#x41;", "&#x41;", "&#x41;", "A", "&#x41;"},
        {"&#X4E2D;", "&#X4E2D;", "\xE4\xB8\xAD", "\xE4\xB8\xAD", "&#X4E2D;"},
        {"&#65;", "&#65;", "&#65;", "A", "&#65;"},
        {"&#261;", "&#261;", "&#261;", "\xC4\x85", "&#261;"},
        {"&#8364;", "&#8364;", "&#8364;", "\xE2\x82\xAC", "&#8364;"},
        {"&#55357;&#56832;", "&#55357;&#56832;", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "&#55357;&#56832;"},
        {"&#1114111;", "&#1114111;", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF", "&#1114111;"},
        // No references: an entity, broken ones, a value too large, a lone "&".
        {"&amp;", "&amp;", "&amp;", "&amp;", "&amp;"},
        {"&#;", "&#;", "&#;", "&#;", "&#;"},
        {"&#12 ", "&#12 ", "&#12 ", "&#12 ", "&#12 "},
        {"&#x;", "&#x;", "&#x;", "&#x;", "&#x;"},
        {"&#1114112;", "&#1114112;", "&#1114112;", "&#1114112;", "&#1114112;"},
        {"&#99999999;", "&#99999999;", "&#99999999;", "&#99999999;", "&#99999999;"},
        {"& ", "& ", "& ", "& ", "& "},
        {"&&#", "&&#", "&&#", "&&#", "&&#"},
        // Bytes that are not UTF-8 are kept as U+DC00 + byte and written back.
        {"\xFF", "&#56575;", "\xFF", "\xFF", "&#56575;"},
        {"\x80", "&#56448;", "\x80", "\x80", "&#56448;"},
        {"\xE4\xB8x", "&#56548;&#56504;x", "\xE4\xB8x", "\xE4\xB8x", "&#56548;&#56504;x"},
        {"\xC0\xAF", "&#56512;&#56495;", "\xC0\xAF", "\xC0\xAF", "&#56512;&#56495;"},
        {"\xED\xA0\x80", "&#56557;&#56480;&#56448;", "\xED\xA0\x80", "\xED\xA0\x80", "&#56557;&#56480;&#56448;"},
    };
    std::mt19937 rng(1055);
    const ConversionSettings keep = Settings();
    const ConversionSettings turn = Settings(true, true);
    const PieceDecoder decoder(kEncUtf8, true, keep);
    for (int round = 0; round < 60; ++round) {
        Piece page;
        // Some pages are one line longer than the room the decoder reserves at first.
        const size_t size = round % 10 == 0 ? 200000 + rng() % 50000 : 1 + rng() % 3000;
        while (page.file.size() < size) {
            const Piece& piece = pieces[rng() % pieces.size()];
            // Runs of one piece, as a line of Cyrillic or Chinese prose holds them.
            for (size_t repeat = rng() % 3 == 0 ? 1 + rng() % 30 : 1; repeat > 0; --repeat) {
                page.file += piece.file;
                page.text += piece.text;
                page.utf8 += piece.utf8;
                page.all += piece.all;
                page.iso += piece.iso;
            }
        }
        SCOPED_TRACE(::testing::Message() << "round " << round << ", " << page.file.size() << " bytes");
        ASSERT_EQ(DecodeFromEncoding(page.file, kEncUtf8, true, keep), page.text);
        std::string byPieces;
        decoder.AppendTo(byPieces, page.file);
        ASSERT_EQ(byPieces, page.text);
        ASSERT_EQ(decoder.TextSize(page.file), page.text.size());
        ASSERT_EQ(EncodeToEncoding(page.text, kEncUtf8, keep), page.utf8);
        ASSERT_EQ(EncodeToEncoding(page.text, kEncUtf8, turn), page.all);
        ASSERT_EQ(EncodeToEncoding(page.text, 5, keep), page.iso);
        std::string appended = "<!-- -->";
        AppendEncoded(appended, page.text, kEncUtf8, keep);
        ASSERT_EQ(appended, "<!-- -->" + page.utf8);
    }
}

// A text whose last byte leads a letter of two bytes, cut from a longer buffer where the
// letter's second byte follows: the lead alone is a broken sequence, whatever lies after the
// text in memory; read whole (a page decoded at once) and as a piece (a line of an opened
// page, a piece of a searched file) alike.
TEST_F(EncodingsTest, ALeadAsTheLastByteIsNotReadWithTheByteAfterTheText)
{
    const PieceDecoder pieces(kEncUtf8, true, Settings());
    for (size_t ascii = 0; ascii < 40; ++ascii) {
        const std::string buffer = std::string(ascii, 'a') + "\xC5\x82";
        const std::string_view cut(buffer.data(), buffer.size() - 1);
        SCOPED_TRACE(ascii);
        const std::string expected = std::string(ascii, 'a') + DecodeFromEncoding("\xC5", kEncUtf8, true);
        EXPECT_EQ(DecodeFromEncoding(cut, kEncUtf8, true), expected);
        std::string piece;
        pieces.AppendTo(piece, cut);
        EXPECT_EQ(piece, expected);
    }
}

// Wide line breaks are recognised only where every CR and LF byte is a whole unit.
TEST(WideLineBreaks, DetectedOnlyWhereEveryLineBreakIsAUnit)
{
    const struct {
        std::string text;
        WideLineBreaks units;
    } cases[] = {
        {"a\r\nb"s, {}},
        {"a\0\r\0\n\0"s, {2, false}},
        {"\0a\0\n"s, {2, true}},
        {"a\0\0\0\n\0\0\0"s, {4, false}},
        {"\0\0\0a\0\0\0\r"s, {4, true}},
        {"a\0\nb"s, {}},             // the LF stands alone
        {"a\0\n\0\n"s, {}},         // odd length
        {"a\0\n\0b\n"s, {}},        // the second LF is a byte of a unit
        {std::string("ab\0\0", 4), {}},  // no line break at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const WideLineBreaks units = DetectWideLineBreaks(c.text);
        EXPECT_EQ(units, c.units);
        EXPECT_EQ(WidenLineBreaks(NarrowLineBreaks(c.text, units), units), c.text);
    }
}

} // namespace
} // namespace foundation
