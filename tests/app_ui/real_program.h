// The program itself on an X server of the test's own, driven with real keys (XTest, by
// xdotool) at a person's pace: the server, the program over the test's isolated settings,
// its windows found by their titles, keys sent to the window that has the keyboard.
#pragma once

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include "app/interface_language.h"
#include "foundation/settings_store.h"
#include "program_window_fixture.h"

namespace vorlan::test {

// An Xvfb of the test's own. The server picks a free display itself and says which
// (-displayfd): tests that pick a number by looking for free ones race each other when
// ctest starts them together, and a loser silently shares the winner's server.
class TOwnXServer {
public:
    explicit TOwnXServer(const char* size = "1280x800x24") {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty()) return;
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        // -noreset: the server would reset whenever its last client leaves (an xdotool
        // call before the program connects) and refuse connections while it does.
        server_.start(xvfb, {"-displayfd", "1", "-screen", "0", size, "-nolisten", "tcp", "-noreset"});
        if (!server_.waitForStarted(10000)) return;
        QElapsedTimer clock;
        clock.start();
        QByteArray said;
        while (!said.contains('\n') && server_.state() == QProcess::Running && clock.elapsed() < 30000)
            if (server_.waitForReadyRead(200)) said += server_.readAllStandardOutput();
        bool ok = false;
        const int number = said.trimmed().toInt(&ok);
        if (ok) display_ = ":" + std::to_string(number);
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
    // A first start under a loaded machine (ctest runs several window tests at once) can
    // take long; when the window never shows, what the screen and the program said is printed.
    bool Start(const QStringList& arguments, const QString& title) {
        program.setProcessEnvironment(ProgramEnvironment());
        program.start(QStringLiteral(VORLAN_PROGRAM_PATH), arguments);
        if (!program.waitForStarted(10000)) {
            ADD_FAILURE() << "the program did not start: " << program.errorString().toStdString();
            return false;
        }
        mainWindow = WaitForWindow(title, {}, 90000);
        if (mainWindow.isEmpty()) {
            ReportScreen();
            return false;
        }
        QTest::qWait(1000);
        return true;
    }
    // The shown windows' titles and the program's state and output, for a failure's message.
    void ReportScreen() {
        QStringList titles;
        for (const QString& window : Xdotool({"search", "--onlyvisible", "--name", "."}).split('\n'))
            if (!window.isEmpty()) titles << Xdotool({"getwindowname", window});
        std::string state = program.state() == QProcess::NotRunning
                                ? "ended, exit code " + std::to_string(program.exitCode())
                                : std::string("running");
        ADD_FAILURE() << "shown windows: [" << titles.join("] [").toStdString() << "]\nthe program: " << state
                      << "\nits output: " << program.readAllStandardOutput().right(2000).toStdString()
                      << "\nits errors: " << program.readAllStandardError().right(4000).toStdString();
    }
    // For a program that should have ended and did not: what ReportScreen says, and where
    // each of its threads stands (gdb, when the machine has it).
    void ReportHang() {
        ReportScreen();
        if (program.state() == QProcess::NotRunning) return;
        const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
        if (gdb.isEmpty()) return;
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        tool.start(gdb, {"-p", QString::number(program.processId()), "-batch", "-nx", "-ex", "set pagination off",
                         "-ex", "thread apply all bt 30"});
        tool.waitForFinished(120000);
        // The main thread, and the others where they run our code (the browser engine's many
        // threads waiting for work say nothing).
        static const QRegularExpression ours(QStringLiteral("\\b(app|editor|documents|foundation|platform|remote|tools)::"));
        QStringList kept;
        for (const QString& thread : QString::fromUtf8(tool.readAllStandardOutput()).split("\nThread "))
            if (thread.startsWith("1 (") || thread.contains(ours)) kept << thread.left(6000);
        ADD_FAILURE() << "where its threads stand:\nThread " << kept.join("\nThread ").right(30000).toStdString();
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
    QString WaitForWindow(const QString& title, const QString& except, int ms = 60000) {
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
    // Runs `send` with the program held still, as a loaded machine holds it: what it sends
    // queues up and reaches the program at once when it goes on.
    template <class F>
    void WhileHeldStill(F send) {
        ::kill(static_cast<pid_t>(program.processId()), SIGSTOP);
        send();
        ::kill(static_cast<pid_t>(program.processId()), SIGCONT);
    }
    // Types `text` into the window that has the keyboard: queued while the program is held
    // still (`busy`), or at a person's pace.
    void TypePacedOrQueued(bool busy, const QString& text) {
        if (busy) WhileHeldStill([&] { Xdotool({"type", "--delay", "20", text}); });
        else Xdotool({"type", "--delay", "100", text});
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
    // The window as the X server shows it now (ImageMagick's import); null when it failed.
    QImage Shot(const QString& window) {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(x.Display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("/usr/bin/import"), {"-window", window, "png:-"});
        if (!tool.waitForFinished(20000)) return {};
        return QImage::fromData(tool.readAllStandardOutput(), "PNG");
    }
    // Waits until the window shows a run of at least `width` pixels of `colour` on one row, and
    // gives the middle of its right end in the window's coordinates; a null point when it
    // never shows in `ms`. A page made with a band of its own colour tells the test that it
    // has been drawn and where, whatever the fonts and panels of the machine.
    QPoint WaitForBand(const QString& window, QColor colour, int width, int ms = 60000) {
        const auto near = [&](QRgb pixel) {
            return std::abs(qRed(pixel) - colour.red()) < 8 && std::abs(qGreen(pixel) - colour.green()) < 8 &&
                   std::abs(qBlue(pixel) - colour.blue()) < 8;
        };
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            const QImage image = Shot(window).convertToFormat(QImage::Format_RGB32);
            int top = -1, bottom = -1, right = -1;
            for (int y = 0; y < image.height(); ++y) {
                const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                int run = 0, end = -1;
                for (int x = 0; x < image.width(); ++x) {
                    run = near(row[x]) ? run + 1 : 0;
                    if (run >= width) end = x;
                }
                if (end < 0) {
                    if (top >= 0) break;
                    continue;
                }
                if (top < 0) top = y;
                bottom = y;
                right = end;
            }
            if (top >= 0) return QPoint(right - 4, (top + bottom) / 2);
            QTest::qWait(250);
        }
        return {};
    }
    // Saves with Ctrl+S and waits until the file's bytes are no longer `before`.
    std::string SaveAndRead(const std::filesystem::path& file, const std::string& before) {
        ToMainWindow({"key", "ctrl+s"});
        QElapsedTimer clock;
        clock.start();
        while (ReadFileBytes(file) == before && clock.elapsed() < 30000) QTest::qWait(100);
        return ReadFileBytes(file);
    }

    TOwnXServer x;
    std::filesystem::path runtime;
    QProcess windowManager;
    QProcess program;
    QString mainWindow;
};

} // namespace vorlan::test
