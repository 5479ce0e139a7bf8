// The form of the tag-definition editor (TFRM_TagDefDlg): its controls and wiring, the change marks, keys and closing.
#include "settings/ui/tag_definition_editor.h"

#include <exception>
#include <initializer_list>
#include <string>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/tag_definition_editor_shared.h"

namespace settings::ui {

namespace {

// Builds the dialog that edits categories of markup tags, with the tag list on the left and three
// pages for the tag, its attributes and its events, and handles its keys and closing. The
// constructor creates the controls through small helpers, connects them to the handlers and only
// then fills the category list. A change in a field reaches MarkTag(), MarkAttr() or MarkEvent(),
// which raise the flag of that page and enable its save button, unless showing_ is set. Ctrl+S
// relies on the same buttons to know whether there is something to save. Closing passes through
// done(), which asks about unsaved changes first.
QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> entries) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* e : entries) c->addItem(Q(e));
    return c;
}

// One list fills the status box of all three pages, so a status has the same index in each. At
// namespace scope the array behind an initializer_list lives as long as the program, so passing it
// on is fine.
constexpr std::initializer_list<const char*> kStatuses = {"standardowy", "deprecated", "rozszerzenie", "rozszerzenie MSIE",
                                                          "rozszerzenie Netscape"};

// What the attribute and event pages share: on the left the list (`listRows` high) over its
// add, delete and save buttons, on the right the read-only name with its rename button, the
// description and the status; the controls are named after `kind`.
struct TItemPageControls {
    // The fields are references to the dialog's own pointers, so ItemPage() sets the members
    // directly, even through a const struct. The struct is filled by position and several fields
    // share a type: two swapped buttons would still compile.
    QListWidget*& list;
    QToolButton *&add, *&del, *&save;
    QLineEdit*& name;
    QToolButton*& rename;
    QLineEdit*& description;
    QComboBox*& status;
};

// Builds one page and returns it without a parent; addTab() takes it over later. The right side
// uses grid rows 0 to 4, and the caller adds its own controls from row 5 on.
QWidget* ItemPage(const std::string& kind, int listRows, const char* listCaption, const char* nameCaption,
                  const char* descriptionCaption, const char* statusCaption, const TItemPageControls& c) {
    auto* page = new QWidget;
    // Names are put together from kind: "Attr" gives TAB_Attrs here, then LST_TagAttrs,
    // BTN_Add_TagAttr, BTN_AttrSave and EDT_AttrName.
    page->setObjectName(QString::fromStdString("TAB_" + kind + "s"));
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(Q(listCaption), page), 0, 0);
    c.list = new QListWidget(page);
    c.list->setObjectName(QString::fromStdString("LST_Tag" + kind + "s"));
    // The widget sorts its items by text, so a row number says nothing about the order in which
    // they were added.
    c.list->setSortingEnabled(true);
    // The list spans listRows rows starting at row 1, and the button bar comes right below. With 9
    // the list takes rows 1 to 9 and the bar row 10; with 7 it takes rows 1 to 7 and the bar row
    // 8.
    g->addWidget(c.list, 1, 0, listRows, 1);
    auto* bar = new QHBoxLayout;
    // The name comes from a temporary string that ends with this statement, so it has to be used
    // up inside the call.
    c.add = Tool(page, ("BTN_Add_Tag" + kind).c_str(), "+", "Dodaj");
    c.del = Tool(page, ("BTN_Del_Tag" + kind).c_str(), "−", "Usuń");
    c.save = Tool(page, ("BTN_" + kind + "Save").c_str(), "✓", "Edytuj");
    for (QToolButton* b : {c.add, c.del, c.save}) bar->addWidget(b);
    bar->addStretch();
    g->addLayout(bar, listRows + 1, 0);
    g->addWidget(new QLabel(Q(nameCaption), page), 0, 1);
    c.name = LineEdit(page, ("EDT_" + kind + "Name").c_str());
    // The name cannot be typed over; changing it goes through the rename button beside it.
    c.name->setReadOnly(true);
    g->addWidget(c.name, 1, 1);
    c.rename = Tool(page, ("BTN_Rem_Tag" + kind).c_str(), "✎", "Zmiana nazwy");
    g->addWidget(c.rename, 1, 2);
    g->addWidget(new QLabel(Q(descriptionCaption), page), 2, 1);
    c.description = LineEdit(page, ("EDT_" + kind + "Descr").c_str());
    g->addWidget(c.description, 3, 1, 1, 2);
    g->addWidget(new QLabel(Q(statusCaption), page), 4, 1);
    c.status = Combo(page, ("LST_" + kind + "Status").c_str(), kStatuses);
    g->addWidget(c.status, 4, 2);
    return page;
}

