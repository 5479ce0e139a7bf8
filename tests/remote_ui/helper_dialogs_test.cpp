// The permissions dialog, the server search and the overwrite question of a queue upload
// onto a file the server already has (against a real vsftpd).
#include <chrono>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/remote_services.h"
#include "test_servers.h"

using namespace remote;
using namespace remote::ui;

TEST(HelperDialogs, AConnectionsQuestionShowsItsTextsHidesASecretAndGivesTheAnswerInAnsi) {
    for (const bool secret : {true, false}) {
        // The runner stands in for showing the dialog: it receives the dialog, fills it in and
        // returns the result code the caller will see. It is global, so each test that sets one
        // resets it with {} at the end.
        platform::SetModalRunner([secret](QDialog& d) {
            // A cast to a reference throws when the dialog is of another type, so a wrong dialog
            // cannot pass unnoticed.
            auto& dialog = dynamic_cast<QInputDialog&>(d);
            EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Hasło"));
            EXPECT_EQ(dialog.labelText(), QString::fromUtf8("Podaj hasło użytkownika jan:"));
            EXPECT_EQ(dialog.textEchoMode(), secret ? QLineEdit::Password : QLineEdit::Normal);
            dialog.setTextValue(QString::fromUtf8("zażółć"));
            return static_cast<int>(QDialog::Accepted);
        });
        // The function takes and returns ANSI bytes while Qt holds Unicode, so the texts are
        // converted on the way in and the expected answer is converted for the comparison.
        AnsiString answer;
        EXPECT_TRUE(AskConnectionAnswer(nullptr, platform::QStringToAnsi(QString::fromUtf8("Hasło")),
                                        platform::QStringToAnsi(QString::fromUtf8("Podaj hasło użytkownika jan:")), secret,
                                        answer));
        EXPECT_EQ(answer, platform::QStringToAnsi(QString::fromUtf8("zażółć")));
    }
    platform::SetModalRunner([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    // On cancel the caller's variable must keep its old value, which is why it starts non-empty.
    AnsiString answer = "kept";
    EXPECT_FALSE(AskConnectionAnswer(nullptr, "x", "y", true, answer));
    EXPECT_EQ(answer, "kept");
    platform::SetModalRunner({});
}

TEST(HelperDialogs, PermissionsReadAndGiveTheCode) {
    TCHModDlg dlg(nullptr);
    // Each group of three adds 4, 2 and 1: "rw-r-----" is 4+2, 4 and 0, so 640. The text must be
    // exactly the nine letters; with the leading type letter of a listing no box gets set.
    const std::pair<const char*, const char*> cases[] = {
        {"rwxr-xr-x", "755"}, {"---------", "000"}, {"rw-r-----", "640"}, {"drwxr-xr-x", "000"}};
    for (const auto& [text, code] : cases) {
        // Boxes left over from the previous case would hide that the ten-letter text sets none.
        for (QCheckBox* b : dlg.Boxes) b->setChecked(false);
        dlg.SetPermissions(text);
        EXPECT_EQ(dlg.GetNumericCode(), code) << text;
    }
    dlg.SetPermissions("r--r--r--");
    dlg.BTN_ReadRights->click();  // all three read boxes set: the button clears them
    EXPECT_EQ(dlg.GetNumericCode(), "000");
    dlg.Boxes[0]->setChecked(true);
    dlg.BTN_ReadRights->click();  // one set: the button sets all three
    EXPECT_EQ(dlg.GetNumericCode(), "444");
    // In manual mode the typed code wins over the boxes, which still stand at 444, and the boxes
    // are disabled.
    dlg.CHK_ManualCode->setChecked(true);
    dlg.EDT_NumCode->setText("711");
    EXPECT_EQ(dlg.ChosenCode(), "711");
    EXPECT_FALSE(dlg.Boxes[0]->isEnabled());
}

TEST(HelperDialogs, ServerSearchIgnoresCaseAndReturnsTheName) {
    TFtpServersList servers;
    for (const auto& [name, host] : {std::pair{"Sklep (nowy)", "ftp.sklep.pl"}, std::pair{"Blog", "blog.example.org"},
                                     std::pair{"Firma", "FTP.FIRMA.PL"}}) {
        TFtpServerSetting s;
        s.Name = name;
        s.Hostname = host;
        servers.Add(s);
    }
    TFTP_Server_SearchDLG dlg(nullptr, servers);
    EXPECT_EQ(dlg.LST_Servers->count(), 3);
    // The search also looks at host names: "FTP." occurs in neither server's name, but in
    // ftp.sklep.pl and FTP.FIRMA.PL, so Blog drops out.
    dlg.EDT_Search->setText("FTP.");
    // Filling the list directly keeps the check independent of when typing would refresh it.
    dlg.FillList();
    ASSERT_EQ(dlg.LST_Servers->count(), 2);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    // The key goes to the search field, not to the list, and still leads to the first match being
    // chosen.
    QApplication::sendEvent(dlg.EDT_Search, &down);
    dlg.BTN_ConnectServer->click();
    EXPECT_EQ(dlg.SelectedServer, "Sklep");  // up to the first " ("
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(HelperDialogs, AQueueUploadOntoAnExistingFileAsksFirst) {
    vorlan::test::ScopedIsolation env;
    remote_test::Vsftpd server;
    server.Start(false);
    // The test's user owns this file, but the anonymous user of the server has to write over it,
    // hence the open mode set next.
    vorlan::test::WriteFileBytes(server.pub / "strona.html", "serwer");
    ::chmod((server.pub / "strona.html").c_str(), 0666);
    // Each confirmation takes one number from the front, so there must be as many numbers as
    // questions: `front()` on an empty vector is undefined.
    std::vector<int> answers = {30, 20};  // skip, then overwrite
    std::vector<std::string> captions;
    // The lambda holds `answers` and `captions` by reference, so it must be replaced before they
    // go out of scope.
    platform::SetModalRunner([&](QDialog& d) {
        if (auto* confirm = dynamic_cast<TFTPConfirmDlg*>(&d)) {
            captions.push_back(confirm->LBL_Caption->text().toStdString());
            const int answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        }
        // Other task dialogs are answered with their first button, and any remaining kind of
        // dialog is rejected, so nothing waits for a user.
        auto* box = dynamic_cast<foundation::TTaskDialog*>(&d);
        if (box) box->Button(0)->click();
        return box ? d.result() : static_cast<int>(QDialog::Rejected);
    });
    TRemoteServices& services = InstallRemoteServices(nullptr);
    TFtpServerSetting def;
    def.Name = "lokalny";
    def.Hostname = "127.0.0.1";
    // The port is known only after `Start`, which picks a free one.
    def.Port = server.port;
    def.StartupFolder = "/pub";
    services.servers.Add(def);
    {
        // The frame uses `services`, so its block ends, and destroys it, before the services are
        // uninstalled.
        TFTP_Frame frame(nullptr, services);
        ASSERT_TRUE(frame.SelectServer("lokalny"));
        frame.BTN_FTP_ConnectClick();
        ASSERT_TRUE(frame.Connected());
        vorlan::test::WriteFileBytes(env.Home() / "strona.html", "lokalna");
        for (int round = 0; round < 2; ++round) {
            frame.QueueUploadToCurrentFolder((env.Home() / "strona.html").string());
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Events have to be processed here for the queue to advance on this thread. The wait
            // ends once nothing runs and the queue is empty; after 20 seconds it gives up, so a
            // stall becomes a failed check instead of a hang.
            while ((services.queue.Running() || services.queue.GetCount()) && std::chrono::steady_clock::now() < deadline) {
                QApplication::processEvents(QEventLoop::AllEvents, 20);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            // Round 0 answers 30 and the server's text stays; round 1 answers 20 and the local
            // text replaces it.
            EXPECT_EQ(remote_test::ReadText(server.pub / "strona.html"), round == 0 ? "serwer" : "lokalna");
        }
        frame.BTN_FTP_DisconnectClick();
    }
    // Two captions for two rounds show that each upload asked exactly once.
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_NE(captions[0].find("strona.html"), std::string::npos) << captions[0];
    UninstallRemoteServices();
    platform::SetModalRunner({});
    server.Stop();
}
