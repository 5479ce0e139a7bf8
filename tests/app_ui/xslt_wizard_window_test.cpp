// The XSLT wizard opened from the window built with the program's plug-ins, on its project
// source: the project's documents matching the masks are transformed.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include <deque>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/project_and_folder.h"
#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "projects/active_project.h"
#include "program_window_fixture.h"
#include "task_dialog_script.h"
#include "tools/ui/xslt_wizard.h"

namespace {

namespace fs = std::filesystem;
using tools::ui::TFRM_XsltWizard;

// Drives the XSLT wizard from its menu command to its report page, with two saved projects of
// which the inactive one holds the documents. The whole walk happens inside the modal handler,
// which also answers the message boxes the wizard raises on the way and records their texts in the
// fixture. After the command returns, the test reads the output folder to see which documents were
// transformed and how.
class XsltWizardWindow : public vorlan::test::ProgramWindowTest {
protected:
    std::deque<QMessageBox::StandardButton> answers;
    std::vector<std::string> asked;
};

TEST_F(XsltWizardWindow, TheDocumentsOfAChosenProjectAreTransformed) {
    const fs::path site = env.Root() / "site";
    const fs::path out = env.Root() / "out";
    fs::create_directories(out);
    vorlan::test::WriteFileBytes(site / "a.xml", "<a>one</a>");
    vorlan::test::WriteFileBytes(site / "sub" / "b.xml", "<a>two</a>");
    vorlan::test::WriteFileBytes(site / "index.html", "<p>not xml</p>");
    // The sheet writes plain text, so there is no XML declaration to allow for: `<a>one</a>`
    // becomes exactly `[one]`.
    vorlan::test::WriteFileBytes(env.Root() / "s.xsl",
                                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                                 "<xsl:output method=\"text\"/><xsl:template match=\"/\">[<xsl:value-of select=\"/a\"/>]"
                                 "</xsl:template></xsl:stylesheet>");
    // Only "Dane" has documents; the root of "Inny" stays empty, so output can appear only if the
    // wizard follows the choice in the list and not the active project.
    for (const char* name : {"Dane", "Inny"}) {
        projects::TProject project;
        project.Name = name;
        project.RootDir = std::string(name) == "Dane" ? site.string() + "/" : (env.Root() / "other").string() + "/";
        projects::SaveProjectValues(project, projects::kProjectsSection);
    }
    fs::create_directories(env.Root() / "other");
    foundation::WriteSettingString("Main", "CurrentProject6", "Inny");

    // The expectations in the handler count only if the wizard really opened; this flag makes a
    // run without it fail.
    bool ran = false;
    // The handler is entered again while it runs: a refused step opens a task dialog from within
    // BTN_DalejClick, and its text is in `asked` by the time the click returns.
    const vorlan::test::TModalAnswers modal([&](QDialog& dialog) {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) return app_test::AnswerTaskDialog(*box, answers, asked);
        auto* wizard = dynamic_cast<TFRM_XsltWizard*>(&dialog);
        if (!wizard) return static_cast<int>(QDialog::Rejected);
        ran = true;
        TFRM_XsltWizard& w = *wizard;
        EXPECT_TRUE(w.RAD_Source_Project->isEnabled());
        EXPECT_EQ(w.RAD_Source_Project->text(), QString::fromUtf8("dokumenty z wybranego projektu"));
        // Every project listed, the active one chosen.
        EXPECT_EQ(w.LST_Projects->count(), 2);
        EXPECT_EQ(w.LST_Projects->currentItem()->text(), "Inny");
        w.RAD_Source_Project->setChecked(true);
        w.BTN_DalejClick();
        EXPECT_EQ(w.Pages->currentWidget(), w.TAB_2C);
        EXPECT_EQ(w.EDT_Project_Extensions->text(), "*.xml");

        // Clearing the selection leaves the list's current item in place, so both are reset to
        // have no project chosen.
        w.LST_Projects->clearSelection();
        w.LST_Projects->setCurrentItem(nullptr);
        w.BTN_DalejClick();
        EXPECT_EQ(w.Pages->currentWidget(), w.TAB_2C);
        EXPECT_EQ(asked.back(), "Musisz wskazać projekt, którego zawartość zostanie przekształcona!");
        w.LST_Projects->setCurrentRow(0);  // "Dane"
        // With a project chosen again, the empty mask is the only thing left to refuse.
        w.EDT_Project_Extensions->clear();
        w.BTN_DalejClick();
        EXPECT_EQ(asked.back(), "Musisz określić rozszerzenia plików, których zawartość zostanie przekształcona!");
        w.EDT_Project_Extensions->setText("*.xml");
        w.BTN_DalejClick();
        EXPECT_EQ(w.Pages->currentWidget(), w.TAB_3B);
        w.BTN_WsteczClick();
        EXPECT_EQ(w.Pages->currentWidget(), w.TAB_2C);
        w.BTN_DalejClick();
        w.RAD_XSLT_Selected->setChecked(true);
        w.EDT_XSLT_Selected->setText(QString::fromStdString((env.Root() / "s.xsl").string()));
        w.BTN_DalejClick();
        EXPECT_EQ(w.Pages->currentWidget(), w.TAB_4);
        w.EDT_TargetFolder->setText(QString::fromStdString(out.string()));
        w.BTN_DalejClick();
        EXPECT_EQ(w.Pages->currentWidget(), w.TAB_6);
        // One row for each matching document, a.xml and sub/b.xml; index.html does not fit the
        // mask.
        EXPECT_EQ(w.LST_Report->topLevelItemCount(), 2);
        return static_cast<int>(QDialog::Accepted);
    });
    const vorlan::test::TProgramWindow window;
    app::RestoreProjectAndFolder();
    // Drops whatever was asked while the window was built and the project restored.
    asked.clear();
    QAction* a = window->Action("MMNU_Tools_XsltWizard");
    ASSERT_NE(a, nullptr);
    // Triggering a disabled action does nothing in Qt, so it is enabled first.
    a->setEnabled(true);
    a->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(vorlan::test::ReadFileBytes(out / "a.xml"), "[one]");
    // The document from the "sub" folder lands directly in the target folder, without its
    // subfolder.
    EXPECT_EQ(vorlan::test::ReadFileBytes(out / "b.xml"), "[two]");
    EXPECT_FALSE(fs::exists(out / "index.html"));
}

} // namespace
