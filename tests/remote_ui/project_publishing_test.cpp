// The synchronisation dialog: the captions of the download direction, the rules of the two
// lists, the checks of "&Twórz listę", a list built against a real vsftpd, and the choices
// kept in the project.
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "remote/ui/project_publishing_dialog.h"
#include "remote/ui/remote_services.h"
#include "test_servers.h"

using namespace remote;
using namespace remote::ui;
namespace fs = std::filesystem;

namespace {

class PublishingDialog : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        platform::SetModalRunner([this](QDialog& d) {
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&d);
            if (!box) return static_cast<int>(QDialog::Rejected);
            shown.push_back(box->Content().toStdString());
            box->Button(0)->click();
            return d.result();
        });
        services = &InstallRemoteServices(nullptr);
        root = env.Home() / ("strona" + std::to_string(++counter));
        vorlan::test::WriteFileBytes(root / "site/index.html", "<p>i</p>");
        vorlan::test::WriteFileBytes(root / "site/css/a.css", "a{}");
        projects::TProject project;
        project.Name = "Strona" + std::to_string(counter);
        project.RootDir = root.string() + "/";
        project.Publishings = {{"/site", "lokalny", "/pub/www", true}};
        name = project.Name;
        ASSERT_TRUE(projects::ProjectList().AddProject(project));
    }
    void TearDown() override {
        UninstallRemoteServices();
        platform::SetModalRunner({});
    }
    std::vector<AnsiString> Entries(const QListWidget* list) const {
        std::vector<AnsiString> out;
        for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
        return out;
    }
    TRemoteServices* services = nullptr;
    fs::path root;
    AnsiString name;
    std::vector<std::string> shown;
    static inline int counter = 0;
};

} // namespace

TEST_F(PublishingDialog, CaptionsAndTheRulesOfTheLists) {
    TProjectSync sync;
    TFRM_ProjectPublishing dlg(nullptr, *services, sync, name);
    EXPECT_EQ(dlg.LST_Servers->currentIndex(), 0);
    dlg.RAD_SyncDirection_Get->setChecked(true);
    EXPECT_EQ(dlg.CHK_ForceOverwrite2->text().toStdString(),
              "Wymuś nadpisywanie lokalnych nawet, gdy lokalna data późniejsza");
    EXPECT_EQ(dlg.CHK_AllowFileRemoval->text().toStdString(), "Usuwaj lokalne pliki i foldery nie istniejące zdalnie");
    dlg.RAD_SyncDirection_Put->setChecked(true);

    // Local folders: the entry's own folder is refused, a parent replaces its children after
    // the question, a child of a listed folder is refused.
    std::vector<AnsiString> folders = {(root / "site").string(), (root / "site/css/img").string(),
                                       (root / "site/css").string(), (root / "site/css/x").string()};
    dlg.ChooseFolder = [&](const QString&, const AnsiString&) {
        const AnsiString f = folders.front();
        folders.erase(folders.begin());
        return f;
    };
    for (int i = 0; i < 4; ++i) dlg.AddFolder(true);
    EXPECT_EQ(Entries(dlg.LST_SyncFolders), std::vector<AnsiString>{"css/"});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Do listy synchronizowanych elementów nie możesz dodać głównego folderu projektu!");
    EXPECT_EQ(shown[2], "Folder nadrzędny wobec wskazanego folderu znajduje się już na liście!");
    // Files: inside a listed folder refused, outside the project stops.
    dlg.ChooseFiles = [&](const AnsiString&) {
        return QStringList{QString::fromStdString((root / "site/css/a.css").string()),
                           QString::fromStdString((root / "site/index.html").string()), "/etc/passwd",
                           QString::fromStdString((root / "site/later.html").string())};
    };
    dlg.AddFiles(true);
    EXPECT_EQ(Entries(dlg.LST_SyncFolders), (std::vector<AnsiString>{"css/", "index.html"}));
    EXPECT_EQ(shown[3], "Na liście znajduje się już folder zawierający ten plik!");
    EXPECT_EQ(shown[4], "Wybrany plik nie należy do struktury synchronizowanego projektu!");
}

