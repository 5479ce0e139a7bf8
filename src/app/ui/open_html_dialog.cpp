/*
 * Opens a page from the web or from an FTP server, each on its own tab of one dialog. The
 * constructor builds the widgets and fills them from the settings, and the destructor writes them
 * back however the dialog was closed. The OK button picks the route by the current tab, and the
 * dialog is accepted only when a document was opened, so after a failure the fields stay for
 * correction. While a web download runs, stopDownload_ is set and reject stops the download
 * instead of closing the dialog.
 */
#include "app/ui/open_html_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/web_open.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/settings_store.h"
#include "foundation/ui/progress_window.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// The constructor reads and the destructor writes under this section; a key renamed on one side
// only would lose its value.
constexpr const char* kSection = "Windows\\OpenHTMLF";

QString OpenHtmlDialogQ(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Holds a function, not a list, so each opening of the menu and each pick asks for the servers
// anew. It is empty until SetFtpServerChoices is called.
std::function<std::vector<TFtpServerChoice>()>& ServerChoices() {
    static std::function<std::vector<TFtpServerChoice>()> source;
    return source;
}

void Inform(const char* text) {
    documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"), documents::Txt(text));
}

} // namespace

void SetFtpServerChoices(std::function<std::vector<TFtpServerChoice>()> source) {
    ServerChoices() = std::move(source);
}

