// The image-map editor (TFRM_MapEdt).
#include "dialogs/ui/image_map_editor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

#include <QGridLayout>
#include <cmath>
#include <QScrollBar>

#include "app/file_dialog_filters.h"
#include "app/interface_language.h"
#include "dialogs/ui/style_dialogs.h"
#include "dialogs/ui/other_tags_dialog.h"
#include "documents/file_objects.h"
#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/ui/combo_history.h"
#include "foundation/ui/file_dialogs.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace dialogs::ui {

namespace {

// Built once, before any dialog opens, and handed to the TTagDialog constructor. The names between
// plus signs are the attributes this form edits in fields of its own on the map page (EDT_MapName,
// EDT_Map_Style, EDT_Map_Class, EDT_Map_ID); a new own field for a MAP attribute needs its name
// here too. The style panel is off because the map page brings its own style and class fields.
const TTagDialogPolicy kImageMapEditorPolicy = [] {
    TTagDialogPolicy p{"MAP", "+NAME+STYLE+CLASS+ID+", "FRM_MapEdt", "Edytor map odsyłaczy odnośników <map> i <area>"};
    p.NoScriptForms = true;
    p.NoScriptLanguages = true;
    p.AskInMenu = false;
    p.StylePanel = false;
    p.HelpTopic = 680;
    return p;
}();

// NoInsert keeps Enter from adding the typed text to the drop-down list; the lists grow through
// AddComboHistoryItem in BuildTag, after the input has passed its checks.
QComboBox* ImageMapEditorCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit* ImageMapEditorEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

// An empty hint means no tooltip. The test reads the first character of the hint, so a null
// pointer must not be passed.
QPushButton* ImageMapEditorButton(QWidget* parent, const char* name, const char* text, const char* hint = "") {
    auto* b = new QPushButton(Q(text), parent);
    b->setObjectName(name);
    if (*hint) b->setToolTip(Q(hint));
    return b;
}

// Coords is a flat list x0, y0, x1, y1 in picture pixels, scaled here to surface pixels:
// 10,20,30,40 at zoom 2 gives (20,40) and (60,80). The test v + 1 < size drops a last x without
// its y, and gives an empty polygon for an empty list without the wrap-around that size() - 1
// would have.
QPolygon Polygon(const TMapArea& a, int zoom) {
    QPolygon p;
    for (size_t v = 0; v + 1 < a.Coords.size(); v += 2) p << QPoint(a.Coord(v) * zoom, a.Coord(v + 1) * zoom);
    return p;
}

// Pen and brush come from the caller, so the same routine serves the plain areas, the selected
// ones and the edit copy. A circle is stored like a rectangle, as two corners of its box and not
// as centre and radius.
void DrawArea(QPainter& painter, const TMapArea& a, int zoom) {
    if (a.Shape == kShapePoly) {
        painter.drawPolygon(Polygon(a, zoom));
        return;
    }
    // The corners can be stored in either order, for instance after a drag up and to the left;
    // normalized() puts them right before drawing.
    const QRect box(QPoint(a.Coord(0) * zoom, a.Coord(1) * zoom), QPoint(a.Coord(2) * zoom, a.Coord(3) * zoom));
    if (a.Shape == kShapeCircle) painter.drawEllipse(box.normalized());
    else painter.drawRect(box.normalized());
}

} // namespace

// ---- rulers

namespace {
// Shared by the rulers and the corner labels, so that the outer rows and columns of the grid
// around the surface come out equally thick.
constexpr int kRulerThickness = 22;
// Screen pixels per unit at 100 %: the screen counts 96 pixels to the inch.
constexpr double kPixelsPerUnit[] = {1.0, 96.0 / 2.54, 96.0 / 25.4, 96.0};
// Indexed by TMapRuler::TUnit, as kPixelsPerUnit is, and in the order of the entries in
// LST_RulUnits. A new unit has to go to the same place in the three lists and into the clamp in
// SetRulerUnits.
const char* const kUnitMarks[] = {"px", "cm", "mm", "in"};
} // namespace

// Just the thin side is fixed; the long side follows the grid cell beside the scroll area.
TMapRuler::TMapRuler(Qt::Orientation orientation, QWidget* parent) : QWidget(parent), orientation_(orientation) {
    if (orientation == Qt::Horizontal) setFixedHeight(kRulerThickness);
    else setFixedWidth(kRulerThickness);
    // Tells Qt not to erase the widget before painting, which saves flicker while the hair line
    // moves. In return paintEvent has to cover the whole rectangle itself, which its fillRect
    // does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TMapRuler::SetUnits(TUnit units) {
    units_ = units;
    update();
}
// At least 1 percent, because the paint code divides by the scaled unit. With a scale of 0 the
// marks would also stop advancing and the drawing loop would have no end.
void TMapRuler::SetScale(int percent) {
    scale_ = std::max(percent, 1);
    update();
}
// The offset is the scroll position in surface pixels, zoom included, as the scroll bars report
// it.
void TMapRuler::SetOffset(int offset) {
    offset_ = offset;
    update();
}
// The position is counted on the surface, not on the ruler, so the line stays at its picture point
// when the view scrolls. A negative value hides it.
void TMapRuler::SetHairLine(int position) {
    hair_ = position;
    update();
}
// Screen pixels for one unit at the current zoom: a centimetre at 200 % is 96 / 2.54 * 2, about
// 75.6 pixels.
double TMapRuler::PixelsPerUnit() const {
    return kPixelsPerUnit[units_] * scale_ / 100.0;
}

void TMapRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().windowText().color());
    const bool horizontal = orientation_ == Qt::Horizontal;
    const int length = horizontal ? width() : height();
    const int depth = horizontal ? height() : width();
    // Marks: a labelled mark where at least 40 screen pixels separate labels, small marks
    // at a tenth (or fifth) of that step when they stay apart.
    const double unit = PixelsPerUnit();
    // Tries 0.01, 0.02, 0.05, 0.1 and so on, and takes the first step at least 40 pixels wide. At
    // 100 % pixels get 50 (20 is too narrow), centimetres get 2 (1 is 37.8 pixels) and inches get
    // 0.5 (48 pixels).
    double step = 1;
    // The break leaves the inner loop alone; this flag ends the outer one, which would otherwise
    // go on and overwrite the step with a larger one.
    bool found = false;
    for (int exponent = -2; exponent < 8 && !found; ++exponent)
        for (const double factor : {1.0, 2.0, 5.0}) {
            step = factor * std::pow(10.0, exponent);
            if (unit * step >= 40) {
                found = true;
                break;
            }
        }
    // For the steps above this gives a small mark at 5 pixels, 0.2 cm (7.6 pixels) and 0.05 inch
    // (4.8 pixels).
    double minor = step / 10;
    if (unit * minor < 4) minor = step / 5;
    if (unit * minor < 4) minor = step / 2;
    QFont small = font();
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    // Starts at the last small mark at or before the visible edge, as a multiple of the small step
    // counted from the picture's origin, so the marks move with the scrolling. With pixels at 100
    // % and an offset of 123 the first is 120, drawn at -3 and cut off by the widget's edge.
    const double first = std::floor(offset_ / (unit * minor)) * minor;
    // The loop has no condition of its own: it ends when a mark falls beyond the ruler, which
    // needs a positive unit and a positive small step.
    for (double v = first;; v += minor) {
        const int at = static_cast<int>(std::lround(v * unit)) - offset_;
        if (at > length) break;
        // Adding up the small steps gathers rounding errors, so a value such as 1.9999999999999998
        // has to count as 2. remainder() gives the signed distance to the nearest multiple of the
        // step, and anything under half a small step passes as a labelled mark; comparing with 0
        // would lose labels.
        const bool major = std::fabs(std::remainder(v, step)) < minor / 2;
        const int mark = major ? depth - 2 : depth / 4;
        if (horizontal) painter.drawLine(at, depth - mark, at, depth);
        else painter.drawLine(depth - mark, at, depth, at);
        if (major) {
            // Six significant digits hide the same rounding error in the text, so
            // 1.9999999999999998 is shown as 2.
            const QString label = QString::number(v, 'g', 6);
            if (horizontal) painter.drawText(at + 2, small.pointSize() + 2, label);
            else painter.drawText(1, at + small.pointSize() + 2, label);
        }
    }
    // Drawn last, so the red line lies over marks and labels. The offset is taken off because the
    // position is kept in surface coordinates.
    if (hair_ >= 0) {
        const int at = hair_ - offset_;
        painter.setPen(QPen(Qt::red, 1));
        if (horizontal) painter.drawLine(at, 0, at, depth);
        else painter.drawLine(0, at, depth, at);
    }
}

// The drawing surface: the picture at the zoom, the areas over it, the gesture's outline.
class TMapPaintBox : public QWidget {
public:
    // Created without a parent, since the scroll area takes ownership in setWidget. The form is
    // kept as a plain pointer and must outlive the box; the box reads the form's model, gestures
    // and picture directly instead of keeping copies.
    explicit TMapPaintBox(TFRM_MapEdt* form) : QWidget(nullptr), form_(form) {
        setObjectName("MAP_PaintBox");
        setToolTip(Q("Miejsce definiowania mapy"));
        // Without tracking Qt sends moves just while a button is held; the position text, the hair
        // lines and the cursor shape need them at other times too.
        setMouseTracking(true);
    }

protected:
    // Layers go from bottom to top: picture, areas, handles of the selected area, the edit copy,
    // and the outline of the gesture in progress. Nothing is cached, so a change in the model
    // shows after a plain update().
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const int zoom = form_->Gestures.Zoom;
        // Stretching to the widget's rectangle is what zooms the picture: ApplyZoom has fixed the
        // widget at picture size times zoom, so a 200 x 100 picture at x3 fills 600 x 300.
        if (form_->picture_) painter.drawPixmap(rect(), *form_->picture_);
        TMapAreas& map = *form_->Areas;
        for (const auto& a : map.Areas) {
            painter.setBrush(QBrush(a->Selected ? Qt::yellow : Qt::white, Qt::DiagCrossPattern));
            painter.setPen(QPen(a->Selected ? Qt::black : Qt::white, 1));
            DrawArea(painter, *a, zoom);
        }
        // Negative when no area is selected. The handles appear just with the select tool, the one
        // with which mouseMoveEvent tests for them.
        const int selected = map.FirstSelected();
        if (form_->Gestures.Tool == kToolSelect && selected >= 0) {
            const TMapArea& a = *map.Areas[static_cast<size_t>(selected)];
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::red);
            // The number of coordinates that get a handle: the whole list for a polygon, so one at
            // each vertex, and two for the other shapes, so one at the first stored corner. The
            // loop takes x and y together, hence the step of 2. A handle reaches 3 picture pixels
            // to each side and therefore grows with the zoom.
            const size_t count = a.Shape == kShapePoly ? a.Coords.size() : 2;
            for (size_t v = 0; v + 1 < count + 1 && v + 1 < a.Coords.size(); v += 2)
                painter.drawRect(QRect(QPoint((a.Coord(v) - 3) * zoom, (a.Coord(v + 1) - 3) * zoom),
                                       QPoint((a.Coord(v) + 3) * zoom, (a.Coord(v + 1) + 3) * zoom)));
        }
        // The areas have been drawn already, so while an edit copy exists it shows in blue over
        // them, and they remain visible where they are.
        if (map.EditCopy) {
            painter.setBrush(QBrush(Qt::blue, Qt::DiagCrossPattern));
            painter.setPen(QPen(Qt::blue, 1));
            DrawArea(painter, *map.EditCopy, zoom);
        }
        // The gesture's points are surface pixels as the mouse gave them, so they are drawn
        // without the zoom factor, while stored areas are multiplied by it.
        const TMapGestures& g = form_->Gestures;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
        if (g.DragMode == 1 && (g.Tool == kShapeRect || g.Tool == kShapeCircle)) {
            const QRect box = QRect(QPoint(g.StartPoint.x, g.StartPoint.y), QPoint(g.CurrentPoint.x, g.CurrentPoint.y)).normalized();
            if (g.Tool == kShapeCircle) painter.drawEllipse(box);
            else painter.drawRect(box);
        }
        // The vertices set so far are scaled from picture pixels, then the mouse position is added
        // as it is. A polyline leaves the figure open, so a line runs from the last vertex to the
        // mouse.
        if (g.NewPolygon) {
            QPolygon p = Polygon(*g.NewPolygon, zoom);
            p << QPoint(g.CurrentPoint.x, g.CurrentPoint.y);
            painter.drawPolyline(p);
        }
    }
    // A button other than right or middle counts as the left one. The gesture object acts first,
    // because the status text and the tool tested below are read from its state after the press.
    void mousePressEvent(QMouseEvent* e) override {
        const auto button = e->button() == Qt::RightButton ? TMapGestures::Right
                            : e->button() == Qt::MiddleButton ? TMapGestures::Middle
                                                             : TMapGestures::Left;
        form_->Gestures.MouseDown(e->pos().x(), e->pos().y(), button);
        form_->StatusClick->setText(QA(form_->Gestures.ClickText));
        // The one press that rebuilds the list at once; for other gestures the result of MouseUp
        // decides at the release. The fields are reloaded as well, hence false.
        if (button == TMapGestures::Right && form_->Gestures.Tool == kShapePoly) form_->RefreshAreaList(false);
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        TMapGestures& g = form_->Gestures;
        // A move event carries no single button, so the held state comes from buttons(), not
        // button().
        g.MouseMove(e->pos().x(), e->pos().y(), e->buttons() & Qt::LeftButton, e->modifiers() & Qt::ShiftModifier);
        form_->StatusPosition->setText(QA(g.PositionText));
        form_->FollowMouse(e->pos().x(), e->pos().y());
        // The cursor is chosen just when nothing is being dragged, so it keeps its shape through a
        // drag even when the mouse crosses other areas.
        if (g.DragMode == 0) {
            Qt::CursorShape shape = Qt::ArrowCursor;
            if (g.Tool == kToolNone || g.Tool == kToolSelect) {
                // The handle is tested before the area, since a handle lies over the area's edge
                // and would otherwise show the pointing hand. HitTest belongs to the model, which
                // is given the zoom here; the gesture object holds its own.
                if (g.Tool == kToolSelect && g.HandleHitTest(e->pos().x(), e->pos().y()) >= 0) shape = Qt::SizeAllCursor;
                else if (form_->Areas->HitTest(e->pos().x(), e->pos().y(), g.Zoom) >= 0) shape = Qt::PointingHandCursor;
            } else {
                shape = Qt::CrossCursor;
            }
            setCursor(shape);
        }
        update();
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        // MouseUp tells whether the list has to be rebuilt; a repaint follows in either case,
        // because the dotted outline has to go.
        if (form_->Gestures.MouseUp(e->pos().x(), e->pos().y(), e->modifiers() & Qt::ShiftModifier)) form_->RefreshAreaList(false);
        update();
    }

