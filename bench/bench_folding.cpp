// The folding job over a document of 100,000 lines, next to colouring the same text.
#include <string>

#include <benchmark/benchmark.h>

#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/view/folding_job.h"

namespace {

using namespace editor;

// Blocks of "{" and "}" nested three deep, with a comment and a string now and then.
std::string Document(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) {
        switch (i % 10) {
        case 0: text += "function f" + std::to_string(i) + "() {"; break;
        case 1: text += "  if (x) {"; break;
        case 2: text += "    while (y) { z(); }"; break;
        case 3: text += "    $s = \"text { not a block }\";"; break;
        case 4: text += "    /* comment } */"; break;
        case 5: text += "  }"; break;
        case 9: text += "}"; break;
        default: text += "  call($a, $b);"; break;
        }
        text += "\r\n";
    }
    return text;
}

// Built out of line: inlined into its caller, GCC 12 warns about the string copies.
[[gnu::noinline]] TKeywordSetEx FoldSet(const std::string& name, const std::string& words) {
    TKeywordSetEx set;
    set.Name = name;
    set.Keywords = words;
    set.Tokens = std::to_string(12);  // symbol tokens
    return set;
}

void UseBraces(TSyntaxParser& parser) {
    TSyntaxScheme& scheme = parser.SyntaxScheme();
    TSyntaxBlock b = scheme.SyntaxBlocks[0];
    b.UseExpandTokens = true;
    b.ExpandTokens = {FoldSet("Start Tokens", "{"), FoldSet("End Tokens", "}")};
    scheme.SyntaxBlocks[0].Assign(b);
    scheme.SyntaxVersion = 3;
    scheme.Changed();
    parser.Changed();
}

struct Fixture {
    Fixture() {
        UseBraces(parser);
        model.Lines().SetTextStr(Document(100000));
        model.SetSyntaxParser(&parser);
    }
    ~Fixture() { model.SetSyntaxParser(nullptr); }
    TSyntaxParser parser;
    TMemoSource model;
};

void BM_FoldingJob100k(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) RebuildFoldMarks(f.model);
    state.SetItemsProcessed(state.iterations() * f.model.GetLineCount());
}
BENCHMARK(BM_FoldingJob100k)->Unit(benchmark::kMillisecond);

void BM_Colouring100k(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.model.ResetLineStates();
        f.model.ParseUpTo(f.model.GetLineCount() - 1, true);
    }
    state.SetItemsProcessed(state.iterations() * f.model.GetLineCount());
}
BENCHMARK(BM_Colouring100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
