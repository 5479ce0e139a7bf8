#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "foundation/user_data_folder.h"
#include "tools/macro_code.h"
#include "tools/macro_hot_keys.h"

using namespace tools;
using documents::Txt;
namespace fs = std::filesystem;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

namespace {

class MacroFiles : public vorlan::test::IsolatedTest {
protected:
    AnsiString Path(const std::string& relative) const { return (env.UserDataDir() / relative).string(); }
    AnsiString Write(const std::string& relative, const std::string& bytes) const {
        WriteFileBytes(env.UserDataDir() / relative, bytes);
        return Path(relative);
    }
};

// The fixture is Windows-1250 text with CR LF breaks as the editor writes it.
TEST_F(MacroFiles, Cp1250FileRoundTripsByteForByte) {
    const std::string original = ReadFileBytes(vorlan::test::DataPath("templates/page_header.mcd"));
    TMacroCode code;
    code.OpenCurrent(Write("a/page_header.mcd", original));
    EXPECT_EQ(code.GetName(), Txt("Nagłówek źródła"));
    EXPECT_EQ(code.GetLeftSideText(), Txt("<div class=\"%pvar%Klasa%pvar%\">\r\n  <p>Zażółć\t"));
    EXPECT_EQ(code.GetCenterText(), Txt("gęślą jaźń"));
    EXPECT_EQ(code.GetVariableValue(0, false), Txt("ramka główna"));
    EXPECT_TRUE(code.GetVariableHidden(1));
    EXPECT_EQ(code.GetLeftSide(), Txt("<div class=\"ramka główna\">\r\n  <p>Zażółć\t"));
    EXPECT_EQ(code.GetRightSide(), Txt("</p>\r\n<hr>\r\n<small>© #FF0000</small></div>"));

    // Saved into a new file it gives the same bytes; saved over itself too.
    TCurrentMacroCode copy;
    copy.fileName = Path("a/page_header.mcd");
    copy.LoadFromFile();
    copy.fileName = Path("b/copy.mcd");
    fs::create_directories(env.UserDataDir() / "b");
    copy.SaveToFile();
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "b/copy.mcd"), original);
    code.SaveCurrent();
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "a/page_header.mcd"), original);
}

// A template saved as a whole replaces its file's content and touches nothing else in the
// folder: a file of the user's named after it with ".new~" stays as it was (the save needs no
// second name of its own), and another file of the template goes only after the write.
TEST_F(MacroFiles, ATemplateWrittenWholeTouchesNoOtherFileOfTheFolder) {
    const AnsiString target = Write("t/page.mcd", "[extra]\r\nkept=no\r\n");
    const AnsiString users = Write("t/page.mcd.new~", "the user's own notes");
    const AnsiString old = Write("t/old.mcd", "[data]\r\nname=old\r\n");
    TCurrentMacroCode code;
    code.fileName = target;
    code.name = "page";
    code.leftSide = "<b>";
    WriteTemplateReplacing(code, old);
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "t/page.mcd.new~"), "the user's own notes");
    EXPECT_FALSE(fs::exists(env.UserDataDir() / "t/old.mcd"));
    TCurrentMacroCode back;
    back.fileName = target;
    back.LoadFromFile();
    EXPECT_EQ(back.name, "page");
    EXPECT_EQ(back.leftSide, "<b>");
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "t/page.mcd").find("[extra]"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(env.UserDataDir() / "t")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"page.mcd", "page.mcd.new~"}));
}

TEST_F(MacroFiles, EscapesOfPartsAndValues) {
    // Parts: two lines, leading blanks and a tab make one line; literal "#32" reads as a blank.
    EXPECT_EQ(EscapeMacroText("a\r\n  b\tc"), "a#31#01#32#32b#9tabc");
    EXPECT_EQ(UnescapeMacroText("x#32y", true), "x y");
    // Capital escapes: a part takes them, a value keeps them literally.
    EXPECT_EQ(UnescapeMacroText("a#9TAB#31#01", true), "a\t\r\n");
    EXPECT_EQ(UnescapeMacroText("a#9TAB", false), "a#9TAB");
    // A lone LF would split the file's line: it is written as a line break.
    EXPECT_EQ(EscapeMacroText("a\nb"), "a#31#01b");
}

