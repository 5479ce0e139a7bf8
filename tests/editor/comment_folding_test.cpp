// Fold regions of the multi-line comments of a document's scheme (documents of no web
// kind).
#include <gtest/gtest.h>

#include <memory>

#include "editor/folding/web_folding.h"
#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"
#include "platform/locations.h"

using namespace editor;

namespace {

std::unique_ptr<TSyntaxParser> SchemeParser(const std::string& name) {
    auto parser = std::make_unique<TSyntaxParser>();
    parser->SyntaxScheme().LoadFromFile((platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / (name + ".sch")).string());
    parser->Changed();
    return parser;
}

TEST(CommentFolding, SchemeCommentsFoldBesideMarkupRegionsAndStringsDoNotCount) {
    auto parser = SchemeParser("SQL");
    TMemoSource model;
    model.SetFileName("query.sql");
    // The markup pair inside a string makes the markup scan find a region, so the brace
    // scan (which knows "/*" too) does not run: only the comment scan finds 3..5.
    model.Lines().SetTextStr("SELECT '<div>\r\n</div>' FROM t;\r\nSELECT '/*' FROM u;\r\n/* first\r\n   second\r\n*/\r\nSELECT 1;");
    model.SetSyntaxParser(parser.get());
    const std::vector<TFoldRegion> regions = FindModelFoldRegions(model, "SQL");
    EXPECT_EQ(regions, (std::vector<TFoldRegion>{{0, 1, 1, false}, {3, 5, 1, false}}));
    // Without a scheme there is nothing to tell comments by.
    model.SetSyntaxParser(nullptr);
    EXPECT_EQ(FindModelFoldRegions(model, "SQL"), (std::vector<TFoldRegion>{{0, 1, 1, false}}));
}

TEST(CommentFolding, AnUnterminatedCommentMakesNoRegion) {
    auto parser = SchemeParser("SQL");
    TMemoSource model;
    model.SetFileName("query.sql");
    model.Lines().SetTextStr("SELECT '<p>\r\n</p>';\r\n/* open\r\nstill open");
    model.SetSyntaxParser(parser.get());
    EXPECT_EQ(FindModelFoldRegions(model, "SQL"), (std::vector<TFoldRegion>{{0, 1, 1, false}}));
    model.SetSyntaxParser(nullptr);
}

} // namespace
