// The text model against Scintilla's document (through QScintilla, offscreen): loading a
// 50 MB HTML text, 10,000 one-character inserts and deletes in its middle, undoing all
// of them, and offset conversions at its end. Compare each Vorlan figure with its
// Scintilla twin.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>
#include <Qsci/qsciscintilla.h>

#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace {

using editor::TMemoSource;
using Sci = QsciScintillaBase;

// Each of these is an insert and a delete, so one call of EditVorlan or EditScintilla makes 20,000
// changes and leaves the text as it found it.
constexpr int kEdits = 10000;

// About 50 MB of indented markup with lines of mixed length.
const std::string& Html() {
    // Built on the first call and kept until the program ends. The load benchmarks call Html()
    // once before their loops so that this work is not timed.
    static const std::string text = [] {
        std::string s;
        // The loop stops at the first block that reaches 50 MB, so the overshoot is less than one
        // block and the 2 MB to spare also hold the closing tags: the string never has to move
        // while it grows.
        s.reserve(52u << 20);
        s += "<!DOCTYPE html>\n<html>\n<body>\n";
        // The size is tested only between blocks, so the text cannot end inside an item. Each pass
        // adds five lines.
        for (int i = 0; s.size() < (50u << 20); ++i) {
            s += "  <div class=\"item\" id=\"n" + std::to_string(i) + "\">\n";
            s += "    <h2>Heading number " + std::to_string(i) + "</h2>\n";
            s += "    <p>Lorem ipsum dolor sit amet, <a href=\"/page/" + std::to_string(i) +
                 ".html\">consectetur</a> adipiscing elit.</p>\n";
            s += "    <img src=\"img/" + std::to_string(i % 97) + ".png\" alt=\"\">\n";
            s += "  </div>\n";
        }
        s += "</body>\n</html>\n";
        return s;
    }();
    return text;
}

// About 10 MB of tab-indented PHP and markup, as editors save it with tabs kept.
const std::string& TabIndented() {
    static const std::string text = [] {
        std::string s;
        s.reserve(11u << 20);
        for (int i = 0; s.size() < (10u << 20); ++i) {
            const std::string n = std::to_string(i);
            s += "\tfunction item_" + n + "( $args ) {\n";
            s += "\t\tif ( isset( $args['id'] ) && $args['id'] > " + n + " ) {\n";
            s += "\t\t\t$out .= '<li class=\"item\">' . esc_html( $args['title'] ) . '</li>';\n";
            // The second tab group stands inside the line, after the statement, so a loader meets
            // tabs beyond the indentation too.
            s += "\t\t\t\treturn $out;\t// done\n";
            // The second break makes an empty line, so a block is eight lines.
            s += "\t\t}\n\n";
            s += "\t\t<div class=\"row\">\t<span>" + n + "</span></div>\n";
            s += "\t}\n";
        }
        return s;
    }();
    return text;
}

