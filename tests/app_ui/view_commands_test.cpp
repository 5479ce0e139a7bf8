/*
 * Drives the main window through its named actions and checks what they leave in the window, the
 * open documents and the settings store. A test builds a window on a fixture that replaces
 * question and message boxes with recording hooks, then triggers actions, sends events or calls
 * the window directly. Tests of persistence do this in an inner scope, so that the first window
 * has saved and gone before a second one reads the store. The document list, the panel registry,
 * the hooks and the option globals are shared by the whole process, so what a test sets there has
 * to be put back before the next one runs.
 */
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "app/maker_pages.h"
#include "app/start_up.h"
#include "app/template_hot_keys.h"
#include "app/toolbar_store.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;
using app::TStoredItem;
using app::TStoredItemType;

// The type is left at the default of TStoredItem, which stands for a command here; only the other
// two helpers set it.
TStoredItem Item(const char* action) {
    TStoredItem item;
    item.action = action;
    return item;
}

// Carries no action name. ToolbarItemNames reports such an item as "-".
TStoredItem Separator() {
    TStoredItem item;
    item.type = TStoredItemType::Separator;
    return item;
}

// The menu is stored by its object name, and ToolbarItemNames gives it back with ">" in front, so
// "MainMenu_Wyswietl" becomes ">MainMenu_Wyswietl". The caption does not appear in that list.
TStoredItem Submenu(const char* menu, const char* caption) {
    TStoredItem item;
    item.type = TStoredItemType::Submenu;
    item.linkedMenu = menu;
    item.alternativeCaption = caption;
    return item;
}

// The fixture keeps what the two hooks record, so a test can tell whether the program asked or
// warned, and with which text. Windows are locals of the test bodies and are therefore gone before
// TearDown empties the shared lists.
class ViewCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The windows these tests close are left without the questions before quitting.
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        foundation::ResetGlobalOptionsToDefaults();
        app::InstallStartUpHooks();
        // The hooks capture this fixture by pointer, so they must not outlive it; TearDown
        // replaces both with empty ones.
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            return answer;
        });
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            shown.push_back(text);
        });
    }
    // Undoes what would otherwise reach the next test, since the list, the registry and the hooks
    // belong to the process and not to the fixture.
    void TearDown() override {
        // Documents go from the last index down until the count is zero, then index -1 leaves none
        // selected.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        // Goes through the full table of tool windows instead of the panels a test registered, so
        // a test need not note which ones it added.
        for (const app::TToolWindowDef& def : app::ToolWindowDefs()) app::UnregisterPanel(def.name);
        app::SetTemplateHotKeyLookup({});
        foundation::SetBrowserHook({});
        documents::SetQuestionHook({});
        documents::SetMessageHook({});
    }
    // Writes the text byte for byte under "site" in the test's own folder, so line ends in the
    // documents are just those the test spells out.
    fs::path Page(const std::string& name, const std::string& text) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, text);
        return file;
    }
    // A panel of one text box, as the real panels will register themselves.
    static void RegisterFakePanel(const std::string& name) {
        // The factory runs later, when the window needs the frame, so it captures the name by
        // value. The frame gets its own object name, such as "TBT_Navigator_frame", to stay
        // distinct from the dock window.
        app::RegisterPanel(name, {[name](QWidget* parent) {
                                      auto* edit = new QPlainTextEdit(parent);
                                      edit->setObjectName(QString::fromStdString(name + "_frame"));
                                      return static_cast<QWidget*>(edit);
                                  },
                                  {}});
    }

    // Read by the question hook at the moment of the call, so a test can change the reply between
    // two clicks.
    int answer = documents::mrNo;
    std::vector<std::string> asked;
    std::vector<std::string> shown;
};

