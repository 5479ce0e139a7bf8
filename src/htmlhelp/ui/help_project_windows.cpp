// The window definitions of the project editor (TFRM_HTMLHelpHHPEditor) and the window sizer
// they open (TFRM_HTMLHelpWindowAutosizer).
#include "htmlhelp/ui/help_project_editor.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBox>
#include <QVBoxLayout>

#include "htmlhelp/help_text.h"
#include "htmlhelp/ui/help_dialogs.h"
#include "htmlhelp/ui/help_project_shared.h"
#include "platform/ui/modal_runner.h"

namespace htmlhelp {

namespace {

// One row describes one check box of a bit mask. Bit serves both as the mask tested against the
// stored value and as the key in the editor's map, while Name becomes the widget's object name.
// Captions may repeat, as "Dalej" does for 0x4 and 0x100000, so a box is identified by its bit or
// name, not by its caption.
struct TCheckDef {
    std::uint32_t Bit;
    const char* Name;
    const char* Caption;
};

// The order of rows sets the layout, three boxes to a grid row: the fifth entry, 0x10, has index 4
// and lands in row 1, column 1. Reordering rows moves boxes on screen but leaves the stored bits
// alone; changing a Bit changes the meaning of saved definitions.
const TCheckDef kButtonChecks[] = {
    {0x1, "CHK_BtnHideShow", "Pokaż/Ukryj"},
    {0x2, "CHK_BtnPrev", "Wstecz"},
    {0x4, "CHK_BtnNext", "Dalej"},
    {0x8, "CHK_BtnStop", "Zatrzymaj"},
    {0x10, "CHK_BtnRefresh", "Odśwież"},
    {0x20, "CHK_BtnHome", "Start"},
    {0x40, "CHK_BtnOptions", "Opcje"},
    {0x80, "CHK_BtnPrint", "Drukuj"},
    {0x100, "CHK_BtnLocate", "Synchronizuj"},
    {0x200, "CHK_BtnJump1", "Skocz 1"},
    {0x400, "CHK_BtnJump2", "Skocz 2"},
    {0x800, "CHK_BtnBackTOC", "Wstecz (wymaga binarnego spisu treści)"},
    {0x1000, "CHK_BtnNextTOC", "Dalej (wymaga binarnego spisu treści)"},
    {0x2000, "CHK_BtnTextZoom", "Zwiększanie rozmiaru czcionki"},
    {0x4000, "CHK_BtnaTOC", "Spis treści"},
    {0x8000, "CHK_BtnaIndex", "Skorowidz"},
    {0x10000, "CHK_BtnaSearch", "Wyszukaj"},
    {0x20000, "CHK_BtnaHistory", "Historia"},
    {0x40000, "CHK_BtnaFavorites", "Ulubione"},
    {0x80000, "CHK_BtnaNotes", "Notatki"},
    {0x100000, "CHK_BtnaNext", "Dalej"},
    {0x200000, "CHK_BtnaPrev", "Wstecz"},
};
// Hide/show, back, home, options, print and locate.
constexpr std::uint32_t kResetButtons = 0x1 | 0x2 | 0x20 | 0x40 | 0x80 | 0x100;

// The highest bit is 0x4000, which fits the 16-bit value that StoreWindowSettings casts to. A bit
// above 0x8000 would be cut off there without notice.
const TCheckDef kStyleChecks[] = {
    {0x1, "CHK_Style_Maximize", "Przycisk maksymalizacji"},
    {0x2, "CHK_Style_Maximized", "Pokaż zmaksymalizowane"},
    {0x4, "CHK_Style_Minimize", "Przycisk minimalizacji"},
    {0x8, "CHK_Style_Minimized", "Pokaż zminimalizowane"},
    {0x10, "CHK_Style_PopUp", "Okno Pop-Up"},
    {0x20, "CHK_Style_ChildWindow", "Okno typu dziecko"},
    {0x40, "CHK_Style_ClipChild", "Obcinaj (clip) okna dzieci"},
    {0x80, "CHK_Style_ClipSibling", "Obcinaj (clip) okna równorzędne"},
    {0x100, "CHK_Style_HScrollbar", "Poziomy pasek"},
    {0x200, "CHK_Style_VScrollbar", "Pionowy pasek"},
    {0x400, "CHK_Style_Border", "Obramowanie"},
    {0x800, "CHK_Style_DialogFrame", "Okno typu dialogowego"},
    {0x1000, "CHK_Style_Overlapped", "Pokrywające"},
    {0x2000, "CHK_Style_ThickFrame", "Grubsze obramowanie"},
    {0x4000, "CHK_Style_Disabled", "Zablokowane"},
};

// Stored in a 16-bit mask of its own, so values may overlap with the style bits: 0x10 here and
// 0x10 in the style table are unrelated.
const TCheckDef kExStyleChecks[] = {
    {0x1, "CHK_ExStyle_Tool", "Okno typu narzędziowego"},
    {0x2, "CHK_ExStyle_Sunken", "Wklęsłe obramowanie"},
    {0x4, "CHK_ExStyle_Static", "Obramowanie trójwymiarowe"},
    {0x8, "CHK_ExStyle_RightAlign", "Wyrównane do prawej"},
    {0x10, "CHK_ExStyle_RightToLeft", "Czytanie z prawej do lewej"},
    {0x20, "CHK_ExStyle_ControlParent", "Kontroluj okno rodzica"},
    {0x40, "CHK_ExStyle_AcceptFiles", "Akceptuj przenoszone pliki"},
    {0x80, "CHK_ExStyle_TopMost", "Zawsze na wierzchu"},
    {0x100, "CHK_ExStyle_ContextHelp", "Przycisk pomocy kontekstowej"},
    {0x200, "CHK_ExStyle_NoParentNotify", "Nie informuj okna rodzica"},
    {0x400, "CHK_ExStyle_Transparent", "Przezroczyste"},
};

// The default tab entries and the tab each stands for.
const char* const kTabNames[] = {"Spis treści", "Skorowidz", "Wyszukaj", "Ulubione"};

} // namespace

// ---------------------------------------------------------------- window sizer

TFRM_HTMLHelpWindowAutosizer::TFRM_HTMLHelpWindowAutosizer(QWidget* parent) : QDialog(parent)
{
    setObjectName("FRM_HTMLHelpWindowAutosizer");
    setWindowTitle(U("Ustawianie rozmiaru"));
    setSizeGripEnabled(true);
    auto* layout = new QHBoxLayout(this);
    // Without margins the splitter fills the dialog's client area, so the two panes together stand
    // for the whole help window.
    layout->setContentsMargins(0, 0, 0, 0);
    SPL_NaviPane = Named(new QSplitter(this), "SPL_NaviPane");
    // A widget created with a QSplitter as its parent is inserted into it straight away, so
    // creating this frame before PNL_Topic is what puts it on the left and makes it the first
    // number in setSizes.
    PNL_NaviPane = Named(new QFrame(SPL_NaviPane), "PNL_NaviPane");
    PNL_NaviPane->setFrameShape(QFrame::StyledPanel);
    auto* pane = new QVBoxLayout(PNL_NaviPane);
    pane->addWidget(new QLabel(U("Panel nawigacyjny"), PNL_NaviPane));
    LBL_NaviPaneWidth = Named(new QLabel(PNL_NaviPane), "LBL_NaviPaneWidth");
    pane->addWidget(LBL_NaviPaneWidth);
    pane->addStretch();
    PNL_Topic = Named(new QFrame(SPL_NaviPane), "PNL_Topic");
    PNL_Topic->setFrameShape(QFrame::StyledPanel);
    auto* topic = new QVBoxLayout(PNL_Topic);
    topic->addWidget(new QLabel(U("Miejsce wyświetlania pomocy"), PNL_Topic));
    LBL_Size = Named(new QLabel(PNL_Topic), "LBL_Size");
    LBL_LeftEdge = Named(new QLabel(PNL_Topic), "LBL_LeftEdge");
    topic->addWidget(LBL_Size);
    topic->addWidget(LBL_LeftEdge);
    topic->addStretch();
    // The row supplies both buttons through the two members, so the connections below have to come
    // after it.
    topic->addLayout(OkCancelRow(PNL_Topic, Przycisk_OK, "&OK", Przycisk_Anuluj, "&Zamknij"));
    layout->addWidget(SPL_NaviPane);
    // Only acceptance makes BTN_WinAutosizerClick read the geometry back; rejecting leaves the
    // editor's fields as they were.
    connect(Przycisk_OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Przycisk_Anuluj, &QPushButton::clicked, this, &QDialog::reject);
    PNL_NaviPane->installEventFilter(this);
    PNL_Topic->installEventFilter(this);
}

bool TFRM_HTMLHelpWindowAutosizer::eventFilter(QObject* watched, QEvent* event)
{
    // A resize of either pane refreshes the label, but the number shown is the navigation pane's
    // width in both cases. QWidget::width() is already the new one when the resize event arrives.
    if ((watched == PNL_NaviPane || watched == PNL_Topic) && event->type() == QEvent::Resize)
        LBL_NaviPaneWidth->setText(U("Szerokość: %1").arg(PNL_NaviPane->width()));
    // The event is passed on instead of being reported as handled, so the frame still receives its
    // own resize.
    return QDialog::eventFilter(watched, event);
}

// Shows or hides the navigation pane and gives the topic pane the rest of the width. With a dialog
// 500 wide and a pane of 150 the sizes are 150 and 350; with a dialog only 100 wide the remainder
// would be -50, so it is raised to 1. QSplitter fits these numbers to the room it has, so the
// final width can differ a little.
void TFRM_HTMLHelpWindowAutosizer::ShowPane(bool on, int width)
{
    PNL_NaviPane->setVisible(on);
    if (on)
        SPL_NaviPane->setSizes({width, std::max(1, this->width() - width)});
    // Shows the requested width at once; later pane resizes replace it with the real one through
    // eventFilter.
    LBL_NaviPaneWidth->setText(U("Szerokość: %1").arg(width));
}

int TFRM_HTMLHelpWindowAutosizer::PaneWidth() const { return PNL_NaviPane->width(); }

void TFRM_HTMLHelpWindowAutosizer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // width() and height() leave out the window frame, like the geometry() that the caller reads
    // back, so the label shows the numbers that end up in the editor.
    LBL_Size->setText(U("Wymiary: %1 x %2").arg(width()).arg(height()));
}

