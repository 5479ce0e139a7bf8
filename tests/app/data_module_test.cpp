/*
 * Checks the data module's timers, its choice of language, its reaction to activation and the
 * handling of dialog links. Timer handlers are called directly instead of waiting for timeouts, so
 * the tests need no delays. The hooks read flags in the fixture and append a word to a shared call
 * list, which shows what the module decided to do. Settings are global variables, so they are put
 * back to defaults around the fixture's tests.
 */
#include <string>
#include <vector>

#include <QTimer>
#include <gtest/gtest.h>

#include "app/data_module.h"
#include "app/interface_language.h"
#include "common/isolated_env.h"
#include "documents/document_timers.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"

namespace {

class DataModule : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    // Building a module selects a language for the whole process, so language 1 is restored for
    // whatever test runs next.
    void TearDown() override {
        foundation::ResetGlobalOptionsToDefaults();
        app::SetActiveLanguage(1);
    }

    std::vector<std::string> calls;
    bool hasDocument = true, hintVisible = false, busy = false, previewVisible = true;

    // The lambdas capture the fixture, not the flag values, so a flag changed after SetHooks is
    // seen at the next call. Focus hooks are left unset here and are filled in by the activation
    // test.
    app::TDataModHooks Hooks() {
        app::TDataModHooks h;
        h.hasDocument = [this] { return hasDocument; };
        h.hintPanelVisible = [this] { return hintVisible; };
        h.showHtmlHint = [this] { calls.push_back("hint"); };
        h.showCodeInsight = [this] { calls.push_back("insight"); };
        h.codeInsightBusy = [this] { return busy; };
        h.previewVisible = [this] { return previewVisible; };
        h.refreshDynamicPreview = [this] { calls.push_back("preview"); };
        h.endMacroChord = [this] { calls.push_back("chord"); };
        return h;
    }
};

TEST_F(DataModule, CodeInsightTimerFollowsTheHintSetting) {
    struct Case {
        int mode;
        bool document, hint, busy;
        std::vector<std::string> expected;
        bool stillRunning;
    };
    // Mode 1 shows the hint, mode 2 the code list and mode 0 nothing. The timer stops after one
    // firing even when nothing is shown, except while the hint panel is visible.
    const Case cases[] = {
        {1, true, false, false, {"hint"}, false},
        {2, true, false, false, {"insight"}, false},
        {2, true, false, true, {}, false},   // the list is busy
        {0, true, false, false, {}, false},
        {2, false, false, false, {}, false}, // no document
        {2, true, true, false, {}, true},    // the hint is on screen: wait a whole round
    };
    for (const Case& c : cases) {
        app::TDataMod dm;
        dm.SetHooks(Hooks());
        // Set after the module is built, so the mode has to be read when the timer is restarted or
        // fires, not at construction.
        foundation::CodeInsight_Hint = c.mode;
        hasDocument = c.document;
        hintVisible = c.hint;
        busy = c.busy;
        calls.clear();
        // Started first so that an inactive timer afterwards proves the handler stopped it.
        dm.RestartCodeInsightTimer();
        dm.TimerTimer();
        EXPECT_EQ(calls, c.expected) << c.mode;
        EXPECT_EQ(dm.Timer()->isActive(), c.stillRunning) << c.mode;
    }
}

TEST_F(DataModule, PreviewDelayOfFiveSecondsStopsTheRefreshWhileTyping) {
    struct Case {
        int delay;
        bool onSave;
        bool visible;
        bool refreshed;
    };
    // The limit is exact: 4999 still refreshes and 5000 does not. Refresh on save or a hidden
    // preview also suppresses it, even with a short delay.
    const Case cases[] = {
        {1000, false, true, true}, {4999, false, true, true}, {5000, false, true, false},
        {1000, true, true, false}, {1000, false, false, false}, {0, false, true, true},
    };
    for (const Case& c : cases) {
        foundation::Dyn_preview_delay = c.delay;
        foundation::Dynamic_refresh_on_save = c.onSave;
        previewVisible = c.visible;
        app::TDataMod dm;
        dm.SetHooks(Hooks());
        calls.clear();
        dm.RestartPreviewTimer();
        if (c.delay == 0) {
            // No delay: refreshed at once, nothing left running.
            EXPECT_FALSE(dm.Timer_Preview()->isActive());
        } else {
            // The timer starts even in the cases that must not refresh, so it is the handler that
            // decides to skip the work.
            EXPECT_TRUE(dm.Timer_Preview()->isActive());
            dm.Timer_PreviewTimer();
        }
        EXPECT_EQ(!calls.empty(), c.refreshed) << c.delay;
        EXPECT_FALSE(dm.Timer_Preview()->isActive());
    }
}

