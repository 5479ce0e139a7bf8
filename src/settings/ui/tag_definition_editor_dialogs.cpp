// The browser-compatibility picker (TDLG_BrowserCompatibility) and the category properties dialog (TFRM_TagDefPropDlg).
#include "settings/ui/tag_definition_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/task_dialog.h"
#include "language/tag_data.h"
#include "platform/ui/modal_runner.h"
#include "settings/definition_editing.h"
#include "settings/definition_names.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"
#include "settings/ui/tag_definition_editor_shared.h"

namespace settings::ui {

// ---- browser-compatibility picker

TDLG_BrowserCompatibility::TDLG_BrowserCompatibility(QWidget* parent) : QDialog(parent) {
    setObjectName("DLG_BrowserCompatibility");
    setWindowTitle(Q("Zgodność z przeglądarkami"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(Q("Przeglądarka"), this), 0, 0);
    // Yes, partly, no: single letters, so under a context of their own rather than the
    // forms' one, where a "T" may mean anything.
    grid->addWidget(new QLabel(QCoreApplication::translate("TDLG_BrowserCompatibility", "T"), this), 0, 1);
    grid->addWidget(new QLabel(QCoreApplication::translate("TDLG_BrowserCompatibility", "Cz"), this), 0, 2);
    grid->addWidget(new QLabel(QCoreApplication::translate("TDLG_BrowserCompatibility", "N"), this), 0, 3);
    int row = 1;
    for (const TBrowserCompatRow& r : BrowserRows()) {
        // Upper case here has to agree with Radio and CommentButton, which build the same object
        // names to find the controls again. A row code "ie40" gives RAD_IE40_F, RAD_IE40_P,
        // RAD_IE40_N and BTN_IE40.
        const QString code = QString::fromLatin1(r.Code).toUpper();
        grid->addWidget(new QLabel(Q(r.Caption), this), row, 0);
        // Radio buttons under one parent exclude each other, and here all rows share the dialog as
        // parent. A group for each row keeps the choice within that row; without it, picking a
        // button in one row would clear the others.
        auto* group = new QButtonGroup(this);
        const char kinds[] = {'F', 'P', 'N'};
        for (int k = 0; k < 3; ++k) {
            auto* radio = new QRadioButton(this);
            radio->setObjectName(QString("RAD_%1_%2").arg(code).arg(QChar(kinds[k])));
            group->addButton(radio);
            // The order of kinds must follow the column headings: F lands in column 1, P in column
            // 2 and N in column 3.
            grid->addWidget(radio, row, 1 + k);
        }
        auto* comment = new QToolButton(this);
        comment->setObjectName("BTN_" + code);
        comment->setText(Q("Komentarz..."));
        // The checked state is used as a sign that the row has a comment, not as a switch for the
        // user.
        comment->setCheckable(true);
        // Disabled to match the starting choice N, since a comment can be entered just for partial
        // support.
        comment->setEnabled(false);
        grid->addWidget(comment, row, 4);
        // Radio searches by object name, so this can run only after the row's buttons have been
        // created and named.
        Radio(r.Code, 'N')->setChecked(true);
        // The handlers run long after this loop, so they capture their own copy of the code
        // instead of a pointer into the row.
        const std::string c = r.Code;
        // buttonClicked reports clicks, not setChecked calls. Code that sets a choice, such as
        // SetSupportText, therefore has to enable or disable the comment button itself.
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
    // Null when no control has that name, which is how SetSupportText notices a code without a
    // row. Callers that use the result unchecked must pass a code from BrowserRows.
    return findChild<QRadioButton*>(QString("RAD_%1_%2").arg(QString::fromLatin1(code).toUpper()).arg(QChar(kind)));
}

QToolButton* TDLG_BrowserCompatibility::CommentButton(const char* code) const {
    return findChild<QToolButton*>("BTN_" + QString::fromLatin1(code).toUpper());
}


void TDLG_BrowserCompatibility::SetSupportText(const AnsiString& text) {
    // Comments from an earlier text must not mix with those of the new one. The radio buttons are
    // not reset: a row the text does not mention keeps its choice, which is N in a new dialog.
    comments_.clear();
    const TBrowserSupport s = ParseSupportText(text);
    for (const auto& [code, choice] : s.Choices) {
        const AnsiString lower = LowerText(code);
        QRadioButton* radio = Radio(lower.c_str(), choice == TSupportChoice::Partial ? 'P' : 'F');
        // A code that has no row in the table cannot be shown. Its choice is dropped, and
        // GetSupportText will not bring it back because it walks the table's rows.
        if (!radio) continue;
        radio->setChecked(true);
        // Set by hand because setChecked above does not fire the group's click handler.
        CommentButton(lower.c_str())->setEnabled(choice == TSupportChoice::Partial);
    }
    for (const auto& [code, comment] : s.Comments) {
        // Stored even when there is no button for the code, so such a comment is still handed to
        // BuildSupportText later.
        comments_[code] = comment;
        if (QToolButton* b = CommentButton(LowerText(code).c_str())) b->setChecked(true);
    }
}

AnsiString TDLG_BrowserCompatibility::GetSupportText() const {
    TBrowserSupport s;
    // Each row of the table gets an entry, including the rows with no support, so the result rests
    // on what the buttons show now and not on the text first loaded.
    for (const TBrowserCompatRow& r : BrowserRows()) {
        const AnsiString code = UpperText(r.Code);
        // The buttons of a row are exclusive, so testing F and then P is enough; what remains is
        // N.
        s.Choices[code] = Radio(r.Code, 'F')->isChecked()   ? TSupportChoice::Full
                          : Radio(r.Code, 'P')->isChecked() ? TSupportChoice::Partial
                                                            : TSupportChoice::None;
    }
    s.Comments = comments_;
    return BuildSupportText(s);
}

void TDLG_BrowserCompatibility::CommentClick(const char* code) {
    // Used without a null check, so the code must belong to a row; the click handlers made in the
    // constructor pass such codes.
    QToolButton* button = CommentButton(code);
    // The map is keyed in upper case whatever the case of the row's code, the same form
    // GetSupportText uses for the choices.
    const AnsiString key = UpperText(code);
    AnsiString text;
    if (!app::AskText(A("Komentarz do obsługi częściowej"), A("Tekst komentarza:"), text, this)) {
        // The button is checkable, so the click has already flipped it before this handler runs.
        // On cancel its state is taken from the map again, or the button would claim a comment
        // that is missing, or hide one that exists.
        button->setChecked(comments_.count(key) > 0);
        return;
    }
    // Trimming comes before the empty test, so an answer of three spaces counts as empty: the
    // entry is erased and the button ends up unchecked.
    text = TrimText(text);
    if (text.empty())
        comments_.erase(key);
    else
        comments_[key] = text;
    button->setChecked(!text.empty());
}

// The caller's text is written only after OK; on any other result it stays untouched and the
// function returns false.
bool PickBrowserSupport(QWidget* parent, AnsiString& support) {
    // The dialog lives on the stack, so its text has to be read before the function returns.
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
    // With sorting on, the tree orders rows as they are inserted. EntriesText reads them in that
    // order, so pressing OK can store the lines in a different order from the one they were loaded
    // in.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
    return list;
}

// Turns stored text, one entry per line, into rows. Both "\n" and "\r\n" line ends are accepted
// and empty lines are skipped: "a\r\n\r\nb" splits into "a\r", "\r" and "b", and gives the two
// rows a and b.
void FillEntries(QTreeWidget* list, const AnsiString& text) {
    // Taken by value because the loop cuts the carriage return off its own copy.
    for (AnsiString line : SplitText(text, '\n')) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) new QTreeWidgetItem(list, {AnsiQ(line)});
    }
}

// The reverse of FillEntries: each row, the last included, ends in "\r\n", so the rows a and b
// give "a\r\nb\r\n" and an empty list gives an empty text.
AnsiString EntriesText(QTreeWidget* list) {
    AnsiString out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out += QAnsi(list->topLevelItem(i)->text(0)) + "\r\n";
    return out;
}

// Ignores case, so entries that differ only in case count as the same one.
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
    // The name is shown for information: the field is disabled and Przycisk_OKClick does not write
    // it back.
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
    // Builds one labelled list with its add and delete buttons. The list parameter is a reference
    // to the member pointer, so the call itself fills in LST_DocType or LST_Namespace, and both
    // calls must come before FillEntries uses those members.
    const auto listBlock = [&](int row, const char* label, const char* name, QTreeWidget*& list, bool doctype) {
        grid->addWidget(new QLabel(Q(label), this), row, 0, Qt::AlignTop);
        auto* box = new QVBoxLayout;
        auto* bar = new QHBoxLayout;
        // The button names derive from the list's name, for example LST_DocType_Add and
        // LST_DocType_Del.
        QToolButton* add = Tool(this, (std::string(name) + "_Add").c_str(), "+", "Dodaj");
        QToolButton* del = Tool(this, (std::string(name) + "_Del").c_str(), "−", "Usuń");
        bar->addWidget(add);
        bar->addWidget(del);
        bar->addStretch();
        box->addLayout(bar);
        list = EntryList(this, name);
        box->addWidget(list);
        grid->addLayout(box, row, 1);
        // Key presses go to the focused list first; the filter lets the dialog handle them there
        // without a subclass of the tree.
        list->installEventFilter(this);
        // The handlers outlive this constructor, so they capture doctype by value and none of the
        // local variables by reference.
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

// Changes the list alone; the set sees the new entry when OK is pressed. Cancelling, a blank
// answer or an entry already listed leaves the list as it is.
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
    // Constructing the item with the list as parent both inserts it and gives the tree ownership.
    new QTreeWidgetItem(list, {AnsiQ(text)});
}

void TFRM_TagDefPropDlg::EditEntry(bool doctype) {
    QTreeWidget* list = doctype ? LST_DocType : LST_Namespace;
    QTreeWidgetItem* item = list->currentItem();
    // No current row, as in an empty list, means there is nothing to edit.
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
    // The list is sorted, so the changed row may move to another place.
    item->setText(0, AnsiQ(text));
}

void TFRM_TagDefPropDlg::DeleteEntry(bool doctype) {
    QTreeWidget* list = doctype ? LST_DocType : LST_Namespace;
    // Deleting a tree item also takes it out of its tree, and with no current row this deletes a
    // null pointer, which does nothing. No question is asked, since cancelling the dialog still
    // keeps the stored entries.
    delete list->currentItem();
}

// Returning true consumes the key, so the tree does not act on it as well. Other keys and events
// go on to the base class.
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

// The one place where the dialog writes to the set. It changes the object in memory and does not
// save it, so that is left to whoever opened the dialog.
void TFRM_TagDefPropDlg::Przycisk_OKClick() {
    set_.Description = QAnsi(EDT_LangDescription->text());
    set_.IsXml = CHK_LangXml->isChecked();
    set_.DocsFolder = QAnsi(EDT_LangDocsFolder->text());
    set_.DocTypes = EntriesText(LST_DocType);
    set_.Namespaces = EntriesText(LST_Namespace);
    set_.BindToRootTag = CHK_LangBindToRootTag->isChecked();
    accept();
}

} // namespace settings::ui
