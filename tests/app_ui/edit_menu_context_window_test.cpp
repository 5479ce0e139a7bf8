// The Edit menu and the editor's menu in the window built with the program's plug-ins, as
// they open: following a link is offered inside a tag or in PHP, checking the tag inside a
// tag only.
#include <filesystem>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

#include "editor/model/linear_offsets.h"
#include "language/parsers.h"
#include "program_window_fixture.h"

namespace {

class EditMenuContextWindow : public vorlan::test::ProgramWindowTest {
protected:
    void SetUp() override {
        ProgramWindowTest::SetUp();
        language::TParsers::InitDefaultExtensions();
        window = std::make_unique<vorlan::test::TProgramWindow>();
    }
    void TearDown() override {
        window.reset();
        ProgramWindowTest::TearDown();
    }
    // Opens the text as the named file with the caret at its "|" (no line breaks before it).
    void Open(const std::string& marked, const std::string& name) {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        const size_t at = marked.find('|');
        vorlan::test::WriteFileBytes(env.Root() / name, marked.substr(0, at) + marked.substr(at + 1));
        ASSERT_TRUE(list.OpenDocument((env.Root() / name).string(), true));
        editor::SetSelStart(*list.GetDocument(list.GetActiveIndex())->MemoSource, static_cast<int64_t>(at));
        QApplication::processEvents();
    }
    // The menu opened and closed again; which of the three items it showed.
    std::vector<bool> Shown(QMenu* menu) {
        menu->popup(QPoint(10, 10));
        QApplication::processEvents();
        std::vector<bool> shown;
        for (const char* name : {"MMNU_Edit_OpenLink", "MMNU_Edit_GoToLink", "MMNU_Edit_CheckCurrentTag"})
            shown.push_back((*window)->Action(name)->isVisible());
        menu->close();
        QApplication::processEvents();
        return shown;
    }

    std::unique_ptr<vorlan::test::TProgramWindow> window;
};

TEST_F(EditMenuContextWindow, LinkAndTagItemsFollowTheCaretsPlace) {
    QMenu* edit = (*window)->findChild<QMenu*>("MainMenu_Edycja");
    QMenu* popup = (*window)->findChild<QMenu*>("PopupMenu_Edytor");
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(popup, nullptr);
    for (const char* name : {"MMNU_Edit_OpenLink", "MMNU_Edit_GoToLink", "MMNU_Edit_CheckCurrentTag"})
        EXPECT_TRUE(edit->actions().contains((*window)->Action(name))) << name;
    struct Case {
        const char* marked;
        const char* file;
        std::vector<bool> shown;  // open link, view link, check the tag
    };
    const Case cases[] = {
        {"<p><a href=\"b.html\"|>x</a></p>", "tag.html", {true, true, true}},
        {"<p><a href=\"b.html\">x|</a></p>", "text.html", {false, false, false}},
        {"<?php include 'lib.php';| ?>", "code.php", {true, true, false}},
        {"p { color: red;| }", "sheet.css", {false, false, false}},
    };
    for (const Case& c : cases) {
        Open(c.marked, c.file);
        EXPECT_EQ(Shown(edit), c.shown) << c.marked;
        EXPECT_EQ(Shown(popup), c.shown) << c.marked << " (editor's menu)";
    }
}

} // namespace
