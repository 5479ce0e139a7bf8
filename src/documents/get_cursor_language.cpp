#include "documents/get_cursor_language.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/kept_line_state.h"
#include "documents/opened_page_markers.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/byte_pairs_scan.h"
#include "foundation/global_options.h"
#include "foundation/source_scan.h"
#include "foundation/str_search.h"
#include "language/blanking.h"
#include "language/parsers.h"
#include "language/tag.h"
#include "platform/registry.h"

namespace documents {

namespace {

constexpr size_t npos = std::string::npos;

std::string GetCursorLanguageUpper(std::string_view text) {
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

// The text with every line break (CR LF, CR or LF) turned into one blank.
std::string BlankedLineBreaks(std::string_view text) {
    std::string out = WorkingText(text);
    for (char& c : out)
        if (c == '\r') c = ' ';
    return out;
}

// ---- the text the rules read

// The working text (a line break as one character) as the rules read it: from a string,
// or from a text model's lines without joining them.
class TContextText {
public:
    virtual ~TContextText() = default;
    virtual size_t Size() const = 0;
    virtual char At(size_t index) const = 0;  // 0-based, below Size()
    // 1-based position of the last occurrence of `marker` lying wholly within the first
    // `limit` characters (limit <= 0 or beyond the end: the whole text); 0 none. With
    // `upper` the text is read upper-cased and the marker is given in upper case.
    virtual int BackPos(std::string_view marker, int limit, bool upper) const = 0;
    // 0-based index of the first occurrence at or after 0-based `from`; npos none.
    virtual size_t Find(std::string_view marker, size_t from, bool upper) const = 0;
    virtual std::string Substr(size_t from, size_t count = npos) const = 0;
    // GetLineTextBefore of the text.
    virtual std::string LineTextBefore(int position) const = 0;
    // A line start after `from` and before `before` (0-based) where the comment and string
    // walks of a script starting at `from` are known to stand outside every comment and
    // string, so that they may start afresh there; `from` when none is kept.
    virtual size_t ScriptRestart(size_t from, size_t /*before*/) const { return from; }
    // Keeps such line starts (0-based, sorted) for the script starting at `from`, found by
    // walks begun at `walked`.
    virtual void KeepScriptRestarts(size_t /*from*/, size_t /*walked*/, const std::vector<size_t>& /*points*/) const {}
};

class TStringText final : public TContextText {
public:
    explicit TStringText(std::string text) : text_(std::move(text)) {}
    size_t Size() const override { return text_.size(); }
    char At(size_t index) const override { return text_[index]; }
    int BackPos(std::string_view marker, int limit, bool upper) const override {
        return documents::BackPos(upper ? UpperText() : text_, marker, limit);
    }
    size_t Find(std::string_view marker, size_t from, bool upper) const override {
        return std::string_view(upper ? UpperText() : text_).find(marker, from);
    }
    std::string Substr(size_t from, size_t count) const override { return text_.substr(from, count); }
    std::string LineTextBefore(int position) const override { return GetLineTextBefore(text_, position); }

private:
    const std::string& UpperText() const {
        if (!upperMade_) {
            upper_ = GetCursorLanguageUpper(text_);
            upperMade_ = true;
        }
        return upper_;
    }
    std::string text_;
    mutable std::string upper_;
    mutable bool upperMade_ = false;
};

// Which block markers a line holds; a line without the marker's bit cannot hold it.
enum : uint16_t {
    kHasLess = 1 << 0,         // "<"
    kHasGreater = 1 << 1,      // ">"
    kHasPhpOpen = 1 << 2,      // "<?"
    kHasPhpClose = 1 << 3,     // "?>"
    kHasAspOpen = 1 << 4,      // "<%"
    kHasAspClose = 1 << 5,     // "%>"
    kHasScript = 1 << 6,       // "<SCRIPT", letter case ignored
    kHasScriptEnd = 1 << 7,    // "</SCRIPT"
    kHasStyle = 1 << 8,        // "<STYLE"
    kHasStyleEnd = 1 << 9,     // "</STYLE"
    kHasAllMarkers = (1 << 10) - 1,
    kMaskKnown = 1 << 15,
};

bool UpperAt(std::string_view line, size_t at, std::string_view upperWord) {
    if (at + upperWord.size() > line.size()) return false;
    for (size_t k = 0; k < upperWord.size(); ++k)
        if (foundation::UpCaseChar(line[at + k]) != upperWord[k]) return false;
    return true;
}

} // namespace

uint16_t BlockMarkersOfLine(std::string_view line) {
    uint16_t mask = 0;
    // Each "<" and ">" marks by itself and its neighbour: they are taken in the order found.
    foundation::ForEachOfTwoBytes(line, '<', '>', [&](size_t i) {
        if (line[i] == '<') {
            mask |= kHasLess;
            if (i + 1 < line.size()) {
                const char next = line[i + 1];
                if (next == '?') mask |= kHasPhpOpen;
                else if (next == '%') mask |= kHasAspOpen;
                else if (UpperAt(line, i, "<SCRIPT")) mask |= kHasScript;
                else if (UpperAt(line, i, "</SCRIPT")) mask |= kHasScriptEnd;
                else if (UpperAt(line, i, "<STYLE")) mask |= kHasStyle;
                else if (UpperAt(line, i, "</STYLE")) mask |= kHasStyleEnd;
            }
        } else {
            mask |= kHasGreater;
            if (i > 0 && line[i - 1] == '?') mask |= kHasPhpClose;
            else if (i > 0 && line[i - 1] == '%') mask |= kHasAspClose;
        }
        return true;
    });
    return mask;
}

namespace {

// The bit a line must have to hold `marker`; every bit for a marker not indexed.
uint16_t MarkerBit(std::string_view marker, bool upper) {
    const auto starts = [&](std::string_view head) { return marker.substr(0, head.size()) == head; };
    if (marker == "<") return kHasLess;
    if (marker == ">") return kHasGreater;
    if (starts("<?")) return kHasPhpOpen;
    if (marker == "?>") return kHasPhpClose;
    if (starts("<%")) return kHasAspOpen;
    if (marker == "%>") return kHasAspClose;
    if (upper && starts("<SCRIPT")) return kHasScript;
    if (upper && starts("</SCRIPT")) return kHasScriptEnd;
    if (upper && starts("<STYLE")) return kHasStyle;
    if (upper && starts("</STYLE")) return kHasStyleEnd;
    if (!marker.empty() && marker[0] == '<') return kHasLess;
    return kHasAllMarkers;
}

// The markers of every line of a model, kept through its changes: each outermost change
// reports its line range (the lines from its first one on when the line count moved),
// and a change still open is read from the model's running range. Blocks of lines carry
// the union of their lines' markers, so a search passes a block without the marker at
// once. Masks are worked out when a search first needs them.
class TMarkerIndex final : public TKeptLineState {
public:
    explicit TMarkerIndex(editor::TCustomMemoSource& model) : TKeptLineState(model) { InvalidateAll(); }

