/*
 * These tests cover two tools that rewrite HTML: a wrapper that runs the external Tidy program,
 * and a compressor driven by switches. The Tidy tests set options, text and the markup flag, call
 * Run, then read the new text, the parsed report and the error output from the same object. Report
 * parsing and config writing are also tested alone, without starting a process. The compressor
 * tests are one table of inputs and expected outputs, run by a single parameterised test.
 */
#include <gtest/gtest.h>

#include <QStandardPaths>

#include "common/isolated_env.h"
#include "platform/ansi_text.h"
#include "tools/html_compressor.h"
#include "tools/tidy_wrapper.h"

using namespace tools;

namespace {

class TidyTest : public vorlan::test::IsolatedTest {
protected:
    // A failed assertion here makes GoogleTest skip the test body, so a missing program gives one
    // clear message instead of many odd failures.
    void SetUp() override {
        ASSERT_FALSE(QStandardPaths::findExecutable("tidy").isEmpty()) << "HTML Tidy (Debian package tidy) is needed";
    }
    TTidyOptions options;
};

TEST_F(TidyTest, OneAndFourThousandNinetySevenCharactersArriveWhole) {
    for (size_t length : {size_t{1}, size_t{4097}}) {
        SCOPED_TRACE(length);
        std::string word;
        // The letters run from a to z and start again at index 26, with no blanks, so a lost or
        // repeated piece would break the match below.
        for (size_t i = 0; i < length; ++i) word += static_cast<char>('a' + i % 26);
        TTidyWrapper tidy;
        tidy.Options = &options;
        // The wrapper holds a pointer to options, so a value set after the assignment still
        // counts. Zero turns off Tidy's line wrapping.
        options.Wrap = 0;
        tidy.ProduceMarkup = true;
        tidy.Text = word;
        ASSERT_TRUE(tidy.Run()) << tidy.ErrorMessage;
        EXPECT_TRUE(tidy.Succeeded);
        EXPECT_NE(tidy.Text.find("<body>\n" + word + "\n</body>"), AnsiString::npos) << tidy.Text;
    }
}

// Letters of the code page stay letters; characters beyond it (held as references) come
// back as the same references, never cut to one byte.
TEST_F(TidyTest, CharactersInAndBeyondTheCodePageComeBackWhole) {
    // The references lie outside the code page, and 128512 is also above 65535, so it takes two
    // UTF-16 units. The same body is expected back, so the references must return in decimal form.
    const AnsiString body = platform::Utf8ToAnsi("Zażółć gęślą jaźń") + " &#20013;&#1078; &#128512;";
    std::vector<TTidyResultItem> results;
    AnsiString text = "<p>" + body + "</p>";
    ASSERT_TRUE(RunTidyOnText(text, options, nullptr, &results));
    EXPECT_NE(text.find("<p>" + body + "</p>"), AnsiString::npos) << text;
    EXPECT_NE(text.find("<body>"), AnsiString::npos) << text;
}

TEST_F(TidyTest, ReportIsReadAndStandardErrorStaysApart) {
    TTidyWrapper tidy;
    tidy.Options = &options;
    tidy.ProduceMarkup = true;
    tidy.Text = "<p>x";
    options.Indent_Spaces = -3;  // Tidy refuses it on its standard error
    ASSERT_TRUE(tidy.Run()) << tidy.ErrorMessage;
    ASSERT_FALSE(tidy.Results.empty());
    // Lines and columns count from 1, and kind 0 is a warning.
    EXPECT_EQ(tidy.Results[0].Line, 1);
    EXPECT_EQ(tidy.Results[0].Column, 1);
    EXPECT_EQ(tidy.Results[0].Kind, 0);
    EXPECT_EQ(tidy.Results[0].Message, "missing <!DOCTYPE> declaration");
    // Tidy complains about the bad value on its standard error: that goes apart, never
    // into the text.
    EXPECT_NE(tidy.ErrorOutput.find("malformed argument"), AnsiString::npos);
    EXPECT_EQ(tidy.Text.find("malformed"), AnsiString::npos);
    EXPECT_EQ(tidy.Text.find("Config:"), AnsiString::npos);
    // The closing tag, absent from the input, shows that Tidy still produced its markup despite
    // the refused option.
    EXPECT_NE(tidy.Text.find("<p>x</p>"), AnsiString::npos);
}

TEST_F(TidyTest, MissingTidyGivesTheMessage) {
    TTidyWrapper tidy;
    tidy.Options = &options;
    tidy.ProduceMarkup = true;
    // Nothing is created at this path, so the process can't start, and Run returns false.
    tidy.Program = (env.Root() / "no-such-tidy").string();
    tidy.Text = "<p>x";
    EXPECT_FALSE(tidy.Run());
    // ErrorMessage is compared with the literal as it stands in the source, without the code page
    // conversion used for the document text above.
    EXPECT_EQ(tidy.ErrorMessage, "Próba uruchomienia procesu TIDY nie powiodła się!");
}

TEST_F(TidyTest, NoMarkupMeansNoSuccessAndTheTextStays) {
    TTidyWrapper tidy;
    tidy.ProduceMarkup = false;
    tidy.Text = "<p>x";
    // Run tells whether the process ran, Succeeded whether markup came of it. Here the first is
    // true and the second false. Options is left unset, so the config line checked below does not
    // depend on it.
    ASSERT_TRUE(tidy.Run());
    EXPECT_FALSE(tidy.Succeeded);
    EXPECT_EQ(tidy.ConfigLines().front(), "markup: no");
}

TEST(TidyReport, MessagesAndGeneralParagraphs) {
    TTidyWrapper tidy;
    tidy.ReadReportText(
        "line 3 column 5 - Warning: something odd\r\n"
        "line 10 column 12 - Error: <foo> is not recognized!\r\n"
        "\r\n"
        "first advice line\r\n"
        "second advice line\r\n");
    // The two located messages give one result each. The two advice lines are joined with a blank
    // into one general result of kind 2, whose line is -1 because it has no position.
    ASSERT_EQ(tidy.Results.size(), 3u);
    EXPECT_EQ(tidy.Results[0].Line, 3);
    EXPECT_EQ(tidy.Results[0].Column, 5);
    EXPECT_EQ(tidy.Results[0].Kind, 0);
    EXPECT_EQ(tidy.Results[0].Message, "something odd");
    EXPECT_EQ(tidy.Results[1].Kind, 1);
    EXPECT_EQ(tidy.Results[2].Line, -1);
    EXPECT_EQ(tidy.Results[2].Kind, 2);
    EXPECT_EQ(tidy.Results[2].Message, "first advice line second advice line");
    // Another kind word ends the reading there.
    tidy.ReadReportText("line 1 column 1 - Info: note\r\nline 2 column 1 - Warning: w\r\n");
    // The unknown kind comes first, so the valid warning after it is not read. The three results
    // of the earlier call are gone as well, since a new reading replaces the old one.
    EXPECT_TRUE(tidy.Results.empty());
}

TEST(TidyConfig, DoctypeOwnWithoutIdentifierWritesNoLine) {
    TTidyOptions o;
    o.Doctype = 4;
    std::vector<AnsiString> lines;
    o.WriteTidyConfig(lines);
    // Doctype 4 uses the caller's own identifier. While that is empty the line is left out, unlike
    // new-pre-tags, which is written even with no value.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const AnsiString& l) { return l.starts_with("doctype"); }), 0);
    EXPECT_EQ(lines.front(), "tidy-mark: no");
    EXPECT_EQ(lines.back(), "new-pre-tags: ");
    o.Doctype_Fpi = "-//W3C//DTD HTML 4.01//EN";
    lines.clear();
    o.WriteTidyConfig(lines);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "doctype: \"-//W3C//DTD HTML 4.01//EN\""), lines.end());
}

