// The syntax-check commands of the window built with the program's plug-ins: which checks
// each command switches on, and the check by the preview document (a local file, a web
// address fetched for the check, and the refusals before it).
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "task_dialog_script.h"
#include "tools/syntax_checker.h"
#include "tools/ui/syntax_check_page.h"

namespace {

namespace fs = std::filesystem;

const char* const kPage =
    "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\"><title>t</title></head>\r\n<body>\r\n<p>a <blink>b</blink></p>"
    "\r\n</body></html>\r\n";

class SyntaxCheckCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        foundation::ResetGlobalOptionsToDefaults();
        savedData_ = foundation::UserDataFolder;
        foundation::UserDataFolder = platform::ShippedDataFolder().string() + "/";
        language::SetInterfaceLanguageCode("pl");
        language::ResetTagDataFactory();
        platform::SetModalRunner([this](QDialog& dialog) {
            if (auto* browsers = dynamic_cast<tools::ui::TDLG_SelectBrowsers*>(&dialog)) {
                browsers->SetSelection("ie55");
                return static_cast<int>(QDialog::Accepted);
            }
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) return app_test::AnswerTaskDialog(*box, answers, asked);
            return static_cast<int>(QDialog::Rejected);  // the online services' settings: no run
        });
        window = std::make_unique<app::TMainFormx>();
        plugins_.install(*window);
        window->show();
    }
    void TearDown() override {
        window.reset();
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        language::ResetTagDataFactory();
        foundation::UserDataFolder = savedData_;
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        return file.string();
    }
    documents::TFileObject& Open(const std::string& path) {
        auto& list = documents::FileObjects();
        EXPECT_TRUE(list.OpenDocument(path, true));
        return *list.GetDocument(list.GetActiveIndex());
    }
    void Run(const std::string& action) {
        QAction* a = window->Action(action);
        ASSERT_NE(a, nullptr) << action;
        a->setEnabled(true);
        asked.clear();
        a->trigger();
    }
    tools::TSyntaxChecker& Checker() { return tools::ui::MainSyntaxChecker(); }

    std::unique_ptr<app::TMainFormx> window;
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;

private:
    app::ProgramPlugins plugins_ = app::program::MakeProgramPlugins();
    foundation::AnsiString savedData_;
};

