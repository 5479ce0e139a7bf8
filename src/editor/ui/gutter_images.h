// Gutter images of the editor control: the pictures drawn in code for the program's
// bitmap resources, the image collection and its bookmark image table.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <QImage>

#include "foundation/ansi_string.h"

namespace editor {

// Size of every gutter picture; painting scales it down to the line height.
inline constexpr int kGutterGlyphWidth = 16;
inline constexpr int kGutterGlyphHeight = 16;

// The picture of a bitmap resource: "MEMO_BREAKPOINT", "BIGBOOKMARK0".."BIGBOOKMARK9",
// "BOOKMARKA", "WORDWRAPIMG". Transparent where nothing is drawn. Raises
// foundation::Error("Resource <name> not found") for any other name.
QImage LoadGutterBitmap(std::string_view resourceName);

class TDCGutterImages;

class TGutterImage {
public:
    explicit TGutterImage(TDCGutterImages& collection) : collection_(collection) {}
    TGutterImage(const TGutterImage&) = delete;
    TGutterImage& operator=(const TGutterImage&) = delete;

    const foundation::AnsiString& Name() const { return name_; }
    void SetName(const foundation::AnsiString& value);
    const QImage& Glyph() const { return glyph_; }
    void SetGlyph(const QImage& value);  // copies the picture
    // The numbered bookmark (0..9) shown with this picture, -1 for none.
    int BookmarkIndex() const { return bookmarkIndex_; }
    void SetBookmarkIndex(int value);
    // Kept with the image for the control's gutter click.
    std::function<void()> OnClick;

private:
    TDCGutterImages& collection_;
    foundation::AnsiString name_;
    QImage glyph_;
    int bookmarkIndex_ = -1;
};

// The control's images. Entry b of the bookmark image table holds 1 + the index of the
// last image whose BookmarkIndex is b, or 0 (so later images win); rebuilt on every change.
class TDCGutterImages {
public:
    TDCGutterImages() = default;
    TDCGutterImages(const TDCGutterImages&) = delete;
    TDCGutterImages& operator=(const TDCGutterImages&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    TGutterImage& GetItem(int index) { return *items_.at(static_cast<size_t>(index)); }
    const TGutterImage& GetItem(int index) const { return *items_.at(static_cast<size_t>(index)); }
    TGutterImage& Add();
    // Adds an image with the picture of `resourceName` (see LoadGutterBitmap).
    TGutterImage& AddImage(std::string_view resourceName, const foundation::AnsiString& name, int bookmarkIndex);
    void Delete(int index);
    void Clear();

    const std::array<uint8_t, 10>& BookmarkTable() const { return table_; }
    // The image index that shows bookmark number n, -1 for none: 1..10 through the table
    // (entry n mod 10), 120..240 (named bookmarks) image 11 when it exists.
    int ImageForBookmark(int number) const;

    // Set by every change after creation: the images are then stored with the control.
    bool Modified() const { return modified_; }
    void ClearModified() { modified_ = false; }

    // The control's repaint.
    std::function<void()> OnChange;

private:
    friend class TGutterImage;
    void Changed();

    std::vector<std::unique_ptr<TGutterImage>> items_;
    std::array<uint8_t, 10> table_{};
    bool modified_ = false;
};

// The eleven images of a new control: "MEMO_BREAKPOINT" named "BreakPoint" (no bookmark),
// then "BIGBOOKMARK" + d named "Bookmark" + d for bookmark d = 0..9; the table is built
// and the modified flag cleared.
void AddDefaultGutterImages(TDCGutterImages& images);

} // namespace editor