    void SourceFreed(editor::TCustomMemoSource&) override;

    // A kept restart: a line start where the walks of the script starting at `from` stand
    // outside every comment and string. `made` is the text version it was found (or
    // checked again) at; `until` 0 while it holds, else the version of the edit above it
    // since which it is to be checked again (it held up to the version before).
    struct TRestart {
        size_t from = 0;
        uint32_t made = 0;
        uint32_t until = 0;
    };

    // The latest kept restart that holds for the script starting at `from` on a line up
    // to `line`; -1 none.
    int ScriptRestartLine(size_t from, int line) const {
        for (auto it = restarts_.upper_bound(line); it != restarts_.begin();) {
            --it;
            if (it->second.until == 0 && it->second.from == from) return it->first;
        }
        return -1;
    }
    // The lines of that script's restarts to be checked again after line `after` up to
    // `line`, in order, at most `most`.
    std::vector<int> RestartLinesToCheck(size_t from, int after, int line, size_t most) const {
        std::vector<int> out;
        for (auto it = restarts_.upper_bound(after); it != restarts_.end() && it->first <= line && out.size() < most; ++it)
            if (it->second.until != 0 && it->second.from == from) out.push_back(it->first);
        return out;
    }
    // A walk from a restart that holds found the one on `line` outside as well: it holds
    // again. Returns what it was before.
    TRestart ConfirmRestart(int line) {
        TRestart& kept = restarts_.at(line);
        const TRestart old = kept;
        kept.made = version_;
        kept.until = 0;
        return old;
    }
    void DropRestart(int line) { restarts_.erase(line); }
    // After the restart on `line` held again (as `old` before): the restarts to check after
    // it up to `top` hold as well as long as the walk carries over to each unchanged.
    void ConfirmFollowing(int line, TRestart old, int top) {
        for (auto it = restarts_.upper_bound(line); it != restarts_.end() && it->first <= top; ++it) {
            TRestart& next = it->second;
            if (next.from != old.from) continue;
            if (next.until == 0 || !WalkCarriesOver(line, old, it->first, next)) return;
            line = it->first;
            old = next;
            next.made = version_;
            next.until = 0;
        }
    }
    // A walk of the script starting at `from`, begun at the start of line `walked`, found
    // `lines` outside (sorted): kept; the restarts to check that it passed go.
    void KeepScriptRestarts(size_t from, int walked, const std::vector<int>& lines) {
        if (lines.empty()) return;
        for (auto it = restarts_.upper_bound(walked); it != restarts_.end() && it->first <= lines.back();)
            it = it->second.until != 0 ? restarts_.erase(it) : std::next(it);
        for (const int line : lines) restarts_[line] = TRestart{from, version_, 0};
    }

    // Masks of the first lines found elsewhere for their present text.
    void TakeMasks(const std::vector<uint16_t>& masks) {
        for (size_t line = 0; line < masks.size() && line < masks_.size(); ++line)
            if (!(masks_[line] & kMaskKnown)) masks_[line] = masks[line] | kMaskKnown;
    }
    bool openingPending = true;  // the opening walk's masks may still come


    // The greatest line <= `line` whose mask has `bit`; -1 none.
    int PrevLineWith(int line, uint16_t bit) {
        line = std::min(line, LineCount() - 1);
        while (line >= 0) {
            const int block = line / kBlock;
            if (!(BlockMask(block) & bit)) {
                line = block * kBlock - 1;
                continue;
            }
            for (const int low = block * kBlock; line >= low; --line)
                if (masks_[static_cast<size_t>(line)] & bit) return line;
        }
        return -1;
    }
    // The least line >= `line` whose mask has `bit`; -1 none.
    int NextLineWith(int line, uint16_t bit) {
        line = std::max(line, 0);
        while (line < LineCount()) {
            const int block = line / kBlock;
            if (!(BlockMask(block) & bit)) {
                line = (block + 1) * kBlock;
                continue;
            }
            for (const int high = std::min((block + 1) * kBlock, LineCount()); line < high; ++line)
                if (masks_[static_cast<size_t>(line)] & bit) return line;
        }
        return -1;
    }

private:
    void LinesChanged(int first, int last) override {
        if (first >= 0) Changed(first, last);
        else InvalidateAll();
    }
    // The masks of the moved lines move with them; their restarts too, to be checked again
    // as after an edit above them (a line break may end a comment), except those of scripts
    // starting at or below the first changed line, whose start offset moved.
    void LinesMoved(int first, int last, int delta) override {
        const int count = model_.GetLineCount();
        first = std::max(first, 0);
        const int oldEnd = last + 1 - delta;  // the first moved line, numbered as before
        if (LineCount() != count - delta || oldEnd < first || last + 1 > count) {
            Changed(first, editor::MaxInt);
            return;
        }
        ++version_;
        masks_.erase(masks_.begin() + first, masks_.begin() + oldEnd);
        masks_.insert(masks_.begin() + first, static_cast<size_t>(last + 1 - first), 0);
        blocks_.assign(masks_.size() / kBlock + 1, 0);
        const editor::TDCStringListEx& store = model_.LineStore();
        const size_t firstStart = static_cast<size_t>(store.LengthBefore(first)) + static_cast<size_t>(first);
        std::map<int, TRestart> restarts;
        for (auto it = restarts_.begin(); it != restarts_.end(); ++it) {
            if (it->first < first) restarts.emplace_hint(restarts.end(), *it);
            else if (it->first >= oldEnd && it->second.from < firstStart) restarts.emplace_hint(restarts.end(), it->first + delta, it->second);
        }
        restarts_.swap(restarts);
        std::map<int, uint32_t> edited;
        for (const auto& [line, version] : editedLines_) {
            if (line < first) edited.emplace_hint(edited.end(), line, version);
            else if (line >= oldEnd) edited.emplace_hint(edited.end(), line + delta, version);
        }
        editedLines_.swap(edited);
        if (last >= first) RestartsToCheckAfter(first, last);
        else RestartsToCheckAfter(std::max(first - 1, 0), std::max(first - 1, 0));
    }
    static constexpr int kBlock = 64;

