// Small pieces the definition editors build their forms and messages from.
#pragma once

#include <string>

#include "foundation/ansi_string.h"

class QLineEdit;
class QToolButton;
class QWidget;

namespace settings::ui {

// A named tool button with its text and hint (UTF-8).
QToolButton* EditorTool(QWidget* parent, const char* name, const char* text, const char* hint);
QLineEdit* EditorLineEdit(QWidget* parent, const char* name);
// A message (UTF-8) with its "%s" filled by a program text.
std::string FillMessage(std::string message, const foundation::AnsiString& value);
// A UTF-8 literal as program text.
foundation::AnsiString AnsiOf(const char* utf8);

} // namespace settings::ui
