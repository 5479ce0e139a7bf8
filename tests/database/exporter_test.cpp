// The result exporter's text formats, checked by content and by real readers (xmllint,
// xls2csv, unrtf).
#include <gtest/gtest.h>

#include <QProcess>

#include "common/isolated_env.h"
#include "database/db_exporter.h"
#include "database/sql_text.h"
#include "platform/clipboard.h"

using namespace database;

namespace {

// The tag picks the character set a value is read in. The default 10 is UTF-8, and the binary
// columns below pass 0 because their bytes belong to no character set.
TDbDataField ExporterF(const char* name, TFieldType type, int tag = 10) {
    TDbDataField f;
    f.Name = name;
    f.DataType = type;
    f.Tag = tag;
    return f;
}

// Values as a UTF-8 server sends them.
TDbDataSet Sample() {
    TDbDataSet ds;
    ds.Fields = {ExporterF("id", TFieldType::ftInteger), ExporterF("first name", TFieldType::ftString), ExporterF("price", TFieldType::ftFloat),
                 ExporterF("note", TFieldType::ftMemo), ExporterF("stamp", TFieldType::ftTimeStamp)};
    // The plain record carries the characters that formats must escape differently: an apostrophe
    // and a backslash for SQL, an angle bracket and an ampersand for the markup formats.
    ds.AddFetched({"1", "O'Brien\\x", "3.5", "a<b&c", "2024-01-02 03:04:05"});
    // The second record holds NULL in three columns, characters the program's code page lacks, a
    // reference that is only typed text, and a line break inside a value. Many expectations below
    // depend on these exact bytes.
    ds.AddFetched({"2", std::nullopt, std::nullopt, "Zażółć 中文 &#8364;\r\nline", std::nullopt});
    return ds;
}

// Runs a reader and returns its standard output and error together, so a failing check can print
// the reader's own complaint. The code becomes -1 when the program did not finish or crashed,
// which no comparison with 0 accepts.
std::string RunProgram(const QString& program, const QStringList& args, int& code) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // This is false after 60 seconds and also when the program could not be started at all, so
    // both cases end in the same message.
    if (!p.waitForFinished(60000)) {
        code = -1;
        return "did not finish: " + program.toStdString();
    }
    // An exit code means something only after a normal exit; a process ended by a signal is
    // reported as -1 instead.
    code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return p.readAll().toStdString();
}

bool HasProgram(const char* path) { return access(path, X_OK) == 0; }

// Each test starts with a fresh sample and an exporter pointing at it. The exporter holds only the
// address, so a test that points it at a set of its own must keep that set alive for every later
// build.
class DbExport : public vorlan::test::IsolatedTest {
protected:
    TDbDataSet ds = Sample();
    TDbExporter ex;
    void SetUp() override {
        ex.DataSet = &ds;
        ex.TableName = "osoby";
    }
    // The chosen format stays set on the exporter afterwards. With `full` false the HTML format
    // gives the bare table instead of a page. A failed build is recorded but does not stop the
    // test, so the caller then compares whatever text came back.
    std::string Build(TDbExportFormat format, bool full = true) {
        ex.Format = format;
        AnsiString text;
        EXPECT_TRUE(ex.BuildText(text, full));
        return text;
    }
    std::string Path(const char* name) { return (env.Root() / name).string(); }
};

} // namespace

TEST_F(DbExport, Csv) {
    const std::string text = Build(dfCsv);
    // Only values with a space, comma or line break are quoted here; the apostrophe, backslash and
    // markup characters need no quotes. The text is in the program's code page, so a character it
    // lacks becomes a decimal reference: U+4E2D is written as &#20013;. NULL leaves nothing
    // between the commas.
    EXPECT_EQ(text,
              "id,\"first name\",price,note,stamp\r\n"
              "1,O'Brien\\x,3.5,a<b&c,\"2024-01-02 03:04:05\"\r\n" +
                  std::string("2,,,\"Za\xBF\xF3\xB3\xE6 &#20013;&#25991; &#8364;\r\nline\",\r\n"));
    // An empty string must be told apart from NULL: it is written as a pair of quotes, where the
    // NULL values above wrote nothing.
    TDbDataSet one;
    one.Fields = {ExporterF("x", TFieldType::ftString)};
    one.AddFetched({""});
    ex.DataSet = &one;
    EXPECT_EQ(Build(dfCsv), "x\r\n\"\"\r\n");
}

