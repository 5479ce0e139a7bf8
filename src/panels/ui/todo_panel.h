// The to-do panel (TServiceToDo_Frame): the tasks of the open documents (each kept with its
// document, marked on a line of it) or the active project's own task list; add, edit, delete, go
// to, copy a document task into the project, tick project tasks done, sort by name, priority,
// author or date.
#pragma once

#include <QWidget>

#include "foundation/ansi_string.h"

class QAction;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace panels::ui {

using foundation::AnsiString;

class TServiceToDo_Frame : public QWidget {
public:
    explicit TServiceToDo_Frame(QWidget* parent = nullptr);
    ~TServiceToDo_Frame() override;

    // Fills the list of the current scope and sorts it as chosen.
    void RefreshTodoPanel();
    int Scope() const { return scope_; }  // 0 documents, 1 project
    void SetScope(int scope);
    // 1 name, 2 priority, 3 author, 4 date.
    void Sort(int tag);
    void AddTask();
    void DeleteTask();
    void EditTask();
    void GoToTask();
    void CopyTaskToProject();
    bool TodoNameExistsInActiveDoc(const AnsiString& name) const;

    QToolBar* TBToolbar2;
    QToolButton* BTN_TodoSource;
    QAction *btn_select_todo1, *btn_select_todo2, *BTN_Todo_Refresh, *BTN_Todo_Add, *BTN_Todo_Del, *BTN_Todo_Edit,
        *BTN_Todo_Goto, *BTN_Todo_Copy, *BTN_Todo_Sort_Alpha, *BTN_Todo_Sort_Pri, *BTN_Todo_Sort_Author,
        *BTN_Todo_Sort_Date, *TBB_ShowHelp;
    QWidget *PNL_DocToDo, *PNL_Service_TODO;
    QTreeWidget *LST_Project_Todo, *LST_Service_Project_Todo;
    QPlainTextEdit *MEM_TaskDesc, *MEM_Service_TaskDesc;

    bool FirstTime = true;
    bool DocumentListFilled = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int scope_ = 1;
    bool ready_ = false;
    bool filling_ = false;
    QTreeWidget* CurrentList() const;
    QTreeWidgetItem* SelectedRow() const;
    void RowSelected();
    void RowChanged(QTreeWidgetItem* item);
    void Paint(QTreeWidgetItem* row);
    int SortTag() const;
};

} // namespace panels::ui
