// Browser support texts, tag-set detection of real page heads, the upper-case queries
// and colour names.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "fake_tag_parser.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/browser_codes.h"
#include "language/colour_names.h"
#include "language/tag_data_factory.h"
#include "language/tag_set_detection.h"

namespace {

namespace fs = std::filesystem;
using namespace language;
using vorlan::test::WriteFileBytes;

// Codes of one browser join into a range as long as no known version between them is missing:
// OP35|OP40|OP60 breaks after 4.0 because OP50 is absent. A range that reaches the last version,
// as IE50|IE55|IE60 does, ends in a plus, but a single code such as IE60 stays a plain version.
TEST(BrowserCodes, ReadableRanges) {
    // Letter case does not matter, a trailing ! is dropped, and an unknown code such as xx99 is
    // skipped without harming its neighbours. Both "*" and an empty list give an empty text.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"IE40|IE50|IE55|NN60|OP50|OP60|OP70|SF12", "IE 4.0-5.5, Netscape 6.0, Opera 5.0+, Safari 1.2"},
        {"IE60", "IE 6.0"},
        {"IE50|IE55|IE60", "IE 5.0+"},
        {"", ""},
        {"ie30!|ie50|xx99|NN40|NN70", "IE 3.0, IE 5.0, Netscape 4.0, Netscape 7.0"},
        {"OP35|OP40|OP60", "Opera 3.5-4.0, Opera 6.0"},
        {"SF12", "Safari 1.2"},
        {"*", ""},
    };
    for (const auto& [codes, text] : cases) EXPECT_EQ(BrowserCodesToText(codes), text) << codes;
}

// SetUp writes four small definitions into the test's own data folder, and the detection rows must
// find their names. It writes none for HTML 5, although two rows expect that name.
class Detection : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        ResetTagDataFactory();
        const fs::path defs = env.UserDataDir() / "Settings/TagDefs";
        // LANGDOCTYPES holds several public identifiers in one value, parted by six semicolons, so
        // the Strict and the Transitional doctype both lead to this one set.
        WriteFileBytes(defs / "HTML 4.01.vtd",
                       "#?LANGXML=false\r\n#?LANGDOCTYPES=-//W3C//DTD HTML 4.01//EN;;;;;;"
                       "-//W3C//DTD HTML 4.01 Transitional//EN\r\n#?ROOTTAG=html\r\n");
        WriteFileBytes(defs / "XHTML 1.0.vtd",
                       "#?LANGXML=true\r\n#?LANGDOCTYPES=-//W3C//DTD XHTML 1.0 Strict//EN;;;;;;"
                       "-//W3C//DTD XHTML 1.0 Transitional//EN\r\n#?LANGNAMESPACES=http://www.w3.org/1999/xhtml\r\n"
                       "#?ROOTTAG=html\r\n");
        // With LANGBINDTOROOTTAG=true the root tag is enough: the svg head that has just width and
        // height names no namespace and still gives SVG. MathML has the flag off, and its row
        // carries the namespace.
        WriteFileBytes(defs / "SVG.vtd", "#?LANGXML=true\r\n#?LANGBINDTOROOTTAG=true\r\n#?ROOTTAG=svg\r\n"
                                         "#?LANGNAMESPACES=http://www.w3.org/2000/svg\r\n");
        WriteFileBytes(defs / "MathML.vtd", "#?LANGXML=true\r\n#?LANGBINDTOROOTTAG=false\r\n#?ROOTTAG=math\r\n"
                                            "#?LANGNAMESPACES=http://www.w3.org/1998/Math/MathML\r\n");
    }
    // The hook and the options are global, so what UpperCaseQueries leaves behind would change the
    // results of later tests.
    void TearDown() override {
        ResetTagDataFactory();
        SetActiveProjectTagCaseHook({});
        foundation::ResetGlobalOptionsToDefaults();
    }
    langtest::FakeTagParserScope parser;
};

