// Tests of whole-file reading and writing, locks, shell file operations and full paths.
#include "foundation/file_io.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <csignal>
#include <sys/mount.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "common/ansi_texts.h"
#include "common/isolated_env.h"
#include "platform/ansi_text.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

using vorlan::test::AnsiPath;

std::vector<std::string> FolderNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Holds an advisory write lock on a file through its own descriptor.
class HeldLock {
public:
    HeldLock(const fs::path& file, off_t start, off_t length) {
        fd_ = ::open(file.c_str(), O_RDWR);
        lock_.l_type = F_WRLCK;
        lock_.l_whence = SEEK_SET;
        lock_.l_start = start;
        lock_.l_len = length;
        EXPECT_EQ(fcntl(fd_, F_OFD_SETLK, &lock_), 0);
    }
    void Release() {
        lock_.l_type = F_UNLCK;
        fcntl(fd_, F_OFD_SETLK, &lock_);
    }
    ~HeldLock() { ::close(fd_); }

private:
    int fd_ = -1;
    struct flock lock_ {};
};

class FileIoTest : public vorlan::test::IsolatedTest {
protected:
    fs::path Dir() const { return env.Root() / "work"; }
    void SetUp() override { fs::create_directories(Dir()); }
    void TearDown() override {
        SetWriteFaultAfterBytes(std::nullopt);
        SetLockWaitTimeout(std::chrono::seconds(15));
        SetShellConfirmHook(nullptr);
        SetTempFileStepHook(nullptr);
        SetWriteProgressHook(nullptr);
        SetUnnamedTempFilesAllowed(true);
    }
};

TEST_F(FileIoTest, WriteThenReadGivesTheSameBytes) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    std::string big(3 * 65536 + 17, 'x');
    for (std::size_t i = 0; i < big.size(); i += 7) big[i] = static_cast<char>(i);
    // Read into a block of huge pages of its own, past the last whole one too.
    std::string large((5u << 20) + 4097, 'y');
    for (std::size_t i = 0; i < large.size(); i += 4093) large[i] = static_cast<char>(i);
    const std::pair<const char*, std::string> cases[] = {{"empty", ""},
                                                         {"every byte", allBytes},
                                                         {"larger than one buffer", big},
                                                         {"crlf", "a\r\nb\r\n"},
                                                         {"a large block's size", large.substr(0, kLargeBlockBytes)},
                                                         {"several huge pages and a part", large}};
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        const fs::path file = Dir() / "f.bin";
        WriteWholeFile(text, AnsiPath(file));
        EXPECT_EQ(ReadFileBytes(file), text);
        EXPECT_EQ(ReadWholeFile(AnsiPath(file)), text);
        EXPECT_TRUE(TFileContent(AnsiPath(file)).View() == text);
    }
    // Only the file itself: no temporary file is left beside it.
    EXPECT_EQ(FolderNames(Dir()), std::vector<std::string>{"f.bin"});
}

// A file read in blocks comes in order, whole, in blocks no larger than the block size,
// whatever its size beside the block's; what cannot be read raises as a whole read does.
TEST_F(FileIoTest, ReadInBlocksGivesTheWholeFileInOrder) {
    const std::size_t block = kFileReadBlockBytes;
    std::mt19937 random(4242);
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, block - 1, block, block + 1, 3 * block + 17,
                                   static_cast<std::size_t>(random() % (4 * block))}) {
        SCOPED_TRACE(size);
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        const fs::path file = Dir() / "blocks.bin";
        WriteFileBytes(file, bytes);
        std::string joined;
        std::size_t calls = 0;
        ReadFileInBlocks(AnsiPath(file), [&](std::string_view piece) {
            ++calls;
            EXPECT_FALSE(piece.empty());
            EXPECT_LE(piece.size(), block);
            joined.append(piece);
        });
        EXPECT_EQ(joined, bytes);
        EXPECT_EQ(calls, (size + block - 1) / block);
    }
    const auto nothing = [](std::string_view) {};
    EXPECT_THROW(ReadFileInBlocks(AnsiPath(Dir() / "missing.htm"), nothing), FileReadError);
    EXPECT_THROW(ReadFileInBlocks(AnsiPath(Dir()), nothing), FileReadError);
    const fs::path locked = Dir() / "locked.htm";
    WriteFileBytes(locked, "content");
    HeldLock lock(locked, 0, 0);
    SetLockWaitTimeout(std::chrono::milliseconds(250));
    EXPECT_THROW(ReadFileInBlocks(AnsiPath(locked), nothing), FileLockedError);
}

TEST_F(FileIoTest, ReplacingKeepsPermissionsAndWritesThroughLinks) {
    const fs::path file = Dir() / "page.htm";
    WriteFileBytes(file, "old");
    fs::permissions(file, fs::perms(0640));
    WriteWholeFile("new", AnsiPath(file));
    EXPECT_EQ(ReadFileBytes(file), "new");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::mask, fs::perms(0640));

    const fs::path link = Dir() / "link.htm";
    fs::create_symlink("page.htm", link);
    WriteWholeFile("through", AnsiPath(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(file), "through");
}

// A disk that fills up in the middle of the write: the old content must survive whole.
TEST_F(FileIoTest, WriteFailingHalfWayLeavesOldFileWhole) {
    const fs::path file = Dir() / "index.htm";
    const std::string old = "<html>old content</html>";
    WriteFileBytes(file, old);
    const std::string text(200000, 'n');
    for (std::size_t failAfter : {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{199999}}) {
        SCOPED_TRACE(failAfter);
        SetWriteFaultAfterBytes(failAfter);
        try {
            WriteWholeFile(text, AnsiPath(file));
            ADD_FAILURE() << "the write did not fail";
        } catch (const FileWriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Error writing to " + AnsiPath(file));
        }
        EXPECT_EQ(ReadFileBytes(file), old);
        EXPECT_EQ(FolderNames(Dir()), std::vector<std::string>{"index.htm"});
    }
    // A new file that fails is not created at all.
    EXPECT_THROW(WriteWholeFile(text, AnsiPath(Dir() / "new.htm")), FileWriteError);
    EXPECT_FALSE(fs::exists(Dir() / "new.htm"));
    SetWriteFaultAfterBytes(std::nullopt);
    WriteWholeFile(text, AnsiPath(file));
    EXPECT_EQ(ReadFileBytes(file), text);
}

