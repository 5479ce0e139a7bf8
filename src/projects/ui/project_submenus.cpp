/*
 * Wires the project menu's clean-up, application and preview-mapping items to the active project.
 * InstallProjectSubmenus registers the commands with their conditions on the main window, and the
 * handlers look the active project up afresh when they run, so no project pointer is kept between
 * clicks. Application commands go to the terminal as argument lists, while a clean-up asks first,
 * then searches the project's root folder and moves the matches to the trash. The mapping menus
 * are rebuilt on each opening from the project list and the two stored names of the chosen
 * mapping.
 */
#include "projects/ui/project_submenus.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QString>

#include "app/file_explorer.h"
#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "documents/file_objects.h"
#include "foundation/escaping.h"
#include "foundation/folder_walk.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "panels/console_runner.h"
#include "platform/ansi_text.h"
#include "projects/active_project.h"
#include "projects/node_tools.h"
#include "projects/project_cleanup.h"
#include "projects/project_paths.h"

namespace projects::ui {

namespace {

using foundation::AnsiString;

QString ProjectSubmenusQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
std::string ProjectSubmenusU(const AnsiString& text) { return ProjectSubmenusQ(text).toStdString(); }
QString Tr(const char* utf8) { return app::TrText("TMainFormx", utf8); }

// A designed text in the interface language with its "%s" and "%d" filled in turn.
std::string Fill(const char* utf8, const std::vector<std::string>& values) {
    // The text is translated before filling, so the lookup sees the bare pattern and never the
    // user's names. A translation has to keep the placeholders in the same order, because values
    // are matched by position only.
    std::string text = Tr(utf8).toStdString();
    size_t from = 0;
    for (const std::string& value : values) {
        // The search resumes after the last inserted value, so a percent sign inside a project
        // name is not taken for a placeholder.
        size_t at = text.find('%', from);
        while (at != std::string::npos && at + 1 < text.size() && text[at + 1] != 's' && text[at + 1] != 'd')
            at = text.find('%', at + 1);
        // Surplus values are dropped when the text has no placeholder left; surplus placeholders
        // stay in the text as they are.
        if (at == std::string::npos || at + 1 >= text.size()) break;
        text.replace(at, 2, value);
        from = at + value.size();
    }
    return text;
}

// Null stands both for no active project and for one that is not an application, so callers need a
// single test.
const TProject* ActiveApp() {
    const TProject* p = ActiveProject();
    return p && p->IsNodeApp() ? p : nullptr;
}

void RunAppCommand(TAppCommand command) {
    const TProject* p = ActiveProject();
    if (!p) return;
    // Fixed program names with their arguments as a list: no shell sees the project's data.
    const std::vector<AnsiString> args = ProjectAppCommand(*p, command);
    // An empty list means the project has no such command. The menu condition in
    // InstallProjectSubmenus makes the same test, so item and action agree.
    if (args.empty()) return;
    RunInTerminal(p->RootDir, panels::TConsoleCommand::Program(args));
}

QAction* AddRadio(QMenu* menu, QActionGroup* group, const QString& caption, const QString& name) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    item->setCheckable(true);
    group->addAction(item);
    return item;
}

void FillMappingMenu(QMenu* menu, const std::function<void()>& refreshPreviews) {
    // The project submenus of the last opening go with their items.
    for (QMenu* old : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        // QMenu::clear() deletes only actions the menu owns, and a submenu's action belongs to the
        // submenu. Without this loop the old submenus would pile up as children with each opening.
        menu->removeAction(old->menuAction());
        old->deleteLater();
    }
    menu->clear();
    // One group spans the "off" item and the items of every project submenu, so a choice in one
    // project unchecks the choice in another.
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // The callback is captured by value because the menu items outlive this call.
    const auto chosen = [refreshPreviews](const AnsiString& project, const AnsiString& mapping) {
        ChoosePreviewMapping(ProjectList(), project, mapping);
        const documents::TFileObjects& docs = documents::FileObjects();
        if (refreshPreviews && docs.GetDocument(docs.GetActiveIndex())) refreshPreviews();
    };
    QAction* off = AddRadio(menu, group, Tr("Mapowanie wyłączone"), "PMNU_Mapping_Off");
    // Two empty names stand for no mapping.
    QObject::connect(off, &QAction::triggered, menu, [chosen] { chosen({}, {}); });
    const AnsiString storedProject = foundation::ReadSettingString("Main", "ActiveMapping_ProjectName", "");
    const AnsiString storedMapping = foundation::ReadSettingString("Main", "ActiveMapping_MappingName", "");
    bool anyChecked = false, line = false;
    TProjects& list = ProjectList();
    for (int i = 0; i < list.GetCount(); ++i) {
        const TProject* p = list.GetProject(i);
        // A project without mappings gets no submenu, and the separator waits for the first
        // project that has some. If only the project at index 2 has mappings, the menu shows
        // "off", the line and PMNU_Mapping_2 with items PMNU_Mapping_2_0, PMNU_Mapping_2_1 and so
        // on.
        if (!p || p->Mappings.empty()) continue;
        if (!line) {
            menu->addSeparator()->setObjectName("PMNU_Mapping_Line");
            line = true;
        }
        const QString name = QStringLiteral("PMNU_Mapping_%1").arg(i);
        QMenu* sub = menu->addMenu(platform::PlainCaption(ProjectSubmenusQ(p->Name)));
        sub->setObjectName(name);
        // The active project's submenu is marked.
        sub->menuAction()->setCheckable(true);
        // This tick is outside the radio group: it shows which project is active, not which
        // mapping is chosen.
        sub->menuAction()->setChecked(p->Name == list.ActiveName);
        for (int j = 0; j < p->GetMappingCount(); ++j) {
            const TMappingInfo& mapping = p->Mappings[static_cast<size_t>(j)];
            QAction* item = AddRadio(sub, group, platform::PlainCaption(ProjectSubmenusQ(mapping.Name)), name + QStringLiteral("_%1").arg(j));
            // Both names must match, since two projects may use the same mapping name.
            if (language::SameText(p->Name, storedProject) && language::SameText(mapping.Name, storedMapping)) {
                item->setChecked(true);
                anyChecked = true;
            }
            QObject::connect(item, &QAction::triggered, menu,
                             [chosen, project = p->Name, mappingName = mapping.Name] { chosen(project, mappingName); });
        }
    }
    // Known only after the loop: a stored mapping that was renamed or removed matches nothing, and
    // then "off" is shown as chosen.
    off->setChecked(!anyChecked);
    // Project and mapping names are the user's: never looked up as designed texts.
    app::MarkTranslated(menu);
}

} // namespace

