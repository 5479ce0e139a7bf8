#include "images/ui/converter_wizard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QCoreApplication>
#include <QComboBox>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "foundation/escaping.h"
#include "foundation/question_sets.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "images/image_files.h"
#include "images/ui/wizard_widgets.h"
#include "images/ui/worker_run.h"
#include "images/wizard_settings.h"
#include "platform/ansi_text.h"

namespace images::ui {

namespace {

constexpr const char* kSection = "GfxConverter";

const char* const kFormats[] = {"Mapa bitowa (BMP)", "Compuserve GIF (GIF)", "JPEG (JPG)",
                                "Portable Network Graphics (PNG)"};
} // namespace

TfrmConverter::TfrmConverter(QWidget* owner) : QDialog(owner)
{
    setObjectName("frmConverter");
    setWindowTitle(Q("Konwerter plików graficznych"));
    setMinimumSize(720, 480);
    auto* main = new QVBoxLayout(this);
    pcSteps = new QStackedWidget(this);
    main->addWidget(pcSteps, 1);
    QVBoxLayout* l = nullptr;

    tsStart = WizardPage(pcSteps, "tsStart", "Konwerter plików graficznych", l);
    auto* intro = new QLabel(Q("Kreator przekształci wiele plików graficznych (również klatki animacji AVI) do wybranego "
                               "formatu: BMP, GIF, JPEG lub PNG, opcjonalnie zmieniając ich rozmiar.\n\n"
                               "Kliknij Dalej, aby kontynuować ..."),
                             tsStart);
    intro->setWordWrap(true);
    l->addWidget(intro);
    l->addStretch();

    tsFiles = WizardPage(pcSteps, "tsFiles", "Pliki do konwersji", l);
    {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(Q("Folder:"), tsFiles));
        edFromFolder = new QLineEdit(tsFiles);
        edFromFolder->setObjectName("edFromFolder");
        row->addWidget(edFromFolder, 1);
        btnSelectFromFolder = WizardButton("...", tsFiles);
        btnSelectFromFolder->setObjectName("btnSelectFromFolder");
        row->addWidget(btnSelectFromFolder);
        btnAddToList = WizardButton("Szukaj", tsFiles);
        btnAddToList->setObjectName("btnAddToList");
        row->addWidget(btnAddToList);
        l->addLayout(row);
        auto* kinds = new QGridLayout;
        int i = 0;
        for (auto [box, caption, name] : {std::tuple{&cbBMP, "BMP", "cbBMP"}, {&cbGIF, "GIF", "cbGIF"}, {&cbJPG, "JPEG", "cbJPG"},
                                          {&cbPNG, "PNG", "cbPNG"}, {&cbTIFF, "TIFF", "cbTIFF"}, {&cbPCD, "PCD", "cbPCD"},
                                          {&cbPCX, "PCX", "cbPCX"}, {&cbTGA, "TGA", "cbTGA"}, {&cbAVI, "AVI", "cbAVI"},
                                          {&cbPSD, "PSD", "cbPSD"}}) {
            *box = new QCheckBox(Q(caption), tsFiles);
            (*box)->setObjectName(name);
            kinds->addWidget(*box, i / 5, i % 5);
            ++i;
        }
        l->addLayout(kinds);
        cbRecurse = new QCheckBox(Q("Szukaj również w podfolderach"), tsFiles);
        cbRecurse->setObjectName("cbRecurse");
        l->addWidget(cbRecurse);
        LBL_FileListCount = new QLabel(tsFiles);
        l->addWidget(LBL_FileListCount);
        auto* listRow = new QHBoxLayout;
        lvFiles = new QTreeWidget(tsFiles);
        lvFiles->setObjectName("lvFiles");
        lvFiles->setRootIsDecorated(false);
        lvFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lvFiles->setHeaderLabels({Q("Nazwa"), Q("Folder")});
        lvFiles->header()->setSectionsClickable(true);
        lvFiles->setColumnWidth(0, 200);
        listRow->addWidget(lvFiles, 1);
        auto* buttons = new QVBoxLayout;
        btnAddFile = WizardButton("Dodaj...", tsFiles);
        btnRemoveFile = WizardButton("Usuń", tsFiles);
        btnClearList = WizardButton("Usuń wszystkie", tsFiles);
        buttons->addWidget(btnAddFile);
        buttons->addWidget(btnRemoveFile);
        buttons->addWidget(btnClearList);
        buttons->addStretch();
        listRow->addLayout(buttons);
        l->addLayout(listRow, 1);
        comFiles = new QComboBox(tsFiles);
        comFiles->setObjectName("comFiles");
        comFiles->hide();
        connect(btnSelectFromFolder, &QPushButton::clicked, this, [this] {
            foundation::TBrowseFolder browse(this);
            browse.Directory = A(edFromFolder->text());
            browse.Flags = foundation::bfFileSysDirsOnly | foundation::bfStatusText;
            browse.Title = Q("Wybierz folder, w którym znajdują się grafiki, które chcesz przekonwertować.");
            if (!browse.Execute())
                return;
            edFromFolder->setText(QA(browse.Directory));
            edOutputFolder->setText(QA(browse.Directory));
            if (foundation::AskQuestionDlg(U(windowTitle()),
                                           "Czy chcesz od razu wyszukać i dodać do listy konwersji wszystkie pliki "
                                           "graficzne z tego folderu?",
                                           foundation::kAskYesNo, this) == kYes)
                btnAddToListClick();
        });
        connect(btnAddToList, &QPushButton::clicked, this, [this] { btnAddToListClick(); });
        connect(btnAddFile, &QPushButton::clicked, this, [this] { btnAddFileClick(); });
        connect(btnRemoveFile, &QPushButton::clicked, this, [this] { btnRemoveFileClick(); });
        connect(btnClearList, &QPushButton::clicked, this, [this] { btnClearListClick(); });
        connect(lvFiles->header(), &QHeaderView::sectionClicked, this, [this](int c) { lvFilesColumnClick(c); });
    }

