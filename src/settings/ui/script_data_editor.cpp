// The script data editor (TFRM_ScriptDefEditor): the globals of the languages, and the types, members and root objects of the object sets.
#include "settings/ui/script_data_editor.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data_factory.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/language_data_dialogs.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

namespace {

// The first column of a list view narrowed by the width of a vertical scroll bar.
void ShrinkFirstColumn(QTreeWidget* list) {
    // The first column gets a third of the list's width but at least 60 pixels: a list 600 wide
    // gives 200, one 150 wide gives 60 instead of 50. The constructor calls this after its resize,
    // so the width comes from the sized dialog.
    list->header()->resizeSection(0, std::max(60, list->width() / 3));
}

// Runs one store operation and turns a std::exception into an error box over the owner. Control
// then returns to the caller as if the operation had ended normally, so the handlers refill their
// list afterwards in both cases and show what the data really holds. A step that must not run
// after a failed one has to sit in the same fn.
template <class Fn>
void Guarded(QWidget* owner, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), owner);
    }
}

} // namespace

// Builds both tabs, connects the signals and then fills the lists. The combo boxes get their
// entries before the connects, because the first entry added becomes current and would otherwise
// start a reload while later widgets are still null.
TFRM_ScriptDefEditor::TFRM_ScriptDefEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor");
    setWindowTitle(Q("Edytor skryptowych plików definicyjnych"));
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    layout->addWidget(pages, 1);

    auto* langPage = new QWidget;
    auto* lg = new QVBoxLayout(langPage);
    lg->addWidget(new QLabel(Q("Funkcje i własności języka:"), langPage));
    LST_Languages = new QComboBox(langPage);
    LST_Languages->setObjectName("LST_Languages");
    LST_Languages->addItems({"JavaScript", "VBScript"});
    lg->addWidget(LST_Languages);
    LST_Globals = EditorSortedList(langPage, "LST_Globals", {"Nazwa", "Opis"});
    lg->addWidget(LST_Globals);
    BTN_Globals_Add = EditorButton(langPage, "BTN_Globals_Add", "Dodaj");
    BTN_Globals_Edit = EditorButton(langPage, "BTN_Globals_Edit", "Edytuj");
    BTN_Globals_Del = EditorButton(langPage, "BTN_Globals_Del", "Usuń");
    lg->addLayout(EditorButtonBar({BTN_Globals_Add, BTN_Globals_Edit, BTN_Globals_Del}));
    pages->addTab(langPage, Q("Języki skryptowe"));

    auto* typePage = new QWidget;
    auto* tg = new QGridLayout(typePage);
    tg->addWidget(new QLabel(Q("Grupa obiektów:"), typePage), 0, 0);
    LST_ObjFiles = new QComboBox(typePage);
    LST_ObjFiles->setObjectName("LST_ObjFiles");
    LST_ObjFiles->addItems({"ASP", "JS-core", "JS-html", "JS-regexp", "NodeJS", "React", "AngularJS", "Angular", "VueJS"});
    tg->addWidget(LST_ObjFiles, 0, 1);
    BTN_RootObjects = EditorButton(typePage, "BTN_RootObjects", "⚙");
    BTN_RootObjects->setToolTip(Q("Globalne obiekty i typy"));
    tg->addWidget(BTN_RootObjects, 0, 2);
    tg->addWidget(new QLabel(Q("Lista typów:"), typePage), 1, 0);
    tg->addWidget(new QLabel(Q("Właściwości i metody wybranego:"), typePage), 1, 1);
    LST_Types = new QListWidget(typePage);
    LST_Types->setObjectName("LST_Types");
    // The list sorts by text, so a row number says nothing about the order of the names in the
    // data. The handlers therefore find a type by the text of its row.
    LST_Types->setSortingEnabled(true);
    LST_Properties = new QListWidget(typePage);
    LST_Properties->setObjectName("LST_Properties");
    LST_Properties->setSortingEnabled(true);
    tg->addWidget(LST_Types, 2, 0);
    tg->addWidget(LST_Properties, 2, 1, 1, 2);
    BTN_Types_Add = EditorButton(typePage, "BTN_Types_Add", "Dodaj");
    BTN_Types_Edit = EditorButton(typePage, "BTN_Types_Edit", "Edytuj");
    BTN_Types_Del = EditorButton(typePage, "BTN_Types_Del", "Usuń");
    tg->addLayout(EditorButtonBar({BTN_Types_Add, BTN_Types_Edit, BTN_Types_Del}), 3, 0);
    BTN_Properties_Add = EditorButton(typePage, "BTN_Properties_Add", "Dodaj");
    BTN_Properties_Edit = EditorButton(typePage, "BTN_Properties_Edit", "Edytuj");
    BTN_Properties_Del = EditorButton(typePage, "BTN_Properties_Del", "Usuń");
    tg->addLayout(EditorButtonBar({BTN_Properties_Add, BTN_Properties_Edit, BTN_Properties_Del}), 3, 1, 1, 2);
    pages->addTab(typePage, Q("Typy obiektowe"));

    AddCloseAndHelp(this, layout, 930);

    // The lambdas drop the arguments of the signals; the reload methods and handlers read the
    // current selection from the widgets themselves.
    connect(LST_Languages, &QComboBox::currentIndexChanged, this, [this] { ReloadGlobals(); });
    connect(LST_Globals, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(LST_Globals, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_Globals_EditClick(); });
    connect(BTN_Globals_Add, &QPushButton::clicked, this, [this] { BTN_Globals_AddClick(); });
    connect(BTN_Globals_Edit, &QPushButton::clicked, this, [this] { BTN_Globals_EditClick(); });
    connect(BTN_Globals_Del, &QPushButton::clicked, this, [this] { BTN_Globals_DelClick(); });
    connect(LST_ObjFiles, &QComboBox::currentIndexChanged, this, [this] { ReloadTypes(); });
    // A new current type refills the member list, and ReloadMembers ends in UpdateButtons, so the
    // type buttons follow the selection as well.
    connect(LST_Types, &QListWidget::currentItemChanged, this, [this] { ReloadMembers(); });
    connect(LST_Types, &QListWidget::itemDoubleClicked, this, [this] { BTN_Types_EditClick(); });
    connect(LST_Properties, &QListWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(LST_Properties, &QListWidget::itemDoubleClicked, this, [this] { BTN_Properties_EditClick(); });
    connect(BTN_Types_Add, &QPushButton::clicked, this, [this] { BTN_Types_AddClick(); });
    connect(BTN_Types_Edit, &QPushButton::clicked, this, [this] { BTN_Types_EditClick(); });
    connect(BTN_Types_Del, &QPushButton::clicked, this, [this] { BTN_Types_DelClick(); });
    connect(BTN_Properties_Add, &QPushButton::clicked, this, [this] { BTN_Properties_AddClick(); });
    connect(BTN_Properties_Edit, &QPushButton::clicked, this, [this] { BTN_Properties_EditClick(); });
    connect(BTN_Properties_Del, &QPushButton::clicked, this, [this] { BTN_Properties_DelClick(); });
    connect(BTN_RootObjects, &QPushButton::clicked, this, [this] { BTN_RootObjectsClick(); });

    // With signals blocked, the change to "JS-html" does not run ReloadTypes through the
    // connection above. The two explicit reloads below then do the first fill once.
    LST_ObjFiles->blockSignals(true);
    LST_ObjFiles->setCurrentText("JS-html");
    LST_ObjFiles->blockSignals(false);
    ReloadGlobals();
    ReloadTypes();
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(860, 580);
    ShrinkFirstColumn(LST_Globals);
}