// A "#" that looks like an escape comes back as written; other ones are written as they are.
TEST_F(MacroFiles, HashSignsComeBackAsWritten) {
    for (const char* text : {"color: #32CD32", "#9tab#31#01", "a #35hash b", "##32", "#3 x", "#31\r\n"})
        for (const bool part : {true, false}) {
            EXPECT_EQ(UnescapeMacroText(EscapeMacroText(text), part), text) << text;
        }
    EXPECT_EQ(EscapeMacroText("#FF0000 #1"), "#FF0000#32#1");
    // Through a template's file: a value and a part holding a colour.
    TMacroCode code;
    code.OpenCurrent(Write("c.mcd", "[macrocode_data]\r\nname=C\r\nvariablescount=1\r\n\r\n[macro_variable_1]\r\nname=k\r\ntype=9\r\n"));
    code.SetVariableValue(0, "#32CD32");
    code.SetLeftSide("<p style=\"color: #32CD32\">");
    code.SaveCurrent();
    TMacroCode back;
    back.OpenCurrent(Path("c.mcd"));
    EXPECT_EQ(back.GetVariableValue(0, false), "#32CD32");
    EXPECT_EQ(back.GetLeftSideText(), "<p style=\"color: #32CD32\">");
}

// A count the file cannot hold: no more entries than the file has bytes.
TEST_F(MacroFiles, CountsAreBoundByTheFileSize) {
    for (const char* count : {"20000000", "2147483647"}) {
        const std::string bytes = std::string("[macrocode_data]\r\nname=T\r\nvariablescount=") + count + "\r\nblockscount=" + count + "\r\n";
        const AnsiString path = Write("big.mcd", bytes);
        TMacroCode code;
        ASSERT_NO_THROW(code.OpenCurrent(path));
        EXPECT_LE(code.GetVariablesCount(), static_cast<int>(bytes.size())) << count;
        EXPECT_LE(code.GetBlocksCount(), static_cast<int>(bytes.size())) << count;
    }
}

TEST_F(MacroFiles, MissingSectionsReadAsDefaults) {
    TMacroCode code;
    code.OpenCurrent(Write("t.mcd",
                           "[macrocode_data]\r\nname=T\r\nvariablescount=2\r\nblockscount=1\r\n\r\n"
                           "[macro_variable_1]\r\nname=a\r\nvalue=1\r\ntype=4\r\n"));
    ASSERT_EQ(code.GetVariablesCount(), 2);
    EXPECT_EQ(code.GetVariableName(1), "");
    EXPECT_EQ(code.GetVariableType(1), 0);
    EXPECT_FALSE(code.GetVariableHidden(1));
    EXPECT_TRUE(code.GetBlockActive(0));
}

