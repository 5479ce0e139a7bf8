// Tests of the file queries, whole-file load and save, backups, names and special folders.
#include "foundation/files.h"

#include <ctime>
#include <filesystem>
#include <regex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/ansi_texts.h"
#include "common/isolated_env.h"
#include "foundation/file_io.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

using vorlan::test::AnsiPath;

// Runs the file layer against real files and checks results on disk, error texts and made-up
// names. A test builds its paths as fs::path, passes them to the tested functions in the
// AnsiString form that AnsiPath gives, and reads contents back through ReadFileBytes, so a check
// on saved bytes does not lean on the loader under test. The error reporter and the temp file step
// hook are shared state outside the fixture: they are set before the save they watch and removed
// before their captured locals die or the next test starts. Timestamps are set in local time,
// because the DOS age is expected in local time too.
void SetLocalMtime(const fs::path& file, int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value makes mktime work out whether summer time applies on that date. With 0, a
    // May time in a zone that has summer time would come out an hour off when read back as local
    // time.
    t.tm_isdst = -1;
    struct timespec times[2];
    times[0].tv_sec = times[1].tv_sec = std::mktime(&t);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    // A fatal assertion in a helper returns from the helper only; the calling test is marked
    // failed but runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// Gives each test its own "work" folder under the isolated root, so the tests can create, lock and
// delete files without meeting each other's leftovers.
class FilesTest : public vorlan::test::IsolatedTest {
protected:
    fs::path Dir() const { return env.Root() / "work"; }
    void SetUp() override { fs::create_directories(Dir()); }
    // Reporters set by the tests capture local vectors by reference. Removing the reporter here
    // also covers a test that a fatal assertion ended early, so a later failed save cannot call
    // into a dead vector.
    void TearDown() override { SetFileErrorReporter(nullptr); }
};

TEST_F(FilesTest, ExistenceQueriesNeverRaise) {
    WriteFileBytes(Dir() / "f.htm", "x");
    fs::create_directories(Dir() / "sub");
    fs::create_directory_symlink(Dir() / "sub", Dir() / "sublink");
    struct Case {
        AnsiString path;
        bool file, dir;
    };
    const AnsiString d = AnsiPath(Dir());
    // A "/" at the end is accepted after a folder but turns a file name into no match at all, and
    // a link to a folder counts as a folder. An empty path and a path through a missing folder
    // answer false to both queries.
    const Case cases[] = {
        {"", false, false},
        {d + "/f.htm", true, false},
        {d + "/f.htm/", false, false},
        {d + "/sub", false, true},
        {d + "/sub/", false, true},
        {d + "/sublink", false, true},
        {d + "/missing", false, false},
        {d + "/missing/f.htm", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExistsSafe(c.path), c.file);
        EXPECT_EQ(DirExistsSafe(c.path), c.dir);
    }
}

TEST_F(FilesTest, SizeAndDosAge) {
    WriteFileBytes(Dir() / "empty", "");
    WriteFileBytes(Dir() / "five", "12345");
    const AnsiString d = AnsiPath(Dir());
    // Missing and empty must stay apart: -1 means there is no file, 0 a file without content. A
    // folder gives 0 as well, so 0 alone does not prove that a file is there.
    EXPECT_EQ(GetFileSizeSafe(d + "/missing"), -1);
    EXPECT_EQ(GetFileSizeSafe(d + "/empty"), 0);
    EXPECT_EQ(GetFileSizeSafe(d + "/five"), 5);
    EXPECT_EQ(GetFileSizeSafe(d), 0);

    // 2024-05-17 13:45:39 local: date (44 << 9 | 5 << 5 | 17), time (13 << 11 | 45 << 5 | 19).
    SetLocalMtime(Dir() / "five", 2024, 5, 17, 13, 45, 39);
    // The year counts from 1980, so 2024 gives 44, and seconds are kept in steps of two, so 39
    // becomes 19. The date word is 22528 + 160 + 17 = 22705, the time word 26624 + 1440 + 19 =
    // 28083; with the date in the upper half this makes 0x58B16DB3, which still fits a positive
    // int32.
    const std::int32_t expected = static_cast<std::int32_t>((((44u << 9) | (5u << 5) | 17u) << 16) |
                                                             ((13u << 11) | (45u << 5) | 19u));
    EXPECT_EQ(GetFileAge(d + "/five"), expected);
    // The bytes were written a moment ago, but the modification time now says 2024, and the answer
    // has to follow that stamp.
    EXPECT_FALSE(IsFileJustWritten(d + "/five"));
    // Before 1980 the DOS form has no value.
    SetLocalMtime(Dir() / "empty", 1975, 1, 1, 12, 0, 0);
    EXPECT_EQ(GetFileAge(d + "/empty"), -1);
    EXPECT_EQ(GetFileAge(d + "/missing"), -1);
    EXPECT_FALSE(IsFileJustWritten(d + "/missing"));
}

TEST_F(FilesTest, ReadOnlyFlag) {
    const fs::path file = Dir() / "ro.htm";
    WriteFileBytes(file, "x");
    fs::permissions(file, fs::perms(0444));
    const AnsiString path = AnsiPath(file);
    EXPECT_TRUE(IsFileReadOnly(path));
    // Success is reported only when there was a file to change: the missing file below is "not
    // read-only" and yet clearing its flag returns false.
    EXPECT_TRUE(ClearReadOnlyAttr(path));
    EXPECT_FALSE(IsFileReadOnly(path));
    // Only the owner's write permission comes back.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0644));
    EXPECT_FALSE(IsFileReadOnly(AnsiPath(Dir() / "missing")));
    EXPECT_FALSE(ClearReadOnlyAttr(AnsiPath(Dir() / "missing")));
}

TEST_F(FilesTest, SaveReportsFailureWithTheOneMessage) {
    std::vector<std::pair<AnsiString, AnsiString>> reports;
    SetFileErrorReporter([&](const AnsiString& caption, const AnsiString& text) { reports.emplace_back(caption, text); });
    const fs::path file = Dir() / "ro.htm";
    WriteFileBytes(file, "old");
    fs::permissions(file, fs::perms(0444));
    const AnsiString path = AnsiPath(file);

    // The last argument decides about read-only targets: false refuses and keeps the old content,
    // true further down replaces it.
    EXPECT_FALSE(SaveStringToFile(path, "new", false));
    EXPECT_EQ(ReadFileBytes(file), "old");
    // Fatal on purpose, since the next checks index reports[0].
    ASSERT_EQ(reports.size(), 1u);
    // "Błąd!" and the text in Windows-1250, naming the file, its folder with its "/" and the
    // reason, without a word of another system.
    EXPECT_EQ(reports[0].first, "B\xB3\xB9" "d!");
    EXPECT_EQ(reports[0].second,
              "B\xB3\xB9" "d przy zapisie pliku \"ro.htm\". Prosz\xEA sprawdzi\xE6, czy nazwa pliku jest poprawna lub czy "
              "aktualny u\xBFytkownik posiada prawa do zapisu plik\xF3w w katalogu \"" +
                  AnsiPath(Dir()) + "/\"\r\n\r\nPrzyczyna: Brak uprawnie\xF1 do zapisu.");

    EXPECT_TRUE(SaveStringToFile(path, "new", true));
    EXPECT_EQ(ReadFileBytes(file), "new");
    // Saving an empty text is a success that leaves an empty file behind, not a skipped save.
    EXPECT_TRUE(SaveStringToFile(AnsiPath(Dir() / "fresh.htm"), "", false));
    EXPECT_TRUE(fs::exists(Dir() / "fresh.htm"));
    // Permission to overwrite does not help when the folder is missing: the folder is not created
    // and the save is reported.
    EXPECT_FALSE(SaveStringToFile(AnsiPath(Dir() / "no" / "such.htm"), "x", true));
    // Two reports after five saves: the three that succeeded stayed silent.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1].second.find("\r\n\r\nPrzyczyna: Folder nie istnieje."), AnsiString::npos);
}

// A save whose folder someone moves away and replaces with a link to another folder while it
// runs puts nothing in either; its box says what happened and names the file, whether the
// text went whole or in pieces, and at whichever step the swap came.
TEST_F(FilesTest, ASaveIntoAFolderSwappedMeanwhileSaysSo) {
    std::vector<std::pair<AnsiString, AnsiString>> reports;
    SetFileErrorReporter([&](const AnsiString& caption, const AnsiString& text) { reports.emplace_back(caption, text); });
    const fs::path site = Dir() / "site", moved = Dir() / "site.moved", other = Dir() / "other";
    for (const bool pieces : {false, true}) {
        for (const char* step : {"created", "synced"}) {
            SCOPED_TRACE(std::string(pieces ? "in pieces" : "whole") + ", swapped when " + step);
            // Each round starts from nothing. Renaming "site" to "site.moved" would fail if the
            // previous round's non-empty folder still stood there.
            fs::remove_all(site);
            fs::remove_all(moved);
            fs::remove_all(other);
            WriteFileBytes(site / "page.htm", "<p>old</p>\r\n");
            WriteFileBytes(other / "page.htm", "someone else's\n");
            reports.clear();
            bool swapped = false;
            foundation::SetTempFileStepHook([&](std::string_view at, const fs::path&) {
                // The swap is done once, at the named step; a second rename would meet the folder
                // already moved. The flag also proves below that the step was really reached,
                // without which the round would test nothing.
                if (swapped || at != step) return;
                swapped = true;
                fs::rename(site, moved);
                fs::create_directory_symlink(other, site);
            });
            const AnsiString path = AnsiPath(site / "page.htm");
            // Both branches save the same bytes: the two pieces joined equal the single string.
            const bool ok = pieces ? SaveStreamToFile(path, [](const TextPieceSink& write) {
                                         write("<p>new</p>\r\n");
                                         write("\tline\r");
                                     })
                                   : SaveStringToFile(path, "<p>new</p>\r\n\tline\r", false);
            // The hook refers to this round's locals, so it goes before the assertions, which may
            // leave the test at once.
            foundation::SetTempFileStepHook(nullptr);
            ASSERT_TRUE(swapped);
            EXPECT_FALSE(ok);
            // Both places are checked: the moved folder keeps its old page, and the folder behind
            // the link keeps the foreign one.
            EXPECT_EQ(ReadFileBytes(moved / "page.htm"), "<p>old</p>\r\n");
            EXPECT_EQ(ReadFileBytes(other / "page.htm"), "someone else's\n");
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports[0].first, "B\xB3\xB9" "d!");
            // Here the box quotes the whole path, unlike the write failure message, which gives
            // name and folder separately.
            EXPECT_EQ(reports[0].second, "Plik \"" + path +
                                             "\" nie zosta\xB3 zapisany: jego folder zosta\xB3 w trakcie zapisu "
                                             "przeniesiony lub zast\xB9piony dowi\xB9zaniem.");
            // Removes just the link that now bears this name; the folder it points to is left for
            // the cleanup of the next round.
            fs::remove(site);
        }
    }
    SetFileErrorReporter(nullptr);
}

