// Searches by regular expression as the user gives them in the find dialog and the extended
// search: ranges and classes read the page's own letters (windows-1250 under the Polish
// interface) in Unicode order, a stand-in of a character is one character to every class, an
// expression that backtracks for ever over a large page can be stopped at the busy window and
// leaves the page as it was (also when stopped while Zamień wszystko changes the page), only
// the busy window paints while it runs, one that reaches the engine's limits says so, and a
// replacement on a page of one long line gives the bytes it gives over many lines.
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
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"
#include "app/interface_language.h"
#include "common/code_page_bytes.h"
#include "documents/file_object.h"
#include "documents/search_engine.h"
#include "editor/model/memo_source.h"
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
            // The questions (long lines at opening, a replace over open documents) are answered
            // Yes, but a page of one long line is opened as it is, not made readable first.
            const bool readable = box->Content().contains(QString::fromUtf8("dekompresji"));
            std::deque<QMessageBox::StandardButton> answer{readable ? QMessageBox::No : QMessageBox::Yes};
            return app_test::AnswerTaskDialog(*box, answer, asked);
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
    void ReplaceAll(const std::string& find, const std::string& with, bool matchCase = true, bool expression = true) {
        Trigger("MainMenu_Szukaj_Zamien");
        documents::TIdzDoEDlg* d = Dialog();
        ASSERT_NE(d, nullptr);
        d->LST_ReplF->setEditText(QString::fromUtf8(find.c_str()));
        d->LST_ReplT->setEditText(QString::fromUtf8(with.c_str()));
        d->CHK_Repl_RegExp->setChecked(expression);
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

    editor::TCustomMemoSource& Model() {
        return *documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource;
    }
    // The bytes of the page as the editor holds it, written by a save.
    std::string SavedBytes(const fs::path& file) {
        Model().SetModified(true);
        EXPECT_TRUE(documents::FileObjects().SaveDocument(documents::FileObjects().GetActiveIndex()));
        return vorlan::test::ReadFileBytes(file);
    }

    std::vector<std::string> asked;
    int stopsPressed = 0;
};

foundation::TBusyDlg* ShownBusyWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* busy = dynamic_cast<foundation::TBusyDlg*>(w); busy && busy->isVisible()) return busy;
    return nullptr;
}

// Paint events of the busy window, and of the main window while a busy window shows and
// after it went.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* main) : main_(main) { QApplication::instance()->installEventFilter(this); }
    ~PaintCounter() override { QApplication::instance()->removeEventFilter(this); }
    int busy = 0, behindBusy = 0, afterBusy = 0;
    bool seenBusy = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() != QEvent::Paint || !widget) return false;
        foundation::TBusyDlg* shown = ShownBusyWindow();
        if (shown && widget->window() == shown) ++busy;
        if (widget->window() == main_) {
            if (shown) ++behindBusy;
            else if (seenBusy) ++afterBusy;
        }
        seenBusy = seenBusy || shown;
        return false;
    }

private:
    QWidget* main_;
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

// Zamień wszystko stopped while it changes the page, by the busy window's Zatrzymaj or by
// Escape: with the page's words (the busy window first shows while the page is changed) and
// with an alternation of 300 words (it may show while they are looked for, and is answered
// once the page has begun to change). The page is as it was, byte for byte, and not
// modified; run to its end, the same replacement changes every hit.
TEST_F(ExpressionSearchWindow, ReplaceAllStoppedWhileChangingThePageLeavesItAsItWas) {
    const vorlan::test::ScopedAnsiPage ansi(1250);
    std::string alternation;
    for (int i = 0; i < 300; ++i) alternation += "w" + std::to_string(i) + "x|";
    alternation += "fox";
    const struct {
        const char* name;
        std::string find;
        bool expression;
        bool escape;
    } cases[] = {
        {"words, Zatrzymaj", "fox", false, false},
        {"alternation, Escape", alternation, true, true},
    };
    // Lines of a sentence with a hit, breaks of all three kinds, now and then a reference
    // written as text.
    static const char* const breaks[] = {"\r\n", "\n", "\r"};
    std::string page = "<meta charset=\"windows-1250\">\r\n";
    for (int i = 0; i < 120000; ++i)
        page += std::string("<p>The quick brown fox") + (i % 1000 ? "" : " &#20013;") + " jumps.</p>" + breaks[i % 3];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = OpenPage(page);
        asked.clear();
        const int records = Model().UndoList().Count();
        foundation::TBusyDlg* pressed = nullptr;
        QTimer stopper;
        stopper.setInterval(20);
        QObject::connect(&stopper, &QTimer::timeout, [&] {
            foundation::TBusyDlg* busy = ShownBusyWindow();
            // Answered once the page is being changed.
            if (!busy || busy == pressed || Model().UndoList().Count() == records) return;
            pressed = busy;
            if (c.escape) QTest::keyClick(busy, Qt::Key_Escape);
            else QTest::mouseClick(busy->StopButton(), Qt::LeftButton);
        });
        stopper.start();
        ReplaceAll(c.find, "X", true, c.expression);
        stopper.stop();
        EXPECT_NE(pressed, nullptr);
        EXPECT_EQ(ShownBusyWindow(), nullptr);
        EXPECT_FALSE(documents::FileObjects().IsModified(documents::FileObjects().GetActiveIndex()));
        EXPECT_FALSE(Model().CanRedo());
        EXPECT_TRUE(asked.empty()) << asked.front();
        EXPECT_EQ(SavedBytes(file), page);
    }
    // Not stopped, the same replacement changes every hit.
    const fs::path file = OpenPage(page);
    ReplaceAll("fox", "X", true, false);
    std::string replaced = page;
    for (size_t at = replaced.find("fox"); at != std::string::npos; at = replaced.find("fox", at)) replaced.replace(at, 3, "X");
    EXPECT_EQ(SavedBytes(file), replaced);
}