private:
    TFRM_MapEdt* form_;
};

// Builds the form with three pages: map settings, drawing, and the settings of the selected area.
// Gestures works on the model through a reference, so Areas has to be initialised before it, and
// the order of the members in the class decides that, not the order here. Fields are filled and
// the map reset before most signals are connected, so the slots don't run on half-built state.
// Typing goes into the model at once through StoreMapFields and StoreAreaFields.
TFRM_MapEdt::TFRM_MapEdt(QWidget* parent)
    : TTagDialog(kImageMapEditorPolicy, parent), Areas(std::make_unique<TMapAreas>()), Gestures(*Areas) {
    setSizeGripEnabled(true);
    setMinimumSize(619, 474);
    resize(900, 660);
    Core.Tag.EscapeMode = 0;
    auto* top = new QHBoxLayout;
    Content->addLayout(top, 1);

    auto* left = new QGroupBox(Q("Obszary aktywne:"), this);
    auto* leftBox = new QVBoxLayout(left);
    auto* tools = new QHBoxLayout;
    // A button group is exclusive by default, so checking one tool releases the others, also when
    // LST_AreasChange checks the select button from code.
    auto* group = new QButtonGroup(this);
    // Takes the member pointer by reference, so the created button ends up in the form's own
    // field.
    const auto tool = [&](QToolButton*& b, const char* name, const char* text, const char* hint) {
        b = new QToolButton(left);
        b->setObjectName(name);
        b->setText(Q(text));
        b->setToolTip(Q(hint));
        b->setCheckable(true);
        group->addButton(b);
        tools->addWidget(b);
    };
    tool(BTN_Select, "BTN_Select", "↖", "Kliknij, aby wybrać jeden z obszarów. ");
    tool(BTN_Rect, "BTN_Rect", "▭", "Utworzenie obszaru prostokątnego");
    tool(BTN_Circle, "BTN_Circle", "◯", "Utworzenie obszaru koła");
    tool(BTN_Irregular, "BTN_Irregular", "⬠", "Utworzenie obszaru o nieregularnym kształcie");
    // setChecked emits no clicked signal, so SetTool doesn't run here and the tool in Gestures is
    // set elsewhere: by ResetMap, by a click or by a choice in the area list.
    BTN_Select->setChecked(true);
    leftBox->addLayout(tools);
    auto* removeRow = new QHBoxLayout;
    BTN_Remove = ImageMapEditorButton(left, "BTN_Remove", "Usuń", "Usunięcie wybranego obszaru");
    BTN_Clear = ImageMapEditorButton(left, "BTN_Clear", "Usuń wszystkie", "Usunięcie wszystkich zdefiniowanych obszarów");
    removeRow->addWidget(BTN_Remove);
    removeRow->addWidget(BTN_Clear);
    leftBox->addLayout(removeRow);
    LST_Areas = new QListWidget(left);
    LST_Areas->setObjectName("LST_Areas");
    LST_Areas->setToolTip(Q("Lista zdefiniowanych obszarów"));
    leftBox->addWidget(LST_Areas);
    left->setMaximumWidth(210);
    top->addWidget(left);

    DCGRP_Map = new QTabWidget(this);
    DCGRP_Map->setObjectName("DCGRP_Map");
    top->addWidget(DCGRP_Map, 1);

    DCBAR_GeneralMap = new QWidget;
    DCBAR_GeneralMap->setObjectName("DCBAR_GeneralMap");
    auto* general = new QVBoxLayout(DCBAR_GeneralMap);
    auto* mapBox = new QGroupBox(Q("Ustawienia mapy <map>"), DCBAR_GeneralMap);
    auto* mapForm = new QFormLayout(mapBox);
    EDT_MapName = ImageMapEditorEdit(mapBox, "EDT_MapName");
    mapForm->addRow(Q("Nazwa mapy:"), EDT_MapName);
    LST_URLe = ImageMapEditorCombo(mapBox, "LST_URLe");
    Przycisk_Otworz = ImageMapEditorButton(mapBox, "Przycisk_Otworz", "...");
    auto* urlRow = new QHBoxLayout;
    urlRow->addWidget(LST_URLe, 1);
    urlRow->addWidget(Przycisk_Otworz);
    mapForm->addRow(Q("Domyślny odsyłacz:"), urlRow);
    Edit_Relacja = ImageMapEditorCombo(mapBox, "Edit_Relacja");
    BTN_Obrazek = ImageMapEditorButton(mapBox, "BTN_Obrazek", "...");
    auto* picRow = new QHBoxLayout;
    picRow->addWidget(Edit_Relacja, 1);
    picRow->addWidget(BTN_Obrazek);
    mapForm->addRow(Q("Lokalizacja grafiki mapy:"), picRow);
    EDT_Alt = ImageMapEditorEdit(mapBox, "EDT_Alt");
    mapForm->addRow(Q("Opis obrazka:"), EDT_Alt);
    CHK_Map_ToClip = new QCheckBox(Q("Wstaw mapę odsyłaczy do schowka"), mapBox);
    CHK_Map_ToClip->setObjectName("CHK_Map_ToClip");
    mapForm->addRow(CHK_Map_ToClip);
    general->addWidget(mapBox);
    LBL_Map_Img_Desc = new QLabel(Q("Po zaakceptowaniu ustawień mapy, zalecane jest poddanie znacznika <IMG> reedycji w celu "
                                    "ustawienia dodatkowych parametrów obrazka."),
                                  DCBAR_GeneralMap);
    LBL_Map_Img_Desc->setObjectName("LBL_Map_Img_Desc");
    LBL_Map_Img_Desc->setWordWrap(true);
    LBL_Map_Img_Desc->setTextFormat(Qt::PlainText);
    general->addWidget(LBL_Map_Img_Desc);
    auto* mapStyle = new QGroupBox(Q("Styl mapy"), DCBAR_GeneralMap);
    auto* mapStyleForm = new QFormLayout(mapStyle);
    EDT_Map_Style = ImageMapEditorEdit(mapStyle, "EDT_Map_Style");
    EDT_Map_Class = ImageMapEditorCombo(mapStyle, "EDT_Map_Class");
    EDT_Map_ID = ImageMapEditorEdit(mapStyle, "EDT_Map_ID");
    // The base's style and class buttons are the map's own here.
    const auto dots = [](QWidget* parent, const char* name) {
        auto* b = new QToolButton(parent);
        b->setObjectName(name);
        b->setText("...");
        return b;
    };
    // Puts a field and its small button in one form row; the field takes the spare width.
    const auto withButton = [](QWidget* field, QToolButton* button) {
        auto* row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(button);
        return row;
    };
    BTN_Style = dots(mapStyle, "BTN_Style");
    BTN_Class = dots(mapStyle, "BTN_Class");
    mapStyleForm->addRow(Q("Styl:"), withButton(EDT_Map_Style, BTN_Style));
    mapStyleForm->addRow(Q("Klasa:"), withButton(EDT_Map_Class, BTN_Class));
    mapStyleForm->addRow(Q("ID:"), EDT_Map_ID);
    general->addWidget(mapStyle);
    general->addStretch();
    DCGRP_Map->addTab(DCBAR_GeneralMap, Q("Ogólne ustawienia"));

    DCBAR_Pic = new QWidget;
    DCBAR_Pic->setObjectName("DCBAR_Pic");
    auto* pic = new QVBoxLayout(DCBAR_Pic);
    auto* zoomRow = new QHBoxLayout;
    LST_Zoom = new QComboBox(DCBAR_Pic);
    LST_Zoom->setObjectName("LST_Zoom");
    // The order carries the meaning: ApplyZoom takes the index plus one as the factor.
    LST_Zoom->addItems({Q("oryginalny"), Q("x2"), Q("x3"), Q("x4"), Q("x5")});
    zoomRow->addWidget(new QLabel(Q("Powiększenie:")));
    zoomRow->addWidget(LST_Zoom);
    LST_RulUnits = new QComboBox(DCBAR_Pic);
    LST_RulUnits->setObjectName("LST_RulUnits");
    // Same order as TMapRuler::TUnit, since SetRulerUnits turns the index into the unit.
    for (const char* unit : {"piksele", "centymetry", "milimetry", "cale"}) LST_RulUnits->addItem(app::TrText("TFRM_MapEdt", unit));
    zoomRow->addSpacing(12);
    zoomRow->addWidget(new QLabel(app::TrText("TFRM_MapEdt", "Jednostki:")));
    zoomRow->addWidget(LST_RulUnits);
    zoomRow->addStretch();
    pic->addLayout(zoomRow);
    SCR_Paint = new QScrollArea(DCBAR_Pic);
    SCR_Paint->setObjectName("SCR_Paint");
    MAP_PaintBox = new TMapPaintBox(this);
    SCR_Paint->setWidget(MAP_PaintBox);
    SCR_Paint->setMinimumSize(420, 320);
    // The surface between four rulers, a corner at each end showing the unit.
    auto* rulers = new QGridLayout;
    rulers->setSpacing(0);
    RulerTop = new TMapRuler(Qt::Horizontal, DCBAR_Pic);
    RulerBottom = new TMapRuler(Qt::Horizontal, DCBAR_Pic);
    RulerLeft = new TMapRuler(Qt::Vertical, DCBAR_Pic);
    RulerRight = new TMapRuler(Qt::Vertical, DCBAR_Pic);
    RulerTop->setObjectName("RulerTop");
    RulerBottom->setObjectName("RulerBottom");
    RulerLeft->setObjectName("RulerLeft");
    RulerRight->setObjectName("RulerRight");
    // Row and column of each corner in the 3 x 3 grid whose middle cell holds the surface: top
    // left, top right, bottom left, bottom right.
    const int cornerAt[4][2] = {{0, 0}, {0, 2}, {2, 0}, {2, 2}};
    for (int i = 0; i < 4; ++i) {
        RulerCorners[i] = new QLabel(DCBAR_Pic);
        RulerCorners[i]->setObjectName(QString("RulerCorner%1").arg(i + 1));
        RulerCorners[i]->setFixedSize(kRulerThickness, kRulerThickness);
        RulerCorners[i]->setAlignment(Qt::AlignCenter);
        RulerCorners[i]->setAutoFillBackground(true);
        QFont small = RulerCorners[i]->font();
        small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
        RulerCorners[i]->setFont(small);
        rulers->addWidget(RulerCorners[i], cornerAt[i][0], cornerAt[i][1]);
    }
    rulers->addWidget(RulerTop, 0, 1);
    rulers->addWidget(RulerLeft, 1, 0);
    rulers->addWidget(SCR_Paint, 1, 1);
    rulers->addWidget(RulerRight, 1, 2);
    rulers->addWidget(RulerBottom, 2, 1);
    pic->addLayout(rulers, 1);
    // The rulers go along with the surface's scrolling; the surface starts at the view's
    // edge, next to the rulers.
    SCR_Paint->setFrameShape(QFrame::NoFrame);
    // The scroll value is already in zoomed surface pixels, which is the measure SetOffset
    // expects.
    connect(SCR_Paint->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        RulerTop->SetOffset(value);
        RulerBottom->SetOffset(value);
    });
    connect(SCR_Paint->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        RulerLeft->SetOffset(value);
        RulerRight->SetOffset(value);
    });
    connect(LST_RulUnits, &QComboBox::currentIndexChanged, this, [this] { SetRulerUnits(); });
    DCGRP_Map->addTab(DCBAR_Pic, Q("Rysowanie obszarów"));

    // The page is built here but not added to the tabs: RefreshAreaList puts it in when the map
    // gets its first area and takes it out after the last. Taking a tab out doesn't destroy its
    // page, so the fields can be read and written while it is absent.
    DCBAR_AreaSettings = new QWidget;
    DCBAR_AreaSettings->setObjectName("DCBAR_AreaSettings");
    auto* area = new QVBoxLayout(DCBAR_AreaSettings);
    auto* areaBox = new QGroupBox(Q("Ustawienia wybranego obszaru <area>"), DCBAR_AreaSettings);
    auto* areaForm = new QFormLayout(areaBox);
    LST_AreaURL = ImageMapEditorCombo(areaBox, "LST_AreaURL");
    BTN_AreaURL = ImageMapEditorButton(areaBox, "BTN_AreaURL", "...");
    auto* areaUrlRow = new QHBoxLayout;
    areaUrlRow->addWidget(LST_AreaURL, 1);
    areaUrlRow->addWidget(BTN_AreaURL);
    areaForm->addRow(Q("Odnośnik URL:"), areaUrlRow);
    EDT_AreaALT = ImageMapEditorEdit(areaBox, "EDT_AreaALT");
    BTN_Kopiuj_URL = ImageMapEditorButton(areaBox, "BTN_Kopiuj_URL", "<");
    auto* altRow = new QHBoxLayout;
    altRow->addWidget(EDT_AreaALT, 1);
    altRow->addWidget(BTN_Kopiuj_URL);
    areaForm->addRow(Q("Opis obszaru (ALT):"), altRow);
    EDT_Title = ImageMapEditorEdit(areaBox, "EDT_Title");
    BTN_Opis_Kopiuj = ImageMapEditorButton(areaBox, "BTN_Opis_Kopiuj", "<");
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(EDT_Title, 1);
    titleRow->addWidget(BTN_Opis_Kopiuj);
    areaForm->addRow(Q("Dymek:"), titleRow);
    Edit_Target = ImageMapEditorCombo(areaBox, "Edit_Target");
    areaForm->addRow(Q("Okno docelowe:"), Edit_Target);
    BTN_AreaOTD = ImageMapEditorButton(areaBox, "BTN_AreaOTD", "Dodatkowe zdarzenia i atrybuty");
    areaForm->addRow(BTN_AreaOTD);
    area->addWidget(areaBox);
    auto* areaStyle = new QGroupBox(Q("Styl obszaru"), DCBAR_AreaSettings);
    auto* areaStyleForm = new QFormLayout(areaStyle);
    EDT_Area_Style = ImageMapEditorEdit(areaStyle, "EDT_Area_Style");
    EDT_Area_Class = ImageMapEditorCombo(areaStyle, "EDT_Area_Class");
    EDT_Area_Id = ImageMapEditorEdit(areaStyle, "EDT_Area_Id");
    BTN_Area_Style = dots(areaStyle, "BTN_Area_Style");
    BTN_Area_Class = dots(areaStyle, "BTN_Area_Class");
    areaStyleForm->addRow(Q("Styl:"), withButton(EDT_Area_Style, BTN_Area_Style));
    areaStyleForm->addRow(Q("Klasa:"), withButton(EDT_Area_Class, BTN_Area_Class));
    areaStyleForm->addRow(Q("ID:"), EDT_Area_Id);
    area->addWidget(areaStyle);
    area->addStretch();

    BAR_Status = new QStatusBar(this);
    BAR_Status->setObjectName("BAR_Status");
    BAR_Status->setSizeGripEnabled(false);
    StatusPosition = new QLabel(this);
    StatusClick = new QLabel(this);
    StatusClick->setAlignment(Qt::AlignRight);
    BAR_Status->addWidget(StatusClick, 1);
    BAR_Status->addWidget(StatusPosition, 2);
    Content->addWidget(BAR_Status);

    FinishLayout();
    // The unit list was filled before its signal was connected, so the first marks in the corners
    // need this call.
    SetRulerUnits();

    foundation::LoadComboHistory(LST_URLe, "URL");
    foundation::LoadComboHistory(LST_AreaURL, "URL");
    foundation::LoadComboHistory(Edit_Relacja, "IMAGES");
    foundation::LoadComboHistory(Edit_Target, "OKNA");
    // Loading a history can leave its first entry in the edit line; the dialog is to open with
    // these fields empty. Done before the connections, so clearing Edit_Relacja doesn't run
    // Edit_RelacjaChange.
    for (QComboBox* c : {LST_URLe, LST_AreaURL, Edit_Relacja, Edit_Target}) c->setEditText({});
    // Needs the zoom list, the surface, the rulers and the area list, so it can't move above their
    // creation.
    ResetMap();

    connect(BTN_Select, &QToolButton::clicked, this, [this] { SetTool(kToolSelect); });
    connect(BTN_Rect, &QToolButton::clicked, this, [this] { SetTool(kShapeRect); });
    connect(BTN_Circle, &QToolButton::clicked, this, [this] { SetTool(kShapeCircle); });
    connect(BTN_Irregular, &QToolButton::clicked, this, [this] { SetTool(kShapePoly); });
    connect(BTN_Remove, &QPushButton::clicked, this, [this] { BTN_RemoveClick(); });
    connect(BTN_Clear, &QPushButton::clicked, this, [this] { BTN_ClearClick(); });
    connect(LST_Areas, &QListWidget::currentRowChanged, this, [this] { LST_AreasChange(); });
    connect(LST_Zoom, &QComboBox::currentIndexChanged, this, [this] { ApplyZoom(); });
    // This signal comes for changes made by code as well as for typing, so code that fills
    // Edit_Relacja and loads the picture itself has to block it first.
    connect(Edit_Relacja, &QComboBox::editTextChanged, this, [this] { Edit_RelacjaChange(); });
    connect(BTN_Obrazek, &QPushButton::clicked, this, [this] { BTN_ObrazekClick(); });
    // While the user types a name, the ID follows it and loses what it held. textEdited stays
    // silent for setText, so a name loaded from an existing tag doesn't overwrite that tag's ID,
    // and changing the ID here doesn't cause a second store.
    connect(EDT_MapName, &QLineEdit::textEdited, this, [this](const QString& text) {
        EDT_Map_ID->setText(text);
        StoreMapFields();
    });
    for (QLineEdit* e : {EDT_Map_Style, EDT_Map_ID, EDT_Alt}) connect(e, &QLineEdit::textEdited, this, [this] { StoreMapFields(); });
    // A choice from the drop-down list isn't reported by textEdited; for the map fields that is
    // made up for by BuildTag, which stores them again before it checks anything.
    for (QComboBox* c : {LST_URLe, EDT_Map_Class})
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { StoreMapFields(); });
    for (QLineEdit* e : {EDT_AreaALT, EDT_Title, EDT_Area_Style, EDT_Area_Id})
        connect(e, &QLineEdit::textEdited, this, [this] { StoreAreaFields(); });
    // Here the choice from the list is connected too, because BuildTag doesn't store the area
    // fields: whatever hasn't reached the selected area by then is missing from the markup.
    for (QComboBox* c : {LST_AreaURL, Edit_Target, EDT_Area_Class}) {
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [this] { StoreAreaFields(); });
        connect(c, &QComboBox::textActivated, this, [this] { StoreAreaFields(); });
    }
    // The list shows the ALT text as caption. It is rebuilt when editing ends rather than at each
    // key, and with true so that the fields just edited aren't reloaded.
    for (QLineEdit* e : {EDT_AreaALT, EDT_Title}) connect(e, &QLineEdit::editingFinished, this, [this] { RefreshAreaList(true); });
    // The pickers write through the focused field, as typing does.
    connect(BTN_Style, &QToolButton::clicked, this, [this] {
        EDT_Map_Style->setFocus();
        if (EditInlineStyleOfEdit(EDT_Map_Style, this)) StoreMapFields();
    });
    connect(BTN_Class, &QToolButton::clicked, this, [this] {
        EDT_Map_Class->setFocus();
        if (PickClassForCombo(EDT_Map_Class, "MAP", this)) StoreMapFields();
    });
    connect(BTN_Area_Style, &QToolButton::clicked, this, [this] {
        EDT_Area_Style->setFocus();
        if (EditInlineStyleOfEdit(EDT_Area_Style, this)) StoreAreaFields();
    });
    connect(BTN_Area_Class, &QToolButton::clicked, this, [this] {
        EDT_Area_Class->setFocus();
        if (PickClassForCombo(EDT_Area_Class, "AREA", this)) StoreAreaFields();
    });
    // With no address the ALT text is left alone instead of being emptied. setText emits no
    // textEdited, so the store has to be called.
    connect(BTN_Kopiuj_URL, &QPushButton::clicked, this, [this] {
        if (LST_AreaURL->currentText().isEmpty()) return;
        EDT_AreaALT->setFocus();
        EDT_AreaALT->setText(LST_AreaURL->currentText());
        StoreAreaFields();
    });
    connect(BTN_Opis_Kopiuj, &QPushButton::clicked, this, [this] {
        EDT_Title->setFocus();
        EDT_Title->setText(EDT_AreaALT->text());
        StoreAreaFields();
    });
    // Shared by the two address fields. The present link, resolved to a path, is the starting
    // place; a cancelled dialog gives an empty path and changes nothing. Setting the text from
    // code doesn't reach the model, so the flag picks which half of it to store.
    const auto pickDocument = [this](QComboBox* field, const char* title, bool area) {
        const AnsiString start = foundation::ResolveDocLinkToPath(A(field->currentText()));
        const std::string filter = QA(app::GetHtmlFileFilter() + "|").toStdString() + "Plik tekstowy (*.txt)|*.txt|Wszystkie pliki|*";
        const AnsiString chosen = foundation::ExecuteOpenDialog(start, filter, title, this);
        if (chosen.empty()) return;
        AnsiString link = foundation::MakeLinkFromPath(chosen, true);
        if (foundation::Links_small_caps) link = language::LowerText(link);
        field->setEditText(QA(link));
        field->setFocus();
        if (area) StoreAreaFields();
        else StoreMapFields();
    };
    // Copying into the slot is needed: the helper is a local of the constructor and would be gone
    // when the button is clicked.
    connect(Przycisk_Otworz, &QPushButton::clicked, this, [=] { pickDocument(LST_URLe, "Wybierz plik", false); });
    connect(BTN_AreaURL, &QPushButton::clicked, this, [=] { pickDocument(LST_AreaURL, "Wybierz dokument", true); });
    connect(BTN_AreaOTD, &QPushButton::clicked, this, [this] {
        const int index = Areas->FirstSelected();
        if (index < 0) return;
        TTag& other = Areas->Areas[static_cast<size_t>(index)]->OtherAttributes;
        // The attribute dialog works on a copy, so a cancelled edit leaves the area as it was. The
        // copy carries the name AREA for the time of the dialog and loses it before it is put
        // back. The names between plus signs are those the area has fields or drawn coordinates
        // for.
        TTag edited = other;
        edited.Name = "AREA";
        if (EditTagAttributes(edited, "AREA", "+SHAPE+COORDS+HREF+ALT+TARGET+STYLE+CLASS+ID+TITLE+", this)) {
            edited.Name.clear();
            other = edited;
        }
    });
}

