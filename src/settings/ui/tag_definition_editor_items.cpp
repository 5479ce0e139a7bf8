// The attribute and event pages of the tag-definition editor (TFRM_TagDefDlg): showing, saving, adding, renaming, deleting.
#include "settings/ui/tag_definition_editor.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/tag_definition_editor_shared.h"

namespace settings::ui {

namespace {

// Event type list entries 0..5 and the codes they stand for.
constexpr uint8_t kEventCodes[] = {0, 4, 5, 3, 2, 1};

} // namespace

// ---- attributes and events

language::TTagDataTagAttr* TFRM_TagDefDlg::ShownAttr() const {
    // The name field identifies the shown attribute, not the current row of the list. When the
    // user clicks another row the field still names the previous attribute, which lets its pending
    // edits be saved to the right object.
    language::TTagDataTag* tag = ShownTag();
    if (!tag || EDT_AttrName->text().isEmpty()) return nullptr;
    return tag->Attributes.FindByName(QAnsi(EDT_AttrName->text()));
}

language::TTagDataTagEvent* TFRM_TagDefDlg::ShownEvent() const {
    language::TTagDataTag* tag = ShownTag();
    // An empty name field means no event is shown, the state that SetEventFieldsEnabled(false)
    // leaves behind.
    if (!tag || EDT_EventName->text().isEmpty()) return nullptr;
    return tag->Events.FindByName(QAnsi(EDT_EventName->text()));
}

void TFRM_TagDefDlg::SetAttrFieldsEnabled(bool on) {
    // Turning the fields off also empties them, and the empty name field is what makes ShownAttr
    // return null afterwards. Turning them on leaves their contents alone, so the caller has to
    // fill them.
    if (!on) {
        for (QLineEdit* e : {EDT_AttrName, EDT_AttrDescr, EDT_AttrEnumList, EDT_AttrMultiple}) e->clear();
        for (QCheckBox* c : {CHK_AttrRequired, CHK_AttrMultiple, CHK_AttrSupport}) c->setChecked(false);
        LST_AttrStatus->setCurrentIndex(-1);
        LST_AttrType->setCurrentIndex(-1);
        // Lowered after the fields are emptied, because clearing a widget emits its change signals
        // and a mark set by them would otherwise remain.
        attrChanged_ = false;
        BTN_AttrSave->setEnabled(false);
    }
    // The element type is spelled out because the widgets are of different classes, from which the
    // compiler could not deduce one common type.
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_AttrName, EDT_AttrDescr, EDT_AttrEnumList, EDT_AttrMultiple,
                                                      CHK_AttrRequired, CHK_AttrMultiple, CHK_AttrSupport, LST_AttrStatus,
                                                      LST_AttrType, BTN_Rem_TagAttr, BTN_Del_TagAttr})
        w->setEnabled(on);
    // Comes after the blanket switch above, so that whatever it decides for single controls is not
    // overwritten.
    UpdateEnabling();
}

void TFRM_TagDefDlg::SetEventFieldsEnabled(bool on) {
    // As for attributes: off empties the fields and drops the pending change, on merely enables
    // them.
    if (!on) {
        for (QLineEdit* e : {EDT_EventName, EDT_EventDescr}) e->clear();
        CHK_EventSupport->setChecked(false);
        LST_EventStatus->setCurrentIndex(-1);
        LST_EventType->setCurrentIndex(-1);
        eventChanged_ = false;
        BTN_EventSave->setEnabled(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_EventName, EDT_EventDescr, CHK_EventSupport, LST_EventStatus,
                                                      LST_EventType, BTN_Rem_TagEvent, BTN_Del_TagEvent})
        w->setEnabled(on);
    // Kept last for the same reason as in SetAttrFieldsEnabled.
    UpdateEnabling();
}