// Looks up the data of the language named in the combo box. The result can be null, which callers
// test before use. It is asked for again in each handler, so no pointer outlives a change of the
// selection.
language::TScriptData* TFRM_ScriptDefEditor::Language() const {
    return language::TagDataFactory().GetScriptData(QAnsi(LST_Languages->currentText()));
}

// The counterpart of Language() for the object sets: the combo box text is the key, and callers
// treat null as "nothing to edit".
language::TScriptObjectData* TFRM_ScriptDefEditor::ObjectSet() const {
    return language::TagDataFactory().GetScriptObjectData(QAnsi(LST_ObjFiles->currentText()));
}

// Derives the button states from the current rows alone, so it can be called at any time once all
// widgets exist. Adding a member depends on a chosen type, because a member is stored under its
// type. The Add buttons for globals and types stay enabled, and their handlers return when there
// is no data.
void TFRM_ScriptDefEditor::UpdateButtons() {
    BTN_Globals_Edit->setEnabled(LST_Globals->currentItem() != nullptr);
    BTN_Globals_Del->setEnabled(LST_Globals->currentItem() != nullptr);
    const bool type = LST_Types->currentItem() != nullptr;
    BTN_Types_Edit->setEnabled(type);
    BTN_Types_Del->setEnabled(type);
    BTN_Properties_Add->setEnabled(type);
    BTN_Properties_Edit->setEnabled(LST_Properties->currentItem() != nullptr);
    BTN_Properties_Del->setEnabled(LST_Properties->currentItem() != nullptr);
}

