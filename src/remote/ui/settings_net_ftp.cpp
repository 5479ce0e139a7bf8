/*
 * Builds the tabbed dialog for network, remote file list and queue settings and for the list of
 * remote servers. The constructor makes the pages one by one, each reading its current values from
 * the settings store, and only then enables the dependent controls and fills the server list.
 * Check boxes made through AddBool are registered in bools_, so Apply can store them in one loop;
 * the other controls are written there by hand. Page settings wait for Apply and are dropped on
 * cancel, whereas adding, editing or deleting a server changes the shared server list and saves it
 * at once. Servers are matched to rows of the view by name, so a rename must also reach the
 * projects and the remembered selection.
 */
#include "remote/ui/settings_net_ftp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/progress_window.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "projects/active_project.h"
#include "remote/remote_text.h"
#include "remote/server_check.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel.h"
#include "remote/ui/server_properties_dialog.h"

namespace remote::ui {

namespace {

// Text lives in three forms here: settings and server fields are AnsiString, widgets hold QString,
// and captions in this source are UTF-8 literals. Stored text goes through this function and
// SettingsNetFtpA, literals through SettingsNetFtpT; mixing them up would garble Polish letters.
QString SettingsNetFtpQ(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
QString SettingsNetFtpT(const char* utf8) { return QString::fromUtf8(utf8); }
AnsiString SettingsNetFtpA(const QString& text) { return platform::QStringToAnsi(text); }

// A function-local static is built on first use, so a factory can be registered even during static
// initialisation, whatever the order of the translation units. It is returned by reference because
// SetExtraPageFactory assigns through it.
TFRM_SettingsNetFTP::ExtraPageFactory& Factory() {
    static TFRM_SettingsNetFTP::ExtraPageFactory factory;
    return factory;
}

// Stored proxy modes of the four types, in list order.
constexpr int kProxyModes[] = {5, 4, 1, 2};
// Lock timeouts in seconds, in the order of the items of LST_DAV_DefaultTimeout, with -1 for the
// unlimited one. The combo index is used directly as the index here, so an item inserted in one
// place must be inserted in the other: index 3 is 21600, the six hour item.
constexpr int kDavTimeouts[] = {-1, 3600, 7200, 21600, 43200, 86400, 172800, 259200, 604800};

// The reverse of kProxyModes: turns a stored mode into a list index. Mode 1 gives item 2, and
// kProxyModes[2] is 1 again. Mode 5 and any unknown value fall to item 0, so the unset default 0
// is shown as the first type and stored as 5 by the next Apply. Change both tables together.
int ProxyItem(int mode) {
    switch (mode) {
    case 4: return 1;
    case 1: return 2;
    case 2: return 3;
    default: return 0;
    }
}

} // namespace

// Replaces the one factory shared by all instances. It is consulted only while a dialog is being
// constructed, so it has to be set earlier; a dialog already open does not gain the page.
void TFRM_SettingsNetFTP::SetExtraPageFactory(ExtraPageFactory factory) { Factory() = std::move(factory); }

// Creates a check box bound to a Boolean in the "Main" section and appends it to the page. The
// page must already have a layout, since page->layout() is used without a test. The object name
// matters too: Check finds the box by it, and ApplyEnabling and Apply rely on that.
QCheckBox* TFRM_SettingsNetFTP::AddBool(QWidget* page, const char* control, const char* caption, const char* setting,
                                        bool def) {
    auto* box = new QCheckBox(SettingsNetFtpT(caption), page);
    box->setObjectName(control);
    box->setChecked(foundation::ReadSettingBool("Main", setting, def));
    page->layout()->addWidget(box);
    bools_.push_back({box, setting, def});
    // Connected after setChecked, so loading the stored value does not run ApplyEnabling on a
    // half-built dialog.
    connect(box, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
    return box;
}

// Searches all descendants of the dialog by object name and returns null when there is none. A
// page is built without a parent, so its boxes can be found only after Pages->addTab has taken the
// page in.
QCheckBox* TFRM_SettingsNetFTP::Check(const char* name) const { return findChild<QCheckBox*>(name); }

// The page argument is a tab index in the order of the addTab calls: 0 settings, 1 servers, 2 file
// list, 3 queue, and 4 for the extra page when there is one. The widgets are owned by the dialog
// through Qt parenting, while services is kept by reference and must outlive it.
TFRM_SettingsNetFTP::TFRM_SettingsNetFTP(QWidget* parent, TRemoteServices& services, int page)
    : QDialog(parent), services_(services) {
    setObjectName("FRM_SettingsNetFTP");
    setWindowTitle(SettingsNetFtpT("Ustawienia sieci, kolejki i listy plików oraz serwerów"));
    auto* root = new QVBoxLayout(this);
    Pages = new QTabWidget(this);
    Pages->addTab(MakeSettingsPage(), SettingsNetFtpT("Ustawienia"));
    Pages->addTab(MakeServersPage(), SettingsNetFtpT("Serwery FTP i WebDAV"));
    Pages->addTab(MakeListPage(), SettingsNetFtpT("Lista plików"));
    Pages->addTab(MakeQueuePage(), SettingsNetFtpT("Kolejka i synchro"));
    if (Factory()) {
        ExtraPage extra = Factory()(Pages);
        // A factory may decline by returning no widget; then neither the tab nor its apply
        // callback is kept. The caption and widget are used before the structure is moved into
        // extra_.
        if (extra.widget) {
            Pages->addTab(extra.widget, extra.caption);
            extra_.push_back(std::move(extra));
        }
    }
    root->addWidget(Pages);
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(SettingsNetFtpT("&Zastosuj i zamknij"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    auto* apply = buttons->addButton(SettingsNetFtpT("Za&stosuj"), QDialogButtonBox::ApplyRole);
    apply->setObjectName("Przycisk_Apply");
    buttons->addButton(SettingsNetFtpT("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    auto* help = buttons->addButton(SettingsNetFtpT("&Pomoc"), QDialogButtonBox::HelpRole);
    // The button is wired by its own clicked signal, so the settings are stored first and the
    // dialog closes afterwards with the Accepted result.
    connect(ok, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1040); });
    root->addWidget(buttons);
    // Has to follow all the addTab calls. Before them Check would return null for the boxes on the
    // pages, and the dependent controls would keep their default enabled state.
    ApplyEnabling();
    FillServerList(foundation::ReadSettingString("Main", "FTP_SelectedServerName", ""));
    Pages->setCurrentIndex(page);
    resize(720, 560);
}

// Builds the page with the connection question and the two independent proxy groups. The HTTP
// group is stored in the "Proxy" section, the FTP group in "Main" under the FTP_Proxy_ names.
// Neither uses AddBool, so a control added here also needs its own line in Apply.
QWidget* TFRM_SettingsNetFTP::MakeSettingsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* ask = new QGroupBox(SettingsNetFtpT("Pytanie o połączenie"), page);
    auto* askLayout = new QVBoxLayout(ask);
    const char* askNames[3] = {"RAD_AskForConnect_Always", "RAD_AskForConnect_Detect", "RAD_AskForConnect_Never"};
    const char* askCaptions[3] = {"Pytaj o połączenie przed próbą łączenia z Internetem",
                                  "Pytaj tylko, gdy nie wykryto aktywnego połączenia", "Nigdy nie pytaj o połączenie"};
    const int asked = foundation::ReadSettingInteger("Main", "Ask_internet_connected", 1);
    // The loop index is also the stored value: 0 always ask, 1 ask when no connection is detected,
    // 2 never ask. A stored value outside 0 to 2 leaves all three buttons unchecked, and Apply
    // then writes nothing for this setting.
    for (int i = 0; i < 3; ++i) {
        RAD_AskForConnect[i] = new QRadioButton(SettingsNetFtpT(askCaptions[i]), ask);
        RAD_AskForConnect[i]->setObjectName(askNames[i]);
        RAD_AskForConnect[i]->setChecked(asked == i);
        askLayout->addWidget(RAD_AskForConnect[i]);
    }
    layout->addWidget(ask);

    auto* http = new QGroupBox(SettingsNetFtpT("Serwer proxy dla połączeń HTTP programu (WebDAV, walidatory online, inne zapytania)"),
                               page);
    auto* httpForm = new QFormLayout(http);
    CHK_Proxy_use = new QCheckBox(SettingsNetFtpT("Korzystaj z serwera proxy"), http);
    CHK_Proxy_use->setObjectName("CHK_Proxy_use");
    CHK_Proxy_use->setChecked(foundation::ReadSettingBool("Proxy", "Use", false));
    EDT_Proxy_name = new QLineEdit(SettingsNetFtpQ(foundation::ReadSettingString("Proxy", "Name", "")), http);
    EDT_proxy_user = new QLineEdit(SettingsNetFtpQ(foundation::ReadSettingString("Proxy", "User", "")), http);
    EDT_proxy_pass = new QLineEdit(SettingsNetFtpQ(foundation::ReadSettingProtected("Proxy", "Pass", "")), http);
    EDT_proxy_pass->setEchoMode(QLineEdit::Password);
    Spin_Proxy_port = new QSpinBox(http);
    // The range must be set before the value. A new QSpinBox accepts 0 to 99, so 8080 set first
    // would be cut to 99 and stay there. The same order is kept for the other spin boxes of the
    // dialog.
    Spin_Proxy_port->setRange(1, 31000);
    Spin_Proxy_port->setValue(foundation::ReadSettingInteger("Proxy", "Port", 8080));
    EDT_Proxy_name->setObjectName("EDT_Proxy_name");
    EDT_proxy_user->setObjectName("EDT_proxy_user");
    EDT_proxy_pass->setObjectName("EDT_proxy_pass");
    Spin_Proxy_port->setObjectName("Spin_Proxy_port");
    httpForm->addRow(CHK_Proxy_use);
    httpForm->addRow(SettingsNetFtpT("Adres serwera:"), EDT_Proxy_name);
    httpForm->addRow(SettingsNetFtpT("Port:"), Spin_Proxy_port);
    httpForm->addRow(SettingsNetFtpT("Użytkownik:"), EDT_proxy_user);
    httpForm->addRow(SettingsNetFtpT("Hasło:"), EDT_proxy_pass);
    layout->addWidget(http);

    auto* ftp = new QGroupBox(SettingsNetFtpT("Ustawienia proxy dla połączeń FTP (kolejka, zapis zdalny, synchronizacja)"), page);
    auto* ftpForm = new QFormLayout(ftp);
    CHK_FTP_Proxy_Use = new QCheckBox(SettingsNetFtpT("Korzystaj z serwera proxy"), ftp);
    CHK_FTP_Proxy_Use->setObjectName("CHK_FTP_Proxy_Use");
    CHK_FTP_Proxy_Use->setChecked(foundation::ReadSettingBool("Main", "FTP_Proxy_Use", false));
    LST_FTP_Proxy_Type = new QComboBox(ftp);
    LST_FTP_Proxy_Type->setObjectName("LST_FTP_Proxy_Type");
    // The order of these items is fixed by kProxyModes and ProxyItem, and ApplyEnabling also
    // treats the items from index 2 on as those that need an account.
    LST_FTP_Proxy_Type->addItems({"USER login@host", "OPEN host", "USER / PASS / SITE host", "USER / PASS / USER user@host"});
    LST_FTP_Proxy_Type->setCurrentIndex(ProxyItem(foundation::ReadSettingInteger("Main", "FTP_Proxy_Mode", 0)));
    EDT_FTP_Proxy_Name = new QLineEdit(SettingsNetFtpQ(foundation::ReadSettingString("Main", "FTP_Proxy_Server_Name", "")), ftp);
    SPN_FTP_Proxy_Port = new QSpinBox(ftp);
    SPN_FTP_Proxy_Port->setRange(1, 31000);
    SPN_FTP_Proxy_Port->setValue(foundation::ReadSettingInteger("Main", "FTP_Proxy_Server_Port", 1080));
    EDT_FTP_Proxy_Username = new QLineEdit(SettingsNetFtpQ(foundation::ReadSettingString("Main", "FTP_Proxy_Server_Username", "")), ftp);
    // The proxy password is kept protected like every other stored secret.
    EDT_FTP_Proxy_Password =
        new QLineEdit(SettingsNetFtpQ(foundation::ReadSettingProtected("Main", "FTP_Proxy_Server_Password", "")), ftp);
    EDT_FTP_Proxy_Password->setEchoMode(QLineEdit::Password);
    EDT_FTP_Proxy_Name->setObjectName("EDT_FTP_Proxy_Name");
    SPN_FTP_Proxy_Port->setObjectName("SPN_FTP_Proxy_Port");
    EDT_FTP_Proxy_Username->setObjectName("EDT_FTP_Proxy_Username");
    EDT_FTP_Proxy_Password->setObjectName("EDT_FTP_Proxy_Password");
    ftpForm->addRow(CHK_FTP_Proxy_Use);
    ftpForm->addRow(SettingsNetFtpT("Typ serwera:"), LST_FTP_Proxy_Type);
    ftpForm->addRow(SettingsNetFtpT("Adres serwera:"), EDT_FTP_Proxy_Name);
    ftpForm->addRow(SettingsNetFtpT("Port:"), SPN_FTP_Proxy_Port);
    ftpForm->addRow(SettingsNetFtpT("Użytkownik:"), EDT_FTP_Proxy_Username);
    ftpForm->addRow(SettingsNetFtpT("Hasło:"), EDT_FTP_Proxy_Password);
    layout->addWidget(ftp);
    layout->addStretch();
    // These two boxes bypass AddBool and so need their own connections. They are made after the
    // stored values are loaded, for the same reason as there.
    for (QCheckBox* b : {CHK_Proxy_use, CHK_FTP_Proxy_Use}) connect(b, &QCheckBox::toggled, this, [this] { ApplyEnabling(); });
    connect(LST_FTP_Proxy_Type, &QComboBox::currentIndexChanged, this, [this] { ApplyEnabling(); });
    return page;
}

// Builds the toolbar and the server view. Rows are not added here but by FillServerList, once the
// dialog is complete. The buttons act immediately on services_.servers and do not wait for Apply.
QWidget* TFRM_SettingsNetFTP::MakeServersPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    // Creates a tool button and puts it at the end of the bar, so the order of the calls is the
    // order on screen. The lambda captures plain pointers and is used only within this method.
    const auto button = [page, bar](const char* name, const char* caption) {
        auto* b = new QToolButton(page);
        b->setObjectName(name);
        b->setText(SettingsNetFtpT(caption));
        bar->addWidget(b);
        return b;
    };
    auto* add = button("BTN_FTPADD", "Dodaj");
    auto* menu = new QMenu(add);
    menu->setObjectName("PMNU_AddServer");
    // The number passed is the kind that AddServer expects: 0 for FTP, 1 for SFTP, 2 for WebDAV.
    connect(menu->addAction(SettingsNetFtpT("dodaj serwer FTP")), &QAction::triggered, this, [this] { AddServer(0); });
    connect(menu->addAction(SettingsNetFtpT("dodaj serwer SFTP")), &QAction::triggered, this, [this] { AddServer(1); });
    connect(menu->addAction(SettingsNetFtpT("dodaj serwer WebDAV")), &QAction::triggered, this, [this] { AddServer(2); });
    add->setMenu(menu);
    // With InstantPopup a click opens the menu straight away, which is why this button has no
    // clicked handler of its own.
    add->setPopupMode(QToolButton::InstantPopup);
    connect(button("BTN_EdtFTP", "Edytuj"), &QToolButton::clicked, this, [this] { EditServer(); });
    connect(button("BTN_DelFTP", "Usuń"), &QToolButton::clicked, this, [this] { DeleteServer(); });
    connect(button("BTN_ClearFTP", "Usuń wszystkie"), &QToolButton::clicked, this, [this] { DeleteAllServers(); });
    connect(button("BTN_ConnectionCheck", "Sprawdź połączenie"), &QToolButton::clicked, this,
            [this] { CheckConnections(); });
    bar->addStretch();
    layout->addLayout(bar);
    LST_FTP = new QTreeWidget(page);
    LST_FTP->setObjectName("LST_FTP");
    LST_FTP->setRootIsDecorated(false);
    LST_FTP->setHeaderLabels({SettingsNetFtpT("Nazwa"), SettingsNetFtpT("Serwer"), SettingsNetFtpT("Użytkownik"), SettingsNetFtpT("Grupa"), SettingsNetFtpT("Status połączenia")});
    // With sorting on, the position of a row follows the column the user picked and says nothing
    // about the server's index in services_.servers. That is why rows are looked up by the name in
    // column 0.
    LST_FTP->setSortingEnabled(true);
    LST_FTP->sortByColumn(0, Qt::AscendingOrder);
    connect(LST_FTP, &QTreeWidget::itemDoubleClicked, this, [this] { EditServer(); });
    layout->addWidget(LST_FTP);
    return page;
}

// Builds the page for the file list, offline mode, connection keep-alive and file locks. Defaults
// given to AddBool apply while the setting has never been stored. Three of these boxes also decide
// in Apply whether the remote panel must be refreshed, so their object names and defaults have to
// match the ones used there.
QWidget* TFRM_SettingsNetFTP::MakeListPage() {
    auto* page = new QWidget;
    // The layout installs itself on the page and is owned by it. It must exist before the first
    // AddBool call.
    new QVBoxLayout(page);
    AddBool(page, "CHK_HideBakFilesOnFtpFilesList", "Ukrywaj pliki bak.* na liście plików", "HideBakFilesOnFtpFilesList",
            true);
    AddBool(page, "CHK_RemoveBaksWhenRemovingFtpFiles", "Usuwając pliki z serwera usuwaj także bak.*",
            "RemoveBaksWhenRemovingFtpFiles", true);
    AddBool(page, "CHK_FTP_KeepAddFilesOnServer", "Przechowuj pliki informacji *.add na serwerze",
            "FTP_KeepAddFilesOnServer", true);
    AddBool(page, "CHK_FTP_RemoveFoldersWithContents", "Usuwaj katalogi na FTP z całą zawartością",
            "FTP_RemoveFoldersWithContents", true);
    AddBool(page, "CHK_FTP_ShowSizeInBytes", "Pokazuj rozmiar zdalnych plików w bajtach", "FTP_ShowSizeInBytes", false);
    AddBool(page, "CHK_DisplayRemoteDirectories", "Wyświetlaj katalogi na liście plików", "DisplayRemoteDirectories",
            true);
    AddBool(page, "CHK_HideAddFilesOnFtpFilesList", "Ukrywaj pliki *.add na liście plików", "HideAddFilesOnFtpFilesList",
            true);
    AddBool(page, "CHK_FTP_OfflineMode", "Przy braku połączenia pracuj w offline", "FTP_OfflineMode", true);
    AddBool(page, "CHK_FTP_OfflineMode_AutoConnect", "Połącz, gdy nie można pracować w offline",
            "FTP_OfflineMode_AutoConnect", false);
    auto* clear = new QPushButton(SettingsNetFtpT("Usuń całą zawartość cache offline"), page);
    clear->setObjectName("BTN_FTP_OfflineMode_ClearCache");
    page->layout()->addWidget(clear);
    // Takes effect as soon as the question is answered with yes, so cancelling the dialog does not
    // bring the cache back. The panel, if there is one, prepares its server view again only after
    // the caches have been cleared.
    connect(clear, &QPushButton::clicked, this, [this] {
        if (foundation::AskQuestionDlg("Pytanie",
                                       "Czy na pewno chcesz usunąć całą zapamiętaną zawartość katalogów dla trybu "
                                       "offline?",
                                       foundation::kAskYesNo, this) != 1)
            return;
        services_.offline.ClearAllCaches();
        if (TFTP_Frame* panel = RemotePanel()) panel->PrepareServerView();
    });
    AddBool(page, "CHK_FTP_ConnectionKeepAlive", "Podtrzymuj połączenie FTP z serwerem", "FTP_ConnectionKeepAlive", true);
    auto* keep = new QHBoxLayout;
    // The labels in this row have no parent at first; the page adopts them when the row is added
    // to its layout below.
    keep->addWidget(new QLabel(SettingsNetFtpT("Poleceniem:")));
    LST_FTP_ConnectionKeepAlive_Method = new QComboBox(page);
    LST_FTP_ConnectionKeepAlive_Method->setObjectName("LST_FTP_ConnectionKeepAlive_Method");
    LST_FTP_ConnectionKeepAlive_Method->addItems({"NOOP", "TYPE I", "DELE /nonexistingfile.dat", "LIST /"});
    // The list index is the stored value. The clamp keeps a stray number within the four items: 7
    // selects item 3 and -1 selects item 0, so the combo does not end up without a selection.
    LST_FTP_ConnectionKeepAlive_Method->setCurrentIndex(
        std::clamp(foundation::ReadSettingInteger("Main", "FTP_ConnectionKeepAlive_Method", 0), 0, 3));
    keep->addWidget(LST_FTP_ConnectionKeepAlive_Method);
    keep->addWidget(new QLabel("/"));
    SPN_FTP_ConnectionKeepAlive_Frequency = new QSpinBox(page);
    SPN_FTP_ConnectionKeepAlive_Frequency->setObjectName("SPN_FTP_ConnectionKeepAlive_Frequency");
    // The interval is in seconds, from 5 to 3600. A stored value outside the range is clamped when
    // shown, so 2 appears as 5 and is stored as 5 by the next Apply.
    SPN_FTP_ConnectionKeepAlive_Frequency->setRange(5, 3600);
    SPN_FTP_ConnectionKeepAlive_Frequency->setValue(
        foundation::ReadSettingInteger("Main", "FTP_ConnectionKeepAlive_Frequency", 120));
    keep->addWidget(SPN_FTP_ConnectionKeepAlive_Frequency);
    keep->addWidget(new QLabel(SettingsNetFtpT("sekund")));
    keep->addStretch();
    // layout() returns the base QLayout, which has no addLayout. The cast is valid because this
    // method itself gave the page a QVBoxLayout; another layout class would need this line
    // changed.
    static_cast<QVBoxLayout*>(page->layout())->addLayout(keep);
    AddBool(page, "CHK_FTP_Document_Save_Safe", "Zapisuj pliki na serwerze w sposób bezpieczny",
            "FTP_Document_Save_Safe", false);
    AddBool(page, "CHK_FTP_AskWhenOperatingOnLockedFiles", "Pytaj przed operacją na zablokowanych ",
            "FTP_AskWhenOperatingOnLockedFiles", true);
    AddBool(page, "CHK_FTP_DoNotAskOnOverwritingFileLockedByMe", "Nie pytaj przed nadpisaniem własnego",
            "FTP_DoNotAskOnOverwritingFileLockedByMe", false);
    AddBool(page, "CHK_FTP_DoNotCheckForLock", "Wyłącz sprawdzanie blokady zdalnych", "FTP_DoNotCheckForLock", true);
    AddBool(page, "CHK_FTP_DontAskWhenLockingFiles", "Nie pytaj o komentarz przy blokowaniu FTP",
            "FTP_DontAskWhenLockingFiles", false);
    // Free text, so it is outside bools_ and Apply writes it separately with toPlainText.
    EDT_FTP_DefaultLockComment = new QPlainTextEdit(SettingsNetFtpQ(foundation::ReadSettingString("Main", "FTP_DefaultLockComment", "")),
                                                    page);
    EDT_FTP_DefaultLockComment->setObjectName("EDT_FTP_DefaultLockComment");
    EDT_FTP_DefaultLockComment->setMaximumHeight(48);
    page->layout()->addWidget(EDT_FTP_DefaultLockComment);
    AddBool(page, "CHK_DAV_DontAskWhenLockingFiles", "Nie pytaj o właściwości przy blokowaniu",
            "DAV_DontAskWhenLockingFiles", false);
    AddBool(page, "CHK_DAV_ExclusiveLocks", "Blokuj zasoby na wyłączność", "DAV_ExclusiveLocks", false);
    AddBool(page, "CHK_DAV_RecursiveLocks", "Rekurencyjnie blokuj zawartość folderów", "DAV_RecursiveLocks", true);
    LST_DAV_DefaultTimeout = new QComboBox(page);
    LST_DAV_DefaultTimeout->setObjectName("LST_DAV_DefaultTimeout");
    LST_DAV_DefaultTimeout->addItems({SettingsNetFtpT("(nieograniczony)"), SettingsNetFtpT("1 godzina"), SettingsNetFtpT("2 godziny"), SettingsNetFtpT("6 godzin"),
                                      SettingsNetFtpT("12 godzin"), SettingsNetFtpT("jeden dzień"), SettingsNetFtpT("dwa dni"), SettingsNetFtpT("trzy dni"), SettingsNetFtpT("tydzień")});
    const int timeout = foundation::ReadSettingInteger("Main", "DAV_DefaultTimeout", -1);
    // Looks up the stored number of seconds in the table. 7200 is found at index 2, the two hour
    // item; a number that is not in the table, such as 5000, selects item 0, and the next Apply
    // then stores -1.
    const int* found = std::find(std::begin(kDavTimeouts), std::end(kDavTimeouts), timeout);
    LST_DAV_DefaultTimeout->setCurrentIndex(found == std::end(kDavTimeouts) ? 0 : static_cast<int>(found - kDavTimeouts));
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(new QLabel(SettingsNetFtpT("Domyślny czas blokady:")));
    timeoutRow->addWidget(LST_DAV_DefaultTimeout);
    timeoutRow->addStretch();
    static_cast<QVBoxLayout*>(page->layout())->addLayout(timeoutRow);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    return page;
}

// Builds the page for project synchronisation and the publishing queue. It holds nothing but
// labels and AddBool boxes, so a new option of this kind needs one more call here and no change in
// Apply.
QWidget* TFRM_SettingsNetFTP::MakeQueuePage() {
    auto* page = new QWidget;
    new QVBoxLayout(page);
    page->layout()->addWidget(new QLabel(SettingsNetFtpT("<b>Ustawienia synchronizacji projektów</b>")));
    AddBool(page, "CHK_ServiceSync_SafeTransfers", "Przesyłaj pliki w sposób bezpieczny", "ServiceSync_SafeTransfers",
            true);
    AddBool(page, "CHK_ServiceSync_NeverStop", "Nie zatrzymuj synchronizacji, gdy wystąpi błąd", "ServiceSync_NeverStop",
            false);
    page->layout()->addWidget(new QLabel(SettingsNetFtpT("<b>Ustawienia kolejki plików do publikacji</b>")));
    AddBool(page, "CHK_FTP_AskQueueStart", "Pytaj o rozpoczęcie, gdy w trybie online", "FTP_AskQueueStart", true);
    AddBool(page, "CHK_FTP_AskWhenOperatingOnQueueFiles", "Ostrzegaj przed modyfikacją plików w kolejce",
            "FTP_AskWhenOperatingOnQueueFiles", true);
    AddBool(page, "CHK_FTP_AutoQueueStart", "Rozpocznij kolejkę, gdy tryb online", "FTP_AutoQueueStart", false);
    AddBool(page, "CHK_FTP_BringDownpanelToFontOnQueueAdd", "Kolejka na wierzch po dodaniu operacji",
            "FTP_BringDownpanelToFontOnQueueAdd", true);
    AddBool(page, "CHK_FTP_WarnOnOpenedFileUpload", "Ostrzegaj przed nadpisaniem zdalnego", "FTP_WarnOnOpenedFileUpload",
            true);
    AddBool(page, "CHK_FTP_AutoMoveToQueueEndOnError", "Nie przerywaj wykonywania po błędzie",
            "FTP_AutoMoveToQueueEndOnError", false);
    AddBool(page, "CHK_FTP_ShowMessageOnOfflineQueueAdd", "Komunikat po dodaniu do kolejki w offline",
            "FTP_ShowMessageOnOfflineQueueAdd", true);
    AddBool(page, "CHK_FTP_AutoRetryQueue", "Automatycznie wznawiaj zerwane połączenia", "FTP_AutoRetryQueue", true);
    AddBool(page, "CHK_FTP_QueueSafeTransfers", "Przesyłaj pliki w sposób bezpieczny", "FTP_QueueSafeTransfers", false);
    AddBool(page, "CHK_QueueForProjects", "Kolejka osobna dla każdego projektu", "QueueForProjects", false);
    AddBool(page, "CHK_FTP_CheckURLCharCaseWhenAddingToQueue", "Ostrzegaj o wielkości liter w odsyłaczach",
            "FTP_CheckURLCharCaseWhenAddingToQueue", false);
    static_cast<QVBoxLayout*>(page->layout())->addStretch();
    return page;
}

// Recomputes the enabled state of the dependent controls from the current check marks, so it can
// be run after any change and in any order. It touches neither values nor settings: a disabled
// field keeps its text, and Apply still stores it.
void TFRM_SettingsNetFTP::ApplyEnabling() {
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_Proxy_name, EDT_proxy_user, EDT_proxy_pass, Spin_Proxy_port})
        w->setEnabled(CHK_Proxy_use->isChecked());
    const bool ftpProxy = CHK_FTP_Proxy_Use->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LST_FTP_Proxy_Type, EDT_FTP_Proxy_Name, SPN_FTP_Proxy_Port})
        w->setEnabled(ftpProxy);
    // Only the types at index 2 and 3 take a separate proxy login. With "OPEN host" (index 1) the
    // account fields stay disabled even when the proxy is on.
    const bool account = ftpProxy && LST_FTP_Proxy_Type->currentIndex() >= 2;
    EDT_FTP_Proxy_Username->setEnabled(account);
    EDT_FTP_Proxy_Password->setEnabled(account);
    if (QCheckBox* keep = Check("CHK_FTP_ConnectionKeepAlive")) {
        LST_FTP_ConnectionKeepAlive_Method->setEnabled(keep->isChecked());
        SPN_FTP_ConnectionKeepAlive_Frequency->setEnabled(keep->isChecked());
    }
    // Starting the queue automatically makes the question about starting it pointless, so the
    // question box is disabled while automatic start is ticked.
    if (QCheckBox* autoStart = Check("CHK_FTP_AutoQueueStart"))
        if (QCheckBox* ask = Check("CHK_FTP_AskQueueStart")) ask->setEnabled(!autoStart->isChecked());
    // Both options concern what happens after a lock has been found, so they are disabled while
    // the lock check itself is turned off.
    if (QCheckBox* noCheck = Check("CHK_FTP_DoNotCheckForLock"))
        for (const char* n : {"CHK_FTP_AskWhenOperatingOnLockedFiles", "CHK_FTP_DoNotAskOnOverwritingFileLockedByMe"})
            if (QCheckBox* b = Check(n)) b->setEnabled(!noCheck->isChecked());
    if (QCheckBox* keepAdd = Check("CHK_FTP_KeepAddFilesOnServer"))
        if (QCheckBox* hide = Check("CHK_HideAddFilesOnFtpFilesList")) hide->setEnabled(keepAdd->isChecked());
}