// The inner scope is the first run: close() saves the settings and the window is destroyed. The
// second window then has only the store to build its toolbars from.
TEST_F(ViewCommands, ToolbarContentsCaptionsAndVisibilitySurviveARestart) {
    // The same four items as the ones set below, in the notation of ToolbarItemNames: plain
    // command names, "-" for the separator and ">" before a linked menu.
    const std::vector<std::string> custom = {"MMNU_Kopiuj", "-", "MMNU_Wklej", ">MainMenu_Wyswietl"};
    {
        TMainFormx window;
        window.show();
        window.SetToolbarItems("TTB_User1",
                               {Item("MMNU_Kopiuj"), Separator(), Item("MMNU_Wklej"), Submenu("MainMenu_Wyswietl", "Widok")});
        window.Toolbar("TTB_User1")->setWindowTitle("Moje narzędzia");
        // The toolbar list shows and hides toolbars and follows them.
        window.Action("MMNU_V_B_User1")->trigger();
        EXPECT_TRUE(window.Toolbar("TTB_User1")->isVisible());
        // The main toolbar is visible at the start, so one trigger hides it, while the user
        // toolbar above starts hidden and is shown by the same kind of command.
        window.Action("MMNU_V_B_Main")->trigger();
        EXPECT_FALSE(window.Toolbar("TTB_MainBar")->isVisible());
        // Hidden directly and not through its action, to check the other direction: the action's
        // check mark has to follow the toolbar.
        window.Toolbar("TTB_Frequently")->hide();
        EXPECT_FALSE(window.Action("MMNU_V_B_Freq")->isChecked());
        EXPECT_TRUE(window.close());
    }
    // Both reads pass the opposite of the expected value as the default, so a value that was not
    // written fails the check.
    EXPECT_FALSE(foundation::ReadSettingBool("View_Main", "TTB_MainBar", true));
    EXPECT_TRUE(foundation::ReadSettingBool("View_Main", "TTB_User1", false));
    // Toolbars nobody customised are not stored.
    EXPECT_FALSE(app::LoadStoredItems(app::kToolbarsDefinition, "TTB_MainBar").has_value());

    TMainFormx window;
    window.show();
    EXPECT_EQ(window.ToolbarItemNames("TTB_User1"), custom);
    EXPECT_EQ(window.Toolbar("TTB_User1")->windowTitle(), "Moje narzędzia");
    // The action that shows the toolbar takes its text from the renamed toolbar, so the new title
    // must reach the menu after the restart too.
    EXPECT_EQ(window.Action("MMNU_V_B_User1")->text(), "Moje narzędzia");
    EXPECT_TRUE(window.Toolbar("TTB_User1")->isVisible());
    EXPECT_FALSE(window.Toolbar("TTB_MainBar")->isVisible());
    EXPECT_FALSE(window.Toolbar("TTB_Frequently")->isVisible());
    EXPECT_TRUE(window.Action("MMNU_V_B_User1")->isChecked());
    EXPECT_FALSE(window.Action("MMNU_V_B_Main")->isChecked());
    EXPECT_FALSE(window.Toolbar("TTB_User2")->isVisible()) << "user toolbars start hidden";
    // Every toolbar of the list exists, also those whose commands are not built yet.
    EXPECT_TRUE(window.Action("MMNU_V_B_Text")->isEnabled());
    EXPECT_EQ(window.Action("MMNU_V_B_Java")->text(), "Java, ActiveX, SSI i inne");
}

// A reset erases the stored values while a window still holds the customised items. Saving that
// window must not put them back, which is what the CustomisationResets flags are for.
TEST_F(ViewCommands, ToolbarResetWritesNothingBack) {
    {
        TMainFormx window;
        window.SetToolbarItems("TTB_Frequently", {Item("BTN_Last")});
        // Saves without closing, which is enough to store the customised toolbar for the next
        // scope.
        window.SaveWindowSettings();
    }
    ASSERT_TRUE(app::LoadStoredItems(app::kToolbarsDefinition, "TTB_Frequently").has_value());
    {
        TMainFormx window;
        EXPECT_EQ(window.ToolbarItemNames("TTB_Frequently"), std::vector<std::string>{"BTN_Last"});
        // Set before the save: the window still shows BTN_Last as a customised item and would
        // store it again. The flag is shared by the process, so it is cleared right after the save
        // to let later windows store their toolbars.
        app::CustomisationResets().toolbars = true;
        foundation::EraseSettingSection(app::kToolbarsNames);
        window.SaveWindowSettings();
        app::CustomisationResets().toolbars = false;
    }
    EXPECT_FALSE(app::LoadStoredItems(app::kToolbarsDefinition, "TTB_Frequently").has_value());
    EXPECT_TRUE(foundation::SettingValueNames(app::kToolbarsNames).empty());
    TMainFormx window;
    EXPECT_EQ(window.ToolbarItemNames("TTB_Frequently").size(), 4u) << "the built-in items again";
    // The same for shortcuts: after a reset the exit writes none of them.
    window.Action("MMNU_Zachowaj")->setShortcut(QKeySequence("F4"));
    app::CustomisationResets().shortcuts = true;  // the dialog erased them
    foundation::EraseSettingSection("Shortcuts");
    // F4 is still assigned in the window at this point, so an empty section afterwards shows that
    // the flag held the shortcuts back.
    window.SaveWindowSettings();
    app::CustomisationResets().shortcuts = false;
    EXPECT_TRUE(foundation::SettingValueNames("Shortcuts").empty());
}

