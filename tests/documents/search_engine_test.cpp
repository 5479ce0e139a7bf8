// The search and replace engine over an editor model: exact positions of search steps,
// Replace and Replace all texts, undo, cycling with wrap, and the messages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
#include "foundation/source_scan.h"
#include "foundation/str_search.h"

namespace {

using namespace documents;
using editor::TMemoSource;

// Windows-1250 bytes of the Polish word in three spellings.
const std::string kTurtle = "\xBF\xF3\xB3w";  // lower
const std::string kTurtleTitle = "\xAF\xF3\xB3w";
const std::string kTurtleUpper = "\xAF\xD3\xA3W";

// Offsets: line 0 "cat cats tomcat (cat). Cat" 0..25, break 26; line 1 starts at 27 with
// the three spellings at 27, 32 and 37, break 41; line 2 "id=12 id=345" at 42..53.
const std::string kFixture = "cat cats tomcat (cat). Cat\r\n" + kTurtleTitle + " " + kTurtleUpper + " " + kTurtle +
                             "\r\nid=12 id=345";

class SearchEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        foundation::InstallCodePageCaseAlphabet();
    }
    void TearDown() override { foundation::ResetCaseAlphabet(); }
    static void Load(TMemoSource& model, const std::string& text) {
        model.Lines().SetTextStr(text);
        model.ClearUndo();
    }
    static std::string Text(TMemoSource& model) { return MakeWorkingText(model.Lines().GetTextStr()); }
    static void SetSel(TMemoSource& model, int start, int length) {
        editor::SetSelStart(model, start);
        editor::SetSelLength(model, length);
    }
};

struct StepCase {
    const char* name;
    std::string search;
    int selStart, selLength;
    bool caseSensitive, wholeWords, forward, regExp, restricted;
    TSearchRange range;
    int expectOffset;  // -1: not found
    int expectLength;
};

TEST_F(SearchEngineTest, SearchStepsGiveExactPositions) {
    const std::vector<StepCase> cases = {
        {"plain from the start", "cat", 0, 0, false, false, true, false, false, {}, 0, 3},
        {"plain after the caret", "cat", 1, 0, false, false, true, false, false, {}, 4, 3},
        {"after a selection", "cat", 0, 3, false, false, true, false, false, {}, 4, 3},
        {"letter case on", "Cat", 0, 0, true, false, true, false, false, {}, 23, 3},
        {"letter case off", "Cat", 1, 0, false, false, true, false, false, {}, 4, 3},
        {"whole words skip cats and tomcat", "cat", 1, 0, false, true, true, false, false, {}, 17, 3},
        {"whole words before a full stop", "cat", 18, 0, false, true, true, false, false, {}, 23, 3},
        {"backward", "cat", 23, 0, false, false, false, false, false, {}, 17, 3},
        {"backward whole words", "cat", 17, 0, false, true, false, false, false, {}, 0, 3},
        {"backward at the start finds nothing", "cat", 0, 0, false, false, false, false, false, {}, -1, 0},
        {"backward before a selection", "cat", 17, 3, false, false, false, false, false, {}, 12, 3},
        {"in the selected range", "cat", 4, 16, false, false, true, false, true, {4, 20}, 4, 3},
        {"in a range, start inside", "cat", 5, 15, false, false, true, false, true, {5, 20}, 12, 3},
        {"crossing the range end", "(cat)", 0, 18, false, false, true, false, true, {0, 18}, -1, 0},
        {"range end reached", "Cat", 0, 20, true, false, true, false, true, {0, 20}, -1, 0},
        {"regex with a group", "id=(\\d+)", 0, 0, false, false, true, true, false, {}, 42, 5},
        {"regex after the caret", "id=(\\d+)", 43, 0, false, false, true, true, false, {}, 48, 6},
        {"regex backward still runs forward", "id=\\d+", 43, 0, false, false, false, true, false, {}, 48, 6},
        {"empty match at the text start", "^", 0, 0, false, false, true, true, false, {}, 0, 0},
        {"empty match advances past the caret", "^", 1, 0, false, false, true, true, false, {}, 27, 0},
        {"empty match after a caret on it", "x*", 3, 0, false, false, true, true, false, {}, 4, 0},
        {"Polish, letter case off", kTurtle, 28, 0, false, false, true, false, false, {}, 32, 4},
        {"Polish, letter case on", kTurtle, 28, 0, true, false, true, false, false, {}, 37, 4},
        {"Polish upper, case off, backward", kTurtleUpper, 41, 0, false, false, false, false, false, {}, 37, 4},
        {"Polish regex ignoring case", kTurtleUpper, 0, 0, false, false, true, true, false, {}, 27, 4},
        {"Polish regex with case", kTurtleUpper, 0, 0, true, false, true, true, false, {}, 32, 4},
        {"Polish letters are word characters", "\\w+", 26, 0, false, false, true, true, false, {}, 27, 4},
        {"Polish letters inside a word are no whole word", "\xF3\xB3", 0, 0, false, true, true, false, false, {}, -1, 0},
        {"question mark is literal", "c?t", 0, 0, false, false, true, false, false, {}, -1, 0},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        Load(model, kFixture);
        SetSel(model, c.selStart, c.selLength);
        TRegExprEngine engine;
        if (c.regExp) {
            ASSERT_TRUE(engine.Compile(c.search, !c.caseSensitive, true)) << engine.Error;
        }
        const std::string text = Text(model);
        int length = -1;
        const int position = SearchDocumentText(model, text, c.search, engine, length, c.wholeWords, c.caseSensitive,
                                                c.forward, c.regExp, c.restricted, c.range);
        EXPECT_EQ(position - 1, c.expectOffset);
        EXPECT_EQ(length, c.expectLength);
    }
}

