// The .sch format: exact writer layout, tolerant reader, round trips of the shipped schemes.
#include <cstdint>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "editor/syntax/scheme_file.h"
#include "editor/syntax/scheme_notation.h"
#include "editor/syntax/syntax_scheme.h"
#include "platform/locations.h"

namespace editor {
namespace {

using vorlan::test::DataPath;
using vorlan::test::ReadFileBytes;
using vorlan::test::WriteFileBytes;

// Lines joined with CR LF, the file's own line break.
std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    // The last line gets its break as well, so a joined list can be compared with a whole written
    // file or with its opening lines.
    for (const std::string& l : lines) s += l + "\r\n";
    return s;
}

TEST(SchemeFile, SampleReadsAndWritesBackByteForByte) {
    const std::string sample = ReadFileBytes(DataPath("scheme/sample.sch"));
    TSyntaxScheme s;
    s.LoadFromFile(DataPath("scheme/sample.sch").string());
    EXPECT_EQ(s.Name, "CSS");
    ASSERT_EQ(s.FontTable.Count(), 2);
    EXPECT_EQ(s.FontTable[1].Font.Style, unsigned(fsItalic));
    EXPECT_FALSE(s.FontTable[1].UseDefFont);
    EXPECT_EQ(s.SyntaxBlocks[0].MultiLineCommentDelimiters.at(0).RightDelimiter, "*/");
    // LoadFromFile also upgrades old schemes, so this equality holds only while the sample carries
    // a version that the upgrade leaves alone.
    EXPECT_EQ(SchemeToText(s), sample);
}

TEST(SchemeFile, NewSchemeWritesItsOneBlock) {
    TSyntaxScheme s;
    // A fresh scheme has version 1, because the upgrade to 3 belongs to loading and not to
    // construction. Block settings at their defaults are left out, while the empty BlockDelimiters
    // and FontTable lists are still written. The end of the last item and the ">" of its list
    // share a line.
    EXPECT_EQ(SchemeToText(s), Crlf({"object TPersHolder", "  P.SyntaxBlocks = <", "    item", "      Name = 'Default'",
                                     "      ID = 0", "      BlockDelimiters = <>", "    end>", "  P.FontTable = <>",
                                     "  P.SyntaxVersion = 1", "  P.IgnoreTokenState = False", "end"}));
}

TEST(SchemeFile, StringLayout) {
    struct Case {
        std::string value;
        std::vector<std::string> lines;  // the P.Name lines
    };
    const std::string seventy(70, 'x');
    // Quotes and control characters leave the quoted part and become #codes, while bytes above 127
    // stay as they are. A value longer than 64 characters starts on the next line in pieces of 64:
    // 70 x's give 64 + 6, and 63 z's with two quotes give 63 + #39 on the first line and #39 on
    // the second.
    const Case cases[] = {
        {"It's", {"  P.Name = 'It'#39's'"}},
        {"a\r\nb", {"  P.Name = 'a'#13#10'b'"}},
        {"\t", {"  P.Name = #9"}},
        {"\xB1\xE6 ok", {"  P.Name = '\xB1\xE6 ok'"}},
        {std::string(64, 'y'), {"  P.Name = '" + std::string(64, 'y') + "'"}},
        {seventy, {"  P.Name = ", "    '" + std::string(64, 'x') + "' +", "    'xxxxxx'"}},
        // A code counts as one character of the 64.
        {std::string(63, 'z') + "''", {"  P.Name = ", "    '" + std::string(63, 'z') + "'#39 +", "    #39"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        TSyntaxScheme s;
        s.Name = c.value;
        const std::string text = SchemeToText(s);
        std::vector<std::string> head = {"object TPersHolder"};
        head.insert(head.end(), c.lines.begin(), c.lines.end());
        // Only the start is compared, since the blocks and fonts after the name are not the
        // subject. The compared part ends with a line break, so extra characters on the last
        // P.Name line would fail too.
        EXPECT_EQ(text.substr(0, Crlf(head).size()), Crlf(head));
        TSyntaxScheme back;
        SchemeFromText(text, back);
        EXPECT_EQ(back.Name, c.value);
    }
}

TEST(SchemeFile, WhatABlockWritesFollowsItsFlags) {
    TSyntaxScheme s;
    TSyntaxBlock& b = s.SyntaxBlocks[0];
    b.UseSuffixedNumbers = true;  // written with its dependant, which has no default
    // The default set is the letters and the underscore, and a block that keeps it writes no
    // FirstIdentChars line. With '$' added the whole set is written in character code order:
    // '$A-Z_a-z'.
    b.FirstIdentChars.set('$');
    std::string text = SchemeToText(s);
    EXPECT_EQ(text.find("MetaSymbol"), std::string::npos);  // nothing behind a flag that is off and empty
    EXPECT_EQ(text.find("SingleLineStringDelimiters"), std::string::npos);
    EXPECT_NE(text.find("      UseSuffixedNumbers = True\r\n      UseMultipleNumSuffixes = False\r\n"), std::string::npos);
    EXPECT_NE(text.find("      NumSuffixes = <>\r\n      FirstIdentChars = '$A-Z_a-z'\r\n    end>"), std::string::npos);

    b.UseMetaSymbol = true;
    b.MetaSymbol = '\\';
    text = SchemeToText(s);
    // UseMetaToWrapLines is already true by default, yet it is written once its flag is on.
    // Searching for the three lines as one string checks their order as well.
    EXPECT_NE(text.find("      UseMetaSymbol = True\r\n      UseMetaToWrapLines = True\r\n      MetaSymbol = '\\'\r\n"),
              std::string::npos);
}

// Switching a flag off in the scheme editor hides its settings; saving must keep them, so
// switching it back on finds them again.
TEST(SchemeFile, PropertiesBehindSwitchedOffFlagsRoundTrip) {
    TSyntaxScheme s;
    TSyntaxBlock& b = s.SyntaxBlocks[0];
    // From here on values are set while switches they depend on, such as UseMetaSymbol, stay off.
    // Pairs and single tokens get different FontIDs, 2 and 3, so a mix-up between lists would
    // show.
    b.MetaSymbol = '\\';
    b.UseMetaToWrapLines = false;
    b.LineDirectivePrefix = "#";
    b.UseMultipleNumSuffixes = true;
    b.UsePSNumComposition = true;
    TBlockToken pair;
    pair.FontID = 2;
    pair.LeftDelimiter = "/*";
    pair.RightDelimiter = "*/";
    TLineToken single;
    single.FontID = 3;
    single.LeftDelimiter = "//";
    b.SingleLineCommentDelimiters = {single};
    b.MultiLineCommentDelimiters = {pair};
    b.FullLineCommentDelimiters = {single};
    b.SingleLineStringDelimiters = {pair};
    b.MultiLineStringDelimiters = {pair};
    b.NumPrefixes = b.NumSuffixes = b.IdentPrefixes = b.IdentSuffixes = {single};
    b.NumPrefixesSuffixes = b.IdentPrefixesSuffixes = {pair};
    TKeywordSet words;
    words.Name = "Words";
    words.Keywords = "if else";
    b.KeywordSets = {words};
    TKeywordSetEx fold;
    fold.Name = "start tokens";
    fold.Keywords = "{";
    b.ExpandTokens = {fold};

    TSyntaxScheme back;
    SchemeFromText(SchemeToText(s), back);
    // A property dropped by the writer would be missing from both texts, and comparing those alone
    // would pass. SameStored compares the schemes themselves; the text check after it shows that a
    // second save changes nothing.
    EXPECT_TRUE(back.SameStored(s));
    EXPECT_EQ(SchemeToText(back), SchemeToText(s));
}

// The rules added to the format are written after everything the original format knows and
// only when set, so a scheme without them is written as before.
TEST(SchemeFile, AddedRulesAreWrittenOnlyWhenSetAndReadBack) {
    TSyntaxScheme s;
    const std::string plain = SchemeToText(s);
    // These are parts of names: "ClosingEnds" stands for both ClosingEndsLineComments and
    // ClosingEndsConstructs.
    for (const char* name : {"ClosingEnds", "OpenInStrings", "FIRegExp", "ClosedByLabel"})
        EXPECT_EQ(plain.find(name), std::string::npos) << name;

    TSyntaxBlock& b = s.SyntaxBlocks[0];
    b.ClosingEndsLineComments = b.ClosingEndsConstructs = b.OpenInStrings = true;
    b.FIRegExp = 5;
    b.UseStrings = b.UseMultiLineStrings = true;
    TBlockToken label;
    label.LeftDelimiter = "<<<";
    label.ClosedByLabel = true;
    b.MultiLineStringDelimiters = {label};
    const std::string text = SchemeToText(s);
    // The token has no RightDelimiter, and no line is written for it, so ClosedByLabel directly
    // follows LeftDelimiter.
    EXPECT_NE(text.find("          LeftDelimiter = '<<<'\r\n          ClosedByLabel = True\r\n"), std::string::npos);
    // Including "end>" in the search proves that the added rules are the last lines of the block.
    EXPECT_NE(text.find("      ClosingEndsLineComments = True\r\n      ClosingEndsConstructs = True\r\n"
                        "      OpenInStrings = True\r\n      FIRegExp = 5\r\n    end>"),
              std::string::npos);
    TSyntaxScheme back;
    SchemeFromText(text, back);
    EXPECT_TRUE(back.SameStored(s));
}

TEST(SchemeFile, CharacterSetStrings) {
    struct Case {
        const char* text;
        const char* members;
    };
    // A backslash makes the next character a plain member, and a minus between two characters
    // makes a range. In "0-2-4" the second minus forms a range as well and is no member itself, so
    // the set is 0 to 4.
    const Case cases[] = {
        {"\\-A-Z", "-ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        {"A-", "A"},         // a minus at the very end adds nothing
        {"ab\\", "ab"},      // nor does a backslash
        {"z-a", "z"},        // a falling range adds nothing
        {"\\\\x", "\\x"},
        {"0-2-4", "01234"},  // the range end does not become the last character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToCharSet(c.text), CharSetOf(c.members));
    }
    EXPECT_EQ(CharSetToText(CharSetOf("$0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz")), "$0-9A-Z_a-z");
    // Members are written in code order and neighbours are folded into ranges, even just two, as
    // in a-b. The minus and the backslash are escaped, since the reader would otherwise take them
    // as notation.
    EXPECT_EQ(CharSetToText(CharSetOf("-\\ab")), "\\-\\\\a-b");
    EXPECT_EQ(TextToCharSet(CharSetToText(CharSetOf("-\\ab"))), CharSetOf("-\\ab"));
}

TEST(SchemeFile, ReaderSkipsWhatItDoesNotKnow) {
    // Keywords and True/False are accepted in any case, the text after "object" and the number in
    // "item [7]" have no effect, and string pieces are joined over '+' and line ends. A property
    // with an unknown name or an unusable value is passed over, and reading goes on with the next
    // one.
    const std::string text = Crlf({
        "OBJECT Holder: TPersHolder",
        "  P.NoSuchProperty = 12",
        "  P.Name = 'Joined' +",
        "    ' across'#32'lines'",
        "  P.SyntaxVersion = 'three'",  // wrong kind: skipped
        "  P.SyntaxBlocks = <>",         // empty: the fresh scheme's block stays
        "  P.FontTable = <",
        "    item [7]",
        "      GlobalAttrID = 'no number'",
        "      Font.Color = clNoSuchColour",
        "      Font.Style = [fsBold, fsNoSuchStyle]",
        "      BackColor = $00FF00",
        "      UseDefFont = false",
        "    END",
        "    item",
        "      FontID = 3",
        "      Font.Color = -16777191",
        "      Font.Charset = 238",
        "      Font.Pitch = fpFixed",
        "    end>",
        "  P.IgnoreTokenState = TRUE",
        "end"});
    TSyntaxScheme s;
    SchemeFromText(text, s);
    EXPECT_EQ(s.Name, "Joined across lines");
    // SchemeFromText does not upgrade, so the skipped line leaves the version of a fresh scheme,
    // 1.
    EXPECT_EQ(s.SyntaxVersion, 1);
    ASSERT_EQ(s.SyntaxBlocks.size(), 1u);
    EXPECT_EQ(s.SyntaxBlocks[0].Name, "Default");
    ASSERT_EQ(s.FontTable.Count(), 2);
    EXPECT_EQ(s.FontTable[0].FontID, 0);  // no FontID line: the first free number
    EXPECT_EQ(s.FontTable[0].Font.Color, clWindowText);
    // One unknown name discards the whole set: fsBold is known but is not applied either.
    EXPECT_EQ(s.FontTable[0].Font.Style, 0u);
    EXPECT_EQ(s.FontTable[0].BackColor, clLime);
    EXPECT_FALSE(s.FontTable[0].UseDefFont);
    EXPECT_EQ(s.FontTable[1].FontID, 3);
    // As 32 bits, -16777191 is 0xFF000019: the low byte holds the system colour's index, 0x19.
    EXPECT_EQ(s.FontTable[1].Font.Color, SystemColor(0x19));
    EXPECT_EQ(s.FontTable[1].Font.Charset, 238);
    EXPECT_EQ(s.FontTable[1].Font.Pitch, TFontPitch::fpFixed);
    EXPECT_TRUE(s.IgnoreTokenState);
    // Written back in the writer's own layout: names for known values, decimals otherwise.
    const std::string again = SchemeToText(s);
    EXPECT_NE(again.find("      Font.Color = -16777191\r\n      Font.Height = -13\r\n"), std::string::npos);
    EXPECT_NE(again.find("      Font.Charset = EASTEUROPE_CHARSET\r\n"), std::string::npos);
    EXPECT_NE(again.find("      Font.Pitch = fpFixed\r\n      Font.Style = []\r\n"), std::string::npos);
}

TEST(SchemeFile, NotationFaultsRaiseAndLeaveTheSchemeAlone) {
    const std::vector<std::string> broken = {
        "",
        "object TPersHolder\r\n  P.Name = 'x'\r\n",                      // no end
        "object TPersHolder\r\n  P.Name 'x'\r\nend\r\n",                   // no "="
        "object TPersHolder\r\n  P.Name = 'x\r\nend\r\n",                  // open quote
        "object TPersHolder\r\n  P.FontTable = <\r\n    item\r\n    end\r\nend\r\n",  // no ">"
        "object TPersHolder\r\n  P.FontTable = <\r\n    item\r\n      FontID = 1\r\nend\r\n",
        "thing TPersHolder\r\nend\r\n",
    };
    vorlan::test::ScopedIsolation env;
    const std::string path = (env.TempDir() / "broken.sch").string();
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        WriteFileBytes(path, text);
        TSyntaxScheme s;
        s.Name = "kept";
        EXPECT_THROW(s.LoadFromFile(path), foundation::Error);
        // A loader that filled the scheme while reading would fail here: the second text sets
        // P.Name to 'x' before its missing end is noticed. A failed load must leave its target
        // untouched.
        EXPECT_EQ(s.Name, "kept");
        EXPECT_EQ(s.SyntaxBlocks.size(), 1u);
    }
    TSyntaxScheme s;
    // A missing file raises the same error type as broken notation, so a caller needs only one
    // handler.
    EXPECT_THROW(s.LoadFromFile((env.TempDir() / "missing.sch").string()), foundation::Error);
}

TEST(SchemeFile, OldSchemesAreUpgradedWhenLoaded) {
    // Builds the same two blocks and two fonts for either version, so any difference after loading
    // comes from the upgrade alone.
    const auto file = [](int version) {
        return Crlf({"object TPersHolder", "  P.SyntaxBlocks = <", "    item", "      ID = 4", "      FIText = 0",
                     "      BlockDelimiters = <>", "    end", "    item", "      ParentID = 5", "      FIText = 1",
                     "      BlockDelimiters = <>", "    end>", "  P.FontTable = <", "    item", "      FontID = 0",
                     "    end", "    item", "      FontID = 1", "    end>",
                     "  P.SyntaxVersion = " + std::to_string(version), "end"});
    };
    vorlan::test::ScopedIsolation env;
    const std::string path = (env.TempDir() / "old.sch").string();

    WriteFileBytes(path, file(1));
    TSyntaxScheme old;
    old.LoadFromFile(path);
    EXPECT_EQ(old.SyntaxVersion, 3);
    EXPECT_EQ(old.SyntaxBlocks[1].ID, 0);  // the first free ID
    // ParentID 5 matches no block in the file and becomes 4, the ID of the first block. Each font
    // gets the ID of the block whose FIText names it: font 0 goes to block 4, font 1 to the block
    // that was just given ID 0.
    EXPECT_EQ(old.SyntaxBlocks[1].ParentID, 4);
    EXPECT_EQ(old.FontTable[1].BlockID, 0);
    EXPECT_EQ(old.FontTable[0].BlockID, 4);
    old.SaveToFile(path);
    EXPECT_NE(ReadFileBytes(path).find("  P.SyntaxVersion = 3\r\n"), std::string::npos);

    WriteFileBytes(path, file(3));
    TSyntaxScheme current;
    current.LoadFromFile(path);
    // At version 3 the upgrade is skipped, so even a ParentID that matches no block is kept as
    // read.
    EXPECT_EQ(current.SyntaxBlocks[1].ParentID, 5);
}

TEST(SchemeFile, StreamsCopySchemesAndReportFailures) {
    TSyntaxScheme source;
    SchemeFromText(ReadFileBytes(DataPath("scheme/sample.sch")), source);
    std::stringstream stream;
    source.SaveToStream(stream);
    TSyntaxScheme copy;
    copy.LoadFromStream(stream);
    EXPECT_TRUE(copy.SameStored(source));

    std::vector<std::string> shown;
    SetSchemeStreamErrorHook([&](const AnsiString& message) { shown.push_back(message); });
    std::stringstream bad("object TPersHolder\r\n  P.Name = 'x'\r\n");
    EXPECT_THROW(copy.LoadFromStream(bad), ESchemeFormatError);
    // The hook outlives the test and holds a reference to the local `shown`, so it must be cleared
    // before returning. The check above is an EXPECT, which continues after a failure; an ASSERT
    // there could leave the hook set.
    SetSchemeStreamErrorHook(nullptr);
    EXPECT_EQ(shown, std::vector<std::string>{"Can't read syntax scheme from stream."});
    // The failed read both called the hook and threw, and the copy still holds the scheme from
    // before it.
    EXPECT_TRUE(copy.SameStored(source));
}

TEST(SchemeFile, RandomBytesNeverCrashTheReader) {
    const std::string sample = ReadFileBytes(DataPath("scheme/sample.sch"));
    std::mt19937 rng(99);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            text.resize(rng() % 300);
            for (char& c : text) c = static_cast<char>(rng());
        } else {  // the sample with a few bytes changed, removed or doubled
            text = sample;
            for (int k = 0; k < 3; ++k) {
                // The sample must be longer than 16 bytes: two earlier steps can erase up to 8
                // each, and an empty text would make this a division by zero.
                const std::size_t at = rng() % text.size();
                switch (rng() % 3) {
                case 0: text[at] = static_cast<char>(rng()); break;
                case 1: text.erase(at, 1 + rng() % 8); break;
                default: text.insert(at, text.substr(at, 1 + rng() % 8)); break;
                }
            }
        }
        TSyntaxScheme s;
        try {
            // foundation::Error is an accepted way to refuse damaged input; an exception of
            // another type fails the test. Prepare runs too, so that odd schemes which do parse
            // are also put to use.
            SchemeFromText(text, s);
            s.Prepare();
        } catch (const foundation::Error&) {
        }
    }
}

// ---- the shipped schemes ----

std::filesystem::path ShippedSchemes() { return platform::ShippedDataFolder() / "Settings" / "SyntaxScripts"; }

TEST(SchemeShipped, EveryNamedSchemeAndItsDarkVariantIsThere) {
    const char* names[] = {"HTML+PHP extended", "CSS", "JavaScript", "XML", "XHTML", "MySQL", "SQL",
                           "Ini", "Plain text", "VBScript", "HTML+ASP", "Perl+HTML", "SVG", "VorMacroCodes"};
    for (const char* name : names) {
        EXPECT_TRUE(std::filesystem::is_regular_file(ShippedSchemes() / (std::string(name) + ".sch"))) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(ShippedSchemes() / (std::string(name) + " - dark.sch"))) << name;
    }
}

