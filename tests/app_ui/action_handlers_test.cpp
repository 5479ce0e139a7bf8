#include <map>
#include <string>

#include <QAction>
#include <gtest/gtest.h>

#include "program_window_fixture.h"

namespace {

using ActionHandlers = vorlan::test::ProgramWindowTest;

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
    {
        const vorlan::test::TProgramWindow window;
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
    }
}

} // namespace
