// Light shapes for drawing a diagram on a panel (TIECustomShape).
#include "projects/ui/diagram_shapes.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace projects::ui {

namespace {

// Keeps a diagram as sibling widgets on one surface and finds them again by scanning that
// surface's children, so no separate list of shapes exists. A mouse press selects a shape and
// starts either a group move or a grip resize, which the later move events carry on and the
// release ends. When a shape's geometry changes, the connectors attached to it recompute their end
// points and bounding box from the geometry of both joined shapes. Painting goes through one
// virtual routine taking a target position, so the same code draws on the widget or on another
// painter.
constexpr Qt::CursorShape kGripCursors[8] = {Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeHorCursor,   Qt::SizeHorCursor, Qt::SizeBDiagCursor,
                                             Qt::SizeVerCursor,   Qt::SizeFDiagCursor};

} // namespace

TIECustomShape::TIECustomShape(QWidget* parent) : QWidget(parent) {
    // Without tracking, move events would come only while a button is held, and the grip under an
    // idle cursor would go unnoticed.
    setMouseTracking(true);
    MinHeight = GripHeight;
    MinWidth = GripWidth;
}

// Takes the label and the attached connectors down with the shape. This object is still among the
// parent's children here, but its derived part is already gone, so the scan below sees it as a
// plain shape.
TIECustomShape::~TIECustomShape() {
    // Stops UpdateAttachedConnectors from working on a shape that is going away.
    destroying_ = true;
    delete label_.data();
    if (QWidget* parent = parentWidget()) {
        // Guarded pointers, because deleting one connector also deletes its label and whatever is
        // attached to it, which may be a later entry; such an entry then reads null and its delete
        // does nothing.
        std::vector<QPointer<TIEConnector>> attached;
        for (TIECustomShape* s : ShapesOf(parent))
            if (auto* c = dynamic_cast<TIEConnector*>(s); c && c != static_cast<QWidget*>(this) && c->IsAttachedTo(this))
                attached.emplace_back(c);
        for (const QPointer<TIEConnector>& c : attached) delete c.data();
    }
}

// Returns a snapshot of the direct children in child order, so callers may restack or delete
// shapes while walking it. A null parent gives an empty list.
std::vector<TIECustomShape*> TIECustomShape::ShapesOf(const QWidget* parent) {
    std::vector<TIECustomShape*> out;
    if (!parent) return out;
    for (QObject* child : parent->children())
        if (auto* s = dynamic_cast<TIECustomShape*>(child)) out.push_back(s);
    return out;
}

void TIECustomShape::FreeAll(QWidget* parent) {
    // Deleting a shape also deletes its label and connectors, which are in this list too; the
    // guarded pointers turn null instead of being deleted twice.
    std::vector<QPointer<TIECustomShape>> shapes;
    for (TIECustomShape* s : ShapesOf(parent)) shapes.emplace_back(s);
    for (const QPointer<TIECustomShape>& s : shapes) delete s.data();
}

void TIECustomShape::DeselectAll(QWidget* parent) {
    for (TIECustomShape* s : ShapesOf(parent)) s->SetSelected(false);
}

void TIECustomShape::SetSelected(bool value) {
    const bool changed = selected_ != value;
    selected_ = value;
    // The label shares the selection so that MoveSelected carries it along with its shape.
    if (label_) label_->SetSelected(value);
    if (changed) update();
}

// Null deletes the present label. Giving another shape only replaces the pointer: the former label
// stays on the surface, no longer tied to this shape.
void TIECustomShape::SetLabel(TIECustomShape* shape) {
    if (!shape) {
        delete label_.data();
        return;
    }
    if (shape == label_) return;
    label_ = shape;
    if (shape->parentWidget() != parentWidget()) shape->setParent(parentWidget());
    // Changing a widget's parent hides it, so it has to be shown again.
    shape->show();
    // A label still at the origin counts as not yet placed; one that has a position elsewhere
    // keeps it.
    if (shape->geometry().x() == 0 && shape->geometry().y() == 0) PlaceLabel();
}

