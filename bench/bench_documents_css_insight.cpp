// The code-insight list for CSS at the end of a large sheet, as the pop-up fills it: the
// cursor context of the caret, then the list (the style text around the caret, the
// declaration, the property data). Sheets of 1 MB and 10 MB with CR LF line breaks,
// comments and strings; a page of the same size with the sheet in a STYLE block. The
// cursor context is read in the document's model, as the window reads it.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_repeated_text.h"
#include "bench_shipped_settings.h"
#include "documents/code_insight.h"
#include "documents/css_insight.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace {

std::string Sheet(size_t size) {
    const std::string unit =
        "/* Nag\xb3\xf3wek { strony } */\r\n"
        "div.header > a[href$=\".pdf\"], #main .note:hover {\r\n"
        "  font-family: \"Times New Roman\", serif; color: #336699;\r\n"
        "  background: url('img/t\xb3o.png') no-repeat; margin: 0 auto 1em;\r\n"
        "}\r\n"
        "@media print { p { content: \"}\"; } }\r\n";
    return bench::RepeatedText(unit, size);
}

// A caret offset at the end of a text, counting a CR LF once.
int EndCaret(const std::string& text) {
    int caret = static_cast<int>(text.size());
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == '\n' && text[i - 1] == '\r') --caret;
    return caret;
}

void Fill(benchmark::State& state, const std::string& text, const char* fileName, bool withContext = true) {
    bench::UseShippedSettings("LangDefs");
    const int caret = EndCaret(text);
    editor::TMemoSource model;
    model.Lines().SetTextStr(text);
    editor::SetSelStart(model, caret);
    documents::TCursorDocument cursor;
    cursor.Open = true;
    cursor.FileName = fileName;
    cursor.Model = &model;
    cursor.Caret = caret;
    documents::TInsightContext context;
    context.Classes = {"note", "header", "warn"};
    context.Ids = {"main"};
    size_t items = 0;
    for (auto _ : state) {
        documents::TCodeInsightList list;
        const documents::TCursorLanguage code =
            withContext ? documents::GetCursorLanguageOf(cursor, {}, -1) : documents::kCursorStyle;
        if (code == documents::kCursorCssFile || code == documents::kCursorStyle)
            documents::CssInsight(list, text, caret, context);
        items = list.Items.size();
        benchmark::DoNotOptimize(list.Items.data());
    }
    if (items == 0) state.SkipWithError("the list stayed empty");
    state.counters["items"] = static_cast<double>(items);
}

void BM_CssPropertyNames(benchmark::State& state) {
    Fill(state, Sheet(static_cast<size_t>(state.range(0))) + "p {\r\n  margin: 0;\r\n  colo", "site.css");
}
void BM_CssValues(benchmark::State& state) {
    Fill(state, Sheet(static_cast<size_t>(state.range(0))) + "p {\r\n  font: bold ", "site.css");
}
void BM_CssSelectors(benchmark::State& state) {
    Fill(state, Sheet(static_cast<size_t>(state.range(0))) + "p { }\r\n", "site.css");
}
void BM_CssInStyleBlock(benchmark::State& state) {
    Fill(state, "<html><head><style>\r\n" + Sheet(static_cast<size_t>(state.range(0))) + "p {\r\n  colo",
         "page.html");
}
// The list alone, without the cursor context: the share of the CSS producer.
void BM_CssInStyleBlockListOnly(benchmark::State& state) {
    Fill(state, "<html><head><style>\r\n" + Sheet(static_cast<size_t>(state.range(0))) + "p {\r\n  colo",
         "page.html", false);
}

BENCHMARK(BM_CssPropertyNames)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssValues)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssSelectors)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssInStyleBlock)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssInStyleBlockListOnly)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
