// The tag-definition editor (TFRM_TagDefDlg), its category dialog (TFRM_TagDefPropDlg) and the browser picker (TDLG_BrowserCompatibility).
#include "settings/ui/tag_definition_editor.h"

#include <algorithm>
#include <type_traits>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/project_and_folder.h"
#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"
#include "settings/dtd_parser.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

namespace {

std::string U8(const AnsiString& text) { return platform::AnsiToQString(text).toStdString(); }
AnsiString A(const char* utf8) { return AnsiOf(utf8); }
std::string Fill(std::string message, const AnsiString& value) { return FillMessage(std::move(message), value); }
QToolButton* Tool(QWidget* parent, const char* name, const char* text, const char* hint) {
    return EditorTool(parent, name, text, hint);
}
QLineEdit* LineEdit(QWidget* parent, const char* name) { return EditorLineEdit(parent, name); }

QComboBox* Combo(QWidget* parent, const char* name, std::initializer_list<const char*> entries) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    for (const char* e : entries) c->addItem(Q(e));
    return c;
}

constexpr std::initializer_list<const char*> kStatuses = {"standardowy", "deprecated", "rozszerzenie", "rozszerzenie MSIE",
                                                          "rozszerzenie Netscape"};

// What the attribute and event pages share: on the left the list (`listRows` high) over its
// add, delete and save buttons, on the right the read-only name with its rename button, the
// description and the status; the controls are named after `kind`.
struct TItemPageControls {
    QListWidget*& list;
    QToolButton *&add, *&del, *&save;
    QLineEdit*& name;
    QToolButton*& rename;
    QLineEdit*& description;
    QComboBox*& status;
};

QWidget* ItemPage(const std::string& kind, int listRows, const char* listCaption, const char* nameCaption,
                  const char* descriptionCaption, const char* statusCaption, const TItemPageControls& c) {
    auto* page = new QWidget;
    page->setObjectName(QString::fromStdString("TAB_" + kind + "s"));
    auto* g = new QGridLayout(page);
    g->addWidget(new QLabel(Q(listCaption), page), 0, 0);
    c.list = new QListWidget(page);
    c.list->setObjectName(QString::fromStdString("LST_Tag" + kind + "s"));
    c.list->setSortingEnabled(true);
    g->addWidget(c.list, 1, 0, listRows, 1);
    auto* bar = new QHBoxLayout;
    c.add = Tool(page, ("BTN_Add_Tag" + kind).c_str(), "+", "Dodaj");
    c.del = Tool(page, ("BTN_Del_Tag" + kind).c_str(), "−", "Usuń");
    c.save = Tool(page, ("BTN_" + kind + "Save").c_str(), "✓", "Edytuj");
    for (QToolButton* b : {c.add, c.del, c.save}) bar->addWidget(b);
    bar->addStretch();
    g->addLayout(bar, listRows + 1, 0);
    g->addWidget(new QLabel(Q(nameCaption), page), 0, 1);
    c.name = LineEdit(page, ("EDT_" + kind + "Name").c_str());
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
    check = new QCheckBox(Q("Ustawienia zgodności:"), page);
    check->setObjectName(QString::fromStdString("CHK_" + kind + "Support"));
    button = new QPushButton(Q("Zgodność z przeglądarkami"), page);
    button->setObjectName(QString::fromStdString("BTN_" + kind + "Support"));
    grid->addWidget(check, row, column);
    grid->addWidget(button, row, column + 1);
    check->hide();
    button->hide();
}

// Event type list entries 0..5 and the codes they stand for.
constexpr uint8_t kEventCodes[] = {0, 4, 5, 3, 2, 1};
const char* const kRefusedChars = kForbiddenNameChars;

} // namespace

// ---- browser-compatibility picker