// Refills the list from the data of the chosen language: the names are fetched first, then each
// entry is read for its description. Without data the list stays empty, and the buttons are still
// updated.
void TFRM_ScriptDefEditor::ReloadGlobals() {
    LST_Globals->clear();
    if (language::TScriptData* data = Language()) {
        std::vector<AnsiString> properties, functions;
        data->GetGlobalNames(properties, functions);
        // Functions are appended to the properties so that one loop lists both kinds.
        properties.insert(properties.end(), functions.begin(), functions.end());
        for (const AnsiString& name : properties) {
            language::TScriptDataGlobalInfo info;
            // A name whose entry cannot be read gets no row.
            if (!data->ReadGlobal(name, info)) continue;
            // The list as parent both inserts the item and owns it. Column 0 must hold the bare
            // name, since edit and delete read it back as the key.
            new QTreeWidgetItem(LST_Globals, {AnsiQ(name), AnsiQ(info.Description)});
        }
    }
    UpdateButtons();
}

// Refills the types of the chosen object set, then the members. The old rows are destroyed here,
// so a handler must copy the text it needs from an item before calling this.
void TFRM_ScriptDefEditor::ReloadTypes() {
    LST_Types->clear();
    if (language::TScriptObjectData* data = ObjectSet()) {
        std::vector<AnsiString> names;
        data->GetTopLevelObjects(names, false);
        for (const AnsiString& n : names) {
            auto* item = new QListWidgetItem(AnsiQ(n), LST_Types);
            // Types whose names start with an underscore, such as "_Node", are shown in gray. The
            // test for an empty name comes first, so that n[0] is read on a name with at least one
            // character.
            if (!n.empty() && n[0] == '_') item->setForeground(Qt::gray);
        }
    }
    // Called directly because the members shown so far belong to a row that is gone. It also
    // brings the buttons up to date.
    ReloadMembers();
}

// Lists the members of the current type, properties and methods together. With no object set or no
// current type the list is just emptied, and the buttons that need a member go gray.
void TFRM_ScriptDefEditor::ReloadMembers() {
    LST_Properties->clear();
    language::TScriptObjectData* data = ObjectSet();
    if (data && LST_Types->currentItem()) {
        const AnsiString type = QAnsi(LST_Types->currentItem()->text());
        std::vector<AnsiString> properties, methods;
        data->GetMembers(type, properties, methods);
        properties.insert(properties.end(), methods.begin(), methods.end());
        for (const AnsiString& m : properties) {
            language::TScriptObjectPropertyInfo info;
            // A member counts as a collection when it can be read and names a type for its items.
            // The read must stand first, as it fills the info tested after it. A member that
            // cannot be read is still listed, as a plain one.
            const bool collection = data->ReadMember(type, m, info) && !info.TypeOfItem.empty();
            // The row holds a display form of the name, which may differ from the stored one. The
            // edit and delete handlers turn it back with MemberLookupName.
            LST_Properties->addItem(AnsiQ(ListedMemberName(m, collection)));
        }
    }
    UpdateButtons();
}

