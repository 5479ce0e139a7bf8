#include "editor/folding/folding_worker.h"

#include <algorithm>
#include <mutex>

#include "editor/model/kept_text_copy.h"
#include "editor/model/memo_source.h"

namespace editor {

namespace {

TCopyWorkers& Searches() {
    static TCopyWorkers searches;
    return searches;
}

} // namespace

// While `running`, the copy belongs to the worker alone; the rest is guarded by `mutex`.
struct TFoldingWorker::TShared {
    std::mutex mutex;
    bool running = false;
    bool copyLost = false;  // a search failed half-way: the next one starts from the whole page
    bool gone = false;      // the owner is gone: nobody to tell
    std::function<void()> done;
    TFoundFoldRegions found;
    TTextCopy copy{"\r"};  // the work text of FindWebFoldRegions
    bool forget = false;   // the last regions found were not written
    bool written = false;  // the fold fields were written from `writtenLevels`/`writtenStarts`
    std::vector<int> writtenLevels;
    std::vector<char> writtenStarts;
    // The worker's: the levels and region starts of the last search (`lastKnown`).
    bool lastKnown = false;
    std::vector<int> lastLevels;
    std::vector<char> lastStarts;
};

class TFoldingWorker::TTracker final : public TTextCopyTracker {
public:
    TTracker(TCustomMemoSource& model) : TTextCopyTracker(model, "\r") {}
    TCustomMemoSource& Model() const { return model_; }
    void SourceFreed(TCustomMemoSource&) override {
        MarkFreed();
        freed = true;
    }
    bool freed = false;
};

TFoldingWorker::TFoldingWorker(TCustomMemoSource& model)
    : shared_(std::make_shared<TShared>()), tracker_(std::make_unique<TTracker>(model)) {}

TFoldingWorker::~TFoldingWorker() {
    std::lock_guard lock(shared_->mutex);
    shared_->gone = true;
    shared_->done = nullptr;
}

TCustomMemoSource& TFoldingWorker::Model() const { return tracker_->Model(); }

bool TFoldingWorker::ModelFreed() const { return tracker_->freed; }

bool TFoldingWorker::Running() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

void TFoldingWorker::Seed(std::string workText) {
    // A search running meanwhile does not matter: the next update replaces its copy.
    tracker_->Seed(std::make_shared<const std::string>(std::move(workText)));
}

void TFoldingWorker::ForgetWritten() {
    std::lock_guard lock(shared_->mutex);
    shared_->forget = true;
    shared_->written = false;
    shared_->writtenLevels = {};
    shared_->writtenStarts = {};
}

void TFoldingWorker::Written(const std::vector<TFoldRegion>& regions, int lineCount) {
    std::vector<int> levels = FoldLevelsOf(regions, lineCount);
    std::vector<char> starts(static_cast<size_t>(std::max(lineCount, 0)), 0);
    for (const TFoldRegion& r : regions)
        if (r.first >= 0 && r.first < lineCount) starts[static_cast<size_t>(r.first)] = 1;
    std::lock_guard lock(shared_->mutex);
    shared_->forget = false;
    shared_->written = true;
    shared_->writtenLevels = std::move(levels);
    shared_->writtenStarts = std::move(starts);
}

TFoundFoldRegions TFoldingWorker::Take() {
    std::lock_guard lock(shared_->mutex);
    return std::move(shared_->found);
}

bool TFoldingWorker::Start(TWebDocKind kind, std::function<void()> done) {
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->running) return false;
        if (shared_->copyLost) tracker_->CopyLost();
        shared_->copyLost = false;
        shared_->running = true;
        shared_->done = std::move(done);
        if (shared_->forget) shared_->lastKnown = false;
        shared_->forget = false;
        // Not touched by a search that is not running: the next one compares with them.
        if (shared_->written) {
            shared_->lastKnown = true;
            shared_->lastLevels = std::move(shared_->writtenLevels);
            shared_->lastStarts = std::move(shared_->writtenStarts);
            shared_->written = false;
        }
    }
    TTextCopyUpdate update = tracker_->Update();
    Searches().Run([shared = shared_, update = std::move(update), kind]() mutable {
        TFoundFoldRegions found;
        bool lost = false;
        try {
            shared->copy.Apply(update);
            const int lines = static_cast<int>(shared->copy.Starts().size());
            found.regions = FindWebFoldRegions(shared->copy.Text(), lines, kind);
            found.levels = FoldLevelsOf(found.regions, lines);
            found.stamp = update.stamp;
            std::vector<char> starts(static_cast<size_t>(lines), 0);
            for (const TFoldRegion& r : found.regions) starts[static_cast<size_t>(r.first)] = 1;
            // Lines outside the patched ones stood `shift` lines higher or lower before.
            const int shift = lines - update.countThen;
            if (shared->lastKnown && !update.whole && update.countThen > 0 &&
                static_cast<int>(shared->lastLevels.size()) == update.countThen) {
                found.allLines = false;
                const int tailStart = lines - update.tail;
                for (int i = 0; i < lines; ++i) {
                    const bool patched = i >= update.head && i < tailStart;
                    const size_t before = static_cast<size_t>(i < update.head ? i : i - shift);
                    if (patched || found.levels[static_cast<size_t>(i)] != shared->lastLevels[before] ||
                        starts[static_cast<size_t>(i)] != shared->lastStarts[before])
                        found.changedLines.push_back(i);
                }
            }
            shared->lastLevels = found.levels;
            shared->lastStarts = std::move(starts);
        } catch (...) {
            lost = true;
            shared->copy.Clear();
            found = {};
        }
        const bool known = !lost;
        std::function<void()> done;
        {
            std::lock_guard lock(shared->mutex);
            shared->running = false;
            shared->copyLost = lost;
            shared->lastKnown = known;
            shared->found = std::move(found);
            if (!shared->gone) done = std::move(shared->done);
            // Told under the lock: the owner cannot go while it is being told.
            if (done) done();
        }
    });
    return true;
}

namespace {
size_t& FoldingInlineBytes() {
    static size_t limit = kFoldingInline;
    return limit;
}
} // namespace

size_t FoldingInlineLimit() { return FoldingInlineBytes(); }
void SetFoldingInlineLimit(size_t bytes) { FoldingInlineBytes() = bytes; }

void WaitForFoldingWorkers() { Searches().WaitUntilNone(); }

} // namespace editor