// Histories are saved however the dialog was closed. LST_AreaURL isn't saved by itself: it shares
// the URL history with LST_URLe, and BuildTag adds its text to that box. picture_ is owned here
// and may be null.
TFRM_MapEdt::~TFRM_MapEdt() {
    foundation::SaveComboHistory(LST_URLe, "URL");
    foundation::SaveComboHistory(Edit_Target, "OKNA");
    foundation::SaveComboHistory(Edit_Relacja, "IMAGES");
    delete picture_;
}

// Starts an empty map for the present picture, or for none. The text fields aren't touched, so the
// new model lacks name, style and the rest until StoreMapFields runs, in BuildTag at the latest.
void TFRM_MapEdt::ResetMap() {
    Areas = std::make_unique<TMapAreas>();
    // Has to follow at once: until then Gestures still refers to the model that the line above
    // destroyed.
    Gestures.SetMap(*Areas);
    Gestures.DragMode = 0;
    Gestures.Tool = kToolNone;
    // An unfinished polygon belongs to the old map and must not be drawn over the new one.
    Gestures.NewPolygon.reset();
    PictureWidth = picture_ ? picture_->width() : 0;
    PictureHeight = picture_ ? picture_->height() : 0;
    {
        // Blocked so that ApplyZoom runs once, by the call below. That call can't be left to the
        // signal, which stays silent when the index is 0 already although the picture's size may
        // have changed.
        const QSignalBlocker block(LST_Zoom);
        LST_Zoom->setCurrentIndex(0);
    }
    ApplyZoom();
    RefreshAreaList(false);
}

