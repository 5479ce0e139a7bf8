/*
 * Puts templates, dates, remembered clips and script formatting into documents, and binds the
 * zen-coding commands to actions and keys. RegisterTemplatesPlugin supplies the panel, its preview
 * browser and the hot key lookup; InstallTemplatesPlugin stores the window and adds commands,
 * menus and the key filter. Template texts carry mark bytes that say which references are plain
 * text and which kind a line break has. InsertMarked inserts them with the marks, and TakeMarksOut
 * then removes the marks and applies their meaning to the document; NewDocMarked does the like for
 * a new document.
 */
#include "program/templates_plugin.h"

#include <QDateTime>

#include <algorithm>
#include <ctime>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "app/template_hot_keys.h"
#include "app/ui/input_boxes.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_windows.h"
#include "dialogs/insert_script_menu.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "editor/model/kept_lines.h"
#include "editor/model/edit_step.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "editor/ui/editor_widget.h"
#include "foundation/files.h"
#include "foundation/text_replace.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag.h"
#include "panels/multi_clip.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "platform/ui/web_view_ready.h"
#include "dialogs/date_templates.h"
#include "settings/ui/customisation_dialog.h"
#include "tools/macro_code.h"
#include "tools/macro_hot_keys.h"
#include "tools/macro_insert.h"
#include "tools/ui/template_editor.h"
#include "tools/ui/templates_panel.h"
#include "tools/zen_coding.h"

namespace app::program {

namespace {

using foundation::AnsiString;
using tools::ui::TMacroCodeFrame;

// The panel is registered and its dock looked up under this one name, so both uses have to share
// it.
constexpr const char* kToolWindow = "TBT_MacroCodes";

// The pointer turns null by itself when the window is destroyed, which is why handlers test it
// before they use the window.
QPointer<TMainFormx>& TemplatesPluginWindow() {
    static QPointer<TMainFormx> window;
    return window;
}

// Filled by WirePanel when the panel is created, so it is null until then and again after the
// panel is destroyed.
QPointer<TMacroCodeFrame>& Panel() {
    static QPointer<TMacroCodeFrame> panel;
    return panel;
}

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

void TemplatesFocusEditor() {
    if (TemplatesPluginWindow() && TemplatesPluginWindow()->Editor()) TemplatesPluginWindow()->Editor()->setFocus();
}

// Brings the dock to the front and returns the panel. The result can be null even when the window
// exists, so the caller has to test it.
TMacroCodeFrame* TemplatesShownPanel() {
    if (TemplatesPluginWindow())
        if (QDockWidget* dock = TemplatesPluginWindow()->ToolWindow(kToolWindow)) {
            dock->show();
            dock->raise();
        }
    return Panel();
}

void ShowError(const std::exception& e) {
    // The exception's text is decoded as ANSI and handed on as UTF-8, which is what toStdString
    // produces.
    foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), TemplatesPluginWindow());
}

// `literals`: the references of `center` that are text, shown written out (the others as
// the characters they name) so that the template keeps them as they are.
bool EditTemplate(QWidget* owner, bool editMode, const AnsiString& file, const AnsiString& name, const AnsiString& folder,
                  const AnsiString& center, const std::vector<size_t>& literals = {}, const std::string& breaks = {}) {
    tools::ui::TFRM_MacroCodeAdd dialog(owner);
    dialog.EditMode = editMode;
    // The kinds of the line breaks travel beside the text, because the text box below receives LF
    // ends only and could not carry them.
    dialog.CenterBreaks = breaks;
    dialog.MacroFileName = file;
    dialog.MacroName = name;
    dialog.SelectFolder(folder);
    // With an empty centre the dialog keeps its own text and starting page.
    if (!center.empty()) {
        // Decoding has to come before the change of line ends, as `literals` holds offsets into
        // `center` with its CRLF pairs. In "a\r\n&amp;" the reference stands at 3, but would stand
        // at 2 once the CR is gone.
        dialog.DM_Center->setPlainText(
            platform::CrLfToLf(platform::AnsiToQStringKeepingLiterals(center, literals)));
        dialog.GRP_MacroCode->setCurrentWidget(dialog.DCG_Center);
    }
    return platform::RunModal(dialog) == QDialog::Accepted;
}

