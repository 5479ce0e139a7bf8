// Find and Replace over characters the code page cannot hold (stand-ins "&#N;" in the text):
// classes and ranges of a regular expression, letter case, whole words and \b, groups in the
// replacement, under the Polish interface (windows-1250) and the English one (windows-1252),
// where different characters are stand-ins. Judged by the saved bytes of an opened page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/code_page_bytes.h"
#include "documents/search_engine.h"
#include "documents_fixture.h"
#include "editor/model/linear_offsets.h"

namespace {

using namespace documents;

// Every page ends with a reference its author wrote as text: it is "&", "#" and digits to
// every search, never the character it names.
const std::string kHead = "<meta charset=\"utf-8\">\n<p>";
const std::string kTail = "</p>\n<script>var s = \"&#20013;\";</script>\n";

struct ExpressionCase {
    const char* name;
    std::string body;  // UTF-8
    std::string search, replacement;
    bool regExp, caseSensitive, wholeWords;
    std::string expect;  // the body after Replace all
    // The page the case runs under (0: both): plain search folds the letter case of the
    // code page's own letters through the string library's alphabet, which is not what
    // these cases are about.
    int onlyUnder = 0;
    std::string tail = kTail;
    bool wholePage = false;  // else the paragraph is selected and replaced in
};

const std::vector<ExpressionCase>& ExpressionCases() {
    static const std::vector<ExpressionCase> cases = {
        {"class of two letters", "Привет привет ПРИВЕТ", "[Пп]ривет", "X", true, true, false, "X X ПРИВЕТ"},
        {"class of CJK", "中文 中 文 字", "[中文]", "Z", true, true, false, "ZZ Z Z 字"},
        {"negated class", "ПaП中П", "[^П]", "_", true, true, false, "П_П_П"},
        {"negated class repeated takes whole characters", "Пa中1П", "[^П]+", "_", true, true, false, "П_П"},
        {"range", "Привет мир ПРИВЕТ", "[а-я]+", "r", true, true, false, "Пr r ПРИВЕТ"},
        {"range and letter case", "Привет мир", "[а-я]+", "r", true, false, false, "r r"},
        {"Polish letters in a class", "mąka ręka", "[ąę]", "e", true, true, false, "meka reka"},
        {"class with the other letter case", "ПРИВЕТ ŻÓŁW NIÑO", "[п]ривет|ż[ó]łw|ni[ñ]o", "x", true, false,
         false, "x x x"},
        {"expression without letter case", "Привет ПРИВЕТ", "привет", "x", true, false, false, "x x"},
        {"letter case of a word", "ŻÓŁW żółw", "żółw", "x", false, false, false, "x x", 1252},
        {"letter case of Cyrillic", "Привет ПРИВЕТ приветы", "привет", "x", false, false, false, "x x xы"},
        {"letter case of ñ", "NIÑO Niño niño", "niño", "x", false, false, false, "x x x", 1250},
        {"whole words of such letters", "żółw żółwie ŻÓŁW", "żółw", "x", false, false, true, "x żółwie x", 1252},
        {"whole words beside such letters", "ła a ał", "a", "x", false, true, true, "ła x ał"},
        {"word boundaries", "мир мирный мир", "\\bмир\\b", "x", true, true, false, "x мирный x"},
        {"word boundary inside a word", "żółwie wie", "\\bwie", "W", true, true, false, "żółwie W"},
        {"not a word character", "a-ł", "\\W", "_", true, true, false, "a_ł"},
        {"dot", "привет прЫвет", "пр.вет", "x", true, true, false, "x x"},
        {"a run of any characters ends inside none", "a中b", "a.*;|b", "x", true, true, false, "a中x"},
        {"a run of any characters", "привет мир", "п.+т", "x", true, true, false, "x мир"},
        {"groups", "Привет мир", "(\\w+)\\s(\\w+)", "$2 $1", true, true, false, "мир Привет"},
        {"group of a class", "mąka ręka", "([ąę])", "<$1>", true, true, false, "m<ą>ka r<ę>ka"},
        {"the author's reference is text", "中 文", "&|[中]", "+", true, true, false, "+ 文", 0,
         "</p>\n<script>var s = \"+#20013;\";</script>\n", true},
        // A typed search text cannot tell the character from the reference written out (both
        // reach the search as the same bytes): a plain search finds each, so that typed
        // references such as "&#20013;" find the author's own. An expression tells them apart.
        {"plain: the character and the author's reference alike", "中", "中", "Z", false, true, false, "Z", 0,
         "</p>\n<script>var s = \"Z\";</script>\n", true},
        {"expression: the author's reference is no character", "中", "(中)", "Z", true, true, false, "Z", 0, kTail,
         true},
        {"class of the author's reference", "中", "[中]", "Z", true, true, false, "Z", 0, kTail, true},
    };
    return cases;
}

class StandInExpressionTest : public test::DocumentsTest {};

TEST_F(StandInExpressionTest, ReplaceAllTakesEachCharacterOutsideTheCodePageAsOne) {
    for (const int ansiPage : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage scoped(ansiPage);
        for (const ExpressionCase& c : ExpressionCases()) {
            if (c.onlyUnder != 0 && c.onlyUnder != ansiPage) continue;
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(ansiPage));
            Write("page.html", kHead + c.body + kTail);
            TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
            ASSERT_EQ(list.GetDocument(0)->LiteralReferenceCount(), 1);
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            TSearchEngine engine(model);
            TFindOptions o;
            o.Text = platform::Utf8ToAnsi(c.search);  // as the dialog gives the text typed
            o.Replacement = platform::Utf8ToAnsi(c.replacement);
            o.RegExp = c.regExp;
            o.CaseSensitive = c.caseSensitive;
            o.WholeWords = c.wholeWords;
            o.Direction = TSearchDirection::Everywhere;
            if (!c.wholePage) {
                // The paragraph between "<p>" and "</p>".
                const int64_t from = editor::GetLinearOffset(model, editor::TPoint{3, 1});
                editor::SetSelStart(model, from);
                editor::SetSelLength(model, editor::GetLinearOffset(model, editor::TPoint{0, 2}) - 5 - from);
                o.Scope = TSearchScope::Selection;
            }
            int count = 0;
            EXPECT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::Found);
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(Read("page.html"), kHead + c.expect + c.tail);
        }
    }
}

