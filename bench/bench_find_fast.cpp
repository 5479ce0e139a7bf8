// Speed of the skip-table search (exact and case-ignoring) against std::string::find and
// memmem on generated HTML-like texts of 1 MB and 50 MB.
#include <cstring>
#include <map>
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "foundation/str_search.h"

namespace {

// The generated words and tags contain neither "gallery-item" nor "photo-9417", so the planted
// copy is the only match and a search cannot stop early by chance.
constexpr const char* kNeedle = "<div class=\"gallery-item\" id=\"photo-9417\">";
// This must stay the same text as kNeedle in upper case, or the case-ignoring runs would miss and
// be reported as errors.
constexpr const char* kNeedleUpper = "<DIV CLASS=\"GALLERY-ITEM\" ID=\"PHOTO-9417\">";
constexpr const char* kMissing = "<section class=\"not-there\">";

// Markup of a plausible page repeated with varying words; the needle sits at 95%.
const std::string& Text(size_t megabytes) {
    // Each size is built once and shared by all the benchmarks. Inserting another size into a
    // std::map does not move existing entries, so references returned earlier stay valid.
    static std::map<size_t, std::string> cache;
    auto& text = cache[megabytes];
    if (!text.empty()) return text;
    const size_t size = megabytes << 20;
    static const char* const words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur",
                                        "adipiscing", "elit", "div", "class", "gallery", "item"};
    static const char* const tags[] = {"<p class=\"text\">", "</p>\n", "<a href=\"/page/", "\">", "</a> ",
                                       "<div class=\"gallery\">", "</div>\n", "<span>", "</span> ",
                                       "<img src=\"photo.jpg\" alt=\"", "\">\n", "<td>", "</td>"};
    // A fixed seed gives the same text on every run, which keeps results comparable.
    std::mt19937 rng(12345);
    // The last round adds at most one tag and six words, under 100 bytes, so the text never
    // outgrows this reserve.
    text.reserve(size + 256);
    while (text.size() < size) {
        text += tags[rng() % std::size(tags)];
        // Counting down to 0 inclusive gives one to six words after each tag.
        for (int w = rng() % 6; w >= 0; --w) {
            text += words[rng() % std::size(words)];
            text += ' ';
        }
    }
    text.resize(size);
    // This overwrites as many bytes as the needle has, so the size stays exact. For 1 MB the
    // position is 1048576 / 20 * 19 = 996132.
    text.replace(size / 20 * 19, std::strlen(kNeedle), kNeedle);
    return text;
}

const char* Needle(const benchmark::State& state, bool upper) {
    // A miss uses the same needle for every search, whatever upper says.
    if (state.range(1) != 0) return kMissing;
    return upper ? kNeedleUpper : kNeedle;
}

void Finish(benchmark::State& state, const std::string& text, bool found) {
    // Argument 0 expects a hit and 1 a miss; any other outcome marks the run as failed, so a wrong
    // search cannot show a good speed.
    if (found != (state.range(1) == 0)) state.SkipWithError("wrong result");
    // The whole text is counted even for a hit, which lies at 95%, so hit runs show about 5% more
    // throughput than the bytes scanned.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_FindFast(benchmark::State& state) {
    // The text is fetched, and on first use generated, before the loop starts the timer.
    const std::string& text = Text(state.range(0));
    const char* needle = Needle(state, false);
    int result = 0;
    for (auto _ : state) benchmark::DoNotOptimize(result = foundation::FindFast(text, needle, 1));
    Finish(state, text, result != 0);
}

void BM_FindFastIgnoreCase(benchmark::State& state) {
    // The case alphabet is installed ahead of the timed loop, so its cost stays out of the
    // figures.
    foundation::InstallCodePageCaseAlphabet(1250);
    const std::string& text = Text(state.range(0));
    const char* needle = Needle(state, true);
    int result = 0;
    // The needle is upper case and the planted text lower case, so a hit here proves that case was
    // ignored.
    for (auto _ : state) benchmark::DoNotOptimize(result = foundation::FindFast(text, needle, -1));
    Finish(state, text, result != 0);
}

void BM_FindForwardIgnoreCase(benchmark::State& state) {
    foundation::InstallCodePageCaseAlphabet(1250);
    const std::string& text = Text(state.range(0));
    const char* needle = Needle(state, true);
    int result = 0;
    // This takes the same input and arguments as the FindFast run above, so the two differ only in
    // the search function.
    for (auto _ : state) benchmark::DoNotOptimize(result = foundation::FindForward(text, needle, -1));
    Finish(state, text, result != 0);
}

void BM_StdStringFind(benchmark::State& state) {
    const std::string& text = Text(state.range(0));
    const char* needle = Needle(state, false);
    size_t result = 0;
    for (auto _ : state) benchmark::DoNotOptimize(result = text.find(needle));
    // Here 0 would be a valid position, so a miss is recognised by npos and not by zero.
    Finish(state, text, result != std::string::npos);
}

void BM_Memmem(benchmark::State& state) {
    const std::string& text = Text(state.range(0));
    const char* needle = Needle(state, false);
    const void* result = nullptr;
    for (auto _ : state)
        benchmark::DoNotOptimize(result = memmem(text.data(), text.size(), needle, std::strlen(needle)));
    Finish(state, text, result != nullptr);
}

// Arguments: text size in MB, then 0 for the needle near the end or 1 for a miss.
void Sizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"MB", "miss"});
    // Every benchmark gets four runs: (1, 0), (1, 1), (50, 0) and (50, 1).
    for (int mb : {1, 50})
        for (int miss : {0, 1}) b->Args({mb, miss});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FindFast)->Apply(Sizes);
BENCHMARK(BM_FindFastIgnoreCase)->Apply(Sizes);
BENCHMARK(BM_FindForwardIgnoreCase)->Apply(Sizes);
BENCHMARK(BM_StdStringFind)->Apply(Sizes);
BENCHMARK(BM_Memmem)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
