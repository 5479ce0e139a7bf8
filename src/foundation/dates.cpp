// Dates, time zones, ISO 8601 texts and version texts (see dates.h).
#include "foundation/dates.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>

#include <QString>

#include "platform/ansi_text.h"

namespace foundation {

namespace {

constexpr double kMsPerDay = 86400000.0;
constexpr long long kUnixEpochDay = 25569;  // 1 January 1970 as a date-time

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, int m, int d) {
    // The year is counted from March, so January and February belong to the year before and a leap
    // day comes last. An era is 400 years, always 146097 days; subtracting 399 first makes the
    // division round down for negative years.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before the n-th month after March: 31 for April, 306
    // for January. For 1 March 2024 the day of year is 0, the day of era 8766, and the result 5 *
    // 146097 + 8766 - 719468 = 19783.
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The exact inverse of DaysFromCivil: 19783 gives era 5, day of era 8766, year of era 24 and day
// of year 0, hence 1 March 2024.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    // Taking out the leap days first makes each year 365 days long for the division; the terms
    // stand for 4, 100 and 400 years.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return days[(month - 1) % 12];
}

bool ValidDate(int y, int m, int d) {
    // The order matters: the month is checked before DaysInMonth uses it to index its table.
    return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m);
}

bool ValidTime(int h, int mi, int s, int ms) {
    return h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60 && ms >= 0 && ms < 1000;
}

DateTime DateOnly(int y, int m, int d) {
    return static_cast<double>(DaysFromCivil(y, m, d) + kUnixEpochDay);
}

// A negative date keeps its time as a positive fraction counted the other way.
DateTime Combine(DateTime date, double time) {
    // 06:00 on day -1 is -1.25. Plain addition would give -0.75, which DecodeDateTime reads as
    // 18:00 on day 0.
    return date < 0 ? date - time : date + time;
}

double TimeFraction(int h, int mi, int s, int ms) {
    return (((h * 60.0 + mi) * 60.0 + s) * 1000.0 + ms) / kMsPerDay;
}

// Values that no year from 1 to 9999 holds (or no number at all) read as day 0.
bool InCalendar(DateTime d) { return std::isfinite(d) && std::fabs(d) < 2958467.0; }

// Both tests use SameInstant, so a moment that rounding puts a hair before a change still counts
// as reached. Within takes in its start and leaves out its end.
bool AtOrAfter(DateTime v, DateTime a) { return v > a || SameInstant(v, a); }
bool Within(DateTime v, DateTime from, DateTime to) { return AtOrAfter(v, from) && !AtOrAfter(v, to); }

// The date of a rule in a year; 0 when it makes none.
DateTime RuleDate(const ZoneRule& r, int year) {
    // A rule with a year is one fixed date and ignores the year asked for; a rule without one
    // recurs, with day as the week of the month and 5 as the last.
    if (r.year != 0) {
        if (!ValidDate(r.year, r.month, r.day)) return 0;
        return DateOnly(r.year, r.month, r.day);
    }
    if (r.month < 1 || r.month > 12 || r.dayOfWeek < 0 || r.dayOfWeek > 6 || year < 1 || year > 9999) return 0;
    if (r.day >= 1 && r.day <= 4) {
        DateTime first = DateOnly(year, r.month, 1);
        // Second Sunday of March 2024: the 1st is a Friday (5), so step is (0 - 5 + 7) % 7 = 2 and
        // the date 1 + 2 + 7 = 10 March.
        int step = (r.dayOfWeek - DayOfWeekOf(first) + 7) % 7;
        return first + step + (r.day - 1) * 7;
    }
    if (r.day == 5) {
        DateTime last = DateOnly(year, r.month, DaysInMonth(year, r.month));
        // Last Sunday of October 2024: the 31st is a Thursday (4), so step is 4 and the date 27
        // October.
        int step = (DayOfWeekOf(last) - r.dayOfWeek + 7) % 7;
        return last - step;
    }
    return 0;
}

std::optional<DateTime> RuleChange(const ZoneRule& r, int year) {
    DateTime date = RuleDate(r, year);
    if (date == 0 || !ValidTime(r.hour, r.minute, r.second, r.millisecond)) return std::nullopt;
    return date + TimeFraction(r.hour, r.minute, r.second, r.millisecond);
}

// Doubled is a wall-clock time that occurs twice when clocks go back; Gap is one that is skipped
// when they go forward.
enum class LocalKind { Standard, Daylight, Doubled, Gap };

