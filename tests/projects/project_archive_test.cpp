// Project archives: the round trip with a password, what is left out, and archives that
// try to leave the target folder.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/ansi_text.h"
#include "projects/project_archive.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

void ProjectArchiveWrite(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ProjectArchiveRead(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProjectArchive : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        site = env.TempDir() / "site";
        ProjectArchiveWrite(site / "index.html", "<a href=\"docs/a.html\">a</a>");
        ProjectArchiveWrite(site / "docs/a.html", "<p>a</p>");
        ProjectArchiveWrite(site / "index.html.add", "state");
        ProjectArchiveWrite(site / "bak.index.html", "old");
        TProject p;
        p.Name = "Moja strona";
        p.RootDir = site.string() + "/";
        p.StartDir = site.string() + "/docs/";
        p.CharsInPage = 2000;
        p.isElectronApp = true;
        p.Description = "dwie\r\nlinie";
        p.Mappings = {{"lokalny", "/", "http://127.0.0.1/site/"}};
        p.Publishings = {{"/", "Serwer", "/www", true}, {"/docs", "serwer", "/docs", false}};
        list.AddProject(p);
        TArchiveServerHooks hooks;
        hooks.serverValues = [this](const AnsiString& name, bool withPassword) {
            ++serverLookups;
            TServerValues v{{"FriendlyName", name}, {"Hostname", "127.0.0.1"}, {"Port", "21"}, {"Username", "jan"}};
            if (withPassword) v["Password"] = "tajne";
            return v;
        };
        hooks.restoreServer = [this](const TServerValues& v) {
            restored.push_back(v);
            return v.at("FriendlyName") + " !";
        };
        SetArchiveServerHooks(hooks);
    }
    void TearDown() override { SetArchiveServerHooks({}); }
    fs::path site;
    TProjects list;
    int serverLookups = 0;
    std::vector<TServerValues> restored;
};

} // namespace

TEST_F(ProjectArchive, EncryptedRoundTripUnderANewName) {
    TProjectArchiver a;
    a.ProjectName = "Moja strona";
    a.ArchiveFile = (env.TempDir() / "out.zip").string();
    a.Password = "zaq12wsx";
    a.NoBackups = a.NoCompanionFiles = true;
    a.Comment = "kopia";
    ASSERT_TRUE(a.Execute(list)) << a.ErrorText;
    // One server section for the two entries that name it; its password stays out unless asked.
    EXPECT_EQ(serverLookups, 1);
    EXPECT_EQ(a.ProjectInfo(*list.FindProject("Moja strona")).find("tajne"), AnsiString::npos);
    a.IncludeServerPasswords = true;
    EXPECT_NE(a.ProjectInfo(*list.FindProject("Moja strona")).find("Password=tajne"), AnsiString::npos);
    a.Password.clear();
    EXPECT_EQ(a.ProjectInfo(*list.FindProject("Moja strona")).find("tajne"), AnsiString::npos);

    // 7z accepts the archive with the password (when it is installed).
    if (std::system("command -v 7z >/dev/null 2>&1") == 0) {
        const std::string cmd = "7z t -pzaq12wsx '" + (env.TempDir() / "out.zip").string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0);
        const std::string wrong = "7z t -pzle '" + (env.TempDir() / "out.zip").string() + "' >/dev/null 2>&1";
        EXPECT_NE(std::system(wrong.c_str()), 0);
    }

    TProjectDearchiver wrong;
    wrong.ArchiveFile = a.ArchiveFile;
    int asked = 0;
    wrong.OnNeedPassword = [&](TProjectDearchiver&, AnsiString& password) { ++asked; password = "zle"; };
    EXPECT_FALSE(wrong.ReadArchiveInfo());
    EXPECT_TRUE(wrong.PasswordFailed);
    EXPECT_EQ(asked, 1);

    TProjectDearchiver d;
    d.ArchiveFile = a.ArchiveFile;
    d.OnNeedPassword = [](TProjectDearchiver&, AnsiString& password) { password = "zaq12wsx"; };
    ASSERT_TRUE(d.ReadArchiveInfo()) << d.ErrorText;
    EXPECT_EQ(d.ProjectName, "Moja strona");
    EXPECT_EQ(d.Comment, "kopia");
    EXPECT_GT(d.DateTime, 40000);
    const fs::path target = env.TempDir() / "restored";
    ASSERT_TRUE(d.Restore(list, target.string(), "Kopia")) << d.ErrorText;
    EXPECT_EQ(ProjectArchiveRead(target / "docs/a.html"), "<p>a</p>");
    EXPECT_TRUE(fs::exists(target / "index.html"));
    EXPECT_FALSE(fs::exists(target / "index.html.add"));
    EXPECT_FALSE(fs::exists(target / "bak.index.html"));
    EXPECT_FALSE(fs::exists(target / "projinfo.ini"));
    const TProject* copy = list.FindProject("Kopia");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->RootDir, target.string() + "/");
    EXPECT_EQ(copy->StartDir.rfind(target.string() + "/docs", 0), 0u) << copy->StartDir;
    EXPECT_EQ(copy->CharsInPage, 2000);
    EXPECT_TRUE(copy->isElectronApp);
    EXPECT_EQ(copy->Description, "dwie\r\nlinie");
    ASSERT_EQ(copy->Mappings.size(), 1u);
    EXPECT_EQ(copy->Mappings[0].URL, "http://127.0.0.1/site/");
    ASSERT_EQ(restored.size(), 1u);
    // The publishing entries follow the name the server got in the list.
    ASSERT_EQ(copy->Publishings.size(), 2u);
    EXPECT_EQ(copy->Publishings[0].ServerName, "Serwer !");
    // The archived project itself is untouched.
    EXPECT_EQ(list.FindProject("Moja strona")->RootDir, site.string() + "/");
}

