// The HTML Help commands of the window, with the program's plug-ins.
#include <filesystem>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/ui/program_start.h"
#include "program/program_plugins.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "htmlhelp/ui/help_compile_dialogs.h"
#include "htmlhelp/ui/help_project_editor.h"
#include "htmlhelp/ui/help_sitemap_editors.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace {

namespace fs = std::filesystem;

class HtmlHelpCommands : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override
    {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // The commands without the panels: later windows of this program must not find
        // panels registered here.
        const app::ProgramPlugins all = app::program::MakeProgramPlugins();
        plugins.install = all.install;
        plugins.uninstall = all.uninstall;
        window = app::CreateMainWindow(plugins);
    }
    void TearDown() override
    {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0)
            list.RemoveDocument(list.GetCount() - 1);
        plugins.uninstall();
        window.reset();
        platform::SetModalRunner({});
        foundation::ResetGlobalOptionsToDefaults();
    }
    app::ProgramPlugins plugins;
    std::unique_ptr<app::TMainFormx> window;
};

TEST_F(HtmlHelpCommands, EveryBuiltCommandHasItsHandler)
{
    for (const char* command :
         {"ACT_HTMLHelpCompile", "ACT_HTMLHelpCompileFolder", "ACT_HTMLHelpPreview", "ACT_HTMLHelpTOCEditor",
          "ACT_HTMLHelpIDXEditor", "ACT_HTMLHelpHHPEditor", "ACT_HTMLHelpCompilerInfo", "PMNU_ProjectQuickCompile",
          "PMNU_Project_HTMLHelpCompile", "PMNU_Project_HTMLHelpEdit", "PMNU_Project_HTMLHelpPreview",
          "PMNU_Project_HTMLHelpReport"})
        EXPECT_TRUE(window->HasHandler(command)) << command;
}

// The keyword object goes in at the caret; the document's tag case reaches the names only,
// never the keywords the user typed.
TEST_F(HtmlHelpCommands, KeywordObjectIsInsertedWithTheUsersLetters)
{
    foundation::TagsLowerCase = false;
    const fs::path page = env.Root() / "page.html";
    vorlan::test::WriteFileBytes(page, "<p>x</p>");
    auto& docs = documents::FileObjects();
    ASSERT_TRUE(docs.OpenDocument(page.string(), true));
    platform::SetModalRunner([](QDialog& dialog) {
        auto* info = dynamic_cast<htmlhelp::TFRM_HTMLHelp_CompilerInfo*>(&dialog);
        if (!info)
            return static_cast<int>(QDialog::Rejected);
        info->EDT_Keyword->setText("Wstep;HTML");
        info->Przycisk_Dodaj->click();
        info->Przycisk_OKClick();
        return info->result();
    });
    window->Action("ACT_HTMLHelpCompilerInfo")->trigger();
    const std::string text = docs.GetText(docs.GetActiveIndex());
    EXPECT_NE(text.find("<PARAM NAME=\"Keyword\" VALUE=\"Wstep\">"), std::string::npos) << text;
    EXPECT_NE(text.find("VALUE=\"HTML\""), std::string::npos) << text;
    EXPECT_NE(text.find("</OBJECT>"), std::string::npos) << text;
}

// A contents file that is the current document (".HHC" too) is what the editor opens; after
// OK the file it saved is the current document.
TEST_F(HtmlHelpCommands, ContentsEditorOpensTheCurrentContentsFile)
{
    const fs::path folder = env.Root() / "help";
    vorlan::test::WriteFileBytes(folder / "a.htm", "<title>A</title>");
    vorlan::test::WriteFileBytes(folder / "TOC.HHC",
                                 "<HTML><BODY><UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"A\">"
                                 "<param name=\"Local\" value=\"a.htm\"></OBJECT></UL></BODY></HTML>");
    auto& docs = documents::FileObjects();
    // A file kind outside the editor's list is opened after a question.
    platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    ASSERT_TRUE(docs.OpenDocument((folder / "TOC.HHC").string(), true));
    int items = -1;
    std::string file;
    platform::SetModalRunner([&](QDialog& dialog) {
        auto* editor = dynamic_cast<htmlhelp::TFRM_HTMLHelpContentsEditor*>(&dialog);
        if (!editor)
            return static_cast<int>(QDialog::Accepted);
        editor->show();
        file = editor->FileName;
        items = editor->Tree->topLevelItemCount();
        editor->Przycisk_OKClick();
        return editor->result();
    });
    window->Action("ACT_HTMLHelpTOCEditor")->trigger();
    EXPECT_EQ(file, (folder / "TOC.HHC").string());
    EXPECT_EQ(items, 1);
    EXPECT_EQ(docs.GetFileName(docs.GetActiveIndex()), (folder / "TOC.HHC").string());
    EXPECT_EQ(docs.GetCount(), 1);
}

} // namespace
