// The form dialogs' logic (TFormularzFields, TFTextFields, TFSelectFields): FORM with its settings,
// TEXTAREA, SELECT with its options, the quick inserts of form controls, and where a new control
// stands relative to a FORM.
#pragma once

#include <string_view>
#include <vector>

#include "dialogs/tag_dialog_core.h"

namespace dialogs {

inline constexpr const char* kFormularzExclusion = "+ACTION+METHOD+TARGET+ENCTYPE+ACCEPT-CHARSET+STYLE+CLASS+ID+";
inline constexpr const char* kFTextExclusion =
    "+NAME+COLS+ROWS+MAXLENGTH+AUTOFOCUS+REQUIRED+READONLY+DISABLED+WRAP+STYLE+CLASS+ID+";
inline constexpr const char* kFSelectExclusion = "+NAME+SIZE+DISABLED+MULTIPLE+AUTOFOCUS+STYLE+CLASS+ID+";

struct TFormularzFields {
    AnsiString Action;
    int Method = 0;  // 0 GET, 1 POST, -1 none chosen
    AnsiString Enctype, Target, AcceptCharset;
};
void BuildFormTag(const TFormularzFields& fields, TTagDialogCore& core);
void LoadFormTag(const TTag& tag, TFormularzFields& fields, TTagDialogCore& core);
// The main window's texts: with content the whole form replaces the selection (`joined`
// true); without, the start tag and a line break before the selection, the end tag after.
void FormInsertTexts(const TTagDialogCore& core, const AnsiString& content, AnsiString& before, AnsiString& after,
                     bool& joined);

// The quick inserts of the form generator, by item name (TBItem185 ...), formatted for the
// current document; empty for an unknown item.
AnsiString FormQuickInsert(std::string_view item);

struct TFTextFields {
    AnsiString Name;
    int Cols = 0, Rows = 0, MaxLength = 0;
    int Wrap = -1;  // 0 SOFT, 1 HARD
    bool Readonly = false, Disabled = false, Required = false, Autofocus = false;
};
void BuildTextAreaTag(const TFTextFields& fields, TTagDialogCore& core);
void LoadTextAreaTag(const TTag& tag, TFTextFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);

struct TFSelectFields {
    AnsiString Name;
    int Size = 8;
    bool Multiple = false, Disabled = false, Autofocus = false;
    std::vector<std::pair<AnsiString, AnsiString>> Options;  // text, value
};
void BuildSelectTag(const TFSelectFields& fields, TTagDialogCore& core, std::vector<AnsiString>& optionLines);
void LoadSelectTag(const TTag& tag, TFSelectFields& fields, TTagDialogCore& core, std::vector<AnsiString>& badAttributes);
// The one text of a selection list: start tag, the option lines, end tag.
AnsiString SelectInsertText(const TTagDialogCore& core, const std::vector<AnsiString>& optionLines);

// Where the caret line stands: inside a FORM, outside, or in a page without any FORM.
enum class TFormPlacement { Inside, Outside, NoForm };
TFormPlacement FormPlacementAt(const std::vector<AnsiString>& lines, int caretLine);

} // namespace dialogs
