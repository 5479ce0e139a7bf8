// The form generator, the text area and the selection list dialogs (TFormularzDlg, TFTextDlg.
#include "dialogs/ui/form_dialog.h"
#include "app/ui/memo_editor_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>
#include <QTreeWidget>

#include "dialogs/ui/table_dialog.h"
#include "documents/message_hooks.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/list_editing.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Builds the FORM, TEXTAREA and SELECT dialogs on top of TTagDialog, using small widget factories
// that their constructors share. In each dialog LoadTag spreads a parsed tag over the fields, and
// BuildTag gathers the fields into a plain struct that the markup functions turn into the dialog's
// Core. The form dialog also runs the other two, and the quick table dialog, as modal children and
// inserts their result at the memo's cursor. Loading an existing tag hides the content group,
// because then just the opening tag is edited. Each constructor adds its own groups to Content
// first and calls FinishLayout afterwards.
TTagDialogPolicy FormDialogPolicy(const char* name, const char* exclusion, const char* form, const char* caption, int help) {
    TTagDialogPolicy p{name, exclusion, form, caption};
    p.HelpTopic = help;
    return p;
}

// The combo starts with nothing chosen, so a caller that needs a default must set an index itself,
// as the form dialog does for the method. NoInsert keeps text typed into an editable combo from
// being added to its list when Enter is pressed.
QComboBox* FormDialogCombo(QWidget* parent, const char* name, const QStringList& items, bool editable = true) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // A combo box selects its first item when items go into an empty list; -1 takes that choice
    // back and leaves the field blank.
    c->setCurrentIndex(-1);
    return c;
}

// The parent given here owns the button and deletes it, as Qt does for child widgets, so the
// returned pointer must not be deleted by the caller.
QToolButton* Tool(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(Q(text));
    b->setToolTip(Q(hint));
    return b;
}

QPushButton* FormDialogButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    b->setToolTip(Q(hint));
    return b;
}

// The name field with its button that copies the name into the ID.
void AddNameRow(QWidget* box, QFormLayout* form, QLineEdit*& edit, QPushButton*& copy) {
    // Both pointers are set through the references, so the caller's members are valid once this
    // returns. The copy button gets no click handler here; each constructor that uses this row has
    // to connect it.
    edit = new QLineEdit(box);
    edit->setObjectName("Edit_Nazwa");
    copy = FormDialogButton(box, "BTN_Opis_Kopiuj", ">", "Kopiuj nazwę do znacznika ID");
    auto* row = new QHBoxLayout;
    row->addWidget(edit, 1);
    row->addWidget(copy);
    form->addRow(Q("Nazwa:"), row);
}

// Shows one message per name, in list order; an empty list shows nothing.
void FormDialogReportBad(const std::vector<AnsiString>& bad) {
    for (const AnsiString& name : bad) {
        AnsiString message = documents::Txt("Niewłaściwy parametr atrybutu %s");
        // The message text must keep its %s, since the position found is used without a check; the
        // 2 is the length of that mark. For the name COLS the message ends with "atrybutu COLS".
        message.replace(message.find("%s"), 2, name);
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), message);
    }
}

// The range is set before the value because a spin box cuts a value to its current range, which is
// 0 to 99 by default. Later setValue calls are cut the same way: a loaded 40000 becomes 32000 and
// a negative number becomes 0.
QSpinBox* FormDialogSpin(QWidget* parent, const char* name, int step, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(0, 32000);
    s->setSingleStep(step);
    s->setValue(value);
    return s;
}

QCheckBox* FormDialogCheck(QWidget* parent, const char* name, const char* text) {
    auto* c = new QCheckBox(Q(text), parent);
    c->setObjectName(name);
    return c;
}

} // namespace

