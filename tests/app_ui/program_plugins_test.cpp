#include <filesystem>
#include <fstream>
#include <string>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QOpenGLContext>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "program/program_plugins.h"
#include "app/preview/preview_pane.h"
#include "app/preview/preview_plugin.h"
#include "app/preview/web_engine.h"
#include "app/project_and_folder.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/user_data_setup.h"
#include "language/parsers.h"
#include "app/ui/message_boxes.h"
#include "app/ui/remote_commands.h"
#include "app/ui/tool_windows.h"
#include "fake_panel/fake_panel.h"
#include "common/isolated_env.h"
#include "database/db_server_setting.h"
#include "documents/file_objects.h"
#include "editor/model/memo_source.h"
#include "editor/spelling/live_spelling.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/user_data_folder.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/ui/new_page_wizard.h"
#include "remote/ui/remote_panel.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

using ProgramPlugins = vorlan::test::ProgramWindowTest;
using vorlan::test::TModalAnswers;
using vorlan::test::TProgramWindow;

// The program's start with the project list of the store: the last project is active
// again, with its documents (Main/RememberOpened 2) and its folder; the database lists
// and the help compiler's path are in place while the window lives.
TEST_F(ProgramPlugins, TheLastProjectComesBackWithItsDocuments) {
    const fs::path site = env.Root() / "site";
    vorlan::test::WriteFileBytes(site / "index.html", "<p>i</p>");
    vorlan::test::WriteFileBytes(site / "about.html", "<p>a</p>");
    {
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.OpenedFiles = {(site / "index.html").string(), (site / "about.html").string()};
        project.OpenedFiles_ActiveFile = (site / "about.html").string();
        projects::SaveProjectValues(project, projects::kProjectsSection);
    }
    foundation::WriteSettingString("Main", "CurrentProject6", "Strona");
    foundation::WriteSettingString("Main", "Last_path", site.string());
    foundation::WriteSettingInteger("Main", "RememberOpened", 2);
    foundation::HHCFullPathName.clear();

    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        app::TMainFormx window;
        plugins.install(window);
        app::RestoreProjectAndFolder();
        app::ReopenLastDocuments();
        ASSERT_NE(projects::ActiveProject(), nullptr);
        EXPECT_EQ(projects::ActiveProject()->Name, "Strona");
        EXPECT_EQ(app::BrowserFolder(), site.string() + "/");
        auto& list = documents::FileObjects();
        ASSERT_EQ(list.GetCount(), 2);
        EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), (site / "about.html").string());
        // The project keeps the documents as they are now, for its next activation.
        list.RemoveDocument(0);
        app::SaveOpenDocumentsList();
        projects::TProject stored;
        projects::LoadProjectValues(stored, projects::kProjectsSection, "Strona");
        EXPECT_EQ(stored.OpenedFiles, std::vector<std::string>{(site / "about.html").string()});
        EXPECT_EQ(stored.OpenedFiles_ActiveFile, (site / "about.html").string());
        EXPECT_NE(database::DbServersList, nullptr);
        EXPECT_EQ(foundation::HHCFullPathName, "/usr/bin/chmcmd");
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        plugins.uninstall();
    }
    EXPECT_EQ(database::DbServersList, nullptr);
}

} // namespace

namespace {

// A panel library registers through the plug-ins before the window is made: its tool
// window exists, its show command makes the frame.
TEST_F(ProgramPlugins, APanelLibraryRegisteredByThePluginsGetsItsToolWindow) {
    app::ProgramPlugins plugins;
    plugins.registerPanels = [] { fake_panel::RegisterNavigatorPanel(); };
    const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
    window->show();
    QDockWidget* dock = window->ToolWindow("TBT_Navigator");
    ASSERT_NE(dock, nullptr);
    window->Action("MMNU_Show_Navigator2")->trigger();
    EXPECT_TRUE(dock->isVisible());
    EXPECT_NE(dock->findChild<QWidget*>("TNavigator_Frame"), nullptr);
    // A window without a registered panel has no tool window for it.
    EXPECT_EQ(window->ToolWindow("TBT_SQL_Tool"), nullptr);
    app::UnregisterPanel("TBT_Navigator");
}

} // namespace

