// The Help menu's web pages on a machine without a browser to hand them to: each command
// tells the user what is missing rather than doing nothing visible.
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::TProgramWindow;

class HelpBrowser : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        savedPath_ = qgetenv("PATH");
        foundation::SetBrowserHook({});
    }
    void TearDown() override {
        qputenv("PATH", savedPath_);
        ProgramWindowTest::TearDown();
    }
    // A folder holding only an xdg-open that ends with `exitCode` (none for -1), as PATH.
    void PathWithOpener(int exitCode) {
        const fs::path bin = env.Root() / ("bin" + std::to_string(++folders_));
        fs::create_directories(bin);
        if (exitCode >= 0) {
            vorlan::test::WriteFileBytes(bin / "xdg-open", "#!/bin/sh\necho \"$1\" >> \"" + (bin / "asked").string() +
                                                               "\"\nexit " + std::to_string(exitCode) + "\n");
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        qputenv("PATH", QByteArray::fromStdString(bin.string()));
        opener_ = bin;
    }
    fs::path opener_;

private:
    QByteArray savedPath_;
    int folders_ = 0;
};

TEST_F(HelpBrowser, EachWebCommandSaysWhichProgramIsMissing) {
    struct Case {
        const char* name;
        int opener;           // xdg-open's exit code; -1 without one
        const char* reported; // in the warning; empty for none
    };
    const std::vector<Case> cases = {
        {"no xdg-open", -1, "xdg-open (pakiet xdg-utils)"},
        {"xdg-open finds no browser", 3, "nie znalazł przeglądarki internetowej"},
        {"a browser takes the page", 0, ""},
    };
    const char* commands[] = {"MainMenu_Pomoc_Pomoc", "ACT_Help_ToolbarsMenu", "ACT_Help_Editor",
                              "ACT_VorlanOnline",     "TBItem4",               "TBItem5"};
    TProgramWindow window;
    for (const Case& c : cases) {
        PathWithOpener(c.opener);
        for (const char* command : commands) {
            std::vector<std::string> shown;
            const vorlan::test::TModalAnswers answers([&](QDialog& dialog) {
                if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) shown.push_back(box->Content().toStdString());
                return static_cast<int>(QDialog::Rejected);
            });
            QAction* action = window->Action(command);
            ASSERT_NE(action, nullptr) << command;
            action->trigger();
            // xdg-open reports only when it ends: wait for it to be asked and to end.
            if (c.opener >= 0) {
                QElapsedTimer timer;
                timer.start();
                while (timer.elapsed() < 10000 && (*c.reported ? shown.empty() : !fs::exists(opener_ / "asked")))
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                QTest::qWait(200);  // a warning would come once it has ended
                EXPECT_TRUE(fs::exists(opener_ / "asked")) << c.name << ", " << command;
                fs::remove(opener_ / "asked");
            }
            if (!*c.reported) {
                EXPECT_TRUE(shown.empty()) << c.name << ", " << command << ": " << (shown.empty() ? "" : shown.front());
                continue;
            }
            ASSERT_EQ(shown.size(), 1u) << c.name << ", " << command;
            EXPECT_NE(shown.front().find(c.reported), std::string::npos) << c.name << ", " << command << ": " << shown.front();
            EXPECT_NE(shown.front().find("https://"), std::string::npos) << shown.front();
        }
    }
}

} // namespace
