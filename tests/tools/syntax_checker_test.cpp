// The local markup check over the shipped tag sets: a table of small documents with the
// exact messages each gives (kind, line, column, length, text); the browser selection; the
// reports.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <QString>

#include "common/code_page_bytes.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/locations.h"
#include "tools/css_syntax_checker.h"
#include "tools/syntax_checker.h"
#include "tools/text_line_index.h"
#include "documents/document_ui.h"

namespace {

using foundation::AnsiString;
using tools::TSyntaxChecker;
using tools::TSyntaxCheckerMessage;

// The result depends on the ANSI page in force at the call: a letter the page lacks becomes a
// reference "&#N;". Tests that switch the page must therefore call this inside the switch, for the
// input and the wanted text alike.
AnsiString A(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

// Line and column count from 1 and length counts the characters of the marked stretch. For a
// markup finding that is the whole tag, 5 for "<div>"; for a style finding it is the selector or
// the property name.
struct Expected {
    int kind, line, column, length;
    const char* text;  // UTF-8
};

// Lays the messages out like the rows of the tables, so that a failure can be compared with its
// row by eye. The kind is cast to int because a byte-sized value would be streamed as a character,
// and the text goes back to UTF-8 to be readable.
std::string Describe(const std::vector<TSyntaxCheckerMessage>& messages) {
    std::ostringstream o;
    for (const TSyntaxCheckerMessage& m : messages)
        o << "  {" << int(m.Kind) << ", " << m.Line << ", " << m.Column << ", " << m.Length << ", \""
          << platform::AnsiToQString(m.Text).toStdString() << "\"}\n";
    return o.str();
}

// Checks markup against the shipped tag sets with Polish messages. The checker's options are set
// here and a test may change them, since each test gets its own fixture. The folder and the
// options are global, so TearDown puts them back.
class SyntaxCheck : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        saved_ = foundation::UserDataFolder;
        foundation::UserDataFolder = platform::ShippedDataFolder().string() + "/";
        language::SetInterfaceLanguageCode("pl");
        // Comes after the folder and the language are set, so that tag data obtained from here on
        // belongs to both. CssCheck keeps the same order.
        language::ResetTagDataFactory();
        checker.LocalTags = true;
        checker.SyntaxRules = true;
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        foundation::UserDataFolder = saved_;
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Clears the old messages first, so one checker can serve a whole table of cases. The sort
    // puts findings in order of place, which is the order the tests list them in. The file path
    // matters only where relative links must be followed; the last argument says that the text is
    // a page and not a bare style sheet.
    std::vector<TSyntaxCheckerMessage> Run(const std::string& text, const char* set, const AnsiString& file = "") {
        checker.ClearMessages();
        checker.CheckText(text, file, "doc.html", 0, set, false);
        checker.SortMessages();
        return checker.Messages;
    }
    TSyntaxChecker checker;

private:
    AnsiString saved_;
};

// Each fragment goes into the body of a complete, clean page; line 3 column 1 is its start.
const char* const kHtmlHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head><meta http-equiv=\"Content-Type\" "
    "content=\"text/html; charset=utf-8\"><title>t</title></head><body>\r\n";
const char* const kXhtmlHead =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"x\"><html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>t</title></head><body>\r\n";
const char* const kTail = "\r\n</body></html>";

// One row of the markup table. The xhtml flag picks both the page head and the tag set, which must
// agree; reportOptional is copied into the global option before the run.
struct SyntaxCheckerCase {
    const char* name;
    bool xhtml;
    const char* fragment;
    bool reportOptional;
    std::vector<Expected> expected;
};

// Places can be counted from the fragment alone. In "<div><p>a<div>" the first tag takes columns 1
// to 5, the P 6 to 8 and the letter 9, so the inner DIV is reported at column 10 with length 5. An
// unclosed tag is reported at its opening tag, not where the closing one was missed: in
// "<div><span>a</div>" that is column 6.
TEST_F(SyntaxCheck, MarkupFixturesGiveTheirExactMessages) {
    const std::vector<SyntaxCheckerCase> cases = {
        {"clean page", false, "<div><p>a</p></div>", false, {}},
        {"open P closed by its parent, silent", false, "<div><p>a</div>", false, {}},
        {"a block inside P", false, "<div><p>a<div>b</div></p></div>", false,
         {{0, 3, 10, 5, "Znacznik <div> nie może znajdować się wewnątrz znacznika <p>"}}},
        {"open P closed by its parent, reported", false, "<div><p>a<span>b</span></div>", true,
         {{1, 3, 6, 3, "Znacznik <p ...> nie jest domknięty!"}}},
        {"LI closes LI", false, "<ul><li>a<li>b</ul>", true,
         {{1, 3, 5, 4, "Znacznik <li ...> nie jest domknięty!"}, {1, 3, 10, 4, "Znacznik <li ...> nie jest domknięty!"}}},
        {"LI holding a list closes nothing early", false, "<ul><li>a<ul><li>b</li></ul></li></ul>", true, {}},
        {"stray comment end", false, "<div>a --> b</div>", false,
         {{1, 3, 8, 3, "Osierocony znacznik zamykający komentarz \"-->\""}}},
        {"BR in an HTML set is closed at once", false, "<div>a<br>b</div>", false, {}},
        {"BR in an XML set with content", true, "<div>a<br>b</br></div>", false,
         {{0, 3, 7, 4, "Znacznik <br> nie może zawierać żadnej zawartości."}}},
        {"BR in an XML set left open, silent", true, "<div>a<br>b</div>", false, {}},
        {"BR in an XML set left open, reported", true, "<div>a<br>b</div>", true,
         {{1, 3, 7, 4, "Znacznik <br ...> nie jest domknięty!"}}},
        {"SVG inside XHTML", true,
         "<div><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><rect x=\"1\" y=\"1\" width=\"2\" "
         "height=\"2\"/></svg></div>",
         false, {}},
        {"a prefix bound to an unknown namespace", true, "<div xmlns:q=\"urn:nothing\"><q:box/></div>", false,
         {{0, 3, 28, 8, "Nieznany znacznik <q:box/>"}}},
        {"duplicate identifier", false, "<div id=\"a\"></div><div id=\"a\"></div>", false,
         {{1, 3, 19, 12, "Znacznik <div ...> ma identyfikator \"a\", który pojawił się już w tym dokumencie."}}},
        {"undefined class", false, "<div class=\"x y\"></div>", false,
         {{1, 3, 1, 17, "Znacznik <div ...> odwołuje się do klas niepasujących do żadnego arkusza stylów: x, y"}}},
        {"required closing tag missing", false, "<div><span>a</div>", false,
         {{0, 3, 6, 6, "Znacznik <span ...> nie jest domknięty!"}}},
        {"closing tag with nothing open", false, "<div>a</span></div>", false,
         {{0, 3, 7, 7, "Zbędny znacznik zamykający </span>"}}},
        {"closing tag with a word", false, "<div><p>a</p x></div>", false,
         {{1, 3, 10, 6, "Nieprawidłowy znacznik zamykający </p ...>"}}},
        {"closing tag with a blank", false, "<div><p>a</p ></div>", false, {}},
        {"letter case in an XML set", true, "<DIV>a</DIV>", false,
         {{0, 3, 1, 5,
           "Nieznany znacznik <DIV>. Możliwe, że chodzi o znacznik \"div\", ale pomylona została wielkość liter."}}},
        {"unknown tag", false, "<div><blink>a</blink></div>", false, {{0, 3, 6, 7, "Nieznany znacznik <blink>"}}},
        {"nesting", false, "<ul><div>a</div></ul>", false,
         {{0, 3, 5, 5, "Znacznik <div> nie może znajdować się wewnątrz znacznika <ul>"}}},
        {"script text holds no tags", false, "<script type=\"text/javascript\">if (a<b && c>d) x('<p>');</script>", false,
         {}},
        {"unterminated comment stops quietly", false, "<div>a</div><!-- <b>", false, {}},
    };
    for (const SyntaxCheckerCase& c : cases) {
        // The checker reads this global during the run, so it is set anew for each row; a value
        // left from the row before would add or hide the messages about unclosed P, LI and BR.
        foundation::SyntaxCheck_ReportUnclosedOptionalTags = c.reportOptional;
        // A fragment that opens a comment gets no tail, so that the text really ends inside the
        // comment. Only the fragment is converted, as the head and tail are plain ASCII.
        const std::string text = std::string(c.xhtml ? kXhtmlHead : kHtmlHead) + A(c.fragment) +
                                 (std::string(c.fragment).find("<!--") == std::string::npos ? kTail : "");
        const std::vector<TSyntaxCheckerMessage> got = Run(text, c.xhtml ? "XHTML 1.0" : "HTML 4.01");
        std::vector<TSyntaxCheckerMessage> wanted;
        for (const Expected& e : c.expected) {
            TSyntaxCheckerMessage m;
            m.Kind = static_cast<uint8_t>(e.kind);
            m.Line = e.line;
            m.Column = e.column;
            m.Length = e.length;
            m.Text = A(e.text);
            wanted.push_back(m);
        }
        // The sizes are compared first, so the loop cannot read past the end of the shorter list,
        // and it stops at the first difference. Describe then shows both lists in full.
        bool same = got.size() == wanted.size();
        for (size_t i = 0; same && i < got.size(); ++i)
            same = got[i].Kind == wanted[i].Kind && got[i].Line == wanted[i].Line && got[i].Column == wanted[i].Column &&
                   got[i].Length == wanted[i].Length && got[i].Text == wanted[i].Text;
        // An EXPECT and not an ASSERT, so one failing row does not hide the results of the rows
        // after it.
        EXPECT_TRUE(same) << c.name << "\n got:\n" << Describe(got) << " wanted:\n" << Describe(wanted);
    }
}

TEST_F(SyntaxCheck, DocumentLevelFindings) {
    // No document type, no encoding, two top-level elements, a root that may not be one.
    const auto got = Run(A("<p>a</p>\r\n<p>b</p>"), "HTML 4.01");
    const std::string d = Describe(got);
    // The indexes below need all five messages, so a different count ends the test here and prints
    // the list.
    ASSERT_EQ(got.size(), 5u) << d;
    EXPECT_EQ(got[0].Line, -1);  // the encoding warning has no place
    EXPECT_EQ(got[0].Text, A("Dokument nie zawiera deklaracji kodowania. Może to powodować problemy z poprawnym "
                             "wyświetlaniem znaków narodowych."));
    EXPECT_EQ(got[1].Text, A("Brak deklaracji typu dokumentu. Użyto domyślnego typu: HTML 4.01"));
    EXPECT_EQ(got[1].Line, 1);
    EXPECT_EQ(got[1].Column, 1);
    // Something that is missing has no text to mark, so the finding is a point at the start of the
    // document with length 0.
    EXPECT_EQ(got[1].Length, 0);
    EXPECT_EQ(got[2].Text, A("Znacznik <p> nie może być głównym znacznikiem dokumentu w języku HTML 4.01!")) << d;
    EXPECT_EQ(got[3].Text, A("Dokument nie może zawierać więcej niż jednego znacznika głównego poziomu!")) << d;
    // The second P gives two findings: it is one top-level element too many, and it is a tag that
    // may not be a root. The first P gives only the latter.
    EXPECT_EQ(got[3].Line, 2);
    EXPECT_EQ(got[4].Text, A("Znacznik <p> nie może być głównym znacznikiem dokumentu w języku HTML 4.01!")) << d;

    // A compatibility-only run still reports the missing type and a stray comment end.
    checker.SyntaxRules = false;
    const auto quiet = Run(A("<div>a --> b</div>"), "HTML 4.01");
    ASSERT_EQ(quiet.size(), 2u) << Describe(quiet);
    EXPECT_EQ(quiet[0].Text, A("Brak deklaracji typu dokumentu. Użyto domyślnego typu: HTML 4.01"));
    // "<div>" fills columns 1 to 5, the letter 6 and the blank 7, so the stray "-->" starts at 8.
    EXPECT_EQ(quiet[1].Column, 8);
}

// The line index places every offset where the per-offset routine does, quirks included (a
// break just before the offset, lone CR and LF-only texts, offsets past the end).
TEST(TextLineIndex, PlacesEveryOffsetAsTheRoutineDoes) {
    // The texts mix CR LF, lone CR and lone LF, doubled breaks, breaks at the very start and end,
    // and a text with no characters at all.
    const char* const texts[] = {"",       "a",          "\r",           "\r\n",          "ab\r\ncd",
                                 "ab\rcd", "a\nb\nc",    "\r\n\r\n<p>\r\n", "x\r\r\n\ny\r", "<a>\r\n  <b>\r<c>\n<d>"};
    for (const char* t : texts) {
        const std::string_view text(t);
        const tools::TTextLineIndex index(text);
        // Runs two past the size, so the end of the text and offsets beyond it are compared as
        // well. For the empty text that still gives offsets 0, 1 and 2.
        for (int offset = 0; offset <= static_cast<int>(text.size()) + 2; ++offset) {
            int line = 0, column = 0, wantedLine = 0, wantedColumn = 0;
            index.LineColumn(offset, line, column);
            // The per-offset routine is the measure here. The index has to agree with it even
            // where its answer looks odd, because other code places things by that routine.
            documents::OffsetToLineColumn(text, offset, wantedLine, wantedColumn);
            EXPECT_EQ(line, wantedLine) << "text #" << (&t - texts) << " @" << offset;
            EXPECT_EQ(column, wantedColumn) << "text #" << (&t - texts) << " @" << offset;
        }
    }
}

// On a page of many lines every message stands where the per-offset routine puts its tag.
TEST_F(SyntaxCheck, MessagesOfALongPageStandAtTheirTags) {
    // The page is built line by line with an indent that changes every line and an unknown tag on
    // every third one, which makes 100 messages over 300 lines. They are noted in page order, the
    // same order the sort gives.
    std::string page = kHtmlHead;
    std::vector<std::pair<int, int>> wanted;
    for (int i = 0; i < 300; ++i) {
        page += std::string(static_cast<size_t>(i % 7), ' ') + "<div>" + std::to_string(i);
        if (i % 3 == 0) {
            int line = 0, column = 0;
            // The page ends just where the tag is about to be appended, so its size is the offset
            // of that tag. Text added later cannot move the place, which depends only on what
            // comes before it.
            documents::OffsetToLineColumn(page, static_cast<int>(page.size()), line, column);
            wanted.emplace_back(line, column);
            page += "<blink>x</blink>";
        }
        // Every fifth line ends in a lone CR. The next line begins with a blank or "<", never with
        // LF, so the CR stays a break of its own and is not joined into a CR LF.
        page += i % 5 == 0 ? "</div>\r" : "</div>\r\n";
    }
    page += kTail;
    const auto got = Run(page, "HTML 4.01");
    // One message per BLINK pair is wanted; the closing tag of an unknown element must not add a
    // second one.
    ASSERT_EQ(got.size(), wanted.size()) << Describe(got);
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].Text, A("Nieznany znacznik <blink>"));
        EXPECT_EQ(std::make_pair(got[i].Line, got[i].Column), wanted[i]) << i;
    }
}