// Writes a menu definition by hand in the layout of the store, lets a window build its editor menu
// from it, and reads it back after a save.
TEST_F(ViewCommands, EditorMenuFromTheStore) {
    const char* base = "MenusDefinition\\PopupMenu_Edytor\\";
    // The item number is padded with spaces to three characters, giving "Item_  0". Type 1 is a
    // command named by "Action" and type 0 is a separator, which needs no action.
    foundation::WriteSettingInteger(std::string(base) + "Item_  0", "Type", 1);
    foundation::WriteSettingString(std::string(base) + "Item_  0", "Action", "MMNU_Wklej");
    foundation::WriteSettingInteger(std::string(base) + "Item_  1", "Type", 0);
    foundation::WriteSettingInteger(std::string(base) + "Item_  2", "Type", 1);
    foundation::WriteSettingString(std::string(base) + "Item_  2", "Action", "MMNU_Kopiuj");
    {
        TMainFormx window;
        const QList<QAction*> items = window.EditorPopupMenu()->actions();
        ASSERT_EQ(items.size(), 3);
        EXPECT_EQ(items[0]->objectName(), "MMNU_Wklej");
        EXPECT_TRUE(items[1]->isSeparator());
        // The editor must use the very menu object built from the store, not a copy, so the
        // pointers are compared.
        EXPECT_EQ(window.Editor()->PopupMenu, window.EditorPopupMenu());
        window.SaveWindowSettings();
    }
    // Written back as it was read.
    const auto items = app::LoadStoredItems(app::kMenusDefinition, "PopupMenu_Edytor");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 3u);
    // Index 2 is still the copy command, so the separator at index 1 was written back as an item
    // of its own and did not close the gap.
    EXPECT_EQ((*items)[2].action, "MMNU_Kopiuj");
}

// The first window is closed while in full screen with one floating, one hidden and one shown
// panel. The second must start in full screen and still know the layout that lies behind it.
TEST_F(ViewCommands, DockLayoutAndFullScreenSurviveARestart) {
    // Panels are registered before the window is built because it makes tool windows only for
    // known panels; TBT_FTP is left out to show the other case.
    RegisterFakePanel("TBT_Navigator");
    RegisterFakePanel("TBT_Inspector");
    RegisterFakePanel("TBT_InspectorCSS");
    RegisterFakePanel("TBT_DownPanels");
    {
        TMainFormx window;
        window.resize(1000, 700);
        window.show();
        ASSERT_NE(window.ToolWindow("TBT_Navigator"), nullptr);
        EXPECT_EQ(window.ToolWindow("TBT_FTP"), nullptr) << "no panel, no tool window";
        EXPECT_FALSE(window.Action("MMNU_Show_2FTP")->isEnabled());
        // Frames are made when their window first shows.
        QDockWidget* inspector = window.ToolWindow("TBT_Inspector");
        // Showing the inspector creates its frame and leaves the command of the left panel
        // checked, which the next step relies on to hide that panel.
        window.Action("MMNU_Show_DocInspector")->trigger();
        EXPECT_NE(inspector->widget(), nullptr);
        EXPECT_TRUE(window.Action("MainMenu_PlikiPanel")->isChecked());
        // Float the navigator, hide the left panel, show the bottom panel, full screen.
        window.ToolWindow("TBT_Navigator")->setFloating(true);
        window.Action("MainMenu_PlikiPanel")->trigger();
        EXPECT_FALSE(inspector->isVisible());
        window.Action("MMNU_View_Bottom")->trigger();
        EXPECT_TRUE(window.ToolWindow("TBT_DownPanels")->isVisible());
        window.Action("MMNU_View_FullScreen")->trigger();
        // Full screen hides the floating navigator as well, not just the docked panels.
        EXPECT_FALSE(window.ToolWindow("TBT_Navigator")->isVisible());
        EXPECT_TRUE(window.close());
    }
    TMainFormx window;
    window.resize(1000, 700);
    window.show();
    EXPECT_TRUE(window.IsFullScreenView());
    // The bottom panel was open before full screen, yet it stays hidden until full screen is left.
    // Its earlier state is checked only after the next trigger.
    EXPECT_FALSE(window.ToolWindow("TBT_DownPanels")->isVisible());
    window.Action("MMNU_View_FullScreen")->trigger();
    // Leaving full screen brings back the layout of the first window: navigator floating,
    // inspector hidden with its left panel, bottom panel open.
    EXPECT_TRUE(window.ToolWindow("TBT_Navigator")->isVisible());
    EXPECT_TRUE(window.ToolWindow("TBT_Navigator")->isFloating());
    EXPECT_FALSE(window.ToolWindow("TBT_Inspector")->isVisible());
    EXPECT_FALSE(window.Action("MainMenu_PlikiPanel")->isChecked());
    EXPECT_TRUE(window.ToolWindow("TBT_DownPanels")->isVisible());
    EXPECT_TRUE(window.Action("MMNU_View_Bottom")->isChecked());
    EXPECT_NE(window.ToolWindow("TBT_DownPanels")->widget(), nullptr) << "a visible window has its frame";
}