struct CompressCase {
    // This becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    THtmlCompressOptions options;
    AnsiString input;
    AnsiString expected;
};

THtmlCompressOptions Only(void (*set)(THtmlCompressOptions&)) {
    // The seven switches are set by position, so reordering the fields would change their meaning
    // here. A field added at the end would take its own default, not necessarily false.
    THtmlCompressOptions o{false, false, false, false, false, false, false};
    set(o);
    return o;
}

class CompressorTable : public ::testing::TestWithParam<CompressCase> {};

TEST_P(CompressorTable, Compresses) {
    // The text is copied because CompressHtml changes it in place and the parameter is const.
    AnsiString text = GetParam().input;
    CompressHtml(text, GetParam().options);
    EXPECT_EQ(text, GetParam().expected);
}

// Most rows turn on one switch, so that a failure points to one rule. A comment match runs from
// the first start mark to the nearest end mark: in "a<!-- x <!-- y -->b-->c" it stops after "y",
// which leaves "ab-->c". With Returns, a text of one line gains a final break. With Spaces, blanks
// between two tags go, but next to text one blank stays, as in "<p> a </p><p>".
const CompressCase kCompressCases[] = {
    {"CommentInScriptSurvives", Only([](THtmlCompressOptions& o) { o.Comments = true; }),
     "<SCRIPT><!-- a --></script><!-- b -->x<style><!-- c --></STYLE>",
     "<SCRIPT><!-- a --></script>x<style><!-- c --></STYLE>"},
    {"NestedCommentStartStaysInsideItsMatch", Only([](THtmlCompressOptions& o) { o.Comments = true; }),
     "a<!-- x <!-- y -->b-->c", "ab-->c"},
    {"WebbotToItsBracket", Only([](THtmlCompressOptions& o) { o.FrontPage_Webbot = true; }),
     "a<!--webbot bot=x -->b", "ab"},
    {"TagOverTwoLinesJoined", Only([](THtmlCompressOptions& o) { o.Lines_Wrap = true; }),
     "<a\r\nhref=x>t</a>\r\n<b>", "<a href=x>t</a>\r\n<b>"},
    {"BreakInScriptTagStays", Only([](THtmlCompressOptions& o) { o.Lines_Wrap = true; }),
     "<script>if (a <\r\nb) x();</script>", "<script>if (a <\r\nb) x();</script>"},
    {"AllLineEndsOverrideTheOthers",
     [] {
         // Three switches are on together, yet each of the three breaks becomes one blank. The
         // empty line therefore leaves two blanks after "a" instead of being dropped, and no break
         // is added at the end.
         THtmlCompressOptions o{false, false, false, true, true, true, false};
         return o;
     }(),
     "a\r\n\r\n<b\r\nc>", "a  <b c>"},
    {"TabsBecomeBlanksAndIndentationGoes", Only([](THtmlCompressOptions& o) {
         // Both switches are needed here: tabs turn into blanks, and the blanks are then squeezed
         // or, at the start of a line, removed. The text inside "pre" is squeezed like the rest.
         o.Tabs = true;
         o.Spaces = true;
     }),
     "x\r\n\t\t<p>a\tb</p>\r\n\t<pre>  x  </pre>", "x\r\n<p>a b</p>\r\n<pre> x </pre>"},
    {"OneLineSelectionGetsItsBreak", Only([](THtmlCompressOptions& o) { o.Returns = true; }), "<b>x</b>",
     "<b>x</b>\r\n"},
    {"EmptyLinesGo", Only([](THtmlCompressOptions& o) { o.Returns = true; }), "a\r\n  \r\n\r\nb\r\n", "a\r\nb\r\n"},
    {"BlanksBetweenTags", Only([](THtmlCompressOptions& o) { o.Spaces = true; }), "<p>  a </p> <p> \r\n  b</p>",
     "<p> a </p><p>\r\nb</p>"},
    // A script's strings keep their text byte for byte; the code around them is compressed.
    {"ScriptStringsKeepTheirText", THtmlCompressOptions{},
     "<p>a  b</p>\r\n<script>\r\n\tvar a = \"two  blanks\";\r\n\tvar b = '>  <';  var c = \"x\ty\";\r\n</script>",
     "<p>a b</p>\r\n<script>\r\nvar a = \"two  blanks\";\r\nvar b = '>  <'; var c = \"x\ty\";\r\n</script>\r\n"},
    {"EscapedQuoteAndCommentsInScript", THtmlCompressOptions{},
     "<SCRIPT type=\"text/javascript\">\r\n// don't  split\r\ns = 'it\\'s  \"  x';  /* a 'b */ t = \"\\\"  \";\r\n</SCRIPT>",
     "<SCRIPT type=\"text/javascript\">\r\n// don't split\r\ns = 'it\\'s  \"  x'; /* a 'b */ t = \"\\\"  \";\r\n</SCRIPT>\r\n"},
    // A template string spans lines: its empty line and its breaks stay.
    {"TemplateStringOverLines",
     [] {
         // AllEnters is added to the default switches. Breaks in the code around the string become
         // blanks, and the one between "</script>" and "<p>" disappears, while the string keeps
         // its blanks, breaks and tab.
         THtmlCompressOptions o;
         o.AllEnters = true;
         return o;
     }(),
     "<script>\r\nx = `a  \r\n\r\n\tb`;\r\n</script>\r\n<p> c </p>",
     "<script> x = `a  \r\n\r\n\tb`; </script><p> c </p>"},
    // A quote that ends no string on its line opens none.
    {"UnclosedQuoteIsNoString", Only([](THtmlCompressOptions& o) { o.Spaces = true; }),
     "<script>r = /\"/;  a = 1;\r\nb = \"c  d\";</script><p>  x</p>",
     "<script>r = /\"/; a = 1;\r\nb = \"c  d\";</script><p> x</p>"},
    // Strings outside a script are text of the page.
    {"QuotesOutsideScriptsAreText", Only([](THtmlCompressOptions& o) { o.Spaces = true; }),
     "<p>\"a  b\"</p><style>p { content: 'x' }</style>", "<p>\"a b\"</p><style>p { content: 'x' }</style>"},
};

// The lambda puts the row's name in place of its index, so a failing row can be found, or run
// alone, by name.
INSTANTIATE_TEST_SUITE_P(Cases, CompressorTable, ::testing::ValuesIn(kCompressCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
