#include "images/image_engine.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "foundation/file_io.h"
#include "images/image_readers.h"
#include "images/late_library.h"
#include "images/metafile.h"
#include "platform/ansi_text.h"

namespace images {

namespace {

int BitsOf(TPixelFormat f)
{
    switch (f) {
    case TPixelFormat::Bits1: return 1;
    case TPixelFormat::Bits4: return 4;
    case TPixelFormat::Bits8: return 8;
    case TPixelFormat::Bits24: return 24;
    case TPixelFormat::Bits32: return 32;
    case TPixelFormat::Device: return 24;
    }
    return 24;
}

QString ImageEngineNativeQ(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }

} // namespace

void TBitmap::SetSize(int width, int height, TPixelFormat format)
{
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    format_ = format;
    stride_ = static_cast<int>((static_cast<std::int64_t>(width_) * BitsOf(format) + 7) / 8);
    data_.assign(static_cast<size_t>(stride_) * height_, 0);
    palette_.clear();
    const int bits = BitsOf(format);
    if (bits <= 8) {
        const int n = 1 << bits;
        for (int i = 0; i < n; ++i) {
            const auto v = static_cast<std::uint8_t>(i * 255 / (n - 1));
            palette_.push_back({v, v, v, 0});
        }
    }
}

TPaletteEntry TBitmap::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return {};
    const std::uint8_t* row = ScanLine(y);
    auto indexed = [&](int index) {
        return index < static_cast<int>(palette_.size()) ? palette_[index] : TPaletteEntry{};
    };
    switch (format_) {
    case TPixelFormat::Bits1: return indexed((row[x / 8] >> (7 - x % 8)) & 1);
    case TPixelFormat::Bits4: return indexed((row[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F);
    case TPixelFormat::Bits8: return indexed(row[x]);
    case TPixelFormat::Bits24:
    case TPixelFormat::Device: return {row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 0};
    case TPixelFormat::Bits32: return {row[x * 4 + 2], row[x * 4 + 1], row[x * 4], row[x * 4 + 3]};
    }
    return {};
}

TBitmap TBitmap::To24(TRgb background) const
{
    if (format_ == TPixelFormat::Bits24 || format_ == TPixelFormat::Device) {
        TBitmap copy = *this;
        copy.format_ = TPixelFormat::Bits24;
        return copy;
    }
    TBitmap out(width_, height_, TPixelFormat::Bits24);
    const bool alpha = HasAlpha();
    auto over = [](int colour, int a, int under) { return std::uint8_t((colour * a + under * (255 - a) + 127) / 255); };
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* dst = out.ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            const TPaletteEntry p = Pixel(x, y);
            if (alpha) {
                dst[x * 3] = over(p.Blue, p.Flags, background.Blue);
                dst[x * 3 + 1] = over(p.Green, p.Flags, background.Green);
                dst[x * 3 + 2] = over(p.Red, p.Flags, background.Red);
            } else {
                dst[x * 3] = p.Blue;
                dst[x * 3 + 1] = p.Green;
                dst[x * 3 + 2] = p.Red;
            }
        }
    }
    return out;
}

TBitmap TBitmap::Premultiplied24() const
{
    if (!HasAlpha())
        return To24();
    TBitmap out(width_, height_, TPixelFormat::Bits24);
    for (int y = 0; y < height_; ++y) {
        const std::uint8_t* src = ScanLine(y);
        std::uint8_t* dst = out.ScanLine(y);
        for (int x = 0; x < width_; ++x)
            for (int c = 0; c < 3; ++c)
                dst[x * 3 + c] = std::uint8_t((src[x * 4 + c] * src[x * 4 + 3] + 127) / 255);
    }
    return out;
}

TBitmap TBitmap::Alpha24() const
{
    TBitmap out(width_, height_, TPixelFormat::Bits24);
    out.Fill24(255, 255, 255);
    if (HasAlpha())
        for (int y = 0; y < height_; ++y) {
            const std::uint8_t* src = ScanLine(y);
            std::uint8_t* dst = out.ScanLine(y);
            for (int x = 0; x < width_; ++x)
                dst[x * 3] = dst[x * 3 + 1] = dst[x * 3 + 2] = src[x * 4 + 3];
        }
    return out;
}

