// Colouring of a text model's lines: lazy parsing, URL marks, bracket lists and matching,
// and the model's side of it (its lines as the colouring sees them).
#include "editor/syntax/memo_colouring.h"

#include <algorithm>
#include <cstring>

#include "editor/model/memo_source.h"

namespace editor {

namespace {

// HighlightUrlsInLine writes this value over the parser's own byte, so the colour underneath is
// lost until the line is coloured again; GetAttributeAt steps left past it for that reason.
constexpr unsigned char kUrlAttribute = 12;
// Painting and lookups use the low six bits; bits 6 and 7 mark brackets and misspellings.
constexpr unsigned char kAttributeMask = 0x3F;

// ASCII only and independent of the locale: a byte of 0x80 or more is not a word character.
bool IsWordChar(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

// The zero test is needed because strchr also finds the string's terminator, so a NUL byte would
// count as a URL character.
bool IsUrlChar(unsigned char c) { return IsWordChar(c) || (c != 0 && std::strchr("#&-./:=?@~", c) != nullptr); }

// Only the text is folded to upper case, so the prefix must be given in upper case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsUrl(std::string_view candidate) {
    if (StartsWithNoCase(candidate, "WWW.") && candidate.size() > 4 &&
        IsWordChar(static_cast<unsigned char>(candidate[4])))
        return true;
    // The scheme alone is enough here; nothing after it is checked.
    for (const char* scheme : {"HTTP://", "HTTPS://", "GOPHER://", "FTP://", "MAILTO:"}) {
        if (StartsWithNoCase(candidate, scheme)) return true;
    }
    const std::size_t at = candidate.find('@');
    if (at == std::string_view::npos || candidate.find('@', at + 1) != std::string_view::npos) return false;
    const std::size_t lastDot = candidate.rfind('.');
    return at + 1 < candidate.size() && lastDot != std::string_view::npos && at < lastDot &&
           IsWordChar(static_cast<unsigned char>(candidate[at + 1]));
}

char ClosingOf(char opening) {
    switch (opening) {
    case '{': return '}';
    case '[': return ']';
    case '<': return '>';
    default: return ')';
    }
}

char OpeningOf(char closing) {
    switch (closing) {
    case '}': return '{';
    case ']': return '[';
    case '>': return '<';
    default: return '(';
    }
}

// One list per bracket pair. Index 4 takes quotes and other tracked characters outside strings,
// and also the places where strings begin and end.
int ListOf(char c) {
    switch (c) {
    case '{': case '}': return 0;
    case '(': case ')': return 1;
    case '[': case ']': return 2;
    case '<': case '>': return 3;
    default: return 4;
    }
}

} // namespace

// The start and end states stay as they were; clearing the flag is what makes ParseLines colour a
// line again.
void IColouringLines::ResetLines() {
    for (int i = 0, n = LineCount(); i < n; ++i) {
        TStringItem* item = LineItem(i);
        item->SetFlag(lfParsed, false);
        item->Attributes.clear();
    }
}

// ---- bracket lists ----

namespace {
// The order of both vectors in TDCBracketsList, by line and then column. The binary searches rely
// on it, so every insertion and line shift has to keep it.
bool Before(const TDCBracketItem& a, const TDCBracketItem& b) {
    return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
}
} // namespace

namespace {
// A parse goes down the page: most entries go after every other one.
void InsertSorted(std::vector<TDCBracketItem>& v, const TDCBracketItem& item) {
    // An item equal in position to the last one is appended too, and upper_bound likewise puts it
    // after its equals, so duplicates stay in order of arrival.
    if (v.empty() || !Before(item, v.back())) v.push_back(item);
    else v.insert(std::upper_bound(v.begin(), v.end(), item, Before), item);
}
} // namespace

// The openings are a subset of the items, held in a second vector. Whatever changes one must
// change the other, which is why RemoveLine and ShiftLines walk over both.
void TDCBracketsList::Add(const TDCBracketItem& item) {
    InsertSorted(items_, item);
    if (item.Opening) InsertSorted(openings_, item);
}

void TDCBracketsList::RemoveLine(int line) {
    for (std::vector<TDCBracketItem>* v : {&items_, &openings_}) {
        // Spares the search during a parse down the page, where the line being noted usually lies
        // below the last entry.
        if (v->empty() || v->back().Line < line) continue;
        // INT_MIN sorts before any real column, so the search lands on the first entry of the
        // line, or on where it would be.
        const auto from = std::lower_bound(v->begin(), v->end(), TDCBracketItem{INT_MIN, line, false}, Before);
        auto to = from;
        while (to != v->end() && to->Line == line) ++to;
        v->erase(from, to);
    }
}

void TDCBracketsList::ShiftLines(int line, int delta) {
    for (std::vector<TDCBracketItem>* v : {&items_, &openings_}) {
        if (delta < 0) {
            // Erasing comes before the shift; afterwards the entries of the removed lines could
            // not be told from those that moved into their place.
            v->erase(std::remove_if(v->begin(), v->end(),
                                    [&](const TDCBracketItem& e) { return e.Line > line && e.Line <= line - delta; }),
                     v->end());
        }
        for (TDCBracketItem& e : *v) {
            if (e.Line > line) e.Line += delta;
        }
    }
}

// Gives the first entry at or after the position, or Count() when there is none, so callers check
// the index before they use it.
int TDCBracketsList::FindIndex(TPoint position) const {
    const TDCBracketItem key{position.X, position.Y, false};
    return static_cast<int>(std::lower_bound(items_.begin(), items_.end(), key, Before) - items_.begin());
}

// Looks forward for the closing entry that balances the opening at the position, within this one
// list. For "(a(b)c)" from column 0, the entry at 2 makes two openings, the one at 4 is the first
// closing, and the one at 6 the second, so the result is 6. The position is left alone when
// nothing matches.
bool TDCBracketsList::FindMatching(TPoint& position) const {
    int i = FindIndex(position);
    // The bracket at the position is already counted by openings starting at 1, so it is stepped
    // over.
    if (i < Count() && items_[static_cast<std::size_t>(i)].Line == position.Y &&
        items_[static_cast<std::size_t>(i)].Column == position.X)
        ++i;
    int openings = 1;
    int closings = 0;
    for (; i < Count(); ++i) {
        const TDCBracketItem& e = items_[static_cast<std::size_t>(i)];
        if (e.Opening) {
            ++openings;
        } else if (++closings == openings) {
            position = {e.Column, e.Line};
            return true;
        }
    }
    return false;
}

// ---- colouring ----

TMemoColouring::TMemoColouring(IColouringLines& lines) : lines_(lines) { SetBracketChars("(){}[]<>\"'"); }

// The parser may outlive this object and would otherwise go on notifying a destroyed listener.
TMemoColouring::~TMemoColouring() {
    if (parser_) parser_->RemoveListener(this);
}

void TMemoColouring::SetSyntaxParser(TSimpleParser* parser) {
    if (parser == parser_) return;
    // Asked while parser_ is still the old parser; after the switch the answer would be about the
    // new one.
    const bool hadData = ParserKeepsAttributes();
    if (parser_) parser_->RemoveListener(this);
    parser_ = parser;
    if (parser_) parser_->AddListener(this);
    ContinueAttribute = -1;  // a preset belongs to the parser's attribute table
    if (ParserKeepsAttributes() && !hadData) {
        // The colours another parser left are no formatting: formatted text starts plain.
        for (int line = 0, n = lines_.LineCount(); line < n; ++line)
            if (TStringItem* item = lines_.LineItem(line)) item->Attributes.clear();
    }
    ResetLineStates();
}

void TMemoColouring::ParserChanged(TSimpleParser&) { ResetLineStates(); }

// Only the pointer is dropped, with no RemoveListener call on a parser that is going away. Until
// another is set, ParseLines takes its branch without a parser.
void TMemoColouring::ParserFreed(TSimpleParser& parser) {
    if (&parser != parser_) return;
    parser_ = nullptr;
    ResetLineStates();
}

// URL marks are written into the attribute bytes themselves, so switching them on or off takes a
// fresh colouring of the lines.
void TMemoColouring::SetHighlightUrls(bool value) {
    if (value == highlightUrls_) return;
    highlightUrls_ = value;
    ResetLineStates();
}

void TMemoColouring::SetTrackBrackets(bool value) {
    if (value == trackBrackets_) return;
    trackBrackets_ = value;
    ResetLineStates();
}

// Replaces the whole set. No line is parsed again here, so the new set counts for lines entered in
// the lists from now on.
void TMemoColouring::SetBracketChars(std::string_view chars) {
    bracketChars_.reset();
    // The cast keeps characters above 0x7F from becoming negative indexes.
    for (char c : chars) bracketChars_.set(static_cast<unsigned char>(c));
}

// Resets only what the colouring itself holds and touches no line item; ResetLineStates does both.
// The emptied lists count as up to date, since NoteParsedLine fills them again as lines are
// parsed.
void TMemoColouring::LinesReset() {
    ++resetStamp_;
    kept_.line = -1;
    marks_.line = -1;
    parsedUpTo_ = 0;
    lastParseResult_ = -1;
    for (TDCBracketsList& l : lists_) l.Clear();
    listsStale_ = builtInChange_ = false;
}

// Keeps the places a colouring can go on from but forgets which marks were laid, so the record
// starts empty for the kept line at its current stamp.
void TMemoColouring::MarksReset() {
    ++resetStamp_;
    marks_ = {kept_.line, kept_.stamp, {}};
}

void TMemoColouring::ResetLineStates() {
    LinesReset();
    lines_.ResetLines();
}

// Can only lower the parsed-up-to line, never raise it. Line flags are not touched, so the next
// parse still passes over lines whose flag and start state hold.
void TMemoColouring::Invalidate(int line) { parsedUpTo_ = std::max(0, std::min(parsedUpTo_, line)); }

void TMemoColouring::LinesMoved(int line, int delta) {
    // Stale lists are rebuilt from the lines anyway, and lists built inside the change already
    // have the new line numbers, so a shift would move them twice.
    if (delta == 0 || listsStale_ || builtInChange_) return;
    for (TDCBracketsList& l : lists_) l.ShiftLines(line, delta);
}

// Strips bits 6 and 7 from each byte, so 0xC5 becomes 0x05. Eight bytes go at a time; the mask is
// the same for every byte, so byte order does not matter, and memcpy allows any alignment. The
// last loop takes the remaining zero to seven bytes.
void ClearAttributeMarks(char* bytes, size_t count) {
    constexpr uint64_t kStyleBits = 0x3F3F3F3F3F3F3F3FULL;
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, 8);
        word &= kStyleBits;
        std::memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i) bytes[i] = static_cast<char>(bytes[i] & 0x3F);
}

