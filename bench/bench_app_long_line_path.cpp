// A page of one long line as a person goes through it, in the real program's window beside
// Geany's: the program started on the page (the question about long lines answered Yes with
// Return or No with Escape), then Ctrl+Home, End, Ctrl+End, Shift+Home, End, "Zq" typed and
// Ctrl+S, each key sent through the X server (XTest) once the window is still, until the
// file on disk is the page with "Zq" after it. Pages of ASCII, Polish, Cyrillic and Chinese
// letters and of "hello<Tab>world<Tab>" (UTF-8, "<meta charset>" first on the same line) at
// the sizes of VORLAN_BENCH_SIZES (megabytes, default "1,4"), lines wrapped with
// VORLAN_BENCH_WRAP=1. Figures per page and program:
// wall time from the start until the bytes are on disk, the process's CPU time until then,
// the CPU of the open alone (start to the first still window), the CPU of the next 5 s
// left alone (the caret blinking at the line's end), and the resident memory's peak until
// saved and its size after those 5 s. The word click: the page
// "<p>" + "a" x N + "</p>" at 16 KB, 64 KB and 1 MB, one plain click into the word once the
// window is still, the main thread's CPU until it is still again. Both programs are pinned
// to one core (VORLAN_BENCH_CPUS, default "3"), rounds (VORLAN_BENCH_ROUNDS, default 1)
// interleaved; VORLAN_BENCH_BASELINE naming an earlier build runs it in the same rounds
// (VORLAN_BENCH_ONLY="ours_yes,geany" keeps only the programs named). A
// run that has not saved after VORLAN_BENCH_TIMEOUT seconds (default 300) counts as that.
// Needs an X display (e.g. xvfb-run -a -s "-screen 0 1400x900x24"), xdotool and Geany
// (scripts/install-bench-peers). Each still-wait asks for 200 ms without work, so the walls
// hold about 2 s of such waiting.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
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
using bench::ProcessCpuNs;
using bench::SettledMainWindow;
using bench::WaitStill;
using bench::WindowsOf;

fs::path Root() {
    static const fs::path root = [] {
        const fs::path dir = bench::NewQuietProgramHome();
        // VORLAN_BENCH_WRAP=1: long lines wrapped ("Domyślnie zawijaj długie wiersze w edytorze").
        if (const char* wrap = std::getenv("VORLAN_BENCH_WRAP"); wrap && *wrap == '1')
            foundation::WriteSettingBool("Editor", "WordWrap", true);
        return dir;
    }();
    return root;
}

bool FileIs(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    if (fs::file_size(file, ec) != bytes.size() || ec) return false;
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text == bytes;
}

struct Figures {
    std::vector<double> wall, cpu, open, idle, peakMb, idleMb;
    int unsaved = 0;
};

