/*
 * These tests check the small text tools: word correction, filler text, line wrapping with a
 * prefix and suffix, and word detection before the caret. The correction tests share a fixture
 * that writes a table file to an isolated folder and loads it. The other tests call free functions
 * or a seeded generator and need no files. Results are compared exactly where the input fixes
 * them, and by pattern or by parts where random choice plays in.
 */
#include <gtest/gtest.h>

#include <regex>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/str_search.h"
#include "tools/auto_correct.h"
#include "tools/embrace.h"
#include "tools/lorem_ipsum.h"

using namespace tools;
using documents::Txt;

namespace {

// SetUp installs the case alphabet for the whole process, because the rows change the case of
// Polish letters. TearDown takes it back so that later tests don't inherit it.
class AutoCorrectCases : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::InstallCodePageCaseAlphabet();
        file = (env.Root() / "autocorr.dat").string();
        // The lines cover the table's edge cases: one without "=", one with an empty replacement
        // and a second entry for "teh". The rows below show that "nic" stays unchanged and that
        // the first "teh" wins.
        vorlan::test::WriteFileBytes(file, Txt("teh=the\r\nbez linii\r\nżółw=łódź\r\nnic=\r\nteh=second\r\n"));
        table.LoadTable(file);
    }
    void TearDown() override { foundation::ResetCaseAlphabet(); }
    // The word is corrected in place and returned, while the changed flag goes to last. Read last
    // only after the call it belongs to.
    AnsiString Correct(const char* utf8, bool capitals = true, bool replace = true) {
        AnsiString w = Txt(utf8);
        last = AutoCorrectWord(w, table, capitals, replace);
        return w;
    }
    TAutoCorrect table;
    AnsiString file;
    bool last = false;
};

