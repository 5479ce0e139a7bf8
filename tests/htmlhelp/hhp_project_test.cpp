#include <gtest/gtest.h>

#include <random>

#include "htmlhelp/hhp_project.h"
#include "common/isolated_env.h"

using namespace htmlhelp;

namespace {

class HhpProjectTest : public vorlan::test::IsolatedTest {
protected:
    AnsiString Folder() const { return env.Root().string(); }
};

} // namespace

TEST_F(HhpProjectTest, NewProjectWithOnlyACompiledFileIsWrittenExactly)
{
    THHProject p;
    p.CompiledFile = "a.chm";
    EXPECT_EQ(BuildProjectText(p, Folder()),
              "[OPTIONS]\r\n"
              "Compatibility=1.1 or later\r\n"
              "Compiled file=a.chm\r\n"
              "Language=0x415 Polish\r\n"
              "Display compile progress=No\r\n"
              "Full-text search=Yes\r\n"
              "\r\n"
              "\r\n\r\n\r\n\r\n");
    EXPECT_EQ(BuildProjectText(p, Folder() + "/missing"), "");
}

TEST_F(HhpProjectTest, OptionsAreWrittenInOrderAndReadBack)
{
    THHProject p;
    p.CompiledFile = "out.chm";
    p.Title = "Pomoc";
    p.DefaultTopic = "index.htm";
    p.Font = "Tahoma,10";
    p.Charset = "238,  EASTEUROPE";
    p.ErrorLogFile = "log.txt";
    p.ContentsFile = "toc.hhc";
    p.IndexFile = "idx.hhk";
    p.AutoContents = true;
    p.AutoContentsLevel = 3;
    p.KeywordsFromFiles = true;
    p.Flat = true;
    p.EnhancedDecompilation = true;
    p.FullTextSearch = false;
    p.StopListFile = "stop.stp";
    p.BinaryIndex = false;
    p.BinaryContents = true;
    p.Windows.Add("main");
    p.DefaultWindow = "main";
    p.Files = {"index.htm", "sub/a b.htm"};
    p.Aliases = {"IDH_A=index.htm", "#include alias.h"};
    p.Map = {"#include map.h"};
    p.TextPopups = {"popups.txt"};
    p.MergeFiles = {"other.chm"};

    const AnsiString text = BuildProjectText(p, Folder());
    EXPECT_NE(text.find("Default window=main\r\nDefault font=Tahoma,10,238\r\n"), AnsiString::npos);
    EXPECT_NE(text.find("Auto TOC=3\r\nAuto Index=Yes\r\nFlat=Yes\r\nEnhanced decompilation=Yes\r\n"
                        "Full text search stop list file=stop.stp\r\nBinary index=No\r\nBinary TOC=Yes\r\n"),
              AnsiString::npos);
    EXPECT_EQ(text.find("Full-text search"), AnsiString::npos);

    const THHProject back = ParseProjectText(text);
    EXPECT_EQ(BuildProjectText(back, Folder()), text);
    EXPECT_FALSE(back.FullTextSearch);
    EXPECT_EQ(back.Font, "Tahoma,10");
    EXPECT_EQ(back.Charset, "238,  EASTEUROPE");
    EXPECT_EQ(back.DefaultWindow, "main");
    EXPECT_EQ(back.Files, p.Files);
    EXPECT_EQ(back.MergeFiles, p.MergeFiles);
}

TEST_F(HhpProjectTest, CompatibilityAndBinarySwitches)
{
    THHProject p;
    p.Compatibility = THHCompatibility::V10;
    p.BinaryIndex = false;
    p.BinaryContents = true;
    const AnsiString text = BuildProjectText(p, Folder());
    EXPECT_NE(text.find("Compatibility=1.0\r\n"), AnsiString::npos);
    EXPECT_EQ(text.find("Binary"), AnsiString::npos);

    // The value quick help writes reads as 1.0; a missing key as 1.1 or later.
    EXPECT_EQ(ParseProjectText("[OPTIONS]\r\nCompatibility=1.1\r\n").Compatibility, THHCompatibility::V10);
    EXPECT_EQ(ParseProjectText("[OPTIONS]\r\nTitle=x\r\n").Compatibility, THHCompatibility::V11OrLater);
}

