/*
 * Turns a list of picture files into copies in one output format, resized on request. ConvertAll
 * drives the run: for each row it makes an output name, asks before replacing a file, loads the
 * source and hands it to SaveConverted, which settles transparency, resizes and calls the format's
 * writer. ScaledSize serves both the resize and the choice of a reduced JPEG decode, so the two
 * agree on the final size. Writers raise on failure and ConvertAll catches around each picture or
 * frame, so one bad write does not end the run.
 */
#include "images/conversion_run.h"

#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <cmath>
#include <filesystem>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "images/resample.h"
#include "platform/ansi_text.h"

namespace images {

namespace {

// Literals here are UTF-8 while AnsiString texts are in the ANSI code page, so text with Polish
// letters must pass through this before it is joined to a path or name.
AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
QString NativeQ(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }

// Splits at the last '/': "a/b.png" gives "b.png", and a path without a slash comes back whole.
AnsiString FileNameOf(const AnsiString& path)
{
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

// The lowest byte is red: 0x336699 gives red 0x99, green 0x66, blue 0x33. The top byte is ignored,
// so kNoColour would come out as plain white; callers compare with it first.
TRgb RgbOf(std::uint32_t colour)
{
    return {std::uint8_t(colour & 0xFF), std::uint8_t((colour >> 8) & 0xFF), std::uint8_t((colour >> 16) & 0xFF)};
}

// In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int NearestEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// Both bitmaps must be 24-bit, as three bytes are copied per pixel. The offsets may be negative;
// pixels that fall outside the canvas are skipped rather than written out of bounds.
void Place(TBitmap& canvas, const TBitmap& picture, int left, int top)
{
    for (int y = 0; y < picture.Height(); ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= canvas.Height())
            continue;
        for (int x = 0; x < picture.Width(); ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= canvas.Width())
                continue;
            std::copy_n(picture.ScanLine(y) + x * 3, 3, canvas.ScanLine(ty) + tx * 3);
        }
    }
}

// Writes the picture through a temporary file that replaces the target only when whole (the
// program's one atomic writer: made, written and put in place through one descriptor).
bool WriteImageAtomically(const QImage& image, const AnsiString& path, const char* format, int quality = -1,
                          bool progressive = false)
{
    // The picture is encoded in memory first, so a failed encoding returns before the target path
    // is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&buffer, format);
    // A negative quality leaves the format's own default in place.
    if (quality >= 0)
        writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        return false;
    try {
        foundation::WriteWholeFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), path);
    } catch (const foundation::FileWriteError&) {
        // Reported as false, like an encoding failure, so that each caller raises one error with
        // its own text.
        return false;
    }
    return true;
}

} // namespace

const char* OutputExtension(TOutputFormat format)
{
    switch (format) {
    case TOutputFormat::Bmp: return ".bmp";
    case TOutputFormat::Gif: return ".gif";
    case TOutputFormat::Jpeg: return ".jpg";
    case TOutputFormat::Png: return ".png";
    case TOutputFormat::None: break;
    }
    return "";
}

std::pair<int, int> ScaledSize(int width, int height, int mode, int bw, int bh)
{
    // The height must not be zero; ResizePicture and JpegReductionFor check that before they call.
    // Example for mode 0: 1600x1200 with a box width of 800 has ratio 1.333, so the result is
    // 800x600.
    const float ratio = static_cast<float>(width) / static_cast<float>(height);
    switch (mode) {
    case 0: return {bw, NearestEven(bw / ratio)};
    case 1: return {NearestEven(bh * ratio), bh};
    case 2:
        // A box wider in shape than the picture makes the height the limit. 400x800 into 800x600:
        // 1.333 > 0.5, so the result is 300x600.
        if (static_cast<float>(bw) / static_cast<float>(bh) > ratio)
            return {NearestEven(bh * ratio), bh};
        return {bw, NearestEven(bw / ratio)};
    case 3: return {bw, bh};
    default: return {0, 0};
    }
}