// Where a local time stands among the changes of its own year.
LocalKind ClassifyLocal(const TimeZoneInformation& z, DateTime v) {
    DateTime s = 0;
    DateTime e = 0;
    if (!ZoneTransitions(z, YearOfDate(v), s, e)) return LocalKind::Standard;
    const int biasStd = z.bias + z.standardBias;
    const int biasDst = z.bias + z.daylightBias;
    // Biases are minutes to add to local time to get UTC, so delta is positive when daylight time
    // is ahead. With -60 and -120 it is one hour.
    const double delta = (biasStd - biasDst) / 1440.0;
    const double step = std::fabs(delta);
    if (delta > 0) {
        // The end is given in daylight wall time: clocks going back at 03:00 repeat 02:00 to
        // 03:00. The start is in standard time, so going forward at 02:00 skips 02:00 to 03:00.
        if (Within(v, e - step, e)) return LocalKind::Doubled;
        if (Within(v, s, s + step)) return LocalKind::Gap;
    } else if (delta < 0) {
        // When daylight time is behind standard time, clocks go back at its start and forward at
        // its end, so the two cases trade places.
        if (Within(v, s - step, s)) return LocalKind::Doubled;
        if (Within(v, e, e + step)) return LocalKind::Gap;
    }
    // When the start falls after the end, daylight time runs across New Year, and the stretch from
    // end to start is the standard one.
    bool daylight = s < e ? Within(v, s, e) : !Within(v, e, s);
    return daylight ? LocalKind::Daylight : LocalKind::Standard;
}

// --- the computer's zone from the time-zone database ---

struct ZoneState {
    // Seconds east of UTC, the opposite sign to the biases in minutes.
    long gmtoff = 0;
    int isdst = 0;
    bool operator==(const ZoneState&) const = default;
};

std::optional<ZoneState> StateAt(time_t t) {
    tm result{};
    if (!localtime_r(&t, &result)) return std::nullopt;
    return ZoneState{result.tm_gmtoff, result.tm_isdst > 0 ? 1 : 0};
}

struct Change {
    time_t at;  // first second of the new state
    ZoneState before;
    ZoneState after;
};

// Turns a UTC moment into a rule in the wall time given by the offset. The year is filled in, so
// RuleDate treats it as one fixed date.
ZoneRule FixedRule(time_t utc, long offsetSeconds) {
    const double local = static_cast<double>(utc + offsetSeconds) / 86400.0 + kUnixEpochDay;
    DateTimeParts p = DecodeDateTime(local);
    ZoneRule r;
    r.year = p.year;
    r.month = p.month;
    r.day = p.day;
    r.dayOfWeek = DayOfWeekOf(local);
    r.hour = p.hour;
    r.minute = p.minute;
    r.second = p.second;
    r.millisecond = p.millisecond;
    return r;
}

TimeZoneInformation ZoneFromDatabase(int year) {
    TimeZoneInformation z;
    // One day is added on each side because the local year starts and ends at other moments than
    // the UTC year.
    const time_t from = static_cast<time_t>((DaysFromCivil(year, 1, 1) - 1) * 86400LL);
    const time_t to = static_cast<time_t>((DaysFromCivil(year + 1, 1, 1) + 1) * 86400LL);
    const time_t middle = static_cast<time_t>((DaysFromCivil(year, 7, 1)) * 86400LL);
    // Stays the answer when no complete pair of changes is found: the offset on 1 July holds for
    // the whole year.
    if (auto mid = StateAt(middle)) z.bias = static_cast<int>(-mid->gmtoff / 60);

    std::vector<Change> changes;
    auto prev = StateAt(from);
    if (!prev) return z;
    // Compares the state day by day, then halves a day with a change down to the second.
    // Throughout, lo still has the old state and hi does not, so hi ends as the first second after
    // the change.
    for (time_t t = from + 86400; t <= to; t += 86400) {
        auto cur = StateAt(t);
        if (!cur) return z;
        if (!(*cur == *prev)) {
            time_t lo = t - 86400;
            time_t hi = t;
            while (hi - lo > 1) {
                time_t mid = lo + (hi - lo) / 2;
                auto s = StateAt(mid);
                if (!s) return z;
                (*s == *prev ? lo : hi) = mid;
            }
            changes.push_back({hi, *prev, *cur});
        }
        prev = cur;
    }
    // These point into changes, which must not grow from here on.
    const Change* start = nullptr;
    const Change* end = nullptr;
    for (const auto& c : changes) {
        // Only changes whose wall-clock moment lies in the year count as that year's.
        const double local = static_cast<double>(c.at + c.before.gmtoff) / 86400.0 + kUnixEpochDay;
        // Drops changes that only the extra days at either end brought in.
        if (YearOfDate(local) != year) continue;
        // Only a switch of the daylight flag counts; a change of offset alone is passed over. The
        // first switch of each kind wins.
        if (!start && c.before.isdst == 0 && c.after.isdst == 1) start = &c;
        if (!end && c.before.isdst == 1 && c.after.isdst == 0) end = &c;
    }
    // ZoneTransitions needs both rules, so half a pair is of no use.
    if (!start || !end) return z;
    const long standard = start->before.gmtoff;
    const long daylight = start->after.gmtoff;
    // Standard 3600 and daylight 7200 seconds give bias -60 and daylight bias -60, together -120
    // minutes in summer.
    z.bias = static_cast<int>(-standard / 60);
    z.standardBias = 0;
    z.daylightBias = static_cast<int>(-(daylight - standard) / 60);
    // Each change is expressed in the wall time in force just before it: standard for the start,
    // daylight for the end. ClassifyLocal and UniversalToLocal rely on this.
    z.daylightDate = FixedRule(start->at, standard);
    z.standardDate = FixedRule(end->at, end->before.gmtoff);
    return z;
}

