// The navigator on 1 MB documents: a full rebuild of the tag tree, the grouped view and
// the PHP view, the scanners alone, and the light refresh per caret move inside one
// script block (two backward searches, no scan).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <string>

#include "bench_temp_folder.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "foundation/global_options.h"
#include "panels/html_scanner.h"
#include "panels/php_scanner.h"
#include "panels/ui/navigator_frame.h"
#include "platform/ansi_text.h"

namespace {

// 1,048,576 bytes. Page() and Php() test the size before they add a whole unit, so the finished
// text runs past this by up to one unit plus its closing tags.
constexpr size_t kSize = 1 << 20;

// The bytes \xb3 and \x9c are the single-byte Polish letters of code page 1250, which main sets in
// VORLAN_ANSI_CODEPAGE. With another code page they would read as other characters.
std::string Page() {
    std::string text = "<html><head><title>T</title>\r\n<link rel=\"stylesheet\" href=\"s.css\">\r\n</head><body>\r\n";
    const std::string unit =
        "<div class=\"box\"><h2 id=\"s%\">Rozdzia\xb3</h2><p>Tekst <a href=\"p.html\" title=\"t\">odno\x9cnik</a>"
        " i <img src=\"i.png\" alt=\"x\"><br /></p>\r\n"
        "<form name=\"f\"><input type=\"text\" name=\"q\"><input type=\"submit\" name=\"go\"></form></div>\r\n"
        "<script type=\"text/javascript\">\r\nvar n = 1;\r\nfunction f%(a) { if (a) { n++; } return n; }\r\n</script>\r\n";
    // i numbers the units, so ids and function names differ from one unit to the next and the
    // views meet distinct entries.
    for (int i = 0; text.size() < kSize; ++i) {
        std::string u = unit;
        // Replaces both % marks of the unit, in the h2 id and in the function name: round 7 gives
        // id="s7" and function f7. The search starts again from the front each time and ends
        // because the digits put in hold no %.
        for (size_t k; (k = u.find('%')) != std::string::npos;) u.replace(k, 1, std::to_string(i));
        text += u;
    }
    return text + "</body></html>\r\n";
}

// Each round adds a class with a method, a free function, a variable and an if/else, numbered
// alike: round 3 gives Shop3, add3, helper3 and $v3.
std::string Php() {
    std::string text = "<?php\r\ndefine('LIMIT', 10);\r\ninclude 'lib.php';\r\n";
    for (int i = 0; text.size() < kSize; ++i) {
        const std::string n = std::to_string(i);
        text += "class Shop" + n + " extends Base {\r\n  protected $items;\r\n  function add" + n +
                "($item) {\r\n    $this->total = 1;\r\n    if ($item) { $this->items[] = $item; }\r\n  }\r\n}\r\n"
                "function helper" + n + "($x) {\r\n  for ($i = 0; $i < 3; $i++) { $x += $i; }\r\n  return $x;\r\n}\r\n"
                "$v" + n + " = new Shop" + n + ";\r\nif ($v" + n + ") { echo 'x'; } else { echo 'y'; }\r\n";
    }
    return text + "?>\r\n";
}

// The texts are filled by their member initializers before the constructor body runs, so the
// pointers taken there already lead to complete strings.
struct Documents {
    int page = -1, php = -1;
    std::string pageText = Page(), phpText = Php();
    Documents() {
        const auto& dir = bench::ProgramTempFolder();
        // The tuples carry pointers to the members, so that writing *index sets page or php itself
        // and not a copy.
        for (const auto& [name, text, index] :
             {std::tuple{"page.html", &pageText, &page}, std::tuple{"shop.php", &phpText, &php}}) {
            // The unnamed stream is closed at the end of this statement, so the whole text is in
            // the file before OpenDocument reads it.
            std::ofstream(dir / name, std::ios::binary) << *text;
            documents::FileObjects().OpenDocument(platform::NativeToAnsiPath((dir / name).string()), true);
            *index = documents::FileObjects().GetActiveIndex();
        }
    }
};

// Created at the first call and not at program start: opening the documents has to wait until main
// has set the environment and made the QApplication.
Documents& Docs() {
    static Documents docs;
    return docs;
}

// A widget needs a QApplication, hence the creation at the first call. All benchmarks share this
// one frame, so its BuildCount runs on from one to the next.
panels::ui::TNavigator_Frame& Frame() {
    static panels::ui::TNavigator_Frame frame(nullptr, nullptr);
    return frame;
}

// The frame's Build methods take no document argument, so a benchmark has to make its document the
// active one before it calls them.
void Select(int index) { documents::FileObjects().SelectDocument(index); }

void BM_TagTree_1MB(benchmark::State& state) {
    Select(Docs().page);
    for (auto _ : state) Frame().BuildTagTree();
    state.counters["top nodes"] = Frame().Tree_Navigator->topLevelItemCount();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Docs().pageText.size()));
}

