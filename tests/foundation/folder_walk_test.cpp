// Tests of the folder walks: mask searches, exclusions, stop callback, lists and copies.
#include "foundation/folder_walk.h"

#include <filesystem>
#include <random>
#include <regex>
#include <set>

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

// Builds one small tree of files, links, hidden entries and a FIFO for each test, then runs the
// searches, lists and copies over it. Results come back as full paths in the program's 8-bit text
// form; Relative cuts the root off so that they can be compared with short expected lists, order
// included. The mask matcher is also tested alone, with fixed cases and with random ones checked
// against a regular expression. The event pump is shared state, which the fixture clears after
// each test.
const AnsiString kPolishName = "za\xBF\xF3\xB3\xE6.htm";  // "zażółć.htm" in Windows-1250
// Letters outside Windows-1250 are written as decimal character references, so ж (U+0436) stands
// as "&#1078;".
const AnsiString kCyrillicName = "&#1078;&#1091;&#1082;.htm";  // "жук.htm"

// root/
//   a.htm  B.HTM  c.php  README  .hidden.htm  zażółć.htm  жук.htm  pipe (FIFO)
//   link.htm -> a.htm    loop -> . (a folder link)
//   sub1/ e.htm f.css    sub1/deep/ g.htm    Sub2/ h.htm    .git/ i.htm
class FolderWalkTest : public vorlan::test::IsolatedTest {
protected:
    fs::path Root() const { return env.Root() / "site"; }
    // Has no "/" at the end; the tests add one where they want to show that it makes no
    // difference.
    AnsiString R() const { return AnsiPath(Root()); }

    void SetUp() override {
        // The names mix letter cases, scripts and a missing extension so that sorting and matching
        // are both put to work. Each file holds "content of " and its own relative path, which
        // lets a test tell from the bytes which file was read.
        for (const char* f : {"a.htm", "B.HTM", "c.php", "README", ".hidden.htm", "zażółć.htm", "жук.htm",
                              "sub1/e.htm", "sub1/f.css", "sub1/deep/g.htm", "Sub2/h.htm", ".git/i.htm"})
            WriteFileBytes(Root() / f, std::string("content of ") + f);
        fs::create_symlink("a.htm", Root() / "link.htm");
        // Points to the folder it lies in. A walk that followed it would find the same files again
        // under loop/, loop/loop/ and so on.
        fs::create_directory_symlink(".", Root() / "loop");
        // Opening a FIFO for reading blocks until a writer comes, so a walk or copy that took it
        // for a file would hang.
        ASSERT_EQ(::mkfifo((Root() / "pipe").c_str(), 0600), 0);
    }
    void TearDown() override { SetFolderWalkEventPump(nullptr); }

    // Paths relative to the root, in the order found.
    std::vector<AnsiString> Relative(const std::vector<AnsiString>& paths) const {
        std::vector<AnsiString> rel;
        // The extra 1 skips the "/" after the root. Entries outside the root, such as "kept
        // entry", are passed through as they are.
        for (const AnsiString& p : paths) rel.push_back(p.rfind(R() + "/", 0) == 0 ? p.substr(R().size() + 1) : p);
        return rel;
    }
    std::vector<AnsiString> Search(const AnsiString& masks, bool sub) const {
        std::vector<AnsiString> found;
        EXPECT_TRUE(FindFiles(R(), masks, sub, found));
        return Relative(found);
    }
};

using Names = std::vector<AnsiString>;

TEST_F(FolderWalkTest, MaskSearchesInOneFolder) {
    struct Case {
        AnsiString masks;
        Names expected;  // in order: mask by mask, names ignoring letter case
    };
    // Results go mask by mask, each group sorted without regard to case, and a file that fits two
    // masks is listed once. Empty masks and blanks around ";" are ignored. "*." takes names
    // without a dot: "pipe", "loop" and "sub1" would fit too, but only regular files count.
    // "readme.*" finds README although it has no extension.
    const Case cases[] = {
        {"*.htm", {".hidden.htm", "a.htm", "B.HTM", "link.htm", kPolishName, kCyrillicName}},
        {"*.php;*.htm;*.htm", {"c.php", ".hidden.htm", "a.htm", "B.HTM", "link.htm", kPolishName, kCyrillicName}},
        {"*.php;; *.css ;", {"c.php"}},
        {"?.htm", {"a.htm", "B.HTM"}},
        {"*.", {"README"}},
        {"readme.*;a.*", {"README", "a.htm"}},
        {"*.*", {".hidden.htm", "a.htm", "B.HTM", "c.php", "link.htm", "README", kPolishName, kCyrillicName}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.masks);
        EXPECT_EQ(Search(c.masks, false), c.expected);
    }
}

