// What the files of the tag-definition editor (TFRM_TagDefDlg, TFRM_TagDefPropDlg) share: short texts, tool buttons, fields, the name check.
#pragma once

#include <string>
#include <utility>

#include "foundation/ansi_string.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"

class QLineEdit;
class QToolButton;
class QWidget;

namespace settings::ui {

inline AnsiString A(const char* utf8) { return AnsiOf(utf8); }
inline std::string Fill(std::string message, const AnsiString& value) { return FillMessage(std::move(message), value); }
inline QToolButton* Tool(QWidget* parent, const char* name, const char* text, const char* hint) {
    return EditorTool(parent, name, text, hint);
}
inline QLineEdit* LineEdit(QWidget* parent, const char* name) { return EditorLineEdit(parent, name); }

inline constexpr const char* kRefusedChars = kForbiddenNameChars;

// A typed name: trimmed; empty cancels. False (after the warning) when refused.
inline bool TakeName(AnsiString& name, const char* refusal, QWidget* owner) {
    name = TrimText(name);
    if (name.empty()) return false;
    if (!IsValidItemName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill(refusal, kRefusedChars), owner);
        return false;
    }
    return true;
}

} // namespace settings::ui
