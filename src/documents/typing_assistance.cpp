/*
 * Completes brackets, quotes, tags, comments and script blocks while the user types.
 * AutoCloseAtCaret gathers the keys after "<" in Buffer and hands a finished name to CompleteTag,
 * while PairTyping writes the pairs begun by a single key. What they write is noted in closers_
 * and pairs_, and Overtype, BlockEnter and PairDeletion compare these notes with the text before
 * they act, so a note whose text has changed has no effect. Positions are linear offsets that
 * count one character per line break. The key handlers answer true when they have dealt with the
 * key and false when it is still to be typed.
 */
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

constexpr size_t kTypingAssistanceNpos = AnsiString::npos;
// Limits both the remembered pairs and the remembered closers; beyond it the oldest entry is
// dropped.
constexpr int kPairsKept = 32;
// A comment or quoted value opened further above the caret than this is not noticed.
constexpr int kCommentLinesSearched = 200;

// The caret's line and the caret's character index in it.
std::string CaretLine(editor::TCustomMemoSource& model, int& at) {
    std::string line;
    editor::GetLineText(model, model.GetCaretLine(), line);
    at = editor::CharCountForColumn(model, line, model.GetCaretColumn());
    // The caret may stand beyond the end of the line, so the index is held within 0 and the line's
    // length; callers cut the line at it without a further test.
    at = std::clamp(at, 0, static_cast<int>(line.size()));
    return line;
}

// L1 is 1, L2 2, …; R1 is -1, R2 -2, …; off the line: 0.
char Around(const std::string& line, int at, int n) {
    // With the caret at index 3, L1 is index 2, R1 is 3 - (-1) - 1 = 3 and R2 is 4. The '\0' given
    // off the line matches none of the characters the callers look for.
    const int index = n > 0 ? at - n : at - n - 1;
    return index >= 0 && index < static_cast<int>(line.size()) ? line[static_cast<size_t>(index)] : '\0';
}

void Escape(const TTypingPlace& place, AnsiString& text) { language::EscapeTagForScriptString(place.EscapeMode(), text); }

// The text of up to some lines before the caret and of the caret's line up to it.
std::string TextBeforeCaret(editor::TCustomMemoSource& model, int lines) {
    // The lines above are joined with a single CR, which callers search for to find where the
    // caret's line starts.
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

// The plain text (one CR per line break) from offset `from` up to `to`.
std::string PlainSlice(const editor::TCustomMemoSource& model, int64_t from, int64_t to) {
    std::string out;
    const int count = model.GetLineCount();
    if (from < 0 || to <= from || count == 0) return out;
    int line = editor::OffsetToPoint(model, from).Y;
    if (line >= count) return out;
    int64_t lineStart = editor::GetLinearOffset(model, {0, line});
    for (; line < count && lineStart < to; ++line) {
        const std::string& text = model.LineStore().RawRef(line);
        const int64_t size = static_cast<int64_t>(text.size());
        // The range is clipped to the current line. For the lines "ab" and "cd" and the range 1 to
        // 4, the first line gives "b" and its break, the second "c", so the result is "b", CR,
        // "c".
        const int64_t a = std::max(from, lineStart), b = std::min(to, lineStart + size);
        if (b > a) out.append(text, static_cast<size_t>(a - lineStart), static_cast<size_t>(b - a));
        const int64_t lineBreak = lineStart + size;
        // The last line has no break after it. A range running past the text thus yields a shorter
        // string, and a comparison with a remembered closer fails as it should.
        if (line + 1 < count && lineBreak >= from && lineBreak < to) out += '\r';
        lineStart = lineBreak + 1;
    }
    return out;
}

// Whether `content` closes all it opens of a construct and nothing more (letter case
// ignored); a construct whose opening and closing are alike must not occur at all.
bool Balanced(const std::string& content, const AnsiString& open, const AnsiString& close) {
    if (close.empty()) return true;
    const AnsiString text = language::LowerText(content);
    // With quotes an opening cannot be told from a closing one, so a single further occurrence
    // already counts as unbalanced.
    if (open.empty() || open == close) return text.find(close) == kTypingAssistanceNpos;
    int depth = 0;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, close.size(), close) == 0) {
            // More closed than opened: for brackets, "a)" fails here and "a(" fails at the end
            // with depth 1, while "a(b)" comes back to 0. Both tokens must be in lower case, as
            // the text is folded; RememberCloser stores them so.
            if (--depth < 0) return false;
            i += close.size();
        } else if (text.compare(i, open.size(), open) == 0) {
            // "<p" opens a P, not a PRE.
            const size_t after = i + open.size();
            const char next = after < text.size() ? text[after] : ' ';
            if (open[0] != '<' || !(std::isalnum(static_cast<unsigned char>(next)) || next == ':' || next == '-' || next == '_' || next == '.'))
                ++depth;
            i = after;
        } else {
            ++i;
        }
    }
    return depth == 0;
}

// The cast is needed because the character functions are undefined for negative values, which a
// plain char may hold for non-ASCII bytes.
bool NameStartChar(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == ':' || c == '-' || c == '_' || c == '.';
}
bool Blank(char c) { return c == ' ' || c == '\t'; }