TEST_F(SyntaxCheck, InlineStyleMessagesStandAtTheirTag) {
    checker.LocalCss = true;
    checker.CssStandard = true;
    checker.CssLevel = "CSS3";
    const auto got = Run(std::string(kHtmlHead) + "<div>\r\n  <p style=\"colr: red\">a</p></div>" + kTail, "HTML 4.01");
    ASSERT_EQ(got.size(), 1u) << Describe(got);
    EXPECT_EQ(got[0].Text, A("Znacznik <p ...>: nieznana właściwość \"colr\"!"));
    EXPECT_EQ(got[0].Line, 4);
    EXPECT_EQ(got[0].Column, 3);
    EXPECT_EQ(got[0].Length, 21);
}

// The hooks stand in for the project: one lists its files, the other shortens a path for display.
// Each of the two real files holds one mistake, and the third file does not exist, which must
// neither add a message nor make the run fail.
TEST_F(SyntaxCheck, ProjectRunChecksEachFileAndAStopKeepsWhatWasFound) {
    const std::string root = env.Root().string() + "/project";
    vorlan::test::WriteFileBytes(root + "/a.html", std::string(kHtmlHead) + "<div><span>a</div>" + kTail);
    vorlan::test::WriteFileBytes(root + "/sub/b.html", std::string(kHtmlHead) + "<div>b</span></div>" + kTail);
    tools::TSyntaxProjectHooks hooks;
    std::string masks;
    hooks.listFiles = [&](const AnsiString&, const AnsiString& m, const std::function<bool()>&,
                          std::vector<AnsiString>& files) {
        // Keeps the masks the checker asks for, to be compared below with the option for HTML
        // files.
        masks = m;
        files = {root + "/a.html", root + "/sub/b.html", root + "/missing.html"};
        return true;
    };
    // Cutting off the root leaves a leading slash. The progress texts show it, while the
    // DisplayName of a message comes without it.
    hooks.pathBelowRoot = [&](const AnsiString&, const AnsiString& path) { return path.substr(root.size()); };
    std::vector<std::string> shown;
    // The callback gets the percentage and the file about to be checked, and returning true asks
    // for a stop. Calls without a file name are passed over, so the list holds just one entry per
    // file.
    EXPECT_TRUE(checker.CheckProject("Strona", hooks, [&](int percent, const AnsiString& file) {
        if (!file.empty()) shown.push_back(std::to_string(percent) + " " + file);
        return false;
    }));
    EXPECT_EQ(masks, foundation::HTML_Files_Filter);
    // The percentage is the number of files already done, divided in whole numbers: 0 of 3 gives
    // 0, 1 of 3 gives 33 and 2 of 3 gives 66.
    EXPECT_EQ(shown, (std::vector<std::string>{"0 /a.html", "33 /sub/b.html", "66 /missing.html"}));
    ASSERT_EQ(checker.Messages.size(), 2u) << Describe(checker.Messages);
    EXPECT_EQ(checker.ProjectName, "Strona");
    EXPECT_EQ(checker.Messages[0].DisplayName, "a.html");
    EXPECT_EQ(checker.Messages[0].DocIndex, -1);
    EXPECT_EQ(checker.Messages[1].DisplayName, "sub/b.html");
    EXPECT_EQ(checker.Messages[1].FileName, AnsiString(root + "/sub/b.html"));

    // Stopped at the second file: the run says so and keeps the first file's findings.
    EXPECT_FALSE(checker.CheckProject("Strona", hooks, [&](int percent, const AnsiString&) { return percent > 0; }));
    ASSERT_EQ(checker.Messages.size(), 1u);
    EXPECT_EQ(checker.Messages[0].DisplayName, "a.html");
}

