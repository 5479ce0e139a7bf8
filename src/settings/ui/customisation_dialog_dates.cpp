// The date and time templates page of TFRM_SettingsToolB.
#include "settings/ui/customisation_dialog.h"

#include <QKeyEvent>
#include <QTreeWidget>

#include "app/ui/input_boxes.h"
#include "dialogs/date_templates.h"
#include "platform/ansi_text.h"
#include "settings/ui/customisation_dialog_shared.h"

namespace settings::ui {

using dialogs::DateTemplates;
using dialogs::TInsertDateTemplates;

// ---- date and time templates

void TFRM_SettingsToolB::FillDateTemplateList(int select) {
    // Rebuilds the rows from the store, so the row numbers match the store's indexes again after
    // an add, delete or move. With the default select of -1 no row is chosen here.
    LST_DateTimeTemplates->clear();
    const TInsertDateTemplates& store = DateTemplates();
    for (int i = 0; i < store.Count(); ++i) {
        auto* item = new QTreeWidgetItem(LST_DateTimeTemplates, {AnsiQ(store.GetTemplate(i))});
        // SelectedIndex reads this number back through Qt::UserRole, so kRole has to stay that
        // same role.
        item->setData(0, kRole, i);
    }
    if (select >= 0 && select < LST_DateTimeTemplates->topLevelItemCount())
        LST_DateTimeTemplates->setCurrentItem(LST_DateTimeTemplates->topLevelItem(select));
}

namespace {

// Gives the store index kept in the current row, or -1 when there is none. Callers must test for
// -1 before they use it on the store.
int SelectedIndex(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

// False both when the question is cancelled and when the text comes back empty, so an empty
// template never reaches the store from here.
bool AskTemplate(QWidget* owner, AnsiString& text) {
    return app::AskText(platform::Utf8ToAnsi("Szablon daty i czasu"), platform::Utf8ToAnsi("Podaj szablon daty i czasu:"), text,
                        owner) &&
           !text.empty();
}

} // namespace

void TFRM_SettingsToolB::BTN_Dod_DodajClick() {
    AnsiString text;
    if (!AskTemplate(this, text)) return;
    DateTemplates().AddTemplate(text);
    DateTemplates().SaveTemplates();
    // Selects the last row: with 5 templates after the add, that is row 4.
    FillDateTemplateList(DateTemplates().Count() - 1);
}

void TFRM_SettingsToolB::BTN_Dod_EditClick() {
    const int index = SelectedIndex(LST_DateTimeTemplates);
    if (index < 0) return;
    AnsiString text = DateTemplates().GetTemplate(index);
    if (!AskTemplate(this, text)) return;
    DateTemplates().ReplaceFormat(index, text);
    DateTemplates().SaveTemplates();
    FillDateTemplateList(index);
}

void TFRM_SettingsToolB::BTN_Dod_UsunClick() {
    const int index = SelectedIndex(LST_DateTimeTemplates);
    // When the store refuses the deletion, nothing is saved and the list keeps its selection.
    if (index < 0 || !DateTemplates().DelTemplate(index)) return;
    DateTemplates().SaveTemplates();
    FillDateTemplateList();
}

void TFRM_SettingsToolB::MoveDate(int step) {
    const int index = SelectedIndex(LST_DateTimeTemplates);
    const int target = index + step;
    // The index needs its own test: with no selection it is -1, and a step of 1 would give target
    // 0, which looks valid.
    if (index < 0 || target < 0 || target >= DateTemplates().Count()) return;
    // A copy, taken before Clear empties the store. The store is then refilled in the new order
    // and saved once, after the last template is back.
    std::vector<AnsiString> list = DateTemplates().Templates();
    std::swap(list[static_cast<size_t>(index)], list[static_cast<size_t>(target)]);
    DateTemplates().Clear();
    for (const AnsiString& t : list) DateTemplates().AddTemplate(t);
    DateTemplates().SaveTemplates();
    FillDateTemplateList(target);
}

void TFRM_SettingsToolB::BTN_Dod_ClearClick() {
    if (!Ask(this, "Czy na pewno chcesz usunąć wszystkie zdefiniowane szablony wstawiania daty i czasu?\r\n\r\nTa operacja "
                   "nie może być cofnięta."))
        return;
    DateTemplates().Clear();
    DateTemplates().SaveTemplates();
    FillDateTemplateList();
}

void TFRM_SettingsToolB::BTN_Dod_RestoreClick() {
    // Brings up the templates page first, so the question appears over the list it is about.
    PGC_Sett->setCurrentIndex(3);
    if (!Ask(this, "Czy na pewno chcesz usunąć wszystkie zdefiniowane szablony daty i czasu i przywrócić domyślne szablony?"
                   "\r\n\r\nTa operacja nie może być cofnięta."))
        return;
    // The old templates go before the defaults are set, and the save comes last so that it stores
    // the finished set.
    DateTemplates().Clear();
    DateTemplates().SetDefaults();
    DateTemplates().SaveTemplates();
    FillDateTemplateList();
}

bool TFRM_SettingsToolB::eventFilter(QObject* watched, QEvent* event) {
    // Insert adds and Delete removes a template, whatever modifiers are held.
    if (watched == LST_DateTimeTemplates && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            BTN_Dod_DodajClick();
            // True ends the handling here, so the list does not act on the key as well.
            return true;
        }
        if (key == Qt::Key_Delete) {
            BTN_Dod_UsunClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace settings::ui