TEST_F(AutoCorrectCases, CasePatterns) {
    struct Row {
        const char* typed;
        const char* expected;
        bool changed;
    };
    // The two-capitals rule needs a lower-case letter after them: "PIes" becomes "Pies", but "PIE"
    // and "PI" stay. "P1e" stays too, as its second character is no capital.
    const Row rows[] = {
        {"THe", "The", true},
        {"teh", "the", true},      {"Teh", "The", true},     {"TEH", "THE", true}, {"tEh", "the", true},
        {"ŻÓłw", "Łódź", true},    {"ŻÓŁW", "ŁÓDŹ", true},   {"żółw", "łódź", true},
        {"PIes", "Pies", true},    {"PIE", "PIE", false},    {"PI", "PI", false},  {"P1e", "P1e", false},
        {"nic", "nic", false},     {"", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        EXPECT_EQ(Correct(r.typed), Txt(r.expected));
        EXPECT_EQ(last, r.changed);
    }
}

TEST_F(AutoCorrectCases, TwoCapitalsThenTableTakesTheCorrectedCase) {
    // "THe" becomes "The" by the first rule; the table then answers in that case.
    EXPECT_EQ(Correct("THe"), "The");
    // "TEh" first becomes "Teh", which the table then answers with "The".
    EXPECT_EQ(Correct("TEh"), "The");
    EXPECT_EQ(Correct("TEh", false, true), "the");  // mixed case: the replacement in lower case
    EXPECT_EQ(Correct("TEh", true, false), "Teh");
}

TEST_F(AutoCorrectCases, MissingFileGivesEmptyTableAndTheFirstSaveCreatesIt) {
    TAutoCorrect fresh;
    const std::string path = (env.Root() / "new" / "autocorr.dat").string();
    std::filesystem::create_directories(env.Root() / "new");
    fresh.LoadTable(path);
    EXPECT_TRUE(fresh.Lines.empty());
    fresh.Lines.push_back("abc=def");
    // SaveTable takes no path, so it writes to the one given to LoadTable, even though that file
    // did not exist.
    fresh.SaveTable();
    EXPECT_EQ(vorlan::test::ReadFileBytes(path), "abc=def\r\n");
}

TEST(LoremIpsum, VocabularyAndWordsMode) {
    TLoremIpsum g(7);
    EXPECT_EQ(g.Words.size(), 178u);
    TLoremOptions o;
    o.Mode = TLoremMode::Words;
    o.Count = 3;
    o.RandomQuestions = false;
    EXPECT_EQ(GenerateLoremIpsum(g, o), "<p>Lorem ipsum dolor. </p>");
    o.Count = 7;
    const AnsiString seven = GenerateLoremIpsum(g, o);
    // Five opening words are fixed and the last two are drawn at random, so only their form can be
    // checked.
    EXPECT_TRUE(std::regex_match(seven, std::regex("<p>Lorem ipsum dolor sit amet [a-z]+ [a-z]+\\. </p>"))) << seven;
}

TEST(LoremIpsum, ParagraphsListsAndTheSeed) {
    TLoremOptions o;
    o.Count = 2;
    o.SentenceCount = 1;
    TLoremIpsum a(42), b(42);
    const AnsiString one = GenerateLoremIpsum(a, o);
    EXPECT_EQ(one, GenerateLoremIpsum(b, o));  // the same seed, the same text
    // The search starts at 3 to step over the first paragraph's own "<p>".
    const auto second = one.find("<p>", 3);
    ASSERT_NE(second, AnsiString::npos);
    EXPECT_TRUE(one.starts_with("<p>Lorem ipsum dolor sit amet"));
    EXPECT_EQ(one.find("Lorem ipsum", second), AnsiString::npos);
    EXPECT_TRUE(one.ends_with("</p>\r\n\r\n"));
    o.Mode = TLoremMode::Lists;
    o.Open = "<div>";
    o.Close = "</div>";
    // Generator a has already moved on from its seed, so only the form of the list is checked.
    // Open and Close have no effect in this mode.
    const AnsiString list = GenerateLoremIpsum(a, o);
    EXPECT_TRUE(list.starts_with("<li>"));
    EXPECT_EQ(list.find("<div>"), AnsiString::npos);
    EXPECT_TRUE(list.ends_with("</li>\r\n\r\n"));
}

TEST(LoremIpsum, SpansAndCommasKeepTheirForm) {
    TLoremIpsum g(3);
    for (int i = 0; i < 200; ++i) {
        const AnsiString s = g.MakeSentence(false, -1, true, true, true);
        ASSERT_NE(s.find("<b>"), AnsiString::npos) << s;
        ASSERT_NE(s.find("</i>"), AnsiString::npos) << s;
        ASSERT_EQ(s.find(",,"), AnsiString::npos) << s;
        // A capital at index 0 also shows that no tag opens the sentence.
        ASSERT_TRUE(s[0] >= 'A' && s[0] <= 'Z') << s;
    }
}

TEST(LoremIpsum, LinesAsStatements) {
    // The empty middle line still gives a statement, and the last line needs no break to count.
    EXPECT_EQ(FormatLines("a\r\n\r\nb", "\t'%s';\r\n"), "\t'a';\r\n\t'';\r\n\t'b';\r\n");
    EXPECT_EQ(FormatLines("x", "\tdocument.write('%s');\r\n"), "\tdocument.write('x');\r\n");
}

TEST(Embrace, LinesAndRemoval) {
    EXPECT_EQ(EmbraceLines("a\r\nb\r\n", "//", ""), "//a\r\n//b\r\n");
    EXPECT_EQ(EmbraceLines("a\r\nb\r\n", "#", "#"), "#a#\r\n#b#\r\n");
    // One prefix is taken from each line that has it: "b" stays as it is and "////c" keeps "//".
    EXPECT_EQ(RemoveEmbrace("//a\r\nb\r\n////c", "//", ""), "a\r\nb\r\n//c");
    EXPECT_EQ(RemoveEmbrace("x */\r\n*/ y", "", "*/"), "x \r\n*/ y");
    // The "?" in the suffix matches one character, so "ab;" loses "b;".
    EXPECT_EQ(RemoveEmbrace("ab;\r\n", "", "?;"), "a\r\n");
    EXPECT_EQ(EmbraceLines("", "//", ""), "");
    EXPECT_EQ(EmbraceLines("a\rb\nc", "[", "]"), "[a]\r\n[b]\r\n[c]");  // no break added after the last line
}

} // namespace

namespace {

TEST(AutoCorrectTyping, WordBeforeTheCaretAndWhatEndsAWord) {
    const AnsiString line = Txt("to jest THe słowo");
    // Columns count from 0: "T" stands at 8 and the "s" of the last word at 12. A result equal to
    // the given column means there is no word before it.
    EXPECT_EQ(WordStartBefore(line, 10), 8u);   // "THe" ends at column 10
    EXPECT_EQ(WordStartBefore(line, 17), 12u);  // Polish letters belong to the word
    EXPECT_EQ(WordStartBefore(line, 8), 8u);    // after a blank: no word
    EXPECT_TRUE(EndsWord(u' '));
    EXPECT_TRUE(EndsWord(u','));
    EXPECT_TRUE(EndsWord(u'\r'));
    EXPECT_FALSE(EndsWord(u'a'));
    EXPECT_FALSE(EndsWord(u'\''));
}

} // namespace