TDLG_BrowserCompatibility::TDLG_BrowserCompatibility(QWidget* parent) : QDialog(parent) {
    setObjectName("DLG_BrowserCompatibility");
    setWindowTitle(Q("Zgodność z przeglądarkami"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q("Przeglądarka"), this), 0, 0);
    grid->addWidget(new QLabel("T", this), 0, 1);
    grid->addWidget(new QLabel("Cz", this), 0, 2);
    grid->addWidget(new QLabel("N", this), 0, 3);
    int row = 1;
    for (const TBrowserCompatRow& r : BrowserRows()) {
        const QString code = QString::fromLatin1(r.Code).toUpper();
        grid->addWidget(new QLabel(Q(r.Caption), this), row, 0);
        auto* group = new QButtonGroup(this);
        const char kinds[] = {'F', 'P', 'N'};
        for (int k = 0; k < 3; ++k) {
            auto* radio = new QRadioButton(this);
            radio->setObjectName(QString("RAD_%1_%2").arg(code).arg(QChar(kinds[k])));
            group->addButton(radio);
            grid->addWidget(radio, row, 1 + k);
        }
        auto* comment = new QToolButton(this);
        comment->setObjectName("BTN_" + code);
        comment->setText(Q("Komentarz..."));
        comment->setCheckable(true);
        comment->setEnabled(false);
        grid->addWidget(comment, row, 4);
        Radio(r.Code, 'N')->setChecked(true);
        const std::string c = r.Code;
        connect(group, &QButtonGroup::buttonClicked, this, [this, c] {
            CommentButton(c.c_str())->setEnabled(Radio(c.c_str(), 'P')->isChecked());
        });
        connect(comment, &QToolButton::clicked, this, [this, c] { CommentClick(c.c_str()); });
        ++row;
    }
    layout->addLayout(grid);
    layout->addWidget(EditorDialogButtons(this, 1510, [this] { accept(); }));
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

QRadioButton* TDLG_BrowserCompatibility::Radio(const char* code, char kind) const {
    return findChild<QRadioButton*>(QString("RAD_%1_%2").arg(QString::fromLatin1(code).toUpper()).arg(QChar(kind)));
}

QToolButton* TDLG_BrowserCompatibility::CommentButton(const char* code) const {
    return findChild<QToolButton*>("BTN_" + QString::fromLatin1(code).toUpper());
}


void TDLG_BrowserCompatibility::SetSupportText(const AnsiString& text) {
    comments_.clear();
    const TBrowserSupport s = ParseSupportText(text);
    for (const auto& [code, choice] : s.Choices) {
        const AnsiString lower = LowerText(code);
        QRadioButton* radio = Radio(lower.c_str(), choice == TSupportChoice::Partial ? 'P' : 'F');
        if (!radio) continue;
        radio->setChecked(true);
        CommentButton(lower.c_str())->setEnabled(choice == TSupportChoice::Partial);
    }
    for (const auto& [code, comment] : s.Comments) {
        comments_[code] = comment;
        if (QToolButton* b = CommentButton(LowerText(code).c_str())) b->setChecked(true);
    }
}

AnsiString TDLG_BrowserCompatibility::GetSupportText() const {
    TBrowserSupport s;
    for (const TBrowserCompatRow& r : BrowserRows()) {
        const AnsiString code = UpperText(r.Code);
        s.Choices[code] = Radio(r.Code, 'F')->isChecked()   ? TSupportChoice::Full
                          : Radio(r.Code, 'P')->isChecked() ? TSupportChoice::Partial
                                                            : TSupportChoice::None;
    }
    s.Comments = comments_;
    return BuildSupportText(s);
}

void TDLG_BrowserCompatibility::CommentClick(const char* code) {
    QToolButton* button = CommentButton(code);
    const AnsiString key = UpperText(code);
    AnsiString text;
    if (!app::AskText(A("Komentarz do obsługi częściowej"), A("Tekst komentarza:"), text, this)) {
        button->setChecked(comments_.count(key) > 0);
        return;
    }
    text = TrimText(text);
    if (text.empty())
        comments_.erase(key);
    else
        comments_[key] = text;
    button->setChecked(!text.empty());
}

bool PickBrowserSupport(QWidget* parent, AnsiString& support) {
    TDLG_BrowserCompatibility dialog(parent);
    dialog.SetSupportText(support);
    if (platform::RunModal(dialog) != QDialog::Accepted) return false;
    support = dialog.GetSupportText();
    return true;
}

// ---- category properties

namespace {

QTreeWidget* EntryList(QWidget* parent, const char* name) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

void FillEntries(QTreeWidget* list, const AnsiString& text) {
    for (AnsiString line : SplitText(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) new QTreeWidgetItem(list, {AnsiQ(line)});
    }
}

AnsiString EntriesText(QTreeWidget* list) {
    AnsiString out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out += QAnsi(list->topLevelItem(i)->text(0)) + "\r\n";
    return out;
}

bool HasEntry(QTreeWidget* list, const AnsiString& text) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (SameTextNoCase(QAnsi(list->topLevelItem(i)->text(0)), text)) return true;
    return false;
}

} // namespace

TFRM_TagDefPropDlg::TFRM_TagDefPropDlg(language::TTagData2& set, QWidget* parent) : QDialog(parent), set_(set) {
    setObjectName("FRM_TagDefPropDlg");
    setWindowTitle(Q("Właściwości kategorii znaczników: \"%1\"").arg(AnsiQ(set.Name)));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(Q("Nazwa kategorii:"), this), 0, 0);
    EDT_LangName = LineEdit(this, "EDT_LangName");
    EDT_LangName->setText(AnsiQ(set.Name));
    EDT_LangName->setEnabled(false);
    grid->addWidget(EDT_LangName, 0, 1);
    grid->addWidget(new QLabel(Q("Opis języka:"), this), 1, 0);
    EDT_LangDescription = LineEdit(this, "EDT_LangDescription");
    EDT_LangDescription->setText(AnsiQ(set.Description));
    grid->addWidget(EDT_LangDescription, 1, 1);
    CHK_LangXml = new QCheckBox(Q("to jest język typu XML"), this);
    CHK_LangXml->setObjectName("CHK_LangXml");
    CHK_LangXml->setChecked(set.IsXml);
    grid->addWidget(CHK_LangXml, 2, 1);
    grid->addWidget(new QLabel(Q("Ścieżka dokumentacji:"), this), 3, 0);
    EDT_LangDocsFolder = LineEdit(this, "EDT_LangDocsFolder");
    EDT_LangDocsFolder->setText(AnsiQ(set.DocsFolder));
    grid->addWidget(EDT_LangDocsFolder, 3, 1);
    const auto listBlock = [&](int row, const char* label, const char* name, QTreeWidget*& list, bool doctype) {
        grid->addWidget(new QLabel(Q(label), this), row, 0, Qt::AlignTop);
        auto* box = new QVBoxLayout;
        auto* bar = new QHBoxLayout;
        QToolButton* add = Tool(this, (std::string(name) + "_Add").c_str(), "+", "Dodaj");
        QToolButton* del = Tool(this, (std::string(name) + "_Del").c_str(), "−", "Usuń");
        bar->addWidget(add);
        bar->addWidget(del);
        bar->addStretch();
        box->addLayout(bar);
        list = EntryList(this, name);
        box->addWidget(list);
        grid->addLayout(box, row, 1);
        list->installEventFilter(this);
        connect(add, &QToolButton::clicked, this, [this, doctype] { AddEntry(doctype); });
        connect(del, &QToolButton::clicked, this, [this, doctype] { DeleteEntry(doctype); });
        connect(list, &QTreeWidget::itemDoubleClicked, this, [this, doctype] { EditEntry(doctype); });
    };
    listBlock(4, "Pasujące DOCTYPE:", "LST_DocType", LST_DocType, true);
    listBlock(5, "Pasujące namespace:", "LST_Namespace", LST_Namespace, false);
    FillEntries(LST_DocType, set.DocTypes);
    FillEntries(LST_Namespace, set.Namespaces);
    CHK_LangBindToRootTag = new QCheckBox(Q("rozpoznaj kategorię na podstawie znacznika nadrzędnego"), this);
    CHK_LangBindToRootTag->setObjectName("CHK_LangBindToRootTag");
    CHK_LangBindToRootTag->setChecked(set.BindToRootTag);
    grid->addWidget(CHK_LangBindToRootTag, 6, 1);
    grid->addWidget(EditorDialogButtons(this, 1470, [this] { Przycisk_OKClick(); }), 7, 0, 1, 2);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