// Zamień replaces the match Znajdź selected: the selection is the search text's characters in
// the other letter case, or a class's character.
TEST_F(StandInExpressionTest, ReplaceTakesTheSelectedMatch) {
    struct Case {
        const char* name;
        std::string body, search;
        bool regExp;
        std::string expect;
    };
    const std::vector<Case> cases = {
        {"plain text without letter case", "ok ПРИВЕТ", "привет", false, "ok x"},
        {"a class without letter case", "ok ПРИВЕТ", "[п]ривет", true, "ok x"},
    };
    for (const int ansiPage : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage scoped(ansiPage);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(ansiPage));
            Write("page.html", kHead + c.body + kTail);
            TFileObjects list;
            ASSERT_TRUE(list.OpenDocument(Path("page.html"), true));
            editor::TCustomMemoSource& model = *list.GetDocument(0)->MemoSource;
            TSearchEngine engine(model);
            TFindOptions o;
            o.Text = platform::Utf8ToAnsi(c.search);
            o.Replacement = "x";
            o.RegExp = c.regExp;
            ASSERT_EQ(engine.Find(o), TSearchResult::Found);
            EXPECT_EQ(engine.Replace(o), TSearchResult::NotFound);
            ASSERT_TRUE(list.SaveDocument(0));
            EXPECT_EQ(Read("page.html"), kHead + c.expect + kTail);
        }
    }
}

} // namespace
