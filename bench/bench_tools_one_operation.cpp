// One user-level operation per process, for bench/beside_peers.py, which times whole processes
// (CPU of the process and its children) beside command-line peers:
//   bench_tools_one_operation page open-save|find|php MEGABYTES FILE   make a page
//   bench_tools_one_operation open-save FILE     open FILE through the document list, save it
//   bench_tools_one_operation find WORD FILE     find all of WORD in FILE, print the count
//   bench_tools_one_operation find WORD FILE N   the same N times in one process: the count, then
//                                                each search's CPU time in ms on a line of its own
//   bench_tools_one_operation start              nothing: what starting the process costs
// The pages are those the open+save and page-find benchmarks make (php: the PHP libraries'
// sources repeated). Opening a large page starts a walk on a thread of its own: open-save
// waits until the process's CPU time settles, so the walk is counted.
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>
#include <algorithm>

#include "bench_real_php.h"
#include "bench_repeated_text.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "platform/heap_tuning.h"
#include "tools/extended_searcher.h"

namespace {

// As bench_documents_open_save.cpp makes its pages.
const char* const kOpenSaveParagraph =
    "<p class=\"tekst\">Zażółć gęślą jaźń. Pchnąć w tę łódź jeża lub ośm skrzyń fig. "
    "Źdźbło trawy, Śląsk, Łódź, Gdańsk i Kraków; ŻÓŁW ĄĘ.</p>\n"
    "<p>Mała wieś nad rzeką, ciche popołudnie: dzieci bawią się na łące, a pies śpi.</p>\n";

// As bench_tools_page_find.cpp makes its page.
const char* const kFindUnit =
    "<p class=\"text\">the quick brown fox jumps over the lazy dog; za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 "
    "g\xC4\x99\xC5\x9Bl\xC4\x85 ja\xC5\xBA\xC5\x84 &amp; 2025</p>\n"
    "<div>\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80 the end of the line, 10 # 1;</div>\n";

int MakePage(const std::string& kind, size_t megabytes, const char* file) {
    const size_t size = megabytes << 20;
    std::string text;
    if (kind == "open-save") {
        text = bench::RepeatedText(kOpenSaveParagraph, size,
                                   "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n");
        text += "</body></html>\n";
    } else if (kind == "find") {
        text = bench::RepeatedText(kFindUnit, size, "<meta charset=\"utf-8\">\n");
        text += "<p>zebra</p>\n";
    } else if (kind == "php") {
        text = bench::RealPhpSources(size);
        if (text.empty()) return 2;
    } else {
        return 2;
    }
    std::ofstream(file, std::ios::binary) << text;
    return 0;
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Until the CPU time grows by less than 2 ms in 50 ms: the opening walk has ended.
void WaitForSettledCpu() {
    double last = CpuSeconds();
    for (int i = 0; i < 200; ++i) {
        usleep(50000);
        const double now = CpuSeconds();
        if (now - last < 0.002) return;
        last = now;
    }
}

int OpenSave(const char* file) {
    foundation::ResetGlobalOptionsToDefaults();
    foundation::WarnOnNoMetaEncoding = false;
    documents::TFileObjects list;
    list.CheckLongLines = false;
    if (!list.OpenDocument(file, true) || !list.SaveDocument(0)) return 1;
    WaitForSettledCpu();
    return 0;
}

size_t FindAllOnce(const char* word, const char* file) {
    tools::TExtSearcher searcher;
    searcher.Properties.Operation = tools::opFind;
    searcher.Properties.Add("Source", "Files");
    searcher.Properties.Add("Files", file);
    searcher.Properties.Add("IgnoreCharsetDeclarations", "No");
    searcher.Properties.Add("Search", word);
    searcher.Properties.Add("SearchMode", "Normal");
    searcher.Properties.Add("SearchMatchCase", "Yes");
    searcher.Properties.Add("WholeWordsOnly", "No");
    searcher.Execute(false);
    return searcher.Results.size();
}

// CPU time of the whole process (all its threads), in ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int FindAll(const char* word, const char* file, int times) {
    std::vector<double> cpu;
    size_t count = 0;
    for (int i = 0; i < times; ++i) {
        const double before = ProcessCpuMs();
        count = FindAllOnce(word, file);
        cpu.push_back(ProcessCpuMs() - before);
    }
    std::printf("%zu\n", count);
    if (times > 1)
        for (double ms : cpu) std::printf("%.3f\n", ms);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The heap as the program sets it at its start.
    platform::KeepFreedHeapMemory();
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "page" && argc == 5) return MakePage(argv[2], std::strtoul(argv[3], nullptr, 10), argv[4]);
    documents::SetMessageHook([](documents::TMessageKind, const foundation::AnsiString&, const foundation::AnsiString&) {});
    documents::SetQuestionHook([](const foundation::AnsiString&, const foundation::AnsiString&, int) {
        return documents::mrNo;
    });
    if (what == "start" && argc == 2) return 0;
    if (what == "open-save" && argc == 3) return OpenSave(argv[2]);
    // A find in a file needs no application object (its event loop, its paths): the one the
    // program makes at its start is not part of a search.
    if (what == "find" && (argc == 4 || argc == 5))
        return FindAll(argv[2], argv[3], argc == 5 ? std::max(1, std::atoi(argv[4])) : 1);
    std::fprintf(stderr, "usage: %s page open-save|find|php MB FILE | open-save FILE | find WORD FILE [N]\n", argv[0]);
    return 2;
}