namespace {

// Colours left of an edit may change too (a token that reaches into it).
void LowerToFirstDifference(const std::string& before, const std::string& after, int& changedFrom) {
    // Only bytes left of changedFrom can lower it, so the comparison stops there or at the end of
    // the shorter string.
    const size_t n = std::min({before.size(), after.size(), static_cast<size_t>(std::max(changedFrom, 0))});
    const auto differ = std::mismatch(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(n), after.begin());
    // With colours 1,1,2,2 before, 1,3,2,2 after and changedFrom at 3, the first difference is at
    // 1 and changedFrom becomes 1. If the compared bytes agree it stays as it is.
    if (differ.first != before.begin() + static_cast<std::ptrdiff_t>(n)) changedFrom = static_cast<int>(differ.first - before.begin());
}
} // namespace

// Colours the lines of the range that need it and returns one more than the last line whose end
// state changed, or -1 if none did. An empty range changes nothing and returns the previous
// result.
int TMemoColouring::ParseLines(int first, int last, bool force) {
    const int i0 = std::max(first, 0);
    const int d = std::min(last, lines_.LineCount() - 1);
    if (d < i0) return lastParseResult_;
    int result = -1;
    int parsed = 0;
    if (parser_) {
        std::int32_t g = InitialParserState;
        // The state above is taken as it stands, so the lines before the range must have been
        // parsed for the start state to be right.
        if (i0 > 0) g = lines_.LineItem(i0 - 1)->EndState;
        for (int line = i0; line <= d; ++line) {
            TStringItem& item = *lines_.LineItem(line);
            // A line is passed over only if it is parsed and would start in the same state. When
            // an edit opens a block comment, the lines below get another start state and are
            // coloured again, until one starts as it did before.
            if (item.HasFlag(lfParsed) && item.StartState == g) {
                g = item.EndState;
                continue;
            }
            item.StartState = g;
            parser_->SetLineIndex(line);
            // A line coloured whole is compared whole with its colours before, once its URL
            // marks and the parsed-line hook are on it (those may change colours left of an edit).
            int* const changedFrom = line == reparsedLine_ ? changedFrom_ : nullptr;
            std::string before;
            bool whole = true;
            g = ColourLine(line, item, g, changedFrom, before, whole);
            item.SetFlag(lfParsed, true);
            lines_.LineParsed(line, item);
            if (highlightUrls_) HighlightUrlsInLine(line, item.Text, item.Attributes);
            if (changedFrom && whole) LowerToFirstDifference(before, item.Attributes, *changedFrom);
            // The old end state is kept until here because ColourLine hands it to ResumeLine.
            if (g != item.EndState) {
                result = std::max(result, line + 1);
                item.EndState = g;
            }
            if (trackBrackets_) NoteParsedLine(line, item, ++parsed);
        }
    } else if (force || highlightUrls_) {
        // Without a parser the lines have no states to pass on, so the flag alone decides.
        // Unforced and without URL marks, nothing is coloured but the range still counts as
        // parsed.
        for (int line = i0; line <= d; ++line) {
            TStringItem& item = *lines_.LineItem(line);
            if (item.HasFlag(lfParsed)) continue;
            int* const changedFrom = line == reparsedLine_ ? changedFrom_ : nullptr;
            std::string before;
            if (changedFrom) before = item.Attributes;
            if (highlightUrls_) {
                // HighlightUrlsInLine needs one byte per character, so the line first gets plain
                // colours of its full length.
                item.Attributes.assign(item.Text.size(), '\0');
                HighlightUrlsInLine(line, item.Text, item.Attributes);
            } else {
                item.Attributes.clear();
            }
            item.SetFlag(lfParsed, true);
            lines_.LineParsed(line, item);
            if (changedFrom) LowerToFirstDifference(before, item.Attributes, *changedFrom);
            if (trackBrackets_) NoteParsedLine(line, item, ++parsed);
        }
    }
    // Set whatever it was before, higher or lower. A caller that parses a single line out of order
    // has to save and restore it.
    parsedUpTo_ = d + 1;
    lastParseResult_ = result;
    return lastParseResult_;
}