void TFRM_TagDefPropDlg::AddEntry(bool doctype) {
    QTreeWidget* list = doctype ? LST_DocType : LST_Namespace;
    AnsiString text;
    if (!app::AskText(A(doctype ? "Dodaj nowy DOCTYPE" : "Dodaj nową przestrzeń nazw"),
                      A(doctype ? "Wpisz DOCTYPE:" : "Wpisz identyfikator:"), text, this))
        return;
    text = TrimText(text);
    if (text.empty()) return;
    if (HasEntry(list, text)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                   doctype ? "Ten DOCTYPE już znajduje się na liście!"
                                           : "Ten identyfikator przestrzeni nazw już znajduje się na liście!",
                                   this);
        return;
    }
    new QTreeWidgetItem(list, {AnsiQ(text)});
}

void TFRM_TagDefPropDlg::EditEntry(bool doctype) {
    QTreeWidget* list = doctype ? LST_DocType : LST_Namespace;
    QTreeWidgetItem* item = list->currentItem();
    if (!item) return;
    AnsiString text = QAnsi(item->text(0));
    if (!app::AskText(A(doctype ? "Edycja DOCTYPE" : "Edycja przestrzeni nazw"), A("Podaj nową wartość:"), text, this)) return;
    text = TrimText(text);
    // An entry made empty would be written as an empty line: refused like a repeat is not.
    if (text.empty()) return;
    if (HasEntry(list, text)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!",
                                   doctype ? "Ten DOCTYPE już znajduje się na liście!"
                                           : "Ten identyfikator przestrzeni nazw już znajduje się na liście!",
                                   this);
        return;
    }
    item->setText(0, AnsiQ(text));
}

void TFRM_TagDefPropDlg::DeleteEntry(bool doctype) {
    QTreeWidget* list = doctype ? LST_DocType : LST_Namespace;
    delete list->currentItem();
}

