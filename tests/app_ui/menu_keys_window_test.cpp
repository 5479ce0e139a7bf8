// The main menu opened from the keyboard as a person does (Alt and the menu's letter): its
// items are as current as when the menu is opened with the mouse.
#include <string>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "program_window_fixture.h"

namespace {

using vorlan::test::TProgramWindow;
using MenuKeysWindow = vorlan::test::ProgramWindowTest;

TEST_F(MenuKeysWindow, AltEAfterCopyOffersPasteAndPasteAs) {
    vorlan::test::WriteFileBytes(env.Root() / "a.html", "<p>kopia</p>");
    TProgramWindow window;
    window->resize(1000, 600);
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "a.html").string(), true));
    window->Editor()->setFocus();
    QApplication::processEvents();

    // Text copied, then Alt+E as the keyboard sends it into the editor.
    QApplication::clipboard()->setText(QStringLiteral("kopia"));
    QTest::qWait(400);
    ASSERT_TRUE(window->Action("MMNU_Wklej")->isEnabled()) << "Wklej, with the text copied";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_E, Qt::AltModifier);
    auto* edit = window->findChild<QMenu*>("MainMenu_Edycja");
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 2000)) << "Alt+E opens the Edit menu";
    // The window's idle refresh runs while the menu stays open.
    QTest::qWait(700);

    QAction* paste = window->Action("MMNU_Wklej");
    ASSERT_NE(paste, nullptr);
    EXPECT_TRUE(paste->isEnabled()) << "Wklej; the focus on "
                                    << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "nothing");
    auto* pasteAs = window->findChild<QMenu*>("MMNU_E_WstawJako");
    ASSERT_NE(pasteAs, nullptr);
    EXPECT_TRUE(pasteAs->menuAction()->isEnabled()) << "Wstaw jako";
    if (const char* dir = std::getenv("VORLAN_SCREENSHOT_DIR"))
        edit->grab().save(QString::fromLocal8Bit(dir) + "/edit_menu_by_alt_e.png");

    // Escape closes it and gives the editor back its keys.
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([edit] { return !edit->isVisible(); }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->Editor()->hasFocus(); }, 2000));
}

} // namespace