// The kinds of a part's line breaks: named in the file by their numbers when not CR LF, read
// back only by a part with as many breaks; a file without the key reads every break as the
// usual one, as it always did. On the way into a document each such break has its mark.
TEST_F(MacroFiles, BreaksOfTheirOwnKindAreNamedInTheFile) {
    const std::string kinds{'\0', '\x03', '\x02'};  // usual, LF, CR
    TCurrentMacroCode code;
    code.fileName = Path("k/breaks.mcd");
    fs::create_directories(env.UserDataDir() / "k");
    code.name = "Breaks";
    code.center = "a\r\nb\r\nc\r\nd";
    code.centerBreaks = kinds;
    code.leftSide = "x\r\ny";
    code.leftBreaks = kinds;  // a part with fewer breaks keeps none
    code.SaveToFile();
    const std::string file = ReadFileBytes(env.UserDataDir() / "k/breaks.mcd");
    EXPECT_NE(file.find("center=a#31#01b#31#01c#31#01d\r\ncenter_breaks=2:LF,3:CR\r\n"), std::string::npos) << file;
    EXPECT_EQ(file.find("left_side_breaks"), std::string::npos) << file;

    TMacroCode read;
    read.OpenCurrent(code.fileName);
    EXPECT_EQ(read.GetCenterBreaks(), kinds);
    EXPECT_EQ(read.GetLeftSideBreaks(), "");
    const AnsiString marked = read.GetCenterMarked();
    EXPECT_EQ(marked, "a\r\nb\x04\r\nc\x03\r\nd");
    std::string taken;
    EXPECT_EQ(TakeBreakMarks(marked, taken), "a\r\nb\r\nc\r\nd");
    EXPECT_EQ(taken, kinds);

    // Without the key, or with numbers past the part's breaks, every break is the usual one.
    for (const char* key : {"", "center_breaks=7:LF\r\n", "center_breaks=2:XX\r\n"}) {
        SCOPED_TRACE(key);
        const AnsiString old = Write("k/old.mcd", std::string("[macrocode_data]\r\nname=Old\r\nleft_side=\r\nright_side=\r\n"
                                                              "center=a#31#01b\r\n") + key + "type=0\r\n");
        TMacroCode older;
        older.OpenCurrent(old);
        EXPECT_EQ(older.GetCenterBreaks(), "");
        EXPECT_EQ(older.GetCenterMarked(), "a\r\nb");
    }
}

TEST(MacroCodeClosed, DefaultsWithoutTemplate) {
    TMacroCode code;
    EXPECT_EQ(code.GetVariableType(0), vkText);
    EXPECT_TRUE(code.GetBlockActive(0));
    EXPECT_TRUE(code.GetVariableHidden(0));
    EXPECT_EQ(code.GetLeftSide(), "");
    EXPECT_THROW(code.SaveCurrent(), foundation::Error);
}

// ---- substitution ----

struct Substitution {
    const char* name;
    uint8_t kind;
    const char* value;
    const char* part;
    const char* expected;  // "" with today: today's date
};

class SubstitutionTable : public MacroFiles, public ::testing::WithParamInterface<Substitution> {};

TEST_P(SubstitutionTable, ReplacesMarker) {
    const Substitution& c = GetParam();
    TMacroCode code;
    code.OpenCurrent(Path("cat/x.mcd"));
    code.SetExpandRelativePaths(true);
    code.SetVariablesCount(1);
    code.SetVariableName(0, "Kolor");
    code.SetVariableType(0, c.kind);
    code.SetVariableValue(0, Txt(c.value));
    code.SetLeftSide(Txt(c.part));
    const std::string want = c.expected;
    const AnsiString expected = want == "today" ? TodayMacroDate() : want[0] == '@' ? Path(want.substr(2)) : Txt(c.expected);
    EXPECT_EQ(code.GetLeftSide(), expected);
}

