// Tests of the settings tree: names in any letter case, order of first writing,
// rename and erase, typed values, transactions, connections and threads, and a fuzz run.
#include "platform/registry.h"

#include <cstdlib>
#include <map>
#include <random>
#include <thread>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/error.h"

namespace {

using platform::RegType;
using platform::RegValue;
using platform::Registry;
using Names = std::vector<std::string>;

// Drives Registry through files on disk and compares what comes back with literal expectations or,
// in the fuzz run, with an in-memory model. The fixture supplies one path, so a second Registry
// built on File() is another connection to the same data; tests use that to tell what reached the
// file from what one object remembers. Keys are backslash-separated paths and the empty path is
// the root. Two tests also move or remove the file itself, and FoldForModel and ModelKey give the
// fuzz run its own rule for when two spellings mean one entry.
class RegistryTest : public vorlan::test::IsolatedTest {
protected:
    std::filesystem::path File() const { return env.RegistryFile(); }
};

TEST_F(RegistryTest, NamesAreFoundInAnyLetterCaseAndKeepTheirFirstSpelling) {
    struct Case {
        const char* written;
        const char* asked;
    };
    // Windows-1250 bytes: each Polish lower-case letter against its capital.
    const Case cases[] = {
        {"Dyn_preview_delay", "Dyn_preview_Delay"},
        {"MainFormx", "MAINFORMX"},
        {"za\xbf\xf3\xb3\xe6 g\xea\x9c" "l\xb9 ja\x9f\xf1", "ZA\xaf\xd3\xa3\xc6 G\xca\x8c" "L\xa5 JA\x8f\xd1"},
    };
    Registry reg(File());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        const std::string key = std::string("Soft\\") + c.written;
        reg.WriteString(key, c.written, "first");
        EXPECT_TRUE(reg.KeyExists(std::string("SOFT\\") + c.asked));
        ASSERT_TRUE(reg.ValueExists(std::string("soft\\") + c.asked, c.asked));
        // Writing under the second spelling must hit the same entry: the read through the first
        // spelling then gives "second", and the name list still holds one name, spelled as it was
        // first written.
        reg.WriteString(std::string("soft\\") + c.asked, c.asked, "second");
        EXPECT_EQ(reg.Read(key, c.written), RegValue::FromString("second"));
        EXPECT_EQ(reg.ValueNames(key), Names{c.written});
    }
    // Backslashes at either end of a path are ignored, so this lists the same key as "Soft".
    EXPECT_EQ(reg.SubKeyNames("\\soft\\"), (Names{cases[0].written, cases[1].written, cases[2].written}));

    // Only letters fold: bytes that are letters in other code pages stay apart
    // (ISO-8859-2 capital A-ogonek 0xA1 is not the Windows-1250 one 0xA5).
    const std::pair<const char*, const char*> distinct[] = {
        {"\xa1", "\xb1"}, {"\xb9", "\xa1"}, {"[", "{"}, {"@", "`"}, {"1", "!"}};
    // Both names of a pair are written before the first is read back. If they folded together, the
    // second write would have replaced the first and the read would give "b". Pairs such as "["
    // (0x5B) and "{" (0x7B) differ only in bit 0x20, as ASCII letter pairs do, so folding by
    // flipping that bit alone would fail here.
    for (const auto& [a, b] : distinct) {
        reg.WriteString("Distinct", a, "a");
        reg.WriteString("Distinct", b, "b");
        EXPECT_EQ(reg.Read("Distinct", a), RegValue::FromString("a")) << a;
    }
}

