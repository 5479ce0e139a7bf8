// The open-from-web dialog's FTP tab against a real vsftpd on 127.0.0.1: the file opened as
// a remote document through the window's File menu, the fields it asks for, the list of
// defined servers and the remembered account.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <filesystem>
#include <gtest/gtest.h>

#include "app/ui/main_window.h"
#include "app/ui/open_html_dialog.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"
#include "remote/document_transfer.h"
#include "remote/server_definitions.h"
#include "test_servers.h"

namespace {

namespace fs = std::filesystem;
using remote_test::Vsftpd;

constexpr const char* kSection = "Windows\\OpenHTMLF";
// One server serves the whole suite: made in SetUpTestSuite, stopped and deleted in
// TearDownTestSuite. The tests only read its port and write into its folder.
Vsftpd* gServer = nullptr;

class OpenFromFtp : public vorlan::test::IsolatedTest {
protected:
    static void SetUpTestSuite() {
        gServer = new Vsftpd;
        // The dialog's port field stops at 32000.
        gServer->wantedPort = remote_test::FreePortBelow(32000);
        // The port is settled before the start. A server on 40000 could not be reached through the
        // dialog, whose field would turn the number into 32000.
        gServer->Start(false);
    }
    static void TearDownTestSuite() {
        gServer->Stop();
        delete gServer;
        gServer = nullptr;
    }
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::Ask_internet_connected = 2;
        // Messages are collected in order instead of being shown, so tests can count them. The
        // hook captures this fixture, hence its removal in TearDown.
        documents::SetMessageHook([this](documents::TMessageKind, const std::string&, const std::string& text) {
            messages.push_back(text);
        });
        // The engine is given the address of the fixture's server list, so it must not be used
        // after the fixture is gone; TearDown withdraws it from the document routines.
        engine = std::make_shared<remote::TRemoteDocumentTransfer>(&servers, nullptr, remote::TRemoteDocumentUi{});
        documents::SetRemoteDocuments(engine);
        remote_test::WriteText(gServer->pub / "page.html", "<p>from ftp</p>\r\n");
    }
    void TearDown() override {
        documents::SetRemoteDocuments(nullptr);
        documents::SetMessageHook({});
        app::SetFtpServerChoices({});
        platform::SetModalRunner({});
        // The document list is shared by the whole process, so what one test opened would be
        // counted by the next. Removal goes from the end: with three documents the indexes are 2,
        // 1, 0.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
    }
    // Fills the FTP page, index 1, without pressing OK; the caller does that with
    // Przycisk_OKClick. A port above the field's limit is cut down to it.
    static void FillFtp(app::TOpenHTMLF& d, const char* host, int port, const char* user, const char* password,
                        const char* path) {
        d.Tabs->setCurrentIndex(1);
        d.EDT_HostAdr->setText(host);
        d.SPN_FTPPort->setValue(port);
        d.EDT_UserName->setText(user);
        d.EDT_Password->setText(password);
        d.EDT_FtpPath->setText(path);
    }
    std::vector<std::string> messages;
    remote::TFtpServersList servers;
    // Declared after servers, so it is destroyed first and this reference never outlasts the list
    // it points to.
    std::shared_ptr<remote::TRemoteDocumentTransfer> engine;
};

TEST_F(OpenFromFtp, TheFileMenuOpensAFileFromTheServerAndKeepsNoPassword) {
    app::TMainFormx window;
    // The runner works inside the trigger call below, so by the time that returns the dialog has
    // been filled, confirmed and answered.
    platform::SetModalRunner([](QDialog& dialog) {
        auto* d = dynamic_cast<app::TOpenHTMLF*>(&dialog);
        if (!d) return static_cast<int>(QDialog::Rejected);
        // A host typed with its scheme and a path without its leading slash.
        FillFtp(*d, " ftp://127.0.0.1 ", gServer->port, "anonymous", "gosc", "pub/page.html");
        d->Przycisk_OKClick();
        // Pressing OK writes the corrected path back into the field, and the corrected form is
        // also what the settings keep.
        EXPECT_EQ(d->EDT_FtpPath->text(), "/pub/page.html");
        return d->result();
    });
    window.Action("MainMenu_OpenWeb")->trigger();
    auto& list = documents::FileObjects();
    ASSERT_EQ(list.GetCount(), 1) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(list.GetFileName(0), "ftp://anonymous@127.0.0.1:" + std::to_string(gServer->port) + "/pub/page.html");
    // rfind from position 0 matches only at the start, so the line ending after the paragraph is
    // not compared.
    EXPECT_EQ(list.GetText(0).rfind("<p>from ftp</p>", 0), 0u);
    EXPECT_EQ(foundation::ReadSettingInteger(kSection, "ActivePageIndex", 0), 1);
    EXPECT_EQ(foundation::ReadSettingString(kSection, "FTP_User", ""), "anonymous");
    EXPECT_EQ(foundation::ReadSettingInteger(kSection, "FTP_Port", 0), gServer->port);
    EXPECT_EQ(foundation::ReadSettingString(kSection, "FTP_Path", ""), "/pub/page.html");
    // The fallback is "x", so an empty answer cannot be the fallback.
    EXPECT_EQ(foundation::ReadSettingProtected(kSection, "FTP_Pass", "x"), "");
}

