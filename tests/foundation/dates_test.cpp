// Tests of the calendar, time-zone conversion, ISO 8601 texts and version texts.
#include "foundation/dates.h"

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>

#include <gtest/gtest.h>

namespace {

using namespace foundation;

// Runs a test under a time zone of the database and restores the previous one.
class ScopedTimeZone {
public:
    // The old value is copied into a string because setenv may invalidate the pointer that getenv
    // returned. tzset makes the C library take up the new TZ at once.
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    // TZ is removed again if it was not set before, since an empty TZ does not mean the same as a
    // missing one. The second tzset keeps the C library's zone in step with the restored variable.
    ~ScopedTimeZone() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // A copy would restore the variable a second time, possibly in the middle of another guard's
    // scope.
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty when TZ was not set at construction.
    std::optional<std::string> saved_;
};

// Builds a date from whole fields with zero milliseconds. Fields that form no valid date throw
// ConvertError from EncodeDateTime.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return EncodeDateTime({y, mo, d, h, mi, s, 0});
}

// Formats a date to the millisecond. The tests compare these texts rather than the doubles where a
// conversion may leave a tiny rounding difference in the day fraction.
std::string Show(DateTime d) {
    DateTimeParts p = DecodeDateTime(d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second, p.millisecond);
    return buf;
}

// Builds a rule that recurs each year: the day field holds the week of the month, not a calendar
// day, and 5 means the last one. Weekday 0 is Sunday, so Yearly(3, 5, 0, 2) is the last Sunday of
// March at 2:00.
ZoneRule Yearly(int month, int week, int weekday, int hour) {
    ZoneRule r;
    r.month = month;
    r.day = week;
    r.dayOfWeek = weekday;
    r.hour = hour;
    return r;
}

// Central European time as Windows describes it.
TimeZoneInformation CentralEurope() {
    // A bias is the number of minutes added to local time to reach UTC: -60 in winter, and -60 +
    // -60 = -120 in summer. Each rule's hour is read on the clock in force just before the change,
    // so daylight time ends at 3:00 summer time.
    TimeZoneInformation z;
    z.bias = -60;
    z.daylightBias = -60;
    z.daylightDate = Yearly(3, 5, 0, 2);
    z.standardDate = Yearly(10, 5, 0, 3);
    return z;
}

TEST(Dates, CalendarFieldsAndLeapYears) {
    // Dates count days from 1899-12-30, which is 0, with the time of day as the fraction.
    EXPECT_EQ(At(1899, 12, 30), 0.0);
    EXPECT_EQ(At(1900, 1, 1), 2.0);
    EXPECT_EQ(At(2000, 1, 1), 36526.0);
    EXPECT_DOUBLE_EQ(At(2000, 1, 1, 18), 36526.75);
    EXPECT_DOUBLE_EQ(At(1899, 12, 29, 6), -1.25);  // the time runs forward from a negative date
    // The whole part selects the day and the size of the fraction gives the time: -1.25 is one day
    // back, then 6 hours forward. With a whole part of zero the sign has no effect, so -0.5 is
    // noon on day zero, just as 0.5 would be.
    EXPECT_EQ(Show(-1.25), "1899-12-29 06:00:00.000");
    EXPECT_EQ(Show(-0.5), "1899-12-30 12:00:00.000");
    // 1e-9 of a day is about 0.09 ms, less than half a millisecond, so the decoded time must carry
    // into the next day and year instead of showing 23:59:59.999.
    EXPECT_EQ(Show(At(2000, 1, 1) - 1e-9), "2000-01-01 00:00:00.000") << "rounds up to midnight";

    // Century years are leap years only when divisible by 400, which separates 2000 from 1900 and
    // 2100.
    struct { int year; bool leap; } years[] = {{1900, false}, {2000, true}, {2023, false}, {2024, true}, {2100, false}};
    for (auto c : years) EXPECT_EQ(IsLeapYear(c.year), c.leap) << c.year;

    struct { DateTime d; int year; int month; int days; bool leap; } months[] = {
        {At(1900, 2, 10), 1900, 2, 28, false}, {At(2000, 2, 29, 23, 59), 2000, 2, 29, true},
        {At(2023, 4, 30), 2023, 4, 30, false}, {At(2023, 9, 1), 2023, 9, 30, false},
        {At(2024, 12, 31, 12), 2024, 12, 31, true}, {At(2023, 1, 1), 2023, 1, 31, false},
    };
    for (auto c : months) {
        SCOPED_TRACE(Show(c.d));
        EXPECT_EQ(YearOfDate(c.d), c.year);
        EXPECT_EQ(MonthOfDate(c.d), c.month);
        EXPECT_EQ(DaysInMonthOf(c.d), c.days);
        EXPECT_EQ(IsLeapYearOf(c.d), c.leap);
    }
    EXPECT_EQ(DayOfWeekOf(At(2023, 3, 26)), 0);
    EXPECT_EQ(DayOfWeekOf(At(1899, 12, 30)), 6);
    // From 1 March, 28 days lead back to 1 February and two more to 30 January; the time of day is
    // kept.
    EXPECT_EQ(DateMinusDays(30, At(2023, 3, 1, 12)), At(2023, 1, 30, 12));

    // Values too large for the calendar and NaN decode as day zero instead of throwing. The second
    // check compares the year alone, because the machine's own zone could shift the hour but
    // cannot move 30 December out of 1899.
    for (double outside : {1e300, -1e300, 3e6, std::nan("")}) {
        EXPECT_EQ(Show(outside), "1899-12-30 00:00:00.000");
        EXPECT_EQ(YearOfDate(LocalToUniversal(false, outside)), 1899);
    }

    // The divisor is the number of milliseconds in a day: 0.05 ms apart counts as the same
    // instant, 0.2 ms does not.
    EXPECT_TRUE(SameInstant(1.0, 1.0 + 0.05 / 86400000.0));
    EXPECT_FALSE(SameInstant(1.0, 1.0 + 0.2 / 86400000.0));

    // In order: 29 February outside a leap year, month 13, year 0, hour 24 and minute 60. Encoding
    // rejects them and does not carry them into the next unit.
    for (DateTimeParts bad : {DateTimeParts{2023, 2, 29}, DateTimeParts{2023, 13, 1}, DateTimeParts{0, 1, 1},
                              DateTimeParts{2023, 1, 1, 24}, DateTimeParts{2023, 1, 1, 0, 60}})
        EXPECT_THROW(EncodeDateTime(bad), ConvertError);
}

