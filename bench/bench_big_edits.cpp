// Whole-page commands on the text model beside Scintilla's document (QScintilla, offscreen,
// no view notices on either side): select all, delete of everything selected and its undo,
// and Replace all of a common word with its undo, on 1 to 10 MB of markup. Figures are
// CPU seconds of the process; compare each Vorlan row with its Scintilla twin.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include "documents/search_engine.h"
#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"

namespace {

using editor::TMemoSource;
using Sci = QsciScintillaBase;

// Markup of about `megabytes` MB with CR LF breaks and lines of mixed length; "the" occurs
// about once per 95 bytes.
std::string Page(int megabytes) {
    std::string s;
    const size_t size = static_cast<size_t>(megabytes) << 20;
    s.reserve(size + 4096);
    for (int i = 0; s.size() < size; ++i) {
        const std::string n = std::to_string(i);
        s += "<div class=\"item\" id=\"n" + n + "\">\r\n";
        s += "  <h2>Heading " + n + " of the list</h2>\r\n";
        s += "  <p>Lorem ipsum dolor sit amet, the <a href=\"/page/" + n + ".html\">link</a> and the rest.</p>\r\n";
        s += "</div>\r\n";
    }
    return s;
}

const std::string& PageOf(int megabytes) {
    static std::string pages[11];
    std::string& page = pages[megabytes];
    if (page.empty()) page = Page(megabytes);
    return page;
}

std::unique_ptr<QsciScintilla> NewScintilla(const std::string& text) {
    auto sci = std::make_unique<QsciScintilla>();
    sci->SendScintilla(Sci::SCI_SETCODEPAGE, 0UL);
    sci->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0UL);
    sci->SendScintilla(Sci::SCI_SETTEXT, text.c_str());
    sci->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
    return sci;
}

std::unique_ptr<TMemoSource> NewModel(const std::string& text) {
    auto model = std::make_unique<TMemoSource>();
    model->Lines().SetTextStr(std::string_view(text));
    return model;
}

enum Step { kSelectAll, kDelete, kUndoDelete, kReplaceAll, kUndoReplace };

// CPU seconds of the process (the machine is shared: wall time would count the others).
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Each step runs on a fresh text; what leads up to it is not timed.
void BM_Vorlan(benchmark::State& state, Step step) {
    const std::string& text = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = NewModel(text);
        documents::TSearchEngine engine(*model);
        documents::TFindOptions o;
        o.Text = "the";
        o.Replacement = "THE";
        o.CaseSensitive = true;
        o.Direction = documents::TSearchDirection::Everywhere;
        int count = 0;
        if (step > kSelectAll && step <= kUndoDelete) model->SelectAll();
        if (step == kUndoDelete) model->DeleteSelection();
        if (step == kUndoReplace) engine.ReplaceAll(o, false, count);
        const double start = CpuSeconds();
        switch (step) {
        case kSelectAll: model->SelectAll(); break;
        case kDelete: model->DeleteSelection(); break;
        case kUndoDelete: model->Undo(); break;
        case kReplaceAll: engine.ReplaceAll(o, false, count); break;
        case kUndoReplace: model->Undo(); break;
        }
        const double cpu = CpuSeconds() - start;
        if ((step == kDelete && model->GetLineCount() > 1) ||
            ((step == kUndoDelete || step == kUndoReplace) && model->Lines().GetTextStr().size() + 2 < text.size()))
            state.SkipWithError("the step did not do its work");
        state.counters["hits"] = count;
        model.reset();
        state.ResumeTiming();
        state.SetIterationTime(cpu);
    }
}

// Every line coloured from where the colouring stands, and the bracket lists settled: what
// the window's colouring ahead and its bracket pair do while the program waits.
void ColourAll(TMemoSource& model) {
    model.Colouring().ParseAhead(model.GetLineCount());
    model.Colouring().Braces();
}

