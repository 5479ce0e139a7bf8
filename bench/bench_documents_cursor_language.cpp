// The cursor context of a place near the end of a large page (every call copies the text
// and searches it backwards several times): in a STYLE block, in a PHP block and in the
// markup after both, for pages of 100 KB to 10 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "documents/get_cursor_language.h"

namespace {

std::string Page(size_t size) {
    const std::string unit =
        "<p class=\"text\">Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb9 ja\x9f\xf1 <?php echo $a; ?> and a lazy dog.</p>\r\n"
        "<style>p { color: red }</style><script>f();</script>\r\n";
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size) text += unit;
    return text;
}

void Place(benchmark::State& state, const std::string& tail) {
    const std::string text = Page(static_cast<size_t>(state.range(0))) + tail;
    const int caret = static_cast<int>(text.size()) - 2;
    for (auto _ : state) benchmark::DoNotOptimize(documents::CursorLanguageInText(text, caret, "page"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_InStyleBlock(benchmark::State& state) { Place(state, "<style>\r\np { margin: 0 }\r\n"); }
void BM_InPhpBlock(benchmark::State& state) { Place(state, "<?php\r\necho 'text';\r\n"); }
void BM_InMarkup(benchmark::State& state) { Place(state, "<div>text</div>\r\n"); }

BENCHMARK(BM_InStyleBlock)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InPhpBlock)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InMarkup)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