TBitmap TBitmap::FromPremultiplied(const TBitmap& colour24, const TBitmap& alpha24)
{
    const TBitmap colour = colour24.To24();
    const TBitmap alpha = alpha24.To24();
    const int w = std::min(colour.Width(), alpha.Width()), h = std::min(colour.Height(), alpha.Height());
    TBitmap out(w, h, TPixelFormat::Bits32);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* c = colour.ScanLine(y);
        const std::uint8_t* a = alpha.ScanLine(y);
        std::uint8_t* dst = out.ScanLine(y);
        for (int x = 0; x < w; ++x) {
            // The grey of the resized opacity; its channels agree unless grey output changed them.
            const int opacity = (a[x * 3] + a[x * 3 + 1] + a[x * 3 + 2] + 1) / 3;
            for (int k = 0; k < 3; ++k)
                dst[x * 4 + k] = opacity == 0 ? 0 : std::uint8_t(std::min(255, (c[x * 3 + k] * 255 + opacity / 2) / opacity));
            dst[x * 4 + 3] = std::uint8_t(opacity);
        }
    }
    return out;
}

void TBitmap::Fill24(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    for (int y = 0; y < height_; ++y) {
        std::uint8_t* row = ScanLine(y);
        for (int x = 0; x < width_; ++x) {
            row[x * 3] = blue;
            row[x * 3 + 1] = green;
            row[x * 3 + 2] = red;
        }
    }
}

QImage TBitmap::ToQImage() const
{
    if (HasAlpha()) {
        QImage image(width_, height_, QImage::Format_ARGB32);
        for (int y = 0; y < height_; ++y) {
            auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
            const std::uint8_t* src = ScanLine(y);
            for (int x = 0; x < width_; ++x)
                dst[x] = qRgba(src[x * 4 + 2], src[x * 4 + 1], src[x * 4], src[x * 4 + 3]);
        }
        return image;
    }
    if (format_ == TPixelFormat::Bits24 || format_ == TPixelFormat::Device) {
        QImage image(width_, height_, QImage::Format_BGR888);
        for (int y = 0; y < height_; ++y)
            std::memcpy(image.scanLine(y), ScanLine(y), static_cast<size_t>(width_) * 3);
        return image;
    }
    QImage image(width_, height_, QImage::Format_RGB888);
    for (int y = 0; y < height_; ++y) {
        uchar* dst = image.scanLine(y);
        for (int x = 0; x < width_; ++x) {
            const TPaletteEntry p = Pixel(x, y);
            dst[x * 3] = p.Red;
            dst[x * 3 + 1] = p.Green;
            dst[x * 3 + 2] = p.Blue;
        }
    }
    return image;
}

TBitmap TBitmap::FromQImage(const QImage& source)
{
    // Transparency (an alpha channel, or a palette with a transparent entry) is kept.
    if (source.hasAlphaChannel()) {
        const QImage image = source.convertToFormat(QImage::Format_ARGB32);
        TBitmap out(image.width(), image.height(), TPixelFormat::Bits32);
        for (int y = 0; y < image.height(); ++y) {
            const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            std::uint8_t* dst = out.ScanLine(y);
            for (int x = 0; x < image.width(); ++x) {
                dst[x * 4] = std::uint8_t(qBlue(src[x]));
                dst[x * 4 + 1] = std::uint8_t(qGreen(src[x]));
                dst[x * 4 + 2] = std::uint8_t(qRed(src[x]));
                dst[x * 4 + 3] = std::uint8_t(qAlpha(src[x]));
            }
        }
        return out;
    }
    // Qt's blue-green-red format has this bitmap's byte order: rows are copied whole.
    const QImage image = source.convertToFormat(QImage::Format_BGR888);
    const int width = image.width(), height = image.height();
    TBitmap out(width, height, TPixelFormat::Bits24);
    for (int y = 0; y < height; ++y)
        std::memcpy(out.ScanLine(y), image.constScanLine(y), static_cast<size_t>(width) * 3);
    return out;
}

int ClampTrunc(int low, int high, double value)
{
    if (value >= high)
        return high;
    if (value < low)
        return low;
    return static_cast<int>(value);
}

int ClampInt(int low, int high, int value) { return value < low ? low : value > high ? high : value; }

int CeilInt(double value) { return static_cast<int>(std::ceil(value)); }
int FloorInt(double value) { return static_cast<int>(std::floor(value)); }

namespace {
int MulDivRound(int a, int b, int c) { return (a * b + c / 2) / c; }
std::uint8_t ByteOf(double v) { return static_cast<std::uint8_t>(ClampInt(0, 255, static_cast<int>(std::nearbyint(v)))); }
} // namespace

