#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include <QCoreApplication>
#include <QThread>

#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"
#include "memo_test_support.h"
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
    // An answer given once is given again, until the dictionary takes the word.
    EXPECT_FALSE(english->IsWordAcceptable(u"vorlanese"));
    EXPECT_FALSE(english->IsWordAcceptable(u"vorlanese"));
    english->AddWord(u"vorlanese");
    EXPECT_TRUE(english->IsWordAcceptable(u"vorlanese"));
    EXPECT_TRUE(english->IsWordAcceptable(u"house"));
    EXPECT_FALSE(english->IsWordAcceptable(u"hoouse"));
}

// The page's language decides its dictionary, read from the root element near the top; a
// change of the text is seen at once, and a page of one long line is not read whole.
TEST_F(PolishSpellingTest, APageIsSpelledInTheLanguageItsRootElementDeclares) {
    TMemoSource model;
    const std::string body(1 << 20, 'a');
    model.Lines().Assign({"<!DOCTYPE html><html lang=\"en-US\"><body>" + body + "</body></html>"});
    EXPECT_EQ(DictionaryForModel(model), "en_US");
    EXPECT_EQ(SpellerForModel(model), SharedSpeller("en_US"));
    model.SetCaretPos(27, 0);
    model.InsertAtCaret("x");  // lang="xen-US": no dictionary of it
    EXPECT_EQ(DictionaryForModel(model), ActiveDictionary());
    model.Lines().Assign({"<!-- " + body + " --><html lang=\"en-US\">"});
    EXPECT_EQ(DictionaryForModel(model), ActiveDictionary());
    model.Lines().Assign({"<!DOCTYPE html>", "<!-- notes -->", "<html", " lang=\"en-US\">", body});
    EXPECT_EQ(DictionaryForModel(model), "en_US");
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

// Words with a 'q', ending in 'x' or holding a Cyrillic Pe are wrong; the rest right.
class RuleSpeller : public TSpellEngine {
public:
    bool IsWordAcceptable(std::u16string_view word) override {
        return word.find(u'q') == std::u16string_view::npos && word.back() != u'x' &&
               word.find(u'\u041F') == std::u16string_view::npos;
    }
};

struct SpellConfig {
    const char* name;
    TSpellOptions options;
};

std::vector<SpellConfig> SpellConfigs() {
    std::vector<SpellConfig> configs(3);
    configs[0].name = "markup skipped, every option";
    configs[0].options.HTML = configs[0].options.Upcase = configs[0].options.Numbers = true;
    configs[0].options.Internet = configs[0].options.Abbreviations = configs[0].options.Repeated = true;
    configs[1].name = "markup checked, repetitions";
    configs[1].options.Repeated = true;
    configs[2].name = "markup skipped, no option";
    configs[2].options.HTML = true;
    return configs;
}

// A long line typed along in a model with live spelling on has its marks laid again only
// around each change, from what its colouring kept; they must be the marks a check of the
// whole line gives, on pages of markup and of prose, with blanks, tabs and references, with
// markup skipped and checked.
TEST(LiveSpellingTest, ALongLineTypedAlongIsMarkedAsTheWholeLine) {
    TSyntaxParser parser;
    parser.SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
    ASSERT_FALSE(parser.SyntaxScheme().SyntaxBlocks.empty());
    const int filter = parser.SyntaxScheme().SyntaxBlocks.front().FIText;
    const int referenceAttribute = parser.SyntaxScheme().SyntaxBlocks.front().FIIdentifier;
    RuleSpeller speller;
    const std::vector<std::string> plain = {"word", "quick", "the the", "The", "the", "Mr.", "e.g.", "www.qq.pl",
                                            "a@qq.pl", "qux", "don't", "'quoted'", "ABQ", "x1q", "&#1055;a",
                                            "&#1056;q", "&lt;", "&gt;", "<b>", "</b>", "<p class=\"q\">", "a<q",
                                            "<!-- qq -->", "<?php $q; ?>", "fox.", "box", "\xa0", "snake_q"};
    const std::vector<std::string> typed = {"q", " ", "<", ">", "the ", "\t", ".", "&#1055;", "<b>", "</b>", "x",
                                            "'", "@", "-->", "<!--", "\"", "www.", "the", "&gt;", "&lt;", "a",
                                            "< ", "> ", "the "};
    // Typing into prose opens no comment, string or script, which would colour the rest of
    // the line again: what changes for the marks is only what the marks see.
    const std::vector<std::string> typedInProse = {"q", " ", ">", "< ", "> ", "the ", "the", "\t", ".",
                                                   "x", "'", "@", "www.", "&lt;", "&gt;", "&#1055;", "Mr."};
    // Prose with a tag now and then: a '<' typed before a blank opens markup that the
    // colouring does not see, up to a '>' far away.
    const std::vector<std::string> prose = {"the", "the", "The", "qq", "word", "fox.", "Mr.", "box", "www.q.pl"};
    std::mt19937 random(20261218);
    for (int page = 0; page < 4; ++page) {
        TSpellOptions options;
        options.HTML = page < 2;
        const bool markup = page % 2 == 0;
        SCOPED_TRACE(std::string(options.HTML ? "markup skipped" : "markup checked") + (markup ? ", markup" : ", prose"));
        std::string line;
        while (line.size() < 80000) {
            if (markup)
                line += plain[random() % plain.size()];
            else
                line += random() % 2000 ? prose[random() % prose.size()] : (random() % 2 ? "<b>" : "</b>");
            line += random() % 3 ? " " : (random() % 2 ? "\t" : "  ");
        }
        TMemoSource model;
        model.SetOptions(TStringsOptions::FromBits(kDefaultStringsOptions | (1u << soUseTabCharacter)));
        model.Lines().Assign({line, "after qq", line.substr(0, 70000)});
        model.SetSyntaxParser(&parser);
        SetLiveSpelling(model, &speller, options.HTML);
        model.GetLineAttributes(0);
        int place = static_cast<int>(line.size()) / 2;
        for (int round = 0; round < 40; ++round) {
            const std::vector<std::string>& pieces = markup ? typed : typedInProse;
            // Now and then the marks are laid between two keys, as a paint lays them.
            std::string done;
            if (round % 10 == 9) {
                // Two keys far apart with no paint between: what each colouring kept adds up.
                for (int far = 0; far < 2; ++far) {
                    const std::string& text = model.LineStore().RawRef(0);
                    const int at = static_cast<int>((static_cast<size_t>(place) + far * text.size() / 2) % text.size());
                    model.SetCaretPos(model.StoredToDisplayColumn(text, at), 0);
                    model.InsertAtCaret(" qq ");
                    done += " ' qq ' at " + std::to_string(at);
                }
            } else {
                done = test::TypeAlongFirstLine(
                    model, random, place, [&] { return pieces[random() % pieces.size()]; },
                    [&] {
                        if (random() % 3 == 0) model.GetLineAttributes(0);
                    });
            }
            SCOPED_TRACE("round " + std::to_string(round) + ":" + done);
            const std::string& text = model.LineStore().RawRef(0);
            const std::string held = model.GetLineAttributes(0);
            std::string whole;
            parser.InitColorBuffer(0, text, whole);
            parser.ParseLine(text, 0, whole);
            DoLiveCheckSpelling(text, whole, filter, options, &speller, {}, referenceAttribute);
            ASSERT_EQ(held.size(), whole.size());
            if (held != whole) {
                const auto at = std::mismatch(held.begin(), held.end(), whole.begin()).first - held.begin();
                FAIL() << "marks differ at " << at << " of " << text.size() << ": \""
                       << text.substr(static_cast<size_t>(std::max<long>(at - 40, 0)), 80) << "\" "
                       << Marks(held.substr(static_cast<size_t>(std::max<long>(at - 40, 0)), 80)) << " against "
                       << Marks(whole.substr(static_cast<size_t>(std::max<long>(at - 40, 0)), 80));
            }
        }
        model.SetSyntaxParser(nullptr);
    }
}

// Switching live spelling on and off, or again after the dictionary took a word, lays and
// takes the marks without colouring the page again.
TEST(LiveSpellingTest, SwitchingSpellingKeepsTheColours) {
    TSyntaxParser parser;
    parser.SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
    TMemoSource model;
    const std::string longLine = "<p>" + [] {
        std::string words;
        while (words.size() < 100000) words += "ok tset ";
        return words;
    }() + "</p>";
    model.Lines().Assign({"<p>ok tset</p>", longLine});
    model.SetSyntaxParser(&parser);
    int parsed = 0;
    model.LineParsedHook = [&](TCustomMemoSource&, int, const std::string&, std::string&) { ++parsed; };
    model.GetLineAttributes(0);
    model.GetLineAttributes(1);
    const int coloured = parsed;
    const auto marks = [&](int line) { return Marks(model.GetLineAttributes(line)); };
    const std::string none = marks(0), noneLong = marks(1);
    EXPECT_EQ(none.find('^'), std::string::npos);
    FakeSpeller speller;
    speller.known = {u"ok"};
    SetLiveSpelling(model, &speller, true);
    EXPECT_EQ(marks(0), "......^^^^....");
    EXPECT_EQ(marks(1).substr(0, 16), "......^^^^....^^");
    speller.known.insert(u"tset");  // the dictionary took the word
    SetLiveSpelling(model, &speller, true);
    EXPECT_EQ(marks(0), none);
    EXPECT_EQ(marks(1), noneLong);
    speller.known.erase(u"tset");
    SetLiveSpelling(model, &speller, true);
    EXPECT_EQ(marks(1).substr(0, 16), "......^^^^....^^");
    SetLiveSpelling(model, nullptr, true);
    EXPECT_EQ(marks(0), none);
    EXPECT_EQ(marks(1), noneLong);
    EXPECT_EQ(parsed, coloured);
    model.LineParsedHook = nullptr;
    model.SetSyntaxParser(nullptr);
}

// A long line is checked whole a piece at a time; its marks must be those of one check of
// it all, wherever the pieces end: in a repetition, an address, a tag or a run of blanks.
TEST(LiveSpellingTest, ALongLineCheckedWholeIsMarkedAsInOneCheck) {
    RuleSpeller speller;
    const std::vector<std::string> words = {"the", "the", "qq", "word", "Mr.", "www.q.pl", "a@q.pl", "x1q",
                                            "&#1055;a", "<b>", "</b>", "<i class=\"q a\">", "<", ">", "[qq]"};
    std::mt19937 random(20261220);
    for (const SpellConfig& config : SpellConfigs()) {
        for (int page = 0; page < 3; ++page) {
            SCOPED_TRACE(std::string(config.name) + ", page " + std::to_string(page));
            std::string text;
            while (text.size() < (1u << 20)) {
                const std::string& w = words[random() % (page == 0 ? 4 : words.size())];
                text += w;
                // Now and then a long run of blanks, or a tag left open for long.
                text += random() % 5000 == 0 ? std::string(3000, ' ') : (random() % 3 ? " " : "\t");
                if (page == 2 && random() % 3000 == 0) text += "<span title=\"" + std::string(70000, 'q') + "\">";
            }
            std::string colours(text.size(), '\0');
            for (size_t i = 0, inside = 0; i < text.size(); ++i) {
                if (text[i] == '[') inside = 1;
                colours[i] = static_cast<char>(inside);
                if (text[i] == ']') inside = 0;
            }
            std::string pieces = colours;
            TLineMarksKept kept;
            LiveCheckLine(text, pieces, 0, config.options, &speller, {}, -1, &kept);
            std::string whole = colours;
            DoLiveCheckSpelling(text, whole, 0, config.options, &speller, {}, -1);
            if (pieces != whole) {
                const auto at = std::mismatch(pieces.begin(), pieces.end(), whole.begin()).first - pieces.begin();
                const size_t from = static_cast<size_t>(std::max<long>(at - 40, 0));
                FAIL() << "marks differ at " << at << ": \"" << text.substr(from, 80) << "\" "
                       << Marks(pieces.substr(from, 80)) << " against " << Marks(whole.substr(from, 80));
            }
        }
    }
}

// The marks of a line changed here and there are laid again around the changes only (the
// first and last characters that kept their text and colours keep their marks); they must be
// the marks of a check of the whole line. Colours come from the text ("[...]" is not prose),
// so a typed '[' or ']' changes them far from itself, as a colouring would. Changes are small
// and often near the places the check goes on from, one or several between two checks.
TEST(LiveSpellingTest, MarksLaidAgainAroundEachChangeAreTheWholeLinesMarks) {
    RuleSpeller speller;
    const auto literalAt = [](const std::string& text) {
        return [&text](size_t offset) { return text.compare(offset, 7, "&#1056;") == 0; };
    };
    const auto colours = [](const std::string& text) {
        std::string a(text.size(), '\0');
        bool inside = false;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '[') inside = true;
            a[i] = inside ? '\x01' : '\0';
            if (text[i] == ']') inside = false;
        }
        return a;
    };
    const std::vector<std::string> words = {"the", "the", "The", "qq", "word", "fox.", "Mr.", "box", "www.q.pl",
                                            "a@q.pl", "don't", "'qq'", "ABQ", "x1q", "&#1055;a", "&#1056;q", "&lt;",
                                            "<b>", "</b>", "<i class=\"q\">", "[qq]", "e.g.", "snake_q", "\xa0"};
    const std::vector<std::string> typed = {"q", " ", "<", ">", "< ", "> ", "the ", "the", "\t", ".", "x", "'",
                                            "@", "www.", "&lt;", "&gt;", "&#1055;", "Mr.", "[", "]", "  "};
    std::mt19937 random(20261219);
    for (const SpellConfig& config : SpellConfigs()) {
        for (const bool tagsRare : {false, true}) {
            SCOPED_TRACE(std::string(config.name) + (tagsRare ? ", tags rare" : ", tags often"));
            std::string text;
            while (text.size() < 60000) {
                const std::string& w = words[random() % words.size()];
                text += tagsRare && w.find_first_of("<[&") != std::string::npos && random() % 1000 ? "the" : w;
                text += random() % 3 ? " " : (random() % 2 ? "\t" : "  ");
            }
            std::string attributes = colours(text);
            std::string before = attributes;  // the colours of the text as it is
            TLineMarksKept kept;
            LiveCheckLine(text, attributes, 0, config.options, &speller, literalAt(text), -1, &kept);
            bool laid = true;
            int place = static_cast<int>(text.size()) / 2;
            for (int round = 0; round < 300; ++round) {
                std::string done;
                for (int e = 0, edits = 1 + static_cast<int>(random() % 3); e < edits; ++e) {
                    if (random() % 6 == 0) place = static_cast<int>(random() % (text.size() + 1));
                    // Now and then the line's last '>' goes: the tag before it stays open.
                    const bool lastClose = random() % 30 == 0 && text.rfind('>') != std::string::npos;
                    if (lastClose) place = static_cast<int>(text.rfind('>'));
                    place = std::clamp(place, 0, static_cast<int>(text.size()));
                    std::string after = text;
                    std::string marks = attributes;  // moved with the text, as the line store moves them
                    const size_t at = static_cast<size_t>(place);
                    if (lastClose || random() % 4 == 0) {
                        const size_t count = std::min<size_t>(lastClose ? 1 : 1 + random() % 6, text.size() - at);
                        after.erase(at, count);
                        marks.erase(at, count);
                        done += " delete " + std::to_string(count) + " at " + std::to_string(at);
                    } else {
                        const std::string& piece = typed[random() % typed.size()];
                        after.insert(at, piece);
                        marks.insert(at, std::string(piece.size(), '\0'));
                        done += " '" + piece + "' at " + std::to_string(at);
                        place += static_cast<int>(piece.size());
                    }
                    // What kept its text and colours at the start and at the end keeps its marks.
                    const std::string now = colours(after);
                    const size_t most = std::min(text.size(), after.size());
                    size_t head = 0, tail = 0;
                    while (head < most && text[head] == after[head] && before[head] == now[head]) ++head;
                    while (tail < most - head && text[text.size() - 1 - tail] == after[after.size() - 1 - tail] &&
                           before[before.size() - 1 - tail] == now[now.size() - 1 - tail])
                        ++tail;
                    attributes = now;
                    for (size_t i = 0; i < after.size(); ++i)
                        if (i < head || i >= after.size() - tail)
                            attributes[i] = static_cast<char>(attributes[i] | (marks[i] & kMisspeltBit));
                    kept.Before = laid ? static_cast<int>(head) : std::min(kept.Before, static_cast<int>(head));
                    kept.After = laid ? static_cast<int>(tail) : std::min(kept.After, static_cast<int>(tail));
                    text = after;
                    before = now;
                    laid = false;
                    if (random() % 3 == 0) {
                        LiveCheckLine(text, attributes, 0, config.options, &speller, literalAt(text), -1, &kept);
                        laid = true;
                    }
                }
                SCOPED_TRACE("round " + std::to_string(round) + ":" + done);
                if (!laid) LiveCheckLine(text, attributes, 0, config.options, &speller, literalAt(text), -1, &kept);
                laid = true;
                std::string whole = colours(text);
                DoLiveCheckSpelling(text, whole, 0, config.options, &speller, literalAt(text), -1);
                if (attributes != whole) {
                    const auto at = std::mismatch(attributes.begin(), attributes.end(), whole.begin()).first -
                                    attributes.begin();
                    const size_t from = static_cast<size_t>(std::max<long>(at - 40, 0));
                    FAIL() << "marks differ at " << at << " of " << text.size() << ": \"" << text.substr(from, 80)
                           << "\" " << Marks(attributes.substr(from, 80)) << " against "
                           << Marks(whole.substr(from, 80));
                }
            }
        }
    }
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
