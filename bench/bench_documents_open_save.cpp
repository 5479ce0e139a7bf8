// Opening and saving a 10 MB and a 50 MB UTF-8 page through the document list (read, decode, model
// load, encode, atomic write with flush), next to what the same bytes cost with glibc's
// iconv (UTF-8 to Windows-1250 and back) written the same way, and a plain file copy.
// BM_DocumentListOpenSave also runs the shell pipe
//   iconv -f UTF-8 -t CP1250 page | iconv -f CP1250 -t UTF-8 > tmp && mv tmp out
// and reports the CPU time (user + system) of both: cpu_ms, pipe_cpu_ms and their ratio.
// BM_DocumentListOpenSaveDefaults does the same with the program's default checks on.
#include <benchmark/benchmark.h>

#include "bench_iconv.h"
#include <iconv.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"

namespace fs = std::filesystem;

namespace {

const char* const kParagraph =
    "<p class=\"tekst\">Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. "
    "Źdźbło trawy, Śląsk, Łódź, Gdańsk i Kraków; ŻÓŁW ĄĘ.</p>\n"
    "<p>Mała wieś nad rzeką, ciche popołudnie: dzieci bawią się na łące, a pies śpi.</p>\n";

struct Workspace {
    fs::path dir;
    fs::path page;
    size_t size = 0;
    // mixed: CR LF line breaks with every tenth one a bare LF (a file edited on two systems).
    explicit Workspace(size_t megabytes, bool mixed = false)
    {
        dir = fs::temp_directory_path() /
              ("vorlan-bench-" + std::to_string(getpid()) + "-" + std::to_string(megabytes) + (mixed ? "m" : ""));
        fs::create_directories(dir);
        setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        page = dir / "page.html";
        std::string text = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n";
        std::string paragraph = kParagraph;
        if (mixed) {
            paragraph.clear();
            int n = 0;
            for (const char* p = kParagraph; *p; ++p) {
                if (*p == '\n' && ++n % 10 != 0)
                    paragraph += '\r';
                paragraph += *p;
            }
        }
        int round = 0;
        while (text.size() < (megabytes << 20)) {
            text += paragraph;
            if (mixed && ++round % 5 == 0)
                text += "<br>\r\n";
        }
        text += "</body></html>\n";
        std::ofstream(page, std::ios::binary) << text;
        size = text.size();
    }
    ~Workspace()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

Workspace& Space(size_t megabytes = 50, bool mixed = false)
{
    if (mixed) {
        static Workspace mixedBreaks(10, true);
        return mixedBreaks;
    }
    if (megabytes == 10) {
        static Workspace small(10);
        return small;
    }
    static Workspace space(50);
    return space;
}

std::string Convert(const std::string& input, const char* from, const char* to)
{
    return bench::IconvConvert(input, from, to, input.size() * 2 + 16);
}

void WriteFlushRename(const std::string& bytes, const fs::path& target)
{
    const fs::path temp = target.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) || fsync(fd) != 0)
        throw std::runtime_error("write");
    ::close(fd);
    fs::rename(temp, target);
}