TBitmap ResizePicture(const TBitmap& picture, const TConverterSettings& s)
{
    // An empty picture has no usable ratio, so it goes back unchanged.
    if (picture.Width() == 0 || picture.Height() == 0)
        return picture;
    const auto [w, h] = ScaledSize(picture.Width(), picture.Height(), s.ScaleMode, s.BoxWidth, s.BoxHeight);
    TBitmap target;
    // Very flat pictures can round to zero on one side: 1000x1 at width 100 gives a height of 0.1,
    // hence 0, which is raised to 1 here.
    ResampleBitmap(picture, target, std::max(w, 1), std::max(h, 1), Lanczos3Filter, 10.0f);
    if (s.GrayScale)
        GrayScale(target);
    // Mode 2 centres the picture in a full box: 300x600 in 800x600 starts at left 250, top 0. A
    // transparent GIF is left without its margin because SaveGif adds one in the key colour.
    // Greying is already done at this point, so the fill keeps its own colour.
    if (s.ScaleMode == 2 && !(s.Format == TOutputFormat::Gif && s.GifTransparent)) {
        TBitmap canvas(s.BoxWidth, s.BoxHeight, TPixelFormat::Bits24);
        const TRgb fill = s.Colour == kNoColour ? TRgb{255, 255, 255} : RgbOf(s.Colour);
        canvas.Fill24(fill.Red, fill.Green, fill.Blue);
        Place(canvas, target, (s.BoxWidth - target.Width()) / 2, (s.BoxHeight - target.Height()) / 2);
        return canvas;
    }
    return target;
}

namespace {

// The colour that pictures with transparency are laid over for outputs without it.
TRgb BackgroundOf(const TConverterSettings& s)
{
    return s.Colour == kNoColour ? TRgb{255, 255, 255} : RgbOf(s.Colour);
}

void SaveGif(const TBitmap& work, const AnsiString& path, const TConverterSettings& s)
{
    TGifOptions options{s.GifPalette, s.GifDither, std::nullopt};
    // True for the case in which ResizePicture leaves the margin out.
    const bool margin = s.GifTransparent && s.ScaleMode == 2;
    // Pixels of a picture with alpha that are more clear than opaque stay clear.
    std::vector<std::pair<int, int>> clear;
    // Flags carries the opacity here: 127 counts as clear, 128 as opaque. The positions are taken
    // from `work` because the 24-bit copy made next has no opacity left.
    if (work.HasAlpha())
        for (int y = 0; y < work.Height(); ++y)
            for (int x = 0; x < work.Width(); ++x)
                if (work.Pixel(x, y).Flags < 128)
                    clear.emplace_back(x, y);
    TBitmap picture = work.To24(BackgroundOf(s));
    // Nothing needs transparency, so the file is written without a key colour.
    if (!margin && clear.empty()) {
        SaveAsGifFile(picture, path, options);
        return;
    }
    // A key colour that the picture does not use becomes transparent: the margin's and the
    // clear pixels' colour.
    const std::vector<TRgb> used = BuildGifPalette(picture, TGifPalette::Optimised256);
    // The search starts at pure green and keeps green at 255: after {0,255,0} comes {1,255,0}, and
    // after {255,255,0} comes {0,255,1}.
    TRgb key{0, 255, 0};
    while (std::find(used.begin(), used.end(), key) != used.end()) {
        if (key.Red < 255) ++key.Red;
        else { key.Red = 0; ++key.Blue; }
    }
    // Scan lines hold blue, green, red in that order. The positions are relative to the picture,
    // so this must run before the picture is moved onto the larger canvas.
    for (const auto& [x, y] : clear) {
        std::uint8_t* p = picture.ScanLine(y) + x * 3;
        p[0] = key.Blue;
        p[1] = key.Green;
        p[2] = key.Red;
    }
    if (margin) {
        TBitmap canvas(s.BoxWidth, s.BoxHeight, TPixelFormat::Bits24);
        canvas.Fill24(key.Red, key.Green, key.Blue);
        Place(canvas, picture, (s.BoxWidth - picture.Width()) / 2, (s.BoxHeight - picture.Height()) / 2);
        picture = std::move(canvas);
    }
    options.TransparentColour = key;
    SaveAsGifFile(picture, path, options);
}

void SaveJpeg(const TBitmap& work, const AnsiString& path, const TConverterSettings& s)
{
    // A compression of 20 gives quality 80. The clamp also keeps a setting above 100 from turning
    // into a negative quality, which would select the default.
    if (!WriteImageAtomically(work.ToQImage(), path, "jpeg", std::clamp(100 - s.JpegCompression, 0, 100),
                              s.JpegProgressive))
        throw foundation::Error(Ansi("Błąd w zapisie JPG do pliku \"") + path + "\"");
}

void SavePng(const TBitmap& work, const AnsiString& path, const TConverterSettings& s)
{
    QImage image = work.ToQImage();
    // Works on the resized picture, so a mode 2 margin filled with the same colour turns clear
    // too. Only exact matches are cleared; blended edge pixels stay.
    if (s.AddColour && s.Colour != kNoColour) {
        const TRgb key = RgbOf(s.Colour);
        // The loop below reads each pixel as a 32-bit QRgb and needs an alpha channel to clear,
        // and this format provides both.
        image = image.convertToFormat(QImage::Format_ARGB32);
        const QRgb match = qRgb(key.Red, key.Green, key.Blue);
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            // The mask leaves opacity out of the comparison, so partly clear pixels of the key
            // colour match as well. Zero is fully transparent.
            for (int x = 0; x < image.width(); ++x)
                if ((row[x] & 0xFFFFFF) == (match & 0xFFFFFF))
                    row[x] = 0;
        }
    }
    if (!WriteImageAtomically(image, path, "png"))
        throw foundation::Error("PNG: " + path);
}

} // namespace

