// Screen text to ANSI text and back, keeping the references that are text.
#include "platform/ansi_literals.h"

#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace platform {

// Turns ANSI text into screen text and back while references that are themselves text survive. The
// way out records where each one starts in the ANSI bytes; the way in needs those offsets,
// ascending, to leave them undecoded.
QString AnsiToQStringKeepingLiterals(std::string_view ansi, const std::vector<size_t>& literals) {
    QString out;
    size_t from = 0;
    for (size_t at : literals) {
        char32_t value = 0;
        const size_t length = at >= from && at < ansi.size() ? ParseCharReference(ansi, at, value) : 0;
        // An offset before `from`, past the end or on no reference is skipped; its bytes are
        // decoded with the next stretch.
        if (length == 0) continue;
        out += AnsiToQStringDecodingRefs(ansi.substr(from, at - from));
        out += QString::fromLatin1(ansi.data() + at, static_cast<qsizetype>(length));
        from = at + length;
    }
    out += AnsiToQStringDecodingRefs(ansi.substr(from));
    return out;
}

std::string QStringToAnsiKeepingLiterals(const QString& text, std::vector<size_t>& literals) {
    literals.clear();
    const std::u16string_view all(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
    std::string out;
    size_t from = 0;
    for (qsizetype found = text.indexOf(QLatin1String("&#")); found >= 0 && found + 3 < text.size();
         found = text.indexOf(QLatin1String("&#"), found + 1)) {
        const auto i = static_cast<size_t>(found);
        // The longest reference, "&#x10FFFF;", has ten characters.
        std::string ascii;
        for (size_t k = i; k < all.size() && k < i + 12 && all[k] < 0x80; ++k) ascii += static_cast<char>(all[k]);
        char32_t value = 0;
        const size_t length = ParseCharReference(ascii, 0, value);
        // A reference to a character the page holds needs no mark: decoding leaves it literal
        // anyway.
        if (length == 0 || AnsiCodePageTable().EncodeChar(value) >= 0) continue;
        out += Utf16ToAnsi(all.substr(from, i - from));
        // Offsets count ANSI bytes, not UTF-16 units: under page 1252 "ж&#1078;" gives 7, though i
        // is 1.
        literals.push_back(out.size());
        out.append(ascii, 0, length);
        from = i + length;
        // The loop adds 1, so the search resumes right after the reference.
        found = static_cast<qsizetype>(from) - 1;
    }
    if (out.empty()) return Utf16ToAnsi(all.substr(from));
    out += Utf16ToAnsi(all.substr(from));
    return out;
}

} // namespace platform