// The same on a real full file system (a small tmpfs), where mounting is allowed.
TEST_F(FileIoTest, WriteOnFullDiskLeavesOldFileWhole) {
    const fs::path mnt = env.Root() / "small";
    fs::create_directories(mnt);
    if (::mount("tmpfs", mnt.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    struct Unmount {
        fs::path p;
        ~Unmount() { ::umount2(p.c_str(), MNT_DETACH); }
    } unmount{mnt};
    const fs::path file = mnt / "doc.htm";
    const std::string old(20000, 'o');
    WriteWholeFile(old, AnsiPath(file));
    EXPECT_THROW(WriteWholeFile(std::string(100000, 'n'), AnsiPath(file)), FileWriteError);
    EXPECT_EQ(ReadFileBytes(file), old);
    EXPECT_EQ(FolderNames(mnt), std::vector<std::string>{"doc.htm"});
}

TEST_F(FileIoTest, WriteRefusesWhatCannotBeWritten) {
    const fs::path readOnly = Dir() / "ro.htm";
    WriteFileBytes(readOnly, "keep");
    fs::permissions(readOnly, fs::perms(0444));
    WriteFileBytes(Dir() / "plain", "x");
    const fs::path cases[] = {readOnly, Dir(), Dir() / "missing" / "a.htm", Dir() / "plain" / "a.htm"};
    for (const fs::path& target : cases) {
        SCOPED_TRACE(target);
        EXPECT_THROW(WriteWholeFile("text", AnsiPath(target)), FileWriteError);
    }
    EXPECT_EQ(ReadFileBytes(readOnly), "keep");
}

// A batch of writes: nothing changes before Commit, then every written file holds its new
// bytes (an existing one keeps its permissions, a new one gets the asked mode), no
// temporary file stays, and a file that cannot be written fails alone.
TEST_F(FileIoTest, BatchedWritesLandTogetherAndFailAlone) {
    WriteFileBytes(Dir() / "a.htm", "old a");
    fs::permissions(Dir() / "a.htm", fs::perms(0640));
    WriteFileBytes(Dir() / "ro.htm", "keep");
    fs::permissions(Dir() / "ro.htm", fs::perms(0444));
    fs::create_directories(Dir() / "sub");
    {
        BatchedFileWriter dropped;
        dropped.Write(AnsiPath(Dir() / "a.htm"), "never");
    }
    EXPECT_EQ(ReadFileBytes(Dir() / "a.htm"), "old a");
    BatchedFileWriter batch;
    batch.Write(AnsiPath(Dir() / "a.htm"), "new a");
    batch.Write(AnsiPath(Dir() / "sub" / "b.htm"), "new b", 0600);
    EXPECT_THROW(batch.Write(AnsiPath(Dir() / "ro.htm"), "refused"), FileWriteError);
    EXPECT_EQ(batch.Pending(), 2u);
    EXPECT_EQ(ReadFileBytes(Dir() / "a.htm"), "old a");
    EXPECT_FALSE(fs::exists(Dir() / "sub" / "b.htm"));
    EXPECT_TRUE(batch.Commit().empty());
    EXPECT_EQ(batch.Pending(), 0u);
    EXPECT_EQ(ReadFileBytes(Dir() / "a.htm"), "new a");
    EXPECT_EQ(ReadFileBytes(Dir() / "sub" / "b.htm"), "new b");
    EXPECT_EQ(ReadFileBytes(Dir() / "ro.htm"), "keep");
    EXPECT_EQ(fs::status(Dir() / "a.htm").permissions() & fs::perms::mask, fs::perms(0640));
    EXPECT_EQ(fs::status(Dir() / "sub" / "b.htm").permissions() & fs::perms::mask, fs::perms(0600));
    EXPECT_EQ(FolderNames(Dir()), (std::vector<std::string>{"a.htm", "ro.htm", "sub"}));
    EXPECT_EQ(FolderNames(Dir() / "sub"), std::vector<std::string>{"b.htm"});
    // A target that became a folder before the commit fails; the others still land.
    batch.Write(AnsiPath(Dir() / "c.htm"), "c");
    batch.Write(AnsiPath(Dir() / "gone.htm"), "g");
    fs::create_directories(Dir() / "gone.htm" / "inside");
    EXPECT_EQ(batch.Commit(), std::vector<AnsiString>{AnsiPath(Dir() / "gone.htm")});
    EXPECT_EQ(ReadFileBytes(Dir() / "c.htm"), "c");
}

TEST_F(FileIoTest, FailedReadsRaise) {
    const fs::path fifo = Dir() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path cases[] = {Dir() / "missing.htm", Dir(), fifo};
    for (const fs::path& p : cases) {
        SCOPED_TRACE(p);
        try {
            ReadWholeFile(AnsiPath(p));
            ADD_FAILURE() << "no error";
        } catch (const FileReadError& e) {
            EXPECT_EQ(std::string(e.what()), "Error reading from " + AnsiPath(p));
        }
        try {
            TFileContent content(AnsiPath(p));
            ADD_FAILURE() << "no error from the content";
        } catch (const FileReadError& e) {
            EXPECT_EQ(std::string(e.what()), "Error reading from " + AnsiPath(p));
        }
    }
}

// A file looked at a piece at a time: the pieces hold its bytes in order, each starting
// with the last bytes of the one before, the last one marked; a look that asks for the
// whole content gets the file's bytes, small (one piece), read or mapped.
TEST_F(FileIoTest, BytesReaderHandsPiecesThenTheWholeContentWhenAsked) {
    constexpr std::size_t B = kFileReadBlockBytes;
    const std::size_t overlap = 5;
    struct Piece {
        std::string bytes;
        std::size_t offset;
        bool last;
    };
    int n = 0;
    for (const std::size_t size : {std::size_t{0}, std::size_t{100}, B, B + 1, 3 * B + 1234,
                                   TFileBytesReader::kMappedFileBytes + B / 2}) {
        std::string bytes(size, 'a');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 4099) % 26);
        const fs::path file = Dir() / ("p" + std::to_string(n++) + ".htm");
        WriteFileBytes(file, bytes);
        TFileBytesReader reader(false);
        std::vector<Piece> pieces;
        const auto none =
            reader.ScanThenRead(AnsiPath(file), overlap, [&](std::string_view piece, std::size_t offset, bool last) {
                pieces.push_back({std::string(piece), offset, last});
                return false;
            });
        SCOPED_TRACE(::testing::Message() << size << " bytes");
        EXPECT_FALSE(none.has_value());
        ASSERT_FALSE(pieces.empty());
        std::size_t end = 0;
        for (std::size_t k = 0; k < pieces.size(); ++k) {
            const Piece& p = pieces[k];
            EXPECT_EQ(p.bytes, bytes.substr(p.offset, p.bytes.size()));
            EXPECT_EQ(p.offset, k == 0 ? 0 : end - std::min(overlap, pieces[k - 1].bytes.size()));
            EXPECT_EQ(p.last, k + 1 == pieces.size());
            end = p.offset + p.bytes.size();
        }
        EXPECT_EQ(end, size);
        // Asked for at each piece in turn: the whole content.
        for (std::size_t stop = 0; stop < pieces.size(); ++stop) {
            std::size_t k = 0;
            const auto whole = reader.ScanThenRead(AnsiPath(file), overlap,
                                                   [&](std::string_view, std::size_t, bool) { return k++ == stop; });
            ASSERT_TRUE(whole.has_value());
            EXPECT_EQ(*whole, bytes);
        }
    }
}

