/*
 * Builds three tool panels, a colour palette, a list of clipboard entries with a preview, and a
 * text box that trades text with the editor, and registers their factories with the main window.
 * The palette grid is its own data store: a cell's tooltip carries the colour, and saving and
 * sorting read it back from there. The clip list mirrors the ring behind MultiClip(), so code here
 * that changes the ring refreshes the list afterwards. RegisterSmallPanels also connects the
 * system clipboard to that ring, which needs an existing application object.
 */
#include "panels/ui/small_panels.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QCursor>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "app/edit_commands.h"
#include "app/project_and_folder.h"
#include "app/ui/main_window.h"
#include "app/ui/editor_drops.h"
#include "app/ui/input_boxes.h"
#include "app/ui/tool_windows.h"
#include "documents/file_objects.h"
#include "documents/get_cursor_language.h"
#include "documents/insertion.h"
#include "documents/message_hooks.h"
#include "foundation/color_texts.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/ui/file_dialogs.h"
#include "foundation/ui/help_topics.h"
#include "foundation/user_data_folder.h"
#include "language/lang_text.h"
#include "panels/multi_clip.h"
#include "panels/ui/bottom_panel.h"
#include "panels/ui/tag_inspector_frame.h"
#include "panels/unicode_text.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"
#include "platform/ui/system_hot_key.h"

