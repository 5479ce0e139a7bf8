// The editor's jumps in the window built with the program's plug-ins: Alt+click on an
// attribute value and Ctrl+Shift+E go to the class or id rule (in the page or a linked
// sheet, which opens) or to an event's function; Ctrl+click on a to-do line edits its item;
// to-do lines take their priority's colours unless the settings hide them.
#include <filesystem>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QImage>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/ui/todo_item_dialog.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/code_editor.h"
#include "editor/ui/editor_frame.h"
#include "editor/ui/editor_widget.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "panels/multi_clip.h"
#include "panels/ui/small_panels.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

class DefinitionJumps : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->resize(1100, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The window is no wider than the screen: the side panels make room for the long
        // lines clicked on.
        for (const char* panel : {"MainMenu_PlikiPanel", "MainMenu_PlikiPanelRight"})
            if (QAction* a = window->Action(panel); a && a->isChecked()) a->trigger();
        QApplication::processEvents();
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        platform::SetModalRunner({});
        foundation::ResetGlobalOptionsToDefaults();
        language::ResetTagDataFactory();
    }
    // Opens a file holding the text (LF line breaks), the caret before `caretBefore`.
    editor::TCustomMemoSource& Open(const fs::path& file, const std::string& text, const std::string& caretBefore) {
        vorlan::test::WriteFileBytes(file, text);
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *Active()->MemoSource;
        editor::SetSelStart(model, static_cast<int64_t>(text.find(caretBefore)));
        window->Editor()->setFocus();
        QApplication::processEvents();
        return model;
    }
    static documents::TFileObject* Active() {
        return documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex());
    }
    static int Caret() { return static_cast<int>(editor::GetSelStart(*Active()->MemoSource)); }
    // A click on the character at a linear offset of the active document.
    void ClickAt(int offset, Qt::KeyboardModifiers keys) {
        editor::TDCMemo* memo = window->Editor();
        const editor::TPoint at = editor::OffsetToPoint(*Active()->MemoSource, offset);
        const editor::TPixelPoint p = memo->View().TextPosToPixel(at);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, keys, QPoint(p.X + 2, p.Y + 3));
        QApplication::processEvents();
        QApplication::processEvents();
    }

    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
};

const std::string kPage =
    "<html><head>\n<style type=\"text/css\">\n/* .box is old */\n.box { color: red }\n#main { margin: 0 }\n</style>\n"
    "<script>\nfunction show(a) {\n}\n</script>\n</head><body>\n"
    "<div class=\"wide box\" id=\"main\"><button onclick=\"show(1)\">b</button></div>\n<p>x</p>\n</body></html>\n";