TFormularzDlg::TFormularzDlg(QWidget* parent)
    : TTagDialog(FormDialogPolicy("FORM", kFormularzExclusion, "FormularzDlg", "Generator formularzy", 310), parent) {
    auto* settings = new QGroupBox(Q("Ustawienia formularza"), this);
    auto* form = new QFormLayout(settings);
    Edit_Action = FormDialogCombo(settings, "Edit_Action",
                        {"mailto:", "http://", "https://", "ftp://", "news:", "telnet://", "gopher://", "nntp://", "wais://",
                         "newsrc://", "file://"});
    form->addRow(Q("Akcja:"), Edit_Action);
    Lista_Method = FormDialogCombo(settings, "Lista_Method", {"GET", "POST"}, false);
    // The combo factory leaves -1, and BuildTag passes the index on as the method, so a first
    // choice is needed: 0 is GET and 1 is POST.
    Lista_Method->setCurrentIndex(0);
    form->addRow(Q("Metoda:"), Lista_Method);
    Lista_Target = FormDialogCombo(settings, "Lista_Target", {});
    form->addRow(Q("Okno docelowe:"), Lista_Target);
    Lista_Enctype = FormDialogCombo(settings, "Lista_Enctype", {"text/plain", "application/x-www-form-urlencoded", "multipart/form-data"});
    form->addRow(Q("Kodowanie:"), Lista_Enctype);
    QStringList charsets = {"iso-8859-2, utf-8", "utf-8"};
    // Adds iso-8859-1 up to iso-8859-10. With the two entries before and the four after, the list
    // has 16 items, and since the combo is editable another charset can still be typed.
    for (int i = 1; i <= 10; ++i) charsets << QString("iso-8859-%1").arg(i);
    charsets << "iso-8859-15" << "iso-2022-jp" << "iso-2022-jp-2" << "iso-2022-kr";
    Lista_AcceptCharset = FormDialogCombo(settings, "Lista_AcceptCharset", charsets);
    form->addRow(Q("Zestaw znaków:"), Lista_AcceptCharset);
    Content->addWidget(settings);

    TAB_FormElem = new QGroupBox(Q("Zawartość formularza"), this);
    TAB_FormElem->setObjectName("TAB_FormElem");
    auto* contentBox = new QVBoxLayout(TAB_FormElem);
    auto* tools = new QHBoxLayout;
    BTN_Wordwrap = Tool(TAB_FormElem, "BTN_Wordwrap", "↩", "Zawijanie wierszy");
    BTN_Wordwrap->setCheckable(true);
    BTN_Lista = Tool(TAB_FormElem, "BTN_Lista", "Lista", "Lista wyboru");
    BTN_Textarea = Tool(TAB_FormElem, "BTN_Textarea", "Textarea", "Okno tekstowe");
    BTN_VeryQuickTable = Tool(TAB_FormElem, "BTN_VeryQuickTable", "Tabela", "Bardzo szybka tabelka");
    BTN_FormItems = Tool(TAB_FormElem, "BTN_FormItems", "Elementy", "Elementy formularza");
    PMNU_FormItems = new QMenu(this);
    PMNU_FormItems->setObjectName("PMNU_FormItems");
    // Each pair is an object name and a caption. The name is also the key handed to
    // FormQuickInsert, so renaming an item here changes what its menu entry inserts. The name "-"
    // stands for a separator.
    const std::pair<const char*, const char*> items[] = {
        {"TBItem185", "Pole tekstowe"},  {"TBItem186", "Pole hasła"},     {"TBItem187", "Pole ukryte"},
        {"TBItem188", "Opcja \"checkbox\""}, {"TBItem189", "Opcja \"radio\""}, {"TBItem619", "Pole tekstowe \"textarea\""},
        {"-", ""}, {"TBItem190", "Przycisk \"submit\""}, {"TBItem191", "Przycisk \"reset\""}, {"TBItem407", "Przycisk graficzny"}};
    for (const auto& [name, caption] : items) {
        if (std::string_view(name) == "-") {
            PMNU_FormItems->addSeparator();
            continue;
        }
        QAction* a = PMNU_FormItems->addAction(Q(caption));
        a->setObjectName(name);
        // The lambda runs long after the loop has ended, so it captures its own copy of the item
        // name.
        const std::string item = name;
        // The memo does not exist yet at this point. That is fine because the lambda captures this
        // and reads memo when the menu item is chosen.
        connect(a, &QAction::triggered, this, [this, item] { memo->textCursor().insertText(QA(FormQuickInsert(item))); });
    }
    BTN_FormItems->setMenu(PMNU_FormItems);
    // With InstantPopup a press opens the menu directly, which is why this button has no click
    // handler among the connections below.
    BTN_FormItems->setPopupMode(QToolButton::InstantPopup);
    for (QToolButton* b : {BTN_Wordwrap, BTN_Lista, BTN_Textarea, BTN_VeryQuickTable, BTN_FormItems}) tools->addWidget(b);
    tools->addStretch();
    contentBox->addLayout(tools);
    memo = new QPlainTextEdit(TAB_FormElem);
    memo->setObjectName("memo");
    memo->setToolTip(Q("Lista utworzonych elementów"));
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    contentBox->addWidget(memo);
    // The stretch of 1 gives spare height to the content group, while the settings group above
    // gets no stretch.
    Content->addWidget(TAB_FormElem, 1);
    FinishLayout();
    // After the form's look, which gives memos the interface font.
    app::ApplyEditorSettingsToMemo(memo, "currentdoc");
    resize(560, 620);
    foundation::LoadComboHistory(Lista_Target, "OKNA");
    // Filling the list can leave an entry as the current text; clearing it lets a new form start
    // without a target.
    Lista_Target->setEditText({});
    connect(BTN_Wordwrap, &QToolButton::clicked, this, [this] { BTN_WordwrapClick(); });
    connect(BTN_Lista, &QToolButton::clicked, this, [this] { BTN_ListaClick(); });
    connect(BTN_Textarea, &QToolButton::clicked, this, [this] { BTN_TextareaClick(); });
    connect(BTN_VeryQuickTable, &QToolButton::clicked, this, [this] { BTN_VeryQuickTableClick(); });
}

