// The quick preview in the window: the explorer's "Szybki podgląd" item shows it, files
// selected in the list go to it, its steps move the list's selection, and closing it puts
// the item off.
#include <QAction>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/preview/quick_preview_window.h"
#include "program/quick_preview_plugin.h"
#include "app/ui/explorer_panel.h"
#include "app/ui/main_window.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;

class QuickPreviewWindow : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
    }
    void TearDown() override {
        auto& docs = documents::FileObjects();
        while (docs.GetCount() > 0) docs.RemoveDocument(docs.GetCount() - 1);
        docs.SelectDocument(-1);
        documents::SetMessageHook({});
        app::program::UninstallQuickPreviewPlugin();
        app::UnregisterAllPanels();
    }
    // Selects the list's entry of that name once the folder is read.
    static void Select(app::TExplorer_Frame& frame, const std::string& name) {
        for (int i = 0; i < 100; ++i) {
            const auto entries = frame.ListEntries();
            for (size_t row = 0; row < entries.size(); ++row)
                if (fs::path(entries[row].first).filename() == name) {
                    frame.SelectOnlyRow(static_cast<int>(row));
                    return;
                }
            QTest::qWait(20);
        }
        FAIL() << name << " is not listed";
    }
    std::vector<std::string> messages;
};

TEST_F(QuickPreviewWindow, TheExplorersItemShowsTheSelectedFilesAndStepsThroughThem) {
    foundation::ResetGlobalOptionsToDefaults();
    const fs::path site = env.Root() / "site";
    for (const char* name : {"a.html", "b.pdf", "c.txt", "d.zip"}) vorlan::test::WriteFileBytes(site / name, name);
    fs::create_directories(site / "img");
    app::ProgramPlugins plugins;
    plugins.registerPanels = [] { app::RegisterExplorerPanel(); };
    plugins.install = [](app::TMainFormx& window) { app::program::InstallQuickPreviewPlugin(window); };
    const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
    window->show();
    window->Action("MMNU_Show_MyDocuments2")->trigger();
    app::TExplorer_Frame* frame = app::ExplorerFrame();
    ASSERT_NE(frame, nullptr);
    frame->ShowFolder(site.string());
    frame->ShellFileList->sortByColumn(0, Qt::AscendingOrder);

    // Off: selecting makes no window.
    Select(*frame, "a.html");
    EXPECT_EQ(app::program::QuickPreviewWindow(), nullptr);
    QAction* item = frame->QuickPreviewItem();
    item->trigger();
    ASSERT_TRUE(item->isChecked());
    EXPECT_TRUE(foundation::ReadSettingBool("View_Main", "Quick_preview", false));
    app::TQuick_PrevDlg* preview = app::program::QuickPreviewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(fs::path(preview->ShownFile()).filename(), "a.html");

    // A PDF selected directly is shown (this one is broken and says so); the steps pass it by.
    Select(*frame, "b.pdf");
    EXPECT_EQ(fs::path(preview->ShownFile()).filename(), "b.pdf");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], documents::Txt("Nie potrafię wyświetlić tego pliku!"));
    Select(*frame, "a.html");
    preview->BTN_Next->trigger();
    EXPECT_EQ(fs::path(preview->ShownFile()).filename(), "c.txt");
    preview->BTN_Next->trigger();  // nothing previewable after it
    EXPECT_EQ(fs::path(preview->ShownFile()).filename(), "c.txt");
    preview->BTN_Prev->trigger();
    EXPECT_EQ(fs::path(preview->ShownFile()).filename(), "a.html");
    // The shown file opens as a document.
    preview->BTN_Otworz->trigger();
    auto& docs = documents::FileObjects();
    EXPECT_GE(docs.IndexOfFile((site / "a.html").string()), 0);
    // A folder shows nothing.
    Select(*frame, "img");
    EXPECT_EQ(preview->ShownFile(), "");

    preview->close();
    QTest::qWait(10);
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(foundation::ReadSettingBool("View_Main", "Quick_preview", true));
    EXPECT_EQ(app::program::QuickPreviewWindow(), nullptr);
    Select(*frame, "c.txt");
    EXPECT_EQ(app::program::QuickPreviewWindow(), nullptr);
}

} // namespace
