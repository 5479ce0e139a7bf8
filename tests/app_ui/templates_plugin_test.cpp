/*
 * Drives templates, abbreviation expansion, the default template, the date and clipboard menus and
 * the document.write wrapping through a real window, then compares the document's text or the
 * saved bytes. The fixture first builds a private user data folder and answers each dialog with a
 * refusal, so no test waits for a person. A test then makes the plug-ins, creates the window
 * inside an inner block, opens a document and triggers commands, which act on the active document.
 * The document list, the options and the data folder are shared by the whole process, so the
 * fixture puts them back after each test.
 */
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <gtest/gtest.h>

#include "program/program_plugins.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/template_folders.h"
#include "foundation/user_data_folder.h"
#include "panels/multi_clip.h"
#include "platform/locations.h"
#include "platform/ui/modal_runner.h"
#include "dialogs/date_templates.h"
#include "tools/macro_code.h"
#include "tools/macro_hot_keys.h"

namespace {

namespace fs = std::filesystem;
using foundation::AnsiString;

// The program's templates and zen coding on a window made with the program's plug-ins,
// with the shipped templates and zen-coding script in a private user data folder.
class TemplatesInTheWindow : public vorlan::test::IsolatedTest {
protected:
    // The global folder as it was before the test; the variable outlives the fixture, so TearDown
    // must put it back.
    AnsiString saved;
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        saved = foundation::UserDataFolder;
        const fs::path shipped = platform::ShippedDataFolder();
        // Without the recursive option the copy would take only the files lying directly in
        // Templates and leave out subfolders such as Code and New, which the first test names.
        fs::copy(shipped / "Templates", env.UserDataDir() / "Templates", fs::copy_options::recursive);
        // Copying a single file does not create its parent folders, so they are made first.
        fs::create_directories(env.UserDataDir() / "Settings/zen-coding");
        fs::copy(shipped / "Settings/zen-coding/vorlan_zencoding.js", env.UserDataDir() / "Settings/zen-coding/vorlan_zencoding.js");
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        // Each dialog returns at once as cancelled. A command that opens one unexpectedly goes on
        // as if the user had refused, instead of hanging the run.
        platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    }
    void TearDown() override {
        // Documents go from the last index down, so no remaining index shifts while the list is
        // emptied.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        foundation::UserDataFolder = saved;
        // Unlike the folder, the options are not remembered in SetUp; they go back to their
        // defaults whatever they were before.
        foundation::ResetGlobalOptionsToDefaults();
    }
    // Zaznaczony > Formatowanie skryptowe > "Jako JavaScript (document.write)", its menus
    // filled as they open.
    static QAction* DocumentWriteItem(QWidget& window) {
        // Both menus are found by object name. A missing menu or item gives null, which the
        // callers assert on before triggering.
        auto* selected = window.findChild<QMenu*>("SelTextTo_SubMenu");
        auto* scripts = window.findChild<QMenu*>("SelTextTo_SubMenu_ScriptFormatting");
        if (!selected || !scripts) return nullptr;
        // The signal is emitted by hand on the outer menu only, and the inner menu's actions are
        // read straight after, so they must be in place when this returns.
        emit selected->aboutToShow();
        for (QAction* a : scripts->actions())
            if (a->text() == QString::fromUtf8("Jako JavaScript (document.write)")) return a;
        return nullptr;
    }
    // With no active text document the result is an empty string, so a failed command shows up as
    // a text mismatch and not as a crash.
    static std::string Text() {
        documents::TFileObject* doc = documents::ActiveTextDocument();
        return doc ? doc->MemoSource->Lines().GetTextStr() : std::string();
    }
};