TRgb CmykToRgb(std::uint8_t c, std::uint8_t m, std::uint8_t y, std::uint8_t k)
{
    auto channel = [k](int x) { return static_cast<std::uint8_t>(ClampInt(0, 255, 255 - x - k + MulDivRound(x, k, 255))); };
    return {channel(c), channel(m), channel(y)};
}

TRgb YccToRgb(int luma, int chroma1, int chroma2)
{
    const double c1 = chroma1 - 156;
    const double c2 = chroma2 - 137;
    return {ByteOf(1.407488 * luma + 1.3230336 * c2), ByteOf(1.407488 * luma - 0.3954176 * c1 - 0.67392 * c2),
            ByteOf(1.407488 * luma + 2.0360448 * c1)};
}

TRgb LabToRgb(std::uint8_t l, std::int8_t a, std::int8_t b)
{
    const double lStar = l / 2.56;
    double x, y, z;
    if (lStar < 7.9996) {
        y = lStar / 903.3;
        x = y + a / 3893.5;
        z = y - b / 1557.4;
    } else {
        const double f = (lStar + 16) / 116;
        x = std::pow(f + a / 500.0, 3);
        y = f * f * f;
        z = std::pow(f - b / 200.0, 3);
    }
    return {ByteOf((2.998 * x - 1.458 * y - 0.541 * z) * 255), ByteOf((-0.952 * x + 1.893 * y + 0.059 * z) * 255),
            ByteOf((0.099 * x - 0.198 * y + 1.099 * z) * 255)};
}

void AllowEngineSizedImages()
{
    static const bool done = [] {
        constexpr std::int64_t kEnginePixels = std::int64_t(1) << 26;
        QImageReader::setAllocationLimit(int(kEnginePixels * 8 >> 20));
        return true;
    }();
    (void)done;
}

void LoadImageFile(TBitmap& bitmap, const AnsiString& fileName, bool jpegPreview, int photoCdResolution,
                   int jpegReduction)
{
    AllowEngineSizedImages();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(platform::AnsiToNativePath(fileName), ec))
        return;
    const size_t dot = fileName.rfind('.');
    if (dot == AnsiString::npos)
        return;
    AnsiString ext = fileName.substr(dot);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });

    if (ext == ".bmp" || ext == ".png") {
        QImageReader reader(ImageEngineNativeQ(fileName));
        const QImage image = reader.read();
        if (image.isNull())
            throw EGraphicFormat(ext == ".bmp" ? "BMP loading error" : "PNG loading error");
        bitmap = TBitmap::FromQImage(image);
    } else if (ext == ".jpg" || ext == ".jpeg") {
        QImageReader reader(ImageEngineNativeQ(fileName), "jpeg");
        const QSize size = reader.size();
        if (!reader.canRead()) {
            bitmap.SetSize(1, 1, TPixelFormat::Bits24);
            throw EGraphicFormat("JPEG loading error");
        }
        if (size.width() <= 0 || size.height() <= 0) {
            bitmap.SetSize(1, 1, TPixelFormat::Bits24);
            return;
        }
        if (jpegPreview) {
            int scale = 1;
            if (size.width() / 8 > 70) scale = 8;
            else if (size.width() / 4 > 70) scale = 4;
            else if (size.width() / 2 > 70) scale = 2;
            reader.setScaledSize(QSize((size.width() + scale - 1) / scale, (size.height() + scale - 1) / scale));
        } else if (jpegReduction == 2 || jpegReduction == 4 || jpegReduction == 8) {
            const int d = jpegReduction;
            reader.setScaledSize(QSize((size.width() + d - 1) / d, (size.height() + d - 1) / d));
        }
        const QImage image = reader.read();
        if (image.isNull()) {
            bitmap.SetSize(1, 1, TPixelFormat::Bits24);
            throw EGraphicFormat("JPEG loading error");
        }
        bitmap = TBitmap::FromQImage(image);
    } else if (ext == ".pcx") {
        TPCXFile reader;
        reader.LoadFromFile(fileName);
        bitmap = reader.Bitmap;
    } else if (ext == ".tga") {
        TTGAFile reader;
        reader.LoadFromFile(fileName);
        bitmap = reader.Bitmap;
    } else if (ext == ".pcd") {
        TPCDFile reader;
        reader.Resolution = photoCdResolution == 0 ? 3 : photoCdResolution;
        reader.LoadFromFile(fileName);
        bitmap = reader.Bitmap;
    } else if (ext == ".wmf") {
        bitmap = RenderMetafile(foundation::ReadWholeFile(fileName));
    } else if (ext == ".psd") {
        TPSDFile reader;
        reader.LoadFromFile(fileName);
        bitmap = reader.Bitmap;
    } else if (ext == ".tif" || ext == ".tiff") {
        TTIFFFile reader;
        reader.LoadFromFile(fileName);
        bitmap = reader.Bitmap;
    }
}