void SaveConverted(const TBitmap& picture, const AnsiString& path, const TConverterSettings& s)
{
    if (s.Format == TOutputFormat::None)
        return;
    TBitmap work;
    if (picture.HasAlpha() && (s.Format == TOutputFormat::Png || s.Format == TOutputFormat::Gif)) {
        // Outputs that hold transparency keep it: colours and opacity are resized side by
        // side, the colours weighted by opacity so that hidden colours never bleed in.
        TBitmap colour = picture.Premultiplied24();
        // Opacity travels as a picture of its own through the same ResizePicture, so both planes
        // get the same size and margin before they are joined again.
        TBitmap alpha = picture.Alpha24();
        if (s.Resize) {
            colour = ResizePicture(colour, s);
            // In the opacity plane white means fully opaque. With the user's own fill, black for
            // instance, the margin would come out clear, and this is why the copy overrides the
            // colour.
            TConverterSettings opaqueFill = s;
            opaqueFill.Colour = 0xFFFFFF;  // a fill margin is opaque
            opaqueFill.GrayScale = false;
            alpha = ResizePicture(alpha, opaqueFill);
        }
        work = TBitmap::FromPremultiplied(colour, alpha);
    } else {
        // Formats without transparency, and pictures that have none, are flattened before the
        // resize, so edges blend into the background colour.
        const TBitmap flat = picture.To24(BackgroundOf(s));
        work = s.Resize ? ResizePicture(flat, s) : flat;
    }
    switch (s.Format) {
    case TOutputFormat::Bmp: {
        if (!WriteImageAtomically(work.ToQImage(), path, "bmp"))
            throw foundation::Error("BMP: " + path);
        break;
    }
    case TOutputFormat::Gif: SaveGif(work, path, s); break;
    case TOutputFormat::Jpeg: SaveJpeg(work, path, s); break;
    case TOutputFormat::Png: SavePng(work, path, s); break;
    case TOutputFormat::None: break;
    }
}