bool TFRM_TagDefPropDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == LST_DocType || watched == LST_Namespace)) {
        const bool doctype = watched == LST_DocType;
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert: AddEntry(doctype); return true;
        case Qt::Key_Delete: DeleteEntry(doctype); return true;
        case Qt::Key_F2: EditEntry(doctype); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFRM_TagDefPropDlg::Przycisk_OKClick() {
    set_.Description = QAnsi(EDT_LangDescription->text());
    set_.IsXml = CHK_LangXml->isChecked();
    set_.DocsFolder = QAnsi(EDT_LangDocsFolder->text());
    set_.DocTypes = EntriesText(LST_DocType);
    set_.Namespaces = EntriesText(LST_Namespace);
    set_.BindToRootTag = CHK_LangBindToRootTag->isChecked();
    accept();
}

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
    BTN_Prop_Cat->setAutoDefault(false);
    top->addWidget(BTN_Prop_Cat);
    BTN_Import = Tool(this, "BTN_Import", "Importuj", "Import definicji z pliku DTD");
    BTN_Import->setPopupMode(QToolButton::InstantPopup);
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

    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* left = new QWidget(split);
    auto* ll = new QVBoxLayout(left);
    ll->setContentsMargins(0, 0, 0, 0);
    LST_Tags = new QListWidget(left);
    LST_Tags->setObjectName("LST_Tags");
    LST_Tags->setSortingEnabled(true);
    LST_Tags->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ll->addWidget(LST_Tags);
    auto* tagBar = new QHBoxLayout;
    BTN_Add_Tag = Tool(left, "BTN_Add_Tag", "+", "Dodanie nowego znacznika do listy");
    BTN_Del_Tag = Tool(left, "BTN_Del_Tag", "−", "Usunięcie bieżącego znacznika z listy");
    BTN_Root_Tag = Tool(left, "BTN_Root_Tag", "⌂", "Ustaw znacznik jako nadrzędny znacznik dokumentu");
    BTN_Rem_Tag = Tool(left, "BTN_Rem_Tag", "✎", "Zmiana nazwy bieżącego znacznika");
    for (QToolButton* b : {BTN_Add_Tag, BTN_Del_Tag, BTN_Root_Tag, BTN_Rem_Tag}) tagBar->addWidget(b);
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
    QToolButton* rem2 = Tool(tagPage, "BTN_Rem_Tag_2", "✎", "Zmiana nazwy znacznika");
    tg->addWidget(rem2, 0, 2);
    tg->addWidget(new QLabel(Q("Opis znacznika:"), tagPage), 1, 0);
    EDT_TagDescr = LineEdit(tagPage, "EDT_TagDescr");
    tg->addWidget(EDT_TagDescr, 1, 1, 1, 2);
    auto* statusLabel = new QLabel(Q("Status znacznika:"), tagPage);
    LST_TagStatus = Combo(tagPage, "LST_TagStatus", kStatuses);
    tg->addWidget(statusLabel, 2, 0);
    tg->addWidget(LST_TagStatus, 2, 1);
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
    SupportRow(tagPage, tg, 10, 0, "Tag", CHK_TagSupport, BTN_TagSupport);
    BTN_TagSave = new QPushButton(Q("Zapisz"), tagPage);
    BTN_TagSave->setObjectName("BTN_TagSave");
    BTN_TagSave->setToolTip(Q("Zapisz zmiany"));
    BTN_TagSave->setAutoDefault(false);
    tg->addWidget(BTN_TagSave, 11, 2);
    NTB_TagData->addTab(tagPage, Q("Dane znacznika"));

    // Page "Atrybuty znacznika"
    QWidget* attrPage = ItemPage("Attr", 9, "Lista atrybutów", "Nazwa atrybutu:", "Opis atrybutu:", "Status atrybutu:",
                                 {LST_TagAttrs, BTN_Add_TagAttr, BTN_Del_TagAttr, BTN_AttrSave, EDT_AttrName, BTN_Rem_TagAttr,
                                  EDT_AttrDescr, LST_AttrStatus});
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
    sepLabel->setObjectName("LBL_AttrMultiple");
    EDT_AttrMultiple = LineEdit(attrPage, "EDT_AttrMultiple");
    EDT_AttrMultiple->setMaxLength(1);
    auto* sepRow = new QHBoxLayout;
    sepRow->addWidget(sepLabel);
    sepRow->addWidget(EDT_AttrMultiple);
    ag->addLayout(sepRow, 8, 2);
    SupportRow(attrPage, ag, 9, 1, "Attr", CHK_AttrSupport, BTN_AttrSupport);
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
    eg->setRowStretch(7, 1);
    NTB_TagData->addTab(eventPage, Q("Zdarzenia znacznika"));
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

    connect(LST_Categories, &QComboBox::currentIndexChanged, this, [this] { CategoryChanged(); });
    connect(BTN_Add_Cat, &QToolButton::clicked, this, [this] { BTN_Add_CatClick(); });
    connect(BTN_Del_Cat, &QToolButton::clicked, this, [this] { BTN_Del_CatClick(); });
    connect(BTN_Rem_Cat, &QToolButton::clicked, this, [this] { BTN_Rem_CatClick(); });
    connect(BTN_Prop_Cat, &QPushButton::clicked, this, [this] { BTN_Prop_CatClick(); });
    connect(dtd, &QAction::triggered, this, [this] { PMNU_Import_DTDClick(); });
    connect(tdf, &QAction::triggered, this, [this] { PMNU_Import_TDFClick(); });
    connect(LST_Tags, &QListWidget::itemClicked, this, [this] { LST_TagsClick(); });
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
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(1160); });
    // Every change of a page's fields marks that page.
    for (QLineEdit* e : {EDT_TagDescr, EDT_TagComplet, EDT_TagContent, EDT_TagDocsFile})
        connect(e, &QLineEdit::textChanged, this, [this] { MarkTag(); });
    for (QPlainTextEdit* e : {EDT_TagPreview, EDT_TagPreviewCss})
        connect(e, &QPlainTextEdit::textChanged, this, [this] { MarkTag(); });
    for (QCheckBox* c : {CHK_TagEmpty, CHK_TagCloseOptional, CHK_TagSupport})
        connect(c, &QCheckBox::toggled, this, [this] {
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
    const auto support = [this](AnsiString& text, void (TFRM_TagDefDlg::*mark)()) {
        if (PickBrowserSupport(this, text)) (this->*mark)();
    };
    connect(BTN_TagSupport, &QPushButton::clicked, this, [this, support] { support(tagSupport_, &TFRM_TagDefDlg::MarkTag); });
    connect(BTN_AttrSupport, &QPushButton::clicked, this, [this, support] { support(attrSupport_, &TFRM_TagDefDlg::MarkAttr); });
    connect(BTN_EventSupport, &QPushButton::clicked, this,
            [this, support] { support(eventSupport_, &TFRM_TagDefDlg::MarkEvent); });
    for (QWidget* w : std::initializer_list<QWidget*>{LST_Categories, LST_Tags, LST_TagAttrs, LST_TagEvents}) w->installEventFilter(this);

    foundation::PrepareFormLook(this, foundation::FormCursor());
    resize(980, 640);
    ClearTagFields();
    UpdateCategoriesList({});
}

void TFRM_TagDefDlg::MarkTag() {
    if (showing_) return;
    tagChanged_ = true;
    BTN_TagSave->setEnabled(true);
}

void TFRM_TagDefDlg::MarkAttr() {
    if (showing_) return;
    attrChanged_ = true;
    BTN_AttrSave->setEnabled(true);
}

void TFRM_TagDefDlg::MarkEvent() {
    if (showing_) return;
    eventChanged_ = true;
    BTN_EventSave->setEnabled(true);
}

void TFRM_TagDefDlg::UpdateEnabling() {
    const bool tagPage = EDT_TagDescr->isEnabled();
    const bool content = tagPage && !CHK_TagEmpty->isChecked();
    CHK_TagCloseOptional->setEnabled(content);
    EDT_TagContent->setEnabled(content);
    if (auto* l = findChild<QLabel*>("LBL_TagContent")) l->setEnabled(content);
    const bool multiple = CHK_AttrMultiple->isEnabled() && CHK_AttrMultiple->isChecked();
    EDT_AttrMultiple->setEnabled(multiple);
    if (auto* l = findChild<QLabel*>("LBL_AttrMultiple")) l->setEnabled(multiple);
    BTN_TagSupport->setEnabled(CHK_TagSupport->isEnabled() && CHK_TagSupport->isChecked());
    BTN_AttrSupport->setEnabled(CHK_AttrSupport->isEnabled() && CHK_AttrSupport->isChecked());
    BTN_EventSupport->setEnabled(CHK_EventSupport->isEnabled() && CHK_EventSupport->isChecked());
}

void TFRM_TagDefDlg::SaveSet() {
    if (!category_) return;
    try {
        category_->Save();
    } catch (const std::exception& e) {
        // The change stays in memory; the next successful save writes it.
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
    }
}

// ---- categories

void TFRM_TagDefDlg::UpdateCategoriesList(const AnsiString& name) {
    std::vector<AnsiString> names;
    language::TagDataFactory().GetTagSetNames(names);
    std::sort(names.begin(), names.end());
    LST_Categories->blockSignals(true);
    LST_Categories->clear();
    int selected = names.empty() ? -1 : 0;
    for (size_t i = 0; i < names.size(); ++i) {
        LST_Categories->addItem(AnsiQ(names[i]));
        if (!name.empty() && names[i] == name) selected = static_cast<int>(i);
    }
    LST_Categories->setCurrentIndex(selected);
    LST_Categories->blockSignals(false);
    CategoryChanged();
}

void TFRM_TagDefDlg::CategoryChanged() {
    // Unsaved edits belong to the category they were made in: offered for saving there.
    AskSaveQuestions(true, true, true);
    category_ = nullptr;
    if (LST_Categories->currentIndex() >= 0) {
        const AnsiString name = QAnsi(LST_Categories->currentText());
        category_ = language::TagDataFactory().GetTagData(name);
        if (!category_) foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Wskazana kategoria nie istnieje!", this);
    }
    UpdateTagsList();
}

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
    try {
        language::TagDataFactory().CreateTagSet(name);
    } catch (const std::exception&) {
    }
    if (!language::TagDataFactory().TagSetExists(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Utworzenie kategorii \"%s\" nie udało się!", name), this);
        return;
    }
    UpdateCategoriesList(name);
}

