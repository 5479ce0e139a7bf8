// The editors of the language data files: TFRM_CssDefEditor, TFRM_PHP_Editor,
// TFRM_ScriptDefEditor.
#include "settings/ui/language_data_editors.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/tag_definition_editor.h"

namespace settings::ui {

namespace {

// Runs the editors of CSS properties, PHP globals and functions, and script globals and object
// types, together with their item dialogs. An editor gets its data object from TagDataFactory,
// fills its lists from it and writes edits back to the same object. Filling a widget can fire the
// same signals as typing, so filling_ marks changes made by code. The CSS and PHP editors also
// remember which entry the widgets show (shown_, shownKind_), because the list has already moved
// on when they ask about saving the entry being left.
QString AnsiQ(const AnsiString& text) { return platform::AnsiToQString(text); }
AnsiString QAnsi(const QString& text) { return platform::QStringToAnsi(text); }
// Turns a UTF-8 literal into the data's text type, needed for the Polish prompts handed to
// app::AskText.
AnsiString A(const char* utf8) { return AnsiOf(utf8); }
// Puts the value into the message's "%s" through FillMessage; the message is taken by value so
// that it can be moved on.
std::string Fill(std::string message, const AnsiString& value) { return FillMessage(std::move(message), value); }

// A push button with an object name; code here finds some widgets by that name, so it is more than
// a label.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so without this Enter in a text field could
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

QToolButton* Tool(QWidget* parent, const char* name, const char* text, const char* hint) {
    return EditorTool(parent, name, text, hint);
}
QLineEdit* LineEdit(QWidget* parent, const char* name) { return EditorLineEdit(parent, name); }

// A combo box that offers the given items but accepts other text as well, so readers must use
// currentText() and not the index.
QComboBox* EditableList(QWidget* parent, const char* name, std::initializer_list<const char*> items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    for (const char* i : items) c->addItem(Q(i));
    // Adding the first item makes it current. Going back to -1 empties the edit field, so a new
    // entry starts without a type and not with the first one offered.
    c->setCurrentIndex(-1);
    return c;
}

// OK (validated by `ok`), Cancel and Help at the bottom of a dialog.
void DialogButtons(QDialog* dialog, QLayout* layout, int helpTopic, std::function<bool()> ok) {
    auto* box = new QDialogButtonBox(dialog);
    box->addButton(Q("&OK"), QDialogButtonBox::AcceptRole)->setObjectName("Przycisk_OK");
    box->addButton(Q("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    box->addButton(Q("&Pomoc"), QDialogButtonBox::HelpRole)->setObjectName("Przycisk_Pomoc");
    // The check is captured by copy because the parameter is gone by the time OK is pressed. A
    // false result leaves the dialog open with its input intact; the check itself is expected to
    // tell the user why.
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, [dialog, ok] {
        if (ok()) dialog->accept();
    });
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::helpRequested, dialog, [helpTopic] { foundation::OpenHelpTopic(helpTopic); });
    layout->addWidget(box);
}

// Shows a warning and nothing more; the caller still has to return or skip the write itself.
void Refuse(QWidget* owner, const char* text) { foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", text, owner); }

// The first column of a list view narrowed by the width of a vertical scroll bar.
void ShrinkFirstColumn(QTreeWidget* list) {
    // A third of the list's present width, but at least 60 pixels: a width of 600 gives 200, while
    // 150 would give 50 and is raised to 60. The result depends on the width at the moment of the
    // call and does not follow later resizing.
    list->header()->resizeSection(0, std::max(60, list->width() / 3));
}

} // namespace

// ==== CSS

TFRM_CssDefEditor_PropSelect::TFRM_CssDefEditor_PropSelect(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CssDefEditor_PropSelect");
    setWindowTitle(Q("Dodaj własność do listy..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Q("Wybierz własność:"), this));
    LST_Properties = new QTreeWidget(this);
    LST_Properties->setObjectName("LST_Properties");
    LST_Properties->setHeaderHidden(true);
    LST_Properties->setRootIsDecorated(false);
    layout->addWidget(LST_Properties);
    // Without CSS data the list stays empty, so OK cannot succeed and Cancel is the way out.
    if (language::TCSSData* data = language::TagDataFactory().GetCSSData()) {
        std::vector<AnsiString> names;
        data->GetPropertyNames(names);
        // Passing the list as parent both appends the row and hands it over to the list, which
        // deletes it.
        for (const AnsiString& n : names) new QTreeWidgetItem(LST_Properties, {AnsiQ(n)});
    }
    // Przycisk_OKClick decides whether the dialog may close; without the link an accepted dialog
    // could come back with no selection.
    DialogButtons(this, layout, 130, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

bool TFRM_CssDefEditor_PropSelect::Przycisk_OKClick() {
    if (LST_Properties->currentItem()) return true;
    foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", "Musisz wybrać własność CSS z listy!", this);
    return false;
}

// Reads the current row again, so it has to be called while the dialog object still exists, as the
// caller does right after RunModal.
AnsiString TFRM_CssDefEditor_PropSelect::GetSelectedProperty() const {
    return LST_Properties->currentItem() ? QAnsi(LST_Properties->currentItem()->text(0)) : AnsiString();
}

// Builds the widgets first, connects the signals next and loads data last. The order matters:
// setting up combo boxes and check boxes before the connections keeps that setup from counting as
// an edit, and loading after them lets the first selection fill the pages through the normal
// handler.
TFRM_CssDefEditor::TFRM_CssDefEditor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_CssDefEditor");
    setWindowTitle(Q("Edytor pliku definicyjnego CSS"));
    // Borrowed from the factory and not deleted here. It may be null; the methods that use it test
    // for that and leave the editor empty.
    data_ = language::TagDataFactory().GetCSSData();
    auto* layout = new QVBoxLayout(this);
    auto* main = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* bar = new QHBoxLayout;
    BTN_Properties_Add = Tool(this, "BTN_Properties_Add", "Dodaj", "Dodaj");
    BTN_Properties_Edit = Tool(this, "BTN_Properties_Edit", "Edytuj", "Edytuj");
    BTN_Properties_Del = Tool(this, "BTN_Properties_Del", "Usuń", "Usuń");
    BTN_Properties_Save = Tool(this, "BTN_Properties_Save", "Zapisz zmiany", "Zapisz zmiany");
    for (QToolButton* b : {BTN_Properties_Add, BTN_Properties_Edit, BTN_Properties_Del, BTN_Properties_Save}) bar->addWidget(b);
    left->addLayout(bar);
    LST_Properties = new QListWidget(this);
    LST_Properties->setObjectName("LST_Properties");
    // With sorting on, a row's position can change when its text does, so properties are found by
    // name and not by a remembered row.
    LST_Properties->setSortingEnabled(true);
    left->addWidget(LST_Properties);
    main->addLayout(left, 1);
    pages = new QTabWidget(this);
    pages->setObjectName("PGC_Pages");
    main->addWidget(pages, 2);
    layout->addLayout(main, 1);

    auto* basic = new QWidget;
    basic->setObjectName("TAB_Basic");
    auto* bg = new QVBoxLayout(basic);
    bg->addWidget(new QLabel(Q("Opis własności:"), basic));
    EDT_PropertyDescription = new QPlainTextEdit(basic);
    EDT_PropertyDescription->setObjectName("EDT_PropertyDescription");
    EDT_PropertyDescription->setMaximumHeight(80);
    bg->addWidget(EDT_PropertyDescription);
    bg->addWidget(new QLabel(Q("Przynależność do grupy:"), basic));
    LST_PropertyGroup = new QComboBox(basic);
    LST_PropertyGroup->setObjectName("LST_PropertyGroup");
    // Combo rows follow CssGroups() one to one. CssGroupIndex and GatherPropertyData rely on that
    // to turn a group code into a row and back.
    for (const TCssGroup& g : CssGroups()) LST_PropertyGroup->addItem(Q(g.Caption));
    bg->addWidget(LST_PropertyGroup);
    bg->addWidget(new QLabel(Q("Ścieżka do pliku z dokumentacją:"), basic));
    EDT_PropertyDocsFile = LineEdit(basic, "EDT_PropertyDocsFile");
    EDT_PropertyDocsFile->setMaxLength(50);
    bg->addWidget(EDT_PropertyDocsFile);
    CHK_ShorthandProperty = new QCheckBox(basic);
    CHK_ShorthandProperty->setObjectName("CHK_ShorthandProperty");
    CHK_ShorthandProperty->setToolTip(Q("Własność jest skróconym odpowiednikiem"));
    auto* shortRow = new QHBoxLayout;
    shortRow->addWidget(CHK_ShorthandProperty);
    QToolButton* shAdd = Tool(basic, "BTN_Shorthand_Add", "Dodaj", "Dodaj");
    QToolButton* shDel = Tool(basic, "BTN_Shorthand_Del", "Usuń", "Usuń");
    QToolButton* shUp = Tool(basic, "BTN_Shorthand_Up", "W górę", "W górę");
    QToolButton* shDown = Tool(basic, "BTN_Shorthand_Down", "W dół", "W dół");
    for (QToolButton* b : {shAdd, shDel, shUp, shDown}) shortRow->addWidget(b);
    shortRow->addStretch();
    bg->addLayout(shortRow);
    LST_ShorthandProperties = new QListWidget(basic);
    LST_ShorthandProperties->setObjectName("LST_ShorthandProperties");
    // Extended selection lets the delete button and the Delete key remove several rows at once.
    LST_ShorthandProperties->setSelectionMode(QAbstractItemView::ExtendedSelection);
    bg->addWidget(LST_ShorthandProperties);
    // Page 0. The values page must be added next, as page 1, because UpdateEnabling hides it by
    // that number.
    pages->addTab(basic, Q("Podstawowe"));

    auto* values = new QWidget;
    values->setObjectName("TAB_Values");
    auto* vg = new QGridLayout(values);
    CHK_PropertyInherited = new QCheckBox(Q("Własność jest dziedziczona"), values);
    CHK_PropertyInherited->setObjectName("CHK_PropertyInherited");
    CHK_PropertyMultiple = new QCheckBox(Q("Własność ma wielokrotne wartości"), values);
    CHK_PropertyMultiple->setObjectName("CHK_PropertyMultiple");
    vg->addWidget(CHK_PropertyInherited, 0, 0);
    vg->addWidget(CHK_PropertyMultiple, 1, 0);
    vg->addWidget(new QLabel(Q("Przyjmowane wartości"), values), 2, 0);
    auto* valueBar = new QHBoxLayout;
    QToolButton* vAdd = Tool(values, "BTN_Values_Add", "Dodaj", "Dodaj");
    QToolButton* vDel = Tool(values, "BTN_Values_Del", "Usuń", "Usuń");
    QToolButton* vEdit = Tool(values, "BTN_Values_Edit", "Edytuj", "Edytuj");
    for (QToolButton* b : {vAdd, vDel, vEdit}) valueBar->addWidget(b);
    valueBar->addStretch();
    vg->addLayout(valueBar, 3, 0);
    LST_PropertyValues = new QListWidget(values);
    LST_PropertyValues->setObjectName("LST_PropertyValues");
    LST_PropertyValues->setSortingEnabled(true);
    LST_PropertyValues->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vg->addWidget(LST_PropertyValues, 4, 0, 6, 1);
    auto* kinds = new QGroupBox(Q("Własność może być także"), values);
    auto* kg = new QGridLayout(kinds);
    // Makes a named check box inside the group box; the caller still has to place it in the grid.
    const auto box = [&](const char* name, const char* caption) {
        auto* c = new QCheckBox(Q(caption), kinds);
        c->setObjectName(name);
        return c;
    };
    CHK_Url = box("CHK_PropertyValues_Url", "adresem URL");
    LST_PropertyValues_Url_Type = new QComboBox(kinds);
    LST_PropertyValues_Url_Type->setObjectName("LST_PropertyValues_Url_Type");
    // The order is a contract with ShowPropertyData and GatherPropertyData: row 0 is Image, row 1
    // is Sound and row 2 is Any.
    for (const char* t : {"grafika", "plik dźwiękowy", "dowolny plik"}) LST_PropertyValues_Url_Type->addItem(Q(t));
    LST_PropertyValues_Url_Type->setCurrentIndex(2);
    CHK_String = box("CHK_PropertyValues_String", "łańcuchem znaków");
    CHK_FontFamily = box("CHK_PropertyValues_FontFamily", "nazwą czcionek");
    CHK_Color = box("CHK_PropertyValues_Color", "kolorem");
    CHK_Number = box("CHK_PropertyValues_Number", "wartością liczbową - rodzaj:");
    kg->addWidget(CHK_Url, 0, 0);
    kg->addWidget(LST_PropertyValues_Url_Type, 0, 1);
    kg->addWidget(CHK_String, 1, 0);
    kg->addWidget(CHK_FontFamily, 2, 0);
    kg->addWidget(CHK_Color, 3, 0);
    kg->addWidget(CHK_Number, 4, 0);
    // Captions run parallel to CssUnits(): caption i belongs to unit i. unitBoxes keeps the same
    // order, which SplitCssUnits and JoinCssUnits depend on, so a new unit has to go into the same
    // place in both.
    const char* unitCaptions[] = {"liczba całkowita", "liczba rzeczywista", "liczba z jednostką", "procentowo", "czas", "kąt",
                                  "częstotliwość"};
    for (int i = 0; i < 7; ++i) {
        auto* c = new QCheckBox(Q(unitCaptions[i]), kinds);
        c->setObjectName(QString("CHK_Unit_%1").arg(CssUnits()[static_cast<size_t>(i)]));
        unitBoxes.push_back(c);
        kg->addWidget(c, 5 + i, 1);
    }
    vg->addWidget(kinds, 0, 1, 10, 1);
    pages->addTab(values, Q("Wartości"));

    auto* supportPage = new QWidget;
    supportPage->setObjectName("TAB_Support");
    auto* sg = new QVBoxLayout(supportPage);
    // The order of these captions fixes the meaning of standardBoxes[0] to [5]: CSS 1, 2, 2.1, 3,
    // Mobile Profile and TV Profile. ShowPropertyData and GatherPropertyData index by it, so a
    // caption moved here would store its tick under another standard.
    for (const char* caption : {"Wspierany w CSS 1.0", "Wspierany w CSS 2.0", "Wspierany w CSS 2.1", "Wspierany w CSS 3.0",
                                "Wspierany w CSS Mobile Profile 1.0", "Wspierany w CSS TV Profile 1.0"}) {
        auto* c = new QCheckBox(Q(caption), supportPage);
        standardBoxes.push_back(c);
        sg->addWidget(c);
    }
    CHK_Support = new QCheckBox(Q("Określ wsparcie w przeglądarkach"), supportPage);
    CHK_Support->setObjectName("CHK_Support");
    BTN_Support = Button(supportPage, "BTN_Support", "Zgodność z przeglądarkami");
    sg->addWidget(CHK_Support);
    sg->addWidget(BTN_Support);
    sg->addStretch();
    pages->addTab(supportPage, Q("Wsparcie"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = Button(this, "Przycisk_OK", "&Zamknij");
    QPushButton* help = Button(this, "Przycisk_Pomoc", "&Pomoc");
    bottom->addWidget(close);
    bottom->addWidget(help);
    layout->addLayout(bottom);

    // The guard keeps list rebuilding, renaming and deleting from loading a property halfway
    // through the change.
    connect(LST_Properties, &QListWidget::currentItemChanged, this, [this] {
        if (!filling_) SetPropertyInformation();
    });
    connect(BTN_Properties_Add, &QToolButton::clicked, this, [this] { BTN_Properties_AddClick(); });
    connect(BTN_Properties_Edit, &QToolButton::clicked, this, [this] { BTN_Properties_EditClick(); });
    connect(BTN_Properties_Del, &QToolButton::clicked, this, [this] { BTN_Properties_DelClick(); });
    connect(BTN_Properties_Save, &QToolButton::clicked, this, [this] { BTN_Properties_SaveClick(); });
    // accept() ends in done(), which is overridden here, so the close button also goes through the
    // question about unsaved changes.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(120); });
    // These handlers also fire when ShowPropertyData fills the widgets; MarkModified ignores them
    // while filling_ is set.
    connect(EDT_PropertyDescription, &QPlainTextEdit::textChanged, this, [this] { MarkModified(); });
    connect(LST_PropertyGroup, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    connect(EDT_PropertyDocsFile, &QLineEdit::textChanged, this, [this] { MarkModified(); });
    connect(LST_PropertyValues_Url_Type, &QComboBox::currentIndexChanged, this, [this] { MarkModified(); });
    // Covers the check boxes of the three pages in one go. It must come after the boxes exist and
    // their pages have been added as tabs, since findChildren sees just the widgets already below
    // this dialog.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        connect(c, &QCheckBox::toggled, this, [this] {
            // Runs even while a property is being loaded, so dependent widgets follow the boxes;
            // MarkModified has its own guard.
            UpdateEnabling();
            MarkModified();
        });
    connect(shAdd, &QToolButton::clicked, this, [this] {
        // The picker lives on the stack and is read before the handler returns, so the chosen name
        // has to be copied into the new item here.
        TFRM_CssDefEditor_PropSelect picker(this);
        if (platform::RunModal(picker) != QDialog::Accepted) return;
        // Giving the list to the item's constructor appends the row, so no addItem call is needed.
        // The list is not sorted: new names go to the end and the user sets the order.
        auto* item = new QListWidgetItem(AnsiQ(picker.GetSelectedProperty()), LST_ShorthandProperties);
        LST_ShorthandProperties->scrollToItem(item);
        MarkModified();
    });
    connect(shDel, &QToolButton::clicked, this, [this] {
        // Deleting a QListWidgetItem takes it out of its list. selectedItems() returns a separate
        // list of pointers, so the deletions do not disturb the walk.
        qDeleteAll(LST_ShorthandProperties->selectedItems());
        MarkModified();
    });
    // Shared by the up and down buttons, with delta -1 and 1. The order matters because
    // GatherPropertyData joins the names in list order.
    const auto move = [this](int delta) {
        const int row = LST_ShorthandProperties->currentRow();
        const int to = row + delta;
        // Stops at both ends and when no row is current. With 3 rows, row 2 moved down gives 3 and
        // row 0 moved up gives -1; both are ignored and leave the property unmodified.
        if (row < 0 || to < 0 || to >= LST_ShorthandProperties->count()) return;
        // takeItem passes ownership to this code until insertItem gives it back, so nothing may
        // return between the two.
        QListWidgetItem* item = LST_ShorthandProperties->takeItem(row);
        LST_ShorthandProperties->insertItem(to, item);
        // Taking the row out moves the current row elsewhere; restoring it lets the user press the
        // button again to move the same name further.
        LST_ShorthandProperties->setCurrentRow(to);
        MarkModified();
    };
    connect(shUp, &QToolButton::clicked, this, [move] { move(-1); });
    connect(shDown, &QToolButton::clicked, this, [move] { move(1); });
    connect(vAdd, &QToolButton::clicked, this, [this] {
        AnsiString text;
        if (!app::AskText(A("Dodaj wartość do listy"), A("Wpisz wartość:"), text, this)) return;
        // Trimming comes before the empty test, so input made of spaces alone adds nothing.
        text = TrimText(text);
        if (text.empty()) return;
        LST_PropertyValues->addItem(AnsiQ(text));
        MarkModified();
    });
    // Serves the edit button and a double click. The old text is passed in as the starting value,
    // and cancelling or clearing it leaves the row as it was.
    const auto editValue = [this] {
        QListWidgetItem* item = LST_PropertyValues->currentItem();
        if (!item) return;
        AnsiString text = QAnsi(item->text());
        if (!app::AskText(A("Edycja wartości z listy"), A("Wpisz nową wartość:"), text, this)) return;
        text = TrimText(text);
        if (text.empty()) return;
        // The list is sorted, so the row may jump to another position after this call.
        item->setText(AnsiQ(text));
        MarkModified();
    };
    connect(vEdit, &QToolButton::clicked, this, editValue);
    connect(LST_PropertyValues, &QListWidget::itemDoubleClicked, this, editValue);
    connect(vDel, &QToolButton::clicked, this, [this] {
        qDeleteAll(LST_PropertyValues->selectedItems());
        MarkModified();
    });
    connect(BTN_Support, &QPushButton::clicked, this, [this] {
        // support_ is edited in place by the picker and reaches the property when
        // GatherPropertyData runs; until then it is pending like the widgets.
        if (PickBrowserSupport(this, support_)) MarkModified();
    });
    // Both filtered objects are QListWidgets, and eventFilter casts to that type without checking.
    // Installing the filter on another kind of widget would break the Ctrl+A branch.
    LST_PropertyValues->installEventFilter(this);
    LST_ShorthandProperties->installEventFilter(this);

    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(900, 600);
    BTN_Properties_Save->setEnabled(false);
    FillPropertyList();
    // Selecting row 0 fires currentItemChanged, which fills the pages. An empty list sends no such
    // signal, so the pages are cleared and the buttons disabled by a direct call.
    if (LST_Properties->count() > 0)
        LST_Properties->setCurrentRow(0);
    else
        SetPropertyInformation();
}

TFRM_CssDefEditor::~TFRM_CssDefEditor() {
    // The whole file is written when the editor goes, changed or not.
    if (data_) {
        // An exception leaving a destructor would end the program, so a failed save is reported
        // here. The message has no owner because this window is already being destroyed.
        try {
            data_->Save();
        } catch (const std::exception& e) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what());
        }
    }
}

// Rebuilds the list with filling_ set, so clearing and adding rows does not load properties. It
// selects nothing; the caller has to do that.
void TFRM_CssDefEditor::FillPropertyList() {
    filling_ = true;
    LST_Properties->clear();
    if (data_) {
        std::vector<AnsiString> lines;
        data_->GetPropertyGroups(lines);
        // A line holds the property name, then "=" and more text; only the part before "=" is
        // listed. "color=x" gives "color", and a line without "=" is listed whole, because substr
        // accepts npos as its length.
        for (const AnsiString& line : lines) LST_Properties->addItem(AnsiQ(line.substr(0, line.find('='))));
    }
    filling_ = false;
}

// MatchFixedString ignores case, so "Color" finds "color". Unless filling_ is set, a changed
// selection also loads the property, and may first ask about unsaved edits. An unknown name leaves
// the selection alone.
void TFRM_CssDefEditor::SelectProperty(const AnsiString& name) {
    const QList<QListWidgetItem*> found = LST_Properties->findItems(AnsiQ(name), Qt::MatchFixedString);
    if (!found.isEmpty()) LST_Properties->setCurrentItem(found.front());
}

// The single place that turns a widget change into unsaved state. Changes made under filling_ are
// skipped; otherwise merely showing a property would enable the save button and lead to a question
// on leaving it.
void TFRM_CssDefEditor::MarkModified() {
    if (filling_) return;
    modified_ = true;
    BTN_Properties_Save->setEnabled(true);
}

// Derives the enabled state of dependent widgets from the check boxes. It changes no values:
// disabled widgets keep their content, and GatherPropertyData still reads most of them.
void TFRM_CssDefEditor::UpdateEnabling() {
    const bool shorthand = CHK_ShorthandProperty->isChecked();
    LST_ShorthandProperties->setEnabled(shorthand);
    // The shorthand buttons are not stored in members, so they are looked up by object name; these
    // strings must match those given in the constructor.
    for (const char* n : {"BTN_Shorthand_Add", "BTN_Shorthand_Del", "BTN_Shorthand_Up", "BTN_Shorthand_Down"})
        if (auto* b = findChild<QToolButton*>(n)) b->setEnabled(shorthand);
    // Page 1 holds the accepted values. A shorthand property is described by its list of other
    // properties, so that page is hidden, though its widgets keep their contents and are still
    // gathered on save.
    if (pages->isVisible() || !pages->isHidden()) pages->setTabVisible(1, !shorthand);
    LST_PropertyValues_Url_Type->setEnabled(CHK_Url->isChecked());
    // Unit boxes count only when a numeric value is allowed, so they follow CHK_Number.
    for (QCheckBox* u : unitBoxes) u->setEnabled(CHK_Number->isChecked());
    BTN_Support->setEnabled(CHK_Support->isChecked());
}

// Shows the pages, or hides them after wiping the basic page. The other two pages are not cleared,
// because ShowPropertyData overwrites them before the pages appear with another property.
void TFRM_CssDefEditor::ShowPropertyPages(bool on) {
    if (!on) {
        filling_ = true;
        EDT_PropertyDescription->clear();
        LST_PropertyGroup->setCurrentIndex(-1);
        EDT_PropertyDocsFile->clear();
        CHK_ShorthandProperty->setChecked(false);
        LST_ShorthandProperties->clear();
        filling_ = false;
    }
    pages->setVisible(on);
}

// Handles a change of selection in a fixed order: offer to save the property being left, load the
// new one, reset the modified state, then remember the new name. When it starts, the list already
// points to the new property while the widgets still hold the old one, and shown_ is what links
// those widgets to their name.
void TFRM_CssDefEditor::SetPropertyInformation() {
    QListWidgetItem* item = LST_Properties->currentItem();
    const AnsiString selected = item ? QAnsi(item->text()) : AnsiString();
    // Example: "color" is shown and edited, and the user clicks "font". shown_ is "color" and
    // selected is "font", so the question is about "color". No question comes on the first
    // selection, after a deletion (shown_ is empty) or when the same property is loaded again.
    if (!shown_.empty() && shown_ != selected && modified_ && data_) {
        if (foundation::AskQuestionDlg("", Fill("Dane własności \"%s\" zostały zmienione.\r\nCzy chcesz zapisać zmiany?", shown_),
                                       foundation::kAskYesNo, this) == 1) {
            language::TCssProperty prop;
            AnsiString group;
            // Must happen before ShowPropertyData below, which overwrites the widgets this reads.
            // The data goes to shown_, not to the current row.
            GatherPropertyData(prop, group);
            data_->WriteProperty(shown_, group, prop);
        }
    }
    BTN_Properties_Del->setEnabled(item != nullptr);
    BTN_Properties_Edit->setEnabled(item != nullptr);
    language::TCssProperty prop;
    // A property that cannot be read is treated like no selection: the pages are hidden instead of
    // keeping the previous property's values on view.
    if (item && data_ && data_->ReadProperty(selected, prop)) {
        ShowPropertyPages(true);
        ShowPropertyData(prop, data_->GetPropertyGroup(selected));
    } else {
        ShowPropertyPages(false);
    }
    // Reached after either answer. Edits the user declined to save are gone by now, since the
    // widgets have been refilled or hidden.
    modified_ = false;
    BTN_Properties_Save->setEnabled(false);
    // Last on purpose: the question and the write above need the previous name.
    shown_ = selected;
}

// Copies a property into the widgets, the counterpart of GatherPropertyData. A field added to one
// has to be added to the other, or saving would drop it or write a stale value.
void TFRM_CssDefEditor::ShowPropertyData(const language::TCssProperty& prop, const AnsiString& group) {
    filling_ = true;
    EDT_PropertyDescription->setPlainText(AnsiQ(prop.Description));
    // The group is kept outside TCssProperty, so it comes as a separate argument.
    LST_PropertyGroup->setCurrentIndex(CssGroupIndex(group));
    EDT_PropertyDocsFile->setText(AnsiQ(prop.DocsFile));
    CHK_ShorthandProperty->setChecked(prop.Shorthand);
    LST_ShorthandProperties->clear();
    // An empty string is skipped before splitting so that it cannot turn into a blank row.
    if (!prop.ShorthandProperties.empty())
        for (const AnsiString& n : SplitText(prop.ShorthandProperties, '|')) LST_ShorthandProperties->addItem(AnsiQ(n));
    CHK_PropertyInherited->setChecked(prop.Inherit);
    CHK_PropertyMultiple->setChecked(prop.Multiple);
    // prop.Values packs keywords and special kinds such as URL, colour and number into one string.
    // It is split here, and JoinCssValues puts it together again on saving.
    const TCssValueList v = SplitCssValues(prop.Values);
    CHK_Url->setChecked(v.Url != TCssUrlKind::None);
    // Image gives row 0, Sound row 1, and both Any and None row 2. For None the box above is
    // unticked, so the row shown has no effect.
    LST_PropertyValues_Url_Type->setCurrentIndex(v.Url == TCssUrlKind::Image ? 0 : v.Url == TCssUrlKind::Sound ? 1 : 2);
    CHK_String->setChecked(v.String);
    CHK_FontFamily->setChecked(v.FontFamily);
    CHK_Color->setChecked(v.Color);
    CHK_Number->setChecked(v.Number);
    // Kinds without a widget of their own. They are held here and put back in GatherPropertyData;
    // otherwise saving a property would lose them.
    otherKinds_ = v.OtherKinds;
    LST_PropertyValues->clear();
    for (const AnsiString& k : v.Keywords) LST_PropertyValues->addItem(AnsiQ(k));
    const std::vector<bool> units = SplitCssUnits(prop.NumberUnits);
    // Indexing is unchecked, so SplitCssUnits has to return at least as many entries as there are
    // unit boxes, that is 7.
    for (size_t i = 0; i < unitBoxes.size(); ++i) unitBoxes[i]->setChecked(units[i]);
    // Must stay in the order of the captions in the constructor, because position is the only link
    // between a flag and its box.
    const bool standards[] = {prop.Css1, prop.Css2, prop.Css21, prop.Css3, prop.CssMobile1, prop.CssTv1};
    for (size_t i = 0; i < standardBoxes.size(); ++i) standardBoxes[i]->setChecked(standards[i]);
    // "*" stands for support that is not specified, shown as an unticked box; other text, the
    // empty string included, ticks it.
    CHK_Support->setChecked(prop.Support != "*");
    support_ = prop.Support;
    filling_ = false;
    // Called once more after loading, because setChecked sends no signal when a box already has
    // the wanted state, and the handlers then would not run.
    UpdateEnabling();
}

// Reads the widgets back into a property. It is const and does not touch modified_, so the caller
// decides when the data counts as stored.
void TFRM_CssDefEditor::GatherPropertyData(language::TCssProperty& prop, AnsiString& group) const {
    // Line breaks are removed so that the description stays on one line.
    prop.Description = QAnsi(EDT_PropertyDescription->toPlainText().remove('\r').remove('\n'));
    // Set without looking at the description, so a property saved from here carries the flag even
    // if just another field was edited.
    prop.OwnDescription = true;
    const int g = LST_PropertyGroup->currentIndex();
    // The row is an index into CssGroups(). With nothing chosen the index is -1 and the group goes
    // out as an empty string.
    group = g >= 0 ? AnsiString(CssGroups()[static_cast<size_t>(g)].Code) : AnsiString();
    prop.DocsFile = QAnsi(EDT_PropertyDocsFile->text());
    prop.Shorthand = CHK_ShorthandProperty->isChecked();
    std::vector<AnsiString> names;
    for (int i = 0; i < LST_ShorthandProperties->count(); ++i) names.push_back(QAnsi(LST_ShorthandProperties->item(i)->text()));
    // "|" is the separator that ShowPropertyData splits on, and the list order is kept.
    prop.ShorthandProperties = JoinText(names, "|");
    TCssValueList v;
    // With the box unticked, Url keeps the default of a new TCssValueList and the combo box is
    // ignored.
    if (CHK_Url->isChecked())
        v.Url = LST_PropertyValues_Url_Type->currentIndex() == 0   ? TCssUrlKind::Image
                : LST_PropertyValues_Url_Type->currentIndex() == 1 ? TCssUrlKind::Sound
                                                                   : TCssUrlKind::Any;
    v.String = CHK_String->isChecked();
    v.FontFamily = CHK_FontFamily->isChecked();
    v.Color = CHK_Color->isChecked();
    v.Number = CHK_Number->isChecked();
    // Puts back the kinds that ShowPropertyData set aside for lack of a widget.
    v.OtherKinds = otherKinds_;
    for (int i = 0; i < LST_PropertyValues->count(); ++i) v.Keywords.push_back(QAnsi(LST_PropertyValues->item(i)->text()));
    prop.Values = JoinCssValues(v);
    prop.Inherit = CHK_PropertyInherited->isChecked();
    prop.Multiple = CHK_PropertyMultiple->isChecked();
    std::vector<bool> units;
    for (QCheckBox* u : unitBoxes) units.push_back(u->isChecked());
    prop.NumberUnits = JoinCssUnits(units);
    // The indexes follow the caption order in the constructor, the same order as the standards
    // array in ShowPropertyData.
    prop.Css1 = standardBoxes[0]->isChecked();
    prop.Css2 = standardBoxes[1]->isChecked();
    prop.Css21 = standardBoxes[2]->isChecked();
    prop.Css3 = standardBoxes[3]->isChecked();
    prop.CssMobile1 = standardBoxes[4]->isChecked();
    prop.CssTv1 = standardBoxes[5]->isChecked();
    // Unticking the box stores "*" but leaves support_ alone, so ticking it again before another
    // property is loaded brings the earlier choice back. Ticking it on a property that had "*"
    // still stores "*" until PickBrowserSupport changes support_.
    prop.Support = CHK_Support->isChecked() ? support_ : AnsiString("*");
}

// Writes the widgets to the current property through data_. Used by the save button, Ctrl+S and
// the question on closing.
void TFRM_CssDefEditor::BTN_Properties_SaveClick() {
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!item || !data_) return;
    language::TCssProperty prop;
    AnsiString group;
    GatherPropertyData(prop, group);
    try {
        data_->WriteProperty(QAnsi(item->text()), group, prop);
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
        // Leaves modified_ set and the button enabled, so the user can try again and leaving the
        // property still brings the question.
        return;
    }
    modified_ = false;
    BTN_Properties_Save->setEnabled(false);
}

// Creates the property in the data first and adds the row afterwards, so a refused AddProperty
// leaves the list unchanged.
void TFRM_CssDefEditor::BTN_Properties_AddClick() {
    if (!data_) return;
    AnsiString name;
    if (!app::AskText(A("Dodawanie nowej własności"), A("Podaj nazwę nowej własności:"), name, this)) return;
    name = TrimText(name);
    // An empty name has no check of its own here; it is left to IsValidCssPropertyName.
    if (!IsValidCssPropertyName(name)) {
        Refuse(this, "Wprowadzona nazwa nie jest prawidłową nazwą własności CSS!");
        return;
    }
    // MatchFixedString ignores case, so "COLOR" is refused when "color" is listed.
    if (!LST_Properties->findItems(AnsiQ(name), Qt::MatchFixedString).isEmpty()) {
        Refuse(this, "Własność o takiej nazwie już istnieje!");
        return;
    }
    if (!data_->AddProperty(name)) return;
    // Adding and sorting run under the guard, and the selection comes after it is lifted. That way
    // the new property is loaded once, and edits of the previous one are still offered for saving.
    filling_ = true;
    LST_Properties->addItem(AnsiQ(name));
    LST_Properties->sortItems();
    filling_ = false;
    SelectProperty(name);
}

// Renames the current property in the data and then in its row. Fields not yet saved stay in the
// widgets and stay marked as modified.
void TFRM_CssDefEditor::BTN_Properties_EditClick() {
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!item || !data_) return;
    const AnsiString old = QAnsi(item->text());
    AnsiString name = old;
    if (!app::AskText(A("Zmiana nazwy własności"), A("Podaj nową nazwę własności:"), name, this)) return;
    name = TrimText(name);
    // A name that differs from the old one just in case counts as unchanged, so "color" to "Color"
    // does nothing. It also keeps the duplicate test below from finding the property itself.
    if (name.empty() || SameTextNoCase(name, old)) return;
    // A rename keeps to the rules of a new name and never lands on another property.
    if (!IsValidCssPropertyName(name)) {
        Refuse(this, "Wprowadzona nazwa nie jest prawidłową nazwą własności CSS!");
        return;
    }
    if (!LST_Properties->findItems(AnsiQ(name), Qt::MatchFixedString).isEmpty()) {
        Refuse(this, "Własność o takiej nazwie już istnieje!");
        return;
    }
    if (!data_->RenameProperty(old, name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Próba zmiany nazwy własności nie powiodła się!", this);
        return;
    }
    // Without the guard the handler would see shown_ with the old name and the row with the new
    // one, take that for a change of property and could write the edits under the old name.
    filling_ = true;
    item->setText(AnsiQ(name));
    LST_Properties->sortItems();
    LST_Properties->setCurrentItem(item);
    filling_ = false;
    // From here on unsaved edits belong to the new name. Leaving the old one in shown_ would send
    // a later save to a property that no longer exists under it.
    shown_ = name;
}

// Removes the property from the data and then resets by hand what SetPropertyInformation would
// normally do, because that handler must not run here.
void TFRM_CssDefEditor::BTN_Properties_DelClick() {
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!item || !data_) return;
    const AnsiString name = QAnsi(item->text());
    if (foundation::AskQuestionDlg("", Fill("Czy na pewno chcesz usunąć własność \"%s\"?", name), foundation::kAskYesNo, this) != 1)
        return;
    data_->DeleteProperty(name);
    // Deleting the current row moves the selection to a neighbour. Unguarded, that would start
    // SetPropertyInformation while shown_ still names the deleted property, and a yes to its
    // question would write the property back.
    filling_ = true;
    delete item;
    // Drops the neighbour that became current, so no row looks selected while the pages are
    // hidden.
    LST_Properties->setCurrentRow(-1);
    filling_ = false;
    // An empty shown_ makes the next selection skip the question about saving.
    shown_.clear();
    modified_ = false;
    BTN_Properties_Save->setEnabled(false);
    BTN_Properties_Del->setEnabled(false);
    BTN_Properties_Edit->setEnabled(false);
    ShowPropertyPages(false);
}

// Returns whether the window may close. With unsaved edits the user has three ways out: 1 saves, 0
// discards and -1 stays in the editor.
bool TFRM_CssDefEditor::CloseQuery() {
    if (!LST_Properties->currentItem() || !modified_) return true;
    const int answer = foundation::AskQuestionDlg(
        "", Fill("Dane własności \"%s\" zostały zmienione.\r\nCzy chcesz zapisać zmiany?", shown_), foundation::kAskYesNoCancel, this);
    if (answer == 1) BTN_Properties_SaveClick();
    // Clearing the flag keeps a second pass through here from asking about edits already given up.
    if (answer == 0) modified_ = false;
    return answer != -1;
}

// The window's close button comes here. The base handler is not called, so the question is not
// repeated through done().
void TFRM_CssDefEditor::closeEvent(QCloseEvent* event) {
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

// accept() and reject() both end here, so the close button and Escape ask the same question.
// Without the call to QDialog::done the dialog stays open.
void TFRM_CssDefEditor::done(int result) {
    if (CloseQuery()) QDialog::done(result);
}

// Ctrl+S saves when the save button is enabled and is swallowed otherwise. The modifiers must be
// Ctrl alone, so Ctrl+Shift+S goes on to QDialog.
void TFRM_CssDefEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        if (BTN_Properties_Save->isEnabled()) BTN_Properties_SaveClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Adds keyboard shortcuts to the value list and the shorthand list. Returning true consumes the
// key, so neither the list nor the dialog acts on it.
bool TFRM_CssDefEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Goes through the button so that its enabled state and its handler apply. A disabled
        // button means the key does nothing, though the event is still consumed.
        const auto click = [this](const char* name) {
            if (auto* b = findChild<QToolButton*>(name); b && b->isEnabled()) b->click();
        };
        if (key->key() == Qt::Key_A && key->modifiers() == Qt::ControlModifier) {
            static_cast<QListWidget*>(watched)->selectAll();
            return true;
        }
        if (watched == LST_PropertyValues) {
            // The comma expression runs the click and then returns true in one statement.
            if (key->key() == Qt::Key_Insert) return click("BTN_Values_Add"), true;
            if (key->key() == Qt::Key_Delete) return click("BTN_Values_Del"), true;
            // Consumed here so that Enter edits the value and is not passed on to the dialog. The
            // shorthand list has no such key, as its names are picked and not typed.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) return click("BTN_Values_Edit"), true;
        } else if (watched == LST_ShorthandProperties) {
            if (key->key() == Qt::Key_Insert) return click("BTN_Shorthand_Add"), true;
            if (key->key() == Qt::Key_Delete) return click("BTN_Shorthand_Del"), true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ==== PHP

TFRM_PHP_Editor_Function::TFRM_PHP_Editor_Function(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_PHP_Editor_Function");
    setWindowTitle(Q("Funkcja PHP"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q("Nazwa funkcji:"), this), 0, 0);
    EDT_Function_Name = LineEdit(this, "EDT_Function_Name");
    grid->addWidget(EDT_Function_Name, 0, 1);
    grid->addWidget(new QLabel(Q("Typ rezultatu:"), this), 1, 0);
    // The list is a suggestion: another return type may be typed, which is why the OK check tests
    // the text and not the index.
    EDT_Function_Result = EditableList(this, "EDT_Function_Result", {"void", "string", "int", "float", "bool", "array", "object", "mixed"});
    grid->addWidget(EDT_Function_Result, 1, 1);
    grid->addWidget(new QLabel(Q("Argumenty:"), this), 2, 0);
    EDT_Function_Args = LineEdit(this, "EDT_Function_Args");
    grid->addWidget(EDT_Function_Args, 2, 1);
    grid->addWidget(new QLabel(Q("Wspierana w wersjach PHP:"), this), 3, 0);
    EDT_Function_Support = LineEdit(this, "EDT_Function_Support");
    grid->addWidget(EDT_Function_Support, 3, 1);
    layout->addLayout(grid);
    DialogButtons(this, layout, 820, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    // Widens the dialog but keeps the height it has after PrepareFormLook.
    resize(520, height());
}

void TFRM_PHP_Editor_Function::SetFunctionName(const AnsiString& name) { EDT_Function_Name->setText(AnsiQ(name)); }
// Returns the name untrimmed. The OK check and both callers trim it themselves; a new caller has
// to do the same.
AnsiString TFRM_PHP_Editor_Function::GetFunctionName() const { return QAnsi(EDT_Function_Name->text()); }

void TFRM_PHP_Editor_Function::SetFunctionInfo(const language::TPhpDataFunctionInfo& info) {
    EDT_Function_Args->setText(AnsiQ(info.Arguments));
    EDT_Function_Result->setCurrentText(AnsiQ(info.ReturnType));
    // The field for supported PHP versions is kept in Description; GetFunctionInfo reads it back
    // into the same member.
    EDT_Function_Support->setText(AnsiQ(info.Description));
}

// Trims the three fields, so text made of spaces comes out empty and the OK check sees what would
// be stored.
language::TPhpDataFunctionInfo TFRM_PHP_Editor_Function::GetFunctionInfo() const {
    language::TPhpDataFunctionInfo info;
    info.Arguments = TrimText(QAnsi(EDT_Function_Args->text()));
    info.ReturnType = TrimText(QAnsi(EDT_Function_Result->currentText()));
    info.Description = TrimText(QAnsi(EDT_Function_Support->text()));
    return info;
}

// Checks in order: the name, the return type, then the separator. It stops at the first problem,
// so the user gets one message at a time.
bool TFRM_PHP_Editor_Function::Przycisk_OKClick() {
    if (TrimText(GetFunctionName()).empty()) {
        Refuse(this, "Musisz podać nazwę funkcji!");
        return false;
    }
    if (TrimText(QAnsi(EDT_Function_Result->currentText())).empty()) {
        Refuse(this,
               "Musisz podać typ rezultatu zwracanego przez funkcję!\r\n\r\nJeżeli funkcja nie zwraca żadnej wartości, wybierz "
               "\"void\".");
        return false;
    }
    // "#" separates the parts of the stored line: it cannot stand in them.
    const language::TPhpDataFunctionInfo info = GetFunctionInfo();
    // Applied to the trimmed values, the same ones the editor later stores. Example: arguments "a
    // # b" are refused, while "a, b" pass.
    if (info.ReturnType.find('#') != AnsiString::npos || info.Arguments.find('#') != AnsiString::npos) {
        Refuse(this, "Typ rezultatu i argumenty nie mogą zawierać znaku \"#\"!");
        return false;
    }
    return true;
}

namespace {

// The list's order of the four categories and the data's kinds.
constexpr int kGlobalKinds[] = {0, 2, 1, 3};

} // namespace

// Builds a page for globals and a page for functions. The two save differently: edits typed into a
// global wait for the save button or a question, while changes to functions and categories are
// written at once.
TFRM_PHP_Editor::TFRM_PHP_Editor(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_PHP_Editor");
    setWindowTitle(Q("Edytor pliku definicjnego PHP"));
    // Borrowed from the factory, possibly null; the handlers test it before use.
    data_ = language::TagDataFactory().GetPhpData();
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    layout->addWidget(tabs, 1);

    auto* globals = new QWidget;
    auto* gl = new QGridLayout(globals);
    gl->addWidget(new QLabel(Q("Kategorie:"), globals), 0, 0);
    LST_GlobalsGroups = new QComboBox(globals);
    LST_GlobalsGroups->setObjectName("LST_GlobalsGroups");
    // The order belongs to kGlobalKinds, which turns the row into the data's kind. Moving a
    // caption without its number would show one category under another's name.
    for (const char* c : {"Stałe PHP", "Zmienne serwera (Request)", "Zmienne serwera (Server)", "Zmienne PHP"})
        LST_GlobalsGroups->addItem(Q(c));
    gl->addWidget(LST_GlobalsGroups, 0, 1);
    gl->addWidget(new QLabel(Q("Elementy:"), globals), 1, 0, 1, 2);
    LST_Globals = new QTreeWidget(globals);
    LST_Globals->setObjectName("LST_Globals");
    LST_Globals->setHeaderLabels({Q("Nazwa"), Q("Typ wartości")});
    LST_Globals->setRootIsDecorated(false);
    // Sorted by name as rows change, so a row can move while its name is being typed. Handlers
    // therefore work with the current item, which stays the same object.
    LST_Globals->setSortingEnabled(true);
    LST_Globals->sortByColumn(0, Qt::AscendingOrder);
    gl->addWidget(LST_Globals, 2, 0, 1, 2);
    gl->addWidget(new QLabel(Q("Nazwa:"), globals), 3, 0);
    EDT_GlobalName = LineEdit(globals, "EDT_GlobalName");
    gl->addWidget(EDT_GlobalName, 3, 1);
    gl->addWidget(new QLabel(Q("Typ wartości:"), globals), 4, 0);
    EDT_GlobalResult = EditableList(globals, "EDT_GlobalResult", {"string", "int", "float", "bool", "array", "object"});
    gl->addWidget(EDT_GlobalResult, 4, 1);
    auto* gbar = new QHBoxLayout;
    BTN_Globals_Add = Button(globals, "BTN_Globals_Add", "Dodaj");
    BTN_Globals_Del = Button(globals, "BTN_Globals_Del", "Usuń");
    BTN_Globals_Save = Button(globals, "BTN_Globals_Save", "Zapisz");
    for (QPushButton* b : {BTN_Globals_Add, BTN_Globals_Del, BTN_Globals_Save}) gbar->addWidget(b);
    gbar->addStretch();
    gl->addLayout(gbar, 5, 0, 1, 2);
    tabs->addTab(globals, Q("Stałe i zmienne"));

    auto* functions = new QWidget;
    auto* fl = new QGridLayout(functions);
    fl->addWidget(new QLabel(Q("Kategorie funkcji:"), functions), 0, 0);
    fl->addWidget(new QLabel(Q("Funkcje w kategorii:"), functions), 0, 1);
    LST_FunctionsGroups = new QListWidget(functions);
    LST_FunctionsGroups->setObjectName("LST_FunctionsGroups");
    LSTB_Functions = new QListWidget(functions);
    LSTB_Functions->setObjectName("LSTB_Functions");
    fl->addWidget(LST_FunctionsGroups, 1, 0);
    fl->addWidget(LSTB_Functions, 1, 1);
    auto* cbar = new QHBoxLayout;
    BTN_Group_Add = Button(functions, "BTN_Group_Add", "Dodaj");
    BTN_Group_Del = Button(functions, "BTN_Group_Del", "Usuń");
    cbar->addWidget(BTN_Group_Add);
    cbar->addWidget(BTN_Group_Del);
    cbar->addStretch();
    fl->addLayout(cbar, 2, 0);
    auto* fbar = new QHBoxLayout;
    BTN_Function_Add = Button(functions, "BTN_Function_Add", "Dodaj");
    BTN_Function_Edit = Button(functions, "BTN_Function_Edit", "Edytuj");
    BTN_Function_Del = Button(functions, "BTN_Function_Del", "Usuń");
    for (QPushButton* b : {BTN_Function_Add, BTN_Function_Edit, BTN_Function_Del}) fbar->addWidget(b);
    fbar->addStretch();
    fl->addLayout(fbar, 2, 1);
    tabs->addTab(functions, Q("Funkcje"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = Button(this, "Przycisk_OK", "&Zamknij");
    QPushButton* help = Button(this, "Przycisk_Pomoc", "&Pomoc");
    bottom->addWidget(close);
    bottom->addWidget(help);
    layout->addLayout(bottom);

    connect(LST_GlobalsGroups, &QComboBox::currentIndexChanged, this, [this] { LST_GlobalsGroupsChange(); });
    connect(LST_Globals, &QTreeWidget::currentItemChanged, this, [this] { ShowGlobal(); });
    // textEdited fires for typing but not for setText, so ShowGlobal can fill this field without
    // marking the category as modified, and no guard is needed.
    connect(EDT_GlobalName, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (QTreeWidgetItem* item = LST_Globals->currentItem()) {
            item->setText(0, text);
            globalsModified_ = true;
        }
    });
    // currentTextChanged also fires when ShowGlobal sets the text, which is why this handler,
    // unlike the one for the name, has to test filling_.
    connect(EDT_GlobalResult, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (filling_) return;
        if (QTreeWidgetItem* item = LST_Globals->currentItem()) {
            item->setText(1, text);
            globalsModified_ = true;
        }
    });
    connect(BTN_Globals_Add, &QPushButton::clicked, this, [this] { BTN_Globals_AddClick(); });
    connect(BTN_Globals_Del, &QPushButton::clicked, this, [this] { BTN_Globals_DelClick(); });
    connect(BTN_Globals_Save, &QPushButton::clicked, this, [this] { StoreGlobals(); });
    // Choosing a category reloads its functions; FillFunctionGroups also calls the same handler
    // directly.
    connect(LST_FunctionsGroups, &QListWidget::currentItemChanged, this, [this] { LST_FunctionsGroupsClick(); });
    connect(LSTB_Functions, &QListWidget::currentItemChanged, this, [this] { UpdateFunctionButtons(); });
    connect(LSTB_Functions, &QListWidget::itemDoubleClicked, this, [this] { BTN_Function_EditClick(); });
    connect(BTN_Group_Add, &QPushButton::clicked, this, [this] { BTN_Group_AddClick(); });
    connect(BTN_Group_Del, &QPushButton::clicked, this, [this] { BTN_Group_DelClick(); });
    connect(BTN_Function_Add, &QPushButton::clicked, this, [this] { BTN_Function_AddClick(); });
    connect(BTN_Function_Edit, &QPushButton::clicked, this, [this] { BTN_Function_EditClick(); });
    connect(BTN_Function_Del, &QPushButton::clicked, this, [this] { BTN_Function_DelClick(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(810); });

    // The combo box is already at row 0 from its first item, so moving to row 1 sends the change
    // signal that loads the first category. Setting it to 0 here would send nothing and leave the
    // list unfilled.
    LST_GlobalsGroups->setCurrentIndex(1);
    FillFunctionGroups();
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(820, 560);
}

// Turns the chosen row into the data's kind: row 1 gives 2, row 2 gives 1, and rows 0 and 3 map to
// themselves. Without a selection the result is -1, which callers treat as nothing to show or
// store.
int TFRM_PHP_Editor::Kind() const {
    const int i = LST_GlobalsGroups->currentIndex();
    return i >= 0 && i < 4 ? kGlobalKinds[i] : -1;
}

// Leaves one category and loads another. The combo box has already changed when this runs, but the
// list still holds the old rows, so the old category is known from shownKind_ and not from Kind().
void TFRM_PHP_Editor::LST_GlobalsGroupsChange() {
    // The question belongs to the category being left.
    if (globalsModified_ && shownKind_ >= 0) {
        if (foundation::AskQuestionDlg("", "Dokonałeś zmian w bieżącej kategorii.\r\n\r\nCzy chcesz je zapisać?",
                                       foundation::kAskYesNo, this) == 1) {
            const int now = shownKind_;
            // Gathers the old rows as "name=type" before the list is cleared below. StoreGlobals
            // cannot be used here, because it asks Kind() and would write them to the new
            // category.
            std::vector<AnsiString> lines;
            for (int i = 0; i < LST_Globals->topLevelItemCount(); ++i)
                lines.push_back(QAnsi(LST_Globals->topLevelItem(i)->text(0)) + "=" + QAnsi(LST_Globals->topLevelItem(i)->text(1)));
            if (data_) {
                data_->SetVariableEntries(now, lines);
                Save();
            }
        }
    }
    // Reset after either answer; declined edits vanish with the rows when the list is cleared.
    globalsModified_ = false;
    const int kind = Kind();
    shownKind_ = kind;
    // Without data or a valid category the whole input area is switched off and the list stays
    // empty.
    const bool on = kind >= 0 && data_;
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Globals, BTN_Globals_Add, BTN_Globals_Del, BTN_Globals_Save,
                                                      EDT_GlobalName, EDT_GlobalResult})
        w->setEnabled(on);
    filling_ = true;
    LST_Globals->clear();
    if (on) {
        std::vector<AnsiString> lines;
        data_->GetVariableEntries(kind, lines);
        for (const AnsiString& line : lines) {
            // Split at the first "=", so a type may itself contain that sign: "X=a=b" gives "X"
            // and "a=b". A line without "=" gives the whole line as name and an empty type.
            const size_t eq = line.find('=');
            new QTreeWidgetItem(LST_Globals, {AnsiQ(line.substr(0, eq)), AnsiQ(eq == AnsiString::npos ? AnsiString() : line.substr(eq + 1))});
        }
    }
    filling_ = false;
    // Called directly so that the fields are emptied even if clearing and filling the list sent no
    // change signal; it also settles whether they are enabled.
    ShowGlobal();
}

// Copies the current row into the two fields, or empties and disables them when there is none.
// filling_ stops the type's handler from writing the text straight back and marking the category
// as modified.
void TFRM_PHP_Editor::ShowGlobal() {
    QTreeWidgetItem* item = LST_Globals->currentItem();
    filling_ = true;
    EDT_GlobalName->setEnabled(item != nullptr);
    EDT_GlobalResult->setEnabled(item != nullptr);
    EDT_GlobalName->setText(item ? item->text(0) : QString());
    EDT_GlobalResult->setCurrentText(item ? item->text(1) : QString());
    filling_ = false;
}

// Writes the data and then tells the owner. Failures are shown here and not passed on, so callers
// cannot tell a failed save from a good one. data_ must not be null; callers check it.
void TFRM_PHP_Editor::Save() {
    try {
        data_->Save();
        // Runs after a successful save only, and just when a callback was set.
        if (OnSaved) OnSaved();
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
    }
}

// Replaces the chosen category's entries with the rows now in the list, then saves. Used by the
// save button and after adding or deleting a row.
void TFRM_PHP_Editor::StoreGlobals() {
    if (!data_ || Kind() < 0) return;
    std::vector<AnsiString> lines;
    for (int i = 0; i < LST_Globals->topLevelItemCount(); ++i)
        lines.push_back(QAnsi(LST_Globals->topLevelItem(i)->text(0)) + "=" + QAnsi(LST_Globals->topLevelItem(i)->text(1)));
    try {
        data_->SetVariableEntries(Kind(), lines);
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
        // globalsModified_ stays as it was, so the edits are still known to be unsaved.
        return;
    }
    Save();
    globalsModified_ = false;
}

// Adds a global of type "string" and stores the whole category at once. Edits typed into other
// rows and not yet saved are stored along with it.
void TFRM_PHP_Editor::BTN_Globals_AddClick() {
    if (!data_) return;
    AnsiString name;
    if (!app::AskText(A("Podaj nazwę nowej pozycji:"), A("Podaj nazwę:"), name, this)) return;
    name = TrimText(name);
    if (name.empty()) return;
    auto* item = new QTreeWidgetItem(LST_Globals, {AnsiQ(name), QStringLiteral("string")});
    // Makes the new row current so that its name and type can be edited right away.
    LST_Globals->setCurrentItem(item);
    StoreGlobals();
    ShowGlobal();
}

void TFRM_PHP_Editor::BTN_Globals_DelClick() {
    // Deleting a null pointer does nothing, so no row needs to be current. The item removes itself
    // from the tree, and StoreGlobals then writes the rows that are left.
    delete LST_Globals->currentItem();
    StoreGlobals();
    ShowGlobal();
}

// The list shows captions, while the data works with ids kept in the item's user data. An empty
// result means that no category is chosen.
AnsiString TFRM_PHP_Editor::SelectedGroupId() const {
    QListWidgetItem* item = LST_FunctionsGroups->currentItem();
    return item ? QAnsi(item->data(Qt::UserRole).toString()) : AnsiString();
}

// Rebuilds the categories from the data, sorts them by caption and selects the earlier one again
// if it still exists.
void TFRM_PHP_Editor::FillFunctionGroups() {
    // Has to be read before clear(), which destroys the item holding the id.
    const AnsiString selected = SelectedGroupId();
    LST_FunctionsGroups->clear();
    if (data_) {
        std::vector<AnsiString> ids;
        data_->GetFunctionGroups(ids);
        for (const AnsiString& id : ids) {
            auto* item = new QListWidgetItem(AnsiQ(language::TPhpData::GetGroupCaption(id)), LST_FunctionsGroups);
            item->setData(Qt::UserRole, AnsiQ(id));
        }
        LST_FunctionsGroups->sortItems();
        for (int i = 0; i < LST_FunctionsGroups->count(); ++i)
            if (QAnsi(LST_FunctionsGroups->item(i)->data(Qt::UserRole).toString()) == selected) LST_FunctionsGroups->setCurrentRow(i);
    }
    // Needed when no category was reselected: the function list must then be emptied and the
    // buttons updated without waiting for a signal.
    LST_FunctionsGroupsClick();
}

void TFRM_PHP_Editor::LST_FunctionsGroupsClick() {
    BTN_Group_Del->setEnabled(LST_FunctionsGroups->currentItem() != nullptr);
    FillFunctions();
}

// Reloads the functions of the chosen category and restores the selection by name. Without data or
// a category the list ends up empty.
void TFRM_PHP_Editor::FillFunctions() {
    // A copy of the text and not the item, because clear() deletes the item.
    const QString selected = LSTB_Functions->currentItem() ? LSTB_Functions->currentItem()->text() : QString();
    LSTB_Functions->clear();
    const AnsiString group = SelectedGroupId();
    if (data_ && !group.empty()) {
        std::vector<AnsiString> names;
        data_->GetFunctionNames(group, false, names);
        for (const AnsiString& n : names) LSTB_Functions->addItem(AnsiQ(n));
        const QList<QListWidgetItem*> found = LSTB_Functions->findItems(selected, Qt::MatchExactly);
        if (!found.isEmpty()) LSTB_Functions->setCurrentItem(found.front());
    }
    // Called in both cases, so the buttons also match an emptied list.
    UpdateFunctionButtons();
}

// Adding needs a chosen category; editing and deleting need a chosen function.
void TFRM_PHP_Editor::UpdateFunctionButtons() {
    BTN_Function_Add->setEnabled(LST_FunctionsGroups->currentItem() != nullptr);
    BTN_Function_Edit->setEnabled(LSTB_Functions->currentItem() != nullptr);
    BTN_Function_Del->setEnabled(LSTB_Functions->currentItem() != nullptr);
}

void TFRM_PHP_Editor::BTN_Group_AddClick() {
    if (!data_) return;
    AnsiString name;
    if (!app::AskText(A("Utwórz nową kategorię"), A("Podaj nazwę nowej kategorii funkcji:"), name, this)) return;
    name = TrimText(name);
    if (name.empty()) return;
    // Compares with the captions on view, ignoring case, as those are what the user can tell
    // apart.
    for (int i = 0; i < LST_FunctionsGroups->count(); ++i)
        if (SameTextNoCase(QAnsi(LST_FunctionsGroups->item(i)->text()), name)) {
            Refuse(this, "Kategoria o tej nazwie już istnieje!");
            return;
        }
    data_->AddFunctionGroup(name);
    Save();
    // Rebuilding keeps the earlier category selected; the new one is listed but not selected.
    FillFunctionGroups();
}

// Deletes a category after asking, with a warning that its functions go too.
void TFRM_PHP_Editor::BTN_Group_DelClick() {
    QListWidgetItem* item = LST_FunctionsGroups->currentItem();
    if (!item || !data_) return;
    if (foundation::AskQuestionDlg("",
                                   Fill("Czy na pewno chcesz usunąć kategorię funkcji \"%s\"?\r\n\r\nSpowoduje to usunięcie również "
                                        "wszystkich funkcji należących do tej kategorii!",
                                        QAnsi(item->text())),
                                   foundation::kAskYesNo, this) != 1)
        return;
    data_->DeleteFunctionGroup(SelectedGroupId());
    Save();
    // The deleted id no longer matches a row, so nothing is reselected and the function list is
    // emptied.
    FillFunctionGroups();
}

// Adds a function to the chosen category. The name is trimmed here because the dialog returns it
// as typed.
void TFRM_PHP_Editor::BTN_Function_AddClick() {
    const AnsiString group = SelectedGroupId();
    if (!data_ || group.empty()) return;
    TFRM_PHP_Editor_Function dialog(this);
    dialog.setWindowTitle(Q("Nowa funckja PHP"));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    data_->WriteFunction(group, TrimText(dialog.GetFunctionName()), dialog.GetFunctionInfo());
    // Refilled from data_ in memory, so the list shows the new function before the file is
    // written.
    FillFunctions();
    Save();
}

// Edits a function in place or under a new name. Also reached by a double click, so it checks the
// selection itself and does not count on the button being disabled.
void TFRM_PHP_Editor::BTN_Function_EditClick() {
    QListWidgetItem* item = LSTB_Functions->currentItem();
    const AnsiString group = SelectedGroupId();
    if (!data_ || !item || group.empty()) return;
    const AnsiString old = QAnsi(item->text());
    // The function as the selected category holds it (another category may hold the name too).
    language::TPhpDataFunctionInfo info;
    data_->ReadFunction(group, old, info);
    TFRM_PHP_Editor_Function dialog(this);
    dialog.SetFunctionName(old);
    dialog.SetFunctionInfo(info);
    if (platform::RunModal(dialog) == QDialog::Accepted) {
        const AnsiString name = TrimText(dialog.GetFunctionName());
        // FillFunctions restores the selection by the row's text. Setting the new name first makes
        // it select the renamed function; with the old text it would find nothing.
        item->setText(AnsiQ(name));
        // A new name would otherwise leave the function under both names. A change of case alone
        // skips the deletion and goes straight to the write.
        if (!SameTextNoCase(name, old)) data_->DeleteFunction(group, old);
        data_->WriteFunction(group, name, dialog.GetFunctionInfo());
        FillFunctions();
    }
    Save();
}

// Removes the chosen function from the chosen category alone, after asking.
void TFRM_PHP_Editor::BTN_Function_DelClick() {
    QListWidgetItem* item = LSTB_Functions->currentItem();
    if (!data_ || !item) return;
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć wskazaną funkcję?", foundation::kAskYesNo, this) != 1) return;
    data_->DeleteFunction(SelectedGroupId(), QAnsi(item->text()));
    FillFunctions();
    Save();
}

// Asks before closing with unsaved globals. Unlike the CSS editor it does not offer to save: yes
// drops the edits, and another answer keeps the dialog open.
void TFRM_PHP_Editor::done(int result) {
    if (globalsModified_ &&
        foundation::AskQuestionDlg("", "Zmiany w kategorii zmiennych/stałych nie zostały zapisane.\r\n\r\nCzy na pewno chcesz kontynuować?",
                                   foundation::kAskYesNo, this) != 1)
        return;
    // The user has accepted the loss, so the flag is cleared and closing does not ask twice.
    globalsModified_ = false;
    QDialog::done(result);
}

// ==== scripts

namespace {

// Suggestions shared by the type fields of the global and member dialogs; other names can be typed
// there.
constexpr std::initializer_list<const char*> kTypeNames = {"Array", "Boolean", "Date", "Function", "Number", "Object", "String"};

// Radio buttons with the same parent exclude each other by default in Qt, so a pair made here
// needs no button group.
QRadioButton* Radio(QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(Q(caption), parent);
    r->setObjectName(name);
    return r;
}

} // namespace

TFRM_ScriptDefEditor_Global::TFRM_ScriptDefEditor_Global(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Global");
    setWindowTitle(Q("Element języka skryptowego"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Q("Nazwa własności:"), this), 0, 0);
    EDT_Global_Name = LineEdit(this, "EDT_Global_Name");
    g->addWidget(EDT_Global_Name, 0, 1);
    RAD_Global_Kind_Method = Radio(this, "RAD_Global_Kind_Method", "metoda");
    RAD_Global_Kind_Property = Radio(this, "RAD_Global_Kind_Property", "właściwość");
    // Set before the toggled connection below. The arguments field starts enabled, which already
    // fits a method, so no signal is needed.
    RAD_Global_Kind_Method->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RAD_Global_Kind_Method);
    kinds->addWidget(RAD_Global_Kind_Property);
    g->addLayout(kinds, 1, 1);
    g->addWidget(new QLabel(Q("Typ rezultatu:"), this), 2, 0);
    EDT_Global_Type = EditableList(this, "EDT_Global_Type", kTypeNames);
    g->addWidget(EDT_Global_Type, 2, 1);
    auto* argsLabel = new QLabel(Q("Argumenty:"), this);
    g->addWidget(argsLabel, 3, 0);
    EDT_Global_Args = LineEdit(this, "EDT_Global_Args");
    g->addWidget(EDT_Global_Args, 3, 1);
    g->addWidget(new QLabel(Q("Opis:"), this), 4, 0);
    EDT_Global_Description = LineEdit(this, "EDT_Global_Description");
    g->addWidget(EDT_Global_Description, 4, 1);
    g->addWidget(new QLabel(Q("Wsparcie w wersjach języka:"), this), 5, 0);
    EDT_Global_Support = LineEdit(this, "EDT_Global_Support");
    g->addWidget(EDT_Global_Support, 5, 1);
    layout->addLayout(g);
    // Only a method takes arguments. Turning the field off does not clear it, so switching to
    // property and back keeps what was typed.
    connect(RAD_Global_Kind_Method, &QRadioButton::toggled, this, [this, argsLabel](bool on) {
        EDT_Global_Args->setEnabled(on);
        argsLabel->setEnabled(on);
    });
    DialogButtons(this, layout, 940, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(520, height());
}

void TFRM_ScriptDefEditor_Global::SetGlobalName(const AnsiString& name) { EDT_Global_Name->setText(AnsiQ(name)); }
// Trims, so the callers and the OK check see the same name and a name of spaces counts as empty.
AnsiString TFRM_ScriptDefEditor_Global::GetGlobalName() const { return TrimText(QAnsi(EDT_Global_Name->text())); }

// Fills the dialog from a stored global. Kind 0 ticks method and other values tick property, the
// reverse of the member dialog.
void TFRM_ScriptDefEditor_Global::SetGlobalInfo(const language::TScriptDataGlobalInfo& info) {
    (info.Kind == 0 ? RAD_Global_Kind_Method : RAD_Global_Kind_Property)->setChecked(true);
    EDT_Global_Type->setCurrentText(AnsiQ(info.Type));
    EDT_Global_Args->setText(AnsiQ(info.Arguments));
    EDT_Global_Description->setText(AnsiQ(info.Description));
    EDT_Global_Support->setText(AnsiQ(info.Support));
}

// Reads the fields back, trimmed. The arguments are read whether or not their field is enabled.
language::TScriptDataGlobalInfo TFRM_ScriptDefEditor_Global::GetGlobalInfo() const {
    language::TScriptDataGlobalInfo info;
    info.Kind = RAD_Global_Kind_Method->isChecked() ? 0 : 1;
    info.Type = TrimText(QAnsi(EDT_Global_Type->currentText()));
    info.Arguments = TrimText(QAnsi(EDT_Global_Args->text()));
    info.Description = TrimText(QAnsi(EDT_Global_Description->text()));
    info.Support = TrimText(QAnsi(EDT_Global_Support->text()));
    return info;
}

// Requires a name and nothing else; type, arguments, description and support may stay empty.
bool TFRM_ScriptDefEditor_Global::Przycisk_OKClick() {
    if (!GetGlobalName().empty()) return true;
    Refuse(this, "Musisz podać nazwę funkcji!");
    return false;
}

TFRM_ScriptDefEditor_Type::TFRM_ScriptDefEditor_Type(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Type");
    setWindowTitle(Q("Właściwości typu obiektowego"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Q("Nazwa typu:"), this), 0, 0);
    EDT_Type_Name = LineEdit(this, "EDT_Type_Name");
    g->addWidget(EDT_Type_Name, 0, 1);
    g->addWidget(new QLabel(Q("Opis:"), this), 1, 0);
    EDT_Type_Description = LineEdit(this, "EDT_Type_Description");
    g->addWidget(EDT_Type_Description, 1, 1);
    g->addWidget(new QLabel(Q("Wsparcie w wersjach języka:"), this), 2, 0, Qt::AlignTop);
    // A multi-line field, as a type's support text may span several lines; the other dialogs use a
    // single line.
    EDT_Type_Support = new QPlainTextEdit(this);
    EDT_Type_Support->setObjectName("EDT_Type_Support");
    g->addWidget(EDT_Type_Support, 2, 1);
    layout->addLayout(g);
    DialogButtons(this, layout, 970, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

void TFRM_ScriptDefEditor_Type::SetTypeName(const AnsiString& name) { EDT_Type_Name->setText(AnsiQ(name)); }
AnsiString TFRM_ScriptDefEditor_Type::GetTypeName() const { return TrimText(QAnsi(EDT_Type_Name->text())); }
// Read-only and not disabled, so the name can still be selected and copied.
void TFRM_ScriptDefEditor_Type::SetTypeNameEditable(bool editable) { EDT_Type_Name->setReadOnly(!editable); }

void TFRM_ScriptDefEditor_Type::SetTypeInfo(const language::TScriptObjectTypeInfo& info) {
    EDT_Type_Description->setText(AnsiQ(info.Description));
    EDT_Type_Support->setPlainText(AnsiQ(info.Support));
}

language::TScriptObjectTypeInfo TFRM_ScriptDefEditor_Type::GetTypeInfo() const {
    language::TScriptObjectTypeInfo info;
    info.Description = TrimText(QAnsi(EDT_Type_Description->text()));
    // The widget returns lines divided by a bare "\n" while the data uses "\r\n", so "1.0\n2.0"
    // becomes "1.0\r\n2.0". Trimming comes last and removes line breaks left at the end.
    info.Support = TrimText(QAnsi(EDT_Type_Support->toPlainText().replace('\n', "\r\n")));
    return info;
}

// Also runs when the name is read-only; it then passes as long as the name set by the caller is
// not blank.
bool TFRM_ScriptDefEditor_Type::Przycisk_OKClick() {
    if (!GetTypeName().empty()) return true;
    Refuse(this, "Wprowadź nazwę typu!");
    return false;
}

TFRM_ScriptDefEditor_Property::TFRM_ScriptDefEditor_Property(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Property");
    setWindowTitle(Q("Właściwość lub metoda"));
    auto* layout = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Q("Nazwa własności:"), this), 0, 0);
    EDT_Property_Name = LineEdit(this, "EDT_Property_Name");
    g->addWidget(EDT_Property_Name, 0, 1);
    RAD_Property_Kind_Method = Radio(this, "RAD_Property_Kind_Method", "metoda");
    RAD_Property_Kind_Property = Radio(this, "RAD_Property_Kind_Property", "właściwość");
    RAD_Property_Kind_Method->setChecked(true);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(RAD_Property_Kind_Method);
    kinds->addWidget(RAD_Property_Kind_Property);
    g->addLayout(kinds, 1, 1);
    g->addWidget(new QLabel(Q("Typ rezultatu:"), this), 2, 0);
    EDT_Property_Type = EditableList(this, "EDT_Property_Type", kTypeNames);
    g->addWidget(EDT_Property_Type, 2, 1);
    g->addWidget(new QLabel(Q("Typ rezultatu tablicy:"), this), 3, 0);
    // The type of the elements when the result is a collection. Filling it in is what makes
    // ReloadMembers list the member as one.
    EDT_Property_TypeOfItem = EditableList(this, "EDT_Property_TypeOfItem", kTypeNames);
    g->addWidget(EDT_Property_TypeOfItem, 3, 1);
    auto* argsLabel = new QLabel(Q("Argumenty:"), this);
    g->addWidget(argsLabel, 4, 0);
    EDT_Property_Args = LineEdit(this, "EDT_Property_Args");
    g->addWidget(EDT_Property_Args, 4, 1);
    g->addWidget(new QLabel(Q("Opis:"), this), 5, 0);
    EDT_Property_Description = LineEdit(this, "EDT_Property_Description");
    g->addWidget(EDT_Property_Description, 5, 1);
    g->addWidget(new QLabel(Q("Wsparcie w wersjach języka:"), this), 6, 0);
    EDT_Property_Support = LineEdit(this, "EDT_Property_Support");
    g->addWidget(EDT_Property_Support, 6, 1);
    CHK_Property_Internal = new QCheckBox(Q("do użytku wewnętrznego"), this);
    CHK_Property_Internal->setObjectName("CHK_Property_Internal");
    CHK_Property_Deprecated = new QCheckBox(Q("deprecated"), this);
    CHK_Property_Deprecated->setObjectName("CHK_Property_Deprecated");
    CHK_Property_Static = new QCheckBox(Q("statyczny"), this);
    CHK_Property_Static->setObjectName("CHK_Property_Static");
    auto* flags = new QHBoxLayout;
    for (QCheckBox* c : {CHK_Property_Internal, CHK_Property_Deprecated, CHK_Property_Static}) flags->addWidget(c);
    g->addLayout(flags, 7, 1);
    layout->addLayout(g);
    // As in the global dialog, arguments belong to methods; the field is switched off for a
    // property but keeps its text.
    connect(RAD_Property_Kind_Method, &QRadioButton::toggled, this, [this, argsLabel](bool on) {
        EDT_Property_Args->setEnabled(on);
        argsLabel->setEnabled(on);
    });
    DialogButtons(this, layout, 950, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(560, height());
}

void TFRM_ScriptDefEditor_Property::SetMemberName(const AnsiString& name) { EDT_Property_Name->setText(AnsiQ(name)); }
AnsiString TFRM_ScriptDefEditor_Property::GetMemberName() const { return TrimText(QAnsi(EDT_Property_Name->text())); }

// Fills the dialog from a stored member. Here 1 means method and other values mean property, so
// the test must not be copied from the global dialog.
void TFRM_ScriptDefEditor_Property::SetMemberInfo(const language::TScriptObjectPropertyInfo& info) {
    (info.Kind == 1 ? RAD_Property_Kind_Method : RAD_Property_Kind_Property)->setChecked(true);
    EDT_Property_Type->setCurrentText(AnsiQ(info.Type));
    EDT_Property_TypeOfItem->setCurrentText(AnsiQ(info.TypeOfItem));
    EDT_Property_Args->setText(AnsiQ(info.Arguments));
    EDT_Property_Description->setText(AnsiQ(info.Description));
    // Support is stored as lines but edited in a single-line field, so it is turned into a comma
    // list here and back into lines in GetMemberInfo.
    EDT_Property_Support->setText(AnsiQ(VersionLinesToCommas(info.Support)));
    CHK_Property_Internal->setChecked(info.Internal);
    CHK_Property_Deprecated->setChecked(info.Deprecated);
    CHK_Property_Static->setChecked(info.Static);
}

language::TScriptObjectPropertyInfo TFRM_ScriptDefEditor_Property::GetMemberInfo() const {
    language::TScriptObjectPropertyInfo info;
    // The counterpart of the test in SetMemberInfo: 1 for a method, 0 for a property.
    info.Kind = RAD_Property_Kind_Method->isChecked() ? 1 : 0;
    info.Type = TrimText(QAnsi(EDT_Property_Type->currentText()));
    info.TypeOfItem = TrimText(QAnsi(EDT_Property_TypeOfItem->currentText()));
    info.Arguments = TrimText(QAnsi(EDT_Property_Args->text()));
    info.Description = TrimText(QAnsi(EDT_Property_Description->text()));
    // Trimmed before the conversion, so that spaces around the whole input do not end up in the
    // first or last line.
    info.Support = VersionCommasToLines(TrimText(QAnsi(EDT_Property_Support->text())));
    info.Internal = CHK_Property_Internal->isChecked();
    info.Deprecated = CHK_Property_Deprecated->isChecked();
    info.Static = CHK_Property_Static->isChecked();
    return info;
}

// Only the name is required, since the data addresses a member by its type and name.
bool TFRM_ScriptDefEditor_Property::Przycisk_OKClick() {
    if (!GetMemberName().empty()) return true;
    Refuse(this, "Musisz wpisać nazwę własności!");
    return false;
}

// Edits a list of object and type pairs in place: the two fields below the list change the current
// row as the user types. Nothing reaches the data from here; the caller takes the rows through
// GetRootRows after OK.
TFRM_ScriptDefEditor_Root::TFRM_ScriptDefEditor_Root(QWidget* parent) : QDialog(parent) {
    setObjectName("FRM_ScriptDefEditor_Root");
    setWindowTitle(Q("Globalne obiekty i typy"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    BTN_Root_Add = Button(this, "BTN_Root_Add", "Dodaj");
    BTN_Root_Del = Button(this, "BTN_Root_Del", "Usuń");
    bar->addWidget(BTN_Root_Add);
    bar->addWidget(BTN_Root_Del);
    bar->addStretch();
    layout->addLayout(bar);
    LST_Root = new QTreeWidget(this);
    LST_Root->setObjectName("LST_Root");
    LST_Root->setHeaderLabels({Q("Nazwa obiektu"), Q("Typ")});
    LST_Root->setRootIsDecorated(false);
    layout->addWidget(LST_Root);
    auto* g = new QGridLayout;
    g->addWidget(new QLabel(Q("Nazwa obiektu:"), this), 0, 0);
    EDT_Root_Name = LineEdit(this, "EDT_Root_Name");
    g->addWidget(EDT_Root_Name, 0, 1);
    g->addWidget(new QLabel(Q("Typ:"), this), 1, 0);
    EDT_Root_Type = new QComboBox(this);
    EDT_Root_Type->setObjectName("EDT_Root_Type");
    EDT_Root_Type->setEditable(true);
    g->addWidget(EDT_Root_Type, 1, 1);
    layout->addLayout(g);
    BTN_Root_Del->setEnabled(false);
    // Copies the new current row into the fields. filling_ covers both calls; otherwise the type's
    // handler would run in the middle of the update and treat it as input.
    connect(LST_Root, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        filling_ = true;
        EDT_Root_Name->setText(item ? item->text(0) : QString());
        EDT_Root_Type->setCurrentText(item ? item->text(1) : QString());
        filling_ = false;
        BTN_Root_Del->setEnabled(item != nullptr);
    });
    connect(EDT_Root_Name, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (QTreeWidgetItem* item = LST_Root->currentItem(); item && !filling_) item->setText(0, t);
    });
    // Fires for typing, for choosing from the list and for changes by code, hence the test of
    // filling_. Without a current row the text just waits for the add button.
    connect(EDT_Root_Type, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        if (QTreeWidgetItem* item = LST_Root->currentItem(); item && !filling_) item->setText(1, t);
    });
    connect(BTN_Root_Add, &QPushButton::clicked, this, [this] { BTN_Root_AddClick(); });
    connect(BTN_Root_Del, &QPushButton::clicked, this, [this] { BTN_Root_DelClick(); });
    DialogButtons(this, layout, 960, [this] { return Przycisk_OKClick(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(520, 480);
}

// Takes "name=type" rows and splits them at the first "=", so "window=Window" gives "window" and
// "Window". A row without "=" gets an empty type, which the OK check will not accept until it is
// filled in.
void TFRM_ScriptDefEditor_Root::SetRootRows(const std::vector<AnsiString>& rows) {
    LST_Root->clear();
    for (const AnsiString& row : rows) {
        const size_t eq = row.find('=');
        new QTreeWidgetItem(LST_Root, {AnsiQ(row.substr(0, eq)), AnsiQ(eq == AnsiString::npos ? AnsiString() : row.substr(eq + 1))});
    }
}

// Joins the rows again in the form SetRootRows takes, in list order and without trimming.
std::vector<AnsiString> TFRM_ScriptDefEditor_Root::GetRootRows() const {
    std::vector<AnsiString> rows;
    for (int i = 0; i < LST_Root->topLevelItemCount(); ++i)
        rows.push_back(QAnsi(LST_Root->topLevelItem(i)->text(0)) + "=" + QAnsi(LST_Root->topLevelItem(i)->text(1)));
    return rows;
}

// Offers the known types in the drop-down. filling_ is set because clearing and adding items
// change the combo box's text, which would otherwise be written into the current row.
void TFRM_ScriptDefEditor_Root::SetTypeNames(const std::vector<AnsiString>& names) {
    filling_ = true;
    EDT_Root_Type->clear();
    for (const AnsiString& n : names) EDT_Root_Type->addItem(AnsiQ(n));
    // The first added item becomes current by itself; this leaves the field empty until a row is
    // chosen.
    EDT_Root_Type->setCurrentIndex(-1);
    filling_ = false;
}

// Appends a row from the two fields, both of which have to hold more than spaces. `return
// Refuse(...)` is allowed because both functions return void.
void TFRM_ScriptDefEditor_Root::BTN_Root_AddClick() {
    if (EDT_Root_Name->text().trimmed().isEmpty()) return Refuse(this, "Wpisz nazwę obiektu!");
    if (EDT_Root_Type->currentText().trimmed().isEmpty()) return Refuse(this, "Wybierz typ obiektu!");
    auto* item = new QTreeWidgetItem(LST_Root, {EDT_Root_Name->text(), EDT_Root_Type->currentText()});
    filling_ = true;
    LST_Root->setCurrentItem(item);
    filling_ = false;
}

// Does nothing without a current row. The row that becomes current afterwards reaches the fields
// through currentItemChanged.
void TFRM_ScriptDefEditor_Root::BTN_Root_DelClick() { delete LST_Root->currentItem(); }

bool TFRM_ScriptDefEditor_Root::Przycisk_OKClick() {
    // The add button checks new rows, but later typing can blank a row in place, so the whole list
    // is checked again here. An empty list passes.
    for (int i = 0; i < LST_Root->topLevelItemCount(); ++i)
        if (LST_Root->topLevelItem(i)->text(0).trimmed().isEmpty() || LST_Root->topLevelItem(i)->text(1).trimmed().isEmpty()) {
            Refuse(this, "Nie wszystkie pola zostały wypełnione!");
            return false;
        }
    return true;
}

// Builds a page for the globals of a script language and a page for object types with their
// members. Data objects are not kept: Language() and ObjectSet() look them up by the chosen entry
// when needed.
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
    // These texts are passed unchanged to GetScriptData, so they are lookup keys as well as
    // captions.
    LST_Languages->addItems({"JavaScript", "VBScript"});
    lg->addWidget(LST_Languages);
    LST_Globals = new QTreeWidget(langPage);
    LST_Globals->setObjectName("LST_Globals");
    LST_Globals->setHeaderLabels({Q("Nazwa"), Q("Opis")});
    LST_Globals->setRootIsDecorated(false);
    LST_Globals->setSortingEnabled(true);
    LST_Globals->sortByColumn(0, Qt::AscendingOrder);
    lg->addWidget(LST_Globals);
    auto* gbar = new QHBoxLayout;
    BTN_Globals_Add = Button(langPage, "BTN_Globals_Add", "Dodaj");
    BTN_Globals_Edit = Button(langPage, "BTN_Globals_Edit", "Edytuj");
    BTN_Globals_Del = Button(langPage, "BTN_Globals_Del", "Usuń");
    for (QPushButton* b : {BTN_Globals_Add, BTN_Globals_Edit, BTN_Globals_Del}) gbar->addWidget(b);
    gbar->addStretch();
    lg->addLayout(gbar);
    pages->addTab(langPage, Q("Języki skryptowe"));

    auto* typePage = new QWidget;
    auto* tg = new QGridLayout(typePage);
    tg->addWidget(new QLabel(Q("Grupa obiektów:"), typePage), 0, 0);
    LST_ObjFiles = new QComboBox(typePage);
    LST_ObjFiles->setObjectName("LST_ObjFiles");
    // Also keys, here for GetScriptObjectData; changing an entry changes which data set is asked
    // for.
    LST_ObjFiles->addItems({"ASP", "JS-core", "JS-html", "JS-regexp", "NodeJS", "React", "AngularJS", "Angular", "VueJS"});
    tg->addWidget(LST_ObjFiles, 0, 1);
    BTN_RootObjects = Button(typePage, "BTN_RootObjects", "⚙");
    BTN_RootObjects->setToolTip(Q("Globalne obiekty i typy"));
    tg->addWidget(BTN_RootObjects, 0, 2);
    tg->addWidget(new QLabel(Q("Lista typów:"), typePage), 1, 0);
    tg->addWidget(new QLabel(Q("Właściwości i metody wybranego:"), typePage), 1, 1);
    LST_Types = new QListWidget(typePage);
    LST_Types->setObjectName("LST_Types");
    LST_Types->setSortingEnabled(true);
    LST_Properties = new QListWidget(typePage);
    LST_Properties->setObjectName("LST_Properties");
    LST_Properties->setSortingEnabled(true);
    tg->addWidget(LST_Types, 2, 0);
    tg->addWidget(LST_Properties, 2, 1, 1, 2);
    auto* tbar = new QHBoxLayout;
    BTN_Types_Add = Button(typePage, "BTN_Types_Add", "Dodaj");
    BTN_Types_Edit = Button(typePage, "BTN_Types_Edit", "Edytuj");
    BTN_Types_Del = Button(typePage, "BTN_Types_Del", "Usuń");
    for (QPushButton* b : {BTN_Types_Add, BTN_Types_Edit, BTN_Types_Del}) tbar->addWidget(b);
    tbar->addStretch();
    tg->addLayout(tbar, 3, 0);
    auto* pbar = new QHBoxLayout;
    BTN_Properties_Add = Button(typePage, "BTN_Properties_Add", "Dodaj");
    BTN_Properties_Edit = Button(typePage, "BTN_Properties_Edit", "Edytuj");
    BTN_Properties_Del = Button(typePage, "BTN_Properties_Del", "Usuń");
    for (QPushButton* b : {BTN_Properties_Add, BTN_Properties_Edit, BTN_Properties_Del}) pbar->addWidget(b);
    pbar->addStretch();
    tg->addLayout(pbar, 3, 1, 1, 2);
    pages->addTab(typePage, Q("Typy obiektowe"));

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    QPushButton* close = Button(this, "Przycisk_OK", "&Zamknij");
    QPushButton* help = Button(this, "Przycisk_Pomoc", "&Pomoc");
    bottom->addWidget(close);
    bottom->addWidget(help);
    layout->addLayout(bottom);

    connect(LST_Languages, &QComboBox::currentIndexChanged, this, [this] { ReloadGlobals(); });
    connect(LST_Globals, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });
    connect(LST_Globals, &QTreeWidget::itemDoubleClicked, this, [this] { BTN_Globals_EditClick(); });
    connect(BTN_Globals_Add, &QPushButton::clicked, this, [this] { BTN_Globals_AddClick(); });
    connect(BTN_Globals_Edit, &QPushButton::clicked, this, [this] { BTN_Globals_EditClick(); });
    connect(BTN_Globals_Del, &QPushButton::clicked, this, [this] { BTN_Globals_DelClick(); });
    connect(LST_ObjFiles, &QComboBox::currentIndexChanged, this, [this] { ReloadTypes(); });
    // A change of type reloads its members, and that in turn updates the buttons, so this handler
    // needs no call of its own for them.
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
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(930); });

    // Signals are held back so that choosing the starting group does not load the types; the call
    // to ReloadTypes below does that once.
    LST_ObjFiles->blockSignals(true);
    LST_ObjFiles->setCurrentText("JS-html");
    LST_ObjFiles->blockSignals(false);
    // The language box got its first row before the connection was made, so no signal has loaded
    // the globals yet.
    ReloadGlobals();
    ReloadTypes();
    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(860, 580);
    // Comes after resize() because the column width is worked out from the list's width.
    ShrinkFirstColumn(LST_Globals);
}

// Looked up anew on each call, so the result follows the combo box. It may be null, and callers
// check for that.
language::TScriptData* TFRM_ScriptDefEditor::Language() const {
    return language::TagDataFactory().GetScriptData(QAnsi(LST_Languages->currentText()));
}

// Like Language(), but for the object group; null means there is nothing to list or edit.
language::TScriptObjectData* TFRM_ScriptDefEditor::ObjectSet() const {
    return language::TagDataFactory().GetScriptObjectData(QAnsi(LST_ObjFiles->currentText()));
}

// Sets the buttons of both pages from the current rows. Adding a member needs a type, while
// editing or deleting one needs a chosen member.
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

// Lists the properties and functions of the chosen language together. The selection is not
// restored, so editing and deleting stay off until a row is chosen again.
void TFRM_ScriptDefEditor::ReloadGlobals() {
    LST_Globals->clear();
    if (language::TScriptData* data = Language()) {
        std::vector<AnsiString> properties, functions;
        data->GetGlobalNames(properties, functions);
        properties.insert(properties.end(), functions.begin(), functions.end());
        for (const AnsiString& name : properties) {
            language::TScriptDataGlobalInfo info;
            // A name whose entry cannot be read is left out, as there would be nothing to describe
            // or edit.
            if (!data->ReadGlobal(name, info)) continue;
            new QTreeWidgetItem(LST_Globals, {AnsiQ(name), AnsiQ(info.Description)});
        }
    }
    UpdateButtons();
}

// Reloads the types of the chosen group and then the members, which come out empty while no type
// is selected.
void TFRM_ScriptDefEditor::ReloadTypes() {
    LST_Types->clear();
    if (language::TScriptObjectData* data = ObjectSet()) {
        std::vector<AnsiString> names;
        data->GetTopLevelObjects(names, false);
        for (const AnsiString& n : names) {
            auto* item = new QListWidgetItem(AnsiQ(n), LST_Types);
            // Types whose name starts with "_" are greyed to set them apart; they can still be
            // selected and edited. The empty test has to come first because the next one reads the
            // first character.
            if (!n.empty() && n[0] == '_') item->setForeground(Qt::gray);
        }
    }
    // Called directly, as clearing and refilling the types does not have to send a selection
    // change.
    ReloadMembers();
}

// Lists the members of the current type, properties and methods in one sorted list, and updates
// the buttons even when there is nothing to list.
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
            // A member counts as a collection when it can be read and names an item type. The
            // order of the test matters, because info is filled by ReadMember.
            const bool collection = data->ReadMember(type, m, info) && !info.TypeOfItem.empty();
            // The listed text may differ from the stored name, so the edit and delete handlers
            // must turn it back with MemberLookupName.
            LST_Properties->addItem(AnsiQ(ListedMemberName(m, collection)));
        }
    }
    UpdateButtons();
}

