// Inner-edge sizing of docked tool windows.
#include "foundation/ui/resizeable_tool_window.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QRubberBand>

namespace foundation {

// The far edges take the last 4 pixels and the near ones 2 on either side of zero: in a 300 pixel
// wide window docked left, x from 296 to 300 gives teRight. Each dock area offers two edges, the
// one facing the document and one along the dock.
TToolWindowEdge ToolWindowEdgeAt(QPoint at, QSize client, Qt::DockWidgetArea area, bool fullSize) {
    if (area == Qt::NoDockWidgetArea) return teNone;
    const int x = at.x(), y = at.y(), w = client.width(), h = client.height();
    TToolWindowEdge edge = teNone;
    // In the order top, bottom, left, right: a later hit replaces an earlier one.
    if (y >= -2 && y <= 2 && area == Qt::BottomDockWidgetArea) edge = teTop;
    if (y >= h - 4 && y <= h && area != Qt::BottomDockWidgetArea) edge = teBottom;
    if (x >= -2 && x <= 2 && area == Qt::RightDockWidgetArea) edge = teLeft;
    if (x >= w - 4 && x <= w && area != Qt::RightDockWidgetArea) edge = teRight;
    // For a window docked at the bottom this drops left and right and keeps the top edge, which
    // changes the thickness of the dock.
    if (fullSize) {
        const bool horizontalDock = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
        const bool alongDock = horizontalDock ? (edge == teLeft || edge == teRight) : (edge == teTop || edge == teBottom);
        if (alongDock) edge = teNone;
    }
    return edge;
}

// Minimum and maximum pairs of 50/0, 80/400 and 60/300 give 80/300; the 0 is passed over because
// it stands for no maximum.
TSizeLimits RowLimits(const std::vector<TSizeLimits>& windows) {
    TSizeLimits row;
    for (const TSizeLimits& w : windows) {
        row.minimum = std::max(row.minimum, w.minimum);
        if (w.maximum > 0 && (row.maximum == 0 || w.maximum < row.maximum)) row.maximum = w.maximum;
    }
    return row;
}

// At the near side a start size of 200, pressed at 500 and now at 470, gives 230; at the far side
// the same move gives 170. The maximum is applied last, so it wins over a larger minimum.
int DraggedSize(int startSize, int startPos, int currentPos, bool nearSide, const TSizeLimits& limits) {
    int size = startSize + (nearSide ? startPos - currentPos : currentPos - startPos);
    size = std::max(size, limits.minimum);
    if (limits.maximum > 0) size = std::min(size, limits.maximum);
    return size;
}

TTBResizeableToolWindow::TTBResizeableToolWindow(const QString& title, QMainWindow* window)
    : QDockWidget(title, window), window_(window) {
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over an edge before the press.
    setMouseTracking(true);
    connect(this, &QDockWidget::dockLocationChanged, this, [this] { AdjustClientArea(); });
    connect(this, &QDockWidget::topLevelChanged, this, [this] { AdjustClientArea(); });
}

Qt::DockWidgetArea TTBResizeableToolWindow::CurrentDock() const {
    if (!window_ || isFloating()) return Qt::NoDockWidgetArea;
    // The const_cast is there because QMainWindow::dockWidgetArea takes a pointer to a non-const
    // dock widget.
    return window_->dockWidgetArea(const_cast<TTBResizeableToolWindow*>(this));
}

std::vector<TTBResizeableToolWindow*> TTBResizeableToolWindow::RowWindows() const {
    std::vector<TTBResizeableToolWindow*> row;
    if (!window_) return row;
    const Qt::DockWidgetArea area = CurrentDock();
    for (auto* w : window_->findChildren<TTBResizeableToolWindow*>()) {
        // A floating window reports no dock area, so it is left out of the row of a docked one;
        // hidden windows are left out too and so neither limit nor receive a row size.
        if (w->CurrentDock() == area && !w->isHidden()) row.push_back(w);
    }
    return row;
}

// A 2-pixel strip stays free on the edge that faces the document area.
void TTBResizeableToolWindow::AdjustClientArea() {
    // The margins are given as left, top, right, bottom and free the same two edges that
    // ToolWindowEdgeAt offers for the area: at the bottom dock the top and the right.
    switch (CurrentDock()) {
    case Qt::NoDockWidgetArea: setContentsMargins(0, 0, 0, 0); break;
    case Qt::BottomDockWidgetArea: setContentsMargins(0, 2, 2, 0); break;
    case Qt::RightDockWidgetArea: setContentsMargins(2, 0, 0, 2); break;
    default: setContentsMargins(0, 0, 2, 2); break;
    }
}

bool TTBResizeableToolWindow::event(QEvent* e) {
    // The edges come before the dock's own handling of presses (it drags by its title).
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(e);
        // While sizing, a press of whichever button goes to mousePressEvent, which cancels;
        // otherwise only a left press on an edge is taken from the dock.
        if (sizing_ || (mouse->button() == Qt::LeftButton &&
                        ToolWindowEdgeAt(mouse->position().toPoint(), size(), CurrentDock(), FullSize) != teNone)) {
            mousePressEvent(mouse);
            return true;
        }
        break;
    }
    case QEvent::MouseMove:
        if (sizing_) {
            mouseMoveEvent(static_cast<QMouseEvent*>(e));
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (sizing_) {
            mouseReleaseEvent(static_cast<QMouseEvent*>(e));
            return true;
        }
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Keys are swallowed while sizing. The release of the Escape that ended it comes when
        // sizing_ is already empty and takes the normal way.
        if (sizing_) {
            if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) EndSizing(false);
            return true;
        }
        break;
    default:
        break;
    }
    if (e->type() == QEvent::HoverMove || e->type() == QEvent::MouseMove) {
        if (!sizing_) {
            // Hover and mouse events both derive from QSinglePointEvent, so one cast serves the
            // two types tested above.
            const QPoint at = static_cast<QSinglePointEvent*>(e)->position().toPoint();
            switch (ToolWindowEdgeAt(at, size(), CurrentDock(), FullSize)) {
            case teTop:
            case teBottom: setCursor(Qt::SplitVCursor); break;
            case teLeft:
            case teRight: setCursor(Qt::SplitHCursor); break;
            default: unsetCursor(); break;
            }
        }
    }
    return QDockWidget::event(e);
}

