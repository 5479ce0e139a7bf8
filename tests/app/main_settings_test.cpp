#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "editor/view/editor_store_options.h"
#include "common/isolated_env.h"
#include "foundation/encoding_code.h"
#include "foundation/dates.h"
#include "foundation/global_options.h"
#include "foundation/program_record.h"
#include "editor/view/env_options.h"
#include "foundation/settings_store.h"
#include "language/parsers.h"

namespace {

class MainSettings : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override { foundation::ResetGlobalOptionsToDefaults(); }
};

TEST_F(MainSettings, AFirstStartGivesEveryOptionItsDefaultAndTheSchemesTheirMasks) {
    int migrations = 0;
    EXPECT_TRUE(app::LoadMainSettings([&] { ++migrations; }));
    EXPECT_EQ(migrations, 1);
    // Options the program cannot work without when nothing is stored yet.
    EXPECT_EQ(foundation::DefaultEncodingOpen, foundation::kEncUtf8);
    EXPECT_TRUE(foundation::WarnIfNoExtensionOnFileOpen);
    EXPECT_FALSE(foundation::HTML_Files_Filter.empty());
    EXPECT_EQ(language::Parsers().GetSchemeNameForFile(".css"), "CSS");
    EXPECT_EQ(language::Parsers().GetSchemeNameForFile(".sql"), "MySQL");

    // The next start is not a first one and keeps what the user stored meanwhile.
    foundation::WriteSettingBool("Main", "WarnIfNoExtensionOnFileOpen", false);
    language::Parsers().SetSchemeMasks("CSS", "*.css;*.pcss");
    EXPECT_FALSE(app::LoadMainSettings([&] { ++migrations; }));
    EXPECT_EQ(migrations, 1);
    EXPECT_FALSE(foundation::WarnIfNoExtensionOnFileOpen);
    EXPECT_EQ(language::Parsers().GetSchemeNameForFile(".pcss"), "CSS");
}

} // namespace

namespace {

class SaveMainSettings : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        app::LoadMainSettings();
        editor::LoadEditorOptions();
    }
    void TearDown() override {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        app::ExternalToolsList.clear();
        app::BrowsersList.clear();
    }
    // What a fresh start reads from the same store.
    void LoadAgain() {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        app::ExternalToolsList.clear();
        app::BrowsersList.clear();
        app::LoadMainSettings();
        editor::LoadEditorOptions();
    }
};

// Options of every kind changed in memory (as the settings dialogs change them) come back
// after a save and a fresh load; so do the tools, browsers and to-do colours.
TEST_F(SaveMainSettings, WhatMemoryHoldsComesBackAtTheNextStart) {
    struct Change {
        std::function<void()> set;
        std::function<bool()> check;
    };
    const std::vector<Change> changes = {
        {[] { foundation::Insert_IMGParams_AsStyle = true; }, [] { return foundation::Insert_IMGParams_AsStyle; }},
        {[] { foundation::RunOnlyOnce = false; }, [] { return !foundation::RunOnlyOnce; }},
        {[] { foundation::Autosave_interval = 7; }, [] { return foundation::Autosave_interval == 7; }},
        {[] { foundation::HTML_Files_Ext = "htm"; }, [] { return foundation::HTML_Files_Ext == "htm"; }},
        {[] { foundation::LiveSpell_Color = 0x00123456; }, [] { return foundation::LiveSpell_Color == 0x00123456; }},
        {[] { foundation::FTP_Proxy_Server_Password = "tajne"; },
         [] { return foundation::FTP_Proxy_Server_Password == "tajne"; }},
        {[] { foundation::DefaultEncodingSave = foundation::kEncUtf16LE; },
         [] { return foundation::DefaultEncodingSave == foundation::kEncUtf16LE; }},
        {[] { editor::stored::MultiEditorVerticalSplit = true; }, [] { return editor::stored::MultiEditorVerticalSplit; }},
        {[] { editor::stored::ToDoLinecolor[3] = 0x00ABCDEF; }, [] { return editor::stored::ToDoLinecolor[3] == 0x00ABCDEF; }},
        {[] { app::ExternalToolsList = "/usr/bin/gimp%GIMP% %-n\r/usr/bin/meld%Meld%x% \r"; },
         [] { return app::ExternalToolsList == "/usr/bin/gimp%GIMP% %-n\r/usr/bin/meld%Meld%x% \r"; }},
        {[] { foundation::TagHelpSource = foundation::thsW3S; },
         [] { return foundation::TagHelpSource == foundation::thsW3S; }},
        {[] { app::BrowsersList = "firefox\rchromium"; }, [] { return app::BrowsersList == "firefox\rchromium"; }},
    };
    for (const Change& c : changes) c.set();
    app::SaveMainSettings();
    LoadAgain();
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_TRUE(changes[i].check()) << "change " << i;
    EXPECT_EQ(foundation::ReadSettingString("Add_Tools", "Browsers", ""), "firefox\tchromium");
    EXPECT_EQ(foundation::ReadSettingString("Add_Tools\\Other", "Meld", ""), "/usr/bin/meld^x^ ");
    // The password is never stored as it stands.
    EXPECT_NE(foundation::ReadSettingString("Main", "FTP_Proxy_Server_Password", ""), "tajne");

    // A tool removed from the list is gone from the store at the next save.
    app::ExternalToolsList = "/usr/bin/meld%Meld%x% \r";
    app::SaveMainSettings();
    EXPECT_EQ(foundation::SettingValueNames("Add_Tools\\Other"), std::vector<std::string>{"Meld"});
}

