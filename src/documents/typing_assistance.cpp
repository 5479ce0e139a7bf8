#include "documents/typing_assistance.h"

#include <algorithm>
#include <cctype>

#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/tag_at_cursor.h"
#include "editor/model/edit_step.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace documents {

using language::SameText;

namespace {

constexpr size_t npos = AnsiString::npos;
constexpr int kPairsKept = 32;
constexpr int kCommentLinesSearched = 200;

// The caret's line and the caret's character index in it.
std::string CaretLine(editor::TCustomMemoSource& model, int& at) {
    std::string line;
    editor::GetLineText(model, model.GetCaretLine(), line);
    at = editor::CharCountForColumn(model, line, model.GetCaretColumn());
    at = std::clamp(at, 0, static_cast<int>(line.size()));
    return line;
}

// L1 is 1, L2 2, …; R1 is -1, R2 -2, …; off the line: 0.
char Around(const std::string& line, int at, int n) {
    const int index = n > 0 ? at - n : at - n - 1;
    return index >= 0 && index < static_cast<int>(line.size()) ? line[static_cast<size_t>(index)] : '\0';
}

void Escape(const TTypingPlace& place, AnsiString& text) { language::EscapeTagForScriptString(place.EscapeMode(), text); }

// The text of up to some lines before the caret and of the caret's line up to it.
std::string TextBeforeCaret(editor::TCustomMemoSource& model, int lines) {
    const int caretLine = model.GetCaretLine();
    std::string text, line;
    for (int i = std::max(0, caretLine - lines); i < caretLine; ++i) {
        editor::GetLineText(model, i, line);
        text += line;
        text += '\r';
    }
    int at = 0;
    text += CaretLine(model, at).substr(0, static_cast<size_t>(at));
    return text;
}

bool IsScriptOrStyle(uint8_t context) {
    return context == kCursorCssFile || context == kCursorStyle || context == kCursorJavaScript ||
           context == kCursorVbScript || context == kCursorPhp || context == kCursorPerl ||
           context == kCursorServerJScript || context == kCursorServerVbScript;
}

} // namespace

uint8_t TTypingPlace::CursorContext() const {
    if (!ContextQuery) return Context;
    if (context_ < 0) context_ = ContextQuery();
    return static_cast<uint8_t>(context_);
}

uint8_t TTypingPlace::EscapeMode() const {
    if (!EscapeModeQuery) return QuoteEscapeMode;
    if (escapeMode_ < 0) escapeMode_ = EscapeModeQuery(CursorContext());
    return static_cast<uint8_t>(escapeMode_);
}

TTypingAssistant& TypingAssistant() {
    static TTypingAssistant assistant;
    return assistant;
}

bool CaretLineIsListItem(editor::TCustomMemoSource& model) {
    int at = 0;
    const std::string line = CaretLine(model, at);
    const AnsiString lower = language::LowerText(line);
    if (lower.find("<li") == npos) return false;
    return lower.find("<link") == npos && lower.find("</ul>") == npos && lower.find("</ol>") == npos;
}

bool CaretInCommentOrString(editor::TCustomMemoSource& model, uint8_t context) {
    const std::string before = TextBeforeCaret(model, kCommentLinesSearched);
    if (!IsScriptOrStyle(context)) {
        const size_t open = before.rfind("<!--");
        return open != npos && (before.rfind("-->") == npos || before.rfind("-->") < open);
    }
    // A block comment opened and not closed.
    const size_t open = before.rfind("/*");
    if (open != npos && (before.rfind("*/") == npos || before.rfind("*/") < open)) return true;
    // A string or a line comment on the caret's line.
    const size_t lineStart = before.rfind('\r') == npos ? 0 : before.rfind('\r') + 1;
    char quote = 0;
    for (size_t i = lineStart; i < before.size(); ++i) {
        const char c = before[i];
        if (quote) {
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'' || c == '`') {
            quote = c;
        } else if (c == '/' && i + 1 < before.size() && before[i + 1] == '/') {
            return true;
        } else if (c == '#' && context == kCursorPhp) {
            return true;
        }
    }
    return quote != 0;
}

void TTypingAssistant::Reset() {
    Buffer.clear();
    Tracking = false;
    Window.clear();
    pairs_.clear();
}

void TTypingAssistant::Remember(const TTypingPlace& place, int64_t start, const AnsiString& open, const AnsiString& close) {
    std::erase_if(pairs_, [&](const TPair& p) { return p.Model != place.Model; });
    pairs_.push_back({place.Model, start, open, close});
    if (pairs_.size() > static_cast<size_t>(kPairsKept)) pairs_.erase(pairs_.begin());
}

