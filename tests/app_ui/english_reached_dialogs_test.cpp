// The forms a walk of the window's commands does not open by itself, reached in English the
// way a user does: a row of the list chosen first, a name given, a question answered, a
// setting the form needs. Each is read as the walk reads every form.
#include <chrono>
#include <filesystem>
#include <sys/stat.h>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/ui/explorer_panel.h"
#include "app/ui/remote_commands.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "english_walk.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "program_window_fixture.h"
#include "remote/server_definitions.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"
#include "test_servers.h"

namespace {

using vorlan::test::TFindings;
using vorlan::test::TProgramWindow;

// What the user does in a form on the way (the form by its object name): the clicks that
// open the next form, and the form's answer.
struct TWayStep {
    const char* form;
    std::function<int(QDialog&)> act;
};

// A way to forms: the command that starts it (the window's, or a panel's action), and the
// steps in the forms it shows; or what the user does instead of a command.
struct TWay {
    const char* command;
    std::vector<TWayStep> steps;
    std::vector<const char*> reached;  // the forms at its end
    std::function<void()> start = {};
};

template <class TWidget>
TWidget* ReachedChild(QDialog& form, const char* name) {
    auto* child = form.findChild<TWidget*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << form.objectName().toStdString() << " has no " << name;
    return child;
}

// Clicks the form's buttons in turn; the form stays open.
std::function<int(QDialog&)> ReachedClicks(std::vector<const char*> buttons) {
    return [buttons](QDialog& form) {
        for (const char* name : buttons)
            if (auto* button = ReachedChild<QAbstractButton>(form, name)) button->click();
        return static_cast<int>(QDialog::Rejected);
    };
}

// Chooses the first row of a list, then clicks the buttons.
std::function<int(QDialog&)> ReachedRowThenClicks(const char* list, std::vector<const char*> buttons) {
    return [list, buttons](QDialog& form) {
        if (auto* tree = form.findChild<QTreeWidget*>(QString::fromLatin1(list))) {
            EXPECT_GT(tree->topLevelItemCount(), 0) << list;
            tree->setCurrentItem(tree->topLevelItem(0));
        } else if (auto* items = ReachedChild<QListWidget>(form, list)) {
            EXPECT_GT(items->count(), 0) << list;
            items->setCurrentRow(0);
        }
        return ReachedClicks(buttons)(form);
    };
}

// A name typed into an input box and confirmed.
std::function<int(QDialog&)> ReachedName(const char* name) {
    return [name](QDialog& form) {
        auto& box = dynamic_cast<foundation::TDlg_Rename&>(form);
        box.Edit_Nazwa->setText(QString::fromUtf8(name));
        return static_cast<int>(QDialog::Accepted);
    };
}

// A question answered with its first button (Yes).
int ReachedYes(QDialog& form) {
    auto& box = dynamic_cast<foundation::TTaskDialog&>(form);
    box.Button(0)->click();
    return box.result();
}

// Reads the forms of ways in English.
class TReachedFindings : public TFindings {
protected:
    // Runs the way with the runner answering each form: read as the walk reads it, then
    // the step for it done. Every form at the way's end must have been shown.
    void Go(app::TMainFormx& window, const TWay& way) {
        SCOPED_TRACE(way.command);
        shown.clear();
        const vorlan::test::TModalAnswers answers([&](QDialog& form) {
            answering.insert(&form);
            form.show();
            QApplication::processEvents();
            Read(&form);
            // A way that goes round (a question asked again) ends at its third time.
            int result = QDialog::Rejected;
            if (++shown[form.objectName().toStdString()] <= 3)
                for (const TWayStep& step : way.steps)
                    if (form.objectName() == QLatin1String(step.form)) {
                        result = step.act(form);
                        break;
                    }
            form.hide();
            answering.erase(&form);
            return result;
        });
        command = QString::fromLatin1(way.command);
        if (way.start) {
            way.start();
        } else {
            QAction* action = window.Action(way.command);
            if (!action) action = window.findChild<QAction*>(QString::fromLatin1(way.command));
            ASSERT_NE(action, nullptr);
            action->trigger();
        }
        QApplication::processEvents();
        CloseLeftovers(&window);
        std::string seen;
        for (const auto& [name, times] : shown) seen += " " + name;
        for (const char* form : way.reached) EXPECT_TRUE(shown.count(form)) << form << " was not shown, only:" << seen;
    }

