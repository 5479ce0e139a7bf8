// Quotes typed with real keys at a person's pace into pages opened from disk, in both
// interface languages: a quote that closes one already open in the page (in a value, in
// text, in the value the class list left) is typed once; the saved bytes are judged.
#include <filesystem>
#include <string>

#include "real_program.h"

namespace fs = std::filesystem;

namespace {

struct TQuoteCase {
    const char* name;
    std::string page;  // the file; the caret goes to its end
    QString keys;      // typed after the caret went there
    bool classList;    // after the keys the class list opens by itself; `then` answers it
    QStringList then;  // keys for the list
    QString after;     // typed last
    std::string saved; // the saved file
};

class QuotesRealKeys : public vorlan::test::RealProgramTest, public testing::WithParamInterface<const char*> {};

TEST_P(QuotesRealKeys, AQuoteClosingOneInThePageIsTypedOnce) {
    SetUpProgram(GetParam());
    foundation::WriteSettingBool("Main", "RunOnlyOnce", true);
    const std::string style = "<style>.container{}</style>\r\n";
    const TQuoteCase cases[] = {
        {"title value", "<p>x</p>\r\n<p title=\"abc", "", false, {}, "\">", "<p>x</p>\r\n<p title=\"abc\">"},
        {"href value", "<p>x</p>\r\n<a href=\"b.html", "", false, {}, "\">", "<p>x</p>\r\n<a href=\"b.html\">"},
        {"text", "<p>x</p>\r\nHe said \"yes", "", false, {}, "\"", "<p>x</p>\r\nHe said \"yes\""},
        {"class list closed with Escape", style + "<div class=\"", "c", true, {"Escape"}, "ontainer\">",
         style + "<div class=\"container\">"},
        {"class name typed in full", style + "<div class=\"", "c", true, {}, "ontainer\">",
         style + "<div class=\"container\">"},
        {"class chosen with Return", style + "<div class=\"", "c", true, {"Down", "Return"}, "\">",
         style + "<div class=\"container\">"},
        {"value left open across a break", "<p>x</p>\r\n<p title=\"abc\r\ndef", "", false, {}, "\">",
         "<p>x</p>\r\n<p title=\"abc\r\ndef\">"},
        {"single-quoted value", "<p>x</p>\r\n<p title='abc", "", false, {}, "'>", "<p>x</p>\r\n<p title='abc'>"},
        {"second quotation in text", "<p>x</p>\r\nHe said \"yes\" and \"no", "", false, {}, "\"",
         "<p>x</p>\r\nHe said \"yes\" and \"no\""},
        {"quotation typed whole", "<p>x</p>\r\nHe said", "", false, {}, " \"yes\".", "<p>x</p>\r\nHe said \"yes\"."},
        {"script string", "<p>x</p>\r\n<script>\r\nvar s = \"abc", "", false, {}, "\";",
         "<p>x</p>\r\n<script>\r\nvar s = \"abc\";"},
        {"style string", "<p>x</p>\r\n<style>\r\np:after { content: \"abc", "", false, {}, "\"; }",
         "<p>x</p>\r\n<style>\r\np:after { content: \"abc\"; }"},
        {"PHP string", "<p>x</p>\r\n<?php\r\n$s = 'abc", "", false, {}, "';", "<p>x</p>\r\n<?php\r\n$s = 'abc';"},
    };
    // The program starts on an empty page of its own; each case opens its page through a
    // second start, as a desktop does.
    const fs::path first = env.Root() / "first.html";
    vorlan::test::WriteFileBytes(first, "<p>first</p>");
    ASSERT_TRUE(Start({QString::fromStdString(first.string())}, "first\\.html")) << "the main window did not show";
    int n = 0;
    for (const TQuoteCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "case" + std::to_string(n++) + ".html";
        const fs::path page = env.Root() / name;
        vorlan::test::WriteFileBytes(page, c.page);
        StartAgain({QString::fromStdString(page.string())});
        mainWindow = WaitForWindow(QString::fromStdString(name).replace(".", "\\."), {});
        ASSERT_FALSE(mainWindow.isEmpty()) << name << " did not open";
        QTest::qWait(500);
        ToMainWindow({"key", "ctrl+End"});
        if (!c.keys.isEmpty()) ToMainWindow({"type", "--delay", "120", c.keys});
        if (c.classList) {
            // The list opens by itself a second after the last key.
            QTest::qWait(3000);
            if (!c.then.isEmpty()) ToMainWindow(QStringList{"key", "--delay", "120"} + c.then);
        }
        ToMainWindow({"type", "--delay", "120", c.after});
        EXPECT_EQ(SaveAndRead(page, c.page), c.saved);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, QuotesRealKeys, testing::Values("pl", "en"));

} // namespace
