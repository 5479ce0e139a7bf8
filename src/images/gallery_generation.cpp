/*
 * Builds an HTML picture gallery in two stages. GeneratePreview makes picture copies, thumbnails
 * and pages in the temporary folder; SaveGallery then moves the results to the user's folders and
 * writes the pages again with links that fit the new places. The entries of thumbnails_ and large_
 * run parallel to the rows of the file list and hold each picture's current path and, once known,
 * its size, so they must be filled before a page is built. The set made_ records the files created
 * here and decides which may be reused, moved instead of copied, and deleted by CleanUp.
 */
#include "images/gallery_generation.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "foundation/escaping.h"
#include "foundation/color_texts.h"
#include "foundation/encoding_detection.h"
#include "foundation/global_options.h"
#include "foundation/encodings.h"
#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "images/conversion_run.h"
#include "images/image_files.h"
#include "platform/ansi_text.h"

namespace images {

namespace {

namespace fs = std::filesystem;

// Literals with Polish letters are UTF-8 in the source, while page text and file names are held in
// the ANSI code page, so such literals are converted here before they are joined to other text.
AnsiString GalleryGenerationAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
fs::path Native(const AnsiString& path) { return fs::path(platform::AnsiToNativePath(path)); }

// The case change goes through Unicode so that letters outside ASCII, such as Polish ones, change
// too.
AnsiString GalleryGenerationUpper(std::string_view s)
{
    return platform::QStringToAnsi(platform::AnsiToQString(AnsiString(s)).toUpper());
}
AnsiString GalleryGenerationLower(std::string_view s)
{
    return platform::QStringToAnsi(platform::AnsiToQString(AnsiString(s)).toLower());
}

AnsiString GalleryGenerationFileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return AnsiString(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
// The closing slash is kept, so a file name can be appended directly. A path without a slash gives
// an empty folder.
AnsiString FolderOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? AnsiString() : AnsiString(path.substr(0, slash + 1));
}
// The dot is kept and is looked for in the file name alone, so "/a.b/photo" has no extension
// although its folder contains a dot.
AnsiString GalleryGenerationExtensionOf(std::string_view path)
{
    const AnsiString name = GalleryGenerationFileNameOf(path);
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

// Every occurrence of `what`, in any letter case, replaced.
AnsiString ReplaceIgnoringCase(std::string_view text, std::string_view what, std::string_view by)
{
    const AnsiString upperText = GalleryGenerationUpper(text), upperWhat = GalleryGenerationUpper(what);
    AnsiString out;
    size_t from = 0;
    // Matches are found in the upper-cased copy but the pieces are cut from the original, so the
    // rest of the text keeps its letter case. The search resumes after the match in the source
    // text, so inserted text is not searched again. An empty `what` would match at the same place
    // without end and must not be passed.
    for (size_t at; (at = upperText.find(upperWhat, from)) != AnsiString::npos; from = at + what.size()) {
        out.append(text.substr(from, at - from));
        out.append(by);
    }
    out.append(text.substr(from));
    return out;
}

// A value inside an attribute or element of the pages. References of characters outside
// the code page ("&#N;") stay references.
AnsiString Escape(std::string_view text)
{
    // An ampersand that does not start a numeric reference is escaped even when it begins a named
    // one: "&lt;" becomes "&amp;lt;". Text must therefore pass through here once, in its raw form.
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '&') {
            size_t j = i + 1;
            if (j < text.size() && text[j] == '#') {
                size_t k = j + 1;
                while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k]))) ++k;
                // At least one digit and a closing semicolon are required. "&#321;" is copied
                // whole and i jumps to its semicolon, while "&#;" fails the digit test and becomes
                // "&amp;#;".
                if (k > j + 1 && k < text.size() && text[k] == ';') {
                    out.append(text.substr(i, k - i + 1));
                    i = k;
                    continue;
                }
            }
            out += "&amp;";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else if (c == '"') {
            out += "&quot;";
        } else {
            out += c;
        }
    }
    return out;
}

// A name not yet taken in this run (compared without letter case): the stem, then the
// stem with "0", "1", ... appended.
AnsiString UniqueStem(const AnsiString& stem, const AnsiString& extension, std::set<AnsiString>& taken)
{
    AnsiString candidate = stem;
    // The number is appended to the original stem, not to the last candidate, so three files
    // called "foto" become "foto", "foto0" and "foto1". The extension takes part in the
    // comparison: "a.jpg" and "a.png" do not collide.
    for (int i = 0; taken.count(GalleryGenerationLower(candidate + extension)); ++i)
        candidate = stem + std::to_string(i);
    taken.insert(GalleryGenerationLower(candidate + extension));
    return candidate;
}

// Any kind outside 1 to 3 is treated as BMP. ExtensionOfKind makes the same choice, and the two
// must stay in step or files get an extension that does not match their content.
TOutputFormat FormatOfKind(std::uint8_t kind)
{
    switch (kind) {
    case 1: return TOutputFormat::Gif;
    case 2: return TOutputFormat::Png;
    case 3: return TOutputFormat::Jpeg;
    default: return TOutputFormat::Bmp;
    }
}

