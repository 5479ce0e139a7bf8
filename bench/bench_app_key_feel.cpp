// A key as a user feels it, in the real program's main window beside Geany's: the 10 MB
// real-PHP page (bench_real_php.h) opened in each, keys sent through the X server (XTest),
// the first drawing wider than the caret watched (XDamage), and the main thread's CPU
// time read from /proc until it stands still, so that the work of timers a key started
// (bracket pair, code insight, status) counts too. Typing "x", Return and Backspace at the
// end of the page and in its middle; both programs pinned to the same core
// (VORLAN_BENCH_CPUS, default "3"), rounds interleaved. VORLAN_BENCH_BASELINE naming a copy
// of an earlier build's executable runs it third in each round, for a before/after under
// the same load. Needs an X display (e.g. xvfb-run -a -s "-screen 0 1400x900x24"), xdotool
// and Geany (scripts/install-bench-peers). VORLAN_BENCH_KEYS sets the keys of each kind per
// round (default 20). Two CPU figures per key: up to the first 200 ms without work (the
// key, its repaint and the timers it starts at once), and up to the same after at least
// 1.3 s (the timers that wait a second after the last key, code insight and code folding,
// included). A span with no key gives what each program spends meanwhile anyway.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_program_home.h"
#include "bench_real_php.h"
#include "bench_x_process.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using bench::MainThreadNs;
using bench::Press;
using bench::ProcessCpuNs;

fs::path Root() {
    static const fs::path root = bench::NewQuietProgramHome();
    return root;
}

// The page and its line count.
const fs::path& Page(int& lines) {
    static int count = 0;
    static const fs::path file = [] {
        const fs::path path = Root() / "real.php";
        const std::string text = bench::RealPhpSources(10'000'000);
        std::ofstream(path, std::ios::binary) << text;
        count = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
        return path;
    }();
    lines = count;
    return file;
}

int BenchCpu() {
    const char* text = std::getenv("VORLAN_BENCH_CPUS");
    return text && *text ? std::atoi(text) : 3;
}

int KeysPerKind() {
    const char* text = std::getenv("VORLAN_BENCH_KEYS");
    return text && *text ? std::max(1, std::atoi(text)) : 20;
}

// Waits until the main thread has run for less than 0.1 ms during `still` (at least `least`
// after `from`); its CPU nanoseconds then. Ours refreshes its edit commands every 250 ms
// (about half a millisecond each time): a 200 ms stretch still fits between two.
long long WaitIdle(pid_t pid, Clock::time_point from, std::chrono::milliseconds least, std::chrono::milliseconds still,
                   std::chrono::seconds most = std::chrono::seconds(120)) {
    long long mark = MainThreadNs(pid);
    auto markTime = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const long long now = MainThreadNs(pid);
        if (now < 0) return -1;
        const auto t = Clock::now();
        if (now - mark > 100'000) {
            mark = now;
            markTime = t;
        } else if (t - markTime >= still && t - from >= least) {
            return now;
        }
        if (t - from > most) return now;
    }
}

struct Program {
    pid_t pid = 0;
    Window window = 0;
};

Window LargestWindowOf(Display* display, pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return 0;
    Window best = 0;
    long bestArea = 0;
    unsigned long id = 0;
    while (std::fscanf(out, "%lu", &id) == 1) {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display, id, &a) || a.map_state != IsViewable) continue;
        const long area = static_cast<long>(a.width) * a.height;
        if (area > bestArea) {
            bestArea = area;
            best = id;
        }
    }
    pclose(out);
    return best;
}

Program Start(Display* display, std::vector<std::string> argv) {
    Program p;
    p.pid = fork();
    if (p.pid == 0) {
        bench::ExecPinnedQuietly(BenchCpu(), std::move(argv));
    }
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::seconds(120)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int status = 0;
        if (waitpid(p.pid, &status, WNOHANG) == p.pid) return {};
        p.window = LargestWindowOf(display, p.pid);
        if (p.window) break;
    }
    if (!p.window) return p;
    // A splash or start-up window may come first: the main window once the start settled.
    WaitIdle(p.pid, Clock::now(), std::chrono::milliseconds(3000), std::chrono::milliseconds(200));
    p.window = LargestWindowOf(display, p.pid);
    if (!p.window) return p;
    XResizeWindow(display, p.window, 1000, 700);
    XRaiseWindow(display, p.window);
    XSync(display, False);
    WaitIdle(p.pid, Clock::now(), std::chrono::milliseconds(500), std::chrono::milliseconds(200));
    XSetInputFocus(display, p.window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return p;
}

