// The editor control as a widget: prefix keys against main-window shortcuts, two controls
// on one model, lazy word wrap of a long document, scroll bars and the wheel.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "memo_ui_support.h"

namespace editor {
namespace {

std::string Numbered(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A main window whose action holds Ctrl+K, Ctrl+B, with a focusable widget in it.
struct ShortcutWindow {
    explicit ShortcutWindow(QWidget* focusTarget) {
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        layout->addWidget(focusTarget);
        window.setCentralWidget(central);
        action = new QAction("Block", &window);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K, Qt::CTRL | Qt::Key_B));
        window.addAction(action);
        QObject::connect(action, &QAction::triggered, [this] { ++triggered; });
        window.resize(500, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        focusTarget->setFocus();
        QApplication::processEvents();
    }
    QMainWindow window;
    QAction* action = nullptr;
    int triggered = 0;
};

TEST(MemoWidget, PrefixKeysBeatAMainWindowShortcutThatStartsWithThem) {
    // Without the control the action takes Ctrl+K, Ctrl+B.
    auto* plain = new QWidget;
    plain->setFocusPolicy(Qt::StrongFocus);
    ShortcutWindow other(plain);
    ASSERT_TRUE(plain->hasFocus());
    QTest::keyClick(plain, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(plain, Qt::Key_B, Qt::ControlModifier);
    ASSERT_EQ(other.triggered, 1);

    auto* memo = new TDCMemo;
    ShortcutWindow host(memo);
    ASSERT_TRUE(memo->hasFocus());
    memo->Source().Lines().SetTextStr("alpha\r\nbeta\r\ngamma");
    memo->Source().SetCaretPos(0, 1);
    QTest::keyClick(memo, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(memo->Keys().PrefixPending());
    QTest::keyClick(memo, Qt::Key_B);
    memo->Source().SetCaretPos(0, 2);
    QTest::keyClick(memo, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_K, Qt::ControlModifier);  // Ctrl+K Ctrl+K: block end
    EXPECT_EQ(host.triggered, 0);
    EXPECT_EQ(memo->Source().Lines().GetTextStr(), "alpha\r\nbeta\r\ngamma");
    EXPECT_EQ(memo->Source().SelectionView().All(), (TStrings{"beta", ""}));

    // While the prefix is pending the action does not take the second key either.
    QTest::keyClick(memo, Qt::Key_K, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(host.triggered, 0);
    EXPECT_FALSE(memo->Keys().PrefixPending());
}

TEST(MemoWidget, TwoControlsOnOneModelKeepTheirPlaceAndBothRepaint) {
    TMemoSource model;
    model.Lines().SetTextStr(Numbered(300));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* a = new TDCMemo;
    auto* b = new TDCMemo;
    layout->addWidget(a);
    layout->addWidget(b);
    window.resize(400, 500);
    a->SetMemoSource(&model);
    b->SetMemoSource(&model);
    window.show();
    QApplication::setActiveWindow(&window);
    a->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(a->hasFocus());

    QTest::keyClick(a, Qt::Key_End, Qt::ControlModifier);
    b->SetTopLine(10);
    QApplication::processEvents();
    EXPECT_GT(a->TopLine(), 200);
    EXPECT_EQ(b->TopLine(), 10);

    PaintCounter countA, countB;
    a->viewport()->installEventFilter(&countA);
    b->viewport()->installEventFilter(&countB);
    // An edit near the top through b (line 12 is on both pages? only on b's) and one at
    // the end through a: each control repaints for what it shows.
    b->setFocus();
    QApplication::processEvents();
    const TPoint bCaret = model.GetCaretPoint();
    model.SetCaretPos(0, 12);
    QTest::keyClicks(b, "xyz");
    QApplication::processEvents();
    EXPECT_GT(countB.paints, 0);
    EXPECT_EQ(model.Lines().Get(12), "xyzline 12");
    EXPECT_NE(bCaret, (TPoint{0, 12}));

    // Back to a: its caret is where a left it, at the end, and its page did not move.
    const int aTop = a->TopLine();
    a->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(model.GetCaretPoint().Y, 300);
    EXPECT_EQ(a->TopLine(), aTop);
    countA.paints = countB.paints = 0;
    // Deleting a line above both pages moves the text of both.
    model.SetCaretPos(0, 2);
    QTest::keyClick(a, Qt::Key_Y, Qt::ControlModifier);  // delete line
    QApplication::processEvents();
    EXPECT_EQ(model.GetLineCount(), 300);
    EXPECT_GT(countA.paints, 0);
    EXPECT_GT(countB.paints, 0);
}

TEST(MemoWidget, LongDocumentWrapsOnlyNearTheViewUntilScrolledToTheEnd) {
    constexpr int kLines = 100000;
    std::string text;
    text.reserve(kLines * 120);
    for (int i = 0; i < kLines; ++i)
        text += "<p class=\"x\">paragraph " + std::to_string(i) + " with enough words to need two rows here</p>\r\n";
    TDCMemo memo;
    memo.resize(400, 300);
    memo.SetWordWrap(true);
    memo.Source().Lines().SetTextStr(text);
    memo.show();
    QApplication::processEvents();
    (void)memo.grab();
    EXPECT_LT(memo.View().WrappedUpTo(), 1000);
    EXPECT_LT(memo.View().WrapWork(), 1000);
    EXPECT_GT(memo.View().RowsOfLine(0), 1);

    memo.View().SetFocused(true);
    QTest::keyClick(&memo, Qt::Key_End, Qt::ControlModifier);
    (void)memo.grab();
    EXPECT_GE(memo.View().WrappedUpTo(), kLines);
    const int row = memo.View().TextToDisplay(memo.Source().GetCaretPoint()).Row;
    EXPECT_GE(row, memo.TopLine());
    EXPECT_LT(memo.View().CaretPixelPos().Y, memo.viewport()->height()) << "the caret row is on the page";
    EXPECT_GT(memo.TopLine(), kLines) << "the rows above are wrapped rows";
}

TEST(MemoWidget, ScrollBarsFollowTheViewAndDriveIt) {
    TDCMemo memo;
    test::Prepare(memo, 400, 300);
    memo.SetScrollBars(ssBoth);
    memo.Source().Lines().SetTextStr(Numbered(500));
    memo.show();
    QApplication::processEvents();
    QScrollBar* bar = memo.verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 400);
    EXPECT_GT(bar->pageStep(), 5);

    memo.SetTopLine(40);
    EXPECT_EQ(bar->value(), 40);
    bar->setValue(100);
    EXPECT_EQ(memo.TopLine(), 100);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(memo.TopLine(), 100 + bar->pageStep());

    // Wheel: one notch scrolls the system's wheel-scroll lines, half notches add up.
    memo.SetTopLine(0);
    const int lines = std::max(1, QApplication::wheelScrollLines());
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), memo.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo.viewport(), &e);
    };
    wheel(-120);
    EXPECT_EQ(memo.TopLine(), lines);
    wheel(-60);
    EXPECT_EQ(memo.TopLine(), lines);
    wheel(-60);
    EXPECT_EQ(memo.TopLine(), 2 * lines);
}


// With lines wrapped, a page shown (or a page shown and then wrapped) that needs the vertical bar
// gets it before its rows are laid out: each line is broken into rows once, at the width the bar
// leaves, whether the page is one long line or many lines, in either kind of font; a page that
// needs no bar gets none.
TEST(MemoWidget, APageShownWithWrappedLinesIsLaidOutOnceAtTheWidthItsBarLeaves) {
    struct Case {
        const char* name;
        std::string text;
        bool bar;
    };
    // Every line longer than the view is wide, so that each one is broken.
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "<p>line " + std::to_string(i) + " of a page with many lines, each of them long enough to be broken</p>\r\n";
    const Case cases[] = {
        {"one long line", "<p>" + std::string(400000, 'a') + " " + std::string(400000, 'b') + "</p>", true},
        {"many lines", many, true},
        {"a short page", "<p>short</p>\r\n<p>page</p>", false},
    };
    // Fixed pitch or not; wrapped before the page is shown or after.
    for (const auto& [mono, wrapFirst] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (mono ? ", fixed pitch" : ", proportional") +
                         (wrapFirst ? ", shown wrapped" : ", wrapped once shown"));
            TDCMemo memo;
            memo.Properties().UseMonoFont = mono;
            memo.Properties().HideScrollBars = true;
            memo.SetScrollBars(ssBoth);
            memo.SetWordWrap(wrapFirst);
            memo.resize(400, 300);
            memo.show();
            QApplication::processEvents();
            TMemoSource page;
            page.Lines().SetTextStr(c.text);
            if (!wrapFirst) {
                memo.SetMemoSource(&page);
                QApplication::processEvents();
            }
            const long long before = memo.View().WrapWork();
            if (wrapFirst) memo.SetMemoSource(&page);
            else memo.SetWordWrap(true);
            QApplication::processEvents();
            (void)memo.grab();
            EXPECT_EQ(memo.verticalScrollBar()->isVisible(), c.bar);
            const long long broken = memo.View().WrapWork() - before;
            if (c.bar) {
                EXPECT_EQ(broken, memo.View().WrappedUpTo()) << "lines broken into rows more than once";
            }
            // The rows are those of the width the view has now.
            const int rows = memo.View().LastTextRow();
            memo.View().WordWrapLines(0, MaxInt, true, false);
            EXPECT_EQ(memo.View().LastTextRow(), rows);
            memo.SetMemoSource(nullptr);
        }
    }
}

} // namespace
} // namespace editor