int JpegReductionFor(const AnsiString& path, const TConverterSettings& s)
{
    // Without a resize, or with a mode that ScaledSize does not know, there is no target size to
    // compare with, so the source is decoded in full.
    if (!s.Resize || s.ScaleMode < 0 || s.ScaleMode > 3)
        return 1;
    // Asks the reader for the dimensions without decoding the pixels; an unreadable file gives an
    // invalid size and falls back to 1.
    const QSize size = QImageReader(NativeQ(path), "jpeg").size();
    if (size.width() <= 0 || size.height() <= 0)
        return 1;
    const auto [w, h] = ScaledSize(size.width(), size.height(), s.ScaleMode, s.BoxWidth, s.BoxHeight);
    // Tries the strongest reduction first, with sides rounded up. 4000x3000 to 800x600 needs at
    // least 1600x1200: 8 gives 500x375, 4 gives 1000x750, 2 gives 2000x1500, so the answer is 2.
    for (int d : {8, 4, 2})
        if ((size.width() + d - 1) / d >= 2 * w && (size.height() + d - 1) / d >= 2 * h)
            return d;
    return 1;
}

TBitmap LoadPictureFor(const AnsiString& path, const TConverterUi& ui, const TConverterSettings& s)
{
    return LoadPicture(path, ui, GetImageFileKind(path) == 3 ? JpegReductionFor(path, s) : 1);
}

// The file kind picks the decoder: 2 and 4 go through Qt, 9 takes frame 0 of a video, and the rest
// go to LoadImageFile, the one branch that uses jpegReduction. Exceptions do not leave this
// method; callers test Empty().
TBitmap LoadPicture(const AnsiString& path, const TConverterUi& ui, int jpegReduction)
{
    TBitmap bitmap;
    try {
        switch (GetImageFileKind(path)) {
        case 2:
        case 4: {
            AllowEngineSizedImages();
            QImageReader reader(NativeQ(path));
            const QImage image = reader.read();
            if (image.isNull())
                throw EGraphicFormat("read error");
            bitmap = TBitmap::FromQImage(image);
            break;
        }
        case 9: GrabAviFrame(path, 0, bitmap); break;
        default: LoadImageFile(bitmap, path, false, 0, jpegReduction); break;
        }
    } catch (const std::exception&) {
        // Drops whatever a failed decoder left behind, so that Empty() alone tells failure.
        bitmap = TBitmap();
    }
    if (bitmap.Empty() && ui.ShowError)
        ui.ShowError(Ansi("Błąd!"), Ansi("Wystąpił błąd podczas ładowania pliku. Prawdopodobną przyczyną jest "
                                          "nieprawidłowy format."));
    return bitmap;
}