// A read that fails is an error, never an empty text that a caller could save back.
TEST_F(FilesTest, LoadRaisesInsteadOfGivingEmptyText) {
    WriteFileBytes(Dir() / "a.htm", "text");
    EXPECT_EQ(LoadFileToString(AnsiPath(Dir() / "a.htm")), "text");
    EXPECT_THROW(LoadFileToString(AnsiPath(Dir() / "missing.htm")), FileReadError);
}

TEST_F(FilesTest, CopyFileContentSkipsMissingSourceAndLockedTarget) {
    const fs::path src = Dir() / "src.htm", dst = Dir() / "dst.htm";
    WriteFileBytes(dst, "target");
    // A missing source is passed over without an exception, and the target must not be emptied on
    // the way.
    CopyFileContent(AnsiPath(Dir() / "missing"), AnsiPath(dst));
    EXPECT_EQ(ReadFileBytes(dst), "target");

    WriteFileBytes(src, "source");
    {
        int fd = ::open(dst.c_str(), O_RDWR);
        // Zeroed start and length mean the whole file, and the zeroed process id is required for
        // this kind of lock. An open file description lock also conflicts with another open in the
        // same process; an ordinary process-wide record lock would not, and the copy would go
        // through.
        struct flock lock {};
        lock.l_type = F_WRLCK;
        ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
        EXPECT_TRUE(IsFileInUse(AnsiPath(dst)));
        CopyFileContent(AnsiPath(src), AnsiPath(dst));
        EXPECT_EQ(ReadFileBytes(dst), "target");
        ::close(fd);
    }
    // Closing the descriptor released the lock, so the same copy that was skipped above now
    // succeeds.
    EXPECT_FALSE(IsFileInUse(AnsiPath(dst)));
    EXPECT_FALSE(IsFileInUse(AnsiPath(Dir() / "missing")));
    CopyFileContent(AnsiPath(src), AnsiPath(dst));
    EXPECT_EQ(ReadFileBytes(dst), "source");
    // Only the missing source and the locked target are passed over quietly; a target folder that
    // does not exist raises.
    EXPECT_THROW(CopyFileContent(AnsiPath(src), AnsiPath(Dir() / "no" / "dst.htm")), FileWriteError);
}