TEST_F(ViewCommands, ShowingAPageOfAHiddenPanelFloatsIt) {
    RegisterFakePanel("TBT_Navigator");
    TMainFormx window;
    window.show();
    ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("n.html", "n").string(), true));
    // Hides the panel that holds the navigator. The show command below must bring up this one
    // window floating instead of opening the whole panel again.
    window.Action("MainMenu_PlikiPanelRight")->trigger();
    QDockWidget* navigator = window.ToolWindow("TBT_Navigator");
    EXPECT_FALSE(navigator->isVisible());
    window.Action("MMNU_Show_Navigator2")->trigger();
    EXPECT_TRUE(navigator->isVisible());
    EXPECT_TRUE(navigator->isFloating());
    // The focus has to land in the panel's own frame, so that typing goes to it at once.
    EXPECT_EQ(navigator->focusWidget(), app::PanelFrame(navigator));
}

// Whether the window can be closed depends on where it is: a docked page has no close button, a
// floating one does. Closing it then means docking again, so it stays visible.
TEST_F(ViewCommands, ClosingAFloatingPageWindowSendsItHome) {
    RegisterFakePanel("TBT_Inspector");
    TMainFormx window;
    window.show();
    QDockWidget* inspector = window.ToolWindow("TBT_Inspector");
    EXPECT_FALSE(inspector->features().testFlag(QDockWidget::DockWidgetClosable)) << "no close button in its page";
    inspector->setFloating(true);
    EXPECT_TRUE(inspector->features().testFlag(QDockWidget::DockWidgetClosable));
    inspector->close();
    EXPECT_FALSE(inspector->isFloating());
    EXPECT_TRUE(inspector->isVisible());
    EXPECT_EQ(window.dockWidgetArea(inspector), Qt::LeftDockWidgetArea);
}

// Sends the drag events straight to the editor's viewport, where a real drop would arrive, and
// checks who handles them: files go to the window, plain text to the editor.
TEST_F(ViewCommands, DroppedFilesAreOpenedAndFoldersSkipped) {
    TMainFormx window;
    window.show();
    const fs::path a = Page("a.html", "<p>a</p>");
    const fs::path b = Page("b.css", "p {}");
    fs::create_directories(env.Root() / "site" / "folder");
    QMimeData data;
    // The folder stands between the two files, so skipping it must not stop the rest of the list:
    // three entries give two documents.
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a.string())),
                  QUrl::fromLocalFile(QString::fromStdString((env.Root() / "site" / "folder").string())),
                  QUrl::fromLocalFile(QString::fromStdString(b.string()))});
    // Dropped on the editor itself: the editor would take the text, the window the files.
    QWidget* target = window.Editor()->viewport();
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 2);
    // Compared as a set because the order in which the dropped files get their tabs is not part of
    // this check.
    std::set<std::string> names = {list.GetFileName(0), list.GetFileName(1)};
    EXPECT_TRUE(names.count(a.string()) && names.count(b.string()));
    // Text dragged onto the editor is still the editor's.
    QMimeData text;
    text.setText("abc");
    QDragEnterEvent enterText(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enterText);
    QDropEvent dropText(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropText);
    // The count stays at 2, so the text opened no document; it must be found in the active one
    // instead.
    EXPECT_EQ(list.GetCount(), 2);
    EXPECT_NE(list.GetDocument(list.GetActiveIndex())->MemoSource->Lines().GetTextStr().find("abc"), std::string::npos);
}

// With Ctrl held the same kind of drop writes into the open page: the image becomes an element
// with a path relative to the page, which lies in the same folder.
TEST_F(ViewCommands, FilesDroppedWithCtrlGoInAsReferencesAtTheDropPoint) {
    TMainFormx window;
    window.show();
    const fs::path page = Page("page.html", "<p></p>");
    const fs::path image = Page("logo.png", "png");
    fs::create_directories(env.Root() / "site" / "folder");
    ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
    QApplication::processEvents();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(image.string())),
                  QUrl::fromLocalFile(QString::fromStdString((env.Root() / "site" / "folder").string()))});
    QWidget* target = window.Editor()->viewport();
    // The caret follows the pointer: far right of the only line, behind "</p>".
    const QPoint at(target->width() - 5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &enter);
    // The move event comes between enter and drop as in a real drag. It lets the caret follow the
    // pointer to the end of the line before the text goes in.
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(target, &drop);
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 1) << "nothing is opened";
    // (The element form follows the document's tag set, which this window has not loaded.)
    EXPECT_EQ(list.GetDocument(0)->MemoSource->Lines().GetTextStr().rfind("<p></p><img src=\"logo.png\"", 0), 0u);
}

