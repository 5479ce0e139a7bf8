// Replace all of a common word in a 50 MB page, plain and with a regular expression with a
// group, through the search engine and the editor model (one undo step), next to GNU sed
// doing the same substitution on the same file. The counter ratio_to_sed is the engine's
// time per run divided by sed's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "documents/search_engine.h"
#include "editor/model/memo_source.h"

namespace fs = std::filesystem;

namespace {

const char* const kParagraph =
    "<p class=\"text\">the quick brown fox jumps over the lazy dog; then the dog sleeps.</p>\r\n"
    "<div><a href=\"the.html\">Other words</a> and some more text to fill the line.</div>\r\n";

struct Page {
    fs::path dir;
    fs::path file;
    std::string text;
    Page() {
        dir = fs::temp_directory_path() / ("vorlan-bench-search-" + std::to_string(getpid()));
        fs::create_directories(dir);
        file = dir / "page.html";
        const size_t target = size_t{50} << 20;
        const std::string unit = kParagraph;
        text.reserve(target + unit.size());
        while (text.size() < target) text += unit;
        std::ofstream(file, std::ios::binary) << text;
    }
    ~Page() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Page& ThePage() {
    static Page page;
    return page;
}

double SedSeconds(const std::string& script) {
    const std::string command = "sed -E '" + script + "' '" + ThePage().file.string() + "' > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReplaceAll(benchmark::State& state, const std::string& search, const std::string& with, bool regExp,
                const std::string& sedScript) {
    Page& page = ThePage();
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor::TMemoSource model;
        model.Lines().SetTextStr(page.text);
        documents::TSearchEngine engine(model);
        documents::TFindOptions o;
        o.Text = search;
        o.Replacement = with;
        o.CaseSensitive = true;
        o.RegExp = regExp;
        o.Direction = documents::TSearchDirection::Everywhere;
        int count = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        engine.ReplaceAll(o, false, count);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        benchmark::DoNotOptimize(count);
        state.PauseTiming();
        if (count == 0) state.SkipWithError("nothing replaced");
        state.ResumeTiming();
    }
    const double sed = SedSeconds(sedScript);
    state.counters["sed_seconds"] = sed;
    if (sed > 0 && runs > 0) state.counters["ratio_to_sed"] = total / runs / sed;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.text.size()));
}

void BM_ReplaceAllPlain(benchmark::State& state) { ReplaceAll(state, "the", "THE", false, "s/the/THE/g"); }
void BM_ReplaceAllRegExp(benchmark::State& state) {
    ReplaceAll(state, "t(h)e", "T$1E", true, "s/t(h)e/T\\1E/g");
}

BENCHMARK(BM_ReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllRegExp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