void TTBResizeableToolWindow::mousePressEvent(QMouseEvent* e) {
    if (sizing_) {
        EndSizing(false);  // another press ends the sizing without applying it
        return;
    }
    const TToolWindowEdge edge =
        e->button() == Qt::LeftButton ? ToolWindowEdgeAt(e->position().toPoint(), size(), CurrentDock(), FullSize) : teNone;
    if (edge == teNone) {
        QDockWidget::mousePressEvent(e);
        return;
    }
    Sizing s;
    s.edge = edge;
    s.vertical = edge == teTop || edge == teBottom;
    s.nearSide = edge == teTop || edge == teLeft;
    const Qt::DockWidgetArea area = CurrentDock();
    const bool horizontalDock = area == Qt::TopDockWidgetArea || area == Qt::BottomDockWidgetArea;
    // True when the drag changes the thickness of the dock. The top edge at the bottom dock is
    // vertical in a horizontal dock, so the whole row is sized; the bottom edge at the left dock
    // is vertical in a vertical dock, so this window alone is.
    s.rowWide = s.vertical == horizontalDock;
    // Screen coordinates, because the window can move and change size under the pointer during a
    // drag and its own coordinates would shift with it.
    s.startPos = s.vertical ? e->globalPosition().toPoint().y() : e->globalPosition().toPoint().x();
    s.startSize = s.vertical ? height() : width();
    s.size = s.startSize;
    // Qt's QWIDGETSIZE_MAX means that no maximum was set; it becomes the 0 that TSizeLimits uses
    // for that.
    auto limitsOf = [&](QWidget* w) {
        return TSizeLimits{s.vertical ? w->minimumHeight() : w->minimumWidth(),
                           (s.vertical ? w->maximumHeight() : w->maximumWidth()) >= QWIDGETSIZE_MAX
                               ? 0
                               : (s.vertical ? w->maximumHeight() : w->maximumWidth())};
    };
    // A row-wide size must suit each window of the row, so their limits are merged before the drag
    // starts.
    if (s.rowWide) {
        std::vector<TSizeLimits> all;
        for (auto* w : RowWindows()) {
            all.push_back(limitsOf(w));
            s.startSizes.emplace_back(w, s.vertical ? w->height() : w->width());
        }
        s.limits = RowLimits(all);
    } else {
        s.limits = limitsOf(this);
        // Along the dock the room left in it is the most a window can take.
        if (QWidget* dock = parentWidget()) {
            // Counted from this window's own start to the end of its parent: a parent 600 high and
            // a window at y 350 leave 250. The maximum is kept at 1 or more, since 0 would lift
            // the limit.
            const int room = s.vertical ? dock->height() - y() : dock->width() - x();
            if (s.limits.maximum < 1 || s.limits.maximum > room) s.limits.maximum = std::max(room, 1);
        }
        s.startSizes.emplace_back(this, s.startSize);
    }
    sizing_ = s;
    // With the mouse grabbed, moves and the release arrive here even outside the window; the
    // keyboard is grabbed so that Escape can cancel. EndSizing must give both back.
    grabMouse();
    grabKeyboard();
    if (!SmoothDrag) {
        // The frame has no parent and is therefore a window of its own, placed in screen
        // coordinates; EndSizing deletes it.
        frame_ = new QRubberBand(QRubberBand::Rectangle);
        frame_->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), size()));
        frame_->show();
    }
    e->accept();
}

