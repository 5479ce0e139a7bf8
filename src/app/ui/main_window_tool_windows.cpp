// The tool windows (TMainFormx): a dock per registered panel, the left and right resource panels
// made of the page windows tabbed on each side, the show commands, and sending a page window home
// when it is closed.
#include "app/ui/main_window.h"
#include "app/ui/main_window_shared.h"
#include "editor/ui/editor_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

#include "app/interface_language.h"
#include "app/ui/tool_windows.h"
#include "editor/ui/editor_widget.h"
#include "foundation/settings_store.h"
#include "platform/ui/modal_runner.h"

namespace app {

namespace {

// The scroll area a panel sits in inside its tool window.
constexpr const char* kPanelScrollerName = "PanelScroller";

// Scrolls its panel up and down only: it keeps the panel's least width (with room for the
// scroll bar), while its height may go below the panel's.
class TPanelScroller : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize minimumSizeHint() const override {
        QSize least = QScrollArea::minimumSizeHint();
        if (const QWidget* panel = widget()) {
            const int width = std::max(panel->minimumSizeHint().width(), panel->minimumWidth());
            least.setWidth(std::max(least.width(), width + verticalScrollBar()->sizeHint().width()));
        }
        return least;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The panel's least width changed (other texts, other controls): the tool window follows.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
};

Qt::DockWidgetArea AreaOf(TToolWindowSide side) {
    switch (side) {
    case TToolWindowSide::Left:
        return Qt::LeftDockWidgetArea;
    case TToolWindowSide::Right:
        return Qt::RightDockWidgetArea;
    case TToolWindowSide::Bottom:
        break;
    }
    return Qt::BottomDockWidgetArea;
}

bool IsPage(const TToolWindowDef& def) {
    return def.page >= 0;
}

// A page window's close button docks it back into its page instead of hiding it.
class TPageCloseFilter : public QObject {
public:
    TPageCloseFilter(QMainWindow* window, Qt::DockWidgetArea home) : QObject(window), window_(window), home_(home) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Close) return QObject::eventFilter(watched, event);
        auto* dock = static_cast<QDockWidget*>(watched);
        event->ignore();
        dock->setFloating(false);
        window_->addDockWidget(home_, dock);
        dock->show();
        dock->raise();
        return true;
    }

private:
    QMainWindow* window_;
    Qt::DockWidgetArea home_;
};

// Makes the frame; the first time ever, the window is placed and sized as designed.
void CreateFrame(QMainWindow* window, QDockWidget* dock, const TPanelFactory& panel) {
    if (dock->widget() || !panel.create) return;
    QWidget* frame = panel.create(dock);
    if (!frame) return;
    SetPanelFrame(dock, frame);
    const TToolWindowDef* def = FindToolWindowDef(dock->objectName().toStdString());
    if (!def || !*def->frameName) return;
    const std::string section = "Windows\\" + std::string(def->frameName);
    if (!foundation::ReadSettingBool(section, "FirstTime", true)) return;
    foundation::WriteSettingBool(section, "FirstTime", false);
    if (def->firstFloats) {
        // Floating, it opens over the window as the forms do.
        dock->setFloating(true);
        dock->resize(def->firstWidth, def->firstHeight);
        platform::CentreOverOwner(*dock);
    } else if (def->firstWidth > 0) {
        dock->setFloating(false);
        window->resizeDocks({dock}, {def->firstWidth}, Qt::Horizontal);
        window->resizeDocks({dock}, {def->firstHeight}, Qt::Vertical);
    }
}

// Whether the window, laid out with what it shows now, fits the screen's work area.
bool FitsScreen(QMainWindow* window, const QSize& room, const QSize& frame) {
    window->layout()->activate();
    const QSize need = window->layout()->totalMinimumSize() + frame;
    return need.width() <= room.width() && need.height() <= room.height();
}

// The window manager's frame around the client area: the title bar above it.
QMargins FrameMargins(const QWidget* window) {
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    return QMargins(std::max(0, inner.left() - outer.left()), std::max(0, inner.top() - outer.top()),
                    std::max(0, outer.right() - inner.right()), std::max(0, outer.bottom() - inner.bottom()));
}

} // namespace