TEST_F(FolderWalkTest, SubfoldersWithoutLoopsOrHiddenFolders) {
    // A folder's own files come before those of its subfolders, and sub1 is finished, "deep"
    // included, before Sub2 starts. Hidden files are found, but the hidden folder .git and the
    // link "loop" are not entered.
    const Names expected = {".hidden.htm", "a.htm", "B.HTM", "link.htm", kPolishName, kCyrillicName,
                            "sub1/e.htm", "sub1/deep/g.htm", "Sub2/h.htm"};
    EXPECT_EQ(Search("*.htm", true), expected);
    // A trailing "/" on the folder changes nothing.
    std::vector<AnsiString> found;
    EXPECT_TRUE(FindFiles(R() + "/", "*.htm", true, found));
    EXPECT_EQ(Relative(found), expected);
}

TEST_F(FolderWalkTest, ResultListIsExtendedNotCleared) {
    // The second entry is a file that both searches will find, so it must not be added again.
    std::vector<AnsiString> found = {"kept entry", R() + "/a.htm"};
    EXPECT_TRUE(FindFiles(R(), "a.*", false, found));
    EXPECT_TRUE(FindFiles(R(), "*.htm", false, found));
    // The first search adds nothing, as a.htm is already there. The second finds six files and
    // adds the five new ones: 2 + 5 = 7.
    EXPECT_EQ(found.size(), 7u);
    EXPECT_EQ(found[0], "kept entry");
    EXPECT_EQ(std::set<AnsiString>(found.begin(), found.end()).size(), found.size());
}

TEST_F(FolderWalkTest, ExcludedFoldersAreNeitherSearchedNorEntered) {
    // The first exclusion ends in "/" and must still match. The second names a folder that does
    // not exist and must not shut out its parent, Sub2.
    const std::vector<AnsiString> exclusions = {R() + "/sub1/", R() + "/Sub2/Missing"};
    std::vector<AnsiString> found;
    EXPECT_TRUE(FindFilesEx(R(), "*.htm;*.css", true, found, StopCallback(), &exclusions));
    // Neither sub1/f.css nor sub1/deep/g.htm appears: excluding a folder takes everything below it
    // away too.
    EXPECT_EQ(Relative(found), (Names{".hidden.htm", "a.htm", "B.HTM", "link.htm", kPolishName, kCyrillicName,
                                      "Sub2/h.htm"}));
    // Folders are told apart exactly: another letter case names another folder.
    const std::vector<AnsiString> otherCase = {R() + "/SUB1"};
    found.clear();
    EXPECT_TRUE(FindFilesEx(R(), "g.htm", true, found, StopCallback(), &otherCase));
    EXPECT_EQ(Relative(found), Names{"sub1/deep/g.htm"});
    EXPECT_EQ(otherCase[0], R() + "/SUB1");
}

