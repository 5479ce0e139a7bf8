// Pieces the frameset and table editors and the list pickers share: the OK button with its
// menu of markup forms, the fixed sizes of a layout or preview, the style, class and ID
// rows of an element, and the list keys and buttons of the font and value lists.
#pragma once

#include <functional>

#include <QSize>

class QBoxLayout;
class QComboBox;
class QDialog;
class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QToolButton;
class QWidget;

namespace dialogs::ui {

struct TEditorButtons {
    QToolButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};
// OK (its menu "Wstaw w HTML wielkimi literami", "… małymi literami", "Wstaw w XHTML" gives
// the markup form, `defaultMode` in bold; the button itself finishes in the lower-case
// form), Cancel and Help under an editor. No button of the dialog is pressed by Enter.
TEditorButtons AddMarkupOkButtons(QDialog* dialog, QBoxLayout* root, int defaultMode, const std::function<void(int mode)>& finish,
                                  int helpTopic);

// The menu of fixed sizes ("640x480" … "1600x1280") and "Domyślny rozmiar" (an invalid size).
QMenu* FixedSizeMenu(QWidget* owner, const char* name, const std::function<void(QSize size)>& apply);

// The rows "Styl:", "Klasa:" and "ID:" of an element, the first two with their buttons to
// the inline style dialog and the class chooser (for `tagName()`); `changed` runs after a
// button changed a field.
struct TStyleRowNames {
    const char* Style;
    const char* StyleButton;
    const char* Class;
    const char* ClassButton;
    const char* Id;
};
void AddStyleRows(QWidget* owner, QFormLayout* form, QWidget* parent, const TStyleRowNames& names, QLineEdit*& style,
                  QComboBox*& classes, QLineEdit*& id, const std::function<const char*()>& tagName,
                  const std::function<void()>& changed = {});

// A face typed in the combo box added to the list of faces (each drawn in its own font);
// an information message when it is listed already.
void AddFaceRow(QComboBox* font, QListWidget* faces);
// Delete without modifiers runs `remove`, Ctrl+A selects every row; true when taken.
bool ListKey(QListWidget* list, QKeyEvent* key, const std::function<void()>& remove);

} // namespace dialogs::ui