// Writes the state of all pages to the settings store and then brings an open remote panel up to
// date. It does not close the dialog, so it can run many times; the OK button calls it as well.
// The server list is not handled here, because its changes are saved as they are made.
void TFRM_SettingsNetFTP::Apply() {
    // The old values must be read before the bools_ loop overwrites them, or the comparison below
    // would find no difference. The defaults repeat those given to AddBool; with different ones, a
    // setting never stored before would look changed on the first Apply.
    const bool oldSize = foundation::ReadSettingBool("Main", "FTP_ShowSizeInBytes", false);
    const bool oldBak = foundation::ReadSettingBool("Main", "HideBakFilesOnFtpFilesList", true);
    const bool oldAdd = foundation::ReadSettingBool("Main", "HideAddFilesOnFtpFilesList", true);
    for (int i = 0; i < 3; ++i)
        if (RAD_AskForConnect[i]->isChecked()) foundation::WriteSettingInteger("Main", "Ask_internet_connected", i);
    foundation::WriteSettingBool("Proxy", "Use", CHK_Proxy_use->isChecked());
    foundation::WriteSettingString("Proxy", "Name", SettingsNetFtpA(EDT_Proxy_name->text()));
    foundation::WriteSettingString("Proxy", "User", SettingsNetFtpA(EDT_proxy_user->text()));
    foundation::WriteSettingProtected("Proxy", "Pass", SettingsNetFtpA(EDT_proxy_pass->text()));
    foundation::WriteSettingInteger("Proxy", "Port", Spin_Proxy_port->value());
    foundation::WriteSettingBool("Main", "FTP_Proxy_Use", CHK_FTP_Proxy_Use->isChecked());
    // currentIndex is -1 when nothing is selected; max turns that into 0 so that the table is not
    // read before its start. Item 1 is stored as mode 4.
    foundation::WriteSettingInteger("Main", "FTP_Proxy_Mode", kProxyModes[std::max(0, LST_FTP_Proxy_Type->currentIndex())]);
    foundation::WriteSettingString("Main", "FTP_Proxy_Server_Name", SettingsNetFtpA(EDT_FTP_Proxy_Name->text()));
    foundation::WriteSettingInteger("Main", "FTP_Proxy_Server_Port", SPN_FTP_Proxy_Port->value());
    foundation::WriteSettingString("Main", "FTP_Proxy_Server_Username", SettingsNetFtpA(EDT_FTP_Proxy_Username->text()));
    foundation::WriteSettingProtected("Main", "FTP_Proxy_Server_Password", SettingsNetFtpA(EDT_FTP_Proxy_Password->text()));
    for (const BoolSetting& b : bools_) foundation::WriteSettingBool("Main", b.name, b.box->isChecked());
    foundation::WriteSettingInteger("Main", "FTP_ConnectionKeepAlive_Method",
                                    LST_FTP_ConnectionKeepAlive_Method->currentIndex());
    foundation::WriteSettingInteger("Main", "FTP_ConnectionKeepAlive_Frequency",
                                    SPN_FTP_ConnectionKeepAlive_Frequency->value());
    foundation::WriteSettingString("Main", "FTP_DefaultLockComment", SettingsNetFtpA(EDT_FTP_DefaultLockComment->toPlainText()));
    foundation::WriteSettingInteger("Main", "DAV_DefaultTimeout",
                                    kDavTimeouts[std::max(0, LST_DAV_DefaultTimeout->currentIndex())]);
    // Extra pages store their own settings. The callback is optional, hence the test, and it runs
    // before the panel is refreshed.
    for (const ExtraPage& extra : extra_)
        if (extra.apply) extra.apply();
    // True when one of the three options that affect the look of the file list now differs from
    // the stored state read at the top. Ticking the size in bytes, for example, compares false
    // with true and leads to RefreshView below.
    listDisplayChanged_ = oldSize != Check("CHK_FTP_ShowSizeInBytes")->isChecked() ||
                          oldBak != Check("CHK_HideBakFilesOnFtpFilesList")->isChecked() ||
                          oldAdd != Check("CHK_HideAddFilesOnFtpFilesList")->isChecked();
    // The panel comes last, so whatever it reads from the store is already new. It may be absent.
    // The timer counts in milliseconds: 120 seconds become 120000, and the largest value, 3600,
    // gives 3600000, well within an int.
    if (TFTP_Frame* panel = RemotePanel()) {
        panel->Timer_FtpKeepAlive->setInterval(SPN_FTP_ConnectionKeepAlive_Frequency->value() * 1000);
        panel->UpdateKeepAlive();
        panel->PrepareServerView();
        if (listDisplayChanged_) panel->RefreshView();
    }
}