const Substitution kSubstitutions[] = {
    {"ColourName", vkColor, "clRed", "%pvar%Kolor%pvar%", "#FF0000"},
    {"NameCaseCounts", vkColor, "clRed", "%pvar%kolor%pvar%", "%pvar%kolor%pvar%"},
    {"ColourHexNumber", vkColor, "$00FF8000", "%pvar%Kolor%pvar%", "#0080FF"},
    {"ColourDecimal", vkColor, "255", "%pvar%Kolor%pvar%", "#FF0000"},
    {"NoColourIsBlack", vkColor, "clNone", "%pvar%Kolor%pvar%", "#000000"},
    {"ColourNonsenseIsBlack", vkColor, "zielonkawy", "%pvar%Kolor%pvar%", "#000000"},
    {"ListFirstLine", vkList, "a\r\nb\r\n", "[%pvar%Kolor%pvar%]", "[a]"},
    {"EmptyList", vkList, "", "[%pvar%Kolor%pvar%]", "[]"},
    {"Number", vkNumber, "42", "%pvar%Kolor%pvar%", "42"},
    {"NumberNotWhole", vkNumber, "12x", "%pvar%Kolor%pvar%", "0"},
    {"DateNormalised", vkDate, "1.2.2024", "%pvar%Kolor%pvar%", "01.02.2024"},
    {"DateBadIsToday", vkDate, "abc", "%pvar%Kolor%pvar%", "today"},
    {"LinkExpanded", vkImageLink, "img/a.png", "%pvar%Kolor%pvar%", "@/cat/img/a.png"},
    {"LinkWithDotsFolded", vkDocLink, "../b/./c.htm", "%pvar%Kolor%pvar%", "@/b/c.htm"},
    {"LinkWithSchemeKept", vkImageLink, "http://x/a.png", "%pvar%Kolor%pvar%", "http://x/a.png"},
    {"TextUnchanged", vkText, "zażółć", "<%pvar%Kolor%pvar%>", "<zażółć>"},
    {"EveryOccurrence", vkText, "x", "%pvar%Kolor%pvar%-%pvar%Kolor%pvar%", "x-x"},
    {"UndefinedMarkerStays", vkText, "x", "%pvar%Inna%pvar%", "%pvar%Inna%pvar%"},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SubstitutionTable, ::testing::ValuesIn(kSubstitutions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MacroFiles, LinkExpansionUsesTheTemplatesFolder) {
    TMacroCode code;
    code.OpenCurrent(Path("cat/x.mcd"));
    code.SetExpandRelativePaths(true);
    code.SetVariablesCount(1);
    code.SetVariableName(0, "g");
    code.SetVariableType(0, vkImageLink);
    code.SetVariableValue(0, "img/a.png");
    EXPECT_EQ(code.GetVariableValue(0, false), Path("cat/img/a.png"));
    code.SetExpandRelativePaths(false);
    EXPECT_EQ(code.GetVariableValue(0, false), "img/a.png");
}

TEST_F(MacroFiles, BlocksInOrderThenVariables) {
    TMacroCode code;
    code.OpenCurrent(Path("b.mcd"));
    code.SetBlocksCount(3);
    code.SetBlockName(0, "first");
    code.SetBlockValue(0, "[%pblock%second%pblock%|%pblock%zero%pblock%|%pvar%v%pvar%]");
    code.SetBlockActive(0, true);
    code.SetBlockName(1, "second");
    code.SetBlockValue(1, "S");
    code.SetBlockActive(1, true);
    code.SetBlockName(2, "zero");
    code.SetBlockValue(2, "Z");
    code.SetBlockActive(2, false);
    code.SetVariablesCount(1);
    code.SetVariableName(0, "v");
    code.SetVariableType(0, vkText);
    code.SetVariableValue(0, "V");
    code.SetLeftSide("%pblock%first%pblock%%pblock%zero%pblock%");
    // A later block inside an earlier one is replaced, the inactive one removed, the variable
    // inside the block text replaced too.
    EXPECT_EQ(code.GetLeftSide(), "[S||V]");
    // A block referring to one defined before it keeps that marker.
    code.SetBlockValue(1, "%pblock%first%pblock%");
    code.SetLeftSide("%pblock%second%pblock%");
    EXPECT_EQ(code.GetLeftSide(), "%pblock%first%pblock%");
}

TEST(MacroColours, StoredTextOfARow) {
    EXPECT_EQ(MacroColorToText(0x0000FF), "clRed");
    EXPECT_EQ(MacroColorToText(kMacroNoColor), "clNone");
    EXPECT_EQ(MacroColorToText(0x123456), "$00123456");
    EXPECT_EQ(MacroColorFromText("$00123456"), 0x123456);
}

// ---- copying with linked files ----

TEST_F(MacroFiles, CopyKeepsSubPathsAndMoveSparesSharedFiles) {
    WriteFileBytes(env.UserDataDir() / "src/gfx/logo.png", "L");
    WriteFileBytes(env.UserDataDir() / "src/gfx/shared.png", "S");
    WriteFileBytes(env.UserDataDir() / "outside.png", "O");
    auto makeTemplate = [&](const std::string& file, std::vector<std::string> links) {
        TMacroCode t;
        t.OpenCurrent(Path(file));
        t.SetName(file);
        t.SetLeftSide("x");
        t.SetVariablesCount(static_cast<int>(links.size()));
        for (size_t i = 0; i < links.size(); ++i) {
            t.SetVariableName(static_cast<int>(i), "v" + std::to_string(i));
            t.SetVariableType(static_cast<int>(i), vkImageLink);
            t.SetVariableValue(static_cast<int>(i), links[i]);
        }
        t.SaveCurrent();
    };
    makeTemplate("src/a.mcd", {"gfx/logo.png", "gfx\\shared.png", "../outside.png", Path("outside.png")});
    makeTemplate("src/b.mcd", {"gfx/shared.png"});

    TMacroCode code;
    code.OpenCurrent(Path("src/a.mcd"));
    code.CopyTemplateFiles(Path("dst"), true);
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "dst/a.mcd"));
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "dst/gfx/logo.png"), "L");
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "dst/gfx/shared.png"));
    // Nothing outside the template's folder travels, by ".." or by an absolute path.
    EXPECT_FALSE(fs::exists(env.UserDataDir() / "dst/outside.png"));
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "outside.png"));
    // Moved: its own files go, the file template b still names stays.
    EXPECT_FALSE(fs::exists(env.UserDataDir() / "src/a.mcd"));
    EXPECT_FALSE(fs::exists(env.UserDataDir() / "src/gfx/logo.png"));
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "src/gfx/shared.png"));
}

