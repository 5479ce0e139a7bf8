/*
 * Puts text into a memo model or the active document, replacing the selection or wrapping it in
 * two texts, and gives tag texts the form that document uses. The functions for the active
 * document look it up, hide the code-insight list and pass the text on to the functions that work
 * on a model, which write inside a TEditStep and then place the caret or selection. The remembered
 * pair and the hooks are single values shared by the whole program. The formatting functions read
 * the active document's tag set and project case through CurrentCase, and InstallTagFormatHooks
 * lets the language layer ask for the same facts.
 */
#include "documents/insertion.h"

#include <algorithm>

#include "documents/attribute_at_cursor.h"

#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "editor/model/edit_step.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/whole_text.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace documents {

namespace {

AnsiString gBefore, gAfter;
TInsertionHooks gHooks;

// After `text` took the place of a range from stored column `column` of `line`: exactly its
// references at `literals` are text. A line the replacement kept may hold the same reference
// of the other kind: each change of kind is one that Undo takes back.
void SetKindsOfPutText(editor::TCustomMemoSource& model, int line, size_t column, std::string_view text,
                       const std::vector<size_t>& literals) {
    // `next` moves forward together with `k`, so `literals` has to be in ascending order.
    // `lineStart` is the offset in `text` at which the current line begins.
    size_t next = 0, lineStart = 0;
    for (size_t k = 0; k < text.size() && line < model.GetLineCount(); ++k) {
        if (text[k] == '\r' || text[k] == '\n') {
            // CR LF is one line break and may raise `line` only once.
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
            ++line;
            lineStart = k + 1;
            // The start column belongs to the first line of the text; the lines after it begin at
            // stored column 0.
            column = 0;
            continue;
        }
        const int length = text[k] == '&' ? editor::CharacterReferenceAt(text, k) : 0;
        if (length <= 0) continue;
        while (next < literals.size() && literals[next] < k) ++next;
        const bool wanted = next < literals.size() && literals[next] == k;
        // The line as stored: tabs may have become blanks on the way in.
        const size_t at = column + model.StoreForm(text.substr(lineStart, k - lineStart)).size();
        // With start column 4 and the text "ab&#65;", the reference has k = 2 and stored offset 4
        // + 2 = 6. The two reference calls below take a display column, hence the conversion.
        const int display = model.LineColumns(line).Display(static_cast<int>(at));
        if (model.IsLiteralReferenceAt(line, display) != wanted) model.SetReferenceLiteral(line, display, wanted);
        // Moves to the last character of the reference, and the loop's own step then leaves it: 5
        // characters at k = 10 give 14, then 15.
        k += static_cast<size_t>(length) - 1;
    }
}

} // namespace

// Replaces the whole set, so a hook that is empty in `hooks` is no longer installed afterwards.
void SetInsertionHooks(TInsertionHooks hooks) { gHooks = std::move(hooks); }
TInsertionHooks& InsertionHooks() { return gHooks; }
const AnsiString& RememberedBefore() { return gBefore; }
const AnsiString& RememberedAfter() { return gAfter; }
void SetRememberedPair(const AnsiString& before, const AnsiString& after) {
    gBefore = before;
    gAfter = after;
}