// The fixed seed makes a failure repeatable. Years from 1 to 9999 also cover dates before day
// zero, where the value is negative and the fraction has to be handled by its size.
TEST(Dates, EncodeAndDecodeRoundTripOnRandomDates) {
    std::mt19937 rng(1234);
    for (int i = 0; i < 5000; ++i) {
        DateTimeParts p;
        p.year = std::uniform_int_distribution<>(1, 9999)(rng);
        p.month = std::uniform_int_distribution<>(1, 12)(rng);
        // Stopping at 28 keeps the day valid in every month, so encoding never throws here.
        p.day = std::uniform_int_distribution<>(1, 28)(rng);
        p.hour = std::uniform_int_distribution<>(0, 23)(rng);
        p.minute = std::uniform_int_distribution<>(0, 59)(rng);
        p.second = std::uniform_int_distribution<>(0, 59)(rng);
        p.millisecond = std::uniform_int_distribution<>(0, 999)(rng);
        DateTimeParts q = DecodeDateTime(EncodeDateTime(p));
        ASSERT_TRUE(p.year == q.year && p.month == q.month && p.day == q.day && p.hour == q.hour &&
                    p.minute == q.minute && p.second == q.second && p.millisecond == q.millisecond)
            << p.year << "-" << p.month << "-" << p.day << " " << p.hour << ":" << p.minute << ":" << p.second
            << "." << p.millisecond;
    }
}

