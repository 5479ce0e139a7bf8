// Small text conversions (see small_conversions.h).
#include "foundation/small_conversions.h"

#include <string>

#include "foundation/str_edit.h"
#include "platform/ansi_text.h"

namespace foundation {

namespace {

// The Polish letters of the current code page and their ASCII letters, in the order
// the translation uses them. A letter the page cannot hold as one byte is left out.
struct PolishLetters {
    std::string from;
    std::string to;
};

PolishLetters PolishLettersOfCodePage() {
    static const char16_t letters[] = u"ąśćężźółńĄŚĆĘŻŹÓŁŃ";
    static const char ascii[] = "ascezzolnASCEZZOLN";
    PolishLetters p;
    for (size_t i = 0; i + 1 < std::size(letters); ++i) {
        std::string byte = platform::Utf16ToAnsi(std::u16string_view(&letters[i], 1));
        if (byte.size() != 1) continue;
        p.from += byte;
        p.to += ascii[i];
    }
    return p;
}

void TransliteratePolish(std::string& s) {
    const PolishLetters p = PolishLettersOfCodePage();
    TranslateChars(s, p.from, p.to);
}

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentChar(char c) { return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

bool IsIdentifier(std::string_view text) {
    if (text.empty() || !(IsAsciiLetter(text[0]) || text[0] == '_')) return false;
    for (char c : text)
        if (!IsIdentChar(c)) return false;
    return true;
}

// Every occurrence of c, ignoring letter case; "?" is a pattern character of the
// case-ignoring replace, so it is replaced exactly (it has no case anyway).
void ReplaceCharEverywhere(std::string& s, char c, std::string_view replacement) {
    const std::string_view old(&c, 1);
    if (c == '?')
        ReplaceSubstringsExact(s, old, replacement);
    else
        ReplaceSubstrings(s, old, replacement, true);
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

AnsiString BytesToHexText(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    AnsiString out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

AnsiString HexTextToBytes(std::string_view text, int& count) {
    AnsiString bytes(text.size() / 2, '\0');
    count = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const int hi = HexValue(text[2 * i]);
        const int lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0) break;
        bytes[i] = static_cast<char>(hi * 16 + lo);
        ++count;
    }
    return bytes;
}

AnsiString TextToIdentifier(std::string_view text) {
    std::string copy(text);
    TransliteratePolish(copy);
    if (IsIdentifier(text)) return copy;
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if (IsIdentChar(c)) continue;
        ReplaceCharEverywhere(copy, c, std::to_string(static_cast<unsigned char>(c)));
    }
    return copy;
}

AnsiString MakeAsciiName(std::string_view text, std::string_view def) {
    std::string s(text);
    TransliteratePolish(s);
    // The last character is never looked at; after a replacement the scan starts
    // again at the second character.
    size_t i = 0;
    while (i + 1 < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c > 128) {
            ReplaceCharEverywhere(s, static_cast<char>(c), "#" + std::to_string(c));
            i = 1;
            continue;
        }
        ++i;
    }
    if (s.empty()) return AnsiString(def);
    return s;
}

AnsiString AddWrapPointToPath(std::string_view path) {
    AnsiString out(path);
    if (out.size() < 4) return out;
    const size_t slash = out.rfind('/', out.size() - 4);
    if (slash != AnsiString::npos) out.insert(slash, 1, ' ');
    return out;
}

} // namespace foundation
