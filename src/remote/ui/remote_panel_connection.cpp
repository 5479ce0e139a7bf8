// The "Moje serwery" remote panel's connection (TFTP_Frame): choosing the server, the panel's
// states and buttons, connecting and disconnecting.
#include "remote/ui/remote_panel.h"

#include <QHeaderView>

#include <algorithm>

#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "app/ui/form_translation.h"
#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "foundation/question_sets.h"
#include "foundation/settings_store.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"
#include "remote/ui/remote_helper_dialogs.h"
#include "remote/ui/remote_panel_shared.h"

namespace remote::ui {

// ---- servers ----

TFtpServerSetting* TFTP_Frame::SelectedServer() const {
    // The choice is kept in the settings by name only, so each call looks the definition up again.
    // With no name stored the result is null, and callers test for that.
    const AnsiString name = foundation::ReadSettingString("Main", "FTP_SelectedServerName", "");
    return name.empty() ? nullptr : services_.servers.FindServer(name);
}

// While connected the thread's flags decide, since they describe the live session; otherwise the
// selected definition does. With nothing selected the answer is FTP, and DAV is tested before
// SFTP, so it wins if both flags are set.
int TFTP_Frame::ServerKind() const {
    if (connected_) return thread_->IsDav() ? kServerDav : thread_->IsSftp() ? kServerSftp : kServerFtp;
    const TFtpServerSetting* s = SelectedServer();
    return !s ? kServerFtp : s->IsDav ? kServerDav : s->IsSftp ? kServerSftp : kServerFtp;
}

void TFTP_Frame::BuildServerMenu() {
    QMenu* menu = PMNU_FTPServerList->menu();
    menu->clear();
    const AnsiString selected = foundation::ReadSettingString("Main", "FTP_SelectedServerName", "");
    if (services_.servers.Count() == 0) {
        QAction* none = menu->addAction(T("(brak - kliknij, aby utworzyć)"));
        none->setObjectName("PMNU_FTPServerList_None");
        none->setToolTip(T("(brak zdefiniowanych serwerów - kliknij, aby utworzyć)"));
        connect(none, &QAction::triggered, this, [this] {
            if (services_.showNetworkSettings) services_.showNetworkSettings();
            BuildServerMenu();
        });
    } else {
        // Sorting comes before both loops because they address servers by index. The index in an
        // item's object name is therefore its place in the sorted list.
        services_.servers.SortByName();
        std::vector<AnsiString> groups;
        for (int i = 0; i < services_.servers.Count(); ++i) {
            const AnsiString g = services_.servers.GetServer(i)->GroupName;
            // Group names differing only in case share one submenu, titled with the first spelling
            // met: "Praca" and "praca" give a single entry. Servers without a group add nothing
            // here.
            if (!g.empty() && std::none_of(groups.begin(), groups.end(), [&](const AnsiString& x) {
                    return EqualsNoCase(x, g);
                }))
                groups.push_back(g);
        }
        std::sort(groups.begin(), groups.end(), [](const AnsiString& a, const AnsiString& b) {
            return LowerAscii(a) < LowerAscii(b);
        });
        std::vector<QMenu*> submenus;
        for (size_t g = 0; g < groups.size(); ++g) {
            QMenu* sub = menu->addMenu(T("Grupa: %1").arg(Q(groups[g])));
            sub->setObjectName("PMNU_FTPServerList_Group_" + QString::number(g));
            submenus.push_back(sub);
        }
        if (!groups.empty()) menu->addSeparator();
        // One exclusive group spans the top level and all submenus, so checking a server in one
        // group unchecks a server in another.
        auto* radio = new QActionGroup(menu);
        for (int i = 0; i < services_.servers.Count(); ++i) {
            const TFtpServerSetting* s = services_.servers.GetServer(i);
            QMenu* where = menu;
            // The group list holds no empty name, so a server without a group matches nothing and
            // stays in the top-level menu, below the separator.
            for (size_t g = 0; g < groups.size(); ++g)
                if (EqualsNoCase(groups[g], s->GroupName)) where = submenus[g];
            QAction* a = where->addAction(Q(s->Name));
            a->setObjectName("PMNU_FTPServerList_Item_" + QString::number(i));
            a->setToolTip(Q(s->Name));
            a->setCheckable(true);
            a->setChecked(s->Name == selected);
            radio->addAction(a);
            // The slot keeps a copy of the name, not the index or pointer, because sorting can
            // move a server to another index before the item is clicked.
            const AnsiString name = s->Name;
            connect(a, &QAction::triggered, this, [this, name] { SelectServer(name); });
        }
    }
    // A stored name whose definition is gone counts as no choice, so the button invites the user
    // to choose instead of showing a dead name.
    const bool known = SelectedServer() != nullptr;
    PMNU_FTPServerList->setText(known ? Q(selected) : T("Wybierz"));
    PMNU_FTPServerList->setToolTip(known ? Q(selected) : T("Wybierz serwer z listy lub utwórz nowy"));
}

// Refused while connected or busy, so the selection stays in step with the running session. The
// outgoing server's columns are saved first, while the header still shows its layout;
// LoadFtpListColumns() at the end replaces both the layout and columnsServer_.
bool TFTP_Frame::SelectServer(const AnsiString& name) {
    if (connected_ || thread_->Busy()) return false;
    SaveFtpListColumns();
    // Written before the steps below, because they find the new server through SelectedServer(),
    // which reads this setting.
    foundation::WriteSettingString("Main", "FTP_SelectedServerName", name);
    // Hidden for WebDAV rather than disabled: UpdateFileMenu() recalculates the enabled state of
    // this action and would undo a plain disable.
    findChild<QAction*>("PMNU_FTP_FilesList_ChangeMode")->setVisible(!(SelectedServer() && SelectedServer()->IsDav));
    ApplyServerToThread();
    PrepareServerView();
    BuildServerMenu();
    LoadFtpListColumns();
    return true;
}

void TFTP_Frame::LoadFtpListColumns() {
    const TFtpServerSetting* s = SelectedServer();
    // An empty columnsServer_ turns SaveFtpListColumns() into a no-op. It is filled again only on
    // the last line, once the header really shows this server's layout, so a layout without an
    // owner is not written anywhere.
    columnsServer_.clear();
    if (!s || s->Name.empty()) return;
    const std::string section = std::string(kServersSection) + "\\" + s->Name;
    QHeaderView* header = LST_Files->header();
    for (int i = 0; i < header->count(); ++i) {
        // Columns beyond the default widths fall back to 100: with two defaults, columns 0 and 1
        // use them and column 2 gets 100. A stored width of zero or less is also replaced, so no
        // column is restored invisible.
        const int fallback = i < static_cast<int>(defaultColumnWidths_.size()) ? defaultColumnWidths_[static_cast<size_t>(i)] : 100;
        const int width = foundation::ReadSettingInteger(section, "FTPListColumnWidth_" + std::to_string(i), fallback);
        header->resizeSection(i, width > 0 ? width : fallback);
    }
    const int column = foundation::ReadSettingInteger(section, "FTPListColumnSortIndex", 0);
    const int direction = foundation::ReadSettingInteger(section, "FTPListColumnSortDirection", 0);
    // A stored index outside the present columns sorts by column 0, for example 9 in a list of
    // five. Any direction other than 1 means ascending.
    LST_Files->sortByColumn(column >= 0 && column < header->count() ? column : 0,
                            direction == 1 ? Qt::DescendingOrder : Qt::AscendingOrder);
    columnsServer_ = s->Name;
}

void TFTP_Frame::SaveFtpListColumns() const {
    // Only into the key of a stored definition: a key of its own would come back as an
    // empty definition at the next start.
    if (columnsServer_.empty() || !services_.servers.FindServer(columnsServer_)) return;
    // Finding the definition in memory is not enough: its key must already exist in the settings
    // too, as writing a value would otherwise create it.
    const std::vector<AnsiString> stored = foundation::SettingSubKeyNames(kServersSection);
    if (std::none_of(stored.begin(), stored.end(), [this](const AnsiString& n) { return EqualsNoCase(n, columnsServer_); }))
        return;
    const std::string section = std::string(kServersSection) + "\\" + columnsServer_;
    const QHeaderView* header = LST_Files->header();
    // Value names and the 1/0 coding of the direction must match what LoadFtpListColumns() reads.
    // The section comes from columnsServer_, not from the current selection, which may already
    // differ.
    foundation::WriteSettingsAtomically([&] {
        foundation::WriteSettingInteger(section, "FTPListColumnSortIndex", header->sortIndicatorSection());
        foundation::WriteSettingInteger(section, "FTPListColumnSortDirection",
                                        header->sortIndicatorOrder() == Qt::DescendingOrder ? 1 : 0);
        for (int i = 0; i < header->count(); ++i)
            foundation::WriteSettingInteger(section, "FTPListColumnWidth_" + std::to_string(i), header->sectionSize(i));
    });
}

// Does nothing during a session, because ServerKind() and IsCurrentServer() take the thread's
// values as those of the live connection. With no server selected the thread keeps its previous
// values.
void TFTP_Frame::ApplyServerToThread() {
    if (thread_->Busy() || connected_) return;
    const TFtpServerSetting* s = SelectedServer();
    if (!s) return;
    thread_->SetIsDav(s->IsDav);
    thread_->SetIsSftp(s->IsSftp);
    thread_->SetServerName(s->Name);
    thread_->SetHost(s->Hostname);
    thread_->SetPort(s->Port);
    thread_->SetUsername(s->Username);
    thread_->SetPassword(s->Password);
    thread_->SetSecurityMode(s->SecurityMode);
    if (s->IsSftp) {
        thread_->SetSftpAuthMode(s->SftpAuthMode);
        thread_->SetSftpPrivateKeyPath(s->SftpPrivateKeyPath);
        thread_->SetSftpPrivateKeyPassphrase(s->SftpPrivateKeyPassphrase);
        thread_->SetSftpHostKeyFingerprint(s->SftpHostKeyFingerprint);
    }
}

// Compares with the thread while connected, as the stored definition may have been edited since.
// Host and user ignore case, while kind and port must match exactly: host "NAS" equals "nas", but
// port 21 does not equal 2121.
bool TFTP_Frame::IsCurrentServer(int kind, const AnsiString& host, const AnsiString& user, int port) const {
    if (connected_) {
        const int own = thread_->IsDav() ? kServerDav : thread_->IsSftp() ? kServerSftp : kServerFtp;
        return own == kind && EqualsNoCase(host, thread_->GetHost()) && EqualsNoCase(user, thread_->GetUsername()) &&
               port == thread_->GetPort();
    }
    const TFtpServerSetting* s = SelectedServer();
    if (!s) return false;
    const int own = s->IsDav ? kServerDav : s->IsSftp ? kServerSftp : kServerFtp;
    return own == kind && EqualsNoCase(host, s->Hostname) && EqualsNoCase(user, s->Username) && port == s->Port;
}

// The same test, but false while offline. Mind the argument order: port comes before user here and
// after it in IsCurrentServer().
bool TFTP_Frame::IsConnectedTo(int kind, const AnsiString& host, int port, const AnsiString& user) const {
    return connected_ && IsCurrentServer(kind, host, user, port);
}

// ---- states ----

void TFTP_Frame::ShowStatus(const AnsiString& text) {
    // Each part in the interface language; the count goes into its own text.
    const auto tr = [](const char* utf8) { return app::TranslateFormText(QString::fromUtf8(utf8)); };
    // Empty text asks for the default line, built from connected_ and the rows now in the list: 12
    // rows while connected give "Połączony (online): 12 obiektów". Both must be up to date before
    // the call, and a translation has to keep the "%s".
    QString shown = app::TranslateFormText(Q(text));
    if (text.empty())
        shown = tr(connected_ ? "Połączony (online)" : "Rozłączony (offline)") +
                tr(": %s obiektów").replace(QStringLiteral("%s"), QString::number(LST_Files->topLevelItemCount()));
    LBL_Status->setText(QStringLiteral("  ") + tr("Status:") + QStringLiteral(" ") + shown);
    // Built from pieces: shown again in the new language when it changes.
    LBL_Status->setProperty("statusSource", QByteArray::fromStdString(text));
    // The flag on the label makes the registration happen once, however often the status changes.
    // The callback comes back through this method, finds the flag set and adds no second callback.
    if (!LBL_Status->property("statusFollowsLanguage").toBool()) {
        LBL_Status->setProperty("statusFollowsLanguage", true);
        app::WhenLanguageChanges(LBL_Status, [this] {
            ShowStatus(AnsiString(LBL_Status->property("statusSource").toByteArray().toStdString()));
        });
    }
}

// The toolbar shows Disconnect only when it is enabled and Connect in every other case, so while
// connecting the user sees a disabled Connect beside an active Abort.
void TFTP_Frame::SetConnectButtons(bool connect, bool disconnect, bool abort) {
    BTN_FTP_Connect->setEnabled(connect);
    BTN_FTP_Disconnect->setEnabled(disconnect);
    // An abort request lasts until the Abort button changes state. Setting the same state again
    // leaves a pending request alone.
    if (BTN_FTP_Abort->isEnabled() != abort) abortRequested_ = false;
    BTN_FTP_Abort->setEnabled(abort);
    // Connect and disconnect share one place on the toolbar.
    for (auto [b, shown] : {std::pair{BTN_FTP_Disconnect, disconnect}, std::pair{BTN_FTP_Connect, !disconnect}})
        if (auto* a = qobject_cast<QAction*>(b->property("toolbarAction").value<QObject*>())) a->setVisible(shown);
}

// State 0 is offline, 1 connecting, and any other value online. The method does not change
// connected_; callers set it first, because the status text, the file menu and the keep-alive
// timer are all worked out from it here.
void TFTP_Frame::SetPanelState(int state) {
    const bool offlineMode = foundation::ReadSettingBool("Main", "FTP_OfflineMode", true);
    switch (state) {
    case 0:
        SetConnectButtons(true, false, false);
        EndOperation(false);
        if (offlineMode) {
            ShowOfflineLook(true);
        } else {
            // Without offline mode there is nothing to browse, so the lists are emptied and
            // BeginOperation() leaves them disabled although no command runs. ShowStatus() comes
            // later so that it counts the emptied list.
            ClearTreeAndList();
            BeginOperation(false);
        }
        PMNU_FTPServerList->setEnabled(true);
        BTN_FTP_ServerSearch->setEnabled(true);
        connecting_ = false;
        ShowStatus({});
        break;
    // Only buttons and the server choice are locked here. The caller disables the file lists
    // itself with BeginOperation().
    case 1:
        SetConnectButtons(false, false, true);
        PMNU_FTPServerList->setEnabled(false);
        BTN_FTP_ServerSearch->setEnabled(false);
        connecting_ = true;
        break;
    default:
        SetConnectButtons(false, true, false);
        EndOperation(false);
        PMNU_FTPServerList->setEnabled(false);
        BTN_FTP_ServerSearch->setEnabled(false);
        connecting_ = false;
        ShowStatus({});
        break;
    }
}

// inOperation_ is a plain flag, not a counter: with nested calls the first EndOperation() already
// unlocks the lists. keepTimer leaves the keep-alive timer untouched, which KeepAlive() needs when
// it runs from it.
void TFTP_Frame::BeginOperation(bool keepTimer) {
    inOperation_ = true;
    LST_Files->setEnabled(false);
    LST_FilesIcons->setEnabled(false);
    UpdateFileMenu();
    if (!keepTimer) Timer_FtpKeepAlive->stop();
}

void TFTP_Frame::EndOperation(bool keepTimer) {
    // Cleared first, because both UpdateFileMenu() and UpdateKeepAlive() read it and would
    // otherwise still see an operation running.
    inOperation_ = false;
    LST_Files->setEnabled(true);
    LST_FilesIcons->setEnabled(true);
    UpdateFileMenu();
    if (!keepTimer) UpdateKeepAlive();
}

void TFTP_Frame::UpdateKeepAlive() {
    // Only an FTP control connection times out while idle, and only when the user asked.
    const bool wanted = connected_ && !inOperation_ && !thread_->IsDav() && !thread_->IsSftp() &&
                        foundation::ReadSettingBool("Main", "FTP_ConnectionKeepAlive", true);
    // A running timer is left alone, since QTimer::start() would begin the interval again and
    // frequent operations could keep postponing the signal.
    if (!wanted) Timer_FtpKeepAlive->stop();
    else if (!Timer_FtpKeepAlive->isActive()) Timer_FtpKeepAlive->start();
}

void TFTP_Frame::UpdateFileMenu() {
    const bool offlineMode = foundation::ReadSettingBool("Main", "FTP_OfflineMode", true);
    // Offline, the menu stays usable only if offline mode is on and the folder tree has at least
    // one item. A running operation or a busy thread disables it in either mode.
    const bool off = inOperation_ || thread_->Busy() ||
                     (!connected_ && (!offlineMode || Tree_Folders->topLevelItemCount() == 0));
    const bool selected = !LST_Files->selectedItems().isEmpty();
    for (QAction* a : PMNU_FTP_FilesList->actions()) {
        const QString n = a->objectName();
        // Actions without an object name, such as plain separators, keep their state.
        if (n.isEmpty()) continue;
        const bool needsRow = n == "PMNU_FTP_FilesList_Open" || n == "PMNU_FTP_FilesList_Rename" ||
                              n == "PMNU_FTP_FilesList_Delete" || n == "PMNU_FTP_FilesList_ChangeMode" ||
                              n == "TBT_CopyURL" || n == "TBT_CopyPath" || n == "TBT_PasteURL" ||
                              n == "TBT_PastePath" || n == "PMNU_FTP_FilesList_Lock" ||
                              n == "PMNU_FTP_FilesList_Unlock" || n == "PMNU_FTP_FilesList_LockInfo" ||
                              n == "PMNU_FTPFrame_Duplicate";
        const bool needsEditor = n == "TBT_PasteURL" || n == "TBT_PastePath";
        const documents::TFileObject* active = documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex());
        // The two paste actions need a selected row and also an active document with an editor to
        // paste into; having no active document disables them.
        a->setEnabled(!off && (!needsRow || selected) && (!needsEditor || (active && active->MemoSource)));
    }
}

