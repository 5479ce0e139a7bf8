/*
 * Finds the tag or comment at the caret, passes it to the editor registered for it and writes the
 * answer back over the old text. EditTagAtCursor leads: it tries the visual view, then a comment,
 * then a start tag, and each of the two selections it makes marks the text that the later
 * insertion replaces. The editors are callbacks kept in module-wide variables, filled through the
 * Set functions, and a missing one ends the edit with its own result or with false. EditTagText
 * and EditDesignViewTagText run the same tag editors on text handed in, without touching the
 * document.
 */
#include "documents/tag_reedit.h"
#include "documents/design_view_options.h"

#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "documents/tag_at_cursor.h"
#include "editor/model/kept_lines.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "language/tag.h"

namespace documents {

namespace {

// The lookups below use the upper-cased tag name, while the setters store keys as given, so an
// editor registered under a lower-case name would not be found.
std::map<AnsiString, TTagEditor> gEditors;

TFileObject* ActiveDocument() { return ActiveTextDocument(); }

// The same test as the program's HTML-only tools: an HTML kind of file whose tag set is
// unnamed or an HTML one.
bool ActiveDocumentIsHtml() {
    TFileObjects& list = FileObjects();
    if (GetActiveDocumentKind() != 0) return false;
    // The test looks for "HTML" anywhere in the upper-cased name, so "html" and "XHTML" both pass.
    const AnsiString set = language::UpperText(list.GetDocumentLanguage(list.GetActiveIndex()));
    return set.empty() || set.find("HTML") != AnsiString::npos;
}

} // namespace

// Replaces the whole map, including editors added one by one before.
void SetTagEditors(std::map<AnsiString, TTagEditor> editors) { gEditors = std::move(editors); }

// Removing a name sends its tags to the editor under "". An empty function stored through
// SetTagEditors acts differently: it is found first, and the tag then counts as having no editor.
void SetTagEditor(const AnsiString& name, TTagEditor editor) {
    if (editor) gEditors[name] = std::move(editor);
    else gEditors.erase(name);
}

namespace {
TCommentEditor gCommentEditor;
TDesignViewTagEditor gDesignViewEditor;
}

void SetCommentEditor(TCommentEditor editor) { gCommentEditor = std::move(editor); }

bool CommentBoundsAt(std::string_view text, size_t caret, size_t& start, size_t& end) {
    if (caret > text.size()) return false;
    // The caret inside "<!--" ... "-->", or on either mark.
    const size_t from = caret + 4 < text.size() ? caret + 4 : text.size();
    // The four extra characters let a caret standing right before "<!--" count. In "ab<!--x-->"
    // with the caret at 2 the search covers 6 characters and finds 2; the end becomes 10, and a
    // caret at 10 is still accepted.
    const size_t open = text.substr(0, from).rfind("<!--");
    if (open == std::string_view::npos) return false;
    const size_t close = text.find("-->", open + 4);
    if (close == std::string_view::npos || close + 3 < caret) return false;
    start = open;
    end = close + 3;
    return true;
}

namespace {

// Selects the comment around the caret; its text, empty when the caret is in none.
AnsiString SelectCommentAtCursor(TFileObject& doc) {
    editor::TCustomMemoSource& model = *doc.MemoSource;
    // An existing selection is left for SelectTagAtCursor to judge.
    if (model.HasSelection()) return {};
    // Carriage returns are left out because the editor's offsets count one character per line
    // break; with them in, the bounds would drift by one for each line above.
    AnsiString plain;
    for (const char c : model.LineStore().GetTextStr())
        if (c != '\r') plain += c;
    size_t start = 0, end = 0;
    if (!CommentBoundsAt(plain, static_cast<size_t>(editor::GetSelStart(model)), start, end)) return {};
    editor::SetSelStart(model, static_cast<int64_t>(start));
    editor::SetSelLength(model, static_cast<int64_t>(end - start));
    return editor::GetSelText(model);
}

} // namespace

AnsiString SelectTagAtCursor(bool restoreSelection) {
    TFileObject* doc = ActiveDocument();
    if (!doc) return {};
    editor::TCustomMemoSource& model = *doc->MemoSource;
    AnsiString text;
    if (model.HasSelection()) {
        text = editor::GetSelText(model);
        // The editor's selection text carries its own line breaks; a tag is judged on one line.
        AnsiString flat;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
            flat += text[i];
        }
        if (!IsOneTag(flat)) {
            ShowMessage(TMessageKind::Information, Txt("Informacja"),
                        Txt("Zaznaczony tekst nie jest znacznikiem HTML!\r\nZaznacz cały znacznik lub usuń zaznaczenie!"));
            return {};
        }
    } else {
        // Both bounds are inclusive, hence the + 1 in the selection length below: a tag from 5 to
        // 7 is 3 characters long.
        const TCursorDocument place = CursorDocumentOf(*doc);
        int start = 0, end = 0;
        if (!StartTagBoundsAt(TextOf(place), place.Caret, start, end)) return {};
        // Read before the selection is made, since selecting moves the caret and restoreSelection
        // has to bring it back.
        const int64_t caret = editor::GetSelStart(model);
        editor::SetSelStart(model, start);
        editor::SetSelLength(model, end - start + 1);
        text = editor::GetSelText(model);
        if (restoreSelection) {
            model.ClearSelection();
            editor::SetSelStart(model, caret);
        }
    }
    // rfind with position 0 is a test for the prefix. For tags, a CR LF gives one blank, not two,
    // because the LF is skipped together with its CR.
    if (text.rfind("<!--", 0) != 0) {
        AnsiString joined;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                joined += ' ';
                ++i;
            } else if (text[i] == '\n') {
                joined += ' ';
            } else {
                joined += text[i];
            }
        }
        text = joined;
    }
    return text;
}

