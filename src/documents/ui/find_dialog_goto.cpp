// The find, replace and go-to dialog (TIdzDoEDlg): the go-to tab's choices (line, numbered and named
// bookmarks, to-do items) and the jump.
#include "documents/ui/find_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

#include "documents/file_objects.h"
#include "documents/ui/find_dialog_shared.h"
#include "editor/ui/editor_widget.h"
#include "foundation/ui/task_dialog.h"

namespace documents {

// ---- go to

void TIdzDoEDlg::RAD_EtykChange(int tag) {
    // Moves the keyboard to the control of the chosen kind, and only while the Go-to page is
    // showing; on the other pages a change of kind leaves the focus alone.
    if (ActivePage() != pgGoTo) return;
    switch (tag) {
    // Tags run one above GoToKind: tag 1 is the line (kind 0), tag 4 the to-do item (kind 3).
    case 1: SPN_Linia->setFocus(); break;
    case 2: LST_Zakladka->setFocus(); break;
    case 3: LST_Zakladka_Custom->setFocus(); break;
    case 4: LST_TodoItem->setFocus(); break;
    default: break;
    }
}

// Rebuilds the three lists from the current document. Without a document they stay empty, and the
// line limits are still brought up to date.
void TIdzDoEDlg::RefreshMemo() {
    LST_Zakladka->clear();
    LST_Zakladka_Custom->clear();
    LST_TodoItem->clear();
    if (TFileObject* doc = Document(); doc && doc->MemoSource) {
        for (int n = 1; n <= 10; ++n) {
            editor::TPoint p;
            // The label has to end in the bookmark's number, because Przycisk_OKClick reads the
            // number back from the last digit.
            if (doc->MemoSource->GetBookmark(n, p)) LST_Zakladka->addItem(Q("zakładka %1").arg(n));
        }
        for (const auto& b : doc->CustomBookmarks) LST_Zakladka_Custom->addItem(FromAnsi(b->Name));
        QStringList todo;
        for (const auto& t : doc->TodoItems) todo << FromAnsi(t->Name);
        todo.sort();
        LST_TodoItem->addItems(todo);
    }
    UpdateLineLimits();
}

void TIdzDoEDlg::UpdateLineLimits() {
    TFileObject* doc = Document();
    const int lines = doc && doc->MemoSource ? doc->MemoSource->GetLineCount() : 0;
    // The range fields hold signed 16-bit numbers; the go-to line reaches every line.
    SPN_Linia->setMaximum(std::max(lines, 1));
    // With 40000 lines the go-to field reaches 40000 while these stop at 32767; with no lines both
    // stop at 1. Lowering a maximum also pulls down a larger value already in the field.
    for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Find_Lines_To, SPN_Repl_Lines_From, SPN_Repl_Lines_To})
        s->setMaximum(std::clamp(lines, 1, 32767));
    // The go-to page may be hidden: the forms' translation reads only shown labels.
    const auto tr = [](const char* utf8) { return QCoreApplication::translate("Vorlan", utf8); };
    LBL_Max->setText(tr("Liczba wszystkich wierszy: %1").arg(lines > 0 ? QString::number(lines) : tr("(brak)")));
}

void TIdzDoEDlg::Przycisk_OKClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    TFileObject* doc = Document();
    if (!doc || !doc->MemoSource) return;
    editor::TCustomMemoSource& m = *doc->MemoSource;
    if (RAD_Linia->isChecked()) {
        // Refreshed before the value is read, so a number beyond the end of a document that has
        // since shrunk becomes its last line.
        UpdateLineLimits();
        m.ClearSelection();
        m.SetCaretPoint({0, SPN_Linia->value() - 1});
        if (editor::TCustomDCMemo* e = Editor()) e->View().CenterCaretLine();
        if (hooks_.CaretMoved) hooks_.CaretMoved();
    } else if (RAD_Zakladka->isChecked()) {
        const QString entry = LST_Zakladka->currentText();
        if (entry.isEmpty() || !entry.back().isDigit()) return;
        const int digit = entry.back().digitValue();
        // Numbers run from 1 to 10, so a last digit of 0 can only mean "zakładka 10"; "zakładka 3"
        // gives 3.
        m.GotoBookmark(digit == 0 ? 10 : digit);
    } else if (RAD_Zakladka_Custom->isChecked()) {
        if (LST_Zakladka_Custom->currentIndex() < 0) return;
        doc->GoToCustomBookmark(Ansi(LST_Zakladka_Custom->currentText()));
    } else if (RAD_TodoItem->isChecked()) {
        if (LST_TodoItem->currentIndex() < 0) return;
        doc->GoToTodoItem(Ansi(LST_TodoItem->currentText()));
    }
    // Reached only after a jump was tried; the early returns above leave focus and window as they
    // were. With neither button checked the dialog stays open and keeps the keyboard.
    if (RAD_FindFocusEditor->isChecked()) {
        if (hooks_.FocusEditor) hooks_.FocusEditor();
    } else if (RAD_FindCloseWindow->isChecked()) {
        close();
    }
}

} // namespace documents
