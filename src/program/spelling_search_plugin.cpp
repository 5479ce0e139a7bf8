/*
 * Opens the extended search dialog for a search, a character conversion or a spelling check over a
 * folder or a project, and gives the formatting and typography dialogs access to the project list.
 * Two helpers show the shared dialog, set its radio buttons and hand it back, or return null when
 * it was already visible, so a handler changes only a dialog it has opened itself. The active
 * project is looked up when a command runs, and no project is remembered between calls. The window
 * is captured by reference and has to outlive the commands.
 */
#include "program/spelling_search_plugin.h"

#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>

#include "app/ui/main_window.h"
#include "documents/message_hooks.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "projects/project_paths.h"
#include "tools/ui/code_format_dialog.h"
#include "tools/ui/extended_search_page.h"
#include "tools/ui/extended_search_dialog.h"
#include "tools/ui/file_lists.h"
#include "tools/ui/typography_dialog.h"

namespace app::program {

using foundation::AnsiString;

namespace {

// The extended search dialog on a source and the spelling mode, unless it is shown
// already (then it stays as the user left it).
tools::ui::TExtSzukDlg* OpenSpellingSearch(TMainFormx& window, QRadioButton* tools::ui::TExtSzukDlg::*source) {
    if (tools::ui::ExtSzukDlg() && tools::ui::ExtSzukDlg()->isVisible()) return nullptr;
    tools::ui::ShowExtSzukDlg(&window);
    // Fetched again after showing, because the dialog may not have existed at the check above.
    tools::ui::TExtSzukDlg* dialog = tools::ui::ExtSzukDlg();
    if (!dialog) return nullptr;
    // The source is a pointer to member: passing &TExtSzukDlg::RAD_Folder checks that button of
    // this dialog, so one helper serves both the folder and the project command.
    dialog->RAD_Spelling->setChecked(true);
    (dialog->*source)->setChecked(true);
    return dialog;
}

// The extended search dialog on the project scope with a search mode chosen, unless it is
// shown already; the project's own page when it is active.
tools::ui::TExtSzukDlg* OpenProjectSearch(TMainFormx& window, QRadioButton* tools::ui::TExtSzukDlg::*mode) {
    if (tools::ui::ExtSzukDlg() && tools::ui::ExtSzukDlg()->isVisible()) return nullptr;
    tools::ui::ShowExtSzukDlg(&window);
    tools::ui::TExtSzukDlg* dialog = tools::ui::ExtSzukDlg();
    if (!dialog) return nullptr;
    dialog->RAD_Projekt->setChecked(true);
    (dialog->*mode)->setChecked(true);
    // With no active project the dialog still opens on the project scope and the list keeps its
    // current entry.
    if (const projects::TProject* project = projects::ActiveProject()) {
        // MatchFixedString compares the whole entry without regard to case; findText gives -1 when
        // no entry matches, and the choice in the list then stays.
        const int index = dialog->LST_Projects->findText(platform::AnsiToQStringDecodingRefs(project->Name), Qt::MatchFixedString);
        if (index >= 0) dialog->LST_Projects->setCurrentIndex(index);
    }
    return dialog;
}

} // namespace

void InstallSpellingSearchPlugin(TMainFormx& window) {
    // Search and replace, and the conversion of national characters, over a project.
    window.SetCommand("PMNU_Project_SearchReplace", [&window] {
        // Tested here as well as in the condition below, so the command does nothing without a
        // project however it is started.
        if (!projects::ActiveProject()) return;
        if (tools::ui::TExtSzukDlg* dialog = OpenProjectSearch(window, &tools::ui::TExtSzukDlg::RAD_Szuk)) {
            if (dialog->GRP_ExtSzuk && dialog->DCBAR_Search) dialog->GRP_ExtSzuk->setCurrentWidget(dialog->DCBAR_Search);
        }
    });
    window.SetCommandCondition("PMNU_Project_SearchReplace", [] { return projects::ActiveProject() != nullptr; });
    window.SetCommand("PMNU_Project_ConvertCharset", [&window] {
        if (!projects::ActiveProject()) return;
        if (tools::ui::TExtSzukDlg* dialog = OpenProjectSearch(window, &tools::ui::TExtSzukDlg::RAD_Polskie))
            dialog->LST_Kodowanie->setFocus();
    });
    window.SetCommandCondition("PMNU_Project_ConvertCharset", [] { return projects::ActiveProject() != nullptr; });
    // Has no condition and no project test, unlike the project command above, so it can open the
    // conversion with no project active.
    window.SetCommand("MMNU_Pis_Polskie", [&window] { OpenProjectSearch(window, &tools::ui::TExtSzukDlg::RAD_Polskie); });

    window.SetCommand("MMNU_Pisownia_Quick_CurrentDoc", [] { tools::ui::QuickSpellCheck(false); });
    window.SetCommand("MMNU_Pisownia_Quick_Opened", [] { tools::ui::QuickSpellCheck(true); });
    window.SetCommand("MMNU_Pisownia_Ext_Folder",
                      [&window] { OpenSpellingSearch(window, &tools::ui::TExtSzukDlg::RAD_Folder); });
    window.SetCommand("PMNU_Project_SpellCheck", [&window] {
        const projects::TProject* project = projects::ActiveProject();
        // A missing project is answered with a message here, where the two project commands above
        // return silently.
        if (!project) {
            documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                                   documents::Txt("Aby wykonać tę operację, należy najpierw uaktywnić wybrany projekt!"));
            return;
        }
        tools::ui::TExtSzukDlg* dialog = OpenSpellingSearch(window, &tools::ui::TExtSzukDlg::RAD_Projekt);
        if (!dialog) return;
        const int index = dialog->LST_Projects->findText(platform::AnsiToQStringDecodingRefs(project->Name), Qt::MatchFixedString);
        if (index >= 0) dialog->LST_Projects->setCurrentIndex(index);
        dialog->RAD_Spelling->setFocus();
    });
    window.SetCommandCondition("PMNU_Project_SpellCheck", [] { return projects::ActiveProject() != nullptr; });

