// The editor settings (TFRM_SettingsEditor): the page "Ogólne" (editor behaviour, margin,
// indents and tabs, the editor's configuration), "Dokumenty" (opening and saving,
// encodings) and "*.add i inne" (visual editing, companion files), as rows of a settings
// form. Applying sets the shared editor options in one update bracket, so the open editors
// take every change at once, gives open documents the new tab width, writes the store,
// and lets the window follow (folding, tab bar, captions).
#pragma once

#include <functional>

#include "settings/settings_form.h"

namespace settings {

TSettingsForm EditorSettingsForm();

// The window's share of the apply: the code folding of the open documents (it was on
// before the apply, or not), the document tab bar, the tab captions, the editors' view
// options. Installed by the program's wiring.
void SetEditorSettingsAppliedHook(std::function<void(bool foldingWasOn)> hook);

// The items of the open-encoding list and their encoding codes (ISO-8859-1..9, UTF-8).
const std::vector<int>& OpenEncodingCodes();
// The items of the save-encoding list: no conversion, ISO-8859-1..9, UTF-8, UTF-16.
const std::vector<int>& SaveEncodingCodes();
// The list index that shows an encoding code.
int SaveEncodingIndex(int code);

// The fonts the font list offers: every family but the symbol fonts, and the known
// fixed-pitch ones among them. The dialogs give the screen's families before they load.
struct TFontLists {
    std::vector<std::string> all;
    std::vector<std::string> mono;
};
TFontLists BuildFontLists(std::vector<std::string> families);
void SetFontFamilies(std::vector<std::string> families);

// Windows character sets of the font list: names and numbers.
const std::vector<std::pair<std::string, int>>& FontCharsets();

// Whether the text model accepts a tab-stop text ("4", "9,17").
bool TabStopsAccepted(const std::string& text);

} // namespace settings
