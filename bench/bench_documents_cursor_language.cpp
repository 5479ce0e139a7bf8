// The cursor context of a place near the end of a large page given as a whole text (every
// call copies the text and searches it backwards several times): in a STYLE block, in a
// PHP block and in the markup after both, for pages of 100 KB to 10 MB.
// BM_RandomCarets: 10,000 random carets of a 1 MB and a 10 MB page read in its text model
// (as the editor asks), p50 and p99 of one answer in microseconds; the page is the
// underscore.js manual (libjs-underscore) repeated, else the made-up page above.
// BM_TypingCarets: the same after typing one character at each caret (the answer the
// typing aids ask for right after the key). BM_WholeTextCarets: 50 random carets of the
// same pages given as a whole text, for comparison.
// BM_PhpFileCarets: random carets of a PHP file that is one block, 1 MB and 10 MB; the
// *_cpu_* counters are the CPU time of the answering thread (wall time carries whatever
// else ran on the core meanwhile).
// BM_PlacedCarets: a page of 1 MB or 10 MB holding a script, a style and a PHP block of
// 256 KB each; p50, p99 and max of 2,000 carets in each of: the first, middle and last
// percent of the page, and inside each block; first_us is the first answer after the
// page was loaded into its model, at its end (the index of the lines is made then).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_repeated_text.h"
#include "documents/get_cursor_language.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "platform/heap_tuning.h"