void TFRM_HTMLHelpWindowAutosizer::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Uses geometry() and not pos(), because pos() includes the frame and would differ from the
    // left and top values handed back to the editor.
    LBL_LeftEdge->setText(U("Lewy róg: (%1, %2)").arg(geometry().left()).arg(geometry().top()));
}

// ---------------------------------------------------------------- the window definitions

void TFRM_HTMLHelpHHPEditor::BuildWindowsPage()
{
    // Builds the page in one pass: the row for choosing a window, then the toolbox pages in the
    // order files, sizes and pane, information, toolbar, style. That order matters, because
    // CollapseWindowPanels selects the information page by its index. The widgets get their Qt
    // parents here, which then own and delete them.
    auto* windows = new QWidget(DCBAR_IDX);
    auto* w = new QVBoxLayout(windows);
    auto* winRow = new QHBoxLayout;
    winRow->addWidget(new QLabel(U("Zdefiniowane okna:"), windows));
    LST_Windows = Named(new QComboBox(windows), "LST_Windows");
    winRow->addWidget(LST_Windows, 1);
    BTN_AddWindow = Button(windows, "BTN_AddWindow", "Dodaj", "Dodaj nowe okno");
    BTN_DelWindow = Button(windows, "BTN_DelWindow", "Usuń", "Usuń wybrane okno");
    BTN_SaveWindow = Button(windows, "BTN_SaveWindow", "Zapamiętaj", "Zapamiętaj ustawienia aktualnego okna");
    winRow->addWidget(BTN_AddWindow);
    winRow->addWidget(BTN_DelWindow);
    winRow->addWidget(BTN_SaveWindow);
    w->addLayout(winRow);
    TAB_Pages = Named(new QToolBox(windows), "TAB_Pages");
    w->addWidget(TAB_Pages, 1);

    auto* files = new QWidget(TAB_Pages);
    auto* f = new QFormLayout(files);
    // Builds one labelled row with a field and a "..." button. The field is passed as a reference
    // to the member pointer, so the call itself fills in the member, and tag picks the file
    // filter.
    auto winFile = [&](const char* label, QLineEdit*& edit, const char* editName, const char* pickName, int tag) {
        auto* row = new QHBoxLayout;
        edit = Named(new QLineEdit(files), editName);
        QPushButton* pick = Button(files, pickName, "...");
        row->addWidget(edit, 1);
        row->addWidget(pick);
        f->addRow(U(label), row);
        // The copy capture of edit holds the pointer itself, already assigned above, so the
        // handler stays valid after winFile has returned.
        connect(pick, &QPushButton::clicked, this, [this, edit, tag] {
            // Tag 1 limits the choice to contents files and tag 2 to index files; the topic and
            // home page rows, 3 and 4, take the general filter.
            const AnsiString filter = tag == 1   ? Ansi("Spis treści HTML Help (*.hhc)|*.hhc")
                                      : tag == 2 ? Ansi("Skorowidz HTML Help (*.hhk)|*.hhk")
                                                 : FullFileFilter();
            const AnsiString current = AText(edit->text());
            // A text with "::/" names a topic inside a compiled help file and one with "://" is a
            // web address. Neither is a path to start a file picker from, so
            // "help.chm::/index.htm" is replaced by an empty start value, while "html\index.htm"
            // is passed on.
            const bool plain = current.find("::/") == AnsiString::npos && current.find("://") == AnsiString::npos;
            const AnsiString chosen = PickRelative("Wybierz plik", filter, plain ? current : AnsiString());
            if (!chosen.empty())
                edit->setText(QText(chosen));
            SetModified();
        });
    };
    winFile("Spis treści:", EDT_WinTOCURL, "EDT_WinTOCURL", "BTN_WinTOCURL", 1);
    winFile("Skorowidz:", EDT_WinIndexURL, "EDT_WinIndexURL", "BTN_WinIndexURL", 2);
    winFile("Domyślny temat:", EDT_WinDefTopicURL, "EDT_WinDefTopicURL", "BTN_WinDefTopicURL", 3);
    winFile("Strona startowa:", EDT_WinHomeURL, "EDT_WinHomeURL", "BTN_WinHomeURL", 4);
    TAB_Pages->addItem(files, U("Pliki główne"));

    auto* sizes = new QWidget(TAB_Pages);
    auto* s = new QGridLayout(sizes);
    EDT_WindowTitle = Named(new QLineEdit(sizes), "EDT_WindowTitle");
    s->addWidget(new QLabel(U("Tytuł okna:"), sizes), 0, 0);
    s->addWidget(EDT_WindowTitle, 0, 1, 1, 7);
    auto spin = [&](const char* name) {
        auto* box = Named(new QSpinBox(sizes), name);
        // The range has to be set before values arrive: a QSpinBox stops at 99 by default and
        // would cut the default width of 500 to 99.
        box->setRange(0, 32767);
        return box;
    };
    SPN_LeftWinPos = spin("SPN_LeftWinPos");
    SPN_TopWinPos = spin("SPN_TopWinPos");
    SPN_WinWidth = spin("SPN_WinWidth");
    SPN_WinHeight = spin("SPN_WinHeight");
    const char* spinLabels[] = {"Od lewej:", "Od góry:", "Szer.", "Wys."};
    QSpinBox* spins[] = {SPN_LeftWinPos, SPN_TopWinPos, SPN_WinWidth, SPN_WinHeight};
    // Label and field take neighbouring columns, i * 2 and i * 2 + 1, so the third pair (i = 2)
    // sits in columns 4 and 5. The four pairs fill the eight columns that the title row and the
    // pane box span.
    for (int i = 0; i < 4; ++i) {
        s->addWidget(new QLabel(U(spinLabels[i]), sizes), 1, i * 2);
        s->addWidget(spins[i], 1, i * 2 + 1);
    }
    BTN_DefaultSize = Button(sizes, "BTN_DefaultSize", "Domyślny");
    BTN_WinAutosizer = Button(sizes, "BTN_WinAutosizer", "Autorozmiar");
    CHK_RememberWinPos = Named(new QCheckBox(U("Pamietaj pozycję i rozmiar okna"), sizes), "CHK_RememberWinPos");
    CHK_OnTop = Named(new QCheckBox(U("Zawsze na wierzchu"), sizes), "CHK_OnTop");
    s->addWidget(BTN_DefaultSize, 2, 0, 1, 2);
    s->addWidget(BTN_WinAutosizer, 2, 2, 1, 2);
    s->addWidget(CHK_RememberWinPos, 2, 4, 1, 2);
    s->addWidget(CHK_OnTop, 2, 6, 1, 2);
    auto* paneBox = new QGroupBox(U("Ustawienia panelu nawigacyjnego  pomocy"), sizes);
    auto* p = new QGridLayout(paneBox);
    CHK_NaviPaneOn = Named(new QCheckBox(U("Wyświetlaj panel nawigacyjny"), paneBox), "CHK_NaviPaneOn");
    LBL_NaviPaneWidth = Named(new QLabel(U("Szerokość panelu:"), paneBox), "LBL_NaviPaneWidth");
    SPN_NaviPaneWidth = Named(new QSpinBox(paneBox), "SPN_NaviPaneWidth");
    // Needs the wider range for the same reason as the position fields; the default pane width is
    // 150.
    SPN_NaviPaneWidth->setRange(0, 32767);
    CHK_NaviPaneClosed = Named(new QCheckBox(U("Po otwarciu panel ukryty"), paneBox), "CHK_NaviPaneClosed");
    CHK_AutoHideShowNaviPane = Named(new QCheckBox(U("Wyświetlaj automatycznie"), paneBox), "CHK_AutoHideShowNaviPane");
    CHK_AutoSyncNaviPane = Named(new QCheckBox(U("Synchronizuj ze spisem treści"), paneBox), "CHK_AutoSyncNaviPane");
    CHK_HideToolbar = Named(new QCheckBox(U("Ukryj pasek przycisków"), paneBox), "CHK_HideToolbar");
    CHK_HideToolbarText = Named(new QCheckBox(U("Ukryj tekst na pasku"), paneBox), "CHK_HideToolbarText");
    CHK_ShowSearchTab = Named(new QCheckBox(U("Zakładka \"Wyszukaj\""), paneBox), "CHK_ShowSearchTab");
    CHK_SearchTabAdv = Named(new QCheckBox(U("Zaawansowane"), paneBox), "CHK_SearchTabAdv");
    CHK_FavoritesTab = Named(new QCheckBox(U("Zakładka \"Ulubione\""), paneBox), "CHK_FavoritesTab");
    LBL_TabsPos = Named(new QLabel(U("Pozycja zakładek:"), paneBox), "LBL_TabsPos");
    LST_TabPosition = Named(new QComboBox(paneBox), "LST_TabPosition");
    // The index of the entry is what gets stored as TabPosition, so the order of these three must
    // stay as it is: "Z lewej" is 1.
    LST_TabPosition->addItems({U("Na górze"), U("Z lewej"), U("Na dole")});
    LBL_DefaultTab = Named(new QLabel(U("Domyślna zakładka:"), paneBox), "LBL_DefaultTab");
    // Left empty here, since its entries depend on the two tab check boxes; RebuildDefaultTabs
    // fills it.
    LST_DefTabNaviPane = Named(new QComboBox(paneBox), "LST_DefTabNaviPane");
    p->addWidget(CHK_NaviPaneOn, 0, 0, 1, 2);
    p->addWidget(LBL_NaviPaneWidth, 0, 2);
    p->addWidget(SPN_NaviPaneWidth, 0, 3);
    p->addWidget(CHK_NaviPaneClosed, 1, 0, 1, 2);
    p->addWidget(CHK_AutoHideShowNaviPane, 1, 2, 1, 2);
    p->addWidget(CHK_AutoSyncNaviPane, 2, 0, 1, 2);
    p->addWidget(CHK_HideToolbar, 2, 2, 1, 2);
    p->addWidget(CHK_HideToolbarText, 3, 0, 1, 2);
    p->addWidget(CHK_ShowSearchTab, 3, 2);
    p->addWidget(CHK_SearchTabAdv, 3, 3);
    p->addWidget(CHK_FavoritesTab, 4, 0, 1, 2);
    p->addWidget(LBL_TabsPos, 5, 0);
    p->addWidget(LST_TabPosition, 5, 1);
    p->addWidget(LBL_DefaultTab, 5, 2);
    p->addWidget(LST_DefTabNaviPane, 5, 3);
    s->addWidget(paneBox, 3, 0, 1, 8);
    TAB_Pages->addItem(sizes, U("Tytuł, wymiary, panel"));

    auto* info = new QLabel(
        U("Informacja: Nie musisz definiować okien jeśli nie chcesz, ale utworzenie nawet jednego okna pozwala określić "
          "dodatkowe parametry wyglądu okna HTML Help. Dodatkowe definicje okien mogą również się przydać, jeśli chcesz "
          "niektóre tematy wyświetlać w osobnych okienkach. Definicja jakiegokolwiek okna ma pierwszeństwo przed "
          "niektórymi domyślnymi ustawieniami projektu."),
        TAB_Pages);
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // This is the third page added and so has index 2, the one CollapseWindowPanels opens. A page
    // inserted before it would need that index changed.
    TAB_Pages->addItem(info, U("Informacja"));

    // Lays out one table of check boxes, three to a row from firstRow, and records each under its
    // bit. Returns the first row below the block, so that the caller can continue there.
    auto checkGrid = [&](QWidget* page, QGridLayout* grid, int firstRow, const auto& defs,
                         std::map<std::uint32_t, QCheckBox*>& into) {
        int i = 0;
        for (const TCheckDef& d : defs) {
            auto* c = Named(new QCheckBox(U(d.Caption), page), d.Name);
            grid->addWidget(c, firstRow + i / 3, i % 3);
            // This entry is the link between widget and mask: loading, storing and resetting walk
            // the map, not the table.
            into[d.Bit] = c;
            ++i;
        }
        // Rounds up to whole rows. The 22 toolbar buttons give (22 + 2) / 3 = 8, so they use rows
        // 0 to 7 and the next free row is 8.
        return firstRow + (i + 2) / 3;
    };
    auto* toolbarPage = new QWidget(TAB_Pages);
    auto* t = new QGridLayout(toolbarPage);
    int row = checkGrid(toolbarPage, t, 0, kButtonChecks, ButtonChecks);
    // Builds the caption and address line for one of the two custom buttons. The three pointers
    // are references to members, filled in by the call, so the members are unset until it has run.
    auto jump = [&](int r, const char* caption, QLineEdit*& desc, const char* descName, QLineEdit*& url,
                    const char* urlName, QPushButton*& pick, const char* pickName) {
        t->addWidget(new QLabel(U(caption), toolbarPage), r, 0);
        auto* line = new QHBoxLayout;
        desc = Named(new QLineEdit(toolbarPage), descName);
        line->addWidget(desc);
        line->addWidget(new QLabel(U("URL:"), toolbarPage));
        url = Named(new QLineEdit(toolbarPage), urlName);
        line->addWidget(url, 1);
        pick = Button(toolbarPage, pickName, "...");
        line->addWidget(pick);
        t->addLayout(line, r, 1, 1, 2);
        // Captures the field's pointer by value, so each button writes to its own address field
        // after jump has returned.
        connect(pick, &QPushButton::clicked, this, [this, url] {
            const AnsiString chosen = PickRelative("Wybierz plik dla tego przycisku", FullFileFilter(), {});
            if (!chosen.empty())
                url->setText(QText(chosen));
            SetModified();
        });
    };
    // Row 8 comes from checkGrid, which places the two jump lines directly below the button boxes,
    // in rows 8 and 9.
    jump(row, "Skocz 1:", EDT_Jump1Desc, "EDT_Jump1Desc", EDT_Jump1URL, "EDT_Jump1URL", BTN_SelJump1URL,
         "BTN_SelJump1URL");
    jump(row + 1, "Skocz 2:", EDT_Jump2Desc, "EDT_Jump2Desc", EDT_Jump2URL, "EDT_Jump2URL", BTN_SelJump2URL,
         "BTN_SelJump2URL");
    TAB_Pages->addItem(toolbarPage, U("Pasek narzędzi"));

    auto* stylePage = new QWidget(TAB_Pages);
    auto* st = new QGridLayout(stylePage);
    row = checkGrid(stylePage, st, 0, kStyleChecks, StyleChecks);
    // The 15 style boxes end in row 4 and row is 5, so starting at row 6 leaves one empty grid row
    // between the two groups.
    checkGrid(stylePage, st, row + 1, kExStyleChecks, ExStyleChecks);
    TAB_Pages->addItem(stylePage, U("Styl wyglądu"));
    DCBAR_IDX->addTab(windows, U("Definicja okien"));
}

