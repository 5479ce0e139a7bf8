// The text properties dialog (TCzcionkaDlg).
#include "dialogs/ui/text_properties_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/ui/editor_parts.h"
#include "dialogs/value_pickers.h"
#include "documents/message_hooks.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/list_editing.h"

namespace dialogs::ui {

namespace {

const TTagDialogPolicy kPolicy = {"SPAN", "+STYLE+CLASS+ID+", "CzcionkaDlg", "Właściwości tekstu - krój, wyrównanie, itp.",
                                  false, false, true, true, true, true, 140};

// Index i means the same tag here, in kPhraseNames, in Phrases and in the flags that Fields
// returns. Index 2, for example, is BLOCKQUOTE throughout. A new entry or a change of order has to
// be made in both tables at once; a table that is too short still compiles and leaves null
// pointers at its end.
const char* const kPhraseCaptions[kPhraseCount] = {
    "wyróżniony <STRONG>", "pogrubiony <B>",   "cytat <BLOCKQUOTE>",  "wyróżniony <EM>",  "pochylony <I>",
    "sformatowany <PRE>",  "mały <SMALL>",     "indeks dolny <SUB>",  "indeks górny <SUP>", "kod <CODE>",
    "adres <ADDRESS>",     "definicja <DFN>",  "z klawiatury <KBD>",  "wynik programu <SAMP>", "zmienna <VAR>",
    "dodany <INS>",        "usunięty <DEL>"};
const char* const kPhraseNames[kPhraseCount] = {"CHK_STRONG", "CHK_B",    "CHK_BLOCKQUOTE", "CHK_EM",  "CHK_I",  "CHK_PRE",
                                                "CHK_SMALL",  "CHK_SUB",  "CHK_SUP",        "CHK_CODE", "CHK_ADRES", "CHK_DFN",
                                                "CHK_KBD",    "CHK_SAMP", "CHK_VAR",        "CHK_INS", "CHK_DEL"};

// The button is checkable because its pressed state is the setting itself, read later by Fields.
// The parent owns the button.
QToolButton* Toggle(QWidget* parent, const char* name, const char* text) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(Q(text));
    button->setCheckable(true);
    return button;
}

} // namespace

