#include "documents/tag_at_cursor.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/kept_line_state.h"
#include "documents/opened_page_markers.h"
#include "documents/page_sheets.h"
#include "editor/model/memo_source.h"
#include "foundation/byte_pairs_scan.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/source_scan.h"
#include "foundation/text_replace.h"
#include "language/lang_text.h"
#include "language/tag.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"

namespace documents {

namespace {

constexpr size_t kTagAtCursorNpos = std::string_view::npos;

// The part of a text that a scan up to `caret` reads, each line break as one blank: offsets
// then equal the editor's, which count CR LF once.
void FlatPrefixInto(std::string_view text, size_t length, AnsiString& out) {
    out.clear();
    out.reserve(std::min(text.size(), length));
    size_t i = 0;
    // Runs between CRs are copied whole; a CR LF pair becomes one blank.
    while (i < text.size() && out.size() < length) {
        const size_t cr = text.find('\r', i);
        const size_t end = cr == kTagAtCursorNpos ? text.size() : cr;
        out.append(text.substr(i, std::min(end - i, length - out.size())));
        if (cr == kTagAtCursorNpos || out.size() >= length) break;
        out.push_back(' ');
        i = cr + 1 < text.size() && text[cr + 1] == '\n' ? cr + 2 : cr + 1;
    }
    std::replace(out.begin(), out.end(), '\n', ' ');
}

AnsiString FlatPrefix(std::string_view text, size_t length) {
    AnsiString out;
    FlatPrefixInto(text, length, out);
    return out;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Markup names are ASCII: letter case ignored for ASCII letters only.
bool StartsNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (Upper(text[i]) != Upper(prefix[i])) return false;
    return true;
}

// A start tag open at the caret: the text of its tag after "<", without ">".
struct OpenEntry {
    std::string_view text;
};

// The walk reads the text as stored or flattened: a line break is a blank.
bool IsBlank(char c) { return c == ' ' || c == '\r' || c == '\n'; }

// The first blank of a tag's text: a name's few bytes, read in place (a search of the set
// for each byte costs a call each).
size_t FirstBlank(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (IsBlank(text[i])) return i;
    return kTagAtCursorNpos;
}

// The name of an open entry: up to its first blank.
std::string_view EntryName(std::string_view entry) {
    const size_t blank = FirstBlank(entry);
    return blank == kTagAtCursorNpos ? entry : entry.substr(0, blank);
}

// The index `count` characters after `from`, a CR LF pair counting once; the text's end
// when it has fewer.
size_t AdvanceFlat(std::string_view text, size_t from, size_t count) {
    size_t i = from;
    while (count > 0 && i < text.size()) {
        const size_t cr = text.find('\r', i);
        const size_t run = (cr == kTagAtCursorNpos ? text.size() : cr) - i;
        if (run >= count) return i + count;
        count -= run;
        i += run;
        if (i >= text.size()) break;
        // The CR, with its LF, is one character.
        --count;
        i += i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
    }
    return std::min(i, text.size());
}

// Walks the tags before the caret keeping the stack of open start tags. With
// `forNamespaces` a tag holding the caret does not end the walk: an empty-element tag
// around the caret is pushed and a closing one ignored, and a tag also ends at a "<" that
// comes before its ">".
// One tag of the walk applied to a stack. `end` is where the tag's text stops (its ">",
// or for the namespace walk also a "<" before it); `inside` whether the caret is in it.
void StepStack(std::vector<OpenEntry>& stack, std::string_view flat, size_t lt, size_t end, size_t gt, bool inside,
               bool forNamespaces) {
    const std::string_view tag = flat.substr(lt + 1, end - lt - 1);
    if (tag.empty()) return;
    const char first = tag[0];
    if (first == '?' || first == '!' || first == '%' || first == '#') return;
    const bool emptyElement = gt != kTagAtCursorNpos && gt == end && flat[gt] == '>' && gt > 0 && flat[gt - 1] == '/';
    if (first == '/') {
        if (forNamespaces && inside) return;
        std::string_view name = tag.substr(1);
        const size_t blank = FirstBlank(name);
        if (blank != kTagAtCursorNpos) name = name.substr(0, blank);
        for (size_t k = stack.size(); k-- > 0;) {
            const std::string_view entry = stack[k].text;
            if (StartsNoCase(entry, name) &&
                (entry.size() == name.size() || IsBlank(entry[name.size()]) || entry[name.size()] == '>')) {
                stack.resize(k);
                break;
            }
        }
        return;
    }
    if (emptyElement && !(forNamespaces && inside)) return;
    stack.push_back({tag});
}

// Where a walk may be taken up again: the next tag's "<", the two stacks (as offsets into
// the flat text) and how far the text read so far reaches (exclusive).
struct WalkPoint {
    size_t lt = kTagAtCursorNpos;
    size_t reach = 0;
    std::vector<std::pair<size_t, size_t>> open, names;
    bool operator==(const WalkPoint&) const = default;
};

std::vector<std::pair<size_t, size_t>> Offsets(const std::vector<OpenEntry>& stack, std::string_view flat) {
    std::vector<std::pair<size_t, size_t>> out;
    out.reserve(stack.size());
    for (const OpenEntry& e : stack) out.emplace_back(static_cast<size_t>(e.text.data() - flat.data()), e.text.size());
    return out;
}

std::vector<OpenEntry> Entries(const std::vector<std::pair<size_t, size_t>>& offsets, std::string_view flat) {
    std::vector<OpenEntry> out;
    out.reserve(offsets.size());
    for (const auto& [at, size] : offsets) out.push_back({flat.substr(at, size)});
    return out;
}

// Walks the tags before the caret keeping the stacks of open start tags: `open` as the
// innermost open element is found (a tag holding the caret ends that walk), `names` as the
// namespaces in force are (a tag holding the caret does not end it: an empty-element tag
// around the caret is pushed and a closing one ignored, and a tag also ends at a "<" that
// comes before its ">"). Either may be null. The walk starts at `start` (a "<") with the
// stacks as given; when both stacks are walked and `point` is given, the state at the first
// tag at or after `pointAt` is noted there (not when a tag read to the end of the text).
// The text may hold its line breaks (`limit` the caret's index in it) or be flattened.
// With `series` the state is also noted at the first tag at or after every `step`
// characters from where the walk starts, and `noted` (when given) told after each.
// With `untilPoint` the walk ends once `point` is noted.
void WalkOpenElements(std::string_view flat, size_t limit, std::vector<OpenEntry>* open, std::vector<OpenEntry>* names,
                      size_t start = kTagAtCursorNpos, size_t pointAt = kTagAtCursorNpos, WalkPoint* point = nullptr,
                      std::vector<WalkPoint>* series = nullptr, size_t step = 0,
                      const std::function<void()>* noted = nullptr, bool untilPoint = false) {
    bool openDone = open == nullptr;
    size_t lt = start == kTagAtCursorNpos ? flat.find('<') : start;
    size_t reach = 0;
    bool pointOpen = point && open && names;
    const bool noting = series && open && names && step > 0;
    size_t seriesAt = (start == kTagAtCursorNpos ? 0 : start) + step;
    while (lt != kTagAtCursorNpos && lt < limit) {
        if (pointOpen && lt >= pointAt && !openDone) {
            point->lt = lt;
            point->reach = reach;
            point->open = Offsets(*open, flat);
            point->names = Offsets(*names, flat);
            pointOpen = false;
            if (untilPoint) return;
        }
        if (noting && lt >= seriesAt && !openDone) {
            series->push_back(WalkPoint{lt, reach, Offsets(*open, flat), Offsets(*names, flat)});
            seriesAt = lt + step;
            if (noted) (*noted)();
        }
        size_t next = 0, gt = 0;
        foundation::FindFirstOfEach(flat, lt + 1, '<', '>', next, gt);
        // What this tag's step read: up to the next "<" and ">" (the whole rest without them).
        reach = std::max(reach, next == kTagAtCursorNpos || gt == kTagAtCursorNpos ? flat.size() + 1 : std::max(next, gt) + 1);
        if (!openDone) {
            const size_t end = gt == kTagAtCursorNpos ? AdvanceFlat(flat, lt, 501) : gt;  // exclusive
            if (limit <= end)
                openDone = true;  // the caret is in this tag: the open element is known
            else
                StepStack(*open, flat, lt, end, gt, false, false);
        }
        if (names) {
            const size_t cut = next != kTagAtCursorNpos && (gt == kTagAtCursorNpos || next < gt) ? next : gt;
            const size_t end = cut == kTagAtCursorNpos ? AdvanceFlat(flat, lt, 501) : cut;
            StepStack(*names, flat, lt, end, cut, limit <= end, true);
        } else if (openDone) {
            break;
        }
        lt = next;
    }
}

// The walk of the last call, to be taken up again by the next call over the same text (the
// typing at the end of a large page reads only the last few kilobytes again).
// The walk reads the caller's text in place; the copy kept to recognise it next time is
// written into memory already in use: touching fresh pages costs far more than the copy,
// so a larger block is made ready in the background and the walk is kept from the call
// after that on.
struct WalkCache {
    std::mutex mutex;
    AnsiString text;  // the text the point was found in, up to its reach at least
    WalkPoint point;
    std::thread preparing;
    bool ready = true;  // no block is being made
    ~WalkCache() {
        if (preparing.joinable()) preparing.join();
    }
};

constexpr size_t kPreparedAtOnce = 256 << 10;  // smaller blocks are made right away

// Makes the kept copy's block hold `size` characters (the cache locked).
bool RoomForCopy(WalkCache& cache, size_t size) {
    if (cache.text.capacity() >= size) return true;
    if (size <= kPreparedAtOnce) {
        cache.text.reserve(size);
        return true;
    }
    if (!cache.ready) return false;
    if (cache.preparing.joinable()) cache.preparing.join();
    cache.ready = false;
    const size_t room = size + size / 4 + (64 << 10);  // room for typing
    cache.preparing = std::thread([&cache, room] {
        AnsiString block;
        block.resize(room);  // every page touched here, not in the window's thread
        block.clear();
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.text.capacity() < room) {
            block.assign(cache.text);
            cache.text.swap(block);
        }
        cache.ready = true;
    });
    return false;
}

WalkCache& Cache() {
    static WalkCache cache;
    return cache;
}

constexpr size_t kWalkPointBack = 4096;

std::vector<OpenEntry> OpenElements(std::string_view flat, int caret, bool forNamespaces) {
    std::vector<OpenEntry> stack;
    WalkOpenElements(flat, caret < 0 ? 0 : static_cast<size_t>(caret), forNamespaces ? nullptr : &stack,
                     forNamespaces ? &stack : nullptr);
    return stack;
}

} // namespace