    tsOutput = WizardPage(pcSteps, "tsOutput", "Format i folder docelowy", l);
    {
        auto* form = new QFormLayout;
        comOutputFormat = new QComboBox(tsOutput);
        comOutputFormat->setObjectName("comOutputFormat");
        for (const char* f : kFormats) comOutputFormat->addItem(Q(f));
        form->addRow(Q("Format docelowy:"), comOutputFormat);
        auto* folderRow = new QHBoxLayout;
        edOutputFolder = new QLineEdit(tsOutput);
        edOutputFolder->setObjectName("edOutputFolder");
        btnSelectOutputFolder = WizardButton("...", tsOutput);
        btnSelectOutputFolder->setObjectName("btnSelectOutputFolder");
        folderRow->addWidget(edOutputFolder, 1);
        folderRow->addWidget(btnSelectOutputFolder);
        form->addRow(Q("Folder docelowy:"), folderRow);
        edNewName = new QLineEdit(tsOutput);
        edNewName->setObjectName("edNewName");
        form->addRow(Q("Reguła dla nowych nazw:"), edNewName);
        seNumber = new QSpinBox(tsOutput);
        seNumber->setObjectName("seNumber");
        seNumber->setRange(0, 32000);
        form->addRow(Q("Numer początkowy:"), seNumber);
        seFields = new QSpinBox(tsOutput);
        seFields->setObjectName("seFields");
        seFields->setRange(1, 32000);
        seFields->setValue(1);
        form->addRow(Q("Liczba cyfr:"), seFields);
        l->addLayout(form);
        l->addWidget(new QLabel(Q("%n - oryginalna nazwa pliku\n%o - numer porządkowy\n%d - bieżąca data"), tsOutput));
        l->addStretch();
        connect(btnSelectOutputFolder, &QPushButton::clicked, this, [this] {
            foundation::TBrowseFolder browse(this);
            browse.Directory = A(edOutputFolder->text());
            browse.Flags = foundation::bfFileSysDirsOnly | foundation::bfStatusText;
            browse.Title = Q("Wybierz folder, w którym mają być zapisane grafiki po dokonaniu konwersji.");
            if (browse.Execute())
                edOutputFolder->setText(QA(browse.Directory));
        });
        connect(comOutputFormat, &QComboBox::currentIndexChanged, this, [this] { CHK_ResizeClick(); });
    }

