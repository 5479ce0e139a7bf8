// ReplaceWholeText: the lines of a new whole text matched to the model's, the differing runs
// narrowed to the characters that differ and edited from the bottom up.
#include "editor/model/whole_text.h"

#include <optional>

#include <algorithm>
#include <unordered_map>
#include <cstring>
#include <string>
#include <vector>

#include "editor/model/edit_step.h"
#include "editor/model/literal_mask.h"
#include "foundation/text_replace.h"

namespace editor {

namespace {

// How far ahead (old and new lines together) a changed run looks for the next equal pair.
constexpr int kLookAhead = 16;
// How far (old and new characters together) a changed place looks for the texts to meet
// again, how many equal characters make that meeting sure, and how far a long insertion
// or deletion is looked for.
constexpr size_t kNear = 64;
constexpr size_t kSure = 8;
constexpr size_t kFar = 1 << 16;
// Unchanged runs shorter than this between two changes are changed with them, unless they
// hold a line break or a reference (whose records stay only while they are not touched).
constexpr size_t kMergeGap = 4;

struct TChangedRun {
    int oldStart, oldCount, newStart, newCount;
};

// The references that are text of a whole text, as (line, stored column), ascending.
struct TLineLiterals {
    std::vector<std::pair<int, int>> at;
    // The columns of `line`'s references as [first, last) of `at`.
    std::pair<size_t, size_t> Of(int line) const {
        const auto first = std::lower_bound(at.begin(), at.end(), std::make_pair(line, -1));
        auto last = first;
        while (last != at.end() && last->first == line) ++last;
        return {static_cast<size_t>(first - at.begin()), static_cast<size_t>(last - at.begin())};
    }
    // Whether lines [from, to) hold any.
    bool Any(int from, int to) const {
        const auto first = std::lower_bound(at.begin(), at.end(), std::make_pair(from, -1));
        return first != at.end() && first->first < to;
    }
    bool Holds(int line, int column) const { return std::binary_search(at.begin(), at.end(), std::make_pair(line, column)); }
};

// Whether line `a` of `x` and line `b` of `y` have their references as text at the same columns.
bool SameLiterals(const TLineLiterals& x, int a, const TLineLiterals& y, int b) {
    if (x.at.empty() && y.at.empty()) return true;
    const auto [x0, x1] = x.Of(a);
    const auto [y0, y1] = y.Of(b);
    if (x1 - x0 != y1 - y0) return false;
    for (size_t k = 0; k < x1 - x0; ++k)
        if (x.at[x0 + k].second != y.at[y0 + k].second) return false;
    return true;
}

// The references the model holds as text.
TLineLiterals ModelLiterals(const TCustomMemoSource& model) {
    TLineLiterals literals;
    if (!model.LiteralReferenceHook) return literals;
    const TDCStringListEx& store = model.LineStore();
    for (int line = 0; line < store.Count(); ++line) {
        const std::string& text = store.RawRef(line);
        for (size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
            const int length = CharacterReferenceAt(text, at);
            if (length <= 0) continue;
            if (model.IsLiteralReferenceAt(line, model.LineColumns(line).Display(static_cast<int>(at))))
                literals.at.push_back({line, static_cast<int>(at)});
            at += static_cast<size_t>(length) - 1;
        }
    }
    return literals;
}

// The lines of `text` in the form the model stores them; the references at `offsets` of the
// text go to `literals` as the places they get in those lines.
std::vector<std::string> StoredLines(const TCustomMemoSource& model, std::string_view text,
                                     const std::vector<size_t>* offsets = nullptr, TLineLiterals* literals = nullptr) {
    std::vector<std::string> lines;
    size_t from = 0, next = 0;
    const auto line = [&](size_t end) {
        const std::string_view piece = text.substr(from, end - from);
        for (; offsets && next < offsets->size() && (*offsets)[next] < end; ++next) {
            const size_t at = (*offsets)[next];
            if (at < from) continue;
            literals->at.push_back({static_cast<int>(lines.size()), static_cast<int>(model.StoreForm(piece.substr(0, at - from)).size())});
        }
        lines.push_back(model.StoreForm(piece));
    };
    while (from < text.size()) {
        const size_t at = static_cast<size_t>(foundation::NextLineBreak(text.data() + from, text.data() + text.size()) - text.data());
        if (at == text.size()) {
            line(text.size());
            return lines;
        }
        line(at);
        from = at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
    }
    if (!text.empty()) lines.emplace_back();  // a final break: an empty last line
    return lines;
}

// The runs of lines that differ between n old and m new lines, `same` telling equal pairs.
template <typename Same>
std::vector<TChangedRun> MatchedRuns(int n, int m, const Same& same) {
    std::vector<TChangedRun> runs;
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        // The nearest equal pair ahead ends the run; without one, a line against a line.
        int a = j == m ? n - i : std::min(1, n - i);
        int b = i == n ? m - j : std::min(1, m - j);
        bool found = false;
        for (int d = 1; d <= kLookAhead && !found; ++d)
            for (int x = 0; x <= d && !found; ++x)
                if (i + x < n && j + d - x < m && same(i + x, j + d - x)) {
                    a = x;
                    b = d - x;
                    found = true;
                }
        if (!runs.empty() && runs.back().oldStart + runs.back().oldCount == i &&
            runs.back().newStart + runs.back().newCount == j) {
            runs.back().oldCount += a;
            runs.back().newCount += b;
        } else {
            runs.push_back({i, a, j, b});
        }
        i += a;
        j += b;
    }
    return runs;
}

std::vector<TChangedRun> ChangedRuns(const TDCStringListEx& store, const std::vector<std::string>& lines,
                                     const TLineLiterals& oldLiterals, const TLineLiterals& newLiterals) {
    return MatchedRuns(store.Count(), static_cast<int>(lines.size()), [&](int a, int b) {
        return store.RawRef(a) == lines[static_cast<size_t>(b)] && SameLiterals(oldLiterals, a, newLiterals, b);
    });
}

std::string Joined(const std::vector<std::string>& lines, int from, int count, const char* separator = "\r\n") {
    std::string out;
    size_t size = 0;
    for (int k = from; k < from + count; ++k) size += lines[static_cast<size_t>(k)].size() + 2;
    out.reserve(size);
    for (int k = from; k < from + count; ++k) {
        if (k > from) out += separator;
        out += lines[static_cast<size_t>(k)];
    }
    return out;
}

// Where the texts meet again after a difference at a[i], b[j]: x characters of a and y
// of b changed.
struct TMeeting {
    size_t x = 0, y = 0;
    bool found = false;
};

TMeeting NextMeeting(std::string_view a, std::string_view b, size_t i, size_t j) {
    const size_t n = a.size(), m = b.size();
    const auto equalRun = [&](size_t p, size_t q) {
        size_t k = 0;
        while (k < kSure && p + k < n && q + k < m && a[p + k] == b[q + k]) ++k;
        return k;
    };
    // Sure: enough equal characters, or equal characters up to both ends.
    const auto sure = [&](size_t p, size_t q, size_t k) { return k == kSure || (k > 0 && p + k == n && q + k == m); };
    // One character for another (a letter's case, a letter for its plain form).
    if (i + 1 <= n && j + 1 <= m && sure(i + 1, j + 1, equalRun(i + 1, j + 1))) return {1, 1, true};
    // A long run put in or taken away: the next characters found further on (near the
    // end, what is left of the other text).
    size_t inA = std::string_view::npos, inB = std::string_view::npos;
    bool looked = false;
    const auto anchored = [&](size_t limitA, size_t limitB, TMeeting& out) {
        if (!looked) {
            looked = true;
            const size_t anchorA = std::min(kSure * 2, m - j), anchorB = std::min(kSure * 2, n - i);
            if (anchorA >= 4) inA = a.substr(i, kFar).find(b.substr(j, anchorA));
            if (anchorB >= 4) inB = b.substr(j, kFar).find(a.substr(i, anchorB));
        }
        const bool a1 = inA != std::string_view::npos && inA <= limitA;
        const bool b1 = inB != std::string_view::npos && inB <= limitB;
        if (a1 && (!b1 || inA <= inB)) out = {inA, 0, true};
        else if (b1) out = {0, inB, true};
        return a1 || b1;
    };
    // First within the lines at hand (their breaks then stay), then across them. A line
    // end is only looked for as far as a meeting is (a whole long line each time would make
    // many changes on one line cost its length each).
    const size_t reach = std::max(kNear, kFar) + 1;
    const size_t restA = a.substr(i, reach).find('\n'), restB = b.substr(j, reach).find('\n');
    const size_t lineA = restA == std::string_view::npos ? std::min(n - i, reach) : restA;
    const size_t lineB = restB == std::string_view::npos ? std::min(m - j, reach) : restB;
    TMeeting weak;
    size_t weakRun = 0;
    for (int pass = 0; pass < 2; ++pass) {
        const bool within = pass == 0;
        for (size_t d = 1; d <= kNear; ++d) {
            for (size_t x = 0; x <= d; ++x) {
                const size_t y = d - x;
                if (i + x > n || j + y > m) continue;
                if (within ? x > lineA || y > lineB : x <= lineA && y <= lineB) continue;
                // Only a full run ends the search: a short one reaching the ends may be a
                // worse meeting than a longer one nearer.
                const size_t k = equalRun(i + x, j + y);
                if (k == kSure) return {x, y, true};
                if (k > weakRun) {
                    weak = {x, y, true};
                    weakRun = k;
                }
            }
            // A meeting near with a run longer than the way to it is good enough.
            if (weakRun >= d + 2) return weak;
        }
        if (within) {
            // Any meeting within the lines beats one across them.
            TMeeting far;
            if (weakRun >= 2) return weak;
            if (anchored(lineA, lineB, far)) return far;
            if (weak.found) return weak;
        }
    }
    TMeeting far;
    if (anchored(kFar, kFar, far)) return far;
    return weak;
}

// Reference (its '&' or `mark`), line break or tab in a[from, to): a change never takes one
// along that it does not change.
bool HoldsMark(std::string_view a, size_t from, size_t to, char mark) {
    for (size_t k = from; k < to; ++k)
        if (a[k] == '\n' || a[k] == '&' || a[k] == '\t' || a[k] == mark) return true;
    return false;
}

} // namespace