TEST_F(OpenFromFtp, AMissingFileIsReportedAndTheDialogStaysOpen) {
    documents::TFileObjects list;
    // The dialog is built directly on a local list and never run modally, so its result shows what
    // the OK handler alone did.
    app::TOpenHTMLF d(list);
    FillFtp(d, "127.0.0.1", gServer->port, "anonymous", "gosc", "/pub/gone.html");
    d.Przycisk_OKClick();
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("550"), std::string::npos) << messages[0];  // the server's refusal
}

TEST_F(OpenFromFtp, MissingFieldsAreAskedForOneAtATime) {
    struct Case {
        const char *host, *user, *password, *path, *message;
    };
    // Each row lacks one thing. Spaces alone count as missing for the host and the path, and a
    // missing user name and a missing password share one message.
    const Case cases[] = {
        {" ", "u", "p", "/a", "Podaj adres serwera FTP, z którego chcesz otworzyć stronę!"},
        {"h", "u", "", "/a",
         "Podaj nazwę użytkownika i hasło dostępu do serwera FTP, z którego chcesz otworzyć stronę!"},
        {"h", "", "p", "/a",
         "Podaj nazwę użytkownika i hasło dostępu do serwera FTP, z którego chcesz otworzyć stronę!"},
        {"h", "u", "p", "  ", "Podaj ścieżkę dostępu do pliku, który chcesz otworzyć z serwera FTP!"},
    };
    for (const Case& c : cases) {
        // The collected messages outlive each row; without this the second row would find two
        // instead of one.
        messages.clear();
        documents::TFileObjects list;
        app::TOpenHTMLF d(list);
        FillFtp(d, c.host, 21, c.user, c.password, c.path);
        d.Przycisk_OKClick();
        ASSERT_EQ(messages.size(), 1u) << c.message;
        EXPECT_EQ(messages[0], documents::Txt(c.message));
        EXPECT_EQ(list.GetCount(), 0);
    }
}

// Three dialogs follow one another, each built from the settings the one before left behind. OK is
// never pressed, so the fields have to be stored by the time a dialog is destroyed, and the inner
// scopes mark those moments.
TEST_F(OpenFromFtp, TheServerListFillsTheFieldsAndTheAccountIsRememberedOnlyWhenAsked) {
    app::SetFtpServerChoices([] {
        return std::vector<app::TFtpServerChoice>{{"Strona", "ftp.example.com", 2121, "ann", "s3cret"},
                                                  {"Inny", "other.example.com", 21, "bob", "pw"}};
    });
    documents::TFileObjects list;
    {
        app::TOpenHTMLF d(list);
        d.Tabs->setCurrentIndex(1);
        // The handler builds the menu from the server choices, so the actions are read only after
        // it has run.
        d.PMNU_ServerListTPopup();
        const QList<QAction*> items = d.PMNU_ServerListT->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), "Strona");
        EXPECT_EQ(items[1]->toolTip(), QString::fromUtf8("Przypisanie danych serwera \"Inny\""));
        items[0]->trigger();
        EXPECT_EQ(d.EDT_HostAdr->text(), "ftp.example.com");
        EXPECT_EQ(d.SPN_FTPPort->value(), 2121);
        EXPECT_EQ(d.EDT_UserName->text(), "ann");
        EXPECT_EQ(d.EDT_Password->text(), "s3cret");
        // A name that is not among the choices gives one message and leaves the fields alone: the
        // next dialog still finds the first server's host.
        d.PMNU_ServersList_ItemClick("Usunięty");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], documents::Txt("Serwer o takiej nazwie nie istnieje!"));
        d.SPN_FTPPort->setValue(40000);
        EXPECT_EQ(d.SPN_FTPPort->value(), 32000);
        d.CHK_RememberPass_FTP->setChecked(true);
    }
    {
        app::TOpenHTMLF d(list);
        EXPECT_EQ(d.Tabs->currentIndex(), 1);
        EXPECT_EQ(d.EDT_Password->text(), "s3cret");
        EXPECT_EQ(d.EDT_HostAdr->text(), "ftp.example.com");
        // Unticking the box makes this dialog drop the stored password when it goes, while the
        // user name stays.
        d.CHK_RememberPass_FTP->setChecked(false);
    }
    EXPECT_EQ(foundation::ReadSettingProtected(kSection, "FTP_Pass", "x"), "");
    EXPECT_EQ(foundation::ReadSettingString(kSection, "FTP_User", ""), "ann");
    app::TOpenHTMLF d(list);
    EXPECT_EQ(d.EDT_Password->text(), "");
}

} // namespace
