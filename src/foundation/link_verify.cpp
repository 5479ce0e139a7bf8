// Local link verification.
#include "foundation/link_verify.h"

#include <dirent.h>

#include <cctype>
#include <memory>

#include <QString>

#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/str_search.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {

// Status texts; "OK:" has three blanks so that the texts line up with "BŁĄD: ".
constexpr const char* kEmptyLink = "BŁĄD: pusty odnośnik";
constexpr const char* kInternalFound = "OK:   odnośnik wewnętrzny zweryfikowany";
constexpr const char* kInternalMissing = "BŁĄD: odnośnik wewnętrzny nie istnieje!";
constexpr const char* kDocumentMissing = "BŁĄD: dokument nie istnieje!";
constexpr const char* kAnchorFound = "OK:   dokument odnaleziony, etykieta zweryfikowana";
constexpr const char* kAnchorMissing = "BŁĄD: dokument odnaleziony, etykieta nie istnieje!";
constexpr const char* kDocumentFound = "OK:   dokument odnaleziony";
constexpr const char* kFileFound = "OK:   plik odnaleziony";
constexpr const char* kCaseDiffers = "UWAGA: niezgodna wielkość liter";
constexpr const char* kFolderFound = "OK:   folder odnaleziony";
constexpr const char* kFileMissing = "BŁĄD: plik nie istnieje!";
constexpr const char* kCheckFailed = "BŁĄD: błąd podczas próby weryfikacji!";

AnsiString Utf8ToAnsi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

bool Finish(bool passed, const char* text, AnsiString& status) {
    status = Utf8ToAnsi(text);
    return passed;
}

enum class NameCase { NotFound, Exact, OtherCase };

// Looks the file name up in its folder the way a search on a case-insensitive disk
// finds it: an exact entry first, else one that differs only in letter case.
NameCase LookUpNameCase(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    const AnsiString name = slash == AnsiString::npos ? path : path.substr(slash + 1);
    if (name.empty()) return NameCase::NotFound;
    AnsiString folder = slash == AnsiString::npos ? AnsiString(".") : path.substr(0, slash);
    if (folder.empty()) folder.push_back('/');
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(platform::AnsiToNativePath(folder).c_str()), ::closedir);
    if (!dir) return NameCase::NotFound;
    // Letter case of any script (Cyrillic names included) is compared on the characters.
    const QString wanted = platform::AnsiToQStringDecodingRefs(name);
    NameCase result = NameCase::NotFound;
    while (const dirent* entry = ::readdir(dir.get())) {
        const AnsiString entryName = platform::NativeToAnsiPath(entry->d_name);
        if (entryName == name) return NameCase::Exact;
        if (result == NameCase::NotFound &&
            platform::AnsiToQStringDecodingRefs(entryName).compare(wanted, Qt::CaseInsensitive) == 0)
            result = NameCase::OtherCase;
    }
    return result;
}

// The anchor as a NAME or ID attribute, quoted or bare, letter case ignored.
bool HasAnchor(const AnsiString& text, const AnsiString& name) {
    for (const char* form : {" NAME=\"%\"", " ID=\"%\"", " NAME=%", " ID=%"}) {
        AnsiString pattern(form);
        pattern.replace(pattern.find('%'), 1, name);
        if (FindForward(text, pattern, -1) > 0) return true;
    }
    return false;
}

AnsiString ReadOrEmpty(const AnsiString& path) {
    try {
        return GetLinkEnvironment()->LoadTextDecoded(path);
    } catch (const std::exception&) {
        return {};
    }
}

AnsiString WithoutQuery(const AnsiString& link) { return link.substr(0, link.find('?')); }

// The "#" that starts the anchor. Characters outside the code page are held as "&#N;"
// or "&#xH;" references, whose "#" is part of the name.
size_t FindAnchorMark(const AnsiString& link) {
    for (size_t at = link.find('#'); at != AnsiString::npos; at = link.find('#', at + 1)) {
        if (at == 0 || link[at - 1] != '&') return at;
        size_t k = at + 1;
        const bool hex = k < link.size() && (link[k] == 'x' || link[k] == 'X');
        if (hex) ++k;
        const size_t digits = k;
        while (k < link.size() && (std::isdigit(static_cast<unsigned char>(link[k])) ||
                                   (hex && std::isxdigit(static_cast<unsigned char>(link[k])))))
            ++k;
        if (k == digits || k >= link.size() || link[k] != ';') return at;
    }
    return AnsiString::npos;
}

} // namespace

bool HasExactFileNameCase(const AnsiString& path) { return LookUpNameCase(path) != NameCase::OtherCase; }

bool VerifyLocalLink(const AnsiString& link, const AnsiString& documentFile, AnsiString& status) {
    try {
        if (link.empty()) return Finish(false, kEmptyLink, status);
        const size_t hash = FindAnchorMark(link);
        if (hash != AnsiString::npos) {
            const AnsiString anchor = link.substr(hash + 1);
            if (hash == 0) {
                const bool found = HasAnchor(ReadOrEmpty(documentFile), anchor);
                return Finish(found, found ? kInternalFound : kInternalMissing, status);
            }
            // A query before the anchor belongs to the address, not to the file name.
            const AnsiString path = ResolveProjectLink(WithoutQuery(link.substr(0, hash)), documentFile);
            if (!FileExistsSafe(path)) return Finish(false, kDocumentMissing, status);
            const bool found = HasAnchor(ReadOrEmpty(path), anchor);
            return Finish(found, found ? kAnchorFound : kAnchorMissing, status);
        }

        const bool page = link.find(".htm") != AnsiString::npos;
        const AnsiString path = ResolveProjectLink(WithoutQuery(link), documentFile);
        if (FileExistsSafe(path)) {
            if (WarnOnIncorrectLinkCase && !HasExactFileNameCase(path)) return Finish(false, kCaseDiffers, status);
            return Finish(true, page ? kDocumentFound : kFileFound, status);
        }
        if (DirExistsSafe(path)) return Finish(true, kFolderFound, status);
        // Names are exact here, so a link whose letter case differs finds nothing; the
        // user who asked for the check still learns that only the case is wrong.
        if (WarnOnIncorrectLinkCase && LookUpNameCase(path) == NameCase::OtherCase)
            return Finish(false, kCaseDiffers, status);
        return Finish(false, page ? kDocumentMissing : kFileMissing, status);
    } catch (...) {
        return Finish(false, kCheckFailed, status);
    }
}

} // namespace foundation
