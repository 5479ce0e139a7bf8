// The toolbar image lists of both looks and the user's icon sets.
#include "foundation/ui/image_lists.h"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {

// Keeps named lists of toolbar images and pushes their icons into the widgets that show them.
// Built-in images enter through AddBuiltInImage, which also derives the dark ones, and
// ApplyIconSets may then replace them with a user's set after saving them in the copy lists. A
// widget is tied to a list only by the list's name in a property, and its actions pick images by
// index, so an image must have the same index in the light, dark and copy lists. A change to a
// list ends in RefreshImageListViews, at once or when the outermost update closes.
constexpr const char* kImageListProperty = "imageList";
constexpr const char* kImageIndexProperty = "imageIndex";

QImage Fitted(const QImage& image, int width, int height) {
    // A null image goes back as it is. The aspect ratio is kept, so 32x16 fitted into 24x24
    // becomes 24x12.
    if (image.isNull()) return image;
    QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    if (argb.width() == width && argb.height() == height) return argb;
    return argb.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QImage Blank(int width, int height) {
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

void RefreshWidget(QWidget* widget, const TImageList& list) {
    for (QAction* action : widget->actions()) {
        bool ok = false;
        const int index = action->property(kImageIndexProperty).toInt(&ok);
        // An action without a numeric index, or with one outside the list, keeps the icon it has.
        if (ok && index >= 0 && index < list.Count()) action->setIcon(list.Icon(index));
    }
}

} // namespace

QImage TImageList::Image(int index) const {
    return index >= 0 && index < Count() ? images_[index] : QImage();
}

QIcon TImageList::Icon(int index) const {
    const QImage image = Image(index);
    if (image.isNull()) return QIcon();
    QIcon icon(QPixmap::fromImage(image));
    // Disabled buttons fade on either look (the style's grey reads as enabled on dark bars).
    QImage faded(image.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it must be cleared before anything is blended onto it.
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.35);
    painter.drawImage(0, 0, image);
    painter.end();
    icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    return icon;
}

void TImageList::Clear() {
    images_.clear();
    Changed();
}

void TImageList::Add(const QImage& image) {
    // A null image still takes a slot as a blank one, so the images after it keep their indexes.
    // Scaling uses the size at this moment: set Width and Height before adding.
    images_.push_back(image.isNull() ? Blank(Width, Height) : Fitted(image, Width, Height));
    Changed();
}

void TImageList::EndUpdate() {
    // Updates nest: with two open, the first EndUpdate only lowers the count to 1 and the second
    // refreshes, provided something changed. An EndUpdate without a matching begin is ignored.
    if (updating_ > 0 && --updating_ == 0 && pending_) {
        pending_ = false;
        RefreshImageListViews(*this);
    }
}

void TImageList::Changed() {
    if (updating_ > 0)
        pending_ = true;
    else
        RefreshImageListViews(*this);
}

TLookImageLists& LookImageLists() {
    static TLookImageLists lists;
    // Runs once, on the first call, so the 16-pixel lists have their size before an image can be
    // added and scaled. The 24-pixel lists keep the class default.
    static const bool sized = [] {
        for (TImageList* l : {&lists.IMG_MiniTLBLight_16, &lists.IMG_MiniTLBDark_16, &lists.IMG_MiniTLBLight_16_Copy,
                              &lists.IMG_MiniTLBDark_16_Copy})
            l->Height = l->Width = 16;
        return true;
    }();
    (void)sized;
    return lists;
}

QImage DarkVariantOf(const QImage& light) {
    QImage dark = light.convertToFormat(QImage::Format_ARGB32);
    // Row by row on the raw pixels: every built-in image goes through here at start.
    for (int y = 0; y < dark.height(); ++y) {
        // The cast to QRgb relies on the 32-bit ARGB format chosen above.
        auto* row = reinterpret_cast<QRgb*>(dark.scanLine(y));
        for (int x = 0; x < dark.width(); ++x) {
            if (qAlpha(row[x]) == 0) continue;
            QColor c = QColor::fromRgba(row[x]);
            float h, s, l, a;
            c.getHslF(&h, &s, &l, &a);
            // Only dark pixels are turned round; coloured and light ones stay readable.
            if (l < 0.5f) {
                // Lightness 0 becomes 1.0, 0.25 becomes 0.8 and 0.4 becomes 0.68; from 0.5 up it
                // is left alone. Qt reports hue -1 for greys, and 0 can stand in because their
                // saturation is 0.
                c.setHslF(h < 0 ? 0 : h, s, 1.0f - l * 0.8f, a);
                row[x] = c.rgba64().toArgb32();  // as QImage::setPixelColor rounds
            }
        }
    }
    return dark;
}

void AddBuiltInImage(const QIcon& icon) {
    TLookImageLists& l = LookImageLists();
    const QImage big = icon.pixmap(24, 24).toImage();
    const QImage small = icon.pixmap(16, 16).toImage();
    // All four lists grow by one on each call, also for a null image, which keeps one index valid
    // for both looks and both sizes.
    l.IMG_OtherForms_24x24.Add(big);
    l.IMG_OtherForms_Dark_24x24.Add(big.isNull() ? big : DarkVariantOf(big));
    l.IMG_MiniTLBLight_16.Add(small);
    l.IMG_MiniTLBDark_16.Add(small.isNull() ? small : DarkVariantOf(small));
}

TImageList* LookListLike(const TImageList* shown, bool dark) {
    if (!shown) return nullptr;
    TLookImageLists& l = LookImageLists();
    // Either look's list is accepted, so the caller need not know which one is showing. The copy
    // lists are not matched and give nullptr.
    if (shown == &l.IMG_OtherForms_24x24 || shown == &l.IMG_OtherForms_Dark_24x24)
        return dark ? &l.IMG_OtherForms_Dark_24x24 : &l.IMG_OtherForms_24x24;
    if (shown == &l.IMG_MiniTLBLight_16 || shown == &l.IMG_MiniTLBDark_16)
        return dark ? &l.IMG_MiniTLBDark_16 : &l.IMG_MiniTLBLight_16;
    return nullptr;
}

TImageList* FindImageList(const QString& name) {
    TLookImageLists& l = LookImageLists();
    for (TImageList* list : {&l.IMG_OtherForms_24x24, &l.IMG_OtherForms_Dark_24x24, &l.IMG_MiniTLBLight_16,
                             &l.IMG_MiniTLBDark_16, &l.IMG_OtherForms_24x24_Copy, &l.IMG_OtherForms_Dark_24x24_Copy,
                             &l.IMG_MiniTLBLight_16_Copy, &l.IMG_MiniTLBDark_16_Copy}) {
        if (list->Name() == name) return list;
    }
    return nullptr;
}

void ShowImageList(QWidget* widget, TImageList* list) {
    if (!widget) return;
    // The name is stored rather than a pointer; a null list clears it but leaves the actions'
    // present icons in place.
    widget->setProperty(kImageListProperty, list ? list->Name() : QString());
    if (list) RefreshWidget(widget, *list);
}

TImageList* ShownImageList(const QWidget* widget) {
    return widget ? FindImageList(widget->property(kImageListProperty).toString()) : nullptr;
}

void RefreshImageListViews(const TImageList& list) {
    // Lists can be filled before the application object exists; there are no widgets to refresh
    // then.
    if (!qApp) return;
    for (QWidget* widget : QApplication::allWidgets()) {
        if (widget->property(kImageListProperty).toString() == list.Name()) RefreshWidget(widget, list);
    }
}

void CopyImageList(TImageList& target, const TImageList& source) {
    // The source must be a different list, because the target is emptied before the source is
    // read. The size is copied before the images so that Add does not scale them to the old one.
    target.BeginUpdate();
    target.Clear();
    target.Height = source.Height;
    target.Width = source.Width;
    for (int i = 0; i < source.Count(); ++i) target.Add(source.Image(i));
    target.EndUpdate();
}

void LoadIconSetImages(TImageList& list, const AnsiString& setFolder, const TIconSetList& set,
                       const char* subfolder, const TImageList* builtIn) {
    // The set's own size replaces the list's before loading, since Add scales to it.
    list.Height = set.height;
    list.Width = set.width;
    list.BeginUpdate();
    list.Clear();
    for (size_t i = 0; i < set.files.size(); ++i) {
        // The folder must end with a slash, which ApplyIconSet sees to: "x/" with "darkmode" and
        // "a.png" gives "x/darkmode/a.png".
        const AnsiString path = setFolder + subfolder + "/" + set.files[i];
        QImageReader reader(QString::fromStdString(platform::AnsiToNativePath(path)));
        QImage image = reader.read();
        // The fallback goes by position: if file 3 cannot be read, built-in image 3 fills slot 3.
        if (image.isNull() && builtIn) image = builtIn->Image(static_cast<int>(i));
        list.Add(image);
    }
    list.EndUpdate();
}

void ApplyIconSet(const AnsiString& name, TImageList& light, TImageList& dark, TImageList& darkCopy,
                  TImageList& lightCopy, bool initial) {
    if (name != DefaultIconSetName()) {
        AnsiString folder = name;
        if (folder.empty() || folder.back() != '/') folder += '/';
        const AnsiString listFile = folder + "icons.txt";
        // Both early returns come before a list is touched, so the icons shown so far stay.
        if (!FileExistsSafe(listFile)) return;
        TIconSetList set;
        try {
            set = ParseIconSetList(ReadWholeFile(listFile));
        } catch (const std::exception&) {
            return;  // an unreadable set changes nothing
        }
        // Saved only the first time. When a second set follows, the lists hold the first set's
        // images, and copying them again would lose the built-in ones.
        if (darkCopy.Count() == 0) {
            CopyImageList(darkCopy, dark);
            CopyImageList(lightCopy, light);
        }
        LoadIconSetImages(dark, folder, set, "darkmode", &darkCopy);
        LoadIconSetImages(light, folder, set, "lightmode", &lightCopy);
        return;
    }
    // At the initial call the lists still hold the built-in images, and empty copies mean that no
    // set has replaced them.
    if (!initial && darkCopy.Count() > 0) {
        CopyImageList(dark, darkCopy);
        CopyImageList(light, lightCopy);
    }
}

void ApplyIconSets(bool initial) {
    TLookImageLists& l = LookImageLists();
    // The copies are passed dark first, the reverse of the two lists before them; the types are
    // equal, so the compiler would not notice a swap.
    ApplyIconSet(Icons_Toolbars, l.IMG_OtherForms_24x24, l.IMG_OtherForms_Dark_24x24, l.IMG_OtherForms_Dark_24x24_Copy,
                 l.IMG_OtherForms_24x24_Copy, initial);
    ApplyIconSet(Icons_MiniToolbar, l.IMG_MiniTLBLight_16, l.IMG_MiniTLBDark_16, l.IMG_MiniTLBDark_16_Copy,
                 l.IMG_MiniTLBLight_16_Copy, initial);
}

} // namespace foundation
