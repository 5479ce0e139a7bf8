// The colouring schemes of the editor settings: the scheme properties dialog
// (TFRM_SchemeEditor: masks, group, menu shortcut and the colours and styles of each
// style of the scheme) and the list of the page "Kolorowanie".
#pragma once

#include <vector>

#include <QDialog>

#include "settings/scheme_settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace settings::ui {

class TFRM_SchemeEditor : public QDialog {
public:
    explicit TFRM_SchemeEditor(QWidget* parent = nullptr);
    // Loads the scheme; false when it cannot be loaded (the dialog is then not shown).
    bool LoadScheme(const AnsiString& name);
    bool Przycisk_OKClick();

    QLineEdit* EDT_ExtensionsList = nullptr;
    QComboBox* LST_SchemeType = nullptr;
    QComboBox* LST_ShortCut_Chrs = nullptr;
    QTreeWidget* LST_FontTable = nullptr;
    QPushButton* COL_FontColor = nullptr;
    QPushButton* COL_BackColor = nullptr;
    QCheckBox* CHK_Bold = nullptr;
    QCheckBox* CHK_Italic = nullptr;
    QCheckBox* CHK_Underline = nullptr;
    QCheckBox* CHK_StrikeOut = nullptr;
    QRadioButton* RAD_UseDefBack = nullptr;
    QRadioButton* RAD_NoUseDefBack = nullptr;
    std::vector<editor::TAttrItem>& Styles() { return styles_; }
    // The selected style's entry takes what the controls show.
    void StyleControlsChanged();

private:
    void FillGroups();
    void FillStyles();
    void LST_FontTableSelectItem();
    editor::TAttrItem* Selected();
    AnsiString name_;
    std::vector<editor::TAttrItem> styles_;
    bool showing_ = false;
};

// The list, its buttons and their work, placed in the given group box.
class TSchemeListPage : public QObject {
public:
    TSchemeListPage(QWidget* box, QWidget* dialog);
    void Fill();
    void BTN_SH_ColorsClick();
    void BTN_SH_defaultClick();
    QTreeWidget* LST_Syntax = nullptr;

private:
    QWidget* dialog_;
};

} // namespace settings::ui
