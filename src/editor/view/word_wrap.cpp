// Word wrap: the break list, breaking lines, lazy wrapping and the text/display mapping.
#include "editor/view/word_wrap.h"

#include <algorithm>

namespace editor {

namespace {

// A text made only of blanks gives 0, the same as one with no indent, so such a line never gets a
// hanging indent.
int LeadingBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string_view::npos ? 0 : static_cast<int>(first);
}

// `position` is 1-based and must lie within the text. '$', '/' and '<' are passed over as break
// points even where the model calls them delimiters, so a break found at a delimiter never leaves
// one of them at the end of a row.
bool EndsRow(const TCustomMemoSource& model, std::string_view text, int position) {
    const char c = text[static_cast<size_t>(position - 1)];
    return c != '$' && c != '/' && c != '<' && model.IsDelimiter(text, position);
}

// The 1-based last column p of a row starting at 1-based s with d characters of room.
int BreakColumn(const TCustomMemoSource& model, std::string_view text, int s, int d) {
    // The scan runs backwards from the last column that fits, so the longest row wins. It reads
    // column s + d at once, so callers first make sure that s + d is inside the text.
    for (int p = s + d; p >= s; --p)
        if (EndsRow(model, text, p)) return p;
    // Without a delimiter the row is cut hard at full width. The result is at least s either way,
    // which is what lets the wrapping loops advance.
    return s + d;
}

} // namespace

// ---- TWordWrapList

int TWordWrapList::LastNotAfter(int line, int col) const {
    // First entry after (line, col), then one back.
    auto it = std::upper_bound(entries_.begin(), entries_.end(), std::make_pair(line, col),
                               [](const std::pair<int, int>& p, const TWordWrapEntry& e) {
                                   return p.first < e.Line || (p.first == e.Line && p.second < e.Col);
                               });
    // An entry exactly at (line, col) counts as not after it; -1 means that no entry qualifies.
    return static_cast<int>(it - entries_.begin()) - 1;
}

int TWordWrapList::LastStartingAtOrBefore(int row) const {
    int lo = 0, hi = Count();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (static_cast<long long>(entries_[static_cast<size_t>(mid)].Line) + mid + 1 <= row) lo = mid + 1;
        else hi = mid;
    }
    return lo - 1;
}

// For a line without breaks this is the place where its entries would go, which the counting and
// replacing below rely on.
int TWordWrapList::FirstOfLine(int line) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), line,
                               [](const TWordWrapEntry& e, int l) { return e.Line < l; });
    return static_cast<int>(it - entries_.begin());
}

int TWordWrapList::CountOfLines(int first, int last) const {
    if (last < first) return 0;
    // MaxInt means "to the end" and is tested first, because last + 1 would overflow.
    const int to = last == MaxInt ? Count() : FirstOfLine(last + 1);
    return to - FirstOfLine(first);
}

// The new entries must belong to lines first..last and be sorted by line and column: they go in as
// one block, and every search here depends on that order.
void TWordWrapList::ReplaceLines(int first, int last, const std::vector<TWordWrapEntry>& entries) {
    const auto from = entries_.begin() + FirstOfLine(first);
    const auto to = last == MaxInt ? entries_.end() : entries_.begin() + FirstOfLine(last + 1);
    const auto at = entries_.erase(from, to);
    entries_.insert(at, entries.begin(), entries.end());
}

void TWordWrapList::DropFrom(int line) { entries_.erase(entries_.begin() + FirstOfLine(line), entries_.end()); }

// ---- breaking

int WrapSegment(const TCustomMemoSource& model, std::string_view text, int start, int width, bool withIndent,
                int& indent) {
    // Returns the 0-based start of the next row, or the text's length when the rest fits. A row
    // takes up to room + 1 characters: with width 10 and start 0, a text of 11 stays whole, and
    // one of 12 is broken after column 11 at the latest.
    const int len = static_cast<int>(text.size());
    width = std::max(width, 1);
    indent = 0;
    const int s = start + 1;
    int room = width;
    if (withIndent && start > 0) {
        int i = LeadingBlanks(text);
        // Only a row that starts at or past the end of the leading blanks is indented; one that
        // still begins inside them shows its own.
        if (i < s) {
            // A deep indent is folded into the width and then held to width - 4, so that some room
            // for text is left. With width 20, 30 blanks give 30 % 21 = 9 and a room of 11; 18
            // blanks are cut to 16 and leave 4.
            i %= width + 1;
            i = std::max(std::min(i, width - 4), 0);
            indent = i;
            room = std::max(width - i, 1);
        }
    }
    if (room >= len - s) return len;
    return std::min(BreakColumn(model, text, s, room), len);
}

