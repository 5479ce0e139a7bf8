#include "images/ui/gallery_wizard.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include "documents/document_classes.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/question_sets.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/input_dialog.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/help_topics.h"
#include "foundation/ui/task_dialog.h"
#include "images/image_files.h"
#include "images/ui/wizard_widgets.h"
#include "images/ui/worker_run.h"
#include "images/wizard_settings.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace images::ui {

namespace {

constexpr const char* kSection = "Gallery";

TPreviewBrowserHooks& BrowserHooks()
{
    static TPreviewBrowserHooks hooks;
    return hooks;
}

const char* const kFormats[] = {"BMP", "GIF", "PNG", "JPG"};

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
QCheckBox* Box(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QCheckBox(Q(text), parent);
    b->setObjectName(name);
    return b;
}
QSpinBox* Spin(QWidget* parent, const char* name, int low, int high)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setRange(low, high);
    return s;
}
AnsiString FolderOf(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

} // namespace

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
    {
        edFromFolder = Edit(tsFiles, "edFromFolder");
        l->addLayout(EditWithButton(edFromFolder, &btnSelectFromFolder, {}));
        auto* row = new QHBoxLayout;
        cbRecurse = Box(tsFiles, "cbRecurse", "Szukaj również w podfolderach");
        row->addWidget(cbRecurse);
        row->addWidget(new QLabel(Q("Szukaj tylko:"), tsFiles));
        cbBMP = Box(tsFiles, "cbBMP", "BMP");
        cbGIF = Box(tsFiles, "cbGIF", "GIF");
        cbPNG = Box(tsFiles, "cbPNG", "PNG");
        cbJPG = Box(tsFiles, "cbJPG", "JPEG");
        for (QCheckBox* b : {cbBMP, cbGIF, cbPNG, cbJPG}) row->addWidget(b);
        row->addStretch();
        btnAddToList = WizardButton("Szukaj", tsFiles);
        btnAddToList->setToolTip(Q("Wyszukaj pliki graficzne"));
        btnBreakScan = WizardButton("Zatrzymaj", tsFiles);
        btnBreakScan->setToolTip(Q("Zatrzymaj wyszukiwanie"));
        row->addWidget(btnAddToList);
        row->addWidget(btnBreakScan);
        l->addLayout(row);
        gbFileList = new QLabel(Q("Znalezione pliki graficzne (0 plików):"), tsFiles);
        l->addWidget(gbFileList);
        auto* listRow = new QHBoxLayout;
        lvFileList = new QTreeWidget(tsFiles);
        lvFileList->setObjectName("lvFileList");
        lvFileList->setRootIsDecorated(false);
        lvFileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
        lvFileList->setHeaderLabels({Q("Nazwa"), Q("Typ"), Q("Data")});
        lvFileList->setColumnWidth(0, 260);
        listRow->addWidget(lvFileList, 1);
        auto* buttons = new QVBoxLayout;
        btnAddFile = WizardButton("Dodaj", tsFiles);
        btnAddFile->setToolTip(Q("Dodaj"));
        btnRemoveFile = WizardButton("Usuń", tsFiles);
        btnRemoveFile->setToolTip(Q("Usuń"));
        btnUp = WizardButton("W górę", tsFiles);
        btnUp->setToolTip(Q("W górę"));
        btnDown = WizardButton("W dół", tsFiles);
        btnDown->setToolTip(Q("W dół"));
        for (QPushButton* b : {btnAddFile, btnRemoveFile, btnUp, btnDown}) buttons->addWidget(b);
        buttons->addStretch();
        listRow->addLayout(buttons);
        l->addLayout(listRow, 1);

        connect(btnSelectFromFolder, &QPushButton::clicked, this, [this] {
            foundation::TBrowseFolder browse(this);
            browse.Directory = edFromFolder->text().isEmpty() ? FolderOf(DocumentFileName) : A(edFromFolder->text());
            browse.Flags = foundation::bfFileSysDirsOnly | foundation::bfStatusText;
            browse.Title = Q("Wybierz folder, w którym znajdują się obrazki, z których chcesz utworzyć galerię.");
            if (!browse.Execute())
                return;
            edFromFolder->setText(QA(EnsureTrailingBackslash(browse.Directory)));
            if (foundation::AskQuestionDlg(U(windowTitle()),
                                           "Czy chcesz od razu wyszukać i dodać do listy plików przeznaczonych do "
                                           "konwersji wszystkie pliki graficzne z tego folderu?",
                                           foundation::kAskYesNo, this) == kYes)
                btnAddToListClick();
        });
        connect(btnAddToList, &QPushButton::clicked, this, [this] { btnAddToListClick(); });
        connect(btnBreakScan, &QPushButton::clicked, this, [this] { scanStop_ = true; });
        connect(btnAddFile, &QPushButton::clicked, this, [this] {
            const AnsiString file = foundation::OpenImageFileDialog(A(edFromFolder->text()), this);
            if (file.empty())
                return;
            Files.AddFile(file);
            RefreshFileList();
        });
        auto selected = [this] {
            std::vector<int> rows;
            for (int i = 0; i < lvFileList->topLevelItemCount(); ++i)
                if (lvFileList->topLevelItem(i)->isSelected())
                    rows.push_back(i);
            return rows;
        };
        connect(btnRemoveFile, &QPushButton::clicked, this, [this, selected] {
            Files.Remove(selected());
            RefreshFileList();
        });
        for (bool up : {true, false})
            connect(up ? btnUp : btnDown, &QPushButton::clicked, this, [this, selected, up] {
                const int row = up ? Files.MoveUp(selected()) : Files.MoveDown(selected());
                if (row < 0)
                    return;
                RefreshFileList();
                lvFileList->clearSelection();
                lvFileList->topLevelItem(row)->setSelected(true);
                lvFileList->scrollToItem(lvFileList->topLevelItem(row));
            });
        lvFileList->header()->setSectionsClickable(true);
        connect(lvFileList->header(), &QHeaderView::sectionClicked, this, [this](int column) {
            Files.ColumnClick(column);
            RefreshFileList();
        });
    }

    tsTable = WizardPage(pcSteps, "tsTable", "Tabela galerii", l);
    {
        auto* css = new QHBoxLayout;
        cbLinkCSS = Box(tsTable, "cbLinkCSS", "Dołącz arkusz CSS");
        edCSS = Edit(tsTable, "edCSS");
        css->addWidget(cbLinkCSS);
        css->addLayout(EditWithButton(edCSS, &btnSelectCSS, {}), 1);
        cbExportCSS = Box(tsTable, "cbExportCSS", "Kopiuj z galerią");
        css->addWidget(cbExportCSS);
        l->addLayout(css);
        auto* tabs = new QTabWidget(tsTable);
        auto* settingsPage = new QWidget;
        auto* form = new QFormLayout(settingsPage);
        seRows = Spin(settingsPage, "seRows", 1, 100);
        seCols = Spin(settingsPage, "seCols", 1, 100);
        seBorder = Spin(settingsPage, "seBorder", 0, 9);
        form->addRow(Q("Wiersze:"), seRows);
        form->addRow(Q("Kolumny:"), seCols);
        form->addRow(Q("Ramka:"), seBorder);
        edTableStyle = Edit(settingsPage, "edTableStyle");
        form->addRow(Q("Styl:"), StyleEditWithButton(edTableStyle, &BTN_Style));
        comTableClass = new QComboBox(settingsPage);
        comTableClass->setObjectName("comTableClass");
        comTableClass->setEditable(true);
        auto* classRow = new QHBoxLayout;
        BTN_Class = WizardButton("...", settingsPage);
        classRow->addWidget(comTableClass, 1);
        classRow->addWidget(BTN_Class);
        form->addRow(Q("Klasa:"), classRow);
        edTableId = Edit(settingsPage, "edTableId");
        form->addRow(Q("Id:"), edTableId);
        cbBkgrFile = Box(settingsPage, "cbBkgrFile", "Podkład graficzny");
        edBkgrFile = Edit(settingsPage, "edBkgrFile");
        form->addRow(cbBkgrFile, EditWithButton(edBkgrFile, &btnSelectBkgrFile, {}));
        cbBkgrColor = Box(settingsPage, "cbBkgrColor", "Kolor tła tabeli");
        btnBkgrColor = WizardButton("", settingsPage);
        btnBkgrColor->setObjectName("btnBkgrColor");
        form->addRow(cbBkgrColor, btnBkgrColor);
        cbTDBkgr = Box(settingsPage, "cbTDBkgr", "Tło dla każdej kom.");
        form->addRow(QString(), cbTDBkgr);
        BTN_Meta = WizardButton("Sekcja META", settingsPage);
        BTN_Meta->setObjectName("BTN_Meta");
        form->addRow(QString(), BTN_Meta);
        tabs->addTab(settingsPage, Q("Ustawienia galerii"));
        auto* buttonsPage = new QWidget;
        auto* bl = new QVBoxLayout(buttonsPage);
        cbCreateSubDocs = Box(buttonsPage, "cbCreateSubDocs", "Twórz osobne dokumenty z elementami galerii");
        bl->addWidget(cbCreateSubDocs);
        panSubDocs = new QWidget(buttonsPage);
        auto* pf = new QFormLayout(panSubDocs);
        comButtonsMode = new QComboBox(panSubDocs);
        comButtonsMode->setObjectName("comButtonsMode");
        comButtonsMode->addItems({Q("nad obrazem"), Q("pod obrazem"), Q("nad i pod obrazem")});
        pf->addRow(Q("Przyciski:"), comButtonsMode);
        for (auto [edit, name, label] : {std::tuple{&edFirstBtn, "edFirstBtn", "Pierwszy:"},
                                         {&edPrevBtn, "edPrevBtn", "Poprzedni:"},
                                         {&edGalleryBtn, "edGalleryBtn", "Galeria:"},
                                         {&edNextBtn, "edNextBtn", "Następny:"},
                                         {&edLastBtn, "edLastBtn", "Ostatni:"}}) {
            *edit = Edit(panSubDocs, name);
            QPushButton* pick = nullptr;
            pf->addRow(Q(label), EditWithButton(*edit, &pick, {}));
            QLineEdit* target = *edit;
            connect(pick, &QPushButton::clicked, this, [this, target] {
                const AnsiString start = target->text().isEmpty() ? A(edFromFolder->text()) : A(target->text());
                const AnsiString file = foundation::OpenImageFileDialog(start, this);
                if (!file.empty())
                    target->setText(QA(file));
            });
        }
        bl->addWidget(panSubDocs);
        bl->addStretch();
        tabs->addTab(buttonsPage, Q("Przyciski w galerii"));
        l->addWidget(tabs, 1);

        connect(btnSelectBkgrFile, &QPushButton::clicked, this, [this] {
            const AnsiString start = edBkgrFile->text().isEmpty() ? A(edFromFolder->text()) : A(edBkgrFile->text());
            const AnsiString file = foundation::OpenImageFileDialog(start, this);
            if (!file.empty())
                edBkgrFile->setText(QA(file));
        });
        connect(btnSelectCSS, &QPushButton::clicked, this, [this] {
            const AnsiString file = foundation::ExecuteOpenDialog(
                edCSS->text().isEmpty() ? A(edFromFolder->text()) : A(edCSS->text()),
                "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss|Wszystkie pliki|*", "Wybierz arkusz stylów", this);
            if (!file.empty())
                edCSS->setText(QA(file));
        });
        connect(btnBkgrColor, &QPushButton::clicked, this, [this] { PickColour(btnBkgrColor, tableColour_); });
        connect(edCSS, &QLineEdit::textChanged, this, [this] { edCSSChange(); });
        connect(BTN_Meta, &QPushButton::clicked, this, [this] {
            QDialog dialog(this);
            dialog.setObjectName("MetaDlg");
            dialog.setWindowTitle(Q("Sekcja META"));
            auto* dl = new QFormLayout(&dialog);
            auto* title = new QLineEdit(QA(Title), &dialog);
            title->setObjectName("EDT_Title");
            auto* metas = new QPlainTextEdit(QA(MetaText), &dialog);
            dl->addRow(Q("Tytuł:"), title);
            dl->addRow(Q("META:"), metas);
            auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
            connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
            connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
            dl->addRow(box);
            if (platform::RunModal(dialog) == QDialog::Accepted) {
                QString text = metas->toPlainText().replace("\r\n", "\n").replace("\n", "\r\n");
                if (!text.isEmpty() && !text.endsWith("\r\n"))
                    text += "\r\n";
                const QString upper = text.toUpper();
                MetaText = upper == "<META>\r\n" || upper == "<META/>\r\n" || upper == "<META />\r\n" ? AnsiString()
                                                                                                     : A(text);
            }
            Title = A(title->text());
        });
    }

    tsExport = WizardPage(pcSteps, "tsExport", "Pliki galerii", l);
    {
        rbExportPaste = new QRadioButton(Q("Otwórz galerię w Vorlan"), tsExport);
        rbExportPaste->setObjectName("rbExportPaste");
        rbExportToFile = new QRadioButton(Q("Utwórz galerię i nie otwieraj w Vorlan"), tsExport);
        rbExportToFile->setObjectName("rbExportToFile");
        l->addWidget(rbExportPaste);
        l->addWidget(rbExportToFile);
        edGalleryFilePath = Edit(tsExport, "edGalleryFilePath");
        l->addLayout(EditWithButton(edGalleryFilePath, &btnSelectGalleryFile, {}));
        auto* big = new QGroupBox(Q("Duże obrazy"), tsExport);
        auto* bg = new QGridLayout(big);
        rbDontModifyFiles = new QRadioButton(Q("Nie modyfikuj dużych obrazów"), big);
        rbDontModifyFiles->setObjectName("rbDontModifyFiles");
        rbSaveFiles = new QRadioButton(Q("Duże zapisz w formacie"), big);
        rbSaveFiles->setObjectName("rbSaveFiles");
        comFileFormat = new QComboBox(big);
        comFileFormat->setObjectName("comFileFormat");
        for (const char* f : kFormats) comFileFormat->addItem(Q(f));
        cbSaveBig = Box(big, "cbSaveBig", "Zapisuj do folderu:");
        edSaveFilesToFolder = Edit(big, "edSaveFilesToFolder");
        edBigFileName = Edit(big, "edBigFileName");
        bg->addWidget(rbDontModifyFiles, 0, 0);
        bg->addWidget(rbSaveFiles, 1, 0);
        bg->addWidget(comFileFormat, 1, 1);
        bg->addWidget(cbSaveBig, 2, 0);
        bg->addLayout(EditWithButton(edSaveFilesToFolder, &btnSelectDir1, {}), 2, 1);
        bg->addWidget(new QLabel(Q("Nazwa:"), big), 3, 0);
        bg->addWidget(edBigFileName, 3, 1);
        l->addWidget(big);
        auto* small = new QGroupBox(Q("Miniaturki"), tsExport);
        auto* sg = new QGridLayout(small);
        comTNFormat = new QComboBox(small);
        comTNFormat->setObjectName("comTNFormat");
        for (const char* f : kFormats) comTNFormat->addItem(Q(f));
        edSaveTNToFolder = Edit(small, "edSaveTNToFolder");
        edTNFileName = Edit(small, "edTNFileName");
        sg->addWidget(new QLabel(Q("Miniaturki w w formacie:"), small), 0, 0);
        sg->addWidget(comTNFormat, 0, 1);
        sg->addWidget(new QLabel(Q("Zapisuj miniaturki do folderu:"), small), 1, 0);
        sg->addLayout(EditWithButton(edSaveTNToFolder, &btnSelectDir2, {}), 1, 1);
        sg->addWidget(new QLabel(Q("Nazwa:"), small), 2, 0);
        sg->addWidget(edTNFileName, 2, 1);
        l->addWidget(small);
        l->addWidget(new QLabel(Q("%o - numer porządkowy %n - oryginalna nazwa"), tsExport));
        l->addStretch();
        for (QRadioButton* r : {rbDontModifyFiles, rbSaveFiles})
            connect(r, &QRadioButton::toggled, this, [this] {
                comFileFormat->setEnabled(rbSaveFiles->isChecked());
                cbSaveBig->setEnabled(!rbSaveFiles->isChecked());
                if (rbSaveFiles->isChecked())
                    cbSaveBig->setChecked(true);
                edSaveFilesToFolder->setEnabled(cbSaveBig->isChecked());
                btnSelectDir1->setEnabled(cbSaveBig->isChecked());
            });
        connect(cbSaveBig, &QCheckBox::toggled, this, [this](bool on) {
            for (QWidget* w : std::initializer_list<QWidget*>{edSaveFilesToFolder, btnSelectDir1, edBigFileName})
                w->setEnabled(on);
        });
        connect(btnSelectGalleryFile, &QPushButton::clicked, this, [this] {
            AnsiString file = edGalleryFilePath->text().isEmpty() ? A(edFromFolder->text()) : A(edGalleryFilePath->text());
            if (foundation::ExecuteSaveAsDialog("Galeria",
                                                "Dokumenty HTML|*.html;*.htm;*.xhtml|Dokumenty tekstowe|*.txt|Arkusze "
                                                "styli|*.css;*.less;*.scss|Pliki CDF|*.cdf|Wszystkie pliki|*",
                                                ".html", file, this) &&
                !file.empty())
                edGalleryFilePath->setText(QA(file));
        });
        for (auto [button, edit] : {std::pair{&btnSelectDir1, &edSaveFilesToFolder}, {&btnSelectDir2, &edSaveTNToFolder}}) {
            QLineEdit* target = *edit;
            connect(*button, &QPushButton::clicked, this, [this, target] {
                foundation::TBrowseFolder browse(this);
                browse.Directory = target->text().isEmpty() ? A(edFromFolder->text()) : A(target->text());
                browse.Flags = foundation::bfFileSysDirsOnly | foundation::bfStatusText;
                browse.Title = Q("Wybierz folder, do którego chcesz zapisać duże obrazki wejściowe podczas tworzenia "
                                 "galerii.");
                if (browse.Execute())
                    target->setText(QA(browse.Directory));
            });
        }
    }

    tsThumbnail = WizardPage(pcSteps, "tsThumbnail", "Miniaturki", l);
    {
        auto* tabs = new QTabWidget(tsThumbnail);
        auto* sizePage = new QWidget;
        auto* form = new QFormLayout(sizePage);
        seHeight = Spin(sizePage, "seHeight", 1, 1000);
        seWidth = Spin(sizePage, "seWidth", 1, 1000);
        form->addRow(Q("Wysokość:"), seHeight);
        form->addRow(Q("Szerokość:"), seWidth);
        comScaleMode = new QComboBox(sizePage);
        comScaleMode->setObjectName("comScaleMode");
        comScaleMode->addItems(ScaleModeItems());
        form->addRow(Q("Skalowanie:"), comScaleMode);
        cbAddColor = Box(sizePage, "cbAddColor", "Kolor pustego:");
        btnTNColor = WizardButton("", sizePage);
        btnTNColor->setObjectName("btnTNColor");
        form->addRow(cbAddColor, btnTNColor);
        cbTransparent = Box(sizePage, "cbTransparent", "Przezroczyste GIF");
        cbGrayScale = Box(sizePage, "cbGrayScale", "Odcienie szarości");
        cbDontRegenerate = Box(sizePage, "cbDontRegenerate", "Nie twórz ponownie już utworzonych miniatur");
        for (QCheckBox* b : {cbTransparent, cbGrayScale, cbDontRegenerate}) form->addRow(QString(), b);
        comTarget = new QComboBox(sizePage);
        comTarget->setObjectName("comTarget");
        comTarget->setEditable(true);
        comTarget->addItems({"_blank", "_top", "_self", "_parent"});
        form->addRow(Q("Okno docelowe:"), comTarget);
        tabs->addTab(sizePage, Q("Miniaturki"));

        auto* descPage = new QWidget;
        auto* dg = new QGridLayout(descPage);
        cbIncludeDesc = Box(descPage, "cbIncludeDesc", "Dołącz opis zawierający:");
        cbIncludeAlt = Box(descPage, "cbIncludeAlt", "Dołącz dymek zawierający:");
        dg->addWidget(cbIncludeDesc, 0, 0);
        dg->addWidget(cbIncludeAlt, 0, 1);
        int row = 1;
        for (auto [d, a, name1, name2, text] :
             {std::tuple{&cbIncludeName, &cbAltIncludeName, "cbIncludeName", "cbAltIncludeName", "nazwę pliku"},
              {&cbIncludeSize, &cbAltIncludeSize, "cbIncludeSize", "cbAltIncludeSize", "rozmiar"},
              {&cbIncludeDim, &cbAltIncludeDim, "cbIncludeDim", "cbAltIncludeDim", "wymiary dużego"},
              {&cbIncludeNumber, &cbAltIncludeNumber, "cbIncludeNumber", "cbAltIncludeNumber", "opis typu: rys x"}}) {
            *d = Box(descPage, name1, text);
            *a = Box(descPage, name2, text);
            dg->addWidget(*d, row, 0);
            dg->addWidget(*a, row, 1);
            ++row;
        }
        dg->addWidget(new QLabel(Q("Opis dla rysunku:"), descPage), row, 0);
        EDT_Rys_Desc = Edit(descPage, "EDT_Rys_Desc");
        EDT_Rys_Desc->setText(Q("Rys %d: "));
        dg->addWidget(EDT_Rys_Desc, row, 1);
        dg->setRowStretch(row + 1, 1);
        tabs->addTab(descPage, Q("Ustawienia opisów miniaturek"));

        auto* cellPage = new QWidget;
        auto* cf = new QFormLayout(cellPage);
        edTDStyle = Edit(cellPage, "edTDStyle");
        edTDStyle->setText("text-align: center");
        edTDClass = new QComboBox(cellPage);
        edTDClass->setObjectName("edTDClass");
        edTDClass->setEditable(true);
        edTDId = Edit(cellPage, "edTDId");
        cf->addRow(Q("Styl:"), StyleEditWithButton(edTDStyle, &BTN_SelTDStyle));
        auto* tdClassRow = new QHBoxLayout;
        BTN_SelTDClass = WizardButton("...", cellPage);
        tdClassRow->addWidget(edTDClass, 1);
        tdClassRow->addWidget(BTN_SelTDClass);
        cf->addRow(Q("Klasa:"), tdClassRow);
        cf->addRow(Q("Id:"), edTDId);
        tabs->addTab(cellPage, Q("Styl komórek z miniaturkami"));
        l->addWidget(tabs, 1);
        connect(btnTNColor, &QPushButton::clicked, this, [this] { PickColour(btnTNColor, emptyColour_); });
        // The class buttons offer the classes the style sheet gives the tag.
        for (auto [button, combo] : {std::pair{BTN_Class, comTableClass}, {BTN_SelTDClass, edTDClass}}) {
            QComboBox* target = combo;
            QPushButton* at = button;
            connect(at, &QPushButton::clicked, this, [target, at] {
                QMenu menu(at);
                for (int i = 0; i < target->count(); ++i) menu.addAction(target->itemText(i));
                if (menu.isEmpty())
                    return;
                if (QAction* chosen = menu.exec(at->mapToGlobal(QPoint(0, at->height()))))
                    target->setEditText(chosen->text());
            });
        }
    }

    tsJPG = AddJpegPage(pcSteps, tbarCompression, cbProgressive);

    tsGIF = AddGifPage(pcSteps, comPalette, comDithering);

    tsPNG = WizardPage(pcSteps, "tsPNG", "Ustawienia formatu PNG", l);
    {
        auto* row = new QHBoxLayout;
        cbPNGColor = Box(tsPNG, "cbPNGColor", "Ustaw przezroczysty kolor na:");
        btnPNGColor = WizardButton("", tsPNG);
        btnPNGColor->setObjectName("btnPNGColor");
        row->addWidget(cbPNGColor);
        row->addWidget(btnPNGColor);
        row->addStretch();
        l->addLayout(row);
        l->addStretch();
        connect(btnPNGColor, &QPushButton::clicked, this, [this] { PickColour(btnPNGColor, pngColour_); });
    }

    tsPreview = WizardPage(pcSteps, "tsPreview", "Podgląd galerii", l);
    {
        LBL_PreviewDesc = new QLabel(tsPreview);
        LBL_PreviewDesc->setWordWrap(true);
        l->addWidget(LBL_PreviewDesc);
        auto* bar = new QHBoxLayout;
        BTN_PrevIE = WizardButton("<", tsPreview);
        BTN_PrevIE->setToolTip(Q("Wstecz"));
        BTN_NextIE = WizardButton(">", tsPreview);
        BTN_NextIE->setToolTip(Q("Dalej"));
        BTN_Refresh = WizardButton("Odśwież", tsPreview);
        BTN_Refresh->setToolTip(Q("Odśwież"));
        btnStop = WizardButton("Zatrzymaj", tsPreview);
        btnStop->setObjectName("btnStop");
        btnStop->setToolTip(Q("Zatrzymaj"));
        btnShowPreviewInBrowser = WizardButton("Podgląd zewnętrzny", tsPreview);
        btnShowPreviewInBrowser->setToolTip(Q("Podgląd zewnętrzny"));
        for (QPushButton* b : {BTN_PrevIE, BTN_NextIE, BTN_Refresh, btnStop, btnShowPreviewInBrowser}) bar->addWidget(b);
        lbStatus = new QLabel(tsPreview);
        lbStatus->setObjectName("lbStatus");
        bar->addWidget(lbStatus, 1);
        l->addLayout(bar);
        ggProgress = new QProgressBar(tsPreview);
        ggProgress->setObjectName("ggProgress");
        ggProgress->setRange(0, 100);
        l->addWidget(ggProgress);
        PNL_MSIE = new QWidget(tsPreview);
        PNL_MSIE->setObjectName("PNL_MSIE");
        PNL_MSIE->setMinimumHeight(260);
        l->addWidget(PNL_MSIE, 1);
        for (auto [button, action] : {std::pair{BTN_PrevIE, 0}, {BTN_NextIE, 1}, {BTN_Refresh, 2}})
            connect(button, &QPushButton::clicked, this, [this, action] {
                if (browser_ && BrowserHooks().Act)
                    BrowserHooks().Act(browser_, action);
            });
        connect(btnStop, &QPushButton::clicked, this, [this] {
            stop_ = true;
            lbStatus->setText(Q("Zatrzymano."));
        });
        connect(btnShowPreviewInBrowser, &QPushButton::clicked, this, [this] {
            QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(
                platform::AnsiToNativePath(generator_.PreviewPage()))));
        });
    }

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

