// Gutter pictures drawn with QPainter (a bookmark ribbon with its digit, the breakpoint, the
// wrap mark) and the image collection with its bookmark table.
#include "editor/ui/gutter_images.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <string>

namespace editor {

namespace {

// Characters as 3x5 cell patterns, one row per entry, bit 2 the left cell. A pixel font
// needs no installed fonts and draws the same everywhere.
constexpr uint8_t kGlyphRows[11][5] = {
    {7, 5, 5, 5, 7},  // 0
    {2, 6, 2, 2, 7},  // 1
    {7, 1, 7, 4, 7},  // 2
    {7, 1, 7, 1, 7},  // 3
    {5, 5, 7, 1, 1},  // 4
    {7, 4, 7, 1, 7},  // 5
    {7, 4, 7, 5, 7},  // 6
    {7, 1, 2, 2, 2},  // 7
    {7, 5, 7, 5, 7},  // 8
    {7, 5, 7, 1, 7},  // 9
    {2, 5, 7, 5, 5},  // A
};
constexpr int kCell = 2;  // pixels per cell

QImage BlankGlyph() {
    QImage image(kGutterGlyphWidth, kGutterGlyphHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A ribbon with a notch at the bottom and a character in its middle.
QImage Bookmark(int glyph, const QColor& fill, const QColor& edge) {
    QImage image = BlankGlyph();
    QPainter p(&image);
    QPolygonF ribbon;
    ribbon << QPointF(2, 0) << QPointF(14, 0) << QPointF(14, 15.5) << QPointF(8, 11.5) << QPointF(2, 15.5);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawPolygon(ribbon);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int left = (kGutterGlyphWidth - 3 * kCell) / 2;
    const int top = 1;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col)
            if (kGlyphRows[glyph][row] & (4 >> col))
                p.fillRect(left + col * kCell, top + row * kCell, kCell, kCell, Qt::white);
    return image;
}

QImage Breakpoint() {
    QImage image = BlankGlyph();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(QColor(128, 0, 0), 1));
    p.setBrush(QColor(230, 30, 30));
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return image;
}

// The wrap mark: a line out to the right, down, and back left to an arrow head.
QImage WordWrapMark() {
    QImage image = BlankGlyph();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QColor blue(30, 90, 200);
    p.setPen(QPen(blue, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(2, 3);
    path.lineTo(12, 3);
    path.quadTo(14, 3, 14, 6);
    path.lineTo(14, 9);
    path.quadTo(14, 11, 12, 11);
    path.lineTo(5, 11);
    p.drawPath(path);
    p.setBrush(blue);
    p.setPen(Qt::NoPen);
    QPolygonF head;
    head << QPointF(1, 11) << QPointF(6, 7.5) << QPointF(6, 14.5);
    p.drawPolygon(head);
    return image;
}

} // namespace

QImage LoadGutterBitmap(std::string_view resourceName) {
    constexpr std::string_view bookmark = "BIGBOOKMARK";
    if (resourceName.size() == bookmark.size() + 1 && resourceName.substr(0, bookmark.size()) == bookmark) {
        const char digit = resourceName.back();
        if (digit >= '0' && digit <= '9') return Bookmark(digit - '0', QColor(20, 80, 170), QColor(10, 40, 100));
    }
    if (resourceName == "BOOKMARKA") return Bookmark(10, QColor(20, 140, 60), QColor(10, 80, 30));
    if (resourceName == "MEMO_BREAKPOINT") return Breakpoint();
    if (resourceName == "WORDWRAPIMG") return WordWrapMark();
    throw foundation::Error("Resource " + std::string(resourceName) + " not found");
}

// ---- one image

void TGutterImage::SetName(const foundation::AnsiString& value) {
    if (value == name_) return;
    name_ = value;
    collection_.Changed();
}

void TGutterImage::SetGlyph(const QImage& value) {
    glyph_ = value.copy();
    collection_.Changed();
}

void TGutterImage::SetBookmarkIndex(int value) {
    if (value == bookmarkIndex_) return;
    bookmarkIndex_ = value;
    collection_.Changed();
}

// ---- the collection

TGutterImage& TDCGutterImages::Add() {
    items_.push_back(std::make_unique<TGutterImage>(*this));
    Changed();
    return *items_.back();
}

TGutterImage& TDCGutterImages::AddImage(std::string_view resourceName, const foundation::AnsiString& name,
                                        int bookmarkIndex) {
    const QImage glyph = LoadGutterBitmap(resourceName);  // an unknown name adds nothing
    TGutterImage& image = Add();
    image.SetGlyph(glyph);
    image.SetName(name);
    image.SetBookmarkIndex(bookmarkIndex);
    return image;
}

void TDCGutterImages::Delete(int index) {
    if (index < 0 || index >= Count()) return;
    items_.erase(items_.begin() + index);
    Changed();
}

void TDCGutterImages::Clear() {
    items_.clear();
    Changed();
}

void TDCGutterImages::Changed() {
    modified_ = true;
    table_.fill(0);
    for (int i = 0; i < Count(); ++i) {
        const int b = items_[static_cast<size_t>(i)]->BookmarkIndex();
        // An entry is one byte: images past the 255th cannot be named by the table.
        if (b >= 0 && b <= 9 && i < 255) table_[static_cast<size_t>(b)] = static_cast<uint8_t>(i + 1);
    }
    if (OnChange) OnChange();
}

int TDCGutterImages::ImageForBookmark(int number) const {
    if (number >= 1 && number <= 10) return table_[static_cast<size_t>(number % 10)] - 1;
    if (number >= 120 && number <= 240) return Count() > 11 ? 11 : -1;
    return -1;
}

void AddDefaultGutterImages(TDCGutterImages& images) {
    images.AddImage("MEMO_BREAKPOINT", "BreakPoint", -1);
    for (int d = 0; d <= 9; ++d)
        images.AddImage("BIGBOOKMARK" + std::to_string(d), "Bookmark" + std::to_string(d), d);
    images.ClearModified();
}

} // namespace editor