std::vector<TTextEdit> CharacterEdits(std::string_view a, std::string_view b, char mark) {
    return *CharacterEditsUnlessStopped(a, b, mark, {});
}

std::optional<std::vector<TTextEdit>> CharacterEditsUnlessStopped(std::string_view a, std::string_view b, char mark,
                                                                  const std::function<bool()>& stop) {
    std::vector<TTextEdit> edits;
    const size_t n = a.size(), m = b.size();
    size_t i = 0, j = 0;
    const auto add = [&](TTextEdit e) {
        if (!edits.empty()) {
            TTextEdit& last = edits.back();
            if (e.OldFrom - last.OldTo < kMergeGap && !HoldsMark(a, last.OldTo, e.OldFrom, mark)) {
                last.OldTo = e.OldTo;
                last.NewTo = e.NewTo;
                return;
            }
        }
        edits.push_back(e);
    };
    for (unsigned step = 1;; ++step) {
        // A step may look kFar characters ahead: asked every few hundred, Stop is seen in
        // milliseconds.
        if (stop && step % 256 == 0 && stop()) return std::nullopt;
        while (i < n && j < m && a[i] == b[j]) {
            ++i;
            ++j;
        }
        if (i == n && j == m) break;
        if (i == n || j == m) {
            add({i, n, j, m});
            break;
        }
        TMeeting meet = NextMeeting(a, b, i, j);
        if (!meet.found) {
            // Nothing alike near: the rest of both lines changed.
            const size_t x = a.find('\n', i), y = b.find('\n', j);
            meet.x = (x == std::string_view::npos ? n : x) - i;
            meet.y = (y == std::string_view::npos ? m : y) - j;
        }
        add({i, i + meet.x, j, j + meet.y});
        i += meet.x;
        j += meet.y;
    }
    return edits;
}

// A byte below the blank other than a tab or break that neither text holds; 0 when both
// hold every one.
char UnusedControlByte(std::string_view a, std::string_view b) {
    bool used[32] = {};
    for (const std::string_view t : {a, b})
        for (const char c : t)
            if (static_cast<unsigned char>(c) < 32) used[static_cast<unsigned char>(c)] = true;
    for (int c = 1; c < 32; ++c)
        if (c != '\t' && c != '\n' && c != '\r' && !used[c]) return static_cast<char>(c);
    return 0;
}

namespace {

// True when the character of `before` at `from` lies inside a reference "&#...;" (the
// longest is ten characters).
bool InsideReference(std::string_view before, size_t from) {
    const size_t back = from >= 16 ? from - 16 : 0;
    for (size_t k = from + 1; k-- > back;) {
        if (before[k] != '&') continue;
        const int length = CharacterReferenceAt(before, k);
        if (length > 0 && k + static_cast<size_t>(length) > from) return true;
    }
    return false;
}

// The edits that change characters for as many others, within a line and away from tabs,
// line breaks and references, as runs for ReplaceInPlace; `taken` marks them.
std::vector<TCustomMemoSource::TInPlaceRun> SameLengthRuns(const TCustomMemoSource& model, int firstLine, size_t firstColumn,
                                                       std::string_view before, std::string_view after,
                                                       const std::vector<TTextEdit>& edits,
                                                       const std::vector<size_t>& starts, std::vector<bool>& taken) {
    std::vector<TCustomMemoSource::TInPlaceRun> runs;
    taken.assign(edits.size(), false);
    for (size_t k = 0; k < edits.size(); ++k) {
        const TTextEdit& e = edits[k];
        const size_t length = e.OldTo - e.OldFrom;
        if (length == 0 || e.NewTo - e.NewFrom != length) continue;
        const std::string_view oldText = before.substr(e.OldFrom, length), newText = after.substr(e.NewFrom, length);
        if (oldText.find_first_of("\t\r\n&") != std::string_view::npos ||
            newText.find_first_of("\t\r\n&") != std::string_view::npos || InsideReference(before, e.OldFrom))
            continue;
        const size_t index = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), e.OldFrom) - starts.begin()) - 1;
        const int line = firstLine + static_cast<int>(index);
        const size_t stored = e.OldFrom - starts[index] + (index == 0 ? firstColumn : 0);
        if (!model.IsLineWritable(line)) continue;
        runs.push_back({line, static_cast<int>(stored), std::string(newText)});
        taken[k] = true;
    }
    return runs;
}

