// The bottom panel (TDownPanels_Frame).
#include "panels/ui/bottom_panel.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QFont>
#include <QPointer>
#include <QStackedWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <map>

#include "app/ui/main_window.h"
#include "app/ui/tool_windows.h"
#include "foundation/settings_store.h"

namespace panels::ui {

namespace {

// The item and page strings become Qt object names, while the two captions are UTF-8 text for the
// user and go through QString::fromUtf8.
struct TTabDef {
    const char* item;
    const char* caption;
    const char* page;
    const char* pageCaption;
};
// A row's position is the page index used by TDownPanelTab, Tabs, pageWidgets_ and the stored
// setting, so a reordering here changes which page a saved index brings up.
const TTabDef kTabs[7] = {
    {"TAB_FTP", "Publikowanie", "OBAR_FileTransfer", "Operacje publikowania"},
    {"TAB_Terminal", "Terminal", "OBAR_Terminal", "Terminal"},
    {"TAB_Search", "Wyszukiwanie", "OBAR_ExtSzuk", "Raporty wyszukiwania"},
    {"TAB_Links", "Odsyłacze", "OBAR_LinksVer", "Poprawność odsyłaczy"},
    {"TAB_Syntax", "Składnia", "OBAR_SyntaxCheck", "Poprawność składni"},
    {"TAB_Integrity", "Spójność", "OBAR_ProjectConsit", "Spójność projektu"},
    {"TAB_Help", "Pomoc", "OBAR_Help", "Dokumentacja"},
};

// The frame's constructor reads this map once, so a factory registered later takes effect only in
// the next frame that is made.
std::map<int, TDownPanelPageFactory>& Factories() {
    static std::map<int, TDownPanelPageFactory> factories;
    return factories;
}

QPointer<TDownPanels_Frame>& Instance() {
    static QPointer<TDownPanels_Frame> frame;
    return frame;
}

QPointer<app::TMainFormx>& Window() {
    static QPointer<app::TMainFormx> window;
    return window;
}

constexpr const char* kToolWindow = "TBT_DownPanels";

} // namespace

TDownPanels_Frame::TDownPanels_Frame(QWidget* parent) : QWidget(parent) {
    setObjectName("TDownPanels_Frame");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    pages_ = new QStackedWidget(this);
    layout->addWidget(pages_, 1);
    TBToolbar2 = new QToolBar(this);
    TBToolbar2->setObjectName("TBToolbar2");
    TBToolbar2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(TBToolbar2);
    auto* group = new QActionGroup(this);
    group->setExclusive(true);
    for (int i = 0; i < 7; ++i) {
        // The factory runs before Instance() is set to this frame, so a page under construction
        // must use the reference it receives and not DownPanels().
        const auto factory = Factories().find(i);
        QWidget* page = factory != Factories().end() ? factory->second(*this) : nullptr;
        QAction* tab = TBToolbar2->addAction(QString::fromUtf8(kTabs[i].caption));
        tab->setObjectName(kTabs[i].item);
        tab->setCheckable(true);
        group->addAction(tab);
        Tabs[i] = tab;
        // The action is hidden but stays in Tabs, which keeps the indices aligned and spares
        // ShowTab a null check in its loop.
        if (!page) {
            tab->setVisible(false);
            continue;
        }
        page->setObjectName(kTabs[i].page);
        page->setWindowTitle(QString::fromUtf8(kTabs[i].pageCaption));
        pages_->addWidget(page);
        pageWidgets_[i] = page;
        connect(tab, &QAction::triggered, this, [this, i] { ShowTab(i); });
    }
    Instance() = this;
    LoadSettings();
}

// An exception leaving a destructor would end the program, so a failed save is dropped. Instance()
// is cleared only if it still names this frame, since a newer frame may have taken its place.
TDownPanels_Frame::~TDownPanels_Frame() {
    try {
        SaveSettings();
    } catch (...) {
    }
    if (Instance() == this) Instance() = nullptr;
}

QWidget* TDownPanels_Frame::Page(int index) const {
    return index >= 0 && index < 7 ? pageWidgets_[index] : nullptr;
}

// Bold marks the current tab, so it is first taken off the whole strip. With index 9 no page
// changes, yet ActiveTab becomes 9 and SaveSettings writes it.
void TDownPanels_Frame::ShowTab(int index) {
    for (QAction* tab : Tabs) {
        QFont font = tab->font();
        font.setBold(false);
        tab->setFont(font);
    }
    if (index >= 0 && index < 7 && pageWidgets_[index]) {
        pages_->setCurrentWidget(pageWidgets_[index]);
        QFont font = Tabs[index]->font();
        font.setBold(true);
        Tabs[index]->setFont(font);
        Tabs[index]->setChecked(true);
    }
    ActiveTab = index;
}

// With 3 stored and only pages 0 and 1 present, ShowTab(0) brings page 0 to the front, then
// ShowTab(3) finds no page and just sets ActiveTab to 3, which is saved again later.
void TDownPanels_Frame::LoadSettings() {
    const int stored = foundation::ReadSettingInteger("Main", "DownPanelActiveGroupIndex", 0);
    // A page that is not there leaves the first page there is in front; the value is kept.
    for (int i = 0; i < 7; ++i)
        if (pageWidgets_[i]) {
            ShowTab(i);
            break;
        }
    ShowTab(stored);
}

void TDownPanels_Frame::SaveSettings() {
    foundation::WriteSettingInteger("Main", "DownPanelActiveGroupIndex", ActiveTab);
}

// A second registration for the same index replaces the first.
void RegisterDownPanelPage(int index, TDownPanelPageFactory factory) {
    Factories()[index] = std::move(factory);
}

TDownPanels_Frame* DownPanels() {
    return Instance();
}

void RegisterDownPanels() {
    app::TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* { return new TDownPanels_Frame(parent); };
    app::RegisterPanel(kToolWindow, std::move(factory));
}

void SetDownPanelsWindow(app::TMainFormx* window) {
    Window() = window;
}

app::TMainFormx* DownPanelsWindow() {
    return Window();
}

// Without a main window or its dock nothing is shown, and the result is whatever frame exists,
// possibly nullptr.
TDownPanels_Frame* ShowBottomPanelPage(int index) {
    app::TMainFormx* window = Window();
    QDockWidget* dock = window ? window->ToolWindow(kToolWindow) : nullptr;
    if (!dock) return DownPanels();
    if (QAction* action = window->Action("MMNU_View_Bottom")) action->setChecked(true);
    // Showing the tool window makes its frame.
    dock->show();
    dock->raise();
    // If showing the dock has not produced a frame, one is made here, so that DownPanels() below
    // finds it.
    if (!dock->widget()) {
        app::SetPanelFrame(dock, new TDownPanels_Frame(dock));
    }
    TDownPanels_Frame* frame = DownPanels();
    if (frame) frame->ShowTab(index);
    return frame;
}

} // namespace panels::ui
