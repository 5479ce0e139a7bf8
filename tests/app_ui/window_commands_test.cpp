/*
 * Builds the complete main window with its plug-ins and drives it through its named actions,
 * checking dialogs, documents, docks and menus afterwards. Nothing waits for a user: message
 * texts, other dialogs' type names and help topics are recorded by hooks, and scripted answers are
 * returned in place of clicks. A test therefore sets its settings, answers or dialog handler
 * first, triggers a command, and then reads the records. Settings, open documents and hooks are
 * global to the program, so the fixture installs them before the window exists and undoes them
 * after each test.
 */
#include <filesystem>
#include <typeinfo>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolBar>
#include <gtest/gtest.h>

#include "program/program_plugins.h"
#include "app/start_up.h"
#include "app/version_check.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/online_help_menu.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/ui/welcome_screen.h"
#include "common/isolated_env.h"
#include "dialogs/ui/page_small_dialogs.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/number_input_dialog.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "panels/console_runner.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/help_page.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "remote/ui/publishing_page.h"
#include "tools/ui/extended_search_dialog.h"

namespace {

namespace fs = std::filesystem;

// The window as the program builds it, with its plug-ins, and a scripted modal runner that
// records every dialog it is asked to show.
class WindowCommands : public vorlan::test::IsolatedTest {
protected:
    // The hooks go in before the window is created, so that anything it shows or asks while being
    // built already reaches the recorders.
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::SetHelpTopicHook([this](int topic) { topics.push_back(topic); });
        // Swallows requests for the browser, so a command that opens a web page starts no outside
        // program.
        foundation::SetBrowserHook([](const std::string&) {});
        platform::SetModalRunner([this](QDialog& dialog) {
            // A task dialog arrives here as a QDialog like the rest, so it is picked out first;
            // its text goes to asked and its type name never reaches shown.
            if (auto* task = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
                asked.push_back(task->Content().toStdString());
                // With no scripted answer left, the second button is pressed. In the closing
                // questions below that is the refusal, so an unexpected question keeps the window
                // open and also shows up in asked.
                return answers.empty() ? 101 : Next();
            }
            shown.push_back(typeid(dialog).name());
            return onDialog ? onDialog(dialog) : static_cast<int>(QDialog::Rejected);
        });
        window = app::CreateMainWindow(plugins);
        window->show();
    }
    // The order matters: documents leave their list while the window still exists, the window goes
    // before its plug-ins are uninstalled, and the hooks are cleared last because they hold a
    // pointer to this fixture.
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        // The search test only hides this dialog, so it can still exist here; the pointer is null
        // when no test opened it.
        if (tools::ui::ExtSzukDlg()) delete tools::ui::ExtSzukDlg();
        window.reset();
        plugins.uninstall();
        platform::SetModalRunner({});
        foundation::SetHelpTopicHook({});
        foundation::SetBrowserHook({});
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    // Takes the oldest answer off the queue. The queue must not be empty, which the runner checks
    // before calling.
    int Next() {
        const int answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    // Writes the text byte for byte under the test's root folder and opens it. A failed assertion
    // here ends only this helper, not the test that called it.
    void OpenText(const char* name, const char* text) {
        vorlan::test::WriteFileBytes(env.Root() / name, text);
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / name).string(), true));
    }
    // Looks for a part of the name, because typeid names may carry a namespace or
    // compiler-specific decoration around the class name.
    bool Shown(const char* className) const {
        for (const std::string& name : shown)
            if (name.find(className) != std::string::npos) return true;
        return false;
    }

    // Declared ahead of the window, so it is also destroyed after it.
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    std::unique_ptr<app::TMainFormx> window;
    std::vector<int> topics;
    std::vector<std::string> asked;
    // Raw typeid names of the dialogs that are not task dialogs, in the order shown; query them
    // through Shown().
    std::vector<std::string> shown;
    std::vector<int> answers;  // task dialog answers in turn: 100 the first button, 101 the second
    // Stands in for the user in such a dialog: it may fill in the form and returns the dialog
    // result. While unset, these dialogs are rejected.
    std::function<int(QDialog&)> onDialog;
};

