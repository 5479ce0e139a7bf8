/*
 * Drives the customisation dialog on top of a real main window and checks what reaches the
 * toolbars, the shortcuts, the editor menu and the date templates. No dialog waits for a user: the
 * fixture installs a modal runner that answers message boxes from a queue and passes other dialogs
 * to a callback set by the test. A restart is imitated by destroying the window, calling Start()
 * and building a second window on the same store. What the second window shows must therefore have
 * come from the stored settings.
 */
#include <deque>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "app/main_settings.h"
#include "program/program_plugins.h"
#include "app/start_up.h"
#include "app/toolbar_store.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app_ui/task_dialog_script.h"
#include "common/isolated_env.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"
#include "settings/ui/customisation_dialog.h"
#include "dialogs/date_templates.h"

namespace {

using settings::ui::TFRM_SettingsToolB;
using settings::ui::TFRM_ToolBarAddItem;

// Shared ground for the tests: an isolated environment, freshly loaded settings and a modal runner
// that takes the place of a user. A test scripts its replies by filling the members before the
// step that opens a dialog, because the runner is called in the middle of that step.
class Customisation : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        Start();
        platform::SetModalRunner([this](QDialog& dialog) {
            // Message boxes are sorted out first, so onDialog sees only the other dialogs and a
            // test's callback need not deal with warnings raised inside it.
            if (auto* box = dynamic_cast<foundation::TTaskDialog*>(&dialog))
                return app_test::AnswerTaskDialog(*box, answers, asked, QMessageBox::Cancel);
            // The callback's return value stands for the result of the modal run, so it has to
            // return what the dialog ended with. Without a callback the dialog counts as
            // cancelled.
            if (onDialog) return onDialog(dialog);
            return int(QDialog::Rejected);
        });
    }
    void TearDown() override {
        // The runner holds a pointer to this fixture and must be gone before the fixture is
        // destroyed.
        platform::SetModalRunner({});
        // These settings are global to the process and would otherwise carry over into the next
        // test.
        app::CustomisationResets() = {};
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
    }
    // Imitates a program start: the options in memory go back to their defaults before the
    // settings are loaded. Without the resets a value left in memory could pass for one read from
    // the store.
    static void Start() {
        foundation::ResetGlobalOptionsToDefaults();
        editor::stored::ResetEditorStoreOptions();
        editor::ResetLoadEditorOptions();
        app::LoadMainSettings();
    }
    std::deque<QMessageBox::StandardButton> answers;
    // Collects the texts of the message boxes in the order they appeared. It is not emptied
    // between the steps of a test, so indexes and counts refer to the whole test so far.
    std::vector<std::string> asked;
    std::function<int(QDialog&)> onDialog;
};

// Finds a top-level row by the name kept in its user data, not by its visible text. A missing row
// is recorded as a failure but does not stop the test, and the earlier selection then stays.
void SelectRow(QTreeWidget* list, const QString& role) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole).toString() == role) {
            list->setCurrentItem(list->topLevelItem(i));
            return;
        }
    ADD_FAILURE() << role.toStdString();
}

// sendEvent delivers the key before it returns, so the field's text can be checked on the next
// line. The event carries no text, only the key and its modifiers.
void PressKey(QWidget* field, Qt::Key key, Qt::KeyboardModifiers mods) {
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(field, &press);
}