TEST_F(TemplatesInTheWindow, HotKeyZenAndDefaultTemplateWork) {
    const AnsiString akapit = foundation::TemplatesRoot() + "Code/Akapit32z32klasa.mcd";
    tools::TMacroHotKeys keys;
    // The binding is made before the plug-ins and the window exist. It names 'K', which is also
    // the value of Qt::Key_K in the events sent below, although their text is a small "k".
    keys.FileName = tools::HotKeysFilePath();
    keys.AddHotKey(akapit, "x", 'K');
    // Declared outside the inner block so that it outlives the window, which is destroyed when
    // that block ends.
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        ASSERT_NE(window->ToolWindow("TBT_MacroCodes"), nullptr);
        for (const char* command : {"ACT_ExpandAbbrev", "ACT_SelectLine", "MMNU_Plik_NewTemplate", "PopUpEdytor_Makro",
                                    "MMNU_Activate_MakroCodes"})
            EXPECT_TRUE(window->HasHandler(command)) << command;

        // Ctrl+J, then K: the bound template at the caret, and no "k".
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.NewDocument());
        QWidget* editor = window->Editor();
        editor->setFocus();
        window->Action("MMNU_Activate_MakroCodes")->trigger();
        // Qt offers a key as a ShortcutOverride before it delivers the KeyPress, so the test sends
        // both in that order, as a real keystroke would.
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QApplication::sendEvent(editor, &override);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
        QApplication::sendEvent(editor, &press);
        EXPECT_EQ(Text(), "<p class=\"tresc\"></p>");

        // The expansion command expands the abbreviation before the caret.
        editor::TCustomMemoSource& model = *documents::ActiveTextDocument()->MemoSource;
        model.Lines().SetTextStr("ul>li*2");
        // "ul>li*2" has seven characters, so position 7 is the end of the abbreviation.
        editor::SetSelStartCRLF(model, 7);
        // The text and caret were set on the model directly, so the actions are refreshed by hand;
        // Qt drops a trigger on a disabled action.
        window->UpdateEditorActions();
        window->Action("ACT_ExpandAbbrev")->trigger();
        EXPECT_EQ(Text(), "<ul>\r\n    <li></li>\r\n    <li></li>\r\n</ul>");

        // A new document from the default template.
        tools::TMacroDefaultTemplate def;
        def.FileName = tools::DefaultTemplateFilePath();
        def.SetPath(foundation::TemplatesRoot() + "New/Dokument32HTML325.mcd");
        window->Action("MMNU_Plik_NewTemplate")->trigger();
        // The document used above is still open, so the new one makes two.
        EXPECT_EQ(list.GetCount(), 2);
        // Searching backwards from position 0 can match only at the start, so the result 0 means
        // that the text begins with this.
        EXPECT_EQ(Text().rfind("<!DOCTYPE html>\r\n<html lang=\"pl\">", 0), 0u) << Text();

        // Without date templates the date menu holds only its configuration item.
        dialogs::DateTemplates().Clear();
        auto* dates = window->findChild<QMenu*>("PMNU_InsertDate");
        ASSERT_NE(dates, nullptr);
        // The menu is filled on this signal, so the date templates have to be cleared before it.
        emit dates->aboutToShow();
        ASSERT_EQ(dates->actions().size(), 1);
        EXPECT_EQ(dates->actions().front()->text(), QString::fromUtf8("Konfiguruj szablony daty i czasu"));
        // The multi-clipboard menu: "||" reads "or" in the hint, the text goes in unchanged.
        panels::MultiClip().Clear();
        foundation::MultiClipCount = 20;
        panels::MultiClip().AddText("a||b");
        ASSERT_EQ(panels::MultiClip().Count(), 1) << foundation::MultiClipCount;
        auto* clips = window->findChild<QMenu*>("PMNU_MultiClip");
        ASSERT_NE(clips, nullptr);
        emit clips->aboutToShow();
        ASSERT_EQ(clips->actions().size(), 1);
        EXPECT_TRUE(clips->actions().front()->toolTip().contains("aorb"));
        // The clip's action was taken from the menu before this document existed; it must still
        // insert into whichever document is active when it is triggered.
        ASSERT_TRUE(list.NewDocument());
        clips->actions().front()->trigger();
        EXPECT_EQ(Text(), "a||b");

        // Selected lines as document.write statements, each line quoted and escaped.
        editor::TCustomMemoSource& page = *documents::ActiveTextDocument()->MemoSource;
        page.Lines().SetTextStr("x\"y\r\nz");
        editor::SetSelStartCRLF(page, 0);
        // The line break counts as two here: three characters, CR LF and one more give 6, which
        // selects the whole text.
        editor::SetSelLengthCRLF(page, 6);
        QAction* write = DocumentWriteItem(*window);
        ASSERT_NE(write, nullptr);
        write->trigger();
        // Each of the two lines becomes a statement with its own CR LF, and one more CR LF follows
        // the last. The double quote gains a backslash inside the single-quoted string.
        EXPECT_EQ(Text(), "document.write('x\\\"y');\r\ndocument.write('z');\r\n\r\n");
        // TearDown does not touch the clipboard list, so the test empties it itself.
        panels::MultiClip().Clear();

        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        // The plug-ins are taken out after the documents are closed, while the window still
        // exists.
        plugins.uninstall();
    }
    app::UnregisterPanel("TBT_MacroCodes");
}

// Selected lines written as script statements: each statement ends as its line ended in the
// page (CR LF, LF or CR), the empty line's statement too, judged by the saved bytes.
TEST_F(TemplatesInTheWindow, ScriptStatementsKeepTheirLinesBreaks) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        window->show();
        const fs::path file = env.Root() / "breaks.html";
        // The breaks run CR LF, LF, CR LF, CR, CR LF. The LF ends the div's line and the CR LF
        // right after it ends an empty line, so that line has a break of its own to keep.
        vorlan::test::WriteFileBytes(file, "<p>a&#20013;</p>\r\n<div title=\"&#20013;\">x \xC5\x82</div>\n\r\n<b>y</b>\rend\r\n");
        auto& list = documents::FileObjects();
        ASSERT_TRUE(list.OpenDocument(file.string(), true));
        window->Editor()->setFocus();
        window->Action("MMNU_SelectAll")->trigger();
        window->UpdateEditorActions();
        QAction* write = DocumentWriteItem(*window);
        ASSERT_NE(write, nullptr);
        write->trigger();
        ASSERT_TRUE(list.SaveDocument(list.GetActiveIndex()));
        // The empty line becomes a statement with an empty string and keeps its CR LF. After the
        // last statement's own break comes one further CR LF.
        EXPECT_EQ(vorlan::test::ReadFileBytes(file),
                  "document.write('<p>a&#20013;</p>');\r\ndocument.write('<div title=\\\"&#20013;\\\">x \xC5\x82</div>');\n"
                  "document.write('');\r\n"
                  "document.write('<b>y</b>');\rdocument.write('end');\r\n\r\n");
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    }
}

} // namespace
