#include "documents/get_cursor_language.h"

#include <exception>
#include <string>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "foundation/source_scan.h"
#include "foundation/str_search.h"
#include "language/blanking.h"
#include "language/parsers.h"
#include "language/tag.h"

namespace documents {

namespace {

constexpr size_t npos = std::string::npos;

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = foundation::UpCaseChar(c);
    return out;
}

// Every CR LF pair (and a lone LF) becomes one CR, so offsets count a line break once.
std::string WorkingText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += c == '\n' ? '\r' : c;
    }
    return out;
}

// 1-based position of the first `c` at or after 1-based `from`; 0 none.
int FirstCharFrom(std::string_view text, char c, int from) {
    if (from < 1) from = 1;
    if (static_cast<size_t>(from) > text.size()) return 0;
    const size_t at = text.find(c, static_cast<size_t>(from - 1));
    return at == npos ? 0 : static_cast<int>(at) + 1;
}

bool LineEndsInsideQuotes(std::string_view text, int markerPos) {
    return EndsInsideQuotes(GetLineTextBefore(text, markerPos));
}

// BackPos of a block marker, passing over markers that stand inside an open string on
// their line.
int BackPosOutsideQuotes(std::string_view text, std::string_view marker, int limit) {
    int m = BackPos(text, marker, limit);
    while (m > 1 && LineEndsInsideQuotes(text, m)) m = BackPos(text, marker, m - 1);
    return m;
}

// The text with every line break (CR LF, CR or LF) turned into one blank.
std::string BlankedLineBreaks(std::string_view text) {
    std::string out = WorkingText(text);
    for (char& c : out)
        if (c == '\r') c = ' ';
    return out;
}

// The inside-a-tag test of the PHP string refinement: the "<" of a PHP opening and the ">"
// of a PHP closing are no tag brackets there, or every single-quoted string of a block
// would count as standing inside a tag.
bool IsCaretInsideMarkupTag(const TCursorDocument& doc) {
    if (!doc.Open || doc.Visual) return false;
    std::string text = WorkingText(doc.Text);
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '<' && text[i + 1] == '?') text[i] = ' ';
        else if (text[i] == '?' && text[i + 1] == '>') text[i + 1] = ' ';
    }
    return IsOffsetInsideTag(text, doc.Caret);
}

TCursorLanguage PhpAnswer(const TCursorDocument& doc, std::string_view text, int position) {
    int p = position;
    AnsiString script;
    if (!ScriptAroundPosition(text, p, false, script) || p == -1) return kCursorPhp;
    if (IsInsideAnyString(script, p) && IsCaretInsideMarkupTag(doc) && IsInsideStringLiteral(script, p, false))
        return kCursorPhpTagString;
    return kCursorPhp;
}

TCursorLanguage ScriptElementAnswer(const TCursorDocument& doc, std::string_view tagText) {
    const language::TTag tag = language::TTag::CreateFromText(tagText);
    const std::string type = Upper(tag.GetArgumentValue("TYPE", false));
    const std::string runat = Upper(tag.GetArgumentValue("RUNAT", false));
    const std::string lang = Upper(tag.GetArgumentValue("LANGUAGE", false));
    const auto begins = [&](std::string_view word) { return lang.compare(0, word.size(), word) == 0; };
    if (runat == "SERVER") {
        if (type == "TEXT/JAVASCRIPT") return kCursorServerJScript;
        if (type == "TEXT/VBSCRIPT") return kCursorServerVbScript;
        if (type == "TEXT/PHP") return kCursorPhp;
        if (lang == "PHP") return kCursorPhp;
        if (begins("VBSCRIPT")) return kCursorServerVbScript;
        if (begins("JAVASCRIPT") || begins("JSCRIPT")) return kCursorServerJScript;
        return GetAspPageLanguage(doc.Text);
    }
    if (type == "TEXT/JAVASCRIPT") return kCursorJavaScript;
    if (type == "TEXT/VBSCRIPT") return kCursorVbScript;
    if (type == "TEXT/PHP") return kCursorPhp;
    if (lang == "PHP") return kCursorPhp;
    if (begins("VBSCRIPT")) return kCursorVbScript;
    return kCursorJavaScript;
}

