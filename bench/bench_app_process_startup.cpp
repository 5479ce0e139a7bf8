// Start-up of the real program, measured from the fork of its process to the moment its
// main window is painted with its documents open (the program, run with
// VORLAN_QUIT_WHEN_SHOWN, writes one line then and ends). With no document, and with a
// 1 MB page named on the command line. Uses the display of the environment, else the
// offscreen platform.
//
// Beside it, the settled window next to Geany: each round starts ours and then Geany on the
// same cores (VORLAN_BENCH_CPUS, default "2,3"), waits for a visible window of the process
// and then for its CPU time to stand still for half a second, and reads the CPU time of the
// process and its children and the process's resident memory. Needs an X display (DISPLAY)
// and xdotool; Geany from the distribution (scripts/install-bench-peers). With
// VORLAN_BENCH_BASELINE naming a copy of an earlier build's executable, each round runs it
// third, for a before/after under the same load.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench_program_home.h"

namespace {

namespace fs = std::filesystem;

// A private home with a complete user data folder, so that no first-run form appears.
fs::path Root() {
    static const fs::path root = [] {
        // VORLAN_BENCH_ROOT keeps the private home after the run (for profiling by hand).
        char pattern[] = "/tmp/vorlan-bench-XXXXXX";
        const char* kept = std::getenv("VORLAN_BENCH_ROOT");
        const fs::path dir = kept && *kept ? fs::path(kept) : fs::path(::mkdtemp(pattern));
        setenv("VORLAN_QUIT_WHEN_SHOWN", "1", 1);
        if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        bench::PrepareProgramHome(dir);
        foundation::WriteSettingString("Editor", "isDarkMode", "1");
        return dir;
    }();
    return root;
}

fs::path BigPage(long bytes = 1024 * 1024) {
    const fs::path file = Root() / ("big" + std::to_string(bytes) + ".html");
    if (!fs::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        out << "<!DOCTYPE html>\r\n<html><head><title>x</title></head><body>\r\n";
        for (int i = 0; out.tellp() < bytes; ++i)
            out << "<p class=\"c" << i % 7 << "\">Linia " << i << " tekstu <b>pogrubionego</b> &amp; zwyk\xB3" "ego.</p>\r\n";
        out << "</body></html>\r\n";
    }
    return file;
}

// Starts the program and returns the seconds until it reported its window; the process
// is then waited for (outside the measured time).
double RunOnce(const std::vector<std::string>& arguments, benchmark::State& state) {
    int out[2];
    if (pipe(out) != 0) {
        state.SkipWithError("pipe failed");
        return 0;
    }
    std::vector<char*> argv;
    std::string program = VORLAN_PROGRAM;
    argv.push_back(program.data());
    std::vector<std::string> args = arguments;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    char buffer[256];
    bool shown = false;
    while (!shown) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 60000) <= 0) break;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<size_t>(n));
        shown = seen.find("vorlan: shown") != std::string::npos;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    close(out[0]);
    if (!shown) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!shown) state.SkipWithError("the program did not report its window");
    return seconds;
}

void ProcessStartUp(benchmark::State& state, bool withPage) {
    Root();
    std::vector<std::string> arguments;
    if (withPage) arguments.push_back(BigPage().string());
    for (auto _ : state) {
        state.SetIterationTime(RunOnce(arguments, state));
    }
}

void BM_ProcessStartUpNoDocument(benchmark::State& state) { ProcessStartUp(state, false); }
void BM_ProcessStartUpWith1MbPage(benchmark::State& state) { ProcessStartUp(state, true); }
BENCHMARK(BM_ProcessStartUpNoDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProcessStartUpWith1MbPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// --- The settled window, ours next to Geany ---

std::vector<int> BenchCpus() {
    const char* text = std::getenv("VORLAN_BENCH_CPUS");
    std::stringstream in(text && *text ? text : "2,3");
    std::vector<int> cpus;
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) cpus.push_back(std::stoi(item));
    return cpus;
}

// utime + stime in clock ticks of one process (0 when it is gone).
long long ProcessTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::stringstream fields(line.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

pid_t ParentOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line)) return 0;
    const size_t close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::stringstream fields(line.substr(close + 2));
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The process and every process below it (helpers such as a browser engine count too).
std::vector<pid_t> ProcessTree(pid_t root) {
    std::vector<pid_t> tree{root};
    std::vector<std::pair<pid_t, pid_t>> all;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = std::atoi(entry->d_name);
            if (pid > 0) all.emplace_back(pid, ParentOf(pid));
        }
        closedir(proc);
    }
    for (size_t i = 0; i < tree.size(); ++i)
        for (const auto& [pid, parent] : all)
            if (parent == tree[i]) tree.push_back(pid);
    return tree;
}

long long TreeTicks(pid_t root) {
    long long ticks = 0;
    for (pid_t pid : ProcessTree(root)) ticks += ProcessTicks(pid);
    return ticks;
}

// VmRSS in kB.
long ResidentKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