// Each command of the menus sets the checker's switches as its kind of check needs.
TEST_F(SyntaxCheckCommands, EachCommandSwitchesOnItsChecks) {
    Open(Write("page.html", kPage));
    struct Row {
        const char* action;
        bool localTags, onlineTags, localCss, onlineCss, rules, cssStandard;
        const char* level;
        bool browsers;
    };
    const Row rows[] = {
        {"ACT_SyntaxCheck_CurrentDocument_Tags", true, false, false, false, true, true, "CSS21", false},
        {"ACT_SyntaxCheck_CurrentDocument_Css", false, false, true, false, true, true, "CSS21", false},
        {"ACT_SyntaxCheck_CurrentDocument_TagsAndCss", true, false, true, false, true, true, "CSS21", false},
        {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", false, true, false, false, true, true, "CSS21", false},
        {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", false, false, false, true, true, true, "CSS21", false},
        {"ACT_SyntaxCheck_CurrentDocument_BrowserCompatibility", true, false, true, false, false, false, "CSS21", true},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSSm1", false, false, true, false, false, true, "CSSm1", false},
        {"ACT_SyntaxCheck_CurrentDocument_Standard_CSS1", false, false, true, false, false, true, "CSS1", false},
    };
    foundation::CSS_DEF_Compatibility = 2;  // CSS21
    for (const Row& r : rows) {
        Checker().LocalTags = !r.localTags;
        Checker().OnlineTags = !r.onlineTags;
        Checker().LocalCss = !r.localCss;
        Checker().OnlineCss = !r.onlineCss;
        Checker().SyntaxRules = !r.rules;
        Checker().BrowserCheck = !r.browsers;
        Run(r.action);
        const tools::TSyntaxChecker& c = Checker();
        EXPECT_EQ(c.LocalTags, r.localTags) << r.action;
        EXPECT_EQ(c.OnlineTags, r.onlineTags) << r.action;
        EXPECT_EQ(c.LocalCss, r.localCss) << r.action;
        EXPECT_EQ(c.OnlineCss, r.onlineCss) << r.action;
        EXPECT_EQ(c.SyntaxRules, r.rules) << r.action;
        EXPECT_EQ(c.CssStandard, r.cssStandard) << r.action;
        EXPECT_EQ(c.CssLevel, r.level) << r.action;
        EXPECT_EQ(c.BrowserCheck, r.browsers) << r.action;
        if (r.browsers) {
            EXPECT_EQ(c.Browsers, "ie55");
            EXPECT_EQ(foundation::SyntaxCheck_BrowserCompatibilityCheck, "ie55");
        }
    }
    // Without a level setting the plain commands leave the last level for the name rules.
    foundation::CSS_DEF_Compatibility = -1;
    Run("ACT_SyntaxCheck_CurrentDocument_Css");
    EXPECT_FALSE(Checker().CssStandard);
    EXPECT_EQ(Checker().CssLevel, "CSS1");
    // A local check of the page finds its unknown tag; the messages are listed.
    Run("ACT_SyntaxCheck_CurrentDocument_Tags");
    ASSERT_EQ(Checker().Messages.size(), 1u);
    EXPECT_EQ(Checker().Messages[0].Text, "Nieznany znacznik <blink>");
}

// With "check using the preview" on, a script whose preview document is a page is checked
// through that page; with it off the script is refused as before.
TEST_F(SyntaxCheckCommands, ThePreviewDocumentIsCheckedInsteadOfTheDocument) {
    const std::string page = Write("page.html", kPage);
    documents::TFileObject& script = Open(Write("app.js", "var a = 1;\r\n"));
    script.UsePreview = 1;
    script.PreviewDocument = page;

    Run("ACT_SyntaxCheck_CurrentDocument_Tags");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "Bieżący dokument nie jest dokumentem HTML ani arkuszem stylów CSS!");

    foundation::SyntaxCheck_CheckUsingPreviewDocument = true;
    Run("ACT_SyntaxCheck_CurrentDocument_Tags");
    EXPECT_TRUE(asked.empty()) << asked[0];
    ASSERT_EQ(Checker().Messages.size(), 1u);
    const tools::TSyntaxCheckerMessage& m = Checker().Messages[0];
    EXPECT_EQ(m.Text, "Nieznany znacznik <blink>");
    EXPECT_EQ(m.FileName, page);
    EXPECT_EQ(m.DisplayName, "page.html");
    EXPECT_EQ(m.Line, 4);
    EXPECT_EQ(m.Column, 6);

    // A document without a preview document of its own is checked as itself.
    documents::TFileObject& own = Open(Write("own.html", "<!DOCTYPE html>\r\n<html><head><meta charset=\"utf-8\">"
                                                          "<title>t</title></head><body><p><blink>x</blink></p></body></html>"));
    own.UsePreview = 0;
    Run("ACT_SyntaxCheck_CurrentDocument_Tags");
    ASSERT_EQ(Checker().Messages.size(), 1u);
    EXPECT_EQ(Checker().Messages[0].FileName, (env.Root() / "site" / "own.html").string());
}

// The refusals before a check by a local preview document; nothing is checked after one.
TEST_F(SyntaxCheckCommands, ALocalPreviewDocumentIsRefusedWhenTheCheckCannotReadIt) {
    foundation::SyntaxCheck_CheckUsingPreviewDocument = true;
    const std::string page = Write("page.html", kPage);
    const std::string sheet = Write("style.css", "p { color: red; }\r\n");
    const std::string script = Write("code.js", "var a;\r\n");
    struct Case {
        const char* action;
        std::string preview;
        bool modified;
        const char* refusal;
    };
    const Case cases[] = {
        {"ACT_SyntaxCheck_CurrentDocument_Tags", page, true,
         "Przed skorzystaniem z funkcji weryfikacji składni, proszę zapisać dokument na dysku!"},
        {"ACT_SyntaxCheck_CurrentDocument_TagsW3C", sheet, false,
         "Dokument podglądu dla bieżącego dokumentu nie jest dokumentem znacznikowym! Proszę skorzystać z innej "
         "funkcji weryfikacji składni."},
        {"ACT_SyntaxCheck_CurrentDocument_CSSW3C", script, false,
         "Dokument podglądu dla bieżącego dokumentu nie jest dokumentem znacznikowym ani arkuszem CSS! Proszę "
         "skorzystać z innej funkcji weryfikacji składni."},
        {"ACT_SyntaxCheck_CurrentDocument_TagsAndCss", script, false,
         "Dokument podglądu dla bieżącego dokumentu nie jest dokumentem HTML ani arkuszem stylów CSS!"},
        {"ACT_SyntaxCheck_CurrentDocument_Css", sheet, false, nullptr},
    };
    documents::TFileObject& doc = Open(Write("index.php", "<?php echo 1; ?>\r\n"));
    doc.UsePreview = 1;
    for (const Case& c : cases) {
        doc.PreviewDocument = c.preview;
        doc.MemoSource->SetModified(c.modified);
        Checker().Messages.clear();
        tools::TSyntaxCheckerMessage marker;
        marker.Text = "before";
        Checker().Messages.push_back(marker);
        Run(c.action);
        if (!c.refusal) {
            // A sheet checked as a sheet: clean, so the run's empty list and its box.
            EXPECT_TRUE(Checker().Messages.empty()) << c.action;
            ASSERT_EQ(asked.size(), 1u) << c.action;
            EXPECT_EQ(asked[0], "Dokument poprawnie zweryfikowany. Nie zawiera błędów!");
            continue;
        }
        ASSERT_EQ(asked.size(), 1u) << c.action;
        EXPECT_EQ(asked[0], c.refusal) << c.action;
        ASSERT_EQ(Checker().Messages.size(), 1u) << c.action;  // no run
    }
}

int FreePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) return 0;
    return probe.serverPort();
}

