// The outside-change check over many open documents: the every-few-seconds tick when
// nothing changed (one stat per file), and the worst case where every file was rewritten
// with its modification time put back, so that each one must be hashed once.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDocuments = 100;
constexpr size_t kFileSize = 200 * 1024;

struct Workspace {
    fs::path dir;
    documents::TFileObjects list;
    Workspace()
    {
        dir = fs::temp_directory_path() / ("vorlan-bench-check-" + std::to_string(getpid()));
        fs::create_directories(dir);
        setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        foundation::ResetGlobalOptionsToDefaults();
        documents::SetQuestionHook([](const foundation::AnsiString&, const foundation::AnsiString&, int) {
            return documents::mrCancel;
        });
        const std::string text(kFileSize, 'a');
        for (int i = 0; i < kDocuments; ++i) {
            const fs::path path = dir / ("page" + std::to_string(i) + ".html");
            std::ofstream(path, std::ios::binary) << text;
            list.OpenDocument(path.string(), true);
        }
    }
    ~Workspace() { fs::remove_all(dir); }
    // Every file touched (its change time moves) with the modification time put back.
    void TouchKeepingTimes()
    {
        for (int i = 0; i < kDocuments; ++i) {
            const std::string path = (dir / ("page" + std::to_string(i) + ".html")).string();
            struct stat st {};
            ::stat(path.c_str(), &st);
            const timespec times[2] = {st.st_atim, st.st_mtim};
            ::utimensat(AT_FDCWD, path.c_str(), times, 0);
        }
    }
};

Workspace& Shared()
{
    static Workspace workspace;
    return workspace;
}

void BM_CheckNothingChanged(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state)
        w.list.CheckExternalChanges();
    state.SetItemsProcessed(state.iterations() * kDocuments);
}
BENCHMARK(BM_CheckNothingChanged);

void BM_CheckEveryFileTouched(benchmark::State& state)
{
    Workspace& w = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        w.TouchKeepingTimes();
        state.ResumeTiming();
        w.list.CheckExternalChanges();
    }
    state.SetBytesProcessed(state.iterations() * kDocuments * static_cast<int64_t>(kFileSize));
}
BENCHMARK(BM_CheckEveryFileTouched);

} // namespace

BENCHMARK_MAIN();
