// Start-up of the main window: settings and user data, the window, the last session (one
// 1 MB page, or nothing) and the first paint of the editor, all in one process.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QPixmap>
#include <benchmark/benchmark.h>

#include "app/start_up.h"
#include "bench_temp_folder.h"
#include "app/ui/main_window.h"
#include "app/user_data_setup.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() { return bench::IsolatedProgramHome(); }

// Built on the first call and reused from the home folder after that, so later iterations don't
// pay for writing it.
fs::path BigPage() {
    const fs::path file = Root() / "big.html";
    if (!fs::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        out << "<!DOCTYPE html>\r\n<html><head><title>x</title></head><body>\r\n";
        // The size is checked before each line, so the body ends with the first line that reaches
        // 1,048,576 bytes, and the file comes out slightly larger.
        for (int i = 0; out.tellp() < 1024 * 1024; ++i)
            out << "<p class=\"c" << i % 7 << "\">Linia " << i << " tekstu <b>pogrubionego</b> &amp; zwyk\xB3" "ego.</p>\r\n";
        out << "</body></html>\r\n";
    }
    return file;
}

void StartUp(benchmark::State& state, bool withPage) {
    // Without a page nothing else here asks for the home folder before the settings are written.
    Root();
    const std::string page = withPage ? BigPage().string() : std::string();
    for (auto _ : state) {
        // Written again in each iteration, before the window exists, so that every start finds the
        // same last session.
        foundation::WriteSettingString("Main", "LastOpenedFiles", page);
        foundation::WriteSettingString("Main", "LastOpenedFilesActive", page);
        app::PrepareUserDataFolder();
        app::InstallStartUpHooks();
        {
            app::TMainFormx window;
            window.resize(1000, 700);
            window.show();
            app::ReopenLastDocuments();
            // grab() paints the editor at once; show() alone would leave the paint to an event
            // loop that never runs here.
            const QPixmap shot = window.Editor()->grab();
            benchmark::DoNotOptimize(shot.cacheKey());
            // The clock stays stopped until the window's destructor has run at the end of this
            // block, so closing is not counted.
            state.PauseTiming();
            auto& list = documents::FileObjects();
            while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
            list.SelectDocument(-1);
        }
        state.ResumeTiming();
    }
}

void BM_StartUpNoDocument(benchmark::State& state) { StartUp(state, false); }
void BM_StartUpWith1MbPage(benchmark::State& state) { StartUp(state, true); }
BENCHMARK(BM_StartUpNoDocument)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpWith1MbPage)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication, which reads it; the 0 keeps a platform already chosen in the
    // environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
