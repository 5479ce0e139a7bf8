// Every dialog the window's commands open, read in English: the walk runs each command of
// the action table as a user would, reads each form it shows (every tab page, item, header
// and tip) and closes it, once with a page open and once with no document at all.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTabBar>
#include <QDockWidget>
#include <QPointer>
#include <QToolButton>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/interface_language.h"
#include "app/start_up.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"
#include "polish_texts.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"

namespace {

using vorlan::test::FormName;
using vorlan::test::Joined;
using vorlan::test::PolishTexts;

// Commands the walk leaves alone, each with why.
struct TSkipped {
    const char* action;
    const char* reason;
};
const TSkipped kSkipped[] = {
    {"MainMenu_Zamknij", "quits the program"},
    {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", "sends the page to an outside checking service"},
    {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", "sends the page to an outside checking service"},
    {"MMNU_Help_Update", "asks the maker's server for a new version"},
    {"ACT_Terminal", "starts a shell"},
    {"PMNU_Project_App_RunApp", "runs the project's application through npm"},
    {"PMNU_Project_App_BuildApp", "builds the project's application through npm"},
    {"ACT_HTMLHelpRunWorkshop", "starts an outside program"},
    {"FRM_HTMLHelpHHPEditor/BTN_HHP_Compile", "runs the help compiler"},
};

bool Skipped(const QString& name) {
    for (const TSkipped& s : kSkipped)
        if (name == QLatin1String(s.action)) return true;
    return false;
}

class EnglishDialogs : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::InstallFormTranslation();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        ASSERT_TRUE(app::SetActiveLanguage(2));
    }
    void TearDown() override {
        platform::SetModalRunner(nullptr);
        app::SetActiveLanguage(1);
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }

    // The Polish texts found, each once, with the command that showed them.
    std::map<std::string, std::string> polish;
    std::set<std::string> forms;
    QString command;

    void Read(QWidget* form) {
        app::TranslateWidgetTree(form);
        const std::string name = FormName(form);
        forms.insert(name);
        for (const std::string& text : PolishTexts(form)) polish.emplace(name + " " + text, command.toStdString());
    }

    // Windows a command left open (modeless ones, and modal ones shown without the runner)
    // and popup menus: read and closed.
    void CloseLeftovers(QWidget* window) {
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != window && top->isVisible() && !qobject_cast<QMenu*>(top)) {
                Read(top);
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    dialog->reject();
                else
                    top->close();
            }
    }
};

// Buttons that end the form rather than open another one.
bool EndsTheForm(const QAbstractButton* button) {
    QString text = button->text().remove(u'&').trimmed().toLower();
    static const std::set<QString> endings = {"ok", "cancel", "close", "help", "finish", "yes", "no", "apply", "save"};
    if (endings.count(text)) return true;
    const QString name = button->objectName().toLower();
    for (const char* part : {"ok", "anuluj", "cancel", "zamknij", "close", "pomoc", "help", "apply", "zakoncz"})
        if (name.endsWith(QLatin1String(part)) || name.contains(QLatin1String("_") + QLatin1String(part)))
            return true;
    return false;
}

// A form's own buttons and tool commands that may open further forms (each read the same
// way): every plain push or tool button and every action outside a menu.
QList<QPointer<QObject>> FormControls(QDialog& form) {
    QList<QPointer<QObject>> controls;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        if (qobject_cast<QDialogButtonBox*>(button->parent()) || qobject_cast<QTabBar*>(button->parent())) continue;
        if (auto* tool = qobject_cast<QToolButton*>(button); tool && (tool->menu() || tool->defaultAction())) continue;
        if (button->isCheckable() || EndsTheForm(button)) continue;
        controls.push_back(button);
    }
    for (QAction* action : form.findChildren<QAction*>())
        if (!action->menu() && !action->isSeparator() && !action->isCheckable()) controls.push_back(action);
    return controls;
}