// Colours one line and returns its end state, either by going on from places kept at its last
// colouring or by parsing it whole. When whole comes back true, ParseLines compares the colours
// with before; when false, changedFrom has been lowered here already.
std::int32_t TMemoColouring::ColourLine(int line, TStringItem& item, std::int32_t start, int* changedFrom,
                                        std::string& before, bool& whole) {
    whole = true;
    // Going on from kept places needs the old colours as the colouring left them: URL marks
    // and a parsed-line hook write over them.
    if (item.Text.size() < kResumableLength || !parser_->CanResumeLines() || highlightUrls_ || !lines_.ParsedLinesUntold()) {
        // This colouring records no places, so those kept for the line would no longer fit its
        // colours.
        if (kept_.line == line) kept_.line = -1;
        if (marks_.line == line) marks_.line = -1;
        if (changedFrom) before = item.Attributes;
        parser_->InitColorBuffer(line, item.Text, item.Attributes);
        return parser_->ParseLine(item.Text, start, item.Attributes);
    }
    int from = 0, keptAfter = 0;
    // Going on needs the same line, the same start state, one attribute per character, and a text
    // store that can say which head and tail are unchanged since the stamp. If any of these fails,
    // the line is parsed whole.
    if (kept_.line == line && kept_.points.StartState == start && item.Attributes.size() == item.Text.size() &&
        lines_.UnchangedOutside(line, kept_.stamp, from, keptAfter)) {
        TRewritten rewritten;
        // The parser may still decline with an empty result, and then the whole parse below takes
        // over.
        if (const std::optional<std::int32_t> end =
                parser_->ResumeLine(item.Text, item.Attributes, kept_.points, from, keptAfter, item.EndState, rewritten)) {
            // The colours now match the current text, so the next edit is measured from this
            // stamp.
            kept_.stamp = lines_.TextStamp();
            std::string& a = item.Attributes;
            const int n = static_cast<int>(a.size());
            if (marks_.line == line) {
                // The marks outside what was coloured again are kept for the marks hook to
                // lay only around the change; what it kept adds up until it has laid them.
                TLineMarksKept& k = marks_.kept;
                // A cleared flag means the hook has laid its marks since the last colouring, so
                // the counts start afresh. Otherwise they can only shrink: with Before 40 and
                // After 100 pending, a change that leaves 60 before and 80 after gives 40 and 80.
                const bool laid = !item.HasFlag(lfMarksDue);
                k.Before = laid ? rewritten.From : std::min(k.Before, rewritten.From);
                // After is counted from the line's end, so it still holds when an edit changes the
                // line's length.
                k.After = laid ? n - rewritten.To : std::min(k.After, n - rewritten.To);
            } else {
                // Spelling and bracket marks are laid on a fresh colouring: the kept colours
                // lose theirs, as a whole colouring would.
                const size_t tail = static_cast<size_t>(std::max(n - keptAfter, 0));
                ClearAttributeMarks(a.data(), std::min(static_cast<size_t>(rewritten.From), a.size()));
                ClearAttributeMarks(a.data() + tail, a.size() - tail);
                marks_ = {line, 0, {}};
            }
            marks_.stamp = kept_.stamp;
            // Nothing before the place it went on from changed.
            if (changedFrom) *changedFrom = std::min(*changedFrom, rewritten.From);
            whole = false;
            return *end;
        }
    }
    if (changedFrom) before = item.Attributes;
    parser_->InitColorBuffer(line, item.Text, item.Attributes);
    // Places are kept for one line at a time: parsing another long line whole replaces them, and
    // the next edit of the earlier line costs a whole parse.
    kept_.line = line;
    kept_.stamp = lines_.TextStamp();
    marks_ = {line, kept_.stamp, {}};
    return parser_->ParseLineKeeping(item.Text, start, item.Attributes, kept_.points);
}