    tsGIF = AddGifPage(pcSteps, comPalette, comDithering);
    tsJPG = AddJpegPage(pcSteps, tbarCompression, cbProgressive);

    tsResize = WizardPage(pcSteps, "tsResize", "Zmiana rozmiaru", l);
    {
        CHK_Resize = new QCheckBox(Q("Zmień rozmiar obrazów"), tsResize);
        CHK_Resize->setObjectName("CHK_Resize");
        l->addWidget(CHK_Resize);
        auto* grid = new QGridLayout;
        LBL_Width = new QLabel(Q("Szerokość:"), tsResize);
        LBL_Height = new QLabel(Q("Wysokość:"), tsResize);
        LBL_ScaleMode = new QLabel(Q("Skalowanie:"), tsResize);
        seWidth = new QSpinBox(tsResize);
        seWidth->setObjectName("seWidth");
        seHeight = new QSpinBox(tsResize);
        seHeight->setObjectName("seHeight");
        for (QSpinBox* s : {seWidth, seHeight}) s->setRange(1, 32000);
        comScaleMode = new QComboBox(tsResize);
        comScaleMode->setObjectName("comScaleMode");
        comScaleMode->addItems(ScaleModeItems());
        grid->addWidget(LBL_Width, 0, 0);
        grid->addWidget(seWidth, 0, 1);
        grid->addWidget(LBL_Height, 1, 0);
        grid->addWidget(seHeight, 1, 1);
        grid->addWidget(LBL_ScaleMode, 2, 0);
        grid->addWidget(comScaleMode, 2, 1);
        cbAddColor = new QCheckBox(Q("Puste miejsce kolorem:"), tsResize);
        cbAddColor->setObjectName("cbAddColor");
        btnTNColor = WizardButton("", tsResize);
        btnTNColor->setObjectName("btnTNColor");
        grid->addWidget(cbAddColor, 3, 0);
        grid->addWidget(btnTNColor, 3, 1);
        l->addLayout(grid);
        cbTransparent = new QCheckBox(Q("Przezroczyste GIF"), tsResize);
        cbTransparent->setObjectName("cbTransparent");
        cbGrayScale = new QCheckBox(Q("Odcienie szarości"), tsResize);
        cbGrayScale->setObjectName("cbGrayScale");
        l->addWidget(cbTransparent);
        l->addWidget(cbGrayScale);
        l->addStretch();
        connect(CHK_Resize, &QCheckBox::toggled, this, [this] { CHK_ResizeClick(); });
        connect(comScaleMode, &QComboBox::currentIndexChanged, this, [this](int mode) {
            cbAddColor->setEnabled(CHK_Resize->isChecked() && mode == 2 && !cbTransparent->isChecked());
            cbTransparent->setEnabled(CHK_Resize->isChecked() && IsFormat(TOutputFormat::Gif) && mode == 2);
            btnTNColor->setEnabled(mode == 2 && cbAddColor->isChecked() && cbAddColor->isEnabled());
        });
        connect(cbTransparent, &QCheckBox::toggled, this, [this](bool on) {
            cbAddColor->setEnabled(!on && CHK_Resize->isChecked() && comScaleMode->currentIndex() == 2);
            btnTNColor->setEnabled(cbAddColor->isEnabled() && cbAddColor->isChecked());
        });
        connect(cbAddColor, &QCheckBox::toggled, this,
                [this](bool on) { btnTNColor->setEnabled(on && cbAddColor->isEnabled()); });
        connect(btnTNColor, &QPushButton::clicked, this, [this] {
            const QPoint below = btnTNColor->mapToGlobal(QPoint(0, btnTNColor->height()));
            foundation::TColor colour = tnColor_ == kNoColour ? 0xFFFFFF : foundation::TColor(tnColor_);
            if (foundation::PickColor(below.x(), below.y(), 0, colour))
                SetTNColor(std::uint32_t(colour));
        });
    }

