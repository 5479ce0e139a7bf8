// The document order dialog (TDocOrderDlg).
#include "documents/ui/document_order_dialog.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace documents {

namespace {
// Shows the documents of a TFileObjects list as rows and turns moves, a sort or a change of
// current row into calls on that list. Row n stands for document n, so both sides must stay in
// step: FillList rebuilds the rows from the list, while MoveSelected shifts one row and then the
// document. The index is kept as text in the last column, where the selection handler reads it
// back. The filling_ flag silences that handler while rows are being changed.
QString DocumentOrderDialogQ(const foundation::AnsiString& text) { return platform::AnsiToQString(text); }
QString DocumentOrderDialogU(const char* utf8) { return QString::fromUtf8(utf8); }
constexpr int kPositionColumn = 3;
} // namespace

TDocOrderDlg::TDocOrderDlg(TFileObjects& list, QWidget* parent) : QDialog(parent), list_(list)
{
    setWindowTitle(DocumentOrderDialogU("Kolejność dokumentów"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(DocumentOrderDialogU("Lista aktywnych dokumentów:"), this));
    LST_DocsOrder = new QTreeWidget(this);
    LST_DocsOrder->setObjectName("LST_DocsOrder");
    LST_DocsOrder->setRootIsDecorated(false);
    LST_DocsOrder->setHeaderLabels({DocumentOrderDialogU("Dokument"), DocumentOrderDialogU("Tytuł"), DocumentOrderDialogU("Ścieżka"), DocumentOrderDialogU("Nr")});
    LST_DocsOrder->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(LST_DocsOrder);
    auto* buttons = new QHBoxLayout;
    BTN_MoveUp = new QPushButton(DocumentOrderDialogU("W górę"), this);
    BTN_MoveDown = new QPushButton(DocumentOrderDialogU("W dół"), this);
    BTN_Sort = new QPushButton(DocumentOrderDialogU("Posortuj"), this);
    Przycisk_OK = new QPushButton(DocumentOrderDialogU("OK"), this);
    Przycisk_Anuluj = new QPushButton(DocumentOrderDialogU("&Zamknij"), this);
    for (QPushButton* b : {BTN_MoveUp, BTN_MoveDown, BTN_Sort})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    layout->addLayout(buttons);

    connect(BTN_MoveUp, &QPushButton::clicked, this, [this] { MoveSelected(-1); });
    connect(BTN_MoveDown, &QPushButton::clicked, this, [this] { MoveSelected(1); });
    connect(BTN_Sort, &QPushButton::clicked, this, [this] {
        list_.SortDocumentsByName();
        // A sort can give any document a new index, so the rows are rebuilt rather than shifted;
        // this also drops the current row.
        FillList();
    });
    // Moves already made stay whichever button closes the dialog.
    connect(Przycisk_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    // Making a row current selects its document at once, by keyboard as well as by mouse. The item
    // is null when no row is current any more.
    connect(LST_DocsOrder, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (filling_ || !item)
            return;
        list_.SelectDocument(item->text(kPositionColumn).toInt());
    });
    FillList();
}

void TDocOrderDlg::FillList()
{
    filling_ = true;
    LST_DocsOrder->clear();
    for (int i = 0; i < list_.GetCount(); ++i) {
        const foundation::AnsiString name = list_.GetFileName(i);
        const bool remote = foundation::IsRemotePath(name);
        auto* item = new QTreeWidgetItem(LST_DocsOrder);
        item->setText(0, DocumentOrderDialogQ(foundation::ExtractUrlFileName(name)));
        item->setText(1, DocumentOrderDialogQ(list_.GetTitle(i)));
        item->setText(2, DocumentOrderDialogQ(remote ? foundation::NormalizeRemoteUrl(name, false) : name));
        // The index counts from 0, as the handler passes it to SelectDocument unchanged.
        item->setText(kPositionColumn, QString::number(i));
    }
    filling_ = false;
}

void TDocOrderDlg::RenumberRows()
{
    for (int i = 0; i < LST_DocsOrder->topLevelItemCount(); ++i)
        LST_DocsOrder->topLevelItem(i)->setText(kPositionColumn, QString::number(i));
}

void TDocOrderDlg::MoveSelected(int step)
{
    QTreeWidgetItem* item = LST_DocsOrder->currentItem();
    if (!item)
        return;
    const int row = LST_DocsOrder->indexOfTopLevelItem(item);
    const int target = row + step;
    // A move past either end is ignored: with three rows, step 1 from row 2 gives target 3 and
    // nothing happens.
    if (target < 0 || target >= LST_DocsOrder->topLevelItemCount())
        return;
    // Taking the current row out makes another one current, and the moved row still carries its
    // old number, so the handler would select the wrong document without the flag.
    filling_ = true;
    LST_DocsOrder->takeTopLevelItem(row);
    // The target is the final position, counted with the row already out: moving B from 1 to 2 in
    // A, B, C leaves A, C and then gives A, C, B.
    LST_DocsOrder->insertTopLevelItem(target, item);
    LST_DocsOrder->setCurrentItem(item);
    filling_ = false;
    list_.MoveDocument(row, target);
    // The numbers must match the list's new order before the next selection reads them.
    RenumberRows();
}

void ShowDocOrderDialog(TFileObjects& list, QWidget* parent)
{
    TDocOrderDlg dialog(list, parent);
    platform::RunModal(dialog);
}

} // namespace documents
