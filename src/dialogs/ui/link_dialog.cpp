// The link dialog (TOdnosnikDlg).
#include "dialogs/ui/link_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "app/file_dialog_filters.h"
#include "dialogs/ui/image_dialog.h"
#include "documents/file_objects.h"
#include "documents/general_routines.h"
#include "documents/page_titles.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/settings_store.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Builds or edits an A tag that points to a document or to a mail address. The widgets are read
// into a TOdnosnikFields by Fields(), and BuildTag passes that to BuildLinkTag, which works on the
// inherited Core; LoadTag goes the other way, from a tag to Core and the widgets. The attribute
// grid is refilled from the code after Core changes. LoadTag and showEvent share ShowMailPage: the
// page is switched when the dialog is shown, so a tag has to be loaded before that. Combo
// histories are read in the constructor and stored in the destructor.
const TTagDialogPolicy kPolicy{"A", kOdnosnikExclusion, "OdnosnikDlg", "Wstawianie odsyłaczy URL i email",
                               false, false, true, true, true, true, 0};

// With NoInsert a typed text is not added to the list when Enter is pressed. Entries come from the
// code instead, such as the history calls in BuildTag.
QComboBox* Combo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->setMinimumWidth(260);
    return c;
}

QLineEdit* Edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QPushButton* Button(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    b->setToolTip(Q(hint));
    return b;
}

} // namespace