    tsFinish = WizardPage(pcSteps, "tsFinish", "Podsumowanie", l);
    {
        memSummary = new QPlainTextEdit(tsFinish);
        memSummary->setObjectName("memSummary");
        memSummary->setReadOnly(true);
        l->addWidget(memSummary, 1);
        auto* row = new QHBoxLayout;
        pbProgress = new QProgressBar(tsFinish);
        pbProgress->setObjectName("pbProgress");
        pbProgress->setRange(0, 100);
        pbProgress->setValue(0);
        btnStop = WizardButton("Zatrzymaj", tsFinish);
        btnStop->setObjectName("btnStop");
        btnStop->setEnabled(false);
        row->addWidget(pbProgress, 1);
        row->addWidget(btnStop);
        l->addLayout(row);
        connect(btnStop, &QPushButton::clicked, this, [this] { stop_ = true; });
    }

    const TWizardButtons buttons = AddWizardButtons(this, main, 1220);
    btnHelp = buttons.Help;
    btnBack = buttons.Back;
    btnNext = buttons.Next;
    btnFinish = buttons.End;
    btnCancel = buttons.Cancel;
    btnBack->setObjectName("btnBack");
    btnNext->setObjectName("btnNext");
    btnFinish->setObjectName("btnFinish");
    btnCancel->setObjectName("btnCancel");
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(); });
    connect(btnFinish, &QPushButton::clicked, this, [this] { btnFinishClick(); });

    foundation::PrepareFormLook(this, 0);
    LoadSettings();
    btnFinish->setEnabled(false);
    ShowPage(tsStart);
    UpdateCount();
}

void TfrmConverter::SetTNColor(std::uint32_t colour)
{
    tnColor_ = colour;
    PaintColourButton(btnTNColor, colour);
}

void TfrmConverter::LoadSettings()
{
    const bool w = true;
    auto box = [&](QCheckBox* b, const char* name, bool def) { b->setChecked(ReadBoolValue(kSection, name, def, w)); };
    box(cbBMP, "AddBMP", true);
    box(cbGIF, "AddGIF", true);
    box(cbJPG, "AddJPG", true);
    box(cbPNG, "AddPNG", true);
    box(cbTIFF, "AddTIFF", false);
    box(cbPCD, "AddPCD", false);
    box(cbPCX, "AddPCX", false);
    box(cbTGA, "AddTGA", false);
    box(cbAVI, "AddAVI", false);
    box(cbPSD, "AddPSD", false);
    box(cbRecurse, "RecurseSubDirs", true);
    comOutputFormat->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "OutputFormat", 2, w), -1, 3));
    edOutputFolder->setText(QA(ReadStringValue(kSection, "OutputFolder", "", w)));
    edNewName->setText(QA(ReadStringValue(kSection, "OutputNameString", "%n", w)));
    seNumber->setValue(ReadIntegerValue(kSection, "StartNumber", 1, w));
    comPalette->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "GIFPalette", 11, w), -1, 11));
    comDithering->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "GIFDithering", 0, w), -1, 6));
    tbarCompression->setValue(ReadIntegerValue(kSection, "JPGCompression", 0, w));
    box(cbProgressive, "JPGProgressive", true);
    edFromFolder->setText(QA(ReadStringValue(kSection, "InputFolder", "", w)));
    seWidth->setValue(ReadIntegerValue(kSection, "ResizeWidth", 800, w));
    seHeight->setValue(ReadIntegerValue(kSection, "ResizeHeight", 600, w));
    box(cbTransparent, "ResizeTransparent", true);
    // The fill box and its colour share one value: the box is on for anything but 0, the
    // colour is the value itself unless it is the flag 1 (no colour chosen).
    const int fill = ReadIntegerValue(kSection, "ResizeEmptyColor", 1, w);
    cbAddColor->setChecked(fill != 0);
    SetTNColor(fill == 0 || fill == 1 ? kNoColour : std::uint32_t(fill));
    box(cbGrayScale, "ResizeGreyScale", false);
    comScaleMode->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "ResizeType", 0, w), -1, 3));
    box(CHK_Resize, "ResizeImage", false);
    CHK_ResizeClick();
}