enum class TPendingTag { Tag, InValue, None };

// The start tag typed before the caret on its line: "<", a name, a blank and attributes.
// `nameEnd` is the index after the name. InValue: the caret stands in a quoted value.
TPendingTag PendingStartTag(const std::string& before, AnsiString& name, size_t& nameEnd) {
    const size_t n = before.size();
    // Tries the last "<" first and then goes back. The test for 0 ends the loop: lt - 1 would
    // otherwise wrap around and the search would start again from the end.
    for (size_t lt = before.rfind('<'); lt != kTypingAssistanceNpos; lt = lt == 0 ? kTypingAssistanceNpos : before.rfind('<', lt - 1)) {
        size_t k = lt + 1;
        if (k >= n || !NameStartChar(before[k])) continue;
        while (k < n && NameChar(before[k])) ++k;
        // A name with nothing after it is not reported here; the typed name is then still in the
        // assistant's Buffer.
        if (k >= n || !Blank(before[k])) continue;
        const size_t end = k;
        bool valid = true;
        while (valid) {
            while (k < n && Blank(before[k])) ++k;
            // The text ran out between attributes, as in <a href="x" followed by the caret, so
            // this is a start tag that a ">" can finish.
            if (k == n) break;
            if (!(NameStartChar(before[k]) || before[k] == ':' || before[k] == '@')) {
                valid = false;
                break;
            }
            while (k < n && (NameChar(before[k]) || before[k] == '@')) ++k;
            while (k < n && Blank(before[k])) ++k;
            if (k < n && before[k] == '=') {
                ++k;
                while (k < n && Blank(before[k])) ++k;
                // After "=" a value is still due, so a ">" typed now does not complete the tag.
                if (k == n) {
                    valid = false;
                } else if (before[k] == '"' || before[k] == '\'') {
                    const size_t close = before.find(before[k], k + 1);
                    // In <a title="x the quote is still open, so the caret stands in the value and
                    // a ">" would be part of it.
                    if (close == kTypingAssistanceNpos) return TPendingTag::InValue;
                    k = close + 1;
                    // A closed value must be followed by a blank or the caret: a="x"b is not
                    // accepted as a start tag.
                    if (k < n && !Blank(before[k])) valid = false;
                } else {
                    while (k < n && !Blank(before[k]) && std::string_view("\"'=<>`").find(before[k]) == std::string_view::npos) ++k;
                    if (k < n && !Blank(before[k])) valid = false;
                }
            }
        }
        // What follows this "<" does not read as a start tag, so an earlier one on the line gets
        // its turn.
        if (!valid) continue;
        name = before.substr(lt + 1, end - lt - 1);
        nameEnd = end;
        return TPendingTag::Tag;
    }
    return TPendingTag::None;
}

// Whether a `quote` typed after `before` (the text up to the caret, lines ended by CR, in
// markup) closes one already open: in a tag the value it quotes (a value may run over
// lines), in text a run on the caret's line holding an odd number of them since the last tag.
bool QuoteOpenInMarkup(const std::string& before, char quote) {
    enum class TIn { Text, Tag, Value } in = TIn::Text;
    char valueQuote = 0;
    bool textOpen = false;
    for (size_t i = 0; i < before.size(); ++i) {
        const char c = before[i];
        if (in == TIn::Value) {
            // Just the quote that opened the value closes it; the other kind and ">" are part of
            // the value.
            if (c == valueQuote) in = TIn::Tag;
        } else if (in == TIn::Tag) {
            if (c == '"' || c == '\'') {
                in = TIn::Value;
                valueQuote = c;
            } else if (c == '>') {
                in = TIn::Text;
            }
        } else if (c == '<' && i + 1 < before.size() &&
                   (NameStartChar(before[i + 1]) || before[i + 1] == '/' || before[i + 1] == '!' || before[i + 1] == '?')) {
            in = TIn::Tag;
            // A quoted run in text does not reach across a tag, so the count starts afresh behind
            // it.
            textOpen = false;
        } else if (c == '>') {
            // The end of a tag begun on an earlier line.
            textOpen = false;
        } else if (c == '\r') {
            textOpen = false;
        } else if (c == quote) {
            textOpen = !textOpen;
        }
    }
    // Inside title="it the same double quote closes the value, while an apostrophe does not. In a
    // tag but outside a value the answer is false, so the first quote after href= is free to open
    // a pair.
    if (in == TIn::Value) return valueQuote == quote;
    return in == TIn::Text && textOpen;
}

// The text a quote typed after `before` (lines ended by CR) is judged by: the caret's line,
// or from the last tag begun on an earlier line on (a value left open runs over the breaks).
std::string QuoteContext(const std::string& before) {
    const size_t lineStart = before.rfind('\r') == kTypingAssistanceNpos ? 0 : before.rfind('\r') + 1;
    for (size_t lt = before.rfind('<'); lt != kTypingAssistanceNpos; lt = lt == 0 ? kTypingAssistanceNpos : before.rfind('<', lt - 1)) {
        // With a "<" on the caret's own line, that line alone is judged and nothing above it.
        if (lt >= lineStart) return before.substr(lineStart);
        // On earlier lines a "<" counts if it can begin a tag, comment or processing block; one
        // used as a less-than sign is passed over and the search goes on upwards.
        const char next = lt + 1 < before.size() ? before[lt + 1] : 0;
        if (NameStartChar(next) || next == '/' || next == '!' || next == '?') return before.substr(lt);
    }
    return before.substr(lineStart);
}