namespace {

// The program's plug-ins bring the remote panel as "Moje serwery" and make the FTP commands
// live; without them the commands stay disabled.
TEST_F(ProgramPlugins, TheRemotePanelAndTheFtpCommandsComeWithThePlugins) {
    std::vector<std::string> shown;
    {
        const TModalAnswers answers([&shown](QDialog& d) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d)) shown.push_back(box->Content().toStdString());
            return static_cast<int>(QDialog::Accepted);
        });
        TProgramWindow window;
        ASSERT_NE(window->ToolWindow("TBT_FTP"), nullptr);
        for (const char* command : {"ACT_FTP_StartQueue", "ACT_FTP_Connect_Selected_Server", "ACT_FTP_Server_Search",
                                    "ACT_PublishOpenDocument", "ACT_PublishOpenDocuments", "ACT_SettingsNetFTP",
                                    "PMNU_Project_Publish"})
            EXPECT_TRUE(window->HasHandler(command)) << command;
        window->Action("MMNU_Show_2FTP")->trigger();
        EXPECT_NE(remote::ui::RemotePanel(), nullptr);
        window->Action("ACT_FTP_StartQueue")->trigger();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "Brak plików w kolejce!");
        window->Action("PMNU_Project_Publish")->trigger();  // no active project
        EXPECT_EQ(shown.back(), "Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!");
        // A document opened from a server is not published from here; all open ones still are.
        vorlan::test::WriteFileBytes(env.Root() / "copy.html", "<p>x</p>");
        auto& docs = documents::FileObjects();
        ASSERT_TRUE(docs.OpenDocumentX("ftp://jan@127.0.0.1:21/pub/open.html", (env.Root() / "copy.html").string(), 0, true));
        window->UpdateEditorActions();
        EXPECT_FALSE(window->Action("ACT_PublishOpenDocument")->isEnabled());
        EXPECT_TRUE(window->Action("ACT_PublishOpenDocuments")->isEnabled());
        window.Uninstall();
        EXPECT_EQ(remote::ui::RemotePanel(), nullptr);
    }
    app::UnregisterPanel("TBT_FTP");
    app::SetRemoteCommandHooks({});
    app::TMainFormx bare;
    EXPECT_FALSE(bare.HasHandler("ACT_FTP_StartQueue"));
}

} // namespace

#include "panels/ui/terminal_page.h"

