// Tests of the in-memory INI file and the typed reads of its base class.
#include <csignal>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/mem_ini_file.h"

namespace {

namespace fs = std::filesystem;
using foundation::TMyMemIniFile;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

class MemIniFile : public vorlan::test::IsolatedTest {
protected:
    std::string Path(const std::string& name) const { return (env.Root() / name).string(); }
    std::string Make(const std::string& name, const std::string& bytes) const {
        WriteFileBytes(Path(name), bytes);
        return Path(name);
    }
    static std::vector<std::string> Section(TMyMemIniFile& ini, const std::string& s) {
        std::vector<std::string> out;
        ini.ReadSectionValues(s, out);
        return out;
    }
};

using Lines = std::vector<std::string>;

TEST_F(MemIniFile, LoadingTrimsDropsCommentsAndIgnoresLinesBeforeFirstSection) {
    const auto file = Make("a.ini",
                           "orphan=1\r\nbare before\r\n"
                           "; comment\r\n"
                           "  [ Colors ]  \r\n"
                           "\t Color   =   red \t\r\n"
                           "\r\n"
                           ";Color=blue\r\n"
                           "  word  \r\n"
                           "empty=\r\n"
                           "a=b=c\r\n");
    TMyMemIniFile ini(file);
    Lines sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, Lines{"Colors"});
    EXPECT_EQ(ini.ReadString("Colors", "Color", "?"), "red");
    EXPECT_EQ(ini.ReadString("COLORS", "color", "?"), "red");
    EXPECT_EQ(ini.ReadString("Colors", "orphan", "?"), "?");
    EXPECT_EQ(ini.ReadString("Colors", "empty", "?"), "");
    EXPECT_EQ(ini.ReadString("Colors", "a", "?"), "b=c");
    EXPECT_EQ(Section(ini, "Colors"), (Lines{"Color=red", "word", "empty=", "a=b=c"}));

    Lines names;
    ini.ReadSection("colors", names);
    EXPECT_EQ(names, (Lines{"Color", "", "empty", "a"}));
    // A bare line has no name: it is not found by the empty name.
    EXPECT_EQ(ini.ReadString("Colors", "", "?"), "?");

    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[Colors]\r\nColor=red\r\nword\r\nempty=\r\na=b=c\r\n\r\n");
}

TEST_F(MemIniFile, ReadsEveryKindOfLineBreak) {
    // CR, LF, CR LF, and LF CR (two breaks, so an empty line between).
    const auto file = Make("b.ini", "[S]\rA=1\nB=2\r\nC=3\n\rD=4");
    TMyMemIniFile ini(file);
    EXPECT_EQ(Section(ini, "S"), (Lines{"A=1", "B=2", "C=3", "D=4"}));
}

TEST_F(MemIniFile, DuplicateSectionsAndNamesReachTheFirstAndAreAllWrittenBack) {
    const auto file = Make("dup.ini", "[A]\nx=1\nx=2\n[B]\ny=1\n[a]\nx=3\n");
    TMyMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    ini.WriteString("A", "X", "9");
    ini.WriteString("A", "z", "new");
    EXPECT_EQ(Section(ini, "A"), (Lines{"X=9", "x=2", "z=new"}));

    // Removing the first occurrence makes the next one reachable.
    ini.DeleteKey("a", "x");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
    ini.EraseSection("A");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "3");
    EXPECT_EQ(Section(ini, "a"), Lines{"x=3"});

    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[B]\r\ny=1\r\n\r\n[a]\r\nx=3\r\n\r\n");
}

TEST_F(MemIniFile, WriteToNewSectionAppendsItLast) {
    const auto file = Make("c.ini", "[First]\nk=v\n");
    TMyMemIniFile ini(file);
    ini.WriteString("Second", "name", "spaced value");
    ini.WriteString("First", "k2", "v2");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file),
              "[First]\r\nk=v\r\nk2=v2\r\n\r\n[Second]\r\nname=spaced value\r\n\r\n");
    EXPECT_EQ(TMyMemIniFile(file).ReadString("Second", "name", ""), "spaced value");
}

TEST_F(MemIniFile, NamesIgnoreLetterCaseOfTheAnsiPage) {
    // "Żółw" and "ŻÓŁW" in Windows-1250.
    const auto file = Make("pl.ini", "[\xAF\xF3\xB3w]\n\xB9\xE6=1\n");
    TMyMemIniFile ini(file);
    EXPECT_EQ(ini.ReadString("\xAF\xD3\xA3W", "\xA5\xC6", ""), "1");
    EXPECT_TRUE(ini.SectionExists("\xBF\xF3\xB3w"));
    EXPECT_TRUE(ini.ValueExists("\xAF\xF3\xB3w", "\xA5\xE6"));
    EXPECT_FALSE(ini.ValueExists("\xAF\xF3\xB3w", "a"));
    EXPECT_FALSE(ini.SectionExists("Other"));
}

