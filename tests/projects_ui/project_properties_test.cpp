// The project properties dialog and the mapping dialog as the user drives them.
#include <filesystem>

#include <QComboBox>
#include <QCheckBox>
#include <QDialog>
#include <QSpinBox>
#include <QTabWidget>
#include <fstream>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/ui/mapping_dialog.h"
#include "projects/ui/project_properties_dialog.h"

using namespace projects;
using namespace projects::ui;
namespace fs = std::filesystem;

namespace {

// Registers one project, "site", in the shared ProjectList() and answers modal dialogs from code,
// so no test waits for a user. A test opens TProjectProp by ProjectName, works its widgets,
// presses OK and reads the list back. The modal runner notes each dialog's object name in shown
// and passes the dialog to answer, where a test scripts its replies.
class ProjectPropDialog : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // root ends with "/", so tests append names to it directly, as in root + "docs".
        root = (env.TempDir() / "site").string() + "/";
        fs::create_directories(root + "docs");
        TProject p;
        p.Name = "site";
        p.RootDir = root;
        p.GroupName = "Klienci";
        p.Mappings = {{"lokalny", "/", "http://127.0.0.1/site/"}};
        p.VirtualIncludesJs = {"js/a.js"};
        p.VirtualIncludesPhp = {"inc/", "lib.php"};
        p.VirtualIncludesCss = {"css/s.css"};
        ProjectList().AddProject(p);
        // Without an answer set, a modal dialog is rejected at once. The runner captures this
        // fixture, so it must be removed before the fixture goes away.
        platform::SetModalRunner([this](QDialog& dialog) {
            shown.push_back(dialog.objectName().toStdString());
            return answer ? answer(dialog) : int(QDialog::Rejected);
        });
    }
    // Undoes both shared changes: the runner, which points into this fixture, and the "site"
    // entry, which the next SetUp adds again.
    void TearDown() override {
        platform::SetModalRunner({});
        ProjectList().DeleteProject("site");
    }
    AnsiString root;
    std::vector<std::string> shown;
    std::function<int(QDialog&)> answer;
};

} // namespace

