#include "dialogs/map_model.h"

#include <algorithm>
#include <cstdio>

#include <QPolygon>
#include <QRegularExpression>
#include <QString>

#include "documents/tag_at_cursor.h"
#include "language/lang_text.h"

namespace dialogs {

namespace {

AnsiString Num(int v) { return std::to_string(v); }

int ToInt(const AnsiString& s) {
    try {
        size_t used = 0;
        const int v = std::stoi(s, &used);
        return v;
    } catch (const std::exception&) {
        return 0;
    }
}

AnsiString Format2(const char* pattern, int a, int b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, a, b);
    return buf;
}

AnsiString MapModelTrim(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r' || s[a] == '\n')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r' || s[b - 1] == '\n')) --b;
    return AnsiString(s.substr(a, b - a));
}

// The tags of a text in order ("<" up to the next ">"; comments whole).
std::vector<AnsiString> ListTags(std::string_view text) {
    std::vector<AnsiString> out;
    size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        size_t end;
        if (text.substr(at, 4) == "<!--") {
            end = text.find("-->", at + 4);
            end = end == std::string_view::npos ? text.size() : end + 3;
        } else {
            end = text.find('>', at + 1);
            end = end == std::string_view::npos ? text.size() : end + 1;
        }
        out.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

} // namespace

TMapArea::TMapArea(int shape) : Shape(shape) { OtherAttributes.SetFormatForActiveDocument(); }

int TMapArea::Coord(size_t i) const { return i < Coords.size() ? ToInt(Coords[i]) : 0; }

void TMapArea::SetCoord(size_t i, int value) {
    if (Coords.size() <= i) Coords.resize(i + 1, "0");
    Coords[i] = Num(value);
}

AnsiString TMapArea::CoordsText() const {
    if (Shape == kShapeCircle) {
        const int r = (Coord(2) - Coord(0)) / 2;
        return Num(Coord(0) + r) + "," + Num(Coord(1) + r) + "," + Num(r);
    }
    AnsiString out;
    for (size_t i = 0; i < Coords.size(); ++i) out += (i ? "," : "") + Coords[i];
    if (Shape == kShapePoly && Coords.size() >= 2) out += "," + Coords[0] + "," + Coords[1];
    return out;
}

TMapAreas::TMapAreas() { OtherAttributes.SetFormatForActiveDocument(); }

void TMapAreas::ClearSelection() {
    for (auto& a : Areas) a->Selected = false;
}

void TMapAreas::Select(int index) {
    if (index >= 0 && index < Count()) Areas[static_cast<size_t>(index)]->Selected = true;
}

int TMapAreas::FirstSelected() const {
    for (int i = 0; i < Count(); ++i)
        if (Areas[static_cast<size_t>(i)]->Selected) return i;
    return -1;
}

bool TMapAreas::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    Areas.erase(Areas.begin() + index);
    return true;
}

void TMapAreas::Clear() { Areas.clear(); }

void TMapAreas::BeginEdit(int index, int shape, const std::vector<AnsiString>& coords) {
    EditCopy = std::make_unique<TMapArea>(shape);
    EditCopy->Coords = coords;
    EditCopy->SourceIndex = index;
    if (shape == kShapePoly && index >= 0 && index < Count()) {
        EditCopy->PointCount = Areas[static_cast<size_t>(index)]->PointCount;
        EditCopy->GrabbedVertex = Areas[static_cast<size_t>(index)]->GrabbedVertex;
    }
}

int TMapAreas::HitTest(int x, int y, int zoom) {
    for (int i = 0; i < Count(); ++i) {
        TMapArea& a = *Areas[static_cast<size_t>(i)];
        if (a.Shape == kShapePoly) {
            QPolygon polygon;
            for (size_t v = 0; v + 1 < a.Coords.size() && polygon.size() < kMaxPolygonVertices; v += 2)
                polygon << QPoint(a.Coord(v) * zoom, a.Coord(v + 1) * zoom);
            if (polygon.containsPoint(QPoint(x, y), Qt::WindingFill)) return i;
            continue;
        }
        if (a.Coords.size() < 4) continue;
        if (a.Coord(2) * zoom < a.Coord(0) * zoom) std::swap(a.Coords[0], a.Coords[2]);
        if (a.Coord(3) * zoom < a.Coord(1) * zoom) std::swap(a.Coords[1], a.Coords[3]);
        if (a.Coord(0) * zoom < x && x < a.Coord(2) * zoom && a.Coord(1) * zoom < y && y < a.Coord(3) * zoom) return i;
    }
    return -1;
}

