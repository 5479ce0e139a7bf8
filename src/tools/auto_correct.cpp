// Auto-correction.
#include "tools/auto_correct.h"

#include <QChar>

#include <array>

#include "foundation/files.h"
#include "language/lang_text.h"
#include "platform/ansi_text.h"
#include "foundation/global_options.h"
#include "foundation/str_search.h"

namespace tools {

namespace {

// Digits and blanks are the same in upper and lower case, so AutoCorrectWord has to rule them out
// by itself before it takes the first two characters for capitals.
bool DigitOrBlank(char c) { return c == ' ' || (c >= '0' && c <= '9'); }

} // namespace

void TAutoCorrect::LoadTable(const AnsiString& fileName) {
    // The name is stored before the read, so SaveTable has a file to write to even when this load
    // fails.
    fileName_ = fileName;
    Lines.clear();
    AnsiString text;
    try {
        text = foundation::LoadFileToString(fileName);
    } catch (const std::exception&) {
        return;
    }
    Lines = language::SplitLines(text);
}

void TAutoCorrect::SaveTable() const {
    // A table that was never given a file name has nowhere to go and is not written.
    if (fileName_.empty()) return;
    AnsiString text;
    for (const AnsiString& line : Lines) text += line + "\r\n";
    if (foundation::IsFileReadOnly(fileName_)) foundation::ClearReadOnlyAttr(fileName_);
    try {
        foundation::SaveStringToFile(fileName_, text, false);
    } catch (const std::exception&) {
    }
}

const AnsiString* TAutoCorrect::Find(std::string_view word) const {
    const AnsiString key = language::LowerText(word);
    for (const AnsiString& line : Lines) {
        const size_t eq = line.find('=');
        if (eq == AnsiString::npos) continue;
        if (language::LowerText(std::string_view(line).substr(0, eq)) != key) continue;
        // The text after the first "=" is copied whole, so "a=b=c" turns "a" into "b=c". The copy
        // lives in a one-element buffer of the table, and the next match overwrites what the
        // returned pointer shows.
        replacements_.assign(1, line.substr(eq + 1));
        return &replacements_[0];
    }
    return nullptr;
}

TAutoCorrect& AutoCorrectTable() {
    static TAutoCorrect table;
    return table;
}

bool AutoCorrectWord(AnsiString& word) {
    return AutoCorrectWord(word, AutoCorrectTable(), foundation::AutoCorrect_Wersaliki, foundation::AutoCorrect_UseReplaceTable);
}

bool AutoCorrectWord(AnsiString& word, const TAutoCorrect& table, bool twoCapitals, bool replaceTable) {
    if (word.empty()) return false;
    bool changed = false;
    // "THe" splits into "TH" and "he" and becomes "The". "THE" stays because its rest is not lower
    // case, and a two-letter word is too short to judge.
    if (twoCapitals && word.size() >= 3) {
        const std::string_view head(word.data(), 2);
        const std::string_view rest(word.data() + 2, word.size() - 2);
        if (language::UpperText(head) == head && language::LowerText(rest) == rest && !DigitOrBlank(word[0]) && !DigitOrBlank(word[1])) {
            const char lowered = foundation::LowCaseChar(word[1]);
            changed = lowered != word[1];
            word[1] = lowered;
        }
    }
    if (!replaceTable) return changed;
    // The search ignores case, but the capitals fix above still matters: "THe" is "The" by now and
    // so gets a capitalised replacement.
    const AnsiString* found = table.Find(word);
    // A line such as "word=" has an empty replacement and counts as no match, so the typed word is
    // not deleted.
    if (!found || found->empty()) return changed;
    AnsiString replacement;
    // The typed case decides and the table's own case is dropped: with "teh=the", "TEH" gives
    // "THE", "Teh" gives "The" and "tEh" gives "the". A single capital letter meets this first
    // test, so its whole replacement is upper case.
    if (language::UpperText(word) == word) {
        replacement = language::UpperText(*found);
    } else if (word == language::UpperText(word.substr(0, 1)) + language::LowerText(std::string_view(word).substr(1))) {
        replacement = language::UpperText(found->substr(0, 1)) + language::LowerText(std::string_view(*found).substr(1));
    } else {
        replacement = language::LowerText(*found);
    }
    word = replacement;
    return true;
}

size_t WordStartBefore(std::string_view line, size_t column) {
    // The table is built once, on the first call, by decoding each byte on its own; byte 0 stays a
    // non-letter.
    static const std::array<bool, 256> letters = [] {
        std::array<bool, 256> t{};
        for (int b = 1; b < 256; ++b) {
            const std::u16string u = platform::AnsiToUtf16(std::string(1, static_cast<char>(b)));
            t[static_cast<size_t>(b)] = u.size() == 1 && QChar(u[0]).isLetterOrNumber();
        }
        return t;
    }();
    // A caret beyond the end of the line counts as standing at the end.
    column = std::min(column, line.size());
    size_t start = column;
    while (start > 0 && letters[static_cast<unsigned char>(line[start - 1])]) --start;
    return start;
}

bool EndsWord(char16_t typed) {
    const QChar c(typed);
    // The apostrophe, hyphen and underscore are punctuation to Qt, but here they do not end a
    // word.
    return c.isSpace() || (c.isPunct() && typed != u'\'' && typed != u'-' && typed != u'_') || c.isSymbol();
}

} // namespace tools