namespace {

// Runs a change to the data and shows a std::exception as a message. Control then returns to the
// caller, which reloads its list, so the view follows what the data holds even after a failure.
template <class Fn>
void Guarded(QWidget* owner, Fn fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), owner);
    }
}

} // namespace

// Adds a global once the dialog is accepted and the name is free. A refused name ends the handler,
// and the dialog's input is gone with it.
void TFRM_ScriptDefEditor::BTN_Globals_AddClick() {
    language::TScriptData* data = Language();
    if (!data) return;
    TFRM_ScriptDefEditor_Global dialog(this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    language::TScriptDataGlobalInfo existing;
    if (data->ReadGlobal(dialog.GetGlobalName(), existing)) return Refuse(this, "Własność o takiej nazwie już istnieje!");
    // Write and save share one guard, so a failed write skips the save.
    Guarded(this, [&] {
        data->WriteGlobal(dialog.GetGlobalName(), dialog.GetGlobalInfo());
        data->Save();
    });
    ReloadGlobals();
}

// Edits a global, possibly under a new name. The old name is taken from column 0 before the dialog
// opens, since it is the key for both reading and deleting.
void TFRM_ScriptDefEditor::BTN_Globals_EditClick() {
    language::TScriptData* data = Language();
    QTreeWidgetItem* item = LST_Globals->currentItem();
    if (!data || !item) return;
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
    if (!SameTextNoCase(name, old) && data->ReadGlobal(name, other)) return Refuse(this, "Własność o takiej nazwie już istnieje!");
    Guarded(this, [&] {
        // Needed because the write below goes to the new name and would leave the old entry in
        // place. If the names differ just in case, the deletion is skipped.
        if (!SameTextNoCase(name, old)) data->DeleteGlobal(old);
        data->WriteGlobal(name, dialog.GetGlobalInfo());
        data->Save();
    });
    ReloadGlobals();
}

// Asks first, then deletes and saves under one guard, so nothing is saved when the deletion
// throws.
void TFRM_ScriptDefEditor::BTN_Globals_DelClick() {
    language::TScriptData* data = Language();
    QTreeWidgetItem* item = LST_Globals->currentItem();
    if (!data || !item) return;
    const AnsiString name = QAnsi(item->text(0));
    if (foundation::AskQuestionDlg("", Fill("Czy na pewno chcesz usunąć własność \"%s\"?", name), foundation::kAskYesNo, this) != 1)
        return;
    Guarded(this, [&] {
        data->DeleteGlobal(name);
        data->Save();
    });
    ReloadGlobals();
}

// Creates a type from the dialog. ReadObjectInfo serves as the test for a taken name; its output
// is not used.
void TFRM_ScriptDefEditor::BTN_Types_AddClick() {
    language::TScriptObjectData* data = ObjectSet();
    if (!data) return;
    TFRM_ScriptDefEditor_Type dialog(this);
    dialog.setWindowTitle(Q("Nowy typ..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    language::TScriptObjectTypeInfo existing;
    if (data->ReadObjectInfo(dialog.GetTypeName(), existing))
        Refuse(this, "Typ o takiej nazwie już istnieje!");
    else
        Guarded(this, [&] { data->WriteObjectInfo(dialog.GetTypeName(), dialog.GetTypeInfo()); });
    ReloadTypes();
}

// Edits a type's description and support text. The name is fixed because the type's members are
// addressed by it.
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
    // Writes under the name read from the list and not the one in the dialog, so the key cannot
    // change.
    Guarded(this, [&] { data->WriteObjectInfo(type, dialog.GetTypeInfo()); });
    ReloadTypes();
}

// The question warns that the type's methods and properties go with it; DeleteObject is the single
// call made for that.
void TFRM_ScriptDefEditor::BTN_Types_DelClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* item = LST_Types->currentItem();
    if (!data || !item) return;
    const AnsiString type = QAnsi(item->text());
    if (foundation::AskQuestionDlg(
            "", Fill("Czy na pewno chcesz usunąć typ \"%s\"? Spowoduje to usunięcie również wszystkich jego metod i właściwości.", type),
            foundation::kAskYesNo, this) != 1)
        return;
    Guarded(this, [&] { data->DeleteObject(type); });
    ReloadTypes();
}

// Adds a member to the current type. Both the object set and a selected type are needed, as a
// member is addressed by type and name.
void TFRM_ScriptDefEditor::BTN_Properties_AddClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* typeItem = LST_Types->currentItem();
    if (!data || !typeItem) return;
    const AnsiString type = QAnsi(typeItem->text());
    TFRM_ScriptDefEditor_Property dialog(this);
    dialog.setWindowTitle(Q("Nowa własność lub metoda..."));
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    language::TScriptObjectPropertyInfo existing;
    if (data->ReadMember(type, dialog.GetMemberName(), existing)) return Refuse(this, "Pozycja o takiej nazwie już istnieje!");
    // The dialog is read inside the guard, so it has to stay alive until the write is done.
    Guarded(this, [&] { data->WriteMember(type, dialog.GetMemberName(), dialog.GetMemberInfo()); });
    ReloadMembers();
}