TEST_F(EnglishDialogs, EveryCommandsDialogShowsNoPolishText) {
    int depth = 0;
    std::set<std::string> explored;
    platform::SetModalRunner([&](QDialog& dialog) {
        Read(&dialog);
        // The forms a form opens: explored once per form, one level down.
        if (depth == 0 && explored.insert(FormName(&dialog)).second) {
            ++depth;
            const QString opener = command;
            for (const QPointer<QObject>& control : FormControls(dialog)) {
                if (!control) continue;
                const QString name = control->objectName().isEmpty()
                                         ? QString::fromUtf8(control->metaObject()->className())
                                         : control->objectName();
                command = dialog.objectName() + "/" + name;
                if (Skipped(command)) continue;
                std::fprintf(stderr, "[walk] %s\n", command.toUtf8().constData());
                if (auto* action = qobject_cast<QAction*>(control.data()))
                    action->trigger();
                else if (auto* button = qobject_cast<QAbstractButton*>(control.data()))
                    button->click();
            }
            command = opener;
            --depth;
        }
        return static_cast<int>(QDialog::Rejected);
    });
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        QTimer watchdog;
        watchdog.setInterval(200);
        QObject::connect(&watchdog, &QTimer::timeout, [&] { CloseLeftovers(window.get()); });
        watchdog.start();
        for (bool withDocument : {true, false}) {
            for (const app::TActionDef& def : app::MainActionList()) {
                command = QString::fromUtf8(def.name);
                if (Skipped(command)) continue;
                QAction* action = window->Action(def.name);
                if (!action) continue;
                auto& docs = documents::FileObjects();
                if (withDocument && docs.GetCount() == 0) window->Action("MMNU_Plik_New")->trigger();
                if (!withDocument && docs.GetCount() > 0) window->Action("MainMenu_Plik_Zamknij_Wszystkie")->trigger();
                std::fprintf(stderr, "[walk] %s\n", def.name);
                action->trigger();
                QApplication::processEvents();
                CloseLeftovers(window.get());
            }
        }
        // Then the panels' own buttons and menus, each panel shown as its View command does.
        for (QAction* action : window->findChildren<QAction*>())
            if (action->objectName().startsWith(QStringLiteral("MMNU_Show_"))) action->trigger();
        window->Action("MMNU_Plik_New")->trigger();
        QApplication::processEvents();
        std::set<QString> tableNames;
        for (const app::TActionDef& def : app::MainActionList()) tableNames.insert(QString::fromUtf8(def.name));
        for (QDockWidget* dock : window->findChildren<QDockWidget*>()) {
            dock->show();
            QList<QPointer<QObject>> controls;
            for (QAction* action : dock->findChildren<QAction*>())
                if (!action->menu() && !action->isSeparator() && !tableNames.count(action->objectName()))
                    controls.push_back(action);
            for (QAbstractButton* button : dock->findChildren<QAbstractButton*>())
                if (!qobject_cast<QToolButton*>(button) || !static_cast<QToolButton*>(button)->defaultAction())
                    controls.push_back(button);
            for (const QPointer<QObject>& control : controls) {
                if (!control) continue;
                const QString name = control->objectName().isEmpty()
                                         ? QString::fromUtf8(control->metaObject()->className())
                                         : control->objectName();
                command = dock->objectName() + "/" + name;
                if (Skipped(command)) continue;
                if (documents::FileObjects().GetCount() == 0) window->Action("MMNU_Plik_New")->trigger();
                std::fprintf(stderr, "[walk] %s\n", command.toUtf8().constData());
                if (auto* action = qobject_cast<QAction*>(control.data()))
                    action->trigger();
                else if (auto* button = qobject_cast<QAbstractButton*>(control.data()))
                    button->click();
                QApplication::processEvents();
                CloseLeftovers(window.get());
            }
        }
        watchdog.stop();
        plugins.uninstall();
    }
    std::vector<std::string> lines;
    for (const auto& [text, by] : polish) lines.push_back(by + " -> " + text);
    std::string names;
    for (const std::string& n : forms) names += "\n  " + n;
    std::fprintf(stderr, "[forms] %zu%s\n", forms.size(), names.c_str());
    EXPECT_TRUE(polish.empty()) << polish.size() << " Polish texts:" << Joined(lines);
}

} // namespace
