// Searches by regular expression as the user gives them in the find dialog and the extended
// search: ranges and classes read the page's own letters (windows-1250 under the Polish
// interface) in Unicode order, a stand-in of a character is one character to every class, an
// expression that backtracks for ever over a large page can be stopped at the busy window and
// leaves the page as it was, and one that reaches the engine's limits says so.
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"
#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "documents/search_engine.h"
#include "documents/ui/find_dialog.h"
#include "foundation/ui/progress_window.h"
#include "task_dialog_script.h"
#include "tools/ui/extended_search_dialog.h"

namespace {

namespace fs = std::filesystem;

class ExpressionSearchWindow : public vorlan::test::PluggedWindowTest {
public:
    ExpressionSearchWindow() { qtClipboard = false; }

protected:
    int RunModal(QDialog& dialog) override {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog)) {
            // The questions (long lines at opening, a replace over open documents) are answered Yes.
            std::deque<QMessageBox::StandardButton> yes{QMessageBox::Yes};
            return app_test::AnswerTaskDialog(*box, yes, asked);
        }
        return static_cast<int>(QDialog::Rejected);
    }
    void SetUp() override {
        PluggedWindowTest::SetUp();
        ASSERT_TRUE(app::SetActiveLanguage(1));
    }

    fs::path OpenPage(const std::string& body) {
        CloseAll();
        const fs::path file = env.Root() / "page.html";
        vorlan::test::WriteFileBytes(file, body);
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        return file;
    }
    static std::string Paragraph(const std::string& text) { return "<meta charset=\"utf-8\">\n<p>" + text + "</p>\n"; }
    // The page of the expression that backtracks over every place: "ab" repeated, no "c".
    static std::string Backtracking(size_t pairs) {
        std::string page = "<p>";
        page.reserve(pairs * 2 + 32);
        for (size_t i = 0; i < pairs; ++i) page += "ab";
        return page + "</p>\r\n<p>end</p>\r\n";
    }
    documents::TIdzDoEDlg* Dialog() { return window->findChild<documents::TIdzDoEDlg*>(); }
    void CloseDialog() {
        if (auto* d = Dialog()) d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // Zamień wszystko over the whole page, without questions.
    void ReplaceAll(const std::string& find, const std::string& with, bool matchCase = true) {
        Trigger("MainMenu_Szukaj_Zamien");
        documents::TIdzDoEDlg* d = Dialog();
        ASSERT_NE(d, nullptr);
        d->LST_ReplF->setEditText(QString::fromUtf8(find.c_str()));
        d->LST_ReplT->setEditText(QString::fromUtf8(with.c_str()));
        d->CHK_Repl_RegExp->setChecked(true);
        d->CHK_Repl_Case->setChecked(matchCase);
        d->CHK_Repl_WholeWordsOnly->setChecked(false);
        d->CHK_Repl_Ask->setChecked(false);
        d->CHK_Repl_All->setChecked(true);
        d->RAD_Repl_All->setChecked(true);
        d->BTN_ReplAll->click();
        QApplication::processEvents();
        CloseDialog();
    }
    // Znajdź over the whole page.
    void Find(const std::string& find) {
        Trigger("MainMenu_Szukaj_Znajdz");
        documents::TIdzDoEDlg* d = Dialog();
        ASSERT_NE(d, nullptr);
        d->LST_Find->setEditText(QString::fromUtf8(find.c_str()));
        d->CHK_Find_RegExp->setChecked(true);
        d->CHK_Find_Case->setChecked(true);
        d->CHK_Find_WholeWordsOnly->setChecked(false);
        d->CHK_Find_All->setChecked(true);
        d->RAD_Find_All->setChecked(true);
        d->BTN_Find->click();
        QApplication::processEvents();
        CloseDialog();
    }
    // The extended search by expression, find or replace: over every open document, or over
    // the listed file.
    void ExtendedSearch(const std::string& find, const std::string& with, bool replace, const fs::path& file = {}) {
        QAction* action = window->Action("MMNU_Szukaj_ExtSzukZam");
        action->setEnabled(true);
        action->trigger();
        tools::ui::TExtSzukDlg* d = tools::ui::ExtSzukDlg();
        ASSERT_NE(d, nullptr);
        if (file.empty()) {
            d->RAD_wszystkie->setChecked(true);
        } else {
            d->RAD_Files->setChecked(true);
            d->LST_Files->clear();
            d->LST_Files->addItem(QString::fromStdString(file.string()));
        }
        d->RAD_Szuk->setChecked(true);
        d->CHK_RegExp->setChecked(true);
        d->MemoSearch->setPlainText(QString::fromUtf8(find.c_str()));
        d->MemoReplace->setPlainText(QString::fromUtf8(with.c_str()));
        (replace ? d->BTN_Zamien : d->Przycisk_OK)->click();
        QApplication::processEvents();
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    bool Asked(const char* utf8) const {
        const std::string text = QString::fromUtf8(utf8).toStdString();
        for (const std::string& a : asked)
            if (a.find(text) != std::string::npos) return true;
        return false;
    }
    // Presses Stop of every busy window as soon as it shows, for the test's time.
    void StopEveryBusyWindow() {
        auto* timer = new QTimer(window.get());
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* busy = dynamic_cast<foundation::TBusyDlg*>(w); busy && busy->isVisible() && !busy->Stopped) {
                    // The button's own signal: whether the window lets the button take a
                    // click while its owner is disabled is the busy window's matter.
                    Q_EMIT busy->StopButton()->clicked(false);
                    ++stopsPressed;
                }
        });
        timer->start();
    }

    std::vector<std::string> asked;
    int stopsPressed = 0;
};