void TTBResizeableToolWindow::mouseMoveEvent(QMouseEvent* e) {
    if (!sizing_) {
        QDockWidget::mouseMoveEvent(e);
        return;
    }
    Sizing& s = *sizing_;
    const QPoint global = e->globalPosition().toPoint();
    const int size = DraggedSize(s.startSize, s.startPos, s.vertical ? global.y() : global.x(), s.nearSide, s.limits);
    // Past a limit the size stays the same, and no new layout or frame is needed.
    if (size == s.size) return;
    s.size = size;
    if (SmoothDrag) {
        ApplySize(size, s.rowWide, s.vertical ? Qt::Vertical : Qt::Horizontal);
    } else if (frame_) {
        QRect r(mapToGlobal(QPoint(0, 0)), this->size());
        // The edge opposite the dragged one stays put. QRect's bottom is the last row inside it,
        // hence the 1: with bottom 399 and size 250 the top becomes 150, and with top 100 the
        // bottom becomes 349.
        if (s.vertical)
            s.nearSide ? r.setTop(r.bottom() - size + 1) : r.setBottom(r.top() + size - 1);
        else
            s.nearSide ? r.setLeft(r.right() - size + 1) : r.setRight(r.left() + size - 1);
        frame_->setGeometry(r);
    }
}

void TTBResizeableToolWindow::mouseReleaseEvent(QMouseEvent* e) {
    // The release of another button leaves the sizing running; the left one applies it.
    if (sizing_ && e->button() == Qt::LeftButton) {
        EndSizing(true);
        return;
    }
    if (!sizing_) QDockWidget::mouseReleaseEvent(e);
}

void TTBResizeableToolWindow::keyPressEvent(QKeyEvent* e) {
    if (!sizing_) {
        QDockWidget::keyPressEvent(e);
        return;
    }
    if (e->key() == Qt::Key_Escape) EndSizing(false);
    // Other keys do nothing while sizing.
}

// In a row each window is given the same size, so that they agree on the thickness of the dock.
void TTBResizeableToolWindow::ApplySize(int size, bool rowWide, Qt::Orientation orientation) {
    if (!window_) return;
    QList<QDockWidget*> docks;
    QList<int> sizes;
    if (rowWide) {
        for (auto* w : RowWindows()) {
            docks << w;
            sizes << size;
        }
    } else {
        docks << this;
        sizes << size;
    }
    window_->resizeDocks(docks, sizes, orientation);
}

void TTBResizeableToolWindow::EndSizing(bool apply) {
    if (!sizing_) return;
    // The copy is needed because the reset destroys the stored values, and the size is applied
    // after it. Sizing is over and both grabs are released before the layout changes.
    const Sizing s = *sizing_;
    sizing_.reset();
    releaseMouse();
    releaseKeyboard();
    delete frame_;
    frame_ = nullptr;
    // With smooth dragging the sizes shown during the drag stay, also after Escape.
    if (apply && !SmoothDrag) ApplySize(s.size, s.rowWide, s.vertical ? Qt::Vertical : Qt::Horizontal);
}

} // namespace foundation