void TfrmConverter::SaveSettings()
{
    try {
        auto box = [](const char* name, QCheckBox* b) { WriteBoolValue(kSection, name, b->isChecked()); };
        box("AddBMP", cbBMP);
        box("AddGIF", cbGIF);
        box("AddJPG", cbJPG);
        box("AddPNG", cbPNG);
        box("AddTIFF", cbTIFF);
        box("AddPCD", cbPCD);
        box("AddPCX", cbPCX);
        box("AddTGA", cbTGA);
        box("AddAVI", cbAVI);
        box("AddPSD", cbPSD);
        box("RecurseSubDirs", cbRecurse);
        WriteIntegerValue(kSection, "OutputFormat", comOutputFormat->currentIndex());
        WriteStringValue(kSection, "OutputFolder", A(edOutputFolder->text()));
        WriteStringValue(kSection, "OutputNameString", A(edNewName->text()));
        WriteIntegerValue(kSection, "StartNumber", seNumber->value());
        WriteIntegerValue(kSection, "GIFPalette", comPalette->currentIndex());
        WriteIntegerValue(kSection, "GIFDithering", comDithering->currentIndex());
        WriteIntegerValue(kSection, "JPGCompression", tbarCompression->value());
        box("JPGProgressive", cbProgressive);
        WriteStringValue(kSection, "InputFolder", A(edFromFolder->text()));
        WriteIntegerValue(kSection, "ResizeWidth", seWidth->value());
        WriteIntegerValue(kSection, "ResizeHeight", seHeight->value());
        box("ResizeTransparent", cbTransparent);
        WriteIntegerValue(kSection, "ResizeEmptyColor",
                          !cbAddColor->isChecked() ? 0 : tnColor_ == kNoColour ? 1 : int(tnColor_));
        box("ResizeGreyScale", cbGrayScale);
        WriteIntegerValue(kSection, "ResizeType", comScaleMode->currentIndex());
        box("ResizeImage", CHK_Resize);
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", e.what(), this);
    }
}

bool TfrmConverter::IsFormat(TOutputFormat format) const
{
    return comOutputFormat->currentIndex() + 1 == static_cast<int>(format);
}

void TfrmConverter::CHK_ResizeClick()
{
    const bool on = CHK_Resize->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{LBL_Width, LBL_Height, LBL_ScaleMode, comScaleMode, seWidth,
                                                      seHeight, cbGrayScale})
        w->setEnabled(on);
    cbTransparent->setEnabled(on && IsFormat(TOutputFormat::Gif));
    cbAddColor->setEnabled(on && !cbTransparent->isChecked() && comScaleMode->currentIndex() == 2);
    btnTNColor->setEnabled(on && cbAddColor->isChecked() && cbAddColor->isEnabled());
}

void TfrmConverter::UpdateCount()
{
    const int count = lvFiles->topLevelItemCount();
    LBL_FileListCount->setText(Q(foundation::SelectPluralForm(count, "Znalezione pliki graficzne (%1 plik)",
                                                              "Znalezione pliki graficzne (%1 pliki)",
                                                              "Znalezione pliki graficzne (%1 plików)")
                                     .c_str())
                                   .arg(count));
}

void TfrmConverter::AddRow(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    auto* item = new QTreeWidgetItem(lvFiles);
    item->setText(0, QA(path.substr(slash + 1)));
    item->setText(1, QA(path.substr(0, slash + 1)));
    item->setData(0, Qt::UserRole, QByteArray::fromStdString(path));
}

void TfrmConverter::btnAddFileClick()
{
    const AnsiString file = foundation::OpenImageFileDialogEx(
        A(edFromFolder->text()),
        "*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;*.tiff;*.pcd;*.pcx;*.tga;*.avi;*.psd;*.bmp;*.gif;*.jpg;*.jpeg;*.png;*.tif;"
        "*.tiff;*.pcd;*.pcx;*.tga;*.avi;*.psd",
        this);
    if (file.empty())
        return;
    AddRow(file);
    UpdateCount();
}