TEST(SchemeShipped, EverySchemeRoundTripsByteForByte) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ShippedSchemes())) {
        if (entry.path().extension() != ".sch") continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++count;
        const std::string bytes = ReadFileBytes(entry.path());
        TSyntaxScheme first;
        first.LoadFromFile(entry.path().string());
        EXPECT_EQ(first.SyntaxVersion, 3);
        // Holds only for files already at version 3 and in the writer's exact layout. A shipped
        // scheme edited by hand with other spacing or property order fails here until it is saved
        // again by the writer.
        EXPECT_EQ(SchemeToText(first), bytes);
        TSyntaxScheme second;
        SchemeFromText(SchemeToText(first), second);
        EXPECT_TRUE(second.SameStored(first));
    }
    // Without this, a folder holding no .sch files would pass with nothing checked.
    EXPECT_GT(count, 0);
}

TEST(SchemeFile, DeepNestingIsRefusedWithAClearError) {
    // Puts the value 1 inside `depth` pairs of open and close: depth 3 with brackets gives
    // "(((1)))".
    const auto nested = [](const std::string& open, const std::string& close, int depth) {
        std::string text = "object TPersHolder\r\n  P.Name = ";
        for (int i = 0; i < depth; ++i) text += open;
        text += "1";
        for (int i = 0; i < depth; ++i) text += close;
        return text + "\r\nend\r\n";
    };
    struct Case {
        std::string open, close;
    };
    for (const Case& c : {Case{"(", ")"}, Case{"<item P = ", " end>"}}) {
        SCOPED_TRACE(c.open);
        try {
            ReadNotationRoot(nested(c.open, c.close, 20000));
            // Reached only when nothing was thrown. The limit must lie between the 8 levels
            // accepted below and the 20000 refused here.
            ADD_FAILURE() << "deep nesting was read";
        } catch (const ESchemeFormatError& e) {
            EXPECT_NE(std::string(e.what()).find("Nesting too deep"), std::string::npos) << e.what();
        }
        EXPECT_NO_THROW(ReadNotationRoot(nested(c.open, c.close, 8)));  // real files nest a few levels
    }
    std::string objects;
    // Each object opens inside the one before, as no end comes between. The missing ends are a
    // fault of their own, so only the error type is checked.
    for (int i = 0; i < 20000; ++i) objects += "object A\r\n";
    EXPECT_THROW(ReadNotationRoot(objects), ESchemeFormatError);
}

TEST(SchemeFile, NumbersAtTheEdgesOf64Bits) {
    struct Case {
        const char* text;
        bool fits;
        std::int64_t value;
    } cases[] = {
        {"-9223372036854775808", true, INT64_MIN},
        {"9223372036854775807", true, INT64_MAX},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"$FFFFFFFFFFFFFFFF", false, 0},
        {"-$8000000000000000", true, INT64_MIN},
        {"99999999999999999999999", false, 0},
        {"-12", true, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto props = ReadNotationRoot(std::string("object A\r\n  V = ") + c.text + "\r\nend\r\n");
        ASSERT_EQ(props.size(), 1u);
        EXPECT_EQ(props[0].value.kind, TNotationValue::kInt);
        // A number out of range is still read as kInt and raises no error, so whoever uses `i`
        // must look at fitsInt64 first. $FFFFFFFFFFFFFFFF is reported as not fitting instead of
        // wrapping to -1.
        EXPECT_EQ(props[0].value.fitsInt64, c.fits);
        if (c.fits) {
            EXPECT_EQ(props[0].value.i, c.value);
        }
    }
}

} // namespace
} // namespace editor
