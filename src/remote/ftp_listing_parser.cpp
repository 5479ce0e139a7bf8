// FTP listing parser: Unix "ls -l", MS-DOS/IIS and MLSD lines into entries.
#include "remote/ftp_listing_parser.h"

#include <array>
#include <cctype>
#include <charconv>

#include "remote/remote_text.h"

namespace remote {

namespace {

// Turns the raw lines of a folder listing into FtpListEntry records. ParseFtpListing strips line
// ends, lets DetectFtpListingFormat choose the format from the first line it recognises, and hands
// this and the later lines to ParseUnix, ParseMsDos or ParseMlsd. The first two cut a line with
// Tokens, whose end positions let a name keep its inner blanks. A parser returns false for a line
// it can't read, and such a line is dropped without ending the listing.
struct Token {
    std::string_view text;
    size_t end;  // position after the token
};

// Cuts the line at blanks and tabs and stops after max tokens. The caller takes the rest of the
// line from the last token's end, so a name such as "my  file.txt" is not split or squeezed.
std::vector<Token> Tokens(std::string_view line, size_t max) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < line.size() && out.size() < max) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        const size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        out.push_back({line.substr(start, i - start), i});
    }
    return out;
}

// An empty text is not a number here, so callers can pass a substring that may be empty, such as
// the part after a colon.
bool AllDigits(std::string_view t) {
    if (t.empty()) return false;
    for (char c : t)
        if (c < '0' || c > '9') return false;
    return true;
}

// Digits as a number; -1 when there are too many for a date part (never overflows).
int ToInt(std::string_view t) {
    // Nine digits reach at most 999999999, which fits an int. The characters themselves are not
    // tested, so callers run AllDigits first.
    if (t.empty() || t.size() > 9) return -1;
    int v = 0;
    for (char c : t) v = v * 10 + (c - '0');
    return v;
}

// A size: decimal digits that fit 64 bits; false otherwise (the line is not read).
bool ToSize(std::string_view t, std::int64_t& size) {
    // from_chars would accept a leading minus; the digit test keeps a negative size out.
    if (!AllDigits(t)) return false;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), size);
    // A value over 9223372036854775807 gives an out-of-range error and leaves size as it was.
    return ec == std::errc() && end == t.data() + t.size();
}

// Gives 1 to 12 for an English three-letter month in either case, and 0 for other text, which
// ParseUnix uses to look further along the line.
int MonthIndex(std::string_view t) {
    static constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                 "jul", "aug", "sep", "oct", "nov", "dec"};
    if (t.size() != 3) return 0;
    const std::string lower = LowerAscii(t);
    for (size_t i = 0; i < kMonths.size(); ++i)
        if (lower == kMonths[i]) return static_cast<int>(i) + 1;
    return 0;
}

// A date that EncodeDateTime rejects becomes 0, the entry's value for an unknown time, so a bad
// date does not cost the entry.
foundation::DateTime SafeEncode(int y, int mo, int d, int h, int mi, int s) {
    try {
        return foundation::EncodeDateTime({y, mo, d, h, mi, s, 0});
    } catch (const foundation::Error&) {
        return 0;
    }
}

// "rwxr-xr-x" from position 1 of a Unix permission text; "s" and "t" carry execute.
void RightsFromUnix(std::string_view perms, FtpListEntry& e) {
    // A shorter text leaves the rights at "?", the entry's default for unknown.
    if (perms.size() < 10) return;
    auto triple = [&](size_t at) {
        AnsiString r;
        r += perms[at] == 'r' ? 'r' : '-';
        r += perms[at + 1] == 'w' ? 'w' : '-';
        const char x = perms[at + 2];
        // Capital "S" and "T" mark the special bit without execute and give "-": "-rwsr-x--T"
        // becomes "rwx", "r-x" and "---".
        r += (x == 'x' || x == 's' || x == 't') ? 'x' : '-';
        return r;
    };
    e.OwnerRights = triple(1);
    e.GroupRights = triple(4);
    e.OtherRights = triple(7);
}

