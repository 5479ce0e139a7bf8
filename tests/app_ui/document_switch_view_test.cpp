/*
 * Checks that the one editor of the main window gives each document its own scroll position and
 * caret when the current document changes. The fixture writes numbered pages into the isolated
 * folder and empties the shared document list afterwards. The test opens two pages, moves both to
 * different places, switches between them and compares what the window shows with what it showed
 * before.
 */
#include <filesystem>
#include <string>

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"

namespace {

namespace fs = std::filesystem;

class DocumentSwitchView : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
    }
    void TearDown() override {
        // The list outlives the window, which the test has already destroyed by now, so it is
        // emptied here and left with no current document.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    std::string Page(const std::string& name, int lines) {
        std::string text;
        for (int i = 0; i < lines; ++i) text += "<p>line " + std::to_string(i) + "</p>\n";
        const fs::path file = env.Root() / name;
        vorlan::test::WriteFileBytes(file, text);
        return file.string();
    }
};

// Each document comes back where the user left it: its caret and the part of it that
// was on screen.
TEST_F(DocumentSwitchView, EachDocumentKeepsItsCaretAndView) {
    app::TMainFormx window;
    window.resize(900, 600);
    window.show();
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(Page("long.html", 400), true));
    ASSERT_TRUE(list.OpenDocument(Page("other.html", 400), true));
    list.SelectDocument(0);
    editor::TDCMemo* memo = window.Editor();
    ASSERT_TRUE(memo);
    memo->SetTopLine(250);
    list.GetDocument(0)->MemoSource->SetCaretPoint({2, 260});
    QApplication::processEvents();
    const int top = memo->TopLine();
    ASSERT_GT(top, 200);

    list.SelectDocument(1);
    QApplication::processEvents();
    window.Editor()->SetTopLine(10);
    list.GetDocument(1)->MemoSource->SetCaretPoint({0, 12});
    QApplication::processEvents();

    list.SelectDocument(0);
    QApplication::processEvents();
    EXPECT_EQ(window.Editor()->TopLine(), top);
    EXPECT_EQ(list.GetDocument(0)->MemoSource->GetCaretPoint().Y, 260);
    list.SelectDocument(1);
    QApplication::processEvents();
    EXPECT_EQ(window.Editor()->TopLine(), 10);
}

} // namespace