// Leaving the program asks what the settings say, and the close-all question only with
// more than one document; any "no" keeps the window.
TEST_F(WindowCommands, LeavingTheProgramAsksAsTheSettingsSay) {
    // One row gives the two settings, the number of open documents and the scripted answers, then
    // the questions expected in order and whether the window closes.
    struct Case {
        bool askQuit, askCloseAll;
        int documents;
        std::vector<int> answers;
        std::vector<std::string> questions;
        bool closes;
    };
    const std::string quit = "Czy na pewno chcesz zakończyć pracę?";
    const std::string all = "Czy na pewno chcesz zamknąć wszystkie dokumenty?";
    // In the fifth row both settings are on with two documents: the first 100 accepts the quit
    // question, the second accepts the close-all question, and the window closes. In the first row
    // the single 101 refuses quitting, and with one document no second question would follow.
    const Case cases[] = {
        {true, true, 1, {101}, {quit}, false},
        {true, true, 1, {100}, {quit}, true},
        {false, true, 1, {}, {}, true},
        {false, true, 2, {101}, {all}, false},
        {true, true, 2, {100, 100}, {quit, all}, true},
        {false, false, 2, {}, {}, true},
    };
    for (const Case& c : cases) {
        // Both settings are written on each pass, since the values of the previous row would
        // otherwise still apply.
        foundation::WriteSettingBool("Main", "Ask_before_quit", c.askQuit);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", c.askCloseAll);
        for (int i = 0; i < c.documents; ++i) OpenText(i ? "b.html" : "a.html", "<p>x</p>");
        // A window rebuilt at the end of the previous pass has not been shown yet.
        window->show();
        asked.clear();
        answers = c.answers;
        // close() returns false when the window refuses the close event, which is how a refusal is
        // seen here.
        EXPECT_EQ(window->close(), c.closes) << c.askQuit << c.askCloseAll << c.documents;
        EXPECT_EQ(asked, c.questions) << c.askQuit << c.askCloseAll << c.documents;
        // An accepted close also empties the document list; a refused one must leave each document
        // open.
        EXPECT_EQ(documents::FileObjects().GetCount(), c.closes ? 0 : c.documents);
        while (documents::FileObjects().GetCount() > 0) documents::FileObjects().RemoveDocument(0);
        // A closed window is not reused: it is destroyed, its plug-ins are uninstalled, and only
        // then is a new one built for the next row, in the same order as in TearDown.
        if (c.closes) {
            window.reset();
            plugins.uninstall();
            window = app::CreateMainWindow(plugins);
        }
    }
}

// A command still running in the terminal is asked about first; "yes" ends it with the program.
TEST_F(WindowCommands, ACommandRunningInTheTerminalIsAskedAbout) {
    // With the quit question off, the terminal question is the only one expected.
    foundation::WriteSettingBool("Main", "Ask_before_quit", false);
    // The busy flag is set by hand; no process is started.
    panels::ConsoleBusy = true;
    panels::ConsoleStopRequested = false;
    answers = {101};
    EXPECT_FALSE(window->close());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Aktualnie działa proces w terminalu na dolnym panelu.\r\n\r\nCzy na pewno chcesz zamknąć program i "
                        "zakończyć ten proces?");
    EXPECT_FALSE(panels::ConsoleStopRequested);
    // The same window is closed again, now with the first button, and only this time is the stop
    // requested.
    answers = {100};
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(panels::ConsoleStopRequested);
    // These flags are global and TearDown does not reset them, so a later test would still see a
    // running command.
    panels::ConsoleBusy = false;
    panels::ConsoleStopRequested = false;
}