TEST_F(RegistryTest, ListsFollowTheOrderOfFirstWriting) {
    Registry reg(File());
    for (const char* name : {"Zeta", "alpha", "Mid", "beta"}) reg.WriteString("List", name, name);
    reg.WriteString("list", "ALPHA", "again");  // overwrite keeps place and spelling
    reg.WriteDword("List", "mid", 7);            // so does a change of type
    EXPECT_EQ(reg.ValueNames("List"), (Names{"Zeta", "alpha", "Mid", "beta"}));
    EXPECT_TRUE(reg.DeleteValue("List", "Zeta"));
    EXPECT_FALSE(reg.DeleteValue("List", "Zeta"));
    reg.WriteString("List", "zeta", "back");  // re-written after deletion: goes last
    EXPECT_EQ(reg.ValueNames("List"), (Names{"alpha", "Mid", "beta", "zeta"}));

    // An order that no sorting would give: a byte-wise sort would put "Item_  2" before "Item_
    // 10", because a space precedes "1", and "A" before "b".
    for (const char* key : {"K\\Item_ 10", "K\\Item_  2", "K\\b", "K\\A"}) reg.CreateKey(key);
    reg.WriteString("K\\item_  2", "x", "1");  // writing below does not move it
    EXPECT_EQ(reg.SubKeyNames("K"), (Names{"Item_ 10", "Item_  2", "b", "A"}));
    // A key deleted and created again counts as new, so it moves from first place to last.
    EXPECT_TRUE(reg.DeleteKey("k\\ITEM_ 10"));
    reg.CreateKey("K\\Item_ 10");
    EXPECT_EQ(reg.SubKeyNames("K"), (Names{"Item_  2", "b", "A", "Item_ 10"}));

    // The order is in the file, not in this connection.
    Registry again(File());
    EXPECT_EQ(again.ValueNames("List"), (Names{"alpha", "Mid", "beta", "zeta"}));
    EXPECT_EQ(again.SubKeyNames("K"), (Names{"Item_  2", "b", "A", "Item_ 10"}));
}

TEST_F(RegistryTest, RenameMovesTheWholeSubtree) {
    Registry reg(File());
    for (const char* key : {"Root\\First", "Root\\Mover\\Deep\\Deeper", "Root\\Last", "Other\\Old"})
        reg.CreateKey(key);
    reg.WriteString("Root\\Mover", "v", "top");
    reg.WriteString("Root\\Mover\\Deep\\Deeper", "w", "bottom");

    // Same parent: keeps its place among the siblings.
    ASSERT_TRUE(reg.RenameKey("root\\mover", "ROOT\\Renamed"));
    // "Renamed" stands between "First" and "Last", where "Mover" was; a rename done as create and
    // delete would have put it last.
    EXPECT_EQ(reg.SubKeyNames("Root"), (Names{"First", "Renamed", "Last"}));
    EXPECT_FALSE(reg.KeyExists("Root\\Mover"));
    EXPECT_EQ(reg.Read("Root\\Renamed\\Deep\\Deeper", "w"), RegValue::FromString("bottom"));

    // Another parent, created on the way: goes last there.
    ASSERT_TRUE(reg.RenameKey("Root\\Renamed", "Other\\New\\Moved"));
    EXPECT_EQ(reg.SubKeyNames("Root"), (Names{"First", "Last"}));
    // The missing parent "New" is created by the rename itself and, being new, is listed after
    // "Old".
    EXPECT_EQ(reg.SubKeyNames("Other"), (Names{"Old", "New"}));
    EXPECT_EQ(reg.Read("Other\\New\\Moved", "V"), RegValue::FromString("top"));
    EXPECT_EQ(reg.Read("Other\\New\\Moved\\Deep\\Deeper", "w"), RegValue::FromString("bottom"));

    // Only the spelling changes when the names differ in letter case alone.
    ASSERT_TRUE(reg.RenameKey("Other\\Old", "other\\OLD"));
    EXPECT_EQ(reg.SubKeyNames("Other"), (Names{"OLD", "New"}));

    // Each pair must be turned down with false, not an exception, and must leave the tree as it
    // was; the checks after the loop look for leftovers.
    struct Refused {
        const char* from;
        const char* to;
    };
    const Refused refused[] = {
        {"Missing", "Elsewhere"},
        {"Other\\OLD", "other\\new"},                       // target exists
        {"Other\\New", "Other\\New\\Moved\\Inside"},        // below itself
        {"Other", "OTHER\\x"},
        {"", "Anywhere"},                                    // the root
    };
    for (const auto& r : refused) {
        EXPECT_FALSE(reg.RenameKey(r.from, r.to)) << r.from << " -> " << r.to;
    }
    // A rename that created the target path before noticing the conflict would leave these keys
    // behind. The root list below also shows that neither "Elsewhere" nor "Anywhere" was created.
    EXPECT_FALSE(reg.KeyExists("Other\\New\\Moved\\Inside"));
    EXPECT_FALSE(reg.KeyExists("Other\\x"));
    EXPECT_EQ(reg.Read("Other\\New\\Moved\\Deep\\Deeper", "w"), RegValue::FromString("bottom"));
    EXPECT_EQ(reg.SubKeyNames(""), (Names{"Root", "Other"}));
}

