// The to-do panel (TServiceToDo_Frame).
#include "panels/ui/todo_panel.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include <QAction>
#include <QActionGroup>
#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/ui/todo_item_dialog.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/editor_store_options.h"
#include "editor/view/env_options.h"
#include "foundation/dates.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "panels/todo_sources.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace panels::ui {

namespace {

constexpr const char* kSection = "Windows\\ServiceToDo_Frame";
constexpr int kDayColumn = 5, kHidden1 = 6, kHidden2 = 7, kDoneColumn = 8;
QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QString Qs(const AnsiString& s) { return platform::AnsiToQStringDecodingRefs(s); }
AnsiString As(const QString& s) { return platform::QStringToAnsi(s); }
documents::TFileObjects& Docs() { return documents::FileObjects(); }

double Today() {
    return std::floor(foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) +
                                                   static_cast<double>(std::time(nullptr)) / 86400.0));
}

QString ShortDate(double days) {
    return QLocale::system().toString(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days))),
                                      QLocale::ShortFormat);
}

QTreeWidget* TaskList(QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setHeaderLabels({U("Nazwa"), U("Plik"), U("Priorytet"), U("Dopisał"), U("Data"), "", "", "", ""});
    for (int c = kDayColumn; c <= kDoneColumn; ++c) list->hideColumn(c);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setColumnWidth(0, 140);
    list->setColumnWidth(1, 120);
    list->setColumnWidth(2, 54);
    list->setColumnWidth(3, 82);
    list->setColumnWidth(4, 70);
    list->header()->setSectionsClickable(true);
    return list;
}

// Messages of this panel.
void Info(const char* text, bool warning) {
    foundation::ShowMessageDlg(warning ? foundation::kMsgWarning : foundation::kMsgInformation, "Informacja", text);
}
const char* kAddFailed =
    "Nie udało się dodać zadania do projektu!\r\n\r\nPrawdopodobnie zadanie o takiej nazwie istnieje już w tym dokumencie.";

// Makes the file current, opening it when it is not open.
bool MakeCurrent(const AnsiString& path) {
    const int index = Docs().IndexOfFile(path);
    if (index >= 0) {
        Docs().SelectDocument(index);
        return true;
    }
    return !path.empty() && Docs().OpenDocument(path, true);
}

// The task window over a task of the project list (a new one is checked against the
// list's names); false when cancelled.
bool EditProjectTask(QWidget* owner, TTodoProjectList& project, TTodoTask& task, bool existing) {
    documents::ui::TProjectTodoFields fields{task.Name, task.Description, task.InFileName, task.Priority, task.Checked};
    documents::ui::TFRM_TodoItem dialog(owner);
    dialog.ProjectMode = true;
    dialog.ExistingProjectItem = existing;
    dialog.ProjectItem = &fields;
    dialog.ProjectRoot = project.RootDir();
    if (!existing)
        dialog.ProjectItemExists = [&project](const AnsiString& n, const AnsiString& f) { return project.Exists(n, f); };
    dialog.LoadItem();
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    task.Name = fields.Name;
    task.Description = fields.Description;
    task.Priority = fields.Priority;
    task.Checked = fields.Checked;
    task.InFileName = fields.InFileName;
    return true;
}

} // namespace

