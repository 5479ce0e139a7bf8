// A 10 MB page in the main window, as a user meets it: opening the file until the editor's
// first full paint, and typing at the end of its last line (each key timed from the key
// event to the end of its repaint). Scintilla's Qt widget does the same with the same bytes
// (the file read, the text set, the first paint; the same keys). Argument 0 is a generated
// HTML+PHP page, 1 real PHP: the sources of the PHP libraries scripts/install-deps installs,
// repeated up to the size.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <QApplication>
#include <QPixmap>
#include <QScrollBar>
#include <benchmark/benchmark.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/user_data_setup.h"
#include "bench_big_page.h"
#include "bench_temp_folder.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;
using bench::BigPage;
using bench::Stopwatch;

const fs::path& Root() { return bench::IsolatedProgramHome(); }

fs::path PageFile(int which) {
    const fs::path file = Root() / (which == 0 ? "generated.php" : "real.php");
    if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << BigPage(which);
    return file;
}

// Keys typed by ours; Scintilla restyles its whole line per key, a tenth as many keys.
constexpr int kKeys = 1000;
constexpr int kPeerKeys = 100;

// Mean seconds of one open, wall and CPU.
double gOwnOpen[2] = {}, gPeerOpen[2] = {};
double gOwnOpenCpu[2] = {}, gPeerOpenCpu[2] = {};

void CloseAll() {
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
}

app::TMainFormx& Window() {
    static app::TMainFormx* window = [] {
        Root();
        foundation::WriteSettingString("Main", "LastOpenedFiles", "");
        foundation::WriteSettingString("Main", "LastOpenedFilesActive", "");
        app::PrepareUserDataFolder();
        app::InstallStartUpHooks();
        auto* w = new app::TMainFormx;
        w->resize(1000, 700);
        w->show();
        app::ReopenLastDocuments();
        QApplication::processEvents();
        return w;
    }();
    return *window;
}

void BM_OwnOpenToFirstPaint(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const fs::path file = PageFile(which);
    app::TMainFormx& window = Window();
    for (auto _ : state) {
        const Stopwatch watch;
        documents::FileObjects().OpenDocuments({file.string()});
        benchmark::DoNotOptimize(window.Editor()->grab().cacheKey());
        gOwnOpen[which] += watch.WallSeconds() / static_cast<double>(state.max_iterations);
        gOwnOpenCpu[which] += watch.CpuSecondsSince() / static_cast<double>(state.max_iterations);
        state.PauseTiming();
        CloseAll();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_ScintillaOpenToFirstPaint(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const fs::path file = PageFile(which);
    QsciLexerHTML lexer;
    const auto sci = bench::MakeScintilla(lexer);
    for (auto _ : state) {
        const Stopwatch watch;
        const std::string bytes = bench::ReadAll(file);
        sci->setText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
        benchmark::DoNotOptimize(sci->grab().cacheKey());
        gPeerOpen[which] += watch.WallSeconds() / static_cast<double>(state.max_iterations);
        gPeerOpenCpu[which] += watch.CpuSecondsSince() / static_cast<double>(state.max_iterations);
        state.PauseTiming();
        sci->setText(QString());
        state.ResumeTiming();
    }
}

// The paints of the editor's two scroll bars while keys are typed (per benchmark run).
struct BarPaints {
    explicit BarPaints(editor::TDCMemo& memo) : horizontal(memo.horizontalScrollBar()), vertical(memo.verticalScrollBar()) {}
    void Report(benchmark::State& state) const {
        state.counters["horizontal_bar_paints"] = static_cast<double>(horizontal.rects.size());
        state.counters["vertical_bar_paints"] = static_cast<double>(vertical.rects.size());
    }
    bench::PaintWatch horizontal, vertical;
};

void UndoAll(editor::TDCMemo& memo) {
    while (memo.Source().CanUndo()) memo.Source().Undo();
}

void BM_OwnTypingAtTheEnd(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    app::TMainFormx& window = Window();
    documents::FileObjects().OpenDocuments({PageFile(which).string()});
    editor::TDCMemo* memo = window.Editor();
    memo->setFocus();
    QApplication::processEvents();
    bench::TypingFigures f;
    const BarPaints bars(*memo);
    bench::TypeAtTheLastLineRounds(state, *memo, kKeys, f, [] {}, [&] { UndoAll(*memo); });
    f.Report(state);
    bars.Report(state);
    CloseAll();
    QApplication::processEvents();
}

// Backspace at the end of the page's longest line: 1,000 letters typed there first make
// it the longest by far, then each Backspace shortens it.
void BM_OwnBackspaceOnTheLongestLine(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    app::TMainFormx& window = Window();
    documents::FileObjects().OpenDocuments({PageFile(which).string()});
    editor::TDCMemo* memo = window.Editor();
    memo->setFocus();
    QApplication::processEvents();
    bench::TypingFigures f;
    const BarPaints bars(*memo);
    bench::TypeAtTheLastLineRounds(
        state, *memo, kKeys, f,
        [&] {
            // The caret stays in front of an insertion: it goes after the letters.
            editor::TCustomMemoSource& model = memo->Source();
            const editor::TPoint caret = model.GetCaretPoint();
            model.InsertAtCaret(std::string(kKeys, 'a'));
            model.SetCaretPos(caret.X + kKeys, caret.Y);
        },
        [&] { UndoAll(*memo); }, Qt::Key_Backspace, QString());
    f.Report(state);
    bars.Report(state);
    CloseAll();
    QApplication::processEvents();
}

void BM_ScintillaTypingAtTheEnd(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string& bytes = BigPage(which);
    QsciLexerHTML lexer;
    const auto sci = bench::MakeScintilla(lexer);
    sci->setText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    sci->setFocus();
    QApplication::processEvents();
    bench::TypingFigures f;
    for (auto _ : state) {
        state.PauseTiming();
        const int last = sci->lines() - 2;
        sci->setCursorPosition(last, sci->lineLength(last) - 1);
        sci->ensureCursorVisible();
        QApplication::processEvents();
        state.ResumeTiming();
        bench::TypeKeys(sci->viewport(), sci->viewport(), sci->viewport()->width() - 60, kPeerKeys, f);
        state.PauseTiming();
        while (sci->isUndoAvailable()) sci->undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    f.Report(state);
}

// Runs last: our time over Scintilla's, wall and CPU (below 1: ours is faster).
void BM_Ratios(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += gOwnOpen[0]);
    if (gPeerOpen[0] > 0) state.counters["open_generated_own_over_scintilla"] = gOwnOpen[0] / gPeerOpen[0];
    if (gPeerOpen[1] > 0) state.counters["open_real_php_own_over_scintilla"] = gOwnOpen[1] / gPeerOpen[1];
    if (gPeerOpenCpu[0] > 0) state.counters["open_generated_cpu_own_over_scintilla"] = gOwnOpenCpu[0] / gPeerOpenCpu[0];
    if (gPeerOpenCpu[1] > 0) state.counters["open_real_php_cpu_own_over_scintilla"] = gOwnOpenCpu[1] / gPeerOpenCpu[1];
}

} // namespace

BENCHMARK(BM_OwnOpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScintillaOpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OwnTypingAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OwnBackspaceOnTheLongestLine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScintillaTypingAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratios)->Iterations(1);

// The application and the window live in main: static ones would be destroyed after Qt's
// own statics.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CloseAll();
    delete &Window();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