namespace panels::ui {

namespace {

// The stored shortcut text ("CTRL+L") as a key, with the Windows key when asked for.
QKeyCombination PickerHotKey() {
    const QKeySequence stored = QKeySequence::fromString(QString::fromStdString(foundation::PipetaHotKey), QKeySequence::PortableText);
    // With no stored shortcut there is no first key to take, so Key_unknown stands for "none".
    if (stored.isEmpty()) return QKeyCombination(Qt::Key_unknown);
    // A stored sequence may hold several key strokes; the first one alone is used.
    const QKeyCombination key = stored[0];
    // The Windows key is added to the stored modifiers, not put in their place: "CTRL+L" becomes
    // Ctrl+Win+L.
    return foundation::Pipeta_UseWinKey ? QKeyCombination(key.keyboardModifiers() | Qt::MetaModifier, key.key()) : key;
}

using documents::Txt;

// Tooltip that marks a cell without a colour. It has the same shape as a real one such as "
// #FF7003", so a reader must compare with it before cutting off the first two characters, or it
// would get six dashes as a colour.
constexpr const char* kEmptyHint = " #------";
constexpr int kPaletteHelpTopic = 790;
constexpr int kMultiClipHelpTopic = 1480;
constexpr int kUnicodeTextHelpTopic = 1360;

// The main window a panel's tool window belongs to.
app::TMainFormx* OwningMainWindow(QWidget* widget) {
    // Climbs from the widget itself through its parents to the first main window; a panel with
    // none above it falls back to the window of the bottom panels.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* window = dynamic_cast<app::TMainFormx*>(w)) return window;
    return DownPanelsWindow();
}

// Expects the six digits without "#", the form in which the palette keeps its colours.
QColor ToQColor(const AnsiString& hex) { return QColor(QString::fromStdString("#" + hex)); }

AnsiString HexOf(const QColor& colour) {
    // Six digits and the closing zero need seven characters. Each component is 0 to 255 and so
    // takes exactly two digits: 255, 112, 3 gives "FF7003".
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", colour.red(), colour.green(), colour.blue());
    return buf;
}

void Error(const AnsiString& text) { documents::ShowMessage(documents::TMessageKind::Error, Txt("Błąd!"), text); }

bool DocumentOpen() {
    documents::TFileObjects& docs = documents::FileObjects();
    return docs.GetDocument(docs.GetActiveIndex()) != nullptr;
}

QAction* AddButton(QToolBar* bar, const char* name, const char* text, const char* hint) {
    // The bar owns the new action; the caller gets it to connect or to adjust further.
    QAction* action = bar->addAction(QString::fromUtf8(text));
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(QString::fromUtf8(hint));
    return action;
}

QPointer<TMultiClip_Frame>& ClipFrame() {
    // A QPointer turns null when the frame is destroyed, so users of the current clip panel test
    // it on each use. The frame created last is the one it names.
    static QPointer<TMultiClip_Frame> frame;
    return frame;
}

std::u16string& KeptUnicodeText() {
    // Carries the text box's contents from a closed panel to the next one opened. It lives in
    // memory, so the text ends with the program.
    static std::u16string text;
    return text;
}

} // namespace

// ---- palette ------------------------------------------------------------------------

TPalette_Frame::TPalette_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TPalette_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* top = new QToolBar(this);
    top->setObjectName("DOCK_TopButtons");
    top->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(top);
    LST_Palettes = new QComboBox(this);
    LST_Palettes->setObjectName("LST_Palettes");
    LST_Palettes->setToolTip(QString::fromUtf8("Lista dostępnych palet"));
    layout->addWidget(LST_Palettes);
    Grid = new QTableWidget(1, kPaletteColumns, this);
    Grid->setObjectName("Grid");
    Grid->setToolTip(QString::fromUtf8("Dostępne kolory"));
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setMinimumSectionSize(18);
    Grid->verticalHeader()->setMinimumSectionSize(18);
    Grid->horizontalHeader()->setDefaultSectionSize(18);
    Grid->verticalHeader()->setDefaultSectionSize(18);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The horizontal scroll bar is off, so the width has to fit the columns at 18 pixels each; a
    // narrower grid would cut off the last ones.
    Grid->setFixedWidth(kPaletteColumns * 18 + 4);
    layout->addWidget(Grid);
    auto* swatchRow = new QWidget(this);
    auto* swatchLayout = new QHBoxLayout(swatchRow);
    swatchLayout->setContentsMargins(2, 0, 2, 0);
    PNL_Color = new QLabel(swatchRow);
    PNL_Color->setObjectName("PNL_Color");
    PNL_Color->setFixedSize(40, 20);
    PNL_Color->setFrameShape(QFrame::Box);
    LBL_Color = new QLabel(swatchRow);
    LBL_Color->setObjectName("LBL_Color");
    swatchLayout->addWidget(PNL_Color);
    swatchLayout->addWidget(LBL_Color, 1);
    layout->addWidget(swatchRow);
    layout->addStretch(1);
    auto* bottom = new QToolBar(this);
    bottom->setObjectName("DOCK_DownBtns");
    bottom->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bottom);

    connect(AddButton(top, "BTN_Pal_New", "Nowa", "Nowa paleta"), &QAction::triggered, this, [this] { NewPalette(); });
    connect(AddButton(top, "BTN_Pal_Del", "Usuń", "Usuń paletę"), &QAction::triggered, this, [this] {
        const AnsiString name = platform::QStringToAnsi(LST_Palettes->currentText());
        if (name.empty() ||
            documents::AskQuestion(Txt("Pytanie"), Txt("Czy na pewno chcesz usunąć paletę \"") + name + "\"?",
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        std::error_code ec;
        // remove gives false both on an error and when the file was already gone, and the user
        // sees the same message for both.
        if (!std::filesystem::remove(platform::AnsiToNativePath(PaletteFolder + name + ".pal"), ec)) {
            Error(Txt("Nie można było usunąć wybranej palety!"));
            return;
        }
        // The list is read again from the folder, which also makes its first palette current; that
        // one is then loaded in place of the deleted one.
        Okresl_Palety();
        if (LST_Palettes->count() > 0) LoadPalette(PaletteFolder + CurrentPaletteName + ".pal");
    });
    // Writes the grid as it stands now. With no current palette name SavePalette returns without a
    // message.
    connect(AddButton(top, "BTN_Pal_Save", "Zapisz", "Zapisz pod bieżącą nazwą"), &QAction::triggered, this,
            [this] { SavePalette(CurrentPaletteName); });
    connect(AddButton(top, "PMNU_Save_New", "Zapisz jako...", "Zapisz pod nową nazwą..."), &QAction::triggered, this, [this] {
        // The current name is offered as the starting text, and AskText writes the answer back
        // into the same variable.
        AnsiString name = CurrentPaletteName;
        if (!app::AskText(Txt("Zachowanie bieżącej palety"), Txt("Podaj nazwę pod jaką zapisać paletę:"), name, this) ||
            name.empty())
            return;
        // Besides characters that file systems refuse, this catches the path separators, which
        // would put the file outside the palette folder.
        if (name.find_first_of("\"*/\\:?<>|") != AnsiString::npos) {
            Error(Txt("Nazwa palety nie może zawierać znaków \"\"*/\\:?<>|\"!\r\n\r\nPaleta nie została zapisana!"));
            return;
        }
        if (foundation::FileExistsSafe(PaletteFolder + name + ".pal") &&
            documents::AskQuestion(Txt("Pytanie"), Txt("Paleta o takiej nazwie już istnieje! Nadpisać?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        if (!SavePalette(name)) return;
        Okresl_Palety();
        // Reading the folder again has selected the first palette, so the list and the current
        // name are both set back to the one just saved.
        LST_Palettes->setCurrentText(platform::AnsiToQString(name));
        CurrentPaletteName = name;
    });
    auto* import = new QToolButton(this);
    import->setText(QString::fromUtf8("Import"));
    import->setPopupMode(QToolButton::InstantPopup);
    auto* importMenu = new QMenu(import);
    importMenu->setObjectName("PMNU_Import");
    connect(importMenu->addAction(QString::fromUtf8("Importuj z HomeSite 4")), &QAction::triggered, this, [this] {
        ImportFile("Wybierz palete HomeSite 4 do zaimportowania", "Palety HomeSite 4 (*.hpl)|*.hpl", false);
    });
    connect(importMenu->addAction(QString::fromUtf8("Importuj z PaintShop Pro")), &QAction::triggered, this, [this] {
        ImportFile("Wybierz palete Paint Shop Pro do zaimportowania", "Palety Paint Shop Pro (*.pal)|*.pal", false);
    });
    connect(importMenu->addAction(QString::fromUtf8("Importuj z bieżącego arkusza stylów")), &QAction::triggered, this, [this] {
        if (!DocumentOpen()) return;
        // The colours are taken from the document before the name is asked for, since NewPalette
        // empties the grid.
        const std::vector<AnsiString> colours = CssTextColours(TInspectors_Frame::ReadCurrentDocument().Text);
        NewPalette();
        FillPalette(colours);
        SavePalette(CurrentPaletteName);
    });
    connect(importMenu->addAction(QString::fromUtf8("Importuj z pliku CSS")), &QAction::triggered, this, [this] {
        ImportFile("Wybierz arkusz stylów CSS do zaimportowania", "Arkusz stylów (*.css;*.less;*.scss)|*.css;*.less;*.scss",
                   true);
    });
    import->setMenu(importMenu);
    top->addWidget(import);
    connect(AddButton(top, "BTN_Pal_Help", "Pomoc", "Pomoc"), &QAction::triggered, this,
            [] { foundation::OpenHelpTopic(kPaletteHelpTopic); });

    // Decided once, from the name the parent has at this moment. It selects which of the next two
    // buttons shows, and what a double click or Enter does: insert into the document, or hand the
    // colour to the window.
    Floating = parent && parent->objectName() == QLatin1String("FRM_Palette");
    BTN_Kol_Wstaw = AddButton(bottom, "BTN_Kol_Wstaw", "Wstaw", "Wstawienie wybranego koloru");
    connect(BTN_Kol_Wstaw, &QAction::triggered, this, [this] { InsertColour(); });
    BTN_Kol_Use = AddButton(bottom, "BTN_Kol_Use", "Użycie", "Użycie wybranego koloru");
    connect(BTN_Kol_Use, &QAction::triggered, this, [this] { BTN_Kol_UseClick(); });
    BTN_Kol_Wstaw->setVisible(!Floating);
    BTN_Kol_Use->setVisible(Floating);
    connect(AddButton(bottom, "BTN_Color_Sel", "Wybierz...", "Wybierz kolor"), &QAction::triggered, this, [this] {
        const QColor chosen = QColorDialog::getColor(ToQColor(CurrentColour), this);
        // A cancelled dialog returns an invalid colour, and the swatch then keeps its old one.
        if (chosen.isValid()) ShowColour(HexOf(chosen));
    });
    connect(AddButton(bottom, "BTN_Kol_AddVal", "Wartość...", "Dodanie koloru według wartości"), &QAction::triggered, this, [this] {
        AnsiString value;
        if (!app::AskText(Txt("Dodanie koloru według wartości"), Txt("Podaj wartość koloru (np. #FF7003):"), value, this) ||
            value.empty())
            return;
        // The user may leave out the "#": "FF7003" is read as "#FF7003".
        if (value[0] != '#') value = "#" + value;
        const std::optional<foundation::TColor> colour = foundation::ReadHtmlColor(value);
        if (!colour) {
            documents::ShowMessage(documents::TMessageKind::Warning, Txt("Uwaga!"), Txt("Niepoprawna wartość koloru!"));
            return;
        }
        uint8_t r = 0, g = 0, b = 0;
        // The bytes go through SplitColorBytes and HexOf, so the swatch gets its usual six digits
        // whatever notation was typed.
        foundation::SplitColorBytes(*colour, r, g, b);
        ShowColour(HexOf(QColor(r, g, b)));
    });
    connect(AddButton(bottom, "BTN_Kol_Add", "+", "Dodaj kolor do palety"), &QAction::triggered, this, [this] { AddColour(); });
    connect(AddButton(bottom, "BTN_Kol_Del", "−", "Usuń kolor z palety"), &QAction::triggered, this, [this] { DeleteColour(); });
    connect(AddButton(bottom, "BTN_Kol_Mod", "Zmień", "Zamień kolor w palecie"), &QAction::triggered, this, [this] {
        const int row = Grid->currentRow(), column = Grid->currentColumn();
        // Row and column are -1 when no cell is current.
        if (row < 0 || column < 0) return;
        QTableWidgetItem* cell = Grid->item(row, column);
        if (!cell) Grid->setItem(row, column, cell = new QTableWidgetItem);
        // Background and tooltip have to change together: the first is what the user sees, the
        // second is what Colours reads. The change stays in the grid until the next save.
        cell->setBackground(ToQColor(CurrentColour));
        cell->setToolTip(QString::fromStdString(" #" + CurrentColour));
    });
    auto* sort = new QToolButton(this);
    sort->setText(QString::fromUtf8("Sortuj"));
    sort->setPopupMode(QToolButton::InstantPopup);
    auto* sortMenu = new QMenu(sort);
    connect(sortMenu->addAction(QString::fromUtf8("Sortuj według koloru")), &QAction::triggered, this, [this] { Sort(false); });
    connect(sortMenu->addAction(QString::fromUtf8("Sortuj wg. jasności")), &QAction::triggered, this, [this] { Sort(true); });
    sort->setMenu(sortMenu);
    bottom->addWidget(sort);
    // The screen picker reads pixels of the whole screen: X11 only.
    BTN_PickColor = AddButton(bottom, "BTN_PickColor", "Pipeta", "Wybranie koloru z ekranu. Aktywuj ten przycisk, kliknij go ponownie, aby zakończyć.");
    BTN_PickColor->setCheckable(true);
    BTN_PickColor->setVisible(QGuiApplication::platformName() == QLatin1String("xcb"));
    // The hint names the key that stops the picker (kept in Polish, as the form's other
    // texts: the form translation matches it with the key as its argument).
    BTN_PickColor->setToolTip(BTN_PickColor->toolTip() + " " +
                              QString::fromUtf8(foundation::Pipeta_UseWinKey ? "Skrót deaktywujący (Win+%1)" : "Skrót deaktywujący (%1)")
                                  .arg(QString::fromStdString(foundation::PipetaHotKey)));
    TIM_Picker = new QTimer(this);
    // The pointer is sampled every 50 ms, so about twenty times a second while the picker runs.
    TIM_Picker->setInterval(50);
    connect(TIM_Picker, &QTimer::timeout, this, [this] { PickColourUnderPointer(); });
    pickerHotKey_ = std::make_unique<platform::TSystemHotKey>([this] { StopPickerByHotKey(); });
    // Both ways of stopping, a second click and the hot key, change the button's checked state and
    // so end here. Override cursors form a stack, so each switch on must be matched by one
    // restore, and keeping the pair in this one handler ensures that.
    connect(BTN_PickColor, &QAction::toggled, this, [this](bool on) {
        if (on) {
            TIM_Picker->start();
            QGuiApplication::setOverrideCursor(Qt::CrossCursor);
            pickerHotKey_->Register(PickerHotKey());
        } else {
            TIM_Picker->stop();
            pickerHotKey_->Unregister();
            QGuiApplication::restoreOverrideCursor();
        }
    });

    // The activated signal comes from the user's choice and not from setCurrentIndex, so refilling
    // the list in code does not load a palette by itself.
    connect(LST_Palettes, &QComboBox::activated, this, [this] {
        const AnsiString name = platform::QStringToAnsi(LST_Palettes->currentText());
        // The file may have been deleted or renamed since the list was filled; the current name
        // then stays as it was.
        if (!foundation::FileExistsSafe(PaletteFolder + name + ".pal")) {
            Error(Txt("Ta paleta nie istnieje!"));
            return;
        }
        CurrentPaletteName = name;
        LoadPalette(PaletteFolder + name + ".pal");
    });
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        // Clearing the grid can report row and column -1, for which there is no item; that case is
        // treated like an empty cell and leaves the swatch alone.
        const QTableWidgetItem* cell = Grid->item(row, column);
        const QString hint = cell ? cell->toolTip() : QString::fromLatin1(kEmptyHint);
        // Skipping two characters removes the space and the "#": " #FF7003" gives "FF7003".
        if (hint != QLatin1String(kEmptyHint)) ShowColour(platform::QStringToAnsi(hint.mid(2)));
    });
    // A double click, Enter or Space on a cell inserts the colour, or uses it in the window.
    const auto takeCell = [this] {
        if (Floating) BTN_Kol_UseClick();
        else InsertColour();
    };
    connect(Grid, &QTableWidget::cellDoubleClicked, this, takeCell);
    // WidgetShortcut limits the key to the time when the grid itself has the focus, so Enter and
    // Space keep their normal meaning in other controls. Return and the keypad's Enter are
    // different keys in Qt and need one shortcut each.
    auto* enter = new QShortcut(QKeySequence(Qt::Key_Return), Grid, nullptr, nullptr, Qt::WidgetShortcut);
    auto* enterPad = new QShortcut(QKeySequence(Qt::Key_Enter), Grid, nullptr, nullptr, Qt::WidgetShortcut);
    auto* space = new QShortcut(QKeySequence(Qt::Key_Space), Grid, nullptr, nullptr, Qt::WidgetShortcut);
    for (QShortcut* key : {enter, enterPad, space}) connect(key, &QShortcut::activated, this, takeCell);

    const AnsiString saved = foundation::ReadSettingString("Main", "Actuall_Palette", "");
    // Fills the list and selects its first entry. The saved palette is then looked up by name, and
    // if its file is gone, the first entry stays the choice.
    Okresl_Palety();
    const int at = LST_Palettes->findText(platform::AnsiToQString(saved));
    if (at >= 0) LST_Palettes->setCurrentIndex(at);
    CurrentPaletteName = platform::QStringToAnsi(LST_Palettes->currentText());
    // Without any palette the grid still gets one row of empty cells, so there is a place to add a
    // colour.
    if (!CurrentPaletteName.empty()) LoadPalette(PaletteFolder + CurrentPaletteName + ".pal");
    else FillPalette({});
    // The stored number is 0xRRGGBB, as the destructor writes it, and white when nothing is
    // stored. 0xFF7003 splits into FF, 70 and 03.
    const int colour = foundation::ReadSettingInteger("Main", "Selected_color", 0xFFFFFF);
    ShowColour(HexOf(QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF)));
}

void TPalette_Frame::PickColourUnderPointer() {
    const QPoint at = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(at);
    // With several monitors the pointer's position may belong to no screen; the swatch then keeps
    // its colour.
    if (!screen) return;
    // grabWindow counts from the corner of its own screen while the pointer's position covers the
    // whole desktop. On a screen that starts at x 1920, a pointer at 2000 gives 80.
    const QPoint local = at - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    // A failed grab gives a null image, which has no pixel to read.
    if (!pixel.isNull()) ShowColour(HexOf(pixel.pixelColor(0, 0)));
}

void TPalette_Frame::StopPickerByHotKey() {
    // A hot key that arrives when the picker is already off changes nothing.
    if (!BTN_PickColor->isChecked()) return;
    // The colour under the pointer at this moment stays the swatch's.
    PickColourUnderPointer();
    // Unchecking runs the toggled handler, which stops the timer, gives up the hot key and
    // restores the cursor.
    BTN_PickColor->setChecked(false);
    BTN_Kol_Wstaw->setEnabled(true);
}

TPalette_Frame::~TPalette_Frame() {
    // The override cursor belongs to the whole application and would stay a cross after the panel
    // is gone.
    if (BTN_PickColor->isChecked()) QGuiApplication::restoreOverrideCursor();
    // An exception that left a destructor would end the program, so failing to store these two
    // settings is passed over.
    try {
        foundation::WriteSettingString("Main", "Actuall_Palette", CurrentPaletteName);
        // Base 16 turns the six digits into the number the constructor splits again: "FF7003" is
        // stored as 0xFF7003.
        foundation::WriteSettingInteger("Main", "Selected_color",
                                        static_cast<int>(std::strtoul(CurrentColour.c_str(), nullptr, 16)));
    } catch (...) {
    }
}

void TPalette_Frame::BTN_Kol_UseClick() {
    const QTableWidgetItem* cell = Grid->currentItem();
    // A filled cell must be current, though the colour handed over is the swatch's, which may have
    // changed since through the picker or the dialog.
    if (!cell || cell->toolTip() == QLatin1String(kEmptyHint)) return;
    // Works when the frame sits directly in the palette window; in a docked panel the cast gives
    // null and nothing happens.
    auto* form = dynamic_cast<foundation::TPaletteForm*>(parentWidget());
    if (!form) return;
    form->ChosenColor = foundation::ColorTextToColor("#" + CurrentColour);
    // Ends the dialog as accepted, so the chosen colour has to be set before it.
    form->accept();
}

TFRM_Palette::TFRM_Palette(QWidget* owner) : foundation::TPaletteForm(owner) {
    // The frame reads this name to know it serves a colour button.
    setObjectName("FRM_Palette");
    setWindowTitle(QString::fromUtf8("Paleta kolorów"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    // Created after the window has its name, because the frame's constructor looks at its parent's
    // name once and keeps the answer.
    Palette_Frame1 = new TPalette_Frame(this);
    Palette_Frame1->setObjectName("Palette_Frame1");
    layout->addWidget(Palette_Frame1);
}

// Reads the palette folder into the list and makes the first entry current. A caller that wants
// another palette has to set the name and the list entry after this call.
void TPalette_Frame::Okresl_Palety() {
    // The path is joined as plain text, so UserDataFolder has to end in a separator.
    PaletteFolder = foundation::UserDataFolder + "Settings/Palette/";
    std::error_code ec;
    const std::filesystem::path folder = platform::AnsiToNativePath(PaletteFolder);
    if (!std::filesystem::is_directory(folder, ec)) {
        if (!std::filesystem::create_directories(folder, ec))
            Error(Txt("Folder palet kolorów \"") + PaletteFolder + Txt("\" nie istniał!\r\n\r\nUtworzenie nowego nie powiodło się!"));
        // A folder that was just created holds no palettes, and after a failure there is nothing
        // to read, so both cases leave the list untouched.
        return;
    }
    LST_Palettes->clear();
    // The error code forms end the loop on a failure instead of throwing. The order of entries is
    // whatever the file system gives, so the "first" palette is not necessarily the first by
    // alphabet.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".pal")
            LST_Palettes->addItem(QString::fromStdString(it->path().stem().string()));
    if (LST_Palettes->count() > 0) {
        LST_Palettes->setCurrentIndex(0);
        CurrentPaletteName = platform::QStringToAnsi(LST_Palettes->currentText());
    }
}

void TPalette_Frame::LoadPalette(const AnsiString& path) {
    // A file that does not exist leaves the grid as it was.
    if (!foundation::FileExistsSafe(path)) return;
    FillPalette(LoadPaletteFile(path));
}

// Rebuilds the grid from a list of six-digit colours, filling each row from left to right. The
// cells after the last colour become empty ones.
void TPalette_Frame::FillPalette(const std::vector<AnsiString>& colours) {
    // Rounds up to whole rows and keeps at least one. If there were 8 columns, 17 colours would
    // give (17 + 7) / 8 = 3 rows, and no colours would still give 1.
    const int rows = std::max<int>(1, static_cast<int>((colours.size() + kPaletteColumns - 1) / kPaletteColumns));
    Grid->clear();
    Grid->setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < kPaletteColumns; ++c) {
            auto* cell = new QTableWidgetItem;
            const size_t i = static_cast<size_t>(r * kPaletteColumns + c);
            if (i < colours.size()) {
                cell->setBackground(ToQColor(colours[i]));
                // Stored in upper case, so that a colour read from a file looks the same as one
                // added from the swatch.
                cell->setToolTip(QString::fromStdString(" #" + language::UpperText(colours[i])));
            } else {
                cell->setBackground(QBrush(Qt::lightGray, Qt::DiagCrossPattern));
                // AddColour searches for this marker, so an empty cell needs it as well as the
                // pattern.
                cell->setToolTip(QString::fromLatin1(kEmptyHint));
            }
            // The table takes ownership of the item and deletes it on the next clear.
            Grid->setItem(r, c, cell);
        }
    // The height follows the row count, 19 pixels a row: three rows give 61.
    Grid->setFixedHeight(rows * 19 + 4);
}

std::vector<AnsiString> TPalette_Frame::Colours() const {
    std::vector<AnsiString> out;
    for (int r = 0; r < Grid->rowCount(); ++r)
        for (int c = 0; c < kPaletteColumns; ++c) {
            const QTableWidgetItem* cell = Grid->item(r, c);
            // Empty cells are skipped, so a gap left by a deleted colour is not saved and closes
            // up when the palette is loaded again.
            if (cell && cell->toolTip() != QLatin1String(kEmptyHint)) out.push_back(platform::QStringToAnsi(cell->toolTip().mid(2)));
        }
    return out;
}

bool TPalette_Frame::SavePalette(const AnsiString& name) {
    // An empty name would give a file called ".pal"; the caller gets false and the user no
    // message.
    if (name.empty()) return false;
    if (SavePaletteFile(PaletteFolder + name + ".pal", Colours())) return true;
    Error(Txt("Nie można zapisać palety\r\n") + PaletteFolder + name + ".pal");
    return false;
}

void TPalette_Frame::ShowColour(const AnsiString& hex) {
    // The one place here that changes the current colour, so the stored value, the swatch and the
    // label agree. It takes six hex digits without "#".
    CurrentColour = language::UpperText(hex);
    PNL_Color->setStyleSheet(QString::fromStdString("background-color: #" + CurrentColour));
    LBL_Color->setText(platform::AnsiToQString(" " + foundation::ColorToHtmlText(foundation::ColorTextToColor("#" + CurrentColour))));
}

void TPalette_Frame::AddColour() {
    // Looks for the first empty cell in reading order, so a gap left by a deletion is used before
    // the grid grows.
    for (int r = 0; r < Grid->rowCount(); ++r)
        for (int c = 0; c < kPaletteColumns; ++c) {
            QTableWidgetItem* cell = Grid->item(r, c);
            if (cell && cell->toolTip() == QLatin1String(kEmptyHint)) {
                cell->setBackground(ToQColor(CurrentColour));
                cell->setToolTip(QString::fromStdString(" #" + CurrentColour));
                // Making the cell current runs the cell handler, which shows the same colour again
                // and changes nothing.
                Grid->setCurrentCell(r, c);
                SavePalette(CurrentPaletteName);
                return;
            }
        }
    // Reached when no cell is free. One more colour than a full grid holds opens exactly one new
    // row.
    std::vector<AnsiString> colours = Colours();
    colours.push_back(CurrentColour);
    FillPalette(colours);
    // The grid was full, so the added colour is the first cell of the new last row.
    Grid->setCurrentCell(Grid->rowCount() - 1, 0);
    SavePalette(CurrentPaletteName);
}

void TPalette_Frame::DeleteColour() {
    QTableWidgetItem* cell = Grid->currentItem();
    if (!cell) return;
    // The cell is marked empty and not taken out, so the colours after it keep their places on the
    // screen.
    cell->setBackground(QBrush(Qt::lightGray, Qt::DiagCrossPattern));
    cell->setToolTip(QString::fromLatin1(kEmptyHint));
    // The lowest row left empty goes (one row stays).
    for (int r = Grid->rowCount() - 1; r >= 0 && Grid->rowCount() > 1; --r) {
        bool empty = true;
        // A row counts as empty when all its cells carry the marker or have no item.
        for (int c = 0; c < kPaletteColumns; ++c)
            if (Grid->item(r, c) && Grid->item(r, c)->toolTip() != QLatin1String(kEmptyHint)) empty = false;
        if (empty) {
            // Removing the row deletes its items, possibly the very cell just marked, so the
            // pointer to it must not be used after this. One call removes one row at most.
            Grid->removeRow(r);
            break;
        }
    }
    Grid->setFixedHeight(Grid->rowCount() * 19 + 4);
    SavePalette(CurrentPaletteName);
}

void TPalette_Frame::InsertColour() {
    const QTableWidgetItem* cell = Grid->currentItem();
    // Needs a filled cell and an open document, while the text inserted comes from the swatch's
    // colour.
    if (!cell || cell->toolTip() == QLatin1String(kEmptyHint) || !DocumentOpen()) return;
    const TInspectedDocument doc = TInspectors_Frame::ReadCurrentDocument();
    const documents::TCursorLanguage context = doc.Context;
    // Formatting a one-letter name shows whether tag text is currently written in upper case, and
    // the inserted text then follows the same style.
    const bool upper = documents::FormatTagText("a", true) == "A";
    const TPaletteInsertion in =
        PaletteInsertion(CurrentColour, doc.Selection, context == documents::kCursorCssFile || context == documents::kCursorStyle,
                         foundation::CSSShortColorInsert, foundation::ReadSettingBool("Editor", "StyleInsertMode_Span", true), upper);
    documents::InsertIntoActiveDoc(in.Before, in.After);
}

void TPalette_Frame::NewPalette() {
    AnsiString name;
    if (!app::AskText(Txt("Nowa paleta"), Txt("Podaj nazwę palety, którą chcesz utworzyć:"), name, this) || name.empty()) return;
    if (name.find_first_of("\"*/\\:?<>|") != AnsiString::npos) {
        Error(Txt("Nazwa palety nie może zawierać znaków \"\"*/\\:?<>|\"!"));
        return;
    }
    if (foundation::FileExistsSafe(PaletteFolder + name + ".pal") &&
        documents::AskQuestion(Txt("Pytanie"), Txt("Paleta o takiej nazwie już istnieje! Nadpisać?"), documents::kAskYesNo) !=
            documents::mrYes)
        return;
    // SavePalette writes what the grid holds, so the grid is emptied first; otherwise the new file
    // would start with the previous palette's colours.
    FillPalette({});
    CurrentPaletteName = name;
    if (!SavePalette(name)) return;
    Okresl_Palety();
    CurrentPaletteName = name;
    LST_Palettes->setCurrentText(platform::AnsiToQString(name));
}

void TPalette_Frame::ImportFile(const char* title, const char* filter, bool css) {
    const AnsiString path = foundation::ExecuteOpenDialog(foundation::GetActiveDocFolder(), filter, title, this);
    if (path.empty()) return;
    std::vector<AnsiString> colours;
    if (css) {
        try {
            // Reading may throw, and the import then ends before a name is asked for, so no empty
            // palette is left behind.
            colours = CssTextColours(foundation::ReadWholeFile(path));
        } catch (const std::exception&) {
            return;
        }
    } else {
        // The formats of both other programs go through the same loader, which has to tell them
        // apart from the file itself.
        colours = LoadPaletteFile(path);
    }
    // Creates and saves an empty palette under the new name; the imported colours are put in and
    // saved afterwards.
    NewPalette();
    FillPalette(colours);
    SavePalette(CurrentPaletteName);
}

void TPalette_Frame::Sort(bool byBrightness) {
    // Reading the grid drops the gaps, so after sorting the empty cells are all at the end. The
    // new order reaches the file with the next save.
    std::vector<AnsiString> colours = Colours();
    SortPaletteColours(colours, byBrightness);
    FillPalette(colours);
}

// ---- multi-clipboard -----------------------------------------------------------------

TMultiClip_Frame::TMultiClip_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TMultiClip_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->setObjectName("SPLT_Editors");
    layout->addWidget(split, 1);
    LST_ClipsList = new QListWidget(split);
    LST_ClipsList->setObjectName("LST_ClipsList");
    LST_ClipsList->setToolTip(QString::fromUtf8("Lista skopiowanych do schowka tekstów"));
    DCMEM_Preview = new QPlainTextEdit(split);
    DCMEM_Preview->setObjectName("DCMEM_Preview");
    DCMEM_Preview->setReadOnly(true);
    const bool wrap = foundation::ReadSettingBool("Windows\\TMultiClip_Frame", "WordWrap", true);
    DCMEM_Preview->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    QAction* paste = AddButton(bar, "BTN_Paste", "Wstaw", "Wstaw wybrany element w miejsce kursora");
    QAction* copy = AddButton(bar, "BTN_Copy", "Kopiuj", "Kopiuj wybrany element do schowka Windows");
    QAction* del = AddButton(bar, "BTN_Del", "Usuń", "Usuwa wybrany element wieloschowka");
    QAction* clear = AddButton(bar, "BTN_Clear", "Wyczyść", "Usuwa wszystkie elementy");
    QAction* wordWrap = AddButton(bar, "BTN_WordWrap", "Zawijaj", "Zawijaj wiersze na podglądzie elementu");
    wordWrap->setCheckable(true);
    // Set before the toggled handler is connected, so building the panel does not write the
    // setting back.
    wordWrap->setChecked(wrap);
    connect(AddButton(bar, "BTN_Help", "Pomoc", "Pomoc"), &QAction::triggered, this,
            [] { foundation::OpenHelpTopic(kMultiClipHelpTopic); });
    PMNU_InsertAs = new QMenu(this);
    PMNU_InsertAs->setObjectName("PMNU_InsertAs");
    LST_ClipsList->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(LST_ClipsList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QListWidgetItem* item = LST_ClipsList->itemAt(at);
        if (!item) return;
        // The menu's commands work on the current entry, so the clicked one is made current first.
        // A click beside the entries opens no menu.
        LST_ClipsList->setCurrentItem(item);
        // The position of this signal is relative to the viewport, not to the list's outer frame.
        PopupInsertAs(LST_ClipsList->viewport()->mapToGlobal(at));
    });
    connect(paste, &QAction::triggered, this, [this] { Paste(); });
    connect(LST_ClipsList, &QListWidget::itemDoubleClicked, this, [this] { Paste(); });
    // An item dragged into the editor is pasted where it is dropped.
    LST_ClipsList->setDragEnabled(true);
    // DragOnly keeps the list from accepting drops, so its order changes through the ring alone.
    LST_ClipsList->setDragDropMode(QAbstractItemView::DragOnly);
    app::SetEditorDropSource(LST_ClipsList, [this] { Paste(); });
    connect(copy, &QAction::triggered, this, [this] {
        const int index = SelectedIndex();
        // The marks go to the clipboard with the text, so pasting inside the program can still
        // tell what the plain text alone would lose.
        if (index >= 0) platform::CurrentClipboard().SetMarkedText(MultiClip().GetClipText(index), MultiClip().GetClipMarks(index));
    });
    connect(del, &QAction::triggered, this, [this] {
        if (MultiClip().Delete(SelectedIndex())) RefreshClipsList();
    });
    connect(clear, &QAction::triggered, this, [this] {
        // With nothing in the list there is nothing to confirm.
        if (LST_ClipsList->count() == 0 ||
            documents::AskQuestion(Txt("Pytanie"), Txt("Czy na pewno chcesz usunąć wszystkie elementy wieloschowka?"),
                                   documents::kAskYesNo) != documents::mrYes)
            return;
        MultiClip().Clear();
        RefreshClipsList();
    });
    connect(wordWrap, &QAction::toggled, this, [this](bool on) {
        DCMEM_Preview->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        foundation::WriteSettingBool("Windows\\TMultiClip_Frame", "WordWrap", on);
    });
    connect(LST_ClipsList, &QListWidget::currentRowChanged, this, [this, paste, del] {
        // The row from the signal is not used, because the list shows the ring backwards. Clearing
        // the list also leads here, with no entry selected, and disables both buttons.
        const int index = SelectedIndex();
        DCMEM_Preview->setPlainText(
            platform::AnsiToQStringKeepingLiterals(MultiClip().GetClipText(index), MultiClip().GetClipMarks(index).literals));
        paste->setEnabled(index >= 0);
        del->setEnabled(index >= 0);
    });
    // From here on the paste commands and the clipboard hook find this panel.
    ClipFrame() = this;
    RefreshClipsList();
}

