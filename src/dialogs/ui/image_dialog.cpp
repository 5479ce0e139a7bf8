// The image dialog (TGrafikaDlg).
#include "dialogs/ui/image_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>

#include "dialogs/ui/image_map_editor.h"
#include "documents/file_objects.h"
#include "platform/clipboard.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/input_histories.h"
#include "foundation/paths.h"
#include "foundation/settings_store.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace dialogs::ui {

namespace {

// Lets the user describe one image (address, alt and title, sizes, spacing, map, rollover), shows
// its picture, and turns the fields into tag data in Core. Editing the location text drives most
// of the work: Edit_RelacjaChange loads the picture, fills the sizes from it and then completes
// alt and title. LoadTag goes the other way, filling the fields from an existing tag with the
// location's signal blocked, so that the tag's own values win over the picture's. BuildTag gathers
// the widgets through Fields, and only an accepted build reaches the combo history. The last
// picture sizes and percentages are file-level variables, so they outlive a dialog, while three
// options are saved in the destructor.
constexpr const char* kWindowSection = "Windows\\GrafikaDlg";

// Shared by every image dialog of the run.
int LastImageWidth = 0, LastImageHeight = 0, LastWidthPercent = 0, LastHeightPercent = 0;

const TTagDialogPolicy kPolicy{"IMG", kGrafikaExclusion, "GrafikaDlg", "Wstawianie obrazów do dokumentu",
                               false, false, true, true, true, true, 420};

// Sizes and spacings share the range 0 to 32000, which setValue enforces silently: a picture 40000
// pixels wide shows as 32000, though LastImageWidth keeps 40000. The same spins hold percentages,
// so a value above 100 is accepted there too.
QSpinBox* ImageDialogSpin(QWidget* parent, const char* name, int step) {
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, 32000);
    spin->setSingleStep(step);
    return spin;
}

// The first character of the hint is read to decide on a tooltip, so the hint may be empty but
// must not be null.
QPushButton* ImageDialogButton(QWidget* parent, const char* name, const char* text, const char* hint = "") {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    if (*hint) b->setToolTip(Q(hint));
    return b;
}

} // namespace

