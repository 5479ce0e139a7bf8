// Colouring every line of 10 MB (a generated HTML+PHP page, and real PHP) with the default
// scheme, beside two peers on the same text: KSyntaxHighlighting's command-line highlighter
// (a process, output to /dev/null) and Scintilla's HTML lexer (in process, one full lex).
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QApplication>
#include <QString>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>
#include <benchmark/benchmark.h>

#include "bench_real_php.h"
#include "bench_temp_folder.h"

#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"

// Times three highlighters on the same two texts, each built once and kept in memory. Our parser
// gets the text as separate lines, the command-line peer as a temporary file, and Scintilla as the
// content of an editor widget. Each benchmark leaves the seconds of its latest iteration in a
// global array indexed by the text, and the ratio benchmark divides those numbers. It therefore
// has to run after the other three in the same process.
extern char** environ;

namespace {

// 10 * 1,048,576 = 10,485,760 bytes, the least size of the generated page.
constexpr std::size_t kFileBytes = 10u << 20;

// One varied chunk of a web page: markup, attributes with PHP, script, style, comments.
std::string Chunk(int n) {
    // The number goes into ids, attributes and names, so that successive chunks differ. The markup
    // comment and the PHP block comment each cross a line end, which makes the parser carry its
    // state from one line to the next.
    const std::string i = std::to_string(n);
    return "<div class=\"item item-" + i + "\" id='row" + i + "' data-index=\"" + i + "\">\n"
           "  <h2>Title &amp; subtitle " + i + "&nbsp;&#8211; more</h2>\n"
           "  <!-- note " + i + ": keep the markup\n       simple -->\n"
           "  <a href=\"<?php echo $base . '/page.php?id=" + i + "&amp;x=1'; ?>\" title=\"<?= $t[" + i + "] ?>\">link</a>\n"
           "  <p>Some plain text with <b>bold</b>, <i>italic</i> and a < sign.</p>\n"
           "<?php\n"
           "  // loop over the rows\n"
           "  foreach ($rows as $key => $value) {\n"
           "    if ($value > " + i + " && isset($map[\"k\"])) { echo \"<li>\" . htmlspecialchars($value) . \"</li>\"; }\n"
           "    /* a block comment\n       over two lines */\n"
           "    $total += 0x1F * 2.5;\n"
           "  }\n"
           "?>\n"
           "  <script type=\"text/javascript\">\n"
           "    var s = \"</div>\" + 'x' + `tpl ${a}`; // comment </div>\n"
           "    function f" + i + "(a, b) { return a < b ? a : b; }\n"
           "  </script>\n"
           "  <style>\n"
           "    .item-" + i + " { margin: 0 auto; color: #336699 !important; width: 50%; }\n"
           "    @media print { .item-" + i + " { display: none; } }\n"
           "  </style>\n"
           "</div>\n";
}

// 0: the generated page; 1: real PHP, the sources of the PHP libraries that
// scripts/install-deps installs, repeated up to the size.
const std::string& Document(int which) {
    // Both texts are statics of this function, so the first call builds both, whichever one it
    // asks for. The size is tested before a chunk is added: the page passes the limit by part of a
    // chunk and the closing tags.
    static const std::string page = [] {
        std::string d = "<!DOCTYPE html>\n<html>\n<head><title>Bench</title></head>\n<body>\n";
        for (int n = 0; d.size() < kFileBytes; ++n) d += Chunk(n);
        d += "</body>\n</html>\n";
        return d;
    }();
    static const std::string php = bench::RealPhpSources(kFileBytes);
    return which == 0 ? page : php;
}

const std::vector<std::string>& DocumentLines(int which) {
    static std::vector<std::string> lines[2];
    std::vector<std::string>& v = lines[which];
    // Split on the first request only; later calls return the same vector, and callers hold
    // references into it.
    if (v.empty()) {
        const std::string& d = Document(which);
        std::size_t from = 0;
        while (from < d.size()) {
            std::size_t nl = d.find('\n', from);
            // A last line without a line feed ends at the end of the text. For "a\n\nb" the lines
            // are "a", "" and "b"; a final line feed adds no empty line after it.
            if (nl == std::string::npos) nl = d.size();
            v.push_back(d.substr(from, nl - from));
            from = nl + 1;
        }
    }
    return v;
}

std::string DocumentFile(int which) {
    const auto p = bench::ProgramTempFolder() /
                   (which == 0 ? "vorlan-bench-colouring.php" : "vorlan-bench-colouring-real.php");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before another process opens its path.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << Document(which);
    return p.string();
}

// Indexed by the benchmark argument, 0 or 1. Zero means that the benchmark has stored no time, for
// instance because a filter left it out.
double gOwnSeconds[2] = {};
double gKateSeconds[2] = {};
double gScintillaSeconds[2] = {};

void BM_OwnEngine(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    editor::TSyntaxParser parser;
    const auto scheme = platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch";
    parser.SyntaxScheme().LoadFromFile(scheme.string());
    const auto& lines = DocumentLines(which);
    // One buffer per line, made outside the timing; each iteration passes the same strings again.
    std::vector<std::string> attributes(lines.size());
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Every pass starts from state 0. ParseLine takes the state in which the previous line
        // ended and returns the one for the next, so the lines must go in order, with none
        // skipped.
        std::int32_t s = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            parser.InitColorBuffer(static_cast<int>(i), lines[i], attributes[i]);
            s = parser.ParseLine(lines[i], s, attributes[i]);
        }
        benchmark::DoNotOptimize(s);
        gOwnSeconds[which] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Counts the whole text, line feeds included, although the lines were passed without them, so
    // the rate has the same base as the peers'.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Document(which).size()));
}