TServiceToDo_Frame::TServiceToDo_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("ServiceToDo_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    TBToolbar2 = new QToolBar(this);
    TBToolbar2->setIconSize(QSize(16, 16));
    layout->addWidget(TBToolbar2);
    QStyle* st = style();
    BTN_TodoSource = new QToolButton(this);
    BTN_TodoSource->setObjectName("BTN_TodoSource");
    BTN_TodoSource->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    BTN_TodoSource->setPopupMode(QToolButton::InstantPopup);
    BTN_TodoSource->setToolTip(U("Zakres"));
    auto* scopeMenu = new QMenu(BTN_TodoSource);
    auto* scopes = new QActionGroup(this);
    btn_select_todo1 = scopeMenu->addAction(U("dla poszczególnych dokumentów"));
    btn_select_todo2 = scopeMenu->addAction(U("dla całego projektu"));
    for (QAction* a : {btn_select_todo1, btn_select_todo2}) {
        a->setCheckable(true);
        scopes->addAction(a);
    }
    BTN_TodoSource->setMenu(scopeMenu);
    TBToolbar2->addWidget(BTN_TodoSource);
    auto button = [&](const char* name, const char* hint, QStyle::StandardPixmap px) {
        QAction* a = TBToolbar2->addAction(st->standardIcon(px), U(hint));
        a->setObjectName(name);
        a->setToolTip(U(hint));
        return a;
    };
    BTN_Todo_Refresh = button("BTN_Todo_Refresh", "Odświeżenie listy dokumentów", QStyle::SP_BrowserReload);
    TBToolbar2->addSeparator();
    BTN_Todo_Add = button("BTN_Todo_Add", "Odświeżenie listy dokumentów", QStyle::SP_FileDialogNewFolder);
    BTN_Todo_Del = button("BTN_Todo_Del", "Usunięcie wybranego zadania", QStyle::SP_TrashIcon);
    BTN_Todo_Edit = button("BTN_Todo_Edit", "Modyfikacja wybranego zadania", QStyle::SP_FileDialogDetailedView);
    BTN_Todo_Goto = button("BTN_Todo_Goto", "Przejście do wybranego zadania", QStyle::SP_ArrowRight);
    BTN_Todo_Copy = button("BTN_Todo_Copy", "Kopiuje wybrane zadanie do listy zadań w aktualnym projekcie",
                           QStyle::SP_DialogSaveButton);
    for (QAction* a : {BTN_Todo_Del, BTN_Todo_Edit, BTN_Todo_Goto, BTN_Todo_Copy}) a->setEnabled(false);
    TBToolbar2->addSeparator();
    auto* sorts = new QActionGroup(this);
    BTN_Todo_Sort_Alpha = button("BTN_Todo_Sort_Alpha", "Posortowanie zadań w kolejności alfabetycznej", QStyle::SP_ArrowDown);
    BTN_Todo_Sort_Pri = button("BTN_Todo_Sort_Pri", "Posortowanie zadań według priorytetów", QStyle::SP_ArrowDown);
    BTN_Todo_Sort_Author = button("BTN_Todo_Sort_Author", "Posortowanie zadań według autorów zadań", QStyle::SP_ArrowDown);
    BTN_Todo_Sort_Date = button("BTN_Todo_Sort_Date", "Posortowanie zadań według daty utworzenia", QStyle::SP_ArrowDown);
    int tag = 1;
    for (QAction* a : {BTN_Todo_Sort_Alpha, BTN_Todo_Sort_Pri, BTN_Todo_Sort_Author, BTN_Todo_Sort_Date}) {
        a->setCheckable(true);
        a->setData(tag++);
        sorts->addAction(a);
    }
    TBToolbar2->addSeparator();
    TBB_ShowHelp = button("TBB_ShowHelp", "Pomoc do narzędzia", QStyle::SP_DialogHelpButton);

    auto panel = [&](QTreeWidget*& list, QPlainTextEdit*& memo, const char* listName, const char* memoName) {
        auto* p = new QWidget(this);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(8);
        list = TaskList(p);
        list->setObjectName(listName);
        memo = new QPlainTextEdit(p);
        memo->setObjectName(memoName);
        memo->setReadOnly(true);
        memo->setFixedHeight(63);
        l->addWidget(list, 1);
        l->addWidget(memo);
        layout->addWidget(p, 1);
        return p;
    };
    PNL_DocToDo = panel(LST_Project_Todo, MEM_TaskDesc, "LST_Project_Todo", "MEM_TaskDesc");
    PNL_Service_TODO = panel(LST_Service_Project_Todo, MEM_Service_TaskDesc, "LST_Service_Project_Todo", "MEM_Service_TaskDesc");
    LST_Service_Project_Todo->setToolTip(U("Lista zadań do wykonania"));

    connect(btn_select_todo1, &QAction::triggered, this, [this] { SetScope(0); });
    connect(btn_select_todo2, &QAction::triggered, this, [this] { SetScope(1); });
    connect(BTN_Todo_Refresh, &QAction::triggered, this, [this] { RefreshTodoPanel(); });
    connect(BTN_Todo_Add, &QAction::triggered, this, [this] { AddTask(); });
    connect(BTN_Todo_Del, &QAction::triggered, this, [this] { DeleteTask(); });
    connect(BTN_Todo_Edit, &QAction::triggered, this, [this] { EditTask(); });
    connect(BTN_Todo_Goto, &QAction::triggered, this, [this] { GoToTask(); });
    connect(BTN_Todo_Copy, &QAction::triggered, this, [this] { CopyTaskToProject(); });
    for (QAction* a : {BTN_Todo_Sort_Alpha, BTN_Todo_Sort_Pri, BTN_Todo_Sort_Author, BTN_Todo_Sort_Date})
        connect(a, &QAction::triggered, this, [this, a] { Sort(a->data().toInt()); });
    connect(TBB_ShowHelp, &QAction::triggered, this, [] { foundation::OpenHelpTopic(1350); });
    for (QTreeWidget* list : {LST_Project_Todo, LST_Service_Project_Todo}) {
        connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { RowSelected(); });
        connect(list, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { RowChanged(item); });
        connect(list->header(), &QHeaderView::sectionClicked, this, [this](int column) {
            static const int tags[] = {1, 0, 2, 3, 4};
            if (column >= 0 && column < 5 && tags[column]) Sort(tags[column]);
        });
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
    }

    // Settings.
    for (int c = 0; c < 5; ++c) {
        LST_Project_Todo->setColumnWidth(c, foundation::ReadSettingInteger(kSection, "Column" + std::to_string(c) + "_Width",
                                                                           LST_Project_Todo->columnWidth(c)));
        LST_Service_Project_Todo->setColumnWidth(
            c, foundation::ReadSettingInteger(kSection, "SColumn" + std::to_string(c) + "_Width",
                                              LST_Service_Project_Todo->columnWidth(c)));
    }
    FirstTime = foundation::ReadSettingBool(kSection, "FirstTime", true);
    const int sortMode = foundation::ReadSettingInteger(kSection, "SortMode", 0);
    scope_ = foundation::ReadSettingInteger(kSection, "ActivePageIndex", 0) == 1 ? 1 : 0;
    MEM_TaskDesc->setPlainText(app::TrText(app::kFormsContext, "Kliknij wybrane zadanie, aby wyświetlić jego opis..."));
    // The hint in the description box is text, not a label: put in again in a new language.
    app::WhenLanguageChanges(this, [this] {
        if (ready_) RowSelected();
    });
    ready_ = true;
    if (sortMode >= 0 && sortMode <= 3) Sort(sortMode + 1);
    if (scope_ == 0) {
        BTN_TodoSource->setText(U("W dokumentach"));
        PNL_Service_TODO->hide();
        btn_select_todo1->setChecked(true);
    } else {
        BTN_Todo_Copy->setEnabled(false);
        BTN_TodoSource->setText(U("W projekcie"));
        PNL_DocToDo->hide();
        btn_select_todo2->setChecked(true);
    }
    RefreshTodoPanel();
}

