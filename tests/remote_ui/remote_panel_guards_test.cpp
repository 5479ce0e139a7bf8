// The remote panel's guards against a real vsftpd: the question before changing a file that
// waits in the queue, the lock question and its option, the keep-alive option, and the link
// check of a page dropped on the panel.
#include <filesystem>
#include <map>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QListView>
#include <QStackedWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "remote/remote_locks.h"
#include "remote/remote_text.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"
#include "remote/ui/settings_net_ftp.h"
#include "test_servers.h"

using namespace remote;
using namespace remote::ui;
namespace fs = std::filesystem;

namespace {

remote_test::Vsftpd* gGuardsServer = nullptr;

class RemotePanelGuards : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        gGuardsServer = new remote_test::Vsftpd;
        gGuardsServer->Start(false);
    }
    static void TearDownTestSuite() {
        gGuardsServer->Stop();
        delete gGuardsServer;
    }
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();  // the page masks, as the program loads them
        PublishingDialogLastAnswer() = 0;
        platform::SetModalRunner([this](QDialog& d) {
            if (dynamic_cast<TCHModDlg*>(&d)) {
                ++permissionDialogs;
                return static_cast<int>(QDialog::Rejected);
            }
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&d);
            if (!box) return static_cast<int>(QDialog::Rejected);
            const std::string content = box->Content().toStdString();
            shown.push_back(content);
            int button = 0;  // "Tak" / OK
            for (const auto& [part, index] : buttonWhen)
                if (content.find(part) != std::string::npos) button = index;
            box->Button(button)->click();
            return d.result();
        });
        foundation::WriteSettingBool("Main", "FTP_AskQueueStart", false);  // queued work waits
        services = &InstallRemoteServices(nullptr);
        TFtpServerSetting def;
        def.Name = "lokalny";
        def.Hostname = "127.0.0.1";
        def.Port = gGuardsServer->port;
        def.Username = "anonymous";
        def.Password = "guest@";
        def.StartupFolder = "/pub";
        services->servers.Add(def);
        PutFile("a.txt", "server a.txt");
        NewFrame();
    }
    // The panel's client takes the transfer settings when its server is chosen.
    void NewFrame() {
        frame.reset();
        frame = std::make_unique<TFTP_Frame>(nullptr, *services);
        frame->Prompt = [this](const QString&, const QString&, QString& value) {
            if (answers.empty()) return false;
            value = answers.front();
            answers.erase(answers.begin());
            return true;
        };
        ASSERT_TRUE(frame->SelectServer("lokalny"));
    }
    void TearDown() override {
        frame.reset();
        UninstallRemoteServices();
        platform::SetModalRunner({});
        PublishingDialogLastAnswer() = 0;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(gGuardsServer->pub)) fs::remove_all(e.path(), ec);
    }

    void PutFile(const std::string& name, const std::string& text) {
        vorlan::test::WriteFileBytes(gGuardsServer->pub / name, text);
        ::chmod((gGuardsServer->pub / name).c_str(), 0666);
    }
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
    bool Shown(const std::string& part) const {
        for (const std::string& s : shown)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }

    TRemoteServices* services = nullptr;
    std::unique_ptr<TFTP_Frame> frame;
    std::vector<std::string> shown;
    std::vector<QString> answers;
    std::map<std::string, int> buttonWhen;  // a part of a question's text -> the button clicked
    int permissionDialogs = 0;
};

const char* const kQueuedQuestion = "który znajduje się w kolejce plików (\"a.txt\")";

} // namespace

TEST_F(RemotePanelGuards, ChangingAFileThatWaitsInTheQueueAsksFirst) {
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    Select("a.txt");
    frame->QueueSelectedDownloads((env.Home() / "pobrane").string());
    ASSERT_EQ(services->queue.GetCount(), 1);

    enum Op { Rename, Delete, Permissions };
    const struct {
        Op op;
        bool option;
        int button;  // the answer to the queue question: 0 "Tak", 1 "Nie"
        bool asked;
        bool done;
    } cases[] = {
        {Rename, true, 1, true, false},      {Rename, true, 0, true, true},      {Rename, false, 1, false, true},
        {Delete, true, 1, true, false},      {Delete, true, 0, true, true},      {Delete, false, 1, false, true},
        {Permissions, true, 1, true, false}, {Permissions, true, 0, true, true}, {Permissions, false, 1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.op) + (c.option ? " asking" : " not asking") + " button " + std::to_string(c.button));
        fs::remove(gGuardsServer->pub / "b.txt");
        PutFile("a.txt", "server a.txt");
        frame->ReloadCurrentFolder();
        Select("a.txt");
        foundation::WriteSettingBool("Main", "FTP_AskWhenOperatingOnQueueFiles", c.option);
        buttonWhen = {{kQueuedQuestion, c.button}};
        shown.clear();
        permissionDialogs = 0;
        answers = {"b.txt"};
        bool done = false;
        switch (c.op) {
        case Rename:
            frame->PMNU_FTP_FilesList_RenameClick();
            done = fs::exists(gGuardsServer->pub / "b.txt");
            break;
        case Delete:
            frame->PMNU_FTP_FilesList_DeleteClick();
            done = !fs::exists(gGuardsServer->pub / "a.txt");
            break;
        case Permissions:
            frame->PMNU_FTP_FilesList_ChangeModeClick();
            done = permissionDialogs == 1;
            break;
        }
        EXPECT_EQ(Shown(kQueuedQuestion), c.asked);
        EXPECT_EQ(done, c.done);
    }
    EXPECT_EQ(services->queue.GetCount(), 1);  // the download itself stays queued

    // Offline, the server definition names the server: "Nie" queues no rename either.
    PutFile("a.txt", "server a.txt");
    frame->ReloadCurrentFolder();
    frame->BTN_FTP_DisconnectClick();
    ASSERT_FALSE(frame->Connected());
    frame->PrepareServerView();
    Select("a.txt");
    foundation::WriteSettingBool("Main", "FTP_AskWhenOperatingOnQueueFiles", true);
    buttonWhen = {{kQueuedQuestion, 1}};
    shown.clear();
    answers = {"c.txt"};
    frame->PMNU_FTP_FilesList_RenameClick();
    EXPECT_TRUE(Shown(kQueuedQuestion));
    EXPECT_EQ(services->queue.GetCount(), 1);
}

