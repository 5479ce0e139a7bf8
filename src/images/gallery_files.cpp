/*
 * Builds and orders the list of pictures for a gallery. AddFolder collects files through
 * ScanFolder, skips paths already listed, has clashing names changed on disk, and then sorts. The
 * rows own their descriptions, and a row number is just a position, so it goes stale after a sort,
 * a move or a removal. Column and direction are remembered between sorts, while moves by hand last
 * only until the next one.
 */
#include "images/gallery_files.h"

#include <QCollator>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

#include "platform/ansi_text.h"

namespace images {

namespace {

AnsiString GalleryFilesAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }
QString Q(const AnsiString& ansi) { return platform::AnsiToQString(ansi); }

// Works byte by byte and serves for extensions. The unsigned char parameter matters, because
// std::toupper is undefined for negative values.
AnsiString Upper(std::string_view s)
{
    AnsiString u(s);
    std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::toupper(c); });
    return u;
}

// Goes through QString so that letters beyond ASCII are folded too, which the comparisons of names
// and paths rely on.
AnsiString Lower(std::string_view s)
{
    return platform::QStringToAnsi(Q(AnsiString(s)).toLower());
}

// The result includes the dot: "a.b.png" gives ".png", and a name without a dot gives an empty
// string.
AnsiString ExtensionOf(const AnsiString& name)
{
    const size_t dot = name.rfind('.');
    return dot == AnsiString::npos ? AnsiString() : name.substr(dot);
}

