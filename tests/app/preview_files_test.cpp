#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/preview_files.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/user_data_folder.h"
#include "language/tag_data_factory.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class PreviewFiles : public vorlan::test::IsolatedTest {
protected:
    fs::path site = env.Root() / "site";
    documents::TFileObjects docs;

    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        // Previews through temporary copies; the previews that save are tested apart.
        foundation::PreviewTemp = true;
    }
    void TearDown() override {
        app::SetActiveMappingHook({});
        foundation::SetServerDirectory(nullptr);
    }
    // Opens a file written with `saved` and changes its text to `edited` (not saved).
    int Open(const std::string& relative, const std::string& saved, const std::string& edited) {
        WriteFileBytes(site / relative, saved);
        EXPECT_TRUE(docs.OpenDocument((site / relative).string(), true));
        const int index = docs.IndexOfFile((site / relative).string());
        docs.SetText(index, edited, false);
        return index;
    }
    // Every file under the site folder other than the ones written by the test.
    std::vector<std::string> SiteFiles() {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(site))
            if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), site).string());
        std::sort(files.begin(), files.end());
        return files;
    }
    static bool InPrivateFolder(const std::string& path) {
        if (path.rfind(app::PreviewFolder(), 0) != 0) return false;
        struct stat st {};
        return ::stat(app::PreviewFolder().c_str(), &st) == 0 && (st.st_mode & 0777) == 0700;
    }
};

TEST_F(PreviewFiles, LocalPageIsACopyInThePrivateFolderAndTheDocumentIsNotSaved) {
    const int index = Open("a/page.html", "<html><head></head><body>saved</body></html>",
                           "<html><head><title>t</title></head><body>edited</body></html>");
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, index);
    EXPECT_EQ(t.problem, app::TPreviewProblem::None);
    EXPECT_TRUE(InPrivateFolder(t.location)) << t.location;
    EXPECT_EQ(fs::path(t.location).extension(), ".html");
    // The copy finds the page's relative links through a BASE for the page's folder.
    EXPECT_EQ(ReadFileBytes(t.location), "<html><head><base href=\"file://" + (site / "a").string() +
                                             "/\"><title>t</title></head><body>edited</body></html>");
    EXPECT_EQ(t.shownName, (site / "a/page.html").string());
    EXPECT_EQ(ReadFileBytes(site / "a/page.html"), "<html><head></head><body>saved</body></html>");
    EXPECT_TRUE(docs.IsModified(index));
    EXPECT_EQ(SiteFiles(), std::vector<std::string>{"a/page.html"});
    // The same document keeps its copy's name; another document gets another.
    EXPECT_EQ(app::PreparePreviewFile(docs, index).location, t.location);
    const int other = Open("b/page.html", "x", "<p>y</p>");
    EXPECT_NE(app::PreparePreviewFile(docs, other).location, t.location);
}