// --- small text helpers ---

AnsiString FromUtf8(const char* utf8) {
    return platform::Utf8ToAnsi(utf8);
}

// The platform's whole-number reading: optional blanks, optional sign, digits.
int StrToInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == s.size()) throw ConvertError("'" + std::string(s) + "' is not a valid integer value");
    long long v = 0;
    for (; i < s.size(); ++i) {
        // Checked before multiplying: v is at most 100000000 here, so the result is at most
        // 1000000009 and fits an int. Trailing blanks are refused like any other non-digit.
        if (s[i] < '0' || s[i] > '9' || v > 100000000)
            throw ConvertError("'" + std::string(s) + "' is not a valid integer value");
        v = v * 10 + (s[i] - '0');
    }
    return static_cast<int>(negative ? -v : v);
}

// Characters from a 1-based position, as many as there are.
std::string_view Mid(std::string_view s, size_t pos, size_t count) {
    // Past the end this gives an empty text, which StrToInt refuses; a cut-off ISO text thus ends
    // in a ConvertError.
    if (pos < 1 || pos > s.size()) return {};
    return s.substr(pos - 1, count);
}

char CharAt(std::string_view s, size_t pos) {
    return pos >= 1 && pos <= s.size() ? s[pos - 1] : '\0';
}

// Returns a reference so that the setter can replace the pointer. The banner is not owned here and
// must outlive its installation.
NewVersionBanner*& Banner() {
    static NewVersionBanner* banner = nullptr;
    return banner;
}

} // namespace

// --- calendar ---

DateTime EncodeDateTime(const DateTimeParts& p) {
    // Checked first because the day count would silently turn 31 April into 1 May.
    if (!ValidDate(p.year, p.month, p.day)) throw ConvertError("Invalid argument to date encode");
    if (!ValidTime(p.hour, p.minute, p.second, p.millisecond)) throw ConvertError("Invalid argument to time encode");
    return Combine(DateOnly(p.year, p.month, p.day), TimeFraction(p.hour, p.minute, p.second, p.millisecond));
}

DateTimeParts DecodeDateTime(DateTime d) {
    DateTimeParts p;
    if (!InCalendar(d)) return p;
    // Truncating toward zero and taking the size of the fraction undoes Combine: -1.25 is day -1
    // at 06:00.
    double whole = std::trunc(d);
    long long days = static_cast<long long>(whole);
    long long ms = std::llround(std::fabs(d - whole) * kMsPerDay);
    // Without this carry, a value a fraction of a millisecond before midnight would decode as hour
    // 24.
    if (ms >= static_cast<long long>(kMsPerDay)) {  // rounded up to the next midnight
        ms -= static_cast<long long>(kMsPerDay);
        days += 1;
    }
    CivilFromDays(days - kUnixEpochDay, p.year, p.month, p.day);
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.millisecond = static_cast<int>(ms % 1000);
    return p;
}

