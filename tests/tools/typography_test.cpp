#include <gtest/gtest.h>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/str_search.h"
#include "tools/typography.h"

using namespace tools;
using documents::Txt;

namespace {

struct TypographyCase {
    const char* name;
    TTypographyOptions options;
    const char* input;     // UTF-8
    const char* expected;  // UTF-8
};

class TypographyTable : public ::testing::TestWithParam<TypographyCase> {
protected:
    void SetUp() override { foundation::InstallCodePageCaseAlphabet(); }
    void TearDown() override { foundation::ResetCaseAlphabet(); }
};

TEST_P(TypographyTable, Corrects) {
    TTypographyCategories all;
    all.Other = true;
    all.OtherWords = {Txt("za"), Txt("do")};
    AnsiString text = Txt(GetParam().input);
    ASSERT_TRUE(CorrectTypography(text, BuildTypographyWordList(all), GetParam().options));
    EXPECT_EQ(text, Txt(GetParam().expected));
}

constexpr TTypographyOptions kWords{};
constexpr TTypographyOptions kChars{true, false, false};
constexpr TTypographyOptions kPunct{false, true, false};
constexpr TTypographyOptions kTables{false, true, true};

const TypographyCase kTypographyCases[] = {
    {"ConjunctionBound", kWords, "kot i pies", "kot i&nbsp;pies"},
    {"CapitalKeepsItsCase", kWords, "Kot I pies", "Kot I&nbsp;pies"},
    {"AllWhiteSpaceBecomesOneEntity", kWords, "kot i  \r\n  pies", "kot i&nbsp;pies"},
    {"AfterBracketsAndEntity", kWords, "(w domu) [z nim] x&nbsp;o tym", "(w&nbsp;domu) [z&nbsp;nim] x&nbsp;o&nbsp;tym"},
    {"PolishWordAndTitle", kWords, "był tudzież prof. Nowak", "był tudzież&nbsp;prof.&nbsp;Nowak"},
    {"FirstWordOfTheText", kWords, "W domu", "W&nbsp;domu"},
    {"CommaAfterOrLongerWordLeftAlone", kWords, "i, idzie za, zanim", "i, idzie za, zanim"},
    {"LastWordHasNothingToBindTo", kWords, "idzie do  ", "idzie do  "},
    {"InsideTagAttributeLeftAlone", kWords, "<img alt=\"k i b\"> k i b", "<img alt=\"k i b\"> k i&nbsp;b"},
    {"PhpAndScriptLeftAlone", kWords, "<?php $a = 'i b'; ?> <script>x = 'i b';</SCRIPT> i b",
     "<?php $a = 'i b'; ?> <script>x = 'i b';</SCRIPT> i&nbsp;b"},
    {"CommentLeftAlone", kWords, "<!-- a i b --> i b", "<!-- a i b --> i&nbsp;b"},
    {"DashesAndQuotesAsRealCodePoints", kChars, "b --- c -- d \"cytat\" e-- f 'x' g",
     "b &#8212; c &#8211; d &#8222;cytat&#8221; e-- f &#8218;x&#8217; g"},
    {"LowQuotesFromCommas", kChars, "mówi ,,tak'' i", "mówi &#8222;tak&#8221; i"},
    {"BlankBeforePunctuationGoes", kPunct, "słowo , potem\r\n.", "słowo, potem."},
    {"PunctuationInsideTableWithTablesLeftAlone", kTables, "<table><tr><td>a , b</td></tr></table> c ,",
     "<table><tr><td>a , b</td></tr></table> c,"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TypographyTable, ::testing::ValuesIn(kTypographyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The words of the lists are found in any letter case of the code page's letters, under the
// Polish page and the Western one, with the letter case the program installs for each.
TEST(Typography, WordsOfThePageBindInEveryLetterCase) {
    struct Case {
        int page;
        const char* word;
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {1250, "żeby", "kot ŻEBY pies", "kot ŻEBY&nbsp;pies"},
        {1250, "żeby", "kot Żeby pies", "kot Żeby&nbsp;pies"},
        {1252, "año", "cada AÑO nuevo", "cada AÑO&nbsp;nuevo"},
        {1252, "año", "cada Año nuevo", "cada Año&nbsp;nuevo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + " " + c.input);
        const vorlan::test::ScopedAnsiPage ansi(c.page);
        TTypographyCategories own{false, false, false, false, false, false, false, {}};
        own.Other = true;
        own.OtherWords = {Txt(c.word)};
        AnsiString text = Txt(c.input);
        ASSERT_TRUE(CorrectTypography(text, BuildTypographyWordList(own), kWords));
        EXPECT_EQ(text, Txt(c.expected));
    }
}

TEST(Typography, StopDuringTheWordPassLeavesTheText) {
    AnsiString text = "kot i pies";
    int asked = 0;
    EXPECT_FALSE(CorrectTypography(text, BuildTypographyWordList({}), {}, [&] { return ++asked == 2; }));
    EXPECT_EQ(text, "kot i pies");
}

TEST(Typography, WordListsFollowTheCategories) {
    TTypographyCategories none{false, false, false, false, false, false, false, {}};
    EXPECT_TRUE(BuildTypographyWordList(none).empty());
    TTypographyCategories numbers = none;
    numbers.Numbers = true;
    const auto list = BuildTypographyWordList(numbers);
    ASSERT_EQ(list.size(), 29u);
    EXPECT_EQ(list[0], "1.");
    EXPECT_EQ(list[9], "I");
    EXPECT_EQ(list[28], "X.");
    TTypographyCategories titles = none;
    titles.Titles = true;
    EXPECT_EQ(BuildTypographyWordList(titles).size(), 74u);
}

} // namespace
