// A saved page stays the file it was: its other names, owner, group, rights, ACL and extended
// attributes; a page its user may write in a folder he may not write, or one another user
// owns, is written in place. Judged by the files' bytes and metadata.
#include <cstring>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "documents_fixture.h"
#include "foundation/kept_old_bytes.h"

namespace documents::test {
namespace {

class FileKeptOnSaveTest : public DocumentsTest {};

// Runs a program with an argument list; its exit code.
int RunProgram(std::vector<std::string> args)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::optional<std::string> ExtendedAttribute(const fs::path& path, const char* name)
{
    char value[4096];
    const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
    if (n < 0)
        return std::nullopt;
    return std::string(value, static_cast<size_t>(n));
}

struct FileStat {
    struct stat st {};
    explicit FileStat(const fs::path& path) { EXPECT_EQ(::stat(path.c_str(), &st), 0) << path; }
};

constexpr const char* kAclAttribute = "system.posix_acl_access";

// Opens the page, changes its text and saves it through the document list; in a child
// process running as `uid` when given (the tests run as root).
bool SaveChangedPage(const AnsiString& path, std::optional<uid_t> uid)
{
    TFileObjects list;
    if (!list.OpenDocument(path, true))
        return false;
    list.SetText(0, "<p>new text</p>", false);
    if (!uid)
        return list.SaveDocument(0);
    const pid_t pid = fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setresgid(*uid, *uid, *uid) != 0 || ::setresuid(*uid, *uid, *uid) != 0)
            _exit(2);
        _exit(list.SaveDocument(0) ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(FileKeptOnSaveTest, ASavedPageKeepsItsNamesRightsAclAndAttributes)
{
    ASSERT_EQ(RunProgram({"setfacl", "--version"}), 0) << "setfacl (package acl) is needed";
    const struct Case {
        const char* what;
        std::function<void(const fs::path&)> prepare;
    } cases[] = {
        {"a second hard link",
         [&](const fs::path& page) { ASSERT_EQ(::link(page.c_str(), (dir / "other-name.html").c_str()), 0); }},
        {"an ACL entry for another user, the group read-only",
         [&](const fs::path& page) {
             ::chmod(page.c_str(), 0640);
             ASSERT_EQ(RunProgram({"setfacl", "-m", "u:nobody:rw-", page.string()}), 0);
         }},
        {"an extended attribute",
         [&](const fs::path& page) {
             ASSERT_EQ(::setxattr(page.c_str(), "user.comment", "written by hand", 15, 0), 0) << std::strerror(errno);
         }},
        {"a group of its own, setgid rights",
         [&](const fs::path& page) {
             ASSERT_EQ(::chown(page.c_str(), 0, 4343), 0);
             ::chmod(page.c_str(), 02664);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path page = dir / "page.html";
        Write("page.html", "<p>old text</p>");
        ::chmod(page.c_str(), 0644);
        c.prepare(page);
        const FileStat before(page);
        const std::optional<std::string> acl = ExtendedAttribute(page, kAclAttribute), comment = ExtendedAttribute(page, "user.comment");
        std::vector<std::string> names = FolderNames();

        ASSERT_TRUE(SaveChangedPage(Path("page.html"), std::nullopt)) << (messages.empty() ? "" : messages.back());

        const FileStat after(page);
        EXPECT_EQ(Read("page.html"), "<p>new text</p>");
        EXPECT_EQ(after.st.st_mode, before.st.st_mode);
        EXPECT_EQ(after.st.st_uid, before.st.st_uid);
        EXPECT_EQ(after.st.st_gid, before.st.st_gid);
        EXPECT_EQ(after.st.st_nlink, before.st.st_nlink);
        EXPECT_EQ(ExtendedAttribute(page, kAclAttribute), acl);
        EXPECT_EQ(ExtendedAttribute(page, "user.comment"), comment);
        EXPECT_EQ(FolderNames(), names);
        if (before.st.st_nlink > 1) {
            EXPECT_EQ(after.st.st_ino, before.st.st_ino);
            EXPECT_EQ(Read("other-name.html"), "<p>new text</p>");
        }
    }
}

// Another user's page the saving user may write (0666) stays the owner's; a page in a folder
// its user may not write is written where it stands. Saved by a user without root's powers.
TEST_F(FileKeptOnSaveTest, APageOfAnotherUserOrInAFolderNotWritableIsWrittenInPlace)
{
    constexpr uid_t kSaver = 65534, kOwner = 4242;
    // The saving user reaches the test's folders and has a temporary folder of his own, and
    // the folder of kept copies beside the settings is his, as a user's settings are.
    ::chmod(env.Root().c_str(), 0755);
    ::chmod(env.TempDir().c_str(), 01777);
    const fs::path kept = foundation::KeptOldBytesFolder();
    fs::create_directories(kept);
    ASSERT_EQ(::chown(kept.c_str(), kSaver, kSaver), 0);
    ::chmod(kept.c_str(), 0700);
    const struct Case {
        const char* what;
        mode_t folderMode;
        uid_t folderOwner, pageOwner;
        mode_t pageMode;
    } cases[] = {
        {"another user's page, 0666, in a folder anyone may write", 0777, 0, kOwner, 0666},
        {"another user's page, 0666, in his folder", 0755, kOwner, kOwner, 0666},
        {"the user's page in a folder he may not write", 0555, kSaver, kSaver, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (fs::exists(dir))
            ::chmod(dir.c_str(), 0755);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path page = dir / "page.html";
        Write("page.html", "<p>old text</p>");
        ASSERT_EQ(::chown(page.c_str(), c.pageOwner, c.pageOwner), 0);
        ::chmod(page.c_str(), c.pageMode);
        ASSERT_EQ(::chown(dir.c_str(), c.folderOwner, c.folderOwner), 0);
        ::chmod(dir.c_str(), c.folderMode);
        const FileStat before(page);

        EXPECT_TRUE(SaveChangedPage(Path("page.html"), kSaver));

        const FileStat after(page);
        EXPECT_EQ(Read("page.html"), "<p>new text</p>");
        EXPECT_EQ(after.st.st_ino, before.st.st_ino);
        EXPECT_EQ(after.st.st_uid, c.pageOwner);
        EXPECT_EQ(after.st.st_gid, c.pageOwner);
        EXPECT_EQ(after.st.st_mode, before.st.st_mode);
        EXPECT_EQ(FolderNames(), std::vector<std::string>{"page.html"});
        // The old bytes' copy went once the new ones were on the disk, and nothing of them
        // stayed in the temporary folder.
        EXPECT_TRUE(fs::is_empty(kept));
        const fs::path saversTemp = env.TempDir() / ("vorlan-" + std::to_string(kSaver));
        if (fs::exists(saversTemp))
            for (const auto& e : fs::recursive_directory_iterator(saversTemp))
                EXPECT_FALSE(e.is_regular_file()) << e.path();
    }
    ::chmod(dir.c_str(), 0755);
}

} // namespace
} // namespace documents::test