    int LineCount() const { return static_cast<int>(masks_.size()); }

    void InvalidateAll() {
        restarts_.clear();
        editedLines_.clear();
        ++version_;
        masks_.assign(static_cast<size_t>(model_.GetLineCount()), 0);
        blocks_.assign(masks_.size() / kBlock + 1, 0);
    }

    void Changed(int first, int last) {
        const int count = model_.GetLineCount();
        first = std::max(first, 0);
        ++version_;
        const bool moved = count != LineCount();
        if (moved) {
            // Lines came or went: every line from the first changed one on may have moved.
            restarts_.erase(restarts_.lower_bound(first), restarts_.end());
            ForgetEditsFrom(first);
            masks_.resize(static_cast<size_t>(count), 0);
            blocks_.resize(masks_.size() / kBlock + 1, 0);
            last = count - 1;
        }
        last = std::min(last, count - 1);
        if (!moved && first <= last) RestartsToCheckAfter(first, last);
        for (int line = first; line <= last; ++line) masks_[static_cast<size_t>(line)] = 0;
        for (int block = first / kBlock; block <= last / kBlock && block < static_cast<int>(blocks_.size()); ++block)
            blocks_[static_cast<size_t>(block)] = 0;
    }

    // Lines `first` to `last` changed in place. The walks' state at a line start depends
    // on the lines before it only: the restarts after `first` are to be checked again, and
    // the changed lines are noted for telling whether a walk carries over from one to the
    // next. A long range or too many lines noted: those restarts go instead.
    void RestartsToCheckAfter(int first, int last) {
        auto it = restarts_.upper_bound(first);
        if (it == restarts_.end()) return;
        if (editedLines_.size() >= kMostEditedLines) {
            // Lines changed before every restart still to check was found tell nothing.
            uint32_t oldest = version_;
            for (const auto& [line, kept] : restarts_)
                if (kept.until != 0) oldest = std::min(oldest, kept.until);
            std::erase_if(editedLines_, [&](const auto& entry) { return entry.second < oldest; });
        }
        if (last - first >= kLongestEdit || editedLines_.size() >= kMostEditedLines) {
            std::erase_if(restarts_, [](const auto& entry) { return entry.second.until != 0; });
            restarts_.erase(restarts_.upper_bound(first), restarts_.end());
            editedLines_.clear();
            return;
        }
        for (; it != restarts_.end(); ++it)
            if (it->second.until == 0) it->second.until = version_;
        for (int line = first; line <= last; ++line) editedLines_[line] = version_;
    }

    // The lines from `first` on moved: the lines noted there are no longer those changed.
    void ForgetEditsFrom(int first) { editedLines_.erase(editedLines_.lower_bound(first), editedLines_.end()); }

    // Whether a walk standing outside at the start of line `x` (which held as `xKept`)
    // stands outside at line `y` (held as `yKept`) too: both held at one version of the
    // text, and no edit since touched the lines from `x` up to the one before `y`.
    bool WalkCarriesOver(int x, const TRestart& xKept, int y, const TRestart& yKept) const {
        const uint32_t changed = std::min(xKept.until, yKept.until);  // from here on one of them may not hold
        if (std::max(xKept.made, yKept.made) >= changed) return false;
        for (auto it = editedLines_.lower_bound(x); it != editedLines_.end() && it->first < y; ++it)
            if (it->second >= changed) return false;
        return true;
    }

    uint16_t BlockMask(int block) {
        uint16_t& mask = blocks_[static_cast<size_t>(block)];
        if (mask & kMaskKnown) return mask;
        uint16_t all = kMaskKnown;
        const editor::TDCStringListEx& store = model_.LineStore();
        for (int line = block * kBlock, high = std::min(line + kBlock, LineCount()); line < high; ++line) {
            uint16_t& m = masks_[static_cast<size_t>(line)];
            if (!(m & kMaskKnown)) m = BlockMarkersOfLine(store.RawRef(line)) | kMaskKnown;
            all |= m;
        }
        mask = all;
        return mask;
    }

    std::vector<uint16_t> masks_;   // per line; kMaskKnown once worked out
    std::vector<uint16_t> blocks_;  // per block of kBlock lines; kMaskKnown once worked out
    static constexpr int kLongestEdit = 256;             // lines of one edit noted at most
    static constexpr size_t kMostEditedLines = 4096;     // lines noted at most

