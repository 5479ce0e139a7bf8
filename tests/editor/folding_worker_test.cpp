// Code folding after edits on a large page: the regions found by a worker from its kept
// copy of the page must equal those of the whole text, and writing only the changed fold
// fields must leave the model exactly as writing every line does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "editor/folding/folding_worker.h"
#include "editor/folding/web_folding.h"
#include "editor/model/kept_text_copy.h"
#include "editor/model/memo_source.h"

using namespace editor;

namespace {

struct TLineFold {
    bool foldable, expanded, collapsed;
    int level;
    bool operator==(const TLineFold&) const = default;
};

std::vector<TLineFold> FoldFields(TCustomMemoSource& model) {
    std::vector<TLineFold> out;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        const TStringItem* item = model.GetLineItem(i);
        out.push_back({item->HasFlag(lfFoldable), item->HasFlag(lfExpanded), item->HasFlag(lfCollapsed), item->FoldLevel});
    }
    return out;
}

std::vector<int> HiddenLines(TCustomMemoSource& model) {
    std::vector<int> out;
    for (int i = 0; i < model.HiddenLines().Count(); ++i) out.push_back(model.HiddenLines()[i]);
    return out;
}

std::string CrText(const TCustomMemoSource& model) {
    std::string out;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        if (i > 0) out += '\r';
        out += model.LineStore().RawRef(i);
    }
    return out;
}

// Random regions over n lines, nested, touching and starting on one line, levelled.
std::vector<TFoldRegion> RandomRegions(std::mt19937& random, int n, int count, int collapsedPercent) {
    std::vector<TFoldRegion> regions;
    for (int k = 0; k < count; ++k) {
        const int first = static_cast<int>(random() % static_cast<unsigned>(n - 1));
        const int span = 1 + static_cast<int>(random() % (random() % 4 == 0 ? static_cast<unsigned>(n) : 12u));
        regions.push_back({first, std::min(n - 1, first + span), 0, false});
    }
    NormaliseFoldRegions(regions);
    // A line's state is one for every region starting there, as when read from the model.
    std::vector<int> collapsedAt(static_cast<size_t>(n), -1);
    for (auto& r : regions) {
        int& c = collapsedAt[static_cast<size_t>(r.first)];
        if (c < 0) c = static_cast<int>(random() % 100) < collapsedPercent ? 1 : 0;
        r.collapsed = c == 1;
    }
    return regions;
}

// Over a run of random region sets, each written in both ways into its own model (which
// both hold the previous set's fields, collapsed regions and hidden lines), the fold fields,
// captions and hidden lines agree.
TEST(ChangedFoldRegions, LeaveTheModelAsWritingEveryLineDoes) {
    const int n = 160;
    std::string text;
    for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
    for (const int collapsedPercent : {0, 10, 50}) {
        std::mt19937 random(777u + static_cast<unsigned>(collapsedPercent));
        TMemoSource every, changed;
        every.Lines().SetTextStr(text);
        changed.Lines().SetTextStr(text);
        int changedRounds = 0, unchangedRounds = 0;
        std::vector<TFoldRegion> regions = RandomRegions(random, n, 40, collapsedPercent);
        for (int round = 0; round < 300; ++round) {
            // Most rounds change a few regions, as an edit does; some change none.
            if (round % 5 == 4) {
                regions = RandomRegions(random, n, static_cast<int>(random() % 60), collapsedPercent);
            } else if (round % 3 != 0) {
                std::vector<TFoldRegion> more = RandomRegions(random, n, 3, collapsedPercent);
                if (!regions.empty() && random() % 2) regions.erase(regions.begin() + static_cast<long>(random() % regions.size()));
                regions.insert(regions.end(), more.begin(), more.end());
                NormaliseFoldRegions(regions);
                for (auto& r : regions)  // the states of lines two regions start on agree
                    for (const auto& s : regions)
                        if (s.first == r.first) r.collapsed = s.collapsed;
            }
            const std::vector<int> levels = FoldLevelsOf(regions, n);
            ApplyFoldRegions(every, regions);
            const bool any = ApplyChangedFoldRegions(changed, regions, levels);
            (any ? changedRounds : unchangedRounds) += 1;
            ASSERT_EQ(FoldFields(changed), FoldFields(every)) << "round " << round << ", " << collapsedPercent << "%";
            ASSERT_EQ(HiddenLines(changed), HiddenLines(every)) << "round " << round << ", " << collapsedPercent << "%";
            for (const auto& r : regions) ASSERT_EQ(changed.GetLineItem(r.first)->FoldCaption(), "...");
        }
        EXPECT_GT(changedRounds, 100);
        EXPECT_GT(unchangedRounds, 50);  // the same regions again write nothing
    }
}