// Appends one entry for each row after the first, so a line that fits adds nothing. It uses
// wrapWidth_ or wrapRoom_ as WordWrapLines last set them.
void TWordWrapView::BreakLine(int visibleLine, std::vector<TWordWrapEntry>& out) {
    const int line = VisibleToTextLine(visibleLine);
    std::string buffer;
    if (MonoMode()) {
        const std::string_view text = DisplayText(line, buffer);
        const int len = static_cast<int>(text.size());
        if (len <= wrapWidth_) return;
        ++wrapWork_;
        int start = 0, indent = 0;
        while (true) {
            const int next = WrapSegment(Source(), text, start, wrapWidth_, settings_.WrapWithIndent, indent);
            // The indent of a row is known only when that row is measured, one pass after its
            // entry was pushed with 0. The line check keeps a first row from overwriting the last
            // entry of the line before.
            if (!out.empty() && out.back().Line == visibleLine) out.back().Indent = indent;
            if (next >= len) break;
            out.push_back({next, visibleLine, 0});
            start = next;
        }
        return;
    }
    std::string text, styles;
    DisplayTextAndStyles(line, text, styles);
    const int len = static_cast<int>(text.size());
    if (len == 0) return;
    ++wrapWork_;
    const int lead = LeadingBlanks(text);
    // The indent is counted in characters as wide as the line's first one. At least 1 is taken
    // because the width divides below.
    const int firstWidth = std::max(Metrics().CharAdvance(static_cast<unsigned char>(text[0]), StyleOf(styles, 0)), 1);
    int start = 0;
    while (true) {
        const int s = start + 1;
        int room = wrapRoom_;
        int indent = 0;
        if (settings_.WrapWithIndent && start > 0 && lead < s) {
            // g is how many such characters fill a row; the indent is folded by it and held to g -
            // 5, much as WrapSegment does in columns.
            const int g = std::max(wrapRoom_ / firstWidth, 1);
            indent = std::max(std::min(lead % g, g - 5), 0);
            room -= indent * firstWidth;
        }
        if (!out.empty() && out.back().Line == visibleLine) out.back().Indent = indent;
        // BreakColumn wants the characters after the first one, hence the - 1. The floor of 1
        // keeps rows moving on when hardly anything fits.
        const int d = std::max(FitChars(text, styles, start, 0, room, true).Count - 1, 1);
        if (d >= len - s) break;
        const int next = std::min(BreakColumn(Source(), text, s, d), len);
        if (next >= len) break;
        out.push_back({next, visibleLine, 0});
        start = next;
    }
}

// ---- widths

int TWordWrapView::WrapWidthChars() const {
    if (settings_.BreakWordAtMargin) return std::max(settings_.MarginPos - 1, 1);
    // One character's width stays free at the right. With a client width of 800, text starting at
    // 40 and characters of 8, this gives (800 - 8 - 40) / 8 = 94, and WrapWidthPixels adds the one
    // back: 40 + 95 * 8 = 800.
    return std::max((settings_.ClientWidth - CharWidth() - TextLeft()) / CharWidth(), 1);
}

int TWordWrapView::WrapWidthPixels() const {
    if (MonoMode()) return TextLeft() + (WrapWidthChars() + 1) * CharWidth();
    if (settings_.BreakWordAtMargin) return CharWidth() * settings_.MarginPos + TextLeft();
    return settings_.ClientWidth;
}

// ---- lazy wrapping

