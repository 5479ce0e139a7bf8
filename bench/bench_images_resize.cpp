// Resizing photographs to 800 pixels wide and writing JPEG: our engine against
// ImageMagick's convert (one thread, the same filter) on the same files.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QString>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "bench_temp_folder.h"
#include "images/conversion_run.h"
#include "images/image_engine.h"
#include "images/resample.h"

namespace fs = std::filesystem;
using namespace images;

namespace {

// A few 12-megapixel photographs (smooth shapes and noise), made once.
const std::vector<std::string>& Photos()
{
    // The lambda runs on the first call only; later calls return the same three paths.
    static const std::vector<std::string> photos = [] {
        const fs::path dir = bench::ProgramTempFolder() / "photos";
        fs::create_directories(dir);
        std::vector<std::string> files;
        // The seed is fixed, so a run that makes all three photographs draws the same noise every
        // time. Photographs already on disk draw nothing, so one made after a skipped one gets
        // different noise.
        std::mt19937 rng(1);
        for (int n = 0; n < 3; ++n) {
            const fs::path file = dir / ("photo" + std::to_string(n) + ".jpg");
            if (!fs::exists(file)) {
                QImage image(4000, 3000, QImage::Format_RGB888);
                for (int y = 0; y < image.height(); ++y) {
                    uchar* row = image.scanLine(y);
                    for (int x = 0; x < image.width(); ++x) {
                        // The factor n + 1 gives each photograph its own wave width. v stays
                        // between 28 and 228, and the noise adds up to 39, so 228 + 39 = 267 has
                        // to be clamped to 255 before the cast to uchar.
                        const double v = std::sin(x * 0.003 * (n + 1)) * std::cos(y * 0.004) * 100 + 128;
                        row[x * 3] = uchar(std::clamp(v + int(rng() % 40), 0.0, 255.0));
                        row[x * 3 + 1] = uchar(std::clamp(255 - v + int(rng() % 40), 0.0, 255.0));
                        // No clamp here: the mask keeps the low byte, a fine pattern that repeats
                        // every 256 pixels in both directions.
                        row[x * 3 + 2] = uchar((x ^ y) & 0xFF);
                    }
                }
                image.save(QString::fromStdString(file.string()), "JPEG", 90);
            }
            files.push_back(file.string());
        }
        return files;
    }();
    return photos;
}

void BM_OurResizeToJpeg(benchmark::State& state)
{
    TConverterSettings settings;
    settings.Format = TOutputFormat::Jpeg;
    settings.Resize = true;
    settings.ScaleMode = 0;
    settings.BoxWidth = 800;
    settings.JpegCompression = 15;
    const fs::path out = bench::ProgramTempFolder() / "ours.jpg";
    Photos();  // made before the clock runs
    for (auto _ : state)
        for (const std::string& photo : Photos()) {
            // As the conversion run does: the JPEG decoder's own scaling where the target allows it.
            const TBitmap picture = LoadPictureFor(photo, {}, settings);
            // Each photograph overwrites the same output file, so the folder does not grow with
            // the iterations.
            SaveConverted(picture, out.string(), settings);
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(Photos().size()) * state.iterations());

    // Quality against ImageMagick's Lanczos from the whole picture, before JPEG encoding.
    const fs::path oursPng = bench::ProgramTempFolder() / "ours.png";
    // PNG is lossless, so the comparison sees no loss from writing the two results. It comes after
    // the timed loop and covers the first photograph only.
    const fs::path refPng = bench::ProgramTempFolder() / "ref.png";
    ResizePicture(LoadPictureFor(Photos()[0], {}, settings), settings).ToQImage().save(QString::fromStdString(oursPng.string()));
    // "800x" fixes the width alone and ImageMagick keeps the proportions: 4000 by 3000 becomes 800
    // by 600.
    const std::string reference = "/usr/bin/convert '" + Photos()[0] + "' -filter Lanczos -resize 800x '" + refPng.string() + "'";
    // compare prints its figure on stderr, while popen reads stdout, hence 2>&1; "null:" discards
    // the difference image.
    const std::string compare = "/usr/bin/compare -metric PSNR '" + oursPng.string() + "' '" + refPng.string() + "' null: 2>&1";
    if (std::system(reference.c_str()) == 0)
        if (FILE* pipe = ::popen(compare.c_str(), "r")) {
            char text[64] = {};
            if (std::fgets(text, sizeof text, pipe))
                state.counters["psnr_dB"] = std::atof(text);
            ::pclose(pipe);
        }
}

void BM_ImageMagickResizeToJpeg(benchmark::State& state)
{
    const fs::path out = bench::ProgramTempFolder() / "magick.jpg";
    Photos();
    for (auto _ : state)
        for (const std::string& photo : Photos()) {
            // One process per photograph, so its start-up is part of the measured time.
            const std::string command = "/usr/bin/convert -limit thread 1 '" + photo +
                                        "' -filter Lanczos -resize 800x -quality 85 '" + out.string() + "'";
            if (std::system(command.c_str()) != 0)
                state.SkipWithError("ImageMagick's convert failed (Debian package imagemagick)");
        }
    state.SetItemsProcessed(static_cast<std::int64_t>(Photos().size()) * state.iterations());
}

} // namespace

// Wall time is needed for a fair comparison: convert works in a child process, whose CPU time the
// benchmark's own CPU clock does not count.
BENCHMARK(BM_OurResizeToJpeg)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(BM_ImageMagickResizeToJpeg)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

int main(int argc, char** argv)
{
    // Goes before the run, because it reads the command line flags, such as the filter, that
    // choose what runs.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