void SetDesignViewTagEditor(TDesignViewTagEditor editor) { gDesignViewEditor = std::move(editor); }

namespace {
TDesignViewObjectCheck gDesignViewObjectCheck;
}

void SetDesignViewObjectCheck(TDesignViewObjectCheck check) { gDesignViewObjectCheck = std::move(check); }

bool CheckDesignViewObject(std::function<void(bool inside)> answer) {
    TFileObject* doc = ActiveDocument();
    if (!doc || !doc->IsVisualMode() || !gDesignViewObjectCheck) return false;
    gDesignViewObjectCheck(std::move(answer));
    return true;
}

bool EditDesignViewTag(const AnsiString& onlyTag, std::function<void()> otherwise) {
    TFileObject* doc = ActiveDocument();
    if (!doc || !doc->IsVisualMode() || !gDesignViewEditor) return false;
    gDesignViewEditor(onlyTag, std::move(otherwise));
    return true;
}

// The order of the tests matters: with `change` given, the visual view is passed over and the
// source is edited, and the HTML test comes before anything is selected.
TEditTagResult EditTagAtCursor(const std::function<void(language::TTag&)>& change) {
    if (!ActiveDocument()) return TEditTagResult::NoDocument;
    // The source is hidden behind the visual view: the view's selected element is edited.
    if (!change && EditDesignViewTag("", {})) return TEditTagResult::InDesignView;
    if (!ActiveDocumentIsHtml()) {
        ShowMessage(TMessageKind::Information, Txt("Uwaga!"),
                    Txt("Znaczniki inne niż HTML nie posiadają własnych okienek edycji atrybutów.\r\n\r\nDo ich edycji "
                        "możesz użyć inspektora znaczników."));
        return TEditTagResult::NotHtml;
    }
    AnsiString text = gCommentEditor ? SelectCommentAtCursor(*ActiveDocument()) : AnsiString();
    // The selection is kept on purpose, as the insertion at the end writes over it. On a cancelled
    // edit the tag therefore stays selected.
    if (text.empty()) text = SelectTagAtCursor(false);
    if (text.empty()) return TEditTagResult::NoTag;
    if (text.rfind("<!--", 0) == 0) {
        // A comment goes to the comment dialog.
        if (!gCommentEditor) return TEditTagResult::NoTag;
        // Its references held as text go through the editor marked, to stay text.
        std::vector<size_t> literals;
        // The positions of the literal references are read while the old comment is still
        // selected. The marks made from them are taken out again before the insertion, so that no
        // '\x02' reaches the document.
        editor::SelectedTextAndLiterals(*ActiveDocument()->MemoSource, literals);
        AnsiString replacement;
        if (!gCommentEditor(MarkLiteralReferences(text, literals), replacement)) return TEditTagResult::Cancelled;
        const AnsiString plain = UnmarkLiteralReferences(replacement, literals);
        InsertIntoActiveDocKeepingLiterals(plain, literals);
        return TEditTagResult::Replaced;
    }
    language::TTag tag;
    // The format and the unescape mode are set before Parse so that they are in force while the
    // text is read.
    tag.SetFormatForActiveDocument();
    // A tag written inside a script string loads without its escapes.
    tag.UnescapeMode = QuoteEscapeModeForContext(GetCursorLanguage());
    tag.Parse(text);
    // Runs before the name is looked at, so a change of the tag's name also decides which editor
    // opens.
    if (change) change(tag);
    // An area is edited with its map: the caret goes to the map's start tag above.
    if (language::UpperText(tag.Name) == "AREA") {
        TFileObject* doc = ActiveDocument();
        editor::TCustomMemoSource& model = *doc->MemoSource;
        const int caretLine = model.GetCaretPoint().Y;
        for (int line = std::min(caretLine + 1, model.GetLineCount() - 1); line >= 0; --line) {
            std::string lineText;
            editor::GetLineText(model, line, lineText);
            const size_t at = language::LowerText(lineText).find("<map ");
            if (at == std::string::npos) continue;
            // One character behind the "<", counted in characters (a tab is one).
            model.ClearSelection();
            editor::SetSelStart(model, editor::GetLinearOffset(model, {0, line}) + static_cast<int64_t>(at) + 1);
            // The whole edit starts again with the caret inside the MAP tag, so `change` is
            // applied to that tag too. The AREA selection had to go first, or it would be taken as
            // the tag to edit.
            return EditTagAtCursor(change);
        }
        ShowMessage(TMessageKind::Information, Txt("Informacja"),
                    Txt("Aby poprawić mapę odnośników, ustaw kursor na znaczniku \"<MAP ...\""));
        return TEditTagResult::NoTag;
    }
    auto it = gEditors.find(language::UpperText(tag.Name));
    if (it == gEditors.end()) it = gEditors.find("");
    if (it == gEditors.end() || !it->second) return TEditTagResult::NoEditor;
    AnsiString replacement;
    if (!it->second(tag, replacement)) return TEditTagResult::Cancelled;
    // A tag written as an empty element stays one.
    AnsiString trimmed = text;  // the old tag's text
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
    const auto endsEmpty = [](const AnsiString& t) { return t.size() >= 2 && t.compare(t.size() - 2, 2, "/>") == 0; };
    // An old <br /> whose editor returns <br class="x"> becomes <br class="x" /> or <br
    // class="x"/>, as the option says. A replacement that already ends in "/>" is left as it is.
    if (endsEmpty(trimmed) && !replacement.empty() && replacement.back() == '>' && !endsEmpty(replacement)) {
        replacement.pop_back();
        replacement += foundation::TagsXmlSpaceBeforeSlash ? " />" : "/>";
    }
    InsertIntoActiveDoc(replacement, "");
    return TEditTagResult::Replaced;
}

bool EditTagText(const AnsiString& tagText, AnsiString& replacement) {
    language::TTag tag;
    tag.SetFormatForActiveDocument();
    tag.Parse(tagText);
    auto it = gEditors.find(language::UpperText(tag.Name));
    if (it == gEditors.end()) it = gEditors.find("");
    if (it == gEditors.end() || !it->second) return false;
    return it->second(tag, replacement);
}

namespace {
// Points at the caller's vector and is set just for the length of one EditDesignViewTagText call,
// so an editor may read it while it runs but must not keep it.
const std::vector<TDomOption>* gDesignViewOptions = nullptr;
}

bool EditDesignViewTagText(const AnsiString& tagText, const std::vector<TDomOption>& options, AnsiString& replacement) {
    gDesignViewOptions = &options;
    // The destructor clears the pointer on every way out, also when an editor throws, so it cannot
    // outlive the options it refers to.
    struct TReset {
        ~TReset() { gDesignViewOptions = nullptr; }
    } reset;
    return EditTagText(tagText, replacement);
}

const std::vector<TDomOption>* DesignViewOptions() { return gDesignViewOptions; }

} // namespace documents
