// The one base of the tag dialogs: the OK button with its insert-as menu, Cancel and
// Help, the style panel ("Styl elementu") and the attribute grid of the attributes the
// dialog does not edit itself. Each dialog gives its policy (element, exclusion list,
// menu flags, help topic), puts its own controls into Content, and builds its tag in
// BuildTag through its logic function.
#pragma once

#include <QDialog>

#include "dialogs/tag_dialog_core.h"
#include "panels/attribute_grid.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;
class QVBoxLayout;

namespace panels::ui {
class TTagInsp_Frame;
}

namespace dialogs::ui {

struct TTagDialogPolicy {
    const char* TagName;     // upper case
    const char* Exclusion;
    const char* FormName;    // the designed class name without its "T"
    const char* Caption;     // UTF-8
    bool NoScriptForms = false;
    bool NoScriptLanguages = false;
    bool AskInMenu = true;
    bool Grid = true;
    bool DuplicateIdCheck = true;
    bool StylePanel = true;
    int HelpTopic = 0;
    bool HasInsertMenu = true;
    bool GridCollapsed = true;
};

class TTagDialog : public QDialog {
public:
    TTagDialog(const TTagDialogPolicy& policy, QWidget* parent);
    ~TTagDialog() override;

    TTagDialogCore Core;

    QToolButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;
    QPushButton* Przycisk_Pomoc = nullptr;
    QGroupBox* PNL_Style = nullptr;
    QLineEdit* EDT_Style = nullptr;
    QComboBox* EDT_Class = nullptr;
    QLineEdit* EDT_ID = nullptr;
    QToolButton* BTN_Style = nullptr;
    QToolButton* BTN_Class = nullptr;
    // The element the class chooser lists classes for (empty: the dialog's own).
    AnsiString ClassChooserTag;
    QGroupBox* PNL_OtherTags = nullptr;
    // The grid of the attributes and events the dialog does not edit itself, each row with
    // the editor of its value type.
    panels::TAttributeGrid InspGrid;
    panels::ui::TTagInsp_Frame* TagInspFrame = nullptr;
    QMenu* InsertMenu = nullptr;

    // Loads a tag of the document for re-editing (the dialog's own fields, then the
    // shared ones).
    virtual void LoadTag(const TTag& tag) = 0;
    void Przycisk_OKClick();
    void PMNU_Insert_WhateverClick(int number);
    // A re-edited tag is written back in place: only the case and script-format items stay.
    void HideInsertScriptItems();

protected:
    QVBoxLayout* Content = nullptr;
    // The dialog's own attributes into Core.Tag (and its checks); false keeps it open.
    virtual bool BuildTag() = 0;
    // After the dialog's own load: the style fields and the grid from Core.
    void ShowCoreFields();
    // The style fields and the grid into Core.
    void ReadCoreFields();
    void RefillGrid();
    // The bottom of the form (style panel, grid, buttons); the dialog's constructor calls
    // it after filling Content.
    void FinishLayout();
    void Warn(const char* caption, const char* text, QWidget* focus);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    TTagDialogPolicy policy_;
    bool classesFilled_ = false;
    void BuildMenu();
};

// A field whose Enter adds an item to a list and does not confirm the dialog.
inline constexpr const char* kEnterAddsItem = "enterAddsItem";

// The program's text and back.
QString Q(const char* utf8);
QString QA(const AnsiString& ansi);
AnsiString A(const QString& text);

} // namespace dialogs::ui