const char* ExtensionOfKind(std::uint8_t kind)
{
    switch (kind) {
    case 1: return ".gif";
    case 2: return ".png";
    case 3: return ".jpg";
    default: return ".bmp";
    }
}

// The converter's writer with the gallery's format settings.
TConverterSettings WriterSettings(const TGallerySettings& s, std::uint8_t kind)
{
    TConverterSettings w;
    w.Format = FormatOfKind(kind);
    // Pictures reach the writer at their final size, so it must not scale them again.
    // MakeThumbnail overrides some of these values for transparent GIFs.
    w.Resize = false;
    w.JpegCompression = s.JpegCompression;
    w.JpegProgressive = s.Progressive;
    // The number is clamped before the cast, so a stored setting out of range cannot become an
    // enum value outside 0 to 11.
    w.GifPalette = static_cast<TGifPalette>(std::clamp(s.GifPalette, 0, 11));
    w.GifDither = std::clamp(s.GifDither, 0, 6);
    w.GifTransparent = false;
    w.ScaleMode = -1;
    w.AddColour = s.UsePNGColor;
    w.Colour = s.UsePNGColor ? s.PNGColor : kNoColour;
    return w;
}

void MakeFolder(const AnsiString& folder)
{
    std::error_code ec;
    if (folder.empty())
        throw foundation::Error("empty folder name");
    fs::create_directories(Native(folder), ec);
    // The result of create_directories is not used, because it is false also for a folder that
    // already exists. The error code and the directory test decide instead, and the callers turn
    // the exception into their own way of failing.
    if (ec || !fs::is_directory(Native(folder), ec))
        throw foundation::Error(ec ? ec.message() : "not a folder");
}

} // namespace

// The first three characters decide, in any letter case. Text that is not recognised, an empty one
// included, counts as BMP.
std::uint8_t GalleryTextToKind(std::string_view text)
{
    const AnsiString head = GalleryGenerationUpper(text.substr(0, 3));
    if (head == "GIF") return 1;
    if (head == "PNG") return 2;
    if (head == "JPG") return 3;
    return 0;
}

// Gives back the texts that GalleryTextToKind reads, but an unknown kind gives an empty text here
// instead of falling back to BMP.
const char* GalleryKindToText(std::uint8_t kind)
{
    switch (kind) {
    case 0: return "BMP";
    case 1: return "GIF";
    case 2: return "PNG";
    case 3: return "JPG";
    default: return "";
    }
}

// Cuts at the last dot, so "a.b.jpg" gives "a.b". A name without a dot gives an empty text, not
// the whole name.
AnsiString GalleryBaseFileName(std::string_view path)
{
    const AnsiString name = GalleryGenerationFileNameOf(path);
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(0, dot);
}

// %n is filled in first and %o is then looked for in the result, so a %o inside the base name is
// replaced as well. "min_%n_%o" with "photo" and 3 gives "min_photo_3". The callers here count
// from zero.
AnsiString ApplyNameTemplate(std::string_view nameTemplate, std::string_view baseName, int number)
{
    return ReplaceIgnoringCase(ReplaceIgnoringCase(nameTemplate, "%n", baseName), "%o", std::to_string(number));
}

std::pair<int, int> FirstTableSize(int n)
{
    if (n <= 0)
        return {1, 1};
    // The search for a divisor starts at the rounded square root, which is at least 1 for a
    // positive n, so there is no division by zero; it ends at r = n at the latest. For 12 it
    // starts at 3, which divides evenly, and gives 3 rows of 4.
    int r = static_cast<int>(std::nearbyint(std::sqrt(double(n))));
    while (n % r != 0) ++r;
    int c = n / r;
    // No useful divisor was found, so a square one larger than the rounded root is taken and rows
    // that would stay empty are dropped. For 7 the search ends at r = 7; the square is 4 by 4 and
    // shrinks to 2 rows of 4.
    if (r == 1 || r == n) {
        c = static_cast<int>(std::nearbyint(std::sqrt(double(n)))) + 1;
        r = c;
        while (r > 1 && n <= (r - 1) * c) --r;
    }
    return {std::clamp(r, 1, 100), std::clamp(c, 1, 100)};
}

std::pair<int, int> ProposeTableSize(int n)
{
    // Starting from at least one, the rows always grow to a size that holds them all
    // (two files would otherwise start from nothing and never end).
    const int a = std::max(1, static_cast<int>(std::nearbyint(std::sqrt(double(n)) - 1)));
    // The columns stay fixed and the rows grow. Ten files give 2 columns, since the root less one
    // rounds to 2, and then 5 rows; no files give 1 by 1.
    int rows = a;
    const int columns = a;
    while (rows * columns < n) ++rows;
    return {rows, columns};
}

// Removes space the pictures do not need and never enlarges the table. A column is tried only
// after a row has gone, so a table with no spare row keeps its columns. For 5 by 4 and 6 pictures
// the steps are 4 by 3 and then 3 by 2.
std::pair<int, int> ShrinkTableSize(int r, int c, int n)
{
    while (r > 1 && n <= (r - 1) * c) {
        --r;
        if (c > 1 && n <= (c - 1) * r)
            --c;
    }
    return {r, c};
}

