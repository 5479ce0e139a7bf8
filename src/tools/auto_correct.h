// Auto-correction of a finished word: two leading capitals ("THe") and the user's replace
// table (Settings/AutoCorrect/autocorr.dat: "word=replacement" lines), the replacement
// taking the letter case in which the word was typed.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

class TAutoCorrect {
public:
    // A missing or unreadable file gives an empty table, without a message.
    void LoadTable(const AnsiString& fileName);
    // Writes the table to the remembered file (made writable first); errors are ignored.
    void SaveTable() const;
    // The table's lines; a line without "=" is kept but never matches.
    std::vector<AnsiString> Lines;
    const AnsiString& FileName() const { return fileName_; }

    // The replacement of a word (case ignored, the first line wins); nullptr when none.
    const AnsiString* Find(std::string_view word) const;

private:
    AnsiString fileName_;
    mutable std::vector<AnsiString> replacements_;
};

// The program's one table (loaded at start-up from the user data folder).
TAutoCorrect& AutoCorrectTable();

// Corrects the word in place by the settings Editor/AutoCorrect_Wersaliki and
// AutoCorrect_UseReplaceTable; true when it changed it.
bool AutoCorrectWord(AnsiString& word);
bool AutoCorrectWord(AnsiString& word, const TAutoCorrect& table, bool twoCapitals, bool replaceTable);

// Where the word that ends at `column` (0-based, the caret) of the line begins; equal to
// the column when no letter stands before it.
size_t WordStartBefore(std::string_view line, size_t column);
// Whether a typed character ends a word (a blank, a punctuation mark, a line break...).
bool EndsWord(char16_t typed);

} // namespace tools