// Made on first use, so a run that picks only the Vorlan benchmarks starts no Qt application.
// QApplication keeps references to argc and argv, which must therefore live as long as it does:
// hence the statics. The object is never deleted.
QApplication& App() {
    static int argc = 1;
    static char name[] = "bench_text_model";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Must come before the constructor, which reads the variable. The last argument, 0, keeps
        // a platform already set in the environment.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

// A widget cannot be made before the application object exists, so App() comes first.
std::unique_ptr<QsciScintilla> NewScintilla() {
    App();
    auto sci = std::make_unique<QsciScintilla>();
    sci->SendScintilla(Sci::SCI_SETCODEPAGE, 0UL);  // 8-bit text, as the model holds it
    // The document alone: the widget's own handling of every change notice would cost
    // more than the change (the model has no view attached either).
    sci->SendScintilla(Sci::SCI_SETMODEVENTMASK, 0UL);
    return sci;
}

void LoadVorlan(TMemoSource& model) { model.Lines().SetTextStr(std::string_view(Html())); }
// SCI_SETTEXT reads up to the first zero byte; the markup has none. Setting the text is itself an
// undoable step, so the buffer is emptied afterwards: otherwise the loop in BM_UndoAll_Scintilla
// would go on to take back the loaded page.
void LoadScintilla(QsciScintilla& sci) {
    sci.SendScintilla(Sci::SCI_SETTEXT, Html().c_str());
    sci.SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
}

void EditVorlan(TMemoSource& model, int line) {
    for (int i = 0; i < kEdits; ++i) {
        // Set anew in every pass, so each pair of edits starts from the same place wherever the
        // last pair left the caret. The 10 matches the + 10 that the Scintilla twins add to the
        // line's start.
        model.SetCaretPos(10, line);
        model.InsertAtCaret("x");
        model.DeleteAtCaret(1);
    }
}

void EditScintilla(QsciScintilla& sci, long position) {
    for (int i = 0; i < kEdits; ++i) {
        sci.SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(position), "x");
        // Deletes the byte just inserted at the same position, so `position` stays right for every
        // pass. The casts here and above choose among the overloads of SendScintilla.
        sci.SendScintilla(Sci::SCI_DELETERANGE, static_cast<unsigned long>(position), 1L);
    }
}

void BM_Load_Vorlan(benchmark::State& state) {
    Html();
    for (auto _ : state) {
        auto model = std::make_unique<TMemoSource>();
        LoadVorlan(*model);
        // Asked for inside the timed span, as in the Scintilla twin, so work put off until the
        // first question about lines would be counted.
        benchmark::DoNotOptimize(model->GetLineCount());
        state.PauseTiming();  // freeing is not loading
        model.reset();
        state.ResumeTiming();
    }
}

void BM_Load_Scintilla(benchmark::State& state) {
    Html();
    for (auto _ : state) {
        // Creating the widget is preparation, so the clock stands still until the load begins.
        state.PauseTiming();
        auto sci = NewScintilla();
        state.ResumeTiming();
        LoadScintilla(*sci);
        benchmark::DoNotOptimize(sci->SendScintilla(Sci::SCI_GETLINECOUNT));
        state.PauseTiming();
        sci.reset();
        state.ResumeTiming();
    }
}

void BM_LoadTabIndented_Vorlan(benchmark::State& state) {
    TabIndented();
    for (auto _ : state) {
        auto model = std::make_unique<TMemoSource>();
        model->Lines().SetTextStr(std::string_view(TabIndented()));
        benchmark::DoNotOptimize(model->GetLineCount());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}

void BM_LoadTabIndented_Scintilla(benchmark::State& state) {
    TabIndented();
    for (auto _ : state) {
        state.PauseTiming();
        auto sci = NewScintilla();
        state.ResumeTiming();
        // The same two messages as in LoadScintilla, which can load only Html().
        sci->SendScintilla(Sci::SCI_SETTEXT, TabIndented().c_str());
        sci->SendScintilla(Sci::SCI_EMPTYUNDOBUFFER);
        benchmark::DoNotOptimize(sci->SendScintilla(Sci::SCI_GETLINECOUNT));
        state.PauseTiming();
        sci.reset();
        state.ResumeTiming();
    }
}

void BM_InsertDeleteMiddle_Vorlan(benchmark::State& state) {
    TMemoSource model;
    LoadVorlan(model);
    // One-character edits add and remove no line, so this index holds for all iterations.
    const int middle = model.GetLineCount() / 2;
    for (auto _ : state) EditVorlan(model, middle);
}

void BM_InsertDeleteMiddle_Scintilla(benchmark::State& state) {
    auto sci = NewScintilla();
    LoadScintilla(*sci);
    // The start of the middle line plus 10 bytes. It can be worked out once because every pair of
    // edits restores the text.
    const long middle = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, sci->SendScintilla(Sci::SCI_GETLINECOUNT) / 2) + 10;
    for (auto _ : state) EditScintilla(*sci, middle);
}

