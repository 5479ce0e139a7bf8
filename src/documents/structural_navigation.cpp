/*
 * Moves the caret and selects text by structure: bracket pairs, markup tags and brace-delimited
 * rules. The free functions work on plain strings: one pairs brackets by counting levels, the two
 * tag searches keep a stack of open names. The class methods read the caret and a fresh copy of
 * the text from the model, look for the target, and usually apply it through Select or MoveCaret.
 * The free tag searches take and return 1-based positions, while the class methods work with
 * 0-based editor offsets, so the results are shifted by one in between. Tag methods first ask
 * Context and refuse outside markup.
 */
#include "documents/structural_navigation.h"

#include <algorithm>
#include <vector>

#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
#include "foundation/str_search.h"
#include "language/blanking.h"

namespace documents {

using editor::TCustomMemoSource;

// Tells the user that the cursor is not inside a block of CSS, PHP or JS code; NavigateCssRule
// passes it to OnInformation.
const char* const kMsgNotInCssBlock = "Kursor nie znajduje się wewnątrz bloku kodu CSS, PHP lub JS!";

namespace {

constexpr size_t npos = std::string_view::npos;

// Folds byte by byte, so the result has the same length and an index found in it is valid in the
// source text too. NavigateCssRule relies on that.
std::string StructuralNavigationUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = foundation::UpCaseChar(c);
    return out;
}

// Comments and PHP blocks blanked with their positions kept, so that tags written inside
// them do not count as tags of the page.
std::string BlankCommentsAndPhp(std::string_view text) {
    // PHP goes first, so a "<!--" or "-->" written inside a PHP block can neither open nor close a
    // comment in the second pass. A block without its closing mark is blanked to the end of the
    // text.
    std::string out(text);
    auto blank = [&](std::string_view open, std::string_view close) {
        for (size_t i = out.find(open); i != npos;) {
            size_t end = out.find(close, i + open.size());
            end = end == npos ? out.size() : end + close.size();
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.begin() + static_cast<std::ptrdiff_t>(end), ' ');
            i = out.find(open, end);
        }
    };
    blank("<?", "?>");
    blank("<!--", "-->");
    return out;
}

// The tag "<[^>]*>" that starts at 0-based i; its length or 0.
int TagLengthAt(std::string_view text, size_t i) {
    // A 0 means that no ">" follows anywhere in the rest of the text, not just that this tag is
    // malformed.
    const size_t gt = text.find('>', i + 1);
    return gt == npos ? 0 : static_cast<int>(gt - i + 1);
}

// Removes the innermost entry with this name and everything above it: DIV, P, BR with name P
// leaves DIV. Tags that are never closed, such as BR, thus vanish along with the element around
// them. A name that is not on the stack changes nothing.
void PopDownTo(std::vector<std::string>& stack, const std::string& name) {
    for (size_t k = stack.size(); k-- > 0;)
        if (stack[k] == name) {
            stack.resize(k);
            return;
        }
}

} // namespace

// Starts one step beyond `position`, so the bracket standing there is not counted. Each further
// `bracket` raises the level and each partner lowers it; a partner at level 0 is the answer. In
// "(a(b)c)" from 0 forward, the "(" at 2 is cancelled by the ")" at 4, and 6 is returned. Other
// kinds of brackets are ignored, so "([)" still pairs 0 with 2. Returns -1 when the text runs out.
int FindBracketPartner(std::string_view text, bool forward, char bracket, int position, char partner) {
    int level = 0;
    const int n = static_cast<int>(text.size());
    for (int i = position + (forward ? 1 : -1); i >= 0 && i < n; i += forward ? 1 : -1) {
        if (text[static_cast<size_t>(i)] == bracket) {
            ++level;
        } else if (text[static_cast<size_t>(i)] == partner) {
            if (level == 0) return i;
            --level;
        }
    }
    return -1;
}

// Gives the upper-case name without "<", "/" and attributes, so that opening and closing tags
// compare equal: "</div>" and "<div id=x>" both give DIV.
std::string GetTagNameOfText(std::string_view tag) {
    std::string_view s = tag.empty() ? tag : tag.substr(1);
    if (const size_t blank = s.find(' '); blank != npos) {
        // Cutting at the blank already drops the ">" and a final "/"; without a blank both are
        // taken off below, so "<br/>" becomes BR.
        s = s.substr(0, blank);
    } else {
        if (!s.empty()) s.remove_suffix(1);
        if (!s.empty() && s.back() == '/') s.remove_suffix(1);
    }
    if (!s.empty() && s.front() == '/') s.remove_prefix(1);
    return StructuralNavigationUpper(s);
}