// The edits of `run` (the old text of lines `firstLine`... joined by LF) applied to the
// model from the last up: each changed run of characters deleted and its new text put in.
// False when `stop` said so before all were applied (what was applied stays).
bool ApplyEdits(TCustomMemoSource& model, int firstLine, size_t firstColumn, std::string_view before,
                std::string_view after, const std::vector<TTextEdit>& edits, bool inPlaceAllowed = true,
                const std::function<bool()>& stop = {}) {
    // `after` is in the form the model stores: its tabs go in as they are.
    const TCustomMemoSource::TTabsKept tabs(model);
    // Offsets of `before` to (line, stored column).
    std::vector<size_t> starts{0};
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k] == '\n') starts.push_back(k + 1);
    const auto indexOf = [&](size_t offset) {
        return static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), offset) - starts.begin()) - 1;
    };
    const auto storedAt = [&](size_t offset, size_t index) { return offset - starts[index] + (index == 0 ? firstColumn : 0); };
    const auto point = [&](size_t offset) {
        const size_t index = indexOf(offset);
        const int line = firstLine + static_cast<int>(index);
        const size_t stored = storedAt(offset, index);
        return TPoint{model.StoredToDisplayColumn(model.LineStore().RawRef(line), static_cast<int>(stored)), line};
    };
    // Characters changed for as many others (a letter's case, a word for one as long) go
    // in place first, all in one edit; their places hold for the rest, which do not move
    // what lies before them.
    std::vector<bool> inPlace;
    if (std::vector<TCustomMemoSource::TInPlaceRun> runs = SameLengthRuns(model, firstLine, firstColumn, before, after, edits, starts, inPlace);
        !inPlaceAllowed || runs.empty() || !model.ReplaceInPlace(runs))
        inPlace.assign(edits.size(), false);
    // An edit inside its line that puts in no tab or break.
    const auto withinLine = [&](const TTextEdit& e) {
        return before.substr(e.OldFrom, e.OldTo - e.OldFrom).find('\n') == std::string_view::npos &&
               after.substr(e.NewFrom, e.NewTo - e.NewFrom).find_first_of("\t\r\n") == std::string_view::npos;
    };
    // The caret after a change made inside its line by the primitives (see below): after
    // its new text, where InsertText leaves it.
    std::optional<TPoint> caretAfter;
    int unjoined = -1;  // a line whose edits did not go in as one
    std::vector<TCustomMemoSource::TLineRun> lineRuns;
    for (size_t k = edits.size(); k-- > 0;) {
        if (stop && stop()) return false;
        if (inPlace[k]) continue;
        const TTextEdit* e = &edits[k];
        // The edits of one line go in as one change: a long line is made and coloured once,
        // not once for each edit.
        if (const size_t index = indexOf(e->OldFrom); withinLine(*e) && firstLine + static_cast<int>(index) != unjoined) {
            const int line = firstLine + static_cast<int>(index);
            size_t first = k, count = 1;
            for (size_t q = k; q-- > 0;) {
                if (inPlace[q]) continue;
                if (indexOf(edits[q].OldFrom) != index || !withinLine(edits[q])) break;
                first = q;
                ++count;
            }
            if (count > 1 && model.IsLineWritable(line)) {
                lineRuns.clear();
                lineRuns.reserve(count);
                for (size_t q = first; q <= k; ++q) {
                    if (inPlace[q]) continue;
                    const TTextEdit& d = edits[q];
                    lineRuns.push_back({static_cast<int>(storedAt(d.OldFrom, index)), static_cast<int>(d.OldTo - d.OldFrom),
                                        std::string(after.substr(d.NewFrom, d.NewTo - d.NewFrom))});
                }
                model.ClearSelection();
                if (model.ReplaceRunsInLine(line, lineRuns)) {
                    // As each deletion would: a reference its two sides make is text.
                    int shift = 0;
                    std::vector<int> joints;
                    for (const TCustomMemoSource::TLineRun& run : lineRuns) {
                        if (run.Length > 0) joints.push_back(run.Column + shift);
                        shift += static_cast<int>(run.Text.size()) - run.Length;
                    }
                    for (auto joint = joints.rbegin(); joint != joints.rend(); ++joint) model.KeepReferenceMadeAt(line, *joint);
                    const int caret = lineRuns.front().Column + static_cast<int>(lineRuns.front().Text.size());
                    caretAfter = TPoint{model.LineColumns(line).Display(caret), line};
                    k = first;
                    continue;
                }
            }
            unjoined = line;
        }
        const TPoint from = point(e->OldFrom);
        caretAfter.reset();
        const std::string_view oldText = before.substr(e->OldFrom, e->OldTo - e->OldFrom);
        const std::string_view newText = after.substr(e->NewFrom, e->NewTo - e->NewFrom);
        if (oldText.find('\n') == std::string_view::npos && newText.find_first_of("\t\r\n") == std::string_view::npos &&
            model.IsLineWritable(from.Y) && model.LineStore().RawRef(from.Y).find('\t') == std::string::npos) {
            // Inside a line without tabs (display and stored columns alike): the characters
            // go and come at the caret, without the selection, its caret moves and their undo
            // records (a formatter's page makes hundreds of thousands of such changes).
            model.ClearSelection();
            model.SetCaretPos(from.X, from.Y);
            if (!oldText.empty()) {
                model.DeleteAtCaret(static_cast<int>(oldText.size()));
                model.KeepReferenceMadeAt(from.Y, from.X);
            }
            if (!newText.empty()) model.InsertAtCaret(std::string(newText));
            caretAfter = TPoint{from.X + static_cast<int>(newText.size()), from.Y};
            continue;
        }
        if (e->OldTo > e->OldFrom) {
            const TPoint to = point(e->OldTo);
            model.SetSelection(stStreamSel, from.X, from.Y, to.X, to.Y);
            model.DeleteSelection();
        }
        model.ClearSelection();
        model.SetCaretPos(from.X, from.Y);
        if (e->NewTo > e->NewFrom) model.InsertText(std::string(after.substr(e->NewFrom, e->NewTo - e->NewFrom)));
    }
    if (caretAfter) model.SetCaretPos(caretAfter->X, caretAfter->Y);
    return true;
}

} // namespace

namespace {

// Lines for as many lines where every changed line keeps its length and every run of
// changed characters may change in place: those runs go in as one edit, without the
// character diff of the whole text. False, nothing done, otherwise.
bool ReplaceLinesInPlace(TCustomMemoSource& model, const std::vector<std::string>& lines) {
    const TDCStringListEx& store = model.LineStore();
    // Each run of differing characters of each line, to `take` (false: stop).
    const auto eachRun = [&](const auto& take) {
        for (int line = 0; line < store.Count(); ++line) {
            const std::string& before = store.RawRef(line);
            const std::string& after = lines[static_cast<size_t>(line)];
            if (before.size() != after.size()) return false;
            if (std::memcmp(before.data(), after.data(), before.size()) == 0) continue;
            for (size_t k = 0; k < before.size();) {
                if (before[k] == after[k]) {
                    ++k;
                    continue;
                }
                size_t end = k;
                while (end < before.size() && before[end] != after[end]) ++end;
                if (!take(line, k, std::string_view(before.data() + k, end - k), std::string_view(after.data() + k, end - k)))
                    return false;
                k = end;
            }
        }
        return true;
    };
    // Counted first, so that the runs take one block of their size (a page may hold a
    // million of them, and fresh memory is what costs).
    size_t count = 0;
    if (!eachRun([&](int line, size_t k, std::string_view oldText, std::string_view newText) {
            ++count;
            return oldText.find_first_of("\t&") == std::string_view::npos &&
                   newText.find_first_of("\t&") == std::string_view::npos &&
                   !InsideReference(store.RawRef(line), k) && model.IsLineWritable(line);
        }))
        return false;
    if (count == 0) return true;
    std::vector<TCustomMemoSource::TInPlaceRun> runs;
    runs.reserve(count);
    eachRun([&](int line, size_t k, std::string_view, std::string_view newText) {
        runs.push_back({line, static_cast<int>(k), std::string(newText)});
        return true;
    });
    TEditStep step(model);
    if (!model.ReplaceInPlace(runs)) return false;
    model.ClearSelection();
    return true;
}

} // namespace

