// Typed reads and writes of the abstract INI file, built on its string operations.
#include "platform/custom_ini_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace platform {

namespace {

// Every byte up to 32 counts as blank, tabs, line ends and NUL included. The cast matters where
// char is signed: without it bytes from 0x80 up would compare as negative and be trimmed too.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// Folds only A to Z; bytes outside ASCII must match exactly.
bool SameAsciiText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

// Days between 1970-01-01 and a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no other month.
    y -= m <= 2;
    // Rounds down for negative years too: year -1 gives era -1 and, below, year 399 of that era.
    // Plain division would give era 0 and a negative year of era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January (month 10) gives (1530 + 2) / 5 =
    // 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468,
    // so the result is 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil, by the same eras and March-based years.
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. The last day of an era, 146096, becomes
    // 146096 - 100 + 4 - 1 = 145999 and so year 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// 1899-12-30, day 0 of TDateTime, counted from 1970-01-01.
constexpr int64_t kDelphiEpochOffset = -25569;

// Reads exactly count digits, with no sign or blank allowed; out changes only on success.
bool ParseFixedDigits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

// Splits a date-time into day number and seconds of the day; the time of a negative
// date counts forward from its midnight, as the design's unit has it.
void SplitDateTime(TDateTime value, int64_t& day, int& seconds) {
    double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    long long secs = std::llround(frac * 86400.0);
    // Rounding can reach a full day: 23:59:59.6 gives 86400, which would otherwise print as
    // 24:00:00.
    if (secs >= 86400) {
        secs -= 86400;
        whole += 1;  // the next calendar day either way
    }
    day = static_cast<int64_t>(whole);
    seconds = static_cast<int>(secs);
}

} // namespace

// Leaves value untouched unless the whole trimmed text is a number in range.
bool ParseIniInteger(std::string_view text, int32_t& value) {
    std::string_view s = TrimBlanks(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    int base = 10;
    if (!s.empty() && s.front() == '$') {
        base = 16;
        s.remove_prefix(1);
    } else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return false;
    uint64_t magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // The parse must use up all the text, so "12abc" fails, as does a number too big for 64 bits.
    // An unsigned target takes no sign, so "--5" fails too.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    if (base == 16) {
        // Hexadecimal takes the full 32 bits, so "$FFFFFFFF" is -1.
        if (magnitude > 0xFFFFFFFFull) return false;
        uint32_t bits = static_cast<uint32_t>(magnitude);
        // Negates modulo 2^32: "-$1" gives the bits 0xFFFFFFFF, which is -1.
        if (negative) bits = 0u - bits;
        value = static_cast<int32_t>(bits);
        return true;
    }
    // The negative side reaches one further: "-2147483648" reads, "2147483648" does not. The
    // negation below runs in 64 bits because that magnitude does not fit a positive int32_t.
    const uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return false;
    value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                     : static_cast<int32_t>(magnitude);
    return true;
}

bool ParseIniFloat(std::string_view text, double& value) {
    std::string_view s = TrimBlanks(text);
    // from_chars accepts a leading minus but not a plus.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan"; the finite test refuses them.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
    value = v;
    return true;
}

// Without a precision to_chars writes the shortest text that parses back to the same double,
// whatever the locale.
std::string FormatIniFloat(double value) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

bool ParseIniDateTime(std::string_view text, TDateTime& value) {
    std::string_view s = TrimBlanks(text);
    bool negativeYear = false;
    if (!s.empty() && s.front() == '-') {
        negativeYear = true;
        s.remove_prefix(1);
    }
    int y = 0, m = 0, d = 0;
    // The length test comes before s[4] and s[7] are read, which keeps a short text from being
    // indexed past its end.
    if (!ParseFixedDigits(s, 0, 4, y) || s.size() < 10 || s[4] != '-' || s[7] != '-' ||
        !ParseFixedDigits(s, 5, 2, m) || !ParseFixedDigits(s, 8, 2, d))
        return false;
    if (negativeYear) y = -y;
    if (m < 1 || m > 12 || d < 1) return false;
    {
        int64_t cy = 0;
        unsigned cm = 0, cd = 0;
        // Checks that the day exists by converting there and back: 2023-02-30 returns as 2 March,
        // so the month differs and the text is refused.
        CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)), cy, cm, cd);
        if (cm != static_cast<unsigned>(m) || cd != static_cast<unsigned>(d)) return false;
    }
    int hh = 0, nn = 0, ss = 0;
    if (s.size() > 10) {
        // A time must be complete, seconds included; the test for exactly 19 characters guards the
        // indexing after it.
        if (s.size() != 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':' ||
            !ParseFixedDigits(s, 11, 2, hh) || !ParseFixedDigits(s, 14, 2, nn) ||
            !ParseFixedDigits(s, 17, 2, ss) || hh > 23 || nn > 59 || ss > 59)
            return false;
    }
    // Moves the count to the 1899 epoch: 1970-01-01 is 0 + 25569 = 25569.
    const int64_t day = DaysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) - kDelphiEpochOffset;
    const double time = (hh * 3600 + nn * 60 + ss) / 86400.0;
    // The time moves a negative date away from zero, so 06:00 on day -1 is -1.25. SplitDateTime
    // reads it back by the same rule.
    value = day < 0 ? static_cast<double>(day) - time : static_cast<double>(day) + time;
    return true;
}

