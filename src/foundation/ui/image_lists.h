// The shared image lists of the toolbars (24 pixels) and mini toolbars (16 pixels), each
// in a light and a dark version, with the copies that keep the built-in images once an
// icon set has replaced them; the icon sets themselves.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QIcon>
#include <QImage>
#include <QString>

#include "foundation/ansi_string.h"
#include "foundation/theme_colors.h"

class QWidget;

namespace foundation {

class TImageList {
public:
    explicit TImageList(QString name) : name_(std::move(name)) {}
    TImageList(const TImageList&) = delete;
    TImageList& operator=(const TImageList&) = delete;

    const QString& Name() const { return name_; }
    int Height = 24;
    int Width = 24;
    int Count() const { return static_cast<int>(images_.size()); }
    QImage Image(int index) const;  // a null image outside the list
    QIcon Icon(int index) const;
    void Clear();
    void Add(const QImage& image);  // scaled to Width x Height when it differs

    // Changes inside one update refresh what shows the list once, at the end.
    void BeginUpdate() { ++updating_; }
    void EndUpdate();

private:
    void Changed();
    QString name_;
    std::vector<QImage> images_;
    int updating_ = 0;
    bool pending_ = false;
};

struct TLookImageLists {
    TImageList IMG_OtherForms_24x24{"IMG_OtherForms_24x24"};
    TImageList IMG_OtherForms_Dark_24x24{"IMG_OtherForms_Dark_24x24"};
    TImageList IMG_MiniTLBLight_16{"IMG_MiniTLBLight_16"};
    TImageList IMG_MiniTLBDark_16{"IMG_MiniTLBDark_16"};
    TImageList IMG_OtherForms_24x24_Copy{"IMG_OtherForms_24x24_Copy"};
    TImageList IMG_OtherForms_Dark_24x24_Copy{"IMG_OtherForms_Dark_24x24_Copy"};
    TImageList IMG_MiniTLBLight_16_Copy{"IMG_MiniTLBLight_16_Copy"};
    TImageList IMG_MiniTLBDark_16_Copy{"IMG_MiniTLBDark_16_Copy"};
};
TLookImageLists& LookImageLists();

// The built-in images: the light image as given, the dark one made from it with its
// lightness turned round (dark glyphs become light on the dark bars).
QImage DarkVariantOf(const QImage& light);
void AddBuiltInImage(const QIcon& icon);  // to both 24- and both 16-pixel lists

// The look's list of the same size as `shown` when `shown` is one of the four lists,
// else nullptr.
TImageList* LookListLike(const TImageList* shown, bool dark);

// A widget shows a list: its actions take their icons from it by their "imageIndex"
// property. The list's name is kept in the widget's "imageList" property.
void ShowImageList(QWidget* widget, TImageList* list);
TImageList* ShownImageList(const QWidget* widget);
TImageList* FindImageList(const QString& name);
// Refreshes every widget that shows the list (after its images changed).
void RefreshImageListViews(const TImageList& list);

void CopyImageList(TImageList& target, const TImageList& source);

// Loads the images of an icon set's subfolder ("darkmode" or "lightmode") into the list.
// A missing or unreadable image takes the built-in image of that index from `builtIn`
// (or a blank one): an icon set never stops the program.
void LoadIconSetImages(TImageList& list, const AnsiString& setFolder, const TIconSetList& set,
                       const char* subfolder, const TImageList* builtIn);

inline constexpr const char* kDefaultIconSet = "Domyślny";  // UTF-8; the built-in images

// Applies one icon option (kDefaultIconSet or the folder of a set) to its two lists.
void ApplyIconSet(const AnsiString& name, TImageList& light, TImageList& dark, TImageList& darkCopy,
                  TImageList& lightCopy, bool initial);
// Both options (Icons_Toolbars to the 24-pixel lists, Icons_MiniToolbar to the 16-pixel).
void ApplyIconSets(bool initial);

} // namespace foundation