// The groups go into Content, which the base class provides, before FinishLayout is called.
// Histories are loaded next, then the signals are connected, and the label list is filled last
// because it depends on the URL the history has put in place.
TOdnosnikDlg::TOdnosnikDlg(QWidget* parent) : TTagDialog(kPolicy, parent) {
    auto* group = new QGroupBox(Q("Wstaw odsyłacz do ..."), this);
    auto* groupBox = new QVBoxLayout(group);
    PGC_URL_Email = new QTabWidget(group);
    PGC_URL_Email->setObjectName("PGC_URL_Email");
    groupBox->addWidget(PGC_URL_Email);
    Content->addWidget(group);

    auto* docPage = new QWidget;
    auto* doc = new QFormLayout(docPage);
    LST_URLe = Combo(docPage, "LST_URLe");
    Przycisk_Otworz = Button(docPage, "Przycisk_Otworz", "...", "Wybierz dokument docelowy");
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(LST_URLe, 1);
    urlRow->addWidget(Przycisk_Otworz);
    doc->addRow(Q("Adres URL odsyłacza:"), urlRow);
    Edit_Lokalne = Combo(docPage, "Edit_Lokalne");
    doc->addRow(Q("Etykiety w dokumencie:"), Edit_Lokalne);
    Edit_Name = Edit(docPage, "Edit_Name");
    doc->addRow(Q("Etykieta:"), Edit_Name);
    Edit_Target = Combo(docPage, "Edit_Target");
    doc->addRow(Q("Okno docelowe:"), Edit_Target);
    CHK_UseTitleForDescr = new QCheckBox(Q("Odczytaj opis z tytułu"), docPage);
    CHK_UseTitleForDescr->setObjectName("CHK_UseTitleForDescr");
    CHK_nofollow = new QCheckBox(Q("Dodaj \"nofollow\""), docPage);
    CHK_nofollow->setObjectName("CHK_nofollow");
    doc->addRow(CHK_UseTitleForDescr);
    doc->addRow(CHK_nofollow);
    PGC_URL_Email->addTab(docPage, Q("Dokument / Plik"));

    auto* mailPage = new QWidget;
    auto* mail = new QFormLayout(mailPage);
    LST_Mail = Combo(mailPage, "LST_Mail");
    mail->addRow(Q("Adres e-mail:"), LST_Mail);
    EDT_Temat = Edit(mailPage, "EDT_Temat");
    mail->addRow(Q("Temat listu:"), EDT_Temat);
    LST_Email_CC = Combo(mailPage, "LST_Email_CC");
    mail->addRow(Q("Wyślij kopię na adres:"), LST_Email_CC);
    CHK_BCC = new QCheckBox(Q("Ukryj adres kopii"), mailPage);
    CHK_BCC->setObjectName("CHK_BCC");
    mail->addRow(CHK_BCC);
    EDT_EmailBody = Edit(mailPage, "EDT_EmailBody");
    mail->addRow(Q("Treść listu (fragment):"), EDT_EmailBody);
    // Must stay the second tab: Fields, BTN_URL_KopiujClick and showEvent recognise the mail page
    // by index 1.
    PGC_URL_Email->addTab(mailPage, Q("E-mail"));

    auto* texts = new QGroupBox(Q("Opisy i skrót"), this);
    auto* form = new QFormLayout(texts);
    Edit_Opis = Edit(texts, "Edit_Opis");
    // The limit also holds for text set from code, so a page title of 300 characters taken as the
    // description is cut to its first 240.
    Edit_Opis->setMaxLength(240);
    BTN_Opis_IMG = Button(texts, "BTN_Opis_IMG", "IMG", "Obrazek jako opis odsyłacza");
    BTN_URL_Kopiuj = Button(texts, "BTN_URL_Kopiuj", "<", "Kopiuj adres do opisu");
    auto* opisRow = new QHBoxLayout;
    opisRow->addWidget(Edit_Opis, 1);
    opisRow->addWidget(BTN_URL_Kopiuj);
    opisRow->addWidget(BTN_Opis_IMG);
    Label2 = new QLabel(Q("Opis odsyłacza:"), texts);
    Label2->setObjectName("Label2");
    form->addRow(Label2, opisRow);
    EDT_Hint = Edit(texts, "EDT_Hint");
    EDT_Hint->setMaxLength(240);
    BTN_Opis_Kopiuj = Button(texts, "BTN_Opis_Kopiuj", ">", "Kopiuj opis do dymka");
    auto* hintRow = new QHBoxLayout;
    hintRow->addWidget(EDT_Hint, 1);
    hintRow->addWidget(BTN_Opis_Kopiuj);
    form->addRow(Q("Dymek nad odsyłaczem:"), hintRow);
    CHK_Keys = new QCheckBox(Q("Skrót klawiszowy"), texts);
    CHK_Keys->setObjectName("CHK_Keys");
    LST_keys = new QComboBox(texts);
    LST_keys->setObjectName("LST_keys");
    // The entries are capital letters followed by digits, 36 in total. LoadTag relies on the
    // capitals when it looks up a key.
    for (char c = 'A'; c <= 'Z'; ++c) LST_keys->addItem(QString(QChar(c)));
    for (char c = '0'; c <= '9'; ++c) LST_keys->addItem(QString(QChar(c)));
    // Qt selects the first entry added to an empty combo, which would preset "A". With -1 no key
    // is chosen and Fields() reports an empty one.
    LST_keys->setCurrentIndex(-1);
    LST_keys->setEnabled(false);
    form->addRow(CHK_Keys, LST_keys);
    Content->addWidget(texts);

    FinishLayout();

    if (foundation::ReadSettingBool("Main", "SortedURLList", false))
        for (QComboBox* c : {LST_Mail, LST_Email_CC, LST_URLe, Edit_Lokalne}) c->model()->sort(0);
    foundation::LoadComboHistory(LST_Mail, "EMAIL");
    foundation::LoadComboHistory(LST_Email_CC, "EMAIL");
    // The copy field offers the same addresses as LST_Mail but starts blank, so that a remembered
    // address does not become a copy recipient unnoticed. The target window is blanked below in
    // the same way.
    LST_Email_CC->setEditText({});
    foundation::LoadComboHistory(LST_URLe, "URL");
    foundation::LoadComboHistory(Edit_Target, "OKNA");
    Edit_Target->setEditText({});
    // Unlike the two blanked fields, the mail address and the URL start with their first
    // remembered entry.
    if (LST_Mail->count()) LST_Mail->setCurrentIndex(0);
    if (LST_URLe->count()) LST_URLe->setCurrentIndex(0);
    CHK_UseTitleForDescr->setChecked(foundation::CopyTitleToLinkDescr);

    connect(Przycisk_Otworz, &QPushButton::clicked, this, [this] { Przycisk_OtworzClick(); });
    connect(CHK_Keys, &QCheckBox::toggled, LST_keys, &QWidget::setEnabled);
    // Uses clicked, not toggled, because clicked comes from the user and not from setChecked.
    // Loading a tag therefore does not rewrite its rel value.
    connect(CHK_nofollow, &QCheckBox::clicked, this, [this] { CHK_nofollowClick(); });
    connect(BTN_URL_Kopiuj, &QPushButton::clicked, this, [this] { BTN_URL_KopiujClick(); });
    connect(BTN_Opis_Kopiuj, &QPushButton::clicked, this, [this] { BTN_Opis_Kop2iujClick(); });
    connect(BTN_Opis_IMG, &QPushButton::clicked, this, [this] { BTN_Opis_IMGClick(); });
    // Sent when the user picks a label, not when the code refills the list, so
    // Edit_LokalneDropDown cannot alter the URL.
    connect(Edit_Lokalne, &QComboBox::textActivated, this, [this] { Edit_LokalneChange(); });
    Edit_LokalneDropDown();
}