void TfrmGallery::edCSSChange()
{
    const QString tableClass = comTableClass->currentText(), cellClass = edTDClass->currentText();
    comTableClass->clear();
    edTDClass->clear();
    const AnsiString sheet = A(edCSS->text());
    if (!sheet.empty() && QFileInfo(QA(sheet)).isFile()) {
        try {
            const AnsiString css = foundation::LoadFileToString(sheet);
            for (auto [tag, combo] : {std::pair{"TABLE", comTableClass}, {"TD", edTDClass}}) {
                std::vector<AnsiString> classes;
                documents::CollectCssClasses(css, tag, classes, nullptr, sheet, false);
                for (const AnsiString& name : classes) combo->addItem(QA(name));
            }
        } catch (const std::exception&) {
            // A sheet that cannot be read offers no classes.
        }
    }
    comTableClass->setEditText(tableClass);
    edTDClass->setEditText(cellClass);
}

void TfrmGallery::PickColour(QPushButton* button, std::uint32_t& colour)
{
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    foundation::TColor chosen = colour == kGalleryNoColour ? 0xFFFFFF : foundation::TColor(colour);
    if (foundation::PickColor(below.x(), below.y(), 0, chosen)) {
        colour = std::uint32_t(chosen);
        PaintColourButton(button, colour);
    }
}