AnsiString WriteMap(const TMapAreas& map, const TTag& format, const TMapWriteOptions& options) {
    const auto tag = [&](const char* name) {
        TTag t;
        t.CopyFormatFrom(format);
        t.Name = name;
        return t;
    };
    const bool html = format.HtmlMode;
    AnsiString out;
    if (options.WithImage) {
        TTag img = tag("IMG");
        img.AddArgument("SRC", options.PictureLink);
        img.AddArgument("USEMAP", "#" + map.Name);
        if (html) img.AddArgument("BORDER", "0");
        img.AddArgument("WIDTH", Num(options.PictureWidth));
        img.AddArgument("HEIGHT", Num(options.PictureHeight));
        img.AddArgument("ALT", options.PictureAlt);
        out += img.GetEmptyTag() + "\r\n";
    }
    TTag start = tag("MAP");
    if (html) {
        start.AddArgument("NAME", map.Name);
    } else if (!map.Id.empty() && map.Id != map.Name) {
        // XML: the ID names the map; a different ID keeps the name for USEMAP as NAME.
        start.AddArgument("NAME", map.Name);
    }
    if (!map.Style.empty()) start.AddArgument("STYLE", map.Style);
    if (!map.Class.empty()) start.AddArgument("CLASS", map.Class);
    if (!map.Id.empty()) start.AddArgument("ID", map.Id);
    else if (!html) start.AddArgument("ID", map.Name);
    start.CopyArgumentsFrom(map.OtherAttributes);
    out += start.GetOpenTag();
    if (!map.DefaultHref.empty()) {
        TTag area = tag("AREA");
        area.AddArgument("SHAPE", TTag::ConvertCase("default", format.CaseMode));
        area.AddArgument("HREF", map.DefaultHref);
        out += "\r\n\t" + area.GetEmptyTag();
    }
    for (const auto& a : map.Areas) {
        TTag area = tag("AREA");
        const char* shape = a->Shape == kShapeRect ? "RECT" : a->Shape == kShapeCircle ? "CIRCLE" : "POLY";
        area.AddArgument("SHAPE", TTag::ConvertCase(shape, format.CaseMode));
        area.AddArgument("COORDS", a->CoordsText());
        const std::pair<const char*, const AnsiString*> fields[] = {{"HREF", &a->Href},   {"ALT", &a->Alt},     {"TITLE", &a->Title},
                                                                    {"TARGET", &a->Target}, {"STYLE", &a->Style}, {"CLASS", &a->Class},
                                                                    {"ID", &a->Id}};
        for (const auto& [name, value] : fields)
            if (!value->empty()) area.AddArgument(name, *value);
        area.CopyArgumentsFrom(a->OtherAttributes);
        out += "\r\n\t" + area.GetEmptyTag();
    }
    if (options.WithEndTag) out += "\r\n" + start.GetCloseTag();
    return out;
}

bool CutMapText(std::string_view textFromStart, AnsiString& cut) {
    const std::string_view head = textFromStart.substr(0, 16000);
    const size_t end = language::LowerText(head).find("</map>");
    if (end == AnsiString::npos) return false;
    cut = AnsiString(head.substr(0, end));
    return true;
}

