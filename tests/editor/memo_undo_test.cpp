// Undo and redo of the text model: what one step takes back, the saved state and
// Modified, the redo list, the undo limit and the undo-only-changes mode.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"
#include "platform/clipboard.h"

namespace editor {
namespace {

using test::Load;
using test::Show;
using test::Type;

// Edits a TMemoSource, walks its history with Undo and Redo, and compares the text, the caret or
// Modified at stops on the way. The parameterised tests run in both undo modes: by default caret
// moves are recorded as steps too, with soUndoOnlyChanges they are not, so some expectations
// depend on GetParam. UndoWith adds options to the defaults because SetOptions takes the whole
// set. The fixture sets the mode before the first edit, since switching it can empty the history.
TStringsOptions UndoWith(std::initializer_list<TStringsOption> extra) {
    TStringsOptions o = TStringsOptions::FromBits(kDefaultStringsOptions);
    for (auto e : extra) o.Include(e);
    return o;
}

class MemoSourceUndo : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) model.SetOptions(UndoWith({soUndoOnlyChanges}));
    }
    TMemoSource model;
};

TEST_P(MemoSourceUndo, TypedWordIsOneStepAndABlankJoinsTheWordBeforeIt) {
    Load(model, "x @");
    Type(model, "ab cd");
    EXPECT_EQ(Show(model), "x ab cd@");
    model.Undo();
    // Five characters made two steps, "ab " and "cd": the blank closes the word before it and the
    // c opens the next step.
    EXPECT_EQ(Show(model), "x ab @");
    model.Undo();
    EXPECT_EQ(Show(model), "x @");
    EXPECT_FALSE(model.CanUndo());
    model.Redo();
    model.Redo();
    EXPECT_EQ(Show(model), "x ab cd@");
}

TEST_P(MemoSourceUndo, CaretMoveBetweenTypingStartsANewStep) {
    Load(model, "@");
    Type(model, "ab");
    // Left and right again puts the caret back where it was, yet the run of typing is broken:
    // position alone does not decide whether cd may join ab.
    model.CaretLeft();
    model.CaretRight();
    Type(model, "cd");
    model.Undo();
    EXPECT_EQ(Show(model), "ab@");
    if (!GetParam()) {  // the two caret moves are steps of their own here
        model.Undo();
        model.Undo();
        EXPECT_EQ(Show(model), "ab@");
    }
    model.Undo();
    EXPECT_EQ(test::Text(model), "");
}

TEST_P(MemoSourceUndo, UndoingBackToTheSavedStateClearsModified) {
    Load(model, "@");
    Type(model, "ab");
    model.SetModified(false);
    // The two moves keep cd out of the step that ends at the saved text; joined to it, one undo
    // would jump from abcd to the empty text, past the save.
    model.CaretLeft();
    model.CaretRight();
    Type(model, "cd");
    EXPECT_TRUE(model.Modified());
    model.Undo();
    EXPECT_EQ(test::Text(model), "ab");
    // Where caret moves are recorded, two of them still lie between the save and this point; they
    // do not make the text modified.
    EXPECT_FALSE(model.Modified());
    model.Redo();
    EXPECT_EQ(test::Text(model), "abcd");
    EXPECT_TRUE(model.Modified());
    model.Undo();
    EXPECT_FALSE(model.Modified());
}

TEST_P(MemoSourceUndo, NewChangeAfterUndoingPastTheSaveKeepsModified) {
    Load(model, "@");
    Type(model, "ab");
    model.SetModified(false);
    model.Undo();
    EXPECT_EQ(test::Text(model), "");
    EXPECT_TRUE(model.Modified());
    // The way back to the saved ab lay in the redo list, which this change throws away. The undo
    // below leads to the empty text again, and no step from there reaches the saved one.
    Type(model, "x");
    EXPECT_FALSE(model.CanRedo()) << "a new change empties the redo list";
    model.Undo();
    EXPECT_EQ(test::Text(model), "");
    EXPECT_TRUE(model.Modified()) << "the saved text is no longer in the history";
}

