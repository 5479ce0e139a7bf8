// The CSS selector wizard (TFRM_NewSelector).
#include "dialogs/ui/selector_wizard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/ui/input_boxes.h"
#include "dialogs/ui/editor_parts.h"
#include "dialogs/ui/tag_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/ui/dialog_buttons.h"
#include "foundation/global_options.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "language/lang_text.h"
#include "language/tag_data.h"
#include "language/tag_data_factory.h"
#include "language/tag_set_detection.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"
#include "foundation/ui/list_editing.h"

namespace dialogs::ui {

namespace {

void Problem(const TSelectorProblem& problem) {
    documents::ShowMessage(problem.Error ? documents::TMessageKind::Error : documents::TMessageKind::Warning,
                           documents::Txt("Błąd!"), platform::Utf8ToAnsi(problem.Text));
}

QLabel* Text(const char* utf8, QWidget* parent) {
    auto* label = new QLabel(Q(utf8), parent);
    label->setWordWrap(true);
    return label;
}

std::vector<AnsiString> Rows(const QListWidget* list) {
    std::vector<AnsiString> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(A(list->item(i)->text()));
    return rows;
}

} // namespace

// ---- attribute condition ---------------------------------------------------------------

TFRM_SelectorAttr::TFRM_SelectorAttr(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_SelectorAttr");
    setWindowTitle(Q("Atrybut selektora CSS"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    EDT_Name = new QLineEdit(this);
    EDT_Name->setObjectName("EDT_Name");
    EDT_Value = new QLineEdit(this);
    EDT_Value->setObjectName("EDT_Value");
    EDT_Value->setEnabled(false);
    grid->addWidget(new QLabel(Q("Nazwa:"), this), 0, 0);
    grid->addWidget(EDT_Name, 0, 1);
    grid->addWidget(new QLabel(Q("Wartość:"), this), 1, 0);
    grid->addWidget(EDT_Value, 1, 1);
    root->addLayout(grid);
    root->addWidget(new QLabel(Q("Warunek: atrybut musi istnieć"), this));
    RAD_1 = new QRadioButton(Q("atrybut musi istnieć"), this);
    RAD_2 = new QRadioButton(Q("i posiadać podaną wartość"), this);
    RAD_3 = new QRadioButton(Q("a jego oddzielana spacjami lista musi zawierać wartość"), this);
    RAD_4 = new QRadioButton(Q("a pierwszym elementem jego listy wartości musi być ta podana"), this);
    int n = 1;
    for (QRadioButton* r : {RAD_1, RAD_2, RAD_3, RAD_4}) {
        r->setObjectName(QString("RAD_%1").arg(n++));
        root->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] {
            EDT_Value->setEnabled(!RAD_1->isChecked());
            UpdatePreview();
        });
    }
    RAD_1->setChecked(true);
    LBL_Preview = new QLabel(this);
    LBL_Preview->setObjectName("LBL_Preview");
    LBL_Preview->setFrameShape(QFrame::StyledPanel);
    root->addWidget(LBL_Preview);
    const foundation::TDialogButtonRow buttons = foundation::OkCancelHelpRow(this, 740);
    root->addLayout(buttons.Row);
    connect(buttons.Ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    for (QLineEdit* e : {EDT_Name, EDT_Value}) connect(e, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    foundation::PrepareFormLook(this, foundation::FormCursor());
    UpdatePreview();
}

int TFRM_SelectorAttr::Kind() const {
    return RAD_4->isChecked() ? 4 : RAD_3->isChecked() ? 3 : RAD_2->isChecked() ? 2 : 1;
}

AnsiString TFRM_SelectorAttr::GetConditionText() const {
    return AttributeCondition(A(EDT_Name->text()), A(EDT_Value->text()), Kind());
}

void TFRM_SelectorAttr::UpdatePreview() { LBL_Preview->setText(" " + QA(GetConditionText())); }

void TFRM_SelectorAttr::Przycisk_OKClick() {
    const TSelectorProblem problem = AttributeConditionProblem(A(EDT_Name->text()), A(EDT_Value->text()), Kind());
    if (!problem.Text.empty()) return Problem(problem);
    accept();
}

// ---- wizard -----------------------------------------------------------------------------

TFRM_NewSelector::TFRM_NewSelector(QWidget* parent) : QDialog(parent) {
    setObjectName("TFRM_NewSelector");
    setWindowTitle(Q("Kreator selektora CSS"));
    auto* root = new QVBoxLayout(this);
    PGC_Wizard = new QStackedWidget(this);
    PGC_Wizard->setObjectName("PGC_Wizard");
    root->addWidget(PGC_Wizard, 1);

    // Page 1: the element and its nesting.
    auto* page1 = new QWidget(PGC_Wizard);
    page1->setObjectName("TAB_1");
    auto* p1 = new QGridLayout(page1);
    p1->addWidget(Text("Ten kreator umożliwia szybkie utworzenie nowego selektora CSS. Najpierw wybierz, do jakiego znacznika "
                       "będzie odnosił się selektor:",
                       page1),
                  0, 0, 1, 2);
    p1->addWidget(new QLabel(Q("Kategoria znaczników:"), page1), 1, 0);
    LST_Folders = new QComboBox(page1);
    LST_Folders->setObjectName("LST_Folders");
    p1->addWidget(LST_Folders, 2, 0);
    p1->addWidget(new QLabel(Q("Znacznik:"), page1), 3, 0);
    LST_Tags = new QListWidget(page1);
    LST_Tags->setObjectName("LST_Tags");
    p1->addWidget(LST_Tags, 4, 0, 6, 1);
    p1->addWidget(Text("Możesz także określić dodatkowe warunki, jakie muszą zostać spełnione przez znacznik:", page1), 1, 1);
    auto combinator = [&](QCheckBox*& check, QComboBox*& combo, const char* checkName, const char* comboName,
                          const char* caption, int row) {
        check = new QCheckBox(Q(caption), page1);
        check->setObjectName(checkName);
        combo = new QComboBox(page1);
        combo->setObjectName(comboName);
        combo->setEditable(true);
        combo->setEnabled(false);
        p1->addWidget(check, row, 1);
        p1->addWidget(combo, row + 1, 1);
    };
    combinator(CHK_Descendant, LST_Descendant, "CHK_Descendant", "LST_Descendant", "musi być potomkiem znacznika", 2);
    combinator(CHK_Child, LST_Child, "CHK_Child", "LST_Child", "musi być dzieckiem znacznika", 4);
    combinator(CHK_Adjacent, LST_Adjacent, "CHK_Adjacent", "LST_Adjacent", "musi być następnikiem znacznika", 6);
    CHK_FirstChild = new QCheckBox(Q("pierwsze dziecko (:first-child)"), page1);
    CHK_FirstChild->setObjectName("CHK_FirstChild");
    p1->addWidget(CHK_FirstChild, 8, 1);
    connect(CHK_FirstChild, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    p1->addWidget(Text("Aby kontynuować kliknij przycisk DALEJ", page1), 9, 1);
    PGC_Wizard->addWidget(page1);
    const std::vector<std::pair<QCheckBox*, QComboBox*>> combinators = {
        {CHK_Descendant, LST_Descendant}, {CHK_Child, LST_Child}, {CHK_Adjacent, LST_Adjacent}};
    for (const auto& [check, combo] : combinators) {
        QCheckBox* self = check;
        QComboBox* own = combo;
        connect(check, &QCheckBox::toggled, this, [this, self, own, combinators](bool on) {
            own->setEnabled(on);
            if (on)
                for (const auto& [other, otherCombo] : combinators)
                    if (other != self) other->setChecked(false);
            UpdatePreview();
        });
        connect(combo, &QComboBox::editTextChanged, this, [this] { UpdatePreview(); });
    }

    // Page 2: classes, ID, first line or letter.
    auto* page2 = new QWidget(PGC_Wizard);
    page2->setObjectName("TAB_2");
    auto* p2 = new QGridLayout(page2);
    p2->addWidget(Text("Na tej karcie możesz określić, czy selektor będzie odnosił się do elementów oznaczonych odpowiednią "
                       "klasą lub identyfikatorem:",
                       page2),
                  0, 0, 1, 3);
    CHK_Class = new QCheckBox(Q("znacznik musi zawierać oznaczenia klas: (atrybut CLASS)"), page2);
    CHK_Class->setObjectName("CHK_Class");
    p2->addWidget(CHK_Class, 1, 0, 1, 3);
    LST_Classes = new QListWidget(page2);
    LST_Classes->setObjectName("LST_Classes");
    LST_Classes->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p2->addWidget(LST_Classes, 2, 0, 2, 2);
    BTN_Class_Add = new QPushButton(Q("Dodaj"), page2);
    BTN_Class_Add->setObjectName("BTN_Class_Add");
    BTN_Class_Del = new QPushButton(Q("Usuń"), page2);
    BTN_Class_Del->setObjectName("BTN_Class_Del");
    p2->addWidget(BTN_Class_Add, 2, 2);
    p2->addWidget(BTN_Class_Del, 3, 2);
    CHK_ID = new QCheckBox(Q("znacznik musi być opatrzony identyfikatorem (atrybut ID)"), page2);
    CHK_ID->setObjectName("CHK_ID");
    p2->addWidget(CHK_ID, 4, 0, 1, 3);
    auto* idLabel = new QLabel(Q("identyfikator:"), page2);
    EDT_ID = new QLineEdit(page2);
    EDT_ID->setObjectName("EDT_ID");
    p2->addWidget(idLabel, 5, 0);
    p2->addWidget(EDT_ID, 5, 1);
    p2->addWidget(Text("Możesz również zawęzić działanie selektora tylko do pierwszej linii bądź pierwszego znaku tekstu:", page2),
                  6, 0, 1, 3);
    CHK_FirstLine = new QCheckBox(Q("selektor odnosi się do pierwszej linii tekstu (:first-line)"), page2);
    CHK_FirstLine->setObjectName("CHK_FirstLine");
    CHK_FirstLetter = new QCheckBox(Q("selektor odnosi się do pierwszej litery tekstu (:first-letter)"), page2);
    CHK_FirstLetter->setObjectName("CHK_FirstLetter");
    p2->addWidget(CHK_FirstLine, 7, 0, 1, 3);
    p2->addWidget(CHK_FirstLetter, 8, 0, 1, 3);
    PGC_Wizard->addWidget(page2);
    EDT_ID->setEnabled(false);
    idLabel->setEnabled(false);
    WireList(CHK_Class, LST_Classes, BTN_Class_Add, BTN_Class_Del, [this] { BTN_Class_AddClick(); });
    connect(CHK_ID, &QCheckBox::toggled, this, [this, idLabel](bool on) {
        EDT_ID->setEnabled(on);
        idLabel->setEnabled(on);
        UpdatePreview();
    });
    connect(EDT_ID, &QLineEdit::textChanged, this, [this] { UpdatePreview(); });
    connect(CHK_FirstLine, &QCheckBox::clicked, this, [this] {
        CHK_FirstLetter->setChecked(false);
        UpdatePreview();
    });
    connect(CHK_FirstLetter, &QCheckBox::clicked, this, [this] {
        CHK_FirstLine->setChecked(false);
        UpdatePreview();
    });

    // Page 3: user-interface states.
    auto* page3 = new QWidget(PGC_Wizard);
    page3->setObjectName("TAB_3");
    auto* p3 = new QVBoxLayout(page3);
    p3->addWidget(Text("Na tej karcie możesz określić to, czy ten selektor ma odnośnić się jedynie do określonych stanów "
                       "interfejsu użytkownika:",
                       page3));
    CHK_Hover = new QCheckBox(Q("kursor musi znajdować się nad elementem (:hover)"), page3);
    CHK_Hover->setObjectName("CHK_Hover");
    CHK_Active = new QCheckBox(Q("element musi być aktywny (:active)"), page3);
    CHK_Active->setObjectName("CHK_Active");
    CHK_Focus = new QCheckBox(Q("element musi posiadać fokus (:focus)"), page3);
    CHK_Focus->setObjectName("CHK_Focus");
    for (QCheckBox* c : {CHK_Hover, CHK_Active, CHK_Focus}) {
        p3->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    }
    p3->addWidget(Text("Jeżeli znacznik, którego dotyczy bieżący selektor, opisuje odnośnik w dokumencie, możesz również "
                       "określić właściwości odnośnika:",
                       page3));
    RAD_Default = new QRadioButton(Q("domyślny"), page3);
    RAD_Default->setObjectName("RAD_Default");
    RAD_Link = new QRadioButton(Q("odnośnik nieodwiedzony (:link)"), page3);
    RAD_Link->setObjectName("RAD_Link");
    RAD_Visited = new QRadioButton(Q("odnośnik odwiedzony (:visited)"), page3);
    RAD_Visited->setObjectName("RAD_Visited");
    RAD_Default->setChecked(true);
    for (QRadioButton* r : {RAD_Default, RAD_Link, RAD_Visited}) {
        p3->addWidget(r);
        connect(r, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    }
    p3->addStretch();
    PGC_Wizard->addWidget(page3);

    // Page 4: language, generated content, attributes.
    auto* page4 = new QWidget(PGC_Wizard);
    page4->setObjectName("TAB_4");
    auto* p4 = new QGridLayout(page4);
    p4->addWidget(Text("Na tej karcie możesz określić zaawansowane parametry selektora np. język czy dodatkowe wymagania "
                       "dotyczące atrybutów.",
                       page4),
                  0, 0, 1, 3);
    CHK_Lang = new QCheckBox(Q("znacznik musi być w języku"), page4);
    CHK_Lang->setObjectName("CHK_Lang");
    LST_Lang = new QComboBox(page4);
    LST_Lang->setObjectName("LST_Lang");
    for (const char* entry : SelectorLanguages()) LST_Lang->addItem(Q(entry));
    LST_Lang->setCurrentIndex(-1);
    LST_Lang->setEnabled(false);
    p4->addWidget(CHK_Lang, 1, 0);
    p4->addWidget(LST_Lang, 1, 1, 1, 2);
    p4->addWidget(Text("Możesz też określić, czy selektor ma odnosić się do tekstu zawartego w znaczniku, czy też do tekstu "
                       "dodanego przed lub po znaczniku.",
                       page4),
                  2, 0, 1, 3);
    RAD_Normal = new QRadioButton(Q("do tekstu w znaczniku"), page4);
    RAD_Normal->setObjectName("RAD_Normal");
    RAD_Before = new QRadioButton(Q("do tekstu dodanego przed znacznikiem (:before)"), page4);
    RAD_Before->setObjectName("RAD_Before");
    RAD_After = new QRadioButton(Q("do tekstu dodanego po znaczniku (:after)"), page4);
    RAD_After->setObjectName("RAD_After");
    RAD_Normal->setChecked(true);
    int row = 3;
    for (QRadioButton* r : {RAD_Normal, RAD_Before, RAD_After}) {
        p4->addWidget(r, row++, 0, 1, 3);
        connect(r, &QRadioButton::toggled, this, [this] { UpdatePreview(); });
    }
    CHK_Attributes = new QCheckBox(Q("znacznik musi zawierać atrybuty:"), page4);
    CHK_Attributes->setObjectName("CHK_Attributes");
    p4->addWidget(CHK_Attributes, 6, 0, 1, 3);
    LST_Attrs = new QListWidget(page4);
    LST_Attrs->setObjectName("LST_Attrs");
    LST_Attrs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    p4->addWidget(LST_Attrs, 7, 0, 2, 2);
    BTN_Attr_Add = new QPushButton(Q("Dodaj"), page4);
    BTN_Attr_Add->setObjectName("BTN_Attr_Add");
    BTN_Attr_Del = new QPushButton(Q("Usuń"), page4);
    BTN_Attr_Del->setObjectName("BTN_Attr_Del");
    p4->addWidget(BTN_Attr_Add, 7, 2);
    p4->addWidget(BTN_Attr_Del, 8, 2);
    p4->addWidget(Text("Kliknij Dalej, aby kontynuować ...", page4), 9, 0, 1, 3);
    PGC_Wizard->addWidget(page4);
    connect(CHK_Lang, &QCheckBox::toggled, this, [this](bool on) {
        LST_Lang->setEnabled(on);
        UpdatePreview();
    });
    connect(LST_Lang, &QComboBox::currentIndexChanged, this, [this] { UpdatePreview(); });
    WireList(CHK_Attributes, LST_Attrs, BTN_Attr_Add, BTN_Attr_Del, [this] { BTN_Attr_AddClick(); });

    // Page 5: the finished selector.
    auto* page5 = new QWidget(PGC_Wizard);
    page5->setObjectName("TAB_5");
    auto* p5 = new QVBoxLayout(page5);
    p5->addWidget(Text("Kreator zebrał już wszystkie informacje potrzebne do utworzenia selektora CSS. Aby go utworzyć, "
                       "kliknij przycisk ZAKOŃCZ.",
                       page5));
    p5->addWidget(new QLabel(Q("Podgląd tworzonego selektora:"), page5));
    LBL_LastPreview = new QPlainTextEdit(page5);
    LBL_LastPreview->setObjectName("LBL_LastPreview");
    LBL_LastPreview->setReadOnly(true);
    p5->addWidget(LBL_LastPreview, 1);
    PGC_Wizard->addWidget(page5);

    // The running preview and the navigation.
    Label10 = new QLabel(Q("Podgląd tworzonego selektora:"), this);
    LBL_Sel_Preview = new QLabel(this);
    LBL_Sel_Preview->setObjectName("LBL_Sel_Preview");
    LBL_Sel_Preview->setFrameShape(QFrame::StyledPanel);
    QFont mono("DejaVu Sans Mono");
    LBL_Sel_Preview->setFont(mono);
    root->addWidget(Label10);
    root->addWidget(LBL_Sel_Preview);
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(Q("Pomo&c"), this);
    help->setObjectName("BTN_Help");
    buttons->addWidget(help);
    buttons->addStretch();
    BTN_Prev = new QPushButton(Q("&Wstecz"), this);
    BTN_Prev->setObjectName("BTN_Prev");
    BTN_Next = new QPushButton(Q("&Dalej"), this);
    BTN_Next->setObjectName("BTN_Next");
    BTN_End = new QPushButton(Q("&Zakończ"), this);
    BTN_End->setObjectName("BTN_End");
    BTN_Cancel = new QPushButton(Q("&Anuluj"), this);
    BTN_Cancel->setObjectName("BTN_Cancel");
    for (QPushButton* b : {BTN_Prev, BTN_Next, BTN_End, BTN_Cancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    root->addLayout(buttons);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(730); });
    connect(BTN_Next, &QPushButton::clicked, this, [this] { BTN_NextClick(); });
    connect(BTN_Prev, &QPushButton::clicked, this, [this] { BTN_PrevClick(); });
    connect(BTN_End, &QPushButton::clicked, this, [this] {
        Finished = true;
        accept();
    });
    connect(BTN_Cancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(LST_Tags, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
    connect(LST_Folders, &QComboBox::currentIndexChanged, this, [this] { LST_FoldersChange(); });
    for (QListWidget* list : {LST_Classes, LST_Attrs}) list->installEventFilter(this);
    EDT_ID->installEventFilter(this);

    // The tag sets, the active document's one first.
    std::vector<AnsiString> sets;
    language::TagDataFactory().GetTagSetNames(sets);
    for (const AnsiString& name : sets) LST_Folders->addItem(QA(name));
    documents::TFileObjects& docs = documents::FileObjects();
    if (docs.GetActiveIndex() >= 0) {
        const int at = LST_Folders->findText(QA(docs.GetDocumentLanguage(docs.GetActiveIndex())));
        LST_Folders->setCurrentIndex(at >= 0 ? at : 0);
    } else if (LST_Folders->count() > 0) {
        LST_Folders->setCurrentIndex(0);
    }
    LST_FoldersChange();
    UpdateButtons();
    resize(620, 480);
    foundation::PrepareFormLook(this, foundation::FormCursor());
}

void TFRM_NewSelector::LST_FoldersChange() {
    LST_Tags->clear();
    for (QComboBox* combo : {LST_Descendant, LST_Child, LST_Adjacent}) combo->clear();
    language::TTagData2* set =
        LST_Folders->currentIndex() >= 0 ? language::TagDataFactory().GetTagData(A(LST_Folders->currentText())) : nullptr;
    if (set) {
        // The names in the active document's letter case.
        set->UpperCaseTagsQuery = [](std::string_view) { return language::UpperCaseTagsForActiveDocument(); };
        std::vector<AnsiString> names;
        for (int i = 0; i < set->Tags.Count(); ++i) names.push_back(set->Tags.GetItem(i)->GetCasedName());
        set->UpperCaseTagsQuery = nullptr;
        language::SortIgnoreCase(names);
        names.insert(names.begin(), "*");
        for (const AnsiString& name : names) {
            LST_Tags->addItem(QA(name));
            for (QComboBox* combo : {LST_Descendant, LST_Child, LST_Adjacent}) combo->addItem(QA(name));
        }
        for (QComboBox* combo : {LST_Descendant, LST_Child, LST_Adjacent}) combo->setEditText({});
    }
    UpdatePreview();
}

TSelectorChoices TFRM_NewSelector::Choices() const {
    TSelectorChoices c;
    c.HasElement = LST_Tags->currentRow() >= 0;
    if (c.HasElement) c.Element = A(LST_Tags->currentItem()->text());
    c.Descendant = CHK_Descendant->isChecked();
    c.Child = CHK_Child->isChecked();
    c.Adjacent = CHK_Adjacent->isChecked();
    c.DescendantOf = A(LST_Descendant->currentText());
    c.ChildOf = A(LST_Child->currentText());
    c.AdjacentTo = A(LST_Adjacent->currentText());
    c.FirstChild = CHK_FirstChild->isChecked();
    c.UseClasses = CHK_Class->isChecked();
    c.Classes = Rows(LST_Classes);
    c.UseId = CHK_ID->isChecked();
    c.Id = A(EDT_ID->text());
    c.FirstLine = CHK_FirstLine->isChecked();
    c.FirstLetter = CHK_FirstLetter->isChecked();
    c.Hover = CHK_Hover->isChecked();
    c.Active = CHK_Active->isChecked();
    c.Focus = CHK_Focus->isChecked();
    c.LinkState = RAD_Link->isChecked() ? 1 : RAD_Visited->isChecked() ? 2 : 0;
    c.UseLang = CHK_Lang->isChecked();
    c.Language = LST_Lang->currentIndex() >= 0 ? AnsiString(SelectorLanguages()[static_cast<size_t>(LST_Lang->currentIndex())])
                                                : AnsiString();
    c.Generated = RAD_Before->isChecked() ? 1 : RAD_After->isChecked() ? 2 : 0;
    c.UseAttributes = CHK_Attributes->isChecked();
    c.Attributes = Rows(LST_Attrs);
    return c;
}

void TFRM_NewSelector::UpdatePreview() {
    LBL_Sel_Preview->setText(" " + QA(BuildSelector(Choices(), PGC_Wizard->currentIndex() + 1)) + " {}");
}

void TFRM_NewSelector::UpdateButtons() {
    const int page = PGC_Wizard->currentIndex();
    const bool last = page == PGC_Wizard->count() - 1;
    BTN_Prev->setEnabled(page > 0);
    BTN_Next->setEnabled(!last);
    BTN_End->setEnabled(last);
    Label10->setVisible(!last);
    LBL_Sel_Preview->setVisible(!last);
}

void TFRM_NewSelector::BTN_NextClick() {
    const int page = PGC_Wizard->currentIndex() + 1;
    const TSelectorProblem problem = SelectorPageProblem(Choices(), page);
    if (!problem.Text.empty()) {
        Problem(problem);
    } else if (page < PGC_Wizard->count()) {
        PGC_Wizard->setCurrentIndex(page);
        if (page == PGC_Wizard->count() - 1) LBL_LastPreview->setPlainText(QA(GetSelectorText() + " {...}"));
    }
    UpdateButtons();
    UpdatePreview();
}

void TFRM_NewSelector::BTN_PrevClick() {
    if (PGC_Wizard->currentIndex() > 0) PGC_Wizard->setCurrentIndex(PGC_Wizard->currentIndex() - 1);
    UpdateButtons();
    UpdatePreview();
}

void TFRM_NewSelector::BTN_Class_AddClick() {
    AnsiString name;
    if (!app::AskText(documents::Txt("Podaj nazwę klasy"), documents::Txt("Podaj nazwę klasy:"), name, this)) return;
    name = language::Trim(name);
    if (name.empty()) return;
    if (name.find(' ') != AnsiString::npos) {
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Nazwa klasy nie może zawierać spacji!"));
        return;
    }
    LST_Classes->addItem(QA(name));
    UpdatePreview();
}

void TFRM_NewSelector::BTN_Attr_AddClick() {
    TFRM_SelectorAttr dialog(this);
    if (platform::RunModal(dialog) != QDialog::Accepted) return;
    LST_Attrs->addItem(QA(dialog.GetConditionText()));
    UpdatePreview();
}

void TFRM_NewSelector::WireList(QCheckBox* check, QListWidget* list, QPushButton* add, QPushButton* remove,
                                const std::function<void()>& addClick) {
    // The list and its buttons follow the check box; every change shows in the preview.
    for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(add), static_cast<QWidget*>(remove)}) w->setEnabled(false);
    connect(check, &QCheckBox::toggled, this, [this, list, add, remove](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(list), static_cast<QWidget*>(add), static_cast<QWidget*>(remove)}) w->setEnabled(on);
        UpdatePreview();
    });
    connect(add, &QPushButton::clicked, this, addClick);
    connect(remove, &QPushButton::clicked, this, [this, list] {
        foundation::RemoveSelectedRows(list);
        UpdatePreview();
    });
}

bool TFRM_NewSelector::MayClose() {
    return Finished || documents::AskQuestion(documents::Txt("Pytanie"),
                                              documents::Txt("Czy na pewno chcesz zakończyć pracę kreatora?"),
                                              documents::kAskYesNo) == documents::mrYes;
}

void TFRM_NewSelector::reject() {
    if (MayClose()) QDialog::reject();
}

void TFRM_NewSelector::closeEvent(QCloseEvent* event) {
    if (result() == QDialog::Accepted || MayClose()) return QDialog::closeEvent(event);
    event->ignore();
}

bool RunSelectorWizard(AnsiString& selector, QWidget* owner) {
    TFRM_NewSelector wizard(owner);
    if (platform::RunModal(wizard) != QDialog::Accepted) return false;
    selector = wizard.GetSelectorText();
    return true;
}

bool TFRM_NewSelector::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == EDT_ID && key->key() == Qt::Key_Space) return true;
    for (auto [list, remove] : {std::pair{LST_Classes, BTN_Class_Del}, std::pair{LST_Attrs, BTN_Attr_Del}}) {
        QPushButton* button = remove;
        if (watched == list && ListKey(list, key, [button] { button->click(); })) return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace dialogs::ui
