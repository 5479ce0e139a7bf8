// The checks of the mapping dialog's OK, in their order, and the defaults it fills in:
// a preview mapping of a project, a publishing entry, or a server's preview mapping.
#pragma once

#include <functional>
#include <vector>

#include "projects/project_store.h"

namespace projects {

enum class TMappingMode { Mapping, Publishing, ServerMapping };

struct TMappingInput {
    TMappingMode mode = TMappingMode::Mapping;
    AnsiString name;        // mapping mode
    AnsiString serverName;  // publishing mode: the selected server ("" none)
    AnsiString from;        // the project folder, or the folder on the server
    AnsiString to;          // the address, or the folder on the server (publishing)
    AnsiString projectName; // empty: no folder is checked against a project
    bool checkMappingNames = false;
    std::vector<AnsiString> existingNames;  // the names of the properties dialog's rows
    AnsiString initialName;
    std::function<bool(const AnsiString& folder)> serverFolderTaken;
    std::function<bool(const AnsiString& remoteFolder, const AnsiString& server)> publishingFolderTaken;
};

enum class TMappingFocus { None, Name, From, To };

struct TMappingProblem {
    AnsiString message;          // empty: every check passed
    bool error = false;          // error icon and "Błąd!" instead of information
    TMappingFocus focus = TMappingFocus::None;
};

TMappingProblem CheckMappingInput(const TProjects& list, const TMappingInput& input);

// The boxes' defaults when the dialog is shown (the address of a project folder's mapping
// is made from the root folder's last name).
void FillMappingDefaults(const TProjects& list, TMappingInput& input);

// A project folder chosen in the picker as the folder box shows it ("/" for the root);
// empty when the folder is not inside the project.
AnsiString MappingFolderText(const TProjects& list, const AnsiString& projectName, const AnsiString& folder);

// A remote folder as the publishing list keeps it: "\" becomes "/", a name without any
// slash gets a leading "/", trailing slashes go.
AnsiString CleanRemoteFolder(const AnsiString& folder);

} // namespace projects
