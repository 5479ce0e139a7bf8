/*
 * Lets the user edit one server definition as plain FTP, DAV or SFTP. The constructor builds every
 * page for plain FTP; loading a definition switches the mode first and then fills the fields,
 * since a switch resets the port and the encryption list. The OK button runs the checks, which may
 * correct fields, ask questions and rename the offline cache, and closes the dialog only when they
 * pass. The caller then has the fields written back to the definition. Queue, cache and name check
 * are optional and are supplied by the caller after construction.
 */
#include "remote/ui/server_properties_dialog.h"

#include <algorithm>
#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "remote/offline_cache.h"
#include "remote/remote_text.h"
#include "remote/transfer_queue.h"

namespace remote::ui {

namespace {

// These four short helpers convert between stored AnsiString text, UTF-8 literals and Qt strings,
// so the Polish captions and the saved values each take the right path.
QString ServerPropertiesDialogQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
QString ServerPropertiesDialogT(const char* utf8) { return QString::fromUtf8(utf8); }
AnsiString ServerPropertiesDialogA(const QString& text) { return platform::QStringToAnsi(text); }
std::string ServerPropertiesDialogU(const char* utf8) { return utf8; }

// Item of the character set list -> the stored encoding code.
constexpr int kCharsetCodes[] = {0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 3, 2};

// True for answer 1 alone; any other result counts as a no.
bool Ask(QWidget* owner, const char* text) {
    return foundation::AskQuestionDlg(ServerPropertiesDialogU("Pytanie"), text, foundation::kAskYesNo, owner) == 1;
}

void Warn(QWidget* owner, const char* caption, const std::string& text) {
    foundation::ShowMessageDlg(foundation::kMsgWarning, caption, text, owner);
}

} // namespace

// Brings a server path into the form used for comparing and storing mappings: forward slashes,
// none at the end, and at least one slash in it. "img\" becomes "img/", then "img", then "/img".
// Both "/" and empty input are reduced to nothing and come out as "/".
AnsiString NormalizeMappingPath(const AnsiString& path) {
    AnsiString p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    while (!p.empty() && p.back() == '/') p.pop_back();
    if (p.find('/') == AnsiString::npos) p = "/" + p;
    return p;
}

// The list is read here for group names and is not kept; null simply leaves the group box without
// suggestions.
TFRM_FtpServer::TFRM_FtpServer(QWidget* parent, const TFtpServersList* servers) : QDialog(parent) {
    setObjectName("FRM_FtpServer");
    setWindowTitle(ServerPropertiesDialogT("Właściwości serwera"));
    auto* root = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    root->addWidget(Pages);

    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    // Login page.
    auto* login = new QWidget;
    auto* form = new QFormLayout(login);
    EDT_FriendlyName = edit("EDT_FriendlyName");
    EDT_HostAdr = edit("EDT_HostAdr");
    EDT_FTP_Port = edit("EDT_FTP_Port");
    // Matches the plain FTP state the dialog starts in; the mode switches and EncryptionChanged
    // replace it.
    EDT_FTP_Port->setText("21");
    EDT_UserName = edit("EDT_UserName");
    EDT_Password = edit("EDT_Password");
    EDT_Password->setEchoMode(QLineEdit::Password);
    BTN_PassView = new QToolButton(this);
    BTN_PassView->setObjectName("BTN_PassView");
    BTN_PassView->setText("*");
    BTN_PassView->setCheckable(true);
    // Switches the echo mode alone, so the text is kept while it is shown or hidden.
    connect(BTN_PassView, &QToolButton::toggled, this, [this](bool on) {
        EDT_Password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(EDT_Password);
    passRow->addWidget(BTN_PassView);
    EDT_InitialDir = edit("EDT_InitialDir");
    EDT_RootDir = edit("EDT_RootDir");
    CMB_groupName = new QComboBox(this);
    CMB_groupName->setObjectName("CMB_groupName");
    CMB_groupName->setEditable(true);
    form->addRow(ServerPropertiesDialogT("Przyjazna nazwa:"), EDT_FriendlyName);
    form->addRow(ServerPropertiesDialogT("Adres serwera:"), EDT_HostAdr);
    form->addRow(ServerPropertiesDialogT("Port:"), EDT_FTP_Port);
    form->addRow(ServerPropertiesDialogT("Użytkownik:"), EDT_UserName);
    form->addRow(ServerPropertiesDialogT("Hasło:"), passRow);
    auto* initialLabel = new QLabel(ServerPropertiesDialogT("Folder startowy:"));
    auto* rootLabel = new QLabel(ServerPropertiesDialogT("Folder nadrzędny:"));
    form->addRow(initialLabel, EDT_InitialDir);
    form->addRow(rootLabel, EDT_RootDir);
    // Labels are kept along with their fields, so that a mode switch can hide a whole row without
    // leaving its caption behind.
    folderRows_[0] = initialLabel;
    folderRows_[1] = EDT_InitialDir;
    folderRows_[2] = rootLabel;
    folderRows_[3] = EDT_RootDir;
    form->addRow(ServerPropertiesDialogT("Grupa serwerów:"), CMB_groupName);
    CMB_SftpAuthMode = new QComboBox(this);
    CMB_SftpAuthMode->setObjectName("CMB_SftpAuthMode");
    CMB_SftpAuthMode->addItems({"Password", "Private key file"});
    EDT_SftpKeyPath = edit("EDT_SftpKeyPath");
    BTN_SftpKeyBrowse = new QToolButton(this);
    BTN_SftpKeyBrowse->setObjectName("BTN_SftpKeyBrowse");
    BTN_SftpKeyBrowse->setText("...");
    // A widget rather than a bare layout, so the path box and its browse button can be hidden or
    // disabled as one entry of sftpRows_.
    auto* keyRow = new QWidget;
    auto* keyLayout = new QHBoxLayout(keyRow);
    keyLayout->setContentsMargins(0, 0, 0, 0);
    keyLayout->addWidget(EDT_SftpKeyPath);
    keyLayout->addWidget(BTN_SftpKeyBrowse);
    EDT_SftpPassphrase = edit("EDT_SftpPassphrase");
    EDT_SftpPassphrase->setEchoMode(QLineEdit::Password);
    EDT_SftpHostKey = edit("EDT_SftpHostKey");
    auto* authLabel = new QLabel("SFTP auth:");
    auto* keyLabel = new QLabel("Private key:");
    auto* phraseLabel = new QLabel("Key passphrase:");
    auto* hostKeyLabel = new QLabel("Known host key:");
    form->addRow(authLabel, CMB_SftpAuthMode);
    form->addRow(keyLabel, keyRow);
    form->addRow(phraseLabel, EDT_SftpPassphrase);
    form->addRow(hostKeyLabel, EDT_SftpHostKey);
    // The order matters: AuthModeChanged treats entries 2 to 5 as the key and passphrase rows. A
    // new row has to keep those positions or that method must change with it.
    QWidget* sftp[8] = {authLabel, CMB_SftpAuthMode, keyLabel, keyRow, phraseLabel, EDT_SftpPassphrase, hostKeyLabel,
                        EDT_SftpHostKey};
    std::copy(std::begin(sftp), std::end(sftp), sftpRows_);
    for (QWidget* w : sftpRows_) w->hide();
    // currentIndexChanged also fires when code changes the selection, but not when the index stays
    // the same.
    connect(CMB_SftpAuthMode, &QComboBox::currentIndexChanged, this, [this] { AuthModeChanged(); });
    connect(BTN_SftpKeyBrowse, &QToolButton::clicked, this, [this] {
        const QString chosen = QFileDialog::getOpenFileName(this, QString(), EDT_SftpKeyPath->text(),
                                                            "Private keys (*.ppk *.pem *.key *)");
        // Cancelling the file dialog gives an empty string, which must not wipe the path already
        // entered.
        if (!chosen.isEmpty()) EDT_SftpKeyPath->setText(chosen);
    });
    Pages->addTab(login, ServerPropertiesDialogT("Dane logowania"));

    // Encryption page.
    auto* crypt = new QWidget;
    auto* cryptForm = new QFormLayout(crypt);
    LST_Encryption = new QComboBox(this);
    LST_Encryption->setObjectName("LST_Encryption");
    LST_Encryption->addItems({ServerPropertiesDialogT("nie używaj bezpiecznego połączenia"), ServerPropertiesDialogT("połącz i przejdź na bezpieczne połączenie"),
                              ServerPropertiesDialogT("wymuś użycie bezpiecznego połączenia")});
    CHK_EncryptData = new QCheckBox(ServerPropertiesDialogT("szyfruj również przesyłane dane"), this);
    CHK_EncryptData->setObjectName("CHK_EncryptData");
    // The first entry means no encryption, so there is no data channel choice yet;
    // EncryptionChanged enables the box.
    CHK_EncryptData->setEnabled(false);
    auto* sslInfo = new QLabel(ServerPropertiesDialogT("<a href=\"390\">Aby móc korzystać z szyfrowania, zapoznaj się z informacjami "
                                 "umieszczonymi w Pomocy</a>"));
    sslInfo->setObjectName("LBL_SSLInfo");
    connect(sslInfo, &QLabel::linkActivated, this, [] { foundation::OpenHelpTopic(390); });
    cryptForm->addRow(ServerPropertiesDialogT("Zabezpieczenie:"), LST_Encryption);
    cryptForm->addRow(CHK_EncryptData);
    cryptForm->addRow(sslInfo);
    // activated fires for the user's choice but not for changes made by code. So refilling the
    // list in a mode switch does not touch the port, and LoadFromServerSetting has to call
    // EncryptionChanged itself.
    connect(LST_Encryption, &QComboBox::activated, this, [this] { EncryptionChanged(); });
    Pages->addTab(crypt, ServerPropertiesDialogT("Szyfrowanie"));

    // Further settings.
    auto* more = new QWidget;
    auto* moreForm = new QFormLayout(more);
    LST_DefFtpCharset = new QComboBox(this);
    LST_DefFtpCharset->setObjectName("LST_DefFtpCharset");
    // The items must stay parallel to kCharsetCodes, 13 of each. Item 2, ISO-8859-2, is stored as
    // 5, item 11, UTF-8, as 3, and item 12, UTF-16, as 2. Inserting or moving an entry in one
    // place alone would change the meaning of saved settings.
    LST_DefFtpCharset->addItems({ServerPropertiesDialogT("według ustawień programu"), ServerPropertiesDialogT("ISO-8859-1 (Zachodnia Europa)"),
                                 ServerPropertiesDialogT("ISO-8859-2 (Centralna Europa)"), ServerPropertiesDialogT("ISO-8859-3 (Esperanto)"),
                                 ServerPropertiesDialogT("ISO-8859-4 (Bałtycki)"), ServerPropertiesDialogT("ISO-8859-5 (Cyrylica)"), ServerPropertiesDialogT("ISO-8859-6 (Arabski)"),
                                 ServerPropertiesDialogT("ISO-8859-7 (Greka)"), ServerPropertiesDialogT("ISO-8859-8 (Hebrajski)"), ServerPropertiesDialogT("ISO-8859-9 (Turecki)"),
                                 ServerPropertiesDialogT("Windows CP (systemowy Windows)"), "UTF-8", "UTF-16"});
    CHK_LowercaseFiles = new QCheckBox(ServerPropertiesDialogT("Zmieniaj nazwy wysyłanych na małe litery"), this);
    CHK_CaseSensitive = new QCheckBox(ServerPropertiesDialogT("Rozróżniaj wielkość liter na serwerze"), this);
    CHK_PassiveMode = new QCheckBox(ServerPropertiesDialogT("Łącz z serwerem FTP w trybie pasywnym"), this);
    CHK_PassiveMode->setChecked(true);
    LST_FTPListCommand = new QComboBox(this);
    LST_FTPListCommand->setObjectName("LST_FTPListCommand");
    LST_FTPListCommand->setEditable(true);
    LST_FTPListCommand->addItems({"LIST", "LIST -aL", "MLSD"});
    // Adding items to an empty combo box selects the first one; clearing the text keeps "LIST"
    // from being saved as if the user had chosen it.
    LST_FTPListCommand->setCurrentText(QString());
    CHK_UseBinModeForList = new QCheckBox(ServerPropertiesDialogT("Używaj trybu BIN do LIST"), this);
    SPN_FTP_AdditionalTimeSyncDifference = new QSpinBox(this);
    SPN_FTP_AdditionalTimeSyncDifference->setObjectName("SPN_FTP_AdditionalTimeSyncDifference");
    // The spin box clamps what it is given: a stored 1500 would load as 1000 and be saved as 1000.
    SPN_FTP_AdditionalTimeSyncDifference->setRange(0, 1000);
    BTN_ClearOfflineCache = new QPushButton(ServerPropertiesDialogT("Wyczyść cache offline"), this);
    BTN_ClearOfflineCache->setObjectName("BTN_ClearOfflineCache");
    CHK_LowercaseFiles->setObjectName("CHK_LowercaseFiles");
    CHK_CaseSensitive->setObjectName("CHK_CaseSensitive");
    CHK_PassiveMode->setObjectName("CHK_PassiveMode");
    CHK_UseBinModeForList->setObjectName("CHK_UseBinModeForList");
    moreForm->addRow(ServerPropertiesDialogT("Domyślne kodowanie (odczyt):"), LST_DefFtpCharset);
    moreForm->addRow(CHK_LowercaseFiles);
    moreForm->addRow(CHK_CaseSensitive);
    moreForm->addRow(CHK_PassiveMode);
    moreForm->addRow(ServerPropertiesDialogT("Komenda LIST:"), LST_FTPListCommand);
    moreForm->addRow(CHK_UseBinModeForList);
    moreForm->addRow(ServerPropertiesDialogT("Wyrównanie różnicy czasu przy synchro (min):"), SPN_FTP_AdditionalTimeSyncDifference);
    moreForm->addRow(BTN_ClearOfflineCache);
    // Acts at once, so cancelling the dialog later does not bring the cache back. The server is
    // identified by what the fields hold now, not by the values that were loaded.
    connect(BTN_ClearOfflineCache, &QPushButton::clicked, this, [this] {
        if (foundation::AskQuestionDlg(ServerPropertiesDialogU("Pytanie"),
                                       ServerPropertiesDialogU("Czy na pewno chcesz usunąć zapamiętaną zawartość katalogów tego serwera dla "
                                         "trybu offline?"),
                                       foundation::kAskYesNo, this) != 1)
            return;
        if (Offline)
            Offline->ClearServerCache(KindCode(), ServerPropertiesDialogA(EDT_HostAdr->text()), PortValue(), ServerPropertiesDialogA(EDT_UserName->text()));
    });
    Pages->addTab(more, ServerPropertiesDialogT("Dodatkowe"));

    // Mappings.
    mappingPage_ = new QWidget;
    auto* mapLayout = new QVBoxLayout(mappingPage_);
    LST_FtpMapping = new QTreeWidget(this);
    LST_FtpMapping->setObjectName("LST_FtpMapping");
    LST_FtpMapping->setHeaderLabels({ServerPropertiesDialogT("Ścieżka na serwerze"), ServerPropertiesDialogT("Mapuj na adres URL")});
    LST_FtpMapping->setRootIsDecorated(false);
    mapLayout->addWidget(LST_FtpMapping);
    auto* mapButtons = new QHBoxLayout;
    for (const auto& [name, text] : {std::pair{"BTN_MappingAdd", "Dodaj"}, std::pair{"BTN_MappingDelete", "Usuń"},
                                     std::pair{"BTN_MappingClear", "Wyczyść"}}) {
        auto* b = new QPushButton(ServerPropertiesDialogT(text), mappingPage_);
        b->setObjectName(name);
        mapButtons->addWidget(b);
        // name is a structured binding, which a C++17 lambda cannot capture, so a string copy is
        // captured instead.
        const std::string n = name;
        // One handler serves the three buttons and tells them apart by object name. Clearing asks
        // first, and does nothing on an empty list. The changes stay in the tree until
        // SaveToServerSetting, so cancelling the dialog drops them.
        connect(b, &QPushButton::clicked, this, [this, n] {
            if (n == "BTN_MappingAdd") AddMapping();
            else if (n == "BTN_MappingDelete") DeleteMapping();
            else if (LST_FtpMapping->topLevelItemCount() &&
                     foundation::AskQuestionDlg(ServerPropertiesDialogU("Pytanie"), ServerPropertiesDialogU("Czy na pewno chcesz usunąć wszystkie mapowania z listy?"),
                                                foundation::kAskYesNo, this) == 1)
                LST_FtpMapping->clear();
        });
    }
    mapLayout->addLayout(mapButtons);
    Pages->addTab(mappingPage_, ServerPropertiesDialogT("Mapowanie"));

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(ServerPropertiesDialogT("&OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(ServerPropertiesDialogT("&Anuluj"), QDialogButtonBox::RejectRole);
    auto* help = buttons->addButton(ServerPropertiesDialogT("&Pomoc"), QDialogButtonBox::HelpRole);
    // Routed through CheckAndAccept instead of straight to accept, so the dialog cannot close with
    // OK on values that fail a check.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { CheckAndAccept(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(390); });
    root->addWidget(buttons);

    if (servers) {
        std::set<std::string> seen;
        QStringList groups;
        for (int i = 0; i < servers->Count(); ++i) {
            const AnsiString g = servers->GetServer(i)->GroupName;
            // Groups are compared without regard to ASCII case and the first spelling wins:
            // "Klienci" followed by "KLIENCI" gives the single entry "Klienci". Servers without a
            // group add nothing.
            if (!g.empty() && seen.insert(UpperAscii(g)).second) groups << ServerPropertiesDialogQ(g);
        }
        groups.sort(Qt::CaseInsensitive);
        CMB_groupName->addItems(groups);
        // Undoes the automatic selection of the first group, so a new server does not land in it
        // unnoticed.
        CMB_groupName->setCurrentText(QString());
    }
}

// Turns the dialog into its DAV form. It resets the port and the encryption list, so it must run
// before values are loaded.
void TFRM_FtpServer::SetDavMode() {
    davMode_ = true;
    sftpMode_ = false;
    // Hides the page without removing it; in this mode saving leaves the definition's mappings as
    // they are.
    Pages->setTabVisible(Pages->indexOf(mappingPage_), false);
    CHK_EncryptData->setChecked(true);
    for (QWidget* w : folderRows_) w->show();
    for (QWidget* w : sftpRows_) w->hide();
    // With two entries the index itself is the stored SecurityMode: 0 for none, 1 for HTTPS.
    LST_Encryption->clear();
    LST_Encryption->addItems({ServerPropertiesDialogT("nie używaj bezpiecznego połączenia"), ServerPropertiesDialogT("użyj bezpiecznego połączenia (HTTPS)")});
    LST_Encryption->setCurrentIndex(0);
    EDT_FTP_Port->setText("80");
    // Disabled settings are still filled on load and written on save, so their stored values
    // survive an edit in this mode.
    for (QWidget* w : std::initializer_list<QWidget*>{CHK_PassiveMode, LST_FTPListCommand, CHK_UseBinModeForList,
                                                      SPN_FTP_AdditionalTimeSyncDifference})
        w->setEnabled(false);
}

// Turns the dialog into its SFTP form, and like SetDavMode has to run before the fields are
// loaded.
void TFRM_FtpServer::SetSftpMode() {
    sftpMode_ = true;
    davMode_ = false;
    Pages->setTabVisible(Pages->indexOf(mappingPage_), true);
    // The folder boxes are hidden but still loaded and saved, so folders stored earlier are
    // carried through.
    for (QWidget* w : folderRows_) w->hide();
    LST_Encryption->clear();
    // SSH encrypts the connection itself, so there is one fixed entry and SecurityMode is saved as
    // 0.
    LST_Encryption->addItem("SSH (SFTP)");
    LST_Encryption->setCurrentIndex(0);
    EDT_FTP_Port->setText("22");
    CHK_EncryptData->setChecked(false);
    CHK_EncryptData->setEnabled(false);
    CHK_PassiveMode->setChecked(true);
    CHK_PassiveMode->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{LST_FTPListCommand, CHK_UseBinModeForList,
                                                      SPN_FTP_AdditionalTimeSyncDifference})
        w->setEnabled(false);
    for (QWidget* w : sftpRows_) w->show();
    // Has to follow the setting of sftpMode_, on which the state of the password box depends.
    AuthModeChanged();
}

// Matches the enabled fields to the login method. A disabled field keeps its text, so switching
// between password and key and back loses nothing.
void TFRM_FtpServer::AuthModeChanged() {
    const bool key = CMB_SftpAuthMode->currentIndex() == 1;
    // The key label, key row, passphrase label and passphrase box, by their places in sftpRows_.
    for (QWidget* w : {sftpRows_[2], sftpRows_[3], sftpRows_[4], sftpRows_[5]}) w->setEnabled(key);
    // The account password is locked just for SFTP with a key; in the other modes the hidden
    // method list has no say.
    EDT_Password->setEnabled(!key || !sftpMode_);
}

// Adapts the data encryption box and the port to the chosen entry. The port is overwritten with
// the usual one, even if another was typed: for plain FTP entry 2 gives 990 and the others 21, for
// DAV entry 1 gives 443 and otherwise 80.
void TFRM_FtpServer::EncryptionChanged() {
    const int item = LST_Encryption->currentIndex();
    // Encrypting the data channel separately is an FTP notion, and it needs one of the two secure
    // entries.
    CHK_EncryptData->setEnabled(!davMode_ && !sftpMode_ && (item == 1 || item == 2));
    if (sftpMode_) EDT_FTP_Port->setText("22");
    else if (davMode_) EDT_FTP_Port->setText(item == 1 ? "443" : "80");
    else EDT_FTP_Port->setText(item == 2 ? "990" : "21");
}

// Text that is not a number, including an empty box, falls back to the mode's usual port. Numbers
// are not range checked here: " 2121 " gives 2121, while 70000 is returned as it is and left to
// CheckAndAccept to refuse.
int TFRM_FtpServer::PortValue() const {
    bool ok = false;
    const int port = EDT_FTP_Port->text().trimmed().toInt(&ok);
    return ok ? port : sftpMode_ ? 22 : davMode_ ? 80 : 21;
}

void TFRM_FtpServer::LoadFromServerSetting(const TFtpServerSetting& s) {
    // The mode comes first because switching resets fields that are filled below. A plain FTP
    // definition triggers no switch and relies on the state the constructor left, so load into a
    // fresh dialog.
    if (s.IsSftp) SetSftpMode();
    else if (s.IsDav) SetDavMode();
    // The account as it was before editing; CheckAndAccept needs it to find the offline cache
    // under its former identity.
    loadedHost_ = s.Hostname;
    loadedUser_ = s.Username;
    loadedPort_ = s.Port;
    EDT_FriendlyName->setText(ServerPropertiesDialogQ(s.Name));
    EDT_HostAdr->setText(ServerPropertiesDialogQ(s.Hostname));
    EDT_UserName->setText(ServerPropertiesDialogQ(s.Username));
    EDT_InitialDir->setText(ServerPropertiesDialogQ(s.StartupFolder));
    EDT_RootDir->setText(ServerPropertiesDialogQ(s.RootFolder));
    // When the password is not to be saved, the box stays empty and this flag lets
    // SaveToServerSetting tell an untouched box from a deliberately emptied password.
    passwordNotSaved_ = s.PasswordNotSaved;
    storedPassword_ = s.Password;
    EDT_Password->setText(s.PasswordNotSaved ? QString() : ServerPropertiesDialogQ(s.Password));
    if (s.IsDav) {
        LST_Encryption->setCurrentIndex(s.SecurityMode ? 1 : 0);
    } else if (s.IsSftp) {
        LST_Encryption->setCurrentIndex(0);
    } else {
        // The low two bits choose the list entry and the bit worth 4 is the data encryption tick.
        // A stored 6 gives entry 2 with the tick set; a low part of 3 matches no entry and falls
        // back to 0.
        const int item = s.SecurityMode & 3;
        LST_Encryption->setCurrentIndex(item == 1 || item == 2 ? item : 0);
        CHK_EncryptData->setChecked((s.SecurityMode & 4) != 0);
    }
    // Called by hand because the selection was made by code. It puts in the mode's default port,
    // so the stored port has to be set after it.
    EncryptionChanged();
    EDT_FTP_Port->setText(QString::number(s.Port));
    const int* code = std::find(std::begin(kCharsetCodes), std::end(kCharsetCodes), s.OpenFileCharsetEncoding);
    // The position of the code in the table is the list item: code 3 is found at 11, UTF-8. An
    // unknown code leaves the current selection alone.
    if (code != std::end(kCharsetCodes)) LST_DefFtpCharset->setCurrentIndex(static_cast<int>(code - kCharsetCodes));
    CHK_CaseSensitive->setChecked(s.CaseSensitive);
    CHK_PassiveMode->setChecked(s.PassiveMode);
    CHK_LowercaseFiles->setChecked(s.LowercaseFiles);
    SPN_FTP_AdditionalTimeSyncDifference->setValue(s.AdditionalTimeSyncDifference);
    LST_FTPListCommand->setCurrentText(ServerPropertiesDialogQ(s.ListCommand));
    CHK_UseBinModeForList->setChecked(s.UseBinModeForList);
    CMB_groupName->setCurrentText(ServerPropertiesDialogQ(s.GroupName));
    if (s.IsSftp) {
        // Any stored value other than 1 is shown as password login.
        CMB_SftpAuthMode->setCurrentIndex(s.SftpAuthMode == 1 ? 1 : 0);
        EDT_SftpKeyPath->setText(ServerPropertiesDialogQ(s.SftpPrivateKeyPath));
        EDT_SftpPassphrase->setText(ServerPropertiesDialogQ(s.SftpPrivateKeyPassphrase));
        EDT_SftpHostKey->setText(ServerPropertiesDialogQ(s.SftpHostKeyFingerprint));
        // Needed when the index did not change, since the combo box then sends no signal.
        AuthModeChanged();
    }
    if (!s.IsDav) {
        LST_FtpMapping->clear();
        for (const AnsiString& line : s.PreviewMappings) {
            // Splits at the first '=', so later ones stay in the target: "/img=page?x=1" gives
            // "/img" and "page?x=1". A line without '=' goes whole into the first column, with an
            // empty second one.
            const size_t eq = line.find('=');
            auto* item = new QTreeWidgetItem(LST_FtpMapping);
            item->setText(0, ServerPropertiesDialogQ(line.substr(0, eq)));
            item->setText(1, eq == AnsiString::npos ? QString() : ServerPropertiesDialogQ(line.substr(eq + 1)));
        }
    }
}

// Writes the fields back without checking them, so it belongs after an accepted dialog. The
// definition must still hold its former values on entry, because they are compared with the fields
// first.
void TFRM_FtpServer::SaveToServerSetting(TFtpServerSetting& s) const {
    AnsiString password = ServerPropertiesDialogA(EDT_Password->text());
    // An empty box for a password that is not saved means the user left it alone, so the one held
    // in the definition is kept.
    if (password.empty() && passwordNotSaved_) password = s.Password;
    const int port = PortValue();
    // When the password alone has changed for the same kind, host, port and user, the entries
    // waiting in the queue get the new one. This must come before the assignments below, which
    // would make old and new equal. A changed account leaves the queue as it is.
    if (Queue && s.IsDav == davMode_ && s.IsSftp == sftpMode_ && s.Hostname == ServerPropertiesDialogA(EDT_HostAdr->text()) &&
        s.Port == port && s.Username == ServerPropertiesDialogA(EDT_UserName->text()) && s.Password != password)
        Queue->UpdateQueuedPassword(s.IsDav, s.IsSftp, s.Hostname, s.Port, s.Username, password);
    s.IsDav = davMode_;
    s.IsSftp = sftpMode_;
    s.Name = ServerPropertiesDialogA(EDT_FriendlyName->text());
    s.Hostname = ServerPropertiesDialogA(EDT_HostAdr->text());
    s.Port = port;
    s.Username = ServerPropertiesDialogA(EDT_UserName->text());
    s.Password = password;
    s.GroupName = ServerPropertiesDialogA(CMB_groupName->currentText());
    const int item = LST_Encryption->currentIndex();
    // The reverse of the split on loading: for FTP, entry 2 with data encryption ticked gives 2 +
    // 4 = 6. DAV stores the bare index and SFTP stores 0.
    s.SecurityMode = davMode_ ? item : sftpMode_ ? 0 : item + (CHK_EncryptData->isChecked() ? 4 : 0);
    const int charset = LST_DefFtpCharset->currentIndex();
    // Guards the table against index -1, which a combo box reports when nothing is selected; the
    // stored encoding then stays.
    if (charset >= 0 && charset < static_cast<int>(std::size(kCharsetCodes)))
        s.OpenFileCharsetEncoding = kCharsetCodes[charset];
    s.SetStartupFolder(ServerPropertiesDialogA(EDT_InitialDir->text()));
    s.SetRootFolder(ServerPropertiesDialogA(EDT_RootDir->text()));
    s.CaseSensitive = CHK_CaseSensitive->isChecked();
    s.LowercaseFiles = CHK_LowercaseFiles->isChecked();
    s.AdditionalTimeSyncDifference = SPN_FTP_AdditionalTimeSyncDifference->value();
    s.ListCommand = ServerPropertiesDialogA(LST_FTPListCommand->currentText());
    s.UseBinModeForList = CHK_UseBinModeForList->isChecked();
    s.PassiveMode = CHK_PassiveMode->isChecked();
    // In the other modes the definition keeps the SFTP values it already had.
    if (sftpMode_) {
        s.SftpAuthMode = CMB_SftpAuthMode->currentIndex();
        s.SftpPrivateKeyPath = ServerPropertiesDialogA(EDT_SftpKeyPath->text());
        s.SftpPrivateKeyPassphrase = ServerPropertiesDialogA(EDT_SftpPassphrase->text());
        s.SftpHostKeyFingerprint = ServerPropertiesDialogA(EDT_SftpHostKey->text());
    }
    // DAV never showed its mappings, so rebuilding them from the empty tree would erase the stored
    // ones.
    if (!davMode_) {
        s.PreviewMappings.clear();
        for (int i = 0; i < LST_FtpMapping->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = LST_FtpMapping->topLevelItem(i);
            // Rejoins the two columns in the form the loader splits; an empty target still gets
            // its '='.
            s.PreviewMappings.push_back(ServerPropertiesDialogA(row->text(0)) + "=" + ServerPropertiesDialogA(row->text(1)));
        }
    }
}

// Runs the checks in turn and stops at the first failure, leaving the dialog open and mostly
// putting the focus on the field at fault. Corrections made on the way, such as a stripped prefix
// or a removed space, stay in the fields even if a later check fails.
bool TFRM_FtpServer::CheckAndAccept() {
    QString host = EDT_HostAdr->text();
    for (const char* prefix : {"SFTP://", "FTP://"}) {
        if (host.toUpper().startsWith(prefix)) {
            host = host.mid(static_cast<int>(std::char_traits<char>::length(prefix))).remove('/');
            EDT_HostAdr->setText(host);
            break;
        }
    }
    const auto required = [this](QLineEdit* box, const char* label) {
        if (!box->text().isEmpty()) return true;
        Warn(this, "Proszę uzupełnić!", FormatOne(ServerPropertiesDialogU("Pole \"%s\" powinno być wypełnione!"), label));
        box->setFocus();
        return false;
    };
    // The || stops at the first empty box, so the user sees one warning at a time.
    if (!required(EDT_FriendlyName, "Przyjazna nazwa") || !required(EDT_HostAdr, "Adres serwera")) return false;
    QString password = EDT_Password->text();
    // A space may be a real part of a password, so it is removed only with consent, and one at
    // each end at most.
    if (password.startsWith(' ') &&
        Ask(this, "Hasło zawiera spację na POCZĄTKU, czy chcesz ją usunąć przed zapisaniem hasła?"))
        password.remove(0, 1);
    if (password.endsWith(' ') &&
        Ask(this, "Hasło zawiera spację na KOŃCU, czy chcesz ją usunąć przed zapisaniem hasła?"))
        password.chop(1);
    // Written back to the box because SaveToServerSetting reads the password from there.
    EDT_Password->setText(password);
    // Here a no means the user wants to correct the text, so the dialog stays open instead of
    // changing it.
    if (EDT_UserName->text().contains(' ') &&
        !Ask(this, "Nazwa użytkownika zawiera spację. Zazwyczaj spacje w nazwach użytkowników nie są używane. "
                   "Akceptujesz tę spację?"))
        return false;
    if (EDT_HostAdr->text().contains(' ') &&
        !Ask(this, "Adres serwera zawiera spację. Spacje w nazwach serwerów nie są używane. Akceptujesz tę spację?"))
        return false;
    const int port = PortValue();
    // Catches typed numbers such as 0 or 70000. An empty box passes, since PortValue has already
    // put in the default.
    if (port <= 0 || port >= 65536) {
        Warn(this, "Błędna wartość", ServerPropertiesDialogU("Pole \"Port\" zawiera nieprawidłową wartość!"));
        EDT_FTP_Port->setFocus();
        return false;
    }
    if (davMode_ && EDT_RootDir->text().trimmed().isEmpty()) {
        Warn(this, "Proszę uzupełnić!", ServerPropertiesDialogU("Pole \"Folder nadrzędny\" powinno być wypełnione!"));
        EDT_RootDir->setFocus();
        return false;
    }
    // The path is required, but whether the file exists is not tested here.
    if (sftpMode_ && CMB_SftpAuthMode->currentIndex() == 1 && EDT_SftpKeyPath->text().trimmed().isEmpty()) {
        Warn(this, "Uwaga!", ServerPropertiesDialogU("Select private key file for SFTP key authentication."));
        EDT_SftpKeyPath->setFocus();
        return false;
    }
    // The check is optional. The one set by EditServerDefinition lets the server's own former name
    // through.
    if (OnNameExists && OnNameExists(ServerPropertiesDialogA(EDT_FriendlyName->text()))) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                   FormatOne(ServerPropertiesDialogU("Serwer o nazwie \"%s\" już istnieje.\r\n\r\nWybierz inną nazwę!"),
                                             EDT_FriendlyName->text().toStdString()),
                                   this);
        EDT_FriendlyName->setFocus();
        return false;
    }
    // Placed after the last check that can refuse, so remembered listings are not moved to a new
    // account while the dialog stays open. Former and new identity are both passed, so the
    // listings can follow a changed host, port or user.
    if (Offline)
        Offline->RenameServerCache(KindCode(), loadedHost_, loadedPort_, loadedUser_, ServerPropertiesDialogA(EDT_HostAdr->text()), port,
                                   ServerPropertiesDialogA(EDT_UserName->text()));
    accept();
    return true;
}

// Asks for the path and then the target, and adds the row after both are confirmed, so cancelling
// either step leaves the list unchanged.
void TFRM_FtpServer::AddMapping() {
    bool ok = false;
    const QString from = QInputDialog::getText(this, ServerPropertiesDialogT("Mapowanie"), ServerPropertiesDialogT("Ścieżka na serwerze"), QLineEdit::Normal,
                                               QString(), &ok);
    if (!ok) return;
    // Normalised before the duplicate search, which also ignores case: "img\" turns into "/img"
    // and so matches an existing "/IMG". A duplicate ends the method quietly, before the target is
    // asked for.
    const QString path = ServerPropertiesDialogQ(NormalizeMappingPath(ServerPropertiesDialogA(from)));
    for (int i = 0; i < LST_FtpMapping->topLevelItemCount(); ++i)
        if (LST_FtpMapping->topLevelItem(i)->text(0).compare(path, Qt::CaseInsensitive) == 0) return;
    const QString to = QInputDialog::getText(this, ServerPropertiesDialogT("Mapowanie"), ServerPropertiesDialogT("Mapuj na adres URL"), QLineEdit::Normal,
                                             QString(), &ok);
    if (!ok) return;
    // Constructing the item with the tree as parent appends it and gives the tree ownership.
    auto* item = new QTreeWidgetItem(LST_FtpMapping);
    item->setText(0, path);
    item->setText(1, to);
}

// Without a current row there is nothing to ask about. Deleting the item is enough, since a
// QTreeWidgetItem takes itself out of its tree when destroyed.
void TFRM_FtpServer::DeleteMapping() {
    QTreeWidgetItem* item = LST_FtpMapping->currentItem();
    if (!item) return;
    if (foundation::AskQuestionDlg(ServerPropertiesDialogU("Pytanie"), ServerPropertiesDialogU("Czy na pewno chcesz usunąć zaznaczone mapowanie?"),
                                   foundation::kAskYesNo, this) == 1)
        delete item;
}

} // namespace remote::ui