// An option written straight into the store during the run (a toggle, the welcome form)
// is what memory holds afterwards: the save at exit keeps it instead of undoing it.
TEST_F(SaveMainSettings, ValuesWrittenStraightIntoTheStoreAreNotUndone) {
    foundation::WriteSettingBool("Editor", "Code_completion", false);
    foundation::WriteSettingInteger("Main", "OpenFilesListMode", 3);
    foundation::WriteSettingString("main", "defaultdocslanguage", "HTML 4.01");
    EXPECT_FALSE(foundation::Code_completion);
    EXPECT_EQ(foundation::OpenFilesListMode, 3);
    // The reading rules hold for such values too.
    EXPECT_EQ(foundation::DefaultDocsLanguage, "HTML 5");
    foundation::DeleteSettingValue("Main", "OpenFilesListMode");
    EXPECT_EQ(foundation::OpenFilesListMode, 1);
    foundation::WriteSettingInteger("Main", "OpenFilesListMode", 2);
    app::SaveMainSettings();
    EXPECT_FALSE(foundation::ReadSettingBool("Editor", "Code_completion", true));
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "OpenFilesListMode", 0), 2);
}

TEST_F(SaveMainSettings, SaversRunInsideTheSaveUntilRemoved) {
    int runs = 0;
    const int id = app::AddSettingsSaver([&] {
        ++runs;
        foundation::WriteSettingInteger("ToolWindows", "TBT_FTP_Height", 120);
    });
    app::SaveMainSettings();
    app::RemoveSettingsSaver(id);
    app::SaveMainSettings();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(foundation::ReadSettingInteger("ToolWindows", "TBT_FTP_Height", 0), 120);
}

} // namespace

namespace {

// The start records the program's path and version; settings last used before version 6
// (or by no version that recorded itself) give the editor its default font again.
class ProgramRecord : public vorlan::test::IsolatedTest {
protected:
    void TearDown() override {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        foundation::SettingsPredateV6 = false;
    }
    // A start on the store as it stands: the font the editor takes.
    std::string StartAndFont() {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        app::LoadMainSettings();
        editor::LoadEditorOptions();
        return editor::GetMemoEnvOptions().Font().Name + "/" + std::to_string(editor::GetMemoEnvOptions().Font().Size());
    }
};

TEST_F(ProgramRecord, AStartRecordsTheProgramAndResetsTheFontOfOlderSettings) {
    const std::string own = "DejaVu Sans Mono/11";
    // A first start: nothing stored, both values written.
    EXPECT_EQ(StartAndFont(), own);
    EXPECT_TRUE(foundation::SettingsPredateV6);
    EXPECT_EQ(foundation::ReadSettingString("ProgramInfo", "VersionNumber", ""), foundation::GetVersionNumberText());
    const std::string path = foundation::ReadSettingString("ProgramInfo", "FullPath", "");
    EXPECT_TRUE(path.starts_with("/") && path.ends_with("test_app")) << path;

    // A start of this version keeps the user's font.
    foundation::WriteSettingString("Editor", "FontName", "DejaVu Sans");
    foundation::WriteSettingInteger("Editor", "FontSize", 14);
    EXPECT_EQ(StartAndFont(), "DejaVu Sans/14");
    EXPECT_FALSE(foundation::SettingsPredateV6);

    // Stored versions with their dots removed; 600 and above keep the font.
    const struct {
        const char* stored;
        bool older;
    } cases[] = {{"5.2.1", true}, {"599", true}, {"6.0.0", false}, {"6040201", false}, {"wersja", false}};
    for (const auto& c : cases) {
        foundation::WriteSettingString("ProgramInfo", "VersionNumber", c.stored);
        foundation::WriteSettingString("Editor", "FontName", "DejaVu Sans");
        foundation::WriteSettingInteger("Editor", "FontSize", 14);
        EXPECT_EQ(StartAndFont(), c.older ? own : "DejaVu Sans/14") << c.stored;
        EXPECT_EQ(foundation::SettingsPredateV6, c.older) << c.stored;
        EXPECT_EQ(foundation::ReadSettingString("ProgramInfo", "VersionNumber", ""), foundation::GetVersionNumberText());
    }
}

} // namespace