TEST_F(SyntaxCheck, ClassesDefinedByStyleBlocksAndLinkedSheets) {
    const std::string folder = env.Root().string() + "/site";
    // The page links only this sheet, so ".two.three" is known only if the import is followed,
    // relative to the sheet itself.
    vorlan::test::WriteFileBytes(folder + "/a.css", "@import \"b.css\";\r\nP.one { color: red }\r\n");
    vorlan::test::WriteFileBytes(folder + "/b.css", ".two.three { color: red }\r\n");
    const std::string page =
        std::string("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head><meta "
                    "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>t</title>"
                    "<link rel=\"stylesheet\" href=\"a.css\"><style type=\"text/css\">.four { }</style></head><body>\r\n") +
        "<p class=\"one\">a</p><p class=\"two three\">b</p><p class=\"four\">c</p><div class=\"one\">d</div>"
        "<p class=\"two\">e</p>" +
        kTail;
    // Only the path of index.html is needed, as the folder from which "a.css" is resolved; the
    // page itself is passed as text and is not written to disk. The empty rule ".four { }" is
    // enough to define its class.
    const auto got = Run(page, "HTML 4.01", folder + "/index.html");
    ASSERT_EQ(got.size(), 2u) << Describe(got);
    // P.one does not define "one" for a DIV; ".two.three" needs both classes.
    EXPECT_EQ(got[0].Text, A("Znacznik <div ...> odwołuje się do klas niepasujących do żadnego arkusza stylów: one"));
    EXPECT_EQ(got[1].Text, A("Znacznik <p ...> odwołuje się do klas niepasujących do żadnego arkusza stylów: two"));
}