namespace {


// `text` (lines `first`... joined by '\n') with the '&' of each reference that is text
// replaced by `mark`.
void MarkLiterals(std::string& text, int first, int count, const TLineLiterals& literals, char mark) {
    size_t lineStart = 0;
    int line = first;
    const auto lower = [&](int l) {
        return static_cast<size_t>(std::lower_bound(literals.at.begin(), literals.at.end(), std::make_pair(l, -1)) -
                                   literals.at.begin());
    };
    for (size_t k = lower(first), end = lower(first + count); k < end; ++k) {
        while (line < literals.at[k].first) {
            lineStart = text.find('\n', lineStart) + 1;
            ++line;
        }
        text[lineStart + static_cast<size_t>(literals.at[k].second)] = mark;
    }
}

// The offset of each line of a text whose lines are joined by '\n'.
std::vector<size_t> LineStarts(std::string_view text) {
    std::vector<size_t> starts{0};
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n') starts.push_back(k + 1);
    return starts;
}

// True when `a` can be made from `b` by taking characters out, letter case aside.
bool IsSubsequence(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    size_t j = 0;
    for (size_t i = 0; i < a.size(); ++i, ++j) {
        while (j < b.size() && lower(b[j]) != lower(a[i])) ++j;
        if (j == b.size()) return false;
    }
    return true;
}

// Whether `after` has the lines of `before` (both joined by '\n'), each with characters only
// taken out or only put in: tags taken out, every line wrapped, a case changed.
bool LinesForLines(std::string_view before, std::string_view after) {
    if (std::count(before.begin(), before.end(), '\n') != std::count(after.begin(), after.end(), '\n')) return false;
    size_t i = 0, j = 0;
    while (true) {
        const size_t x = before.find('\n', i), y = after.find('\n', j);
        const std::string_view a = before.substr(i, x == std::string_view::npos ? std::string_view::npos : x - i);
        const std::string_view b = after.substr(j, y == std::string_view::npos ? std::string_view::npos : y - j);
        if (!IsSubsequence(a, b) && !IsSubsequence(b, a)) return false;
        if (x == std::string_view::npos) return true;
        i = x + 1;
        j = y + 1;
    }
}

// The kind of each break of `after` (the new text of lines from `firstLine` on, joined by
// '\n') made from `before` by `edits`: an untouched break keeps its kind, a break the edits
// put in takes one they took out, else the kind of the line it is put into.
std::vector<uint8_t> NewBreakKinds(const TCustomMemoSource& model, int firstLine, std::string_view before,
                                   std::string_view after, const std::vector<TTextEdit>& edits) {
    std::vector<uint8_t> kinds;
    int oldLine = firstLine;  // the old line at `i`
    size_t i = 0, j = 0;
    const auto kindOf = [&](int line) {
        const TStringItem* item = model.GetLineItem(line);
        return item ? item->BreakKind : uint8_t{lbUsual};
    };
    const auto same = [&](size_t oldTo) {
        for (; i < oldTo; ++i, ++j)
            if (before[i] == '\n') kinds.push_back(kindOf(oldLine++));
    };
    for (const TTextEdit& e : edits) {
        same(e.OldFrom);
        std::vector<uint8_t> taken;
        const uint8_t own = kindOf(oldLine);
        for (; i < e.OldTo; ++i)
            if (before[i] == '\n') taken.push_back(kindOf(oldLine++));
        size_t next = 0;
        for (j = e.NewFrom; j < e.NewTo; ++j)
            if (after[j] == '\n') kinds.push_back(next < taken.size() ? taken[next++] : own);
    }
    same(before.size());
    return kinds;
}

void ReplaceWholeTextWith(TCustomMemoSource& model, std::string_view text, const std::vector<size_t>* offsets,
                          TSameLengthChanges sameLength) {
    // The new text is the page as the command left it: a tab in it, the page's own or the
    // command's, stays a tab, and a line the command did not change is equal to the old one.
    const TCustomMemoSource::TTabsKept tabs(model);
    const TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    TLineLiterals oldLiterals, newLiterals;
    if (offsets && model.LiteralReferenceHook) oldLiterals = ModelLiterals(model);
    else offsets = nullptr;
    std::vector<std::string> lines = StoredLines(model, text, offsets, &newLiterals);
    if (n > 0) {
        if (lines.empty()) lines.emplace_back();  // an empty text is one empty line here
        const bool hadFinal = n > 1 && store.RawRef(n - 1).empty();
        const bool hasFinal = lines.size() > 1 && lines.back().empty();
        if (hadFinal && !hasFinal) lines.emplace_back();
        else if (!hadFinal && hasFinal) lines.pop_back();
        if (lines.size() == 1 && lines[0].empty()) lines.clear();  // and the model has no lines then
    }
    const int m = static_cast<int>(lines.size());
    // The new lines whose references that are text may differ from what the edits leave.
    std::vector<int> toCheck;
    const auto keepLiterals = [&] {
        if (!offsets) return;
        for (const int line : toCheck) {
            if (line < 0 || line >= model.GetLineCount()) continue;
            const std::string& stored = store.RawRef(line);
            for (size_t at = stored.find("&#"); at != std::string::npos; at = stored.find("&#", at + 1)) {
                const int length = CharacterReferenceAt(stored, at);
                if (length <= 0) continue;
                const int display = model.LineColumns(line).Display(static_cast<int>(at));
                const bool wanted = newLiterals.Holds(line, static_cast<int>(at));
                const bool literal = model.IsLiteralReferenceAt(line, display);
                if (wanted && !literal && model.ReferenceTypedHook) model.ReferenceTypedHook(model, line, display);
                else if (!wanted && literal && model.ReferenceDroppedHook) model.ReferenceDroppedHook(model, line, display);
                at += static_cast<size_t>(length) - 1;
            }
        }
    };
    // A reference that changes its kind is edited (taken out and put in again), so that Undo
    // brings its kind back: no line may then go in place alone.
    bool kindsChange = false;
    for (int line = 0; offsets && line < std::min(m, n) && !kindsChange; ++line)
        kindsChange = !SameLiterals(oldLiterals, line, newLiterals, line);
    if (sameLength == TSameLengthChanges::InPlace && m == n && !kindsChange && ReplaceLinesInPlace(model, lines)) return;
    const std::vector<TChangedRun> runs = ChangedRuns(store, lines, oldLiterals, newLiterals);
    if (runs.empty()) return;
    TEditStep step(model);
    // Many places edited (a formatter's page): their lines are coloured once, when next
    // read, instead of at every edit.
    constexpr size_t kManyPlaces = 64;
    const auto manyPlaces = [&](size_t places) {
        if (places > kManyPlaces) model.DeferColouring();
    };
    size_t changedLines = 0;
    for (const TChangedRun& run : runs) changedLines += static_cast<size_t>(run.oldCount + run.newCount);
    manyPlaces(changedLines);
    for (const TChangedRun& run : runs) {
        for (int k = std::max(run.newStart - 1, 0); k <= run.newStart + run.newCount && k < m; ++k)
            if (toCheck.empty() || toCheck.back() < k) toCheck.push_back(k);
    }
    const auto lineEnd = [&](int line) { return model.GetLineDisplayLength(line); };
    // From the bottom up, so that the runs above keep their line numbers.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const int end = run->oldStart + run->oldCount;
        if (run->oldCount > 0 && run->newCount > 0) {
            // Lines for lines: only the characters that differ change, so that the breaks
            // between and after them and the untouched text keep what they carry.
            std::string before;
            size_t size = 0;
            for (int k = run->oldStart; k < end; ++k) size += store.RawRef(k).size() + 1;
            before.reserve(size);
            for (int k = run->oldStart; k < end; ++k) {
                if (k > run->oldStart) before += '\n';
                before += store.RawRef(k);
            }
            const std::string after = Joined(lines, run->newStart, run->newCount, "\n");
            // A reference that is text never pairs with a stand-in of the same character.
            char mark = '&';
            std::vector<TTextEdit> edits;
            if (offsets && (oldLiterals.Any(run->oldStart, end) || newLiterals.Any(run->newStart, run->newStart + run->newCount))) {
                mark = UnusedControlByte(before, after);
                std::string markedBefore = before, markedAfter = after;
                if (mark) {
                    MarkLiterals(markedBefore, run->oldStart, run->oldCount, oldLiterals, mark);
                    MarkLiterals(markedAfter, run->newStart, run->newCount, newLiterals, mark);
                }
                edits = CharacterEdits(markedBefore, markedAfter, mark ? mark : '&');
            } else {
                edits = CharacterEdits(before, after);
            }
            manyPlaces(edits.size());
            std::vector<uint8_t> kinds = NewBreakKinds(model, run->oldStart, before, after, edits);
            // Line for line, each break is the old break of its number, whichever line the
            // diff took a run from.
            if (run->oldCount == run->newCount && LinesForLines(before, after))
                for (size_t i = 0; i < kinds.size(); ++i) {
                    const TStringItem* item = model.GetLineItem(run->oldStart + static_cast<int>(i));
                    kinds[i] = item ? item->BreakKind : uint8_t{lbUsual};
                }
            ApplyEdits(model, run->oldStart, 0, before, after, edits, sameLength == TSameLengthChanges::InPlace);
            // Each break of the run as its kind should be (a break put in by InsertText is
            // of the usual kind).
            for (size_t i = 0; i < kinds.size(); ++i) {
                const int line = run->oldStart + static_cast<int>(i);
                if (line + 1 < model.GetLineCount() && model.GetLineItem(line)->BreakKind != kinds[i])
                    model.SetLineBreakKind(line, kinds[i]);
            }
            model.ClearSelection();
            continue;
        }
        const std::string joined = Joined(lines, run->newStart, run->newCount);
        if (end < n) {
            // The line after the run stays, with its break.
            if (run->oldCount > 0) {
                model.SetSelection(stStreamSel, 0, run->oldStart, 0, end);
                model.DeleteSelection();
            }
            model.ClearSelection();
            model.SetCaretPos(0, run->oldStart);
            if (run->newCount > 0) model.InsertText(joined + "\r\n");
        } else if (run->newCount > 0) {
            // Lines after the last: its break is a new one.
            model.ClearSelection();
            if (n > 0) model.SetCaretPos(lineEnd(n - 1), n - 1);
            else model.SetCaretPos(0, 0);
            model.InsertText(n > 0 ? "\r\n" + joined : joined);
        } else {
            // The last lines go, and the break before them.
            const int from = std::max(run->oldStart - 1, 0);
            model.SetSelection(stStreamSel, run->oldStart > 0 ? lineEnd(from) : 0, from, lineEnd(n - 1), n - 1);
            model.DeleteSelection();
        }
        model.ClearSelection();
    }
    keepLiterals();
}

} // namespace