void Stop(Program& p) {
    if (p.pid <= 0) return;
    kill(p.pid, SIGKILL);
    int status = 0;
    waitpid(p.pid, &status, 0);
    p = {};
}

struct KeyFigures {
    std::vector<double> cpuMs;     // main thread, key to idle (a second's timers included)
    std::vector<double> firstMs;   // main thread, key to the first 200 ms without work
    std::vector<double> screenMs;  // key to the first drawing wider than the caret
    std::vector<double> quickMs;   // main thread, key to the first 20 ms without work
};

// The caret blinks on its own: its column, a few pixels wide, is drawn at any moment and
// would pass for the key's drawing. A key's own drawing (a character, a line) is wider.
constexpr int kCaretColumnWidth = 4;

// Sends one key and measures it; with NoSymbol measures the same span with no key (what
// the program does meanwhile anyway).
void TimeKey(Display* display, int damageEvent, Damage damage, const Program& p, KeySym key, KeyFigures& f,
             KeySym modifier = NoSymbol, bool draws = true) {
    // Changes before the key are not its own.
    XSync(display, False);
    while (XPending(display)) {
        XEvent e;
        XNextEvent(display, &e);
    }
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    // Start from a quiet moment, as a key a user types after a pause.
    WaitIdle(p.pid, Clock::now(), std::chrono::milliseconds(0), std::chrono::milliseconds(200));
    const long long before = MainThreadNs(p.pid);
    const auto sent = Clock::now();
    if (key != NoSymbol) Press(display, key, modifier);
    double screen = -1;
    const int fd = ConnectionNumber(display);
    // A short pause of the main thread, watched while waiting for the drawing: a program may
    // hand the key and its drawing to its loop in two steps, so this may stop before the
    // drawing's work.
    long long quick = -1;
    long long mark = before;
    auto markTime = sent;
    while (key != NoSymbol && draws && screen < 0 && Clock::now() - sent < std::chrono::seconds(5)) {
        if (quick < 0) {
            const long long now = MainThreadNs(p.pid);
            const auto t = Clock::now();
            if (now - mark > 100'000) {
                mark = now;
                markTime = t;
            } else if (t - markTime >= std::chrono::milliseconds(20)) {
                quick = now;
            }
        }
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type != damageEvent + XDamageNotify || screen >= 0) continue;
            const auto& drawn = reinterpret_cast<const XDamageNotifyEvent&>(e);
            if (drawn.area.width > kCaretColumnWidth)
                screen = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        }
        if (screen >= 0) break;
        pollfd pfd{fd, POLLIN, 0};
        poll(&pfd, 1, 2);
    }
    if (quick < 0) quick = WaitIdle(p.pid, sent, std::chrono::milliseconds(0), std::chrono::milliseconds(20));
    // The key's own work and the timers it starts at once (the bracket pair) first; the code
    // insight and folding timers wait a second after a key: then every timer a key starts is in.
    const long long first = WaitIdle(p.pid, sent, std::chrono::milliseconds(0), std::chrono::milliseconds(200));
    const long long after = WaitIdle(p.pid, sent, std::chrono::milliseconds(1300), std::chrono::milliseconds(200));
    f.firstMs.push_back(static_cast<double>(first - before) / 1e6);
    f.cpuMs.push_back(static_cast<double>(after - before) / 1e6);
    f.screenMs.push_back(screen);
    f.quickMs.push_back(static_cast<double>(quick - before) / 1e6);
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size() - 1) + 0.5))];
}