bool TemplatesAskYes(const AnsiString& question) {
    return foundation::AskQuestionDlg("", platform::AnsiToQString(question).toStdString(), foundation::kAskYesNo, TemplatesPluginWindow()) == 1;
}

// ---- template texts whose references that are text carry marks (tools::MarkLiterals)

bool HasMarks(std::initializer_list<const AnsiString*> texts) {
    for (const AnsiString* text : texts)
        if (std::any_of(text->begin(), text->end(), tools::IsTemplateMark)) return true;
    return false;
}

AnsiString Unmarked(const AnsiString& text) {
    // What the two calls report about the marks is dropped: this is for places that take the bare
    // text only.
    std::vector<size_t> literals;
    std::string breaks;
    return tools::TakeBreakMarks(tools::TakeLiteralMarks(text, literals), breaks);
}

// After an insertion of marked texts: each mark leaves the document; the reference a literal
// mark stood before is told to the document as text, and the break a break mark stood before
// takes that mark's kind. The selection and caret keep their places in the text; the pair to
// repeat loses its marks.
void TakeMarksOut(editor::TCustomMemoSource& model) {
    // Selection and caret are read first, since the loop below deletes the marks by selecting them
    // and so overwrites both.
    const bool selected = model.HasSelection();
    const editor::TSelectionType kind = model.SelectionType();
    editor::TRect sel = selected ? model.GetSelectionRect() : editor::TRect{};
    editor::TPoint caret = model.GetCaretPoint();
    // Within a line the last mark goes first, so a deletion does not shift the marks still waiting
    // to its left. The line is read again each round until it holds no mark.
    for (int line = model.GetLineCount() - 1; line >= 0; --line) {
        for (;;) {
            const std::string& stored = model.LineStore().RawRef(line);
            const auto found = std::find_if(stored.rbegin(), stored.rend(), tools::IsTemplateMark);
            if (found == stored.rend()) break;
            // Turns the reverse iterator into an index: in a line of 5 bytes with the mark at
            // index 2, rend - found is 3, which gives 2.
            const size_t at = static_cast<size_t>(stored.rend() - found) - 1;
            const char mark = stored[at];
            // Both flags and the column are worked out before the deletion, which changes the line
            // `stored` refers to. A literal mark has an effect only directly before '&'; elsewhere
            // it is just removed.
            const bool reference = mark == tools::kLiteralMark && at + 1 < stored.size() && stored[at + 1] == '&';
            // A break mark counts only as the last byte of a line that has another line after it,
            // as the last line has no break to take a kind.
            const bool lineEnd = at + 1 == stored.size() && line + 1 < model.GetLineCount();
            // The selection is given in display columns while `at` counts stored bytes, so the
            // position is converted; the mark itself takes one column.
            const int column = model.StoredToDisplayColumn(stored, static_cast<int>(at));
            model.SetSelection(editor::stStreamSel, column, line, column + 1, line);
            model.DeleteSelection();
            // Recorded, so that Redo of the insertion makes it text again.
            if (reference) model.SetReferenceLiteral(line, column, true);
            if (mark != tools::kLiteralMark && lineEnd) {
                // The kind is the mark's place in kBreakMarks, so the first entry gives 0 and the
                // second 1.
                const auto* kindOf = std::find(std::begin(tools::kBreakMarks), std::end(tools::kBreakMarks), mark);
                model.SetLineBreakKind(line, static_cast<uint8_t>(kindOf - std::begin(tools::kBreakMarks)));
            }
            // Only places to the right of the removed mark move: with a mark at column 4 a caret
            // at 7 goes to 6, and one at 4 stays. The same holds for both ends of the selection.
            if (caret.Y == line && caret.X > column) --caret.X;
            if (sel.Top == line && sel.Left > column) --sel.Left;
            if (sel.Bottom == line && sel.Right > column) --sel.Right;
        }
    }
    // Either the old selection comes back in its own kind or, when there was none, the caret
    // alone.
    model.ClearSelection();
    if (selected) model.SetSelection(kind, sel.Left, sel.Top, sel.Right, sel.Bottom);
    else model.SetCaretPos(caret.X, caret.Y);
    documents::SetRememberedPair(Unmarked(documents::RememberedBefore()), Unmarked(documents::RememberedAfter()));
}

