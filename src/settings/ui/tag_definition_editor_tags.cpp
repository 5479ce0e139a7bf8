// The categories and the tag list of the tag-definition editor (TFRM_TagDefDlg): loading, saving, adding, renaming, deleting.
#include "settings/ui/tag_definition_editor.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/project_and_folder.h"
#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_names.h"
#include "settings/dtd_parser.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/tag_definition_editor_shared.h"

namespace settings::ui {

namespace {

// Message texts are UTF-8 strings, so ANSI text has to be converted before it is joined to them.
std::string U8(const AnsiString& text) { return platform::AnsiToQString(text).toStdString(); }

} // namespace

// ---- categories

void TFRM_TagDefDlg::UpdateCategoriesList(const AnsiString& name) {
    // Rebuilds the combo box from the factory's names and then runs CategoryChanged once, even
    // when the same category ends up selected. Callers use it after adding, renaming, deleting or
    // importing a category.
    std::vector<AnsiString> names;
    language::TagDataFactory().GetTagSetNames(names);
    std::sort(names.begin(), names.end());
    // Clearing the box and adding its first item both move the current index. With signals
    // blocked, no half-filled state is reported, and the explicit call at the end handles the
    // final selection.
    LST_Categories->blockSignals(true);
    LST_Categories->clear();
    // With the sorted names "A", "B", "C", asking for "C" gives 2. An empty or unmatched name
    // gives 0, and an empty list gives -1, which means no selection.
    int selected = names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i) {
        LST_Categories->addItem(AnsiQ(names[i]));
        if (!name.empty() && names[i] == name) selected = static_cast<int>(i);
    }
    LST_Categories->setCurrentIndex(selected);
    LST_Categories->blockSignals(false);
    CategoryChanged();
}

// Moves the editor to the category selected in the combo box. The save questions must come first,
// because category_ still points to the previous category at that moment and the save handlers
// write through it.
void TFRM_TagDefDlg::CategoryChanged() {
    // Unsaved edits belong to the category they were made in: offered for saving there.
    AskSaveQuestions(true, true, true);
    // Stays null when nothing is selected or the lookup fails. UpdateTagsList then leaves the tag
    // list empty and ShowTag clears the fields.
    category_ = nullptr;
    if (LST_Categories->currentIndex() >= 0) {
        const AnsiString name = QAnsi(LST_Categories->currentText());
        category_ = language::TagDataFactory().GetTagData(name);
        if (!category_) foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wskazana kategoria nie istnieje!", this);
    }
    UpdateTagsList();
}

// Refills the tag list from category_. showing_ is raised around changes the code itself makes to
// the widgets. It is a plain flag, not a counter, and ShowTag lowers it at its end, so ShowTag is
// called after this section is closed.
void TFRM_TagDefDlg::UpdateTagsList() {
    showing_ = true;
    LST_Tags->clear();
    if (category_)
        for (int i = 0; i < category_->Tags.Count(); ++i) LST_Tags->addItem(AnsiQ(category_->Tags.GetItem(i)->GetCasedName()));
    showing_ = false;
    ShowTag();
}

void TFRM_TagDefDlg::BTN_Add_CatClick() {
    AnsiString name;
    if (!app::AskText(A("Nowa kategoria"), A("Podaj nazwę nowej kategorii:"), name, this)) return;
    if (TrimText(name).empty()) return;
    if (!IsValidCategoryName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                   Fill("Nazwa kategorii nie może zawierać znaków \"%s\"!", kRefusedChars), this);
        return;
    }
    if (language::TagDataFactory().TagSetExists(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Kategoria o nazwie \"%s\" już istnieje!", name), this);
        return;
    }
    // An exception is not reported here. The existence check that follows decides the outcome, so
    // a throw and a silent failure lead to the same message.
    try {
        language::TagDataFactory().CreateTagSet(name);
    } catch (const std::exception&) {
    }
    if (!language::TagDataFactory().TagSetExists(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Utworzenie kategorii \"%s\" nie udało się!", name), this);
        return;
    }
    // category_ still points to the earlier category here, so unsaved edits are offered for saving
    // there before the new one is shown.
    UpdateCategoriesList(name);
}