TEST_F(Detection, RealPageHeads) {
    // An unknown doctype does not end the search: the foo row still gives SVG through its
    // namespace. A bare html tag without doctype or namespace, plain text and a cut-off doctype
    // give an empty name.
    const std::vector<std::pair<const char*, const char*>> heads = {
        {"<!DOCTYPE html>\n<html lang=\"pl\"><head><meta charset=\"utf-8\">", "HTML 5"},
        {"<!doctype HTML>\r\n<html>", "HTML 5"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html xmlns=\"http://www.w3.org/1999/xhtml\">",
         "XHTML 1.0"},
        {"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\"\n"
         "  \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n<html>",
         "XHTML 1.0"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">\n<HTML>",
         "HTML 4.01"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<html>", "HTML 4.01"},
        {"<?xml version=\"1.0\" standalone=\"no\"?>\n<!-- drawn -->\n<svg width=\"10\" height=\"10\">", "SVG"},
        {"<math xmlns=\"http://www.w3.org/1998/Math/MathML\"><mi>x</mi></math>", "MathML"},
        {"<!DOCTYPE foo PUBLIC \"-//Unknown//EN\">\n<svg xmlns=\"http://www.w3.org/2000/svg\">", "SVG"},
        {"<html><head><title>t</title></head>", ""},
        {"just text", ""},
        {"<!DOCTYPE", ""},
    };
    for (const auto& [head, set] : heads) EXPECT_EQ(GetDocumentTagSetName(head), set) << head;
}

TEST_F(Detection, UpperCaseQueries) {
    EXPECT_FALSE(UpperCaseTagsByOption());
    foundation::TagsLowerCase = false;
    EXPECT_TRUE(UpperCaseTagsByOption());
    EXPECT_TRUE(UpperCaseTagsForActiveDocument());
    // The hook's answer goes before the global option: 1 means lower case and 0 upper case. With
    // -1 the project has no say and the option decides, which the last check shows with
    // TagsLowerCase on.
    SetActiveProjectTagCaseHook([] { return 1; });
    EXPECT_FALSE(UpperCaseTagsForActiveDocument());
    foundation::TagsLowerCase = true;
    SetActiveProjectTagCaseHook([] { return 0; });
    EXPECT_TRUE(UpperCaseTagsForActiveDocument());
    SetActiveProjectTagCaseHook([] { return -1; });
    EXPECT_FALSE(UpperCaseTagsForActiveDocument());
}

TEST_F(Detection, ColourNames) {
    // A value is a colour of six or three hex digits, or the name of another entry, so alias
    // reaches sky through "Sky". The entry that names itself must end in kNoColour instead of
    // being followed for ever.
    WriteFileBytes(env.UserDataDir() / "Settings/Palette/colorcodes.coc",
                   "[red]\r\nValue=#FF0000\r\n[sky]\r\nValue=#8cf\r\n[alias]\r\nValue=Sky\r\n[bad]\r\nValue=-1\r\n"
                   "[loop]\r\nValue=loop\r\n[junk]\r\nValue=#12\r\n[empty]\r\n");
    // Colours carry red in the lowest byte, so #FF0000 is 0x0000FF, and #8cf widens to 88 CC FF
    // and becomes 0xFFCC88.
    const std::vector<std::pair<const char*, uint32_t>> cases = {
        {"red", 0x0000FF}, {"RED", 0x0000FF}, {"sky", 0xFFCC88}, {"alias", 0xFFCC88}, {"bad", kNoColour},
        {"loop", kNoColour}, {"junk", kNoColour}, {"empty", kNoColour}, {"missing", kNoColour},
    };
    for (const auto& [name, colour] : cases) EXPECT_EQ(LookupNamedColor(name), colour) << name;
    EXPECT_EQ(HexDigitsToColor("102030"), 0x302010u);
    EXPECT_EQ(HexDigitsToColor("abc"), 0xCCBBAAu);
    // Digits that cannot be read give 0, which is also black, and not kNoColour.
    EXPECT_EQ(HexDigitsToColor("zz"), 0u);
}

} // namespace
