// The gallery wizard's table, files, thumbnail and PNG pages (TfrmGallery) and the rules enabling their controls.
#include "images/ui/gallery_wizard.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <tuple>

#include "documents/document_classes.h"
#include "foundation/files.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/color_picker.h"
#include "foundation/ui/file_dialogs.h"
#include "images/image_files.h"
#include "images/ui/gallery_wizard_shared.h"
#include "images/ui/wizard_widgets.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace images::ui {

namespace {

// Lays out the table, export, thumbnail and PNG pages, wires their pickers, and decides which
// controls are usable. Choices stay in the controls themselves, except the three colours and the
// META data, which handlers store in members. The style sheet field links two pages: each change
// of its text runs edCSSChange, which refills the class lists for the table and for the thumbnail
// cells. The table page must be built before the thumbnail page, which wires a button and a list
// of the former, and both must exist before the style sheet's text changes. ApplyEnablingRules
// touches controls of all four pages, so it needs them all built.
const char* const kGalleryWizardPagesFormats[] = {"BMP", "GIF", "PNG", "JPG"};

} // namespace

// Creates two tabs, one for the table's look and one for the separate picture documents, below a
// style sheet row common to both. The picker buttons are created by the helper calls, which fill
// the member pointers passed by address, so the connections come after the layout.
void TfrmGallery::BuildTablePage(QVBoxLayout* l)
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
    // One row and one column are the least allowed, so the grid cannot be set to zero cells; the
    // border may be 0.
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
    // Being editable, the list accepts a class the style sheet does not define, and edCSSChange
    // can keep a typed name while it replaces the items.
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
    // The button position and the five picture fields share this parent, so ApplyEnablingRules can
    // switch them all by enabling or disabling one widget.
    panSubDocs = new QWidget(buttonsPage);
    auto* pf = new QFormLayout(panSubDocs);
    comButtonsMode = new QComboBox(panSubDocs);
    comButtonsMode->setObjectName("comButtonsMode");
    comButtonsMode->addItems({Q("nad obrazem"), Q("pod obrazem"), Q("nad i pod obrazem")});
    pf->addRow(Q("Przyciski:"), comButtonsMode);
    // The tuples hold the addresses of the members, because the members have no widgets yet; the
    // loop body creates each edit and stores it through the address.
    for (auto [edit, name, label] : {std::tuple{&edFirstBtn, "edFirstBtn", "Pierwszy:"},
                                     {&edPrevBtn, "edPrevBtn", "Poprzedni:"},
                                     {&edGalleryBtn, "edGalleryBtn", "Galeria:"},
                                     {&edNextBtn, "edNextBtn", "Następny:"},
                                     {&edLastBtn, "edLastBtn", "Ostatni:"}}) {
        *edit = Edit(panSubDocs, name);
        // These pickers have no member of their own: the pointer lives just long enough to connect
        // the button in this pass of the loop.
        QPushButton* pick = nullptr;
        pf->addRow(Q(label), EditWithButton(*edit, &pick, {}));
        // A plain local pointer gives each handler its own copy of the field it serves,
        // independent of the loop variables.
        QLineEdit* target = *edit;
        connect(pick, &QPushButton::clicked, this, [this, target] {
            // The dialog opens at the field's present picture, or in the source folder while the
            // field is empty. Cancelling returns an empty name and leaves the field as it was.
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
    // PickColour receives the member by reference and writes the choice straight into it, so
    // nothing has to be copied back here.
    connect(btnBkgrColor, &QPushButton::clicked, this, [this] { PickColour(btnBkgrColor, tableColour_); });
    // textChanged fires for typing as well as for setText, so a sheet chosen with the button above
    // refreshes the class lists without a call of its own.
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
            // Existing CR LF pairs are reduced to LF first, so that the second conversion cannot
            // double the CR. For example, "a\r\nb" becomes "a\nb" and then "a\r\nb" again.
            QString text = platform::LfToCrLf(platform::CrLfToLf(metas->toPlainText()));
            // Text that is not empty gets a closing line break, so the stored block consists of
            // whole lines; empty text stays empty.
            if (!text.isEmpty() && !text.endsWith("\r\n"))
                text += "\r\n";
            // A lone, empty META tag counts as no text at all. Typing "<meta />" gives "<META
            // />\r\n" here, which matches, and MetaText becomes empty. The comparison relies on
            // the line break added above, and upper case is used only for comparing: other text is
            // stored as typed.
            const QString upper = text.toUpper();
            MetaText = upper == "<META>\r\n" || upper == "<META/>\r\n" || upper == "<META />\r\n" ? AnsiString()
                                                                                                 : A(text);
        }
        Title = A(title->text());
    });
}