void TfrmGallery::ApplyEnablingRules()
{
    for (QWidget* w : std::initializer_list<QWidget*>{edCSS, cbExportCSS, btnSelectCSS}) w->setEnabled(cbLinkCSS->isChecked());
    const bool file = cbBkgrFile->isChecked();
    if (file)
        cbBkgrColor->setChecked(false);
    cbBkgrColor->setEnabled(!file);
    btnBkgrColor->setEnabled(cbBkgrColor->isChecked() && !file);
    cbBkgrFile->setEnabled(!cbBkgrColor->isChecked());
    edBkgrFile->setEnabled(file);
    btnSelectBkgrFile->setEnabled(file);
    cbTDBkgr->setEnabled(file);
    panSubDocs->setEnabled(cbCreateSubDocs->isChecked());
    const bool fill = comScaleMode->currentIndex() == 2;
    cbTransparent->setEnabled(fill && comTNFormat->currentText() == "GIF");
    cbAddColor->setEnabled(fill && !cbTransparent->isChecked());
    btnTNColor->setEnabled(cbAddColor->isEnabled() && cbAddColor->isChecked());
    btnPNGColor->setEnabled(cbPNGColor->isChecked());
    for (QCheckBox* b : {cbIncludeName, cbIncludeSize, cbIncludeDim, cbIncludeNumber}) b->setEnabled(cbIncludeDesc->isChecked());
    for (QCheckBox* b : {cbAltIncludeName, cbAltIncludeSize, cbAltIncludeDim, cbAltIncludeNumber})
        b->setEnabled(cbIncludeAlt->isChecked());
    comFileFormat->setEnabled(rbSaveFiles->isChecked());
    cbSaveBig->setEnabled(!rbSaveFiles->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{edSaveFilesToFolder, btnSelectDir1, edBigFileName})
        w->setEnabled(cbSaveBig->isChecked());
}