int DayOfWeekOf(DateTime d) {
    if (!InCalendar(d)) return 6;
    long long days = static_cast<long long>(std::trunc(d));
    // The remainder is negative for days before 0, so 7 is added before the final modulo: day -1
    // gives (-1 + 7 + 6) % 7 = 5, a Friday. Sunday is 0.
    return static_cast<int>(((days % 7) + 7 + 6) % 7);  // 30 December 1899 was a Saturday
}

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int YearOfDate(DateTime d) { return DecodeDateTime(d).year; }
int MonthOfDate(DateTime d) { return DecodeDateTime(d).month; }
bool IsLeapYearOf(DateTime d) { return IsLeapYear(YearOfDate(d)); }

int DaysInMonthOf(DateTime d) {
    DateTimeParts p = DecodeDateTime(d);
    return DaysInMonth(p.year, p.month);
}

DateTime DateMinusDays(int days, DateTime d) { return d - days; }

bool SameInstant(DateTime a, DateTime b) {
    // The tolerance is a tenth of a millisecond: wide enough for rounding in sums of day
    // fractions, yet it keeps neighbouring milliseconds apart.
    return std::fabs(a - b) < 1.0 / 864000000.0;
}

// --- time zones ---

bool ZoneTransitions(const TimeZoneInformation& z, int year, DateTime& start, DateTime& end) {
    // Month 0 marks a zone without daylight time. On false, start and end are left untouched.
    if (z.daylightDate.month == 0 || z.standardDate.month == 0) return false;
    auto s = RuleChange(z.daylightDate, year);
    auto e = RuleChange(z.standardDate, year);
    if (!s || !e) return false;
    start = *s;
    end = *e;
    return true;
}

DateTime LocalToUniversal(const TimeZoneInformation& z, bool preferDaylight, DateTime v) {
    const int biasStd = z.bias + z.standardBias;
    const int biasDst = z.bias + z.daylightBias;
    DateTime s = 0;
    DateTime e = 0;
    if (!ZoneTransitions(z, YearOfDate(v), s, e)) return v + z.bias / 1440.0;
    switch (ClassifyLocal(z, v)) {
    // With biases -60 and -120, a doubled 02:30 becomes 00:30 UTC when daylight is preferred and
    // 01:30 UTC otherwise.
    case LocalKind::Doubled: return v + (preferDaylight ? biasDst : biasStd) / 1440.0;
    // A skipped time has no UTC equivalent; callers that need one must test for the gap first, as
    // DateTimeToIso8601 does.
    case LocalKind::Gap: return 0;
    case LocalKind::Daylight: return v + biasDst / 1440.0;
    case LocalKind::Standard: break;
    }
    return v + biasStd / 1440.0;
}

DateTime UniversalToLocal(const TimeZoneInformation& z, DateTime u) {
    DateTime s = 0;
    DateTime e = 0;
    if (!ZoneTransitions(z, YearOfDate(u), s, e)) return u - z.bias / 1440.0;
    const int biasStd = z.bias + z.standardBias;
    const int biasDst = z.bias + z.daylightBias;
    // Each change is moved to UTC with the bias in force before it. UTC has no doubled or skipped
    // times, so a plain range test is enough afterwards.
    const DateTime su = s + biasStd / 1440.0;
    const DateTime eu = e + biasDst / 1440.0;
    if (su < eu) return u - (Within(u, su, eu) ? biasDst : biasStd) / 1440.0;
    // Daylight time runs across New Year here, so the test is for the standard stretch instead.
    return u - (Within(u, eu, su) ? biasStd : biasDst) / 1440.0;
}

TimeZoneInformation SystemTimeZoneForYear(int year) {
    // Keyed by TZ so that a changed zone is read again; worker threads share it.
    static std::mutex lock;
    static std::map<std::pair<std::string, int>, TimeZoneInformation> cache;
    std::lock_guard<std::mutex> guard(lock);
    // localtime_r need not look at TZ again by itself, so a changed value is taken up here, under
    // the lock.
    tzset();
    const char* tz = std::getenv("TZ");
    // The "=" keeps an empty TZ apart from one that is not set.
    auto key = std::make_pair(tz ? std::string("=") + tz : std::string(), year);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    // Bounds the cache. Results are returned by value, so clearing it does not disturb earlier
    // callers.
    if (cache.size() > 256) cache.clear();
    return cache[key] = ZoneFromDatabase(year);
}