// Wraps the selection when `after` holds text and replaces it when `after` is empty. A null model
// changes nothing, not even the remembered pair.
void InsertAroundSelection(editor::TCustomMemoSource* model, const AnsiString& before, const AnsiString& after,
                           bool remember, const AnsiString& rememberBefore, const AnsiString& rememberAfter) {
    if (!model) return;
    {
        editor::TEditStep step(*model);
        const int64_t start = editor::GetSelStart(*model);
        // Without a selection the length is 0, and both texts go in at the caret.
        const int64_t length = model->HasSelection() ? editor::GetSelLength(*model) : 0;
        // The after-text first, so that the selection's start stays where it was.
        if (!after.empty()) {
            // With start 10 and length 5 the after-text goes in at 15 and the before-text then at
            // 10. In the opposite order the 15 would have to be moved by the length of `before`.
            editor::SetSelStart(*model, start + length);
            model->InsertText(after);
        }
        editor::SetSelStart(*model, start);
        // SetSelStart has just been called, so the selection is built again from the saved length
        // before it is replaced.
        if (after.empty() && length > 0) {
            editor::SetSelLength(*model, length);
            if (model->SelectionType() == editor::stStreamSel) {
                // The selection's lines the new text holds unchanged keep what they carry.
                const editor::TRect r = model->GetSelectionRect();
                editor::ReplaceRangeKeepingLines(*model, {r.Left, r.Top}, {r.Right, r.Bottom}, before);
            } else {
                // A selection of another type than stream is not one run from corner to corner, so
                // it is deleted by the model and the text inserted separately.
                model->DeleteSelection();
                if (!before.empty()) model->InsertText(before);
            }
        } else if (!before.empty()) {
            model->InsertText(before);
        }
        model->ClearSelection();
        // The caret ends after `before`, counted by PlainLength in the same units as `start`: 10
        // and a plain length of 3 give 13.
        editor::SetSelStart(*model, start + editor::PlainLength(before));
    }
    // The two halves fall back separately: with `rememberBefore` given and `rememberAfter` empty,
    // the pair is `rememberBefore` and the inserted `after`.
    if (remember) SetRememberedPair(rememberBefore.empty() ? before : rememberBefore, rememberAfter.empty() ? after : rememberAfter);
}

// An invalid edit is refused before a step is opened or the selection touched.
bool ApplyTextEdit(editor::TCustomMemoSource& model, int64_t base, const TTextEdit& edit, bool remember) {
    if (!edit.valid) return false;
    editor::TEditStep step(model);
    // `edit.start` counts from the beginning of the text that was read, `base` is where that text
    // begins in the model: base 200 and start 7 select from 207.
    editor::SetSelStart(model, base + edit.start);
    editor::SetSelLength(model, edit.length);
    // The edit replaces its span; the insertion would wrap a selection in two texts.
    if (edit.length > 0 && !edit.after.empty()) model.DeleteSelection();
    // With an empty after-text the span is still selected here, and InsertAroundSelection replaces
    // it, keeping unchanged lines where it can.
    InsertAroundSelection(&model, edit.before, edit.after, remember);
    return true;
}

// Without an active document this returns before the hook that hides the list is called. The pair
// is remembered on the source-view path only.
void InsertIntoActiveDoc(const AnsiString& before, const AnsiString& after, const AnsiString& rememberBefore,
                         const AnsiString& rememberAfter) {
    TFileObjects& list = FileObjects();
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource) return;
    if (gHooks.hideCodeInsight) gHooks.hideCodeInsight();
    if (doc->IsVisualMode()) {
        try {
            if (gHooks.insertIntoDesignView) gHooks.insertIntoDesignView(before, after);
        } catch (const std::exception&) {
        }
        // The visual view ends here whether or not its hook is installed or has thrown a
        // std::exception; the remembered pair stays as it was.
        return;
    }
    InsertAroundSelection(doc->MemoSource.get(), before, after, true, rememberBefore, rememberAfter);
}

namespace {

// The selection (or the caret) replaced by `text` in one undo step: the selection's lines the
// text holds unchanged keep their breaks and references, then the references at `literals`
// of the text take the kind the text gives them. Answers the new text's start.
int64_t PutKeepingLiterals(editor::TCustomMemoSource& model, const AnsiString& text, const std::vector<size_t>& literals) {
    editor::TEditStep step(model);
    const int64_t start = editor::GetSelStart(model);
    if (model.HasSelection() && editor::GetSelLength(model) > 0 && model.SelectionType() == editor::stStreamSel) {
        const editor::TRect r = model.GetSelectionRect();
        // The stored column is read before the replacement, while the line still has its old
        // content. A negative answer is taken as 0, since the value becomes a size_t.
        const int column = std::max(model.DisplayToStoredColumn(model.LineStore().RawRef(r.Top), r.Left), 0);
        editor::ReplaceRangeKeepingLines(model, {r.Left, r.Top}, {r.Right, r.Bottom}, text);
        SetKindsOfPutText(model, r.Top, static_cast<size_t>(column), text, literals);
    } else {
        if (model.HasSelection() && editor::GetSelLength(model) > 0) model.DeleteSelection();
        // At a bare caret, or after another type of selection was deleted, the literal offsets go
        // straight to the insertion and need no correction afterwards.
        editor::InsertTextKeepingLiterals(model, text, literals);
    }
    model.ClearSelection();
    return start;
}

} // namespace