void TfrmGallery::LoadSettings()
{
    const bool w = true;
    auto box = [&](QCheckBox* b, const char* name, bool def) { b->setChecked(ReadBoolValue(kSection, name, def, w)); };
    auto text = [&](QLineEdit* e, const char* name, const char* def) { e->setText(QA(ReadStringValue(kSection, name, def, w))); };
    auto format = [&](QComboBox* c, const char* name, const char* def) {
        const int at = c->findText(QA(ReadStringValue(kSection, name, def, w)).toUpper());
        if (at >= 0)
            c->setCurrentIndex(at);
    };
    box(cbRecurse, "RecurseSubDirs", true);
    box(cbBMP, "AddBMP", false);
    box(cbGIF, "AddGIF", true);
    box(cbPNG, "AddPNG", true);
    box(cbJPG, "AddJPG", true);
    seBorder->setValue(ReadIntegerValue(kSection, "TableBorder", 0, w));
    box(cbBkgrColor, "UseTableColor", false);
    tableColour_ = std::uint32_t(ReadIntegerValue(kSection, "BackgroundColor", int(kGalleryNoColour), w));
    emptyColour_ = std::uint32_t(ReadIntegerValue(kSection, "EmptySpaceColor", int(kGalleryNoColour), w));
    pngColour_ = std::uint32_t(ReadIntegerValue(kSection, "TransparentPNGColor", int(kGalleryNoColour), w));
    PaintColourButton(btnBkgrColor, tableColour_);
    PaintColourButton(btnTNColor, emptyColour_);
    PaintColourButton(btnPNGColor, pngColour_);
    box(cbBkgrFile, "UseBackgroundImage", false);
    text(edBkgrFile, "BackgroundImage", "");
    box(cbTDBkgr, "TDBackground", false);
    seHeight->setValue(ReadIntegerValue(kSection, "ThumbnailHeight", 80, w));
    seWidth->setValue(ReadIntegerValue(kSection, "ThumbnailWidth", 80, w));
    box(cbAddColor, "FillEmptySpaceWithColor", false);
    comTarget->setEditText(QA(ReadStringValue(kSection, "Target", "", w)));
    box(cbIncludeDesc, "IncludeDescription", true);
    box(cbIncludeName, "IncludeNameInDesc", true);
    box(cbIncludeSize, "IncludeSizeInDesc", true);
    box(cbIncludeDim, "IncludeDimInDesc", false);
    box(cbIncludeNumber, "IncludeIndexInDesc", true);
    box(cbIncludeAlt, "IncludeHint", true);
    box(cbAltIncludeName, "IncludeNameInHint", true);
    box(cbAltIncludeSize, "IncludeSizeInHint", true);
    box(cbAltIncludeDim, "IncludeDimInHint", false);
    box(cbAltIncludeNumber, "IncludeIndexInHint", true);
    (ReadBoolValue(kSection, "ModifyInputFiles", false, w) ? rbSaveFiles : rbDontModifyFiles)->setChecked(true);
    format(comFileFormat, "InputFileFormat", "");
    format(comTNFormat, "OutputFileFormat", "JPG");
    box(cbSaveBig, "MoveInputFiles", true);
    tbarCompression->setValue(ReadIntegerValue(kSection, "JPEGCompression", 0, w));
    box(cbProgressive, "SaveProgressiveJPEG", false);
    comPalette->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "GIFPalette", 11, w), -1, 11));
    comDithering->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "GIFDithering", 0, w), -1, 6));
    text(edSaveFilesToFolder, "MoveInputFilesTo", "");
    text(edSaveTNToFolder, "SaveOutputFilesTo", "");
    (ReadBoolValue(kSection, "CreateGalleryAsFile", true, w) ? rbExportToFile : rbExportPaste)->setChecked(true);
    text(edGalleryFilePath, "GalleryOutputPath", "");
    box(cbLinkCSS, "LinkCSS", false);
    box(cbExportCSS, "CopyCSS", false);
    text(edCSS, "CSSPath", "");
    box(cbCreateSubDocs, "CreateSubDocs", true);
    text(edPrevBtn, "PrevBtn", "");
    text(edNextBtn, "NextBtn", "");
    text(edGalleryBtn, "GalleryBtn", "");
    text(edFirstBtn, "FirstBtn", "");
    text(edLastBtn, "LastBtn", "");
    box(cbPNGColor, "UsePNGColor", false);
    const int mode = ReadIntegerValue(kSection, "ButtonsMode", 1, w);
    comButtonsMode->setCurrentIndex(mode >= 0 && mode <= 2 ? mode : 1);
    box(cbTransparent, "GIFThumbnailsTransparent", false);
    edFromFolder->setText(QA(EnsureTrailingBackslash(ReadStringValue(kSection, "InputFolder", "", w))));
    if (edFromFolder->text() == "/")
        edFromFolder->clear();
    text(edBigFileName, "BigFileName", "big_%n");
    text(edTNFileName, "TNFileName", "tn_%n");
    comScaleMode->setCurrentIndex(std::clamp(ReadIntegerValue(kSection, "ScaleMode", 1, w), -1, 3));
    box(cbGrayScale, "Grayscale", false);
    box(cbDontRegenerate, "DontRegenerate", false);
    if (rbSaveFiles->isChecked())
        cbSaveBig->setChecked(true);
    ApplyEnablingRules();
}

