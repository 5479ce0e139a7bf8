// The shortcuts page of TFRM_SettingsToolB: assigning with the clash questions, HTML export, the defaults.
#include "settings/ui/customisation_dialog.h"

#include <QAction>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>

#include "app/toolbar_store.h"
#include "foundation/dates.h"
#include "foundation/file_io.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "platform/ansi_text.h"
#include "settings/ui/customisation_dialog_shared.h"

namespace settings::ui {

// ---- shortcuts

void TFRM_SettingsToolB::FillShortcutList() {
    shortcuts_.clear();
    LST_Shortcuts->clear();
    LST_Shortcuts->setSortingEnabled(false);
    for (const app::TActionDef& def : app::MainActionList()) {
        if (std::string_view(def.category) == "Other_Actions") continue;
        QAction* a = window_.Action(def.name);
        if (!a) continue;
        TShortcutRow row;
        row.action = def.name;
        row.caption = QAnsi(CommandCaption(window_, def.name));
        row.hint = QAnsi(a->statusTip());
        const QList<QKeySequence> keys = a->shortcuts();
        if (keys.size() > 0) row.main = keys[0].toString(QKeySequence::PortableText).toStdString();
        if (keys.size() > 1) row.additional = keys[1].toString(QKeySequence::PortableText).toStdString();
        auto* item = new TCaselessItem(LST_Shortcuts);
        item->setIcon(0, a->icon());
        item->setText(0, AnsiQ(row.caption));
        item->setToolTip(0, AnsiQ(row.caption) + "\n" + a->statusTip());
        item->setData(0, kRole, static_cast<int>(shortcuts_.size()));
        shortcuts_.push_back(std::move(row));
    }
    ShowShortcutCells();
    LST_Shortcuts->setSortingEnabled(true);
    LST_Shortcuts->sortItems(0, Qt::AscendingOrder);
}

void TFRM_SettingsToolB::ShowShortcutCells() {
    for (int i = 0; i < LST_Shortcuts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LST_Shortcuts->topLevelItem(i);
        const TShortcutRow& row = shortcuts_[static_cast<size_t>(item->data(0, kRole).toInt())];
        item->setText(1, QString::fromStdString(row.main));
        item->setText(2, QString::fromStdString(row.additional));
    }
}

int TFRM_SettingsToolB::SelectedShortcut() const {
    QTreeWidgetItem* item = LST_Shortcuts->currentItem();
    return item ? item->data(0, kRole).toInt() : -1;
}

bool TFRM_SettingsToolB::SelectShortcutRow(const std::string& action) {
    PGC_Sett->setCurrentIndex(0);
    for (int i = 0; i < LST_Shortcuts->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = LST_Shortcuts->topLevelItem(i);
        if (shortcuts_[static_cast<size_t>(item->data(0, kRole).toInt())].action == action) {
            LST_Shortcuts->setCurrentItem(item);
            return true;
        }
    }
    return false;
}

void TFRM_SettingsToolB::LST_ShortcutsSelectItem() {
    auto* label = findChild<QLabel*>("LBL_ActionName");
    const int index = SelectedShortcut();
    if (index < 0) {
        label->setText(Q("Polecenie: <nie wybrano>"));
        EDT_HotKey->clear();
        EDT_HotKeyAdd->clear();
        return;
    }
    const TShortcutRow& row = shortcuts_[static_cast<size_t>(index)];
    label->setText(Q("Polecenie: %s").replace(QStringLiteral("%s"), AnsiQ(row.caption)));
    EDT_HotKey->setText(row.main == kRemovedCell ? QString() : QString::fromStdString(row.main));
    EDT_HotKeyAdd->setText(row.additional == kRemovedCell ? QString() : QString::fromStdString(row.additional));
}

namespace {

TClashQuestion AskClash(QWidget* owner) {
    return [owner](const std::string& question) {
        foundation::TBoxOwnerScope scope(owner);
        switch (foundation::AskQuestionDlg("", question, foundation::kAskYesNoCancel)) {
        case 1: return TClashAnswer::Swap;
        case 0: return TClashAnswer::Take;
        default: return TClashAnswer::Cancel;
        }
    };
}

} // namespace

void TFRM_SettingsToolB::BTN_HotKeyAssignClick() {
    const int index = SelectedShortcut();
    if (index < 0 || EDT_HotKey->text().isEmpty()) return;
    AssignMainShortcut(shortcuts_, static_cast<size_t>(index), EDT_HotKey->text().toStdString(), AskClash(this));
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_HotKeyAddAssignClick() {
    const int index = SelectedShortcut();
    if (index < 0 || EDT_HotKeyAdd->text().isEmpty()) return;
    AssignAdditionalShortcut(shortcuts_, static_cast<size_t>(index), EDT_HotKeyAdd->text().toStdString(), AskClash(this));
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_HotKeyDelClick() {
    const int index = SelectedShortcut();
    if (index < 0) return;
    RemoveMainShortcut(shortcuts_, static_cast<size_t>(index));
    EDT_HotKey->clear();
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_HotKeyAddDelClick() {
    const int index = SelectedShortcut();
    if (index < 0) return;
    RemoveAdditionalShortcut(shortcuts_, static_cast<size_t>(index));
    EDT_HotKeyAdd->clear();
    ShowShortcutCells();
}

void TFRM_SettingsToolB::BTN_ExportShortcuts_HTMLClick() {
    if (LST_Shortcuts->topLevelItemCount() == 0) FillShortcutList();
    foundation::TBoxOwnerScope owner(this);
    AnsiString path;
    if (!foundation::ExecuteSaveAsDialog("Eksportuj skróty do pliku HTML",
                                         // The filter's name is shown with its masks, so translated first.
                                         Q("Dokument HTML").toStdString() + "|" +
                                             platform::AnsiToQString(foundation::HTML_Files_Filter).toStdString(),
                                         ".html", path, this) ||
        path.empty())
        return;
    // The rows in the order the list shows them.
    std::vector<TShortcutRow> shown;
    for (int i = 0; i < LST_Shortcuts->topLevelItemCount(); ++i)
        shown.push_back(shortcuts_[static_cast<size_t>(LST_Shortcuts->topLevelItem(i)->data(0, kRole).toInt())]);
    try {
        const AnsiString page = ShortcutsHtml(shown, foundation::GetVersionText());
        foundation::WriteWholeFile(foundation::EncodeToEncoding(page, foundation::TEncodingCode(5)), path);
    } catch (const std::exception&) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wystąpił błąd podczas próby zapisania listy skrótów!");
        return;
    }
    if (foundation::AskQuestionDlg("Wyświetlić zawartość pliku?", "Czy chcesz obejrzeć wygenerowany plik?",
                                   foundation::kAskYesNo) == 1)
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(platform::AnsiToNativePath(path))));
}

void TFRM_SettingsToolB::PMNU_SetDefShortCutsClick() {
    PGC_Sett->setCurrentIndex(0);
    if (!Ask(this, "Czy na pewno chcesz przywrócić domyślne ustawienia skrótów klawiszowych?")) return;
    foundation::EraseSettingSection("Shortcuts");
    app::CustomisationResets().shortcuts = true;
    foundation::TBoxOwnerScope owner(this);
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                               "Musisz ponownie uruchomić program, aby ustawienia skrótów klawiszowych zostały przywrócone!");
}

} // namespace settings::ui
