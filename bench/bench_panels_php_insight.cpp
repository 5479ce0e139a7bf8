// The code insight list the program opens a second after typing in PHP, on the 10 MB
// real-PHP page (bench_real_php.h) read from its text model, at the end of the page and in
// its middle. Each round types one character at the caret and then asks what the window's
// thread asks: the cursor context, then the list (asked again once the worker's outline is
// in, as the program does). p50 and p99 over the rounds of each step, in microseconds of
// the asking thread's CPU.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_real_php.h"
#include "bench_shipped_settings.h"
#include "documents/code_insight.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/global_options.h"
#include "panels/php_document_scan.h"
#include "panels/php_insight.h"

namespace {

double ThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

void BM_ListAfterTyping(benchmark::State& state) {
    bench::UseShippedSettings("TagDefs");
    bench::UseShippedSettings("LangDefs");
    foundation::ResetGlobalOptionsToDefaults();
    panels::InstallPhpInsight();
    // The last line break ends the last line, as the file loader reads it.
    static const std::string page = [] {
        std::string text = bench::RealPhpSources(10'000'000);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }();
    editor::TMemoSource model;
    editor::TStringsOptions options = model.Options();
    options.Include(editor::soUseTabCharacter);  // tabs kept, as the program keeps them
    model.SetOptions(options);
    model.Lines().SetTextStr(page);
    const bool atEnd = state.range(0) == 0;
    // The end is the end of the text (Ctrl+End).
    const int line = atEnd ? model.GetLineCount() - 1 : model.GetLineCount() / 2;
    model.SetCaretPoint({static_cast<int>(model.LineStore().RawRef(line).size()), line});
    documents::TCursorDocument doc;
    doc.Open = true;
    doc.FileName = "/site/page.php";
    doc.Model = &model;
    std::vector<double> context, first, second, all;
    const char* typed[] = {"$", "s", "t", "r", "\r"};
    int round = 0;
    for (auto _ : state) {
        const char* piece = typed[round++ % 5];
        if (*piece == '\r') model.BreakLine();
        else model.InsertText(piece);
        doc.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
        const double start = ThreadCpuUs();
        benchmark::DoNotOptimize(documents::GetCursorLanguageOf(doc, {}, -1));
        const double afterContext = ThreadCpuUs();
        documents::TPhpInsightRequest request;
        request.DocumentCaret = doc.Caret;
        request.FileName = doc.FileName;
        request.IncludeRoot = "/site";
        request.Markup.DocumentSet = "HTML 5";
        request.Markup.DocumentCaret = doc.Caret;
        request.Model = &model;
        documents::TCodeInsightList list;
        documents::PhpInsight(list, request);
        const double afterFirst = ThreadCpuUs();
        double secondUs = 0;
        if (list.Pending) {
            panels::WaitForPhpDocumentScans();
            const double again = ThreadCpuUs();
            benchmark::DoNotOptimize(documents::GetCursorLanguageOf(doc, {}, -1));
            list.Clear();
            documents::PhpInsight(list, request);
            secondUs = ThreadCpuUs() - again;
        }
        context.push_back(afterContext - start);
        first.push_back(afterFirst - afterContext);
        second.push_back(secondUs);
        all.push_back(afterFirst - start + secondUs);
        benchmark::DoNotOptimize(list.Count());
    }
    panels::WaitForPhpDocumentScans();
    state.counters["context_p50_us"] = Percentile(context, 0.5);
    state.counters["context_p99_us"] = Percentile(context, 0.99);
    state.counters["list_p50_us"] = Percentile(first, 0.5);
    state.counters["list_p99_us"] = Percentile(first, 0.99);
    state.counters["again_p50_us"] = Percentile(second, 0.5);
    state.counters["again_p99_us"] = Percentile(second, 0.99);
    state.counters["all_p50_us"] = Percentile(all, 0.5);
    state.counters["all_p99_us"] = Percentile(all, 0.99);
}
BENCHMARK(BM_ListAfterTyping)->Arg(0)->Arg(1)->Iterations(100)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