// One round of one program: "x", Return and Backspace at one place of the page.
void Round(Display* display, int damageEvent, std::vector<std::string> argv, bool atEnd, int keys,
           std::map<std::string, KeyFigures>& figures, const std::string& who) {
    Program p = Start(display, argv);
    if (!p.window) {
        Stop(p);
        return;
    }
    if (atEnd) {
        Press(display, XK_End, XK_Control_L);
        WaitIdle(p.pid, Clock::now(), std::chrono::milliseconds(1300), std::chrono::milliseconds(200));
    }
    // Every drawn rectangle is reported with its size, so that the caret's blink is told apart.
    const Damage damage = XDamageCreate(display, p.window, XDamageReportRawRectangles);
    const std::string where = atEnd ? "end" : "middle";
    for (int i = 0; i < 5; ++i) TimeKey(display, damageEvent, damage, p, NoSymbol, figures[who + "_nokey_" + where]);
    const std::pair<const char*, KeySym> kinds[] = {{"x", XK_x}, {"return", XK_Return}, {"backspace", XK_BackSpace}};
    for (const auto& [name, key] : kinds)
        for (int i = 0; i < keys; ++i) TimeKey(display, damageEvent, damage, p, key, figures[who + "_" + name + "_" + where]);
    XDamageDestroy(display, damage);
    XSync(display, False);
    Stop(p);
}

void BM_KeyAsFelt(benchmark::State& state) {
    const bool atEnd = state.range(0) == 0;
    // A window that goes away between finding and using it is no reason to stop.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        XCloseDisplay(display);
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    int lines = 0;
    const fs::path& page = Page(lines);
    const int middle = lines / 2;
    const fs::path geanyConfig = Root() / "geany-config";
    fs::create_directories(geanyConfig);
    std::vector<std::pair<std::string, std::vector<std::string>>> programs;
    programs.push_back({"ours", {VORLAN_PROGRAM, atEnd ? page.string() : page.string() + "|" + std::to_string(middle)}});
    std::vector<std::string> geany{"geany", "--new-instance", "--config=" + geanyConfig.string()};
    if (!atEnd) geany.push_back("--line=" + std::to_string(middle));
    geany.push_back(page.string());
    programs.push_back({"geany", geany});
    if (const char* base = std::getenv("VORLAN_BENCH_BASELINE"); base && *base)
        programs.push_back({"before", {base, atEnd ? page.string() : page.string() + "|" + std::to_string(middle)}});
    std::map<std::string, KeyFigures> figures;
    const int keys = KeysPerKind();
    for (auto _ : state)
        for (const auto& [who, argv] : programs) Round(display, damageEvent, argv, atEnd, keys, figures, who);
    XCloseDisplay(display);
    // The span with no key is what each program spends in it anyway; "_net" figures are
    // less its median.
    for (const auto& [name, f] : figures) {
        const std::string who = name.substr(0, name.find('_'));
        const std::string where = name.substr(name.rfind('_') + 1);
        const double background = Percentile(figures[who + "_nokey_" + where].cpuMs, 0.5);
        state.counters[name + "_cpu_p50_ms"] = Percentile(f.cpuMs, 0.5);
        state.counters[name + "_cpu_p99_ms"] = Percentile(f.cpuMs, 0.99);
        state.counters[name + "_net_p50_ms"] = Percentile(f.cpuMs, 0.5) - background;
        state.counters[name + "_net_p99_ms"] = Percentile(f.cpuMs, 0.99) - background;
        state.counters[name + "_first_p50_ms"] = Percentile(f.firstMs, 0.5);
        state.counters[name + "_first_p99_ms"] = Percentile(f.firstMs, 0.99);
        if (name.find("_nokey_") == std::string::npos) {
            state.counters[name + "_screen_p50_ms"] = Percentile(f.screenMs, 0.5);
            state.counters[name + "_screen_max_ms"] = Percentile(f.screenMs, 1.0);
        }
        std::vector<double> sorted = f.cpuMs;
        std::sort(sorted.begin(), sorted.end());
        std::fprintf(stderr, "%s cpu ms:", name.c_str());
        for (double v : sorted) std::fprintf(stderr, " %.1f", v);
        std::vector<double> firsts = f.firstMs;
        std::sort(firsts.begin(), firsts.end());
        std::fprintf(stderr, " | first idle ms:");
        for (double v : firsts) std::fprintf(stderr, " %.1f", v);
        std::vector<double> screen = f.screenMs;
        std::sort(screen.begin(), screen.end());
        std::fprintf(stderr, " | screen ms:");
        for (double v : screen) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, "\n");
    }
}
BENCHMARK(BM_KeyAsFelt)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