    std::map<int, TRestart> restarts_;  // by line (see ScriptRestart)
    std::map<int, uint32_t> editedLines_;  // line -> the version its latest edit in place made
    uint32_t version_ = 0;               // of the text, one more at every change
};

std::mutex& IndexMutex() {
    static std::mutex mutex;
    return mutex;
}

TKeptByModel<TMarkerIndex>& Indexes() {
    static TKeptByModel<TMarkerIndex> indexes;
    return indexes;
}

void TMarkerIndex::SourceFreed(editor::TCustomMemoSource& source) {
    std::lock_guard lock(IndexMutex());
    ForgetFreedState(Indexes(), source, this);
}

TMarkerIndex& IndexOf(editor::TCustomMemoSource& model) {
    TMarkerIndex& index = KeptStateOf(Indexes(), model);
    if (index.openingPending) {
        std::vector<uint16_t> masks;
        index.openingPending = TakeOpenedPageMarkers(model, masks);
        if (!masks.empty()) index.TakeMasks(masks);
    }
    return index;
}

std::vector<size_t> CommentWalkLineStarts(std::string_view text);
std::vector<size_t> ScriptRestartsOutsideStrings(std::string_view text, const std::vector<size_t>& points, size_t step);

// A model's lines read as the working text, a line break being `lineBreak`; lines never
// hold a break of their own, so a marker without that character lies within one line.
class TModelText final : public TContextText {
public:
    TModelText(editor::TCustomMemoSource& model, char lineBreak)
        : store_(model.LineStore()), index_(IndexOf(model)), break_(lineBreak) {
        const int n = store_.Count();
        size_ = n == 0 ? 0 : static_cast<size_t>(store_.LengthBefore(n) + n - 1);
    }
    size_t Size() const override { return size_; }
    char At(size_t index) const override {
        const int line = LineOf(index);
        const std::string& text = store_.RawRef(line);
        const size_t column = index - Start(line);
        return column < text.size() ? text[column] : break_;
    }
    int BackPos(std::string_view marker, int limit, bool upper) const override {
        if (size_ == 0 || marker.empty()) return 0;
        const size_t end = (limit <= 0 || static_cast<size_t>(limit) > size_) ? size_ : static_cast<size_t>(limit);
        if (marker.size() > end) return 0;
        const size_t lastStart = end - marker.size();  // the latest index an occurrence may start at
        if (marker.find(break_) != std::string_view::npos) {
            for (size_t at = lastStart + 1; at-- > 0;)
                if (MatchesAt(at, marker, upper)) return static_cast<int>(at) + 1;
            return 0;
        }
        const uint16_t bit = MarkerBit(marker, upper);
        const int top = LineOf(lastStart);
        for (int line = index_.PrevLineWith(top, bit); line >= 0; line = index_.PrevLineWith(line - 1, bit)) {
            const std::string& text = store_.RawRef(line);
            if (text.size() < marker.size()) continue;
            size_t column = text.size() - marker.size();
            if (line == top) {
                const size_t limitColumn = lastStart - Start(line);
                if (limitColumn < column) column = limitColumn;
            }
            for (size_t c = column + 1; c-- > 0;) {
                c = text.rfind(marker[0], c);
                if (c == std::string::npos) break;
                if (Same(text, c, marker, upper)) return static_cast<int>(Start(line) + c) + 1;
            }
        }
        return 0;
    }
    size_t Find(std::string_view marker, size_t from, bool upper) const override {
        if (marker.empty() || from >= size_ || marker.size() > size_ - from) return npos;
        if (marker.find(break_) != std::string_view::npos) {
            for (size_t at = from; at + marker.size() <= size_; ++at)
                if (MatchesAt(at, marker, upper)) return at;
            return npos;
        }
        const uint16_t bit = MarkerBit(marker, upper);
        const int first = LineOf(from);
        for (int line = index_.NextLineWith(first, bit); line >= 0; line = index_.NextLineWith(line + 1, bit)) {
            const std::string& text = store_.RawRef(line);
            size_t c = line == first ? from - Start(line) : 0;
            for (; c + marker.size() <= text.size(); ++c) {
                c = text.find(marker[0], c);
                if (c == std::string::npos || c + marker.size() > text.size()) break;
                if (Same(text, c, marker, upper)) return Start(line) + c;
            }
        }
        return npos;
    }
    std::string Substr(size_t from, size_t count) const override {
        std::string out;
        if (from >= size_) return out;
        const size_t to = count >= size_ - from ? size_ : from + count;
        out.reserve(to - from);
        int line = LineOf(from);
        size_t at = from;
        while (at < to) {
            const std::string& text = store_.RawRef(line);
            const size_t column = at - Start(line);
            const size_t take = std::min(text.size() - std::min(column, text.size()), to - at);
            if (column < text.size()) out.append(text, column, take);
            at += take;
            if (at < to) {
                out += break_;
                ++at;
                ++line;
            }
        }
        return out;
    }
    size_t ScriptRestart(size_t from, size_t before) const override {
        if (before <= from + 1 || before > size_) return from;
        const int top = LineOf(before - 1);
        int line = index_.ScriptRestartLine(from, top);
        // Restarts after an edit that lie before the position are checked again first: a
        // walk through the edit that finds one of them outside makes it and the unchanged
        // stretch after it hold again.
        size_t budget = kRecheckBudget;
        while (RecheckRestarts(from, line, top, budget)) line = index_.ScriptRestartLine(from, top);
        if (line < 0) return from;
        const size_t at = Start(line);
        return at > from && at < before ? at : from;
    }
    void KeepScriptRestarts(size_t from, size_t walked, const std::vector<size_t>& points) const override {
        if (points.empty() || size_ == 0) return;
        std::vector<int> lines;
        for (const size_t at : points) {
            if (at <= from || at >= size_) continue;
            const int line = LineOf(at);
            if (Start(line) == at) lines.push_back(line);
        }
        index_.KeepScriptRestarts(from, LineOf(std::min(walked, size_ - 1)), lines);
    }
    std::string LineTextBefore(int position) const override {
        if (position <= 1 || break_ != '\r') return {};
        const size_t before = std::min(static_cast<size_t>(position - 1), size_);
        const int line = LineOf(before == 0 ? 0 : before - 1);
        // The break before index `before` ends the line before the one holding it.
        const size_t start = Start(line);
        if (before - 1 >= start + store_.RawRef(line).size()) return {};  // the character before is a break
        if (line == 0) return {};
        return store_.RawRef(line).substr(0, before - start);
    }

private:
    static constexpr size_t kRecheckBudget = 1 << 20;  // read at most this much per answer
    static constexpr size_t kRecheckReach = 64 << 10;   // past the first to check, when that one fails
    static constexpr size_t kRecheckMost = 16;

