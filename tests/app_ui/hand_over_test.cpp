/*
 * Checks that a second copy of the program passes its command line to the one already running,
 * using two real processes. The parent test opens a window and a listening server, then starts its
 * own executable again with a filter that picks only the disabled child test. The child hands over
 * its arguments and reports through its exit code, while the parent pumps events so the server can
 * answer. The parent then inspects the shared document list, which teardown empties.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>

#include "app/single_instance.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/command_line.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;

// The second copy, run by the test below as a child of its own: it takes the parent's
// settings file and runtime folder (its test main isolated it from both).
TEST(HandOverChild, DISABLED_SecondCopy) {
    if (const char* v = std::getenv("VORLAN_CHILD_REGISTRY")) setenv("VORLAN_REGISTRY", v, 1);
    if (const char* v = std::getenv("VORLAN_CHILD_RUNTIME")) setenv("XDG_RUNTIME_DIR", v, 1);
    const std::vector<std::string> native = {"/usr/bin/vorlan", "page.html|120"};
    // Ends the process at once, so the parent reads the hand-over's own result: 0 for success, 1
    // for failure.
    std::exit(app::HandOverToRunningCopy(native, 10000) ? 0 : 1);
}

class HandOver : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override {
        // The list outlives the fixture, so documents left here would reach later tests.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        foundation::CommandLineArguments().clear();
    }
};

TEST_F(HandOver, SecondCopyOpensThePageAtItsLineInTheRunningWindow) {
    const fs::path folder = env.Root() / "site";
    std::string page;
    for (int i = 1; i <= 200; ++i) page += "<p>" + std::to_string(i) + "</p>\r\n";
    vorlan::test::WriteFileBytes(folder / "page.html", page);
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);

    app::InstallStartUpHooks();
    app::TMainFormx window;
    window.show();
    app::TInstanceServer server;
    ASSERT_TRUE(server.Listen(app::InstanceSocketPath()));
    server.onCommandLine = [](const std::string& text) { app::ReceiveCommandLine(text); };

    QProcess child;
    child.setProgram(QString::fromStdString(vorlan::test::SelfExecutable().string()));
    child.setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=HandOverChild.DISABLED_SecondCopy"});
    // The child passes a bare "page.html", which can only be found relative to this folder.
    child.setWorkingDirectory(QString::fromStdString(folder.string()));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VORLAN_CHILD_REGISTRY", QString::fromLocal8Bit(std::getenv("VORLAN_REGISTRY")));
    environment.insert("VORLAN_CHILD_RUNTIME", QString::fromLocal8Bit(std::getenv("XDG_RUNTIME_DIR")));
    child.setProcessEnvironment(environment);
    child.start();
    QElapsedTimer timer;
    // Server and window live on this thread: a blocking wait for the child would leave its request
    // unanswered.
    timer.start();
    while (child.state() != QProcess::NotRunning && timer.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::processEvents();
    EXPECT_EQ(child.exitCode(), 0) << "the second copy did not hand over";

    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetFileName(0), (folder / "page.html").string());
    EXPECT_EQ(window.Editor()->MemoSource(), list.GetDocument(0)->MemoSource.get());
    // The caret line counts from 0, so "page.html|120" lands on 119.
    EXPECT_EQ(list.GetDocument(0)->MemoSource->GetCaretLine(), 119);
}

} // namespace