bool IsClosingTagText(std::string_view tag) { return tag.substr(0, 2) == "</"; }

// `position` is 1-based and values below 1 mean the start of the text. The stack begins with the
// name to be closed; the closing tag that empties it is the answer. For DIV in "<br>x</div>", BR
// is pushed, then "</div>" removes both. A closing tag with an unknown name is skipped. `start`
// (1-based) and `length` are written only on success.
bool FindClosingTagForward(std::string_view text, const std::string& name, int position, int& start, int& length) {
    std::vector<std::string> stack{name};
    for (size_t i = text.find('<', static_cast<size_t>(std::max(position, 1) - 1)); i != npos;) {
        const int len = TagLengthAt(text, i);
        // With no ">" after this place no later tag can be complete either, so the search ends
        // here.
        if (len == 0) return false;
        const std::string_view tag = text.substr(i, static_cast<size_t>(len));
        const std::string tagName = GetTagNameOfText(tag);
        if (IsClosingTagText(tag)) PopDownTo(stack, tagName);
        else stack.push_back(tagName);
        if (stack.empty()) {
            start = static_cast<int>(i) + 1;
            length = len;
            return true;
        }
        i = text.find('<', i + 1);
    }
    return false;
}

// The mirror of the forward search: closing tags are pushed and opening tags pop. `position` is
// the last 1-based place where a "<" may stand; below 1 there is nothing to search.
bool FindOpeningTagBackward(std::string_view text, const std::string& name, int position, int& start, int& length) {
    if (position < 1) return false;
    std::vector<std::string> stack{name};
    for (size_t i = text.rfind('<', static_cast<size_t>(position - 1)); i != npos;) {
        const int len = TagLengthAt(text, i);
        // Unlike in the forward search, a "<" without a ">" is only passed over, since an earlier
        // tag can still be complete.
        if (len > 0) {
            const std::string_view tag = text.substr(i, static_cast<size_t>(len));
            const std::string tagName = GetTagNameOfText(tag);
            if (IsClosingTagText(tag)) stack.push_back(tagName);
            else PopDownTo(stack, tagName);
            if (stack.empty()) {
                start = static_cast<int>(i) + 1;
                length = len;
                return true;
            }
        }
        // Stops before i - 1 would wrap around and make rfind search the whole text again.
        if (i == 0) break;
        i = text.rfind('<', i - 1);
    }
    return false;
}

TStructuralNavigation::TStructuralNavigation(TCustomMemoSource& model) : model_(model) {}

int TStructuralNavigation::Context() const {
    // An installed OnCursorContext decides alone; otherwise the language is worked out from a
    // temporary document description holding just this model and its caret.
    if (OnCursorContext) return OnCursorContext(Caret());
    TCursorDocument doc;
    doc.Open = true;
    doc.Model = &model_;
    doc.Caret = Caret();
    return GetCursorLanguageOf(doc, {}, doc.Caret);
}

int TStructuralNavigation::Caret() const {
    return static_cast<int>(editor::GetLinearOffset(model_, model_.GetCaretPoint()));
}

// Index i of this text is editor offset i, so what is found here can go to Select and MoveCaret
// unconverted.
std::string TStructuralNavigation::TagText() const { return MakeWorkingText(model_.Lines().GetTextStr()); }

std::string TStructuralNavigation::BracketText() const {
    std::string t = TagText();
    // One blank for one CR keeps the offsets the same as in TagText, but line ends can no longer
    // be found in this copy.
    std::replace(t.begin(), t.end(), '\r', ' ');
    return t;
}

// Both halves of the selection are set within one update, and the focus moves only after it has
// ended.
void TStructuralNavigation::Select(int start, int length, bool focus) {
    model_.BeginUpdate(31);
    editor::SetSelStart(model_, start);
    editor::SetSelLength(model_, length);
    model_.EndUpdate();
    if (focus && OnFocusEditor) OnFocusEditor();
}

void TStructuralNavigation::MoveCaret(int offset, bool focus) {
    model_.BeginUpdate(31);
    model_.ClearSelection();
    model_.SetCaretPoint(editor::OffsetToPoint(model_, offset));
    model_.EndUpdate();
    if (focus && OnFocusEditor) OnFocusEditor();
}

