// The list dialog (TListaDlg) and the horizontal line dialog (TLiniaDlg).
#include "dialogs/ui/list_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "platform/ansi_literals.h"
#include "foundation/color_texts.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/list_editing.h"

namespace dialogs::ui {

namespace {

// Collects the settings of a list (OL, UL or DL) or of a horizontal rule in widgets and hands them
// to markup functions as plain field structs. In both dialogs the constructor builds and connects
// the widgets, LoadTag fills them from an existing tag, Fields takes a snapshot of them, and
// BuildTag passes that snapshot on together with Core. Core carries the tag name, exclusion list
// and other attributes, so the list dialog has to rewrite it whenever the kind of list changes.
// PreviousListType decides whether such a change also wipes the attributes already entered.
TTagDialogPolicy ListPolicy() {
    TTagDialogPolicy p{"OL", kOlExclusion, "ListaDlg", "Lista wyliczeniowa <ul><ol><dl>"};
    p.HelpTopic = 610;
    return p;
}

TTagDialogPolicy LinePolicy() {
    TTagDialogPolicy p{"HR", kLiniaExclusion, "LiniaDlg", "Pozioma linia rozdzielająca <hr>"};
    p.HelpTopic = 600;
    return p;
}

// Shows one error box per attribute name, so two bad attributes mean two boxes in a row. The first
// "%s" of the translated pattern is replaced by the name: with "start" the list pattern ends in
// "atrybutu start!". A translation without "%s" is shown as it stands.
void ReportBad(const std::vector<AnsiString>& bad, const char* pattern) {
    for (const AnsiString& name : bad) {
        AnsiString message = documents::Txt(pattern);
        if (const size_t at = message.find("%s"); at != AnsiString::npos) message.replace(at, 2, name);
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), message);
    }
}

QPushButton* ListDialogButton(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    b->setToolTip(Q(hint));
    return b;
}

} // namespace

