// The mouse on the editor control: caret placement, drag selection with autoscroll,
// column selection with Alt, double and triple click, drag and drop inside and between
// controls, URL and gutter clicks, and collapsing and expanding fold blocks through the
// folding strip.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>

#include "editor/view/folding_job.h"
#include "memo_ui_support.h"
#include "common/wait_for.h"

namespace editor {
namespace {

class MemoMouse : public ::testing::Test {
protected:
    void SetUp() override {
        test::Prepare(memo, 400, 200);
        test::ShowFocused(memo);
        lh = memo.LineHeight();
        cw = memo.CharWidth();
    }
    QWidget* vp() { return memo.viewport(); }
    void SetOption(TMemoOption o, bool on) {
        TMemoOptions options = memo.Options();
        options.Set(o, on);
        memo.SetOptions(options);
    }
    // The client point in the middle of a character's left half.
    QPoint At(int column, int line) const {
        return QPoint(memo.View().TextLeft() + (column - memo.LeftCol()) * cw + 1, (line - memo.TopLine()) * lh + lh / 2);
    }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QMouseEvent e(type, QPointF(p), QPointF(vp()->mapToGlobal(p)), button, buttons, mods);
        QApplication::sendEvent(vp(), &e);
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void DragTo(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, mods);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Send(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, mods);
    }
    void Click(QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        Press(p, mods);
        Release(p, mods);
    }
    TRect Selection() const { return memo.Source().GetSelectionRect(); }

    TDCMemo memo;
    int lh = 0;
    int cw = 0;
};

TEST_F(MemoMouse, AClickPlacesTheCaretAndLeavesNoSelection) {
    memo.Source().Lines().SetTextStr("alpha beta\r\ngamma");
    Click(At(3, 1));
    EXPECT_EQ(memo.Source().GetCaretPoint(), (TPoint{3, 1}));
    EXPECT_FALSE(memo.Source().HasSelection());
    // Beyond the end of the text the caret stays on the last line.
    Click(QPoint(At(2, 0).x(), 7 * lh));
    EXPECT_EQ(memo.Source().GetCaretLine(), 1);
}

TEST_F(MemoMouse, DraggingSelectsAndScrollsPastTheBottomEdge) {
    memo.Source().Lines().SetTextStr(test::NumberedLines(200));
    Press(At(2, 0));
    DragTo(At(4, 1));
    QTest::qWait(60);
    EXPECT_EQ(Selection(), (TRect{2, 0, 4, 1}));
    // Held below the window, the 30 ms step keeps selecting downwards.
    DragTo(QPoint(At(0, 0).x(), vp()->height() + 3 * lh));
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return memo.TopLine() >= 5; }, 3000));
    const int reached = memo.Source().GetCaretLine();
    Release(QPoint(At(0, 0).x(), vp()->height() + 3 * lh));
    EXPECT_GT(reached, memo.View().VisibleLineCount());
    EXPECT_EQ(Selection().Left, 2);
    EXPECT_EQ(Selection().Top, 0);
    EXPECT_GE(Selection().Bottom, reached);
    EXPECT_EQ(memo.Source().SelectionType(), stStreamSel);
}

TEST_F(MemoMouse, AltDragSelectsAColumn) {
    memo.Source().Lines().SetTextStr("0123456789\r\n0123456789\r\n0123456789");
    Press(At(2, 0));
    DragTo(At(5, 2), Qt::AltModifier);
    QTest::qWait(60);
    Release(At(5, 2), Qt::AltModifier);
    EXPECT_EQ(memo.Source().SelectionType(), stBlockSel);
    EXPECT_EQ(Selection(), (TRect{2, 0, 5, 2}));
    // A column selection includes its right column, as with the keyboard.
    EXPECT_EQ(memo.View().GetSelText(), "2345\r\n2345\r\n2345");
}

TEST_F(MemoMouse, DoubleClickSelectsAWordAndTripleClickTheLine) {
    SetOption(moTripleClick, true);
    memo.Source().Lines().SetTextStr("alpha beta gamma\r\nnext");
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, At(7, 0));
    EXPECT_EQ(memo.View().GetSelText(), "beta");
    QTest::mouseClick(vp(), Qt::LeftButton, {}, At(7, 0));
    EXPECT_EQ(memo.View().GetSelText(), "alpha beta gamma\r\n");
    // Without the option a third click never selects the line.
    SetOption(moTripleClick, false);
    QTest::mouseDClick(vp(), Qt::LeftButton, {}, At(7, 0));
    QTest::mouseClick(vp(), Qt::LeftButton, {}, At(7, 0));
    EXPECT_NE(memo.View().GetSelText(), "alpha beta gamma\r\n");
}