// Gives the zoom to the gestures, the surface and the rulers together, as they must agree on it.
// With a 300 x 200 picture, index 2 gives zoom 3, a surface of 900 x 600 and a ruler scale of 300
// %. Without a picture the surface is 0 x 0 and can't be drawn on.
void TFRM_MapEdt::ApplyZoom() {
    Gestures.Zoom = LST_Zoom->currentIndex() + 1;
    Gestures.Width = PictureWidth * Gestures.Zoom;
    Gestures.Height = PictureHeight * Gestures.Zoom;
    MAP_PaintBox->setFixedSize(Gestures.Width, Gestures.Height);
    MAP_PaintBox->update();
    for (TMapRuler* r : {RulerTop, RulerBottom, RulerLeft, RulerRight}) r->SetScale(Gestures.Zoom * 100);
}

// A combo box with nothing chosen reports -1; the clamp turns that into pixels and keeps the index
// inside the tables.
void TFRM_MapEdt::SetRulerUnits() {
    const int index = std::clamp(LST_RulUnits->currentIndex(), 0, 3);
    for (TMapRuler* r : {RulerTop, RulerBottom, RulerLeft, RulerRight}) r->SetUnits(static_cast<TMapRuler::TUnit>(index));
    for (QLabel* corner : RulerCorners) corner->setText(QString::fromLatin1(kUnitMarks[index]));
}

