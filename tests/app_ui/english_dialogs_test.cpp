// Every dialog the window's commands open, read in English: the walk runs each command of
// the action table as a user would, reads each form it shows (every tab page, item, header
// and tip) and closes it, once with a page open and once with no document at all.
#include <cstdio>
#include <filesystem>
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
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/interface_language.h"
#include "app/start_up.h"
#include "app/ui/first_run_dialog.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "database/db_server_setting.h"
#include "database/ui/sql_tool_frame.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "mariadb_server.h"
#include "polish_texts.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"
#include "projects/project_switch.h"
#include "remote/server_definitions.h"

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

// What the walks found, and the set-up every walk shares.
class TFindings {
protected:
    void Begin() {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::InstallFormTranslation();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        ASSERT_TRUE(app::SetActiveLanguage(2));
    }
    void End() {
        platform::SetModalRunner(nullptr);
        app::SetActiveLanguage(1);
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }

public:
    std::string Report() const {
        std::vector<std::string> lines;
        for (const auto& [text, by] : polish) lines.push_back(by + " -> " + text);
        return std::to_string(polish.size()) + " Polish texts:" + Joined(lines);
    }

    // The forms being answered now, left open while the walk explores them.
    std::set<QWidget*> answering;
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
            if (top != window && top->isVisible() && !qobject_cast<QMenu*>(top) && !answering.count(top)) {
                Read(top);
                if (auto* dialog = qobject_cast<QDialog*>(top))
                    dialog->reject();
                else
                    top->close();
            }
    }
};

class EnglishDialogs : public vorlan::test::IsolatedTest, public TFindings {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }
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

// What the walk does: runs each control as a user would and reads every form it shows.
class TWalk {
    static constexpr int kDepth = 2;

public:
    TWalk(TFindings& test, app::TMainFormx& window) : test_(test), window_(window) {
        platform::SetModalRunner([this](QDialog& dialog) {
            // Shown as the user sees it: some forms fill themselves as they appear.
            test_.answering.insert(&dialog);
            dialog.show();
            test_.Read(&dialog);
            // The forms a form opens, and the ones those open: explored once per form.
            if (depth_ < kDepth && explored_.insert(FormName(&dialog)).second) {
                ++depth_;
                const QString opener = test_.command;
                for (const QPointer<QObject>& control : FormControls(dialog)) Run(dialog.objectName(), control);
                test_.command = opener;
                --depth_;
            }
            dialog.hide();
            test_.answering.erase(&dialog);
            return static_cast<int>(QDialog::Rejected);
        });
        watchdog_.setInterval(200);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] { test_.CloseLeftovers(&window_); });
        watchdog_.start();
    }
    ~TWalk() { platform::SetModalRunner(nullptr); }

    // Every command of the action table, with a page open or with no document at all.
    void Commands(bool withDocument) {
        auto& docs = documents::FileObjects();
        for (const app::TActionDef& def : app::MainActionList()) {
            if (withDocument && docs.GetCount() == 0) window_.Action("MMNU_Plik_New")->trigger();
            if (!withDocument && docs.GetCount() > 0) window_.Action("MainMenu_Plik_Zamknij_Wszystkie")->trigger();
            if (QAction* action = window_.Action(def.name)) Run({}, action);
        }
    }

    // The panels' own buttons and menus, each panel shown as its View command does.
    void Panels() {
        for (QAction* action : window_.findChildren<QAction*>())
            if (action->objectName().startsWith(QStringLiteral("MMNU_Show_"))) action->trigger();
        std::set<QString> tableNames;
        for (const app::TActionDef& def : app::MainActionList()) tableNames.insert(QString::fromUtf8(def.name));
        for (QDockWidget* dock : window_.findChildren<QDockWidget*>()) {
            dock->show();
            QList<QPointer<QObject>> controls;
            for (QAction* action : dock->findChildren<QAction*>())
                if (!action->menu() && !action->isSeparator() && !tableNames.count(action->objectName()))
                    controls.push_back(action);
            for (QAbstractButton* button : dock->findChildren<QAbstractButton*>())
                if (!qobject_cast<QToolButton*>(button) || !static_cast<QToolButton*>(button)->defaultAction())
                    controls.push_back(button);
            for (const QPointer<QObject>& control : controls) {
                if (documents::FileObjects().GetCount() == 0) window_.Action("MMNU_Plik_New")->trigger();
                Run(dock->objectName(), control);
            }
        }
    }

private:
    void Run(const QString& owner, const QPointer<QObject>& control) {
        if (!control) return;
        const QString name = control->objectName().isEmpty() ? QString::fromUtf8(control->metaObject()->className())
                                                             : control->objectName();
        const QString command = owner.isEmpty() ? name : owner + "/" + name;
        if (Skipped(command)) return;
        test_.command = command;
        if (auto* action = qobject_cast<QAction*>(control.data()))
            action->trigger();
        else if (auto* button = qobject_cast<QAbstractButton*>(control.data()))
            button->click();
        if (depth_ == 0) {
            QApplication::processEvents();
            test_.CloseLeftovers(&window_);
        }
    }

    TFindings& test_;
    app::TMainFormx& window_;
    QTimer watchdog_;
    int depth_ = 0;
    std::set<std::string> explored_;
};