TEST_F(ViewCommands, GutterClickSetsTheFirstFreeBookmark) {
    TMainFormx window;
    window.show();
    ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("g.html", "l0\r\nl1\r\nl2\r\nl3").string(), true));
    documents::TFileObject* doc = documents::FileObjects().GetDocument(0);
    auto& model = *doc->MemoSource;
    window.MemoClickGutter(2, false);
    EXPECT_EQ(model.GetCaretPoint().Y, 2);
    EXPECT_EQ(doc->NumberedBookmarkAtLine(2), 1);
    window.MemoClickGutter(0, false);
    EXPECT_EQ(doc->NumberedBookmarkAtLine(0), 2);
    // Asking is on: a click on a marked line offers to remove its bookmark (No).
    foundation::WriteSettingBool("Editor", "DontAskForBookmarks", false);
    answer = documents::mrNo;
    window.MemoClickGutter(2, false);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(doc->NumberedBookmarkAtLine(2), -1);
    // Yes sets the next free one (1 again, it was freed) beside it.
    answer = documents::mrYes;
    window.MemoClickGutter(0, false);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(doc->NumberedBookmarkAtLine(0), 1);
    editor::TPoint at{};
    EXPECT_TRUE(model.GetBookmark(2, at) && at.Y == 0) << "bookmark 2 stays beside it";
    // Ctrl+click, or the setting off, sets nothing.
    window.MemoClickGutter(3, true);
    EXPECT_EQ(doc->NumberedBookmarkAtLine(3), -1);
    // Ctrl suppresses only the bookmark; the caret still moves to the clicked line.
    EXPECT_EQ(model.GetCaretPoint().Y, 3);
    // All ten taken: the warning.
    foundation::WriteSettingBool("Editor", "DontAskForBookmarks", true);
    for (int i = 0; i < 8; ++i) window.MemoClickGutter(1, false);
    EXPECT_TRUE(shown.empty());
    window.MemoClickGutter(1, false);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Brak wolnych"), std::string::npos);
    // The editor's own gutter event leads here.
    doc->MemoSource->ClearBookmark(5);
    window.Editor()->Events.OnClickGutter(*window.Editor(), 3, -1, {});
    EXPECT_EQ(doc->NumberedBookmarkAtLine(3), 5);
}

// Three tabs with the indexes 0, 1 and 2. The menu commands go by tab order or by last use,
// depending on IntelligentDocumentSwitching, while BTN_Next keeps to tab order.
TEST_F(ViewCommands, NextAndPreviousDocument) {
    TMainFormx window;
    window.show();
    auto& list = documents::FileObjects();
    for (const char* n : {"a.html", "b.html", "c.html"}) ASSERT_TRUE(list.OpenDocument(Page(n, n).string(), true));
    list.SelectDocument(0);
    list.SelectDocument(2);
    window.Action("MainMenu_Wyswietl_Nastepny")->trigger();
    // From the last tab, 2, the next one is 0, and from 0 the previous one is 2 again.
    EXPECT_EQ(list.GetActiveIndex(), 0) << "tab order wraps around";
    window.Action("MainMenu_Wyswietl_Poprzedni")->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 2);
    window.Action("BTN_Next")->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 0);
    foundation::IntelligentDocumentSwitching = true;
    // Document 0 was active just before 1, so the command returns to 0. By tab order it would have
    // gone to 2.
    list.SelectDocument(1);
    window.Action("MainMenu_Wyswietl_Nastepny")->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 0) << "the document used before";
    window.Action("BTN_Next")->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 1) << "the toolbar item always takes the tab to the right";
    foundation::IntelligentDocumentSwitching = false;
    window.Action("ACT_OpenDocs_Titles")->trigger();
    EXPECT_EQ(foundation::OpenFilesListMode, 3);
    // The mode must be stored as soon as it is chosen, without a save of the window. The default
    // of 1 differs from the expected 3, so a value that was not written would show.
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "OpenFilesListMode", 1), 3);
    foundation::OpenFilesListMode = 1;
}

