/*
 * Runs the formatters over page files and strings and compares the exact bytes that come out:
 * HTML, style sheets, script, the letter case of tags and selectors, backups, and presets saved
 * and loaded again. The fixture prepares one job with an HTML preset and CSS switched off, and
 * tests that need another language flip the job's switches before running it. The file tests write
 * pages below the isolated root, pass their paths to FormatFiles, then read the files back and
 * check the returned counts or failures. Expected line breaks are spelled out as CR LF or LF,
 * because the bytes themselves are under test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "tools/code_format.h"

using namespace tools;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so a test may change the job freely without
// affecting the next one.
class CodeFormatFiles : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        auto preset = std::make_shared<THtmlFormatterSettings>();
        THtmlTagSetting p;
        p.Name = "p";
        p.PreserveExistingSpacing = false;
        // The four numbers together put each paragraph on its own line and leave its content
        // beside its tags: 0 gives a break with no empty line, -1 gives no break. So
        // "<p>a</p><p>b</p>" becomes "<p>a</p>", CR LF, "<p>b</p>".
        p.Opening_EmptyLinesBefore = 0;
        p.Opening_EmptyLinesAfter = -1;
        p.Closing_EmptyLinesBefore = -1;
        p.Closing_EmptyLinesAfter = 0;
        preset->Tags.push_back(p);
        job.HtmlPreset = preset;
        job.FormatCss = false;
    }
    TCodeFormatJob job;
};

TEST_F(CodeFormatFiles, UnreadableFileIsSkippedAndReportedNeverEmptied) {
    const fs::path dir = env.Root() / "site";
    vorlan::test::WriteFileBytes(dir / "a.html", "<p>a</p><p>b</p>");
    vorlan::test::WriteFileBytes(dir / "locked.html", "<p>keep</p><p>me</p>");
    // The backup prefix counts letter case. A name starting with "bak." is passed over and keeps
    // its bytes, while "Bak.d.html" is formatted like any other page.
    vorlan::test::WriteFileBytes(dir / "bak.c.html", "<p>x</p><p>y</p>");
    vorlan::test::WriteFileBytes(dir / "Bak.d.html", "<p>x</p><p>y</p>");
    ::chmod((dir / "locked.html").c_str(), 0);
    // Asked while the mode is still 0, since the check on locked.html further down holds only if
    // this process really could not read the file.
    const bool unreadable = ::access((dir / "locked.html").c_str(), R_OK) != 0;  // root reads anyway
    std::vector<AnsiString> files;
    // The missing file stands last so that it can be checked as the last failure, whether or not
    // locked.html was reported before it.
    for (const char* n : {"a.html", "locked.html", "bak.c.html", "Bak.d.html", "missing.html"}) files.push_back((dir / n).string());
    const TFileRunResult r = FormatFiles(job, files, false, nullptr, nullptr, nullptr);
    EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "a.html"), "<p>a</p>\r\n<p>b</p>");
    EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "bak.c.html"), "<p>x</p><p>y</p>");
    EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "Bak.d.html"), "<p>x</p>\r\n<p>y</p>");
    ::chmod((dir / "locked.html").c_str(), 0644);
    // The mode has been restored by now, otherwise the test could not read the file back to see
    // that its content survived.
    if (unreadable) EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "locked.html"), "<p>keep</p><p>me</p>");
    ASSERT_FALSE(r.Failures.empty());
    EXPECT_EQ(r.Failures.back(), (dir / "missing.html").string());
    // A file that could not be read must not be created by the run either.
    EXPECT_FALSE(fs::exists(dir / "missing.html"));
}

TEST_F(CodeFormatFiles, OpenFileIsFormattedInTheEditorAndBackupsMade) {
    const fs::path dir = env.Root() / "site";
    vorlan::test::WriteFileBytes(dir / "open.html", "<p>a</p><p>b</p>");
    vorlan::test::WriteFileBytes(dir / "closed.html", "<p>a</p><p>b</p>");
    std::vector<int> formattedInEditor;
    const TFileRunResult r = FormatFiles(
        job, {(dir / "open.html").string(), (dir / "closed.html").string()}, true,
        [&](const AnsiString& path) { return path.ends_with("open.html") ? 7 : -1; },
        [&](int doc) { formattedInEditor.push_back(doc); }, nullptr);
    EXPECT_EQ(r.Formatted, 2);
    EXPECT_EQ(formattedInEditor, std::vector<int>{7});
    // The open page is changed through the editor callback alone: its file keeps the old bytes and
    // gets no backup, though backups were asked for.
    EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "open.html"), "<p>a</p><p>b</p>");
    EXPECT_FALSE(fs::exists(dir / "bak.open.html"));
    EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "bak.closed.html"), "<p>a</p><p>b</p>");
    EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "closed.html"), "<p>a</p>\r\n<p>b</p>");
}

// A folder run reads each file's bytes; the letter case the program installs for its code
// page folds that page's letters, so a page in UTF-8 has its names changed as its text: its
// national letters take their other case and no byte of another character is touched.
TEST_F(CodeFormatFiles, TagCaseOfAFolderRunFoldsTheLettersOfAUtf8Page) {
    struct Case {
        int ansiPage;
        bool upper;
        std::string tag, expect;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // Tag and attribute names change case, but attribute values and the text between tags stay as
    // written, even where they hold the same word.
    const std::vector<Case> cases = {
        {1250, true, "<div data-żółw=\"Żółw\" class=x>żółw</div>", "<DIV DATA-ŻÓŁW=\"Żółw\" CLASS=x>żółw</DIV>"},
        {1250, false, "<DIV DATA-ŻÓŁW=\"Żółw\">ŻÓŁW</DIV>", "<div data-żółw=\"Żółw\">ŻÓŁW</div>"},
        {1252, true, "<div data-niño=\"Niño\">niño</div>", "<DIV DATA-NIÑO=\"Niño\">niño</DIV>"},
        {1252, false, "<DIV DATA-NIÑO=\"Niño\">NIÑO</DIV>", "<div data-niño=\"Niño\">NIÑO</div>"},
    };
    const fs::path dir = env.Root() / "site";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ansiPage) + (c.upper ? " upper" : " lower"));
        // Must stay alive until the run is over, as it sets the code page whose letters are
        // folded.
        const vorlan::test::ScopedAnsiPage ansi(c.ansiPage);
        const std::string head = "<meta charset=\"utf-8\">\r\n";
        vorlan::test::WriteFileBytes(dir / "plain.html", head + c.tag + "\r\n");
        // This page has a byte-order mark and ends in a lone LF, where plain.html ends in CR LF.
        // Both must come back unchanged, as a change of case touches no breaks.
        vorlan::test::WriteFileBytes(dir / "marked.html", bom + head + c.tag + "\n");
        // A job of its own, without the fixture's preset, which the change of letter case does not
        // need.
        TCodeFormatJob caseJob;
        caseJob.Mode = TCodeFormatMode::CharCase;
        caseJob.UpperCase = c.upper;
        const TFileRunResult r =
            FormatFiles(caseJob, {(dir / "plain.html").string(), (dir / "marked.html").string()}, false, nullptr, nullptr, nullptr);
        EXPECT_EQ(r.Formatted, 2);
        EXPECT_TRUE(r.Failures.empty());
        const std::string meta = c.upper ? "<META CHARSET=\"utf-8\">" : "<meta charset=\"utf-8\">";
        EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "plain.html"), meta + "\r\n" + c.expect + "\r\n");
        EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "marked.html"), bom + meta + "\r\n" + c.expect + "\n");
    }
}

// The style sheet formatter of a folder run puts a UTF-8 page's selectors in lower case as
// text: the national letters of the code page too, every other byte as it was; the result is
// the one of the same page with an ASCII name in their place.
TEST_F(CodeFormatFiles, SelectorCaseOfAFolderRunFoldsTheLettersOfAUtf8Page) {
    struct Case {
        int ansiPage;
        std::string name, lower;
    };
    const fs::path dir = env.Root() / "site";
    job.FormatHtml = false;
    job.FormatCss = true;
    job.CssPreset = std::make_shared<language::CssFormatOptions>();
    job.CssPreset->SelectorCase = 1;
    // The name stands in both the selector and the class attribute, so the test also shows that
    // only the selector is lowered.
    const auto page = [](const std::string& name) {
        return "<meta charset=\"utf-8\">\r\n<style>p." + name + "{color:red}</style>\r\n<p class=\"" + name + "\">x</p>\r\n";
    };
    for (const Case& c : {Case{1250, "ŻÓŁW", "żółw"}, Case{1252, "NIÑO", "niño"}}) {
        SCOPED_TRACE(c.ansiPage);
        const vorlan::test::ScopedAnsiPage ansi(c.ansiPage);
        vorlan::test::WriteFileBytes(dir / "ascii.html", page("QXYZ"));
        vorlan::test::WriteFileBytes(dir / "page.html", page(c.name));
        const TFileRunResult r =
            FormatFiles(job, {(dir / "ascii.html").string(), (dir / "page.html").string()}, false, nullptr, nullptr, nullptr);
        EXPECT_EQ(r.Formatted, 2);
        // The ASCII page's real output serves as the template, so the test does not depend on the
        // layout the CSS preset gives.
        std::string expect = vorlan::test::ReadFileBytes(dir / "ascii.html");
        ASSERT_NE(expect.find(".qxyz"), std::string::npos) << expect;
        expect.replace(expect.find(".qxyz"), 5, "." + c.lower);
        // The search counts letter case, and the selector is already lowered, so the capitals
        // found here are those of the class attribute.
        expect.replace(expect.find("QXYZ"), 4, c.name);
        EXPECT_EQ(vorlan::test::ReadFileBytes(dir / "page.html"), expect);
    }
}

TEST_F(CodeFormatFiles, StyleSheetsOfAPageWrappedInCommentsUnlessSwitchedOff) {
    language::CssFormatOptions css;
    css.IndentSize = 2;
    AnsiString page = "<style>a{color:red}</style>";
    foundation::NoComments_Style = false;
    ASSERT_TRUE(FormatCssText(page, 0, css));
    EXPECT_EQ(page, "<style>\r\n<!--\r\na {\r\n  color: red;\r\n}\r\n-->\r\n</style>");
    // FormatCssText rewrites its argument, so the second run needs the unformatted page again.
    page = "<style>a{color:red}</style>";
    foundation::NoComments_Style = true;
    ASSERT_TRUE(FormatCssText(page, 0, css));
    EXPECT_EQ(page.find("<!--"), AnsiString::npos);
    foundation::NoComments_Style = false;
    AnsiString none = "<p>x</p>";
    // With no style sheet to format, the function reports false.
    EXPECT_FALSE(FormatCssText(none, 0, css));
}

TEST_F(CodeFormatFiles, SelectionTakesOnlyItsLanguage) {
    job.FormatHtml = false;
    job.FormatJavaScript = true;
    job.JavaScript = TScriptFormatter();
    AnsiString text = "if (a) {\r\nx();\r\n}\r\nelse {\r\ny();\r\n}";
    ASSERT_TRUE(job.FormatSelection(text));
    // A selection keeps the closing brace apart from "else".
    EXPECT_EQ(text, "if (a) {\r\n    x();\r\n}\r\nelse {\r\n    y();\r\n}\r\n");
}

TEST_F(CodeFormatFiles, PresetsGoThroughTheirFiles) {
    foundation::UserDataFolder = (env.UserDataDir().string() + "/");
    fs::create_directories(env.UserDataDir() / "Settings/Formatter/Html");
    fs::create_directories(env.UserDataDir() / "Settings/Formatter/Tidy");
    THtmlFormatterSettings s;
    s.PreserveTagFormatting = false;
    s.TagCase = 0;
    s.SingleIndentSize = 3;
    // Values are given in field order, so 5 and -2 must return as the empty lines before and after
    // the opening tag. The second tag has different flags, which helps to show flags stored in the
    // wrong place.
    s.Tags.push_back({"UL", false, 5, -2, 0, -1, true, false, false, false});
    s.Tags.push_back({"p", true, 0, 0, 0, 0, false, true, false, false});
    // The name has a letter outside ASCII, and the listing must give it back exactly.
    TFormattingPresets::SaveHtmlPreset("Mój", s);
    EXPECT_EQ(TFormattingPresets::ListHtmlPresets(), std::vector<AnsiString>{"Mój"});
    const auto back = TFormattingPresets::LoadHtmlPreset("Mój");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->PreserveTagFormatting);
    EXPECT_EQ(back->TagCase, 0);
    EXPECT_EQ(back->SingleIndentSize, 3);
    ASSERT_EQ(back->Tags.size(), 2u);
    EXPECT_EQ(back->Tags[0].Name, "UL");
    EXPECT_EQ(back->Tags[0].Opening_EmptyLinesBefore, 5);
    EXPECT_EQ(back->Tags[0].Opening_EmptyLinesAfter, -2);
    EXPECT_TRUE(back->Tags[0].IndentSize);
    EXPECT_TRUE(back->Tags[1].PreserveTagContent);
    // An unknown name gives an empty result, not a default preset, so callers must test it before
    // use.
    EXPECT_FALSE(TFormattingPresets::LoadHtmlPreset("none"));
    TTidyOptions t;
    t.Doctype = 4;
    t.Doctype_Fpi = "-//W3C//DTD HTML 4.01//EN";
    t.Drop_empty_paras = false;
    TFormattingPresets::SaveTidyPreset("T", t);
    const auto tb = TFormattingPresets::LoadTidyPreset("T");
    ASSERT_TRUE(tb);
    EXPECT_EQ(tb->Doctype_Fpi, t.Doctype_Fpi);
    EXPECT_FALSE(tb->Drop_empty_paras);
    // This option was never set above: its default of true must survive saving and loading too.
    EXPECT_TRUE(tb->Quote_Nbsp);
}

} // namespace
