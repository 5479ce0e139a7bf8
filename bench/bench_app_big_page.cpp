// A 10 MB page in the main window, as a user meets it: opening the file until the editor's
// first full paint, and typing at the end of its last line (each key timed from the key
// event to the end of its repaint). Scintilla's Qt widget does the same with the same bytes
// (the file read, the text set, the first paint; the same keys). Argument 0 is a generated
// HTML+PHP page, 1 real PHP: the sources of the PHP libraries scripts/install-deps installs,
// repeated up to the size.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/user_data_setup.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

fs::path Root() {
    static const fs::path root = [] {
        char pattern[] = "/tmp/vorlan-bench-XXXXXX";
        const fs::path dir = ::mkdtemp(pattern);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "home/.local/share").c_str(), 1);
        setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        fs::create_directories(dir / "home");
        return dir;
    }();
    return root;
}

std::string GeneratedPage() {
    std::string t;
    t.reserve(10'600'000);
    for (int i = 0; t.size() < 10'000'000; ++i) {
        t += "<div class=\"row\" id=\"r" + std::to_string(i) + "\"><a href=\"page" + std::to_string(i % 97) +
             ".html\">Item " + std::to_string(i) + "</a> <span>text &amp; more</span></div>\r\n";
        if (i % 50 == 0) t += "<?php echo htmlspecialchars($rows[" + std::to_string(i) + "]); // note ?>\r\n";
    }
    return t;
}

std::string RealPhp() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share/php", ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".php") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string d;
    while (!files.empty() && d.size() < 10'000'000) {
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            d.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            d += "\n";
            if (d.size() >= 10'000'000) break;
        }
    }
    return d;
}

fs::path PageFile(int which) {
    const fs::path file = Root() / (which == 0 ? "generated.php" : "real.php");
    if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << (which == 0 ? GeneratedPage() : RealPhp());
    return file;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Key(QWidget* target, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Records the rectangle of every paint of a widget.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* target) : target_(target) { target->installEventFilter(this); }
    ~PaintWatch() override { target_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) rects.push_back(static_cast<QPaintEvent*>(e)->rect());
        return false;
    }
    std::vector<QRect> rects;

private:
    QWidget* target_;
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// Keys typed by ours; Scintilla restyles its whole line per key, a tenth as many keys.
constexpr int kKeys = 1000;
constexpr int kPeerKeys = 100;

struct TypingFigures {
    std::vector<double> times;
    int wide = 0;
    int paints = 0;
    long long area = 0;
    void Report(benchmark::State& state) const {
        state.counters["p50_ms"] = Percentile(times, 0.50);
        state.counters["p99_ms"] = Percentile(times, 0.99);
        state.counters["max_ms"] = Percentile(times, 1.0);
        const double keys = static_cast<double>(times.size());
        state.counters["whole_view_paints_per_1000_keys"] = wide * 1000.0 / keys;
        state.counters["paints_per_key"] = paints / keys;
        state.counters["kpixels_per_key"] = static_cast<double>(area) / 1000.0 / static_cast<double>(times.size());
    }
};

// Types `keys` letters into `target`, `viewport` being where it paints; a paint covering the
// whole text area (wider than `textWidth` and taller than half the viewport) counts as a
// whole-view paint.
void TypeKeys(QWidget* target, QWidget* viewport, int textWidth, int keys, TypingFigures& f) {
    PaintWatch watch(viewport);
    for (int i = 0; i < keys; ++i) {
        const size_t before = watch.rects.size();
        const auto start = Clock::now();
        Key(target, Qt::Key_A, QStringLiteral("a"));
        QApplication::processEvents();
        f.times.push_back(Seconds(start) * 1000.0);
        for (size_t k = before; k < watch.rects.size(); ++k) {
            const QRect& r = watch.rects[k];
            ++f.paints;
            f.area += static_cast<long long>(r.width()) * r.height();
            if (r.width() >= textWidth && r.height() > viewport->height() / 2) ++f.wide;
        }
    }
}

double gOwnOpen[2] = {}, gPeerOpen[2] = {};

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
        const auto start = Clock::now();
        documents::FileObjects().OpenDocuments({file.string()});
        benchmark::DoNotOptimize(window.Editor()->grab().cacheKey());
        gOwnOpen[which] += Seconds(start) / static_cast<double>(state.max_iterations);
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
    QsciScintilla sci;
    sci.resize(1000, 700);
    sci.setLexer(&lexer);
    sci.setMarginLineNumbers(0, true);
    sci.setMarginWidth(0, "0000000");
    sci.show();
    QApplication::processEvents();
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::string bytes = ReadAll(file);
        sci.setText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
        benchmark::DoNotOptimize(sci.grab().cacheKey());
        gPeerOpen[which] += Seconds(start) / static_cast<double>(state.max_iterations);
        state.PauseTiming();
        sci.setText(QString());
        state.ResumeTiming();
    }
}

void BM_OwnTypingAtTheEnd(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    app::TMainFormx& window = Window();
    documents::FileObjects().OpenDocuments({PageFile(which).string()});
    editor::TDCMemo* memo = window.Editor();
    memo->setFocus();
    QApplication::processEvents();
    TypingFigures f;
    for (auto _ : state) {
        state.PauseTiming();
        const int last = memo->Source().GetLineCount() - 2;
        memo->Source().SetCaretPos(static_cast<int>(memo->Source().Lines().Get(last).size()), last);
        QApplication::processEvents();
        state.ResumeTiming();
        TypeKeys(memo, memo->viewport(), memo->viewport()->width() - memo->View().TextLeft(), kKeys, f);
        state.PauseTiming();
        while (memo->Source().CanUndo()) memo->Source().Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    f.Report(state);
    CloseAll();
    QApplication::processEvents();
}

void BM_ScintillaTypingAtTheEnd(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string bytes = ReadAll(PageFile(which));
    QsciLexerHTML lexer;
    QsciScintilla sci;
    sci.resize(1000, 700);
    sci.setLexer(&lexer);
    sci.setMarginLineNumbers(0, true);
    sci.setMarginWidth(0, "0000000");
    sci.show();
    sci.setText(QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size())));
    sci.setFocus();
    QApplication::processEvents();
    TypingFigures f;
    for (auto _ : state) {
        state.PauseTiming();
        const int last = sci.lines() - 2;
        sci.setCursorPosition(last, sci.lineLength(last) - 1);
        sci.ensureCursorVisible();
        QApplication::processEvents();
        state.ResumeTiming();
        TypeKeys(sci.viewport(), sci.viewport(), sci.viewport()->width() - 60, kPeerKeys, f);
        state.PauseTiming();
        while (sci.isUndoAvailable()) sci.undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    f.Report(state);
}

// Runs last: our time over Scintilla's (below 1: ours is faster).
void BM_Ratios(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += gOwnOpen[0]);
    if (gPeerOpen[0] > 0) state.counters["open_generated_own_over_scintilla"] = gOwnOpen[0] / gPeerOpen[0];
    if (gPeerOpen[1] > 0) state.counters["open_real_php_own_over_scintilla"] = gOwnOpen[1] / gPeerOpen[1];
}

} // namespace

BENCHMARK(BM_OwnOpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScintillaOpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OwnTypingAtTheEnd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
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
