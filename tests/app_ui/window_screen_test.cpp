// The program's window and its tool windows against the screen: the window never grows past
// the screen's work area.
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "documents/file_objects.h"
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

} // namespace
