// The remote panel's rows dropped elsewhere in the window built with the program's plug-ins,
// against a real FTP server: onto the file panel they are queued as downloads and fetched
// by the queue, onto the editor they open as remote documents.
#include <chrono>
#include <filesystem>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QMimeData>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/remote_commands.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/document_tab_bar.h"
#include "editor/ui/editor_frame.h"
#include "editor/ui/code_editor.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "remote/server_definitions.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"
#include "task_dialog_script.h"
#include "test_servers.h"

namespace {

namespace fs = std::filesystem;

// Made by SetUpTestSuite and deleted by TearDownTestSuite, so it is null outside the suite's run.
// The tests share this one server process and use its pub folder, which is the server's /pub, to
// prepare files and to check what arrived.
remote_test::Vsftpd* gDropServer = nullptr;

// Gives a test a shown window whose remote panel is connected and stands in /pub with page.html,
// pic.png and docs/index.html. SetUp refills the server's folder and TearDown empties it, so an
// upload made in one test is not there in the next one. Modal dialogs are answered by the runner,
// which reads answers and notes the texts in asked.
class RemoteDropsWindow : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        gDropServer = new remote_test::Vsftpd;
        gDropServer->Start(false);
    }
    static void TearDownTestSuite() {
        gDropServer->Stop();
        delete gDropServer;
        gDropServer = nullptr;
    }
    // The order matters: the server definition and the selected server's name are stored before
    // the window and its panel exist, and the modal runner is in place before the connection is
    // tried, because connecting may raise a message. An ASSERT failing here makes gtest skip the
    // test body but still run TearDown.
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        vorlan::test::WriteFileBytes(gDropServer->pub / "page.html", "<p>z serwera</p>");
        vorlan::test::WriteFileBytes(gDropServer->pub / "docs" / "index.html", "server docs");
        vorlan::test::WriteFileBytes(gDropServer->pub / "pic.png", "png");
        ::chmod((gDropServer->pub / "docs").c_str(), 0777);
        // Open to writing by other accounts, because the server may write as a different one than
        // the test: the tab menu test saves page.html back over this file.
        for (const char* f : {"page.html", "docs/index.html"}) ::chmod((gDropServer->pub / f).c_str(), 0666);
        remote::TFtpServersList servers;
        remote::TFtpServerSetting def;
        def.Name = "lokalny";
        def.Hostname = "127.0.0.1";
        def.Port = gDropServer->port;
        def.Username = "anonymous";
        def.Password = "guest@";
        def.StartupFolder = "/pub";
        servers.Add(def);
        servers.SaveToRegistry();
        // Has to equal def.Name above, since the selected server is stored by name. The image test
        // looks the definition up under the same name.
        foundation::WriteSettingString("Main", "FTP_SelectedServerName", "lokalny");
        // Message boxes go to AnswerTaskDialog; the tests that leave answers empty rely on the Yes
        // passed as the last argument. A dialog of another kind is rejected, as if the user had
        // pressed Cancel.
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::Yes);
            return static_cast<int>(QDialog::Rejected);
        });
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->resize(1200, 800);
        window->show();
        window->Action("MMNU_Show_2FTP")->trigger();
        panel = remote::ui::RemotePanel();
        ASSERT_NE(panel, nullptr);
        panel->BTN_FTP_ConnectClick();
        // The last message shown, if there was one, goes into the failure text, since that is
        // where a refused connection is explained.
        ASSERT_TRUE(panel->Connected()) << (asked.empty() ? "" : asked.back());
        ASSERT_EQ(panel->CurrentFolder(), "/pub");
    }
    // Takes things down in dependency order: documents, connection, plug-ins, window, then the
    // process-wide hooks and options that would otherwise leak into the next test. The runner has
    // to be replaced before the fixture dies because its lambda captures this.
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        // The panel is still null when SetUp stopped before finding it, and TearDown runs even
        // then.
        if (panel && panel->Connected()) panel->BTN_FTP_DisconnectClick();
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        app::SetRemoteCommandHooks({});
        platform::SetModalRunner({});
        foundation::ResetGlobalOptionsToDefaults();
        std::error_code ec;
        // The folder itself stays, because the running server publishes it; its entries go. A
        // failed removal is swallowed through ec.
        for (const auto& e : fs::directory_iterator(gDropServer->pub)) fs::remove_all(e.path(), ec);
    }
    // Replaces the panel's selection with the rows whose first column is in names. A name with no
    // row is passed over without an error, so a misspelt one shows up later as a drop that does
    // nothing.
    void Select(const QStringList& names) {
        panel->LST_Files->clearSelection();
        for (int i = 0; i < panel->LST_Files->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = panel->LST_Files->topLevelItem(i);
            if (names.contains(row->text(0))) row->setSelected(true);
        }
    }
    // Plays a whole drag on target: enter, move, then the drop, sent straight to the widget. With
    // the default format the payload is just a filler word; what gets dropped is the panel's
    // selection, so Select has to be called first. Pass a viewport as target, with at in its
    // coordinates.
    static void Drop(QWidget* target, const QPoint& at, const char* format = remote::ui::RemoteRowsMimeType(),
                     const QByteArray& payload = "rows") {
        QMimeData rows;
        rows.setData(format, payload);
        for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove}) {
            // One event class serves both steps, as the type argument decides which handler
            // receives it.
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier, type);
            QApplication::sendEvent(target, &move);
            // In a real drag Qt delivers no drop to a widget that refused the enter or the move,
            // so acceptance is checked before the drop is sent.
            ASSERT_TRUE(move.isAccepted());
        }
        QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &rows, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        ASSERT_TRUE(drop.isAccepted());
    }
    // Runs the event loop by hand until the queue is idle, for at most 30 seconds. The count is
    // looked at besides Running because tasks can already be queued while the run has not begun.
    // After the deadline only Running is asserted, so tasks left in a stopped queue are noticed by
    // the caller's check of the files.
    void WaitForQueue() {
        remote::TFtpQueue& queue = remote::ui::RemoteServices()->queue;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while ((queue.Running() || queue.GetCount() > 0) && std::chrono::steady_clock::now() < deadline) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_FALSE(queue.Running());
    }
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    // Borrowed from RemotePanel() and not owned here; not to be used once the window is gone.
    remote::ui::TFTP_Frame* panel = nullptr;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
};

