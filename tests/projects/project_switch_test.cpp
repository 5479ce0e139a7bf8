// Switching the active project, the project list menu and the mapping dialog's checks.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"
#include "projects/mapping_check.h"
#include "projects/project_switch.h"

using namespace projects;
namespace fs = std::filesystem;

namespace {

// Switches between three projects with real folders and checks what reaches the program through
// the switch hooks, then covers the project list menu, the checks on a mapping entry and the form
// of remote folder names. SetUp installs hooks that record their calls in the fixture, and single
// tests replace some through SwitchHooks(). The hooks are shared state outside the fixture, so
// they are cleared after each test. Expected Polish texts are converted from UTF-8 before they are
// compared.
AnsiString ProjectSwitchA(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

class ProjectSwitch : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        for (const char* name : {"alpha", "beta", "gamma"}) {
            // The root has to exist, or switching would take the missing-root path. The start
            // subfolder serves the folder text checks of the mapping test.
            fs::create_directories(env.TempDir() / name / "start");
            TProject p;
            p.Name = name;
            p.RootDir = (env.TempDir() / name).string() + "/";
            list.AddProject(p);
        }
        TSwitchHooks h;
        h.showFolder = [this](const AnsiString& root, const AnsiString&) { shownRoot = root; };
        h.setMenuCaption = [this](const AnsiString& caption) { caption_ = caption; };
        h.activeProjectChanged = [this](bool withList) { changes.push_back(withList); };
        // Notes the old and new project as "old>new", with nothing after the sign when no project
        // follows. Returning false stops the switch, which allowExchange lets a test choose.
        h.exchangeDocuments = [this](const AnsiString& old, const TProject* next) {
            exchanges.push_back(old + ">" + (next ? next->Name : AnsiString()));
            return allowExchange;
        };
        SetSwitchHooks(h);
    }
    // The hooks hold a pointer to this fixture and outlive it, so they have to be emptied before
    // it is destroyed.
    void TearDown() override { SetSwitchHooks({}); }
    TProjects list;
    AnsiString shownRoot, caption_;
    std::vector<bool> changes;
    std::vector<AnsiString> exchanges;
    bool allowExchange = true;
};

} // namespace

TEST_F(ProjectSwitch, SwitchRootsTheFolderAndReloadKeepsTheDocuments) {
    foundation::WriteSettingInteger("Main", "RememberOpened", 2);
    // The name is matched without regard to letter case, and ActiveName takes the spelling of the
    // list.
    SwitchToProject(list, "BETA");
    EXPECT_EQ(list.ActiveName, "beta");
    EXPECT_EQ(caption_, "beta");
    EXPECT_EQ(shownRoot, list.FindProject("beta")->RootDir);
    // Nothing stands before the sign because no project was active.
    EXPECT_EQ(exchanges, std::vector<AnsiString>{">beta"});
    EXPECT_EQ(changes, std::vector<bool>{true});
    // The same name again does nothing; with reload the notice comes twice, without a list,
    // and the documents stay.
    SwitchToProject(list, "beta");
    // A count of one shows that the second call returned before sending any notice.
    EXPECT_EQ(changes.size(), 1u);
    SwitchToProject(list, "beta", true);
    EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(exchanges.size(), 1u);
    // A cancelled document close keeps the old project and its caption.
    allowExchange = false;
    SwitchToProject(list, "alpha");
    EXPECT_EQ(list.ActiveName, "beta");
    EXPECT_EQ(caption_, "beta");
    allowExchange = true;
    SwitchToProject(list, "");
    EXPECT_EQ(list.ActiveName, "");
    EXPECT_EQ(caption_, ProjectSwitchA("Lista plików"));
    // This name opens a view, not a project: ActiveName stays empty, and only the caption tells it
    // from having no project.
    SwitchToProject(list, kDocumentsViewName);
    EXPECT_EQ(list.ActiveName, "");
    EXPECT_EQ(caption_, "Moje projekty");
}

TEST_F(ProjectSwitch, MissingRootAskedThenDeletedOrLeftWithNoProject) {
    // The project stays in the list while its folder is gone, which makes the switch ask.
    fs::remove_all(env.TempDir() / "gamma");
    int asked = 0;
    // The first answer is 1, which leads to the properties and keeps the project; the second is 0,
    // which deletes it.
    SwitchHooks().askMissingRoot = [&](const AnsiString&) { return asked++ == 0 ? 1 : 0; };
    SwitchHooks().editProperties = [](const AnsiString&) { return false; };
    // Starting from alpha makes the result visible: cancelling the properties leaves no project
    // active and does not return to alpha.
    SwitchToProject(list, "alpha");
    SwitchToProject(list, "gamma");  // Nie, then the properties cancelled
    EXPECT_EQ(list.ActiveName, "");
    EXPECT_TRUE(list.ProjectExists("gamma"));
    SwitchToProject(list, "gamma");  // Tak: the project goes
    EXPECT_EQ(list.ActiveName, "");
    EXPECT_FALSE(list.ProjectExists("gamma"));
}

TEST_F(ProjectSwitch, MissingAutoServerIsReportedAndSwitchedOff) {
    // The pointer leads into the list itself, so the changes made here and by the switch are seen
    // on both sides.
    TProject* beta = list.FindProject("beta");
    beta->AutoServer = true;
    beta->AutoServerName = "gone";
    AnsiString error, selected;
    SwitchHooks().serverExists = [](const AnsiString& n) { return n == "there"; };
    SwitchHooks().showError = [&](const AnsiString& text) { error = text; };
    SwitchHooks().selectServer = [&](const AnsiString& n) { selected = n; };
    SwitchToProject(list, "beta");
    EXPECT_NE(error.find("\"gone\""), AnsiString::npos);
    // Both the flag and the name are cleared, so the next switch has no missing server to report.
    EXPECT_FALSE(beta->AutoServer);
    EXPECT_EQ(beta->AutoServerName, "");
    list.FindProject("alpha")->AutoServer = true;
    list.FindProject("alpha")->AutoServerName = "there";
    SwitchToProject(list, "alpha");
    EXPECT_EQ(selected, "there");
}

