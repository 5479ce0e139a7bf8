// The CSS parser on a 2 MB real style sheet (copies of Bootstrap's), next to css-tree run
// with node on the same file. Peer: scripts/install-bench-peers installs css-tree.
#include <benchmark/benchmark.h>

#include "bench_real_php.h"
#include "bench_temp_folder.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "language/css_parser.h"

namespace {

namespace fs = std::filesystem;

const char* kSource = "/usr/share/javascript/bootstrap4/css/bootstrap.css";

// The 2 MB sheet, written once to a temporary file for the peer.
const std::string& Sheet() {
    static const std::string sheet = [] {
        std::ifstream in(kSource, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string one = s.str();
        std::string all;
        while (!one.empty() && all.size() < 2u * 1024 * 1024) all += one;
        return all;
    }();
    return sheet;
}

fs::path SheetFile() {
    const fs::path file = bench::ProgramTempFolder() / "sheet_2mb.css";
    std::ofstream(file, std::ios::binary) << Sheet();
    return file;
}

void BM_TOBCSSParser_2MB(benchmark::State& state) {
    const std::string& css = Sheet();
    if (css.empty()) {
        state.SkipWithError("the Bootstrap sheet is missing: run scripts/install-deps");
        return;
    }
    for (auto _ : state) {
        language::TOBCSSParser parser;
        parser.Parse(css);
        benchmark::DoNotOptimize(parser.Selectors.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * css.size()));
}
BENCHMARK(BM_TOBCSSParser_2MB)->Unit(benchmark::kMillisecond);

// Style text that is no style sheet: a PHP page whose comment mentions "<style>" (no
// "</style>", "@param" in its comments) as the class scan reads it, at 2, 4, 8 and 16 MB.
// Each "@" after selector text is counted into that selector: the scan should grow with the
// text, not with its square.
void BM_DocblocksAsStyleText(benchmark::State& state) {
    const std::string text = "<?php\n/**\n * Writes the page's <style> element and its rules.\n */\n" +
                             bench::PhpWithLineDocs(static_cast<size_t>(state.range(0)) << 20);
    if (text.size() < 100) {
        state.SkipWithError("no PHP sources: run scripts/install-deps");
        return;
    }
    double ms = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        language::TOBCSSParser parser;
        parser.OnlySelectors = true;
        parser.RemoveTags = true;
        parser.Parse(text);
        benchmark::DoNotOptimize(parser.Selectors.data());
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_mb"] = ms / static_cast<double>(state.iterations()) / static_cast<double>(state.range(0));
}
BENCHMARK(BM_DocblocksAsStyleText)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Iterations(1)->Unit(benchmark::kMillisecond);

// One iteration runs css-tree a few times in node; the counters give both means and
// their ratio (peer time / our time).
void BM_PeerCssTree_2MB(benchmark::State& state) {
    const std::string& css = Sheet();
    const char* env = std::getenv("VORLAN_BENCH_NODE_MODULES");
    const fs::path modules = env ? fs::path(env) : fs::path(VORLAN_BENCH_NODE_DEFAULT) / "node_modules";
    if (css.empty() || !fs::exists(modules / "css-tree")) {
        state.SkipWithError("css-tree not installed: run scripts/install-bench-peers");
        return;
    }
    const fs::path file = SheetFile();
    constexpr int kRuns = 5;
    double peerMs = 0, ownMs = 0;
    for (auto _ : state) {
        const std::string command = "node '" VORLAN_BENCH_SOURCE_DIR "/css_peer_parse.js' '" + file.string() + "' " +
                                    std::to_string(kRuns) + " '" + modules.string() + "'";
        FILE* pipe = ::popen(command.c_str(), "r");
        char line[64] = {};
        const bool read = pipe && std::fgets(line, sizeof line, pipe);
        if (pipe) ::pclose(pipe);
        if (!read) {
            state.SkipWithError("node did not run the peer script");
            return;
        }
        peerMs = std::atof(line);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRuns; ++i) {
            language::TOBCSSParser parser;
            parser.Parse(css);
            benchmark::DoNotOptimize(parser.Selectors.data());
        }
        ownMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRuns;
        state.SetIterationTime(peerMs / 1000.0);
    }
    state.counters["peer_ms"] = peerMs;
    state.counters["own_ms"] = ownMs;
    state.counters["peer_over_own"] = ownMs > 0 ? peerMs / ownMs : 0;
    fs::remove(file);
}
BENCHMARK(BM_PeerCssTree_2MB)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