namespace {

AnsiString NameOfTop(const std::vector<OpenEntry>& stack) {
    if (stack.empty()) return {};
    AnsiString name(EntryName(stack.back().text));
    name.erase(std::remove(name.begin(), name.end(), '>'), name.end());
    return name;
}

void NamespacesOf(const std::vector<OpenEntry>& stack, std::vector<AnsiString>& list, AnsiString& defaultNamespace) {
    for (size_t k = 0; k < stack.size(); ++k) {
        if (!language::ContainsText(stack[k].text, "XMLNS")) continue;
        const language::TTag tag = language::TTag::CreateFromText("<" + FlatPrefix(stack[k].text, stack[k].text.size()) + ">");
        for (int i = 0; i < tag.ArgumentCount(); ++i) {
            language::TTagArgument arg;
            tag.GetArgument(i, arg);
            if (!StartsNoCase(arg.Name, "XMLNS")) continue;
            if (arg.Name.size() > 6 && arg.Name[5] == ':')
                list.push_back(arg.Name.substr(6, 255) + "=" + arg.Value);
            else if (arg.Name.size() == 5 && k > 0)
                defaultNamespace = arg.Value;
        }
    }
}

} // namespace

namespace {

// ---- walks kept per open document

// A model's text as TextOf gives it: its lines joined by CR LF. A point of a walk over it
// holds while no line up to the last one the walk read before the point changes.
constexpr size_t kKeptWalkStep = 32 << 10;
constexpr size_t kOpeningWalkMinimum = 256 << 10;  // smaller pages are walked at once

// A point moved with its lines by an edit of lines above them is `unchecked`: its state
// holds only if the walk through the edit still arrives at it in that state. The first
// unchecked point after an edit is a `head`; the unchecked points up to the next head were
// walked from it over text no edit touched since, so they hold exactly when it does.
// A moved point's stacks are shifted when it is next used (`Settle`): a script's "<" read
// as tags makes them thousands of entries deep. Until then their offsets from `split` on
// are `pending` too small (or large).
struct KeptWalkPoint {
    int line = 0;  // the last line read for the point's state
    WalkPoint point;
    bool unchecked = false;
    bool head = false;
    size_t split = 0;
    int64_t pending = 0;