TEST_F(SyntaxCheck, BrowserSelectionAndSupport) {
    std::vector<AnsiString> list;
    tools::ExpandBrowserSelection("ie50|nn70|op70", list);
    // A selected browser stands for itself and the later versions in its family: ie50 brings in
    // ie55 and ie60, while nn70 and op70 add nothing.
    EXPECT_EQ(list, (std::vector<AnsiString>{"ie50", "ie55", "ie60", "nn70", "op70"}));
    // The list still holds the five names from the call above, so an empty selection has to clear
    // it.
    tools::ExpandBrowserSelection("", list);
    EXPECT_TRUE(list.empty());
    AnsiString unsupported, partial;
    // Support lists are matched name by name, without the widening to later versions. Here ie50 is
    // listed, ie55 carries "!" and so counts as partial, and ie60 is absent and so unsupported;
    // nn60 is ignored because it is not selected.
    tools::EvaluateBrowserSupport("ie50|ie55!|nn60", {"ie50", "ie55", "ie60"}, unsupported, partial);
    EXPECT_EQ(unsupported, "IE 6.0");
    EXPECT_EQ(partial, "IE 5.5");
    // A star means support everywhere. The two strings still hold the names from the call before
    // and must come back empty.
    tools::EvaluateBrowserSupport("*", {"ie50"}, unsupported, partial);
    EXPECT_TRUE(unsupported.empty() && partial.empty());
}