// Ctrl+N opens the new-page wizard when page templates exist and the setting asks for it.
TEST_F(WindowCommands, NewDocumentOpensTheWizardWithPageTemplates) {
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    struct Case {
        bool templates, setting, wizard;
    };
    // The wizard needs both conditions, so each of the other two rows switches off one of them.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        // Deletes the folder made by the previous pass; without this the third row would still
        // find templates. A missing folder is no error for remove_all.
        fs::remove_all(env.UserDataDir() / "Templates");
        // An empty Pages folder is enough to count as having templates.
        if (c.templates) fs::create_directories(env.UserDataDir() / "Templates/Pages");
        foundation::WriteSettingBool("Main", "ShowNewPageWizardOnNewDoc", c.setting);
        shown.clear();
        // Documents from earlier passes stay open, so the count is compared with its value just
        // before the command.
        const int before = documents::FileObjects().GetCount();
        window->Action("MMNU_Plik_New")->trigger();
        EXPECT_EQ(Shown("NewPageWizard"), c.wizard) << c.templates << c.setting;
        // The wizard is rejected by the runner and adds nothing; without the wizard the command
        // adds one document itself.
        EXPECT_EQ(documents::FileObjects().GetCount(), before + (c.wizard ? 0 : 1)) << c.templates << c.setting;
    }
}