    // An offset of the stacks as it stands in the text now.
    int64_t Actual(size_t at) const { return static_cast<int64_t>(at) + (pending != 0 && at >= split ? pending : 0); }
    void Settle() {
        if (pending == 0) return;
        for (auto* stack : {&point.open, &point.names})
            for (auto& entry : *stack)
                if (entry.first >= split) entry.first = static_cast<size_t>(static_cast<int64_t>(entry.first) + pending);
        pending = 0;
    }
};

// The size of TextOf of a model.
size_t ModelJoinedSize(const editor::TDCStringListEx& store) {
    const int n = store.Count();
    return n == 0 ? 0 : static_cast<size_t>(store.LengthBefore(n)) + 2 * static_cast<size_t>(n - 1);
}

// Characters the walks over models' texts read, for tests and benchmarks (the cache locked).
size_t walkedInModels = 0;

// The walk of a page made in the background while it is opened: the text it read (the
// page decoded as the model's lines, joined) and the points found in it. Its parts come
// in as they are made: the text and the line markers, then the points one by one (a list
// asked meanwhile takes those found so far), then the style blocks.
struct OpeningWalk {
    std::mutex mutex;
    std::condition_variable progressed;
    bool filled = false;   // the model holds the page: the lines may be compared
    bool decoded = false;  // text, lineStarts and masks are in
    bool done = false;
    size_t walked = 0;     // every point before this index of `text` is in; npos when all are
    std::shared_ptr<std::string> text;
    std::vector<KeptWalkPoint> points;  // found and not taken yet
    std::shared_ptr<const std::vector<size_t>> lineStarts;  // of every line in `text`
    std::vector<uint16_t> masks;     // the block markers of every line
    std::shared_ptr<const TPageSheetScan> sheets;
    bool pointsTaken = false, masksTaken = false, sheetsTaken = false;
};

// How long a list or the cursor context waits for the opening walk to reach the caret
// before it walks the rest itself: the walk reads 10 MB in a few tens of milliseconds.
constexpr std::chrono::milliseconds kOpeningWalkWait{200};

// The joined text of the model the window's lists last read (see JoinedTextOf), and the
// text stamp it was joined at; kept under the walks' lock. Its block is joined into again
// for the next model or change, so no list copies a large page into fresh memory.
struct JoinedTextSlot {
    const editor::TCustomMemoSource* model = nullptr;
    uint64_t stamp = 0;
    std::shared_ptr<std::string> text;
};

JoinedTextSlot& JoinedSlot() {
    static JoinedTextSlot slot;
    return slot;
}

struct OpeningWalkHook {
    std::mutex mutex;
    std::function<void()> step;
};

OpeningWalkHook& OpeningWalkStepHook() {
    static OpeningWalkHook hook;
    return hook;
}

class TKeptWalks final : public TKeptLineState {
public:
    explicit TKeptWalks(editor::TCustomMemoSource& model)
        : TKeptLineState(model), joinedSize_(ModelJoinedSize(model.LineStore())), lineCount_(model.GetLineCount()) {}
    void SourceFreed(editor::TCustomMemoSource& source) override;

    // Takes the points the opening walk found so far, for the lines that still hold what
    // it read.
    void Adopt() {
        if (!opening_ || opening_->pointsTaken || !Verified()) return;
        std::vector<KeptWalkPoint> found;
        bool all = false;
        {
            std::lock_guard lock(opening_->mutex);
            found.swap(opening_->points);
            all = opening_->walked == kTagAtCursorNpos;
        }
        std::vector<KeptWalkPoint> taken;
        for (KeptWalkPoint& kept : found)
            if (kept.line < ValidLines()) taken.push_back(std::move(kept));
        Keep(std::move(taken));
        if (!all) return;
        opening_->pointsTaken = true;
        ForgetOpeningWhenTaken();
    }
    // Waits, at most until `deadline`, for the opening walk to pass `limit` (an index of
    // the joined text), for its text and line markers (`limit` 0), or to be done (`limit`
    // npos); false when there is none to wait for.
    bool WaitForOpening(size_t limit, std::chrono::steady_clock::time_point deadline) {
        if (!opening_) return false;
        std::unique_lock lock(opening_->mutex);
        if (!opening_->filled) return false;
        return opening_->progressed.wait_until(lock, deadline, [&] {
            if (limit == kTagAtCursorNpos) return opening_->done;
            return opening_->decoded && (limit == 0 || opening_->walked == kTagAtCursorNpos || opening_->walked > limit);
        });
    }
    std::shared_ptr<OpeningWalk> Filled() {
        if (!opening_) return nullptr;
        std::lock_guard lock(opening_->mutex);
        opening_->filled = true;
        return opening_;
    }
    // The opening walk's line markers for the lines that still hold what it read; true
    // while they are being worked out.
    bool TakeMasks(std::vector<uint16_t>& out) {
        if (opening_ && !Decoded()) return true;
        if (!Verified() || opening_->masksTaken) return false;
        const size_t lines = std::min(opening_->masks.size(), static_cast<size_t>(std::max(ValidLines(), 0)));
        out.assign(opening_->masks.begin(), opening_->masks.begin() + static_cast<std::ptrdiff_t>(lines));
        opening_->masksTaken = true;
        opening_->masks = {};
        ForgetOpeningWhenTaken();
        return false;
    }
    void StartOpening(std::shared_ptr<OpeningWalk> job) {
        opening_ = std::move(job);
        verifiedLines_ = -1;
    }
    TOpenedPageSheets TakeSheets() {
        TOpenedPageSheets out;
        if (opening_ && !OpeningDone()) {
            out.running = true;
            return out;
        }
        if (!Verified() || opening_->sheetsTaken) return out;
        out.scan = std::move(opening_->sheets);
        out.lines = ValidLines();
        opening_->sheetsTaken = true;
        ForgetOpeningWhenTaken();
        return out;
    }
    // Offers the opening walk's text as the page's joined text, if it is in.
    void OfferText() { Verified(); }
    // The page as the opening walk `job` read it, while the model still holds it whole;
    // `waiting` while the walk has not read it yet.
    std::shared_ptr<const std::string> OpenedText(const OpeningWalk* job, bool& waiting) {
        waiting = false;
        if (!opening_ || opening_.get() != job) return nullptr;
        if (!Decoded()) {
            waiting = !OpeningDone();
            return nullptr;
        }
        Verified();
        const JoinedTextSlot& slot = JoinedSlot();
        if (slot.model == &model_ && slot.stamp == model_.LineStore().TextStamp()) return slot.text;
        return nullptr;
    }
    bool OpeningRunning() const {
        if (!opening_) return false;
        std::lock_guard lock(opening_->mutex);
        return !opening_->done;
    }

