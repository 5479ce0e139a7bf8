// The extended search's wildcard mode over a page of 4 MB: every match of a mask, as the
// string library's byte matcher finds them and as the search finds them now, a stand-in of
// a character outside the code page one character (a page with references and one without).
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "documents/character_stand_ins.h"
#include "foundation/str_search.h"
#include "foundation/wildcard.h"
#include "tools/extended_search_matcher.h"

namespace {

const std::string& Page(bool references) {
    static std::string pages[2];
    std::string& text = pages[references ? 1 : 0];
    if (!text.empty()) return text;
    static const char* const words[] = {"lorem", "ipsum", "dolor", "<p class=\"text\">", "</p>\r\n", "sit", "amet",
                                        "<a href=\"/x\">", "</a>", "gallery", "item", "Zebra"};
    std::mt19937 rng(7);
    while (text.size() < (4u << 20)) {
        text += words[rng() % 12];
        text += references && rng() % 8 == 0 ? "&#380;" : " ";
    }
    return text;
}

void Run(benchmark::State& state, bool references, bool byCharacters) {
    foundation::InstallCodePageCaseAlphabet();
    const std::string& text = Page(references);
    const std::string mask = "<a*>";
    const auto items = tools::ParseWildcardMask(mask);
    const documents::TStandIns everyReference;
    for (auto _ : state) {
        size_t hits = 0;
        for (size_t from = 0;;) {
            size_t pos = 0, len = 0;
            if (byCharacters) {
                if (!tools::FindWildcardMask(text, items, from, true, everyReference, pos, len)) break;
            } else {
                int p = -static_cast<int>(from + 1);
                const int l = foundation::WildcardFind(text, mask, p);
                if (p <= 0 || l <= 0) break;
                pos = static_cast<size_t>(p - 1);
            }
            ++hits;
            from = pos + 1;
        }
        benchmark::DoNotOptimize(hits);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_Bytes(benchmark::State& state) { Run(state, state.range(0) != 0, false); }
void BM_Characters(benchmark::State& state) { Run(state, state.range(0) != 0, true); }
BENCHMARK(BM_Bytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Characters)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
