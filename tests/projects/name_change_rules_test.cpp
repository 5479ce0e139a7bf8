// Renaming rules, the plan and its collisions, renaming without replacing, and links
// following the renamed files.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"
#include "projects/name_change_rules.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

AnsiString A(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

void NameChangeRulesWrite(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TNameChangeRule Rule(const AnsiString& type) {
    TNameChangeRule r;
    r.FileType = type;
    r.NameRuleEnabled = true;
    return r;
}

class Renaming : public vorlan::test::IsolatedTest {};

} // namespace

TEST(NameChangeRules, Examples) {
    struct Case {
        const char* what;
        TNameChangeRule rule;
        const char* path;
        const char* expected;  // "" no rule applies
    };
    TNameChangeRule polish = Rule(".htm");
    polish.Numbering = true;
    polish.NumberStart = polish.Counter = 1;
    polish.SeparatorEnabled = true;
    polish.Separator = "_";
    polish.FixedDigits = true;
    polish.DigitCount = 2;
    polish.SpacesReplacement = "_";
    polish.NationalChars = true;
    polish.CaseChange = 1;
    TNameChangeRule extra = Rule(".htm");
    extra.ExtraName = "-x";
    TNameChangeRule numbered = Rule(AllFilesType());
    numbered.Numbering = true;
    numbered.NumberStart = numbered.Counter = 5;
    TNameChangeRule noExt = Rule(".html");
    noExt.NewExtension = ".";
    TNameChangeRule replace = Rule(".txt");
    replace.ReplaceFrom = "A";
    replace.ReplaceTo = "b";
    TNameChangeRule accents = Rule(".txt");
    accents.NationalChars = true;
    TNameChangeRule upper = Rule(OtherFilesType());
    upper.NameRuleEnabled = false;
    upper.CaseChange = 2;
    const Case cases[] = {
        {"the Polish page", polish, "/s/Strona główna.HTM", "/s/strona_glowna_01.htm"},
        {"double extension", extra, "/s/a.htm.htm", "/s/a.htm-x.htm"},
        {"no extension", numbered, "/s/README", "/s/README5"},
        {"extension removed", noExt, "/s/page.html", "/s/page"},
        {"replace ignores case", replace, "/s/Aa.txt", "/s/bb.txt"},
        {"codes above 128", accents, "/s/caf\xc3\xa9.txt", "/s/caf#233.txt"},
        {"other files", upper, "/s/x.gif", "/s/X.GIF"},
        {"no rule", Rule(".css"), "/s/x.gif", ""},
    };
    for (const Case& c : cases) {
        std::vector<TNameChangeRule> rules{c.rule};
        bool del = false;
        EXPECT_EQ(ComputeNewName(rules, A(c.path), del), A(c.expected)) << c.what;
    }
}

TEST(NameChangeRules, NumberingCountsEveryFileAndThePlanResetsIt) {
    TNameChangeRule r = Rule(".png");
    r.KeepOriginalName = false;
    r.ExtraName = "img";
    r.Numbering = true;
    r.NumberStart = r.Counter = 1;
    std::vector<TNameChangeRule> rules{r};
    const auto plan = BuildRenamePlan(rules, {"/s/img1.png", "/s/x.png", "/s/y.css"});
    ASSERT_EQ(plan.size(), 1u);  // img1.png keeps its name but takes number 1
    EXPECT_EQ(plan[0].To, "/s/img2.png");
    EXPECT_EQ(rules[0].Counter, 1);
}

TEST_F(Renaming, CollisionsAreFoundBeforeAnythingRunsAndNothingIsReplaced) {
    const fs::path site = env.TempDir() / "site";
    for (const char* n : {"a.htm", "b.htm", "c.htm", "keep.htm"}) NameChangeRulesWrite(site / n, n);
    const AnsiString s = site.string() + "/";
    // Two rows onto one name, and one onto a file that stays.
    std::vector<TRenamePlanRow> plan{{s + "a.htm", s + "x.htm"}, {s + "b.htm", s + "x.htm"}, {s + "c.htm", s + "keep.htm"}};
    EXPECT_EQ(FindPlanCollisions(plan), (std::vector<AnsiString>{s + "x.htm", s + "keep.htm"}));
    // A chain where each target is freed by an earlier row is fine.
    std::vector<TRenamePlanRow> chain{{s + "b.htm", s + "z.htm"}, {s + "a.htm", s + "b.htm"}};
    EXPECT_TRUE(FindPlanCollisions(chain).empty());
    EXPECT_TRUE(ExecuteRenamePlan(chain).empty());
    EXPECT_EQ(Read(site / "b.htm"), "a.htm");
    EXPECT_EQ(Read(site / "z.htm"), "b.htm");
    // Run anyway, the existing file is not replaced.
    const auto failures = ExecuteRenamePlan({{s + "c.htm", s + "keep.htm"}});
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(Read(site / "keep.htm"), "keep.htm");
    EXPECT_TRUE(fs::exists(site / "c.htm"));
}

TEST_F(Renaming, LinksInThePagesFollowTheRenamedFiles) {
    foundation::HTML_Files_Filter = "*.htm;*.html;*.css";
    const fs::path site = env.TempDir() / "site";
    NameChangeRulesWrite(site / "index.html",
          "<a href=\"O mnie.html#top\">o</a> <img src=\"img/Logo.PNG\"> <a href=\"inny.html\">i</a>");
    NameChangeRulesWrite(site / "O mnie.html", "<a href=\"index.html\">dom</a><img src=\"img/Logo.PNG?v=2\">");
    NameChangeRulesWrite(site / "css/s.css", "body { background: url(../img/Logo.PNG) }");
    NameChangeRulesWrite(site / "img/Logo.PNG", "");
    NameChangeRulesWrite(site / "inny.html", "");
    TProjects list;
    TProject p;
    p.Name = "site";
    p.RootDir = site.string() + "/";
    list.AddProject(p);
    const AnsiString s = p.RootDir;
    TNameChangeRule html = Rule(".html");
    html.SpacesReplacement = "_";
    html.CaseChange = 1;
    TNameChangeRule png = Rule(".png");
    png.NameRuleEnabled = false;
    png.CaseChange = 1;
    std::vector<TNameChangeRule> rules{html, png};
    const auto plan = BuildRenamePlan(rules, {s + "index.html", s + "O mnie.html", s + "img/Logo.PNG", s + "inny.html"});
    ASSERT_EQ(plan.size(), 2u);
    ASSERT_TRUE(FindPlanCollisions(plan).empty());
    ASSERT_TRUE(ExecuteRenamePlan(plan).empty());
    const auto changed = UpdateLinksAfterRename(list, "site", plan);
    EXPECT_EQ(changed.size(), 3u);
    EXPECT_EQ(Read(site / "index.html"),
              "<a href=\"o_mnie.html#top\">o</a> <img src=\"img/logo.png\"> <a href=\"inny.html\">i</a>");
    EXPECT_EQ(Read(site / "o_mnie.html"), "<a href=\"index.html\">dom</a><img src=\"img/logo.png?v=2\">");
    EXPECT_EQ(Read(site / "css/s.css"), "body { background: url(../img/logo.png) }");
}

TEST(RenameReport, TextReportListsEveryRowAndKeepsPlaceholderLikeNames) {
    const std::vector<TRenamePlanRow> plan = {
        {"/site/Index.HTML", "/site/index.html", false},
        {"/site/$report_title.txt", "/site/nowe/$single_row", true},
    };
    const AnsiString text = BuildRenameReport(plan, false, {"14.12.2026 10:00", "Vorlan V6 (6.0)", "https://example.org/rd"});
    const AnsiString bar(69, '=');
    const AnsiString expected =
        bar + "\r\n" + A("Raport z operacji konwersji nazw plików") + "\r\n" + bar + "\r\n\r\n" +
        A("Wszystkich plików na liście: 2") + "\r\n\r\n" +
        "-- 1 --\r\nNazwa oryginalnego pliku:\r\n/site/Index.HTML\r\nRozszerzenie:\r\n.HTML\r\nNazwa pliku po zmianie nazwy:\r\n"
        "/site/index.html\r\nRozszerzenie:\r\n.html\r\n"
        "-- 2 --\r\nNazwa oryginalnego pliku:\r\n/site/$report_title.txt\r\nRozszerzenie:\r\n.txt\r\nNazwa pliku po zmianie "
        "nazwy:\r\n/site/nowe/$single_row\r\nRozszerzenie:\r\n\r\n" +
        "\r\n\r\n--\r\n" + A("Raport wykonany dnia 14.12.2026 10:00\r\nza pomocą programu Vorlan V6 (6.0)\r\nWWW: https://example.org/rd");
    EXPECT_EQ(text, expected);
}

TEST(RenameReport, HtmlReportEscapesNamesAndShortensLongPaths) {
    const std::string deep = "/home/user/" + std::string(80, 'x') + "/a&b.html";
    const std::vector<TRenamePlanRow> plan = {{deep, "/site/<b>.html", false}};
    const AnsiString html = BuildRenameReport(plan, true, {"d", "Vorlan V6 (6.0)", "https://example.org/rd?p=page&os=win"});
    EXPECT_EQ(html.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\">\r\n<HTML>\r\n", 0), 0u);
    EXPECT_NE(html.find("<TD><A HREF=\"/site/&lt;b&gt;.html\">/site/&lt;b&gt;.html</A></TD>"), std::string::npos);
    EXPECT_EQ(html.find(deep), std::string::npos);  // shown shortened
    EXPECT_NE(html.find("...") , std::string::npos);
    EXPECT_NE(html.find("<A HREF=\"https://example.org/rd?p=page&amp;os=win\">Vorlan V6 (6.0)</A>"), std::string::npos);
    EXPECT_NE(html.find(A("<DIV CLASS=\"small\" ALIGN=\"center\">Wszystkich plików na liście: 1</DIV><BR>")), std::string::npos);
    EXPECT_EQ(html.substr(html.size() - 16), "</BODY>\r\n</HTML>");
}