// A region set written again leaves the model untouched: nobody is told of a change.
TEST(ChangedFoldRegions, TheSameRegionsAgainAreNoChange) {
    TMemoSource model;
    model.Lines().SetTextStr("<div>\n<p>\nx\n</p>\n</div>\ny");
    model.SetFileName("a.html");
    std::vector<TFoldRegion> regions = FindModelFoldRegions(model, "");
    ASSERT_EQ(regions.size(), 2u);
    const std::vector<int> levels = FoldLevelsOf(regions, model.GetLineCount());
    EXPECT_TRUE(ApplyChangedFoldRegions(model, regions, levels));
    EXPECT_FALSE(ApplyChangedFoldRegions(model, regions, levels));
    regions[1].collapsed = true;
    EXPECT_TRUE(ApplyChangedFoldRegions(model, regions, levels));
    EXPECT_EQ(HiddenLines(model), (std::vector<int>{2, 3}));
    EXPECT_FALSE(ApplyChangedFoldRegions(model, regions, levels));
}

// The copy travels as the lines an edit changed; with nothing changed as nothing; and a text
// joined already (a seed) spares the join of the page.
TEST(KeptTextCopy, TravelsAsChangedLinesAndStartsFromASeed) {
    TMemoSource model;
    std::string page;
    for (int i = 0; i < 1000; ++i) page += "line " + std::to_string(i) + "\n";
    model.Lines().SetTextStr(page);
    TTextCopyTracker tracker(model, "\r");
    TTextCopy copy("\r");
    TTextCopyUpdate update = tracker.Update();
    ASSERT_TRUE(update.whole);
    copy.Apply(update);
    EXPECT_EQ(copy.Text(), CrText(model));
    const struct {
        const char* name;
        std::function<void()> edit;
        int middleLines;
    } steps[] = {
        {"typed", [&] { model.SetCaretPoint({2, 500}); model.InsertText("x"); }, 1},
        {"nothing", [] {}, 0},
        {"line break", [&] { model.SetCaretPoint({3, 10}); model.BreakLine(); }, 2},
        {"lines pasted", [&] { model.SetCaretPoint({0, 900}); model.InsertText("a\r\nb\r\nc"); }, 3},
        {"line deleted", [&] { model.SetCaretPoint({0, 20}); model.DeleteLine(); }, 1},
    };
    for (const auto& step : steps) {
        step.edit();
        update = tracker.Update();
        EXPECT_FALSE(update.whole) << step.name;
        EXPECT_EQ(update.middleLines, step.middleLines) << step.name;
        copy.Apply(update);
        ASSERT_EQ(copy.Text(), CrText(model)) << step.name;
        EXPECT_EQ(copy.Starts().size(), static_cast<size_t>(model.GetLineCount())) << step.name;
    }
    // Seeded with the page as it is, a fresh copy starts from the seed and takes the edit.
    const auto seed = std::make_shared<const std::string>(CrText(model));
    tracker.Seed(seed);
    model.SetCaretPoint({0, 700});
    model.InsertText("<p>");
    update = tracker.Update();
    EXPECT_EQ(update.whole.get(), seed.get());
    EXPECT_EQ(update.middleLines, 1);
    TTextCopy fresh("\r");
    fresh.Apply(update);
    EXPECT_EQ(fresh.Text(), CrText(model));
}

class FoldingWorkerTest : public ::testing::Test {
protected:
    void TearDown() override { WaitForFoldingWorkers(); }
    TFoundFoldRegions Find(TFoldingWorker& worker, TWebDocKind kind) {
        EXPECT_TRUE(worker.Start(kind, {}));
        WaitForFoldingWorkers();
        return worker.Take();
    }
};

