// Real key events on the editor control: typing, deleting, new lines with auto-indent,
// Tab and block indent, prefix sequences, and the Tab and Enter keys the control does
// not want.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

#include "memo_ui_support.h"

namespace editor {
namespace {

// Each case is written as a marked string and a list of Keys. Parse turns the string into model
// text and caret, Load puts both into the control, Press sends the Keys through Qt's event
// dispatch, and the test compares the resulting text and caret with a second parsed string.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    QString text;  // what the key types, for printable keys
};

// K and C leave the text empty, so such a press can act only by its key code and modifiers; T
// carries the text to type.
Key K(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { return {key, mods, {}}; }
Key T(Qt::Key key, const QString& text) { return {key, Qt::NoModifier, text}; }
Key C(Qt::Key key) { return {key, Qt::ControlModifier, {}}; }

// Text with '@' at the caret; "|" separates lines.
struct Doc {
    std::string text;
    TPoint caret;
};
// The markers take up no column: "ab|@cd" gives the text "ab\r\ncd" and the caret {0, 1}. Columns
// count bytes, so "\xB9@a" puts the caret at column 1. A literal '@' or '|' cannot be expressed.
Doc Parse(const std::string& marked) {
    Doc d;
    int line = 0, column = 0;
    for (char ch : marked) {
        if (ch == '@') {
            d.caret = {column, line};
            continue;
        }
        if (ch == '|') {
            d.text += "\r\n";
            ++line;
            column = 0;
            continue;
        }
        d.text += ch;
        ++column;
    }
    return d;
}

class MemoKeys : public ::testing::Test {
protected:
    void SetUp() override { test::Prepare(memo); }
    // The text goes in before the caret, so the caret position refers to a line that already
    // exists.
    void Load(const std::string& marked) {
        const Doc d = Parse(marked);
        memo.Source().Lines().SetTextStr(d.text);
        memo.Source().SetCaretPos(d.caret.X, d.caret.Y);
    }
    // sendEvent delivers at once and does not take ownership, so the events can live on the stack
    // and the model can be checked as soon as Press returns.
    void Press(const std::vector<Key>& keys) {
        for (const Key& k : keys) {
            QKeyEvent press(QEvent::KeyPress, k.key, k.mods, k.text);
            QApplication::sendEvent(&memo, &press);
            QKeyEvent release(QEvent::KeyRelease, k.key, k.mods, k.text);
            QApplication::sendEvent(&memo, &release);
        }
    }
    std::string Text() const { return memo.Source().Lines().GetTextStr(); }
    TPoint Caret() const { return memo.Source().GetCaretPoint(); }

    TDCMemo memo;
};

TEST_F(MemoKeys, EditingKeysChangeTheModel) {
    struct Case {
        const char* name;
        const char* before;
        std::vector<Key> keys;
        const char* after;
        bool wantTabs = false;
    } cases[] = {
        {"typing", "ab@c", {T(Qt::Key_X, "x"), T(Qt::Key_Y, "Y")}, "abxY@c"},
        {"typing a Polish letter", "@a", {T(Qt::Key_unknown, QString::fromUtf8("\xC4\x85"))}, "\xB9@a"},
        {"backspace", "abc@", {K(Qt::Key_Backspace)}, "ab@"},
        {"backspace joins lines", "ab|@cd", {K(Qt::Key_Backspace)}, "ab@cd"},
        {"delete", "a@bc", {K(Qt::Key_Delete)}, "a@c"},
        {"enter keeps the indent", "    foo@", {K(Qt::Key_Return)}, "    foo|    @"},
        {"enter splits a line", "ab@cd", {K(Qt::Key_Return)}, "ab|@cd"},
        // The first tab stop "9" is the column after eight blanks.
        {"tab with WantTabs", "@ab", {K(Qt::Key_Tab)}, "        @ab", true},
        {"tab without WantTabs leaves the text", "@ab", {K(Qt::Key_Tab)}, "@ab", false},
        {"ctrl+tab acts as tab without WantTabs", "@ab", {K(Qt::Key_Tab, Qt::ControlModifier)}, "        @ab", false},
        {"a bound second key of a prefix types nothing", "ab@", {C(Qt::Key_K), T(Qt::Key_B, "b")}, "ab@"},
        {"an unbound second key ends the prefix and types", "ab@", {C(Qt::Key_K), T(Qt::Key_Q, "q")}, "abq@"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on the same memo, so WantTabs has to be set again for each of them.
        memo.Keys().WantTabs = c.wantTabs;
        Load(c.before);
        Press(c.keys);
        const Doc want = Parse(c.after);
        EXPECT_EQ(Text(), want.text);
        EXPECT_EQ(Caret(), want.caret);
        // A prefix left pending here would swallow or redirect the first key of the next case.
        EXPECT_FALSE(memo.Keys().PrefixPending());
    }
}

TEST_F(MemoKeys, PrefixSequenceMarksABlockAndIndentsIt) {
    Load("one|two|@three|four");
    // Ctrl+K B at line 1, Ctrl+K K at line 3: the block is lines 1 and 2.
    memo.Source().SetCaretPos(0, 1);
    Press({C(Qt::Key_K), T(Qt::Key_B, "b")});
    EXPECT_EQ(Text(), Parse("one|two|three|four").text) << "B is consumed, not typed";
    memo.Source().SetCaretPos(0, 3);
    Press({C(Qt::Key_K), T(Qt::Key_K, "k")});
    // The indent commands below act on this block, so the test stops here if the two prefix
    // sequences did not make one.
    ASSERT_TRUE(memo.Source().HasSelection());
    // The same commands run directly on a twin model give the same text.
    TMemoSource twin;
    twin.Lines().SetTextStr(Text());
    twin.SetSelection(stStreamSel, 0, 1, 0, 3);
    twin.SetCaretPos(0, 3);
    // The selection is set again after the caret move, so the twin holds the block whatever
    // SetCaretPos does to a selection.
    twin.SetSelection(stStreamSel, 0, 1, 0, 3);
    Press({C(Qt::Key_K), T(Qt::Key_I, "i")});
    // Comparing with the twin keeps the indent width out of the test; only the equality of key
    // path and direct call matters.
    twin.IndentBlock();
    EXPECT_EQ(Text(), twin.Lines().GetTextStr());
    EXPECT_EQ(memo.Source().Lines().Get(3), "four");
    EXPECT_NE(memo.Source().Lines().Get(1), "two") << "line 1 is indented";
    Press({C(Qt::Key_K), T(Qt::Key_U, "u")});
    twin.UnindentBlock();
    EXPECT_EQ(Text(), twin.Lines().GetTextStr());
}

TEST_F(MemoKeys, EnterTheControlDoesNotWantGoesToTheForm) {
    Load("ab@");
    memo.Keys().WantReturns = false;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // The event starts out accepted, so a false flag afterwards shows that its handling turned the
    // key down.
    enter.setAccepted(true);
    QApplication::sendEvent(&memo, &enter);
    EXPECT_FALSE(enter.isAccepted()) << "left to the dialog's default button";
    EXPECT_EQ(Text(), "ab");
    // With Ctrl the key still breaks the line although WantReturns is false.
    Press({K(Qt::Key_Return, Qt::ControlModifier)});
    EXPECT_EQ(Text(), "ab\r\n");
}

TEST_F(MemoKeys, CaretKeysMoveAndScrollTheView) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
    memo.Source().Lines().SetTextStr(text);
    memo.View().SetFocused(true);
    Press({K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_End)});
    EXPECT_EQ(Caret(), (TPoint{6, 2}));
    Press({K(Qt::Key_End, Qt::ControlModifier)});
    // Each of the 200 lines ends in a line break, so the text closes with an empty line of index
    // 200.
    EXPECT_EQ(Caret().Y, 200);
    // The page scrolls by display rows, so the caret's text position is converted before it is
    // compared with TopLine.
    const int row = memo.View().TextToDisplay(Caret()).Row;
    EXPECT_GE(row, memo.TopLine());
    EXPECT_LT(memo.View().CaretPixelPos().Y, memo.viewport()->height()) << "the caret row is on the page";
    Press({K(Qt::Key_Home, Qt::ControlModifier)});
    EXPECT_EQ(memo.TopLine(), 0);
}

} // namespace
} // namespace editor
