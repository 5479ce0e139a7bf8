// The editor control against Scintilla's Qt widget on 10 MB pages, offscreen: setting the
// text until the first full paint, one keystroke near the end with its repaint, and paging
// down to the end. Argument 0 is a generated HTML+PHP page, 1 real PHP (the sources of the
// PHP libraries scripts/install-deps installs, repeated up to the size). BM_Ratios reports
// peer time over ours.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench_big_page.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/ui/editor_widget.h"
#include "platform/locations.h"

namespace {

using bench::Clock;
using bench::Key;
using bench::Seconds;

const std::string& Document(int which = 0) { return bench::BigPage(which); }

// Scintilla takes the text as UTF-16; both pages are taken byte for byte.
const QString& DocumentQ(int which = 0) {
    static const QString texts[2] = {
        QString::fromLatin1(Document(0).data(), static_cast<int>(Document(0).size())),
        QString::fromLatin1(Document(1).data(), static_cast<int>(Document(1).size()))};
    return texts[which];
}

editor::TSyntaxParser& Parser() {
    static editor::TSyntaxParser parser;
    static const bool loaded = [] {
        parser.SyntaxScheme().LoadFromFile(
            (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
        parser.Changed();
        return true;
    }();
    (void)loaded;
    return parser;
}

std::unique_ptr<editor::TDCMemo> MakeOwn() {
    auto memo = std::make_unique<editor::TDCMemo>();
    memo->resize(bench::kPageWidth, bench::kPageHeight);
    editor::TMemoOptions o = memo->Options();
    o.Include(editor::moDrawGutter);
    o.Include(editor::moLineNumbers);
    memo->SetOptions(o);
    memo->SetScrollBars(editor::ssBoth);
    memo->SetSyntaxParser(&Parser());
    memo->show();
    QApplication::processEvents();
    return memo;
}

// Mean seconds per run.
double gOwnOpen[2] = {}, gPeerOpen[2] = {};
double gOwnKey = 0, gPeerKey = 0, gOwnPages = 0, gPeerPages = 0;

void BM_OwnOpenToFirstPaint(benchmark::State& state) {
    const int which = static_cast<int>(state.range(0));
    Document(which);
    auto memo = MakeOwn();
    for (auto _ : state) {
        const auto start = Clock::now();
        memo->Source().Lines().SetTextStr(Document(which));
        benchmark::DoNotOptimize(memo->grab());
        gOwnOpen[which] += Seconds(start) / static_cast<double>(state.max_iterations);
        state.PauseTiming();
        memo->Source().Lines().SetTextStr("");
        state.ResumeTiming();
    }
}

void BM_ScintillaOpenToFirstPaint(benchmark::State& state) {
    QsciLexerHTML lexer;
    const int which = static_cast<int>(state.range(0));
    DocumentQ(which);
    auto sci = bench::MakeScintilla(lexer);
    for (auto _ : state) {
        const auto start = Clock::now();
        sci->setText(DocumentQ(which));
        benchmark::DoNotOptimize(sci->grab());
        gPeerOpen[which] += Seconds(start) / static_cast<double>(state.max_iterations);
        state.PauseTiming();
        sci->setText(QString());
        state.ResumeTiming();
    }
}

void BM_OwnKeystrokeNearEnd(benchmark::State& state) {
    auto memo = MakeOwn();
    memo->Source().Lines().SetTextStr(Document());
    memo->setFocus();
    memo->View().SetFocused(true);
    memo->Source().SetCaretPos(10, memo->Source().GetLineCount() - 20);
    QApplication::processEvents();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Key(memo.get(), Qt::Key_X, Qt::NoModifier, "x");
        QApplication::processEvents();
        total += Seconds(start);
    }
    gOwnKey = total / static_cast<double>(state.iterations());
}

// 200 characters typed at the end of the last line of the page, each timed from the key
// to the end of its repaint; the line grows past the right edge, so the view scrolls
// sideways on the way. Reports the median, the 99th percentile, the largest, and how
// many paints covered the whole width of the text area.
void BM_OwnTypingAtTheEndOfThePage(benchmark::State& state) {
    auto memo = MakeOwn();
    memo->Source().Lines().SetTextStr(Document(static_cast<int>(state.range(0))));
    memo->setFocus();
    memo->View().SetFocused(true);
    bench::TypingFigures f;
    bench::TypeAtTheLastLineRounds(state, *memo, 200, f, [] {}, [&] {
        for (int i = 0; i < 200; ++i) memo->Source().Undo();
    });
    f.Report(state);
}

void BM_ScintillaKeystrokeNearEnd(benchmark::State& state) {
    QsciLexerHTML lexer;
    auto sci = bench::MakeScintilla(lexer);
    sci->setText(DocumentQ());
    sci->setFocus();
    sci->setCursorPosition(sci->lines() - 20, 10);
    sci->ensureCursorVisible();
    QApplication::processEvents();
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        Key(sci->viewport(), Qt::Key_X, Qt::NoModifier, "x");
        QApplication::processEvents();
        total += Seconds(start);
    }
    gPeerKey = total / static_cast<double>(state.iterations());
}

void BM_OwnPageDownToEnd(benchmark::State& state) {
    auto memo = MakeOwn();
    memo->Source().Lines().SetTextStr(Document());
    memo->View().SetFocused(true);
    QApplication::processEvents();
    for (auto _ : state) {
        memo->Source().SetCaretPos(0, 0);
        memo->SetTopLine(0);
        QApplication::processEvents();
        const auto start = Clock::now();
        int pages = 0;
        while (memo->Source().GetCaretLine() < memo->Source().GetLineCount() - 1) {
            Key(memo.get(), Qt::Key_PageDown);
            QApplication::processEvents();
            ++pages;
        }
        gOwnPages = Seconds(start);
        state.counters["pages"] = pages;
    }
}

void BM_ScintillaPageDownToEnd(benchmark::State& state) {
    QsciLexerHTML lexer;
    auto sci = bench::MakeScintilla(lexer);
    sci->setText(DocumentQ());
    QApplication::processEvents();
    for (auto _ : state) {
        sci->setCursorPosition(0, 0);
        sci->ensureCursorVisible();
        QApplication::processEvents();
        const auto start = Clock::now();
        int pages = 0, line = 0, index = 0;
        do {
            Key(sci->viewport(), Qt::Key_PageDown);
            QApplication::processEvents();
            ++pages;
            sci->getCursorPosition(&line, &index);
        } while (line < sci->lines() - 1);
        gPeerPages = Seconds(start);
        state.counters["pages"] = pages;
    }
}

// Runs last: Scintilla's time over ours (above 1: ours is faster).
void BM_Ratios(benchmark::State& state) {
    double sum = 0;
    for (auto _ : state) benchmark::DoNotOptimize(sum += gOwnOpen[0]);
    if (gOwnOpen[0] > 0) state.counters["open_scintilla_over_own"] = gPeerOpen[0] / gOwnOpen[0];
    if (gOwnOpen[1] > 0) state.counters["open_real_php_own_over_scintilla"] = gOwnOpen[1] / gPeerOpen[1];
    state.counters["own0"] = gOwnOpen[0]; state.counters["peer0"] = gPeerOpen[0];
    if (gOwnKey > 0) state.counters["key_scintilla_over_own"] = gPeerKey / gOwnKey;
    if (gOwnPages > 0) state.counters["pages_scintilla_over_own"] = gPeerPages / gOwnPages;
}

} // namespace

BENCHMARK(BM_OwnOpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScintillaOpenToFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OwnKeystrokeNearEnd)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_ScintillaKeystrokeNearEnd)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_OwnTypingAtTheEndOfThePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OwnPageDownToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScintillaPageDownToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Ratios)->Iterations(1);

// The application lives in main: a function-local static one would be destroyed after Qt's
// own statics and crash the program at exit.
int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
