/*
 * Checks how markup, script and style text is turned into fold regions, and how those regions hide
 * and show the lines of a document. The first tests work on plain data: a text is split into lines
 * and scanned, and the regions found are written as one string to compare with a table. The
 * fixture tests load a small page into a model and run the folding modes on it in sequence, so
 * each step starts from the fold state and caret that the step before it left. Line numbers count
 * from 0 throughout.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "editor/folding/web_folding.h"
#include "editor/model/memo_source.h"
#include "memo_test_support.h"

using namespace editor;

namespace {

// std::getline yields no empty line after a final line break, so that line is added by hand. "a"
// followed by a break gives two lines, an empty text gives none.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in(text);
    while (std::getline(in, line)) lines.push_back(line);
    if (!text.empty() && text.back() == '\n') lines.push_back("");
    return lines;
}

// A blank follows every region, the last one too, so expected strings must end in a blank; no
// regions give an empty string.
std::string Describe(const std::vector<TFoldRegion>& regions) {
    std::string s;
    for (const auto& r : regions)
        s += std::to_string(r.first) + ".." + std::to_string(r.last) + "@" + std::to_string(r.level) + " ";
    return s;
}

struct RegionCase {
    const char* name;
    TWebDocKind kind;
    const char* text;
    const char* expected;  // "first..last@level " for each region
};

const RegionCase kCases[] = {
    {"div pair", TWebDocKind::Markup, "<div>\n<p>a</p>\ntext\n</div>", "0..3@1 "},
    {"void elements never open", TWebDocKind::Markup, "<img src=a>\n<br>\n<hr>\n</img>", ""},
    {"same-line pair gives none", TWebDocKind::Markup, "<p>a</p>\nb", ""},
    {"unclosed span blocks the div", TWebDocKind::Markup, "<div>\n<span>\nx\n</div>", ""},
    {"nesting and letter case", TWebDocKind::Markup, "<UL>\n<li>\na\n</LI>\n</ul>", "0..4@1 1..3@2 "},
    {"self-closing with blanks", TWebDocKind::Markup, "<div />\n<x-a\n/>\n<div>\n</div>", "3..4@1 "},
    {"quoted > inside a tag", TWebDocKind::Markup, "<div title=\"a>b\">\nx\n</div>", "0..2@1 "},
    {"comment", TWebDocKind::Markup, "a\nb\n<!-- c\nd\ne\n-->", "2..5@1 "},
    {"unterminated comment ends the scan", TWebDocKind::Markup, "<div>\n</div>\n<!--\n<p>\n</p>", "0..1@1 "},
    {"script braces, strings and line comments", TWebDocKind::Markup,
     "<script>\nif (a) {\n  s = '{';\n  // {\n}\n</script>", "0..5@1 1..4@2 "},
    {"style braces", TWebDocKind::Markup, "<style>\nbody {\n  color: red;\n}\n</style>", "0..4@1 1..3@2 "},
    {"nested script tags counted", TWebDocKind::Markup,
     "<script>\n<script>\n</script>\nx\n</script>", "0..4@1 "},
    {"php block and its braces", TWebDocKind::Markup,
     "<?php\nfunction f() {\n  return 1;\n}\n?>", "0..4@1 1..3@2 "},
    {"xml declaration is not brace-scanned", TWebDocKind::Markup, "<?xml {\n}?>", "0..1@1 "},
    {"asp directive not scanned", TWebDocKind::Markup, "<%@ a {\n} %>\n<%\n{\n}\n%>", "0..1@1 2..5@1 3..4@2 "},
    {"brace after [ is not the partner", TWebDocKind::Script, "{\n[\n}\n]", "1..3@1 "},
    {"block comment", TWebDocKind::Script, "/* a\nb\n*/\nx = `{\n`;", "0..2@1 "},
    {"escaped quote", TWebDocKind::Script, "s = \"\\\"{\";\n{\n}", "1..2@1 "},
    {"closer inside a block comment ignored", TWebDocKind::Script, "{\n/*\n}\n*/\n}", "0..4@1 1..3@2 "},
    {"other: markup first", TWebDocKind::Other, "<a>\n{\n}\n</a>", "0..3@1 "},
    {"other: braces when markup finds none", TWebDocKind::Other, "x {\n}\n", "0..1@1 "},
    {"css", TWebDocKind::Css, "a {\n b: c;\n}\n@media x {\n p {\n }\n}", "0..2@1 3..6@1 4..5@2 "},
};

TEST(WebFoldingTest, RegionsOfTheTable) {
    for (const auto& c : kCases) {
        const auto lines = SplitLines(c.text);
        const auto regions = FindWebFoldRegions(FoldWorkText(lines), static_cast<int>(lines.size()), c.kind);
        EXPECT_EQ(Describe(regions), c.expected) << c.name;
    }
}

TEST(WebFoldingTest, NormalisingSortsDropsDuplicatesAndOverlaps) {
    // 1..9 sorts before 1..5 because the longer region comes first at an equal start. 3..8 goes
    // because it starts inside 1..5 and ends outside it. The level is one more than the number of
    // regions around it: 6..7 lies only in 1..9 and gets 2.
    std::vector<TFoldRegion> regions = {{3, 8}, {1, 5}, {1, 5}, {1, 9}, {6, 7}, {2, 4}};
    NormaliseFoldRegions(regions);
    EXPECT_EQ(Describe(regions), "1..9@1 1..5@2 2..4@3 6..7@2 ");
}