void TFRM_TagDefDlg::BTN_Del_CatClick() {
    if (LST_Categories->currentIndex() < 0) return;
    const AnsiString name = QAnsi(LST_Categories->currentText());
    if (foundation::AskQuestionDlg(
            "", Fill("Czy na pewno chcesz usunąć kategorię \"%s\"?\r\n\r\nSpowoduje to usunięcie wszystkich zawartych w niej znaczników.", name),
            foundation::kAskYesNo, this) != 1)
        return;
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    category_ = nullptr;
    if (!language::TagDataFactory().DeleteTagSet(name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Usunięcie kategorii \"%s\" nie udało się!", name), this);
        return;
    }
    UpdateCategoriesList({});
    foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                               Fill("Kategoria \"%s\" wraz ze znacznikami została usunięta!", name), this);
}

void TFRM_TagDefDlg::BTN_Rem_CatClick() {
    if (LST_Categories->currentIndex() < 0) return;
    const AnsiString old = QAnsi(LST_Categories->currentText());
    AnsiString name = old;
    if (!app::AskText(A("Zmiana nazwy kategorii"), A("Podaj nową nazwę kategorii:"), name, this)) return;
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
    AskSaveQuestions(true, true, true);
    if (!language::TagDataFactory().RenameTagSet(old, name)) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", Fill("Zmiana nazwy kategorii \"%s\" nie udała się!", old), this);
        return;
    }
    UpdateCategoriesList(name);
}

void TFRM_TagDefDlg::BTN_Prop_CatClick() {
    if (!category_) return;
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
    if (!category_ || EDT_TagName->text().isEmpty()) return nullptr;
    return category_->Tags.FindByName(QAnsi(EDT_TagName->text()));
}

language::TTagDataTagAttr* TFRM_TagDefDlg::ShownAttr() const {
    language::TTagDataTag* tag = ShownTag();
    if (!tag || EDT_AttrName->text().isEmpty()) return nullptr;
    return tag->Attributes.FindByName(QAnsi(EDT_AttrName->text()));
}

language::TTagDataTagEvent* TFRM_TagDefDlg::ShownEvent() const {
    language::TTagDataTag* tag = ShownTag();
    if (!tag || EDT_EventName->text().isEmpty()) return nullptr;
    return tag->Events.FindByName(QAnsi(EDT_EventName->text()));
}