// Puts the label below the shape with one free pixel row between. For a shape at x 100, 60 wide,
// and a label 40 wide, the left edge is 100, 120 or 110 for alignments 0, 1 and 2.
void TIECustomShape::PlaceLabel() {
    if (!label_) return;
    const QRect me = geometry();
    const QRect l = label_->geometry();
    int left = me.x();
    if (label_->LabelAlignment == 1)
        left = me.x() + me.width() - l.width();
    else if (label_->LabelAlignment == 2)
        left = me.x() + me.width() / 2 - l.width() / 2;
    label_->SetShapeBounds(QRect(left, me.y() + me.height() + 1, l.width(), l.height()));
}

QPoint TIECustomShape::GetCenter() const { return QPoint(x() + width() / 2, y() + height() / 2); }

void TIECustomShape::SetShapeBounds(QRect bounds) {
    // The position is corrected before the size, so enforcing a minimum extends the right and
    // bottom edges and leaves the top-left corner in place.
    bounds.moveTo(std::max(0, bounds.x()), std::max(0, bounds.y()));
    bounds.setWidth(std::max(bounds.width(), MinWidth));
    bounds.setHeight(std::max(bounds.height(), MinHeight));
    setGeometry(bounds);
    // Move events of hidden widgets come late: the connectors follow now.
    UpdateAttachedConnectors();
}

void TIECustomShape::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    UpdateAttachedConnectors();
}

void TIECustomShape::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    UpdateAttachedConnectors();
}

void TIECustomShape::UpdateAttachedConnectors() {
    // A connector's own geometry changes end here, which keeps UpdateBounds from setting off
    // further updates.
    if (destroying_ || dynamic_cast<TIEConnector*>(this)) return;
    for (TIECustomShape* s : ShapesOf(parentWidget()))
        if (auto* c = dynamic_cast<TIEConnector*>(s); c && c->IsAttachedTo(this)) c->UpdateBounds();
}

// Grips are numbered row by row: 0-2 along the top, 3 and 4 at the left and right middle, 5-7
// along the bottom. The tables give each one's column and row. With width 50 and grips 5 wide, the
// columns start at 0, 23 and 45. The index must be 0-7.
QRect TIECustomShape::GripRect(int grip) const {
    const int w = width(), h = height();
    const int cx = w / 2 - GripWidth / 2, cy = h / 2 - GripHeight / 2;
    const int right = w - GripWidth, bottom = h - GripHeight;
    static const int xs[8] = {0, 1, 2, 0, 2, 0, 1, 2};
    static const int ys[8] = {0, 0, 0, 1, 1, 2, 2, 2};
    const int gx = xs[grip] == 0 ? 0 : xs[grip] == 1 ? cx : right;
    const int gy = ys[grip] == 0 ? 0 : ys[grip] == 1 ? cy : bottom;
    return QRect(gx, gy, GripWidth, GripHeight);
}

void TIECustomShape::DrawGrips(QPainter& painter) {
    if (!ShowGrips || !selected_) return;
    painter.save();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::gray);
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size, hence
    // the reduction.
    for (int g = 0; g < 8; ++g) painter.drawRect(GripRect(g).adjusted(0, 0, -1, -1));
    painter.restore();
}

void TIECustomShape::PaintTo(QPainter& painter, int, int) {
    // Grips belong to the shape's own surface only.
    if (painter.device() == this) DrawGrips(painter);
}

void TIECustomShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTo(painter, 0, 0);
}

// Leaves the grip number in ActiveGrip for the next press to act on. Where grips overlap on a
// small shape, the lowest number wins.
void TIECustomShape::UpdateGripUnderCursor(QPoint at) {
    ActiveGrip = 8;
    if (ShowGrips && selected_)
        for (int g = 0; g < 8; ++g)
            if (GripRect(g).contains(at)) {
                ActiveGrip = g;
                break;
            }
    if (ActiveGrip == 8)
        unsetCursor();
    else
        setCursor(kGripCursors[ActiveGrip]);
}