TCzcionkaDlg::TCzcionkaDlg(QWidget* parent) : TTagDialog(kPolicy, parent) {
    // Classes are looked up under FONT although the policy's tag is SPAN.
    ClassChooserTag = "FONT";
    Core.Tag.SetFormatForActiveDocument();
    auto* direct = new QGroupBox(Q("Styl zdefiniowany bezpośrednio"), this);
    auto* directBox = new QVBoxLayout(direct);
    PGC_Options = new QTabWidget(direct);
    PGC_Options->setObjectName("PGC_Options");
    directBox->addWidget(PGC_Options);
    auto* data = new QWidget(PGC_Options);
    data->setObjectName("Tab_Data");
    auto* grid = new QGridLayout(data);
    LST_Size = new QComboBox(data);
    LST_Size->setObjectName("LST_Size");
    LST_Size->setEditable(true);
    for (int size : {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 18, 20, 22, 24, 26, 28, 32, 36, 40, 44, 48, 54, 60, 66, 72, 80, 88, 96})
        LST_Size->addItem(QString::number(size));
    // Adding the first item to an empty combo box makes it current, so the box would show 4. The
    // text is cleared after filling, so that no size is set until the user gives one. The font box
    // below is handled the same way.
    LST_Size->setEditText({});
    LST_Unit = new QComboBox(data);
    LST_Unit->setObjectName("LST_Unit");
    LST_Unit->addItems({"pt", "in", "pc", "mm", "cm", "px", "em", "ex"});
    // No unit is chosen at first; Fields turns this index into an empty text.
    LST_Unit->setCurrentIndex(-1);
    Lista_Kolor = new QToolButton(data);
    Lista_Kolor->setObjectName("Lista_Kolor");
    Lista_Kolor->setToolTip(Q("Kolor tekstu"));
    Lista_Kolor->setMinimumWidth(90);
    LST_Czcionka = new QComboBox(data);
    LST_Czcionka->setObjectName("LST_Czcionka");
    LST_Czcionka->setEditable(true);
    // Keeps a typed name from being added to the chooser when Enter is pressed. Names join the
    // assigned list only through the add button's handler.
    LST_Czcionka->setInsertPolicy(QComboBox::NoInsert);
    LST_Czcionka->setToolTip(Q("Lista czcionek systemowych"));
    // The generic families come before the installed ones, which FontChooserItems prepares from
    // the system's list.
    for (const char* generic : kGenericFamilies) LST_Czcionka->addItem(QString::fromLatin1(generic));
    std::vector<AnsiString> installed;
    for (const QString& family : QFontDatabase::families()) installed.push_back(A(family));
    for (const AnsiString& family : FontChooserItems(installed)) LST_Czcionka->addItem(QA(family));
    LST_Czcionka->setEditText({});
    grid->addWidget(new QLabel(Q("Rozmiar:"), data), 0, 0);
    grid->addWidget(LST_Size, 0, 1);
    grid->addWidget(new QLabel(Q("Jednostka:"), data), 0, 2);
    grid->addWidget(LST_Unit, 0, 3);
    grid->addWidget(new QLabel(Q("Kolor:"), data), 0, 4);
    grid->addWidget(Lista_Kolor, 0, 5);
    grid->addWidget(new QLabel(Q("Krój:"), data), 1, 0);
    grid->addWidget(LST_Czcionka, 1, 1, 1, 5);
    auto* faceButtons = new QHBoxLayout;
    auto* add = new QToolButton(data);
    add->setObjectName("BTN_Dodaj");
    add->setText(Q("Dodaj"));
    auto* remove = new QToolButton(data);
    remove->setObjectName("Przycisk_Usun");
    remove->setText(Q("Usuń"));
    auto* clear = new QToolButton(data);
    clear->setObjectName("BTN_Wyczysc");
    clear->setText(Q("Usuń wszystkie"));
    for (QToolButton* b : {add, remove, clear}) faceButtons->addWidget(b);
    faceButtons->addStretch();
    grid->addLayout(faceButtons, 2, 0, 1, 6);
    LST_Faces = new QListWidget(data);
    LST_Faces->setObjectName("LST_Faces");
    LST_Faces->setToolTip(Q("Lista przypisanych czcionek"));
    LST_Faces->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LST_Faces->setMaximumHeight(90);
    // Lets eventFilter see key presses in the list before the list itself handles them.
    LST_Faces->installEventFilter(this);
    grid->addWidget(LST_Faces, 3, 0, 1, 6);
    auto* looks = new QHBoxLayout;
    BTN_Bold = Toggle(data, "BTN_Bold", "B");
    BTN_I = Toggle(data, "BTN_I", "I");
    BTN_U = Toggle(data, "BTN_U", "U");
    BTN_S = Toggle(data, "BTN_S", "S");
    for (QToolButton* b : {BTN_Bold, BTN_I, BTN_U, BTN_S}) looks->addWidget(b);
    looks->addSpacing(12);
    CHK_left = Toggle(data, "CHK_left", "Do lewej");
    CHK_Center = Toggle(data, "CHK_Center", "Wyśrodkuj");
    CHK_Right = Toggle(data, "CHK_Right", "Do prawej");
    CHK_Justify = Toggle(data, "CHK_Justify", "Wyjustuj");
    // At most one alignment is down; a second click lifts it.
    auto* aligns = new QButtonGroup(this);
    // An exclusive group would not let the pressed button be released again, and no alignment at
    // all is a valid choice. The handler below does the excluding instead.
    aligns->setExclusive(false);
    for (QToolButton* b : {CHK_left, CHK_Center, CHK_Right, CHK_Justify}) {
        aligns->addButton(b);
        looks->addWidget(b);
        connect(b, &QToolButton::toggled, this, [this, b](bool on) {
            // Releasing the other buttons fires this handler again with false, and it returns
            // here, so the calls do not go round in circles. With left down, a click on centre
            // releases left and leaves centre down.
            if (!on) return;
            for (QToolButton* other : {CHK_left, CHK_Center, CHK_Right, CHK_Justify})
                if (other != b) other->setChecked(false);
        });
    }
    looks->addStretch();
    grid->addLayout(looks, 4, 0, 1, 6);
    auto* insertAs = new QHBoxLayout;
    insertAs->addWidget(new QLabel(Q("Wstaw jako:"), data));
    Check_Span = new QRadioButton("SPAN", data);
    Check_Span->setObjectName("Check_Span");
    // The three radio buttons share one parent, so Qt allows only one at a time, and SPAN is the
    // choice at the start.
    Check_Span->setChecked(true);
    Check_Div = new QRadioButton("DIV", data);
    Check_Div->setObjectName("Check_Div");
    CHK_P = new QRadioButton("P", data);
    CHK_P->setObjectName("CHK_P");
    for (QRadioButton* r : {Check_Span, Check_Div, CHK_P}) insertAs->addWidget(r);
    insertAs->addStretch();
    grid->addLayout(insertAs, 5, 0, 1, 6);
    PGC_Options->addTab(data, Q("Ustawienia"));
    auto* addTags = new QWidget(PGC_Options);
    addTags->setObjectName("TAB_AddTags");
    auto* tagsGrid = new QGridLayout(addTags);
    for (int i = 0; i < kPhraseCount; ++i) {
        Phrases[static_cast<size_t>(i)] = new QCheckBox(Q(kPhraseCaptions[i]), addTags);
        Phrases[static_cast<size_t>(i)]->setObjectName(kPhraseNames[i]);
        // Nine boxes to a column, filled downwards: index 10 goes to row 1 of column 1. The 17
        // boxes make one column of nine and one of eight.
        tagsGrid->addWidget(Phrases[static_cast<size_t>(i)], i % 9, i / 9);
    }
    PGC_Options->addTab(addTags, Q("Dodatkowo obejmij ..."));
    Content->addWidget(direct);
    // Called after the dialog's own group has been added to Content; the title of the base's style
    // panel is set afterwards.
    FinishLayout();
    PNL_Style->setTitle(Q("Styl elementu definiowany w arkuszu"));
    ShowColour();
    connect(add, &QToolButton::clicked, this, [this] { BTN_DodajClick(); });
    connect(remove, &QToolButton::clicked, this, [this] { foundation::RemoveSelectedRows(LST_Faces); });
    // Emptying the whole list asks first, while removing the selected rows does not.
    connect(clear, &QToolButton::clicked, this, [this] {
        if (documents::AskQuestion(documents::Txt("Pytanie"), documents::Txt("Czy na pewno chcesz wyczyścić listę czcionek?"),
                                   documents::kAskYesNo) == documents::mrYes)
            LST_Faces->clear();
    });
    connect(LST_Faces, &QListWidget::itemSelectionChanged, this, [this] {
        // In a list with extended selection the current item may be unselected, for instance after
        // a Ctrl click that lifts it. The font box is then emptied, so that it does not show a
        // name that is not selected.
        LST_Czcionka->setEditText(LST_Faces->currentItem() && LST_Faces->currentItem()->isSelected()
                                      ? LST_Faces->currentItem()->text()
                                      : QString());
    });
    connect(Lista_Kolor, &QToolButton::clicked, this, [this] {
        // The lower left corner of the button in screen coordinates, so that the picker opens just
        // below it.
        const QPoint at = Lista_Kolor->mapToGlobal(QPoint(0, Lista_Kolor->height()));
        // The picker works on a copy. If it is cancelled, the earlier colour and HasColour stay as
        // they were.
        foundation::TColor colour = Colour;
        if (foundation::PickColor(at.x(), at.y(), 0, colour)) {
            Colour = colour;
            HasColour = true;
            ShowColour();
        }
    });
    LST_Czcionka->setFocus();
}

