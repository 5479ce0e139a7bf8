// Matching-bracket search of the program's editor control on a 1 MB page: the caret next
// to a bracket whose partner is far away, and inside text enclosed by nothing (every kind
// searched back to the start), with and without skipping strings and comments.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/view/bracket_match.h"
#include "platform/locations.h"

namespace {

// About 1 MB of script: one function wrapping 20,000 lines.
std::string PageText() {
    std::string text = "function all() {\r\n";
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += "  var x" + std::to_string(i) + " = f(\"(\" + a[" + std::to_string(i) + "]); // ) note\r\n";
    text += "}\r\nvar tail = 1;";
    return text;
}

std::unique_ptr<editor::TSyntaxParser> ScriptParser() {
    auto parser = std::make_unique<editor::TSyntaxParser>();
    parser->SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "JavaScript.sch").string());
    parser->Changed();
    return parser;
}

void Run(benchmark::State& state, editor::TPoint caret, bool excludeComments) {
    static const std::string text = PageText();
    static const auto parser = ScriptParser();
    editor::TMemoSource model;
    model.Lines().SetTextStr(text);
    if (excludeComments) model.SetSyntaxParser(parser.get());
    if (caret.Y < 0) caret.Y = model.GetLineCount() + caret.Y;
    model.SetCaretPoint(caret);
    editor::TBracketMatchOptions options;
    options.ExcludeComments = excludeComments;
    for (auto _ : state) benchmark::DoNotOptimize(editor::MatchBracketsAtCaret(model, options));
    model.SetSyntaxParser(nullptr);
}

// After the opening brace of the function: its partner is 1 MB further on.
void BM_BracketPairAcrossThePage(benchmark::State& state) { Run(state, {16, 0}, state.range(0) != 0); }
BENCHMARK(BM_BracketPairAcrossThePage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// In the last line, enclosed by nothing: every kind is searched back to the start.
void BM_NoEnclosingBracket(benchmark::State& state) { Run(state, {5, -1}, state.range(0) != 0); }
BENCHMARK(BM_NoEnclosingBracket)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