void ReplaceWholeText(TCustomMemoSource& model, std::string_view text, TSameLengthChanges sameLength) {
    ReplaceWholeTextWith(model, text, nullptr, sameLength);
}

void ReplaceWholeText(TCustomMemoSource& model, std::string_view text, const std::vector<size_t>& literals,
                      TSameLengthChanges sameLength) {
    ReplaceWholeTextWith(model, text, &literals, sameLength);
}

namespace {

// Whether `text` is the model's lines joined by CR LF.
bool IsModelText(const TCustomMemoSource& model, std::string_view text) {
    const TDCStringListEx& store = model.LineStore();
    size_t at = 0;
    for (int i = 0; i < store.Count(); ++i) {
        if (i > 0) {
            if (text.substr(at, 2) != "\r\n") return false;
            at += 2;
        }
        const std::string& line = store.RawRef(i);
        if (text.size() - at < line.size() || std::memcmp(text.data() + at, line.data(), line.size()) != 0) return false;
        at += line.size();
    }
    return at == text.size();
}

} // namespace

namespace {

// Calls `f` with each character reference of `text`.
template <class F>
void EachReference(std::string_view text, const F& f) {
    for (size_t at = text.find("&#"); at != std::string_view::npos; at = text.find("&#", at + 1)) {
        const int length = CharacterReferenceAt(text, at);
        if (length <= 0) continue;
        f(text.substr(at, static_cast<size_t>(length)));
        at += static_cast<size_t>(length) - 1;
    }
}

} // namespace

bool ReferencesOnlyMoved(std::string_view before, std::string_view after) {
    std::unordered_map<std::string_view, long> count;
    EachReference(after, [&](std::string_view r) { ++count[r]; });
    if (count.empty()) return true;
    EachReference(before, [&](std::string_view r) {
        if (const auto it = count.find(r); it != count.end()) --it->second;
    });
    return std::all_of(count.begin(), count.end(), [](const auto& entry) { return entry.second <= 0; });
}

TChangedText ChangeKeepingLiterals(std::string text, const std::vector<size_t>& literals,
                                   const std::function<std::string(const std::string&)>& change) {
    const TLiteralMask mask(text, literals);
    TChangedText out;
    out.Text = change(text);
    // Without the mask (none to keep, or a text holding every byte that could hide them)
    // the diff alone carries them, unless the result only moved stand-ins.
    out.LiteralsKnown = mask.Active();
    if (out.LiteralsKnown) out.Literals = mask.Restore(out.Text);
    else if (literals.empty()) out.LiteralsKnown = ReferencesOnlyMoved(text, out.Text);
    return out;
}

TChangedText ChangeWholeTextOf(const TCustomMemoSource& model, const std::function<std::string(const std::string&)>& change) {
    const TDCStringListEx& store = model.LineStore();
    size_t size = 0;
    for (int i = 0; i < store.Count(); ++i) size += store.RawRef(i).size() + 2;
    std::string text;
    text.reserve(size);
    for (int i = 0; i < store.Count(); ++i) {
        if (i > 0) text += "\r\n";
        text += store.RawRef(i);
    }
    // The text goes to the command and is freed with it: a page is copied once for the
    // command, and compared with the model's lines afterwards.
    const std::vector<size_t> before = LiteralReferencesIn(model, {0, 0}, text);
    TChangedText out = ChangeKeepingLiterals(std::move(text), before, change);
    out.Changed = !IsModelText(model, out.Text) || (out.LiteralsKnown && out.Literals != before);
    return out;
}

void PutChangedText(TCustomMemoSource& model, const TChangedText& changed) {
    ReplaceWholeTextWith(model, changed.Text, changed.LiteralsKnown ? &changed.Literals : nullptr, TSameLengthChanges::InPlace);
}

std::vector<size_t> LiteralReferencesIn(const TCustomMemoSource& model, TPoint from, std::string_view text) {
    std::vector<size_t> literals;
    if (!model.LiteralReferenceHook || text.find("&#") == std::string_view::npos) return literals;
    const TDCStringListEx& store = model.LineStore();
    int line = from.Y;
    if (line < 0 || line >= store.Count()) return literals;
    size_t lineStart = 0;  // offset in `text` of the line's stored column `column`
    size_t column = static_cast<size_t>(std::max(model.DisplayToStoredColumn(store.RawRef(line), from.X), 0));
    // From one "&#" to the next, the breaks between counted in whole runs: a whole page
    // copied is not walked byte by byte, nor line by line.
    size_t scanned = 0;
    for (size_t amp = text.find("&#"); amp != std::string_view::npos; amp = text.find("&#", amp + 1)) {
        const char* run = text.data() + scanned;
        const size_t length = amp - scanned;
        const auto lf = static_cast<size_t>(std::count(run, run + length, '\n'));
        const auto cr = static_cast<size_t>(std::count(run, run + length, '\r'));
        if (lf + cr > 0) {
            size_t pairs = 0;  // CR LF, one break
            if (lf > 0 && cr > 0)
                for (size_t k = 0; k + 1 < length; ++k) pairs += (run[k] == '\r') & (run[k + 1] == '\n');
            const size_t breaks = lf + cr - pairs;
            if (static_cast<size_t>(line) + breaks >= static_cast<size_t>(store.Count())) return literals;
            line += static_cast<int>(breaks);
            size_t last = length;
            while (run[last - 1] != '\n' && run[last - 1] != '\r') --last;
            lineStart = scanned + last;
            column = 0;
        }
        scanned = amp;
        if (CharacterReferenceAt(text, amp) <= 0) continue;
        const int display = model.LineColumns(line).Display(static_cast<int>(column + amp - lineStart));
        if (model.IsLiteralReferenceAt(line, display)) literals.push_back(amp);
    }
    return literals;
}