// Works in this shape's own coordinates. Pressing an unselected shape replaces the selection, or
// adds to it with Shift; pressing a selected one keeps the group, so that it can be dragged as a
// whole.
void TIECustomShape::HandlePress(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint at) {
    if (!selected_) {
        if (!(modifiers & Qt::ShiftModifier)) DeselectAll(parentWidget());
        SetSelected(true);
    }
    raise();
    MouseDownPoint = at;
    // ActiveGrip stays set, which makes the following move events resize. In the other cases it is
    // reset to 8 so that they cannot.
    if (ActiveGrip != 8 && button == Qt::LeftButton && !(modifiers & Qt::ShiftModifier)) return;  // a resize
    ActiveGrip = 8;
    if (Movable) {
        raise();
        if (button == Qt::LeftButton) {
            SetSelected(true);
            Moving = true;
            MoveStart = at;
        }
        return;
    }
    // Labels and connectors pass the press to the movable shape beneath, else to the surface.
    const QPoint inParent = mapToParent(at);
    TIECustomShape* target = nullptr;
    // Takes the first match in child order. The target is movable, so its own HandlePress never
    // forwards the press again.
    for (TIECustomShape* s : ShapesOf(parentWidget()))
        if (s != this && s->Movable && s->geometry().contains(inParent)) {
            target = s;
            break;
        }
    if (target) {
        lower();
        target->HandlePress(button, modifiers, target->mapFromParent(inParent));
        // The target did not receive the real press, so it grabs the mouse to get the moves and
        // the release, and the flag makes that release count as a click.
        target->ClickPending = true;
        target->grabMouse();
    } else if (QWidget* parent = parentWidget()) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(inParent), parent->mapToGlobal(QPointF(inParent)), button,
                          button, modifiers);
        QApplication::sendEvent(parent, &press);
    }
}

void TIECustomShape::mousePressEvent(QMouseEvent* event) {
    HandlePress(event->button(), event->modifiers(), event->position().toPoint());
}

// Moving takes precedence over resizing, and only without either is the grip under the cursor
// looked up again.
void TIECustomShape::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (Moving) {
        // Ends a drag whose release never arrived here.
        if (!(event->buttons() & Qt::LeftButton))
            Moving = false;
        else
            MoveSelected(at.x() - MoveStart.x(), at.y() - MoveStart.y());
        return;
    }
    if (ActiveGrip != 8 && (event->buttons() & Qt::LeftButton)) {
        ResizeByGrip(at.x(), at.y());
        return;
    }
    UpdateGripUnderCursor(at);
}

void TIECustomShape::mouseReleaseEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    if (left) ActiveGrip = 8;
    if (QWidget::mouseGrabber() == this) releaseMouse();
    if (ClickPending) {
        // Cleared before the callback so that one press gives one click. The callback must leave
        // this shape alive, since its members are used afterwards.
        ClickPending = false;
        if (OnClick) OnClick(*this);
    }
    if (left) {
        Moving = false;
        MoveStart = QPoint();
        if (QWidget* parent = parentWidget()) parent->update();
    }
}

void TIECustomShape::mouseDoubleClickEvent(QMouseEvent* event) {
    if (OnDblClick && event->button() == Qt::LeftButton) OnDblClick(*this);
}

