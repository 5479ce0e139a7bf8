// Two commands over a whole page that must take time in proportion to the page: the Polish
// typography correction (all word categories, typographic characters, blanks before
// punctuation) and the quick format with the shipped "Standardowe" preset, on pages of
// short Polish paragraphs of 1, 4 and 12 MB. Time per megabyte should stay flat.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "tools/code_format.h"
#include "tools/formatting_presets.h"
#include "tools/typography.h"

namespace {

// Short paragraphs in Windows-1250, as the editor holds them: CR LF breaks, tabs, quotes,
// dashes, words the correction binds and a reference written as text.
std::string Page(size_t size) {
    std::string page = "<html>\r\n<head><title>Strona</title></head>\r\n<body>\r\n";
    for (int i = 0; page.size() < size; ++i)
        page += "<p>\tAkapit nr " + std::to_string(i) +
                " i kot, a pies - \"w domu\" z &#20013; oraz dom ;\r\n<span>w lesie</span> i\t<b>z</b> -- np. "
                "\xBF\xF3\xB3w</p>\r\n";
    return page + "</body>\r\n</html>";
}

void BM_Typography(benchmark::State& state) {
    const std::string page = Page(static_cast<size_t>(state.range(0)) << 20);
    tools::TTypographyCategories all;
    all.Other = false;
    const auto words = tools::BuildTypographyWordList(all);
    const tools::TTypographyOptions options{true, true, false};
    for (auto _ : state) {
        std::string text = page;
        tools::CorrectTypography(text, words, options);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_Typography)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_QuickFormatStandard(benchmark::State& state) {
    const std::string page = Page(static_cast<size_t>(state.range(0)) << 20);
    const std::string preset =
        (platform::ShippedDataFolder() / "Settings/Formatter/Html/Standardowe.htp").string();
    auto settings = std::make_shared<tools::THtmlFormatterSettings>(
        tools::TFormattingPresets::ReadHtmlPresetFile(platform::NativeToAnsiPath(preset)));
    for (auto _ : state) {
        std::string text = page;
        tools::TCodeFormatJob job;
        job.FormatCss = false;
        job.HtmlPreset = settings;
        job.Progress = [](int) { return false; };
        job.FormatText(text, 0);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_QuickFormatStandard)->Arg(1)->Arg(4)->Arg(12)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