namespace {

double CursorLanguageThreadCpuUs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

std::string Page(size_t size) {
    const std::string unit =
        "<p class=\"text\">Za\xbf\xf3\xb3\xe6 g\xea\xb6l\xb9 ja\x9f\xf1 <?php echo $a; ?> and a lazy dog.</p>\r\n"
        "<style>p { color: red }</style><script>f();</script>\r\n";
    return bench::RepeatedText(unit, size);
}

void Place(benchmark::State& state, const std::string& tail) {
    const std::string text = Page(static_cast<size_t>(state.range(0))) + tail;
    const int caret = static_cast<int>(text.size()) - 2;
    for (auto _ : state) benchmark::DoNotOptimize(documents::CursorLanguageInText(text, caret, "page"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_InStyleBlock(benchmark::State& state) { Place(state, "<style>\r\np { margin: 0 }\r\n"); }
void BM_InPhpBlock(benchmark::State& state) { Place(state, "<?php\r\necho 'text';\r\n"); }
void BM_InMarkup(benchmark::State& state) { Place(state, "<div>text</div>\r\n"); }

std::string RealPage(size_t size) {
    std::ifstream in("/usr/share/doc/libjs-underscore/index.html", std::ios::binary);
    const std::string unit((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (unit.empty()) return Page(size);
    return bench::RepeatedText(unit, size);
}

// p50 and p99 of the answers at `count` random carets, in microseconds.
void Carets(benchmark::State& state, int count, bool typing, bool wholeText) {
    const std::string page = RealPage(static_cast<size_t>(state.range(0)));
    editor::TMemoSource model;
    model.Lines().SetTextStr(page);
    std::vector<double> times;
    for (auto _ : state) {
        std::mt19937 random(7);
        times.clear();
        for (int i = 0; i < count; ++i) {
            const int lines = model.GetLineCount();
            const int line = static_cast<int>(random() % static_cast<unsigned>(lines));
            const int column = static_cast<int>(random() % (model.LineStore().RawRef(line).size() + 1));
            model.SetCaretPos(column, line);
            if (typing) model.InsertText("x");
            documents::TCursorDocument doc;
            doc.Open = true;
            doc.FileName = "/site/page.html";
            doc.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
            if (wholeText) doc.Text = model.Lines().GetTextStr();
            else doc.Model = &model;
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(documents::GetCursorLanguageOf(doc, {}, -1));
            times.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(times.begin(), times.end());
    state.counters["p50_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[times.size() * 99 / 100];
    state.counters["max_us"] = times.back();
}

std::string Block(const std::string& open, const std::string& unit, const std::string& close, size_t size) {
    return bench::RepeatedText(unit, size, open) + close;
}

void BM_PlacedCarets(benchmark::State& state) {
    const size_t size = static_cast<size_t>(state.range(0));
    constexpr size_t kBlock = 256 << 10;
    const std::string script =
        Block("<script type=\"text/javascript\">\r\n",
              "  var s = 'a <b> \"c\"'; // note < here\r\n  if (a < b && c > d) { f(\"x\", s); }\r\n"
              "  /* block ? > % */ el.innerHTML = \"<p class='x'>\" + s + \"</p>\";\r\n",
              "</script>\r\n", kBlock);
    const std::string style = Block("<style type=\"text/css\">\r\n",
                                    "p.note > a:hover { color: #f00; content: \"<\"; } /* a > b */\r\n", "</style>\r\n",
                                    kBlock);
    const std::string php = Block("<?php\r\n",
                                  "  $s = 'a <b> \"c\"'; // a comment ?\r\n  if ($a < $b) { echo \"<p>$s</p>\"; }\r\n"
                                  "  /* a comment, 'quoted' */ $t = array('k' => \"v\");\r\n",
                                  "?>\r\n", kBlock);
    const std::string filler = RealPage(size / 4);
    const std::string page = filler + script + filler + style + filler + php + filler;
    const size_t scriptAt = filler.size(), styleAt = 2 * filler.size() + script.size(),
                 phpAt = 3 * filler.size() + script.size() + style.size();
    std::vector<std::pair<const char*, std::pair<size_t, size_t>>> places = {
        {"end", {page.size() - page.size() / 100, page.size()}},
        {"start", {0, page.size() / 100}},
        {"middle", {page.size() / 2 - page.size() / 200, page.size() / 2 + page.size() / 200}},
        {"script", {scriptAt + 40, scriptAt + script.size() - 12}},
        {"style", {styleAt + 30, styleAt + style.size() - 11}},
        {"php", {phpAt + 8, phpAt + php.size() - 5}},
    };
    std::vector<size_t> feeds;  // where the LFs of the CR LF pairs stand
    for (size_t at = page.find('\n'); at != std::string::npos; at = page.find('\n', at + 1)) feeds.push_back(at);
    std::vector<std::vector<double>> times(places.size());
    double first = 0;
    for (auto _ : state) {
        editor::TMemoSource model;
        model.Lines().SetTextStr(page);
        std::mt19937 random(11);
        bool firstDone = false;
        for (size_t k = 0; k < places.size(); ++k) {
            times[k].clear();
            const auto [from, to] = places[k].second;
            for (int i = 0; i < 2000; ++i) {
                const size_t byteAt = from + random() % (to - from);
                // The caret at the same place of the model (CR LF counted once).
                const size_t breaks = static_cast<size_t>(std::lower_bound(feeds.begin(), feeds.end(), byteAt) - feeds.begin());
                model.SetCaretPoint(editor::OffsetToPoint(model, static_cast<int64_t>(byteAt - breaks)));
                documents::TCursorDocument doc;
                doc.Open = true;
                doc.FileName = "/site/page.php";
                doc.Model = &model;
                doc.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(documents::GetCursorLanguageOf(doc, {}, -1));
                const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                if (!firstDone) {
                    first = us;
                    firstDone = true;
                } else {
                    times[k].push_back(us);
                }
            }
        }
    }
    for (size_t k = 0; k < places.size(); ++k) {
        std::vector<double>& t = times[k];
        std::sort(t.begin(), t.end());
        const std::string name = places[k].first;
        state.counters[name + "_p50_us"] = t[t.size() / 2];
        state.counters[name + "_p99_us"] = t[t.size() * 99 / 100];
        state.counters[name + "_max_us"] = t.back();
    }
    state.counters["first_us"] = first;
}

// A PHP file that is one block from its "<?php" to its end (a large library): p50, p99 and
// max of 2,000 random carets, then of 2,000 carets each after a key typed at it, then of
// 200 carets each after a line break typed at it ("breaking": the lines below move).
void BM_PhpFileCarets(benchmark::State& state) {
    const std::string php = Block("<?php\r\n",
                                  "  $s = 'a <b> \"c\"'; // a comment ?\r\n  if ($a < $b) { echo \"<p>$s</p>\"; }\r\n"
                                  "  /* a comment, 'quoted' */ $t = array('k' => \"v\");\r\n",
                                  "", static_cast<size_t>(state.range(0)));
    constexpr int kPhases = 3;
    const char* const names[kPhases] = {"carets", "typing", "breaking"};
    const char* const keys[kPhases] = {nullptr, "x", "\r\n"};
    const int counts[kPhases] = {2000, 2000, 200};
    std::vector<double> times[kPhases], cpuTimes[kPhases];
    double first = 0;
    for (auto _ : state) {
        editor::TMemoSource model;
        model.Lines().SetTextStr(php);
        std::mt19937 random(13);
        for (int phase = 0; phase < kPhases; ++phase) {
            times[phase].clear();
            cpuTimes[phase].clear();
            for (int i = 0; i < counts[phase]; ++i) {
                const int line = 1 + static_cast<int>(random() % static_cast<unsigned>(model.GetLineCount() - 1));
                const int column = static_cast<int>(random() % (model.LineStore().RawRef(line).size() + 1));
                model.SetCaretPos(column, line);
                if (keys[phase]) model.InsertText(keys[phase]);
                documents::TCursorDocument doc;
                doc.Open = true;
                doc.FileName = "/site/library.php";
                doc.Model = &model;
                doc.Caret = static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint()));
                const double cpuStart = CursorLanguageThreadCpuUs();
                const auto start = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(documents::GetCursorLanguageOf(doc, {}, -1));
                const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
                const double cpuUs = CursorLanguageThreadCpuUs() - cpuStart;
                if (phase == 0 && i == 0) {
                    first = us;
                } else {
                    times[phase].push_back(us);
                    cpuTimes[phase].push_back(cpuUs);
                }
            }
        }
    }
    for (int phase = 0; phase < kPhases; ++phase) {
        std::vector<double>& t = times[phase];
        std::sort(t.begin(), t.end());
        const std::string name = names[phase];
        state.counters[name + "_p50_us"] = t[t.size() / 2];
        state.counters[name + "_p99_us"] = t[t.size() * 99 / 100];
        state.counters[name + "_max_us"] = t.back();
        std::vector<double>& c = cpuTimes[phase];
        std::sort(c.begin(), c.end());
        state.counters[name + "_cpu_p50_us"] = c[c.size() / 2];
        state.counters[name + "_cpu_p99_us"] = c[c.size() * 99 / 100];
    }
    state.counters["first_us"] = first;
}

void BM_RandomCarets(benchmark::State& state) { Carets(state, 10000, false, false); }
void BM_TypingCarets(benchmark::State& state) { Carets(state, 10000, true, false); }
void BM_WholeTextCarets(benchmark::State& state) { Carets(state, 50, false, true); }

BENCHMARK(BM_PlacedCarets)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PhpFileCarets)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RandomCarets)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_TypingCarets)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeTextCarets)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InStyleBlock)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InPhpBlock)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InMarkup)->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    platform::KeepFreedHeapMemory();  // as the program does
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
