// Replace and find across a site of 2,000 real text files (pages, style sheets, scripts,
// Python sources copied from the system into a private folder), the extended search beside
// `grep -rlZ | xargs -0 sed -i` (replace) and `rg -j1` (find) on an identical copy. Rounds
// interleave ours and the peer, alternating which goes first; both run in this process tree,
// so `taskset -c A,B build/bench/bench_tools_site_replace` pins them to the same cores. Each
// round checks that the results agree: the two trees byte for byte, the number of changed
// files and the number of matches.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "bench_interleave.h"
#include "documents/message_hooks.h"
#include "tools/extended_searcher.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kSearch = "return";
constexpr const char* kReplace = "RETURN";

fs::path g_base;      // the pristine tree
size_t g_files = 0;
size_t g_bytes = 0;

bool Wanted(const fs::path& p) {
    static const char* const exts[] = {".html", ".htm", ".css", ".js", ".php", ".xml", ".txt", ".svg", ".py"};
    const std::string ext = p.extension().string();
    const std::string name = p.filename().string();
    if (name.rfind("bak.", 0) == 0 || name.rfind("BAK.", 0) == 0) return false;
    return std::find_if(std::begin(exts), std::end(exts), [&](const char* e) { return ext == e; }) != std::end(exts);
}

void CopyFrom(const fs::path& root, size_t wanted) {
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator() && g_files < wanted; it.increment(ec)) {
        if (ec) break;
        if (it->is_symlink(ec) || !it->is_regular_file(ec) || !Wanted(it->path())) continue;
        const auto size = it->file_size(ec);
        if (ec || size == 0 || size > 1024 * 1024) continue;
        const fs::path dest = g_base / root.filename() / fs::relative(it->path(), root);
        fs::create_directories(dest.parent_path(), ec);
        if (!fs::copy_file(it->path(), dest, fs::copy_options::overwrite_existing, ec)) continue;
        g_bytes += size;
        ++g_files;
    }
}

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file of the two trees, compared; the number of files that differ from the base.
bool SameTrees(const fs::path& a, const fs::path& b, size_t& changed) {
    changed = 0;
    bool same = true;
    for (const auto& e : fs::recursive_directory_iterator(a)) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), a);
        const std::string x = ReadBytes(e.path());
        if (!fs::exists(b / rel) || x != ReadBytes(b / rel)) {
            static int shown = 0;
            if (++shown < 8) std::fprintf(stderr, "differs: %s\n", rel.c_str());
            if (same) {
                std::fprintf(stderr, "trees differ at %s\n", rel.c_str());
                if (std::getenv("VORLAN_BENCH_KEEP_DIFF")) {
                    fs::copy_file(e.path(), "/tmp/diff-ours", fs::copy_options::overwrite_existing);
                    fs::copy_file(b / rel, "/tmp/diff-peer", fs::copy_options::overwrite_existing);
                }
            }
            same = false;
        }
        if (x != ReadBytes(g_base / rel)) ++changed;
    }
    return same;
}

tools::TExtSearcher Job(const fs::path& tree, tools::TSearchOperation op) {
    tools::TExtSearcher s;
    s.Properties.Operation = op;
    s.Properties.Add("Source", "Folder");
    s.Properties.Add("Folder", tree.string());
    s.Properties.Add("FolderFilter", "*.*");
    s.Properties.Add("FolderSubs", "Yes");
    s.Properties.Add("MakeBackup", "No");
    s.Properties.Add("IgnoreCharsetDeclarations", "No");
    s.Properties.Add("IgnoreGivenFiles", "No");
    s.Properties.Add("Search", kSearch);
    if (op == tools::opReplace) s.Properties.Add("Replace", kReplace);
    s.Properties.Add("SearchMode", "Normal");
    s.Properties.Add("SearchMatchCase", "Yes");
    s.Properties.Add("WholeWordsOnly", "No");
    // The summary is what a user reads; a run without it would skip the result list too.
    s.Properties.DoNotShowResults = false;
    return s;
}

