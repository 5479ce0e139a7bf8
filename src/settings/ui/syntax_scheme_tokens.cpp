// The token lists and keyword sets of the syntax scheme editor (TFRM_SyntaxSchemeEditor): filling, moving, adding, editing, removing.
#include "settings/ui/syntax_scheme_editor.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>

#include "app/project_and_folder.h"
#include "app/ui/input_boxes.h"
#include "foundation/files.h"
#include "foundation/question_sets.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "settings/definition_names.h"
#include "settings/scheme_editing.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/syntax_scheme_internals.h"

namespace settings::ui {

using editor::TSyntaxBlock;

namespace {

// Keeps the token lists of a syntax block and the list widgets that show them in step. The row in
// a widget serves as the index into the block's vector, so each change goes to the data first and
// the list is then refilled from it. A numeric tag says which vector is meant; the add, edit and
// remove functions switch on it after FullTag(). Tag 8, the keyword sets, also drives a second
// list, whose current set is held in currentKeywordSet_ and must be brought up to date by
// KeywordSetSelected() when the choice of set changes. Changes to the scheme end in
// MarkSchemeChanged().
constexpr const char* kSep = " ... ";

AnsiString TokenText(const editor::TLineToken& t) { return t.LeftDelimiter; }
AnsiString TokenText(const editor::TBlockToken& t) { return t.LeftDelimiter + kSep + t.RightDelimiter; }
AnsiString TokenText(const editor::TKeywordSet& k) { return k.Name; }
AnsiString TokenText(const editor::TDelimiters& d) { return d.LeftDelimiter + kSep + d.RightDelimiter; }

} // namespace

// Gives the token lists their keys: Enter edits, Insert adds and Delete removes. A key works only
// while the matching button is enabled, and a key that was used returns true so that the list does
// not handle it as well.
bool TFRM_SyntaxSchemeEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress)
        for (auto& t : lists_) {
            if (watched != t->list) continue;
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && t->edit->isEnabled()) {
                TokenEdit(t->tag);
                return true;
            }
            if (key == Qt::Key_Insert && t->add->isEnabled()) {
                TokenAdd(t->tag);
                return true;
            }
            if (key == Qt::Key_Delete && t->del->isEnabled()) {
                TokenRemove(t->tag);
                return true;
            }
        }
    return QDialog::eventFilter(watched, event);
}

// Rebuilds one list from the current block. Items are appended in the order of the vector, which
// is what lets other functions use a row number as an index. Without a current block the list is
// left empty.
void TFRM_SyntaxSchemeEditor::FillTokenList(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    QListWidget* list = List(tag).list;
    // The earlier value is put back at the end instead of plain false, so a caller that had
    // already raised filling_ still has it raised after this call.
    const bool wasFilling = filling_;
    filling_ = true;
    list->clear();
    const auto item = [&](const QString& text, bool use) {
        auto* it = new QListWidgetItem(text, list);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        it->setCheckState(use ? Qt::Checked : Qt::Unchecked);
    };
    if (b)
        WithTokenList(*b, tag, [&](const auto& l) {
            for (const auto& t : l) item(AnsiQ(TokenText(t)), t.UseToken);
        });
    // The keyword sets get no current row here, so the caller has to choose one.
    if (tag != 8 && list->count() > 0) list->setCurrentRow(0);
    filling_ = wasFilling;
}

// Refills the list and puts the cursor back near where it was. The row is clamped to the last one:
// after removing row 3 of 4 the count is 3, so min(3, 2) gives row 2. For an empty list the result
// is -1, which Qt takes as no current row.
void TFRM_SyntaxSchemeEditor::RefillTokenList(int tag, int row) {
    FillTokenList(tag);
    QListWidget* list = List(tag).list;
    list->setCurrentRow(std::min(row, list->count() - 1));
    UpdateEnabling();
}