void TfrmConverter::btnAddToListClick()
{
    if (edFromFolder->text().isEmpty())
        return;
    TImageKinds kinds = 0;
    int bit = 1;
    for (QCheckBox* b : {cbBMP, cbGIF, cbJPG, cbPNG, cbTIFF, cbPCD, cbPCX, cbTGA, cbAVI, cbPSD}) {
        if (b->isChecked())
            kinds |= TImageKinds(1u << bit);
        ++bit;
    }
    std::vector<AnsiString> found;
    btnAddToList->setEnabled(false);
    ScanFolderForImages(A(edFromFolder->text()), cbRecurse->isChecked(), kinds, found,
                        [] { QCoreApplication::processEvents(); });
    btnAddToList->setEnabled(true);
    bool already = false;
    lvFiles->setUpdatesEnabled(false);
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i) {
        const QString listed = lvFiles->topLevelItem(i)->text(1) + lvFiles->topLevelItem(i)->text(0);
        const auto at = std::find_if(found.begin(), found.end(), [&](const AnsiString& p) {
            return QA(p).compare(listed, Qt::CaseInsensitive) == 0;
        });
        if (at != found.end()) {
            found.erase(at);
            already = true;
        }
    }
    for (const AnsiString& path : found) AddRow(path);
    lvFiles->setUpdatesEnabled(true);
    UpdateCount();
    if (already)
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!",
                                   "Niektóre pliki z wybranego folderu znajdowały się już na liście i nie zostały do "
                                   "niej ponownie dodane.",
                                   this);
}

void TfrmConverter::btnRemoveFileClick()
{
    for (int i = lvFiles->topLevelItemCount() - 1; i >= 0; --i)
        if (lvFiles->topLevelItem(i)->isSelected())
            delete lvFiles->takeTopLevelItem(i);
    UpdateCount();
}

void TfrmConverter::btnClearListClick()
{
    if (foundation::AskQuestionDlg(U(windowTitle()), "Czy na pewno chcesz usunąć wszystkie pliki z listy?",
                                   foundation::kAskWarnYesNo, this) != kYes)
        return;
    lvFiles->clear();
    UpdateCount();
}

void TfrmConverter::lvFilesColumnClick(int column)
{
    sortColumn_ = std::uint8_t(column == 1 ? 1 : 0);
    sortDirection_ = std::int8_t(-sortDirection_);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::vector<QTreeWidgetItem*> items;
    while (lvFiles->topLevelItemCount() > 0) items.push_back(lvFiles->takeTopLevelItem(0));
    std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return collator.compare(a->text(sortColumn_), b->text(sortColumn_)) * sortDirection_ < 0;
    });
    for (QTreeWidgetItem* item : items) lvFiles->addTopLevelItem(item);
}

bool TfrmConverter::ValidatePage(QWidget* page, QString& message) const
{
    if (page == tsFiles) {
        if (lvFiles->topLevelItemCount() == 0) {
            message = Q("Nie wybrałeś żadnego pliku!");
            return false;
        }
        return true;
    }
    if (page == tsOutput) {
        bool ok = true;
        if (comOutputFormat->currentIndex() < 0) {
            message = Q("Nie wybrałeś docelowego formatu plików!");
            ok = false;
        }
        if (edOutputFolder->text().isEmpty()) {
            message = Q("Nie wybrałeś docelowego folderu!");
            ok = false;
        }
        const QString rule = edNewName->text();
        if (!rule.contains("%n") && !rule.contains("%o")) {
            message = Q("Ustanowiona przez Ciebie reguła dla nowych nazw plików nie gwarantuje unikalności każdej "
                        "nazwy! Powineneś umieścić w regule ciąg \"%n\" lub \"%o\".");
            ok = false;
        } else {
            for (const char* bad : {"/", "\\"})
                if (rule.contains(Q(bad))) {
                    message = Q("Wprowadziłeś niedozwolony znak \"%1\" do reguły dla nowych nazw plików!").arg(Q(bad));
                    ok = false;
                    break;
                }
        }
        return ok;
    }
    if (page == tsGIF) {
        if (comPalette->currentIndex() < 0) {
            message = Q("Nie wybrałeś palety kolorów!");
            return false;
        }
        if (comDithering->currentIndex() < 0) {
            message = Q("Nie wybrałeś algorytmu ditheringu!");
            return false;
        }
    }
    return true;
}

