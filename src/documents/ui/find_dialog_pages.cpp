// The find, replace and go-to dialog (TIdzDoEDlg): the pages, what showing and activating the window
// fills in, the controls kept consistent between the tabs, and the keys.
#include "documents/ui/find_dialog.h"

#include <cstdint>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

#include "documents/file_objects.h"
#include "documents/ui/find_dialog_shared.h"
#include "editor/model/linear_offsets.h"
#include "platform/ui/modal_runner.h"

namespace documents {

// ---- pages, showing and activation

void TIdzDoEDlg::SelectPage(TPage page) { Notebook->setCurrentIndex(static_cast<int>(page)); }

// Tab index and TPage are cast into each other here and in SelectPage, so the tabs must stand in
// the order Find, Replace, Go-to.
TIdzDoEDlg::TPage TIdzDoEDlg::ActivePage() const { return static_cast<TPage>(Notebook->currentIndex()); }

void TIdzDoEDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (centreOnShow_) {
        // Cleared at once, so that later shows leave the window where the user has put it.
        centreOnShow_ = false;
        platform::CentreOverOwner(*this);
    }
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Filling the fields then would overwrite what the user has typed.
    if (!event->spontaneous()) FormShow();
}

// Prepares the fields for a fresh opening. The go-to kind is restored first; the Go-to page then
// needs only activation, while the other two pages take their texts and line ranges from the
// selection, or from LastSearchState when there is no usable one.
void TIdzDoEDlg::FormShow() {
    switch (GoToKind) {
    case 1: RAD_Zakladka->setChecked(true); break;
    case 2: RAD_Zakladka_Custom->setChecked(true); break;
    case 3: RAD_TodoItem->setChecked(true); break;
    default: RAD_Linia->setChecked(true); break;
    }
    if (ActivePage() == pgGoTo) {
        FormActivate();
        return;
    }
    TFileObject* doc = Document();
    editor::TCustomMemoSource* model = doc ? doc->MemoSource.get() : nullptr;
    // A block selection does not count: the code below treats the selection as one continuous run
    // given by a start and a length. An empty selection counts as none.
    const bool streamSelection = model && model->HasSelection() && model->SelectionType() != editor::stBlockSel &&
                                 editor::GetSelLength(*model) > 0;
    if (streamSelection) {
        const int64_t start = editor::GetSelStart(*model);
        // OffsetToPoint gives lines from 0 and the fields show them from 1, so a selection from Y
        // 4 to Y 6 fills in 5 and 7.
        const int first = editor::OffsetToPoint(*model, start).Y + 1;
        const int last = editor::OffsetToPoint(*model, start + editor::GetSelLength(*model)).Y + 1;
        // The limits must come before the values: a spin box cuts a value down to its maximum, and
        // the maximum may still belong to a shorter document.
        UpdateLineLimits();
        for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Repl_Lines_From}) s->setValue(first);
        for (QSpinBox* s : {SPN_Find_Lines_To, SPN_Repl_Lines_To}) s->setValue(last);
        const std::string selected = editor::GetSelText(*model);
        // A selection with a line break in it is taken as the area to replace in, not as the text
        // to look for, so the search boxes are left as they are.
        if (selected.find_first_of("\r\n") != std::string::npos) {
            // The "all" direction rules out the selection scope: UpdateScopeControls would disable
            // that button and fall back to the whole document. The direction is therefore changed
            // before the scope is chosen.
            if (CHK_Repl_All->isChecked()) CHK_Repl_Forward->setChecked(true);
            UpdateReplaceScopeControls();
            RAD_Repl_Selected->setEnabled(true);
            RAD_Repl_Selected->setChecked(true);
        } else {
            LST_Find->setEditText(FromAnsi(selected));
            LST_ReplF->setEditText(FromAnsi(selected));
            LST_ReplT->setEditText(FromAnsi(LastSearchState().LastReplaceWithText));
        }
    } else {
        const TLastSearchState& last = LastSearchState();
        LST_Find->setEditText(FromAnsi(last.LastFindText));
        LST_ReplF->setEditText(FromAnsi(last.LastReplaceFromText));
        LST_ReplT->setEditText(FromAnsi(last.LastReplaceWithText));
        UpdateLineLimits();
        // Without a selection the range runs from the caret's line to the last line; without a
        // document it is 1 to 1.
        const int caretLine = model ? model->GetCaretLine() + 1 : 1;
        const int lines = model ? model->GetLineCount() : 1;
        for (QSpinBox* s : {SPN_Find_Lines_From, SPN_Repl_Lines_From}) s->setValue(caretLine);
        for (QSpinBox* s : {SPN_Find_Lines_To, SPN_Repl_Lines_To}) s->setValue(lines);
    }
    // The Go-to page has already returned above, so anything but Replace means Find here.
    // Selecting the whole text lets the first key typed replace it.
    QComboBox* box = ActivePage() == pgReplace ? LST_ReplF : LST_Find;
    box->lineEdit()->selectAll();
    FormActivate();
}