// A QToolBox keeps one page open, so the pages cannot simply be closed. Opening the information
// page, index 2, hides the editing fields instead.
void TFRM_HTMLHelpHHPEditor::CollapseWindowPanels() { TAB_Pages->setCurrentIndex(2); }

// Brings the enabled and visible states in line with the current choices. It changes no checked
// state and no text, so a disabled or hidden control keeps its value and StoreWindowSettings still
// reads it. The controls of the other pages are used as well, so the whole editor must be built
// before the first call.
void TFRM_HTMLHelpHHPEditor::ApplyDependencies()
{
    SPN_MaxHeadLevel->setEnabled(CHK_AutoCreateTOC->isChecked());
    LBL_MaxHeadLevel->setEnabled(CHK_AutoCreateTOC->isChecked());
    // The two binary options are usable only with the second entry of the compatibility list; with
    // no selection the index is -1 and they are disabled too.
    const bool v11 = LST_Compatibility->currentIndex() == 1;
    CHK_BinaryIDX->setEnabled(v11);
    CHK_BinaryToc->setEnabled(v11);
    const bool pane = CHK_NaviPaneOn->isChecked();
    // These controls are hidden and not cleared, so switching the pane off and on again brings the
    // previous settings back.
    for (QWidget* x : std::initializer_list<QWidget*>{
             LBL_NaviPaneWidth, SPN_NaviPaneWidth, CHK_NaviPaneClosed, CHK_AutoSyncNaviPane, CHK_AutoHideShowNaviPane,
             CHK_HideToolbar, CHK_HideToolbarText, LBL_TabsPos, LST_TabPosition, LBL_DefaultTab, LST_DefTabNaviPane,
             CHK_ShowSearchTab, CHK_SearchTabAdv, CHK_FavoritesTab})
        x->setVisible(pane);
    CHK_SearchTabAdv->setEnabled(CHK_ShowSearchTab->isChecked());
    // Pop-up and child window exclude each other: ticking one locks the other until the first is
    // cleared again.
    StyleChecks[0x20]->setEnabled(!StyleChecks[0x10]->isChecked());
    StyleChecks[0x10]->setEnabled(!StyleChecks[0x20]->isChecked());
    // Starting minimized can be ticked only while the overlapped style, 0x1000, is on.
    StyleChecks[0x8]->setEnabled(StyleChecks[0x1000]->isChecked());
    // The caption, address and picker of a custom button are usable only while that button is on
    // the toolbar: 0x200 for the first, 0x400 for the second.
    EDT_Jump1Desc->setEnabled(ButtonChecks[0x200]->isChecked());
    EDT_Jump1URL->setEnabled(ButtonChecks[0x200]->isChecked());
    BTN_SelJump1URL->setEnabled(ButtonChecks[0x200]->isChecked());
    EDT_Jump2Desc->setEnabled(ButtonChecks[0x400]->isChecked());
    EDT_Jump2URL->setEnabled(ButtonChecks[0x400]->isChecked());
    BTN_SelJump2URL->setEnabled(ButtonChecks[0x400]->isChecked());
}