// Paths are made by plain concatenation to temp_, so a folder given by the caller gets its
// trailing separator here.
TGalleryGenerator::TGalleryGenerator(AnsiString tempFolder)
    : temp_(tempFolder.empty() ? foundation::GetTempDir() : EnsureTrailingBackslash(tempFolder))
{
}

// Forgets the entries but keeps made_, so the files on disk can still be reused by a later preview
// and are still deleted by CleanUp.
void TGalleryGenerator::Reset()
{
    thumbnails_.clear();
    large_.clear();
    generated_ = false;
}

AnsiString TGalleryGenerator::SubDocumentName(int row) const
{
    return row >= 0 && size_t(row) < subDocNames_.size() ? subDocNames_[size_t(row)] : AnsiString();
}

AnsiString TGalleryGenerator::Relative(const TGallerySettings& s, const AnsiString& pagePath,
                                       const AnsiString& target) const
{
    // File identity is exact here: a link differing in letter case names another file.
    (void)s;
    return foundation::MakeRelativePath(pagePath, target, false);
}

void TGalleryGenerator::NameFiles(const TGalleryFileList& files, const TGallerySettings& s)
{
    thumbNames_.clear();
    subDocNames_.clear();
    // The sets hold lower-cased names, so two names that differ in letter case alone count as the
    // same file, as they do on file systems that ignore case.
    std::set<AnsiString> thumbs, pages;
    const AnsiString thumbExtension = "." + GalleryGenerationLower(s.TNFormat);
    for (int k = 0; k < files.Count(); ++k) {
        // One stem names the thumbnail and the picture's page, unique for both.
        AnsiString stem = ApplyNameTemplate(s.TNFileName, GalleryBaseFileName(files.Caption(k)), k);
        // A stem must be free in both sets before it is taken, so a thumbnail and its page share
        // one stem. With the template "%n", "photo.jpg" and "photo.png" both start as "photo", and
        // the second becomes "photo0" for its thumbnail and its page.
        for (int i = 0; thumbs.count(GalleryGenerationLower(stem + thumbExtension)) || pages.count(GalleryGenerationLower(stem + ".html")); ++i)
            stem = ApplyNameTemplate(s.TNFileName, GalleryBaseFileName(files.Caption(k)), k) + std::to_string(i);
        thumbs.insert(GalleryGenerationLower(stem + thumbExtension));
        pages.insert(GalleryGenerationLower(stem + ".html"));
        thumbNames_.push_back(stem + thumbExtension);
        subDocNames_.push_back(stem + ".html");
    }
}

bool TGalleryGenerator::GeneratePreview(const TGalleryFileList& files, const TGallerySettings& s,
                                        const TGalleryUi& ui)
{
    const int n = files.Count();
    stepsTotal_ = n + ((s.SaveFiles || s.SaveBig) ? n : 0) + (s.CreateSubDocs ? n : 0);
    stepsDone_ = 0;
    // Cleared before any work, so a run stopped halfway does not leave the mark of an earlier
    // preview.
    generated_ = false;
    auto progress = [&](int kind, const AnsiString& a, const AnsiString& b) {
        ++stepsDone_;
        if (ui.Progress) ui.Progress(kind, a, b);
    };
    auto stopped = [&] { return ui.StopRequested && ui.StopRequested(); };

    NameFiles(files, s);
    large_.clear();
    // Each entry starts as the input file itself. Where no copy is wanted, or a copy fails, the
    // pages link to that input.
    for (int k = 0; k < n; ++k)
        large_.push_back({files.Row(k).Path, std::nullopt});
    // Remembered for SaveGallery, which may be called with other settings: large pictures are
    // moved only if this preview was asked to copy them.
    largeCopied_ = s.SaveBig;
    if (s.SaveBig)
        MakeLargeImages(files, s, ui);
    // Must follow MakeLargeImages, because the progress text and the reuse of old thumbnails read
    // the paths it puts into large_.
    MakeThumbnails(files, s, ui);
    // The results of the two steps above are not looked at; a stop is found by asking again.
    // StopRequested must therefore go on answering true until this method has returned.
    if (stopped()) {
        progress(6, {}, {});
        return false;
    }
    progress(0, {}, {});
    WritePage(BuildGalleryPage(files, s, PreviewPage()), PreviewPage(), true);
    if (s.CreateSubDocs)
        WriteSubDocuments(files, s, ui, true);
    styleSheetCopy_.clear();
    if (s.LinkCSS && !s.CSS.empty()) {
        const AnsiString copy = temp_ + GalleryGenerationFileNameOf(s.CSS);
        std::error_code ec;
        // A sheet that already lies in the temporary folder must not be copied onto itself, nor be
        // recorded in made_, where CleanUp would delete the user's own file. If the comparison
        // fails, for instance because there is no copy yet, the result is false and copying goes
        // ahead.
        if (!fs::equivalent(Native(s.CSS), Native(copy), ec)) {
            try {
                foundation::CopyFileAtomically(s.CSS, copy);
                made_.insert(copy);
                // Set only after the copy has succeeded; SaveGallery uses it to choose between
                // moving this copy and copying the original sheet.
                styleSheetCopy_ = copy;
            } catch (const std::exception&) {
                // A sheet that cannot be copied is linked where it is.
            }
        }
    }
    generated_ = true;
    if (stopped())
        return false;
    progress(5, {}, {});
    return true;
}

