// Where the window's commands open their forms on a fresh profile: over the window that
// opened them, on the screen, wherever the window stands.
#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "foundation/settings_store.h"
#include "program_window_fixture.h"

namespace {

using vorlan::test::TModalAnswers;
using vorlan::test::TProgramWindow;
using DialogPlacement = vorlan::test::ProgramWindowTest;

// Commands that reach outside the test (the network, shells, outside programs) or quit.
const std::set<std::string> kLeftAlone = {
    "MainMenu_Zamknij",
    "ACT_SyntaxCheck_CurrentDocument_TagsW3C",
    "ACT_SyntaxCheck_CurrentDocument_CSSW3C",
    "MMNU_Help_Update",
    "ACT_Terminal",
    "PMNU_Project_App_RunApp",
    "PMNU_Project_App_BuildApp",
    "ACT_HTMLHelpRunWorkshop",
};

constexpr int kTolerance = 12;

// Where a form of that size centred over the owner lands once kept on the screen.
QPoint CentredOver(const QRect& owner, const QSize& size, const QRect& room) {
    QPoint p(owner.center().x() - size.width() / 2, owner.center().y() - size.height() / 2);
    p.setX(std::max(room.left(), std::min(p.x(), room.right() + 1 - size.width())));
    p.setY(std::max(room.top(), std::min(p.y(), room.bottom() + 1 - size.height())));
    return p;
}

class TPlacementCheck {
public:
    explicit TPlacementCheck(QWidget& window) : window_(window) {}

    void Check(QWidget& form) {
        // Floating tool windows keep their own places.
        if (!form.isWindow() || &form == &window_ || qobject_cast<QMenu*>(&form) || qobject_cast<QDockWidget*>(&form))
            return;
        const QRect room = window_.screen()->availableGeometry();
        const QRect frame = form.frameGeometry();
        const QPoint expected = CentredOver(window_.frameGeometry(), frame.size(), room);
        const bool centred = std::abs(frame.x() - expected.x()) <= kTolerance &&
                             std::abs(frame.y() - expected.y()) <= kTolerance;
        const bool onScreen = room.contains(frame.topLeft()) &&
                              (frame.width() > room.width() || frame.right() <= room.right()) &&
                              (frame.height() > room.height() || frame.bottom() <= room.bottom());
        ++checked;
        if (!centred || !onScreen) {
            std::ostringstream line;
            line << "\n  " << command << " -> " << form.objectName().toStdString() << " at " << frame.x() << ","
                 << frame.y() << " " << frame.width() << "x" << frame.height() << ", expected " << expected.x() << ","
                 << expected.y();
            misplaced += line.str();
        }
    }

    // Forms shown without the runner (modeless ones): checked and closed.
    void CheckLeftovers() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != &window_ && top->isVisible() && !qobject_cast<QMenu*>(top) && !answering.count(top)) {
                Check(*top);
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    dialog->reject();
                else
                    top->close();
            }
    }

    std::string command;
    std::string misplaced;
    std::set<QWidget*> answering;
    int checked = 0;

private:
    QWidget& window_;
};

// Each command of the action table run once with a page open, the window standing away from
// the screen's corner; every form it shows is measured as it appears.
TEST_F(DialogPlacement, EveryCommandsFormOpensCentredOverTheWindowOnAFreshProfile) {
    foundation::WriteSettingBool("Main", "Ask_before_quit", false);
    foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
    TProgramWindow window;
    window->showNormal();
    window->setGeometry(300, 200, 420, 300);
    QApplication::processEvents();
    ASSERT_TRUE(window->screen()->availableGeometry().contains(window->frameGeometry()));
    TPlacementCheck check(*window);
    const TModalAnswers answers([&check](QDialog& dialog) {
        check.answering.insert(&dialog);
        dialog.show();
        check.Check(dialog);
        dialog.hide();
        check.answering.erase(&dialog);
        return static_cast<int>(QDialog::Rejected);
    });
    for (const app::TActionDef& def : app::MainActionList()) {
        if (kLeftAlone.count(def.name)) continue;
        if (documents::FileObjects().GetCount() == 0) window->Action("MMNU_Plik_New")->trigger();
        QAction* action = window->Action(def.name);
        if (!action) continue;
        check.command = def.name;
        action->trigger();
        QApplication::processEvents();
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        check.CheckLeftovers();
        // A command may have moved or resized the window: put back where it stood.
        if (window->isMaximized() || window->isFullScreen()) window->showNormal();
        if (window->geometry() != QRect(300, 200, 420, 300)) window->setGeometry(300, 200, 420, 300);
    }
    EXPECT_GT(check.checked, 20);
    EXPECT_TRUE(check.misplaced.empty()) << "forms not centred over the window:" << check.misplaced;
}

// A stored position wins over the centring: the form opens where it was left.
TEST_F(DialogPlacement, AStoredPositionIsKept) {
    foundation::WriteSettingInteger("Windows\\IdzDoEDlg", "Left", 40);
    foundation::WriteSettingInteger("Windows\\IdzDoEDlg", "Top", 30);
    TProgramWindow window;
    window->setGeometry(300, 200, 420, 300);
    window->Action("MMNU_Plik_New")->trigger();
    window->Action("MainMenu_Szukaj_Znajdz")->trigger();
    QApplication::processEvents();
    QWidget* form = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == QLatin1String("IdzDoEDlg")) form = top;
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(40, 30));
    form->close();
}

// The tool windows that float the first time they are shown open centred over the window too,
// and stay shown and floating.
TEST_F(DialogPlacement, FirstFloatingToolWindowsOpenCentredOverTheWindow) {
    // The to-do list without a project says so in a box.
    const TModalAnswers answers([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    TProgramWindow window;
    window->showNormal();
    window->setGeometry(300, 200, 420, 300);
    window->Action("MMNU_Plik_New")->trigger();
    QApplication::processEvents();
    const QRect room = window->screen()->availableGeometry();
    for (const auto& [command, dockName] : {std::pair{"MainMenu_Plik_Projects_ToDo", "TBT_ServiceToDo"},
                                            std::pair{"MMNU_View_UnicodeEditorek", "TBT_UnicodeEditorek"}}) {
        SCOPED_TRACE(command);
        window->Action(command)->trigger();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QDockWidget* dock = window->ToolWindow(dockName);
        ASSERT_NE(dock, nullptr);
        EXPECT_TRUE(dock->isVisible());
        EXPECT_TRUE(dock->isFloating());
        EXPECT_NE(dock->widget(), nullptr);
        const QRect frame = dock->frameGeometry();
        const QPoint expected = CentredOver(window->frameGeometry(), frame.size(), room);
        EXPECT_LE(std::abs(frame.x() - expected.x()), kTolerance) << frame.x() << " vs " << expected.x();
        EXPECT_LE(std::abs(frame.y() - expected.y()), kTolerance) << frame.y() << " vs " << expected.y();
        dock->close();
        QApplication::processEvents();
    }
}

} // namespace