// Lists the tabs that can be the default: contents and index, plus search and favourites when
// their boxes are ticked. With search off and favourites on, "Ulubione" is entry 2 here although
// it is number 3 in kTabNames, which is why other methods match by text.
void TFRM_HTMLHelpHHPEditor::RebuildDefaultTabs()
{
    // Read before clear(), which also drops the current text.
    const QString kept = LST_DefTabNaviPane->currentText();
    QStringList entries{U(kTabNames[0]), U(kTabNames[1])};
    if (CHK_ShowSearchTab->isChecked())
        entries << U(kTabNames[2]);
    if (CHK_FavoritesTab->isChecked())
        entries << U(kTabNames[3]);
    LST_DefTabNaviPane->clear();
    LST_DefTabNaviPane->addItems(entries);
    const int again = LST_DefTabNaviPane->findText(kept);
    // If the chosen tab has just been removed, findText gives -1 and the choice falls back to the
    // contents tab.
    LST_DefTabNaviPane->setCurrentIndex(again >= 0 ? again : 0);
}

// Puts the controls into the state of a new window definition. ShowWindowSettings also starts with
// it, so these values are what the user sees when a definition cannot be found.
void TFRM_HTMLHelpHHPEditor::ResetWindowControls()
{
    for (QLineEdit* e : {EDT_WindowTitle, EDT_Jump1Desc, EDT_Jump1URL, EDT_Jump2Desc, EDT_Jump2URL, EDT_WinTOCURL,
                         EDT_WinIndexURL, EDT_WinDefTopicURL, EDT_WinHomeURL})
        e->clear();
    // The default window is 500 by 400 at (200, 200); with a pane of 150 about 350 is left for the
    // topic.
    SPN_LeftWinPos->setValue(200);
    SPN_TopWinPos->setValue(200);
    SPN_WinWidth->setValue(500);
    SPN_WinHeight->setValue(400);
    SPN_NaviPaneWidth->setValue(150);
    CHK_RememberWinPos->setChecked(true);
    CHK_OnTop->setChecked(false);
    CHK_NaviPaneOn->setChecked(true);
    CHK_NaviPaneClosed->setChecked(false);
    CHK_AutoSyncNaviPane->setChecked(true);
    CHK_AutoHideShowNaviPane->setChecked(false);
    LST_TabPosition->setCurrentIndex(0);
    CHK_HideToolbar->setChecked(false);
    CHK_HideToolbarText->setChecked(false);
    CHK_ShowSearchTab->setChecked(true);
    CHK_SearchTabAdv->setChecked(true);
    CHK_FavoritesTab->setChecked(false);
    // Has to follow the search and favourites boxes, which decide the entries. As the rebuild
    // keeps the earlier choice where it can, the next line selects the first entry explicitly.
    RebuildDefaultTabs();
    LST_DefTabNaviPane->setCurrentIndex(0);
    // kResetButtons is 0x1E3. Bit 0x20 is part of it, so the home button is ticked; bit 0x200 is
    // not, so the first jump button is cleared and ApplyDependencies locks its fields.
    for (auto& [bit, box] : ButtonChecks)
        box->setChecked((kResetButtons & bit) != 0);
    for (auto& [bit, box] : StyleChecks)
        box->setChecked(false);
    for (auto& [bit, box] : ExStyleChecks)
        box->setChecked(false);
    // Comes after the boxes are set, because it reads their final state.
    ApplyDependencies();
    SetModified();
}