// Files one after another through one reader, small (read into its buffer) and large
// (mapped), with and without locks: each view holds the file's bytes.
TEST_F(FileIoTest, BytesReaderGivesEachFilesBytes) {
    const std::size_t large = TFileBytesReader::kMappedFileBytes;
    const std::size_t sizes[] = {0, 5, large - 1, large, 3 * large + 4097, 12, 2 * large};
    for (const bool locks : {false, true}) {
        TFileBytesReader reader(locks);
        int n = 0;
        for (const std::size_t size : sizes) {
            SCOPED_TRACE(testing::Message() << "locks " << locks << ", " << size << " bytes");
            std::string bytes(size, 'a');
            for (std::size_t i = 0; i < size; i += 101) bytes[i] = static_cast<char>('0' + (i + n) % 10);
            const fs::path file = Dir() / ("f" + std::to_string(n++) + ".bin");
            WriteFileBytes(file, bytes);
            EXPECT_EQ(reader.Read(AnsiPath(file)), bytes);
        }
    }
}

// Another program shortens a large file while its view is read: the part gone reads as
// zero bytes and the program goes on (it would end on SIGBUS at the first byte gone).
TEST_F(FileIoTest, BytesReaderOutlivesAFileShortenedUnderIt) {
    const std::size_t size = 4 * TFileBytesReader::kMappedFileBytes;
    const fs::path file = Dir() / "shrinking.htm";
    WriteFileBytes(file, std::string(size, 'q'));
    TFileBytesReader reader(false);
    const std::string_view view = reader.Read(AnsiPath(file));
    ASSERT_EQ(view.size(), size);
    const std::size_t kept = size / 4 + 100;
    ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(kept)), 0);
    const auto zeros = static_cast<std::size_t>(std::count(view.begin(), view.end(), '\0'));
    const auto qs = static_cast<std::size_t>(std::count(view.begin(), view.end(), 'q'));
    EXPECT_EQ(qs, kept);
    EXPECT_EQ(zeros, size - kept);
    EXPECT_EQ(view.substr(kept).find_first_not_of('\0'), std::string_view::npos);
    // The next file reads whole.
    WriteFileBytes(file, "again");
    EXPECT_EQ(reader.Read(AnsiPath(file)), "again");
}

// The same while a large file is looked at a piece at a time: the pieces after the cut read
// as zero bytes and the look goes on to the end.
TEST_F(FileIoTest, BytesReaderLooksOnPastACutMadeUnderIt) {
    const std::size_t size = 4 * TFileBytesReader::kMappedFileBytes;
    const fs::path file = Dir() / "cut-while-looked-at.htm";
    WriteFileBytes(file, std::string(size, 'q'));
    TFileBytesReader reader(false);
    const std::size_t kept = size / 4 + 100;
    std::size_t qs = 0, zeros = 0, end = 0;
    const auto none = reader.ScanThenRead(AnsiPath(file), 0, [&](std::string_view piece, std::size_t offset, bool) {
        if (offset == 0) {
            EXPECT_EQ(::truncate(file.c_str(), static_cast<off_t>(kept)), 0);
        }
        qs += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), 'q'));
        zeros += static_cast<std::size_t>(std::count(piece.begin(), piece.end(), '\0'));
        end = offset + piece.size();
        return false;
    });
    EXPECT_FALSE(none.has_value());
    EXPECT_EQ(end, size);
    EXPECT_EQ(qs, kept);
    EXPECT_EQ(zeros, size - kept);
}

TEST_F(FileIoTest, ReadWaitsForAnotherWritersLock) {
    const fs::path file = Dir() / "locked.htm";
    WriteFileBytes(file, "content");
    HeldLock lock(file, 0, 0);
    std::atomic<bool> released{false};
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        released = true;
        lock.Release();
    });
    EXPECT_EQ(ReadWholeFile(AnsiPath(file)), "content");
    EXPECT_TRUE(released.load());
    writer.join();
}

TEST_F(FileIoTest, ReadRaisesWhenTheLockNeverComes) {
    const fs::path file = Dir() / "locked.htm";
    WriteFileBytes(file, "content");
    HeldLock lock(file, 0, 0);
    SetLockWaitTimeout(std::chrono::milliseconds(250));
    EXPECT_THROW(ReadWholeFile(AnsiPath(file)), FileLockedError);
    EXPECT_THROW(TFileContent{AnsiPath(file)}, FileLockedError);
}

TEST_F(FileIoTest, LockRangesConflictOnlyWhereTheyOverlap) {
    const fs::path file = Dir() / "ranges.bin";
    WriteFileBytes(file, std::string(100, 'r'));
    SetLockWaitTimeout(std::chrono::milliseconds(0));
    int a = ::open(file.c_str(), O_RDWR);
    int b = ::open(file.c_str(), O_RDWR);
    int reader = ::open(file.c_str(), O_RDONLY);
    EXPECT_TRUE(LockFileWait(a, 0, 50));
    EXPECT_TRUE(LockFileWait(b, 50, 50));
    EXPECT_FALSE(LockFileWait(b, 40, 20));
    EXPECT_FALSE(LockFileWait(reader, 0, 10));
    EXPECT_TRUE(UnlockFileRange(a, 0, 50));
    EXPECT_TRUE(LockFileWait(reader, 0, 10));
    EXPECT_FALSE(LockFileWait(-1, 0, 10));
    ::close(a);
    ::close(b);
    ::close(reader);
}

