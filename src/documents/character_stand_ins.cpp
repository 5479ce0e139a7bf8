// TStandIns: where a match may begin and end in a text that holds the stand-ins of characters.
#include "documents/character_stand_ins.h"

#include <cstring>
#include <memory>
#include <optional>

#include <QChar>

#include "editor/model/memo_source.h"
#include "foundation/source_scan.h"
#include "platform/ansi_text.h"

namespace documents {

// With none_ set, Splits and IsStandInAt answer false everywhere, so references are judged
// character by character like other text.
TStandIns TStandIns::None() {
    TStandIns rule;
    rule.none_ = true;
    return rule;
}

// Looks back for the nearest ampersand and asks whether the reference starting there reaches
// beyond this place. With a seven-character reference at 1, place 4 is inside it, while place 8,
// right behind its semicolon, is not. The two ends of the text split nothing.
bool TStandIns::Splits(std::string_view text, size_t at) const {
    if (none_ || at == 0 || at >= text.size()) return false;
    // Inside a reference the next character is '#', a digit, an 'x', a hexadecimal digit or
    // the ';': most places of a text are ruled out here.
    const char c = text[at];
    const bool referencePart = c == '#' || c == ';' || c == 'x' || c == 'X' || (c >= '0' && c <= '9') ||
                               (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!referencePart) return false;
    // The longest reference ("&#1114111;") has ten characters: its '&' is at most nine back.
    const size_t from = at > 9 ? at - 9 : 0;
    const void* amp = memrchr(text.data() + from, '&', at - from);
    if (!amp) return false;
    const size_t start = static_cast<size_t>(static_cast<const char*>(amp) - text.data());
    const int length = editor::CharacterReferenceAt(text, start);
    if (length <= 0 || start + static_cast<size_t>(length) <= at) return false;
    return !(literal_ && literal_(start));
}

// The literal test expects offsets of the whole text, so the copy adds the offset before asking
// it. Shifts add up: 10 and then 5 asks for start + 15.
TStandIns TStandIns::Shifted(size_t offset) const {
    if (none_ || !literal_ || offset == 0) return *this;
    TStandIns rule(*this);
    rule.literal_ = [literal = literal_, offset](size_t start) { return literal(start + offset); };
    return rule;
}

// The character is written only when the answer is true; otherwise the caller's variable stays as
// it was.
bool TStandIns::IsStandInAt(std::string_view text, size_t start, char32_t* character) const {
    if (none_ || start >= text.size() || text[start] != '&' || editor::CharacterReferenceAt(text, start) <= 0)
        return false;
    if (literal_ && literal_(start)) return false;
    if (character) {
        char32_t value = 0;
        platform::ParseCharReference(text, start, value);
        *character = value;
    }
    return true;
}

bool TStandIns::WordCharacterBefore(std::string_view text, size_t at) const {
    if (at == 0 || at > text.size()) return false;
    if (text[at - 1] == ';')
        if (const int n = editor::CharacterReferenceBefore(text, at); n > 0) {
            char32_t c = 0;
            if (IsStandInAt(text, at - static_cast<size_t>(n), &c)) return StandInIsWordCharacter(c);
        }
    return foundation::IsCodePageAlphaNum(text[at - 1]);
}

bool TStandIns::WordCharacterAt(std::string_view text, size_t at) const {
    if (at >= text.size()) return false;
    char32_t c = 0;
    if (text[at] == '&' && IsStandInAt(text, at, &c)) return StandInIsWordCharacter(c);
    return foundation::IsCodePageAlphaNum(text[at]);
}

bool StandInIsWordCharacter(char32_t character) { return QChar::isLetterOrNumber(character); }

TStandIns::TLiteralTest LiteralsMarkedIn(std::function<std::string()> makeMarked) {
    struct Marked {
        std::function<std::string()> make;
        std::optional<std::string> text;
    };
    // Held by a shared pointer because function objects get copied, as in Shifted: all copies then
    // use one marked text, which is made once.
    auto marked = std::make_shared<Marked>(Marked{std::move(makeMarked), std::nullopt});
    return [marked](size_t start) {
        if (!marked->text) marked->text = marked->make();
        // An offset beyond the marked text is not literal.
        return start < marked->text->size() && (*marked->text)[start] != '&';
    };
}

} // namespace documents