// One walk of one program over one page: the figures, or `unsaved` counted.
void Walk(Display* display, const std::vector<std::string>& argv, KeySym answer, const fs::path& file,
          const std::string& page, Figures& f) {
    const bool peerNewline = argv.front() == "geany";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << page;
    const std::string wanted = page + "Zq";
    const auto until = Clock::now() + std::chrono::seconds(EnvInt("VORLAN_BENCH_TIMEOUT", 300));
    std::vector<std::string> args = argv;
    args.push_back(file.string());
    Running r = Launch(args);
    const Window window = SettledMainWindow(display, r.pid, answer, until);
    if (!window) {
        std::fprintf(stderr, "%s: no settled window\n", file.filename().c_str());
        ++f.unsaved;
        Kill(r);
        return;
    }
    const double openCpu = static_cast<double>(ProcessCpuNs(r.pid)) / 1e6;
    struct Key {
        KeySym key, modifier;
    };
    const Key keys[] = {{XK_Home, XK_Control_L}, {XK_End, NoSymbol},   {XK_End, XK_Control_L},
                        {XK_Home, XK_Shift_L},   {XK_End, NoSymbol},   {XK_Z, XK_Shift_L},
                        {XK_q, NoSymbol},        {XK_s, XK_Control_L}};
    // Each key once the window is still, or after 5 s (keys wait in the queue as a person's
    // would); a process that went away ends the walk.
    bool alive = true;
    for (const Key& k : keys) {
        Press(display, k.key, k.modifier);
        WaitStill(r.pid, std::min(until, Clock::now() + std::chrono::seconds(5)));
        if (!(alive = MainThreadNs(r.pid) >= 0)) break;
    }
    bool saved = false;
    // Geany ends the file with a line break of its own.
    while (alive && !(saved = FileIs(file, wanted) || (peerNewline && FileIs(file, wanted + "\n"))) &&
           Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (saved) {
        f.wall.push_back(std::chrono::duration<double, std::milli>(Clock::now() - r.started).count());
        f.cpu.push_back(static_cast<double>(ProcessCpuNs(r.pid)) / 1e6);
        f.open.push_back(openCpu);
        f.peakMb.push_back(bench::MemoryMb(r.pid, "VmHWM"));
        // Then left alone for 5 s, the caret blinking at the line's end.
        WaitStill(r.pid, std::min(until, Clock::now() + std::chrono::seconds(10)));
        const long long before = ProcessCpuNs(r.pid);
        std::this_thread::sleep_for(std::chrono::seconds(5));
        f.idle.push_back(static_cast<double>(ProcessCpuNs(r.pid) - before) / 1e6);
        f.idleMb.push_back(bench::MemoryMb(r.pid, "VmRSS"));
    } else {
        if (const char* shot = std::getenv("VORLAN_BENCH_SHOT"); shot && *shot)
            std::system(("/usr/bin/import -window root " + std::string(shot)).c_str());
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::fprintf(stderr, "%s: not saved (%s), %zu bytes, ending \"%s\"\n", file.filename().c_str(),
                     alive ? "bytes differ" : "gone", text.size(),
                     text.substr(text.size() - std::min<size_t>(text.size(), 12)).c_str());
        ++f.unsaved;
    }
    Kill(r);
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string Repeat(const std::string& words, size_t bytes) {
    std::string text;
    text.reserve(bytes + words.size());
    while (text.size() < bytes) text += words;
    return text;
}

struct Program {
    std::string name;
    std::vector<std::string> argv;
    KeySym answer;
};

std::vector<Program> Programs() {
    const fs::path geanyConfig = Root() / "geany-config";
    std::error_code ec;
    fs::create_directories(geanyConfig, ec);
    std::vector<Program> programs = {{"ours_yes", {VORLAN_PROGRAM}, XK_Return},
                                     {"ours_no", {VORLAN_PROGRAM}, XK_Escape},
                                     {"geany", {"geany", "--new-instance", "--config=" + geanyConfig.string()}, NoSymbol}};
    if (const char* base = std::getenv("VORLAN_BENCH_BASELINE"); base && *base) {
        programs.push_back({"before_yes", {base}, XK_Return});
        programs.push_back({"before_no", {base}, XK_Escape});
    }
    // VORLAN_BENCH_ONLY="ours_yes,geany": only the programs named.
    if (const char* only = std::getenv("VORLAN_BENCH_ONLY"); only && *only) {
        const std::string names = std::string(",") + only + ",";
        std::erase_if(programs, [&](const Program& p) { return names.find("," + p.name + ",") == std::string::npos; });
    }
    return programs;
}

void Report(benchmark::State& state, const std::map<std::string, Figures>& figures) {
    for (const auto& [name, f] : figures) {
        state.counters[name + "_wall_ms"] = Median(f.wall);
        state.counters[name + "_cpu_ms"] = Median(f.cpu);
        state.counters[name + "_open_cpu_ms"] = Median(f.open);
        state.counters[name + "_unsaved"] = f.unsaved;
        state.counters[name + "_idle_cpu_per_5s_ms"] = Median(f.idle);
        state.counters[name + "_peak_rss_mb"] = Median(f.peakMb);
        state.counters[name + "_idle_rss_mb"] = Median(f.idleMb);
        std::fprintf(stderr, "%-28s saved %zu, unsaved %d | wall ms:", name.c_str(), f.wall.size(), f.unsaved);
        for (double v : f.wall) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, " | cpu ms:");
        for (double v : f.cpu) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, " | open cpu ms:");
        for (double v : f.open) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, " | idle cpu ms per 5 s:");
        for (double v : f.idle) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, " | peak / idle RSS MB:");
        for (size_t i = 0; i < f.peakMb.size(); ++i) std::fprintf(stderr, " %.0f/%.0f", f.peakMb[i], f.idleMb[i]);
        std::fprintf(stderr, "\n");
    }
}

struct Script {
    const char* name;
    const char* words;
};

const Script kScripts[] = {{"ascii", "The quick brown fox jumps. "},
                           {"polish", "Zażółć gęślą jaźń. "},
                           {"cyrillic", "Привет мир. "},
                           {"chinese", "你好世界。 "},
                           {"tabs", "hello\tworld\t"}};

