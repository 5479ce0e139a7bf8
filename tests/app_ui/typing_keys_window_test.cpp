// Keys typed into the program's window: the status labels follow the caret at every key
// without the window being laid out again, and a line growing past the page's longest
// keeps its end reachable by the horizontal bar while the vertical bar stays untouched.
#include <string>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "program_window_fixture.h"

namespace {

using TypingKeysWindow = vorlan::test::ProgramWindowTest;
using vorlan::test::TProgramWindow;

// Counts the events of one type that reach an object.
class TypingKeysEventCount : public QObject {
public:
    TypingKeysEventCount(QObject* target, QEvent::Type type) : target_(target), type_(type) {
        target->installEventFilter(this);
    }
    ~TypingKeysEventCount() override { target_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == type_) ++count;
        return false;
    }
    int count = 0;

private:
    QObject* target_;
    QEvent::Type type_;
};

// Opens `lines` lines of "<p>line</p>" with the caret at the end of the last one.
editor::TDCMemo& OpenPage(TProgramWindow& window, const std::filesystem::path& file, const std::string& lines) {
    vorlan::test::WriteFileBytes(file, lines);
    EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
    editor::TDCMemo& memo = *window->Editor();
    editor::TCustomMemoSource& model = memo.Source();
    const int last = model.GetLineCount() - 1;
    model.SetCaretPos(model.GetLineDisplayLength(last), last);
    memo.setFocus();
    QApplication::processEvents();
    return memo;
}

std::string Paragraphs(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + std::string("<p>line</p>");
    return text;
}

QString Label(TProgramWindow& window, const char* name) {
    const auto* label = window->findChild<QLabel*>(name);
    return label ? label->text() : QString("(no %1)").arg(name);
}

TEST_F(TypingKeysWindow, StatusLabelsFollowEveryKeyWithoutTheWindowLaidOutAgain) {
    TProgramWindow window;
    window->resize(1000, 600);
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    editor::TDCMemo& memo = OpenPage(window, env.Root() / "page.html", Paragraphs(30));
    // The first key marks the document modified (its tab too): that may lay things out.
    QTest::keyClick(&memo, Qt::Key_A);
    QApplication::processEvents();
    EXPECT_EQ(Label(window, "LBL_Status_Pos"), "30 x 13");
    EXPECT_EQ(Label(window, "LBL_Status_Modified"), "zmodyfikowany");
    const QRect position = window->findChild<QLabel*>("LBL_Status_Pos")->geometry();

    // A label asking for a new size makes the status bar, and after it the whole window,
    // lay out again.
    TypingKeysEventCount layouts(window->statusBar(), QEvent::LayoutRequest);
    for (int i = 0; i < 100; ++i) {
        QTest::keyClick(&memo, Qt::Key_A);
        QApplication::processEvents();
        ASSERT_EQ(Label(window, "LBL_Status_Pos"), QString("30 x %1").arg(14 + i)) << "after key " << i + 2;
    }
    // Backspace and a move to the line above are shown as well.
    QTest::keyClick(&memo, Qt::Key_Backspace);
    QApplication::processEvents();
    EXPECT_EQ(Label(window, "LBL_Status_Pos"), "30 x 112");
    QTest::keyClick(&memo, Qt::Key_Up);
    QApplication::processEvents();
    const editor::TPoint caret = memo.Source().GetCaretPoint();
    EXPECT_EQ(caret.Y, 28);
    EXPECT_EQ(Label(window, "LBL_Status_Pos"), QString("29 x %1").arg(caret.X + 1));
    QTest::keyClick(&memo, Qt::Key_Insert);
    QApplication::processEvents();
    EXPECT_EQ(Label(window, "LBL_Status_Mode"), "nadpisywanie");
    QTest::keyClick(&memo, Qt::Key_Insert);
    EXPECT_EQ(layouts.count, 0) << "a new caret position laid the status bar out";
    EXPECT_EQ(window->findChild<QLabel*>("LBL_Status_Pos")->geometry(), position);
    EXPECT_GE(window->findChild<QLabel*>("LBL_Status_Pos")->width(),
              window->findChild<QLabel*>("LBL_Status_Pos")->fontMetrics().horizontalAdvance("30 x 112"));
}

TEST_F(TypingKeysWindow, LineGrowingPastTheLongestKeepsItsEndReachableAndTheVerticalBarUntouched) {
    TProgramWindow window;
    window->resize(1000, 600);
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    // Line 0 is wider than the view; the last line becomes the longest as it is typed.
    const std::string wide = "<p>" + std::string(200, 'w') + "</p>";
    editor::TDCMemo& memo = OpenPage(window, env.Root() / "wide.html", wide + "\r\n" + Paragraphs(60));
    editor::TCustomMemoSource& model = memo.Source();
    QScrollBar* horizontal = memo.horizontalScrollBar();
    QScrollBar* vertical = memo.verticalScrollBar();
    ASSERT_TRUE(horizontal->isVisible());
    ASSERT_TRUE(vertical->isVisible());
    const int last = model.GetLineCount() - 1;

    TypingKeysEventCount verticalPaints(vertical, QEvent::Paint);
    const int typed = 300;
    for (int i = 0; i < typed; ++i) {
        QTest::keyClick(&memo, Qt::Key_B);
        QApplication::processEvents();
    }
    ASSERT_EQ(model.GetLineDisplayLength(last), 11 + typed);
    EXPECT_EQ(verticalPaints.count, 0) << "a longer line repainted the vertical bar";

    // The bar's far end shows the end of the longest line.
    auto lineEndShownAtTheFarEnd = [&](int length) {
        horizontal->setValue(horizontal->maximum());
        QApplication::processEvents();
        const int columns = (memo.viewport()->width() - memo.View().TextLeft()) / memo.View().CharWidth();
        EXPECT_LE(memo.LeftCol(), length);
        EXPECT_GE(memo.LeftCol() + columns, length) << "the bar ends before the line does";
    };
    lineEndShownAtTheFarEnd(11 + typed);
    // The long line goes: the range shrinks to the line that is now the longest.
    const int before = horizontal->maximum();
    model.SetCaretPos(0, last);
    QTest::keyClick(&memo, Qt::Key_End, Qt::ShiftModifier);
    QTest::keyClick(&memo, Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_LT(horizontal->maximum(), before);
    lineEndShownAtTheFarEnd(static_cast<int>(wide.size()));
    horizontal->setValue(0);
    EXPECT_EQ(memo.LeftCol(), 0);
}

} // namespace
