// The open-from-web dialog: a page over HTTP or HTTPS, optionally with basic
// authentication, opened as a new untitled copy that can only be saved locally.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace documents {
class TFileObjects;
}

namespace app {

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
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;

    void chk_basicClick();
    // Opens the page; the dialog closes with OK when a document was opened.
    void Przycisk_OKClick();

private:
    documents::TFileObjects& list_;
};

} // namespace app
