// The worker-made PHP outline scan of code insight: a copy of each open page kept on the
// worker's side, patched with the lines changed since the last scan, then scanned.
#include "panels/php_document_scan.h"

#include <pthread.h>
#include <sched.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "documents/kept_line_state.h"
#include "documents/tag_at_cursor.h"
#include "editor/model/memo_source.h"
#include "foundation/paths.h"
#include "panels/php_insight.h"

namespace panels {

namespace {

size_t& InlineLimit();

// How many scans run, for those who wait for them.
struct TRunning {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};

TRunning& Running() {
    static TRunning running;
    return running;
}

// The worker's side of one page. While `running`, the copy belongs to the worker alone;
// the rest is guarded by `mutex`.
struct TScanShared {
    std::mutex mutex;
    bool running = false;
    bool copyLost = false;  // a scan failed half-way: the next one starts from the whole page
    uint64_t scannedStamp = 0;
    TPhpScanSources scannedSources;
    std::shared_ptr<TPhpScanner> scan;
    std::function<void()> ready;
    // The copy: the page's lines joined by CR LF, and each line's first index.
    std::string text;
    std::vector<size_t> starts;
};

// What brings the copy up to the page: the whole page, or the lines between the `head`
// and `tail` lines the copy (then of `countThen` lines) still shares with it.
struct TScanUpdate {
    std::shared_ptr<const std::string> whole;
    int head = 0, tail = 0, countThen = 0;
    int middleLines = 0;
    std::string middle;  // those lines joined by CR LF
    uint64_t stamp = 0;
    TPhpScanSources sources;
};

std::vector<size_t> LineStartsOf(std::string_view text) {
    std::vector<size_t> starts{0};
    for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        starts.push_back(at + 2);
    return starts;
}

void Apply(TScanShared& s, TScanUpdate& u) {
    if (u.whole) {
        s.text = *u.whole;
        u.whole.reset();
        s.starts = LineStartsOf(s.text);
        return;
    }
    const int count = static_cast<int>(s.starts.size());
    const int end = u.countThen - u.tail;  // the first line of the copy's tail
    const auto lineEnd = [&](int line) { return line + 1 < count ? s.starts[static_cast<size_t>(line) + 1] - 2 : s.text.size(); };
    std::string text;
    text.reserve(s.text.size() + u.middle.size() + 2);
    bool any = false;
    const auto add = [&](std::string_view part) {
        if (any) text += "\r\n";
        text += part;
        any = true;
    };
    if (u.head > 0) add(std::string_view(s.text).substr(0, lineEnd(u.head - 1)));
    if (u.middleLines > 0) add(u.middle);
    if (end < count) add(std::string_view(s.text).substr(s.starts[static_cast<size_t>(end)]));
    s.text.swap(text);
    s.starts = LineStartsOf(s.text);
}

void Work(const std::shared_ptr<TScanShared>& shared, TScanUpdate update) {
    // A batch thread yields to the window's thread on wake-up but keeps its fair share (an
    // idle-class one gets no CPU at all while a build runs, and the list would wait for it).
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
    std::shared_ptr<TPhpScanner> scan;
    bool lost = false;
    try {
        Apply(*shared, update);
        scan = ScanPhpDocument(shared->text, update.sources);
    } catch (...) {
        lost = true;
    }
    std::function<void()> ready;
    {
        std::lock_guard lock(shared->mutex);
        shared->running = false;
        shared->copyLost = lost;
        shared->scan = std::move(scan);
        shared->scannedStamp = lost ? 0 : update.stamp;
        shared->scannedSources = update.sources;
        ready = shared->ready;
    }
    if (ready) ready();
    TRunning& running = Running();
    {
        std::lock_guard lock(running.mutex);
        --running.count;
    }
    running.idle.notify_all();
}

// The main thread's side of one page: which lines changed since the last update was sent.
class TScanState final : public documents::TKeptLineState {
public:
    explicit TScanState(editor::TCustomMemoSource& model) : TKeptLineState(model) { countNow_ = model.GetLineCount(); }
    void SourceFreed(editor::TCustomMemoSource& source) override;

    std::shared_ptr<TScanShared> shared = std::make_shared<TScanShared>();
    bool whole = true;  // the copy is to be made from the whole page
    int head = 0, tail = 0, countThen = 0;

