// The explorer inside the main window: the document information of a file chosen in its
// list, through the window's own document information command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

#include "app/start_up.h"
#include "app/ui/doc_info_window.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/ui/document_info_window.h"
#include "foundation/global_options.h"

namespace {

namespace fs = std::filesystem;
using vorlan::test::WriteFileBytes;

class ExplorerInWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::RegisterExplorerPanel();
        site = env.Root() / "site";
        WriteFileBytes(site / "a.html", "<html><head><title>Strona A</title></head><body></body></html>");
        WriteFileBytes(site / "z.png", "png");
    }
    void TearDown() override {
        if (app::DocInfoWindow()) delete app::DocInfoWindow();
        app::UnregisterPanel("TBT_MyDocuments");
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    }
    // The explorer of the window, made by showing its tool window.
    static app::TExplorer_Frame* Explorer(app::TMainFormx& window) {
        auto* dock = window.findChild<QDockWidget*>("TBT_MyDocuments");
        if (!dock) return nullptr;
        dock->show();
        for (int i = 0; i < 50 && !app::ExplorerFrame(); ++i) QTest::qWait(10);
        return app::ExplorerFrame();
    }
    static void Select(app::TExplorer_Frame& frame, const char* name) {
        for (int i = 0; i < 100 && frame.ListProxy->rowCount(frame.ShellFileList->rootIndex()) == 0; ++i) QTest::qWait(20);
        frame.ShellFileList->clearSelection();
        frame.SelectWhere([name](const std::string& path, bool) { return path.ends_with(std::string("/") + name); }, true);
    }
    fs::path site;
};

TEST_F(ExplorerInWindow, DocumentInformationOfTheFileChosenInTheList) {
    app::TMainFormx window;
    window.show();
    app::TExplorer_Frame* frame = Explorer(window);
    ASSERT_NE(frame, nullptr);
    frame->ShowFolder(site.string());
    QAction* item = frame->findChild<QAction*>("PMNU_Fil_DocInfo");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), "Informacje o dokumencie");
    // Only a single page has document information.
    Select(*frame, "z.png");
    EXPECT_FALSE(item->isEnabled());
    Select(*frame, "a.html");
    ASSERT_EQ(frame->SelectedPaths().size(), 1u);
    EXPECT_TRUE(item->isEnabled());

    // The window's command away from the list tells of the current document.
    app::RunDocInfoCommand(0);
    ASSERT_NE(app::DocInfoWindow(), nullptr);
    EXPECT_FALSE(app::DocInfoWindow()->FileMode);
    // From the list: the selected file, read from the disk (it is not open; the window's
    // action waits for a document, the list's item does not).
    item->trigger();
    documents::ui::TDocInfo_DLG* info = app::DocInfoWindow();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->FileMode);
    EXPECT_EQ(info->InfoFileName, (site / "a.html").string());
    EXPECT_EQ(info->LBL_Filename->text().toStdString(), "a.html");
    EXPECT_EQ(documents::FileObjects().GetCount(), 0);
    // Going to the information window keeps the file; leaving the list for another part of
    // the window gives the current document back.
    QFocusEvent toWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(frame->ShellFileList, &toWindow);
    EXPECT_TRUE(info->FileMode);
    QFocusEvent away(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(frame->ShellFileList, &away);
    EXPECT_FALSE(info->FileMode);
    EXPECT_EQ(info->LBL_Filename->text().toStdString(), "(brak dokumentu)");
}

} // namespace
