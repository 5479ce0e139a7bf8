// Pieces of the benchmarks that run a program as a process on an X display and send it
// keys: its CPU time (the main thread's and the whole process's), a key through XTest, the
// child pinned to one core, its visible windows and the wait until it is still.
#pragma once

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
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bench {

// CPU nanoseconds of a process's main thread so far (-1 when it is gone).
inline long long MainThreadNs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/schedstat");
    long long ns = -1;
    if (!(in >> ns)) return -1;
    return ns;
}

// CPU nanoseconds of a whole process so far, user and system (-1 when it is gone).
inline long long ProcessCpuNs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    // Fields 3 on; utime and stime are the 14th and 15th.
    for (int n = 3; n <= 15 && fields >> field; ++n) {
        if (n == 14) utime = std::atoll(field.c_str());
        if (n == 15) stime = std::atoll(field.c_str());
    }
    return (utime + stime) * (1'000'000'000LL / sysconf(_SC_CLK_TCK));
}

// A figure of a process's memory in megabytes: "VmRSS" (resident now) or "VmHWM" (the
// resident peak so far); -1 when it is gone.
inline double MemoryMb(pid_t pid, const std::string& field) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024.0;
    return -1;
}

// An integer setting of a benchmark from the environment, `fallback` when unset.
inline int EnvInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

// The page sizes in megabytes of VORLAN_BENCH_SIZES ("1,4" when unset).
inline std::vector<int> Sizes() {
    const char* text = std::getenv("VORLAN_BENCH_SIZES");
    std::vector<int> sizes;
    std::istringstream in(text && *text ? text : "1,4");
    for (std::string part; std::getline(in, part, ',');)
        if (const int mb = std::atoi(part.c_str()); mb > 0) sizes.push_back(mb);
    return sizes;
}

inline void Press(Display* display, KeySym key, KeySym modifier = NoSymbol) {
    const KeyCode mod = modifier != NoSymbol ? XKeysymToKeycode(display, modifier) : 0;
    const KeyCode code = XKeysymToKeycode(display, key);
    if (mod) XTestFakeKeyEvent(display, mod, True, 0);
    XTestFakeKeyEvent(display, code, True, 0);
    XTestFakeKeyEvent(display, code, False, 0);
    if (mod) XTestFakeKeyEvent(display, mod, False, 0);
    XFlush(display);
}

// In the forked child: runs `argv` on core `cpu` with its output thrown away.
[[noreturn]] inline void ExecPinnedQuietly(int cpu, std::vector<std::string> argv) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
    const int devNull = open("/dev/null", O_WRONLY);
    if (devNull >= 0) {
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
    }
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// A program started by a benchmark, pinned to the core of VORLAN_BENCH_CPUS (default 3).
struct Running {
    pid_t pid = 0;
    std::chrono::steady_clock::time_point started;
};

inline Running Launch(const std::vector<std::string>& argv) {
    Running r;
    r.started = std::chrono::steady_clock::now();
    r.pid = fork();
    if (r.pid == 0) ExecPinnedQuietly(EnvInt("VORLAN_BENCH_CPUS", 3), argv);
    return r;
}

inline void Kill(Running& r) {
    if (r.pid <= 0) return;
    kill(r.pid, SIGKILL);
    int status = 0;
    waitpid(r.pid, &status, 0);
    r.pid = 0;
}

// Waits until the main thread has run for less than 3 ms during 200 ms (a blinking caret
// costs about 1 ms in that span); false when the process is gone or `until` passed.
inline bool WaitStill(pid_t pid, std::chrono::steady_clock::time_point until) {
    using Clock = std::chrono::steady_clock;
    long long mark = MainThreadNs(pid);
    auto markTime = Clock::now();
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const long long now = MainThreadNs(pid);
        if (now < 0) return false;
        const auto t = Clock::now();
        if (now - mark > 3'000'000) {
            mark = now;
            markTime = t;
        } else if (t - markTime >= std::chrono::milliseconds(200)) {
            return true;
        }
        if (t > until) return false;
    }
}

// The visible windows of a process, largest first.
inline std::vector<Window> WindowsOf(Display* display, pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null";
    std::vector<std::pair<long, Window>> found;
    if (FILE* out = popen(command.c_str(), "r")) {
        unsigned long id = 0;
        while (std::fscanf(out, "%lu", &id) == 1) {
            XWindowAttributes a{};
            if (!XGetWindowAttributes(display, id, &a) || a.map_state != IsViewable || a.width < 50) continue;
            found.push_back({static_cast<long>(a.width) * a.height, id});
        }
        pclose(out);
    }
    std::sort(found.rbegin(), found.rend());
    std::vector<Window> windows;
    for (const auto& [area, id] : found) windows.push_back(id);
    return windows;
}

inline void Focus(Display* display, Window window) {
    XRaiseWindow(display, window);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

// A press of the left button at (x, y) of `window`, through XTest as a hand's would come.
inline void Click(Display* display, Window window, int x, int y) {
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, -1, rootX, rootY, 0);
    XSync(display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// The main window once the start (and the open) settled; a question shown meanwhile (the
// long lines) answered with `answer`, a second one (unpack what looks minified) with Escape.
// 0 when none came before `until` or the process ended.
inline Window SettledMainWindow(Display* display, pid_t pid, KeySym answer,
                                std::chrono::steady_clock::time_point until) {
    using Clock = std::chrono::steady_clock;
    while (Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (MainThreadNs(pid) < 0) return 0;
        if (!WindowsOf(display, pid).empty()) break;
    }
    bool answered = answer == NoSymbol;
    for (;;) {
        if (!WaitStill(pid, until)) return 0;
        const std::vector<Window> windows = WindowsOf(display, pid);
        if (windows.empty()) return 0;
        if (windows.size() >= 2) {
            Focus(display, windows.back());
            Press(display, answered ? XK_Escape : answer);
            answered = true;
            continue;
        }
        // A question may still come (the open runs after the window shows).
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (WindowsOf(display, pid).size() != windows.size()) continue;
        Focus(display, windows.front());
        return windows.front();
    }
}

} // namespace bench