void TFRM_TagDefDlg::AskSaveQuestions(bool tag, bool attr, bool event) {
    const auto ask = [this](bool& flag, QLineEdit* nameField, bool needsTag, const char* message, void (TFRM_TagDefDlg::*save)()) {
        if (!flag || nameField->text().isEmpty() || (needsTag && EDT_TagName->text().isEmpty())) return;
        if (foundation::AskQuestionDlg("", Fill(message, QAnsi(nameField->text())), foundation::kAskYesNo, this) == 1)
            (this->*save)();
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

void TFRM_TagDefDlg::LST_TagsClick() {
    AskSaveQuestions(true, true, true);
    const bool any = LST_Tags->currentItem() != nullptr;
    BTN_Del_Tag->setEnabled(any);
    BTN_Rem_Tag->setEnabled(any);
    BTN_Root_Tag->setEnabled(any);
    ShowTag();
}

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
    for (QWidget* w : std::initializer_list<QWidget*>{NTB_TagData, LST_TagAttrs, LST_TagEvents, BTN_Add_TagAttr, BTN_Add_TagEvent})
        w->setEnabled(false);
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    BTN_TagSave->setEnabled(false);
    BTN_AttrSave->setEnabled(false);
    BTN_EventSave->setEnabled(false);
    showing_ = false;
}

void TFRM_TagDefDlg::SetAttrFieldsEnabled(bool on) {
    if (!on) {
        for (QLineEdit* e : {EDT_AttrName, EDT_AttrDescr, EDT_AttrEnumList, EDT_AttrMultiple}) e->clear();
        for (QCheckBox* c : {CHK_AttrRequired, CHK_AttrMultiple, CHK_AttrSupport}) c->setChecked(false);
        LST_AttrStatus->setCurrentIndex(-1);
        LST_AttrType->setCurrentIndex(-1);
        attrChanged_ = false;
        BTN_AttrSave->setEnabled(false);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{EDT_AttrName, EDT_AttrDescr, EDT_AttrEnumList, EDT_AttrMultiple,
                                                      CHK_AttrRequired, CHK_AttrMultiple, CHK_AttrSupport, LST_AttrStatus,
                                                      LST_AttrType, BTN_Rem_TagAttr, BTN_Del_TagAttr})
        w->setEnabled(on);
    UpdateEnabling();
}

void TFRM_TagDefDlg::SetEventFieldsEnabled(bool on) {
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
    UpdateEnabling();
}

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
    LST_TagStatus->setCurrentIndex(tag->Status >= 1 && tag->Status <= 4 ? tag->Status : 0);
    EDT_TagComplet->setText(AnsiQ(tag->GetCasedCompletion()));
    EDT_TagDocsFile->setText(AnsiQ(tag->DocsFile));
    EDT_TagContent->setText(AnsiQ(tag->Content));
    EDT_TagPreview->setPlainText(AnsiQ(tag->Preview));
    EDT_TagPreviewCss->setPlainText(AnsiQ(tag->PreviewCss));
    CHK_TagSupport->setChecked(tag->Support != "*");
    tagSupport_ = tag->Support;
    LST_TagAttrs->clear();
    for (int i = 0; i < tag->Attributes.Count(); ++i) LST_TagAttrs->addItem(AnsiQ(tag->Attributes.GetItem(i)->GetCasedName()));
    LST_TagEvents->clear();
    for (int i = 0; i < tag->Events.Count(); ++i) LST_TagEvents->addItem(AnsiQ(tag->Events.GetItem(i)->GetCasedName()));
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    BTN_TagSave->setEnabled(false);
    BTN_AttrSave->setEnabled(false);
    BTN_EventSave->setEnabled(false);
    showing_ = false;
    UpdateEnabling();
}

void TFRM_TagDefDlg::BTN_TagSaveClick() {
    language::TTagDataTag* tag = ShownTag();
    if (!tag) return;
    tag->Empty = CHK_TagEmpty->isChecked();
    tag->CloseOptional = CHK_TagCloseOptional->isChecked();
    tag->SetDescription(QAnsi(EDT_TagDescr->text()));
    if (LST_TagStatus->currentIndex() >= 0) tag->Status = static_cast<uint8_t>(LST_TagStatus->currentIndex());
    tag->Completion = QAnsi(EDT_TagComplet->text());
    tag->DocsFile = QAnsi(EDT_TagDocsFile->text());
    tag->Content = QAnsi(EDT_TagContent->text());
    tag->Preview = QAnsi(EDT_TagPreview->toPlainText().replace('\n', "\r\n"));
    tag->PreviewCss = QAnsi(EDT_TagPreviewCss->toPlainText().replace('\n', "\r\n"));
    tag->Support = CHK_TagSupport->isChecked() ? tagSupport_ : AnsiString("*");
    SaveSet();
    tagChanged_ = false;
    BTN_TagSave->setEnabled(false);
}

void TFRM_TagDefDlg::BTN_AttrSaveClick() {
    language::TTagDataTagAttr* attr = ShownAttr();
    if (!attr) return;
    attr->SetDescription(QAnsi(EDT_AttrDescr->text()));
    if (LST_AttrStatus->currentIndex() >= 0) attr->Status = static_cast<uint8_t>(LST_AttrStatus->currentIndex());
    attr->Required = CHK_AttrRequired->isChecked();
    if (LST_AttrType->currentIndex() >= 0) attr->ValueType = static_cast<uint8_t>(LST_AttrType->currentIndex());
    attr->EnumList = QAnsi(EDT_AttrEnumList->text());
    attr->Multiple = CHK_AttrMultiple->isChecked() ? QAnsi(EDT_AttrMultiple->text()) : AnsiString();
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
    if (LST_EventType->currentIndex() >= 0) ev->EventType = kEventCodes[LST_EventType->currentIndex()];
    ev->Support = CHK_EventSupport->isChecked() ? eventSupport_ : AnsiString("*");
    SaveSet();
    eventChanged_ = false;
    BTN_EventSave->setEnabled(false);
}

