// Every dialog the window's commands open, read in English: the walk runs each command of
// the action table as a user would, reads each form it shows (every tab page, item, header
// and tip) and closes it, once with a page open and once with no document at all.
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/ui/first_run_dialog.h"
#include "database/db_server_setting.h"
#include "database/ui/sql_tool_frame.h"
#include "english_walk.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "mariadb_server.h"
#include "program_window_fixture.h"
#include "projects/project_switch.h"
#include "remote/server_definitions.h"

namespace {

using vorlan::test::TFindings;
using vorlan::test::TProgramWindow;
using vorlan::test::TWalk;

// The walk of every command takes long: each test walks one part of the action table, so
// the parts run side by side (the forms of the table's later commands take longer: the
// parts are cut for about equal times).
class EnglishDialogs : public vorlan::test::IsolatedTest, public TFindings {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    static size_t Cut() { return app::MainActionList().size() * 3 / 4; }

    void WalkWithoutAProject(size_t from, size_t to, bool panelsAndFirstStart) {
        {
            const TProgramWindow window;
            TWalk walk(*this, *window);
            walk.Commands(true, from, to);
            walk.Commands(false, from, to);
            if (panelsAndFirstStart) {
                walk.Panels();
                // The form of a first start, which no command opens.
                command = QStringLiteral("first start");
                app::TFRM_FirstTime first(window.window.get());
                first.terminateProcess = [] {};
                first.show();
                Read(&first);
                first.hide();
            }
        }
        EXPECT_TRUE(polish.empty()) << Report();
        EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
    }

    // With a project active, a page of it open and a server in the list, the project's and
    // the remote panel's commands open their real forms rather than a "no project" message.
    void WalkWithAProject(size_t from, size_t to, bool panels) {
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
        server.Name = "Domowy";
        server.Hostname = "127.0.0.1";
        server.Port = 1;  // refused at once: the failure's message is read too
        servers.Add(std::move(server));
        servers.SaveToRegistry();
        foundation::WriteSettingString("Main", "FTP_SelectedServerName", "Domowy");
        {
            const TProgramWindow window;
            projects::SwitchToProject(projects::ProjectList(), "Witryna");
            ASSERT_TRUE(documents::FileObjects().OpenDocument((root / "index.html").string(), true));
            TWalk walk(*this, *window);
            walk.Commands(true, from, to);
            if (panels) walk.Panels();
        }
        projects::ProjectList().ActiveName.clear();
        projects::ProjectList().DeleteProject("Witryna");
        foundation::UserDataFolder = savedUserData;
        EXPECT_TRUE(polish.empty()) << Report();
        EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
    }
};

TEST_F(EnglishDialogs, EveryCommandsDialogOfTheTablesFirstPartShowsNoPolishText) { WalkWithoutAProject(0, Cut(), false); }

TEST_F(EnglishDialogs, EveryCommandsDialogOfTheTablesSecondPartShowsNoPolishText) {
    WalkWithoutAProject(Cut(), SIZE_MAX, true);
}

TEST_F(EnglishDialogs, EveryCommandsDialogOfTheTablesFirstPartWithAProjectShowsNoPolishText) { WalkWithAProject(0, Cut(), false); }

TEST_F(EnglishDialogs, EveryCommandsDialogOfTheTablesSecondPartWithAProjectShowsNoPolishText) {
    WalkWithAProject(Cut(), SIZE_MAX, true);
}

// What the walks count as one Alt letter used twice: captions a user reaches at once, where
// the Polish form does not share the letter itself.
TEST_F(EnglishDialogs, AltLettersClashOnlyWhereAUserReachesBothAtOnce) {
    QDialog form;
    form.setObjectName("Litery");
    auto* layout = new QVBoxLayout(&form);
    auto* tabs = new QTabWidget;
    auto* first = new QWidget;
    auto* second = new QWidget;
    auto* firstLayout = new QVBoxLayout(first);
    auto* secondLayout = new QVBoxLayout(second);
    tabs->addTab(first, "Pierwsza");
    tabs->addTab(second, "Druga");
    layout->addWidget(tabs);
    // Each on a page of its own: "&Next" twice never shows at once.
    firstLayout->addWidget(new QPushButton(QString::fromUtf8("&Dalej")));
    secondLayout->addWidget(new QPushButton(QString::fromUtf8("&Następny")));
    // A page's button against a button of the form: "&Change" and "&Cancel".
    secondLayout->addWidget(new QPushButton(QString::fromUtf8("&Zamień")));
    // A hidden button is out of reach: "&Refresh" and "&Restore".
    auto* hidden = new QPushButton(QString::fromUtf8("&Odśwież"));
    firstLayout->addWidget(hidden);
    hidden->hide();
    firstLayout->addWidget(new QPushButton(QString::fromUtf8("P&rzywróć")));
    // Letters the Polish form shares itself are its own: "E&xecute" and "&Delete this item".
    firstLayout->addWidget(new QPushButton("&Uruchamianie"));
    layout->addWidget(new QPushButton(QString::fromUtf8("&Usuń to zadanie")));
    // "&Ignore" and "Delete h&istory" only in English.
    layout->addWidget(new QPushButton(QString::fromUtf8("&Pomiń")));
    layout->addWidget(new QPushButton(QString::fromUtf8("Usuń &historię")));
    layout->addWidget(new QPushButton("&Anuluj"));
    form.show();
    Read(&form);
    std::set<std::string> english;
    for (const auto& [clash, by] : mnemonics) english.insert(clash.substr(clash.find("Alt+")));
    EXPECT_EQ(english, (std::set<std::string>{"Alt+C \"&Change\" and \"&Cancel\"",
                                              "Alt+I \"&Ignore\" and \"Delete h&istory\""}))
        << MnemonicReport();
    std::set<std::string> kept;
    for (const auto& [clash, by] : polishMnemonics) kept.insert(clash.substr(clash.find("Alt+")));
    EXPECT_EQ(kept, (std::set<std::string>{"Alt+U \"&Uruchamianie\" and \"&Usuń to zadanie\""})) << MnemonicReport();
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
    {
        const TProgramWindow window;
        window->Action("MMNU_Show_SQL_2Tool")->trigger();
        // The frame class has no meta-object of its own: found by its C++ type.
        database::ui::TSQL_Tool_Frame* frame = nullptr;
        for (QWidget* child : window->findChildren<QWidget*>())
            if ((frame = dynamic_cast<database::ui::TSQL_Tool_Frame*>(child))) break;
        ASSERT_NE(frame, nullptr);
        frame->SelectServer(profile.Name, true);
        TWalk walk(*this, *window);
        walk.Panels();
    }
    EXPECT_TRUE(polish.empty()) << Report();
    EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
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