    // The last point before `limit` that a walk to it may start from; null when none.
    const WalkPoint* Before(size_t limit) {
        auto it = std::lower_bound(points_.begin(), points_.end(), limit,
                                   [](const KeptWalkPoint& kept, size_t at) { return kept.point.lt < at; });
        while (it != points_.begin()) {
            --it;
            if (!it->unchecked && it->point.reach <= limit) {
                it->Settle();
                return &it->point;
            }
        }
        return nullptr;
    }

    void Keep(std::vector<KeptWalkPoint> more) {
        for (KeptWalkPoint& kept : more) {
            auto it = std::lower_bound(points_.begin(), points_.end(), kept.point.lt,
                                       [](const KeptWalkPoint& k, size_t at) { return k.point.lt < at; });
            if (it != points_.end() && it->point.lt == kept.point.lt) {
                // The points moved after a head are told by the next one of them then.
                if (it->head && !kept.unchecked) {
                    auto next = it + 1;
                    while (next != points_.end() && !next->unchecked) ++next;
                    if (next != points_.end()) next->head = true;
                }
                *it = std::move(kept);
            } else {
                points_.insert(it, std::move(kept));
            }
        }
    }

    // Checks the moved points a walk to `limit` in `text` (the model's joined text) could
    // start from: for each head before `limit`, the walk from the last point above it that
    // holds, through the edit, to the head; the head's points are kept when it arrives in
    // the head's state, else they go.
    void CheckMoved(std::string_view text, size_t limit) {
        for (size_t i = 0; i < points_.size() && points_[i].point.lt < limit; ++i) {
            if (!points_[i].head) continue;
            const WalkPoint* from = nullptr;
            for (size_t j = i; j-- > 0;)
                if (!points_[j].unchecked) {
                    points_[j].Settle();
                    from = &points_[j].point;
                    break;
                }
            points_[i].Settle();
            std::vector<OpenEntry> open, names;
            WalkPoint found;
            if (from) {
                open = Entries(from->open, text);
                names = Entries(from->names, text);
            }
            const size_t at = points_[i].point.lt;
            WalkOpenElements(text, text.size(), &open, &names, from ? from->lt : kTagAtCursorNpos, at, &found, nullptr, 0,
                             nullptr, true);
            if (from) found.reach = std::max(found.reach, from->reach);
            walkedInModels += at - (from ? from->lt : 0);
            const bool holds = found == points_[i].point;
            size_t end = i + 1;
            while (end < points_.size() && !points_[end].head) ++end;
            if (holds) {
                for (size_t k = i; k < end; ++k) points_[k].unchecked = points_[k].head = false;
                continue;
            }
            const auto gone = std::remove_if(points_.begin() + static_cast<std::ptrdiff_t>(i),
                                             points_.begin() + static_cast<std::ptrdiff_t>(end),
                                             [](const KeptWalkPoint& kept) { return kept.unchecked; });
            points_.erase(gone, points_.begin() + static_cast<std::ptrdiff_t>(end));
            --i;  // the next head, if any, stands at `i` now
        }
    }

private:
    void LinesChanged(int first, int) override {
        DropFrom(std::max(first, 0));
        Synced();
    }
    // The points on the lines below the changed ones move with them, their offsets into the
    // joined text by what the change added or took; a point whose state holds an offset into
    // the changed text goes. What a moved point knows came from the text above it as it was:
    // the moved points are checked again before a walk starts from one (CheckMoved). The
    // opening walk's points and markers are taken only above the change, as after any change.
    void LinesMoved(int first, int last, int delta) override {
        const editor::TDCStringListEx& store = model_.LineStore();
        const int count = store.Count();
        first = std::max(first, 0);
        const int oldEnd = last + 1 - delta;  // the first moved line, numbered as before
        const size_t size = ModelJoinedSize(store);
        if (lineCount_ != count - delta || oldEnd < first || last + 1 >= count || last + 1 < first) {
            LinesChanged(first, editor::MaxInt);
            return;
        }
        // In the joined text: the changed part starts at `changed` (as before), the moved
        // lines at `movedNow`, which stood at `movedThen`.
        const auto startOf = [&](int line) { return static_cast<int64_t>(store.LengthBefore(line)) + 2 * static_cast<int64_t>(line); };
        const int64_t changed = startOf(first), movedNow = startOf(last + 1);
        const int64_t shift = static_cast<int64_t>(size) - static_cast<int64_t>(joinedSize_);
        const int64_t movedThen = movedNow - shift;
        if (movedThen < changed || movedThen > static_cast<int64_t>(joinedSize_)) {
            LinesChanged(first, editor::MaxInt);
            return;
        }
        changedSince_ = std::min(changedSince_, first);
        std::vector<KeptWalkPoint> kept;
        kept.reserve(points_.size());
        bool headMade = false;
        for (KeptWalkPoint& point : points_) {
            if (point.line < first) {
                kept.push_back(std::move(point));
            } else if (point.line >= oldEnd && MoveOffsets(point, changed, movedThen, shift)) {
                point.line += delta;
                point.unchecked = true;
                if (!headMade) point.head = headMade = true;
                kept.push_back(std::move(point));
            }
        }
        points_.swap(kept);
        Synced();
    }
    // Moves the offsets of a point below the changed text [`changed`, `movedThen`) by
    // `shift`; false when one of them lies in it (a tag's text reaching into it).
    static bool MoveOffsets(KeptWalkPoint& kept, int64_t changed, int64_t movedThen, int64_t shift) {
        WalkPoint& point = kept.point;
        const auto moved = [&](size_t at) { return static_cast<size_t>(static_cast<int64_t>(at) + shift); };
        if (static_cast<int64_t>(point.lt) < movedThen) return false;
        // How far the point read (exclusive): all before the change, or into the moved text.
        if (static_cast<int64_t>(point.reach) > movedThen) point.reach = moved(point.reach);
        else if (static_cast<int64_t>(point.reach) > changed) return false;
        // A stack holds its tags in the order of the text, and a tag's text ends at the first
        // ">" (or "<") after its "<": their ends come in that order too, so the last tag
        // before the change tells whether one reaches into it. The tags after it move; a
        // shift still pending for them is added to, unless it starts at another tag.
        bool sameSplit = true;
        for (auto* stack : {&point.open, &point.names}) {
            const auto after = std::lower_bound(stack->begin(), stack->end(), changed,
                                                [&](const auto& entry, int64_t at) { return kept.Actual(entry.first) < at; });
            if (after != stack->begin() && kept.Actual(std::prev(after)->first) + static_cast<int64_t>(std::prev(after)->second) > changed)
                return false;
            if (after != stack->end() && kept.Actual(after->first) < movedThen) return false;
            if (kept.pending != 0)
                sameSplit = sameSplit && (after == stack->begin() || std::prev(after)->first < kept.split) &&
                            (after == stack->end() || after->first >= kept.split);
        }
        point.lt = moved(point.lt);
        if (kept.pending != 0 && sameSplit) {
            kept.pending += shift;
            return true;
        }
        kept.Settle();
        kept.split = static_cast<size_t>(movedThen);
        kept.pending = shift;
        return true;
    }
    void Synced() {
        joinedSize_ = ModelJoinedSize(model_.LineStore());
        lineCount_ = model_.GetLineCount();
    }
    bool OpeningDone() const {
        std::lock_guard lock(opening_->mutex);
        return opening_->done;
    }
    // The walk's text is in and the model holds the page.
    bool Decoded() const {
        std::lock_guard lock(opening_->mutex);
        return opening_->decoded && opening_->filled;
    }
    // Compares the lines the opening walk read with the model's, once, when its text is
    // in; false before that or without one. Its text is not needed afterwards.
    bool Verified() {
        if (!opening_ || !Decoded()) return false;
        if (verifiedLines_ >= 0) return true;
        const editor::TDCStringListEx& store = model_.LineStore();
        const std::string& read = *opening_->text;
        const std::vector<size_t>& starts = *opening_->lineStarts;
        const size_t lines = std::min(starts.size(), static_cast<size_t>(store.Count()));
        size_t same = 0;
        for (; same < lines; ++same) {
            const size_t from = starts[same];
            const size_t end = same + 1 < starts.size() ? starts[same + 1] - 2 : read.size();
            const std::string& line = store.RawRef(static_cast<int>(same));
            if (end < from || line.size() != end - from || std::memcmp(line.data(), read.data() + from, line.size()) != 0)
                break;
        }
        // A line count of its own (lines added or gone at the end) leaves out the last line.
        if (same == lines && starts.size() != static_cast<size_t>(store.Count()) && same > 0) --same;
        // The whole page as read: the lists' joined text, until the page changes.
        if (same == lines && starts.size() == static_cast<size_t>(store.Count()))
            JoinedSlot() = JoinedTextSlot{&model_, store.TextStamp(), opening_->text};
        verifiedLines_ = static_cast<int>(same);
        changedSince_ = INT_MAX;
        opening_->text = {};
        opening_->lineStarts = {};
        return true;
    }
    // The lines that hold what the opening walk read: verified, and unchanged since.
    int ValidLines() const { return std::min(verifiedLines_, changedSince_); }
    void ForgetOpeningWhenTaken() {
        if (opening_->pointsTaken && opening_->masksTaken && opening_->sheetsTaken) opening_.reset();
    }
    void DropFrom(int first) {
        changedSince_ = std::min(changedSince_, first);
        points_.erase(std::remove_if(points_.begin(), points_.end(), [&](const KeptWalkPoint& kept) { return kept.line >= first; }),
                      points_.end());
    }

