// The code-insight list for markup at the end of a large page, as the window fills it when
// the pop-up opens: the document's text out of its model, the caret's neighbourhood, the
// cursor context (read in the model), then the list (tag names below the open element, or
// the attributes of the tag at the caret). Pages of 1 MB and 10 MB, CR LF line breaks.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_repeated_text.h"
#include "bench_shipped_settings.h"
#include "documents/attribute_at_cursor.h"
#include "documents/code_insight.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace {

std::string Page(size_t size) {
    const std::string unit =
        "<div class=\"box\"><p>Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb9 <a href=\"a.html\">ja\x9f\xf1</a> <img src=\"x.png\" "
        "alt=\"\"></p>\r\n<ul><li>one</li><li>two</li></ul></div>\r\n";
    return bench::RepeatedText(unit, size, "<!DOCTYPE html>\r\n<html>\r\n<body>\r\n");
}

void Fill(benchmark::State& state, const std::string& tail) {
    bench::UseShippedSettings("TagDefs");
    editor::TMemoSource model;
    model.Lines().SetTextStr(Page(static_cast<size_t>(state.range(0))) + tail);
    editor::SetSelStart(model, editor::GetLinearOffset(model, {static_cast<int>(model.Lines().Get(model.GetLineCount() - 1).size()),
                                                              model.GetLineCount() - 1}));
    size_t items = 0;
    for (auto _ : state) {
        documents::TCursorDocument cursor;
        cursor.Open = true;
        cursor.FileName = "/site/page.html";
        cursor.Model = &model;
        cursor.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
        const foundation::AnsiString text = documents::TextOf(cursor);
        foundation::AnsiString neighbourhood;
        int caretIndex = 0, startOffset = 0;
        documents::CaretNeighbourhoodOfModel(model, neighbourhood, caretIndex, startOffset);
        const documents::TCursorLanguage code = documents::GetCursorLanguageOf(cursor, {}, -1);
        documents::TCodeInsightList list;
        documents::TInsightContext context;
        context.DocumentSet = "HTML 5";
        context.DocumentText = text;
        context.DocumentCaret = cursor.Caret;
        if (code == documents::kCursorMarkup) documents::MarkupInsight(list, neighbourhood, caretIndex, context);
        items = list.Items.size();
        benchmark::DoNotOptimize(list.Items.data());
    }
    if (items == 0) state.SkipWithError("the list stayed empty");
    state.counters["items"] = static_cast<double>(items);
}

void BM_TagNamesAtTheEnd(benchmark::State& state) { Fill(state, "<ul><l"); }
void BM_AttributesAtTheEnd(benchmark::State& state) { Fill(state, "<a href=\"x\" "); }

} // namespace

BENCHMARK(BM_TagNamesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
