// A document's links to its project in the window built with the program's plug-ins: the
// preview-document dialog of the View menu and of the document-information window, the
// forced includes of that window, and the preview mapping following the current document.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/ui/document_info_window.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"
#include "projects/active_project.h"
#include "projects/ui/preview_document_dialog.h"
#include "settings/ui/virtual_includes_dialog.h"

namespace {

namespace fs = std::filesystem;
using projects::ui::TFRM_PreviewDocSett;
using projects::ui::TFRM_PreviewDocSettParam;

// Runs the window's own commands over a small site on disk and a project with two path mappings,
// then checks where the results land: on the open document, in a closed file's state file, in the
// settings or in the project. Modal forms are answered in code: the runner accepts message boxes
// and keeps their text, and passes other forms to the script the running test has set. A test
// therefore sets the script before it triggers the command that opens a form. The document list,
// project list, options and modal runner are global, so the tear-down resets them while the
// fixture still exists.
class ProjectDocumentLinks : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        site = env.Root() / "site";
        vorlan::test::WriteFileBytes(site / "index.html", "<p>i</p>");
        vorlan::test::WriteFileBytes(site / "style.css", "p{}");
        vorlan::test::WriteFileBytes(site / "docs" / "a.html", "<p>a</p>");
        vorlan::test::WriteFileBytes(site / "docs" / "deep" / "b.html", "<p>b</p>");
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.PreviewDoc = (site / "index.html").string();
        project.Mappings = {{"Glowne", "/", "http://localhost/"}, {"Dokumenty", "/docs", "http://localhost/docs/"}};
        ASSERT_TRUE(projects::ProjectList().AddProject(project));
        projects::ProjectList().ActiveName = "Strona";
        // Installed before the window is made, so a form opened during its creation is answered
        // too. The lambda holds this fixture's pointer, which is why TearDown has to take it out
        // again.
        platform::SetModalRunner([this](QDialog& dialog) {
            opened.push_back(dialog.objectName().toStdString());
            // Message boxes are caught ahead of the script, so a script sees just the forms and
            // needs no branch for a box raised by its own OK click.
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
                boxes.push_back(box->Content().toStdString());
                return static_cast<int>(QDialog::Accepted);
            }
            if (script) {
                // The form is not run by exec here, so its result is preset to a cancel. A script
                // that never gets OK accepted, for example because a missing file was refused,
                // thus returns Rejected to the caller.
                dialog.setResult(QDialog::Rejected);
                script(dialog);
                return dialog.result();
            }
            return static_cast<int>(QDialog::Rejected);
        });
        // The install and uninstall hooks alone are copied; other members, such as registerPanels,
        // keep their defaults, so the plug-ins' panel registration is not handed to this window.
        const app::ProgramPlugins all = app::program::MakeProgramPlugins();
        plugins.install = all.install;
        plugins.uninstall = all.uninstall;
        window = app::CreateMainWindow(plugins);
        window->show();
    }
    void TearDown() override {
        // Documents go first, while the window and its plug-ins are still there to react to the
        // removal. Taking the last one each time leaves the indexes of the others unchanged.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        // The plug-ins were installed into this window, so they are taken out before it is
        // destroyed.
        plugins.uninstall();
        window.reset();
        platform::SetModalRunner({});
        // The active name is emptied before the project is deleted, so it does not name a project
        // that is gone.
        projects::ProjectList().ActiveName.clear();
        projects::ProjectList().DeleteProject("Strona");
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Gives back the active document after opening, relying on an opened file becoming the current
    // one, or null when opening fails; callers assert on that. The pointer belongs to the document
    // list.
    documents::TFileObject* Open(const fs::path& file) {
        auto& list = documents::FileObjects();
        if (!list.OpenDocument(file.string(), true)) return nullptr;
        return list.GetDocument(list.GetActiveIndex());
    }
    fs::path site;
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
    // Answers the forms that are not message boxes. While it is empty, such forms are cancelled.
    std::function<void(QDialog&)> script;
    std::vector<std::string> opened, boxes;
};

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

