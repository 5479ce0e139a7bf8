// The database server dialog: defaults of a new profile, the OK checks in order, the port
// fallback, the password box and the favourites cleared in the list even after Cancel.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "database/ui/db_server_dialog.h"
#include "foundation/ui/task_dialog.h"
#include "platform/ui/modal_runner.h"

using namespace database;
using namespace database::ui;

namespace {

class DbServerDialog : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        platform::SetModalRunner([this](QDialog& d) {
            auto& box = static_cast<foundation::TTaskDialog&>(d);
            shown.push_back(box.Content().toStdString());
            box.Button(0)->click();
            return d.result();
        });
    }
    void TearDown() override { platform::SetModalRunner({}); }
    std::vector<std::string> shown;
};

} // namespace

TEST_F(DbServerDialog, NewProfileDefaultsAndTheChecksInOrder) {
    TFRM_DbServer dlg(nullptr, nullptr);
    EXPECT_EQ(dlg.EDT_FTPPort->text(), "3306");
    EXPECT_EQ(dlg.LST_Charset->currentText(), "UTF-8");
    const std::pair<QLineEdit*, const char*> required[] = {
        {dlg.EDT_FriendlyName, "Pole \"Przyjazna nazwa\" powinno być wypełnione!"},
        {dlg.EDT_HostAdr, "Pole \"Adres serwera\" powinno być wypełnione!"},
        {dlg.EDT_UserName, "Pole \"Użytkownik\" powinno być wypełnione!"},
    };
    for (const auto& [box, message] : required) {
        EXPECT_FALSE(dlg.CheckAndAccept());
        EXPECT_EQ(shown.back(), message);
        box->setText("x");
    }
    for (const char* port : {"0", "65536"}) {
        dlg.EDT_FTPPort->setText(port);
        EXPECT_FALSE(dlg.CheckAndAccept());
        EXPECT_EQ(shown.back(), "Pole \"Port\" zawiera nieprawidłową wartość!");
    }
    dlg.EDT_FTPPort->setText("abc");
    EXPECT_FALSE(dlg.CheckAndAccept());
    EXPECT_EQ(shown.back(), "Pole \"Baza danych\" powinno być wypełnione!");
    dlg.EDT_Database->setText("sklep");
    dlg.OnNameExists = [](const AnsiString& name) { return name == "x"; };
    EXPECT_FALSE(dlg.CheckAndAccept());
    EXPECT_EQ(shown.back(), "Serwer o nazwie \"x\" już istnieje.\r\n\r\nWybierz inną nazwę!");
    dlg.OnNameExists = nullptr;
    dlg.EDT_Password->setText("tajne");
    dlg.CHK_DoNotUsePassword->setChecked(true);
    EXPECT_FALSE(dlg.EDT_Password->isEnabled());
    EXPECT_TRUE(dlg.CheckAndAccept());
    TDbServerSetting s;
    dlg.SaveToDbServerSetting(s);
    EXPECT_EQ(s.Port, 3306);
    EXPECT_EQ(s.Password, "tajne");  // kept, only not used
    EXPECT_TRUE(s.DoNotUsePassword);
    EXPECT_EQ(s.Encoding, 10);
}

TEST_F(DbServerDialog, ClearingFavouritesEmptiesTheListedProfile) {
    TDbServersList list;
    auto profile = std::make_unique<TDbServerSetting>();
    profile->Name = "Sklep";
    profile->Encoding = 42;  // no such row: the dialog shows the first
    profile->FavouriteTables.Add("orders");
    profile->FavouriteQueriesStrings.Add("SELECT 1");
    TDbServerSetting* stored = list.Add(std::move(profile));
    TFRM_DbServer dlg(nullptr, &list);
    dlg.LoadFromDbServerSetting(*stored);
    EXPECT_EQ(dlg.LST_Charset->currentIndex(), 0);
    dlg.ClearFavourites();
    dlg.reject();
    EXPECT_EQ(stored->FavouriteTables.Count(), 0);
    EXPECT_EQ(stored->FavouriteQueriesStrings.Count(), 0);
}
