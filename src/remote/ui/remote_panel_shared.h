// What the remote panel's files share (TFTP_Frame): text conversions, the list rows' data
// roles, remote paths and the server of a queued task.
#pragma once

#include <string>

#include <QString>

#include "platform/ansi_text.h"
#include "remote/remote_text.h"
#include "remote/ui/remote_panel.h"

namespace remote::ui {

inline QString Q(const AnsiString& text) { return platform::AnsiToQStringDecodingRefs(text); }
inline QString T(const char* utf8) { return QString::fromUtf8(utf8); }
inline AnsiString A(const QString& text) { return platform::QStringToAnsi(text); }
inline std::string U(const AnsiString& text) { return Q(text).toStdString(); }

constexpr const char* kCaption = "FTP i WebDAV";
constexpr int kFolderRole = Qt::UserRole;
constexpr int kLockedRole = Qt::UserRole + 1;
constexpr int kLinkRole = Qt::UserRole + 2;
constexpr int kSizeRole = Qt::UserRole + 3;
constexpr int kLinkNodeRole = Qt::UserRole + 4;

inline AnsiString Join(const AnsiString& folder, const AnsiString& name) {
    AnsiString f = folder;
    if (!f.empty() && f.back() == '/') f.pop_back();
    AnsiString n = name;
    if (!n.empty() && n.front() == '/') n.erase(0, 1);
    return f + "/" + n;
}

inline bool IsRemotePathWithin(const AnsiString& folder, const AnsiString& path) {
    return StartsWithNoCase(path + "/", folder + "/");
}

// The server of a queued transfer as its definition gives it.
inline void SetQueueItemServer(TFtpQueueItem& task, const TFtpServerSetting& s) {
    task.ServerFriendlyName = s.Name;
    task.IsDav = s.IsDav;
    task.IsSftp = s.IsSftp;
    task.ServerName = s.Hostname;
    task.ServerPort = s.Port;
    task.ServerUsername = s.Username;
    task.ServerPassword = s.Password;
    task.ServerSecurityMode = s.SecurityMode;
    task.ServerSftpAuthMode = s.SftpAuthMode;
    task.ServerSftpPrivateKeyPath = s.SftpPrivateKeyPath;
    task.ServerSftpPrivateKeyPassphrase = s.SftpPrivateKeyPassphrase;
    task.ServerSftpHostKeyFingerprint = s.SftpHostKeyFingerprint;
}

} // namespace remote::ui