// Both tabs are filled before any signal is connected, so adding the combo items and tabs cannot
// run the change handlers on widgets that are still null. The explicit Lista_TypChange call at the
// end then brings Core and the numbering choices into their first state.
TListaDlg::TListaDlg(QWidget* parent) : TTagDialog(ListPolicy(), parent) {
    auto* group = new QGroupBox(Q("Definiowanie list wyliczeniowych i definicyjnych"), this);
    auto* groupBox = new QVBoxLayout(group);
    PGC_Notebook = new QTabWidget(group);
    PGC_Notebook->setObjectName("PGC_Notebook");
    groupBox->addWidget(PGC_Notebook);
    Content->addWidget(group);

    TAB_Enum = new QWidget;
    TAB_Enum->setObjectName("TAB_Enum");
    auto* e = new QVBoxLayout(TAB_Enum);
    auto* form = new QFormLayout;
    Lista_Typ = new QComboBox(TAB_Enum);
    Lista_Typ->setObjectName("Lista_Typ");
    Lista_Typ->addItems({Q("Lista numerowana <OL>"), Q("Lista nienumerowana <UL>")});
    form->addRow(Q("Rodzaj:"), Lista_Typ);
    Lista_Rodzaj = new QComboBox(TAB_Enum);
    Lista_Rodzaj->setObjectName("Lista_Rodzaj");
    LBL_Rodzaj = new QLabel(Q("Typ:"), TAB_Enum);
    form->addRow(LBL_Rodzaj, Lista_Rodzaj);
    Spin_Rozmiar = new QSpinBox(TAB_Enum);
    Spin_Rozmiar->setObjectName("Spin_Rozmiar");
    // setValue clamps to this range, so it limits numbers coming from LoadTag as well as typed
    // ones: 40000 would become 32000.
    Spin_Rozmiar->setRange(0, 32000);
    Spin_Rozmiar->setValue(1);
    LBL_Rozmiar = new QLabel(Q("Numeruj od:"), TAB_Enum);
    CHK_Reversed = new QCheckBox(Q("Numeruj od tyłu"), TAB_Enum);
    CHK_Reversed->setObjectName("CHK_Reversed");
    auto* startRow = new QHBoxLayout;
    startRow->addWidget(Spin_Rozmiar);
    startRow->addWidget(CHK_Reversed);
    startRow->addStretch();
    form->addRow(LBL_Rozmiar, startRow);
    e->addLayout(form);
    Lista_Elementy = new QListWidget(TAB_Enum);
    Lista_Elementy->setObjectName("Lista_Elementy");
    // Several rows can be selected at once, which is what lets the delete button drop them in one
    // go.
    Lista_Elementy->setSelectionMode(QAbstractItemView::ExtendedSelection);
    e->addWidget(Lista_Elementy);
    auto* itemRow = new QHBoxLayout;
    LBL_Elem = new QLabel(Q("Element:"), TAB_Enum);
    EDT_Elem = new QLineEdit(TAB_Enum);
    EDT_Elem->setObjectName("EDT_Elem");
    itemRow->addWidget(LBL_Elem);
    itemRow->addWidget(EDT_Elem, 1);
    e->addLayout(itemRow);
    auto* toolbar = new QHBoxLayout;
    BTN_Sort = ListDialogButton(TAB_Enum, "BTN_Sort", "Posortuj", "Posortuj");
    MoveUpButton = ListDialogButton(TAB_Enum, "MoveUpButton", "W górę", "W górę");
    MoveDownButton = ListDialogButton(TAB_Enum, "MoveDownButton", "W dół", "W dół");
    Przycisk_Dodaj = ListDialogButton(TAB_Enum, "Przycisk_Dodaj", "Dodaj", "Dodaj");
    Przycisk_Usun = ListDialogButton(TAB_Enum, "Przycisk_Usun", "Usuń", "Usuń");
    Przycisk_Wyczysc = ListDialogButton(TAB_Enum, "Przycisk_Wyczysc", "Usuń wszystkie", "Usuń wszystkie");
    for (QPushButton* b : {Przycisk_Dodaj, Przycisk_Usun, Przycisk_Wyczysc, MoveUpButton, MoveDownButton, BTN_Sort})
        toolbar->addWidget(b);
    e->addLayout(toolbar);
    CHK_AutoValue = new QCheckBox(Q("Automatycznie ustaw wartość w <li>"), TAB_Enum);
    CHK_AutoValue->setObjectName("CHK_AutoValue");
    e->addWidget(CHK_AutoValue);
    PGC_Notebook->addTab(TAB_Enum, Q("Lista wyliczeniowa"));

    TAB_Def = new QWidget;
    TAB_Def->setObjectName("TAB_Def");
    auto* d = new QVBoxLayout(TAB_Def);
    auto* countRow = new QHBoxLayout;
    Spin_Ilosc = new QSpinBox(TAB_Def);
    Spin_Ilosc->setObjectName("Spin_Ilosc");
    // Raising the minimum to 1 also lifts the spin box from its default 0 to 1, which matches the
    // single row the table below is created with. Keep the two in step, since the row count is
    // later driven by valueChanged alone.
    Spin_Ilosc->setRange(1, 2049);
    countRow->addWidget(new QLabel(Q("&Liczba elementów:")));
    countRow->addWidget(Spin_Ilosc);
    countRow->addStretch();
    d->addLayout(countRow);
    LST_Pola = new QTableWidget(1, 2, TAB_Def);
    LST_Pola->setObjectName("LST_Pola");
    LST_Pola->horizontalHeader()->hide();
    LST_Pola->horizontalHeader()->setStretchLastSection(true);
    d->addWidget(LST_Pola);
    PGC_Notebook->addTab(TAB_Def, Q("Lista definicyjna"));

    FinishLayout();
    resize(560, 620);

    connect(Lista_Typ, &QComboBox::currentIndexChanged, this, [this] { Lista_TypChange(); });
    connect(PGC_Notebook, &QTabWidget::currentChanged, this, [this] { PGC_NotebookChange(); });
    connect(Przycisk_Dodaj, &QPushButton::clicked, this, [this] { Przycisk_DodajClick(); });
    // Enter in this field runs the same handler as the Dodaj button, so items can be typed one
    // after another. The property marks the field as one where Enter has this meaning.
    EDT_Elem->setProperty(kEnterAddsItem, true);
    connect(EDT_Elem, &QLineEdit::returnPressed, this, [this] { Przycisk_DodajClick(); });
    connect(Przycisk_Usun, &QPushButton::clicked, this, [this] { Przycisk_UsunClick(); });
    connect(Przycisk_Wyczysc, &QPushButton::clicked, this, [this] { Przycisk_WyczyscClick(); });
    connect(MoveUpButton, &QPushButton::clicked, this, [this] { MoveUpButtonClick(); });
    connect(MoveDownButton, &QPushButton::clicked, this, [this] { MoveDownButtonClick(); });
    // Sorting rearranges the rows under the current index, so the edit field is refreshed by hand
    // afterwards.
    connect(BTN_Sort, &QPushButton::clicked, this, [this] {
        Lista_Elementy->sortItems();
        UpdateTextBoxes();
    });
    connect(Lista_Elementy, &QListWidget::currentRowChanged, this, [this] { UpdateTextBoxes(); });
    // Lowering the count drops the rows at the end together with their text; raising it again
    // brings back empty ones.
    connect(Spin_Ilosc, &QSpinBox::valueChanged, this, [this](int n) { LST_Pola->setRowCount(n); });
    // -1 matches no combo index, so the call below takes the full reset branch even though the
    // combo already stands at 0. The numbering choices, tag name and exclusion list are filled by
    // that branch.
    PreviousListType = -1;
    Lista_TypChange();
}

