#include "editor/model/kept_text_copy.h"

#include <pthread.h>
#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <thread>

#include "foundation/large_blocks.h"

namespace editor {

namespace {

std::vector<size_t> LineStartsOf(std::string_view text, std::string_view separator) {
    std::vector<size_t> starts{0};
    for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, at + separator.size()))
        starts.push_back(at + separator.size());
    return starts;
}

// Room for `bytes` of lines written at once: a page's copy in fresh memory would pay a
// fault per 4 KB page, so its whole huge pages are advised onto huge pages first.
void ReserveForLines(std::string& out, size_t bytes) {
    out.reserve(bytes);
    if (bytes < foundation::kLargeBlockBytes) return;
    foundation::AdviseHugePagesWithin(out.data(), out.capacity(), bytes);
#ifdef MADV_POPULATE_WRITE
    // Where no huge page is free, the small pages come in one call rather than a fault each.
    constexpr uintptr_t kPage = 4096;
    const auto from = reinterpret_cast<uintptr_t>(out.data()) & ~(kPage - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(out.data()) + bytes + kPage - 1) & ~(kPage - 1);
    ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#endif
}

// Lines' texts each stand in a block of their own, not read since they were made when an
// undo put back a page's records as they were: asked for some lines ahead, the memory
// fetches them side by side instead of one after another.
constexpr int kTextsAhead = 16;

void AppendLines(const TDCStringListEx& store, int from, int to, const std::string& separator, std::string& out) {
    for (int line = from; line < to; ++line) {
        if (line + kTextsAhead < to) __builtin_prefetch(store.RawRef(line + kTextsAhead).data());
        if (line > from) out += separator;
        out += store.RawRef(line);
    }
}

} // namespace

void TTextCopy::Apply(TTextCopyUpdate& u) {
    if (u.whole) {
        text_ = *u.whole;
        u.whole.reset();
        starts_ = LineStartsOf(text_, separator_);
        if (u.countThen == 0) return;
    }
    const int count = static_cast<int>(starts_.size());
    const size_t gap = separator_.size();
    const int end = u.countThen - u.tail;  // the first line of the copy's tail
    const auto lineEnd = [&](int line) { return line + 1 < count ? starts_[static_cast<size_t>(line) + 1] - gap : text_.size(); };
    std::string text;
    text.reserve(text_.size() + u.middle.size() + gap);
    bool any = false;
    const auto add = [&](std::string_view part) {
        if (any) text += separator_;
        text += part;
        any = true;
    };
    if (u.head > 0) add(std::string_view(text_).substr(0, lineEnd(u.head - 1)));
    if (u.middleLines > 0) add(u.middle);
    if (end < count) add(std::string_view(text_).substr(starts_[static_cast<size_t>(end)]));
    text_.swap(text);
    starts_ = LineStartsOf(text_, separator_);
}

TTextCopyTracker::TTextCopyTracker(TCustomMemoSource& model, std::string separator)
    : TKeptLineState(model), separator_(std::move(separator)) {
    countNow_ = model.GetLineCount();
}

std::string TTextCopyTracker::JoinedText() const {
    const TDCStringListEx& store = model_.LineStore();
    const int count = store.Count();
    std::string text;
    if (count == 0) return text;
    ReserveForLines(text, static_cast<size_t>(store.LengthBefore(count)) + separator_.size() * static_cast<size_t>(count - 1));
    AppendLines(store, 0, count, separator_, text);
    return text;
}

TTextCopyUpdate TTextCopyTracker::Update(const std::function<std::shared_ptr<const std::string>()>& whole) {
    Sync();
    const TDCStringListEx& store = model_.LineStore();
    const int count = store.Count();
    TTextCopyUpdate update;
    update.stamp = store.TextStamp();
    if (!whole_ && countThen_ == count && head_ >= count) {  // nothing changed since
        head_ = count;
        tail_ = 0;
    }
    if (whole_ || count == 0 || countThen_ == 0 || head_ + tail_ > std::min(countThen_, count)) {
        update.whole = whole ? whole() : std::make_shared<const std::string>(JoinedText());
        seed_.reset();
    } else {
        update.whole = std::move(seed_);  // the copy starts from it, then takes the changed lines
        update.head = head_;
        update.tail = tail_;
        update.countThen = countThen_;
        update.middleLines = count - tail_ - head_;
        // Sized once: grown by doubling, a page's lines cost a copy per step and fresh
        // memory touched each time.
        if (update.middleLines > 0)
            ReserveForLines(update.middle,
                            static_cast<size_t>(store.LengthBefore(count - tail_) - store.LengthBefore(head_)) +
                                separator_.size() * static_cast<size_t>(update.middleLines - 1));
        AppendLines(store, head_, count - tail_, separator_, update.middle);
    }
    whole_ = false;
    head_ = tail_ = countThen_ = countNow_ = count;
    return update;
}

void TTextCopyTracker::Seed(std::shared_ptr<const std::string> text) {
    Sync();
    seed_ = std::move(text);
    whole_ = false;
    head_ = tail_ = countThen_ = countNow_ = model_.GetLineCount();
}

void TTextCopyTracker::LinesChanged(int first, int last) {
    const int count = model_.GetLineCount();
    if (first < 0) {
        whole_ = true;
    } else {
        head_ = std::min(head_, first);
        tail_ = count == countNow_ && last < count ? std::min(tail_, std::max(count - 1 - last, 0)) : 0;
    }
    countNow_ = count;
}

void TTextCopyTracker::LinesMoved(int first, int last, int) {
    const int count = model_.GetLineCount();
    head_ = std::min(head_, std::max(first, 0));
    tail_ = std::min(tail_, std::max(count - 1 - last, 0));
    countNow_ = count;
}

void TCopyWorkers::Run(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        ++count_;
    }
    std::thread([this, work = std::move(work)] {
        sched_param none{};
        pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
        work();
        {
            std::lock_guard lock(mutex_);
            --count_;
        }
        idle_.notify_all();
    }).detach();
}

void TCopyWorkers::WaitUntilNone() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return count_ == 0; });
}

} // namespace editor