// The order matters: widgets first, then history and options, and the signals last, so that
// filling the fields here does not start a picture load or a completion.
TGrafikaDlg::TGrafikaDlg(QWidget* parent) : TTagDialog(kPolicy, parent) {
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    top->addLayout(left, 1);
    Content->addLayout(top);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    // The row advances in the last addWidget or addLayout of each grid row; a widget added to a
    // row must go before that row++, or it lands one row lower.
    int row = 0;
    Edit_Relacja = new QComboBox(this);
    Edit_Relacja->setObjectName("Edit_Relacja");
    Edit_Relacja->setEditable(true);
    // Pressing Enter in the field does not add its text to the list; BuildTag adds it to the
    // history once the tag is accepted.
    Edit_Relacja->setInsertPolicy(QComboBox::NoInsert);
    Edit_Relacja->setMinimumWidth(300);
    Przycisk_Otworz = ImageDialogButton(this, "Przycisk_Otworz", "...", "Wybierz plik obrazu");
    grid->addWidget(new QLabel(Q("Lokalizacja:")), row, 0);
    grid->addWidget(Edit_Relacja, row, 1, 1, 4);
    grid->addWidget(Przycisk_Otworz, row++, 5);

    Edit_Alt = new QLineEdit(this);
    Edit_Alt->setObjectName("Edit_Alt");
    EDT_Title = new QLineEdit(this);
    EDT_Title->setObjectName("EDT_Title");
    BTN_Opis_Kopiuj = ImageDialogButton(this, "BTN_Opis_Kopiuj", ">", "Kopiuj alt do title");
    grid->addWidget(new QLabel(Q("Alt i Title:")), row, 0);
    grid->addWidget(Edit_Alt, row, 1, 1, 2);
    grid->addWidget(BTN_Opis_Kopiuj, row, 3);
    grid->addWidget(EDT_Title, row++, 4, 1, 2);
    CHK_Alt_Complete = new QCheckBox(Q("Uzupełniaj alt/title w <img/> przy wstawianiu"), this);
    CHK_Alt_Complete->setObjectName("CHK_Alt_Complete");
    grid->addWidget(CHK_Alt_Complete, row++, 1, 1, 5);

    Spin_width = ImageDialogSpin(this, "Spin_width", 5);
    Spin_height = ImageDialogSpin(this, "Spin_height", 5);
    CHK_Width_proc = new QCheckBox(Q("%"), this);
    CHK_Width_proc->setObjectName("CHK_Width_proc");
    CHK_Height_proc = new QCheckBox(Q("%"), this);
    CHK_Height_proc->setObjectName("CHK_Height_proc");
    BTN_Recalc = ImageDialogButton(this, "BTN_Recalc", "Oryginalny rozmiar", "Odczytaj wymiary obrazu z pliku");
    grid->addWidget(new QLabel(Q("Wymiary:")), row, 0);
    auto* sizes = new QHBoxLayout;
    sizes->addWidget(Spin_width);
    sizes->addWidget(CHK_Width_proc);
    sizes->addWidget(new QLabel(Q("x")));
    sizes->addWidget(Spin_height);
    sizes->addWidget(CHK_Height_proc);
    sizes->addWidget(BTN_Recalc);
    sizes->addStretch();
    grid->addLayout(sizes, row++, 1, 1, 5);

    Spin_hspace = ImageDialogSpin(this, "Spin_hspace", 1);
    Spin_vspace = ImageDialogSpin(this, "Spin_vspace", 1);
    grid->addWidget(new QLabel(Q("Odstępy:")), row, 0);
    auto* spacing = new QHBoxLayout;
    spacing->addWidget(Spin_hspace);
    spacing->addWidget(new QLabel(Q("w poziomie")));
    spacing->addWidget(Spin_vspace);
    spacing->addWidget(new QLabel(Q("w pionie")));
    spacing->addStretch();
    grid->addLayout(spacing, row++, 1, 1, 5);

    Label12 = new QLabel(Q("Użyj mapy:"), this);
    Label12->setObjectName("Label12");
    Edit_Usemap = new QComboBox(this);
    Edit_Usemap->setObjectName("Edit_Usemap");
    Edit_Usemap->setEditable(true);
    Edit_Usemap->setInsertPolicy(QComboBox::NoInsert);
    Przycisk_Inne_Mapa = ImageDialogButton(this, "Przycisk_Inne_Mapa", "Mapa...", "Edytor map odsyłaczy");
    grid->addWidget(Label12, row, 0);
    grid->addWidget(Edit_Usemap, row, 1, 1, 4);
    grid->addWidget(Przycisk_Inne_Mapa, row++, 5);

    CHK_RollOver = new QCheckBox(Q("Efekt podmiany gdy myszka nad obrazkiem"), this);
    CHK_RollOver->setObjectName("CHK_RollOver");
    grid->addWidget(CHK_RollOver, row++, 1, 1, 5);
    EDT_RollOver = new QComboBox(this);
    EDT_RollOver->setObjectName("EDT_RollOver");
    EDT_RollOver->setEditable(true);
    EDT_RollOver->setInsertPolicy(QComboBox::NoInsert);
    BTN_SelectRollover = ImageDialogButton(this, "BTN_SelectRollover", "...", "Wybierz plik obrazu");
    grid->addWidget(new QLabel(Q("Podmień na:")), row, 0);
    grid->addWidget(EDT_RollOver, row, 1, 1, 4);
    grid->addWidget(BTN_SelectRollover, row++, 5);
    CHK_AttrsAsStyle = new QCheckBox(Q("Wstaw wymiary, obramowanie, itp. jako styl"), this);
    CHK_AttrsAsStyle->setObjectName("CHK_AttrsAsStyle");
    grid->addWidget(CHK_AttrsAsStyle, row++, 1, 1, 5);

    auto* previewButtons = new QHBoxLayout;
    BTN_PreviewImage = ImageDialogButton(this, "BTN_PreviewImage", "Po&dgląd");
    BTN_PreviewImage->setCheckable(true);
    BTN_PreviewImage->setChecked(true);
    BTN_ImageProportional = ImageDialogButton(this, "BTN_ImageProportional", "Dostosuj rozmiar obrazka do widoku");
    BTN_ImageProportional->setCheckable(true);
    previewButtons->addWidget(BTN_PreviewImage);
    previewButtons->addWidget(BTN_ImageProportional);
    previewButtons->addStretch();
    left->addLayout(previewButtons);
    left->addStretch();

    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName("ScrollBox");
    ScrollBox->setMinimumSize(280, 280);
    ScrollBox->setAlignment(Qt::AlignCenter);
    IMG_Preview = new QLabel;
    IMG_Preview->setObjectName("IMG_Preview");
    // The label stretches its pixmap to its own size, so SetPreview zooms by resizing the label
    // and never has to make a scaled copy.
    IMG_Preview->setScaledContents(true);
    // The scroll area takes ownership of the label. It is not told to resize its widget, so the
    // label keeps the size SetPreview gives it and scroll bars appear when that exceeds the
    // viewport.
    ScrollBox->setWidget(IMG_Preview);
    IMG_Preview->installEventFilter(this);
    // Without tracking, moves would arrive only while a button is down, and the open hand in
    // eventFilter would not show on hovering.
    IMG_Preview->setMouseTracking(true);
    top->addWidget(ScrollBox, 1);

    FinishLayout();

    foundation::LoadComboHistory(Edit_Relacja, "IMAGES");
    foundation::LoadComboHistory(EDT_RollOver, "IMAGES");
    // Clears whatever text loading the history left in the field, so a new image starts with no
    // location; the same goes for the rollover field below.
    Edit_Relacja->setEditText({});
    EDT_RollOver->setEditText({});
    CHK_Alt_Complete->setChecked(foundation::ALT_Complete);
    CHK_AttrsAsStyle->setChecked(foundation::Insert_IMGParams_AsStyle);
    // The toggled signal comes only on a change, so the disabled state that matches an unticked
    // CHK_RollOver has to be set by hand.
    EDT_RollOver->setEnabled(false);
    BTN_SelectRollover->setEnabled(false);

    connect(Edit_Relacja, &QComboBox::editTextChanged, this, [this] { Edit_RelacjaChange(); });
    connect(Przycisk_Otworz, &QPushButton::clicked, this, [this] { Przycisk_OtworzClick(); });
    connect(BTN_SelectRollover, &QPushButton::clicked, this, [this] { BTN_SelectRolloverClick(); });
    connect(BTN_Opis_Kopiuj, &QPushButton::clicked, this, [this] { EDT_Title->setText(Edit_Alt->text()); });
    // Rereading the original size is the same full reload as a change of location: both percent
    // boxes are cleared and typed sizes are replaced.
    connect(BTN_Recalc, &QPushButton::clicked, this, [this] { Edit_RelacjaChange(); });
    // The clicked signal is used because setChecked does not emit it. With toggled, the setChecked
    // calls in Zaladuj_Grafike and LoadTag would run the percent handlers and overwrite the sizes
    // and the remembered percentages.
    connect(CHK_Width_proc, &QCheckBox::clicked, this, [this] { CHK_Width_procClick(); });
    connect(CHK_Height_proc, &QCheckBox::clicked, this, [this] { CHK_Height_procClick(); });
    connect(CHK_Alt_Complete, &QCheckBox::clicked, this, [this] { CHK_Alt_CompleteClick(); });
    // Here toggled is needed instead: LoadTag ticks the box from code, and the two rollover fields
    // must be enabled then as well.
    connect(CHK_RollOver, &QCheckBox::toggled, this, [this](bool on) {
        EDT_RollOver->setEnabled(on);
        BTN_SelectRollover->setEnabled(on);
    });
    connect(Przycisk_Inne_Mapa, &QPushButton::clicked, this, [this] { Przycisk_Inne_MapaClick(); });
    // The map editor is offered only while no map name is entered.
    connect(Edit_Usemap, &QComboBox::editTextChanged, this,
            [this](const QString& text) { Przycisk_Inne_Mapa->setEnabled(text.isEmpty()); });
    connect(BTN_PreviewImage, &QPushButton::clicked, this, [this] { BTN_PreviewImageClick(); });
    connect(BTN_ImageProportional, &QPushButton::clicked, this, [this] { BTN_ImageProportionalClick(); });
    Edit_UsemapDropDown();
}