// The order matters: widgets first, then connections, then the stored values, so that setting a
// value finds its widget and handler in place.
TOpenHTMLF::TOpenHTMLF(documents::TFileObjects& list, QWidget* owner) : QDialog(owner), list_(list) {
    setObjectName("OpenHTMLF");
    setWindowTitle(OpenHtmlDialogQ("Otwarcie strony z sieci"));
    Tabs = new QTabWidget(this);
    Tabs->setObjectName("PGC_Open");
    auto* web = new QWidget(Tabs);
    web->setObjectName("DCBAR_OpenWWW");
    auto* grid = new QGridLayout;
    Edit_URL = new QLineEdit(this);
    Edit_URL->setObjectName("Edit_URL");
    chk_basic = new QCheckBox(OpenHtmlDialogQ("Użyj autoryzacji przy pobieraniu:"), this);
    chk_basic->setObjectName("chk_basic");
    LBL_User = new QLabel(OpenHtmlDialogQ("Użytkownik:"), this);
    edt_user = new QLineEdit(this);
    edt_user->setObjectName("edt_user");
    LBL_Pass = new QLabel(OpenHtmlDialogQ("Hasło:"), this);
    edt_pass = new QLineEdit(this);
    edt_pass->setObjectName("edt_pass");
    edt_pass->setEchoMode(QLineEdit::Password);
    CHK_RememberPass_HTTP = new QCheckBox(OpenHtmlDialogQ("Pamiętaj hasło"), this);
    CHK_RememberPass_HTTP->setObjectName("CHK_RememberPass_HTTP");
    grid->addWidget(new QLabel(OpenHtmlDialogQ("Adres URL:"), this), 0, 0);
    grid->addWidget(Edit_URL, 0, 1);
    grid->addWidget(chk_basic, 1, 0, 1, 2);
    grid->addWidget(LBL_User, 2, 0);
    grid->addWidget(edt_user, 2, 1);
    grid->addWidget(LBL_Pass, 3, 0);
    grid->addWidget(edt_pass, 3, 1);
    grid->addWidget(CHK_RememberPass_HTTP, 4, 1);
    auto* note = new QLabel(OpenHtmlDialogQ("Strony otwarte w ten sposób można zapisać tylko na dysku lokalnym. Pliki na serwerze "
                              "edytuje się przez panel plików zdalnych."),
                            this);
    note->setWordWrap(true);
    auto* webLayout = new QVBoxLayout(web);
    // The fields above were created under the dialog; adding their grid to this layout moves them
    // onto the web page.
    webLayout->addLayout(grid);
    webLayout->addWidget(note);
    webLayout->addStretch(1);
    // The web page must stay at index 0 and FTP at 1: the OK handler and the stored
    // ActivePageIndex count on these numbers.
    Tabs->addTab(web, OpenHtmlDialogQ("Z WWW (tylko do odczytu)"));

    auto* ftp = new QWidget(Tabs);
    ftp->setObjectName("DCBAR_OpenFTP");
    auto* ftpGrid = new QGridLayout(ftp);
    EDT_HostAdr = new QLineEdit(ftp);
    EDT_HostAdr->setObjectName("EDT_HostAdr");
    SPN_FTPPort = new QSpinBox(ftp);
    SPN_FTPPort->setObjectName("SPN_FTPPort");
    // The box clamps whatever is set later, from the settings or from the server list: 0 becomes 1
    // and 40000 becomes 32000.
    SPN_FTPPort->setRange(1, 32000);
    EDT_UserName = new QLineEdit(ftp);
    EDT_UserName->setObjectName("EDT_UserName");
    EDT_Password = new QLineEdit(ftp);
    EDT_Password->setObjectName("EDT_Password");
    EDT_Password->setEchoMode(QLineEdit::Password);
    EDT_FtpPath = new QLineEdit(ftp);
    EDT_FtpPath->setObjectName("EDT_FtpPath");
    CHK_RememberPass_FTP = new QCheckBox(OpenHtmlDialogQ("Pamiętaj dane logowania"), ftp);
    CHK_RememberPass_FTP->setObjectName("CHK_RememberPass_FTP");
    BTN_FTP_ServersList = new QToolButton(ftp);
    BTN_FTP_ServersList->setObjectName("BTN_FTP_ServersList");
    BTN_FTP_ServersList->setText(OpenHtmlDialogQ("Lista serwerów FTP"));
    BTN_FTP_ServersList->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The button has no action of its own, so a press opens the menu at once.
    BTN_FTP_ServersList->setPopupMode(QToolButton::InstantPopup);
    PMNU_ServerListT = new QMenu(BTN_FTP_ServersList);
    PMNU_ServerListT->setObjectName("PMNU_ServerListT");
    PMNU_ServerListT->setToolTipsVisible(true);
    BTN_FTP_ServersList->setMenu(PMNU_ServerListT);
    // The menu is filled just before it shows, so it needs no update when the servers change.
    connect(PMNU_ServerListT, &QMenu::aboutToShow, this, [this] { PMNU_ServerListTPopup(); });
    ftpGrid->addWidget(new QLabel(OpenHtmlDialogQ("Adres serwera:"), ftp), 0, 0);
    ftpGrid->addWidget(EDT_HostAdr, 0, 1);
    ftpGrid->addWidget(BTN_FTP_ServersList, 0, 2);
    ftpGrid->addWidget(new QLabel(OpenHtmlDialogQ("Port:"), ftp), 1, 0);
    ftpGrid->addWidget(SPN_FTPPort, 1, 1, Qt::AlignLeft);
    ftpGrid->addWidget(new QLabel(OpenHtmlDialogQ("Użytkownik:"), ftp), 2, 0);
    ftpGrid->addWidget(EDT_UserName, 2, 1);
    ftpGrid->addWidget(new QLabel(OpenHtmlDialogQ("Hasło:"), ftp), 3, 0);
    ftpGrid->addWidget(EDT_Password, 3, 1);
    ftpGrid->addWidget(new QLabel(OpenHtmlDialogQ("Ścieżka pliku:"), ftp), 4, 0);
    ftpGrid->addWidget(EDT_FtpPath, 4, 1, 1, 2);
    ftpGrid->addWidget(CHK_RememberPass_FTP, 5, 1);
    ftpGrid->setRowStretch(6, 1);
    Tabs->addTab(ftp, OpenHtmlDialogQ("Otwórz z FTP"));
    Przycisk_OK = new QPushButton(OpenHtmlDialogQ("&Otwórz"), this);
    Przycisk_OK->setObjectName("Przycisk_OK");
    Przycisk_OK->setDefault(true);
    Przycisk_Anuluj = new QPushButton(OpenHtmlDialogQ("&Anuluj"), this);
    Przycisk_Anuluj->setObjectName("Przycisk_Anuluj");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Przycisk_OK);
    buttons->addWidget(Przycisk_Anuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs);
    layout->addLayout(buttons);

    connect(chk_basic, &QCheckBox::toggled, this, [this] { chk_basicClick(); });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    // Calls the virtual reject, so this button also obeys the rule that a running download is
    // stopped first.
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);

    Edit_URL->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "Http_URL", "")));
    edt_user->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "Http_User", "")));
    CHK_RememberPass_HTTP->setChecked(foundation::ReadSettingBool(kSection, "RememberPass_HTTP", false));
    // The box must be set before this test: a stored password is read only when the user chose to
    // have it remembered.
    if (CHK_RememberPass_HTTP->isChecked())
        edt_pass->setText(platform::AnsiToQString(foundation::ReadSettingProtected(kSection, "Http_Pass", "")));
    chk_basic->setChecked(foundation::ReadSettingBool(kSection, "Http_Basic", false));
    // setChecked sends toggled only on a change. With a stored false the box stays as it was, no
    // signal comes, and the fields would remain enabled without this call.
    chk_basicClick();
    EDT_HostAdr->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "FTP_HostAdr", "")));
    // 21 is the standard FTP port.
    SPN_FTPPort->setValue(foundation::ReadSettingInteger(kSection, "FTP_Port", 21));
    EDT_UserName->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "FTP_User", "")));
    CHK_RememberPass_FTP->setChecked(foundation::ReadSettingBool(kSection, "RememberPass_FTP", false));
    if (CHK_RememberPass_FTP->isChecked())
        EDT_Password->setText(platform::AnsiToQString(foundation::ReadSettingProtected(kSection, "FTP_Pass", "")));
    EDT_FtpPath->setText(platform::AnsiToQString(foundation::ReadSettingString(kSection, "FTP_Path", "")));
    // Anything but 1 opens the web tab, so an odd stored index such as -1 or 7 selects a page that
    // exists.
    Tabs->setCurrentIndex(foundation::ReadSettingInteger(kSection, "ActivePageIndex", 0) == 1 ? 1 : 0);
}