// Moves the whole selection or nothing: a first pass checks every shape against the surface, so a
// group never loses its arrangement at an edge. On a surface 200 wide, a shape 50 wide may reach x
// 150 but not 151. Connectors are skipped, as they follow the shapes they join.
void TIECustomShape::MoveSelected(int dx, int dy) {
    QWidget* parent = parentWidget();
    if (!parent) return;
    const std::vector<TIECustomShape*> shapes = ShapesOf(parent);
    for (TIECustomShape* s : shapes) {
        if (!s->selected_ || dynamic_cast<TIEConnector*>(s)) continue;
        const QRect g = s->geometry().translated(dx, dy);
        if (g.x() < 0 || g.y() < 0 || g.x() + g.width() - 1 >= parent->width() || g.y() + g.height() - 1 >= parent->height())
            return;
    }
    for (TIECustomShape* s : shapes)
        if (s->selected_ && !dynamic_cast<TIEConnector*>(s)) {
            s->move(s->pos() + QPoint(dx, dy));
            s->UpdateAttachedConnectors();
            s->update();
        }
}

// Takes the cursor in the shape's coordinates and applies its distance from MouseDownPoint to the
// edges the active grip controls.
void TIECustomShape::ResizeByGrip(int x, int y) {
    const int dx = x - MouseDownPoint.x(), dy = y - MouseDownPoint.y();
    QRect r = geometry();
    int left = r.x(), top = r.y(), w = r.width(), h = r.height();
    const int g = ActiveGrip;
    // The opposite edge stays put: at left 100 and width 60, a dx of 10 gives left 110 and width
    // 50. A step that would reach the minimum is dropped here, because the correction in
    // SetShapeBounds would push the right edge outward.
    if ((g == 0 || g == 3 || g == 5) && left + dx >= 0 && w - dx > MinWidth) {
        left += dx;
        w -= dx;
    }
    if ((g == 0 || g == 1 || g == 2) && top + dy >= 0 && h - dy > MinHeight) {
        top += dy;
        h -= dy;
    }
    if (g == 2 || g == 4 || g == 7) {
        w += dx;
        // Dragging the right or bottom edge leaves the origin where it is, so the reference point
        // must advance or the same distance would be added again at the next event. For left and
        // top edges the origin itself moves, and the point stays valid.
        MouseDownPoint.setX(x);
    }
    if (g == 5 || g == 6 || g == 7) {
        h += dy;
        MouseDownPoint.setY(y);
        if (g != 5) MouseDownPoint.setX(x);
    }
    SetShapeBounds(QRect(left, top, w, h));
}

// Not being movable, a text hands its presses on to the movable shape beneath it or to the
// surface.
TIETextShape::TIETextShape(QWidget* parent) : TIECustomShape(parent) {
    ShowGrips = false;
    Movable = false;
    AutoSize();
}

void TIETextShape::SetText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    AutoSize();
    update();
}

void TIETextShape::SetAutosizeble(bool value) {
    if (value == autosize_) return;
    autosize_ = value;
    AutoSize();
}

void TIETextShape::SetShapeFont(const QFont& font) {
    setFont(font);
    AutoSize();
}

// Stores the measured text size as the minimum as well, so a later SetShapeBounds cannot make the
// box smaller than its text. Empty text still counts as one line.
void TIETextShape::AutoSize() {
    MinHeight = GripHeight;
    MinWidth = GripWidth;
    if (autosize_ && parentWidget()) {
        const QFontMetrics metrics(font());
        const QStringList lines = text_.split('\n');
        // Two pixels spare: a line exactly as wide as the box would wrap when drawn.
        for (const QString& line : lines) MinWidth = std::max(MinWidth, metrics.horizontalAdvance(line) + 2);
        MinHeight = std::max(MinHeight, metrics.height() * static_cast<int>(lines.size()));
    }
    setGeometry(QRect(x(), y(), MinWidth, MinHeight));
}

void TIETextShape::SetSelected(bool value) { TIECustomShape::SetSelected(value); }

void TIETextShape::PaintTo(QPainter& painter, int x, int y) {
    TIECustomShape::PaintTo(painter, x, y);
    painter.save();
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.setBrush(Qt::NoBrush);
    painter.drawText(QRect(x, y, width(), height()), Qt::AlignCenter | Qt::TextWordWrap, text_);
    painter.restore();
}

