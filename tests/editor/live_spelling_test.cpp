#include <gtest/gtest.h>

#include <set>

#include <QCoreApplication>
#include <QThread>

#include "editor/spelling/live_spelling.h"
#include "platform/ansi_text.h"

using namespace editor;

namespace {

std::string Ansi(const char16_t* text) { return platform::Utf16ToAnsi(text); }

// Which characters carry the misspelt bit, as a string of '^' and '.'.
std::string Marks(const std::string& attributes) {
    std::string s;
    for (char a : attributes) s += (static_cast<unsigned char>(a) & kMisspeltBit) ? '^' : '.';
    return s;
}

class FakeSpeller : public TSpellEngine {
public:
    std::set<std::u16string> known;
    std::vector<std::u16string> asked;
    bool IsWordAcceptable(std::u16string_view word) override {
        asked.emplace_back(word);
        return known.count(std::u16string(word)) > 0;
    }
};

class PolishSpellingTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { polish = THunspellEngine::ForLanguage("pl_PL").release(); }
    static void TearDownTestSuite() { delete polish; }
    static THunspellEngine* polish;
};
THunspellEngine* PolishSpellingTest::polish = nullptr;

TEST_F(PolishSpellingTest, MisspeltPolishWordsAreMarkedCorrectOnesAreNot) {
    ASSERT_EQ(polish->DictionaryEncoding(), "ISO8859-2");
    struct Case {
        const char16_t* line;
        const char* marks;
    };
    const Case cases[] = {
        {u"Zażółć gęślą jaźń", "................."},
        {u"Zażułć gęślą", "^^^^^^......"},
        {u"<b>źdźbło</b> krzesło", "....................."},
        {u"<b>krzeslo</b> ok", "...^^^^^^^......."},
        {u"pchnąć w tę łódź jeżż", ".................^^^^"},
    };
    for (const auto& c : cases) {
        const std::string text = Ansi(c.line);
        std::string attrs(text.size(), '\0');
        DoLiveCheckSpelling(text, attrs, -1, true, polish);
        EXPECT_EQ(Marks(attrs), c.marks) << platform::AnsiToQString(text).toStdString();
    }
}

TEST_F(PolishSpellingTest, EnglishDictionaryIsUtf8AndWorksToo) {
    auto english = THunspellEngine::ForLanguage("en_US");
    EXPECT_EQ(english->DictionaryEncoding(), "UTF-8");
    EXPECT_TRUE(english->IsWordAcceptable(u"house"));
    EXPECT_FALSE(english->IsWordAcceptable(u"hoouse"));
    // Cyrillic cannot be held by the Polish dictionary's encoding: never acceptable.
    EXPECT_FALSE(polish->IsWordAcceptable(u"дом"));
    EXPECT_TRUE(polish->IsWordAcceptable(u"żółw"));
}

TEST(LiveSpellingTest, CheckTextSkipsMarkupAndHonoursTheFilter) {
    struct Case {
        const char* line;
        std::string attributes;  // one byte per character; empty means all 0
        int filter;
        bool skipMarkup;
        std::u16string expected;
    };
    const Case cases[] = {
        // Markup parts words with a break, which no blank beside it outweighs.
        {"<b>Tset</b> ok", "", -1, true, u"Tset\uFFFCok"},
        {"<b>Tset</b> ok", "", -1, false, u"<b>Tset</b> ok"},
        // A word partly in another attribute splits into two pieces.
        {"abcdef", std::string("\x01\x01\x02\x02\x01\x01", 6), 1, false, u"ab\uFFFCef"},
        // The stand-in of a letter outside the code page is that letter.
        {"&#209;and\xFA &#1046;", "", -1, true, u"\u00D1and\u00FA \u0416"},
        // Bits 6 and 7 are ignored by the filter.
        {"abc", std::string("\x41\x81\x01", 3), 1, false, u"abc"},
        // A tag never closed on the line is checked as text.
        {"tekst <a href", "", -1, true, u"tekst <a href"},
        {"<i>a</i>  ", "", -1, true, u"a"},
    };
    for (const auto& c : cases) {
        const std::string attrs = c.attributes.empty() ? std::string(strlen(c.line), '\x01') : c.attributes;
        const TCheckText check = BuildCheckText(c.line, attrs, c.filter, c.skipMarkup);
        EXPECT_EQ(check.text, c.expected) << c.line;
        ASSERT_EQ(check.positions.size(), check.text.size()) << c.line;
    }
    const TCheckText tset = BuildCheckText("<b>Tset</b> ok", std::string(14, '\0'), -1, true);
    EXPECT_EQ(std::vector<int>(tset.positions.begin(), tset.positions.begin() + 4), (std::vector<int>{3, 4, 5, 6}));
    // A stand-in reaches over its bytes; one held as text is its characters.
    const std::string line = "&#209;a &#209;";
    const TCheckText standIn = BuildCheckText(line, std::string(line.size(), '\0'), -1, false,
                                              [](size_t offset) { return offset == 8; });
    EXPECT_EQ(standIn.text, u"\u00D1a &#209;");
    EXPECT_EQ(std::vector<int>(standIn.positions.begin(), standIn.positions.begin() + 4), (std::vector<int>{0, 6, -1, 8}));
    EXPECT_EQ(std::vector<int>(standIn.ends.begin(), standIn.ends.begin() + 4), (std::vector<int>{6, 7, -1, 9}));
}