TEST_P(MemoSourceUndo, RedoingPastTheSavedIndexKeepsTheSavedState) {
    // Saved early; most of the later steps undone (not the save) and redone: the redo
    // list is then longer than the saved state's index in the undo list.
    Load(model, "@");
    for (int i = 0; i < 10; ++i) {
        Type(model, "w");
        model.NewLine();
        // The saved state is one w and its line break; the nine rounds after it lie above it in
        // the history.
        if (i == 0) model.SetModified(false);
    }
    const std::string saved = "w\n";
    while (test::Text(model) != "w\nw\n") model.Undo();
    EXPECT_TRUE(model.Modified());
    while (model.CanRedo()) model.Redo();
    ASSERT_EQ(test::Text(model), "w\nw\nw\nw\nw\nw\nw\nw\nw\nw\n");
    EXPECT_TRUE(model.Modified());
    // Walks back through the history to the save: the other texts on the way have to count as
    // modified. The CanUndo check ends the loop if the saved text does not turn up, and the ASSERT
    // below then fails.
    while (test::Text(model) != saved && model.CanUndo()) {
        model.Undo();
        if (test::Text(model) != saved) {
            EXPECT_TRUE(model.Modified());
        }
    }
    ASSERT_EQ(test::Text(model), saved);
    EXPECT_FALSE(model.Modified());
}

TEST_P(MemoSourceUndo, EnterWithIndentationIsOneStep) {
    Load(model, "    abc@def");
    model.NewLine();
    EXPECT_EQ(Show(model), "    abc\n    @def");
    model.Undo();
    EXPECT_EQ(Show(model), "    abc@def");
    model.Redo();
    EXPECT_EQ(test::Text(model), "    abc\n    def");
    if (!GetParam()) {
        EXPECT_EQ(Show(model), "    abc\n    @def") << "caret moves are recorded too";
    }
}

TEST_P(MemoSourceUndo, ReadOnlyModelIsNotUndone) {
    Load(model, "@");
    Type(model, "ab");
    model.SetReadOnly(true);
    model.Undo();
    EXPECT_EQ(test::Text(model), "ab");
}

// Redo brings back exactly what one undo took, and the steps stay the same steps
// however often they go back and forth.
TEST_P(MemoSourceUndo, RedoRestoresExactlyTheStepUndoTook) {
    struct Case {
        const char* text;
        bool tabs;
        TPoint caret;
        std::function<void(TCustomMemoSource&)> edit;
    };
    const std::vector<Case> cases{
        {"", false, {0, 0}, [](TCustomMemoSource& m) { Type(m, "a "); }},
        {"", false, {0, 0}, [](TCustomMemoSource& m) { Type(m, "ab  cd "); }},
        {"x\t  y", true, {3, 0}, [](TCustomMemoSource& m) { m.DeleteChar(); m.DeleteChar(); }},
        {"ab\tcd", true, {5, 0}, [](TCustomMemoSource& m) { m.BackSpace(); Type(m, "x"); m.DeleteChar(); }},
        {"abc def", false, {7, 0}, [](TCustomMemoSource& m) { m.BackSpace(); m.BackSpace(); m.BackSpace(); m.BackSpace(); }},
    };
    auto check = [&](const Case& c) {
        // Built from the defaults for every case, since the cases share one model and the tab
        // option of one would carry over to the next.
        TStringsOptions options = UndoWith({});
        options.Set(soUndoOnlyChanges, GetParam());
        options.Set(soUseTabCharacter, c.tabs);
        model.SetOptions(options);
        Load(model, c.text);
        model.SetCaretPos(c.caret.X, c.caret.Y);
        // Drops what loading and placing the caret may have recorded, so the history holds nothing
        // but the steps of the edit.
        model.ClearUndo();
        c.edit(model);
        // The texts at each step boundary, newest first.
        std::vector<std::string> states{test::Text(model)};
        while (model.CanUndo()) {
            model.Undo();
            states.push_back(test::Text(model));
        }
        ASSERT_EQ(states.back(), c.text);
        // Every step forward and back again, twice over.
        for (int round = 0; round < 2; ++round) {
            // With three states, i runs 2, 1: the redo from states[2] has to give states[1], the
            // next one states[0]. The undo loop below walks the same pairs the other way, so a
            // round ends where it began.
            for (size_t i = states.size() - 1; i > 0; --i) {
                model.Redo();
                ASSERT_EQ(test::Text(model), states[i - 1]) << "redo " << i << " round " << round;
            }
            EXPECT_FALSE(model.CanRedo());
            for (size_t i = 1; i < states.size(); ++i) {
                model.Undo();
                ASSERT_EQ(test::Text(model), states[i]) << "undo " << i << " round " << round;
            }
        }
        // Redo, then a single undo takes back only the last step.
        while (model.CanRedo()) model.Redo();
        model.Undo();
        EXPECT_EQ(test::Text(model), states[1]);
    };
    for (const Case& c : cases) {
        // An ASSERT that fails leaves the lambda but not this loop, so the other cases still run;
        // the trace names the text of the failing one.
        SCOPED_TRACE(c.text);
        check(c);
    }
}