// Edits a member, possibly under a new name. It first has to get from the listed text back to the
// stored name, which is then kept in found for the comparison and the deletion.
void TFRM_ScriptDefEditor::BTN_Properties_EditClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* typeItem = LST_Types->currentItem();
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!data || !typeItem || !item) return;
    const AnsiString type = QAnsi(typeItem->text());
    const AnsiString listed = QAnsi(item->text());
    AnsiString found = MemberLookupName(listed);
    language::TScriptObjectPropertyInfo info;
    if (!data->ReadMember(type, found, info)) {
        // If the converted name is unknown, the listed text itself is tried, for a stored name
        // that MemberLookupName altered. When both fail there is nothing to edit.
        found = listed;
        if (!data->ReadMember(type, found, info)) return;
    }
    TFRM_ScriptDefEditor_Property dialog(this);
    dialog.SetMemberName(found);
    dialog.SetMemberInfo(info);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    const AnsiString name = dialog.GetMemberName();
    language::TScriptObjectPropertyInfo other;
    // Compared exactly, unlike the globals, so a change of case counts as a rename here and goes
    // through the test for a taken name.
    if (name != found && data->ReadMember(type, name, other)) return Refuse(this, "Pozycja o takiej nazwie już istnieje!");
    Guarded(this, [&] {
        // Removes the old entry before writing the new one; with an unchanged name the write alone
        // updates the member.
        if (name != found) data->DeleteMember(type, found);
        data->WriteMember(type, name, dialog.GetMemberInfo());
    });
    ReloadMembers();
}

