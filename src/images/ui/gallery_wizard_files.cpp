// The gallery wizard's pictures (TfrmGallery): the files page, searching a folder and the list of pictures.
#include "images/ui/gallery_wizard.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "images/image_files.h"
#include "images/ui/gallery_wizard_shared.h"
#include "images/ui/wizard_widgets.h"

namespace images::ui {

// Lets the user gather the gallery's pictures and keeps the visible list in step with Files, which
// holds the real data. Pictures come in one at a time through a file dialog or by a folder search,
// run by btnAddToListClick with callbacks for messages, questions and event pumping. Handlers that
// change the list first alter Files and then call RefreshFileList, which rebuilds the rows from
// it. Row numbers of the widget therefore serve directly as indexes into Files, and the widget
// must not be sorted or edited on its own. A search is halted through scanStop_, which the stop
// button sets and the search polls.
void TfrmGallery::BuildFilesPage(QVBoxLayout* l)
{
    edFromFolder = Edit(tsFiles, "edFromFolder");
    l->addLayout(EditWithButton(edFromFolder, &btnSelectFromFolder, {}));
    auto* row = new QHBoxLayout;
    cbRecurse = Box(tsFiles, "cbRecurse", "Szukaj również w podfolderach");
    row->addWidget(cbRecurse);
    row->addWidget(new QLabel(Q("Szukaj tylko:"), tsFiles));
    cbBMP = Box(tsFiles, "cbBMP", "BMP");
    cbGIF = Box(tsFiles, "cbGIF", "GIF");
    cbPNG = Box(tsFiles, "cbPNG", "PNG");
    cbJPG = Box(tsFiles, "cbJPG", "JPEG");
    for (QCheckBox* b : {cbBMP, cbGIF, cbPNG, cbJPG}) row->addWidget(b);
    row->addStretch();
    btnAddToList = WizardButton("Szukaj", tsFiles);
    btnAddToList->setToolTip(Q("Wyszukaj pliki graficzne"));
    btnBreakScan = WizardButton("Zatrzymaj", tsFiles);
    btnBreakScan->setToolTip(Q("Zatrzymaj wyszukiwanie"));
    row->addWidget(btnAddToList);
    row->addWidget(btnBreakScan);
    l->addLayout(row);
    gbFileList = new QLabel(Q("Znalezione pliki graficzne (0 plików):"), tsFiles);
    l->addWidget(gbFileList);
    auto* listRow = new QHBoxLayout;
    lvFileList = new QTreeWidget(tsFiles);
    lvFileList->setObjectName("lvFileList");
    lvFileList->setRootIsDecorated(false);
    lvFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvFileList->setHeaderLabels({Q("Nazwa"), Q("Typ"), Q("Data")});
    lvFileList->setColumnWidth(0, 260);
    listRow->addWidget(lvFileList, 1);
    auto* buttons = new QVBoxLayout;
    btnAddFile = WizardButton("Dodaj", tsFiles);
    btnAddFile->setToolTip(Q("Dodaj"));
    btnRemoveFile = WizardButton("Usuń", tsFiles);
    btnRemoveFile->setToolTip(Q("Usuń"));
    btnUp = WizardButton("W górę", tsFiles);
    btnUp->setToolTip(Q("W górę"));
    btnDown = WizardButton("W dół", tsFiles);
    btnDown->setToolTip(Q("W dół"));
    for (QPushButton* b : {btnAddFile, btnRemoveFile, btnUp, btnDown}) buttons->addWidget(b);
    buttons->addStretch();
    listRow->addLayout(buttons);
    l->addLayout(listRow, 1);

    connect(btnSelectFromFolder, &QPushButton::clicked, this, [this] {
        foundation::TBrowseFolder browse(this);
        // An empty field makes the browser start in the current document's folder; otherwise it
        // starts where the field points.
        browse.Directory = edFromFolder->text().isEmpty() ? FolderOf(DocumentFileName) : A(edFromFolder->text());
        browse.Flags = foundation::bfFileSysDirsOnly | foundation::bfStatusText;
        browse.Title = Q("Wybierz folder, w którym znajdują się obrazki, z których chcesz utworzyć galerię.");
        if (!browse.Execute())
            return;
        // The field must be filled before the question below, because btnAddToListClick reads the
        // folder from it and not from the dialog.
        edFromFolder->setText(QA(EnsureTrailingBackslash(browse.Directory)));
        if (foundation::AskQuestionDlg(U(windowTitle()),
                                       "Czy chcesz od razu wyszukać i dodać do listy plików przeznaczonych do "
                                       "konwersji wszystkie pliki graficzne z tego folderu?",
                                       foundation::kAskYesNo, this) == kYes)
            btnAddToListClick();
    });
    connect(btnAddToList, &QPushButton::clicked, this, [this] { btnAddToListClick(); });
    connect(btnBreakScan, &QPushButton::clicked, this, [this] { scanStop_ = true; });
    connect(btnAddFile, &QPushButton::clicked, this, [this] {
        const AnsiString file = foundation::OpenImageFileDialog(A(edFromFolder->text()), this);
        if (file.empty())
            return;
        Files.AddFile(file);
        RefreshFileList();
    });
    // Returns the selected rows in ascending order, so selecting the first and third rows gives
    // {0, 2}. It captures only this, which lets the handlers below keep their own copies and read
    // the selection at the moment of the click.
    auto selected = [this] {
        std::vector<int> rows;
        for (int i = 0; i < lvFileList->topLevelItemCount(); ++i)
            if (lvFileList->topLevelItem(i)->isSelected())
                rows.push_back(i);
        return rows;
    };
    connect(btnRemoveFile, &QPushButton::clicked, this, [this, selected] {
        Files.Remove(selected());
        RefreshFileList();
    });
    for (bool up : {true, false})
        connect(up ? btnUp : btnDown, &QPushButton::clicked, this, [this, selected, up] {
            // The returned number is the row to select afterwards; a negative one means there is
            // nothing to redraw. The selection has to be set again because RefreshFileList
            // destroys the old items, and only this single row gets it, even if several were
            // selected before.
            const int row = up ? Files.MoveUp(selected()) : Files.MoveDown(selected());
            if (row < 0)
                return;
            RefreshFileList();
            lvFileList->clearSelection();
            lvFileList->topLevelItem(row)->setSelected(true);
            lvFileList->scrollToItem(lvFileList->topLevelItem(row));
        });
    // A tree view's header does not react to clicks by default, and without this sectionClicked
    // would not arrive. Ordering is left to Files so that widget rows and Files indexes keep
    // matching.
    lvFileList->header()->setSectionsClickable(true);
    connect(lvFileList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        Files.ColumnClick(column);
        RefreshFileList();
    });
}

