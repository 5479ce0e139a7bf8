// Jumps from the editor to what the text refers to (TMainFormx): an attribute's definition
// (Alt+click on a value, Ctrl+Shift+E), the to-do item of a line (Ctrl+click), and the
// colours of the lines that carry to-do items.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"

#include <algorithm>
#include <filesystem>

#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>

#include "app/document_guards.h"
#include "app/ui/editor_drops.h"
#include "documents/attribute_at_cursor.h"
#include "documents/attribute_definition.h"
#include "documents/file_object.h"
#include "documents/get_cursor_language.h"
#include "documents/ui/todo_item_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/code_editor.h"
#include "editor/view/editor_store_options.h"
#include "editor/view/env_options.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"

namespace app {

namespace {

// The result is null when no document is active, so callers in these jumps test it before use. It
// is looked up on each call, because opening a style sheet can change which document is active.
documents::TFileObject* ActiveDoc() { return Docs().GetDocument(Docs().GetActiveIndex()); }

// The model's text with one character per line break (its linear offsets).
documents::AnsiString PlainText(const editor::TCustomMemoSource& model) {
    // The text comes with its stored line breaks, which can be two characters long; the loop below
    // evens them out.
    const documents::AnsiString text = model.Lines().GetTextStr();
    documents::AnsiString plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops only the CR of a CRLF pair and keeps a lone CR, so each break counts once.
        // "a\r\nb" becomes "a\nb", with b at offset 2 instead of 3. Without this, an offset found
        // in the text would land one character further on for each break before it when given to
        // SetSelStart.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        plain += text[i];
    }
    return plain;
}

// A style sheet's path from a page's link: relative links beside the page; site-root and
// remote links are not followed.
std::string SheetPath(const std::string& page, std::string href) {
    // An empty result tells the caller to skip the link. The leading slash test also catches links
    // of the form "//host/a.css", which carry no "://".
    if (href.empty() || href[0] == '/' || href.find("://") != std::string::npos) return {};
    // A query or fragment is no part of the file name: "css/a.css?v=2" is cut to "css/a.css".
    if (const size_t cut = href.find_first_of("?#"); cut != std::string::npos) href.resize(cut);
    // A link such as "#top" is empty after the cut and would otherwise resolve to the page's
    // folder.
    if (href.empty()) return {};
    const std::filesystem::path folder = std::filesystem::path(page).parent_path();
    // A page name without a folder part gives nothing to resolve a relative link against.
    if (folder.empty()) return {};
    // Normalizing works on the text of the path alone, without touching the disk: page
    // "/www/sub/p.html" with "../a.css" gives "/www/a.css".
    return (folder / href).lexically_normal().string();
}

} // namespace

// Works out from the text around the caret what the value refers to, then moves the caret to a
// script function, to a rule in the page or to a rule in a linked sheet. The starting position is
// saved before the jump, so that a later call that yields ReturnCaret can go back to it.
void TMainFormx::GoToAttributeDefinition() {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc || !doc->MemoSource || doc->IsVisualMode()) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    documents::AnsiString neighbourhood;
    int caretIndex = 0, startOffset = 0;
    documents::CaretNeighbourhoodOfModel(model, neighbourhood, caretIndex, startOffset);
    const documents::TAttributeDefinition target = documents::AttributeDefinitionAt(
        neighbourhood, caretIndex, Docs().GetDocumentLanguage(Docs().GetActiveIndex()));
    switch (target.Kind) {
    case documents::TDefinitionKind::None:
        return;
    case documents::TDefinitionKind::ReturnCaret:
        // Zero counts as no remembered position, and the command then does nothing.
        if (RememberedCaretPosition() != 0) {
            RestoreCaretPosition();
            FocusEditor();
        }
        return;
    case documents::TDefinitionKind::ScriptFunction: {
        SaveCaretPosition();
        // The search runs on the text with single-character breaks, so the index it returns fits
        // SetSelStart.
        const int at = documents::FindScriptFunctionDefinition(PlainText(model), target.Name);
        if (at >= 0) {
            editor::SetSelStart(model, at);
            FocusEditor();
        }
        return;
    }
    // The only kind that goes on past the switch: the rest of the method looks for the rule.
    case documents::TDefinitionKind::CssText:
        break;
    }
    SaveCaretPosition();
    const documents::AnsiString text = PlainText(model);
    const int caret = static_cast<int>(editor::GetSelStart(model));
    const documents::TCursorDocument cursor = documents::CursorDocumentOf(*doc);
    // The caret and its context are read before anything moves, as the search in the page depends
    // on both.
    const bool inStyle = documents::GetCursorLanguageOf(cursor, {}, -1) == documents::kCursorStyle;
    if (const int end = documents::FindCssTextEnd(text, target.Name, inStyle, caret); end >= 0) {
        editor::SetSelStart(model, end);
        FocusEditor();
        return;
    }
    // Not in the page: the first style sheet it links that holds the rule opens at it.
    const std::string page = Docs().GetFileName(Docs().GetActiveIndex());
    // Sheets are tried in the order the list gives them. One that cannot be resolved, read or
    // matched is passed over for the next.
    for (const documents::AnsiString& href : documents::LinkedStyleSheets(text)) {
        const std::string path = SheetPath(page, href);
        if (path.empty()) continue;
        documents::AnsiString sheet;
        const int open = Docs().IndexOfFile(path);
        // A sheet that is already open is searched in its editor's model, so unsaved edits count
        // and the offset matches the text in which the caret will be set.
        if (open >= 0 && Docs().GetDocument(open)->MemoSource) {
            sheet = PlainText(*Docs().GetDocument(open)->MemoSource);
        } else {
            std::error_code ec;
            // With the error code overload a failed check answers false instead of throwing, and
            // the sheet is skipped.
            if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) continue;
            try {
                sheet = foundation::ReadWholeFile(path);
            } catch (const std::exception&) {
                continue;
            }
            // Brings the file's text to the same one-character breaks as PlainText. After an
            // erase, i stands on the LF, so the search goes on from there; lone CRs are then
            // replaced one for one, which moves no offset.
            for (size_t i = 0; (i = sheet.find("\r\n", i)) != documents::AnsiString::npos;) sheet.erase(i, 1);
            for (char& c : sheet)
                if (c == '\r') c = '\n';
        }
        // A separate sheet has no style block and no caret, hence false and 0.
        const int end = documents::FindCssTextEnd(sheet, target.Name, false, 0);
        if (end < 0) continue;
        // A failed open ends the command; the remaining sheets are not tried.
        if (!Docs().OpenDocument(path, true)) return;
        // Asked for anew, since doc still points at the page the jump started from.
        if (documents::TFileObject* opened = ActiveDoc(); opened && opened->MemoSource) {
            editor::SetSelStart(*opened->MemoSource, end);
            FocusEditor();
        }
        return;
    }
}

