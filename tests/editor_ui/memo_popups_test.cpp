// The hint popup after a pause in typing and the completion list: its keys while the
// editor keeps the focus, and the insertion of the chosen item.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

#include "editor/ui/popup_hint.h"
#include "editor/ui/popup_list_box.h"
#include "memo_ui_support.h"

namespace editor {
namespace {

// Types into a focused editor and checks the popup that opens after a pause. The handler installed
// in SetUp answers the editor's request from the fixture's fields and counts how often it was
// asked, so tests steer it by changing those fields before typing. Popups open asynchronously,
// which is why tests wait for a condition or, to show that nothing opens, for a fixed time. Keys
// are sent to the editor even while the list is open.
class MemoPopups : public ::testing::Test {
protected:
    void SetUp() override {
        test::Prepare(memo, 400, 200);
        test::ShowFocused(memo);
        memo.Events.OnHintPopup = [this](TCustomDCMemo&, TStrings& strings, bool& allow, TPopupType& type) {
            ++asked;
            strings = offered;
            allow = allowPopup;
            type = popupType;
        };
    }
    bool ListShown() { return memo.Popups().ListVisible(); }
    std::string Line(int i) { return memo.Source().Lines().Get(i); }
    void OpenList() {
        // This "x" stays in the text, so the completed word starts at column 1 and expected lines
        // begin with "x".
        QTest::keyClicks(&memo, "x");
        // A failed ASSERT in a helper leaves only the helper; the calling test carries on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return ListShown(); }, 3000));
    }

    TDCMemo memo;
    TStrings offered{"alpha", "alpine", "beta", "gamma"};
    bool allowPopup = true;
    TPopupType popupType = ptListBox;
    int asked = 0;
};

TEST_F(MemoPopups, HintAppearsAfterThePauseBelowTheCaret) {
    popupType = ptHint;
    offered = {"function strlen(string $s): int"};
    QTest::keyClicks(&memo, "strlen(");
    ASSERT_TRUE(QTest::qWaitFor([&] { return memo.Popups().HintVisible(); }, 3000));
    TDCMemoHintWindow& window = memo.Popups().Hint()->Window();
    EXPECT_EQ(window.Label()->text(), "function strlen(string $s): int");
    const TPixelPoint caret = memo.View().CaretPixelPos();
    // The caret position is relative to the viewport and the hint is a window of its own, so the
    // point is mapped to the screen. Adding one line height puts it under the caret's line.
    EXPECT_EQ(window.pos(), memo.viewport()->mapToGlobal(QPoint(caret.X, caret.Y + memo.LineHeight())));
    EXPECT_TRUE(memo.hasFocus());
    // The next typed character hides it.
    QTest::keyClicks(&memo, "a");
    EXPECT_FALSE(memo.Popups().HintVisible());
}

TEST_F(MemoPopups, NothingIsShownWithoutPermissionOrAfterTheCaretMoved) {
    allowPopup = false;
    QTest::keyClicks(&memo, "ab");
    QTest::qWait(800);
    // Two keystrokes lead to one request, as the question is put after the pause and not for each
    // key.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(ListShown());
    // A caret move during the pause suppresses the popup without asking.
    allowPopup = true;
    asked = 0;
    QTest::keyClicks(&memo, "c");
    // Left arrives before the pause set off by "c" has ended. With permission granted again, the
    // zero count below can only come from the caret move.
    QTest::keyClick(&memo, Qt::Key_Left);
    QTest::qWait(800);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(ListShown());
}

TEST_F(MemoPopups, ListKeysWhileTheEditorKeepsTheFocus) {
    OpenList();
    TPopupListBox* list = memo.Popups().List();
    EXPECT_TRUE(list->isWindow());
    EXPECT_TRUE(list->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(memo.hasFocus());
    EXPECT_EQ(list->currentRow(), 0);
    struct Step {
        Qt::Key key;
        int row;
    };
    // With four items the rows run from 0 to 3, so PageDown from row 1 stops at the last row and
    // PageUp returns to the first.
    for (const Step& s : {Step{Qt::Key_Down, 1}, Step{Qt::Key_Down, 2}, Step{Qt::Key_Up, 1}, Step{Qt::Key_PageDown, 3},
                          Step{Qt::Key_PageUp, 0}}) {
        QTest::keyClick(&memo, s.key);
        EXPECT_EQ(list->currentRow(), s.row) << s.key;
        EXPECT_TRUE(memo.hasFocus());
    }
    EXPECT_EQ(Line(0), "x");  // the list's keys never reached the text
    // Typing goes on in the editor and picks the first item with the typed prefix.
    QTest::keyClicks(&memo, "ga");
    EXPECT_EQ(list->currentRow(), 3);
    QTest::keyClick(&memo, Qt::Key_Return);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Line(0), "xgamma");
    EXPECT_EQ(memo.Source().GetCaretPoint(), (TPoint{6, 0}));
    // One undo step takes the whole insertion back.
    memo.Undo();
    EXPECT_EQ(Line(0), "xga");
}

TEST_F(MemoPopups, KeysThatCloseTheList) {
    // Each case starts from "xal" with the caret at column 3. Both "alpha" and "alpine" match
    // "al", and the accepting keys take the first. The dot is then added after the word, giving
    // column 7 where Space gives 6.
    struct Case {
        const char* name;
        std::function<void(TDCMemo&)> keys;
        std::string line;
        int caretColumn;
    };
    const std::vector<Case> cases = {
        {"Escape", [](TDCMemo& m) { QTest::keyClick(&m, Qt::Key_Escape); }, "xal", 3},
        {"Space accepts, no blank", [](TDCMemo& m) { QTest::keyClick(&m, Qt::Key_Space, Qt::NoModifier); }, "xalpha", 6},
        {"Left moves the caret", [](TDCMemo& m) { QTest::keyClick(&m, Qt::Key_Left); }, "xal", 2},
        {"dot accepts and is typed", [](TDCMemo& m) { QTest::keyClicks(&m, "."); }, "xalpha.", 7},
        {"Backspace before the anchor", [](TDCMemo& m) {
             // The third Backspace deletes the "x" at column 0 and so takes the caret in front of
             // the place where completion began.
             for (int i = 0; i < 3; ++i) QTest::keyClick(&m, Qt::Key_Backspace);
         }, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memo.Source().Lines().SetTextStr("");
        memo.Source().SetCaretPos(0, 0);
        OpenList();
        QTest::keyClicks(&memo, "al");
        c.keys(memo);
        EXPECT_FALSE(ListShown());
        EXPECT_EQ(Line(0), c.line);
        EXPECT_EQ(memo.Source().GetCaretColumn(), c.caretColumn);
        // The checks above do not end the loop when they fail, so the list is closed here to keep
        // one failing case from disturbing the next.
        memo.Popups().CloseCompletionList();
    }
}

TEST_F(MemoPopups, MemoModeHintLeavesOutBlankLines) {
    // The input has four lines, one with only blanks and one empty. Both are dropped, and the two
    // that remain are joined by a single line break.
    memo.Popups().ShowHint("first\r\n   \r\n\r\nsecond", QPoint(10, 10), true, true);
    THintMemo* hint = memo.Popups().Hint()->Window().Memo();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->Source().Lines().GetTextStr(), "first\r\nsecond");
    EXPECT_TRUE(hint->Source().GetReadOnly());
    memo.HideHint();
    EXPECT_FALSE(memo.Popups().HintVisible());
}

} // namespace
} // namespace editor
