// The date and time templates: the defaults on a fixed moment (Polish month names in the
// genitive), the platform's pattern letters, the Unix time stamp of a local time, and the
// list kept in the store in its order.
#include <cstdlib>
#include <ctime>

#include <QLocale>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "dialogs/date_templates.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace {

using dialogs::FormatDateTemplate;
using foundation::AnsiString;
using dialogs::TInsertDateTemplates;

const QLocale kPolish(QLocale::Polish, QLocale::Poland);

TEST(DateTemplates, DefaultsOnAFixedMomentGiveTheirTexts) {
    TInsertDateTemplates list;
    list.SetDefaults();
    ASSERT_EQ(list.Count(), 14);
    const QDateTime moment(QDate(2026, 3, 5), QTime(14, 5, 9));
    const char* expected[] = {"05-03-2026", "05-03-26", "2026-03-05", "26-03-05", "5 marca 2026", "14:05:09", "14:05",
                              nullptr,      "5. marca 2026, 14:05:09", "05/03/2026", "05/03/26", "2026/03/05", "26/03/05"};
    for (int i = 0; i < 13; ++i) {
        if (!expected[i]) continue;
        EXPECT_EQ(FormatDateTemplate(list.GetTemplate(i), moment, kPolish), platform::Utf8ToAnsi(expected[i])) << i;
    }
    // The 12-hour clock with the locale's designator.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(FormatDateTemplate(list.GetTemplate(7), moment, english), "2:05 PM");
    EXPECT_EQ(FormatDateTemplate(list.GetTemplate(7), QDateTime(QDate(2026, 3, 5), QTime(0, 30)), english), "12:30 AM");
    EXPECT_EQ(list.GetDateForTemplate(14, moment), "");
    EXPECT_EQ(list.GetDateForTemplate(-1, moment), "");
}

TEST(DateTemplates, PatternLettersOfThePlatform) {
    const QDateTime moment(QDate(2026, 10, 1), QTime(9, 7, 3, 45));
    struct Case {
        const char* pattern;
        const char* text;  // UTF-8
    } cases[] = {
        {"d\" \"mmmm", "1 października"},
        {"hh:mm", "09:07"},          // minutes after an hour
        {"h:n:s", "9:7:3"},
        {"dd/mm/yy", "01.10.26"},    // the locale's separators outside quotes
        {"yyyy zzz", "2026 045"},
        {"dddd", "czwartek"},
        {"\"MMMM\"", "MMMM"},        // a capital marker in quotes stays as written
        {"am/pm h", "am 9"},
        // Both markers replaced when one of them is in small letters.
        {"\"mmmm\" \"MMMM\"", "października października"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatDateTemplate(c.pattern, moment, kPolish), platform::Utf8ToAnsi(c.text)) << c.pattern;
}

// A local time is counted from the epoch in UTC: midnight of 2 January 1970 in Warsaw
// (UTC+1) is 23 hours after the epoch.
TEST(DateTemplates, UnixTimeStampOfALocalTimeIsInUtc) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "Europe/Warsaw", 1);
    tzset();
    const QDateTime midnight(QDate(1970, 1, 2), QTime(0, 0));
    const AnsiString stamp = FormatDateTemplate("x unixtimestamp dd", midnight, kPolish);
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
    EXPECT_EQ(stamp, "82800");
    const QDateTime utc(QDate(1970, 1, 2), QTime(0, 0), QTimeZone::utc());
    EXPECT_EQ(FormatDateTemplate("unixtimestamp", utc, kPolish), "86400");
    // Now: within a second of the clock.
    const long long now = std::stoll(FormatDateTemplate("unixtimestamp", QDateTime(), kPolish));
    EXPECT_LE(std::llabs(now - static_cast<long long>(std::time(nullptr))), 1);
}

class DateTemplateStore : public vorlan::test::IsolatedTest {};

// The first start writes the marker and the defaults; an emptied list stays empty after a
// restart; a damaged marker brings the defaults back; more than ten keep their order.
TEST_F(DateTemplateStore, TheListSurvivesARestart) {
    TInsertDateTemplates store;
    store.LoadTemplates();
    ASSERT_EQ(store.Count(), 14);
    EXPECT_EQ(foundation::ReadSettingString("DateTimeTemplates", "<empty>", "x"), " ");
    EXPECT_EQ(foundation::ReadSettingString("DateTimeTemplates", "DateTimeTpl_13", ""), "unixtimestamp");
    store.Clear();
    store.SaveTemplates();
    TInsertDateTemplates again;
    again.LoadTemplates();
    EXPECT_EQ(again.Count(), 0);
    std::vector<AnsiString> twelve;
    for (int i = 0; i < 12; ++i) twelve.push_back("\"" + std::to_string(i) + "\" yyyy");
    for (const AnsiString& t : twelve) again.AddTemplate(t);
    EXPECT_FALSE(again.DelTemplate(12));
    EXPECT_FALSE(again.ReplaceFormat(-1, "x"));
    again.SaveTemplates();
    TInsertDateTemplates third;
    third.LoadTemplates();
    EXPECT_EQ(third.Templates(), twelve);
    foundation::WriteSettingString("DateTimeTemplates", "<empty>", "");
    TInsertDateTemplates damaged;
    damaged.LoadTemplates();
    EXPECT_EQ(damaged.Count(), 12);  // defaults only fill an empty list
    foundation::WriteSettingString("DateTimeTemplates", "<empty>", "");
    third.Clear();
    third.SaveTemplates();
    foundation::WriteSettingString("DateTimeTemplates", "<empty>", "");
    TInsertDateTemplates restored;
    restored.LoadTemplates();
    EXPECT_EQ(restored.Count(), 14);
}

} // namespace
