// Builders and texts the definition editors share (TFRM_TagDefDlg, TFRM_SyntaxSchemeEditor and the language data editors).
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

class QBoxLayout;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QString;
class QToolButton;
class QTreeWidget;
class QWidget;

namespace settings::ui {

// A named tool button with its text and hint (UTF-8).
QToolButton* EditorTool(QWidget* parent, const char* name, const char* text, const char* hint);
QLineEdit* EditorLineEdit(QWidget* parent, const char* name);
// A named push button that never takes Enter from the dialog.
QPushButton* EditorButton(QWidget* parent, const char* name, const char* caption);
// An editable list of suggestions that starts empty.
QComboBox* EditorEditableList(QWidget* parent, const char* name, std::initializer_list<const char*> items);
// A flat list sorted by its first column, with the captions (UTF-8) of its columns.
QTreeWidget* EditorSortedList(QWidget* parent, const char* name, std::initializer_list<const char*> headers);
// The rows "name=value" of a two-column list, added after its rows and read back.
void AddNameValueRows(QTreeWidget* list, const std::vector<foundation::AnsiString>& rows);
std::vector<foundation::AnsiString> NameValueRows(const QTreeWidget* list);
// The buttons in a row, pushed to the left.
QHBoxLayout* EditorButtonBar(std::initializer_list<QPushButton*> buttons);
// OK, Cancel and Help of an item dialog; OK runs `accepted`, which closes the dialog itself.
QDialogButtonBox* EditorDialogButtons(QDialog* dialog, int helpTopic, std::function<void()> accepted);
// Close and Help at the bottom right of an editor window.
void AddCloseAndHelp(QDialog* dialog, QBoxLayout* layout, int helpTopic);
// The warning that turns down what was typed.
void Refuse(QWidget* owner, const char* text);
// A message (UTF-8) with its "%s" filled by a program text.
std::string FillMessage(std::string message, const foundation::AnsiString& value);
// A UTF-8 literal as program text.
foundation::AnsiString AnsiOf(const char* utf8);
// Program text into a widget and back.
QString AnsiQ(const foundation::AnsiString& text);
foundation::AnsiString QAnsi(const QString& text);

} // namespace settings::ui
