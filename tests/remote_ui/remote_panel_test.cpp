// The remote panel against a real vsftpd: connecting, moving through folders, the file
// commands, a local file dropped on the list, a file dragged out, and the offline mode whose
// queued commands the next connection carries out.
#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "remote/remote_text.h"
#include "projects/active_project.h"
#include "remote/server_log.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"
#include "test_servers.h"

using namespace remote;
using namespace remote::ui;
namespace fs = std::filesystem;

namespace {

// Shared by the whole suite, hence a plain global that the static set-up functions can reach. The
// process and its port stay the same from test to test, so what a test leaves in the pub folder
// must be removed in TearDown.
remote_test::Vsftpd* gServer = nullptr;

// Each test starts with fresh services and a panel on which "lokalny" is selected but not yet
// connected. Commands are called directly on the panel, their questions are answered by the modal
// runner and by Prompt, and the outcome is checked twice: on the server's disk under gServer->pub
// and in the rows of the list.
class RemotePanelTest : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        gServer = new remote_test::Vsftpd;
        gServer->Start(false);
    }
    static void TearDownTestSuite() {
        gServer->Stop();
        delete gServer;
    }
    void SetUp() override {
        // Stands in for running a dialog, so nothing waits for a user. The lock dialog is accepted
        // untouched and other windows that are not message boxes are rejected. The runner captures
        // this, so it must not outlive the fixture.
        platform::SetModalRunner([this](QDialog& d) {
            if (dynamic_cast<TFRM_FtpLock*>(&d)) return static_cast<int>(QDialog::Accepted);
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&d);
            if (!box) return static_cast<int>(QDialog::Rejected);
            shown.push_back(box->Content().toStdString());
            // The click has to come before result() is read, because it is the button that sets
            // the result.
            box->Button(0)->click();  // Yes / OK
            return d.result();
        });
        // Written before the services and the panel exist, so both start with the setting in
        // place.
        foundation::WriteSettingBool("Main", "FTP_DoNotCheckForLock", false);  // locks are read
        services = &InstallRemoteServices(nullptr);
        TFtpServerSetting def;
        def.Name = "lokalny";
        def.Hostname = "127.0.0.1";
        def.Port = gServer->port;
        def.Username = "anonymous";
        def.Password = "guest@";
        def.StartupFolder = "/pub";
        services->servers.Add(def);
        // Each file holds its own name ("server a.txt"), so a later read tells which file a copy
        // or a move delivered.
        for (const char* f : {"docs/index.html", "a.txt"}) {
            vorlan::test::WriteFileBytes(gServer->pub / f, std::string("server ") + f);
        }
        ::chmod((gServer->pub / "docs").c_str(), 0777);
        // Open modes, as for docs above, keep the file commands independent of the account under
        // which the server touches the disk.
        for (const char* f : {"a.txt", "docs/index.html"}) ::chmod((gServer->pub / f).c_str(), 0666);
        frame = std::make_unique<TFTP_Frame>(nullptr, *services);
        // Answers are used up from the front, one for each question. With none left the question
        // counts as cancelled and value stays untouched, so a test sets answers just before the
        // command that asks.
        frame->Prompt = [this](const QString&, const QString&, QString& value) {
            if (answers.empty()) return false;
            value = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        // A fatal failure in SetUp keeps the test body from running, so tests may rely on the
        // selected server.
        ASSERT_TRUE(frame->SelectServer("lokalny"));
    }
    // The panel goes first because it was built on a reference to the services. The runner goes
    // last, so a box opened while either is torn down still gets its answer.
    void TearDown() override {
        frame.reset();
        UninstallRemoteServices();
        platform::SetModalRunner({});
        std::error_code ec;
        // Empties the folder but keeps the folder itself, which the running server goes on
        // serving. With ec an entry that cannot be removed does not throw, and the loop goes on to
        // the next one.
        for (const auto& e : fs::directory_iterator(gServer->pub)) fs::remove_all(e.path(), ec);
    }

    // Names are sorted, so expectations do not depend on the order on show, where folders come
    // first.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < frame->LST_Files->topLevelItemCount(); ++i) rows << frame->LST_Files->topLevelItem(i)->text(0);
        rows.sort();
        return rows;
    }
    // Sets both the selection and the current row, so a command finds the file whichever of the
    // two it looks at. If no row has this name, the selection ends up empty and the current row
    // stays as it was.
    void Select(const QString& name) {
        frame->LST_Files->clearSelection();
        for (int i = 0; i < frame->LST_Files->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = frame->LST_Files->topLevelItem(i);
            if (row->text(0) == name) {
                row->setSelected(true);
                frame->LST_Files->setCurrentItem(row);
            }
        }
    }
    // The queue needs the main thread's events to make progress, so the loop pumps them instead of
    // just sleeping. The deadline turns a stuck transfer into a failure after 30 seconds. The
    // assertion leaves only this helper, not the calling test.
    void WaitForQueue() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (services->queue.Running() && std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(services->queue.Running());
        // One more round delivers what was posted while the queue was finishing, such as a redraw
        // of the list.
        QApplication::processEvents();
    }

    // Not owned here. The pointer is good until UninstallRemoteServices and must be set again
    // after a new install.
    TRemoteServices* services = nullptr;
    std::unique_ptr<TFTP_Frame> frame;
    // Texts of the message boxes in the order they appeared, newest last. Tests clear it when they
    // need to count or index from a known point.
    std::vector<std::string> shown;
    std::vector<QString> answers;
};

} // namespace

