// The bulk renaming wizard driven page by page: the plan, a refused plan with colliding
// names, and a run whose links follow inside the active project.
#include <filesystem>
#include <fstream>

#include <QDialog>
#include <QFileDialog>
#include <QStackedWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/ui/bulk_rename_wizard.h"

using namespace projects;
using namespace projects::ui;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ChameleonWizard : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::HTML_Files_Filter = "*.htm;*.html";
        site = env.TempDir() / "site";
        Write(site / "Index.HTML", "<a href=\"Kontakt.HTML\">k</a>");
        Write(site / "Kontakt.HTML", "");
        TProject p;
        p.Name = "chameleon-site";
        p.RootDir = site.string() + "/";
        ProjectList().AddProject(p);
        ProjectList().ActiveName = p.Name;
        platform::SetModalRunner([this](QDialog& d) {
            asked.push_back(d.objectName().toStdString());
            return 100;
        });
    }
    void TearDown() override {
        platform::SetModalRunner({});
        ProjectList().ActiveName.clear();
        ProjectList().DeleteProject("chameleon-site");
    }
    fs::path site;
    std::vector<std::string> asked;
};

TNameChangeRule Lower() {
    TNameChangeRule r;
    r.FileType = ".html";
    r.CaseChange = 1;
    return r;
}

} // namespace

TEST_F(ChameleonWizard, RenamesThroughThePagesAndTheLinksFollow) {
    TFRM_Chameleon wizard;
    wizard.Next();
    wizard.AddFolder(site.string());
    wizard.Rules.push_back(Lower());  // no rule dialog on the way to the rules page
    wizard.Next();
    EXPECT_EQ(wizard.LST_Files->topLevelItemCount(), 2);
    wizard.Next();
    wizard.Next();
    ASSERT_EQ(wizard.Pages->currentIndex(), 4);
    ASSERT_EQ(wizard.LST_Convert->topLevelItemCount(), 2);
    EXPECT_TRUE(wizard.CarryOut());
    EXPECT_TRUE(fs::exists(site / "index.html"));
    EXPECT_TRUE(fs::exists(site / "kontakt.html"));
    EXPECT_EQ(Read(site / "index.html"), "<a href=\"kontakt.html\">k</a>");
}

TEST_F(ChameleonWizard, CollidingNamesAreRefusedBeforeAnyFileIsTouched) {
    Write(site / "kontakt.html", "other");
    TFRM_Chameleon wizard;
    wizard.Next();
    wizard.AddFolder(site.string());
    wizard.Rules.push_back(Lower());
    wizard.Next();
    wizard.Next();
    wizard.Next();
    asked.clear();
    EXPECT_FALSE(wizard.CarryOut());
    EXPECT_EQ(asked.size(), 1u);  // the error box only, no question
    EXPECT_TRUE(fs::exists(site / "Index.HTML"));
    EXPECT_TRUE(fs::exists(site / "Kontakt.HTML"));
    EXPECT_EQ(Read(site / "kontakt.html"), "other");
}

TEST_F(ChameleonWizard, ReportsAreWrittenWhereTheUserSaysAndShown) {
    TFRM_Chameleon wizard;
    wizard.Next();
    wizard.AddFolder(site.string());
    wizard.Rules.push_back(Lower());
    wizard.Next();
    wizard.Next();
    wizard.Next();
    ASSERT_EQ(wizard.Plan.size(), 2u);
    const fs::path target = env.TempDir() / "raport";
    platform::SetModalRunner([&](QDialog& d) {
        auto* dialog = dynamic_cast<QFileDialog*>(&d);
        if (!dialog) return static_cast<int>(QDialog::Rejected);
        dialog->selectFile(QString::fromStdString(target.string()));
        static_cast<QDialog*>(dialog)->accept();
        return dialog->result();
    });
    std::vector<std::string> opened;
    wizard.OpenReport = [&](const AnsiString& path) { opened.push_back(path); };
    ASSERT_TRUE(wizard.WriteReport(true));
    ASSERT_EQ(opened, std::vector<std::string>{target.string() + ".html"});
    const std::string html = Read(target.string() + ".html");
    EXPECT_NE(html.find((site / "kontakt.html").string()), std::string::npos);
    EXPECT_TRUE(fs::exists(site / "Index.HTML"));  // a report changes no file
}