bool IsScriptOrStyle(uint8_t context) {
    return context == kCursorCssFile || context == kCursorStyle || context == kCursorJavaScript ||
           context == kCursorVbScript || context == kCursorPhp || context == kCursorPerl ||
           context == kCursorServerJScript || context == kCursorServerVbScript;
}

} // namespace

uint8_t TTypingPlace::CursorContext() const {
    // The query runs at most once per place: a negative context_ means not asked yet, and the
    // answer is kept from then on. Without a query the plain Context field counts.
    if (!ContextQuery) return Context;
    if (context_ < 0) context_ = ContextQuery();
    return static_cast<uint8_t>(context_);
}

uint8_t TTypingPlace::EscapeMode() const {
    if (!EscapeModeQuery) return QuoteEscapeMode;
    // Asking for the escape mode also settles the cursor context, since the query takes it as its
    // argument.
    if (escapeMode_ < 0) escapeMode_ = EscapeModeQuery(CursorContext());
    return static_cast<uint8_t>(escapeMode_);
}

TTypingAssistant& TypingAssistant() {
    // One assistant is shared by all callers and is created at the first call, which is why its
    // notes carry the model they belong to.
    static TTypingAssistant assistant;
    return assistant;
}

bool CaretLineIsListItem(editor::TCustomMemoSource& model) {
    int at = 0;
    const std::string line = CaretLine(model, at);
    const AnsiString lower = language::LowerText(line);
    if (lower.find("<li") == kTypingAssistanceNpos) return false;
    // The search for "<li" also hits "<link", so a line containing that is refused, as is one
    // where the list ends.
    return lower.find("<link") == kTypingAssistanceNpos && lower.find("</ul>") == kTypingAssistanceNpos && lower.find("</ol>") == kTypingAssistanceNpos;
}

bool CaretInCommentOrString(editor::TCustomMemoSource& model, uint8_t context) {
    const std::string before = TextBeforeCaret(model, kCommentLinesSearched);
    if (!IsScriptOrStyle(context)) {
        const size_t open = before.rfind("<!--");
        // The caret is in a comment when the last "<!--" before it has no later "-->".
        return open != kTypingAssistanceNpos && (before.rfind("-->") == kTypingAssistanceNpos || before.rfind("-->") < open);
    }
    // A block comment opened and not closed.
    const size_t open = before.rfind("/*");
    if (open != kTypingAssistanceNpos && (before.rfind("*/") == kTypingAssistanceNpos || before.rfind("*/") < open)) return true;
    // A string or a line comment on the caret's line.
    const size_t lineStart = before.rfind('\r') == kTypingAssistanceNpos ? 0 : before.rfind('\r') + 1;
    char quote = 0;
    for (size_t i = lineStart; i < before.size(); ++i) {
        const char c = before[i];
        if (quote) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'' || c == '`') {
            quote = c;
        } else if (c == '/' && i + 1 < before.size() && before[i + 1] == '/') {
            // Reached outside quotes alone, so the slashes of a path inside a string do not pass
            // for a comment.
            return true;
        } else if (c == '#' && context == kCursorPhp) {
            return true;
        }
    }
    // A quote still open at the caret means a string: after a = "b the answer is true, after a =
    // "b" it is false.
    return quote != 0;
}

// Forgets the tag being typed and also what was written before, so older closers are no longer
// stepped over and older pairs no longer deleted together.
void TTypingAssistant::Reset() {
    Buffer.clear();
    Tracking = false;
    NameEnded = false;
    Window.clear();
    pairs_.clear();
    closers_.clear();
}

// Drops the tag being typed but keeps pairs_ and closers_, so that closers already written can
// still be typed over.
void TTypingAssistant::EndTagTyping() {
    Buffer.clear();
    Tracking = false;
    NameEnded = false;
    Window.clear();
}

// Notes the closing quote after the caret as a closer, though PairTyping did not write it, so that
// typing the quote steps over it. It applies when the caret stands in an attribute value on one
// line.
void TTypingAssistant::RememberValueQuote(const TTypingPlace& place) {
    if (!place.Model || place.Model->HasSelection()) return;
    int at = 0;
    const std::string line = CaretLine(*place.Model, at);
    const char quote = Around(line, at, -1);
    if (quote != '"' && quote != '\'') return;
    // Starts one character left of the caret, so the closing quote itself is not found. In href=""
    // with the caret at index 6, the opening quote is found at 5, and the "=" before it is then
    // required.
    const size_t open = line.rfind(quote, static_cast<size_t>(at) - (at > 0 ? 1 : 0));
    if (at == 0 || open == std::string::npos || static_cast<int>(open) >= at) return;
    size_t eq = open;
    while (eq > 0 && Blank(line[eq - 1])) --eq;
    if (eq == 0 || line[eq - 1] != '=') return;
    const int64_t caret = editor::GetSelStart(*place.Model);
    RememberCloser(place, caret - (at - static_cast<int64_t>(open)), AnsiString(1, quote), AnsiString(),
                   AnsiString(1, quote), false);
}