QWidget* PanelFrame(const QDockWidget* dock) {
    if (!dock) return nullptr;
    if (auto* scroller = qobject_cast<QScrollArea*>(dock->widget()); scroller && scroller->objectName() == kPanelScrollerName)
        return scroller->widget();
    return dock->widget();
}

void SetPanelFrame(QDockWidget* dock, QWidget* frame) {
    // The tool window may be made lower than the panel's own least height (the panel then
    // scrolls), so that the tool windows shown together never hold the main window larger
    // than the screen.
    auto* scroller = new TPanelScroller(dock);
    scroller->setObjectName(kPanelScrollerName);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidgetResizable(true);
    scroller->setWidget(frame);
    dock->setWidget(scroller);
}

// The window never grows past its screen's work area: a tool window whose size would push it
// past (the one just shown first, then the others, the last made first) shares a tab with a
// shown tool window of its side, or floats when there is none; the window is then made no
// larger than the work area (a maximized one: the work area) and moved into it. Where even
// its least size is larger, its top-left corner (the title bar) stays on the screen.
bool FitWindowToScreen(QMainWindow* window, QDockWidget* shown) {
    QScreen* screen = window->screen();
    if (!screen || window->isFullScreen() || window->isMinimized() || !window->layout() || !window->isVisible()) return false;
    const QRect area = screen->availableGeometry();
    const QSize room = area.size();
    const QMargins margins = FrameMargins(window);
    const QSize frame(margins.left() + margins.right(), margins.top() + margins.bottom());
    // A maximized window is placed by the window manager, whose frame may not be known yet
    // as it resizes: only one that grew larger than the work area is made smaller.
    const bool maximized = window->isMaximized();
    const bool inside = maximized ? window->width() <= room.width() && window->height() <= room.height()
                                  : area.contains(window->frameGeometry());
    if (inside && FitsScreen(window, room, frame)) return false;
    bool changed = false;
    QList<QDockWidget*> docks = window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    std::reverse(docks.begin(), docks.end());
    if (shown) {
        docks.removeAll(shown);
        docks.prepend(shown);
    }
    auto docked = [window](QDockWidget* d) { return !d->isFloating() && !d->isHidden() && window->dockWidgetArea(d) != Qt::NoDockWidgetArea; };
    for (QDockWidget* dock : docks) {
        if (FitsScreen(window, room, frame)) break;
        if (!docked(dock)) continue;
        const Qt::DockWidgetArea side = window->dockWidgetArea(dock);
        for (QDockWidget* other : docks) {
            if (other == dock || !docked(other) || window->dockWidgetArea(other) != side ||
                window->tabifiedDockWidgets(other).contains(dock))
                continue;
            window->tabifyDockWidget(other, dock);
            dock->raise();
            changed = true;
            break;
        }
        if (!FitsScreen(window, room, frame)) {
            dock->setFloating(true);
            changed = true;
        }
    }
    if (maximized && inside) return changed;
    // Where the client area may lie for the frame to stay within the work area.
    const QRect inner = area.marginsRemoved(margins);
    QRect placed = maximized ? inner : QRect(window->geometry().topLeft(), window->size().boundedTo(inner.size()));
    placed.setSize(placed.size().expandedTo(window->layout()->totalMinimumSize()).expandedTo(window->minimumSize()));
    if (placed.right() > inner.right()) placed.moveRight(inner.right());
    if (placed.bottom() > inner.bottom()) placed.moveBottom(inner.bottom());
    if (placed.left() < inner.left()) placed.moveLeft(inner.left());
    if (placed.top() < inner.top()) placed.moveTop(inner.top());
    if (placed != window->geometry()) {
        window->setGeometry(placed);
        changed = true;
    }
    return changed;
}

