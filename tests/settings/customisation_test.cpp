#include <gtest/gtest.h>

#include "platform/ansi_text.h"
#include "settings/customisation.h"
#include "settings/editor_settings.h"

namespace {

using settings::TClashAnswer;
using settings::TShortcutRow;

std::vector<TShortcutRow> Rows() {
    return {{"Save", "Zapisz", "", "Ctrl+S", ""}, {"Undo", "Cofnij", "", "Ctrl+Z", "Alt+BkSp"}, {"All", "Wszystko", "", "", ""}};
}

// A clash is asked about, with the other command named; Yes swaps, No takes the shortcut
// away from it, Cancel leaves both.
TEST(Shortcuts, AClashAsksAndTheAnswerDecides) {
    struct Case {
        TClashAnswer answer;
        std::string saveMain, allMain;
    } cases[] = {{TClashAnswer::Swap, "", "Ctrl+S"}, {TClashAnswer::Take, "", "Ctrl+S"}, {TClashAnswer::Cancel, "Ctrl+S", ""}};
    for (const Case& c : cases) {
        std::vector<TShortcutRow> rows = Rows();
        rows[2].main = c.answer == TClashAnswer::Swap ? "F5" : "";
        std::vector<std::string> asked;
        settings::AssignMainShortcut(rows, 2, "Ctrl+S", [&](const std::string& q) {
            asked.push_back(q);
            return c.answer;
        });
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].rfind("Główny skrót Ctrl+S jest już przypisany do polecenia:\r\n\"Zapisz\"!", 0), 0u) << asked[0];
        EXPECT_EQ(rows[0].main, c.answer == TClashAnswer::Swap ? "F5" : c.saveMain);
        EXPECT_EQ(rows[2].main, c.allMain);
    }
}

// An additional shortcut clashing with a main one: the question of the other kind, and
// Yes gives the other command's main shortcut the selected row's additional one.
TEST(Shortcuts, AnAdditionalShortcutClashesWithAMainOne) {
    std::vector<TShortcutRow> rows = Rows();
    rows[2].additional = "F9";
    std::string question;
    settings::AssignAdditionalShortcut(rows, 2, "Ctrl+Z", [&](const std::string& q) {
        question = q;
        return TClashAnswer::Swap;
    });
    EXPECT_EQ(question.rfind("Dodatkowy skrót Ctrl+Z jest już przypisany jako główny skrót do polecenia:", 0), 0u);
    EXPECT_EQ(rows[1].main, "F9");
    EXPECT_EQ(rows[2].additional, "Ctrl+Z");
    // No clash: set without a question.
    settings::AssignMainShortcut(rows, 2, "F12", [](const std::string&) -> TClashAnswer { ADD_FAILURE(); return TClashAnswer::Cancel; });
    EXPECT_EQ(rows[2].main, "F12");
}

// A removed main shortcut takes the additional one with it; an empty cell stays empty.
TEST(Shortcuts, RemovalsAndWhatApplyGives) {
    std::vector<TShortcutRow> rows = Rows();
    settings::RemoveMainShortcut(rows, 1);
    settings::RemoveMainShortcut(rows, 2);
    EXPECT_EQ(rows[1].main, "[---]");
    EXPECT_EQ(rows[2].main, "");
    const settings::TAppliedShortcuts undo = settings::AppliedShortcuts(rows[1]);
    EXPECT_EQ(undo.main, "");
    EXPECT_EQ(undo.additional, "");
    settings::RemoveAdditionalShortcut(rows, 0);
    EXPECT_EQ(rows[0].additional, "");
    EXPECT_EQ(settings::AppliedShortcuts(rows[0]).main, "Ctrl+S");
}

TEST(Shortcuts, PolishLetterChords) {
    EXPECT_TRUE(settings::IsPolishLetterChord('S', true, true));
    EXPECT_TRUE(settings::IsPolishLetterChord('z', true, true));
    EXPECT_FALSE(settings::IsPolishLetterChord('B', true, true));
    EXPECT_FALSE(settings::IsPolishLetterChord('S', true, false));
}

// The printable list: rows without shortcuts left out, every value escaped, removals
// not yet applied shown as such.
TEST(Shortcuts, TheHtmlExportEscapesAndSkipsEmptyRows) {
    std::vector<TShortcutRow> rows = Rows();
    rows[0].caption = platform::Utf8ToAnsi("Zapisz <wszystko> & więcej");
    rows[1].main = "[---]";
    const std::string page = platform::AnsiToQString(settings::ShortcutsHtml(rows, "6.4.2.1")).toStdString();
    EXPECT_EQ(page.rfind("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<HTML>\r\n", 0), 0u);
    EXPECT_NE(page.find("<TITLE>Skróty klawiszowe programu Vorlan V6 (6.4.2.1)</TITLE>"), std::string::npos);
    EXPECT_NE(page.find("<TR>\r\n<TD>Zapisz &lt;wszystko&gt; &amp; więcej</TD>\r\n<TD>Ctrl+S</TD>\r\n<TD></TD>\r\n</TR>\r\n\r\n"),
              std::string::npos);
    EXPECT_NE(page.find("<TD>[---]</TD>\r\n<TD>Alt+BkSp</TD>"), std::string::npos);
    EXPECT_EQ(page.find("Wszystko"), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 7), "</HTML>");
}

TEST(Toolbars, RenameChecks) {
    const std::vector<foundation::AnsiString> captions = {"Główny", platform::Utf8ToAnsi("Użytkownika 2")};
    EXPECT_TRUE(settings::ToolbarRenameProblem(captions, {"", ""}, platform::Utf8ToAnsi("użytkownika 2")));
    EXPECT_TRUE(settings::ToolbarRenameProblem(captions, {"Moje narzędzia", ""}, "narz"));
    EXPECT_FALSE(settings::ToolbarRenameProblem(captions, {"Moje", ""}, "Inny"));
    EXPECT_FALSE(settings::ToolbarRenameProblem(captions, {"Moje", ""}, ""));
}

// Symbol fonts are offered nowhere; the known fixed-pitch ones also in the second list.
TEST(Fonts, ListsOfTheFontPage) {
    const settings::TFontLists lists =
        settings::BuildFontLists({"Webdings", "DejaVu Sans Mono", "Arial", "Consolas", "Arial", "Noto Sans"});
    EXPECT_EQ(lists.all, (std::vector<std::string>{"Arial", "Consolas", "DejaVu Sans Mono", "Noto Sans"}));
    EXPECT_EQ(lists.mono, (std::vector<std::string>{"Consolas", "DejaVu Sans Mono"}));
}

} // namespace