    // Walks the script starting at `from` from the restart on line `held` (-1: from its
    // start) to the next restart to check up to line `top`; when the walk finds it outside
    // it holds again, with what follows it unchanged. When it does not, the next ones
    // within reach are walked to as well: those found outside hold, the others go. False
    // when none held (or none was to be checked): a walk from `held` must find new ones.
    // `budget` is what may still be read.
    bool RecheckRestarts(size_t from, int held, int top, size_t& budget) const {
        const std::vector<int> lines = index_.RestartLinesToCheck(from, held, top, kRecheckMost);
        if (lines.empty()) return false;
        const size_t base = held >= 0 ? Start(held) : from;
        const size_t firstAt = Start(lines.front());
        if (firstAt <= base || firstAt - base > budget) return false;
        // The restarts among the first `count` that the walks reach outside.
        const auto reachedOutside = [&](size_t count) {
            const size_t lastAt = Start(lines[count - 1]);
            // Two characters past the last line start: the comment walk reads one ahead.
            std::string script = Substr(base, std::min(size_, lastAt + 2) - base);
            budget -= std::min(budget, script.size());
            std::vector<size_t> outside = CommentWalkLineStarts(script);
            int caret = -1;
            language::BlankScriptComments(script, caret, ' ');
            return ScriptRestartsOutsideStrings(script, outside, 0);
        };
        std::vector<size_t> outside = reachedOutside(1);
        size_t count = 1;
        if (outside.empty() || outside.back() != firstAt - base) {
            while (count < lines.size() && Start(lines[count]) <= firstAt + kRecheckReach) ++count;
            outside = reachedOutside(count);
        }
        int confirmed = -1;
        bool any = false;
        TMarkerIndex::TRestart before;
        for (size_t k = 0; k < count; ++k) {
            const size_t at = Start(lines[k]) - base;
            if (std::binary_search(outside.begin(), outside.end(), at)) {
                before = index_.ConfirmRestart(lines[k]);
                confirmed = lines[k];
                any = true;
            } else {
                index_.DropRestart(lines[k]);
                confirmed = -1;  // what follows cannot carry over from an earlier one
            }
        }
        if (confirmed >= 0) index_.ConfirmFollowing(confirmed, before, top);
        return any;
    }

    size_t Start(int line) const { return static_cast<size_t>(store_.LengthBefore(line)) + static_cast<size_t>(line); }
    int LineOf(size_t index) const { return store_.LineOfPosition(static_cast<int64_t>(index), 1); }
    static bool Same(const std::string& text, size_t at, std::string_view marker, bool upper) {
        if (at + marker.size() > text.size()) return false;
        if (!upper) return text.compare(at, marker.size(), marker) == 0;
        return UpperAt(text, at, marker);
    }
    bool MatchesAt(size_t at, std::string_view marker, bool upper) const {
        for (size_t k = 0; k < marker.size(); ++k) {
            const char c = upper ? foundation::UpCaseChar(At(at + k)) : At(at + k);
            if (c != marker[k]) return false;
        }
        return true;
    }