void TFRM_TagDefDlg::BTN_AttrSaveClick() {
    // The name is used to find the attribute and is not written by this save; a name changes
    // through RenameItem.
    language::TTagDataTagAttr* attr = ShownAttr();
    if (!attr) return;
    attr->SetDescription(QAnsi(EDT_AttrDescr->text()));
    // An index of -1 means nothing is selected. The stored value is then kept, since a cast of -1
    // to uint8_t would store 255.
    if (LST_AttrStatus->currentIndex() >= 0) attr->Status = static_cast<uint8_t>(LST_AttrStatus->currentIndex());
    attr->Required = CHK_AttrRequired->isChecked();
    // The row number is the stored code. A code above 20 is shown as no selection, so saving other
    // fields leaves that code as it was.
    if (LST_AttrType->currentIndex() >= 0) attr->ValueType = static_cast<uint8_t>(LST_AttrType->currentIndex());
    attr->EnumList = QAnsi(EDT_AttrEnumList->text());
    // An empty text stands for a clear box. If the box is ticked but its field is empty, an empty
    // text is stored, and the box shows clear the next time the attribute is loaded.
    attr->Multiple = CHK_AttrMultiple->isChecked() ? QAnsi(EDT_AttrMultiple->text()) : AnsiString();
    // With the box clear, "*" is stored and the text kept in attrSupport_ is ignored. Loading
    // relies on the same rule: it ticks the box for any text other than "*".
    attr->Support = CHK_AttrSupport->isChecked() ? attrSupport_ : AnsiString("*");
    SaveSet();
    attrChanged_ = false;
    BTN_AttrSave->setEnabled(false);
}

void TFRM_TagDefDlg::BTN_EventSaveClick() {
    language::TTagDataTagEvent* ev = ShownEvent();
    if (!ev) return;
    ev->SetDescription(QAnsi(EDT_EventDescr->text()));
    if (LST_EventStatus->currentIndex() >= 0) ev->Status = static_cast<uint8_t>(LST_EventStatus->currentIndex());
    // The row is a position in kEventCodes, not the code itself: row 1 stores 4 and row 5 stores
    // 1. The table has six entries, so the list may not have more rows than that.
    if (LST_EventType->currentIndex() >= 0) ev->EventType = kEventCodes[LST_EventType->currentIndex()];
    ev->Support = CHK_EventSupport->isChecked() ? eventSupport_ : AnsiString("*");
    SaveSet();
    eventChanged_ = false;
    BTN_EventSave->setEnabled(false);
}

void TFRM_TagDefDlg::LST_TagAttrsClick() {
    // Must come before anything is loaded: the fields still hold the previous attribute, and
    // loading the new one would overwrite its unsaved edits.
    AskSaveQuestions(false, true, false);
    language::TTagDataTag* tag = ShownTag();
    QListWidgetItem* item = LST_TagAttrs->currentItem();
    // The row's text is the lookup key, so it has to stay in step with the attribute's name;
    // AddItem and RenameItem both set it from GetCasedName.
    language::TTagDataTagAttr* attr = tag && item ? tag->Attributes.FindByName(QAnsi(item->text())) : nullptr;
    if (!attr) {
        SetAttrFieldsEnabled(false);
        return;
    }
    // From here until the flag is lowered, the field changes come from the code and not from the
    // user.
    showing_ = true;
    SetAttrFieldsEnabled(true);
    EDT_AttrName->setText(AnsiQ(attr->GetCasedName()));
    EDT_AttrDescr->setText(AnsiQ(attr->Description));
    // Codes 1 to 4 are their own row and anything else shows row 0. A status of 3 selects row 3,
    // while 9 selects row 0, and a later save would then store 0.
    LST_AttrStatus->setCurrentIndex(attr->Status >= 1 && attr->Status <= 4 ? attr->Status : 0);
    CHK_AttrRequired->setChecked(attr->Required);
    // Here an unknown code is not turned into row 0: 20 selects row 20, but 21 gives -1, which the
    // save skips.
    LST_AttrType->setCurrentIndex(attr->ValueType <= 20 ? attr->ValueType : -1);
    EDT_AttrEnumList->setText(AnsiQ(attr->EnumList));
    CHK_AttrMultiple->setChecked(!attr->Multiple.empty());
    EDT_AttrMultiple->setText(AnsiQ(attr->Multiple));
    CHK_AttrSupport->setChecked(attr->Support != "*");
    // Kept apart from the box, so that a save with the box ticked writes back the text that was
    // loaded.
    attrSupport_ = attr->Support;
    showing_ = false;
    attrChanged_ = false;
    BTN_AttrSave->setEnabled(false);
    // SetAttrFieldsEnabled already called this, but before the fields had their values; the second
    // call works from the attribute now shown.
    UpdateEnabling();
    EDT_AttrDescr->setFocus();
}