bool TGalleryGenerator::MakeLargeImages(const TGalleryFileList& files, const TGallerySettings& s,
                                        const TGalleryUi& ui)
{
    const AnsiString folder = temp_ + "~vorbig/";
    try {
        MakeFolder(folder);
    } catch (const std::exception&) {
        return false;
    }
    const std::uint8_t target = GalleryTextToKind(s.FileFormat);
    // Uniqueness covers the names given out in this run, not files already in the folder, so
    // copies from an earlier preview are replaced under the same names.
    std::set<AnsiString> taken;
    largeNames_.assign(size_t(files.Count()), {});
    for (int k = 0; k < files.Count(); ++k) {
        if (ui.Pump) ui.Pump();
        if (ui.StopRequested && ui.StopRequested())
            return false;
        TGalleryEntry& entry = large_[size_t(k)];
        const AnsiString source = entry.Path;
        // A picture already in the target format is copied byte for byte, which spares a JPEG a
        // second lossy compression.
        const bool convert = s.SaveFiles && files.Row(k).Kind != target;
        const AnsiString extension = convert ? AnsiString(ExtensionOfKind(target)) : GalleryGenerationLower(GalleryGenerationExtensionOf(source));
        const AnsiString stem =
            UniqueStem(ApplyNameTemplate(s.BigFileName, GalleryBaseFileName(source), k), extension, taken);
        largeNames_[size_t(k)] = stem;
        const AnsiString out = folder + stem + extension;
        ++stepsDone_;
        if (ui.Progress) {
            if (s.SaveFiles)
                ui.Progress(2, GalleryGenerationFileNameOf(source), s.FileFormat);
            else
                ui.Progress(1, GalleryGenerationFileNameOf(source), {});
        }
        try {
            if (convert) {
                const TBitmap picture = LoadPicture(source, {});
                // A loader may hand back an empty picture without throwing; it is turned into an
                // exception so that both kinds of failure end in the same handler.
                if (picture.Empty())
                    throw EGraphicFormat("load");
                SaveConverted(picture, out, WriterSettings(s, target));
            } else {
                foundation::CopyFileAtomically(source, out);
            }
            // The file is recorded and the entry redirected only after writing has succeeded. An
            // exception before this point leaves the entry on the input file, which MoveMade later
            // recognises as not made here.
            made_.insert(out);
            entry.Path = out;
        } catch (const std::exception& e) {
            // This picture stays the input file itself; the others go on.
            if (convert && target == 3 && ui.ShowError)
                ui.ShowError({}, GalleryGenerationAnsi("Błąd w zapisie JPG do pliku \"") + out + "\"");
        }
    }
    return true;
}

bool TGalleryGenerator::MakeThumbnails(const TGalleryFileList& files, const TGallerySettings& s,
                                       const TGalleryUi& ui)
{
    const AnsiString folder = temp_ + "~vormin/";
    try {
        MakeFolder(folder);
    } catch (const std::exception&) {
        return false;
    }
    thumbnails_.clear();
    for (int k = 0; k < files.Count(); ++k) {
        if (ui.Pump) ui.Pump();
        if (ui.StopRequested && ui.StopRequested())
            return false;
        const AnsiString path = folder + thumbNames_[size_t(k)];
        ++stepsDone_;
        if (ui.Progress) ui.Progress(3, GalleryGenerationFileNameOf(large_[size_t(k)].Path), thumbNames_[size_t(k)]);
        // The entry is added before any work, so index k stays in step with large_ and the file
        // list even when this picture fails. An entry without dimensions is what marks a failed
        // thumbnail for the page builder.
        thumbnails_.push_back({path, std::nullopt});
        try {
            // Only a thumbnail an earlier run made is reused: never a file of the user's.
            if (s.DontRegenerate && made_.count(path) && foundation::FileExistsSafe(path)) {
                // Reuse goes by the path alone, without comparing sizes or colours with the
                // current settings. Both files are loaded to learn their dimensions, which the
                // page and the hints need.
                const TBitmap thumb = LoadPicture(path, {});
                const TBitmap big = LoadPicture(large_[size_t(k)].Path, {});
                if (thumb.Empty() || big.Empty())
                    throw EGraphicFormat("load");
                // TDimensions takes the height first, then the width.
                thumbnails_.back().Dimensions = TDimensions{thumb.Height(), thumb.Width()};
                large_[size_t(k)].Dimensions = TDimensions{big.Height(), big.Width()};
            } else {
                MakeThumbnail(files, k, s, path);
            }
        } catch (const std::exception&) {
            // Its cell ends early; the next picture goes on.
        }
    }
    return true;
}

