// The outline scan that code insight's worker makes of a whole PHP page (ScanPhpDocument),
// on the 10 MB real-PHP page (bench_real_php.h): with the page in the folder of the PHP
// libraries, so that its include statements find their files (within code insight's
// bounds of files and bytes), and in a folder where they find none.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_real_php.h"
#include "panels/php_document_scan.h"

namespace {

void BM_ScanPhpPage(benchmark::State& state) {
    static const std::string page = bench::RealPhpSources(10'000'000);
    const bool included = state.range(0) == 1;
    panels::TPhpScanSources sources;
    sources.FileName = included ? "/usr/share/php/vorlan-bench-page.php" : "/nonexistent/vorlan-bench-page.php";
    sources.IncludeRoot = included ? "/usr/share/php" : "/nonexistent";
    size_t classes = 0;
    for (auto _ : state) {
        auto scan = panels::ScanPhpDocument(page, sources);
        classes = scan->Classes.size();
        benchmark::DoNotOptimize(scan);
    }
    state.counters["page_mb"] = static_cast<double>(page.size()) / 1e6;
    state.counters["classes"] = static_cast<double>(classes);
    state.SetLabel(included ? "includes found" : "includes missing");
}
BENCHMARK(BM_ScanPhpPage)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

BENCHMARK_MAIN();