// The editor's go-to-line command asks for the line and goes there.
TEST_F(WindowCommands, GoToLineAsksForTheLine) {
    OpenText("lines.html", "1\r\n2\r\n3\r\n4\r\n5\r\n");
    onDialog = [](QDialog& dialog) {
        auto* form = dynamic_cast<editor::TInputLineForm*>(&dialog);
        if (!form) return static_cast<int>(QDialog::Rejected);
        // The box starts with the caret's own line, which is 1 in a document just opened.
        EXPECT_EQ(form->Edit->text(), "1");
        form->Edit->setText("4");
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_NE(window->Editor(), nullptr);
    window->Editor()->View().GoToLineDialog();
    EXPECT_TRUE(Shown("InputLineForm"));
    // The dialog counts lines from 1 and the caret from 0, so entering 4 gives Y = 3.
    EXPECT_EQ(documents::FileObjects().GetDocument(0)->MemoSource->GetCaretPoint().Y, 3);
}

// "Zaznaczony na komentarz" turns the selection into a comment.
TEST_F(WindowCommands, TheSelectionBecomesAComment) {
    OpenText("c.html", "<p>old text</p>");
    editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
    // Columns count from 0 and the end is exclusive: "<p>" fills 0 to 2, and the eight characters
    // of "old text" run from 3 up to 11.
    model.SetSelection(editor::stStreamSel, 3, 0, 11, 0);
    onDialog = [](QDialog& dialog) {
        auto* comment = dynamic_cast<dialogs::ui::TKomentarzDlg*>(&dialog);
        if (!comment) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(comment->Memo->toPlainText(), "old text");
        // No button is clicked in a scripted dialog, so its OK handler is called directly before
        // the result is returned.
        comment->Przycisk_OKClick();
        return static_cast<int>(QDialog::Accepted);
    };
    // Brings the enabled states up to date with the new selection; a disabled action would ignore
    // trigger() and leave the text as it was.
    window->UpdateEditorActions();
    ASSERT_TRUE(window->Action("PMNU_Zaznaczony_Komentarz")->isEnabled());
    window->Action("PMNU_Zaznaczony_Komentarz")->trigger();
    EXPECT_EQ(documents::FileObjects().GetText(0), "<p><!-- old text --></p>");
}

// F6 shows the inspector of what stands at the caret: the tag inspector in a tag (the caret
// one character on), the CSS inspector in a style sheet.
TEST_F(WindowCommands, F6ShowsTheInspectorOfTheCaret) {
    OpenText("t.html", "<p class=\"a\">x</p>");
    editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
    // Column 4 lies inside the word "class", so the caret is within the tag; the command then
    // moves it to 5.
    model.SetCaretPos(4, 0);
    window->Action("MMNU_Edit_Popraw_Nieznany")->trigger();
    QDockWidget* tags = window->ToolWindow("TBT_Inspector");
    ASSERT_NE(tags, nullptr);
    EXPECT_TRUE(tags->isVisible());
    // A dock tabbed behind another can still report itself visible, so a non-empty visible region
    // is what proves it is in front.
    EXPECT_FALSE(tags->visibleRegion().isEmpty());
    EXPECT_EQ(model.GetCaretPoint().X, 5);
    OpenText("s.css", "p { color: red; }");
    // The first document stays open, so the style sheet has index 1. Column 6 falls inside
    // "color".
    documents::FileObjects().GetDocument(1)->MemoSource->SetCaretPos(6, 0);
    window->Action("MMNU_Edit_Popraw_Nieznany")->trigger();
    QDockWidget* css = window->ToolWindow("TBT_InspectorCSS");
    ASSERT_NE(css, nullptr);
    EXPECT_FALSE(css->visibleRegion().isEmpty());
}

// The help commands open their topics as every other Help button does; the welcome screen
// comes on demand.
TEST_F(WindowCommands, HelpTopicsAndTheWelcomeScreen) {
    for (const char* name : {"ACT_Help_Editor", "ACT_Help_ToolbarsMenu", "BTN_Service_Help"}) window->Action(name)->trigger();
    // Comparing the whole list also proves that each command asks for exactly one topic, in the
    // order triggered.
    EXPECT_EQ(topics, (std::vector<int>{1500, 1010, 1560}));
    window->Action("ACT_ModeSelector")->trigger();
    EXPECT_TRUE(Shown("WelcomeToV5"));
}

// The transfer views of the bottom panel: shown on their view, hidden when asked again.
TEST_F(WindowCommands, TheTransferViewsOfTheBottomPanel) {
    struct Case {
        const char* command;
        int view;
    };
    // The first pass opens the panel; the next two find it open and must switch its view instead
    // of hiding it.
    for (const Case c : {Case{"MMNU_View_Bottom_Ftp_Log", remote::ui::viewServerLog},
                         Case{"MMNU_View_Bottom_Ftp_Queue", remote::ui::viewQueue},
                         Case{"MMNU_View_Bottom_Ftp_Publishing", remote::ui::viewSync}}) {
        window->Action(c.command)->trigger();
        QDockWidget* bottom = window->ToolWindow("TBT_DownPanels");
        ASSERT_NE(bottom, nullptr);
        EXPECT_TRUE(bottom->isVisible()) << c.command;
        ASSERT_NE(remote::ui::PublishingPage(), nullptr);
        EXPECT_EQ(remote::ui::PublishingPage()->View(), c.view) << c.command;
        EXPECT_TRUE(window->Action(c.command)->isChecked());
    }
    // The publishing view is the one left showing by the loop, so asking for it again hides the
    // panel.
    window->Action("MMNU_View_Bottom_Ftp_Publishing")->trigger();
    EXPECT_FALSE(window->ToolWindow("TBT_DownPanels")->isVisible());
}

// The search commands of the Projects and Spelling menus open the extended search with
// their presets.
TEST_F(WindowCommands, TheProjectSearchCommandsOpenTheExtendedSearch) {
    window->Action("MMNU_Pis_Polskie")->trigger();
    tools::ui::TExtSzukDlg* dialog = tools::ui::ExtSzukDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->RAD_Polskie->isChecked());
    // The project scope can be chosen only when it is enabled, so a disabled button is accepted as
    // well.
    EXPECT_TRUE(dialog->RAD_Projekt->isChecked() || !dialog->RAD_Projekt->isEnabled());
    dialog->hide();
    // Without an active project the project commands stay greyed.
    window->UpdateEditorActions();
    EXPECT_FALSE(window->Action("PMNU_Project_SearchReplace")->isEnabled());
    EXPECT_FALSE(window->Action("PMNU_Project_ConvertCharset")->isEnabled());
    // Shows that the commands are greyed by state and not for want of a handler.
    EXPECT_TRUE(window->HasHandler("PMNU_Project_SearchReplace"));
    EXPECT_TRUE(window->HasHandler("PMNU_Project_ConvertCharset"));
}