void TfrmGallery::SaveSettings()
{
    try {
        auto box = [](const char* name, QCheckBox* b) { WriteBoolValue(kSection, name, b->isChecked()); };
        auto text = [](const char* name, const QString& t) { WriteStringValue(kSection, name, A(t)); };
        box("RecurseSubDirs", cbRecurse);
        box("AddBMP", cbBMP);
        box("AddGIF", cbGIF);
        box("AddPNG", cbPNG);
        box("AddJPG", cbJPG);
        WriteIntegerValue(kSection, "TableBorder", seBorder->value());
        box("UseTableColor", cbBkgrColor);
        WriteIntegerValue(kSection, "BackgroundColor", int(tableColour_));
        WriteIntegerValue(kSection, "EmptySpaceColor", int(emptyColour_));
        WriteIntegerValue(kSection, "TransparentPNGColor", int(pngColour_));
        box("UseBackgroundImage", cbBkgrFile);
        text("BackgroundImage", edBkgrFile->text());
        box("TDBackground", cbTDBkgr);
        WriteIntegerValue(kSection, "ThumbnailHeight", seHeight->value());
        WriteIntegerValue(kSection, "ThumbnailWidth", seWidth->value());
        box("FillEmptySpaceWithColor", cbAddColor);
        text("Target", comTarget->currentText());
        box("IncludeDescription", cbIncludeDesc);
        box("IncludeNameInDesc", cbIncludeName);
        box("IncludeSizeInDesc", cbIncludeSize);
        box("IncludeDimInDesc", cbIncludeDim);
        box("IncludeIndexInDesc", cbIncludeNumber);
        box("IncludeHint", cbIncludeAlt);
        box("IncludeNameInHint", cbAltIncludeName);
        box("IncludeSizeInHint", cbAltIncludeSize);
        box("IncludeDimInHint", cbAltIncludeDim);
        box("IncludeIndexInHint", cbAltIncludeNumber);
        WriteBoolValue(kSection, "ModifyInputFiles", rbSaveFiles->isChecked());
        text("InputFileFormat", comFileFormat->currentText());
        text("OutputFileFormat", comTNFormat->currentText());
        box("MoveInputFiles", cbSaveBig);
        WriteIntegerValue(kSection, "JPEGCompression", tbarCompression->value());
        box("SaveProgressiveJPEG", cbProgressive);
        WriteIntegerValue(kSection, "GIFPalette", comPalette->currentIndex());
        WriteIntegerValue(kSection, "GIFDithering", comDithering->currentIndex());
        text("MoveInputFilesTo", edSaveFilesToFolder->text());
        text("SaveOutputFilesTo", edSaveTNToFolder->text());
        WriteBoolValue(kSection, "CreateGalleryAsFile", rbExportToFile->isChecked());
        text("GalleryOutputPath", edGalleryFilePath->text());
        box("LinkCSS", cbLinkCSS);
        box("CopyCSS", cbExportCSS);
        text("CSSPath", edCSS->text());
        box("CreateSubDocs", cbCreateSubDocs);
        text("PrevBtn", edPrevBtn->text());
        text("NextBtn", edNextBtn->text());
        text("GalleryBtn", edGalleryBtn->text());
        text("FirstBtn", edFirstBtn->text());
        text("LastBtn", edLastBtn->text());
        box("UsePNGColor", cbPNGColor);
        WriteIntegerValue(kSection, "ButtonsMode", comButtonsMode->currentIndex());
        box("GIFThumbnailsTransparent", cbTransparent);
        text("InputFolder", edFromFolder->text());
        text("BigFileName", edBigFileName->text());
        text("TNFileName", edTNFileName->text());
        WriteIntegerValue(kSection, "ScaleMode", comScaleMode->currentIndex());
        box("Grayscale", cbGrayScale);
        box("DontRegenerate", cbDontRegenerate);
    } catch (const std::exception&) {
        // Settings that cannot be stored are lost for the next time only.
    }
}