// Takes the lowest nine bits, three for each class, and ignores those above. Mode 0644 gives 6, 4
// and 4, hence "rw-", "r--" and "r--".
void RightsFromMode(int mode, FtpListEntry& e) {
    auto triple = [](int bits) {
        AnsiString r;
        r += (bits & 4) ? 'r' : '-';
        r += (bits & 2) ? 'w' : '-';
        r += (bits & 1) ? 'x' : '-';
        return r;
    };
    e.OwnerRights = triple((mode >> 6) & 7);
    e.GroupRights = triple((mode >> 3) & 7);
    e.OtherRights = triple(mode & 7);
}

bool ParseUnix(std::string_view line, foundation::DateTime now, FtpListEntry& e) {
    if (line.size() < 10) return false;
    const char type = line[0];
    if (std::string_view("-dlbcps").find(type) == std::string_view::npos) return false;
    // Nine tokens cover rights, links, owner, group, size, month, day, time and the start of the
    // name. Listings without some of these columns only move the month to the left.
    const std::vector<Token> t = Tokens(line, 9);
    // The date is the one anchor every variant shares: month, day, then time or year.
    for (size_t m = 2; m + 2 < t.size(); ++m) {
        const int month = MonthIndex(t[m].text);
        // An owner or group may be called "may", so a month counts only between two numbers, the
        // size before it and the day after it.
        if (!month || !AllDigits(t[m + 1].text) || !AllDigits(t[m - 1].text)) continue;
        const int day = ToInt(t[m + 1].text);
        const std::string_view third = t[m + 2].text;
        const size_t colon = third.find(':');
        int year = 0, hour = 0, minute = 0;
        if (colon != std::string_view::npos) {
            if (!AllDigits(third.substr(0, colon)) || !AllDigits(third.substr(colon + 1))) continue;
            hour = ToInt(third.substr(0, colon));
            minute = ToInt(third.substr(colon + 1));
            year = foundation::YearOfDate(now);
            const foundation::DateTime guess = SafeEncode(year, month, day, hour, minute, 0);
            // With now at 10 January 2024, "Dec 31 23:50" is first read as December 2024, lies far
            // ahead and becomes 2023. The day of slack leaves room for a server clock that runs
            // ahead.
            if (guess > now + 1) --year;
        } else if (AllDigits(third) && third.size() == 4) {
            year = ToInt(third);
        } else {
            continue;
        }
        size_t nameStart = t[m + 2].end;
        // Skips just the one separating blank; further blanks belong to the name.
        if (nameStart < line.size() && line[nameStart] == ' ') ++nameStart;
        std::string_view name = line.substr(std::min(nameStart, line.size()));
        if (name.empty()) return false;
        e = FtpListEntry{};
        // Devices, pipes and sockets are listed as files.
        e.ItemType = type == 'd' ? 0 : type == 'l' ? 2 : 1;
        if (type == 'l') {
            const size_t arrow = name.find(" -> ");
            if (arrow != std::string_view::npos) {
                e.LinkTarget = AnsiString(name.substr(arrow + 4));
                name = name.substr(0, arrow);
            }
        }
        // A link line with nothing before its arrow names no entry.
        if (name.empty()) return false;
        e.FileName = AnsiString(name);
        // The token is known to be digits, so this fails only when the number is too large for 64
        // bits.
        if (!ToSize(t[m - 1].text, e.Size)) return false;
        e.Modified = SafeEncode(year, month, day, hour, minute, 0);
        e.DateOnly = colon == std::string_view::npos;
        RightsFromUnix(t[0].text, e);
        return true;
    }
    return false;
}