TEST_F(ProjectArchive, ArchivesThatLeaveTheFolderOrLackSettingsAreRefused) {
    const struct {
        const char* entry;
    } bad[] = {{"../x"}, {"a/../../x"}, {"/etc/x"}, {"c:\\x"}};
    for (const auto& c : bad) {
        const std::string path = (env.TempDir() / "bad.zip").string();
        fs::remove(path);
        int error = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE, &error);
        static const char info[] = "[ArchiveInformation]\r\nProjectName=zly\r\n";
        static const char data[] = "x";
        zip_file_add(za, "projinfo.ini", zip_source_buffer(za, info, sizeof info - 1, 0), 0);
        zip_file_add(za, c.entry, zip_source_buffer(za, data, 1, 0), 0);
        ASSERT_EQ(zip_close(za), 0);
        TProjectDearchiver d;
        d.ArchiveFile = path;
        const fs::path target = env.TempDir() / "t" / "in";
        EXPECT_FALSE(d.Restore(list, target.string(), "Zly")) << c.entry;
        EXPECT_FALSE(fs::exists(env.TempDir() / "t" / "x")) << c.entry;
        EXPECT_FALSE(list.ProjectExists("Zly"));
    }
    // A link entry is refused too.
    {
        const std::string path = (env.TempDir() / "link.zip").string();
        int error = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        static const char info[] = "[ArchiveInformation]\r\nProjectName=zly\r\n";
        static const char target[] = "/etc/passwd";
        zip_file_add(za, "projinfo.ini", zip_source_buffer(za, info, sizeof info - 1, 0), 0);
        const zip_int64_t i = zip_file_add(za, "link", zip_source_buffer(za, target, sizeof target - 1, 0), 0);
        zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0, ZIP_OPSYS_UNIX, (0120777u) << 16);
        ASSERT_EQ(zip_close(za), 0);
        TProjectDearchiver d;
        d.ArchiveFile = path;
        EXPECT_FALSE(d.Restore(list, (env.TempDir() / "l").string(), "Zly"));
        EXPECT_FALSE(fs::exists(env.TempDir() / "l" / "link"));
    }
    // An archive made without the settings is not one of ours: nothing is extracted.
    TProjectArchiver a;
    a.ProjectName = "Moja strona";
    a.ArchiveFile = (env.TempDir() / "plain.zip").string();
    a.NoProjectSettings = true;
    ASSERT_TRUE(a.Execute(list));
    TProjectDearchiver d;
    d.ArchiveFile = a.ArchiveFile;
    EXPECT_FALSE(d.ReadArchiveInfo());
    EXPECT_NE(d.ErrorText.find(platform::Utf8ToAnsi("nie został utworzony")), AnsiString::npos);
    EXPECT_FALSE(d.Restore(list, (env.TempDir() / "p").string(), "P"));
    EXPECT_FALSE(fs::exists(env.TempDir() / "p" / "index.html"));
}

TEST_F(ProjectArchive, RestoreNeverReplacesAFileInTheTarget) {
    TProjectArchiver a;
    a.ProjectName = "Moja strona";
    a.ArchiveFile = (env.TempDir() / "out.zip").string();
    ASSERT_TRUE(a.Execute(list)) << a.ErrorText;
    const fs::path target = env.TempDir() / "existing";
    ProjectArchiveWrite(target / "index.html", "mine");
    TProjectDearchiver d;
    d.ArchiveFile = a.ArchiveFile;
    EXPECT_FALSE(d.Restore(list, target.string(), "Kopia"));
    EXPECT_NE(d.ErrorText.find("index.html"), AnsiString::npos) << d.ErrorText;
    EXPECT_EQ(ProjectArchiveRead(target / "index.html"), "mine");
    // Refused before anything was written.
    EXPECT_FALSE(fs::exists(target / "docs"));
    EXPECT_FALSE(list.ProjectExists("Kopia"));

    // A folder of the target that is a link elsewhere is never written through.
    const fs::path linked = env.TempDir() / "linked", outside = env.TempDir() / "outside";
    fs::create_directories(linked);
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, linked / "docs");
    EXPECT_FALSE(d.Restore(list, linked.string(), "Kopia"));
    EXPECT_FALSE(fs::exists(outside / "a.html"));
    EXPECT_FALSE(fs::exists(linked / "index.html"));
}