TEST_F(ViewCommands, ARouteTakesCommandsBeforeTheWindow) {
    TMainFormx window;
    window.show();
    auto& list = documents::FileObjects();
    for (const char* n : {"a.html", "b.html"}) ASSERT_TRUE(list.OpenDocument(Page(n, n).string(), true));
    list.SelectDocument(0);
    std::vector<std::string> routed;
    window.SetCommandRoute([&](const std::string& name) {
        routed.push_back(name);
        // True means the route has dealt with the command and the window's handler is not run;
        // false lets it through. Only the first of the two commands below is taken.
        return name == "BTN_Last";
    });
    window.Action("BTN_Last")->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 0) << "the window's handler ran";
    window.Action("MainMenu_Wyswietl_Nastepny")->trigger();
    EXPECT_EQ(list.GetActiveIndex(), 1);
    // The route is asked about both commands, also about the one it declines.
    EXPECT_EQ(routed, (std::vector<std::string>{"BTN_Last", "MainMenu_Wyswietl_Nastepny"}));
    // The route refers to the local list of names, which is destroyed before the window because it
    // is declared after it, so it is taken out first.
    window.SetCommandRoute({});
}

TEST_F(ViewCommands, F2GoesToTheFocusedPanelFirst) {
    TMainFormx window;
    window.show();
    // Declared after the window, so it is destroyed first and removes itself from its parent; the
    // window would otherwise delete an object on the stack.
    QLineEdit panel(&window);
    panel.show();
    int renamed = 0;
    // The route is tied to one widget and counts only while that widget has the focus. The same
    // command is triggered twice below, first with the focus here and then in the editor.
    window.AddF2Route(&panel, [&] { ++renamed; });
    // A command with F2 (the next-bookmark command has no handler yet: use another).
    window.Action("BTN_Last")->setShortcut(QKeySequence(Qt::Key_F2));
    auto& list = documents::FileObjects();
    for (const char* n : {"a.html", "b.html"}) ASSERT_TRUE(list.OpenDocument(Page(n, n).string(), true));
    list.SelectDocument(0);
    panel.setFocus();
    // The action carries F2 as its shortcut, so triggering it stands for the key press: the route
    // runs and the document stays at 0.
    window.Action("BTN_Last")->trigger();
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(list.GetActiveIndex(), 0) << "the command did not run";
    window.Editor()->setFocus();
    window.Action("BTN_Last")->trigger();
    EXPECT_EQ(renamed, 1);
    EXPECT_EQ(list.GetActiveIndex(), 1);
}

// While the chord is active the window waits for a second key combination and holds back commands.
// It ends in one of two ways, a combination the lookup accepts or the time-out, and both are
// tried.
TEST_F(ViewCommands, TemplateChordSwallowsShortcutsUntilATemplateOrTheTimeOut) {
    std::vector<std::string> looked;
    app::SetTemplateHotKeyLookup([&](const std::string& keys) {
        looked.push_back(keys);
        return keys == "Ctrl+Shift+K";
    });
    // The time-out is in seconds, so the wait of 1300 ms further down lies safely past it.
    foundation::WriteSettingInteger("Main", "MacroCode_SecondHotKey_TimeOut", 1);
    TMainFormx window;
    window.show();
    auto& list = documents::FileObjects();
    window.Action("MMNU_Activate_MakroCodes")->trigger();
    EXPECT_TRUE(window.TemplateChordActive());
    auto* status = window.findChild<QLabel*>("LBL_Status_Help");
    EXPECT_EQ(status->text(), "Oczekiwanie na wprowadzenie skrótu klawiszowego szablonu");
    // Ctrl+N names no template: nothing is created, the chord goes on.
    window.Action("MMNU_Plik_New")->trigger();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_TRUE(window.TemplateChordActive());
    // A combination that names a template ends the chord at once.
    QWidget* focus = window.Editor();
    focus->setFocus();
    // Qt sends ShortcutOverride before a shortcut can act on the key, which lets the chord see the
    // combination first. The modifiers arrive in the lookup as "Ctrl+Shift+K".
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(focus, &override);
    EXPECT_FALSE(window.TemplateChordActive());
    EXPECT_TRUE(status->text().isEmpty());
    EXPECT_EQ(looked.back(), "Ctrl+Shift+K");
    // After the time-out commands run again.
    window.Action("MMNU_Activate_MakroCodes")->trigger();
    QTest::qWait(1300);
    EXPECT_FALSE(window.TemplateChordActive());
    // The same command that was swallowed above now creates a document, so the count goes from 0
    // to 1.
    window.Action("MMNU_Plik_New")->trigger();
    EXPECT_EQ(list.GetCount(), 1);
}

