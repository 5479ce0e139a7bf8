// The visual table editor (TTabEdDlg): the table's settings, its rows' and cells' style, class and
// ID, spans and header cells in a grid, each cell's content in an editor with the text, link and
// image dialogs, and the table in a browser and as source.
#pragma once

#include <QDialog>

#include "dialogs/table_editor_model.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolButton;
class QTreeWidget;

namespace dialogs::ui {

class TTabEdDlg : public QDialog {
public:
    explicit TTabEdDlg(QWidget* parent = nullptr);

    TTableModel Table;
    AnsiString MarkupText;
    AnsiString PreviewFile;
    bool Updating = false;

    QTabWidget* Notebook = nullptr;
    QLineEdit *EDT_G_Style = nullptr, *EDT_G_ID = nullptr, *Edit_Opis = nullptr;
    QComboBox* EDT_G_Class = nullptr;
    QCheckBox *CHK_InsertBorder = nullptr, *CHK_Nbsp = nullptr;
    QLabel *LBL_Cols = nullptr, *LBL_Rows = nullptr;
    QToolButton* Przycisk_URL = nullptr;
    QTreeWidget* LST_Rows = nullptr;
    QLineEdit *EDT_TR_Style = nullptr, *EDT_TR_ID = nullptr;
    QComboBox* EDT_TR_Class = nullptr;
    QTableWidget* SGR_Table = nullptr;
    QLineEdit *EDT_TD_Style = nullptr, *EDT_TD_ID = nullptr;
    QComboBox* EDT_TD_Class = nullptr;
    QSpinBox *EDT_Kom_Colspan = nullptr, *EDT_Kom_Rowspan = nullptr;
    QCheckBox* CHK_Kom_TH = nullptr;
    QPlainTextEdit* ContentEditor = nullptr;
    QWidget* Browser = nullptr;
    QPlainTextEdit* SourceView = nullptr;
    QRadioButton *RAD_HTMLSmall = nullptr, *RAD_XHTML = nullptr;
    QToolButton* Przycisk_OK = nullptr;

    // The grid and the rows list shown again from the model.
    void RepaintGrid();
    void SGR_TableSelectCell(int row, int col);
    void StoreCellFields();
    // New dimensions (the grid and the rows list follow).
    void SetDimensions(int cols, int rows);
    void Przycisk_URLClick();
    // Reads the table settings, checks the ID and builds the markup in a mode; false keeps
    // the dialog open.
    bool BuildMarkup(int mode);
    void Przycisk_AnulujClick();

protected:
    void reject() override;

private:
    void ReadTableFields();
    void ShowRowItems();
    void ShowPreview();
    void ShowSource();
    void InsertAroundContentSelection(const AnsiString& before, const AnsiString& after);
    int row_ = 0, col_ = 0;
    bool closing_ = false;
};

} // namespace dialogs::ui