TEST(WebFoldingTest, DocumentKindFromSchemeThenExtension) {
    struct Case {
        const char* scheme;
        const char* file;
        TWebDocKind kind;
    };
    // A known scheme wins over the extension, as "JavaScript" with a.html shows. The extension is
    // matched in either letter case, and a dot in a directory name is no extension.
    const Case cases[] = {
        {"HTML 5", "a.txt", TWebDocKind::Markup},  {"XHTML", "", TWebDocKind::Markup},
        {"JavaScript", "a.html", TWebDocKind::Script}, {"PHP", "", TWebDocKind::Php},
        {"CSS 3", "", TWebDocKind::Css},           {"", "/d/A.HTM", TWebDocKind::Markup},
        {"", "x.aspx", TWebDocKind::Markup},       {"", "x.js", TWebDocKind::Script},
        {"", "x.phtml", TWebDocKind::Php},         {"", "x.css", TWebDocKind::Css},
        {"Perl", "x.pl", TWebDocKind::Other},      {"", "dir.html/readme", TWebDocKind::Other},
    };
    for (const auto& c : cases) EXPECT_EQ(WebDocumentKind(c.scheme, c.file), c.kind) << c.scheme << c.file;
}

TEST(WebFoldingTest, ToggleChoosesTheShortestRegionAtTheCaret) {
    std::vector<TFoldRegion> regions = {{0, 9}, {2, 6}, {2, 4}, {3, 4}};
    // All four regions nest, so none is dropped, and RegionToToggle returns an index into the
    // sorted list.
    NormaliseFoldRegions(regions);
    EXPECT_EQ(regions[RegionToToggle(regions, 2)].last, 4);   // starts there, fewest lines
    EXPECT_EQ(regions[RegionToToggle(regions, 5)].first, 2);  // contains it
    EXPECT_EQ(regions[RegionToToggle(regions, 4)].first, 3);  // shortest containing
    EXPECT_EQ(RegionToToggle(regions, 12), -1);
    EXPECT_EQ(FoldLevelsOf(regions, 11), (std::vector<int>{0, 1, 1, 3, 4, 2, 2, 1, 1, 1, 0}));
}

// On a real document: collapse and expand hide and show exactly the inner lines.
class WebFoldingModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The extension selects markup, since the runs below pass an empty string as second
        // argument.
        model.SetFileName("index.html");
        test::Load(model,
                   "<html>\n<body>\n<div>\n<p>\nx\n</p>\n</div>\n<script>\nif (a) {\n}\n</script>\n"
                   "</body>\n</html>");
    }
    std::vector<int> Hidden() {
        std::vector<int> h;
        for (int i = 0; i < model.GetLineCount(); ++i)
            if (!model.IsLineVisible(i)) h.push_back(i);
        return h;
    }
    TMemoSource model;
    // RunWebFolding reads the caret from these two and writes the moved caret back into them.
    int line = 0, column = 0;
};

TEST_F(WebFoldingModelTest, RebuildCollapseExpandAndClear) {
    RunWebFolding(model, "", TFoldMode::Rebuild, line, column);
    EXPECT_TRUE(Hidden().empty());
    // State 1 is an open region's first line, 0 a collapsed one, and 2 a line where no region
    // starts.
    EXPECT_EQ(model.GetFoldState(0), 1);
    EXPECT_EQ(model.GetLineItem(0)->FoldCaption(), "...");
    EXPECT_EQ(model.GetLineItem(4)->FoldLevel, 4);
    EXPECT_TRUE(model.GetLineItem(4)->HasFlag(lfFoldable));
    EXPECT_FALSE(model.GetLineItem(0)->HasFlag(lfFoldable));

    RunWebFolding(model, "", TFoldMode::CollapseAll, line, column);
    EXPECT_EQ(Hidden().size(), 12u);
    EXPECT_EQ(model.GetFoldState(2), 0);

    RunWebFolding(model, "", TFoldMode::ExpandAll, line, column);
    EXPECT_TRUE(Hidden().empty());

    ClearCodeFolding(model);
    for (int i = 0; i < model.GetLineCount(); ++i) {
        EXPECT_EQ(model.GetFoldState(i), 2) << i;
        EXPECT_EQ(model.GetLineItem(i)->FoldLevel, 0) << i;
    }
}

TEST_F(WebFoldingModelTest, ToggleCollapsesAroundTheCaretAndMovesIt) {
    line = 4;
    column = 1;
    RunWebFolding(model, "", TFoldMode::Toggle, line, column);  // region 3..5 (p)
    // The caret would stand on a hidden line, so it moves to the region's first line.
    EXPECT_EQ(line, 3);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(Hidden(), (std::vector<int>{4, 5}));
    // A rebuild keeps the collapsed state through the first line.
    RunWebFolding(model, "", TFoldMode::Rebuild, line, column);
    EXPECT_EQ(Hidden(), (std::vector<int>{4, 5}));
    RunWebFolding(model, "", TFoldMode::Toggle, line, column);
    EXPECT_TRUE(Hidden().empty());
    // Collapsing an outer region hides the inner lines too; the caret column is limited.
    line = 8;
    column = 40;
    RunWebFolding(model, "", TFoldMode::Toggle, line, column);  // 8..9 starts there
    EXPECT_EQ(line, 8);
    line = 6;
    RunWebFolding(model, "", TFoldMode::Toggle, line, column);  // div 2..6
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, 5);
    EXPECT_EQ(Hidden(), (std::vector<int>{3, 4, 5, 6, 9}));
}

TEST_F(WebFoldingModelTest, TextWithoutRegionsClearsOldMarks) {
    RunWebFolding(model, "", TFoldMode::CollapseAll, line, column);
    test::Load(model, "plain\ntext");
    RunWebFolding(model, "", TFoldMode::Rebuild, line, column);
    EXPECT_TRUE(Hidden().empty());
    EXPECT_EQ(model.GetFoldState(0), 2);
}

} // namespace