// Stores the title option and the histories however the dialog was closed. LST_Email_CC shares the
// "EMAIL" key but is not written, so the stored list is that of LST_Mail.
TOdnosnikDlg::~TOdnosnikDlg() {
    foundation::CopyTitleToLinkDescr = CHK_UseTitleForDescr->isChecked();
    foundation::SaveComboHistory(LST_Mail, "EMAIL");
    foundation::SaveComboHistory(LST_URLe, "URL");
    foundation::SaveComboHistory(Edit_Target, "OKNA");
}

// Takes a snapshot of both pages, whichever is in front. The hidden page may hold leftovers from
// the history, so MailPage has to be consulted to know which half counts.
TOdnosnikFields TOdnosnikDlg::Fields() const {
    TOdnosnikFields f;
    f.MailPage = PGC_URL_Email->currentIndex() == 1;
    f.Url = A(LST_URLe->currentText());
    f.Name = A(Edit_Name->text());
    f.Target = A(Edit_Target->currentText());
    f.Nofollow = CHK_nofollow->isChecked();
    f.Mail = A(LST_Mail->currentText());
    f.Subject = A(EDT_Temat->text());
    f.Copy = A(LST_Email_CC->currentText());
    f.Bcc = CHK_BCC->isChecked();
    f.Body = A(EDT_EmailBody->text());
    f.Description = A(Edit_Opis->text());
    f.Hint = A(EDT_Hint->text());
    f.Keys = CHK_Keys->isChecked();
    f.Key = LST_keys->currentIndex() >= 0 ? A(LST_keys->currentText()) : AnsiString();
    return f;
}

// Starts from the file the current link resolves to and turns the chosen path into a link. A
// cancelled choice leaves the URL and the description untouched.
void TOdnosnikDlg::Przycisk_OtworzClick() {
    const AnsiString start = foundation::ResolveDocLinkToPath(A(LST_URLe->currentText()));
    const std::string filter = QA(app::GetHtmlFileFilter() + "|").toStdString() + "Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*";
    const AnsiString chosen = foundation::ExecuteOpenDialog(start, filter, "Wybierz dokument docelowy", this);
    if (chosen.empty()) return;
    AnsiString link = foundation::MakeLinkFromPath(chosen, true);
    if (foundation::Links_small_caps) link = language::LowerText(link);
    LST_URLe->setEditText(QA(link));
    LST_URLe->setFocus();
    // The title is read from the chosen path, not from the link, whose form and case may differ. A
    // page without a title keeps the description already there.
    if (CHK_UseTitleForDescr->isChecked())
        if (const AnsiString title = documents::GetPageTitle(foundation::LoadFileToString(chosen)); !title.empty())
            Edit_Opis->setText(QA(title));
}