void TfrmGallery::RefreshFileList()
{
    lvFileList->setUpdatesEnabled(false);
    lvFileList->clear();
    for (int i = 0; i < Files.Count(); ++i) {
        auto* item = new QTreeWidgetItem(lvFileList);
        item->setText(0, QA(Files.Caption(i)));
        item->setText(1, Q(GalleryKindText(Files.Row(i).Kind)));
        item->setText(2, QA(Files.DateText(i)));
    }
    lvFileList->setUpdatesEnabled(true);
    gbFileList->setText(QA(Files.CountLabel()));
}

void TfrmGallery::btnAddToListClick()
{
    unsigned kinds = 0;
    if (cbBMP->isChecked()) kinds |= kGalleryBmp;
    if (cbGIF->isChecked()) kinds |= kGalleryGif;
    if (cbPNG->isChecked()) kinds |= kGalleryPng;
    if (cbJPG->isChecked()) kinds |= kGalleryJpeg;
    TGalleryListUi ui;
    ui.ShowError = [this](const AnsiString& caption, const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this);
    };
    ui.ShowWarning = [this](const AnsiString& caption, const AnsiString& text) {
        foundation::ShowMessageDlg(foundation::kMsgWarning, U(QA(caption)), U(QA(text)), this);
    };
    ui.AskYesNo = [this](const AnsiString& text) {
        return foundation::AskQuestionDlg(U(windowTitle()), U(QA(text)), foundation::kAskYesNo, this) == kYes;
    };
    ui.AskText = [this](const AnsiString& caption, const AnsiString& prompt,
                        const AnsiString& start) -> std::optional<AnsiString> {
        foundation::TDlg_Rename dialog(this);
        dialog.setWindowTitle(QA(caption));
        dialog.Label_Etykieta->setText(QA(prompt));
        dialog.Edit_Nazwa->setText(QA(start));
        dialog.FileNameInput = true;
        if (dialog.Execute() != QDialog::Accepted)
            return std::nullopt;
        return A(dialog.Edit_Nazwa->text());
    };
    ui.Pump = [] { QCoreApplication::processEvents(); };
    ui.StopRequested = [this] { return scanStop_.load(); };
    scanStop_ = false;
    btnAddToList->setEnabled(false);
    Files.AddFolder(A(edFromFolder->text()), cbRecurse->isChecked(), kinds, ui);
    btnAddToList->setEnabled(true);
    RefreshFileList();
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