// The options are kept however the dialog was closed, after a cancel too. The widgets can still be
// read here because Qt deletes child widgets later, in the base destructor; picture_ is not a
// child of anything, so it is deleted by hand.
TGrafikaDlg::~TGrafikaDlg() {
    foundation::ALT_Complete = CHK_Alt_Complete->isChecked();
    foundation::Insert_IMGParams_AsStyle = CHK_AttrsAsStyle->isChecked();
    foundation::WriteSettingBool(kWindowSection, "IsPreview", BTN_PreviewImage->isChecked());
    delete picture_;
}

TGrafikaFields TGrafikaDlg::Fields() const {
    TGrafikaFields f;
    f.Location = A(Edit_Relacja->currentText());
    f.Alt = A(Edit_Alt->text());
    f.Title = A(EDT_Title->text());
    f.AltComplete = CHK_Alt_Complete->isChecked();
    f.Width = Spin_width->value();
    f.Height = Spin_height->value();
    f.WidthPercent = CHK_Width_proc->isChecked();
    f.HeightPercent = CHK_Height_proc->isChecked();
    f.HSpace = Spin_hspace->value();
    f.VSpace = Spin_vspace->value();
    f.UseMap = A(Edit_Usemap->currentText());
    f.RollOver = CHK_RollOver->isChecked();
    f.RollOverLocation = A(EDT_RollOver->currentText());
    f.AttrsAsStyle = CHK_AttrsAsStyle->isChecked();
    // No widget shows this flag; it is carried over from LoadTag so that BuildImageTag gets it
    // back unchanged.
    f.EmptyAlt = LoadedEmptyAlt;
    return f;
}