TServiceToDo_Frame::~TServiceToDo_Frame() {
    foundation::WriteSettingsAtomically([this] {
        foundation::WriteSettingBool(kSection, "FirstTime", false);
        for (int c = 0; c < 5; ++c) {
            foundation::WriteSettingInteger(kSection, "Column" + std::to_string(c) + "_Width", LST_Project_Todo->columnWidth(c));
            foundation::WriteSettingInteger(kSection, "SColumn" + std::to_string(c) + "_Width",
                                            LST_Service_Project_Todo->columnWidth(c));
        }
        foundation::WriteSettingInteger(kSection, "ActivePageIndex", scope_);
        if (const int tag = SortTag()) foundation::WriteSettingInteger(kSection, "SortMode", tag - 1);
    });
}

QTreeWidget* TServiceToDo_Frame::CurrentList() const { return scope_ == 0 ? LST_Project_Todo : LST_Service_Project_Todo; }

QTreeWidgetItem* TServiceToDo_Frame::SelectedRow() const {
    const QList<QTreeWidgetItem*> rows = CurrentList()->selectedItems();
    return rows.isEmpty() ? nullptr : rows.first();
}

int TServiceToDo_Frame::SortTag() const {
    for (QAction* a : {BTN_Todo_Sort_Alpha, BTN_Todo_Sort_Pri, BTN_Todo_Sort_Author, BTN_Todo_Sort_Date})
        if (a->isChecked()) return a->data().toInt();
    return 0;
}

void TServiceToDo_Frame::SetScope(int scope) {
    if (!ready_) return;
    scope_ = scope;
    BTN_Todo_Copy->setEnabled(false);
    if (scope == 0) {
        btn_select_todo1->setChecked(true);
        if (!DocumentListFilled) RefreshTodoPanel();
        BTN_TodoSource->setText(U("W dokumentach"));
        PNL_DocToDo->show();
        PNL_Service_TODO->hide();
    } else {
        btn_select_todo2->setChecked(true);
        RefreshTodoPanel();
        BTN_TodoSource->setText(U("W projekcie"));
        PNL_Service_TODO->show();
        PNL_DocToDo->hide();
    }
    if (const int tag = SortTag()) Sort(tag);
}