// The order is by line, then by column: (2, 3), (2, 9), (5, any). The messages are put in reversed
// so that a sort that does nothing would fail.
TEST_F(SyntaxCheck, SortKeepsPlacesInOrder) {
    checker.Messages = {{}, {}, {}};
    checker.Messages[0].Line = 5;
    checker.Messages[1].Line = 2, checker.Messages[1].Column = 9;
    checker.Messages[2].Line = 2, checker.Messages[2].Column = 3;
    checker.SortMessages();
    EXPECT_EQ(checker.Messages[0].Column, 3);
    EXPECT_EQ(checker.Messages[1].Column, 9);
    EXPECT_EQ(checker.Messages[2].Line, 5);
}

// Fills the checker with two messages by hand, without a check, so the reports are judged on known
// data. The file name and the first text hold the characters HTML must escape, and that text also
// has a line break. The second message has no place and keeps the file name of the first.
class SyntaxReports : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        checker.DocumentName = "/tmp/a<&>b.html";
        TSyntaxCheckerMessage m;
        m.FileName = checker.DocumentName;
        m.Line = 3;
        m.Column = 7;
        m.Kind = tools::smkWarning;
        m.Text = A("Znacznik <p> & \"x\"\r\ndruga");
        checker.Messages.push_back(m);
        m.Line = m.Column = -1;
        m.Kind = tools::smkIncompatibility;
        m.Text = "bez miejsca";
        checker.Messages.push_back(m);
    }
    TSyntaxChecker checker;
};

TEST_F(SyntaxReports, HtmlReportIsWellFormedAndEscapesEverything) {
    const std::string path = env.Root().string() + "/r.html";
    ASSERT_TRUE(checker.SaveReportHtml(path, "2026-01-02 10:11:12"));
    const std::string html = vorlan::test::ReadFileBytes(path);
    // The same name is written in two ways: percent-encoded inside the link and with entities in
    // the visible text.
    EXPECT_NE(html.find("<A HREF=\"file:///tmp/a%3C%26%3Eb.html\">/tmp/a&lt;&amp;&gt;b.html</A>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("Znacznik &lt;p&gt; &amp; \"x\"<BR>druga"), std::string::npos);
    EXPECT_NE(html.find("<TD>-1</TD>"), std::string::npos);
    // The raw name must appear nowhere in the report, neither in a heading nor in a title.
    EXPECT_EQ(html.find("a<&>b"), std::string::npos);
    // xmllint's HTML parser reports every markup error on its error stream.
    const std::string command = "xmllint --html --noout '" + path + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The pipe is read to its end before it is closed, and both signs are needed: a zero exit
    // status and no output at all.
    EXPECT_EQ(pclose(pipe), 0) << out;
    EXPECT_EQ(out, "");
}