// The key that names the template ends the chord and is not typed into the document too.
TEST_F(ViewCommands, TemplateKeyIsNotTypedIntoTheDocument) {
    // Counts the accepted lookups, standing in for the insertion of a template.
    int inserted = 0;
    app::SetTemplateHotKeyLookup([&](const std::string& keys) {
        if (keys != "K") return false;
        ++inserted;
        return true;
    });
    TMainFormx window;
    window.show();
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.NewDocument());
    QWidget* editor = window.Editor();
    ASSERT_TRUE(editor);
    editor->setFocus();
    window.Action("MMNU_Activate_MakroCodes")->trigger();
    // A real key arrives as ShortcutOverride and then as KeyPress. The first ends the chord, so
    // the second comes when the chord is already over and still must not type "k".
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(editor, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(editor, &press);
    // Exactly one: the press that follows the override must not set off the template a second
    // time.
    EXPECT_EQ(inserted, 1);
    EXPECT_FALSE(window.TemplateChordActive());
    EXPECT_EQ(documents::ActiveTextDocument()->MemoSource->Lines().GetTextStr().find('k'), std::string::npos);
    // Once the chord is over the same key types again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The release completes the first keystroke, so the press after it counts as a new one and is
    // typed.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(editor, &release);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(editor, &again);
    EXPECT_NE(documents::ActiveTextDocument()->MemoSource->Lines().GetTextStr().find('k'), std::string::npos);
}

TEST_F(ViewCommands, HelpOpensTheMakersPages) {
    std::vector<std::string> opened;
    // The hook receives the address in place of a browser, so nothing is opened during the test.
    // TearDown removes it.
    foundation::SetBrowserHook([&](const std::string& url) { opened.push_back(url); });
    TMainFormx window;
    window.Action("MainMenu_Pomoc_Pomoc")->trigger();
    window.Action("ACT_VorlanOnline")->trigger();
    window.Action("TBItem4")->trigger();
    window.Action("TBItem5")->trigger();
    ASSERT_EQ(opened.size(), 4u);
    // The topic index, idx=0, is present only in the address of the help page; the page address
    // below ends after the language.
    EXPECT_EQ(opened[0], std::string(app::kMakerRedirect) + "?p=docs&bid=" + app::kBundleId + "&os=win&lang=pl&idx=0");
    EXPECT_EQ(opened[1], std::string(app::kMakerRedirect) + "?p=page&bid=" + app::kBundleId + "&os=win&lang=pl");
    EXPECT_NE(opened[2].find("p=support"), std::string::npos);
    EXPECT_EQ(opened[3], std::string(app::kMakerSite) + "pl/blog/");
    EXPECT_FALSE(window.Action("MMNU_Pomoc_HlpCtx")->isEnabled()) << "it does nothing";
}

} // namespace

namespace {

// A window with a "FirstTime" setting is floated at a fixed size once, and after that it keeps the
// place the user gave it. Hiding it also frees its frame.
TEST_F(ViewCommands, SideWindowsArePlacedTheFirstTimeAndFreedWhenHidden) {
    RegisterFakePanel("TBT_UnicodeEditorek");
    RegisterFakePanel("TBT_DownPanels");
    {
        TMainFormx window;
        window.resize(1000, 700);
        window.show();
        QDockWidget* unicode = window.ToolWindow("TBT_UnicodeEditorek");
        EXPECT_FALSE(unicode->isVisible()) << "hidden at start";
        EXPECT_FALSE(window.Action("MMNU_View_UnicodeEditorek")->isEnabled()) << "a source-view command";
        ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("u.html", "u").string(), true));
        window.Action("MMNU_View_UnicodeEditorek")->trigger();
        ASSERT_TRUE(unicode->isVisible());
        EXPECT_NE(unicode->widget(), nullptr);
        EXPECT_TRUE(unicode->isFloating()) << "the first time ever it floats";
        EXPECT_EQ(unicode->size(), QSize(293, 197));
        // Cleared as soon as the window has been placed, not at exit. The default of true makes
        // sure the value really was written.
        EXPECT_FALSE(foundation::ReadSettingBool("Windows\\TUnicodeEditorek_Frame", "FirstTime", true));
        // Hidden by its command: the frame is freed and the check follows.
        window.Action("MMNU_View_UnicodeEditorek")->trigger();
        // The frame is not expected to be gone until pending events have been handled, so they run
        // before the check.
        QApplication::processEvents();
        EXPECT_EQ(unicode->widget(), nullptr);
        EXPECT_FALSE(window.Action("MMNU_View_UnicodeEditorek")->isChecked());
        // Closing the window unchecks its command.
        window.Action("MMNU_View_Bottom")->trigger();
        window.ToolWindow("TBT_DownPanels")->close();
        EXPECT_FALSE(window.Action("MMNU_View_Bottom")->isChecked());
        // Shown again, it is not placed again.
        unicode->setFloating(false);
        window.Action("MMNU_View_UnicodeEditorek")->trigger();
        // It was docked while hidden and must come back docked; a second first-time placement
        // would have floated it again.
        EXPECT_FALSE(unicode->isFloating());
        window.SaveWindowSettings();
    }
    // The bottom panel was closed through its own window and not by its command, and that state
    // has to be stored as well.
    EXPECT_FALSE(foundation::ReadSettingBool("View_Main", "Panel_Down", true));
}

} // namespace