TGallerySettings TfrmGallery::Settings() const
{
    TGallerySettings s;
    s.Rows = seRows->value();
    s.Cols = seCols->value();
    s.Border = seBorder->value();
    s.TableStyle = A(edTableStyle->text());
    s.TableClass = A(comTableClass->currentText());
    s.TableId = A(edTableId->text());
    s.UseBkgrFile = cbBkgrFile->isChecked();
    s.BkgrFile = A(edBkgrFile->text());
    s.UseBkgrColor = cbBkgrColor->isChecked();
    s.BkgrColor = tableColour_;
    s.TDBkgr = cbTDBkgr->isChecked();
    s.CreateSubDocs = cbCreateSubDocs->isChecked();
    s.ButtonsMode = comButtonsMode->currentIndex();
    s.FirstBtn = A(edFirstBtn->text());
    s.PrevBtn = A(edPrevBtn->text());
    s.GalleryBtn = A(edGalleryBtn->text());
    s.NextBtn = A(edNextBtn->text());
    s.LastBtn = A(edLastBtn->text());
    s.LinkCSS = cbLinkCSS->isChecked();
    s.ExportCSS = cbExportCSS->isChecked();
    s.CSS = A(edCSS->text());
    s.GalleryFilePath = A(edGalleryFilePath->text());
    s.SaveFiles = rbSaveFiles->isChecked();
    s.FileFormat = A(comFileFormat->currentText());
    s.SaveBig = cbSaveBig->isChecked();
    s.SaveFilesToFolder = A(edSaveFilesToFolder->text());
    s.BigFileName = A(edBigFileName->text());
    s.TNFormat = A(comTNFormat->currentText());
    s.SaveTNToFolder = A(edSaveTNToFolder->text());
    s.TNFileName = A(edTNFileName->text());
    s.ThumbWidth = seWidth->value();
    s.ThumbHeight = seHeight->value();
    s.ScaleMode = comScaleMode->currentIndex();
    s.EmptyColor = emptyColour_;
    s.Transparent = cbTransparent->isChecked();
    s.GrayScale = cbGrayScale->isChecked();
    s.DontRegenerate = cbDontRegenerate->isChecked();
    s.Target = A(comTarget->currentText());
    s.IncludeDesc = cbIncludeDesc->isChecked();
    s.DescName = cbIncludeName->isChecked();
    s.DescSize = cbIncludeSize->isChecked();
    s.DescDim = cbIncludeDim->isChecked();
    s.DescNumber = cbIncludeNumber->isChecked();
    s.IncludeAlt = cbIncludeAlt->isChecked();
    s.AltName = cbAltIncludeName->isChecked();
    s.AltSize = cbAltIncludeSize->isChecked();
    s.AltDim = cbAltIncludeDim->isChecked();
    s.AltNumber = cbAltIncludeNumber->isChecked();
    s.FigureText = A(EDT_Rys_Desc->text());
    s.TDStyle = A(edTDStyle->text());
    s.TDClass = A(edTDClass->currentText());
    s.TDId = A(edTDId->text());
    s.JpegCompression = tbarCompression->value();
    s.Progressive = cbProgressive->isChecked();
    s.GifPalette = comPalette->currentIndex();
    s.GifDither = comDithering->currentIndex();
    s.UsePNGColor = cbPNGColor->isChecked();
    s.PNGColor = pngColour_;
    s.MetaText = MetaText;
    s.Title = Title;
    s.LowerCaseLinks = foundation::Links_small_caps;
    return s;
}