TEST_F(SyntaxReports, TextReportLayout) {
    foundation::AuthorName = "Jan";
    const AnsiString text = checker.ReportText("2026-01-02 10:11:12", "Jan");
    // Labels are padded so that each value starts at the 25th character. Nothing is escaped here,
    // and a message of two lines keeps its break, so "druga" begins a line without any indent.
    const AnsiString expected = A(
        "=====================================================\r\n"
        "******* RAPORT Z OPERACJI SPRAWDZANIA SKŁADNI *******\r\n"
        "=====================================================\r\n"
        "\r\n"
        "INFORMACJE OGÓLNE O RAPORCIE\r\n"
        "\r\n"
        "Data i czas utworzenia: 2026-01-02 10:11:12\r\n"
        "Sprawdzany dokument:    /tmp/a<&>b.html\r\n"
        "Liczba elementów:       2\r\n"
        "Raport wykonany przez:  Jan\r\n"
        "\r\n"
        "LISTA PLIKÓW\r\n"
        "\r\n"
        "Komunikat weryfikacji:  Znacznik <p> & \"x\"\r\ndruga\r\n"
        "Ścieżka do pliku:       /tmp/a<&>b.html\r\n"
        "Rodzaj błędu:           ostrzeżenie\r\n"
        "Linia:                  3\r\n"
        "Kolumna:                7\r\n"
        "\r\n"
        "Komunikat weryfikacji:  bez miejsca\r\n"
        "Ścieżka do pliku:       /tmp/a<&>b.html\r\n"
        "Rodzaj błędu:           niekompatybilność\r\n"
        "Linia:                  -1\r\n"
        "Kolumna:                -1\r\n"
        "\r\n");
    EXPECT_EQ(text, expected);
    // With no document name the header names the project instead, under another label padded to
    // the same width.
    checker.DocumentName.clear();
    checker.ProjectName = "Strona";
    EXPECT_NE(checker.ReportText("d", "Jan").find("Sprawdzany projekt:      Strona\r\n"), AnsiString::npos);
}

} // namespace

namespace {

// The style-sheet check over a small definition file of the test's own.
class CssCheck : public vorlan::test::IsolatedTest {
protected:
    // The definition file is written before the tag data is reset, so the checks read these few
    // entries and not the shipped ones. The std_ keys name the levels that know a feature and
    // support lists the browsers; opacity, for one, belongs to CSS3 only and is partial in op70.
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        saved_ = foundation::UserDataFolder;
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/LangDefs/CSS.ldf",
                                     "[properties]\r\ncolor=Colour\r\nopacity=Colour\r\n\r\n"
                                     "[color]\r\nstd_css1=1\r\nstd_css2=1\r\nstd_css21=1\r\nstd_css3=1\r\nsupport=*\r\n\r\n"
                                     "[opacity]\r\nstd_css3=1\r\nsupport=nn70|op70!\r\n\r\n"
                                     "[*selector-pseudo-hover]\r\nstd_css2=1\r\nstd_css21=1\r\nstd_css3=1\r\nsupport=*\r\n\r\n"
                                     "[*selector-pseudo-first-line]\r\nstd_css1=1\r\nstd_css2=1\r\nsupport=*\r\n\r\n"
                                     "[*selector-child]\r\nstd_css2=1\r\nstd_css21=1\r\nstd_css3=1\r\nsupport=ie70|nn60\r\n\r\n");
        language::SetInterfaceLanguageCode("pl");
        language::ResetTagDataFactory();
    }
    void TearDown() override {
        language::ResetTagDataFactory();
        foundation::UserDataFolder = saved_;
        foundation::ResetGlobalOptionsToDefaults();
    }
    // There is no sort here, unlike in the markup fixture, so expected lists must follow the order
    // in which the checker finds things. Pass false for sheet when the text is a page with STYLE
    // blocks. The options are left to each test.
    std::vector<TSyntaxCheckerMessage> Run(const std::string& text, bool sheet = true) {
        checker.ClearMessages();
        checker.CheckText(text, "a.css", "a.css", 0, "HTML 4.01", sheet);
        return checker.Messages;
    }
    TSyntaxChecker checker;

private:
    AnsiString saved_;
};

// One row of the style table. The standard and browsers flags are independent, so a row can ask
// for either check, both or neither.
struct CssCase {
    const char* name;
    const char* level;
    bool standard, browsers;
    const char* css;
    std::vector<Expected> expected;
};

