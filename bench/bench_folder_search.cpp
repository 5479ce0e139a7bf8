// Folder search over a generated tree of 20,000 files, against find(1) with the same masks.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/folder_walk.h"
#include "platform/ansi_text.h"

// POSIX leaves this declaration to the program; it passes our environment on to the find process.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// 20 folders x 10 subfolders x 100 files; 3 of every 7 files match the masks.
class Tree {
public:
    // The tree is built on first use, ahead of the timed loops, shared by both benchmarks, and
    // removed when the program exits normally.
    static const Tree& Get() {
        static Tree tree;
        return tree;
    }
    const fs::path& Root() const { return root_; }
    ~Tree() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

private:
    Tree() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorlan-bench-XXXXXX";
        // mkdtemp replaces the six X's in place, so root_ can be set only after it.
        if (!mkdtemp(pattern.data())) std::abort();
        root_ = pattern;
        const char* exts[] = {".htm", ".html", ".php", ".css", ".js", ".png", ".txt"};
        // The counter runs on across folders, so the extensions cycle over all 20,000 files: 2,857
        // full cycles with 3 matches each, plus one last .htm, make 8,572 matches.
        int n = 0;
        for (int a = 0; a < 20; ++a)
            for (int b = 0; b < 10; ++b) {
                fs::path dir = root_ / ("folder" + std::to_string(a)) / ("sub" + std::to_string(b));
                fs::create_directories(dir);
                for (int c = 0; c < 100; ++c, ++n)
                    std::ofstream(dir / ("file" + std::to_string(c) + exts[n % 7])) << "x";
            }
    }
    fs::path root_;
};

// Keep these in step with the -iname arguments below, or the two "files" counters stop being
// comparable.
const char* const kMasks = "*.htm;*.html;*.php";

void BM_FindFiles(benchmark::State& state) {
    const auto root = platform::NativeToAnsiPath(Tree::Get().Root().string());
    std::size_t found = 0;
    for (auto _ : state) {
        // A fresh vector each time makes its growth part of the measured work.
        std::vector<foundation::AnsiString> result;
        foundation::FindFiles(root, kMasks, true, result);
        found = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_FindFiles)->Unit(benchmark::kMillisecond);

// find as a separate process, its output read through a pipe and counted.
void BM_FindProcess(benchmark::State& state) {
    const std::string root = Tree::Get().Root().string();
    std::size_t found = 0;
    for (auto _ : state) {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) std::abort();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // In the child, standard output becomes the pipe's write end.
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        // No shell is involved, so the parentheses and stars need no quoting. The parentheses make
        // -type f apply to all three masks, since -o binds more loosely than the implied "and".
        const char* args[] = {"find", root.c_str(), "-type", "f", "(", "-iname", "*.htm", "-o", "-iname",
                              "*.html", "-o", "-iname", "*.php", ")", nullptr};
        pid_t pid;
        if (posix_spawnp(&pid, "find", &actions, nullptr, const_cast<char**>(args), environ) != 0) std::abort();
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end, or read would never see the end of the output
        // and the loop would hang.
        close(pipeFds[1]);
        char buffer[65536];
        std::size_t lines = 0;
        // Newlines are counted byte by byte, so a path split between two reads still counts once.
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            for (ssize_t i = 0; i < n; ++i) lines += buffer[i] == '\n';
        close(pipeFds[0]);
        int status;
        // Waiting reaps the child, so no zombies pile up over the iterations, and includes its
        // exit in the time.
        waitpid(pid, &status, 0);
        found = lines;
    }
    state.counters["files"] = static_cast<double>(found);
}
BENCHMARK(BM_FindProcess)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