QRect RestoredWindowGeometry(const QRect& normal, const QRect& saved, const QRect& area, const QSize& usable) {
    if (!area.isValid()) return normal;
    QRect placed = normal;
    if (saved.isValid() && saved.size() != area.size()) {
        const double sx = double(area.width()) / saved.width(), sy = double(area.height()) / saved.height();
        placed = QRect(area.left() + qRound((normal.left() - saved.left()) * sx),
                       area.top() + qRound((normal.top() - saved.top()) * sy), qRound(normal.width() * sx),
                       qRound(normal.height() * sy));
    }
    placed.setSize(placed.size().expandedTo(usable).boundedTo(area.size()));
    if (placed.right() > area.right()) placed.moveRight(area.right());
    if (placed.bottom() > area.bottom()) placed.moveBottom(area.bottom());
    if (placed.left() < area.left()) placed.moveLeft(area.left());
    if (placed.top() < area.top()) placed.moveTop(area.top());
    return placed;
}

void TMainFormx::FitToScreenLater(QDockWidget* shown, bool grown) {
    // Asked by a command (not by a resize): the window may take a few more steps to settle.
    if (!grown) fitSteps_ = 0;
    if (fitting_ || fitSteps_ >= kMaxFitSteps) return;
    if (shown) fitShown_ = shown;
    if (fitQueued_) return;
    fitQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        const QPointer<QDockWidget> shown = fitShown_;
        fitShown_.clear();
        fitting_ = true;
        const bool changed = FitWindowToScreen(this, shown);
        fitting_ = false;
        // What the fit changed comes back as resize events; a window manager that keeps
        // answering with another size does not make it go on for ever.
        fitSteps_ = changed ? fitSteps_ + 1 : 0;
    });
}

QDockWidget* TMainFormx::ToolWindow(const std::string& name) const {
    const auto it = toolWindows_.find(name);
    return it == toolWindows_.end() ? nullptr : it->second;
}