// A command put on a user toolbar through the dialog is there again after the program
// started anew on the same store.
TEST_F(Customisation, AUserToolbarItemSurvivesARestart) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    {
        app::TMainFormx window;
        plugins.install(window);
        ASSERT_TRUE(window.Action("ACT_SettingsToolB")->isEnabled());
        ASSERT_TRUE(window.ToolbarItemNames("TTB_User1").empty() ||
                    std::find(window.ToolbarItemNames("TTB_User1").begin(), window.ToolbarItemNames("TTB_User1").end(),
                              "MMNU_SelectAll") == window.ToolbarItemNames("TTB_User1").end());
        // Serves two nested dialogs. Clicking BTN_AddTBItem in the outer dialog opens the item
        // dialog, which enters this callback a second time while the first call is still waiting
        // for that click to return.
        onDialog = [&](QDialog& dialog) {
            if (auto* item = dynamic_cast<TFRM_ToolBarAddItem*>(&dialog)) {
                // Without a command the item is refused; then one chosen.
                item->findChild<QPushButton*>("Przycisk_OK")->click();
                // A refused OK must leave the dialog open. Its result is then still the initial
                // Rejected, and the same dialog can be completed below.
                EXPECT_EQ(dialog.result(), int(QDialog::Rejected));
                SelectRow(item->LST_ToolbarAvActions, "MMNU_SelectAll");
                item->findChild<QPushButton*>("Przycisk_OK")->click();
                // No event loop runs here, so the result set by the click on OK is read from the
                // dialog and handed on.
                return dialog.result();
            }
            auto* custom = dynamic_cast<TFRM_SettingsToolB*>(&dialog);
            if (!custom) return int(QDialog::Rejected);
            SelectRow(custom->LST_Toolbars, "TTB_User1");
            custom->findChild<QPushButton*>("BTN_AddTBItem")->click();
            custom->findChild<QPushButton*>("Przycisk_OK")->click();
            return dialog.result();
        };
        window.Action("ACT_SettingsToolB")->trigger();
        EXPECT_NE(std::find(asked.begin(), asked.end(), "Nie wybrano akcji, która ma być przypisana do przycisku!"), asked.end());
        // A new item goes to the end of the bar, so the last name is the one to compare.
        const auto names = window.ToolbarItemNames("TTB_User1");
        EXPECT_EQ(names.back(), "MMNU_SelectAll");
    }
    // The window went out of scope first; the plugins were installed into it and are taken down
    // after it.
    plugins.uninstall();
    Start();
    app::TMainFormx again;
    // The plugins are not installed into this second window, so the item has to come back from the
    // stored toolbar alone.
    const auto names = again.ToolbarItemNames("TTB_User1");
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "MMNU_SelectAll");
}

