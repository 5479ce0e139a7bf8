// The document list in the window built with the program's plug-ins: where the encoding of
// a file being opened comes from (companion state, server, project, the user's guess), the
// project's defaults for saving and naming, and the project list kept across a restart.
#include <deque>
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/file_explorer.h"
#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/remote_commands.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_info.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "foundation/global_options.h"
#include "foundation/ui/encoding_guess_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"
#include "projects/project_store.h"
#include "remote/server_definitions.h"
#include "remote/ui/server_properties_dialog.h"
#include "remote/ui/settings_net_ftp.h"
#include "task_dialog_script.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;

// "Zażółć gęślą jaźń" in a page, as ISO-8859-2 bytes, without a declaration.
const std::string kIsoPage = "<html><body><p>Za\xBF\xF3\xB3\xE6 g\xEA\xB6l\xB1 ja\xBC\xF1</p></body></html>";
const QString kPolish = QString::fromUtf8("Zażółć gęślą jaźń");

class DocumentSources : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        // The window is closed as the program ends; the quit questions are another test's.
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Every modal form of the program passes here: the guess dialog, the questions and
        // the save dialog are answered from the test's script.
        platform::SetModalRunner([this](QDialog& d) -> int {
            if (auto* guess = dynamic_cast<foundation::TFRM_EncodingGuess*>(&d)) {
                guesses.push_back(guess->windowTitle().trimmed());
                proposals.push_back(guess->LST_Encodings->currentText());
                guess->Przycisk_OK->click();
                return guess->result();
            }
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d))
                return app_test::AnswerTaskDialog(*box, answers, asked);
            if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
                auto* name = files->findChild<QLineEdit*>("fileNameEdit");
                suggested.push_back(name ? name->text() : QString());
                return static_cast<int>(QDialog::Rejected);
            }
            if (onOtherDialog) return onOtherDialog(d);
            return static_cast<int>(QDialog::Rejected);
        });
        plugins = app::program::MakeProgramPlugins();
    }
    void TearDown() override {
        CloseWindow();
        platform::SetModalRunner({});
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
        app::SetRemoteCommandHooks({});
    }
    // The program's start: the window with its plug-ins.
    app::TMainFormx& OpenWindow() {
        window = app::CreateMainWindow(plugins);
        window->show();
        return *window;
    }
    // The program's end: the window closes (its documents go), the plug-ins are taken away.
    void CloseWindow() {
        if (!window) return;
        while (Docs().GetCount() > 0) Docs().RemoveDocument(Docs().GetCount() - 1);
        ASSERT_TRUE(window->close());
        plugins.uninstall();
        window.reset();
    }
    static documents::TFileObjects& Docs() { return documents::FileObjects(); }
    static QString ActiveText() { return platform::AnsiToQString(Docs().GetText(Docs().GetActiveIndex())); }

    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    std::vector<QString> guesses, proposals, suggested;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
    std::function<int(QDialog&)> onOtherDialog;
};