std::string FormatIniDate(TDateTime value) {
    int64_t day = 0;
    int seconds = 0;
    SplitDateTime(value, day, seconds);
    int64_t y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(day + kDelphiEpochOffset, y, m, d);
    char buf[40];
    // The sign is printed apart so that the year keeps four padded digits, -44 giving "-0044", the
    // form ParseIniDateTime expects.
    std::snprintf(buf, sizeof buf, "%s%04lld-%02u-%02u", y < 0 ? "-" : "",
                  static_cast<long long>(y < 0 ? -y : y), m, d);
    return buf;
}

std::string FormatIniDateTime(TDateTime value) {
    int64_t day = 0;
    int seconds = 0;
    SplitDateTime(value, day, seconds);
    char buf[24];
    // For example 45296 seconds give 12:34:56.
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    // FormatIniDate splits the same value again, so a time rounded up to midnight also moves the
    // date on.
    return FormatIniDate(value) + buf;
}

int32_t TCustomIniFile::ReadInteger(std::string_view section, std::string_view name, int32_t def) {
    int32_t v = 0;
    // The empty default makes a missing value fail to parse, so missing and unreadable values both
    // give def.
    return ParseIniInteger(ReadString(section, name, ""), v) ? v : def;
}

void TCustomIniFile::WriteInteger(std::string_view section, std::string_view name, int32_t value) {
    WriteString(section, name, std::to_string(value));
}

bool TCustomIniFile::ReadBool(std::string_view section, std::string_view name, bool def) {
    // Only numbers count: a text such as "true" is unreadable as an integer and gives def.
    return ReadInteger(section, name, def ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(std::string_view section, std::string_view name, bool value) {
    WriteString(section, name, value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(std::string_view section, std::string_view name, double def) {
    double v = 0;
    return ParseIniFloat(ReadString(section, name, ""), v) ? v : def;
}

void TCustomIniFile::WriteFloat(std::string_view section, std::string_view name, double value) {
    WriteString(section, name, FormatIniFloat(value));
}

TDateTime TCustomIniFile::ReadDate(std::string_view section, std::string_view name, TDateTime def) {
    TDateTime v = 0;
    if (!ParseIniDateTime(ReadString(section, name, ""), v)) return def;
    // Truncating towards zero drops the time for negative dates too: -1.25 becomes -1, the same
    // day.
    return std::trunc(v);
}

void TCustomIniFile::WriteDate(std::string_view section, std::string_view name, TDateTime value) {
    WriteString(section, name, FormatIniDate(value));
}

TDateTime TCustomIniFile::ReadDateTime(std::string_view section, std::string_view name, TDateTime def) {
    TDateTime v = 0;
    return ParseIniDateTime(ReadString(section, name, ""), v) ? v : def;
}

void TCustomIniFile::WriteDateTime(std::string_view section, std::string_view name, TDateTime value) {
    WriteString(section, name, FormatIniDateTime(value));
}

// Relies on the names ReadSection appends to the fresh list; none means no section.
bool TCustomIniFile::SectionExists(std::string_view section) {
    std::vector<std::string> names;
    ReadSection(section, names);
    return !names.empty();
}

bool TCustomIniFile::ValueExists(std::string_view section, std::string_view name) {
    std::vector<std::string> names;
    ReadSection(section, names);
    // Compares names, not contents, so a listed value with an empty text still exists.
    for (const auto& n : names)
        if (SameAsciiText(n, name)) return true;
    return false;
}

} // namespace platform