// Looks left for the nearest opening bracket whose partner lies at or after the caret, then, if
// there is none, right for a closing one. Returns false and leaves the selection alone when
// neither search succeeds.
bool TStructuralNavigation::SelectBracketBlock(bool withBrackets) {
    const std::string t = BracketText();
    const int caret = std::min(Caret(), static_cast<int>(t.size()));
    auto partnerOf = [](char c) { return c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : c == ')' ? '(' : c == ']' ? '[' : '{'; };
    int open = -1;
    int close = -1;
    for (int i = caret - 1; i >= 0 && open < 0; --i) {
        const char c = t[static_cast<size_t>(i)];
        if (c != '(' && c != '[' && c != '{') continue;
        const int p = FindBracketPartner(t, true, c, i, partnerOf(c));
        // A partner before the caret belongs to a pair already closed, so the walk goes on
        // outwards.
        if (p >= caret) {
            open = i;
            close = p;
        }
    }
    if (open < 0) {
        // Pieces from the caret to its line end, then each later line, each read from its end.
        const std::string lines = TagText();
        for (size_t pieceStart = static_cast<size_t>(caret); pieceStart < t.size() && open < 0;) {
            size_t pieceEnd = lines.find('\r', pieceStart);
            if (pieceEnd == npos) pieceEnd = t.size();
            for (size_t i = pieceEnd; i-- > pieceStart && open < 0;) {
                const char c = t[i];
                if (c != ')' && c != ']' && c != '}') continue;
                const int p = FindBracketPartner(t, false, c, static_cast<int>(i), partnerOf(c));
                // A pair opening before the caret would have been found above, so this catches an
                // opening bracket right at the caret. In "x(a)" with caret 1 the ")" at 3 leads
                // back to 1; the selection is then 1 to 3 with brackets, or just the "a" at 2
                // without.
                if (p >= 0 && p <= caret) {
                    open = p;
                    close = static_cast<int>(i);
                }
            }
            pieceStart = pieceEnd + 1;
        }
    }
    if (open < 0) return false;
    if (withBrackets) Select(open, close - open + 1, false);
    else Select(open + 1, close - open - 1, false);
    return true;
}

// Tries a closing bracket right after the caret, then an opening one right before it, then the
// nearest unclosed opening bracket to the left. A bracket in the first two places without a
// partner ends the attempt; the later cases are not tried.
bool TStructuralNavigation::GoToCorrespondingBracket() {
    const std::string t = BracketText();
    const int s = Caret();
    const int n = static_cast<int>(t.size());
    auto put = [&](int offset) {
        model_.ClearSelection();
        model_.SetCaretPoint(editor::OffsetToPoint(model_, offset));
    };
    if (s < n && std::string_view(")]}>").find(t[static_cast<size_t>(s)]) != npos) {
        const char c = t[static_cast<size_t>(s)];
        const char open = c == ')' ? '(' : c == ']' ? '[' : c == '}' ? '{' : '<';
        const int p = FindBracketPartner(t, false, c, s, open);
        if (p < 0) return false;
        // The caret lands just inside the pair, where the next case applies, so repeated calls
        // swing between the ends: in "(ab)" from 3 to 1 and back to 3.
        put(p + 1);
        return true;
    }
    if (s > 0 && s <= n && std::string_view("([{<").find(t[static_cast<size_t>(s - 1)]) != npos) {
        const char c = t[static_cast<size_t>(s - 1)];
        const char close = c == '(' ? ')' : c == '[' ? ']' : c == '{' ? '}' : '>';
        const int p = FindBracketPartner(t, true, c, s - 1, close);
        if (p < 0) return false;
        put(p);
        return true;
    }
    // Each kind is counted on its own, and the rightmost unclosed opening bracket of the three
    // kinds wins. Angle brackets take no part here.
    int best = -1;
    for (const char* pair : {"()", "{}", "[]"}) {
        int level = 0;
        for (int i = std::min(s, n) - 2; i >= 0; --i) {
            const char c = t[static_cast<size_t>(i)];
            if (c == pair[1]) {
                ++level;
            } else if (c == pair[0]) {
                if (level == 0) {
                    best = std::max(best, i);
                    break;
                }
                --level;
            }
        }
    }
    if (best < 0) return false;
    put(best + 1);
    return true;
}

