// Blanking of comments and strings, and the style and script block scanners.
#include <gtest/gtest.h>

#include "fake_tag_parser.h"
#include "foundation/global_options.h"
#include "language/blanking.h"
#include "language/block_scanners.h"
#include "language/lang_text.h"

namespace {

using namespace language;

// Counts CR, the line break used in the texts of these tests, where a lost break would shift the
// lines after it.
size_t CountBreaks(const std::string& s) { return static_cast<size_t>(std::count(s.begin(), s.end(), '\r')); }

// One call of a blanking function. The caret goes in and comes out through the same argument, and
// -1 stands for no caret.
struct BlankCase {
    const char* name;
    void (*op)(AnsiString&, int&, char);
    const char* text;
    int caret;
    const char* expected;
    int caretAfter;
};

TEST(Blanking, CommentsBecomeFillAndEveryPositionStays) {
    const std::vector<BlankCase> cases = {
        {"block between words", BlankBlockComments, "a /* x\r y */ b", -1, "a ~~~~\r~~~~~ b", -1},
        {"opener inside string", BlankBlockComments, "s=\"/* no */\"; /*y*/", -1, "s=\"/* no */\"; ~~~~~", -1},
        {"escaped quote keeps string open", BlankBlockComments, "s='a\\' /*'; /*c*/", -1, "s='a\\' /*'; ~~~~~", -1},
        {"unclosed block stays", BlankBlockComments, "a /* b", -1, "a /* b", -1},
        {"caret between / and *", BlankBlockComments, "a /*x*/", 3, "a ~~~~~", -1},
        {"caret outside", BlankBlockComments, "ab/*x*/", 1, "ab~~~~~", 1},
        {"line comment to CR", BlankScriptComments, "x=1; // c\ry=2", -1, "x=1; ~~~~\ry=2", -1},
        {"last line comment stays", BlankScriptComments, "x=1; // c", -1, "x=1; // c", -1},
        {"url in string", BlankScriptComments, "u='http://a'; //c\r", -1, "u='http://a'; ~~~\r", -1},
        {"hash at line end", BlankHashComments, "select 1 # c\rselect '#x' # d\r", -1,
         "select 1 ~~~\rselect '#x' ~~~\r", -1},
        {"hash keeps escaped quote", BlankHashComments, "a=\"\\\"#\" # z", -1, "a=\"\\\"#\" ~~~", -1},
        {"caret in first hash comment", BlankHashComments, "a # one\rb # two\r", 5, "a ~~~~~\rb # two\r", -1},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnsiString text = c.text;
        int caret = c.caret;
        // With the caret in a # comment just that comment is blanked, which is why "# two" stays
        // in the last row.
        c.op(text, caret, '~');
        EXPECT_EQ(text, c.expected);
        EXPECT_EQ(caret, c.caretAfter);
        EXPECT_EQ(text.size(), std::string(c.text).size());
    }
}

TEST(Blanking, MarksStayWhenTheFillIsTheMark) {
    AnsiString text = "a/*b*/";
    int caret = -1;
    BlankBlockComments(text, caret, kCommentMark);
    EXPECT_EQ(text, std::string("a") + std::string(5, kCommentMark));
}

TEST(Blanking, CommentsAndStringsTogetherKeepLengthAndBreaks) {
    AnsiString text = "<!--\rvar a = \"{;}\"; /* {\r} */ b = 'x';\r-->";
    const AnsiString before = text;
    // The comment, both strings with their quotes and the HTML comment signs turn into spaces of
    // the same number: "{;}" with its quotes gives five. Braces and semicolons inside them
    // disappear, and code after them keeps its offset.
    EXPECT_TRUE(BlankScriptCommentsAndStrings(text, 3));
    EXPECT_EQ(text.size(), before.size());
    EXPECT_EQ(CountBreaks(text), CountBreaks(before));
    EXPECT_EQ(text, "    \rvar a =      ;     \r     b =    ;\r   ");
}

// ---- block scanners ----

class Scanners : public ::testing::Test {
protected:
    // SlowerPhpBlockFind is a global that one of the tests turns on, so the options are reset on
    // both sides of each test.
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    void TearDown() override { foundation::ResetGlobalOptionsToDefaults(); }
    langtest::FakeTagParserScope parser;
};

TEST_F(Scanners, StyleBlocksWithMediaAndPositions) {
    const std::string page = "<head><style>a{}</style>\r<STYLE media=\"print\">\rb{}\r</Style>\r<style>c{";
    TStyleBlockScanner s;
    // Start and End count from 1 and End is the last character of the content. Here "a{}" begins
    // at index 13, so Start is 14 and End is 16. TagPos is used as an index directly and must land
    // on a ">".
    s.Scan(page, true);
    ASSERT_EQ(s.Blocks.size(), 3u);
    EXPECT_EQ(s.Blocks[0].Content, "a{}");
    EXPECT_EQ(page.substr(static_cast<size_t>(s.Blocks[0].Start - 1), 3), "a{}");
    EXPECT_EQ(s.Blocks[0].End, s.Blocks[0].Start + 2);
    EXPECT_EQ(page[static_cast<size_t>(s.Blocks[0].TagPos)], '>');
    EXPECT_EQ(s.Blocks[1].Media, "print");
    EXPECT_EQ(s.Blocks[1].TagText, "<STYLE media=\"print\">");
    EXPECT_EQ(s.Blocks[1].Content, "\rb{}\r");
    // The last style tag is never closed, so its content runs to the end and End equals the length
    // of the page.
    EXPECT_EQ(s.Blocks[2].Content, "c{");
    EXPECT_EQ(s.Blocks[2].End, static_cast<int>(page.size()));
}

TEST_F(Scanners, ScriptBlocksOfOneLanguageWithCaret) {
    const std::string page =
        "<script type=\"text/javascript\">a=1</script>"
        "<script type=\"text/vbscript\">b=2</script>"
        "<script runat=\"server\" type=\"text/javascript\">s=0</script>"
        "<SCRIPT TYPE=\"text/javascript\">c=3</SCRIPT>";
    TScriptBlockScanner s;
    // One past the start would already be inside; two puts the caret well within "c=3", the second
    // block that is kept.
    const int caret = static_cast<int>(page.find("c=3")) + 2;
    s.ScanAtCaret(page, caret);
    // Just two of the four scripts remain: the VBScript one has another language, and the one with
    // runat="server" is left to a scanner with ServerSide set.
    ASSERT_EQ(s.Blocks, (std::vector<AnsiString>{"a=1", "c=3"}));
    for (int i = 0; i < 2; ++i) {
        // Both ends belong to the block and count from 1, hence the minus one for the start and
        // the plus one for the length.
        EXPECT_EQ(page.substr(static_cast<size_t>(s.GetBlockStart(i) - 1),
                              static_cast<size_t>(s.GetBlockEnd(i) - s.GetBlockStart(i) + 1)),
                  s.Blocks[static_cast<size_t>(i)]);
        EXPECT_EQ(page[static_cast<size_t>(s.GetBlockTagPos(i))], '>');
    }
    EXPECT_FALSE(s.IsCaretInBlock(0));
    EXPECT_TRUE(s.IsCaretInBlock(1));
    // An index past the last block is allowed: it gives false here and -1 for the start.
    EXPECT_FALSE(s.IsCaretInBlock(2));
    EXPECT_EQ(s.GetBlockStart(2), -1);

    TScriptBlockScanner server;
    server.ServerSide = true;
    server.Scan(page);
    EXPECT_EQ(server.Blocks, std::vector<AnsiString>{"s=0"});
}

TEST_F(Scanners, UnclosedScriptRunsToTheEnd) {
    const std::string page = "<script>a=1<script>b=2";
    TScriptBlockScanner s;
    s.Scan(page);
    ASSERT_EQ(s.Blocks.size(), 1u);
    // Inside an open script a second start tag is plain content. Without an end tag the tag
    // position is -1, while the end is still set to the end of the page.
    EXPECT_EQ(s.Blocks[0], "a=1<script>b=2");
    EXPECT_EQ(s.GetBlockTagPos(0), -1);
    EXPECT_EQ(s.GetBlockEnd(0), static_cast<int>(page.size()));
}

TEST_F(Scanners, PhpBlocksIncludingInsideAttributes) {
    const std::string page = "<?xml version=\"1.0\"?>\r<a href=\"<?php echo $u; ?>\" title='<? x ?>'>t</a>\r"
                             "<style>p{}</style><script>var q='<?= $v ?>';</script>\r<?php tail";
    TScriptBlockScanner s;
    s.Language = 2;
    s.Scan(page);
    // The XML declaration is not taken as PHP. Blocks are found inside quoted attributes and
    // inside a script, the short form keeps its equals sign, and the unclosed last block runs to
    // the end.
    ASSERT_EQ(s.Blocks, (std::vector<AnsiString>{" echo $u; ", " x ", "= $v ", " tail"}));
    // Five characters for "<?php" and one more because block positions count from 1.
    EXPECT_EQ(s.GetBlockStart(0), static_cast<int>(page.find("<?php")) + 6);
    EXPECT_EQ(s.GetBlockTagPos(3), -1);
    TStyleBlockScanner styles;
    styles.Scan(page);
    ASSERT_EQ(styles.Blocks.size(), 1u);
    EXPECT_EQ(styles.Blocks[0].Content, "p{}");
    TScriptBlockScanner js;
    js.Scan(page);
    // The JavaScript scanner returns PHP within a script as part of the script text, so the same
    // characters can belong to blocks of two scanners.
    EXPECT_EQ(js.Blocks, std::vector<AnsiString>{"var q='<?= $v ?>';"});
}

// The directive names JScript as the page language, so the <% %> blocks go to the script scanner
// and none to the VBScript one. The directive itself is no block, and the unclosed "<%y" runs to
// the end.
TEST_F(Scanners, AspBlocksFollowThePageLanguage) {
    const std::string page = "<%@ LANGUAGE=\"JScript\" %><% x=1 %>text<%y";
    TScriptBlockScanner s;
    s.ServerSide = true;
    s.Scan(page);
    EXPECT_EQ(s.Blocks, (std::vector<AnsiString>{" x=1 ", "y"}));
    TScriptBlockScanner vb;
    vb.Language = 1;
    vb.ServerSide = true;
    vb.Scan(page);
    EXPECT_TRUE(vb.Blocks.empty());
}

TEST_F(Scanners, BlankOutsideBlocksKeepsTheScriptAndItsPlace) {
    AnsiString text = "a<script>x=1</script>b";
    TScriptBlockScanner s;
    s.BlankOutsideBlocks(text);
    // The length stays 22. The characters touching the script become CR, so the code stands on a
    // line of its own: "a<script>" gives eight spaces and a CR, and "</script>b" a CR and nine
    // spaces.
    EXPECT_EQ(text, "        \rx=1\r         ");
    TScriptBlockScanner php;
    php.Language = 2;
    // One digit for each character, 1 inside PHP. The word "php" counts as inside, the signs <?
    // and ?> do not, and "<?@x?>" is not taken as a PHP block.
    EXPECT_EQ(php.BuildBlockMask("a<?php b ?>c<?@x?>"), "000111111000000000");
}

TEST_F(Scanners, PhpEndInsideAStringOfItsLineWithTheSlowerSearch) {
    const std::string text = "x\r<? $a = \"?>\"; ?>z";
    TScriptBlockScanner php;
    php.Language = 2;
    // The plain search stops at the first ?> even though it stands in a string, so the ones end at
    // index 10. With the option on, that sign no longer ends the block, and the ones go on to the
    // end of the text.
    EXPECT_EQ(php.BuildBlockMask(text), "0000111111100000000");
    foundation::SlowerPhpBlockFind = true;
    EXPECT_EQ(php.BuildBlockMask(text), "0000111111111111111");
}

} // namespace

