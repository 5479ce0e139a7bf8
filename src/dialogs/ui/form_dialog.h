// The form generator, the text area and the selection list dialogs (TFormularzDlg, TFTextDlg,
// TFSelectDlg).
#pragma once

#include "dialogs/form_markup.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/design_view_options.h"

// Declares the dialogs that produce form markup, with their widgets as public members that the
// constructors fill in. The form dialog creates the other two for a moment each, runs them and
// reads their public results, so those members serve as the interface between the classes. LoadTag
// is the path for editing an existing tag and BuildTag the path from fields back to markup.
class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QSpinBox;
class QTreeWidget;

namespace dialogs::ui {

class TFormularzDlg : public TTagDialog {
public:
    explicit TFormularzDlg(QWidget* parent = nullptr);
    QComboBox *Edit_Action = nullptr, *Lista_Method = nullptr, *Lista_Target = nullptr, *Lista_Enctype = nullptr,
              *Lista_AcceptCharset = nullptr;
    // Hidden by LoadTag, so an existing form is edited without its content.
    QGroupBox* TAB_FormElem = nullptr;
    QPlainTextEdit* memo = nullptr;
    QToolButton *BTN_Wordwrap = nullptr, *BTN_Lista = nullptr, *BTN_Textarea = nullptr, *BTN_VeryQuickTable = nullptr,
                *BTN_FormItems = nullptr;
    QMenu* PMNU_FormItems = nullptr;

    void LoadTag(const TTag& tag) override;
    // The form only wraps a control already chosen: no insert-as menu.
    void HideScriptMenu();
    void BTN_WordwrapClick();
    void BTN_ListaClick();
    void BTN_TextareaClick();
    void BTN_VeryQuickTableClick();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TFTextDlg : public TTagDialog {
public:
    explicit TFTextDlg(QWidget* parent = nullptr);
    QLineEdit* Edit_Nazwa = nullptr;
    QPushButton* BTN_Opis_Kopiuj = nullptr;
    QSpinBox *Spin_Cols = nullptr, *Spin_Rows = nullptr, *SPN_MaxLength = nullptr;
    QComboBox* Lista_Zawijanie = nullptr;
    QCheckBox *Check_Readonly = nullptr, *CHK_Disabled = nullptr, *CHK_Required = nullptr, *CHK_Autofocus = nullptr;
    QGroupBox* TAB_FormElem = nullptr;
    QPlainTextEdit* MEM_Text = nullptr;
    // Empty until BuildTag runs; from then on it holds the memo text with CRLF line ends.
    AnsiString DefaultText;
    void LoadTag(const TTag& tag) override;

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TFSelectDlg : public TTagDialog {
public:
    explicit TFSelectDlg(QWidget* parent = nullptr);
    QLineEdit* Edit_Nazwa = nullptr;
    QPushButton* BTN_Opis_Kopiuj = nullptr;
    QSpinBox* Spin_Rozmiar = nullptr;
    QCheckBox *Check_Multiple = nullptr, *CHK_Disabled = nullptr, *CHK_Autofocus = nullptr;
    QGroupBox* TAB_FormElem = nullptr;
    QTreeWidget* OptionsList = nullptr;
    QLineEdit *EDT_Elem = nullptr, *EDT_Value = nullptr;
    QPushButton *BTN_CopyValToOpt = nullptr, *MoveUpButton = nullptr, *MoveDownButton = nullptr, *BTN_Sort = nullptr,
                *Przycisk_Dodaj = nullptr, *Przycisk_Usun = nullptr, *Przycisk_Wyczysc = nullptr;
    // Output of BuildTag, empty before it. Changing rows later does not update it.
    std::vector<AnsiString> OptionLines;
    void LoadTag(const TTag& tag) override;
    // Refuses an option without a text and tells the user why.
    void Przycisk_DodajClick();
    // Copies the current row into the two edit fields, or clears them when there is none.
    void UpdateTextBoxes();
    // The OPTION children of the element the visual view re-edits: the option controls
    // enabled and one row per option.
    void LoadOptionsFromDom(const std::vector<documents::TDomOption>& options);

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

} // namespace dialogs::ui
