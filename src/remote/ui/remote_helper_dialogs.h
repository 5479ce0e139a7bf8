// Small dialogs of the remote panel: the permissions of a remote item and the server search.
#pragma once

#include <QDialog>

#include "remote/server_definitions.h"
#include "remote/remote_locks.h"

class QComboBox;
class QPlainTextEdit;

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace remote::ui {

// "Zmiana praw dostępu do elementu": nine boxes, the numeric code, or a code typed by hand.
class TCHModDlg : public QDialog {
public:
    explicit TCHModDlg(QWidget* parent);
    // Nine letters ("rwxr-xr-x"); any other length checks no box; empty shows the error.
    void SetPermissions(const AnsiString& text);
    AnsiString GetNumericCode() const;
    // The code the caller uses after OK: the typed one when the manual box is checked.
    AnsiString ChosenCode() const;

    QCheckBox* Boxes[9];  // owner rwx, group rwx, others rwx
    QPushButton* BTN_ReadRights;
    QPushButton* BTN_WriteRights;
    QPushButton* BTN_ExecRights;
    QCheckBox* CHK_ManualCode;
    QLineEdit* EDT_NumCode;
    QLabel* LBL_NumCode;

private:
    void ToggleColumn(int column);
    void UpdateCode();
    void ManualChanged();
    QWidget* groups_[3] = {};
};

// "Wyszukiwanie i wybór serwera": finds a definition by part of its name or host.
class TFTP_Server_SearchDLG : public QDialog {
public:
    TFTP_Server_SearchDLG(QWidget* parent, const TFtpServersList& servers);
    void FillList();
    AnsiString SelectedServer;
    QLineEdit* EDT_Search;
    QListWidget* LST_Servers;
    QPushButton* BTN_ConnectServer;
    QRadioButton* RAD_Switch;
    QRadioButton* RAD_Connect;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Choose();
    const TFtpServersList& servers_;
};

// "Blokada pliku na serwerze WebDAV": the options of a new lock, or who holds one.
class TFRM_DavLock : public QDialog {
public:
    explicit TFRM_DavLock(QWidget* parent);
    void SetInfoMode();
    void LoadLock(const TDavLock& lock);
    void StoreLock(TDavLock& lock) const;
    QLabel* LBL_Name;
    QLabel* LBL_Email;
    QLabel* LBL_Filename;
    QComboBox* LST_Timeout;
    QCheckBox* CHK_Exclusive;
    QCheckBox* CHK_Recursive;
    QPushButton* OK;
};

// "Zablokuj plik...": the description of a new FTP lock, or who holds one.
class TFRM_FtpLock : public QDialog {
public:
    explicit TFRM_FtpLock(QWidget* parent);
    void SetInfoMode();
    void LoadLock(const TFtpLock& lock);
    QLabel* LBL_Name;
    QLabel* LBL_Email;
    QLabel* LBL_Date;
    QLabel* LBL_Filename;
    QPlainTextEdit* EDT_Description;
    QPushButton* OK;
};

// A lock time-out in words ("1 godzina 30 min", "niecała minuta").
AnsiString SpellTimeout(int seconds);

// "Jaka operacja ma być wykonana?": what to do with a file that is already at the target.
// The result is the button's code: 10 overwrite all, 20 overwrite, 30 skip, 35 skip all,
// 40 resume, 2 close.
class TFTPConfirmDlg : public QDialog {
public:
    TFTPConfirmDlg(QWidget* parent, const AnsiString& caption, const AnsiString& localPath,
                   const AnsiString& remotePath, bool resumeAllowed);
    // The one question open now (the remote panel refuses work while it exists).
    static TFTPConfirmDlg* Open();
    ~TFTPConfirmDlg() override;

    QLabel* LBL_Caption;
    QLabel* LBL_Local_name;
    QLabel* LBL_Local_Date;
    QLabel* LBL_Local_Size;
    QLabel* LBL_Remote_Name;
    QCheckBox* CHK_RememberAction;
    QPushButton* BTN_Resume;
};

// What a connection asks while it logs in (a password, a key's passphrase, an answer of
// the server): false when cancelled. `secret` hides the typed text.
bool AskConnectionAnswer(QWidget* owner, const AnsiString& caption, const AnsiString& label, bool secret,
                         AnsiString& answer);

} // namespace remote::ui
