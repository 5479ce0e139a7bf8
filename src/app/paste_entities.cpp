// The paste of Unicode text as character references.
#include "app/paste_entities.h"

#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace app {

namespace {

bool IsPolishLetter(char16_t c) {
    static constexpr std::u16string_view kLetters = u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż";
    return kLetters.find(c) != std::u16string_view::npos;
}

// The length of the reference written out at `at` that names a character outside the code
// page (0 for anything else).
size_t WrittenOutReferenceAt(std::u16string_view text, size_t at) {
    if (text.substr(at, 2) != u"&#") return 0;
    // The longest reference, "&#x10FFFF;", has ten characters.
    std::string ascii;
    for (size_t k = at; k < text.size() && k < at + 12 && text[k] < 0x80; ++k) ascii += static_cast<char>(text[k]);
    char32_t value = 0;
    const size_t length = platform::ParseCharReference(ascii, 0, value);
    return length > 0 && platform::AnsiCodePageTable().EncodeChar(value) < 0 ? length : 0;
}

foundation::AnsiString ToPasteEntities(std::u16string_view text, std::vector<size_t>* literals) {
    if (const size_t nul = text.find(u'\0'); nul != std::u16string_view::npos) text = text.substr(0, nul);
    foundation::AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (literals && c == u'&' && WrittenOutReferenceAt(text, i) > 0) literals->push_back(out.size());
        if (c < 128) {
            out += static_cast<char>(c);
        } else if (IsPolishLetter(c)) {
            out += platform::Utf16ToAnsi(std::u16string_view(&text[i], 1));
        } else {
            char32_t point = c;
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
                point = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
                ++i;
            }
            out += "&#" + std::to_string(static_cast<unsigned long>(point)) + ";";
        }
    }
    return out;
}

} // namespace

foundation::AnsiString UnicodeToPasteEntities(std::u16string_view text) { return ToPasteEntities(text, nullptr); }

TPasteLines UnicodeToPasteLines(std::u16string_view text) {
    std::vector<size_t> literals;
    const foundation::AnsiString ansi = ToPasteEntities(text, &literals);
    TPasteLines out;
    size_t start = 0, shift = 0, next = 0;
    for (size_t i = 0; i <= ansi.size(); ++i) {
        while (next < literals.size() && literals[next] == i) out.literals.push_back(literals[next++] + shift);
        if (i < ansi.size() && ansi[i] != '\r' && ansi[i] != '\n') continue;
        out.lines.push_back(ansi.substr(start, i - start));
        if (i == ansi.size()) break;
        if (ansi[i] == '\r' && i + 1 < ansi.size() && ansi[i + 1] == '\n') ++i;
        else ++shift;  // a lone CR or LF is one character shorter than CR LF
        start = i + 1;
    }
    return out;
}

} // namespace app