// Runs an insertion into the current document of texts that may carry marks, as one undo
// step; a document in the visual view gets them without marks.
void InsertMarked(const AnsiString& left, const AnsiString& center, const AnsiString& right,
                  const std::function<void(const AnsiString&, const AnsiString&, const AnsiString&)>& insert) {
    documents::TFileObject* doc = documents::ActiveTextDocument();
    // Without marks there is nothing to take out, and without a document source there is nowhere
    // to look for them, so the texts go straight to `insert`.
    if (!HasMarks({&left, &center, &right}) || !doc || !doc->MemoSource) {
        insert(left, center, right);
        return;
    }
    // The marks are found again in the document: one holding that byte itself gets none.
    bool ownMarks = false;
    // TakeMarksOut goes through the whole document, so it would also delete such bytes that stood
    // there before the insertion. The scan stops at the first line that holds one.
    for (int line = 0; line < doc->MemoSource->GetLineCount() && !ownMarks; ++line)
        ownMarks = std::ranges::any_of(doc->MemoSource->LineStore().RawRef(line), tools::IsTemplateMark);
    if (doc->IsVisualMode() || ownMarks) {
        insert(Unmarked(left), Unmarked(center), Unmarked(right));
        return;
    }
    editor::TCustomMemoSource& model = *doc->MemoSource;
    // Has to be created before the insertion and to live until TakeMarksOut returns; otherwise an
    // undo could bring the marks back into the text.
    editor::TEditStep step(model);
    insert(left, center, right);
    TakeMarksOut(model);
}

// A new document of marked texts: its references that are text are text from the start (its
// line ends are those the setting gives new documents).
void NewDocMarked(const AnsiString& left, const AnsiString& center, const AnsiString& right, const AnsiString& path) {
    if (!HasMarks({&left, &center, &right})) {
        tools::NewDocFromMacroCode(left, right, center, path);
        return;
    }
    std::vector<size_t> literals;
    std::string breaks;
    // The break marks are taken out first, so that the offsets recorded for the literal marks fit
    // the text without either kind. In Unmarked the order is the other way round, which does not
    // matter there because the offsets are dropped.
    const AnsiString text = tools::TakeLiteralMarks(tools::TakeBreakMarks(left + center + right, breaks), literals);
    const AnsiString l = Unmarked(left), c = Unmarked(center), r = Unmarked(right);
    // The path is left empty on purpose here: the file is saved at the end, after the literal
    // references have been set. Note the order of arguments, with the right side before the
    // centre.
    if (!tools::NewDocFromMacroCode(l, r, c, {})) return;
    documents::TFileObjects& list = documents::FileObjects();
    // Relies on NewDocFromMacroCode having made the new document the active one.
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    // The template's text begins at the very start of the new document, hence the two zeros.
    editor::KeepInsertedLiterals(*doc->MemoSource, 0, 0, text, literals);
    if (!path.empty()) list.SaveDocumentTo(list.GetActiveIndex(), path);
}

