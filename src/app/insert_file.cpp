/*
 * Turns the path of a file into a link and writes it into the active document. A dropped file is
 * first offered to the tag at the caret; if that tag takes no such file, the extension and the
 * language at the caret decide which markup is inserted. One shared set of dialogs, installed from
 * outside, can step in along the way. Most of them open only while links are set to be edited
 * first, and their results go through one common insertion routine.
 */
#include "app/insert_file.h"

#include <algorithm>
#include <string>

#include "app/edit_commands.h"
#include "app/text_utilities.h"
#include "documents/attribute_at_cursor.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/get_cursor_language.h"
#include "documents/head_section.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "documents/page_titles.h"
#include "editor/model/edit_step.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/global_options.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "language/tag.h"

namespace app {

namespace {

using documents::TFileObject;
using documents::Txt;

// The set is built on first use, so an installer may run at any time. It is handed out by
// reference, which lets callers change a single dialog in place.
TInsertFileDialogs& Dialogs() {
    static TInsertFileDialogs dialogs;
    return dialogs;
}

TFileObject* CurrentDocument() { return documents::ActiveTextDocument(); }

// Any answer other than yes counts as no. It also serves as the callback with which the style
// sheet and icon insertions ask their questions.
bool AskYes(const AnsiString& question) {
    return documents::AskQuestion(Txt("Pytanie"), question, documents::kAskYesNo) == documents::mrYes;
}

language::TTag MakeTag(const char* name, std::initializer_list<std::pair<const char*, AnsiString>> attributes,
                       const documents::TCursorDocument& place, documents::TCursorLanguage context) {
    // Attributes are added in the order given. The escape mode depends on the language around the
    // caret, so the caller must have determined `place` and `context` for the current caret.
    language::TTag tag;
    tag.Name = name;
    for (const auto& [attribute, value] : attributes) tag.AddArgumentEx(attribute, value, false);
    tag.SetFormatForActiveDocument();
    tag.EscapeMode = documents::QuoteEscapeModeOf(place, context);
    return tag;
}

// The preview question: a document previewed through another page may take links relative
// to that page. False: cancelled.
bool AskPreviewPath(const TFileObject& doc, const AnsiString& fileName, bool stylesheet, AnsiString& link) {
    // `link` goes in relative to the edited document and is changed only when the user answers
    // yes. Without a preview page, or when either document is remote, no question is asked and the
    // link stays as it is.
    if (doc.UsePreview != 1 || doc.PreviewDocument.empty()) return true;
    if (foundation::IsRemotePath(doc.FileName) || foundation::IsRemotePath(doc.PreviewDocument)) return true;
    const int answer = documents::AskQuestion(
        Txt("Sposób wstawienia"),
        Txt(stylesheet ? "Czy dołączyć arkusz używając ścieżki względem dokumentu podglądu?"
                       : "Czy zaincludować dokument używając ścieżki względem dokumentu podglądu?"),
        documents::kAskYesNoCancel);
    if (answer == documents::mrCancel) return false;
    if (answer == documents::mrYes) link = foundation::MakeRelativePath(doc.PreviewDocument, fileName, true);
    return true;
}

// Whether a position of PHP code stands among the arguments of a call of "include".
bool InIncludeCall(std::string_view script, int position) {
    if (position < 0) return false;
    // Walks back from the position and counts closed parentheses to skip finished calls. In
    // include(dirname($a) . "x the ")" raises the depth to 1, the "(" after dirname lowers it to
    // 0, and the next "(" is the open one, whose name is include.
    int depth = 0;
    for (int i = std::min(position, static_cast<int>(script.size())) - 1; i >= 0; --i) {
        const char c = script[static_cast<size_t>(i)];
        if (c == ')') {
            ++depth;
        } else if (c == '(') {
            if (depth > 0) {
                --depth;
                continue;
            }
            // Blanks between the name and its parenthesis are allowed, so "include (" counts as
            // well.
            int end = i;
            while (end > 0 && (script[static_cast<size_t>(end - 1)] == ' ' || script[static_cast<size_t>(end - 1)] == '\t'))
                --end;
            // The whole identifier is collected before comparing, so "include_once" and
            // "my_include" do not pass for "include".
            int start = end;
            while (start > 0) {
                const char p = script[static_cast<size_t>(start - 1)];
                if (!(std::isalnum(static_cast<unsigned char>(p)) || p == '_')) break;
                --start;
            }
            return language::LowerText(script.substr(static_cast<size_t>(start), static_cast<size_t>(end - start))) == "include";
        } else if (depth == 0 && (c == ';' || c == '{' || c == '}')) {
            return false;
        }
    }
    return false;
}

// Sets (or, with an empty value and `removeWhenEmpty`, removes) an attribute of the tag at
// the caret.
void SetAttributeAtCursor(TFileObject& doc, const char* name, const AnsiString& value, bool removeWhenEmpty = false) {
    // The helpers work on a piece of text around the caret: `caret` is an offset within that
    // piece, and `start` is where the piece begins in the document, so their edits are applied at
    // `start`.
    AnsiString neighbourhood;
    int caret = 0, start = 0;
    documents::CaretNeighbourhoodOfModel(*doc.MemoSource, neighbourhood, caret, start);
    const documents::TCursorDocument place = documents::CursorDocumentOf(doc);
    const bool js = documents::QuoteEscapeModeOf(place, documents::GetCursorLanguageOf(place, {}, -1) & 0x7F) == 1;
    if (removeWhenEmpty && value.empty()) {
        documents::ApplyTextEdit(*doc.MemoSource, start, documents::RemoveAttributeAt(neighbourhood, caret, name, js), false);
        return;
    }
    // This empty tag serves only to learn the letter case for the active document, in which a
    // newly written attribute name appears.
    language::TTag format;
    format.SetFormatForActiveDocument();
    const AnsiString formatted = language::TTag::ConvertCase(name, format.CaseMode);
    documents::ApplyTextEdit(
        *doc.MemoSource, start,
        documents::SetAttributeValueAt(neighbourhood, caret, name, value, true, true, "", formatted, js), false);
}

// A table element's background image put into its style, the other properties kept.
void EditCellBackground(TFileObject& doc, const AnsiString& link) {
    AnsiString neighbourhood;
    int caret = 0, start = 0;
    documents::CaretNeighbourhoodOfModel(*doc.MemoSource, neighbourhood, caret, start);
    // Stays empty when the tag has no style yet; the rule parsed below then has no properties and
    // the background becomes the whole style.
    AnsiString value;
    int valueCaret = -1;
    documents::AttributeValueAt(neighbourhood, caret, "STYLE", value, valueCaret);
    language::TOBCSSParser parser;
    // The parser reads complete rules, so the bare declarations are wrapped in a dummy one and
    // read back as selector 0.
    parser.ParseText("TEST {" + value + "}");
    AnsiString style;
    if (parser.SelectorCount() > 0) {
        for (int j = 0; j < parser.GetPropertyCount(0); ++j) {
            const std::string name = language::LowerText(parser.GetPropertyName(0, j));
            // The shorthand is dropped too, as it would compete with the image added below. With
            // link "a.png", "color: red; background: blue" becomes "color: red; background-image:
            // url('a.png')".
            if (name == "background-image" || name == "background") continue;
            style += parser.GetPropertyName(0, j) + ": " + parser.GetPropertyValue(0, j) + "; ";
        }
    }
    style += "background-image: url('" + link + "')";
    if (Dialogs().editInlineStyle) {
        const std::optional<AnsiString> edited = Dialogs().editInlineStyle(style);
        // Cancelling leaves the document as it was. The caller still reports the file as handled,
        // so no separate reference is inserted instead.
        if (!edited) return;
        style = *edited;
    }
    // A style emptied in the dialog removes the attribute instead of leaving an empty one.
    SetAttributeAtCursor(doc, "STYLE", style, true);
}

// The file attribute of the tag at the caret; false when the tag takes no file.
bool InsertIntoTagAtCaret(TFileObject& doc, const std::string& ext, const AnsiString& link, bool image) {
    AnsiString neighbourhood, tagText, tagName, attribute;
    int caret = 0, start = 0;
    documents::CaretNeighbourhoodOfModel(*doc.MemoSource, neighbourhood, caret, start);
    documents::GetTagAtPosition(neighbourhood, caret, tagText, tagName, attribute);
    const std::string name = language::UpperText(tagName);
    // Without a tag at the caret the file goes on to be inserted by its kind.
    if (name.empty()) return false;
    const char* fileAttribute = nullptr;
    AnsiString value = link;
    if (name == "A") fileAttribute = "HREF";
    else if (name == "APPLET") fileAttribute = "CODE";
    else if (name == "BODY") fileAttribute = "BACKGROUND";
    else if (name == "FORM") fileAttribute = "ACTION";
    else if (name == "FRAME" || name == "IFRAME" || name == "IMG" || name == "INPUT" || name == "SCRIPT")
        fileAttribute = "SRC";
    else if (name == "OBJECT") {
        // A Java class is named by CLASSID with a "java:" prefix, so "Clock.class" gives
        // "java:Clock.class"; other files are the object's DATA.
        fileAttribute = ext == ".class" ? "CLASSID" : "DATA";
        if (ext == ".class") value = "java:" + link;
    }
    // These tags go through the tag dialog when it is installed, while the group after them is
    // always written directly.
    if (fileAttribute) {
        if (Dialogs().editTagAtCursorWith) Dialogs().editTagAtCursorWith(fileAttribute, value);
        else SetAttributeAtCursor(doc, fileAttribute, value);
        return true;
    }
    if (name == "LINK" || name == "BASE" || name == "AREA") {
        SetAttributeAtCursor(doc, "HREF", link);
        return true;
    }
    // Table elements have no file attribute of their own here, so only an image is accepted, as a
    // background in the style.
    if (image && (name == "TABLE" || name == "TD" || name == "TH" || name == "TR")) {
        EditCellBackground(doc, link);
        return true;
    }
    return false;
}

void InsertResult(const TInsertedTag& result) {
    if (!result.text.empty()) {
        TFileObject* doc = CurrentDocument();
        if (!doc) return;
        editor::TCustomMemoSource& model = *doc->MemoSource;
        // The start is taken before the insertion moves the caret. The new text is then selected
        // again, so that the wrapping below goes around it.
        const int64_t start = editor::GetSelStart(model);
        documents::InsertAroundSelection(&model, result.text, "", false);
        editor::SetSelStart(model, start);
        editor::SetSelLength(model, editor::PlainLength(result.text));
    }
    documents::InsertWithWrapPattern(result.before, result.after, result.pattern);
}

// Writes a tag directly, or through its dialog when links are edited first.
void WriteTag(const language::TTag& tag, bool pair, bool joined) {
    // A cancelled dialog writes nothing; there is no fall back to the direct form.
    if (foundation::Open_Link_Edit && Dialogs().editTag) {
        if (const std::optional<TInsertedTag> result = Dialogs().editTag(tag)) InsertResult(*result);
        return;
    }
    // `pair` asks for a closing tag. `joined` passes both tags as the opening part, so that
    // nothing comes between them, as SCRIPT with a SRC needs; otherwise they are passed as opening
    // and closing parts.
    if (!pair) documents::InsertIntoActiveDoc(tag.GetEmptyTag(), "");
    else if (joined) documents::InsertIntoActiveDoc(tag.GetOpenTag() + tag.GetCloseTag(), "");
    else documents::InsertIntoActiveDoc(tag.GetOpenTag(), tag.GetCloseTag());
}

void InsertLink(const AnsiString& fileName, const AnsiString& link, const documents::TCursorDocument& place,
                documents::TCursorLanguage context) {
    if (foundation::Open_Link_Edit && Dialogs().editLink) {
        // The file is read for its title only when the dialog will show it. The placeholder for a
        // page without a title is turned into an empty field.
        AnsiString title = GetFileTitle(fileName);
        if (title == Txt("(nieokreślony)")) title.clear();
        if (const std::optional<TInsertedTag> result = Dialogs().editLink(link, title)) InsertResult(*result);
        return;
    }
    const language::TTag tag = MakeTag("A", {{"HREF", link}}, place, context);
    documents::InsertIntoActiveDoc(tag.GetOpenTag(), tag.GetCloseTag());
}

// A file reference by the kind of the file; false when the placement was refused or the
// preview question cancelled (the editor then keeps the focus where it is).
bool InsertByKind(TFileObject& doc, const AnsiString& fileName, const std::string& ext, AnsiString link) {
    const documents::TCursorDocument place = documents::CursorDocumentOf(doc);
    const documents::TCursorLanguage context = documents::GetCursorLanguageOf(place, {}, -1) & 0x7F;
    // Style sheets skip this question because they have a form of their own for places where no
    // tag can stand, the @import below.
    if (ext != ".css" && !CanInsertHtmlTag(doc, [](const AnsiString& q) {
            return documents::AskQuestion(Txt("Uwaga!"), q, documents::kAskYesNo) == documents::mrYes;
        }))
        return false;
    const bool linkEdit = foundation::Open_Link_Edit;
    // An empty extension occurs in every list; a file without one is linked.
    const auto occursIn = [&](std::string_view list) { return !ext.empty() && language::LowerText(list).find(ext) != std::string::npos; };

    // Tested before the general image filter, so that an SVG file becomes an OBJECT even if that
    // filter lists it too.
    if (occursIn("*.svg")) {
        WriteTag(MakeTag("OBJECT", {{"DATA", link}, {"TYPE", "image/svg+xml"}}, place, context), true, false);
    } else if (occursIn(foundation::GFX_Files_Filter)) {
        WriteTag(MakeTag("IMG", {{"SRC", link}}, place, context), false, false);
    } else if (ext == ".mid" || ext == ".wav" || ext == ".au") {
        if (linkEdit && Dialogs().editSound) {
            if (const std::optional<TInsertedTag> result = Dialogs().editSound(link)) InsertResult(*result);
        } else {
            const language::TTag tag = MakeTag("BGSOUND", {{"SRC", link}}, place, context);
            documents::InsertIntoActiveDoc(tag.GetEmptyTag(), "");
        }
    } else if (occursIn("*.mp4;*.ogg;*.webm;*.rm;*.ra;*.rpm;*.mov;*.dcr")) {
        if (linkEdit && Dialogs().editMultimedia)
            if (const std::optional<TInsertedTag> result = Dialogs().editMultimedia(link, ext)) InsertResult(*result);
    } else if (ext == ".css") {
        // Inside a style sheet or a STYLE block only an @import fits; elsewhere the sheet is
        // linked from the page. The preview question is asked for the @import only.
        if (context == documents::kCursorCssFile || context == documents::kCursorStyle) {
            if (!AskPreviewPath(doc, fileName, true, link)) return false;
            documents::InsertIntoActiveDoc("@import url(\"" + link + "\");", "");
        } else {
            documents::InsertStylesheetLink(link, AskYes);
        }
    } else if (ext == ".ico") {
        documents::InsertShortcutIcon(link, AskYes);
    } else if (ext == ".class") {
        WriteTag(MakeTag("APPLET", {{"CODE", link}}, place, context), true, false);
    } else if (ext == ".js" || ext == ".vbs") {
        WriteTag(MakeTag("SCRIPT", {{"TYPE", ext == ".js" ? "text/javascript" : "text/vbscript"}, {"SRC", link}}, place,
                         context),
                 true, true);
    } else if (context == documents::kCursorPhp) {
        const std::string pageFiles =
            foundation::HTML_Files_Filter +
            ";*.php;*.php3;*.phtml;*.phtml3;*.phtm;*.php4;*.phtml4;*.php5;*.phtml5";
        const bool includeRule = documents::MatchesExtensionList(ext, pageFiles) &&
                                 foundation::IncludeOnInsertingPhp;
        // Asked before the form is chosen, so the answer applies to the include statement, the
        // replaced argument and the plain link alike.
        if (!AskPreviewPath(doc, fileName, false, link)) return false;
        // The caret's place in its PHP block.
        // The working text of the script routines: one CR a line break.
        AnsiString text = language::ReplaceAll(documents::TextOf(place), "\r\n", "\r");
        // The pairs had to be collapsed first: "a\r\nb" is already "a\rb" here, whereas replacing
        // its "\n" directly would have given two breaks.
        std::replace(text.begin(), text.end(), '\n', '\r');
        int position = place.Caret;
        AnsiString script;
        const bool inScript = documents::ScriptAroundPosition(text, position, true, script);
        const bool inString = inScript && position >= 0 && documents::IsInsideAnyString(script, position);
        // Inside an include call only the argument changes. With the caret in a string the quotes
        // are already there and the bare link is enough; in an empty "include()" the quotes come
        // along.
        if (inScript && InIncludeCall(script, position)) {
            ReplaceQuotedWordAtCaret(inString ? link : "\"" + link + "\"");
        } else if (includeRule && !inString) {
            static const char* const patterns[] = {"include(\"%s\");", "include_once(\"%s\");", "require(\"%s\");",
                                                   "require_once(\"%s\");"};
            // A mode outside 0 to 3 falls back to include. Mode 2 with "a.php" gives
            // require("a.php");
            const int mode = foundation::IncludeOnInsertingPhp_Mode;
            std::string statement = patterns[mode >= 0 && mode <= 3 ? mode : 0];
            // Each pattern holds one "%s", so the search always succeeds. The link is put in as
            // plain text, so an escape such as "%20" in it is kept.
            statement.replace(statement.find("%s"), 2, link);
            documents::InsertIntoActiveDoc(statement, "");
        } else {
            InsertLink(fileName, link, place, context);
        }
    } else {
        InsertLink(fileName, link, place, context);
    }
    return true;
}

} // namespace

// Replaces the whole set: a dialog left empty in the new one is gone afterwards.
void SetInsertFileDialogs(TInsertFileDialogs dialogs) { Dialogs() = std::move(dialogs); }
TInsertFileDialogs& InsertFileDialogs() { return Dialogs(); }

void InsertFileIntoDoc(const AnsiString& fileName, bool atTag) {
    TFileObject* doc = CurrentDocument();
    if (!doc) {
        documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                               Txt("Aby wstawić plik do dokumentu, należy otworzyć edytor!"));
        return;
    }
    // Kept in lower case with its dot, as the comparisons further on expect: "LOGO.PNG" gives
    // ".png".
    const std::string ext = language::LowerText(documents::ExtractFileExtOf(fileName));
    AnsiString link = foundation::MakeLinkFromPath(fileName, false);
    // Only the link is lowered. The file name keeps its case, since it is still needed to open the
    // file for its title.
    if (foundation::Links_small_caps) link = language::LowerText(link);
    const bool image =
        !ext.empty() &&
        language::LowerText(foundation::GFX_Files_Filter).find(ext) !=
            std::string::npos;
    // A file taken by the tag ends here, without the focus call. Visual mode skips this attempt
    // and inserts by kind.
    if (atTag && !doc->IsVisualMode() && InsertIntoTagAtCaret(*doc, ext, link, image)) return;
    if (InsertByKind(*doc, fileName, ext, link) && Dialogs().focusEditor) Dialogs().focusEditor();
}

