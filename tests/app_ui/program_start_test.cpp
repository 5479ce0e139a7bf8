// The real program started as a process: the whole start-up runs and reports its window,
// from the build folder and as `cmake --install` puts it elsewhere.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDockWidget>
#include <QProcess>
#include <gtest/gtest.h>

#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class ProgramStart : public vorlan::test::ProgramWindowTest {
protected:
    // Starts the program until it reports its window; its single-instance channel lives in
    // a runtime folder of its own, so that a copy running for the same user (which it
    // would hand its files to) does not matter.
    std::string Run(const QString& program, const QStringList& arguments) {
        const fs::path runtime = env.Root() / ("runtime" + std::to_string(++runs_));
        fs::create_directories(runtime);
        fs::permissions(runtime, fs::perms::owner_all);
        QProcess process;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VORLAN_QUIT_WHEN_SHOWN", "1");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        if (!process.waitForFinished(30000)) {
            // What it said so far tells where it stands.
            ADD_FAILURE() << "the program did not end (a modal form is waiting?); it said:\n"
                          << process.readAllStandardOutput().toStdString() << process.readAllStandardError().toStdString();
            process.kill();
            process.waitForFinished(5000);
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput().toStdString();
    }

private:
    int runs_ = 0;
};

TEST_F(ProgramStart, StartsWithTheLastSessionAndTheCommandLineAndReportsItsWindow) {
    SetUpEarlierRun();
    const fs::path a = env.Root() / "a.html", b = env.Root() / "b.html";
    vorlan::test::WriteFileBytes(a, "<p>a</p>");
    vorlan::test::WriteFileBytes(b, "<p>b</p>\r\n<p>b2</p>\r\n");
    foundation::WriteSettingString("Main", "LastOpenedFiles", a.string());
    foundation::WriteSettingString("Main", "LastOpenedFilesActive", a.string());
    // Even with hand-over on, this start is the only copy of its runtime folder.
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);

    const std::string output = Run(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(b.string() + "|2")});
    // The remembered page and the command-line page, the latter current at its line.
    EXPECT_NE(output.find("vorlan: shown, 2 documents, line 2"), std::string::npos) << output;
    // The reopened session was recorded once; the import question's key exists; no
    // first-run form was needed.
    EXPECT_EQ(foundation::ReadSettingString("Main", "LastOpenedFiles", ""), a.string());
    EXPECT_FALSE(foundation::ReadSettingBool("Main", "FirstTimeRun600", true));
    EXPECT_EQ(foundation::ReadSettingString("Main", "MultiUserPathV6", ""), env.UserDataDir().string() + "/");
}

// Installed into a prefix of its own, the program finds the libraries it opens on first use
// (the preview pane's browser engine) and its shipped data there.
TEST_F(ProgramStart, InstalledProgramFindsItsLibrariesAndData) {
    const fs::path prefix = env.Root() / "installed";
    QProcess install;
    install.start(QStringLiteral(VORLAN_CMAKE_COMMAND),
                  {"--install", QStringLiteral(VORLAN_BUILD_DIR), "--prefix", QString::fromStdString(prefix.string())});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    const fs::path program = prefix / "bin" / "vorlan";
    ASSERT_TRUE(fs::exists(program));
    // A template only the installed data has: the start copies what the user data lacks.
    vorlan::test::WriteFileBytes(prefix / "share" / "vorlan" / "Templates" / "installed-only.txt", "x");

    SetUpEarlierRun();
    // The layout of a window whose preview pane was open: it comes back at the start. A
    // preview refresh may ask about the page meanwhile; nobody is there to answer.
    platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    {
        vorlan::test::TProgramWindow window;
        vorlan::test::WriteFileBytes(env.Root() / "p.html", "<p>p</p>");
        ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "p.html").string(), true));
        QAction* preview = window->Action("MMNU_View_MiniPreview");
        ASSERT_NE(preview, nullptr);
        preview->trigger();
        QApplication::processEvents();
        auto* dock = window->findChild<QDockWidget*>("TBT_Preview");
        ASSERT_TRUE(dock && dock->isVisible());
        foundation::WriteSettingString("Windows\\MainFormx", "State", window->saveState().toBase64().toStdString());
    }
    platform::SetModalRunner({});

    const std::string output = Run(QString::fromStdString(program.string()), {});
    EXPECT_NE(output.find("vorlan: shown"), std::string::npos) << output;
    EXPECT_NE(output.find("vorlan: preview engine found"), std::string::npos) << output;
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "Templates" / "installed-only.txt"));
}

} // namespace
