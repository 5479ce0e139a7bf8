/*
 * Carries out menu choices about encodings and line ends, and rewrites the charset a page declares
 * or its Polish letters. Menu tags for encodings are first translated to a code or a charset name,
 * and an unknown tag ends the command before the document is touched. An encoding choice goes into
 * the document's ForcedEncoding, followed by a save or a reload, while a new text is built apart
 * and handed to the document list in one SetText call. The declaration edit rests on a small tag
 * scanner that works with offsets into the text, not with a parsed tree.
 */
#include "app/document_commands.h"

#include "app/page_stamps.h"
#include "documents/file_info.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "platform/ansi_text.h"
#include "foundation/str_edit.h"
#include "foundation/text_replace.h"
#include "language/tag.h"

namespace app {

namespace {

using documents::Txt;

// Folds ASCII letters alone, byte for byte, so offsets found by comparing folded letters hold for
// the original text.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// The loop bound keeps the whole of `what` inside the text, so a `from` past the last possible
// place gives npos, as does an empty `what`.
size_t FindNoCase(std::string_view text, std::string_view what, size_t from) {
    if (what.empty() || text.size() < what.size()) return std::string_view::npos;
    for (size_t i = from; i + what.size() <= text.size(); ++i) {
        size_t k = 0;
        while (k < what.size() && Lower(text[i + k]) == Lower(what[k])) ++k;
        if (k == what.size()) return i;
    }
    return std::string_view::npos;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// An attribute inside a tag's text: where its value starts and ends (quotes excluded),
// the value's quote ('\0' for none) and its name as written.
struct TAttributeSpan {
    // npos here is the sign that no attribute was found; the other fields then mean nothing.
    size_t nameStart = std::string_view::npos, valueStart = 0, valueEnd = 0;
    AnsiString name;
};

// The offsets are relative to `tag`, so callers add the tag's own place in the text. Attributes
// without a value are passed over, and the first one with a matching name wins. In "meta
// charset=utf-8" the name starts at 5 and the value runs from 13 to 18.
TAttributeSpan FindAttribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    // Skip the tag's own name.
    while (i < tag.size() && !IsBlank(tag[i])) ++i;
    while (i < tag.size()) {
        while (i < tag.size() && (IsBlank(tag[i]) || tag[i] == '/')) ++i;
        const size_t start = i;
        while (i < tag.size() && !IsBlank(tag[i]) && tag[i] != '=' && tag[i] != '>' && tag[i] != '/') ++i;
        const std::string_view attr = tag.substr(start, i - start);
        // An empty name means that a closing bracket or a stray = stopped the scan; without the
        // break the loop would stay on that character.
        if (attr.empty()) break;
        size_t j = i;
        while (j < tag.size() && IsBlank(tag[j])) ++j;
        size_t valueStart = j, valueEnd = j;
        bool hasValue = j < tag.size() && tag[j] == '=';
        if (hasValue) {
            ++j;
            while (j < tag.size() && IsBlank(tag[j])) ++j;
            if (j < tag.size() && (tag[j] == '"' || tag[j] == '\'')) {
                const char quote = tag[j];
                valueStart = j + 1;
                valueEnd = tag.find(quote, valueStart);
                // A missing closing quote lets the value run to the end of the tag; j then lies
                // beyond it, which also ends the outer loop.
                if (valueEnd == std::string_view::npos) valueEnd = tag.size();
                j = valueEnd + 1;
            } else {
                valueStart = j;
                while (j < tag.size() && !IsBlank(tag[j]) && tag[j] != '>') ++j;
                valueEnd = j;
            }
            i = j;
        }
        // Equal lengths plus a match at 0 make this a test of the whole name, so accept-charset
        // does not pass for charset.
        if (hasValue && attr.size() == name.size() && FindNoCase(attr, name, 0) == 0)
            return {start, valueStart, valueEnd, AnsiString(attr)};
    }
    return {};
}

// The META tags of a text: (start, one past the ">").
std::vector<std::pair<size_t, size_t>> MetaTags(std::string_view text) {
    std::vector<std::pair<size_t, size_t>> tags;
    for (size_t at = FindNoCase(text, "<meta", 0); at != std::string_view::npos; at = FindNoCase(text, "<meta", at + 1)) {
        // The name has to end here: "metadata" is rejected because a d follows.
        if (at + 5 < text.size() && !IsBlank(text[at + 5])) continue;
        const size_t end = text.find('>', at);
        // With no closing bracket after this tag there is none after a later one either, so the
        // search can stop.
        if (end == std::string_view::npos) break;
        tags.emplace_back(at, end + 1);
    }
    return tags;
}

} // namespace

std::optional<foundation::TEncodingCode> EncodingCodeOfTag(int tag) {
    if (tag == 0) return foundation::kEncUndetermined;
    // Relies on the nine ISO codes being consecutive: tag 2 gives the code one above
    // kEncIso8859_1.
    if (tag >= 1 && tag <= 9) return static_cast<foundation::TEncodingCode>(foundation::kEncIso8859_1 + tag - 1);
    if (tag == 20) return foundation::kEncUtf8;
    if (tag == 21) return foundation::kEncUtf16LE;
    if (tag == 30) return foundation::kEncAnsi;
    return std::nullopt;
}

int TagOfEncodingCode(foundation::TEncodingCode code) {
    // Both byte orders share one menu item, so going back through EncodingCodeOfTag gives
    // little-endian for either.
    if (code == foundation::kEncUtf16BE || code == foundation::kEncUtf16LE) return 21;
    if (code == foundation::kEncUtf8) return 20;
    if (code >= foundation::kEncIso8859_1 && code <= foundation::kEncIso8859_9) return code - foundation::kEncIso8859_1 + 1;
    if (code == foundation::kEncAnsi) return 30;
    return 0;
}

AnsiString DeclaredCharsetOfTag(int tag) {
    if (tag >= 1 && tag <= 9) return "iso-8859-" + std::to_string(tag);
    if (tag == 20) return "utf-8";
    if (tag == 21) return "utf-16";
    if (tag >= 30 && tag <= 38) return "windows-125" + std::to_string(tag - 30);
    return {};
}

bool SetWriteEncoding(documents::TFileObjects& list, int tag) {
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    const auto code = EncodingCodeOfTag(tag);
    if (!doc || !code) return false;
    doc->ForcedEncoding = *code;
    return list.SaveDocument(list.GetActiveIndex());
}

bool SetReadEncoding(documents::TFileObjects& list, int tag) {
    const int index = list.GetActiveIndex();
    documents::TFileObject* doc = list.GetDocument(index);
    const auto code = EncodingCodeOfTag(tag);
    if (!doc || !code) return false;
    // The question comes before anything is stored, so on No the old encoding and the edited text
    // both stay.
    if (list.IsModified(index) &&
        documents::AskQuestion("",
                               Txt("Uwaga! Zmiana kodowania wiąże się z koniecznością ponownego odczytania dokumentu. "
                                   "Bieżący dokument jest zmodyfikowany. Czy chcesz zmienić kodowanie i odczytać "
                                   "dokument ponownie tracąc zmiany?"),
                               documents::kAskYesNo) != documents::mrYes)
        return false;
    doc->ForcedEncoding = *code;
    // Later sessions read the document in it too (when state files are on).
    documents::WriteStateFile(*doc, doc->LastEditedBy);
    return list.ReloadDocument(index);
}

bool SetLineEnds(documents::TFileObjects& list, int tag) {
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || tag < 0 || tag > 3) return false;
    // A kind that changes what is saved is a change of the page, which Undo takes back.
    if (list.LineEndsChangeSavedText(list.GetActiveIndex(), tag)) doc->MemoSource->ChangeRecordedProperty(doc->EndOfLine, tag);
    else doc->EndOfLine = static_cast<uint8_t>(tag);
    return true;
}