TCursorLanguage CursorLanguage(const TCursorDocument& doc, std::string_view given, int position) {
    if (!doc.Open || doc.Visual) return kCursorMarkup;
    const TCursorLanguage kind = GetDocumentKindOf(doc.FileName, doc.Text);
    if (kind != kCursorMarkup) return kind;
    const std::string text = WorkingText(given.empty() ? std::string_view(doc.Text) : given);
    const int p = position == -1 ? doc.Caret : position;
    if (p <= 0) return kCursorMarkup;

    // PHP: "<?php" or a short open tag after the last "?>".
    int g = BackPos(text, "<?php", p);
    while (g > 1 && LineEndsInsideQuotes(text, g)) g = BackPos(text, "<?php", g - 1);
    const int m = BackPosOutsideQuotes(text, "?>", p);
    if (g != 0 && g > m) return PhpAnswer(doc, text, p);
    int o = BackPos(text, "<?", p);
    while (o > 1 && LineEndsInsideQuotes(text, o)) o = foundation::FindPhpOpenTagBack(text, o - 1);
    if (o != 0 && o > m && !foundation::IsXmlDeclarationStart(std::string_view(text).substr(static_cast<size_t>(o - 1))))
        return PhpAnswer(doc, text, p);

    const std::string upper = Upper(text);
    // A SCRIPT element decides either way once its start tag lies after the last end tag.
    const int s = BackPos(upper, "<SCRIPT", p);
    const int e = BackPos(upper, "</SCRIPT>", p + 9);
    if (s != 0 && s > e) {
        const int t = FirstCharFrom(text, '>', s);
        if (t == 0 || p <= t) return kCursorMarkup;
        return ScriptElementAnswer(doc, std::string_view(text).substr(static_cast<size_t>(s - 1), static_cast<size_t>(t - s + 1)));
    }
    // A caret right behind the STYLE start tag's ">" already counts as inside.
    const int n = BackPos(upper, "<STYLE", p);
    const int c = BackPos(upper, "</STYLE>", p + 8);
    if (n != 0 && n > c) {
        const int d = FirstCharFrom(text, '>', n);
        if (d != 0 && p >= d) return kCursorStyle;
    }
    const int aspOpen = BackPosOutsideQuotes(text, "<%", p);
    const int aspClose = BackPosOutsideQuotes(text, "%>", p);
    if (aspOpen != 0 && aspOpen > aspClose) return GetAspPageLanguage(doc.Text);
    return kCursorMarkup;
}

const TFileObject* ActiveFileObject() {
    TFileObjects& list = FileObjects();
    return list.GetDocument(list.GetActiveIndex());
}

} // namespace

TCursorDocument CursorDocumentOf(const TFileObject& doc) {
    TCursorDocument out;
    out.Open = true;
    out.Visual = doc.IsVisualMode();
    out.FileName = doc.FileName;
    if (doc.MemoSource) {
        const editor::TCustomMemoSource& model = *doc.MemoSource;
        out.Text = model.Lines().GetTextStr();
        out.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
    }
    return out;
}

TCursorDocument CurrentCursorDocument() {
    const TFileObject* doc = ActiveFileObject();
    return doc ? CursorDocumentOf(*doc) : TCursorDocument{};
}

TCursorLanguage GetCursorLanguageOf(const TCursorDocument& doc, std::string_view text, int position) {
    try {
        return CursorLanguage(doc, text, position);
    } catch (const std::exception&) {
        return kCursorMarkup;
    }
}

TCursorLanguage GetCursorLanguage(std::string_view text, int position) {
    try {
        return CursorLanguage(CurrentCursorDocument(), text, position);
    } catch (const std::exception&) {
        return kCursorMarkup;
    }
}

TCursorLanguage CursorLanguageInText(std::string_view text, int position, std::string_view fileName) {
    TCursorDocument doc;
    doc.Open = true;
    doc.FileName = AnsiString(fileName);
    doc.Text = AnsiString(text);
    doc.Caret = position;
    return GetCursorLanguageOf(doc, {}, position);
}

// ---- document kinds

TCursorLanguage GetFileKind(std::string_view fileName) {
    const AnsiString ext = ExtractFileExtOf(AnsiString(fileName));
    if (ext.empty()) return kCursorMarkup;
    const language::TParsers& parsers = language::Parsers();
    const auto matches = [&](const char* scheme) { return MatchesExtensionList(ext, parsers.GetSchemeMasks(scheme)); };
    if (matches("CSS") || matches("CSS - dark")) return kCursorCssFile;
    if (matches("JavaScript") || matches("JavaScript - dark")) return kCursorJavaScript;
    if (matches("VBScript")) return kCursorVbScript;
    if (matches("Perl+HTML") || MatchesExtensionList(ext, "*.perl")) return kCursorPerl;
    if (matches("SQL")) return kCursorSql;
    if (matches("Ini")) return kCursorIni;
    return kCursorMarkup;
}