// The steps build on one another: each expected list contains what the earlier steps left behind,
// so moving a step changes the expectations after it.
TEST_F(RemotePanelTest, ConnectBrowseChangeAndDropAFileIn) {
    frame->BTN_FTP_ConnectClick();
    // The attempt is over when the click handler returns, so no waiting is needed. On failure the
    // last message box is printed as the reason.
    ASSERT_TRUE(frame->Connected()) << (shown.empty() ? "" : shown.back());
    EXPECT_EQ(frame->CurrentFolder(), "/pub");
    EXPECT_EQ(Rows(), (QStringList{"a.txt", "docs"}));
    EXPECT_FALSE(frame->BTN_FTP_Connect->isEnabled());
    EXPECT_TRUE(frame->BTN_FTP_Disconnect->isEnabled());

    // Into a folder by a double click, and back up.
    Select("docs");
    // The handler takes no row as an argument, which is why the folder is selected first.
    frame->LST_FilesDblClick();
    EXPECT_EQ(frame->CurrentFolder(), "/pub/docs");
    EXPECT_EQ(Rows(), QStringList{"index.html"});
    frame->GoUp();
    EXPECT_EQ(frame->CurrentFolder(), "/pub");

    // New folder, rename, delete: the server changes and the change notices redraw the list.
    answers = {"nowy"};
    frame->PMNU_FTP_FilesList_NewFolderClick();
    EXPECT_TRUE(fs::is_directory(gServer->pub / "nowy"));
    EXPECT_EQ(Rows(), (QStringList{"a.txt", "docs", "nowy"}));
    Select("a.txt");
    answers = {"b.txt"};
    frame->PMNU_FTP_FilesList_RenameClick();
    EXPECT_TRUE(fs::exists(gServer->pub / "b.txt"));
    EXPECT_FALSE(fs::exists(gServer->pub / "a.txt"));
    EXPECT_EQ(Rows(), (QStringList{"b.txt", "docs", "nowy"}));
    Select("b.txt");
    frame->PMNU_FTP_FilesList_DeleteClick();
    EXPECT_FALSE(fs::exists(gServer->pub / "b.txt"));
    EXPECT_EQ(Rows(), (QStringList{"docs", "nowy"}));

    // A local file dropped on the list goes through the queue, which starts at once.
    const fs::path local = env.Home() / "strona.html";
    vorlan::test::WriteFileBytes(local, "<p>z pulpitu</p>");
    // The events only borrow the mime data and have no part in freeing it. Both use the same
    // object, so it is deleted at the end, after the drop has been handled.
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(local.string()))});
    // Makes the panel tall enough to leave free space under the two rows, where the drop point has
    // to lie.
    frame->resize(400, 600);
    const QPoint below(5, frame->LST_Files->viewport()->height() - 5);  // under the rows: the current folder
    QDragEnterEvent enter(below, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // Item views receive drag and drop on the viewport, not on the widget itself. The enter event
    // comes before the drop, as in a real drag.
    QApplication::sendEvent(frame->LST_Files->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(below), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frame->LST_Files->viewport(), &drop);
    WaitForQueue();
    EXPECT_EQ(remote_test::ReadText(gServer->pub / "strona.html"), "<p>z pulpitu</p>");
    EXPECT_EQ(Rows(), (QStringList{"docs", "nowy", "strona.html"}));
    // A finished task leaves the queue, so zero means the upload is done and not just started.
    EXPECT_EQ(services->queue.GetCount(), 0);

    // Dragged out: the selected file is fetched into a local copy for the target.
    Select("strona.html");
    // Called directly, since a real drag would need a mouse. The text read back is the one
    // uploaded above, so this closes the circle from local file to server and back.
    const QStringList copies = frame->DownloadSelectionForDrag();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(remote_test::ReadText(copies[0].toStdString()), "<p>z pulpitu</p>");
    delete mime;

    frame->BTN_FTP_DisconnectClick();
    EXPECT_FALSE(frame->Connected());
    EXPECT_TRUE(frame->BTN_FTP_Connect->isEnabled());
}

