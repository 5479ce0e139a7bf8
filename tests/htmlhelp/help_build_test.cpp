// Quick help, sitemap generation from a folder, the compiler run and the compiled-help
// contents, against the real help compiler.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/global_options.h"
#include "htmlhelp/chm_contents.h"
#include "htmlhelp/help_compiler.h"
#include "htmlhelp/help_pages.h"
#include "htmlhelp/hhp_project.h"
#include "htmlhelp/quick_help.h"
#include "htmlhelp/sitemap_generation.h"
#include "common/isolated_env.h"

using namespace htmlhelp;
namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

namespace {

// Builds a minimal page. The title goes in as it stands, and an empty one serves to test the
// fallback to the file name.
AnsiString Page(const char* title, const char* body = "")
{
    return AnsiString("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// Plays the user for the help code: records messages, questions and opened paths, and gives one
// fixed answer to each question. The callbacks capture this, so an object must not be copied or
// moved; the copy's callbacks would still write into the original.
struct ScriptedUi {
    std::vector<AnsiString> messages;
    std::vector<AnsiString> questions;
    // Read when a question is asked, not at construction, so a test can change it after creating
    // the object.
    bool answer = true;
    std::vector<AnsiString> opened;
    THelpCompileUi ui;

    ScriptedUi()
    {
        // Only the text is kept; the kind and the other string are ignored.
        ui.ShowMessage = [this](THelpCompileUi::MessageKind, const AnsiString&, const AnsiString& text) {
            messages.push_back(text);
        };
        ui.AskYesNo = [this](const AnsiString& text) {
            questions.push_back(text);
            return answer;
        };
        // Runs the compiler directly and waits for it, with no window, and passes on its success.
        ui.RunLogWindow = [](const AnsiString& compiler, const AnsiString& project) {
            return RunHelpCompiler(compiler, project).Success;
        };
        ui.OpenWithDesktop = [this](const AnsiString& path) {
            opened.push_back(path);
            return true;
        };
    }
};

class HelpBuildTest : public vorlan::test::IsolatedTest {
protected:
    // Prepares the compiler path and a small site for each test. A fatal failure here keeps the
    // test body from running.
    void SetUp() override
    {
        // This is a global that one test overwrites with a wrong path, so it is set afresh every
        // time.
        foundation::HHCFullPathName = FindHelpCompiler();
        ASSERT_FALSE(foundation::HHCFullPathName.empty())
            << "the help compiler chmcmd (Debian package fp-utils) is not installed";
        // The site holds pages at three depths, a style sheet, a page with an upper-case extension
        // and a folder without pages. The tests below count on exactly this mix.
        root = (env.Root() / "site").string();
        WriteFileBytes(root + "/index.htm", Page("Start", "<a name=\"top\">x</a><p id=\"p1\">y</p>"));
        WriteFileBytes(root + "/style.css", "body{}");
        WriteFileBytes(root + "/UPPER.HTM", Page("Upper"));
        WriteFileBytes(root + "/sub/b.html", Page("Bee \"quoted\""));
        WriteFileBytes(root + "/sub/deep/c.xhtm", Page(""));
        WriteFileBytes(root + "/nopages/x.txt", "x");
    }

    // A valid starting point that tests then alter. The project, index and contents files take
    // their base name from ChmName: help.chm goes with help.hhp, help.hhk and help.hhc.
    TQuickHelpSettings Settings() const
    {
        TQuickHelpSettings s;
        s.SourceFolder = root;
        s.Title = "Pomoc";
        s.HomePage = "index.htm";
        s.ChmName = "help.chm";
        return s;
    }

    AnsiString root;
};

// Returns what chmls prints for the compiled file, normal output and errors together. The text
// goes through a file next to the .chm.
AnsiString ChmListing(const AnsiString& chm)
{
    const AnsiString out = (fs::path(chm).parent_path() / "listing.txt").string();
    // The quotes keep a path with spaces together as one argument.
    const AnsiString command = "chmls '" + chm + "' > '" + out + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "chmls (Debian package fp-utils) failed";
    return ReadFileBytes(out);
}

} // namespace

TEST_F(HelpBuildTest, QuickHelpWritesTheThreeFilesAndCompilesEveryPage)
{
    ScriptedUi ui;
    TQuickHelpSettings s = Settings();
    // On failure the last message shown to the user is printed, which usually tells why the run
    // stopped.
    ASSERT_TRUE(RunQuickHelp(s, ui.ui)) << (ui.messages.empty() ? "" : ui.messages.back());
    for (const char* name : {"help.hhp", "help.hhk", "help.hhc", "help.chm"})
        EXPECT_TRUE(fs::exists(root + "/" + name)) << name;

    const AnsiString project = ReadFileBytes(root + "/help.hhp");
    // Line ends and the order of the lines are part of the comparison, as they are in the other
    // multi-line checks of this test.
    EXPECT_NE(project.find("Compiled File=help.chm\r\nContents File=help.hhc\r\n"), AnsiString::npos);
    EXPECT_NE(project.find("main=,\"help.hhc\",\"help.hhk\",\"index.htm\",\"index.htm\",,,,,0x23520,300,"),
              AnsiString::npos);
    // Files are listed relative to the source folder with forward slashes. The style sheet is
    // included although it is no page.
    EXPECT_NE(project.find("[FILES]\r\nindex.htm\r\nstyle.css\r\nsub/b.html\r\n"), AnsiString::npos);

    const AnsiString contents = ReadFileBytes(root + "/help.hhc");
    // In the contents the page title becomes the name and the relative path the target.
    EXPECT_NE(contents.find("<param name=\"Name\" value=\"Start\">\r\n\t\t<param name=\"Local\" value=\"index.htm\">"),
              AnsiString::npos);
    // Anchors form a nested list under their page, one level deeper, with the target made of page,
    // # and anchor name.
    EXPECT_NE(contents.find("\t\t<ul>\r\n\t\t\t<li><object type=\"text/sitemap\">\r\n\t\t\t\t<param name=\"Name\" "
                            "value=\"top\">\r\n\t\t\t\t<param name=\"Local\" value=\"index.htm#top\">"),
              AnsiString::npos);
    EXPECT_NE(contents.find("<param name=\"Name\" value=\"sub\">"), AnsiString::npos);
    // Quotes in a title must be escaped, or they would end the value attribute early.
    EXPECT_NE(contents.find("value=\"Bee &quot;quoted&quot;\""), AnsiString::npos);
    EXPECT_EQ(contents.find("UPPER"), AnsiString::npos);  // ".HTM" is not a page
    EXPECT_EQ(contents.find("nopages"), AnsiString::npos);
    const AnsiString index = ReadFileBytes(root + "/help.hhk");
    // In the index file the page in the root folder gets a leading slash, while the contents have
    // plain index.htm and pages in subfolders have none.
    EXPECT_NE(index.find("<param name=\"Local\" value=\"/index.htm\">"), AnsiString::npos);
    EXPECT_NE(index.find("<param name=\"Local\" value=\"sub/b.html\">"), AnsiString::npos);
    // The second anchor comes from an id attribute and not from a named link, so both kinds are
    // picked up.
    EXPECT_NE(index.find("value=\"/index.htm#p1\">\r\n\t</object>"), AnsiString::npos);
    EXPECT_NE(index.find("charset=windows-1250"), AnsiString::npos);

    // Reads the compiled file back, which proves that pages from every depth and the style sheet
    // were really packed.
    const AnsiString listing = ChmListing(root + "/help.chm");
    for (const char* page : {"/index.htm", "/sub/b.html", "/sub/deep/c.xhtm", "/style.css"})
        EXPECT_NE(listing.find(page), AnsiString::npos) << page << "\n" << listing;

    // The preview offer came and opened the compiled file.
    ASSERT_FALSE(ui.opened.empty());
    EXPECT_EQ(ui.opened.back(), root + "/help.chm");
}

TEST_F(HelpBuildTest, QuickHelpWithoutContentsAndAskingBeforeOverwrite)
{
    ScriptedUi ui;
    TQuickHelpSettings s = Settings();
    // Without contents no .hhc is written. The project keeps the Contents File key with an empty
    // value, and the window definition has an empty string in that place.
    s.Contents = false;
    s.Search = false;
    s.Favorites = true;
    ASSERT_TRUE(RunQuickHelp(s, ui.ui));
    EXPECT_FALSE(fs::exists(root + "/help.hhc"));
    const AnsiString project = ReadFileBytes(root + "/help.hhp");
    EXPECT_NE(project.find("Contents File=\r\n"), AnsiString::npos);
    EXPECT_NE(project.find("main=,\"\",\"help.hhk\""), AnsiString::npos);

    // A second run finds the project and is refused: nothing more is written.
    WriteFileBytes(root + "/help.hhp", "keep");
    ScriptedUi refusing;
    // Answering no to the overwrite question must end the run with false, leave the marker text
    // "keep" untouched and tell the user.
    refusing.answer = false;
    TQuickHelpSettings again = Settings();
    EXPECT_FALSE(RunQuickHelp(again, refusing.ui));
    EXPECT_EQ(ReadFileBytes(root + "/help.hhp"), "keep");
    ASSERT_FALSE(refusing.messages.empty());
    EXPECT_NE(refusing.messages.back().find("przerwana"), AnsiString::npos);
}

TEST_F(HelpBuildTest, QuickHelpPanelDefinition)
{
    // The values can be compared pairwise: search and favorites together add 0x1400 (0x23520 -
    // 0x22120), and turning the toolbar off adds 0x8000 (0x2A120 - 0x22120).
    struct Case {
        bool search, favorites, toolbar;
        const char* value;
    } cases[] = {
        {true, true, true, "0x23520"},
        {false, false, true, "0x22120"},
        {false, false, false, "0x2A120"},
    };
    for (const Case& c : cases) {
        TQuickHelpSettings s;
        s.Search = c.search;
        s.Favorites = c.favorites;
        s.Toolbar = c.toolbar;
        EXPECT_EQ(QuickHelpPanelDef(s), c.value);
    }
}

TEST_F(HelpBuildTest, QuickHelpChecks)
{
    // Each change spoils one field of otherwise valid settings, and focus is the field that the
    // check must point the user to.
    struct Case {
        std::function<void(TQuickHelpSettings&)> change;
        TQuickHelpCheck::Field focus;
    } cases[] = {
        {[](TQuickHelpSettings& s) { s.SourceFolder.clear(); }, TQuickHelpCheck::Field::SourceFolder},
        {[](TQuickHelpSettings& s) { s.SourceFolder += "/missing"; }, TQuickHelpCheck::Field::SourceFolder},
        {[](TQuickHelpSettings& s) { s.HomePage.clear(); }, TQuickHelpCheck::Field::HomePage},
        {[](TQuickHelpSettings& s) { s.HomePage = "nothere.htm"; }, TQuickHelpCheck::Field::HomePage},
        {[](TQuickHelpSettings& s) { s.ChmName.clear(); }, TQuickHelpCheck::Field::ChmName},
        {[](TQuickHelpSettings& s) { s.ChmName = "help.txt"; }, TQuickHelpCheck::Field::ChmName},
    };
    for (const Case& c : cases) {
        // A fresh copy each time, because the check itself may alter the settings it is given.
        TQuickHelpSettings s = Settings();
        c.change(s);
        const TQuickHelpCheck check = CheckQuickHelpSettings(s);
        EXPECT_FALSE(check.Ok);
        EXPECT_EQ(check.Focus, c.focus);
    }
    TQuickHelpSettings s = Settings();
    s.ChmName = "Help.TXT";
    // Called for its side effect: a wrong extension is replaced by .chm while the base name keeps
    // its case, so Help.TXT becomes Help.chm.
    CheckQuickHelpSettings(s);
    EXPECT_EQ(s.ChmName, "Help.chm");
    s = Settings();
    // A trailing slash is no error; the check strips it and stores the clean path in the settings.
    s.SourceFolder += "/";
    EXPECT_TRUE(CheckQuickHelpSettings(s).Ok);
    EXPECT_EQ(s.SourceFolder, root);
}

TEST_F(HelpBuildTest, CompileSuccessIsTheCompilersExitCodeAndItsOutput)
{
    const AnsiString compiler = foundation::HHCFullPathName;
    // A file named with "error" compiles and counts as a success.
    WriteFileBytes(root + "/ok.hhp", "[OPTIONS]\r\nCompiled file=error-codes.chm\r\n\r\n[FILES]\r\nindex.htm\r\n");
    const TCompileResult ok = RunHelpCompiler(compiler, root + "/ok.hhp");
    EXPECT_TRUE(ok.Success) << ok.Log;
    EXPECT_TRUE(fs::exists(root + "/error-codes.chm"));

    WriteFileBytes(root + "/bad.hhp", "[OPTIONS]\r\nCompiled file=bad.chm\r\n\r\n[FILES]\r\nmissing.htm\r\n");
    // The project names a page that does not exist, so the run must fail and the log must name
    // that page.
    const TCompileResult bad = RunHelpCompiler(compiler, root + "/bad.hhp");
    EXPECT_FALSE(bad.Success);
    EXPECT_NE(bad.Log.find("missing.htm"), AnsiString::npos);

    // The compiler answers 0 for a project it cannot find: no compiled file, no success.
    EXPECT_FALSE(RunHelpCompiler(compiler, root + "/absent.hhp").Success);

    // A program that cannot be started is reported through the same result type, with an
    // explanation in the log and no exception.
    const TCompileResult noProgram = RunHelpCompiler(root + "/no-such-compiler", root + "/ok.hhp");
    EXPECT_FALSE(noProgram.Success);
    EXPECT_NE(noProgram.Log.find("hhc.exe"), AnsiString::npos);

    ScriptedUi ui;
    foundation::HHCFullPathName = root + "/no-such-compiler";
    EXPECT_FALSE(CompileHtmlHelpProject(root + "/ok.hhp", ui.ui));
    // Exactly one message: the user is told about the failure once, not by several layers.
    ASSERT_EQ(ui.messages.size(), 1u);
}

TEST_F(HelpBuildTest, CompiledFileAndLogOfAProject)
{
    // The path in the project is relative to the project's own folder. As long as the compiled
    // file does not exist the answer is empty.
    WriteFileBytes(root + "/p.hhp", "[OPTIONS]\r\nCompiled file=out/x.chm\r\n");
    EXPECT_EQ(CompiledHelpPath(root + "/p.hhp"), "");
    WriteFileBytes(root + "/out/x.chm", "x");
    EXPECT_EQ(CompiledHelpPath(root + "/p.hhp"), root + "/out/x.chm");
    // With no Compiled file entry the project's name is used with .chm, so q.hhp leads to q.chm,
    // again only once that file exists.
    WriteFileBytes(root + "/q.hhp", "[OPTIONS]\r\nTitle=t\r\n");
    EXPECT_EQ(CompiledHelpPath(root + "/q.hhp"), "");
    WriteFileBytes(root + "/q.chm", "x");
    EXPECT_EQ(CompiledHelpPath(root + "/q.hhp"), root + "/q.chm");
    // The log is looked for next to the project under a fixed name, and a missing log gives an
    // empty path.
    EXPECT_EQ(HelpCompileLogPath(root + "/q.hhp"), "");
    WriteFileBytes(root + "/_errorlog.txt", "log");
    EXPECT_EQ(HelpCompileLogPath(root + "/q.hhp"), root + "/_errorlog.txt");
}

TEST_F(HelpBuildTest, ContentsAndIndexFromAFolder)
{
    TSitemapGenerationOptions o;
    o.Titles = true;
    o.Anchors = true;
    const std::vector<AnsiString> lines = BuildFolderContentsLines(root, o);
    // Has to be fatal, since front() and back() on an empty vector are undefined.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "<ul>");
    EXPECT_EQ(lines.back(), "</ul>");
    const std::vector<TTocNode> toc = GenerateContentsFromFolder(root, o);
    // index.htm with its two anchors, then the heading "sub" holding b.html and "deep".
    ASSERT_EQ(toc.size(), 2u);
    EXPECT_EQ(toc[0].Item.Name, "Start");
    ASSERT_EQ(toc[0].Children.size(), 2u);
    EXPECT_EQ(toc[0].Children[1].Item.Local, "index.htm#p1");
    EXPECT_EQ(toc[1].Item.Name, "sub");
    // The page comes before the subfolder within the same heading.
    ASSERT_EQ(toc[1].Children.size(), 2u);
    EXPECT_EQ(toc[1].Children[0].Item.Name, "Bee \"quoted\"");
    EXPECT_EQ(toc[1].Children[1].Item.Name, "deep");
    ASSERT_EQ(toc[1].Children[1].Children.size(), 1u);
    EXPECT_EQ(toc[1].Children[1].Children[0].Item.Name, "c");  // no title: the file name
    EXPECT_EQ(toc[1].Children[1].Children[0].Item.Local, "sub/deep/c.xhtm");

    // Turns folders into index keywords that hold their pages, in place of a flat list of pages.
    o.FoldersAsKeywords = true;
    const std::vector<TIdxNode> idx = GenerateIndexFromFolder(root, o);
    ASSERT_EQ(idx.size(), 2u);
    EXPECT_EQ(idx[0].Item.Name, "Start");
    // One keyword gathers the page and its anchors as several targets. Unlike in the written
    // help.hhk, the targets here have no leading slash.
    EXPECT_EQ(idx[0].Item.Locals, (std::vector<AnsiString>{"index.htm", "index.htm#top", "index.htm#p1"}));
    // Titles runs parallel to Locals: entry 1 belongs to index.htm#top and joins page title and
    // anchor name.
    EXPECT_EQ(idx[0].Item.Titles[1], "Start - top");
    EXPECT_EQ(idx[1].Item.Name, "sub");
    // The folder keyword points only to the page directly in it; the page in sub/deep is not among
    // its targets.
    EXPECT_EQ(idx[1].Item.Locals, (std::vector<AnsiString>{"sub/b.html"}));
    ASSERT_EQ(idx[1].Children.size(), 2u);

    o.FoldersAsKeywords = false;
    o.Anchors = false;
    const std::vector<TIdxNode> flat = GenerateIndexFromFolder(root, o);
    // One entry for each of the three pages, index.htm, b.html and c.xhtm, each with a single
    // target now that anchors are off.
    ASSERT_EQ(flat.size(), 3u);
    for (const TIdxNode& n : flat) {
        EXPECT_TRUE(n.Children.empty());
        EXPECT_EQ(n.Item.Locals.size(), 1u);
    }
    // Nothing was written into the project folder.
    EXPECT_FALSE(fs::exists(root + "/temptoc.hhc"));
    EXPECT_FALSE(fs::exists(root + "/tempidx.hhk"));
}

TEST_F(HelpBuildTest, CompiledHelpContentsPicker)
{
    ScriptedUi ui;
    TQuickHelpSettings s = Settings();
    ASSERT_TRUE(RunQuickHelp(s, ui.ui));
    const AnsiString chm = root + "/help.chm";

    // The first filter entry selects pages; the second, used further down, selects images.
    const std::vector<TChmNode> pages = ReadChmContents(chm, ChmFilterEntries()[0]);
    // A std::function, because the lambda calls itself and needs a name to capture. It turns the
    // tree into full paths, and a node of Kind 1 is a folder and gets a closing slash, such as
    // "sub/deep/".
    std::function<void(const std::vector<TChmNode>&, const AnsiString&, std::vector<AnsiString>&)> flatten =
        [&](const std::vector<TChmNode>& nodes, const AnsiString& prefix, std::vector<AnsiString>& out) {
            for (const TChmNode& n : nodes) {
                out.push_back(prefix + n.Name + (n.Kind == 1 ? "/" : ""));
                flatten(n.Children, prefix + n.Name + "/", out);
            }
        };
    std::vector<AnsiString> names;
    flatten(pages, "", names);
    EXPECT_NE(std::find(names.begin(), names.end(), "sub/b.html"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "sub/deep/c.xhtm"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "index.htm"), names.end());
    for (const AnsiString& n : names) {
        // Names with #, $ or : belong to the internal streams of a compiled help file and must not
        // be offered as topics.
        EXPECT_EQ(n.find_first_of("#$:"), AnsiString::npos) << n;
        EXPECT_EQ(n.find(".hhc"), AnsiString::npos) << n;
    }

    const std::vector<TChmNode> images = ReadChmContents(chm, ChmFilterEntries()[1]);
    // flatten only appends, so the page names have to go first.
    names.clear();
    flatten(images, "", names);
    // The site has no images, so whatever remains must be a folder: the filter drops files but
    // keeps folders.
    for (const AnsiString& n : names)
        EXPECT_EQ(n.back(), '/') << n;  // folders only

    // The path parts are joined with slashes and a leading slash, then follow the file name after
    // a double colon.
    EXPECT_EQ(ChmTopicLink("help.chm", ChmTopicPath({"sub", "p2.htm"})), "help.chm::/sub/p2.htm");

    // Starts with the signature of a compiled help file but has no usable header, so a check of
    // the signature alone would let it through.
    WriteFileBytes(root + "/damaged.chm", "ITSF but not really a compiled help file");
    EXPECT_THROW(ReadChmContents(root + "/damaged.chm", "*.*"), foundation::Error);
    EXPECT_THROW(ReadChmContents(root + "/none.chm", "*.*"), foundation::Error);
}

TEST(ChmFilter, Masks)
{
    // The mask *.* demands a dot, so README is refused. Case is ignored, the extension must match
    // in full (.ht is not .html), and an empty filter accepts no name.
    struct Case {
        const char* filter;
        const char* name;
        bool accepted;
    } cases[] = {
        {"*.*", "a.htm", true},          {"*.*", "README", false},   {"*.hhc", "toc.HHC", true},
        {"*.htm;*.html", "a.html", true}, {"*.htm;*.html", "a.ht", false}, {"", "a.htm", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChmFilterAccepts(c.filter, c.name), c.accepted) << c.filter << " " << c.name;
}