// A template bound to a hot key goes in at the caret with its stored values (a document
// template of type 8 makes a new document when the panel's setting says so).
void InsertTemplateFile(const AnsiString& path) {
    tools::TMacroCode code;
    code.OpenCurrent(path);
    // With the setting off, a template of type 8 goes into the current document like the others.
    if (code.GetMacroType() == 8 && foundation::MacroCodeNewDocOnTypeDoc) {
        NewDocMarked(code.GetLeftSideMarked(), code.GetCenterMarked(), code.GetRightSideMarked(), {});
    } else {
        // A new document needs no open one, so this test belongs to the insertion branch only;
        // without a document the call ends here.
        if (documents::FileObjects().GetActiveIndex() < 0) return;
        InsertMarked(code.GetLeftSideMarked(), code.GetCenterMarked(), code.GetRightSideMarked(),
                     [](const AnsiString& l, const AnsiString& c, const AnsiString& r) { tools::InsertMacroCode(l, r, c); });
    }
    TemplatesFocusEditor();
}

void WirePanel(TMacroCodeFrame* frame) {
    // The panel created last is the one remembered. The handlers below capture nothing and look up
    // the document and the window when they run.
    Panel() = frame;
    frame->OnMSIECreateErrorEvent = [] {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie udało się utworzyć obiektu podglądu!", TemplatesPluginWindow());
    };
    frame->OnInsertMacroCodeEvent = [](const AnsiString& left, const AnsiString& center, const AnsiString& right) {
        InsertMarked(left, center, right,
                     [](const AnsiString& l, const AnsiString& c, const AnsiString& r) { tools::InsertMacroCode(l, r, c); });
        TemplatesFocusEditor();
    };
    frame->OnInsertMacroCode_NoCenterEvent = [](const AnsiString& left, const AnsiString& right) {
        // The empty centre is there only to fit InsertMarked, which then looks for marks in the
        // two sides; the lambda leaves it out.
        InsertMarked(left, {}, right,
                     [](const AnsiString& l, const AnsiString&, const AnsiString& r) { tools::InsertMacroCode_NoCenter(l, r); });
        TemplatesFocusEditor();
    };
    frame->OnInsertMacroCodeLeftHeadEvent = [](const AnsiString& left, const AnsiString& center, const AnsiString& right) {
        InsertMarked(left, center, right, [](const AnsiString& l, const AnsiString& c, const AnsiString& r) {
            tools::InsertMacroCodeLeftHead(l, r, c, TemplatesAskYes);
        });
        TemplatesFocusEditor();
    };
    frame->OnNewDocFromMacroCodeEvent = [](const AnsiString& left, const AnsiString& center, const AnsiString& right,
                                           const AnsiString& path) {
        NewDocMarked(left, center, right, path);
        TemplatesFocusEditor();
    };
    frame->openDocumentCount = [] { return documents::FileObjects().GetCount(); };
    frame->focusEditor = TemplatesFocusEditor;
    frame->activeDocumentFile = [] {
        documents::TFileObject* doc = documents::ActiveTextDocument();
        return doc ? doc->FileName : AnsiString();
    };
    frame->editTemplate = [](QWidget* owner, bool editMode, const AnsiString& file, const AnsiString& name,
                             const AnsiString& folder, const AnsiString& center) {
        // An exception ends here as a message and gives false, the same result as a cancelled
        // dialog, so the panel has just two outcomes to handle.
        try {
            return EditTemplate(owner, editMode, file, name, folder, center);
        } catch (const std::exception& e) {
            ShowError(e);
            return false;
        }
    };
}

// ---- the small insertion menus ----

