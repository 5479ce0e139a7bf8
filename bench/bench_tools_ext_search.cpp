// The extended search over a tree of about 20,000 real files (Debian's /usr/share copied
// into a private temporary folder), single thread, side by side with grep -r and rg -j1 on
// the same tree: plain find, regular-expression find, and a replace (on a fresh copy).
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <string>

#include "documents/message_hooks.h"
#include "tools/extended_searcher.h"

namespace fs = std::filesystem;

namespace {

// The folder that Job and the grep and rg commands read at the moment they are built. BM_Replace
// points it elsewhere for a while and must set it back.
fs::path g_tree;
// Total size of the files MakeTree copied, from which Report works out the throughput.
size_t g_bytes = 0;

// Copies until `wanted` files are done, or fewer if the source runs out. A file that cannot be
// read or copied is skipped and not counted.
void MakeTree(const fs::path& target, size_t wanted) {
    size_t count = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator("/usr/share", fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator() && count < wanted; it.increment(ec)) {
        // Only a failure of the walk itself arrives here: increment(ec) sets the code anew, so an
        // error left by a skipped file does not end the loop.
        if (ec) break;
        // is_regular_file follows links, so a link to a file would pass the first test; the second
        // one drops it.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        const auto size = it->file_size(ec);
        if (ec || size == 0 || size > 4 * 1024 * 1024) continue;
        // Keeps the place below /usr/share: doc/x/README becomes doc/x/README.txt. The ending is
        // added even to names that have it, so "a" and "a.txt" become "a.txt" and "a.txt.txt" and
        // do not collide.
        const fs::path dest = target / fs::relative(it->path(), "/usr/share");
        fs::create_directories(dest.parent_path(), ec);
        // Every file gets a searchable name: the masks are "*.txt".
        if (!fs::copy_file(it->path(), dest.string() + ".txt", fs::copy_options::overwrite_existing, ec)) continue;
        g_bytes += size;
        ++count;
    }
}

// Reads g_tree when called, so the tree must be in place, and in BM_Replace switched to the copy,
// before this runs.
tools::TExtSearcher Job(tools::TSearchOperation op, const std::string& search, const std::string& mode) {
    tools::TExtSearcher s;
    s.Properties.Operation = op;
    s.Properties.Add("Source", "Folder");
    s.Properties.Add("Folder", g_tree.string());
    s.Properties.Add("FolderFilter", "*.txt");
    s.Properties.Add("FolderSubs", "Yes");
    s.Properties.Add("MakeBackup", "No");
    s.Properties.Add("IgnoreCharsetDeclarations", "Yes");
    s.Properties.Add("IgnoreGivenFiles", "No");
    s.Properties.Add("Search", search);
    if (op == tools::opReplace) s.Properties.Add("Replace", "Zamiennik");
    s.Properties.Add("SearchMode", mode);
    s.Properties.Add("SearchMatchCase", "Yes");
    s.Properties.Add("WholeWordsOnly", "No");
    return s;
}

// The grep and rg benchmarks pass 0 because their output is thrown away: a 0 there does not mean
// that nothing matched.
void Report(benchmark::State& state, size_t hits) {
    state.counters["hits"] = static_cast<double>(hits);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_bytes));
}

void BM_FindPlain(benchmark::State& state) {
    size_t hits = 0;
    for (auto _ : state) {
        tools::TExtSearcher s = Job(tools::opFind, "Copyright", "Normal");
        s.Execute(false);
        hits = s.Results.size();
    }
    Report(state, hits);
}

void BM_FindRegexp(benchmark::State& state) {
    size_t hits = 0;
    for (auto _ : state) {
        tools::TExtSearcher s = Job(tools::opFind, "Copyright\\ \\(C\\)\\ \\d+", "Regexp");
        s.Execute(false);
        hits = s.Results.size();
    }
    Report(state, hits);
}

void BM_GrepPlain(benchmark::State& state) {
    const std::string cmd = "grep -r -F -c --include='*.txt' Copyright '" + g_tree.string() + "' > /dev/null";
    // Starting the shell and the program is part of each pass. The work is done in a child
    // process, which the benchmark's own CPU column leaves out, so compare the elapsed times.
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
    Report(state, 0);
}

void BM_GrepRegexp(benchmark::State& state) {
    // -P is needed for \d, which grep's basic syntax lacks. The single quotes keep the shell from
    // touching the backslashes.
    const std::string cmd = "grep -r -P -c --include='*.txt' 'Copyright \\(C\\) \\d+' '" + g_tree.string() + "' > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
    Report(state, 0);
}

void BM_RgPlain(benchmark::State& state) {
    // -uuu makes rg read ignored, hidden and binary files as well, so that it covers the files
    // grep does.
    const std::string cmd = "rg -j1 -uuu -F -c -g '*.txt' Copyright '" + g_tree.string() + "' > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
    Report(state, 0);
}

void BM_RgRegexp(benchmark::State& state) {
    const std::string cmd = "rg -j1 -uuu -c -g '*.txt' 'Copyright \\(C\\) \\d+' '" + g_tree.string() + "' > /dev/null";
    for (auto _ : state) benchmark::DoNotOptimize(std::system(cmd.c_str()));
    Report(state, 0);
}

// Each iteration replaces in a fresh copy of the tree (the copy is not timed).
void BM_Replace(benchmark::State& state) {
    size_t hits = 0;
    const fs::path original = g_tree;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path copy = original.string() + "-replace";
        // Clears what an interrupted run may have left, since fs::copy fails on files that already
        // exist.
        fs::remove_all(copy);
        fs::copy(original, copy, fs::copy_options::recursive);
        g_tree = copy;
        state.ResumeTiming();
        tools::TExtSearcher s = Job(tools::opReplace, "Copyright", "Normal");
        s.Execute(false);
        hits = s.Results.size();
        state.PauseTiming();
        // Restored before the copy goes, because main deletes whatever g_tree names at the end.
        g_tree = original;
        fs::remove_all(copy);
        state.ResumeTiming();
    }
    Report(state, hits);
}

} // namespace

// Benchmarks run in the order they are registered, so each search is printed next to its two
// peers.
BENCHMARK(BM_FindPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RgPlain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FindRegexp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GrepRegexp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RgRegexp)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Replace)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    documents::SetMessageHook([](documents::TMessageKind, const foundation::AnsiString&, const foundation::AnsiString&) {});
    // The process number keeps two runs at the same time out of each other's tree.
    g_tree = fs::temp_directory_path() / ("vorlan-bench-tree-" + std::to_string(::getpid()));
    // Must come before the benchmarks run: they take both the path and g_bytes from here.
    MakeTree(g_tree, 20000);
    std::fprintf(stderr, "tree: %s, %zu bytes\n", g_tree.c_str(), g_bytes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_tree);
    return 0;
}