// Runs at the end of FormShow and again whenever the window becomes active. The dialog is
// modeless, so the selection may have changed in the editor meanwhile, and the scope buttons of
// both tabs are worked out anew.
void TIdzDoEDlg::FormActivate() {
    switch (ActivePage()) {
    case pgGoTo:
        if (RAD_Linia->isChecked()) SPN_Linia->setFocus();
        else if (RAD_Zakladka->isChecked()) LST_Zakladka->setFocus();
        else if (RAD_Zakladka_Custom->isChecked()) LST_Zakladka_Custom->setFocus();
        // Bookmarks, to-do items and the line count may have changed while another window was
        // active, so the lists are rebuilt on each activation of this page.
        RefreshMemo();
        break;
    case pgFind: LST_Find->setFocus(); break;
    case pgReplace: LST_ReplF->setFocus(); break;
    }
    UpdateFindScopeControls();
    UpdateReplaceScopeControls();
}

void TIdzDoEDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange) return;
    // Leaving the window resets the engine's scope, since the user may move the caret or the
    // selection before the next search.
    if (isActiveWindow()) FormActivate();
    else ResetScope();
}

// ---- keeping the tabs consistent

void TIdzDoEDlg::ApplyRegExpRule() {
    // Only the Find tab's box is read, which relies on the Replace tab mirroring it. A regular
    // expression rules out whole words and searching backwards on both tabs.
    const bool regexp = CHK_Find_RegExp->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(CHK_Find_WholeWordsOnly), static_cast<QWidget*>(CHK_Repl_WholeWordsOnly),
                       static_cast<QWidget*>(CHK_Find_Back), static_cast<QWidget*>(CHK_Repl_Back)})
        w->setEnabled(!regexp);
    // Disabling a radio button does not uncheck it, so a backward direction has to be moved to
    // forward explicitly.
    if (regexp && CHK_Find_Back->isChecked()) CHK_Find_Forward->setChecked(true);
}

void TIdzDoEDlg::UpdateFindScopeControls() { UpdateScopeControls(false); }
void TIdzDoEDlg::UpdateReplaceScopeControls() { UpdateScopeControls(true); }

// Keeps one tab's scope buttons in step with its direction and with the document's selection. The
// "all" direction leaves only the whole-document scope; otherwise the line range is offered freely
// and the selection scope only while a non-empty, non-block selection exists.
void TIdzDoEDlg::UpdateScopeControls(bool replaceTab) {
    QRadioButton* all = replaceTab ? CHK_Repl_All : CHK_Find_All;
    QRadioButton* scopeAll = replaceTab ? RAD_Repl_All : RAD_Find_All;
    QRadioButton* scopeSel = replaceTab ? RAD_Repl_Selected : RAD_Find_Selected;
    QRadioButton* scopeLines = replaceTab ? RAD_Repl_Lines : RAD_Find_Lines;
    const bool everywhere = all->isChecked();
    bool streamSelection = false;
    if (TFileObject* doc = Document(); doc && doc->MemoSource) {
        editor::TCustomMemoSource& m = *doc->MemoSource;
        streamSelection = m.HasSelection() && m.SelectionType() != editor::stBlockSel && editor::GetSelLength(m) > 0;
    }
    scopeSel->setEnabled(!everywhere && streamSelection);
    scopeLines->setEnabled(!everywhere);
    if (!replaceTab) LBL_Find_Lines_To->setEnabled(!everywhere);
    if (everywhere && (scopeSel->isChecked() || scopeLines->isChecked())) scopeAll->setChecked(true);
    // Covers a selection that vanished while its scope was chosen: the button has just been
    // disabled, so the choice returns to the whole document.
    if (scopeSel->isChecked() && !scopeSel->isEnabled()) scopeAll->setChecked(true);
}

// Each tab's From and To fields can be edited only while that tab's line-range scope is chosen.
void TIdzDoEDlg::UpdateLineRangeControls() {
    const bool find = RAD_Find_Lines->isChecked();
    const bool repl = RAD_Repl_Lines->isChecked();
    SPN_Find_Lines_From->setEnabled(find);
    SPN_Find_Lines_To->setEnabled(find);
    SPN_Repl_Lines_From->setEnabled(repl);
    SPN_Repl_Lines_To->setEnabled(repl);
}