AnsiString GetFileTitle(const AnsiString& fileName) {
    AnsiString title;
    // A file that cannot be read is treated like a page without a title, so building a link does
    // not fail because of it.
    try {
        title = documents::GetPageTitle(LoadTextDecoded(fileName));
    } catch (const std::exception&) {
    }
    return title.empty() ? Txt("(nieokreślony)") : title;
}

void ReplaceQuotedWordAtCaret(const AnsiString& text) {
    TFileObject* doc = CurrentDocument();
    if (!doc) return;
    editor::TCustomMemoSource& model = *doc->MemoSource;
    const editor::TPoint point = model.GetCaretPoint();
    std::string line;
    editor::GetLineText(model, point.Y, line);
    const int64_t lineStart = editor::GetLinearOffset(model, {0, point.Y});
    const int64_t caret = editor::GetSelStart(model);
    // The caret's offset is turned into an index into the line and clamped, because the scans
    // below index the line with it.
    const size_t column = static_cast<size_t>(std::clamp<int64_t>(caret - lineStart, 0, static_cast<int64_t>(line.size())));
    const auto delimiter = [](char c) { return c == ' ' || c == '"' || c == '(' || c == ')' || c == '\''; };
    size_t left = column, right = column;
    while (left > 0 && !delimiter(line[left - 1])) --left;
    while (right < line.size() && !delimiter(line[right])) ++right;
    // Reaching either end of the line means that a delimiter is missing. In include("old.php")
    // with the caret at column 12, left is 9 and right is 16, so the seven characters of old.php
    // are selected.
    if (left == 0 || right >= line.size()) {
        // Drops any selection, so that the text is inserted without replacing what was selected.
        editor::SetSelLength(model, 0);
    } else {
        editor::SetSelStart(model, lineStart + static_cast<int64_t>(left));
        editor::SetSelLength(model, static_cast<int64_t>(right - left));
    }
    documents::InsertAroundSelection(&model, text, "", false);
}

} // namespace app