void InsertIntoActiveDocKeepingLiterals(const AnsiString& text, const std::vector<size_t>& literals,
                                        const AnsiString& rememberBefore, const AnsiString& rememberAfter) {
    TFileObjects& list = FileObjects();
    TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    // The kinds of the text's references are known even when none is text: over a
    // selection of the same text, each takes the kind the text gives it.
    if ((literals.empty() && text.find("&#") == AnsiString::npos) || !doc || !doc->MemoSource || doc->IsVisualMode()) {
        // Taken when no reference needs care or when there is no source view to write to. A text
        // with "&amp;" but neither "&#" nor literals also goes this way.
        InsertIntoActiveDoc(text, "", rememberBefore, rememberAfter);
        return;
    }
    if (gHooks.hideCodeInsight) gHooks.hideCodeInsight();
    editor::TCustomMemoSource& model = *doc->MemoSource;
    {
        editor::TEditStep step(model);
        // Asked before the replacement, because PutKeepingLiterals clears the selection.
        const bool stream = model.HasSelection() && editor::GetSelLength(model) > 0 && model.SelectionType() == editor::stStreamSel;
        const int64_t start = PutKeepingLiterals(model, text, literals);
        // After a replaced stream selection the caret is put behind the new text; in the other
        // cases it stays where the insertion left it.
        if (stream) editor::SetSelStart(model, start + editor::PlainLength(text));
    }
    SetRememberedPair(rememberBefore.empty() ? text : rememberBefore, rememberAfter);
}

// The start is taken before the text changes, and the new text is selected from there by its plain
// length.
void ReplaceSelectionKeepingLiterals(editor::TCustomMemoSource& model, const AnsiString& text,
                                     const std::vector<size_t>& literals) {
    editor::TEditStep step(model);
    const int64_t start = PutKeepingLiterals(model, text, literals);
    editor::SetSelStart(model, start);
    editor::SetSelLength(model, editor::PlainLength(text));
}

// Copies the text piece by piece and puts `mark` before the '&' at the given offsets: "a&b" with
// offset 1 becomes "a", mark, "&b".
AnsiString MarkLiteralReferences(std::string_view text, const std::vector<size_t>& literals, char mark) {
    AnsiString out;
    out.reserve(text.size() + literals.size());
    size_t from = 0;
    for (const size_t at : literals) {
        // An offset that runs backwards, lies past the end or does not point at '&' is passed
        // over.
        if (at < from || at >= text.size() || text[at] != '&') continue;
        out.append(text, from, at - from);
        out += mark;
        from = at;
    }
    out.append(text, from);
    return out;
}

// `literals` is output only and loses its old content. Every mark byte is dropped, also one
// without '&' after it, so the text must not use that byte for anything else.
AnsiString UnmarkLiteralReferences(std::string_view text, std::vector<size_t>& literals, char mark) {
    literals.clear();
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != mark) {
            out += text[i];
            continue;
        }
        // The offset is the length of the output so far, so it counts without the marks: "a",
        // mark, "&b" gives "a&b" and offset 1.
        if (i + 1 < text.size() && text[i + 1] == '&') literals.push_back(out.size());
    }
    return out;
}

void InsertWithWrapPattern(const AnsiString& before, const AnsiString& after, const AnsiString& pattern) {
    const size_t at = pattern.find("%s");
    // A pattern without "%s" has no place for the pair, which then goes in unwrapped.
    if (pattern.empty() || at == AnsiString::npos) {
        InsertIntoActiveDoc(before, after);
        return;
    }
    const AnsiString prefix = pattern.substr(0, at);
    // The 2 is the length of "%s"; a second "%s" in the pattern stays in the suffix as plain text.
    const AnsiString suffix = pattern.substr(at + 2);
    if (before.find("\r\n") == AnsiString::npos && after.find("\r\n") == AnsiString::npos) {
        // The prefix joins the before-text and the suffix the after-text, so the caret still ends
        // between the two halves.
        InsertIntoActiveDoc(prefix + before, after + suffix);
        return;
    }
    AnsiString joined;
    for (const AnsiString& line : language::Split(before + after, '\n', false)) {
        AnsiString l = line;
        // Splitting at LF leaves a CR at the end of the pieces; it has to go before the suffix is
        // added.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        joined += prefix + l + suffix + "\r\n";
    }
    // A pair ending in a line break has no further empty line to wrap.
    const AnsiString whole = before + after;
    // "a\r\nb\r\n" with prefix "[" and suffix "]" ends in an extra "[]\r\n", and 1 + 1 + 2 = 4
    // characters are cut off. This relies on Split giving the empty last piece.
    if (whole.size() >= 2 && whole.compare(whole.size() - 2, 2, "\r\n") == 0)
        joined.erase(joined.size() - (prefix.size() + suffix.size() + 2));
    // The lines go in as one before-text: they replace the selection, the caret ends after them,
    // and the wrapped form is what is remembered.
    InsertIntoActiveDoc(joined, "");
}