TEST_F(RemotePanelGuards, TheLockQuestionFollowsItsOption) {
    foundation::WriteSettingBool("Main", "FTP_DoNotCheckForLock", false);
    NewFrame();
    TFtpLock other;
    other.Author = "Inny";
    other.Email = "inny@example.org";
    const char* const lockQuestion = "jest zablokowany przez użytkownika \"Inny\"";
    const struct {
        bool option;
        bool asked;
        bool deleted;
    } cases[] = {{true, true, false}, {false, false, true}};
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option ? "asking" : "not asking");
        PutFile("a.txt", "server a.txt");
        PutFile("a.txt.lck", other.FileText());
        frame->ReloadCurrentFolder();
        Select("a.txt");
        foundation::WriteSettingBool("Main", "FTP_AskWhenOperatingOnLockedFiles", c.option);
        buttonWhen = {{lockQuestion, 1}};  // "Nie": leave it
        shown.clear();
        frame->PMNU_FTP_FilesList_DeleteClick();
        EXPECT_EQ(Shown(lockQuestion), c.asked);
        EXPECT_EQ(!fs::exists(gGuardsServer->pub / "a.txt"), c.deleted);
    }
}

TEST_F(RemotePanelGuards, TheKeepAliveTimerRunsOnlyWhenItsOptionIsTicked) {
    foundation::WriteSettingBool("Main", "FTP_ConnectionKeepAlive", false);
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    EXPECT_FALSE(frame->Timer_FtpKeepAlive->isActive());
    frame->ReloadCurrentFolder();  // the end of an operation does not start it either
    EXPECT_FALSE(frame->Timer_FtpKeepAlive->isActive());

    // Ticking the box in the network settings starts it on the open connection, and clearing stops it.
    for (const bool tick : {true, false}) {
        TFRM_SettingsNetFTP page(nullptr, *services);
        auto* box = page.findChild<QCheckBox*>("CHK_FTP_ConnectionKeepAlive");
        ASSERT_NE(box, nullptr);
        box->setChecked(tick);
        page.Apply();
        EXPECT_EQ(frame->Timer_FtpKeepAlive->isActive(), tick);
    }

    frame->BTN_FTP_DisconnectClick();
    foundation::WriteSettingBool("Main", "FTP_ConnectionKeepAlive", true);
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    EXPECT_TRUE(frame->Timer_FtpKeepAlive->isActive());
    frame->BTN_FTP_DisconnectClick();
    EXPECT_FALSE(frame->Timer_FtpKeepAlive->isActive());
}

