// Text typed key by key into the editor of the window made with the program's plug-ins,
// with the default settings: the typing aids complete what is typed but never change it.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/code_insight_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

namespace fs = std::filesystem;

class TypedTextWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        language::TParsers::InitDefaultExtensions();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
        plugins = app::program::MakeProgramPlugins();
        window = app::CreateMainWindow(plugins);
        window->resize(1000, 600);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        CloseAll();
        plugins.uninstall();
        window.reset();
        app::UnregisterAllPanels();
        platform::SetModalRunner({});
        language::ResetTagDataFactory();
        foundation::ResetGlobalOptionsToDefaults();
    }
    static void CloseAll() {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    // Opens a file holding the text, the caret at its "|".
    editor::TCustomMemoSource& Open(const std::string& marked, const std::string& name) {
        CloseAll();
        const size_t at = marked.find('|');
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, marked.substr(0, at) + marked.substr(at + 1));
        EXPECT_TRUE(documents::FileObjects().OpenDocument(file.string(), true));
        editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
        int64_t caret = 0;
        for (size_t i = 0; i < at; ++i)
            if (!(marked[i] == '\r' && i + 1 < at && marked[i + 1] == '\n')) ++caret;
        editor::SetSelStart(model, caret);
        window->Editor()->setFocus();
        QApplication::processEvents();
        return model;
    }
    // The text with "|" at the caret.
    static std::string Marked(editor::TCustomMemoSource& model) {
        std::string text = model.Lines().GetTextStr();
        text.insert(static_cast<size_t>(editor::GetSelStartCRLF(model)), "|");
        return text;
    }
    // Types the text key by key; "\n" is the Return key.
    void Type(const std::string& keys) {
        for (const char c : keys) {
            if (c == '\n') QTest::keyClick(window->Editor(), Qt::Key_Return);
            else QTest::keyClicks(window->Editor(), QString(QChar(c)));
            QApplication::processEvents();
        }
    }

    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
};

// Well-formed fragments typed key by key are written as typed; the completions stand after
// the caret until the user types them.
TEST_F(TypedTextWindow, FragmentsTypedKeyByKeyAreWrittenAsTyped) {
    struct Case {
        const char* file;
        std::string keys;
    };
    const std::vector<Case> cases = {
        {"a.html", "<p class=\"x\">"},
        {"a.html", "<p class=\"x\">text</p>"},
        {"a.html", "<div id=\"a\">x</div>"},
        {"a.html", "<a href=\"b.html\" title='t'>link</a> after"},
        {"a.html", "<div class=\"a\"><p>one</p><p>two</p></div>"},
        {"a.html", "<ul><li>a</li><li>b</li></ul>"},
        {"a.html", "<img src=\"a.png\" alt=\"\">"},
        {"a.html", "<p>a < b and c > d</p>"},
        {"a.html", "<!DOCTYPE html>"},
        {"a.html", "<!-- a note -->"},
        {"a.html", "<input type=\"text\" value=\"(a)\" disabled>"},
        {"a.html", "<p title=\"a>b\">x</p>"},
        {"a.php", "<?php echo f(\"a\", [1, 2]); ?>"},
        {"a.css", "p { color: red; }"},
        {"a.js", "f(\"a\", [1, 2], {b: 'c'});"},
    };
    for (const Case& c : cases) {
        editor::TCustomMemoSource& model = Open("|", c.file);
        Type(c.keys);
        const std::string text = model.Lines().GetTextStr();
        EXPECT_EQ(text.substr(0, c.keys.size()), c.keys) << c.keys;
        // What stands after the caret is only what the user did not type yet.
        EXPECT_EQ(static_cast<size_t>(editor::GetSelStartCRLF(model)), c.keys.size()) << c.keys << " -> " << Marked(model);
    }
    // Whole fragments: nothing is left after them either.
    for (const Case& c : cases) {
        if (c.keys == "<p class=\"x\">") continue;
        editor::TCustomMemoSource& model = Open("|", c.file);
        Type(c.keys);
        EXPECT_EQ(Marked(model), c.keys + "|") << c.keys;
    }
}

// A start tag is completed when its ">" is typed, after its attributes.
TEST_F(TypedTextWindow, StartTagCompletedByItsClosingBracket) {
    editor::TCustomMemoSource& model = Open("|", "a.html");
    Type("<p class=\"x\"");
    EXPECT_EQ(Marked(model), "<p class=\"x\"|");
    Type(">");
    EXPECT_EQ(Marked(model), "<p class=\"x\">|</p>");
}

// A block typed in a style sheet: the brace written for "{" is overtyped by the typed one and
// the block is indented.
TEST_F(TypedTextWindow, CssBlockTypedOnSeveralLines) {
    editor::TCustomMemoSource& model = Open("|", "a.css");
    Type(".b {\nmargin: 0;\n}");
    EXPECT_EQ(Marked(model), ".b {\r\n    margin: 0;\r\n}|");
}

} // namespace

