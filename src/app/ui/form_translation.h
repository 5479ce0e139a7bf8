// FormTranslation: every window's designed texts in the interface language.
//
// The forms write their labels, buttons, titles and tips in Polish, the language of the
// source. As a window (or a panel, a menu, a message) is shown, and again whenever the
// language changes, its texts are looked up in the translation under one context; the
// Polish source is kept on the widget, so switching back restores it exactly. Texts built
// with arguments are matched against the translation's texts with placeholders.
#pragma once

#include <functional>

class QAbstractItemView;
class QComboBox;
class QModelIndex;
class QObject;
class QString;
class QWidget;

namespace app {

// The translation context of the forms' texts.
inline constexpr char kFormsContext[] = "Vorlan";

// Watches the application's widgets from now on.
void InstallFormTranslation();

// Puts the texts of the widget and its children into the active language now.
void TranslateWidgetTree(QWidget* root);

// Marks the widget and its children as shown in the active language without looking their
// texts up: for menus a form fills with the user's own names (projects, mappings), which
// must never be taken for designed texts.
void MarkTranslated(QWidget* root);

// A designed text in the active language: exact, else through a text with placeholders
// (%1..%9, %s, %d); unknown texts come back unchanged.
QString TranslateFormText(const QString& source);

// Items of lists, trees and combo boxes are translated as they are painted: their data
// stays the Polish source, which the code reads and compares. The text a view shows for
// an item, and the text a closed combo box shows:
QString ShownItemText(const QAbstractItemView* view, const QModelIndex& index);
QString ShownComboText(const QComboBox* combo);

// Calls refresh after every change of the interface language while context lives: for
// texts a form builds from pieces, which the translation of shown texts cannot redo.
void WhenLanguageChanges(QObject* context, std::function<void()> refresh);

} // namespace app