// The delete and its undo on a page coloured to its end (the HTML+PHP scheme, bracket lists
// kept), each timed with the colouring it leaves to do: the lines an undo puts back cost
// their parse unless they come back coloured.
void BM_VorlanColoured(benchmark::State& state, Step step) {
    const std::string& text = PageOf(static_cast<int>(state.range(0)));
    editor::TSyntaxParser parser;
    parser.SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
    parser.Changed();
    for (auto _ : state) {
        state.PauseTiming();
        auto model = NewModel(text);
        model->SetSyntaxParser(&parser);
        model->SetTrackBrackets(true);
        ColourAll(*model);
        model->SelectAll();
        if (step == kUndoDelete) {
            model->DeleteSelection();
            ColourAll(*model);
        }
        const double start = CpuSeconds();
        if (step == kDelete) model->DeleteSelection();
        else model->Undo();
        ColourAll(*model);
        const double cpu = CpuSeconds() - start;
        if ((step == kDelete && model->GetLineCount() > 1) ||
            (step == kUndoDelete && model->Lines().GetTextStr().size() + 2 < text.size()))
            state.SkipWithError("the step did not do its work");
        model.reset();
        state.ResumeTiming();
        state.SetIterationTime(cpu);
    }
}

// A key typed after Ctrl+Z of a page's paste: the undo left the page's line records in the
// redo list, and the key clears that list. The main thread's CPU (what the key waits for).
void BM_VorlanKeyAfterUndoOfPaste(benchmark::State& state) {
    const std::string& text = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = NewModel("");
        model->InsertText(text);
        model->Undo();
        timespec t0{}, t1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t0);
        model->InsertText("x");
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t1);
        const double cpu = static_cast<double>(t1.tv_sec - t0.tv_sec) + static_cast<double>(t1.tv_nsec - t0.tv_nsec) / 1e9;
        if (model->Lines().GetTextStr() != "x") state.SkipWithError("the step did not do its work");
        model.reset();
        state.ResumeTiming();
        state.SetIterationTime(cpu);
    }
}

void BM_Scintilla(benchmark::State& state, Step step) {
    const std::string& text = PageOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto sci = NewScintilla(text);
        auto replaceAll = [&] {
            // As an editor's Replace all does it: one undo action, target searches.
            long count = 0;
            sci->SendScintilla(Sci::SCI_BEGINUNDOACTION);
            sci->SendScintilla(Sci::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(Sci::SCFIND_MATCHCASE));
            long from = 0;
            for (;;) {
                sci->SendScintilla(Sci::SCI_SETTARGETSTART, static_cast<unsigned long>(from));
                sci->SendScintilla(Sci::SCI_SETTARGETEND, static_cast<unsigned long>(sci->SendScintilla(Sci::SCI_GETLENGTH)));
                if (sci->SendScintilla(Sci::SCI_SEARCHINTARGET, 3UL, "the") < 0) break;
                sci->SendScintilla(Sci::SCI_REPLACETARGET, 3UL, "THE");
                from = sci->SendScintilla(Sci::SCI_GETTARGETEND);
                ++count;
            }
            sci->SendScintilla(Sci::SCI_ENDUNDOACTION);
            return count;
        };
        long count = 0;
        if (step > kSelectAll && step <= kUndoDelete) sci->SendScintilla(Sci::SCI_SELECTALL);
        if (step == kUndoDelete) sci->SendScintilla(Sci::SCI_CLEAR);
        if (step == kUndoReplace) count = replaceAll();
        const double start = CpuSeconds();
        switch (step) {
        case kSelectAll: sci->SendScintilla(Sci::SCI_SELECTALL); break;
        case kDelete: sci->SendScintilla(Sci::SCI_CLEAR); break;
        case kUndoDelete: sci->SendScintilla(Sci::SCI_UNDO); break;
        case kReplaceAll: count = replaceAll(); break;
        case kUndoReplace: sci->SendScintilla(Sci::SCI_UNDO); break;
        }
        const double cpu = CpuSeconds() - start;
        state.counters["hits"] = static_cast<double>(count);
        sci.reset();
        state.ResumeTiming();
        state.SetIterationTime(cpu);
    }
}

} // namespace

#define VORLAN_STEP(step)                                                                          \
    BENCHMARK_CAPTURE(BM_Vorlan, step, step)->Arg(1)->Arg(10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(BM_Scintilla, step, step)->Arg(1)->Arg(10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
VORLAN_STEP(kSelectAll)
VORLAN_STEP(kDelete)
VORLAN_STEP(kUndoDelete)
VORLAN_STEP(kReplaceAll)
VORLAN_STEP(kUndoReplace)
BENCHMARK_CAPTURE(BM_VorlanColoured, kDelete, kDelete)->Arg(10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_VorlanColoured, kUndoDelete, kUndoDelete)->Arg(10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VorlanKeyAfterUndoOfPaste)->Arg(10)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Created here, not in a function static: it must outlive the documents it serves.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
