// Regular expressions that make the engine work hard, through the search engine and the
// editor model as Znajdź and Zamień wszystko run them:
// - a repeated class over one 4 MB match ("[^<]*" over a paragraph of 4 MB): time and the
//   growth of the process's peak memory (peak_rss_growth_mb, the JIT stack the repeated group
//   takes);
// - "(a|b)*c" over "ab" repeated and no "c": on 256 KB (the engine sees that no "c" follows),
//   and on 1 MB and 4 MB, where it tries at every place and the busy window's Stop ends it:
//   the time from the start to the busy window (long_search_ms) and from Stop to the end of
//   the search (stop_to_end_ms);
// - "(x+x+)+y" over forty "x": the time to reach the engine's limit at one place.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <sys/resource.h>

#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

documents::TFindOptions Options(const std::string& expression) {
    documents::TFindOptions o;
    o.Text = expression;
    o.RegExp = true;
    o.CaseSensitive = true;
    o.Direction = documents::TSearchDirection::Everywhere;
    return o;
}

void Load(editor::TMemoSource& model, const std::string& text) {
    model.Lines().SetTextStr(text);
    model.ClearUndo();
}

// "[^<]*" over one paragraph of 4 MB: one match from its first character to the paragraph's end.
void BM_RepeatedClassOverOneLargeMatch(benchmark::State& state) {
    std::string text = "<p>";
    const std::string words = "words of a long paragraph, with &amp; and digits 0123456789; ";
    while (text.size() < (size_t{4} << 20)) text += words;
    text += "</p>\r\n";
    editor::TMemoSource model;
    Load(model, text);
    documents::TSearchEngine engine(model);
    const double before = PeakRssMb();
    int64_t length = 0;
    for (auto _ : state) {
        editor::SetSelStart(model, 0);
        editor::SetSelLength(model, 0);
        const documents::TSearchResult r = engine.Find(Options("p>[^<]*"));
        if (r != documents::TSearchResult::Found) state.SkipWithError("no match");
        length = editor::GetSelLength(model);
    }
    state.counters["match_mb"] = static_cast<double>(length) / (1 << 20);
    state.counters["peak_rss_growth_mb"] = PeakRssMb() - before;
}
BENCHMARK(BM_RepeatedClassOverOneLargeMatch)->Unit(benchmark::kMillisecond)->Iterations(3);

std::string Backtracking(size_t bytes) {
    std::string text = "<p>";
    text.reserve(bytes + 32);
    while (text.size() < bytes) text += "ab";
    return text + "</p>\r\n<p>end</p>\r\n";
}

// Zamień wszystko of "(a|b)*c"; the busy window's Stop is pressed at once when it shows.
void BM_BacktrackingReplaceAll(benchmark::State& state) {
    const size_t bytes = static_cast<size_t>(state.range(0)) << 10;
    const std::string text = Backtracking(bytes);
    Clock::time_point started, shown, stopped;
    bool showed = false;
    documents::SetLongSearchHook([&] {
        shown = Clock::now();
        showed = true;
        return std::function<bool()>([&] {
            stopped = Clock::now();
            return true;
        });
    });
    double toWindow = 0, toEnd = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor::TMemoSource model;
        Load(model, text);
        documents::TSearchEngine engine(model);
        showed = false;
        state.ResumeTiming();
        started = Clock::now();
        int count = 0;
        const documents::TSearchResult r = engine.ReplaceAll(Options("(a|b)*c"), false, count);
        const Clock::time_point end = Clock::now();
        if (showed) {
            if (r != documents::TSearchResult::Stopped) state.SkipWithError("not stopped");
            toWindow += std::chrono::duration<double, std::milli>(shown - started).count();
            toEnd += std::chrono::duration<double, std::milli>(end - stopped).count();
        } else if (r != documents::TSearchResult::NotFound) {
            state.SkipWithError("not finished");
        }
        ++runs;
    }
    documents::SetLongSearchHook({});
    state.counters["long_search_ms"] = toWindow / runs;
    state.counters["stop_to_end_ms"] = toEnd / runs;
}
BENCHMARK(BM_BacktrackingReplaceAll)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->Iterations(3);

// An expression that reaches the limit at one place: the time to the answer "too complex".
void BM_ExpressionToTheLimit(benchmark::State& state) {
    editor::TMemoSource model;
    Load(model, "<p>" + std::string(40, 'x') + " y</p>\r\n");
    documents::TSearchEngine engine(model);
    for (auto _ : state) {
        editor::SetSelStart(model, 0);
        if (engine.Find(Options("(x+x+)+y")) != documents::TSearchResult::TooComplex) state.SkipWithError("no limit");
    }
}
BENCHMARK(BM_ExpressionToTheLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
