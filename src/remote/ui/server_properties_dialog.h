// The server properties dialog: edits one remote server definition (FTP with or without TLS,
// SFTP or WebDAV). The caller creates the definition, adds it to the list and saves it.
#pragma once

#include <functional>

#include <QDialog>

#include "remote/server_definitions.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QPushButton;
class QLabel;

namespace remote {
class TFtpQueue;
class TVorOffline;
}

namespace remote::ui {

class TFRM_FtpServer : public QDialog {
public:
    explicit TFRM_FtpServer(QWidget* parent, const TFtpServersList* servers = nullptr);

    void SetDavMode();
    void SetSftpMode();
    bool DavMode() const { return davMode_; }
    bool SftpMode() const { return sftpMode_; }
    void LoadFromServerSetting(const TFtpServerSetting& setting);
    void SaveToServerSetting(TFtpServerSetting& setting) const;

    // Another server already has the name (may be empty).
    std::function<bool(const AnsiString& name)> OnNameExists;
    // Where a changed password and a renamed server are carried over (may be null).
    TFtpQueue* Queue = nullptr;
    TVorOffline* Offline = nullptr;

    // The OK button's checks; true closes the dialog.
    bool CheckAndAccept();

    QLineEdit* EDT_FriendlyName;
    QLineEdit* EDT_HostAdr;
    QLineEdit* EDT_FTP_Port;
    QLineEdit* EDT_UserName;
    QLineEdit* EDT_Password;
    QToolButton* BTN_PassView;
    QLineEdit* EDT_InitialDir;
    QLineEdit* EDT_RootDir;
    QComboBox* CMB_groupName;
    QComboBox* CMB_SftpAuthMode;
    QLineEdit* EDT_SftpKeyPath;
    QToolButton* BTN_SftpKeyBrowse;
    QLineEdit* EDT_SftpPassphrase;
    QLineEdit* EDT_SftpHostKey;
    QComboBox* LST_Encryption;
    QCheckBox* CHK_EncryptData;
    QComboBox* LST_DefFtpCharset;
    QCheckBox* CHK_LowercaseFiles;
    QCheckBox* CHK_CaseSensitive;
    QCheckBox* CHK_PassiveMode;
    QComboBox* LST_FTPListCommand;
    QCheckBox* CHK_UseBinModeForList;
    QSpinBox* SPN_FTP_AdditionalTimeSyncDifference;
    QPushButton* BTN_ClearOfflineCache;
    QTreeWidget* LST_FtpMapping;
    QTabWidget* Pages;

private:
    void EncryptionChanged();
    void AuthModeChanged();
    int PortValue() const;
    int KindCode() const { return davMode_ ? 1 : sftpMode_ ? 2 : 0; }
    void AddMapping();
    void DeleteMapping();

    bool davMode_ = false, sftpMode_ = false;
    AnsiString loadedHost_, loadedUser_;
    int loadedPort_ = 0;
    bool passwordNotSaved_ = false;
    AnsiString storedPassword_;
    QWidget* sftpRows_[8] = {};
    QWidget* folderRows_[4] = {};
    QWidget* mappingPage_ = nullptr;
};

// "\" to "/", no trailing "/", a leading "/" for a path without any.
AnsiString NormalizeMappingPath(const AnsiString& path);

} // namespace remote::ui