void TServiceToDo_Frame::Paint(QTreeWidgetItem* row) {
    bool ok = false;
    int priority = row->text(2).toInt(&ok);
    if (!ok || priority < 1 || priority > 10) priority = 5;
    const editor::TTextStyles& styles = editor::GetMemoEnvOptions().TextStyles();
    const int index = editor::FindTextStyle(styles, "TodoPriority" + std::to_string(priority));
    if (index < 0) return;
    const editor::TTextStyle& style = styles.GetItem(index);
    for (int c = 0; c < 5; ++c) {
        row->setBackground(c, editor::ToQColor(style.Color()));
        row->setForeground(c, editor::ToQColor(style.Font().Color));
    }
}

void TServiceToDo_Frame::RefreshTodoPanel() {
    filling_ = true;
    QTreeWidget* list = CurrentList();
    list->clear();
    if (scope_ == 0) {
        // The tasks kept with the open documents.
        for (int i = 0; i < Docs().GetCount(); ++i) {
            documents::TFileObject* doc = Docs().GetDocument(i);
            if (!doc) continue;
            for (const auto& t : doc->TodoItems) {
                if (t->Name.empty()) continue;
                auto* row = new QTreeWidgetItem(list);
                row->setText(0, Qs(t->Name));
                row->setText(1, Qs(Docs().GetDisplayName(i)));
                row->setText(2, QString::number(t->Priority));
                row->setText(3, Qs(t->Author));
                row->setText(4, ShortDate(t->Date));
                row->setText(kDayColumn, QString::number(static_cast<long long>(std::floor(t->Date))));
                row->setText(kHidden1, Qs(doc->FileName));
                row->setText(kHidden2, Qs(t->Description));
                row->setText(kDoneColumn, t->Checked ? "1" : "0");
                Paint(row);
            }
        }
        DocumentListFilled = true;
    } else if (TTodoProjectList* project = ActiveProjectTodo()) {
        for (int i = 0; i < project->Count(); ++i) {
            const TTodoTask t = project->Get(i);
            auto* row = new QTreeWidgetItem(list);
            row->setText(0, Qs(t.Name));
            row->setText(1, Qs(t.InFileName));
            row->setText(2, QString::number(t.Priority));
            row->setText(3, Qs(t.Author));
            row->setText(4, ShortDate(t.Date));
            row->setText(kDayColumn, QString::number(static_cast<long long>(std::floor(t.Date))));
            row->setText(kHidden1, Qs(t.Description));
            row->setText(kHidden2, QString::number(i));
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setCheckState(0, t.Checked ? Qt::Checked : Qt::Unchecked);
            row->setData(0, Qt::UserRole, t.Checked);
            Paint(row);
        }
    }
    filling_ = false;
    if (const int tag = SortTag()) Sort(tag);
    RowSelected();
}

void TServiceToDo_Frame::Sort(int tag) {
    QAction* items[] = {BTN_Todo_Sort_Alpha, BTN_Todo_Sort_Pri, BTN_Todo_Sort_Author, BTN_Todo_Sort_Date};
    if (tag < 1 || tag > 4) return;
    items[tag - 1]->setChecked(true);
    QTreeWidget* list = CurrentList();
    QList<QTreeWidgetItem*> rows = list->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [tag](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        switch (tag) {
        case 1: return QString::localeAwareCompare(a->text(0), b->text(0)) < 0;
        case 2: return a->text(2).toInt() < b->text(2).toInt();
        case 3: return As(a->text(3)) < As(b->text(3));
        default: return a->text(kDayColumn).toLongLong() < b->text(kDayColumn).toLongLong();
        }
    });
    list->addTopLevelItems(rows);
}

void TServiceToDo_Frame::RowSelected() {
    QTreeWidgetItem* row = SelectedRow();
    QPlainTextEdit* memo = scope_ == 0 ? MEM_TaskDesc : MEM_Service_TaskDesc;
    memo->setPlainText(row ? row->text(scope_ == 0 ? kHidden2 : kHidden1)
                           : app::TrText(app::kFormsContext, "Kliknij wybrane zadanie, aby wyświetlić jego opis..."));
    for (QAction* a : {BTN_Todo_Del, BTN_Todo_Goto, BTN_Todo_Edit}) a->setEnabled(row != nullptr);
    BTN_Todo_Copy->setEnabled(row != nullptr && scope_ == 0);
}

void TServiceToDo_Frame::RowChanged(QTreeWidgetItem* item) {
    if (filling_ || scope_ != 1 || !item) return;
    const bool done = item->checkState(0) == Qt::Checked;
    if (done == item->data(0, Qt::UserRole).toBool()) return;
    TTodoProjectList* project = ActiveProjectTodo();
    if (project && project->SetDone(item->text(kHidden2).toInt(), done)) item->setData(0, Qt::UserRole, done);
}