void TWordWrapView::WrapRange(int firstVisible, int lastVisible) {
    // Lines are broken in ascending order, which gives ReplaceLines the sorted block it needs.
    // Moving wrappedUpTo_ is left to the caller.
    std::vector<TWordWrapEntry> entries;
    for (int v = firstVisible; v <= lastVisible; ++v) BreakLine(v, entries);
    wrapList_.ReplaceLines(firstVisible, lastVisible, entries);
}

// Reads the list as it stands and wraps nothing, so a line not wrapped yet counts as one row. A
// row that starts no entry is the first row of its line, found by taking off the i + 1 breaks
// before it.
int TWordWrapView::VisibleLineOfRow(int row) const {
    const int i = wrapList_.LastStartingAtOrBefore(row);
    if (i >= 0 && wrapList_[i].Line + i + 1 == row) return wrapList_[i].Line;
    return row - (i + 1);
}

// True when the number of breaks changed or `force` is set. Breaks that only moved within the same
// lines do not count as a change.
bool TWordWrapView::WordWrapLines(int first, int last, bool force, bool repaint) {
    if (Source().Loading()) {
        // Wrapped again when next needed; breaks of changed lines must not stay.
        DropWrapFrom(first);
        return false;
    }
    const int total = VisibleLineTotal();
    if (!settings_.WordWrap || total == 0) {
        const bool had = wrapList_.Count() > 0;
        wrapList_.Clear();
        // The wrapped part is always the lines below wrappedUpTo_; with an empty list it has to
        // start from nothing again.
        wrappedUpTo_ = 0;
        if (repaint && had) InvalidateAll();
        return false;
    }
    if (MonoMode()) {
        // The widths are refreshed before any line is broken, since BreakLine reads them from the
        // fields.
        wrapWidth_ = WrapWidthChars();
    } else {
        wrapRoom_ = std::max(WrapWidthPixels() - TextLeft(), 1);
        wrapWidth_ = std::max(wrapRoom_ / CharWidth(), 1);
    }
    first = std::max(first, 0);
    const bool toEnd = last == MaxInt;
    const int vFirst = TextToVisibleLine(first);
    const int vLast = toEnd ? MaxInt : TextToVisibleLine(last);
    // Counted before the list is cut below, or there would be nothing to compare with.
    const int before = wrapList_.CountOfLines(vFirst, vLast);

    if (toEnd) {
        wrapList_.DropFrom(vFirst);
        wrappedUpTo_ = std::min(wrappedUpTo_, vFirst);
        // Only the lines about the view are wrapped now; EnsureWrapped does the rest on demand.
        // The target is looked up after the drop, so dropped lines count as one row each and the
        // estimate cannot fall short.
        const int target = std::min(VisibleLineOfRow(RowFromTop(128)), total - 1);
        if (target >= wrappedUpTo_) {
            WrapRange(wrappedUpTo_, target);
            wrappedUpTo_ = target + 1;
        }
    } else {
        // Lines not wrapped yet stay so: they are wrapped when first needed.
        const int hi = std::min({vLast, total - 1, wrappedUpTo_ - 1});
        if (vFirst <= hi) WrapRange(vFirst, hi);
    }
    const bool changed = force || wrapList_.CountOfLines(vFirst, vLast) != before;
    AfterWrap(inWrap_);
    if (repaint) {
        if (first == 0 && toEnd) InvalidateAll();
        else InvalidateLines(first, changed ? MaxInt : last);
    }
    return changed;
}

void TWordWrapView::EnsureWrapped(int visibleLine) {
    if (!settings_.WordWrap || visibleLine < wrappedUpTo_) return;
    const int total = VisibleLineTotal();
    if (wrappedUpTo_ >= total) return;
    const int last = static_cast<int>(std::min<long long>(static_cast<long long>(visibleLine) + 100, total - 1));
    const bool was = inWrap_;
    inWrap_ = true;
    struct Reset {
        bool& flag;
        bool value;
        ~Reset() { flag = value; }
    } reset{inWrap_, was};
    const int first = wrappedUpTo_;
    const int before = wrapList_.Count();
    WrapRange(first, last);
    // Moved before the repaint and AfterWrap, which may ask for rows again: those calls must find
    // these lines done.
    wrappedUpTo_ = last + 1;
    if (wrapList_.Count() == before) return;
    // New rows at or above the bottom of the view move what it shows.
    if (first <= VisibleLineOfRow(RowFromTop(VisibleLineCount() + 1LL))) InvalidateAll();
    AfterWrap(true);
}

