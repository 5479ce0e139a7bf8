#include <map>
#include <string>

#include <QAction>
#include <gtest/gtest.h>

#include "program/program_plugins.h"
#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/tool_windows.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"
#include "projects/active_project.h"

namespace {

class ActionHandlers : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
    }
    void TearDown() override {
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        projects::ProjectList().ActiveName.clear();
        foundation::ResetGlobalOptionsToDefaults();
        app::UnregisterAllPanels();
    }
};

// Commands of the table that run nothing on purpose, each with its reason.
const std::map<std::string, std::string>& CommandsWithoutHandler() {
    static const std::map<std::string, std::string> list = {
        {"MMNU_File_PrintPreview", "does nothing by design: the print dialog is the way to the pages"},
        {"MMNU_Pomoc_HlpCtx", "context help does nothing by design (F1 opens the help)"},
        {"MMNU_Pomoc_Wyszukiwanie", "no effect by design: the online help has its own search"},
        {"ACT_ServiceNotes", "the project notes command does nothing by design"},
        {"ACT_HTMLHelpRunWorkshop", "the help workshop is a Windows program; chmcmd has no workshop to start"},
        {"ACT_CorrectLocalLinksRelative", "corrects links written with drive letters, which paths here never have"},
        {"MMNU_Form_QSInvite", "caption of the forms submenu; its items do the work"},
        {"MMNU_generatory_Form", "caption of the generators submenu; its items do the work"},
        {"BTN_SyntaxCheck", "caption and enabled state of the syntax-check submenu; its items do the work"},
    };
    return list;
}

// Commands wired in another branch at the time of writing: they leave this list when it lands.
const std::map<std::string, std::string>& CommandsWiredElsewhere() {
    static const std::map<std::string, std::string> list = {
    };
    return list;
}

// Every command the window built with the program's plug-ins offers runs something; a new
// command without a handler would show greyed for good.
TEST_F(ActionHandlers, EveryCommandOfTheWindowBuiltWithThePluginsHasAHandler) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        const std::unique_ptr<app::TMainFormx> window = app::CreateMainWindow(plugins);
        std::vector<std::string> missing;
        for (const std::string& name : window->ActionNames()) {
            const bool excepted = CommandsWithoutHandler().count(name) || CommandsWiredElsewhere().count(name);
            if (!window->HasHandler(name) && !excepted) missing.push_back(name);
            // A listed command that got its handler leaves the list.
            EXPECT_FALSE(excepted && window->HasHandler(name)) << name << " has a handler now";
        }
        std::string names;
        for (const std::string& name : missing) names += name + " ";
        EXPECT_TRUE(missing.empty()) << missing.size() << " commands without a handler: " << names;
        for (const auto& [name, reason] : CommandsWithoutHandler()) EXPECT_NE(window->Action(name), nullptr) << name;
        plugins.uninstall();
    }
}

} // namespace
