// The HTML compressor dialog (THTMLCompressDlg).
#include "tools/ui/html_compress_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"
#include "foundation/settings_store.h"
#include "foundation/ui/help_topics.h"
#include "tools/ui/kept_literals.h"

namespace tools::ui {

namespace {

// Builds a dialog that strips chosen kinds of characters from HTML held in the editor. The
// constructor fills the boxes from the settings section and offers only the sources that exist at
// that moment. The OK button asks for confirmation, then Compress_Current turns the boxes into
// options and runs the compressor through ChangeDocumentText or ChangeDocumentSelection, which
// carry the text references along. However the dialog ends, done() writes the boxes back to the
// same section, so the next dialog starts from them.
QString HtmlCompressDialogQ(const char* utf8) { return QString::fromUtf8(utf8); }

// The name is worked out on the first call and kept in a static, so the constructor and FormClose
// read and write the same section.
const std::string& Section() {
    static const std::string section = foundation::WindowSettingsSection("HTMLCompressDlg");
    return section;
}

// The box is owned by the parent and added to the layout in call order, so the order of the calls
// in the constructor is the order on screen.
QCheckBox* Check(QWidget* parent, QLayout* layout, const char* name, const char* caption, bool checked) {
    auto* box = new QCheckBox(HtmlCompressDialogQ(caption), parent);
    box->setObjectName(name);
    box->setChecked(checked);
    layout->addWidget(box);
    return box;
}

} // namespace

THTMLCompressDlg::THTMLCompressDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("HTMLCompressDlg");
    setWindowTitle(HtmlCompressDialogQ("Kompresor HTML"));
    auto* main = new QVBoxLayout(this);
    auto* options = new QGroupBox(HtmlCompressDialogQ("Ustawienia kompresji - usuń:"), this);
    auto* ol = new QVBoxLayout(options);
    using foundation::ReadSettingBool;
    const std::string& s = Section();
    // The key strings here must match those in FormClose, or a choice would be written under one
    // name and read back under another. The key can differ from the member's name: CHK_Enters is
    // kept as "Returns".
    CHK_Tabs = Check(options, ol, "CHK_Tabs", "wszystkie tabulatory", ReadSettingBool(s, "Tabs", true));
    CHK_Frontpage = Check(options, ol, "CHK_Frontpage", "znacznik <!--webbot> FrontPage", ReadSettingBool(s, "FrontPage_Webbot", true));
    CHK_Comments = Check(options, ol, "CHK_Comments", "wszystkie komentarze", ReadSettingBool(s, "Comments", false));
    // This box starts off in every dialog: its state is neither read here nor written in
    // FormClose, so the step that needs a second confirmation has to be chosen anew.
    CHK_All_Enters = Check(options, ol, "CHK_All_Enters", "wszystkie znaki końca linii", false);
    CHK_Enters = Check(options, ol, "CHK_Enters", "puste linie", ReadSettingBool(s, "Returns", true));
    CHK_Lines_Wrap = Check(options, ol, "CHK_Lines_Wrap", "zbędne łamanie linii", ReadSettingBool(s, "Lines_Wrap", true));
    CHK_Spaces = Check(options, ol, "CHK_Spaces", "zbędne spacje", ReadSettingBool(s, "Spaces", true));
    main->addWidget(options);

    auto* source = new QGroupBox(HtmlCompressDialogQ("Źródło kompresji"), this);
    auto* sl = new QVBoxLayout(source);
    RAD_Aktual = new QRadioButton(HtmlCompressDialogQ("Aktualny dokument"), source);
    RAD_Aktual->setObjectName("RAD_Aktual");
    RAD_Otwarte = new QRadioButton(HtmlCompressDialogQ("Wszystkie otwarte dokumenty"), source);
    RAD_Otwarte->setObjectName("RAD_Otwarte");
    RAD_Selected = new QRadioButton(HtmlCompressDialogQ("Zaznaczony tekst w aktualnym dokumencie"), source);
    RAD_Selected->setObjectName("RAD_Selected");
    // Radio buttons with the same parent exclude each other, so checking one below clears the one
    // that was checked before it.
    for (QRadioButton* r : {RAD_Aktual, RAD_Otwarte, RAD_Selected}) sl->addWidget(r);
    RAD_Aktual->setChecked(true);
    main->addWidget(source);

