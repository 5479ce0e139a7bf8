// The outside-change check in the window built with the program's plug-ins waits while a
// project synchronisation runs (its files change on disk under the open documents), and
// asks again once the run has ended.
#include <chrono>
#include <filesystem>
#include <thread>

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include "foundation/ui/task_dialog.h"
#include "program_window_fixture.h"
#include "remote/project_sync.h"

namespace {

namespace fs = std::filesystem;

class SyncPauseWindow : public vorlan::test::ProgramWindowTest {};

void WaitWhile(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (condition() && std::chrono::steady_clock::now() < deadline) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

TEST_F(SyncPauseWindow, OutsideChangesWaitForTheRunningSynchronisation) {
    std::vector<std::string> asked;
    vorlan::test::TModalAnswers answers([&asked](QDialog& dialog) {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) asked.push_back(box->Content().toStdString());
        return static_cast<int>(QDialog::Rejected);
    });
    vorlan::test::TProgramWindow window;
    // A server that takes the connection and never greets: the run stays on its first item.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection()) held.push_back(socket);
    });
    const fs::path site = env.Root() / "site";
    vorlan::test::WriteFileBytes(site / "page.html", "<p>a</p>");
    vorlan::test::WriteFileBytes(site / "send.html", "<p>send</p>");
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "page.html").string(), true));

    remote::TProjectSync& sync = remote::ProjectSync();
    sync.Hostname = "127.0.0.1";
    sync.Port = silent.serverPort();
    sync.Username = "anna";
    sync.Password = "secret";
    sync.LocalRoot = site.string() + "/";
    sync.RemoteRoot = "/";
    remote::TProjectSyncItem item;
    item.Action = remote::kSyncSend;
    item.LocalPath = (site / "send.html").string();
    item.RemotePath = "/send.html";
    sync.Items = {item};
    sync.OnIsItemChecked = [](int, bool& checked) { checked = true; };
    sync.RunItems();
    ASSERT_TRUE(sync.Running());

    // The page changes on disk (a later time) while the run goes on: nothing is asked.
    vorlan::test::WriteFileBytes(site / "page.html", "<p>b</p>");
    fs::last_write_time(site / "page.html", fs::last_write_time(site / "page.html") + std::chrono::seconds(10));
    documents::FileObjects().CheckExternalChanges();
    EXPECT_TRUE(asked.empty());

    sync.StopRun();
    WaitWhile([&] { return sync.Running(); });
    ASSERT_FALSE(sync.Running());
    asked.clear();
    documents::FileObjects().CheckExternalChanges();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("page.html"), std::string::npos) << asked[0];
    sync.Items.clear();
    sync.OnIsItemChecked = nullptr;
}

} // namespace