    void Sent() {
        whole = false;
        head = tail = countThen = countNow_ = model_.GetLineCount();
    }

private:
    void LinesChanged(int first, int last) override {
        const int count = model_.GetLineCount();
        if (first < 0) {
            whole = true;
        } else {
            head = std::min(head, first);
            tail = count == countNow_ && last < count ? std::min(tail, std::max(count - 1 - last, 0)) : 0;
        }
        countNow_ = count;
    }
    void LinesMoved(int first, int last, int) override {
        const int count = model_.GetLineCount();
        head = std::min(head, std::max(first, 0));
        tail = std::min(tail, std::max(count - 1 - last, 0));
        countNow_ = count;
    }
    int countNow_ = 0;  // the line count the last change left
};

std::mutex& StatesMutex() {
    static std::mutex mutex;
    return mutex;
}

documents::TKeptByModel<TScanState>& States() {
    static documents::TKeptByModel<TScanState> states;
    return states;
}

void TScanState::SourceFreed(editor::TCustomMemoSource& source) {
    std::lock_guard lock(StatesMutex());
    documents::ForgetFreedState(States(), source, this);
}

} // namespace

std::unique_ptr<TPhpScanner> ScanPhpDocument(std::string_view text, const TPhpScanSources& sources) {
    auto scanner = std::make_unique<TPhpScanner>();
    TPhpScanner& s = *scanner;
    s.FollowIncludes = true;
    s.CurrentFile = sources.FileName;
    s.IncludeRoot = sources.IncludeRoot;
    s.MaxIncludeFiles = kPhpInsightMaxIncludeFiles;
    s.MaxIncludeBytes = kPhpInsightMaxIncludeBytes;
    s.ScanText(text);
    // The forced includes the text does not include itself.
    AnsiString forced;
    for (const AnsiString& path : sources.ForcedIncludes) {
        bool included = false;
        for (const AnsiString& include : s.Includes)
            if (foundation::ResolveRelativePath(sources.FileName, include) == path) included = true;
        if (!included) forced += path + "\r\n";
    }
    if (!forced.empty()) s.ScanFiles(forced);
    return scanner;
}

std::shared_ptr<TPhpScanner> PhpDocumentScan(editor::TCustomMemoSource& model, const TPhpScanSources& sources,
                                             std::function<void()> ready) {
    std::lock_guard lock(StatesMutex());
    TScanState& state = documents::KeptStateOf(States(), model);
    const editor::TDCStringListEx& store = model.LineStore();
    const uint64_t stamp = store.TextStamp();
    const std::shared_ptr<TScanShared> shared = state.shared;
    {
        std::lock_guard sharedLock(shared->mutex);
        shared->ready = std::move(ready);
        if (shared->scan && shared->scannedStamp == stamp && shared->scannedSources == sources) return shared->scan;
        // The scan running now ends by calling `ready`: the caller asks again then.
        if (shared->running) return nullptr;
    }
    const int count = store.Count();
    const size_t size = count == 0 ? 0 : static_cast<size_t>(store.LengthBefore(count)) + 2 * static_cast<size_t>(count - 1);
    if (size <= InlineLimit()) {
        // A small page costs less than the wait: scanned at once, the list opens as it did.
        std::shared_ptr<TPhpScanner> scan = ScanPhpDocument(*documents::JoinedTextOf(model), sources);
        state.whole = true;  // the worker's copy, if any, was not brought up to this text
        std::lock_guard sharedLock(shared->mutex);
        shared->scan = scan;
        shared->scannedStamp = stamp;
        shared->scannedSources = sources;
        return scan;
    }
    {
        std::lock_guard sharedLock(shared->mutex);
        if (shared->copyLost) state.whole = true;
        shared->copyLost = false;
        shared->running = true;
    }
    TScanUpdate update;
    update.stamp = stamp;
    update.sources = sources;
    if (state.whole || count == 0 || state.countThen == 0 || state.head + state.tail > std::min(state.countThen, count)) {
        update.whole = documents::JoinedTextOf(model);
    } else {
        update.head = state.head;
        update.tail = state.tail;
        update.countThen = state.countThen;
        update.middleLines = count - state.tail - state.head;
        for (int line = state.head; line < count - state.tail; ++line) {
            if (line > state.head) update.middle += "\r\n";
            update.middle += store.RawRef(line);
        }
    }
    state.Sent();
    {
        std::lock_guard runningLock(Running().mutex);
        ++Running().count;
    }
    std::thread([shared, update = std::move(update)]() mutable { Work(shared, std::move(update)); }).detach();
    return nullptr;
}

namespace {
size_t& InlineLimit() {
    static size_t limit = kPhpDocumentScanInline;
    return limit;
}
} // namespace

void SetPhpDocumentScanInlineLimit(size_t bytes) { InlineLimit() = bytes; }

void WaitForPhpDocumentScans() {
    TRunning& running = Running();
    std::unique_lock lock(running.mutex);
    running.idle.wait(lock, [&] { return running.count == 0; });
}

} // namespace panels