// A file and a folder dropped on the file panel's list become two download tasks into the
// folder it shows; the queue's run (accepted when offered) fetches both.
TEST_F(RemoteDropsWindow, RowsDroppedOnTheFilePanelAreQueuedAndDownloaded) {
    const fs::path local = env.Root() / "pobrane";
    fs::create_directories(local);
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    // The frame may appear only after some turns of the event loop, so it is polled for up to half
    // a second (50 times 10 ms).
    for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
    app::TExplorer_Frame* explorer = app::ExplorerFrame();
    ASSERT_NE(explorer, nullptr);
    explorer->ShowFolder(local.string());
    remote::TFtpQueue& queue = remote::ui::RemoteServices()->queue;
    queue.ClearQueue();
    bool sawTasks = false;
    // The tasks have left the queue by the time WaitForQueue returns, so they have to be caught in
    // passing, at the moment both are queued. The lambda holds references to locals, which is why
    // OnChange is cleared before the test ends.
    queue.OnChange = [&] {
        if (queue.GetCount() == 2) {
            sawTasks = queue.GetItem(0)->TaskKind == 1 && queue.GetItem(1)->TaskKind == 1;
        }
    };
    Select({"page.html", "docs"});
    QWidget* list = explorer->ShellFileList->viewport();
    // Five pixels off the bottom right corner, away from the rows at the top, so that the target
    // is the shown folder and not an entry in it.
    Drop(list, QPoint(list->width() - 5, list->height() - 5));
    WaitForQueue();
    queue.OnChange = nullptr;
    EXPECT_TRUE(sawTasks);
    EXPECT_EQ(remote_test::ReadText(local / "page.html"), "<p>z serwera</p>");
    // The folder arrives under its own name with its contents inside, not flattened into the
    // target folder.
    EXPECT_EQ(remote_test::ReadText(local / "docs" / "index.html"), "server docs");
}