double ToDays(std::time_t t)
{
    // Local time as days since 1899-12-30.
    const QDateTime dt = QDateTime::fromSecsSinceEpoch(t);
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    // Whole days and time of day are counted apart, so a day with a clock change still counts as
    // one. Noon on 1900-01-01 gives 2.5.
    return double(base.date().daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

// The order matches the numbers DescribeFile assigns; anything from 4 up reads as BMP.
const char* GalleryKindText(std::uint8_t kind)
{
    static const char* const texts[] = {"BMP", "GIF", "PNG", "JPG"};
    return kind < 4 ? texts[kind] : "BMP";
}

// Always returns a description: if stat fails, Size and Date simply keep their initial values.
std::unique_ptr<TFileDesc> TGalleryFileList::DescribeFile(const AnsiString& path)
{
    auto desc = std::make_unique<TFileDesc>();
    desc->Path = path;
    const size_t slash = path.rfind('/');
    desc->Name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    struct stat st {};
    if (::stat(platform::AnsiToNativePath(path).c_str(), &st) == 0) {
        // Size is 32 bits wide, so a 3 GB file is held as 2147483647 instead of wrapping to a
        // negative number.
        desc->Size = static_cast<std::int32_t>(std::min<off_t>(st.st_size, INT32_MAX));
        desc->Date = ToDays(st.st_mtime);
    }
    AnsiString ext = Upper(ExtensionOf(desc->Name));
    if (ext == ".JPEG")
        ext = ".JPG";
    // Any other extension falls to 0, the BMP kind. ScanFolder filters extensions beforehand;
    // AddFile does not.
    desc->Kind = ext == ".GIF" ? 1 : ext == ".PNG" ? 2 : ext == ".JPG" ? 3 : 0;
    return desc;
}

std::vector<std::pair<AnsiString, std::unique_ptr<TFileDesc>>>
TGalleryFileList::ScanFolder(const AnsiString& folder, bool subfolders, unsigned kinds, const TGalleryListUi& ui)
{
    std::vector<std::pair<AnsiString, std::unique_ptr<TFileDesc>>> found;
    std::function<void(const AnsiString&)> walk = [&](const AnsiString& dir) {
        const AnsiString base = !dir.empty() && dir.back() == '/' ? dir : dir + "/";
        std::vector<std::pair<std::string, bool>> entries;
        std::filesystem::directory_iterator it(platform::AnsiToNativePath(base));  // raises on failure
        for (; it != std::filesystem::directory_iterator(); ++it) {
            std::error_code ec;
            // A link to a folder is not treated as a folder, so the walk cannot circle through
            // links.
            entries.emplace_back(it->path().filename().string(), it->is_directory(ec) && !it->is_symlink(ec));
        }
        // Directory order is unspecified, so entries are gathered first and sorted by native name
        // to give a repeatable order.
        std::sort(entries.begin(), entries.end());
        for (const auto& [native, isFolder] : entries) {
            // Ends this level only; the outer levels ask again at their next entry. Files found so
            // far are kept.
            if (ui.StopRequested && ui.StopRequested())
                return;
            const AnsiString name = platform::NativeToAnsiPath(native);
            if (isFolder) {
                if (subfolders)
                    walk(base + name);
                continue;
            }
            const AnsiString ext = Upper(ExtensionOf(name));
            // The added ";" forces a whole match: ".JP" becomes ".JP;" and is not found. An empty
            // extension would become ";" and match, hence the separate test.
            if (ext.empty() || AnsiString(".BMP;.GIF;.PNG;.JPG;.JPEG;").find(ext + ";") == AnsiString::npos)
                continue;
            found.emplace_back(base + name, DescribeFile(base + name));
            if (ui.Pump)
                ui.Pump();
        }
    };
    try {
        walk(folder);
    } catch (const std::exception&) {
        if (ui.ShowError)
            ui.ShowError(GalleryFilesAnsi("Błąd!"), GalleryFilesAnsi("Błąd podczas przeszukiwania katalogów!"));
        // A failure at any depth empties the result, so callers never get a partial scan.
        found.clear();
        return found;
    }
    // Indexed by Kind, so the order must follow DescribeFile.
    const unsigned bitOfKind[] = {kGalleryBmp, kGalleryGif, kGalleryPng, kGalleryJpeg};
    // Runs backwards so that an erase shifts only rows already checked.
    for (size_t i = found.size(); i-- > 0;)
        if (!(kinds & bitOfKind[found[i].second->Kind]))
            found.erase(found.begin() + static_cast<long>(i));
    return found;
}

void TGalleryFileList::AddFolder(const AnsiString& folder, bool subfolders, unsigned kinds, const TGalleryListUi& ui)
{
    std::error_code ec;
    if (!std::filesystem::is_directory(platform::AnsiToNativePath(folder), ec)) {
        ui.ShowError(GalleryFilesAnsi("Błąd!"), GalleryFilesAnsi("Wybrany folder nie istnieje!"));
        return;
    }
    if ((kinds & 15u) == 0) {
        ui.ShowError(GalleryFilesAnsi("Błąd!"), GalleryFilesAnsi("Nie wybrałeś żadnego typu plików do przetwarzania!"));
        return;
    }
    auto found = ScanFolder(folder, subfolders, kinds, ui);
    bool someListed = false;
    for (auto& [path, desc] : found) {
        // Compared without regard to case, against rows added earlier in this loop as well.
        const bool samePath = std::any_of(rows_.begin(), rows_.end(),
                                          [&](const auto& r) { return Lower(r->Path) == Lower(path); });
        if (samePath) {
            someListed = true;
            continue;
        }
        const AnsiString lowerName = Lower(desc->Name);
        // Catches equal names from different folders: "a/x.png" and "b/X.PNG" clash.
        const bool sameName = std::any_of(rows_.begin(), rows_.end(),
                                          [&](const auto& r) { return Lower(r->Name) == lowerName; });
        if (sameName) {
            if (!ui.AskYesNo(GalleryFilesAnsi("Uwaga! Na liście znajduje się już plik o nazwie \"") + lowerName +
                             GalleryFilesAnsi("\". Aby galeria mogła być poprawnie skonstruowana, nazwa tego pliku powinna być "
                                  "zmieniona.\r\n\r\nCzy chcesz zmienić nazwę teraz?")))
                continue;
            const std::optional<AnsiString> answer =
                ui.AskText(GalleryFilesAnsi("Podaj nową nazwę"), GalleryFilesAnsi("Podaj nową nazwę pliku:"), desc->Name);
            // A cancelled box becomes an empty name, which fails the test below and ends the
            // adding. Rows added before it stay and are still sorted.
            const AnsiString newName = answer ? *answer : AnsiString();
            // Barring separators keeps the renamed file in its own folder.
            const bool valid = !newName.empty() && newName != desc->Name &&
                               newName.find_first_of("/\\:*?\"<>|") == AnsiString::npos && newName != "." &&
                               newName != "..";
            auto invalid = [&] {
                ui.ShowWarning(GalleryFilesAnsi("Uwaga!"), GalleryFilesAnsi("Nie udało się utworzyć listy plików do galerii. Podałeś "
                                                    "nieprawidłową nazwę nowego pliku. Spróbuj ponownie."));
            };
            if (!valid) {
                invalid();
                break;
            }
            // The new name keeps the old extension.
            const size_t dot = newName.rfind('.');
            // For "old.png", typing "new.gif" gives "new.png". A leading dot does not start an
            // extension, so ".x" gives ".x.png".
            const AnsiString stem = dot == AnsiString::npos || dot == 0 ? newName : newName.substr(0, dot);
            const AnsiString finalName = stem + ExtensionOf(desc->Name);
            const AnsiString newPath = path.substr(0, path.rfind('/') + 1) + finalName;
            std::error_code renameError;
            // Checked first because a rename can silently replace an existing file.
            const bool clash = std::filesystem::exists(platform::AnsiToNativePath(newPath), renameError);
            if (!clash)
                std::filesystem::rename(platform::AnsiToNativePath(path), platform::AnsiToNativePath(newPath),
                                        renameError);
            if (clash || renameError) {
                // The row must never name a file that does not exist.
                invalid();
                break;
            }
            path = newPath;
            desc->Path = newPath;
            desc->Name = finalName;
        }
        // `desc` is empty after the move. The stop test comes later, so the current file is still
        // listed.
        rows_.push_back(std::move(desc));
        if (ui.StopRequested && ui.StopRequested())
            break;
        if (ui.Pump)
            ui.Pump();
    }
    if (someListed)
        ui.ShowWarning(GalleryFilesAnsi("Uwaga!"), GalleryFilesAnsi("Niektóre z plików z wybranego folderu znajdują się już na liście. Pliki "
                                            "te nie zostały dodane do listy."));
    // Also reached after each early break, so the list is in order however the loop ended.
    Sort();
}

// Appends at the end without a duplicate check, a rename or a sort.
void TGalleryFileList::AddFile(const AnsiString& path) { rows_.push_back(DescribeFile(path)); }

void TGalleryFileList::Remove(const std::vector<int>& selected)
{
    std::vector<int> sorted = selected;
    // Highest row first, so an erase does not shift rows still to be removed. Duplicates go too:
    // for {1, 3, 3} a second 3 would remove the row that had moved into that place.
    std::sort(sorted.rbegin(), sorted.rend());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (int row : sorted)
        if (row >= 0 && row < Count())
            rows_.erase(rows_.begin() + row);
}

// Needs exactly one selected row that is not the first. Returns the row's new position, or -1 when
// nothing moved.
int TGalleryFileList::MoveUp(const std::vector<int>& selected)
{
    if (selected.size() != 1 || selected[0] <= 0 || selected[0] >= Count())
        return -1;
    std::swap(rows_[size_t(selected[0])], rows_[size_t(selected[0] - 1)]);
    return selected[0] - 1;
}

// Mirrors MoveUp; the last row cannot move.
int TGalleryFileList::MoveDown(const std::vector<int>& selected)
{
    if (selected.size() != 1 || selected[0] < 0 || selected[0] >= Count() - 1)
        return -1;
    std::swap(rows_[size_t(selected[0])], rows_[size_t(selected[0] + 1)]);
    return selected[0] + 1;
}

void TGalleryFileList::ColumnClick(int column)
{
    sortColumn_ = column;
    // Flips on each click, also when the click picks a different column.
    sortDirection_ = -sortDirection_;
    Sort();
}

// Column 2 compares dates, 0 names and any other the kind text. Multiplying by the direction
// reverses the order, so sortDirection_ has to be 1 or -1.
int TGalleryFileList::Compare(const TFileDesc& a, const TFileDesc& b) const
{
    int result = 0;
    if (sortColumn_ == 2) {
        result = static_cast<int>(std::lround((a.Date - b.Date) * 3600));
    } else {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        result = sortColumn_ == 0 ? collator.compare(Q(LowerCaseCaptions ? Lower(a.Name) : a.Name),
                                                     Q(LowerCaseCaptions ? Lower(b.Name) : b.Name))
                                  : collator.compare(QString(GalleryKindText(a.Kind)), QString(GalleryKindText(b.Kind)));
    }
    return result * sortDirection_;
}

void TGalleryFileList::Sort()
{
    // Stable, so ties keep their previous order: sorting by name and then by kind leaves the names
    // ordered within each kind.
    std::stable_sort(rows_.begin(), rows_.end(),
                     [this](const auto& a, const auto& b) { return Compare(*a, *b) < 0; });
}

// Only the returned text is lowered; the stored name keeps its case.
AnsiString TGalleryFileList::Caption(int index) const
{
    return LowerCaseCaptions ? Lower(Row(index).Name) : Row(index).Name;
}

AnsiString TGalleryFileList::DateText(int index) const
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    const double days = Row(index).Date;
    // Rounded, not cut off: a day fraction is rarely exact in a double, and losing one millisecond
    // could show the minute before.
    const QDateTime dt = base.addMSecs(static_cast<qint64>(std::llround(days * 86400000.0)));
    return platform::QStringToAnsi(dt.toString("d-M-yy hh:mm"));
}

AnsiString TGalleryFileList::CountLabel() const
{
    return GalleryFilesAnsi("Znalezione pliki graficzne (") + std::to_string(Count()) + GalleryFilesAnsi(" plików):");
}

} // namespace images