void TFRM_TagDefDlg::BTN_Del_CatClick() {
    if (LST_Categories->currentIndex() < 0) return;
    const AnsiString name = QAnsi(LST_Categories->currentText());
    if (foundation::AskQuestionDlg(
            "", Fill("Czy na pewno chcesz usunąć kategorię \"%s\"?\r\n\r\nSpowoduje to usunięcie wszystkich zawartych w niej znaczników.", name),
            foundation::kAskYesNo, this) != 1)
        return;
    // The pending edits belong to tags that are about to go. Without this reset, CategoryChanged
    // would ask whether to save them. category_ is dropped before the deletion so that it does not
    // refer to a removed set.
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    category_ = nullptr;
    if (!language::TagDataFactory().DeleteTagSet(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Usunięcie kategorii \"%s\" nie udało się!", name), this);
        return;
    }
    // An empty name selects the first remaining category, or none if the list is empty.
    UpdateCategoriesList({});
    foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                               Fill("Kategoria \"%s\" wraz ze znacznikami została usunięta!", name), this);
}

void TFRM_TagDefDlg::BTN_Rem_CatClick() {
    if (LST_Categories->currentIndex() < 0) return;
    const AnsiString old = QAnsi(LST_Categories->currentText());
    AnsiString name = old;
    if (!app::AskText(A("Zmiana nazwy kategorii"), A("Podaj nową nazwę kategorii:"), name, this)) return;
    // A name that differs from the old one in letter case alone counts as unchanged, so "html"
    // typed for "HTML" ends here without a message.
    if (TrimText(name).empty() || SameTextNoCase(name, old)) return;
    if (!IsValidCategoryName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                   Fill("Nazwa kategorii nie może zawierać znaków \"%s\"!", kRefusedChars), this);
        return;
    }
    // Renaming onto another category's file would overwrite it.
    if (language::TagDataFactory().TagSetExists(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Kategoria o nazwie \"%s\" już istnieje!", name), this);
        return;
    }
    // Pending edits are settled while the category still has its old name. This also clears their
    // flags, so the CategoryChanged run by the refresh does not ask a second time.
    AskSaveQuestions(true, true, true);
    if (!language::TagDataFactory().RenameTagSet(old, name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Zmiana nazwy kategorii \"%s\" nie udała się!", old), this);
        return;
    }
    UpdateCategoriesList(name);
}

void TFRM_TagDefDlg::BTN_Prop_CatClick() {
    if (!category_) return;
    // The dialog works on the category object itself, not on its name. The set is saved only after
    // the dialog is accepted.
    TFRM_TagDefPropDlg dialog(*category_, this);
    if (platform::RunModal(dialog) == QDialog::Accepted) SaveSet();
}

void TFRM_TagDefDlg::PMNU_Import_DTDClick() {
    const AnsiString path = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Pliki DTD (*.dtd)|*.dtd|Wszystkie pliki|*",
                                                          "Wybierz plik DTD...", this);
    if (path.empty()) return;
    AnsiString name;
    std::vector<AnsiString> errors;
    const TCategoryImport result = ImportDtdAsCategory(path, name, errors);
    // Parse errors are shown but do not end the import. A file with some faulty declarations can
    // still give a category, so the result is checked separately below.
    if (!errors.empty()) {
        std::string text = "Podczas próby przetworzenia pliku DTD wystąpiły błędy!\r\n";
        for (const AnsiString& e : errors) text += U8(e) + "\r\n";
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Informacja", text, this);
    }
    if (result == TCategoryImport::NoElements) {
        foundation::ShowMessageDlg(
            foundation::kMsgWarning, "Błąd!",
            "We wskazanym pliku DTD nie znaleziono żadnych znaczników.\r\n\r\nSprawdź, czy jest to prawidłowy plik DTD.", this);
        return;
    }
    if (result == TCategoryImport::CreateFailed) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Próba utworzenia kategorii \"%s\" nie powiodła się!", name),
                                   this);
        return;
    }
    UpdateCategoriesList(name);
}

void TFRM_TagDefDlg::PMNU_Import_TDFClick() {
    const AnsiString path = foundation::ExecuteOpenDialog(app::BrowserFolder(), "Pliki TDF (*.tdf)|*.tdf|Wszystkie pliki|*",
                                                          "Wybierz plik TDF...", this);
    if (path.empty()) return;
    // Filled in by the import. It serves both the failure message and the selection of the new
    // category in the refreshed list.
    AnsiString name;
    switch (ImportTdfAsCategory(path, name)) {
    case TCategoryImport::FileMissing:
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba otwarcia pliku TDF nie powiodła się!", this);
        return;
    case TCategoryImport::CreateFailed:
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Próba utworzenia kategorii \"%s\" nie powiodła się!", name),
                                   this);
        return;
    default: break;
    }
    UpdateCategoriesList(name);
}