void TGalleryGenerator::MakeThumbnail(const TGalleryFileList& files, int k, const TGallerySettings& s,
                                      const AnsiString& path)
{
    // The thumbnail is made from the input file, not from the converted copy, so losses of that
    // conversion do not reach it. The size noted for the large picture still holds for the copy,
    // because converting does not resize.
    const TBitmap picture = LoadPicture(files.Row(k).Path, {});
    if (picture.Empty())
        throw EGraphicFormat("load");
    large_[size_t(k)].Dimensions = TDimensions{picture.Height(), picture.Width()};
    const std::uint8_t kind = GalleryTextToKind(s.TNFormat);
    const bool transparentGif = kind == 1 && s.Transparent && s.ScaleMode == 2;

    // Two sets of settings are in play: this one drives ResizePicture, and the one from
    // WriterSettings drives SaveConverted.
    TConverterSettings scale;
    scale.Format = FormatOfKind(kind);
    scale.Resize = true;
    scale.ScaleMode = s.ScaleMode;
    // A width or height of zero or less is raised to one pixel.
    scale.BoxWidth = std::max(1, s.ThumbWidth);
    scale.BoxHeight = std::max(1, s.ThumbHeight);
    scale.Colour = s.EmptyColor;
    scale.GrayScale = s.GrayScale;
    scale.GifTransparent = transparentGif;
    // The colour number is taken apart from its lowest byte upwards: 0xFF8000 gives TRgb{0, 128,
    // 255}. Without a colour, white is used.
    const TBitmap background = picture.To24(s.EmptyColor == kGalleryNoColour
                                                ? TRgb{255, 255, 255}
                                                : TRgb{std::uint8_t(s.EmptyColor & 0xFF),
                                                       std::uint8_t((s.EmptyColor >> 8) & 0xFF),
                                                       std::uint8_t((s.EmptyColor >> 16) & 0xFF)});
    const TBitmap thumb = ResizePicture(background, scale);

    TConverterSettings writer = WriterSettings(s, kind);
    // WriterSettings switches transparency off and leaves the box unset, so for this case the
    // writer gets the same box and scale mode as the resizing step.
    if (transparentGif) {
        writer.GifTransparent = true;
        writer.ScaleMode = 2;
        writer.BoxWidth = scale.BoxWidth;
        writer.BoxHeight = scale.BoxHeight;
    }
    try {
        SaveConverted(thumb, path, writer);
    } catch (...) {
        // The path enters made_ only after a successful save, so what a failed one left behind is
        // removed here. The exception then goes on to MakeThumbnails, which leaves this entry
        // without dimensions.
        foundation::DeleteFileIfExists(path);
        throw;
    }
    made_.insert(path);
    // For a transparent GIF the page is given the size of the whole box, otherwise the size of the
    // resized picture.
    thumbnails_[size_t(k)].Dimensions = transparentGif ? TDimensions{scale.BoxHeight, scale.BoxWidth}
                                                       : TDimensions{thumb.Height(), thumb.Width()};
}

bool TGalleryGenerator::WritePage(const std::vector<AnsiString>& lines, const AnsiString& path, bool record)
{
    AnsiString text;
    for (const AnsiString& line : lines)
        text += line + "\r\n";
    // The pages declare their own encoding in the head, so the bytes are written in the encoding
    // found in the finished text. The default encoding is used only when nothing can be
    // determined.
    foundation::TEncodingCode code = foundation::DetectDeclaredEncoding(text);
    if (code == foundation::kEncUndetermined)
        code = foundation::DefaultEncodingSave;
    if (!foundation::SaveStringToFile(path, foundation::EncodeToEncoding(text, code), false))
        return false;
    // Preview pages are recorded so that CleanUp removes them. Pages of the saved gallery are
    // written with `record` false and stay.
    if (record)
        made_.insert(path);
    return true;
}

std::vector<AnsiString> TGalleryGenerator::PageHead(const TGallerySettings& s, const AnsiString& cssHref) const
{
    // MetaText goes in unescaped because it is markup, whereas the title and the sheet's link are
    // plain values and are escaped. The body is left open; each page builder adds the closing tags
    // itself.
    std::vector<AnsiString> lines = {
        "<?xml version=\"1.0\" encoding=\"iso-8859-2\"?>",
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
        "\"https://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
        "<html>",
        "<head>",
        s.MetaText,
    };
    if (s.LinkCSS)
        lines.push_back("<link rel=\"stylesheet\" href=\"" + Escape(cssHref) + "\" type=\"text/css\"/>");
    // The title goes in every page: a head without one is not a valid XHTML document.
    lines.push_back("<title>" + Escape(s.Title) + "</title>");
    lines.push_back("</head>");
    lines.push_back("<body>");
    return lines;
}

