// The 10 MB pages of the editor benchmarks and their shared measuring: the pages, keys
// sent to a widget, paints watched, the time of each typed key up to the end of its repaint,
// and Scintilla's Qt widget set up as the peer. Times are wall and CPU (the machine is
// shared: the CPU figures are the ones to compare).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include "bench_real_php.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// CPU seconds of the whole process so far (user and system).
inline double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Wall and CPU time from construction.
struct Stopwatch {
    Clock::time_point wall = Clock::now();
    double cpu = CpuSeconds();
    double WallSeconds() const { return Seconds(wall); }
    double CpuSecondsSince() const { return CpuSeconds() - cpu; }
};

// A generated HTML+PHP page of 10 MB with CR LF line breaks.
inline std::string GeneratedPage() {
    std::string t;
    t.reserve(10'600'000);
    for (int i = 0; t.size() < 10'000'000; ++i) {
        t += "<div class=\"row\" id=\"r" + std::to_string(i) + "\"><a href=\"page" + std::to_string(i % 97) +
             ".html\">Item " + std::to_string(i) + "</a> <span>text &amp; more</span></div>\r\n";
        if (i % 50 == 0) t += "<?php echo htmlspecialchars($rows[" + std::to_string(i) + "]); // note ?>\r\n";
    }
    return t;
}

// Page 0 is the generated one, 1 real PHP; each made once.
inline const std::string& BigPage(int which) {
    if (which == 0) {
        static const std::string generated = GeneratedPage();
        return generated;
    }
    static const std::string real = RealPhpSources(10'000'000);
    return real;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both widgets are measured at this size.
constexpr int kPageWidth = 1000;
constexpr int kPageHeight = 700;

// Scintilla's Qt widget as the peer: HTML lexer, line numbers, shown.
inline std::unique_ptr<QsciScintilla> MakeScintilla(QsciLexerHTML& lexer) {
    auto sci = std::make_unique<QsciScintilla>();
    sci->resize(kPageWidth, kPageHeight);
    sci->setLexer(&lexer);
    sci->setMarginLineNumbers(0, true);
    sci->setMarginWidth(0, "0000000");
    sci->show();
    QApplication::processEvents();
    return sci;
}

inline void Key(QWidget* target, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

// Records every paint of a widget: its bounding rectangle and the parts of its region (the
// editor paints the parts one by one when they cover much less than their bounding box).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* target) : target_(target) { target->installEventFilter(this); }
    ~PaintWatch() override { target_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            const QRegion& region = static_cast<QPaintEvent*>(e)->region();
            rects.push_back(region.boundingRect());
            regions.push_back(region);
        }
        return false;
    }
    std::vector<QRect> rects;
    std::vector<QRegion> regions;

private:
    QWidget* target_;
};

inline double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5))];
}

// The keys typed by one benchmark: the time of each (ms, key event to the end of its
// repaint) and the paints they caused.
struct TypingFigures {
    std::vector<double> times;
    std::vector<double> cpuTimes;  // the same keys in CPU time (ms): apart from waits for a core
    int wide = 0;       // paints whose bounding box covers the whole text area
    int wideParts = 0;  // paints with one part of their region covering it
    int paints = 0;
    long long area = 0;        // of the bounding boxes
    long long regionArea = 0;  // of the regions' parts
    void Report(benchmark::State& state) const {
        state.counters["p50_ms"] = Percentile(times, 0.50);
        state.counters["p99_ms"] = Percentile(times, 0.99);
        state.counters["max_ms"] = Percentile(times, 1.0);
        state.counters["cpu_p50_ms"] = Percentile(cpuTimes, 0.50);
        state.counters["cpu_p99_ms"] = Percentile(cpuTimes, 0.99);
        const double keys = std::max(static_cast<double>(times.size()), 1.0);
        state.counters["whole_view_paints_per_1000_keys"] = wide * 1000.0 / keys;
        state.counters["paints_per_key"] = paints / keys;
        state.counters["kpixels_per_key"] = static_cast<double>(area) / 1000.0 / keys;
        state.counters["whole_view_parts_per_1000_keys"] = wideParts * 1000.0 / keys;
        state.counters["region_kpixels_per_key"] = static_cast<double>(regionArea) / 1000.0 / keys;
    }
};