namespace {

#define VORLAN_SONAME(base, major) "lib" base ".so." AV_STRINGIFY(major)

// The decoder's functions, from libraries opened on the first video read.
struct TVideoApi {
    decltype(&::avformat_open_input) avformat_open_input = nullptr;
    decltype(&::avformat_find_stream_info) avformat_find_stream_info = nullptr;
    decltype(&::av_find_best_stream) av_find_best_stream = nullptr;
    decltype(&::avcodec_find_decoder) avcodec_find_decoder = nullptr;
    decltype(&::avcodec_alloc_context3) avcodec_alloc_context3 = nullptr;
    decltype(&::avcodec_parameters_to_context) avcodec_parameters_to_context = nullptr;
    decltype(&::avcodec_open2) avcodec_open2 = nullptr;
    decltype(&::av_frame_alloc) av_frame_alloc = nullptr;
    decltype(&::av_packet_alloc) av_packet_alloc = nullptr;
    decltype(&::av_read_frame) av_read_frame = nullptr;
    decltype(&::av_packet_unref) av_packet_unref = nullptr;
    decltype(&::av_seek_frame) av_seek_frame = nullptr;
    decltype(&::avcodec_receive_frame) avcodec_receive_frame = nullptr;
    decltype(&::avcodec_send_packet) avcodec_send_packet = nullptr;
    decltype(&::sws_getCachedContext) sws_getCachedContext = nullptr;
    decltype(&::sws_scale) sws_scale = nullptr;
    decltype(&::sws_freeContext) sws_freeContext = nullptr;
    decltype(&::av_packet_free) av_packet_free = nullptr;
    decltype(&::av_frame_free) av_frame_free = nullptr;
    decltype(&::avcodec_free_context) avcodec_free_context = nullptr;
    decltype(&::avformat_close_input) avformat_close_input = nullptr;
};

const TVideoApi* VideoApi()
{
    static const TVideoApi* const loaded = [] () -> const TVideoApi* {
        static const TLateLibrary util({VORLAN_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR)});
        static const TLateLibrary codec({VORLAN_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR)});
        static const TLateLibrary format({VORLAN_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)});
        static const TLateLibrary scale({VORLAN_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR)});
        static TVideoApi api;
        const bool complete =
        format.Resolve(api.avformat_open_input, "avformat_open_input") &&
        format.Resolve(api.avformat_find_stream_info, "avformat_find_stream_info") &&
        format.Resolve(api.av_find_best_stream, "av_find_best_stream") &&
        codec.Resolve(api.avcodec_find_decoder, "avcodec_find_decoder") &&
        codec.Resolve(api.avcodec_alloc_context3, "avcodec_alloc_context3") &&
        codec.Resolve(api.avcodec_parameters_to_context, "avcodec_parameters_to_context") &&
        codec.Resolve(api.avcodec_open2, "avcodec_open2") &&
        util.Resolve(api.av_frame_alloc, "av_frame_alloc") &&
        codec.Resolve(api.av_packet_alloc, "av_packet_alloc") &&
        format.Resolve(api.av_read_frame, "av_read_frame") &&
        codec.Resolve(api.av_packet_unref, "av_packet_unref") &&
        format.Resolve(api.av_seek_frame, "av_seek_frame") &&
        codec.Resolve(api.avcodec_receive_frame, "avcodec_receive_frame") &&
        codec.Resolve(api.avcodec_send_packet, "avcodec_send_packet") &&
        scale.Resolve(api.sws_getCachedContext, "sws_getCachedContext") &&
        scale.Resolve(api.sws_scale, "sws_scale") &&
        scale.Resolve(api.sws_freeContext, "sws_freeContext") &&
        codec.Resolve(api.av_packet_free, "av_packet_free") &&
        util.Resolve(api.av_frame_free, "av_frame_free") &&
        codec.Resolve(api.avcodec_free_context, "avcodec_free_context") &&
        format.Resolve(api.avformat_close_input, "avformat_close_input") &&
        true;
        return complete ? &api : nullptr;
    }();
    return loaded;
}

#undef VORLAN_SONAME

} // namespace

namespace {

// Owns what one video read acquires and frees it in reverse order.
struct VideoReader {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    const TVideoApi* api = VideoApi();