TEST_F(MemIniFile, MissingFileOrEmptyNameGivesEmptyObject) {
    TMyMemIniFile none(Path("missing.ini"));
    Lines sections{"stale"};
    none.ReadSections(sections);
    EXPECT_TRUE(sections.empty());
    EXPECT_EQ(none.ReadString("A", "b", "def"), "def");
    EXPECT_EQ(none.ReadInteger("A", "b", 7), 7);

    TMyMemIniFile unnamed("");
    unnamed.WriteString("A", "b", "c");
    EXPECT_EQ(unnamed.ReadString("A", "b", ""), "c");
    EXPECT_THROW(unnamed.UpdateFile(), foundation::Error);
}

TEST_F(MemIniFile, UnreadableFileRaises) {
    fs::create_directories(env.Root() / "folder.ini");
    EXPECT_THROW(TMyMemIniFile ini(Path("folder.ini")), foundation::Error);
}

TEST_F(MemIniFile, ReadOnlyFileIsMadeWritableAndReplaced) {
    const auto file = Make("ro.ini", "[S]\na=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    TMyMemIniFile ini(file);
    ini.WriteString("S", "a", "2");
    ini.UpdateFile();
    EXPECT_EQ(ReadFileBytes(file), "[S]\r\na=2\r\n\r\n");
    const auto perms = fs::status(file).permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(perms & fs::perms::group_read, fs::perms::none);  // the rest of the mode kept
}

TEST_F(MemIniFile, FailedWriteRaisesAndKeepsOldFileWhole) {
    const std::string old = "[S]\r\nkeep=this\r\n\r\n";
    const auto file = Make("full.ini", old);
    TMyMemIniFile ini(file);
    ini.WriteString("S", "big", std::string(64 * 1024, 'x'));

    // A disk that fills up part-way: writes beyond 4 KB fail (as root too).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        ini.UpdateFile();
    } catch (const foundation::Error& e) {
        message = e.what();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    EXPECT_EQ(message, "Error writing to " + file);
    EXPECT_EQ(ReadFileBytes(file), old);
    // No temporary file is left beside it.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(env.Root()))
        if (e.path().filename().string().find("full.ini") != std::string::npos) ++entries;
    EXPECT_EQ(entries, 1u);

    // A folder that does not exist cannot take the file either.
    TMyMemIniFile elsewhere(Path("no/such/folder/x.ini"));
    elsewhere.WriteString("S", "a", "1");
    EXPECT_THROW(elsewhere.UpdateFile(), foundation::Error);
}

TEST_F(MemIniFile, TypedReadsFollowTheIntegerRule) {
    const auto file = Make("t.ini",
                           "[T]\nint=-42\nhex=$1F\nhex2=0x10\nall=$FFFFFFFF\nbig=2147483648\n"
                           "min=-2147483648\nbad=12abc\ntwo=2\nyes=yes\nzero=0\nfloat=1.5\n");
    TMyMemIniFile ini(file);
    struct Case {
        const char* name;
        int32_t expected;
    } cases[] = {{"int", -42}, {"hex", 31}, {"hex2", 16}, {"all", -1}, {"big", 99},
                 {"min", INT32_MIN}, {"bad", 99}, {"float", 99}, {"missing", 99}};
    for (const auto& c : cases) EXPECT_EQ(ini.ReadInteger("T", c.name, 99), c.expected) << c.name;

    EXPECT_TRUE(ini.ReadBool("T", "two", false));
    EXPECT_FALSE(ini.ReadBool("T", "zero", true));
    EXPECT_TRUE(ini.ReadBool("T", "yes", true));
    EXPECT_FALSE(ini.ReadBool("T", "yes", false));
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "float", 0), 1.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("T", "bad", 2.5), 2.5);
}