// HasColour decides whether a colour is set at all, as Colour holds some value either way. It must
// be called after each change of the two.
void TCzcionkaDlg::ShowColour() {
    Lista_Kolor->setText(HasColour ? QA(foundation::ColorToHtmlText(Colour)) : QString());
}

void TCzcionkaDlg::BTN_DodajClick() { AddFaceRow(LST_Czcionka, LST_Faces); }

TTextProperties TCzcionkaDlg::Fields() const {
    TTextProperties p;
    // 0 stands for SPAN, 2 for P and 1 for DIV, which is what remains when neither of the others
    // is checked.
    p.Element = Check_Span->isChecked() ? 0 : CHK_P->isChecked() ? 2 : 1;
    p.Size = A(LST_Size->currentText());
    p.Unit = LST_Unit->currentIndex() >= 0 ? A(LST_Unit->currentText()) : AnsiString();
    for (int i = 0; i < LST_Faces->count(); ++i) p.Faces.push_back(A(LST_Faces->item(i)->text()));
    // The text in the font box is passed on separately, so a name that was typed but not added to
    // the list still reaches BuildTextProperties.
    p.Font = A(LST_Czcionka->currentText());
    p.HasColour = HasColour;
    p.Colour = Colour;
    // 0 is left, 1 centre, 2 right, 3 justified and -1 none. At most one button is down, so the
    // order of the tests does not affect the result.
    p.Align = CHK_Center->isChecked() ? 1 : CHK_left->isChecked() ? 0 : CHK_Right->isChecked() ? 2 : CHK_Justify->isChecked() ? 3 : -1;
    p.Bold = BTN_Bold->isChecked();
    p.Italic = BTN_I->isChecked();
    p.Underline = BTN_U->isChecked();
    p.Strike = BTN_S->isChecked();
    for (int i = 0; i < kPhraseCount; ++i) p.Phrases[static_cast<size_t>(i)] = Phrases[static_cast<size_t>(i)]->isChecked();
    return p;
}

bool TCzcionkaDlg::BuildTag() {
    // Works from a snapshot of the controls, with Core passed along, and leaves the finished text
    // in Result. It has no failing case, so the return value is true for any input.
    Result = BuildTextProperties(Fields(), Core);
    return true;
}

bool TCzcionkaDlg::eventFilter(QObject* watched, QEvent* event) {
    // A key that ListKey handles is reported as consumed and goes no further. Every other event,
    // including those of other watched objects, passes to the base class, whose own filtering
    // would otherwise stop working.
    if (watched == LST_Faces && event->type() == QEvent::KeyPress &&
        ListKey(LST_Faces, static_cast<QKeyEvent*>(event), [this] { foundation::RemoveSelectedRows(LST_Faces); }))
        return true;
    return TTagDialog::eventFilter(watched, event);
}

} // namespace dialogs::ui
