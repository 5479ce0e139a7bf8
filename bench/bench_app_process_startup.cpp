// Start-up of the real program, measured from the fork of its process to the moment its
// main window is painted with its documents open (the program, run with
// VORLAN_QUIT_WHEN_SHOWN, writes one line then and ends). With no document, and with a
// 1 MB page named on the command line. Uses the display of the environment, else the
// offscreen platform.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/user_data_setup.h"
#include "foundation/settings_store.h"
#include "platform/locations.h"

namespace {

namespace fs = std::filesystem;

// A private home with a complete user data folder, so that no first-run form appears.
fs::path Root() {
    static const fs::path root = [] {
        char pattern[] = "/tmp/vorlan-bench-XXXXXX";
        const fs::path dir = ::mkdtemp(pattern);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "home/.local/share").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
        setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        setenv("VORLAN_QUIT_WHEN_SHOWN", "1", 1);
        if (!std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        fs::create_directories(dir / "home");
        fs::create_directories(dir / "runtime");
        fs::permissions(dir / "runtime", fs::perms::owner_all);
        const fs::path data = dir / "userdata";
        for (const char* part : {"Settings", "Templates"})
            app::CopyMissingUserData(platform::ShippedDataFolder() / part, data / part);
        foundation::WriteSettingBool("Main", "FirstTimeRun600", false);
        foundation::WriteSettingString("Main", "MultiUserPathV6", data.string() + "/");
        foundation::WriteSettingString("Editor", "isDarkMode", "1");
        return dir;
    }();
    return root;
}

fs::path BigPage() {
    const fs::path file = Root() / "big.html";
    if (!fs::exists(file)) {
        std::ofstream out(file, std::ios::binary);
        out << "<!DOCTYPE html>\r\n<html><head><title>x</title></head><body>\r\n";
        for (int i = 0; out.tellp() < 1024 * 1024; ++i)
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

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(Root(), ec);
    return 0;
}