    ~VideoReader()
    {
        if (!api)
            return;
        api->sws_freeContext(scaler);
        api->av_packet_free(&packet);
        api->av_frame_free(&frame);
        api->avcodec_free_context(&codec);
        api->avformat_close_input(&format);
    }

    // Decodes frames in order; answers false at the end of the stream.
    bool NextFrame()
    {
        for (;;) {
            const int received = api->avcodec_receive_frame(codec, frame);
            if (received == 0)
                return true;
            if (received == AVERROR_EOF)
                return false;
            if (received != AVERROR(EAGAIN))
                throw foundation::Error("Failed to decompress AVI Frame.");
            const int read = api->av_read_frame(format, packet);
            if (read < 0) {
                api->avcodec_send_packet(codec, nullptr);  // drain
                continue;
            }
            if (packet->stream_index == stream)
                api->avcodec_send_packet(codec, packet);
            api->av_packet_unref(packet);
        }
    }
};

} // namespace

namespace {

// Opens the first video stream and counts its frames.
int OpenVideo(VideoReader& v, const AnsiString& fileName)
{
    const std::string native = platform::AnsiToNativePath(fileName);
    const TVideoApi* api = v.api;
    if (!api)
        throw foundation::Error("Failed to open AVI File.");
    if (api->avformat_open_input(&v.format, native.c_str(), nullptr, nullptr) < 0)
        throw foundation::Error("Failed to open AVI File.");
    if (api->avformat_find_stream_info(v.format, nullptr) < 0)
        throw foundation::Error("Failed to get AVI stream info.");
    v.stream = api->av_find_best_stream(v.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (v.stream < 0)
        throw foundation::Error("Failed to get AVI stream.");
    AVStream* stream = v.format->streams[v.stream];
    const AVCodec* decoder = api->avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        throw foundation::Error("Failed to get AVI stream format.");
    v.codec = api->avcodec_alloc_context3(decoder);
    if (!v.codec || api->avcodec_parameters_to_context(v.codec, stream->codecpar) < 0 ||
        api->avcodec_open2(v.codec, decoder, nullptr) < 0)
        throw foundation::Error("Failed to start AVI decompression.");
    v.frame = api->av_frame_alloc();
    v.packet = api->av_packet_alloc();
    int count = static_cast<int>(stream->nb_frames);
    if (count <= 0) {
        // No count in the header: count the stream's packets.
        count = 0;
        while (api->av_read_frame(v.format, v.packet) >= 0) {
            if (v.packet->stream_index == v.stream)
                ++count;
            api->av_packet_unref(v.packet);
        }
        api->av_seek_frame(v.format, v.stream, 0, AVSEEK_FLAG_BACKWARD);
    }
    return count;
}

TBitmap CurrentFrame(VideoReader& v)
{
    const TVideoApi* api = v.api;
    const int w = v.frame->width, h = v.frame->height;
    v.scaler = api->sws_getCachedContext(v.scaler, w, h, static_cast<AVPixelFormat>(v.frame->format), w, h,
                                    AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!v.scaler || w <= 0 || h <= 0)
        throw foundation::Error("Failed to decompress AVI Frame.");
    TBitmap out(w, h, TPixelFormat::Bits24);
    std::uint8_t* planes[4] = {out.ScanLine(0), nullptr, nullptr, nullptr};
    int strides[4] = {out.BytesPerRow(), 0, 0, 0};
    api->sws_scale(v.scaler, v.frame->data, v.frame->linesize, 0, h, planes, strides);
    return out;
}

} // namespace

int GrabAviFrame(const AnsiString& fileName, int frameIndex, TBitmap& bitmap)
{
    VideoReader v;
    const int count = OpenVideo(v, fileName);
    if (frameIndex == -1)
        return count;
    const int wanted = std::clamp(frameIndex, 0, std::max(0, count - 1));
    bool have = false;
    for (int i = 0; i <= wanted; ++i) {
        if (!v.NextFrame())
            break;
        have = true;
    }
    if (!have)
        throw foundation::Error("Failed to decompress AVI Frame.");
    bitmap = CurrentFrame(v);
    return count;
}

int ForEachAviFrame(const AnsiString& fileName, const std::function<bool(int index, const TBitmap& frame)>& visit)
{
    VideoReader v;
    const int count = OpenVideo(v, fileName);
    for (int i = 0; i < count && v.NextFrame(); ++i)
        if (!visit(i, CurrentFrame(v)))
            break;
    return count;
}

} // namespace images