TEST_F(DbExport, XmlEscapesOnceAndIsWellFormed) {
    const std::string xml = Build(dfXml);
    EXPECT_NE(xml.find("<osoby>\r\n\t<row>\r\n\t\t<id>1</id>"), std::string::npos);
    // A space cannot stand in an element name, so the column name gets an underscore here, while
    // CSV and HTML keep it as it is.
    EXPECT_NE(xml.find("<first_name>O'Brien\\x</first_name>"), std::string::npos);
    EXPECT_NE(xml.find("<note>a&lt;b&amp;c</note>"), std::string::npos);
    // Characters outside the code page arrive as UTF-8, a literal reference as its text.
    EXPECT_NE(xml.find("<note>Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD\xE6\x96\x87 &amp;#8364;"), std::string::npos);
    // A NULL still gets its element, only with no content, so each row has the same set of
    // elements.
    EXPECT_NE(xml.find("<price></price>"), std::string::npos);

    ASSERT_TRUE(HasProgram("/usr/bin/xmllint")) << "xmllint (libxml2-utils) is missing: run scripts/install-deps";
    // Without a table name the root element falls back to `rows`, which the last check of this
    // test finds in the saved file.
    ex.TableName = "";
    ASSERT_TRUE(ex.SaveToFile(Path("rows.xml")));
    int code = 0;
    const std::string out = RunProgram("/usr/bin/xmllint", {"--noout", QString::fromStdString(Path("rows.xml"))}, code);
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(vorlan::test::ReadFileBytes(Path("rows.xml")).find("\r\n<rows>\r\n"), std::string::npos);
}