// Takes the menu off the OK button and restores the popup mode that a tool button has by default,
// so pressing OK is a plain click.
void TFormularzDlg::HideScriptMenu() {
    Przycisk_OK->setMenu(nullptr);
    Przycisk_OK->setPopupMode(QToolButton::DelayedPopup);
}

void TFormularzDlg::BTN_WordwrapClick() {
    // The clicked signal comes after the checkable button has changed, so isChecked already gives
    // the new state.
    memo->setLineWrapMode(BTN_Wordwrap->isChecked() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TFormularzDlg::BTN_ListaClick() {
    TFSelectDlg dialog(this);
    // The child dialog lives on the stack, so its results have to be used before this method
    // returns. Anything but Accepted leaves the memo untouched.
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // Core and OptionLines are filled by TFSelectDlg::BuildTag. The inserted text replaces a
    // selection in the memo, if there is one.
    memo->textCursor().insertText(platform::CrLfToLf(QA(SelectInsertText(dialog.Core, dialog.OptionLines))));
}

void TFormularzDlg::BTN_TextareaClick() {
    TFTextDlg dialog(this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    QTextCursor cursor = memo->textCursor();
    // The selection has to be read before the insertion, which overwrites it. It then goes back
    // between the tags after the default text: with "abc" selected and "x" as default text, the
    // result is the opening tag, "xabc" and the closing tag. Qt marks line breaks in selectedText
    // with a paragraph separator, which insertText turns into breaks again.
    const QString selected = cursor.selectedText();
    cursor.insertText(QA(dialog.Core.Tag.GetOpenTag() + dialog.DefaultText) + selected + QA(dialog.Core.Tag.GetCloseTag()));
}

void TFormularzDlg::BTN_VeryQuickTableClick() {
    TTabGridDlg dialog(this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    memo->textCursor().insertText(platform::CrLfToLf(QA(dialog.TableText)));
}

void TFormularzDlg::LoadTag(const TTag& tag) {
    TAB_FormElem->hide();
    // A height of 0 asks for the smallest size the layout allows. It works because the content
    // group was hidden first; otherwise the window would keep room for the memo.
    resize(width(), 0);
    HideInsertScriptItems();
    TFormularzFields f;
    LoadFormTag(tag, f, Core);
    Edit_Action->setEditText(QA(f.Action));
    Lista_Target->setEditText(QA(f.Target));
    Lista_Enctype->setEditText(QA(f.Enctype));
    Lista_AcceptCharset->setEditText(QA(f.AcceptCharset));
    Lista_Method->setCurrentIndex(f.Method);
    // Comes after LoadFormTag, because the fields shown here are taken from the Core it filled.
    ShowCoreFields();
}

bool TFormularzDlg::BuildTag() {
    TFormularzFields f;
    f.Action = A(Edit_Action->currentText());
    f.Method = Lista_Method->currentIndex();
    f.Enctype = A(Lista_Enctype->currentText());
    f.Target = A(Lista_Target->currentText());
    f.AcceptCharset = A(Lista_AcceptCharset->currentText());
    BuildFormTag(f, Core);
    // The target is added to the list before the list is saved, so the saved "OKNA" history
    // includes the name just used.
    foundation::AddComboHistoryItem(Lista_Target, Lista_Target->currentText());
    foundation::SaveComboHistory(Lista_Target, "OKNA");
    return true;
}

void TFormularzDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    // Runs for a new tag; when an existing one is being edited, LoadTag has already called
    // ShowCoreFields.
    if (!Core.Reediting) RefillGrid();
    Edit_Action->setFocus();
}

TFTextDlg::TFTextDlg(QWidget* parent)
    : TTagDialog(FormDialogPolicy("TEXTAREA", kFTextExclusion, "FTextDlg", "Okienko tekstowe", 360), parent) {
    auto* settings = new QGroupBox(Q("Ustawienia pola <textarea>"), this);
    auto* form = new QFormLayout(settings);
    AddNameRow(settings, form, Edit_Nazwa, BTN_Opis_Kopiuj);
    // The second-to-last argument is the step of the arrows, the last the starting value: here the
    // arrows move by 2 from 0.
    Spin_Cols = FormDialogSpin(settings, "Spin_Cols", 2, 0);
    Spin_Rows = FormDialogSpin(settings, "Spin_Rows", 2, 0);
    SPN_MaxLength = FormDialogSpin(settings, "SPN_MaxLength", 2, 0);
    form->addRow(Q("Kolumn:"), Spin_Cols);
    form->addRow(Q("Wierszy:"), Spin_Rows);
    form->addRow(Q("Maks.:"), SPN_MaxLength);
    // The item order is part of the data: the index goes into and comes out of TFTextFields::Wrap,
    // 0 for soft and 1 for hard. No default is set, so an untouched field gives -1.
    Lista_Zawijanie = FormDialogCombo(settings, "Lista_Zawijanie", {Q("tylko w okienku [soft]"), Q("całkowite [hard]")}, false);
    form->addRow(Q("Zawijanie:"), Lista_Zawijanie);
    Check_Readonly = FormDialogCheck(settings, "Check_Readonly", "Tylko do odczytu");
    CHK_Disabled = FormDialogCheck(settings, "CHK_Disabled", "Zablokowane");
    CHK_Required = FormDialogCheck(settings, "CHK_Required", "Wymagane (required)");
    CHK_Autofocus = FormDialogCheck(settings, "CHK_Autofocus", "Autoaktywacja");
    for (QCheckBox* c : {Check_Readonly, CHK_Disabled, CHK_Required, CHK_Autofocus}) form->addRow(c);
    Content->addWidget(settings);
    TAB_FormElem = new QGroupBox(Q("Tekst domyślny"), this);
    TAB_FormElem->setObjectName("TAB_FormElem");
    auto* box = new QVBoxLayout(TAB_FormElem);
    MEM_Text = new QPlainTextEdit(TAB_FormElem);
    MEM_Text->setObjectName("MEM_Text");
    box->addWidget(MEM_Text);
    Content->addWidget(TAB_FormElem);
    FinishLayout();
    connect(BTN_Opis_Kopiuj, &QPushButton::clicked, this, [this] {
        // EDT_ID can be null, in which case the copy button does nothing.
        if (EDT_ID) EDT_ID->setText(Edit_Nazwa->text());
    });
}

void TFTextDlg::LoadTag(const TTag& tag) {
    TAB_FormElem->hide();
    HideInsertScriptItems();
    TFTextFields f;
    std::vector<AnsiString> bad;
    // Attributes whose values cannot be used come back by name in bad. The fields are filled first
    // and the messages shown afterwards, so the user sees what was accepted behind them.
    LoadTextAreaTag(tag, f, Core, bad);
    Edit_Nazwa->setText(QA(f.Name));
    Spin_Cols->setValue(f.Cols);
    Spin_Rows->setValue(f.Rows);
    SPN_MaxLength->setValue(f.MaxLength);
    Lista_Zawijanie->setCurrentIndex(f.Wrap);
    Check_Readonly->setChecked(f.Readonly);
    CHK_Disabled->setChecked(f.Disabled);
    CHK_Required->setChecked(f.Required);
    CHK_Autofocus->setChecked(f.Autofocus);
    FormDialogReportBad(bad);
    ShowCoreFields();
}

bool TFTextDlg::BuildTag() {
    DefaultText = A(MEM_Text->toPlainText());
    // Turns each LF of the memo text into CRLF. The insertion pushes the LF one place on, so the
    // search must move by 2: in "a\nb" the LF is at 1, the text becomes "a\r\nb" and the search
    // goes on at 3. A step of 1 would find the same LF again and never end.
    for (size_t at = 0; (at = DefaultText.find('\n', at)) != AnsiString::npos; at += 2) DefaultText.insert(at, "\r");
    TFTextFields f;
    f.Name = A(Edit_Nazwa->text());
    f.Cols = Spin_Cols->value();
    f.Rows = Spin_Rows->value();
    f.MaxLength = SPN_MaxLength->value();
    f.Wrap = Lista_Zawijanie->currentIndex();
    f.Readonly = Check_Readonly->isChecked();
    f.Disabled = CHK_Disabled->isChecked();
    f.Required = CHK_Required->isChecked();
    f.Autofocus = CHK_Autofocus->isChecked();
    // DefaultText is not part of the fields: the form dialog reads it from this object and puts it
    // between the opening and closing tags itself.
    BuildTextAreaTag(f, Core);
    return true;
}

void TFTextDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
    Edit_Nazwa->setFocus();
}

TFSelectDlg::TFSelectDlg(QWidget* parent)
    : TTagDialog(FormDialogPolicy("SELECT", kFSelectExclusion, "FSelectDlg", "Lista wyboru", 350), parent) {
    auto* settings = new QGroupBox(Q("Ustawienia listy <select>"), this);
    auto* form = new QFormLayout(settings);
    AddNameRow(settings, form, Edit_Nazwa, BTN_Opis_Kopiuj);
    // A new list starts with a size of 8, unlike the text area's numbers, which start at 0.
    Spin_Rozmiar = FormDialogSpin(settings, "Spin_Rozmiar", 1, 8);
    form->addRow(Q("Rozmiar:"), Spin_Rozmiar);
    Check_Multiple = FormDialogCheck(settings, "Check_Multiple", "Wybieranie wielu (multiple)");
    CHK_Disabled = FormDialogCheck(settings, "CHK_Disabled", "Zablokowane (disabled)");
    CHK_Autofocus = FormDialogCheck(settings, "CHK_Autofocus", "Autoaktywacja (autofocus)");
    for (QCheckBox* c : {Check_Multiple, CHK_Disabled, CHK_Autofocus}) form->addRow(c);
    Content->addWidget(settings);
    TAB_FormElem = new QGroupBox(Q("Zawartość listy"), this);
    TAB_FormElem->setObjectName("TAB_FormElem");
    auto* box = new QVBoxLayout(TAB_FormElem);
    OptionsList = new QTreeWidget(TAB_FormElem);
    OptionsList->setObjectName("OptionsList");
    OptionsList->setHeaderLabels({Q("Opcja"), Q("Wartość")});
    OptionsList->setRootIsDecorated(false);
    // Extended selection lets several rows be marked, which the delete button handles in one go.
    // The text boxes follow the single current row instead.
    OptionsList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    box->addWidget(OptionsList);
    auto* fields = new QFormLayout;
    EDT_Elem = new QLineEdit(TAB_FormElem);
    EDT_Elem->setObjectName("EDT_Elem");
    EDT_Value = new QLineEdit(TAB_FormElem);
    EDT_Value->setObjectName("EDT_Value");
    BTN_CopyValToOpt = FormDialogButton(TAB_FormElem, "BTN_CopyValToOpt", ">", "Kopiuj OPCJA do WARTOŚĆ");
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(EDT_Value, 1);
    valueRow->addWidget(BTN_CopyValToOpt);
    fields->addRow(Q("Nazwa elementu:"), EDT_Elem);
    fields->addRow(Q("Wartość:"), valueRow);
    box->addLayout(fields);
    auto* toolbar = new QHBoxLayout;
    Przycisk_Dodaj = FormDialogButton(TAB_FormElem, "Przycisk_Dodaj", "Dodaj", "Dodaj");
    Przycisk_Usun = FormDialogButton(TAB_FormElem, "Przycisk_Usun", "Usuń", "Usuń");
    Przycisk_Wyczysc = FormDialogButton(TAB_FormElem, "Przycisk_Wyczysc", "Usuń wszystkie", "Usuń wszystkie");
    MoveUpButton = FormDialogButton(TAB_FormElem, "MoveUpButton", "W górę", "W górę");
    MoveDownButton = FormDialogButton(TAB_FormElem, "MoveDownButton", "W dół", "W dół");
    BTN_Sort = FormDialogButton(TAB_FormElem, "BTN_Sort", "Posortuj", "Posortuj");
    for (QPushButton* b : {Przycisk_Dodaj, Przycisk_Usun, Przycisk_Wyczysc, MoveUpButton, MoveDownButton, BTN_Sort}) toolbar->addWidget(b);
    box->addLayout(toolbar);
    Content->addWidget(TAB_FormElem, 1);
    FinishLayout();
    resize(520, 640);
    connect(BTN_Opis_Kopiuj, &QPushButton::clicked, this, [this] {
        if (EDT_ID) EDT_ID->setText(Edit_Nazwa->text());
    });
    connect(BTN_CopyValToOpt, &QPushButton::clicked, this, [this] { EDT_Value->setText(EDT_Elem->text()); });
    connect(Przycisk_Dodaj, &QPushButton::clicked, this, [this] { Przycisk_DodajClick(); });
    // Enter in the option fields adds the option; it never closes the dialog.
    for (QLineEdit* e : {EDT_Elem, EDT_Value}) {
        e->setProperty(kEnterAddsItem, true);
        connect(e, &QLineEdit::returnPressed, this, [this] { Przycisk_DodajClick(); });
    }
    connect(Przycisk_Usun, &QPushButton::clicked, this, [this] {
        // Deleting a tree item takes it out of its tree. The loop is not disturbed, because
        // selectedItems returns a separate list made before the first deletion.
        for (QTreeWidgetItem* item : OptionsList->selectedItems()) delete item;
        UpdateTextBoxes();
    });
    connect(Przycisk_Wyczysc, &QPushButton::clicked, this, [this] {
        OptionsList->clear();
        UpdateTextBoxes();
    });
    // Sorts once by the option text; rows added later go to the end again. The comparison is by
    // text, so "10" normally comes before "9".
    connect(BTN_Sort, &QPushButton::clicked, this, [this] { OptionsList->sortItems(0, Qt::AscendingOrder); });
    connect(MoveUpButton, &QPushButton::clicked, this, [this] { foundation::MoveCurrentTreeItem(OptionsList, -1); });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] { foundation::MoveCurrentTreeItem(OptionsList, 1); });
    connect(OptionsList, &QTreeWidget::itemClicked, this, [this] { UpdateTextBoxes(); });
}

