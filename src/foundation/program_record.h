// The program's record in the settings: the path of the running program file and the
// version that last ran on these settings, and whether they come from before version 6.
#pragma once

#include "foundation/ansi_string.h"

namespace foundation {

// Set at start-up from RecordProgramInfo: the settings were last used by a version older
// than 6 (or none recorded its version). The editor's font starts from its default then.
extern bool SettingsPredateV6;

// Writes ProgramInfo/FullPath and ProgramInfo/VersionNumber for this run; true when no
// version was stored or the stored one, its dots removed, is below 600 (a stored text
// that is no number counts as 600).
bool RecordProgramInfo();

// The stored version text as RecordProgramInfo compares it.
int StoredVersionNumber(const AnsiString& text);

} // namespace foundation
