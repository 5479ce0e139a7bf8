// Escaping and small text conversions.
#include "foundation/escaping.h"

#include <string>

#include "foundation/text_replace.h"

namespace foundation {

// Works one character at a time, so the "&" of an entity just written is never escaped again. Line
// breaks pass through; the functions that turn them into tags go through EscapeHtml instead.
std::string EscapeHtmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

namespace {

// The decimal codes of CR and LF between percent signs. Both directions share this constant;
// changing it would leave values stored with the old text undecoded.
constexpr std::string_view kCrLfPlaceholder = "%1310%";

// The replacement edits its argument in place, hence the copy. Case counts and every occurrence is
// replaced.
AnsiString ReplaceExact(std::string_view text, std::string_view pattern, std::string_view replacement) {
    AnsiString copy(text);
    ReplaceTextWithOptions(copy, pattern, replacement, kReplaceMatchCase | kReplaceAll);
    return copy;
}

// Unlike EscapeHtmlText it leaves the double quote alone, so the result suits text between tags,
// not a quoted attribute value.
void AppendHtmlEscaped(AnsiString& out, char c) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    default: out += c; break;
    }
}

// Escapes the text; `keepReference` says whether the "&" at an index stays as it is.
template <typename KeepReference>
AnsiString EscapeHtml(std::string_view text, KeepReference keepReference) {
    AnsiString out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            out += "<BR>";
            // CR LF counts as one break: "a\r\n\r\nb" gives two "<BR>", not four.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (c == '&' && keepReference(i)) {
            out += c;
        } else {
            AppendHtmlEscaped(out, c);
        }
    }
    return out;
}

// Red is the lowest byte. The masks also drop the top byte and the sign bits that a shift of a
// negative value brings in.
int Red(std::int32_t colour) { return colour & 0xFF; }
int Green(std::int32_t colour) { return (colour >> 8) & 0xFF; }
int Blue(std::int32_t colour) { return (colour >> 16) & 0xFF; }

} // namespace

AnsiString EncodeCrLf(std::string_view text) { return ReplaceExact(text, "\r\n", kCrLfPlaceholder); }
AnsiString DecodeCrLf(std::string_view text) { return ReplaceExact(text, kCrLfPlaceholder, "\r\n"); }
AnsiString EncodePresetText(std::string_view text) { return EncodeCrLf(text); }
AnsiString DecodePresetText(std::string_view text) { return DecodeCrLf(text); }

AnsiString EscapeInfoValue(std::string_view text) {
    AnsiString out;
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '/') {
            // Doubling keeps a literal "/n" apart from an escaped line break: it is written "//n"
            // and read back as "/n".
            out += "//";
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            // Only the pair is escaped; a lone CR or LF falls through to the last branch and is
            // stored as it is.
            out += "/n";
            ++i;
        } else if (c == '\'') {
            out += "/p";
        } else if (c == '"') {
            out += "/q";
        } else {
            out += c;
        }
    }
    return out;
}

AnsiString UnescapeInfoValue(std::string_view text) {
    AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A "/" at the very end has nothing to combine with and is kept.
        if (c != '/' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1]) {
        // The "/" goes and the next character is passed over: "//n" is "/n".
        case '/': out += '/'; ++i; break;
        // Accepted when reading although EscapeInfoValue writes a quote as "/q".
        case '"': out += '"'; ++i; break;
        case 'n': out += "\r\n"; ++i; break;
        case 'p': out += '\''; ++i; break;
        case 'q': out += '"'; ++i; break;
        // An unknown pair keeps its "/"; the index is not moved, so the next round copies the
        // character after it: "/x" stays "/x".
        default: out += c; break;
        }
    }
    return out;
}

AnsiString EscapeHtmlWithBreaks(std::string_view text) {
    return EscapeHtml(text, [](size_t) { return false; });
}

AnsiString EscapeHtmlWithXhtmlBreaks(std::string_view text) {
    // Replacing afterwards touches only the generated breaks: a "<BR>" in the source text has
    // already become "&lt;BR&gt;".
    return ReplaceExact(EscapeHtmlWithBreaks(text), "<BR>", "<br/>");
}

AnsiString EscapeHtmlKeepNumericEntities(std::string_view text) {
    return EscapeHtml(text, [text](size_t i) {
        if (i + 1 >= text.size() || text[i + 1] != '#') return false;
        // For "&#260;" the scan stops at the ";" and the "&" is kept. "&#260" without it, or the
        // hexadecimal "&#x41;", has its "&" escaped.
        size_t k = i + 2;
        while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
        return k < text.size() && text[k] == ';';
    });
}

AnsiString ShortenHexColor(std::string_view colour) {
    // The "#" is optional and the result follows the input: "FFCC00" gives "FC0". The pairs are
    // compared as characters, so "fF" is not a pair.
    const bool hash = !colour.empty() && colour.front() == '#';
    const std::string_view digits = hash ? colour.substr(1) : colour;
    // Only a six-digit colour is shortened: dropping what follows (an alpha pair) would
    // change the colour.
    if (digits.size() != 6 || digits[0] != digits[1] || digits[2] != digits[3] || digits[4] != digits[5])
        return AnsiString(colour);
    AnsiString out = hash ? "#" : "";
    out += digits[0];
    out += digits[2];
    out += digits[4];
    return out;
}

// The weights add up to 10, so white gives 2550 / 10 = 255; pure red gives 765 / 10 = 76, rounded
// down.
int GetColorBrightness(std::int32_t colour) { return (3 * Red(colour) + 6 * Green(colour) + Blue(colour)) / 10; }

int GetColorGrayLevel(std::int32_t colour) { return (Red(colour) + Green(colour) + Blue(colour)) / 3; }

AnsiString SelectPluralForm(long long number, std::string_view one, std::string_view few, std::string_view many) {
    // 1 plik, 2 pliki, 5 plików, 21 plików, 22 pliki, 112 plików.
    if (number == 1) return AnsiString(one);
    // The remainder of a negative number is negative in C++, so the last digits are taken from the
    // absolute value: -2 gives `few`. -1 is not caught by the test for 1 and gives `many`.
    const long long n = number < 0 ? -number : number;
    const long long last = n % 10, lastTwo = n % 100;
    return AnsiString(last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14) ? few : many);
}

AnsiString CountText(long long number, std::string_view one, std::string_view few, std::string_view many) {
    AnsiString text = SelectPluralForm(number, one, few, many);
    const std::string digits = std::to_string(number);
    // The search goes on behind the inserted digits, whose length differs from that of "%1": with
    // 12, "%1/%1" becomes "12/%1", then "12/12".
    for (size_t at = text.find("%1"); at != AnsiString::npos; at = text.find("%1", at + digits.size()))
        text.replace(at, 2, digits);
    return text;
}

} // namespace foundation