// A scroll bar's maximum is above 0 only when the picture is larger than the viewport in that
// direction.
bool TGrafikaDlg::PreviewScrolls() const {
    return ScrollBox->horizontalScrollBar()->maximum() > 0 || ScrollBox->verticalScrollBar()->maximum() > 0;
}

// Handles the mouse over the preview label: a left drag moves the picture inside the scroll area.
// Events used for the drag return true and stop here; the rest go on to the base class.
bool TGrafikaDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched != IMG_Preview) return TTagDialog::eventFilter(watched, event);
    QScrollBar* across = ScrollBox->horizontalScrollBar();
    QScrollBar* down = ScrollBox->verticalScrollBar();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !PreviewScrolls()) break;
        dragging_ = true;
        // Global coordinates are needed because the label itself moves while scrolling, which
        // would shift positions measured inside it.
        dragFrom_ = mouse->globalPosition().toPoint();
        dragScroll_ = QPoint(across->value(), down->value());
        IMG_Preview->setCursor(Qt::ClosedHandCursor);
        return true;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (dragging_ && (mouse->buttons() & Qt::LeftButton)) {
            const QPoint moved = mouse->globalPosition().toPoint() - dragFrom_;
            // The scroll goes against the mouse so that the picture follows it: from a start value
            // of 100, a drag of 30 pixels to the right gives 70. Counting from the start of the
            // drag, not from the last move, keeps errors from adding up, and setValue holds the
            // result within the bar's range.
            across->setValue(dragScroll_.x() - moved.x());
            down->setValue(dragScroll_.y() - moved.y());
            return true;
        }
        // The hand shows where the picture can be moved.
        if (PreviewScrolls()) IMG_Preview->setCursor(Qt::OpenHandCursor);
        else IMG_Preview->unsetCursor();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (dragging_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            dragging_ = false;
            IMG_Preview->setCursor(PreviewScrolls() ? Qt::OpenHandCursor : Qt::ArrowCursor);
            return true;
        }
        break;
    default: break;
    }
    return TTagDialog::eventFilter(watched, event);
}

void TGrafikaDlg::ClearPreview() {
    IMG_Preview->clear();
    IMG_Preview->resize(0, 0);
    delete picture_;
    // Null marks that there is no picture: BTN_ImageProportionalClick then does nothing, and the
    // next delete has no effect.
    picture_ = nullptr;
}

// Keeps an unscaled copy in picture_ so that the view can be switched later. The old copy is
// deleted before the argument is read, so a caller must not pass *picture_ itself.
void TGrafikaDlg::SetPreview(const QPixmap& pixmap, bool autoSize) {
    delete picture_;
    picture_ = new QPixmap(pixmap);
    IMG_Preview->setPixmap(pixmap);
    if (BTN_ImageProportional->isChecked()) {
        // The picture is fitted whole, enlarged as well as reduced: in a 280 by 280 viewport both
        // 800 by 400 and 100 by 50 become 280 by 140. With autoSize false and this button off, the
        // label keeps its previous size.
        const QSize fit = pixmap.size().scaled(ScrollBox->viewport()->size(), Qt::KeepAspectRatio);
        IMG_Preview->resize(fit);
    } else if (autoSize) {
        IMG_Preview->resize(pixmap.size());
    }
}