// ---- connecting ----

void TFTP_Frame::Error(const AnsiString& text, bool withThreadError) {
    // After an abort the thread's error is just the result of the user's own request, so no
    // message is shown.
    if (withThreadError && thread_->Aborted()) return;
    // The message and the server's reason are translated apart: joined they match no text.
    auto shown = [](const AnsiString& part) { return app::TranslateFormText(Q(part)).toStdString(); };
    const std::string full = withThreadError ? shown(text) + "\r\n\r\n" + shown(thread_->GetLastErrorText()) : U(text);
    foundation::ShowMessageDlg(foundation::kMsgError, kCaption, full, this);
}

// Runs to the end before returning, and connected_ tells the outcome; EnsureConnected() relies on
// this. Failures after the panel has entered state 1 must bring it back to state 0.
void TFTP_Frame::BTN_FTP_ConnectClick() {
    if (connected_ || thread_->Busy()) return;
    const AnsiString name = foundation::ReadSettingString("Main", "FTP_SelectedServerName", "");
    if (name.empty()) return Error(Txt("Wybierz serwer z listy serwerów."), false);
    TFtpServerSetting* s = SelectedServer();
    if (!s) return Error(Txt("Serwer o takiej nazwie nie istnieje!\r\n\r\nWybierz serwer z listy serwerów."), false);
    // Applied again although SelectServer() did so, because the definition may have been edited
    // since it was chosen.
    ApplyServerToThread();
    // Giving up here comes before any state change, so the panel needs no restoring.
    if (!thread_->AskMissingCredentials()) return;
    connectionCache_.Clear();
    // WebDAV needs the folder up front: it is the address probed below and the default root of the
    // tree. For the other kinds an empty folder means asking the server for the home folder.
    if (s->IsDav && Trim(s->StartupFolder).empty())
        return Error(Txt("Nie można połączyć się z serwerem WebDAV, dla którego nie określono katalogu domowego!\r\n\r\n"
                         "Musisz podać go w ustawieniach serwera."),
                     false);
    SetPanelState(1);
    BeginOperation(false);
    AnsiString start = Trim(s->StartupFolder);
    // Brings the folder to an absolute path with forward slashes: "pub\www" becomes "/pub/www". An
    // empty value stays empty, as it is the sign to detect the home folder later.
    std::replace(start.begin(), start.end(), '\\', '/');
    if (!start.empty() && start[0] != '/') start = "/" + start;
    bool ok;
    if (s->IsDav) {
        bool hasDav = false;
        foundation::DateTime date = 0;
        ok = thread_->CheckDavOptions(start, hasDav, date);
        // The server answered but does not offer WebDAV, which gets its own message instead of the
        // general connection failure.
        if (ok && !hasDav) {
            SetPanelState(0);
            Error(FormatOne(FormatOne(Txt("Protokół WebDAV nie jest obsługiwany przez serwer \"%s\"!\r\n\r\nSprawdź, "
                                          "czy posiadasz uprawnienia do modyfikacji plików w katalogu \"%s\"."),
                                      thread_->GetHost()),
                            start),
                  false);
            return EndOperation(false);
        }
    } else {
        ok = thread_->Connect();
    }
    if (!ok) {
        SetPanelState(0);
        Error(Txt("Próba połączenia z serwerem nie powiodła się!"), true);
        return EndOperation(false);
    }
    // Set before the home folder and the first listing are fetched, so each failure below has to
    // disconnect and clear it before SetPanelState(0).
    connected_ = true;
    AnsiString rootFolder = Trim(s->RootFolder);
    if (rootFolder.empty()) rootFolder = s->IsDav ? start : AnsiString("/");
    if (start.empty()) {
        AnsiString home;
        if (!thread_->GetHomeFolder(home)) {
            Error(Txt("Próba określenia katalogu domowego nie powiodła się!"), true);
            thread_->Disconnect();
            connected_ = false;
            SetPanelState(0);
            return EndOperation(false);
        }
        s->DetectedHomeDirectory = home;
        start = home;
    }
    treeRoot_ = rootFolder;
    homeFolder_ = start;
    ShowOfflineLook(false);
    EndOperation(false);
    const auto online = [this] {
        SetPanelState(2);
        UpdateKeepAlive();
    };
    // The folder last shown, perhaps while offline, is tried first, then the start folder. If
    // "/www/old" no longer opens and the start is "/www", the second call loads "/www"; when both
    // are the same there is no second try. If nothing loads, the connection is closed again.
    const AnsiString folder = !currentFolder_.empty() ? currentFolder_ : start;
    if (ShowFolder(folder, true) || (folder != start && ShowFolder(start, true))) {
        online();
    } else {
        thread_->Disconnect();
        connected_ = false;
        SetPanelState(0);
        return;
    }
    // The work queued while offline runs now that the server is there.
    if (services_.queue.GetCount() > 0 && !services_.queue.Running()) services_.queue.SaveAndOfferStart(true);
}