// Rebuilds the view from services_.servers and selects the row whose name equals select exactly;
// without a match nothing is selected. clear() deletes all rows, so a row pointer taken earlier is
// invalid afterwards. Callers therefore copy the name out of the row first.
void TFRM_SettingsNetFTP::FillServerList(const AnsiString& select) {
    LST_FTP->clear();
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < services_.servers.Count(); ++i) {
        const TFtpServerSetting* s = services_.servers.GetServer(i);
        // An empty user name is replaced by the anonymous label in the view only; the setting
        // itself stays empty.
        auto* row = new QTreeWidgetItem(LST_FTP, {SettingsNetFtpQ(s->Name), SettingsNetFtpQ(s->Hostname),
                                                  s->Username.empty() ? SettingsNetFtpT("(anonimowy)") : SettingsNetFtpQ(s->Username),
                                                  SettingsNetFtpQ(s->GroupName), SettingsNetFtpQ(s->ConnectionStatus)});
        if (s->Name == select) chosen = row;
    }
    if (chosen) {
        LST_FTP->setCurrentItem(chosen);
        LST_FTP->scrollToItem(chosen);
    }
}

// The single way to show a server dialog. When the RunServerDialog callback is set, it decides the
// result without a modal loop here; otherwise true means that the dialog was accepted.
bool TFRM_SettingsNetFTP::RunDialog(TFRM_FtpServer& dialog) {
    if (RunServerDialog) return RunServerDialog(dialog);
    return platform::RunModal(dialog) == QDialog::Accepted;
}