void TWordWrapView::EnsureRowWrapped(int row) {
    if (!settings_.WordWrap) return;
    // The estimate takes unwrapped lines as single rows. Real breaks can only put the row on an
    // earlier line, so wrapping up to v is enough.
    const int v = VisibleLineOfRow(row);
    if (v >= wrappedUpTo_) EnsureWrapped(v);
}

void TWordWrapView::DropWrapFrom(int textLine) {
    if (!settings_.WordWrap) return;
    const int v = TextToVisibleLine(std::max(textLine, 0));
    wrapList_.DropFrom(v);
    wrappedUpTo_ = std::min(wrappedUpTo_, v);
}

// ---- mapping

TDisplayPos TWordWrapView::TextToDisplay(TPoint position) {
    const int v = TextToVisibleLine(position.Y);
    if (!settings_.WordWrap) return {position.X, v};
    EnsureWrapped(v);
    const int i = wrapList_.LastNotAfter(v, position.X);
    int column = position.X;
    if (i >= 0 && wrapList_[i].Line == v) column = column - wrapList_[i].Col + wrapList_[i].Indent;
    int row = v + i + 1;
    if (MonoMode()) {
        // A caret past the end of a long row goes on over the following rows.
        if (column > wrapWidth_ + 1) {
            row += column / wrapWidth_;
            column = 0;
        }
    } else if (column > 0) {
        const TRowSegment seg = RowSegment(row);
        if (column > seg.Indent + seg.Length) {
            // A caret past the row's end is measured as indent, text and the blanks beyond; only
            // when this exceeds the room does it move to the next row.
            const long long width = static_cast<long long>(std::max(seg.Indent, 0)) * Metrics().CharAdvance(' ', 0) +
                                    ColumnsWidth(VisibleToTextLine(v), seg.Start, seg.Start + seg.Length) +
                                    static_cast<long long>(column - seg.Indent - seg.Length) * BlankWidth();
            if (width > wrapRoom_) {
                ++row;
                column = 0;
            }
        }
    }
    return {column, row};
}

TPoint TWordWrapView::DisplayToText(TDisplayPos position, bool clampIndent) {
    if (!settings_.WordWrap) return {position.Column, VisibleToTextLine(std::max(position.Row, 0))};
    const int row = std::max(position.Row, 0);
    EnsureRowWrapped(row);
    const int i = wrapList_.LastStartingAtOrBefore(row);
    int column = position.Column;
    int v = row - (i + 1);
    if (i >= 0 && wrapList_[i].Line + i + 1 == row) {
        const TWordWrapEntry& e = wrapList_[i];
        // A column inside the hanging indent maps to the row's first character when clamped,
        // otherwise to text before the break: with Col 80 and Indent 4, column 2 gives 80 or 78.
        column = (clampIndent ? std::max(column - e.Indent, 0) : column - e.Indent) + e.Col;
        v = e.Line;
    }
    return {column, VisibleToTextLine(v)};
}

int TWordWrapView::RowToTextLine(int row) { return DisplayToText({0, row}).Y; }

TRowSegment TWordWrapView::RowSegment(int row) {
    row = std::max(row, 0);
    TRowSegment seg;
    if (!settings_.WordWrap) {
        seg.Line = VisibleToTextLine(row);
        seg.Length = DisplayLength(seg.Line);
        return seg;
    }
    EnsureRowWrapped(row);
    const int i = wrapList_.LastStartingAtOrBefore(row);
    int v = row - (i + 1);
    if (i >= 0 && wrapList_[i].Line + i + 1 == row) {
        v = wrapList_[i].Line;
        seg.Start = wrapList_[i].Col;
        seg.Indent = wrapList_[i].Indent;
        seg.FirstOfLine = false;
    }
    seg.Line = VisibleToTextLine(v);
    const int len = DisplayLength(seg.Line);
    int end = len;
    // The next entry, if on the same line, marks where this row ends; otherwise the row runs to
    // the line's end.
    if (i + 1 < wrapList_.Count() && wrapList_[i + 1].Line == v) {
        end = wrapList_[i + 1].Col;
        seg.LastOfLine = false;
    }
    // Start and length are held to the present text, so a break recorded beyond a line's end gives
    // an empty row, not a range outside it.
    seg.Start = std::min(seg.Start, len);
    seg.Length = std::max(std::min(end, len) - seg.Start, 0);
    return seg;
}

