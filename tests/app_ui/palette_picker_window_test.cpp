// The palette's screen picker in the window built with the program's plug-ins: the key of
// the program settings (with the Windows key when asked for) stops it, as the button does.
#include <memory>
#include <string>

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "app/interface_language.h"
#include "app/start_up.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/program_start.h"
#include "app/ui/tool_windows.h"
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "panels/ui/small_panels.h"
#include "platform/ui/modal_runner.h"
#include "program/program_plugins.h"

namespace {

// Each test builds its own main windows through ShowPalette. SetUp only prepares the global state
// they start from, and TearDown puts that state back for the tests that follow.
class PalettePicker : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        app::PrepareUserDataFolder();
        foundation::WriteSettingBool("Main", "Ask_before_quit", false);
        foundation::WriteSettingBool("Main", "Ask_before_CloseAll", false);
        // No one is there to answer a dialog, so every modal one is rejected at once instead of
        // blocking the run.
        platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    }
    // Runs after a failed ASSERT too, so it cannot assume that the picker was stopped or the
    // language put back. The window goes before the plug-ins it was built with are uninstalled.
    void TearDown() override {
        app::SetActiveLanguage(1);
        window.reset();
        plugins.uninstall();
        platform::SetModalRunner({});
        foundation::ResetGlobalOptionsToDefaults();
        // Override cursors form a stack in Qt, so the loop below pops until none is left; a case
        // that ends while picking would otherwise pass its cursor on to the next test.
        app::UnregisterAllPanels();
        while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    }
    // A new window (it reads the options) with its palette shown.
    panels::ui::TPalette_Frame* ShowPalette() {
        // Destroys the previous window first; assigning alone would build the new one while the
        // old one still existed.
        window.reset();
        window = app::CreateMainWindow(plugins);
        window->resize(1200, 800);
        window->show();
        window->Action("ACT_Palette")->trigger();
        panels::ui::TPalette_Frame* frame = nullptr;
        // Looks up to 50 times, 10 ms apart, so about half a second in all. The result is null if
        // the palette never appears, and callers must check it.
        for (int i = 0; i < 50 && !frame; ++i) {
            frame = dynamic_cast<panels::ui::TPalette_Frame*>(window->findChild<QWidget*>("TPalette_Frame"));
            if (!frame) QTest::qWait(10);
        }
        return frame;
    }
    app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    std::unique_ptr<app::TMainFormx> window;
};

// The modifiers must match exactly. With CTRL+L stored and the Windows key asked for, Ctrl+L alone
// leaves the picker running; without that option, Win+Ctrl+L leaves it running as well.
TEST_F(PalettePicker, TheStoredKeyStopsThePickerAndTheHintNamesIt) {
    struct Case {
        const char* stored;
        bool winKey;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool stops;
        const char* hint;
    };
    const Case cases[] = {
        {"CTRL+L", true, Qt::Key_L, Qt::ControlModifier | Qt::MetaModifier, true, "Skrót deaktywujący (Win+CTRL+L)"},
        {"CTRL+L", true, Qt::Key_L, Qt::ControlModifier, false, "Skrót deaktywujący (Win+CTRL+L)"},
        {"CTRL+L", false, Qt::Key_L, Qt::ControlModifier, true, "Skrót deaktywujący (CTRL+L)"},
        {"CTRL+L", false, Qt::Key_L, Qt::ControlModifier | Qt::MetaModifier, false, "Skrót deaktywujący (CTRL+L)"},
        {"CTRL+SHIFT+K", false, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, true, "Skrót deaktywujący (CTRL+SHIFT+K)"},
        {"CTRL+SHIFT+K", false, Qt::Key_K, Qt::ControlModifier, false, "Skrót deaktywujący (CTRL+SHIFT+K)"},
        {"F5", false, Qt::Key_F5, Qt::NoModifier, true, "Skrót deaktywujący (F5)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.winKey ? " win " : " ") + std::to_string(c.modifiers.toInt()));
        foundation::PipetaHotKey = c.stored;
        foundation::Pipeta_UseWinKey = c.winKey;
        panels::ui::TPalette_Frame* frame = ShowPalette();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->BTN_PickColor->toolTip().endsWith(QString::fromUtf8(c.hint))) << frame->BTN_PickColor->toolTip().toStdString();

        // Stopping the picker enables this button, so disabling it beforehand turns its state into
        // a sign that the stop really ran.
        frame->BTN_Kol_Wstaw->setEnabled(false);
        frame->BTN_PickColor->trigger();
        ASSERT_TRUE(frame->BTN_PickColor->isChecked());
        ASSERT_TRUE(frame->TIM_Picker->isActive());
        // Pressed in another part of the window than the palette.
        QTest::keyClick(window.get(), c.key, c.modifiers);
        QTest::qWait(20);
        EXPECT_EQ(frame->BTN_PickColor->isChecked(), !c.stops);
        EXPECT_EQ(frame->TIM_Picker->isActive(), !c.stops);
        EXPECT_EQ(QGuiApplication::overrideCursor() == nullptr, c.stops);
        EXPECT_EQ(frame->BTN_Kol_Wstaw->isEnabled(), c.stops);
        // A case whose key did not match is still picking here, so the button ends it. Every case
        // then reaches the second key press with the picker stopped and no override cursor.
        if (frame->BTN_PickColor->isChecked()) frame->BTN_PickColor->trigger();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

        // Stopped, the key is the window's own again.
        frame->BTN_Kol_Wstaw->setEnabled(false);
        QTest::keyClick(window.get(), c.key, c.modifiers);
        QTest::qWait(20);
        // Still disabled means that the second press did not run the stop again.
        EXPECT_FALSE(frame->BTN_Kol_Wstaw->isEnabled());
    }
}

// In English the hint is the English text with the stored key in it.
TEST_F(PalettePicker, TheHintIsTranslatedWithItsKey) {
    app::InstallFormTranslation();
    // The language and both options are set before ShowPalette, because the hint is put together
    // for the window created there.
    ASSERT_TRUE(app::SetActiveLanguage(2));
    foundation::PipetaHotKey = "CTRL+SHIFT+K";
    foundation::Pipeta_UseWinKey = true;
    panels::ui::TPalette_Frame* frame = ShowPalette();
    ASSERT_NE(frame, nullptr);
    // Lets pending events be handled before the hint is read.
    QApplication::processEvents();
    EXPECT_EQ(frame->BTN_PickColor->toolTip().toStdString(),
              "Pick a colour from the screen. Activate this button, click it again to finish. Stop shortcut (Win+CTRL+SHIFT+K)");
}

} // namespace
