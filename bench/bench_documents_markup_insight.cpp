// The code-insight list for markup at the end of a large page, as the window fills it when
// the pop-up opens: the document's text out of its model (BM_FirstLists: joined as the
// window joins it, into the block kept between lists), the caret's neighbourhood, the
// cursor context (read in the model), then the list (tag names below the open element, or
// the attributes of the tag at the caret). Pages of 1 MB and 10 MB, CR LF line breaks.
// BM_FirstLists: what the window does for the first three lists after a page was opened
// through the document list (a character typed between the lists), class values included,
// at the end and in the middle of the page, the pop-up's default pause in typing before each
// (BM_FirstListsAtOnce: the first list right after opening), the tag definitions read in
// the background before the first page is opened, as the window starts that read once it
// is shown; first_ms, second_ms and
// third_ms of each (wall), first_cpu_ms and so on (CPU time of the window's thread). The
// heap is set up as the program sets it (VORLAN_BENCH_DEFAULT_HEAP=1 leaves the C
// library's defaults, for comparison).
// BM_WalkBelowAReturnInTheMiddle: the markup walk (the open element and namespaces at the
// caret, as code insight and the tag inspector ask for them) on the 10 MB real-PHP page,
// at a caret 2,000 or 100,000 lines below a Return typed in the middle, with the states
// kept over the whole page before; the Return taken back between rounds. Time of the walk
// alone; walked_kb what it read (the check of the moved states included), return_ms the
// Return itself in the model (the kept states moved with the lines included).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <time.h>

#include "bench_real_php.h"
#include "bench_repeated_text.h"
#include "bench_shipped_settings.h"
#include "documents/attribute_at_cursor.h"
#include "documents/code_insight.h"
#include "documents/document_classes.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "documents/tag_at_cursor.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "platform/heap_tuning.h"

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
    context.DocumentModel = &model;
        if (code == documents::kCursorMarkup) documents::MarkupInsight(list, neighbourhood, caretIndex, context);
        items = list.Items.size();
        benchmark::DoNotOptimize(list.Items.data());
    }
    if (items == 0) state.SkipWithError("the list stayed empty");
    state.counters["items"] = static_cast<double>(items);
}

// One list as the window fills it; the number of entries.
size_t OneList(editor::TCustomMemoSource& model) {
    documents::TCursorDocument cursor;
    cursor.Open = true;
    cursor.FileName = "/site/page.html";
    cursor.Model = &model;
    cursor.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
    const std::shared_ptr<const std::string> joined = documents::JoinedTextOf(model);
    const std::string_view text = *joined;
    foundation::AnsiString neighbourhood;
    int caretIndex = 0, startOffset = 0;
    documents::CaretNeighbourhoodOfModel(model, neighbourhood, caretIndex, startOffset);
    const documents::TCursorLanguage code = documents::GetCursorLanguageOf(cursor, {}, -1);
    documents::TCodeInsightList list;
    documents::TInsightContext context;
    context.DocumentSet = "HTML 5";
    context.DocumentText = text;
    context.DocumentCaret = cursor.Caret;
    context.DocumentModel = &model;
    if (code == documents::kCursorMarkup) {
        foundation::AnsiString tagText, tagName, attribute;
        documents::GetTagAtPosition(neighbourhood, caretIndex, tagText, tagName, attribute);
        if (attribute == "class") documents::CollectDocumentClassesOf(&model, text, cursor.FileName, tagName, context.Classes);
        documents::MarkupInsight(list, neighbourhood, caretIndex, context);
    }
    return list.Items.size();
}