// Reacts to a switch between OL (index 0) and UL (index 1). A real change drops the other
// attributes, since they were entered for the previous tag, and then swaps the choices, tag name
// and exclusion list together. While PreviousListType is -2, LoadTag is at work and the branch is
// skipped, otherwise the attributes just read from the tag would be lost. Visibility is updated in
// either case.
void TListaDlg::Lista_TypChange() {
    const int kind = Lista_Typ->currentIndex();
    if (kind != PreviousListType && PreviousListType != -2) {
        Core.OtherAttributes.ClearArguments();
        Lista_Rodzaj->clear();
        if (kind == 1) Lista_Rodzaj->addItems({Q("dyski"), Q("kółka"), Q("kwadraty")});
        else Lista_Rodzaj->addItems({Q("liczby arabskie"), Q("duże litery"), Q("małe litery"), Q("duże litery rzymskie"), Q("małe litery rzymskie")});
        // Adding items to an empty combo selects the first one; going back to -1 leaves the
        // numbering style unset until the user picks one.
        Lista_Rodzaj->setCurrentIndex(-1);
        PreviousListType = kind;
        Core.Tag.Name = kind == 1 ? "UL" : "OL";
        Core.Exclusion = kind == 1 ? kUlExclusion : kOlExclusion;
        Core.RefreshGrid();
        RefillGrid();
    }
    Ustaw_Pola();
}

// Numbering style, start value and reversed order are shown for OL alone. The hidden widgets keep
// their values, so Fields can still read them.
void TListaDlg::Ustaw_Pola() {
    const bool numbered = Lista_Typ->currentIndex() != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{Lista_Rodzaj, LBL_Rodzaj, CHK_Reversed, Spin_Rozmiar, LBL_Rozmiar})
        w->setVisible(numbered);
}

// Moving between the tabs changes the tag itself, so the attributes are dropped and the name is
// worked out again from both controls: the definition tab gives DL, otherwise Lista_Typ decides
// between UL and OL. DL shares the exclusion list of UL. The grid is refreshed last, once name and
// exclusion agree.
void TListaDlg::PGC_NotebookChange() {
    Core.OtherAttributes.ClearArguments();
    const bool definitions = PGC_Notebook->currentWidget() == TAB_Def;
    Core.Tag.Name = definitions ? "DL" : Lista_Typ->currentIndex() == 1 ? "UL" : "OL";
    Core.Exclusion = definitions || Lista_Typ->currentIndex() == 1 ? kUlExclusion : kOlExclusion;
    Core.RefreshGrid();
    RefillGrid();
}