TEST_F(RemotePanelTest, OfflineChangesWaitInTheQueueForTheNextConnection) {
    // This first connection is what fills the listing cache. Without it the offline view below
    // would have nothing to show.
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    frame->BTN_FTP_DisconnectClick();
    ASSERT_FALSE(frame->Connected());

    // The cached listing stays on show, and commands become queue tasks.
    frame->PrepareServerView();
    EXPECT_EQ(frame->CurrentFolder(), "/pub");
    EXPECT_EQ(Rows(), (QStringList{"a.txt", "docs"}));
    answers = {"offline-dir"};
    frame->PMNU_FTP_FilesList_NewFolderClick();
    Select("a.txt");
    answers = {"c.txt"};
    frame->PMNU_FTP_FilesList_RenameClick();
    // One task for the new folder and one for the rename. The two checks that follow show that the
    // server itself has not been touched yet.
    EXPECT_EQ(services->queue.GetCount(), 2);
    EXPECT_FALSE(fs::exists(gServer->pub / "offline-dir"));
    EXPECT_TRUE(fs::exists(gServer->pub / "a.txt"));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(),
              "Operacja została dodana do kolejki i zostanie wykonana przy następnym połączeniu z serwerem.");

    // The next connection runs them.
    shown.clear();
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    WaitForQueue();
    EXPECT_TRUE(fs::is_directory(gServer->pub / "offline-dir"));
    EXPECT_TRUE(fs::exists(gServer->pub / "c.txt"));
    EXPECT_FALSE(fs::exists(gServer->pub / "a.txt"));
    EXPECT_EQ(services->queue.GetCount(), 0);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "Zadania zostały dodane do kolejki plików.\r\n\r\nCzy chcesz rozpocząć jej wykonywanie teraz?");
    EXPECT_EQ(Rows(), (QStringList{"c.txt", "docs", "offline-dir"}));
}

TEST_F(RemotePanelTest, PublishingFollowsTheProjectsDefaultTarget) {
    TFtpServerSetting lower;
    lower.Name = "male";
    lower.Hostname = "127.0.0.1";
    lower.Port = gServer->port;
    // Makes the remote name differ from the local one: Index.html has to arrive as index.html.
    lower.LowercaseFiles = true;
    services->servers.Add(lower);
    const fs::path root = env.Home() / "projekt";
    vorlan::test::WriteFileBytes(root / "site/sub/Index.html", "x");
    vorlan::test::WriteFileBytes(root / "site/Index.html", "x");
    // Lies in the project but outside /site, the one folder with a publishing entry, so it has no
    // target.
    vorlan::test::WriteFileBytes(root / "inne/poza.html", "x");
    projects::TProject project;
    project.Name = "Strona";
    project.RootDir = root.string() + "/";
    project.Publishings = {{"/site", "male", "/www", true}};
    ASSERT_TRUE(projects::ProjectList().AddProject(project));
    // No connection is open, so the files only enter the queue. The /site part is replaced by /www
    // and the rest of the path is kept: site/sub/Index.html becomes /www/sub/index.html.
    frame->PublishFiles({(root / "site/sub/Index.html").string(), (root / "site/Index.html").string(),
                         (root / "inne/poza.html").string()});
    // Three files go in and two tasks come out, in the order given. The refused file does not stop
    // the others.
    ASSERT_EQ(services->queue.GetCount(), 2);
    EXPECT_EQ(services->queue.GetItem(0)->RemotePath, "/www/sub/index.html");
    EXPECT_EQ(services->queue.GetItem(1)->RemotePath, "/www/index.html");
    // The task carries the server of the publishing entry, not "lokalny", which is selected in the
    // panel.
    EXPECT_EQ(services->queue.GetItem(0)->ServerFriendlyName, "male");
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown.back().find("nie dopuszcza publikacji tego pliku!"), std::string::npos) << shown.back();
    services->queue.ClearQueue();
}