TEST_F(MemIniFile, FloatsAndDatesRoundTrip) {
    TMyMemIniFile ini("");
    const double values[] = {0.1, -1e-300, 123456789.125, 1.0 / 3.0};
    for (double v : values) {
        ini.WriteFloat("F", "v", v);
        EXPECT_EQ(ini.ReadFloat("F", "v", 0), v);
    }
    // 2024-02-29 13:45:30 is day 45351 after 1899-12-30.
    const platform::TDateTime when = 45351 + (13 * 3600 + 45 * 60 + 30) / 86400.0;
    ini.WriteDateTime("D", "when", when);
    EXPECT_EQ(ini.ReadString("D", "when", ""), "2024-02-29 13:45:30");
    EXPECT_NEAR(ini.ReadDateTime("D", "when", 0), when, 1e-9);
    EXPECT_EQ(ini.ReadDate("D", "when", 0), 45351);
    ini.WriteDate("D", "epoch", 0);
    EXPECT_EQ(ini.ReadString("D", "epoch", ""), "1899-12-30");
    ini.WriteString("D", "bad", "2023-02-29");
    EXPECT_EQ(ini.ReadDate("D", "bad", -5), -5);
}

// Random bytes as INI files: loading never crashes, and what is written back reads back
// to the same content.
TEST_F(MemIniFile, RandomBytesNeverCrashAndRenderingIsStable) {
    std::mt19937 rng(1234);
    const std::string alphabet = "[]=; \t\r\nab\xB9\xA5\x00\x01\x80";
    for (int iteration = 0; iteration < 3000; ++iteration) {
        std::string bytes(rng() % 200, '\0');
        const bool fromAlphabet = iteration % 2 == 0;
        for (char& c : bytes)
            c = fromAlphabet ? alphabet[rng() % alphabet.size()] : static_cast<char>(rng() % 256);
        // New names each time: rewriting one file costs far more on a busy disk.
        const auto file = Make("fuzz" + std::to_string(iteration) + ".ini", bytes);
        TMyMemIniFile ini(file);
        Lines sections;
        ini.ReadSections(sections);
        for (const auto& s : sections) {
            Lines names;
            ini.ReadSection(s, names);
            for (const auto& n : names) ini.ReadString(s, n, "");
        }
        const std::string rendered = ini.RenderText();
        const auto again = Make("fuzz" + std::to_string(iteration) + "b.ini", rendered);
        ASSERT_EQ(TMyMemIniFile(again).RenderText(), rendered) << "iteration " << iteration;
    }
}

} // namespace

// Texts the line format cannot hold are refused before anything is stored, so that a
// value can never smuggle in a section or a key of its own.
TEST_F(MemIniFile, WriteRefusesTextsTheFormatCannotHold) {
    struct Case {
        const char* what;
        std::string section, name, value;
    };
    const std::vector<Case> refused = {
        {"CR LF in value", "S", "k", "a\r\n[Injected]\r\nkey=1"},
        {"LF in value", "S", "k", "a\n[Injected]"},
        {"lone CR in value", "S", "k", "a\rb"},
        {"comment key", "S", ";k", "v"},
        {"section-like key", "S", "[k]", "v"},
        {"= in key", "S", "a=b", "v"},
        {"empty key", "S", "", "v"},
        {"blank around key", "S", " k", "v"},
        {"break in key", "S", "k\nx", "v"},
        {"] in section", "S]x", "k", "v"},
        {"break in section", "S\n[T", "k", "v"},
        {"empty section", "", "k", "v"},
        {"leading blank in value", "S", "k", " v"},
        {"trailing blank in value", "S", "k", "v "},
        {"trailing tab in value", "S", "k", "v\t"},
        {"blank value", "S", "k", " "},
    };
    const auto file = Path("refuse.ini");
    TMyMemIniFile ini(file);
    ini.WriteString("S", "keep", "1");
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(ini.WriteString(c.section, c.name, c.value), foundation::IniValueError);
    }
    ini.UpdateFile();
    TMyMemIniFile back(file);
    Lines sections;
    back.ReadSections(sections);
    EXPECT_EQ(sections, Lines{"S"});
    EXPECT_EQ(Section(back, "S"), Lines{"keep=1"});
}

TEST_F(MemIniFile, AcceptedAwkwardTextsComeBackAsWritten) {
    const std::vector<std::pair<std::string, std::string>> kept = {
        {"k;", "a;b"}, {"k[1]", "[x]"}, {"k", "a=b=c"}, {"e", ""}, {"tab", "a\tb"}, {"semi", ";x"},
        {"inner", "a  b"}};
    const auto file = Path("kept.ini");
    {
        TMyMemIniFile ini(file);
        for (const auto& [k, v] : kept) ini.WriteString("S", k, v);
        ini.UpdateFile();
    }
    TMyMemIniFile back(file);
    for (const auto& [k, v] : kept) EXPECT_EQ(back.ReadString("S", k, "?"), v) << k;
}