// Empty text is ignored, but duplicates and blanks are accepted as they are. The field is cleared
// so that the next item can be typed straight away.
void TListaDlg::Przycisk_DodajClick() {
    if (EDT_Elem->text().isEmpty()) return;
    Lista_Elementy->addItem(EDT_Elem->text());
    EDT_Elem->clear();
}

void TListaDlg::Przycisk_UsunClick() {
    foundation::RemoveSelectedRows(Lista_Elementy);
    UpdateTextBoxes();
}

// Any answer other than yes leaves the list as it was.
void TListaDlg::Przycisk_WyczyscClick() {
    if (documents::AskQuestion("", documents::Txt("Czy na pewno usunąć wszystkie elementy listy?"), documents::kAskYesNo) !=
        documents::mrYes)
        return;
    Lista_Elementy->clear();
    UpdateTextBoxes();
}

void TListaDlg::MoveUpButtonClick() {
    foundation::MoveCurrentRow(Lista_Elementy, -1, true);
}

void TListaDlg::MoveDownButtonClick() {
    foundation::MoveCurrentRow(Lista_Elementy, 1, true);
}

// Copies the current item into the edit field, or empties the field when there is no current row
// (currentRow is -1 for an empty list). The field is just a copy: editing it and pressing Dodaj
// appends a new item and leaves the old one unchanged.
void TListaDlg::UpdateTextBoxes() {
    const int row = Lista_Elementy->currentRow();
    EDT_Elem->setText(row >= 0 && row < Lista_Elementy->count() ? Lista_Elementy->item(row)->text() : QString());
}

// Takes a snapshot of both tabs whichever is in front; Definitions tells the markup function which
// half applies. Items and pairs keep their order on screen.
TListaFields TListaDlg::Fields() const {
    TListaFields f;
    f.Definitions = PGC_Notebook->currentWidget() == TAB_Def;
    f.Kind = Lista_Typ->currentIndex();
    // The combo also holds the bullet shapes when UL is chosen, so its index counts as a numbering
    // style for OL alone and is -1 otherwise.
    f.Numbering = f.Kind == 0 ? Lista_Rodzaj->currentIndex() : -1;
    f.Start = Spin_Rozmiar->value();
    f.Reversed = CHK_Reversed->isChecked();
    f.AutoValue = CHK_AutoValue->isChecked();
    for (int i = 0; i < Lista_Elementy->count(); ++i) {
        if (!MarkLiterals) {
            f.Items.push_back(A(Lista_Elementy->item(i)->text()));
            continue;
        }
        // The conversion reports where literal references stand in the converted text, and those
        // positions are valid for that very string. Marking must therefore follow at once, before
        // the item is altered in any way.
        std::vector<size_t> literals;
        const AnsiString item = platform::QStringToAnsiKeepingLiterals(Lista_Elementy->item(i)->text(), literals);
        f.Items.push_back(documents::MarkLiteralReferences(item, literals));
    }
    for (int r = 0; r < LST_Pola->rowCount(); ++r) {
        // QTableWidget returns null for a cell that was never filled, so such a cell becomes an
        // empty string. With three rows and one typed term, Pairs still gets three entries.
        const auto text = [&](int c) { return LST_Pola->item(r, c) ? A(LST_Pola->item(r, c)->text()) : AnsiString(); };
        f.Pairs.emplace_back(text(0), text(1));
    }
    return f;
}