std::optional<AnsiString> TMultiClip_Frame::SelectedText() const {
    const int index = SelectedIndex();
    // No selection gives nullopt, which a caller can tell from a selected clip whose text is
    // empty.
    if (index < 0) return std::nullopt;
    return MultiClip().GetClipText(index);
}

std::vector<size_t> TMultiClip_Frame::SelectedLiterals() const { return MultiClip().GetClipMarks(SelectedIndex()).literals; }

void TMultiClip_Frame::PopupInsertAs(const QPoint& globalPos) {
    // Built anew for each opening, so the entries follow the Edit menu's present commands and
    // their enabled state.
    PMNU_InsertAs->clear();
    app::TMainFormx* window = OwningMainWindow(this);
    // The Edit menu's submenu is found by its object name; without it no menu opens.
    const QMenu* conversions = window ? window->findChild<QMenu*>("MMNU_E_WstawJako") : nullptr;
    if (!conversions) return;
    // The same commands as the Edit menu's, told that the text comes from this list.
    for (QAction* command : conversions->actions()) {
        if (command->isSeparator()) {
            PMNU_InsertAs->addSeparator();
            continue;
        }
        QAction* item = PMNU_InsertAs->addAction(command->icon(), command->text());
        item->setObjectName(command->objectName());
        item->setEnabled(command->isEnabled() && DocumentOpen());
        // The QPointer covers the time between opening the menu and clicking, in which the
        // original command may have been deleted.
        connect(item, &QAction::triggered, this, [command = QPointer<QAction>(command)] {
            if (!command) return;
            // The flag is raised just around trigger, which runs the command's directly connected
            // handlers before it returns. Left set, it would make the Edit menu's own use of the
            // command read from this panel too.
            app::RingPasteSource().fromPanel = true;
            command->trigger();
            app::RingPasteSource().fromPanel = false;
        });
    }
    // popup returns at once, so the menu has to outlive this call, which it does as a member.
    PMNU_InsertAs->popup(globalPos);
}