namespace {

// A typed name: trimmed; empty cancels. False (after the warning) when refused.
bool TakeName(AnsiString& name, const char* refusal, QWidget* owner) {
    name = TrimText(name);
    if (name.empty()) return false;
    if (!IsValidItemName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill(refusal, kRefusedChars), owner);
        return false;
    }
    return true;
}

} // namespace

void TFRM_TagDefDlg::BTN_Add_TagClick() {
    if (!category_) return;
    AnsiString name;
    if (!app::AskText(A("Nowy znacznik"), A("Podaj nazwę nowego znacznika:"), name, this)) return;
    if (!TakeName(name, "Nazwa znacznika nie może zawierać spacji oraz znaków \"%s\"!", this)) return;
    if (category_->Tags.FindByName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill("Znacznik o nazwie \"%s\" już istnieje!", name), this);
        return;
    }
    language::TTagDataTag* tag = category_->Tags.AddTag();
    tag->Name = name;
    NTB_TagData->setCurrentIndex(0);
    showing_ = true;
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
    tagChanged_ = attrChanged_ = eventChanged_ = false;
    showing_ = true;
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
    if (category_->Tags.FindByName(name)) {
        if (!SameTextNoCase(name, QAnsi(item->text())))
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill("Znacznik o nazwie \"%s\" już istnieje!", name), this);
        return;
    }
    tag->Name = name;
    category_->Tags.RebuildNameIndex();
    showing_ = true;
    item->setText(AnsiQ(tag->GetCasedName()));
    EDT_TagName->setText(AnsiQ(tag->GetCasedName()));
    showing_ = false;
    SaveSet();
}

void TFRM_TagDefDlg::BTN_Root_TagClick() {
    QListWidgetItem* item = LST_Tags->currentItem();
    if (!category_ || !item) return;
    category_->RootTag = QAnsi(item->text());
    SaveSet();
}

// ---- attributes and events

void TFRM_TagDefDlg::LST_TagAttrsClick() {
    AskSaveQuestions(false, true, false);
    language::TTagDataTag* tag = ShownTag();
    QListWidgetItem* item = LST_TagAttrs->currentItem();
    language::TTagDataTagAttr* attr = tag && item ? tag->Attributes.FindByName(QAnsi(item->text())) : nullptr;
    if (!attr) {
        SetAttrFieldsEnabled(false);
        return;
    }
    showing_ = true;
    SetAttrFieldsEnabled(true);
    EDT_AttrName->setText(AnsiQ(attr->GetCasedName()));
    EDT_AttrDescr->setText(AnsiQ(attr->Description));
    LST_AttrStatus->setCurrentIndex(attr->Status >= 1 && attr->Status <= 4 ? attr->Status : 0);
    CHK_AttrRequired->setChecked(attr->Required);
    LST_AttrType->setCurrentIndex(attr->ValueType <= 20 ? attr->ValueType : -1);
    EDT_AttrEnumList->setText(AnsiQ(attr->EnumList));
    CHK_AttrMultiple->setChecked(!attr->Multiple.empty());
    EDT_AttrMultiple->setText(AnsiQ(attr->Multiple));
    CHK_AttrSupport->setChecked(attr->Support != "*");
    attrSupport_ = attr->Support;
    showing_ = false;
    attrChanged_ = false;
    BTN_AttrSave->setEnabled(false);
    UpdateEnabling();
    EDT_AttrDescr->setFocus();
}

void TFRM_TagDefDlg::LST_TagEventsClick() {
    AskSaveQuestions(false, false, true);
    language::TTagDataTag* tag = ShownTag();
    QListWidgetItem* item = LST_TagEvents->currentItem();
    language::TTagDataTagEvent* ev = tag && item ? tag->Events.FindByName(QAnsi(item->text())) : nullptr;
    if (!ev) {
        SetEventFieldsEnabled(false);
        return;
    }
    showing_ = true;
    SetEventFieldsEnabled(true);
    EDT_EventName->setText(AnsiQ(ev->GetCasedName()));
    EDT_EventDescr->setText(AnsiQ(ev->Description));
    LST_EventStatus->setCurrentIndex(ev->Status >= 1 && ev->Status <= 4 ? ev->Status : 0);
    const auto code = std::find(std::begin(kEventCodes), std::end(kEventCodes), ev->EventType);
    LST_EventType->setCurrentIndex(code == std::end(kEventCodes) ? 0 : static_cast<int>(code - std::begin(kEventCodes)));
    CHK_EventSupport->setChecked(ev->Support != "*");
    eventSupport_ = ev->Support;
    showing_ = false;
    eventChanged_ = false;
    BTN_EventSave->setEnabled(false);
    UpdateEnabling();
    EDT_EventDescr->setFocus();
}