// The child widgets are still alive here, since the base class deletes them after this body; that
// is why their texts can still be read. Cancelled dialogs save their fields too. No exception may
// leave a destructor, as it would end the program, hence the catch of everything.
TOpenHTMLF::~TOpenHTMLF() {
    try {
        const bool remember = CHK_RememberPass_HTTP->isChecked();
        const bool rememberFtp = CHK_RememberPass_FTP->isChecked();
        foundation::WriteSettingsAtomically([&] {
            foundation::WriteSettingInteger(kSection, "ActivePageIndex", Tabs->currentIndex());
            foundation::WriteSettingString(kSection, "Http_URL", platform::QStringToAnsi(Edit_URL->text()));
            foundation::WriteSettingBool(kSection, "Http_Basic", chk_basic->isChecked());
            foundation::WriteSettingString(kSection, "Http_User", platform::QStringToAnsi(edt_user->text()));
            foundation::WriteSettingBool(kSection, "RememberPass_HTTP", remember);
            // With the box unticked an empty string replaces the stored password, so unticking it
            // is how the user makes the program forget. The FTP password below follows the same
            // rule.
            foundation::WriteSettingProtected(kSection, "Http_Pass",
                                              remember ? platform::QStringToAnsi(edt_pass->text()) : std::string());
            foundation::WriteSettingString(kSection, "FTP_HostAdr", platform::QStringToAnsi(EDT_HostAdr->text()));
            foundation::WriteSettingInteger(kSection, "FTP_Port", SPN_FTPPort->value());
            foundation::WriteSettingString(kSection, "FTP_User", platform::QStringToAnsi(EDT_UserName->text()));
            foundation::WriteSettingString(kSection, "FTP_Path", platform::QStringToAnsi(EDT_FtpPath->text()));
            foundation::WriteSettingBool(kSection, "RememberPass_FTP", rememberFtp);
            foundation::WriteSettingProtected(kSection, "FTP_Pass",
                                              rememberFtp ? platform::QStringToAnsi(EDT_Password->text()) : std::string());
        });
    } catch (...) {
        // The settings stay as they were.
    }
}

// Only enables or disables; the texts stay in the fields. They are still saved and still passed to
// BuildWebRequest, which gets the box's state as a separate argument.
void TOpenHTMLF::chk_basicClick() {
    const bool on = chk_basic->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_User, edt_user, LBL_Pass, edt_pass, CHK_RememberPass_HTTP})
        w->setEnabled(on);
}

// Any index other than 1 goes to the web. Neither route closes the dialog here: each calls accept
// itself after a success. When the connection is missing, the FTP route is not started and the
// dialog stays open.
void TOpenHTMLF::Przycisk_OKClick() {
    // The web download asks about the connection itself.
    if (Tabs->currentIndex() != 1) OpenWebPage();
    else if (!documents::InternetConnectionMissing()) OpenFtpFile();
}

// Completes the address, builds the request and downloads it, in that order. The first two steps
// return early with a message and the focus on the address field.
void TOpenHTMLF::OpenWebPage() {
    const AnsiString address = CompleteWebAddress(platform::QStringToAnsi(Edit_URL->text()));
    if (address.empty()) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Podaj adres URL strony, którą chcesz otworzyć."));
        Edit_URL->setFocus();
        return;
    }
    // The completed address goes back into the field, so the user sees what is really opened and
    // the destructor saves that form.
    Edit_URL->setText(platform::AnsiToQString(address));
    TWebRequest request;
    if (!BuildWebRequest(address, chk_basic->isChecked(), platform::QStringToAnsi(edt_user->text()),
                         platform::QStringToAnsi(edt_pass->text()), request)) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Nieprawidłowy adres URL!"));
        Edit_URL->setFocus();
        return;
    }
    // The download runs with a busy window whose Stop (or Escape) ends it.
    foundation::TBusyDlg busy(this);
    busy.SetLine1(OpenHtmlDialogQ("Pobieranie pliku..."));
    busy.SetLine2(platform::AnsiToQString(address));
    busy.SetAutoProgress(true);
    busy.show();
    // Lets reject reach the busy window, which is a local of this method. The lambda holds a
    // reference to it and must not outlive it.
    stopDownload_ = [&busy] { busy.Stopped = true; };
    // The poll joins two ways to stop: Stopped, which reject sets through stopDownload_, and the
    // busy window's own request.
    const bool opened = OpenWebDocument(list_, request, [&busy] { return busy.Stopped || busy.StopRequested(); });
    // Cleared before the busy window is destroyed. Left set, the next Cancel would write to a dead
    // object, and the dialog could no longer be closed that way.
    stopDownload_ = nullptr;
    busy.hide();
    // After a failed or stopped download the dialog stays open with its fields as they are.
    if (opened) accept();
}