namespace {

// A class chosen from the value list with Return: the value is written, nothing else, and
// the list stays closed.
TEST_F(TypedTextWindow, ReturnAcceptsTheChosenClassAndNothingElse) {
    editor::TCustomMemoSource& model =
        Open("<style>.container { color: red; }</style>\r\n<p class=\"conta|\">x</p>", "a.html");
    app::TCodeInsightPanel* panel = window->CodeInsightPanel();
    // The list the pause in typing opens, the focus still in the editor.
    window->ShowCodeInsight();
    ASSERT_TRUE(window->CodeInsightShown());
    ASSERT_EQ(panel->CurrentText().toStdString(), "container");
    QTest::keyClick(window->Editor(), Qt::Key_Return);
    QTest::qWait(50);
    QApplication::processEvents();
    EXPECT_EQ(Marked(model), "<style>.container { color: red; }</style>\r\n<p class=\"container|\">x</p>");
    // Chosen inside the list the same way.
    editor::TCustomMemoSource& again =
        Open("<style>.container { color: red; }</style>\r\n<p class=\"conta|\">x</p>", "b.html");
    window->Action("MMNU_CodeInsight")->trigger();
    ASSERT_TRUE(window->CodeInsightShown());
    QTest::keyClick(panel->LST_CodeI, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Marked(again), "<style>.container { color: red; }</style>\r\n<p class=\"container|\">x</p>");
    EXPECT_FALSE(window->CodeInsightShown());
}

} // namespace

namespace {

// A character reference typed out in a UTF-8 page is saved as typed, the character itself
// as its bytes.
TEST_F(TypedTextWindow, TypedReferenceIsSavedAsTyped) {
    const std::string head = "<html><head><meta charset=\"utf-8\"></head><body>\r\n<p>";
    editor::TCustomMemoSource& model = Open(head + "|</p>\r\n</body></html>", "u.html");
    Type("&#128512;&#128512; x &#20013;");
    // Text typed right at a typed reference, and a line broken there, leave it as it is.
    QTest::keyClick(window->Editor(), Qt::Key_Home);
    for (int i = 0; i < 3; ++i) QTest::keyClick(window->Editor(), Qt::Key_Right);
    Type("z\n");
    ASSERT_TRUE(documents::FileObjects().SaveDocument(0));
    EXPECT_EQ(vorlan::test::ReadFileBytes(env.Root() / "u.html"),
              head + "z\r\n&#128512;&#128512; x &#20013;</p>\r\n</body></html>");
    (void)model;
}

} // namespace

#include <QMenu>
#include <QMenuBar>

namespace {

// Alt and a menu's letter opens that menu while the editor has the focus.
TEST_F(TypedTextWindow, MenuLettersOpenTheirMenusFromTheEditor) {
    editor::TCustomMemoSource& model = Open("<p>|</p>", "a.html");
    for (const auto& [key, menu] : {std::pair{Qt::Key_P, "MainMenu_PLIK"}, std::pair{Qt::Key_E, "MainMenu_Edycja"}}) {
        window->Editor()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(window->Editor(), key, Qt::AltModifier);
        QApplication::processEvents();
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << menu;
        EXPECT_EQ(popup->objectName().toStdString(), menu);
        popup->close();
        QApplication::processEvents();
    }
    EXPECT_EQ(Marked(model), "<p>|</p>");
}

} // namespace

#include <QDockWidget>
#include <QScreen>

namespace {

// Panels opened one after another, then the preview: the window stays within the screen.
TEST_F(TypedTextWindow, PanelsNeverGrowTheWindowPastTheScreen) {
    Open("<p>|</p>", "a.html");
    const QSize room = window->screen()->availableGeometry().size();
    window->resize(room.width() - 40, room.height() - 60);
    QApplication::processEvents();
    for (const char* command : {"MMNU_View_UnicodeEditorek", "ACT_MultiClipB", "ACT_Palette", "MMNU_View_Bottom",
                                "MainMenu_Plik_Projects_ToDo", "MMNU_View_MiniPreview"}) {
        QAction* action = window->Action(command);
        ASSERT_NE(action, nullptr) << command;
        if (!action->isChecked()) action->trigger();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_LE(window->frameGeometry().width(), room.width()) << command;
        EXPECT_LE(window->frameGeometry().height(), room.height()) << command;
    }
}

} // namespace

#include <QFileSystemModel>
#include <QTreeView>

#include "app/project_and_folder.h"
#include "app/ui/explorer_panel.h"
#include "projects/active_project.h"
#include "projects/project_store.h"

namespace {

// "Moje projekty" starts its tree at the home folder, and a project made active takes the
// panel to the project's folder, its tree starting there.
TEST_F(TypedTextWindow, ExplorerFollowsTheActiveProject) {
    const fs::path site = env.Root() / "site";
    fs::create_directories(site / "css");
    vorlan::test::WriteFileBytes(site / "index.html", "<p>i</p>");
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    QApplication::processEvents();
    auto* frame = static_cast<app::TExplorer_Frame*>(window->findChild<QWidget*>("TExplorer_Frame"));
    ASSERT_NE(frame, nullptr);
    QTreeView* tree = frame->ShellDirFilesTree;
    ASSERT_NE(tree, nullptr);
    QFileSystemModel* model = frame->TreeModel;
    EXPECT_NE(model->filePath(tree->rootIndex()), QString()) << "the tree shows the whole file system";

    projects::TProject project;
    project.Name = "Przyklady";
    project.RootDir = site.string() + "/";
    ASSERT_TRUE(projects::ProjectList().AddProject(project));
    projects::ActivateProject("Przyklady");
    QApplication::processEvents();
    EXPECT_EQ(frame->CurrentFolder(), site.string() + "/");
    EXPECT_EQ(model->filePath(tree->rootIndex()).toStdString(), site.string());
    projects::ActivateProject("");
    projects::ProjectList().ActiveName.clear();
}

} // namespace