void TFRM_TagDefDlg::LST_TagEventsClick() {
    // As for attributes, asked while the fields still belong to the event shown before.
    AskSaveQuestions(false, false, true);
    language::TTagDataTag* tag = ShownTag();
    QListWidgetItem* item = LST_TagEvents->currentItem();
    language::TTagDataTagEvent* ev = tag && item ? tag->Events.FindByName(QAnsi(item->text())) : nullptr;
    // With no tag, no current row or no match, the page goes to its empty, disabled state.
    if (!ev) {
        SetEventFieldsEnabled(false);
        return;
    }
    showing_ = true;
    SetEventFieldsEnabled(true);
    EDT_EventName->setText(AnsiQ(ev->GetCasedName()));
    EDT_EventDescr->setText(AnsiQ(ev->Description));
    LST_EventStatus->setCurrentIndex(ev->Status >= 1 && ev->Status <= 4 ? ev->Status : 0);
    // The inverse of the lookup made on saving: code 5 is found at position 2 and selects row 2. A
    // code missing from the table selects row 0, so saving afterwards stores code 0.
    const auto code = std::find(std::begin(kEventCodes), std::end(kEventCodes), ev->EventType);
    LST_EventType->setCurrentIndex(code == std::end(kEventCodes) ? 0 : static_cast<int>(code - std::begin(kEventCodes)));
    CHK_EventSupport->setChecked(ev->Support != "*");
    eventSupport_ = ev->Support;
    showing_ = false;
    eventChanged_ = false;
    BTN_EventSave->setEnabled(false);
    // Repeated after the fields are filled, for the same reason as in LST_TagAttrsClick.
    UpdateEnabling();
    EDT_EventDescr->setFocus();
}

// Attributes and events are added, deleted and renamed alike; this is what differs.
struct TFRM_TagDefDlg::ItemKind {
    QListWidget* list;
    QLineEdit* nameField;
    // Pointers to member functions, so the shared templates can call the page's own methods; they
    // are called with (this->*kind.member)(...).
    void (TFRM_TagDefDlg::*setFieldsEnabled)(bool);
    void (TFRM_TagDefDlg::*showClicked)();
    const char* addCaption;
    const char* addLabel;
    // The %s in this and the texts below is the place for a value filled in later; the captions
    // and labels have none.
    const char* refusal;
    const char* defined;
    const char* deleteQuestion;
    const char* renameCaption;
    const char* renameLabel;
    const char* exists;
};

TFRM_TagDefDlg::ItemKind TFRM_TagDefDlg::AttrKind() {
    // Plain aggregate initialisation: the values must keep the order of the fields in ItemKind.
    // Most are of the same type, so two swapped texts would still compile.
    return {LST_TagAttrs, EDT_AttrName, &TFRM_TagDefDlg::SetAttrFieldsEnabled, &TFRM_TagDefDlg::LST_TagAttrsClick,
            "Nowy atrybut", "Podaj nazwę atrybutu:", "Nazwa atrybutu nie może zawierać spacji oraz znaków \"%s\"!",
            "Atrybut \"%s\" jest już zdefiniowany dla tego znacznika!", "Czy na pewno chcesz usunąć atrybut \"%s\"?",
            "Zmiana nazwy atrybutu", "Podaj nową nazwę atrybutu:", "Atrybut o nazwie \"%s\" już istnieje!"};
}

TFRM_TagDefDlg::ItemKind TFRM_TagDefDlg::EventKind() {
    return {LST_TagEvents, EDT_EventName, &TFRM_TagDefDlg::SetEventFieldsEnabled, &TFRM_TagDefDlg::LST_TagEventsClick,
            "Nowe zdarzenie", "Podaj nazwę zdarzenia:", "Nazwa zdarzenia nie może zawierać spacji oraz znaków \"%s\"!",
            "Zdarzenie \"%s\" jest już zdefiniowane dla tego znacznika!", "Czy na pewno chcesz usunąć zdarzenie \"%s\"?",
            "Zmiana nazwy zdarzenia", "Podaj nową nazwę zdarzenia:", "Zdarzenie o nazwie \"%s\" już istnieje!"};
}

template <class ItemList>
void TFRM_TagDefDlg::AddItem(const ItemKind& kind, ItemList& items) {
    // The name is fully checked before anything changes, so a cancelled, refused or repeated name
    // leaves the data, the list and the fields as they were.
    AnsiString name;
    if (!app::AskText(A(kind.addCaption), A(kind.addLabel), name, this)) return;
    if (!TakeName(name, kind.refusal, this)) return;
    if (items.FindByName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", Fill(kind.defined, name), this);
        return;
    }
    (this->*kind.setFieldsEnabled)(false);
    // By now the line above has emptied the fields and dropped the page's change flag, so the
    // click handler called below starts with no pending edit.
    auto* item = items.Add();
    item->Name = name;
    // A new attribute takes the type of a new definition: code 0.
    if constexpr (std::is_same_v<ItemList, language::TTagDataTagAttrList>) item->ValueType = 0;
    showing_ = true;
    auto* row = new QListWidgetItem(AnsiQ(item->GetCasedName()), kind.list);
    // The row must be current before showClicked runs, because that handler reads the current row
    // to decide what to load.
    kind.list->setCurrentItem(row);
    kind.list->scrollToItem(row);
    showing_ = false;
    (this->*kind.showClicked)();
    // Saved once the item has its name and default values, so it is stored even if the user goes
    // on to edit nothing.
    SaveSet();
}