// The CPU time of this thread: the machine is shared, and a list's wall time there holds
// whatever else ran meanwhile.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void FirstLists(benchmark::State& state, const std::string& tail, bool middle, bool atOnce = false) {
    bench::UseShippedSettings("TagDefs");
    // As the window does once it is shown: the tag definitions read in the background.
    static const bool prepared = [] {
        language::PrepareTagDataInBackground({"HTML 5"});
        return true;
    }();
    (void)prepared;
    setenv("VORLAN_REGISTRY", (bench::ProgramTempFolder() / "registry.db").c_str(), 1);
    documents::SetQuestionHook([](const auto&, const auto&, int) { return documents::mrNo; });
    const std::string page = Page(static_cast<size_t>(state.range(0)));
    const std::string text = middle ? page.substr(0, page.size() / 2) + tail + "\r\n" + page.substr(page.size() / 2) : page + tail;
    const std::string path = (bench::ProgramTempFolder() / "page.html").string();
    std::ofstream(path, std::ios::binary) << text;
    double ms[3] = {0, 0, 0}, cpu[3] = {0, 0, 0};
    size_t items = 0;
    for (auto _ : state) {
        documents::TFileObjects documents;
        documents.CheckLongLines = false;
        if (!documents.OpenDocument(path, true) || !documents.GetDocument(0)->MemoSource) {
            state.SkipWithError("the page did not open");
            return;
        }
        editor::TCustomMemoSource& model = *documents.GetDocument(0)->MemoSource;
        const int64_t at = middle ? static_cast<int64_t>(page.size() / 2 + tail.size()) : static_cast<int64_t>(text.size());
        // CR LF pairs count once in the model's offsets.
        const int64_t breaks = static_cast<int64_t>(std::count(text.begin(), text.begin() + at, '\n'));
        editor::SetSelStart(model, at - breaks);
        for (int k = 0; k < 3; ++k) {
            // The pop-up opens by itself after a pause in typing (one second by default);
            // with `atOnce` the first list comes right after the page was opened.
            if (k > 0 || !atOnce) std::this_thread::sleep_for(std::chrono::seconds(1));
            if (k > 0) {
                // A character typed and taken back: the text changed, the place is the same.
                model.InsertText("a");
                model.MoveCaret(0, -1);
                model.DeleteAtCaret(1);
            }
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = ThreadCpuMs();
            items = OneList(model);
            ms[k] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            cpu[k] = ThreadCpuMs() - cpuStart;
        }
    }
    if (items == 0) state.SkipWithError("the list stayed empty");
    state.counters["items"] = static_cast<double>(items);
    state.counters["first_ms"] = ms[0];
    state.counters["second_ms"] = ms[1];
    state.counters["third_ms"] = ms[2];
    state.counters["first_cpu_ms"] = cpu[0];
    state.counters["second_cpu_ms"] = cpu[1];
    state.counters["third_cpu_ms"] = cpu[2];
}

void BM_FirstListsTagNamesAtTheEnd(benchmark::State& state) { FirstLists(state, "<ul><l", false); }
void BM_FirstListsAttributesInTheMiddle(benchmark::State& state) { FirstLists(state, "<a href=\"x\" ", true); }
void BM_FirstListsClassesAtTheEnd(benchmark::State& state) { FirstLists(state, "<p class=\"", false); }
void BM_FirstListsAtOnceTagNamesAtTheEnd(benchmark::State& state) { FirstLists(state, "<ul><l", false, true); }

void BM_WalkBelowAReturnInTheMiddle(benchmark::State& state) {
    static const std::string page = bench::RealPhpSources(10 << 20);
    editor::TMemoSource model;
    model.Lines().SetTextStr(page);
    const int middle = model.GetLineCount() / 2;
    const int target = std::min(middle + static_cast<int>(state.range(0)), model.GetLineCount() - 1);
    const auto caretOf = [&](int line) {
        return static_cast<int>(model.LineStore().LengthBefore(line)) + line + static_cast<int>(model.LineStore().RawRef(line).size() / 2);
    };
    // The states kept over the page, as after a walk at its end.
    documents::MarkupStructureAt(*documents::JoinedTextOf(model), caretOf(model.GetLineCount() - 1), &model);
    size_t walked = 0, walks = 0;
    double returnMs = 0;
    foundation::AnsiString open;
    for (auto _ : state) {
        model.SetCaretPos(0, middle);
        const auto typed = std::chrono::steady_clock::now();
        model.BreakLine();
        returnMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - typed).count();
        const std::shared_ptr<const std::string> text = documents::JoinedTextOf(model);
        const int caret = caretOf(target + 1);
        const size_t before = documents::MarkupWalkedInModels();
        const auto start = std::chrono::steady_clock::now();
        open = documents::MarkupStructureAt(*text, caret, &model).openTag;
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        walked += documents::MarkupWalkedInModels() - before;
        ++walks;
        model.SetCaretPos(0, middle);
        model.BackSpace();  // the Return taken back
    }
    benchmark::DoNotOptimize(open);
    state.counters["walked_kb"] = walks ? static_cast<double>(walked) / static_cast<double>(walks) / 1024 : 0;
    state.counters["return_ms"] = walks ? returnMs / static_cast<double>(walks) : 0;
    state.counters["page_lines"] = model.GetLineCount();
}

void BM_TagNamesAtTheEnd(benchmark::State& state) { Fill(state, "<ul><l"); }
void BM_AttributesAtTheEnd(benchmark::State& state) { Fill(state, "<a href=\"x\" "); }

} // namespace

BENCHMARK(BM_FirstListsTagNamesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstListsAttributesInTheMiddle)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstListsClassesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstListsAtOnceTagNamesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WalkBelowAReturnInTheMiddle)->Arg(2000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK(BM_TagNamesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AttributesAtTheEnd)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const char* heap = std::getenv("VORLAN_BENCH_DEFAULT_HEAP");
    if (!heap || std::string(heap) != "1") platform::KeepFreedHeapMemory();  // as the program does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