AnsiString TGalleryGenerator::TableTag(const TGallerySettings& s, const AnsiString& page) const
{
    AnsiString style = " style=\"";
    if (!s.TableStyle.empty())
        style += Escape(s.TableStyle) + " ";
    // The background picture goes to the table when TDBkgr is off. CellTag tests the opposite, so
    // the picture appears in the table or in its cells, not in both.
    if (!s.TDBkgr && s.UseBkgrFile && !s.BkgrFile.empty())
        style += "background: url(" + Escape(Relative(s, page, s.BkgrFile)) + ") ";
    if (s.UseBkgrColor)
        style += "background: " + foundation::ColorToHtmlText(foundation::TColor(s.BkgrColor));
    while (!style.empty() && style.back() == ' ') style.pop_back();
    style += "\"";
    AnsiString tag = "<table";
    // The attribute is built with its quotes in any case; if it is still exactly the empty form,
    // no setting added to it and it is left out of the tag.
    if (style != " style=\"\"")
        tag += style;
    if (!s.TableClass.empty())
        tag += " class=\"" + Escape(s.TableClass) + "\"";
    if (!s.TableId.empty())
        tag += " id=\"" + Escape(s.TableId) + "\"";
    return tag + " border=\"" + std::to_string(s.Border) + "\">";
}

AnsiString TGalleryGenerator::CellTag(const TGallerySettings& s, const AnsiString& page) const
{
    AnsiString background;
    if (s.TDBkgr && s.UseBkgrFile && !s.BkgrFile.empty())
        background = " background: url(" + Escape(Relative(s, page, s.BkgrFile)) + ") ";
    AnsiString tag = "<td";
    if (!background.empty() || !s.TDStyle.empty())
        tag += " style=\"" + background + Escape(s.TDStyle) + "\"";
    if (!s.TDClass.empty())
        tag += " class=\"" + Escape(s.TDClass) + "\"";
    if (!s.TDId.empty())
        tag += " id=\"" + Escape(s.TDId) + "\"";
    return tag + ">";
}

AnsiString TGalleryGenerator::Hint(const TGalleryFileList& files, const TGallerySettings& s, int g,
                                   bool description) const
{
    // The same steps serve two texts, each with its own switches: the description under the
    // picture and the alt text. g counts from 1, and a number outside the entries or the file list
    // gives an empty text. The result is not escaped; that is up to the caller.
    const bool on = description ? s.IncludeDesc : s.IncludeAlt;
    if (!on || g > int(large_.size()) || g < 1 || g > files.Count())
        return {};
    const TFileDesc& row = files.Row(g - 1);
    AnsiString text = (description ? s.DescName : s.AltName) ? row.Name : AnsiString();
    if (description ? s.DescNumber : s.AltNumber) {
        const QString figure = platform::AnsiToQString(s.FigureText);
        // The figure text goes in front of the name, with %d replaced by the picture's number:
        // "Fig. %d: " for picture 3 with the name "a.jpg" gives "Fig. 3: a.jpg". A text without %d
        // is used as it stands.
        text = platform::QStringToAnsi(figure.contains(QStringLiteral("%d")) ? QString(figure).replace(
                                                                                   QStringLiteral("%d"), QString::number(g))
                                                                             : figure) +
               text;
    }
    // Dimensions are known only for pictures that could be loaded; for the others this part is
    // left out.
    if ((description ? s.DescDim : s.AltDim) && large_[size_t(g - 1)].Dimensions)
        text += " " + std::to_string(large_[size_t(g - 1)].Dimensions->Width) + " x " +
                std::to_string(large_[size_t(g - 1)].Dimensions->Height);
    if (description ? s.DescSize : s.AltSize)
        text += " " + GalleryGenerationAnsi("[") + std::to_string(row.Size) +
                GalleryGenerationAnsi(foundation::SelectPluralForm(row.Size, " bajt]", " bajty]", " bajtów]").c_str());
    return text;
}

std::vector<AnsiString> TGalleryGenerator::BuildGalleryPage(const TGalleryFileList& files, const TGallerySettings& s,
                                                            const AnsiString& page) const
{
    // An exported sheet lies beside the page under its own name, so the bare name is enough as a
    // link. Otherwise the link leads from the page to the sheet's own place.
    const AnsiString css = s.ExportCSS ? GalleryGenerationFileNameOf(s.CSS) : Relative(s, page, s.CSS);
    std::vector<AnsiString> lines = PageHead(s, css);
    lines.push_back("<div style=\"text-align: center\">");
    lines.push_back(TableTag(s, page));
    for (int r = 1; r <= s.Rows; ++r) {
        lines.push_back("\t<tr>");
        for (int c = 1; c <= s.Cols; ++c) {
            // Pictures are numbered from 1 along the rows: with 4 columns, row 2 and column 3 give
            // g = 7 and index 6.
            const int g = s.Cols * (r - 1) + c;
            const int k = g - 1;
            lines.push_back("\t\t" + CellTag(s, page));
            // Cells after the last picture, and those whose thumbnail failed, are still written
            // but stay empty, so each row keeps its number of columns.
            if (g <= int(large_.size()) && k < int(thumbnails_.size()) && thumbnails_[size_t(k)].Dimensions) {
                // A picture's page is linked by its bare name, because the pages of the pictures
                // are written to the folder of the gallery page.
                const AnsiString target = s.CreateSubDocs ? SubDocumentName(k) : Relative(s, page, large_[size_t(k)].Path);
                AnsiString link = "\t\t\t<a href=\"" + Escape(target) + "\"";
                if (!s.Target.empty())
                    link += " target=\"" + Escape(s.Target) + "\"";
                lines.push_back(link + ">");
                const TDimensions& d = *thumbnails_[size_t(k)].Dimensions;
                AnsiString image = "\t\t\t\t<img src=\"" + Escape(Relative(s, page, thumbnails_[size_t(k)].Path)) +
                                   "\" alt=\"" + Escape(Hint(files, s, g, false)) +
                                   "\" style=\"border-width: 0px;\" width=\"" + std::to_string(d.Width) +
                                   "\" height=\"" + std::to_string(d.Height) + "\"/></a>";
                const AnsiString description = Hint(files, s, g, true);
                if (!description.empty())
                    image += "<br/>";
                lines.push_back(image);
                if (!description.empty())
                    lines.push_back("      " + Escape(description));
            }
            lines.push_back("\t\t</td>");
        }
        lines.push_back("\t</tr>");
    }
    lines.insert(lines.end(), {"</table>", "</div>", "</body>", "</html>"});
    return lines;
}