// Gets the mouse position in surface pixels; the rulers take off their scroll offset themselves.
void TFRM_MapEdt::FollowMouse(int x, int y) {
    RulerTop->SetHairLine(x);
    RulerBottom->SetHairLine(x);
    RulerLeft->SetHairLine(y);
    RulerRight->SetHairLine(y);
}

// Replaces the picture and, whatever the outcome, empties the map: the picture is gone on a
// failure, and on success ResetMap starts a new one. Areas to be kept must therefore be put in
// after this call, as LoadMapForReedit does.
void TFRM_MapEdt::LoadPicture(const AnsiString& path) {
    // Without a dot rfind gives the largest size value, which min() turns into the length; substr
    // then returns an empty text instead of throwing, and the type check refuses it. The lower
    // case lets MAPA.PNG through as .png.
    const AnsiString ext = language::LowerText(path.substr(std::min(path.size(), path.rfind('.'))));
    // The picture is set to null before ResetMap, which reads its size.
    const auto clear = [this] {
        delete picture_;
        picture_ = nullptr;
        ResetMap();
    };
    if (!(ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".png")) {
        clear();
        Warn("Uwaga!", "Potrafię wyświetlać tylko pliki GIF, JPEG i PNG!", nullptr);
        return;
    }
    QImageReader reader(QString::fromStdString(platform::AnsiToNativePath(foundation::ResolveDocLinkToPath(path))));
    // The name just admits the file; its bytes choose the decoder, so a PNG saved under a .jpg
    // name still loads. Has to be set before read().
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        clear();
        documents::ShowMessage(documents::TMessageKind::Error, documents::Txt("Błąd!"),
                               documents::Txt("Nie potrafię wyświetlić tego pliku!"));
        return;
    }
    delete picture_;
    picture_ = new QPixmap(QPixmap::fromImage(image));
    ResetMap();
}

