// Speed of the ANSI <-> UTF-16 conversion and of asking for the ANSI code page.
#include <cstdlib>
#include <string>

#include <QString>
#include <benchmark/benchmark.h>

#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace {

// About 1 MB of Polish markup with a Cyrillic word (references) now and then.
const std::string& SampleAnsi()
{
    // Built on the first call and then kept. The benchmarks fetch it before their loops, so
    // building the text is not part of the measured time.
    static const std::string text = [] {
        // The Polish letters exist in code page 1250, the Cyrillic word and the emoji do not; the
        // emoji also takes two UTF-16 units.
        const std::u16string line =
            QString::fromUtf8("<p class=\"tekst\">Zażółć gęślą jaźń – „cytat” Жук 😀</p>\n")
                .toStdU16String();
        std::u16string all;
        // The size counts UTF-16 units: the loop stops at 1,048,576 or slightly above, after a
        // whole line.
        while (all.size() < (1u << 20))
            all += line;
        return platform::Utf16ToAnsi(all, 1250);
    }();
    return text;
}

void BM_AnsiToUtf16(benchmark::State& state)
{
    const std::string& text = SampleAnsi();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::AnsiToUtf16(text, 1250));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiToUtf16);

void BM_AnsiToQString(benchmark::State& state)
{
    const std::string& text = SampleAnsi();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::AnsiToQString(text, 1250));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiToQString);

void BM_AnsiToUtf16DecodingRefs(benchmark::State& state)
{
    const std::string& text = SampleAnsi();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::AnsiToUtf16DecodingRefs(text, 1250));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnsiToUtf16DecodingRefs);

void BM_Utf16ToAnsi(benchmark::State& state)
{
    // Decoded once, outside the timing, so the input holds the characters themselves and not their
    // references.
    const std::u16string wide = platform::AnsiToUtf16DecodingRefs(SampleAnsi(), 1250);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::Utf16ToAnsi(wide, 1250));
    // A UTF-16 unit has two bytes, so the rate is that of the wide input, not of the ANSI output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * wide.size() * 2));
}
BENCHMARK(BM_Utf16ToAnsi);

void BM_AnsiCodePage(benchmark::State& state)
{
    // The last argument, 1, replaces a value inherited from the shell, so the run does not depend
    // on it.
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::AnsiCodePage());
}
BENCHMARK(BM_AnsiCodePage);

void BM_NativePathRoundTrip(benchmark::State& state)
{
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    const std::string path = "/home/ola/strony/Zażółć/Жук/index.html";
    // The inner result feeds the outer call, so one iteration covers both directions.
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::AnsiToNativePath(platform::NativeToAnsiPath(path)));
}
BENCHMARK(BM_NativePathRoundTrip);

} // namespace

BENCHMARK_MAIN();
