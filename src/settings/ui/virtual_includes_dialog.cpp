/*
 * Lets the user edit a document's forced includes as rows of a tree widget, which is itself the
 * working copy. SetIncludes turns the given lists into rows, and additions read the rows back,
 * extend them and rebuild the tree in sorted order. Deleting and clearing act on the tree alone.
 * The given lists are rewritten only when OK is pressed, so cancelling leaves them as they were.
 */
#include "settings/ui/virtual_includes_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/project_and_folder.h"
#include "app/ui/main_window.h"
#include "foundation/question_sets.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

namespace {

QString VirtualIncludesDialogAnsiQ(const AnsiString& text) { return platform::AnsiToQString(text); }

} // namespace

TFRM_VirtualIncludes::TFRM_VirtualIncludes(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_VirtualIncludes");
    setWindowTitle(Q("Wymuszone dołączanie plików"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    // Builds the buttons of both bars. Qt makes push buttons in a dialog auto-default, so Enter
    // would press the focused one; turning that off leaves Enter to OK, made the default below.
    const auto button = [&](QBoxLayout* into, const char* name, const char* caption, const char* hint, auto handler) {
        auto* b = new QPushButton(Q(caption), this);
        b->setObjectName(name);
        b->setToolTip(Q(hint));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        into->addWidget(b);
        return b;
    };
    button(bar, "BTN_Add_PhpFile", "PHP", "Dodanie pliku PHP do listy", [this] {
        AddIncludeFiles("Dodaj plik PHP", app::OpenDialogFilter(), TIncludeKind::PhpFile);
    });
    button(bar, "BTN_Add_PhpFolder", "Folder PHP", "Dodanie folderu z plikami PHP do listy", [this] {
        foundation::TBrowseFolder browse(this);
        browse.Title = Q("Wskaż folder z plikami PHP, który chcesz dołączyć:");
        browse.Directory = app::BrowserFolder();
        if (!browse.Execute()) return;
        AnsiString folder = browse.Directory;
        // The closing slash is what marks a folder: files and folders share one PHP list, and
        // IncludeRows tells them apart by it. "/www/lib" is added as "/www/lib/". The empty check
        // guards the call to back().
        if (folder.empty() || folder.back() != '/') folder += '/';
        AddPaths({folder}, TIncludeKind::PhpFolder);
    });
    button(bar, "BTN_Add_CssFile", "CSS", "Dodanie arkusza CSS do listy", [this] {
        AddIncludeFiles("Dodaj arkusz CSS", Q("Arkusz stylów (*.css;*.less;*.scss)") + " (*.css *.less *.scss);;" + Q("Wszystkie pliki") + " (*)",
                        TIncludeKind::Css);
    });
    button(bar, "BTN_Add_JsFile", "JavaScript", "Dodanie skryptu JavaScript do listy", [this] {
        AddIncludeFiles("Dodaj plik JavaScript",
                        "JavaScript (*.js *.json *.json5 *.cjs *.mjs *.ts *.tsx *.es *.es6);;" + Q("Wszystkie pliki") + " (*)",
                        TIncludeKind::JavaScript);
    });
    button(bar, "BTN_Del", "Usuń", "Usunięcie wybranej pozycji z listy", [this] { BTN_DelClick(); });
    button(bar, "BTN_Clear", "Wyczyść", "Wyczyszczenie listy plików", [this] { BTN_ClearClick(); });
    button(bar, "BTN_VirtIncHelp", "?", "Pomoc", [] { foundation::OpenHelpTopic(1460); });
    bar->addStretch();
    layout->addLayout(bar);
    LST_VirtualIncludes = new QTreeWidget(this);
    LST_VirtualIncludes->setObjectName("LST_VirtualIncludes");
    LST_VirtualIncludes->setHeaderLabels({Q("Nazwa pliku"), Q("Rodzaj")});
    LST_VirtualIncludes->setRootIsDecorated(false);
    LST_VirtualIncludes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_VirtualIncludes->setColumnWidth(0, 420);
    // Key presses in the list reach the list widget, not the dialog, so the dialog has to watch it
    // to catch Delete.
    LST_VirtualIncludes->installEventFilter(this);
    layout->addWidget(LST_VirtualIncludes, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* ok = button(bottom, "OKButton", "&OK", "&OK", [this] { OKButtonClick(); });
    ok->setDefault(true);
    button(bottom, "CancelButton", "&Anuluj", "&Anuluj", [this] { reject(); });
    button(bottom, "Przycisk_Pomoc", "&Pomoc", "&Pomoc", [] { foundation::OpenHelpTopic(1460); });
    layout->addLayout(bottom);
    resize(640, 420);
}

// Keeps the pointer and writes through it on OK, so the lists must outlive the dialog's use of
// them.
void TFRM_VirtualIncludes::SetIncludes(documents::TFileObjectVirtualIncludes* includes) {
    includes_ = includes;
    Show(includes ? IncludeRows(*includes) : std::vector<TIncludeRow>{});
}

std::vector<TIncludeRow> TFRM_VirtualIncludes::Rows() const {
    std::vector<TIncludeRow> rows;
    for (int i = 0; i < LST_VirtualIncludes->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LST_VirtualIncludes->topLevelItem(i);
        // The kind comes from the number Show stored with the item, not from the translated text
        // in the second column.
        rows.push_back({platform::QStringToAnsi(item->text(0)), static_cast<TIncludeKind>(item->data(0, Qt::UserRole).toInt())});
    }
    return rows;
}

// Sorts a copy and rebuilds the whole tree, which drops the current selection. An item constructed
// with the tree as parent is appended to it and owned by it.
void TFRM_VirtualIncludes::Show(const std::vector<TIncludeRow>& rows) {
    std::vector<TIncludeRow> sorted = rows;
    SortIncludeRows(sorted);
    LST_VirtualIncludes->clear();
    for (const TIncludeRow& row : sorted) {
        auto* item = new QTreeWidgetItem(LST_VirtualIncludes, {VirtualIncludesDialogAnsiQ(row.path), Q(IncludeKindText(row.kind))});
        item->setData(0, Qt::UserRole, static_cast<int>(row.kind));
    }
}

void TFRM_VirtualIncludes::AddPaths(const std::vector<AnsiString>& paths, TIncludeKind kind) {
    std::vector<TIncludeRow> rows = Rows();
    // Paths go in one at a time, so a file repeated within the same batch is skipped like one
    // already listed.
    for (const AnsiString& path : paths) AddIncludeRow(rows, path, kind);
    Show(rows);
}

void TFRM_VirtualIncludes::AddIncludeFiles(const char* title, const QString& filter, TIncludeKind kind) {
    QFileDialog dialog(this, Q(title), QString::fromStdString(platform::AnsiToNativePath(app::BrowserFolder())), filter);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    std::vector<AnsiString> paths;
    for (const QString& file : dialog.selectedFiles()) paths.push_back(platform::NativeToAnsiPath(file.toStdString()));
    AddPaths(paths, kind);
}

// Deleting an item removes it from the tree. selectedItems returns a separate list, so the loop is
// not disturbed, and an empty selection does nothing.
void TFRM_VirtualIncludes::BTN_DelClick() { qDeleteAll(LST_VirtualIncludes->selectedItems()); }

void TFRM_VirtualIncludes::BTN_ClearClick() {
    foundation::TBoxOwnerScope owner(this);
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wszystkie pozycje z listy?", foundation::kAskYesNo) != 1)
        return;
    LST_VirtualIncludes->clear();
}

void TFRM_VirtualIncludes::OKButtonClick() {
    // The stored lists are replaced as a whole by the rows, so removed entries disappear from them
    // too.
    if (includes_) StoreIncludeRows(Rows(), *includes_);
    accept();
}

bool TFRM_VirtualIncludes::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LST_VirtualIncludes && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete with Shift, Ctrl or Alt is left to the list. The keypad modifier is not tested,
        // so Delete on the numeric keypad works as well. Returning true keeps the key from being
        // handled again.
        if (key->key() == Qt::Key_Delete && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0) {
            BTN_DelClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool EditVirtualIncludes(QWidget* parent, documents::TFileObjectVirtualIncludes& includes) {
    TFRM_VirtualIncludes dialog(parent);
    // The dialog lives only for this call and works on the caller's lists directly, so nothing has
    // to be copied back.
    dialog.SetIncludes(&includes);
    return platform::RunModal(dialog) == QDialog::Accepted;
}

} // namespace settings::ui