// Page windows away from their pages go home; checked toolbar items show their toolbars.
TEST_F(WindowCommands, PageWindowsGoHomeAndToolbarsFollowTheirItems) {
    QDockWidget* tags = window->ToolWindow("TBT_Inspector");
    ASSERT_NE(tags, nullptr);
    tags->setFloating(true);
    window->Action("ACT_CloseToolbar")->trigger();
    EXPECT_FALSE(tags->isFloating());
    EXPECT_EQ(window->dockWidgetArea(tags), Qt::LeftDockWidgetArea);

    QToolBar* bar = window->Toolbar("TTB_Text");
    ASSERT_NE(bar, nullptr);
    bar->hide();
    QAction* item = window->Action("MMNU_V_B_Text");
    {
        // With its signals blocked, the item becomes checked without the toolbar hearing of it, so
        // the two disagree until the next command brings them together.
        const QSignalBlocker quiet(item);
        item->setChecked(true);
    }
    window->Action("ACT_SetMenuTBVisible")->trigger();
    EXPECT_TRUE(bar->isVisible());
    // The other direction: the item is unchecked while its toolbar is shown, and the command must
    // set the item from the toolbar.
    item->setChecked(false);
    window->Action("ACT_TBVisibleChangeTB")->trigger();
    EXPECT_TRUE(item->isChecked());
}

// The tray menu offers what would change the window's state.
TEST_F(WindowCommands, TheTrayMenuFollowsTheWindowState) {
    QMenu* menu = app::CreateTrayMenu(*window);
    ASSERT_EQ(menu->actions().size(), 3);
    window->showNormal();
    // Emitted by hand, as the states are refreshed on this signal and the menu itself need not pop
    // up.
    emit menu->aboutToShow();
    EXPECT_TRUE(window->Action("ACT_MaximizeWindow")->isEnabled());
    EXPECT_TRUE(window->Action("ACT_MinimizeWindow")->isEnabled());
    EXPECT_FALSE(window->Action("ACT_RestoreWindow")->isEnabled());
    window->hide();
    emit menu->aboutToShow();
    EXPECT_FALSE(window->Action("ACT_MaximizeWindow")->isEnabled());
    EXPECT_FALSE(window->Action("ACT_MinimizeWindow")->isEnabled());
    EXPECT_TRUE(window->Action("ACT_RestoreWindow")->isEnabled());
}

// The new-version check asks the address of the settings; an address that cannot be
// reached is said once, and the command is never greyed.
TEST_F(WindowCommands, TheVersionCheckSaysOnceWhenItsAddressCannotBeReached) {
    app::SetLatestVersionSource({});
    // Port 1 on the local machine, where no server is expected, makes the connection fail without
    // any outside network.
    foundation::WriteSettingString("Main", "UpdateCheckAddress", "http://127.0.0.1:1/version");
    window->UpdateEditorActions();
    ASSERT_TRUE(window->Action("MMNU_Help_Update")->isEnabled());
    window->Action("MMNU_Help_Update")->trigger();
    // No events are processed in between, so the check must have finished and reported before
    // trigger() returned.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("http://127.0.0.1:1/version"), std::string::npos) << asked[0];
    // Each part after the first takes two digits: 6, 05, 00 and 01 make 6050001. Surrounding white
    // space is ignored, a plain number is taken as it is, and other text gives no value.
    EXPECT_EQ(app::ParseVersionText(" 6.5.0.1\n"), 6050001);
    EXPECT_EQ(app::ParseVersionText("6050001"), 6050001);
    EXPECT_EQ(app::ParseVersionText("<html>"), std::nullopt);
}