bool TTypingAssistant::PairTyping(const TTypingPlace& place, char key) {
    if (!place.Model) return false;
    editor::TCustomMemoSource& model = *place.Model;
    const bool selection = model.HasSelection();
    const bool always = !foundation::Cudzyslowy_SelectedOnly || selection;
    int at = 0;
    std::string line;
    if (key == '"' || key == '\'' || key == '`' || key == '(' || key == '{' || key == '[' || key == '.' || key == '#' ||
        key == '<')
        line = CaretLine(model, at);
    else
        return false;
    AnsiString open, close;
    switch (key) {
    case '"':
    case '\'':
    case '`':
        if (!always) return false;
        open = AnsiString(1, key);
        close = Around(line, at, 1) == '\\' && !selection ? "\\" + open : open;
        break;
    case '.':
        if (!selection || place.CursorContext() != kCursorPhp) return false;
        open = close = ".";
        break;
    case '#': {
        const AnsiString name = language::LowerText(place.FileName);
        if (!always || name.size() < 4 || name.compare(name.size() - 4, 4, ".cfm") != 0) return false;
        open = close = "#";
        break;
    }
    case '(': open = "("; close = ")"; if (!always) return false; break;
    case '{': open = "{"; close = "}"; if (!always) return false; break;
    case '[': open = "["; close = "]"; if (!always) return false; break;
    case '<':
        if (!selection) return false;
        open = "<";
        close = ">";
        break;
    default: return false;
    }
    // Typed text in a comment or a string stays as typed.
    if (!selection && CaretInCommentOrString(model, place.CursorContext())) return false;
    if (selection) {
        InsertAroundSelection(&model, open, close, true);
        return true;
    }
    const int64_t caret = editor::GetSelStart(model);
    const bool emptyLine = line.find_first_not_of(" \t") == std::string::npos;
    if (!emptyLine && !foundation::CorrectBracketsToDoubleAlways) {
        if (close.size() == 1 && Around(line, at, -1) == close[0]) {
            InsertAroundSelection(&model, open, "", true);
            return true;
        }
        if (open == close && Around(line, at, 1) == close[0]) {
            InsertAroundSelection(&model, "", close, true);
            return true;
        }
    }
    InsertAroundSelection(&model, open, close, true);
    // An escaped pair counts from the backslash typed before it.
    if (close.size() == 2) Remember(place, caret - 1, "\\" + open, close);
    else Remember(place, caret, open, close);
    return true;
}