// Null means there is no record for the line. Otherwise the pointer leads into marks_, which the
// next colouring of a long line may overwrite, so it should not be stored.
TLineMarksKept* TMemoColouring::KeptMarks(int line) {
    if (marks_.line != line) return nullptr;
    // Another change since its last colouring: what the counts say may no longer hold.
    if (marks_.stamp != lines_.TextStamp()) marks_.kept.Before = marks_.kept.After = 0;
    return &marks_.kept;
}

void TMemoColouring::ParseAhead(int count) {
    if (!HasLinesAhead() || count <= 0) return;
    // The result belongs to the last parse that was asked for; parsing ahead must not replace it.
    const int keep = lastParseResult_;
    ParseLines(parsedUpTo_, parsedUpTo_ + count - 1, false);
    lastParseResult_ = keep;
}

// ParseLines would put the parsed-up-to line just after this one, as if all lines above had been
// parsed too, so the old value is restored.
void TMemoColouring::ParseLineOnly(int line) {
    const int keep = parsedUpTo_;
    ParseLines(line, line, true);
    parsedUpTo_ = keep;
}

int TMemoColouring::ParseUpTo(int line, bool force) {
    // A line not parsed yet brings 100 more with it, so reading down the page does not start a
    // parse for each line. The bound keeps the sum from overflowing when MaxInt is passed to mean
    // the end of the text.
    if (line >= parsedUpTo_ && line < MaxInt - 100) line += 100;
    return ParseLines(parsedUpTo_, line, force);
}

// Colours one edited line at once and returns true when its end state changed under a parser that
// does not keep attributes, so the colours below may change as well. If changedFrom is given, it
// is lowered to the first column whose colour differs.
bool TMemoColouring::ReparseLine(int line, int* changedFrom) {
    TStringItem* item = lines_.LineItem(line);
    if (!item) {
        lines_.MarkChanged(line, line);
        return false;
    }
    // Height and end state are noted before the parse, because the hooks may measure the line anew
    // and the parse overwrites its end state.
    const int oldHeight = item->Height;
    const std::int32_t oldEnd = item->EndState;
    const int keep = parsedUpTo_;
    lines_.MarkChanged(line, line);
    // Without this ParseLines would pass over the line, whose start state is usually the same.
    item->SetFlag(lfParsed, false);
    changedFrom_ = changedFrom;
    // Ties changedFrom_ to this line; both are cleared right after the parse so that no later
    // parse writes through the caller's pointer.
    reparsedLine_ = line;
    ParseLines(line, line, true);
    changedFrom_ = nullptr;
    reparsedLine_ = -1;
    parsedUpTo_ = keep;
    item = lines_.LineItem(line);
    const bool endChanged = item->EndState != oldEnd;
    // A new end state affects the colours below and a new height their place, so everything from
    // here down is marked changed and parsing resumes at the next line.
    if (endChanged || item->Height != oldHeight) {
        lines_.MarkChanged(line, MaxInt);
        Invalidate(line + 1);
    }
    return endChanged && !ParserKeepsAttributes();
}

