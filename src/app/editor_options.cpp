// The editor option toggles as data (see editor_options.h).
#include "app/editor_options.h"

#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace app {

namespace {
// Moves the editor's switches between the settings store, the in-memory options and the check
// marks of the toggles. Loading fills a TEditorSwitches and two of the global options together;
// each save then writes a single key, so the others stay as stored. The functions that build check
// marks only read what they are given.
constexpr const char* kEditor = "Editor";
}

TEditorSwitches LoadEditorSwitches() {
    TEditorSwitches s;
    s.codeCompletion = foundation::ReadSettingBool(kEditor, "Code_completion", true);
    s.codeInsightHint = foundation::ReadSettingInteger(kEditor, "CodeInsight_Hint", 2);
    // A stored number outside 0 to 2 loads as 2, the same as a missing key: 7 or -1 both give the
    // code-insight list. The store itself is not corrected.
    if (s.codeInsightHint < 0 || s.codeInsightHint > 2) s.codeInsightHint = 2;
    s.codeFolding = foundation::ReadSettingBool(kEditor, "CodeFoldingEnabled", true);
    foundation::Code_completion = s.codeCompletion;
    foundation::CodeInsight_Hint = s.codeInsightHint;
    return s;
}

void SaveCodeCompletion(bool on) {
    foundation::Code_completion = on;
    foundation::WriteSettingBool(kEditor, "Code_completion", on);
}

void SaveCodeInsightHint(int value) {
    foundation::CodeInsight_Hint = value;
    foundation::WriteSettingInteger(kEditor, "CodeInsight_Hint", value);
}

// Sets no in-memory option, so a TEditorSwitches loaded earlier keeps its old codeFolding until
// the caller changes it.
void SaveCodeFolding(bool on) {
    foundation::WriteSettingBool(kEditor, "CodeFoldingEnabled", on);
}

// Hints and code insight are read from one number, so at most one of them starts checked, and 0
// leaves both off.
std::map<std::string, bool> GlobalSwitchChecks(const TEditorSwitches& switches) {
    return {{"BTN_Mini_Autocomplete", switches.codeCompletion},
            {"BTN_Mini_HTMLToolTips", switches.codeInsightHint == 1},
            {"BTN_Mini_CodeInsight", switches.codeInsightHint == 2}};
}

int CodeInsightHintFor(bool hintsOn, bool insightOn) {
    return hintsOn ? 1 : insightOn ? 2 : 0;
}

std::map<std::string, bool> DocumentViewChecks(const documents::TFileObject* doc, const TEditorSwitches& switches) {
    std::map<std::string, bool> checks;
    if (!doc) return checks;
    checks["MMNU_NoWordWrap"] = doc->WordWrap;
    checks["BTN_Mini_BracketHighlighting"] = doc->BracketHighlight;
    checks["BTN_Mini_CodeFolding"] = switches.codeFolding;
    checks["BTN_Mini_LineHighlighting"] = doc->LineHighlight;
    checks["BTN_Mini_Special"] = doc->ShowAllChars;
    checks["ACT_Autocorrect_onoff"] = doc->GetAutoCorrect();
    checks["BTN_Mini_LiveSpell"] = doc->GetLiveSpell();
    checks["BTN_Mini_WysiwygMode"] = doc->IsVisualMode();
    checks["BTN_Mini_DividedEditor_None"] = doc->SplitMode == 0;
    checks["BTN_Mini_DividedEditor_Horizontal"] = doc->SplitMode == 1;
    checks["BTN_Mini_DividedEditor_Vertical"] = doc->SplitMode == 2;
    return checks;
}

} // namespace app