TEST_F(CssCheck, RulesByLevelAndBrowser) {
    // In the last row the child selector is supported by ie70 and nn60 only, so both selected
    // browsers lack it, whereas opacity is full in nn70 and partial in op70, so only the latter is
    // named. The browser finding comes before the standard one at the same place. Names with an
    // underscore, hyphen or digit are judged by the level even when the standard flag is off.
    const std::vector<CssCase> cases = {
        {"hover at CSS1", "CSS1", true, false, "a:hover { color: red }",
         {{0, 1, 1, 7, "Selektor \"a:hover\" zawiera pseudo-class \"hover\", która nie jest wspierana przez standard CSS Level 1.0"}}},
        {"hover at CSS2", "CSS2", true, false, "a:hover { color: red }", {}},
        {"pseudo-element with two colons", "CSS1", true, false, "p::first-line { color: red }", {}},
        {"underscore at CSS1", "CSS1", false, false, ".a_b { color: red }",
         {{0, 1, 1, 4, "Niepoprawna nazwa selektora \".a_b\" (zawiera niedopuszczalny znak \"_\")"}}},
        {"underscore at CSS2.1", "CSS21", false, false, ".a_b { color: red }", {}},
        {"leading hyphen and digit at every level", "CSS3", false, false, ".-x { color: red }\r\n#1a { color: red }",
         {{0, 1, 1, 3, "Niepoprawna nazwa selektora \".-x\" (zaczyna się od znaku \"-\")"},
          {0, 2, 1, 3, "Niepoprawna nazwa selektora \"#1a\" (zaczyna się od cyfry)"}}},
        {"unknown property with the standard check", "CSS21", true, false, "p {\r\n  colr: red }",
         {{0, 2, 3, 4, "Nieznana właściwość \"colr\"!"}}},
        {"unknown property with the browsers alone", "CSS21", false, true, "p { colr: red }", {}},
        {"property outside the level", "CSS21", true, false, "p { opacity: 1 }",
         {{0, 1, 5, 7, "Właściwość \"opacity\" nie jest wspierana przez CSS Level 2.1!"}}},
        {"child selector outside CSS1 and browsers", "CSS1", true, true, "div > p { opacity: 1 }",
         {{3, 1, 1, 7, "Selektor \"div > p\" typu child, nie obsługiwany przez Netscape 7.0, Opera 7.0"},
          {0, 1, 1, 7, "Selektor \"div > p\" typu child, nie wspierany przez standard CSS Level 1.0"},
          {3, 1, 11, 7, "Właściwość \"opacity\" tylko częściowo obsługiwana przez Opera 7.0"},
          {0, 1, 11, 7, "Właściwość \"opacity\" nie jest wspierana przez CSS Level 1.0!"}}},
    };
    for (const CssCase& c : cases) {
        checker.SyntaxRules = true;
        checker.LocalCss = true;
        // All rows share one checker, so each option that differs between rows is set again for
        // every row. The browser list can stay the same, since BrowserCheck decides whether it
        // counts.
        checker.CssStandard = c.standard;
        checker.CssLevel = c.level;
        checker.BrowserCheck = c.browsers;
        checker.Browsers = "nn70|op70";
        const auto got = Run(A(c.css));
        bool same = got.size() == c.expected.size();
        for (size_t i = 0; same && i < got.size(); ++i)
            same = got[i].Kind == c.expected[i].kind && got[i].Line == c.expected[i].line &&
                   got[i].Column == c.expected[i].column && got[i].Length == c.expected[i].length &&
                   got[i].Text == A(c.expected[i].text);
        EXPECT_TRUE(same) << c.name << "\n got:\n" << Describe(got);
    }
}

TEST_F(CssCheck, StyleBlockMessagesStandAtTheirPlaceInThePage) {
    checker.LocalCss = true;
    checker.SyntaxRules = true;
    checker.CssStandard = true;
    checker.CssLevel = "CSS21";
    // The page is left unclosed on purpose of the test being about styles: the list must hold the
    // two style findings and nothing about the markup.
    const auto got = Run("<html><head>\r\n<title>t</title><style>p { colr: red }\r\n  q { colr: blue }</style>", false);
    ASSERT_EQ(got.size(), 2u) << Describe(got);
    EXPECT_EQ(got[0].Line, 2);
    EXPECT_EQ(got[0].Column, 28);  // "colr" after "<title>t</title><style>p { "
    EXPECT_EQ(got[1].Line, 3);
    // The second rule starts a new line inside the block, so its column counts from the start of
    // that page line: two blanks, "q { ", then the property at 7.
    EXPECT_EQ(got[1].Column, 7);
    EXPECT_EQ(got[1].Text, A("Nieznana właściwość \"colr\"!"));
}