// The reference is to the line's own attributes, so a later colouring changes what it shows. A
// line that does not exist gives an empty string.
const std::string& TMemoColouring::GetLineAttributes(int line) {
    TStringItem* item = lines_.LineItem(line);
    if (!item) return noAttributes_;
    // From the parsed-up-to line on a Parsed flag may be stale (an edit above changed the
    // start state); a line changed without a notice still gets coloured.
    if (!item->HasFlag(lfParsed)) Invalidate(line);
    if (line >= parsedUpTo_) ParseUpTo(line, false);
    return item->Attributes;
}

// Gives one attribute per display column by repeating a tab's byte over its width. With tab stops
// every 8 columns, the tab in "a\tb" fills columns 1 to 7 and the result has 9 bytes.
std::string TMemoColouring::ExpandAttributesForTabs(std::string_view text, std::string_view attributes) const {
    if (text.find('\t') == std::string_view::npos) return std::string(attributes);
    std::string out;
    for (std::size_t k = 0; k < text.size() && k < attributes.size(); ++k) {
        const int width = text[k] == '\t' ? lines_.DisplayColumn(text, static_cast<int>(k) + 1) -
                                                lines_.DisplayColumn(text, static_cast<int>(k))
                                          : 1;
        out.append(static_cast<std::size_t>(std::max(width, 1)), attributes[k]);
    }
    return out;
}

std::string TMemoColouring::GetExpandedLineAttributes(int line) {
    const std::string& attributes = GetLineAttributes(line);
    const TStringItem* item = lines_.LineItem(line);
    return item ? ExpandAttributesForTabs(item->Text, attributes) : std::string();
}

std::string TMemoColouring::DisplayText(int line) {
    const TStringItem* item = lines_.LineItem(line);
    return item ? lines_.DisplayForm(item->Text) : std::string();
}

// Gives the attribute of the character left of the position, so X 5 reads index 4; X 0 reads the
// first character and an X past the end the last. URL bytes are skipped leftwards to reach a real
// colour, with 0 if there is none. A preset ContinueAttribute wins over all this.
int TMemoColouring::GetAttributeAt(TPoint position) {
    if (ContinueAttribute >= 0) return ContinueAttribute;
    const std::string attributes = GetExpandedLineAttributes(position.Y);
    if (attributes.empty()) return 0;
    int i = std::clamp(position.X, 1, static_cast<int>(attributes.size())) - 1;
    while (i >= 0 && static_cast<unsigned char>(attributes[static_cast<std::size_t>(i)]) == kUrlAttribute) --i;
    return i >= 0 ? static_cast<unsigned char>(attributes[static_cast<std::size_t>(i)]) : 0;
}

void TMemoColouring::HighlightUrlsInLine(int, std::string_view text, std::string& attributes) const {
    if (attributes.size() != text.size()) return;
    std::size_t p = 0;
    const std::size_t n = text.size();
    while (p < n) {
        while (p < n && !IsWordChar(static_cast<unsigned char>(text[p]))) ++p;
        std::size_t q = p;
        while (q < n && IsUrlChar(static_cast<unsigned char>(text[q]))) ++q;
        // The run is empty only at the end of the text, since every word character is also a URL
        // character.
        if (q == p) break;
        if (IsUrl(text.substr(p, std::min(q + 1, n) - p))) std::memset(&attributes[p], kUrlAttribute, q - p);
        p = q;
    }
}

// The column is an index into the attributes as passed: stored ones take stored columns, expanded
// ones display columns. Without a parser nothing is a string.
bool TMemoColouring::IsStringAttributeAt(std::string_view attributes, int column) const {
    if (!parser_ || column < 0 || column >= static_cast<int>(attributes.size())) return false;
    return parser_->IsStringAttr(static_cast<unsigned char>(attributes[static_cast<std::size_t>(column)]) & kAttributeMask);
}

bool TMemoColouring::IsCommentAttributeAt(std::string_view attributes, int column) const {
    if (!parser_ || column < 0 || column >= static_cast<int>(attributes.size())) return false;
    return parser_->IsCommentAttr(static_cast<unsigned char>(attributes[static_cast<std::size_t>(column)]) & kAttributeMask);
}

bool TMemoColouring::IsStringOrCommentAt(std::string_view attributes, int column) const {
    return IsStringAttributeAt(attributes, column) || IsCommentAttributeAt(attributes, column);
}

namespace {
// Lines one change may re-parse with the lists updated line by line.
constexpr int kLinesUpdatedInPlace = 64;
} // namespace

