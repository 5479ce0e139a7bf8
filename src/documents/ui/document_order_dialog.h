// The document order dialog (TDocOrderDlg): the open documents in tab order, moved up and down or
// sorted by name; each move reorders the document list (and so the tabs) at once.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace documents {

class TFileObjects;

class TDocOrderDlg : public QDialog {
public:
    explicit TDocOrderDlg(TFileObjects& list, QWidget* parent = nullptr);

    QTreeWidget* LST_DocsOrder = nullptr;
    QPushButton* BTN_MoveUp = nullptr;
    QPushButton* BTN_MoveDown = nullptr;
    QPushButton* BTN_Sort = nullptr;
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;

    void FillList();
    void MoveSelected(int step);

private:
    void RenumberRows();
    TFileObjects& list_;
    bool filling_ = false;
};

// Shows the dialog modally over the parent.
void ShowDocOrderDialog(TFileObjects& list, QWidget* parent);

} // namespace documents
