/*
 * Checks the text and file-name helpers, mostly with tables of input and expected output. Text
 * inside the program is held in an 8-bit ANSI string, so UTF-8 literals with Polish letters pass
 * through Utf8ToAnsi before they are compared. The TextFiles tests go on to real files in an
 * isolated folder, where the declared charset, or the default save encoding without one, decides
 * the bytes on disk. They depend on global options, which the fixture resets first.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "app/text_utilities.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace {

namespace fs = std::filesystem;
using app::AnsiString;

struct TrimCase {
    const char* text;
    const char* expected;
};

// The text is cut into lines, each loses its trailing blanks, and the lines are joined with CRLF.
// So "a \r\nb\t\r\n" gives the lines a and b and loses its final break, while "\r\n\r\n" is two
// empty lines with one break between them.
TEST(TextUtilities, TrimTrailingBlanksTable) {
    const TrimCase cases[] = {
        {"a \r\nb\t\r\n", "a\r\nb"},          // no break after the last line
        {"abc  \t", "abc"},                   // no line break: only the end
        {"a\nb \rc  \r\n", "a\r\nb\r\nc"},    // LF and CR alone break lines too
        {"\r\n\r\n", "\r\n"},                 // two empty lines stay two lines
        {"x\x01\x1f \r\ny", "x\r\ny"},       // control characters count as blanks
        {"", ""},
        {"  lead", "  lead"},                 // leading blanks are kept
        {"a\r\n\r\nb", "a\r\n\r\nb"},
    };
    for (const TrimCase& c : cases) {
        AnsiString text = c.text;
        app::TrimTrailingBlanks(text);
        EXPECT_EQ(text, c.expected) << "input: " << c.text;
    }
}

// Folder and extension are dropped and the rest is looked up, both as written with Polish letters
// and blanks and in the form with 32 in place of the blank. A name that is not found comes back
// without folder and extension.
TEST(TextUtilities, PageTemplateFileNameTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"/t/O mnie.mcd", "aboutme"},
        {"/t/Strona główna.html", "index"},
        {"/t/Strona32glowna.html", "index"},
        {"/t/Co32nowego.mcd", "news"},
        {"/t/Dokument PHP.php", "php_document"},
        {"/t/kontakt.html", "kontakt"},         // letter case counts: not in the table
        {"/t/Moja strona.html", "Moja strona"}, // unknown names stay
        {"Sklep", "store"},
    };
    for (const auto& [path, expected] : cases) {
        // Starts with other text to show that the result replaces the old content and is not
        // appended to it.
        AnsiString name = "junk";
        app::PageTemplateFileName(platform::Utf8ToAnsi(path), name);
        EXPECT_EQ(name, platform::Utf8ToAnsi(expected)) << path;
    }
}

// A removed tag takes the line break right after it along, so no empty line stays behind; in the
// first case the title moves up directly under the head. A > that closes a PHP block or a comment
// inside the attribute does not end the tag.
TEST(TextUtilities, RemoveGeneratorMetasTable) {
    const TrimCase cases[] = {
        {"<head>\r\n<meta name=\"generator\" content=\"X 1.0\">\r\n<title>t</title>",
         "<head>\r\n<title>t</title>"},
        // A PHP block inside the tag: the match runs on to the tag's own end.
        {"<meta name=\"generator\" content=\"<?php echo $v; ?>\">\r\nrest", "rest"},
        {"<META NAME=\"Generator\" CONTENT=\"y\">x", "x"},  // letter case ignored
        {"<meta name=\"authoring-tool\" content=\"a\"><meta name=\"authoring_tool\" content=\"b\">z", "z"},
        {"<meta content=\"MSHTML 6.00\" name=\"generator\">\r\n", ""},
        {"<meta name=\"description\" content=\"d\">", "<meta name=\"description\" content=\"d\">"},
        {"<meta name=\"generator\" content=\"a\"><meta name=\"generator\" content=\"b\">\r\n<p>",
         "<p>"},
        {"<meta name=\"generator\" content=\"<!-- c -->\">end", "end"},
    };
    for (const TrimCase& c : cases) EXPECT_EQ(app::RemoveGeneratorMetas(c.text), c.expected) << c.text;
}

// The whole text must be digits with at most a leading minus, so blanks and trailing characters
// are refused. 99999999999 does not fit an int, and -666 gives kNoNumber although it is well
// formed, so a caller cannot get that number.
TEST(TextUtilities, AskedNumberTable) {
    const std::pair<const char*, int> cases[] = {
        {"12", 12}, {"-5", -5}, {"0", 0}, {"-", app::kNoNumber}, {"", app::kNoNumber},
        {"1a", app::kNoNumber}, {"-666", app::kNoNumber}, {"99999999999", app::kNoNumber},
        {" 3", app::kNoNumber}, {"1-", app::kNoNumber},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(app::AskedNumber(text), expected) << text;
}

TEST(TextUtilities, FileNameWithExtTable) {
    struct Case {
        const char* old;
        const char* name;
        const char* ext;
        const char* expected;
    };
    // A star in the name stands for the old name, a star in the extension for the old extension,
    // split at the last dot. a.b.css gives a.b and css, so "*" with "*.bak" makes a.b.css.bak. An
    // empty extension adds no dot.
    const Case cases[] = {
        {"index.html", "*_old", "*", "index_old.html"},
        {"index.html", "", "htaccess", ".htaccess"},
        {"index.html", "readme", "", "readme"},
        {"/site/a.b.css", "*", "*.bak", "a.b.css.bak"},
        {"Makefile", "*2", "*", "Makefile2"},  // no old extension: "*" stands for nothing
        {"page.htm", "new", "php", "new.php"},
    };
    for (const Case& c : cases) EXPECT_EQ(app::FileNameWithExt(c.old, c.name, c.ext), c.expected) << c.old;
    AnsiString name, ext;
    // The dot in the folder x.y must not be taken for the start of an extension.
    app::SplitFileNameForBox("/x.y/file", name, ext);
    EXPECT_EQ(name, "file");
    EXPECT_EQ(ext, "");
}

TEST(TextUtilities, CustomFilterChoicesKeepTheirOrder) {
    const auto& choices = app::CustomFileFilterChoices();
    // The size and three fixed positions pin the order: an entry inserted or moved near the front
    // shifts index 13.
    ASSERT_EQ(choices.size(), 41u);
    EXPECT_EQ(choices.front(), "*.htm");
    EXPECT_EQ(choices[13], "*.phtml5");
    EXPECT_EQ(choices.back(), "*.vb");
}

// The options as a fresh start has them.
class TextFiles : public vorlan::test::IsolatedTest {
protected:
    // The options are global, so a value changed by an earlier test would otherwise carry over.
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
};

TEST_F(TextFiles, EditableFileTypes) {
    // An existing folder is refused despite its .html name, whereas a path that does not exist is
    // judged by its extension alone.
    fs::create_directories(env.Root() / "site.html");
    EXPECT_FALSE(app::IsEditableFileType((env.Root() / "site.html").string()));
    EXPECT_TRUE(app::IsEditableFileType((env.Root() / "missing" / "x.php").string()));
    EXPECT_TRUE(app::IsEditableFileType("/a/B.HTML"));
    EXPECT_FALSE(app::IsEditableFileType("/a/picture.png"));
    EXPECT_FALSE(app::IsEditableFileType("/a/noext"));
}

TEST_F(TextFiles, SavedInTheDeclaredEncodingAndReadBack) {
    const fs::path file = env.Root() / "p.html";
    // "zażółć" in the program's text (Windows-1250 bytes).
    const AnsiString polish = platform::Utf8ToAnsi("zażółć");
    // The declaration decides the bytes on disk: the six ANSI bytes of the word become ten in
    // UTF-8, as four of its letters take two bytes each. Loading reverses this.
    const AnsiString page = "<meta charset=\"utf-8\"><p>" + polish + "</p>";
    app::SaveTextEncoded(page, file.string());
    EXPECT_EQ(vorlan::test::ReadFileBytes(file), "<meta charset=\"utf-8\"><p>zażółć</p>");
    EXPECT_EQ(app::LoadTextDecoded(file.string()), page);

    // No declaration: the default save encoding.
    const auto saved = foundation::DefaultEncodingSave;
    // The default is set here so that the result does not hang on its reset value, and put back
    // before the checks.
    foundation::DefaultEncodingSave = foundation::kEncUtf8;
    app::SaveTextEncoded("<p>" + polish + "</p>", (env.Root() / "q.html").string());
    foundation::DefaultEncodingSave = saved;
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.Root() / "q.html"), "<p>zażółć</p>");

    EXPECT_EQ(app::LoadTextDecoded((env.Root() / "none.html").string()), "");
}

TEST_F(TextFiles, ConvertFileToCharsetRewritesDeclarationAndBytes) {
    const fs::path file = env.Root() / "c.html";
    // The letter is the two bytes C5 82 here and must become the single byte B3. The declaration
    // has to change along with it, or a reader would decode the new bytes wrongly.
    vorlan::test::WriteFileBytes(file, "<html><head><meta charset=\"utf-8\"></head><body>ł</body></html>");
    app::ConvertFileToCharset(file.string(), "iso-8859-2");
    const std::string bytes = vorlan::test::ReadFileBytes(file);
    EXPECT_NE(bytes.find("iso-8859-2"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("\xb3"), std::string::npos) << "ł is one ISO-8859-2 byte";
    EXPECT_EQ(bytes.find("utf-8"), std::string::npos);
    // A missing file stays missing, silently.
    app::ConvertFileToCharset((env.Root() / "nope.html").string(), "utf-8");
    EXPECT_FALSE(fs::exists(env.Root() / "nope.html"));
}

// The references a file holds as text stay as written, whatever the target, the file's own
// encoding included; characters become the target's bytes where it has them.
TEST_F(TextFiles, ConvertFileToCharsetKeepsReferencesWrittenAsText) {
    // Holds one character three ways: as the raw bytes E4 B8 AD, as decimal 20013 and as hex 4E2D.
    // ISO-8859-2 has no byte for it, so the raw one turns into &#20013;, while both written
    // references stay as they are and C5 82 becomes B3.
    const std::string body = "<body>\xE4\xB8\xAD &#20013; \xC5\x82 &#x4E2D;</body>";
    struct Case {
        const char* charset;
        std::string bytes, converted;
    } cases[] = {
        {"utf-8", "<meta charset=\"utf-8\">" + body, "<meta charset=\"utf-8\">" + body},
        {"utf-8", "<meta charset=\"iso-8859-2\"><body>&#20013; \xB3</body>",
         "<meta charset=\"utf-8\"><body>&#20013; \xC5\x82</body>"},
        {"iso-8859-2", "<meta charset=\"utf-8\">" + body,
         "<meta charset=\"iso-8859-2\"><body>&#20013; &#20013; \xB3 &#x4E2D;</body>"},
    };
    for (const Case& c : cases) {
        const fs::path file = env.Root() / "lit.html";
        vorlan::test::WriteFileBytes(file, c.bytes);
        app::ConvertFileToCharset(file.string(), c.charset);
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.converted) << c.charset;
    }
}

} // namespace