void TfrmGallery::ShowProgress(int kind, const AnsiString& first, const AnsiString& second)
{
    QString text;
    switch (kind) {
    case 0: text = Q("Tworzenie kodu HTML galerii..."); break;
    case 1: text = Q("Kopiowanie pliku %1").arg(QA(first)); break;
    case 2: text = Q("Konwersja pliku %1 na format %2").arg(QA(first), QA(second)); break;
    case 3: text = Q("Tworzenie miniatury pliku: %1 -> %2").arg(QA(first), QA(second)); break;
    case 4: text = Q("Tworzenie poddokumentu numer %1").arg(QA(first)); break;
    case 5: text = Q("Gotowe. Naciśnij \"Zakończ\" by zapisać galerię na dysku."); break;
    case 6: text = Q("Zatrzymano."); break;
    }
    const int done = generator_.StepsDone(), total = generator_.StepsTotal();
    QMetaObject::invokeMethod(this, [this, kind, text, done, total] {
        lbStatus->setText(lbStatus->fontMetrics().elidedText(text, Qt::ElideMiddle, std::max(200, lbStatus->width())));
        if (kind == 5) {
            btnStop->setEnabled(false);
            ggProgress->setValue(0);
        } else if (kind >= 1 && kind <= 4 && total > 0) {
            ggProgress->setValue(std::min(100, done * 100 / total));
        }
        if (total > 0 && done == total)
            ggProgress->setValue(100);
    });
}

void TfrmGallery::GeneratePreview()
{
    stop_ = false;
    const TGallerySettings settings = Settings();
    TGalleryUi ui;
    ui.Progress = [this](int kind, const AnsiString& a, const AnsiString& b) { ShowProgress(kind, a, b); };
    ui.StopRequested = [this] { return stop_.load(); };
    ui.ShowError = [this](const AnsiString& caption, const AnsiString& text) {
        OnWindowThread([&] { foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this); });
    };
    running_ = true;
    for (QPushButton* b : {BTN_Prev, BTN_End, BTN_Cancel, btnShowPreviewInBrowser}) b->setEnabled(false);
    try {
        RunWhileResponsive([&] { generator_.GeneratePreview(Files, settings, ui); });
    } catch (const std::exception& e) {
        foundation::ShowMessageDlg(foundation::kMsgError, "Błąd!", U(QA(e.what())), this);
    }
    QCoreApplication::processEvents();
    running_ = false;
    for (QPushButton* b : {BTN_Prev, BTN_End, BTN_Cancel, btnShowPreviewInBrowser}) b->setEnabled(true);
    if (browser_ && BrowserHooks().Open && generator_.Generated())
        BrowserHooks().Open(browser_, QString::fromStdString(platform::AnsiToNativePath(generator_.PreviewPage())));
}

void TfrmGallery::ResetWizard()
{
    stop_ = false;
    tableSized_ = false;
    generator_.Reset();
    Files.Clear();
    RefreshFileList();
    started_ = 0;
    ShowPage(tsStart);
}

bool TfrmGallery::CanClose()
{
    if (running_) {
        stop_ = true;
        return false;
    }
    if (closingByCancel_) {
        if (started_ == 1 && foundation::AskQuestionDlg(U(windowTitle()),
                                                        "Czy na pewno chcesz zrezygnować z zapisania bieżącej galerii?",
                                                        foundation::kAskYesNo, this) != kYes)
            return false;
    } else if (!stop_) {
        const TGalleryUi ui{{}, {}, {}, [this](const AnsiString& caption, const AnsiString& text) {
                                foundation::ShowMessageDlg(foundation::kMsgError, U(QA(caption)), U(QA(text)), this);
                            }};
        generator_.SaveGallery(Files, Settings(), ui);
    }
    const bool byCancel = closingByCancel_;
    closingByCancel_ = true;
    if (foundation::AskQuestionDlg("Pytanie", "Czy chcesz zakończyć pracę kreatora?", foundation::kAskYesNo, this) != kYes) {
        ResetWizard();
        return false;
    }
    if (byCancel)
        generator_.CleanUp();
    return true;
}

void TfrmGallery::BTN_EndClick()
{
    closingByCancel_ = false;
    SaveSettings();
    if (CanClose())
        accept();
}

void TfrmGallery::reject()
{
    if (CanClose())
        QDialog::reject();
}

void TfrmGallery::closeEvent(QCloseEvent* event)
{
    event->ignore();
    reject();
}

} // namespace images::ui