// Refills the default window choice from the definitions and tries to keep the selected name.
void TFRM_HTMLHelpHHPEditor::WindowsListChanged()
{
    const QString kept = LST_DefWindow->currentText();
    LST_DefWindow->clear();
    for (int i = 0; i < FWindows().Count(); ++i)
        LST_DefWindow->addItem(QText(FWindows()[i].Name));
    // When the window that was selected is gone, findText returns -1 and the box is left with no
    // selection, so no other window becomes the default unnoticed.
    LST_DefWindow->setCurrentIndex(LST_DefWindow->findText(kept));
}

// Loads a definition into the controls. The order matters: defaults first, then the boxes, then
// the tab list that depends on them, and the dependencies last.
void TFRM_HTMLHelpHHPEditor::ShowWindowSettings(const AnsiString& name)
{
    // Resetting first means that a missing definition shows defaults and not the values of the
    // window shown before.
    ResetWindowControls();
    const int index = FWindows().IndexOf(name);
    if (index < 0) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Niestety definicja takiego okna nie istnieje. Usuń to okno i utwórz ponownie!"));
        return;
    }
    const THHWindowSettings& ws = FWindows()[index];
    EDT_WindowTitle->setText(QText(ws.Caption));
    SPN_LeftWinPos->setValue(ws.Left);
    SPN_TopWinPos->setValue(ws.Top);
    SPN_WinWidth->setValue(ws.Width);
    SPN_WinHeight->setValue(ws.Height);
    CHK_RememberWinPos->setChecked(ws.RememberPosition);
    CHK_NaviPaneOn->setChecked(ws.NavPaneOn);
    SPN_NaviPaneWidth->setValue(ws.NavPaneWidth);
    CHK_NaviPaneClosed->setChecked(ws.NavPaneClosed);
    CHK_AutoSyncNaviPane->setChecked(ws.AutoSync);
    CHK_AutoHideShowNaviPane->setChecked(ws.AutoHideShow);
    // The list has three entries, so a larger stored position is lowered to the last one; 5 would
    // be shown as index 2, at the bottom.
    LST_TabPosition->setCurrentIndex(std::min<int>(ws.TabPosition, 2));
    CHK_HideToolbar->setChecked(ws.HideToolbar);
    CHK_HideToolbarText->setChecked(ws.HideToolbarText);
    CHK_ShowSearchTab->setChecked(ws.SearchTab);
    CHK_SearchTabAdv->setChecked(ws.AdvancedSearch);
    CHK_FavoritesTab->setChecked(ws.FavoritesTab);
    // The search and favourites boxes now hold this window's values, so the entries must be
    // rebuilt before its default tab can be found among them.
    RebuildDefaultTabs();
    // DefaultTab is a kTabNames number, not a list index. Limiting it to 3 keeps the array access
    // in bounds, and the text lookup finds the right entry: a stored 2 with the search tab off
    // finds nothing and selects the contents tab.
    const int tab = LST_DefTabNaviPane->findText(U(kTabNames[std::min<int>(ws.DefaultTab, 3)]));
    LST_DefTabNaviPane->setCurrentIndex(tab >= 0 ? tab : 0);
    // Overwrites the reset state bit by bit: a stored 0x21 ticks hide/show (0x1) and home (0x20)
    // and clears the rest, including boxes the reset had ticked.
    for (auto& [bit, box] : ButtonChecks)
        box->setChecked((ws.Buttons & bit) != 0);
    for (auto& [bit, box] : StyleChecks)
        box->setChecked((ws.Style & bit) != 0);
    for (auto& [bit, box] : ExStyleChecks)
        box->setChecked((ws.ExStyle & bit) != 0);
    EDT_Jump1Desc->setText(QText(ws.Jump1Text));
    EDT_Jump1URL->setText(QText(ws.Jump1Url));
    EDT_Jump2Desc->setText(QText(ws.Jump2Text));
    EDT_Jump2URL->setText(QText(ws.Jump2Url));
    EDT_WinTOCURL->setText(QText(ws.TocUrl));
    EDT_WinIndexURL->setText(QText(ws.IndexUrl));
    EDT_WinDefTopicURL->setText(QText(ws.DefaultTopic));
    EDT_WinHomeURL->setText(QText(ws.HomeUrl));
    ApplyDependencies();
}

