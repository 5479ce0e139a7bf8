// Project paths, file lists and mappings.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "projects/project_paths.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

// Checks how files are assigned to projects and how their paths turn into project paths,
// publishing paths and web addresses. The fixture nests two projects, Inner in the docs folder of
// Outer, so a file below docs lies in both. Most tests work on path text alone; only the file list
// test creates files. The active mapping lives in the settings store, so SelectMappingForFile has
// to run before ApplyActiveMapping has an effect.
class ProjectPaths : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        root = (env.TempDir() / "site").string() + "/";
        TProject outer;
        outer.Name = "Outer";
        outer.RootDir = root;
        outer.ExcludedFolders = {root + "private/"};
        // Tests refer to these by index: 0 covers the whole site, 1 only docs. The second folder
        // has no trailing slash while its address has one, so joining them must not double or lose
        // it.
        outer.Mappings = {{"root", "/", "http://a/"}, {"docs", "/docs", "http://docs/"}};
        outer.Publishings = {{"/docs", "S", "/www", true}};
        TProject inner;
        inner.Name = "Inner";
        inner.RootDir = root + "docs/";
        list.AddProject(outer);
        list.AddProject(inner);
    }
    AnsiString root;
    TProjects list;
};

} // namespace

TEST_F(ProjectPaths, PathsBelowRootsAndPublishingFolders) {
    const struct {
        const char* path;
        const char* below;
        const char* url;
    } cases[] = {{"", "/", ""}, {"a.html", "a.html", "a.html"}, {"docs/x/y.html", "docs/x/y.html", "docs/x/y.html"}};
    // The two functions differ only for the root itself, where one gives "/" and the other an
    // empty text.
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathBelowRoot(list, "Outer", root + c.path), c.below) << c.path;
        EXPECT_EQ(GetUrlPathBelowRoot(list, "Outer", root + c.path), c.url) << c.path;
    }
    // A file outside the root comes back unchanged, whereas an unknown project gives an empty
    // text, so callers can tell the two apart.
    EXPECT_EQ(GetPathBelowRoot(list, "Outer", "/elsewhere/a.html"), "/elsewhere/a.html");
    EXPECT_EQ(GetPathBelowRoot(list, "Missing", root + "a.html"), "");
    // A leading slash or backslash means the project root, not the root of the disk, and
    // backslashes become slashes.
    for (const char* relative : {"/sub/a.html", "sub/a.html", "\\sub\\a.html"})
        EXPECT_EQ(ExpandProjectPath(list, "Outer", relative), root + "sub/a.html") << relative;
    // A path already below the root must not get the root put in front a second time.
    EXPECT_EQ(ExpandProjectPath(list, "Outer", root + "x.html"), root + "x.html");
    // Rule 0 publishes /docs, so that part is cut off and the rest starts with a slash. The folder
    // itself gives "/", a file outside it comes back whole, and the index -1 gives an empty text.
    EXPECT_EQ(GetPathBelowPublishing(list, "Outer", root + "docs/p/q.html", 0), "/p/q.html");
    EXPECT_EQ(GetPathBelowPublishing(list, "Outer", root + "docs", 0), "/");
    EXPECT_EQ(GetPathBelowPublishing(list, "Outer", root + "other.html", 0), root + "other.html");
    EXPECT_EQ(GetPathBelowPublishing(list, "Outer", root + "docs/a", -1), "");
}

TEST_F(ProjectPaths, TheActiveProjectWinsOverANestedOneAndRemotePathsHaveNone) {
    // With no project active, a file that lies in both projects goes to the nested one.
    EXPECT_EQ(list.GetProjectName(FindProjectOfFile(list, root + "docs/a.html")), "Inner");
    list.ActiveName = "Outer";
    EXPECT_EQ(list.GetProjectName(FindProjectOfFile(list, root + "docs/a.html")), "Outer");
    // The address contains the full text of the root, but it does not start with it.
    EXPECT_EQ(FindProjectOfFile(list, "ftp://host" + root + "a.html"), -1);
    EXPECT_EQ(FindProjectOfFile(list, "/nowhere/a.html"), -1);
    EXPECT_FALSE(IsFileInProject(list, "Outer", root.substr(0, root.size() - 1)));  // the root itself
}

