// Behaviour found in use on real pages: tab stops shared by typed and stored tabs, one
// undo step for a character outside the code page, one scroll limit for wheel and bar,
// larger horizontal steps at the right edge, and a real fixed-pitch default font.
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QFontInfo>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "memo_ui_support.h"

namespace editor {
namespace {

class FoundInUse : public ::testing::Test {
protected:
    void SetUp() override {
        test::Prepare(memo, 400, 200);
        test::ShowFocused(memo);
    }
    void Wheel(int notches) {
        QWheelEvent e(QPointF(50, 50), QPointF(memo.viewport()->mapToGlobal(QPoint(50, 50))), QPoint(),
                      QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo.viewport(), &e);
    }
    TDCMemo memo;
};

TEST_F(FoundInUse, TypedTabsLineUpWithStoredTabs) {
    TStringsOptions o = memo.Source().Options();
    o.Include(soUseTabCharacter);
    memo.Source().SetOptions(o);
    memo.Source().Lines().SetTextStr("\tx\r\n");
    ASSERT_EQ(memo.Source().TabStops(), "9,17");
    const int stored = memo.Source().GetLineDisplayLength(0) - 1;  // the column of "x"
    EXPECT_EQ(stored, 8);
    memo.Keys().WantTabs = true;
    memo.Source().SetCaretPos(0, 1);
    QTest::keyClick(&memo, Qt::Key_Tab);
    EXPECT_EQ(memo.Source().GetCaretColumn(), stored);
    QTest::keyClick(&memo, Qt::Key_Tab);
    EXPECT_EQ(memo.Source().GetCaretColumn(), 16);
}

TEST_F(FoundInUse, ACharacterOutsideTheCodePageIsOneInsertionAndOneUndoStep) {
    memo.Source().Lines().SetTextStr("a");
    memo.Source().SetCaretPos(1, 0);
    for (const QString& ch : {QStringLiteral("\u0436"), QStringLiteral("\u4E2D")}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(&memo, &press);
        const std::string typed = memo.Source().Lines().Get(0);
        ASSERT_EQ(typed.substr(0, 3), "a&#") << typed;
        EXPECT_EQ(memo.Source().GetCaretColumn(), static_cast<int>(typed.size()));
        memo.Undo();
        EXPECT_EQ(memo.Source().Lines().Get(0), "a");
    }
}

TEST_F(FoundInUse, WheelAndScrollBarShareOneLimit) {
    memo.SetScrollBars(ssBoth);
    struct Case {
        int lines;
    };
    for (int lines : {3, 300}) {
        SCOPED_TRACE(lines);
        memo.Source().Lines().SetTextStr(test::NumberedLines(lines));
        memo.SetTopLine(0);
        for (int i = 0; i < 200; ++i) Wheel(1);
        EXPECT_EQ(memo.TopLine(), memo.verticalScrollBar()->maximum());
        memo.verticalScrollBar()->setValue(memo.verticalScrollBar()->maximum());
        Wheel(1);
        EXPECT_EQ(memo.TopLine(), memo.verticalScrollBar()->maximum());
    }
    memo.Source().Lines().SetTextStr(test::NumberedLines(3));
    EXPECT_EQ(memo.verticalScrollBar()->maximum(), 0);
}

TEST_F(FoundInUse, TypingPastTheRightEdgeScrollsInLargerSteps) {
    memo.Source().Lines().SetTextStr("");
    int scrolls = 0;
    memo.Events.OnMemoScroll = [&](TCustomDCMemo&, TScrollStyle style, int) {
        if (style == ssHorizontal) ++scrolls;
    };
    const int columns = (memo.viewport()->width() - memo.View().TextLeft()) / memo.CharWidth();
    QTest::keyClicks(&memo, QString(3 * columns, QLatin1Char('x')));
    EXPECT_GT(memo.LeftCol(), 0);
    // The caret stays visible, and the view moved at most once per quarter page.
    const int caretX = memo.View().CaretPixelPos().X;
    EXPECT_GE(caretX, memo.View().TextLeft());
    EXPECT_LT(caretX, memo.viewport()->width());
    EXPECT_LE(scrolls, 2 * columns / std::max(columns / 4, 1) + 1);
}

// What the window shows after typing at the end of a line, past the right edge (only the
// changed part of the line repainted, the view scrolled by moving its pixels), is what
// painting the whole control shows.
class MemoRepaint : public ::testing::TestWithParam<bool> {};

TEST_P(MemoRepaint, PartialRepaintsAndScrollsShowWhatAFullPaintShows) {
    auto parser = test::HtmlPhpParser();
    TDCMemo memo;
    test::Prepare(memo, 500, 240);
    memo.Properties().UseMonoFont = GetParam();
    memo.PropertiesChanged();
    memo.SetSyntaxParser(parser.get());
    test::ShowFocused(memo);
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "<div class=\"row\" id=\"r" + std::to_string(i) + "\"><a href=\"p.html\">Item</a> <?php echo $x; ?></div>\r\n";
    memo.Source().Lines().SetTextStr(text);
    memo.Source().SetCaretPos(memo.Source().GetLineDisplayLength(4), 4);
    QApplication::processEvents();
    const auto shown = [&] {
        QApplication::processEvents();
        const QPoint at = memo.viewport()->mapTo(&memo, QPoint(0, 0));
        return memo.screen()
            ->grabWindow(memo.winId(), at.x(), at.y(), memo.viewport()->width(), memo.viewport()->height())
            .toImage();
    };
    const auto painted = [&] {
        QImage image(memo.viewport()->size(), QImage::Format_RGB32);
        QPainter painter(&image);
        memo.PaintTo(painter, image.rect());
        return image;
    };
    for (int round = 0; round < 2; ++round) {
        // One character per event cycle, then several keys before one paint.
        for (int i = 0; i < 60; ++i) {
            QTest::keyClicks(&memo, round == 0 ? QStringLiteral("w") : QStringLiteral("<b>"));
            if (round == 0) QApplication::processEvents();
        }
        EXPECT_GT(memo.LeftCol(), 0);
        // The caret blinks on its own timer: its cell is left out of the comparison.
        const TPixelPoint caret = memo.View().CaretPixelPos();
        const QRect caretCell(caret.X - 2, caret.Y, 6, memo.View().LineHeight());
        QImage a = shown().convertToFormat(QImage::Format_RGB32);
        QImage b = painted();
        for (QImage* image : {&a, &b}) {
            QPainter blank(image);
            blank.fillRect(caretCell, Qt::magenta);
        }
        ASSERT_EQ(a.size(), b.size());
        EXPECT_TRUE(a == b) << "round " << round;
        // The typed text ends where the caret stands (the row and the caret are placed
        // by the same mapping, also when the view is scrolled sideways).
        const QRgb back = b.pixel(b.width() - 1, caret.Y + 3);
        int lastInk = -1;
        for (int y = caret.Y + 3; y < caret.Y + memo.View().LineHeight() - 3 && y < b.height(); ++y)
            for (int x = memo.View().TextLeft(); x < caretCell.left(); ++x)
                if (b.pixel(x, y) != back) lastInk = std::max(lastInk, x);
        EXPECT_GT(lastInk, caret.X - 2 * memo.View().CharWidth()) << "round " << round;
        if (a != b) {
            a.save(QStringLiteral("/tmp/memo_shown_%1.png").arg(round));
            b.save(QStringLiteral("/tmp/memo_painted_%1.png").arg(round));
        }
    }
}

// Cells of one width, and characters at their own advances.
INSTANTIATE_TEST_SUITE_P(Fonts, MemoRepaint, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Cells" : "Advances"; });

TEST(MemoFonts, TheDefaultFontDrawsWithARealFixedPitchFace) {
    const QFont font = ToQFont(DefaultMemoFont());
    EXPECT_TRUE(MeasuredFixedPitch(font)) << QFontInfo(font).family().toStdString();
    EXPECT_FALSE(MeasuredFixedPitch(QFont(QStringLiteral("DejaVu Sans"), 10)));
}

} // namespace
} // namespace editor