// Copies the controls into an existing definition. Disabled and hidden controls are read too, so a
// jump address typed earlier is kept while its button is switched off.
void TFRM_HTMLHelpHHPEditor::StoreWindowSettings(const AnsiString& name)
{
    const int index = FWindows().IndexOf(name);
    if (index < 0) {
        Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                       Ansi("Niestety definicja takiego okna nie istnieje. Nie można zapisać bieżących ustawień!"));
        return;
    }
    // A reference into the project's list, so the assignments below change the stored definition
    // directly.
    THHWindowSettings& ws = FWindows()[index];
    ws.Caption = AText(EDT_WindowTitle->text());
    ws.SetRect(SPN_LeftWinPos->value(), SPN_TopWinPos->value(), SPN_WinWidth->value(), SPN_WinHeight->value());
    ws.RememberPosition = CHK_RememberWinPos->isChecked();
    // Turns the selected text back into its kTabNames number, the reverse of the lookup in
    // ShowWindowSettings. "Ulubione" gives 3 even when it is the third entry of the list; an empty
    // selection gives 0.
    int defaultTab = 0;
    for (int i = 0; i < 4; ++i)
        if (LST_DefTabNaviPane->currentText() == U(kTabNames[i]))
            defaultTab = i;
    // A combo box with no selection has index -1, which would become 255 in the 8-bit cast, so it
    // is raised to 0 first.
    ws.SetNavPane(CHK_NaviPaneOn->isChecked(), SPN_NaviPaneWidth->value(), CHK_NaviPaneClosed->isChecked(),
                  CHK_AutoSyncNaviPane->isChecked(), CHK_AutoHideShowNaviPane->isChecked(),
                  static_cast<std::uint8_t>(std::max(0, LST_TabPosition->currentIndex())), CHK_HideToolbar->isChecked(),
                  CHK_HideToolbarText->isChecked(), static_cast<std::uint8_t>(defaultTab),
                  CHK_ShowSearchTab->isChecked(), CHK_SearchTabAdv->isChecked(), CHK_FavoritesTab->isChecked());
    // The mask is rebuilt from zero, so unticked boxes lose their bit. Bits with no check box in
    // the table are dropped as well: ticking only 0x2 and 0x20 stores 0x22.
    ws.Buttons = 0;
    for (auto& [bit, box] : ButtonChecks)
        if (box->isChecked())
            ws.Buttons |= bit;
    // The map's keys are 32 bits wide and the field takes 16, hence the cast. It loses nothing as
    // long as the style table stays within 0xFFFF.
    ws.Style = 0;
    for (auto& [bit, box] : StyleChecks)
        if (box->isChecked())
            ws.Style = static_cast<std::uint16_t>(ws.Style | bit);
    ws.ExStyle = 0;
    for (auto& [bit, box] : ExStyleChecks)
        if (box->isChecked())
            ws.ExStyle = static_cast<std::uint16_t>(ws.ExStyle | bit);
    ws.Jump1Text = AText(EDT_Jump1Desc->text());
    ws.Jump1Url = AText(EDT_Jump1URL->text());
    ws.Jump2Text = AText(EDT_Jump2Desc->text());
    ws.Jump2Url = AText(EDT_Jump2URL->text());
    ws.TocUrl = AText(EDT_WinTOCURL->text());
    ws.IndexUrl = AText(EDT_WinIndexURL->text());
    ws.DefaultTopic = AText(EDT_WinDefTopicURL->text());
    ws.HomeUrl = AText(EDT_WinHomeURL->text());
    SetModified();
}