TEST_F(RegistryTest, DeleteKeyErasesEverythingBelowIt) {
    Registry reg(File());
    reg.WriteString("Tree\\A", "a", "1");
    reg.WriteString("Tree\\A\\B\\C", "c", "3");
    // Deleting "Tree\A" by a plain prefix match would take "Tree\AB" as well; only a whole path
    // component may match.
    reg.WriteString("Tree\\AB", "ab", "kept");  // a sibling whose name starts the same
    reg.WriteString("Tree", "t", "kept");

    EXPECT_TRUE(reg.DeleteKey("tree\\a"));
    // A second delete finds nothing and says so by returning false, even though the spelling
    // differs from the first call.
    EXPECT_FALSE(reg.DeleteKey("Tree\\A"));
    EXPECT_FALSE(reg.DeleteKey(""));  // the root stays
    for (const char* gone : {"Tree\\A", "Tree\\A\\B", "Tree\\A\\B\\C"}) EXPECT_FALSE(reg.KeyExists(gone)) << gone;
    EXPECT_EQ(reg.SubKeyNames("Tree"), Names{"AB"});
    EXPECT_EQ(reg.Read("Tree\\AB", "ab"), RegValue::FromString("kept"));
    EXPECT_EQ(reg.Read("Tree", "t"), RegValue::FromString("kept"));

    // Nothing of the old subtree comes back with a key of the same name.
    reg.CreateKey("Tree\\A\\B\\C");
    // Values left behind by the delete would show up again here, under the recreated key or deeper
    // in its subtree.
    EXPECT_TRUE(reg.ValueNames("Tree\\A").empty());
    EXPECT_TRUE(reg.ValueNames("Tree\\A\\B\\C").empty());
    EXPECT_FALSE(reg.Read("Tree\\A\\B\\C", "c").has_value());
}

TEST_F(RegistryTest, TypedValuesRoundTripExactly) {
    // Strings that contain a NUL are built with an explicit length, since a plain literal would
    // end at the first one. The list holds empty items, an embedded NUL and a line break, so
    // storing it as text joined by one of these without escaping would not give it back.
    const std::pair<const char*, RegValue> values[] = {
        {"empty text", RegValue::FromString("")},
        {"text with NUL and high bytes", RegValue::FromString(std::string("a\0b\xff\x80\\", 6))},
        {"zero", RegValue::FromDword(0)},
        {"all ones", RegValue::FromDword(0xFFFFFFFFu)},
        {"sign bit", RegValue::FromDword(0x80000000u)},
        {"bytes", RegValue::FromBinary(std::string("\0\0\x01\xfe", 4))},
        {"empty bytes", RegValue::FromBinary("")},
        {"empty list", RegValue::FromList({})},
        {"list", RegValue::FromList({"", std::string("x\0y", 3), "", "%\r\n%"})},
    };
    {
        // The inner scope closes this connection, so the reads after it come from a newly opened
        // file and not from anything kept in memory.
        Registry reg(File());
        for (const auto& [name, value] : values) reg.Write("Types", name, value);
        for (const auto& [name, value] : values) EXPECT_EQ(reg.Read("Types", name), value) << name;
        EXPECT_FALSE(reg.Read("Types", "absent").has_value());
        EXPECT_FALSE(reg.Read("No\\Such\\Key", "zero").has_value());
        EXPECT_FALSE(reg.KeyExists("No"));  // reading creates nothing
        RegValue bad = RegValue::FromDword(1);
        // A type number that Write does not accept must raise an error before anything is stored:
        // "zero" still reads as 0 afterwards, not as the 1 carried by the refused value.
        bad.type = static_cast<RegType>(2);
        EXPECT_THROW(reg.Write("Types", "zero", bad), platform::Error);
        EXPECT_EQ(reg.Read("Types", "zero"), RegValue::FromDword(0));
    }
    Registry reopened(File());
    for (const auto& [name, value] : values) EXPECT_EQ(reopened.Read("Types", name), value) << name;
}

