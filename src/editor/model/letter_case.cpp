// Letter case of program text (see letter_case.h).
#include "editor/model/letter_case.h"

#include <array>

#include <QChar>
#include <QString>

#include "editor/model/memo_source.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

// The case pairs of the ANSI code page, made again when the page changes.
struct TPageCase {
    // The tables belong to this page; the 0 here makes a thread's first call fill them, unless the
    // page in use is itself 0.
    int page = 0;
    std::array<char, 256> upper{}, lower{};
    std::array<bool, 256> letter{};
};

// Each thread fills and reads a table of its own, so no lock is needed. The reference returned is
// to that one table, which a later call on the same thread refills once the page has changed.
const TPageCase& PageCase() {
    thread_local TPageCase table;
    const int page = platform::AnsiCodePage();
    if (table.page == page) return table;
    table.page = page;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        // Every byte starts as its own upper and lower case, so one that does not decode to a
        // single UTF-16 unit, or whose other case does not come back as one byte, is left
        // unchanged by a case change.
        table.upper[b] = table.lower[b] = c;
        table.letter[b] = false;
        const std::u16string one = platform::AnsiToUtf16(std::string_view(&c, 1), page);
        if (one.size() != 1) continue;
        table.letter[b] = QChar::isLetter(one[0]);
        for (const bool up : {true, false}) {
            const char16_t other = up ? QChar::toUpper(one[0]) : QChar::toLower(one[0]);
            const std::string back = platform::Utf16ToAnsi(std::u16string(1, other), page);
            if (back.size() == 1) (up ? table.upper : table.lower)[b] = back[0];
        }
    }
    return table;
}

// A byte whose two cases are equal, such as '1', passes both tests and comes back as it was; 'a'
// equals its lower case only and gives 'A'.
char ToggledByte(char c) {
    const char upper = ByteInCase(c, true);
    const char lower = ByteInCase(c, false);
    if (c == upper && c != lower) return lower;
    if (c == lower && c != upper) return upper;
    return c;
}

} // namespace

char ByteInCase(char c, bool upper) {
    const TPageCase& table = PageCase();
    // Without the cast, a byte from 0x80 up would be a negative index where char is signed.
    return (upper ? table.upper : table.lower)[static_cast<unsigned char>(c)];
}

bool ByteIsLetter(char c) { return PageCase().letter[static_cast<unsigned char>(c)]; }

std::string StandInInCase(std::string_view standIn, bool upper) {
    char32_t value = 0;
    if (platform::ParseCharReference(standIn, 0, value) != standIn.size()) return std::string(standIn);
    const char32_t changed = upper ? QChar::toUpper(value) : QChar::toLower(value);
    // A character without the other case keeps its reference exactly as spelled.
    if (changed == value) return std::string(standIn);
    return platform::QStringToAnsi(QString::fromUcs4(&changed, 1));
}

size_t StandInAt(std::string_view text, size_t at, const TLiteralTest& literal) {
    if (at >= text.size() || text[at] != '&') return 0;
    const int length = CharacterReferenceAt(text, at);
    return length > 0 && !(literal && literal(at)) ? static_cast<size_t>(length) : 0;
}

std::string TextInCase(std::string_view text, TLetterCase form, const TLiteralTest& literal,
                       const std::function<bool(char)>& isBreak) {
    std::string out;
    out.reserve(text.size());
    bool wordStart = true;
    for (size_t i = 0; i < text.size();) {
        const int reference = text[i] == '&' ? CharacterReferenceAt(text, i) : 0;
        // Asked with the offset in `text`, not in `out`, whose length may already differ.
        if (reference > 0 && literal && literal(i)) {
            // Held as text: a reference, not a letter, and kept as written.
            out.append(text, i, static_cast<size_t>(reference));
            wordStart = false;
            i += static_cast<size_t>(reference);
            continue;
        }
        if (const size_t n = StandInAt(text, i, literal)) {
            const std::string_view standIn = text.substr(i, n);
            bool upper = false;
            switch (form) {
            case TLetterCase::Lower: break;
            case TLetterCase::Upper: upper = true; break;
            case TLetterCase::Title: upper = wordStart; break;
            case TLetterCase::Toggle: {
                char32_t value = 0;
                platform::ParseCharReference(standIn, 0, value);
                // Read from the character itself, since the reference's own letters and digits say
                // nothing of its case.
                upper = !QChar::isUpper(value);
                break;
            }
            }
            out += StandInInCase(standIn, upper);
            wordStart = false;
            i += n;
            continue;
        }
        const char c = text[i];
        switch (form) {
        case TLetterCase::Lower: out += ByteInCase(c, false); break;
        case TLetterCase::Upper: out += ByteInCase(c, true); break;
        case TLetterCase::Toggle: out += ToggledByte(c); break;
        case TLetterCase::Title:
            out += ByteInCase(c, wordStart);
            // With a space as break, "ab cd" gives "Ab Cd"; with no `isBreak`, only the first
            // character of the text can be raised.
            wordStart = isBreak && isBreak(c);
            break;
        }
        ++i;
    }
    return out;
}

} // namespace editor
