/*
 * Turns one fixed local moment into text through a table of patterns, then takes the stored
 * pattern list through saves and fresh loads. Each store object stands for one program start: what
 * it saved must come back in the next object's LoadTemplates.
 */
#include <ctime>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "platform/ansi_text.h"
#include "settings/date_templates.h"

namespace {

// mktime reads the fields as local time, with years counted from 1900 and months from 0; -1 lets
// the library decide on summer time. The expected hours thus hold in any time zone.
std::time_t Local(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_isdst = -1;
    return std::mktime(&t);
}

TEST(DateTemplates, PatternsFormatTheMoment) {
    const std::time_t moment = Local(2026, 3, 5, 15, 7, 9);
    struct Case {
        const char* pattern;
        const char* text;  // UTF-8
    } cases[] = {
        {"dd\"-\"mm\"-\"yyyy", "05-03-2026"},
        {"yy\"/\"mm\"/\"dd", "26/03/05"},
        {"d \"mmmm\" yyyy", "5 marca 2026"},
        {"d\".\" \"mmmm\" yyyy, hh\":\"nn\":\"ss", "5. marca 2026, 15:07:09"},
        {"hh\":\"nn", "15:07"},
        {"hampm\":\"nn", "3PM:07"},
        {"hh:mm", "15:07"},
        {"mmmm", "marzec"},
    };
    // The neighbours of "mm" decide its meaning: minutes in "hh:mm", the month in "dd-mm".
    // Likewise "mmmm" gives "marca" beside a day but "marzec" alone.
    for (const Case& c : cases)
        EXPECT_EQ(settings::FormatDateTemplate(c.pattern, moment), platform::Utf8ToAnsi(c.text)) << c.pattern;
    // The keyword takes over the whole pattern, so "x" and "dd" leave no trace.
    EXPECT_EQ(settings::FormatDateTemplate("x unixtimestamp dd", moment), std::to_string(static_cast<long long>(moment)));
}

class DateTemplateStore : public vorlan::test::IsolatedTest {};

// The first start gives the fourteen defaults; an emptied list stays empty after a
// restart; the order is kept.
TEST_F(DateTemplateStore, TheListSurvivesARestart) {
    settings::TInsertDateTemplates store;
    store.LoadTemplates();
    ASSERT_EQ(store.Count(), 14);
    EXPECT_EQ(store.GetTemplate(4), "d \"mmmm\" yyyy");
    EXPECT_EQ(store.GetTemplate(13), "unixtimestamp");
    store.Clear();
    store.SaveTemplates();
    settings::TInsertDateTemplates again;
    again.LoadTemplates();
    EXPECT_EQ(again.Count(), 0);
    again.AddTemplate("dd\".\"mm\".\"yyyy");
    again.AddTemplate("hh");
    // Only two templates exist, so index 5 is refused and both stay.
    EXPECT_FALSE(again.DelTemplate(5));
    again.SaveTemplates();
    settings::TInsertDateTemplates third;
    third.LoadTemplates();
    EXPECT_EQ(third.Templates(), (std::vector<foundation::AnsiString>{"dd\".\"mm\".\"yyyy", "hh"}));
}

} // namespace