TEST_F(FilesTest, BackupCopies) {
    const fs::path file = Dir() / "index.htm", backup = Dir() / "bak.index.htm";
    WriteFileBytes(file, "v2");
    WriteFileBytes(backup, "v1");
    // An older backup that is read-only must not stop the new one from replacing it.
    fs::permissions(backup, fs::perms(0444));
    MakeBackupCopy(AnsiPath(file));
    EXPECT_EQ(ReadFileBytes(backup), "v2");
    EXPECT_EQ(ReadFileBytes(file), "v2");

    // A missing file leaves everything as it was.
    WriteFileBytes(Dir() / "bak.gone.htm", "older");
    MakeBackupCopy(AnsiPath(Dir() / "gone.htm"));
    EXPECT_EQ(ReadFileBytes(Dir() / "bak.gone.htm"), "older");
    // Failures are swallowed.
    MakeBackupCopy("");
}

TEST_F(FilesTest, MadeNames) {
    const std::pair<AnsiString, AnsiString> backups[] = {
        {"/site/index.htm", "/site/bak.index.htm"}, {"index.htm", "bak.index.htm"}};
    // The prefix goes in front of the last path component, not of the whole path, so
    // "/site/index.htm" keeps its folder.
    for (const auto& [in, out] : backups) EXPECT_EQ(GetBackupFileName(in), out) << in;

    struct Remote {
        AnsiString url, backup, safe;
    };
    const Remote remotes[] = {
        {"ftp://host/dir/x.htm", "ftp://host/dir/bak.x.htm", "ftp://host/dir/sec.x.htm"},
        {"sftp://u@host:22/x.htm", "sftp://u@host:22/bak.x.htm", "sftp://u@host:22/sec.x.htm"},
        // A colon inside a remote name belongs to the name.
        {"ftp://host/d/a:b.htm", "ftp://host/d/bak.a:b.htm", "ftp://host/d/sec.a:b.htm"},
        {"x.htm", "bak.x.htm", "sec.x.htm"},
    };
    for (const Remote& r : remotes) {
        EXPECT_EQ(GetRemoteBackupFileName(r.url), r.backup) << r.url;
        EXPECT_EQ(GetRemoteSafeSaveName(r.url), r.safe) << r.url;
    }

    // Nine characters are replaced one for one, so the length stays the same: "a:b?c" becomes
    // "a_b_c". Spaces and Polish letters in Windows-1250 pass unchanged.
    const std::pair<AnsiString, AnsiString> safe[] = {
        {"a:b?c", "a_b_c"},
        {"\"*/\\:?<>|", "_________"},
        {"za\xBF\xF3\xB3\xE6 queue.dat", "za\xBF\xF3\xB3\xE6 queue.dat"},
        {"", ""},
    };
    for (const auto& [in, out] : safe) EXPECT_EQ(MakeSafeFileName(in), out) << in;
}