bool ReadMap(std::string_view mapText, TMapAreas& map, AnsiString& loadedId) {
    const AnsiString lower = language::LowerText(mapText);
    const size_t at = lower.find("<map ");
    if (at == AnsiString::npos) return false;
    const size_t end = lower.find('>', at);
    if (end == AnsiString::npos) return false;
    const TTag start = TTag::CreateFromText(mapText.substr(at, end - at + 1));
    map.Name = start.GetArgumentValue("NAME", false);
    if (map.Name.empty()) map.Name = start.GetArgumentValue("ID", false);
    map.Style = start.GetArgumentValue("STYLE", false);
    map.Class = start.GetArgumentValue("CLASS", false);
    map.Id = start.GetArgumentValue("ID", false);
    loadedId = map.Id;
    map.OtherAttributes.ClearArguments();
    documents::CopyOtherAttributes(start, map.OtherAttributes, "+NAME+STYLE+CLASS+ID+");
    map.Clear();
    map.DefaultHref.clear();
    const std::vector<AnsiString> tags = ListTags(mapText.substr(end + 1));
    for (AnsiString text : tags) {
        std::replace(text.begin(), text.end(), '\t', ' ');
        const TTag t = TTag::CreateFromText(MapModelTrim(text));
        if (!t.HasArgument("SHAPE", false)) continue;
        const AnsiString shape = language::UpperText(t.GetArgumentValue("SHAPE", false));
        if (shape == "DEFAULT") {
            map.DefaultHref = t.GetArgumentValue("HREF", false);
            continue;
        }
        const int kind = shape == "RECT" ? kShapeRect : shape == "CIRCLE" ? kShapeCircle : shape == "POLY" ? kShapePoly : 0;
        if (kind == 0) continue;
        auto area = std::make_unique<TMapArea>(kind);
        area->Href = t.GetArgumentValue("HREF", false);
        area->Alt = t.GetArgumentValue("ALT", false);
        area->Title = t.GetArgumentValue("TITLE", false);
        area->Target = t.GetArgumentValue("TARGET", false);
        area->Style = t.GetArgumentValue("STYLE", false);
        area->Class = t.GetArgumentValue("CLASS", false);
        area->Id = t.GetArgumentValue("ID", false);
        documents::CopyOtherAttributes(t, area->OtherAttributes, "+SHAPE+COORDS+HREF+ALT+TARGET+STYLE+CLASS+ID+TITLE+");
        area->Coords = language::Split(t.GetArgumentValue("COORDS", false), ',', false);
        for (AnsiString& c : area->Coords) c = MapModelTrim(c);
        if (kind == kShapePoly) {
            // The writer closes a polygon with its first vertex; a polygon written without
            // that keeps its last vertex.
            const size_t n = area->Coords.size();
            if (n >= 4 && area->Coords[n - 2] == area->Coords[0] && area->Coords[n - 1] == area->Coords[1])
                area->Coords.resize(n - 2);
            area->PointCount = static_cast<int>(area->Coords.size() / 2);
        } else if (kind == kShapeCircle) {
            const int cx = area->Coord(0), cy = area->Coord(1), r = area->Coord(2);
            area->Coords = {Num(cx - r), Num(cy - r), Num(cx + r), Num(cy + r)};
        }
        map.Areas.push_back(std::move(area));
    }
    if (map.Count() > 0) map.Select(0);
    return true;
}

