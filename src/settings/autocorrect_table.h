// The replacement table of the auto-correction as the spelling page edits it: the lines
// "word=replacement" of Settings/AutoCorrect/autocorr.dat in the user data folder (the
// text after the first "=" is the replacement; lines without "=" are not rows).
#pragma once

#include <optional>
#include <vector>

#include "foundation/ansi_string.h"

namespace settings {

using foundation::AnsiString;

struct TReplaceRow {
    AnsiString word;
    AnsiString replacement;
    bool operator==(const TReplaceRow&) const = default;
};

AnsiString AutoCorrectFile();
// A missing file is an empty table.
std::vector<TReplaceRow> LoadReplaceRows();
// The table becomes the rows (rows without a replacement left out), written whole.
void SaveReplaceRows(const std::vector<TReplaceRow>& rows);
// The row holding the word (letter case ignored), other than `except`.
std::optional<size_t> FindReplaceWord(const std::vector<TReplaceRow>& rows, const AnsiString& word,
                                      std::optional<size_t> except = std::nullopt);

} // namespace settings