TCursorLanguage GetDocumentKindOf(std::string_view fileName, std::string_view text) {
    if (text.size() >= 2 && text[0] == '#' && text[1] == '!') return kCursorPerl;
    return GetFileKind(fileName);
}

TCursorLanguage GetDocumentKind(int docIndex) {
    const TFileObjects& list = FileObjects();
    if (!list.GetDocument(docIndex)) return kCursorMarkup;
    return GetDocumentKindOf(list.GetFileName(docIndex), list.GetText(docIndex));
}

TCursorLanguage GetActiveDocumentKind() {
    const TFileObjects& list = FileObjects();
    if (list.GetCount() == 0) return kCursorMarkup;
    return GetDocumentKind(list.GetActiveIndex());
}

// ---- script and ASP languages

uint8_t GetScriptTagLanguage(const language::TTag& tag) {
    const std::string type = Upper(tag.GetArgumentValue("TYPE", false));
    if (type == "TEXT/JAVASCRIPT") return 0;
    if (type == "TEXT/VBSCRIPT") return 1;
    if (type == "TEXT/PHP") return 2;
    const std::string lang = Upper(tag.GetArgumentValue("LANGUAGE", false));
    if (lang == "PHP") return 2;
    if (lang.compare(0, 8, "VBSCRIPT") == 0) return 1;
    return 0;
}

TCursorLanguage GetDefaultAspLanguage() {
    return foundation::ASP_DefaultLanguage_VBScript ? kCursorServerVbScript : kCursorServerJScript;
}

TCursorLanguage GetAspPageLanguage(std::string_view text) {
    const std::string upper = Upper(text);
    const std::string directive = "<%@ LANGUAGE=";
    const size_t at = upper.find(directive);
    if (at == npos) return GetDefaultAspLanguage();
    const size_t from = at + directive.size();
    const size_t end = upper.find('>', from);
    if (end == npos) return GetDefaultAspLanguage();
    std::string value;
    for (size_t i = from; i < end; ++i)
        if (upper[i] != '"') value += upper[i];
    if (value.find("JAVASCRIPT") != npos || value.find("JSCRIPT") != npos) return kCursorServerJScript;
    if (value.find("VBSCRIPT") != npos) return kCursorServerVbScript;
    return GetDefaultAspLanguage();
}

TCursorLanguage GetActiveAspPageLanguage() {
    const TFileObject* doc = ActiveFileObject();
    return GetAspPageLanguage(doc && doc->MemoSource ? doc->MemoSource->Lines().GetTextStr() : AnsiString());
}

// ---- escaping of inserted markup

uint8_t QuoteEscapeModeForContextOf(const TCursorDocument& doc, TCursorLanguage code) {
    switch (code) {
    case kCursorJavaScript:
    case kCursorVbScript: return 1;
    case kCursorPhp: {
        if (!doc.Open) return 1;
        int p = doc.Caret;
        AnsiString script;
        if (ScriptAroundPosition(WorkingText(doc.Text), p, true, script) && p != -1 && IsInsideStringLiteral(script, p, false))
            return 0;
        return 1;
    }
    case kCursorServerJScript:
    case kCursorServerVbScript: return 2;
    default: return 0;
    }
}

uint8_t QuoteEscapeModeOf(const TCursorDocument& doc, TCursorLanguage code) {
    if (foundation::EncodeSpecialCharsInScriptNew == 2) return 0;
    return QuoteEscapeModeForContextOf(doc, code);
}

uint8_t QuoteEscapeMode(TCursorLanguage code) { return QuoteEscapeModeOf(CurrentCursorDocument(), code); }
uint8_t QuoteEscapeModeForContext(TCursorLanguage code) { return QuoteEscapeModeForContextOf(CurrentCursorDocument(), code); }

// ---- caret tests

bool IsOffsetInsideTag(std::string_view text, int offset) {
    // An offset of 0 has nothing before it (a limit of 0 would mean the whole text).
    if (offset <= 0) return false;
    const int g = BackPos(text, "<", offset);
    return g != 0 && BackPos(text, ">", offset) < g;
}

bool IsCaretInsideTagOf(const TCursorDocument& doc) {
    if (!doc.Open || doc.Visual) return false;
    return IsOffsetInsideTag(WorkingText(doc.Text), doc.Caret);
}

bool IsCaretInsideTag() { return IsCaretInsideTagOf(CurrentCursorDocument()); }