    std::vector<KeptWalkPoint> points_;  // in order of their "<"
    std::shared_ptr<OpeningWalk> opening_;
    int verifiedLines_ = -1;        // the opening walk's lines that equal the model's then
    int changedSince_ = INT_MAX;    // the first line changed since that comparison
    size_t joinedSize_ = 0;         // of the text the points were kept for
    int lineCount_ = 0;             // its lines
};

TKeptByModel<TKeptWalks>& KeptWalksByModel() {
    static TKeptByModel<TKeptWalks> walks;
    return walks;
}

// The kept walks of a model (the cache locked).
TKeptWalks& KeptWalksOf(editor::TCustomMemoSource& model) { return KeptStateOf(KeptWalksByModel(), model); }

void TKeptWalks::SourceFreed(editor::TCustomMemoSource& source) {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    if (JoinedSlot().model == &source) JoinedSlot().model = nullptr;
    ForgetFreedState(KeptWalksByModel(), source, this);
}

// The opening walk over the page as the model's lines were decoded (handed over with its
// line starts and markers before it starts); each part handed over as soon as it is made.
void WalkOpening(const std::shared_ptr<OpeningWalk>& job, const std::shared_ptr<std::string>& text,
                 const std::shared_ptr<const std::vector<size_t>>& starts) {
    // The last line each point read, counted in the text.
    const auto lineOf = [&](size_t at) {
        return static_cast<int>(std::upper_bound(starts->begin(), starts->end(), at) - starts->begin()) - 1;
    };
    std::shared_ptr<const TPageSheetScan> sheets;
    try {
        std::vector<OpenEntry> open, names;
        std::vector<WalkPoint> series;
        const std::function<void()> hand = [&] {
            std::function<void()> hook;
            {
                std::lock_guard lock(OpeningWalkStepHook().mutex);
                hook = OpeningWalkStepHook().step;
            }
            if (hook) hook();
            std::vector<KeptWalkPoint> points;
            for (WalkPoint& point : series)
                if (point.reach <= text->size()) {
                    const size_t last = std::max(point.lt, point.reach == 0 ? 0 : point.reach - 1);
                    points.push_back({lineOf(last), std::move(point)});
                }
            const size_t walked = series.back().lt;
            series.clear();
            {
                std::lock_guard lock(job->mutex);
                for (KeptWalkPoint& point : points) job->points.push_back(std::move(point));
                job->walked = walked;
            }
            job->progressed.notify_all();
        };
        WalkOpenElements(*text, text->size(), &open, &names, kTagAtCursorNpos, kTagAtCursorNpos, nullptr, &series,
                         kKeptWalkStep, &hand);
    } catch (const std::exception&) {
        // The points handed over hold; the rest is walked where it is asked for.
    }
    {
        std::lock_guard lock(job->mutex);
        job->walked = kTagAtCursorNpos;
    }
    job->progressed.notify_all();
    try {
        auto scan = std::make_shared<TPageSheetScan>();
        ScanPageSheets(*text, 0, 0, lineOf, *scan);
        sheets = std::move(scan);
    } catch (const std::exception&) {
        sheets.reset();
    }
    {
        std::lock_guard lock(job->mutex);
        job->walked = kTagAtCursorNpos;
        job->sheets = std::move(sheets);
        job->done = true;
    }
    job->progressed.notify_all();
}

} // namespace

