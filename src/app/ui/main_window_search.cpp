// The Search menu's commands (TMainFormx): the find, replace and go-to dialog, find-next without
// it, backslashes to slashes, numbered and named bookmarks, to-do marks, and moving by tags, CSS
// rules and brackets, and folding.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

#include "documents/ui/todo_item_dialog.h"
#include "documents/file_utilities.h"
#include "documents/get_cursor_language.h"
#include "documents/message_hooks.h"
#include "documents/search_engine.h"
#include "documents/structural_navigation.h"
#include "documents/ui/find_dialog.h"
#include "editor/folding/web_folding.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/code_editor.h"
#include "foundation/escaping.h"
#include "foundation/settings_store.h"
#include "foundation/ui/input_dialog.h"

namespace app {

namespace {

using documents::Txt;

// Registers the Search menu's commands as closures stored by name, and two submenus as factories
// called later. Each command fetches the active document when it runs, does nothing without one,
// works on its text model through selection offsets or bookmark calls, then repaints the editors
// or returns the focus to them. Find-next takes its options from the open find dialog or else from
// the settings, and remembers its last match between calls. Small local lambdas shared by the
// handlers hold the common steps, such as the checks made before navigating or folding.
documents::TFileObject* MainWindowSearchActiveDocument() {
    return Docs().GetDocument(Docs().GetActiveIndex());
}

// Null both when no document is open and when the document has no model, so one test covers both
// cases.
editor::TCustomMemoSource* ActiveModel() {
    documents::TFileObject* doc = MainWindowSearchActiveDocument();
    return doc ? doc->MemoSource.get() : nullptr;
}

void Inform(const documents::AnsiString& text) {
    documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"), text);
}

// The one-line input: false on cancel.
bool AskText(QWidget* owner, const char* caption, const char* label, std::string& text, bool numeric = false) {
    foundation::TDlg_Rename dialog(owner);
    dialog.setWindowTitle(Q(caption));
    dialog.Label_Etykieta->setText(Q(label));
    dialog.NumericInput = numeric;
    dialog.Edit_Nazwa->setText(platform::AnsiToQString(text));
    if (dialog.Execute() != QDialog::Accepted) return false;
    // The caller's text changes only on acceptance; after a cancel it still holds the value that
    // prefilled the box.
    text = platform::QStringToAnsi(dialog.Edit_Nazwa->text());
    return true;
}

// Source-only commands do nothing while the document is shown in the visual view.
bool RefuseInVisualMode() {
    documents::TFileObject* doc = MainWindowSearchActiveDocument();
    // No document also gives false and no warning, so callers have to test for a document
    // themselves. True means the warning was shown and the command must stop.
    if (!doc || !doc->IsVisualMode()) return false;
    documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                           Txt("Ta funkcja nie działa w trybie edycji wizualnej."));
    return true;
}

// Find-next without the dialog: the text it searched last, and the match it selected (a
// selection equal to that match is not taken as a new search text).
struct TFindNextState {
    // The search text used while the dialog is closed; it stays until another selection replaces
    // it.
    std::string text;
    // Only compared with the current model and never dereferenced, so it may outlast the document
    // it came from.
    const void* model = nullptr;
    // -1 until the first match has been found.
    int64_t start = -1;
    int64_t length = 0;
    std::string match;
};
// One state for the whole program, kept until exit, so the last search text carries over from one
// document to another.
TFindNextState& FindNextState() {
    static TFindNextState state;
    return state;
}

} // namespace