#include <QPushButton>

#include "app/version_check.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

namespace {

// Runs the check against a version source of the test's own: a newer version declined, the same
// one accepted at the next start, a still newer one, and finally the installed one.
TEST_F(ViewCommands, NewVersionCheckAndItsBar) {
    int latest = 6050000;
    // Reads the variable by reference, so the test can publish another version between two checks
    // without installing a new source.
    app::SetLatestVersionSource([&] { return std::optional<int>(latest); });
    std::vector<std::string> dialogs;
    int reply = 7;  // No
    // Dialogs are answered without being shown. Only task dialogs are noted, as instruction and
    // content joined by "|", but the reply goes to other dialogs too.
    platform::SetModalRunner([&](QDialog& dialog) {
        if (auto* task = dynamic_cast<foundation::TTaskDialog*>(&dialog))
            dialogs.push_back(task->Instruction().toStdString() + "|" + task->Content().toStdString());
        return reply;
    });
    std::vector<std::string> opened;
    foundation::SetBrowserHook([&](const std::string& url) { opened.push_back(url); });
    {
        TMainFormx window;
        window.show();
        window.Action("MMNU_Help_Update")->trigger();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0], "Dostępna jest nowa wersja programu!|Jest już dostępna nowa wersja programu o numerze "
                              "6.5.0.0. Posiadasz wersję o numerze 6.4.2.1.\r\n\r\nCzy chcesz pobrać najnowszą wersję?");
        EXPECT_TRUE(opened.empty()) << "No downloads nothing";
        auto* bar = window.findChild<QToolBar*>("PNL_NewVersion");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_NE(window.findChild<QLabel*>("LBL_VersionInfo")->text().indexOf("6.5.0.0"), -1);
        window.findChild<QPushButton*>("BTN_HideNewVersion")->click();
        EXPECT_FALSE(bar->isVisible());
        // Hiding the bar stores the version it announced as a threshold. The bar returns only for
        // a higher number, so 6050000 stays quiet and 6050001 shows it again.
        EXPECT_EQ(foundation::ReadSettingInteger("Main", "ShowUpdateIfVersionHigher", 0), 6050000);
        EXPECT_TRUE(window.close());
    }
    {
        // The same version at the next start: asked, but the bar stays closed.
        TMainFormx window;
        window.show();
        reply = 6;  // Yes
        window.Action("MMNU_Help_Update")->trigger();
        EXPECT_EQ(dialogs.size(), 2u);
        auto* bar = window.findChild<QToolBar*>("PNL_NewVersion");
        // Either result is right: the window may not have made the bar at all, or may have made it
        // and left it hidden.
        EXPECT_TRUE(bar == nullptr || !bar->isVisible());
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_NE(opened[0].find("p=appdownload"), std::string::npos);
        // A still newer version shows it again.
        latest = 6050001;
        window.Action("MMNU_Help_Update")->trigger();
        // Looked up again because the earlier search may have found no bar; this check may be the
        // one that creates it.
        bar = window.findChild<QToolBar*>("PNL_NewVersion");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->isVisible());
        // Up to date: the information.
        latest = 6040201;
        window.Action("MMNU_Help_Update")->trigger();
        EXPECT_EQ(dialogs.back(), "Sprawdzanie dostępności nowej wersji|Posiadasz zainstalowaną wersję 6.4.2.1. Jest to "
                                  "najnowsza dostępna aktualnie wersja.");
    }
    // Both callbacks refer to locals of this test and TearDown does not clear them, so they are
    // removed here before those locals go.
    app::SetLatestVersionSource({});
    platform::SetModalRunner({});
    TMainFormx window;
    EXPECT_TRUE(window.Action("MMNU_Help_Update")->isEnabled()) << "without a source the update service of the settings is asked";
}

} // namespace