// Goes through OK twice: first refused because of the preview file, then accepted after a mapping
// was added. The edits made before the refusal stay in the widgets and are stored by the second
// press.
TEST_F(ProjectPropDialog, OkStoresTheEditedValuesAndAMissingPreviewKeepsItOpen) {
    TProjectProp dialog;
    dialog.ProjectName = "site";
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Własności projektu: \"site\"");
    EXPECT_EQ(dialog.CMB_groupName->currentText().toStdString(), "Klienci");
    ASSERT_EQ(dialog.LST_Mappings->topLevelItemCount(), 1);
    dialog.MEM_Description->setPlainText("Opis");
    dialog.CMB_groupName->setCurrentText("Inni");
    // The list position is not the stored number: index 11 is saved as DefaultEncoding 3, as
    // checked below.
    dialog.LST_DefaultCharset->setCurrentIndex(11);
    // This file is never created under root, so OK has to refuse it.
    dialog.EDT_ProjectPreviewDoc->setText(QString::fromStdString(root + "missing.html"));
    auto* ok = dialog.findChild<QPushButton*>("Przycisk_OK");
    ok->click();
    EXPECT_FALSE(dialog.result() == QDialog::Accepted);
    // The description was already typed, yet the project still has the old one: a refused OK
    // stores nothing of it.
    EXPECT_EQ(ProjectList().FindProject("site")->Description, "");
    // A web address passes although no local file matches it.
    dialog.EDT_ProjectPreviewDoc->setText("https://example.org/");
    // A second mapping through the mapping dialog: the name of the other row is refused first.
    int round = 0;
    // Runs in place of the user each time a modal dialog opens. The message box raised by the
    // mapping dialog's OK comes back into this same function and is rejected, which returns
    // control to the mapping dialog.
    answer = [&](QDialog& d) {
        if (d.objectName() != "TFRM_MappingProp") return int(QDialog::Rejected);  // the message box
        auto& m = static_cast<TFRM_MappingProp&>(d);
        m.show();
        // "Lokalny" differs from the existing "lokalny" only in case and must still count as a
        // duplicate. Were it accepted, the later check for the name "docs" would fail.
        m.EDT_Mapping_Name->setText(round++ == 0 ? "Lokalny" : "docs");
        m.EDT_MapPreview_From->setText("/docs");
        m.findChild<QPushButton*>("BTN_OK")->click();
        // After the refusal the same dialog is still usable and keeps "/docs", so changing the
        // name alone is enough.
        if (m.result() != QDialog::Accepted) {
            m.EDT_Mapping_Name->setText("docs");
            m.findChild<QPushButton*>("BTN_OK")->click();
        }
        return m.result();
    };
    dialog.findChild<QAbstractButton*>("BTN_MappingAdd")->click();
    ASSERT_EQ(dialog.LST_Mappings->topLevelItemCount(), 2);
    // The test typed no address for the new row; it shows the one of the first mapping.
    EXPECT_EQ(dialog.LST_Mappings->topLevelItem(1)->text(2).toStdString(), "http://127.0.0.1/site/");
    answer = nullptr;
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const TProject* p = ProjectList().FindProject("site");
    EXPECT_EQ(p->Description, "Opis");
    EXPECT_EQ(p->GroupName, "Inni");
    EXPECT_EQ(p->DefaultEncoding, 3);
    EXPECT_EQ(p->PreviewDoc, "https://example.org/");
    ASSERT_EQ(p->Mappings.size(), 2u);
    EXPECT_EQ(p->Mappings[1].Name, "docs");
    EXPECT_EQ(p->Mappings[1].Folder, "/docs");
    // The includes come back by their kinds (a PHP folder ends with "/").
    EXPECT_EQ(p->VirtualIncludesJs, std::vector<AnsiString>{"js/a.js"});
    EXPECT_EQ(p->VirtualIncludesPhp, (std::vector<AnsiString>{"inc/", "lib.php"}));
    EXPECT_EQ(p->VirtualIncludesCss, std::vector<AnsiString>{"css/s.css"});
    // The store has it too.
    TProjects reread;
    // A second list is loaded because ProjectList() would still show the edits from memory even if
    // nothing had been saved.
    reread.LoadProjectList();
    ASSERT_NE(reread.FindProject("site"), nullptr);
    EXPECT_EQ(reread.FindProject("site")->Mappings.size(), 2u);
}

TEST_F(ProjectPropDialog, StatisticsPageIsFilledOnceForItsRootFolder) {
    foundation::HTML_Files_Filter = "*.htm;*.html";
    std::ofstream(root + "index.html") << "<p>Ala ma kota</p>";
    TProjectProp dialog;
    dialog.ProjectName = "site";
    dialog.show();
    // The statistics page is the last tab, hence count() - 1.
    const int stats = dialog.PageControl->count() - 1;
    dialog.PageControl->setCurrentIndex(stats);
    ASSERT_TRUE(dialog.StatsReady);
    EXPECT_EQ(dialog.LST_Stats->topLevelItemCount(), 7);
    EXPECT_EQ(dialog.LST_WordStats->topLevelItemCount(), 4);
    // "Ala ma kota" gives three words; the p tags around it add none.
    EXPECT_EQ(dialog.LST_WordStats->topLevelItem(0)->text(1).toStdString(), "3");
    EXPECT_EQ(dialog.LST_Stats->topLevelItem(5)->text(1).toStdString(), "(brak)");
    dialog.PageControl->setCurrentIndex(0);
    // Coming back to the page must not append the rows again: 7 stay 7, not 14.
    dialog.PageControl->setCurrentIndex(stats);
    EXPECT_EQ(dialog.LST_Stats->topLevelItemCount(), 7);
    dialog.SPN_CharsInPage->setValue(10);
    // The new page size takes effect at once, without reopening the tab: 12 characters divided by
    // 10 give 1.20.
    EXPECT_EQ(dialog.LST_WordStats->topLevelItem(2)->text(1).toStdString(), "1.20");
}