// "01-12-23  10:30AM  <DIR>  name" or "01-12-2023  22:05  1234 name".
bool ParseMsDos(std::string_view line, FtpListEntry& e) {
    // Three tokens are date, time, and size or "<DIR>"; the name is what follows the third.
    const std::vector<Token> t = Tokens(line, 3);
    if (t.size() < 3) return false;
    const std::string_view date = t[0].text;
    if (date.size() < 8 || date[2] != '-' || date[5] != '-') return false;
    // Two or four digits of year, nothing longer.
    if (date.size() != 8 && date.size() != 10) return false;
    if (!AllDigits(date.substr(0, 2)) || !AllDigits(date.substr(3, 2)) || !AllDigits(date.substr(6))) return false;
    const int month = ToInt(date.substr(0, 2)), day = ToInt(date.substr(3, 2));
    int year = ToInt(date.substr(6));
    // Two-digit years turn at 70: "69" is 2069 and "70" is 1970.
    if (date.size() == 8) year += year < 70 ? 2000 : 1900;
    std::string_view time = t[1].text;
    const size_t colon = time.find(':');
    if (colon == std::string_view::npos) return false;
    if (!AllDigits(time.substr(0, colon))) return false;
    int hour = ToInt(time.substr(0, colon));
    std::string_view minutes = time.substr(colon + 1);
    bool pm = false, am = false;
    if (minutes.size() > 2) {
        pm = EqualsNoCase(minutes.substr(2), "PM");
        am = EqualsNoCase(minutes.substr(2), "AM");
        minutes = minutes.substr(0, 2);
    }
    if (!AllDigits(minutes)) return false;
    // With AM or PM the hour may reach 12, otherwise 23. The test for a negative hour catches the
    // -1 that ToInt gives for an overlong number.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > ((am || pm) ? 12 : 23) ||
        ToInt(minutes) > 59)
        return false;
    // "10:30PM" becomes 22:30, "12:15PM" stays 12:15 and "12:15AM" becomes 0:15.
    if (pm && hour < 12) hour += 12;
    if (am && hour == 12) hour = 0;
    size_t nameStart = t[2].end;
    while (nameStart < line.size() && line[nameStart] == ' ') ++nameStart;
    if (nameStart >= line.size()) return false;
    e = FtpListEntry{};
    // A folder keeps the default size of -1, since its column holds the mark instead of a number.
    if (EqualsNoCase(t[2].text, "<DIR>")) {
        e.ItemType = 0;
    } else if (!ToSize(t[2].text, e.Size)) {
        return false;
    }
    e.FileName = AnsiString(line.substr(nameStart));
    e.Modified = SafeEncode(year, month, day, hour, ToInt(minutes), 0);
    return true;
}