// Ctrl+S pressed for "Zaznacz wszystko" clashes with "Zapisz": the question is asked, Yes
// swaps the two, and after Apply the commands carry the swapped shortcuts, also after a
// restart. A shipped shortcut removed stays removed after a restart.
TEST_F(Customisation, AShortcutClashAsksAndARemovalLasts) {
    {
        app::TMainFormx window;
        TFRM_SettingsToolB dialog(window);
        ASSERT_TRUE(dialog.SelectShortcutRow("MMNU_SelectAll"));
        PressKey(dialog.EDT_HotKey, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(dialog.EDT_HotKey->text(), "Ctrl+S");
        // The reply must be queued before the click, because the question is asked and answered
        // inside BTN_HotKeyAssignClick.
        answers = {QMessageBox::Yes};
        dialog.BTN_HotKeyAssignClick();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_NE(asked[0].find("Główny skrót Ctrl+S jest już przypisany do polecenia:"), std::string::npos);
        // A second change waits in the same dialog, so one Apply has to carry both the swap and
        // the removal.
        ASSERT_TRUE(dialog.SelectShortcutRow("MMNU_Undo"));
        dialog.BTN_HotKeyDelClick();
        // Nothing changes before Apply.
        EXPECT_EQ(window.Action("MMNU_Zachowaj")->shortcut().toString(), "Ctrl+S");
        // The dialog was never run modally; OK is called directly and returns true once the
        // changes are accepted.
        ASSERT_TRUE(dialog.Przycisk_OKClick());
        EXPECT_EQ(window.Action("MMNU_SelectAll")->shortcut().toString(), "Ctrl+S");
        // The swap in full: "MMNU_SelectAll" had Ctrl+A and took Ctrl+S, so "MMNU_Zachowaj" gets
        // the freed Ctrl+A instead of being left without a shortcut.
        EXPECT_EQ(window.Action("MMNU_Zachowaj")->shortcut().toString(), "Ctrl+A");
        EXPECT_TRUE(window.Action("MMNU_Undo")->shortcuts().isEmpty());
    }
    Start();
    app::TMainFormx again;
    EXPECT_EQ(again.Action("MMNU_SelectAll")->shortcut().toString(), "Ctrl+S");
    EXPECT_EQ(again.Action("MMNU_Zachowaj")->shortcut().toString(), "Ctrl+A");
    // The store must tell a removed shortcut from one never touched; otherwise the shipped one
    // would return at this start.
    EXPECT_TRUE(again.Action("MMNU_Undo")->shortcuts().isEmpty());
}

// The capture rules: "/" refused, a letter alone ignored, F5 alone taken, the Polish
// letter chords refused in the main field only.
TEST_F(Customisation, KeyCaptureRules) {
    app::TMainFormx window;
    TFRM_SettingsToolB dialog(window);
    ASSERT_TRUE(dialog.SelectShortcutRow("MMNU_SelectAll"));
    // The field was filled with the command's Ctrl+A when the row was selected, and the bare
    // letter leaves it alone. From here its text goes from Ctrl+A to F5 and then stays, as both
    // later chords are refused.
    PressKey(dialog.EDT_HotKey, Qt::Key_A, Qt::NoModifier);
    EXPECT_EQ(dialog.EDT_HotKey->text(), "Ctrl+A");
    PressKey(dialog.EDT_HotKey, Qt::Key_F5, Qt::NoModifier);
    EXPECT_EQ(dialog.EDT_HotKey->text(), "F5");
    PressKey(dialog.EDT_HotKey, Qt::Key_Slash, Qt::ControlModifier);
    EXPECT_EQ(dialog.EDT_HotKey->text(), "F5");
    // Ctrl+Alt is how AltGr arrives on Windows, and with the Polish layout AltGr+S types a letter,
    // so this chord would get in the way of writing.
    PressKey(dialog.EDT_HotKey, Qt::Key_S, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(dialog.EDT_HotKey->text(), "F5");
    PressKey(dialog.EDT_HotKeyAdd, Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(dialog.EDT_HotKeyAdd->text(), "Ctrl+Alt+A");
    // One message for the slash and one for the Polish letter chord; the ignored bare letter
    // raises none.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_NE(asked[0].find("Znak \"/\""), std::string::npos);
    EXPECT_NE(asked[1].find("polskie znaki"), std::string::npos);
}

// Editor menu items change on the live menu at once; the dialog's Cancel keeps them.
TEST_F(Customisation, EditorMenuItemsChangeAtOnce) {
    app::TMainFormx window;
    const int before = static_cast<int>(window.EditorPopupMenu()->actions().size());
    {
        TFRM_SettingsToolB dialog(window);
        dialog.PGC_Sett->setCurrentIndex(2);
        // actions() counts separators too, so the numbers agree only if the list has a row for
        // each of them.
        ASSERT_EQ(dialog.LST_ContextMenuContents->count(), before);
        dialog.LST_ContextMenuContents->setCurrentRow(0);
        dialog.DeleteItem(false);
        // Cancel comes after the deletion on purpose: the count below must still be one lower than
        // before.
        dialog.reject();
    }
    EXPECT_EQ(static_cast<int>(window.EditorPopupMenu()->actions().size()), before - 1);
    EXPECT_TRUE(window.EditorPopupMenu()->property("customised").toBool());
}

} // namespace

namespace {

// The date page: a template added goes to the end and is saved at once; moving changes the
// stored order; "Usuń wszystkie" leaves an empty list that stays empty.
TEST_F(Customisation, DateTemplatesAreSavedAtEveryChange) {
    // The shared template list may still hold what an earlier test left, so it is loaded from this
    // test's store before the dialog is built.
    dialogs::DateTemplates().LoadTemplates();
    app::TMainFormx window;
    TFRM_SettingsToolB dialog(window);
    dialog.PGC_Sett->setCurrentIndex(3);
    ASSERT_EQ(dialog.LST_DateTimeTemplates->topLevelItemCount(), 14);
    // Stands in for the box that asks for a template: it fills the first line edit found and
    // accepts. The quotes around the dots belong to the template's text.
    onDialog = [](QDialog& box) {
        if (auto* edit = box.findChild<QLineEdit*>()) edit->setText("dd\".\"mm\".\"yyyy");
        return int(QDialog::Accepted);
    };
    dialog.BTN_Dod_DodajClick();
    ASSERT_EQ(dialog.LST_DateTimeTemplates->topLevelItemCount(), 15);
    EXPECT_EQ(dialog.LST_DateTimeTemplates->topLevelItem(14)->text(0), "dd\".\"mm\".\"yyyy");
    // Row 1 moved by -1 becomes row 0, which is why the stored list is expected to start with the
    // former second template.
    dialog.LST_DateTimeTemplates->setCurrentItem(dialog.LST_DateTimeTemplates->topLevelItem(1));
    dialog.MoveDate(-1);
    // A separate object reads the list back from the store, so the checks do not depend on what
    // the dialog holds in memory.
    dialogs::TInsertDateTemplates stored;
    stored.LoadTemplates();
    ASSERT_EQ(stored.Count(), 15);
    EXPECT_EQ(stored.GetTemplate(0), "dd\"-\"mm\"-\"yy");
    EXPECT_EQ(stored.GetTemplate(14), "dd\".\"mm\".\"yyyy");
    answers = {QMessageBox::Yes};
    dialog.BTN_Dod_ClearClick();
    stored.LoadTemplates();
    // An emptied list has to be stored as empty. It must not be taken for a list never saved,
    // which would give the 14 default templates again.
    EXPECT_EQ(stored.Count(), 0);
    EXPECT_EQ(dialog.LST_DateTimeTemplates->topLevelItemCount(), 0);
    answers = {QMessageBox::Yes};
    dialog.BTN_Dod_RestoreClick();
    stored.LoadTemplates();
    EXPECT_EQ(stored.Count(), 14);
}

} // namespace

namespace {

// Finds the first command whose icon number, kept one role above its name, is the placeholder.
// Returns null when there is none, and the caller then skips that part.
QTreeWidgetItem* PlaceholderCommand(QTreeWidget* list) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, Qt::UserRole + 1).toInt() == settings::ui::kPlaceholderIcon) return list->topLevelItem(i);
    return nullptr;
}

