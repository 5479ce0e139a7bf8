// TStandInMask: the stand-ins of characters outside the ANSI code page ("&#N;" in the text)
// hidden as one word while a formatter, compressor or checker reads the text, so that none
// of them takes the "&", "#" or ";" of a stand-in for its own punctuation.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

// Each such reference keeps its length and its digits: "&" and "#" become the opening byte
// and ";" the closing byte, two bytes the text does not hold, above 0x7F and without letter
// case (a name character to every reader, unchanged by any case change). A reference the
// file held as text reads the same way (its bytes come back as they were). Positions in the
// masked text are those of the text.
class TStandInMask {
public:
    // Masks the text in place.
    explicit TStandInMask(AnsiString& text);
    // Whether anything was masked.
    bool Active() const { return open_ != 0; }
    // The references back in a text made from the masked one (or in a message quoting it).
    void Restore(AnsiString& text) const;
    AnsiString Restored(std::string_view text) const;

private:
    char open_ = 0;
    char close_ = 0;
};

// Runs `change` over the masked text and restores the result; answers what `change` answers.
template <typename Change>
auto WithStandInsMasked(AnsiString& text, Change&& change) {
    const TStandInMask mask(text);
    auto result = change(text);
    mask.Restore(text);
    return result;
}

} // namespace tools
