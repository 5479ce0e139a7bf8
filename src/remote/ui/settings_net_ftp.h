// The network settings: the Internet-connection question, the two proxies, the server
// definitions with their connection check, the remote file list and locks, the transfer
// queue and synchronisation. The database tool's page comes from its own subsystem.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>
#include <QString>

#include "remote/ui/remote_services.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace remote::ui {

class TFRM_FtpServer;

class TFRM_SettingsNetFTP : public QDialog {
public:
    // A page of a higher subsystem, with what it writes when the settings are applied.
    struct ExtraPage {
        QString caption;
        QWidget* widget = nullptr;
        std::function<void()> apply;
    };
    using ExtraPageFactory = std::function<ExtraPage(QWidget* parent)>;
    static void SetExtraPageFactory(ExtraPageFactory factory);

    // `page`: 0 settings, 1 servers, 2 file list, 3 queue.
    TFRM_SettingsNetFTP(QWidget* parent, TRemoteServices& services, int page = 0);

    // "Za&stosuj": every control into its setting.
    void Apply();
    bool ListDisplayChanged() const { return listDisplayChanged_; }

    void FillServerList(const AnsiString& select);
    // 0 FTP, 1 SFTP, 2 WebDAV.
    void AddServer(int kind);
    void EditServer();
    void DeleteServer();
    void DeleteAllServers();
    void CheckConnections();
    // Lets tests fill the server dialog before it is shown (null: shown as it is).
    std::function<bool(TFRM_FtpServer& dialog)> RunServerDialog;

    QTabWidget* Pages;
    QTreeWidget* LST_FTP;
    QRadioButton* RAD_AskForConnect[3];
    QCheckBox* CHK_Proxy_use;
    QLineEdit* EDT_Proxy_name;
    QLineEdit* EDT_proxy_user;
    QLineEdit* EDT_proxy_pass;
    QSpinBox* Spin_Proxy_port;
    QCheckBox* CHK_FTP_Proxy_Use;
    QComboBox* LST_FTP_Proxy_Type;
    QLineEdit* EDT_FTP_Proxy_Name;
    QSpinBox* SPN_FTP_Proxy_Port;
    QLineEdit* EDT_FTP_Proxy_Username;
    QLineEdit* EDT_FTP_Proxy_Password;
    QComboBox* LST_FTP_ConnectionKeepAlive_Method;
    QSpinBox* SPN_FTP_ConnectionKeepAlive_Frequency;
    QPlainTextEdit* EDT_FTP_DefaultLockComment;
    QComboBox* LST_DAV_DefaultTimeout;
    QCheckBox* Check(const char* name) const;

private:
    struct BoolSetting {
        QCheckBox* box;
        const char* name;
        bool def;
    };
    QWidget* MakeSettingsPage();
    QWidget* MakeServersPage();
    QWidget* MakeListPage();
    QWidget* MakeQueuePage();
    QCheckBox* AddBool(QWidget* page, const char* control, const char* caption, const char* setting, bool def);
    void ApplyEnabling();
    bool RunDialog(TFRM_FtpServer& dialog);

    TRemoteServices& services_;
    std::vector<BoolSetting> bools_;
    std::vector<ExtraPage> extra_;
    bool listDisplayChanged_ = false;
};

} // namespace remote::ui