// The View menu's command edits the current document's preview settings: an own preview
// document without a name falls back to the project's, a missing file keeps the dialog open,
// the parameters are stored name, char 3, value, and the command's check mark follows.
TEST_F(ProjectDocumentLinks, TheViewCommandEditsThePreviewSettingsOfTheCurrentDocument) {
    documents::TFileObject* doc = Open(site / "style.css");
    ASSERT_NE(doc, nullptr);
    QAction* command = window->Action("MainMenu_Wyswietl_Set");
    ASSERT_TRUE(window->HasHandler("MainMenu_Wyswietl_Set"));

    // The mode is compared just for accepted rows; a refused row must leave the mode the document
    // had before. In the rows, 1 stands for an own preview document and 2 for the project's.
    struct Case {
        const char* file;     // own preview document typed
        bool withParam;
        bool accepted;
        int mode;             // stored afterwards
        const char* message;  // the box shown, if any
    };
    const std::string existing = (site / "index.html").string();
    // The rows build on each other, since they edit one document. The first stores mode 2 although
    // its box warns about mapping, the second is refused and must keep that 2, and the last two
    // move it to 1, by a web address in capitals and by an existing file.
    const Case cases[] = {
        {"", true, true, 2, "Aby funkcja przekazywania dodatkowych parametrów przy podglądzie działała poprawnie, musi "
                            "być uaktywniona opcja mapowania przy podglądzie."},
        {"brak.html", false, false, 2, "Wskazany dokument podglądu nie istnieje!"},
        {"HTTPS://example.org/a.php", false, true, 1, nullptr},
        {existing.c_str(), false, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        boxes.clear();
        std::string projectLabel;
        // This script is entered again from within itself: clicking the add button opens the
        // parameter form, which comes back through the runner to the second branch. When that
        // returns, the outer call goes on to click OK.
        script = [&](QDialog& dialog) {
            auto* sett = dynamic_cast<TFRM_PreviewDocSett*>(&dialog);
            if (sett) {
                projectLabel = sett->LBL_PreviewDoc_Project->text().toStdString();
                sett->RAD_PreviewDoc_On->setChecked(true);
                sett->EDT_PreviewDocFilename->setText(Q(c.file));
                sett->CHK_UsePreviewParams->setChecked(c.withParam);
                if (c.withParam) sett->BTN_Param_Add->click();
                sett->OKButton->click();
            } else if (auto* param = dynamic_cast<TFRM_PreviewDocSettParam*>(&dialog)) {
                EXPECT_EQ(param->windowTitle().toStdString(), "Nowy parametr");
                param->EDT_Name->setText("id");
                param->EDT_Value->setText("a=1&b");
                param->OKButton->click();
            }
        };
        // Taken before the command runs, as the expected value for a row whose dialog is refused.
        const int modeBefore = doc->UsePreview;
        command->trigger();
        EXPECT_EQ(projectLabel, existing) << c.file;
        EXPECT_EQ(doc->UsePreview, c.accepted ? c.mode : modeBefore) << c.file;
        if (c.message) {
            ASSERT_EQ(boxes.size(), 1u) << c.file;
            EXPECT_EQ(boxes[0], c.message);
        } else {
            EXPECT_TRUE(boxes.empty()) << c.file;
        }
        if (c.accepted && c.withParam) {
            EXPECT_TRUE(doc->UsePreviewParams);
            // The literal is split after the escape because a hex escape takes in all following
            // hex digits, and the "a" of the value would be read as part of the character code.
            EXPECT_EQ(doc->PreviewParams, std::vector<std::string>{"id\x03" "a=1&b"});
        }
        // Either an own document or active parameters set the check mark. The first row has mode 2
        // but parameters on, so it is checked; the last two have parameters off and are checked
        // through mode 1.
        if (c.accepted) EXPECT_EQ(command->isChecked(), c.mode == 1 || doc->UsePreviewParams) << c.file;
    }
    EXPECT_EQ(doc->PreviewDocument, existing);
    // Opened again: the stored settings fill the dialog; a value holding char 3 splits at
    // the first one.
    doc->PreviewParams = {"x\x03" "1\x03" "2"};
    std::string name, value;
    bool ownChecked = false;
    // This script clicks nothing, so the dialog ends as cancelled and the document keeps its
    // settings.
    script = [&](QDialog& dialog) {
        auto* sett = dynamic_cast<TFRM_PreviewDocSett*>(&dialog);
        // An assertion inside the lambda leaves the lambda alone, not the test. The values outside
        // then stay empty or false, and the checks after the trigger fail as well.
        ASSERT_NE(sett, nullptr);
        ownChecked = sett->RAD_PreviewDoc_On->isChecked() && sett->EDT_PreviewDocFilename->isEnabled();
        ASSERT_EQ(sett->LST_PreviewParams->topLevelItemCount(), 1);
        name = sett->LST_PreviewParams->topLevelItem(0)->text(0).toStdString();
        value = sett->LST_PreviewParams->topLevelItem(0)->text(1).toStdString();
    };
    command->trigger();
    EXPECT_TRUE(ownChecked);
    EXPECT_EQ(name, "x");
    EXPECT_EQ(value, "1\x03" "2");
}

// The parameter dialog takes a name and a value, both needed.
TEST_F(ProjectDocumentLinks, AParameterNeedsANameAndAValue) {
    // The form is used without being run, so its buttons are clicked directly; its message box
    // still passes through the modal runner into boxes.
    TFRM_PreviewDocSettParam dialog(window.get());
    // Two spaces count as no name, so the form is refused even though a value is given.
    dialog.EDT_Name->setText("  ");
    dialog.EDT_Value->setText("v");
    dialog.OKButton->click();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Musisz wpisać nazwę parametru i jego wartość!");
    dialog.EDT_Name->setText(" n ");
    dialog.OKButton->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Blanks matter for the emptiness check but are not cut from the result: " n " comes back with
    // both spaces.
    EXPECT_EQ(dialog.Param().Name, " n ");
}

// The document-information window's buttons open the preview-document dialog and the
// forced-includes dialog; a closed file's includes go to its state file after OK only.
TEST_F(ProjectDocumentLinks, TheDocumentInformationWindowOpensThePreviewAndIncludesDialogs) {
    // State files have to be in use here, because the last part of the test looks for the one
    // written beside a closed file.
    foundation::Editor_DoNotUseADDFiles = false;
    foundation::HTML_Files_Filter = "*.htm;*.html;*.css";
    documents::TFileObject* doc = Open(site / "index.html");
    ASSERT_NE(doc, nullptr);
    window->Action("MMNU_DocInfo_Show")->trigger();
    auto* info = window->findChild<documents::ui::TDocInfo_DLG*>();
    ASSERT_NE(info, nullptr);

    const std::string target = (site / "style.css").string();
    script = [&](QDialog& dialog) {
        auto* sett = dynamic_cast<TFRM_PreviewDocSett*>(&dialog);
        ASSERT_NE(sett, nullptr);
        sett->RAD_PreviewDoc_On->setChecked(true);
        sett->EDT_PreviewDocFilename->setText(Q(target));
        sett->OKButton->click();
    };
    info->findChild<QPushButton*>("BTN_PreviewDoc_Select")->click();
    EXPECT_EQ(doc->UsePreview, 1);
    EXPECT_EQ(info->LBL_PreviewDoc->text().toStdString(), target);
    // The change came from the information window, yet the menu command's check mark has to follow
    // it, since both edit the same document.
    EXPECT_TRUE(window->Action("MainMenu_Wyswietl_Set")->isChecked());

    // No such file is written to disk; the test is about the path reaching the list, not about its
    // content.
    const std::string php = (site / "lib.php").string();
    bool accept = true;
    // The script reads accept by reference, so one script serves the three clicks: OK for the open
    // document, then cancel and OK for the closed file.
    script = [&](QDialog& dialog) {
        auto* includes = dynamic_cast<settings::ui::TFRM_VirtualIncludes*>(&dialog);
        ASSERT_NE(includes, nullptr);
        includes->AddPaths({php}, settings::TIncludeKind::PhpFile);
        if (accept) includes->OKButtonClick();
    };
    auto* button = info->findChild<QPushButton*>("BTN_EditVirtualIncludes");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(doc->VirtualIncludes.PhpFiles, std::vector<std::string>{php});

    // A closed file: cancelled, nothing is written; OK writes its state file.
    const std::string closed = (site / "docs" / "a.html").string();
    // These two members turn the window from the current document to a file on disk, and the
    // refresh makes it take up the new target before the button is used.
    info->FileMode = true;
    info->InfoFileName = closed;
    info->RefreshGeneralInfo();
    accept = false;
    button->click();
    EXPECT_FALSE(fs::exists(closed + ".add"));
    accept = true;
    button->click();
    documents::TFileInfo stored;
    // Loading takes the path of the document itself, without the ".add" ending of the state file.
    stored.LoadFromFile(closed);
    EXPECT_EQ(stored.VirtualIncludes.PhpFiles, std::vector<std::string>{php});
    // An index of -1 means the file is not in the document list: editing its includes did not open
    // it.
    EXPECT_EQ(documents::FileObjects().IndexOfFile(closed), -1);
    info->close();
}

// A file that is not open shows the preview document its state file chooses: none, its
// own, or the one of the project holding it ("(brak)" outside any project).
TEST_F(ProjectDocumentLinks, AClosedFileShowsThePreviewDocumentOfItsStoredMode) {
    foundation::Editor_DoNotUseADDFiles = false;
    foundation::KeepPreviewDocInAdd = true;
    foundation::HTML_Files_Filter = "*.htm;*.html;*.css";
    const fs::path outside = env.Root() / "elsewhere" / "c.html";
    vorlan::test::WriteFileBytes(outside, "<p>c</p>");
    const std::string own = (site / "style.css").string();
    const std::string projectPreview = (site / "index.html").string();
    struct Case {
        fs::path file;
        uint8_t mode;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {site / "docs" / "a.html", 0, "(brak)"},
        {site / "docs" / "a.html", 1, own},
        {site / "docs" / "deep" / "b.html", 2, projectPreview},
        {outside, 2, "(brak)"},
    };
    ASSERT_NE(Open(site / "index.html"), nullptr);
    window->Action("MMNU_DocInfo_Show")->trigger();
    auto* info = window->findChild<documents::ui::TDocInfo_DLG*>();
    ASSERT_NE(info, nullptr);
    for (const Case& c : cases) {
        documents::TFileInfo state;
        // Loading first keeps whatever else the state holds. The second row uses the same file as
        // the first and so starts from the state saved there.
        state.LoadFromFile(c.file.string());
        state.UsePreview = c.mode;
        // The same own document is stored in each row, so the label can differ by mode and place
        // alone: with mode 0 it is ignored and "(brak)" is shown.
        state.PreviewDocument = own;
        state.SaveToFile(c.file.string());
        ASSERT_TRUE(fs::exists(c.file.string() + ".add")) << foundation::Editor_DoNotUseADDFiles;
        info->FileMode = true;
        info->InfoFileName = c.file.string();
        info->RefreshGeneralInfo();
        EXPECT_EQ(info->LBL_PreviewDoc->text().toStdString(), c.shown) << c.file << " mode " << int(c.mode);
        EXPECT_EQ(documents::FileObjects().IndexOfFile(c.file.string()), -1);
    }
    info->close();
}

// With the setting on, the active mapping follows the folder of the current document; off,
// it stays where it was.
TEST_F(ProjectDocumentLinks, TheActiveMappingFollowsTheCurrentDocumentWhenAsked) {
    // Reads the setting afresh at each call and turns its ANSI text into UTF-8 for the comparison.
    const auto mapping = [] { return platform::AnsiToQString(foundation::ReadSettingString("Main", "ActiveMapping_MappingName", "")).toStdString(); };
    foundation::WriteSettingString("Main", "ActiveMapping_ProjectName", "Strona");
    foundation::WriteSettingString("Main", "ActiveMapping_MappingName", "Glowne");
    // The file opened next lies under /docs, so a mapping that followed it would become
    // "Dokumenty"; staying at "Glowne" shows that the option is obeyed.
    foundation::AutoCheckMapping = false;
    ASSERT_NE(Open(site / "docs" / "a.html"), nullptr);
    EXPECT_EQ(mapping(), "Glowne");

    foundation::AutoCheckMapping = true;
    // The last column is the position in the project's mapping list, 0 for "Glowne" and 1 for
    // "Dokumenty". The folder docs/deep has no mapping of its own and takes that of /docs, not the
    // root's. The third file is already open, so there the mapping follows a mere change of the
    // current document.
    const struct {
        fs::path file;
        const char* mapping;
        int lastUsed;
    } cases[] = {
        {site / "docs" / "deep" / "b.html", "Dokumenty", 1},
        {site / "index.html", "Glowne", 0},
        {site / "docs" / "a.html", "Dokumenty", 1},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Open(c.file), nullptr);
        EXPECT_EQ(mapping(), c.mapping) << c.file;
        EXPECT_EQ(projects::ProjectList().FindProject("Strona")->LastUsedMapping, c.lastUsed) << c.file;
    }
    // A file of no active project leaves the mapping alone.
    projects::ProjectList().ActiveName.clear();
    vorlan::test::WriteFileBytes(env.Root() / "other.html", "<p>o</p>");
    ASSERT_NE(Open(env.Root() / "other.html"), nullptr);
    // With the project active this file would bring back "Glowne"; "Dokumenty", left by the last
    // row above, must remain.
    ASSERT_NE(Open(site / "index.html"), nullptr);
    EXPECT_EQ(mapping(), "Dokumenty");
}

} // namespace