TEST_F(FileIoTest, NamesOutsideTheCodePageAreWrittenAndRead) {
    // Windows-1250 bytes of "zażółć.htm", and a Cyrillic name held as references.
    const std::pair<AnsiString, std::string> cases[] = {
        {"za\xBF\xF3\xB3\xE6.htm", "zażółć.htm"},
        {"&#1078;&#1091;&#1082;.htm", "жук.htm"},
    };
    for (const auto& [ansiName, nativeName] : cases) {
        SCOPED_TRACE(nativeName);
        const AnsiString path = AnsiPath(Dir()) + "/" + ansiName;
        WriteWholeFile("body " + ansiName, path);
        EXPECT_EQ(ReadFileBytes(Dir() / nativeName), "body " + ansiName);
        EXPECT_EQ(ReadWholeFile(path), "body " + ansiName);
    }
}

TEST_F(FileIoTest, ResolveShellPathNormalisesExistingPathsOnly) {
    fs::create_directories(Dir() / "a" / "c");
    const AnsiString base = AnsiPath(Dir());
    EXPECT_EQ(ResolveShellPath(base + "/a/./b/../c"), base + "/a/c");
    EXPECT_EQ(ResolveShellPath(base + "//a/c/"), base + "/a/c");
    EXPECT_EQ(ResolveShellPath(base + "/a/../missing"), base + "/a/../missing");
    EXPECT_EQ(ResolveShellPath(""), "");
}

class FileIoShellTest : public FileIoTest {};

TEST_F(FileIoShellTest, InvalidRequestsTouchNothing) {
    const fs::path file = Dir() / "a.htm";
    WriteFileBytes(file, "a");
    fs::create_directories(Dir() / "to");
    const AnsiString src = AnsiPath(file), dst = AnsiPath(Dir() / "to");
    for (int op : {0, 5, -1})
        EXPECT_FALSE(ShellFileOperation(src, dst, op, kFofNoConfirmation, '\0')) << op;
    EXPECT_FALSE(ShellFileOperation("", dst, kShellCopy, kFofNoConfirmation, '\0'));
    EXPECT_FALSE(ShellFileOperation(AnsiPath(Dir() / "missing"), dst, kShellDelete, kFofNoConfirmation, '\0'));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(fs::is_empty(Dir() / "to"));
}

TEST_F(FileIoShellTest, CopyAndMoveFilesAndFolders) {
    WriteFileBytes(Dir() / "a.txt", "A");
    WriteFileBytes(Dir() / "b.txt", "B");
    WriteFileBytes(Dir() / "tree" / "sub" / "c.txt", "C");
    fs::create_directories(Dir() / "out");
    const AnsiString d = AnsiPath(Dir());

    // Two sources in one list, into an existing folder.
    EXPECT_TRUE(ShellFileOperation(d + "/a.txt|" + d + "/b.txt", d + "/out", kShellCopy, kFofNoConfirmation, '|'));
    EXPECT_EQ(ReadFileBytes(Dir() / "out" / "a.txt"), "A");
    EXPECT_EQ(ReadFileBytes(Dir() / "out" / "b.txt"), "B");
    EXPECT_TRUE(fs::exists(Dir() / "a.txt"));

    // Each source to its own target.
    EXPECT_TRUE(ShellFileOperation(d + "/a.txt|" + d + "/b.txt", d + "/x.txt|" + d + "/y.txt", kShellCopy,
                                   kFofNoConfirmation | kFofMultiDestFiles, '|'));
    EXPECT_EQ(ReadFileBytes(Dir() / "x.txt"), "A");
    EXPECT_EQ(ReadFileBytes(Dir() / "y.txt"), "B");

    // One file under a new name in folders that do not exist yet.
    EXPECT_TRUE(ShellFileOperation(d + "/a.txt", d + "/new/dir/z.txt", kShellCopy, kFofNoConfirmation, '\0'));
    EXPECT_EQ(ReadFileBytes(Dir() / "new" / "dir" / "z.txt"), "A");

    // A folder whole, then moved under a new name.
    EXPECT_TRUE(ShellFileOperation(d + "/tree", d + "/out", kShellCopy, kFofNoConfirmation, '\0'));
    EXPECT_EQ(ReadFileBytes(Dir() / "out" / "tree" / "sub" / "c.txt"), "C");
    EXPECT_TRUE(ShellFileOperation(d + "/tree/", d + "/moved", kShellMove, kFofNoConfirmation, '\0'));
    EXPECT_FALSE(fs::exists(Dir() / "tree"));
    EXPECT_EQ(ReadFileBytes(Dir() / "moved" / "sub" / "c.txt"), "C");

    // Never into itself.
    EXPECT_FALSE(ShellFileOperation(d + "/moved", d + "/moved/sub", kShellCopy, kFofNoConfirmation, '\0'));
    EXPECT_FALSE(ShellFileOperation(d + "/moved", d + "/moved/sub", kShellMove, kFofNoConfirmation, '\0'));
    EXPECT_TRUE(fs::exists(Dir() / "moved" / "sub" / "c.txt"));
    EXPECT_FALSE(fs::exists(Dir() / "moved" / "sub" / "moved"));
}

TEST_F(FileIoShellTest, CopyOfAFolderWithALinkLoopEnds) {
    WriteFileBytes(Dir() / "site" / "i.htm", "i");
    fs::create_directory_symlink("..", Dir() / "site" / "up");
    const AnsiString d = AnsiPath(Dir());
    EXPECT_TRUE(ShellFileOperation(d + "/site", d + "/copy", kShellCopy, kFofNoConfirmation, '\0'));
    EXPECT_TRUE(fs::is_symlink(Dir() / "copy" / "up"));
    EXPECT_EQ(ReadFileBytes(Dir() / "copy" / "i.htm"), "i");
}