TEST(TimeZone, RulesOfCentralEuropeanTime) {
    const TimeZoneInformation z = CentralEurope();
    DateTime s = 0;
    DateTime e = 0;
    // The two transitions come back as local times through the reference arguments; the result
    // says whether the zone has daylight saving in that year.
    ASSERT_TRUE(ZoneTransitions(z, 2023, s, e));
    EXPECT_EQ(Show(s), "2023-03-26 02:00:00.000");
    EXPECT_EQ(Show(e), "2023-10-29 03:00:00.000");
    ASSERT_TRUE(ZoneTransitions(z, 2026, s, e));
    EXPECT_EQ(Show(s), "2026-03-29 02:00:00.000");
    EXPECT_EQ(Show(e), "2026-10-25 03:00:00.000");

    // The flag matters only in the doubled hour: 2:30 on 29 October is 00:30 UTC read as daylight
    // time (-120) and 01:30 read as standard time (-60). At 3:00 sharp standard time already
    // holds, even with the flag set. A time inside the spring gap gives day zero.
    struct { DateTime local; bool preferDaylight; std::string utc; } toUtc[] = {
        {At(2023, 1, 15, 12), false, "2023-01-15 11:00:00.000"},
        {At(2023, 7, 15, 12), false, "2023-07-15 10:00:00.000"},
        {At(2023, 3, 26, 1, 59), false, "2023-03-26 00:59:00.000"},
        {At(2023, 3, 26, 2, 30), true, "1899-12-30 00:00:00.000"},  // does not exist
        {At(2023, 3, 26, 3), false, "2023-03-26 01:00:00.000"},
        {At(2023, 10, 29, 1, 59), false, "2023-10-28 23:59:00.000"},
        {At(2023, 10, 29, 2, 30), true, "2023-10-29 00:30:00.000"},
        {At(2023, 10, 29, 2, 30), false, "2023-10-29 01:30:00.000"},
        {At(2023, 10, 29, 3), true, "2023-10-29 02:00:00.000"},
    };
    for (const auto& c : toUtc)
        EXPECT_EQ(Show(LocalToUniversal(z, c.preferDaylight, c.local)), c.utc) << Show(c.local);

    // Two UTC instants an hour apart both show 2:30 in October, so the local time alone cannot
    // tell them apart.
    struct { DateTime utc; std::string local; } toLocal[] = {
        {At(2023, 10, 29, 0, 30), "2023-10-29 02:30:00.000"},
        {At(2023, 10, 29, 1, 30), "2023-10-29 02:30:00.000"},
        {At(2023, 3, 26, 0, 59), "2023-03-26 01:59:00.000"},
        {At(2023, 3, 26, 1), "2023-03-26 03:00:00.000"},
        {At(2023, 1, 15, 11), "2023-01-15 12:00:00.000"},
    };
    for (const auto& c : toLocal) EXPECT_EQ(Show(UniversalToLocal(z, c.utc)), c.local) << Show(c.utc);
}

TEST(TimeZone, ZonesWithoutDaylightSavingSouthernAndReversedRules) {
    // No daylight saving (also when a rule makes no date): the bias alone, all year.
    TimeZoneInformation plain = CentralEurope();
    plain.daylightDate.month = 0;
    TimeZoneInformation badWeek = CentralEurope();
    badWeek.daylightDate.day = 6;
    // With the flag set, July still converts by -60 alone, and 2:30 on 26 March is an ordinary
    // time because no gap exists.
    for (const auto& z : {plain, badWeek}) {
        EXPECT_EQ(Show(LocalToUniversal(z, true, At(2023, 7, 15, 12))), "2023-07-15 11:00:00.000");
        EXPECT_EQ(Show(LocalToUniversal(z, true, At(2023, 3, 26, 2, 30))), "2023-03-26 01:30:00.000");
        EXPECT_EQ(Show(UniversalToLocal(z, At(2023, 7, 15, 11))), "2023-07-15 12:00:00.000");
    }

    // Southern hemisphere: UTC+10, daylight from the first Sunday of October 2:00 to the
    // first Sunday of April 3:00 (2023: 2 April and 1 October).
    TimeZoneInformation south;
    // Standard time is UTC+10 and daylight time UTC+11 (-600 - 60 = -660). Here the start lies
    // after the end within a calendar year, so daylight time covers both January and December, and
    // the test for it must join those two pieces.
    south.bias = -600;
    south.daylightBias = -60;
    south.daylightDate = Yearly(10, 1, 0, 2);
    south.standardDate = Yearly(4, 1, 0, 3);
    EXPECT_EQ(Show(LocalToUniversal(south, false, At(2023, 1, 15, 12))), "2023-01-15 01:00:00.000");
    EXPECT_EQ(Show(LocalToUniversal(south, false, At(2023, 7, 15, 12))), "2023-07-15 02:00:00.000");
    EXPECT_EQ(LocalToUniversal(south, false, At(2023, 10, 1, 2, 30)), 0.0);
    EXPECT_EQ(Show(LocalToUniversal(south, true, At(2023, 4, 2, 2, 30))), "2023-04-01 15:30:00.000");
    EXPECT_EQ(Show(LocalToUniversal(south, false, At(2023, 4, 2, 2, 30))), "2023-04-01 16:30:00.000");
    // 20:00 UTC plus 11 hours crosses into the next year.
    EXPECT_EQ(Show(UniversalToLocal(south, At(2023, 12, 31, 20))), "2024-01-01 07:00:00.000");
    EXPECT_EQ(Show(UniversalToLocal(south, At(2023, 6, 30, 20))), "2023-07-01 06:00:00.000");

    // Daylight time behind standard time: the doubled stretch comes before the start,
    // the gap after the end.
    TimeZoneInformation reversed;
    // The biases cancel, so daylight time equals UTC while standard time is an hour ahead. On 26
    // March the clock goes back from 3:00 to 2:00 and repeats that hour; on 30 April it jumps from
    // 2:00 to 3:00.
    reversed.bias = -60;
    reversed.daylightBias = 60;
    reversed.daylightDate = Yearly(3, 5, 0, 3);
    reversed.standardDate = Yearly(4, 5, 0, 2);
    EXPECT_EQ(Show(LocalToUniversal(reversed, true, At(2023, 3, 26, 2, 30))), "2023-03-26 02:30:00.000");
    EXPECT_EQ(Show(LocalToUniversal(reversed, false, At(2023, 3, 26, 2, 30))), "2023-03-26 01:30:00.000");
    EXPECT_EQ(LocalToUniversal(reversed, false, At(2023, 4, 30, 2, 30)), 0.0);
    EXPECT_EQ(Show(LocalToUniversal(reversed, false, At(2023, 4, 10, 12))), "2023-04-10 12:00:00.000");
}