namespace {

// PHP written inside the attributes of STYLE and SCRIPT start tags does not end the tag.
TEST_F(Scanners, PhpInsideStartTagsOfStyleAndScript) {
    // The ?> and %> in these attributes contain a ">" that must not be taken for the end of the
    // start tag. If it were, the rest of the tag would turn up at the front of the block's
    // content.
    const std::string page =
        "<style media=\"<?= $m ?>\">p{}</style>\r\n"
        "<script type=\"text/javascript\" src=\"<?php echo $js ?>\">a=1</script>\r\n"
        "<script type=\"text/javascript\" title='<% =t %>'>b=2</script>";
    TStyleBlockScanner styles;
    styles.Scan(page);
    ASSERT_EQ(styles.Blocks.size(), 1u);
    EXPECT_EQ(styles.Blocks[0].Content, "p{}");
    EXPECT_EQ(styles.Blocks[0].Media, "<?= $m ?>");
    TScriptBlockScanner js;
    js.Scan(page);
    EXPECT_EQ(js.Blocks, (std::vector<AnsiString>{"a=1", "b=2"}));
    EXPECT_EQ(page.substr(static_cast<size_t>(js.GetBlockStart(0) - 1), 3), "a=1");
    TScriptBlockScanner php;
    php.Language = 2;
    php.Scan(page);
    // The PHP scanner finds the two blocks inside the tags, but not the <% %> one in the title.
    EXPECT_EQ(php.Blocks, (std::vector<AnsiString>{"= $m ", " echo $js "}));
    // The result is an index from 0: the ">" of ?> at 13 is passed over and the one at 15 ends the
    // tag. PHP that is never closed hides the rest of the tag, and the result is npos.
    EXPECT_EQ(FindStartTagEnd("<a x=\"<?php ?>\">", 1), 15u);
    EXPECT_EQ(FindStartTagEnd("<a x=\"<?php >", 1), AnsiString::npos);
}

} // namespace