// ---- tags

language::TTagDataTag* TFRM_TagDefDlg::ShownTag() const {
    // Looks the tag up by the name in the edit field, not by the current list row. When the user
    // clicks another tag, the row has already moved while the fields still hold the previous one,
    // and a save has to reach the tag whose values are shown.
    if (!category_ || EDT_TagName->text().isEmpty()) return nullptr;
    return category_->Tags.FindByName(QAnsi(EDT_TagName->text()));
}

// Offers to save pending edits of the chosen kinds, in the order tag, attribute, event. Callers
// run it before they replace the fields, because the save handlers read the values from the
// widgets.
void TFRM_TagDefDlg::AskSaveQuestions(bool tag, bool attr, bool event) {
    const auto ask = [this](bool& flag, QLineEdit* nameField, bool needsTag, const char* message, void (TFRM_TagDefDlg::*save)()) {
        // An attribute or event belongs to a tag, so its question also needs a tag name in the
        // fields. When a question is skipped here, its flag keeps its value.
        if (!flag || nameField->text().isEmpty() || (needsTag && EDT_TagName->text().isEmpty())) return;
        if (foundation::AskQuestionDlg("", Fill(message, QAnsi(nameField->text())), foundation::kAskYesNo, this) == 1)
            (this->*save)();
        // Cleared for either answer: a refused save is not offered again until something new is
        // changed. The refused values stay in the fields until the caller reloads them.
        flag = false;
    };
    if (tag)
        ask(tagChanged_, EDT_TagName, false,
            "Właściwości znacznika \"%s\" zostały zmienione.\r\n\r\nCzy chcesz zapisać zmiany?", &TFRM_TagDefDlg::BTN_TagSaveClick);
    if (attr)
        ask(attrChanged_, EDT_AttrName, true,
            "Właściwości atrybutu \"%s\" zostały zmienione.\r\n\r\nCzy chcesz zapisać zmiany?", &TFRM_TagDefDlg::BTN_AttrSaveClick);
    if (event)
        ask(eventChanged_, EDT_EventName, true,
            "Właściwości zdarzenia \"%s\" zostały zmienione.\r\n\r\nCzy chcesz zapisać zmiany?",
            &TFRM_TagDefDlg::BTN_EventSaveClick);
    BTN_TagSave->setEnabled(tagChanged_);
    BTN_AttrSave->setEnabled(attrChanged_);
    BTN_EventSave->setEnabled(eventChanged_);
}

// The question has to come before ShowTag, which overwrites the fields and resets the three change
// flags. In the other order the edits would be lost without being offered.
void TFRM_TagDefDlg::LST_TagsClick() {
    AskSaveQuestions(true, true, true);
    const bool any = LST_Tags->currentItem() != nullptr;
    BTN_Del_Tag->setEnabled(any);
    BTN_Rem_Tag->setEnabled(any);
    BTN_Root_Tag->setEnabled(any);
    ShowTag();
}

// Puts the editor in its state without a tag. Emptying EDT_TagName also matters to the logic:
// ShownTag then returns null, and BTN_TagSaveClick does nothing.
void TFRM_TagDefDlg::ClearTagFields() {
    showing_ = true;
    for (QLineEdit* e : {EDT_TagName, EDT_TagDescr, EDT_TagComplet, EDT_TagContent, EDT_TagDocsFile}) {
        e->clear();
        e->setEnabled(false);
    }
    for (QPlainTextEdit* e : {EDT_TagPreview, EDT_TagPreviewCss}) {
        e->clear();
        e->setEnabled(false);
    }
    for (QCheckBox* c : {CHK_TagEmpty, CHK_TagCloseOptional, CHK_TagSupport}) {
        c->setChecked(false);
        c->setEnabled(false);
    }
    LST_TagStatus->setCurrentIndex(-1);
    LST_TagStatus->setEnabled(false);
    LST_TagAttrs->clear();
    LST_TagEvents->clear();
    SetAttrFieldsEnabled(false);
    SetEventFieldsEnabled(false);
    // The list type is spelled out because the widgets are of different classes, and a bare braced
    // list could not deduce a common pointer type.
    for (QWidget* w : std::initializer_list<QWidget*>{NTB_TagData, LST_TagAttrs, LST_TagEvents, BTN_Add_TagAttr, BTN_Add_TagEvent})
        w->setEnabled(false);
    // Reset after the fields are emptied, so that no flag stands for values that are gone.
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    BTN_TagSave->setEnabled(false);
    BTN_AttrSave->setEnabled(false);
    BTN_EventSave->setEnabled(false);
    showing_ = false;
}