double CpuSeconds(int who)
{
    rusage usage {};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Waits until the process's CPU time stops growing (no more than 2 ms in 100 ms): the
// walk a large page's opening starts on a thread of its own belongs to the opening's cost.
double SettledCpuSeconds()
{
    double last = CpuSeconds(RUSAGE_SELF);
    for (int i = 0; i < 100; ++i) {
        usleep(100000);
        const double now = CpuSeconds(RUSAGE_SELF);
        if (now - last < 0.002)
            return now;
        last = now;
    }
    return last;
}

// The CPU time of the iconv pipe, the median of five runs.
double PipeCpuSeconds(const fs::path& page, const fs::path& dir)
{
    const std::string command = "iconv -f UTF-8 -t CP1250 '" + page.string() + "' | iconv -f CP1250 -t UTF-8 > '" +
                                (dir / "pipe.tmp").string() + "' && mv '" + (dir / "pipe.tmp").string() + "' '" +
                                (dir / "pipe.html").string() + "'";
    std::vector<double> runs;
    for (int i = 0; i < 5; ++i) {
        const double before = CpuSeconds(RUSAGE_CHILDREN);
        if (std::system(command.c_str()) != 0)
            return 0;
        runs.push_back(CpuSeconds(RUSAGE_CHILDREN) - before);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

void OpenSave(benchmark::State& state, bool programDefaults, size_t megabytes = 50, bool mixed = false)
{
    Workspace& space = Space(megabytes, mixed);
    foundation::ResetGlobalOptionsToDefaults();
    if (!programDefaults)
        foundation::WarnOnNoMetaEncoding = false;
    documents::SetQuestionHook([](const auto&, const auto&, int) { return documents::mrNo; });
    const foundation::AnsiString path = space.page.string();
    std::vector<double> cpu;
    for (auto _ : state) {
        const double before = CpuSeconds(RUSAGE_SELF);
        documents::TFileObjects list;
        list.CheckLongLines = programDefaults;
        if (!list.OpenDocument(path, true) || !list.SaveDocument(0))
            state.SkipWithError("open or save failed");
        state.PauseTiming();
        cpu.push_back(SettledCpuSeconds() - before);
        state.ResumeTiming();
    }
    std::sort(cpu.begin(), cpu.end());
    const double pipe = PipeCpuSeconds(space.page, space.dir);
    state.counters["cpu_ms"] = cpu[cpu.size() / 2] * 1000;
    state.counters["pipe_cpu_ms"] = pipe * 1000;
    if (pipe > 0)
        state.counters["ratio_to_pipe_cpu"] = cpu[cpu.size() / 2] / pipe;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(space.size));
}
void BM_DocumentListOpenSave(benchmark::State& state) { OpenSave(state, false); }
BENCHMARK(BM_DocumentListOpenSave)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
// The same with the program's defaults: the charset question's check before saving and the
// long-line check before opening.
void BM_DocumentListOpenSaveDefaults(benchmark::State& state) { OpenSave(state, true); }
BENCHMARK(BM_DocumentListOpenSaveDefaults)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
void BM_DocumentListOpenSave10MB(benchmark::State& state) { OpenSave(state, false, 10); }
BENCHMARK(BM_DocumentListOpenSave10MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
void BM_DocumentListOpenSave10MBMixedBreaks(benchmark::State& state) { OpenSave(state, false, 10, true); }
BENCHMARK(BM_DocumentListOpenSave10MBMixedBreaks)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

// A page of one line of 16 MB: "<meta charset="utf-8"><p>" and a sentence repeated, then
// "</p>". Arg 0: ASCII, 1: Cyrillic, 2: Chinese. Outside Windows-1250 every letter is held as
// a reference ("&#1055;"), so the text the buffer holds is three times the file or more.
const char* const kOneLineSentences[] = {"Hello world. ", "Привет мир. ", "你好，世界。"};

struct OneLinePage {
    fs::path dir;
    fs::path page;
    size_t size = 0;
    explicit OneLinePage(int kind)
    {
        dir = fs::temp_directory_path() / ("vorlan-bench-" + std::to_string(getpid()) + "-line" + std::to_string(kind));
        fs::create_directories(dir);
        setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        page = dir / "page.html";
        std::string text = "<meta charset=\"utf-8\"><p>";
        while (text.size() < (size_t{16} << 20))
            text += kOneLineSentences[kind];
        text += "</p>";
        std::ofstream(page, std::ios::binary) << text;
        size = text.size();
    }
    ~OneLinePage()
    {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

OneLinePage& OneLine(int kind)
{
    static OneLinePage ascii(0), cyrillic(1), chinese(2);
    return kind == 0 ? ascii : kind == 1 ? cyrillic : chinese;
}

// The CPU time of the open alone (decode into the buffer, and the walk it starts), or of the
// save alone (encode and atomic write) of a page opened once: the median in cpu_ms.
void OneLineStep(benchmark::State& state, bool save)
{
    OneLinePage& space = OneLine(static_cast<int>(state.range(0)));
    foundation::ResetGlobalOptionsToDefaults();
    foundation::WarnOnNoMetaEncoding = false;
    documents::SetQuestionHook([](const auto&, const auto&, int) { return documents::mrNo; });
    const foundation::AnsiString path = space.page.string();
    std::vector<double> cpu;
    std::optional<documents::TFileObjects> kept;
    if (save) {
        kept.emplace();
        kept->CheckLongLines = false;
        if (!kept->OpenDocument(path, true))
            state.SkipWithError("open failed");
        SettledCpuSeconds();
    }
    for (auto _ : state) {
        const double before = CpuSeconds(RUSAGE_SELF);
        if (save) {
            if (!kept->SaveDocument(0))
                state.SkipWithError("save failed");
            cpu.push_back(CpuSeconds(RUSAGE_SELF) - before);
        } else {
            documents::TFileObjects list;
            list.CheckLongLines = false;
            if (!list.OpenDocument(path, true))
                state.SkipWithError("open failed");
            state.PauseTiming();
            cpu.push_back(SettledCpuSeconds() - before);
            state.ResumeTiming();
        }
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_ms"] = cpu[cpu.size() / 2] * 1000;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(space.size));
}
void BM_OneLinePage16MBOpen(benchmark::State& state) { OneLineStep(state, false); }
BENCHMARK(BM_OneLinePage16MBOpen)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
void BM_OneLinePage16MBSave(benchmark::State& state) { OneLineStep(state, true); }
BENCHMARK(BM_OneLinePage16MBSave)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);

void BM_IconvRoundTripAndWrite(benchmark::State& state)
{
    Workspace& space = Space();
    const fs::path target = space.dir / "iconv.html";
    for (auto _ : state) {
        std::ifstream in(space.page, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string ansi = Convert(bytes, "UTF-8", "CP1250");
        WriteFlushRename(Convert(ansi, "CP1250", "UTF-8"), target);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(space.size));
}
BENCHMARK(BM_IconvRoundTripAndWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainCopy(benchmark::State& state)
{
    Workspace& space = Space();
    const fs::path target = space.dir / "copy.html";
    for (auto _ : state)
        fs::copy_file(space.page, target, fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(space.size));
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