// Loads the picture and takes the width and height fields from it. When there is no usable picture
// the fields go to 0 and the preview is emptied, but LastImageWidth and LastImageHeight keep the
// values of the last picture that loaded.
void TGrafikaDlg::Zaladuj_Grafike(const AnsiString& location) {
    const AnsiString path = foundation::ResolveDocLinkToPath(location);
    const auto none = [this] {
        Spin_width->setValue(0);
        Spin_height->setValue(0);
        CHK_Width_proc->setChecked(false);
        CHK_Height_proc->setChecked(false);
        ClearPreview();
    };
    // A missing file gives no message, because this runs while the address is still being typed
    // and most partial addresses match no file.
    if (path.empty() || !foundation::FileExistsSafe(path)) {
        none();
        return;
    }
    int width = 0, height = 0;
    bool unsupported = false;
    if (!ReadImageSize(path, width, height, unsupported)) {
        none();
        Warn("Uwaga!", unsupported ? "Vorlan potrafi wyświetlać tylko pliki GIF, JPEG, PNG i BMP!" : "Nie potrafię wyświetlić tego pliku!",
             nullptr);
        return;
    }
    QImageReader reader(QString::fromStdString(platform::AnsiToNativePath(path)));
    // The format is taken from the file's content, so a PNG named with a .jpg ending is still
    // read.
    reader.setDecideFormatFromContent(true);
    SetPreview(QPixmap::fromImage(reader.read()), true);
    // The sizes set next are in pixels, so the percent boxes must be off.
    CHK_Width_proc->setChecked(false);
    CHK_Height_proc->setChecked(false);
    Spin_height->setValue(height);
    Spin_width->setValue(width);
    // Remembered unclamped, for the percent handlers to restore when a box is unticked.
    LastImageHeight = height;
    LastImageWidth = width;
}

// Changes only the preview and leaves the size fields and the remembered sizes alone. The width
// and height read here serve just to check that the file is a readable picture. Unlike
// Zaladuj_Grafike it does not test first whether the file exists, so any failed read brings a
// warning.
void TGrafikaDlg::Zaladuj_Podglad(const AnsiString& location, bool autoSize) {
    if (location.empty()) {
        ClearPreview();
        return;
    }
    const AnsiString path = foundation::ResolveDocLinkToPath(location);
    int width = 0, height = 0;
    bool unsupported = false;
    if (!ReadImageSize(path, width, height, unsupported)) {
        ClearPreview();
        Warn("Uwaga!", unsupported ? "Vorlan potrafi wyświetlać tylko pliki GIF, JPEG, PNG i BMP!" : "Nie potrafię wyświetlić tego pliku!",
             nullptr);
        return;
    }
    QImageReader reader(QString::fromStdString(platform::AnsiToNativePath(path)));
    reader.setDecideFormatFromContent(true);
    SetPreview(QPixmap::fromImage(reader.read()), autoSize);
}

void TGrafikaDlg::Edit_RelacjaChange() {
    Zaladuj_Grafike(A(Edit_Relacja->currentText()));
    CHK_Alt_CompleteClick();
}

// autoAlt_ and autoTitle_ hold what was last filled in, which is how typed text is told apart. The
// title follows the alt, not the file name: with alt "Cat" typed and the title empty, the title
// becomes "Cat"; if the alt is then retyped as "Dog", the next run finds the title equal to
// autoTitle_ and makes it "Dog". A field the user empties is filled again on the next run.
void TGrafikaDlg::CHK_Alt_CompleteClick() {
    if (!CHK_Alt_Complete->isChecked()) return;
    // The location changes with every key typed: a text the completion wrote itself follows
    // it; one the user typed stays.
    if (Edit_Alt->text().isEmpty() || Edit_Alt->text() == autoAlt_) {
        autoAlt_ = QA(ImageFileNameText(foundation::ResolveDocLinkToPath(A(Edit_Relacja->currentText()))));
        Edit_Alt->setText(autoAlt_);
    }
    if (EDT_Title->text().isEmpty() || EDT_Title->text() == autoTitle_) {
        autoTitle_ = Edit_Alt->text();
        EDT_Title->setText(autoTitle_);
    }
}

