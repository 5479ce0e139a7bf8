// The to-do item dialog (TFRM_TodoItem): name, description, priority 1-10 and the done mark of a
// document's to-do item (which it can also move to another line or delete) or of a project's task
// (which it can assign to a file).
#pragma once

#include <functional>

#include <QDialog>

#include "foundation/ansi_string.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace documents {
struct TFileObjectTodoItem;
class TFileObjects;
}

namespace documents::ui {

using foundation::AnsiString;

// The fields of a project task the dialog edits (the project list lives above this library).
struct TProjectTodoFields {
    AnsiString Name, Description, InFileName;
    int Priority = 5;
    bool Checked = false;
};

// What OK refuses, as the warning text (UTF-8), or empty when the entries are accepted.
struct TTodoOkCheck {
    AnsiString Name;  // as entered
    AnsiString NameAtOpen;
    bool ProjectMode = false;
    bool ExistingProjectItem = false;
    AnsiString AssignedFile;
    std::function<bool(const AnsiString& name, const AnsiString& file)> projectItemExists;
    std::function<bool(const AnsiString& name)> nameExists;
};
std::string TodoOkRefusal(const TTodoOkCheck& check);
// The list index of a stored priority ("5 - średni" for one outside 1-10).
int PriorityIndex(int priority);

class TFRM_TodoItem : public QDialog {
public:
    explicit TFRM_TodoItem(QWidget* parent = nullptr);

    QLineEdit* EDT_Name;
    QPlainTextEdit* EDT_Description;
    QComboBox* LST_Priority;
    QCheckBox* CHK_Checked;
    QPushButton *BTN_MoveThisTask, *BTN_RemoveThisTask, *BTN_SelFilename, *BTN_DelFilename;
    QLabel* LBL_FileName;
    QPushButton *Przycisk_OK, *Przycisk_Anuluj, *Przycisk_Pomoc;

    AnsiString NameAtOpen;
    AnsiString AssignedFile;
    TFileObjectTodoItem* DocItem = nullptr;
    TProjectTodoFields* ProjectItem = nullptr;
    bool ProjectMode = false;
    bool ExistingProjectItem = false;
    std::function<bool(const AnsiString& name)> NameExists;
    std::function<bool(const AnsiString& name, const AnsiString& file)> ProjectItemExists;
    // The active project's root, where the file choice starts.
    AnsiString ProjectRoot;
    // The document list the move and remove buttons act on (the program's by default).
    TFileObjects* Documents = nullptr;

    // Fills the controls from the item (what showing the dialog does).
    void LoadItem();
    void Przycisk_OKClick();
    void BTN_MoveThisTaskClick();
    void BTN_RemoveThisTaskClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool loaded_ = false;
    void ShowFile();
};

// A new to-do item at the caret line of the current document through the dialog; true
// when one was added.
bool AddTodoAtCursor(TFileObjects& list, QWidget* parent);
// The item of that name of the current document edited in the dialog; true on OK.
bool EditTodoItem(TFileObjects& list, const AnsiString& name, QWidget* parent);

} // namespace documents::ui