// Ranges between letters of the page hold the characters between their ends in Unicode
// order, the page's own letters and the stand-ins alike; \s and \S take a stand-in as the one
// character it is.
TEST_F(ExpressionSearchWindow, RangesAndClassesReadThePagesLettersAsCharacters) {
    struct Case {
        const char* name;
        std::string paragraph, find, with;
        bool matchCase;
        std::string expect;  // the whole page after Zamień wszystko
    };
    // The page's markup takes part too: a range from "a" holds the small ASCII letters, and
    // the blanks of the page are blanks.
    const std::string words = "<X X=\"X-8\">\n<X>";
    const std::vector<Case> cases = {
        // ó U+00F3 .. ą U+0105: ô is a page letter between, ā a stand-in; ż lies beyond.
        {"range from ó to ą", "óôāąż", "[ó-ą]", "X", true, Paragraph("XXXXż")},
        {"range of small letters", "zażółć gęślą jaźń", "[a-ż]+", "X", true, words + "X X X</X>\n"},
        {"range of capitals", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ", "[A-Ż]+", "X", true, words + "X X X</X>\n"},
        {"range with letter case", "ÓóĄą", "[ó-ą]", "X", true, Paragraph("ÓXXX")},
        {"range without letter case", "ÓóĄą", "[ó-ą]", "X", false, Paragraph("XXXX")},
        // ž U+017E lies past ż U+017C, 中 far past.
        {"negated range", "ab ńó中ž", "[^!-ż]", "_", true, "<meta_charset=\"utf-8\">_<p>ab_ńó__</p>_"},
        {"blank of a stand-in", "ćę　ą x", "\\s", "_", true, "<meta_charset=\"utf-8\">_<p>ćę_ą_x</p>_"},
        {"not a blank", "中　文", "\\S+", "X", true, "X X\nX　X\n"},
        {"horizontal blank", "a　b", "\\h", "_", true, "<meta_charset=\"utf-8\">\n<p>a_b</p>\n"},
        {"blank class", "ćę　ą", "[\\s]", "_", true, "<meta_charset=\"utf-8\">_<p>ćę_ą</p>_"},
    };
    const vorlan::test::ScopedAnsiPage ansi(1250);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = OpenPage(Paragraph(c.paragraph));
        ReplaceAll(c.find, c.with, c.matchCase);
        ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
        EXPECT_EQ(vorlan::test::ReadFileBytes(file), c.expect);
        // Only the count of replacements is told.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().rfind("Zamieniono ", 0), 0u) << asked.front();
        asked.clear();
    }
}