// With moExtendedSel a drag that reaches another word selects whole words: the caret
// goes to that word's far edge and the anchor widens to the edge of its own word.
TEST_F(MemoMouse, ExtendedSelectionDragsByWords) {
    const char* text = "alpha beta gamma delta\r\nepsilon zeta";
    struct Case {
        const char* name;
        bool extended;
        std::vector<TPoint> path;  // press at the first, drag through the rest, release at the last
        std::string selected;
        TPoint caret;
    } cases[] = {
        {"forward into gamma", true, {{7, 0}, {13, 0}}, "beta gamma", {16, 0}},
        {"backward into alpha", true, {{7, 0}, {13, 0}, {2, 0}}, "alpha beta", {0, 0}},
        {"inside its own word: by characters", true, {{7, 0}, {9, 0}}, "et", {9, 0}},
        {"onto the next line", true, {{7, 0}, {2, 1}}, "beta gamma delta\r\nepsilon", {7, 1}},
        {"without the option: by characters", false, {{7, 0}, {13, 0}}, "eta ga", {13, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetOption(moExtendedSel, c.extended);
        memo.Source().Lines().SetTextStr(text);
        memo.Source().ClearSelection();
        Press(At(c.path[0].X, c.path[0].Y));
        for (size_t i = 1; i < c.path.size(); ++i) {
            DragTo(At(c.path[i].X, c.path[i].Y));
            QTest::qWait(40);
        }
        Release(At(c.path.back().X, c.path.back().Y));
        EXPECT_EQ(memo.View().GetSelText(), c.selected);
        EXPECT_EQ(memo.Source().GetCaretPoint(), c.caret);
    }
}

// A double click selects a word; dragging on with the button held extends by words.
TEST_F(MemoMouse, DoubleClickThenDragExtendsByWords) {
    SetOption(moExtendedSel, true);
    memo.Source().Lines().SetTextStr("alpha beta gamma delta\r\nepsilon zeta");
    const QPoint start = At(7, 0);
    Press(start);
    Release(start);
    Send(QEvent::MouseButtonDblClick, start, Qt::LeftButton, Qt::LeftButton);
    ASSERT_EQ(memo.View().GetSelText(), "beta");
    DragTo(At(18, 0));
    QTest::qWait(40);
    EXPECT_EQ(memo.View().GetSelText(), "beta gamma delta");
    DragTo(At(1, 0));
    QTest::qWait(40);
    EXPECT_EQ(memo.View().GetSelText(), "alpha beta");
    // Back inside the double-clicked word: the word alone stays selected.
    DragTo(At(8, 0));
    QTest::qWait(40);
    EXPECT_EQ(memo.View().GetSelText(), "beta");
    DragTo(At(2, 1));
    QTest::qWait(40);
    Release(At(2, 1));
    EXPECT_EQ(memo.View().GetSelText(), "beta gamma delta\r\nepsilon");
    // Without the option the double click selects the word and a drag changes nothing.
    SetOption(moExtendedSel, false);
    memo.Source().ClearSelection();
    Press(start);
    Release(start);
    Send(QEvent::MouseButtonDblClick, start, Qt::LeftButton, Qt::LeftButton);
    DragTo(At(18, 0));
    QTest::qWait(40);
    Release(At(18, 0));
    EXPECT_EQ(memo.View().GetSelText(), "beta");
}

TEST_F(MemoMouse, DraggingTheSelectionMovesOrCopiesIt) {
    struct Case {
        Qt::KeyboardModifiers mods;
        std::string text;
    };
    for (const Case& c : {Case{Qt::NoModifier, " cd abef"}, Case{Qt::ControlModifier, "ab cd abef"}}) {
        memo.Source().Lines().SetTextStr("ab cd ef");
        memo.Source().SetCaretPos(2, 0);
        memo.Source().SetSelection(stStreamSel, 0, 0, 2, 0);
        Press(At(1, 0));
        DragTo(At(6, 0), c.mods);
        QTest::qWait(60);
        Release(At(6, 0), c.mods);
        EXPECT_EQ(memo.Source().Lines().GetTextStr(), c.text);
    }
    // Press and release inside the selection: it disappears, the caret stays at the click.
    memo.Source().Lines().SetTextStr("ab cd ef");
    memo.Source().SetCaretPos(5, 0);
    memo.Source().SetSelection(stStreamSel, 0, 0, 5, 0);
    Click(At(2, 0));
    EXPECT_FALSE(memo.Source().HasSelection());
    EXPECT_EQ(memo.Source().GetCaretPoint(), (TPoint{2, 0}));
    EXPECT_EQ(memo.Source().Lines().GetTextStr(), "ab cd ef");
}

TEST_F(MemoMouse, DroppedTextFromAnotherControlIsInsertedAtTheDropPoint) {
    TDCMemo other;
    test::Prepare(other, 300, 150);
    other.Source().Lines().SetTextStr("first\r\nsecond");
    other.Source().SetSelection(stStreamSel, 0, 1, 6, 1);
    memo.Source().Lines().SetTextStr("one two");
    std::unique_ptr<QMimeData> data(other.CreateDragData());
    ASSERT_EQ(data->text(), "second");
    QDragEnterEvent enter(At(4, 0), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vp(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(At(4, 0), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vp(), &move);
    QDropEvent drop(QPointF(At(4, 0)), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(vp(), &drop);
    EXPECT_EQ(memo.Source().Lines().GetTextStr(), "one secondtwo");
    EXPECT_EQ(other.Source().Lines().GetTextStr(), "first\r\nsecond");
    // One undo step takes the whole drop back.
    memo.Undo();
    EXPECT_EQ(memo.Source().Lines().GetTextStr(), "one two");
}

TEST_F(MemoMouse, AClickOnAUrlReachesTheHook) {
    memo.Source().SetHighlightUrls(true);
    memo.Source().Lines().SetTextStr("see http://example.com/a now\r\nmail me@example.org");
    std::vector<std::string> opened;
    memo.Events.OnJumpToUrl = [&](TCustomDCMemo&, const std::string& url, bool& handled) {
        opened.push_back(url);
        handled = true;
    };
    Click(At(10, 0));
    Click(At(1, 0));  // plain text: nothing
    Click(At(8, 1));
    EXPECT_EQ(opened, (std::vector<std::string>{"http://example.com/a", "mailto:me@example.org"}));
}

TEST_F(MemoMouse, GutterClicksReportLineImageAndButton) {
    SetOption(moDrawGutter, true);
    memo.Source().Lines().SetTextStr("a\r\nb\r\nc");
    struct Click_ {
        int line, image;
        TShiftState shift;
    };
    std::vector<Click_> clicks;
    memo.Events.OnClickGutter = [&](TCustomDCMemo&, int line, int image, TShiftState shift) {
        clicks.push_back({line, image, shift});
    };
    Click(QPoint(memo.View().EffectiveGutterWidth() - 5, lh + lh / 2));
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].line, 1);
    EXPECT_EQ(clicks[0].image, -1);  // no image on the line
    EXPECT_TRUE(clicks[0].shift.Has(ssLeft));
}

// ---- the folding strip

// Blocks open with "{" and close with "}" (symbol tokens).
void UseBraces(TSyntaxParser& parser) {
    TSyntaxScheme& scheme = parser.SyntaxScheme();
    TSyntaxBlock b = scheme.SyntaxBlocks[0];
    b.UseExpandTokens = true;
    TKeywordSetEx start;
    start.Name = "Start Tokens";
    start.Keywords = "{";
    start.Tokens = "12";
    TKeywordSetEx end;
    end.Name = "End Tokens";
    end.Keywords = "}";
    end.Tokens = "12";
    b.ExpandTokens = {start, end};
    scheme.SyntaxBlocks[0].Assign(b);
    scheme.SyntaxVersion = 3;
    scheme.Changed();
    parser.Changed();
}

class MemoFoldingStrip : public MemoMouse {
protected:
    void SetUp() override {
        MemoMouse::SetUp();
        parser = std::make_unique<TSyntaxParser>();
        UseBraces(*parser);
        memo.SetSyntaxParser(parser.get());
        memo.Source().Lines().SetTextStr(
            "div {\r\n"
            "  p {\r\n"
            "    text\r\n"
            "  }\r\n"
            "}\r\n"
            "after");
        SetOption(moHideInvisibleLines, true);
    }
    void TearDown() override { memo.SetSyntaxParser(nullptr); }
    QPoint Button(int row) const { return QPoint(memo.View().TextLeft() - lh / 2, row * lh + lh / 2); }
    std::unique_ptr<TSyntaxParser> parser;
};

TEST_F(MemoFoldingStrip, ClicksCollapseAndExpandAndHiddenLinesAreSkipped) {
    TCustomMemoSource& model = memo.Source();
    ASSERT_EQ(model.GetFoldState(0), kFoldExpanded);
    Click(Button(0));
    EXPECT_EQ(model.GetFoldState(0), kFoldCollapsed);
    for (int line = 1; line <= 4; ++line) EXPECT_FALSE(model.IsLineVisible(line)) << line;
    // Painting and the caret skip the hidden lines: row 1 shows "after".
    EXPECT_EQ(memo.View().RowSegment(1).Line, 5);
    model.SetCaretPos(0, 0);
    QTest::keyClick(&memo, Qt::Key_Down);
    EXPECT_EQ(model.GetCaretLine(), 5);
    // The button shows a plus sign: a vertical bar through the middle of the square.
    const QImage collapsed = test::Render(memo);
    Click(Button(0));
    EXPECT_EQ(model.GetFoldState(0), kFoldExpanded);
    EXPECT_TRUE(model.IsLineVisible(2));
    const QImage expanded = test::Render(memo);
    const QColor buttonColor = ToQColor(memo.Properties().CollapsedButtonColor);
    const QRect buttonArea(memo.View().TextLeft() - lh, 0, lh, lh);
    EXPECT_GT(test::CountColour(collapsed, buttonArea, buttonColor), test::CountColour(expanded, buttonArea, buttonColor));
}

TEST_F(MemoFoldingStrip, TheCollapsedStateSurvivesAnEditAbove) {
    TCustomMemoSource& model = memo.Source();
    Click(Button(1));
    ASSERT_EQ(model.GetFoldState(1), kFoldCollapsed);
    // A line put in above the collapsed inner block, and typed into.
    model.SetCaretPos(5, 0);
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "x = 1;");
    ASSERT_EQ(model.LineStore().Get(1), "x = 1;");
    // The rebuild waits for a pause in typing.
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return model.GetLineItem(2)->FoldLevel == 1 && model.GetFoldState(2) == kFoldCollapsed; }, 3000));
    memo.RebuildFoldMarks();
    EXPECT_EQ(model.GetFoldState(2), kFoldCollapsed);
    for (int line = 3; line <= 4; ++line) EXPECT_FALSE(model.IsLineVisible(line)) << line;
    EXPECT_TRUE(model.IsLineVisible(5));
}

