// The table tag dialogs (TTabelaDlg, TTabKomDlg, TCaptionDlg, TTabGridDlg): TABLE, the table cell,
// the caption and the very quick table.
#pragma once

#include "dialogs/table_markup.h"
#include "dialogs/ui/tag_dialog.h"

// Forward declarations are enough for the pointer members below; a source file that calls into
// these widgets has to include their Qt headers itself.
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace dialogs::ui {

class TTabelaDlg : public TTagDialog {
public:
    explicit TTabelaDlg(QWidget* parent = nullptr);
    QCheckBox* CHK_InsertBorder = nullptr;
    void LoadTag(const TTag& tag) override;
    // The tag goes into larger markup: no insert-as menu, no script escaping.
    void HideTagStyleSelection();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;

private:
    // Held by value, so the full type has to be known at this point and a forward declaration
    // would not do.
    TTabelaFields fields_;
};

class TTabKomDlg : public TTagDialog {
public:
    explicit TTabKomDlg(QWidget* parent = nullptr);
    QRadioButton *Radio_TD = nullptr, *Radio_TH = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Edit_Tresc = nullptr;
    QPushButton *Przycisk_Zawartosc = nullptr, *BTN_InsertURL = nullptr;
    QSpinBox *Spin_Colspan = nullptr, *Spin_Rowspan = nullptr;
    void LoadTag(const TTag& tag) override;
    void Przycisk_ZawartoscClick();
    void BTN_InsertURLClick();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

class TCaptionDlg : public TTagDialog {
public:
    explicit TCaptionDlg(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLineEdit* Edit_Opis = nullptr;
    AnsiString CaptionText;
    void LoadTag(const TTag& tag) override;

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

// Serves as a size picker for other code too: the visual table editor calls SelectSize with its
// present size, runs the dialog modally and, once it is accepted, reads Columns and Rows.
class TTabGridDlg : public TTagDialog {
public:
    explicit TTabGridDlg(QWidget* parent = nullptr);
    QTableWidget* STR_Tab = nullptr;
    QSlider *TRK_Sel_Col = nullptr, *TRK_Sel_Row = nullptr;
    QLabel* LBL_Size = nullptr;
    QPushButton* Przycisk_Tabela = nullptr;
    AnsiString TableText;
    int Columns = 1, Rows = 1;
    // A tag passed in has no effect; a caller sets the starting size with SelectSize.
    void LoadTag(const TTag&) override {}
    // Columns come first, while the editor's Table.Cell takes the row first. Swapped arguments
    // still compile and turn a 5 by 2 table into a 2 by 5 one.
    void SelectSize(int columns, int rows);
    void Przycisk_TabelaClick();

protected:
    bool BuildTag() override;

private:
    bool syncingTrackBars_ = false;
};

} // namespace dialogs::ui
