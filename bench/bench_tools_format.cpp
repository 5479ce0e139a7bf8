// The HTML formatter, the script formatter and the HTML compressor on a 1 MB page: copies
// of a real page of Debian's nodejs documentation (markup with inline scripts).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/html_compressor.h"
#include "tools/html_formatter.h"
#include "tools/script_formatter.h"

namespace {

const char* kSource = "/usr/share/doc/nodejs/api/tty.html";
const char* kScript = "/usr/share/doc/nodejs/api/assets/api.js";

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Appends whole copies until the text reaches 1,048,576 bytes, so it usually ends up somewhat
// longer: a file of 300,000 bytes is taken four times, giving 1,200,000. An empty file would never
// get there, hence the first test in the loop.
std::string OneMegabyte(const char* path) {
    const std::string one = Read(path);
    std::string all;
    while (!one.empty() && all.size() < 1024u * 1024) all += one;
    return all;
}

tools::THtmlTagSetting Block(const char* name, bool indent) {
    tools::THtmlTagSetting t;
    t.Name = name;
    t.PreserveExistingSpacing = false;
    t.Opening_EmptyLinesBefore = 0;
    t.Opening_EmptyLinesAfter = indent ? 0 : -1;
    t.Closing_EmptyLinesBefore = indent ? 0 : -1;
    t.Closing_EmptyLinesAfter = 0;
    // The flag becomes a number here: true gives 1, false gives 0.
    t.IndentSize = indent;
    return t;
}

void BM_FormatHtmlPage1MB(benchmark::State& state) {
    const std::string page = OneMegabyte(kSource);
    tools::THtmlFormatterSettings preset;
    preset.PreserveTagFormatting = false;
    preset.TagCase = 1;
    for (const char* n : {"html", "head", "body", "div", "ul", "ol", "table", "tr", "section", "header", "nav"})
        preset.Tags.push_back(Block(n, true));
    for (const char* n : {"p", "li", "h1", "h2", "h3", "td", "title", "meta", "link", "pre"}) preset.Tags.push_back(Block(n, false));
    for (auto _ : state) {
        // The formatter rewrites the text in place, so each pass needs an unformatted copy. Making
        // it is part of the measured time.
        std::string text = page;
        tools::THtmlFormatter formatter;
        // Only the address is handed over, so `preset` must outlive the formatter.
        formatter.Settings = &preset;
        formatter.FormatHtmlText(text);
        benchmark::DoNotOptimize(text.data());
    }
    // Throughput counts the bytes going in, whatever length the result has.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_FormatHtmlPage1MB)->Unit(benchmark::kMillisecond);

void BM_FormatJavaScript1MB(benchmark::State& state) {
    const std::string code = OneMegabyte(kScript);
    // One formatter serves all passes; unlike the HTML one it is made outside the timed loop.
    const tools::TScriptFormatter formatter;
    for (auto _ : state) {
        std::string text = code;
        formatter.FormatCode(text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(code.size()));
}
BENCHMARK(BM_FormatJavaScript1MB)->Unit(benchmark::kMillisecond);

void BM_CompressHtmlPage1MB(benchmark::State& state) {
    std::string page = OneMegabyte(kSource);
    // The editor's texts end their lines in CR LF.
    std::string crlf;
    // Expects bare LF in the source: "a\nb" becomes "a\r\nb", but a break that already had its CR
    // would get a second one.
    for (char c : page) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    tools::THtmlCompressOptions options;
    options.Comments = true;
    for (auto _ : state) {
        std::string text = crlf;
        tools::CompressHtml(text, options);
        benchmark::DoNotOptimize(text.data());
    }
    // The size with the added CRs, one byte per line more than the page, since that is what
    // CompressHtml reads.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(crlf.size()));
}
BENCHMARK(BM_CompressHtmlPage1MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