// Attributes and events are added, deleted and renamed alike; this is what differs.
struct TFRM_TagDefDlg::ItemKind {
    QListWidget* list;
    QLineEdit* nameField;
    void (TFRM_TagDefDlg::*setFieldsEnabled)(bool);
    void (TFRM_TagDefDlg::*showClicked)();
    const char* addCaption;
    const char* addLabel;
    const char* refusal;
    const char* defined;
    const char* deleteQuestion;
    const char* renameCaption;
    const char* renameLabel;
    const char* exists;
};

TFRM_TagDefDlg::ItemKind TFRM_TagDefDlg::AttrKind() {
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
    AnsiString name;
    if (!app::AskText(A(kind.addCaption), A(kind.addLabel), name, this)) return;
    if (!TakeName(name, kind.refusal, this)) return;
    if (items.FindByName(name)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Błąd!", Fill(kind.defined, name), this);
        return;
    }
    (this->*kind.setFieldsEnabled)(false);
    auto* item = items.Add();
    item->Name = name;
    // A new attribute takes the type of a new definition: code 0.
    if constexpr (std::is_same_v<ItemList, language::TTagDataTagAttrList>) item->ValueType = 0;
    showing_ = true;
    auto* row = new QListWidgetItem(AnsiQ(item->GetCasedName()), kind.list);
    kind.list->setCurrentItem(row);
    kind.list->scrollToItem(row);
    showing_ = false;
    (this->*kind.showClicked)();
    SaveSet();
}

template <class ItemList>
void TFRM_TagDefDlg::DeleteItem(const ItemKind& kind, ItemList& items) {
    QListWidgetItem* row = kind.list->currentItem();
    if (!row) return;
    const AnsiString name = QAnsi(row->text());
    if (foundation::AskQuestionDlg("", Fill(kind.deleteQuestion, name), foundation::kAskYesNo, this) != 1) return;
    if (!items.DeleteByName(name)) return;
    showing_ = true;
    delete row;
    showing_ = false;
    (this->*kind.setFieldsEnabled)(false);
    SaveSet();
}

template <class ItemList, class Item>
void TFRM_TagDefDlg::RenameItem(const ItemKind& kind, ItemList& items, Item& item) {
    QListWidgetItem* row = kind.list->currentItem();
    if (!row) return;
    AnsiString name = item.GetCasedName();
    if (!app::AskText(A(kind.renameCaption), A(kind.renameLabel), name, this)) return;
    if (!TakeName(name, kind.refusal, this)) return;
    if (items.FindByName(name)) {
        if (!SameTextNoCase(name, item.Name))
            foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", Fill(kind.exists, name), this);
        return;
    }
    item.Name = name;
    showing_ = true;
    row->setText(AnsiQ(item.GetCasedName()));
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
    if (language::TTagDataTagAttr* attr = ShownAttr()) RenameItem(AttrKind(), ShownTag()->Attributes, *attr);
}

void TFRM_TagDefDlg::BTN_Add_TagEventClick() {
    language::TTagDataTag* tag = ShownTag();
    if (!tag) return;
    AddItem(EventKind(), tag->Events);
    tag->Events.RebuildNameIndex();
}

void TFRM_TagDefDlg::BTN_Del_TagEventClick() {
    if (language::TTagDataTag* tag = ShownTag()) DeleteItem(EventKind(), tag->Events);
}

void TFRM_TagDefDlg::BTN_Rem_TagEventClick() {
    language::TTagDataTagEvent* ev = ShownEvent();
    if (!ev) return;
    RenameItem(EventKind(), ShownTag()->Events, *ev);
    ShownTag()->Events.RebuildNameIndex();
}

// ---- keys and closing

bool TFRM_TagDefDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const auto run = [&](void (TFRM_TagDefDlg::*add)(), void (TFRM_TagDefDlg::*del)(), void (TFRM_TagDefDlg::*rename)()) {
        if (key == Qt::Key_Insert && add) (this->*add)();
        else if (key == Qt::Key_Delete && del) (this->*del)();
        else if (key == Qt::Key_F2 && rename) (this->*rename)();
        else return false;
        return true;
    };
    if (watched == LST_Categories && run(&TFRM_TagDefDlg::BTN_Add_CatClick, &TFRM_TagDefDlg::BTN_Del_CatClick, nullptr)) return true;
    if (watched == LST_Tags &&
        run(&TFRM_TagDefDlg::BTN_Add_TagClick, &TFRM_TagDefDlg::BTN_Del_TagClick, &TFRM_TagDefDlg::BTN_Rem_TagClick))
        return true;
    if (watched == LST_TagAttrs && LST_TagAttrs->isEnabled() &&
        run(&TFRM_TagDefDlg::BTN_Add_TagAttrClick, &TFRM_TagDefDlg::BTN_Del_TagAttrClick, &TFRM_TagDefDlg::BTN_Rem_TagAttrClick))
        return true;
    if (watched == LST_TagEvents && LST_TagEvents->isEnabled() &&
        run(&TFRM_TagDefDlg::BTN_Add_TagEventClick, &TFRM_TagDefDlg::BTN_Del_TagEventClick, &TFRM_TagDefDlg::BTN_Rem_TagEventClick))
        return true;
    return QDialog::eventFilter(watched, event);
}

void TFRM_TagDefDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_S && event->modifiers() == Qt::ControlModifier) {
        switch (NTB_TagData->currentIndex()) {
        case 0:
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
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFRM_TagDefDlg::done(int result) {
    AskSaveQuestions(true, true, true);
    QDialog::done(result);
}

} // namespace settings::ui
