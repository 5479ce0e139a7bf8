#include "dialogs/date_templates.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include <QCoreApplication>
#include <QLocale>

#include "foundation/settings_store.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"

namespace dialogs {

namespace {

constexpr const char* kSection = "DateTimeTemplates";
constexpr const char* kSentinel = "<empty>";
constexpr char kMonthMark = '\x01';

const char* const kDefaults[] = {
    "dd\"-\"mm\"-\"yyyy", "dd\"-\"mm\"-\"yy", "yyyy\"-\"mm\"-\"dd", "yy\"-\"mm\"-\"dd", "d \"mmmm\" yyyy",
    "hh\":\"nn\":\"ss",    "hh\":\"nn",        "h\":\"nn ampm",      "d\".\" \"mmmm\" yyyy, hh\":\"nn\":\"ss",
    "dd\"/\"mm\"/\"yyyy", "dd\"/\"mm\"/\"yy", "yyyy\"/\"mm\"/\"dd", "yy\"/\"mm\"/\"dd", "unixtimestamp"};

// Written in the interface language, as the other words of an inserted date are.
const char* const kMonthsGenitive[] = {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca",
                                       "lipca", "sierpnia", "września", "października", "listopada", "grudnia"};

std::string Padded(int n, int width) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*d", width, n);
    return buffer;
}

size_t Run(const AnsiString& s, size_t i, char c) {
    size_t n = 0;
    while (i + n < s.size() && std::tolower(static_cast<unsigned char>(s[i + n])) == c) ++n;
    return n;
}

bool StartsWithNoCase(const AnsiString& s, size_t i, std::string_view word) {
    if (s.size() - i < word.size()) return false;
    for (size_t k = 0; k < word.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(s[i + k])) != word[k]) return false;
    return true;
}

AnsiString Ansi(const QString& text) { return platform::QStringToAnsi(text); }

// The first character of a locale format that is not a letter or a quote.
QString SeparatorOf(const QString& format, const char* fallback) {
    for (const QChar c : format)
        if (!c.isLetter() && c != '\'' && !c.isSpace()) return QString(c);
    return QString::fromLatin1(fallback);
}

// A time format of the locale without its zone.
QString TimeFormatWithoutZone(const QLocale& locale, QLocale::FormatType type) {
    QString format = locale.timeFormat(type);
    format.remove('t');
    return format.trimmed();
}

} // namespace

AnsiString TInsertDateTemplates::GetTemplate(int index) const {
    return index >= 0 && index < Count() ? templates_[static_cast<size_t>(index)] : AnsiString();
}

void TInsertDateTemplates::AddTemplate(const AnsiString& pattern) { templates_.push_back(pattern); }

bool TInsertDateTemplates::DelTemplate(int index) {
    if (index < 0 || index >= Count()) return false;
    templates_.erase(templates_.begin() + index);
    return true;
}

bool TInsertDateTemplates::ReplaceFormat(int index, const AnsiString& pattern) {
    if (index < 0 || index >= Count()) return false;
    templates_[static_cast<size_t>(index)] = pattern;
    return true;
}

void TInsertDateTemplates::SetDefaults() {
    if (!templates_.empty()) return;
    for (const char* pattern : kDefaults) templates_.push_back(pattern);
}

void TInsertDateTemplates::LoadTemplates() {
    templates_.clear();
    for (const AnsiString& pattern : foundation::ReadSettingNumberedList(kSection, "DateTimeTpl_", 0))
        if (!pattern.empty()) templates_.push_back(pattern);
    // Only a list that was saved carries the marker: without it the defaults come back.
    if (foundation::ReadSettingString(kSection, kSentinel, "") != " ") {
        SetDefaults();
        SaveTemplates();
    }
}

void TInsertDateTemplates::SaveTemplates() const {
    foundation::WriteSettingsAtomically([this] {
        foundation::WriteSettingString(kSection, kSentinel, " ");
        foundation::WriteSettingNumberedList(kSection, "DateTimeTpl_", templates_, 0);
    });
}

AnsiString TInsertDateTemplates::GetDateForTemplate(int index, const QDateTime& moment) const {
    if (index < 0 || index >= Count()) return {};
    return FormatDateTemplate(templates_[static_cast<size_t>(index)], moment);
}

TInsertDateTemplates& DateTemplates() {
    static TInsertDateTemplates templates = [] {
        TInsertDateTemplates t;
        t.LoadTemplates();
        return t;
    }();
    return templates;
}

AnsiString FormatDateTemplate(const AnsiString& pattern, const QDateTime& moment) {
    return FormatDateTemplate(pattern, moment, QLocale::system());
}