int TMultiClip_Frame::SelectedIndex() const {
    const QListWidgetItem* item = LST_ClipsList->currentItem();
    // Each item carries its index in the ring, since the row differs: with three clips, row 0
    // holds index 2. No selection gives -1.
    return item ? item->data(Qt::UserRole).toInt() : -1;
}

void TMultiClip_Frame::RefreshClipsList() {
    // Read before clear, which drops the selection.
    const int selected = SelectedIndex();
    LST_ClipsList->clear();
    // Runs from the highest index down, so the newest clip stands at the top.
    for (int i = MultiClip().Count() - 1; i >= 0; --i) {
        auto* item = new QListWidgetItem(platform::AnsiToQStringDecodingRefs(MultiClip().GetMenuCaption(i, 100)), LST_ClipsList);
        // The index has to be stored before the item becomes current, because the row handler
        // reads it to fill the preview.
        item->setData(Qt::UserRole, i);
        if (i == selected) LST_ClipsList->setCurrentItem(item);
    }
}

void TMultiClip_Frame::Paste() {
    const int index = SelectedIndex();
    if (index < 0) return;
    // Inserted first, while the index still names this clip; moving it to the newest place changes
    // its number.
    InsertClipIntoActiveDoc(index);
    MultiClip().MoveToNewest(index);
    RefreshClipsList();
    // The pasted clip is now the newest and so in row 0. In a list of five, pasting index 2 leaves
    // it as index 4, at the top.
    LST_ClipsList->setCurrentRow(0);
}

