// The encoding guess dialog (TFRM_EncodingGuess).
#include "foundation/ui/encoding_guess_dialog.h"

#include "foundation/ui/dialog_buttons.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "foundation/ui/form_look.h"
#include "foundation/encoding_code.h"
#include "foundation/encoding_guess.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"
#include "foundation/ui/help_topics.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"
#include "platform/ui/modal_runner.h"

namespace foundation {

namespace {
QString U(const char* s) { return QString::fromUtf8(s); }
constexpr int kEncodingHelpTopic = 60;

// The program's own code page by its number ("Windows CP-1250"), as the encoding menus name it.
QString AnsiPageName() { return QStringLiteral("Windows CP-%1").arg(platform::AnsiCodePage()); }

QStringList EncodingItems() {
    return {AnsiPageName(), "ISO-8859-1", "ISO-8859-2", "ISO-8859-3", "ISO-8859-4", "ISO-8859-5",
            "ISO-8859-6", "ISO-8859-7", "ISO-8859-8", "Unicode UTF-8", "Unicode UTF-16"};
}
} // namespace

TFRM_EncodingGuess::TFRM_EncodingGuess(QWidget* owner) : QDialog(owner) {
    setObjectName("FRM_EncodingGuess");
    setWindowTitle(U("Wykrywanie kodowania znaków"));
    auto* main = new QVBoxLayout(this);
    PGC_Options = new QTabWidget(this);
    PGC_Options->setObjectName("PGC_Options");
    main->addWidget(PGC_Options, 1);

    auto* data = new QWidget;
    auto* dl = new QVBoxLayout(data);
    dl->addWidget(new QLabel(U("Otwierany plik nie posiada zdefiniowanego zestawu znaków:")));
    dl->addWidget(new QLabel(U(" - w sekcji META\n - w znaczniku CHARSET\n - w pliku informacji o "
                               "dokumencie\n - nie posiada nagłówka UTF BOM\n - nie należy do "
                               "żadnego projektu z przypisanym kodowaniem")));
    dl->addWidget(new QLabel(
        U("Podczas analizy treści pliku i wykryto prawdopodobne kodowanie używane w dokumencie:")));
    LBL_FileName = new QLabel(data);
    LBL_FileName->setObjectName("LBL_FileName");
    dl->addWidget(LBL_FileName);
    LST_Encodings = new QComboBox(data);
    LST_Encodings->setObjectName("LST_Encodings");
    LST_Encodings->addItems(EncodingItems() << U("nie wykryto"));
    dl->addWidget(LST_Encodings);
    auto* group = new QGroupBox(U("Otwórz plik używając kodowania:"), data);
    QFont bold = group->font();
    bold.setBold(true);
    group->setFont(bold);
    auto* gl = new QVBoxLayout(group);
    CHK_EncodingFromList = new QRadioButton(U("wskazanego na powyższej liście dostęnych kodowań"), group);
    CHK_EncodingFromList->setObjectName("CHK_EncodingFromList");
    CHK_EncodingFromList->setChecked(true);
    CHK_EncodingFromDefault = new QRadioButton(group);
    CHK_EncodingFromDefault->setObjectName("CHK_EncodingFromDefault");
    CHK_EncodingFromDefault->setText(
        U("domyślnego dla programu: %1")
            .arg(NormalizedEncodingCode(DefaultEncodingOpen) == kEncAnsi
                     ? AnsiPageName()
                     : platform::AnsiToQString(GetEncodingDisplayName(DefaultEncodingOpen))));
    gl->addWidget(CHK_EncodingFromList);
    gl->addWidget(CHK_EncodingFromDefault);
    dl->addWidget(group);
    PGC_Options->addTab(data, U("Informacje o kodowaniu"));

    auto* previewPage = new QWidget;
    auto* pl = new QVBoxLayout(previewPage);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(U("Przetestuj kodowanie:")));
    LST_EncTest = new QComboBox(previewPage);
    LST_EncTest->setObjectName("LST_EncTest");
    LST_EncTest->addItems(EncodingItems() << U("domyślne programu") << U("bez dekodowania"));
    row->addWidget(LST_EncTest, 1);
    BTN_Use = new QPushButton(U("Zastosuj"), previewPage);
    BTN_Use->setObjectName("BTN_Use");
    BTN_Use->setToolTip(U("Zastosuj kodowanie"));
    row->addWidget(BTN_Use);
    pl->addLayout(row);
    MEM_Preview = new QPlainTextEdit(previewPage);
    MEM_Preview->setObjectName("MEM_Preview");
    MEM_Preview->setReadOnly(true);
    MEM_Preview->setLineWrapMode(QPlainTextEdit::NoWrap);
    pl->addWidget(MEM_Preview, 1);
    PGC_Options->addTab(previewPage, U("Podgląd fragmentu"));
    PGC_Options->setCurrentIndex(0);

    const TDialogButtonRow buttons = OkCancelHelpRow(this, kEncodingHelpTopic);
    Przycisk_OK = buttons.Ok;
    Przycisk_Anuluj = buttons.Cancel;
    Przycisk_Pomoc = buttons.Help;
    main->addLayout(buttons.Row);

    connect(LST_EncTest, &QComboBox::currentIndexChanged, this, [this] { ShowPreview(); });
    connect(BTN_Use, &QPushButton::clicked, this, [this] {
        const int pos = LST_EncTest->currentIndex();
        LST_Encodings->setCurrentIndex(pos == kGuessListNoDecoding ? kGuessListNotFound : pos);
        PGC_Options->setCurrentIndex(0);
    });
    connect(Przycisk_OK, &QPushButton::clicked, this, [this] {
        const int pos = LST_Encodings->currentIndex();
        if (pos >= 0) code_ = GuessListCode(pos);
        accept();
    });
    PrepareFormLook(this, FormCursor());
}

void TFRM_EncodingGuess::Setup(TEncodingCode proposal, const QString& fileName, std::string_view preview) {
    code_ = proposal;
    preview_ = AnsiString(preview.substr(0, kGuessPreviewBytes));
    if (fileName.isEmpty()) {
        LBL_FileName->clear();
    } else {
        const QString text = U("Plik: %1").arg(fileName);
        LBL_FileName->setText(LBL_FileName->fontMetrics().elidedText(text, Qt::ElideMiddle, 460));
        LBL_FileName->setToolTip(text);
    }
    const int pos = GuessListPosition(proposal);
    LST_Encodings->setCurrentIndex(pos);
    {
        const QSignalBlocker block(LST_EncTest);
        LST_EncTest->setCurrentIndex(pos);
    }
    ShowPreview();
}

void TFRM_EncodingGuess::ShowPreview() {
    const AnsiString text =
        GuessPreview(preview_, LST_EncTest->currentIndex(), DefaultEncodingOpen, CurrentConversionSettings());
    MEM_Preview->setPlainText(platform::AnsiToQStringDecodingRefs(text));
}

TEncodingCode GuessTextEncoding(std::string_view bytes, const AnsiString& path) {
    if (bytes.size() <= 2) return kEncUndetermined;
    const TEncodingCode proposal = ProposeEncoding(CountGuessLetters(bytes, CurrentConversionSettings()));
    TFRM_EncodingGuess dlg;
    dlg.Setup(proposal, platform::AnsiToQString(NormalizeRemoteUrl(path, false)), bytes);
    if (platform::RunModal(dlg) != QDialog::Accepted) return kEncUndetermined;
    return dlg.Code();
}

} // namespace foundation