// A page dropped on the editor opens as the server's document, not as a local copy.
TEST_F(RemoteDropsWindow, APageDroppedOnTheEditorOpensAsTheRemoteDocument) {
    // The filter is what makes page.html count as a page and so open as a document; a file outside
    // it would be inserted as a reference. TearDown puts the options back.
    foundation::HTML_Files_Filter = "*.htm;*.html";
    Select({"page.html"});
    QWidget* memo = window->EditorFrame()->Memo()->viewport();
    Drop(memo, QPoint(10, 10));
    auto& list = documents::FileObjects();
    // Opening goes on after the drop event has returned, so the list is polled for up to four
    // seconds (200 times 20 ms).
    for (int i = 0; i < 200 && list.GetCount() == 0; ++i) QTest::qWait(20);
    ASSERT_EQ(list.GetCount(), 1);
    // The document's name carries the account, the port and the full server path, but no password.
    EXPECT_EQ(list.GetFileName(0), "ftp://anonymous@127.0.0.1:" + std::to_string(gDropServer->port) + "/pub/page.html");
    // rfind with position 0 can match at the start only, so this checks a prefix and allows a line
    // ending after the page's text.
    EXPECT_EQ(list.GetText(0).rfind("<p>z serwera</p>", 0), 0u);
}

// A folder of the panel's tree dropped on the file panel is queued as one folder download
// into the folder shown, and the queue's run fetches what it holds.
TEST_F(RemoteDropsWindow, AFolderOfTheTreeDroppedOnTheFilePanelIsDownloaded) {
    const fs::path local = env.Root() / "z_drzewa";
    fs::create_directories(local);
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
    app::TExplorer_Frame* explorer = app::ExplorerFrame();
    ASSERT_NE(explorer, nullptr);
    explorer->ShowFolder(local.string());
    remote::TFtpQueue& queue = remote::ui::RemoteServices()->queue;
    queue.ClearQueue();
    std::vector<std::pair<std::string, bool>> tasks;
    // OnChange may fire again while the one task is still queued; the check for an empty list
    // records it once, so the size of 1 asserted below does not depend on the number of
    // notifications.
    queue.OnChange = [&] {
        if (queue.GetCount() == 1 && tasks.empty())
            tasks.emplace_back(queue.GetItem(0)->RemotePath, queue.GetItem(0)->IsDirectory);
    };
    QWidget* list = explorer->ShellFileList->viewport();
    // Unlike the rows, a tree folder travels in the payload: its own format with the server path
    // as data, so nothing needs to be selected in the panel.
    Drop(list, QPoint(list->width() - 5, list->height() - 5), remote::ui::RemoteFolderMimeType(), "/pub/docs");
    WaitForQueue();
    queue.OnChange = nullptr;
    ASSERT_EQ(tasks.size(), 1u);
    // One task with IsDirectory set stands for the whole folder; index.html inside it is found
    // during the run.
    EXPECT_EQ(tasks[0], std::make_pair(std::string("/pub/docs"), true));
    EXPECT_EQ(remote_test::ReadText(local / "docs" / "index.html"), "server docs");
}

