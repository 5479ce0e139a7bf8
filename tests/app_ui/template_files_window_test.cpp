// A new page from a page template of the templates panel, in a window made with the
// program's plug-ins, saved into a folder that already holds files of the same names:
// the user's files stay unless the user says to replace them.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/ui/task_dialog.h"
#include "foundation/user_data_folder.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "tools/ui/templates_panel.h"
#include "tools/ui/templates_panel_shared.h"

#include "program_window_fixture.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;

// Buttons of the replace question.
enum { kReplace = 0, kKeep = 1, kReplaceAll = 2, kKeepAll = 3, kEscape = -1 };

class TemplateFilesInTheWindow : public vorlan::test::IsolatedTest {
protected:
    AnsiString saved;
    fs::path site, templ;
    std::deque<int> answers;
    std::vector<std::string> asked;

    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        saved = foundation::UserDataFolder;
        fs::copy(platform::ShippedDataFolder() / "Templates", env.UserDataDir() / "Templates", fs::copy_options::recursive);
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        templ = env.UserDataDir() / "Templates/Pages/Basic/HTML5";
        // A second file of the template's own, for the answers that hold for every file.
        vorlan::test::WriteFileBytes(templ / "js/page.js", "template();");
        site = env.Root() / "site";
        platform::SetModalRunner([this](QDialog& d) {
            if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
                files->selectFile(QString::fromStdString((site / "start.html").string()));
                return int(QDialog::Accepted);
            }
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&d);
            if (!box) return int(QDialog::Rejected);
            if (box->objectName() != "DLG_ReplaceFile") {
                ADD_FAILURE() << box->Content().toStdString();
                box->reject();
                return box->result();
            }
            asked.push_back(box->Content().toStdString());
            const int answer = answers.empty() ? kEscape : answers.front();
            if (!answers.empty()) answers.pop_front();
            box->setResult(0);
            if (answer == kEscape)
                box->reject();
            else
                box->Button(answer)->click();
            return box->result();
        });
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        foundation::UserDataFolder = saved;
        foundation::ResetGlobalOptionsToDefaults();
    }
    // The user's own site: a style sheet and a script where the template has its own.
    void UsersSite() {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        fs::remove_all(site);
        vorlan::test::WriteFileBytes(site / "css/style.css", "p { color: red }");
        vorlan::test::WriteFileBytes(site / "js/page.js", "mine();");
    }
    // "Utwórz nowy dokument z szablonu" on the page template's file.
    void CreateFromTemplate(app::TMainFormx& window) {
        // The panel as the user brings it up ("Szablony" of the View menu).
        QDockWidget* dock = window.ToolWindow("TBT_MacroCodes");
        ASSERT_NE(dock, nullptr);
        if (!dock->isVisible()) window.Action("MMNU_Show_MakroCodes2")->trigger();
        QApplication::processEvents();
        tools::ui::TMacroCodeFrame* frame = nullptr;
        for (QWidget* w : dock->findChildren<QWidget*>())
            if (auto* f = dynamic_cast<tools::ui::TMacroCodeFrame*>(w)) frame = f;
        ASSERT_NE(frame, nullptr);
        frame->RefreshTree();
        QTreeWidgetItem* page = nullptr;
        for (QTreeWidgetItem* item : frame->TRE_MacroCode->findItems("index.html", Qt::MatchExactly | Qt::MatchRecursive))
            if (tools::ui::PathOf(item) == (templ / "index.html").string()) page = item;
        ASSERT_NE(page, nullptr);
        frame->TRE_MacroCode->setCurrentItem(page);
        frame->ACT_CreateNewDoc->trigger();
    }
};

TEST_F(TemplateFilesInTheWindow, UsersFilesAreReplacedOnlyWhenTheUserSaysSo) {
    vorlan::test::TProgramWindow window;
    const std::string theirs = vorlan::test::ReadFileBytes(templ / "css/style.css");
    struct Case {
        const char* what;
        std::vector<int> answers;
        size_t questions;
        bool styleReplaced, scriptReplaced;
    };
    for (const Case& c : {Case{"Escape keeps", {kEscape, kEscape}, 2, false, false},
                          Case{"keep, then replace", {kKeep, kReplace}, 2, false, true},
                          Case{"replace all", {kReplaceAll}, 1, true, true},
                          Case{"keep all", {kKeepAll}, 1, false, false}}) {
        SCOPED_TRACE(c.what);
        UsersSite();
        answers.assign(c.answers.begin(), c.answers.end());
        asked.clear();
        CreateFromTemplate(*window);
        ASSERT_EQ(asked.size(), c.questions);
        EXPECT_NE(asked[0].find("style.css"), std::string::npos) << asked[0];
        EXPECT_EQ(vorlan::test::ReadFileBytes(site / "css/style.css"), c.styleReplaced ? theirs : "p { color: red }");
        EXPECT_EQ(vorlan::test::ReadFileBytes(site / "js/page.js"), c.scriptReplaced ? "template();" : "mine();");
        EXPECT_TRUE(fs::exists(site / "start.html"));
    }
    // Files the folder does not have yet, and files equal to the template's, ask nothing.
    UsersSite();
    fs::remove_all(site);
    vorlan::test::WriteFileBytes(site / "css/style.css", theirs);
    asked.clear();
    CreateFromTemplate(*window);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(vorlan::test::ReadFileBytes(site / "js/page.js"), "template();");
}

} // namespace