void TMainFormx::CreateToolWindows() {
    std::map<TToolWindowSide, QDockWidget*> firstPage;
    for (const TToolWindowDef& def : ToolWindowDefs()) {
        const TPanelFactory* panel = FindPanel(def.name);
        if (!panel) continue;
        auto* dock = new QDockWidget(TrText("TMainFormx", def.caption), this);
        dock->setObjectName(def.name);
        dock->setMinimumSize(def.minWidth, def.minHeight);
        const Qt::DockWidgetArea home = AreaOf(def.side);
        // The bottom panel stays out of the side docks; everything stays out of the top.
        dock->setAllowedAreas(def.side == TToolWindowSide::Bottom && def.freeWhenHidden == false
                                  ? Qt::BottomDockWidgetArea
                                  : Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
        addDockWidget(home, dock);
        toolWindows_[def.name] = dock;
        const std::string name = def.name;
        const bool page = IsPage(def);
        const bool freeWhenHidden = def.freeWhenHidden;
        if (page) {
            if (QDockWidget* first = firstPage[def.side])
                tabifyDockWidget(first, dock);
            else
                firstPage[def.side] = dock;
            dock->installEventFilter(new TPageCloseFilter(this, home));
            // In its own page it has no close button; floating or elsewhere it does.
            auto features = [dock, this, home] {
                QDockWidget::DockWidgetFeatures f = QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
                if (dock->isFloating() || dockWidgetArea(dock) != home) f |= QDockWidget::DockWidgetClosable;
                dock->setFeatures(f);
            };
            features();
            connect(dock, &QDockWidget::topLevelChanged, this, features);
            connect(dock, &QDockWidget::dockLocationChanged, this, features);
        } else {
            dock->hide();
        }
        // The frame is made when the window first shows; some are freed when it hides.
        connect(dock, &QDockWidget::visibilityChanged, this, [this, dock, name, freeWhenHidden](bool visible) {
            const TPanelFactory* p = FindPanel(name);
            if (visible && p) CreateFrame(this, dock, *p);
            if (!visible && freeWhenHidden && dock->isHidden() && dock->widget()) {
                QWidget* holder = dock->widget();
                dock->setWidget(nullptr);
                holder->deleteLater();
            }
            const TToolWindowDef* d = FindToolWindowDef(name);
            if (d && !IsPage(*d) && *d->showAction)
                if (QAction* a = Action(d->showAction)) a->setChecked(!dock->isHidden());
        });

        if (name == "TBT_DownPanels") {
            // A bottom panel docked taller than 700 pixels gets 600.
            auto limit = [this, dock] {
                if (dock->height() <= 700) return;
                if (dock->isFloating())
                    dock->resize(dock->width(), 600);
                else
                    resizeDocks({dock}, {600}, Qt::Vertical);
            };
            connect(dock, &QDockWidget::dockLocationChanged, this, limit);
            connect(dock, &QDockWidget::topLevelChanged, this, limit);
        }
        if (*def.showAction) {
            if (page) {
                const char* panelAction = def.side == TToolWindowSide::Left ? "MainMenu_PlikiPanel" : "MainMenu_PlikiPanelRight";
                handlers_[def.showAction] = [this, dock, name, panelAction] {
                    const TPanelFactory* p = FindPanel(name);
                    if (p) CreateFrame(this, dock, *p);
                    // With its resource panel hidden a docked page window comes up floating.
                    QAction* panel = Action(panelAction);
                    if (panel && !panel->isChecked() && !dock->isFloating()) dock->setFloating(true);
                    dock->show();
                    dock->raise();
                    FitToScreenLater(dock);
                    QWidget* target = PanelFrame(dock);
                    if (p && p->focusTarget && target) target = p->focusTarget(target);
                    if (target && target->focusPolicy() != Qt::NoFocus) target->setFocus();
                };
            } else {
                // Shown exactly while its command is checked.
                handlers_[def.showAction] = [this, dock, name] {
                    QAction* a = Action(FindToolWindowDef(name)->showAction);
                    const TPanelFactory* p = FindPanel(name);
                    const bool show = a && a->isChecked();
                    // Placed before it shows, so that showing does not undo the placing.
                    if (show && p) CreateFrame(this, dock, *p);
                    dock->setVisible(show);
                    if (a) a->setChecked(show);
                    // Checked once the window has laid the panel out.
                    if (show) FitToScreenLater(dock);
                    if (dock->isVisible()) dock->raise();
                };
            }
        }
    }
    // The resource panels: every page window docked on that side shows or hides together.
    for (const auto& [side, actionName] : {std::pair{TToolWindowSide::Left, "MainMenu_PlikiPanel"},
                                           std::pair{TToolWindowSide::Right, "MainMenu_PlikiPanelRight"}}) {
        if (!firstPage.count(side)) continue;
        const TToolWindowSide s = side;
        handlers_[actionName] = [this, s, name = std::string(actionName)] {
            const bool show = Action(name)->isChecked();
            for (const TToolWindowDef& def : ToolWindowDefs()) {
                QDockWidget* dock = ToolWindow(def.name);
                if (!dock || !IsPage(def) || def.side != s || dock->isFloating()) continue;
                dock->setVisible(show);
            }
            if (show) FitToScreenLater();
        };
    }
    SyncPanelChecks();
}

void TMainFormx::SyncPanelChecks() {
    for (const auto& [side, actionName] : {std::pair{TToolWindowSide::Left, "MainMenu_PlikiPanel"},
                                           std::pair{TToolWindowSide::Right, "MainMenu_PlikiPanelRight"}}) {
        bool shown = false;
        for (const TToolWindowDef& def : ToolWindowDefs()) {
            QDockWidget* dock = ToolWindow(def.name);
            if (dock && IsPage(def) && def.side == side && !dock->isFloating() && !dock->isHidden()) shown = true;
        }
        if (QAction* a = Action(actionName)) a->setChecked(shown);
    }
    for (const TToolWindowDef& def : ToolWindowDefs()) {
        QDockWidget* dock = ToolWindow(def.name);
        if (dock && !IsPage(def) && *def.showAction)
            if (QAction* a = Action(def.showAction)) a->setChecked(!dock->isHidden());
    }
}

} // namespace app
