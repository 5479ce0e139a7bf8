// The editor control options in the settings store (section Editor): the values that
// fill the shared editor and text-model option objects, the editor-surface values kept
// in variables (brackets, split view, line highlight, folding), the to-do colours and
// their text styles. Each value is declared once below with its kind and default.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editor/model/memo_options.h"
#include "editor/view/env_options.h"
#include "foundation/ansi_string.h"

namespace editor {

namespace stored {

// X(kind, variable, default): the value name is the variable's name.
#define VORLAN_EDITOR_SURFACE_OPTIONS(X)                      \
    X(Bool, LineHighlightVisible, true)                       \
    X(Colour, LineHighlightBrushColor, 0x00F4F4F4)            \
    X(Colour, LineHighlightPenColor, 0x00808080)              \
    X(Colour, LineHighlightBrushColorDark, 0x00383838)        \
    X(Colour, LineHighlightPenColorDark, 0x00C0C0C0)          \
    X(Integer, LineHighlightStyle, 2)                         \
    X(Bool, CodeFoldingEnabled, true)                         \
    X(String, CodeFoldingHtmlMode, "conservative")            \
    X(String, CodeFoldingScope, "html_js_php_css")            \
    X(Bool, WordWrap, true)                                   \
    X(Bool, Special, false)                                   \
    X(Bool, UseTTFFontInDCM, true)                            \
    X(Bool, UseTabStopsInsteadOfSpacesInTabs, false)          \
    X(Bool, HighlightedBracket_Enabled, true)                 \
    X(Bool, HighlightedBracketsExcludeComments, false)        \
    X(Bool, HighlightedBracket_FontColor_Enabled, true)       \
    X(Colour, HighlightedBracket_FontColor, 255)              \
    X(Bool, HighlightedBracket_FontBackground_Enabled, false) \
    X(Colour, HighlightedBracket_FontBackground, 0)           \
    X(Bool, HighlightedBracket_Bold, true)                    \
    X(Bool, HighlightedBracket_Italic, false)                 \
    X(Bool, HighlightedBracket_Underline, false)              \
    X(Integer, HighlightedBracket_WhatToHighlight, 15)        \
    X(Integer, MultiEditorHorizontalSplitter, 5000)           \
    X(Integer, MultiEditorVerticalSplitter, 5000)             \
    X(Bool, MultiEditorVerticalSplit, false)

#define VORLAN_STORED_TYPE_Bool bool
#define VORLAN_STORED_TYPE_Integer int32_t
#define VORLAN_STORED_TYPE_Colour int32_t
#define VORLAN_STORED_TYPE_String foundation::AnsiString
#define VORLAN_DECLARE_STORED(kind, var, def) extern VORLAN_STORED_TYPE_##kind var;
VORLAN_EDITOR_SURFACE_OPTIONS(VORLAN_DECLARE_STORED)
#undef VORLAN_DECLARE_STORED

// The colours of the to-do priorities 1 to 10: line (background) and text colour.
extern std::array<int32_t, 10> ToDoLinecolor;
extern std::array<int32_t, 10> ToDoTextcolor;

// Every variable of this unit back to its default.
void ResetEditorStoreOptions();

} // namespace stored

// The section the values live in.
inline constexpr const char* kEditorSection = "Editor";

// Fills the shared editor options, the shared text-model options and the variables of
// this unit from the store. Works once per run (the first call); ResetLoadEditorOptions
// clears the run's marker (the main window's creation does, before its settings load).
// Answers whether it did the work.
bool LoadEditorOptions();
void ResetLoadEditorOptions();
// Whether this run has read them (a save before that would write defaults over the store).
bool EditorOptionsLoaded();
// Writes the same values back from the shared objects and the variables (one batch).
void SaveEditorOptions();

// Installed fonts, for the " CE" fall-back of the font name (none set: every name counts
// as installed).
using TFontInstalledQuery = std::function<bool(const std::string& family)>;
void SetFontInstalledQuery(TFontInstalledQuery query);
// "Courier New CE" -> "Courier New" when only that one is installed.
foundation::AnsiString ResolveEditorFontName(const foundation::AnsiString& name);
// The editor font when the settings name none.
inline constexpr const char* kDefaultEditorFontName = "DejaVu Sans Mono";

// The ten to-do colour pairs into the "TodoPriority1".."TodoPriority10" styles of the
// shared text styles (the styles are added first where missing).
void ApplyTodoPriorityColors(bool updateStyles);
// The index of the shared text style with that name; -1 when none.
int FindTextStyle(const TTextStyles& styles, std::string_view name);

} // namespace editor