// ---- Unicode text panel ---------------------------------------------------------------

TUnicodeEditorek_Frame::TUnicodeEditorek_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TUnicodeEditorek_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(bar);
    MEM_Unicode = new QPlainTextEdit(this);
    MEM_Unicode->setObjectName("MEM_Unicode");
    MEM_Unicode->setFrameShape(QFrame::NoFrame);
    layout->addWidget(MEM_Unicode, 1);
    QFont font(QString::fromStdString(foundation::UnicodeEditorekFontName));
    // Sizes below 6 points, including a stored -1, are raised to 6, as Qt does not accept a point
    // size of zero or less.
    font.setPointSize(std::max(6, static_cast<int>(foundation::UnicodeEditorekFontSize)));
    MEM_Unicode->setFont(font);
    MEM_Unicode->setLineWrapMode(foundation::UnicodeEditorek_WordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    MEM_Unicode->setPlainText(QString::fromStdU16String(KeptUnicodeText()));
    // The kept text has been handed to this box; clearing it stops a second panel from starting
    // with the same copy.
    KeptUnicodeText().clear();

    connect(AddButton(bar, "BTN_GetText", "Pobierz", "Pobranie tekstu z edytora z zamianą encji na Unicode"), &QAction::triggered,
            this, [this] { BTN_GetEditorTextClick(); });
    connect(AddButton(bar, "BTN_SetText", "Wstaw", "Wstawienie tekstu z edytorka do edytora z zamianą na encje"),
            &QAction::triggered, this, [this] { BTN_SetEditorTextClick(); });
    connect(AddButton(bar, "BTN_Cut", "Wytnij", "Wytnij"), &QAction::triggered, MEM_Unicode, &QPlainTextEdit::cut);
    connect(AddButton(bar, "BTN_Copy", "Kopiuj", "Kopiuj"), &QAction::triggered, MEM_Unicode, &QPlainTextEdit::copy);
    connect(AddButton(bar, "BNT_PasteEntities", "Wklej", "Wklej z zamianą entities"), &QAction::triggered, this, [this] {
        const QString text = QGuiApplication::clipboard()->text();
        // Goes through the program's own encoding so that entities in the copied text become
        // characters; the Unicode button next to it pastes the text unchanged.
        MEM_Unicode->insertPlainText(QString::fromStdU16String(EditorTextToUnicode(platform::QStringToAnsi(text))));
    });
    connect(AddButton(bar, "BTN_PasteUnicode", "Wklej Unicode", "Wklej w Unicode"), &QAction::triggered, MEM_Unicode,
            &QPlainTextEdit::paste);
    connect(AddButton(bar, "BTN_Clear", "Wyczyść", "Wyczyszczenie zawartości edytorka"), &QAction::triggered, MEM_Unicode,
            &QPlainTextEdit::clear);
    connect(AddButton(bar, "BTN_SelectAll", "Zaznacz", "Zaznacz wszystko w edytorku"), &QAction::triggered, MEM_Unicode,
            &QPlainTextEdit::selectAll);
    connect(AddButton(bar, "BTN_Font", "Czcionka", "Kliknij, aby wybrać czcionkę używaną w edytorku"), &QAction::triggered, this,
            [this] {
                bool ok = false;
                const QFont font = QFontDialog::getFont(&ok, MEM_Unicode->font(), this);
                if (!ok) return;
                MEM_Unicode->setFont(font);
                // The choice goes into the global options, from which the next panel's constructor
                // takes its font.
                foundation::UnicodeEditorekFontName = font.family().toStdString();
                foundation::UnicodeEditorekFontSize = font.pointSize();
            });
    connect(AddButton(bar, "BTN_Help", "Pomoc", "Pomoc do narzędzia"), &QAction::triggered, this,
            [] { foundation::OpenHelpTopic(kUnicodeTextHelpTopic); });
    QAction* wrap = AddButton(bar, "BTN_WordWrap", "Zawijaj", "Włącznie i wyłączenie zawijania wierszy w edytorku");
    wrap->setCheckable(true);
    // Set before the connection below, so the start value does not run the handler.
    wrap->setChecked(foundation::UnicodeEditorek_WordWrap);
    connect(wrap, &QAction::toggled, this, [this](bool on) {
        foundation::UnicodeEditorek_WordWrap = on;
        MEM_Unicode->setLineWrapMode(on ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    });
}

// The child widgets are deleted after this body has run, so the box can still be read here.
TUnicodeEditorek_Frame::~TUnicodeEditorek_Frame() { KeptUnicodeText() = MEM_Unicode->toPlainText().toStdU16String(); }

void TUnicodeEditorek_Frame::BTN_GetEditorTextClick() {
    if (!DocumentOpen()) return;
    const std::u16string text = EditorTextToUnicode(TInspectors_Frame::ReadCurrentDocument().Selection);
    // Empty when nothing is selected in the document, so the user is told to select something
    // first.
    if (text.empty()) {
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Aby wstawić tutaj tekst z edytora głównego, musisz go zaznaczyć w dokumencie!"));
        return;
    }
    // Goes in at the box's cursor and replaces what is selected there; the rest of the text stays.
    MEM_Unicode->insertPlainText(QString::fromStdU16String(text));
}

void TUnicodeEditorek_Frame::BTN_SetEditorTextClick() {
    if (!DocumentOpen()) return;
    if (MEM_Unicode->toPlainText().isEmpty()) {
        documents::ShowMessage(documents::TMessageKind::Information, Txt("Informacja"),
                               Txt("Aby wstawić tekst z edytorka, musisz cokolwiek wpisać!"));
        return;
    }
    // Qt separates lines in selectedText with U+2029, while toPlainText uses a line feed. The
    // replacement gives both sources the same breaks for the loop below.
    const QString selected = MEM_Unicode->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    // A selection in the box limits what is inserted; without one the whole text goes.
    const QString text = selected.isEmpty() ? MEM_Unicode->toPlainText() : selected;
    AnsiString ansi = UnicodeTextToEditor(text.toStdU16String());
    // The document's lines end in CR LF.
    AnsiString lines;
    // Each line feed becomes two characters: "a" and "b" on two lines go from 3 to 4 characters.
    for (const char c : ansi) lines += c == '\n' ? AnsiString("\r\n") : AnsiString(1, c);
    documents::InsertIntoActiveDoc(lines, "");
}

void RegisterSmallPanels() {
    foundation::SetPaletteFormFactory([](QWidget* owner, foundation::TColor start) -> foundation::TPaletteForm* {
        auto* form = new TFRM_Palette(owner);
        // With no start colour given, the window opens with the colour the frame has read from the
        // settings.
        if (start != -1 && start != foundation::kNoColor) {
            uint8_t r = 0, g = 0, b = 0;
            foundation::SplitColorBytes(start, r, g, b);
            form->Palette_Frame1->ShowColour(HexOf(QColor(r, g, b)));
        }
        return form;
    });
    app::TPanelFactory palette;
    palette.create = [](QWidget* parent) -> QWidget* { return new TPalette_Frame(parent); };
    app::RegisterPanel("TBT_Palette", std::move(palette));
    app::TPanelFactory clip;
    clip.create = [](QWidget* parent) -> QWidget* { return new TMultiClip_Frame(parent); };
    app::RegisterPanel("TBT_MultiClipB", std::move(clip));
    app::TPanelFactory unicode;
    unicode.create = [](QWidget* parent) -> QWidget* { return new TUnicodeEditorek_Frame(parent); };
    app::RegisterPanel("TBT_UnicodeEditorek", std::move(unicode));
    app::RingPasteSource().selectedEntry = []() -> std::optional<AnsiString> {
        // The panel is looked up at the time of the call, so this works whether it was opened,
        // closed or opened again after registration.
        return ClipFrame() ? ClipFrame()->SelectedText() : std::nullopt;
    };
    app::RingPasteSource().selectedEntryLiterals = []() -> std::vector<size_t> {
        return ClipFrame() ? ClipFrame()->SelectedLiterals() : std::vector<size_t>{};
    };
    // Texts the program itself puts on the clipboard (while one of its windows is active)
    // join the ring.
    static bool feeding = false;
    // A second connection would offer each copied text to the ring twice. Without an application
    // object the flag stays down, so a later call can still connect.
    if (feeding || !qApp) return;
    feeding = true;
    // With qApp as the context the connection ends together with the application.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, qApp, [] {
        // No active window means that another program has the focus, and what is copied there is
        // left out.
        if (!QApplication::activeWindow()) return;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText()) return;
        // References written out on the clipboard are text; the breaks' kinds are known
        // while the clipboard holds what this program put there.
        // The program's own text comes with its marks, shared with the clipboard: a copy of a
        // whole page is not copied again here.
        std::shared_ptr<const platform::ClipboardText> clip = platform::CurrentClipboard().OwnMarkedText();
        // Null when the clipboard's content is not this program's; the text is then converted, and
        // the positions of its literals are collected along the way.
        if (!clip) {
            auto foreign = std::make_shared<platform::ClipboardText>();
            foreign->text = platform::QStringToAnsiKeepingLiterals(data->text(), foreign->marks.literals);
            clip = std::move(foreign);
        }
        // AddText comes first in the test, so the ring also collects while no clip panel is open;
        // the list is refreshed when AddText reports true and a panel exists.
        if (MultiClip().AddText(std::move(clip)) && ClipFrame()) ClipFrame()->RefreshClipsList();
    });
}

} // namespace panels::ui
