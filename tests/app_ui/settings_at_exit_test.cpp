#include <QAction>
#include <QApplication>
#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace {

using app::TMainFormx;

class SettingsAtExit : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        // The windows these tests close are left without the questions before quitting.
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        Start();
    }
    void TearDown() override {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
    }
    // A start of the program on the store as it stands: memory holds only what it reads.
    static void Start() {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        app::LoadMainSettings();
    }
};

// A switch of the View menu and an option changed in memory (as a settings dialog does)
// both come back after the window closed and the program started again.
TEST_F(SettingsAtExit, ClosingTheWindowKeepsWhatTheUserChanged) {
    {
        TMainFormx window;
        window.show();
        const auto page = env.Root() / "a.html";
        vorlan::test::WriteFileBytes(page, "<p>a</p>");
        ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
        QAction* completion = window.Action("BTN_Mini_Autocomplete");
        ASSERT_TRUE(completion);
        ASSERT_TRUE(completion->isChecked());
        completion->trigger();
        EXPECT_FALSE(completion->isChecked());
        foundation::Insert_IMGParams_AsStyle = true;
        foundation::Autosave_interval = 3;
        ASSERT_TRUE(window.close());
    }
    Start();
    EXPECT_TRUE(foundation::Insert_IMGParams_AsStyle);
    EXPECT_EQ(foundation::Autosave_interval, 3);
    EXPECT_FALSE(foundation::Code_completion);
    TMainFormx window;
    window.show();
    EXPECT_FALSE(window.Action("BTN_Mini_Autocomplete")->isChecked());
    auto& list = documents::FileObjects();
    while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
    list.SelectDocument(-1);
}

} // namespace
