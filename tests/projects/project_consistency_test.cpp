// The consistency check, the orphan style finder and orphaned state files on a small site.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"
#include "projects/project_consistency.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

// Builds small sites on disk and checks what the project-wide file analyses say about them: use
// verdicts, orphan styles, orphaned state files, reports and statistics. The fixture registers one
// project whose root is the very folder the tests write into, so a relative path means the same to
// the test and to the analysis. Files must be written before the analysis runs, because it reads
// them from disk. The selector and report tests work on values alone and do without the fixture.
void ProjectConsistencyWrite(const fs::path& path, const std::string& text) {
    // Creating the parents first lets a test write "css/s.css" straight away; an ofstream does not
    // create folders and would fail silently here.
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the bytes are on disk before any
    // check reads them. Binary mode keeps line ends and sizes exactly as given.
    std::ofstream(path, std::ios::binary) << text;
}

AnsiString ProjectConsistencyA(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

class Integrity : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::HTML_Files_Filter = "*.htm;*.html;*.php;*.css;*.less";
        site = env.TempDir() / "site";
        // The trailing slash matters: tests append relative names to root and cut root.size()
        // characters off full paths to get them back.
        root = site.string() + "/";
        TProject p;
        p.Name = "site";
        p.RootDir = root;
        p.RootFile = root + "main.html";
        list.AddProject(p);
    }
    // Returns a pointer into the given rows, valid only while that vector is not changed. A
    // missing path gives null, which the caller has to test before reading the row.
    const TIntegrityRow* Row(const std::vector<TIntegrityRow>& rows, const char* relative) {
        for (const auto& r : rows)
            if (r.relativePath == relative) return &r;
        return nullptr;
    }
    fs::path site;
    AnsiString root;
    TProjects list;
};

} // namespace

TEST_F(Integrity, ConsistencyVerdicts) {
    // Three references to img/a.png here (a link, an image and an image with a query) and one with
    // a fragment in other.html make "4 w 2 plikach". The link of the page to itself does not
    // count, so page.html stays at 0 and is reported as unused.
    ProjectConsistencyWrite(site / "page.html",
          "<a href=\"img/a.png\">1</a><img src=\"img/a.png\"><img src=\"img/a.png?x=1\">"
          "<a href=\"page.html#top\">self</a><link rel=\"stylesheet\" href=\"css/s.css\">");
    ProjectConsistencyWrite(site / "other.html", "<a href=\"img/a.png#frag\">x</a>");
    // The address is relative to the folder of the stylesheet, not to the site root: css/ plus
    // ../img/bg.png gives img/bg.png, used once in one file.
    ProjectConsistencyWrite(site / "css/s.css", "body { background: url(../img/bg.png) }");
    // The imported img/c.png is never created, so this reference leads nowhere; the check must
    // still finish and return true.
    ProjectConsistencyWrite(site / "less/s.less", "@import \"../img/c.png\";");
    ProjectConsistencyWrite(site / "img/a.png", "");
    ProjectConsistencyWrite(site / "img/bg.png", "");
    ProjectConsistencyWrite(site / "img/unused.png", "");
    // Nothing links to this file or to main.html, yet both get an OK verdict: this one as an index
    // file whatever the case of its first letter, the other as the project's RootFile.
    ProjectConsistencyWrite(site / "Index.php", "");
    ProjectConsistencyWrite(site / "main.html", "");
    std::vector<TIntegrityRow> rows;
    ASSERT_TRUE(CheckProjectConsistency(list, "site", {}, {}, rows));
    const struct {
        const char* file;
        const char* verdict;
        const char* count;
    } table[] = {
        {"img/a.png", "OK:   plik jest wykorzystywany w projekcie", "4 w 2 plikach"},
        {"img/bg.png", "OK:   plik jest wykorzystywany w projekcie", "1 w 1 pliku"},
        {"css/s.css", "OK:   plik jest wykorzystywany w projekcie", "1 w 1 pliku"},
        {"page.html", "UWAGA: plik nie jest wykorzystywany!", "0 w 0 plikach"},
        {"img/unused.png", "UWAGA: plik nie jest wykorzystywany!", "0 w 0 plikach"},
        {"Index.php", "OK:   plik indeksowy, może być wykorzystywany", "0 w 0 plikach"},
        {"main.html", "OK:   \"Główny plik projektu\"", "0 w 0 plikach"},
    };
    for (const auto& c : table) {
        const TIntegrityRow* r = Row(rows, c.file);
        ASSERT_NE(r, nullptr) << c.file;
        EXPECT_EQ(r->verdict, ProjectConsistencyA(c.verdict)) << c.file;
        EXPECT_EQ(r->count, c.count) << c.file;
        // Index.php and main.html have the same zero count as img/unused.png, so the count alone
        // must not make a file deletable; the kind decides.
        EXPECT_EQ(r->DeletableFile(), r->kind == TIntegrityRow::Unused) << c.file;
    }
    // A stop during the listing leaves the rows untouched.
    std::vector<TIntegrityRow> kept = rows;
    // The callback asks for a stop at its first call. The result is then false, and the rows
    // passed in, a full copy here, must keep their size.
    EXPECT_FALSE(CheckProjectConsistency(list, "site", {}, [] { return true; }, kept));
    EXPECT_EQ(kept.size(), rows.size());
}

