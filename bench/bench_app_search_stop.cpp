// The Stop of a long search by expression as a person meets it, in the real program's window:
// the program started on "<p>" + "ab" x N + "</p>" (one line, 1 and 4 MB; the long-line
// question answered Yes with Return or No with Escape), Ctrl+R, "(a|b)*c" typed into the text
// to find and "X" into the replacement, "Regular expressions" clicked, then "All" or "Next"
// clicked. Once the busy window is seen and has run for a second, Escape is pressed or its Stop
// is clicked. Figures per case: the time from the click on All / Next to the busy window on
// screen, from Stop to the busy window gone, and from Stop to the page on disk with "zz" at the
// caret (the find dialog closed with Escape, "zz" typed, Ctrl+S, a key each 150 ms as a person
// types; the pauses are not counted), which holds the window taking keys again; and the main
// thread's CPU from Stop until it is still. Every key and click goes through the X server
// (XTest); the program is pinned to one core (VORLAN_BENCH_CPUS, default "3") and starts from a
// fresh home each run. VORLAN_BENCH_ROUNDS (default 5) runs of each case; VORLAN_BENCH_SIZES the
// megabytes (default "1,4"); VORLAN_BENCH_BASELINE naming an earlier build runs it in the same
// rounds; VORLAN_BENCH_SHOTS names a folder that gets a screenshot of the busy window as first
// seen in each run (and of the screen of a run that did not save); VORLAN_BENCH_VERBOSE=1 tells
// where the windows are. A run whose page is not saved within VORLAN_BENCH_TIMEOUT seconds
// (default 60) after Stop counts as "unsaved". VORLAN_BENCH_EXPRESSION gives another
// expression (e.g. "b", whose Zamień wszystko is stopped while it changes the page).
// Needs an X display with a window manager (e.g. Xvfb and openbox) and xdotool.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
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
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_program_home.h"
#include "bench_x_process.h"

namespace {

namespace fs = std::filesystem;
using bench::EnvInt;
using bench::Kill;
using bench::Launch;
using bench::Running;
using bench::Sizes;
using Clock = std::chrono::steady_clock;
using bench::MainThreadNs;
using bench::Press;

// Each run starts from a fresh home: the find dialog keeps its place, its options and its
// history in the settings.
struct Home {
    fs::path dir = bench::NewQuietProgramHome();
    ~Home() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

bool Viewable(Display* display, Window window) {
    XWindowAttributes a{};
    return XGetWindowAttributes(display, window, &a) && a.map_state == IsViewable;
}

// The size of a window's inside.
std::pair<int, int> SizeOf(Display* display, Window window) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(display, window, &a)) return {0, 0};
    return {a.width, a.height};
}

// With VORLAN_BENCH_VERBOSE, where a window's inside is on the screen.
void Describe(Display* display, const char* what, Window window) {
    if (!std::getenv("VORLAN_BENCH_VERBOSE")) return;
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    const auto [width, height] = SizeOf(display, window);
    std::fprintf(stderr, "%s %lu at %d,%d size %dx%d\n", what, window, x, y, width, height);
}