TEST_F(DefinitionJumps, AltClickAndTheShortcutGoToTheRuleOrFunction) {
    ASSERT_TRUE(window->HasHandler("ACT_Goto_ClassNameDef"));
    const fs::path page = env.Root() / "page.html";
    Open(page, kPage, "box\" id");
    ASSERT_EQ(window->Action("ACT_Goto_ClassNameDef")->shortcut(), QKeySequence("Ctrl+Shift+E"));
    // Ctrl+Shift+E in the editor: behind ".box" of the rule, not the one in the comment.
    QTest::keyClick(window->Editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Caret(), static_cast<int>(kPage.find(".box {") + 4));
    // Again outside any tag: the caret returns to where the jump started.
    QTest::keyClick(window->Editor(), Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(Caret(), static_cast<int>(kPage.find("box\" id")));

    // Alt+click on the id value and on the event's call.
    ClickAt(static_cast<int>(kPage.find("main\">")) + 1, Qt::AltModifier);
    EXPECT_EQ(Caret(), static_cast<int>(kPage.find("#main {") + 5));
    ClickAt(static_cast<int>(kPage.find("show(1)")) + 1, Qt::AltModifier);
    EXPECT_EQ(Caret(), static_cast<int>(kPage.find("function show")));
    // A plain click only moves the caret; with the setting off Alt+click does too.
    const int wide = static_cast<int>(kPage.find("wide")) + 1;
    ClickAt(wide, Qt::NoModifier);
    EXPECT_EQ(Caret(), wide);
    foundation::ValueClickingInMemoAvailable = false;
    ClickAt(static_cast<int>(kPage.find("box\" id")) + 1, Qt::AltModifier);
    EXPECT_EQ(Caret(), static_cast<int>(kPage.find("box\" id")) + 1);
}

TEST_F(DefinitionJumps, ARuleOnlyInALinkedSheetOpensTheSheetAtIt) {
    const std::string sheet = "body { margin: 0 }\r\n.card {\r\n  padding: 1em;\r\n}\r\n";
    vorlan::test::WriteFileBytes(env.Root() / "css" / "site.css", sheet);
    const std::string text = "<html><head><link rel=\"stylesheet\" href=\"css/site.css\"></head>\n"
                             "<body><div class=\"card\">x</div></body></html>\n";
    Open(env.Root() / "page.html", text, "ard\"");
    window->Action("ACT_Goto_ClassNameDef")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(documents::FileObjects().GetCount(), 2);
    EXPECT_EQ(fs::path(documents::FileObjects().GetFileName(documents::FileObjects().GetActiveIndex())).filename(),
              "site.css");
    // Behind ".card" on the sheet's second line (a line break counts once).
    EXPECT_EQ(Caret(), static_cast<int>(std::string("body { margin: 0 }\n.card").size()));
    // A class the sheet does not define opens nothing.
    documents::FileObjects().SelectDocument(0);
    const std::string other = "<html><head><link rel=\"stylesheet\" href=\"css/site.css\"></head>\n"
                              "<body><div class=\"none\">x</div></body></html>\n";
    Open(env.Root() / "other.html", other, "one\"");
    window->Action("ACT_Goto_ClassNameDef")->trigger();
    QApplication::processEvents();
    EXPECT_EQ(fs::path(documents::FileObjects().GetFileName(documents::FileObjects().GetActiveIndex())).filename(),
              "other.html");
}

TEST_F(DefinitionJumps, CtrlClickOnAToDoLineEditsItsItem) {
    const std::string text = "<p>one</p>\n<p>two</p>\n<p>three</p>\n";
    Open(env.Root() / "todo.html", text, "one");
    documents::TFileObjectTodoItem item;
    item.Name = "Poprawić";
    item.Priority = 2;
    Active()->AddTodoItem(item, 0, 1);
    std::string shown;
    platform::SetModalRunner([&](QDialog& dialog) {
        if (dynamic_cast<documents::ui::TFRM_TodoItem*>(&dialog)) shown = dialog.objectName().toStdString() + "/" +
                                                                           dialog.windowTitle().toStdString();
        return static_cast<int>(QDialog::Rejected);
    });
    // A Ctrl+click on a line without an item opens nothing; on the item's line its dialog.
    ClickAt(static_cast<int>(text.find("three")), Qt::ControlModifier);
    EXPECT_EQ(shown, "");
    ClickAt(static_cast<int>(text.find("two")), Qt::ControlModifier);
    EXPECT_NE(shown, "");
}

TEST_F(DefinitionJumps, ToDoLinesTakeTheirPriorityColours) {
    const std::string text = "<p>one</p>\n<p>two</p>\n<p>three</p>\n<p>four</p>\n";
    Open(env.Root() / "todo.html", text, "one");
    // The styles as the program loads them before its editors exist.
    editor::ApplyTodoPriorityColors(true);
    documents::TFileObjectTodoItem open;
    open.Name = "Otwarte";
    open.Priority = 3;
    Active()->AddTodoItem(open, 0, 1);
    documents::TFileObjectTodoItem done;
    done.Name = "Zrobione";
    done.Priority = 7;
    done.Checked = true;
    Active()->AddTodoItem(done, 0, 2);
    editor::TDCMemo* memo = window->Editor();
    ASSERT_TRUE(memo->Events.OnLineStyle);
    // The editor draws from its own styles: it takes the priorities' looks as it needs them.
    int p3 = 0, p7 = 0;
    memo->Events.OnLineStyle(*memo, 1, p3);
    memo->Events.OnLineStyle(*memo, 2, p7);
    ASSERT_EQ(p3, editor::FindTextStyle(memo->TextStyles(), "TodoPriority3"));
    ASSERT_EQ(p7, editor::FindTextStyle(memo->TextStyles(), "TodoPriority7"));
    ASSERT_GT(p3, 0);
    ASSERT_GT(p7, 0);
    struct Case {
        bool hide, hideChecked;
        int line, expected;
    };
    const Case cases[] = {
        {false, false, 0, 0}, {false, false, 1, p3}, {false, false, 2, p7},
        {false, true, 1, p3}, {false, true, 2, 0},   {true, false, 1, 0},
    };
    for (const Case& c : cases) {
        foundation::HideTodoItems = c.hide;
        foundation::HideCheckedTodoItems = c.hideChecked;
        int style = 0;
        memo->Events.OnLineStyle(*memo, c.line, style);
        EXPECT_EQ(style, c.expected) << c.hide << c.hideChecked << " line " << c.line;
    }
    // The painted row of the item's line has its priority's background.
    foundation::HideTodoItems = false;
    memo->viewport()->update();
    QApplication::processEvents();
    const QImage shot = memo->viewport()->grab().toImage();
    const editor::TPixelPoint row = memo->View().TextPosToPixel({9, 1});
    const editor::TTextStyle& style = memo->TextStyles().GetItem(p3);
    EXPECT_EQ(QColor(shot.pixel(row.X + 2, row.Y + 1)), editor::ToQColor(style.Color()));
}

// A text of the multi-clipboard list dragged into the editor lands where it is dropped; other
// widgets are no drop sources.
TEST_F(DefinitionJumps, AClipDraggedFromTheMultiClipboardListIsPastedAtTheDropPoint) {
    const std::string text = "<p>one</p>\n<p>two</p>\n";
    editor::TCustomMemoSource& model = Open(env.Root() / "drop.html", text, "one");
    QDockWidget* dock = window->ToolWindow("TBT_MultiClipB");
    ASSERT_NE(dock, nullptr);
    dock->show();
    QApplication::processEvents();
    auto* list = window->findChild<QListWidget*>("LST_ClipsList");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->dragEnabled());
    panels::MultiClip().AddText("<b>x</b>");
    if (auto* frame = dynamic_cast<panels::ui::TMultiClip_Frame*>(list->parentWidget()->parentWidget()))
        frame->RefreshClipsList();
    else
        FAIL() << "the list is not in the multi-clipboard panel";
    list->setCurrentRow(0);
    ASSERT_EQ(list->currentItem()->text().toStdString().find("<b>x</b>"), 0u);
    editor::TDCMemo* memo = window->Editor();
    const editor::TPixelPoint at = memo->View().TextPosToPixel({3, 1});
    const QPoint point(at.X + 1, at.Y + 2);
    EXPECT_FALSE(window->MemoPanelDrag(*memo, window.get(), point, true));
    EXPECT_TRUE(window->MemoPanelDrag(*memo, list, point, false));
    EXPECT_EQ(model.GetCaretPoint().Y, 1);
    EXPECT_EQ(model.Lines().GetTextStr(), "<p>one</p>\r\n<p>two</p>\r\n");
    EXPECT_TRUE(window->MemoPanelDrag(*memo, list, point, true));
    EXPECT_EQ(model.Lines().GetTextStr(), "<p>one</p>\r\n<p><b>x</b>two</p>\r\n");
}

} // namespace
