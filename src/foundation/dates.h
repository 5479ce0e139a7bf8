// Dates: the calendar on date-time numbers, local time <-> UTC with the daylight-saving
// rules of a time zone, ISO 8601 texts, and the program's version number.
//
// A date-time is a double: days since 30 December 1899, the fraction being the time
// of day. Before that day the whole part counts back and the fraction still runs
// forward from midnight (-1.25 is 29 December 1899, 06:00).
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"

namespace foundation {

using DateTime = double;

// A conversion that was given text or fields that make no date or time.
class ConvertError : public Error {
public:
    using Error::Error;
};

struct DateTimeParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Raises ConvertError ("Invalid argument to date encode" / "... time encode") for
// fields outside year 1..9999, a real month and day, and a time below 24:00.
DateTime EncodeDateTime(const DateTimeParts& parts);
// The fields of a date-time, rounded to the millisecond; a value beyond year 9999 (or
// not a number) reads as 30 December 1899.
DateTimeParts DecodeDateTime(DateTime d);
// 0 for Sunday up to 6 for Saturday.
int DayOfWeekOf(DateTime d);

bool IsLeapYear(int year);
int YearOfDate(DateTime d);
int MonthOfDate(DateTime d);
bool IsLeapYearOf(DateTime d);
int DaysInMonthOf(DateTime d);
DateTime DateMinusDays(int days, DateTime d);
// A and B differ by less than 0.1 ms.
bool SameInstant(DateTime a, DateTime b);

// A change rule of a time zone, as Windows describes it. month 0: no daylight saving.
// year 0: a yearly rule, day is the week (1-4, 5 the last), dayOfWeek 0-6 from Sunday,
// the time the wall-clock time of the change. Another year: that fixed date-time.
struct ZoneRule {
    int year = 0;
    int month = 0;
    int dayOfWeek = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Minutes; UTC = local time + bias. The daylight rule's time is the standard-time wall
// clock at which daylight time begins, the standard rule's the daylight-time wall clock
// at which it ends.
struct TimeZoneInformation {
    int bias = 0;
    ZoneRule standardDate;
    int standardBias = 0;
    ZoneRule daylightDate;
    int daylightBias = 0;
};

// The computer's zone (TZ, else /etc/localtime) for one year, from the time-zone
// database: that year's changes as fixed date-times. The first change into and the
// first change out of daylight time are taken; a year without both has no daylight
// saving and the offset of its middle.
TimeZoneInformation SystemTimeZoneForYear(int year);

// The changes of a year: start S and end E of daylight time; false when the zone has
// no daylight saving or a rule makes no valid date.
bool ZoneTransitions(const TimeZoneInformation& zone, int year, DateTime& start, DateTime& end);

// Local -> UTC with the zone's changes of the local time's own year. A local time in
// the clock's forward jump does not exist and gives 0; one in the doubled stretch
// after the clock falls back is read as daylight time when preferDaylight is set.
DateTime LocalToUniversal(const TimeZoneInformation& zone, bool preferDaylight, DateTime local);
DateTime UniversalToLocal(const TimeZoneInformation& zone, DateTime utc);
// The same with the computer's zone, read at each call.
DateTime LocalToUniversal(bool preferDaylight, DateTime local);
DateTime UniversalToLocal(DateTime utc);

// "2021-03-04T05:06:07Z" for a local date-time (daylight saving included). A local
// time in the spring gap, which no clock showed, is read with the standard offset.
AnsiString DateTimeToIso8601(DateTime local);
// Reads "YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM|-HH:MM]" (no zone: UTC) into local time.
// Raises ConvertError for fields that are not numbers or make no date or time.
DateTime Iso8601ToDateTime(std::string_view text);

// The program's version: major * 1000000 and three two-digit groups (6.04.02.01).
constexpr int kProgramVersionNumber = 6040201;
AnsiString GetVersionNumberText();
AnsiString GetVersionText();
AnsiString FormatVersionNumber(int number);

// The main window's new-version banner (PNL_NewVersion with LBL_VersionInfo); the
// main window installs it while it exists.
class NewVersionBanner {
public:
    virtual ~NewVersionBanner() = default;
    virtual bool IsVisible() const = 0;
    // The panel's tag: the version the user dismissed.
    virtual int DismissedVersion() const = 0;
    // Shows the panel in panelColor with the text in a bold font of textColor
    // (colours as $00BBGGRR).
    virtual void Show(const AnsiString& text, std::uint32_t panelColor, std::uint32_t textColor) = 0;
};
void SetNewVersionBanner(NewVersionBanner* banner);

// True when latestVersion is newer than the program; shows the banner once for it.
bool ShowNewVersionBanner(int latestVersion);

} // namespace foundation
