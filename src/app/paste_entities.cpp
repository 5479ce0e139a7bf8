// The paste of Unicode text as character references.
#include "app/paste_entities.h"

#include "platform/ansi_text.h"

namespace app {

namespace {

bool IsPolishLetter(char16_t c) {
    static constexpr std::u16string_view kLetters = u"ĄĆĘŁŃÓŚŹŻąćęłńóśźż";
    return kLetters.find(c) != std::u16string_view::npos;
}

} // namespace

foundation::AnsiString UnicodeToPasteEntities(std::u16string_view text) {
    if (const size_t nul = text.find(u'\0'); nul != std::u16string_view::npos) text = text.substr(0, nul);
    foundation::AnsiString out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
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

} // namespace app