// The compatibility row of a page, kept hidden: its check box and the button of the picker.
void SupportRow(QWidget* page, QGridLayout* grid, int row, int column, const std::string& kind, QCheckBox*& check,
                QPushButton*& button) {
    // Both widgets are handed back through the reference parameters and connected like the visible
    // ones. UpdateEnabling() reads the check box without testing for null, so they have to exist
    // even though they are hidden.
    check = new QCheckBox(Q("Ustawienia zgodności:"), page);
    check->setObjectName(QString::fromStdString("CHK_" + kind + "Support"));
    button = new QPushButton(Q("Zgodność z przeglądarkami"), page);
    button->setObjectName(QString::fromStdString("BTN_" + kind + "Support"));
    grid->addWidget(check, row, column);
    grid->addWidget(button, row, column + 1);
    check->hide();
    button->hide();
}

} // namespace

// ---- the editor

TFRM_TagDefDlg::TFRM_TagDefDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_TagDefDlg");
    setWindowTitle(Q("Edytor plików definicyjnych języków znacznikowych"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    LST_Categories = new QComboBox(this);
    LST_Categories->setObjectName("LST_Categories");
    LST_Categories->setMaxVisibleItems(14);
    LST_Categories->setMinimumWidth(220);
    top->addWidget(LST_Categories);
    BTN_Add_Cat = Tool(this, "BTN_Add_Cat", "+", "Dodaj kategorię");
    BTN_Del_Cat = Tool(this, "BTN_Del_Cat", "−", "Usuń kategorię");
    BTN_Rem_Cat = Tool(this, "BTN_Rem_Cat", "✎", "Zmień nazwę kategorii");
    for (QToolButton* b : {BTN_Add_Cat, BTN_Del_Cat, BTN_Rem_Cat}) top->addWidget(b);
    BTN_Prop_Cat = new QPushButton(Q("Właściwości"), this);
    BTN_Prop_Cat->setObjectName("BTN_Prop_Cat");
    BTN_Prop_Cat->setToolTip(Q("Właściwości kategorii"));
    // Push buttons in a QDialog are auto-default, so without this Enter could press the button.
    // The close button keeps the default behaviour.
    BTN_Prop_Cat->setAutoDefault(false);
    top->addWidget(BTN_Prop_Cat);
    BTN_Import = Tool(this, "BTN_Import", "Importuj", "Import definicji z pliku DTD");
    // A click opens the menu straight away; the button has no action of its own.
    BTN_Import->setPopupMode(QToolButton::InstantPopup);
    // setMenu() does not take ownership, so the button is made the parent and deletes the menu
    // with itself.
    auto* importMenu = new QMenu(BTN_Import);
    importMenu->setObjectName("PMNU_Import");
    QAction* dtd = importMenu->addAction(Q("importuj plik DTD..."));
    dtd->setObjectName("PMNU_Import_DTD");
    dtd->setToolTip(Q("Utworzenie kategorii znaczników na podstawie pliku DTD"));
    QAction* tdf = importMenu->addAction(Q("importuj plik TDF..."));
    tdf->setObjectName("PMNU_Import_TDF");
    tdf->setToolTip(Q("Import kategorii znaczników z poprzedniej wersji Vorlan"));
    BTN_Import->setMenu(importMenu);
    top->addWidget(BTN_Import);
    top->addStretch();
    layout->addLayout(top);

    // A widget created with the splitter as its parent is placed in it at once, in order of
    // creation. The left pane therefore has to be made before the tab widget, which becomes pane
    // 1.
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    LST_Tags = new QListWidget(left);
    LST_Tags->setObjectName("LST_Tags");
    LST_Tags->setSortingEnabled(true);
    // Several tags can be selected at the same time, so the current item and the selection are not
    // the same thing here.
    LST_Tags->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ll->addWidget(LST_Tags);
    auto* tagBar = new QHBoxLayout;
    BTN_Add_Tag = Tool(left, "BTN_Add_Tag", "+", "Dodanie nowego znacznika do listy");
    BTN_Del_Tag = Tool(left, "BTN_Del_Tag", "−", "Usunięcie bieżącego znacznika z listy");
    BTN_Root_Tag = Tool(left, "BTN_Root_Tag", "⌂", "Ustaw znacznik jako nadrzędny znacznik dokumentu");
    BTN_Rem_Tag = Tool(left, "BTN_Rem_Tag", "✎", "Zmiana nazwy bieżącego znacznika");
    for (QToolButton* b : {BTN_Add_Tag, BTN_Del_Tag, BTN_Root_Tag, BTN_Rem_Tag}) tagBar->addWidget(b);
    // These three need a tag to work on and none is chosen yet; adding stays available.
    for (QToolButton* b : {BTN_Del_Tag, BTN_Root_Tag, BTN_Rem_Tag}) b->setEnabled(false);
    tagBar->addStretch();
    ll->addLayout(tagBar);

    NTB_TagData = new QTabWidget(split);
    NTB_TagData->setObjectName("NTB_TagData");
    // Page "Dane znacznika"
    auto* tagPage = new QWidget;
    tagPage->setObjectName("TAB_TagData");
    auto* tg = new QGridLayout(tagPage);
    tg->addWidget(new QLabel(Q("Nazwa znacznika:"), tagPage), 0, 0);
    EDT_TagName = LineEdit(tagPage, "EDT_TagName");
    EDT_TagName->setReadOnly(true);
    tg->addWidget(EDT_TagName, 0, 1);
    // A second rename button, next to the name. It is held only in a local variable and is
    // connected below to the same handler as the one under the list.
    QToolButton* rem2 = Tool(tagPage, "BTN_Rem_Tag_2", "✎", "Zmiana nazwy znacznika");
    tg->addWidget(rem2, 0, 2);
    tg->addWidget(new QLabel(Q("Opis znacznika:"), tagPage), 1, 0);
    EDT_TagDescr = LineEdit(tagPage, "EDT_TagDescr");
    tg->addWidget(EDT_TagDescr, 1, 1, 1, 2);
    auto* statusLabel = new QLabel(Q("Status znacznika:"), tagPage);
    LST_TagStatus = Combo(tagPage, "LST_TagStatus", kStatuses);
    tg->addWidget(statusLabel, 2, 0);
    tg->addWidget(LST_TagStatus, 2, 1);
    // The status row is built and connected but not shown.
    statusLabel->hide();
    LST_TagStatus->hide();
    CHK_TagEmpty = new QCheckBox(Q("znacznik bez zawartości"), tagPage);
    CHK_TagEmpty->setObjectName("CHK_TagEmpty");
    CHK_TagCloseOptional = new QCheckBox(Q("zamknięcie niewymagane"), tagPage);
    CHK_TagCloseOptional->setObjectName("CHK_TagCloseOptional");
    tg->addWidget(CHK_TagEmpty, 3, 1);
    tg->addWidget(CHK_TagCloseOptional, 4, 1);
    tg->addWidget(new QLabel(Q("Autouzupełnianie:"), tagPage), 5, 0);
    EDT_TagComplet = LineEdit(tagPage, "EDT_TagComplet");
    tg->addWidget(EDT_TagComplet, 5, 1, 1, 2);
    auto* contentLabel = new QLabel(Q("Znaczniki  zawierające się:"), tagPage);
    // UpdateEnabling() finds the label by this name. If the name changes in one place only, the
    // lookup gives null and the label silently stops following its field.
    contentLabel->setObjectName("LBL_TagContent");
    tg->addWidget(contentLabel, 6, 0);
    EDT_TagContent = LineEdit(tagPage, "EDT_TagContent");
    tg->addWidget(EDT_TagContent, 6, 1, 1, 2);
    tg->addWidget(new QLabel(Q("Podgląd:"), tagPage), 7, 0, Qt::AlignTop);
    EDT_TagPreview = new QPlainTextEdit(tagPage);
    EDT_TagPreview->setObjectName("EDT_TagPreview");
    tg->addWidget(EDT_TagPreview, 7, 1, 1, 2);
    tg->addWidget(new QLabel(Q("Podgląd (CSS):"), tagPage), 8, 0, Qt::AlignTop);
    EDT_TagPreviewCss = new QPlainTextEdit(tagPage);
    EDT_TagPreviewCss->setObjectName("EDT_TagPreviewCss");
    tg->addWidget(EDT_TagPreviewCss, 8, 1, 1, 2);
    tg->addWidget(new QLabel(Q("Plik dokumentacji:"), tagPage), 9, 0);
    EDT_TagDocsFile = LineEdit(tagPage, "EDT_TagDocsFile");
    tg->addWidget(EDT_TagDocsFile, 9, 1, 1, 2);
    // Row 10 of this grid is reserved for the hidden pair; the save button follows in row 11.
    SupportRow(tagPage, tg, 10, 0, "Tag", CHK_TagSupport, BTN_TagSupport);
    BTN_TagSave = new QPushButton(Q("Zapisz"), tagPage);
    BTN_TagSave->setObjectName("BTN_TagSave");
    BTN_TagSave->setToolTip(Q("Zapisz zmiany"));
    BTN_TagSave->setAutoDefault(false);
    tg->addWidget(BTN_TagSave, 11, 2);
    // The order of the addTab() calls fixes the page numbers 0, 1 and 2 that keyPressEvent() uses
    // for Ctrl+S.
    NTB_TagData->addTab(tagPage, Q("Dane znacznika"));

    // Page "Atrybuty znacznika"
    QWidget* attrPage = ItemPage("Attr", 9, "Lista atrybutów", "Nazwa atrybutu:", "Opis atrybutu:", "Status atrybutu:",
                                 {LST_TagAttrs, BTN_Add_TagAttr, BTN_Del_TagAttr, BTN_AttrSave, EDT_AttrName, BTN_Rem_TagAttr,
                                  EDT_AttrDescr, LST_AttrStatus});
    // The cast is unchecked and holds because ItemPage() gives its page a QGridLayout; a different
    // layout there would break it here and on the event page.
    auto* ag = static_cast<QGridLayout*>(attrPage->layout());
    LST_AttrStatus->hide();
    ag->addWidget(new QLabel(Q("Typ atrybutu:"), attrPage), 5, 1);
    LST_AttrType = Combo(attrPage, "LST_AttrType",
                         {"bool", "character", "charset", "classname", "color", "datetime", "enum", "font", "id", "idref",
                          "integer", "languagecode", "length", "mimetype", "multilength", "style", "targetwindow", "text",
                          "url", "urldocument", "urlimg"});
    ag->addWidget(LST_AttrType, 5, 2);
    CHK_AttrRequired = new QCheckBox(Q("ten atrybut jest wymaganany"), attrPage);
    CHK_AttrRequired->setObjectName("CHK_AttrRequired");
    ag->addWidget(CHK_AttrRequired, 6, 1, 1, 2);
    ag->addWidget(new QLabel(Q("Wartości:"), attrPage), 7, 1);
    EDT_AttrEnumList = LineEdit(attrPage, "EDT_AttrEnumList");
    ag->addWidget(EDT_AttrEnumList, 7, 2);
    CHK_AttrMultiple = new QCheckBox(Q("dopuszczaj wartości wielokrotne"), attrPage);
    CHK_AttrMultiple->setObjectName("CHK_AttrMultiple");
    ag->addWidget(CHK_AttrMultiple, 8, 1);
    auto* sepLabel = new QLabel(Q("Separator:"), attrPage);
    // Looked up by name in UpdateEnabling(), like the label of the content field.
    sepLabel->setObjectName("LBL_AttrMultiple");
    EDT_AttrMultiple = LineEdit(attrPage, "EDT_AttrMultiple");
    // The separator is at most one character; the field can also be empty.
    EDT_AttrMultiple->setMaxLength(1);
    auto* sepRow = new QHBoxLayout;
    sepRow->addWidget(sepLabel);
    sepRow->addWidget(EDT_AttrMultiple);
    ag->addLayout(sepRow, 8, 2);
    SupportRow(attrPage, ag, 9, 1, "Attr", CHK_AttrSupport, BTN_AttrSupport);
    // Row 9 is the last one the list spans and holds just the hidden pair on the right. Giving it
    // the spare height keeps the visible fields above it close together.
    ag->setRowStretch(9, 1);
    NTB_TagData->addTab(attrPage, Q("Atrybuty znacznika"));

    // Page "Zdarzenia znacznika"
    QWidget* eventPage = ItemPage("Event", 7, "Lista zdarzeń", "Nazwa zdarzenia:", "Opis zdarzenia:", "Status zdarzenia:",
                                  {LST_TagEvents, BTN_Add_TagEvent, BTN_Del_TagEvent, BTN_EventSave, EDT_EventName,
                                   BTN_Rem_TagEvent, EDT_EventDescr, LST_EventStatus});
    auto* eg = static_cast<QGridLayout*>(eventPage->layout());
    eg->addWidget(new QLabel(Q("Rodzaj zdarzenia:"), eventPage), 5, 1);
    LST_EventType = Combo(eventPage, "LST_EventType", {"(standardowe)", "data binding", "edycja", "fokus", "klawiatura", "mysz"});
    eg->addWidget(LST_EventType, 5, 2);
    SupportRow(eventPage, eg, 6, 1, "Event", CHK_EventSupport, BTN_EventSupport);
    // The same idea as on the attribute page, with row 7 as the last row of the shorter list.
    eg->setRowStretch(7, 1);
    NTB_TagData->addTab(eventPage, Q("Zdarzenia znacznika"));
    // Pane 1 is the tab widget, so widening the dialog favours the pages over the tag list.
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    auto* close = new QPushButton(Q("&Zamknij"), this);
    close->setObjectName("Przycisk_OK");
    auto* help = new QPushButton(Q("&Pomoc"), this);
    help->setObjectName("Przycisk_Pomoc");
    help->setAutoDefault(false);
    bottom->addWidget(close);
    bottom->addWidget(help);
    layout->addLayout(bottom);

    // The connections are made after all the controls exist and before the category list is
    // filled, so signals raised by the filling already reach their handlers.
    connect(LST_Categories, &QComboBox::currentIndexChanged, this, [this] { CategoryChanged(); });
    connect(BTN_Add_Cat, &QToolButton::clicked, this, [this] { BTN_Add_CatClick(); });
    connect(BTN_Del_Cat, &QToolButton::clicked, this, [this] { BTN_Del_CatClick(); });
    connect(BTN_Rem_Cat, &QToolButton::clicked, this, [this] { BTN_Rem_CatClick(); });
    connect(BTN_Prop_Cat, &QPushButton::clicked, this, [this] { BTN_Prop_CatClick(); });
    connect(dtd, &QAction::triggered, this, [this] { PMNU_Import_DTDClick(); });
    connect(tdf, &QAction::triggered, this, [this] { PMNU_Import_TDFClick(); });
    // Not guarded by showing_, because itemClicked comes from the mouse and not from filling the
    // list. It also covers a click on the item that is already current, which raises no
    // currentItemChanged.
    connect(LST_Tags, &QListWidget::itemClicked, this, [this] { LST_TagsClick(); });
    // Follows the keyboard as well as the mouse. The signal also fires when code changes the list,
    // hence the guard. A click on another tag raises both signals, so LST_TagsClick() has to stand
    // being called twice in a row.
    connect(LST_Tags, &QListWidget::currentItemChanged, this, [this] {
        if (!showing_) LST_TagsClick();
    });
    connect(BTN_Add_Tag, &QToolButton::clicked, this, [this] { BTN_Add_TagClick(); });
    connect(BTN_Del_Tag, &QToolButton::clicked, this, [this] { BTN_Del_TagClick(); });
    connect(BTN_Rem_Tag, &QToolButton::clicked, this, [this] { BTN_Rem_TagClick(); });
    connect(rem2, &QToolButton::clicked, this, [this] { BTN_Rem_TagClick(); });
    connect(BTN_Root_Tag, &QToolButton::clicked, this, [this] { BTN_Root_TagClick(); });
    connect(BTN_TagSave, &QPushButton::clicked, this, [this] { BTN_TagSaveClick(); });
    connect(BTN_AttrSave, &QToolButton::clicked, this, [this] { BTN_AttrSaveClick(); });
    connect(BTN_EventSave, &QToolButton::clicked, this, [this] { BTN_EventSaveClick(); });
    // Like the tag list, guarded because filling or clearing the list also changes its current
    // item.
    connect(LST_TagAttrs, &QListWidget::currentItemChanged, this, [this] {
        if (!showing_) LST_TagAttrsClick();
    });
    connect(LST_TagEvents, &QListWidget::currentItemChanged, this, [this] {
        if (!showing_) LST_TagEventsClick();
    });
    connect(BTN_Add_TagAttr, &QToolButton::clicked, this, [this] { BTN_Add_TagAttrClick(); });
    connect(BTN_Del_TagAttr, &QToolButton::clicked, this, [this] { BTN_Del_TagAttrClick(); });
    connect(BTN_Rem_TagAttr, &QToolButton::clicked, this, [this] { BTN_Rem_TagAttrClick(); });
    connect(BTN_Add_TagEvent, &QToolButton::clicked, this, [this] { BTN_Add_TagEventClick(); });
    connect(BTN_Del_TagEvent, &QToolButton::clicked, this, [this] { BTN_Del_TagEventClick(); });
    connect(BTN_Rem_TagEvent, &QToolButton::clicked, this, [this] { BTN_Rem_TagEventClick(); });
    // accept() ends in done(), so the questions about unsaved changes are asked on this path too.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1160); });
    // Every change of a page's fields marks that page.
    for (QLineEdit* e : {EDT_TagDescr, EDT_TagComplet, EDT_TagContent, EDT_TagDocsFile})
        connect(e, &QLineEdit::textChanged, this, [this] { MarkTag(); });
    for (QPlainTextEdit* e : {EDT_TagPreview, EDT_TagPreviewCss})
        connect(e, &QPlainTextEdit::textChanged, this, [this] { MarkTag(); });
    for (QCheckBox* c : {CHK_TagEmpty, CHK_TagCloseOptional, CHK_TagSupport})
        connect(c, &QCheckBox::toggled, this, [this] {
            // Runs even while showing_ is set, when MarkTag() does nothing: the dependent fields
            // then match the loaded values without the page counting as changed.
            UpdateEnabling();
            MarkTag();
        });
    connect(LST_TagStatus, &QComboBox::currentIndexChanged, this, [this] { MarkTag(); });
    for (QLineEdit* e : {EDT_AttrDescr, EDT_AttrEnumList, EDT_AttrMultiple})
        connect(e, &QLineEdit::textChanged, this, [this] { MarkAttr(); });
    for (QCheckBox* c : {CHK_AttrRequired, CHK_AttrMultiple, CHK_AttrSupport})
        connect(c, &QCheckBox::toggled, this, [this] {
            UpdateEnabling();
            MarkAttr();
        });
    for (QComboBox* c : {LST_AttrStatus, LST_AttrType}) connect(c, &QComboBox::currentIndexChanged, this, [this] { MarkAttr(); });
    connect(EDT_EventDescr, &QLineEdit::textChanged, this, [this] { MarkEvent(); });
    connect(CHK_EventSupport, &QCheckBox::toggled, this, [this] {
        UpdateEnabling();
        MarkEvent();
    });
    for (QComboBox* c : {LST_EventStatus, LST_EventType}) connect(c, &QComboBox::currentIndexChanged, this, [this] { MarkEvent(); });
    // Opens the picker on one of the three support texts, passed by reference so that the picker
    // can change it, and marks the page only when the picker returns true. The member pointer says
    // which page that is.
    const auto support = [this](AnsiString& text, void (TFRM_TagDefDlg::*mark)()) {
        if (PickBrowserSupport(this, text)) (this->*mark)();
    };
    // support is captured by value, since the local lambda is gone once the constructor has
    // returned.
    connect(BTN_TagSupport, &QPushButton::clicked, this, [this, support] { support(tagSupport_, &TFRM_TagDefDlg::MarkTag); });
    connect(BTN_AttrSupport, &QPushButton::clicked, this, [this, support] { support(attrSupport_, &TFRM_TagDefDlg::MarkAttr); });
    connect(BTN_EventSupport, &QPushButton::clicked, this,
            [this, support] { support(eventSupport_, &TFRM_TagDefDlg::MarkEvent); });
    // The element type is written out because the pointers are of different classes and would not
    // deduce to one type. From here on eventFilter() sees the keys of these four widgets before
    // they do.
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Categories, LST_Tags, LST_TagAttrs, LST_TagEvents}) w->installEventFilter(this);

    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(980, 640);
    // Clears the fields first, so the page starts out empty whatever the category list then
    // brings.
    ClearTagFields();
    UpdateCategoriesList({});
}