TEST_F(PublishingDialog, BuildsTheListAndKeepsTheChoicesInTheProject) {
    remote_test::Vsftpd server;
    server.Start(false);
    fs::create_directories(server.pub / "www");
    ::chmod((server.pub / "www").c_str(), 0777);
    TProjectSync sync;
    {
        TFRM_ProjectPublishing dlg(nullptr, *services, sync, name);
        dlg.Przycisk_OKClick();  // no such server yet
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), "Serwer o nazwie \"lokalny\" nie istnieje!\r\n\r\nSprawdź listę serwerów w "
                                "ustawieniach programu.");
        TFtpServerSetting def;
        def.Name = "lokalny";
        def.Hostname = "127.0.0.1";
        def.Port = server.port;
        services->servers.Add(def);
        dlg.RAD_Sync_Selected->setChecked(true);
        dlg.Przycisk_OKClick();
        EXPECT_EQ(shown.back(), "Zaznaczając opcję synchronizacji tylko wskazanych plików oraz folderów musisz określić "
                                "ich listę!");
        dlg.RAD_Sync_All->setChecked(true);
        dlg.CHK_AllowFileRemoval->setChecked(true);
        dlg.AskText = [](const QString&, const QString&, QString& value) {
            value = "stare\\";
            return true;
        };
        dlg.RAD_SyncDirection_Get->setChecked(true);
        dlg.AddFolder(false);  // a remote folder typed with a backslash
        dlg.RAD_SyncDirection_Put->setChecked(true);
        dlg.Przycisk_OKClick();
        EXPECT_EQ(dlg.result(), QDialog::Accepted) << shown.back();
        EXPECT_EQ(shown.back().rfind("Włączyłeś opcję usuwania plików", 0), 0u);
    }
    std::vector<std::string> actions;
    for (const TProjectSyncItem& i : sync.Items) actions.push_back(std::to_string(i.Action) + " " + i.RemotePath);
    EXPECT_EQ(actions, (std::vector<std::string>{"1 /pub/www/css", "5 /pub/www/css/a.css", "5 /pub/www/index.html"}));
    EXPECT_EQ(sync.ForbiddenItems, std::vector<AnsiString>{"stare/"});
    EXPECT_TRUE(sync.AllowFileRemoval);
    const projects::TProject* p = projects::ProjectList().FindProject(name);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->Sync_AllowFileRemoval);
    EXPECT_EQ(p->Sync_ForbiddenList, "$stare/\r\n");
    EXPECT_EQ(p->LastUsedPublishing, 0);
    server.Stop();
}

TEST_F(PublishingDialog, TheCleanUpButtonRunsTheProjectsCleanUpCommands) {
    TProjectSync sync;
    {
        TFRM_ProjectPublishing dlg(nullptr, *services, sync, name);
        EXPECT_TRUE(dlg.BTN_CleanProject->isHidden());  // nothing to run it with
    }
    QObject owner;
    std::vector<std::string> run;
    QList<QAction*> commands;
    for (const char* kind : {"add", "bak", "tmp", "all"}) {
        auto* a = new QAction(kind, &owner);
        QObject::connect(a, &QAction::triggered, [&run, kind] { run.push_back(kind); });
        commands << a;
    }
    TFRM_ProjectPublishing::CleanupCommands = [&] { return commands; };
    TFRM_ProjectPublishing dlg(nullptr, *services, sync, name);
    TFRM_ProjectPublishing::CleanupCommands = nullptr;
    EXPECT_FALSE(dlg.BTN_CleanProject->isHidden());
    EXPECT_EQ(dlg.BTN_CleanProject->toolTip().toStdString(), "Operacje oczyszczania bieżącego projektu WWW");
    ASSERT_NE(dlg.BTN_CleanProject->menu(), nullptr);
    EXPECT_EQ(dlg.BTN_CleanProject->menu()->actions(), commands);
    dlg.BTN_CleanProject->click();  // the button itself: every kind
    dlg.BTN_CleanProject->menu()->actions()[1]->trigger();
    EXPECT_EQ(run, (std::vector<std::string>{"all", "bak"}));
}