TEST_F(MemoFoldingStrip, HoveringTheStripHighlightsTheBlock) {
    DragTo(Button(2));
    Send(QEvent::MouseMove, Button(2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(memo.FoldBlockFirst(), 1);
    EXPECT_EQ(memo.FoldBlockLast(), 3);
    Send(QEvent::MouseMove, At(1, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(memo.FoldBlockFirst(), -1);
}

// The hover highlight as painted: the strip of the hovered block's lines takes the fold
// block colour, the lines around it keep the strip's background; moving away clears it.
TEST_F(MemoFoldingStrip, TheHoverHighlightIsPainted) {
    const QColor highlight = ToQColor(syscolor::clInactiveBorder);
    const int x = memo.View().TextLeft() - lh + 1;  // the strip's left edge: no button or line drawn there
    auto stripColours = [&] {
        QApplication::processEvents();
        const QImage shot = vp()->grab().toImage();
        std::vector<QColor> rows;
        for (int row = 0; row <= 5; ++row) rows.push_back(shot.pixelColor(x, row * lh + 1));
        return rows;
    };
    const std::vector<QColor> before = stripColours();
    for (const QColor& c : before) ASSERT_NE(c, highlight);
    Send(QEvent::MouseMove, Button(2), Qt::NoButton, Qt::NoButton);
    ASSERT_EQ(memo.FoldBlockFirst(), 1);
    const std::vector<QColor> hovered = stripColours();
    for (int row = 0; row <= 5; ++row) {
        if (row >= 1 && row <= 3) EXPECT_EQ(hovered[row], highlight) << row;
        else EXPECT_EQ(hovered[row], before[row]) << row;
    }
    Send(QEvent::MouseMove, At(1, 2), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(stripColours(), before);
}

TEST_F(MemoFoldingStrip, SwitchingFoldingOffShowsEveryLine) {
    Click(Button(0));
    ASSERT_FALSE(memo.Source().IsLineVisible(1));
    SetOption(moHideInvisibleLines, false);
    for (int line = 0; line < memo.Source().GetLineCount(); ++line) {
        EXPECT_TRUE(memo.Source().IsLineVisible(line));
        EXPECT_EQ(memo.Source().GetFoldState(line), kFoldNone);
    }
}

} // namespace
} // namespace editor