// A window of the process that `before` did not hold, waited for until `until`.
Window NewWindow(Display* display, pid_t pid, const std::vector<Window>& before, Clock::time_point until) {
    while (Clock::now() < until) {
        for (Window w : bench::WindowsOf(display, pid))
            if (std::find(before.begin(), before.end(), w) == before.end()) return w;
        if (MainThreadNs(pid) < 0) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

void Type(const std::string& text) {
    std::system(("xdotool type --delay 15 '" + text + "'").c_str());
}

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A screenshot into the folder VORLAN_BENCH_SHOTS names, if it does.
void Shot(const std::string& name) {
    if (const char* shots = std::getenv("VORLAN_BENCH_SHOTS"); shots && *shots)
        std::system(("/usr/bin/import -window root " + std::string(shots) + "/" + name + ".png").c_str());
}

struct Figures {
    std::vector<double> show, gone, keys, cpu;
    int unsaved = 0, noBusy = 0;
};

// Places in the find dialog's Replace tab and the busy window, from the top left of their
// insides (the default font and the dialog's default size).
constexpr int kReplaceFieldX = 369, kReplaceFieldY = 88;
constexpr int kExpressionsX = 41, kExpressionsY = 227;
constexpr int kButtonsX = 620, kNextY = 59, kAllY = 203;
constexpr int kStopFromBottom = 26;

struct Case {
    bool all;      // All, else Next
    bool escape;   // Escape, else a click on Stop
};

void Walk(Display* display, const std::string& program, KeySym answer, const Case& c, const std::string& page,
          int run, Figures& f) {
    const Home home;
    const fs::path file = home.dir / ("page" + std::to_string(page.size() / 1'000'000) + "mb.html");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << page;
    const auto until = Clock::now() + std::chrono::seconds(120);
    Running r = Launch({program, file.string()});
    const Window main = bench::SettledMainWindow(display, r.pid, answer, until);
    if (!main) {
        std::fprintf(stderr, "no settled window\n");
        ++f.noBusy;
        Kill(r);
        return;
    }
    std::vector<Window> before = bench::WindowsOf(display, r.pid);
    Press(display, XK_r, XK_Control_L);
    const Window dialog = NewWindow(display, r.pid, before, until);
    bench::WaitStill(r.pid, until);
    if (!dialog) {
        std::fprintf(stderr, "no find dialog\n");
        ++f.noBusy;
        Kill(r);
        return;
    }
    Describe(display, "find dialog", dialog);
    // The text to find has the focus.
    const char* expression = std::getenv("VORLAN_BENCH_EXPRESSION");
    Type(expression && *expression ? expression : "(a|b)*c");
    bench::Click(display, dialog, kReplaceFieldX, kReplaceFieldY);
    bench::WaitStill(r.pid, until);
    Type("X");
    bench::Click(display, dialog, kExpressionsX, kExpressionsY);
    bench::WaitStill(r.pid, until);

    before = bench::WindowsOf(display, r.pid);
    const auto pressed = Clock::now();
    bench::Click(display, dialog, kButtonsX, c.all ? kAllY : kNextY);
    const Window busy = NewWindow(display, r.pid, before, Clock::now() + std::chrono::seconds(30));
    if (!busy) {
        std::fprintf(stderr, "no busy window\n");
        Shot("nobusy_" + file.stem().string() + "_" + std::to_string(run));
        ++f.noBusy;
        Kill(r);
        return;
    }
    f.show.push_back(Ms(Clock::now() - pressed));
    Describe(display, "busy window", busy);
    Shot("busy_" + file.stem().string() + "_" + std::to_string(run) + (answer == XK_Return ? "_yes" : "_no"));
    // A second of the search before the person presses Stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const long long cpuBefore = MainThreadNs(r.pid);
    const auto stop = Clock::now();
    if (c.escape) {
        Press(display, XK_Escape);
    } else {
        const auto [width, height] = SizeOf(display, busy);
        bench::Click(display, busy, width / 2, height - kStopFromBottom);
    }
    while (Viewable(display, busy) && Clock::now() < stop + std::chrono::seconds(EnvInt("VORLAN_BENCH_TIMEOUT", 60)))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto gone = Clock::now();
    f.gone.push_back(Ms(gone - stop));
    // The find dialog closed, "zz" at the caret (the page's start) and saved.
    // At a person's pace: a key each 150 ms.
    for (const auto& [key, modifier] : {std::pair<KeySym, KeySym>{XK_Escape, NoSymbol}, {XK_z, NoSymbol},
                                        {XK_z, NoSymbol}, {XK_s, XK_Control_L}}) {
        Press(display, key, modifier);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    const std::string wanted = "zz" + page;
    bool saved = false;
    while (!(saved = FileBytes(file) == wanted) &&
           Clock::now() < stop + std::chrono::seconds(EnvInt("VORLAN_BENCH_TIMEOUT", 60)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (saved) {
        f.keys.push_back(Ms(Clock::now() - stop) - 4 * 150);
        bench::WaitStill(r.pid, Clock::now() + std::chrono::seconds(30));
        f.cpu.push_back(static_cast<double>(MainThreadNs(r.pid) - cpuBefore) / 1e6);
    } else {
        const std::string text = FileBytes(file);
        const size_t at = text.find('z');
        int status = 0;
        std::string ended = "running";
        if (waitpid(r.pid, &status, WNOHANG) == r.pid) {
            ended = WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status))
                                        : "ended with " + std::to_string(WEXITSTATUS(status));
            r.pid = 0;
        }
        std::fprintf(stderr, "not saved: %zu bytes, first z at %zd, the program %s\n", text.size(),
                     at == std::string::npos ? -1 : static_cast<ssize_t>(at), ended.c_str());
        Shot("unsaved_" + file.stem().string() + "_" + std::to_string(run));
        ++f.unsaved;
    }
    Kill(r);
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Print(const char* what, const std::vector<double>& values) {
    std::fprintf(stderr, " | %s:", what);
    for (double v : values) std::fprintf(stderr, " %.0f", v);
}

void BM_SearchStop(benchmark::State& state) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    const Case c{state.range(0) == 1, state.range(1) == 1};
    struct Program {
        std::string name, path;
        KeySym answer;
    };
    std::vector<Program> programs = {{"ours_yes", VORLAN_PROGRAM, XK_Return}, {"ours_no", VORLAN_PROGRAM, XK_Escape}};
    if (const char* base = std::getenv("VORLAN_BENCH_BASELINE"); base && *base) {
        programs.push_back({"before_yes", base, XK_Return});
        programs.push_back({"before_no", base, XK_Escape});
    }
    std::map<std::string, Figures> figures;
    for (auto _ : state) {
        for (const int mb : Sizes()) {
            std::string page = "<p>";
            page.reserve(static_cast<size_t>(mb) * 1'000'000 + 8);
            for (int i = 0; i < mb * 500'000; ++i) page += "ab";
            page += "</p>";
            for (int round = 0; round < EnvInt("VORLAN_BENCH_ROUNDS", 5); ++round)
                for (size_t i = 0; i < programs.size(); ++i) {
                    const Program& p = programs[(i + static_cast<size_t>(round)) % programs.size()];
                    Walk(display, p.path, p.answer, c, page, round, figures[p.name + "_" + std::to_string(mb) + "mb"]);
                }
        }
    }
    XCloseDisplay(display);
    for (const auto& [name, f] : figures) {
        state.counters[name + "_stop_to_gone_ms"] = Median(f.gone);
        state.counters[name + "_stop_to_saved_ms"] = Median(f.keys);
        state.counters[name + "_unsaved"] = f.unsaved + f.noBusy;
        std::fprintf(stderr, "%s %s %-14s", c.all ? "All " : "Next", c.escape ? "Escape" : "Stop  ", name.c_str());
        Print("busy shown after ms", f.show);
        Print("Stop to gone ms", f.gone);
        Print("Stop to zz saved ms", f.keys);
        Print("main-thread cpu ms", f.cpu);
        std::fprintf(stderr, " | unsaved %d, no busy window %d\n", f.unsaved, f.noBusy);
    }
}
// {All, Escape}: 1 is All / Escape, 0 Next / a click on Stop.
BENCHMARK(BM_SearchStop)->ArgsProduct({{1, 0}, {1, 0}})->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