void TfrmConverter::ShowPage(QWidget* page)
{
    pcSteps->setCurrentWidget(page);
    btnBack->setEnabled(page != tsStart);
    btnNext->setEnabled(page != tsFinish);
    btnFinish->setEnabled(page == tsFinish);
    if (page == tsOutput) {
        comFiles->clear();
        for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
            comFiles->addItem(lvFiles->topLevelItem(i)->text(1) + lvFiles->topLevelItem(i)->text(0),
                              lvFiles->topLevelItem(i)->data(0, Qt::UserRole));
    } else if (page == tsResize) {
        cbTransparent->setVisible(IsFormat(TOutputFormat::Gif));
        cbAddColor->setText(IsFormat(TOutputFormat::Png) ? Q("Przezroczysty kolor:") : Q("Puste miejsce kolorem:"));
        CHK_ResizeClick();
    } else if (page == tsFinish) {
        stop_ = false;
        WriteSummary();
    }
}

void TfrmConverter::btnNextClick()
{
    QWidget* page = pcSteps->currentWidget();
    QString message;
    if (!ValidatePage(page, message)) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, "Uwaga!", U(message), this);
        return;
    }
    if (page == tsStart) ShowPage(tsFiles);
    else if (page == tsFiles) ShowPage(tsOutput);
    else if (page == tsOutput) ShowPage(IsFormat(TOutputFormat::Gif) ? tsGIF : IsFormat(TOutputFormat::Jpeg) ? tsJPG : tsResize);
    else if (page == tsGIF || page == tsJPG) ShowPage(tsResize);
    else if (page == tsResize) ShowPage(tsFinish);
}

void TfrmConverter::btnBackClick()
{
    QWidget* page = pcSteps->currentWidget();
    if (page == tsFiles) ShowPage(tsStart);
    else if (page == tsOutput) ShowPage(tsFiles);
    else if (page == tsGIF || page == tsJPG) ShowPage(tsOutput);
    else if (page == tsResize) ShowPage(IsFormat(TOutputFormat::Gif) ? tsGIF : IsFormat(TOutputFormat::Jpeg) ? tsJPG : tsOutput);
    else if (page == tsFinish) ShowPage(tsResize);
}

void TfrmConverter::WriteSummary()
{
    QStringList lines = {Q("PODSUMOWANIE"), Q("------------"), {}, Q("Format docelowy:"),
                         "  " + comOutputFormat->currentText(), {}};
    if (IsFormat(TOutputFormat::Gif)) {
        lines << Q("Ustawienia formatu:") << "  " + Q("Paleta kolorów:") + " " + comPalette->currentText()
              << "  " + Q("Algorytm ditheringu:") + " " + comDithering->currentText() << QString();
    } else if (IsFormat(TOutputFormat::Jpeg)) {
        lines << Q("Ustawienia formatu:") << "  " + Q("Stopień kompresji: %1").arg(tbarCompression->value())
              << "  " + Q(cbProgressive->isChecked() ? "Zapis w formacie progresywnym - Tak"
                                                       : "Zapis w formacie progresywnym - Nie")
              << QString();
    }
    lines << Q("Zmiana rozmiaru:")
          << (CHK_Resize->isChecked() ? "  " + Q("TAK: %1x%2").arg(seWidth->value()).arg(seHeight->value())
                                      : "  " + Q("NIE"))
          << QString();
    lines << Q("Folder docelowy:") << "  " + edOutputFolder->text() << QString();
    lines << Q("Reguła dla nowych nazw:") << "  " + edNewName->text() << QString();
    lines << Q("Pliki do konwersji:");
    for (int i = 0; i < comFiles->count(); ++i) lines << QString() << "  " + comFiles->itemText(i);
    lines << QString() << QString();
    memSummary->setPlainText(lines.join("\n"));
    memSummary->moveCursor(QTextCursor::Start);
    memSummary->ensureCursorVisible();
}