bool IsCaretInScriptBlockOf(const TCursorDocument& doc, std::string_view given) {
    if (!doc.Open) return false;
    const std::string text = BlankedLineBreaks(given.empty() ? std::string_view(doc.Text) : given);
    const int p = doc.Caret;
    if (p <= 0) return false;
    const std::string upper = Upper(text);
    if (BackPos(upper, "<SCRIPT", p) > BackPos(upper, "</SCRIPT>", p)) return true;
    if (foundation::FindPhpOpenTagBack(text, p) > BackPos(text, "?>", p)) return true;
    return BackPos(text, "<%", p) > BackPos(text, "%>", p);
}

bool IsCaretInScriptBlock(std::string_view text) { return IsCaretInScriptBlockOf(CurrentCursorDocument(), text); }
bool IsCaretInScriptBlockOfActiveDoc() { return IsCaretInScriptBlock({}); }

// ---- text routines

int BackPos(std::string_view text, std::string_view sub, int limit) {
    if (text.empty() || sub.empty()) return 0;
    const size_t end = (limit <= 0 || static_cast<size_t>(limit) > text.size()) ? text.size() : static_cast<size_t>(limit);
    if (sub.size() > end) return 0;
    const size_t at = text.rfind(sub, end - sub.size());
    return at == npos ? 0 : static_cast<int>(at) + 1;
}

std::string GetLineTextBefore(std::string_view text, int position) {
    if (position <= 1) return {};
    const size_t before = std::min(static_cast<size_t>(position - 1), text.size());  // characters before the marker
    const size_t cr = before == 0 ? npos : text.rfind('\r', before - 1);
    if (cr == npos) return {};
    return std::string(text.substr(cr + 1, before - cr - 1));
}

bool IsInsideStringLiteral(std::string_view text, int position, bool countDoubleQuotes) {
    bool result = false;
    const size_t size = text.size();
    size_t i = 0;  // 0-based index where the next search starts
    while (true) {
        size_t q = npos;
        for (size_t k = i; k < size; ++k)
            if (text[k] == '"' || text[k] == '\'') {
                q = k;
                break;
            }
        if (q == npos) return result;
        const char quote = text[q];
        const bool counts = quote == '\'' || countDoubleQuotes;
        // A backslash escapes the quote after it unless it is itself escaped.
        size_t c = npos;
        for (size_t k = q + 1; k < size; ++k) {
            if (text[k] != quote) continue;
            const bool escaped = text[k - 1] == '\\' && !(k >= 2 && text[k - 2] == '\\');
            if (!escaped) {
                c = k;
                break;
            }
        }
        const int qPos = static_cast<int>(q) + 1;
        if (c == npos) {
            if (counts && position >= qPos) result = true;
            return result;
        }
        const int cPos = static_cast<int>(c) + 1;
        if (counts && qPos <= position && position <= cPos) result = true;
        i = c + 1;
    }
}

bool IsInsideAnyString(std::string_view text, int position) { return IsInsideStringLiteral(text, position, true); }

bool ScriptAroundPosition(std::string_view text, int& position, bool keepLineBreaks, AnsiString& script) {
    const int p = position;
    const int d = foundation::FindPhpOpenTagBack(text, p);
    const int g = BackPosOutsideQuotes(text, "?>", p);
    int rel = 0;
    if (d == 0 || d < g) {
        const std::string upper = Upper(text);
        const int n = BackPos(upper, "<SCRIPT", p);
        if (n == 0) return false;
        const int t = FirstCharFrom(text, '>', n);
        if (t == 0) return false;
        const size_t u = upper.find("</SCRIPT", static_cast<size_t>(p > 0 ? p - 1 : 0));
        const size_t from = static_cast<size_t>(t);  // 0-based index after the ">"
        script = u == npos ? AnsiString(text.substr(from)) : AnsiString(text.substr(from, u > from ? u - from : 0));
        rel = p - t;
    } else {
        size_t o = text.find("?>", static_cast<size_t>(d + 1));
        while (o != npos && LineEndsInsideQuotes(text, static_cast<int>(o) + 1)) o = text.find("?>", o + 1);
        const size_t from = static_cast<size_t>(d + 1);  // 0-based index after "<?"
        script = o == npos ? AnsiString(text.substr(from)) : AnsiString(text.substr(from, o - from));
        rel = p - d - 1;
        if (script.size() >= 3 && Upper(script.substr(0, 3)) == "PHP") {
            if (rel <= 3) {
                position = -1;
                return true;
            }
            script.erase(0, 3);
            rel -= 3;
        }
    }
    language::BlankScriptComments(script, rel, ' ');
    if (rel != -1) {
        for (char& ch : script)
            if ((ch == '\r' && !keepLineBreaks) || ch == '\t') ch = ' ';
    }
    position = rel;
    return true;
}

} // namespace documents
