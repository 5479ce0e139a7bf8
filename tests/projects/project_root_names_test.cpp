// Project folders whose names this system cannot hold (longer than a folder name may be here,
// bytes outside UTF-8, "..", nothing): an archive naming one restores, says which name could
// not be used, and the project list loads such a project like any other.
#include <zip.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/ansi_text.h"
#include "projects/project_archive.h"
#include "projects/project_store.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

std::string ReadInfo(const std::string& archive) {
    int error = 0;
    zip_t* za = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!za) return {};
    std::string text;
    if (zip_file_t* file = zip_fopen(za, "projinfo.ini", 0)) {
        char buffer[4096];
        zip_int64_t n;
        while ((n = zip_fread(file, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
        zip_fclose(file);
    }
    zip_close(za);
    return text;
}

// A copy of the archive whose settings name `root` as the project folder.
void WriteWithRoot(const std::string& from, const std::string& to, const AnsiString& root) {
    std::error_code ec;
    fs::remove(to, ec);
    fs::copy_file(from, to, ec);
    ASSERT_FALSE(ec) << ec.message();
    std::string info = ReadInfo(from);
    const size_t at = info.find("\r\nRootDir=");
    ASSERT_NE(at, std::string::npos) << info;
    const size_t value = at + 10;
    info.replace(value, info.find("\r\n", value) - value, root);
    int error = 0;
    zip_t* za = zip_open(to.c_str(), 0, &error);
    ASSERT_NE(za, nullptr);
    zip_source_t* source = zip_source_buffer(za, info.data(), info.size(), 0);
    ASSERT_GE(zip_file_add(za, "projinfo.ini", source, ZIP_FL_OVERWRITE), 0);
    ASSERT_EQ(zip_close(za), 0);
}

// Whether a part of the path is longer than a folder name may be on this file system.
bool HasTooLongName(const AnsiString& root) {
    const std::string native = platform::AnsiToNativePath(root);
    size_t start = 0;
    while (start <= native.size()) {
        size_t slash = native.find('/', start);
        if (slash == std::string::npos) slash = native.size();
        if (slash - start > 255) return true;
        start = slash + 1;
    }
    return false;
}

class ProjectRootNames : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        site = env.TempDir() / "site";
        vorlan::test::WriteFileBytes(site / "index.html", "<a href=\"docs/a.html\">a</a>\r\n");
        vorlan::test::WriteFileBytes(site / "docs/a.html", "<p>\xb9</p>");
        TProject p;
        p.Name = "Strona";
        p.RootDir = site.string() + "/";
        p.StartDir = site.string() + "/docs/";
        list.AddProject(p);
    }
    fs::path site;
    TProjects list;
};

} // namespace

TEST_F(ProjectRootNames, AnArchiveNamingAnyFolderRestoresAndNamesOneThatCannotBeUsed) {
    TProjectArchiver a;
    a.ProjectName = "Strona";
    a.ArchiveFile = (env.TempDir() / "strona.zip").string();
    ASSERT_TRUE(a.Execute(list)) << a.ErrorText;

    const std::string tooLong(300, 'a');
    // 200 letters of the code page that take two bytes each in a native name.
    const std::string polishLong(200, '\xb9');
    std::vector<AnsiString> roots = {
        "/" + tooLong + "/",
        site.string() + "/" + tooLong + "/",
        "/home/" + polishLong,
        "/x/" + tooLong + "/" + polishLong + "/",
        "/\x81\x83\x88\x90\x98/\xff\xfe/",
        "/a/../b/",
        "..",
        "../../",
        "/../../..",
        "",
        "/",
        "\\\\server\\share\\",
        "c:\\strona\\",
    };
    // Generated ones from the same pieces: slashes, dots, plain and code-page letters, bytes
    // without a character, runs long enough to pass the limit of a name.
    std::mt19937 random(20261217);
    const std::vector<std::string> pieces = {"/", "/", "..", ".", "a", "\xb9\x9c", "\x81", "\xff", " ", "\\",
                                             std::string(120, 'b'), std::string(90, '\xea')};
    for (int n = 0; n < 40; ++n) {
        AnsiString root;
        const int count = static_cast<int>(random() % 12);
        for (int i = 0; i < count; ++i) root += pieces[random() % pieces.size()];
        roots.push_back(root);
    }

    int tooLongSeen = 0;
    for (size_t n = 0; n < roots.size(); ++n) {
        const AnsiString& root = roots[n];
        SCOPED_TRACE("RootDir=" + root);
        const std::string archive = (env.TempDir() / "case.zip").string();
        WriteWithRoot(a.ArchiveFile, archive, root);
        const fs::path target = env.TempDir() / ("restored" + std::to_string(n));
        TProjectDearchiver d;
        d.ArchiveFile = archive;
        const AnsiString name = "Kopia " + std::to_string(n);
        ASSERT_TRUE(d.Restore(list, target.string(), name)) << d.ErrorText;
        EXPECT_EQ(vorlan::test::ReadFileBytes(target / "index.html"), "<a href=\"docs/a.html\">a</a>\r\n");
        EXPECT_EQ(vorlan::test::ReadFileBytes(target / "docs/a.html"), "<p>\xb9</p>");
        const TProject* copy = list.FindProject(name);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->RootDir, target.string() + "/");
        if (HasTooLongName(root)) {
            ++tooLongSeen;
            // The message names the folder as the archive gave it.
            EXPECT_EQ(d.UnusableRootDir.substr(0, root.size()), root);
        } else {
            EXPECT_EQ(d.UnusableRootDir, "");
        }
    }
    EXPECT_GE(tooLongSeen, 4);
}

TEST_F(ProjectRootNames, AProjectWhoseFolderNameIsTooLongLoadsWithTheList) {
    TProject p;
    p.Name = "Daleka";
    p.RootDir = "/" + std::string(300, 'a') + "/";
    ASSERT_TRUE(list.SaveProject(p));
    TProjects loaded;
    loaded.LoadProjectList();
    const TProject* again = loaded.FindProject("Daleka");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->RootDir, p.RootDir);
}