bool TGalleryGenerator::WriteSubDocuments(const TGalleryFileList& files, const TGallerySettings& s,
                                          const TGalleryUi& ui, bool preview)
{
    const AnsiString folder = preview ? temp_ : FolderOf(s.GalleryFilePath);
    const std::vector<std::pair<AnsiString, const AnsiString*>> buttons = {
        {"poprzedni", &s.PrevBtn}, {"następny", &s.NextBtn}, {"galeria", &s.GalleryBtn},
        {"pierwszy", &s.FirstBtn}, {"ostatni", &s.LastBtn}};
    for (const auto& [label, field] : buttons) {
        if (field->empty())
            continue;
        const AnsiString copy = folder + GalleryGenerationFileNameOf(*field);
        std::error_code ec;
        // A button picture already in the target folder is not copied onto itself. In a preview
        // this also keeps the user's file out of made_ and so from being deleted by CleanUp.
        if (fs::equivalent(Native(*field), Native(copy), ec))
            continue;
        try {
            foundation::CopyFileAtomically(*field, copy);
            if (preview)
                made_.insert(copy);
        } catch (const std::exception&) {
            // A missing button picture leaves its link without a picture to show.
        }
    }
    const int n = files.Count();
    const AnsiString galleryTarget = preview ? AnsiString("~temp.htm") : GalleryGenerationFileNameOf(s.GalleryFilePath);
    auto navigation = [&](int k) {
        std::vector<AnsiString> out;
        auto item = [&](const AnsiString& target, const char* label, const AnsiString& image) {
            const AnsiString link = "<a href=\"" + Escape(target) + "\">";
            if (!image.empty()) {
                // The copy keeps the picture's own name, so the link does too.
                const AnsiString name = GalleryGenerationFileNameOf(image);
                out.push_back("\t\t\t" + link + "<img src=\"" + Escape(name) + "\" alt=\"" + GalleryGenerationAnsi(label) +
                              "\" style=\"border-width: 0px;\"/></a>");
            } else {
                out.push_back("\t\t\t[ " + link + GalleryGenerationAnsi(label) + "</a> ]");
            }
        };
        // The first picture gets no links backwards and the last none forwards. With a single
        // picture only the link to the gallery remains.
        if (k > 0) {
            item(SubDocumentName(0), "pierwszy", s.FirstBtn);
            item(SubDocumentName(k - 1), "poprzedni", s.PrevBtn);
        }
        item(galleryTarget, "galeria", s.GalleryBtn);
        if (k < n - 1) {
            item(SubDocumentName(k + 1), "następny", s.NextBtn);
            item(SubDocumentName(n - 1), "ostatni", s.LastBtn);
        }
        return out;
    };
    for (int k = 0; k < n; ++k) {
        if (ui.StopRequested && ui.StopRequested())
            return false;
        ++stepsDone_;
        if (ui.Progress) ui.Progress(4, std::to_string(k + 1), {});
        const AnsiString name = SubDocumentName(k);
        const AnsiString path = folder + name;
        // When saving, the preview's page of the same name is deleted and forgotten before the new
        // one is written. The order matters if the gallery is saved into the temporary folder
        // itself: the new page then survives and is not in made_ for CleanUp to delete.
        if (!preview && made_.count(temp_ + name)) {
            foundation::DeleteFileIfExists(temp_ + name);
            made_.erase(temp_ + name);
        }
        // No file called "subdoc.htm" is written; the name only completes a page path in this
        // folder, from which the relative link is worked out.
        const AnsiString css = s.ExportCSS ? GalleryGenerationFileNameOf(s.CSS) : Relative(s, folder + "subdoc.htm", s.CSS);
        std::vector<AnsiString> lines = PageHead(s, css);
        lines.push_back("<div style=\"text-align: center\">");
        lines.push_back(TableTag(s, path));
        auto navigationRow = [&] {
            lines.push_back("\t<tr>");
            lines.push_back("\t\t" + CellTag(s, path));
            for (const AnsiString& line : navigation(k)) lines.push_back(line);
            lines.push_back("\t\t</td>");
            lines.push_back("\t</tr>");
        };
        // Mode 0 puts the navigation above the picture, mode 1 below it, and any other value in
        // both places.
        if (s.ButtonsMode != 1)
            navigationRow();
        lines.push_back("\t<tr>");
        lines.push_back("\t\t" + CellTag(s, path));
        // large_ can be shorter than the file list, for instance after Reset, so the index is
        // tested before use.
        lines.push_back(k < int(large_.size())
                            ? "\t\t<img src=\"" + Escape(Relative(s, path, large_[size_t(k)].Path)) + "\" alt=\"\"/>"
                            : AnsiString("\t\t<img src=\"\" alt=\"\"/>"));
        lines.push_back("\t\t</td>");
        lines.push_back("\t</tr>");
        if (s.ButtonsMode != 0)
            navigationRow();
        lines.insert(lines.end(), {"</table>", "</div>", "</body>", "</html>"});
        WritePage(lines, path, preview);
        if (k % 10 == 0 && ui.Pump)
            ui.Pump();
    }
    return true;
}

