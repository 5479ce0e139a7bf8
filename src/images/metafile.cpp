#include "images/metafile.h"

#include <cstdio>
#include <libwmf/api.h>
#include <libwmf/gd.h>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "images/late_library.h"

namespace images {

namespace {

// The player's functions, from the library opened on the first metafile.
struct TWmfApi {
    decltype(&::wmf_api_create) wmf_api_create = nullptr;
    decltype(&::wmf_api_destroy) wmf_api_destroy = nullptr;
    decltype(&::wmf_mem_open) wmf_mem_open = nullptr;
    decltype(&::wmf_mem_close) wmf_mem_close = nullptr;
    decltype(&::wmf_scan) wmf_scan = nullptr;
    decltype(&::wmf_display_size) wmf_display_size = nullptr;
    decltype(&::wmf_play) wmf_play = nullptr;
    decltype(&::wmf_gd_function) wmf_gd_function = nullptr;
};

const TWmfApi* WmfApi()
{
    static const TWmfApi* const loaded = [] () -> const TWmfApi* {
        static const TLateLibrary library({"libwmf-0.2.so.7", "libwmf.so"});
        static TWmfApi api;
        const bool complete =
        library.Resolve(api.wmf_api_create, "wmf_api_create") &&
        library.Resolve(api.wmf_api_destroy, "wmf_api_destroy") &&
        library.Resolve(api.wmf_mem_open, "wmf_mem_open") &&
        library.Resolve(api.wmf_mem_close, "wmf_mem_close") &&
        library.Resolve(api.wmf_scan, "wmf_scan") &&
        library.Resolve(api.wmf_display_size, "wmf_display_size") &&
        library.Resolve(api.wmf_play, "wmf_play") &&
        library.Resolve(api.wmf_gd_function, "wmf_gd_function") &&
        true;
        return complete ? &api : nullptr;
    }();
    return loaded;
}

// Owns one libwmf player and closes it however the rendering ends.
struct WmfPlayer {
    const TWmfApi& lib;
    wmfAPI* api = nullptr;
    bool open = false;
    ~WmfPlayer()
    {
        if (open)
            lib.wmf_mem_close(api);
        if (api)
            lib.wmf_api_destroy(api);
    }
};

constexpr double kScreenDpi = 96.0;
// A metafile that claims more than this many pixels is damaged (or hostile).
constexpr long long kMaxPixels = 1LL << 26;

} // namespace

TBitmap RenderMetafile(std::string_view bytes)
{
    const TWmfApi* lib = WmfApi();
    if (!lib)
        throw EGraphicFormat("WMF: player not available");
    WmfPlayer player{*lib};
    wmfAPI_Options options{};
    options.function = lib->wmf_gd_function;
    // libwmf prints its complaints on stderr unless told otherwise.
    const unsigned long flags = WMF_OPT_IGNORE_NONFATAL | WMF_OPT_FUNCTION | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    if (lib->wmf_api_create(&player.api, flags, &options) != wmf_E_None)
        throw EGraphicFormat("WMF: player not available");
    std::vector<unsigned char> buffer(bytes.begin(), bytes.end());
    if (lib->wmf_mem_open(player.api, buffer.data(), long(buffer.size())) != wmf_E_None)
        throw EGraphicFormat("WMF loading error");
    player.open = true;
    wmfD_Rect bbox{};
    if (lib->wmf_scan(player.api, 0, &bbox) != wmf_E_None)
        throw EGraphicFormat("WMF loading error");
    // The scan gives the extent of what is drawn; a placeable file names its own frame, which
    // is what the picture is (libwmf's device units are points).
    const wmfFile file = player.api->File;
    unsigned int width = 0, height = 0;
    if (file && file->placeable && file->pmh) {
        // A frame that is empty or turned over names no picture: refused like one too large,
        // never drawn as 1 x 1.
        const wmfPlaceableMetaHeader& frame = *file->pmh;
        const long long frameUnitsX = (long long)frame.Right - frame.Left;
        const long long frameUnitsY = (long long)frame.Bottom - frame.Top;
        if (frame.Inch == 0 || frameUnitsX <= 0 || frameUnitsY <= 0)
            throw EGraphicFormat("WMF: Illegal image dimensions");
        // The frame's size on the screen is worked out here in wide integers: the player's
        // own answer for a frame wider or taller than 32,767 units wraps (-20,000 to 20,000
        // came out 25,536 wide, -32,768 to 32,767 one pixel wide).
        const long long dpi = (long long)kScreenDpi;
        // Rounded up: a frame smaller than a pixel is still one pixel of picture.
        const long long pixelsX = (frameUnitsX * dpi + frame.Inch - 1) / frame.Inch;
        const long long pixelsY = (frameUnitsY * dpi + frame.Inch - 1) / frame.Inch;
        if (pixelsX * pixelsY > kMaxPixels)
            throw EGraphicFormat("WMF: Illegal image dimensions");
        width = unsigned(pixelsX);
        height = unsigned(pixelsY);
        const float toPoints = 72.0f / float(frame.Inch);
        bbox.TL.x = float(frame.Left) * toPoints;
        bbox.TL.y = float(frame.Top) * toPoints;
        bbox.BR.x = float(frame.Right) * toPoints;
        bbox.BR.y = float(frame.Bottom) * toPoints;
    } else if (lib->wmf_display_size(player.api, &width, &height, kScreenDpi, kScreenDpi) != wmf_E_None || width == 0 ||
               height == 0 || (long long)width * height > kMaxPixels) {
        throw EGraphicFormat("WMF: Illegal image dimensions");
    }

    // The picture comes out as PNG into memory: then libwmf frees its own drawing surface
    // (a surface handed out raw could not be freed, its library keeps that routine private).
    char* pngData = nullptr;
    size_t pngSize = 0;
    FILE* out = ::open_memstream(&pngData, &pngSize);
    if (!out)
        throw EGraphicFormat("WMF loading error");
    wmf_gd_t* device = WMF_GD_GetData(player.api);
    device->type = wmf_gd_png;
    device->flags |= WMF_GD_OUTPUT_FILE;
    device->file = out;
    device->bbox = bbox;
    device->width = width;
    device->height = height;
    const bool played = lib->wmf_play(player.api, 0, &bbox) == wmf_E_None;
    // The device writes its picture when the player is closed.
    lib->wmf_mem_close(player.api);
    player.open = false;
    lib->wmf_api_destroy(player.api);
    player.api = nullptr;
    std::fclose(out);
    const std::string png(pngData ? pngData : "", pngSize);
    std::free(pngData);
    if (!played)
        throw EGraphicFormat("WMF loading error");
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"))
        throw EGraphicFormat("WMF loading error");
    // Laid over white, the canvas the picture was drawn for.
    QImage canvas(image.size(), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.drawImage(0, 0, image);
    }
    TBitmap bitmap = TBitmap::FromQImage(canvas).To24();
    return bitmap;
}

} // namespace images