namespace {

// The terminal page, the libraries and the new application come with the plugins; the
// Terminal command shows the page in the bottom panel.
TEST_F(ProgramPlugins, TheTerminalAndTheNodeCommandsComeWithThePlugins) {
    {
        const TModalAnswers answers([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        const TProgramWindow window;
        for (const char* command : {"ACT_Terminal", "ACT_AddFrameworks", "MMNU_NewApplication", "ACT_NewPageWizard"})
            EXPECT_TRUE(window->HasHandler(command)) << command;
        // The tool commands whose dialogs and engines the program has.
        for (const char* command :
             {"MMNU_Narzedzia_Inne_Object", "MMNU_Tools_Multimedia", "MainMenu_Narzedzia_Tabele_BSzybka", "ACT_LoremIpsum",
              "MMNU_Tools_XsltWizard", "ACT_SearchPageBrowsers", "ACT_SyntaxCheck_CurrentDocument_TagsW3C",
              "ACT_SyntaxCheck_CurrentProject_Standard_CSStv1", "ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility"})
            EXPECT_TRUE(window->HasHandler(command)) << command;
        // The quick-format submenu stands in the HTML menu before the code format command.
        QMenu* quick = window->findChild<QMenu*>("QuickFormat_SubMenu");
        ASSERT_NE(quick, nullptr);
        EXPECT_EQ(quick->actions().back(), window->Action("MMNU_HTML_CodeFormat"));
        window->Action("ACT_Terminal")->trigger();
        panels::ui::TTerminalPage* page = panels::ui::TerminalPage();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(page->RunTerminalCommand(foundation::AnsiString(), foundation::AnsiString("echo $cd")));
    }
    app::UnregisterPanel("TBT_FTP");
    app::SetRemoteCommandHooks({});
}

} // namespace

namespace {

// The dictionary is read on a worker once a page needs it: the page shows at once, without
// marks, and its misspelt words are marked when the dictionary is in, the user's own words
// (Settings/Dictionaries/user.dic) accepted.
TEST_F(ProgramPlugins, LiveSpellingMarksThePageOnceTheDictionaryIsIn) {
    language::TParsers::InitDefaultExtensions();
    app::PrepareUserDataFolder();
    foundation::LiveSpell = true;
    vorlan::test::WriteFileBytes(fs::path(foundation::UserDataFolder) / "Settings/Dictionaries/user.dic", "vorlanekk\r\n");
    const fs::path page = env.Root() / "page.html";
    const std::string text = "<p>kot pies krzeslo vorlanekk</p>";
    vorlan::test::WriteFileBytes(page, text);

    {
        const TProgramWindow window;
        window->resize(900, 600);
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(page.string(), true));
        documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
        ASSERT_NE(doc, nullptr);
        editor::TMemoSource& model = *doc->MemoSource;
        EXPECT_TRUE(doc->GetLiveSpell());
        EXPECT_FALSE(editor::LiveSpellingOn(model));  // the dictionary is still being read

        const auto marks = [&] {
            window->repaint();
            const std::string attributes = model.GetExpandedLineAttributes(0);
            std::string out;
            for (char a : attributes) out += (static_cast<unsigned char>(a) & editor::kMisspeltBit) ? '^' : '.';
            return out;
        };
        const std::string expected = std::string(text.find("krzeslo"), '.') + "^^^^^^^" +
                                     std::string(text.size() - text.find("krzeslo") - 7, '.');
        for (int i = 0; i < 3000 && marks() != expected; ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        EXPECT_TRUE(editor::LiveSpellingOn(model));
        EXPECT_EQ(marks(), expected);
    }
}

} // namespace

namespace {

// Whether the browser engine's library is mapped into this process.
bool BrowserEngineMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libQt6WebEngineCore") != std::string::npos) return true;
    return false;
}

// The window the program makes, with a page open, has neither the browser engine nor a GL
// context; the preview command opens the engine and shows the page in it.
TEST_F(ProgramPlugins, TheBrowserEngineComesWithTheFirstPreviewOnly) {
    language::TParsers::InitDefaultExtensions();
    const fs::path page = env.Root() / "page.html";
    vorlan::test::WriteFileBytes(page, "<html><body><p id=t>podgl\xB9" "d</p></body></html>");
    // The pane shows a copy of the page; no question may wait for an answer.
    foundation::PreviewTemp = true;
    QStringList questions;
    {
        const TModalAnswers answers([&questions](QDialog& dialog) {
            for (QLabel* label : dialog.findChildren<QLabel*>()) questions << label->text();
            return static_cast<int>(QDialog::Rejected);
        });
        const TProgramWindow window;
        window->resize(1000, 700);
        foundation::HTML_Files_Filter = "*.htm;*.html";
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(page.string(), true));
        QApplication::processEvents();
        EXPECT_FALSE(BrowserEngineMapped());
        EXPECT_FALSE(app::WebEngineLoaded());
        EXPECT_EQ(QOpenGLContext::globalShareContext(), nullptr);

        window->Action("MMNU_View_MiniPreview")->trigger();
        const auto shown = [&] {
            app::TPreviewPane* pane = app::PreviewPane(*window);
            return pane && app::WebEngine().Url(pane->Browser()).toLocalFile().endsWith(".html");
        };
        for (int i = 0; i < 3000 && !shown(); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(10);
        }
        EXPECT_TRUE(shown());
        EXPECT_TRUE(app::WebEngineLoaded()) << app::WebEngineError();
        EXPECT_TRUE(BrowserEngineMapped());
        EXPECT_NE(QOpenGLContext::globalShareContext(), nullptr);
        // The view is the engine's, not the stand-in for a missing library.
        EXPECT_EQ(window->findChild<QWidget*>("LBL_NoBrowser"), nullptr);
        EXPECT_EQ(app::PreviewPane(*window)->Browser()->objectName(), "MSIE_Mini");
        EXPECT_TRUE(questions.isEmpty()) << questions.join(" | ").toStdString();
    }
}

} // namespace

namespace {

// The new-page wizard may come with every start: its template preview opens the browser
// engine when the first template is shown, not with the wizard.
TEST_F(ProgramPlugins, TheNewPageWizardOpensTheBrowserEngineForItsFirstTemplate) {
    const fs::path pages = env.Root() / "Pages";
    vorlan::test::WriteFileBytes(pages / "Basic/Starter/index.html", "<p>start</p>");
    {
        const TProgramWindow window;
        {
            projects::ui::TFRM_NewPageWizard wizard(pages.string());
            wizard.show();
            QApplication::processEvents();
            EXPECT_FALSE(BrowserEngineMapped());
            EXPECT_FALSE(app::WebEngineLoaded());
            const auto found = wizard.TRE_MacroCode->findItems("Starter", Qt::MatchExactly | Qt::MatchRecursive);
            ASSERT_FALSE(found.isEmpty());
            wizard.TRE_MacroCode->setCurrentItem(found.front());
            QWidget* view = wizard.findChild<QWidget*>("WEB_TemplatePreview");
            ASSERT_NE(view, nullptr);
            const auto shown = [&] { return app::WebEngine().Url(view).toLocalFile().endsWith("Starter/index.html"); };
            for (int i = 0; i < 3000 && !shown(); ++i) {
                QApplication::processEvents(QEventLoop::AllEvents, 10);
                QThread::msleep(10);
            }
            EXPECT_TRUE(shown());
            EXPECT_TRUE(app::WebEngineLoaded()) << app::WebEngineError();
            EXPECT_TRUE(view->isVisibleTo(&wizard));
        }
    }
}

} // namespace