void FillDateMenu(QMenu* menu) {
    // The menu is filled anew each time it opens. Qt deletes the actions a menu owns on clear(),
    // and their connections with them, so nothing piles up.
    menu->clear();
    const dialogs::TInsertDateTemplates& dates = dialogs::DateTemplates();
    // The clock is read once, so the entries all show the same moment, and the chosen one inserts
    // the text as shown even if time has passed since.
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 0; i < dates.Count(); ++i) {
        const AnsiString text = dialogs::FormatDateTemplate(dates.GetTemplate(i), now);
        QAction* a = menu->addAction(platform::AnsiToQString(text));
        a->setToolTip(U("Wstaw datę"));
        QObject::connect(a, &QAction::triggered, menu, [text] {
            documents::InsertIntoActiveDoc(text, {});
            TemplatesFocusEditor();
        });
    }
    if (dates.Count() > 0) menu->addSeparator();
    QAction* configure = menu->addAction(U("Konfiguruj szablony daty i czasu"));
    configure->setToolTip(U("Konfiguruj szablony daty i czasu"));
    QObject::connect(configure, &QAction::triggered, menu, [] {
        if (!TemplatesPluginWindow()) return;
        // The wait cursor covers only the building of the dialog; it is restored before the modal
        // run, or it would stay over the open dialog.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        settings::ui::TFRM_SettingsToolB dialog(*TemplatesPluginWindow(), TemplatesPluginWindow());
        // Pages are counted from 0, so this is the fourth; a change in the order of the pages has
        // to be followed here.
        dialog.PGC_Sett->setCurrentIndex(3);
        QApplication::restoreOverrideCursor();
        platform::RunModal(dialog);
        TemplatesFocusEditor();
    });
}

void FillMultiClipMenu(QMenu* menu) {
    menu->clear();
    panels::TMultiClip& ring = panels::MultiClip();
    // Goes from the highest index down: three clips appear as 2, 1, 0.
    for (int i = ring.Count() - 1; i >= 0; --i) {
        QAction* a = menu->addAction(platform::AnsiToQString(ring.GetMenuCaption(i, 40)));
        AnsiString lines = ring.GetClipLines(i, 20);
        // Changes only the copy used for the tool tip; the clip itself is inserted by its index.
        foundation::ReplaceAllExact(lines, "||", "or");
        a->setToolTip(U("Wstaw z wieloschowka: ") + platform::AnsiToQString(lines));
        // The index dates from the filling of the menu. The insertion has to come before
        // MoveToNewest, after which `i` may name another clip.
        QObject::connect(a, &QAction::triggered, menu, [i] {
            panels::InsertClipIntoActiveDoc(i);
            panels::MultiClip().MoveToNewest(i);
            TemplatesFocusEditor();
        });
    }
}

void FillSelTextToMenu(QMenu* menu, QMenu* scripts) {
    scripts->clear();
    documents::TFileObject* doc = documents::ActiveTextDocument();
    const bool visual = documents::CurrentCursorDocument().Visual;
    // Hidden without a text document and in the visual view; it has been cleared by then, so no
    // old entries remain in it.
    scripts->menuAction()->setVisible(doc && !visual);
    if (!doc || visual) return;
    const std::vector<AnsiString> userPatterns = dialogs::UserPatternLines(foundation::TagScripts);
    std::map<std::string, QMenu*> parents;
    for (const dialogs::TInsertMenuEntry& entry : dialogs::BuildInsertScriptMenu(false, false, 1, false, false, 0, userPatterns)) {
        const dialogs::TInsertMenuItem& item = entry.Item;
        // An empty Parent means the script menu itself. An unknown name makes the map give null
        // and the item falls back to the script menu, so a submenu's entry has to come before its
        // children.
        QMenu* parent = *item.Parent ? parents[item.Parent] : scripts;
        if (!parent) parent = scripts;
        // Separators are tested before the number, so one whose Number is 0 is not taken for a
        // submenu.
        if (std::string_view(item.Caption1) == "-") {
            parent->addSeparator();
            continue;
        }
        // Number 0 stands for a submenu, kept under its Name for the items that follow; other
        // numbers are commands.
        if (item.Number == 0) {
            parents[item.Name] = parent->addMenu(U(item.Caption1));
            continue;
        }
        QAction* a = parent->addAction(U(item.Caption1));
        a->setToolTip(U(item.Hint));
        const int number = item.Number;
        // Number and patterns are captured by value, because the loop's entry and the local list
        // are gone when the user clicks. The document is looked up again for the same reason.
        QObject::connect(a, &QAction::triggered, menu, [number, userPatterns] {
            documents::TFileObject* active = documents::ActiveTextDocument();
            if (!active || !active->MemoSource) return;
            editor::TCustomMemoSource& model = *active->MemoSource;
            language::TTag tag;
            AnsiString pattern;
            dialogs::ApplyInsertMenuNumber(number, tag, pattern, userPatterns);
            // True when the selection starts past the beginning of its line: from column 5 it is
            // true, from column 0 or without a selection false.
            const bool insideLine = model.HasSelection() && editor::OffsetToPoint(model, editor::GetSelStart(model)).X > 0;
            editor::PutChangedSelection(model, editor::ChangeSelectionOf(model, [&](const std::string& selected) {
                                            return tools::SelectedLinesToScript(selected, tag.EscapeMode, pattern, insideLine);
                                        }));
            TemplatesFocusEditor();
        });
    }
}