TEST_F(FileIoShellTest, RenameAndDelete) {
    WriteFileBytes(Dir() / "a.htm", "a");
    WriteFileBytes(Dir() / "b.htm", "b");
    const AnsiString d = AnsiPath(Dir());
    EXPECT_FALSE(ShellFileOperation(d + "/a.htm", d + "/b.htm", kShellRename, kFofNoConfirmation, '\0'));
    EXPECT_EQ(ReadFileBytes(Dir() / "b.htm"), "b");
    EXPECT_TRUE(ShellFileOperation(d + "/a.htm", "c.htm", kShellRename, kFofNoConfirmation, '\0'));
    EXPECT_EQ(ReadFileBytes(Dir() / "c.htm"), "a");

    EXPECT_TRUE(ShellFileOperation(d + "/b.htm", "", kShellDelete, kFofSilent | kFofNoConfirmation, '\0'));
    EXPECT_FALSE(fs::exists(Dir() / "b.htm"));

    // Into the trash: gone from its folder, kept in the user's trash.
    EXPECT_TRUE(ShellFileOperation(d + "/c.htm", "", kShellDelete, 0x54, '\0'));
    EXPECT_FALSE(fs::exists(Dir() / "c.htm"));
    bool inTrash = false;
    for (const auto& e : fs::recursive_directory_iterator(env.Root()))
        if (e.path().filename() == "c.htm" && e.path().parent_path().filename() == "files") inTrash = true;
    EXPECT_TRUE(inTrash);
}

TEST_F(FileIoShellTest, ConfirmationHookCanDecline) {
    WriteFileBytes(Dir() / "a.htm", "new");
    WriteFileBytes(Dir() / "out" / "a.htm", "old");
    const AnsiString d = AnsiPath(Dir());
    std::vector<std::pair<int, AnsiString>> asked;
    SetShellConfirmHook([&](int op, const AnsiString& path) {
        asked.emplace_back(op, path);
        return false;
    });
    EXPECT_FALSE(ShellFileOperation(d + "/a.htm", d + "/out", kShellCopy, 0, '\0'));
    EXPECT_FALSE(ShellFileOperation(d + "/a.htm", "", kShellDelete, 0, '\0'));
    EXPECT_EQ(ReadFileBytes(Dir() / "out" / "a.htm"), "old");
    EXPECT_TRUE(fs::exists(Dir() / "a.htm"));
    const std::vector<std::pair<int, AnsiString>> expected = {
        {kShellCopy, d + "/out/a.htm"}, {kShellDelete, d + "/a.htm"}};
    EXPECT_EQ(asked, expected);
    // With the no-confirmation flag nobody is asked.
    asked.clear();
    EXPECT_TRUE(ShellFileOperation(d + "/a.htm", d + "/out", kShellCopy, kFofNoConfirmation, '\0'));
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(ReadFileBytes(Dir() / "out" / "a.htm"), "new");
}

} // namespace
} // namespace foundation

namespace foundation {
namespace {

TEST_F(FileIoTest, OwnTemporaryNamesAreRecognised) {
    const std::pair<const char*, bool> cases[] = {
        {".~index.htm.0123abcd.tmp", true}, {".~a.ffffffff.tmp", true},
        {".~index.htm.0123ABCD.tmp", false}, {".~index.htm.0123abc.tmp", false},
        {"index.htm.0123abcd.tmp", false},  {".~.0123abcd.tmp", false},
        {".~index.htm.0123abcd.tmpx", false}, {"~index.htm", false},
    };
    for (const auto& [name, own] : cases) EXPECT_EQ(IsOwnTempFileName(name), own) << name;
}

// A temporary file the program made beside `target` and left (as a killed write does).
fs::path MadeAndLeft(const fs::path& target) {
    fs::path made;
    std::string key;
    const int fd = CreateOwnTempFile(target, 0600, made, key);
    EXPECT_GE(fd, 0);
    if (fd >= 0) ::close(fd);
    return made;
}

// Makes a file the program left look as if the program last wrote it `age` ago: its time goes
// back and the record is brought up to date, as the program would have left it.
void LeftAgo(const fs::path& path, std::chrono::hours age) {
    fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(RecordOwnTempFile(fd, path).empty());
    ::close(fd);
}

TEST_F(FileIoTest, StaleTemporaryFilesOfOurOwnAreRemovedAndAUsersLookalikeStays) {
    const fs::path old = MadeAndLeft(Dir() / "page.html");
    const fs::path young = MadeAndLeft(Dir() / "page.html");
    const fs::path foreign = Dir() / ".~page.html.tmp";
    const fs::path lookalike = Dir() / ".~notes.txt.0123abcd.tmp";  // the user's, not recorded
    for (const fs::path& p : {foreign, lookalike}) WriteFileBytes(p, "x");
    for (const fs::path& p : {foreign, lookalike})
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(48));
    LeftAgo(old, std::chrono::hours(48));
    EXPECT_TRUE(IsOwnTempFileName(lookalike.filename().string()));
    EXPECT_FALSE(IsOwnTempFile(lookalike));
    EXPECT_TRUE(IsOwnTempFile(old));
    EXPECT_EQ(RemoveStaleTempFiles(Dir(), std::chrono::minutes(10)), 1);
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(foreign));
    EXPECT_TRUE(fs::exists(lookalike));
    // A file the user later puts at the same name (another inode) is the user's.
    WriteFileBytes(old, "the user's");
    EXPECT_FALSE(IsOwnTempFile(old));
    fs::remove(old);
    // The first write into a folder clears what an interrupted save left there.
    LeftAgo(young, std::chrono::hours(2));
    WriteWholeFile("new", AnsiPath(Dir() / "page.html"));
    EXPECT_EQ(FolderNames(Dir()),
              (std::vector<std::string>{".~notes.txt.0123abcd.tmp", ".~page.html.tmp", "page.html"}));
    // The record keeps nothing of files that are gone.
    EXPECT_TRUE(fs::is_empty(OwnTempRecordFolder()));
}

// A writer killed half-way through a write leaves the old file whole and no file of its
// own beside it.
TEST_F(FileIoTest, KilledWriterLeavesOldFileWholeAndNothingBeside) {
    const fs::path file = Dir() / "index.htm";
    const std::string old = "<html>old</html>";
    WriteFileBytes(file, old);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        SetWriteProgressHook([&](std::size_t written) {
            if (written >= (1u << 20)) {
                char c = 1;
                [[maybe_unused]] ssize_t n = ::write(ready[1], &c, 1);
                for (;;) pause();
            }
        });
        try {
            WriteWholeFile(std::string(8u << 20, 'n'), AnsiPath(file));
        } catch (...) {
        }
        _exit(0);
    }
    ::close(ready[1]);
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadFileBytes(file), old);
    EXPECT_EQ(FolderNames(Dir()), std::vector<std::string>{"index.htm"});
}

namespace {

// The files named in our temporary pattern in a folder.
std::vector<fs::path> TempFilesIn(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir))
        if (IsOwnTempFileName(e.path().filename().string())) found.push_back(e.path());
    return found;
}

