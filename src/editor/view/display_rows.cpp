// Strips, metrics, line numbers, visible lines and proportional measuring of a view.
#include "editor/view/display_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "editor/model/column_index.h"

namespace editor {

namespace {
// Turns stored lines into display cells and measures them, and works out the widths of the strips
// left of the text. A stored tab becomes several cells, so display columns and stored indexes
// differ. The low six bits of an attribute byte are a character's style, the upper two its marks,
// and -1 means no style. In proportional mode, ColumnsWidth and FitColumns answer for long lines
// through WidthUpTo and LineWidthSteps, which caches running widths for one line at a time; other
// lines are expanded whole. UpdateLineNumberWidth must run before the strip widths are read,
// because they use the width it stores.
int Digits(int value) {
    int digits = 1;
    for (value = std::max(value, 0); value >= 10; value /= 10) ++digits;
    return digits;
}

// The style and mark bytes stored with a line as they are (none where it has no item).
const std::string& StoredAttributes(const TCustomMemoSource& model, int line) {
    // Static, because the function returns a reference that must outlive the call when the line
    // has no item.
    static const std::string empty;
    const TStringItem* item = model.GetLineItem(line);
    return item ? item->Attributes : empty;
}
} // namespace

TDisplayLayout::TDisplayLayout() : internalSource_(std::make_unique<TMemoSource>()) {}

TDisplayLayout::~TDisplayLayout() = default;

// Null selects the built-in metrics, so metrics_ can be used without a check afterwards. Only the
// pointer is kept: the caller's object must live as long as the layout uses it.
void TDisplayLayout::SetMetrics(const TextMetrics* metrics) { metrics_ = metrics ? metrics : &defaultMetrics_; }

int TDisplayLayout::LineHeight() const { return std::max(metrics_->LineHeight(), 1); }

int TDisplayLayout::CharWidth() const { return std::max(metrics_->CharWidth(), 1); }

// With numbers on the gutter, the gutter grows to hold them: number width 40 and indent 0 give 42
// against a set width of 32, while number width 24 leaves it at 32.
int TDisplayLayout::EffectiveGutterWidth() const {
    if (!settings_.DrawGutter) return 0;
    if (settings_.LineNumbers && settings_.LineNumbersOnGutter)
        return std::max(lineNumberWidth_ + settings_.GutterLineIndent + 2, settings_.GutterWidth);
    return std::max(settings_.GutterWidth, 0);
}

// The numbers get a column of their own when they are not meant for the gutter, or when the gutter
// has no width to hold them.
bool TDisplayLayout::LineNumberColumnShown() const {
    return settings_.LineNumbers && (EffectiveGutterWidth() == 0 || !settings_.LineNumbersOnGutter);
}

// Adds up the strips before the first text column. The folding strip is as wide as a row is high.
int TDisplayLayout::TextLeft() const {
    int left = EffectiveGutterWidth();
    if (LineNumberColumnShown()) left += lineNumberWidth_;
    if (settings_.UseLeftIndent && settings_.LeftIndent > 0) left += settings_.LeftIndent;
    if (settings_.Folding) left += LineHeight();
    return left;
}

// One row fewer than fits whole: height 200 with rows of 16 gives 12 - 1 = 11. The raw metric is
// tested here, not the floored LineHeight(), and a value of 1 or less makes the client height
// itself the answer.
int TDisplayLayout::VisibleLineCount() const {
    const int lh = metrics_->LineHeight();
    if (lh <= 1) return std::max(0, settings_.ClientHeight);
    return std::max(0, settings_.ClientHeight / lh - 1);
}

// Returns true when the strip's digits or width changed, so the caller can lay out again. With
// line numbers off, the stored values are left as they were.
bool TDisplayLayout::UpdateLineNumberWidth() {
    if (!settings_.LineNumbers) return false;
    const int count = Source().GetLineCount();
    int digits = 0;
    if (settings_.LimitLineNumbers) {
        digits = Digits(count);
    } else {
        // Without the limit, numbers run on past the text, so the last row in view can need more
        // digits than the line count. With 95 lines and that row at line index 104, the number is
        // 105 and takes 3 digits. The sums are 64-bit because a row near MaxInt would overflow
        // int.
        const int below = RowToTextLine(RowFromTop(VisibleLineCount() + 1LL));
        digits = Digits(static_cast<int>(std::min<long long>(std::max<long long>(count, below + 1LL), MaxInt)));
    }
    if (OnGetLineNumber) {
        std::string text;
        // The handler may replace the digit count; the text it fills in is not used here.
        OnGetLineNumber(text, digits);
        digits = std::clamp(digits, 0, 64);
    }
    // The width is compared as well as the digits, since a new font changes it while the digits
    // stay. One extra character is added: 3 digits at 8 pixels make 32.
    const bool changed = digits != lineNumberDigits_ || lineNumberWidth_ != CharWidth() * (digits + 1);
    lineNumberDigits_ = digits;
    lineNumberWidth_ = CharWidth() * (digits + 1);
    return changed;
}

// Without folding, visible and text line numbers are the same and the model is not asked.
int TDisplayLayout::TextToVisibleLine(int line) const {
    return settings_.Folding ? Source().TextToVisibleLine(line) : line;
}

int TDisplayLayout::VisibleToTextLine(int visibleLine) const {
    if (!settings_.Folding) return visibleLine;
    // Far rows past the text stay within int once the hidden lines are added.
    return Source().VisibleToTextLine(std::min(visibleLine, MaxInt - Source().HiddenLines().Count()));
}

// Total lines less the hidden ones: 100 lines with 15 hidden give 85. An empty text returns early,
// as count - 1 would be no line.
int TDisplayLayout::VisibleLineTotal() const {
    const int count = Source().GetLineCount();
    if (!settings_.Folding || count == 0) return count;
    return count - Source().HiddenLines().CountUpTo(count - 1);
}

bool TDisplayLayout::IsLineShown(int line) const { return !settings_.Folding || Source().IsLineVisible(line); }

int TDisplayLayout::RowToTextLine(int row) { return VisibleToTextLine(std::max(row, 0)); }

// Returns a view of the stored line when it has no tab, otherwise of the caller's buffer. The view
// therefore holds only until the line or the buffer changes.
std::string_view TDisplayLayout::DisplayText(int line, std::string& buffer) const {
    const std::string& stored = Source().LineStore().RawRef(line);
    if (stored.find('\t') == std::string::npos) return stored;
    buffer = Source().DisplayForm(stored);
    return buffer;
}

void TDisplayLayout::DisplayTextAndStyles(int line, std::string& text, std::string& styles) const {
    std::string marks;
    DisplayTextAndStyles(line, text, styles, marks);
}

// Fills three strings of equal length, one byte per display column. If the tab in "a\tb" ends at
// column 8, the text is "a", seven blanks and "b", and those blanks all carry the tab's style and
// marks.
void TDisplayLayout::DisplayTextAndStyles(int line, std::string& text, std::string& styles, std::string& marks) const {
    const TCustomMemoSource& model = Source();
    const std::string& stored = model.LineStore().RawRef(line);
    const std::string& attributes = StoredAttributes(model, line);
    text.clear();
    styles.clear();
    marks.clear();
    text.reserve(stored.size());
    styles.reserve(stored.size());
    marks.reserve(stored.size());
    // Runs between tabs are copied whole: a long line is expanded at memory speed.
    for (size_t i = 0; i < stored.size();) {
        size_t end = stored.find('\t', i);
        if (end == std::string::npos) end = stored.size();
        text.append(stored, i, end - i);
        const size_t at = styles.size();
        // Attributes may be shorter than the text. For a run from 4 to 10 with 6 attribute bytes,
        // two cells take their styles and the other four keep -1.
        const size_t styled = std::clamp(attributes.size(), i, end);
        styles.resize(at + (end - i), static_cast<char>(-1));
        marks.resize(at + (end - i), '\0');
        for (size_t k = i; k < styled; ++k) {
            styles[at + (k - i)] = static_cast<char>(attributes[k] & 0x3F);
            marks[at + (k - i)] = static_cast<char>(attributes[k] & 0xC0);
        }
        // The run ended at the end of the line, not at a tab, so there is nothing to expand.
        if (end == stored.size()) break;
        const char style = end < attributes.size() ? static_cast<char>(attributes[end] & 0x3F) : static_cast<char>(-1);
        const char mark = end < attributes.size() ? static_cast<char>(attributes[end] & 0xC0) : '\0';
        const int column = static_cast<int>(text.size());
        const int n = model.NextTabStop(column) - column;
        text.append(static_cast<size_t>(n), ' ');
        styles.append(static_cast<size_t>(n), style);
        marks.append(static_cast<size_t>(n), mark);
        i = end + 1;
    }
}

// Gives the cells of columns from up to, but not including, to, without expanding the rest of the
// line. The output is cut off at the line's end, and an empty range or line leaves all three
// strings empty.
void TDisplayLayout::DisplayCells(int line, int from, int to, char spaceSymbol, char tabSymbol, std::string& text,
                                  std::string& styles, std::string& marks) const {
    text.clear();
    styles.clear();
    marks.clear();
    const TCustomMemoSource& model = Source();
    const std::string& stored = model.LineStore().RawRef(line);
    const std::string& attributes = StoredAttributes(model, line);
    from = std::max(from, 0);
    if (to <= from || stored.empty()) return;
    // The stored character shown at `from` (a tab when `from` falls among its blanks) and
    // the display column it starts at.
    int at = 0, column = 0;
    if (stored.size() < TCustomMemoSource::kIndexedLineLength) {
        while (at < static_cast<int>(stored.size())) {
            const int next = stored[static_cast<size_t>(at)] == '\t' ? model.NextTabStop(column) : column + 1;
            // Stops at the character whose cells contain `from`. With a tab over columns 1 to 7
            // and from = 5, `at` stays on the tab and `column` on 1.
            if (next > from) break;
            column = next;
            ++at;
        }
    } else {
        // Walking a long line from its start would cost too much for each call, so the model's
        // column index finds the character.
        const TColumnIndex& columns = model.LineColumns(line);
        at = columns.Stored(from);
        column = columns.Display(at);
    }
    // The cap keeps a caller that passes a huge `to` from reserving memory for cells the line does
    // not have.
    const size_t reserve = static_cast<size_t>(std::min(to - from, 1 << 16));
    text.reserve(reserve);
    styles.reserve(reserve);
    marks.reserve(reserve);
    for (size_t i = static_cast<size_t>(at); i < stored.size() && column < to; ++i) {
        const char style = i < attributes.size() ? static_cast<char>(attributes[i] & 0x3F) : static_cast<char>(-1);
        const char mark = i < attributes.size() ? static_cast<char>(attributes[i] & 0xC0) : '\0';
        const char c = stored[i];
        const int next = c == '\t' ? model.NextTabStop(column) : column + 1;
        // The tab symbol goes in one cell near the middle of the tab: a tab over columns 0 to 7
        // shows it at 0 + (8 / 2 - 1) = 3, and a tab one column wide at its only cell.
        const int symbolAt = c == '\t' ? column + std::max((next - column) / 2 - 1, 0) : -1;
        for (int d = column; d < next && d < to; ++d) {
            // Cells of a tab that begins before `from` are passed over, but they still count in
            // placing the symbol.
            if (d < from) continue;
            char shown = c;
            if (c == '\t') shown = d == symbolAt && tabSymbol != 0 ? tabSymbol : ' ';
            else if (c == ' ' && spaceSymbol != 0) shown = spaceSymbol;
            text += shown;
            styles += style;
            marks += mark;
        }
        column = next;
    }
}

// The byte is read as signed, so a stored 0xFF comes back as -1, the same answer as for an index
// outside the string.
int TDisplayLayout::StyleOf(std::string_view styles, int index) {
    if (index < 0 || index >= static_cast<int>(styles.size())) return -1;
    return static_cast<signed char>(styles[static_cast<size_t>(index)]);
}

// At least 1, because FitChars divides by it.
int TDisplayLayout::BlankWidth() const { return std::max(metrics_->CharAdvance(' ', -1), 1); }

// The indent is part of count: count 10 with indent 4 measures 4 blanks in style 0 and then 6
// characters starting at `from`. Characters past the text add nothing.
int TDisplayLayout::MeasureWidth(std::string_view text, std::string_view styles, int from, int count,
                                 int indent) const {
    int width = 0;
    const int blanks = std::clamp(indent, 0, std::max(count, 0));
    width += blanks * metrics_->CharAdvance(' ', 0);
    const int n = static_cast<int>(text.size());
    for (int i = std::max(from, 0), end = std::min(n, from + count - blanks); i < end; ++i)
        width += metrics_->CharAdvance(static_cast<unsigned char>(text[static_cast<size_t>(i)]), StyleOf(styles, i));
    return width;
}

// Counts how many cells fit in room pixels: first the indent blanks, then the text, then unstyled
// blanks past its end. A room of 0 or less gives an empty fit.
TTextFit TDisplayLayout::FitChars(std::string_view text, std::string_view styles, int from, int indent, int room,
                                  bool wholeOnly) const {
    TTextFit fit;
    if (room <= 0) return fit;
    auto take = [&](int advance) {
        if (fit.Width + advance <= room) {
            fit.Width += advance;
            ++fit.Count;
            return true;
        }
        // A cell that is more than half inside is still counted unless wholeOnly is set, so Width
        // can then exceed the room. With cells of 10, room 25 gives 2 cells, while room 26 gives 3
        // cells and width 30.
        if (!wholeOnly && (room - fit.Width) * 2 > advance) {
            fit.Width += advance;
            ++fit.Count;
        }
        return false;
    };
    const int blank = std::max(metrics_->CharAdvance(' ', 0), 1);
    for (int i = 0; i < indent; ++i)
        if (!take(blank)) return fit;
    const int n = static_cast<int>(text.size());
    for (int i = std::max(from, 0); i < n; ++i) {
        // Each character takes at least one pixel, so even zero-width characters use up the room.
        const int advance = std::max(
            metrics_->CharAdvance(static_cast<unsigned char>(text[static_cast<size_t>(i)]), StyleOf(styles, i)), 1);
        if (!take(advance)) return fit;
    }
    // Past the text the room counts in blanks.
    const int space = BlankWidth();
    const int left = room - fit.Width;
    fit.Count += left / space;
    fit.Width += (left / space) * space;
    // The same half-cell rule as in the text: 5 pixels left over for a blank of 10 do not count, 6
    // do.
    if (!wholeOnly && (left % space) * 2 > space) {
        ++fit.Count;
        fit.Width += space;
    }
    return fit;
}

namespace {
// The first of the characters 0..count-1 whose style differs between the two attribute
// strings (a character past an attribute string's end has none), or count.
size_t StylesSameUpTo(std::string_view a, std::string_view b, size_t count) {
    const size_t both = std::min({a.size(), b.size(), count});
    constexpr uint64_t kStyleBits = 0x3F3F3F3F3F3F3F3FULL;
    size_t i = 0;
    // Compares eight characters at a time. memcpy is used because the strings need not be aligned
    // at i. On a difference the byte loop below finds the exact position.
    for (; i + 8 <= both; i += 8) {
        uint64_t x = 0, y = 0;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if ((x ^ y) & kStyleBits) break;
    }
    for (; i < both; ++i)
        if ((a[i] ^ b[i]) & 0x3F) return i;
    // One string ends here and the other goes on, so the next character has a style in only one of
    // them. With lengths 5 and 8 and count 10 the answer is 5; with 5 and 5 it is 10.
    if (both < count && (a.size() > both || b.size() > both)) return both;
    return count;
}

// Whether two attribute strings give every character the same style: the bits above it mark
// brackets and misspelt words, which move as the caret does and change no width.
bool SameStyles(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StylesSameUpTo(a, b, a.size()) == a.size();
}
} // namespace

// Returns running widths: steps[k] is the width of the first k * kWidthStep columns. stepStored[k]
// is the stored index of the character starting at that column, or -1 when the column falls inside
// a tab. The reference is to the single cached line, so a call for another line overwrites what it
// refers to.
const std::vector<long long>& TDisplayLayout::LineWidthSteps(int line) const {
    const TCustomMemoSource& model = Source();
    const TDCStringListEx& store = model.LineStore();
    const std::string& stored = store.RawRef(line);
    const std::string& attributes = StoredAttributes(model, line);
    TLineWidths& cache = lineWidths_;
    const uint64_t stamp = store.TextStamp();
    // Everything a width depends on besides the text and its styles. If one of these differs, no
    // cached step can be kept.
    const bool sameMeasure = cache.line == line && cache.store == &store && cache.metrics == metrics_ &&
                             cache.metricsGeneration == metrics_->Generation() && cache.tabStops == model.TabStops() &&
                             !cache.steps.empty();
    // The styles change without a change of the text (the colouring runs later): they are
    // compared, which costs far less than measuring again.
    if (sameMeasure && cache.stamp == stamp &&
        ((cache.checked && widthsHeld_ > 0) || SameStyles(cache.attributes, attributes))) {
        // Within a TWidthsHeld scope, one comparison of the styles is enough and later calls skip
        // it. The styles must therefore not change while such a scope is open.
        cache.checked = widthsHeld_ > 0;
        return cache.steps;
    }
    // What still holds: the steps before the first character whose text or style changed.
    // Typing along a long line then measures from the step before the typed character on.
    size_t kept = 0;
    if (sameMeasure) {
        // With the text unchanged, all of it counts as the same; otherwise only the part before
        // the first edit. The style comparison can then shorten that further.
        const size_t same = cache.stamp == stamp ? stored.size() : static_cast<size_t>(store.UnchangedBefore(line, cache.stamp));
        kept = StylesSameUpTo(cache.attributes, attributes, std::min(same, stored.size()));
    }
    size_t step = 0;
    if (kept > 0) {
        // The last step that starts at a character, not inside a tab, at or before it.
        step = cache.stepStored.size() - 1;
        while (step > 0 && (cache.stepStored[step] < 0 || static_cast<size_t>(cache.stepStored[step]) > kept)) --step;
    }
    cache.checked = widthsHeld_ > 0;
    cache.line = line;
    cache.store = &store;
    cache.stamp = stamp;
    cache.metrics = metrics_;
    cache.metricsGeneration = metrics_->Generation();
    cache.tabStops = model.TabStops();
    if (step == 0) {
        cache.steps.assign(1, 0);
        cache.stepStored.assign(1, 0);
    } else {
        // Drops the steps after the resumed one; the loop below appends them again.
        cache.steps.resize(step + 1);
        cache.stepStored.resize(step + 1);
    }
    const size_t from = static_cast<size_t>(cache.stepStored[step]);
    // Only the styles from there on are copied: the ones before are the same.
    if (step == 0) {
        cache.attributes = attributes;
    } else {
        // The bytes kept may differ from the new ones in their two upper bits, which does no harm
        // because style comparisons mask them out. The attributes can also end before `from`, and
        // then nothing is copied.
        cache.attributes.resize(attributes.size());
        if (attributes.size() > from)
            std::memcpy(cache.attributes.data() + from, attributes.data() + from, attributes.size() - from);
    }
    cache.steps.reserve(stored.size() / kWidthStep + 2);
    cache.stepStored.reserve(stored.size() / kWidthStep + 2);
    // The advances of each style asked for once, not through a call per character.
    std::array<std::optional<std::array<int, 256>>, 65> advances;
    auto table = [&](int style) -> const std::array<int, 256>& {
        auto& t = advances[static_cast<size_t>(style + 1)];
        if (!t) {
            t.emplace();
            for (int b = 0; b < 256; ++b) (*t)[static_cast<size_t>(b)] = metrics_->CharAdvance(static_cast<unsigned char>(b), style);
        }
        return *t;
    };
    // Direct pointers into the tables for the inner loop. They stay valid because the array of
    // tables has a fixed size and each table is filled only once.
    std::array<const int*, 64> styleAdvances{};
    const auto* text = reinterpret_cast<const unsigned char*>(stored.data());
    const auto* styles = reinterpret_cast<const unsigned char*>(attributes.data());
    const size_t n = stored.size();
    const size_t styled = std::min(attributes.size(), n);
    long long width = cache.steps[step];
    int column = static_cast<int>(step) * kWidthStep;
    int nextStep = column + kWidthStep;
    for (size_t i = from; i < n;) {
        // The step is recorded before the character at its column is added, so its width covers
        // only the columns before it.
        if (column == nextStep) {
            cache.steps.push_back(width);
            cache.stepStored.push_back(static_cast<int>(i));
            nextStep += kWidthStep;
        }
        if (text[i] == '\t') {
            const int next = model.NextTabStop(column);
            const int blank = table(i < styled ? styles[i] & 0x3F : -1)[' '];
            // A tab is measured as blanks in its own style, as DisplayCells shows it. It can cross
            // a step column, which is then recorded with -1 because no character starts there.
            for (; column < next; ++column) {
                if (column == nextStep) {
                    cache.steps.push_back(width);
                    cache.stepStored.push_back(-1);
                    nextStep += kWidthStep;
                }
                width += blank;
            }
            ++i;
            continue;
        }
        // Characters up to the next step or tab.
        size_t end = std::min(n, i + static_cast<size_t>(nextStep - column));
        if (const void* tab = std::memchr(text + i, '\t', end - i)) end = static_cast<size_t>(static_cast<const unsigned char*>(tab) - text);
        long long sum = 0;
        size_t j = i;
        for (const size_t stop = std::min(end, styled); j < stop; ++j) {
            const unsigned style = styles[j] & 0x3Fu;
            const int* advance = styleAdvances[style];
            if (!advance) advance = styleAdvances[style] = table(static_cast<int>(style)).data();
            sum += advance[text[j]];
        }
        // Characters past the end of the attributes are measured without a style.
        if (j < end) {
            const std::array<int, 256>& advance = table(-1);
            for (; j < end; ++j) sum += advance[text[j]];
        }
        width += sum;
        column += static_cast<int>(end - i);
        i = end;
    }
    // The line ends exactly on a step column, which the loop would have recorded only on meeting
    // another character.
    if (column == nextStep) {
        cache.steps.push_back(width);
        cache.stepStored.push_back(static_cast<int>(n));
    }
    return cache.steps;
}

// Takes the nearest step at or before the column and measures only the cells after it. With a step
// of 256, column 600 would start from steps[2] at column 512 and measure 88 cells. A column past
// the line's end counts as the end.
long long TDisplayLayout::WidthUpTo(int line, int column) const {
    const std::vector<long long>& steps = LineWidthSteps(line);
    column = std::clamp(column, 0, DisplayLength(line));
    const size_t step = std::min(static_cast<size_t>(column / kWidthStep), steps.size() - 1);
    const int from = static_cast<int>(step) * kWidthStep;
    std::string text, styles, marks;
    DisplayCells(line, from, column, '\0', '\0', text, styles, marks);
    return steps[step] + MeasureWidth(text, styles, 0, static_cast<int>(text.size()), 0);
}

// Scopes can nest, as they only count up and down on the layout. Comparing the styles of a long
// line is then done once for several width queries.
TDisplayLayout::TWidthsHeld::TWidthsHeld(const TDisplayLayout& layout) : layout_(layout) { ++layout_.widthsHeld_; }

TDisplayLayout::TWidthsHeld::~TWidthsHeld() {
    // When the last scope ends, the next query must compare the styles again, since they may
    // change from now on.
    if (--layout_.widthsHeld_ == 0) layout_.lineWidths_.checked = false;
}

// Width of the columns from `from` up to `to`; columns past the text add nothing. A long
// proportional line is answered as the difference of two running widths.
long long TDisplayLayout::ColumnsWidth(int line, int from, int to) const {
    if (to <= from) return 0;
    if (MonoMode() || Source().LineStore().RawRef(line).size() < TCustomMemoSource::kIndexedLineLength) {
        std::string text, styles;
        DisplayTextAndStyles(line, text, styles);
        from = std::max(from, 0);
        return MeasureWidth(text, styles, from, std::min(to, static_cast<int>(text.size())) - from, 0);
    }
    const TWidthsHeld held(*this);
    return WidthUpTo(line, to) - (from > 0 ? WidthUpTo(line, from) : 0);
}

// Gives the fit that FitChars would find on the whole line, but for a long proportional line reads
// only the cells around the place where the room ends.
TTextFit TDisplayLayout::FitColumns(int line, int from, int indent, int room, bool wholeOnly) const {
    from = std::max(from, 0);
    if (MonoMode() || Source().LineStore().RawRef(line).size() < TCustomMemoSource::kIndexedLineLength) {
        std::string text, styles;
        DisplayTextAndStyles(line, text, styles);
        return FitChars(text, styles, from, indent, room, wholeOnly);
    }
    // The indent blanks first, as FitChars takes them.
    const int blank = std::max(metrics_->CharAdvance(' ', 0), 1);
    const int blanks = std::max(indent, 0);
    if (room <= 0) return {};
    // The indent alone overfills the room, so the fit ends within it and the text is not needed.
    // The product is 64-bit because a large indent could overflow int.
    if (static_cast<long long>(blanks) * blank > room) return FitChars({}, {}, 0, blanks, room, wholeOnly);
    const int left = room - blanks * blank;
    // The last step whose column is not before `from` and that still fits wholly: the fit ends
    // within the step after it.
    const TWidthsHeld held(*this);
    // The reference stays valid through the WidthUpTo calls below: they ask for the same line
    // within the held scope, so the cache is returned as it is.
    const std::vector<long long>& steps = LineWidthSteps(line);
    const int length = DisplayLength(line);
    // Running widths count from column 0; subtracting this one makes them count from `from`.
    const long long base = WidthUpTo(line, from);
    size_t step = static_cast<size_t>(from / kWidthStep) + 1;
    while (step < steps.size() && steps[step] - base <= left) ++step;
    // The loop stops at the first step that does not fit, so the one before it is wanted. That one
    // may lie before `from`, which the next line corrects.
    --step;
    const int start = std::max(from, static_cast<int>(step) * kWidthStep);
    const long long before = WidthUpTo(line, start) - base;
    // If another step follows, it did not fit, so the room runs out within these cells. After the
    // last step the cells go up to the line's end.
    const int end = step + 1 < steps.size() ? std::min(length, (static_cast<int>(step) + 1) * kWidthStep + 1) : length;
    std::string text, styles, marks;
    DisplayCells(line, start, end, '\0', '\0', text, styles, marks);
    // The cells read reach past the room (one more for a character half in it), so blanks
    // after the text are counted only at the line's end.
    const TTextFit rest = FitChars(text, styles, 0, 0, static_cast<int>(left - before), wholeOnly);
    TTextFit fit;
    // The columns from `from` to `start` were not fitted one by one but are known to fit, so they
    // are added to the count here and their width through `before`.
    fit.Count = blanks + (start - from) + rest.Count;
    fit.Width = blanks * blank + static_cast<int>(before) + rest.Width;
    return fit;
}

} // namespace editor