// Must be called right after the insertion, with the caret between the opening and closing text:
// everything from start to the caret is stored as the opening text, and the closing text has to
// follow the caret directly.
void TTypingAssistant::RememberCloser(const TTypingPlace& place, int64_t start, const AnsiString& close,
                                      const AnsiString& openToken, const AnsiString& closeToken, bool endTag) {
    editor::TCustomMemoSource& model = *place.Model;
    const int64_t caret = editor::GetSelStart(model);
    // The inserted text breaks lines with CR LF, whereas PlainSlice gives one CR; without this the
    // comparison would fail for a closer on its own line.
    const AnsiString plainClose = language::ReplaceAll(close, "\r\n", "\r");
    // If the expected closing text does not stand there, nothing is noted.
    if (close.empty() || start < 0 || start >= caret || PlainSlice(model, caret, caret + static_cast<int64_t>(plainClose.size())) != plainClose)
        return;
    // Notes are kept for one model at a time; the first closer remembered in another drops the
    // rest.
    std::erase_if(closers_, [&](const TCloser& c) { return c.Model != place.Model; });
    closers_.push_back({place.Model, start, PlainSlice(model, start, caret), plainClose, language::LowerText(openToken),
                        language::LowerText(closeToken), 0, endTag});
    if (closers_.size() > static_cast<size_t>(kPairsKept)) closers_.erase(closers_.begin());
}

// Checks that the opening text is unchanged, that the rest of the closer stands at closeAt, and
// that the content between them is balanced. The last test keeps a ")" that ends an inner "(" from
// being taken for the outer one. closeAt differs from the caret when blank lines lie between them
// or the closer is being typed again.
bool TTypingAssistant::CloserStands(editor::TCustomMemoSource& model, const TCloser& closer, int64_t caret,
                                    int64_t closeAt) const {
    const int64_t openEnd = closer.Start + static_cast<int64_t>(closer.Open.size());
    if (closer.Model != &model || openEnd > caret) return false;
    // Done stays below the length of Close, because Overtype removes an entry as soon as the two
    // are equal.
    const AnsiString remaining = closer.Close.substr(closer.Done);
    return PlainSlice(model, closer.Start, openEnd) == closer.Open &&
           PlainSlice(model, closeAt, closeAt + static_cast<int64_t>(remaining.size())) == remaining &&
           Balanced(PlainSlice(model, openEnd, caret), closer.OpenToken, closer.CloseToken);
}