// Zamień wszystko on a page of one long line gives the bytes it gives on the same hits over
// many lines, keeps the references written as text and the tabs, and its Undo gives the page
// back.
TEST_F(ExpressionSearchWindow, ReplaceAllOnOneLongLineGivesTheBytesOfManyLines) {
    const vorlan::test::ScopedAnsiPage ansi(1250);
    for (const std::string sentence : {"The quick brown fox &#20013; jumps over the lazy dog.", "hello\tfox\tworld\t."}) {
        for (const bool expression : {false, true}) {
            for (const char* between : {" ", "\r\n"}) {
                SCOPED_TRACE(sentence + (expression ? ": expression" : ": words") + (between[0] == ' ' ? ", one line" : ", lines"));
                std::string page;
                for (int i = 0; i < 1500; ++i) page += sentence + between;
                page += "end";
                const fs::path file = OpenPage(page);
                ReplaceAll(expression ? "f(o)x" : "fox", expression ? "[$1]" : "[o]", true, expression);
                std::string replaced = page;
                for (size_t at = replaced.find("fox"); at != std::string::npos; at = replaced.find("fox", at))
                    replaced.replace(at, 3, "[o]");
                EXPECT_EQ(SavedBytes(file), replaced);
                Trigger("MMNU_Undo");
                EXPECT_EQ(SavedBytes(file), page);
            }
        }
    }
}

// While a long search runs only the busy window paints, as soon as it shows: the page behind
// it (one line of 1 MB) is painted again once the search has ended.
TEST_F(ExpressionSearchWindow, ALongSearchPaintsOnlyTheBusyWindow) {
    const vorlan::test::ScopedAnsiPage ansi(1250);
    const std::string large = Backtracking(512u << 10);
    OpenPage(large);
    QApplication::processEvents();
    PaintCounter paints(window.get());
    int ticks = 0;
    int busyPaintsAtFirstSight = -1;
    QTimer stopper;
    stopper.setInterval(20);
    QObject::connect(&stopper, &QTimer::timeout, [&] {
        foundation::TBusyDlg* busy = ShownBusyWindow();
        if (!busy || busy->Stopped || !busy->windowHandle() || !busy->windowHandle()->isExposed()) return;
        if (busyPaintsAtFirstSight < 0) busyPaintsAtFirstSight = paints.busy;
        // A while of the search's polls, the caret blinking behind.
        if (++ticks == 30) QTest::keyClick(busy, Qt::Key_Escape);
    });
    stopper.start();
    ReplaceAll("(a|b)*c", "X");
    stopper.stop();
    EXPECT_EQ(ticks, 30);
    EXPECT_GT(busyPaintsAtFirstSight, 0);
    EXPECT_EQ(paints.behindBusy, 0);
    for (int i = 0; i < 20 && paints.afterBusy == 0; ++i) QTest::qWait(20);
    EXPECT_GT(paints.afterBusy, 0);
    EXPECT_FALSE(documents::FileObjects().IsModified(documents::FileObjects().GetActiveIndex()));
}

} // namespace