// Sets where the gallery page, the big pictures and the thumbnails go and in which formats. Radio
// buttons exclude each other within one parent, so the pair on the page and the pair inside the
// big pictures box are independent choices.
void TfrmGallery::BuildExportPage(QVBoxLayout* l)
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
    // Both format lists are filled from the same array, so an index means the same format in each.
    // ApplyEnablingRules compares the thumbnail list's text with "GIF", so that entry's spelling
    // matters.
    for (const char* f : kGalleryWizardPagesFormats) comFileFormat->addItem(Q(f));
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
    for (const char* f : kGalleryWizardPagesFormats) comTNFormat->addItem(Q(f));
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
    // Switching from one radio button to the other toggles both, so this handler can run twice for
    // one click. It derives everything from the current state of rbSaveFiles and cbSaveBig, which
    // makes the repetition harmless.
    for (QRadioButton* r : {rbDontModifyFiles, rbSaveFiles})
        connect(r, &QRadioButton::toggled, this, [this] {
            comFileFormat->setEnabled(rbSaveFiles->isChecked());
            // Converted big pictures need a folder to be written to, so choosing conversion ticks
            // the folder box and locks it. Going back to unmodified pictures unlocks the box but
            // leaves it ticked.
            cbSaveBig->setEnabled(!rbSaveFiles->isChecked());
            if (rbSaveFiles->isChecked())
                cbSaveBig->setChecked(true);
            // If the box was already ticked, setChecked emits no signal and the handler below does
            // not run, so the folder controls are set here directly.
            edSaveFilesToFolder->setEnabled(cbSaveBig->isChecked());
            btnSelectDir1->setEnabled(cbSaveBig->isChecked());
        });
    connect(cbSaveBig, &QCheckBox::toggled, this, [this](bool on) {
        // The element type is spelled out because line edits and a push button have no common
        // pointer type that could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{edSaveFilesToFolder, btnSelectDir1, edBigFileName})
            w->setEnabled(on);
    });
    connect(btnSelectGalleryFile, &QPushButton::clicked, this, [this] {
        // The variable carries the starting path into the dialog and the chosen path out of it.
        // The field changes only if the dialog was accepted and the path is not empty.
        AnsiString file = edGalleryFilePath->text().isEmpty() ? A(edFromFolder->text()) : A(edGalleryFilePath->text());
        if (foundation::ExecuteSaveAsDialog("Galeria",
                                            "Dokumenty HTML|*.html;*.htm;*.xhtml|Dokumenty tekstowe|*.txt|Arkusze "
                                            "styli|*.css;*.less;*.scss|Pliki CDF|*.cdf|Wszystkie pliki|*",
                                            ".html", file, this) &&
            !file.empty())
            edGalleryFilePath->setText(QA(file));
    });
    // Both folder buttons share one handler body. The members are read through their addresses
    // here, which works only because the helper calls above have already created the widgets.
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

// Fills three tabs: size and scaling, the texts that go with a thumbnail, and the table cell
// around it. It also connects the class buttons of both this page and the table page, since only
// now do both class lists exist.
void TfrmGallery::BuildThumbnailPage(QVBoxLayout* l)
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
    // The order of these items matters: ApplyEnablingRules recognises the mode that allows a fill
    // colour or transparency by its index, 2.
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
    // The four standard targets are only suggestions; an editable list also accepts the name of a
    // frame.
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
    // Row 0 holds the two heading boxes, so the options start at 1. Four pairs fill rows 1 to 4
    // and leave row at 5 for the figure label, while the stretch goes to row 6 and pushes
    // everything up.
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
    // The figure's label is written into the gallery: it starts in the interface's language.
    EDT_Rys_Desc->setText(QCoreApplication::translate("Vorlan", "Rys %d: "));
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
        // The pairs above copy the pointers themselves and not their addresses, so BTN_Class and
        // comTableClass must already have been created by BuildTablePage.
        QComboBox* target = combo;
        QPushButton* at = button;
        connect(at, &QPushButton::clicked, this, [target, at] {
            QMenu menu(at);
            // The menu is built anew at each click, so it shows the classes edCSSChange loaded
            // last. With no classes there is nothing to open.
            for (int i = 0; i < target->count(); ++i) menu.addAction(target->itemText(i));
            if (menu.isEmpty())
                return;
            // exec returns null when the menu is dismissed, and the class then stays as it is. The
            // point is the button's lower left corner in screen coordinates.
            if (QAction* chosen = menu.exec(at->mapToGlobal(QPoint(0, at->height()))))
                target->setEditText(chosen->text());
        });
    }
}

// Offers one colour to be made transparent. The choice is kept in pngColour_, while
// ApplyEnablingRules allows the colour button only when the box is ticked.
void TfrmGallery::BuildPngPage(QVBoxLayout* l)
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