void TIdzDoEDlg::LineFieldDone(QSpinBox* field, QSpinBox* twin) {
    // Limits first, so the twin receives a value already cut to the document: 500 typed in a
    // document of 300 lines is copied as 300. A zero is not copied.
    UpdateLineLimits();
    if (field->value() != 0) twin->setValue(field->value());
    ResetScope();
}

void TIdzDoEDlg::TextChanged(bool replacementBox) {
    // Index 0 guards the search text and 1 the replacement. While a template is filling in a box,
    // the resulting change must not deselect that same template.
    if (applyingTemplate_[replacementBox ? 1 : 0]) return;
    // Text edited by hand no longer matches the chosen template, so the list returns to entry 0,
    // which stands for no template and cannot be deleted.
    LST_SzukajPresets->setCurrentIndex(0);
    BTN_SzukajPreset_Del->setEnabled(false);
    ResetScope();
}

void TIdzDoEDlg::NotebookChange() {
    ResetScope();
    const TPage page = ActivePage();
    const bool templates = page != pgGoTo;
    LBL_SzukajPresets->setEnabled(templates);
    LST_SzukajPresets->setEnabled(templates);
    BTN_SzukajPreset_Add->setEnabled(templates);
    BTN_SzukajPreset_Del->setEnabled(templates && LST_SzukajPresets->currentIndex() > 0);
    BTN_SzukajPresets_AllReplace->setEnabled(page == pgReplace);
    // The default flag is cleared on all three buttons before one gets it, so Enter acts for the
    // page now showing.
    for (QPushButton* b : {Przycisk_OK, BTN_Find, BTN_Replace}) b->setDefault(false);
    (page == pgGoTo ? Przycisk_OK : page == pgFind ? BTN_Find : BTN_Replace)->setDefault(true);
}

void TIdzDoEDlg::ResetScope() {
    // There may be no engine yet, and then there is no scope to reset.
    if (engine_) engine_->ResetScope();
}

bool TIdzDoEDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The keypad modifier is not tested, so Enter on the numeric keypad counts as plain too.
        const bool plain = !(key->modifiers() & (Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier));
        if (enter && plain && watched == LST_Find->lineEdit()) {
            BTN_Find->click();
            // The key press is consumed here; passed on, it could reach the dialog and press the
            // default button as well.
            return true;
        }
        if (enter && plain && (watched == LST_ReplF->lineEdit() || watched == LST_ReplT->lineEdit())) {
            BTN_Replace->click();
            return true;
        }
        if (enter && watched == SPN_Linia) return true;  // acted on when released
    } else if (event->type() == QEvent::KeyRelease && watched == SPN_Linia) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Completes the press swallowed above, so one stroke of Enter makes one jump.
            Przycisk_OK->click();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        if (watched == SPN_Linia) {
            // Entering a go-to control also selects its kind, so the OK button acts on the control
            // last used.
            RAD_Linia->setChecked(true);
            UpdateLineLimits();
        } else if (watched == LST_Zakladka) {
            RAD_Zakladka->setChecked(true);
        } else if (watched == LST_Zakladka_Custom) {
            RAD_Zakladka_Custom->setChecked(true);
        } else if (watched == LST_TodoItem) {
            RAD_TodoItem->setChecked(true);
        } else if (qobject_cast<QSpinBox*>(watched)) {
            // The go-to line was handled above, so the spin boxes left here are those of the line
            // ranges.
            UpdateLineLimits();
            ResetScope();
        }
    } else if (event->type() == QEvent::FocusOut) {
        // Leaving one search box carries its text over to the other tab's.
        if (watched == LST_Find->lineEdit()) LST_ReplF->setEditText(LST_Find->currentText());
        else if (watched == LST_ReplF->lineEdit()) LST_Find->setEditText(LST_ReplF->currentText());
    }
    return QDialog::eventFilter(watched, event);
}

void TIdzDoEDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape closes the window directly and does not reach QDialog's own handling of the key.
        close();
        return;
    }
    // Enter is handled by the boxes themselves; the default button takes the rest.
    QDialog::keyPressEvent(event);
}

// Sends the standard way of dismissing a dialog through close(), as Escape does, so that
// closeEvent takes part in it.
void TIdzDoEDlg::reject() { close(); }

} // namespace documents