void KeepInsertedLiterals(TCustomMemoSource& model, int line, size_t column, std::string_view text,
                          const std::vector<size_t>& literals) {
    if (!model.ReferenceTypedHook) return;
    // Either end of the text may complete a reference with the text beside it: that one is
    // text too, as one a typed character completes.
    const int startLine = line;
    const size_t startColumn = column;
    size_t next = 0, lineStart = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
        if (next < literals.size() && k == literals[next]) {
            // The line as stored: tabs may have become blanks on the way in.
            const size_t at = column + model.StoreForm(text.substr(lineStart, k - lineStart)).size();
            if (line < model.GetLineCount()) {
                const int display = model.LineColumns(line).Display(static_cast<int>(at));
                model.ReferenceTypedHook(model, line, display);
            }
            ++next;
        }
        if (k < text.size() && (text[k] == '\r' || text[k] == '\n')) {
            if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
            ++line;
            lineStart = k + 1;
            column = 0;
        }
    }
    model.KeepReferenceMadeAt(startLine, static_cast<int>(startColumn));
    model.KeepReferenceMadeAt(line, static_cast<int>(column + model.StoreForm(text.substr(lineStart)).size()));
}

void InsertTextKeepingLiterals(TCustomMemoSource& model, const std::string& text, const std::vector<size_t>& literals) {
    const int line = model.GetCaretLine();
    const std::string_view stored =
        line < model.GetLineCount() ? std::string_view(model.LineStore().RawRef(line)) : std::string_view();
    const size_t column = static_cast<size_t>(std::max(model.DisplayToStoredColumn(stored, model.GetCaretColumn()), 0));
    model.InsertText(text);
    KeepInsertedLiterals(model, line, column, text, literals);
}

void InsertMarkedText(TCustomMemoSource& model, const std::string& text, const platform::ClipboardMarks& marks) {
    const int line = model.GetCaretLine();
    InsertTextKeepingLiterals(model, text, marks.literals);
    if (marks.breakKinds.empty()) return;
    size_t breaks = 0;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\r' && text[k] != '\n') continue;
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        ++breaks;
    }
    if (breaks != marks.breakKinds.size()) return;
    // The break after the last piece is the line's own, carried down by the insertion.
    for (size_t i = 0; i < breaks; ++i)
        model.SetLineBreakKind(line + static_cast<int>(i), static_cast<uint8_t>(marks.breakKinds[i]));
}

namespace {

// The marks a paste handler gave, for the one paste running (the main thread's).
struct TRewrittenPaste {
    const TCustomMemoSource* model = nullptr;
    platform::ClipboardMarks marks;
};
TRewrittenPaste& RewrittenPaste() {
    static TRewrittenPaste pending;
    return pending;
}

} // namespace

void SetRewrittenPasteMarks(const TCustomMemoSource& model, platform::ClipboardMarks marks) {
    RewrittenPaste() = {&model, std::move(marks)};
}

bool TakeRewrittenPasteMarks(const TCustomMemoSource& model, platform::ClipboardMarks& marks) {
    TRewrittenPaste& pending = RewrittenPaste();
    const bool given = pending.model == &model;
    if (given) marks = std::move(pending.marks);
    pending = {};
    return given;
}

platform::ClipboardMarks MarksOfText(const TCustomMemoSource& model, TPoint from, std::string_view text) {
    platform::ClipboardMarks marks;
    marks.literals = LiteralReferencesIn(model, from, text);
    int line = from.Y;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] != '\r' && text[k] != '\n') continue;
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        const TStringItem* item = model.GetLineItem(line++);
        marks.breakKinds += static_cast<char>(item ? item->BreakKind : uint8_t{lbUsual});
    }
    if (marks.breakKinds.find_first_not_of(static_cast<char>(lbUsual)) == std::string::npos) marks.breakKinds.clear();
    return marks;
}

void ReplaceTextRange(TCustomMemoSource& model, TPoint from, TPoint to, std::string_view text) {
    const TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    TEditStep step(model);
    if (n == 0 || from.Y >= n) {
        model.ClearSelection();
        model.SetCaretPos(from.X, from.Y);
        model.InsertText(std::string(text));
        return;
    }
    if (to.Y >= n) to = {model.GetLineDisplayLength(n - 1), n - 1};
    const auto stored = [&](TPoint p) {
        const std::string& line = store.RawRef(p.Y);
        return static_cast<size_t>(std::clamp(model.DisplayToStoredColumn(line, p.X), 0, static_cast<int>(line.size())));
    };
    const size_t fromColumn = stored(from), toColumn = stored(to);
    std::string before;
    for (int k = from.Y; k <= to.Y; ++k) {
        const std::string& line = store.RawRef(k);
        const size_t a = k == from.Y ? fromColumn : 0, b = k == to.Y ? toColumn : line.size();
        if (k > from.Y) before += '\n';
        if (b > a) before.append(line, a, b - a);
    }
    // The new text split as InsertText splits it, each line in the form the model stores.
    std::string after;
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size() && text[k] != '\r' && text[k] != '\n') continue;
        after += model.StoreForm(text.substr(start, k - start));
        if (k == text.size()) break;
        after += '\n';
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        start = k + 1;
    }
    // Padding beyond a line end counts as text the old way put in: keep the old way there.
    if (from.X > model.GetLineDisplayLength(from.Y) || (to.Y < n && to.X > model.GetLineDisplayLength(to.Y))) {
        model.SetSelection(stStreamSel, from.X, from.Y, to.X, to.Y);
        model.DeleteSelection();
        model.ClearSelection();
        model.SetCaretPos(from.X, from.Y);
        model.InsertText(std::string(text));
        return;
    }
    // Line for line first, as ReplaceWholeText does: a line the new text holds as it was
    // keeps its break; only the runs of lines that differ are narrowed to their characters,
    // and a break put into one of them takes that line's kind.
    const std::vector<size_t> oldStarts = LineStarts(before), newStarts = LineStarts(after);
    const auto lineOf = [](std::string_view text, const std::vector<size_t>& starts, int k) {
        const size_t a = starts[static_cast<size_t>(k)];
        const size_t b = static_cast<size_t>(k) + 1 < starts.size() ? starts[static_cast<size_t>(k) + 1] - 1 : text.size();
        return text.substr(a, b - a);
    };
    const int oldCount = static_cast<int>(oldStarts.size()), newCount = static_cast<int>(newStarts.size());
    std::vector<TChangedRun> runs = MatchedRuns(oldCount, newCount, [&](int a, int b) {
        return lineOf(before, oldStarts, a) == lineOf(after, newStarts, b);
    });
    // A run only putting lines in or only taking them out takes an equal neighbour along, so
    // that each run is characters for characters; runs that then meet become one.
    std::vector<TChangedRun> merged;
    for (TChangedRun run : runs) {
        if (run.oldCount == 0 || run.newCount == 0) {
            if (run.oldStart > 0 && run.newStart > 0) {
                --run.oldStart;
                --run.newStart;
            }
            ++run.oldCount;
            ++run.newCount;
        }
        if (!merged.empty() && run.oldStart < merged.back().oldStart + merged.back().oldCount) {
            TChangedRun& last = merged.back();
            last.oldCount = std::max(last.oldStart + last.oldCount, run.oldStart + run.oldCount) - last.oldStart;
            last.newCount = std::max(last.newStart + last.newCount, run.newStart + run.newCount) - last.newStart;
        } else {
            merged.push_back(run);
        }
    }
    for (auto run = merged.rbegin(); run != merged.rend(); ++run) {
        const auto span = [&](std::string_view text, const std::vector<size_t>& starts, int first, int count) {
            const size_t a = starts[static_cast<size_t>(first)];
            const std::string_view last = lineOf(text, starts, first + count - 1);
            return text.substr(a, static_cast<size_t>(last.data() - text.data()) + last.size() - a);
        };
        const std::string_view runBefore = span(before, oldStarts, run->oldStart, run->oldCount);
        const std::string_view runAfter = span(after, newStarts, run->newStart, run->newCount);
        const int firstLine = from.Y + run->oldStart;
        const std::vector<TTextEdit> edits = CharacterEdits(runBefore, runAfter);
        const std::vector<uint8_t> kinds = NewBreakKinds(model, firstLine, runBefore, runAfter, edits);
        ApplyEdits(model, firstLine, run->oldStart == 0 ? fromColumn : 0, runBefore, runAfter, edits);
        for (size_t i = 0; i < kinds.size(); ++i) {
            const int line = firstLine + static_cast<int>(i);
            if (line + 1 < model.GetLineCount() && model.GetLineItem(line)->BreakKind != kinds[i])
                model.SetLineBreakKind(line, kinds[i]);
        }
    }
    // The caret after the new text.
    const size_t lastBreak = after.rfind('\n');
    const int line = from.Y + static_cast<int>(std::count(after.begin(), after.end(), '\n'));
    const size_t column = lastBreak == std::string::npos ? fromColumn + after.size() : after.size() - lastBreak - 1;
    model.ClearSelection();
    model.SetCaretPos(model.StoredToDisplayColumn(store.RawRef(line), static_cast<int>(column)), line);
}