TEST(TimeZone, WarsawSpringGapAndDoubledAutumnHour) {
    ScopedTimeZone tz("Europe/Warsaw");
    const TimeZoneInformation z = SystemTimeZoneForYear(2026);
    EXPECT_EQ(z.bias, -60);
    // Only the sum is the summer offset; daylightBias comes on top of bias.
    EXPECT_EQ(z.bias + z.daylightBias, -120);
    DateTime s = 0;
    DateTime e = 0;
    ASSERT_TRUE(ZoneTransitions(z, 2026, s, e));
    EXPECT_EQ(Show(s), "2026-03-29 02:00:00.000");
    EXPECT_EQ(Show(e), "2026-10-25 03:00:00.000");

    // These lines walk the edges of the gap: 1:59:59 still converts, 2:00 to 2:59:59 gives day
    // zero whatever the flag, and 3:00 converts again.
    EXPECT_EQ(Show(LocalToUniversal(false, At(2026, 3, 29, 1, 59, 59))), "2026-03-29 00:59:59.000");
    EXPECT_EQ(LocalToUniversal(false, At(2026, 3, 29, 2, 0)), 0.0);
    EXPECT_EQ(LocalToUniversal(true, At(2026, 3, 29, 2, 59, 59)), 0.0);
    EXPECT_EQ(Show(LocalToUniversal(false, At(2026, 3, 29, 3))), "2026-03-29 01:00:00.000");
    EXPECT_EQ(Show(LocalToUniversal(true, At(2026, 10, 25, 2, 30))), "2026-10-25 00:30:00.000");
    EXPECT_EQ(Show(LocalToUniversal(false, At(2026, 10, 25, 2, 30))), "2026-10-25 01:30:00.000");
    EXPECT_EQ(Show(LocalToUniversal(true, At(2026, 10, 25, 3))), "2026-10-25 02:00:00.000");
    EXPECT_EQ(Show(UniversalToLocal(At(2026, 10, 25, 0, 30))), "2026-10-25 02:30:00.000");
    EXPECT_EQ(Show(UniversalToLocal(At(2026, 10, 25, 1, 30))), "2026-10-25 02:30:00.000");
    EXPECT_EQ(Show(UniversalToLocal(At(2026, 3, 29, 1))), "2026-03-29 03:00:00.000");

    // Another zone is read again at the next call.
    ScopedTimeZone utc("UTC");
    // Under Warsaw rules this noon would be 10:00 UTC. The inner guard is destroyed first and puts
    // Warsaw back, then the outer one restores the zone from before the test.
    EXPECT_EQ(Show(LocalToUniversal(false, At(2026, 7, 1, 12))), "2026-07-01 12:00:00.000");
}

