// Polish typography: short words bound to the next one with "&nbsp;", typographic quotes
// and dashes as character references, no white space before punctuation. Text inside
// tags, PHP blocks, scripts, style sheets and comments (and optionally tables) is left alone.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

struct TTypographyCategories {
    bool Conjunctions = true;
    bool Abbreviations = true;
    bool Numbers = true;
    bool Letters = true;
    bool Titles = true;
    bool FormsOfAddress = true;
    bool Other = false;
    std::vector<AnsiString> OtherWords;  // program text, sorted by the caller
};

// The words of the chosen categories in order, as program text.
std::vector<AnsiString> BuildTypographyWordList(const TTypographyCategories& categories);

struct TTypographyOptions {
    bool TypographicChars = false;
    bool SpacesBeforePunctuation = false;
    bool OmitTables = false;
};

// Each rule takes time in proportion to the text.
// 1-based position inside a tag, comment, PHP block, SCRIPT or STYLE element (or a table
// when omitTables), where no rule changes anything.
bool IsProtectedPosition(std::string_view text, int pos, bool omitTables);
void BindWordToNext(AnsiString& text, std::string_view word, std::string_view delimiter, bool omitTables);
void ReplaceOutsideMarkup(AnsiString& text, std::string_view what, std::string_view with, bool omitTables);
// False (the text unchanged) when `stopped` answers true between its passes.
bool ConvertTypographicChars(AnsiString& text, bool omitTables, const std::function<bool()>& stopped = {});
void RemoveSpacesBeforePunctuation(AnsiString& text, bool omitTables);

// Corrects the text in place. `stopped` is asked after each word (and may let the user
// interface run); when it answers true the text stays as it was and the result is false.
bool CorrectTypography(AnsiString& text, const std::vector<AnsiString>& words, const TTypographyOptions& options,
                       const std::function<bool()>& stopped = {});

} // namespace tools