TEST_F(RegistryTest, TransactLandsEverythingOrNothing) {
    Registry reg(File());
    reg.WriteString("T", "kept", "old");
    // The exception must undo both the overwritten value and the newly created key, and still
    // reach the caller of Transact.
    EXPECT_THROW(reg.Transact([&] {
        reg.WriteString("T", "kept", "new");
        reg.WriteString("T\\Fresh", "x", "1");
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(reg.Read("T", "kept"), RegValue::FromString("old"));
    EXPECT_FALSE(reg.KeyExists("T\\Fresh"));
    // The same for a delete: the key has to come back together with its value.
    EXPECT_THROW(reg.Transact([&] {
        EXPECT_TRUE(reg.DeleteKey("T"));
        throw std::runtime_error("stop");
    }),
                 std::runtime_error);
    EXPECT_EQ(reg.Read("T", "kept"), RegValue::FromString("old"));

    // A key created and rolled back must not linger in any cache: this write
    // has to create it again for every other connection to see it.
    reg.WriteString("T\\Fresh", "y", "2");
    Registry other(File());
    EXPECT_EQ(other.Read("T\\Fresh", "y"), RegValue::FromString("2"));

    // Nested calls join the outer one; a failed inner one undoes only its own writes.
    reg.Transact([&] {
        reg.WriteString("N", "outer", "1");
        reg.Transact([&] { reg.WriteString("N", "inner", "1"); });
        try {
            reg.Transact([&] {
                reg.WriteString("N", "failed", "1");
                reg.CreateKey("N\\FailedKey");
                throw std::runtime_error("inner");
            });
        } catch (const std::runtime_error&) {
        }
        EXPECT_FALSE(reg.KeyExists("N\\FailedKey"));
        EXPECT_FALSE(reg.ValueExists("N", "failed"));
        // The second connection reads the file while the outer transaction is still open. Finding
        // "outer" here would mean that the inner commit, or the inner rollback, had ended the
        // outer transaction too early.
        EXPECT_FALSE(other.ValueExists("N", "outer")) << "visible before the commit";
        reg.WriteString("N\\AfterFail", "z", "1");
    });
    // "failed" and "FailedKey" are missing, while the writes made before and after the failed
    // inner call are all there.
    EXPECT_EQ(other.ValueNames("N"), (Names{"outer", "inner"}));
    EXPECT_EQ(other.SubKeyNames("N"), Names{"AfterFail"});
}

TEST_F(RegistryTest, ConnectionsSeeKeysErasedAndRenamedByOthers) {
    Registry one(File());
    Registry two(File());
    // These writes let the first connection learn where both keys are stored, which is what the
    // deletes through the second connection then make out of date.
    one.WriteString("Shared", "a", "1");
    one.WriteString("Moved", "m", "1");
    // Through the other connection the cached keys vanish; a new key may reuse an id.
    EXPECT_TRUE(two.DeleteKey("Shared"));
    EXPECT_TRUE(two.DeleteKey("Moved"));
    two.WriteString("Newcomer", "n", "1");
    two.WriteString("Second", "s", "1");

    // A write that trusted a remembered id could land in "Newcomer" or "Second" if they took over
    // the freed ids. The four lists below would show that as "b" or "c" under the wrong key, or as
    // a missing entry.
    one.WriteString("Shared", "b", "2");
    one.WriteString("Moved", "c", "3");
    EXPECT_EQ(two.ValueNames("Shared"), Names{"b"});
    EXPECT_EQ(two.ValueNames("Moved"), Names{"c"});
    EXPECT_EQ(two.ValueNames("Newcomer"), Names{"n"});
    EXPECT_EQ(two.ValueNames("Second"), Names{"s"});

    // The rename is made through one connection and checked through the other: the old name must
    // be gone there and the value reachable under the new one.
    ASSERT_TRUE(two.RenameKey("Shared", "Elsewhere"));
    EXPECT_FALSE(one.KeyExists("Shared"));
    EXPECT_EQ(one.Read("Elsewhere", "b"), RegValue::FromString("2"));
}

// prefix followed by the decimal number.
std::string RegistryNum(std::string_view prefix, long n) {
    std::string s(prefix);
    s += std::to_string(n);
    return s;
}

TEST_F(RegistryTest, ThreadsShareOneRegistry) {
    Registry reg(File());
    constexpr int kThreads = 4, kEach = 150;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The registry is shared by reference, but t is copied, because the loop changes it while
        // the threads are already running.
        threads.emplace_back([&reg, t] {
            const std::string own = RegistryNum("Threads\\T", t);
            const std::string scratch = RegistryNum("Threads\\Scratch", t);
            for (int i = 0; i < kEach; ++i) {
                // Names carry the thread and the step ("t2-17"), so no two writes share an entry
                // and any lost write shows in the counts. With i at 0, 10, 20 and so on the pair
                // goes through Transact, 15 times per thread; otherwise the two writes run
                // separately and may interleave with those of other threads.
                auto both = [&] {
                    reg.WriteDword("Threads", RegistryNum("t", t) + RegistryNum("-", i), i);
                    reg.WriteString(own, std::to_string(i), "x");
                };
                if (i % 10 == 0) reg.Transact(both);
                else both();
                // Six times per thread (i = 0, 25, ... 125) a key comes and goes beside the
                // others, so that creating and erasing keys also runs against the writes of other
                // threads.
                if (i % 25 == 0) {
                    reg.CreateKey(scratch);
                    reg.DeleteKey(scratch);
                }
                (void)reg.Read("Threads", "t0-0");
            }
        });
    }
    for (auto& th : threads) th.join();
    // 4 threads times 150 steps make 600 distinct values. The scratch keys sit below "Threads" as
    // subkeys and do not count among its values.
    EXPECT_EQ(reg.ValueNames("Threads").size(), size_t(kThreads * kEach));
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(reg.ValueNames(RegistryNum("Threads\\T", t)).size(), size_t(kEach));
        for (int i = 0; i < kEach; ++i)
            EXPECT_EQ(reg.Read("Threads", RegistryNum("t", t) + RegistryNum("-", i)), RegValue::FromDword(i));
    }
}

TEST_F(RegistryTest, CurrentFollowsTheRegistryPath) {
    Registry& first = Registry::Current();
    EXPECT_EQ(first.File(), File());
    first.WriteString("Main", "where", "first");
    // While the path stays the same, Current returns the same object and does not open another.
    EXPECT_EQ(&Registry::Current(), &first);

    const auto otherFile = env.Root() / "other" / "settings.db";
    // The variable is looked at on each call of Current, so a change takes effect without any
    // reset. The new file starts without the value written to the first one.
    setenv("VORLAN_REGISTRY", otherFile.c_str(), 1);
    EXPECT_EQ(Registry::Current().File(), otherFile);
    EXPECT_FALSE(Registry::Current().ValueExists("Main", "where"));
    Registry::Current().WriteString("Main", "where", "other");

    // Going back must reach the data written earlier, not an empty registry.
    setenv("VORLAN_REGISTRY", File().c_str(), 1);
    EXPECT_EQ(Registry::Current().Read("Main", "where"), RegValue::FromString("first"));

    // A file removed under the program is started afresh rather than written into the void.
    std::filesystem::remove(otherFile);
    setenv("VORLAN_REGISTRY", otherFile.c_str(), 1);
    Registry::Current().WriteString("Main", "where", "again");
    // Read through a connection of its own, so the value is shown to be in the file at the path
    // and not only in the object that wrote it.
    Registry check(otherFile);
    EXPECT_EQ(check.Read("Main", "where"), RegValue::FromString("again"));
}

TEST_F(RegistryTest, FileReplacedDuringABatchFailsItWholeAndTakesEffectAfterIt) {
    Registry& reg = Registry::Current();
    reg.WriteString("Main", "before", "1");
    const auto moved = env.Root() / "moved.db";
    EXPECT_THROW(reg.Transact([&] {
                     reg.WriteString("Main", "a", "batch");
                     // Another process moves the file aside in the middle of the batch, as
                     // a damaged file is moved: with its log, and without its index.
                     std::filesystem::rename(File(), moved);
                     // The log takes the matching new name so that opening moved.db later finds
                     // it: "before" may still be only in the log and not yet in the main file.
                     std::filesystem::rename(File().string() + "-wal", moved.string() + "-wal");
                     std::filesystem::remove(File().string() + "-shm");
                     // In the middle of a batch Current must keep returning the same object.
                     // Opening the file anew here would split the batch, with "a" in the old file
                     // and "b" in the new one; instead both writes belong to the batch that fails.
                     EXPECT_EQ(&Registry::Current(), &reg);
                     Registry::Current().WriteString("Main", "b", "batch");
                 }),
                 platform::Error);

    // Nothing of the batch landed anywhere; the next write goes to the file at the path.
    EXPECT_EQ(&Registry::Current(), &reg);
    // The same object now works on the file at the path, which is new, so the value written before
    // the move is absent.
    EXPECT_FALSE(reg.ValueExists("Main", "before"));
    reg.WriteString("Main", "after", "1");
    Registry atPath(File());
    // Exact lists on both sides: "a" and "b" appear neither in the new file nor in the one moved
    // aside.
    EXPECT_EQ(atPath.ValueNames("Main"), Names{"after"});
    Registry aside(moved);
    EXPECT_EQ(aside.ValueNames("Main"), Names{"before"});

    // A registry opened on a file by name does not follow it: its writes fail rather
    // than land in a file that is no longer at the path.
    std::filesystem::rename(moved, env.Root() / "moved-again.db");
    EXPECT_THROW(aside.WriteString("Main", "lost", "1"), platform::Error);
    // Reading still works, since the connection keeps its file open under whatever name it now
    // has; only writing is refused.
    EXPECT_EQ(aside.Read("Main", "before"), RegValue::FromString("1"));
}

TEST_F(RegistryTest, FileAndNewFoldersArePrivate) {
    const auto folder = env.Root() / "a" / "b";
    const auto file = folder / "registry.db";
    {
        // The registry stays open during the checks, because the log beside the file may be
        // removed once the last connection closes.
        Registry reg(file);
        reg.WriteString("Main", "x", "y");
        struct stat st;
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        ASSERT_EQ(::stat((file.string() + "-wal").c_str(), &st), 0);
        // For the log only the group and other bits are checked, while the main file must have
        // exactly 0600.
        EXPECT_EQ(st.st_mode & 0077, 0u);
    }
    // Both folders were missing, so the parent created on the way must be as private as the
    // innermost one.
    for (const auto& dir : {folder, folder.parent_path()}) {
        struct stat st;
        ASSERT_EQ(::stat(dir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
    }
}

// --- fuzz --------------------------------------------------------------------

// The expected folding, written out independently of the implementation.
std::string FoldForModel(std::string s) {
    // The two strings run in parallel: a capital found at position p becomes the byte at p in the
    // other. For example 0xA5 is at position 26 and becomes 0xB9. A byte that is not listed stays
    // as it is, so the order and length of both strings must agree.
    const std::string upper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
    const std::string lower = "abcdefghijklmnopqrstuvwxyz\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF";
    for (char& c : s)
        if (auto p = upper.find(c); p != std::string::npos) c = lower[p];
    return s;
}

std::string ModelKey(const std::string& path) {
    std::string out;
    size_t start = 0;
    // Splits at backslashes, drops empty parts and folds the rest, so "\A\\b" and "a\B\" both
    // become "a\b". The last part sets start one past the size, which ends the loop. A path with
    // nothing but backslashes, or nothing at all, gives an empty result, which stands for the
    // root.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) {
            if (!out.empty()) out += '\\';
            out += FoldForModel(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return out;
}

TEST_F(RegistryTest, FuzzRandomNamesAndValuesRoundTripOrAreRefused) {
    // The seed is fixed, so every run makes the same operations and a failing iteration can be
    // reached again.
    std::mt19937 rng(20240611);
    // The length is given because the text contains a NUL. The alphabet is small and has the
    // backslash twice, so that names collide in folding and paths get several levels, or empty
    // ones, often enough.
    const std::string alphabet = std::string("aAbBzZ\\\\ \x00\xB9\xA5\x9C\x8C\xBF\xAF\xFF\x80\xA1\xB1", 20);
    auto pick = [&](int n) { return static_cast<int>(rng() % n); };
    auto randomName = [&](int maxLen) {
        std::string s(pick(maxLen + 1), '\0');
        // One byte in five is drawn from all 256 values, the others from the alphabet. The length
        // may be zero, so the root key and the empty value name come up too.
        for (char& c : s) c = pick(5) == 0 ? static_cast<char>(pick(256)) : alphabet[pick(alphabet.size())];
        return s;
    };
    auto randomCase = [&](std::string s) {  // the same name in another spelling
        // Pairs in both directions; a byte found in the first string is swapped for its partner
        // about half the time. Letters outside these pairs are kept, so the result folds to the
        // same name in any case.
        const std::string a = "abzABZ\xB9\xA5\x9C\x8C\xBF\xAF", b = "ABZabz\xA5\xB9\x8C\x9C\xAF\xBF";
        for (char& c : s)
            if (auto p = a.find(c); p != std::string::npos && pick(2)) c = b[p];
        return s;
    };
    auto randomValue = [&] {
        RegValue v;
        const uint32_t types[] = {1, 3, 4, 7, 0, 2, 5, 11};
        // Nine times in ten the type comes from the first four numbers, otherwise from all eight,
        // which keeps refused writes rare but present.
        v.type = static_cast<RegType>(types[pick(pick(10) == 0 ? 8 : 4)]);
        if (v.type == RegType::Dword) v.number = rng();
        else if (v.type == RegType::MultiString)
            for (int i = pick(4); i > 0; --i) v.list.push_back(randomName(10));
        else v.text = randomName(40);
        return v;
    };

    Registry reg(File());
    // Maps the folded key and name to the spelling first written and the value expected now. Only
    // values are modelled: a key that has lost its last value may still exist in the registry but
    // has no entry here.
    std::map<std::pair<std::string, std::string>, std::pair<std::pair<std::string, std::string>, RegValue>> model;
    for (int iter = 0; iter < 3000; ++iter) {
        // Of 20 draws, 0 to 12 write, 13 to 15 read, 16 and 17 delete a value, 18 and 19 delete a
        // key. An empty model forces a write, so the other branches have an entry to pick.
        const int op = pick(20);
        if (op < 13 || model.empty()) {
            const std::string key = randomName(12), name = randomName(6);
            const RegValue value = randomValue();
            const bool valid = value.type == RegType::String || value.type == RegType::Binary ||
                               value.type == RegType::Dword || value.type == RegType::MultiString;
            if (!valid) {
                EXPECT_THROW(reg.Write(key, name, value), platform::Error);
                continue;
            }
            reg.Write(key, name, value);
            const RegValue stored = value.type == RegType::Dword ? RegValue::FromDword(value.number)
                                    : value.type == RegType::MultiString ? RegValue::FromList(value.list)
                                    : value;
            auto& slot = model[{ModelKey(key), FoldForModel(name)}];
            // Two empty strings mark a slot that operator[] has just made. An entry in the root
            // with an empty name looks the same, but any spelling that replaces it folds to the
            // same entry, so the later checks still hold.
            if (slot.first.first.empty() && slot.first.second.empty()) slot.first = {key, name};
            slot.second = stored;
            // The read uses another random spelling than the write, so it tests the folding along
            // with the stored value. The first mismatch ends the test, since registry and model
            // would no longer match.
            ASSERT_EQ(reg.Read(randomCase(key), randomCase(name)), stored) << "iteration " << iter;
            continue;
        }
        auto it = model.begin();
        std::advance(it, pick(static_cast<int>(model.size())));
        // Copied, not bound by reference: the spelling is used again after model.erase(it) has
        // destroyed the entry.
        const auto [key, name] = it->second.first;
        if (op < 16) {
            EXPECT_EQ(reg.Read(randomCase(key), randomCase(name)), it->second.second);
        } else if (op < 18) {
            EXPECT_TRUE(reg.DeleteValue(randomCase(key), randomCase(name)));
            model.erase(it);
            EXPECT_FALSE(reg.ValueExists(key, name));
        } else {
            const std::string folded = ModelKey(key);
            // The entry picked proves that its key exists, so the delete must succeed unless the
            // key is the root, which is refused and leaves the model as it is.
            EXPECT_EQ(reg.DeleteKey(randomCase(key)), !folded.empty());
            if (folded.empty()) continue;
            // Drops the key's own values and those below it. The byte after the prefix must be a
            // backslash, so deleting "a" takes "a\b" but not "ab"; the size test comes first so
            // that this byte exists.
            std::erase_if(model, [&](const auto& e) {
                const std::string& k = e.first.first;
                return k == folded || (k.size() > folded.size() && k.compare(0, folded.size(), folded) == 0 &&
                                       k[folded.size()] == '\\');
            });
        }
    }
    Registry reopened(File());
    // The first loop checks each expected value and counts them per key; the second needs the
    // finished counts. Comparing sizes finds values that should be gone, which reading only the
    // expected names would miss.
    std::map<std::string, size_t> perKey;
    for (const auto& [folded, entry] : model) {
        ++perKey[folded.first];
        EXPECT_EQ(reopened.Read(entry.first.first, entry.first.second), entry.second);
    }
    for (const auto& [folded, entry] : model)
        EXPECT_EQ(reopened.ValueNames(entry.first.first).size(), perKey[folded.first]);
}

} // namespace