    // The project pages of the code formatting and of the typography corrector.
    tools::ui::TToolProjects toolProjects;
    // The tools get callbacks instead of a project pointer: the list and the active project are
    // read at the call, so later changes to them are seen without registering again.
    toolProjects.names = [] {
        std::vector<AnsiString> names;
        for (int i = 0; i < projects::ProjectList().GetCount(); ++i) names.push_back(projects::ProjectList().GetProjectName(i));
        return names;
    };
    // An empty string stands for "no active project", here and in activeRoot below.
    toolProjects.active = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->Name : AnsiString();
    };
    toolProjects.activeRoot = [] {
        const projects::TProject* project = projects::ActiveProject();
        return project ? project->RootDir : AnsiString();
    };
    toolProjects.listFiles = [](const AnsiString& name, const AnsiString& masks, const foundation::StopCallback& stop,
                                std::vector<AnsiString>& files) {
        return projects::ListProjectFiles(projects::ProjectList(), name, masks, stop, files);
    };
    tools::ui::SetToolProjects(std::move(toolProjects));
    window.SetCommand("PMNU_Project_FormatCode", [&window] {
        // The dialog lives on the stack for one modal run, and ChooseProject has to come before
        // RunModal, which returns only when the dialog is closed.
        tools::ui::TFRM_CodeFormat dialog(&window);
        dialog.ChooseProject();
        platform::RunModal(dialog);
    });
    window.SetCommand("MMNU_Pis_TypoCorr_CurrentProject", [&window] {
        tools::ui::TFRM_TypoCorr dialog(&window);
        dialog.ChooseProject();
        platform::RunModal(dialog);
    });
}

} // namespace app::program
