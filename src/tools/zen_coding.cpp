/*
 * Runs zen-coding actions by executing a JavaScript file from the user's data folder against the
 * active text document. An action code becomes a name, a call to that action is appended to the
 * script text, and the script host runs the whole with two objects added, "myEditor" and "Debug".
 * The script reads and changes the document through the editor object, whose members pass on to
 * the document's memo model. Messages and questions to the user go through hooks that the
 * application sets beforehand. Hooks and remembered tag states are shared by all runs, while the
 * editor object is made anew for each action.
 */
#include "tools/zen_coding.h"

#include <QString>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/file_io.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "tools/script_host.h"

namespace tools {

namespace {

// Any hook may be unset, so callers test it before use.
TZenHooks& Hooks() {
    static TZenHooks hooks;
    return hooks;
}

// The defaults are what loadState returns for a slot never saved: empty texts and zeros.
struct TZenState {
    AnsiString name, fullTag, type;
    int start = 0, end = 0, unary = 0, hasClose = 0, closeSelf = 0;
};

// The script's remembered tag states, by editor model and slot.
std::map<std::pair<const void*, int>, TZenState>& ZenStates() {
    // Kept outside TJSEditor because RunZenAction makes a new editor object for each action, while
    // a state saved by one action must be there for the next. The model's address ties a state to
    // its document.
    static std::map<std::pair<const void*, int>, TZenState> states;
    return states;
}

// The hooks take UTF-8, while the script's texts arrive as AnsiString.
std::string Utf8(const AnsiString& text) { return platform::AnsiToQString(text).toStdString(); }

} // namespace

void SetZenHooks(TZenHooks hooks) { Hooks() = std::move(hooks); }

// ---- the script's members ----

TJSCustomEditor::TJSCustomEditor() {
    // Each member unpacks the script's arguments by position and hands the answer back through
    // SetResult. Names, argument counts and argument order are what the script file relies on, so
    // they must change together with it.
    AddProperty("SelLength", [this] { SetResult(GetSelLength()); }, [this] { SetSelLength(IntArgument(0)); });
    AddProperty("SelStart", [this] { SetResult(GetSelStart()); }, [this] { SetSelStart(IntArgument(0)); });
    AddProperty("Text", [this] { SetResult(GetText()); }, [this] { SetText(TextArgument(0)); });
    AddMethod("getCurLine", 0, [this] { SetResult(GetCurLine()); });
    AddMethod("getCurLineStart", 0, [this] { SetResult(GetCurLineStart()); });
    AddMethod("getCurLineEnd", 0, [this] { SetResult(GetCurLineEnd()); });
    AddMethod("getEOLMode", 0, [this] { SetResult(GetEOLMode()); });
    AddMethod("getIndentString", 0, [this] { SetResult(GetIndentString()); });
    AddMethod("getProfileName", 0, [this] { SetResult(GetProfileName()); });
    AddMethod("getSyntax", 0, [this] { SetResult(GetSyntax()); });
    AddMethod("getSelText", 0, [this] { SetResult(GetSelText()); });
    AddMethod("insertContent", 2, [this] { InsertContent(TextArgument(0), IntArgument(1)); });
    AddMethod("prompt", 1, [this] { SetResult(Prompt(TextArgument(0))); });
    AddMethod("replace", 3, [this] { Replace(TextArgument(0), IntArgument(1), IntArgument(2)); });
    // The type comes eighth here, after the flags, though TZenState holds it third.
    AddMethod("saveState", 9, [this] {
        SaveState(IntArgument(0), TextArgument(1), TextArgument(2), IntArgument(3), IntArgument(4), IntArgument(5),
                  IntArgument(6), TextArgument(7), IntArgument(8));
    });
    AddMethod("loadState", 2, [this] {
        QVariant value;
        // For an unknown field no result is set.
        if (LoadState(IntArgument(0), TextArgument(1), value)) SetResult(value);
    });
}

// An empty answer, a refused question and an unset hook all give the script the same empty text.
AnsiString TJSCustomEditor::Prompt(const AnsiString& label) {
    std::string answer;
    if (!Hooks().askText || !Hooks().askText("Objęcie skrótem zen-coding", Utf8(label), answer)) return {};
    return platform::Utf8ToAnsi(answer);
}

TDebug::TDebug() {
    AddMethod("ShowMessage", 1, [this] {
        const AnsiString text = TextArgument(0);
        if (Hooks().message) Hooks().message("Informacja", Utf8(text), false);
    });
}

// ---- the editor of a model ----

TJSEditor::TJSEditor(editor::TCustomMemoSource& model, AnsiString documentType, std::function<int()> cursorLanguage)
    : model_(model), documentType_(std::move(documentType)), cursorLanguage_(std::move(cursorLanguage)) {}

// A caret column is a screen position and need not equal the number of characters before it, so it
// is converted using the line's text.
int TJSEditor::CaretCharsInLine() {
    std::string line;
    editor::GetLineText(model_, model_.GetCaretLine(), line);
    return editor::CharCountForColumn(model_, line, model_.GetCaretColumn());
}

AnsiString TJSEditor::GetCurLine() {
    std::string line;
    editor::GetLineText(model_, model_.GetCaretLine(), line);
    return line;
}

// Drops the selection first, so that the selection start and the caret are one point. With that
// point at 25 and five characters before it in the line, the line starts at 20.
int TJSEditor::GetCurLineStart() {
    editor::SetSelLengthCRLF(model_, 0);
    return static_cast<int>(editor::GetSelStartCRLF(model_)) - CaretCharsInLine();
}

// Leaves the selection as it is, so calling GetCurLineStart first makes both measure from the same
// point. A line starting at 20 with 8 characters gives 29.
int TJSEditor::GetCurLineEnd() {
    return static_cast<int>(editor::GetSelStartCRLF(model_)) - CaretCharsInLine() + static_cast<int>(GetCurLine().size()) + 1;
}

AnsiString TJSEditor::GetProfileName() {
    const AnsiString lower = language::LowerText(documentType_);
    // Tests the beginning only, so a type such as "HTML 4.01" counts as html. "xhtml" does not
    // match here because it starts with another letter.
    if (lower.rfind("html", 0) == 0) return "html";
    if (lower.rfind("xhtml", 0) == 0) return "xhtml";
    return lower.empty() ? "plain" : "xml";
}

int TJSEditor::GetSelLength() { return static_cast<int>(editor::GetSelLengthCRLF(model_)); }
int TJSEditor::GetSelStart() { return static_cast<int>(editor::GetSelStartCRLF(model_)); }
AnsiString TJSEditor::GetSelText() { return editor::GetSelText(model_); }

// CSS at the caret takes precedence over the document's type. Otherwise the "xml" profile gives
// "xsl", and both "plain" and the HTML profiles give "html".
AnsiString TJSEditor::GetSyntax() {
    const int context = cursorLanguage_ ? cursorLanguage_() : 0;
    if (context == documents::kCursorCssFile || context == documents::kCursorStyle) return "css";
    return GetProfileName() == "xml" ? "xsl" : "html";
}

AnsiString TJSEditor::GetText() { return model_.Lines().GetTextStr(); }

void TJSEditor::Replace(const AnsiString& text, int start, int end) {
    // The start is set before the length, because the length is counted from it: 10 and 14 select
    // four characters from offset 10.
    editor::SetSelStartCRLF(model_, start);
    editor::SetSelLengthCRLF(model_, end - start);
    // The range replacement below takes two points in running text, so any other kind of selection
    // is replaced by the general routine.
    if (model_.SelectionType() != editor::stStreamSel) {
        editor::ReplaceSelText(model_, text);
        return;
    }
    // The lines the script gives back unchanged (wrapped, indented anew) keep their
    // references held as text and their breaks.
    editor::TPoint from = model_.GetCaretPoint(), to = from;
    // With nothing selected both points stay at the caret, and the text is simply inserted.
    if (model_.HasSelection()) {
        const editor::TRect r = model_.GetSelectionRect();
        from = {r.Left, r.Top};
        to = {r.Right, r.Bottom};
    }
    editor::ReplaceRangeKeepingLines(model_, from, to, text);
}

void TJSEditor::SetSelLength(int length) { editor::SetSelLengthCRLF(model_, length); }
void TJSEditor::SetSelStart(int start) { editor::SetSelStartCRLF(model_, start); }
// Only the lines and characters the script changed change: what the rest carries stays.
void TJSEditor::SetText(const AnsiString& text) { editor::ReplaceWholeText(model_, text); }

void TJSEditor::SaveState(int slot, const AnsiString& name, const AnsiString& fullTag, int start, int end, int unary,
                          int hasClose, const AnsiString& type, int closeSelf) {
    // The values follow the field order of TZenState. The numbers are all int, so a swapped pair
    // would compile without complaint.
    ZenStates()[{&model_, slot}] = {name, fullTag, type, start, end, unary, hasClose, closeSelf};
}

bool TJSEditor::LoadState(int slot, const AnsiString& field, QVariant& value) {
    // Indexing creates an empty state when the slot was never saved, so false means an unknown
    // field name, not a missing state.
    const TZenState& s = ZenStates()[{&model_, slot}];
    const AnsiString f = language::LowerText(field);
    if (f == "name") value = platform::AnsiToQString(s.name);
    else if (f == "full_tag") value = platform::AnsiToQString(s.fullTag);
    else if (f == "type") value = platform::AnsiToQString(s.type);
    else if (f == "start") value = s.start;
    else if (f == "end") value = s.end;
    else if (f == "unary") value = s.unary;
    else if (f == "has_close") value = s.hasClose;
    else if (f == "close_self") value = s.closeSelf;
    else return false;
    return true;
}

// ---- the runner ----

AnsiString ZenActionName(int code) {
    static constexpr const char* kNames[] = {"expand_abbreviation", "wrap_with_abbreviation", "match_pair_outward",
                                             "match_pair_inward",   "next_edit_point",        "prev_edit_point",
                                             "remove_tag",          "merge_lines",            "split_join_tag",
                                             "toggle_comment",      "matching_pair",          "select_line"};
    // Codes start at 1: code 1 is "expand_abbreviation" and 12 is "select_line". Any other code
    // gives an empty name, which RunZenCodingAction ignores. A name added to the table needs this
    // limit raised as well.
    return code >= 1 && code <= 12 ? AnsiString(kNames[code - 1]) : AnsiString();
}

AnsiString ZenCodingScriptPath() {
    // An empty folder gets no slash, which would turn the path into one from the file system's
    // root.
    AnsiString root = foundation::UserDataFolder;
    if (!root.empty() && root.back() != '/') root += '/';
    return root + "Settings/zen-coding/vorlan_zencoding.js";
}

// Read again for each action, so an edited script takes effect without a restart.
AnsiString ReadZenCodingScript() { return foundation::ReadWholeFile(ZenCodingScriptPath()); }

void ZenScriptError(int line, int position, const std::string& source, const std::string& description) {
    (void)source;
    // Line and position arrive counted from zero and are shown from one: 0 and 4 read "Linia: 1"
    // and "Pozycja: 5".
    const std::string text = "Wystąpił błąd: \"" + description + "\"\r\nLinia: " + std::to_string(line + 1) +
                             "\r\nPozycja: " + std::to_string(position + 1);
    if (Hooks().message) Hooks().message("Błąd!", text, true);
}

void RunZenActionOn(std::shared_ptr<TJSCustomEditor> editor, const AnsiString& name) {
    if (Hooks().hideCodeInsight) Hooks().hideCodeInsight();
    // The call goes after the script, so reported line numbers match the script file. The name is
    // pasted between quotes unescaped and must contain none itself; those from ZenActionName are
    // plain words. zen_controller and zen_editor are expected from the script.
    const AnsiString script = ReadZenCodingScript() + "zen_controller.runAction(\"" + name + "\", zen_editor)\r\n";
    TScriptHost host;
    // Both objects must be added before Run, since the script may use them while it loads.
    host.AddNamedItem("myEditor", std::move(editor));
    host.AddNamedItem("Debug", std::make_shared<TDebug>());
    TScriptError error;
    if (!host.Run(platform::AnsiToQString(script), error))
        ZenScriptError(error.line, error.position, error.source.toStdString(), error.description.toStdString());
}

void RunZenAction(const AnsiString& name) {
    documents::TFileObjects& list = documents::FileObjects();
    documents::TFileObject* doc = documents::ActiveTextDocument();
    const int index = list.GetActiveIndex();
    // Without an active text document that has a memo model the action does nothing; the model is
    // dereferenced just below.
    if (!doc || index == -1 || !doc->MemoSource) return;
    // The cursor's language is passed as a function, so getSyntax asks for it at the moment of the
    // call, after any caret move the script has made.
    auto editorObject = std::make_shared<TJSEditor>(*doc->MemoSource, list.GetDocumentLanguage(index),
                                                    [] { return static_cast<int>(documents::GetCursorLanguage()); });
    RunZenActionOn(std::move(editorObject), name);
}

void RunZenCodingAction(int code) {
    const AnsiString name = ZenActionName(code);
    if (!name.empty()) RunZenAction(name);
}

} // namespace tools