// Adds a definition and opens it for editing. The current window is stored first, then the new
// name goes into the list box and the project, and its defaults are shown.
void TFRM_HTMLHelpHHPEditor::BTN_AddWindowClick()
{
    AnsiString name;
    // Cancelling and confirming an empty name both end here, before anything has been changed.
    if (!Pickers.AskText(Ansi("Nazwa okna"), Ansi("Podaj nazwę nowego okna"), name) || name.empty())
        return;
    // Names are compared without regard to case, so "main" is refused when "Main" exists.
    for (int i = 0; i < LST_Windows->count(); ++i)
        if (LST_Windows->itemText(i).compare(QText(name), Qt::CaseInsensitive) == 0) {
            Ui.ShowMessage(THelpCompileUi::MessageKind::Warning, Ansi("Uwaga!"),
                           Ansi("Okno o takiej nazwie już istnieje! Podaj inną nazwę."));
            return;
        }
    // The controls may hold unsaved edits of the window selected so far. They are stored while its
    // name is still the current text, because the new window takes over the same controls.
    if (LST_Windows->currentIndex() >= 0)
        StoreWindowSettings(AText(LST_Windows->currentText()));
    LST_Windows->addItem(QText(name));
    LST_Windows->setCurrentIndex(LST_Windows->count() - 1);
    // The pages are disabled after the last window has been deleted, so the first one added has to
    // enable them again.
    TAB_Pages->setEnabled(true);
    CollapseWindowPanels();
    // Must come before ShowWindowSettings, which looks the name up and would otherwise warn that
    // the definition does not exist.
    FWindows().Add(name);
    ShowWindowSettings(name);
    SetModified();
}

