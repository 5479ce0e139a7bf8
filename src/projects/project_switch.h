// Switching the active project: the one switch every caller goes through (the project list
// menu, deleting and renaming, the properties dialog, start-up), and the model of the
// project list menu. The window's side (documents, file panel, remote panel, boxes) comes
// in through hooks.
#pragma once

#include <functional>
#include <vector>

#include "projects/project_store.h"

namespace projects {

// The name that asks for the personal-documents view.
inline constexpr const char* kDocumentsViewName = "HVUVGAYF_LGYC_M7VXTV63";
inline constexpr int kNoProjectTag = 9999;
inline constexpr int kDocumentsViewTag = 9998;
inline constexpr int kGroupTag = -1;

struct TSwitchHooks {
    // A terminal or Node.js process is running: the switch is refused (the hook tells the user).
    std::function<bool()> consoleBusy;
    // Stores the open documents in the project being left and opens the new project's;
    // false when the user cancelled closing a document.
    std::function<bool(const AnsiString& oldName, const TProject* newProject)> exchangeDocuments;
    // Roots the file panel: the folder, and the folder selected in it.
    std::function<void(const AnsiString& root, const AnsiString& selected)> showFolder;
    // The file panel's filter item (1 to 7).
    std::function<void(int filterIndex)> applyFileFilter;
    // The root folder of the named project is missing: 0 delete it, 1 give a new location,
    // 2 cancel.
    std::function<int(const AnsiString& name)> askMissingRoot;
    // Opens the properties dialog on the project; true on OK.
    std::function<bool(const AnsiString& name)> editProperties;
    std::function<void(const AnsiString& caption)> setMenuCaption;
    // Whether a server definition of that name exists.
    std::function<bool(const AnsiString& serverName)> serverExists;
    // Switches the remote panel (or its setting) to the server.
    std::function<void(const AnsiString& serverName)> selectServer;
    std::function<void(const AnsiString& text)> showError;
    // The publishing queue, when each project keeps its own (Main/QueueForProjects): whether a
    // run is going on, and saving and loading it for the active project of the moment.
    std::function<bool()> queueRunning;
    std::function<void()> saveQueue, loadQueue;
    std::function<void(const AnsiString& text)> showInfo;
    // Runs after every switch; false for a reload.
    std::function<void(bool withList)> activeProjectChanged;
};
void SetSwitchHooks(TSwitchHooks hooks);
TSwitchHooks& SwitchHooks();

// The caption of the project list menu for an active name.
AnsiString ProjectMenuCaption(const AnsiString& name);

// The whole switch; reload re-runs it for the same project after its properties changed,
// force runs it for an unchanged name, resetRoot roots the file panel at the file system
// first. A refused switch leaves the previous project active.
void SwitchToProject(TProjects& list, const AnsiString& name, bool reload = false, bool force = false,
                     bool resetRoot = false);

// The text shown when a switch waits for the running publishing queue.
AnsiString QueueRunningMessage();

// The text of the missing-root-folder question.
AnsiString MissingRootQuestion();

// One entry of the project list menu, in menu order.
struct TProjectMenuEntry {
    enum Kind { Item, Separator, Group } kind = Item;
    AnsiString name;     // object name
    AnsiString caption;
    AnsiString hint;
    int tag = 0;
    bool checked = false;
    bool isDefault = false;
    std::vector<TProjectMenuEntry> items;  // a group's projects
};
std::vector<TProjectMenuEntry> BuildProjectListMenu(const TProjects& list);
// What a click on an item with that tag switches to ("" for no project).
AnsiString ProjectNameForMenuTag(const TProjects& list, int tag);

} // namespace projects
