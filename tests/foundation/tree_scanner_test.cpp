/*
 * Checks which files a directory walk reports and in what order, against a small tree written
 * afresh for each test. The handlers turn each callback into a line of text with the root cut off,
 * so a whole walk compares as one list. The found lists are checked separately.
 */
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/tree_scanner.h"

using namespace foundation;

namespace {

class TreeScannerTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        root = env.TempDir().string() + "/site";
        for (const char* f : {"a.htm", "b.html", "C.htm", "sub/d.htm", "Sub2/e.txt"})
            vorlan::test::WriteFileBytes(root + "/" + f, "12345");
    }
    std::vector<std::string> Events(TTreeScanner& s) {
        std::vector<std::string> events;
        // These handlers refer to the local events list, so the scanner must not scan again after
        // this function returns.
        s.OnDirectoryFound = [&] { events.push_back("dir " + s.FileFound().substr(root.size())); };
        s.OnDirectoryDone = [&] { events.push_back("done " + s.FileFound().substr(root.size())); };
        s.OnFileFound = [&] {
            events.push_back("file " + s.FileFound().substr(root.size()) + " " + std::to_string(s.FileSize()));
        };
        s.Scan();
        return events;
    }
    std::string root;
};

TEST_F(TreeScannerTest, MaskTakesExactExtensionsAndWalksInOrder) {
    TTreeScanner s;
    s.InitialDirectory = root;
    s.FileMask = "*.htm";
    // Files come before subfolders and letter case does not affect the order: byte order would put
    // C.htm before a.htm. The mask leaves b.html out, and Sub2 is still entered although nothing
    // in it matches.
    EXPECT_EQ(Events(s), (std::vector<std::string>{"dir /", "file /a.htm 5", "file /C.htm 5", "dir /sub/",
                                                   "file /sub/d.htm 5", "done /sub/", "dir /Sub2/", "done /Sub2/",
                                                   "done /"}));
    EXPECT_EQ(s.FoundFiles().size(), 3u);
    EXPECT_FALSE(s.SearchInProgress());
}

TEST_F(TreeScannerTest, AllFilesAndNonRecursiveWalkAndTrailingSlash) {
    TTreeScanner s;
    s.InitialDirectory = root + "/";
    s.FileMask = "*.*";
    s.Recursive = false;
    // Without recursion a subfolder is reported as found but not entered, so it has no "done"
    // event.
    EXPECT_EQ(Events(s), (std::vector<std::string>{"dir /", "file /a.htm 5", "file /b.html 5", "file /C.htm 5",
                                                   "dir /sub/", "dir /Sub2/", "done /"}));
    EXPECT_EQ(s.FoundDirs(), (std::vector<std::string>{root + "/", root + "/sub/", root + "/Sub2/"}));
    TTreeScanner t;
    t.InitialDirectory = root;
    t.FileMask = "*.*";
    t.Recursive = false;
    t.Scan();
    // The second scanner has no handlers and a root without the slash, yet must collect identical
    // paths.
    EXPECT_EQ(t.FoundFiles(), s.FoundFiles());
}

} // namespace
