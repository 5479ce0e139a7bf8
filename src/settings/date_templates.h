// The date and time templates of the date menu (TInsertDateTemplates): an ordered list of
// patterns kept under the key DateTimeTemplates ("<empty>" marks a list that exists, even
// empty; DateTimeTpl_0.. hold the patterns), and the formatting of the current time by one.
//
// Patterns: d dd m mm mmm mmmm yy yyyy h hh n nn s ss ampm (m after an hour is minutes);
// text in double or single quotes is copied, except that "mmmm" inside quotes is the
// month's name in the genitive; a pattern holding "unixtimestamp" gives the seconds since
// 1970-01-01 UTC instead.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

class TInsertDateTemplates {
public:
    int Count() const { return static_cast<int>(templates_.size()); }
    AnsiString GetTemplate(int index) const;
    void AddTemplate(const AnsiString& pattern);
    bool DelTemplate(int index);
    bool ReplaceFormat(int index, const AnsiString& pattern);
    void Clear() { templates_.clear(); }
    void SetDefaults();
    // From the store; without the key (the first start) the defaults.
    void LoadTemplates();
    void SaveTemplates() const;
    const std::vector<AnsiString>& Templates() const { return templates_; }

private:
    std::vector<AnsiString> templates_;
};

// The program's one list, loaded on first use.
TInsertDateTemplates& DateTemplates();

// The text of a pattern for a moment (local time); UTF-8 month names become program text.
AnsiString FormatDateTemplate(const AnsiString& pattern, std::time_t moment);

} // namespace settings