int TWordWrapView::RowsOfLine(int line) {
    if (!IsLineShown(line)) return 0;
    if (!settings_.WordWrap) return 1;
    const int v = TextToVisibleLine(line);
    EnsureWrapped(v);
    return 1 + wrapList_.CountOfLines(v, v);
}

int TWordWrapView::FirstRowOfLine(int line) { return TextToDisplay({0, line}).Row; }

// Lines not wrapped yet count as one row, so the result can grow as wrapping goes on. Code that
// needs a limit near some row calls EnsureRowWrapped first, as the scrolling does. An empty text
// can give -1.
int TWordWrapView::LastTextRow() const { return VisibleLineTotal() - 1 + (settings_.WordWrap ? wrapList_.Count() : 0); }

int TWordWrapView::LastDisplayRow() const { return LastTextRow() + (settings_.EndOfTextRow ? 1 : 0); }

// ---- repaint requests

void TWordWrapView::InvalidateAll() { Host().Invalidate({0, 0, settings_.ClientWidth, settings_.ClientHeight}); }

void TWordWrapView::InvalidateLines(int first, int last) {
    const int count = Source().GetLineCount();
    const int topText = DisplayToText({0, topLine_}).Y;
    const int bottom = DisplayToText({0, RowFromTop(VisibleLineCount() + 1LL)}).Y;
    const bool toEnd = last == MaxInt;
    first = std::max(first, topText);
    // After `first` was raised to the top of the view, this means that the whole range lies above
    // it.
    if (!toEnd && last < first) return;
    if (first > bottom) return;
    const long long lh = LineHeight();
    long long top = (static_cast<long long>(FirstRowOfLine(first)) - topLine_) * lh;
    long long bottomY = settings_.ClientHeight;
    // For an open range, an empty text or more than 128 lines the strip simply runs to the
    // window's bottom, which spares looking up, and perhaps wrapping, a distant last line.
    if (!toEnd && !(last == 0 && count == 0) && static_cast<long long>(last) - first <= 128) {
        const int lastLine = std::min(last, std::max(count - 1, 0));
        bottomY = (static_cast<long long>(FirstRowOfLine(lastLine)) + std::max(RowsOfLine(lastLine), 1) - topLine_) * lh;
    }
    top = std::max<long long>(top, 0);
    bottomY = std::min<long long>(bottomY, settings_.ClientHeight);
    const TPixelRect rect{0, static_cast<int>(top), settings_.ClientWidth, static_cast<int>(bottomY)};
    if (!rect.IsEmpty()) Host().Invalidate(rect);
}

// Repaints from TextLeft() on, so what stands left of the text is not touched. Without word wrap,
// or for a line outside the text, it does nothing.
void TWordWrapView::InvalidateRowsOfLine(int line, bool toBottom) {
    if (!settings_.WordWrap || line < 0 || line >= Source().GetLineCount()) return;
    const long long lh = LineHeight();
    const long long top = std::max<long long>((static_cast<long long>(FirstRowOfLine(line)) - topLine_) * lh, 0);
    long long bottom = settings_.ClientHeight;
    if (!toBottom)
        bottom = std::min<long long>((static_cast<long long>(FirstRowOfLine(line)) + RowsOfLine(line) - topLine_) * lh,
                                     settings_.ClientHeight);
    const TPixelRect rect{TextLeft(), static_cast<int>(top), settings_.ClientWidth, static_cast<int>(bottom)};
    if (!rect.IsEmpty()) Host().Invalidate(rect);
}

} // namespace editor