TIEBitmapShape::TIEBitmapShape(QWidget* parent) : TIECustomShape(parent) { ShowGrips = false; }

// Only the pointer is kept, so the list must outlive its use here. The shape takes the size of the
// list's pictures, subject to the usual minimum.
void TIEBitmapShape::SetImages(const TImageList* list) {
    if (list == images_) return;
    images_ = list;
    if (list) SetShapeBounds(QRect(x(), y(), list->width, list->height));
}

void TIEBitmapShape::SetImageIndex(int index) {
    if (index == imageIndex_) return;
    imageIndex_ = index;
    update();
}

// An index outside the list is accepted by SetImageIndex and simply draws nothing here, not even
// the selection frame.
void TIEBitmapShape::PaintTo(QPainter& painter, int x, int y) {
    if (!parentWidget() || !images_ || imageIndex_ < 0 || imageIndex_ >= static_cast<int>(images_->images.size())) return;
    painter.drawPixmap(x, y, images_->images[static_cast<size_t>(imageIndex_)]);
    if (Selected()) {
        painter.save();
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::darkGray, 1, Qt::DotLine));
        painter.drawRect(QRect(x, y, width() - 1, height() - 1));
        painter.restore();
    }
}

// Works out both ends of the stub in surface coordinates; without a shape both are (0, 0). For a
// shape at (100, 50) sized 40 by 20, side 1 and stub length 15, the automatic offset is 10, the
// anchor (141, 60) and the outer point (156, 60).
void TIEConnection::Recalc() {
    AnchorPoint = OuterPoint = QPoint();
    if (!Shape) return;
    const QRect g = Shape->geometry();
    if (AutoOffset) Offset = Side <= 1 ? g.height() / 2 : g.width() / 2;
    const int l = ArrowSize.width();
    switch (Side) {
    case 0:
        AnchorPoint = QPoint(g.x() - 1, g.y() + Offset);
        OuterPoint = QPoint(g.x() - l - 1, g.y() + Offset);
        break;
    case 1:
        AnchorPoint = QPoint(g.x() + g.width() + 1, g.y() + Offset);
        OuterPoint = QPoint(g.x() + g.width() + l + 1, g.y() + Offset);
        break;
    case 2:
        AnchorPoint = QPoint(g.x() + Offset, g.y() - 1);
        OuterPoint = QPoint(g.x() + Offset, g.y() - l - 1);
        break;
    default:
        AnchorPoint = QPoint(g.x() + Offset, g.y() + g.height() + 1);
        OuterPoint = QPoint(g.x() + Offset, g.y() + g.height() + l + 1);
        break;
    }
}

// The line runs from s to t with the arrow's tip at t, and the style only decides which end is
// which. With outer (156, 60), anchor (141, 60), size 15 by 9 and style 0, the tip is at x 141 and
// the base at x 149, from y 56 to 64. Styles other than 0, 1 and 2 draw nothing.
void TIEConnection::DrawEnd(QPainter& painter, QPoint outer, QPoint anchor) const {
    painter.save();
    painter.setBrush(FillColor);
    painter.setPen(LineColor);
    if (ArrowStyle == 0 || ArrowStyle == 1) {
        const QPoint s = ArrowStyle == 0 ? outer : anchor;
        const QPoint t = ArrowStyle == 0 ? anchor : outer;
        painter.drawLine(s, t);
        const int half = ArrowSize.width() / 2, wing = ArrowSize.height() / 2;
        QPolygon tip;
        if (s.y() == t.y()) {
            const int baseX = s.x() + (t.x() >= s.x() ? half : -half);
            tip << t << QPoint(baseX, t.y() - wing) << QPoint(baseX, t.y() + wing);
        } else {
            const int baseY = s.y() + (t.y() >= s.y() ? half : -half);
            tip << t << QPoint(t.x() - wing, baseY) << QPoint(t.x() + wing, baseY);
        }
        painter.drawPolygon(tip);
    } else if (ArrowStyle == 2) {
        painter.drawLine(outer, anchor);
    }
    painter.restore();
}