// The paths of the restored project point below its new folder; those an archive aims
// outside the project are left out, so publishing can never reach another folder.
TEST_F(ProjectArchive, RestoredPathsMoveWithTheProjectAndNeverLeaveIt) {
    TProject* p = list.FindProject("Moja strona");
    const std::string root = site.string();
    p->PreviewDoc = root + "/index.html";
    p->HHPFileName = root + "/help/pomoc.hhp";
    p->VirtualIncludesCss = {root + "/css/a.css", "/etc/style.css", "css/b.css", "../../outside.css"};
    p->ProjectArchivePath = "/var/backups";
    p->Publishings = {{root + "/docs", "Serwer", "/www", true},
                      {"/sub", "Serwer", "/sub", false},
                      {"/../../../etc", "Serwer", "/x", false},
                      {root + "/../other", "Serwer", "/y", false}};
    TProjectArchiver a;
    a.ProjectName = "Moja strona";
    a.ArchiveFile = (env.TempDir() / "paths.zip").string();
    ASSERT_TRUE(a.Execute(list)) << a.ErrorText;
    TProjectDearchiver d;
    d.ArchiveFile = a.ArchiveFile;
    const fs::path target = env.TempDir() / "moved";
    ASSERT_TRUE(d.Restore(list, target.string(), "Kopia")) << d.ErrorText;
    const TProject* copy = list.FindProject("Kopia");
    ASSERT_NE(copy, nullptr);
    const std::string moved = target.string();
    EXPECT_EQ(copy->PreviewDoc, moved + "/index.html");
    EXPECT_EQ(copy->HHPFileName, moved + "/help/pomoc.hhp");
    EXPECT_EQ(copy->VirtualIncludesCss, (std::vector<AnsiString>{moved + "/css/a.css", "css/b.css"}));
    EXPECT_EQ(copy->ProjectArchivePath, "");
    ASSERT_EQ(copy->Publishings.size(), 2u);
    EXPECT_EQ(copy->Publishings[0].LocalFolder, "/docs");
    EXPECT_EQ(copy->Publishings[1].LocalFolder, "/sub");
    EXPECT_EQ(d.RefusedPaths, (std::vector<AnsiString>{"/var/backups", "/etc/style.css", "../../outside.css",
                                                       "/../../../etc", root + "/../other"}));
}

// An entry far larger than the memory the restore may use (a bomb of zeros) is copied to
// disk in pieces: the restore runs under an address-space limit smaller than the entry.
TEST_F(ProjectArchive, LargeEntriesAreStreamedToDisk) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "an address-space limit cannot hold with a sanitizer's shadow memory";
#endif
    constexpr zip_uint64_t kSize = 384ull << 20;
    const std::string path = (env.TempDir() / "zeros.zip").string();
    {
        int error = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        static const char info[] = "[ArchiveInformation]\r\nProjectName=zera\r\n";
        zip_file_add(za, "projinfo.ini", zip_source_buffer(za, info, sizeof info - 1, 0), 0);
        const fs::path zeros = env.TempDir() / "zeros.bin";
        std::ofstream(zeros, std::ios::binary).close();
        fs::resize_file(zeros, kSize);
        const zip_int64_t i = zip_file_add(za, "zeros.bin", zip_source_file(za, zeros.c_str(), 0, -1), 0);
        zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 1);
        ASSERT_EQ(zip_close(za), 0);
        fs::remove(zeros);
    }
    ASSERT_LT(fs::file_size(path), kSize / 64);
    const fs::path target = env.TempDir() / "bomb";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (kSize / 3);
        const rlimit r{limit, limit};
        setrlimit(RLIMIT_AS, &r);
        int code = 1;
        try {
            TProjects own;
            TProjectDearchiver d;
            d.ArchiveFile = path;
            code = d.Restore(own, target.string(), "Zera") ? 0 : 2;
        } catch (...) {
            code = 3;
        }
        _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(fs::file_size(target / "zeros.bin"), kSize);
}

TEST(ProjectArchiveName, DefaultNames) {
    EXPECT_EQ(MakeArchiveName("Moja strona", true, 2024, 3, 5, 14, 7, 9), "Moja_strona_(2024-03-05_14-07-09).zip");
    EXPECT_EQ(MakeArchiveName("Moja strona", false, 2024, 3, 5, 14, 7, 9), "Moja strona (2024-03-05 14-07-09).zip");
}
