#include "projects/project_switch.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "foundation/files.h"
#include "platform/ansi_text.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"

namespace projects {

namespace {
// The program's own texts are written as UTF-8 here.
AnsiString ProjectSwitchT(const char* text) { return platform::Utf8ToAnsi(text); }
} // namespace

AnsiString MissingRootQuestion() {
    return ProjectSwitchT("Folder nadrzędny wybranego projektu nie istnieje!\r\nCzy chcesz usunąć ten projekt z listy?\r\n\r\nJeżeli wybierzesz NIE, będziesz musiał wskazać nową lokalizację folderu nadrzędnego.");
}

AnsiString QueueRunningMessage() {
    return ProjectSwitchT("Nie można przełączyć projektu, gdy kolejka publikacji plików jest w trakcie wykonywania, a opcja "
             "pamiętania kolejki plików dla projektów jest włączona!");
}

namespace {

AnsiString ProjectSwitchLower(AnsiString text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool SameText(const AnsiString& a, const AnsiString& b) { return ProjectSwitchLower(a) == ProjectSwitchLower(b); }

// The documents view is no project for the list, but the menu still names it.
bool& DocumentsViewShown() {
    static bool shown = false;
    return shown;
}

void SetCaption(const AnsiString& name) {
    if (SwitchHooks().setMenuCaption) SwitchHooks().setMenuCaption(ProjectMenuCaption(name));
}

void Changed(bool reload) {
    if (SwitchHooks().activeProjectChanged) SwitchHooks().activeProjectChanged(!reload);
}

void ActivateNone(TProjects& list, bool documentsView, bool reload) {
    const TSwitchHooks& h = SwitchHooks();
    list.ActiveName.clear();
    DocumentsViewShown() = documentsView;
    if (h.showFolder) {
        AnsiString selected = foundation::ReadSettingString("Main", "ServiceStartFolder", "");
        if (selected.empty() || !foundation::DirExistsSafe(selected)) selected = foundation::GetMyDocumentsDir();
        h.showFolder(documentsView ? foundation::GetMyDocumentsDir() : AnsiString("/"), selected);
    }
    SetCaption(documentsView ? AnsiString(kDocumentsViewName) : AnsiString());
    Changed(reload);
}

void ActivateProject(TProjects& list, const AnsiString& name, bool reload) {
    const TSwitchHooks& h = SwitchHooks();
    TProject* project = list.FindProject(name);
    if (!project) {
        ActivateNone(list, false, reload);
        return;
    }
    if (!foundation::DirExistsSafe(project->RootDir)) {
        const int answer = h.askMissingRoot ? h.askMissingRoot(project->Name) : 2;
        if (answer == 0) {
            const AnsiString doomed = project->Name;  // the store frees the project
            list.DeleteProject(doomed);
            ActivateNone(list, false, false);
            return;
        }
        if (answer != 1 || !h.editProperties || !h.editProperties(project->Name) ||
            !(project = list.FindProject(name)) || !foundation::DirExistsSafe(project->RootDir)) {
            ActivateNone(list, false, false);
            return;
        }
    }
    const AnsiString newName = project->Name;
    if (!reload && h.exchangeDocuments && foundation::ReadSettingInteger("Main", "RememberOpened", 1) == 2 &&
        !h.exchangeDocuments(list.ActiveName, project)) {
        SetCaption(list.ActiveName);
        return;
    }
    list.ActiveName = newName;
    DocumentsViewShown() = false;
    if (h.showFolder) {
        const AnsiString start = project->StartDir;
        h.showFolder(project->RootDir, !start.empty() && foundation::DirExistsSafe(start) ? start : project->RootDir);
    }
    if (project->UsedFileFilterIndex >= 1 && project->UsedFileFilterIndex <= 7 && h.applyFileFilter)
        h.applyFileFilter(project->UsedFileFilterIndex);
    if (!project->AutoServerName.empty() && h.serverExists && !h.serverExists(project->AutoServerName)) {
        if (h.showError)
            h.showError(ProjectSwitchT("Nie znaleziono ustawień serwera o nazwie \"") + project->AutoServerName +
                        ProjectSwitchT("\", który był przypisany do bieżącego projektu.\r\nAutomatyczne przełączanie serwerów po wybraniu tego projektu zostało wyłączone."));
        project->AutoServer = false;
        project->AutoServerName.clear();
    } else if (project->AutoServer && !project->AutoServerName.empty() &&
               !SameText(project->AutoServerName, foundation::ReadSettingString("Main", "FTP_SelectedServerName", ""))) {
        if (h.selectServer)
            h.selectServer(project->AutoServerName);
        else
            foundation::WriteSettingString("Main", "FTP_SelectedServerName", project->AutoServerName);
    }
    SetCaption(newName);
    Changed(reload);
}

} // namespace

void SetSwitchHooks(TSwitchHooks hooks) { SwitchHooks() = std::move(hooks); }

TSwitchHooks& SwitchHooks() {
    static TSwitchHooks hooks;
    return hooks;
}

AnsiString ProjectMenuCaption(const AnsiString& name) {
    if (name.empty()) return ProjectSwitchT("Lista plików");
    if (name == kDocumentsViewName) return "Moje projekty";
    return name;
}

void SwitchToProject(TProjects& list, const AnsiString& name, bool reload, bool force, bool resetRoot) {
    const TSwitchHooks& h = SwitchHooks();
    if (h.consoleBusy && h.consoleBusy()) return;
    const bool documentsView = name == kDocumentsViewName;
    // Each project keeps its own queue: the one of the project being left is saved, and the
    // now active one's is loaded after the switch; never while a run uses it.
    const bool ownQueues = foundation::ReadSettingBool("Main", "QueueForProjects", false);
    const bool queueRuns = ownQueues && h.queueRunning && h.queueRunning();
    if (queueRuns && !SameText(documentsView ? AnsiString() : name, list.ActiveName)) {
        if (h.showInfo) h.showInfo(QueueRunningMessage());
        return;
    }
    if (ownQueues && !queueRuns && h.saveQueue) h.saveQueue();
    const auto loadQueue = [&] {
        if (ownQueues && !queueRuns && h.loadQueue) h.loadQueue();
    };
    const bool same = documentsView ? (list.ActiveName.empty() && DocumentsViewShown())
                                    : (SameText(name, list.ActiveName) && (!name.empty() || !DocumentsViewShown()));
    if (same && (!force || resetRoot)) {
        SetCaption(DocumentsViewShown() ? AnsiString(kDocumentsViewName) : list.ActiveName);
        if (!reload && !resetRoot) return;
        if (reload && h.activeProjectChanged) {
            // The reload's notice comes first; the switch runs even when it fails.
            try {
                h.activeProjectChanged(false);
            } catch (...) {
                if (documentsView || list.ActiveName.empty())
                    ActivateNone(list, documentsView, true);
                else
                    ActivateProject(list, list.ActiveName, true);
                loadQueue();
                throw;
            }
        }
        if (!reload) return;
    }
    if (documentsView || name.empty())
        ActivateNone(list, documentsView, reload);
    else
        ActivateProject(list, name, reload);
    loadQueue();
}

std::vector<TProjectMenuEntry> BuildProjectListMenu(const TProjects& list) {
    std::vector<TProjectMenuEntry> menu;
    const bool none = list.ActiveName.empty();
    menu.push_back({TProjectMenuEntry::Item, "PMNU_ProjectList_FilesList", ProjectSwitchT("Lista plików"), "", kNoProjectTag,
                    none && !DocumentsViewShown(), false, {}});
    menu.push_back({TProjectMenuEntry::Item, "PMNU_ProjectList_DocumentsList", "Moje projekty", "", kDocumentsViewTag,
                    none && DocumentsViewShown(), false, {}});
    if (list.GetCount() == 0) return menu;
    menu.push_back({TProjectMenuEntry::Separator, "PMNU_ProjectList_Separator", "", "", 0, false, false, {}});
    std::vector<AnsiString> groups;
    for (int i = 0; i < list.GetCount(); ++i) {
        const AnsiString& group = list.GetProject(i)->GroupName;
        if (group.empty()) continue;
        if (std::none_of(groups.begin(), groups.end(), [&](const AnsiString& g) { return SameText(g, group); }))
            groups.push_back(group);
    }
    std::sort(groups.begin(), groups.end(), [](const AnsiString& a, const AnsiString& b) { return ProjectSwitchLower(a) < ProjectSwitchLower(b); });
    std::vector<TProjectMenuEntry> groupEntries;
    for (size_t n = 0; n < groups.size(); ++n)
        groupEntries.push_back({TProjectMenuEntry::Group, "PMNU_ProjectList_Group_" + std::to_string(n),
                                "Grupa: " + groups[n], ProjectSwitchT("Wyświetl projekty z grupy: ") + groups[n], kGroupTag, false, false, {}});
    std::vector<TProjectMenuEntry> loose;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TProject& p = *list.GetProject(i);
        const bool active = p.Name == list.ActiveName;
        TProjectMenuEntry item{TProjectMenuEntry::Item, "PMNU_ProjectList_Item_" + std::to_string(i), p.Name,
                               ProjectSwitchT("Przełącz na projekt: ") + p.Name, i, active, active, {}};
        if (p.GroupName.empty()) {
            loose.push_back(item);
            continue;
        }
        for (size_t n = 0; n < groups.size(); ++n)
            if (SameText(groups[n], p.GroupName)) {
                groupEntries[n].items.push_back(item);
                if (active) groupEntries[n].checked = groupEntries[n].isDefault = true;
            }
    }
    menu.insert(menu.end(), groupEntries.begin(), groupEntries.end());
    if (!groups.empty())
        menu.push_back({TProjectMenuEntry::Separator, "PMNU_ProjectList_GroupSeparator", "", "", 0, false, false, {}});
    menu.insert(menu.end(), loose.begin(), loose.end());
    return menu;
}

AnsiString ProjectNameForMenuTag(const TProjects& list, int tag) {
    if (tag == kNoProjectTag) return "";
    if (tag == kDocumentsViewTag) return kDocumentsViewName;
    return list.GetProjectName(tag);
}

} // namespace projects