// Prepares the dialog for changing an existing opening tag: the definition tab goes away and the
// item controls are disabled, as the items are not part of that tag. Setting PreviousListType to
// -2 first keeps Lista_TypChange from clearing what LoadListTag is about to put into Core.
void TListaDlg::LoadTag(const TTag& tag) {
    PreviousListType = -2;
    // If the definition tab were in front, removing it would fire PGC_NotebookChange, which clears
    // the attributes, so this has to come before LoadListTag. removeTab does not delete the page,
    // so TAB_Def and LST_Pola remain valid for Fields.
    PGC_Notebook->removeTab(PGC_Notebook->indexOf(TAB_Def));
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Elem, EDT_Elem, Lista_Elementy, BTN_Sort, MoveUpButton, MoveDownButton,
                                                      Przycisk_Dodaj, Przycisk_Usun, Przycisk_Wyczysc})
        w->setEnabled(false);
    HideInsertScriptItems();
    TListaFields f;
    std::vector<AnsiString> bad;
    LoadListTag(tag, f, Core, bad);
    Lista_Typ->setCurrentIndex(f.Kind);
    // Lista_TypChange does not fill the choices while loading, and does not run at all when the
    // index stays the same, so they are rebuilt here. This must happen before the index from the
    // tag is set, as it refers to the new items.
    Lista_Rodzaj->clear();
    if (f.Kind == 1) Lista_Rodzaj->addItems({Q("dyski"), Q("kółka"), Q("kwadraty")});
    else Lista_Rodzaj->addItems({Q("liczby arabskie"), Q("duże litery"), Q("małe litery"), Q("duże litery rzymskie"), Q("małe litery rzymskie")});
    Lista_Rodzaj->setCurrentIndex(f.Numbering);
    Ustaw_Pola();
    Spin_Rozmiar->setValue(f.Start);
    CHK_Reversed->setChecked(f.Reversed);
    ReportBad(bad, "Niewłaściwa wartość atrybutu %s!");
    // Ends the loading state. From now on choosing the other kind resets the attributes again,
    // while the loaded kind counts as unchanged.
    PreviousListType = f.Kind;
    ShowCoreFields();
}

// The result of BuildListTag is passed on as it is; the finished item lines land in ItemLines.
bool TListaDlg::BuildTag() {
    return BuildListTag(Fields(), Core, ItemLines);
}

// A tag being edited again already has its grid from ShowCoreFields, so the refill is left to new
// lists.
void TListaDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
    EDT_Elem->setFocus();
}

TLiniaDlg::TLiniaDlg(QWidget* parent) : TTagDialog(LinePolicy(), parent) {
    auto* group = new QGroupBox(Q("Ustawienia stylu linii"), this);
    auto* form = new QFormLayout(group);
    Lista_Align = new QComboBox(group);
    Lista_Align->setObjectName("Lista_Align");
    Lista_Align->addItems({Q("Do lewej"), Q("Na środek"), Q("Do prawej")});
    // No alignment is chosen at first; Fields then reports -1.
    Lista_Align->setCurrentIndex(-1);
    form->addRow(Q("Wyrównanie:"), Lista_Align);
    Spin_Grubosc_Linii = new QSpinBox(group);
    Spin_Grubosc_Linii->setObjectName("Spin_Grubosc_Linii");
    Spin_Grubosc_Linii->setRange(0, 2048);
    form->addRow(Q("Grubość linii:"), Spin_Grubosc_Linii);
    Spin_Dlugosc_Linii = new QSpinBox(group);
    Spin_Dlugosc_Linii->setObjectName("Spin_Dlugosc_Linii");
    Spin_Dlugosc_Linii->setRange(0, 32767);
    Spin_Dlugosc_Linii->setSingleStep(5);
    Radio_Procent = new QRadioButton(Q("procent"), group);
    Radio_Procent->setObjectName("Radio_Procent");
    Radio_Procent->setChecked(true);
    Radio_Punkty = new QRadioButton(Q("punktów"), group);
    Radio_Punkty->setObjectName("Radio_Punkty");
    auto* lengthRow = new QHBoxLayout;
    lengthRow->addWidget(Spin_Dlugosc_Linii);
    lengthRow->addWidget(Radio_Procent);
    lengthRow->addWidget(Radio_Punkty);
    lengthRow->addStretch();
    form->addRow(Q("Długość linii:"), lengthRow);
    Przycisk_Kolor = new QComboBox(group);
    Przycisk_Kolor->setObjectName("Przycisk_Kolor");
    Przycisk_Kolor->setEditable(true);
    Przycisk_Kolor->setEditText(Q("none"));
    BTN_Kolor = new QPushButton(Q("..."), group);
    BTN_Kolor->setObjectName("BTN_Kolor");
    auto* colorRow = new QHBoxLayout;
    colorRow->addWidget(Przycisk_Kolor, 1);
    colorRow->addWidget(BTN_Kolor);
    form->addRow(Q("Kolor linii:"), colorRow);
    Content->addWidget(group);
    FinishLayout();
    // clicked is used rather than toggled because LoadTag checks these buttons from code, and
    // toggled would replace the loaded length with a default.
    connect(Radio_Procent, &QRadioButton::clicked, this, [this] { Radio_PunktyClick(); });
    connect(Radio_Punkty, &QRadioButton::clicked, this, [this] { Radio_PunktyClick(); });
    connect(BTN_Kolor, &QPushButton::clicked, this, [this] { Przycisk_KolorClick(); });
    // textEdited reports typing by the user but not setEditText, so the initial "none" does not
    // count as a choice. Code that sets the colour itself has to raise ColorChosen too.
    connect(Przycisk_Kolor->lineEdit(), &QLineEdit::textEdited, this, [this] { ColorChosen = true; });
}