void BM_SiteReplaceVsSed(benchmark::State& state) {
    bench::Interleaved rounds;
    size_t hits = 0, changed = 0;
    const fs::path ours = g_base.string() + "-ours", peer = g_base.string() + "-peer";
    const std::string sed = "cd '" + peer.string() + "' && grep -rlZ -F '" + kSearch + "' . | xargs -0 sed -i 's/" + kSearch +
                            "/" + kReplace + "/g'";
    for (auto _ : state) {
        fs::remove_all(ours);
        fs::remove_all(peer);
        fs::copy(g_base, ours, fs::copy_options::recursive);
        fs::copy(g_base, peer, fs::copy_options::recursive);
        ::sync();
        rounds.Round(
            [&] {
                tools::TExtSearcher s = Job(ours, tools::opReplace);
                s.Execute(false);
                hits = s.Results.size();
            },
            [&] { benchmark::DoNotOptimize(std::system(sed.c_str())); });
        if (!SameTrees(ours, peer, changed)) state.SkipWithError("the two trees differ after the replace");
    }
    rounds.Report(state);
    state.counters["replacements"] = static_cast<double>(hits);
    state.counters["changed_files"] = static_cast<double>(changed);
    state.counters["files"] = static_cast<double>(g_files);
    fs::remove_all(ours);
    fs::remove_all(peer);
}

void BM_SiteFindVsRg(benchmark::State& state) {
    bench::Interleaved rounds;
    size_t hits = 0, peerHits = 0;
    const std::string out = (g_base.string() + "-rg.txt");
    const std::string rg = "rg -j1 -uuu -F --count-matches --no-filename '" + std::string(kSearch) + "' '" +
                           g_base.string() + "' > '" + out + "'";
    // The first round of the process is shown on its own too: it pays for the heap's first
    // growth, which later rounds find at hand.
    double oursFirst = -1, peerFirst = -1;
    for (auto _ : state) {
        const bool first = rounds.Rounds() == 0;
        rounds.Round(
            [&] {
                const double c = bench::CpuMs(RUSAGE_SELF);
                tools::TExtSearcher s = Job(g_base, tools::opFind);
                s.Execute(false);
                hits = s.Results.size();
                if (first) oursFirst = bench::CpuMs(RUSAGE_SELF) - c;
            },
            [&] {
                const double c = bench::CpuMs(RUSAGE_CHILDREN);
                benchmark::DoNotOptimize(std::system(rg.c_str()));
                if (first) peerFirst = bench::CpuMs(RUSAGE_CHILDREN) - c;
            });
        peerHits = 0;
        std::ifstream in(out);
        for (size_t n = 0; in >> n;) peerHits += n;
        if (peerHits != hits) state.SkipWithError("the match counts differ");
    }
    rounds.Report(state);
    state.counters["ours_first_cpu_ms"] = oursFirst;
    state.counters["peer_first_cpu_ms"] = peerFirst;
    state.counters["matches"] = static_cast<double>(hits);
    state.counters["peer_matches"] = static_cast<double>(peerHits);
    fs::remove(out);
}

} // namespace

BENCHMARK(BM_SiteFindVsRg)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_SiteReplaceVsSed)->Unit(benchmark::kMillisecond)->Iterations(4);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    documents::SetMessageHook([](documents::TMessageKind, const foundation::AnsiString&, const foundation::AnsiString&) {});
    documents::SetQuestionHook([](const foundation::AnsiString&, const foundation::AnsiString& text, int) {
        std::fprintf(stderr, "question: %s\n", text.c_str());
        return documents::mrNo;
    });
    g_base = fs::temp_directory_path() / ("vorlan-bench-site-" + std::to_string(::getpid()));
    CopyFrom("/usr/share", 1500);
    CopyFrom("/usr/lib/python3.11", 2000);
    std::fprintf(stderr, "site: %s, %zu files, %zu bytes\n", g_base.c_str(), g_files, g_bytes);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_base);
    return 0;
}