// Accepts the caret from right before "<" to right after ">". `start` is 0-based; the outputs stay
// untouched on failure.
bool TStructuralNavigation::LocateTagAtCaret(int& start, int& length, bool select) {
    if (Context() != kCursorMarkup) return false;
    const std::string t = TagText();
    const int s = Caret();
    if (t.empty()) return false;
    const size_t lt = t.rfind('<', static_cast<size_t>(std::min(s, static_cast<int>(t.size()) - 1)));
    if (lt == npos) return false;
    const size_t gt = t.find('>', lt);
    // In "<b>x" the ">" is at 2: caret 3 still belongs to the tag, caret 4 does not.
    if (gt == npos || static_cast<int>(gt) < s - 1) return false;
    start = static_cast<int>(lt);
    length = static_cast<int>(gt - lt + 1);
    if (select) Select(start, length, true);
    return true;
}

bool TStructuralNavigation::GoToNextTag(bool select) {
    if (Context() != kCursorMarkup) return false;
    const std::string t = TagText();
    // The + 1 skips a tag that begins right at the caret, so repeated calls move on.
    const size_t lt = t.find('<', static_cast<size_t>(Caret()) + 1);
    if (lt == npos) return false;
    if (!select) {
        MoveCaret(static_cast<int>(lt), true);
    } else {
        const size_t gt = t.find('>', lt);
        // A tag without ">" gets an empty selection at its "<".
        Select(static_cast<int>(lt), gt == npos ? 0 : static_cast<int>(gt - lt + 1), true);
    }
    return true;
}

bool TStructuralNavigation::GoToPrevTag(bool select) {
    if (Context() != kCursorMarkup) return false;
    const int s = Caret();
    if (s <= 0) return false;
    const std::string t = TagText();
    // Looks strictly before the caret, so from inside a tag the first step goes to that tag's own
    // start.
    const size_t lt = t.rfind('<', static_cast<size_t>(s - 1));
    if (lt == npos) return false;
    if (!select) {
        MoveCaret(static_cast<int>(lt), true);
    } else {
        const size_t gt = t.find('>', lt);
        Select(static_cast<int>(lt), gt == npos ? 0 : static_cast<int>(gt - lt + 1), true);
    }
    return true;
}

// Selects from the last ">" before the caret to the next "<", using the ends of the text where
// there is no tag. An empty stretch still counts as success.
bool TStructuralNavigation::SelectTextBetweenTags() {
    if (Context() != kCursorMarkup) return false;
    const std::string t = TagText();
    const int s = std::min(Caret(), static_cast<int>(t.size()));
    auto last = [&](char c) {  // 1-based within 1..s, 0: none
        if (s <= 0) return 0;
        const size_t p = t.rfind(c, static_cast<size_t>(s - 1));
        return p == npos ? 0 : static_cast<int>(p) + 1;
    };
    auto first = [&](char c) {  // 1-based at s + 1 or later
        const size_t p = t.find(c, static_cast<size_t>(s));
        return p == npos ? 0 : static_cast<int>(p) + 1;
    };
    const int a = last('<');
    const int d = last('>');
    const int l = first('<');
    const int r = first('>');
    // Refuses a caret inside a tag: on the left a "<" must already be closed, and on the right a
    // "<" must come before any ">".
    if (!((a == 0 || d >= a) && (r == 0 || (l != 0 && r >= l)))) return false;
    // The 1-based place of ">" equals the 0-based offset just after it. In "<b>hi</b>" with caret
    // 4, d is 3 and l is 6, so offsets 3 to 5, "hi", are selected.
    const int from = d;
    const int to = l == 0 ? static_cast<int>(t.size()) : l - 1;
    model_.SetCaretPoint(editor::OffsetToPoint(model_, from));
    editor::SetSelStart(model_, from);
    editor::SetSelLength(model_, to - from);
    return true;
}

bool TStructuralNavigation::LocateMatchingTag(int& start, int& length, bool select) {
    int tagStart = -1;
    int tagLength = -1;
    if (!LocateTagAtCaret(tagStart, tagLength, false)) return false;
    const std::string raw = TagText();
    const std::string_view tag = std::string_view(raw).substr(static_cast<size_t>(tagStart), static_cast<size_t>(tagLength));
    // A self-closed tag has no partner.
    if (tag.size() >= 2 && tag.substr(tag.size() - 2) == "/>") return false;
    const std::string name = GetTagNameOfText(tag);
    // Tags inside comments and PHP blocks between the two are not part of the page.
    std::string t = BlankCommentsAndPhp(raw);
    // The 1-based position of the tag's "<". Searching from n - 1 or n + 1 leaves the tag itself
    // out, as its name is already on the stack.
    const int n = tagStart + 1;
    int ps = 0;
    int pl = 0;
    const bool found = IsClosingTagText(tag) ? FindOpeningTagBackward(t, name, n - 1, ps, pl)
                                             : FindClosingTagForward(t, name, n + 1, ps, pl);
    if (!found) return false;
    start = ps - 1;
    length = pl;
    if (select) Select(start, length, true);
    return true;
}

