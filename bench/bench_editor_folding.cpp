// Code folding of the 10 MB real PHP page: finding the regions over the whole page, and
// writing them into the model's lines, all of them or only those whose fold fields change
// (what the window's thread does when a worker found the regions after a key).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_real_php.h"
#include "editor/folding/folding_worker.h"
#include "editor/folding/web_folding.h"
#include "editor/model/memo_source.h"

namespace {

const std::string& Page() {
    static const std::string page = bench::RealPhpSources(10'000'000);
    return page;
}

std::unique_ptr<editor::TMemoSource> PageModel() {
    auto model = std::make_unique<editor::TMemoSource>();
    model->Lines().SetTextStr(Page());
    model->SetFileName("page.php");
    return model;
}

void BM_FindRegionsOfThePage(benchmark::State& state) {
    auto model = PageModel();
    for (auto _ : state) benchmark::DoNotOptimize(editor::FindModelFoldRegions(*model, "PHP"));
    state.counters["lines"] = model->GetLineCount();
}
BENCHMARK(BM_FindRegionsOfThePage)->Unit(benchmark::kMillisecond);

void BM_WriteEveryLine(benchmark::State& state) {
    auto model = PageModel();
    const auto regions = editor::FindModelFoldRegions(*model, "PHP");
    for (auto _ : state) editor::ApplyFoldRegions(*model, regions);
    state.counters["regions"] = static_cast<double>(regions.size());
}
BENCHMARK(BM_WriteEveryLine)->Unit(benchmark::kMillisecond);

// After a Return in the middle of the page: the regions found again (not timed), then
// written as the window's thread writes them, only where the fold fields change.
void BM_WriteChangedLinesAfterAReturn(benchmark::State& state) {
    auto model = PageModel();
    editor::ApplyFoldRegions(*model, editor::FindModelFoldRegions(*model, "PHP"));
    const int middle = model->GetLineCount() / 2;
    for (auto _ : state) {
        state.PauseTiming();
        model->SetCaretPoint({0, middle});
        model->BreakLine();
        auto regions = editor::FindModelFoldRegions(*model, "PHP");
        const auto levels = editor::FoldLevelsOf(regions, model->GetLineCount());
        state.ResumeTiming();
        for (auto& r : regions) r.collapsed = model->GetFoldState(r.first) == 0;
        benchmark::DoNotOptimize(editor::ApplyChangedFoldRegions(*model, regions, levels));
    }
}
BENCHMARK(BM_WriteChangedLinesAfterAReturn)->Iterations(40)->Unit(benchmark::kMillisecond);

// The same, as the program does it: the worker tells which lines changed since the regions
// it found last, and only those are compared and written.
void BM_WriteTheLinesTheWorkerTellsAfterAReturn(benchmark::State& state) {
    auto model = PageModel();
    editor::ApplyFoldRegions(*model, editor::FindModelFoldRegions(*model, "PHP"));
    editor::TFoldingWorker worker(*model);
    worker.Start(editor::TWebDocKind::Php, {});
    editor::WaitForFoldingWorkers();
    auto first = worker.Take();
    editor::ApplyFoundFoldRegions(*model, first.regions, first.levels, nullptr);
    const int middle = model->GetLineCount() / 2;
    size_t told = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->SetCaretPoint({0, middle});
        model->BreakLine();
        worker.Start(editor::TWebDocKind::Php, {});
        editor::WaitForFoldingWorkers();
        auto found = worker.Take();
        told = found.changedLines.size();
        state.ResumeTiming();
        benchmark::DoNotOptimize(editor::ApplyFoundFoldRegions(*model, found.regions, found.levels,
                                                               found.allLines ? nullptr : &found.changedLines));
    }
    state.counters["lines_told"] = static_cast<double>(told);
}
BENCHMARK(BM_WriteTheLinesTheWorkerTellsAfterAReturn)->Iterations(40)->Unit(benchmark::kMillisecond);

// What the window's thread spends to start the worker after a typed key: the lines the
// key changed sent to the worker's copy (the search itself, on the worker, not timed).
void BM_StartTheWorkerAfterAKey(benchmark::State& state) {
    auto model = PageModel();
    editor::TFoldingWorker worker(*model);
    worker.Start(editor::TWebDocKind::Php, {});
    editor::WaitForFoldingWorkers();
    const int middle = model->GetLineCount() / 2;
    model->SetCaretPoint({0, middle});
    for (auto _ : state) {
        state.PauseTiming();
        model->InsertText("x");
        state.ResumeTiming();
        worker.Start(editor::TWebDocKind::Php, {});
        state.PauseTiming();
        editor::WaitForFoldingWorkers();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartTheWorkerAfterAKey)->Iterations(200)->Unit(benchmark::kMillisecond);

// The worker's own search after a key: the copy patched, the regions and levels found.
void BM_WorkersSearchAfterAKey(benchmark::State& state) {
    auto model = PageModel();
    editor::TFoldingWorker worker(*model);
    worker.Start(editor::TWebDocKind::Php, {});
    editor::WaitForFoldingWorkers();
    model->SetCaretPoint({0, model->GetLineCount() / 2});
    for (auto _ : state) {
        state.PauseTiming();
        model->InsertText("x");
        state.ResumeTiming();
        worker.Start(editor::TWebDocKind::Php, {});
        editor::WaitForFoldingWorkers();
    }
}
BENCHMARK(BM_WorkersSearchAfterAKey)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
