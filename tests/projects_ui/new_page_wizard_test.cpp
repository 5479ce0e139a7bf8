// The new page wizard: the template tree (categories and templates only, "Nowa aplikacja"
// with a Bootstrap category), the buttons, and a page made from a template with the
// template's other files beside it.
#include <gtest/gtest.h>

#include <filesystem>

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>

#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/ui/new_page_wizard.h"

namespace {

using foundation::AnsiString;
using projects::ui::TFRM_NewPageWizard;
namespace fs = std::filesystem;

class NewPageWizard : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        pages = env.UserDataDir() / "Templates/Pages";
        vorlan::test::WriteFileBytes(pages / "Bootstrap/Starter/index.html", "<p>start</p>");
        vorlan::test::WriteFileBytes(pages / "Bootstrap/Starter/css/a.css", "b{}");
        vorlan::test::WriteFileBytes(pages / "Bootstrap/Starter/Deeper/Level3/index.html", "<p>deep</p>");
        vorlan::test::WriteFileBytes(pages / "Basic/Empty/readme.txt", "no index");
    }
    void TearDown() override {
        projects::ui::SetNewPageWizardHooks({});
        platform::SetModalRunner({});
        documents::FileObjects().CloseAllDocuments();
    }
    static QTreeWidgetItem* Find(QTreeWidget* tree, const QString& text) {
        const auto found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.front();
    }
    fs::path pages;
};

TEST_F(NewPageWizard, TreeListsCategoriesAndTemplatesAndTheNewApplicationItem) {
    TFRM_NewPageWizard wizard(pages.string());
    QTreeWidget* tree = wizard.TRE_MacroCode;
    ASSERT_NE(Find(tree, "Starter"), nullptr);
    // A folder inside a template is no template of its own.
    EXPECT_EQ(Find(tree, "Deeper"), nullptr);
    EXPECT_NE(Find(tree, "Empty"), nullptr);
    QTreeWidgetItem* newApp = Find(tree, "Nowa aplikacja");
    ASSERT_NE(newApp, nullptr);
    EXPECT_EQ(newApp->parent(), nullptr);
    EXPECT_EQ(projects::ui::TemplateFolderCaption("Pages").toStdString(), "Szablony stron");
    EXPECT_EQ(projects::ui::TemplateFolderCaption("pages").toStdString(), "pages");

    fs::remove_all(pages / "Bootstrap");
    TFRM_NewPageWizard without(pages.string());
    EXPECT_EQ(Find(without.TRE_MacroCode, "Nowa aplikacja"), nullptr);
}

TEST_F(NewPageWizard, ButtonsCreateFromTheTemplateOrLeadToTheApplicationWizard) {
    std::vector<AnsiString> asked;
    bool created = false;
    int previews = 0;
    projects::ui::TNewPageWizardHooks hooks;
    hooks.createDocumentFromTemplate = [&](const AnsiString& file) { return asked.push_back(file), created; };
    hooks.showLivePreview = [&] { ++previews; };
    projects::ui::SetNewPageWizardHooks(hooks);

    TFRM_NewPageWizard wizard(pages.string());
    wizard.BTN_ShowSourceClick();  // nothing selected: an empty source
    EXPECT_TRUE(wizard.sourceView->toPlainText().isEmpty());
    wizard.TRE_MacroCode->setCurrentItem(Find(wizard.TRE_MacroCode, "Empty"));
    wizard.BTN_DalejClick();  // a folder without index.html cannot be used
    EXPECT_TRUE(asked.empty());
    wizard.TRE_MacroCode->setCurrentItem(Find(wizard.TRE_MacroCode, "Starter"));
    EXPECT_EQ(wizard.sourceView->toPlainText().toStdString(), "<p>start</p>");
    wizard.BTN_DalejClick();  // the save question cancelled: the wizard stays
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], (pages / "Bootstrap/Starter/index.html").string());
    EXPECT_NE(wizard.result(), QDialog::Accepted);
    created = true;
    wizard.BTN_DalejClick();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(wizard.CreateApp);

    TFRM_NewPageWizard app(pages.string());
    app.TRE_MacroCode->setCurrentItem(Find(app.TRE_MacroCode, "Nowa aplikacja"));
    app.BTN_DalejClick();
    EXPECT_TRUE(app.CreateApp);
    EXPECT_EQ(app.result(), QDialog::Accepted);
}

TEST_F(NewPageWizard, PageFromATemplateIsSavedWithTheTemplatesFiles) {
    const fs::path target = env.Root() / "site/strona.html";
    fs::create_directories(target.parent_path());
    platform::SetModalRunner([&](QDialog& dialog) {
        auto* files = dynamic_cast<QFileDialog*>(&dialog);
        if (!files) return int(QDialog::Rejected);
        files->selectFile(QString::fromStdString(target.string()));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(projects::ui::CreateDocumentFromPageTemplate((pages / "Bootstrap/Starter/index.html").string(), nullptr));
    EXPECT_EQ(vorlan::test::ReadFileBytes(target), "<p>start</p>");
    EXPECT_EQ(vorlan::test::ReadFileBytes(target.parent_path() / "css/a.css"), "b{}");
    EXPECT_FALSE(fs::exists(target.parent_path() / "index.html"));
    const auto& list = documents::FileObjects();
    EXPECT_EQ(list.GetFileName(list.GetActiveIndex()), target.string());
}

// A file of the user's where the template has one of the same name is kept unless the
// user answers to replace it; Escape keeps it too.
TEST_F(NewPageWizard, UsersFileBesideTheNewPageIsReplacedOnlyWhenAsked) {
    const fs::path target = env.Root() / "site/strona.html";
    for (const auto& [answer, expected] : {std::pair{-1, "mine{}"}, std::pair{1, "mine{}"}, std::pair{0, "b{}"}}) {
        fs::remove_all(target.parent_path());
        vorlan::test::WriteFileBytes(target.parent_path() / "css/a.css", "mine{}");
        std::vector<std::string> asked;
        platform::SetModalRunner([&, answer = answer](QDialog& dialog) {
            if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
                files->selectFile(QString::fromStdString(target.string()));
                return int(QDialog::Accepted);
            }
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog);
            if (!box) return int(QDialog::Rejected);
            asked.push_back(box->Content().toStdString());
            box->setResult(0);
            if (answer < 0)
                box->reject();
            else
                box->Button(answer)->click();
            return box->result();
        });
        ASSERT_TRUE(projects::ui::CreateDocumentFromPageTemplate((pages / "Bootstrap/Starter/index.html").string(), nullptr));
        ASSERT_EQ(asked.size(), 1u) << answer;
        EXPECT_NE(asked[0].find("a.css"), std::string::npos) << asked[0];
        EXPECT_EQ(vorlan::test::ReadFileBytes(target.parent_path() / "css/a.css"), expected) << answer;
        EXPECT_EQ(vorlan::test::ReadFileBytes(target), "<p>start</p>");
        documents::FileObjects().CloseAllDocuments();
    }
}

} // namespace
