// Find all in one 50 MB page through the extended search (source: the file; every hit a row
// of the result list with its line and column) beside `rg -j1 --count-matches` and
// `grep -c -o` (which prints each match; counted by wc) over the same file. The page is UTF-8
// HTML with Polish and Cyrillic text, so its text holds the stand-ins of characters outside
// the ANSI code page. Rounds interleave ours and the peer; run under `taskset -c N` to put
// both on one core. The match counts must agree.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_interleave.h"
#include "bench_repeated_text.h"
#include "bench_temp_folder.h"
#include "documents/message_hooks.h"
#include "tools/extended_searcher.h"

namespace fs = std::filesystem;

namespace {

// Two lines of UTF-8: Polish, Cyrillic ("Привет мир" and more), an entity and digits.
const char* const kUnit =
    "<p class=\"text\">the quick brown fox jumps over the lazy dog; za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 "
    "g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 &amp; 2025</p>\n"
    "<div>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 the end of the line, 10 # 1;</div>\n";

// The page lives in the program's own temporary folder, removed when the program ends.
struct Page {
    fs::path dir = bench::ProgramTempFolder(), file = dir / "page.html";
    Page() {
        std::string text = bench::RepeatedText(kUnit, size_t{50} << 20, "<meta charset=\"utf-8\">\n");
        text += "<p>zebra</p>\n";
        std::ofstream(file, std::ios::binary) << text;
    }
};

Page& ThePage() {
    static Page page;
    return page;
}

void SetJob(tools::TExtSearcher& s, const std::string& search) {
    s.Properties = {};
    s.Properties.Operation = tools::opFind;
    s.Properties.Add("Source", "Files");
    s.Properties.Add("Files", ThePage().file.string());
    s.Properties.Add("IgnoreCharsetDeclarations", "No");
    s.Properties.Add("Search", search);
    s.Properties.Add("SearchMode", "Normal");
    s.Properties.Add("SearchMatchCase", "Yes");
    s.Properties.Add("WholeWordsOnly", "No");
}

double SystemMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_stime.tv_sec) * 1000.0 + static_cast<double>(u.ru_stime.tv_usec) / 1000.0;
}

// `peer` is the shell command that writes the number of matches into `out`.
void FindAll(benchmark::State& state, const std::string& search, const std::string& peer) {
    Page& page = ThePage();
    const std::string out = page.dir.string() + "/count.txt";
    const std::string command = peer + " '" + search + "' '" + page.file.string() + "' > '" + out + "'";
    bench::Interleaved rounds;
    size_t hits = 0;
    // One engine for the rounds, as the program keeps one: a later find has the memory of the
    // rows and of the page's bytes at hand. The first round, which has not, is shown apart.
    tools::TExtSearcher searcher;
    double oursFirst = -1, peerFirst = -1, oursFirstSystem = -1;
    for (auto _ : state) {
        const bool first = rounds.Rounds() == 0;
        rounds.Round(
            [&] {
                const double c = bench::CpuMs(RUSAGE_SELF), system = SystemMs();
                SetJob(searcher, search);
                searcher.Execute(false);
                hits = searcher.Results.size();
                if (first) {
                    oursFirst = bench::CpuMs(RUSAGE_SELF) - c;
                    oursFirstSystem = SystemMs() - system;
                }
            },
            [&] {
                const double c = bench::CpuMs(RUSAGE_CHILDREN);
                benchmark::DoNotOptimize(std::system(command.c_str()));
                if (first) peerFirst = bench::CpuMs(RUSAGE_CHILDREN) - c;
            });
        size_t peerHits = 0;
        std::ifstream(out) >> peerHits;
        if (peerHits != hits) state.SkipWithError("the match counts differ");
    }
    rounds.Report(state);
    state.counters["ours_first_cpu_ms"] = oursFirst;
    state.counters["peer_first_cpu_ms"] = peerFirst;
    // Most of what the first round costs more is the kernel supplying fresh memory.
    state.counters["ours_first_sys_ms"] = oursFirstSystem;
    state.counters["matches"] = static_cast<double>(hits);
}

const std::string kRg = "rg -j1 -uuu -F --count-matches";
// grep -c counts lines; each match on a line of its own counts them all.
const std::string kGrep = "sh -c 'grep -F -o -- \"$0\" \"$1\" | wc -l'";

// A common word (two matches on each of the 700,000 lines), a character number that stands in
// the page only as digits of its own ("2025", whose "&#2025" would be inside a stand-in), the
// semicolon every stand-in ends with, and the one word at the page's end.
BENCHMARK_CAPTURE(FindAll, CommonWordVsRg, std::string("the"), kRg)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(FindAll, CommonWordVsGrep, std::string("the"), kGrep)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(FindAll, DigitsVsRg, std::string("2025"), kRg)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(FindAll, SemicolonVsRg, std::string(";"), kRg)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(FindAll, RareWordVsRg, std::string("zebra"), kRg)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_CAPTURE(FindAll, RareWordVsGrep, std::string("zebra"), kGrep)->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    documents::SetMessageHook([](documents::TMessageKind, const foundation::AnsiString&, const foundation::AnsiString&) {});
    documents::SetQuestionHook([](const foundation::AnsiString&, const foundation::AnsiString&, int) {
        return documents::mrNo;
    });
    ThePage();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