// Runs the properties dialog for a new server: kind 1 is SFTP, 2 is WebDAV and anything else stays
// plain FTP. The mode is set before the dialog is shown. The definition is created only after
// acceptance, so a cancelled dialog leaves the list untouched.
void TFRM_SettingsNetFTP::AddServer(int kind) {
    TFRM_FtpServer dialog(this, &services_.servers);
    dialog.Queue = &services_.queue;
    dialog.Offline = &services_.offline;
    if (kind == 1) dialog.SetSftpMode();
    if (kind == 2) dialog.SetDavMode();
    dialog.setWindowTitle(kind == 1 ? SettingsNetFtpT("Dodaj serwer SFTP") : kind == 2 ? SettingsNetFtpT("Dodaj serwer WebDAV") : SettingsNetFtpT("Dodaj serwer FTP"));
    // A new server has no name of its own yet, so every name found in the list counts as taken.
    dialog.OnNameExists = [this](const AnsiString& name) { return services_.servers.FindServer(name) != nullptr; };
    if (!RunDialog(dialog)) return;
    TFtpServerSetting s;
    dialog.SaveToServerSetting(s);
    // The name is copied before the definition is moved into the list; reading it from s
    // afterwards would give an unspecified value.
    const AnsiString name = s.Name;
    services_.servers.Add(std::move(s));
    services_.servers.SaveToRegistry();
    FillServerList(name);
}