// A preview document that is a web address is fetched from the server and checked under its
// address; the page's own errors are what the check reports.
TEST_F(SyntaxCheckCommands, AWebAddressPreviewIsFetchedForTheCheck) {
    const fs::path served = env.Root() / "served";
    vorlan::test::WriteFileBytes(served / "live.html", kPage);
    // The server binds a port picked free a moment earlier: another test may take it first
    // (the server then ends), and on a loaded machine Python takes seconds to start.
    int port = 0;
    QProcess http;
    bool up = false;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
        port = FreePort();
        ASSERT_NE(port, 0);
        http.setWorkingDirectory(QString::fromStdString(served.string()));
        http.start("python3", {"-m", "http.server", QString::number(port), "--bind", "127.0.0.1"});
        ASSERT_TRUE(http.waitForStarted(10000));
        QElapsedTimer clock;
        clock.start();
        while (!up && http.state() == QProcess::Running && clock.elapsed() < 60000) {
            QTcpSocket s;
            s.connectToHost("127.0.0.1", static_cast<quint16>(port));
            up = s.waitForConnected(200);
            if (!up) QThread::msleep(100);
        }
        if (!up) {
            http.kill();
            http.waitForFinished(5000);
        }
    }
    ASSERT_TRUE(up) << "the test's web server did not start";

    foundation::SyntaxCheck_CheckUsingPreviewDocument = true;
    documents::TFileObject& doc = Open(Write("template.php", "<?php include 'x'; ?>\r\n"));
    const std::string address = "http://127.0.0.1:" + std::to_string(port) + "/live.html";
    doc.UsePreview = 1;
    doc.PreviewDocument = address;
    doc.MemoSource->SetModified(true);  // the server's page is checked as it is: no refusal
    Run("ACT_SyntaxCheck_CurrentDocument_Tags");
    http.terminate();
    http.waitForFinished(5000);
    EXPECT_TRUE(asked.empty()) << asked[0];
    ASSERT_EQ(Checker().Messages.size(), 1u);
    const tools::TSyntaxCheckerMessage& m = Checker().Messages[0];
    EXPECT_EQ(m.Text, "Nieznany znacznik <blink>");
    EXPECT_EQ(m.FileName, address);
    EXPECT_EQ(m.DisplayName, address);
    EXPECT_EQ(m.Line, 4);
}

} // namespace