TEST_F(SearchEngineTest, FindSelectsTheMatchAndKeepsItVisible) {
    TMemoSource model;
    Load(model, kFixture);
    TSearchEngine engine(model);
    std::vector<std::pair<int, int>> shown;
    engine.OnMakeVisible = [&](int start, int length) { shown.emplace_back(start, length); };
    TFindOptions o;
    o.Text = "id=(\\d+)";
    o.RegExp = true;
    o.Direction = TSearchDirection::Everywhere;
    SetSel(model, 50, 0);
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 42);
    EXPECT_EQ(editor::GetSelText(model), "id=12");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], (std::pair<int, int>{42, 5}));
    o.Direction = TSearchDirection::Forward;
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelText(model), "id=345");
    EXPECT_EQ(engine.Find(o), TSearchResult::NotFound);
    EXPECT_EQ(editor::GetSelText(model), "id=345") << "a failed step leaves the selection";
}

TEST_F(SearchEngineTest, SelectedScopeStaysFixedOverRepeatedSteps) {
    TMemoSource model;
    Load(model, "cat cat cat cat");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "cat";
    o.Scope = TSearchScope::Selection;
    SetSel(model, 4, 7);  // "cat cat" in the middle
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 4);
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 8);
    EXPECT_EQ(engine.Find(o), TSearchResult::NotFound) << "the last occurrence lies outside the captured range";
    engine.ResetScope();
    SetSel(model, 12, 0);
    EXPECT_EQ(engine.Find(o), TSearchResult::NoSelection);
}

TEST_F(SearchEngineTest, LineScopeSearchesOnlyTheLines) {
    TMemoSource model;
    Load(model, "cat\r\ndog cat\r\ncat");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "cat";
    o.Scope = TSearchScope::Lines;
    o.LinesFrom = 2;
    o.LinesTo = 2;
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 8);
    EXPECT_EQ(engine.Find(o), TSearchResult::NotFound);
    engine.ResetScope();
    o.LinesFrom = 3;
    EXPECT_EQ(engine.Find(o), TSearchResult::BadLineRange);
    o.LinesTo = 3;  // the last line, which has no break after it
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 12);
    EXPECT_EQ(editor::GetSelLength(model), 3);
    engine.ResetScope();
    o.LinesFrom = 1;
    o.Replacement = "cow";
    int count = 0;
    ASSERT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::Found);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(Text(model), "cow\rdog cow\rcow");
}

