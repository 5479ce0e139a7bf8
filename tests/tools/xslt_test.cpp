#include <gtest/gtest.h>

#include <filesystem>

#include "common/isolated_env.h"
#include "documents/message_hooks.h"
#include "tools/xslt_processor.h"

using namespace tools;
namespace fs = std::filesystem;

namespace {

const char* kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
    "<xsl:output method=\"html\" encoding=\"UTF-8\"/>\n"
    "<xsl:template match=\"/\"><p><xsl:value-of select=\"/a\"/></p></xsl:template>\n"
    "</xsl:stylesheet>\n";

class XsltTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        in = env.Root() / "in";
        out = env.Root() / "out";
        fs::create_directories(out);
        vorlan::test::WriteFileBytes(in / "style.xsl", kSheet);
        options.Sheet = (in / "style.xsl").string();
        options.TargetFolder = out.string();
    }
    fs::path in, out;
    TXsltRunOptions options;
};

TEST_F(XsltTest, PolishLettersOfAUtf8SourceAndOfAnIsoSource) {
    vorlan::test::WriteFileBytes(in / "u.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>Zażółć gęślą jaźń</a>");
    // The same letters in ISO-8859-2, read by the file's own declaration.
    vorlan::test::WriteFileBytes(in / "i.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>Za\xbf\xf3\xb3\xe6</a>");
    TXsltRun run(options);
    const auto rows = run.Run({{(in / "u.xml").string()}, {(in / "i.xml").string()}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].Ok) << rows[0].Outcome;
    EXPECT_NE(vorlan::test::ReadFileBytes(out / "u.xml").find("<p>Zażółć gęślą jaźń</p>"), std::string::npos);
    EXPECT_NE(vorlan::test::ReadFileBytes(out / "i.xml").find("<p>Zażółć</p>"), std::string::npos);
}

TEST_F(XsltTest, OpenDocumentTextIsReadAsItsCharacters) {
    TXsltRun run(options);
    // Program text (Windows-1250) with a reference to a character outside it.
    const auto rows = run.Run({{"[bez_nazwy]", true, documents::Txt("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?><a>żółw &#8364;</a>")}});
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0].Ok) << rows[0].Outcome;
    EXPECT_EQ(rows[0].Result, (out / "beznazwy").string());
    EXPECT_NE(vorlan::test::ReadFileBytes(out / "beznazwy").find("<p>żółw €</p>"), std::string::npos);
}

TEST_F(XsltTest, NotWellFormedIsReportedAndTheRunGoesOn) {
    vorlan::test::WriteFileBytes(in / "bad.xml", "<a><b></a>");
    vorlan::test::WriteFileBytes(in / "good.xml", "<a>x</a>");
    TXsltRun run(options);
    const auto rows = run.Run({{(in / "bad.xml").string()}, {(in / "missing.xml").string()}, {(in / "good.xml").string()}});
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Outcome, "BŁĄD: błędny dokument wejściowy!");
    EXPECT_EQ(rows[0].Result, "(brak)");
    EXPECT_EQ(rows[1].Outcome, "BŁĄD: nie można otworzyć pliku źródłowego!");
    EXPECT_TRUE(rows[2].Ok);
    EXPECT_FALSE(fs::exists(out / "bad.xml"));
}

TEST_F(XsltTest, StyleSheetsCannotWriteFiles) {
    vorlan::test::WriteFileBytes(in / "a.xml", "<a>x</a>");
    const fs::path written = env.Root() / "pwned.txt";
    vorlan::test::WriteFileBytes(in / "evil.xsl",
                                 "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\" "
                                 "xmlns:exsl=\"http://exslt.org/common\" extension-element-prefixes=\"exsl\">"
                                 "<xsl:template match=\"/\"><exsl:document href=\"" + written.string() +
                                     "\"><x>data</x></exsl:document><p/></xsl:template></xsl:stylesheet>");
    options.Sheet = (in / "evil.xsl").string();
    TXsltRun run(options);
    const auto rows = run.Run({{(in / "a.xml").string()}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Outcome, "BŁĄD: błąd podczas transformacji!");
    EXPECT_FALSE(fs::exists(written));
    EXPECT_FALSE(fs::exists(out / "a.xml"));
}

TEST_F(XsltTest, SourceIsNeverOverwrittenByItsResult) {
    vorlan::test::WriteFileBytes(in / "a.xml", "<a>x</a>");
    options.TargetFolder = in.string();
    TXsltRun run(options);
    const auto rows = run.Run({{(in / "a.xml").string()}});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0].Ok);
    EXPECT_EQ(vorlan::test::ReadFileBytes(in / "a.xml"), "<a>x</a>");
}

TEST_F(XsltTest, OutputNamesStayUniqueWithinARun) {
    TXsltRun keep(options);
    EXPECT_EQ(keep.ResultPath("/x/a.xml"), (out / "a.xml").string());
    EXPECT_EQ(keep.ResultPath("/y/A.XML"), (out / "A_2.XML").string());
    TXsltRunOptions html = options;
    html.Naming = TXsltNaming::NewExtension;
    TXsltRun untitled(html);
    EXPECT_EQ(untitled.ResultPath("[bez_nazwy]"), (out / "beznazwy.html").string());
    EXPECT_EQ(untitled.ResultPath("[bez_nazwy]"), (out / "beznazwy_2.html").string());
    EXPECT_EQ(untitled.ResultPath("/x/b.xml"), (out / "b.html").string());
    TXsltRunOptions add = options;
    add.Naming = TXsltNaming::AddToName;
    add.Case = TXsltCase::Upper;
    TXsltRun added(add);
    EXPECT_EQ(added.ResultPath("/x/a.xml"), (out / "A.XML.HTML").string());
}

TEST_F(XsltTest, DeclaredSheetFoundBesideTheDocument) {
    vorlan::test::WriteFileBytes(in / "d.xml", "<?xml-stylesheet type=\"text/css\" href=\"no.css\"?>"
                                               "<?xml-stylesheet type=\"text/xsl\" href=\"style.xsl\"?><a>d</a>");
    vorlan::test::WriteFileBytes(in / "n.xml", "<a>n</a>");
    EXPECT_EQ(GetXslStylesheetHref(vorlan::test::ReadFileBytes(in / "d.xml")), "style.xsl");
    options.DeclaredSheet = true;
    TXsltRun run(options);
    const auto rows = run.Run({{(in / "d.xml").string()}, {(in / "n.xml").string()}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].Ok) << rows[0].Outcome;
    EXPECT_EQ(rows[0].Sheet, (in / "style.xsl").string());
    EXPECT_EQ(rows[1].Outcome, "BŁĄD: brak deklaracji arkusza XSLT");
}

} // namespace
