// The gallery wizard (TfrmGallery): its construction, the preview browser's hooks and the steps between pages.
#include "images/ui/gallery_wizard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/task_dialog.h"
#include "images/image_files.h"
#include "images/ui/gallery_wizard_shared.h"
#include "images/ui/wizard_widgets.h"

namespace images::ui {

// One set of hooks, given once by the program for every gallery wizard.
TPreviewBrowserHooks& BrowserHooks()
{
    static TPreviewBrowserHooks hooks;
    return hooks;
}

void SetGalleryPreviewBrowser(TPreviewBrowserHooks hooks) { BrowserHooks() = std::move(hooks); }

TfrmGallery::TfrmGallery(QWidget* owner, AnsiString workFolder) : QDialog(owner), generator_(std::move(workFolder))
{
    setObjectName("frmGallery");
    setWindowTitle(Q("Kreator prostej galerii obrazków"));
    setMinimumSize(760, 560);
    auto* main = new QVBoxLayout(this);
    pcSteps = new QStackedWidget(this);
    main->addWidget(pcSteps, 1);
    QVBoxLayout* l = nullptr;

    tsStart = WizardPage(pcSteps, "tsStart", "Kreator prostej galerii obrazków", l);
    {
        auto* intro = new QLabel(Q("Kreator utworzy z wybranych obrazków galerię: miniatury, duże obrazy, stronę XHTML "
                                   "z tabelą miniatur i opcjonalnie osobną stronę dla każdego obrazka.\n\n"
                                   "Kliknij Dalej, aby kontynuować ..."),
                                 tsStart);
        intro->setWordWrap(true);
        l->addWidget(intro);
        l->addStretch();
    }

    tsFiles = WizardPage(pcSteps, "tsFiles", "Pliki graficzne", l);
    BuildFilesPage(l);

    tsTable = WizardPage(pcSteps, "tsTable", "Tabela galerii", l);
    BuildTablePage(l);

    tsExport = WizardPage(pcSteps, "tsExport", "Pliki galerii", l);
    BuildExportPage(l);

    tsThumbnail = WizardPage(pcSteps, "tsThumbnail", "Miniaturki", l);
    BuildThumbnailPage(l);

    tsJPG = AddJpegPage(pcSteps, tbarCompression, cbProgressive);

    tsGIF = AddGifPage(pcSteps, comPalette, comDithering);

    tsPNG = WizardPage(pcSteps, "tsPNG", "Ustawienia formatu PNG", l);
    BuildPngPage(l);

    tsPreview = WizardPage(pcSteps, "tsPreview", "Podgląd galerii", l);
    BuildPreviewPage(l);

    const TWizardButtons buttons = AddWizardButtons(this, main, 1230);
    Przycisk_Pomoc = buttons.Help;
    BTN_Prev = buttons.Back;
    BTN_Next = buttons.Next;
    BTN_End = buttons.End;
    BTN_Cancel = buttons.Cancel;
    BTN_Prev->setObjectName("BTN_Prev");
    BTN_Next->setObjectName("BTN_Next");
    BTN_End->setObjectName("BTN_End");
    BTN_Cancel->setObjectName("BTN_Cancel");
    connect(BTN_Next, &QPushButton::clicked, this, [this] { BTN_NextClick(); });
    connect(BTN_Prev, &QPushButton::clicked, this, [this] { BTN_PrevClick(); });
    connect(BTN_End, &QPushButton::clicked, this, [this] { BTN_EndClick(); });

    // Every rule of the enabling table, run by each control it names.
    for (QCheckBox* b : {cbLinkCSS, cbBkgrColor, cbBkgrFile, cbCreateSubDocs, cbAddColor, cbTransparent, cbPNGColor,
                         cbIncludeDesc, cbIncludeAlt})
        connect(b, &QCheckBox::toggled, this, [this] { ApplyEnablingRules(); });
    connect(comScaleMode, &QComboBox::currentIndexChanged, this, [this] { ApplyEnablingRules(); });
    connect(comTNFormat, &QComboBox::currentIndexChanged, this, [this] {
        if (comTNFormat->currentText() != "GIF")
            cbTransparent->setChecked(false);
        ApplyEnablingRules();
    });

    foundation::PrepareFormLook(this, 0);
    comTNFormat->setCurrentIndex(1);
    MetaText = "<meta http-equiv=\"Content-type\" content=\"text/html; charset=iso-8859-2\" />\r\n";
    Files.LowerCaseCaptions = foundation::Links_small_caps;
    LoadSettings();

    if (BrowserHooks().Create)
        browser_ = BrowserHooks().Create(PNL_MSIE);
    if (browser_) {
        LBL_PreviewDesc->setText(Q("Poniżej możesz zobaczyć podgląd swojej galerii. Jeśli jest akurat tworzona, zaczekaj, "
                                   "aż program skończy swoje działanie."));
    } else {
        PNL_MSIE->setEnabled(false);
        LBL_PreviewDesc->setText(Q("Podgląd galerii nie jest dostępny. Mimo to galeria może być utworzona."));
    }
    ShowPage(tsStart);
}

TfrmGallery::~TfrmGallery()
{
    SaveSettings();
}

bool TfrmGallery::IsOutput(const char* format) const
{
    return comTNFormat->currentText() == format || (rbSaveFiles->isChecked() && comFileFormat->currentText() == format);
}

void TfrmGallery::ShowPage(QWidget* page)
{
    pcSteps->setCurrentWidget(page);
    BTN_Prev->setEnabled(page != tsStart);
    BTN_Next->setEnabled(page != tsPreview);
    BTN_End->setEnabled(page == tsPreview);
    if (page == tsTable && !tableSized_) {
        const auto [rows, cols] = FirstTableSize(Files.Count());
        seCols->setValue(cols);
        seRows->setValue(rows);
        tableSized_ = true;
    } else if (page == tsExport) {
        if (edSaveFilesToFolder->text().isEmpty() && !edFromFolder->text().isEmpty())
            edSaveFilesToFolder->setText(QA(EnsureTrailingBackslash(A(edFromFolder->text())) + "gallery/big"));
        if (edSaveTNToFolder->text().isEmpty() && !edFromFolder->text().isEmpty())
            edSaveTNToFolder->setText(QA(EnsureTrailingBackslash(A(edFromFolder->text())) + "gallery/min"));
    } else if (page == tsThumbnail) {
        ApplyEnablingRules();
    } else if (page == tsPreview) {
        btnStop->setEnabled(true);
        ggProgress->setValue(0);
    }
}

void TfrmGallery::ExportChecksFailed(const char* text)
{
    foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", text, this);
}

void TfrmGallery::BTN_NextClick()
{
    started_ = 1;
    QWidget* page = pcSteps->currentWidget();
    auto afterThumbnail = [this](bool jpegDone, bool gifDone) {
        if (!jpegDone && IsOutput("JPG")) return tsJPG;
        if (!gifDone && IsOutput("GIF")) return tsGIF;
        if (IsOutput("PNG")) return tsPNG;
        return tsPreview;
    };
    QWidget* next = nullptr;
    if (page == tsStart) {
        next = tsFiles;
    } else if (page == tsFiles) {
        if (Files.Count() == 0) {
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", "Nie wybrałeś żadnego pliku!", this);
            return;
        }
        next = tsTable;
    } else if (page == tsTable) {
        const int n = Files.Count();
        int r = seRows->value(), c = seCols->value();
        if (c * r < n) {
            const auto [pr, pc] = ProposeTableSize(n);
            foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!",
                                       U(Q("Tabela o wybranych przez ciebie rozmiarach nie pomieści wszystkich "
                                           "miniatur! Proponowane wymiary to %1 x %2.")
                                             .arg(pr)
                                             .arg(pc)),
                                       this);
            return;
        }
        const auto [nr, nc] = ShrinkTableSize(r, c, n);
        if (nr != r || nc != c) {
            foundation::ShowMessageDlg(foundation::kMsgInformation, "Informacja",
                                       U(Q("Rozmiary tabeli zostały zmniejszone do wymiarów %1 x %2.").arg(nr).arg(nc)),
                                       this);
            seRows->setValue(nr);
            seCols->setValue(nc);
        }
        next = tsExport;
    } else if (page == tsExport) {
        if (edSaveTNToFolder->text().isEmpty())
            return ExportChecksFailed("Nie wybrałeś folderu dla miniatur!");
        if (edGalleryFilePath->text().isEmpty())
            return ExportChecksFailed("Nie wybrałeś ścieżki do pliku galerii!");
        if (!edGalleryFilePath->text().startsWith('/')) {
            if (foundation::AskQuestionDlg("Konieczne uzupełnienie",
                                           "Nie wpisałeś pełnej ścieżki dla tworzonego pliku galerii. Czy chcesz, "
                                           "byprogram uzpełnił wpisaną przez Ciebie nazwę o bieżący folder?",
                                           foundation::kAskYesNo, this) != kYes)
                return;
            AnsiString folder = FolderOf(DocumentFileName);
            if (folder.empty())
                folder = EnsureTrailingBackslash(A(edFromFolder->text()));
            edGalleryFilePath->setText(QA(folder) + edGalleryFilePath->text());
        }
        if (QFileInfo(edGalleryFilePath->text()).suffix().isEmpty())
            edGalleryFilePath->setText(edGalleryFilePath->text() + ".html");
        if (edBigFileName->text() == edTNFileName->text() && cbSaveBig->isChecked() &&
            edSaveFilesToFolder->text().toLower() == edSaveTNToFolder->text().toLower()) {
            const QString thumbExtension = "." + comTNFormat->currentText().toLower();
            for (int i = 0; i < Files.Count(); ++i) {
                const QString bigExtension = rbSaveFiles->isChecked()
                                                 ? "." + comFileFormat->currentText().toLower()
                                                 : "." + QFileInfo(QA(Files.Caption(i))).suffix().toLower();
                if (bigExtension == thumbExtension)
                    return ExportChecksFailed("Twoje ustawienia doprowadzą do nadpisania tworzonych plików. Zmień "
                                              "docelowe foldery lub schematy nazw.");
            }
        }
        next = tsThumbnail;
    } else if (page == tsThumbnail) {
        next = afterThumbnail(false, false);
    } else if (page == tsJPG) {
        next = afterThumbnail(true, false);
    } else if (page == tsGIF) {
        next = afterThumbnail(true, true);
    } else if (page == tsPNG) {
        next = tsPreview;
    }
    if (!next)
        return;
    ShowPage(next);
    if (next == tsPreview)
        GeneratePreview();
}

void TfrmGallery::BTN_PrevClick()
{
    QWidget* page = pcSteps->currentWidget();
    QWidget* back = nullptr;
    if (page == tsFiles) back = tsStart;
    else if (page == tsTable) back = tsFiles;
    else if (page == tsExport) back = tsTable;
    else if (page == tsThumbnail) back = tsExport;
    else if (page == tsJPG) back = tsThumbnail;
    else if (page == tsGIF) back = IsOutput("JPG") ? tsJPG : tsThumbnail;
    else if (page == tsPNG) back = IsOutput("GIF") ? tsGIF : IsOutput("JPG") ? tsJPG : tsThumbnail;
    else if (page == tsPreview)
        back = IsOutput("PNG") ? tsPNG : IsOutput("GIF") ? tsGIF : IsOutput("JPG") ? tsJPG : tsThumbnail;
    if (back)
        ShowPage(back);
}

} // namespace images::ui