// Rebuilds the whole list, so the selection and any item pointers taken earlier are lost; callers
// that need a selection restore it afterwards. Painting is off during the loop to avoid a redraw
// for each row, and must be turned on again before returning.
void TfrmGallery::RefreshFileList()
{
    lvFileList->setUpdatesEnabled(false);
    lvFileList->clear();
    for (int i = 0; i < Files.Count(); ++i) {
        auto* item = new QTreeWidgetItem(lvFileList);
        item->setText(0, QA(Files.Caption(i)));
        item->setText(1, Q(GalleryKindText(Files.Row(i).Kind)));
        item->setText(2, QA(Files.DateText(i)));
    }
    lvFileList->setUpdatesEnabled(true);
    gbFileList->setText(QA(Files.CountLabel()));
}

void TfrmGallery::btnAddToListClick()
{
    // Each ticked box adds one bit: BMP and PNG together give kGalleryBmp | kGalleryPng. With no
    // box ticked the search receives 0.
    unsigned kinds = 0;
    if (cbBMP->isChecked()) kinds |= kGalleryBmp;
    if (cbGIF->isChecked()) kinds |= kGalleryGif;
    if (cbPNG->isChecked()) kinds |= kGalleryPng;
    if (cbJPG->isChecked()) kinds |= kGalleryJpeg;
    TGalleryListUi ui;
    ui.ShowError = [this](const AnsiString& caption, const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this);
    };
    ui.ShowWarning = [this](const AnsiString& caption, const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, U(QA(caption)), U(QA(text)), this);
    };
    ui.AskYesNo = [this](const AnsiString& text) {
        return foundation::AskQuestionDlg(U(windowTitle()), U(QA(text)), foundation::kAskYesNo, this) == kYes;
    };
    ui.AskText = [this](const AnsiString& caption, const AnsiString& prompt,
                        const AnsiString& start) -> std::optional<AnsiString> {
        foundation::TDlg_Rename dialog(this);
        dialog.setWindowTitle(QA(caption));
        dialog.Label_Etykieta->setText(QA(prompt));
        dialog.Edit_Nazwa->setText(QA(start));
        dialog.FileNameInput = true;
        // Cancelling yields nullopt, which the search can tell apart from an accepted but empty
        // text.
        if (dialog.Execute() != QDialog::Accepted)
            return std::nullopt;
        return A(dialog.Edit_Nazwa->text());
    };
    // The search runs on the interface thread, so a click on the stop button is only handled when
    // events are pumped here. StopRequested then sees the flag that click has set.
    ui.Pump = [] { QCoreApplication::processEvents(); };
    ui.StopRequested = [this] { return scanStop_.load(); };
    // Clears a stop left over from an earlier search, which would otherwise be reported to this
    // one at once.
    scanStop_ = false;
    // Pumped events could deliver another click on this button while the search is still running;
    // disabling it keeps that click from starting a nested search.
    btnAddToList->setEnabled(false);
    Files.AddFolder(A(edFromFolder->text()), cbRecurse->isChecked(), kinds, ui);
    btnAddToList->setEnabled(true);
    RefreshFileList();
}

} // namespace images::ui