TEST_F(ProjectPropDialog, HelpProjectNameGetsItsExtensionOrKeepsTheDialogOpen) {
    TProjectProp dialog;
    dialog.ProjectName = "site";
    dialog.show();
    dialog.CHK_IsHTMLHelp->setChecked(true);
    auto* ok = dialog.findChild<QPushButton*>("Przycisk_OK");
    ok->click();  // no name: refused
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(ProjectList().FindProject("site")->IsHTMLHelp);
    // The wrong extension is replaced, not added to: pomoc.txt becomes pomoc.hhp. The file itself
    // does not exist, and OK accepts that.
    dialog.EDT_HHPName->setText(QString::fromStdString(root + "pomoc.txt"));
    answer = [](QDialog&) { return 100; };  // Tak: the extension is put right
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(ProjectList().FindProject("site")->IsHTMLHelp);
    EXPECT_EQ(ProjectList().FindProject("site")->HHPFileName, root + "pomoc.hhp");
}

TEST_F(ProjectPropDialog, HelpPageEditsTheProjectAndCompilesTheFolderQuickly) {
    std::vector<std::string> calls;
    TProjectProp::THelpCommands commands;
    commands.editProject = [&](const AnsiString& hhp, QWidget*) { calls.push_back("edit " + hhp); };
    commands.quickCompile = [&](const AnsiString& folder, const AnsiString& title, const AnsiString& home,
                                const AnsiString& output, QWidget*) {
        calls.push_back("quick " + folder + "|" + title + "|" + home + "|" + output);
    };
    TProjectProp::SetHelpCommands(commands);
    TProjectProp dialog;
    dialog.ProjectName = "site";
    dialog.show();
    auto* edit = dialog.findChild<QPushButton*>("BTN_EditHHP");
    auto* quick = dialog.findChild<QPushButton*>("BTN_QuickCompile");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(quick, nullptr);
    EXPECT_FALSE(edit->isEnabled()) << "only for an HTML Help project";
    dialog.CHK_IsHTMLHelp->setChecked(true);
    dialog.EDT_HHPName->setText(QString::fromStdString(root + "pomoc.hhp"));
    edit->click();
    quick->click();
    // The commands are set for the class, not for this dialog, and refer to the local calls. They
    // are cleared before the next ASSERT, which could leave the test early.
    TProjectProp::SetHelpCommands({});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "edit " + root + "pomoc.hhp");
    // The home page is empty, which shows as two bars in a row.
    EXPECT_EQ(calls[1], "quick " + root + "|site||site.chm");
}

TEST(ProjectPropChecks, EncodingTableAndExcludedFolders) {
    // Each list index from 0 to 12 must survive the trip to an encoding number and back, so no two
    // indexes may share a number.
    for (int index = 0; index <= 12; ++index) EXPECT_EQ(CharsetIndexForEncoding(EncodingForCharsetIndex(index)), index) << index;
    // Encoding numbers without an entry of their own, such as 1 and 99, fall back to index 0.
    EXPECT_EQ(CharsetIndexForEncoding(1), 0);
    EXPECT_EQ(CharsetIndexForEncoding(99), 0);
    const AnsiString root = "/w/site/";
    // "/w/sitex/a" begins with the text "/w/site" but lies outside the project, so comparing bare
    // prefixes would be wrong. "/w/site" and "/w/site/start" lack the final slash of the paths
    // they are compared with and must still match them. An empty problem means the folder may be
    // excluded.
    const struct {
        const char* folder;
        const char* problem;
    } cases[] = {
        {"/w/sitex/a", "Wskazany folder nie należy do bieżącego projektu!"},
        {"/w/site", "Wybrałeś główny folder projektu! Nie można wykluczyć głównego folderu z widoku!"},
        {"/w/site/start", "Wybrałeś folder startowy projektu! Nie można wykluczyć folderu startowego z widoku!"},
        {"/w/site/old/", "Wybrany folder jest już na liście folderów wykluczanych z widoku!"},
        {"/w/site/new", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExcludedFolderProblem(root, "/w/site/start/", {"/w/site/old/"}, c.folder), platform::Utf8ToAnsi(c.problem))
            << c.folder;
}
