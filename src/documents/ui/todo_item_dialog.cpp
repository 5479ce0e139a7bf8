// The to-do item dialog (TFRM_TodoItem).
#include "documents/ui/todo_item_dialog.h"

#include <cmath>
#include <ctime>

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/dates.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace documents::ui {

namespace {

// The captions in this file are UTF-8 literals with Polish letters, so they are decoded explicitly
// before they reach a control.
QString TodoItemDialogU(const char* utf8) { return QString::fromUtf8(utf8); }
QString Qs(const AnsiString& s) { return platform::AnsiToQStringDecodingRefs(s); }
AnsiString As(const QString& s) { return platform::QStringToAnsi(s); }

// Returns nothing, so that a handler can write "return Warn(...)" to tell the user and leave the
// dialog open in one step.
void Warn(const std::string& text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", text); }

} // namespace

// The checks run in order and the first that fails gives the text. A project task never reaches
// the document check, and its duplicate check is made for a new task only, by name and assigned
// file together. A lookup that was not set is skipped, so the name then passes.
std::string TodoOkRefusal(const TTodoOkCheck& c) {
    if (language::Trim(c.Name).empty()) return "Nie określiłeś nazwy zadania!";
    if (c.ProjectMode) {
        if (!c.ExistingProjectItem && c.projectItemExists && c.projectItemExists(c.Name, c.AssignedFile))
            return "Zadanie o takiej nazwie w wybranym pliku już istnieje!\r\n\r\nWybierz inną nazwę.";
        return {};
    }
    // An item being edited is itself found by nameExists, so the name it had when the dialog
    // opened must be let through: "Test" opened and confirmed as "Test" gives no refusal, while
    // "Test" renamed to another item's name does.
    if (c.nameExists && c.nameExists(c.Name) && !language::SameText(c.Name, c.NameAtOpen))
        return "Zadanie o takiej nazwie już istnieje!\r\n\r\nWybierz inną nazwę.";
    return {};
}

// List positions count from 0: priority 1 gives 0 and 10 gives 9, while 0 or 11 gives 4. OK adds
// the 1 back, so an item stored with priority 0 is saved as 5 once it is confirmed.
int PriorityIndex(int priority) { return priority >= 1 && priority <= 10 ? priority - 1 : 4; }

// Builds the controls for both uses of the dialog. No item is read here, because the callers set
// DocItem or ProjectItem after construction.
TFRM_TodoItem::TFRM_TodoItem(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_TodoItem");
    setWindowTitle(TodoItemDialogU("Zadanie do wykonania - dodanie/edycja"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    EDT_Name = new QLineEdit(this);
    EDT_Description = new QPlainTextEdit(this);
    LST_Priority = new QComboBox(this);
    // The order is part of the stored value: position + 1 is the priority, so an entry put in or
    // moved would change what saved numbers mean.
    LST_Priority->addItems({TodoItemDialogU("1 - najwyższy"), "2", "3", "4", TodoItemDialogU("5 - średni"), "6", "7", "8", "9", TodoItemDialogU("10 - najniższy")});
    CHK_Checked = new QCheckBox(TodoItemDialogU("oznaczone jako wykonane"), this);
    form->addRow(TodoItemDialogU("Nazwa zadania:"), EDT_Name);
    form->addRow(TodoItemDialogU("Opis zadania:"), EDT_Description);
    form->addRow(TodoItemDialogU("Priorytet:"), LST_Priority);
    form->addRow(QString(), CHK_Checked);
    layout->addLayout(form);
    auto* fileRow = new QHBoxLayout;
    LBL_FileName = new QLabel(this);
    BTN_SelFilename = new QPushButton(TodoItemDialogU("Przypisz do pliku"), this);
    BTN_DelFilename = new QPushButton(TodoItemDialogU("Usuń przypisanie"), this);
    fileRow->addWidget(LBL_FileName, 1);
    fileRow->addWidget(BTN_SelFilename);
    fileRow->addWidget(BTN_DelFilename);
    layout->addLayout(fileRow);
    auto* buttons = new QHBoxLayout;
    BTN_MoveThisTask = new QPushButton(TodoItemDialogU("&Przenieś zadanie"), this);
    BTN_RemoveThisTask = new QPushButton(TodoItemDialogU("&Usuń to zadanie"), this);
    Przycisk_OK = new QPushButton(TodoItemDialogU("OK"), this);
    Przycisk_Anuluj = new QPushButton(TodoItemDialogU("Anuluj"), this);
    Przycisk_Pomoc = new QPushButton(TodoItemDialogU("Pomoc"), this);
    Przycisk_OK->setDefault(true);
    for (QPushButton* b : {BTN_MoveThisTask, BTN_RemoveThisTask}) buttons->addWidget(b);
    buttons->addStretch();
    for (QPushButton* b : {Przycisk_OK, Przycisk_Anuluj, Przycisk_Pomoc}) buttons->addWidget(b);
    layout->addLayout(buttons);
    // These five belong to one use or the other. LoadItem shows the file row for a project task
    // and the move and remove buttons for a document's item.
    for (QWidget* w : {static_cast<QWidget*>(BTN_MoveThisTask), static_cast<QWidget*>(BTN_RemoveThisTask),
                       static_cast<QWidget*>(LBL_FileName), static_cast<QWidget*>(BTN_SelFilename),
                       static_cast<QWidget*>(BTN_DelFilename)})
        w->hide();
    EDT_Name->setObjectName("EDT_Name");
    EDT_Description->setObjectName("EDT_Description");
    LST_Priority->setObjectName("LST_Priority");
    CHK_Checked->setObjectName("CHK_Checked");

    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    // Cancel needs no undoing: the controls are copied into the item in Przycisk_OKClick alone.
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    connect(Przycisk_Pomoc, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1200); });
    connect(BTN_MoveThisTask, &QPushButton::clicked, this, [this] { BTN_MoveThisTaskClick(); });
    connect(BTN_RemoveThisTask, &QPushButton::clicked, this, [this] { BTN_RemoveThisTaskClick(); });
    // The choice changes AssignedFile and its label; the project task receives it on OK, after the
    // duplicate check has been made with the new file.
    connect(BTN_SelFilename, &QPushButton::clicked, this, [this] {
        QFileDialog dialog(this, TodoItemDialogU("Wybierz plik z ustawieniami"), Qs(ProjectRoot), TodoItemDialogU("Wszystkie pliki (*)"));
        if (platform::RunModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
        AssignedFile = platform::NativeToAnsiPath(dialog.selectedFiles().first().toStdString());
        ShowFile();
    });
    connect(BTN_DelFilename, &QPushButton::clicked, this, [this] {
        AssignedFile.clear();
        ShowFile();
    });
}

// To be called after a change of AssignedFile, as it also decides whether there is an assignment
// to delete. The label's width can still be tiny before the first layout, so the path is shortened
// to at least 120 pixels; the tooltip keeps it whole.
void TFRM_TodoItem::ShowFile() {
    const QString full = Qs(AssignedFile);
    LBL_FileName->setToolTip(full);
    LBL_FileName->setText(LBL_FileName->fontMetrics().elidedText(full, Qt::ElideMiddle, std::max(120, LBL_FileName->width())));
    BTN_DelFilename->setEnabled(!AssignedFile.empty());
}

// The item pointer and ProjectMode must be set before this call. Setting loaded_ keeps showEvent
// from filling the controls a second time. ProjectMode without a ProjectItem falls through to
// DocItem, and with neither the controls stay as built.
void TFRM_TodoItem::LoadItem() {
    loaded_ = true;
    if (ProjectMode && ProjectItem) {
        NameAtOpen = ProjectItem->Name;
        EDT_Name->setText(Qs(ProjectItem->Name));
        EDT_Description->setPlainText(Qs(ProjectItem->Description));
        LST_Priority->setCurrentIndex(PriorityIndex(ProjectItem->Priority));
        CHK_Checked->setChecked(ProjectItem->Checked);
        AssignedFile = ProjectItem->InFileName;
        for (QWidget* w : {static_cast<QWidget*>(LBL_FileName), static_cast<QWidget*>(BTN_SelFilename),
                           static_cast<QWidget*>(BTN_DelFilename)})
            w->show();
        ShowFile();
    } else if (DocItem) {
        NameAtOpen = DocItem->Name;
        EDT_Name->setText(Qs(DocItem->Name));
        EDT_Description->setPlainText(Qs(DocItem->Description));
        LST_Priority->setCurrentIndex(PriorityIndex(DocItem->Priority));
        CHK_Checked->setChecked(DocItem->Checked);
        BTN_MoveThisTask->show();
        BTN_RemoveThisTask->show();
    }
}

// Qt can send a show event more than once, for instance when a minimised window is restored;
// without the flag that would overwrite what the user has typed.
void TFRM_TodoItem::showEvent(QShowEvent* event) {
    if (!loaded_) LoadItem();
    QDialog::showEvent(event);
}

// Nothing is written to the item until the refusal text is empty, so a refused entry leaves the
// item as it was. The item is written through the caller's pointer and must outlive the dialog.
void TFRM_TodoItem::Przycisk_OKClick() {
    const AnsiString name = As(EDT_Name->text());
    const std::string refusal = TodoOkRefusal({name, NameAtOpen, ProjectMode, ExistingProjectItem, AssignedFile,
                                              ProjectItemExists, NameExists});
    if (!refusal.empty()) return Warn(refusal);
    const AnsiString description = As(EDT_Description->toPlainText());
    const int priority = LST_Priority->currentIndex() + 1;
    if (ProjectMode && ProjectItem) {
        ProjectItem->Name = name;
        ProjectItem->Description = description;
        ProjectItem->Priority = priority;
        ProjectItem->Checked = CHK_Checked->isChecked();
        ProjectItem->InFileName = AssignedFile;
    } else if (DocItem) {
        DocItem->Name = name;
        DocItem->Description = description;
        DocItem->Priority = priority;
        DocItem->Checked = CHK_Checked->isChecked();
    }
    // Comes after the writes, because a caller that sees Accepted reads the item straight away.
    accept();
}

// Changes the active document at once and closes with reject, so whatever was typed in the fields
// is dropped and the caller sees no confirmed edit. The item is looked up by its stored name, not
// by the text in EDT_Name.
void TFRM_TodoItem::BTN_MoveThisTaskClick() {
    TFileObjects& list = Documents ? *Documents : FileObjects();
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource || !DocItem) return;
    const int line = doc->GetTodoItemLine(DocItem->Name);
    if (line < 0 || !doc->HasTodoItem(DocItem->Name)) return Warn("To zadanie do wykonania nie istnieje!");
    bool ok = false;
    const int target = QInputDialog::getInt(this, TodoItemDialogU("Przenieś zadanie: %1").arg(Qs(DocItem->Name)),
                                            TodoItemDialogU("Podaj docelowy numer linii:"), line + 1, 0, 2147483647, 1, &ok);
    if (!ok || target == 0 || target > doc->MemoSource->GetLineCount()) return;
    doc->MoveTodoItem(DocItem->Name, 0, target - 1);
    reject();
}

void TFRM_TodoItem::BTN_RemoveThisTaskClick() {
    TFileObjects& list = Documents ? *Documents : FileObjects();
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !DocItem) return;
    // Any answer but 1 leaves the item in place.
    if (foundation::AskQuestionDlg("Informacja", "Czy na pewno chcesz usunąć to zadanie do wykonania?",
                                   foundation::kAskYesNo) != 1)
        return;
    doc->DeleteTodoItem(DocItem->Name);
    // Closing by reject also means that DocItem, whose item was just deleted, is not written
    // through again.
    reject();
}

// The dialog edits a local item, which joins the document only after OK; on Cancel it is simply
// dropped.
bool AddTodoAtCursor(TFileObjects& list, QWidget* parent) {
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource) return false;
    TFileObjectTodoItem item;
    // Dates are counted in days here, so the seconds since 1970 are divided by 86400: 129600
    // seconds make 1.5, noon on 2 January 1970 in UTC. The fraction is cut off after the change to
    // local time, so that the day is the user's and not the UTC one.
    item.Date = std::floor(foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) +
                                                        static_cast<double>(std::time(nullptr)) / 86400.0));
    item.Author = foundation::AuthorName;
    item.Priority = 5;
    TFRM_TodoItem dialog(parent);
    dialog.DocItem = &item;
    dialog.Documents = &list;
    dialog.NameExists = [doc](const AnsiString& name) { return doc->HasTodoItem(name); };
    dialog.LoadItem();
    // LoadItem has shown both buttons, but the new item is not in the document yet, so there is
    // nothing to move or remove.
    dialog.BTN_MoveThisTask->setEnabled(false);
    dialog.BTN_RemoveThisTask->setEnabled(false);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    doc->AddTodoItem(item, 0, doc->MemoSource->GetCaretLine());
    return true;
}

// The dialog gets the pointer FindTodoItem returned, so OK writes straight into that item and
// nothing has to be stored afterwards. The result is false after a move or a removal too, since
// both close with reject.
bool EditTodoItem(TFileObjects& list, const AnsiString& name, QWidget* parent) {
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    TFileObjectTodoItem* item = doc ? doc->FindTodoItem(name) : nullptr;
    if (!item) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "To zadanie do wykonania nie istnieje!");
        return false;
    }
    TFRM_TodoItem dialog(parent);
    dialog.DocItem = item;
    dialog.Documents = &list;
    dialog.NameExists = [doc](const AnsiString& n) { return doc->HasTodoItem(n); };
    dialog.LoadItem();
    return platform::RunModal(dialog) == QDialog::Accepted;
}

} // namespace documents::ui