TEST_F(FilesTest, TemporaryFilesLiveInThePrivateFolder) {
    const AnsiString dir = GetTempDir();
    // Fatal, because back() on an empty string is undefined.
    ASSERT_FALSE(dir.empty());
    EXPECT_EQ(dir.back(), '/');
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(dir.rfind(AnsiPath(env.TempDir()), 0), 0u) << dir;
    EXPECT_EQ(fs::status(platform::AnsiToNativePath(dir)).permissions() & fs::perms::mask, fs::perms(0700));

    const AnsiString a = MakeTempFileName(), b = MakeTempFileName();
    // A name is reserved by creating its empty file, as the loop below confirms, so the second
    // call cannot get the first one's name.
    EXPECT_NE(a, b);
    for (const AnsiString& name : {a, b}) {
        ASSERT_EQ(name.rfind(dir, 0), 0u) << name;
        EXPECT_TRUE(std::regex_match(name.substr(dir.size()), std::regex("vor[0-9A-F]+\\.tmp"))) << name;
        EXPECT_TRUE(FileExistsSafe(name));
        EXPECT_EQ(GetFileSizeSafe(name), 0);
    }
}

TEST_F(FilesTest, SpecialFoldersFollowTheUserDirs) {
    const AnsiString home = AnsiPath(env.Home());
    // With no user-dirs.dirs written yet, the default folder names under the home folder apply.
    EXPECT_EQ(GetMyDocumentsDir(), home + "/Documents");
    EXPECT_EQ(GetSpecialFolderPath(kCsidlDesktop), home + "/Desktop");

    // Written after the first queries on purpose: the later ones must see the new values, so
    // answers may not be kept from before.
    WriteFileBytes(env.ConfigHome() / "user-dirs.dirs",
                   "# written by xdg-user-dirs-update\n"
                   "XDG_DESKTOP_DIR=\"$HOME/Pulpit\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Документы/\"\n"
                   "XDG_MUSIC_DIR=\"/srv/music\"\n");
    EXPECT_EQ(GetSpecialFolderPath(kCsidlDesktopDirectory), home + "/Pulpit");
    // The closing "/" is dropped, and letters that Windows-1250 lacks come back as decimal
    // references: Д is U+0414, hence 1044.
    EXPECT_EQ(GetMyDocumentsDir(), home + "/&#1044;&#1086;&#1082;&#1091;&#1084;&#1077;&#1085;&#1090;&#1099;");
    EXPECT_EQ(GetSpecialFolderPath(kCsidlMyMusic), "/srv/music");
    // The file has no entry for pictures, so the default still holds for that folder alone.
    EXPECT_EQ(GetSpecialFolderPath(kCsidlMyPictures), home + "/Pictures");
    EXPECT_EQ(GetSpecialFolderPath(kCsidlAppData), AnsiPath(env.DataHome()));
    EXPECT_EQ(GetSpecialFolderPath(kCsidlProfile), home);
    // Windows (0x24), system (0x25), program files (0x26) have no place here.
    for (int csidl : {0x24, 0x25, 0x26, 9999}) EXPECT_EQ(GetSpecialFolderPath(csidl), "") << csidl;
}

