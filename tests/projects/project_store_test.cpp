// The project store through the settings tree.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "projects/project_store.h"

using namespace projects;

namespace {

// Sends projects through the settings store and back, and checks the project list operations that
// rewrite stored keys. Tests save with one object and read with a fresh one, so a value passes
// only if it really reached the store. Some write raw settings first to stand for incomplete or
// unreadable data. The helpers supply the key of a project and a project with many fields filled
// in.
class ProjectStore : public vorlan::test::IsolatedTest {
protected:
    static std::string Section(const std::string& name) { return std::string(kProjectsSection) + "\\" + name; }
};

// Several values differ on purpose from the defaults checked below, such as CharsInPage 2000
// against 1800 and Sync_ForceOverwrite1 false against true. A field that was not saved then shows
// up as its default. Keep them different when changing either side.
TProject Sample(const char* name) {
    TProject p;
    p.Name = name;
    p.RootDir = "/home/jan/site/";
    p.StartDir = "/home/jan/site/pages";
    p.RootFile = "/home/jan/site/index.html";
    p.GroupName = "Klienci";
    p.PreviewDoc = "/home/jan/site/p.html";
    // Twelve entries bring the numbers of the stored values to two digits; sorted as text,
    // Mapping10 would come before Mapping2.
    for (int i = 0; i < 12; ++i) p.Mappings.push_back({"m" + std::to_string(i), "/sub" + std::to_string(i), "http://x/"});
    p.LastUsedMapping = 3;
    p.AutoServer = true;
    p.AutoServerName = "Serwer";
    p.Description = "line one\r\nline two";
    p.MetaInfo = "<meta>";
    p.DefaultDocTitle = "T";
    p.DefaultEncoding = 3;
    p.DefaultEndOfLineEncoding = 3;
    p.DefaultHTML_File_Ext = ".htm";
    p.DefaultNewFileName = "start";
    p.UsedFileFilterIndex = 2;
    p.DefaultProjectLanguage = "HTML5";
    p.SmallTags = 1;
    p.ExcludedFolders = {"/home/jan/site/tmp/"};
    p.OpenedFiles = {"/a.html", "/b.html"};
    p.OpenedFiles_ActiveFile = "/b.html";
    p.OftenUsedFiles = {"/c.css"};
    p.VirtualIncludesJs = {"/lib.js"};
    p.VirtualIncludesPhp = {"/inc/"};
    p.VirtualIncludesCss = {"/s.css"};
    p.IsHTMLHelp = true;
    p.HHPFileName = "/h.hhp";
    p.isElectronApp = true;
    p.Publishings = {{"/", "Serwer", "/www", true}, {"/docs", "Inny", "/d", false}};
    p.LastUsedPublishing = 1;
    p.ProjectArchivePath = "/arch.zip";
    p.Sync_ForceOverwrite0 = true;
    p.Sync_ForceOverwrite1 = false;
    p.Sync_AllowFileRemoval = true;
    p.Sync_ChangeLocalDateOnFileCopy = false;
    p.Sync_IgnoredExtList = "*.x";
    p.Sync_IgnoreBAKFiles = false;
    p.Sync_OnlySelected = true;
    p.Sync_SelectedList = "a\r\nb";
    p.Sync_ForbiddenList = "c";
    p.CharsInPage = 2000;
    return p;
}

} // namespace