// The box already has its new state here. For a picture 640 wide, ticking shows 100; after 50 is
// typed, unticking stores 50 and shows 640; ticking again brings back 50. A pixel width typed by
// hand is not remembered, and a stored percentage of 0 counts as none and gives 100.
void TGrafikaDlg::CHK_Width_procClick() {
    if (CHK_Width_proc->isChecked()) {
        Spin_width->setValue(LastWidthPercent ? LastWidthPercent : 100);
    } else {
        LastWidthPercent = Spin_width->value();
        Spin_width->setValue(LastImageWidth);
    }
}

// Works as for the width but with its own remembered values, so one side can be in percent and the
// other in pixels.
void TGrafikaDlg::CHK_Height_procClick() {
    if (CHK_Height_proc->isChecked()) {
        Spin_height->setValue(LastHeightPercent ? LastHeightPercent : 100);
    } else {
        LastHeightPercent = Spin_height->value();
        Spin_height->setValue(LastImageHeight);
    }
}

void TGrafikaDlg::Przycisk_OtworzClick() {
    const AnsiString start = foundation::ResolveDocLinkToPath(A(Edit_Relacja->currentText()));
    const AnsiString chosen = foundation::OpenImageFileDialog(start, this);
    // An empty result means nothing was chosen, and the location stays as it was.
    if (chosen.empty()) return;
    AnsiString link = foundation::MakeLinkFromPath(chosen, true);
    if (foundation::Links_small_caps) link = language::LowerText(link);
    // Setting the text reloads the picture.
    Edit_Relacja->setEditText(QA(link));
    Edit_Relacja->setFocus();
}

// Differs from Przycisk_OtworzClick in its effect: no handler here is connected to the rollover
// text, so the preview and the sizes still belong to the main picture.
void TGrafikaDlg::BTN_SelectRolloverClick() {
    const AnsiString start = foundation::ResolveDocLinkToPath(A(EDT_RollOver->currentText()));
    const AnsiString chosen = foundation::OpenImageFileDialog(start, this);
    if (chosen.empty()) return;
    AnsiString link = foundation::MakeLinkFromPath(chosen, true);
    if (foundation::Links_small_caps) link = language::LowerText(link);
    EDT_RollOver->setEditText(QA(link));
    EDT_RollOver->setFocus();
}

// Fills the list with the map names of the active document, once: a list that already has items is
// left alone.
void TGrafikaDlg::Edit_UsemapDropDown() {
    if (Edit_Usemap->count() > 0) return;
    std::vector<AnsiString> names;
    documents::CollectAttributeValuesInActiveDoc(documents::FileObjects(), "MAP", "NAME", names);
    // Adding the first item to an empty editable combo makes it current and puts its name in the
    // field. Restoring the text keeps a map from being chosen unasked.
    const QString current = Edit_Usemap->currentText();
    for (const AnsiString& n : names) Edit_Usemap->addItem(QA(n));
    Edit_Usemap->setEditText(current);
}

// Opens the map editor with this dialog's picture and alt, and takes the results back only after
// OK.
void TGrafikaDlg::Przycisk_Inne_MapaClick() {
    TFRM_MapEdt editor(this);
    editor.FromImageDialog = true;
    if (!Edit_Relacja->currentText().isEmpty()) editor.Edit_Relacja->setEditText(Edit_Relacja->currentText());
    if (!Edit_Alt->text().isEmpty()) editor.EDT_Alt->setText(Edit_Alt->text());
    // Cleared before the editor runs, so that a cancel leaves no markup from an earlier map.
    MapText.clear();
    if (platform::RunModal(editor) != QDialog::Accepted) return;
    // A changed location reloads the picture through the signal, which also resets the size
    // fields.
    Edit_Relacja->setEditText(editor.Edit_Relacja->currentText());
    // An alt left empty in the editor does not erase the one already here.
    if (!editor.EDT_Alt->text().isEmpty()) Edit_Alt->setText(editor.EDT_Alt->text());
    Edit_Usemap->setEditText(editor.EDT_MapName->text());
    Przycisk_Inne_Mapa->setEnabled(Edit_Usemap->currentText().isEmpty());
    // The markup goes to one place only: with the clipboard chosen, MapText stays empty.
    if (editor.CHK_Map_ToClip->isChecked()) platform::CurrentClipboard().SetText(editor.MarkupText);
    else MapText = editor.MarkupText;
}