TEST_F(ProjectPaths, FileListsLeaveOutCompanionsBackupsTemporariesAndExcludedFolders) {
    // Only index.html and sub/page.html should remain. The upper-case BAK shows that the backup
    // prefix is recognised in either letter case.
    for (const char* f : {"index.html", "index.html.add", "bak.index.html", "BAK.x.html", "~vrltmp.a.html",
                          "~temp.html", "private/secret.html", "sub/page.html"})
        vorlan::test::WriteFileBytes(fs::path(root) / f, "x");
    std::vector<AnsiString> files;
    ASSERT_TRUE(ListProjectFiles(list, "Outer", "*.*", nullptr, files));
    // The order of the listing is not part of what is tested, so it is sorted before the
    // comparison.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<AnsiString>{root + "index.html", root + "sub/page.html"}));
    EXPECT_FALSE(ListProjectFiles(list, "Outer", "*.*", [] { return true; }, files));
    EXPECT_FALSE(ListProjectFiles(list, "Missing", "*.*", nullptr, files));
    const TProject& outer = *list.FindProject("Outer");
    EXPECT_TRUE(IsExcludedFolder(outer, root + "private"));
    EXPECT_TRUE(IsInExcludedFolder(outer, root + "private/deep/x.html"));
    // "privateer" begins with the text "private" but is another folder, so the comparison has to
    // end at a folder boundary.
    EXPECT_FALSE(IsInExcludedFolder(outer, root + "privateer/x.html"));
}

TEST_F(ProjectPaths, MappingsFollowTheDocumentsFolder) {
    // docs/a.html lies below both mapped folders and takes the deeper one, 1. The root mapping 0
    // catches the rest of the site, and -1 means that no mapping covers the file.
    EXPECT_EQ(FindMappingForFile(list, "Outer", root + "a.html"), 0);
    EXPECT_EQ(FindMappingForFile(list, "Outer", root + "docs/a.html"), 1);
    EXPECT_EQ(FindMappingForFile(list, "Outer", root + "docs/deep/er/a.html"), 1);
    EXPECT_EQ(FindMappingForFile(list, "Outer", root + "img/a.png"), 0);
    EXPECT_EQ(FindMappingForFile(list, "Outer", "/elsewhere/a.html"), -1);
    // Selecting a mapping writes its name to the settings and its index to the project; both must
    // agree.
    SelectMappingForFile(list, "Outer", root + "docs/a.html");
    EXPECT_EQ(foundation::ReadSettingString("Main", "ActiveMapping_MappingName", ""), "docs");
    EXPECT_EQ(list.FindProject("Outer")->LastUsedMapping, 1);
}

TEST_F(ProjectPaths, ActiveMappingTurnsPathsUnderItsFolderIntoAddresses) {
    foundation::ResetGlobalOptionsToDefaults();
    EXPECT_EQ(ApplyActiveMapping(list, root + "docs/a/b.html"), root + "docs/a/b.html");  // none active
    SelectMappingForFile(list, "Outer", root + "docs/a.html");
    // Only the active docs mapping applies: the folder is replaced by its address and "a/b.html"
    // is kept. "docsx" and "Docs" are other folders, and a.html stays as it is although the root
    // mapping would cover it.
    const struct {
        const char* path;
        const char* expected;  // empty: unchanged
    } cases[] = {{"docs/a/b.html", "http://docs/a/b.html"}, {"docs/", "http://docs/"}, {"docsx/a.html", ""},
                 {"a.html", ""}, {"Docs/a.html", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(ApplyActiveMapping(list, root + c.path), *c.expected ? AnsiString(c.expected) : root + c.path) << c.path;
    EXPECT_EQ(ApplyActiveMapping(list, "/elsewhere/a.html"), "/elsewhere/a.html");
    // The root mapping; an address without its "/".
    list.FindProject("Outer")->Mappings[0].URL = "http://a/site";
    // This makes mapping 0 active. Its address now lacks the closing slash, so one has to be put
    // in before "img/x.png".
    SelectMappingForFile(list, "Outer", root + "x.html");
    EXPECT_EQ(ApplyActiveMapping(list, root + "img/x.png"), "http://a/site/img/x.png");
    // A mapping of another name, or a project gone: unchanged.
    foundation::WriteSettingString("Main", "ActiveMapping_MappingName", "nothing");
    EXPECT_EQ(ApplyActiveMapping(list, root + "x.html"), root + "x.html");
}