// Lists the labels that the URL can jump to: NAME values of A tags and ID values collected with no
// tag given. The text in the combo survives the refill.
void TOdnosnikDlg::Edit_LokalneDropDown() {
    const AnsiString url = A(LST_URLe->currentText());
    // Cuts off the fragment: "a.htm#top" gives "a.htm" and "#top" gives an empty page, meaning the
    // active document. Without a "#", find returns npos and substr keeps the whole URL.
    const AnsiString page = url.substr(0, url.find('#'));
    std::vector<AnsiString> values;
    if (page.empty()) {
        documents::CollectAttributeValuesInActiveDoc(documents::FileObjects(), "A", "NAME", values);
        documents::CollectAttributeValuesInActiveDoc(documents::FileObjects(), "", "ID", values);
    } else {
        const AnsiString path = foundation::ResolveDocLinkToPath(page);
        // A page that is not an existing local file leaves values empty, so the list is cleared
        // and no error is shown.
        if (!path.empty() && foundation::FileExistsSafe(path)) {
            const AnsiString text = foundation::LoadFileToString(path);
            documents::CollectAttributeValues(text, "A", "NAME", values);
            documents::CollectAttributeValues(text, "", "ID", values);
        }
    }
    const QString current = Edit_Lokalne->currentText();
    // Holds back the combo's signals until the method returns, as clearing and refilling change
    // its text several times.
    const QSignalBlocker block(Edit_Lokalne);
    Edit_Lokalne->clear();
    for (const AnsiString& v : values) Edit_Lokalne->addItem(QA(v));
    Edit_Lokalne->setCurrentIndex(Edit_Lokalne->findText(current));
    // Needed after setCurrentIndex: a label missing from the list gives index -1, which empties
    // the edit field, and the user's text would be lost.
    Edit_Lokalne->setEditText(current);
}

// Replaces the fragment and keeps the page: "a.htm#old" with the label "new" becomes "a.htm#new",
// and an empty URL becomes "#new".
void TOdnosnikDlg::Edit_LokalneChange() {
    const AnsiString url = A(LST_URLe->currentText());
    LST_URLe->setEditText(QA(url.substr(0, url.find('#')) + "#" + A(Edit_Lokalne->currentText())));
}

// The order counts: ReadCoreFields runs first so that rel is changed on an up-to-date Core, and
// RefillGrid last so that the grid shows the new value. The current rel is passed in along with
// the box's state.
void TOdnosnikDlg::CHK_nofollowClick() {
    ReadCoreFields();
    SetGridRel(Core, RelWithNofollow(GridRel(Core), CHK_nofollow->isChecked()));
    RefillGrid();
}

// Copies the address of the page in front; an empty address does not wipe the description.
void TOdnosnikDlg::BTN_URL_KopiujClick() {
    const QString text = PGC_URL_Email->currentIndex() == 1 ? LST_Mail->currentText() : LST_URLe->currentText();
    if (!text.isEmpty()) Edit_Opis->setText(text);
}

void TOdnosnikDlg::BTN_Opis_Kop2iujClick() {
    if (!Edit_Opis->text().isEmpty()) EDT_Hint->setText(Edit_Opis->text());
}

// Runs the image dialog on top of this one. Its object outlives the modal run, so its tag can
// still be read after acceptance, and the tag's text replaces the description.
void TOdnosnikDlg::BTN_Opis_IMGClick() {
    TGrafikaDlg image(this);
    if (platform::RunModal(image) == QDialog::Accepted) Edit_Opis->setText(QA(image.Core.Tag.GetEmptyTag()));
}