// Runs at each change of the text, typing included. A text that doesn't lead to an existing file
// removes the picture and the areas without a message, so a half-typed name passes quietly until
// it is complete.
void TFRM_MapEdt::Edit_RelacjaChange() {
    const AnsiString text = A(Edit_Relacja->currentText());
    const AnsiString path = foundation::ResolveDocLinkToPath(text);
    if (!text.empty() && !path.empty() && foundation::FileExistsSafe(path)) {
        LoadPicture(path);
        // LoadPicture has put in a new, empty model; this brings the name, address, style, class
        // and ID back from the fields.
        StoreMapFields();
        return;
    }
    delete picture_;
    picture_ = nullptr;
    ResetMap();
}

void TFRM_MapEdt::BTN_ObrazekClick() {
    // Asked before the file dialog, because from here on each way out empties the map: a cancelled
    // dialog clears the location and the picture too.
    if (Areas->Count() > 0 &&
        documents::AskQuestion(documents::Txt("Uwaga!"),
                               documents::Txt("Załadowanie nowej grafiki spowoduje usunięcie wszystkich zdefiniowanych dotychczas "
                                              "obszarów!\r\n\r\nCzy chcesz kontynuować i załadować nową grafikę?"),
                               documents::kAskYesNo) != documents::mrYes)
        return;
    const AnsiString chosen = foundation::OpenImageFileDialog(foundation::ResolveDocLinkToPath(A(Edit_Relacja->currentText())), this);
    // Without the block, setting the text would run Edit_RelacjaChange and load the picture a
    // second time.
    const QSignalBlocker block(Edit_Relacja);
    if (chosen.empty()) {
        Edit_Relacja->setEditText({});
        delete picture_;
        picture_ = nullptr;
        ResetMap();
    } else {
        AnsiString link = foundation::MakeLinkFromPath(chosen, true);
        if (foundation::Links_small_caps) link = language::LowerText(link);
        Edit_Relacja->setEditText(QA(link));
        LoadPicture(chosen);
    }
    StoreMapFields();
    Edit_Relacja->setFocus();
}

// Turns to the drawing page, so a tool chosen from another page can be used at once. The tool
// numbers cover the select tool and the shapes alike, which is why a shape constant can be passed
// here.
void TFRM_MapEdt::SetTool(int tool) {
    DCGRP_Map->setCurrentWidget(DCBAR_Pic);
    Gestures.Tool = tool;
    MAP_PaintBox->setCursor(tool == kToolSelect ? Qt::ArrowCursor : Qt::CrossCursor);
    MAP_PaintBox->update();
}

// Rebuilds the list from the model, keeps the area page in step with the number of areas and,
// unless keepFields is set, shows the first selected area. To be called after areas are added,
// removed or replaced, since the list rows are used as indexes into the model.
void TFRM_MapEdt::RefreshAreaList(bool keepFields) {
    // Clearing and filling the list can report row changes; the flag makes LST_AreasChange ignore
    // them, or it would alter the selection in the model while the rows don't match it yet.
    programChange_ = true;
    LST_Areas->clear();
    for (const auto& a : Areas->Areas) {
        QString caption = QA(a->Alt);
        // An area without ALT text is listed by its shape.
        if (caption.isEmpty()) caption = Q(a->Shape == kShapeRect ? "prostokąt" : a->Shape == kShapeCircle ? "elipsa" : "nieregularny");
        LST_Areas->addItem(caption);
    }
    programChange_ = false;
    const int index = DCGRP_Map->indexOf(DCBAR_AreaSettings);
    // The index is negative while the page isn't among the tabs, so it is neither added twice nor
    // removed when absent.
    if (Areas->Count() > 0 && index < 0) DCGRP_Map->addTab(DCBAR_AreaSettings, Q("Ustawienia obszaru"));
    if (Areas->Count() == 0 && index >= 0) DCGRP_Map->removeTab(index);
    if (!keepFields) {
        const int selected = Areas->FirstSelected();
        if (selected >= 0) {
            // The flag is down again, so the row change runs LST_AreasChange: the area becomes the
            // single selected one and the select tool comes on.
            LST_Areas->setCurrentRow(selected);
            ShowAreaFields(selected);
        }
    }
}

// Makes the chosen row the single selected area. The tool is set directly rather than through
// SetTool, which would turn to the drawing page and take the user away from the area's settings.
void TFRM_MapEdt::LST_AreasChange() {
    if (programChange_) return;
    const int row = LST_Areas->currentRow();
    if (row < 0 || row >= Areas->Count()) return;
    Areas->ClearSelection();
    Areas->Select(row);
    ShowAreaFields(row);
    BTN_Select->setChecked(true);
    Gestures.Tool = kToolSelect;
    MAP_PaintBox->update();
}

// Copies an area into the fields. setText and setEditText don't emit the textEdited and
// textActivated signals the stores are connected to; otherwise the first field set would write the
// remaining old texts into the newly shown area.
void TFRM_MapEdt::ShowAreaFields(int index) {
    if (index < 0 || index >= Areas->Count()) return;
    const TMapArea& a = *Areas->Areas[static_cast<size_t>(index)];
    LST_AreaURL->setEditText(QA(a.Href));
    EDT_AreaALT->setText(QA(a.Alt));
    EDT_Title->setText(QA(a.Title));
    Edit_Target->setEditText(QA(a.Target));
    EDT_Area_Style->setText(QA(a.Style));
    EDT_Area_Class->setEditText(QA(a.Class));
    EDT_Area_Id->setText(QA(a.Id));
}

// Goes one way, from the fields to the model. The picture's location and description aren't part
// of the model; BuildTag reads them from their fields.
void TFRM_MapEdt::StoreMapFields() {
    Areas->Name = A(EDT_MapName->text());
    Areas->DefaultHref = A(LST_URLe->currentText());
    Areas->Style = A(EDT_Map_Style->text());
    Areas->Class = A(EDT_Map_Class->currentText());
    Areas->Id = A(EDT_Map_ID->text());
}

// Writes to the first selected area, the one ShowAreaFields displays; with none selected the texts
// go nowhere. Shape, coordinates and the additional attributes are left as they are.
void TFRM_MapEdt::StoreAreaFields() {
    const int index = Areas->FirstSelected();
    if (index < 0) return;
    TMapArea& a = *Areas->Areas[static_cast<size_t>(index)];
    a.Href = A(LST_AreaURL->currentText());
    a.Alt = A(EDT_AreaALT->text());
    a.Title = A(EDT_Title->text());
    a.Target = A(Edit_Target->currentText());
    a.Style = A(EDT_Area_Style->text());
    a.Class = A(EDT_Area_Class->currentText());
    a.Id = A(EDT_Area_Id->text());
}