// Updates the lists for a line just coloured, or gives up and marks them stale. The limit holds
// per ParseLines call and over a whole change, so the 65th line of either is where updating stops.
void TMemoColouring::NoteParsedLine(int line, const TStringItem& item, int parsedInCall) {
    if (listsStale_) return;
    // Outside a change too: a parse of many lines (the page after an Undo of a command over
    // all of it) would move the lists' tails at each line; they are built once when read.
    if (builtInChange_ || parsedInCall > kLinesUpdatedInPlace ||
        (inChange_ && ++changeParsedLines_ > kLinesUpdatedInPlace)) {
        listsStale_ = true;
        return;
    }
    UpdateBracketLists(line, item);
}

void TMemoColouring::EndChange() {
    if (!inChange_) return;
    inChange_ = false;
    // Rebuilt when stale or when read during the change, as lines may have moved since that read
    // and LinesMoved did not shift the lists.
    if (listsStale_ || builtInChange_) RebuildBracketLists();
    builtInChange_ = false;
}

// Takes in only lines already parsed and starts no colouring; the others enter through
// NoteParsedLine when their turn comes.
void TMemoColouring::RebuildBracketLists() {
    listsStale_ = false;
    for (TDCBracketsList& l : lists_) l.Clear();
    if (!trackBrackets_) return;
    // Lines in order, columns in order: every entry goes in at the end of its list.
    for (int line = 0; line < lines_.LineCount(); ++line) {
        const TStringItem& item = *lines_.LineItem(line);
        if (item.HasFlag(lfParsed)) UpdateBracketLists(line, item);
    }
}

const TDCBracketsList& TMemoColouring::List(int index) const {
    if (listsStale_) {
        // Read inside a change: the lists describe the lines as they are now, and the
        // change's end builds them once more rather than shifting them.
        const_cast<TMemoColouring*>(this)->RebuildBracketLists();
        builtInChange_ = inChange_;
    }
    return lists_[index];
}

// Replaces the line's entries in all five lists. A bracket in code goes to the list of its pair,
// one in a comment to none, and a tracked character in a string only counts where the string
// begins or ends.
void TMemoColouring::UpdateBracketLists(int line, const TStringItem& item) {
    for (TDCBracketsList& l : lists_) l.RemoveLine(line);
    const std::string& text = item.Text;
    const std::string& attributes = item.Attributes;
    const auto isString = [&](int k) { return IsStringAttributeAt(attributes, k); };
    // Neighbours across the line ends: the nearest non-empty lines, when already coloured.
    const auto stringAround = [&](int step) {
        for (int l = line + step; l >= 0 && l < lines_.LineCount(); l += step) {
            const TStringItem* other = lines_.LineItem(l);
            if (other->Text.empty()) continue;
            if (!other->HasFlag(lfParsed) || other->Attributes.empty()) return false;
            // Looking up, the neighbour is the last character of that line; looking down, the
            // first.
            return IsStringAttributeAt(other->Attributes, step < 0 ? static_cast<int>(other->Attributes.size()) - 1 : 0);
        }
        return false;
    };
    // Display columns are counted on from the previous bracket, never from the line's start
    // for each one: a long line with tabs among its brackets was quadratic.
    int counted = 0, countedColumn = 0;
    for (int k = 0; k < static_cast<int>(text.size()); ++k) {
        const char c = text[static_cast<std::size_t>(k)];
        if (!bracketChars_[static_cast<unsigned char>(c)]) continue;
        for (; counted < k; ++counted)
            countedColumn = text[static_cast<std::size_t>(counted)] == '\t' ? lines_.NextTabColumn(countedColumn) : countedColumn + 1;
        const int column = countedColumn;
        if (!IsStringOrCommentAt(attributes, k)) {
            lists_[ListOf(c)].Add(TDCBracketItem{column, line, std::strchr("(<[{", c) != nullptr});
        } else if (isString(k)) {
            const bool before = k > 0 ? isString(k - 1) : stringAround(-1);
            const bool after = k + 1 < static_cast<int>(text.size()) ? isString(k + 1) : stringAround(1);
            // A string edge has string on one side only. In \"ab\" the first quote has it after,
            // giving an opening, and the last has it before, giving a closing; a bracket inside
            // has it on both sides and is left out.
            if (before != after) lists_[4].Add(TDCBracketItem{column, line, !before});
        }
    }
}

// ---- bracket matching ----

bool TMemoColouring::IsCommentByte(unsigned char attribute) const {
    attribute &= kAttributeMask;
    // A scheme-driven parser numbers its attributes by scheme, so comments are recognised by the
    // attribute's global name, folded to upper case in a copy.
    if (const auto* syntax = dynamic_cast<const TSyntaxParser*>(parser_)) {
        const TAttrItem* a = syntax->SyntaxScheme().AttrEntry(attribute);
        if (!a) return false;
        AnsiString name = a->GlobalAttrID;
        for (char& ch : name) {
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        }
        return name.find("KOMENTARZ") != AnsiString::npos || name.find("COMMENT") != AnsiString::npos;
    }
    // Other parsers are taken to use 1 and 2 for comments; without a parser nothing is a comment.
    return parser_ && (attribute == 1 || attribute == 2);
}