AnsiString FormatDateTemplate(const AnsiString& source, const QDateTime& moment, const QLocale& locale) {
    if (source.find("unixtimestamp") != AnsiString::npos) {
        // A local time is counted from the epoch in UTC.
        const qint64 ms = moment.isValid() ? moment.toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
        return std::to_string(static_cast<long long>(std::llround(static_cast<double>(ms) / 1000.0)));
    }
    const QDateTime x = moment.isValid() ? moment : QDateTime::currentDateTime();
    const QDate date = x.date();
    const QTime time = x.time();
    AnsiString pattern = source;
    const bool monthMarker = pattern.find("mmmm") != AnsiString::npos;
    if (monthMarker) {
        // Every marker, in any letter case, quoted or not, is where the month's name goes: a
        // character no pattern letter reads stands in for it while the rest is formatted.
        AnsiString replaced;
        for (size_t i = 0; i < pattern.size();) {
            if (StartsWithNoCase(pattern, i, "mmmm")) {
                replaced += kMonthMark;
                i += 4;
            } else {
                replaced += pattern[i++];
            }
        }
        pattern = replaced;
    }
    const bool twelve = [&] {
        for (size_t i = 0; i + 4 <= pattern.size(); ++i)
            if (StartsWithNoCase(pattern, i, "ampm") || StartsWithNoCase(pattern, i, "am/pm") ||
                StartsWithNoCase(pattern, i, "a/p"))
                return true;
        return false;
    }();
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"' || c == '\'') {
            const size_t end = pattern.find(c, i + 1);
            out += pattern.substr(i + 1, (end == AnsiString::npos ? pattern.size() : end) - i - 1);
            i = end == AnsiString::npos ? pattern.size() : end + 1;
            continue;
        }
        if (StartsWithNoCase(pattern, i, "ampm")) {
            out += Ansi(time.hour() < 12 ? locale.amText() : locale.pmText());
            i += 4;
            continue;
        }
        if (StartsWithNoCase(pattern, i, "am/pm")) {
            const bool upper = c == 'A';
            out += time.hour() < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        if (StartsWithNoCase(pattern, i, "a/p")) {
            const bool upper = c == 'A';
            out += time.hour() < 12 ? (upper ? "A" : "a") : (upper ? "P" : "p");
            i += 3;
            continue;
        }
        if (c == '/') {
            out += Ansi(SeparatorOf(locale.dateFormat(QLocale::ShortFormat), "/"));
            ++i;
            continue;
        }
        if (c == ':') {
            out += Ansi(SeparatorOf(locale.timeFormat(QLocale::ShortFormat), ":"));
            ++i;
            continue;
        }
        const size_t n = Run(pattern, i, lower);
        switch (lower) {
        case 'c':
            out += Ansi(locale.toString(date, QLocale::ShortFormat));
            if (time != QTime(0, 0)) out += " " + Ansi(locale.toString(time, TimeFormatWithoutZone(locale, QLocale::LongFormat)));
            afterHour = false;
            i += 1;
            continue;
        case 'd':
            if (n >= 6) out += Ansi(locale.toString(date, QLocale::LongFormat));
            else if (n == 5) out += Ansi(locale.toString(date, QLocale::ShortFormat));
            else if (n == 4) out += Ansi(locale.dayName(date.dayOfWeek(), QLocale::LongFormat));
            else if (n == 3) out += Ansi(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat));
            else out += n == 2 ? Padded(date.day(), 2) : std::to_string(date.day());
            afterHour = false;
            break;
        case 'm':
            if (afterHour && n <= 2) out += n == 2 ? Padded(time.minute(), 2) : std::to_string(time.minute());
            else if (n >= 4) out += Ansi(locale.standaloneMonthName(date.month(), QLocale::LongFormat));
            else if (n == 3) out += Ansi(locale.standaloneMonthName(date.month(), QLocale::ShortFormat));
            else out += n == 2 ? Padded(date.month(), 2) : std::to_string(date.month());
            afterHour = false;
            break;
        case 'y':
            out += n >= 3 ? Padded(date.year(), 4) : Padded(date.year() % 100, 2);
            afterHour = false;
            break;
        case 'h': {
            int hour = time.hour();
            if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += n >= 2 ? Padded(hour, 2) : std::to_string(hour);
            afterHour = true;
            break;
        }
        case 'n':
            out += n >= 2 ? Padded(time.minute(), 2) : std::to_string(time.minute());
            afterHour = false;
            break;
        case 's':
            out += n >= 2 ? Padded(time.second(), 2) : std::to_string(time.second());
            afterHour = false;
            break;
        case 'z':
            out += n >= 3 ? Padded(time.msec(), 3) : std::to_string(time.msec());
            afterHour = false;
            break;
        case 't':
            out += Ansi(locale.toString(time, n >= 2 ? TimeFormatWithoutZone(locale, QLocale::LongFormat)
                                                     : TimeFormatWithoutZone(locale, QLocale::ShortFormat)));
            afterHour = false;
            break;
        default:
            out.append(n, c);
            break;
        }
        i += n;
    }
    if (monthMarker)
        out = language::ReplaceAll(out, std::string_view(&kMonthMark, 1),
                                   Ansi(QCoreApplication::translate("Vorlan", kMonthsGenitive[date.month() - 1])));
    return out;
}

} // namespace dialogs