// Sets style only when the line has a to-do item to show; each early return leaves the value the
// caller passed in.
void TMainFormx::MemoGetLineTextStyle(editor::TCustomDCMemo& memo, int line, int& style) const {
    const documents::TFileObject* doc = ActiveDoc();
    // Line numbers are looked up in the active document, so a memo that shows another source must
    // not use them.
    if (!doc || !doc->MemoSource || &memo.Source() != doc->MemoSource.get()) return;
    if (foundation::HideTodoItems || doc->TodoItems.empty()) return;
    const documents::TFileObjectTodoItem* item = doc->TodoItemAtLine(line);
    if (!item || (item->Checked && foundation::HideCheckedTodoItems)) return;
    const int priority = std::clamp(item->Priority, 1, 10);
    const std::string name = "TodoPriority" + std::to_string(priority);
    // The colours are kept with the editors' shared styles; each editor draws from its own
    // collection, which takes the style when it first needs it or after it changed.
    const editor::TTextStyles& shared = editor::GetMemoEnvOptions().TextStyles();
    const int from = editor::FindTextStyle(shared, name);
    if (from < 0) return;
    const editor::TTextStyle& look = shared.GetItem(from);
    editor::TTextStyles& own = memo.TextStyles();
    int index = editor::FindTextStyle(own, name);
    if (index < 0) {
        own.Add().Assign(look);
        // The style was just added at the end, so its index is the new count less one.
        index = own.Count() - 1;
    } else if (own.GetItem(index).Color() != look.Color() || own.GetItem(index).Font().Color != look.Font().Color) {
        own.GetItem(index).Assign(look);
    }
    // Index 0 is not applied, so the line then keeps the style it came with.
    if (index > 0) style = index;
}

void TMainFormx::EditTodoItemAtCaret() {
    documents::TFileObject* doc = ActiveDoc();
    if (!doc || !doc->MemoSource) return;
    const documents::TFileObjectTodoItem* item = doc->TodoItemAtLine(doc->MemoSource->GetCaretLine());
    if (!item) return;
    // The line colours depend on the item, so the editors are redrawn once the dialog reports
    // true.
    if (documents::ui::EditTodoItem(Docs(), item->Name, this)) RepaintEditors();
}

void TMainFormx::DefinitionMouseUp(QMouseEvent& event) {
    if (event.button() != Qt::LeftButton) return;
    const Qt::KeyboardModifiers keys = event.modifiers();
    // Turns null if the window is destroyed before the queued call runs; the lambdas test it
    // first.
    QPointer<TMainFormx> self(this);
    // After the editor has ended the click: the jump and the dialog move the caret and
    // take the focus themselves.
    if ((keys & Qt::AltModifier) && foundation::ValueClickingInMemoAvailable) {
        // Alt is tested first, so Ctrl+Alt+click goes to the definition while value clicking is on
        // and is treated as a Ctrl+click otherwise.
        QMetaObject::invokeMethod(this, [self] { if (self) self->GoToAttributeDefinition(); }, Qt::QueuedConnection);
    } else if ((keys & Qt::ControlModifier) && !(keys & Qt::ShiftModifier)) {
        // Checked here so that a Ctrl+click on a line without an item queues nothing.
        // EditTodoItemAtCaret looks again, because it runs later.
        documents::TFileObject* doc = ActiveDoc();
        if (doc && doc->MemoSource && doc->HasTodoItemAtLine(doc->MemoSource->GetCaretLine()))
            QMetaObject::invokeMethod(this, [self] { if (self) self->EditTodoItemAtCaret(); }, Qt::QueuedConnection);
    }
}

// The caret follows the pointer on each call, and only a call with drop set runs the insertion, at
// the caret just placed. False means there is no active document or the source is not one the
// editor takes.
bool TMainFormx::MemoPanelDrag(editor::TCustomDCMemo& memo, const QObject* source, QPoint point, bool drop) {
    if (!ActiveDoc() || !IsEditorDropSource(source)) return false;
    const editor::TPoint at = memo.View().PixelToTextPos(point.x(), point.y(), true);
    // A point left of the text can give a negative column, which is raised to 0.
    memo.Source().SetCaretPoint({std::max(at.X, 0), at.Y});
    memo.setFocus();
    if (drop) RunEditorDrop(source);
    return true;
}

void TMainFormx::InstallDefinitionHandlers() {
    // The same method as the Alt+click, here without the check of the value clicking option.
    handlers_["ACT_Goto_ClassNameDef"] = [this] { GoToAttributeDefinition(); };
}

} // namespace app