// With VORLAN_BENCH_SLOW_KEYS naming a file, the keys slower than 1.5 ms are written to it as
// "start end" in CLOCK_MONOTONIC seconds: a profile taken with `perf record -k CLOCK_MONOTONIC`
// can then be cut down to the samples of the slow keys.
class SlowKeyLog {
public:
    SlowKeyLog() {
        if (const char* path = std::getenv("VORLAN_BENCH_SLOW_KEYS")) file_ = std::fopen(path, "a");
    }
    ~SlowKeyLog() {
        if (file_) std::fclose(file_);
    }
    SlowKeyLog(const SlowKeyLog&) = delete;
    SlowKeyLog& operator=(const SlowKeyLog&) = delete;
    void Add(Clock::time_point start, Clock::time_point end) {
        if (!file_ || std::chrono::duration<double>(end - start).count() < 0.0015) return;
        auto seconds = [](Clock::time_point t) { return std::chrono::duration<double>(t.time_since_epoch()).count(); };
        std::fprintf(file_, "%.6f %.6f\n", seconds(start), seconds(end));
    }

private:
    std::FILE* file_ = nullptr;
};

// Types `keys` letters (or other keys) into `target`, `viewport` being where it paints; a paint covering
// the whole text area (at least `textWidth` wide and taller than half the viewport) counts
// as a whole-view paint.
inline void TypeKeys(QWidget* target, QWidget* viewport, int textWidth, int keys, TypingFigures& f,
                     Qt::Key key = Qt::Key_A, const QString& text = QStringLiteral("a")) {
    PaintWatch paints(viewport);
    SlowKeyLog slow;
    for (int i = 0; i < keys; ++i) {
        const size_t before = paints.rects.size();
        const Stopwatch watch;
        Key(target, key, Qt::NoModifier, text);
        QApplication::processEvents();
        f.times.push_back(watch.WallSeconds() * 1000.0);
        f.cpuTimes.push_back(watch.CpuSecondsSince() * 1000.0);
        slow.Add(watch.wall, Clock::now());
        for (size_t k = before; k < paints.rects.size(); ++k) {
            const QRect& r = paints.rects[k];
            ++f.paints;
            f.area += static_cast<long long>(r.width()) * r.height();
            if (r.width() >= textWidth && r.height() > viewport->height() / 2) ++f.wide;
            bool wholePart = false;
            for (const QRect& part : paints.regions[k]) {
                f.regionArea += static_cast<long long>(part.width()) * part.height();
                wholePart = wholePart || (part.width() >= textWidth && part.height() > viewport->height() / 2);
            }
            if (wholePart) ++f.wideParts;
        }
    }
}

// Rounds of `keys` keys typed at the end of the page's next-to-last line (the last holds
// its closing tags): `prepare` runs untimed at the caret first, `takeBack` undoes the round.
template <class Memo, class Prepare, class TakeBack>
void TypeAtTheLastLineRounds(benchmark::State& state, Memo& memo, int keys, TypingFigures& f, Prepare prepare,
                             TakeBack takeBack, Qt::Key key = Qt::Key_A, const QString& text = QStringLiteral("a")) {
    for (auto _ : state) {
        state.PauseTiming();
        const int last = memo.Source().GetLineCount() - 2;
        memo.Source().SetCaretPos(memo.Source().GetLineDisplayLength(last), last);
        prepare();
        QApplication::processEvents();
        state.ResumeTiming();
        TypeKeys(&memo, memo.viewport(), memo.viewport()->width() - memo.View().TextLeft(), keys, f, key, text);
        state.PauseTiming();
        takeBack();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

} // namespace bench