    // The forms the way being gone has shown, each with how many times.
    std::map<std::string, int> shown;
};

class EnglishReachedDialogs : public vorlan::test::IsolatedTest, public TReachedFindings {
protected:
    void SetUp() override {
        Begin();
        // The user data a first start copies (schemes, definitions, presets), so the forms
        // built on them show their real contents.
        const std::filesystem::path shipped = platform::ShippedDataFolder();
        for (const char* folder : {"Settings", "Templates"})
            std::filesystem::copy(shipped / folder, env.UserDataDir() / folder, std::filesystem::copy_options::recursive);
        savedUserData_ = foundation::UserDataFolder;
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
    }
    void TearDown() override {
        foundation::UserDataFolder = savedUserData_;
        End();
    }

    // A page open with the caret in the word.
    void OpenPage(const std::string& text, int caret) {
        const std::filesystem::path page = env.Root() / "strona.html";
        vorlan::test::WriteFileBytes(page, text);
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        editor::SetSelStart(*documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource,
                            caret);
    }

private:
    foundation::AnsiString savedUserData_;
};

// The settings and editors of the Options menu, each a row or a name away from the form.
TEST_F(EnglishReachedDialogs, TheFormsBehindTheOptionsShowNoPolishText) {
    const TWay ways[] = {
        // The colours of a colouring scheme: a scheme of the list, then its properties.
        {"ACT_SettingsEditor",
         {{"FRM_SettingsEditor", ReachedRowThenClicks("LST_Syntax", {"BTN_SH_Colors"})}},
         {"FRM_SchemeEditor"}},
        // A scheme opened in the colouring scheme editor from the list, its main block
        // chosen: the forms adding its comments, strings and keyword groups.
        {"ACT_SettingsEditor",
         {{"FRM_SettingsEditor", ReachedRowThenClicks("LST_Syntax", {"BTN_SH_Editor"})},
          {"FRM_SyntaxSchemeEditor",
           [](QDialog& form) {
               // The scheme's main block, its root.
               auto* blocks = ReachedChild<QTreeWidget>(form, "trvBlocks");
               blocks->setCurrentItem(blocks->topLevelItem(0));
               // Each kind of token switched on for the block, as its list is offered then.
               for (QCheckBox* use : form.findChildren<QCheckBox*>())
                   if ((use->objectName().startsWith("chxUse") || use->objectName().startsWith("chxPS")) &&
                       !use->isChecked() && use->isEnabled())
                       use->click();
               return ReachedClicks({"lbxDlmtrsSC_Add", "lbxDlmtrsMC_Add", "lbxDlmtrsSS_Add", "lbxKWSets_Add"})(form);
           }}},
         {"FRM_SyntaxSchemeEditor", "FRM_SchemeEdLineToken", "FRM_SchemeEdBlockToken"}},
        // A property or method of an object type, added and edited.
        {"MMNU_Opcje_ScriptEd",
         {{"FRM_ScriptDefEditor",
           [](QDialog& form) {
               ReachedChild<QListWidget>(form, "LST_Types")->setCurrentRow(0);
               ReachedChild<QAbstractButton>(form, "BTN_Properties_Add")->click();
               ReachedChild<QListWidget>(form, "LST_Properties")->setCurrentRow(0);
               ReachedChild<QAbstractButton>(form, "BTN_Properties_Edit")->click();
               return static_cast<int>(QDialog::Rejected);
           }}},
         {"FRM_ScriptDefEditor_Property"}},
        // A new formatting preset of each kind, named first.
        {"ACT_SettingsUlatw",
         {{"FRM_SettingsUlatw", ReachedClicks({"LST_Presets_HTML_Add", "LST_Presets_CSS_Add", "LST_Presets_Tidy_Add"})},
          {"Dlg_Rename", ReachedName("ciasne")}},
         {"FRM_HtmlFormatter", "FRM_CssFormatter", "DLG_TidyOptions"}},
        // A window of a help project, named first, sized with the mouse.
        {"ACT_HTMLHelpHHPEditor",
         {{"FRM_HTMLHelpHHPEditor", ReachedClicks({"BTN_AddWindow", "BTN_WinAutosizer"})},
          {"Dlg_Rename", ReachedName("glowne")}},
         {"FRM_HTMLHelpWindowAutosizer"}},
    };
    const TProgramWindow window;
    for (const TWay& way : ways) Go(*window, way);
    EXPECT_TRUE(polish.empty()) << Report();
    EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
}

// The tools that need a page, a place or a setting first.
TEST_F(EnglishReachedDialogs, TheFormsOfThePageToolsShowNoPolishText) {
    // The online checks offer their settings before anything is sent (nothing is: the
    // checker's address is a closed port here).
    for (const char* section : {"OnlineValidator", "OnlineCSSValidator"}) {
        foundation::WriteSettingBool(section, "AlwaysShow", true);
        foundation::WriteSettingString(section, "ValidatorURL", "http://127.0.0.1:1/check");
    }
    const std::string frames = (env.Root() / "ramki.html").string();
    const TWay ways[] = {
        {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", {}, {"FRM_SyntaxCheckOnlineHTMLSettings"}},
        {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", {}, {"FRM_SyntaxCheckOnlineCSSSettings"}},
        // The frameset editor asks where the page will be, for its paths.
        {"MMNU_Tools_Geniek",
         {{"TaskDialog", ReachedYes},
          {"QFileDialog",
           [&frames](QDialog& form) {
               dynamic_cast<QFileDialog&>(form).selectFile(QString::fromStdString(frames));
               return static_cast<int>(QDialog::Accepted);
           }}},
         {"TFRM_FramesEDT"}},
        // The thesaurus on the word at the caret (the English one, as a first start chooses).
        {"MMNU_Pisownia_Thesaurus", {}, {"ThesaurusDlg"}},
        // The image browser of the image form's file button.
        {"MainMenu_Narzedzia_Grafika", {{"TGrafikaDlg", ReachedClicks({"Przycisk_Otworz"})}}, {"GFXBrowserDlg"}},
    };
    foundation::ThesaurusFilename = "english.adt";
    foundation::GIF_Preview = true;
    const TProgramWindow window;
    OpenPage("<html><body><p>house</p></body></html>", 16);
    for (const TWay& way : ways) Go(*window, way);
    EXPECT_TRUE(polish.empty()) << Report();
    EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
}

// The server as the only one of the list, chosen in the remote panel.
void SaveOnlyRemoteServer(const remote::TFtpServerSetting& def) {
    remote::TFtpServersList servers;
    servers.Add(def);
    servers.SaveToRegistry();
    foundation::WriteSettingString("Main", "FTP_SelectedServerName", def.Name);
}

// The remote panel shown and connected to the chosen server.
remote::ui::TFTP_Frame* ConnectedRemotePanel(app::TMainFormx& window) {
    window.Action("MMNU_Show_2FTP")->trigger();
    remote::ui::TFTP_Frame* panel = remote::ui::RemotePanel();
    EXPECT_NE(panel, nullptr);
    if (!panel) return nullptr;
    panel->BTN_FTP_ConnectClick();
    EXPECT_TRUE(panel->Connected());
    return panel->Connected() ? panel : nullptr;
}

// The file's row of the panel's list, the only one selected.
void ChooseRemoteRow(remote::ui::TFTP_Frame& panel, const QString& name) {
    panel.LST_Files->clearSelection();
    for (int i = 0; i < panel.LST_Files->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = panel.LST_Files->topLevelItem(i); row->text(0) == name) {
            row->setSelected(true);
            panel.LST_Files->setCurrentItem(row);
        }
    EXPECT_EQ(panel.LST_Files->selectedItems().size(), 1) << name.toStdString();
}

// The remote panel connected to a real FTP server on this machine: the forms of its list's
// commands on a file, and the question of a download onto a file that is already there.
remote_test::Vsftpd* gEnglishServer = nullptr;

class EnglishRemoteDialogs : public vorlan::test::IsolatedTest, public TReachedFindings {
protected:
    static void SetUpTestSuite() {
        gEnglishServer = new remote_test::Vsftpd;
        gEnglishServer->Start(false);
    }
    static void TearDownTestSuite() {
        gEnglishServer->Stop();
        delete gEnglishServer;
        gEnglishServer = nullptr;
    }
    void SetUp() override {
        Begin();
        vorlan::test::WriteFileBytes(gEnglishServer->pub / "strona.html", "<p>z serwera</p>");
        ::chmod((gEnglishServer->pub / "strona.html").c_str(), 0666);
        ::chmod(gEnglishServer->pub.c_str(), 0777);
        remote::TFtpServerSetting def;
        def.Name = "lokalny";
        def.Hostname = "127.0.0.1";
        def.Port = gEnglishServer->port;
        def.Username = "anonymous";
        def.Password = "guest@";
        def.StartupFolder = "/pub";
        SaveOnlyRemoteServer(def);
        // Locks are read from the server (the network settings' choice).
        foundation::WriteSettingBool("Main", "FTP_DoNotCheckForLock", false);
    }
    void TearDown() override {
        End();
        app::SetRemoteCommandHooks({});
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(gEnglishServer->pub)) std::filesystem::remove_all(e.path(), ec);
    }
};

TEST_F(EnglishRemoteDialogs, TheRemotePanelsFormsOnAFileShowNoPolishText) {
    const std::filesystem::path local = env.Root() / "pobrane";
    vorlan::test::WriteFileBytes(local / "strona.html", "<p>stara</p>");
    TProgramWindow window;
    window->resize(1200, 800);
    remote::ui::TFTP_Frame* panel = ConnectedRemotePanel(*window);
    ASSERT_NE(panel, nullptr);
    const auto choose = [panel] { ChooseRemoteRow(*panel, "strona.html"); };
    choose();
    // The lock is taken (its form confirmed), then its information shown.
    int locks = 0;
    const TWay ways[] = {
        {"PMNU_FTP_FilesList_ChangeMode", {}, {"CHModDlg"}},
        // Before the lock: the message that the file has none.
        {"PMNU_FTP_FilesList_LockInfo", {}, {"TaskDialog"}},
        {"PMNU_FTP_FilesList_Lock",
         {{"FRM_FtpLock", [&locks](QDialog&) { return static_cast<int>(++locks == 1 ? QDialog::Accepted : QDialog::Rejected); }}},
         {"FRM_FtpLock"}},
        {"PMNU_FTP_FilesList_LockInfo", {}, {"FRM_FtpLock"}},
        // The file dropped on the file panel showing a folder that holds one of its name:
        // the queue's run (accepted when offered) asks what to do.
        {"drop on the file panel",
         {{"TaskDialog", ReachedYes}},
         {"FTPConfirmDlg"},
         [&] {
             window->Action("MMNU_Show_MyDocuments2")->trigger();
             for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
             app::TExplorer_Frame* explorer = app::ExplorerFrame();
             ASSERT_NE(explorer, nullptr);
             explorer->ShowFolder(local.string());
             choose();
             remote::TFtpQueue& queue = remote::ui::RemoteServices()->queue;
             queue.ClearQueue();
             QWidget* list = explorer->ShellFileList->viewport();
             const QPoint at(list->width() - 5, list->height() - 5);
             QMimeData rows;
             rows.setData(remote::ui::RemoteRowsMimeType(), "rows");
             for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove}) {
                 QDragMoveEvent move(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier, type);
                 QApplication::sendEvent(list, &move);
             }
             QDropEvent drop(at, Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(list, &drop);
             const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             while ((queue.Running() || !shown.count("FTPConfirmDlg")) && std::chrono::steady_clock::now() < deadline)
                 QApplication::processEvents(QEventLoop::AllEvents, 20);
             queue.ClearQueue();
         }},
    };
    for (const TWay& way : ways) Go(*window, way);
    EXPECT_EQ(locks, 1);
    // Nothing was written over.
    EXPECT_EQ(vorlan::test::ReadFileBytes(local / "strona.html"), "<p>stara</p>");
    panel->BTN_FTP_DisconnectClick();
    EXPECT_TRUE(polish.empty()) << Report();
    EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
}

// The remote panel connected to a real WebDAV server on this machine: the lock form of a
// WebDAV file, taken and then shown as the lock's information.
remote_test::Apache* gEnglishDav = nullptr;

class EnglishDavDialogs : public vorlan::test::IsolatedTest, public TReachedFindings {
protected:
    static void SetUpTestSuite() {
        gEnglishDav = new remote_test::Apache;
        gEnglishDav->Start();
    }
    static void TearDownTestSuite() {
        gEnglishDav->Stop();
        delete gEnglishDav;
        gEnglishDav = nullptr;
    }
    void SetUp() override {
        Begin();
        gEnglishDav->Put("witryna/strona.html", "<p>z serwera</p>");
        remote::TFtpServerSetting def;
        def.Name = "dav";
        def.IsDav = true;
        def.Hostname = "127.0.0.1";
        def.Port = gEnglishDav->port;
        def.Username = "alice";
        def.Password = "alice secret";
        def.StartupFolder = "/witryna";
        SaveOnlyRemoteServer(def);
    }
    void TearDown() override {
        End();
        app::SetRemoteCommandHooks({});
    }
};

TEST_F(EnglishDavDialogs, TheWebDavLockFormShowsNoPolishText) {
    TProgramWindow window;
    window->resize(1200, 800);
    remote::ui::TFTP_Frame* panel = ConnectedRemotePanel(*window);
    ASSERT_NE(panel, nullptr);
    ChooseRemoteRow(*panel, "strona.html");
    int locks = 0;
    const TWay ways[] = {
        {"PMNU_FTP_FilesList_Lock",
         {{"FRM_DavLock", [&locks](QDialog&) { return static_cast<int>(++locks == 1 ? QDialog::Accepted : QDialog::Rejected); }}},
         {"FRM_DavLock"}},
        {"PMNU_FTP_FilesList_LockInfo", {}, {"FRM_DavLock"}},
        {"PMNU_FTP_FilesList_Unlock", {}, {}},
    };
    for (const TWay& way : ways) Go(*window, way);
    EXPECT_EQ(locks, 1);
    panel->BTN_FTP_DisconnectClick();
    EXPECT_TRUE(polish.empty()) << Report();
    EXPECT_TRUE(mnemonics.empty()) << MnemonicReport();
}

} // namespace