// Over random edits that change, add and remove lines (and a whole new text), the worker's
// regions and levels, made from its patched copy, equal those of the whole text.
TEST_F(FoldingWorkerTest, RegionsFromTheKeptCopyEqualThoseOfTheWholeText) {
    const struct {
        TWebDocKind kind;
        const char* page;
        std::vector<const char*> pieces;
    } cases[] = {
        {TWebDocKind::Markup,
         "<html>\n<body>\n<div class=\"a\">\n<p>\ntext\n</p>\n<!-- note\n-->\n</div>\n<script>\nif (a) {\n  b();\n}\n"
         "</script>\n<?php\nfunction f() {\n  return [1,\n  2];\n}\n?>\n<style>\np {\n color: red;\n}\n</style>\n</body>\n</html>",
         {"<div>", "</div>", "<p>", "</p>", "<!--", "-->", "{", "}", "x", "\"", "<?php ", "?>", "<script>", "</script>"}},
        {TWebDocKind::Php,
         "<?php\nclass A {\n  function f($x) {\n    if ($x) {\n      return [1,\n        2];\n    }\n  }\n}\n/* a\n b */\n"
         "$s = '{';\n?>",
         {"{", "}", "[", "]", "'", "\"", "/*", "*/", "//", "x", "function g() {"}},
    };
    for (const auto& c : cases) {
        TMemoSource model;
        model.Lines().SetTextStr(c.page);
        TFoldingWorker worker(model);
        std::mt19937 random(99u);
        auto next = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
        for (int step = 0; step < 200; ++step) {
            const int edits = 1 + static_cast<int>(next(3));
            for (int e = 0; e < edits; ++e) {
                const int line = static_cast<int>(next(static_cast<unsigned>(model.GetLineCount())));
                const int size = static_cast<int>(model.LineStore().RawRef(line).size());
                model.SetCaretPoint({static_cast<int>(next(static_cast<unsigned>(size + 1))), line});
                switch (next(7)) {
                case 0: model.BreakLine(); break;
                case 1: model.BackSpace(); break;
                case 2: model.DeleteChar(); break;
                case 3:
                    if (model.GetLineCount() > 3) model.DeleteLine();
                    break;
                case 4: model.InsertText(std::string(c.pieces[next(static_cast<unsigned>(c.pieces.size()))]) + "\r\n" +
                                         c.pieces[next(static_cast<unsigned>(c.pieces.size()))]);
                    break;
                default: model.InsertText(c.pieces[next(static_cast<unsigned>(c.pieces.size()))]); break;
                }
            }
            if (step == 120) model.Lines().SetTextStr(std::string(c.page) + "\n" + c.page);
            const TFoundFoldRegions found = Find(worker, c.kind);
            const std::string whole = CrText(model);
            const std::vector<TFoldRegion> expected = FindWebFoldRegions(whole, model.GetLineCount(), c.kind);
            ASSERT_EQ(found.stamp, model.LineStore().TextStamp()) << step;
            ASSERT_EQ(found.regions, expected) << "step " << step << "\n" << whole;
            ASSERT_EQ(found.levels, FoldLevelsOf(expected, model.GetLineCount())) << step;
        }
    }
}