bool UseLowerCaseTags(std::string_view setName, int projectCase) {
    if (language::UpperText(setName).find("XHTML") != AnsiString::npos) return true;
    if (projectCase == -1) return foundation::TagsLowerCase;
    // A project value other than 1 and -1 means upper case.
    return projectCase == 1;
}

bool IsXmlTagSet(std::string_view setName) {
    const language::TTagData2* set = language::TagDataFactory().GetTagData(AnsiString(setName));
    // A set name without tag data counts as not XML.
    return set && set->IsXml;
}

namespace {

// The current document's set name and project case (the program's defaults without one).
void CurrentCase(AnsiString& setName, int& projectCase) {
    TFileObjects& list = FileObjects();
    const int index = list.GetActiveIndex();
    projectCase = -1;
    if (!list.GetDocument(index)) {
        setName = foundation::DefaultDocsLanguage;
        return;
    }
    setName = list.GetDocumentLanguage(index);
    if (gHooks.projectTagCase) projectCase = gHooks.projectTagCase(list.GetFileName(index));
}

} // namespace

// The escaping comes first, and the letter case is then applied to the whole text, attribute
// values included, so this suits fixed texts and not user content.
AnsiString FormatTagText(const AnsiString& tagText, bool noEscape) {
    AnsiString setName;
    int projectCase = -1;
    CurrentCase(setName, projectCase);
    AnsiString text = tagText;
    if (!noEscape) language::EscapeTagForScriptString(QuoteEscapeMode(GetCursorLanguage()), text);
    return UseLowerCaseTags(setName, projectCase) ? language::LowerText(text) : language::UpperText(text);
}

AnsiString FormatEmptyTagText(const AnsiString& tagText, bool noEscape) {
    AnsiString setName;
    int projectCase = -1;
    CurrentCase(setName, projectCase);
    AnsiString text = FormatTagText(tagText, noEscape);
    // In a set of XML syntax "<br>" becomes "<br />" or "<br/>" by the setting; a text that does
    // not end in ">" stays as it is.
    if (IsXmlTagSet(setName) && !text.empty() && text.back() == '>') {
        text.pop_back();
        text += foundation::TagsXmlSpaceBeforeSlash ? " />" : "/>";
    }
    return text;
}

// The lambdas capture nothing and read FileObjects and gHooks when called, so a project hook
// installed later still takes effect.
void InstallTagFormatHooks() {
    language::TagFormatHooks hooks;
    hooks.tagSetNameOfText = [](std::string_view text) { return FileObjects().DetectTextLanguage(text); };
    hooks.isXmlSet = [](const AnsiString& setName) -> std::optional<bool> {
        const language::TTagData2* set = language::TagDataFactory().GetTagData(setName);
        // An unknown set gives no answer instead of false, which lets the caller tell it from a
        // known set that is not XML.
        if (!set) return std::nullopt;
        return set->IsXml;
    };
    hooks.documentLanguage = [](int index) { return FileObjects().GetDocumentLanguage(index); };
    hooks.projectTagCase = [](int index) {
        return gHooks.projectTagCase ? gHooks.projectTagCase(FileObjects().GetFileName(index)) : -1;
    };
    hooks.activeDocument = [] {
        TFileObjects& list = FileObjects();
        return list.GetDocument(list.GetActiveIndex()) ? list.GetActiveIndex() : -1;
    };
    language::SetTagFormatHooks(std::move(hooks));
}

} // namespace documents
