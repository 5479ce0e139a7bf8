// The local markup check on a generated page of about 1 MB (a long reference-style
// document: sections, headings, paragraphs with links and code, tables, definition lists,
// unique identifiers), with the Nu HTML Checker (npm vnu-jar, `java -jar vnu.jar`) on the
// same file as the peer, when its jar is installed. Half-size and quarter-size pages show how
// the time grows with the page.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_shipped_settings.h"
#include "bench_temp_folder.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "tools/syntax_checker.h"

namespace fs = std::filesystem;

namespace {

const char* kDefaultVnu = "/opt/vorlan-test-servers/vnu/node_modules/vnu-jar/build/dist/vnu.jar";

std::string Section(int n) {
    const std::string id = std::to_string(n);
    std::string s;
    s += "<section id=\"sec-" + id + "\">\n<h2 id=\"h-" + id + "\">" + id + ". The role of part " + id + "</h2>\n";
    for (int p = 0; p < 3; ++p) {
        s += "<p>Authors <em>may</em> use the <a href=\"#sec-" + std::to_string(n > 0 ? n - 1 : 0) +
             "\">previous section</a> and the <code>aria-part-" + id + "</code> attribute to describe how a widget\n"
             "behaves; user agents <strong>must</strong> expose it to the accessibility API as listed below.</p>\n";
    }
    s += "<table class=\"def\">\n<tr><th>Characteristic</th><th>Value</th></tr>\n";
    for (int r = 0; r < 4; ++r)
        s += "<tr><td>Property " + std::to_string(r) + "</td><td><a href=\"#h-" + id + "\">value " + std::to_string(r) +
             "</a></td></tr>\n";
    s += "</table>\n<dl>\n<dt>Term " + id + "</dt>\n<dd>A definition with a <span class=\"note\">note</span>.</dd>\n</dl>\n";
    s += "<ul>\n<li>first item</li>\n<li>second <a href=\"https://example.org/a/" + id + "\">item</a></li>\n</ul>\n";
    // A few faults, so that messages are placed too.
    if (n % 50 == 49) s += "<p>An <blink>old</blink> tag</p>\n";
    s += "</section>\n";
    return s;
}

std::string Page(size_t bytes) {
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Generated page</title>\n"
        "<style>.def { border: 1px solid; } .note { color: gray; }</style>\n</head>\n<body>\n<main>\n";
    for (int n = 0; page.size() < bytes; ++n) page += Section(n);
    page += "</main>\n</body>\n</html>\n";
    return page;
}

void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    bench::UseShippedSettings("TagDefs");
    language::SetInterfaceLanguageCode("pl");
    foundation::ResetGlobalOptionsToDefaults();
}

void BM_LocalMarkupCheck(benchmark::State& state) {
    Setup();
    const std::string page = Page(static_cast<size_t>(state.range(0)) * 1024);
    size_t messages = 0;
    for (auto _ : state) {
        tools::TSyntaxChecker checker;
        checker.LocalTags = true;
        checker.SyntaxRules = true;
        checker.CheckText(page, "", "page.html", 0, "HTML 5", false);
        messages = checker.Messages.size();
        benchmark::DoNotOptimize(checker.Messages.data());
    }
    state.counters["messages"] = static_cast<double>(messages);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}
BENCHMARK(BM_LocalMarkupCheck)->Arg(256)->Arg(512)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The Nu checker as a process on the same 1 MB page; CPU time is the child's user+system time.
void BM_NuCheckerJar(benchmark::State& state) {
    const char* env = std::getenv("VORLAN_BENCH_VNU_JAR");
    const std::string jar = env && *env ? env : kDefaultVnu;
    if (!fs::exists(jar) || std::system("java -version >/dev/null 2>&1") != 0) {
        state.SkipWithError("the Nu checker (vnu.jar) or java is not installed; set VORLAN_BENCH_VNU_JAR");
        return;
    }
    const fs::path file = bench::ProgramTempFolder() / "page.html";
    {
        std::ofstream out(file, std::ios::binary);
        out << Page(1024 * 1024);
    }
    double cpu = 0;
    for (auto _ : state) {
        rusage before{}, after{};
        getrusage(RUSAGE_CHILDREN, &before);
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", 1);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execlp("java", "java", "-jar", jar.c_str(), "--errors-only", file.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        getrusage(RUSAGE_CHILDREN, &after);
        auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
        cpu += seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) - seconds(before.ru_stime);
        if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) {
            state.SkipWithError("java -jar vnu.jar did not run");
            break;
        }
    }
    state.counters["child_cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NuCheckerJar)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
