// The inspectors' refresh after a caret move in a 1 MB page, as the panels run it: the
// page's text taken, the cursor context read, then the tag inspector moving between two
// IMG tags near the end (the grid reloaded each time), the same tag again (the cache
// answers), and the CSS inspector moving between two rules of a STYLE block at the end.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_temp_folder.h"
#include "documents/get_cursor_language.h"
#include "editor/model/memo_source.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"
#include "panels/css_inspector.h"
#include "panels/tag_inspector.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;

bench::TempFolder& Data() {
    static bench::TempFolder folder;
    static const bool ready = [] {
        fs::create_directories(folder.Path() / "Settings");
        for (const char* sub : {"TagDefs", "LangDefs"})
            fs::copy(platform::ShippedDataFolder() / "Settings" / sub, folder.Path() / "Settings" / sub,
                     fs::copy_options::recursive);
        foundation::UserDataFolder = folder.Path().string() + "/";
        language::ResetTagDataFactory();
        return true;
    }();
    (void)ready;
    return folder;
}

std::string Page() {
    const std::string unit = "<p class=\"text\">Lorem ipsum <a href=\"x.html\">dolor</a> sit amet.</p>\n";
    std::string text = "<!DOCTYPE html>\n<html>\n<head>\n<title>t</title>\n</head>\n<body>\n";
    while (text.size() < (1u << 20)) text += unit;
    text += "<p><img src=\"a.png\" alt=\"first\" width=\"10\"></p>\n<p><img src=\"b.png\" alt=\"second\"></p>\n";
    text += "<style>\na { color: red; }\np.note { margin: 1em; font-weight: bold }\n</style>\n</body>\n</html>\n";
    return text;
}

// The page in a document model: the context is read there, as the panels read it.
editor::TMemoSource& ModelOf(const std::string& text) {
    static editor::TMemoSource model;
    static std::string loaded;
    if (loaded != text) {
        model.Lines().SetTextStr(text);
        loaded = text;
    }
    return model;
}

// One refresh as the panel makes it: the text copied out of the document, the context.
panels::TInspectedDocument Refresh(const std::string& text, int caret) {
    panels::TInspectedDocument doc;
    doc.Open = true;
    doc.FileName = "page.html";
    doc.Index = 0;
    doc.Text = text;
    doc.Caret = caret;
    doc.DocumentSet = "HTML 5";
    documents::TCursorDocument cursor;
    cursor.Open = true;
    cursor.FileName = doc.FileName;
    cursor.Model = &ModelOf(text);
    cursor.Caret = caret;
    doc.Context = documents::GetCursorLanguageOf(cursor, {}, caret) & 0x7F;
    return doc;
}

void BM_TagInspectorCaretMove(benchmark::State& state) {
    Data();
    const std::string text = Page();
    const int first = static_cast<int>(text.find("alt=\"first\"")) + 2;
    const int second = static_cast<int>(text.find("alt=\"second\"")) + 2;
    panels::TTagInspector inspector;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        benchmark::DoNotOptimize(inspector.UpdateFromCaret(Refresh(text, flip ? first : second)));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_TagInspectorSameTag(benchmark::State& state) {
    Data();
    const std::string text = Page();
    const int first = static_cast<int>(text.find("alt=\"first\"")) + 2;
    panels::TTagInspector inspector;
    inspector.UpdateFromCaret(Refresh(text, first));
    for (auto _ : state) benchmark::DoNotOptimize(inspector.UpdateFromCaret(Refresh(text, first)));
}

void BM_CssInspectorCaretMove(benchmark::State& state) {
    Data();
    const std::string text = Page();
    const int inA = static_cast<int>(text.find("color: red"));
    const int inP = static_cast<int>(text.find("margin: 1em"));
    panels::TCssInspector inspector;
    inspector.Grid.BuildRows(language::TagDataFactory().GetCSSData());
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const panels::TInspectedDocument doc = Refresh(text, flip ? inA : inP);
        benchmark::DoNotOptimize(inspector.UpdateFromCaret(true, doc.Text, doc.Caret, doc.Context));
    }
}

BENCHMARK(BM_TagInspectorCaretMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagInspectorSameTag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CssInspectorCaretMove)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
