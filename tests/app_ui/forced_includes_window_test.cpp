// The active project's forced includes in the window built with the program's plug-ins: a
// page of the project sees what they define as if it included them itself.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QListView>
#include <gtest/gtest.h>

#include "app/ui/code_insight_panel.h"
#include "app/user_data_setup.h"
#include "documents/file_object.h"
#include "editor/model/linear_offsets.h"
#include "editor/ui/editor_widget.h"
#include "language/parsers.h"
#include "language/tag_data_factory.h"
#include "program_window_fixture.h"
#include "projects/project_store.h"

namespace {

namespace fs = std::filesystem;

class ForcedIncludesWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        language::TParsers::InitDefaultExtensions();
        app::PrepareUserDataFolder();
        language::ResetTagDataFactory();
        site = env.Root() / "site";
        vorlan::test::WriteFileBytes(site / "lib" / "helpers.php",
                                     "<?php\r\nfunction forced_helper($text) { return $text; }\r\n?>");
        vorlan::test::WriteFileBytes(site / "js" / "tools.js", "function forcedScript() {}\r\n");
        vorlan::test::WriteFileBytes(site / "css" / "base.css", "p { color: red }\r\n");
        projects::TProject project;
        project.Name = "Strona";
        project.RootDir = site.string() + "/";
        project.VirtualIncludesPhp = {"lib/helpers.php", "lib/missing.php"};
        project.VirtualIncludesJs = {"/js/tools.js", "js/missing.js"};
        project.VirtualIncludesCss = {"css/base.css"};
        ASSERT_TRUE(projects::ProjectList().AddProject(project));
        projects::ProjectList().ActiveName = "Strona";
        window = std::make_unique<vorlan::test::TProgramWindow>();
    }
    void TearDown() override {
        window.reset();
        ProgramWindowTest::TearDown();
        projects::ProjectList().DeleteProject("Strona");
        language::ResetTagDataFactory();
    }
    fs::path site;
    std::unique_ptr<vorlan::test::TProgramWindow> window;
};

// Each kind adds the project's entries, expanded against its root, after the document's own;
// a PHP entry that names nothing on disk is left out, the others stay; a file outside the
// project gets only its own.
TEST_F(ForcedIncludesWindow, ADocumentListsItsOwnIncludesThenTheProjects) {
    const std::string root = site.string() + "/";
    vorlan::test::WriteFileBytes(site / "index.php", "<?php ?>");
    vorlan::test::WriteFileBytes(env.Root() / "outside.php", "<?php ?>");
    auto& docs = documents::FileObjects();
    ASSERT_TRUE(docs.OpenDocument((site / "index.php").string(), true));
    ASSERT_TRUE(docs.OpenDocument((env.Root() / "outside.php").string(), true));
    documents::TFileObject* page = docs.GetDocument(0);
    documents::TFileObject* outside = docs.GetDocument(1);
    page->VirtualIncludes.JsFiles = {"/own/a.js"};
    outside->VirtualIncludes.JsFiles = {"/own/a.js"};

    using Getter = void (documents::TFileObject::*)(std::vector<foundation::AnsiString>&) const;
    struct Case {
        const char* kind;
        Getter get;
        std::vector<std::string> page;
        std::vector<std::string> outside;
    };
    const Case cases[] = {
        {"php", &documents::TFileObject::GetPhpIncludePaths, {root + "lib/helpers.php"}, {}},
        {"js",
         &documents::TFileObject::GetJsIncludePaths,
         {"/own/a.js", root + "js/tools.js", root + "js/missing.js"},
         {"/own/a.js"}},
        {"css", &documents::TFileObject::GetCssIncludePaths, {root + "css/base.css"}, {}},
    };
    for (const Case& c : cases) {
        std::vector<foundation::AnsiString> list;
        (page->*c.get)(list);
        EXPECT_EQ(list, c.page) << c.kind;
        (outside->*c.get)(list);
        EXPECT_EQ(list, c.outside) << c.kind;
    }
}

// Ctrl+Space in a page of the project offers a function that only a forced include defines.
TEST_F(ForcedIncludesWindow, CodeInsightOffersAFunctionOfAForcedInclude) {
    const std::string marked = "<?php\r\n$x = forc|\r\n?>";
    const size_t at = marked.find('|');
    vorlan::test::WriteFileBytes(site / "pages" / "index.php", marked.substr(0, at) + marked.substr(at + 1));
    ASSERT_TRUE(documents::FileObjects().OpenDocument((site / "pages" / "index.php").string(), true));
    editor::TCustomMemoSource& model = *documents::FileObjects().GetDocument(0)->MemoSource;
    editor::SetSelStart(model, static_cast<int64_t>(at) - 1);  // one line break counts once
    (*window)->Editor()->setFocus();
    QApplication::processEvents();

    (*window)->Action("MMNU_CodeInsight")->trigger();
    QApplication::processEvents();
    ASSERT_TRUE((*window)->CodeInsightShown());
    EXPECT_GE((*window)->CodeInsightPanel()->RowOf("forced_helper()"), 0);
}

} // namespace
