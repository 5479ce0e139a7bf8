// The editor control's paints around a sideways jump of the view: Backspace at the left edge
// moves the pixels that stay, and only the uncovered strip and the edited line are painted,
// with the screen left as a whole repaint draws it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include "memo_ui_support.h"

namespace editor {
namespace {

// The runs a paint draws: their rectangles in the viewport and their lines.
struct SidewaysRun {
    QRect rect;
    int line;
};

TEST(MemoSidewaysPaint, BackspaceJumpingLeftPaintsTheStripAndTheLineOnly) {
    TDCMemo memo;
    test::Prepare(memo, 420, 220);
    std::string text;
    const int caretLine = 4;
    for (int i = 0; i < 12; ++i)
        text += (i ? "\r\n" : "") + (i == caretLine ? std::string(300, 'x') : "row " + std::to_string(i) + std::string(400, '-'));
    memo.Source().Lines().SetTextStr(text);
    test::ShowFocused(memo);
    QApplication::processEvents();
    const int cw = memo.View().CharWidth();
    const int textLeft = memo.View().TextLeft();

    // The caret two columns right of the view's left edge, far along the line.
    memo.Source().SetCaretPos(200, caretLine);
    QApplication::processEvents();
    memo.View().SetLeftCol(198);
    QApplication::processEvents();
    ASSERT_EQ(memo.LeftCol(), 198);

    std::vector<SidewaysRun> runs;
    memo.Events.OnCustomDraw = [&](TCustomDCMemo&, QPainter&, const TRect& r, int line, int, const std::string&,
                                   TDrawStates states, bool&) {
        if (states.Has(dsBeforePaint) && states.Has(dsText))
            runs.push_back({QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)), line});
    };
    int left = memo.LeftCol();
    for (int key = 0; key < 5 && left == memo.LeftCol(); ++key) {
        runs.clear();
        QTest::keyClick(&memo, Qt::Key_Backspace);
        QApplication::processEvents();
    }
    ASSERT_LT(memo.LeftCol(), left) << "the view did not jump left";
    const int jump = left - memo.LeftCol();
    ASSERT_LT(jump * cw, memo.viewport()->width() - textLeft) << "a jump past the whole view repaints it all";
    const int stripRight = textLeft + jump * cw;
    int otherRows = 0;
    for (const SidewaysRun& run : runs) {
        if (run.line == caretLine) continue;
        ++otherRows;
        EXPECT_LE(run.rect.left(), stripRight) << "line " << run.line;
        EXPECT_LE(run.rect.right(), stripRight + cw) << "line " << run.line << ": drawn past the uncovered strip";
    }
    EXPECT_GT(otherRows, 0) << "the uncovered strip of the other rows was not painted";

    // What the screen holds is what a whole repaint draws (the caret and all).
    memo.Events.OnCustomDraw = nullptr;
    const QPoint origin = memo.viewport()->mapTo(&memo, QPoint(0, 0));
    const QImage shown = memo.screen()
                             ->grabWindow(memo.winId(), origin.x(), origin.y(), memo.viewport()->width(),
                                          memo.viewport()->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    const QImage whole = memo.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), whole.size());
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (shown.pixel(x, y) != whole.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

} // namespace
} // namespace editor