// Copies both texts before deleting, because ReloadMembers clears the list that holds the item.
void TFRM_ScriptDefEditor::BTN_Properties_DelClick() {
    language::TScriptObjectData* data = ObjectSet();
    QListWidgetItem* typeItem = LST_Types->currentItem();
    QListWidgetItem* item = LST_Properties->currentItem();
    if (!data || !typeItem || !item) return;
    if (foundation::AskQuestionDlg("", "Czy na pewno chcesz usunąć ten element?", foundation::kAskYesNo, this) != 1) return;
    const AnsiString type = QAnsi(typeItem->text());
    const AnsiString listed = QAnsi(item->text());
    Guarded(this, [&] {
        // The same two steps as in editing: the converted name first, and the listed text when
        // DeleteMember reports that the first attempt removed nothing.
        if (!data->DeleteMember(type, MemberLookupName(listed))) data->DeleteMember(type, listed);
    });
    ReloadMembers();
}

// Opens the list of global objects for the chosen group. The types of that group fill the
// drop-down, though the dialog accepts other names as well.
void TFRM_ScriptDefEditor::BTN_RootObjectsClick() {
    language::TScriptObjectData* data = ObjectSet();
    if (!data) return;
    std::vector<AnsiString> shown, types;
    data->GetRootItems(shown);
    data->GetTopLevelObjects(types, false);
    // Sorted for the drop-down, which shows the names in the order given.
    std::sort(types.begin(), types.end());
    TFRM_ScriptDefEditor_Root dialog(this);
    dialog.SetRootRows(shown);
    dialog.SetTypeNames(types);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    // StoreRootRows gets the rows as first shown together with the edited ones, so shown must not
    // be changed while the dialog is open.
    Guarded(this, [&] { StoreRootRows(*data, shown, dialog.GetRootRows()); });
}

} // namespace settings::ui
