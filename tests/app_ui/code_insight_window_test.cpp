// Code insight in the main window: Ctrl+Space over a tag name and inside a tag, choosing
// with the keyboard, Escape keeping the automatic list away.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QFontMetrics>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

#include "app/data_module.h"
#include "app/interface_language.h"
#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/ui/code_insight_panel.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/window_glue.h"
#include "app/ui/input_boxes.h"
#include "foundation/ui/input_dialog.h"
#include "app/ui/message_boxes.h"
#include "platform/ui/modal_runner.h"
#include "common/isolated_env.h"
#include "documents/code_insight.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"

#include "editor_window_fixture.h"

namespace {

namespace fs = std::filesystem;

class CodeInsightWindow : public vorlan::test::EditorWindowTest {
protected:
    editor::TCustomMemoSource& Open(const std::string& marked, const char* name = "page.html") {
        return EditorWindowTest::Open(marked, name);
    }
    std::string Text(editor::TCustomMemoSource& model) { return model.Lines().GetTextStr(); }
    app::TCodeInsightPanel& Panel() { return *window->CodeInsightPanel(); }
    QListView& List() { return *window->CodeInsightPanel()->LST_CodeI; }
    void CtrlSpace() {
        window->Action("MMNU_CodeInsight")->trigger();
        QApplication::processEvents();
    }
};

TEST_F(CodeInsightWindow, TagNameChosenWithEnterCompletesTheTag) {
    editor::TCustomMemoSource& model = Open("<html><body>\r\n<tab|\r\n</body></html>");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    EXPECT_TRUE(List().hasFocus());
    ASSERT_GE(Panel().CurrentIndex(), 0);
    EXPECT_EQ(Panel().CurrentText().toStdString(), "table");
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_FALSE(window->CodeInsightShown());
    EXPECT_EQ(Text(model), "<html><body>\r\n<table>\r\n</body></html>");
    EXPECT_EQ(model.GetCaretPoint().X, 7);
}

TEST_F(CodeInsightWindow, TypedTagCompletedFromTheListIsNotClosedAgain) {
    editor::TCustomMemoSource& model = Open("<html><body>\r\n|\r\n</body></html>");
    // "ul" is a whole tag name already: the typing aid would close it on ">".
    QTest::keyClicks(window->Editor(), "<ul");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    ASSERT_GE(Panel().CurrentIndex(), 0);
    ASSERT_EQ(Panel().CurrentText().toStdString(), "ul");
    QTest::keyClick(&List(), Qt::Key_Return);
    ASSERT_EQ(Text(model), "<html><body>\r\n<ul>\r\n</body></html>");
    // The accepted name ended the tag being typed: a ">" now is only a character.
    QTest::keyClick(window->Editor(), '>');
    EXPECT_EQ(Text(model), "<html><body>\r\n<ul>>\r\n</body></html>");
}

TEST_F(CodeInsightWindow, AttributeByTypeAheadAndEscape) {
    editor::TCustomMemoSource& model = Open("<p><a |>x</a></p>");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    QTest::keyClicks(&List(), "hr");
    ASSERT_GE(Panel().CurrentIndex(), 0);
    EXPECT_EQ(Panel().CurrentText().toStdString(), "href=\"\"");
    QTest::keyClick(&List(), Qt::Key_Right);  // Right accepts like Enter
    EXPECT_EQ(Text(model), "<p><a href=\"\">x</a></p>");
    EXPECT_EQ(model.GetCaretPoint().X, 12);  // between the quotes

    // Escape closes the list and leaves the text and caret as they were.
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    QTest::keyClick(&List(), Qt::Key_Escape);
    EXPECT_FALSE(window->CodeInsightShown());
    EXPECT_EQ(Text(model), "<p><a href=\"\">x</a></p>");
    EXPECT_EQ(model.GetCaretPoint().X, 12);
}

// An attribute name typed in the document is replaced by the chosen one, not wrapped.
TEST_F(CodeInsightWindow, TypedAttributeWordIsReplaced) {
    editor::TCustomMemoSource& model = Open("<p><a hr|>x</a></p>");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    ASSERT_GE(Panel().CurrentIndex(), 0);
    EXPECT_EQ(Panel().CurrentText().toStdString(), "href=\"\"");
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Text(model), "<p><a href=\"\">x</a></p>");
}

// In a SCRIPT block the list offers the members of the computed type; accepting a method
// replaces the typed member and leaves the caret between its brackets.
TEST_F(CodeInsightWindow, JavaScriptMembersOfAComputedType) {
    editor::TCustomMemoSource& model =
        Open("<html><body><script>\r\nvar s = 'a,b';\r\ns.split(',')[0].toUp|\r\n</script></body></html>");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    ASSERT_GE(Panel().CurrentIndex(), 0);
    EXPECT_EQ(Panel().CurrentText().toStdString(), "toUpperCase()");
    EXPECT_GE(Panel().RowOf("length"), 0);
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Text(model), "<html><body><script>\r\nvar s = 'a,b';\r\ns.split(',')[0].toUpperCase()\r\n</script></body></html>");
    EXPECT_EQ(model.GetCaretPoint().X, 28);  // between the brackets
}