bool HasVisibleWindow(pid_t pid) {
    const std::string command = "xdotool search --onlyvisible --pid " + std::to_string(pid) + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

struct Settled {
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double residentMb = 0;
    bool ok = false;
};

Settled RunUntilSettled(std::vector<std::string> argv, const std::vector<std::pair<std::string, std::string>>& env) {
    Settled result;
    const std::vector<int> cpus = BenchCpus();
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        for (int cpu : cpus) CPU_SET(cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        unsetenv("VORLAN_QUIT_WHEN_SHOWN");
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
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
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    bool shown = false;
    long long lastTicks = -1;
    auto still = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return result;
        if (!shown) {
            shown = HasVisibleWindow(pid);
            if (!shown) continue;
            still = std::chrono::steady_clock::now();
        }
        const long long ticks = TreeTicks(pid);
        const auto now = std::chrono::steady_clock::now();
        if (ticks != lastTicks) {
            lastTicks = ticks;
            still = now;
            result.wallSeconds = std::chrono::duration<double>(now - start).count();
        } else if (now - still >= std::chrono::milliseconds(500)) {
            result.cpuSeconds = static_cast<double>(ticks) / static_cast<double>(ticksPerSecond);
            result.residentMb = static_cast<double>(ResidentKb(pid)) / 1024.0;
            result.ok = true;
            break;
        }
    }
    for (pid_t child : ProcessTree(pid))
        if (child != pid) kill(child, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return result;
}

Settled RunOursSettled(const std::string& page, const std::string& program = VORLAN_PROGRAM) {
    std::vector<std::string> argv{program};
    if (!page.empty()) argv.push_back(page);
    // No welcome screen, no new-page wizard: the window alone, as with Geany.
    return RunUntilSettled(argv, {});
}

Settled RunGeanySettled(const std::string& page) {
    const fs::path config = Root() / "geany-config";
    fs::create_directories(config);
    std::vector<std::string> argv{"geany", "--new-instance", "--config=" + config.string()};
    if (!page.empty()) argv.push_back(page);
    return RunUntilSettled(argv, {});
}

void SettledWindow(benchmark::State& state, long pageBytes) {
    Root();
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("needs an X display (DISPLAY) and xdotool");
        return;
    }
    foundation::WriteSettingBool("Main", "Show_modeselector", false);
    foundation::WriteSettingBool("Main", "ShowNewPageWizard", false);
    const std::string page = pageBytes > 0 ? BigPage(pageBytes).string() : std::string();
    // An earlier build of ours (a copy of its executable) to run in the same rounds, so that
    // a change is measured against the code before it under the same load.
    const char* baselineProgram = std::getenv("VORLAN_BENCH_BASELINE");
    const bool withBaseline = baselineProgram && *baselineProgram;
    double oursCpu = 0, peerCpu = 0, oursRss = 0, peerRss = 0, oursWall = 0, peerWall = 0, baseCpu = 0, baseRss = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Interleaved rounds: ours, then the peer (then the baseline), on the same cores.
        const Settled ours = RunOursSettled(page);
        const Settled peer = RunGeanySettled(page);
        const Settled base = withBaseline ? RunOursSettled(page, baselineProgram) : Settled{};
        if (!ours.ok || !peer.ok || (withBaseline && !base.ok)) {
            state.SkipWithError(!ours.ok    ? "our window did not settle"
                                : !peer.ok ? "Geany did not settle (is it installed?)"
                                           : "the baseline's window did not settle");
            return;
        }
        baseCpu += base.cpuSeconds;
        baseRss += base.residentMb;
        state.SetIterationTime(ours.cpuSeconds);
        oursCpu += ours.cpuSeconds;
        peerCpu += peer.cpuSeconds;
        oursRss += ours.residentMb;
        peerRss += peer.residentMb;
        oursWall += ours.wallSeconds;
        peerWall += peer.wallSeconds;
        ++rounds;
    }
    if (rounds == 0) return;
    state.counters["ours_cpu_s"] = oursCpu / rounds;
    state.counters["geany_cpu_s"] = peerCpu / rounds;
    state.counters["cpu_ratio"] = oursCpu / peerCpu;
    state.counters["ours_wall_s"] = oursWall / rounds;
    state.counters["geany_wall_s"] = peerWall / rounds;
    state.counters["ours_rss_mb"] = oursRss / rounds;
    state.counters["geany_rss_mb"] = peerRss / rounds;
    if (withBaseline) {
        state.counters["baseline_cpu_s"] = baseCpu / rounds;
        state.counters["baseline_rss_mb"] = baseRss / rounds;
        state.counters["baseline_cpu_ratio"] = baseCpu / peerCpu;
    }
}

void BM_SettledWindowNoDocument(benchmark::State& state) { SettledWindow(state, 0); }
void BM_SettledWindowWith1MbPage(benchmark::State& state) { SettledWindow(state, 1024 * 1024); }
void BM_SettledWindowWith10MbPage(benchmark::State& state) { SettledWindow(state, 10 * 1024 * 1024); }
BENCHMARK(BM_SettledWindowNoDocument)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SettledWindowWith1MbPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SettledWindowWith10MbPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    const char* kept = std::getenv("VORLAN_BENCH_ROOT");
    if (!kept || !*kept) fs::remove_all(Root(), ec);
    return 0;
}