TEST_F(SearchEngineTest, InputErrors) {
    TMemoSource model;
    Load(model, kFixture);
    TSearchEngine engine(model);
    TFindOptions o;
    EXPECT_EQ(engine.Find(o), TSearchResult::EmptySearchText);
    o.Text = "id=(\\d+";
    o.RegExp = true;
    EXPECT_EQ(engine.Find(o), TSearchResult::BadExpression);
    EXPECT_FALSE(engine.LastError().empty());
    EXPECT_EQ(engine.LastErrorOffset(), 7);
    int count = -1;
    EXPECT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::BadExpression);
    EXPECT_EQ(Text(model), MakeWorkingText(kFixture));
}

TEST_F(SearchEngineTest, FindNextWithoutTheDialogCompilesWithBlanksSignificant) {
    TMemoSource model;
    Load(model, "a b ab");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "a b";
    o.RegExp = true;
    o.Extended = false;
    ASSERT_EQ(engine.FindNext(o, true, false), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 0);
    EXPECT_EQ(editor::GetSelLength(model), 3);
    o.Extended = true;  // the dialog's way: blanks in the expression are ignored
    SetSel(model, 0, 0);
    ASSERT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 4);
    EXPECT_EQ(editor::GetSelLength(model), 2);
}

TEST_F(SearchEngineTest, FindNextCyclesBothWaysAndWraps) {
    TMemoSource model;
    Load(model, "x cat y\r\ncat z cat");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "cat";
    SetSel(model, 17, 0);
    std::vector<int> backward;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(engine.FindNext(o, false, true), TSearchResult::Found);
        backward.push_back(static_cast<int>(editor::GetSelStart(model)));
    }
    EXPECT_EQ(backward, (std::vector<int>{14, 8, 2, 14}));
    std::vector<int> forward;
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(engine.FindNext(o, true, true), TSearchResult::Found);
        forward.push_back(static_cast<int>(editor::GetSelStart(model)));
    }
    EXPECT_EQ(forward, (std::vector<int>{2, 8, 14, 2}));
    SetSel(model, 5, 0);
    EXPECT_EQ(engine.FindNext(o, true, false), TSearchResult::Found);
    o.Text = "dog";
    SetSel(model, 5, 0);
    EXPECT_EQ(engine.FindNext(o, false, true), TSearchResult::NotFound);
    EXPECT_EQ(editor::GetSelStart(model), 5) << "nothing found anywhere: the caret stays";
}

struct ReplaceAllCase {
    const char* name;
    std::string text;
    std::string search, replacement;
    bool caseSensitive, wholeWords, regExp;
    TSearchDirection direction;
    int caret;
    std::string expect;
    int count;
};

