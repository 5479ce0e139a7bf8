// Replace all of a common word in a 50 MB page, plain and with a regular expression with a
// group, through the search engine and the editor model (one undo step), next to GNU sed
// doing the same substitution on the same file. The counter ratio_to_sed is the engine's
// time per run divided by sed's.
// Find-next from the top of the same page to a word that stands only at its end (the whole
// text is searched), plain and with a regular expression, next to ripgrep counting the
// matches of the whole file (rg --count-matches, the median of five runs): ratio_to_rg.
// The first step after a change builds the working text once (first_step_ms).
// Every match of a common word through FindEveryMatch beside rg --count-matches, CPU
// times of interleaved rounds (cpu_ratio).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_interleave.h"
#include "bench_repeated_text.h"
#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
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
        text = bench::RepeatedText(kParagraph, target);
        text += "<p>zebra</p>\r\n";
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

double RgSeconds(const std::string& pattern, bool fixed) {
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const std::string command = std::string("rg --count-matches ") + (fixed ? "-F " : "") + "'" + pattern + "' '" +
                                    ThePage().file.string() + "' > /dev/null";
        const auto start = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) return 0;
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void FindNext(benchmark::State& state, const std::string& search, bool regExp) {
    Page& page = ThePage();
    editor::TMemoSource model;
    model.Lines().SetTextStr(page.text);
    documents::TFindOptions o;
    o.Text = search;
    o.CaseSensitive = true;
    o.RegExp = regExp;
    o.Extended = false;
    double first = 0;
    {
        documents::TSearchEngine engine(model);
        const auto start = std::chrono::steady_clock::now();
        if (engine.FindNext(o, true, false) != documents::TSearchResult::Found) state.SkipWithError("not found");
        first = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double total = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.JumpToTextStart();
        model.ClearSelection();
        state.ResumeTiming();
        // One engine per step, as the main window's find-next makes it.
        const auto start = std::chrono::steady_clock::now();
        documents::TSearchEngine engine(model);
        const documents::TSearchResult r = engine.FindNext(o, true, false);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (r != documents::TSearchResult::Found) state.SkipWithError("not found");
    }
    const double rg = RgSeconds(search, !regExp);
    state.counters["first_step_ms"] = first * 1000;
    state.counters["rg_ms"] = rg * 1000;
    if (rg > 0 && runs > 0) state.counters["ratio_to_rg"] = total / runs / rg;
}

// The first find after an edit: one character typed in the middle of the page, then a
// find-next from the top to the one word at its end, beside `rg -m1 -n` finding that word
// in the saved file, rounds interleaved (run under taskset to pin both to the same cores).
// Each round checks that both found the same line.
void FirstFindAfterEdit(benchmark::State& state, const std::string& search, bool regExp) {
    Page& page = ThePage();
    editor::TMemoSource model;
    model.Lines().SetTextStr(page.text);
    documents::TFindOptions o;
    o.Text = search;
    o.CaseSensitive = true;
    o.RegExp = regExp;
    o.Extended = false;
    {
        documents::TSearchEngine engine(model);
        engine.FindNext(o, true, false);  // the working text exists before the edits, as in use
    }
    const int middleLine = model.GetLineCount() / 2;
    bench::Interleaved rounds;
    const std::string out = page.dir.string() + "/rg.txt";
    const std::string command = std::string("rg -m1 -n ") + (regExp ? "" : "-F ") + "'" + search + "' '" +
                                page.file.string() + "' > '" + out + "'";
    for (auto _ : state) {
        editor::SetSelStart(model, static_cast<int>(editor::GetLinearOffset(model, {3, middleLine})));
        model.InsertAtCaret(rounds.Rounds() % 2 == 0 ? "x" : "y");
        model.JumpToTextStart();
        model.ClearSelection();
        int oursLine = 0;
        rounds.Round(
            [&] {
                documents::TSearchEngine engine(model);
                const documents::TSearchResult r = engine.FindNext(o, true, false);
                if (r == documents::TSearchResult::Found) oursLine = model.GetCaretPoint().Y + 1;
            },
            [&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
        std::ifstream in(out);
        int peerLine = 0;
        in >> peerLine;
        if (peerLine == 0 || peerLine != oursLine) state.SkipWithError("the found lines differ");
    }
    rounds.Report(state);
}

// Every match of a common word in the page, as Replace all finds them before replacing
// (`documents::FindEveryMatch` over the working text), plain and with a regular expression,
// beside `rg --count-matches` counting them in the saved file, rounds interleaved (run
// under taskset to pin both to the same core); CPU times, and both counts must agree.
void AllMatches(benchmark::State& state, const std::string& search, bool regExp, bool caseSensitive) {
    Page& page = ThePage();
    editor::TMemoSource model;
    model.Lines().SetTextStr(page.text);
    documents::TFindOptions o;
    o.Text = search;
    o.CaseSensitive = caseSensitive;
    o.RegExp = regExp;
    o.Extended = false;
    documents::TRegExprEngine engine;
    if (regExp && !engine.Compile(search, !caseSensitive, false)) state.SkipWithError("bad expression");
    const std::shared_ptr<const std::string> text = documents::SharedWorkingText(model);
    std::vector<documents::TMatchSpan> matches;
    bench::Interleaved rounds;
    const std::string out = page.dir.string() + "/rg-count.txt";
    const std::string command = std::string("rg --count-matches ") + (regExp ? "" : "-F ") +
                                (caseSensitive ? "" : "-i ") + "'" + search + "' '" + page.file.string() + "' > '" +
                                out + "'";
    for (auto _ : state) {
        rounds.Round(
            [&] {
                matches.clear();
                documents::FindEveryMatch(*text, search, o, engine, matches);
            },
            [&] { benchmark::DoNotOptimize(std::system(command.c_str())); });
        std::ifstream in(out);
        size_t peerCount = 0;
        in >> peerCount;
        if (peerCount == 0 || peerCount != matches.size()) state.SkipWithError("the counts differ");
    }
    state.counters["matches"] = static_cast<double>(matches.size());
    rounds.Report(state, false);
}

// A common word (about two million matches) and the one word at the page's end; letter
// case counted, and ignored as the find dialog's default ("The" then matches "the").
BENCHMARK_CAPTURE(AllMatches, CommonPlain, std::string("the"), false, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, CommonRegExp, std::string("t(h)e"), true, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, CommonPlainAnyCase, std::string("The"), false, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, CommonRegExpAnyCase, std::string("T(h)e"), true, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, RarePlain, std::string("zebra"), false, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, RareRegExp, std::string("z[e]bra"), true, true)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, RarePlainAnyCase, std::string("Zebra"), false, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(AllMatches, RareRegExpAnyCase, std::string("Z[e]bra"), true, false)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FirstFindAfterEditPlain(benchmark::State& state) { FirstFindAfterEdit(state, "zebra", false); }
void BM_FirstFindAfterEditRegExp(benchmark::State& state) { FirstFindAfterEdit(state, "z[e]bra", true); }
BENCHMARK(BM_FirstFindAfterEditPlain)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FirstFindAfterEditRegExp)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FindNextPlain(benchmark::State& state) { FindNext(state, "zebra", false); }
void BM_FindNextRegExp(benchmark::State& state) { FindNext(state, "z[e]bra", true); }

BENCHMARK(BM_FindNextPlain)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_FindNextRegExp)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReplaceAllPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReplaceAllRegExp)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