TEST_F(FilesTest, NetworkPathsAndDrives) {
    EXPECT_TRUE(IsNetworkPath("//server/share/a.htm"));
    EXPECT_TRUE(IsNetworkPath("\\\\server\\share"));
    EXPECT_FALSE(IsNetworkPath(AnsiPath(Dir())));
    // A path that does not exist yet must get an answer too, without an error.
    EXPECT_FALSE(IsNetworkPath(AnsiPath(Dir() / "not" / "yet.htm")));
    EXPECT_FALSE(IsNetworkPath(""));
    // Holds only if the drive is an empty prefix, so that code joining it with a path still gets a
    // valid one.
    EXPECT_EQ(GetWindowsDrive() + "/srv", "/srv");
    EXPECT_EQ(GetDriveLetter(1), 'A');
    EXPECT_EQ(GetDriveLetter(26), 'Z');
    // Numbers 1 to 26 map to A to Z; 0 falls back to C.
    EXPECT_EQ(GetDriveLetter(0), 'C');
}

TEST_F(FilesTest, DeleteFileIfExistsLeavesFoldersAlone) {
    WriteFileBytes(Dir() / "a.htm", "a");
    fs::create_directories(Dir() / "folder");
    DeleteFileIfExists(AnsiPath(Dir() / "a.htm"));
    // Neither the folder nor the missing file may raise; the call simply does nothing for them.
    DeleteFileIfExists(AnsiPath(Dir() / "folder"));
    DeleteFileIfExists(AnsiPath(Dir() / "missing"));
    EXPECT_FALSE(fs::exists(Dir() / "a.htm"));
    EXPECT_TRUE(fs::is_directory(Dir() / "folder"));
}

} // namespace
} // namespace foundation
