// TFoldingWorker: the fold regions of a web document found on a worker thread, from a
// copy of the page it keeps in step with the model's changed lines, so that the window's
// thread only writes the fold fields that change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "editor/folding/web_folding.h"

namespace editor {

class TCustomMemoSource;

// The regions of one text, as FindWebFoldRegions and FoldLevelsOf give them.
struct TFoundFoldRegions {
    uint64_t stamp = 0;  // the model's text stamp they are of; 0 for none
    std::vector<TFoldRegion> regions;
    std::vector<int> levels;
    // The lines whose level or region start differ from the regions the worker found
    // before, when those were written (`allLines` false); else every line may differ.
    bool allLines = true;
    std::vector<int> changedLines;
};

class TFoldingWorker {
public:
    explicit TFoldingWorker(TCustomMemoSource& model);
    ~TFoldingWorker();
    TFoldingWorker(const TFoldingWorker&) = delete;
    TFoldingWorker& operator=(const TFoldingWorker&) = delete;

    TCustomMemoSource& Model() const;
    // The model went before this worker.
    bool ModelFreed() const;
    // Starts finding the regions of the model's text as it is now; `done` is called on the
    // worker thread when they are in (not after this worker is gone). False while a search
    // runs: the caller asks again when it is done.
    bool Start(TWebDocKind kind, std::function<void()> done);
    bool Running() const;
    // The model's text now in FoldWorkText's form, joined already: the next search starts
    // from it instead of joining the page again.
    void Seed(std::string workText);
    // The regions found last (stamp 0 when none, or when the search failed).
    TFoundFoldRegions Take();
    // The regions taken last were not written (or other fold fields were): the next
    // search tells every line as changed.
    void ForgetWritten();
    // The model's fold fields were all written from these regions of the text seeded last:
    // the next search tells only the lines that differ from them.
    void Written(const std::vector<TFoldRegion>& regions, int lineCount);

private:
    struct TShared;
    class TTracker;
    std::shared_ptr<TShared> shared_;
    std::unique_ptr<TTracker> tracker_;
};

// Pages up to this size are folded at once on the window's thread (it costs less than the
// wait); tests set another limit.
inline constexpr size_t kFoldingInline = 256 * 1024;
size_t FoldingInlineLimit();
void SetFoldingInlineLimit(size_t bytes);

// Waits until no worker searches (for tests and benchmarks).
void WaitForFoldingWorkers();

} // namespace editor