// Only fills the handler tables; nothing runs until a command is chosen or a submenu is requested.
// The helper lambdas are captured by value because the stored handlers outlive this call, and
// references to these locals would dangle.
void TMainFormx::InstallSearchHandlers() {
    auto editorFocus = [this] {
        activateWindow();
        FocusEditor();
    };
    auto repaint = [this] { RepaintEditors(); };

    // ---- the dialog
    auto showDialog = [this, editorFocus](documents::TIdzDoEDlg::TPage page) {
        if (!MainWindowSearchActiveDocument()) return;
        // A dialog that is already open is reused and only switched to the requested page, so what
        // was typed in it is not lost to a new instance. When the pointer is null the cast gives
        // null and a dialog is created below.
        if (auto* dialog = dynamic_cast<documents::TIdzDoEDlg*>(findDialog_.data())) {
            dialog->SelectPage(page);
            dialog->raise();
            dialog->activateWindow();
            return;
        }
        documents::TIdzDoEDlgHooks hooks;
        // The editor is asked for at each use rather than stored, so the open dialog follows a
        // change of the active document.
        hooks.ActiveEditor = [this]() -> editor::TCustomDCMemo* { return MainWindowSearchActiveDocument() ? ActiveEditor() : nullptr; };
        hooks.FocusEditor = editorFocus;
        hooks.CaretMoved = [this] { UpdateStatusBar(); };
        hooks.AskTemplateName = [this](std::string& name) {
            // The name box starts empty, whatever the dialog passed in.
            name.clear();
            return AskText(findDialog_.data(), "Dodaj szablon", "Podaj nazwę nowego szablonu", name);
        };
        auto* dialog = new documents::TIdzDoEDlg(std::move(hooks), this);
        findDialog_ = dialog;
        dialog->SelectPage(page);
        dialog->show();
        // The new window takes the keyboard, whether or not a window manager hands it over.
        dialog->raise();
        dialog->activateWindow();
    };
    handlers_["MainMenu_Szukaj_Znajdz"] = [showDialog] { showDialog(documents::TIdzDoEDlg::pgFind); };
    handlers_["MainMenu_Szukaj_Zamien"] = [showDialog] { showDialog(documents::TIdzDoEDlg::pgReplace); };
    handlers_["MMN_S_IdzEtyk"] = [showDialog] { showDialog(documents::TIdzDoEDlg::pgGoTo); };

    // ---- find next
    handlers_["MainMenu_Szukaj_ZnajdzNext"] = [this, editorFocus, repaint] {
        editor::TCustomMemoSource* model = ActiveModel();
        if (!model) return;
        documents::TFindOptions o;
        bool forward = true;
        TFindNextState& last = FindNextState();
        // An open dialog decides by its current controls, even if they are not saved yet; without
        // it the saved settings and the remembered text are used.
        if (auto* dialog = dynamic_cast<documents::TIdzDoEDlg*>(findDialog_.data())) {
            o.Text = platform::QStringToAnsi(dialog->LST_Find->currentText());
            if (o.Text.empty()) {
                documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                                       Txt("Wprowadź tekst do wyszukania w okienku wyszukiwania!"));
                return;
            }
            o.RegExp = dialog->CHK_Find_RegExp->isChecked();
            o.CaseSensitive = dialog->CHK_Find_Case->isChecked();
            o.WholeWords = dialog->CHK_Find_WholeWordsOnly->isChecked();
            // Searching all counts as forward: with Forward unchecked and All checked the search
            // still runs forward.
            forward = dialog->CHK_Find_Forward->isChecked() || dialog->CHK_Find_All->isChecked();
        } else {
            const char* section = documents::kIdzDoEDlgSection;
            o.RegExp = foundation::ReadSettingBool(section, "Find_Regular_expressions", false);
            // Both settings default to true, so with nothing stored the search goes forward.
            forward = foundation::ReadSettingBool(section, "Find_Forward", true) ||
                      foundation::ReadSettingBool(section, "Find_All", true);
            o.CaseSensitive = foundation::ReadSettingBool(section, "Find_Case_Sensitive", false);
            o.WholeWords = foundation::ReadSettingBool(section, "WholeWordsOnly", false);
            const int64_t selStart = editor::GetSelStart(*model);
            const int64_t selLength = editor::GetSelLength(*model);
            const std::string selected = selLength > 0 ? editor::GetSelText(*model) : std::string();
            // Tells a selection made by the last search from one made by the user. With regular
            // expressions on, a search for "fo+" may select "foo"; on the next call start, length
            // and text still agree, so the search stays "fo+" instead of turning into "foo".
            const bool ownMatch = last.model == model && last.start == selStart && last.length == selLength &&
                                  last.match == selected;
            // Any other non-empty selection becomes the new search text; without one the previous
            // text is searched again.
            if (model->HasSelection() && selLength > 0 && !ownMatch) last.text = selected;
            o.Text = last.text;
            if (o.Text.empty()) {
                // With neither a selection nor an earlier text there is nothing to look for, so
                // the find dialog opens instead.
                RunAction("MainMenu_Szukaj_Znajdz");
                return;
            }
        }
        // The whole-words option applies to plain text only and is dropped for a regular
        // expression.
        o.WholeWords = o.WholeWords && !o.RegExp;
        o.Extended = false;
        documents::TSearchEngine engine(*model);
        const documents::TSearchResult r = engine.FindNext(o, forward, false);
        if (r == documents::TSearchResult::BadExpression) {
            documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"),
                                   Txt("Wyszukiwane wyrażenie regularne jest niepoprawne!") + "\r\n\r\n" +
                                       engine.LastError());
        } else if (r == documents::TSearchResult::Found) {
            // Recorded whether the options came from the dialog or the settings, so the next call
            // can recognise this selection as a match.
            last.model = model;
            last.start = editor::GetSelStart(*model);
            last.length = editor::GetSelLength(*model);
            last.match = editor::GetSelText(*model);
            editorFocus();
        } else if (r == documents::TSearchResult::NotFound) {
            Inform(Txt("Tekst \"") + o.Text + Txt("\" nie został znaleziony!"));
        } else if (r == documents::TSearchResult::TooComplex) {
            // Never a false "not found": the expression gave up on this text.
            documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), Txt(documents::kMsgExpressionTooComplex));
        }
        repaint();
    };

    // ---- backslashes to slashes
    handlers_["MainMenu_Szukaj_Ukosniki"] = [repaint] {
        editor::TCustomMemoSource* m = ActiveModel();
        if (!m) return;
        if (documents::AskQuestion(Txt("Pytanie"), Txt("Czy chcesz zamienić wszystkie '\\' na '/'?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        // Character by character in one undo step: the rest of the text, its line ends and
        // its marks stay as they are.
        const std::string text = documents::MakeWorkingText(m->Lines().GetTextStr());
        const int64_t selStart = editor::GetSelStart(*m);
        const int64_t selLength = editor::GetSelLength(*m);
        int count = 0;
        m->BeginUpdate(5);
        for (size_t at = text.find('\\'); at != std::string::npos; at = text.find('\\', at + 1)) {
            // The undo group opens at the first hit, so a text without backslashes leaves no empty
            // undo step.
            if (count++ == 0) m->BeginUndoGroup();
            editor::SetSelStart(*m, static_cast<int64_t>(at));
            editor::SetSelLength(*m, 1);
            editor::ReplaceSelText(*m, "/");
        }
        // Closes the group only if one was opened. The text kept its length, so the old selection
        // start and length still mark the same place.
        if (count > 0) {
            editor::SetSelStart(*m, selStart);
            editor::SetSelLength(*m, selLength);
            m->EndUndoGroup();
        }
        m->EndUpdate();
        repaint();
        // The result is reported even when the count is 0.
        Inform(foundation::CountText(count, Txt("Dokonano zamiany %1 znaku '\\' na '/'!"),
                                     Txt("Dokonano zamiany %1 znaków '\\' na '/'!"),
                                     Txt("Dokonano zamiany %1 znaków '\\' na '/'!")));
    };

    // ---- numbered bookmarks
    const bool dontAskDefault = true;
    for (int n = 1; n <= 10; ++n) {
        // The command names use the last digit: bookmarks 1 to 9 keep their number and bookmark 10
        // belongs to the name ending in 0. The handlers themselves work with n, so that one still
        // sets bookmark 10.
        const std::string digit = std::to_string(n % 10);
        handlers_["ACT_SetBookMarka" + digit] = [n, repaint, dontAskDefault] {
            documents::TFileObject* doc = MainWindowSearchActiveDocument();
            // Numbered bookmarks are not set in the visual view or in an empty document.
            if (!doc || !doc->MemoSource || doc->IsVisualMode() || Docs().GetText(Docs().GetActiveIndex()).empty())
                return;
            editor::TCustomMemoSource& m = *doc->MemoSource;
            // Negative when the caret line holds no numbered bookmark.
            const int existing = doc->NumberedBookmarkAtLine(m.GetCaretLine());
            // With the setting on, the bookmark is set without looking at what the line holds.
            // With it off the command toggles, and asks first only if the line has another number:
            // on a line with bookmark 3, choosing 3 toggles at once and choosing 5 asks.
            if (foundation::ReadSettingBool("Editor", "DontAskForBookmarks", dontAskDefault)) {
                m.SetBookmarkAtCaret(n);
            } else if (existing < 0 || existing == n) {
                m.ToggleBookmark(n);
            } else {
                const std::string text = Txt("Uwaga! W bieżącym wierszu jest już ustawiona zakładka o numerze ") +
                                         std::to_string(existing) +
                                         Txt(".\r\n\r\nCzy chcesz w tym miejscu ustawić również zakładkę numer ") +
                                         std::to_string(n) + ".";
                if (documents::AskQuestion(Txt("Ustaw zakładkę"), text, documents::kAskYesNo) == documents::mrYes)
                    m.ToggleBookmark(n);
            }
            repaint();
        };
        handlers_["ACT_GotoBookMarka" + digit] = [n, editorFocus] {
            editor::TCustomMemoSource* m = ActiveModel();
            if (!m) return;
            editor::TPoint p;
            // For a bookmark that is not set, the caret and selection stay as they are; the editor
            // gets the focus in both cases.
            if (m->GetBookmark(n, p)) {
                m->ClearSelection();
                m->GotoBookmark(n);
            }
            editorFocus();
        };
    }
    handlers_["PMNU_Bookmark_SetFirst"] = [repaint] {
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        if (!doc || !doc->MemoSource || doc->IsVisualMode() || Docs().GetText(Docs().GetActiveIndex()).empty()) return;
        editor::TCustomMemoSource& m = *doc->MemoSource;
        // Zero stands for none free. The loop stops at the lowest unused number: with 1, 2 and 4
        // taken it picks 3.
        int free = 0;
        for (int n = 1; n <= 10 && free == 0; ++n) {
            editor::TPoint p;
            if (!m.GetBookmark(n, p)) free = n;
        }
        if (free == 0) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                                   Txt("Brak wolnych zakładek!\r\n\r\nSkorzystaj z zakładek nazwanych lub usuń "
                                       "dowolną zakładkę numerowaną, aby zwolnić miejsce."));
            return;
        }
        const int existing = doc->NumberedBookmarkAtLine(m.GetCaretLine());
        // The question appears only if asking is enabled and the line already has a numbered
        // bookmark.
        if (foundation::ReadSettingBool("Editor", "DontAskForBookmarks", true) || existing < 0) {
            m.SetBookmarkAtCaret(free);
        } else {
            const std::string text =
                Txt("Uwaga! W bieżącym wierszu jest już ustawiona zakładka o numerze ") + std::to_string(existing) +
                Txt(".\r\n\r\nCzy chcesz w tym miejscu ustawić również zakładkę numer ") + std::to_string(free) +
                Txt(" (kliknij TAK), czy może chcesz usunąć bieżącą zakładkę? (kliknij NIE)");
            const int answer = documents::AskQuestion(Txt("Ustaw zakładkę"), text, documents::kAskYesNoCancel);
            // Yes adds the free number next to the existing one, No removes the existing one and
            // adds nothing, and Cancel changes neither.
            if (answer == documents::mrYes) m.SetBookmarkAtCaret(free);
            else if (answer == documents::mrNo) m.ClearBookmark(existing);
        }
        repaint();
    };
    handlers_["Usuwszystkiezakadki1"] = [repaint] {
        editor::TCustomMemoSource* m = ActiveModel();
        if (!m) return;
        if (documents::AskQuestion(Txt("Pytanie"), Txt("Usunąć wszystkie zakładki?"), documents::kAskYesNo) !=
            documents::mrYes)
            return;
        // Only the ten numbered bookmarks are cleared; the named ones are kept.
        for (int n = 1; n <= 10; ++n) m->ClearBookmark(n);
        repaint();
    };
    // Tag 1 goes to the next bookmark and 2 to the previous one; any other value deletes the
    // bookmarked lines.
    auto nextPrevDelete = [editorFocus, repaint](int tag) {
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        if (!doc || !doc->MemoSource) return;
        editor::TCustomMemoSource& m = *doc->MemoSource;
        if (tag == 1 || tag == 2) {
            bool any = false;
            for (int n = 1; n <= 10 && !any; ++n) {
                editor::TPoint p;
                any = m.GetBookmark(n, p);
            }
            // With no numbered bookmark set the command ends here, which spares a walk through
            // every line of the text.
            if (!any) return;
            const int count = m.GetLineCount();
            const int step = tag == 1 ? 1 : -1;
            int line = m.GetCaretLine();
            // As many steps as there are lines visit each line once, the caret line last, so a
            // lone bookmark on that line is still found.
            for (int i = 0; i < count; ++i) {
                line = (line + step + count) % count;
                if (const int n = doc->NumberedBookmarkAtLine(line); n > 0) {
                    m.ClearSelection();
                    m.GotoBookmark(n);
                    break;
                }
            }
            editorFocus();
            return;
        }
        // The lines of the bookmarks go, one undo step for all of them.
        m.BeginUpdate(5);
        m.BeginUndoGroup();
        for (int n = 1; n <= 10; ++n) {
            editor::TPoint p;
            // Each bookmark is looked up afresh on its turn, not from a list made beforehand,
            // because the deletions before it change the line numbers.
            if (!m.GetBookmark(n, p)) continue;
            m.ClearSelection();
            // DeleteLine takes no line number, so the caret has to be brought to the bookmark
            // first.
            m.GotoBookmark(n);
            m.ClearBookmark(n);
            m.DeleteLine();
        }
        m.EndUndoGroup();
        m.EndUpdate();
        repaint();
    };
    handlers_["ACT_Bookmark_GoToNext"] = [nextPrevDelete] { nextPrevDelete(1); };
    handlers_["ACT_Bookmark_GoToPrev"] = [nextPrevDelete] { nextPrevDelete(2); };
    handlers_["ACT_Bookmark_DeleteLinesWith"] = [nextPrevDelete] { nextPrevDelete(3); };

    // ---- named bookmarks
    handlers_["PMNU_Bookmark_Custom_Set"] = [this, repaint] {
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        if (!doc || !doc->MemoSource) return;
        std::string name;
        if (!AskText(this, "Ustaw zakładkę nazwaną", "Podaj nazwę zakładki:", name)) return;
        const auto first = name.find_first_not_of(" \t\r\n");
        // A name of nothing but white space is treated like a cancel. Any other name is kept
        // exactly as typed, including spaces around it.
        if (first == std::string::npos) return;
        if (doc->HasCustomBookmark(name)) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Błąd!"),
                                   Txt("Zakładka o takiej nazwie już istnieje!"));
            return;
        }
        doc->AddCustomBookmark(name, doc->MemoSource->GetCaretColumn(), doc->MemoSource->GetCaretLine());
        repaint();
    };

    // ---- to-do marks on the caret line
    auto todoAtCaret = []() -> documents::TFileObjectTodoItem* {
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        if (!doc || !doc->MemoSource) return nullptr;
        // Null when the caret line has no to-do mark, which the callers take as nothing to do.
        return doc->TodoItemAtLine(doc->MemoSource->GetCaretLine());
    };
    handlers_["PMNU_Bookmark_Todo_Del"] = [todoAtCaret, repaint] {
        documents::TFileObjectTodoItem* item = todoAtCaret();
        if (!item) return;
        // The name is copied before the question, so the removal does not depend on the item
        // pointer once the message box has closed.
        const std::string name = item->Name;
        if (documents::AskQuestion(Txt("Pytanie"), Txt("Czy na pewno chcesz usunąć zadanie \"") + name + "\"?",
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        MainWindowSearchActiveDocument()->DeleteTodoItem(name);
        repaint();
    };
    handlers_["PMNU_Bookmark_Todo_Move"] = [this, todoAtCaret, repaint] {
        documents::TFileObjectTodoItem* item = todoAtCaret();
        if (!item) return;
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        const std::string name = item->Name;
        const int ownLine = doc->MemoSource->GetCaretLine() + 1;
        std::string answer = std::to_string(ownLine);
        const std::string caption = "Przenieś zadanie: " + platform::AnsiToQString(name).toStdString();
        if (!AskText(this, caption.c_str(), "Podaj docelowy numer linii:", answer, true)) return;
        int line = 0;
        try {
            // stoi reads the leading number and throws on an empty, non-numeric or too large
            // answer, which then ends the command without a change.
            line = std::stoi(answer);
        } catch (...) {
            return;
        }
        // Accepts 1 up to the line count; the mark's own line is left out because nothing would
        // move.
        if (line <= 0 || line == ownLine || line > doc->MemoSource->GetLineCount()) return;
        doc->MoveTodoItem(name, 0, line - 1);
        repaint();
    };

    handlers_["PMNU_Bookmark_Todo_Add"] = [this, repaint] {
        if (documents::ui::AddTodoAtCursor(Docs(), this)) repaint();
    };
    handlers_["PMNU_Bookmark_Todo_Edit"] = [this, todoAtCaret, repaint] {
        documents::TFileObjectTodoItem* item = todoAtCaret();
        if (item && documents::ui::EditTodoItem(Docs(), item->Name, this)) repaint();
    };

    // ---- the bookmarks submenu, rebuilt as it opens
    subMenus_["Bookmarks_SubMenu"] = [this, todoAtCaret, repaint] {
        // Creates the menu when this entry is called; its contents are then made anew at each
        // opening, so the check marks and bookmark lists match the document.
        auto* menu = new QMenu(Q("Zakładki"), this);
        menu->setObjectName("Bookmarks_SubMenu");
        connect(menu, &QMenu::aboutToShow, this, [this, menu, todoAtCaret, repaint] {
            // clear deletes only the actions this menu owns, so the shared command actions survive
            // and can be added again below.
            menu->clear();
            // The submenus of the last opening go with their generated items.
            for (QMenu* old : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) old->deleteLater();
            const documents::TBookmarkMenus data = documents::RebuildBookmarkMenus(MainWindowSearchActiveDocument());
            QMenu* set = menu->addMenu(Q("Ustaw zakładkę"));
            QMenu* go = menu->addMenu(Q("Przejdź do zakładki"));
            for (int n = 1; n <= 10; ++n) {
                const std::string digit = std::to_string(n % 10);
                QAction* s = Action("ACT_SetBookMarka" + digit);
                QAction* g = Action("ACT_GotoBookMarka" + digit);
                s->setCheckable(true);
                // The arrays start at 0, so bookmark 10 is read from element 9. Setting the check
                // at each opening also undoes the toggle a click leaves on a checkable action.
                s->setChecked(data.SetChecked[n - 1]);
                g->setCheckable(true);
                g->setChecked(data.GoChecked[n - 1]);
                set->addAction(s);
                go->addAction(g);
            }
            for (const char* name : {"PMNU_Bookmark_SetFirst", "ACT_Bookmark_GoToNext", "ACT_Bookmark_GoToPrev", "-",
                                     "ACT_Bookmark_DeleteLinesWith", "Usuwszystkiezakadki1", "-",
                                     "PMNU_Bookmark_Custom_Set"}) {
                if (std::string_view(name) == "-") menu->addSeparator();
                else menu->addAction(Action(name));
            }
            QMenu* customGo = menu->addMenu(Q("Przejdź do zakładki nazwanej"));
            QMenu* customDel = menu->addMenu(Q("Usuń zakładkę nazwaną"));
            auto fill = [this, repaint](QMenu* target, const std::vector<documents::TBookmarkMenuItem>& items,
                                        const char* prefix, bool remove) {
                int number = 0;
                // A negative BookmarkIndex marks an entry without a bookmark, which gets a name
                // ending in None. The number advances only for real bookmarks, so their object
                // names run on without gaps: Go_0, Go_1 and so on.
                for (const auto& item : items) {
                    QAction* a = target->addAction(platform::AnsiToQString(item.Caption));
                    a->setObjectName(QString::fromLatin1(item.BookmarkIndex < 0 ? (remove ? "PMNU_Bookmark_Custom_Del_None" : "PMNU_Bookmark_Custom_Go_None")
                                                                                : prefix) +
                                     (item.BookmarkIndex < 0 ? QString() : QString::number(number++)));
                    a->setStatusTip(platform::AnsiToQString(item.Hint));
                    a->setEnabled(item.Enabled);
                    // Copied because data lasts only until the menu is built; a click then finds
                    // the bookmark by its name.
                    const std::string name = item.Name;
                    connect(a, &QAction::triggered, this, [name, remove, repaint] {
                        documents::TFileObject* doc = MainWindowSearchActiveDocument();
                        if (!doc) return;
                        if (remove) doc->DeleteCustomBookmark(name);
                        else doc->GoToCustomBookmark(name);
                        repaint();
                    });
                }
            };
            fill(customGo, data.CustomGo, "PMNU_Bookmark_Custom_Go_", false);
            fill(customDel, data.CustomDel, "PMNU_Bookmark_Custom_Del_", true);
            menu->addSeparator();
            const bool todo = todoAtCaret() != nullptr;
            for (const char* name : {"PMNU_Bookmark_Todo_Add", "PMNU_Bookmark_Todo_Edit", "PMNU_Bookmark_Todo_Del",
                                     "PMNU_Bookmark_Todo_Move"}) {
                QAction* a = Action(name);
                menu->addAction(a);
                // Adding is offered on every line, while the other three show only when the caret
                // line has a mark. The actions are shared, so this hides them wherever else they
                // appear too.
                if (std::string_view(name) != "PMNU_Bookmark_Todo_Add") a->setVisible(todo);
            }
        });
        return menu;
    };

    // ---- tags, CSS rules, brackets
    auto navigate = [this, editorFocus](const std::function<void(documents::TStructuralNavigation&)>& run) {
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        // The visual-mode check comes last because it shows a message, which should not appear
        // when there is no document at all.
        if (!doc || !doc->MemoSource || RefuseInVisualMode()) return;
        documents::TStructuralNavigation nav(*doc->MemoSource);
        const documents::TCursorDocument context = documents::CursorDocumentOf(*doc);
        // Called later with an offset to find out the language there; the context is captured by
        // value so that the callback holds its own copy.
        nav.OnCursorContext = [context](int offset) { return documents::GetCursorLanguageOf(context, {}, offset); };
        nav.OnInformation = [](const std::string& text) { Inform(Txt(text.c_str())); };
        nav.OnFocusEditor = editorFocus;
        run(nav);
        RepaintEditors();
    };
    using Nav = documents::TStructuralNavigation;
    // The locate calls need two output variables, which are dropped here. They pass true as the
    // last argument, whereas wholeTag passes false and sets the selection itself.
    const std::vector<std::pair<const char*, std::function<void(Nav&)>>> moves = {
        {"ACT_Navigate_Tag_MarkTagAtCursor", [](Nav& n) { int s, l; n.LocateTagAtCaret(s, l, true); }},
        {"ACT_Navigate_Tag_MarkTextBetweenTags", [](Nav& n) { n.SelectTextBetweenTags(); }},
        {"ACT_Navigate_Tag_GoToNextTag", [](Nav& n) { n.GoToNextTag(false); }},
        {"ACT_Navigate_Tag_GoToPrevTag", [](Nav& n) { n.GoToPrevTag(false); }},
        {"ACT_Navigate_Tag_MarkNextTag", [](Nav& n) { n.GoToNextTag(true); }},
        {"ACT_Navigate_Tag_MarkPrevTag", [](Nav& n) { n.GoToPrevTag(true); }},
        {"ACT_Navigate_Tag_GoToOpeningClosingTag", [](Nav& n) { int s, l; n.LocateMatchingTag(s, l, true); }},
        {"ACT_Navigate_Css_GoToNextSelector", [](Nav& n) { n.NavigateCssRule(true, false, false); }},
        {"ACT_Navigate_Css_GoToPrevSelector", [](Nav& n) { n.NavigateCssRule(false, true, false); }},
        {"ACT_Navigate_Css_MarkSelectorAtCursor", [](Nav& n) { n.NavigateCssRule(false, false, true); }},
        {"ACT_Navigate_GoToCorresponding2Bracket", [](Nav& n) { n.GoToCorrespondingBracket(); }},
        {"ACT_Navigate_MarkCurrentBracketBlock", [](Nav& n) { n.SelectBracketBlock(true); }},
        {"ACT_Navigate_MarkCurrentBracketBlockWithoutBrackets", [](Nav& n) { n.SelectBracketBlock(false); }},
    };
    // The function is copied into each handler, since the table is gone when this method returns.
    for (const auto& [name, run] : moves) handlers_[name] = [navigate, run] { navigate(run); };
    // The whole element from its opening tag to the end of its closing tag, or only what
    // lies between them.
    auto wholeTag = [this, navigate](bool inside) {
        navigate([this, inside](Nav& n) {
            // The -1 values stand for not found: if any of the four is still negative after both
            // calls, the selection is left alone.
            int p1 = -1, l1 = -1, p2 = -1, l2 = -1;
            n.LocateTagAtCaret(p1, l1, false);
            n.LocateMatchingTag(p2, l2, false);
            if (p1 < 0 || l1 < 0 || p2 < 0 || l2 < 0) return;
            // With the caret on the closing tag the first pair lies behind the second. Swapping
            // makes the first pair the opening tag, as the arithmetic below expects.
            if (p2 < p1) {
                std::swap(p1, p2);
                std::swap(l1, l2);
            }
            // Not null here, because navigate has already checked the active document and its
            // model.
            editor::TCustomMemoSource& m = *ActiveModel();
            m.BeginUpdate(31);
            // For "<b>hi</b>" at offset 0 the values are p1 = 0, l1 = 3, p2 = 5, l2 = 4. Inside
            // selects from 3 with length 5 - 0 - 3 = 2, which is "hi"; the whole element runs from
            // 0 with length 5 + 4 - 0 = 9.
            editor::SetSelStart(m, inside ? p1 + l1 : p1);
            editor::SetSelLength(m, inside ? p2 - p1 - l1 : p2 + l2 - p1);
            m.EndUpdate();
            activateWindow();
            FocusEditor();
        });
    };
    handlers_["ACT_Navigate_MarkWholeTag"] = [wholeTag] { wholeTag(false); };
    handlers_["ACT_Navigate_MarkWholeTagInside"] = [wholeTag] { wholeTag(true); };

    // ---- folding
    auto fold = [this](editor::TFoldMode mode) {
        documents::TFileObject* doc = MainWindowSearchActiveDocument();
        if (!doc || !doc->MemoSource || RefuseInVisualMode()) return;
        // With folding switched off in the settings the commands do nothing and show no message.
        if (!foundation::ReadSettingBool("Editor", "CodeFoldingEnabled", true)) return;
        editor::TCustomMemoSource& m = *doc->MemoSource;
        const editor::TPoint before = m.GetCaretPoint();
        editor::TPoint after = before;
        // The folding run may change the caret position passed in, row first and column second.
        // The model's caret is then set only if it really differs.
        editor::RunWebFolding(m, doc->SchemeName, mode, after.Y, after.X);
        if (!(after == before)) m.SetCaretPoint(after);
        RepaintEditors();
    };
    handlers_["ACT_Fold_ToggleAtCursor"] = [fold] { fold(editor::TFoldMode::Toggle); };
    handlers_["ACT_Fold_CollapseAll"] = [fold] { fold(editor::TFoldMode::CollapseAll); };
    handlers_["ACT_Fold_ExpandAll"] = [fold] { fold(editor::TFoldMode::ExpandAll); };

    // The navigation submenu shows the table's actions.
    subMenus_["Navigate_SubMenu"] = [this] {
        // Unlike the bookmarks submenu this one is filled once, because its items do not depend on
        // the document. Names without an action are skipped.
        auto* menu = new QMenu(Q("Nawigacja"), this);
        menu->setObjectName("Navigate_SubMenu");
        for (const char* name :
             {"ACT_Navigate_Tag_MarkTagAtCursor", "ACT_Navigate_Tag_MarkTextBetweenTags", "ACT_Navigate_Tag_GoToNextTag",
              "ACT_Navigate_Tag_GoToPrevTag", "ACT_Navigate_Tag_MarkNextTag", "ACT_Navigate_Tag_MarkPrevTag",
              "ACT_Navigate_Tag_GoToOpeningClosingTag", "ACT_Navigate_MarkWholeTag", "ACT_Navigate_MarkWholeTagInside",
              "-", "ACT_Navigate_Css_GoToNextSelector", "ACT_Navigate_Css_GoToPrevSelector",
              "ACT_Navigate_Css_MarkSelectorAtCursor", "-", "ACT_Navigate_GoToCorresponding2Bracket",
              "ACT_Navigate_MarkCurrentBracketBlock", "ACT_Navigate_MarkCurrentBracketBlockWithoutBrackets", "-",
              "ACT_Fold_ToggleAtCursor", "ACT_Fold_CollapseAll", "ACT_Fold_ExpandAll", "-", "ACT_Goto_ClassNameDef"}) {
            // The string_view makes this a comparison of text; == on two const char pointers would
            // compare addresses.
            if (std::string_view(name) == "-") menu->addSeparator();
            else if (QAction* a = Action(name)) menu->addAction(a);
        }
        return menu;
    };
}

} // namespace app