// Edits the server of the current row in place, then carries a changed name over to everything
// here that refers to the server by name. Without a current row it does nothing.
void TFRM_SettingsNetFTP::EditServer() {
    QTreeWidgetItem* row = LST_FTP->currentItem();
    if (!row) return;
    // A copy of the name is needed after the dialog, when s->Name already holds the new one.
    const AnsiString oldName = SettingsNetFtpA(row->text(0));
    TFtpServerSetting* s = services_.servers.FindServer(oldName);
    if (!s) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Serwer o takiej nazwie nie istnieje!", this);
        return;
    }
    TFRM_FtpServer dialog(this, &services_.servers);
    dialog.Queue = &services_.queue;
    dialog.Offline = &services_.offline;
    dialog.LoadFromServerSetting(*s);
    dialog.setWindowTitle(s->IsDav ? SettingsNetFtpT("Właściwości serwera WebDAV")
                          : s->IsSftp ? SettingsNetFtpT("Właściwości serwera SFTP")
                                      : SettingsNetFtpT("Właściwości serwera FTP"));
    // The server may keep its own name, also with different letter case. Editing "Serwer" accepts
    // "serwer", while the name of another entry in the list is refused.
    dialog.OnNameExists = [this, oldName](const AnsiString& name) {
        return !EqualsNoCase(name, oldName) && services_.servers.FindServer(name) != nullptr;
    };
    if (!RunDialog(dialog)) return;
    dialog.SaveToServerSetting(*s);
    const AnsiString newName = s->Name;
    services_.servers.SaveToRegistry();
    // This comparison is exact, unlike the one in OnNameExists, so a change of letter case alone
    // also counts as a rename and updates the references. The remembered selection and the panel
    // are changed only if they pointed to the old name; otherwise the panel would jump to a server
    // the user had not chosen.
    if (newName != oldName) {
        projects::ProjectList().RenameServerReferences(oldName, newName);
        if (foundation::ReadSettingString("Main", "FTP_SelectedServerName", "") == oldName) {
            foundation::WriteSettingString("Main", "FTP_SelectedServerName", newName);
            if (TFTP_Frame* panel = RemotePanel()) panel->SelectServer(newName);
        }
    }
    FillServerList(newName);
}

