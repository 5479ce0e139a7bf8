// PHP code insight in the main window: Ctrl+Space after "->" lists the members of the
// object's class (the class coming from an included file), and Enter writes the method
// with the caret between its brackets.
#include <algorithm>
#include <string>

#include <QAction>
#include <QLabel>
#include <QApplication>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/user_data_setup.h"
#include "app/interface_language.h"
#include "app/ui/code_insight_panel.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "panels/php_document_scan.h"
#include "language/tag_data_factory.h"
#include "documents/context_help.h"
#include "foundation/ui/task_dialog.h"
#include "panels/php_context_help.h"
#include "panels/php_insight.h"
#include "platform/ui/modal_runner.h"

#include "editor_window_fixture.h"
#include "common/wait_for.h"

namespace {

namespace fs = std::filesystem;

// Runs the PHP completion list, the argument hint and the context help against a real editor
// window. The fixture puts the insight in place before the base set-up and takes it away after the
// base tear-down, so it is there for all that the base fixture does in between. The tests share
// one path: a page is opened with the caret at a chosen spot, a command or key is sent, the event
// queue is run, and then the panel, the hint or the document's text is read. Hooks and global
// settings that a test changes are put back at its end.
class PhpInsightWindow : public vorlan::test::EditorWindowTest {
protected:
    void SetUp() override {
        panels::InstallPhpInsight();
        EditorWindowTest::SetUp();
    }
    void TearDown() override {
        EditorWindowTest::TearDown();
        panels::UninstallPhpInsight();
    }
};

// A list of short captions is as wide as its shortcut line reads, in either language.
TEST_F(PhpInsightWindow, TheShortcutLineIsWholeInTheInterfaceLanguage) {
    EditorWindowTest::Open("<?php\r\n$z = strto|\r\n?>", "page.php");
    app::InstallFormTranslation();
    // The old value is read before the override, so the guard below can give it back.
    const int hint = foundation::CodeInsight_Hint;
    foundation::CodeInsight_Hint = 2;  // the panel shows its shortcut line
    // A failed ASSERT returns from the test body at once; the destructor still runs then, so
    // neither the language nor the hint setting leaks into later tests.
    struct TRestore {
        int hint;
        ~TRestore() {
            app::SetActiveLanguage(1);
            foundation::CodeInsight_Hint = hint;
        }
    } restore{hint};
    // Language 2 comes first and 1 last, so the caption has to change in both directions within
    // one window, and the loop ends on the language the guard sets.
    for (const int language : {2, 1}) {
        ASSERT_TRUE(app::SetActiveLanguage(language));
        window->Action("MMNU_CodeInsight")->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(window->CodeInsightShown());
        ASSERT_GE(window->CodeInsightPanel()->RowOf("strtolower()"), 0);
        // Events are run once more so that pending layout work is done before the label's width is
        // measured.
        QApplication::processEvents();
        QLabel& info = *window->CodeInsightPanel()->LBL_CIInfo;
        ASSERT_TRUE(info.isVisible());
        EXPECT_TRUE(info.text().startsWith(language == 2 ? "Shortcut: " : "Skrót: ")) << info.text().toStdString();
        // A label narrower than its size hint would cut the text off, so this comparison is the
        // check that the whole line can be read.
        EXPECT_GE(info.width(), info.sizeHint().width()) << info.text().toStdString();
        // Escape dismisses the list, so the next pass opens it anew under the other language.
        QTest::keyClick(window->CodeInsightPanel()->LST_CodeI, Qt::Key_Escape);
    }
}

TEST_F(PhpInsightWindow, MembersAfterTheArrowFromAnIncludedClass) {
    const fs::path site = env.Root() / "site";
    fs::create_directories(site);
    // The class lives only in this file, next to the page that includes it by bare name; its
    // members can reach the list only if the include is followed.
    vorlan::test::WriteFileBytes(site / "cart.php",
                                 "<?php\r\nclass Cart {\r\n  public $items;\r\n  public $total;\r\n  function add($item) { }\r\n"
                                 "  function clear() { }\r\n}\r\n?>");
    // The bar marks the caret. Its offset is kept and the bar is cut out before the page is
    // written to disk.
    const std::string marked = "<?php\r\ninclude 'cart.php';\r\n$cart = new Cart();\r\n$cart->a|\r\n?>";
    const size_t at = marked.find('|');
    vorlan::test::WriteFileBytes(site / "shop.php", marked.substr(0, at) + marked.substr(at + 1));
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "shop.php").string(), true));
    editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
    // The bar is at byte 57 of the text (7 + 21 + 21 for the three lines before, then 8 for
    // "$cart->a"), so the selection start is 54.
    editor::SetSelStart(model, static_cast<int64_t>(at) - 3);  // three line breaks count once each
    window->Editor()->setFocus();
    QApplication::processEvents();

    window->Action("MMNU_CodeInsight")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(window->CodeInsightShown());
    app::TCodeInsightPanel& panel = *window->CodeInsightPanel();
    // The "a" already typed does not narrow the list: members starting with other letters must
    // have rows as well.
    EXPECT_GE(panel.RowOf("items"), 0);
    EXPECT_GE(panel.RowOf("clear()"), 0);
    EXPECT_GE(panel.RowOf("total"), 0);
    const int add = panel.RowOf("add()");
    ASSERT_GE(add, 0);
    panel.SelectRow(add);
    QTest::keyClick(panel.LST_CodeI, Qt::Key_Return);
    // Enter replaces the typed "a" with the whole entry; if it only inserted, the line would read
    // "$cart->aadd()".
    EXPECT_EQ(model.Lines().GetTextStr(), "<?php\r\ninclude 'cart.php';\r\n$cart = new Cart();\r\n$cart->add()\r\n?>");
    EXPECT_EQ(model.GetCaretPoint().X, 11);  // between the brackets of add(), which takes an argument
}