// The fit button is hidden together with the preview, since it has no effect to show without it;
// the window then shrinks or grows to its contents.
void TGrafikaDlg::BTN_PreviewImageClick() {
    ScrollBox->setVisible(BTN_PreviewImage->isChecked());
    BTN_ImageProportional->setVisible(BTN_PreviewImage->isChecked());
    adjustSize();
}

void TGrafikaDlg::BTN_ImageProportionalClick() {
    // The copy is needed because SetPreview deletes picture_ before it uses its argument.
    if (picture_) SetPreview(QPixmap(*picture_), true);
}

void TGrafikaDlg::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    Edit_Relacja->setFocus();
    BTN_PreviewImage->setChecked(foundation::ReadSettingBool(kWindowSection, "IsPreview", true));
    // Called directly because setChecked does not emit clicked, and the stored choice would
    // otherwise not reach the scroll area.
    BTN_PreviewImageClick();
    if (!Core.Reediting) RefillGrid();
    CHK_Alt_CompleteClick();
}

// Fills the dialog from an existing tag. The picture is loaded before the sizes are set, because
// loading overwrites both sizes and clears both percent boxes.
void TGrafikaDlg::LoadTag(const TTag& tag) {
    HideInsertScriptItems();
    TGrafikaFields f;
    std::vector<AnsiString> bad;
    LoadImageTag(tag, f, Core, bad);
    LoadedEmptyAlt = f.EmptyAlt;
    // With the signal let through, setting the location would also complete alt and title from the
    // file name before the tag's own texts are in; the picture is loaded by the direct call below
    // instead. The block lasts until the method returns.
    const QSignalBlocker block(Edit_Relacja);
    Edit_Relacja->setEditText(QA(f.Location));
    Zaladuj_Grafike(f.Location);
    Edit_Alt->setText(QA(f.Alt));
    EDT_Title->setText(QA(f.Title));
    // The tag's own sizes (none: not written back either), not the picture's.
    Spin_width->setValue(f.Width);
    CHK_Width_proc->setChecked(f.WidthPercent);
    Spin_height->setValue(f.Height);
    CHK_Height_proc->setChecked(f.HeightPercent);
    Spin_hspace->setValue(f.HSpace);
    Spin_vspace->setValue(f.VSpace);
    CHK_RollOver->setChecked(f.RollOver);
    EDT_RollOver->setEditText(QA(f.RollOverLocation));
    Edit_Usemap->setEditText(QA(f.UseMap));
    // Set explicitly because the signal comes only when the map text changes.
    Przycisk_Inne_Mapa->setEnabled(f.UseMap.empty());
    // Bad attribute values do not stop the loading: the fields are already filled, and each name
    // gets its own message.
    for (const AnsiString& name : bad) {
        const AnsiString text = documents::Txt("Niewłaściwy parametr atrybutu %s!");
        AnsiString message = text;
        // Replaces the two characters of the first %s with the attribute's name; a translation
        // without %s is shown as it is.
        if (const size_t at = message.find("%s"); at != AnsiString::npos) message.replace(at, 2, name);
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"), message);
    }
    ShowCoreFields();
}

// Passes the fields to BuildImageTag, which fills Core or returns a text saying why it refused. On
// a refusal the text is shown and false returned, with the focus on the location if that is empty
// and on the rollover address otherwise.
bool TGrafikaDlg::BuildTag() {
    TGrafikaFields f = Fields();
    const AnsiString refused = BuildImageTag(f, Core);
    if (!refused.empty()) {
        documents::ShowMessage(documents::TMessageKind::Information, documents::Txt("Informacja"), refused);
        (f.Location.empty() ? static_cast<QWidget*>(Edit_Relacja) : EDT_RollOver)->setFocus();
        return false;
    }
    // Title and style are copied back, so the fields match what the build left in f and Core.
    // EDT_Style is tested because it can be null.
    EDT_Title->setText(QA(f.Title));
    if (EDT_Style) EDT_Style->setText(QA(Core.Style));
    // Reached only after a successful build, so refused addresses stay out of the list. The
    // rollover field reads the same history, but its own address is not added.
    foundation::AddComboHistoryItem(Edit_Relacja, Edit_Relacja->currentText());
    foundation::SaveComboHistory(Edit_Relacja, "IMAGES");
    return true;
}

} // namespace dialogs::ui