// Rejects matches that begin in a comment; those in strings still count. Column, attributes and
// line text must all be in display form.
bool TMemoColouring::IsCodeMatch(int column, std::string_view attributes, std::string_view lineText, bool wholeWord,
                                 std::string_view text) const {
    if (column >= 0 && column < static_cast<int>(attributes.size()) &&
        IsCommentByte(static_cast<unsigned char>(attributes[static_cast<std::size_t>(column)])))
        return false;
    if (!wholeWord) return true;
    const auto delimiter = [&](int i) {
        return i < 0 || i >= static_cast<int>(lineText.size()) ||
               !IsWordChar(static_cast<unsigned char>(lineText[static_cast<std::size_t>(i)]));
    };
    // Both neighbours must be outside the line or no word characters: \"for\" in \"before\" fails
    // because of the 'e' on its left.
    return delimiter(column - 1) && delimiter(column + static_cast<int>(text.size()));
}

// Returns the display column plus one, with 0 for not found. Searching forward the position itself
// is included, searching backward it is not.
int TMemoColouring::FindInLine(int line, std::string_view text, TPoint position, bool wholeWord, bool forward) {
    if (text.empty()) return 0;
    const std::string lineText = DisplayText(line);
    const std::string attributes = GetExpandedLineAttributes(line);
    const int n = static_cast<int>(lineText.size());
    const int len = static_cast<int>(text.size());
    const auto at = [&](int i) { return lineText.compare(static_cast<std::size_t>(i), text.size(), text) == 0; };
    if (forward) {
        for (int i = std::max(position.X, 0); i + len <= n; ++i) {
            if (at(i) && IsCodeMatch(i, attributes, lineText, wholeWord, text)) return i + 1;
        }
    } else {
        for (int i = std::min(position.X - 1, n - len); i >= 0; --i) {
            if (at(i) && IsCodeMatch(i, attributes, lineText, wholeWord, text)) return i + 1;
        }
    }
    return 0;
}

// Searches the text forward from just after the position and works without the bracket lists. From
// column 0 of \"(a(b)c)\" it meets the opening at 2 (depth 2), the closing at 4 (depth 1) and the
// closing at 6 (depth 0), which is the result. On failure the position is unchanged.
bool TMemoColouring::FindClosingBracket(char bracket, bool moveCaret, TPoint& position) {
    // Anything but the three listed openings is treated as a round bracket. The zero test is there
    // because strchr finds the terminator too.
    if (std::strchr("{[<", bracket) == nullptr || bracket == 0) bracket = '(';
    const std::string opening(1, bracket);
    const std::string closing(1, ClosingOf(bracket));
    int depth = 1;
    TPoint at{position.X + 1, position.Y};
    while (at.Y < lines_.LineCount()) {
        const int o = FindInLine(at.Y, opening, at, false, true);
        const int c = FindInLine(at.Y, closing, at, false, true);
        if (c != 0 && (o == 0 || c < o)) {
            if (--depth == 0) {
                position = {c - 1, at.Y};
                if (moveCaret) lines_.SetCaret(position);
                return true;
            }
            // The result is one more than the column, so as a start it already lies past the
            // bracket just found.
            at.X = c;
        } else if (o != 0) {
            ++depth;
            at.X = o;
        } else {
            at = {0, at.Y + 1};
        }
    }
    return false;
}

// The mirror of FindClosingBracket. It starts at the position itself, which the backward search
// leaves out.
bool TMemoColouring::FindOpeningBracket(char bracket, bool moveCaret, TPoint& position) {
    if (std::strchr("}]>", bracket) == nullptr || bracket == 0) bracket = ')';
    const std::string closing(1, bracket);
    const std::string opening(1, OpeningOf(bracket));
    int depth = 1;
    TPoint at = position;
    while (at.Y >= 0) {
        const int o = FindInLine(at.Y, opening, at, false, false);
        const int c = FindInLine(at.Y, closing, at, false, false);
        if (o != 0 && (c == 0 || o > c)) {
            if (--depth == 0) {
                position = {o - 1, at.Y};
                if (moveCaret) lines_.SetCaret(position);
                return true;
            }
            // Back to the bracket's own column, which the next backward search excludes.
            at.X = o - 1;
        } else if (c != 0) {
            ++depth;
            at.X = c - 1;
        } else {
            if (--at.Y < 0) break;
            // The display length as a start makes the line's last character the first one tried.
            at.X = static_cast<int>(DisplayText(at.Y).size());
        }
    }
    return false;
}

// Returns whatever character is there, bracket or not, so callers must test it; 0 means past the
// line's end, in a string or in a comment. A selection of one character takes precedence over the
// caret.
char TMemoColouring::GetBracketAtCaret(TPoint& position) {
    TPoint start;
    position = lines_.SingleCharSelection(start) ? start : lines_.Caret();
    const std::string text = DisplayText(position.Y);
    if (position.X < 0 || position.X >= static_cast<int>(text.size())) return 0;
    const std::string attributes = GetExpandedLineAttributes(position.Y);
    if (IsStringOrCommentAt(attributes, position.X)) return 0;
    return text[static_cast<std::size_t>(position.X)];
}

void TMemoColouring::JumpToClosingBracket() {
    lines_.RunCommand(ckCaretMove, [&] {
        TPoint p;
        const char c = GetBracketAtCaret(p);
        if (c == 0 || std::strchr("(<[{", c) == nullptr) return;
        const TPoint before = lines_.Caret();
        // The caret goes to the bracket first, which differs from the old place when a selection
        // gave it; a failed search puts the caret back.
        lines_.SetCaret(p);
        if (!FindClosingBracket(c, true, p)) lines_.SetCaret(before);
    });
}

