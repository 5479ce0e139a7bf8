// The program itself on an X server of the test's own, typed at with real keys (XTest, by
// xdotool) at a person's pace: the class list opens by itself after the pause, Down, Down,
// Return choose its "Wybierz klasy..." row, whose form then holds the keyboard, and the keys
// after it give exactly what was typed. Before every command the keyboard is given to the
// main window from outside, as a window manager or a test tool may do; the saved file's
// bytes are judged.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>


#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "app/user_data_setup.h"
#include "foundation/settings_store.h"
#include "platform/locations.h"
#include "program_window_fixture.h"
#include "real_program.h"

namespace fs = std::filesystem;

namespace {

class ClassListRealKeys : public vorlan::test::ProgramWindowTest {
protected:
    // xdotool on the test's display; its output.
    QString Xdotool(const QStringList& arguments) {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(x.Display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        EXPECT_TRUE(tool.waitForFinished(20000)) << arguments.join(' ').toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
    }
    // Gives the keyboard to the program's main window, then sends the command.
    void ToMainWindow(const QStringList& command) {
        Xdotool({"windowfocus", "--sync", mainWindow});
        Xdotool(command);
        QTest::qWait(300);
    }

    vorlan::test::TOwnXServer x;
    QString mainWindow;
};

TEST_F(ClassListRealKeys, KeysAfterTheClassFormOfTheListThatOpensByItselfGiveWhatWasTyped) {
    ASSERT_FALSE(x.Display().empty()) << "Xvfb could not be started (scripts/install-deps installs it)";
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is missing (scripts/install-deps installs it)";
    // As after an earlier run, without the welcome screen and the new-page wizard.
    SetUpEarlierRun();
    foundation::WriteSettingBool("Main", "Show_modeselector", false);
    foundation::WriteSettingBool("Main", "ShowNewPageWizard", false);
    foundation::WriteSettingBool("Main", "RunOnlyOnce", false);
    const fs::path page = env.Root() / "page.html";
    const std::string before = "<style>.container{}</style>\r\n";
    vorlan::test::WriteFileBytes(page, before);

    const fs::path runtime = env.Root() / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all);
    QProcess program;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(x.Display()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(VORLAN_PROGRAM_PATH), {QString::fromStdString(page.string() + "|2")});
    ASSERT_TRUE(program.waitForStarted(10000));
    QElapsedTimer clock;
    clock.start();
    while (mainWindow.isEmpty() && clock.elapsed() < 90000) {
        // Its title names the page (the splash screen's does not).
        mainWindow = Xdotool({"search", "--onlyvisible", "--name", "page\\.html"}).section('\n', 0, 0);
        if (mainWindow.isEmpty()) QTest::qWait(200);
    }
    ASSERT_FALSE(mainWindow.isEmpty()) << "the main window did not show";
    QTest::qWait(1000);

    // The list opens by itself a second after the last key; the first Down takes the focus
    // into it, the second reaches its second row, whose form Return opens.
    ToMainWindow({"type", "--delay", "120", "<div class=\""});
    QTest::qWait(3000);
    ToMainWindow({"key", "--delay", "120", "Down", "Down", "Return"});
    // A loaded machine may take a while to show the form: wait for it rather than guess.
    QString form;
    clock.restart();
    while (form.isEmpty() && clock.elapsed() < 20000) {
        for (const QString& window : Xdotool({"search", "--onlyvisible", "--name", "klas|class"}).split('\n'))
            if (!window.isEmpty() && window != mainWindow) form = window;
        if (form.isEmpty()) QTest::qWait(200);
    }
    ASSERT_FALSE(form.isEmpty()) << "the class form did not open from the list";
    QTest::qWait(300);
    // The form takes Escape, the editor the rest.
    ToMainWindow({"key", "Escape"});
    ToMainWindow({"type", "--delay", "120", "q\">"});
    ToMainWindow({"key", "ctrl+s"});
    clock.restart();
    while (vorlan::test::ReadFileBytes(page) == before && clock.elapsed() < 10000) QTest::qWait(100);
    program.terminate();
    if (!program.waitForFinished(10000)) program.kill();

    const std::string saved = vorlan::test::ReadFileBytes(page);
    ASSERT_EQ(saved.rfind(before, 0), 0u) << saved;
    const std::string line = saved.substr(before.size());
    // A tag ended by its ">" may be closed by the typing aid after the caret.
    EXPECT_TRUE(line == "<div class=\"q\">" || line.rfind("<div class=\"q\"></", 0) == 0) << line;
}

} // namespace