// A key the user gives a zen-coding command may be one of the menu bar's letters: while
// an editor has the focus the command takes its key before the menu bar does.
class TZenKeyFilter : public QObject {
public:
    // The window is the filter's parent, so the filter does not outlive the `window_` it refers
    // to; Qt drops a destroyed filter from the application by itself.
    TZenKeyFilter(TMainFormx& window, std::vector<QAction*> actions)
        : QObject(&window), window_(window), actions_(std::move(actions)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of all its objects, so other
        // kinds leave at once, before the cast to QKeyEvent.
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto* key = static_cast<QKeyEvent*>(event);
        QAction* action = Find(key);
        if (!action) return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::ShortcutOverride) {
            key->accept();  // the key comes back as a key press, not as the menu's letter
            return true;
        }
        // Reached only by the key press. Returning true keeps the key from the watched widget, so
        // the command's key does not type into the text as well.
        action->trigger();
        return true;
    }

private:
    QAction* Find(const QKeyEvent* key) const {
        // Both tests are needed to leave the key alone while the user types in a dialog or another
        // part of the program.
        if (!window_.EditorHasFocus() || !window_.isActiveWindow()) return nullptr;
        // The combination includes the modifiers, so Ctrl+E and Ctrl+Shift+E differ. A shortcut
        // made of several key presses in a row does not match a single one.
        const QKeySequence pressed(key->keyCombination());
        // Shortcuts are read at each key, so a newly assigned one works at once. If two enabled
        // actions share a key, the one earlier in kZenActions wins.
        for (QAction* a : actions_)
            if (a->isEnabled() && a->shortcuts().contains(pressed)) return a;
        return nullptr;
    }
    TMainFormx& window_;
    std::vector<QAction*> actions_;
};

void InstallMenus(TMainFormx& window) {
    auto* dateMenu = new QMenu(U("Wstawianie daty i czasu"), &window);
    dateMenu->setObjectName("PMNU_InsertDate");
    // The same menu object is added to the main menu and to the editor's popup, so this one
    // connection fills it for both.
    QObject::connect(dateMenu, &QMenu::aboutToShow, dateMenu, [dateMenu] { FillDateMenu(dateMenu); });
    auto* clipMenu = new QMenu(U("Wieloschowek"), &window);
    clipMenu->setObjectName("PMNU_MultiClip");
    QObject::connect(clipMenu, &QMenu::aboutToShow, clipMenu, [clipMenu] { FillMultiClipMenu(clipMenu); });
    auto* selMenu = new QMenu(U("Zaznaczony tekst na"), &window);
    selMenu->setObjectName("SelTextTo_SubMenu");
    auto* scripts = selMenu->addMenu(U("Formatowanie skryptowe"));
    scripts->setObjectName("SelTextTo_SubMenu_ScriptFormatting");
    // Connected to the outer menu, since the script submenu's visibility has to be settled before
    // the outer menu appears.
    QObject::connect(selMenu, &QMenu::aboutToShow, selMenu, [selMenu, scripts] { FillSelTextToMenu(selMenu, scripts); });
    // A menu that is not found under its name is skipped, and the rest is still set up.
    if (auto* edit = window.findChild<QMenu*>("MainMenu_Edycja")) {
        edit->addSeparator();
        edit->addMenu(dateMenu);
        edit->addMenu(clipMenu);
    }
    if (auto* selected = window.findChild<QMenu*>("MainMenu_Zaznaczony")) selected->addMenu(selMenu);
    if (QMenu* popup = window.EditorPopupMenu()) {
        popup->addSeparator();
        popup->addMenu(dateMenu);
        popup->addMenu(clipMenu);
        popup->addMenu(selMenu);
        if (QAction* own = window.Action("PopUpEdytor_Makro")) popup->addAction(own);
    }
}

} // namespace