// Loads the tag of the current row into the fields, or clears them when there is no category, no
// row or no tag of that name. It discards pending edits without asking, so AskSaveQuestions has to
// run earlier where they matter.
void TFRM_TagDefDlg::ShowTag() {
    QListWidgetItem* focused = LST_Tags->currentItem();
    language::TTagDataTag* tag = category_ && focused ? category_->Tags.FindByName(QAnsi(focused->text())) : nullptr;
    if (!tag) {
        ClearTagFields();
        return;
    }
    showing_ = true;
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_TagName, EDT_TagDescr, EDT_TagComplet, EDT_TagContent, EDT_TagDocsFile,
                                                      EDT_TagPreview, EDT_TagPreviewCss, CHK_TagEmpty, CHK_TagCloseOptional,
                                                      CHK_TagSupport, LST_TagStatus, NTB_TagData, LST_TagAttrs, LST_TagEvents,
                                                      BTN_Add_TagAttr, BTN_Add_TagEvent})
        w->setEnabled(true);
    EDT_TagName->setText(AnsiQ(tag->GetCasedName()));
    CHK_TagEmpty->setChecked(tag->Empty);
    CHK_TagCloseOptional->setChecked(tag->CloseOptional);
    EDT_TagDescr->setText(AnsiQ(tag->Description));
    // Values from 1 to 4 select the entry of the same number and anything else selects entry 0: a
    // status of 3 shows entry 3, a status of 7 shows entry 0.
    LST_TagStatus->setCurrentIndex(tag->Status >= 1 && tag->Status <= 4 ? tag->Status : 0);
    EDT_TagComplet->setText(AnsiQ(tag->GetCasedCompletion()));
    EDT_TagDocsFile->setText(AnsiQ(tag->DocsFile));
    EDT_TagContent->setText(AnsiQ(tag->Content));
    EDT_TagPreview->setPlainText(AnsiQ(tag->Preview));
    EDT_TagPreviewCss->setPlainText(AnsiQ(tag->PreviewCss));
    // Only the text "*" clears the box; any other text, even an empty one, checks it. The box
    // cannot hold the text itself, so tagSupport_ keeps it for BTN_TagSaveClick.
    CHK_TagSupport->setChecked(tag->Support != "*");
    tagSupport_ = tag->Support;
    LST_TagAttrs->clear();
    for (int i = 0; i < tag->Attributes.Count(); ++i) LST_TagAttrs->addItem(AnsiQ(tag->Attributes.GetItem(i)->GetCasedName()));
    LST_TagEvents->clear();
    for (int i = 0; i < tag->Events.Count(); ++i) LST_TagEvents->addItem(AnsiQ(tag->Events.GetItem(i)->GetCasedName()));
    // The fields now equal the stored tag, so nothing is pending, whatever was flagged while they
    // were being filled.
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    BTN_TagSave->setEnabled(false);
    BTN_AttrSave->setEnabled(false);
    BTN_EventSave->setEnabled(false);
    showing_ = false;
    UpdateEnabling();
}

// Copies the fields into the tag in memory and then saves the whole set. The name is not written
// here, since renaming must also rebuild the name index; BTN_Rem_TagClick does that.
void TFRM_TagDefDlg::BTN_TagSaveClick() {
    language::TTagDataTag* tag = ShownTag();
    if (!tag) return;
    tag->Empty = CHK_TagEmpty->isChecked();
    tag->CloseOptional = CHK_TagCloseOptional->isChecked();
    tag->SetDescription(QAnsi(EDT_TagDescr->text()));
    // With no entry selected the index is -1, which the cast would turn into 255, so the old
    // status is kept.
    if (LST_TagStatus->currentIndex() >= 0) tag->Status = static_cast<uint8_t>(LST_TagStatus->currentIndex());
    tag->Completion = QAnsi(EDT_TagComplet->text());
    tag->DocsFile = QAnsi(EDT_TagDocsFile->text());
    tag->Content = QAnsi(EDT_TagContent->text());
    // The edit control separates lines with a bare line feed, while the tag keeps CR LF: "a\nb" is
    // stored as "a\r\nb".
    tag->Preview = QAnsi(EDT_TagPreview->toPlainText().replace('\n', "\r\n"));
    tag->PreviewCss = QAnsi(EDT_TagPreviewCss->toPlainText().replace('\n', "\r\n"));
    // The reverse of the step in ShowTag: an unchecked box stores "*", a checked one puts back the
    // text kept in tagSupport_.
    tag->Support = CHK_TagSupport->isChecked() ? tagSupport_ : AnsiString("*");
    SaveSet();
    tagChanged_ = false;
    BTN_TagSave->setEnabled(false);
}