// "type=file;size=12;modify=20230112103000;UNIX.mode=0644; name" (times in UTC). The
// permissions come from UNIX.mode; without it "perm" (what this account may do) gives the
// owner's letters.
bool ParseMlsd(std::string_view line, FtpListEntry& e) {
    // The first blank ends the facts. What follows it is the name as it stands, with any further
    // blanks.
    const size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return false;
    const std::string_view facts = line.substr(0, blank);
    e = FtpListEntry{};
    e.FileName = AnsiString(line.substr(blank + 1));
    bool typed = false, moded = false;
    std::string perm;
    bool hasPerm = false;
    size_t i = 0;
    while (i < facts.size()) {
        size_t semi = facts.find(';', i);
        if (semi == std::string_view::npos) semi = facts.size();
        const std::string_view fact = facts.substr(i, semi - i);
        i = semi + 1;
        const size_t eq = fact.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key = LowerAscii(fact.substr(0, eq));
        const std::string_view value = fact.substr(eq + 1);
        if (key == "type") {
            typed = true;
            const std::string v = LowerAscii(value);
            // These are the listed folder itself and its parent, not entries in it.
            if (v == "cdir" || v == "pdir") return false;
            if (v == "dir") e.ItemType = 0;
            else if (v.rfind("os.unix=slink", 0) == 0 || v.rfind("os.unix=symlink", 0) == 0) {
                e.ItemType = 2;
                // The target is cut from value, not from the lowered copy, because its case
                // matters: "OS.unix=slink:/Data" gives "/Data".
                const size_t colon = value.find(':');
                if (colon != std::string_view::npos) e.LinkTarget = AnsiString(value.substr(colon + 1));
            } else e.ItemType = 1;
        } else if (key == "size" || key == "sizd") {
            if (!ToSize(value, e.Size)) return false;
        } else if (key == "modify" && value.size() >= 14 && AllDigits(value.substr(0, 14))) {
            const foundation::DateTime utc = SafeEncode(ToInt(value.substr(0, 4)), ToInt(value.substr(4, 2)),
                                                        ToInt(value.substr(6, 2)), ToInt(value.substr(8, 2)),
                                                        ToInt(value.substr(10, 2)), ToInt(value.substr(12, 2)));
            // Zero means unknown and must not go through the time zone shift, which could turn it
            // into a real-looking time.
            e.Modified = utc == 0 ? 0 : foundation::UniversalToLocal(utc);
        } else if (key == "unix.mode") {
            int mode = 0;
            // Seven octal digits need 21 bits, so mode can't overflow. "0644" runs through 0, 6,
            // 52 and 420.
            bool ok = !value.empty() && value.size() <= 7;
            for (size_t i = 0; ok && i < value.size(); ++i) {
                const char c = value[i];
                if (c < '0' || c > '7') ok = false;
                else mode = mode * 8 + (c - '0');
            }
            if (ok) {
                RightsFromMode(mode, e);
                moded = true;
            }
        } else if (key == "perm") {
            perm = LowerAscii(value);
            hasPerm = true;
        }
    }
    // Done after the loop because facts come in any order: the item type must be known, and a
    // readable UNIX.mode takes precedence.
    if (hasPerm && !moded) {
        const auto has = [&](const char* letters) { return perm.find_first_of(letters) != std::string::npos; };
        AnsiString r;
        if (e.ItemType == 0) {
            r += has("l") ? 'r' : '-';
            // Creating, making folders or purging contents counts as write. A folder with
            // "perm=el" gives "r-x".
            r += has("cmp") ? 'w' : '-';
            r += has("e") ? 'x' : '-';
        } else {
            r += has("r") ? 'r' : '-';
            r += has("wa") ? 'w' : '-';
            r += '-';
        }
        e.OwnerRights = r;
    }
    // Without a type fact or a name the line is no entry, even if other facts were read.
    return typed && !e.FileName.empty();
}

} // namespace

FtpListingFormat DetectFtpListingFormat(std::string_view line) {
    if (line.empty()) return FtpListingFormat::Unknown;
    // MLSD must be tested first: "size=12;type=file; a" begins with "s", which the Unix test below
    // would accept. The "=" found before the blank also ensures that back() has a character to
    // read.
    const size_t blank = line.find(' ');
    if (blank != std::string_view::npos && line.substr(0, blank).find('=') != std::string_view::npos &&
        line.substr(0, blank).back() == ';')
        return FtpListingFormat::Mlsd;
    if (line.size() >= 8 && std::isdigit(static_cast<unsigned char>(line[0])) && line[2] == '-' && line[5] == '-')
        return FtpListingFormat::MsDos;
    if (std::string_view("-dlbcps").find(line[0]) != std::string_view::npos) return FtpListingFormat::Unix;
    return FtpListingFormat::Unknown;
}

std::vector<FtpListEntry> ParseFtpListing(const std::vector<AnsiString>& lines, foundation::DateTime now) {
    std::vector<FtpListEntry> out;
    FtpListingFormat format = FtpListingFormat::Unknown;
    for (const AnsiString& raw : lines) {
        std::string_view line = raw;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        if (line.empty() || StartsWithNoCase(line, "total ")) continue;
        // The format stays open until a line is recognised, then holds for the rest of the
        // listing.
        if (format == FtpListingFormat::Unknown) format = DetectFtpListingFormat(line);
        FtpListEntry e;
        bool ok = false;
        // A line that cannot be read is skipped; the rest of the listing stays.
        try {
            switch (format) {
            case FtpListingFormat::Unix: ok = ParseUnix(line, now, e); break;
            case FtpListingFormat::MsDos: ok = ParseMsDos(line, e); break;
            case FtpListingFormat::Mlsd: ok = ParseMlsd(line, e); break;
            case FtpListingFormat::Unknown: break;
            }
        } catch (const std::exception&) {
            ok = false;
        }
        if (ok) out.push_back(std::move(e));
    }
    return out;
}

} // namespace remote