// Shift+Space in a call shows the function's arguments with the current one in bold.
// On a large page the outline is made on a worker thread (here every page goes there): the
// list asked by the command opens once it is in, with the members of the included class,
// and takes the focus.
TEST_F(PhpInsightWindow, OnALargePageTheListOpensOnceTheOutlineIsIn) {
    // With a limit of 0 even this tiny page counts as large, so no big text is needed to reach the
    // worker thread.
    panels::SetPhpDocumentScanInlineLimit(0);
    const fs::path site = env.Root() / "site";
    fs::create_directories(site);
    vorlan::test::WriteFileBytes(site / "cart.php",
                                 "<?php\r\nclass Cart {\r\n  public $items;\r\n  function add($item) { }\r\n}\r\n?>");
    vorlan::test::WriteFileBytes(site / "big.php", "<?php\r\ninclude 'cart.php';\r\n$cart = new Cart();\r\n$cart->\r\n?>");
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "big.php").string(), true));
    editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
    // Column and line count from zero: 7 is just past "$cart->" on the fourth line.
    model.SetCaretPoint({7, 3});
    window->Editor()->setFocus();
    QApplication::processEvents();

    window->Action("MMNU_CodeInsight")->trigger();
    // The list cannot be expected right after the command, since the outline comes from another
    // thread; the wait polls until it shows or the time runs out.
    ASSERT_TRUE(vorlan::test::WaitFor([&] { return window->CodeInsightShown(); }, 20000));
    app::TCodeInsightPanel& panel = *window->CodeInsightPanel();
    EXPECT_GE(panel.RowOf("items"), 0);
    EXPECT_GE(panel.RowOf("add()"), 0);
    EXPECT_TRUE(panel.LST_CodeI->hasFocus());
    window->HideCodeInsight();
    // Scans still running are waited for before the limit changes back, so none of them overlaps
    // the next test.
    panels::WaitForPhpDocumentScans();
    panels::SetPhpDocumentScanInlineLimit(panels::kPhpDocumentScanInline);
}

TEST_F(PhpInsightWindow, HintShowsTheArgumentsOfTheCall) {
    const fs::path site = env.Root() / "site";
    fs::create_directories(site);
    const std::string marked = "<?php\r\n$s = str_repeat('-', |);\r\n?>";
    const size_t at = marked.find('|');
    vorlan::test::WriteFileBytes(site / "page.php", marked.substr(0, at) + marked.substr(at + 1));
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "page.php").string(), true));
    editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
    // The bar is at byte 28 and one line break precedes it, which gives 27, the place of the
    // second argument.
    editor::SetSelStart(model, static_cast<int64_t>(at) - 1);  // one line break counts once
    window->Editor()->setFocus();
    QApplication::processEvents();
    QTest::keyClick(window->Editor(), Qt::Key_Space, Qt::ShiftModifier);
    QApplication::processEvents();
    ASSERT_TRUE(window->HtmlHintShown());
    auto* hint = window->findChild<QLabel*>("PNL_Hint");
    ASSERT_NE(hint, nullptr);
    // The caret stands after the first comma, so the second parameter, and not the first, has to
    // be the bold one.
    EXPECT_TRUE(hint->text().contains("<B>int $times</B>")) << hint->text().toStdString();
}

} // namespace

TEST_F(PhpInsightWindow, ContextHelpOpensTheManualPageOrSaysWhyNot) {
    panels::InstallPhpContextHelp();
    std::vector<std::string> shown;
    // This hook and the modal runner below capture local vectors by reference, so both must be
    // cleared before the test returns.
    documents::SetBottomBrowserHook([&](const foundation::AnsiString& address) { shown.push_back(address); });
    std::vector<std::string> messages;
    // The runner answers in place of a user: it notes the text of a task dialog and accepts at
    // once, so no box blocks the test.
    platform::SetModalRunner([&](QDialog& d) {
        if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&d)) messages.push_back(box->Content().toStdString());
        return static_cast<int>(QDialog::Accepted);
    });
    // The caret is in the middle of the name, so the whole word around it has to be found; in the
    // address str_replace is then written with a hyphen.
    Open("<?php\r\necho str_re|place(\"a\", $x);\r\n?>", "help.php");
    window->Action("MMNU_Edit_ShowHelpForElem")->trigger();
    EXPECT_EQ(shown, std::vector<std::string>{"https://www.php.net/manual/en/function.str-replace.php#function.str-replace"});
    // Now the caret is inside a string literal, where there is no PHP construct to look up.
    Open("<?php\r\necho str_replace(\"|a\", $x);\r\n?>", "help.php");
    window->Action("MMNU_Edit_ShowHelpForElem")->trigger();
    // The message reads as written (the box takes the program's text converted).
    EXPECT_EQ(messages, std::vector<std::string>{
                            "Aby wywołać pomoc kontekstową, ustaw kursor na konstrukcji PHP i spróbuj ponownie!"});
    platform::SetModalRunner({});
    documents::SetBottomBrowserHook({});
    panels::UninstallPhpContextHelp();
}