// A file that is neither a page nor coloured goes into the page as a reference. Without a
// web mapping for its server the user is asked: No inserts the server's own address
// (without the account), Yes opens the server's properties, whose Cancel inserts nothing;
// with a mapping the web address goes in without a question.
TEST_F(RemoteDropsWindow, AnImageDroppedOnTheEditorIsReferencedByItsWebAddress) {
    foundation::HTML_Files_Filter = "*.htm;*.html";
    auto& docs = documents::FileObjects();
    ASSERT_TRUE(docs.NewDocument());
    std::vector<std::string> opened;
    // Replaces the runner from SetUp with one that also notes object names: the server's
    // properties are not a TTaskDialog and would leave no trace in asked.
    platform::SetModalRunner([this, &opened](QDialog& dialog) {
        opened.push_back(dialog.objectName().toStdString());
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
            return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::Yes);
        return static_cast<int>(QDialog::Rejected);
    });
    docs.SetText(0, "", false);
    // Read back instead of assumed to be an empty string, because the list may give a cleared
    // document a different form. The cancelled drop is compared with this.
    const std::string empty = docs.GetText(0);
    // Each call starts from a cleared document and returns the text after the drop. The short wait
    // lets through work that is done after the drop event, such as the question and the insertion.
    const auto dropImage = [&] {
        docs.SetText(0, "", false);
        Select({"pic.png"});
        QWidget* memo = window->EditorFrame()->Memo()->viewport();
        Drop(memo, QPoint(10, 10));
        for (int i = 0; i < 10; ++i) QTest::qWait(10);
        return docs.GetText(0);
    };
    const std::string question = "Wstawienie do dokumentu pliku przeciągniętego z serwera FTP";
    const std::string own = "ftp://127.0.0.1:" + std::to_string(gDropServer->port) + "/pub/pic.png";

    answers = {QMessageBox::No};
    asked.clear();
    std::string text = dropImage();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind(question, 0), 0u) << asked[0];
    // With the quotes the address has to be a complete attribute value, so a longer address that
    // merely contains it would not pass.
    EXPECT_NE(text.find("\"" + own + "\""), std::string::npos) << text;
    EXPECT_EQ(text.find("anonymous"), std::string::npos) << text;
    EXPECT_EQ(text.find("guest@"), std::string::npos) << text;

    answers = {QMessageBox::Yes};
    asked.clear();
    opened.clear();
    text = dropImage();
    EXPECT_EQ(asked.size(), 1u);
    // Yes led on to the properties dialog, which the runner rejected; the unchanged text below
    // shows that cancelling it drops the insertion too.
    EXPECT_NE(std::find(opened.begin(), opened.end(), "FRM_FtpServer"), opened.end());
    EXPECT_EQ(text, empty);

    // The part before the equals sign is a server folder and the part after it the web address it
    // is seen under, so /pub/pic.png becomes pic.png directly under that address. The live
    // definition is changed, so no reconnecting is needed.
    remote::ui::RemoteServices()->servers.FindServer("lokalny")->PreviewMappings = {"/pub=http://www.example.test/"};
    asked.clear();
    text = dropImage();
    EXPECT_TRUE(asked.empty());
    EXPECT_NE(text.find("\"http://www.example.test/pic.png\""), std::string::npos) << text;
}

// Held under a drag from outside, a collapsed folder node of the panel's tree opens.
TEST_F(RemoteDropsWindow, AFolderNodeHeldUnderADragOpens) {
    QTreeWidget* tree = panel->Tree_Folders;
    QTreeWidgetItem* docs = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !docs; ++it)
        if ((*it)->text(0) == "docs") docs = *it;
    ASSERT_NE(docs, nullptr);
    // Collapsed on purpose, as a node that was already open would pass without the drag doing
    // anything. Scrolling to it makes the rectangle's centre a point inside the viewport.
    docs->setExpanded(false);
    tree->scrollToItem(docs);
    const QPoint at = tree->visualItemRect(docs).center();
    const fs::path file = env.Root() / "plik.html";
    vorlan::test::WriteFileBytes(file, "x");
    QMimeData local;
    // A local file address, as a file manager would offer it, and not one of the panel's own
    // formats.
    local.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    for (QEvent::Type type : {QEvent::DragEnter, QEvent::DragMove}) {
        QDragMoveEvent move(at, Qt::CopyAction, &local, Qt::LeftButton, Qt::NoModifier, type);
        QApplication::sendEvent(tree->viewport(), &move);
        EXPECT_TRUE(move.isAccepted());
    }
    // No further drag events are sent during these six seconds at most, so the node has to open by
    // itself after being held.
    for (int i = 0; i < 300 && !docs->isExpanded(); ++i) QTest::qWait(20);
    EXPECT_TRUE(docs->isExpanded());
    // Ends the drag that had no drop, so the tree is not left in the middle of one when TearDown
    // begins.
    QDragLeaveEvent leave;
    QApplication::sendEvent(tree->viewport(), &leave);
}

