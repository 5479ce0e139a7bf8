// The open-from-web dialog: a page over HTTP or HTTPS, optionally with basic
// authentication, opened as a new untitled copy that can only be saved locally; or a file
// from an FTP server, opened as a remote document.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "foundation/ansi_string.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace documents {
class TFileObjects;
}

namespace app {

// A defined remote server as the FTP tab's list offers it.
struct TFtpServerChoice {
    foundation::AnsiString name, host;
    int port = 21;
    foundation::AnsiString user, password;
};
// The defined servers in their list's order; the program sets it (none without it).
void SetFtpServerChoices(std::function<std::vector<TFtpServerChoice>()> source);

class TOpenHTMLF : public QDialog {
public:
    explicit TOpenHTMLF(documents::TFileObjects& list, QWidget* owner = nullptr);
    ~TOpenHTMLF() override;

    QLineEdit* Edit_URL = nullptr;
    QCheckBox* chk_basic = nullptr;
    QLabel* LBL_User = nullptr;
    QLineEdit* edt_user = nullptr;
    QLabel* LBL_Pass = nullptr;
    QLineEdit* edt_pass = nullptr;
    QCheckBox* CHK_RememberPass_HTTP = nullptr;
    QTabWidget* Tabs = nullptr;  // 0 the web page, 1 the FTP file
    QSpinBox* SPN_FTPPort = nullptr;
    QLineEdit* EDT_HostAdr = nullptr;
    QLineEdit* EDT_UserName = nullptr;
    QLineEdit* EDT_Password = nullptr;
    QLineEdit* EDT_FtpPath = nullptr;
    QCheckBox* CHK_RememberPass_FTP = nullptr;
    QToolButton* BTN_FTP_ServersList = nullptr;
    QMenu* PMNU_ServerListT = nullptr;
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;

    void chk_basicClick();
    // Opens the page; the dialog closes with OK when a document was opened.
    void Przycisk_OKClick();
    void PMNU_ServerListTPopup();
    // Fills the server fields from the definition of that name.
    void PMNU_ServersList_ItemClick(const foundation::AnsiString& name);

protected:
    // While a page downloads, Escape and Anuluj stop the download instead of closing.
    void reject() override;

private:
    void OpenWebPage();
    void OpenFtpFile();
    documents::TFileObjects& list_;
    std::function<void()> stopDownload_;
};

} // namespace app