TEST_F(ProjectStore, AProjectRoundTripsAndMissingValuesTakeTheirDefaults) {
    const TProject original = Sample("Strona");
    SaveProjectValues(original, kProjectsSection);
    // Start folder and main file are stored relative to the root.
    EXPECT_EQ(foundation::ReadSettingString(Section("Strona"), "RootFile", ""), "index.html");
    // Loading goes into an empty project, so nothing can be left over from the original.
    TProject p;
    LoadProjectValues(p, kProjectsSection, "Strona");
    EXPECT_EQ(p.RootDir, original.RootDir);
    // The saved path was relative, so equality here shows that loading puts the root back in
    // front.
    EXPECT_EQ(p.StartDir, original.StartDir);
    EXPECT_EQ(p.RootFile, original.RootFile);
    ASSERT_EQ(p.Mappings.size(), 12u);
    EXPECT_EQ(p.Mappings[10].Name, "m10");  // numbered values keep their order past 9
    EXPECT_EQ(p.Mappings[2].Folder, "/sub2");
    ASSERT_EQ(p.Publishings.size(), 2u);
    EXPECT_TRUE(p.Publishings[0].IsDefault);
    EXPECT_FALSE(p.Publishings[1].IsDefault);
    EXPECT_EQ(p.Publishings[1].RemoteFolder, "/d");
    // Texts with line breaks have to survive being kept as a setting.
    EXPECT_EQ(p.Description, "line one\r\nline two");
    EXPECT_EQ(p.Sync_SelectedList, "a\r\nb");
    EXPECT_EQ(p.OpenedFiles, original.OpenedFiles);
    EXPECT_EQ(p.VirtualIncludesPhp, original.VirtualIncludesPhp);
    EXPECT_EQ(p.ExcludedFolders, original.ExcludedFolders);
    EXPECT_EQ(p.DefaultEncoding, 3);
    EXPECT_EQ(p.DefaultEndOfLineEncoding, 3);
    EXPECT_EQ(p.DefaultNewFileName, "start");
    EXPECT_EQ(p.CharsInPage, 2000);
    EXPECT_TRUE(p.isElectronApp && p.IsNodeApp());
    EXPECT_FALSE(p.Sync_ForceOverwrite1);
    EXPECT_FALSE(p.Sync_ChangeLocalDateOnFileCopy);
    EXPECT_EQ(p.LastUsedMapping, 3);
    EXPECT_EQ(p.SmallTags, 1);

    // Only the root folder is stored, so the other fields have to fall back to their defaults. The
    // root also gains its closing slash on loading.
    foundation::WriteSettingString(Section("Bare"), "RootDir", "/x");
    TProject bare;
    LoadProjectValues(bare, kProjectsSection, "Bare");
    EXPECT_EQ(bare.RootDir, "/x/");
    // 0 is a valid index, so "none used yet" has to be -1.
    EXPECT_EQ(bare.LastUsedMapping, -1);
    EXPECT_EQ(bare.LastUsedPublishing, -1);
    EXPECT_EQ(bare.DefaultNewFileName, "index");
    EXPECT_EQ(bare.CharsInPage, 1800);
    EXPECT_EQ(bare.UsedFileFilterIndex, -1);
    EXPECT_EQ(bare.Sync_IgnoredExtList, "*.add;*.tmp;project.tdo");
    EXPECT_TRUE(bare.Sync_ForceOverwrite1);
}

TEST_F(ProjectStore, EncodingNumbersAndShortRecords) {
    const struct {
        int code, stored, back;
    } cases[] = {{0, 13, 0}, {1, 13, 0}, {2, 11, 2}, {3, 10, 3}, {4, 1, 4}, {12, 9, 12}, {13, 12, 13}};
    // The conversion is not one to one: codes 0 and 1 are both stored as 13, and 13 reads back as
    // 0. The other codes listed return unchanged.
    for (const auto& c : cases) {
        EXPECT_EQ(StoredEncodingNumber(c.code), c.stored) << c.code;
        EXPECT_EQ(EncodingFromStoredNumber(c.stored), c.back) << c.code;
    }
    // "%1310%" separates the fields. This record has two of the three a mapping needs and is
    // dropped, so Mapping1 ends up at index 0.
    foundation::WriteSettingString(Section("P") + "\\MappingInfo", "Mapping0", "only%1310%two");
    foundation::WriteSettingString(Section("P") + "\\MappingInfo", "Mapping1", "a%1310%/b%1310%http://c/");
    // A publishing record may lack its fourth field: it is kept, and IsDefault is false. The key
    // has to be spelled "PublishinInfo", as the loader looks for it.
    foundation::WriteSettingString(Section("P") + "\\PublishinInfo", "Publishing0", "/%1310%S%1310%/r");
    TProject p;
    LoadProjectValues(p, kProjectsSection, "P");
    ASSERT_EQ(p.Mappings.size(), 1u);
    EXPECT_EQ(p.Mappings[0].URL, "http://c/");
    ASSERT_EQ(p.Publishings.size(), 1u);
    EXPECT_FALSE(p.Publishings[0].IsDefault);
}

TEST_F(ProjectStore, UnreadableValuesSurviveAndTheListKeepsKeysItCannotRead) {
    TProjects list;
    // Adding a project also writes it to the settings, which is why a second list can load it
    // below.
    ASSERT_TRUE(list.AddProject(Sample("Keep")));
    foundation::WriteSettingString(Section("Keep"), "CharsInPage", "many");
    TProjects loaded;
    loaded.LoadProjectList();
    // The lookup ignores letter case: the project was added as "Keep".
    TProject* p = loaded.FindProject("keep");
    ASSERT_NE(p, nullptr);
    // The text "many" is no number, so the project in memory works with the default 1800.
    EXPECT_EQ(p->CharsInPage, 1800);
    p->GroupName = "Changed";
    // Saving must write the changed group but leave "many" in place; writing the 1800 held in
    // memory would destroy a value the user may still want.
    loaded.SaveAll();
    EXPECT_EQ(foundation::ReadSettingString(Section("Keep"), "CharsInPage", ""), "many");
    EXPECT_EQ(foundation::ReadSettingString(Section("Keep"), "GroupName", ""), "Changed");

    // Renames (also of letter case only) and deletions move or remove the keys.
    ASSERT_TRUE(loaded.AddProject(Sample("Other")));
    loaded.ActiveName = "Other";
    std::vector<AnsiString> switches;
    loaded.SwitchToProject = [&](const AnsiString& name) { switches.push_back(name); };
    // The old and new names are equal when letter case is ignored, so clearing away the old key
    // must not remove the project just written.
    ASSERT_TRUE(loaded.RenameProject("Other", "OTHER"));
    EXPECT_EQ(loaded.ActiveName, "OTHER");
    TProjects reread;
    reread.LoadProjectList();
    EXPECT_EQ(reread.GetProjectName(reread.IndexOfProject("other")), "OTHER");
    // Deleting the active project also clears ActiveName and calls SwitchToProject with an empty
    // name.
    ASSERT_TRUE(loaded.DeleteProject("other"));
    EXPECT_EQ(loaded.ActiveName, "");
    // Exactly two calls: the rename passes the new name, the deletion an empty one.
    EXPECT_EQ(switches, (std::vector<AnsiString>{"OTHER", ""}));
    EXPECT_FALSE(foundation::SettingValueExists(Section("OTHER"), "RootDir"));
    EXPECT_EQ(loaded.GetCount(), 1);
}