// In an event attribute the form names are offered inside document.forms[], and the chosen
// one is written in apostrophes so that the attribute's value stays whole.
TEST_F(CodeInsightWindow, FormNameInAnEventAttribute) {
    editor::TCustomMemoSource& model = Open("<form name=\"login\"></form><a onclick=\"document.forms[|]\">x</a>");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    ASSERT_GE(Panel().CurrentIndex(), 0);
    EXPECT_EQ(Panel().CurrentText().toStdString(), "login");
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Text(model), "<form name=\"login\"></form><a onclick=\"document.forms['login']\">x</a>");
}

// A script file: the element's members after getElementById.
TEST_F(CodeInsightWindow, JavaScriptFileMembers) {
    Open("var e = document.getElementById('x');\r\ne.|\r\n", "code.js");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    EXPECT_GE(Panel().RowOf("innerHTML"), 0);
}

// Shift+Space over a tag shows its hint, and the next key puts it away; where there is
// nothing to explain the key types a blank.
TEST_F(CodeInsightWindow, HintOverATagAndABlankElsewhere) {
    editor::TCustomMemoSource& model = Open("<p><ta|ble></table></p>");
    QTest::keyClick(window->Editor(), Qt::Key_Space, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_TRUE(window->HtmlHintShown());
    auto* hint = window->findChild<QLabel*>("PNL_Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->text().contains("table"));
    EXPECT_EQ(Text(model), "<p><table></table></p>");
    QTest::keyClick(window->Editor(), Qt::Key_Right);
    EXPECT_FALSE(window->HtmlHintShown());
}

TEST_F(CodeInsightWindow, HintKeyTypesABlankWhereNothingIsExplained) {
    editor::TCustomMemoSource& plain = Open("<p>plain|text</p>");
    QTest::keyClick(window->Editor(), Qt::Key_Space, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_FALSE(window->HtmlHintShown());
    EXPECT_EQ(Text(plain), "<p>plain text</p>");
}

TEST_F(CodeInsightWindow, NothingOpensOverASelectionOrPlainText) {
    editor::TCustomMemoSource& model = Open("<p>plain |text</p>");
    CtrlSpace();
    EXPECT_FALSE(window->CodeInsightShown());
    editor::SetSelStart(model, 1);
    editor::SetSelLength(model, 1);
    CtrlSpace();
    EXPECT_FALSE(window->CodeInsightShown());
}

TEST_F(CodeInsightWindow, CssPropertyThenItsValueInASheet) {
    editor::TCustomMemoSource& model = Open("p {\r\n  col|\r\n}\r\n", "style.css");
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    ASSERT_GE(Panel().CurrentIndex(), 0);
    EXPECT_EQ(Panel().CurrentText().toStdString(), "color");
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Text(model), "p {\r\n  color: \r\n}\r\n");

    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    // A colour: its picker and "inherit".
    QTest::keyClicks(&List(), "in");
    ASSERT_GE(Panel().CurrentIndex(), 0);
    ASSERT_EQ(Panel().CurrentText().toStdString(), "inherit");
    QTest::keyClick(&List(), Qt::Key_Return);
    EXPECT_EQ(Text(model), "p {\r\n  color: inherit;\r\n}\r\n");
}

// In the hint mode the data module's delay after typing shows the hint of the caret, not
// the list.
TEST(CodeInsightHintMode, TheDelayShowsTheHint) {
    vorlan::test::ScopedIsolation isolation;
    foundation::ResetGlobalOptionsToDefaults();
    language::TParsers::InitDefaultExtensions();
    app::InstallStartUpHooks();
    app::InstallMessageBoxHooks();
    app::PrepareUserDataFolder();
    language::ResetTagDataFactory();
    foundation::CodeInsight_Hint = 1;
    const fs::path page = isolation.Root() / "a.html";
    vorlan::test::WriteFileBytes(page, "<p><table></table></p>");
    {
        app::TDataMod dataModule;
        app::TMainFormx window;
        app::InstallWindowGlue(window, dataModule);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        editor::SetSelStart(*documents::FileObjects().GetDocument(0)->MemoSource, 6);
        window.Editor()->setFocus();
        QApplication::processEvents();
        foundation::CodeInsight_Hint = 1;  // the window has read the settings by now
        dataModule.TimerTimer();
        EXPECT_TRUE(window.HtmlHintShown());
        EXPECT_FALSE(window.CodeInsightShown());
        dataModule.SetClosing();
    }
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
    language::ResetTagDataFactory();
}

} // namespace

TEST_F(CodeInsightWindow, NewFunctionEntryWritesTheCallAndTheFunction) {
    editor::TCustomMemoSource& model =
        Open("<html><head>\r\n<script type=\"text/javascript\">\r\n</script>\r\n</head>\r\n<body><a onclick=\"|\">x</a></body></html>");
    platform::SetModalRunner([](QDialog& dialog) {
        auto* box = dynamic_cast<foundation::TDlg_Rename*>(&dialog);
        if (!box) return static_cast<int>(QDialog::Rejected);
        EXPECT_EQ(box->Label_Etykieta->text().toStdString(), "Nazwa funkcji:");
        box->Edit_Nazwa->setText("pokaz");
        return static_cast<int>(QDialog::Accepted);
    });
    CtrlSpace();
    ASSERT_TRUE(window->CodeInsightShown());
    int row = -1;
    for (int i = 0; i < Panel().Count(); ++i)
        if (Panel().TextAt(i).toStdString() == "Utwórz nową funkcję JavaScript") row = i;
    ASSERT_GE(row, 0) << "the entry is offered";
    Panel().SelectRow(row);
    QTest::keyClick(&List(), Qt::Key_Return);
    platform::SetModalRunner({});
    EXPECT_EQ(Text(model),
              "<html><head>\r\n<script type=\"text/javascript\">\r\nfunction pokaz() {\r\n\r\n}\r\n\r\n</script>\r\n</head>\r\n"
              "<body><a onclick=\"pokaz();\">x</a></body></html>");
}

// The rows keep their Polish captions (the code compares them); in the English interface a
// row shows and speaks its English text, and in Polish it speaks nothing beside its caption.
TEST_F(CodeInsightWindow, RowsShowAndSpeakTheInterfaceLanguage) {
    Open("<html><head>\r\n<script type=\"text/javascript\">\r\n</script>\r\n</head>\r\n<body><a onclick=\"|\">x</a></body></html>");
    app::InstallFormTranslation();  // as the program does at its start
    struct TPolishAfter {
        ~TPolishAfter() { app::SetActiveLanguage(1); }
    } polishAfter;
    for (const int language : {2, 1}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        CtrlSpace();
        ASSERT_TRUE(window->CodeInsightShown());
        const int row = Panel().RowOf(QString::fromUtf8("Utwórz nową funkcję JavaScript"));
        ASSERT_GE(row, 0) << "the entry is offered";
        const QModelIndex index = List().model()->index(row, 0);
        const bool english = language == 2;
        EXPECT_EQ(app::ShownItemText(&List(), index).toStdString(),
                  english ? "Create a new JavaScript function" : "Utwórz nową funkcję JavaScript");
        EXPECT_EQ(index.data(Qt::AccessibleTextRole).toString().toStdString(), english ? "Create a new JavaScript function" : "");
        // A caption that is code reads the same in both.
        const int plain = Panel().RowOf("alert()");
        if (plain >= 0) EXPECT_FALSE(List().model()->index(plain, 0).data(Qt::AccessibleTextRole).isValid());
        QTest::keyClick(&List(), Qt::Key_Escape);
        ASSERT_FALSE(window->CodeInsightShown());
    }
}

// The list's width is that of its widest caption, whichever of many entries it is and
// whatever its length: a short caption of wide letters can be wider than a long one.
TEST(CodeInsightPanelSize, TheWidthIsThatOfTheWidestCaption) {
    app::TCodeInsightPanel panel(nullptr);
    const QFontMetrics metrics(panel.LST_CodeI->font());
    const int scrollBar = panel.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const struct {
        const char* name;
        std::vector<std::string> captions;
        int maxWidth;
    } cases[] = {
        {"wide short beats narrow long", {"iiiiiiiiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWWWWWWWWW", "abc"}, 2000},
        {"narrow long beats wide short", {"WWW", "strtolower_with_a_long_name_indeed()", "ab"}, 2000},
        {"capped", {"a_very_long_function_name_that_goes_on_and_on_and_on()"}, 120},
        {"all short", {"a", "b", "cd"}, 2000},
        {"empty", {}, 2000},
    };
    for (const auto& c : cases) {
        documents::TCodeInsightList list;
        for (int i = 0; i < 3000; ++i) list.Add("fn" + std::to_string(i), "PHP-REPLACE", 0);
        for (const std::string& caption : c.captions) list.Add(caption, "PHP-REPLACE", 0);
        int width = 65;
        for (const auto& item : list.Items)
            width = std::max(width, metrics.horizontalAdvance(QString::fromLatin1(item.Caption.c_str())) + 45 + scrollBar);
        width = std::min(width, c.maxWidth);
        int panelWidth = width + panel.PNL_CodeICommands->sizeHint().width();
        if (panelWidth < 120) panelWidth += 120;
        EXPECT_EQ(panel.SizeFor(list, c.maxWidth).width(), panelWidth) << c.name;
    }
}