// The item dialog's icon picker: a command without an icon yields the placeholder, a picked
// image replaces the command's own, changing the kind forgets it, a submenu-only button needs
// one; the toolbar shows the picked image on its button only, also after a restart.
TEST_F(Customisation, TheIconPickerGivesAToolbarButtonAnImageOfItsOwn) {
    const app::ProgramPlugins plugins = app::program::MakeProgramPlugins();
    int picked = -1;
    {
        app::TMainFormx window;
        plugins.install(window);
        QAction* command = window.Action("MMNU_SelectAll");
        ASSERT_TRUE(command);
        const int ownImage = command->property("imageIndex").toInt();
        // Picks an image that differs from the command's own: 6 if that is 5, otherwise 5. With
        // equal numbers the checks could not tell the button's image from the command's.
        picked = ownImage == 5 ? 6 : 5;
        onDialog = [&](QDialog& dialog) {
            if (auto* item = dynamic_cast<TFRM_ToolBarAddItem*>(&dialog)) {
                EXPECT_GT(item->IMG_Icons->count(), picked);
                // The row number in the picker is the icon number itself, so row 5 reads "Ikona
                // 5".
                EXPECT_EQ(item->IMG_Icons->itemText(picked).toStdString(), "Ikona " + std::to_string(picked));
                QTreeWidgetItem* bare = PlaceholderCommand(item->LST_ToolbarAvActions);
                if (bare) {
                    item->LST_ToolbarAvActions->setCurrentItem(bare);
                    EXPECT_EQ(item->PickedIcon, settings::ui::kPlaceholderIcon);
                    EXPECT_EQ(item->IMG_ItemMenuImage->property("icon").toInt(), settings::ui::kPlaceholderIcon);
                }
                SelectRow(item->LST_ToolbarAvActions, "MMNU_SelectAll");
                // -1 means that no separate image was picked. The preview still shows the
                // command's own image, so the two values are checked apart.
                EXPECT_EQ(item->PickedIcon, -1);
                EXPECT_EQ(item->IMG_ItemMenuImage->property("icon").toInt(), ownImage);
                item->IMG_Icons->setCurrentIndex(picked);
                // Choosing a row in the picker is not enough; the button takes the image over.
                item->BTN_AddTBIcon->click();
                EXPECT_EQ(item->PickedIcon, picked);
                // Another kind forgets the picked image; a submenu alone then asks for one.
                item->RAD_TBItemTypeSubMenu->setChecked(true);
                EXPECT_EQ(item->PickedIcon, -1);
                // Refused twice for different reasons: first no submenu is selected, then one is
                // selected but has no icon. The two messages are looked up after the dialog
                // closes.
                EXPECT_FALSE(item->TakeDescription());
                item->LST_ToolbarSubMenus->setCurrentItem(item->LST_ToolbarSubMenus->topLevelItem(0));
                EXPECT_FALSE(item->TakeDescription());
                item->RAD_TBItemTypeSeparator->setChecked(true);
                // isHidden reports an explicit hide. isVisible would be false for a child of a
                // dialog that is not on screen, whatever the chosen kind.
                EXPECT_TRUE(item->IMG_Icons->isHidden());
                item->RAD_TBItemTypeItem->setChecked(true);
                EXPECT_FALSE(item->IMG_Icons->isHidden());
                // The changes of kind dropped the earlier pick, so command and image are chosen
                // again before OK.
                SelectRow(item->LST_ToolbarAvActions, "MMNU_SelectAll");
                item->IMG_Icons->setCurrentIndex(picked);
                item->BTN_AddTBIcon->click();
                item->findChild<QPushButton*>("Przycisk_OK")->click();
                EXPECT_EQ(item->Result().icon, picked);
                return dialog.result();
            }
            auto* custom = dynamic_cast<TFRM_SettingsToolB*>(&dialog);
            if (!custom) return int(QDialog::Rejected);
            SelectRow(custom->LST_Toolbars, "TTB_User1");
            custom->findChild<QPushButton*>("BTN_AddTBItem")->click();
            custom->findChild<QPushButton*>("Przycisk_OK")->click();
            return dialog.result();
        };
        window.Action("ACT_SettingsToolB")->trigger();
        EXPECT_NE(std::find(asked.begin(), asked.end(), "Nie wybrano podmenu, które ma być przypisane do przycisku!"), asked.end());
        EXPECT_NE(std::find(asked.begin(), asked.end(), "Nie wybrano ikony, która ma być przypisana do przycisku!"), asked.end());
        // The button shows the picked image; the command keeps its own for the menus.
        QToolBar* bar = window.Toolbar("TTB_User1");
        ASSERT_TRUE(bar && !bar->actions().isEmpty());
        // The button has an action of its own instead of sharing the command's; otherwise its
        // image would also appear wherever the command is shown.
        EXPECT_NE(bar->actions().back(), command);
        EXPECT_EQ(bar->actions().back()->property("imageIndex").toInt(), picked);
        EXPECT_EQ(command->property("imageIndex").toInt(), ownImage);
        EXPECT_EQ(window.ToolbarItemNames("TTB_User1").back(), "MMNU_SelectAll");
        EXPECT_EQ(window.ToolbarItems("TTB_User1").back().imageIndex, picked);
        // The button follows the command's state and runs it.
        command->setEnabled(false);
        EXPECT_FALSE(bar->actions().back()->isEnabled());
        command->setEnabled(true);
        EXPECT_TRUE(bar->actions().back()->isEnabled());
        EXPECT_EQ(bar->actions().back()->text(), command->text());
        bool ran = false;
        QObject::connect(command, &QAction::triggered, [&ran] { ran = true; });
        // Triggering the button's action must reach the command, since the slot is connected to
        // the command only.
        bar->actions().back()->trigger();
        EXPECT_TRUE(ran);
    }
    plugins.uninstall();
    Start();
    app::TMainFormx again;
    ASSERT_FALSE(again.ToolbarItems("TTB_User1").empty());
    EXPECT_EQ(again.ToolbarItems("TTB_User1").back().action, "MMNU_SelectAll");
    // The image number is stored together with the item, so the button keeps it although the
    // command's own image is unchanged.
    EXPECT_EQ(again.ToolbarItems("TTB_User1").back().imageIndex, picked);
}

} // namespace