void BM_GroupedView_1MB(benchmark::State& state) {
    Select(Docs().page);
    for (auto _ : state) Frame().BuildGroupedView();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Docs().pageText.size()));
}

void BM_PhpView_1MB(benchmark::State& state) {
    Select(Docs().php);
    for (auto _ : state) Frame().BuildPhpView();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Docs().phpText.size()));
}

void BM_HtmlScanner_1MB(benchmark::State& state) {
    for (auto _ : state) {
        // A new scanner for each round, so that no results of the round before are carried into
        // this one.
        panels::THtmlScanner scan;
        scan.Scan(Docs().pageText);
        benchmark::DoNotOptimize(scan.Links.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Docs().pageText.size()));
}

void BM_PhpScanner_1MB(benchmark::State& state) {
    for (auto _ : state) {
        panels::TPhpScanner scan;
        scan.ScanText(Docs().phpText);
        benchmark::DoNotOptimize(scan.Classes.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Docs().phpText.size()));
}

// The caret moves back and forth inside the last script block of the page.
void BM_LightRefreshPerCaretMove_1MB(benchmark::State& state) {
    Select(Docs().page);
    documents::TFileObject* doc = documents::FileObjects().GetDocument(Docs().page);
    std::string cr = Docs().pageText;
    // Turns each CR LF into a lone LF, because the offsets handed to OffsetToPoint count a line
    // break as one character. With "a\r\nb", b moves from offset 3 to 2. Offsets found in the raw
    // text would drift by one for each line above.
    for (size_t k = 0; (k = cr.find("\r\n", k)) != std::string::npos;) cr.erase(k, 1);
    // The unit holds each of these strings once, so the last matches of both lie in the same final
    // script block.
    const int a = static_cast<int>(cr.rfind("var n")), b = static_cast<int>(cr.rfind("return n"));
    doc->MemoSource->SetCaretPoint(editor::OffsetToPoint(*doc->MemoSource, a));
    // Brings the navigator to this block before the count is read, so a build caused by the first
    // arrival is not counted as one of the loop's.
    Frame().UpdateForCaret();
    const int builds = Frame().BuildCount;
    bool flip = false;
    for (auto _ : state) {
        // flip starts false, so the first round goes to b, away from the caret's place at a. From
        // then on each round is a real move.
        doc->MemoSource->SetCaretPoint(editor::OffsetToPoint(*doc->MemoSource, flip ? a : b));
        flip = !flip;
        Frame().UpdateForCaret();
    }
    // Stays 0 as long as no caret move in the loop led to a full build.
    state.counters["rebuilds"] = Frame().BuildCount - builds;
}

// The two parts of the light refresh on their own, the caret in the last script block.
void CaretInLastBlock() {
    Select(Docs().page);
    documents::TFileObject* doc = documents::FileObjects().GetDocument(Docs().page);
    std::string cr = Docs().pageText;
    for (size_t k = 0; (k = cr.find("\r\n", k)) != std::string::npos;) cr.erase(k, 1);
    // Places the caret with the same LF-only offsets as the benchmark above. This runs before the
    // loops of its two callers, so its cost stays out of their times.
    doc->MemoSource->SetCaretPoint(editor::OffsetToPoint(*doc->MemoSource, static_cast<int>(cr.rfind("return n"))));
}
void BM_CursorContext_1MB(benchmark::State& state) {
    CaretInLastBlock();
    for (auto _ : state) benchmark::DoNotOptimize(documents::GetCursorLanguage());
}
void BM_ScriptBlockIdAtCaret_1MB(benchmark::State& state) {
    CaretInLastBlock();
    for (auto _ : state) benchmark::DoNotOptimize(Frame().ScriptBlockIdAtCaret());
}

BENCHMARK(BM_HtmlScanner_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TagTree_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GroupedView_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhpScanner_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhpView_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightRefreshPerCaretMove_1MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CursorContext_1MB)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScriptBlockIdAtCaret_1MB)->Unit(benchmark::kMicrosecond);

} // namespace

// The application lives in main, before and after every benchmark.
int main(int argc, char** argv) {
    // The last argument 0 keeps a platform already given in the environment. The calls below pass
    // 1 and replace what is there. The platform has to be set before the QApplication is made,
    // since Qt reads it then.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const auto& dir = bench::ProgramTempFolder();
    setenv("HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    QApplication app(argc, argv);
    foundation::ResetGlobalOptionsToDefaults();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    while (documents::FileObjects().GetCount() > 0) documents::FileObjects().RemoveDocument(0);
    return 0;
}