bool WalksOpenedPage(size_t size) { return size >= kOpeningWalkMinimum; }

void WalkOpenedPageInBackground(editor::TCustomMemoSource& model, std::shared_ptr<std::string> text,
                                std::vector<size_t> lineStarts, std::vector<uint16_t> masks) {
    auto job = std::make_shared<OpeningWalk>();
    // The text is in at once: the lists and the save take it without waiting for the walk.
    auto starts = std::make_shared<const std::vector<size_t>>(std::move(lineStarts));
    job->text = text;
    job->lineStarts = starts;
    job->masks = std::move(masks);
    job->decoded = true;
    {
        std::lock_guard<std::mutex> lock(Cache().mutex);
        KeptWalksOf(model).StartOpening(job);
    }
    // The thread owns what it walks; a page closed meanwhile only leaves its result unused.
    std::thread([job, text = std::move(text), starts = std::move(starts)] { WalkOpening(job, text, starts); }).detach();
}

namespace {

OpenedPageTextHook& OpenedTextHook() {
    static OpenedPageTextHook hook;
    return hook;
}

// Once the opening walk has read the page and while nobody has changed it, the cursor
// context takes its line markers and those who keep a copy of the page take the walk's
// text (before the first key, which would make them do it).
void OfferOpenedText(editor::TCustomMemoSource* model, std::weak_ptr<OpeningWalk> weakJob, int tries) {
    const std::shared_ptr<OpeningWalk> job = weakJob.lock();
    if (!job) return;
    std::shared_ptr<const std::string> text;
    bool waiting = false;
    {
        std::lock_guard<std::mutex> lock(Cache().mutex);
        auto& walks = KeptWalksByModel();
        const auto it = walks.find(model);
        if (it == walks.end()) return;
        text = it->second->OpenedText(job.get(), waiting);
    }
    if (text) {
        PrepareCursorContextOf(*model);
        if (OpenedTextHook()) OpenedTextHook()(*model, text);
    } else if (waiting && tries < 250 && QCoreApplication::instance()) {
        QTimer::singleShot(20, QCoreApplication::instance(),
                           [model, weakJob, tries] { OfferOpenedText(model, weakJob, tries + 1); });
    }
}

} // namespace

void SetOpenedPageTextHook(OpenedPageTextHook hook) { OpenedTextHook() = std::move(hook); }

void OpenedPageFilled(editor::TCustomMemoSource& model) {
    std::shared_ptr<OpeningWalk> job;
    {
        std::lock_guard<std::mutex> lock(Cache().mutex);
        auto& walks = KeptWalksByModel();
        if (const auto it = walks.find(&model); it != walks.end()) job = it->second->Filled();
    }
    // After the opening's own work, when the window is idle.
    if (job && QCoreApplication::instance())
        QTimer::singleShot(0, QCoreApplication::instance(),
                           [model = &model, weakJob = std::weak_ptr<OpeningWalk>(job)] { OfferOpenedText(model, weakJob, 0); });
}

size_t MarkupWalkedInModels() {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    return walkedInModels;
}

void SetOpeningWalkStepHook(std::function<void()> hook) {
    std::lock_guard lock(OpeningWalkStepHook().mutex);
    OpeningWalkStepHook().step = std::move(hook);
}

bool TakeOpenedPageMarkers(editor::TCustomMemoSource& model, std::vector<uint16_t>& masks) {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    auto& walks = KeptWalksByModel();
    const auto it = walks.find(&model);
    // Not waited for: a caret near the page's start needs the markers of a few lines only
    // (the lists wait for the walk's text before they ask).
    return it != walks.end() && it->second->TakeMasks(masks);
}

TOpenedPageSheets TakeOpenedPageSheets(editor::TCustomMemoSource& model) {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    auto& walks = KeptWalksByModel();
    const auto it = walks.find(&model);
    if (it == walks.end()) return TOpenedPageSheets{};
    // The blocks and links of a page being opened are scanned by its walk, last.
    it->second->WaitForOpening(kTagAtCursorNpos, std::chrono::steady_clock::now() + kOpeningWalkWait);
    return it->second->TakeSheets();
}