bool TTypingAssistant::Overtype(const TTypingPlace& place, char key) {
    if (!place.Model || place.Model->HasSelection() || closers_.empty()) return false;
    editor::TCustomMemoSource& model = *place.Model;
    const int64_t caret = editor::GetSelStart(model);
    // The newest closer comes first, so an inner one is served before the one around it. Going
    // down by index also allows erasing the current entry without skipping another.
    for (size_t n = closers_.size(); n-- > 0;) {
        TCloser& closer = closers_[n];
        if (closer.Model != place.Model) continue;
        // A closer whose opening text was edited away is forgotten.
        if (PlainSlice(model, closer.Start, closer.Start + static_cast<int64_t>(closer.Open.size())) != closer.Open) {
            closers_.erase(closers_.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
        const AnsiString remaining = closer.Close.substr(closer.Done);
        // The next character written after the caret is typed: the caret steps over it.
        if (!closer.EndTag && key == remaining[0] && CloserStands(model, closer, caret, caret)) {
            // Moving the caret replaces typing the key, hence the answer true. A closer such as
            // "?>" is passed one key at a time, with Done counting the characters already stepped
            // over.
            editor::SetSelStart(model, caret + 1);
            if (++closer.Done == closer.Close.size()) closers_.erase(closers_.begin() + static_cast<std::ptrdiff_t>(n));
            return true;
        }
        // A closing bracket standing below the caret's blank lines: the blank line goes, the
        // caret steps over the bracket.
        if (closer.Close.size() == 1 && key == closer.Close[0] && (key == '}' || key == ')' || key == ']')) {
            // The bracket is looked for within the next 1024 characters, and just blanks and line
            // breaks may lie before it.
            const std::string after = PlainSlice(model, caret, caret + 1024);
            const size_t next = after.find_first_not_of(" \t\r");
            if (next != kTypingAssistanceNpos && after[next] == key && after.find('\r') < next &&
                CloserStands(model, closer, caret, caret + static_cast<int64_t>(next))) {
                int at = 0;
                const std::string line = CaretLine(model, at);
                const size_t lastBreak = after.rfind('\r', next);
                const bool blankLine = line.find_first_not_of(" \t") == kTypingAssistanceNpos;
                // On a blank line the deletion runs from the line's start to the start of the
                // bracket's line, which keeps the bracket's indent. With other text on the line,
                // it runs from the caret to the bracket, which is drawn up to the caret.
                const int64_t from = blankLine ? caret - at : caret;
                const int64_t to = blankLine ? caret + static_cast<int64_t>(lastBreak) + 1 : caret + static_cast<int64_t>(next);
                {
                    editor::TEditStep step(model);
                    editor::SetSelStart(model, from);
                    editor::SetSelLength(model, to - from);
                    model.DeleteSelection();
                    // Puts the caret behind the bracket. With the caret at 10 after 4 blanks and
                    // the bracket at the start of the next line, from is 6 and to is 11; after the
                    // deletion the bracket is at 6 and the caret goes to 6 + (11 - 11) + 1 = 7.
                    editor::SetSelStart(model, from + (caret + static_cast<int64_t>(next) - to) + 1);
                }
                closers_.erase(closers_.begin() + static_cast<std::ptrdiff_t>(n));
                return true;
            }
        }
        // A closing tag or delimiter typed in full: the one written for it goes, the key is
        // typed as it is.
        const AnsiString& core = closer.CloseToken;
        if (core.size() > 1 && key == core.back() && static_cast<int64_t>(core.size()) - 1 <= caret) {
            // The key is not in the text yet, so one character fewer than the token is read. For
            // "</b>" the three characters "</b" must stand before the caret when ">" arrives.
            const int64_t typedFrom = caret - static_cast<int64_t>(core.size()) + 1;
            if (language::LowerText(PlainSlice(model, typedFrom, caret) + key) == core &&
                closer.Start + static_cast<int64_t>(closer.Open.size()) <= typedFrom &&
                CloserStands(model, closer, typedFrom, caret)) {
                {
                    editor::TEditStep step(model);
                    editor::SetSelStart(model, caret);
                    editor::SetSelLength(model, static_cast<int64_t>(remaining.size()));
                    model.DeleteSelection();
                    editor::SetSelStart(model, caret);
                }
                closers_.erase(closers_.begin() + static_cast<std::ptrdiff_t>(n));
                // The written closer is gone, so the key still has to be typed to complete the
                // user's own; true here would lose it.
                return false;
            }
        }
    }
    return false;
}

bool TTypingAssistant::BlockEnter(const TTypingPlace& place) {
    if (!place.Model || place.Model->HasSelection()) return false;
    editor::TCustomMemoSource& model = *place.Model;
    int at = 0;
    const std::string line = CaretLine(model, at);
    // L1 and R1 must be the braces themselves, so a block with something already in it gets an
    // ordinary line break.
    if (Around(line, at, 1) != '{' || Around(line, at, -1) != '}') return false;
    const int64_t caret = editor::GetSelStart(model);
    // The "}" must be one written for this very "{" and not yet stepped over; braces the user
    // typed or loaded are left to the normal Enter.
    const auto written = std::find_if(closers_.rbegin(), closers_.rend(), [&](const TCloser& c) {
        return c.Close == "}" && c.Done == 0 && c.Start == caret - 1 && CloserStands(model, c, caret, caret);
    });
    if (written == closers_.rend()) return false;
    // The brace line's own indent, and one step more for the block.
    size_t lead = 0;
    while (lead < line.size() && Blank(line[lead])) ++lead;
    const AnsiString indent = line.substr(0, lead);
    int width = 0;
    // The indent is measured in columns, as a tab reaches to the next stop while a blank counts as
    // one.
    for (const char c : indent) width = c == '\t' ? model.NextTabStop(width) : width + 1;
    // Without tab characters the step fills up to the next tab stop: at width 4 with the next stop
    // at 8 it is 4 blanks, and at least one is written.
    const AnsiString step = model.HasOption(editor::soUseTabCharacter)
                                ? AnsiString("\t")
                                : AnsiString(static_cast<size_t>(std::max(1, model.NextTabStop(width) - width)), ' ');
    // The caret ends on the new indented line, with the "}" below it at the indent of the line
    // holding "{".
    InsertAroundSelection(&model, "\r\n" + indent + step, "\r\n" + indent, false);
    return true;
}

// Keeps the exact opening and closing text and its offset for PairDeletion. Like the closers, the
// pairs of another model are dropped first.
void TTypingAssistant::Remember(const TTypingPlace& place, int64_t start, const AnsiString& open, const AnsiString& close) {
    std::erase_if(pairs_, [&](const TPair& p) { return p.Model != place.Model; });
    pairs_.push_back({place.Model, start, open, close});
    if (pairs_.size() > static_cast<size_t>(kPairsKept)) pairs_.erase(pairs_.begin());
}

bool TTypingAssistant::PairTyping(const TTypingPlace& place, char key) {
    if (!place.Model) return false;
    editor::TCustomMemoSource& model = *place.Model;
    const bool selection = model.HasSelection();
    // True when a pair may be written now: with a selection at hand, or when the option does not
    // limit pairs to selections.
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
        // After a typed backslash the closing quote gets one too, so the text reads \"\" with the
        // caret in the middle.
        close = Around(line, at, 1) == '\\' && !selection ? "\\" + open : open;
        break;
    case '.':
        if (!selection || place.CursorContext() != kCursorPhp) return false;
        open = close = ".";
        break;
    case '#': {
        const AnsiString name = language::LowerText(place.FileName);
        // The length is tested first, because size() - 4 would wrap around for a shorter file
        // name.
        if (!always || name.size() < 4 || name.compare(name.size() - 4, 4, ".cfm") != 0) return false;
        open = close = "#";
        break;
    }
    case '(': open = "("; close = ")"; if (!always) return false; break;
    case '{': open = "{"; close = "}"; if (!always) return false; break;
    case '[': open = "["; close = "]"; if (!always) return false; break;
    case '<':
        // Without a selection "<" begins a tag, which AutoCloseAtCaret follows; here it just puts
        // brackets around selected text.
        if (!selection) return false;
        open = "<";
        close = ">";
        break;
    default: return false;
    }
    // Typed text in a comment or a string stays as typed.
    if (!selection && CaretInCommentOrString(model, place.CursorContext())) return false;
    // A quote that closes an open value or quoted text is no pair: it steps over a closing
    // quote standing after the caret, else it is typed alone.
    if (!selection && open.size() == 1 && (key == '"' || key == '\'') && place.CursorContext() == kCursorMarkup &&
        QuoteOpenInMarkup(QuoteContext(TextBeforeCaret(model, kCommentLinesSearched)), key)) {
        // With the closing quote right after the caret the caret moves over it; otherwise one
        // quote is inserted without a partner. In both cases the key is used up.
        if (Around(line, at, -1) == key) editor::SetSelStart(model, editor::GetSelStart(model) + 1);
        else InsertAroundSelection(&model, open, "", true);
        return true;
    }
    if (selection) {
        // A wrapped selection is not remembered, so its brackets or quotes are not deleted or
        // stepped over as a pair later.
        InsertAroundSelection(&model, open, close, true);
        return true;
    }
    // Read before the insertion, so it is the offset at which the opening character will stand.
    const int64_t caret = editor::GetSelStart(model);
    const bool emptyLine = line.find_first_not_of(" \t") == std::string::npos;
    if (!emptyLine && !foundation::CorrectBracketsToDoubleAlways) {
        // The closing character already stands after the caret, so the opening one alone is added
        // and no second closer appears.
        if (close.size() == 1 && Around(line, at, -1) == close[0]) {
            InsertAroundSelection(&model, open, "", true);
            return true;
        }
        // A quote already stands before the caret, so its partner is written after the caret
        // instead of a new pair.
        if (open == close && Around(line, at, 1) == close[0]) {
            InsertAroundSelection(&model, "", close, true);
            return true;
        }
    }
    InsertAroundSelection(&model, open, close, true);
    // An escaped pair counts from the backslash typed before it.
    if (close.size() == 2) {
        Remember(place, caret - 1, "\\" + open, close);
        RememberCloser(place, caret - 1, close, close, close, false);
    } else {
        Remember(place, caret, open, close);
        // Quotes pass an empty opening token, which makes Balanced refuse a further quote of that
        // kind in the content; brackets pass both tokens and may be nested.
        RememberCloser(place, caret, close, open == close ? AnsiString() : open, close, false);
    }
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
    // Several shapes can match at once; a span is used when its text and position agree with a
    // remembered pair. Each test reads the characters at both ends of its span, so the substring
    // taken later lies within the line.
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
            // Delete with the caret before the pair removes both characters; a quote to the left
            // rules this out, as the caret then stands inside or behind other quotes.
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
            // Turns the reverse iterator into the forward one for the same element, as erase
            // needs. The loop is left at once because the erase invalidates it. The matching
            // closer stays in closers_ until Overtype finds its opening text gone.
            pairs_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

bool TTypingAssistant::CloseOther(const TTypingPlace& place, char) {
    // "<%" and a blank: the block's end after the caret. Other constructs get nothing: a
    // "<" followed by a blank is a less-than sign.
    if (Buffer != "%") return false;
    InsertAroundSelection(place.Model, " ", "%>", true);
    return true;
}

// Writes the rest of the start tag and its end tag for the name in Buffer. A negative nameEnd
// means the caret stands right behind the name; otherwise attributes lie between and the tag is
// pending. When false is returned no ending was written, and the key is typed as usual.
bool TTypingAssistant::CompleteTag(const TTypingPlace& place, char key, int64_t nameEnd) {
    editor::TCustomMemoSource& model = *place.Model;
    const bool pending = nameEnd >= 0;
    if (!pending) nameEnd = editor::GetSelStart(model);
    const size_t colon = Buffer.find(':');
    const AnsiString local = colon == kTypingAssistanceNpos ? Buffer : Buffer.substr(colon + 1);
    language::TTagData2* set = nullptr;
    language::TTagDataTag* tag = nullptr;
    if (colon == kTypingAssistanceNpos) {
        // A name without a prefix belongs to the document's set: no need to read the page.
        set = language::TagDataFactory().GetTagData(place.DocumentSet);
        if (set) {
            tag = set->Tags.FindByName(Buffer);
            // Sets that are not XML get a second try with the name in lower case, so DIV finds
            // div.
            if (!tag && !set->IsXml) tag = set->Tags.FindByName(language::LowerText(Buffer));
        }
    } else {
        // A prefixed name needs the page text to find its set. The offset passed along counts line
        // breaks as CR LF, unlike the other offsets here.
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
    // A tag the set does not know gets no end tag.
    if (!tag || !set) return false;
    const bool upper = !UseLowerCaseTags(place.DocumentSet, place.ProjectCase);
    const auto savedQuery = set->UpperCaseTagsQuery;
    // The set's own case query is replaced for the two calls below and put back right after them,
    // since the set is shared beyond this call.
    set->UpperCaseTagsQuery = [upper](std::string_view) { return upper; };
    const AnsiString cased = tag->GetCasedName();
    AnsiString completion = language::Trim(tag->GetCasedCompletion());
    set->UpperCaseTagsQuery = savedQuery;
    // The shipped sets give the whole element ("<b></b>") where a template of what follows
    // the name belongs; such a text adds nothing to the start tag. After typed attributes
    // no template is added either.
    if (pending || (!completion.empty() && completion[0] == '<')) completion.clear();

    editor::TEditStep step(model);
    const int64_t caret = editor::GetSelStart(model);
    // Only the letter case of the typed name may change.
    if ((caseFixed || (!set->IsXml && foundation::CodeCompletion_ChangeEnteredPartWhenCaseForced &&
                       !foundation::CodeCompletion_PreserveCase && local != cased)) &&
        cased.size() == local.size()) {
        editor::SetSelStart(model, nameEnd - static_cast<int64_t>(local.size()));
        editor::SetSelLength(model, static_cast<int64_t>(local.size()));
        editor::ReplaceSelText(model, cased);
        // The new name is as long as the old one, so the earlier caret offset is still right.
        // Buffer takes over the new case, which the end tag built from it then repeats.
        editor::SetSelStart(model, caret);
        Buffer = (colon == kTypingAssistanceNpos ? AnsiString() : Buffer.substr(0, colon + 1)) + cased;
    }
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
    // "$" marks the default caret place and "|" the one wanted by a template. For b without a
    // template, ">$</b>" becomes ">|</b>"; a template holding href="|" keeps its own bar, and the
    // "$" is dropped.
    if (result.find('|') != kTypingAssistanceNpos) result.erase(std::remove(result.begin(), result.end(), '$'), result.end());
    else std::replace(result.begin(), result.end(), '$', '|');
    // A blank typed after the attributes stands in for the one before "/>".
    if (pending && result[0] == ' ' && caret > 0 && PlainSlice(model, caret - 1, caret) == " ") result.erase(0, 1);
    // Nothing but the typed character would be written, as for an empty HTML element closed with
    // ">", so the key is left to be typed normally.
    if (result == AnsiString(1, key) + "|") return false;
    const size_t bar = result.find('|');
    AnsiString before = result.substr(0, bar), after = result.substr(bar + 1);
    // Escaping comes after the split so that the position of the bar still fits the text.
    Escape(place, before);
    Escape(place, after);
    // The offset of "<": a name div ending at 12 gives 12 - 3 - 1 = 8.
    const int64_t tagStart = nameEnd - static_cast<int64_t>(Buffer.size()) - 1;
    InsertAroundSelection(&model, before, after, true, "<" + Buffer + before, after);
    // With a template the caret lands among the attributes and what follows it is not just the end
    // tag, so that case is not remembered.
    if (completion.empty() && !tag->Empty)
        RememberCloser(place, tagStart, after, "<" + Buffer, "</" + Buffer + ">", true);
    return true;
}

// Completes a tag whose attributes were typed before the ">", found by reading the line instead of
// relying on the tracked keys. state tells the caller whether the caret was in a quoted value,
// which a plain false would hide.
bool TTypingAssistant::CompletePendingTag(const TTypingPlace& place, int& state) {
    int at = 0;
    const std::string before = CaretLine(*place.Model, at).substr(0, static_cast<size_t>(at));
    AnsiString name;
    size_t nameEnd = 0;
    const TPendingTag found = PendingStartTag(before, name, nameEnd);
    state = static_cast<int>(found);
    if (found != TPendingTag::Tag) return false;
    Buffer = name;
    // The caret offset less its index in the line is the offset of the line's start, to which the
    // name's end is added.
    const int64_t lineStart = editor::GetSelStart(*place.Model) - at;
    return CompleteTag(place, '>', lineStart + static_cast<int64_t>(nameEnd));
}

// Follows the typed keys one by one, before the key is in the text: when something is inserted
// here, it includes that key and the answer is true. Tracking is on from "<" until the tag is
// finished, and NameEnded says that a blank closed the name and attributes follow.
bool TTypingAssistant::AutoCloseAtCaret(const TTypingPlace& place, char key) {
    if (!place.Model) return false;
    bool taken = false;
    if (key == '<') {
        // A tag typed inside another start tag's attributes starts afresh.
        if (NameEnded) Buffer.clear();
        NameEnded = false;
        Tracking = true;
        return false;
    }
    const auto endTracking = [this] {
        Buffer.clear();
        Tracking = false;
        NameEnded = false;
    };
    if (key == '\r') {
        const AnsiString lower = language::LowerText(Buffer);
        if (Tracking && !NameEnded && (lower == "?php" || lower == "?")) {
            AnsiString after = foundation::CompletePHPTagWithNewLine ? "\r\n?>" : " ?>";
            Escape(place, after);
            // The "<" is not part of Buffer, hence the extra 1: for "?php" the start lies 5
            // characters before the caret.
            const int64_t start = editor::GetSelStart(*place.Model) - static_cast<int64_t>(Buffer.size()) - 1;
            InsertAroundSelection(place.Model, "", after, true, "<" + Buffer, after);
            // No opening token is given, so a further "?>" typed in the block already makes the
            // closer count as used.
            RememberCloser(place, start, after, "", "?>", false);
            taken = true;
        } else if (Tracking && !NameEnded && lower == "!--") {
            const int64_t start = editor::GetSelStart(*place.Model) - 4;
            InsertAroundSelection(place.Model, " ", " -->", true, "<!-- ", " -->");
            RememberCloser(place, start, " -->", "", "-->", false);
            taken = true;
        }
        endTracking();
    } else if (key == ' ' && Tracking && NameEnded) {
        // More attributes follow.
    } else if ((key == ' ' || key == '>') && Tracking) {
        const AnsiString lower = language::LowerText(Buffer);
        const int64_t start = editor::GetSelStart(*place.Model) - static_cast<int64_t>(Buffer.size()) - 1;
        const uint8_t context = place.CursorContext();
        if (NameEnded) {
            // ">" after attributes: the start tag is complete unless the ">" stands in a value.
            int state = 0;
            taken = CompletePendingTag(place, state);
            // The ">" belongs to the value, so tracking goes on and a later ">" can still complete
            // the tag.
            if (state == static_cast<int>(TPendingTag::InValue)) return false;
        } else if (lower == "?php" || lower == "?") {
            if (key == ' ') {
                AnsiString after = foundation::CompletePHPTagWithNewLine ? "\r\n?>" : " ?>";
                Escape(place, after);
                InsertAroundSelection(place.Model, " ", after, true, "<" + Buffer + " ", after);
                RememberCloser(place, start, after, "", "?>", false);
                taken = true;
            }
        } else if (lower == "!--") {
            if (key == ' ') {
                InsertAroundSelection(place.Model, " ", " -->", true, "<!-- ", " -->");
                RememberCloser(place, start, " -->", "", "-->", false);
                taken = true;
            }
        } else if (key == ' ' && Buffer == "%") {
            taken = CloseOther(place, key);
            if (taken) RememberCloser(place, start, "%>", "", "%>", false);
        } else if (key == ' ' && !Buffer.empty() && Buffer[0] != '/' && context != kCursorJavaScript &&
                   foundation::CodeCompletion_InterpretSpacesAsClosingBraces) {
            // A blank ends the name; the tag is completed when its ">" is typed.
            NameEnded = true;
        } else if (key == '>' && !Buffer.empty() && Buffer[0] != '/' && Buffer != "?" && context != kCursorJavaScript) {
            taken = CompleteTag(place, key);
        }
        // After a blank that ended the name, tracking must survive until the ">" comes; in the
        // other cases the tag is done with.
        if (!NameEnded || key == '>') endTracking();
    } else if (Tracking && !NameEnded) {
        if (key == '\b') {
            // Keeps Buffer equal to the name in the text when a character is taken back.
            if (!Buffer.empty()) Buffer.pop_back();
        } else if (key != 0) {
            Buffer.push_back(key);
        }
    }
    if (!taken && key == ' ' && Window == "/*") {
        // The two characters of the opening mark stand before the caret; the blank is still to
        // come.
        const int64_t start = editor::GetSelStart(*place.Model) - 2;
        InsertAroundSelection(place.Model, " ", "*/", true);
        RememberCloser(place, start, "*/", "", "*/", false);
        taken = true;
    }
    const char seen = taken ? '\0' : key;
    if (key != '\b') {
        // Holds the last two keys: "ab" followed by c becomes "bc".
        if (Window.size() < 2) Window.push_back(seen);
        else Window = AnsiString(1, Window[1]) + seen;
    }
    return taken;
}

// Acts as if the name had just been typed after a "<" that already stands in the text, so code
// that writes a tag start itself gets the same completion.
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
        // True keeps the caller from adding a line break after the BR; false lets the normal Enter
        // follow it.
        return foundation::NoNewLineAfterBR;
    }
    if (!foundation::LI_on_Enter || model.HasSelection() || !CaretLineIsListItem(model) || place.CursorContext() != kCursorMarkup)
        return false;
    int at = 0;
    const std::string line = CaretLine(model, at);
    editor::TEditStep step(model);
    // Goes to the end of the line first, so Enter in the middle of an item starts a new one below
    // instead of splitting it.
    editor::SetSelStart(model, editor::GetSelStart(model) + static_cast<int64_t>(line.size() - static_cast<size_t>(at)));
    model.NewLine();
    const AnsiString li = UseLowerCaseTags(place.DocumentSet, place.ProjectCase) ? "<li" : "<LI";
    InsertAroundSelection(&model, li, "", false);
    // If no completion was written, the ">" still has to be added here, or the new item would be
    // left as "<li".
    if (!StartTagCompletion(place, li.substr(1), '>')) InsertAroundSelection(&model, ">", "", false);
    return true;
}

} // namespace documents
