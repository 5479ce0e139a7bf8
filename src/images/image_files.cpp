#include "images/image_files.h"

#include <QDateTime>
#include <QLocale>
#include <algorithm>
#include <filesystem>

#include "foundation/text_replace.h"
#include "platform/ansi_text.h"

namespace images {

namespace {

AnsiString ImageFilesUpper(std::string_view s)
{
    AnsiString u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) { return ImageFilesUpper(a) == ImageFilesUpper(b); }

} // namespace

std::uint8_t GetImageFileKind(std::string_view fileName)
{
    const size_t slash = fileName.rfind('/');
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return 0;
    const AnsiString ext = ImageFilesUpper(fileName.substr(dot));
    static const std::pair<const char*, std::uint8_t> kinds[] = {
        {".BMP", 1}, {".GIF", 2}, {".JPG", 3}, {".JPEG", 3}, {".PNG", 4}, {".TIF", 5}, {".TIFF", 5},
        {".PCD", 6}, {".PCX", 7}, {".TGA", 8}, {".AVI", 9},  {".PSD", 10}};
    for (const auto& [e, k] : kinds)
        if (ext == e)
            return k;
    return 0;
}

AnsiString EnsureTrailingBackslash(const AnsiString& folder)
{
    return !folder.empty() && folder.back() == '/' ? folder : folder + "/";
}

AnsiString FileNameWithoutExt(std::string_view path)
{
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return AnsiString(dot == std::string_view::npos ? name : name.substr(0, dot));
}

void ScanFolderForImages(const AnsiString& folder, bool recurse, TImageKinds kinds, std::vector<AnsiString>& list,
                         const std::function<void()>& pump)
{
    const AnsiString base = EnsureTrailingBackslash(folder);
    std::vector<std::pair<std::string, bool>> entries;  // native name, is folder
    std::error_code ec;
    for (std::filesystem::directory_iterator it(platform::AnsiToNativePath(base), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        entries.emplace_back(it->path().filename().string(), it->is_directory(typeError) && !it->is_symlink(typeError));
    }
    std::sort(entries.begin(), entries.end());
    for (const auto& [native, isFolder] : entries) {
        const AnsiString name = platform::NativeToAnsiPath(native);
        if (isFolder) {
            if (recurse)
                ScanFolderForImages(base + name, true, kinds, list, pump);
        } else {
            const std::uint8_t kind = GetImageFileKind(name);
            if (kinds & (1u << kind))
                list.push_back(base + name);
        }
        if (pump)
            pump();
    }
}

TNameRuleClock CurrentNameRuleClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    auto clean = [](QString text) {
        // Characters that cannot stand in a file name here or on a server.
        for (QChar c : {QChar('/'), QChar('\\'), QChar(':')})
            text.replace(c, QChar('-'));
        return platform::QStringToAnsi(text);
    };
    return {clean(locale.toString(now.date(), QLocale::ShortFormat)),
            clean(locale.toString(now.time(), QLocale::LongFormat))};
}

AnsiString ExpandNameRule(std::string_view rule, std::string_view sourcePath, int number, int digits,
                          const TNameRuleClock& clock)
{
    AnsiString text(rule);
    foundation::ReplaceAllText(text, "%n", FileNameWithoutExt(sourcePath));
    AnsiString numberText = std::to_string(number);
    if (digits >= 2 && static_cast<int>(numberText.size()) < digits)
        numberText.insert(0, size_t(digits) - numberText.size(), '0');
    foundation::ReplaceAllText(text, "%o", numberText);
    foundation::ReplaceAllText(text, "%d", clock.Date);
    foundation::ReplaceAllText(text, "%t", clock.Time);
    return text;
}

AnsiString MakeOutputFileName(std::string_view rule, std::string_view sourcePath, std::string_view extension,
                              int digits, int number, const std::vector<AnsiString>& usedNames,
                              const TNameRuleClock& clock)
{
    const AnsiString name = ExpandNameRule(rule, sourcePath, number, digits, clock);
    const size_t slash = sourcePath.rfind('/');
    const AnsiString folder(slash == std::string_view::npos ? std::string_view() : sourcePath.substr(0, slash + 1));
    auto used = [&](const AnsiString& candidate) {
        return std::any_of(usedNames.begin(), usedNames.end(),
                           [&](const AnsiString& u) { return SameIgnoringCase(u, candidate); });
    };
    AnsiString candidate = folder + name + AnsiString(extension);
    for (int suffix = 0; used(candidate); ++suffix)
        candidate = folder + name + std::to_string(suffix) + AnsiString(extension);
    return candidate;
}

} // namespace images