TEST_F(DataModule, IntervalsComeFromTheSettingsAndClosingStopsEverything) {
    // Assigned before construction, because the intervals are checked without any restart call.
    foundation::CodeInsight_Hints_Delay_msec = 700;
    foundation::Dyn_preview_delay = 1200;
    foundation::MacroCode_SecondHotKey_TimeOut = 4;
    foundation::Autosave = true;
    app::TDataMod dm;
    dm.SetHooks(Hooks());
    EXPECT_EQ(dm.Timer()->interval(), 700);
    EXPECT_EQ(dm.Timer_Preview()->interval(), 1200);
    // This setting is in seconds while the other two are in milliseconds, so 4 becomes 4000.
    EXPECT_EQ(dm.TIM_MacroHotkey()->interval(), 4000);
    EXPECT_TRUE(dm.DocumentTimers()->AutosaveActive());

    dm.TIM_MacroHotkey()->start();
    // One firing both reports the end of the chord and stops the timer.
    dm.TIM_MacroHotkeyTimer();
    EXPECT_EQ(calls, (std::vector<std::string>{"chord"}));
    EXPECT_FALSE(dm.TIM_MacroHotkey()->isActive());

    // After closing, restarts and late timeouts must have no effect. The chord hook recorded a
    // call just before, so an empty list now shows that the closing state silences it.
    dm.SetClosing();
    calls.clear();
    dm.RestartCodeInsightTimer();
    dm.TimerTimer();
    dm.Timer_PreviewTimer();
    dm.TIM_MacroHotkeyTimer();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(dm.Timer()->isActive());
    EXPECT_FALSE(dm.DocumentTimers()->AutosaveActive());
    EXPECT_FALSE(dm.DocumentTimers()->CheckActive());
}

TEST_F(DataModule, CreationSelectsTheStoredLanguage) {
    // The stored choice is written before the module exists, since its constructor is what reads
    // it.
    foundation::WriteSettingString("Main", "ActiveLang", "2");
    {
        app::TDataMod dm;
        EXPECT_EQ(app::ActiveLanguage(), 2);
        EXPECT_EQ(app::TrText("TMainFormx", "&Plik"), QStringLiteral("&File"));
    }
    // Going from 2 back to 1 proves that the second module applies the setting itself. In language
    // 1 the lookup returns the Polish source text unchanged.
    foundation::WriteSettingString("Main", "ActiveLang", "1");
    app::TDataMod dm;
    EXPECT_EQ(app::ActiveLanguage(), 1);
    EXPECT_EQ(app::TrText("TMainFormx", "&Plik"), QStringLiteral("&Plik"));
}

TEST_F(DataModule, ActivationFocusesTheEditorAreaOnlyWithoutDocumentOrEditor) {
    struct Case {
        bool document, editorFocused, focused;
    };
    // All four combinations are covered; an open document or a focused editor is each enough to
    // leave the focus alone.
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& c : cases) {
        app::TDataMod dm;
        app::TDataModHooks h = Hooks();
        bool focused = false;
        h.hasDocument = [&] { return c.document; };
        h.editorFocused = [&] { return c.editorFocused; };
        h.focusEditorArea = [&] { focused = true; };
        // Installed after the overrides, so the module gets the versions that read this row.
        dm.SetHooks(h);
        dm.ApplicationEvents1Activate();
        EXPECT_EQ(focused, c.focused) << c.document << c.editorFocused;
    }
}

TEST(DataModuleLinks, HelpTopicsAndWebAddresses) {
    struct Case {
        const char* link;
        int topic;
        const char* url;
    };
    // The topic must be a number to its last character: "15x" gives 0, not 15. The mailto link
    // reaches neither opener.
    const Case cases[] = {
        {"HELP:1500", 1500, ""}, {"HELP:abc", 0, ""}, {"HELP:", 0, ""}, {"HELP:15x", 0, ""},
        {"https://example.org/a", 0, "https://example.org/a"}, {"mailto:x@y", 0, ""}, {"", 0, ""},
    };
    for (const Case& c : cases) {
        int opened = 0;
        std::string url;
        app::TLinkOpeners openers{[&](int t) { opened = t; }, [&](const std::string& u) { url = u; }};
        // The return value is the help topic, so a web address returns 0 although its opener is
        // called.
        EXPECT_EQ(app::TaskDialogDialogHyperlinkClick(c.link, openers), c.topic) << c.link;
        EXPECT_EQ(opened, c.topic) << c.link;
        EXPECT_EQ(url, c.url) << c.link;
    }
}

} // namespace