void TFRM_MapEdt::BTN_RemoveClick() {
    const int index = Areas->FirstSelected();
    if (index < 0) return;
    if (!Areas->Delete(index)) {
        Warn("Uwaga!", "Uwaga! Nie udało się usunąć wybranego obszaru!", nullptr);
        return;
    }
    // Selected before the list is rebuilt, because RefreshAreaList shows the selection it finds.
    // Deleting the first of three areas leaves two and selects the one at index 1; after the last
    // area nothing is selected and the settings page goes.
    if (Areas->Count() > 0) Areas->Select(Areas->Count() - 1);
    MAP_PaintBox->update();
    RefreshAreaList(false);
}

void TFRM_MapEdt::BTN_ClearClick() {
    if (documents::AskQuestion(documents::Txt("Uwaga!"), documents::Txt("Czy na pewno chcesz usunąć wszystkie zdefiniowane obszary mapy?"),
                               documents::kAskYesNo) != documents::mrYes)
        return;
    Areas->Clear();
    MAP_PaintBox->update();
    RefreshAreaList(false);
}

// Reads the tag into a local map first, then finds and loads its picture, and puts the map into
// the form last. Each early return comes before Core.Reediting is set, which showEvent uses to see
// that the load didn't go through.
void TFRM_MapEdt::LoadMapForReedit() {
    if (ReeditText.empty()) return;
    TMapAreas read;
    AnsiString loadedId;
    if (!ReadMap(ReeditText, read, loadedId)) return;
    // The name is the link between the map and its image in the document, so a map without one
    // skips the search and opens with no picture.
    if (!read.Name.empty()) {
        documents::TFileObjects& list = documents::FileObjects();
        documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
        AnsiString link, alt;
        // The chain stops at the first missing piece: no active document or no source memo means
        // not found, and the path stays empty, which leads to the warning below.
        const bool found = doc && doc->MemoSource && FindMapImage(doc->MemoSource->LineStore().GetTextStr(), read.Name, link, alt);
        const AnsiString path = found ? foundation::ResolveDocLinkToPath(link) : AnsiString();
        if (path.empty() || !foundation::FileExistsSafe(path)) {
            Warn("Uwaga!",
                 "Mapy nie można poddać reedycji ze względu na niemożność odnalezienia obrazu graficznego, dla którego została "
                 "zdefiniowana!",
                 nullptr);
            return;
        }
        EDT_Alt->setText(QA(alt));
        {
            // The picture is loaded once, by the call below; the block keeps Edit_RelacjaChange
            // from loading it as well.
            const QSignalBlocker block(Edit_Relacja);
            Edit_Relacja->setEditText(QA(link));
        }
        LoadPicture(path);
    }
    // The picture's load emptied the model: the map read goes in now.
    *Areas = std::move(read);
    Gestures.SetMap(*Areas);
    // The ID the map already has in the document. BuildTag hands it to the duplicate check, so
    // that the map's own ID can be told from a repeated one.
    Core.LoadedId = loadedId;
    Core.OtherAttributes = Areas->OtherAttributes;
    Core.Reediting = true;
    Core.RefreshGrid();
    RefillGrid();
    // These calls emit no textEdited, so nothing is stored back while the fields are half filled,
    // and the ID set below keeps its own value.
    EDT_MapName->setText(QA(Areas->Name));
    LST_URLe->setEditText(QA(Areas->DefaultHref));
    EDT_Map_Style->setText(QA(Areas->Style));
    EDT_Map_Class->setEditText(QA(Areas->Class));
    EDT_Map_ID->setText(QA(Areas->Id));
    RefreshAreaList(false);
    MAP_PaintBox->update();
}

// The loading waits until the dialog is shown, after the constructor, because it depends on
// ReeditMode and ReeditText. The grid is filled here when no map was loaded, also after a failed
// load; otherwise LoadMapForReedit has done it.
void TFRM_MapEdt::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (ReeditMode) {
        CHK_Map_ToClip->hide();
        LoadMapForReedit();
    }
    if (!Core.Reediting) RefillGrid();
    EDT_MapName->setFocus();
}

// Checks the input, then writes the markup. A failed check shows a warning and returns false
// before the histories, the attributes or MarkupText are touched. The checks for name, picture and
// areas first turn to the page where the missing thing is entered, so that the field to be
// corrected is visible.
bool TFRM_MapEdt::BuildTag() {
    StoreMapFields();
    // The ID is compared just when there is an active document with source text and the ID isn't
    // empty.
    if (documents::TFileObject* doc = documents::FileObjects().GetDocument(documents::FileObjects().GetActiveIndex());
        doc && doc->MemoSource && !Areas->Id.empty() &&
        IsDuplicateIdInText(doc->MemoSource->LineStore().GetTextStr(), Areas->Id, Core.LoadedId)) {
        Warn("Powtórzony identyfikator!", "Identyfikator w polu ID powinien być unikalny w całym dokumencie!", EDT_Map_ID);
        return false;
    }
    if (Areas->Name.empty()) {
        DCGRP_Map->setCurrentWidget(DCBAR_GeneralMap);
        Warn("Uwaga!", "Proszę wprowadzić nazwę mapy!", EDT_MapName);
        return false;
    }
    if (Edit_Relacja->currentText().isEmpty()) {
        DCGRP_Map->setCurrentWidget(DCBAR_GeneralMap);
        Warn("Uwaga!", "Proszę wybrać grafikę!", Edit_Relacja);
        return false;
    }
    if (Areas->Count() == 0) {
        DCGRP_Map->setCurrentWidget(DCBAR_Pic);
        Warn("Uwaga!", "Proszę zdefiniować obszary!", nullptr);
        return false;
    }
    foundation::AddComboHistoryItem(Edit_Relacja, Edit_Relacja->currentText());
    foundation::AddComboHistoryItem(LST_URLe, LST_URLe->currentText());
    // The area's address goes into the map's address box on purpose: that box is the one saved
    // under the URL history when the dialog is destroyed.
    foundation::AddComboHistoryItem(LST_URLe, LST_AreaURL->currentText());
    foundation::AddComboHistoryItem(Edit_Target, Edit_Target->currentText());
    // The grid's contents have to be moved into Core.OtherAttributes before they are copied to the
    // map, or the last edits in the grid would be left out.
    Core.GridToOtherAttributes();
    Areas->OtherAttributes = Core.OtherAttributes;
    TMapWriteOptions options;
    // A new map gets both the image and the end tag; one made from the image dialog gets the end
    // tag but no image; a re-edited one gets neither.
    options.WithImage = !ReeditMode && !FromImageDialog;
    options.WithEndTag = !ReeditMode;
    options.PictureLink = A(Edit_Relacja->currentText());
    options.PictureAlt = A(EDT_Alt->text());
    // The picture's natural size, which the zoom in the editor doesn't change.
    options.PictureWidth = PictureWidth;
    options.PictureHeight = PictureHeight;
    MarkupText = WriteMap(*Areas, Core.Tag, options);
    return true;
}

} // namespace dialogs::ui
