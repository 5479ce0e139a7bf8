// The worker-made PHP outline scan of code insight: a copy of each open page kept on the
// worker's side, patched with the lines changed since the last scan, then scanned.
#include "panels/php_document_scan.h"

#include <mutex>
#include <string>

#include "documents/kept_line_state.h"
#include "documents/tag_at_cursor.h"
#include "editor/model/kept_text_copy.h"
#include "editor/model/memo_source.h"
#include "foundation/paths.h"
#include "panels/php_insight.h"

namespace panels {

namespace {

size_t& InlineLimit();

editor::TCopyWorkers& Scans() {
    static editor::TCopyWorkers scans;
    return scans;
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
    editor::TTextCopy copy{"\r\n"};  // the page's lines joined by CR LF
};

struct TScanUpdate {
    editor::TTextCopyUpdate text;
    TPhpScanSources sources;
};

void Work(const std::shared_ptr<TScanShared>& shared, TScanUpdate update) {
    std::shared_ptr<TPhpScanner> scan;
    bool lost = false;
    try {
        shared->copy.Apply(update.text);
        scan = ScanPhpDocument(shared->copy.Text(), update.sources);
    } catch (...) {
        lost = true;
    }
    std::function<void()> ready;
    {
        std::lock_guard lock(shared->mutex);
        shared->running = false;
        shared->copyLost = lost;
        shared->scan = std::move(scan);
        shared->scannedStamp = lost ? 0 : update.text.stamp;
        shared->scannedSources = update.sources;
        ready = shared->ready;
    }
    if (ready) ready();
}

// The main thread's side of one page: which lines changed since the last update was sent.
class TScanState final : public editor::TTextCopyTracker {
public:
    explicit TScanState(editor::TCustomMemoSource& model) : TTextCopyTracker(model, "\r\n") {}
    void SourceFreed(editor::TCustomMemoSource& source) override;

    std::shared_ptr<TScanShared> shared = std::make_shared<TScanShared>();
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
        state.CopyLost();  // the worker's copy, if any, was not brought up to this text
        std::lock_guard sharedLock(shared->mutex);
        shared->scan = scan;
        shared->scannedStamp = stamp;
        shared->scannedSources = sources;
        return scan;
    }
    {
        std::lock_guard sharedLock(shared->mutex);
        if (shared->copyLost) state.CopyLost();
        shared->copyLost = false;
        shared->running = true;
    }
    TScanUpdate update;
    update.sources = sources;
    update.text = state.Update([&] { return documents::JoinedTextOf(model); });
    Scans().Run([shared, update = std::move(update)]() mutable { Work(shared, std::move(update)); });
    return nullptr;
}

void SeedPhpDocumentScan(editor::TCustomMemoSource& model, const std::shared_ptr<const std::string>& text) {
    // Only a page too large to be scanned at once, with something of PHP in it, keeps a copy.
    if (!text || text->size() <= InlineLimit() || text->find("<?") == std::string::npos) return;
    std::lock_guard lock(StatesMutex());
    // A page asked for already has its copy on its way.
    if (States().count(&model)) return;
    documents::KeptStateOf(States(), model).Seed(text);
}

namespace {
size_t& InlineLimit() {
    static size_t limit = kPhpDocumentScanInline;
    return limit;
}
} // namespace

void SetPhpDocumentScanInlineLimit(size_t bytes) { InlineLimit() = bytes; }

void WaitForPhpDocumentScans() { Scans().WaitUntilNone(); }

} // namespace panels