void CleanupProject(app::TMainFormx& window, int tag) {
    const TProject* p = ActiveProject();
    const TCleanupKind* kind = FindCleanupKind(tag);
    if (!p || p->RootDir.empty() || !kind) return;
    // Copied before the question, because a dialog handles events while it is open and the project
    // behind the pointer could change meanwhile.
    const AnsiString root = p->RootDir;
    const AnsiString masks = kind->masks;
    // Fill works by position: the question for tag 1 takes just the project name, the others take
    // the masks first and the name second.
    const std::string question = kind->tag == 1 ? Fill(CleanupQuestion(*kind), {ProjectSubmenusU(p->Name)})
                                                : Fill(CleanupQuestion(*kind), {masks, ProjectSubmenusU(p->Name)});
    if (foundation::AskQuestionDlg("", question, foundation::kAskYesNo, &window) != 1) return;
    try {
        int removed = 0;
        bool found = false;
        {
            // The enclosing block closes the busy window before the result message opens, also
            // when an exception is thrown.
            foundation::TBusyDlg busy(&window);
            busy.SetLine1(QString::fromStdString(Fill("Oczyszczanie projektu z plików %s", {masks})));
            busy.show();
            // Handling events here lets the window repaint and take the user's click on stop; both
            // the search and the removal loop call it.
            const auto stop = [&busy] {
                QApplication::processEvents();
                return busy.StopRequested() || busy.Stopped;
            };
            std::vector<AnsiString> files;
            foundation::FindFilesAbortable(root, masks, true, files, stop);
            found = !files.empty();
            for (size_t i = 0; i < files.size() && !busy.Stopped; ++i) {
                busy.SetLine2(ProjectSubmenusQ(files[i]));
                // Multiplied before dividing, as integer division first would give 0 until the
                // last file. Three files give 33, 66 and 100.
                busy.SetProgress(static_cast<int>((i + 1) * 100 / files.size()));
                // Asked before the move, so a stop leaves the file just named in place; files
                // already moved stay in the trash.
                if (stop()) break;
                // Into the trash, where the user can still get a file back.
                if (app::MoveToTrash({files[i]})) ++removed;
            }
        }
        // Tests what was found, not what was removed: if matches exist but none could be moved,
        // the message reports 0 removed files instead of claiming there were none.
        if (found)
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       Fill(foundation::SelectPluralForm(removed, "Usunięto %d plik %s.", "Usunięto %d pliki %s.",
                                                                         "Usunięto %d plików %s.")
                                                .c_str(),
                                            {std::to_string(removed), masks}),
                                       &window);
        else
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       Fill("W bieżącym projekcie nie znaleziono żadnych plików %s", {masks}), &window);
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   "Wystąpił podczas oczyszczania projektu. Operacja została przerwana", &window);
    }
}