#include <QPainter>
#include <QPdfWriter>
#include <QStackedWidget>
#include <QTest>

#include "app/preview/pdf_view.h"
#include "app/preview/quick_preview_window.h"
#include "documents/message_hooks.h"
#include "platform/media.h"
#include "remote/sound_events.h"
#include "tools/script_engine.h"
#include "tools/script_host.h"

namespace {

// Whether a library whose file name starts so is mapped into this process.
bool ProgramLibraryMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + name) != std::string::npos) return true;
    return false;
}

// A short silent WAVE file: 8 kHz, 8 bits, mono.
std::string SilentWave() {
    std::string wav = "RIFF";
    auto le32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    le32(36 + 800);
    wav += "WAVEfmt ";
    le32(16);
    wav += std::string("\x01\x00\x01\x00", 4);
    le32(8000);
    le32(8000);
    wav += std::string("\x01\x00\x08\x00", 4);
    wav += "data";
    le32(800);
    wav += std::string(800, '\x80');
    return wav;
}

// The window the program makes maps neither Qt PDF, Qt Multimedia nor Qt QML: the quick
// preview's first PDF file, the first sound and the first script each open their library,
// which then does its work.
TEST_F(ProgramPlugins, PdfSoundAndScriptLibrariesComeWithTheirFirstUseOnly) {
    const fs::path pdf = env.Root() / "two pages.pdf";
    {
        QPdfWriter writer(QString::fromStdString(pdf.string()));
        QPainter painter(&writer);
        painter.drawText(200, 200, QStringLiteral("jeden"));
        writer.newPage();
        painter.drawText(200, 200, QStringLiteral("dwa"));
    }
    const fs::path wave = env.Root() / "ding.wav";
    vorlan::test::WriteFileBytes(wave, SilentWave());
    std::vector<std::string> messages;
    documents::SetMessageHook([&messages](documents::TMessageKind, const std::string&, const std::string& text) {
        messages.push_back(text);
    });
    const char* const kLazyLibraries[] = {"libQt6Pdf", "libQt6Multimedia", "libQt6Qml"};
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        QApplication::processEvents();
        for (const char* library : kLazyLibraries) EXPECT_FALSE(ProgramLibraryMapped(library)) << library;
        EXPECT_FALSE(platform::MediaLoaded());

        auto* preview = new app::TQuick_PrevDlg(window.get());
        preview->show();
        preview->ShowFile(pdf.string());
        ASSERT_TRUE(app::PdfViewerLoaded()) << app::PdfViewError();
        ASSERT_NE(preview->PdfView, nullptr);
        EXPECT_EQ(preview->Panels->currentWidget(), preview->PNL_PDF);
        EXPECT_EQ(app::PdfViewer()->PageCount(preview->PdfView), 2);
        EXPECT_TRUE(ProgramLibraryMapped("libQt6Pdf"));
        EXPECT_FALSE(ProgramLibraryMapped("libQt6Multimedia"));

        {
            remote::TAppSoundEvents sounds;
            ASSERT_TRUE(sounds.SetSoundFile("aseRemoteFileSaved", wave.string()));
            sounds.Play(remote::aseRemoteFileSaved);
            EXPECT_TRUE(platform::MediaLoaded()) << platform::MediaError();
            EXPECT_TRUE(ProgramLibraryMapped("libQt6Multimedia"));
        }
        // The quick preview's player comes from the same library.
        preview->ShowFile(wave.string());
        EXPECT_EQ(preview->Panels->currentWidget(), preview->PNL_GFX);
        // The toolbar lays itself out again on its next turn of the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->PNL_Play->isVisible(); }));

        EXPECT_FALSE(ProgramLibraryMapped("libQt6Qml"));
        tools::TScriptHost host;
        tools::TScriptError error;
        EXPECT_TRUE(host.Run("var sum = 1 + 1;", error)) << error.description.toStdString();
        EXPECT_FALSE(host.Run("var a = 1;\nnie.ma.takiego;", error));
        EXPECT_EQ(error.line, 1);
        EXPECT_TRUE(tools::ScriptEngineLoaded());
        EXPECT_TRUE(ProgramLibraryMapped("libQt6Qml"));
        EXPECT_TRUE(messages.empty()) << messages.front();
        plugins.uninstall();
    }
    documents::SetMessageHook({});
}

} // namespace