// "Publikuj w sieci" of the file panel's menu: a file of no project goes to the remote
// panel's current folder through the queue.
TEST_F(RemoteDropsWindow, TheFilePanelPublishesItsSelection) {
    const fs::path local = env.Root() / "do_wyslania";
    vorlan::test::WriteFileBytes(local / "nowa.html", "<p>nowa</p>");
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
    app::TExplorer_Frame* explorer = app::ExplorerFrame();
    ASSERT_NE(explorer, nullptr);
    explorer->ShowFolder(local.string());
    for (int i = 0; i < 100 && explorer->SelectedPaths().empty(); ++i) {
        // Selecting is repeated because the folder's listing may not be filled in yet; it stops
        // once a selection holds. The slash in the pattern makes it match the whole file name and
        // not just its ending.
        explorer->SelectWhere([](const std::string& path, bool) { return path.ends_with("/nowa.html"); }, true);
        QTest::qWait(30);
    }
    // Brings the menu's actions in line with the selection without popping the menu up; the
    // enabled state is checked right after.
    explorer->UpdateFileListMenu();
    QAction* publish = explorer->findChild<QAction*>("PMNU_FTPList_Publish");
    ASSERT_NE(publish, nullptr);
    EXPECT_EQ(publish->text().toStdString(), "Publikuj w sieci");
    ASSERT_TRUE(publish->isEnabled());
    publish->trigger();
    WaitForQueue();
    EXPECT_EQ(remote_test::ReadText(gDropServer->pub / "nowa.html"), "<p>nowa</p>");
}

} // namespace

// The tab menu's "Publikuj bieżący w sieci" acts on the tab it was opened on, not on the
// current document: a local page goes to the server through the queue, and a changed
// document of the server is saved back to it.
TEST_F(RemoteDropsWindow, TheTabMenuPublishesTheDocumentOfTheRightClickedTab) {
    const fs::path site = env.Root() / "strony";
    vorlan::test::WriteFileBytes(site / "pierwsza.html", "<p>pierwsza</p>");
    vorlan::test::WriteFileBytes(site / "druga.html", "<p>druga</p>");
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument((site / "pierwsza.html").string(), true));
    ASSERT_TRUE(list.OpenDocument((site / "druga.html").string(), true));
    // The second page is current, so publishing from tab 0 can tell the clicked tab from the
    // current document.
    ASSERT_EQ(list.GetActiveIndex(), 1);
    documents::TTabSet& tabs = *window->DocumentTabs()->TabSet();
    // Presses the right button over the tab, takes the item from the menu that appears and
    // triggers it directly. The ASSERTs leave the lambda only, so a failure inside it does not
    // stop the test at that point.
    const auto publishFromTab = [&](int tab) {
        const QPoint at = tabs.tabRect(tab).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tabs.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QApplication::sendEvent(&tabs, &press);
        auto* menu = window->findChild<QMenu*>("Pop_All_Open");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        auto* item = window->findChild<QAction*>("Pop_All_PublishItem");
        ASSERT_NE(item, nullptr);
        menu->hide();
        item->trigger();
    };
    publishFromTab(0);
    WaitForQueue();
    EXPECT_EQ(remote_test::ReadText(gDropServer->pub / "pierwsza.html"), "<p>pierwsza</p>");
    // The current document must not have gone to the server along with the clicked one.
    EXPECT_FALSE(fs::exists(gDropServer->pub / "druga.html"));

    // A document of the server, changed, while another tab is current.
    Select({"page.html"});
    panel->PMNU_FTP_FilesList_OpenClick();
    for (int i = 0; i < 200 && list.GetCount() < 3; ++i) QTest::qWait(20);
    ASSERT_EQ(list.GetCount(), 3);
    // The capital Z is in none of the texts used here, so finding it on the server later proves
    // that this edit was saved.
    QTest::keyClicks(window->EditorFrame()->Memo(), "Z");
    ASSERT_TRUE(list.IsModified(2));
    // Moves the current tab away from the document about to be published, so the two differ again.
    list.SelectDocument(0);
    publishFromTab(2);
    // The modified flag is awaited and not the queue: it is cleared once the document counts as
    // saved.
    for (int i = 0; i < 200 && list.IsModified(2); ++i) QTest::qWait(20);
    EXPECT_FALSE(list.IsModified(2));
    EXPECT_NE(remote_test::ReadText(gDropServer->pub / "page.html").find('Z'), std::string::npos);
    EXPECT_EQ(list.GetActiveIndex(), 0);
}