TEST_F(RemotePanelTest, DuplicateUserCommandLocksAndTheTreesKeys) {
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    Select("a.txt");
    answers = {"a_dup.txt"};
    frame->PMNU_FTPFrame_DuplicateClick();
    EXPECT_EQ(remote_test::ReadText(gServer->pub / "a_dup.txt"), "server a.txt");

    // Lines from the connection are dropped, so a match can only come from the command below. NOOP
    // is a good probe because it changes nothing on the server.
    ServerLog().Clear();
    answers = {"NOOP"};
    frame->PMNU_FTP_FilesList_UserCommandClick();
    // Log lines reach the main thread as posted events.
    bool sent = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!sent && std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Searches the whole log again on each pass, as a line may arrive at any round. The
        // leading "> " sets the sent command apart from other lines that mention it.
        for (const AnsiString& line : ServerLog().Lines()) sent |= line.find("> NOOP") != AnsiString::npos;
    }
    EXPECT_TRUE(sent);

    // An FTP lock is a companion file the panel hides; the row turns locked.
    Select("a.txt");
    frame->PMNU_FTP_FilesList_LockClick();
    EXPECT_TRUE(fs::exists(gServer->pub / "a.txt.lck"));
    EXPECT_FALSE(Rows().contains("a.txt.lck"));
    // Selected anew, since a redraw after locking may have replaced the rows.
    Select("a.txt");
    frame->PMNU_FTP_FilesList_UnlockClick();

    EXPECT_FALSE(fs::exists(gServer->pub / "a.txt.lck"));

    // F2 and Delete on the tree's folder.
    frame->BTN_FTP_DisconnectClick();
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    // The top item stands for the root of the server, and its first child is expected to be pub,
    // the folder the connection opens in.
    QTreeWidgetItem* root = frame->Tree_Folders->topLevelItem(0);
    ASSERT_NE(root, nullptr);
    QTreeWidgetItem* pub = root->child(0);
    ASSERT_NE(pub, nullptr);
    pub->setExpanded(true);
    QTreeWidgetItem* docs = nullptr;
    // Looked up by name, as its place among the children is not fixed. A missing folder is caught
    // by the assertion before the pointer is used.
    for (int i = 0; i < pub->childCount(); ++i)
        if (pub->child(i)->text(0) == "docs") docs = pub->child(i);
    ASSERT_NE(docs, nullptr);
    frame->Tree_Folders->setCurrentItem(docs);
    answers = {"dokumenty"};
    // Acts on the tree's current item, not on the file list, and takes the new name from Prompt.
    frame->TreeRenameFolder();
    EXPECT_TRUE(fs::is_directory(gServer->pub / "dokumenty"));
    // The root is the one folder that must be refused, and the refusal shows as a message.
    frame->Tree_Folders->setCurrentItem(root);
    frame->TreeDeleteFolder();
    EXPECT_EQ(shown.back(), "Nie można usunąć głównego katalogu serwera!");
}

TEST(LockDialogs, TimeoutsAreSpelledAndStoredBack) {
    // The time-out is in seconds and spelled in its larger units: 5400 is 3600 + 1800, one hour
    // and 30 minutes. Below 60 there is no full minute to name, and 90000 is 86400 + 3600, a day
    // and an hour.
    EXPECT_EQ(SpellTimeout(5400), "1 godzina 30 min");
    EXPECT_EQ(SpellTimeout(30), Txt("niecała minuta"));
    EXPECT_EQ(SpellTimeout(90000), Txt("1 dzień 1 godzina"));
    TFRM_DavLock dlg(nullptr);
    TDavLock lock;
    lock.Timeout = 5400;
    dlg.LoadLock(lock);
    EXPECT_EQ(dlg.LST_Timeout->count(), 10);
    dlg.StoreLock(lock);
    EXPECT_EQ(lock.Timeout, -1);  // the spelled-out entry is stored as no time-out
    // 7200 comes back unchanged, unlike 5400. It is assigned anew because the previous store left
    // -1 in the lock.
    lock.Timeout = 7200;
    dlg.LoadLock(lock);
    dlg.StoreLock(lock);
    EXPECT_EQ(lock.Timeout, 7200);
}

