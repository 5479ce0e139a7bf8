// Correcting the local links of a page or style sheet (see local_link_correction.h).
#include "app/local_link_correction.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include <QString>

#include "foundation/str_search.h"
#include "language/link_extraction.h"
#include "platform/ansi_text.h"

namespace app {

namespace {

// One extracted link with its place, as character offsets into the text being corrected.
struct TLinkPlace {
    AnsiString link;
    size_t start = 0;   // where the extractor placed it (a tag: the whole start tag)
    size_t length = 0;
};

// "<kind><link>@|@<line>,<column>,<length>" with 1-based line and column.
bool ParseEntry(const AnsiString& entry, std::string_view text, TLinkPlace& place) {
    // Searched from the end, so a link that contains the separator itself stays whole. For
    // "Xa.htm@|@2,1,5" the separator is at 6 and the link is the five characters after the kind,
    // a.htm.
    const size_t sep = entry.rfind("@|@");
    if (sep == AnsiString::npos || sep < 1) return false;
    place.link = entry.substr(1, sep - 1);
    int line = 0, column = 0, length = 0;
    if (std::sscanf(entry.c_str() + sep + 3, "%d,%d,%d", &line, &column, &length) != 3) return false;
    size_t at = 0;
    for (int l = 1; l < line; ++l) {
        const size_t br = text.find_first_of("\r\n", at);
        if (br == std::string_view::npos) return false;
        at = br + ((text[br] == '\r' && br + 1 < text.size() && text[br + 1] == '\n') ? 2 : 1);
    }
    place.start = at + static_cast<size_t>(std::max(column - 1, 0));
    place.length = static_cast<size_t>(std::max(length, 0));
    // A place reaching beyond the text is refused, which lets the caller cut it out without
    // further checks.
    return place.start + place.length <= text.size();
}

// Works character by character, so the length stays the same, as CorrectLocalLinks requires of a
// correction.
AnsiString ChangeCase(std::string_view text, bool upper) {
    AnsiString out(text);
    for (char& c : out) c = upper ? foundation::UpCaseChar(c) : foundation::LowCaseChar(c);
    return out;
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
    if (text.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (foundation::UpCaseChar(text[text.size() - tail.size() + i]) != foundation::UpCaseChar(tail[i])) return false;
    return true;
}

// The names are held in upper case and only the argument is converted, so a new entry must be
// upper case to be found.
bool IsUrlAttribute(std::string_view name) {
    static const char* const kNames[] = {"HREF", "SRC", "ACTION", "BACKGROUND", "DATA", "CODE", "CODEBASE",
                                         "CITE", "LONGDESC", "USEMAP", "POSTER", "LOWSRC", "DYNSRC", "ARCHIVE",
                                         "CLASSID", "FORMACTION", "MANIFEST", "ICON", "PROFILE"};
    const AnsiString upper = ChangeCase(name, true);
    for (const char* n : kNames)
        if (upper == n) return true;
    return false;
}

// The link inside its place. In a start tag: the value of a URL attribute that is exactly the
// link (another attribute may hold the same text); elsewhere the place is the link itself.
size_t FindLinkIn(std::string_view place, std::string_view link) {
    // In <a title="b.htm" href="b.htm"> a plain search for b.htm would stop at 10, inside the
    // title; the attribute scan answers 23, the value of href.
    if (!place.empty() && place.front() == '<') {
        size_t i = 1;
        // Only a ">" outside a quoted value ends the scan, since quoted values are jumped over
        // whole. The tag's own name passes through as an attribute without a value.
        while (i < place.size() && place[i] != '>') {
            if (!std::isalpha(static_cast<unsigned char>(place[i]))) {
                ++i;
                continue;
            }
            const size_t nameStart = i;
            while (i < place.size() && (std::isalnum(static_cast<unsigned char>(place[i])) || place[i] == '-')) ++i;
            const std::string_view name = place.substr(nameStart, i - nameStart);
            size_t j = i;
            while (j < place.size() && place[j] == ' ') ++j;
            if (j >= place.size() || place[j] != '=') continue;
            ++j;
            while (j < place.size() && place[j] == ' ') ++j;
            const char quote = j < place.size() && (place[j] == '"' || place[j] == '\'') ? place[j] : 0;
            if (quote) ++j;
            size_t end = j;
            while (end < place.size() && (quote ? place[end] != quote : place[end] != ' ' && place[end] != '>')) ++end;
            if (IsUrlAttribute(name) && place.substr(j, end - j) == link) return j;
            i = end + (quote ? 1 : 0);
        }
    }
    // Also reached for a tag in which no URL attribute equals the link exactly; the first
    // occurrence then counts, and npos means there is none.
    return place.find(link);
}

} // namespace

// Goes down the path one part at a time, looking each up in the folder reached so far. With
// img/Logo.png on a file system that tells case apart, "IMG/logo.png#x" becomes "img/Logo.png#x".
// If one part cannot be settled, the whole link comes back unchanged, including parts already
// matched.
AnsiString LinkWithFileSystemSpelling(const AnsiString& link, const AnsiString& folder) {
    namespace fs = std::filesystem;
    // Only the path: a fragment or query stays as written; site-root and remote links and
    // encoded names are left alone.
    const size_t cut = link.find_first_of("#?");
    const AnsiString path = link.substr(0, cut);
    if (path.empty() || path.front() == '/' || path.find("://") != AnsiString::npos || path.find('%') != AnsiString::npos)
        return link;
    fs::path dir = platform::AnsiToNativePath(folder);
    AnsiString result;
    size_t from = 0;
    // Equality is allowed because a path ending in a slash, such as "img/", leaves an empty last
    // part to go through.
    while (from <= path.size()) {
        const size_t slash = path.find_first_of("/\\", from);
        const AnsiString part = path.substr(from, slash == AnsiString::npos ? AnsiString::npos : slash - from);
        AnsiString spelled = part;
        // Empty parts, "." and ".." are no names to look up and are copied as they are.
        if (!part.empty() && part != "." && part != "..") {
            std::error_code ec;
            // A name that exists as written is kept, even if others differ from it only by case.
            if (!fs::exists(dir / platform::AnsiToNativePath(part), ec)) {
                const QString wanted = platform::AnsiToQString(part);
                int found = 0;
                // The error code form does not throw: an unreadable or missing folder ends the
                // loop with nothing found, and the link is returned as it was.
                for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
                    const std::string name = it->path().filename().string();
                    if (QString::fromUtf8(name).compare(wanted, Qt::CaseInsensitive) == 0) {
                        spelled = platform::NativeToAnsiPath(name);
                        ++found;
                    }
                }
                if (found != 1) return link;  // missing, or more than one spelling fits
            }
        }
        // Uses the corrected spelling, since the next part must be looked up in the folder that
        // really exists. An empty part stays in the same folder.
        dir /= platform::AnsiToNativePath(spelled.empty() ? AnsiString(".") : spelled);
        result += spelled;
        if (slash == AnsiString::npos) break;
        // Puts back the separator that was written, slash or backslash.
        result += path[slash];
        from = slash + 1;
    }
    return cut == AnsiString::npos ? result : result + link.substr(cut);
}

// The links are extracted once, before any change, so each entry's line and column must stay true
// while the text is edited. That holds only because every replacement has the length of what it
// replaces.
int CorrectLocalLinks(AnsiString& text, TLinkCorrection kind, const AnsiString& fileName) {
    std::vector<AnsiString> local, remote;
    if (EndsWithNoCase(fileName, ".css")) language::ExtractCssLinks(text, local, remote);
    else language::ExtractDocumentLinks(text, local, remote);
    const size_t slash = fileName.find_last_of('/');
    // A name without a folder is looked up from the current directory.
    const AnsiString folder = slash == AnsiString::npos ? AnsiString(".") : fileName.substr(0, slash);
    int count = 0;
    for (const AnsiString& entry : local) {
        TLinkPlace place;
        if (!ParseEntry(entry, text, place) || place.link.empty() || !language::IsFollowableLink(place.link)) continue;
        if (place.link.find("://") != AnsiString::npos) continue;
        AnsiString corrected;
        switch (kind) {
        // Both case changes apply to the whole link, a fragment or query included; only FileNames
        // leaves those alone.
        case TLinkCorrection::LowerCase: corrected = ChangeCase(place.link, false); break;
        case TLinkCorrection::UpperCase: corrected = ChangeCase(place.link, true); break;
        case TLinkCorrection::FileNames: corrected = LinkWithFileSystemSpelling(place.link, folder); break;
        }
        // Links already right are not counted. A different length is refused because it would
        // shift the places of the entries still to come.
        if (corrected == place.link || corrected.size() != place.link.size()) continue;
        // The link as it stands inside its place (a tag's attribute value, a url(), an include).
        const size_t at = FindLinkIn(std::string_view(text).substr(place.start, place.length), place.link);
        if (at == std::string_view::npos) continue;
        // `at` is relative to the extracted place, so its start is added to get the offset in the
        // text.
        text.replace(place.start + at, place.link.size(), corrected);
        ++count;
    }
    return count;
}

} // namespace app