TEST_F(RemotePanelGuards, APageDroppedOnThePanelWithMixedCaseLinksWaitsForTheUsersWord) {
    foundation::WriteSettingBool("Main", "FTP_CheckURLCharCaseWhenAddingToQueue", true);
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    const fs::path page = env.Home() / "strona.html";
    vorlan::test::WriteFileBytes(page, "<a href=\"Kontakt.html\">kontakt</a>");
    const char* const question = "o zmiennej wielkości liter. Oto przykład: \"Kontakt.html\"";
    const struct {
        int button;  // 0 "&Tak", 1 "Tak na &wszystkie", 2 "&Nie"
        int queued;
    } cases[] = {{2, 0}, {0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        services->queue.ClearQueue();
        buttonWhen = {{question, c.button}};
        shown.clear();
        frame->FilesDropped({QString::fromStdString(page.string())}, "/pub");
        EXPECT_TRUE(Shown(question));
        EXPECT_EQ(services->queue.GetCount(), c.queued);
    }
    services->queue.ClearQueue();
}

TEST_F(RemotePanelGuards, EachServerKeepsItsOwnColumnWidthsAndSort) {
    TFtpServerSetting second;
    second.Name = "drugi";
    second.Hostname = "127.0.0.1";
    second.Port = gGuardsServer->port;
    services->servers.Add(second);
    // Definitions not stored yet get no key of the list's layout (it would read as a server).
    ASSERT_TRUE(frame->SelectServer("drugi"));
    ASSERT_TRUE(frame->SelectServer("lokalny"));
    EXPECT_TRUE(foundation::SettingSubKeyNames("FTPServers").empty());
    services->servers.SaveToRegistry();
    QHeaderView* header = frame->LST_Files->header();
    const int defaultSize = header->sectionSize(1);
    header->resizeSection(1, defaultSize + 58);
    frame->LST_Files->sortByColumn(2, Qt::DescendingOrder);

    ASSERT_TRUE(frame->SelectServer("drugi"));  // a server seen for the first time: the designed layout
    EXPECT_EQ(header->sectionSize(1), defaultSize);
    EXPECT_EQ(header->sortIndicatorSection(), 0);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    header->resizeSection(3, 47);
    frame->LST_Files->sortByColumn(1, Qt::AscendingOrder);

    ASSERT_TRUE(frame->SelectServer("lokalny"));
    EXPECT_EQ(header->sectionSize(1), defaultSize + 58);
    EXPECT_EQ(header->sortIndicatorSection(), 2);
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
    ASSERT_TRUE(frame->SelectServer("drugi"));
    EXPECT_EQ(header->sectionSize(3), 47);
    EXPECT_EQ(header->sortIndicatorSection(), 1);

    // Closing the panel keeps the shown server's layout for the next session.
    frame->LST_Files->sortByColumn(4, Qt::DescendingOrder);
    frame.reset();
    EXPECT_EQ(foundation::ReadSettingInteger("FTPServers\\drugi", "FTPListColumnSortIndex", -1), 4);
    EXPECT_EQ(foundation::ReadSettingInteger("FTPServers\\drugi", "FTPListColumnSortDirection", -1), 1);
    EXPECT_EQ(foundation::ReadSettingInteger("FTPServers\\lokalny", "FTPListColumnWidth_1", -1), defaultSize + 58);
    frame = std::make_unique<TFTP_Frame>(nullptr, *services);
    EXPECT_EQ(frame->LST_Files->header()->sectionSize(3), 47);
    EXPECT_EQ(frame->LST_Files->header()->sortIndicatorSection(), 4);
}

TEST_F(RemotePanelGuards, TheChosenViewStyleIsShownAndKept) {
    frame->BTN_FTP_ConnectClick();
    ASSERT_TRUE(frame->Connected());
    auto* stack = static_cast<QStackedWidget*>(frame->LST_Files->parentWidget());
    const struct {
        int style;
        QWidget* view;
        QListView::ViewMode mode;
        int iconSize;
    } cases[] = {{1, frame->LST_FilesIcons, QListView::IconMode, 32},
                 {2, frame->LST_FilesIcons, QListView::IconMode, 16},
                 {3, frame->LST_FilesIcons, QListView::ListMode, 16},
                 {4, frame->LST_Files, QListView::ListMode, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Chosen in the list's popup menu, "Widok".
        auto* item = frame->findChild<QAction*>("PMNU_FTP_FilesList_ViewStyle_" + QString::number(c.style));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(frame->ViewStyle(), c.style);
        EXPECT_EQ(stack->currentWidget(), c.view);
        if (c.view == frame->LST_FilesIcons) {
            EXPECT_EQ(frame->LST_FilesIcons->viewMode(), c.mode);
            EXPECT_EQ(frame->LST_FilesIcons->iconSize(), QSize(c.iconSize, c.iconSize));
        }
        frame->ReloadCurrentFolder();  // a new listing comes in the same view
        EXPECT_EQ(stack->currentWidget(), c.view);
    }

    // The icons share the rows and their selection: a command acts on what is selected there.
    frame->findChild<QAction*>("PMNU_FTP_FilesList_ViewStyle_3")->trigger();
    const QAbstractItemModel* rows = frame->LST_FilesIcons->model();
    ASSERT_EQ(rows->rowCount(), 1);
    frame->LST_FilesIcons->selectionModel()->select(rows->index(0, 0), QItemSelectionModel::ClearAndSelect);
    answers = {"b.txt"};
    frame->PMNU_FTP_FilesList_RenameClick();
    EXPECT_TRUE(fs::exists(gGuardsServer->pub / "b.txt"));

    // Kept for the next session.
    frame->BTN_FTP_DisconnectClick();
    frame.reset();
    EXPECT_EQ(foundation::ReadSettingInteger("Windows\\FTP_Frame", "ListViewStyle", 0), 3);
    frame = std::make_unique<TFTP_Frame>(nullptr, *services);
    EXPECT_EQ(frame->ViewStyle(), 3);
    EXPECT_EQ(frame->FilesView(), frame->LST_FilesIcons);
}