TEST_F(RemotePanelTest, TheFileFilterActsOnFilesAndIsKept) {
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    frame->SetFileFilter(3);  // images: folders stay
    EXPECT_EQ(Rows(), QStringList{"docs"});
    frame->SetFileFilter(5);  // text
    EXPECT_EQ(Rows(), (QStringList{"a.txt", "docs"}));
    // The last filter set is the one to be remembered. It differs from the default of 0 used in
    // the read below, so a setting that was not written would fail the check.
    frame->SetFileFilter(3);
    frame->BTN_FTP_DisconnectClick();
    // The panel is destroyed before the setting is read, as when its window is closed for good.
    frame.reset();
    EXPECT_EQ(foundation::ReadSettingInteger("Windows\\FTP_Frame", "FilesListFilter", 0), 3);
}

TEST_F(RemotePanelTest, FoldersMoveOnTheServerAndAnOpenConnectionHoldsTheWindow) {
    // Made directly on the disk before connecting, so the first listing already contains it.
    fs::create_directories(gServer->pub / "cel");
    ::chmod((gServer->pub / "cel").c_str(), 0777);
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    // The second argument is the folder to move into, so docs ends up as /pub/cel/docs with its
    // contents.
    frame->MoveFolder("/pub/docs", "/pub/cel");
    EXPECT_EQ(remote_test::ReadText(gServer->pub / "cel/docs/index.html"), "server docs/index.html");
    // Here the target lies inside the folder being moved, which would leave it without a parent.
    // The move is refused with a message and cel stays.
    frame->MoveFolder("/pub/cel", "/pub/cel/docs");
    EXPECT_EQ(shown.back(), "Nie można przenieść folderu \"cel\" do samego siebie!");
    EXPECT_TRUE(fs::is_directory(gServer->pub / "cel"));

    shown.clear();
    EXPECT_TRUE(frame->CanClose());  // the runner answers "Tak"
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Aktualnie masz nawiązane połączenie z serwerem FTP \"lokalny\".\r\n\r\nCzy na pewno chcesz "
                        "zamknąć program?");
    frame->BTN_FTP_DisconnectClick();
    EXPECT_TRUE(frame->CanClose());
    EXPECT_EQ(shown.size(), 1u);  // nothing asked without a connection
}

TEST_F(RemotePanelTest, AddressesFollowThePreviewMappingAndNeverCarryThePassword) {
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    // The server does not listen on the usual FTP port, so the number has to appear in the ftp
    // addresses.
    const std::string port = std::to_string(gServer->port);
    EXPECT_EQ(frame->GetWebUrl("a.txt"), "ftp://127.0.0.1:" + port + "/pub/a.txt");
    services->servers.FindServer("lokalny")->PreviewMappings = {"/pub=http://www.example.org/"};
    EXPECT_EQ(frame->GetWebUrl("a.txt"), "http://www.example.org/a.txt");
    const TFtpServerSetting& def = *services->servers.FindServer("lokalny");
    // The mapping set above plays no part here. This form names the user but leaves out the
    // password.
    EXPECT_EQ(TFTP_Frame::BuildRemoteUrl(def, "/pub", "a.txt"), "ftp://anonymous@127.0.0.1:" + port + "/pub/a.txt");
    frame->LST_Files->selectAll();
    EXPECT_EQ(frame->SelectedAddresses(false), "/pub/docs\r\n/pub/a.txt\r\n");  // in list order, folders first
    EXPECT_EQ(frame->SelectedAddresses(true).find("guest@"), AnsiString::npos);
}

TEST_F(RemotePanelTest, RememberedListingsOutliveTheSession) {
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    frame->BTN_FTP_DisconnectClick();
    // Same order as in TearDown: the panel first, then the services it refers to.
    frame.reset();
    UninstallRemoteServices();  // the program ends
    services = &InstallRemoteServices(nullptr);
    // The new services get the same server again. No password is set, as nothing connects from
    // here on.
    TFtpServerSetting def;
    def.Name = "lokalny";
    def.Hostname = "127.0.0.1";
    def.Port = gServer->port;
    def.Username = "anonymous";
    def.StartupFolder = "/pub";
    services->servers.Add(def);
    frame = std::make_unique<TFTP_Frame>(nullptr, *services);
    ASSERT_TRUE(frame->SelectServer("lokalny"));
    // Being offline proves that the rows below come from the remembered listing and not from the
    // server.
    EXPECT_FALSE(frame->Connected());
    EXPECT_EQ(frame->CurrentFolder(), "/pub");
    EXPECT_EQ(Rows(), (QStringList{"a.txt", "docs"}));
}
