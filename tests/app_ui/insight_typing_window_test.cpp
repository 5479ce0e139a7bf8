// Typing on after an entry chosen from the code-insight list in the program's window: the
// keys a person types next give the text they typed, whatever the list wrote for them.
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/data_module.h"
#include "app/interface_language.h"
#include "app/ui/code_insight_panel.h"
#include "app/ui/window_glue.h"
#include "app/user_data_setup.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "program_window_fixture.h"

namespace {

using vorlan::test::TProgramWindow;

class InsightTypingWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        language::TParsers::InitDefaultExtensions();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
    }
    void TearDown() override {
        ProgramWindowTest::TearDown();
        language::ResetTagDataFactory();
    }
    // The text with "|" at the caret.
    static std::string Marked(editor::TCustomMemoSource& model) {
        std::string text = model.Lines().GetTextStr();
        text.insert(static_cast<size_t>(editor::GetSelStartCRLF(model)), "|");
        return text;
    }
};

TEST_F(InsightTypingWindow, KeysTypedAfterAChosenEntryGiveWhatWasTyped) {
    struct Case {
        const char* name;
        const char* page;     // the page, "@" where the typing starts
        const char* before;   // typed before the list is asked for
        const char* chosen;   // the entry taken with Return
        const char* after;    // typed after it
        const char* expected; // the line typed on, "|" at the caret
    };
    const std::vector<Case> cases = {
        {"class value, then the quote and the tag's end", "<style>.container{}</style>\r\n@", "<div class=\"", "container",
         "\">", "<div class=\"container\">|"},
        {"class value, then a blank and another attribute", "<style>.container{}</style>\r\n@", "<div class=\"",
         "container", "\" id", "<div class=\"container\" id|"},
        {"attribute from the list, then its value and quote", "<p>x</p>\r\n@", "<a ", "href=\"\"", "x\">",
         "<a href=\"x\">|"},
    };
    TProgramWindow window;
    window->resize(1000, 600);
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    int n = 0;
    for (const Case& c : cases) {
        const std::string page = c.page;
        const size_t at = page.find('@');
        const auto file = env.Root() / ("page" + std::to_string(++n) + ".html");
        vorlan::test::WriteFileBytes(file, page.substr(0, at) + page.substr(at + 1));
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true)) << c.name;
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource;
        editor::SetSelStart(model, static_cast<int64_t>(at) - 1);  // the line break counts once
        window->Editor()->setFocus();
        QApplication::processEvents();

        QTest::keyClicks(window->Editor(), QString::fromLatin1(c.before));
        QTest::keyClick(window->Editor(), Qt::Key_Space, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_TRUE(window->CodeInsightShown()) << c.name;
        app::TCodeInsightPanel& panel = *window->CodeInsightPanel();
        int row = -1;
        for (int i = 0; i < panel.Count() && row < 0; ++i)
            if (panel.TextAt(i).compare(QString::fromLatin1(c.chosen), Qt::CaseInsensitive) == 0) row = i;
        ASSERT_GE(row, 0) << c.name;
        panel.SelectRow(row);
        QTest::keyClick(panel.LST_CodeI, Qt::Key_Return);
        ASSERT_FALSE(window->CodeInsightShown()) << c.name;
        QTest::keyClicks(window->Editor(), QString::fromLatin1(c.after));
        QApplication::processEvents();

        const std::string text = Marked(model);
        const size_t lineStart = text.find("\r\n") + 2;  // every page types on its second line
        // Names are written in the letter case the document's set asks for.
        const std::string line = QString::fromStdString(text.substr(lineStart, text.find("\r\n", lineStart) - lineStart))
                                     .toLower()
                                     .toStdString();
        // A tag ended by its ">" may be closed by the typing aid after the caret.
        EXPECT_TRUE(line == c.expected || line.rfind(std::string(c.expected) + "</", 0) == 0) << c.name << ": " << line;
    }
}