    documents::TFileObjects& docs = documents::FileObjects();
    // The document pointer can be null, so every later use of it is guarded. Without a document
    // the current-document choice stays checked but disabled.
    const documents::TFileObject* doc = docs.GetDocument(docs.GetActiveIndex());
    RAD_Aktual->setEnabled(doc != nullptr);
    RAD_Otwarte->setEnabled(docs.GetCount() > 1);
    // An existing selection becomes the preselected source, overriding the default set above. With
    // none, the button is disabled and the current document remains the choice.
    const bool selection = doc && doc->MemoSource && doc->MemoSource->HasSelection();
    RAD_Selected->setEnabled(selection);
    if (selection) RAD_Selected->setChecked(true);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(HtmlCompressDialogQ("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName("Przycisk_OK");
    ok->setDefault(true);
    buttons->addButton(HtmlCompressDialogQ("&Anuluj"), QDialogButtonBox::RejectRole)->setObjectName("Przycisk_Anuluj");
    QPushButton* help = buttons->addButton(HtmlCompressDialogQ("&Pomoc"), QDialogButtonBox::HelpRole);
    help->setObjectName("Przycisk_Pomoc");
    // OK is wired to the button's click and not to the box's accepted signal, because the
    // questions and the compression must run before the dialog closes. Cancel needs no such step
    // and goes straight to reject().
    connect(ok, &QPushButton::clicked, this, [this] { Przycisk_OKClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { foundation::OpenHelpTopic(430); });
    main->addWidget(buttons);
}

// Reads the boxes as they stand at the call, so it works only while the dialog's widgets exist.
// CHK_All_Enters and CHK_Enters feed separate options, AllEnters and Returns, and both may be set
// together.
THtmlCompressOptions THTMLCompressDlg::Options() const {
    THtmlCompressOptions o;
    o.Tabs = CHK_Tabs->isChecked();
    o.FrontPage_Webbot = CHK_Frontpage->isChecked();
    o.Comments = CHK_Comments->isChecked();
    o.AllEnters = CHK_All_Enters->isChecked();
    o.Returns = CHK_Enters->isChecked();
    o.Lines_Wrap = CHK_Lines_Wrap->isChecked();
    o.Spaces = CHK_Spaces->isChecked();
    return o;
}

// Compression runs only if each question asked gets a yes; the second is asked only when all line
// breaks are to go. Any other answer leaves the documents alone but still closes the dialog
// through accept(), so the options are stored in that case too.
void THTMLCompressDlg::Przycisk_OKClick() {
    using documents::Txt;
    const bool yes =
        documents::AskQuestion("",
                               Txt("Jeśli wykonujesz kompresję dokumentu po raz pierwszy, upewnij się wcześniej na jego kopii, czy po "
                                   "kompresji wszystko działa jak powinno. Kompresja bardzo ingeruje w treść plików i może się "
                                   "zdarzyć, że skrypty, style lub inne bardziej skomplikowane struktury mogą przestać "
                                   "działać!\r\n\r\nCzy na pewno chcesz wykonać kompresję?"),
                               documents::kAskYesNo) == documents::mrYes;
    if (yes && CHK_All_Enters->isChecked())
        if (documents::AskQuestion("",
                                   Txt("Usunięcie wszystkich znaków końca linii spowoduje całkowite zmniejszenie czytelności "
                                       "tekstu źródłowego strony!\r\n\r\nCzy na pewno chcesz kontynuować?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return accept();
    if (yes) Compress_Current();
    accept();
}

void THTMLCompressDlg::Compress_Current() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The options are read once, so all open documents are compressed with the same set.
    const THtmlCompressOptions options = Options();
    documents::TFileObjects& docs = documents::FileObjects();
    const int active = docs.GetActiveIndex();
    // The references a page holds as text stay text wherever the compression moves them.
    const auto compress = [&options](AnsiString& text) {
        // Returning true tells the caller that the text may be written back; a false result would
        // make it leave the document as it was.
        CompressHtml(text, options);
        return true;
    };
    // Passing a put function makes ChangeDocumentText write the result even when the compressor
    // changed nothing, and replaces its default of PutFormattedText.
    const auto put = [&docs](int index, const AnsiString& text) { docs.SetText(index, text, false); };
    // A part ends as it ended: the compressor's own final break would add a line after it.
    const auto compressPart = [&compress](AnsiString& text) {
        // Counts the CR and LF characters at the end. The test of n against the size comes first,
        // so an empty text or one made only of breaks does not index before its start.
        const auto breaksAtEnd = [](const AnsiString& s) {
            size_t n = 0;
            while (n < s.size() && (s[s.size() - 1 - n] == '\r' || s[s.size() - 1 - n] == '\n')) ++n;
            return n;
        };
        // The original ending is saved before compressing, then whatever breaks the result ends
        // with are cut and the saved ones appended. A part ending in "x\r\n" keeps that one break,
        // and a part ending in "x" gets none even if the compressor adds one.
        const AnsiString end = text.substr(text.size() - breaksAtEnd(text));
        compress(text);
        text.resize(text.size() - breaksAtEnd(text));
        text += end;
        return true;
    };
    if (RAD_Selected->isChecked()) {
        documents::TFileObject* doc = docs.GetDocument(active);
        if (doc && doc->MemoSource && doc->MemoSource->HasSelection())
            ChangeDocumentSelection(*doc, TLiteralForm::Bytes, compressPart, false);
    } else if (RAD_Otwarte->isChecked()) {
        for (int i = docs.GetCount() - 1; i >= 0; --i) ChangeDocumentText(i, TLiteralForm::Bytes, compress, put);
    } else if (active >= 0) {
        // With no active document the index is below zero and nothing is done.
        ChangeDocumentText(active, TLiteralForm::Bytes, compress, put);
    }
    QApplication::restoreOverrideCursor();
}

void THTMLCompressDlg::FormClose() {
    using foundation::WriteSettingBool;
    const std::string& s = Section();
    WriteSettingBool(s, "Tabs", CHK_Tabs->isChecked());
    WriteSettingBool(s, "FrontPage_Webbot", CHK_Frontpage->isChecked());
    WriteSettingBool(s, "Comments", CHK_Comments->isChecked());
    WriteSettingBool(s, "Returns", CHK_Enters->isChecked());
    WriteSettingBool(s, "Lines_Wrap", CHK_Lines_Wrap->isChecked());
    WriteSettingBool(s, "Spaces", CHK_Spaces->isChecked());
}

// QDialog's accept() and reject() both end here, so the options are kept after Cancel as well as
// after OK. They are written after any compression has finished.
void THTMLCompressDlg::done(int result) {
    FormClose();
    QDialog::done(result);
}

} // namespace tools::ui