// Commands on the whole page as a user gives them: Ctrl+A, Delete of everything selected,
// Ctrl+Z of that delete, then Ctrl+C of the whole page and Ctrl+V of it at its end (a copy
// may draw nothing, so its figures do not wait for a drawing), in each program, VORLAN_BENCH_KEYS rounds (default 5; a fresh
// start each), interleaved. Main-thread CPU from the key until idle (timers included); beside
// it the CPU up to the first 20 ms without work and the time to the first drawing, which
// show where a shorter pause would stop. A span with no key first in each round gives what
// the program spends meanwhile anyway; "_net" figures are less its median.
void BM_WholePageAsFelt(benchmark::State& state) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        XCloseDisplay(display);
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    int lines = 0;
    const fs::path& page = Page(lines);
    const fs::path geanyConfig = Root() / "geany-config";
    fs::create_directories(geanyConfig);
    std::vector<std::pair<std::string, std::vector<std::string>>> programs;
    programs.push_back({"ours", {VORLAN_PROGRAM, page.string()}});
    programs.push_back({"geany", {"geany", "--new-instance", "--config=" + geanyConfig.string(), page.string()}});
    if (const char* base = std::getenv("VORLAN_BENCH_BASELINE"); base && *base)
        programs.push_back({"before", {base, page.string()}});
    const char* roundsText = std::getenv("VORLAN_BENCH_KEYS");
    const int rounds = roundsText && *roundsText ? std::max(1, std::atoi(roundsText)) : 5;
    const std::tuple<const char*, KeySym, KeySym, bool> steps[] = {
        {"select_all", XK_a, XK_Control_L, true}, {"delete", XK_Delete, NoSymbol, true},
        {"undo", XK_z, XK_Control_L, true},       {"reselect", XK_a, XK_Control_L, true},
        {"copy", XK_c, XK_Control_L, false},      {"end", XK_End, XK_Control_L, true},
        {"paste", XK_v, XK_Control_L, true}};
    std::map<std::string, KeyFigures> figures;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (const auto& [who, argv] : programs) {
                Program p = Start(display, argv);
                if (!p.window) {
                    Stop(p);
                    continue;
                }
                const Damage damage = XDamageCreate(display, p.window, XDamageReportRawRectangles);
                // The same span without a key: what the program spends in it anyway (the
                // caret's blinking, timers).
                TimeKey(display, damageEvent, damage, p, NoSymbol, figures[who + "_nokey"]);
                for (const auto& [name, key, modifier, draws] : steps)
                    TimeKey(display, damageEvent, damage, p, key, figures[who + "_" + name], modifier, draws);
                XDamageDestroy(display, damage);
                XSync(display, False);
                Stop(p);
            }
        }
    }
    XCloseDisplay(display);
    for (const auto& [name, f] : figures) {
        state.counters[name + "_cpu_min_ms"] = Percentile(f.cpuMs, 0);
        state.counters[name + "_cpu_p50_ms"] = Percentile(f.cpuMs, 0.5);
        state.counters[name + "_cpu_max_ms"] = Percentile(f.cpuMs, 1.0);
        // Less the median of the same span without a key in that program.
        const std::string who = name.substr(0, name.find('_'));
        if (name.find("_nokey") == std::string::npos && figures.count(who + "_nokey"))
            state.counters[name + "_net_p50_ms"] =
                Percentile(f.cpuMs, 0.5) - Percentile(figures[who + "_nokey"].cpuMs, 0.5);
        std::vector<double> sorted = f.cpuMs;
        std::sort(sorted.begin(), sorted.end());
        std::fprintf(stderr, "%s cpu ms:", name.c_str());
        for (double v : sorted) std::fprintf(stderr, " %.1f", v);
        std::vector<double> firsts = f.firstMs;
        std::sort(firsts.begin(), firsts.end());
        std::fprintf(stderr, " | first idle ms:");
        for (double v : firsts) std::fprintf(stderr, " %.1f", v);
        std::vector<double> quick = f.quickMs;
        std::sort(quick.begin(), quick.end());
        std::fprintf(stderr, " | first 20 ms still:");
        for (double v : quick) std::fprintf(stderr, " %.1f", v);
        std::vector<double> screen = f.screenMs;
        std::sort(screen.begin(), screen.end());
        std::fprintf(stderr, " | screen ms:");
        for (double v : screen) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, "\n");
    }
}
BENCHMARK(BM_WholePageAsFelt)->Iterations(1)->Unit(benchmark::kSecond);