// Deletes the server of the current row after a question; only the answer 1 goes on. The removal
// is saved at once and cannot be undone by cancelling the dialog. The refilled list is not asked
// to select any particular server.
void TFRM_SettingsNetFTP::DeleteServer() {
    QTreeWidgetItem* row = LST_FTP->currentItem();
    if (!row) return;
    const AnsiString name = SettingsNetFtpA(row->text(0));
    if (foundation::AskQuestionDlg("Pytanie",
                                   SettingsNetFtpQ(FormatOne(Txt("Czy na pewno chcesz usunąć serwer \"%s\" z listy?\r\n\r\nTa operacja "
                                                   "nie może być cofnięta."),
                                               name))
                                       .toStdString(),
                                   foundation::kAskYesNo, this) != 1)
        return;
    services_.servers.DeleteServer(name);
    services_.servers.SaveToRegistry();
    FillServerList({});
}

// After a stronger question, deletes the first server by name until the list is empty. The loop
// depends on each DeleteServer call removing an entry, since only Count() ends it. The list is
// saved once at the end, not after every deletion.
void TFRM_SettingsNetFTP::DeleteAllServers() {
    if (foundation::AskQuestionDlg("Pytanie",
                                   "Czy na pewno chcesz usunąć wszystkie zdefiniowane serwery?\r\n\r\nTa operacja nie "
                                   "może być cofnięta.",
                                   foundation::kAskWarnYesNo, this) != 1)
        return;
    while (services_.servers.Count() > 0) services_.servers.DeleteServer(services_.servers.GetServer(0)->Name);
    services_.servers.SaveToRegistry();
    FillServerList({});
}