TEST_F(HhpProjectTest, DefaultFontForms)
{
    struct Case {
        const char* font;
        const char* charset;
        const char* written;
    } cases[] = {
        {"Tahoma,10", "238,  EASTEUROPE", "Tahoma,10,238"},
        {"", "238,  EASTEUROPE", ",8,238"},
        {"Tahoma,10", "001,  DEFAULT", "Tahoma,10,001"},
        {"", "001,  DEFAULT", ""},
    };
    for (const Case& c : cases) {
        THHProject p;
        p.Font = c.font;
        p.Charset = c.charset;
        EXPECT_EQ(DefaultFontValue(p), c.written) << c.font << "|" << c.charset;
    }
    const THHProject read = ParseProjectText("[OPTIONS]\r\nDefault font=Arial,10,238\r\n");
    EXPECT_EQ(read.Font, "Arial,10");
    EXPECT_EQ(read.Charset, "238,  EASTEUROPE");
    // A short code names its own entry, not the first entry that contains its digits.
    EXPECT_EQ(ParseProjectText("[OPTIONS]\r\nDefault font=Arial,10,1\r\n").Charset, "001,  DEFAULT");
    EXPECT_EQ(ParseProjectText("[OPTIONS]\r\nDefault font=Arial,10,0\r\n").Charset, "000,  ANSI");

    // Every set, the default one too, comes back after a save and a load.
    for (const char* charset : {"001,  DEFAULT", "000,  ANSI", "238,  EASTEUROPE"}) {
        THHProject p;
        p.Font = "Tahoma,10";
        p.Charset = charset;
        const THHProject back = ParseProjectText(BuildProjectText(p, Folder()));
        EXPECT_EQ(back.Font, "Tahoma,10");
        EXPECT_EQ(back.Charset, charset);
    }
}

TEST_F(HhpProjectTest, WindowLineIsWrittenAsTheCompilerExpects)
{
    THHWindowsList list;
    int changes = 0;
    list.OnChange = [&](THHWindowsList&) { ++changes; };
    const int index = list.Add("main");
    list[index].Caption = "Help";
    list[index].TocUrl = "toc.hhc";
    EXPECT_EQ(list[index].DefinitionText(),
              "\"Help\",\"toc.hhc\",,,,,,,,0x62520,150,0x3046,[200,200,700,600],0x10000000,0x00,,,,,0");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(list.GetNamesText(), "main\r\n");
    EXPECT_EQ(list.IndexOf("Main"), -1);  // names compare exactly
    EXPECT_TRUE(list.Delete("main"));
    EXPECT_FALSE(list.Delete("main"));
    EXPECT_EQ(changes, 2);
}

TEST_F(HhpProjectTest, WindowLineReadsEveryField)
{
    THHWindowSettings w("w");
    w.Caption = "Pomoc, strona";
    w.TocUrl = "toc.hhc";
    w.IndexUrl = "idx.hhk";
    w.DefaultTopic = "a.htm";
    w.HomeUrl = "home.htm";
    w.Jump1Url = "http://x";
    w.Jump1Text = "J1";
    w.Jump2Url = "j2.htm";
    w.Jump2Text = "J2";
    w.SetRect(10, 20, 500, 400);
    w.SetNavPane(false, 222, true, false, true, 2, true, true, 3, false, false, true);
    w.RememberPosition = false;
    w.Buttons = 0x3FFFFF;
    w.Style = 0x1000 | 0x4000;
    w.ExStyle = 0x7FF;
    const AnsiString line = w.DefinitionText();
    EXPECT_NE(line.find("[10,20,510,420]"), AnsiString::npos);

    THHWindowSettings back("w");
    back.ReadDefinition(line);
    EXPECT_EQ(back.DefinitionText(), line);
    EXPECT_EQ(back.Caption, "Pomoc, strona");
    EXPECT_EQ(back.Width, 500);
    EXPECT_EQ(back.Height, 400);
    EXPECT_EQ(back.NavPaneWidth, 222);
    EXPECT_TRUE(back.NavPaneClosed);
    EXPECT_EQ(back.DefaultTab, 3);
    EXPECT_EQ(back.TabPosition, 2);
    EXPECT_EQ(back.Buttons, 0x3FFFFFu);
    EXPECT_EQ(back.ExStyle, 0x7FF);
    // An overlapped window's number also holds the border, frames and both boxes.
    EXPECT_EQ(back.Style, 0x1000 | 0x4000 | 0x400 | 0x800 | 0x2000 | 0x1 | 0x4);
}

