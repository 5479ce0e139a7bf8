// Switching the running program between the light and the dark look: the application's
// style, the main window and its parts, the toolbars' images and the documents' schemes.
#pragma once

namespace editor {
class TDCMemo;
}

namespace app {

class TMainFormx;

// Turns the whole window to the look foundation::isDarkMode chooses.
void ApplyWholeLook(TMainFormx& window);

// Chooses the look, keeps the choice in the store (Editor/isDarkMode) and applies it.
void SwitchWholeLook(TMainFormx& window, bool dark);

// The editor control's colours of the look (text area, gutter, selection, fold marks).
void ApplyEditorTheme(editor::TDCMemo& memo);

// Re-points every open document at the scheme of the current look ("HTML" or
// "HTML - dark").
void ApplySchemesForLook();

} // namespace app
