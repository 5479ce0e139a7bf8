// Live spelling of a 1 MB Polish HTML page: every line checked and marked, next to
// hunspell's own command line listing the misspelt words of the same text.
#include <benchmark/benchmark.h>

#include "bench_temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "editor/model/memo_types.h"
#include "editor/spelling/live_spelling.h"
#include "editor/spelling/spell_config.h"
#include "platform/ansi_text.h"

namespace {

// The page as program text (Windows-1250 lines), about 1 MB.
const std::vector<std::string>& PageLines() {
    static const std::vector<std::string> lines = [] {
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        const char16_t* paragraphs[] = {
            u"<p>Pchnąć w tę łódź jeża lub ośm skrzyń fig, <b>zażółć</b> gęślą jaźń.</p>",
            u"<li><a href=\"strona.html\">Źródło</a> informacji o krzesłach i stołach</li>",
            u"<td class=\"x\">Wielki błond w tekście, ktury trzeba poprawić</td>",
            u"<p>Świętość, mąka, gęś i źdźbło trawy na łące przy drodze do miasta.</p>",
        };
        std::vector<std::string> result;
        size_t bytes = 0;
        for (size_t i = 0; bytes < 1024 * 1024; ++i) {
            result.push_back(platform::Utf16ToAnsi(paragraphs[i % 4]));
            bytes += result.back().size() + 2;
        }
        return result;
    }();
    return lines;
}

void BM_LiveSpellingWholePage(benchmark::State& state) {
    auto engine = editor::THunspellEngine::ForLanguage("pl_PL");
    const auto& lines = PageLines();
    size_t marked = 0;
    for (auto _ : state) {
        for (const auto& line : lines) {
            std::string attributes(line.size(), '\0');
            editor::DoLiveCheckSpelling(line, attributes, -1, true, engine.get());
            marked += static_cast<unsigned char>(attributes.back()) >> 7;
        }
    }
    benchmark::DoNotOptimize(marked);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 1024);
}
BENCHMARK(BM_LiveSpellingWholePage)->Unit(benchmark::kMillisecond)->Iterations(3);

// The visible part only: 60 lines, as a window shows them after a scroll.
void BM_LiveSpellingVisibleLines(benchmark::State& state) {
    auto engine = editor::THunspellEngine::ForLanguage("pl_PL");
    const auto& lines = PageLines();
    for (auto _ : state)
        for (size_t i = 0; i < 60; ++i) {
            std::string attributes(lines[i].size(), '\0');
            editor::DoLiveCheckSpelling(lines[i], attributes, -1, true, engine.get());
            benchmark::DoNotOptimize(attributes);
        }
}
BENCHMARK(BM_LiveSpellingVisibleLines)->Unit(benchmark::kMicrosecond);

// One line of 16 MB ("The quick brown fox jumps. " over and over): its first check whole, as
// when a page of one line is opened with its spelling on, and a key typed in its middle
// afterwards, checked around the key only.
void BM_LiveSpellingOneLongLine(benchmark::State& state) {
    auto engine = editor::THunspellEngine::ForLanguage("pl_PL");
    std::string line;
    while (line.size() < (16u << 20)) line += "The quick brown fox jumps. ";
    editor::TSpellOptions options;
    options.HTML = options.Internet = options.Repeated = options.Abbreviations = true;
    const bool whole = state.range(0) == 1;
    std::string attributes(line.size(), '\0');
    editor::TLineMarksKept kept;
    if (!whole) editor::LiveCheckLine(line, attributes, -1, options, engine.get(), {}, -1, &kept);
    size_t at = line.size() / 2;
    for (auto _ : state) {
        if (whole) {
            state.PauseTiming();
            kept = {};
            attributes.assign(line.size(), '\0');
            state.ResumeTiming();
        } else {
            // The key goes in as the line store puts it: the colours after it move along.
            line.insert(at, 1, 'q');
            attributes.insert(at, 1, '\0');
            kept.Before = static_cast<int>(at);
            kept.After = static_cast<int>(line.size() - at - 1);
            ++at;
        }
        editor::LiveCheckLine(line, attributes, -1, options, engine.get(), {}, -1, &kept);
        benchmark::DoNotOptimize(attributes.data());
    }
}
BENCHMARK(BM_LiveSpellingOneLongLine)->ArgName("whole")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// hunspell -l over the same text, markup skipped by its HTML mode (-H).
void BM_HunspellCommandLine(benchmark::State& state) {
    const std::filesystem::path file = bench::ProgramTempFolder() / "spelling.html";
    {
        std::ofstream out(file, std::ios::binary);
        for (const auto& line : PageLines()) {
            // The dictionary's own encoding, as hunspell reads it with -i.
            const std::u16string wide = platform::AnsiToUtf16(line);
            out << platform::Utf16ToAnsi(wide, 28592) << '\n';
        }
    }
    const std::string command = "hunspell -H -l -d pl_PL -i ISO-8859-2 < '" + file.string() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("hunspell command line failed");
            break;
        }
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_HunspellCommandLine)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