// A linked file that the target category holds already with other contents is asked
// about; kept, it stays in both folders (also when moving), the same contents ask nothing.
TEST_F(MacroFiles, MoveAsksBeforeReplacingALinkedFileOfTheTarget) {
    WriteFileBytes(env.UserDataDir() / "src/gfx/logo.png", "new");
    WriteFileBytes(env.UserDataDir() / "src/gfx/same.png", "S");
    WriteFileBytes(env.UserDataDir() / "dst/gfx/logo.png", "old");
    WriteFileBytes(env.UserDataDir() / "dst/gfx/same.png", "S");
    TMacroCode t;
    t.OpenCurrent(Path("src/a.mcd"));
    t.SetName("a");
    t.SetLeftSide("x");
    t.SetVariablesCount(2);
    for (int i = 0; i < 2; ++i) {
        t.SetVariableName(i, "v" + std::to_string(i));
        t.SetVariableType(i, vkImageLink);
    }
    t.SetVariableValue(0, "gfx/logo.png");
    t.SetVariableValue(1, "gfx/same.png");
    t.SaveCurrent();
    std::vector<AnsiString> asked;
    TMacroCode code;
    code.OpenCurrent(Path("src/a.mcd"));
    code.CopyTemplateFiles(Path("dst"), true, [&](const AnsiString& target) { return asked.push_back(target), false; });
    EXPECT_EQ(asked, (std::vector<AnsiString>{Path("dst/gfx/logo.png")}));
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "dst/gfx/logo.png"), "old");
    EXPECT_EQ(ReadFileBytes(env.UserDataDir() / "src/gfx/logo.png"), "new");
    EXPECT_TRUE(fs::exists(env.UserDataDir() / "dst/a.mcd"));
}

// ---- default template, folders ----

TEST_F(MacroFiles, DefaultTemplateVanishesWithItsFile) {
    TMacroDefaultTemplate def;
    def.FileName = Path("mcdeftempl.mch");
    EXPECT_EQ(def.GetPath(), "");
    const AnsiString file = Write("t.mcd", "[macrocode_data]\r\nname=t\r\n");
    def.SetPath(file);
    EXPECT_EQ(def.GetPath(), file);
    fs::remove(env.UserDataDir() / "t.mcd");
    EXPECT_EQ(def.GetPath(), "");
}

// ---- hot keys ----

class HotKeys : public MacroFiles {
protected:
    TMacroHotKeys keys;
    void SetUp() override { keys.FileName = Path("mchotkeys.mch"); }
    std::string File() const { return ReadFileBytes(env.UserDataDir() / "mchotkeys.mch"); }
};