TEST_F(EnglishDialogs, EveryCommandsDialogShowsNoPolishText) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        TWalk walk(*this, *window);
        walk.Commands(true);
        walk.Commands(false);
        walk.Panels();
        // The form of a first start, which no command opens.
        command = QStringLiteral("first start");
        app::TFRM_FirstTime first(window.get());
        first.terminateProcess = [] {};
        first.show();
        Read(&first);
        first.hide();
        plugins.uninstall();
    }
    EXPECT_TRUE(polish.empty()) << Report();
}

// With a project active, a page of it open and a server in the list, the project's and the
// remote panel's commands open their real forms rather than a "no project" message.
TEST_F(EnglishDialogs, EveryCommandsDialogWithAProjectShowsNoPolishText) {
    // The user data a first start copies (templates, schemes, definitions), so the forms
    // built on them show their real contents.
    const std::filesystem::path shipped = platform::ShippedDataFolder();
    for (const char* folder : {"Settings", "Templates"})
        std::filesystem::copy(shipped / folder, env.UserDataDir() / folder, std::filesystem::copy_options::recursive);
    const foundation::AnsiString savedUserData = foundation::UserDataFolder;
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    const std::filesystem::path root = env.Root() / "witryna";
    vorlan::test::WriteFileBytes(root / "index.html", "<html><head><title>t</title></head><body><p>i</p></body></html>");
    vorlan::test::WriteFileBytes(root / "css" / "a.css", "p{color:red}");
    projects::TProject project;
    project.Name = "Witryna";
    project.RootDir = root.string() + "/";
    ASSERT_TRUE(projects::ProjectList().AddProject(project));
    remote::TFtpServersList servers;
    remote::TFtpServerSetting server;
    server.Name = "Serwer";
    server.Hostname = "127.0.0.1";
    server.Port = 1;  // refused at once: the failure's message is read too
    servers.Add(std::move(server));
    servers.SaveToRegistry();
    foundation::WriteSettingString("Main", "FTP_SelectedServerName", "Serwer");
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        projects::SwitchToProject(projects::ProjectList(), "Witryna");
        ASSERT_TRUE(documents::FileObjects().OpenDocument((root / "index.html").string(), true));
        TWalk walk(*this, *window);
        walk.Commands(true);
        walk.Panels();
        plugins.uninstall();
    }
    projects::ProjectList().ActiveName.clear();
    projects::ProjectList().DeleteProject("Witryna");
    foundation::UserDataFolder = savedUserData;
    EXPECT_TRUE(polish.empty()) << Report();
}

// The database tool connected to a real server with a table: its buttons open the table
// design, the query and export forms on real contents.
class EnglishDatabaseDialogs : public vorlan::test::MariaDbTest, public TFindings {
protected:
    void SetUp() override {
        MariaDbTest::SetUp();
        if (HasFatalFailure()) return;
        Begin();
    }
    void TearDown() override { End(); }
};

TEST_F(EnglishDatabaseDialogs, TheDatabaseToolsDialogsShowNoPolishText) {
    server->Query("CREATE TABLE osoby (id int NOT NULL, imie varchar(20), PRIMARY KEY (id)); "
                  "INSERT INTO osoby VALUES (1, 'Ala')",
                  dbName);
    {
        database::TDbServersList list;
        list.Add(std::make_unique<database::TDbServerSetting>(profile));
        list.SaveToRegistry();
    }
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        window->Action("MMNU_Show_SQL_2Tool")->trigger();
        // The frame class has no meta-object of its own: found by its C++ type.
        database::ui::TSQL_Tool_Frame* frame = nullptr;
        for (QWidget* child : window->findChildren<QWidget*>())
            if ((frame = dynamic_cast<database::ui::TSQL_Tool_Frame*>(child))) break;
        ASSERT_NE(frame, nullptr);
        frame->SelectServer(profile.Name, true);
        TWalk walk(*this, *window);
        walk.Panels();
        plugins.uninstall();
    }
    EXPECT_TRUE(polish.empty()) << Report();
}

// The lines the panel sets while it works (view caption, change status) are in the
// interface language as its forms are.
TEST_F(EnglishDatabaseDialogs, ThePanelsStatusLinesFollowTheLanguage) {
    server->Query("CREATE TABLE osoby (id int NOT NULL, imie varchar(20), PRIMARY KEY (id)); "
                  "INSERT INTO osoby VALUES (1, 'Ala'), (2, 'Ola')",
                  dbName);
    {
        database::TDbServersList list;
        list.Add(std::make_unique<database::TDbServerSetting>(profile));
        list.SaveToRegistry();
    }
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        window->Action("MMNU_Show_SQL_2Tool")->trigger();
        database::ui::TSQL_Tool_Frame* frame = nullptr;
        for (QWidget* child : window->findChildren<QWidget*>())
            if ((frame = dynamic_cast<database::ui::TSQL_Tool_Frame*>(child))) break;
        ASSERT_NE(frame, nullptr);
        frame->SelectServer(profile.Name, true);
        frame->ShowView("osoby", 1, true, {}, nullptr);
        EXPECT_EQ(frame->LBL_Status->text().toStdString(), "View: Table \"osoby\", records 1-2");
        EXPECT_EQ(frame->LBL_Status_2->text().toStdString(), "No changes");
        frame->BTN_ShowAll->click();
        EXPECT_EQ(frame->LBL_Status->text().toStdString(), "View: Table \"osoby\", all records (2)");
        EXPECT_EQ(database::ui::StoppedViewCaption("osoby", false, 7).toStdString(),
                  "View: Table \"osoby\", reading stopped, records shown: 7");
        plugins.uninstall();
    }
}

} // namespace