TEST_F(FolderWalkTest, StopCallbackEndsTheWholeSearch) {
    int pumped = 0;
    SetFolderWalkEventPump([&] { ++pumped; });
    int calls = 0;
    std::vector<AnsiString> found;
    // Returning true asks for a stop. The counter never falls below zero, so this callback only
    // counts its calls and the search runs to its end, answering true.
    EXPECT_TRUE(FindFilesAbortable(R(), "*.htm", true, found, [&] { return ++calls < 0; }));
    EXPECT_GT(calls, 0);
    EXPECT_GT(pumped, 0);

    // Stopped as soon as the last subfolder gave its file: the outer search answers false too.
    found.clear();
    // The callback looks into the same list the search is filling, so it depends on finds being
    // added as they are made. The empty check must come first, as back() needs an element.
    EXPECT_FALSE(FindFilesAbortable(R(), "*.htm", true, found,
                                    [&] { return !found.empty() && found.back() == R() + "/Sub2/h.htm"; }));
    EXPECT_EQ(found.back(), R() + "/Sub2/h.htm");

    // Stopped at once: nothing after the first find.
    found.clear();
    EXPECT_FALSE(FindFilesAbortable(R(), "*.htm", true, found, [] { return true; }));
    // One entry, not none: the stop takes effect after the first find.
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(FolderWalkTest, NamesOutsideTheCodePageAreFoundAndRead) {
    for (const AnsiString& mask : {AnsiString("*.htm"), AnsiString("Z*.HTM"), AnsiString("&#1046;*")}) {
        SCOPED_TRACE(mask);
        std::vector<AnsiString> found;
        FindFiles(R(), mask, false, found);
        // "content of " is 11 characters long. Reading it proves that a listed name, references
        // included, leads back to the real file.
        for (const AnsiString& path : found) EXPECT_EQ(ReadWholeFile(path).substr(0, 11), "content of ");
    }
    std::vector<AnsiString> found;
    FindFiles(R(), "&#1046;*;Z*", false, found);  // Ж and Z in upper case
    // The order follows the masks, not the alphabet: the Cyrillic mask stands first.
    EXPECT_EQ(Relative(found), (Names{kCyrillicName, kPolishName}));
    // Only names are converted; the content stays the UTF-8 bytes that were written.
    EXPECT_EQ(ReadWholeFile(found[0]), "content of жук.htm");
}

TEST_F(FolderWalkTest, MaskRules) {
    struct Case {
        AnsiString name, mask;
        bool match;
    };
    // "*" runs across dots, so "a.b.c" fits both "*.c" and "a.*", while "?" needs exactly one
    // character. A closing ".*" also accepts a name without a dot, and a closing "." accepts
    // nothing else. Case is ignored for Polish bytes and for character references as well.
    const Case cases[] = {
        {"index.HTML", "*.html", true},
        {"index.html", "*.htm", false},  // no short-name quirks
        {"a.b.c", "*.c", true},
        {"a.b.c", "a.*", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"noext", "*.*", true},
        {"noext", "noext.*", true},
        {"noext.txt", "*.", false},
        {"a*b", "a*b", true},
        {"\xAF\xD3\xA3W.htm", "\xBF\xF3\xB3w.*", true},  // ŻÓŁW / żółw
        {"&#1046;.htm", "&#1078;.HTM", true},              // Ж / ж
        {"&#1046;.htm", "?.htm", true},                    // one character, not one byte
        {"x.htm", "a.htm;;x.*", true},
        {"x.htm", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchesFileMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

// The matcher against a regular expression built from the same mask, on random names.
TEST_F(FolderWalkTest, MaskMatchingAgreesWithARegexOnRandomCases) {
    // The fixed seed, used with plain remainders, gives the same cases in each run, so a failure
    // can be repeated.
    std::mt19937 rng(1234);
    // So few letters keep matches frequent; with a wide alphabet nearly all random pairs would
    // simply differ.
    const std::string nameChars = "aAbB.", maskChars = "aAbB.*?";
    // Translates character by character and leaves out the two special endings, which the loop
    // handles. For instance "a?.*" becomes "a.\..*".
    auto toRegex = [](const std::string& m) {
        std::string r;
        for (char c : m) r += c == '*' ? ".*" : c == '?' ? "." : c == '.' ? "\\." : std::string(1, c);
        return std::regex(r, std::regex::icase);
    };
    for (int i = 0; i < 4000; ++i) {
        std::string name, mask;
        for (int n = 1 + rng() % 8; n > 0; --n) name += nameChars[rng() % nameChars.size()];
        // At least one character, which the later call to back() relies on.
        for (int n = 1 + rng() % 7; n > 0; --n) mask += maskChars[rng() % maskChars.size()];
        bool noDot = name.find('.') == std::string::npos;
        bool expected;
        // With mask "a?.*" and name "aB" the full expression fails for want of a dot; cut to "a?"
        // it matches, so the expected answer is true. The cut form counts only for names without a
        // dot.
        if (mask.size() >= 2 && mask.compare(mask.size() - 2, 2, ".*") == 0)
            expected = std::regex_match(name, toRegex(mask)) ||
                       (noDot && std::regex_match(name, toRegex(mask.substr(0, mask.size() - 2))));
        else if (mask.back() == '.')
            expected = noDot && std::regex_match(name, toRegex(mask.substr(0, mask.size() - 1)));
        else
            expected = std::regex_match(name, toRegex(mask));
        ASSERT_EQ(MatchesFileMask(name, mask), expected) << name << " ~ " << mask;
    }
    // Any bytes, broken references included, are taken without a crash.
    const std::string pieces[] = {"&#", "&#x", "1078", ";", "*", "?", ".", "\xFF", std::string(1, '\0'), "a"};
    for (int i = 0; i < 3000; ++i) {
        std::string name, mask;
        // About two draws in three take a prepared piece, the rest a random byte, so that broken
        // references turn up often. No result is compared; the loop only has to finish.
        for (int n = rng() % 10; n > 0; --n) name += rng() % 3 ? pieces[rng() % 10] : std::string(1, char(rng()));
        for (int n = rng() % 10; n > 0; --n) mask += rng() % 3 ? pieces[rng() % 10] : std::string(1, char(rng()));
        MatchesFileMask(name, mask);
    }
}

TEST_F(FolderWalkTest, RecursiveListsOfFilesAndFolders) {
    std::vector<AnsiString> list = {"old"};
    // Unlike FindFiles, this empties the list first, so "old" disappears, and it leaves hidden
    // files out. The last argument chooses what is listed: false gives files, true gives folders.
    ListFilesRecursive(R(), "*.htm", list, false);
    EXPECT_EQ(Relative(list), (Names{"a.htm", "B.HTM", "link.htm", kPolishName, kCyrillicName, "sub1/e.htm",
                                     "sub1/deep/g.htm", "Sub2/h.htm"}));
    ListFilesRecursive(R() + "/", "*.*", list, true);
    // Folders are given with a closing "/", and the start folder, the link "loop" and .git are not
    // among them.
    EXPECT_EQ(Relative(list), (Names{"sub1/", "sub1/deep/", "Sub2/"}));
    // Relative start folders give absolute paths.
    const fs::path oldCwd = fs::current_path();
    fs::current_path(env.Root());
    ListFilesRecursive("site/sub1", "*.css", list, false);
    // The working folder belongs to the whole process, so it is put back before the checks.
    fs::current_path(oldCwd);
    EXPECT_EQ(list, Names{R() + "/sub1/f.css"});
    // A missing start folder is an error here, so it cannot be mistaken for a folder without
    // matches.
    EXPECT_THROW(ListFilesRecursive(R() + "/missing", "*.*", list, false), FileReadError);
}

TEST_F(FolderWalkTest, DirectSubfoldersAndEntryCounts) {
    std::vector<AnsiString> list = {"kept"};
    ListSubfolders(R(), list);
    // The list is extended, and "loop" is named although the walks do not enter it. The hidden
    // .git is left out.
    EXPECT_EQ(list, (Names{"kept", R() + "/loop", R() + "/sub1", R() + "/Sub2"}));
    list.clear();
    ListSubfolderPairs(R() + "/", list);
    EXPECT_EQ(list, (Names{"loop=" + R() + "/loop", "sub1=" + R() + "/sub1", "Sub2=" + R() + "/Sub2"}));

    fs::create_directories(Root() / "empty");
    // The "." and ".." entries are counted, so an empty folder gives 2 and one file makes 3. That
    // leaves 0 for a folder that does not exist.
    EXPECT_EQ(CountFolderEntries(R() + "/empty"), 2);
    EXPECT_EQ(CountFolderEntries(R() + "/sub1/deep/"), 3);
    EXPECT_EQ(CountFolderEntries(R() + "/missing"), 0);
}

TEST_F(FolderWalkTest, CopyFolderTree) {
    // Files of this name are left out of the copy at every level tried here, while the main file
    // passed by name is skipped at the top only.
    WriteFileBytes(Root() / "~vrltmp.htm", "preview");
    WriteFileBytes(Root() / "sub1" / "~vrltmp.htm", "preview");
    WriteFileBytes(Root() / "main.htm", "template main file");
    WriteFileBytes(Root() / "sub1" / "main.htm", "nested main file");
    const fs::path target = env.Root() / "copy";
    // The target already exists and holds a file of the same name, so the copy has to merge into
    // it and overwrite.
    WriteFileBytes(target / "a.htm", "to be replaced");

    CopyFolderTree(R(), AnsiPath(target), "main.htm");
    EXPECT_EQ(ReadFileBytes(target / "a.htm"), "content of a.htm");
    EXPECT_EQ(ReadFileBytes(target / ".hidden.htm"), "content of .hidden.htm");
    EXPECT_EQ(ReadFileBytes(target / "sub1" / "deep" / "g.htm"), "content of sub1/deep/g.htm");
    EXPECT_EQ(ReadFileBytes(target / "жук.htm"), "content of жук.htm");
    EXPECT_FALSE(fs::exists(target / "~vrltmp.htm"));
    EXPECT_FALSE(fs::exists(target / "sub1" / "~vrltmp.htm"));
    EXPECT_FALSE(fs::exists(target / "main.htm"));
    EXPECT_EQ(ReadFileBytes(target / "sub1" / "main.htm"), "nested main file");
    EXPECT_FALSE(fs::exists(target / ".git"));
    // The link is copied as a link. Following it would copy the tree into itself over and over.
    EXPECT_TRUE(fs::is_symlink(target / "loop"));
    EXPECT_FALSE(fs::exists(target / "pipe"));
}

TEST_F(FolderWalkTest, CopyFolderTreeFailures) {
    // The target lies inside the source, so the copy would meet its own output. It has to be
    // refused before anything is created, as the next check shows.
    EXPECT_THROW(CopyFolderTree(R(), R() + "/sub1/inside", ""), Error);
    EXPECT_FALSE(fs::exists(Root() / "sub1" / "inside"));
    EXPECT_THROW(CopyFolderTree(R() + "/missing", AnsiPath(env.Root() / "out"), ""), FileReadError);
    // Only the last folder of the target path may be new; missing parents are not created, and the
    // failure counts as a write error.
    EXPECT_THROW(CopyFolderTree(R(), AnsiPath(env.Root() / "no" / "such" / "target"), ""), FileWriteError);
}

} // namespace
} // namespace foundation