// Prepares a new link from a description that was set before showing: text that looks like an
// address or a remote path is copied to the matching field. Mail forms are tried before the remote
// path, so the first match wins.
void TOdnosnikDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    LST_URLe->setFocus();
    // LoadTag disables the description, so for a loaded tag this guessing is skipped and its URL
    // or mail address is not overwritten.
    if (Edit_Opis->isEnabled()) {
        const AnsiString text = A(Edit_Opis->text());
        if (LooksLikeEmail(text)) {
            ShowMailPage = true;
            LST_Mail->setEditText(QA(text));
        } else if (language::UpperText(text).rfind("MAILTO:", 0) == 0 && LooksLikeEmail(std::string_view(text).substr(7))) {
            ShowMailPage = true;
            // "MAILTO:" has 7 characters and is compared in capitals, so "mailto:" is recognised
            // and cut at the same place.
            LST_Mail->setEditText(QA(text.substr(7)));
        } else if (foundation::IsRemotePath(text)) {
            LST_URLe->setEditText(QA(text));
        }
    }
    // Skipped when an existing tag is edited again; LoadTag ends with ShowCoreFields for that
    // case.
    if (!Core.Reediting) RefillGrid();
    // Comes after the checks above, which can set the flag, and after the focus went to LST_URLe,
    // so that for mail the focus ends on the address.
    if (ShowMailPage) {
        PGC_URL_Email->setCurrentIndex(1);
        LST_Mail->setFocus();
    }
}

// Fills the dialog from an existing tag. The description group is switched off because the link's
// text lies between the tags and is not part of the attributes edited here.
void TOdnosnikDlg::LoadTag(const TTag& tag) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit_Opis, Label2, BTN_URL_Kopiuj, BTN_Opis_IMG, BTN_Opis_Kopiuj})
        w->setEnabled(false);
    HideInsertScriptItems();
    TOdnosnikFields f;
    LoadLinkTag(tag, f, Core);
    LST_URLe->setEditText(QA(f.Url));
    EDT_Hint->setText(QA(f.Hint));
    Edit_Target->setEditText(QA(f.Target));
    Edit_Name->setText(QA(f.Name));
    {
        // The inner block ends the signal blocking right after the box is set, so later clicks
        // work as usual.
        const QSignalBlocker block(CHK_nofollow);
        CHK_nofollow->setChecked(f.Nofollow);
    }
    // Left unblocked on purpose of its connection: the toggled signal enables LST_keys when the
    // tag has a key.
    CHK_Keys->setChecked(f.Keys);
    // Capitals are needed to match the entries: "k" becomes "K" and is found at index 10. A key
    // outside A-Z and 0-9 gives -1, so nothing is selected.
    LST_keys->setCurrentIndex(f.Keys ? LST_keys->findText(QA(language::UpperText(f.Key))) : -1);
    // For a link that is not mail these fields keep what the constructor put there; Fields() still
    // reads them, with MailPage false.
    if (f.MailPage) {
        LST_Mail->setEditText(QA(f.Mail));
        EDT_Temat->setText(QA(f.Subject));
        LST_Email_CC->setEditText(QA(f.Copy));
        CHK_BCC->setChecked(f.Bcc);
        EDT_EmailBody->setText(QA(f.Body));
        ShowMailPage = true;
    }
    ShowCoreFields();
}

// Moves the widgets' values into Core and refreshes the grid. Returns false, with the dialog
// already rejected, when the link has no attributes.
bool TOdnosnikDlg::BuildTag() {
    const TOdnosnikFields f = Fields();
    const bool any = BuildLinkTag(f, Core);
    RefillGrid();
    // Done before the result is checked, so the texts enter the lists even when the link is
    // rejected. The destructor stores the lists later.
    foundation::AddComboHistoryItem(LST_Mail, LST_Mail->currentText());
    foundation::AddComboHistoryItem(LST_URLe, LST_URLe->currentText());
    foundation::AddComboHistoryItem(Edit_Target, Edit_Target->currentText());
    // A link without any attribute has nothing to insert.
    if (!any) {
        reject();
        return false;
    }
    return true;
}

} // namespace dialogs::ui