// The conversion agrees with the C library on random instants, in zones north and
// south, with daylight time behind standard time, and without daylight saving.
TEST(TimeZone, AgreesWithTheCLibraryOnRandomInstants) {
    for (const char* name : {"Europe/Warsaw", "Australia/Sydney", "Europe/Dublin", "America/New_York",
                             "Asia/Tokyo", "UTC"}) {
        SCOPED_TRACE(name);
        ScopedTimeZone tz(name);
        // Seeding inside the loop gives each zone the same instants.
        std::mt19937 rng(42);
        // 2000-01-01 .. 2037-12-31, whole seconds
        std::uniform_int_distribution<long long> seconds(946684800LL, 2145830400LL);
        for (int i = 0; i < 3000; ++i) {
            const time_t t = static_cast<time_t>(seconds(rng));
            tm lt{};
            localtime_r(&t, &lt);
            // 25569 is the number of days from 1899-12-30 to 1970-01-01, where time_t starts, and
            // 86400 the seconds in a day.
            const DateTime utc = static_cast<double>(t) / 86400.0 + 25569.0;
            const DateTime local =
                At(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
            ASSERT_EQ(Show(UniversalToLocal(utc)), Show(local)) << "UTC " << Show(utc);
            // Back again: in a doubled stretch one of the two readings gives the instant.
            const DateTime back1 = LocalToUniversal(false, local);
            const DateTime back2 = LocalToUniversal(true, local);
            ASSERT_TRUE(Show(back1) == Show(utc) || Show(back2) == Show(utc)) << "local " << Show(local);
        }
    }
}

TEST(Dates, Iso8601TextsUnderWarsawTime) {
    ScopedTimeZone tz("Europe/Warsaw");
    // An offset is subtracted to reach UTC, then Warsaw's is added: 05:06:07+02:00 is 03:06:07 UTC
    // and 04:06:07 local. Seconds may be missing when a zone follows, but 2021-03-04T05:06 with
    // neither is among the rejected texts below.
    struct { const char* text; std::string local; } parsed[] = {
        {"2021-03-04T05:06:07Z", "2021-03-04 06:06:07.000"},
        {"2021-03-04T05:06:07z", "2021-03-04 06:06:07.000"},
        {"2021-03-04T05:06:07+02:00", "2021-03-04 04:06:07.000"},
        {"2021-03-04T05:06-05:00", "2021-03-04 11:06:00.000"},
        {"2021-03-04T05:06Z", "2021-03-04 06:06:00.000"},
        {"2021-03-04T05:06:07", "2021-03-04 06:06:07.000"},  // no zone: UTC
        {"2021-07-01T10:00:00Z", "2021-07-01 12:00:00.000"},
        {"2026-10-25T00:30:00Z", "2026-10-25 02:30:00.000"},
        {"2026-10-25T01:30:00Z", "2026-10-25 02:30:00.000"},
    };
    for (const auto& c : parsed) EXPECT_EQ(Show(Iso8601ToDateTime(c.text)), c.local) << c.text;

    for (const char* bad : {"", "2021", "2021-13-04T05:06:07Z", "2021-02-30T05:06:07Z", "2021-03-04T25:06:07Z",
                            "year-03-04T05:06:07Z", "2021-03-04T05:06:xxZ", "2021-03-04T05:06+0x:00",
                            "2021-03-04T05:06"})
        EXPECT_THROW(Iso8601ToDateTime(bad), ConvertError) << bad;

    // Random text gives a date or the conversion error, nothing else.
    std::mt19937 fuzz(11);
    const std::string sample = "2021-03-04T05:06:07+02:00";
    for (int i = 0; i < 3000; ++i) {
        // Takes a prefix of any length from empty to the whole sample, then overwrites up to three
        // bytes. The check for empty text also prevents a modulo by zero. An exception of another
        // type would escape the catch and fail the test.
        std::string text = sample.substr(0, fuzz() % (sample.size() + 1));
        for (int k = fuzz() % 4; k > 0 && !text.empty(); --k) text[fuzz() % text.size()] = static_cast<char>(fuzz());
        try {
            Iso8601ToDateTime(text);
        } catch (const ConvertError&) {
        }
    }

    // Fractions of a second are cut, not rounded: 05:06:07.9 is written as 04:06:07Z. A time in
    // the spring gap is still written, unlike in LocalToUniversal, which gives day zero.
    struct { DateTime local; const char* text; } written[] = {
        {At(2021, 1, 15, 12), "2021-01-15T11:00:00Z"},
        {At(2021, 7, 15, 12), "2021-07-15T10:00:00Z"},  // daylight saving subtracted as well
        {At(2021, 3, 4, 5, 6, 7) + 0.9 / 86400.0, "2021-03-04T04:06:07Z"},
        {At(2026, 1, 1, 0, 30), "2025-12-31T23:30:00Z"},
        {At(2026, 3, 29, 2, 30), "2026-03-29T01:30:00Z"},  // no clock showed it: standard offset
    };
    for (const auto& c : written) EXPECT_EQ(DateTimeToIso8601(c.local), c.text) << Show(c.local);

    std::mt19937 rng(7);
    std::uniform_int_distribution<long long> seconds(946684800LL, 2145830400LL);
    for (int i = 0; i < 2000; ++i) {
        const DateTime local = UniversalToLocal(static_cast<double>(seconds(rng)) / 86400.0 + 25569.0);
        const std::string text = DateTimeToIso8601(local);
        const DateTime back = Iso8601ToDateTime(text);
        // The comparison uses local time, not the random UTC instant: in the doubled autumn hour
        // the text can name the other of the two instants, yet it must read back to the same clock
        // time and be written the same again.
        ASSERT_EQ(Show(back), Show(local)) << text;
        ASSERT_EQ(DateTimeToIso8601(back), text);
    }
}

TEST(VersionText, NumbersAndDottedTexts) {
    EXPECT_EQ(GetVersionNumberText(), "6040201");
    EXPECT_EQ(GetVersionText(), "6.4.2.1");
    // The last three pairs of decimal digits are the minor parts, without leading zeros, and what
    // remains in front is the major part: 12345 splits into 0, 1, 23 and 45.
    struct { int number; const char* text; } cases[] = {
        {6040201, "6.4.2.1"}, {7101112, "7.10.11.12"}, {6000000, "6.0.0.0"},
        {6999999, "6.99.99.99"}, {12040201, "12.4.2.1"}, {12345, "0.1.23.45"},
    };
    for (auto c : cases) EXPECT_EQ(FormatVersionNumber(c.number), c.text) << c.number;
}

// Stands in for the banner window: the test sets visible and dismissed to steer
// ShowNewVersionBanner, while Show records its arguments and counts its calls.
class FakeBanner : public NewVersionBanner {
public:
    bool visible = false;
    int dismissed = 0;
    int shows = 0;
    AnsiString text;
    std::uint32_t panel = 0;
    std::uint32_t font = 0;

    bool IsVisible() const override { return visible; }
    int DismissedVersion() const override { return dismissed; }
    void Show(const AnsiString& t, std::uint32_t panelColor, std::uint32_t textColor) override {
        ++shows;
        visible = true;
        text = t;
        panel = panelColor;
        font = textColor;
    }
};

TEST(VersionText, BannerIsShownOnceForANewerVersion) {
    FakeBanner banner;
    SetNewVersionBanner(&banner);
    // An equal or older version number gives false and shows nothing.
    EXPECT_FALSE(ShowNewVersionBanner(kProgramVersionNumber));
    EXPECT_FALSE(ShowNewVersionBanner(6040101));
    EXPECT_EQ(banner.shows, 0);

    EXPECT_TRUE(ShowNewVersionBanner(6050000));
    EXPECT_EQ(banner.shows, 1);
    // The Polish letters are single ANSI bytes, so the text is compared byte for byte.
    EXPECT_EQ(banner.text,
              "Jest ju\xBF dost\xEApna nowa wersja programu o numerze 6.5.0.0. Posiadasz wersj\xEA o numerze 6.4.2.1.");
    EXPECT_EQ(banner.panel, 0x272727u);
    EXPECT_EQ(banner.font, 0x7CDAF7u);  // red F7, green DA, blue 7C
    // The result says that a newer version exists, not that the banner was shown by this call.
    EXPECT_TRUE(ShowNewVersionBanner(6050000));
    EXPECT_EQ(banner.shows, 1) << "shown again while visible";

    banner.visible = false;
    banner.dismissed = 6050000;
    EXPECT_TRUE(ShowNewVersionBanner(6050000));
    EXPECT_EQ(banner.shows, 1) << "shown again after the user dismissed it";
    // The dismissal covers one version number, so the next higher one brings the banner back.
    EXPECT_TRUE(ShowNewVersionBanner(6050001));
    EXPECT_EQ(banner.shows, 2);

    // The banner is a local object, so its pointer must be withdrawn before the test ends. With no
    // banner set, the result is still true.
    SetNewVersionBanner(nullptr);
    EXPECT_TRUE(ShowNewVersionBanner(6060000));
}

} // namespace
