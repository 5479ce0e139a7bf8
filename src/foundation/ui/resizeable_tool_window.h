// A docked tool window that can be made wider or taller by dragging its inner edge (the
// one facing the document area); a change of a dock row's thickness sizes every window of
// the row.
#pragma once

#include <optional>
#include <vector>

#include <QDockWidget>
#include <QPoint>
#include <QRect>

class QMainWindow;
class QRubberBand;

namespace foundation {

// Edges as the hit test numbers them; 0: none.
enum TToolWindowEdge { teNone = 0, teTop = 1, teLeft = 2, teBottom = 3, teRight = 4 };

// The edge under a point of the client area of a window docked in `area` (a window that
// is not docked has none); a full-size window offers no edge along its dock.
TToolWindowEdge ToolWindowEdgeAt(QPoint at, QSize client, Qt::DockWidgetArea area, bool fullSize);

// The limits of a row-wide size: the largest minimum and the smallest maximum above 0
// (0: none) of the row's windows.
struct TSizeLimits {
    int minimum = 0;
    int maximum = 0;  // 0: none
};
TSizeLimits RowLimits(const std::vector<TSizeLimits>& windows);

// The size while dragging: start size plus the move (up or left enlarges at the near
// side), raised to the minimum and cut to the maximum when there is one.
int DraggedSize(int startSize, int startPos, int currentPos, bool nearSide, const TSizeLimits& limits);

class TTBResizeableToolWindow : public QDockWidget {
public:
    explicit TTBResizeableToolWindow(const QString& title, QMainWindow* window);

    bool FullSize = false;
    bool SmoothDrag = false;

    Qt::DockWidgetArea CurrentDock() const;
    // The windows of this window's row (docked in the same area, itself included).
    std::vector<TTBResizeableToolWindow*> RowWindows() const;
    bool IsSizing() const { return sizing_.has_value(); }

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void AdjustClientArea();
    void ApplySize(int size, bool rowWide, Qt::Orientation orientation);
    void EndSizing(bool apply);
    struct Sizing {
        TToolWindowEdge edge;
        bool vertical, nearSide, rowWide;
        int startPos, startSize, size;
        TSizeLimits limits;
        std::vector<std::pair<TTBResizeableToolWindow*, int>> startSizes;
    };
    QMainWindow* window_;
    std::optional<Sizing> sizing_;
    QRubberBand* frame_ = nullptr;
};

} // namespace foundation