// An option needs a text, but its value may be empty, and duplicates are accepted. This one method
// serves both the button and Enter in either field.
void TFSelectDlg::Przycisk_DodajClick() {
    if (EDT_Elem->text().isEmpty()) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"),
                               documents::Txt("Aby dodać element do listy, wprowadź jego nazwę w polu pod tabelką i kliknij + lub "
                                              "wciśnij ENTER"));
        EDT_Elem->setFocus();
        return;
    }
    // Creating the item with the tree as its parent appends it as the last row and hands ownership
    // to the tree.
    new QTreeWidgetItem(OptionsList, {EDT_Elem->text(), EDT_Value->text()});
    EDT_Elem->clear();
    EDT_Value->clear();
    // With the fields empty and the focus back on the name, several options can be typed one after
    // another from the keyboard.
    EDT_Elem->setFocus();
}

void TFSelectDlg::LoadOptionsFromDom(const std::vector<documents::TDomOption>& options) {
    // The search goes through all nested children, so the buttons and fields in the inner layouts
    // are enabled as well. The rows below are added after those already present; a second call
    // would repeat them.
    for (QWidget* w : TAB_FormElem->findChildren<QWidget*>()) w->setEnabled(true);
    for (const documents::TDomOption& option : options) new QTreeWidgetItem(OptionsList, {QA(option.Text), QA(option.Value)});
}