TEST_F(SearchEngineTest, ReplaceAllGivesTheTextAndIsOneUndoStep) {
    const std::vector<ReplaceAllCase> cases = {
        {"plain whole words everywhere", "cat cats tomcat (cat). Cat", "cat", "dog", false, true, false,
         TSearchDirection::Everywhere, 5, "dog cats tomcat (dog). dog", 3},
        {"shorter text everywhere keeps the caret inside", "xx ab ab ab", "ab", "", false, false, false,
         TSearchDirection::Everywhere, 11, "xx   ", 3},
        {"plain with case", "cat Cat cAt", "Cat", "x", true, false, false, TSearchDirection::Everywhere, 0,
         "cat x cAt", 1},
        {"forward from the caret", "ab ab ab", "ab", "c", false, false, false, TSearchDirection::Forward, 3,
         "ab c c", 2},
        {"backward from the caret", "ab ab ab", "ab", "c", false, false, false, TSearchDirection::Backward, 5,
         "c c ab", 2},
        {"backward capitals replace each once", "aaa", "a", "A", false, false, false, TSearchDirection::Backward, 3,
         "AAA", 3},
        {"over line breaks", "a-\r\nb-\r\nc", "-\r\n", "+", false, false, false, TSearchDirection::Everywhere, 0,
         "a+b+c", 2},
        {"regex groups", "id=12 id=345", "id=(\\d+)", "$1:${1}", false, false, true, TSearchDirection::Everywhere, 0,
         "12:12 345:345", 2},
        {"regex replacement with a line break", "a,b", ",", "\\n", false, false, true, TSearchDirection::Everywhere,
         0, "a\rb", 1},
        {"regex empty matches advance", "ab", "x*", "-", false, false, true, TSearchDirection::Everywhere, 0, "-a-b-",
         3},
        {"regex anchored at line starts", "one\r\ntwo", "^", "> ", false, false, true, TSearchDirection::Everywhere,
         0, "> one\r> two", 2},
        {"Polish, letter case off", kTurtle + " " + kTurtleUpper, kTurtleTitle, "x", false, false, false,
         TSearchDirection::Everywhere, 0, "x x", 2},
        {"Polish regex class, case off", kTurtleUpper, "[\xBF\xF3\xB3]+", "", false, false, true,
         TSearchDirection::Everywhere, 0, "W", 1},
    };
    for (const ReplaceAllCase& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        Load(model, c.text);
        editor::SetSelStart(model, c.caret);
        TSearchEngine engine(model);
        TFindOptions o;
        o.Text = c.search;
        o.Replacement = c.replacement;
        o.CaseSensitive = c.caseSensitive;
        o.WholeWords = c.wholeWords;
        o.RegExp = c.regExp;
        o.Direction = c.direction;
        int count = 0;
        EXPECT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::Found);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(Text(model), c.expect);
        EXPECT_EQ(editor::GetSelLength(model), 0);
        EXPECT_LE(editor::GetSelStart(model), static_cast<int64_t>(c.expect.size()));
        model.Undo();
        EXPECT_EQ(Text(model), MakeWorkingText(c.text)) << "one undo step takes back every replacement";
    }
}

TEST_F(SearchEngineTest, ReplaceAllInsideSelectionAndNothingFound) {
    TMemoSource model;
    Load(model, "ab ab ab ab");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "ab";
    o.Replacement = "xyz";
    o.Scope = TSearchScope::Selection;
    SetSel(model, 3, 5);
    int count = 0;
    ASSERT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::Found);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Text(model), "ab xyz xyz ab");
    engine.ResetScope();
    o.Text = "qq";
    o.Scope = TSearchScope::Document;
    EXPECT_EQ(engine.ReplaceAll(o, false, count), TSearchResult::NotFound);
    EXPECT_EQ(count, 0);
    model.Undo();
    EXPECT_EQ(Text(model), "ab ab ab ab") << "the failed Replace all must not take the place of the real one";
}

TEST_F(SearchEngineTest, ReplaceAllWithQuestionsFollowsTheAnswers) {
    TMemoSource model;
    Load(model, "a1 a2 a3 a4");
    TSearchEngine engine(model);
    std::vector<TAnswer> answers = {TAnswer::Yes, TAnswer::No, TAnswer::Yes, TAnswer::Cancel};
    std::vector<std::string> asked;
    engine.OnAskReplace = [&](const std::string& found, const std::string& with) {
        asked.push_back(found + ">" + with);
        const TAnswer a = answers.front();
        answers.erase(answers.begin());
        return a;
    };
    TFindOptions o;
    o.Text = "a(\\d)";
    o.Replacement = "b$1";
    o.RegExp = true;
    o.Direction = TSearchDirection::Everywhere;
    int count = 0;
    ASSERT_EQ(engine.ReplaceAll(o, true, count), TSearchResult::Found);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(Text(model), "b1 a2 b3 a4");
    EXPECT_EQ(asked, (std::vector<std::string>{"a1>b1", "a2>b2", "a3>b3", "a4>b4"}));
    model.Undo();
    EXPECT_EQ(Text(model), "a1 a2 a3 a4");
}