DateTime LocalToUniversal(bool preferDaylight, DateTime local) {
    return LocalToUniversal(SystemTimeZoneForYear(YearOfDate(local)), preferDaylight, local);
}

DateTime UniversalToLocal(DateTime utc) {
    return UniversalToLocal(SystemTimeZoneForYear(YearOfDate(utc)), utc);
}

// --- ISO 8601 ---

AnsiString DateTimeToIso8601(DateTime local) {
    const TimeZoneInformation zone = SystemTimeZoneForYear(YearOfDate(local));
    // A time in the gap is read with the standard bias, since LocalToUniversal would answer 0:
    // with a bias of -60, 02:30 gives 01:30 UTC. A doubled time counts as standard.
    DateTime utc = ClassifyLocal(zone, local) == LocalKind::Gap
                       ? local + (zone.bias + zone.standardBias) / 1440.0
                       : LocalToUniversal(zone, false, local);
    DateTimeParts p = DecodeDateTime(utc);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return buf;
}

DateTime Iso8601ToDateTime(std::string_view text) {
    DateTimeParts p;
    p.year = StrToInt(Mid(text, 1, 4));
    p.month = StrToInt(Mid(text, 6, 2));
    p.day = StrToInt(Mid(text, 9, 2));
    p.hour = StrToInt(Mid(text, 12, 2));
    p.minute = StrToInt(Mid(text, 15, 2));
    const char c17 = CharAt(text, 17);
    // Fields sit at fixed positions. With the seconds left out, as in "2024-05-01T10:20Z", the
    // zone mark stands at 17; otherwise it stands at 20.
    const bool zoneAt17 = c17 == 'Z' || c17 == 'z' || c17 == '+' || c17 == '-';
    if (!zoneAt17) p.second = StrToInt(Mid(text, 18, 2));
    DateTime value = EncodeDateTime(p);

    char sign = 0;
    int offsetHours = 0;
    int offsetMinutes = 0;
    if (c17 == '+' || c17 == '-') {
        sign = c17;
        offsetHours = StrToInt(Mid(text, 18, 2));
        offsetMinutes = StrToInt(Mid(text, 21, 2));
    } else if (!zoneAt17 && (CharAt(text, 20) == '+' || CharAt(text, 20) == '-')) {
        sign = CharAt(text, 20);
        offsetHours = StrToInt(Mid(text, 21, 2));
        offsetMinutes = StrToInt(Mid(text, 24, 2));
    }
    const double offset = (offsetHours * 60.0 + offsetMinutes) / 1440.0;
    // A zone ahead of UTC is subtracted: 12:00+02:00 is 10:00 UTC. Without a sign the text is
    // taken as UTC.
    if (sign == '+') value -= offset;
    if (sign == '-') value += offset;
    return UniversalToLocal(value);
}

// --- version ---

AnsiString GetVersionNumberText() { return std::to_string(kProgramVersionNumber); }

AnsiString GetVersionText() { return FormatVersionNumber(kProgramVersionNumber); }

AnsiString FormatVersionNumber(int number) {
    const long long n = number;
    const long long a = n < 0 ? -n : n;
    return std::to_string(n / 1000000) + "." + std::to_string(a / 10000 % 100) + "." + std::to_string(a / 100 % 100) +
           "." + std::to_string(a % 100);
}

void SetNewVersionBanner(NewVersionBanner* banner) { Banner() = banner; }

// Answers whether a newer version exists, not whether the banner was shown.
bool ShowNewVersionBanner(int latestVersion) {
    if (latestVersion <= kProgramVersionNumber) return false;
    NewVersionBanner* banner = Banner();
    // A dismissed banner stays away until a version above the dismissed one appears.
    if (!banner || banner->IsVisible() || banner->DismissedVersion() >= latestVersion) return true;
    AnsiString text = FromUtf8("Jest już dostępna nowa wersja programu o numerze %s. Posiadasz wersję o numerze %s.");
    const AnsiString values[] = {FormatVersionNumber(latestVersion), GetVersionText()};
    size_t from = 0;
    for (const auto& value : values) {
        size_t at = text.find("%s", from);
        if (at == AnsiString::npos) break;
        text.replace(at, 2, value);
        // Continues behind the inserted value, so the second marker gets the second value and
        // inserted text is not searched.
        from = at + value.size();
    }
    // Dark panel, bold text in light amber.
    banner->Show(text, 0x272727u, 0x7CDAF7u);
    return true;
}

} // namespace foundation