// Asks for a new global and stores it unless the name is taken. A refusal returns before anything
// is written, and the typed entry is dropped with the dialog.
void TFRM_ScriptDefEditor::BTN_Globals_AddClick() {
    language::TScriptData* data = Language();
    if (!data) return;
    TFRM_ScriptDefEditor_Global dialog(this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    language::TScriptDataGlobalInfo existing;
    if (data->ReadGlobal(dialog.GetGlobalName(), existing)) return Refuse(this, "Własność o takiej nazwie już istnieje!");
    Guarded(this, [&] {
        data->WriteGlobal(dialog.GetGlobalName(), dialog.GetGlobalInfo());
        // Saving is part of the guarded step: when WriteGlobal throws, Save is skipped and the
        // error is shown.
        data->Save();
    });
    ReloadGlobals();
}

// Edits the current global, which may include a new name. Serves both the button and a double
// click on a row.
void TFRM_ScriptDefEditor::BTN_Globals_EditClick() {
    language::TScriptData* data = Language();
    QTreeWidgetItem* item = LST_Globals->currentItem();
    if (!data || !item) return;
    // The name is copied out of the item, because it is still needed as the old key after the
    // dialog has run.
    const AnsiString old = QAnsi(item->text(0));
    language::TScriptDataGlobalInfo info;
    data->ReadGlobal(old, info);
    TFRM_ScriptDefEditor_Global dialog(this);
    dialog.SetGlobalName(old);
    dialog.SetGlobalInfo(info);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString name = dialog.GetGlobalName();
    // A rename never lands on another entry (its data would be lost).
    language::TScriptDataGlobalInfo other;
    // A change of case alone counts as the same entry: "alert" to "Alert" is not refused. For
    // "alert" to "notify" the data is asked for "notify" first, and a hit stops the rename.
    if (!SameTextNoCase(name, old) && data->ReadGlobal(name, other)) return Refuse(this, "Własność o takiej nazwie już istnieje!");
    Guarded(this, [&] {
        // On a real rename the old entry goes before the new one is written; otherwise both names
        // would remain. With a change of case alone nothing is deleted, and the entry is just
        // written again.
        if (!SameTextNoCase(name, old)) data->DeleteGlobal(old);
        data->WriteGlobal(name, dialog.GetGlobalInfo());
        data->Save();
    });
    ReloadGlobals();
}

void TFRM_ScriptDefEditor::BTN_Globals_DelClick() {
    language::TScriptData* data = Language();
    QTreeWidgetItem* item = LST_Globals->currentItem();
    if (!data || !item) return;
    const AnsiString name = QAnsi(item->text(0));
    // The answer 1 stands for Yes; on anything else the entry is left alone.
    if (foundation::AskQuestionDlg("", FillMessage("Czy na pewno chcesz usunąć własność \"%s\"?", name), foundation::kAskYesNo, this) != 1)
        return;
    Guarded(this, [&] {
        data->DeleteGlobal(name);
        data->Save();
    });
    ReloadGlobals();
}

void TFRM_ScriptDefEditor::BTN_Types_AddClick() {
    language::TScriptObjectData* data = ObjectSet();
    if (!data) return;
    TFRM_ScriptDefEditor_Type dialog(this);
    dialog.setWindowTitle(Q("Nowy typ..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    language::TScriptObjectTypeInfo existing;
    // An existing type is refused rather than overwritten. Unlike the other Add handlers this one
    // refills the list after a refusal too.
    if (data->ReadObjectInfo(dialog.GetTypeName(), existing))
        Refuse(this, "Typ o takiej nazwie już istnieje!");
    else
        Guarded(this, [&] { data->WriteObjectInfo(dialog.GetTypeName(), dialog.GetTypeInfo()); });
    ReloadTypes();
}

// Edits the data of a type but not its name: the name field is locked, and the result is written
// under the name taken from the row. So there is no rename to handle here, and the members stay
// under the same key.
void TFRM_ScriptDefEditor::BTN_Types_EditClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* item = LST_Types->currentItem();
    if (!data || !item) return;
    const AnsiString type = QAnsi(item->text());
    language::TScriptObjectTypeInfo info;
    data->ReadObjectInfo(type, info);
    TFRM_ScriptDefEditor_Type dialog(this);
    dialog.SetTypeName(type);
    dialog.SetTypeNameEditable(false);
    dialog.SetTypeInfo(info);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    Guarded(this, [&] { data->WriteObjectInfo(type, dialog.GetTypeInfo()); });
    ReloadTypes();
}

// Removes the current type after a question that warns about the loss of its methods and
// properties. The list is refilled even if the deletion throws.
void TFRM_ScriptDefEditor::BTN_Types_DelClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* item = LST_Types->currentItem();
    if (!data || !item) return;
    const AnsiString type = QAnsi(item->text());
    if (foundation::AskQuestionDlg(
            "", FillMessage("Czy na pewno chcesz usunąć typ \"%s\"? Spowoduje to usunięcie również wszystkich jego metod i właściwości.", type),
            foundation::kAskYesNo, this) != 1)
        return;
    Guarded(this, [&] { data->DeleteObject(type); });
    ReloadTypes();
}

void TFRM_ScriptDefEditor::BTN_Properties_AddClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* typeItem = LST_Types->currentItem();
    if (!data || !typeItem) return;
    const AnsiString type = QAnsi(typeItem->text());
    TFRM_ScriptDefEditor_Property dialog(this);
    dialog.setWindowTitle(Q("Nowa własność lub metoda..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    language::TScriptObjectPropertyInfo existing;
    // The name has to be free within this type; the check does not look at members of other types.
    if (data->ReadMember(type, dialog.GetMemberName(), existing)) return Refuse(this, "Pozycja o takiej nazwie już istnieje!");
    Guarded(this, [&] { data->WriteMember(type, dialog.GetMemberName(), dialog.GetMemberInfo()); });
    // Only the members are refilled, so the type stays selected and further members can be added
    // to it at once.
    ReloadMembers();
}

// Edits or renames a member of the current type. Both rows are needed, because the type name is
// part of the key of a member.
void TFRM_ScriptDefEditor::BTN_Properties_EditClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* typeItem = LST_Types->currentItem();
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!data || !typeItem || !item) return;
    const AnsiString type = QAnsi(typeItem->text());
    const AnsiString listed = QAnsi(item->text());
    // The row text is first turned back into a stored name. If no member is read under that, the
    // text itself is tried, for a member whose real name the conversion would change. From here on
    // "found" holds the name that matched, and it serves as the old key; if neither matches, the
    // handler ends without opening the dialog.
    AnsiString found = MemberLookupName(listed);
    language::TScriptObjectPropertyInfo info;
    if (!data->ReadMember(type, found, info)) {
        found = listed;
        if (!data->ReadMember(type, found, info)) return;
    }
    TFRM_ScriptDefEditor_Property dialog(this);
    dialog.SetMemberName(found);
    dialog.SetMemberInfo(info);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString name = dialog.GetMemberName();
    language::TScriptObjectPropertyInfo other;
    // Names are compared exactly here, so unlike with globals a change of case goes through the
    // rename path. Changing "item" to "entry" is refused when the type already has "entry".
    if (name != found && data->ReadMember(type, name, other)) return Refuse(this, "Pozycja o takiej nazwie już istnieje!");
    Guarded(this, [&] {
        // The old key is removed first on a rename, since writing under the new name would leave
        // the old member in place.
        if (name != found) data->DeleteMember(type, found);
        data->WriteMember(type, name, dialog.GetMemberInfo());
    });
    ReloadMembers();
}