TEST(LiveSpellingTest, MarksLandAtLinePositionsAndKeepOtherBits) {
    FakeSpeller speller;
    speller.known = {u"ok"};
    std::string attrs(14, '\x03');
    attrs[4] = static_cast<char>(0x83);
    DoLiveCheckSpelling("<b>Tset</b> ok", attrs, -1, true, &speller);
    EXPECT_EQ(Marks(attrs), "...^^^^.......");
    EXPECT_EQ(static_cast<unsigned char>(attrs[3]), 0x83);
    EXPECT_EQ(static_cast<unsigned char>(attrs[0]), 0x03);
    EXPECT_EQ(speller.asked, (std::vector<std::u16string>{u"Tset", u"ok"}));

    // Filter pieces are separate words; numbers and quotes are no words.
    speller.asked.clear();
    std::string split("\x01\x01\x02\x02\x01\x01 \x01\x01\x01 \x01\x01\x01\x01", 15);
    DoLiveCheckSpelling("abcdef 123 'ab'", split, 1, false, &speller);
    EXPECT_EQ(speller.asked, (std::vector<std::u16string>{u"ab", u"ef", u"ab"}));

    // A word with a stand-in is marked over all its bytes and asked for whole.
    speller.asked.clear();
    std::string withStandIn(10, '\x01');
    DoLiveCheckSpelling("&#209;x ok", withStandIn, 1, false, &speller);
    EXPECT_EQ(Marks(withStandIn), "^^^^^^^...");
    EXPECT_EQ(speller.asked, (std::vector<std::u16string>{u"\u00D1x", u"ok"}));

    // An attribute buffer shorter than the text limits the check.
    std::string shortAttrs(2, '\0');
    DoLiveCheckSpelling("xy zz", shortAttrs, -1, false, &speller);
    EXPECT_EQ(Marks(shortAttrs), "^^");
    DoLiveCheckSpelling("xy", shortAttrs, -1, false, nullptr);  // no speller: nothing
}

} // namespace

// The shared speller's first load on a worker: the caller is not held up, is called back on
// the application's thread once the dictionary is in, and the engine carries the words of
// the preparation (the user's own). A preparation set later reaches the engine made already.
TEST(SharedSpellerTest, LoadsOnAWorkerCallsBackOnTheApplicationThreadWithTheUserWords) {
    SetSharedSpellerPreparation([](THunspellEngine& engine) { engine.AddWord(u"zzyxqv"); });
    bool called = false;
    bool onApplicationThread = false;
    THunspellEngine* engine = LoadedSharedSpeller("en_GB", [&] {
        called = true;
        onApplicationThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    // The dictionary takes far longer to read than this call: nothing yet.
    ASSERT_EQ(engine, nullptr);
    for (int i = 0; i < 2000 && !called; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(10);
    }
    ASSERT_TRUE(called);
    EXPECT_TRUE(onApplicationThread);
    engine = LoadedSharedSpeller("en_GB");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(SharedSpeller("en_GB"), engine);
    const struct {
        const char16_t* word;
        bool accepted;
    } cases[] = {{u"colour", true}, {u"zzyxqv", true}, {u"colourr", false}, {u"qqwwee", false}};
    for (const auto& c : cases) EXPECT_EQ(engine->IsWordAcceptable(c.word), c.accepted);

    SetSharedSpellerPreparation([](THunspellEngine& e) { e.AddWord(u"qqwwee"); });
    EXPECT_TRUE(engine->IsWordAcceptable(u"qqwwee"));
    SetSharedSpellerPreparation({});
}

// A caller that needs the dictionary now waits for a load under way and gets the same engine.
TEST(SharedSpellerTest, AWaitingCallerGetsTheEngineOfTheLoadUnderWay) {
    EXPECT_EQ(LoadedSharedSpeller("en_US"), nullptr);
    THunspellEngine* engine = SharedSpeller("en_US");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(LoadedSharedSpeller("en_US"), engine);
    EXPECT_TRUE(engine->IsWordAcceptable(u"color"));
    EXPECT_EQ(SharedSpeller("xx_NONE"), nullptr);
}
