// Pieces of the benchmarks that run a program as a process on an X display and send it
// keys: its CPU time (the main thread's and the whole process's), a key through XTest, and the
// child pinned to one core.
#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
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

} // namespace bench