TEST_F(HotKeys, DeleteRenumbersWithoutGaps) {
    keys.AddHotKey("/t/a.mcd", "A", kHotKeyCtrl | 'A');
    keys.AddHotKey("/t/b.mcd", "B", kHotKeyCtrl | 'B');
    keys.AddHotKey("/t/c.mcd", "C", kHotKeyCtrl | 'C');
    ASSERT_TRUE(keys.DeleteHotKey("/T/A.MCD", "a"));
    EXPECT_EQ(File(),
              "[general]\r\nhotkeyscount=2\r\n\r\n"
              "[macro_hotkey_1]\r\npath=/t/b.mcd\r\nmacroname=B\r\nhotkey=16450\r\n\r\n"
              "[macro_hotkey_2]\r\npath=/t/c.mcd\r\nmacroname=C\r\nhotkey=16451\r\n\r\n");
    // The last binding goes with its section; a missing one changes nothing.
    ASSERT_TRUE(keys.DeleteHotKey("/t/c.mcd", "C"));
    const std::string before = File();
    EXPECT_EQ(before.find("macro_hotkey_2"), std::string::npos);
    EXPECT_FALSE(keys.DeleteHotKey("/t/x.mcd", "X"));
    EXPECT_EQ(File(), before);
}

TEST_F(HotKeys, LookUpsSetAndRename) {
    keys.AddHotKey("/t/a.mcd", "A", kHotKeyCtrl | 'K');
    keys.AddHotKey("/t/b.mcd", "B", kHotKeyCtrl | 'K');
    keys.AddHotKey("/t/c.mcd", "C", kHotKeyShift | 'K');
    AnsiString path, name;
    ASSERT_TRUE(keys.FindHotKey(kHotKeyCtrl | 'K', path, name));
    EXPECT_EQ(name, "A");  // the first in the file
    ASSERT_TRUE(keys.FindHotKey(kHotKeyShift | 'K', path, name));
    EXPECT_EQ(name, "C");
    EXPECT_FALSE(keys.FindHotKey(kHotKeyAlt | 'K', path, name));
    keys.SetHotKey("/t/b.mcd", "b", kHotKeyAlt | 'B');
    EXPECT_EQ(keys.GetHotKey("/T/B.mcd", "B"), kHotKeyAlt | 'B');
    keys.SetHotKey("/t/d.mcd", "D", 'D');
    EXPECT_EQ(keys.Items().size(), 4u);
    keys.RenameHotKeyPath("/t/d.MCD", "/u/d.mcd");
    EXPECT_EQ(keys.GetHotKey("/u/d.mcd", "D"), 'D');
    // A value beyond 16 bits is taken modulo 65536.
    WriteFileBytes(env.UserDataDir() / "mchotkeys.mch",
                   "[general]\r\nhotkeyscount=1\r\n[macro_hotkey_1]\r\npath=p\r\nmacroname=n\r\nhotkey=65601\r\n");
    EXPECT_EQ(keys.GetHotKey("p", "n"), 65);
}

TEST(HotKeyText, NamesAndCodes) {
    EXPECT_EQ(TextToHotKey("ctrl+B"), kHotKeyCtrl | 'B');
    EXPECT_EQ(TextToHotKey("shift+ctrl+alt+F5"), kHotKeyShift | kHotKeyCtrl | kHotKeyAlt | 116);
    EXPECT_EQ(TextToHotKey("alt+,"), kHotKeyAlt | 188);
    EXPECT_EQ(TextToHotKey(""), 0);
    EXPECT_EQ(TextToHotKey("ctrl+"), 0);
    EXPECT_EQ(HotKeyToText(kHotKeyShift | kHotKeyCtrl | 'J'), "Shift+Ctrl+J");
    EXPECT_EQ(HotKeyToText(kHotKeyAlt | 46), "Alt+DEL");
    EXPECT_EQ(HotKeyKeyNames().size(), 26u + 10 + 12 + 15);
}

} // namespace
