// The find, replace and go-to dialog (TIdzDoEDlg): find next, replace and replace all over the current
// document's search engine, their messages and questions, and keeping the match in view.
#include "documents/ui/find_dialog.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/ui/find_dialog_shared.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/task_dialog.h"

namespace documents {

namespace {

// Runs the find, replace and replace-all buttons against a search engine bound to the active
// document's text. A click collects the controls into a TFindOptions, hands it to the engine, and
// then sorts the result into an input error, a match or nothing found. Input errors end the action
// before the search text enters the history. The engine calls back into the dialog whenever a
// match must be shown, which scrolls the editor and shifts this window off the match. A search
// over everything first remembers the editor's scroll position, so a fruitless one can put it
// back.
void Warn(const char* utf8) { ShowMessage(TMessageKind::Warning, Txt("Uwaga!"), Txt(utf8)); }
void Inform(const char* utf8) { ShowMessage(TMessageKind::Information, Txt("Informacja"), Txt(utf8)); }

} // namespace

// ---- the document and its engine

TFileObject* TIdzDoEDlg::Document() const {
    // The result can be null, so callers test it, and its MemoSource, before use.
    TFileObjects& list = FileObjects();
    return list.GetDocument(list.GetActiveIndex());
}

// The dialog reaches the editor through a hook; with no hook set there is none, and the view
// functions below do nothing.
editor::TCustomDCMemo* TIdzDoEDlg::Editor() const { return hooks_.ActiveEditor ? hooks_.ActiveEditor() : nullptr; }

// Returns null when there is no document or it has no text. The engine is built on first use and
// kept between clicks while the active document has the same text object. It is bound to that
// object, so switching documents makes a new engine, and the callbacks have to be attached again
// each time.
TSearchEngine* TIdzDoEDlg::Engine() {
    TFileObject* doc = Document();
    if (!doc || !doc->MemoSource) return nullptr;
    if (!engine_ || engineModel_ != doc->MemoSource.get()) {
        engine_ = std::make_unique<TSearchEngine>(*doc->MemoSource);
        engineModel_ = doc->MemoSource.get();
        // Every match the engine selects is kept in view, before a question too.
        engine_->OnMakeVisible = [this](int, int) { KeepFoundTextVisible(); };
        engine_->OnAskReplace = [](const std::string& found, const std::string& replacement) {
            const std::string text = Txt("Czy zamienić to wystąpienie ciągu \"") + found + Txt("\" na \"") +
                                     replacement + "\"?";
            const int answer = AskQuestion(Txt("Pytanie"), text, kAskYesNoCancel);
            // Anything but Yes or No, such as a dismissed box, counts as Cancel.
            return answer == mrYes ? TAnswer::Yes : answer == mrNo ? TAnswer::No : TAnswer::Cancel;
        };
    }
    return engine_.get();
}

// Only the search text and the line range depend on the tab. Case, expression, whole-word,
// direction and scope are read from the same controls for both tabs, so a replace obeys the
// choices held by the CHK_Find and RAD_Find controls.
TFindOptions TIdzDoEDlg::FindOptions(bool replaceTab) const {
    TFindOptions o;
    o.Text = Ansi(replaceTab ? LST_ReplF->currentText() : LST_Find->currentText());
    o.Replacement = Ansi(LST_ReplT->currentText());
    o.CaseSensitive = CHK_Find_Case->isChecked();
    o.RegExp = CHK_Find_RegExp->isChecked();
    // Whole words is dropped for a regular expression, so RegExp has to be filled in before this
    // line.
    o.WholeWords = CHK_Find_WholeWordsOnly->isChecked() && !o.RegExp;
    // The first checked choice wins, in the order everywhere, backward, forward; forward is also
    // the fallback.
    o.Direction = CHK_Find_All->isChecked()    ? TSearchDirection::Everywhere
                  : CHK_Find_Back->isChecked() ? TSearchDirection::Backward
                                               : TSearchDirection::Forward;
    o.Scope = RAD_Find_Selected->isChecked() ? TSearchScope::Selection
              : RAD_Find_Lines->isChecked()  ? TSearchScope::Lines
                                             : TSearchScope::Document;
    QSpinBox* from = replaceTab ? SPN_Repl_Lines_From : SPN_Find_Lines_From;
    QSpinBox* to = replaceTab ? SPN_Repl_Lines_To : SPN_Find_Lines_To;
    o.LinesFrom = from->value();
    o.LinesTo = to->value();
    o.Extended = true;
    return o;
}

// The kept position means something only after this has run, so callers pair it with RestoreView
// under the same "everywhere" condition.
void TIdzDoEDlg::RememberView() {
    if (editor::TCustomDCMemo* e = Editor()) {
        keptTop_ = e->TopLine();
        keptLeft_ = e->LeftCol();
    }
}

void TIdzDoEDlg::RestoreView() {
    if (editor::TCustomDCMemo* e = Editor()) {
        e->View().SetTopLine(keptTop_);
        e->View().SetLeftCol(keptLeft_);
    }
}

// Returns true when the action has to end here, with the message already shown. Found and NotFound
// reach the default branch and give false, leaving the caller to deal with them. engine_ is the
// engine that has just run, so its last error belongs to this search.
bool TIdzDoEDlg::ReportInputError(TSearchResult result, bool replaceTab) {
    switch (result) {
    case TSearchResult::EmptySearchText: Warn(kMsgEmptySearchText); return true;
    case TSearchResult::NoSelection: Warn(kMsgNoSelection); return true;
    case TSearchResult::BadLineRange: Warn(kMsgBadLineRange); return true;
    case TSearchResult::BadExpression: {
        // The caret goes where the engine stopped reading the expression.
        QComboBox* box = replaceTab ? LST_ReplF : LST_Find;
        box->setFocus();
        box->lineEdit()->deselect();
        box->lineEdit()->setCursorPosition(engine_ ? engine_->LastErrorOffset() : 0);
        ShowMessage(TMessageKind::Error, Txt("Błąd!"),
                    Txt(kMsgBadExpression) + "\r\n\r\n" + (engine_ ? engine_->LastError() : std::string()));
        return true;
    }
    case TSearchResult::TooComplex:
        ShowMessage(TMessageKind::Error, Txt("Błąd!"), Txt(kMsgExpressionTooComplex));
        return true;
    case TSearchResult::Stopped: return true;  // the user stopped it at the busy window
    default: return false;
    }
}

// The caller supplies the wording for a whole-document search; the narrower scopes take theirs
// from NotFoundMessage.
void TIdzDoEDlg::ReportNotFound(TSearchScope scope, const char* wholeDocumentMessage) {
    Inform(scope == TSearchScope::Document ? wholeDocumentMessage : NotFoundMessage(scope));
}

// Carries out the user's choice of where the focus goes after a search. The box to focus is passed
// in because the find and replace tabs have different ones.
void TIdzDoEDlg::AfterAction(QComboBox* searchBox) {
    if (RAD_FindFocusEditor->isChecked()) {
        if (hooks_.FocusEditor) hooks_.FocusEditor();
    } else if (RAD_FindFocusThisWindow->isChecked()) {
        activateWindow();
        searchBox->setFocus();
    } else if (RAD_FindCloseWindow->isChecked()) {
        close();
    }
}

// ---- keeping the match in view

void TIdzDoEDlg::KeepFoundTextVisible() {
    editor::TCustomDCMemo* e = Editor();
    TFileObject* doc = Document();
    if (!e || !doc || !doc->MemoSource) return;
    // Switching this setting off stops both the scrolling and the moving of the window.
    if (!foundation::ReadSettingBool("Main", "TryToMoveSearchWindow", true)) return;
    editor::TCustomMemoSource& m = *doc->MemoSource;
    editor::TMemoView& view = e->View();
    // Display rows are used instead of text lines, because scrolling counts rows as they are
    // shown.
    const int row = m.HasSelection() ? view.TextToDisplay(editor::OffsetToPoint(m, editor::GetSelStart(m))).Row : 0;
    const int top = std::max(row - 4, 0);
    // Puts the match on the fifth visible row, but does not scroll past the end. With 60 rows and
    // 30 visible, a match on row 20 gives top 16, and 16 + 30 < 60, so it is used. A match on row
    // 50 gives 46, and 76 is too far, so the other branch sets 60 - 30 = 30.
    if (top == 0 || top + view.VisibleLineCount() < view.LastDisplayRow() + 1) view.SetTopLine(top);
    else view.SetTopLine(std::max(view.LastDisplayRow() + 1 - view.VisibleLineCount(), 0));
    MoveAwayFromFoundText();
}

// Works in global screen coordinates: it builds a rectangle around the match, and if the window
// overlaps it, tries a place below or above. It relies on the editor having been scrolled already,
// since the pixel positions come from the current view.
void TIdzDoEDlg::MoveAwayFromFoundText() {
    editor::TCustomDCMemo* e = Editor();
    TFileObject* doc = Document();
    if (!e || !doc || !doc->MemoSource || !isVisible()) return;
    editor::TCustomMemoSource& m = *doc->MemoSource;
    editor::TMemoView& view = e->View();
    editor::TPoint a = m.GetCaretPoint();
    editor::TPoint b = a;
    // Without a selection both points stay at the caret, so the rectangle is one line high and has
    // no width.
    if (m.HasSelection()) {
        const int64_t start = editor::GetSelStart(m);
        a = editor::OffsetToPoint(m, start);
        b = editor::OffsetToPoint(m, start + editor::GetSelLength(m));
    }
    const editor::TPixelPoint pa = view.TextPosToPixel(a);
    const editor::TPixelPoint pb = view.TextPosToPixel(b);
    QWidget* client = e->viewport();
    const QPoint ga = client->mapToGlobal(QPoint(pa.X, pa.Y));
    const QPoint gb = client->mapToGlobal(QPoint(pb.X, pb.Y));
    // The end of a match over several lines can lie to the left of its start, so the smaller and
    // larger values are picked for each axis.
    const int left = std::min(ga.x(), gb.x());
    const int right = std::max(ga.x(), gb.x());
    const int top = std::min(ga.y(), gb.y());
    // One line height is added so that the row of the lower point is covered as well.
    const int bottom = std::max(ga.y(), gb.y()) + view.LineHeight();
    const QRect frame = frameGeometry();
    const int w = frame.width();
    const int h = frame.height();
    // Tests a window placed at x, y for overlap with the match. The comparisons are strict, so a
    // window that merely touches the edge does not count as covering it.
    auto covers = [&](int x, int y) { return y < bottom && top < y + h && x < right && left < x + w; };
    if (!covers(frame.x(), frame.y())) return;
    QScreen* screen = this->screen() ? this->screen() : QApplication::primaryScreen();
    if (!screen) return;
    const QRect mon = screen->availableGeometry();
    const QPoint editorLeft = e->mapToGlobal(QPoint(0, 0));
    int x = editorLeft.x() + (e->width() - w) / 2;
    // Goes below the match if the window fits there, otherwise directly above. On a screen 1080
    // high with a window of 300 and lines of 20, a match ending at 700 leaves 80 spare, so the gap
    // is min(80, 40) and y is 740. A match from 880 to 900 would need 1200, so y becomes 880 - 300
    // = 580.
    int y = mon.y() + mon.height() < bottom + h ? top - h
                                                : bottom + std::min(mon.y() + mon.height() - bottom - h, 2 * view.LineHeight());
    x = std::max(x, mon.x());
    y = std::max(y, mon.y());
    if (x + w > mon.x() + mon.width()) x = mon.x() + mon.width() - w;
    if (y + h > mon.y() + mon.height()) y = mon.y() + mon.height() - h;
    // Fitting the window to the screen can push it back over the match; then it stays where it
    // was.
    if (!covers(x, y)) move(x, y);
}

// ---- the actions

void TIdzDoEDlg::BTN_FindClick(bool fromReplaceTab) {
    const foundation::TBoxOwnerScope boxOwner(this);
    TSearchEngine* engine = Engine();
    if (!engine) return;
    QComboBox* box = fromReplaceTab ? LST_ReplF : LST_Find;
    box->setFocus();
    // "Tak" searches the rest of the document once; nothing there ends the search.
    bool restSearched = false;
    for (;;) {
        // Options are read afresh on each pass, so changes made while the question was open count.
        const TFindOptions o = FindOptions(fromReplaceTab);
        const bool everywhere = o.Direction == TSearchDirection::Everywhere;
        if (everywhere) RememberView();
        const TSearchResult r = engine->Find(o);
        if (ReportInputError(r, fromReplaceTab)) return;
        foundation::AddComboHistoryItem(box, box->currentText());
        if (r == TSearchResult::Found) {
            if (RAD_FindFocusEditor->isChecked() && hooks_.FocusEditor) hooks_.FocusEditor();
            if (everywhere) {
                // After a hit the direction turns to forward, so the next click continues from
                // this match instead of starting over.
                CHK_Find_Forward->setChecked(true);
                (ActivePage() == pgReplace ? CHK_Repl_Forward : CHK_Find_Forward)->setFocus();
            }
            if (RAD_FindCloseWindow->isChecked()) close();
            return;
        }
        if (everywhere) RestoreView();
        // Offering the rest makes sense only for a one-way search of the whole document that has
        // not been continued yet. This also limits the loop to two passes.
        if (o.Scope != TSearchScope::Document || everywhere || restSearched) {
            ReportNotFound(o.Scope, kMsgNotFoundInDocument);
            break;
        }
        if (AskQuestion(Txt("Pytanie"), Txt(kMsgSearchRestQuestion), kAskYesNo) != mrYes) {
            activateWindow();
            break;
        }
        restSearched = true;
        editor::TCustomMemoSource& m = *Document()->MemoSource;
        // The second pass starts from the opposite end: a forward search from the start of the
        // text, a backward one from its end. The old selection is cleared before the caret jumps.
        m.ClearSelection();
        if (o.Direction == TSearchDirection::Backward) m.JumpToTextEnd();
        else m.JumpToTextStart();
    }
    if (RAD_FindFocusEditor->isChecked()) {
        if (hooks_.FocusEditor) hooks_.FocusEditor();
    } else if (RAD_FindFocusThisWindow->isChecked()) {
        LST_Find->setFocus();
    } else {
        close();
    }
}

void TIdzDoEDlg::BTN_ReplaceClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    TSearchEngine* engine = Engine();
    if (!engine) return;
    const TFindOptions o = FindOptions(true);
    const bool everywhere = o.Direction == TSearchDirection::Everywhere;
    // Whether the selection is an occurrence decides between "replaced, none further" and
    // "none at all" when nothing more is found.
    bool willReplace = false;
    // This has to be worked out before Replace runs, because replacing changes the selection being
    // tested.
    if (!everywhere && !o.Text.empty()) {
        std::string searchText = o.Text;
        // Cuts each CR LF pair down to the CR: in "a\r\nb" the pair is at 1 and the character at 2
        // goes, leaving "a\rb".
        for (size_t p; (p = searchText.find("\r\n")) != std::string::npos;) searchText.erase(p + 1, 1);
        int s = 0, l = 0;
        // A plain text needs no compiling. An expression that fails to compile leaves willReplace
        // false, and Replace then reports the error.
        if (!o.RegExp || engine->Engine().CompileProgramText(searchText, !o.CaseSensitive, o.Extended))
            willReplace = engine->SelectionMatches(o, searchText, s, l);
    }
    if (everywhere) RememberView();
    const TSearchResult r = engine->Replace(o);
    if (ReportInputError(r, true)) return;
    // The text from the replace tab is carried over to the find box and its history, so a later
    // find looks for the same thing.
    foundation::AddComboHistoryItem(LST_Find, LST_ReplF->currentText());
    LST_Find->setEditText(LST_ReplF->currentText());
    if (everywhere) CHK_Find_Forward->setChecked(true);
    if (r == TSearchResult::Found) {
        if (RAD_FindFocusEditor->isChecked() && hooks_.FocusEditor) hooks_.FocusEditor();
        if (everywhere) (ActivePage() == pgReplace ? CHK_Repl_Forward : CHK_Find_Forward)->setFocus();
        if (RAD_FindCloseWindow->isChecked()) close();
        return;
    }
    if (everywhere) RestoreView();
    if (willReplace) Inform(kMsgSearchFinished);
    else ReportNotFound(o.Scope, kMsgNotFoundInDocument);
    AfterAction(LST_ReplF);
}