void TFSelectDlg::UpdateTextBoxes() {
    // With no current row, for example after the list was cleared, both fields are emptied.
    QTreeWidgetItem* item = OptionsList->currentItem();
    EDT_Elem->setText(item ? item->text(0) : QString());
    EDT_Value->setText(item ? item->text(1) : QString());
}

void TFSelectDlg::LoadTag(const TTag& tag) {
    TAB_FormElem->hide();
    HideInsertScriptItems();
    TFSelectFields f;
    std::vector<AnsiString> bad;
    LoadSelectTag(tag, f, Core, bad);
    Edit_Nazwa->setText(QA(f.Name));
    Spin_Rozmiar->setValue(f.Size);
    Check_Multiple->setChecked(f.Multiple);
    CHK_Disabled->setChecked(f.Disabled);
    CHK_Autofocus->setChecked(f.Autofocus);
    FormDialogReportBad(bad);
    ShowCoreFields();
}

bool TFSelectDlg::BuildTag() {
    TFSelectFields f;
    f.Name = A(Edit_Nazwa->text());
    f.Size = Spin_Rozmiar->value();
    f.Multiple = Check_Multiple->isChecked();
    f.Disabled = CHK_Disabled->isChecked();
    f.Autofocus = CHK_Autofocus->isChecked();
    // Options are passed as pairs of text and value in the order of the rows, so moving or sorting
    // rows changes the order in the markup.
    for (int i = 0; i < OptionsList->topLevelItemCount(); ++i)
        f.Options.emplace_back(A(OptionsList->topLevelItem(i)->text(0)), A(OptionsList->topLevelItem(i)->text(1)));
    // The opening tag goes into Core and the option markup into OptionLines; SelectInsertText
    // needs both to make the complete list.
    BuildSelectTag(f, Core, OptionLines);
    return true;
}

void TFSelectDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
    Edit_Nazwa->setFocus();
}

} // namespace dialogs::ui
