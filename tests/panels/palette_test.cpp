// Palette files: the byte-exact round trip, a JASC (Paint Shop Pro) palette imported,
// .cpl lists, the colours of a style sheet, the sorts, an unwritable file, and what a
// palette colour inserts.
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "panels/palette.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;
using namespace panels;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;
using V = std::vector<AnsiString>;

class PaletteTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
};

TEST_F(PaletteTest, PaletteFilesRoundTripByteForByte) {
    const std::string file =
        "Orbel Software Palette Definition\r\nVersion 1.0\r\n---------------------------------\r\n"
        "255 128 0\r\n0 0 0\r\n255 255 255\r\n18 52 86\r\n";
    WriteFileBytes(env.Root() / "a.pal", file);
    const V colours = LoadPaletteFile((env.Root() / "a.pal").string());
    EXPECT_EQ(colours, (V{"FF8000", "000000", "FFFFFF", "123456"}));
    ASSERT_TRUE(SavePaletteFile((env.Root() / "b.pal").string(), colours));
    EXPECT_EQ(ReadFileBytes(env.Root() / "b.pal"), file);
}

TEST_F(PaletteTest, JascPaletteImportAndOtherLines) {
    // A Paint Shop Pro palette: format, version, count, then the colours.
    const std::string jasc = "JASC-PAL\r\n0100\r\n4\r\n255 0 0\r\n0 255 0\r\nbad line\r\n0 0 255\r\n255 255 255\r\n";
    WriteFileBytes(env.Root() / "psp.pal", jasc);
    EXPECT_EQ(LoadPaletteFile((env.Root() / "psp.pal").string()), (V{"FF0000", "00FF00", "0000FF", "FFFFFF"}));
    // Numbers above 255 or a fourth number give no colour.
    EXPECT_EQ(ReadPaletteText("a\nb\nc\n300 0 0\n1 2 3 4\n1 2 3\n", false), (V{"010203"}));
    EXPECT_EQ(ReadPaletteText("FF8800\nf80\nxyz\n", true), (V{"FF8800", "FF8800"}));
    EXPECT_TRUE(LoadPaletteFile((env.Root() / "missing.pal").string()).empty());
}

TEST_F(PaletteTest, AFileThatCannotBeWrittenIsReported) {
    // A folder that is a file: no rights get a file written there.
    WriteFileBytes(env.Root() / "Palette", "not a folder");
    EXPECT_FALSE(SavePaletteFile((env.Root() / "Palette" / "x.pal").string(), {"FF0000"}));
}

TEST_F(PaletteTest, StyleSheetColoursAndSorts) {
    EXPECT_EQ(CssTextColours("a { color: red; border: 1px solid #0f0 } p { background: rgb(0, 0, 255) url(x.png); "
                             "color: #FF0000 }"),
              (V{"0000FF", "00FF00", "FF0000"}));
    V colours = {"FFFFFF", "000000", "808080"};
    SortPaletteColours(colours, true);
    EXPECT_EQ(colours, (V{"000000", "808080", "FFFFFF"}));
    colours = {"0000FF", "FF0000", "00FF00"};
    SortPaletteColours(colours, false);
    EXPECT_EQ(colours, (V{"FF0000", "00FF00", "0000FF"}));
}

TEST_F(PaletteTest, WhatAColourInserts) {
    TPaletteInsertion in = PaletteInsertion("FF8800", "", true, true, true, false);
    EXPECT_EQ(in.Before, "#F80");
    in = PaletteInsertion("FF8800", "", false, true, true, false);
    EXPECT_EQ(in.Before, "#FF8800");
    in = PaletteInsertion("FF8800", "#abc", false, true, true, false);
    EXPECT_TRUE(in.ReplaceSelection);
    EXPECT_EQ(in.Before, "#FF8800");
    in = PaletteInsertion("FF8800", "text", false, true, true, true);
    EXPECT_EQ(in.Before, "<SPAN STYLE=\"color: #FF8800\">");
    EXPECT_EQ(in.After, "</SPAN>");
    in = PaletteInsertion("FF8800", "text", false, true, false, false);
    EXPECT_EQ(in.Before, "<div style=\"color: #FF8800\">");
}

} // namespace
