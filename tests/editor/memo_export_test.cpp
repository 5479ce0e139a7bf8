// Export of coloured text: the HTML and RTF the exporters write for whole texts and
// selections (against golden files), runs and their properties, and empty lines.
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/syntax/syntax_parser.h"
#include "editor/view/memo_export.h"
#include "editor/view/rtf_reader.h"
#include "platform/locations.h"

namespace editor {
namespace {

// VORLAN_UPDATE_GOLDEN=1 writes the present output as the new golden file.
void CompareGolden(const std::string& actual, const std::string& path);

// Runs the exporters into a string stream and checks the HTML or RTF they write, whole against
// golden files or by the parts a test is about. The fixture joins a syntax parser to the model;
// Export parses the text to its last line and then lets ExportMemo drive the exporter. Looks
// supplies made-up colours, so the result does not hang on a colour scheme. A golden file that
// cannot be read throws, which fails the test.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void CompareGolden(const std::string& actual, const std::string& path) {
    // The variable counts as set whatever its value. In such a run nothing is compared, so the new
    // files have to be looked over by hand.
    if (std::getenv("VORLAN_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    EXPECT_EQ(actual, ReadFile(path)) << path;
}

// Attribute looks that differ in colour, and bold for the odd numbers.
TExportInput Looks() {
    TExportInput in;
    in.Base = {"Courier New", DEFAULT_CHARSET, 10, 0, 0x000000, 0xFFFFFF};
    in.SyntaxActive = true;
    in.Title = "page.php";
    // The base look is copied into the function, which lives on in the returned value after the
    // local it came from is gone.
    in.LookOf = [base = in.Base](int attribute) {
        TExportLook look = base;
        if (attribute == 0) return look;
        // The product is cut to 24 bits: attribute 1 gives 0x102030, and 16 gives 0x1020300, cut
        // to 0x020300.
        look.FontColor = static_cast<TColor>(0x102030 * attribute & 0xFFFFFF);
        if (attribute % 2) look.Style = fsBold;
        if (attribute == 12) look.Back = 0xE0FFFF;
        return look;
    };
    return in;
}

class MemoExport : public ::testing::Test {
protected:
    void SetUp() override {
        parser.SyntaxScheme().LoadFromFile(
            (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
        parser.Changed();
        model.SetSyntaxParser(&parser);
    }
    // Detaches the parser while both objects still exist.
    void TearDown() override { model.SetSyntaxParser(nullptr); }
    template <class Exporter>
    std::string Export(const TExportInput& in, bool selectionOnly) {
        model.ParseUpTo(model.GetLineCount() - 1, false);
        std::ostringstream out;
        Exporter exporter(out);
        ExportMemo(model, exporter, in, selectionOnly);
        return out.str();
    }
    TSyntaxParser parser;
    TMemoSource model;
};

TEST_F(MemoExport, WholeTextMatchesTheGoldenFiles) {
    // The text holds what the formats must escape: angle brackets, quotes and & for HTML, braces
    // and backslashes for RTF, and also a tab and a byte above 0x7F.
    model.Lines().SetTextStr("<p class=\"a\">x & y</p>\r\n<?php echo \"{b}\\\\c\"; ?>\r\n\tz\xE9");
    CompareGolden(Export<TDCHTMLExporter>(Looks(), false), "data/export/page.html");
    CompareGolden(Export<TDCRTFExporter>(Looks(), false), "data/export/page.rtf");
}

// Control characters in the text (form feed, ESC, DEL) survive the RTF export and the
// program's own RTF reader.
TEST_F(MemoExport, ControlCharactersReadBackFromTheRtf) {
    model.SetSyntaxParser(nullptr);
    // The literals are split because b, c, d and e are hex digits, which a \x escape would
    // otherwise take in.
    const std::string line = std::string("a\x0C" "b\x1B" "c\x7F" "d\x01") + "e";
    model.Lines().SetTextStr(line);
    TExportInput in = Looks();
    in.SyntaxActive = false;
    const std::string rtf = Export<TDCRTFExporter>(in, false);
    std::string text;
    TRtfReader reader;
    // The reader may hand over the text in several pieces, so they are joined before the
    // comparison.
    ASSERT_TRUE(reader.Read(rtf, TFont{}, [&](const std::string& t, const TFont&, TColor) { text += t; }));
    EXPECT_EQ(text, line) << rtf;
}

TEST_F(MemoExport, ABlockSelectionWritesItsColumnsOfEveryLine) {
    model.Lines().SetTextStr("abcdef\r\n012345\r\nuvwxyz");
    model.SetSelection(stBlockSel, 1, 0, 3, 2);  // columns 1..3, the right one included
    TExportInput in = Looks();
    in.SyntaxActive = false;
    const std::string html = Export<TDCHTMLExporter>(in, true);
    EXPECT_NE(html.find("<pre>"), std::string::npos);
    const size_t from = html.find("bcd");
    ASSERT_NE(from, std::string::npos) << html;
    // Three lines of three characters and the two breaks between them make 11.
    EXPECT_EQ(html.substr(from, 11), "bcd\n123\nvwx");
}

TEST_F(MemoExport, EmptyLinesAfterARunAreLineBreaksWithoutEmptyRuns) {
    model.Lines().SetTextStr("<b>\r\n\r\n\r\n\r\nend");
    const std::string rtf = Export<TDCRTFExporter>(Looks(), false);
    // Four breaks lie between "<b>" and "end", so four \par must follow each other with nothing in
    // between.
    EXPECT_NE(rtf.find("\\par\n\\par\n\\par\n\\par\n"), std::string::npos) << rtf;
    // RTF counts font sizes in half points, so the base size of 10 appears as \fs20.
    EXPECT_EQ(rtf.find("{\\f0 {\\fs20 }}"), std::string::npos) << "a run without text";
}

TEST_F(MemoExport, SelectionOnlyWithoutASelectionWritesTheFrameOnly) {
    model.Lines().SetTextStr("text");
    const std::string html = Export<TDCHTMLExporter>(Looks(), true);
    // The search covers the whole output, so the frame itself must not contain the word either.
    EXPECT_EQ(html.find("text"), std::string::npos);
    EXPECT_NE(html.find("</html>"), std::string::npos);
}

TEST_F(MemoExport, ExportedPiecesPassThroughTheHook) {
    model.Lines().SetTextStr("abc");
    TExportInput in = Looks();
    in.SyntaxActive = false;
    std::ostringstream out;
    // The exporter is built here and not through Export, because the hook must be in place before
    // ExportMemo runs.
    TDCHTMLExporter exporter(out);
    exporter.OnExportString = [](TMemoExporter&, foundation::AnsiString& s) { s = "[" + s + "]"; };
    ExportMemo(model, exporter, in, false);
    EXPECT_NE(out.str().find("[abc]"), std::string::npos);
}

} // namespace
} // namespace editor