// A replacement the editor writes longer than it is (a tab as blanks): each match is asked
// about and replaced once, the written text is never searched again.
TEST_F(SearchEngineTest, ReplaceAllWithQuestionsReplacesEachMatchOnce) {
    for (const bool tabs : {false, true}) {
        SCOPED_TRACE(tabs ? "tab characters" : "tabs as blanks");
        TMemoSource model;
        editor::TStringsOptions options = model.Options();
        options.Set(editor::soUseTabCharacter, tabs);
        model.SetOptions(options);
        Load(model, "foo bar foo");
        TSearchEngine engine(model);
        int asked = 0;
        engine.OnAskReplace = [&](const std::string&, const std::string&) {
            return ++asked > 10 ? TAnswer::Cancel : TAnswer::Yes;
        };
        TFindOptions o;
        o.Text = "foo";
        o.Replacement = "\tfoo";
        o.Direction = TSearchDirection::Everywhere;
        int count = 0;
        ASSERT_EQ(engine.ReplaceAll(o, true, count), TSearchResult::Found);
        EXPECT_EQ(asked, 2);
        EXPECT_EQ(count, 2);
        const std::string text = Text(model);
        EXPECT_EQ(std::count(text.begin(), text.end(), 'f'), 2) << text;
    }
}

// A pattern that matches the empty string: each place is asked about once, whatever the
// answer, and the replacements equal those of Replace all without questions.
TEST_F(SearchEngineTest, ReplaceAllWithQuestionsPassesEmptyMatchesOnce) {
    struct Case {
        const char* name;
        std::string text, search;
        TAnswer answer;
        std::string expect;
        int asked, count;
    };
    const std::vector<Case> cases = {
        {"yes to every empty match", "ab", "x*", TAnswer::Yes, "-a-b-", 3, 3},
        {"no to every line start", "one\r\ntwo", "^", TAnswer::No, "one\rtwo", 2, 0},
        {"yes to every line start", "one\r\ntwo", "^", TAnswer::Yes, "-one\r-two", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        Load(model, c.text);
        TSearchEngine engine(model);
        int asked = 0;
        engine.OnAskReplace = [&](const std::string&, const std::string&) {
            return ++asked > 20 ? TAnswer::Cancel : c.answer;  // 20: the question came back forever
        };
        TFindOptions o;
        o.Text = c.search;
        o.Replacement = "-";
        o.RegExp = true;
        o.Direction = TSearchDirection::Everywhere;
        int count = 0;
        engine.ReplaceAll(o, true, count);
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(Text(model), c.expect);
    }
}

// A backtracking pattern that reaches the engine's match limit before it can tell: the
// answer is "too complex", never "not found", and Replace all changes nothing.
TEST_F(SearchEngineTest, RegexAtTheMatchLimitIsNoNotFound) {
    const std::string text = std::string(30, 'a') + "x";
    TFindOptions o;
    o.Text = "(a+)+b|x";
    o.Replacement = "y";
    o.RegExp = true;
    o.Direction = TSearchDirection::Everywhere;
    for (const bool ask : {false, true}) {
        SCOPED_TRACE(ask ? "asking" : "silent");
        TMemoSource model;
        Load(model, text);
        TSearchEngine engine(model);
        engine.OnAskReplace = [](const std::string&, const std::string&) { return TAnswer::Yes; };
        EXPECT_EQ(engine.Find(o), TSearchResult::TooComplex);
        int count = 0;
        EXPECT_EQ(engine.ReplaceAll(o, ask, count), TSearchResult::TooComplex);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(Text(model), text);
        TFindOptions next = o;
        next.Extended = false;
        EXPECT_EQ(engine.FindNext(next, true, true), TSearchResult::TooComplex);
    }
    // A plain miss stays a miss.
    TMemoSource model;
    Load(model, text);
    TSearchEngine engine(model);
    o.Text = "(a+)+c";
    EXPECT_NE(engine.Find(o), TSearchResult::Found);
}

// The working text is shared between steps while the text stays unchanged: every change
// of the text (typing, deleting, a new text, a line list write) is seen by the next step.
TEST_F(SearchEngineTest, StepsSeeEveryChangeOfTheText) {
    TMemoSource model;
    Load(model, "one two");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "three";
    o.Direction = TSearchDirection::Everywhere;
    EXPECT_EQ(engine.Find(o), TSearchResult::NotFound);
    editor::SetSelStart(model, 3);
    model.InsertAtCaret(" three");
    EXPECT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 4);
    SetSel(model, 3, 6);
    editor::ReplaceSelText(model, "");
    ASSERT_EQ(Text(model), "one two");
    EXPECT_EQ(engine.Find(o), TSearchResult::NotFound);
    model.Lines().Put(0, "three");
    EXPECT_EQ(engine.Find(o), TSearchResult::Found);
    model.Lines().SetTextStr("x\r\nthree");
    EXPECT_EQ(engine.Find(o), TSearchResult::Found);
    EXPECT_EQ(editor::GetSelStart(model), 2);
    // Another model with the same text state is not mistaken for this one.
    TMemoSource other;
    Load(other, "nothing");
    TSearchEngine otherEngine(other);
    EXPECT_EQ(otherEngine.Find(o), TSearchResult::NotFound);
}