TEST_F(ProjectSwitch, MenuHasGroupsBeforeUngroupedProjects) {
    // The two group names differ only in letter case and must form one group, shown in alpha's
    // spelling.
    list.FindProject("alpha")->GroupName = "Klienci";
    list.FindProject("gamma")->GroupName = "klienci";
    SwitchToProject(list, "gamma");
    const auto menu = BuildProjectListMenu(list);
    // The six entries are no project, the documents view, a separator, the group, the group
    // separator and beta. The grouped projects appear only inside their group.
    ASSERT_EQ(menu.size(), 6u);
    EXPECT_EQ(menu[0].tag, kNoProjectTag);
    EXPECT_EQ(menu[1].tag, kDocumentsViewTag);
    EXPECT_EQ(menu[2].kind, TProjectMenuEntry::Separator);
    EXPECT_EQ(menu[3].caption, "Grupa: Klienci");
    // The group is checked because the active project, gamma, is in it.
    EXPECT_TRUE(menu[3].checked);
    ASSERT_EQ(menu[3].items.size(), 2u);
    EXPECT_TRUE(menu[3].items[1].checked && menu[3].items[1].isDefault);
    EXPECT_EQ(menu[4].name, "PMNU_ProjectList_GroupSeparator");
    EXPECT_EQ(menu[5].caption, "beta");
    // A tag taken from the menu must lead back to the project it was built for.
    EXPECT_EQ(ProjectNameForMenuTag(list, menu[5].tag), "beta");
    EXPECT_EQ(ProjectNameForMenuTag(list, kDocumentsViewTag), kDocumentsViewName);
}

TEST_F(ProjectSwitch, MappingChecksInOrder) {
    const AnsiString root = list.FindProject("alpha")->RootDir;
    TMappingInput base;
    base.projectName = "alpha";
    base.name = "lokalny";
    // The empty fields are filled in: the folder becomes "/" and the address is built from the
    // project name alpha.
    FillMappingDefaults(list, base);
    EXPECT_EQ(base.from, "/");
    EXPECT_EQ(base.to, "http://127.0.0.1/alpha/");
    base.checkMappingNames = true;
    // The entry's own name is in this list, so the check has to let it pass, also in another
    // letter case. "Zdalny" meets the other row and is refused.
    base.existingNames = {"lokalny", "zdalny"};
    struct Case {
        const char* what;
        std::function<void(TMappingInput&)> edit;
        const char* message;  // "" passes
    } cases[] = {
        {"unchanged name of its own row", [](TMappingInput&) {}, ""},
        {"letter case only", [](TMappingInput& m) { m.name = "LOKALNY"; }, ""},
        {"other row's name", [](TMappingInput& m) { m.name = "Zdalny"; }, "Mapowanie \"Zdalny\" już istnieje.\r\n\r\nWybierz inną nazwę!"},
        {"no name", [](TMappingInput& m) { m.name = ""; }, "Podaj nazwę mapowania!"},
        {"missing folder", [](TMappingInput& m) { m.from = "/nope"; }, "Wybrany folder nie istnieje w bieżącym projekcie!\r\n\r\nWskaż poprawny folder!"},
        {"ftp address", [](TMappingInput& m) { m.to = "ftp://x/"; }, "Wpisany adres URL musi być adresem typu HTTP lub HTTPS!"},
        {"http alone", [](TMappingInput& m) { m.to = "http://"; }, "Wpisz adres, który będzie używany do mapowania folderu!"},
        {"https alone", [](TMappingInput& m) { m.to = "https://"; }, ""},
        {"publishing: no server", [](TMappingInput& m) { m.mode = TMappingMode::Publishing; }, "Wybierz serwer, na którym będzie publikowany ten projekt!"},
        {"publishing: any remote folder", [](TMappingInput& m) { m.mode = TMappingMode::Publishing; m.serverName = "s"; m.to = "www"; }, ""},
        {"publishing: taken", [](TMappingInput& m) { m.mode = TMappingMode::Publishing; m.serverName = "s";
             m.publishingFolderTaken = [](const AnsiString&, const AnsiString&) { return true; }; },
         "Reguła publikacji przypisana do tego folderu na serwerze \"s\" już istnieje!"},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy of a valid entry, so a message can come only from that
        // one change.
        TMappingInput in = base;
        c.edit(in);
        EXPECT_EQ(CheckMappingInput(list, in).message, ProjectSwitchA(c.message)) << c.what;
    }
    EXPECT_EQ(MappingFolderText(list, "alpha", root), "/");
    // The closing slash is dropped for a subfolder, while the root itself stays "/". A folder
    // outside the project gives an empty text.
    EXPECT_EQ(MappingFolderText(list, "alpha", root + "start/"), "/start");
    EXPECT_EQ(MappingFolderText(list, "alpha", list.FindProject("beta")->RootDir), "");
}

TEST(CleanRemoteFolder, Forms) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"\\", "/"}, {"www", "/www"}, {"/www/", "/www"}, {"a/b//", "a/b"}, {"\\www\\x", "/www/x"}};
    // Backslashes become slashes and closing slashes go, even two in a row, but a lone "/" is
    // kept. A single name gains a leading slash; "a/b" does not.
    for (const auto& c : cases) EXPECT_EQ(CleanRemoteFolder(c.in), c.out) << c.in;
}