void RegisterTemplatesPlugin() {
    // No window is needed at this stage: the callbacks look for it, or for their parent widget,
    // only when they are called.
    tools::ui::SetTemplatePreviewBrowserFactory([](QWidget* parent) {
        tools::ui::TPreviewBrowser browser;
        auto* holder = new QWidget(parent);
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        browser.widget = holder;
        // The panel is in the default layout: its view, and with it the browser engine, is
        // made when the first template is shown, not with the window.
        browser.show = [holder](const QString& file) {
            QWidget* view = platform::FindWebView(holder, "MSIE_MacroCode");
            if (!view) {
                view = app::CreateWebBrowser(holder);
                // The lookup above finds the view by this name the next time; without it another
                // view would be made for every template shown.
                view->setObjectName("MSIE_MacroCode");
                view->show();  // the holder is on the screen already
            }
            app::WebEngine().Load(view, QUrl::fromLocalFile(file));
            return true;
        };
        return browser;
    });
    TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* {
        auto* frame = new TMacroCodeFrame(parent);
        WirePanel(frame);
        return frame;
    };
    // The cast holds because `create` above makes nothing but a TMacroCodeFrame.
    factory.focusTarget = [](QWidget* frame) -> QWidget* { return static_cast<TMacroCodeFrame*>(frame)->TRE_MacroCode; };
    RegisterPanel(kToolWindow, std::move(factory));
    // After Ctrl+J the next key combination names a template.
    app::SetTemplateHotKeyLookup([](const std::string& keys) {
        const uint16_t shortcut = tools::TextToHotKey(keys);
        // Zero means that the keys give no usable hot key. Here, as for a key with no template,
        // false is returned and the document stays untouched.
        if (!shortcut) return false;
        tools::TMacroHotKeys hotKeys;
        hotKeys.FileName = tools::HotKeysFilePath();
        AnsiString path, name;
        if (!hotKeys.FindHotKey(shortcut, path, name)) return false;
        InsertTemplateFile(path);
        return true;
    });
}

