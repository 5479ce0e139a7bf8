// The server properties dialog (ports by encryption, the OK checks, what it loads and saves)
// and the connection check of the server list against a real vsftpd.
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "remote/remote_text.h"
#include "remote/server_check.h"
#include "remote/ui/server_properties_dialog.h"
#include "test_servers.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>

using namespace remote;
using namespace remote::ui;

namespace {

// The server dialog is never run as a window here: tests fill its fields and call CheckAndAccept
// themselves. The runner therefore meets only message boxes, which is what its static_cast relies
// on. A test that runs another kind of dialog would need a type check there.
class ServerDialog : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        platform::SetModalRunner([this](QDialog& d) {
            auto& box = static_cast<foundation::TTaskDialog&>(d);
            shown.push_back(box.Content().toStdString());
            box.Button(0)->click();  // Yes / OK
            return d.result();
        });
    }
    // The runner writes to shown, so it must be gone before the fixture is.
    void TearDown() override { platform::SetModalRunner({}); }
    std::vector<std::string> shown;
};

} // namespace

TEST_F(ServerDialog, EncryptionChoosesThePortAndTheDataBox) {
    TFRM_FtpServer dlg(nullptr);
    EXPECT_FALSE(dlg.CHK_EncryptData->isEnabled());
    dlg.LST_Encryption->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user. The
    // signal is sent by hand to get the port and the data box updated.
    emit dlg.LST_Encryption->activated(2);
    EXPECT_EQ(dlg.EDT_FTP_Port->text(), "990");
    EXPECT_TRUE(dlg.CHK_EncryptData->isEnabled());
    dlg.LST_Encryption->setCurrentIndex(0);
    emit dlg.LST_Encryption->activated(0);
    EXPECT_EQ(dlg.EDT_FTP_Port->text(), "21");
    EXPECT_FALSE(dlg.CHK_EncryptData->isEnabled());

    TFtpServerSetting s;
    s.Name = "tls";
    s.Hostname = "example.org";
    // Differs from 990, which choosing this encryption by hand would fill in, so the check shows
    // that loading keeps the stored port.
    s.Port = 2121;
    // One number holds both choices: it loads as encryption entry 2 with the data box ticked, and
    // saving joins them into 6 again.
    s.SecurityMode = 6;
    s.PreviewMappings = {"/www=http://example.org"};
    TFRM_FtpServer edit(nullptr);
    edit.LoadFromServerSetting(s);
    EXPECT_EQ(edit.LST_Encryption->currentIndex(), 2);
    EXPECT_TRUE(edit.CHK_EncryptData->isChecked());
    EXPECT_EQ(edit.EDT_FTP_Port->text(), "2121");
    // Saved into an empty setting, so the equal values can only have come from the dialog.
    TFtpServerSetting back;
    edit.SaveToServerSetting(back);
    EXPECT_EQ(back.SecurityMode, 6);
    EXPECT_EQ(back.Port, 2121);
    EXPECT_EQ(back.PreviewMappings, s.PreviewMappings);

    // WebDAV hides the mappings and keeps those stored.
    TFRM_FtpServer dav(nullptr);
    dav.SetDavMode();
    EXPECT_EQ(dav.EDT_FTP_Port->text(), "80");
    EXPECT_FALSE(dav.Pages->isTabVisible(3));
    TFtpServerSetting davSetting;
    davSetting.IsDav = true;
    // Already present in the setting being saved to. The dialog offers no page for it in this
    // mode, so saving must leave it as it is.
    davSetting.PreviewMappings = {"/a=http://a"};
    dav.SaveToServerSetting(davSetting);
    EXPECT_EQ(davSetting.PreviewMappings, std::vector<AnsiString>{"/a=http://a"});
    EXPECT_TRUE(davSetting.IsDav);
}

