// The batch conversion run: names, loads, resizes and writes every listed picture (every
// frame of a video), reporting each step and asking before it overwrites a file.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "foundation/ansi_string.h"
#include "images/gif_writer.h"
#include "images/image_engine.h"
#include "images/image_files.h"

namespace images {

using foundation::AnsiString;

enum class TOutputFormat : int { None = 0, Bmp = 1, Gif = 2, Jpeg = 3, Png = 4 };
const char* OutputExtension(TOutputFormat format);

inline constexpr std::uint32_t kNoColour = 0x1FFFFFFF;

// What the wizard fills in.
struct TConverterSettings {
    std::vector<AnsiString> Files;  // full paths, in list order
    TOutputFormat Format = TOutputFormat::Png;
    AnsiString OutputFolder;
    AnsiString NameRule = "%n";
    int StartNumber = 1;
    int Digits = 1;
    TGifPalette GifPalette = TGifPalette::Optimised256;
    TGifDither GifDither = 0;
    int JpegCompression = 0;  // 0..100; the quality is 100 minus it
    bool JpegProgressive = true;
    bool Resize = false;
    int ScaleMode = 0;  // 0 width, 1 height, 2 fit with fill, 3 both; -1 none
    int BoxWidth = 800;
    int BoxHeight = 600;
    bool AddColour = true;            // the fill / PNG transparent colour box
    std::uint32_t Colour = kNoColour;  // 0x00BBGGRR, or kNoColour
    bool GrayScale = false;
    bool GifTransparent = true;
};

// The answers and reports of a run, filled by the wizard (and by tests).
struct TConverterUi {
    // 1 yes, 0 no, -1 cancel (also when the box is closed).
    std::function<int(const AnsiString& text)> AskOverwrite;
    std::function<void(const AnsiString& caption, const AnsiString& text)> ShowError;
    // A report line and the progress bar position (-1 when unchanged).
    std::function<void(const AnsiString& text, int progress)> Report;
    std::function<bool()> StopRequested;
    std::function<void()> Pump;
};

struct TConversionResult {
    std::vector<AnsiString> Written;  // every file the run wrote, in order
    bool Stopped = false;
    AnsiString ReportText;             // what the summary memo shows
};

// The new size of a picture by the scale mode and box; {0, 0} without a mode.
std::pair<int, int> ScaledSize(int width, int height, int scaleMode, int boxWidth, int boxHeight);
// Rescales by the settings (also the fill of mode 2 and grey output).
TBitmap ResizePicture(const TBitmap& picture, const TConverterSettings& settings);
// Writes one picture in the chosen format (resized first when asked). Raises on failure.
void SaveConverted(const TBitmap& picture, const AnsiString& path, const TConverterSettings& settings);
// Loads one source; an unreadable file gives an empty bitmap after telling the user.
TBitmap LoadPicture(const AnsiString& path, const TConverterUi& ui, int jpegReduction = 1);
// The reduction a JPEG source can be decoded at for these settings: the largest of 2, 4
// and 8 that leaves it at least twice the resized size, else 1.
int JpegReductionFor(const AnsiString& path, const TConverterSettings& settings);
// One source as the run loads it for these settings.
TBitmap LoadPictureFor(const AnsiString& path, const TConverterUi& ui, const TConverterSettings& settings);

TConversionResult ConvertAll(const TConverterSettings& settings, const TConverterUi& ui,
                             const TNameRuleClock& clock = CurrentNameRuleClock());

} // namespace images