bool TServiceToDo_Frame::eventFilter(QObject* watched, QEvent* event) {
    QTreeWidget* list = CurrentList();
    if (watched == list && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: GoToTask(); return true;
        case Qt::Key_Delete: DeleteTask(); return true;
        case Qt::Key_F2: EditTask(); return true;
        default: break;
        }
    }
    if (watched == list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        // On a row: go to its task; on the empty part: add one.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (list->itemAt(at))
            GoToTask();
        else
            AddTask();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

bool TServiceToDo_Frame::TodoNameExistsInActiveDoc(const AnsiString& name) const {
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    return doc && doc->HasTodoItem(name);
}

void TServiceToDo_Frame::AddTask() {
    if (scope_ == 1) {
        TTodoProjectList* project = ActiveProjectTodo();
        if (!project) return;
        TTodoTask task;
        task.Date = Today();
        task.Author = foundation::AuthorName;
        if (!EditProjectTask(this, *project, task, false)) return;
        if (project->Add(task))
            RefreshTodoPanel();
        else
            Info(kAddFailed, false);
        return;
    }
    if (Docs().GetActiveIndex() < 0) return Info("Aby dodać zadanie do wykonania, musisz mieć otwarty dokument!", true);
    if (documents::ui::AddTodoAtCursor(Docs(), this)) RefreshTodoPanel();
}

void TServiceToDo_Frame::DeleteTask() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    if (scope_ == 1) {
        if (foundation::AskQuestionDlg("Informacja", "Czy na pewno chcesz usunąć zaznaczony wpis?", foundation::kAskYesNo) != 1)
            return;
        TTodoProjectList* project = ActiveProjectTodo();
        if (project && project->Delete(row->text(kHidden2).toInt())) RefreshTodoPanel();
        return;
    }
    if (!MakeCurrent(As(row->text(kHidden1)))) return;
    if (foundation::AskQuestionDlg("Informacja", "Czy na pewno chcesz usunąć zaznaczony wpis?", foundation::kAskYesNo) != 1)
        return;
    if (documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex())) doc->DeleteTodoItem(As(row->text(0)));
    delete row;
}

void TServiceToDo_Frame::EditTask() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    if (scope_ == 1) {
        TTodoProjectList* project = ActiveProjectTodo();
        if (!project) return;
        const int index = row->text(kHidden2).toInt();
        TTodoTask task = project->Get(index);
        if (!EditProjectTask(this, *project, task, true)) return;
        if (project->Replace(index, task)) RefreshTodoPanel();
        return;
    }
    if (!MakeCurrent(As(row->text(kHidden1)))) return;
    documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex());
    documents::TFileObjectTodoItem* item = doc ? doc->FindTodoItem(As(row->text(0))) : nullptr;
    if (!item)
        return Info("Zadanie do wykonania o tej nazwie nie istnieje!\r\n\r\nSpróbuj odświeżyć listę przyciskiem \"Odśwież\".",
                    true);
    if (!documents::ui::EditTodoItem(Docs(), item->Name, this)) return;
    row->setText(0, Qs(item->Name));
    row->setText(2, QString::number(item->Priority));
    row->setText(3, Qs(item->Author));
    row->setText(4, ShortDate(item->Date));
    row->setText(kHidden2, Qs(item->Description));
    Paint(row);
}

void TServiceToDo_Frame::GoToTask() {
    QTreeWidgetItem* row = SelectedRow();
    if (!row) return;
    const AnsiString file = As(row->text(scope_ == 0 ? kHidden1 : 1));
    if (scope_ == 1 && file.empty()) return EditTask();
    if (!MakeCurrent(file)) return;
    if (documents::TFileObject* doc = Docs().GetDocument(Docs().GetActiveIndex())) doc->GoToTodoItem(As(row->text(0)));
}

void TServiceToDo_Frame::CopyTaskToProject() {
    QTreeWidgetItem* row = SelectedRow();
    TTodoProjectList* project = ActiveProjectTodo();
    if (!row || !project || scope_ != 0) return;
    TTodoTask task;
    task.Name = As(row->text(0));
    task.Description = As(row->text(kHidden2));
    task.Date = row->text(kDayColumn).toDouble();
    task.Author = As(row->text(3));
    bool ok = false;
    task.Priority = row->text(2).toInt(&ok);
    if (!ok) task.Priority = 5;
    task.Checked = row->text(kDoneColumn) == "1";
    task.InFileName = As(row->text(kHidden1));
    if (!project->Add(task)) Info(kAddFailed, false);
}

} // namespace panels::ui