// Puts a link to `victim` where a temporary file stands, as someone who may write to the
// folder could.
void PlantLink(const fs::path& temp, const fs::path& victim) {
    ASSERT_EQ(::unlink(temp.c_str()), 0) << temp;
    ASSERT_EQ(::symlink(victim.c_str(), temp.c_str()), 0);
}

} // namespace

// Whoever swaps a writer's temporary file for a link, at whatever step, gets neither the bytes
// nor the target: every step goes through the one descriptor, and a rename that moved the
// link is done again with the writer's own file.
TEST_F(FileIoTest, ALinkPutAtTheTemporaryNameAtAnyStepGetsNothing) {
    const fs::path outside = env.Root() / "outside";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim.txt";
    const std::string content(3u << 20, 'n');  // more than one piece: the progress step comes
    // Each writer answers whether it put the new content in place.
    const auto raising = [](const std::function<void()>& write) {
        try {
            write();
            return true;
        } catch (const FileWriteError&) {
            return false;
        }
    };
    const std::function<bool(const fs::path&)> writers[] = {
        [&](const fs::path& t) { return raising([&] { WriteWholeFile(content, AnsiPath(t)); }); },
        [&](const fs::path& t) {
            return raising([&] {
                StreamedFileWriter w(AnsiPath(t));
                w.Write(content);
                w.Commit();
            });
        },
        [&](const fs::path& t) {
            WriteFileBytes(outside / "source.bin", content);
            return raising([&] { CopyFileAtomically(AnsiPath(outside / "source.bin"), AnsiPath(t)); });
        },
        [&](const fs::path& t) {
            BatchedFileWriter w;
            w.Write(AnsiPath(t), content);
            return w.Commit().empty();
        },
    };
    for (const bool unnamed : {true, false}) {
        SetUnnamedTempFilesAllowed(unnamed);
        for (const char* step : {"created", "written", "synced", "linked"}) {
            for (const bool existing : {true, false}) {
                for (size_t w = 0; w < std::size(writers); ++w) {
                    SCOPED_TRACE(std::string(unnamed ? "unnamed, " : "named, ") + step + (existing ? ", replacing" : ", new") +
                                 ", writer " + std::to_string(w));
                    const fs::path target = Dir() / "page.html";
                    std::error_code ec;
                    fs::remove(target, ec);
                    if (existing) WriteFileBytes(target, "old");
                    WriteFileBytes(victim, "the victim's");
                    ::chmod(victim.c_str(), 0640);
                    fs::path planted;
                    const auto plant = [&](const fs::path& temp) {
                        if (!planted.empty() || temp.empty()) return;
                        planted = temp;
                        PlantLink(temp, victim);
                    };
                    SetTempFileStepHook([&](std::string_view at, const fs::path& temp) {
                        if (at == step) plant(temp);
                    });
                    SetWriteProgressHook([&](std::size_t) {
                        if (std::string_view(step) == "written" && !TempFilesIn(Dir()).empty())
                            plant(TempFilesIn(Dir()).front());
                    });
                    const bool written = writers[w](target);
                    SetTempFileStepHook(nullptr);
                    SetWriteProgressHook(nullptr);
                    // An unnamed file has a name to take only between its link and the rename
                    // (a new one is linked as the target straight away).
                    const bool named = !unnamed || (std::string_view(step) == "linked" && existing);
                    EXPECT_EQ(!planted.empty(), named);
                    // A file whose name was taken over cannot be linked again: the write fails
                    // and the target stays as it was.
                    EXPECT_EQ(written, !named);
                    EXPECT_TRUE(ReadFileBytes(victim) == "the victim's") << "the write went into the linked file";
                    EXPECT_EQ(fs::status(victim).permissions() & fs::perms::all, fs::perms(0640));
                    if (written || existing) {
                        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
                        EXPECT_TRUE(ReadFileBytes(target) == (written ? content : std::string("old")));
                    } else {
                        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
                    }
                    // Nothing of the writer's is left; the planted link is the planter's.
                    fs::remove(planted, ec);
                    EXPECT_EQ(FolderNames(Dir()),
                              written || existing ? std::vector<std::string>{"page.html"} : std::vector<std::string>{});
                }
            }
        }
    }
    SetUnnamedTempFilesAllowed(true);
}

// A new file (a restored project file, a secret key) is linked in whole and never over
// anything standing at its name; a link put at its temporary name at any step gets nothing
// and never becomes the file.
TEST_F(FileIoTest, ANewFileIsNeverLinkedOverAnythingNorThroughALinkAtItsTemporaryName) {
    const fs::path victim = env.Root() / "outside-victim.txt";
    const fs::path target = Dir() / "restored.html";
    for (const bool unnamed : {true, false}) {
        SetUnnamedTempFilesAllowed(unnamed);
        for (const char* step : {"none", "created", "written", "synced", "linked"}) {
            SCOPED_TRACE(std::string(unnamed ? "unnamed, " : "named, ") + step);
            std::error_code ec;
            fs::remove(target, ec);
            WriteFileBytes(victim, "the victim's");
            fs::path planted;
            const auto plant = [&](const fs::path& temp) {
                if (!planted.empty() || temp.empty()) return;
                planted = temp;
                PlantLink(temp, victim);
            };
            SetTempFileStepHook([&](std::string_view at, const fs::path& temp) {
                if (at == step) plant(temp);
            });
            SetWriteProgressHook([&](std::size_t) {
                if (std::string_view(step) == "written" && !TempFilesIn(Dir()).empty()) plant(TempFilesIn(Dir()).front());
            });
            bool written = true;
            try {
                NewFileWriter w(target, 0644);
                w.Write("restored");
                w.Commit();
            } catch (const std::system_error&) {
                written = false;
            }
            SetTempFileStepHook(nullptr);
            SetWriteProgressHook(nullptr);
            // An unnamed new file is linked as the target itself: it never has a name to take.
            EXPECT_EQ(!planted.empty(), !unnamed && std::string_view(step) != "none");
            EXPECT_EQ(written, planted.empty());
            EXPECT_TRUE(ReadFileBytes(victim) == "the victim's");
            if (written) {
                EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
                EXPECT_EQ(ReadFileBytes(target), "restored");
            } else {
                EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
            }
            fs::remove(planted, ec);
            EXPECT_EQ(FolderNames(Dir()), written ? std::vector<std::string>{"restored.html"} : std::vector<std::string>{});
        }
    }
    SetUnnamedTempFilesAllowed(true);
    // Anything at the name, a link included, is never replaced.
    for (const bool link : {false, true}) {
        SCOPED_TRACE(link ? "a link stands there" : "a file stands there");
        std::error_code ec;
        fs::remove(target, ec);
        if (link) {
            fs::create_symlink(Dir() / "nowhere", target);
        } else {
            WriteFileBytes(target, "the user's");
        }
        try {
            NewFileWriter w(target, 0644);
            ADD_FAILURE() << "a new file was begun over an existing name";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code().value(), EEXIST);
        }
        EXPECT_EQ(link, fs::is_symlink(fs::symlink_status(target)));
        EXPECT_FALSE(fs::exists(Dir() / "nowhere"));
    }
}