// Called for each change of a field on the tag page. While showing_ is set the fields are being
// filled by code, and counting that as an edit would bring up a question about saving something
// the user never changed.
void TFRM_TagDefDlg::MarkTag() {
    if (showing_) return;
    tagChanged_ = true;
    BTN_TagSave->setEnabled(true);
}

// Each page has its own flag and save button, so an edited attribute can be saved without saving
// the tag page.
void TFRM_TagDefDlg::MarkAttr() {
    if (showing_) return;
    attrChanged_ = true;
    BTN_AttrSave->setEnabled(true);
}

// The enabled save button is also what Ctrl+S tests, so the flag and the button have to be set
// together.
void TFRM_TagDefDlg::MarkEvent() {
    if (showing_) return;
    eventChanged_ = true;
    BTN_EventSave->setEnabled(true);
}

// Works out which fields can be used from the check boxes and from what is already enabled. It can
// be called at any time: setEnabled() raises no toggled signal, so the slots that call it are not
// entered again.
void TFRM_TagDefDlg::UpdateEnabling() {
    // The description field stands for the whole page: if it is disabled, there is no tag to edit.
    const bool tagPage = EDT_TagDescr->isEnabled();
    // A tag marked as empty has no content, so its optional closing and the list of contained tags
    // make no sense. Ticking the box disables both fields and the label; clearing it enables them
    // again.
    const bool content = tagPage && !CHK_TagEmpty->isChecked();
    CHK_TagCloseOptional->setEnabled(content);
    EDT_TagContent->setEnabled(content);
    if (auto* l = findChild<QLabel*>("LBL_TagContent")) l->setEnabled(content);
    // A tick in a disabled box does not count, so the separator is available only when the
    // attribute can be edited and allows multiple values.
    const bool multiple = CHK_AttrMultiple->isEnabled() && CHK_AttrMultiple->isChecked();
    EDT_AttrMultiple->setEnabled(multiple);
    if (auto* l = findChild<QLabel*>("LBL_AttrMultiple")) l->setEnabled(multiple);
    // The picker button follows its check box by the same rule on all three pages: enabled and
    // ticked.
    BTN_TagSupport->setEnabled(CHK_TagSupport->isEnabled() && CHK_TagSupport->isChecked());
    BTN_AttrSupport->setEnabled(CHK_AttrSupport->isEnabled() && CHK_AttrSupport->isChecked());
    BTN_EventSupport->setEnabled(CHK_EventSupport->isEnabled() && CHK_EventSupport->isChecked());
}