TConversionResult ConvertAll(const TConverterSettings& s, const TConverterUi& ui, const TNameRuleClock& clock)
{
    TConversionResult result;
    const int rows = static_cast<int>(s.Files.size());
    // The text is collected in the result even when no Report callback is set.
    auto report = [&](const AnsiString& text, int progress) {
        result.ReportText += text;
        if (ui.Report)
            ui.Report(text, progress);
    };
    // Counts the rows before this one: with 4 rows, index 1 gives 25 and index 3 gives 75.
    auto percent = [&](int index) { return rows == 0 ? 0 : index * 100 / rows; };
    auto pump = [&] {
        if (ui.Pump)
            ui.Pump();
    };
    // Without a callback the answer is -1, cancel, so a run that cannot ask does not replace
    // existing files.
    auto ask = [&](const AnsiString& path) {
        return ui.AskOverwrite ? ui.AskOverwrite(Ansi("Plik docelowy o nazwie\r\n\r\n\"") + path +
                                                 Ansi("\"\r\n\r\nznajduje się już na dysku. Czy chcesz go zastąpić "
                                                      "nowym plikiem?"))
                               : -1;
    };
    const AnsiString extension = OutputExtension(s.Format);
    std::error_code ec;
    // An existing folder is no error, and `ec` keeps a failure from raising here.
    std::filesystem::create_directories(platform::AnsiToNativePath(s.OutputFolder), ec);
    const AnsiString folder = EnsureTrailingBackslash(s.OutputFolder);
    // Names handed out so far in this run; each call of MakeOutputFileName receives them.
    std::vector<AnsiString> used;
    bool stop = false;

    for (int i = 0; i < rows; ++i) {
        const AnsiString& source = s.Files[size_t(i)];
        const AnsiString name = FileNameOf(source);
        if (GetImageFileKind(name) == 9) {
            report(Ansi("Konwersja klatek animacji ") + name + Ansi("...") + "\r\n", percent(i));
            // The number passed is the row's, not the frame's, so between the frames of one video
            // only `used` changes.
            ForEachAviFrame(source, [&](int, const TBitmap& frame) {
                const AnsiString out =
                    MakeOutputFileName(s.NameRule, folder + name, extension, s.Digits, s.StartNumber + i, used, clock);
                if (foundation::FileExistsSafe(out)) {
                    const int answer = ask(out);
                    // A cancel returns false to end this video but does not set `stop`, so the
                    // rows after it are still converted. A no skips just this frame.
                    if (answer < 0)
                        return false;
                    if (answer == 0)
                        return true;
                }
                // Recorded before the write, so the name stays taken even if the write fails.
                used.push_back(out);
                try {
                    SaveConverted(frame, out, s);
                    result.Written.push_back(out);
                } catch (const std::exception& e) {
                    // A frame that cannot be written is not listed; the others go on.
                    if (s.Format == TOutputFormat::Jpeg && ui.ShowError)
                        ui.ShowError(Ansi("Błąd!"), e.what());
                }
                pump();
                return true;
            });
            pump();
            continue;
        }

        // The number follows the row, skipped files included: with StartNumber 5 the third row
        // gets 7.
        const AnsiString out =
            MakeOutputFileName(s.NameRule, folder + name, extension, s.Digits, s.StartNumber + i, used, clock);
        bool skipThis = false;
        if (foundation::FileExistsSafe(out)) {
            const int answer = ask(out);
            // No and cancel both report the skip, but only no moves on to the next row; cancel
            // falls through to the stop below.
            if (answer <= 0) {
                report(Ansi("Plik ") + name + Ansi(" jest pominięty ...") + "\r\n", percent(i));
                if (answer == 0) {
                    pump();
                    continue;
                }
                stop = true;  // Cancel: the report shows this file, then the stop
                skipThis = true;
            }
        }
        used.push_back(out);
        report(Ansi("Konwersja pliku ") + name + Ansi("...\r\nŚcieżka do nowego pliku:") + "\r\n" + out + "\r\n",
               percent(i));
        // Checked after the report and before loading, so a stop falls between files. Files
        // already written stay listed in the result, and the closing line is not reported.
        if (stop || (ui.StopRequested && ui.StopRequested())) {
            report(Ansi("Przerwano!") + "\r\n", -1);
            result.Stopped = true;
            return result;
        }
        if (!skipThis) {
            try {
                // A load failure has already been shown by LoadPicture and arrives as an empty
                // picture, which is passed over without a second message.
                const TBitmap picture = LoadPictureFor(source, ui, s);
                if (!picture.Empty()) {
                    SaveConverted(picture, out, s);
                    result.Written.push_back(out);
                }
            } catch (const std::exception& e) {
                // One file's failure ends that file only; a JPEG writer failure is told.
                if (s.Format == TOutputFormat::Jpeg && ui.ShowError)
                    ui.ShowError(Ansi("Błąd!"), e.what());
            }
        }
        pump();
    }
    report(Ansi("Gotowe!"), 0);
    return result;
}

} // namespace images