// What a killed writer left is the program's own, and goes once stale, only while it is as the
// program left it: a file the user wrote into it (rewrote, or added a line to), or a new file
// of his under its name (ext4 hands the inode out again), is his and stays, and is no longer
// held back from publishing. The user comes after the writes' promise ran out (a second).
TEST_F(FileIoTest, AKilledWritersLeftOverIsTheProgramsOnlyWhileItIsAsTheProgramLeftIt) {
    const fs::path file = Dir() / "index.htm";
    const struct {
        bool unnamed;
        const char* killedAt;  // "written": half-way through the bytes
        const char* then;      // "nothing", "rewritten", "appended" (same inode), "replaced" (a new file)
        bool removed;
    } cases[] = {
        {false, "written", "nothing", true},
        {false, "written", "rewritten", false},
        {false, "written", "appended", false},
        {false, "written", "replaced", false},
        {true, "linked", "nothing", true},
        {true, "linked", "rewritten", false},
        {true, "linked", "replaced", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.unnamed ? "unnamed" : "named") + ", killed when " + c.killedAt + ", then " + c.then);
        WriteFileBytes(file, "<html>old</html>");
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t pid = fork();
        if (pid == 0) {
            SetUnnamedTempFilesAllowed(c.unnamed);
            const auto stop = [&] {
                char ch = 1;
                [[maybe_unused]] ssize_t n = ::write(ready[1], &ch, 1);
                for (;;) pause();
            };
            SetWriteProgressHook([&](std::size_t written) {
                if (std::string_view(c.killedAt) == "written" && written >= (1u << 20)) stop();
            });
            SetTempFileStepHook([&](std::string_view step, const fs::path&) {
                if (step == c.killedAt) stop();
            });
            try {
                WriteWholeFile(std::string(4u << 20, 'n'), AnsiPath(file));
            } catch (...) {
            }
            _exit(0);
        }
        ::close(ready[1]);
        char ch = 0;
        ASSERT_EQ(::read(ready[0], &ch, 1), 1);
        ::close(ready[0]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::vector<fs::path> left = TempFilesIn(Dir());
        ASSERT_EQ(left.size(), 1u);
        const fs::path leftOver = left.front();
        EXPECT_EQ(WhoseTempFile(leftOver), TempFileOwner::Program);
        struct stat before {};
        ASSERT_EQ(::stat(leftOver.c_str(), &before), 0);
        std::string usersText = "the user's notes";
        if (std::string_view(c.then) != "nothing") std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        if (std::string_view(c.then) == "appended") {
            usersText = ReadFileBytes(leftOver) + "the user's line\n";
            const int fd = ::open(leftOver.c_str(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "the user's line\n", 16), 16);
            ::close(fd);
        } else if (std::string_view(c.then) == "rewritten") {
            // The user's own text written into the very same file.
            const int fd = ::open(leftOver.c_str(), O_WRONLY | O_TRUNC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, "the user's notes", 16), 16);
            ::close(fd);
        } else if (std::string_view(c.then) == "replaced") {
            // Deleted and saved anew; the file system gives the freed inode out again as often
            // as not.
            ASSERT_EQ(::unlink(leftOver.c_str()), 0);
            for (int attempt = 0; attempt < 50; ++attempt) {
                WriteFileBytes(leftOver, "the user's notes");
                struct stat now {};
                ASSERT_EQ(::stat(leftOver.c_str(), &now), 0);
                if (now.st_ino == before.st_ino) break;
                ::unlink(leftOver.c_str());
                WriteFileBytes(Dir() / ("filler" + std::to_string(attempt)), "x");
            }
            if (!fs::exists(leftOver)) WriteFileBytes(leftOver, "the user's notes");
        }
        EXPECT_EQ(RemoveStaleTempFiles(Dir(), std::chrono::seconds(0)), c.removed ? 1 : 0);
        EXPECT_EQ(fs::exists(leftOver), !c.removed);
        if (!c.removed) {
            EXPECT_EQ(ReadFileBytes(leftOver), usersText);
            EXPECT_NE(WhoseTempFile(leftOver), TempFileOwner::Program);
        }
        EXPECT_EQ(ReadFileBytes(file), "<html>old</html>");
        for (const auto& e : fs::directory_iterator(Dir()))
            if (e.path() != file) fs::remove(e.path());
    }
}

// Which files of our temporary pattern publishing holds back: the program's own, and those the
// record cannot speak for (left before the record existed, or when it could not be written);
// a file the record knew but that was written since is the user's.
TEST_F(FileIoTest, PublishingHoldsBackEveryTemporaryFileNotKnownToBeTheUsers) {
    fs::path ours;
    std::string key;
    const int fd = CreateOwnTempFile(Dir() / "a.html", 0600, ours, key);
    ASSERT_GE(fd, 0);
    ASSERT_FALSE(key.empty());
    ::close(fd);
    fs::path written;
    const int fd2 = CreateOwnTempFile(Dir() / "b.html", 0600, written, key);
    ASSERT_GE(fd2, 0);
    ::close(fd2);
    WriteFileBytes(written, "written by the user since");
    const fs::path unrecorded = Dir() / ".~c.html.0123abcd.tmp";
    WriteFileBytes(unrecorded, "half a download from before the record");
    const fs::path page = Dir() / "d.html";
    WriteFileBytes(page, "a page");
    const struct {
        fs::path path;
        TempFileOwner owner;
        bool heldBack;
    } cases[] = {
        {ours, TempFileOwner::Program, true},
        {written, TempFileOwner::User, false},
        {unrecorded, TempFileOwner::Unknown, true},
        {page, TempFileOwner::NotTemp, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.filename().string());
        EXPECT_EQ(WhoseTempFile(c.path), c.owner);
        EXPECT_EQ(IsHeldBackTempFile(c.path), c.heldBack);
    }
}