TEST_F(HhpProjectTest, ShortAndBrokenWindowLinesKeepDefaults)
{
    THHWindowSettings w("w");
    w.ReadDefinition("\"Cap\",,,,,,,,,zz,abc,0x00,[1,2,3]");
    EXPECT_EQ(w.Caption, "Cap");
    EXPECT_FALSE(w.NavPaneOn);  // not a number: no bits
    EXPECT_EQ(w.NavPaneWidth, 150);
    EXPECT_EQ(w.Left, 200);
    EXPECT_EQ(w.Width, 500);
    EXPECT_EQ(w.Style, 0);

    const THHProject p = ParseProjectText("[WINDOWS]\r\nempty=\r\nmain=\"A\",,,,,,,,,0x62520\r\n");
    ASSERT_EQ(p.Windows.Count(), 1);
    EXPECT_EQ(p.Windows[0].Name, "main");
}

TEST_F(HhpProjectTest, ListSectionsEndOnlyAtRealSectionHeaders)
{
    const THHProject p = ParseProjectText("[OPTIONS]\r\nCompiled file=a.chm\r\n\r\n"
                                          "[FILES]\r\nimg\\[1].gif\r\n  \r\n a.htm\r\n[ALIAS]\r\nX=a.htm\r\n"
                                          "  [MAP]  \r\n#include m.h\r\n");
    EXPECT_EQ(p.Files, (std::vector<AnsiString>{"img\\[1].gif", " a.htm"}));
    EXPECT_EQ(p.Aliases, (std::vector<AnsiString>{"X=a.htm"}));
    EXPECT_EQ(p.Map, (std::vector<AnsiString>{"#include m.h"}));
}

TEST_F(HhpProjectTest, UnknownKeysAndSectionsSurviveARewrite)
{
    const AnsiString original = "[OPTIONS]\r\nCompiled file=a.chm\r\nCreate CHI file=No\r\n; comment\r\n\r\n"
                                "[INFOTYPES]\r\nkind:one\r\n\r\n[FILES]\r\na.htm\r\n";
    const THHProject p = ParseProjectText(original);
    const AnsiString again = BuildProjectText(p, Folder());
    EXPECT_NE(again.find("Create CHI file=No\r\n"), AnsiString::npos);
    EXPECT_NE(again.find("[INFOTYPES]\r\nkind:one\r\n"), AnsiString::npos);
    EXPECT_EQ(BuildProjectText(ParseProjectText(again), Folder()), again);
}

TEST_F(HhpProjectTest, ProjectFilesAndOptionsOnDisk)
{
    const AnsiString path = Folder() + "/p.hhp";
    THHProject p;
    EXPECT_FALSE(LoadProject(path, p));
    p.CompiledFile = "sub/out.chm";
    p.Files = {"a.htm"};
    SaveProject(p, path);
    THHProject back;
    ASSERT_TRUE(LoadProject(path, back));
    EXPECT_EQ(back.CompiledFile, "sub/out.chm");
    EXPECT_EQ(ReadProjectOption(path, "options", "COMPILED FILE"), "sub/out.chm");
    EXPECT_EQ(ReadProjectOption(path, "Options", "Title"), "");
    EXPECT_EQ(ReadProjectOption(Folder() + "/none.hhp", "Options", "Title"), "");
}

TEST_F(HhpProjectTest, RandomAndMutatedProjectsNeverCrashTheReader)
{
    THHProject p;
    p.CompiledFile = "a.chm";
    p.Windows.Add("main");
    p.Files = {"a.htm", "b/c.htm"};
    const AnsiString seed = BuildProjectText(p, Folder());
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        AnsiString text = seed;
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e) {
            const size_t pos = rng() % (text.size() + 1);
            switch (rng() % 3) {
            case 0: text.insert(pos, 1, static_cast<char>(rng() % 256)); break;
            case 1: if (pos < text.size()) text.erase(pos, 1 + rng() % 4); break;
            default: text.insert(pos, AnsiString("[],\"'=\r\n").substr(rng() % 8, 1)); break;
            }
        }
        const THHProject read = ParseProjectText(text);
        BuildProjectText(read, Folder());
    }
    AnsiString bytes;
    for (int i = 0; i < 20000; ++i)
        bytes += static_cast<char>(rng() % 256);
    ParseProjectText(bytes);
}
