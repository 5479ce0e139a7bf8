// The database server dialog (one MySQL profile of the database tool) and the database page
// of the network settings: the tool's switches, its profiles and the SQL paste formats.
#pragma once

#include <functional>

#include <QDialog>

#include "database/db_server_setting.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;

namespace database::ui {

class TFRM_DbServer : public QDialog {
public:
    TFRM_DbServer(QWidget* parent, TDbServersList* list);
    void LoadFromDbServerSetting(const TDbServerSetting& setting);
    void SaveToDbServerSetting(TDbServerSetting& setting);
    // The OK button's checks; true closes the dialog.
    bool CheckAndAccept();
    // "Usuń ulubione": empties the favourites of the loaded profile in the list (asks first).
    void ClearFavourites();
    std::function<bool(const AnsiString& name)> OnNameExists;

    QLineEdit* EDT_FriendlyName;
    QLineEdit* EDT_HostAdr;
    QLineEdit* EDT_FTPPort;
    QLineEdit* EDT_UserName;
    QLineEdit* EDT_Password;
    QCheckBox* CHK_DoNotUsePassword;
    QLineEdit* EDT_Database;
    QComboBox* LST_Charset;
    QLineEdit* EDT_Setcharsetforconnection;
    QComboBox* CMB_groupName;

private:
    int PortValue() const;
    TDbServersList* list_;
    AnsiString loadedName_;
};

// The database page: its widget and what applying the settings writes.
struct DbSettingsPage {
    QWidget* widget = nullptr;
    std::function<void()> apply;
};
// `runDialog` shows a profile dialog (null: modally through the program's runner).
DbSettingsPage MakeDbSettingsPage(QWidget* parent, std::function<bool(TFRM_DbServer&)> runDialog = {});

} // namespace database::ui