std::shared_ptr<const std::string> JoinedTextOf(editor::TCustomMemoSource& model) {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    TKeptWalks& kept = KeptWalksOf(model);
    // A page being opened is read by its walk: its text is taken rather than joined again.
    kept.WaitForOpening(0, std::chrono::steady_clock::now() + kOpeningWalkWait);
    kept.OfferText();
    JoinedTextSlot& slot = JoinedSlot();
    const editor::TDCStringListEx& store = model.LineStore();
    if (slot.text && slot.model == &model && slot.stamp == store.TextStamp()) return slot.text;
    // A block another holder still reads is left to it.
    if (!slot.text || slot.text.use_count() > 1) slot.text = std::make_shared<std::string>();
    std::atomic_thread_fence(std::memory_order_acquire);
    std::string& text = *slot.text;
    text.clear();
    text.reserve(ModelJoinedSize(store));
    for (int i = 0, n = store.Count(); i < n; ++i) {
        if (i > 0) text += "\r\n";
        text += store.RawRef(i);
    }
    slot.model = &model;
    slot.stamp = store.TextStamp();
    return slot.text;
}

bool OpeningWalkRunning(editor::TCustomMemoSource& model) {
    std::lock_guard<std::mutex> lock(Cache().mutex);
    auto& walks = KeptWalksByModel();
    const auto it = walks.find(&model);
    return it != walks.end() && it->second->OpeningRunning();
}

TMarkupStructure MarkupStructureAt(std::string_view text, int caret, editor::TCustomMemoSource* model) {
    if (!model || caret <= 0) return MarkupStructureAt(text, caret);
    const editor::TDCStringListEx& store = model->LineStore();
    if (store.Count() == 0 || text.size() != ModelJoinedSize(store)) return MarkupStructureAt(text, caret);
    TMarkupStructure out;
    // The caret's index in the joined text: CR LF pairs count twice there.
    const int line = store.LineOfPosition(caret, 1);
    const size_t column = static_cast<size_t>(caret) - static_cast<size_t>(store.LengthBefore(line) + line);
    const size_t limit = std::min(text.size(), static_cast<size_t>(store.LengthBefore(line)) + 2 * static_cast<size_t>(line) + column);
    const std::string_view view = text.substr(0, AdvanceFlat(text, limit, 501));
    WalkCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    TKeptWalks& kept = KeptWalksOf(*model);
    kept.Adopt();
    kept.CheckMoved(text, limit);
    // A page being opened is walked in the background: far from a kept point (or the
    // page's start), the list waits for that walk to pass the caret rather than walk the
    // page a second time.
    if (const WalkPoint* near = kept.Before(limit); limit - (near ? near->lt : 0) > 4 * kKeptWalkStep) {
        kept.WaitForOpening(limit, std::chrono::steady_clock::now() + kOpeningWalkWait);
        kept.Adopt();  // what it found, all the way to the caret or not
    }
    std::vector<OpenEntry> open, names;
    std::vector<WalkPoint> series;
    size_t before = 0;  // how far the state walked from reached
    if (const WalkPoint* from = kept.Before(limit)) {
        open = Entries(from->open, view);
        names = Entries(from->names, view);
        before = from->reach;
        walkedInModels += limit - from->lt;
        WalkOpenElements(view, limit, &open, &names, from->lt, kTagAtCursorNpos, nullptr, &series, kKeptWalkStep);
    } else {
        walkedInModels += limit;
        WalkOpenElements(view, limit, &open, &names, kTagAtCursorNpos, kTagAtCursorNpos, nullptr, &series, kKeptWalkStep);
    }
    out.openTag = NameOfTop(open);
    NamespacesOf(names, out.namespaces, out.defaultNamespace);
    std::vector<KeptWalkPoint> more;
    for (WalkPoint& point : series) {
        point.reach = std::max(point.reach, before);
        if (point.reach > view.size()) continue;
        const size_t last = std::max(point.lt, point.reach == 0 ? 0 : point.reach - 1);
        more.push_back({store.LineOfPosition(static_cast<int64_t>(last), 2), std::move(point)});
    }
    kept.Keep(std::move(more));
    return out;
}

TMarkupStructure MarkupStructureAt(std::string_view text, int caret) {
    TMarkupStructure out;
    if (caret <= 0) return out;
    // The walk reads the text as stored up to 501 characters after the caret.
    const size_t limit = AdvanceFlat(text, 0, static_cast<size_t>(caret));
    const std::string_view view = text.substr(0, AdvanceFlat(text, limit, 501));
    WalkCache& cache = Cache();
    std::lock_guard<std::mutex> lock(cache.mutex);
    const WalkPoint& kept = cache.point;
    std::vector<OpenEntry> open, names;
    const size_t pointAt = limit > kWalkPointBack ? limit - kWalkPointBack : 0;
    WalkPoint point;
    // The kept state holds when the text it read is unchanged and the caret lies beyond it.
    const bool resume = kept.lt != kTagAtCursorNpos && kept.lt < limit && kept.reach <= limit && kept.reach <= view.size() &&
                        kept.reach <= cache.text.size() && std::memcmp(view.data(), cache.text.data(), kept.reach) == 0;
    if (resume) {
        open = Entries(kept.open, view);
        names = Entries(kept.names, view);
        // The kept point moves on only when it falls far behind.
        WalkOpenElements(view, limit, &open, &names, kept.lt, kept.lt + kWalkPointBack < pointAt ? pointAt : kTagAtCursorNpos, &point);
    } else {
        WalkOpenElements(view, limit, &open, &names, kTagAtCursorNpos, pointAt, &point);
    }
    out.openTag = NameOfTop(open);
    NamespacesOf(names, out.namespaces, out.defaultNamespace);
    if (point.lt != kTagAtCursorNpos && point.reach <= view.size() && RoomForCopy(cache, view.size())) {
        cache.text.assign(view);
        cache.point = std::move(point);
    } else if (resume) {
        // The kept point stays: the kept copy still equals the text up to its reach.
    } else {
        cache.point = WalkPoint{};
    }
    return out;
}

AnsiString OpenTagAt(std::string_view text, int caret) {
    if (caret <= 0) return {};
    return NameOfTop(OpenElements(FlatPrefix(text, static_cast<size_t>(caret) + 501), caret, false));
}

void CollectXmlNamespacesAt(std::string_view text, int caret, std::vector<AnsiString>& list,
                            AnsiString& defaultNamespace) {
    if (caret <= 0) return;
    NamespacesOf(OpenElements(FlatPrefix(text, static_cast<size_t>(caret) + 501), caret, true), list, defaultNamespace);
}