// Tests the servers one after another in the order of the list, not of the view, and shows each
// result in the last column as soon as it is known. Old results are cleared first, so after a stop
// the untested servers have an empty status.
void TFRM_SettingsNetFTP::CheckConnections() {
    bool stop = false;
    for (int i = 0; i < LST_FTP->topLevelItemCount(); ++i) LST_FTP->topLevelItem(i)->setText(4, QString());
    for (int i = 0; i < services_.servers.Count() && !stop; ++i) {
        TFtpServerSetting& s = *services_.servers.GetServer(i);
        // Each server gets a new progress window, so no text or progress from the previous one
        // remains. The hooks refer to it by reference and are declared after it, so they are
        // destroyed first.
        foundation::TBusyDlg busy(this);
        busy.setWindowTitle(SettingsNetFtpT("Łączenie z serwerem..."));
        busy.SetLine1(SettingsNetFtpQ(s.Hostname));
        // The progress bar is shown only for FTP servers; for WebDAV and SFTP just the text lines
        // are used.
        busy.ProgressBar()->setVisible(!s.IsDav && !s.IsSftp);
        ServerCheckHooks hooks;
        // The stop request is copied into a variable outside the loop because the window ends with
        // its server. Once set it stays true, so it ends both the current check and the outer
        // loop.
        hooks.StopPressed = [&busy, &stop] {
            if (busy.StopRequested()) stop = true;
            return stop;
        };
        hooks.StatusText = [&busy](const AnsiString& text) { busy.SetLine2(SettingsNetFtpQ(text)); };
        // Only the answer 1 accepts the host key; closing the question with any other result
        // counts as a refusal.
        hooks.HostKey = [this](const AnsiString& caption, const AnsiString& text) {
            return foundation::AskQuestionDlg(SettingsNetFtpQ(caption).toStdString(), SettingsNetFtpQ(text).toStdString(), foundation::kAskYesNo,
                                              this) == 1;
        };
        hooks.AskPassword = [this](const AnsiString& caption, const AnsiString& label, bool secret, AnsiString& answer) {
            return AskConnectionAnswer(this, caption, label, secret, answer);
        };
        busy.show();
        CheckServerConnection(s, hooks, &services_.servers);
        busy.hide();
        // The result is read from the server setting after the check and put in the row with the
        // same name, wherever sorting has placed it.
        for (int r = 0; r < LST_FTP->topLevelItemCount(); ++r)
            if (SettingsNetFtpA(LST_FTP->topLevelItem(r)->text(0)) == s.Name) LST_FTP->topLevelItem(r)->setText(4, SettingsNetFtpQ(s.ConnectionStatus));
    }
}

} // namespace remote::ui