void TFTP_Frame::BTN_FTP_DisconnectClick() {
    if (!connected_ || thread_->Busy()) return;
    // WebDAV works over separate HTTP requests, so there is no session to close and only the
    // panel's state changes.
    if (thread_->IsDav()) return ThreadDisconnected();
    thread_->Disconnect();
    // Disconnect() may already have led to ThreadDisconnected(), in which case connected_ is false
    // and nothing is left to do.
    if (connected_) ThreadDisconnected();
}

void TFTP_Frame::BTN_FTP_AbortClick() {
    // Set before the command is interrupted, so code that wakes up because of the abort already
    // sees the request.
    abortRequested_ = true;
    thread_->AbortCommand();
}

void TFTP_Frame::ThreadDisconnected() {
    // Makes a repeated notice harmless: the panel is reset and the sound played once per lost
    // connection.
    if (!connected_) return;
    connected_ = false;
    connectionCache_.Clear();
    Timer_FtpKeepAlive->stop();
    SetPanelState(0);
    services_.sounds.Play(aseRemoteServerDisconnected);
}

void TFTP_Frame::KeepAlive() {
    // The conditions are checked again on each call, because the setting may have been switched
    // off while the timer was running; then the timer is stopped for good.
    if (!connected_ || thread_->IsDav() || thread_->IsSftp() ||
        !foundation::ReadSettingBool("Main", "FTP_ConnectionKeepAlive", true))
        return Timer_FtpKeepAlive->stop();
    // Skips just this turn and leaves the timer running, so the next tick tries again.
    if (thread_->Busy() || inOperation_ || TFTPConfirmDlg::Open()) return;
    BeginOperation(true);
    thread_->SendKeepAlive(foundation::ReadSettingInteger("Main", "FTP_ConnectionKeepAlive_Method", 0));
    EndOperation(true);
}