void BM_LongLinePath(benchmark::State& state) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    const Script& script = kScripts[state.range(0)];
    const std::vector<Program> programs = Programs();
    std::map<std::string, Figures> figures;
    for (auto _ : state) {
        for (int round = 0; round < EnvInt("VORLAN_BENCH_ROUNDS", 1); ++round) {
            for (const int mb : Sizes()) {
                const std::string page = "<meta charset=\"utf-8\"><p>" +
                                         Repeat(script.words, static_cast<size_t>(mb) << 20) + "</p>";
                const fs::path file = Root() / (std::string(script.name) + ".html");
                // Alternating which goes first, so a change of the load falls on all alike.
                for (size_t i = 0; i < programs.size(); ++i) {
                    const Program& p = programs[(i + static_cast<size_t>(round)) % programs.size()];
                    Walk(display, p.argv, p.answer, file, page,
                         figures[p.name + "_" + script.name + "_" + std::to_string(mb) + "mb"]);
                }
            }
        }
    }
    XCloseDisplay(display);
    Report(state, figures);
}
BENCHMARK(BM_LongLinePath)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kSecond);

// One plain click into a long word, once the window is still: the main thread's CPU until
// it is still again, and the wall time to then.
void BM_WordClick(benchmark::State& state) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        state.SkipWithError("needs an X display (DISPLAY)");
        return;
    }
    const size_t bytes = static_cast<size_t>(state.range(0)) << 10;
    const std::string page = "<p>" + std::string(bytes, 'a') + "</p>";
    const fs::path file = Root() / "word.html";
    const std::vector<Program> programs = Programs();
    std::map<std::string, std::vector<double>> cpu, wall;
    std::map<std::string, int> unfinished;
    for (auto _ : state) {
        for (int round = 0; round < EnvInt("VORLAN_BENCH_ROUNDS", 1); ++round) {
            for (size_t i = 0; i < programs.size(); ++i) {
                const Program& p = programs[(i + static_cast<size_t>(round)) % programs.size()];
                if (p.name.find("_no") != std::string::npos) continue;
                std::ofstream(file, std::ios::binary | std::ios::trunc) << page;
                const auto until = Clock::now() + std::chrono::seconds(EnvInt("VORLAN_BENCH_TIMEOUT", 300));
                std::vector<std::string> args = p.argv;
                args.push_back(file.string());
                Running r = Launch(args);
                const Window window = SettledMainWindow(display, r.pid, p.answer, until);
                XWindowAttributes a{};
                if (!window || !XGetWindowAttributes(display, window, &a)) {
                    ++unfinished[p.name];
                    Kill(r);
                    continue;
                }
                // Into the text area: the one line fills the row under any point of it.
                XTestFakeMotionEvent(display, -1, a.x + a.width / 2, a.y + a.height / 2, 0);
                XSync(display, False);
                WaitStill(r.pid, until);
                const long long before = MainThreadNs(r.pid);
                const auto sent = Clock::now();
                XTestFakeButtonEvent(display, 1, True, 0);
                XTestFakeButtonEvent(display, 1, False, 0);
                XFlush(display);
                if (WaitStill(r.pid, until)) {
                    cpu[p.name].push_back(static_cast<double>(MainThreadNs(r.pid) - before) / 1e6);
                    wall[p.name].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count() - 200);
                } else {
                    ++unfinished[p.name];
                }
                Kill(r);
            }
        }
    }
    XCloseDisplay(display);
    for (const auto& [name, values] : cpu) {
        state.counters[name + "_cpu_ms"] = Median(values);
        state.counters[name + "_wall_ms"] = Median(wall[name]);
        std::fprintf(stderr, "word click %zu KB %-12s cpu ms:", bytes >> 10, name.c_str());
        for (double v : values) std::fprintf(stderr, " %.1f", v);
        std::fprintf(stderr, " | wall ms (less the 200 ms still):");
        for (double v : wall[name]) std::fprintf(stderr, " %.0f", v);
        std::fprintf(stderr, "\n");
    }
    for (const auto& [name, count] : unfinished) {
        state.counters[name + "_unfinished"] = count;
        std::fprintf(stderr, "word click %zu KB %s: %d not still before the time-out\n", bytes >> 10, name.c_str(), count);
    }
}
BENCHMARK(BM_WordClick)->Arg(16)->Arg(64)->Arg(1024)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