// Deletes the current member after a question. The type selection is kept, as just the member list
// is refilled.
void TFRM_ScriptDefEditor::BTN_Properties_DelClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* typeItem = LST_Types->currentItem();
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!data || !typeItem || !item) return;
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć ten element?", foundation::kAskYesNo, this) != 1) return;
    const AnsiString type = QAnsi(typeItem->text());
    const AnsiString listed = QAnsi(item->text());
    Guarded(this, [&] {
        // The same two attempts as in the edit handler: the converted name first, then the row
        // text if DeleteMember reports that nothing was deleted.
        if (!data->DeleteMember(type, MemberLookupName(listed))) data->DeleteMember(type, listed);
    });
    ReloadMembers();
}

// Lets the user edit the root rows of the object set, with its top level types offered as a sorted
// list of names. Cancelling the dialog stores nothing.
void TFRM_ScriptDefEditor::BTN_RootObjectsClick() {
    language::TScriptObjectData* data = ObjectSet();
    if (!data) return;
    std::vector<AnsiString> shown, types;
    data->GetRootItems(shown);
    data->GetTopLevelObjects(types, false);
    std::sort(types.begin(), types.end());
    TFRM_ScriptDefEditor_Root dialog(this);
    dialog.SetRootRows(shown);
    dialog.SetTypeNames(types);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // StoreRootRows receives the rows as they were read next to the edited ones, so "shown" must
    // not be changed between the read and this call.
    Guarded(this, [&] { StoreRootRows(*data, shown, dialog.GetRootRows()); });
}

} // namespace settings::ui
