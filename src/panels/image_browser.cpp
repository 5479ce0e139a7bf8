/*
 * Decides from a file's extension how it is previewed and builds the matching status texts.
 * PreviewTexts asks PreviewKindOf first, so a file that is not previewed keeps the default texts.
 */
#include "panels/image_browser.h"

#include "language/lang_text.h"

namespace panels {

// A dot before the last slash belongs to a folder: "a.b/readme" has no extension and gives None.
TPreviewKind PreviewKindOf(std::string_view path) {
    const size_t dot = path.rfind('.');
    const size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return TPreviewKind::None;
    const AnsiString ext = language::LowerText(path.substr(dot));
    if (ext == ".png") return TPreviewKind::Png;
    if (ext == ".gif" || ext == ".jpg" || ext == ".jpeg" || ext == ".bmp") return TPreviewKind::Picture;
    if (ext == ".ico") return TPreviewKind::Icon;
    if (ext == ".avi") return TPreviewKind::Film;
    return TPreviewKind::None;
}

TPreviewTexts PreviewTexts(std::string_view path, std::int64_t bytes, int width, int height, bool loaded) {
    TPreviewTexts t;
    const TPreviewKind kind = PreviewKindOf(path);
    if (kind == TPreviewKind::None) return t;
    // The kind is not None here, so the path is known to contain a dot.
    const AnsiString ext = language::LowerText(path.substr(path.rfind('.')));
    if (!loaded) {
        // A picture that cannot be shown keeps its type only for PNG.
        if (kind == TPreviewKind::Png) t.Type = "Typ pliku: PNG";
        // The dimensions keep their default question marks; icons and films that fail to load keep
        // all three defaults.
        if (kind == TPreviewKind::Picture) t.Size = "Rozmiar: ";
        return t;
    }
    t.Size = "Rozmiar: " + std::to_string(bytes);
    t.Dimensions = "Wymiary: " + std::to_string(width) + " x " + std::to_string(height);
    switch (kind) {
    case TPreviewKind::Png: t.Type = "Typ pliku: PNG"; break;
    // One kind covers four extensions, so the extension decides again; .jpg and .jpeg both end as
    // JPEG.
    case TPreviewKind::Picture: t.Type = ext == ".gif" ? "Typ pliku: GIF" : ext == ".bmp" ? "Typ pliku: BMP" : "Typ pliku: JPEG"; break;
    case TPreviewKind::Icon: t.Type = "Typ pliku: ICO"; break;
    case TPreviewKind::Film: t.Type = "Typ pliku: Film AVI"; break;
    case TPreviewKind::None: break;
    }
    return t;
}

} // namespace panels