// Gives a fresh starting length in the chosen unit, 760 points or 100 percent, without converting
// the old number. Clicking the button that is already checked resets the length as well.
void TLiniaDlg::Radio_PunktyClick() { Spin_Dlugosc_Linii->setValue(Radio_Punkty->isChecked() ? 760 : 100); }

// Opens the picker just below the combo, starting from the colour its text stands for. When the
// picker returns false, neither the text nor ColorChosen changes.
void TLiniaDlg::Przycisk_KolorClick() {
    foundation::TColor color = foundation::ColorTextToColor(A(Przycisk_Kolor->currentText()));
    const QPoint at = Przycisk_Kolor->mapToGlobal(QPoint(0, Przycisk_Kolor->height()));
    if (!foundation::PickColor(at.x(), at.y(), 0, color)) return;
    Przycisk_Kolor->setEditText(QA(foundation::ColorToHtmlText(color)));
    ColorChosen = true;
}

TLiniaFields TLiniaDlg::Fields() const {
    TLiniaFields f;
    f.Align = Lista_Align->currentIndex();
    f.Thickness = Spin_Grubosc_Linii->value();
    f.Length = Spin_Dlugosc_Linii->value();
    f.Percent = Radio_Procent->isChecked();
    // The colour is filled in when one was chosen and its text can be read as a colour. Otherwise
    // Color keeps its default, so the untouched "none" never reaches the markup.
    if (ColorChosen) {
        const foundation::TColor color = foundation::ColorTextToColor(A(Przycisk_Kolor->currentText()));
        if (color != foundation::kNoColor) f.Color = foundation::ColorToHtmlText(color);
    }
    return f;
}

// Copies an existing rule into the widgets; the spin boxes clamp what they get, so a thickness of
// 5000 shows as 2048. Bad attributes are reported after the widgets are filled, so the user sees
// the loaded values behind the message.
void TLiniaDlg::LoadTag(const TTag& tag) {
    HideInsertScriptItems();
    TLiniaFields f;
    std::vector<AnsiString> bad;
    LoadLineTag(tag, f, Core, bad);
    Lista_Align->setCurrentIndex(f.Align);
    Spin_Grubosc_Linii->setValue(f.Thickness);
    Spin_Dlugosc_Linii->setValue(f.Length);
    (f.Percent ? Radio_Procent : Radio_Punkty)->setChecked(true);
    if (!f.Color.empty()) {
        const foundation::TColor color = foundation::HtmlColorToColor(f.Color);
        // A colour that cannot be converted leaves the field and ColorChosen alone, so it is not
        // written back as if the user had picked it.
        if (color >= 0 && color != foundation::kNoColor) {
            Przycisk_Kolor->setEditText(QA(foundation::ColorToHtmlText(color)));
            ColorChosen = true;
        }
    }
    ReportBad(bad, "Niewłaściwy parametr atrybutu %s!");
    ShowCoreFields();
}

// Building a rule has no failing case here, so the dialog can always go on to close.
bool TLiniaDlg::BuildTag() {
    BuildLineTag(Fields(), Core);
    return true;
}

void TLiniaDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!Core.Reediting) RefillGrid();
}

} // namespace dialogs::ui