void TMemoColouring::JumpToOpeningBracket() {
    lines_.RunCommand(ckCaretMove, [&] {
        TPoint p;
        const char c = GetBracketAtCaret(p);
        if (c == 0 || std::strchr(")>]}", c) == nullptr) return;
        const TPoint before = lines_.Caret();
        lines_.SetCaret(p);
        if (!FindOpeningBracket(c, true, p)) lines_.SetCaret(before);
    });
}

void TMemoColouring::JumpToMatchingBracket() {
    TPoint p;
    const char c = GetBracketAtCaret(p);
    if (c != 0 && std::strchr("(<[{", c) != nullptr) {
        JumpToClosingBracket();
    } else if (c != 0 && std::strchr(")>]}", c) != nullptr) {
        JumpToOpeningBracket();
    }
}

// ---- the text model's lines as the colouring sees them ----

void TCustomMemoSource::DoLineParsed(int line, const std::string& text, std::string& attributes) {
    if (LineParsedHook) LineParsedHook(*this, line, text, attributes);
}

const std::string& TCustomMemoSource::GetLineAttributes(int line) {
    const std::string& attributes = colouring_.GetLineAttributes(line);
    // Marks are laid into the same string the reference points to, so the caller sees them.
    EnsureLineMarks(line, line);
    return attributes;
}

std::string TCustomMemoSource::GetExpandedLineAttributes(int line) {
    // Called for its effect: the marks have to be laid before the expanded copy is made.
    GetLineAttributes(line);
    return colouring_.GetExpandedLineAttributes(line);
}

void TCustomMemoSource::EnsureLineMarks(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, GetLineCount() - 1);
    for (int line = first; line <= last; ++line) {
        TStringItem* item = GetLineItem(line);
        if (!item || !item->HasFlag(lfMarksDue)) continue;
        // Cleared before the hook runs, so a hook that asks for this line's attributes does not
        // get called for it again. A line not parsed just loses the flag; LineParsed sets it anew
        // after the next colouring.
        item->SetFlag(lfMarksDue, false);
        if (item->HasFlag(lfParsed) && LineMarksHook)
            LineMarksHook(*this, line, item->Text, item->Attributes, colouring_.KeptMarks(line));
    }
}

int TCustomMemoSource::TColouringLines::LineCount() const { return model_.GetLineCount(); }

TStringItem* TCustomMemoSource::TColouringLines::LineItem(int line) { return model_.GetLineItem(line); }

int TCustomMemoSource::TColouringLines::NextTabColumn(int column) const { return model_.NextTabStop(column); }

int TCustomMemoSource::TColouringLines::DisplayColumn(std::string_view text, int stored) const {
    return model_.StoredToDisplayColumn(text, stored);
}

std::string TCustomMemoSource::TColouringLines::DisplayForm(std::string_view text) const {
    return model_.DisplayForm(text);
}

void TCustomMemoSource::TColouringLines::ResetLines() { model_.ResetLineStates(); }

void TCustomMemoSource::TColouringLines::LineParsed(int line, TStringItem& item) {
    // The marks are only noted as due here and laid when the line's attributes are asked for,
    // which spares lines nobody reads.
    item.SetFlag(lfMarksDue, static_cast<bool>(model_.LineMarksHook));
    model_.DoLineParsed(line, item.Text, item.Attributes);
    // Measuring comes after the parsed-line hook, so it sees the attributes that hook may have
    // changed.
    if (model_.LineMeasureHook) model_.LineMeasureHook(model_, line, item);
}

// ColourLine goes on from kept places only when this is true. LineMarksHook does not count, since
// its marks are tracked through KeptMarks.
bool TCustomMemoSource::TColouringLines::ParsedLinesUntold() const {
    return !model_.LineParsedHook && !model_.LineMeasureHook;
}

// Only a re-parse after an edit marks lines: they count as edited text.
void TCustomMemoSource::TColouringLines::MarkChanged(int first, int last) { model_.LinesChanged(first, last); }

TPoint TCustomMemoSource::TColouringLines::Caret() const { return model_.GetCaretPoint(); }

void TCustomMemoSource::TColouringLines::SetCaret(TPoint position) { model_.SetCaretPos(position.X, position.Y); }

bool TCustomMemoSource::TColouringLines::SingleCharSelection(TPoint& start) const {
    if (model_.SelectionType() == stNotSelected) return false;
    const TRect r = model_.GetSelectionRect();
    // Only a selection on a single line and exactly one column wide qualifies.
    if (r.Top != r.Bottom || r.Right - r.Left != 1) return false;
    start = {r.Left, r.Top};
    return true;
}

uint64_t TCustomMemoSource::TColouringLines::TextStamp() const { return model_.LineStore().TextStamp(); }

bool TCustomMemoSource::TColouringLines::UnchangedOutside(int line, uint64_t since, int& from, int& keptAfter) const {
    return model_.LineStore().UnchangedOutside(line, since, from, keptAfter);
}

void TCustomMemoSource::TColouringLines::RunCommand(int kind, const std::function<void()>& body) {
    // The transaction is open for the whole body and ends when this scope is left, also by an
    // exception.
    TMemoTransaction t(model_, kind);
    body();
}

} // namespace editor