template <class ItemList>
void TFRM_TagDefDlg::DeleteItem(const ItemKind& kind, ItemList& items) {
    QListWidgetItem* row = kind.list->currentItem();
    if (!row) return;
    // Copied from the row now, since it serves both the question and the deletion from the data.
    const AnsiString name = QAnsi(row->text());
    if (foundation::AskQuestionDlg("", Fill(kind.deleteQuestion, name), foundation::kAskYesNo, this) != 1) return;
    // The data goes first: if nothing was deleted there, the row stays, so the list still matches
    // the set.
    if (!items.DeleteByName(name)) return;
    showing_ = true;
    // Deleting a QListWidgetItem also removes it from its list. That can move the current row,
    // hence the flag around it; the fields are emptied afterwards whichever row becomes current.
    delete row;
    showing_ = false;
    (this->*kind.setFieldsEnabled)(false);
    SaveSet();
}

template <class ItemList, class Item>
void TFRM_TagDefDlg::RenameItem(const ItemKind& kind, ItemList& items, Item& item) {
    // The row comes from the list, while item was found through the name field. The caller relies
    // on both meaning the same entry, because the new name is written to each of them.
    QListWidgetItem* row = kind.list->currentItem();
    if (!row) return;
    AnsiString name = item.GetCasedName();
    if (!app::AskText(A(kind.renameCaption), A(kind.renameLabel), name, this)) return;
    if (!TakeName(name, kind.refusal, this)) return;
    // A name already in use stops the rename. Confirming the item's own name unchanged also lands
    // here but ends without a warning, while the name of another item brings up the message.
    if (items.FindByName(name)) {
        if (!SameTextNoCase(name, item.Name))
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill(kind.exists, name), this);
        return;
    }
    item.Name = name;
    showing_ = true;
    row->setText(AnsiQ(item.GetCasedName()));
    // Has to follow the rename: ShownAttr and ShownEvent search by this field, and with the old
    // name left in it the next save would not find the item.
    kind.nameField->setText(AnsiQ(item.GetCasedName()));
    showing_ = false;
    SaveSet();
}

void TFRM_TagDefDlg::BTN_Add_TagAttrClick() {
    if (language::TTagDataTag* tag = ShownTag()) AddItem(AttrKind(), tag->Attributes);
}

void TFRM_TagDefDlg::BTN_Del_TagAttrClick() {
    if (language::TTagDataTag* tag = ShownTag()) DeleteItem(AttrKind(), tag->Attributes);
}

void TFRM_TagDefDlg::BTN_Rem_TagAttrClick() {
    // ShownAttr starts from ShownTag, so a result other than null means that a tag is shown and
    // ShownTag can be dereferenced.
    if (language::TTagDataTagAttr* attr = ShownAttr()) RenameItem(AttrKind(), ShownTag()->Attributes, *attr);
}

void TFRM_TagDefDlg::BTN_Add_TagEventClick() {
    language::TTagDataTag* tag = ShownTag();
    if (!tag) return;
    AddItem(EventKind(), tag->Events);
    // AddItem assigns the name after the event is already in the list, so the name index is
    // rebuilt here. AddItem returns nothing, so this also runs after a cancelled or refused entry,
    // when the list has not changed.
    tag->Events.RebuildNameIndex();
}

void TFRM_TagDefDlg::BTN_Del_TagEventClick() {
    if (language::TTagDataTag* tag = ShownTag()) DeleteItem(EventKind(), tag->Events);
}

void TFRM_TagDefDlg::BTN_Rem_TagEventClick() {
    language::TTagDataTagEvent* ev = ShownEvent();
    // This check covers the tag too, since ShownEvent gives null when no tag is shown.
    if (!ev) return;
    RenameItem(EventKind(), ShownTag()->Events, *ev);
    // RenameItem writes Name directly on the event, so the index has to be rebuilt for lookups by
    // the new name. As after adding, it runs even if the rename was cancelled.
    ShownTag()->Events.RebuildNameIndex();
}

} // namespace settings::ui