namespace {

// True when `a` and `b` start or end alike, or both together, over a few characters (all of
// the shorter one when it is shorter): a line changed at one end or in its middle (a tag
// taken out), or one part of a line split in two.
bool SharesAnEnd(std::string_view a, std::string_view b) {
    const size_t most = std::min(a.size(), b.size());
    const size_t need = std::min<size_t>(4, most);
    if (need == 0) return false;
    size_t start = 0, end = 0;
    while (start < most && a[start] == b[start]) ++start;
    while (end < most - start && a[a.size() - 1 - end] == b[b.size() - 1 - end]) ++end;
    return start + end >= need;
}

// Whether the text `pieces` spell has the lines of `before` (joined by '\n'), each with
// characters only taken out or only put in.
bool IsLineForLine(std::string_view before, const std::vector<TTextPiece>& pieces) {
    std::string spelt;
    spelt.reserve(before.size());
    for (const TTextPiece& piece : pieces) {
        if (piece.Own) {
            const size_t a = std::min(piece.From, before.size()), b = std::clamp(piece.To, a, before.size());
            spelt.append(before, a, b - a);
            continue;
        }
        for (size_t k = 0; k < piece.Text.size(); ++k) {
            if (piece.Text[k] == '\r' && k + 1 < piece.Text.size() && piece.Text[k + 1] == '\n') ++k;
            const char c = piece.Text[k];
            spelt += c == '\r' ? '\n' : piece.Mark && c == piece.Mark ? '&' : c;
        }
    }
    return LinesForLines(before, spelt);
}

// Text of a command's own as the model stores it: breaks as '\n', each line in store form.
std::string StoredPieceText(const TCustomMemoSource& model, std::string_view text) {
    std::string out;
    size_t start = 0;
    for (size_t k = 0; k <= text.size(); ++k) {
        if (k < text.size() && text[k] != '\r' && text[k] != '\n') continue;
        out += model.StoreForm(text.substr(start, k - start));
        if (k == text.size()) break;
        out += '\n';
        if (text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
        start = k + 1;
    }
    return out;
}

} // namespace

std::string RangeText(const TCustomMemoSource& model, TPoint from, TPoint to) {
    const TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    std::string text;
    if (n == 0 || from.Y >= n) return text;
    if (to.Y >= n) to = {model.DisplayLength(store.RawRef(n - 1)), n - 1};
    size_t size = 0;
    for (int k = from.Y; k <= to.Y; ++k) size += store.RawRef(k).size() + 1;
    text.reserve(size);
    for (int k = from.Y; k <= to.Y; ++k) {
        const std::string& line = store.RawRef(k);
        const auto column = [&](int x) {
            return static_cast<size_t>(std::clamp(model.DisplayToStoredColumn(line, x), 0, static_cast<int>(line.size())));
        };
        const size_t a = k == from.Y ? column(from.X) : 0, b = k == to.Y ? column(to.X) : line.size();
        if (k > from.Y) text += '\n';
        if (b > a) text.append(line, a, b - a);
    }
    return text;
}

std::vector<TTextPiece> LinePieces(std::string_view text, const std::vector<size_t>& order) {
    // Line k is text[starts[k], ends[k]); its break, if any, the character at ends[k].
    std::vector<size_t> starts{0}, ends;
    for (size_t k = 0; k < text.size(); ++k)
        if (text[k] == '\n') {
            ends.push_back(k);
            starts.push_back(k + 1);
        }
    const bool finalBreak = !text.empty() && text.back() == '\n';
    if (finalBreak) starts.pop_back();
    else ends.push_back(text.size());
    std::vector<TTextPiece> pieces;
    for (size_t p = 0; p < order.size(); ++p) {
        const size_t k = order[p];
        if (k >= starts.size()) continue;
        const bool hasBreak = ends[k] < text.size();
        const bool wantsBreak = p + 1 < order.size() || finalBreak;
        pieces.push_back(TTextPiece::Run(starts[k], ends[k] + (hasBreak && wantsBreak ? 1 : 0)));
        if (wantsBreak && !hasBreak) pieces.push_back(TTextPiece::New("\n"));
    }
    return pieces;
}

bool ReplaceRangeByPieces(TCustomMemoSource& model, TPoint from, TPoint to, const std::vector<TTextPiece>& pieces,
                          TOwnBreaks ownBreaks, const std::function<bool()>& stop) {
    const TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    if (n == 0 || from.Y >= n) {
        std::string text;
        for (const TTextPiece& piece : pieces)
            if (!piece.Own) text += piece.Text;
        ReplaceTextRange(model, from, to, text);
        return true;
    }
    if (to.Y >= n) to = {model.GetLineDisplayLength(n - 1), n - 1};
    const std::string before = RangeText(model, from, to);
    // What the runs carry: the kinds of the breaks in the range and its text references.
    std::vector<uint8_t> oldKinds;
    for (int k = from.Y; k < to.Y; ++k) oldKinds.push_back(model.GetLineItem(k)->BreakKind);
    const std::vector<size_t> oldLiterals = LiteralReferencesIn(model, from, before);
    // The offsets of the range's breaks: the i-th is the break of oldKinds[i]. A piece finds
    // its first break and reference by a binary search, so many pieces cost no more than
    // the range.
    std::vector<size_t> breaks;
    breaks.reserve(oldKinds.size());
    for (const char* p = before.data(), *end = p + before.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)))) != nullptr; ++p)
        breaks.push_back(static_cast<size_t>(p - before.data()));

    const auto breaksBefore = [&](size_t at) {
        return static_cast<size_t>(std::lower_bound(breaks.begin(), breaks.end(), at) - breaks.begin());
    };
    std::string after;
    after.reserve(before.size());
    std::vector<uint8_t> kinds;
    kinds.reserve(oldKinds.size());
    std::vector<size_t> literals, cut;
    // Where a break of the command's own stands: after the run before it, in the line that
    // run ended in, or in a later line of the range whose text the line the break ends shares
    // its start or end with (a line the user changed or split), up to the next run's line.
    std::vector<size_t> lineStarts{0};
    for (size_t k = 0; k < before.size(); ++k)
        if (before[k] == '\n') lineStarts.push_back(k + 1);
    const auto oldLine = [&](size_t k) {
        const size_t end = k + 1 < lineStarts.size() ? lineStarts[k + 1] - 1 : before.size();
        return std::string_view(before).substr(lineStarts[k], end - lineStarts[k]);
    };
    const auto kindOfLine = [&](size_t k) {
        if (k < oldKinds.size()) return oldKinds[k];
        const TStringItem* item = model.GetLineItem(from.Y + static_cast<int>(k));
        return item ? item->BreakKind : uint8_t{lbUsual};
    };
    size_t inLine = 0;
    // A new text whose every line is its old line with characters taken out or put in (tags
    // taken out, every line wrapped, a case changed) is line for line as a whole.
    // Asked only where a break of the command's own needs it.
    std::optional<bool> lineForLineAsAWhole;
    const auto wholeLineForLine = [&] {
        if (!lineForLineAsAWhole) lineForLineAsAWhole = IsLineForLine(before, pieces);
        return *lineForLineAsAWhole;
    };
    for (size_t p = 0; p < pieces.size(); ++p) {
        const TTextPiece& piece = pieces[p];
        if (!piece.Own) {
            std::string text = StoredPieceText(model, piece.Text);
            // The references of the command's own that are text, found past the blanks a tab
            // may have become.
            if (piece.Mark)
                for (size_t k = text.find(piece.Mark); k != std::string::npos; k = text.find(piece.Mark, k + 1)) {
                    text[k] = '&';
                    literals.push_back(after.size() + k);
                }
            if (ownBreaks == TOwnBreaks::Usual) {
                kinds.insert(kinds.end(), static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), uint8_t{lbUsual});
            } else {
                size_t last = lineStarts.size() - 1;
                for (size_t q = p + 1; q < pieces.size(); ++q) {
                    if (!pieces[q].Own) continue;
                    last = breaksBefore(std::min(pieces[q].From, before.size()));
                    break;
                }
                // A text of as many lines as the range it replaces (tags taken out, a case
                // changed) is line for line: a line that shares no end with any old one (all
                // of "<div>x</div>" but "x") is the old line at its own place.
                const size_t startLine = inLine;
                const bool lineForLine =
                    last >= startLine && static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) == last - startLine;
                for (size_t k = 0, lineFrom = 0, index = 0; k < text.size(); ++k) {
                    if (text[k] != '\n') continue;
                    const std::string_view line = std::string_view(text).substr(lineFrom, k - lineFrom);
                    bool found = false;
                    for (size_t l = inLine; l <= last; ++l) {
                        // An empty line of the command's own text after one of its breaks is
                        // the next empty line of the range (an empty line shares no end).
                        const bool same = line.empty() ? lineFrom > 0 && l > inLine && oldLine(l).empty()
                                                       : SharesAnEnd(line, oldLine(l));
                        if (!same) continue;
                        inLine = l;
                        found = true;
                        break;
                    }
                    if (!found && lineForLine && startLine + index > inLine) inLine = startLine + index;
                    // Line for line as a whole, a break of the command's own is the range's
                    // break of its number, whichever line the diff took a run from.
                    if (kinds.size() < oldKinds.size() && wholeLineForLine()) kinds.push_back(oldKinds[kinds.size()]);
                    else kinds.push_back(kindOfLine(inLine));
                    lineFrom = k + 1;
                    ++index;
                }
            }
            after += text;
            continue;
        }
        const size_t a = std::min(piece.From, before.size()), b = std::clamp(piece.To, a, before.size());
        inLine = breaksBefore(b);
        for (auto k = std::lower_bound(breaks.begin(), breaks.end(), a); k != breaks.end() && *k < b; ++k)
            kinds.push_back(oldKinds[static_cast<size_t>(k - breaks.begin())]);
        for (auto k = std::lower_bound(oldLiterals.begin(), oldLiterals.end(), a); k != oldLiterals.end() && *k < b; ++k) {
            const int length = CharacterReferenceAt(before, *k);
            if (length > 0 && *k + static_cast<size_t>(length) <= b) literals.push_back(after.size() + *k - a);
            else if (length > 0) cut.push_back(after.size() + *k - a);
        }
        after.append(before, a, b - a);
    }
    // A reference held as text whose rest the pieces changed (a regular expression's groups
    // swapping its digits) is still text wherever its '&' starts a reference.
    if (!cut.empty()) {
        for (const size_t at : cut)
            if (CharacterReferenceAt(after, at) > 0) literals.push_back(at);
        std::sort(literals.begin(), literals.end());
    }

    TEditStep step(model);
    const auto stored = [&](TPoint p) {
        const std::string& line = store.RawRef(p.Y);
        return static_cast<size_t>(std::clamp(model.DisplayToStoredColumn(line, p.X), 0, static_cast<int>(line.size())));
    };
    const size_t fromColumn = stored(from);
    // A reference that is text never pairs with a stand-in of the same character: one that
    // changes its kind is taken out and put in again, so that Undo brings its kind back.
    std::optional<std::vector<TTextEdit>> edits;
    const char mark = oldLiterals.empty() && literals.empty() ? 0 : UnusedControlByte(before, after);
    if (mark) {
        std::string markedBefore = before, markedAfter = after;
        for (const size_t at : oldLiterals) markedBefore[at] = mark;
        for (const size_t at : literals) markedAfter[at] = mark;
        edits = CharacterEditsUnlessStopped(markedBefore, markedAfter, mark, stop);
    } else {
        edits = CharacterEditsUnlessStopped(before, after, '&', stop);
    }
    if (!edits || !ApplyEdits(model, from.Y, fromColumn, before, after, *edits, true, stop)) return false;
    // Each break of the new text of the kind its piece gives it.
    for (size_t i = 0; i < kinds.size(); ++i) {
        const int line = from.Y + static_cast<int>(i);
        if (line + 1 < model.GetLineCount() && model.GetLineItem(line)->BreakKind != kinds[i])
            model.SetLineBreakKind(line, kinds[i]);
    }
    // Exactly the references the runs held as text are text: the edits may have left a
    // record where a stand-in lands, or taken one away.
    size_t next = 0;
    int line = from.Y;
    size_t lineStart = 0, column = fromColumn;
    for (size_t k = 0; k < after.size(); ++k) {
        if (after[k] == '\n') {
            ++line;
            lineStart = k + 1;
            column = 0;
            continue;
        }
        if (after[k] != '&' || CharacterReferenceAt(after, k) <= 0) continue;
        while (next < literals.size() && literals[next] < k) ++next;
        const bool wanted = next < literals.size() && literals[next] == k;
        const int display = model.LineColumns(line).Display(static_cast<int>(column + k - lineStart));
        const bool literal = model.IsLiteralReferenceAt(line, display);
        if (wanted != literal) model.SetReferenceLiteral(line, display, wanted);
    }
    // The caret after the new text.
    const size_t lastBreak = after.rfind('\n');
    const size_t endColumn = lastBreak == std::string::npos ? fromColumn + after.size() : after.size() - lastBreak - 1;
    model.ClearSelection();
    model.SetCaretPos(model.StoredToDisplayColumn(store.RawRef(line), static_cast<int>(endColumn)), line);
    return true;
}

} // namespace editor
