// The link dialog (TOdnosnikDlg): a link to a document (with a bookmark of it, a name, a target
// window and nofollow) or an e-mail link, its description, tooltip and access key. The A tag is
// built by the link logic.
#pragma once

#include "dialogs/link_markup.h"
#include "dialogs/ui/tag_dialog.h"

class QCheckBox;
class QLabel;
class QTabWidget;

namespace dialogs::ui {

class TOdnosnikDlg : public TTagDialog {
public:
    explicit TOdnosnikDlg(QWidget* parent = nullptr);
    ~TOdnosnikDlg() override;

    QTabWidget* PGC_URL_Email = nullptr;
    QComboBox* LST_URLe = nullptr;
    QPushButton* Przycisk_Otworz = nullptr;
    QComboBox* Edit_Lokalne = nullptr;
    QLineEdit* Edit_Name = nullptr;
    QComboBox* Edit_Target = nullptr;
    QCheckBox* CHK_UseTitleForDescr = nullptr;
    QCheckBox* CHK_nofollow = nullptr;
    QComboBox* LST_Mail = nullptr;
    QLineEdit* EDT_Temat = nullptr;
    QComboBox* LST_Email_CC = nullptr;
    QCheckBox* CHK_BCC = nullptr;
    QLineEdit* EDT_EmailBody = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit_Opis = nullptr;
    QLineEdit* EDT_Hint = nullptr;
    QCheckBox* CHK_Keys = nullptr;
    QComboBox* LST_keys = nullptr;
    QPushButton* BTN_Opis_IMG = nullptr;
    QPushButton* BTN_URL_Kopiuj = nullptr;
    QPushButton* BTN_Opis_Kopiuj = nullptr;

    bool ShowMailPage = false;

    void LoadTag(const TTag& tag) override;
    TOdnosnikFields Fields() const;

    void Przycisk_OtworzClick();
    void Edit_LokalneDropDown();
    void Edit_LokalneChange();
    void CHK_nofollowClick();
    void BTN_URL_KopiujClick();
    void BTN_Opis_Kop2iujClick();
    void BTN_Opis_IMGClick();

protected:
    bool BuildTag() override;
    void showEvent(QShowEvent* event) override;
};

} // namespace dialogs::ui