void BM_UndoAll_Vorlan(benchmark::State& state) {
    TMemoSource model;
    LoadVorlan(model);
    const int middle = model.GetLineCount() / 2;
    // Only the undoing is timed. It runs until CanUndo says no instead of counting to 20,000, so
    // it does not depend on how edits are grouped into steps, and the next iteration starts with
    // nothing left to undo.
    for (auto _ : state) {
        state.PauseTiming();
        EditVorlan(model, middle);
        state.ResumeTiming();
        while (model.CanUndo()) model.Undo();
    }
}

void BM_UndoAll_Scintilla(benchmark::State& state) {
    auto sci = NewScintilla();
    LoadScintilla(*sci);
    const long middle = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, sci->SendScintilla(Sci::SCI_GETLINECOUNT) / 2) + 10;
    for (auto _ : state) {
        state.PauseTiming();
        EditScintilla(*sci, middle);
        state.ResumeTiming();
        while (sci->SendScintilla(Sci::SCI_CANUNDO)) sci->SendScintilla(Sci::SCI_UNDO);
    }
}

// Both directions at the last line; with an edit in the middle before each batch, so
// that cached line starts must follow changes.
void BM_OffsetsAtEnd_Vorlan(benchmark::State& state) {
    TMemoSource model;
    LoadVorlan(model);
    const int last = model.GetLineCount() - 2;
    // Arg(0) converts in an unchanged text, Arg(1) edits before each batch of 100; the edit is
    // then part of the measured time.
    const bool edit = state.range(0) != 0;
    for (auto _ : state) {
        if (edit) {
            model.SetCaretPos(3, last / 2);
            // This character is never taken back, so the line grows by one in each iteration. No
            // line is added, so `last` still holds.
            model.InsertAtCaret("x");
        }
        for (int i = 0; i < 100; ++i) {
            // The point is given as column, then line. The offset goes straight back through
            // OffsetToPoint, so one pass measures both directions.
            const int64_t offset = editor::GetLinearOffset(model, {5, last - i});
            benchmark::DoNotOptimize(editor::OffsetToPoint(model, offset + 1));
        }
    }
}

void BM_OffsetsAtEnd_Scintilla(benchmark::State& state) {
    auto sci = NewScintilla();
    LoadScintilla(*sci);
    const long last = sci->SendScintilla(Sci::SCI_GETLINECOUNT) - 2;
    const bool edit = state.range(0) != 0;
    for (auto _ : state) {
        if (edit) {
            const long at = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last / 2)) + 3;
            sci->SendScintilla(Sci::SCI_INSERTTEXT, static_cast<uintptr_t>(at), "x");
        }
        for (int i = 0; i < 100; ++i) {
            // The shortest of the lines visited has 7 characters, so 5, and 6 with the + 1 below,
            // stay inside the line and the way back must find line last - i.
            const long offset = sci->SendScintilla(Sci::SCI_POSITIONFROMLINE, static_cast<unsigned long>(last - i)) + 5;
            benchmark::DoNotOptimize(sci->SendScintilla(Sci::SCI_LINEFROMPOSITION, static_cast<unsigned long>(offset + 1)));
        }
    }
}

// The count is fixed because one pass is already long: a whole load or 20,000 edits.
BENCHMARK(BM_Load_Vorlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Load_Scintilla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadTabIndented_Vorlan)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LoadTabIndented_Scintilla)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_InsertDeleteMiddle_Vorlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InsertDeleteMiddle_Scintilla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoAll_Vorlan)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UndoAll_Scintilla)->Unit(benchmark::kMillisecond)->Iterations(3);
// One pass is just 100 conversions, so the library chooses the number of iterations here.
BENCHMARK(BM_OffsetsAtEnd_Vorlan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OffsetsAtEnd_Scintilla)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
