// The list dialog (TListaDlg: OL, UL with their items; DL with its pairs) and the horizontal line
// dialog (TLiniaDlg). The markup is built by the list logic.
#pragma once

#include "dialogs/list_markup.h"
#include "dialogs/ui/tag_dialog.h"

// Declares two tag dialogs whose widgets are public members, so callers can reach them directly.
// Both override the same hooks of TTagDialog: LoadTag takes in an existing tag, and BuildTag turns
// the snapshot from Fields into markup. The widget pointers stay null until the constructor sets
// them.
class QCheckBox;
class QLabel;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace dialogs::ui {

class TListaDlg : public TTagDialog {
public:
    explicit TListaDlg(QWidget* parent = nullptr);

    QTabWidget* PGC_Notebook = nullptr;
    QWidget *TAB_Enum = nullptr, *TAB_Def = nullptr;
    QComboBox* Lista_Typ = nullptr;
    QLabel* LBL_Rodzaj = nullptr;
    QComboBox* Lista_Rodzaj = nullptr;
    QLabel* LBL_Rozmiar = nullptr;
    QSpinBox* Spin_Rozmiar = nullptr;
    QCheckBox* CHK_Reversed = nullptr;
    QListWidget* Lista_Elementy = nullptr;
    QLabel* LBL_Elem = nullptr;
    QLineEdit* EDT_Elem = nullptr;
    QPushButton *BTN_Sort = nullptr, *MoveUpButton = nullptr, *MoveDownButton = nullptr, *Przycisk_Dodaj = nullptr,
                *Przycisk_Usun = nullptr, *Przycisk_Wyczysc = nullptr;
    QCheckBox* CHK_AutoValue = nullptr;
    QSpinBox* Spin_Ilosc = nullptr;
    QTableWidget* LST_Pola = nullptr;

    // Filled through BuildListTag when BuildTag runs, so read it after the dialog has been
    // accepted.
    std::vector<AnsiString> ItemLines;
    // The items' references written out stay text: marked in ItemLines for the caller
    // (documents::UnmarkLiteralReferences).
    bool MarkLiterals = false;
    // Last list kind applied, 0 for OL and 1 for UL. -1 forces the first fill, and -2 tells
    // Lista_TypChange that LoadTag is running and the attributes must stay.
    int PreviousListType = -1;

    void LoadTag(const TTag& tag) override;
    TListaFields Fields() const;
    void Lista_TypChange();
    void Ustaw_Pola();
    void PGC_NotebookChange();
    void Przycisk_DodajClick();
    void Przycisk_UsunClick();
    void Przycisk_WyczyscClick();
    void MoveUpButtonClick();
    void MoveDownButtonClick();
    void UpdateTextBoxes();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TLiniaDlg : public TTagDialog {
public:
    explicit TLiniaDlg(QWidget* parent = nullptr);

    QComboBox* Lista_Align = nullptr;
    QSpinBox* Spin_Grubosc_Linii = nullptr;
    QSpinBox* Spin_Dlugosc_Linii = nullptr;
    QRadioButton *Radio_Procent = nullptr, *Radio_Punkty = nullptr;
    QComboBox* Przycisk_Kolor = nullptr;
    QPushButton* BTN_Kolor = nullptr;
    // True once a colour was typed, picked or loaded. Until then Fields ignores the text of
    // Przycisk_Kolor.
    bool ColorChosen = false;

    void LoadTag(const TTag& tag) override;
    TLiniaFields Fields() const;
    void Radio_PunktyClick();
    void Przycisk_KolorClick();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

} // namespace dialogs::ui