// A page that names its encoding nowhere: the user is asked, and the page reads right.
// A page whose companion state, project or server names the encoding opens without asking.
TEST_F(DocumentSources, TheEncodingOfAPageComesFromItsSourcesInOrder) {
    const fs::path site = env.Root() / "site";
    {
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.DefaultEncoding = 5;
        projects::SaveProjectValues(project, projects::kProjectsSection);
        remote::TFtpServersList servers;
        remote::TFtpServerSetting& server = servers.Add();
        server.Name = "Serwer firmy";
        server.Hostname = "127.0.0.1";
        server.Port = 21;
        server.Username = "jan";
        server.OpenFileCharsetEncoding = 5;
        servers.SaveToRegistry();
    }
    const fs::path loose = env.Root() / "loose.html";
    const fs::path inProject = site / "index.html";
    const fs::path companion = env.Root() / "kept.html";
    for (const fs::path& p : {loose, inProject, companion}) vorlan::test::WriteFileBytes(p, kIsoPage);
    OpenWindow();

    struct Case {
        const char* what;
        AnsiString name;
        AnsiString source;
        bool companionFiles;
        size_t questions;
    };
    const Case cases[] = {
        {"no source: the guess", loose.string(), loose.string(), false, 1},
        {"the project's encoding", inProject.string(), inProject.string(), false, 0},
        {"the server's encoding", "ftp://jan@127.0.0.1/pub/index.html", loose.string(), false, 0},
        {"the companion state", companion.string(), companion.string(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        foundation::Editor_DoNotUseADDFiles = !c.companionFiles;
        if (c.companionFiles) {
            documents::TFileInfo info;
            info.ForcedEncoding = 5;
            info.SaveToFile(c.name);
        }
        guesses.clear();
        ASSERT_TRUE(Docs().OpenDocumentX(c.name, c.source, 0, true));
        ASSERT_EQ(guesses.size(), c.questions);
        if (c.questions > 0) {
            EXPECT_EQ(guesses[0], QString::fromUtf8("Wykrywanie kodowania znaków"));
            EXPECT_EQ(proposals[0], "ISO-8859-2");
        }
        EXPECT_TRUE(ActiveText().contains(kPolish)) << ActiveText().toStdString();
    }
    // A remote document's caption names its server.
    Docs().SelectDocument(Docs().IndexOfFile("ftp://jan@127.0.0.1/pub/index.html"));
    EXPECT_EQ(Docs().GetWindowCaption(Docs().GetActiveIndex()).rfind("(Serwer firmy) ", 0), 0u)
        << Docs().GetWindowCaption(Docs().GetActiveIndex());
}

// A page opened in ISO-8859-2 through its companion state, one letter typed, saved, and the
// declaration refused: every untouched letter keeps its bytes.
TEST_F(DocumentSources, APageSavedAfterOneTypedLetterKeepsItsBytes) {
    foundation::Editor_DoNotUseADDFiles = false;
    const fs::path page = env.Root() / "strona.html";
    vorlan::test::WriteFileBytes(page, kIsoPage);
    {
        documents::TFileInfo info;
        info.ForcedEncoding = 5;
        info.SaveToFile(page.string());
    }
    app::TMainFormx& w = OpenWindow();
    ASSERT_TRUE(Docs().OpenDocument(page.string(), true));
    EXPECT_TRUE(guesses.empty());
    w.Editor()->setFocus();
    QTest::keyClick(w.Editor(), 'x');
    answers = {QMessageBox::No};
    w.Action("MMNU_Zachowaj")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Dodać deklarację kodowania"), std::string::npos) << asked[0];
    EXPECT_FALSE(Docs().IsModified(Docs().GetActiveIndex()));
    EXPECT_EQ(vorlan::test::ReadFileBytes(page), "x" + kIsoPage);
}

// The project's line ends and encoding for a page it holds, its default name and extension
// in the save dialog, its language for a new page, and the tab naming its path below the root.
TEST_F(DocumentSources, SavingAndNamingFollowTheProject) {
    const fs::path site = env.Root() / "site";
    {
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.DefaultEncoding = 5;
        project.DefaultEndOfLineEncoding = 3;
        project.DefaultNewFileName = "start";
        project.DefaultHTML_File_Ext = "php";
        project.DefaultProjectLanguage = "XHTML 1.0 Strict";
        projects::SaveProjectValues(project, projects::kProjectsSection);
    }
    const fs::path page = site / "sub" / "a.html";
    vorlan::test::WriteFileBytes(page, "<p>a</p>\r\n<p>b</p>\r\n");
    app::TMainFormx& w = OpenWindow();
    projects::ActivateProject("Strona");
    ASSERT_TRUE(Docs().OpenDocument(page.string(), true));
    const int index = Docs().GetActiveIndex();
    Docs().SetText(index, platform::Utf8ToAnsi("<p>ślą</p>\r\n<p>b</p>"), false);
    ASSERT_TRUE(Docs().SaveDocument(index));
    EXPECT_EQ(vorlan::test::ReadFileBytes(page), "<p>\xB6l\xB1</p>\n<p>b</p>\n");

    foundation::OpenFilesListMode = 2;
    EXPECT_EQ(Docs().GetTabCaption(index), "sub/a.html");
    foundation::OpenFilesListMode = 1;
    EXPECT_EQ(Docs().GetTabCaption(index), "a.html");

    ASSERT_TRUE(Docs().NewDocument());
    EXPECT_EQ(Docs().GetDocumentLanguage(Docs().GetActiveIndex()), "XHTML 1.0 Strict");
    w.Action("MMNU_Zachowaj")->trigger();
    ASSERT_EQ(suggested.size(), 1u);
    EXPECT_EQ(suggested[0], "start.php") << suggested[0].toStdString();
}

// "No" to a file of a kind the editor does not handle: a reference to it goes in at the cursor.
TEST_F(DocumentSources, AFileOfAnUnknownKindRefusedIsInsertedAsAReference) {
    const fs::path picture = env.Root() / "obraz.bmp";
    vorlan::test::WriteFileBytes(picture, "BM");
    OpenWindow();
    ASSERT_TRUE(Docs().NewDocument());
    answers = {QMessageBox::No};
    ASSERT_TRUE(Docs().OpenDocument(picture.string(), true));
    EXPECT_EQ(Docs().GetCount(), 1);
    EXPECT_TRUE(ActiveText().contains("obraz.bmp")) << ActiveText().toStdString();
}

// A server renamed in the network settings and a project root renamed in the explorer: after
// the program ends and starts again, the project names the new server and the new root.
TEST_F(DocumentSources, WhatChangedInTheProjectsIsKeptAcrossARestart) {
    const fs::path site = env.Root() / "site";
    fs::create_directories(site / "sub");
    {
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.RootFile = (site / "index.html").string();
        project.AutoServer = true;
        project.AutoServerName = "Stary";
        projects::TPublishingInfo entry;
        entry.LocalFolder = "/";
        entry.ServerName = "Stary";
        entry.RemoteFolder = "/www";
        project.Publishings.push_back(entry);
        projects::SaveProjectValues(project, projects::kProjectsSection);
        remote::TFtpServersList servers;
        remote::TFtpServerSetting& server = servers.Add();
        server.Name = "Stary";
        server.Hostname = "127.0.0.1";
        server.Port = 21;
        server.Username = "jan";
        servers.SaveToRegistry();
    }
    app::TMainFormx& w = OpenWindow();
    onOtherDialog = [](QDialog& d) -> int {
        auto* settings = dynamic_cast<remote::ui::TFRM_SettingsNetFTP*>(&d);
        if (!settings) return static_cast<int>(QDialog::Rejected);
        settings->LST_FTP->setCurrentItem(settings->LST_FTP->topLevelItem(0));
        settings->RunServerDialog = [](remote::ui::TFRM_FtpServer& server) {
            server.EDT_FriendlyName->setText("Nowy");
            return server.CheckAndAccept();
        };
        settings->EditServer();
        return static_cast<int>(QDialog::Accepted);
    };
    ASSERT_TRUE(w.Action("ACT_SettingsNetFTP"));
    w.Action("ACT_SettingsNetFTP")->trigger();
    // The root folder renamed in the explorer's list.
    w.Action("MMNU_Show_MyDocuments2")->trigger();
    ASSERT_NE(app::ExplorerFrame(), nullptr);
    app::ExplorerFrame()->RenameEntry(site.string(), "witryna");
    ASSERT_TRUE(fs::is_directory(env.Root() / "witryna"));
    CloseWindow();

    OpenWindow();
    const projects::TProject* project = projects::ProjectList().FindProject("Strona");
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->AutoServerName, "Nowy");
    ASSERT_EQ(project->Publishings.size(), 1u);
    EXPECT_EQ(project->Publishings[0].ServerName, "Nowy");
    EXPECT_EQ(project->RootDir, (env.Root() / "witryna").string() + "/");
    EXPECT_EQ(project->RootFile, (env.Root() / "witryna" / "index.html").string());
}

} // namespace