TIEConnector::TIEConnector(QWidget* parent) : TIECustomShape(parent) {
    Movable = false;
    StartConnection.Side = 1;
    EndConnection.Side = 1;
}

void TIEConnector::SetColor(const QColor& color) {
    Color = color;
    StartConnection.LineColor = color;
    EndConnection.LineColor = color;
    update();
}

// Midway between the outer points, so on the joining line; valid once the ends have been
// calculated.
QPoint TIEConnector::GetCenter() const {
    return (StartConnection.OuterPoint + EndConnection.OuterPoint) / 2;
}

// Unlike the base version it does not hold the position at 0 or above, and the minimum size comes
// from the line and arrows.
void TIEConnector::SetShapeBounds(QRect bounds) {
    bounds.setWidth(std::max({bounds.width(), LineWidth, StartConnection.ArrowSize.width(), EndConnection.ArrowSize.width()}));
    bounds.setHeight(std::max({bounds.height(), LineWidth, StartConnection.ArrowSize.height(), EndConnection.ArrowSize.height()}));
    setGeometry(bounds);
    PlaceLabel();
}

// Recalculates both ends, then sets the widget to the box enclosing both stubs, which also
// contains the straight line between them. With an end unattached, the geometry stays as it was.
void TIEConnector::UpdateBounds() {
    if (!StartConnection.Shape || !EndConnection.Shape) return;
    StartConnection.Recalc();
    EndConnection.Recalc();
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (const TIEConnection* c : {&StartConnection, &EndConnection}) {
        // Each stub's box is as long as the arrow and as wide as its head. The shape at (100, 50)
        // sized 40 by 20 gives, on side 1, x 140-154 and y 56-64.
        const QRect g = c->Shape->geometry();
        const int l = c->ArrowSize.width(), h = c->ArrowSize.height();
        int x1, x2, y1, y2;
        switch (c->Side) {
        case 0: x1 = g.x() - l, x2 = g.x() - 1; break;
        case 1: x1 = g.x() + g.width(), x2 = g.x() + g.width() + l - 1; break;
        default: x1 = g.x() + c->Offset - h / 2, x2 = g.x() + c->Offset + h / 2; break;
        }
        switch (c->Side) {
        case 2: y1 = g.y() - l - 1, y2 = g.y() - 1; break;
        case 3: y1 = g.y() + g.height(), y2 = g.y() + g.height() + l; break;
        default: y1 = g.y() + c->Offset - h / 2, y2 = g.y() + c->Offset + h / 2; break;
        }
        left = std::min(left, x1), right = std::max(right, x2);
        top = std::min(top, y1), bottom = std::max(bottom, y2);
    }
    // The stubs reach one pixel past the boxes; the line and arrows are drawn inside.
    setGeometry(QRect(QPoint(left - 1, top - 1), QPoint(right + 2, bottom + 2)));
    PlaceLabel();
    update();
}

void TIEConnector::PaintTo(QPainter& painter, int x, int y) {
    if (!StartConnection.Shape || !EndConnection.Shape) return;
    // The end points are in surface coordinates; this maps them so that the connector's top-left
    // corner falls on (x, y). When PaintOn passes the widget's own position, the shift is zero.
    const QPoint shift = QPoint(x, y) - geometry().topLeft();
    const QPoint p1 = StartConnection.OuterPoint + shift, a1 = StartConnection.AnchorPoint + shift;
    const QPoint p2 = EndConnection.OuterPoint + shift, a2 = EndConnection.AnchorPoint + shift;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Color, LineWidth));
    painter.drawLine(p1, p2);
    painter.restore();
    StartConnection.DrawEnd(painter, p1, a1);
    EndConnection.DrawEnd(painter, p2, a2);
}

} // namespace projects::ui