AnsiString TagSetNameIn(const TMarkupStructure& structure, const AnsiString& documentSet) {
    if (!structure.defaultNamespace.empty()) {
        const AnsiString set = language::TagDataFactory().FindTagSetByNamespace(structure.defaultNamespace);
        if (!set.empty()) return set;
    }
    return documentSet;
}

AnsiString TagSetNameForPrefixIn(const TMarkupStructure& structure, std::string_view prefix) {
    for (const AnsiString& entry : structure.namespaces) {
        const size_t eq = entry.find('=');
        if (eq != AnsiString::npos && std::string_view(entry).substr(0, eq) == prefix)
            return language::TagDataFactory().FindTagSetByNamespace(std::string_view(entry).substr(eq + 1));
    }
    return {};
}

void FindTagDefinitionIn(const TMarkupStructure& structure, const AnsiString& documentSet, bool visual,
                         std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& tag) {
    set = nullptr;
    tag = nullptr;
    AnsiString setName;
    std::string_view local = tagName;
    if (visual) {
        setName = "HTML 5";
    } else if (const size_t colon = tagName.find(':'); colon != kTagAtCursorNpos) {
        const std::string_view prefix = tagName.substr(0, colon);
        local = tagName.substr(colon + 1);
        if (prefix.empty() || local.empty()) return;
        setName = TagSetNameForPrefixIn(structure, prefix);
    } else {
        setName = TagSetNameIn(structure, documentSet);
    }
    if (setName.empty()) return;
    set = language::TagDataFactory().GetTagData(setName);
    if (set) tag = set->Tags.FindByName(local);
}

AnsiString TagSetNameAt(std::string_view text, int caret, const AnsiString& documentSet) {
    TMarkupStructure structure;
    CollectXmlNamespacesAt(text, caret, structure.namespaces, structure.defaultNamespace);
    return TagSetNameIn(structure, documentSet);
}

AnsiString TagSetNameForPrefixAt(std::string_view text, int caret, std::string_view prefix) {
    TMarkupStructure structure;
    CollectXmlNamespacesAt(text, caret, structure.namespaces, structure.defaultNamespace);
    return TagSetNameForPrefixIn(structure, prefix);
}

void FindTagDefinitionAt(std::string_view text, int caret, const AnsiString& documentSet, bool visual,
                         std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& tag) {
    TMarkupStructure structure;
    if (!visual) CollectXmlNamespacesAt(text, caret, structure.namespaces, structure.defaultNamespace);
    FindTagDefinitionIn(structure, documentSet, visual, tagName, set, tag);
}

bool IsOneTag(std::string_view s) {
    if (s.size() < 2 || s.front() != '<' || s.back() != '>' || s[0] == '>') return false;
    for (size_t i = 1; i + 1 < s.size(); ++i)
        if (s[i] == '>' && std::string_view("?#%!-").find(s[i - 1]) == kTagAtCursorNpos) return false;
    return true;
}

bool StartTagBoundsAt(std::string_view text, int caret, int& start, int& end) {
    if (caret <= 0) return false;
    const AnsiString flat = FlatPrefix(text, text.size());
    const int lt = foundation::FindDelimiterChar(flat, '<', caret, false, true, "?#%!-");
    if (lt == 0) return false;
    const int gt = foundation::FindDelimiterChar(flat, '>', lt + 1, true, false, "?#%!-");
    if (gt == 0 || caret > gt) return false;
    const std::string_view candidate = std::string_view(flat).substr(static_cast<size_t>(lt), static_cast<size_t>(gt - lt));
    if (candidate.empty() || candidate.size() == 1 || candidate[0] == '/') return false;
    for (size_t i = 0; i + 1 < candidate.size(); ++i) {
        if (candidate[i] != '<') continue;
        const char next = candidate[i + 1];
        const bool block = std::string_view("?#%!-").find(next) != kTagAtCursorNpos && !StartsNoCase(candidate.substr(i + 1), "!DOCTYPE");
        if (!block) return false;
    }
    start = lt - 1;
    end = gt - 1;
    return true;
}

// ---- the current document

namespace {

struct CurrentDocument {
    TCursorDocument doc = WithText(CurrentCursorDocument());
    static TCursorDocument WithText(TCursorDocument d) {
        d.Text = TextOf(d);
        return d;
    }
    AnsiString set() const {
        TFileObjects& list = FileObjects();
        return list.GetDocumentLanguage(list.GetActiveIndex());
    }
};

} // namespace

AnsiString GetOpenTagAtCursor() {
    const CurrentDocument current;
    return current.doc.Open ? OpenTagAt(current.doc.Text, current.doc.Caret) : AnsiString();
}

void CollectXmlNamespacesAtCursor(std::vector<AnsiString>& list, AnsiString& defaultNamespace) {
    const CurrentDocument current;
    if (current.doc.Open) CollectXmlNamespacesAt(current.doc.Text, current.doc.Caret, list, defaultNamespace);
}

AnsiString GetTagSetNameAtCursor() {
    const CurrentDocument current;
    return current.doc.Open ? TagSetNameAt(current.doc.Text, current.doc.Caret, current.set()) : AnsiString();
}

AnsiString GetTagSetNameForPrefix(std::string_view prefix) {
    const CurrentDocument current;
    return current.doc.Open ? TagSetNameForPrefixAt(current.doc.Text, current.doc.Caret, prefix) : AnsiString();
}

void FindTagDefinition(std::string_view tagName, language::TTagData2*& set, language::TTagDataTag*& tag) {
    set = nullptr;
    tag = nullptr;
    const CurrentDocument current;
    if (!current.doc.Open) return;
    FindTagDefinitionAt(current.doc.Text, current.doc.Caret, current.set(), current.doc.Visual, tagName, set, tag);
}

void CopyOtherAttributes(const language::TTag& source, language::TTag& dest, std::string_view knownNames) {
    const AnsiString known = language::UpperText(knownNames);
    for (int i = 0; i < source.ArgumentCount(); ++i) {
        language::TTagArgument arg;
        source.GetArgument(i, arg);
        if (known.find("+" + language::UpperText(arg.Name) + "+") != AnsiString::npos) continue;
        dest.Arguments.push_back(arg);
    }
}

} // namespace documents