void BM_KSyntaxHighlighting(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    const std::string file = DocumentFile(which);
    for (auto _ : state) {
        // The measured time includes starting the process, loading its definitions and reading the
        // file, not just the highlighting.
        const auto start = std::chrono::steady_clock::now();
        const char* argv[] = {"kate-syntax-highlighter", "-s", "PHP (HTML)", "-o", "/dev/null", file.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        // A nonzero result means that no child was started, so there is nothing to wait for; the
        // file actions are released on this path as well as on the normal one.
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            state.SkipWithError("kate-syntax-highlighter not found");
            return;
        }
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // Without the wait the clock would stop while the child still ran, and no exit status
        // would be available.
        waitpid(pid, &status, 0);
        gKateSeconds[which] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("kate-syntax-highlighter failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Document(which).size()));
}

void BM_ScintillaHtmlLexer(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    QsciScintilla editor;
    QsciLexerHTML lexer;
    editor.setLexer(&lexer);
    // Latin-1 turns each byte into one character, so no byte sequence is rejected or merged.
    // Filling the editor stays outside the timing.
    editor.setText(QString::fromLatin1(Document(which).data(), static_cast<int>(Document(which).size())));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // Clearing the styles first makes each iteration lex the text again; the range 0 to -1
        // then means the whole document.
        editor.SendScintilla(QsciScintillaBase::SCI_CLEARDOCUMENTSTYLE);
        editor.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0L, -1L);
        gScintillaSeconds[which] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    benchmark::DoNotOptimize(editor.SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Document(which).size()));
}

// Runs last: the peers' times over ours (above 1: ours is faster).
void BM_Ratios(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(gOwnSeconds[which]);
    // Avoids dividing by zero when our engine has not run. With 2.0 s for a peer and 0.5 s for
    // ours the counter shows 4; a peer that has not run shows 0.
    if (gOwnSeconds[which] > 0) {
        state.counters["kate_over_own"] = gKateSeconds[which] / gOwnSeconds[which];
        state.counters["scintilla_over_own"] = gScintillaSeconds[which] / gOwnSeconds[which];
    }
}

} // namespace

// Argument 0: the generated page; 1: real PHP.
BENCHMARK(BM_OwnEngine)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
// Real time, because the work happens in a child process, whose processor time is not counted as
// this thread's.
BENCHMARK(BM_KSyntaxHighlighting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ScintillaHtmlLexer)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
// Registered last, since benchmarks run in the order of registration by default.
BENCHMARK(BM_Ratios)->Arg(0)->Arg(1)->Iterations(1);

// The application lives in main, so it goes before Qt's own statics at exit.
int main(int argc, char** argv) {
    // Must precede the QApplication, which reads it on construction. The 0 keeps a platform
    // already chosen in the environment; otherwise no display is needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    // Takes the library's own options out of argv; what is left over is reported and ends the
    // program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
