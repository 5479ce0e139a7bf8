// The image map the map editor works on: its areas (rectangle, circle, polygon) in the
// picture's own pixels, the hit test at a zoom factor, the MAP markup written on OK, the
// reading of a map back from the document, and the mouse gestures that draw, move and
// resize areas (kept here, without widgets, so that they can be driven by tests).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "language/tag.h"

namespace dialogs {

using foundation::AnsiString;
using language::TTag;

// Tools and area shapes.
inline constexpr int kToolNone = 0, kToolSelect = 1, kShapeRect = 2, kShapeCircle = 3, kShapePoly = 4;
// The hit test copies at most this many polygon vertices.
inline constexpr int kMaxPolygonVertices = 301;

struct TMapPoint {
    int x = -1, y = -1;
    bool operator==(const TMapPoint&) const = default;
};

struct TMapArea {
    explicit TMapArea(int shape);
    int Shape;
    std::vector<AnsiString> Coords;
    bool Selected = false;
    TMapPoint GrabOffset;
    int SourceIndex = -1;
    int PointCount = 0;
    TMapPoint GrabbedVertex;
    AnsiString Href, Alt, Title, Target;
    TTag OtherAttributes;
    AnsiString Style, Class, Id;

    int Coord(size_t i) const;
    void SetCoord(size_t i, int value);
    // The COORDS value: the box for a rectangle, centre and radius for a circle, the
    // vertices closed by the first one for a polygon.
    AnsiString CoordsText() const;
};

class TMapAreas {
public:
    TMapAreas();
    std::vector<std::unique_ptr<TMapArea>> Areas;
    std::unique_ptr<TMapArea> EditCopy;
    AnsiString Name, DefaultHref, Style, Class, Id;
    TTag OtherAttributes;

    int Count() const { return static_cast<int>(Areas.size()); }
    void ClearSelection();
    void Select(int index);
    int FirstSelected() const;
    bool Delete(int index);
    void Clear();
    void BeginEdit(int index, int shape, const std::vector<AnsiString>& coords);
    void EndEdit() { EditCopy.reset(); }
    // The area under a screen point at `zoom`; -1 when none. A reversed box is put in order.
    int HitTest(int x, int y, int zoom);
};

// The markup of the map. `format` carries the letter case and markup mode of every tag;
// `otherAttributes` are the map's own further attributes (the grid's).
struct TMapWriteOptions {
    bool WithImage = false;  // an IMG element first (a new map from the main window)
    bool WithEndTag = true;  // not when re-editing: the end tag stays in the document
    AnsiString PictureLink, PictureAlt;
    int PictureWidth = 0, PictureHeight = 0;
};
AnsiString WriteMap(const TMapAreas& map, const TTag& format, const TMapWriteOptions& options);

// The text of a map in the document from its "<map" up to (not including) "</map>";
// false when no end tag follows within 16,000 characters.
bool CutMapText(std::string_view textFromStart, AnsiString& cut);
// Reads a map's text (start tag and areas) into the model; the areas replace the model's.
// False without a MAP start tag.
bool ReadMap(std::string_view mapText, TMapAreas& map, AnsiString& loadedId);
// The SRC and ALT of the IMG of the document text that uses the map `name`; false when
// there is none. The name is taken literally, never as a pattern.
bool FindMapImage(std::string_view documentText, std::string_view name, AnsiString& link, AnsiString& alt);

// The mouse gestures of the drawing surface, in screen points of the zoomed picture.
class TMapGestures {
public:
    explicit TMapGestures(TMapAreas& map) : map_(&map) {}
    void SetMap(TMapAreas& map) { map_ = &map; }

    int Tool = kToolNone;
    int DragMode = 0;  // 0 idle, 1 drawing, 2 moving, 3 resizing
    int Zoom = 1;
    int Width = 0, Height = 0;  // the paint box (the picture times Zoom)
    TMapPoint StartPoint, CurrentPoint;
    std::unique_ptr<TMapArea> NewPolygon;

    enum TButton { Left, Right, Middle };
    void MouseDown(int x, int y, TButton button);
    // `leftHeld` for moving and resizing; `shift` squares a new box.
    void MouseMove(int x, int y, bool leftHeld, bool shift);
    // True when the map changed (the list of areas needs refreshing).
    bool MouseUp(int x, int y, bool shift);
    // The selected area's handle under a screen point; -1 when none.
    int HandleHitTest(int x, int y);

    // The status texts of the last press and of the position.
    AnsiString ClickText, PositionText;

private:
    TMapAreas* map_;
    TMapPoint pressPoint_;
    TMapPoint Clamp(int x, int y) const;
    TMapPoint BoxEnd(int x, int y, bool shift) const;
    void StartMoveOrSelect(int x, int y);
    void StartResizeOrSelect(int x, int y);
};

} // namespace dialogs
