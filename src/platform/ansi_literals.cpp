// Screen text to ANSI text and back, keeping the references that are text.
#include "platform/ansi_literals.h"

#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace platform {

QString AnsiToQStringKeepingLiterals(std::string_view ansi, const std::vector<size_t>& literals) {
    QString out;
    size_t from = 0;
    for (size_t at : literals) {
        char32_t value = 0;
        const size_t length = at >= from && at < ansi.size() ? ParseCharReference(ansi, at, value) : 0;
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
    std::string out;
    qsizetype from = 0;
    for (qsizetype i = 0; i + 3 < text.size(); ++i) {
        if (text[i] != u'&' || text[i + 1] != u'#') continue;
        // The longest reference, "&#x10FFFF;", has ten characters.
        std::string ascii;
        for (qsizetype k = i; k < text.size() && k < i + 12 && text[k].unicode() < 0x80; ++k)
            ascii += static_cast<char>(text[k].unicode());
        char32_t value = 0;
        const size_t length = ParseCharReference(ascii, 0, value);
        if (length == 0 || AnsiCodePageTable().EncodeChar(value) >= 0) continue;
        out += QStringToAnsi(text.mid(from, i - from));
        literals.push_back(out.size());
        out.append(ascii, 0, length);
        i += static_cast<qsizetype>(length) - 1;
        from = i + 1;
    }
    out += QStringToAnsi(text.mid(from));
    return out;
}

} // namespace platform
