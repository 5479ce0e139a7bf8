#include "settings/date_templates.h"

#include <cctype>
#include <cstdio>

#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace settings {

namespace {

constexpr const char* kSection = "DateTimeTemplates";
constexpr const char* kSentinel = "<empty>";

const char* const kDefaults[] = {
    "dd\"-\"mm\"-\"yyyy", "dd\"-\"mm\"-\"yy", "yyyy\"-\"mm\"-\"dd", "yy\"-\"mm\"-\"dd", "d \"mmmm\" yyyy",
    "hh\":\"nn\":\"ss",    "hh\":\"nn",        "hampm\":\"nn",       "d\".\" \"mmmm\" yyyy, hh\":\"nn\":\"ss",
    "dd\"/\"mm\"/\"yyyy", "dd\"/\"mm\"/\"yy", "yyyy\"/\"mm\"/\"dd", "yy\"/\"mm\"/\"dd", "unixtimestamp"};

const char* const kMonths[] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
                               "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
const char* const kMonthsGenitive[] = {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca",
                                       "lipca", "sierpnia", "września", "października", "listopada", "grudnia"};
const char* const kMonthsShort[] = {"sty", "lut", "mar", "kwi", "maj", "cze", "lip", "sie", "wrz", "paź", "lis", "gru"};

std::string Two(int n) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", n);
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
    templates_.clear();
    for (const char* pattern : kDefaults) templates_.push_back(pattern);
}

void TInsertDateTemplates::LoadTemplates() {
    if (!foundation::SettingValueExists(kSection, kSentinel)) {
        SetDefaults();
        return;
    }
    templates_ = foundation::ReadSettingNumberedList(kSection, "DateTimeTpl_", 0);
}

void TInsertDateTemplates::SaveTemplates() const {
    foundation::WriteSettingsAtomically([this] {
        foundation::WriteSettingString(kSection, kSentinel, " ");
        foundation::WriteSettingNumberedList(kSection, "DateTimeTpl_", templates_, 0);
    });
}

TInsertDateTemplates& DateTemplates() {
    static TInsertDateTemplates templates = [] {
        TInsertDateTemplates t;
        t.LoadTemplates();
        return t;
    }();
    return templates;
}

AnsiString FormatDateTemplate(const AnsiString& pattern, std::time_t moment) {
    if (pattern.find("unixtimestamp") != AnsiString::npos) return std::to_string(static_cast<long long>(moment));
    std::tm t{};
    localtime_r(&moment, &t);
    const bool twelve = [&] {
        for (size_t i = 0; i + 4 <= pattern.size(); ++i)
            if (StartsWithNoCase(pattern, i, "ampm")) return true;
        return false;
    }();
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (c == '"' || c == '\'') {
            const size_t end = pattern.find(c, i + 1);
            const std::string text = pattern.substr(i + 1, (end == AnsiString::npos ? pattern.size() : end) - i - 1);
            out += text == "mmmm" ? platform::Utf8ToAnsi(kMonthsGenitive[t.tm_mon]) : text;
            i = end == AnsiString::npos ? pattern.size() : end + 1;
            continue;
        }
        if (StartsWithNoCase(pattern, i, "ampm")) {
            out += t.tm_hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        const size_t n = Run(pattern, i, lower);
        switch (lower) {
        case 'd':
            out += n >= 2 ? Two(t.tm_mday) : std::to_string(t.tm_mday);
            afterHour = false;
            break;
        case 'm':
            if (afterHour && n <= 2) out += n == 2 ? Two(t.tm_min) : std::to_string(t.tm_min);
            else if (n >= 4) out += platform::Utf8ToAnsi(kMonths[t.tm_mon]);
            else if (n == 3) out += platform::Utf8ToAnsi(kMonthsShort[t.tm_mon]);
            else out += n == 2 ? Two(t.tm_mon + 1) : std::to_string(t.tm_mon + 1);
            afterHour = false;
            break;
        case 'y':
            out += n >= 3 ? std::to_string(t.tm_year + 1900) : Two((t.tm_year + 1900) % 100);
            afterHour = false;
            break;
        case 'h': {
            int hour = t.tm_hour;
            if (twelve) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += n >= 2 ? Two(hour) : std::to_string(hour);
            afterHour = true;
            break;
        }
        case 'n':
            out += n >= 2 ? Two(t.tm_min) : std::to_string(t.tm_min);
            afterHour = false;
            break;
        case 's':
            out += n >= 2 ? Two(t.tm_sec) : std::to_string(t.tm_sec);
            afterHour = false;
            break;
        default:
            out.append(n, c);
            break;
        }
        i += n;
    }
    return out;
}

} // namespace settings