// An expression that tries a long while at every place of a large page: the busy window
// shows and its Stop ends Znajdź, Zamień wszystko and the extended search, the page as it
// was and no "not found". On a page where it can finish it still finishes.
TEST_F(ExpressionSearchWindow, BacktrackingOverALargePageStopsAtTheBusyWindow) {
    const vorlan::test::ScopedAnsiPage ansi(1250);
    StopEveryBusyWindow();
    const std::string large = Backtracking(512u << 10);  // 1 MB
    const fs::path file = OpenPage(large);
    asked.clear();

    ReplaceAll("(a|b)*c", "X");
    EXPECT_EQ(stopsPressed, 1);
    EXPECT_FALSE(documents::FileObjects().IsModified(documents::FileObjects().GetActiveIndex()));
    EXPECT_TRUE(asked.empty()) << asked.front();
    asked.clear();

    Find("(a|b)*c");
    EXPECT_EQ(stopsPressed, 2);
    EXPECT_TRUE(asked.empty()) << asked.front();
    asked.clear();

    ExtendedSearch("(a|b)*c", "X", true);
    EXPECT_EQ(stopsPressed, 3);
    EXPECT_FALSE(Asked(documents::kMsgExpressionTooComplexInFiles));
    ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
    EXPECT_EQ(vorlan::test::ReadFileBytes(file), large);
    asked.clear();

    // 256 KB: the engine sees at once that no "c" follows.
    OpenPage(Backtracking(128u << 10));
    asked.clear();
    ReplaceAll("(a|b)*c", "X");
    EXPECT_TRUE(Asked(documents::kMsgNotFoundInDocument)) << (asked.empty() ? "" : asked.front());
    EXPECT_EQ(stopsPressed, 3);
}

// An expression that reaches the engine's limits at one place is "too complex", never "not
// found": in the find dialog, and in the extended search over open documents and over files,
// which names the text and leaves it as it was.
TEST_F(ExpressionSearchWindow, AnExpressionAtTheLimitsIsReportedAsTooComplex) {
    const vorlan::test::ScopedAnsiPage ansi(1250);
    const std::string page = Paragraph(std::string(40, 'x') + " y");
    const fs::path file = OpenPage(page);
    const std::string expression = "(x+x+)+y";

    ReplaceAll(expression, "_");
    EXPECT_TRUE(Asked(documents::kMsgExpressionTooComplex)) << (asked.empty() ? "" : asked.front());
    EXPECT_FALSE(Asked(documents::kMsgNotFoundInDocument));
    asked.clear();

    const fs::path other = env.Root() / "other.html";
    vorlan::test::WriteFileBytes(other, page);
    for (const bool replace : {false, true}) {
        for (const bool files : {false, true}) {
            SCOPED_TRACE(std::string(replace ? "extended replace" : "extended find") + (files ? " in a file" : ""));
            ExtendedSearch(expression, "_", replace, files ? other : fs::path());
            ASSERT_FALSE(asked.empty());
            EXPECT_TRUE(Asked(documents::kMsgExpressionTooComplexInFiles)) << asked.front();
            EXPECT_TRUE(Asked(files ? "other.html" : "page.html")) << asked.front();
            asked.clear();
        }
    }
    EXPECT_EQ(vorlan::test::ReadFileBytes(other), page);
    ASSERT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
    EXPECT_EQ(vorlan::test::ReadFileBytes(file), page);
}

} // namespace
