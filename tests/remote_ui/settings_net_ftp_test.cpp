// The network settings: stored values of the proxy types and lock time-outs, the proxy
// password kept protected, adding and renaming a server, and the connection check of the
// list against a real vsftpd and a port where nothing listens.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "remote/remote_text.h"
#include "remote/ui/remote_services.h"
#include "remote/ui/server_properties_dialog.h"
#include "remote/ui/settings_net_ftp.h"
#include "test_servers.h"

using namespace remote;
using namespace remote::ui;

namespace {

// The settings page is built on the installed services, so they exist before it and go after it:
// pages are locals of a test and are gone by the time TearDown runs. Server dialogs do not reach
// the runner, because tests put their own function in RunServerDialog. It only has to click the
// first button of message boxes.
class NetSettings : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        platform::SetModalRunner([](QDialog& d) {
            auto* box = dynamic_cast<foundation::TTaskDialog*>(&d);
            if (!box) return static_cast<int>(QDialog::Rejected);
            box->Button(0)->click();
            return d.result();
        });
        services = &InstallRemoteServices(nullptr);
    }
    void TearDown() override {
        UninstallRemoteServices();
        platform::SetModalRunner({});
    }
    // Keeps the order of the list, so expectations also check the order in which servers were
    // added.
    QStringList Column(const TFRM_SettingsNetFTP& page, int column) const {
        QStringList out;
        for (int i = 0; i < page.LST_FTP->topLevelItemCount(); ++i) out << page.LST_FTP->topLevelItem(i)->text(column);
        return out;
    }
    TRemoteServices* services = nullptr;
};

} // namespace

TEST_F(NetSettings, StoredValuesReadBackAndSecretsStayProtected) {
    // Stored value first, then the expected list entry. The stored numbers are not list positions:
    // 4 is entry 1 and 1 is entry 2, while 0, 5 and 7 share entry 0.
    const std::pair<int, int> modes[] = {{0, 0}, {5, 0}, {4, 1}, {1, 2}, {2, 3}, {7, 0}};
    for (const auto& [stored, item] : modes) {
        foundation::WriteSettingInteger("Main", "FTP_Proxy_Mode", stored);
        // A new page for each value, since the stored settings are read when the page is built.
        TFRM_SettingsNetFTP page(nullptr, *services);
        EXPECT_EQ(page.LST_FTP_Proxy_Type->currentIndex(), item) << stored;
    }
    // No list entry stands for 5000, so the page falls back to entry 0, and Apply then stores that
    // as -1.
    foundation::WriteSettingInteger("Main", "DAV_DefaultTimeout", 5000);
    TFRM_SettingsNetFTP page(nullptr, *services);
    EXPECT_EQ(page.LST_DAV_DefaultTimeout->currentIndex(), 0);
    page.LST_FTP_Proxy_Type->setCurrentIndex(0);
    // The password field depends on two things, the use box and the proxy type, so the box is
    // ticked before the types are compared.
    page.CHK_FTP_Proxy_Use->setChecked(true);
    EXPECT_FALSE(page.EDT_FTP_Proxy_Password->isEnabled());  // "USER login@host" needs no proxy account
    page.LST_FTP_Proxy_Type->setCurrentIndex(3);
    EXPECT_TRUE(page.EDT_FTP_Proxy_Password->isEnabled());
    page.LST_FTP_Proxy_Type->setCurrentIndex(0);
    // Type 0 has switched this field off again, yet its text is still saved by Apply.
    page.EDT_FTP_Proxy_Password->setText("haslo-proxy");
    page.Check("CHK_FTP_ShowSizeInBytes")->setChecked(true);
    // A queue that starts by itself leaves nothing to ask, so the question's box is switched off.
    page.Check("CHK_FTP_AutoQueueStart")->setChecked(true);
    EXPECT_FALSE(page.Check("CHK_FTP_AskQueueStart")->isEnabled());
    page.Apply();
    // Entry 0 is written as 5. The loop left 7 in the store, so the value must come from Apply.
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "FTP_Proxy_Mode", 0), 5);
    EXPECT_EQ(foundation::ReadSettingInteger("Main", "DAV_DefaultTimeout", 0), -1);
    EXPECT_TRUE(foundation::ReadSettingBool("Main", "FTP_ShowSizeInBytes", false));
    EXPECT_TRUE(page.ListDisplayChanged());
    // The plain read must not reveal the text, while the protected read of the same key gives it
    // back.
    EXPECT_NE(foundation::ReadSettingString("Main", "FTP_Proxy_Server_Password", ""), "haslo-proxy");
    EXPECT_EQ(foundation::ReadSettingProtected("Main", "FTP_Proxy_Server_Password", ""), "haslo-proxy");
}

TEST_F(NetSettings, ServersAreAddedRenamedAndChecked) {
    remote_test::Vsftpd server;
    server.Start(false);
    TFRM_SettingsNetFTP page(nullptr, *services, 1);
    const auto fill = [](const char* name, int port) {
        return [name, port](TFRM_FtpServer& d) {
            d.EDT_FriendlyName->setText(name);
            d.EDT_HostAdr->setText("127.0.0.1");
            d.EDT_FTP_Port->setText(QString::number(port));
            d.EDT_UserName->setText("anonymous");
            d.EDT_Password->setText("guest@");
            return d.CheckAndAccept();
        };
    };
    page.RunServerDialog = fill("dziala", server.port);
    page.AddServer(0);
    // Nothing listens on this port, so the entry is valid but its connection is bound to fail.
    page.RunServerDialog = fill("nie-dziala", remote_test::FreePort());
    page.AddServer(0);
    EXPECT_EQ(Column(page, 0), (QStringList{"dziala", "nie-dziala"}));
    // A separate list read from the store shows that adding a server saves it at once, with no
    // Apply.
    TFtpServersList stored;
    stored.LoadFromRegistry();
    EXPECT_EQ(stored.Count(), 2);

    // A second server of an existing name is refused by the dialog.
    page.RunServerDialog = fill("DZIALA", server.port);
    page.AddServer(0);
    EXPECT_EQ(services->servers.Count(), 2);

    // The selected server is remembered by name, so renaming it has to change this setting too.
    foundation::WriteSettingString("Main", "FTP_SelectedServerName", "nie-dziala");
    page.LST_FTP->setCurrentItem(page.LST_FTP->topLevelItem(1));
    // Only the name is replaced. The address and the port stay as loaded, so the renamed server
    // still fails to connect below.
    page.RunServerDialog = [](TFRM_FtpServer& d) {
        d.EDT_FriendlyName->setText("zmieniony");
        return d.CheckAndAccept();
    };
    page.EditServer();
    EXPECT_EQ(Column(page, 0), (QStringList{"dziala", "zmieniony"}));
    EXPECT_EQ(foundation::ReadSettingString("Main", "FTP_SelectedServerName", ""), "zmieniony");

    // Both servers have been tried when this returns. The outcome is read from column 4 in list
    // order, the working server first.
    page.CheckConnections();
    const QStringList status = Column(page, 4);
    EXPECT_EQ(status[0], QString::fromUtf8("OK, połączono poprawnie"));
    EXPECT_TRUE(status[1].startsWith(QString::fromUtf8("Błąd: "))) << status[1].toStdString();
    EXPECT_FALSE(status[1].contains("guest@"));
    server.Stop();
}
