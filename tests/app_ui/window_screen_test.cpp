// The program's window and its tool windows against the screen: the window never grows past
// the screen's work area.
#include <cstdlib>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/main_window.h"
#include "documents/file_objects.h"
#include "foundation/settings_store.h"
#include "editor/ui/editor_widget.h"
#include "program_window_fixture.h"

namespace {

using vorlan::test::TProgramWindow;
using WindowScreen = vorlan::test::ProgramWindowTest;

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    QTest::qWait(300);
}

// The window and its status bar lie within the screen's work area.
void ExpectOnScreen(TProgramWindow& window, const std::string& when) {
    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_LE(frame.height(), room.height()) << when;
    EXPECT_LE(frame.width(), room.width()) << when;
    const QRect status(window->statusBar()->mapToGlobal(QPoint(0, 0)), window->statusBar()->size());
    EXPECT_TRUE(room.contains(status)) << when << ": the status bar at " << status.y() << ".." << status.bottom() << " of "
                                       << room.height();
}

// Tool windows shown one after another as the View commands show them, then the preview
// (F11); and the same layout brought back at the next start.
TEST_F(WindowScreen, ToolWindowsAndThePreviewNeverGrowTheWindowPastTheScreen) {
    // The to-do list without a project says so in a box.
    const vorlan::test::TModalAnswers answers([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    vorlan::test::WriteFileBytes(env.Root() / "a.html", "<p>a</p>");
    {
        TProgramWindow window;
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "a.html").string(), true));
        Settle();
        for (const char* command : {"MMNU_Show_MyDocuments2", "MMNU_Show_Navigator2", "MMNU_View_Bottom", "ACT_MultiClipB",
                                    "ACT_Palette", "MainMenu_Plik_Projects_ToDo", "MMNU_View_UnicodeEditorek",
                                    "MMNU_View_MiniPreview"}) {
            QAction* action = window->Action(command);
            ASSERT_NE(action, nullptr) << command;
            if (!action->isChecked()) action->trigger();
            Settle();
            ExpectOnScreen(window, command);
        }
        window->SaveWindowSettings();
    }
    TProgramWindow window;
    ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "a.html").string(), true));
    Settle();
    ExpectOnScreen(window, "the next start");
}

// The frame (the title bar with it) lies within the screen's work area.
void ExpectFrameInWorkArea(TProgramWindow& window, const std::string& when) {
    const QRect room = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(room.contains(frame)) << when << ": the frame at " << frame.x() << "," << frame.y() << " " << frame.width()
                                      << "x" << frame.height() << " in the work area " << room.width() << "x" << room.height();
}

// The four panels opened from the View menu, then F11 (the preview) pressed in the editor as
// the user does, with the window maximized and not.
TEST_F(WindowScreen, F11UnderFourOpenPanelsKeepsTheWindowInTheWorkArea) {
    const vorlan::test::TModalAnswers answers([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    vorlan::test::WriteFileBytes(env.Root() / "a.html", "<p>a</p>");
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximized" : "normal");
        TProgramWindow window;
        if (maximized) window->showMaximized();
        QApplication::setActiveWindow(window.window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "a.html").string(), true));
        Settle();
        for (const char* command : {"MMNU_View_UnicodeEditorek", "ACT_MultiClipB", "ACT_Palette", "MMNU_View_Bottom"}) {
            QAction* action = window->Action(command);
            ASSERT_NE(action, nullptr) << command;
            ASSERT_FALSE(action->isChecked()) << command;
            action->trigger();
            Settle();
            ExpectFrameInWorkArea(window, command);
        }
        window->Editor()->setFocus();
        Settle();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F11);
        Settle();
        ASSERT_TRUE(window->Action("MMNU_View_MiniPreview")->isChecked()) << "F11 shows the preview";
        ExpectFrameInWorkArea(window, "F11");
        ExpectOnScreen(window, "F11");
        EXPECT_EQ(window->isMaximized(), maximized);
        if (const char* dir = std::getenv("VORLAN_SCREENSHOT_DIR"))
            window->grab().save(QString::fromLocal8Bit(dir) + (maximized ? "/window-after-f11-maximized.png" : "/window-after-f11-normal.png"));
        // The panels shrink rather than hold the window larger than the screen: all stay docked.
        for (const char* name : {"TBT_MultiClipB", "TBT_Palette", "TBT_DownPanels", "TBT_Preview"}) {
            QDockWidget* dock = window->ToolWindow(name);
            ASSERT_NE(dock, nullptr) << name;
            EXPECT_TRUE(dock->isVisible()) << name;
            EXPECT_FALSE(dock->isFloating()) << name;
        }
        const QSize least = window->minimumSize() + (window->frameGeometry().size() - window->size());
        EXPECT_LE(least.height(), window->screen()->availableGeometry().height());
    }
}