// The XML declaration is handled first, then a META with a charset attribute, then one with a
// content type. The first suitable META ends the work, so at most one is changed, in addition to
// the XML declaration.
AnsiString DeclareEncodingInText(const AnsiString& textIn, const AnsiString& charset, bool& needsMeta) {
    AnsiString text = textIn;
    needsMeta = false;
    bool xmlChanged = false;
    // The XML declaration keeps its attribute order (encoding must stay before standalone).
    if (const size_t at = FindNoCase(text, "<?xml", 0); at != AnsiString::npos) {
        const size_t end = text.find('>', at);
        if (end != AnsiString::npos) {
            const std::string_view decl(text.data() + at, end - at);
            const TAttributeSpan enc = FindAttribute(decl, "encoding");
            if (enc.nameStart != std::string_view::npos) {
                text.replace(at + enc.valueStart, enc.valueEnd - enc.valueStart, charset);
            } else {
                size_t insert = end;
                // Steps back over the question mark and the blanks before it, so that the
                // attribute is added inside the declaration, right behind its last character of
                // content.
                if (insert > at && text[insert - 1] == '?') --insert;
                while (insert > at && IsBlank(text[insert - 1])) --insert;
                text.insert(insert, " encoding=\"" + charset + "\"");
            }
            xmlChanged = true;
        }
    }
    // Collected only after the XML edit, because that edit can shift the offsets behind it.
    const auto metas = MetaTags(text);
    for (const auto& [start, end] : metas) {
        const std::string_view tag(text.data() + start, end - start);
        const TAttributeSpan cs = FindAttribute(tag, "charset");
        if (cs.nameStart != std::string_view::npos) {
            // A charset of another length makes the offsets in `metas` stale, so the function
            // returns right after the replacement.
            text.replace(start + cs.valueStart, cs.valueEnd - cs.valueStart, charset);
            return text;
        }
    }
    for (const auto& [start, end] : metas) {
        const std::string_view tag(text.data() + start, end - start);
        const TAttributeSpan content = FindAttribute(tag, "content");
        if (content.nameStart == std::string_view::npos) continue;
        // A content value counts only when it holds both parts, which normally leaves description
        // or keywords tags alone.
        const std::string_view value = tag.substr(content.valueStart, content.valueEnd - content.valueStart);
        if (FindNoCase(value, "text/html;", 0) == std::string_view::npos ||
            FindNoCase(value, "charset=", 0) == std::string_view::npos)
            continue;
        // The whole value is replaced, not just the charset name, so other parameters in it are
        // dropped.
        text.replace(start + content.valueStart, content.valueEnd - content.valueStart, "text/html; charset=" + charset);
        return text;
    }
    needsMeta = !xmlChanged;
    return text;
}