// Reloads the class suggestions for both lists without losing what the user has entered. It runs
// on each change of the path, so half-typed paths are normal: they name no file and simply leave
// the lists empty.
void TfrmGallery::edCSSChange()
{
    // Both texts are saved first because clearing an editable list also clears its edit field.
    const QString tableClass = comTableClass->currentText(), cellClass = edTDClass->currentText();
    comTableClass->clear();
    edTDClass->clear();
    const AnsiString sheet = A(edCSS->text());
    if (!sheet.empty() && QFileInfo(QA(sheet)).isFile()) {
        try {
            const AnsiString css = foundation::LoadFileToString(sheet);
            // The sheet is read once and searched twice, for TABLE and for TD. If an exception
            // comes during the second search, the classes already added for TABLE remain.
            for (auto [tag, combo] : {std::pair{"TABLE", comTableClass}, {"TD", edTDClass}}) {
                std::vector<AnsiString> classes;
                documents::CollectCssClasses(css, tag, classes, nullptr, sheet, false);
                for (const AnsiString& name : classes) combo->addItem(QA(name));
            }
        } catch (const std::exception&) {
            // A sheet that cannot be read offers no classes.
        }
    }
    // Adding the first item to an empty list makes it current and puts its name into the edit
    // field. Restoring the texts last undoes that, so a class is never chosen merely by loading a
    // sheet.
    comTableClass->setEditText(tableClass);
    edTDClass->setEditText(cellClass);
}

// Lets the user choose a colour in a picker placed just under the button. On acceptance both the
// caller's variable and the button's look change; on cancelling neither does.
void TfrmGallery::PickColour(QPushButton* button, std::uint32_t& colour)
{
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    // The "no colour" marker is not passed to the picker, which starts from white instead. The
    // marker itself stays in the variable if the user cancels.
    foundation::TColor chosen = colour == kGalleryNoColour ? 0xFFFFFF : foundation::TColor(colour);
    if (foundation::PickColor(below.x(), below.y(), 0, chosen)) {
        colour = std::uint32_t(chosen);
        PaintColourButton(button, colour);
    }
}

// Brings the controls in line with the current choices. It can be repeated without harm, and some
// lines depend on states set a few lines earlier, so their order matters.
void TfrmGallery::ApplyEnablingRules()
{
    for (QWidget* w : std::initializer_list<QWidget*>{edCSS, cbExportCSS, btnSelectCSS}) w->setEnabled(cbLinkCSS->isChecked());
    const bool file = cbBkgrFile->isChecked();
    // A background picture and a background colour exclude each other, and the picture wins if
    // both are ticked. The colour must be unticked before the lines below read it: then the colour
    // box and its button are disabled, while the picture box stays enabled and can be unticked.
    if (file)
        cbBkgrColor->setChecked(false);
    cbBkgrColor->setEnabled(!file);
    btnBkgrColor->setEnabled(cbBkgrColor->isChecked() && !file);
    // With the colour ticked the picture box is locked, so the user has to untick one before
    // choosing the other.
    cbBkgrFile->setEnabled(!cbBkgrColor->isChecked());
    edBkgrFile->setEnabled(file);
    btnSelectBkgrFile->setEnabled(file);
    cbTDBkgr->setEnabled(file);
    panSubDocs->setEnabled(cbCreateSubDocs->isChecked());
    // These three controls form a chain. With index 2, GIF thumbnails and transparency ticked,
    // cbTransparent is enabled, cbAddColor is disabled and so is its button. Unticking
    // transparency enables cbAddColor, and the button follows once that box is ticked too.
    const bool fill = comScaleMode->currentIndex() == 2;
    cbTransparent->setEnabled(fill && comTNFormat->currentText() == "GIF");
    cbAddColor->setEnabled(fill && !cbTransparent->isChecked());
    btnTNColor->setEnabled(cbAddColor->isEnabled() && cbAddColor->isChecked());
    btnPNGColor->setEnabled(cbPNGColor->isChecked());
    // The detail boxes are only disabled, not unticked, so the earlier selection returns when the
    // description or the tooltip is switched on again.
    for (QCheckBox* b : {cbIncludeName, cbIncludeSize, cbIncludeDim, cbIncludeNumber}) b->setEnabled(cbIncludeDesc->isChecked());
    for (QCheckBox* b : {cbAltIncludeName, cbAltIncludeSize, cbAltIncludeDim, cbAltIncludeNumber})
        b->setEnabled(cbIncludeAlt->isChecked());
    // The export page's own handlers apply these rules when a button is toggled, but setting a
    // control to the value it already has emits no signal. Repeating the rules here covers that
    // case.
    comFileFormat->setEnabled(rbSaveFiles->isChecked());
    cbSaveBig->setEnabled(!rbSaveFiles->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{edSaveFilesToFolder, btnSelectDir1, edBigFileName})
        w->setEnabled(cbSaveBig->isChecked());
}

} // namespace images::ui