// Someone who may write to a shared folder moves the page's folder away and puts a link to a
// folder of the user's in its place while a save is under way: the save fails, nothing of it
// lands in the user's folder nor is left in the moved one, and the page there keeps its bytes.
TEST_F(FileIoTest, AFolderSwappedForALinkDuringAWriteGetsNothing) {
    const fs::path shared = Dir() / "shared", site = shared / "site", moved = shared / "site.moved";
    const fs::path mine = Dir() / "mine";
    const auto swap = [&] {
        ASSERT_EQ(::rename(site.c_str(), moved.c_str()), 0);
        ASSERT_EQ(::symlink(mine.c_str(), site.c_str()), 0);
    };
    const struct Case {
        const char* what;
        const char* step;  // nullptr: while the pieces are written
        bool streamed;
    } cases[] = {
        {"whole, when its bytes are on the disk", "synced", false},
        {"whole, when it has its temporary name", "linked", false},
        {"streamed, between its pieces", nullptr, true},
    };
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", named"));
            SetUnnamedTempFilesAllowed(unnamed);
            std::error_code ec;
            fs::remove_all(shared, ec);
            fs::remove_all(mine, ec);
            fs::create_directories(site);
            fs::create_directories(mine);
            WriteFileBytes(site / "page.html", "the old page");
            WriteFileBytes(mine / "page.html", "the user's own page");
            const std::string path = AnsiPath(site / "page.html");
            if (c.streamed) {
                StreamedFileWriter writer(path);
                writer.Write("the new ");
                swap();
                writer.Write("page");
                EXPECT_THROW(writer.Commit(), FileWriteError);
            } else {
                bool swapped = false;
                SetTempFileStepHook([&](std::string_view at, const fs::path&) {
                    if (at == c.step && !swapped) {
                        swapped = true;
                        swap();
                    }
                });
                EXPECT_THROW(WriteWholeFile("the new page", path), FileWriteError);
                SetTempFileStepHook(nullptr);
                EXPECT_TRUE(swapped);
            }
            EXPECT_EQ(ReadFileBytes(mine / "page.html"), "the user's own page");
            EXPECT_EQ(FolderNames(mine), std::vector<std::string>{"page.html"});
            EXPECT_EQ(ReadFileBytes(moved / "page.html"), "the old page");
            EXPECT_EQ(FolderNames(moved), std::vector<std::string>{"page.html"});
        }
    }
}

// A record entry is written whole: a new file takes the entry's name, so that one read (or a
// process killed) in the middle finds the old entry or the new one, never an empty or half one.
TEST_F(FileIoTest, ARecordEntryIsReplacedByANewFileNeverRewrittenInPlace) {
    fs::path made;
    std::string key;
    const int fd = CreateOwnTempFile(Dir() / "page.html", 0600, made, key);
    ASSERT_GE(fd, 0);
    ASSERT_FALSE(key.empty());
    const fs::path entry = OwnTempRecordFolder() / key;
    const int held = ::open(entry.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    const std::string first = ReadFileBytes(entry);
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(::write(fd, "some bytes", 10), 10);
    NoteOwnTempFileWritten(fd);
    // The entry read before still reads as it was; the name holds a new file.
    char buffer[4096];
    const ssize_t n = ::pread(held, buffer, sizeof buffer, 0);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0), first);
    struct stat before {}, now {};
    ASSERT_EQ(::fstat(held, &before), 0);
    ASSERT_EQ(::stat(entry.c_str(), &now), 0);
    EXPECT_NE(now.st_ino, before.st_ino);
    EXPECT_NE(ReadFileBytes(entry), first);
    EXPECT_EQ(WhoseTempFile(made), TempFileOwner::Program);
    ::close(held);
    ::close(fd);
    // Nothing but the entries themselves in the record folder.
    EXPECT_EQ(FolderNames(OwnTempRecordFolder()), std::vector<std::string>{key});
}

// A record folder that is a link (to a folder of someone else's, or anywhere) is never written
// through nor has the folder it names made private: the record is refused.
TEST_F(FileIoTest, ARecordFolderThatIsALinkIsRefusedAndLeftAlone) {
    const fs::path elsewhere = Dir() / "elsewhere";
    fs::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0755);
    const fs::path records = OwnTempRecordFolder();
    std::error_code ec;
    fs::remove_all(records, ec);
    fs::create_directories(records.parent_path());
    ASSERT_EQ(::symlink(elsewhere.c_str(), records.c_str()), 0);
    fs::path made;
    std::string key = "unset";
    const int fd = CreateOwnTempFile(Dir() / "page.html", 0600, made, key);
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_TRUE(key.empty());
    EXPECT_EQ(WhoseTempFile(made), TempFileOwner::Unknown);
    EXPECT_TRUE(IsHeldBackTempFile(made));
    struct stat st {};
    ASSERT_EQ(::stat(elsewhere.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0755u);
    EXPECT_TRUE(FolderNames(elsewhere).empty());
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(records)));
}

// A large block starts on a huge-page boundary (or its first pages would be small ones) and
// holds every byte asked for; a small one is an ordinary allocation. A list on such blocks
// keeps its elements through each growth.
TEST(LargeBlocks, StartOnAHugePageBoundaryAndHoldEveryByte) {
    for (const std::size_t bytes : {std::size_t{100}, kLargeBlockBytes - 1, kLargeBlockBytes, kLargeBlockBytes + 1,
                                    kHugePageBytes, 3 * kHugePageBytes + 5, std::size_t{50} << 20}) {
        SCOPED_TRACE(bytes);
        auto* block = static_cast<unsigned char*>(AllocateLargeBlock(bytes));
        ASSERT_NE(block, nullptr);
        if (bytes >= kLargeBlockBytes) EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePageBytes, 0u);
        std::memset(block, 0x5A, bytes);
        EXPECT_EQ(block[0], 0x5A);
        EXPECT_EQ(block[bytes - 1], 0x5A);
        FreeLargeBlock(block, bytes);
    }
    std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> list;
    for (std::uint64_t k = 0; k < 1'000'000; ++k) list.push_back(k * 7);
    for (std::uint64_t k = 0; k < list.size(); k += 997) ASSERT_EQ(list[k], k * 7);
    EXPECT_EQ(list.back(), 999'999u * 7);
}

} // namespace
} // namespace foundation