TEST_F(DbExport, HtmlPageAndTable) {
    const std::string page = Build(dfHtml);
    // The page title has three forms, all checked in this test: the table name in capitals, a
    // title for a query when there is only SQL text, and a general one when there is neither.
    EXPECT_NE(page.find("<title>Tabela: OSOBY</title>"), std::string::npos);
    EXPECT_NE(page.find("<th>first name</th>"), std::string::npos);
    EXPECT_NE(page.find("<td>a&lt;b&amp;c</td>"), std::string::npos);
    // A reference written in the value is text, shown as written; a break becomes an element.
    EXPECT_NE(page.find("&amp;#8364;<br/>line</td>"), std::string::npos);
    // The page states the number of records, 2 for the sample and 0 for the empty set further
    // down.
    EXPECT_NE(page.find("<strong>2</strong>"), std::string::npos);
    EXPECT_NE(page.find("<style type=\"text/css\">"), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with the table and has no page head before it.
    EXPECT_EQ(Build(dfHtml, false).rfind("<table>", 0), 0u);

    ASSERT_TRUE(HasProgram("/usr/bin/xmllint")) << "xmllint (libxml2-utils) is missing: run scripts/install-deps";
    ex.TableName = "";
    ex.SqlText = "SELECT * FROM a WHERE x < 3 & y";
    // The ampersand and the quotes would break the attribute that holds the style sheet's name if
    // they were written raw; xmllint would then reject the saved page.
    ex.CssFile = "style.css?a=1&b=\"2\"";
    const std::string query = Build(dfHtml);
    EXPECT_NE(query.find("<title>Wynik zapytania SQL</title>"), std::string::npos);
    EXPECT_NE(query.find("<code>SELECT * FROM a WHERE x &lt; 3 &amp; y</code>"), std::string::npos);
    ASSERT_TRUE(ex.SaveToFile(Path("page.html")));
    int code = 0;
    const std::string out = RunProgram("/usr/bin/xmllint", {"--noout", QString::fromStdString(Path("page.html"))}, code);
    EXPECT_EQ(code, 0) << out;

    // A set with fields but no records must still give a complete page, with a count of zero.
    TDbDataSet none;
    none.Fields = {ExporterF("a", TFieldType::ftString)};
    ex.DataSet = &none;
    ex.SqlText.clear();
    const std::string empty = Build(dfHtml);
    EXPECT_NE(empty.find("<title>Eksport z bazy danych</title>"), std::string::npos);
    EXPECT_NE(empty.find("<strong>0</strong>"), std::string::npos);
}

TEST_F(DbExport, SqlStatements) {
    ex.InsertData = true;
    // Restored by a client, the foreign keys are not checked until the end (a table may refer
    // to a later one), then as the session had them.
    const std::string head = "SET NAMES utf8mb4;\r\nSET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0;\r\n";
    const std::string tail = "SET FOREIGN_KEY_CHECKS=@OLD_FOREIGN_KEY_CHECKS;\r\n";
    // Numbers go out bare, texts in quotes, and NULL as the keyword. Inside a text the quote and
    // the backslash get a backslash and the line break becomes the escapes \r\n, so each record
    // stays on one line.
    EXPECT_EQ(Build(dfSql),
              head +
              "INSERT INTO `osoby` (`id`, `first name`, `price`, `note`, `stamp`) VALUES "
              "(1, 'O\\'Brien\\\\x', 3.5, 'a<b&c', '2024-01-02 03:04:05');\r\n"
              "INSERT INTO `osoby` (`id`, `first name`, `price`, `note`, `stamp`) VALUES "
              "(2, NULL, NULL, 'Za\xBF\xF3\xB3\xE6 &#20013;&#25991; &#8364;\\r\\nline', NULL);\r\n" + tail);
    ex.NoFieldNames = true;
    ex.InsertIgnore = true;
    ex.Preamble = "DROP TABLE x;\r\nCREATE TABLE x (a int);";
    std::string s = Build(dfSql);
    // The preamble given above has no line break at its end, so the exporter must add one before
    // the first INSERT. It stands after the head, where the foreign key checks are already off.
    EXPECT_EQ(s.rfind(head + "DROP TABLE x;\r\nCREATE TABLE x (a int);\r\nINSERT IGNORE INTO `osoby` VALUES (1, ", 0), 0u) << s;
    // The ignore option is still set here, so this also shows that REPLACE wins when both are on.
    ex.UseReplace = true;
    EXPECT_NE(Build(dfSql).find("\r\nREPLACE INTO `osoby` VALUES ("), std::string::npos);
    // Without data only the head, the preamble and the tail are left, which is what an export of
    // the structure alone needs.
    ex.InsertData = false;
    EXPECT_EQ(Build(dfSql), head + "DROP TABLE x;\r\nCREATE TABLE x (a int);\r\n" + tail);

    // Numbers written with a decimal comma: kinds that hold numbers get a point.
    TDbDataSet comma;
    // The fields differ in how a decimal comma is treated. The float 3,5 becomes '3.5', the
    // currency 2,50 keeps its comma, and both stay in quotes because the stored text was not a
    // plain number.
    comma.Fields = {ExporterF("f", TFieldType::ftFloat), ExporterF("c", TFieldType::ftCurrency), ExporterF("e", TFieldType::ftInteger),
                    ExporterF("b", TFieldType::ftVarBytes, 0)};
    comma.Fields[3].Binary = true;
    comma.AddFetched({"3,5", "2,50", "", std::string("\0'\x01", 3)});
    ex.DataSet = &comma;
    ex.InsertData = true;
    // The exporter keeps its options between builds, so those set for the earlier checks must be
    // cleared before this data set is used.
    ex.UseReplace = false;
    ex.InsertIgnore = false;
    ex.NoFieldNames = true;
    ex.Preamble.clear();
    // An empty value in an integer column is written as an empty text and not as NULL. The three
    // binary bytes 00, 27 and 01 become 0x002701, so neither the zero byte nor the quote reaches
    // the statement.
    EXPECT_EQ(Build(dfSql), head + "INSERT INTO `osoby` VALUES ('3.5', '2,50', '', 0x002701);\r\n" + tail);
    // An INVISIBLE column takes its value only when named: then all are, whatever the option.
    comma.Fields[1].Invisible = true;
    EXPECT_EQ(Build(dfSql), head + "INSERT INTO `osoby` (`f`, `c`, `e`, `b`) VALUES ('3.5', '2,50', '', 0x002701);\r\n" + tail);
    comma.Fields[1].Invisible = false;
    // Values typed into the grid are never statement text.
    TDbDataSet typed;
    typed.Fields = {ExporterF("n", TFieldType::ftInteger), ExporterF("s", TFieldType::ftTimeStamp), ExporterF("f", TFieldType::ftFloat)};
    // A value in a number column goes out bare only when it reads as a number. The first one does
    // not and is quoted whole, while -1.5e-7 passes with its sign and exponent.
    typed.AddFetched({"1); DROP TABLE x; --", "x'y", "-1.5e-7"});
    ex.DataSet = &typed;
    EXPECT_EQ(Build(dfSql), head + "INSERT INTO `osoby` VALUES ('1); DROP TABLE x; --', 'x\\'y', -1.5e-7);\r\n" + tail);
    // With no fields there is nothing to insert, and even the head, the preamble and the tail are
    // left out.
    TDbDataSet noFields;
    ex.DataSet = &noFields;
    ex.Preamble = "x";
    EXPECT_EQ(Build(dfSql), "");
}

TEST_F(DbExport, MissingDataSetAndClipboard) {
    TDbExporter bare;
    AnsiString text = "old";
    // A failed build must also clear the text it was given, so a caller cannot mistake the old
    // content for a result.
    EXPECT_FALSE(bare.BuildText(text, true));
    EXPECT_EQ(text, "");
    ex.Format = dfHtml;
    // The clipboard receives the bare table, unlike a saved page, so the text must begin with the
    // table element.
    ASSERT_TRUE(ex.CopyToClipboard());
    const std::string clip = platform::CurrentClipboard().Text();
    EXPECT_EQ(clip.rfind("<table>", 0), 0u);
    EXPECT_NE(clip.find("Za\xBF\xF3\xB3\xE6 &#20013;"), std::string::npos);  // program text again
    // RTF has no text form here: the build succeeds with an empty text, and the real content comes
    // only from SaveToFile, as the next test shows.
    ex.Format = dfRtf;
    EXPECT_TRUE(ex.BuildText(text, true));
    EXPECT_EQ(text, "");
}

TEST_F(DbExport, SpreadsheetAndRtfReadBack) {
    ASSERT_TRUE(HasProgram("/usr/bin/xls2csv")) << "xls2csv (catdoc) is missing: run scripts/install-deps";
    ASSERT_TRUE(HasProgram("/usr/bin/unrtf")) << "unrtf is missing: run scripts/install-deps";
    // Enough rows that the shared strings need continuation records.
    for (int i = 0; i < 700; ++i) ds.AddFetched({std::to_string(100 + i), "name " + std::to_string(i), "1.25", std::string(40, 'z'), std::nullopt});
    ex.Format = dfExcel;
    ASSERT_TRUE(ex.SaveToFile(Path("t.xls")));
    int code = 0;
    const std::string csv = RunProgram("/usr/bin/xls2csv", {"-d", "utf-8", QString::fromStdString(Path("t.xls"))}, code);
    EXPECT_EQ(code, 0) << csv;
    EXPECT_NE(csv.find("\"id\",\"first name\",\"price\",\"note\",\"stamp\""), std::string::npos) << csv.substr(0, 400);
    EXPECT_NE(csv.find("\"1\",\"O'Brien\\x\",\"3.5\",\"a<b&c\""), std::string::npos) << csv.substr(0, 400);
    EXPECT_NE(csv.find("Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 \xE4\xB8\xAD\xE6\x96\x87"), std::string::npos) << csv.substr(0, 400);
    // This is the last record added, 100 + 699 = 799, so finding it shows that the strings after
    // the continuation records are still read correctly.
    EXPECT_NE(csv.find("\"799\",\"name 699\",\"1.25\""), std::string::npos);

    ex.Format = dfRtf;
    ASSERT_TRUE(ex.SaveToFile(Path("t.rtf")));
    const std::string text = RunProgram("/usr/bin/unrtf", {"--text", QString::fromStdString(Path("t.rtf"))}, code);
    EXPECT_EQ(code, 0) << text;
    // The last name in the list again belongs to the final record, so a document cut short would
    // be noticed.
    for (const char* expected : {"first name", "O'Brien\\x", "a<b&c", "name 699"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text.substr(0, 600);
}

TEST_F(DbExport, SpreadsheetRowLimitIsAnError) {
    TDbDataSet big;
    big.Fields = {ExporterF("n", TFieldType::ftInteger)};
    // A sheet of this format holds 65536 rows and the header takes one of them. With 65536 records
    // the total is 65537, one too many.
    for (int i = 0; i < 65536; ++i) big.AddFetched({std::to_string(i)});
    ex.DataSet = &big;
    ex.Format = dfExcel;
    EXPECT_THROW(ex.SaveToFile(Path("big.xls")), foundation::Error);
    // The refused export must leave no file behind, not even a partial one. The same set then goes
    // out as CSV, which has no such limit.
    EXPECT_FALSE(std::filesystem::exists(Path("big.xls")));
    ex.Format = dfCsv;
    EXPECT_TRUE(ex.SaveToFile(Path("big.csv")));
}

TEST(DbExportXml, TagNames) {
    // Each character not allowed in a name becomes one underscore, so the bracket, star and
    // bracket of COUNT(*) give three. A leading digit gets an underscore before it, and letters
    // beyond ASCII stay. The last strings are split because a hexadecimal escape would otherwise
    // swallow the letters after it.
    struct Case {
        const char* name;
        const char* tag;
    } cases[] = {{"first name", "first_name"}, {"COUNT(*)", "COUNT___"}, {"1st", "_1st"}, {"", "_"},
                 {"a<b&c", "a_b_c"}, {"x.y-z", "x.y-z"}, {"\xC5\xBC" "aba", "\xC5\xBC" "aba"}};
    for (const auto& c : cases) EXPECT_EQ(XmlTagName(c.name), c.tag) << c.name;
}

// Slashes and backslashes, from the table name or from the template, become underscores, so
// ../../etc/passwd ends as the single name .._.._etc_passwd.sql. A name that is only two dots gets
// an underscore in front, as it would otherwise mean the parent folder.
TEST(DbExportFileName, StaysInsideTheFolder) {
    struct Case {
        const char* table;
        const char* nameTemplate;
        const char* expected;
    } cases[] = {
        {"news", "*.sql", "/out/news.sql"},
        {"../../etc/passwd", "*.sql", "/out/.._.._etc_passwd.sql"},
        {"..", "*", "/out/_.."},
        {"a\\b", "dump_*.csv", "/out/dump_a_b.csv"},
        {"x", "../*.csv", "/out/.._x.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(MakeTableExportFileName("/out", c.nameTemplate, c.table), c.expected) << c.table;
}

// A value goes out as the database holds it: a reference written in a text stays those
// characters, bytes of a binary column stay bytes (as hexadecimal digits), and control
// characters never make the XML formats unreadable.
TEST_F(DbExport, ValuesGoOutAsTheDatabaseHoldsThem) {
    TDbDataSet held;
    held.Fields = {ExporterF("t", TFieldType::ftString), ExporterF("bin", TFieldType::ftVarBytes, 0)};
    held.Fields[1].Binary = true;
    held.AddFetched({"literal &#380; &#20013;", std::string("\0\x80\xFF", 3)});
    // XML 1.0 has no way to write the characters 07 and 01, even as references, so the whole text
    // goes out as hexadecimal digits and the element says so. The empty binary value keeps that
    // mark too.
    held.AddFetched({"bell\x07 and \x01", std::string()});
    ex.DataSet = &held;
    ex.InsertData = true;
    struct Case {
        TDbExportFormat format;
        const char* file;
        std::vector<const char*> expected;
    } cases[] = {
        {dfCsv, "v.csv", {"\"literal &#380; &#20013;\",0x0080FF\r\n"}},
        {dfSql, "v.sql", {"'literal &#380; &#20013;', 0x0080FF);"}},
        {dfXml, "v.xml",
         {"<t>literal &amp;#380; &amp;#20013;</t>", "<bin encoding=\"hex\">0080FF</bin>",
          "<t encoding=\"hex\">62656C6C0720616E642001</t>", "<bin encoding=\"hex\"></bin>"}},
        {dfHtml, "v.html", {"<td>literal &amp;#380; &amp;#20013;</td>", "<td>0x0080FF</td>", "<td>0x62656C6C0720616E642001</td>"}},
    };
    for (const auto& c : cases) {
        ex.Format = c.format;
        ASSERT_TRUE(ex.SaveToFile(Path(c.file))) << c.file;
        const std::string bytes = vorlan::test::ReadFileBytes(Path(c.file));
        for (const char* e : c.expected) EXPECT_NE(bytes.find(e), std::string::npos) << c.file << ": " << e << "\n" << bytes;
        // These two bytes are the UTF-8 form of the character that &#380; stands for, so finding
        // them would mean that the typed reference had been converted.
        EXPECT_EQ(bytes.find("\xC5\xBC"), std::string::npos) << c.file;  // no reference became its character
        if (c.format == dfXml || c.format == dfHtml) {
            ASSERT_TRUE(HasProgram("/usr/bin/xmllint")) << "xmllint (libxml2-utils) is missing: run scripts/install-deps";
            int code = 0;
            const std::string out = RunProgram("/usr/bin/xmllint", {"--noout", QString::fromStdString(Path(c.file))}, code);
            EXPECT_EQ(code, 0) << c.file << ": " << out;
        }
    }
}