// Call it once, after the menus are built: menus are found by object name, missing ones are passed
// over, and a second call would connect the handlers twice.
void InstallProjectSubmenus(app::TMainFormx& window, std::function<void()> refreshPreviews) {
    const struct {
        const char* action;
        int tag;
    } cleanups[] = {{"PMNU_Project_Cleanup_Add", 1}, {"PMNU_Project_Cleanup_Bak", 2}, {"PMNU_Project_Cleanup_Tmp", 3},
                    {"PMNU_Project_Cleanup_All", 4}};
    for (const auto& c : cleanups) {
        // The tag is copied since the table is local to this function; the window is held by
        // reference and must outlive its commands.
        window.SetCommand(c.action, [&window, tag = c.tag] { CleanupProject(window, tag); });
        window.SetCommandCondition(c.action, [] { return ActiveProject() != nullptr; });
    }
    const struct {
        const char* action;
        TAppCommand command;
    } apps[] = {{"PMNU_Project_App_RunApp", TAppCommand::Run},
                {"PMNU_Project_App_BuildApp", TAppCommand::Build},
                {"PMNU_Project_App_ShowPlatforms", TAppCommand::Platforms},
                {"PMNU_Project_App_ShowPlugins", TAppCommand::Plugins}};
    for (const auto& a : apps) {
        window.SetCommand(a.action, [command = a.command] { RunAppCommand(command); });
        window.SetCommandCondition(a.action, [command = a.command] {
            const TProject* p = ActiveApp();
            return p && !ProjectAppCommand(*p, command).empty();
        });
    }
    // The application submenu works for application projects; building and the lists are
    // Cordova's only.
    if (auto* projectsMenu = window.findChild<QMenu*>("MainMenu_Plik_Projects")) {
        // Evaluated on each opening, because the active project can change in between. Without an
        // application project the submenu is disabled and the three Cordova items are hidden.
        QObject::connect(projectsMenu, &QMenu::aboutToShow, projectsMenu, [&window] {
            const TProject* p = ActiveApp();
            if (auto* appsMenu = window.findChild<QMenu*>("PMNU_Project_Apps")) appsMenu->menuAction()->setEnabled(p != nullptr);
            for (const char* name : {"PMNU_Project_App_BuildApp", "PMNU_Project_App_ShowPlatforms", "PMNU_Project_App_ShowPlugins"})
                if (QAction* action = window.Action(name)) action->setVisible(p && p->isCordovaApp);
            window.UpdateEditorActions();
        });
    }
    // Several menus may carry the same name, so each one found gets its own connection and fills
    // itself.
    for (const char* name : {"Mapping_Submenu", "PMNU_View_Mappings"})
        for (QMenu* menu : window.findChildren<QMenu*>(name))
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, refreshPreviews] { FillMappingMenu(menu, refreshPreviews); });
}

} // namespace projects::ui
