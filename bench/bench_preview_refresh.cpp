// Edit to repaint of the dynamic preview: a 100 KB page changes, the pane prepares its
// copy and the browser engine loads it (until loadFinished). Also the preparation alone.
#include <cstdlib>
#include <string>

#include <QApplication>
#include <QDeadlineTimer>
#include <benchmark/benchmark.h>

#include "app/preview/preview_pane.h"
#include "app/preview/web_engine.h"
#include "app/preview_files.h"
#include "bench_temp_folder.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/files.h"

namespace {

// Only the heading carries the version, so two versions differ in a few bytes and cost the same to
// load. Rows are added until the body reaches 102,400 bytes; the head and the closing tags come on
// top.
std::string Page(int version) {
    std::string body;
    for (int i = 0; body.size() < 100 * 1024; ++i)
        body += "<tr><td>wiersz " + std::to_string(i) + "</td><td class=\"c\">tekst tabeli z liczba " + std::to_string(i * 7) +
                "</td></tr>\r\n";
    return "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><h1>v" + std::to_string(version) +
           "</h1><table>\r\n" + body + "</table></body></html>";
}

// The file is written first because OpenDocument reads it from the disk. Both benchmarks use the
// same path, and the index is looked up by that path.
int OpenPage() {
    const std::string path = (bench::ProgramTempFolder() / "page.html").string();
    foundation::SaveStringToFile(path, Page(0), false);
    documents::TFileObjects& docs = documents::FileObjects();
    docs.OpenDocument(path, true);
    return docs.IndexOfFile(path);
}

void BM_PreparePreviewFile100KB(benchmark::State& state) {
    const int index = OpenPage();
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The file holds version 0 and the first round sets version 1, so the text really changes
        // in each round. The edit itself stays outside the measured time.
        documents::FileObjects().SetText(index, Page(++version), false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(app::PreparePreviewFile(documents::FileObjects(), index));
    }
}
BENCHMARK(BM_PreparePreviewFile100KB)->Unit(benchmark::kMillisecond);

void BM_EditToRepaint100KB(benchmark::State& state) {
    const int index = OpenPage();
    app::TPreviewPane pane(nullptr, nullptr);
    pane.resize(800, 600);
    int loads = 0;
    // Counts finished loads. The callback holds loads by reference, and waitFor compares against
    // the same variable.
    app::WebEngine().OnLoadFinished(pane.Browser(), &pane, [&](bool) { ++loads; });
    pane.show();
    const auto waitFor = [&](int wanted) {
        // Gives up after 20 seconds and returns false, so a page that does not load cannot hang
        // the program. Events have to be processed here, since the callback arrives through the
        // event loop.
        QDeadlineTimer deadline(20000);
        while (loads < wanted && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return loads >= wanted;
    };
    // This first load is not timed, so the start of the browser engine is not counted as a
    // refresh.
    pane.RefreshDynamicPreview(false);
    if (!waitFor(1)) state.SkipWithError("the page did not load");
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        documents::FileObjects().SetText(index, Page(++version), false);
        // Waits are relative to the count so far: with 3 loads done, the round ends at the 4th.
        const int before = loads;
        state.ResumeTiming();
        pane.RefreshDynamicPreview(false);
        if (!waitFor(before + 1)) state.SkipWithError("no reload");
    }
}
// Wall time is reported because the engine works largely in other processes, whose CPU time this
// thread's clock does not see.
BENCHMARK(BM_EditToRepaint100KB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // All of these have to be in place before the QApplication is made and the options are reset.
    // Only this first one leaves an existing value alone (last argument 0).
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
