// The bottom panel (TDownPanels_Frame): one frame in the main window's tool window "TBT_DownPanels"
// with seven pages (publishing, terminal, search reports, link check, syntax check, project
// integrity, help), one shown at a time, chosen by the tab strip along its bottom edge. Each page
// comes from the panel that owns it; a page no panel supplies has no tab.
#pragma once

#include <functional>

#include <QWidget>

class QActionGroup;
class QStackedWidget;
class QToolBar;
class QAction;

namespace app {
class TMainFormx;
}

namespace panels::ui {

enum TDownPanelTab { tabFTP = 0, tabTerminal = 1, tabSearch = 2, tabLinks = 3, tabSyntax = 4, tabIntegrity = 5, tabHelp = 6 };

class TDownPanels_Frame : public QWidget {
public:
    explicit TDownPanels_Frame(QWidget* parent = nullptr);
    ~TDownPanels_Frame() override;

    // Shows that page; an index outside 0-6 is only remembered.
    void ShowTab(int index);
    QWidget* Page(int index) const;
    int ActiveTab = 0;

    QToolBar* TBToolbar2 = nullptr;
    QAction* Tabs[7] = {};

private:
    void LoadSettings();
    void SaveSettings();
    QStackedWidget* pages_ = nullptr;
    QWidget* pageWidgets_[7] = {};
};

// A page of the frame: made with the frame, parented by it.
using TDownPanelPageFactory = std::function<QWidget*(TDownPanels_Frame& frame)>;
void RegisterDownPanelPage(int index, TDownPanelPageFactory factory);

// The one frame, nullptr while none exists.
TDownPanels_Frame* DownPanels();

// Registers the frame as the panel of its tool window (before the main window is made).
void RegisterDownPanels();

// The main window the panel pages show themselves in (set by the program once it exists).
void SetDownPanelsWindow(app::TMainFormx* window);
app::TMainFormx* DownPanelsWindow();

// Makes the tool window visible (creating the frame when needed) and shows the page.
TDownPanels_Frame* ShowBottomPanelPage(int index);

} // namespace panels::ui
