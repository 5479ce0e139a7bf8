// TStandIns: the rule that keeps the stand-in of a character whole in every search and
// replace. A character the ANSI code page cannot hold lives in the text as one reference
// "&#N;" that the decoder wrote: one character of the file, so a match never begins or ends
// inside it, while a search text that covers whole stand-ins finds them. A reference the file
// held as text (or the user typed out) is text like any other.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace documents {

class TStandIns {
public:
    // Answers whether the reference that starts at this offset of the text searched is text
    // rather than a stand-in.
    using TLiteralTest = std::function<bool(size_t referenceStart)>;

    // Every reference to a character outside the code page is a stand-in, except those
    // `literal` answers for (none without it).
    TStandIns() = default;
    explicit TStandIns(TLiteralTest literal) : literal_(std::move(literal)) {}
    // A text in which every reference is text (bytes read as they are, undecoded).
    static TStandIns None();

    // Whether the place between text[at - 1] and text[at] lies inside a stand-in.
    bool Splits(std::string_view text, size_t at) const;
    // Whether a match may cover [start, start + length) of the text.
    bool Allows(std::string_view text, size_t start, size_t length) const {
        return !Splits(text, start) && (length == 0 || !Splits(text, start + length));
    }
    // The same rule over a part of a text that starts `offset` characters into it.
    TStandIns Shifted(size_t offset) const;
    // Whether a stand-in starts at text[start] (its character in `character`).
    bool IsStandInAt(std::string_view text, size_t start, char32_t* character = nullptr) const;
    // Whether the characters around text[pos, pos + length) leave it a whole word: neither
    // neighbour is a letter or digit, a stand-in's character counted, not its '&' or ';'.
    bool IsWholeWordAt(std::string_view text, size_t pos, size_t length) const {
        return !WordCharacterBefore(text, pos) && !WordCharacterAt(text, pos + length);
    }
    // Whether the character that ends at `at` (starts at `at`) is a letter or digit.
    bool WordCharacterBefore(std::string_view text, size_t at) const;
    bool WordCharacterAt(std::string_view text, size_t at) const;

private:
    bool none_ = false;
    TLiteralTest literal_;
};

// Whether the character a stand-in holds counts as a letter or digit of a word (\w, \b and
// whole words all read it so).
bool StandInIsWordCharacter(char32_t character);

// A literal test for a text whose literal references a marked copy of it (made by
// `makeMarked` when first asked, the same length) holds with something else than their '&'.
TStandIns::TLiteralTest LiteralsMarkedIn(std::function<std::string()> makeMarked);

} // namespace documents