// Brings a file into `folder` under its own name and, on success, changes `path` to the new place,
// so that pages built afterwards link there. On failure `path` stays as it was and the links lead
// to the old place.
bool TGalleryGenerator::MoveMade(AnsiString& path, const AnsiString& folder)
{
    const AnsiString target = EnsureTrailingBackslash(folder) + GalleryGenerationFileNameOf(path);
    if (target == path)
        return true;
    const bool ours = made_.count(path) > 0;
    try {
        if (ours) {
            std::error_code ec;
            // Renaming is tried first; it fails, for example, between two volumes, and the file is
            // then copied and the old one deleted.
            fs::rename(Native(path), Native(target), ec);
            if (ec) {
                foundation::CopyFileAtomically(path, target);
                foundation::DeleteFileIfExists(path);
            }
            // The moved file now belongs to the saved gallery. The new path is not added to made_,
            // so CleanUp leaves the file alone.
            made_.erase(path);
        } else {
            // Not ours (a picture whose copy failed is still the input): copied, never moved.
            foundation::CopyFileAtomically(path, target);
        }
    } catch (const std::exception&) {
        return false;
    }
    path = target;
    return true;
}

bool TGalleryGenerator::SaveGallery(const TGalleryFileList& files, const TGallerySettings& s, const TGalleryUi& ui)
{
    auto folderError = [&](const AnsiString& folder) {
        if (ui.ShowError)
            ui.ShowError(GalleryGenerationAnsi("Błąd!"),
                         GalleryGenerationAnsi("Nie można utworzyć katalogu \"") + folder + GalleryGenerationAnsi("\". Popraw ustawienia galerii."));
        return false;
    };
    // The picture folders are made before anything is moved, so a folder that cannot be created
    // ends the save with the preview's files still in place.
    if (s.SaveBig) {
        try {
            MakeFolder(s.SaveFilesToFolder);
        } catch (const std::exception&) {
            return folderError(s.SaveFilesToFolder);
        }
    }
    try {
        MakeFolder(s.SaveTNToFolder);
    } catch (const std::exception&) {
        return folderError(s.SaveTNToFolder);
    }
    // Failed thumbnails have no dimensions and may have no file, so they are passed over.
    for (TGalleryEntry& entry : thumbnails_)
        if (entry.Dimensions && made_.count(entry.Path))
            MoveMade(entry.Path, s.SaveTNToFolder);
    // Entries whose copy failed still point to the input; MoveMade copies those and leaves the
    // user's file where it is.
    if (s.SaveBig && largeCopied_)
        for (TGalleryEntry& entry : large_)
            MoveMade(entry.Path, s.SaveFilesToFolder);
    if (!styleSheetCopy_.empty() && s.LinkCSS && s.ExportCSS && made_.count(styleSheetCopy_)) {
        MoveMade(styleSheetCopy_, FolderOf(s.GalleryFilePath));
    } else if (s.LinkCSS && s.ExportCSS && !s.CSS.empty()) {
        // MoveMade changes the path it is given, so it gets a local copy and the settings stay as
        // they are.
        AnsiString sheet = s.CSS;
        MoveMade(sheet, FolderOf(s.GalleryFilePath));
    }
    try {
        MakeFolder(FolderOf(s.GalleryFilePath));
    } catch (const std::exception&) {
        // The page write below reports its own failure.
    }
    // Built after the moves, because the links are worked out from the paths that MoveMade has
    // just updated.
    galleryText_ = BuildGalleryPage(files, s, s.GalleryFilePath);
    const bool written = WritePage(galleryText_, s.GalleryFilePath, false);
    // The text is kept only for a page that was really written; after a failed write it is empty.
    if (!written)
        galleryText_.clear();
    if (s.CreateSubDocs)
        WriteSubDocuments(files, s, ui, false);
    return written;
}

void TGalleryGenerator::CleanUp()
{
    // Files that SaveGallery moved have already left made_, so a saved gallery survives this and
    // only what remains of the preview is deleted.
    for (const AnsiString& path : made_)
        foundation::DeleteFileIfExists(path);
    made_.clear();
    thumbnails_.clear();
    large_.clear();
    generated_ = false;
}

} // namespace images
