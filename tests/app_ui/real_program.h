// The program itself on an X server of the test's own, driven with real keys (XTest, by
// xdotool) at a person's pace: the server, the program over the test's isolated settings,
// its windows found by their titles, keys sent to the window that has the keyboard.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "app/interface_language.h"
#include "foundation/settings_store.h"
#include "program_window_fixture.h"

namespace vorlan::test {

// An Xvfb on a free display for the test's time.
class TOwnXServer {
public:
    TOwnXServer() {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return;
        for (int n = 400 + static_cast<int>(getpid() % 97); n < 600; ++n)
            if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
                !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) {
                display_ = ":" + std::to_string(n);
                break;
            }
        if (display_.empty()) return;
        server_.start(xvfb, {QString::fromStdString(display_), "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        const std::string socket = "/tmp/.X11-unix/X" + display_.substr(1);
        for (int i = 0; i < 100 && !std::filesystem::exists(socket); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!std::filesystem::exists(socket)) display_.clear();
    }
    ~TOwnXServer() {
        server_.terminate();
        server_.waitForFinished(5000);
    }
    TOwnXServer(const TOwnXServer&) = delete;
    TOwnXServer& operator=(const TOwnXServer&) = delete;
    const std::string& Display() const { return display_; }

private:
    QProcess server_;
    std::string display_;
};

class RealProgramTest : public ProgramWindowTest {
protected:
    // The settings of an earlier run without the welcome screen and the wizard, in the
    // interface language given ("pl" or "en").
    void SetUpProgram(const char* language) {
        ASSERT_FALSE(x.Display().empty()) << "Xvfb could not be started (scripts/install-deps installs it)";
        ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            << "xdotool is missing (scripts/install-deps installs it)";
        SetUpEarlierRun();
        foundation::WriteSettingBool("Main", "Show_modeselector", false);
        foundation::WriteSettingBool("Main", "ShowNewPageWizard", false);
        foundation::WriteSettingBool("Main", "RunOnlyOnce", false);
        // The setting holds the language's number in the program's list, from 1.
        const auto& names = app::InterfaceLanguageNames();
        const auto found = std::find(names.begin(), names.end(), std::string(language));
        ASSERT_NE(found, names.end()) << language;
        foundation::WriteSettingString("Main", "ActiveLang", std::to_string(found - names.begin() + 1));
        runtime = env.Root() / "runtime";
        std::filesystem::create_directories(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    }
    QProcessEnvironment ProgramEnvironment() const {
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(x.Display()));
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime.string()));
        return environment;
    }
    // A window manager on the test's display, so that windows are activated as on a desktop.
    void StartWindowManager() {
        const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
        ASSERT_FALSE(openbox.isEmpty()) << "openbox is missing (scripts/install-deps installs it)";
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(x.Display()));
        windowManager.setProcessEnvironment(environment);
        windowManager.start(openbox, {});
        ASSERT_TRUE(windowManager.waitForStarted(10000));
        QTest::qWait(1000);
    }
    // Starts the program on the arguments and waits for its main window, whose title
    // matches `title` (a regular expression; the splash screen's never does).
    bool Start(const QStringList& arguments, const QString& title) {
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(QStringLiteral(VORLAN_PROGRAM_PATH), arguments);
        if (!program.waitForStarted(10000)) return false;
        mainWindow = WaitForWindow(title, {});
        QTest::qWait(1000);
        return !mainWindow.isEmpty();
    }
    // A second start of the program on the arguments (handed over to the running one).
    void StartAgain(const QStringList& arguments) {
        QProcess again;
        again.setProcessEnvironment(ProgramEnvironment());
        again.start(QStringLiteral(VORLAN_PROGRAM_PATH), arguments);
        EXPECT_TRUE(again.waitForFinished(30000));
    }
    void Stop() {
        if (program.state() == QProcess::NotRunning) return;
        program.terminate();
        if (!program.waitForFinished(10000)) program.kill();
        program.waitForFinished(5000);
    }
    void TearDown() override {
        Stop();
        windowManager.terminate();
        windowManager.waitForFinished(5000);
        ProgramWindowTest::TearDown();
    }
    // Runs the event loop until `done` or about `ms` milliseconds; whether `done` holds.
    template <class F>
    static bool WaitUntil(F done, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms) QTest::qWait(50);
        return done();
    }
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
    // A shown window whose title matches, other than `except`; empty when none shows in time.
    QString WaitForWindow(const QString& title, const QString& except, int ms = 30000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            for (const QString& window : Xdotool({"search", "--onlyvisible", "--name", title}).split('\n'))
                if (!window.isEmpty() && window != except) return window;
            QTest::qWait(200);
        }
        return {};
    }
    // Gives the keyboard to the main window, then sends the command.
    void ToMainWindow(const QStringList& command) {
        Xdotool({"windowfocus", "--sync", mainWindow});
        Xdotool(command);
        QTest::qWait(300);
    }
    // Types the text at a person's pace into the window that has the keyboard.
    void Type(const QString& text) {
        Xdotool({"type", "--delay", "120", text});
        QTest::qWait(300);
    }
    void Keys(const QStringList& keys) {
        Xdotool(QStringList{"key", "--delay", "120"} + keys);
        QTest::qWait(300);
    }
    // Saves with Ctrl+S and waits until the file's bytes are no longer `before`.
    std::string SaveAndRead(const std::filesystem::path& file, const std::string& before) {
        ToMainWindow({"key", "ctrl+s"});
        QElapsedTimer clock;
        clock.start();
        while (ReadFileBytes(file) == before && clock.elapsed() < 10000) QTest::qWait(100);
        return ReadFileBytes(file);
    }

    TOwnXServer x;
    std::filesystem::path runtime;
    QProcess windowManager;
    QProcess program;
    QString mainWindow;
};

} // namespace vorlan::test