// Two models take the same edits (and now and then a collapsed region): one writes the
// worker's regions line by line as told, the other is rebuilt whole; they agree throughout,
// also after regions the first did not write.
TEST_F(FoldingWorkerTest, WritingTheLinesToldLeavesTheModelAsARebuildDoes) {
    std::string page;
    for (int i = 0; i < 40; ++i)
        page += "<div>\n<p>" + std::to_string(i) + "</p>\n<?php\nif ($a) {\n  f([1,\n  2]);\n}\n?>\n<ul>\n<li>x</li>\n</ul>\n</div>\n";
    TMemoSource told, rebuilt;
    for (TMemoSource* m : {&told, &rebuilt}) {
        m->Lines().SetTextStr(page);
        m->SetFileName("page.html");
    }
    int line = 0, column = 0;
    // As the editor folds a page it opens: the worker starts from the text and the fields
    // written, so even its first regions are told line by line.
    bool toldRebuilt = false;
    const auto rebuildTold = [&](TFoldingWorker& worker) {
        toldRebuilt = true;
        std::string workText;
        std::vector<TFoldRegion> written;
        ASSERT_TRUE(RunWebFolding(told, "", TFoldMode::Rebuild, line, column, &workText, &written));
        worker.Seed(std::move(workText));
        worker.Written(written, told.GetLineCount());
    };
    RunWebFolding(rebuilt, "", TFoldMode::Rebuild, line, column);
    TFoldingWorker worker(told);
    rebuildTold(worker);
    std::mt19937 random(5u);
    auto next = [&](unsigned n) { return static_cast<unsigned>(random() % n); };
    const char* pieces[] = {"<div>", "</div>", "<p>", "</p>", "{", "}", "x", "<!--", "-->", "\r\n", "<b>\r\n</b>"};
    int fewLines = 0, collapsedSteps = 0;
    for (int step = 0; step < 250; ++step) {
        const int at = static_cast<int>(next(static_cast<unsigned>(told.GetLineCount())));
        const int size = static_cast<int>(told.LineStore().RawRef(at).size());
        const TPoint caret{static_cast<int>(next(static_cast<unsigned>(size + 1))), at};
        const unsigned kind = next(8);
        const char* piece = pieces[next(std::size(pieces))];
        for (TMemoSource* m : {&told, &rebuilt}) {
            m->SetCaretPoint(caret);
            if (kind == 0) m->BreakLine();
            else if (kind == 1) m->BackSpace();
            else if (kind == 2 && m->GetLineCount() > 3) m->DeleteLine();
            else m->InsertText(piece);
        }
        // Now and then a region is collapsed in both, later opened again.
        if (step % 23 == 5 || step % 23 == 15) {
            const int first = static_cast<int>(next(static_cast<unsigned>(told.GetLineCount())));
            for (TMemoSource* m : {&told, &rebuilt})
                if (m->GetFoldState(first) != 2) m->SetFoldState(first, step % 23 == 5 ? 0 : 1);
        }
        collapsedSteps += told.HiddenLines().Count() > 0 ? 1 : 0;
        ASSERT_TRUE(worker.Start(TWebDocKind::Markup, {}));
        WaitForFoldingWorkers();
        TFoundFoldRegions found = worker.Take();
        ASSERT_EQ(found.stamp, told.LineStore().TextStamp());
        if (toldRebuilt) EXPECT_FALSE(found.allLines) << step;
        toldRebuilt = false;
        if (step % 11 == 7) {  // not written, as when the page changed meanwhile
            worker.ForgetWritten();
        } else {
            fewLines += !found.allLines && found.changedLines.size() < 20 ? 1 : 0;
            ApplyFoundFoldRegions(told, found.regions, found.levels, found.allLines ? nullptr : &found.changedLines);
        }
        RunWebFolding(rebuilt, "", TFoldMode::Rebuild, line, column);
        if (step % 11 == 7) continue;
        ASSERT_EQ(FoldFields(told), FoldFields(rebuilt)) << "step " << step;
        ASSERT_EQ(HiddenLines(told), HiddenLines(rebuilt)) << "step " << step;
        if (step % 37 == 20) rebuildTold(worker);  // the folding rebuilt by command
    }
    EXPECT_GT(fewLines, 100);      // most edits were written as a few lines
    EXPECT_GT(collapsedSteps, 20);  // and some with collapsed regions
}

// The copy is patched, not made again: after the first search, an edit sends the worker
// only the lines it changed (seen through a page far larger than what is sent).
TEST_F(FoldingWorkerTest, ASecondSearchAfterAnEditFindsTheEditsRegion) {
    TMemoSource model;
    std::string page;
    for (int i = 0; i < 3000; ++i) page += "<div>\n<p>x</p>\n</div>\n";
    model.Lines().SetTextStr(page);
    TFoldingWorker worker(model);
    EXPECT_EQ(Find(worker, TWebDocKind::Markup).regions.size(), 3000u);
    model.SetCaretPoint({0, 1500 * 3 + 1});
    model.InsertText("<ul>\r\n<li>a</li>\r\n</ul>\r\n");
    const TFoundFoldRegions found = Find(worker, TWebDocKind::Markup);
    EXPECT_EQ(found.regions.size(), 3001u);
    EXPECT_EQ(found.regions, FindWebFoldRegions(CrText(model), model.GetLineCount(), TWebDocKind::Markup));
}

} // namespace