// Writes the current category and does nothing when there is none. An exception from Save() ends
// here in a message, so callers continue as usual and are not told that the write failed.
void TFRM_TagDefDlg::SaveSet() {
    if (!category_) return;
    try {
        category_->Save();
    } catch (const std::exception& e) {
        // The change stays in memory; the next successful save writes it.
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
    }
}

// ---- keys and closing

bool TFRM_TagDefDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Maps Insert, Delete and F2 to three handlers of the dialog. A null handler means that the
    // list has no such action; the result is then false and the key goes on to normal handling.
    const auto run = [&](void (TFRM_TagDefDlg::*add)(), void (TFRM_TagDefDlg::*del)(), void (TFRM_TagDefDlg::*rename)()) {
        if (key == Qt::Key_Insert && add) (this->*add)();
        else if (key == Qt::Key_Delete && del) (this->*del)();
        else if (key == Qt::Key_F2 && rename) (this->*rename)();
        else return false;
        // Reached only after a handler has run. The caller passes true on, which keeps the key
        // from the widget itself.
        return true;
    };
    // The category box has no key for renaming, so F2 is left to the normal handling.
    if (watched == LST_Categories && run(&TFRM_TagDefDlg::BTN_Add_CatClick, &TFRM_TagDefDlg::BTN_Del_CatClick, nullptr)) return true;
    if (watched == LST_Tags &&
        run(&TFRM_TagDefDlg::BTN_Add_TagClick, &TFRM_TagDefDlg::BTN_Del_TagClick, &TFRM_TagDefDlg::BTN_Rem_TagClick))
        return true;
    // Unlike the two lists above, this one is also tested for being enabled, so its keys do
    // nothing while no attributes can be edited.
    if (watched == LST_TagAttrs && LST_TagAttrs->isEnabled() &&
        run(&TFRM_TagDefDlg::BTN_Add_TagAttrClick, &TFRM_TagDefDlg::BTN_Del_TagAttrClick, &TFRM_TagDefDlg::BTN_Rem_TagAttrClick))
        return true;
    if (watched == LST_TagEvents && LST_TagEvents->isEnabled() &&
        run(&TFRM_TagDefDlg::BTN_Add_TagEventClick, &TFRM_TagDefDlg::BTN_Del_TagEventClick, &TFRM_TagDefDlg::BTN_Rem_TagEventClick))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Ctrl+S saves the visible page only; changes on the other pages stay marked.
void TFRM_TagDefDlg::keyPressEvent(QKeyEvent* event) {
    // The modifiers have to be exactly Ctrl, so Ctrl+Shift+S is not taken.
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        switch (NTB_TagData->currentIndex()) {
        case 0:
            // The handler is called only if the page's save button is enabled.
            if (BTN_TagSave->isEnabled()) BTN_TagSaveClick();
            break;
        case 1:
            if (BTN_AttrSave->isEnabled()) BTN_AttrSaveClick();
            break;
        case 2:
            if (BTN_EventSave->isEnabled()) BTN_EventSaveClick();
            break;
        default: break;
        }
        // The shortcut is used up even when there was nothing to save.
        return;
    }
    // The other keys need the base class, which closes the dialog on Escape and presses the
    // default button on Enter.
    QDialog::keyPressEvent(event);
}

// In QDialog accept() and reject() both end here, and closing the window goes through reject().
// One override therefore covers the close button, Escape and the title bar.
void TFRM_TagDefDlg::done(int result) {
    // Has to come before the base call, which hides the dialog and ends its event loop; the
    // questions and the fields they concern are still on screen at this point.
    AskSaveQuestions(true, true, true);
    QDialog::done(result);
}

} // namespace settings::ui
