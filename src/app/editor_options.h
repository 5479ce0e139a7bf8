// The editor option toggles as data: the global switches kept in the settings store
// (tag completion, hints or the code-insight list, code folding) and the check mark each
// toggle shows for the current document.
#pragma once

#include <map>
#include <string>

#include "documents/file_object.h"

namespace app {

struct TEditorSwitches {
    bool codeCompletion = true;
    int codeInsightHint = 2;  // 1 hints, 2 the code-insight list, 0 neither
    bool codeFolding = true;
};

// Read from the store (section Editor) into memory, and the one value a toggle changed
// written back at once (the in-memory options follow).
TEditorSwitches LoadEditorSwitches();
void SaveCodeCompletion(bool on);
void SaveCodeInsightHint(int value);
void SaveCodeFolding(bool on);

// The value of CodeInsight_Hint for the states of the two switches: hints win.
int CodeInsightHintFor(bool hintsOn, bool insightOn);

// The check marks of the global switches as they start; afterwards they keep what the user
// set (both hints and code insight may be on: hints win).
std::map<std::string, bool> GlobalSwitchChecks(const TEditorSwitches& switches);
// The check marks of the document's view toggles (none without a document).
std::map<std::string, bool> DocumentViewChecks(const documents::TFileObject* doc, const TEditorSwitches& switches);

} // namespace app