// Deletes the selected definition after a confirmation, then shows the first remaining one. The
// controls are not stored beforehand, since their contents belong to the window being deleted.
void TFRM_HTMLHelpHHPEditor::BTN_DelWindowClick()
{
    if (LST_Windows->currentIndex() < 0)
        return;
    // Copied now, because the current text changes once the entry is removed from the list box.
    const AnsiString name = AText(LST_Windows->currentText());
    if (!Ui.AskYesNo(Ansi("Czy na pewno chcesz usunąć definicję okna \"") + name + "\""))
        return;
    FWindows().Delete(name);
    LST_Windows->removeItem(LST_Windows->currentIndex());
    CollapseWindowPanels();
    if (LST_Windows->count() > 0) {
        // Entry 0 exists here because the count was checked; its settings replace those of the
        // deleted window in the controls.
        LST_Windows->setCurrentIndex(0);
        ShowWindowSettings(AText(LST_Windows->currentText()));
    } else {
        // With no definition left there is nothing the fields could be stored to, so the pages
        // stay locked until BTN_AddWindowClick runs.
        TAB_Pages->setEnabled(false);
    }
    SetModified();
}

// Lets the user set position, size and pane width by moving a sample window. The result goes into
// the controls only; the definition takes it over when StoreWindowSettings runs.
void TFRM_HTMLHelpHHPEditor::BTN_WinAutosizerClick()
{
    TFRM_HTMLHelpWindowAutosizer sizer(this);
    // Has to come before ShowPane, which works out the topic pane from the dialog's width: 500
    // with a pane of 150 leaves 350.
    sizer.setGeometry(SPN_LeftWinPos->value(), SPN_TopWinPos->value(), SPN_WinWidth->value(), SPN_WinHeight->value());
    sizer.ShowPane(CHK_NaviPaneOn->isChecked(), SPN_NaviPaneWidth->value());
    if (platform::RunModal(sizer) != QDialog::Accepted)
        return;
    // Read as a frameless rectangle, matching the setGeometry call above, so the frame's thickness
    // is not added to the size on repeated use.
    const QRect g = sizer.geometry();
    // A window dragged past the left or top edge of the main screen has negative coordinates,
    // while the fields start at 0; a left edge of -40 is stored as 0.
    SPN_LeftWinPos->setValue(std::max(0, g.left()));
    SPN_TopWinPos->setValue(std::max(0, g.top()));
    SPN_WinWidth->setValue(g.width());
    SPN_WinHeight->setValue(g.height());
    // A hidden pane has no width chosen by the user, so the earlier setting is kept in that case.
    if (CHK_NaviPaneOn->isChecked())
        SPN_NaviPaneWidth->setValue(sizer.PaneWidth());
    SetModified();
}

} // namespace htmlhelp