// A redone step is sealed: typing right after it is a step of its own.
TEST_P(MemoSourceUndo, TypingAfterARedoStartsANewStep) {
    Load(model, "@");
    Type(model, "ab");
    model.Undo();
    ASSERT_EQ(test::Text(model), "");
    model.Redo();
    ASSERT_EQ(test::Text(model), "ab");
    Type(model, "cd");
    model.Undo();
    EXPECT_EQ(test::Text(model), "ab");
    model.Undo();
    EXPECT_EQ(test::Text(model), "");
}

INSTANTIATE_TEST_SUITE_P(Modes, MemoSourceUndo, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnlyChanges" : "AllMoves"; });

TEST(MemoSourceUndoOnlyChanges, CaretMovesAloneGiveNothingToUndo) {
    TMemoSource model;
    model.SetOptions(UndoWith({soUndoOnlyChanges}));
    Load(model, "ab\ncd@");
    model.CaretUp();
    model.CaretLeft();
    EXPECT_FALSE(model.CanUndo());
    // Undo on an empty history is a no-op: the caret stays behind the a, where the two moves took
    // it.
    model.Undo();
    EXPECT_EQ(Show(model), "a@b\ncd");

    TMemoSource other;
    Load(other, "ab\ncd@");
    other.CaretUp();
    EXPECT_TRUE(other.CanUndo());
}

TEST(MemoSourceUndoOnlyChanges, UndoBringsTheCaretToTheChange) {
    TMemoSource model;
    model.SetOptions(UndoWith({soUndoOnlyChanges}));
    Load(model, "ab\ncd@");
    Type(model, "x");
    // This move is not recorded, so the undo has to fetch the caret back from the step itself:
    // behind cd, where the x was typed.
    model.SetCaretPos(0, 0);
    model.Undo();
    EXPECT_EQ(Show(model), "ab\ncd@");
    model.Redo();
    EXPECT_EQ(test::Text(model), "ab\ncdx");
}

TEST(MemoSourceUndoOptions, SwitchingUndoModeEmptiesTheHistoryUnlessTagged) {
    TMemoSource model;
    Load(model, "@");
    Type(model, "ab");
    model.SetOptions(UndoWith({soUndoOnlyChanges}));
    EXPECT_FALSE(model.CanUndo());

    Type(model, "cd");
    // With this Tag the same kind of switch that emptied the history above leaves it alone.
    model.Tag = 5;
    model.SetOptions(UndoWith({}));
    EXPECT_TRUE(model.CanUndo());

    model.SetAllowUndo(false);
    EXPECT_FALSE(model.CanUndo());
    Type(model, "e");
    EXPECT_FALSE(model.CanUndo());
}

TEST(MemoSourceUndoOptions, HistoryEmptiedByLinesKeepsTheTextModified) {
    TMemoSource model;
    Load(model, "one\n@two");
    Type(model, "x");
    model.SetModified(false);
    // Writing through Lines is no undo step and empties the history, so the saved text, with its
    // lower-case first line, can no longer be reached.
    model.Lines().Put(0, "ONE");
    Type(model, "y");
    // Takes back the y alone. The history is then as empty as after the Put, which must not be
    // taken for the saved state.
    model.Undo();
    EXPECT_EQ(test::Text(model), "ONE\nxtwo");
    EXPECT_TRUE(model.Modified()) << "the line changed through Lines still differs from the saved text";
}

TEST(MemoSourceUndoLimit, ListStaysBoundedAndNestedGroupsStayWhole) {
    TMemoSource model;
    model.SetUndoLimit(10);
    TStringsOptions options = TStringsOptions::FromBits(kDefaultStringsOptions);
    options.Exclude(soSmartTab);
    model.SetOptions(options);
    model.SetTabStops("4");
    Load(model, "@");
    // Every Tab is one nested group of three records (insert, caret, closing record).
    for (int i = 0; i < 200; ++i) {
        model.Tab();
        // The list may outgrow the limit of 10 by 100 records before it is trimmed.
        ASSERT_LE(model.UndoList().Count(), 110);
        ASSERT_EQ(model.UndoList().Count() % 3, 0) << "after tab " << i;
    }
    while (model.CanUndo()) model.Undo();
    // A Tab is worth four columns of the line, so a rest of 1 to 3 would show one that was undone
    // in part.
    EXPECT_EQ(model.LineStore().RawRef(0).size() % 4, 0u);
    EXPECT_GT(model.LineStore().RawRef(0).size(), 0u) << "the oldest steps are gone";
    EXPECT_TRUE(model.Modified());
}

TEST(MemoSourceUndoLimit, TypingTrimsTheOldestRecordsFirst) {
    TMemoSource model;
    model.SetUndoLimit(20);
    Load(model, "@");
    for (int i = 0; i < 300; ++i) {
        Type(model, std::string(1, static_cast<char>('a' + i % 26)));
        if (i % 7 == 6) Type(model, " ");
    }
    const std::string full = test::Text(model);
    while (model.CanUndo()) model.Undo();
    const std::string left = test::Text(model);
    EXPECT_FALSE(left.empty());
    EXPECT_EQ(full.compare(0, left.size(), left), 0) << "what cannot be undone is the oldest text";
    // Between the limit and the limit + 100 records stay: two per typed character.
    EXPECT_GE(full.size() - left.size(), 10u);
    EXPECT_LE(full.size() - left.size(), 60u);
}

// Trimming the history never cuts one step in half: every text that undo passes
// through is one the user saw.
TEST(MemoSourceUndoLimit, UndoingEverythingPassesOnlyThroughTextsThatExisted) {
    platform::SetClipboard(std::make_unique<platform::MemoryClipboard>());
    // A typed character makes two records, so the odd limits 5 and 7 fall in the middle of a pair.
    for (int limit : {5, 7, 12}) {
        TMemoSource model;
        model.SetUndoLimit(limit);
        Load(model, "@");
        std::set<std::string> seen{test::Text(model)};
        for (int i = 0; i < 48; ++i) {
            Type(model, std::string(1, static_cast<char>('a' + i % 26)));
            seen.insert(test::Text(model));
        }
        // Four lines in one paste: a history cut inside it would undo to a text with some of the
        // lines, which is not in seen.
        platform::CurrentClipboard().SetText("1\r\n2\r\n3\r\n4");
        model.PasteFromClipboard();
        seen.insert(test::Text(model));
        while (model.CanUndo()) {
            model.Undo();
            EXPECT_TRUE(seen.count(test::Text(model))) << "limit " << limit << ": " << test::Text(model);
        }
    }
    platform::SetClipboard(nullptr);
}

// Random editing: undoing everything gives the first text back, redoing everything the
// last one, whatever the commands were.
TEST(MemoSourceUndoProperty, UndoAllAndRedoAllRestoreTheEnds) {
    platform::SetClipboard(nullptr);
    for (bool onlyChanges : {false, true}) {
        for (bool tabs : {false, true}) {
            // Seeds 17 to 20, one for each combination of modes, so a failing run can be repeated.
            std::mt19937 rng(onlyChanges * 2 + tabs + 17);
            TMemoSource model;
            model.SetOptions(UndoWith(onlyChanges ? std::initializer_list<TStringsOption>{soUndoOnlyChanges}
                                              : std::initializer_list<TStringsOption>{}));
            if (tabs) model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
            model.SetTabStops("4");
            Load(model, "<html>\n  <body>@\n\t<p>text</p>\n  </body>\n</html>");
            const std::string first = test::Text(model);
            for (int step = 0; step < 400; ++step) {
                switch (rng() % 14) {
                case 0: Type(model, "ab"); break;
                case 1: Type(model, " "); break;
                case 2: model.BackSpace(); break;
                case 3: model.DeleteChar(); break;
                case 4: model.NewLine(); break;
                case 5: model.Tab(); break;
                case 6: model.SetCaretPos(static_cast<int>(rng() % 12), static_cast<int>(rng() % 8)); break;
                case 7: model.SelectWordRight(); break;
                case 8: model.DeleteWordLeft(); break;
                case 9: model.SelectLineDown(); break;
                case 10: model.CutToClipboard(); break;
                case 11: model.PasteFromClipboard(); break;
                case 12: model.InsertText("x\ny"); break;
                case 13: model.BlockSelectLineDown(); model.BlockSelectCharRight(); model.UpperCaseBlock(); break;
                }
            }
            const std::string last = test::Text(model);
            // Caps both loops below 5000 steps, so a history that does not run dry cannot hang the
            // test.
            int guard = 0;
            while (model.CanUndo() && ++guard < 5000) model.Undo();
            // This holds as long as no step is trimmed: the 400 rounds have to fit the default
            // undo limit. Caret positions are not compared.
            EXPECT_EQ(test::Text(model), first) << "onlyChanges " << onlyChanges << " tabs " << tabs;
            guard = 0;
            while (model.CanRedo() && ++guard < 5000) model.Redo();
            EXPECT_EQ(test::Text(model), last) << "onlyChanges " << onlyChanges << " tabs " << tabs;
        }
    }
}

} // namespace
} // namespace editor