// "Przeglądaj zapisując zmiany": the preview shows the document's own file, saved first
// when modified; with "Ostrzegaj przed podglądem niezapisanego" the caller asks first.
TEST_F(PreviewFiles, WithoutTemporaryCopiesThePreviewShowsTheSavedDocument) {
    foundation::PreviewTemp = false;
    const struct {
        bool ask;
        app::TUnsavedChoice choice;
        app::TPreviewProblem problem;
        bool saved;
    } cases[] = {
        {true, app::TUnsavedChoice::Ask, app::TPreviewProblem::NeedsSave, false},
        {true, app::TUnsavedChoice::Save, app::TPreviewProblem::None, true},
        {true, app::TUnsavedChoice::AsSaved, app::TPreviewProblem::None, false},
        {false, app::TUnsavedChoice::Ask, app::TPreviewProblem::None, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        foundation::AskBeforeNotSavedPreview = c.ask;
        const std::string name = "p" + std::to_string(n++) + ".html";
        const int index = Open(name, "<p>saved</p>", "<p>edited</p>");
        app::TPreviewOptions options;
        options.unsaved = c.choice;
        const app::TPreviewTarget t = app::PreparePreviewFile(docs, index, options);
        EXPECT_EQ(t.problem, c.problem);
        const std::string path = (site / name).string();
        EXPECT_EQ(t.location, c.problem == app::TPreviewProblem::None ? path : std::string());
        EXPECT_EQ(ReadFileBytes(site / name), c.saved ? "<p>edited</p>" : "<p>saved</p>");
        EXPECT_EQ(docs.IsModified(index), !c.saved);
    }
    // Nothing asked for a saved document; an untitled one still goes through a copy.
    foundation::AskBeforeNotSavedPreview = true;
    WriteFileBytes(site / "clean.html", "<p>c</p>");
    ASSERT_TRUE(docs.OpenDocument((site / "clean.html").string(), true));
    EXPECT_EQ(app::PreparePreviewFile(docs, docs.IndexOfFile((site / "clean.html").string())).location,
              (site / "clean.html").string());
    ASSERT_TRUE(docs.NewDocumentFromText("<p>nowy</p>", true));
    const app::TPreviewTarget untitled = app::PreparePreviewFile(docs, docs.GetActiveIndex());
    EXPECT_EQ(untitled.problem, app::TPreviewProblem::None);
    EXPECT_TRUE(InPrivateFolder(untitled.location)) << untitled.location;
    EXPECT_EQ(SiteFiles(), (std::vector<std::string>{"clean.html", "p0.html", "p1.html", "p2.html", "p3.html"}));
}

// The pane's refresh in the previews that save, after the user typed into a page: the one
// that follows the typing shows the typed text from a copy and never asks (the question
// would take the next keys); the one the user gave the command for asks, and its answer holds.
TEST_F(PreviewFiles, TheRefreshAfterTypingShowsACopyWithoutAsking) {
    foundation::PreviewTemp = false;
    foundation::AskBeforeNotSavedPreview = true;
    const struct {
        bool byCommand;
        int answer;  // of the question, when asked
        bool asked;
        bool copy;   // shown from a private copy (else the page's own file)
        bool saved;
        app::TUnsavedChoice remembered;
    } cases[] = {
        {false, 1, false, true, false, app::TUnsavedChoice::Ask},
        {true, 1, true, false, true, app::TUnsavedChoice::Save},
        {true, 0, true, false, false, app::TUnsavedChoice::AsSaved},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "typed" + std::to_string(n++) + ".html";
        const int index = Open(name, "<p>saved</p>", "<p>typed</p>");
        int asked = 0;
        app::TUnsavedChoice remembered = app::TUnsavedChoice::Ask;
        const app::TPreviewTarget t = app::PrepareRefreshTarget(docs, index, {}, c.byCommand, remembered, [&] {
            ++asked;
            return c.answer;
        });
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        EXPECT_EQ(t.problem, app::TPreviewProblem::None);
        EXPECT_EQ(t.shownName, (site / name).string());
        if (c.copy) {
            EXPECT_TRUE(InPrivateFolder(t.location)) << t.location;
            EXPECT_NE(ReadFileBytes(t.location).find("<p>typed</p>"), std::string::npos) << ReadFileBytes(t.location);
        } else {
            EXPECT_EQ(t.location, (site / name).string());
        }
        EXPECT_EQ(ReadFileBytes(site / name), c.saved ? "<p>typed</p>" : "<p>saved</p>");
        EXPECT_EQ(docs.IsModified(index), !c.saved);
        EXPECT_EQ(remembered, c.remembered);
        // The answer the user gave holds for the refreshes that follow the typing.
        if (c.byCommand) {
            docs.SetText(index, "<p>typed again</p>", false);
            asked = 0;
            const app::TPreviewTarget later = app::PrepareRefreshTarget(docs, index, {}, false, remembered, [&] {
                ++asked;
                return c.answer;
            });
            EXPECT_EQ(asked, 0);
            EXPECT_EQ(later.location, (site / name).string());
            EXPECT_EQ(ReadFileBytes(site / name), c.saved ? "<p>typed again</p>" : "<p>saved</p>");
        }
    }
}

// A style sheet with its preview document: both are saved and the page itself is shown.
TEST_F(PreviewFiles, WithoutTemporaryCopiesAStyleSheetShowsItsSavedPreviewDocument) {
    foundation::PreviewTemp = false;
    foundation::AskBeforeNotSavedPreview = false;
    const int page = Open("index.html", "<link rel=stylesheet href=site.css>", "<link rel=stylesheet href=site.css><p>x</p>");
    const int sheet = Open("site.css", "p{color:red}", "p{color:blue}");
    documents::TFileObject& doc = *docs.GetDocument(sheet);
    doc.UsePreview = 1;
    doc.PreviewDocument = (site / "index.html").string();
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, sheet);
    EXPECT_EQ(t.problem, app::TPreviewProblem::None);
    EXPECT_EQ(t.location, (site / "index.html").string());
    EXPECT_EQ(ReadFileBytes(site / "site.css"), "p{color:blue}");
    EXPECT_EQ(ReadFileBytes(site / "index.html"), "<link rel=stylesheet href=site.css><p>x</p>");
    EXPECT_FALSE(docs.IsModified(page));
    EXPECT_EQ(SiteFiles(), (std::vector<std::string>{"index.html", "site.css"}));
}

