// The program's settings at start: the scheme registry's defaults where its keys are
// missing, then every option of Main and Editor from the store (defaults where nothing is
// stored). Run once before the main window is shown; a first start writes the options
// back, so that the store holds this version's defaults.
//
// SaveMainSettings writes everything back: every option of Main and Editor, the editor's
// own options and the to-do colours, the external tools and browsers, the interface
// language, and what the main window and the higher subsystems keep (their savers). The
// main window runs it when it closes; a settings dialog runs it when the user commits.
#pragma once

#include <functional>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// `migrateOldSettings` runs on the first start of this major version (no Editor key yet),
// before the defaults are written; it may be empty. Answers whether this was such a start.
bool LoadMainSettings(const std::function<void()>& migrateOldSettings = {});

// Writes every setting held in memory back to the store, in one transaction. Safe to run
// any number of times; twice in a row with no change writes the same values. What was
// never read in this run (the options before LoadMainSettings) is not written.
void SaveMainSettings();

// A part of the program that keeps settings of its own in memory (the main window's
// layout, the transfer queue, the auto-correction table, ...) writes them when the
// settings are saved. The savers run inside the save's transaction, in the order they
// were added; the returned number removes one again.
int AddSettingsSaver(std::function<void()> saver);
void RemoveSettingsSaver(int id);

// The external tools, one line each ended by CR: program path "%" caption "%" a third
// field "%" parameters (a blank field is a single blank). Stored under Add_Tools\Other,
// one value per tool named by its caption: path "^" third field "^" parameters.
extern AnsiString ExternalToolsList;
// The browsers, lines separated by CR in memory, by TAB in Add_Tools/Browsers. Empty
// means: detect the browsers again.
extern AnsiString BrowsersList;

// The two conversions between the store and memory.
AnsiString ToolLineFromStored(const AnsiString& caption, const AnsiString& stored);
void SaveExternalTools(const AnsiString& toolsList);

} // namespace app