    const editor::TDCStringListEx& store_;
    TMarkerIndex& index_;
    char break_;
    size_t size_ = 0;
};

// The text of a document as the rules read it: its model, or its text.
std::unique_ptr<TContextText> DocumentText(const TCursorDocument& doc, char lineBreak = '\r') {
    if (doc.Model) return std::make_unique<TModelText>(*doc.Model, lineBreak);
    return std::make_unique<TStringText>(lineBreak == '\r' ? WorkingText(doc.Text) : BlankedLineBreaks(doc.Text));
}

// ---- the rules over such a text (the string routines below do the same over a string)

// 1-based position of the first `c` at or after 1-based `from`; 0 none.
int FirstCharFrom(const TContextText& text, char c, int from) {
    if (from < 1) from = 1;
    if (static_cast<size_t>(from) > text.Size()) return 0;
    const size_t at = text.Find(std::string_view(&c, 1), static_cast<size_t>(from - 1), false);
    return at == npos ? 0 : static_cast<int>(at) + 1;
}

bool LineEndsInsideQuotes(const TContextText& text, int markerPos) {
    return EndsInsideQuotes(text.LineTextBefore(markerPos));
}

int BackPosOutsideQuotes(const TContextText& text, std::string_view marker, int limit) {
    int m = text.BackPos(marker, limit, false);
    while (m > 1 && LineEndsInsideQuotes(text, m)) m = text.BackPos(marker, m - 1, false);
    return m;
}

bool OpensPhpAt(const TContextText& text, size_t at) {
    std::string six = text.Substr(at, 6);
    for (char& ch : six) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
    return six.rfind("<?php", 0) == 0 || !foundation::IsXmlDeclarationStart(six);
}

// FindPhpOpenTagBack of the text.
int PhpOpenTagBack(const TContextText& text, int pos) {
    int limit = (pos <= 0 || static_cast<size_t>(pos) > text.Size()) ? static_cast<int>(text.Size()) : pos;
    while (limit >= 2) {
        const int at = text.BackPos("<?", limit, false);
        if (at == 0) return 0;
        if (OpensPhpAt(text, static_cast<size_t>(at - 1))) return at;
        limit = at - 1;
    }
    return 0;
}

TCursorLanguage AspPageLanguageOf(const TContextText& text) {
    const std::string directive = "<%@ LANGUAGE=";
    const size_t at = text.Find(directive, 0, true);
    if (at == npos) return GetDefaultAspLanguage();
    const size_t from = at + directive.size();
    const size_t end = text.Find(">", from, false);
    if (end == npos) return GetDefaultAspLanguage();
    std::string value;
    for (char c : GetCursorLanguageUpper(text.Substr(from, end - from)))
        if (c != '"') value += c;
    if (value.find("JAVASCRIPT") != npos || value.find("JSCRIPT") != npos) return kCursorServerJScript;
    if (value.find("VBSCRIPT") != npos) return kCursorServerVbScript;
    return GetDefaultAspLanguage();
}

// The ASP page language of the document (its stored text when it has no model).
TCursorLanguage DocumentAspLanguage(const TCursorDocument& doc) {
    if (doc.Model) return AspPageLanguageOf(TModelText(*doc.Model, '\r'));
    return GetAspPageLanguage(doc.Text);
}

bool OffsetInsideTag(const TContextText& text, int offset, bool skipPhpBrackets) {
    if (offset <= 0) return false;
    // The "<" of a PHP opening and the ">" of a PHP closing are no tag brackets there.
    int g = text.BackPos("<", offset, false);
    while (skipPhpBrackets && g != 0 && static_cast<size_t>(g) < text.Size() && text.At(static_cast<size_t>(g)) == '?')
        g = g > 1 ? text.BackPos("<", g - 1, false) : 0;  // a limit of 0 would mean the whole text
    if (g == 0) return false;
    int h = text.BackPos(">", offset, false);
    while (skipPhpBrackets && h > 1 && text.At(static_cast<size_t>(h - 2)) == '?') h = text.BackPos(">", h - 1, false);
    return h < g;
}

// Kept restarts of a script's walks lie at least this far apart.
constexpr size_t kScriptRestartStep = 4096;

// The line starts of a script (0-based, each after a CR) that the comment walk of its
// blanking (line comments included) reaches outside every comment and string.
std::vector<size_t> CommentWalkLineStarts(std::string_view text) {
    std::vector<size_t> out;
    char quote = 0;
    const size_t limit = text.empty() ? 0 : text.size() - 1;
    for (size_t i = 0; i < limit; ++i) {
        const char c = text[i];
        if (quote) {
            if (c == quote && !foundation::IsEscapedByBackslash(text, static_cast<int>(i))) quote = 0;
            continue;
        }
        if (i > 0 && text[i - 1] == '\r') out.push_back(i);
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        if (c != '/' || i + 1 >= text.size()) continue;
        if (text[i + 1] == '*') {
            const size_t close = text.find("*/", i + 2);
            if (close == npos) break;
            i = close + 1;
        } else if (text[i + 1] == '/') {
            const size_t cr = text.find('\r', i + 2);
            if (cr == npos) break;
            i = cr;
        }
    }
    return out;
}

// Of the sorted `points`, those that the string walk of IsInsideStringLiteral passes
// outside its strings, at least `step` apart.
std::vector<size_t> ScriptRestartsOutsideStrings(std::string_view text, const std::vector<size_t>& points, size_t step) {
    std::vector<size_t> out;
    size_t next = 0;  // the first point not yet placed
    size_t last = 0;  // the last point taken (the script's start counts as one)
    const auto takeBefore = [&](size_t bound) {
        for (; next < points.size() && points[next] < bound; ++next)
            if (points[next] >= last + step) {
                out.push_back(points[next]);
                last = points[next];
            }
    };
    size_t i = 0;
    while (true) {
        const size_t q = text.find_first_of("\"'", i);
        if (q == npos) {
            takeBefore(npos);
            return out;
        }
        takeBefore(q);
        const char quote = text[q];
        size_t c = npos;
        for (size_t k = q + 1; k < text.size(); ++k) {
            if (text[k] != quote) continue;
            if (!(text[k - 1] == '\\' && !(k >= 2 && text[k - 2] == '\\'))) {
                c = k;
                break;
            }
        }
        if (c == npos) return out;
        while (next < points.size() && points[next] <= c) ++next;
        i = c + 1;
    }
}

std::atomic<size_t> scriptCharactersRead{0};

// With `partOnly` the script may end soon after the position: enough for the tests of
// the strings and comments around it (a large block is then not copied whole).
bool ScriptAround(const TContextText& text, int& position, bool keepLineBreaks, AnsiString& script,
                  bool partOnly = false) {
    const int p = position;
    const int d = PhpOpenTagBack(text, p);
    const int g = BackPosOutsideQuotes(text, "?>", p);
    int rel = 0;
    size_t from = 0, whole = 0, head = 0;  // the script's start, length and skipped "php"
    if (d == 0 || d < g) {
        const int n = text.BackPos("<SCRIPT", p, true);
        if (n == 0) return false;
        const int t = FirstCharFrom(text, '>', n);
        if (t == 0) return false;
        const size_t u = text.Find("</SCRIPT", static_cast<size_t>(p > 0 ? p - 1 : 0), true);
        from = static_cast<size_t>(t);  // 0-based index after the ">"
        whole = u == npos ? (from < text.Size() ? text.Size() - from : 0) : (u > from ? u - from : 0);
        rel = p - t;
    } else {
        size_t o = text.Find("?>", static_cast<size_t>(d + 1), false);
        while (o != npos && LineEndsInsideQuotes(text, static_cast<int>(o) + 1)) o = text.Find("?>", o + 1, false);
        from = static_cast<size_t>(d + 1);  // 0-based index after "<?"
        whole = o == npos ? (from < text.Size() ? text.Size() - from : 0) : o - from;
        rel = p - d - 1;
        if (whole >= 3 && GetCursorLanguageUpper(text.Substr(from, 3)) == "PHP") {
            if (rel <= 3) {
                position = -1;
                return true;
            }
            head = 3;
            rel -= 3;
        }
    }
    // The script proper starts after "<?php"; for a part, the walks may start afresh at a
    // kept line start between there and the position (what lies before it changes nothing
    // for the string tests at the position), the script's very end included (the caret at
    // the end of a page whose last block is not closed).
    const size_t start = from + head;
    whole -= head;
    size_t base = start;
    if (partOnly && rel >= 1 && static_cast<size_t>(rel) <= whole) {
        base = text.ScriptRestart(start, static_cast<size_t>(p));
        whole -= base - start;
        rel -= static_cast<int>(base - start);
    }
    std::vector<size_t> restarts;
    // The part must hold the position and the character after it; comments opened before
    // the position must close within it, or a longer part is taken.
    for (size_t extra = 4096;; extra *= 8) {
        const bool part = partOnly && rel >= 1 && static_cast<size_t>(rel) + 2 + extra < whole;
        script = text.Substr(base, part ? static_cast<size_t>(rel) + 2 + extra : whole);
        scriptCharactersRead += script.size();
        if (partOnly && script.size() >= 2 * kScriptRestartStep) restarts = CommentWalkLineStarts(script);
        int caret = rel;
        if (!part) {
            language::BlankScriptComments(script, caret, ' ');
        } else if (!language::BlankScriptCommentsOfPart(script, caret, ' ', static_cast<size_t>(rel) + 1)) {
            continue;
        }
        rel = caret;
        break;
    }
    if (!restarts.empty()) {
        std::vector<size_t> points = ScriptRestartsOutsideStrings(script, restarts, kScriptRestartStep);
        for (size_t& at : points) at += base;
        text.KeepScriptRestarts(start, base, points);
    }
    if (rel != -1) {
        for (char& ch : script)
            if ((ch == '\r' && !keepLineBreaks) || ch == '\t') ch = ' ';
    }
    position = rel;
    return true;
}

TCursorLanguage PhpAnswer(const TCursorDocument& doc, const TContextText& text, int position) {
    int p = position;
    AnsiString script;
    if (!ScriptAround(text, p, false, script, true) || p == -1) return kCursorPhp;
    if (IsInsideAnyString(script, p) && doc.Open && !doc.Visual &&
        OffsetInsideTag(*DocumentText(doc), doc.Caret, true) && IsInsideStringLiteral(script, p, false))
        return kCursorPhpTagString;
    return kCursorPhp;
}

TCursorLanguage ScriptElementAnswer(const TCursorDocument& doc, std::string_view tagText) {
    const language::TTag tag = language::TTag::CreateFromText(tagText);
    const std::string type = GetCursorLanguageUpper(tag.GetArgumentValue("TYPE", false));
    const std::string runat = GetCursorLanguageUpper(tag.GetArgumentValue("RUNAT", false));
    const std::string lang = GetCursorLanguageUpper(tag.GetArgumentValue("LANGUAGE", false));
    const auto begins = [&](std::string_view word) { return lang.compare(0, word.size(), word) == 0; };
    if (runat == "SERVER") {
        if (type == "TEXT/JAVASCRIPT") return kCursorServerJScript;
        if (type == "TEXT/VBSCRIPT") return kCursorServerVbScript;
        if (type == "TEXT/PHP") return kCursorPhp;
        if (lang == "PHP") return kCursorPhp;
        if (begins("VBSCRIPT")) return kCursorServerVbScript;
        if (begins("JAVASCRIPT") || begins("JSCRIPT")) return kCursorServerJScript;
        return DocumentAspLanguage(doc);
    }
    if (type == "TEXT/JAVASCRIPT") return kCursorJavaScript;
    if (type == "TEXT/VBSCRIPT") return kCursorVbScript;
    if (type == "TEXT/PHP") return kCursorPhp;
    if (lang == "PHP") return kCursorPhp;
    if (begins("VBSCRIPT")) return kCursorVbScript;
    return kCursorJavaScript;
}

// The first two characters of the document's text, for the "#!" test.
std::string DocumentHead(const TCursorDocument& doc) {
    if (!doc.Model) return doc.Text.substr(0, 2);
    return TModelText(*doc.Model, '\r').Substr(0, 2);
}

TCursorLanguage CursorLanguage(const TCursorDocument& doc, std::string_view given, int position) {
    if (!doc.Open || doc.Visual) return kCursorMarkup;
    const TCursorLanguage kind = GetDocumentKindOf(doc.FileName, DocumentHead(doc));
    if (kind != kCursorMarkup) return kind;
    std::unique_ptr<TContextText> own =
        given.empty() ? DocumentText(doc) : std::make_unique<TStringText>(WorkingText(given));
    const TContextText& text = *own;
    const int p = position == -1 ? doc.Caret : position;
    if (p <= 0) return kCursorMarkup;

    // PHP: "<?php" or a short open tag after the last "?>".
    int g = text.BackPos("<?php", p, false);
    while (g > 1 && LineEndsInsideQuotes(text, g)) g = text.BackPos("<?php", g - 1, false);
    const int m = BackPosOutsideQuotes(text, "?>", p);
    if (g != 0 && g > m) return PhpAnswer(doc, text, p);
    int o = text.BackPos("<?", p, false);
    while (o > 1 && LineEndsInsideQuotes(text, o)) o = PhpOpenTagBack(text, o - 1);
    if (o != 0 && o > m && !foundation::IsXmlDeclarationStart(text.Substr(static_cast<size_t>(o - 1), 6)))
        return PhpAnswer(doc, text, p);

    // A SCRIPT element decides either way once its start tag lies after the last end tag.
    const int s = text.BackPos("<SCRIPT", p, true);
    const int e = text.BackPos("</SCRIPT>", p + 9, true);
    if (s != 0 && s > e) {
        const int t = FirstCharFrom(text, '>', s);
        if (t == 0 || p <= t) return kCursorMarkup;
        return ScriptElementAnswer(doc, text.Substr(static_cast<size_t>(s - 1), static_cast<size_t>(t - s + 1)));
    }
    // A caret right behind the STYLE start tag's ">" already counts as inside.
    const int n = text.BackPos("<STYLE", p, true);
    const int c = text.BackPos("</STYLE>", p + 8, true);
    if (n != 0 && n > c) {
        const int d = FirstCharFrom(text, '>', n);
        if (d != 0 && p >= d) return kCursorStyle;
    }
    const int aspOpen = BackPosOutsideQuotes(text, "<%", p);
    const int aspClose = BackPosOutsideQuotes(text, "%>", p);
    if (aspOpen != 0 && aspOpen > aspClose) return DocumentAspLanguage(doc);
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
        editor::TCustomMemoSource& model = *doc.MemoSource;
        out.Model = &model;
        out.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
    }
    return out;
}

AnsiString TextOf(const TCursorDocument& doc) {
    return doc.Model ? AnsiString(doc.Model->Lines().GetTextStr()) : doc.Text;
}

TCursorDocument CurrentCursorDocument() {
    const TFileObject* doc = ActiveFileObject();
    return doc ? CursorDocumentOf(*doc) : TCursorDocument{};
}

TCursorLanguage GetCursorLanguageOf(const TCursorDocument& doc, std::string_view text, int position) {
    try {
        std::lock_guard lock(IndexMutex());
        return CursorLanguage(doc, text, position);
    } catch (const std::exception&) {
        return kCursorMarkup;
    }
}

TCursorLanguage GetCursorLanguage(std::string_view text, int position) {
    return GetCursorLanguageOf(CurrentCursorDocument(), text, position);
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

namespace {

TCursorLanguage FileKindOfExtension(const AnsiString& ext) {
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

// The kinds of the extensions asked for, read from the settings once: every answer asks
// for the kind, and each reading of the masks is a settings transaction.
struct TKindCache {
    std::mutex mutex;
    const platform::Registry* store = nullptr;
    uint64_t changes = 0;
    std::map<AnsiString, TCursorLanguage> kinds;
};

TKindCache& KindCache() {
    static TKindCache cache;
    return cache;
}

} // namespace

TCursorLanguage GetFileKind(std::string_view fileName) {
    const AnsiString ext = ExtractFileExtOf(AnsiString(fileName));
    if (ext.empty()) return kCursorMarkup;
    TKindCache& cache = KindCache();
    // The count first: a write while the masks are read leaves the answer unkept.
    const uint64_t changes = platform::Registry::ChangeCount();
    const platform::Registry* store = nullptr;
    try {
        store = &platform::Registry::Current();
    } catch (const std::exception&) {
        return FileKindOfExtension(ext);  // a store that cannot be opened reads as defaults
    }
    {
        std::lock_guard lock(cache.mutex);
        if (cache.store != store || cache.changes != changes) {
            cache.kinds.clear();
            cache.store = store;
            cache.changes = changes;
        } else if (const auto it = cache.kinds.find(ext); it != cache.kinds.end()) {
            return it->second;
        }
    }
    const TCursorLanguage kind = FileKindOfExtension(ext);
    std::lock_guard lock(cache.mutex);
    if (cache.store == store && cache.changes == changes) cache.kinds[ext] = kind;
    return kind;
}

TCursorLanguage GetDocumentKindOf(std::string_view fileName, std::string_view text) {
    if (text.size() >= 2 && text[0] == '#' && text[1] == '!') return kCursorPerl;
    return GetFileKind(fileName);
}

TCursorLanguage GetDocumentKind(int docIndex) {
    const TFileObjects& list = FileObjects();
    if (!list.GetDocument(docIndex)) return kCursorMarkup;
    // The kind needs the text's first two characters: the first line is enough (a break
    // after a shorter first line is no "!").
    return GetDocumentKindOf(list.GetFileName(docIndex), list.GetFirstLine(docIndex));
}

TCursorLanguage GetActiveDocumentKind() {
    const TFileObjects& list = FileObjects();
    if (list.GetCount() == 0) return kCursorMarkup;
    return GetDocumentKind(list.GetActiveIndex());
}

// ---- script and ASP languages

uint8_t GetScriptTagLanguage(const language::TTag& tag) {
    const std::string type = GetCursorLanguageUpper(tag.GetArgumentValue("TYPE", false));
    if (type == "TEXT/JAVASCRIPT") return 0;
    if (type == "TEXT/VBSCRIPT") return 1;
    if (type == "TEXT/PHP") return 2;
    const std::string lang = GetCursorLanguageUpper(tag.GetArgumentValue("LANGUAGE", false));
    if (lang == "PHP") return 2;
    if (lang.compare(0, 8, "VBSCRIPT") == 0) return 1;
    return 0;
}

TCursorLanguage GetDefaultAspLanguage() {
    return foundation::ASP_DefaultLanguage_VBScript ? kCursorServerVbScript : kCursorServerJScript;
}

TCursorLanguage GetAspPageLanguage(std::string_view text) {
    const std::string upper = GetCursorLanguageUpper(text);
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

void PrepareCursorContextOf(editor::TCustomMemoSource& model) {
    std::lock_guard lock(IndexMutex());
    IndexOf(model);
}

TCursorLanguage GetActiveAspPageLanguage() {
    const TFileObject* doc = ActiveFileObject();
    if (!doc || !doc->MemoSource) return GetAspPageLanguage(AnsiString());
    std::lock_guard lock(IndexMutex());
    return AspPageLanguageOf(TModelText(*doc->MemoSource, '\r'));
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
        std::lock_guard lock(IndexMutex());
        if (ScriptAround(*DocumentText(doc), p, true, script, true) && p != -1 && IsInsideStringLiteral(script, p, false))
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
    std::lock_guard lock(IndexMutex());
    return OffsetInsideTag(*DocumentText(doc), doc.Caret, false);
}

bool IsCaretInsideTag() { return IsCaretInsideTagOf(CurrentCursorDocument()); }

bool IsCaretInScriptBlockOf(const TCursorDocument& doc, std::string_view given) {
    if (!doc.Open) return false;
    const int p = doc.Caret;
    if (p <= 0) return false;
    std::lock_guard lock(IndexMutex());
    const std::unique_ptr<TContextText> own =
        given.empty() ? DocumentText(doc, ' ') : std::make_unique<TStringText>(BlankedLineBreaks(given));
    const TContextText& text = *own;
    if (text.BackPos("<SCRIPT", p, true) > text.BackPos("</SCRIPT>", p, true)) return true;
    if (PhpOpenTagBack(text, p) > text.BackPos("?>", p, false)) return true;
    return text.BackPos("<%", p, false) > text.BackPos("%>", p, false);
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

size_t ScriptCharactersRead() { return scriptCharactersRead; }

bool ScriptAroundPosition(std::string_view text, int& position, bool keepLineBreaks, AnsiString& script) {
    return ScriptAround(TStringText(std::string(text)), position, keepLineBreaks, script);
}

} // namespace documents
