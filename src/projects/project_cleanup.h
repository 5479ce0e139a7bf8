// The clean-up of a project's auxiliary files (state files, backups, temporary files) and
// the Node.js application commands of a project.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

namespace projects {

using foundation::AnsiString;
struct TProject;

// One item of the clean-up submenu: its tag, caption (designed UTF-8 text) and masks.
struct TCleanupKind {
    int tag;
    const char* caption;
    const char* masks;
};
const std::vector<TCleanupKind>& CleanupKinds();
// nullptr for a tag without an item.
const TCleanupKind* FindCleanupKind(int tag);
// The question asked before the clean-up: a designed UTF-8 text whose "%s" take the
// project's name (tag 1), or the masks and then the project's name.
const char* CleanupQuestion(const TCleanupKind& kind);

// The application commands of a Cordova, React Native or Electron project.
enum class TAppCommand { Run, Build, Platforms, Plugins };
// The program and its arguments for the project; empty when the project is no
// application of a kind that has the command (only Cordova builds and lists).
std::vector<AnsiString> ProjectAppCommand(const TProject& project, TAppCommand command);

} // namespace projects