// After each edit the working text is brought up to date from the changed lines only: the
// store's journal names the lines kept at both ends, and the text built from them equals
// the one made from the whole text, whatever lines were changed, added or removed.
TEST_F(SearchEngineTest, WorkingTextFollowsEditsByTheChangedLines) {
    struct Edit {
        const char* name;
        std::function<void(TMemoSource&)> apply;
        int prefix, suffix, countThen;  // the journal's answer
    };
    const std::vector<Edit> edits = {
        {"line in the middle", [](TMemoSource& m) { m.Lines().Put(2, "changed"); }, 2, 2, 5},
        {"line added at the start", [](TMemoSource& m) { m.Lines().Insert(0, "first"); }, 0, 5, 5},
        {"last line removed", [](TMemoSource& m) { m.Lines().Delete(5); }, 5, 0, 6},
        {"line added at the end", [](TMemoSource& m) { m.Lines().Add("last"); }, 5, 0, 5},
        {"two lines removed, one changed",
         [](TMemoSource& m) {
             m.Lines().Delete(1);
             m.Lines().Delete(1);
             m.Lines().Put(0, "top");
         },
         0, 3, 6},
        {"first line removed", [](TMemoSource& m) { m.Lines().Delete(0); }, 0, 3, 4},
        {"all lines but one removed",
         [](TMemoSource& m) {
             while (m.Lines().Count() > 1) m.Lines().Delete(1);
         },
         1, 0, 3},
        {"a line with a break of its own", [](TMemoSource& m) { m.Lines().Put(0, "a\nb"); }, 0, 0, 1},
        {"typing after it", [](TMemoSource& m) { m.Lines().Add("c"); }, 1, 0, 1},
    };
    TMemoSource model;
    Load(model, "l0\r\nl1\r\nl2\r\nl3\r\nl4");
    ASSERT_EQ(*SharedWorkingText(model), "l0\rl1\rl2\rl3\rl4");
    bool hold = false;
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        const uint64_t before = model.LineStore().TextStamp();
        // Every other step someone still holds the text of before: it must stay as it was.
        hold = !hold;
        const std::shared_ptr<const std::string> held = hold ? SharedWorkingText(model) : nullptr;
        const std::string heldCopy = held ? *held : std::string();
        e.apply(model);
        int prefix = -1, suffix = -1, countThen = -1;
        ASSERT_TRUE(model.LineStore().ChangedSince(before, prefix, suffix, countThen));
        EXPECT_EQ(prefix, e.prefix);
        EXPECT_EQ(suffix, e.suffix);
        EXPECT_EQ(countThen, e.countThen);
        EXPECT_FALSE(model.LineStore().ChangedSince(model.LineStore().TextStamp(), prefix, suffix, countThen));
        EXPECT_EQ(*SharedWorkingText(model), Text(model));
        if (held) EXPECT_EQ(*held, heldCopy);
    }
}

TEST_F(SearchEngineTest, ReplaceReplacesTheSelectedMatchAndSelectsTheNext) {
    TMemoSource model;
    Load(model, "cat dog cat");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "cat";
    o.Replacement = "bird";
    ASSERT_EQ(engine.Replace(o), TSearchResult::Found);  // first: only finds
    EXPECT_EQ(Text(model), "cat dog cat");
    EXPECT_EQ(editor::GetSelStart(model), 0);
    ASSERT_EQ(engine.Replace(o), TSearchResult::Found);
    EXPECT_EQ(Text(model), "bird dog cat");
    EXPECT_EQ(editor::GetSelStart(model), 9);
    EXPECT_EQ(engine.Replace(o), TSearchResult::NotFound);
    EXPECT_EQ(Text(model), "bird dog bird");
}