// The list that opens by itself after a pause in typing, used with keys alone: every key
// goes to whatever has the focus, one by one at a person's pace, and what the keys give is
// the chosen entry followed by exactly what was typed.
TEST_F(InsightTypingWindow, KeysAroundTheListThatOpensByItselfGiveWhatWasTyped) {
    struct Step {
        Qt::Key key;       // a key without text; Qt::Key_unknown for `text`
        const char* text;  // typed character by character
    };
    struct Case {
        const char* name;
        const char* before;  // typed before the list opens by itself
        std::vector<Step> keys;
        const char* expected;  // the line typed on, "|" at the caret
    };
    const Step down{Qt::Key_Down, ""}, enter{Qt::Key_Return, ""}, escape{Qt::Key_Escape, ""};
    const std::vector<Case> cases = {
        {"Return on the entry begun, then the quote and the tag's end", "<div class=\"contai", {enter, {Qt::Key_unknown, "\">"}},
         "<div class=\"container\">|"},
        {"Return, Escape, then the quote and the tag's end", "<div class=\"contai", {enter, escape, {Qt::Key_unknown, "\">"}},
         "<div class=\"container\">|"},
        {"Down, Return on the entry begun, then typing", "<div class=\"contai", {down, enter, {Qt::Key_unknown, " x\">"}},
         "<div class=\"container x\">|"},
    };
    std::vector<std::string> forms;  // a form opened by the keys would take them
    const vorlan::test::TModalAnswers answers([&](QDialog& dialog) {
        forms.push_back(dialog.metaObject()->className() + std::string(" ") + dialog.windowTitle().toStdString());
        return static_cast<int>(QDialog::Rejected);
    });
    app::TDataMod dataModule;
    TProgramWindow window;
    app::InstallWindowGlue(*window, dataModule);
    window->resize(1000, 600);
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    const auto send = [](Qt::Key key, const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, Qt::NoModifier);
        QTest::qWait(120);
        (void)text;
    };
    const auto type = [](const QString& text) {
        for (const QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, c.toLatin1());
            QTest::qWait(120);
        }
    };
    int n = 0;
    for (const Case& c : cases) {
        const auto file = env.Root() / ("typed" + std::to_string(++n) + ".html");
        vorlan::test::WriteFileBytes(file, "<style>.container{}</style>\r\n");
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true)) << c.name;
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource;
        editor::SetSelStart(model, static_cast<int64_t>(model.Lines().GetTextStr().size()));
        window->Editor()->setFocus();
        QApplication::processEvents();

        type(QString::fromLatin1(c.before));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->CodeInsightShown(); }, 5000)) << c.name << ": the list opens by itself";
        if (n == 1 && std::getenv("VORLAN_SCREENSHOT_DIR"))
            window->grab().save(QString::fromLocal8Bit(std::getenv("VORLAN_SCREENSHOT_DIR")) + "/class_list_by_itself.png");
        for (const Step& step : c.keys) {
            if (step.key == Qt::Key_unknown) type(QString::fromLatin1(step.text));
            else send(step.key, {});
        }
        QTest::qWait(200);
        const std::string text = Marked(model);
        const size_t lineStart = text.find("\r\n") + 2;
        const std::string line = text.substr(lineStart, text.find("\r\n", lineStart) - lineStart);
        EXPECT_TRUE(line == c.expected || line.rfind(std::string(c.expected) + "</", 0) == 0) << c.name << ": " << line;
        EXPECT_TRUE(window->Editor()->hasFocus()) << c.name;
        EXPECT_TRUE(forms.empty()) << c.name << ": " << (forms.empty() ? "" : forms.front());
        forms.clear();
        if (n == 1 && std::getenv("VORLAN_SCREENSHOT_DIR"))
            window->grab().save(QString::fromLocal8Bit(std::getenv("VORLAN_SCREENSHOT_DIR")) + "/class_list_after_keys.png");
        // Out of the tag before the next page.
        if (window->CodeInsightShown()) send(Qt::Key_Escape, {});
    }
    dataModule.SetClosing();
    app::UninstallWindowGlue();
}


// The class list's rows that open a picker are named by the program's own texts: the list
// that opens by itself shows them in the interface language (with no form translation
// installed), while they keep their Polish captions; a class name reads the same in both.
TEST_F(InsightTypingWindow, TheClassListsPickerRowsShowTheInterfaceLanguage) {
    struct TLanguageAfter {
        int language = app::ActiveLanguage();
        ~TLanguageAfter() { app::SetActiveLanguage(language); }
    } languageAfter;
    const struct {
        const char* polish;
        const char* english;
    } rows[] = {{"Utwórz nową klasę...", "Create a new class..."}, {"Wybierz klasy...", "Choose classes..."}};
    app::TDataMod dataModule;
    TProgramWindow window;
    app::InstallWindowGlue(*window, dataModule);
    window->resize(1000, 600);
    QApplication::setActiveWindow(window.window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.window.get()));
    for (const int language : {2, 1}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        const auto file = env.Root() / ("classes" + std::to_string(language) + ".html");
        vorlan::test::WriteFileBytes(file, "<style>.container{}</style>\r\n");
        ASSERT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex())->MemoSource;
        editor::SetSelStart(model, static_cast<int64_t>(model.Lines().GetTextStr().size()));
        window->Editor()->setFocus();
        QApplication::processEvents();
        for (const char c : std::string("<div class=\"")) {
            QTest::keyClick(QApplication::focusWidget(), c);
            QTest::qWait(20);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->CodeInsightShown(); }, 5000)) << "the list opens by itself";
        app::TCodeInsightPanel& panel = *window->CodeInsightPanel();
        for (const auto& r : rows) {
            const int row = panel.RowOf(QString::fromUtf8(r.polish));
            ASSERT_GE(row, 0) << r.polish;
            EXPECT_EQ(panel.LST_CodeI->model()->index(row, 0).data(Qt::DisplayRole).toString().toStdString(),
                      language == 2 ? r.english : r.polish);
        }
        const int name = panel.RowOf("container");
        ASSERT_GE(name, 0);
        EXPECT_EQ(panel.LST_CodeI->model()->index(name, 0).data(Qt::DisplayRole).toString().toStdString(), "container");
        // The list is as wide as the rows it shows.
        EXPECT_GE(panel.LST_CodeI->width(), QFontMetrics(panel.LST_CodeI->font()).horizontalAdvance(QString::fromLatin1(rows[0].english)));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_FALSE(window->CodeInsightShown());
    }
    dataModule.SetClosing();
    app::UninstallWindowGlue();
}

} // namespace
