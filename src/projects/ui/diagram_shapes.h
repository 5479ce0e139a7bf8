// Light shapes for drawing a diagram on a panel (TIECustomShape): shapes selected with the mouse,
// moved as a group, resized by eight grips and labelled underneath, and connectors that join two
// shapes with an arrow at each end and follow them when they move. Each shape is a child widget of
// the drawing surface; the surface's size is the area shapes may move in.
#pragma once

#include <functional>
#include <vector>

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QPainter;

namespace projects::ui {

class TIEConnector;

class TIECustomShape : public QWidget {
public:
    explicit TIECustomShape(QWidget* parent);
    ~TIECustomShape() override;

    bool Movable = true;
    bool ClickPending = false;
    int LabelAlignment = 2;  // 0 left, 1 right, 2 centred
    QPoint MoveStart;
    bool Moving = false;
    int ActiveGrip = 8;  // 0-7, 8 none
    QPoint MouseDownPoint;
    int GripHeight = 5, GripWidth = 5;
    int MinHeight = 5, MinWidth = 5;
    bool ShowGrips = true;
    // A click (release after a forwarded press) and a double click.
    std::function<void(TIECustomShape&)> OnClick;
    std::function<void(TIECustomShape&)> OnDblClick;

    bool Selected() const { return selected_; }
    TIECustomShape* Label() const { return label_; }

    virtual void SetSelected(bool value);
    virtual void SetLabel(TIECustomShape* shape);
    virtual QPoint GetCenter() const;
    virtual void ResizeByGrip(int x, int y);
    // Draws the shape with its top-left corner at (x, y) of the painter.
    virtual void PaintTo(QPainter& painter, int x, int y);
    void PaintOn(QPainter& painter) { PaintTo(painter, geometry().x(), geometry().y()); }
    virtual void PlaceLabel();
    // Every move and resize: left and top at least 0, the minimum size kept; connectors
    // attached to the shape follow.
    virtual void SetShapeBounds(QRect bounds);
    QRect GripRect(int grip) const;

    // The press handling, also for a press a non-movable shape passes on.
    void HandlePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at);
    void MoveSelected(int dx, int dy);

    static void FreeAll(QWidget* parent);
    static void DeselectAll(QWidget* parent);
    static std::vector<TIECustomShape*> ShapesOf(const QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void DrawGrips(QPainter& painter);
    void UpdateAttachedConnectors();

private:
    void UpdateGripUnderCursor(QPoint at);
    bool selected_ = false;
    QPointer<TIECustomShape> label_;
    bool destroying_ = false;
};

class TIETextShape : public TIECustomShape {
public:
    explicit TIETextShape(QWidget* parent);

    QString Text() const { return text_; }
    void SetText(const QString& text);
    bool Autosizeble() const { return autosize_; }
    void SetAutosizeble(bool value);
    void SetShapeFont(const QFont& font);
    void AutoSize();
    void PaintTo(QPainter& painter, int x, int y) override;
    void SetSelected(bool value) override;

private:
    QString text_;
    bool autosize_ = true;
};

// Pictures of one size (an image list).
struct TImageList {
    int width = 0, height = 0;
    std::vector<QPixmap> images;
};

class TIEBitmapShape : public TIECustomShape {
public:
    explicit TIEBitmapShape(QWidget* parent);

    const TImageList* Images() const { return images_; }
    void SetImages(const TImageList* list);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    void PaintTo(QPainter& painter, int x, int y) override;

private:
    const TImageList* images_ = nullptr;
    int imageIndex_ = 0;
};

// One end of a connector.
struct TIEConnection {
    QRect ArrowSize{0, 0, 15, 9};  // width: the stub's length; height: the arrowhead's width
    QPoint AnchorPoint, OuterPoint;
    QPointer<TIECustomShape> Shape;
    int Side = 1;  // 0 left, 1 right, 2 top, 3 bottom
    int Offset = 0;
    bool AutoOffset = true;
    int ArrowStyle = 0;  // 0 points at the shape, 1 away from it, 2 line only
    QColor FillColor = Qt::lightGray;
    QColor LineColor = Qt::black;

    void SetShape(TIECustomShape* shape) {
        Shape = shape;
        Recalc();
    }
    void SetSide(int side) {
        Side = side;
        Recalc();
    }
    void Recalc();
    void DrawEnd(QPainter& painter, QPoint outer, QPoint anchor) const;
};

class TIEConnector : public TIECustomShape {
public:
    explicit TIEConnector(QWidget* parent);

    int LineWidth = 1;
    QColor Color = Qt::black;
    TIEConnection StartConnection, EndConnection;

    TIEConnection* GetConnection(int n) { return n == 1 ? &StartConnection : n == 2 ? &EndConnection : nullptr; }
    void SetColor(const QColor& color);
    bool IsAttachedTo(const TIECustomShape* shape) const {
        return shape && (StartConnection.Shape == shape || EndConnection.Shape == shape);
    }
    void UpdateBounds();
    QPoint GetCenter() const override;
    void PaintTo(QPainter& painter, int x, int y) override;
    void SetShapeBounds(QRect bounds) override;
};

} // namespace projects::ui