bool TTypingAssistant::PairDeletion(const TTypingPlace& place, bool backspace) {
    if (!place.Model || place.Model->HasSelection()) return false;
    editor::TCustomMemoSource& model = *place.Model;
    int at = 0;
    const std::string line = CaretLine(model, at);
    const int64_t caret = editor::GetSelStart(model);
    // The spans the pair shapes of the key cover, relative to the caret.
    struct Span {
        int from, to;
    };
    std::vector<Span> spans;
    auto L = [&](int n) { return Around(line, at, n); };
    auto R = [&](int n) { return Around(line, at, -n); };
    for (const char q : {'"', '\'', '`'}) {
        if (backspace) {
            if (L(1) == q && R(1) == q) spans.push_back({-1, 1});
            if (L(1) == q && L(2) == q) spans.push_back({-2, 0});
            if (L(1) == q && L(2) == '\\' && R(1) == '\\' && R(2) == q) spans.push_back({-2, 2});
            if (L(1) == q && L(2) == '\\' && L(3) == q && L(4) == '\\') spans.push_back({-4, 0});
        } else {
            if (L(1) == q && R(1) == q) spans.push_back({-1, 1});
            if (L(1) == q && L(2) == '\\' && R(1) == '\\' && R(2) == q) spans.push_back({-2, 2});
            if (L(1) != q && R(1) == q && R(2) == q) spans.push_back({0, 2});
            if (L(1) != q && R(1) == '\\' && R(2) == q && R(3) == '\\' && R(4) == q) spans.push_back({0, 4});
        }
    }
    for (const auto& [o, c] : {std::pair{'(', ')'}, std::pair{'{', '}'}, std::pair{'[', ']'}, std::pair{'<', '>'}}) {
        if (L(1) == o && R(1) == c) spans.push_back({-1, 1});
        if (backspace && L(1) == c && L(2) == o) spans.push_back({-2, 0});
        if (!backspace && R(1) == o && R(2) == c) spans.push_back({0, 2});
    }
    // Only a pair this assistant wrote goes, and only while it stands as written.
    for (const Span& span : spans) {
        const int64_t start = caret + span.from;
        const std::string text = line.substr(static_cast<size_t>(at + span.from), static_cast<size_t>(span.to - span.from));
        for (auto it = pairs_.rbegin(); it != pairs_.rend(); ++it) {
            if (it->Model != place.Model || it->Start != start || it->Open + it->Close != text) continue;
            {
                editor::TEditStep step(model);
                editor::SetSelStart(model, start);
                editor::SetSelLength(model, span.to - span.from);
                model.DeleteSelection();
            }
            pairs_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

bool TTypingAssistant::CloseOther(const TTypingPlace& place, char key) {
    AnsiString before, after;
    if (Buffer == "%") {
        before = " ";
        after = "%>";
    } else if (!Buffer.empty() && Buffer[0] == '!') {
        before = "-- ";
        after = " -->";
    } else if (place.CursorContext() == kCursorPhp || place.CursorContext() == kCursorJavaScript) {
        before = AnsiString(1, key);
    } else {
        before = " ";
        after = ">";
    }
    InsertAroundSelection(place.Model, before, after, true);
    return true;
}

bool TTypingAssistant::CompleteTag(const TTypingPlace& place, char key) {
    editor::TCustomMemoSource& model = *place.Model;
    const size_t colon = Buffer.find(':');
    const AnsiString local = colon == npos ? Buffer : Buffer.substr(colon + 1);
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    if (colon == npos) {
        // A name without a prefix belongs to the document's set: no need to read the page.
        set = language::TagDataFactory().GetTagData(place.DocumentSet);
        if (set) {
            tag = set->Tags.FindByName(Buffer);
            if (!tag && !set->IsXml) tag = set->Tags.FindByName(language::LowerText(Buffer));
        }
    } else {
        const AnsiString text = model.Lines().GetTextStr();
        FindTagDefinitionAt(text, static_cast<int>(editor::GetSelStartCRLF(model)), place.DocumentSet, false, Buffer, set,
                            tag);
    }
    bool caseFixed = false;
    if (!tag && set && set->IsXml && foundation::CodeCompletion_AutoFixXmlTagCase) {
        for (int i = 0; i < set->Tags.Count(); ++i)
            if (language::TTagDataTag* t = set->Tags.GetItem(i); t && SameText(t->Name, local)) {
                tag = t;
                caseFixed = true;
            }
    }
    if (!tag || !set) return key == ' ' && CloseOther(place, key);
    const bool upper = !UseLowerCaseTags(place.DocumentSet, place.ProjectCase);
    const auto savedQuery = set->UpperCaseTagsQuery;
    set->UpperCaseTagsQuery = [upper](std::string_view) { return upper; };
    const AnsiString cased = tag->GetCasedName();
    AnsiString completion = language::Trim(tag->GetCasedCompletion());
    set->UpperCaseTagsQuery = savedQuery;
    // The shipped sets give the whole element ("<b></b>") where a template of what follows
    // the name belongs; such a text adds nothing to the start tag.
    if (!completion.empty() && completion[0] == '<') completion.clear();

    editor::TEditStep step(model);
    if (caseFixed || (!set->IsXml && foundation::CodeCompletion_ChangeEnteredPartWhenCaseForced &&
                      !foundation::CodeCompletion_PreserveCase && local != cased)) {
        const int64_t at = editor::GetSelStart(model);
        editor::SetSelStart(model, at - static_cast<int64_t>(local.size()));
        editor::SetSelLength(model, static_cast<int64_t>(local.size()));
        editor::ReplaceSelText(model, cased);
        Buffer = (colon == npos ? AnsiString() : Buffer.substr(0, colon + 1)) + cased;
    }
    if (completion.empty() && key == ' ') completion = "|";
    if (foundation::CodeCompletion_PreserveCase && !set->IsXml && !local.empty()) {
        const bool allUpper = std::none_of(local.begin(), local.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
        const bool allLower = std::none_of(local.begin(), local.end(), [](char c) { return std::isupper(static_cast<unsigned char>(c)); });
        if (allUpper) completion = language::UpperText(completion);
        else if (allLower) completion = language::LowerText(completion);
    }
    AnsiString tail;
    // XHTML sets are written in XML syntax though their files do not say so.
    const bool xmlSyntax = set->IsXml || IsXmlTagSet(set->Name) || IsXmlTagSet(place.DocumentSet);
    if (tag->Empty) tail = xmlSyntax ? (foundation::TagsXmlSpaceBeforeSlash ? " />$" : "/>$") : ">$";
    else tail = ">$</" + Buffer + ">";
    AnsiString result = (completion.empty() ? AnsiString() : " " + completion) + tail;
    if (result.find('|') != npos) result.erase(std::remove(result.begin(), result.end(), '$'), result.end());
    else std::replace(result.begin(), result.end(), '$', '|');
    if (result == AnsiString(1, key) + "|") return false;
    const size_t bar = result.find('|');
    AnsiString before = result.substr(0, bar), after = result.substr(bar + 1);
    Escape(place, before);
    Escape(place, after);
    InsertAroundSelection(&model, before, after, true, "<" + Buffer + before, after);
    return true;
}

bool TTypingAssistant::AutoCloseAtCaret(const TTypingPlace& place, char key) {
    if (!place.Model) return false;
    bool taken = false;
    if (key == '<') {
        Tracking = true;
        return false;
    }
    if (key == '\r') {
        const AnsiString lower = language::LowerText(Buffer);
        if (Tracking && (lower == "?php" || lower == "?")) {
            AnsiString after = foundation::CompletePHPTagWithNewLine ? "\r\n?>" : " ?>";
            Escape(place, after);
            InsertAroundSelection(place.Model, "", after, true, "<" + Buffer, after);
            taken = true;
        } else if (Tracking && lower == "!--") {
            InsertAroundSelection(place.Model, " ", " -->", true, "<!-- ", " -->");
            taken = true;
        }
        Buffer.clear();
        Tracking = false;
    } else if ((key == ' ' || key == '>') && Tracking) {
        if (foundation::CodeCompletion_InterpretSpacesAsClosingBraces && !Buffer.empty() &&
            place.CursorContext() != kCursorPhp && place.CursorContext() != kCursorJavaScript && key == ' ')
            key = '>';
        const AnsiString lower = language::LowerText(Buffer);
        if (lower == "?php" || lower == "?") {
            AnsiString after = foundation::CompletePHPTagWithNewLine ? "\r\n?>" : " ?>";
            Escape(place, after);
            InsertAroundSelection(place.Model, " ", after, true, "<" + Buffer + " ", after);
            taken = true;
        } else if (lower == "!--") {
            InsertAroundSelection(place.Model, " ", " -->", true, "<!-- ", " -->");
            taken = true;
        } else if (!Buffer.empty() && Buffer[0] != '/' && Buffer != "?" && place.CursorContext() != kCursorJavaScript) {
            taken = CompleteTag(place, key);
        } else if (key == ' ') {
            taken = CloseOther(place, key);
        }
        Buffer.clear();
        Tracking = false;
    } else if (Tracking) {
        if (key == '\b') {
            if (!Buffer.empty()) Buffer.pop_back();
        } else if (key != 0) {
            Buffer.push_back(key);
        }
    }
    if (!taken && key == ' ' && Window == "/*") {
        InsertAroundSelection(place.Model, " ", "*/", true);
        taken = true;
    }
    const char seen = taken ? '\0' : key;
    if (key != '\b') {
        if (Window.size() < 2) Window.push_back(seen);
        else Window = AnsiString(1, Window[1]) + seen;
    }
    return taken;
}

bool TTypingAssistant::StartTagCompletion(const TTypingPlace& place, const AnsiString& name, char key) {
    Buffer = name;
    Tracking = true;
    return AutoCloseAtCaret(place, key);
}

bool TTypingAssistant::EnterKey(const TTypingPlace& place) {
    if (!place.Model) return false;
    editor::TCustomMemoSource& model = *place.Model;
    if (foundation::BR_on_Enter) {
        editor::ReplaceSelText(model, FormatEmptyTagText("<BR>", false));
        return foundation::NoNewLineAfterBR;
    }
    if (!foundation::LI_on_Enter || model.HasSelection() || !CaretLineIsListItem(model) || place.CursorContext() != kCursorMarkup)
        return false;
    int at = 0;
    const std::string line = CaretLine(model, at);
    editor::TEditStep step(model);
    editor::SetSelStart(model, editor::GetSelStart(model) + static_cast<int64_t>(line.size() - static_cast<size_t>(at)));
    model.NewLine();
    const AnsiString li = UseLowerCaseTags(place.DocumentSet, place.ProjectCase) ? "<li" : "<LI";
    InsertAroundSelection(&model, li, "", false);
    if (!StartTagCompletion(place, li.substr(1), ' ')) InsertAroundSelection(&model, ">", "", false);
    return true;
}

} // namespace documents