TEST_F(PreviewFiles, UntitledDocumentPreviewsThroughAPrivateHtmCopy) {
    ASSERT_TRUE(docs.NewDocumentFromText("<p>nowy</p>", true));
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, docs.GetActiveIndex());
    EXPECT_TRUE(InPrivateFolder(t.location)) << t.location;
    EXPECT_EQ(fs::path(t.location).extension(), ".htm");
    EXPECT_EQ(ReadFileBytes(t.location), docs.GetText(docs.GetActiveIndex()));
    EXPECT_EQ(t.shownName, t.location);
}

TEST_F(PreviewFiles, LocalFileUnderTheActiveMappingBecomesItsAddressWithParameters) {
    const std::string root = site.string() + "/";
    app::SetActiveMappingHook([root](const foundation::AnsiString& path) -> foundation::AnsiString {
        return path.rfind(root, 0) == 0 ? "http://localhost/app/" + path.substr(root.size()) : path;
    });
    const int index = Open("shop/cart.php", "<?php echo 1; ?>", "<?php echo 2; ?>");
    documents::TFileObject& doc = *docs.GetDocument(index);
    doc.UsePreviewParams = true;
    doc.PreviewParams = {"q\x03" "a=b&c", "b\x03x y/z"};
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, index);
    // The server runs the copy beside the document, under the mapped address.
    EXPECT_EQ(t.location, "http://localhost/app/shop/~vrltmp.php?q=a%3Db%26c&b=x%20y%2Fz");
    EXPECT_EQ(t.shownName, t.location);
    EXPECT_EQ(ReadFileBytes(site / "shop/~vrltmp.php"), docs.GetText(index));
    EXPECT_EQ(ReadFileBytes(site / "shop/cart.php"), "<?php echo 1; ?>");
}

TEST_F(PreviewFiles, ParametersReplaceTheirOldPairs) {
    EXPECT_EQ(app::AppendPreviewParams("http://h/p?a=0", {"a\x03" "1", "b\x03x y"}), "http://h/p?a=1&b=x%20y");
    EXPECT_EQ(app::AppendPreviewParams("http://h/p", {}), "http://h/p");
}

TEST_F(PreviewFiles, RemoteDocuments) {
    // An http document is its address without the user; the server's copy is shown.
    ASSERT_TRUE(docs.NewDocumentFromText("x", true));
    const int index = docs.GetActiveIndex();
    docs.GetDocument(index)->FileName = "http://user:pw@example.com/a/b.html";
    app::TPreviewTarget t = app::PreparePreviewFile(docs, index);
    EXPECT_EQ(t.location, "http://example.com/a/b.html");
    EXPECT_EQ(t.shownName, t.location);
    // An ftp document without a mapping of its server asks for one.
    docs.GetDocument(index)->FileName = "ftp://user@example.com/www/b.html";
    t = app::PreparePreviewFile(docs, index);
    EXPECT_EQ(t.problem, app::TPreviewProblem::NeedsMapping);
    EXPECT_TRUE(t.location.empty());
}