void InstallTemplatesPlugin(TMainFormx& window) {
    // Stored before the hooks and commands are set, as they reach the window through it.
    TemplatesPluginWindow() = &window;
    tools::TZenHooks hooks;
    hooks.message = [](const std::string& caption, const std::string& text, bool error) {
        foundation::ShowMessageDlg(error ? foundation::kMsgError : foundation::kMsgInformation, caption, text, TemplatesPluginWindow());
    };
    hooks.askText = [](const std::string& caption, const std::string& label, std::string& text) {
        AnsiString answer;
        // The hook's strings are UTF-8 and the input box takes ANSI, so both directions are
        // converted. When the box returns false, `text` keeps its old value.
        if (!app::AskText(platform::Utf8ToAnsi(caption), platform::Utf8ToAnsi(label), answer, TemplatesPluginWindow())) return false;
        text = platform::AnsiToQString(answer).toStdString();
        return true;
    };
    hooks.hideCodeInsight = [] {
        if (TemplatesPluginWindow()) TemplatesPluginWindow()->HideCodeInsight();
    };
    tools::SetZenHooks(std::move(hooks));
    // The order is fixed: an entry's place plus one is the number given to RunZenCodingAction, so
    // ACT_ExpandAbbrev is 1 and ACT_SelectLine 12. A new entry also needs the loop's bound of 12
    // raised.
    static constexpr const char* kZenActions[] = {"ACT_ExpandAbbrev",  "ACT_WrapWithAbbrev", "ACT_MatchPairOutward",
                                                  "ACT_MatchPairInward", "ACT_NextEditPoint", "ACT_PrevEditPoint",
                                                  "ACT_RemoveTag",     "ACT_MergeLines",     "ACT_SplitJoinTag",
                                                  "ACT_ToggleComment", "ACT_MatchingPair",   "ACT_SelectLine"};
    std::vector<QAction*> zenActions;
    for (int i = 0; i < 12; ++i) {
        const int tag = i + 1;
        // Only actions that exist go to the key filter, while the command is set for each name.
        if (QAction* a = window.Action(kZenActions[i])) zenActions.push_back(a);
        window.SetCommand(kZenActions[i], [tag] {
            try {
                tools::RunZenCodingAction(tag);
            } catch (const std::exception& e) {
                ShowError(e);
            }
        });
    }
    // Comes after the loop because the filter takes over the finished list of actions.
    qApp->installEventFilter(new TZenKeyFilter(window, std::move(zenActions)));
    window.SetCommand("MMNU_Plik_NewTemplate", [&window] {
        try {
            // Without a default template the user is told where one is chosen.
            if (!tools::DefaultTemplateExists()) {
                // Yes opens the window where templates are chosen; another answer makes a plain
                // new document, as does a default template that could not be used.
                if (documents::AskQuestion(documents::Txt("Pytanie"), documents::Txt(tools::kMsgNoDefaultTemplate),
                                           foundation::kAskYesNo) == documents::mrYes) {
                    window.Action("MMNU_Show_MakroCodes2")->trigger();
                    // Leaves without the focus call at the end, which would draw the focus away
                    // from the window just opened.
                    return;
                }
                window.Action("MMNU_Plik_New")->trigger();
            } else if (!tools::NewDocFromDefaultTemplate()) {
                window.Action("MMNU_Plik_New")->trigger();
            }
        } catch (const std::exception& e) {
            ShowError(e);
        }
        TemplatesFocusEditor();
    });
    window.SetCommand("PopUpEdytor_Makro", [&window] {
        TMacroCodeFrame* panel = TemplatesShownPanel();
        documents::TFileObject* doc = documents::ActiveTextDocument();
        // Empty when there is no document or no selection; the dialog then opens for a template
        // without a centre.
        const AnsiString selected = doc && doc->MemoSource ? AnsiString(editor::GetSelText(*doc->MemoSource)) : AnsiString();
        // The template keeps which of the selection's references are text.
        platform::ClipboardMarks marks;
        // A non-empty text implies a document with a source, so neither is tested again. Marks are
        // gathered from a start point onwards, which suits a stream selection only; for other
        // kinds the lists stay empty.
        if (!selected.empty() && doc->MemoSource->SelectionType() == editor::stStreamSel) {
            const editor::TRect r = doc->MemoSource->GetSelectionRect();
            marks = editor::MarksOfText(*doc->MemoSource, {r.Left, r.Top}, selected);
        }
        // Without a panel the new template is offered in the root folder of the templates.
        const AnsiString folder = panel ? panel->SelectedFolder() : foundation::TemplatesRoot();
        try {
            EditTemplate(&window, false, {}, {}, folder, selected, marks.literals, marks.breakKinds);
        } catch (const std::exception& e) {
            ShowError(e);
        }
        // The result of the dialog is not looked at: the tree is read again after a cancelled or
        // failed edit too.
        if (panel) panel->RefreshTree();
    });
    InstallMenus(window);
}

void UninstallTemplatesPlugin() {
    // The hooks are emptied before the window pointer they use is cleared. Panel() needs no reset,
    // since its QPointer turns null with the panel.
    tools::SetZenHooks({});
    app::SetTemplateHotKeyLookup({});
    tools::ui::SetTemplatePreviewBrowserFactory({});
    TemplatesPluginWindow() = nullptr;
}

} // namespace app::program
