// A page of one long line in the window as the program builds it (its plug-ins, live
// spelling on, the Polish interface, colouring kept at the long-line question): the file
// opened until the editor's first paint, then the caret to the line's end and the whole
// line selected back, each with its paint. Cyrillic and Chinese letters are references in
// the text (the code page cannot hold them); Polish ones are single bytes of it. Each page
// of 1, 4 and 16 MB runs beside the ASCII page of the same size, and reports its time over
// that page's (wall and CPU).
#include <cstdlib>
#include <ctime>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <utility>

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QPushButton>
#include <QKeyEvent>
#include <benchmark/benchmark.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/user_data_setup.h"
#include "bench_temp_folder.h"
#include "documents/file_objects.h"
#include "editor/spelling/live_spelling.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "foundation/ui/encoding_guess_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() { return bench::IsolatedProgramHome(); }

// Script 0 ASCII, 1 Cyrillic, 2 Chinese, 3 Polish: words repeated up to the size.
const char* const kWords[] = {"hello world ", "привет мир ", "你好世界 ", "zażółć gęślą jaźń "};
const char* const kNames[] = {"ascii", "cyrillic", "chinese", "polish"};

fs::path PageFile(int script, int megabytes) {
    const fs::path file = Root() / (std::string(kNames[script]) + "-" + std::to_string(megabytes) + ".html");
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        std::string page = "<p>";
        const size_t size = static_cast<size_t>(megabytes) << 20;
        page.reserve(size + 64);
        while (page.size() < size) page += kWords[script];
        page += "</p>";
        std::ofstream(file, std::ios::binary) << page;
    }
    return file;
}

// One key press and release, as the editor receives them from the window system.
void Key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(widget, &release);
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void CloseAll() {
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
}

struct TProgram {
    app::ProgramPlugins plugins;
    app::TMainFormx* window = nullptr;
};

TProgram& Program() {
    static TProgram* program = [] {
        Root();
        app::PrepareUserDataFolder();
        foundation::WriteSettingBool("Main", "FirstTimeRun600", false);
        foundation::WriteSettingBool("Main", "Show_modeselector", false);
        foundation::WriteSettingBool("Main", "ShowNewPageWizard", false);
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // The encoding the guess proposes is taken; the long-line question keeps colouring
        // (its second button).
        platform::SetModalRunner([](QDialog& d) -> int {
            if (auto* guess = dynamic_cast<foundation::TFRM_EncodingGuess*>(&d)) {
                guess->Przycisk_OK->click();
                return guess->result();
            }
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d); box && box->Button(1)) {
                box->Button(1)->click();
                return box->result();
            }
            return static_cast<int>(QDialog::Rejected);
        });
        auto* p = new TProgram;
        p->plugins = app::program::MakeProgramPlugins();
        p->window = app::CreateMainWindow(p->plugins).release();
        p->window->resize(1000, 700);
        p->window->show();
        QApplication::processEvents();
        // A short page first, until its dictionary is loaded: every measured page is spelt
        // from its first paint.
        const fs::path small = Root() / "small.html";
        std::ofstream(small, std::ios::binary) << "<p>hello world</p>";
        documents::FileObjects().OpenDocuments({small.string()});
        auto& list = documents::FileObjects();
        editor::TCustomMemoSource& model = *list.GetDocument(list.GetActiveIndex())->MemoSource;
        for (int i = 0; i < 6000 && !editor::LiveSpellingOn(model); ++i) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        CloseAll();
        QApplication::processEvents();
        return p;
    }();
    return *program;
}

// Seconds of the ASCII page of each size, wall and CPU.
std::map<int, std::pair<double, double>> gAscii;

void BM_LongLineOpenPaintAndCaret(benchmark::State& state) {
    const int script = static_cast<int>(state.range(0));
    const int megabytes = static_cast<int>(state.range(1));
    const fs::path file = PageFile(script, megabytes);
    TProgram& program = Program();
    double wall = 0, cpu = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        documents::FileObjects().OpenDocuments({file.string()});
        editor::TDCMemo* memo = program.window->Editor();
        memo->setFocus();
        benchmark::DoNotOptimize(memo->grab().cacheKey());
        Key(memo, Qt::Key_End);
        benchmark::DoNotOptimize(memo->grab().cacheKey());
        Key(memo, Qt::Key_Home, Qt::ShiftModifier);
        benchmark::DoNotOptimize(memo->grab().cacheKey());
        QApplication::processEvents();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpu += CpuSeconds() - cpuStart;
        state.PauseTiming();
        CloseAll();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    wall /= runs;
    cpu /= runs;
    state.counters["wall_s"] = wall;
    state.counters["cpu_s"] = cpu;
    if (script == 0) {
        gAscii[megabytes] = {wall, cpu};
    } else if (const auto ascii = gAscii.find(megabytes); ascii != gAscii.end()) {
        if (ascii->second.first > 0) state.counters["wall_over_ascii"] = wall / ascii->second.first;
        if (ascii->second.second > 0) state.counters["cpu_over_ascii"] = cpu / ascii->second.second;
    }
}

// The ASCII page of each size first: the others are reported against it.
void Pages(benchmark::internal::Benchmark* b) {
    for (int megabytes : {1, 4, 16})
        for (int script = 0; script < 4; ++script) b->Args({script, megabytes});
}

BENCHMARK(BM_LongLineOpenPaintAndCaret)->Apply(Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The application and the window live in main: static ones would be destroyed after Qt's
// own statics.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Root();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseAll();
    TProgram& program = Program();
    program.plugins.uninstall();
    delete program.window;
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