void TIdzDoEDlg::BTN_ReplAllClick() {
    const foundation::TBoxOwnerScope boxOwner(this);
    TSearchEngine* engine = Engine();
    if (!engine) return;
    const TFindOptions o = FindOptions(true);
    const bool everywhere = o.Direction == TSearchDirection::Everywhere;
    if (everywhere) RememberView();
    int count = 0;
    const TSearchResult r = engine->ReplaceAll(o, CHK_Repl_Ask->isChecked(), count);
    if (ReportInputError(r, true)) return;
    foundation::AddComboHistoryItem(LST_Find, LST_Find->currentText());
    if (everywhere) RestoreView();
    // With the prompt on, no total is shown after replacements. The count == 0 message also
    // requires NotFound, so other results with no replacements stay silent.
    if (count > 0 && !CHK_Repl_Ask->isChecked()) {
        const std::string message = ReplacedMessage(count, LST_ReplF->currentText().toStdString(),
                                                    LST_ReplT->currentText().toStdString());
        ShowMessage(TMessageKind::Information, Txt("Informacja"), Txt(message.c_str()));
    } else if (count == 0 && r == TSearchResult::NotFound) {
        ReportNotFound(o.Scope, kMsgNotFoundInDocument);
    }
    if (RAD_FindFocusThisWindow->isChecked()) LST_ReplF->setFocus();
    else if (RAD_FindCloseWindow->isChecked()) close();
}

} // namespace documents
