// The Help menu's web pages on a machine without a browser to hand them to: each command
// tells the user what is missing rather than doing nothing visible.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/global_options.h"
#include "app/main_settings.h"
#include "documents/file_objects.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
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

// View > Podgląd without a default browser of its own hands the page to xdg-open, and the
// two "Wyślij e-mail" items (View and Tools) hand their address to it: each says what is
// missing when nothing takes it.
TEST_F(HelpBrowser, PreviewAndMailSayWhichProgramIsMissing) {
    struct Case {
        const char* name;
        int opener;            // xdg-open's exit code; -1 without one
        const char* page;      // in the preview's warning; empty for none
        const char* mail;      // in the e-mail items' warning; empty for none
    };
    const std::vector<Case> cases = {
        {"no xdg-open", -1, "xdg-open (pakiet xdg-utils)", "xdg-open (pakiet xdg-utils)"},
        {"xdg-open finds no program", 3, "nie znalazł przeglądarki internetowej", "nie znalazł programu pocztowego"},
        {"a program takes it", 0, "", ""},
    };
    vorlan::test::WriteFileBytes(env.Root() / "a.html", "<p>a</p>");
    // A page the preview shows without its warning about other types.
    struct Restore {
        foundation::AnsiString saved = foundation::HTML_Files_Filter;
        ~Restore() { foundation::HTML_Files_Filter = saved; }
    } restore;
    foundation::HTML_Files_Filter = "*.htm;*.html";
    TProgramWindow window;
    ASSERT_TRUE(documents::FileObjects().OpenDocument((env.Root() / "a.html").string(), true));
    app::BrowsersList.clear();  // no browser of the program's own list
    std::vector<QAction*> mailItems;
    for (const char* menuName : {"PopUp_Dodatki", "PMNU_AddTools"}) {
        auto* menu = window->findChild<QMenu*>(menuName);
        ASSERT_NE(menu, nullptr) << menuName;
        for (QAction* a : menu->actions())
            if (a->text() == QString::fromUtf8("Wyślij e-mail")) mailItems.push_back(a);
    }
    ASSERT_EQ(mailItems.size(), 2u);
    for (const Case& c : cases) {
        PathWithOpener(c.opener);
        std::vector<std::pair<QAction*, const char*>> items = {{window->Action("BTN_Podglad"), c.page}};
        for (QAction* a : mailItems) items.emplace_back(a, c.mail);
        for (const auto& [action, reported] : items) {
            ASSERT_NE(action, nullptr);
            const std::string what = c.name + std::string(", ") + action->objectName().toStdString();
            std::vector<std::string> shown;
            const vorlan::test::TModalAnswers answers([&](QDialog& dialog) {
                if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) shown.push_back(box->Content().toStdString());
                return static_cast<int>(QDialog::Rejected);
            });
            action->trigger();
            if (c.opener >= 0) {
                QElapsedTimer timer;
                timer.start();
                while (timer.elapsed() < 10000 && (*reported ? shown.empty() : !fs::exists(opener_ / "asked")))
                    QApplication::processEvents(QEventLoop::AllEvents, 20);
                QTest::qWait(200);
                EXPECT_TRUE(fs::exists(opener_ / "asked")) << what;
                fs::remove(opener_ / "asked");
            }
            if (!*reported) {
                EXPECT_TRUE(shown.empty()) << what << ": " << (shown.empty() ? "" : shown.front());
                continue;
            }
            std::string all;
            for (const std::string& text : shown) all += " [" + text + "]";
            ASSERT_EQ(shown.size(), 1u) << what << ":" << all;
            EXPECT_NE(shown.front().find(reported), std::string::npos) << what << ": " << shown.front();
        }
    }
}

// A page whose name holds letters outside the interface's code page reaches the browser and
// the warning by its real name, never as character references.
TEST_F(HelpBrowser, PreviewGivesAndShowsAPagesNameWithItsOwnLetters) {
    const std::string name = "Cennik usług – żółw.html";
    const fs::path page = env.Root() / name;
    vorlan::test::WriteFileBytes(page, "<p>a</p>");
    struct Restore {
        foundation::AnsiString saved = foundation::HTML_Files_Filter;
        ~Restore() { foundation::HTML_Files_Filter = saved; }
    } restore;
    foundation::HTML_Files_Filter = "*.htm;*.html";
    TProgramWindow window;
    ASSERT_TRUE(documents::FileObjects().OpenDocument(platform::NativeToAnsiPath(page.string()), true));
    const auto run = [&] {
        std::vector<std::string> shown;
        const vorlan::test::TModalAnswers answers([&](QDialog& dialog) {
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) shown.push_back(box->Content().toStdString());
            return static_cast<int>(QDialog::Rejected);
        });
        window->Action("BTN_Podglad")->trigger();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 10000 && shown.empty() && !fs::exists(opener_ / "asked"))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(200);
        return shown;
    };
    // The desktop's opener missing: the warning names the page as it is called.
    app::BrowsersList.clear();
    PathWithOpener(-1);
    const std::vector<std::string> shown = run();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown.front().find(name), std::string::npos) << shown.front();
    EXPECT_EQ(shown.front().find("&#"), std::string::npos) << shown.front();
    // The opener, and a browser of the program's own list, are given the real file.
    PathWithOpener(0);
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(vorlan::test::ReadFileBytes(opener_ / "asked"), page.string() + "\n");
    fs::remove(opener_ / "asked");
    const fs::path browser = opener_ / "przegladarka";
    vorlan::test::WriteFileBytes(browser, "#!/bin/sh\necho \"$1\" >> \"" + (opener_ / "asked").string() + "\"\n");
    fs::permissions(browser, fs::perms::owner_all);
    app::BrowsersList = browser.string() + "%Przegladarka%PD% \r";
    EXPECT_TRUE(run().empty());
    EXPECT_EQ(vorlan::test::ReadFileBytes(opener_ / "asked"), page.string() + "\n");
    app::BrowsersList.clear();
}

} // namespace