TEST(SelectorKeys, KeysAndMatching) {
    // A key is "=", the upper-case tag or "*" when there is none, then the classes and ids. Each
    // part between commas gives its own key, built from its last element: "ul li.item" drops the
    // ul and becomes "=LI .item".
    EXPECT_EQ(SelectorKeys("ul li.item, .x"), (std::vector<AnsiString>{"=LI .item", "=* .x"}));
    // Selectors without a class or id give no key, with or without a pseudo-class, so they cannot
    // be looked up as used or unused.
    EXPECT_TRUE(SelectorKeys("a:hover").empty());
    EXPECT_TRUE(SelectorKeys("p").empty());
    EXPECT_EQ(SelectorKeys("#main:hover"), std::vector<AnsiString>{"=* #main:hover"});
    // The two spaces inside the class attribute must not produce an empty class, and the id comes
    // after the classes.
    EXPECT_EQ(UsageKeyOfTag("<div class=\"note  wide\" id=\"main\">"), "=DIV .note .wide #main");
    const struct {
        const char* usage;
        const char* defined;
        bool match;
    } cases[] = {
        {"=P .note .x", "=P .note", true},   {"=DIV .note", "=P .note", false}, {"=DIV .note", "=* .note", true},
        {"=DIV #main", "=* #main", true},    {"=DIV #Main", "=* #main", false}, {"=DIV #main", "=* #main:hover", false},
        {"=DIV .menu", "=* .menu", true},
    };
    // A definition matches when its tag is "*" or equal and its classes and ids occur in the
    // usage, which may have more. Ids are compared with letter case, and "#main:hover" is a
    // different text from "#main".
    for (const auto& c : cases) EXPECT_EQ(SelectorMatches(c.usage, c.defined), c.match) << c.usage << " / " << c.defined;
}

TEST_F(Integrity, OrphanStylesAndStateFiles) {
    // The page below uses .menu and #main, which leaves .gone and p.note. The class note does
    // occur there, but on a div, so the rule for p has no user.
    ProjectConsistencyWrite(site / "css/s.css", ".menu a { color: red }\n.gone { x: 1 }\np.note { y: 2 }\n#main { z: 3 }\n");
    // No file links or imports this stylesheet, and its selector is still expected among the
    // results.
    ProjectConsistencyWrite(site / "css/imported.css", ".only-imported { a: b }\n");
    ProjectConsistencyWrite(site / "index.html",
          "<link rel=\"stylesheet\" href=\"css/s.css\">\n<style type=\"text/css\">\n.local { q: 1 }\n.inpage { r: 2 }\n</style>\n"
          "<ul class=\"menu\"><li>x</li></ul><div class=\"note\" id=\"main\">y</div><span class=\"inpage\">z</span>");
    TOrphanStyleFinder finder;
    finder.ProjectName = "site";
    finder.FindOrphanStyles(list, {});
    std::vector<std::string> found;
    for (const auto& r : finder.Results)
        found.push_back(r.FileName.substr(root.size()) + " " + r.Selector + " " + std::to_string(r.Line) + ":" +
                        std::to_string(r.Column));
    std::sort(found.begin(), found.end());  // the folder walk decides the file order
    EXPECT_EQ(found, (std::vector<std::string>{"css/imported.css .only-imported 1:1", "css/s.css .gone 2:1",
                                               "css/s.css p.note 3:1", "index.html .local 3:1"}));

    // a.html exists, so its .add file and its backup have an owner. Nothing named gone.html
    // exists, which leaves exactly two orphans.
    ProjectConsistencyWrite(site / "a.html", "");
    ProjectConsistencyWrite(site / "a.html.add", "");
    ProjectConsistencyWrite(site / "gone.html.add", "");
    ProjectConsistencyWrite(site / "bak.gone.html", "");
    ProjectConsistencyWrite(site / "bak.a.html", "");
    // The rows are read by index without sorting, so the test relies on the backup coming before
    // the .add file.
    const auto rows = FindOrphanStateFiles(list, "site");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].relativePath, "bak.gone.html");
    EXPECT_EQ(rows[0].verdict, ProjectConsistencyA("BŁĄD: kopia zapasowa nieistniejącego dokumentu!"));
    EXPECT_EQ(rows[1].relativePath, "gone.html.add");
    EXPECT_EQ(rows[1].verdict, ProjectConsistencyA("BŁĄD: plik informacji o nieistniejącym dokumencie!"));
    EXPECT_TRUE(rows[1].DeletableFile());
}