void TFRM_TagDefDlg::BTN_Add_TagClick() {
    if (!category_) return;
    AnsiString name;
    if (!app::AskText(A("Nowy znacznik"), A("Podaj nazwę nowego znacznika:"), name, this)) return;
    // TakeName trims the name in place, so the duplicate check and the new tag both use the
    // trimmed form. An empty name ends the action silently, a refused one after a warning.
    if (!TakeName(name, "Nazwa znacznika nie może zawierać spacji oraz znaków \"%s\"!", this)) return;
    if (category_->Tags.FindByName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill("Znacznik o nazwie \"%s\" już istnieje!", name), this);
        return;
    }
    language::TTagDataTag* tag = category_->Tags.AddTag();
    tag->Name = name;
    NTB_TagData->setCurrentIndex(0);
    showing_ = true;
    // Appending a row does not make it current, so the fields go on showing the tag they showed
    // before.
    LST_Tags->addItem(AnsiQ(tag->GetCasedName()));
    showing_ = false;
    SaveSet();
}

void TFRM_TagDefDlg::BTN_Del_TagClick() {
    QListWidgetItem* item = LST_Tags->currentItem();
    if (!category_ || !item) return;
    const AnsiString name = QAnsi(item->text());
    if (foundation::AskQuestionDlg("", Fill("Czy na pewno chcesz usunąć znacznik \"%s\"?", name), foundation::kAskYesNo, this) != 1)
        return;
    if (!category_->Tags.DeleteByName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                   Fill("Próba usunięcia znacznika \"%s\" z bieżącej kategorii nie powiodło się!", name), this);
        return;
    }
    // The pending edits belong to the deleted tag. Were the flags left set, the next
    // AskSaveQuestions would still offer to save them.
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    showing_ = true;
    // Deleting the item also takes it out of the list widget and can move the current row, hence
    // the showing_ flag around it.
    delete item;
    showing_ = false;
    SaveSet();
}

void TFRM_TagDefDlg::BTN_Rem_TagClick() {
    QListWidgetItem* item = LST_Tags->currentItem();
    if (!category_ || !item) return;
    language::TTagDataTag* tag = category_->Tags.FindByName(QAnsi(item->text()));
    if (!tag) return;
    AnsiString name = QAnsi(item->text());
    if (!app::AskText(A("Zmiana nazwy znacznika"), A("Podaj nową nazwę znacznika:"), name, this)) return;
    if (!TakeName(name, "Nazwa znacznika nie może zawierać spacji oraz znaków \"%s\"!", this)) return;
    // A name already in use ends the rename. If it is the tag's own name, compared without regard
    // to case, nothing has to be reported; otherwise the user is warned.
    if (category_->Tags.FindByName(name)) {
        if (!SameTextNoCase(name, QAnsi(item->text())))
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill("Znacznik o nazwie \"%s\" już istnieje!", name), this);
        return;
    }
    tag->Name = name;
    // Name was set directly on the tag, so the index has to be rebuilt for FindByName to work with
    // the new name.
    category_->Tags.RebuildNameIndex();
    showing_ = true;
    // The row text and the name field are both lookup keys, for ShowTag and ShownTag, so the two
    // have to follow the new name together.
    item->setText(AnsiQ(tag->GetCasedName()));
    EDT_TagName->setText(AnsiQ(tag->GetCasedName()));
    showing_ = false;
    SaveSet();
}

void TFRM_TagDefDlg::BTN_Root_TagClick() {
    QListWidgetItem* item = LST_Tags->currentItem();
    if (!category_ || !item) return;
    // The root tag is kept by name, not as a pointer, and replaces the earlier choice.
    category_->RootTag = QAnsi(item->text());
    SaveSet();
}

} // namespace settings::ui