TEST_F(SearchEngineTest, RegexReplaceInsideSelectionReplacesOnlyTheMatch) {
    TMemoSource model;
    Load(model, "id=12 id=345");
    TSearchEngine engine(model);
    TFindOptions o;
    o.Text = "\\d+";
    o.Replacement = "<$0>";
    o.RegExp = true;
    SetSel(model, 0, 6);  // "id=12 "
    ASSERT_EQ(engine.Replace(o), TSearchResult::Found);
    EXPECT_EQ(Text(model), "id=<12> id=345");
    EXPECT_EQ(editor::GetSelText(model), "345");
}

// Every match as Replace all takes them, found sixteen positions at a time, against trying
// every position in turn: matches across the block edges, in the last bytes, overlapping
// candidates, Polish letters in both cases, whole words.
TEST_F(SearchEngineTest, EveryMatchIsWhatAStepByStepSearchFinds) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += std::string(static_cast<size_t>(i % 19), 'a');
        text += i % 3 == 0 ? kTurtleTitle : i % 3 == 1 ? kTurtleUpper : kTurtle;
        text += i % 5 == 0 ? "aaa " : " x_";
    }
    text += kTurtle;  // a match in the very last bytes
    const struct {
        std::string search;
        bool caseSensitive;
        bool wholeWords;
    } cases[] = {
        {kTurtle, false, false}, {kTurtle, true, false},  {kTurtleUpper, false, true}, {"aa", false, false},
        {"aa", true, false},     {"a", false, false},     {"\xB3", false, false},      {"waaa ", false, false},
        {"W", true, false},      {kTurtle + " x_", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.search + (c.caseSensitive ? " case" : "") + (c.wholeWords ? " words" : ""));
        std::vector<TMatchSpan> expected;
        const size_t n = c.search.size();
        for (size_t i = 0; i + n <= text.size();) {
            bool same = true;
            for (size_t k = 0; k < n && same; ++k)
                same = c.caseSensitive ? text[i + k] == c.search[k]
                                       : foundation::UpCaseChar(text[i + k]) == foundation::UpCaseChar(c.search[k]);
            if (!same) {
                ++i;
                continue;
            }
            if (!c.wholeWords || foundation::IsWholeWordAt(text, static_cast<int>(i) + 1, static_cast<int>(n)))
                expected.push_back({static_cast<int>(i), static_cast<int>(n)});
            i += n;
        }
        TFindOptions o;
        o.Text = c.search;
        o.CaseSensitive = c.caseSensitive;
        o.WholeWords = c.wholeWords;
        TRegExprEngine engine;
        std::vector<TMatchSpan> found;
        ASSERT_TRUE(FindEveryMatch(text, c.search, o, engine, found));
        ASSERT_EQ(found.size(), expected.size());
        for (size_t k = 0; k < found.size(); ++k) {
            EXPECT_EQ(found[k].Start, expected[k].Start) << k;
            EXPECT_EQ(found[k].Length, expected[k].Length) << k;
        }
        EXPECT_FALSE(expected.empty());
    }
}

TEST(SearchMessages, PluralFormsOfTheReplacedCount) {
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "Zamieniono 1 wystąpienie ciągu \"a\" na \"b\"."},
        {3, "Zamieniono 3 wystąpienia ciągu \"a\" na \"b\"."},
        {5, "Zamieniono 5 wystąpień ciągu \"a\" na \"b\"."},
        {12, "Zamieniono 12 wystąpień ciągu \"a\" na \"b\"."},
        {22, "Zamieniono 22 wystąpienia ciągu \"a\" na \"b\"."},
    };
    for (const auto& [count, text] : cases) EXPECT_EQ(ReplacedMessage(count, "a", "b"), text) << count;
    EXPECT_STREQ(NotFoundMessage(TSearchScope::Lines), "Wpisany ciąg nie został znaleziony we wskazanym obszarze tekstu!");
}

} // namespace