TEST_F(ProjectStore, RenamingTheRootFolderMovesEveryPathBelowItAndNoOther) {
    TProjects list;
    TProject p = Sample("Strona");
    // "site2" starts with the same text as the renamed folder, so a plain prefix comparison would
    // wrongly move it.
    p.ExcludedFolders = {"/home/jan/site/tmp/", "/home/jan/site2/tmp/"};
    // The second file has a folder called "site" in another place, which must stay as well.
    p.OpenedFiles = {"/home/jan/site/a.html", "/home/jan/other/site/b.html"};
    // This is the root itself without a closing slash, and it has to be renamed too.
    p.OftenUsedFiles = {"/home/jan/site"};
    ASSERT_TRUE(list.AddProject(p));
    std::pair<AnsiString, AnsiString> rerooted;
    list.RootFolderRenamed = [&](const AnsiString& o, const AnsiString& n) { rerooted = {o, n}; };
    list.ApplyRootFolderRename(-1, "nowa");  // nothing
    // The argument is only the new folder name; the parent /home/jan is kept.
    list.ApplyRootFolderRename(list.IndexOfProject("Strona"), "nowa");
    const TProject* r = list.FindProject("Strona");
    EXPECT_EQ(r->RootDir, "/home/jan/nowa/");
    EXPECT_EQ(r->StartDir, "/home/jan/nowa/pages");
    EXPECT_EQ(r->RootFile, "/home/jan/nowa/index.html");
    EXPECT_EQ(r->PreviewDoc, "/home/jan/nowa/p.html");
    // This path lies outside the root and stays as it was.
    EXPECT_EQ(r->HHPFileName, "/h.hhp");
    EXPECT_EQ(r->ExcludedFolders, (std::vector<AnsiString>{"/home/jan/nowa/tmp/", "/home/jan/site2/tmp/"}));
    EXPECT_EQ(r->OpenedFiles, (std::vector<AnsiString>{"/home/jan/nowa/a.html", "/home/jan/other/site/b.html"}));
    EXPECT_EQ(r->OftenUsedFiles, (std::vector<AnsiString>{"/home/jan/nowa"}));
    // The callback gets both folders without the closing slash that RootDir has.
    EXPECT_EQ(rerooted.first, "/home/jan/site");
    EXPECT_EQ(rerooted.second, "/home/jan/nowa");
}

TEST_F(ProjectStore, ListsOfFilesAndFoldersAreSavedAndReadWithoutWhatIsGone) {
    const std::filesystem::path root = env.Root() / "site";
    // Only tmp and a.css exist; the "gone" entries are never created.
    std::filesystem::create_directories(root / "tmp");
    vorlan::test::WriteFileBytes(root / "a.css", "x");
    const std::string dir = root.string();
    TProjects list;
    ASSERT_TRUE(list.AddProject(Sample("Strona")));
    // The path with two leading slashes is kept although nothing here creates it, so a network
    // folder is not dropped for being out of reach.
    ASSERT_TRUE(list.SetExcludedFolders("Strona", {dir + "/tmp/", dir + "/gone/", "//serwer/udzial/"}));
    ASSERT_TRUE(list.SetOftenUsedFiles("Strona", {dir + "/a.css", dir + "/gone.css"}));
    EXPECT_FALSE(list.SetOftenUsedFiles("Brak", {}));

    // The comparison comes after a save and a reload, so it holds whether missing entries are left
    // out on writing or on reading.
    TProjects reread;
    reread.LoadProjectList();
    std::vector<AnsiString> folders, files;
    ASSERT_TRUE(reread.GetExcludedFolders("Strona", folders));
    ASSERT_TRUE(reread.GetOftenUsedFiles("Strona", files));
    EXPECT_EQ(folders, (std::vector<AnsiString>{dir + "/tmp/", "//serwer/udzial/"}));
    EXPECT_EQ(files, (std::vector<AnsiString>{dir + "/a.css"}));
    EXPECT_FALSE(reread.GetExcludedFolders("Brak", folders));
}