AnsiString NewCharsetMetaTag(const AnsiString& charset, uint8_t caseMode, bool xml) {
    language::TTag tag;
    tag.Name = "META";
    tag.CaseMode = caseMode;
    tag.HtmlMode = !xml;
    tag.AddArgument("HTTP-EQUIV", "Content-type");
    tag.AddArgument("CONTENT", "text/html; charset=" + charset);
    return tag.GetEmptyTag() + "\r\n";
}

bool InsertBeforeHeadEnd(AnsiString& text, const AnsiString& tag) {
    const size_t at = FindNoCase(text, "</head", 0);
    if (at == AnsiString::npos) return false;
    text.insert(at, tag);
    return true;
}

bool DeclareEncodingInActiveDocument(documents::TFileObjects& list, int tag) {
    const int index = list.GetActiveIndex();
    const AnsiString charset = DeclaredCharsetOfTag(tag);
    if (index < 0 || charset.empty()) return false;
    const AnsiString old = list.GetText(index);
    bool needsMeta = false;
    AnsiString text = DeclareEncodingInText(old, charset, needsMeta);
    // Nothing reaches the document until the new tag has found its place; without a head end the
    // list still holds the old text.
    if (needsMeta) {
        const TStampForm form = ActiveDocumentStampForm();
        if (!InsertBeforeHeadEnd(text, NewCharsetMetaTag(charset, form.caseMode, form.xml))) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"),
                                   Txt("Dokument nie posiada sekcji HEAD!"));
            return false;
        }
    }
    // A page that already declares this charset comes out the same, and then no change is made in
    // the document.
    if (text == old) return false;
    list.SetText(index, text, true);
    return true;
}

void RemovePolishLetters(documents::TFileObjects& list, int index, bool keepCaret) {
    documents::TFileObject* doc = list.GetDocument(index);
    if (!doc || !doc->MemoSource) return;
    // A stand-in is the letter it names; a reference the page holds as text stays text.
    const editor::TChangedText changed = editor::ChangeWholeTextOf(*doc->MemoSource, [](const std::string& old) {
        AnsiString text;
        text.reserve(old.size());
        for (size_t i = 0; i < old.size();) {
            const unsigned char c = static_cast<unsigned char>(old[i]);
            // The result is the length of the reference, or 0 for a bare ampersand, which is then
            // copied like any other byte.
            if (const int n = c == '&' ? editor::CharacterReferenceAt(old, i) : 0) {
                char32_t value = 0;
                platform::ParseCharReference(std::string_view(old).substr(i, static_cast<size_t>(n)), 0, value);
                // A zero means the reference names no Polish letter, and it is copied as written.
                // For number 261 (ą) the single letter a goes in.
                if (const char to = foundation::PolishLetterPlain(value)) text += to;
                else text.append(old, i, static_cast<size_t>(n));
                i += static_cast<size_t>(n);
                continue;
            }
            text += old[i];
            ++i;
        }
        // The letters the code page holds as bytes.
        return foundation::StripPolishDiacritics(text);
    });
    if (!changed.Changed) return;
    if (changed.LiteralsKnown) list.SetText(index, changed.Text, keepCaret, changed.Literals);
    else list.SetText(index, changed.Text, keepCaret);
}

} // namespace app