bool FindMapImage(std::string_view documentText, std::string_view name, AnsiString& link, AnsiString& alt) {
    link.clear();
    alt.clear();
    AnsiString text;
    for (size_t i = 0; i < documentText.size(); ++i) {
        if (documentText[i] == '\r' && i + 1 < documentText.size() && documentText[i + 1] == '\n') {
            ++i;
            continue;
        }
        text += documentText[i];
    }
    // The name is matched as it stands: escaped before it goes into the pattern.
    const QString pattern = QStringLiteral("<img([^>]*?)usemap={1}\"?\\#%1{1}([^>]*?)>")
                                .arg(QRegularExpression::escape(QString::fromLatin1(name.data(), static_cast<int>(name.size()))));
    const QRegularExpression re(pattern, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = re.match(QString::fromLatin1(text.data(), static_cast<int>(text.size())));
    if (!match.hasMatch()) return false;
    const AnsiString img = match.captured(0).toLatin1().toStdString();
    const AnsiString upper = language::UpperText(img);
    const auto valueOf = [&](const char* key) {
        const size_t at = upper.find(key);
        if (at == AnsiString::npos) return AnsiString();
        const size_t from = at + std::string_view(key).size();
        const size_t quote = img.find('"', from);
        return img.substr(from, quote == AnsiString::npos ? AnsiString::npos : quote - from);
    };
    link = valueOf("SRC=\"");
    alt = valueOf("ALT=\"");
    return true;
}

// ---- gestures

TMapPoint TMapGestures::Clamp(int x, int y) const {
    return {std::clamp(x, 0, std::max(0, Width)), std::clamp(y, 0, std::max(0, Height))};
}

TMapPoint TMapGestures::BoxEnd(int x, int y, bool shift) const {
    if (Tool == kShapeCircle || shift) y = x + (StartPoint.y - StartPoint.x);
    return Clamp(x, y);
}

int TMapGestures::HandleHitTest(int x, int y) {
    const int index = map_->FirstSelected();
    if (index < 0) return -1;
    TMapArea& a = *map_->Areas[static_cast<size_t>(index)];
    const auto near = [&](int hx, int hy) {
        return hx * Zoom - 3 * Zoom < x && x < hx * Zoom + 3 * Zoom && hy * Zoom - 3 * Zoom < y && y < hy * Zoom + 3 * Zoom;
    };
    if (a.Shape == kShapePoly) {
        for (size_t v = 0; v + 1 < a.Coords.size(); v += 2) {
            if (near(a.Coord(v), a.Coord(v + 1))) {
                a.GrabbedVertex = {a.Coord(v), a.Coord(v + 1)};
                return index;
            }
        }
        return -1;
    }
    return near(a.Coord(0), a.Coord(1)) ? index : -1;
}

void TMapGestures::StartMoveOrSelect(int x, int y) {
    const int index = map_->HitTest(x, y, Zoom);
    if (index < 0) return;
    map_->ClearSelection();
    map_->Select(index);
    TMapArea& a = *map_->Areas[static_cast<size_t>(index)];
    a.GrabOffset = {a.Coord(0) - x / Zoom, a.Coord(1) - y / Zoom};
    map_->BeginEdit(index, a.Shape, a.Coords);
    DragMode = 2;
}

void TMapGestures::StartResizeOrSelect(int x, int y) {
    const int index = HandleHitTest(x, y);
    if (index < 0) {
        DragMode = 0;
        StartMoveOrSelect(x, y);
        return;
    }
    map_->ClearSelection();
    map_->Select(index);
    const TMapArea& a = *map_->Areas[static_cast<size_t>(index)];
    map_->BeginEdit(index, a.Shape, a.Coords);
    DragMode = 3;
}

void TMapGestures::MouseDown(int x, int y, TButton button) {
    ClickText = Format2("Klik: (%d, %d)", x / Zoom, y / Zoom);
    const bool polygonSide = Tool == kShapePoly && button != Left;
    if (!polygonSide) {
        StartPoint = CurrentPoint = {x, y};
        pressPoint_ = {x, y};
    }
    switch (Tool) {
    case kToolNone: StartMoveOrSelect(x, y); break;
    case kToolSelect: StartResizeOrSelect(x, y); break;
    case kShapePoly:
        if (button == Left) {
            if (!NewPolygon) {
                map_->ClearSelection();
                NewPolygon = std::make_unique<TMapArea>(kShapePoly);
                NewPolygon->Selected = true;
            }
            NewPolygon->Coords.push_back(std::to_string(x / Zoom));
            NewPolygon->Coords.push_back(std::to_string(y / Zoom));
            ++NewPolygon->PointCount;
            DragMode = 1;
        } else if (button == Right && NewPolygon) {
            auto area = std::make_unique<TMapArea>(kShapePoly);
            area->Selected = NewPolygon->Selected;
            area->Coords = NewPolygon->Coords;
            area->PointCount = NewPolygon->PointCount;
            map_->Areas.push_back(std::move(area));
            NewPolygon.reset();
            DragMode = 0;
        }
        break;
    default: DragMode = 1; break;
    }
}

void TMapGestures::MouseMove(int x, int y, bool leftHeld, bool shift) {
    PositionText = Format2("Pozycja: (%d, %d)", x / Zoom, y / Zoom);
    if (DragMode == 1 && Tool == kShapePoly) {
        CurrentPoint = {x, y};
        return;
    }
    if (DragMode == 1 && (Tool == kShapeRect || Tool == kShapeCircle)) {
        CurrentPoint = BoxEnd(x, y, shift);
        PositionText = Format2("Pozycja: (%d, %d)", CurrentPoint.x / Zoom, CurrentPoint.y / Zoom) +
                       Format2(" / Wymiary: (%d x %d)", std::abs(CurrentPoint.x - StartPoint.x) / Zoom,
                               std::abs(CurrentPoint.y - StartPoint.y) / Zoom);
        return;
    }
    TMapArea* edit = map_->EditCopy.get();
    const int index = map_->FirstSelected();
    if (!leftHeld || !edit || index < 0) return;
    const TMapArea& source = *map_->Areas[static_cast<size_t>(index)];
    if (DragMode == 2) {
        if (source.Shape == kShapePoly) {
            const int dx = x / Zoom - pressPoint_.x / Zoom, dy = y / Zoom - pressPoint_.y / Zoom;
            for (size_t v = 0; v + 1 < source.Coords.size(); v += 2) {
                const TMapPoint p = Clamp((source.Coord(v) + dx) * Zoom, (source.Coord(v + 1) + dy) * Zoom);
                edit->SetCoord(v, p.x / Zoom);
                edit->SetCoord(v + 1, p.y / Zoom);
            }
            return;
        }
        const int w = (source.Coord(2) - source.Coord(0)) * Zoom, h = (source.Coord(3) - source.Coord(1)) * Zoom;
        TMapPoint tl = Clamp(source.GrabOffset.x * Zoom + x, source.GrabOffset.y * Zoom + y);
        const TMapPoint br = {tl.x + w, tl.y + h};
        const TMapPoint brClamped = Clamp(br.x, br.y);
        if (!(br == brClamped)) tl = {brClamped.x - w, brClamped.y - h};
        edit->Coords = {std::to_string(tl.x / Zoom), std::to_string(tl.y / Zoom), std::to_string(brClamped.x / Zoom),
                        std::to_string(brClamped.y / Zoom)};
        PositionText = Format2("Pozycja: (%d, %d)", tl.x / Zoom, tl.y / Zoom) + Format2(" / Wymiary: (%d x %d)", w / Zoom, h / Zoom);
        return;
    }
    if (DragMode == 3) {
        const TMapPoint p = Clamp(x, y);
        if (source.Shape == kShapePoly) {
            for (size_t v = 0; v + 1 < source.Coords.size(); v += 2) {
                if (source.Coord(v) == source.GrabbedVertex.x && source.Coord(v + 1) == source.GrabbedVertex.y) {
                    edit->SetCoord(v, p.x / Zoom);
                    edit->SetCoord(v + 1, p.y / Zoom);
                    break;
                }
            }
            return;
        }
        edit->SetCoord(0, p.x / Zoom);
        edit->SetCoord(1, p.y / Zoom);
    }
}

bool TMapGestures::MouseUp(int x, int y, bool shift) {
    const int index = map_->FirstSelected();
    if ((DragMode == 2 || DragMode == 3) && map_->EditCopy && index >= 0) {
        TMapArea& a = *map_->Areas[static_cast<size_t>(index)];
        a.Coords = map_->EditCopy->Coords;
        if (DragMode == 3 && a.Shape != kShapePoly && a.Coords.size() >= 4) {
            const int x1 = a.Coord(0), y1 = a.Coord(1), x2 = a.Coord(2), y2 = a.Coord(3);
            a.Coords = {std::to_string(std::min(x1, x2)), std::to_string(std::min(y1, y2)), std::to_string(std::max(x1, x2)),
                        std::to_string(std::max(y1, y2))};
        }
        map_->EndEdit();
        DragMode = 0;
        return true;
    }
    if (DragMode == 1 && (Tool == kShapeRect || Tool == kShapeCircle)) {
        if (StartPoint == CurrentPoint) {
            DragMode = 0;
            return false;
        }
        const TMapPoint end = BoxEnd(x, y, shift);
        map_->ClearSelection();
        auto area = std::make_unique<TMapArea>(Tool);
        area->Selected = true;
        area->Coords = {std::to_string(std::min(StartPoint.x, end.x) / Zoom), std::to_string(std::min(StartPoint.y, end.y) / Zoom),
                        std::to_string(std::max(StartPoint.x, end.x) / Zoom), std::to_string(std::max(StartPoint.y, end.y) / Zoom)};
        map_->Areas.push_back(std::move(area));
        DragMode = 0;
        return true;
    }
    if (DragMode == 1 && Tool == kShapePoly) return false;
    map_->EndEdit();
    DragMode = 0;
    return true;
}

} // namespace dialogs