TEST_F(PreviewFiles, StyleSheetWithItsPreviewDocumentLinksAPrivateCopyOfTheSheet) {
    Open("css/site.css", "p{color:red}", "p{color:blue}");
    const int sheet = docs.IndexOfFile((site / "css/site.css").string());
    WriteFileBytes(site / "index.html",
                   "<html><HEAD><link rel=\"stylesheet\" href=\"css/site.css\"><link rel=stylesheet href=other.css></HEAD><body></body></html>");
    documents::TFileObject& doc = *docs.GetDocument(sheet);
    doc.UsePreview = 1;
    doc.PreviewDocument = (site / "index.html").string();
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, sheet);
    ASSERT_EQ(t.problem, app::TPreviewProblem::None);
    EXPECT_TRUE(InPrivateFolder(t.location)) << t.location;
    EXPECT_EQ(t.shownName, (site / "index.html").string());
    const std::string page = ReadFileBytes(t.location);
    const size_t link = page.find("<LINK HREF=\"");
    ASSERT_NE(link, std::string::npos) << page;
    const std::string copy = page.substr(link + 12, page.find('"', link + 12) - link - 12);
    EXPECT_TRUE(InPrivateFolder(copy)) << copy;
    EXPECT_EQ(ReadFileBytes(copy), docs.GetText(sheet));
    EXPECT_EQ(page, "<html><HEAD><base href=\"file://" + site.string() + "/\"><LINK HREF=\"" + copy +
                        "\" REL=\"Stylesheet\" TYPE=\"text/css\"><link rel=stylesheet href=other.css></HEAD><body></body></html>");
    EXPECT_EQ(SiteFiles(), (std::vector<std::string>{"css/site.css", "index.html"}));
    // For a syntax check the sheet is itself, not a page.
    app::TPreviewOptions check;
    check.forCheck = true;
    check.previewOtherTypes = true;
    EXPECT_NE(app::PreparePreviewFile(docs, sheet, check).location, t.location);
}

TEST_F(PreviewFiles, StyleSheetAloneGetsASamplePage) {
    foundation::UserDataFolder = env.UserDataDir().string() + "/";
    language::ResetTagDataFactory();
    WriteFileBytes(env.UserDataDir() / "Settings/TagDefs/HTML 5.vtd",
                   "#?LANGXML=false\r\n#TAG#\r\nname=p\r\npreviewcss=<p%>$</p>\r\n"
                   "#TAG#\r\nname=a\r\npreviewcss=<a href=\"#\"%>$</a>\r\n#TAG#\r\nname=br\r\n");
    const int sheet = Open("s.css", "", "a:hover, a:link { color: red } p.x { }");
    docs.GetDocument(sheet)->UsePreview = 0;
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, sheet);
    EXPECT_TRUE(InPrivateFolder(t.location));
    const std::string page = ReadFileBytes(t.location);
    EXPECT_NE(page.find("<BASE HREF=\"file://" + site.string() + "/\">"), std::string::npos) << page;
    // One sample for a, one for p.x.
    size_t samples = 0;
    for (size_t at = page.find("vormulticss\">"); at != std::string::npos; at = page.find("vormulticss\">", at + 1)) ++samples;
    EXPECT_EQ(samples, 2u) << page;
    language::ResetTagDataFactory();
}

TEST_F(PreviewFiles, OtherFileTypesAskFirst) {
    const int index = Open("notes.txt", "", "plain");
    EXPECT_EQ(app::PreparePreviewFile(docs, index).problem, app::TPreviewProblem::NotHtml);
    app::TPreviewOptions asIs;
    asIs.previewOtherTypes = true;
    const app::TPreviewTarget t = app::PreparePreviewFile(docs, index, asIs);
    EXPECT_TRUE(InPrivateFolder(t.location));
    EXPECT_EQ(ReadFileBytes(t.location), docs.GetText(index));
}

} // namespace