// The online help pages come from the index at the address of the settings; without it the
// Help menu says so in one item.
TEST_F(WindowCommands, TheOnlineHelpMenuComesFromTheIndexAddress) {
    QTcpServer server;
    // No port is named, so the system picks a free one, read back later through serverPort().
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const std::string index = R"({"pl":[{"catname":"Kursy","contains":[{"name":"HTML","url":"https://example.org/html","pages":[]}]}]})";
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        // The socket pointer and the index text are captured by value, because this handler runs
        // after the connection handler has returned. It answers the same whatever path was
        // requested.
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, index] {
            socket->readAll();
            socket->write(("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
                           std::to_string(index.size()) + "\r\n\r\n" + index)
                              .c_str());
            // Closes only once the pending reply has been written.
            socket->disconnectFromHost();
        });
    });
    QMenu* help = window->menuBar()->findChild<QMenu*>("MainMenu_Pomoc");
    ASSERT_NE(help, nullptr);
    // The bottom panel's help page, made before the index arrives, gets the pages too.
    ASSERT_TRUE(panels::ui::ShowBottomPanelPage(panels::ui::tabHelp));
    panels::ui::THelpPage* page = panels::ui::HelpPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->PMNU_Online_Help->isEmpty());
    // Stores the address, starts the loading and processes events until the callback comes, for at
    // most 20 seconds. The local server lives in this same thread, so without this loop it could
    // not answer.
    auto load = [&](const std::string& address) {
        foundation::WriteSettingString("Main", "OnlineHelpIndexAddress", address);
        bool done = false;
        app::StartOnlineHelpMenu(*window, [&done] { done = true; });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 20000) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
        ASSERT_TRUE(done);
    };
    load("http://127.0.0.1:" + std::to_string(server.serverPort()) + "/index.json");
    QMenu* courses = nullptr;
    // The category name becomes the title of a submenu, and its entries become the items inside.
    for (QAction* item : help->actions())
        if (item->menu() && item->text() == "Kursy") courses = item->menu();
    ASSERT_NE(courses, nullptr);
    ASSERT_EQ(courses->actions().size(), 1);
    EXPECT_EQ(courses->actions()[0]->text(), "HTML");
    ASSERT_EQ(page->PMNU_Online_Help->actions().size(), 1);
    // The help page shows the very same submenu object, not a copy.
    EXPECT_EQ(page->PMNU_Online_Help->actions()[0]->menu(), courses);
    // The callback must come on failure too, or the wait inside load would run out and fail.
    load("http://127.0.0.1:1/index.json");
    QAction* unavailable = help->findChild<QAction*>("MNU_OnlineHelp_Unavailable");
    ASSERT_NE(unavailable, nullptr);
    EXPECT_FALSE(unavailable->isEnabled());
}

// The HTML Help submenu previews the compile report of the current help project; a project
// never compiled gets the warning.
TEST_F(WindowCommands, TheCompileReportPreviewOfTheHelpProject) {
    QMenu* helpMenu = window->findChild<QMenu*>("PMNU_Tools_HTMLHelp");
    ASSERT_NE(helpMenu, nullptr);
    QAction* report = helpMenu->findChild<QAction*>("TBItem450");
    ASSERT_NE(report, nullptr);
    // Being a child object does not put an action into the menu, so its place among the menu's
    // items is checked separately.
    EXPECT_TRUE(helpMenu->actions().contains(report));
    // The project names an output file that is never made, so there is no compile report to
    // preview.
    OpenText("pomoc.hhp", "[OPTIONS]\r\nCompiled file=pomoc.chm\r\n");
    report->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Nie można wywołać podglądu raportu kompilacji. Prawdopodobnie projekt nie był jeszcze kompilowany "
                        "albo jest błąd w pliku projektu.");
}

// The explorer list's menu has its help.
TEST_F(WindowCommands, TheExplorerListMenuOpensItsHelp) {
    // The explorer is opened first, and its menu item is then looked up among the window's child
    // objects.
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    QAction* help = window->findChild<QAction*>("PMNU_File_Help");
    ASSERT_NE(help, nullptr);
    help->trigger();
    EXPECT_EQ(topics, std::vector<int>{1310});
}

} // namespace
