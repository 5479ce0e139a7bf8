/*
 * Turns parameter texts and a document path into separate program arguments, and takes tool and
 * browser rows to their stored text and back. A stored row is four fields split by "%" and ended
 * by a carriage return, so the checks on rows guard that format.
 */
#include <gtest/gtest.h>

#include "settings/external_programs.h"

namespace {

using settings::TToolRow;

// The document path is always one argument, whatever it holds; nothing is a shell word.
TEST(ExternalTools, TheDocumentPathIsOneArgument) {
    const std::string doc = "/home/ewa/moje strony/a \"b\" $(rm -rf ~);x.html";
    struct Case {
        const char* params;
        std::vector<std::string> args;
    } cases[] = {
        {"$aktualdok", {doc}},
        {" ", {}},
        {"-n $aktualdok", {"-n", doc}},
        {"--file=$aktualdok", {"--file=" + doc}},
        {"\"two words\" $aktualfld", {"two words", "/home/ewa/moje strony"}},
        {"$aktualdok;", {"$aktualdok;"}},
    };
    // Splitting heeds quotes in the parameters but not those in the path put in afterwards.
    // "$aktualdok;" stays as written, because the name must end the word to be replaced.
    for (const Case& c : cases) EXPECT_EQ(settings::ToolArguments(c.params, doc), c.args) << c.params;
}

// Rows to the stored text and back: blank fields keep the four fields of a line.
TEST(ExternalTools, ToolRowsRoundTrip) {
    const std::vector<TToolRow> rows = {{"GIMP", " ", "/usr/bin/gimp", " "}, {"Meld", "$aktualdok", "/usr/bin/meld", "Ctrl+M"}};
    const foundation::AnsiString text = settings::StoreToolList(rows);
    // The stored order is path, name, shortcut, parameters, unlike the row's own order.
    EXPECT_EQ(text, "/usr/bin/gimp%GIMP% % \r/usr/bin/meld%Meld%Ctrl+M%$aktualdok\r");
    EXPECT_EQ(settings::FillToolList(text), rows);
    EXPECT_EQ(settings::StoreToolList({{"X", "", "/x", ""}}), "/x%X% % \r");
}

TEST(ExternalTools, RowsThatCannotBeStoredAreNamed) {
    EXPECT_FALSE(settings::ToolRowsProblem({{"A", " ", "/a", " "}, {"B", " ", "/b", " "}}));
    // Names are compared ignoring case, so "a" clashes with "A".
    EXPECT_TRUE(settings::ToolRowsProblem({{"A", " ", "/a", " "}, {"a", " ", "/b", " "}}));
    EXPECT_TRUE(settings::ToolRowsProblem({{"", " ", "/a", " "}}));
    EXPECT_TRUE(settings::ToolRowsProblem({{"A%B", " ", "/a", " "}}));
    EXPECT_TRUE(settings::ToolRowsProblem({{"A", "x^y", "/a", " "}}));
}

TEST(Browsers, TheDefaultBrowserIsTheOnlyOne) {
    std::vector<settings::TBrowserRow> rows = settings::FillBrowserList("/usr/bin/firefox%Firefox%PD% \r/usr/bin/chromium%Chromium%P% \r");
    ASSERT_EQ(rows.size(), 2u);
    settings::SetDefaultBrowser(rows, 1);
    // The "D" moves from Firefox to Chromium, while the "P" of both stays.
    EXPECT_EQ(settings::StoreBrowserList(rows), "/usr/bin/firefox%Firefox%P% \r/usr/bin/chromium%Chromium%PD% \r");
    EXPECT_TRUE(settings::ProgramPathListed({"/usr/bin/Firefox"}, "/usr/bin/firefox"));
}

} // namespace