bool TFTP_Frame::CanClose() {
    const TFtpServerSetting* s = SelectedServer();
    const AnsiString name = s ? s->Name : AnsiString();
    if (thread_->Busy()) {
        foundation::ShowMessageDlg(foundation::kMsgInformation, kCaption,
                                   U(FormatOne(Txt("Aktualnie jesteś w trakcie wykonywania polecenia na serwerze \"%s\"."
                                                   "\r\n\r\nAby zamknąć program musisz przerwać tę operację."),
                                               name)),
                                   this);
        return false;
    }
    // An open FTP or SFTP session needs the user's consent, and only the answer 1 lets the program
    // close. WebDAV holds no session, so it closes without a question.
    if (connected_ && !thread_->IsDav())
        return foundation::AskQuestionDlg(kCaption,
                                          U(FormatOne(Txt("Aktualnie masz nawiązane połączenie z serwerem FTP \"%s\".\r\n"
                                                          "\r\nCzy na pewno chcesz zamknąć program?"),
                                                      name)),
                                          foundation::kAskYesNo, this) == 1;
    return true;
}

bool TFTP_Frame::EnsureConnected() {
    if (connected_) return true;
    // Without offline mode the request simply fails, with no offer to connect.
    if (!foundation::ReadSettingBool("Main", "FTP_OfflineMode", true)) return false;
    if (foundation::ReadSettingBool("Main", "FTP_OfflineMode_AutoConnect", false) ||
        foundation::AskQuestionDlg(kCaption,
                                   "Aby wykonać tę operację, konieczne jest nawiązanie połączenia z serwerem.\r\n\r\n"
                                   "Czy chcesz nawiązać je teraz?",
                                   foundation::kAskYesNo, this) == 1)
        BTN_FTP_ConnectClick();
    // The attempt may still fail or be given up at the credentials, so the answer is the state
    // afterwards, not the user's consent.
    return connected_;
}

void TFTP_Frame::BTN_FTP_ServerSearchClick() {
    TFTP_Server_SearchDLG dialog(this, services_.servers);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // The definition is looked up first so that SelectServer() does not store a name that leads
    // nowhere. A refusal, as when already connected, also ends here, before any attempt to
    // connect.
    if (!services_.servers.FindServer(dialog.SelectedServer) || !SelectServer(dialog.SelectedServer)) return;
    if (dialog.RAD_Connect->isChecked()) BTN_FTP_ConnectClick();
}

} // namespace remote::ui