// `mark` selects the rule around the caret, `next` and `previous` put the caret just behind a "{";
// if several flags are set, they win in that order. The search runs in a region, either the whole
// text or the content of the style element, and regionStart turns its offsets back into editor
// offsets.
bool TStructuralNavigation::NavigateCssRule(bool next, bool previous, bool mark) {
    const int code = Context();
    const std::string whole = BracketText();
    const int caret = Caret();
    std::string region;
    int regionStart = 0;
    int n = caret;
    if (code == kCursorCssFile || code == kCursorJavaScript || code == kCursorPhp) {
        region = whole;
    } else if (code == kCursorStyle) {
        const std::string upper = StructuralNavigationUpper(whole);
        const size_t limit = static_cast<size_t>(caret) + 1;  // the "<STYLE" ends at or before position s + 1
        // The check keeps the unsigned limit - 6 from wrapping near the start of the text.
        const size_t open = limit >= 6 ? upper.rfind("<STYLE", limit - 6) : npos;
        if (open == npos) return false;
        const size_t gt = whole.find('>', open);
        if (gt == npos) return false;
        regionStart = static_cast<int>(gt) + 1;
        size_t end = upper.find("</STYLE", gt);
        if (end == npos) end = whole.size();
        region = whole.substr(gt + 1, end - gt - 1);
        n = caret - regionStart;
    } else {
        if (OnInformation) OnInformation(kMsgNotInCssBlock);
        return false;
    }
    // Must come before every brace search below, so that braces in comments and strings do not
    // count. The offsets computed afterwards rely on the region keeping its positions.
    language::BlankScriptCommentsAndStrings(region, -1);
    const int size = static_cast<int>(region.size());
    auto lastAtOrBefore = [&](char c, int pos) {  // 0-based index ending at or before 1-based pos
        if (pos <= 0) return -1;
        // Capped at the region's size, because the caret can stand beyond its end.
        const size_t p = region.rfind(c, static_cast<size_t>(std::min(pos, size) - 1));
        return p == npos ? -1 : static_cast<int>(p);
    };
    if (mark) {
        const int o = lastAtOrBefore('{', n);
        const int c = lastAtOrBefore('}', n);
        // A "}" nearer to the caret than the last "{" means that the caret stands between rules.
        if (o < 0 || (c >= 0 && o < c)) return false;
        const size_t close = region.find('}', static_cast<size_t>(o));
        if (close == npos) return false;
        Select(regionStart + o, static_cast<int>(close) - o + 1, true);
        return true;
    }
    if (next) {
        // Position n + 1 is the character right after the caret, so a "{" standing there is found.
        int from = n + 1;  // 1-based
        const int selStart = static_cast<int>(editor::GetSelStart(model_)) - regionStart;
        const int selLength = static_cast<int>(editor::GetSelLength(model_));
        if (selLength >= 2 && selStart >= 0 && selStart + selLength <= size) {
            const std::string_view sel = std::string_view(region).substr(static_cast<size_t>(selStart), static_cast<size_t>(selLength));
            // A rule marked before: go on after its "{" wherever the caret stands in it.
            if (sel.front() == '{' && sel.back() == '}' && std::count(sel.begin(), sel.end(), '{') == 1 &&
                std::count(sel.begin(), sel.end(), '}') == 1)
                from = selStart + 2;
        }
        if (from > size) return false;
        const size_t open = region.find('{', static_cast<size_t>(from - 1));
        if (open == npos) return false;
        MoveCaret(regionStart + static_cast<int>(open) + 1, true);
        return true;
    }
    if (previous && n > 0) {
        // Going through the last "}" skips the rule the caret is in: in "a{b}c{d}" from 6 the "}"
        // at 3 leads to the "{" at 1, and the caret goes to 2.
        const int c = lastAtOrBefore('}', n);
        if (c < 0) return false;
        const int o = lastAtOrBefore('{', c + 1);
        if (o < 0) return false;
        MoveCaret(regionStart + o + 1, true);
        return true;
    }
    return false;
}

} // namespace documents