TConverterSettings TfrmConverter::Settings() const
{
    TConverterSettings s;
    for (int i = 0; i < comFiles->count(); ++i) s.Files.push_back(comFiles->itemData(i).toByteArray().toStdString());
    s.Format = static_cast<TOutputFormat>(comOutputFormat->currentIndex() + 1);
    s.OutputFolder = A(edOutputFolder->text());
    s.NameRule = A(edNewName->text());
    s.StartNumber = seNumber->value();
    s.Digits = seFields->value();
    s.GifPalette = static_cast<TGifPalette>(std::max(0, comPalette->currentIndex()));
    s.GifDither = std::max(0, comDithering->currentIndex());
    s.JpegCompression = tbarCompression->value();
    s.JpegProgressive = cbProgressive->isChecked();
    s.Resize = CHK_Resize->isChecked();
    s.ScaleMode = comScaleMode->currentIndex();
    s.BoxWidth = seWidth->value();
    s.BoxHeight = seHeight->value();
    s.AddColour = cbAddColor->isChecked();
    s.Colour = tnColor_;
    s.GrayScale = cbGrayScale->isChecked();
    s.GifTransparent = cbTransparent->isChecked() && IsFormat(TOutputFormat::Gif);
    return s;
}

void TfrmConverter::ConvertAll()
{
    const TConverterSettings settings = Settings();
    TConverterUi ui;
    ui.AskOverwrite = [this](const AnsiString& text) {
        int answer = 0;
        OnWindowThread([&] {
            answer = foundation::AskQuestionDlg(U(windowTitle()), platform::AnsiToQString(text).toStdString(),
                                                foundation::kAskYesNoCancel, this);
        });
        return answer == kYes ? 1 : answer == kNo ? 0 : -1;
    };
    ui.ShowError = [this](const AnsiString& caption, const AnsiString& text) {
        OnWindowThread([&] {
            foundation::ShowMessageDlg(foundation::kMsgError, platform::AnsiToQString(caption).toStdString(),
                                       platform::AnsiToQString(text).toStdString(), this);
        });
    };
    ui.Report = [this](const AnsiString& text, int progress) {
        const QString line = QA(text);
        QMetaObject::invokeMethod(this, [this, line, progress] {
            memSummary->moveCursor(QTextCursor::End);
            memSummary->insertPlainText(platform::CrLfToLf(QString(line)));
            memSummary->ensureCursorVisible();
            if (progress >= 0)
                pbProgress->setValue(progress);
        });
    };
    ui.StopRequested = [this] { return stop_.load(); };
    running_ = true;
    for (QPushButton* b : {btnBack, btnNext, btnFinish, btnCancel}) b->setEnabled(false);
    btnStop->setEnabled(true);
    try {
        RunWhileResponsive([&] { LastResult = images::ConvertAll(settings, ui); });
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", platform::AnsiToQString(e.what()).toStdString(), this);
    }
    QCoreApplication::processEvents();
    running_ = false;
    btnStop->setEnabled(false);
    btnCancel->setEnabled(true);
}

void TfrmConverter::btnFinishClick()
{
    ConvertAll();
    SaveSettings();
    if (AskToClose())
        accept();
}

bool TfrmConverter::AskToClose()
{
    if (foundation::AskQuestionDlg(U(windowTitle()), "Czy chcesz teraz zakończyć działanie kreatora?",
                                   foundation::kAskYesNo, this) == kYes)
        return true;
    ResetWizard();
    return false;
}

void TfrmConverter::ResetWizard()
{
    lvFiles->clear();
    comFiles->clear();
    UpdateCount();
    memSummary->clear();
    pbProgress->setValue(0);
    ShowPage(tsStart);
}

void TfrmConverter::reject()
{
    if (running_) {
        stop_ = true;
        return;
    }
    if (AskToClose())
        QDialog::reject();
}

void TfrmConverter::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace images::ui