// A focused window left alone with its caret blinking, on a one-line page: the CPU of the
// whole process over 10 s (VORLAN_BENCH_KEYS spans, default 3, a fresh start each), and what
// the blinking draws: the widest and the largest rectangle XDamage reports in the span. A
// caret's blink should draw the caret's column, not its row or the window.
void BM_IdleWindow(benchmark::State& state) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        XCloseDisplay(display);
        state.SkipWithError("the X server has no DAMAGE extension");
        return;
    }
    const fs::path page = Root() / "one-line.html";
    std::ofstream(page, std::ios::binary) << "<p>one line</p>\r\n";
    const fs::path geanyConfig = Root() / "geany-config";
    std::error_code ec;
    fs::create_directories(geanyConfig, ec);
    std::vector<std::pair<std::string, std::vector<std::string>>> programs;
    programs.push_back({"ours", {VORLAN_PROGRAM, page.string()}});
    programs.push_back({"geany", {"geany", "--new-instance", "--config=" + geanyConfig.string(), page.string()}});
    if (const char* base = std::getenv("VORLAN_BENCH_BASELINE"); base && *base)
        programs.push_back({"before", {base, page.string()}});
    const char* roundsText = std::getenv("VORLAN_BENCH_KEYS");
    const int rounds = roundsText && *roundsText ? std::max(1, std::atoi(roundsText)) : 3;
    std::map<std::string, std::vector<double>> cpu, widest, largest;
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (const auto& [who, argv] : programs) {
                Program p = Start(display, argv);
                if (!p.window) {
                    Stop(p);
                    continue;
                }
                // The caret at the page's end, the window settled.
                Press(display, XK_End, XK_Control_L);
                WaitIdle(p.pid, Clock::now(), std::chrono::milliseconds(1500), std::chrono::milliseconds(200));
                const Damage damage = XDamageCreate(display, p.window, XDamageReportRawRectangles);
                XSync(display, False);
                while (XPending(display)) {
                    XEvent e;
                    XNextEvent(display, &e);
                }
                const long long before = ProcessCpuNs(p.pid);
                const auto from = Clock::now();
                int wide = 0;
                long area = 0;
                const int fd = ConnectionNumber(display);
                while (Clock::now() - from < std::chrono::seconds(10)) {
                    while (XPending(display)) {
                        XEvent e;
                        XNextEvent(display, &e);
                        if (e.type != damageEvent + XDamageNotify) continue;
                        const auto& drawn = reinterpret_cast<const XDamageNotifyEvent&>(e);
                        wide = std::max(wide, static_cast<int>(drawn.area.width));
                        area = std::max(area, static_cast<long>(drawn.area.width) * drawn.area.height);
                    }
                    pollfd pfd{fd, POLLIN, 0};
                    poll(&pfd, 1, 20);
                }
                cpu[who].push_back(static_cast<double>(ProcessCpuNs(p.pid) - before) / 1e6);
                widest[who].push_back(wide);
                largest[who].push_back(static_cast<double>(area));
                XDamageDestroy(display, damage);
                XSync(display, False);
                Stop(p);
            }
        }
    }
    XCloseDisplay(display);
    for (const auto& [who, values] : cpu) {
        state.counters[who + "_cpu_per_10s_p50_ms"] = Percentile(values, 0.5);
        state.counters[who + "_cpu_per_10s_max_ms"] = Percentile(values, 1.0);
        state.counters[who + "_widest_drawn_px"] = Percentile(widest[who], 1.0);
        state.counters[who + "_largest_drawn_px2"] = Percentile(largest[who], 1.0);
        std::fprintf(stderr, "%s idle cpu ms per 10 s:", who.c_str());
        for (double v : values) std::fprintf(stderr, " %.1f", v);
        std::fprintf(stderr, " | widest drawn px:");
        for (double v : widest[who]) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, "\n");
    }
}
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