// Escape, the window's close button and Cancel all come here. During a download they only mark it
// as stopped, and the download ends when it next polls; closing at once would end the dialog while
// OpenWebPage is still running on it. A second press then closes it.
void TOpenHTMLF::reject() {
    if (stopDownload_) {
        stopDownload_();
        return;
    }
    QDialog::reject();
}

} // namespace app

namespace app {

// Gathers the fields, has them checked and completed, and opens the file through the document
// list. Each problem found gives a message and puts the focus on the field to fill in, with the
// dialog left open.
void TOpenHTMLF::OpenFtpFile() {
    TFtpAddress address;
    address.host = platform::QStringToAnsi(EDT_HostAdr->text());
    address.port = SPN_FTPPort->value();
    address.user = platform::QStringToAnsi(EDT_UserName->text());
    address.password = platform::QStringToAnsi(EDT_Password->text());
    address.path = platform::QStringToAnsi(EDT_FtpPath->text());
    switch (CompleteFtpAddress(address)) {
    case TFtpAddressProblem::NoHost:
        Inform("Podaj adres serwera FTP, z którego chcesz otworzyć stronę!");
        EDT_HostAdr->setFocus();
        return;
    // One answer covers both the user and the password: the focus goes to the user name if that is
    // empty, otherwise to the password.
    case TFtpAddressProblem::NoAccount:
        Inform("Podaj nazwę użytkownika i hasło dostępu do serwera FTP, z którego chcesz otworzyć stronę!");
        (address.user.empty() ? EDT_UserName : EDT_Password)->setFocus();
        return;
    case TFtpAddressProblem::NoPath:
        Inform("Podaj ścieżkę dostępu do pliku, który chcesz otworzyć z serwera FTP!");
        EDT_FtpPath->setFocus();
        return;
    case TFtpAddressProblem::None:
        break;
    }
    // CompleteFtpAddress may change the path, so the field shows the one that is used.
    EDT_FtpPath->setText(platform::AnsiToQString(address.path));
    if (list_.OpenDocument(FtpDocumentUrl(address), true)) accept();
}

void TOpenHTMLF::PMNU_ServerListTPopup() {
    // Deletes the items of the last opening; without it every opening would add the whole list
    // again.
    PMNU_ServerListT->clear();
    // Calling an empty std::function throws, so without a source the menu just stays empty.
    if (!ServerChoices()) return;
    for (const TFtpServerChoice& server : ServerChoices()()) {
        const QString name = platform::AnsiToQString(server.name);
        QAction* item = PMNU_ServerListT->addAction(name);
        item->setToolTip(OpenHtmlDialogQ("Przypisanie danych serwera") + " \"" + name + "\"");
        // The name is copied into the lambda, because the server in the loop is gone by the time
        // the item is clicked.
        connect(item, &QAction::triggered, this, [this, name = server.name] { PMNU_ServersList_ItemClick(name); });
    }
}

// Finds the server by name in a freshly fetched list rather than using data kept from when the
// menu was filled. With two servers of the same name the first one wins. Only the fields are
// filled in; nothing is opened until OK is pressed, and the file path is left as it is.
void TOpenHTMLF::PMNU_ServersList_ItemClick(const AnsiString& name) {
    const std::vector<TFtpServerChoice> servers = ServerChoices() ? ServerChoices()() : std::vector<TFtpServerChoice>();
    for (const TFtpServerChoice& server : servers) {
        if (server.name != name) continue;
        EDT_HostAdr->setText(platform::AnsiToQString(server.host));
        SPN_FTPPort->setValue(server.port);
        EDT_UserName->setText(platform::AnsiToQString(server.user));
        EDT_Password->setText(platform::AnsiToQString(server.password));
        return;
    }
    // Reached when the list no longer has the name, for instance when the server was removed after
    // the menu was filled, or when there is no source.
    Inform("Serwer o takiej nazwie nie istnieje!");
}

} // namespace app