// Moves the token in the data at once but refills the list later, from the event loop. The refill
// is queued even when nothing moved, so the view returns to the order of the data.
void TFRM_SyntaxSchemeEditor::MoveToken(int tag, int from, int to) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b) return;
    bool moved = false;
    WithTokenList(*b, tag, [&](auto& l) { moved = MoveListItem(l, from, to); });
    // Refilled after the view has finished its own move.
    QMetaObject::invokeMethod(
        this,
        [this, tag, to] {
            // By now MoveToken() has returned, which is why tag and to are captured by value. The
            // current block is looked up afresh inside FillTokenList().
            FillTokenList(tag);
            List(tag).list->setCurrentRow(to);
            UpdateEnabling();
        },
        Qt::QueuedConnection);
    // The order is stored with the scheme: a new order is a change.
    if (moved) MarkSchemeChanged();
}


// Asks for a new entry and appends it to the list the tag stands for. Every dialog is answered
// before the block is touched, so a cancelled one returns with nothing changed. The new entry is
// the last, so a list that grows from 3 to 4 entries gives newRow 3.
void TFRM_SyntaxSchemeEditor::TokenAdd(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b || !List(tag).add->isEnabled()) return;
    const int full = FullTag(tag);
    int newRow = -1;
    // The captions are UTF-8 literals with Polish letters and have to be converted to the
    // AnsiString encoding the dialogs take.
    const auto U = [](const char* s) { return platform::Utf8ToAnsi(s); };
    switch (full) {
    case 9: {
        editor::TDelimiters d;
        if (!EditBlockDelimiters(U("Nowy separator..."), d)) return;
        b->BlockDelimiters.push_back(d);
        newRow = static_cast<int>(b->BlockDelimiters.size()) - 1;
        break;
    }
    case 1:
    case 10: {
        editor::TLineToken t;
        if (!EditLineToken(U("Dodaj komentarz..."), t, U("Znak komentarza:"))) return;
        // Has to be a reference: with a plain auto the token would go into a copy and be lost.
        auto& l = full == 1 ? b->SingleLineCommentDelimiters : b->FullLineCommentDelimiters;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 2:
    case 3:
    case 4: {
        editor::TBlockToken t;
        const bool comment = full == 2;
        if (!EditBlockToken(U(comment ? "Dodaj komentarz..." : "Dodaj łańcuch znaków..."), t,
                            U(comment ? "Początek komentarza:" : "Początek łańcucha znaków:"),
                            U(comment ? "Koniec komentarza:" : "Koniec łańcucha znaków:")))
            return;
        auto& l = full == 2 ? b->MultiLineCommentDelimiters : full == 3 ? b->SingleLineStringDelimiters : b->MultiLineStringDelimiters;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 5:
    case 6:
    case 11:
    case 12: {
        // Tags 5 and 11 are prefixes, 6 and 12 suffixes; 5 and 6 belong to numbers, 11 and 12 to
        // identifiers.
        const bool prefix = full == 5 || full == 11;
        const char* caption = full <= 6 ? (prefix ? "Dodaj prefiks" : "Dodaj sufiks:") : (prefix ? "Dodaj prefiks..." : "Dodaj sufiks...");
        AnsiString text;
        if (!AskTokenText(U(caption), text, U(prefix ? "Prefiks:" : "Sufiks:"))) return;
        // Only the text is asked for, so the other fields of the token keep their defaults.
        editor::TLineToken t;
        t.LeftDelimiter = text;
        auto& l = full == 5 ? b->NumPrefixes : full == 6 ? b->NumSuffixes : full == 11 ? b->IdentPrefixes : b->IdentSuffixes;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 7:
    case 13: {
        AnsiString first, second;
        if (!EditTokenPair(U("Dodaj prefiks i sufiks..."), first, U("Prefiks:"), U("Sufiks:"), second)) return;
        editor::TBlockToken t;
        t.LeftDelimiter = first;
        t.RightDelimiter = second;
        auto& l = full == 7 ? b->NumPrefixesSuffixes : b->IdentPrefixesSuffixes;
        l.push_back(t);
        newRow = static_cast<int>(l.size()) - 1;
        break;
    }
    case 8: {
        // The dialog for line tokens is borrowed for keyword sets: LeftDelimiter carries the name
        // of the group and FontID its font. Just these two are copied to the new set, whose
        // keyword text is left as it was constructed.
        editor::TLineToken t;
        if (!EditLineToken(U("Dodaj grupę słów kluczowych..."), t, U("Nazwa grupy:"))) return;
        editor::TKeywordSet set;
        set.Name = t.LeftDelimiter;
        set.FontID = t.FontID;
        b->KeywordSets.push_back(set);
        newRow = static_cast<int>(b->KeywordSets.size()) - 1;
        break;
    }
    // An unknown tag leaves here, before the refill and the change mark.
    default: return;
    }
    RefillTokenList(full, newRow);
    MarkSchemeChanged();
}

// Edits the current entry in place through a pointer into the block's vector. Its position does
// not change, so the same row is made current again afterwards.
void TFRM_SyntaxSchemeEditor::TokenEdit(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    const int row = List(tag).list->currentRow();
    if (!b || row < 0) return;
    const int full = FullTag(tag);
    const auto U = [](const char* s) { return platform::Utf8ToAnsi(s); };
    // Gives a pointer to the entry at the row, or null when the vector is shorter than the list on
    // screen. The return type is spelled out because the two branches, a pointer and nullptr,
    // would not deduce to one type.
    const auto at = [row](auto& l) -> decltype(&l[0]) { return row < static_cast<int>(l.size()) ? &l[static_cast<size_t>(row)] : nullptr; };
    // Stays false when there is no such entry, when the dialog is cancelled and for an unknown
    // tag; in these cases nothing is refilled or marked.
    bool ok = false;
    switch (full) {
    case 9:
        if (auto* d = at(b->BlockDelimiters)) ok = EditBlockDelimiters(U("Edycja separatora..."), *d);
        break;
    case 1:
    case 10:
        if (auto* t = at(full == 1 ? b->SingleLineCommentDelimiters : b->FullLineCommentDelimiters))
            ok = EditLineToken(U("Edytuj komentarz..."), *t, U("Znak komentarza:"));
        break;
    case 2:
    case 3:
    case 4: {
        const bool comment = full == 2;
        auto& l = full == 2 ? b->MultiLineCommentDelimiters : full == 3 ? b->SingleLineStringDelimiters : b->MultiLineStringDelimiters;
        if (auto* t = at(l))
            ok = EditBlockToken(U(comment ? "Edytuj komentarz..." : "Edytuj łańcuch znaków..."), *t,
                                U(comment ? "Początek komentarza:" : "Początek łańcucha znaków:"),
                                U(comment ? "Koniec komentarza:" : "Koniec łańcucha znaków:"));
        break;
    }
    case 5:
    case 6:
    case 11:
    case 12: {
        const bool prefix = full == 5 || full == 11;
        const char* caption = full <= 6 ? (prefix ? "Edytuj prefiks" : "Edytuj sufiks") : (prefix ? "Edytuj prefiks..." : "Edytuj sufiks...");
        auto& l = full == 5 ? b->NumPrefixes : full == 6 ? b->NumSuffixes : full == 11 ? b->IdentPrefixes : b->IdentSuffixes;
        if (auto* t = at(l)) ok = AskTokenText(U(caption), t->LeftDelimiter, U(prefix ? "Prefiks:" : "Sufiks:"));
        break;
    }
    case 7:
    case 13:
        if (auto* t = at(full == 7 ? b->NumPrefixesSuffixes : b->IdentPrefixesSuffixes))
            ok = EditTokenPair(U("Edytuj prefiks i sufiks..."), t->LeftDelimiter, U("Prefiks:"), U("Sufiks:"), t->RightDelimiter);
        break;
    case 8:
        if (auto* k = at(b->KeywordSets)) {
            // The set is edited through a temporary token, as in TokenAdd(), and copied back only
            // after a confirmed dialog. Its keywords are not touched by a change of name or font.
            editor::TLineToken t;
            t.LeftDelimiter = k->Name;
            t.FontID = k->FontID;
            ok = EditLineToken(U("Grupa słów kluczowych..."), t, U("Nazwa grupy:"));
            if (ok) {
                k->Name = t.LeftDelimiter;
                k->FontID = t.FontID;
            }
        }
        break;
    default: break;
    }
    if (!ok) return;
    RefillTokenList(full, row);
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::TokenRemove(int tag) {
    TSyntaxBlock* b = CurrentBlock();
    const int row = List(tag).list->currentRow();
    if (!b || row < 0) return;
    const int full = FullTag(tag);
    // A keyword set goes only after its question.
    if (full == 8) {
        // Checked before the question, because the text of the question reads the name of the set
        // at this row.
        if (row >= static_cast<int>(b->KeywordSets.size())) return;
        const std::string text = "Czy na pewno chcesz usunąć grupę słów kluczowych \"" +
                                 platform::AnsiToQString(b->KeywordSets[static_cast<size_t>(row)].Name).toStdString() + "\"?";
        // Any answer other than 1 keeps the set.
        if (foundation::AskQuestionDlg("", text, foundation::kAskYesNo, this) != 1) return;
    }
    if (!WithTokenList(*b, full, [row](auto& l) {
            if (row < static_cast<int>(l.size())) l.erase(l.begin() + row);
        }))
        return;
    // After the erase the same row number stands for the entry that followed the removed one;
    // RefillTokenList() clamps it if the last was removed.
    RefillTokenList(full, row);
    // The keyword panel may still point at the removed set, so currentKeywordSet_ and the words
    // are taken again from the new row.
    if (full == 8) KeywordSetSelected();
    MarkSchemeChanged();
}

// ---- keywords

void TFRM_SyntaxSchemeEditor::KeywordSetSelected() {
    TSyntaxBlock* b = CurrentBlock();
    QListWidget* sets = List(8).list;
    // A disabled list of sets counts as having no choice, even if it still has a current row.
    const bool any = sets->isEnabled() && sets->currentRow() >= 0;
    lbxKeywords->setEnabled(any);
    // Either a valid index into KeywordSets or -1. FillKeywords() and StoreKeywords() index the
    // vector with it after testing only for a negative value, so the upper bound has to be checked
    // here.
    currentKeywordSet_ = any && b && sets->currentRow() < static_cast<int>(b->KeywordSets.size()) ? sets->currentRow() : -1;
    FillKeywords();
    UpdateKeywordButtons();
}

// The list is cleared before the checks, so with no set chosen it ends up empty instead of showing
// the words of the previous set.
void TFRM_SyntaxSchemeEditor::FillKeywords() {
    lbxKeywords->clear();
    TSyntaxBlock* b = CurrentBlock();
    if (!b || currentKeywordSet_ < 0) return;
    for (const AnsiString& w : KeywordList(b->KeywordSets[static_cast<size_t>(currentKeywordSet_)].Keywords))
        lbxKeywords->addItem(AnsiQ(w));
}

// Removing works on several words at once, editing on exactly one.
void TFRM_SyntaxSchemeEditor::UpdateKeywordButtons() {
    const bool on = lbxKeywords->isEnabled();
    const int selected = static_cast<int>(lbxKeywords->selectedItems().size());
    BTN_KW_Add->setEnabled(on);
    BTN_KW_Load->setEnabled(on);
    BTN_KW_Save->setEnabled(on);
    BTN_KW_Del->setEnabled(on && selected > 0);
    BTN_KW_Edit->setEnabled(on && selected == 1);
}

// Replaces the whole keyword text of the current set. It neither refills the list nor marks the
// scheme; the callers do both.
void TFRM_SyntaxSchemeEditor::StoreKeywords(const std::vector<AnsiString>& list) {
    TSyntaxBlock* b = CurrentBlock();
    if (!b || currentKeywordSet_ < 0) return;
    b->KeywordSets[static_cast<size_t>(currentKeywordSet_)].Keywords = KeywordsToCommaText(list);
}

namespace {

// Reads the words from the widget and not from the block, so the list has to show the current set
// in full when this is called.
std::vector<AnsiString> Words(QListWidget* list) {
    std::vector<AnsiString> words;
    for (int i = 0; i < list->count(); ++i) words.push_back(QAnsi(list->item(i)->text()));
    return words;
}

} // namespace

void TFRM_SyntaxSchemeEditor::KeywordAdd() {
    if (currentKeywordSet_ < 0) return;
    AnsiString text;
    if (!app::AskText(platform::Utf8ToAnsi("Dodaj słowo kluczowe..."), platform::Utf8ToAnsi("Słowo kluczowe:"), text)) return;
    // Remembered so that this row can be made current again if the word is not inserted.
    const int previous = lbxKeywords->currentRow();
    lbxKeywords->clearSelection();
    std::vector<AnsiString> words = Words(lbxKeywords);
    // Changes words in place and returns the position of the new word, or a negative number if it
    // was not inserted.
    const int index = InsertKeyword(words, text);
    if (index >= 0) {
        // The order matters: FillKeywords() reads the block, so the words must be stored first,
        // and the row can be chosen only once the list has been refilled.
        StoreKeywords(words);
        FillKeywords();
        lbxKeywords->setCurrentRow(index);
    } else if (previous >= 0 && previous < lbxKeywords->count()) {
        lbxKeywords->setCurrentRow(previous);
    }
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordEdit() {
    if (currentKeywordSet_ < 0 || lbxKeywords->selectedItems().size() != 1) return;
    QListWidgetItem* item = lbxKeywords->selectedItems().front();
    AnsiString text = QAnsi(item->text());
    if (!app::AskText(platform::Utf8ToAnsi("Edytuj słowo kluczowe..."), platform::Utf8ToAnsi("Słowo kluczowe:"), text)) return;
    std::vector<AnsiString> words = Words(lbxKeywords);
    // The edited word is taken out of this copy and the new text inserted, which puts it in its
    // proper place. The full list is still needed for the comparison below: changing "if" to "IF"
    // finds "if" there and leaves the set alone.
    std::vector<AnsiString> others = words;
    others.erase(others.begin() + lbxKeywords->row(item));
    const int index = InsertKeyword(others, text);
    // Equal to another word (or to itself) ignoring case: nothing changes.
    if (index >= 0 && !std::any_of(words.begin(), words.end(), [&](const AnsiString& w) { return SameTextNoCase(w, TrimText(text)); })) {
        StoreKeywords(others);
        FillKeywords();
        lbxKeywords->setCurrentRow(index);
    }
    MarkSchemeChanged();
}

// Collects the words that are not selected and stores them as the new content of the set.
void TFRM_SyntaxSchemeEditor::KeywordRemove() {
    if (currentKeywordSet_ < 0) return;
    std::vector<AnsiString> kept;
    // The first selected row, which becomes the current row afterwards. With 5 words and rows 3
    // and 4 selected, lowest is 3 and 3 words remain, so min(3, 2) makes row 2 current.
    int lowest = -1;
    for (int i = 0; i < lbxKeywords->count(); ++i) {
        if (lbxKeywords->item(i)->isSelected()) {
            if (lowest < 0) lowest = i;
        } else {
            kept.push_back(QAnsi(lbxKeywords->item(i)->text()));
        }
    }
    if (lowest < 0) return;
    StoreKeywords(kept);
    FillKeywords();
    if (lbxKeywords->count() > 0) lbxKeywords->setCurrentRow(std::min(lowest, lbxKeywords->count() - 1));
    UpdateKeywordButtons();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordLoad() {
    if (currentKeywordSet_ < 0) return;
    const AnsiString path = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*", "", this);
    if (path.empty()) return;
    // Override cursors form a stack in Qt, so both the normal path and the catch have to restore
    // this one. The catch does so before its message, which would otherwise appear under the wait
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Replaces the words of the set, it does not add to them. If reading throws,
        // StoreKeywords() is not reached and the old words stay.
        StoreKeywords(KeywordsFromFileText(foundation::LoadFileToString(path)));
    } catch (const std::exception&) {
        QApplication::restoreOverrideCursor();
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba załadowania pliku nie powiodła się!", this);
        return;
    }
    QApplication::restoreOverrideCursor();
    KeywordSetSelected();
    MarkSchemeChanged();
}

void TFRM_SyntaxSchemeEditor::KeywordSave() {
    if (currentKeywordSet_ < 0) return;
    // Goes into the dialog as the starting folder and comes back as the chosen file.
    AnsiString path = app::BrowserFolder();
    if (!foundation::ExecuteSaveAsDialog("Zapisz słowa kluczowe do pliku...", "Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*",
                                         ".txt", path, this))
        return;
    AnsiString text;
    // Each word ends its own line, the last one too: "if" and "else" give "if\r\nelse\r\n". The
    // scheme is not marked, as saving to a file does not change it.
    for (const AnsiString& w : Words(lbxKeywords)) text += w + "\r\n";
    if (!foundation::SaveStringToFile(path, text, true))
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zapisania pliku nie powiodła się!", this);
}

} // namespace settings::ui