// A window that grows from within (a panel's least size, not a command of the window): one low
// on the screen moves up into the work area; one whose least size is larger than the work area
// keeps its title bar on the screen; either comes to rest, maximized or not.
TEST_F(WindowScreen, AWindowThatGrowsStaysInTheWorkAreaOrKeepsItsTitleBarOnScreenAndComesToRest) {
    struct TCase {
        bool maximized;
        bool fits;
    };
    for (const TCase c : {TCase{false, true}, TCase{false, false}, TCase{true, true}, TCase{true, false}}) {
        SCOPED_TRACE(std::string(c.maximized ? "maximized" : "normal") + (c.fits ? ", fitting" : ", too large"));
        TProgramWindow window;
        const QRect room = window->screen()->availableGeometry();
        if (c.maximized)
            window->showMaximized();
        else
            window->setGeometry(room.left() + 40, room.bottom() - 300, 600, 250);
        Settle();
        const int least = c.fits ? room.height() * 3 / 5 : room.height() + 150;
        window->centralWidget()->setMinimumSize(room.width() / 2, least);
        Settle();
        struct TCounter : QObject {
            int resizes = 0;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Resize) ++resizes;
                return false;
            }
        } counter;
        window->installEventFilter(&counter);
        for (int i = 0; i < 50; ++i) QApplication::processEvents();
        QTest::qWait(200);
        EXPECT_EQ(counter.resizes, 0) << "the window still changes size";
        window->removeEventFilter(&counter);
        const QRect frame = window->frameGeometry();
        if (c.fits) {
            ExpectFrameInWorkArea(window, "grown");
            ExpectOnScreen(window, "grown");
        } else {
            EXPECT_GE(frame.top(), room.top()) << "the title bar above the screen";
            EXPECT_GE(frame.left(), room.left());
            EXPECT_LE(frame.right(), room.right());
            EXPECT_GE(window->height(), least) << "the least size is kept";
        }
    }
}

// A window saved on one screen comes back on another as the same part of the screen, inside
// its work area and never below a usable size.
TEST(RestoredWindow, TakesThePartOfTheScreenItTookBefore) {
    struct TCase {
        const char* what;
        QRect normal, saved, area, expected;
    };
    const QSize usable(640, 480);
    const TCase cases[] = {
        {"the same screen", {50, 40, 900, 700}, {0, 0, 1600, 1000}, {0, 0, 1600, 1000}, {50, 40, 900, 700}},
        {"a larger screen on a smaller", {100, 100, 1400, 900}, {0, 0, 1600, 1000}, {0, 0, 800, 600}, {50, 60, 700, 540}},
        {"a smaller screen on a larger", {0, 0, 800, 600}, {0, 0, 800, 600}, {0, 0, 1024, 768}, {0, 0, 1024, 768}},
        {"scaled below the usable size", {0, 0, 600, 400}, {0, 0, 1600, 1000}, {0, 0, 1024, 768}, {0, 0, 640, 480}},
        {"the usable size larger than the screen", {0, 0, 300, 234}, {}, {0, 0, 600, 400}, {0, 0, 600, 400}},
        {"unknown screen, a strip", {10, 20, 533, 234}, {}, {0, 0, 800, 600}, {10, 20, 640, 480}},
        {"off the screen's right and bottom", {1200, 900, 800, 600}, {}, {0, 0, 1600, 1000}, {800, 400, 800, 600}},
        {"a work area below a top panel", {0, 0, 1000, 800}, {0, 0, 1000, 800}, {0, 30, 1000, 770}, {0, 30, 1000, 770}},
    };
    for (const TCase& c : cases) {
        const QRect got = app::RestoredWindowGeometry(c.normal, c.saved, c.area, usable);
        EXPECT_EQ(got, c.expected) << c.what << ": " << got.x() << "," << got.y() << " " << got.width() << "x" << got.height();
    }
}

// The settings of a window closed on a 1600x1000 screen, read at a start on this smaller one.
TEST_F(WindowScreen, AWindowSavedOnALargerScreenComesBackAsLargeAPartOfThisOne) {
    {
        TProgramWindow window;
        window->SaveWindowSettings();
    }
    foundation::WriteSettingString("Windows\\MainFormx", "NormalGeometry", "100,100,1400,900");
    foundation::WriteSettingString("Windows\\MainFormx", "WorkArea", "0,0,1600,1000");
    TProgramWindow window;
    Settle();
    const QRect room = window->screen()->availableGeometry();
    EXPECT_EQ(window->width(), room.width() * 1400 / 1600);
    EXPECT_EQ(window->height(), room.height() * 900 / 1000);
    ExpectFrameInWorkArea(window, "restored");
}

} // namespace