TEST(IntegrityReports, FullCheckHasTheCountColumnAndRowClasses) {
    TIntegrityRow used;
    used.relativePath = "a.png";
    used.fullPath = "/s/a.png";
    used.verdict = "ok";
    used.count = "1 w 1 plikach";
    TIntegrityRow unused = used;
    // Both rows carry the verdict text "ok"; only the kind differs, so it alone must choose
    // between the two row classes.
    unused.kind = TIntegrityRow::Unused;
    // The "<" in the name shows that file names are escaped before they go into the HTML.
    unused.relativePath = "b<.png";
    TIntegrityReportInfo info;
    info.project = "site";
    const AnsiString html = IntegrityReportHtml({used, unused}, {}, info);
    EXPECT_NE(html.find("<TD CLASS=\"err_verifiedok\">ok</TD>"), AnsiString::npos);
    EXPECT_NE(html.find("<TD CLASS=\"err_verifiederr\">ok</TD>"), AnsiString::npos);
    EXPECT_NE(html.find(">b&lt;.png</A>"), AnsiString::npos);
    EXPECT_NE(html.find("<TD>1 w 1 plikach</TD>"), AnsiString::npos);
    // Without the full check the count column must vanish even though the row still holds a count.
    info.fullCheck = false;
    EXPECT_EQ(IntegrityReportHtml({used}, {}, info).find("1 w 1 plikach"), AnsiString::npos);
    const AnsiString text = IntegrityReportText({used}, {"Tytul"}, info);
    EXPECT_NE(text.find(std::string(47, '=') + "\r\n*** "), AnsiString::npos);
    EXPECT_NE(text.find("Nazwa pliku:            a.png\r\n"), AnsiString::npos);
    EXPECT_NE(text.find("Tytu"), AnsiString::npos);
}

TEST_F(Integrity, StatisticsClassesWordsAndTasks) {
    // The filter decides what counts as an image, so it has to be set before the statistics are
    // computed.
    foundation::GFX_Files_Filter = "*.gif;*.png";
    ProjectConsistencyWrite(site / "a.html", "<p class=\"x\">Ala ma 2 koty i psa</p>\r\nkoniec\n");
    ProjectConsistencyWrite(site / "img/b.png", "12345");
    ProjectConsistencyWrite(site / "s.wav", "1");
    ProjectConsistencyWrite(site / "notes.txt", "abc");
    TProjectStats stats;
    // The callback supplies the number of tasks per file: 3 for notes.txt and 1 for a.html give
    // the total of 4, and notes.txt has the most. It receives full paths, while the result names
    // the file relative to the root.
    ASSERT_TRUE(ComputeProjectStats(
        list, "site", {}, [&](const AnsiString& path) { return path == root + "notes.txt" ? 3 : path == root + "a.html" ? 1 : 0; }, {},
        stats));
    EXPECT_EQ(stats.html.count, 1);
    EXPECT_EQ(stats.images.count, 1);
    EXPECT_EQ(stats.images.size, 5);
    EXPECT_EQ(stats.sounds.count, 1);
    EXPECT_EQ(stats.others.count, 1);
    EXPECT_EQ(stats.all.count, 4);
    // "Ala", "ma", "koty", "psa", "koniec" are words; "2" is a number; "i" counts in the characters only.
    EXPECT_EQ(stats.words, 5);
    // Each term is a word's length plus one, for Ala, ma, koty, i, psa and koniec: 25 in all. The
    // number 2 adds nothing.
    EXPECT_EQ(stats.wordChars, 4 + 3 + 5 + 2 + 4 + 7);
    // a.html has two line ends, one CRLF and one bare LF, and each counts once.
    EXPECT_EQ(stats.lines, 2);
    EXPECT_EQ(stats.todoTotal, 4);
    EXPECT_EQ(stats.mostTodoFile, "notes.txt");
}