TEST_F(ServerDialog, OkChecksTheFieldsInOrder) {
    TFRM_FtpServer dlg(nullptr);
    // Checking stops at the first field that fails, so an empty form yields one message, about the
    // name.
    EXPECT_FALSE(dlg.CheckAndAccept());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Pole \"Przyjazna nazwa\" powinno być wypełnione!");

    dlg.EDT_FriendlyName->setText("moj");
    // The field is tidied before the port is judged: the scheme and the slashes go and the letter
    // case stays, even though the check as a whole fails.
    dlg.EDT_HostAdr->setText("ftp://Example.org/www/");
    // Above 65535, the highest port number. A number out of range is refused, while text that is
    // no number falls back to the default.
    dlg.EDT_FTP_Port->setText("70000");
    EXPECT_FALSE(dlg.CheckAndAccept());
    EXPECT_EQ(dlg.EDT_HostAdr->text(), "Example.orgwww");
    EXPECT_EQ(shown.back(), "Pole \"Port\" zawiera nieprawidłową wartość!");

    dlg.EDT_FTP_Port->setText("abc");  // no number: the default port
    // A blank at each end, and each gets its own question. The first button agrees to remove it.
    dlg.EDT_Password->setText(" tajne ");
    dlg.OnNameExists = [](const AnsiString& name) { return name == "moj"; };
    shown.clear();
    EXPECT_FALSE(dlg.CheckAndAccept());
    ASSERT_EQ(shown.size(), 3u);  // two blanks asked about (and removed), then the name
    EXPECT_EQ(shown[2], "Serwer o nazwie \"moj\" już istnieje.\r\n\r\nWybierz inną nazwę!");
    EXPECT_EQ(dlg.EDT_Password->text(), "tajne");
    // Without the callback no name counts as taken, so the same fields now pass.
    dlg.OnNameExists = nullptr;
    EXPECT_TRUE(dlg.CheckAndAccept());
    TFtpServerSetting s;
    dlg.SaveToServerSetting(s);
    EXPECT_EQ(s.Port, 21);
    EXPECT_EQ(s.Password, "tajne");
    EXPECT_EQ(s.SecurityMode, 0);

    // SFTP with a key needs the key file.
    TFRM_FtpServer sftp(nullptr);
    sftp.SetSftpMode();
    EXPECT_EQ(sftp.EDT_FTP_Port->text(), "22");
    sftp.EDT_FriendlyName->setText("s");
    sftp.EDT_HostAdr->setText("h");
    // Entry 1 is the key. The password field is switched off, and with no key file chosen the
    // check fails even though name and host are filled in.
    sftp.CMB_SftpAuthMode->setCurrentIndex(1);
    EXPECT_FALSE(sftp.EDT_Password->isEnabled());
    EXPECT_FALSE(sftp.CheckAndAccept());
    EXPECT_EQ(shown.back(), "Select private key file for SFTP key authentication.");
    // Backslashes become slashes and the closing one is dropped. A single name gets a leading
    // slash, so "www\" gives "/www", while a path with a slash inside keeps its beginning.
    EXPECT_EQ(NormalizeMappingPath("www\\docs\\"), "www/docs");
    EXPECT_EQ(NormalizeMappingPath("www\\"), "/www");
    EXPECT_EQ(NormalizeMappingPath("a/b/"), "a/b");
}

TEST_F(ServerDialog, ConnectionCheckRecordsTheOutcomeWithoutThePassword) {
    remote_test::Vsftpd server;
    server.Start(false);
    TFtpServerSetting ok;
    ok.Name = "local";
    ok.Hostname = "127.0.0.1";
    ok.Port = server.port;
    ok.Username = "anonymous";
    ok.Password = "guest@";
    // The outcome comes back twice, as the result and as text in the setting's ConnectionStatus.
    EXPECT_EQ(CheckServerConnection(ok, {}), ServerCheckResult::Connected);
    EXPECT_EQ(ok.ConnectionStatus, Txt("OK, połączono poprawnie"));

    // The copy also carries the "OK" status of the first check, so the failed one has to overwrite
    // it.
    TFtpServerSetting bad = ok;
    bad.Username = "nobody-here";
    bad.Password = "sekretne-haslo";
    EXPECT_EQ(CheckServerConnection(bad, {}), ServerCheckResult::Failed);
    // rfind from position 0 tests for a prefix: the text must begin with the error word, while
    // what follows is left open.
    EXPECT_EQ(bad.ConnectionStatus.rfind(Txt("Błąd: "), 0), 0u) << bad.ConnectionStatus;
    EXPECT_EQ(bad.ConnectionStatus.find("sekretne-haslo"), std::string::npos);
    server.Stop();
}