TEST_F(CssCheck, LevelAndBrowserNames) {
    EXPECT_EQ(tools::CssLevelDisplayName("cssm1"), "CSS Mobile Profile 1.0");
    // Levels and browsers share this one lookup, and letter case does not matter: the codes
    // elsewhere in these tests are lower case, yet "NN40" is found.
    EXPECT_EQ(tools::CssLevelDisplayName("NN40"), "Netscape Navigator 4.x");
    EXPECT_EQ(tools::CssLevelDisplayName("xx"), "(nieznana)");
}

// Every Windows page a page declares gets the warning about Windows pages, not only the
// program's own ANSI page (the tests run with Windows-1250).
TEST_F(SyntaxCheck, EveryDeclaredWindowsPageIsWarnedAbout) {
    const AnsiString warning = A("Dokument zawiera deklarację kodowania Windows-CP, którego użycie jest niezalecane i "
                                 "może powodować problemy. Użyj jednego ze standardów ISO bądź Unicode UTF-8.");
    // The list mixes the long labels with the short form "cp1251", so the test for a Windows page
    // has to know both spellings.
    for (const char* label : {"windows-1250", "windows-1252", "cp1251", "windows-1258"}) {
        SCOPED_TRACE(label);
        const auto got = Run(std::string("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
                                         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=") +
                                 label + "\"><title>t</title></head><body>\r\n<p>a</p>\r\n</body></html>",
                             "HTML 4.01");
        ASSERT_FALSE(got.empty());
        // Only the first message is compared. Run has sorted the list, so the warning must come
        // ahead of anything else the page may give.
        EXPECT_EQ(got[0].Text, warning) << Describe(got);
    }
}

// A character outside the ANSI code page is one reference "&#N;" in the text: a name made of
// such characters is one name to the checks, and the messages quote it as written, under the
// Polish and the English interface.
TEST_F(CssCheck, NamesOfCharactersOutsideTheCodePageAreWhole) {
    const struct {
        const char* name;
        const char* level;
        const char* css;
        // Only texts are listed, without places: one letter is a single byte under one page and a
        // longer reference under the other, so columns and lengths would differ between the two
        // runs.
        std::vector<const char*> expected;
    } cases[] = {
        {"Cyrillic class", "CSS21", ".Привет { color: red }\r\n.Привет p { color: blue }", {}},
        {"Polish class and an unknown property", "CSS21", ".zażółć { colr: red }", {"Nieznana właściwość \"colr\"!"}},
        {"Greek class with an underscore", "CSS1", ".Αθή_να { color: red }",
         {"Niepoprawna nazwa selektora \".Αθή_να\" (zawiera niedopuszczalny znak \"_\")"}},
        {"CJK class before another rule", "CSS21", ".中文 { color: red }\r\nniño { colr: red }", {"Nieznana właściwość \"colr\"!"}},
    };
    // Each page lacks some of the letters: "ż" fits 1250 but is a reference under 1252, and "ñ" is
    // the other way round, while Cyrillic, Greek and CJK are references under both. The "#" and
    // ";" of a reference must not be taken for an identifier or the end of a declaration.
    for (const int page : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage ansi(page);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", code page " + std::to_string(page));
            checker.SyntaxRules = true;
            checker.LocalCss = true;
            checker.CssStandard = true;
            checker.CssLevel = c.level;
            checker.BrowserCheck = false;
            const auto got = Run(A(c.css));
            std::vector<AnsiString> texts, expected;
            for (const TSyntaxCheckerMessage& m : got) texts.push_back(m.Text);
            // Converted inside the loop, while the page is switched, so the quoted names have the
            // same form as those in the checked text.
            for (const char* e : c.expected) expected.push_back(A(e));
            EXPECT_EQ(texts, expected) << Describe(got);
        }
    }
}

TEST_F(SyntaxCheck, ClassesOfCharactersOutsideTheCodePageAreFoundInStyleBlocks) {
    for (const int page : {1250, 1252}) {
        const vorlan::test::ScopedAnsiPage ansi(page);
        SCOPED_TRACE(page);
        // Replacing zero characters at "</head>" inserts the style block just before it. The head
        // is taken afresh from the constant for each page, so the blocks do not pile up.
        const std::string head = std::string(kHtmlHead).replace(std::string(kHtmlHead).find("</head>"), 0,
                                                                A("<style type=\"text/css\">.Привет { } .zażółć.niño { }</style>"));
        const auto got = Run(head + A("<p class=\"Привет\">a</p><p class=\"zażółć niño\">b</p><div class=\"Ωμέγα\">c</div>") +
                                 kTail,
                             "HTML 4.01");
        // The second P matches ".zażółć.niño" only if both names are read whole, as the rule needs
        // both classes. That leaves the Greek class, which no rule defines, as the one finding.
        ASSERT_EQ(got.size(), 1u) << Describe(got);
        EXPECT_EQ(got[0].Text, A("Znacznik <div ...> odwołuje się do klas niepasujących do żadnego arkusza stylów: Ωμέγα"));
    }
}

} // namespace
