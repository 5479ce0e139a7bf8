/*
 * Checks the connection between the main window and the data module, whose timers serve outside
 * file changes, code insight, the preview and the template chord. Each test creates a data module
 * and then a window, joins them with InstallWindowGlue, and lets real events and timers run until
 * the effect is seen or 5 seconds pass. The glue, the question hook and the options are global, so
 * the fixture removes or resets them after each test.
 */
#include <filesystem>
#include <thread>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/data_module.h"
#include "app/start_up.h"
#include "app/template_hot_keys.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/window_glue.h"
#include "common/isolated_env.h"
#include "documents/document_timers.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace {

namespace fs = std::filesystem;

class WindowGlue : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Takes the place of the question box: the text is recorded and the answer is cancel, so
        // no test stops at a dialog.
        documents::SetQuestionHook([this](const std::string&, const std::string& text, int) {
            asked.push_back(text);
            return documents::mrCancel;
        });
    }
    // The window and data module of the test are already destroyed here, so the glue goes first,
    // before documents are taken off the list.
    void TearDown() override {
        app::UninstallWindowGlue();
        documents::SetQuestionHook({});
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        foundation::ResetGlobalOptionsToDefaults();
    }
    std::vector<std::string> asked;
};

// A file changed on disk while another window is in front: nothing is asked until the
// main window is active again, and then at once.
TEST_F(WindowGlue, OutsideChangesAreAskedOnlyWhileTheMainWindowIsActive) {
    const fs::path page = env.Root() / "a.html";
    vorlan::test::WriteFileBytes(page, "<p>a</p>");
    app::TDataMod dataModule;
    app::TMainFormx window;
    app::InstallWindowGlue(window, dataModule);
    window.show();
    ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // A second window of the same program takes the activation away from the main one.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    vorlan::test::WriteFileBytes(page, "<p>changed outside</p>");
    // Moves the file time 5 seconds on, so the change is noticed even where file times are coarse.
    fs::last_write_time(page, fs::last_write_time(page) + std::chrono::seconds(5));
    // Runs the check at once instead of waiting for its timer; the change is there to be found,
    // yet nothing may be asked.
    dataModule.DocumentTimers()->CheckNow();
    EXPECT_TRUE(asked.empty());

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The question follows from the activation through the event loop, with no further call to
    // CheckNow.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !asked.empty(); }, 5000));
    EXPECT_EQ(asked.size(), 1u);
    dataModule.SetClosing();
}

// Typing in the editor restarts the code-insight delay, and the edit the preview delay;
// when they run out the installed services are called.
TEST_F(WindowGlue, TheEditorStartsTheDataModulesTimers) {
    const fs::path page = env.Root() / "a.html";
    vorlan::test::WriteFileBytes(page, "<p>a</p>");
    foundation::CodeInsight_Hint = 2;
    // Both delays are cut to 50 ms, far below the 5 second wait, and set before the data module is
    // created.
    foundation::CodeInsight_Hints_Delay_msec = 50;
    foundation::Dyn_preview_delay = 50;
    app::TDataMod dataModule;
    app::TMainFormx window;
    app::InstallWindowGlue(window, dataModule);
    int insights = 0, previews = 0;
    // Counting hooks stand in for the real services, so the test needs neither a hint window nor a
    // rendered preview.
    dataModule.Hooks().showCodeInsight = [&] { ++insights; };
    dataModule.Hooks().previewVisible = [] { return true; };
    dataModule.Hooks().refreshDynamicPreview = [&] { ++previews; };
    window.show();
    ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
    editor::TDCMemo* memo = window.Editor();
    ASSERT_TRUE(memo);
    memo->setFocus();
    QTest::keyClick(memo, Qt::Key_X);
    // Both timers are checked right after the key press, before any wait could let them run out.
    EXPECT_TRUE(dataModule.Timer()->isActive());
    EXPECT_TRUE(dataModule.Timer_Preview()->isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return insights > 0 && previews > 0; }, 5000));
    dataModule.SetClosing();
}

// The template chord waits on the data module's timer and ends when it runs out.
TEST_F(WindowGlue, TheTemplateChordEndsWithTheDataModulesTimer) {
    foundation::WriteSettingInteger("Main", "MacroCode_SecondHotKey_TimeOut", 1);
    // A fixed answer keeps the test independent of stored templates.
    app::SetTemplateHotKeyLookup([](const std::string&) { return false; });
    app::TDataMod dataModule;
    {
        // The window lives in an inner block so that the data module outlasts it.
        app::TMainFormx window;
        app::InstallWindowGlue(window, dataModule);
        window.show();
        window.Action("MMNU_Activate_MakroCodes")->trigger();
        EXPECT_TRUE(window.TemplateChordActive());
        EXPECT_TRUE(dataModule.TIM_MacroHotkey()->isActive());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window.TemplateChordActive(); }, 5000));
        EXPECT_FALSE(dataModule.TIM_MacroHotkey()->isActive());
        // Taken off while the window still exists; otherwise the data module would keep a callback
        // into a destroyed window, which the check on endMacroChord below rules out.
        app::UninstallWindowGlue();
    }
    app::SetTemplateHotKeyLookup({});
    EXPECT_FALSE(dataModule.Hooks().endMacroChord);
    dataModule.SetClosing();
}

} // namespace
