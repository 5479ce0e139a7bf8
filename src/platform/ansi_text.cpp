// ANSI text <-> UTF-16 / QString, references for characters outside the code page,
// and file names at the file-system boundary.
#include "platform/ansi_text.h"
#include "platform/utf8.h"

#include "platform/code_pages.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace platform {

namespace {

const CodePage& PageOrDefault(int codePage)
{
    const CodePage* page = FindCodePage(codePage);
    return page ? *page : *FindCodePage(kDefaultAnsiCodePage);
}


enum class RefMode { Display, Path };

// The reference the decoder reads at ansi[pos] (an "&"): its length, 0 when the "&" is
// plain text, and the characters it stands for in `chars`. References to characters
// outside the page are read; a reference to a high surrogate followed at once by one to a
// low surrogate is one character. A lone surrogate is read too in display mode; in path
// mode only the escaped raw bytes U+DC80..U+DCFF are, and "&#38;" is a literal "&" of the
// name (written where the name's own text would read as a reference).
size_t ReadReference(std::string_view ansi, size_t pos, const CodePage& page, RefMode mode, std::u16string& chars)
{
    char32_t value = 0;
    const size_t length = ParseCharReference(ansi, pos, value);
    if (!length)
        return 0;
    chars.clear();
    if (mode == RefMode::Path && value == '&') {
        chars += u'&';
        return length;
    }
    if (page.EncodeChar(value) >= 0)
        return 0;
    if (IsHighSurrogate(value)) {
        char32_t low = 0;
        const size_t lowLength = ParseCharReference(ansi, pos + length, low);
        if (lowLength && IsLowSurrogate(low)) {
            chars += static_cast<char16_t>(value);
            chars += static_cast<char16_t>(low);
            return length + lowLength;
        }
    }
    const bool surrogate = IsHighSurrogate(value) || IsLowSurrogate(value);
    if (surrogate && mode == RefMode::Path && !IsEscapedByte(value))
        return 0;
    AppendUtf16(chars, value);
    return length;
}

// Bytes to UTF-16, reading references as ReadReference does, into `out`, which has room for
// one unit a byte (a reference never gives more units than it has bytes); gives the units
// written. The bytes between references go through the page's table in one tight loop.
size_t DecodeWithRefsTo(std::string_view ansi, const CodePage& page, RefMode mode, char16_t* out)
{
    char16_t* w = out;
    std::u16string chars;
    size_t pos = 0;
    while (pos < ansi.size()) {
        const void* amp = std::memchr(ansi.data() + pos, '&', ansi.size() - pos);
        const size_t run = amp ? static_cast<size_t>(static_cast<const char*>(amp) - ansi.data()) : ansi.size();
        for (; pos < run; ++pos) *w++ = page.DecodeByte(static_cast<unsigned char>(ansi[pos]));
        if (pos == ansi.size()) break;
        if (const size_t length = ReadReference(ansi, pos, page, mode, chars)) {
            w = std::copy(chars.begin(), chars.end(), w);
            pos += length;
            continue;
        }
        *w++ = page.DecodeByte('&');
        ++pos;
    }
    return static_cast<size_t>(w - out);
}

std::u16string DecodeWithRefs(std::string_view ansi, const CodePage& page, RefMode mode)
{
    std::u16string out(ansi.size(), u'\0');
    out.resize(DecodeWithRefsTo(ansi, page, mode, out.data()));
    return out;
}

std::u16string_view ToView(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

} // namespace

// Reads a reference "&#N;" or "&#xH;" at text[pos]. Gives its length and value, or 0
// when the text there is not a complete reference to a value up to U+10FFFF.
size_t ParseCharReference(std::string_view text, size_t pos, char32_t& value)
{
    if (pos + 3 >= text.size() || text[pos] != '&' || text[pos + 1] != '#')
        return 0;
    size_t i = pos + 2;
    const bool hex = text[i] == 'x' || text[i] == 'X';
    if (hex)
        ++i;
    const size_t digitsStart = i;
    uint32_t v = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        v = v * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (v > 0x10FFFF)
            return 0;
    }
    if (i == digitsStart || i >= text.size() || text[i] != ';')
        return 0;
    value = v;
    return i + 1 - pos;
}

std::u16string AnsiToUtf16(std::string_view ansi, int codePage)
{
    const CodePage& page = PageOrDefault(codePage);
    std::u16string out(ansi.size(), u'\0');
    for (size_t i = 0; i < ansi.size(); ++i)
        out[i] = page.DecodeByte(static_cast<unsigned char>(ansi[i]));
    return out;
}

std::u16string AnsiToUtf16(std::string_view ansi)
{
    return AnsiToUtf16(ansi, AnsiCodePage());
}

QString AnsiToQString(std::string_view ansi, int codePage)
{
    const CodePage& page = PageOrDefault(codePage);
    QString out(static_cast<qsizetype>(ansi.size()), Qt::Uninitialized);
    QChar* data = out.data();
    for (size_t i = 0; i < ansi.size(); ++i)
        data[i] = QChar(page.DecodeByte(static_cast<unsigned char>(ansi[i])));
    return out;
}

QString AnsiToQString(std::string_view ansi)
{
    return AnsiToQString(ansi, AnsiCodePage());
}

std::u16string AnsiToUtf16DecodingRefs(std::string_view ansi, int codePage)
{
    return DecodeWithRefs(ansi, PageOrDefault(codePage), RefMode::Display);
}

std::u16string AnsiToUtf16DecodingRefs(std::string_view ansi)
{
    return AnsiToUtf16DecodingRefs(ansi, AnsiCodePage());
}

QString AnsiToQStringDecodingRefs(std::string_view ansi, int codePage)
{
    QString out(static_cast<qsizetype>(ansi.size()), Qt::Uninitialized);
    const size_t length =
        DecodeWithRefsTo(ansi, PageOrDefault(codePage), RefMode::Display, reinterpret_cast<char16_t*>(out.data()));
    out.truncate(static_cast<qsizetype>(length));
    return out;
}

QString AnsiToQStringDecodingRefs(std::string_view ansi)
{
    return AnsiToQStringDecodingRefs(ansi, AnsiCodePage());
}

QString PlainCaption(const QString& name)
{
    QString caption = name;
    caption.replace(QLatin1Char('&'), QLatin1String("&&"));
    return caption;
}

namespace {

// Drops each CR before an LF from `first` (the first such CR) on; gives the new length.
template <typename Char>
size_t DropCrBeforeLf(Char* d, size_t n, size_t first)
{
    size_t w = first;
    for (size_t r = first; r < n; ++r) {
        if (d[r] == Char('\r') && r + 1 < n && d[r + 1] == Char('\n')) continue;
        d[w++] = d[r];
    }
    return w;
}

} // namespace

QString CrLfToLf(QString text)
{
    const qsizetype first = text.indexOf(QLatin1String("\r\n"));
    if (first < 0) return text;
    text.truncate(static_cast<qsizetype>(DropCrBeforeLf(reinterpret_cast<char16_t*>(text.data()),
                                                        static_cast<size_t>(text.size()), static_cast<size_t>(first))));
    return text;
}

std::string CrLfToLf(std::string text)
{
    const size_t first = text.find("\r\n");
    if (first == std::string::npos) return text;
    text.resize(DropCrBeforeLf(text.data(), text.size(), first));
    return text;
}

QString AnyBreakToLf(QString text)
{
    text = CrLfToLf(std::move(text));
    // One character for another: Qt does it in place.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QString LfToCrLf(QString text)
{
    const qsizetype feeds = text.count(QLatin1Char('\n'));
    if (feeds == 0) return text;
    QString out;
    out.reserve(text.size() + feeds);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(QLatin1Char('\n')); at >= 0; at = text.indexOf(QLatin1Char('\n'), from)) {
        out.append(QStringView(text).mid(from, at - from));
        out.append(QLatin1String("\r\n"));
        from = at + 1;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, int codePage)
{
    const CodePage& page = PageOrDefault(codePage);
    // One byte per unit is the usual case; a reference needs at most 10 bytes
    // ("&#1114111;"), so the buffer grows only when one would not fit.
    std::string out(text.size(), '\0');
    size_t w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp < 0x80) {  // every supported page is ASCII below 0x80
            out[w++] = static_cast<char>(cp);
            continue;
        }
        if (IsHighSurrogate(cp) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // Surrogates are never in a page, so a lone one lands here as its own value.
        const int byte = page.EncodeChar(cp);
        if (byte >= 0) {
            out[w++] = static_cast<char>(byte);
            continue;
        }
        const size_t needed = w + 10 + (text.size() - i - 1);
        if (needed > out.size())
            out.resize(std::max(needed, out.size() + out.size() / 2));
        w = WriteCharReference(out.data() + w, cp) - out.data();
    }
    out.resize(w);
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text)
{
    return Utf16ToAnsi(text, AnsiCodePage());
}

std::string QStringToAnsi(const QString& text, int codePage)
{
    return Utf16ToAnsi(ToView(text), codePage);
}

std::string QStringToAnsi(const QString& text)
{
    return Utf16ToAnsi(ToView(text), AnsiCodePage());
}

std::u16string Utf8ToUtf16Escaped(std::string_view utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    const size_t n = utf8.size();
    auto at = [&](size_t i) { return static_cast<unsigned char>(utf8[i]); };
    size_t i = 0;
    while (i < n) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            continue;
        }
        char32_t cp = 0;
        const size_t length =
            DecodeUtf8Sequence(reinterpret_cast<const unsigned char*>(utf8.data()) + i, n - i, cp);
        if (length == 0) {
            out += static_cast<char16_t>(0xDC00 + b);
            ++i;
            continue;
        }
        AppendUtf16(out, cp);
        i += length;
    }
    return out;
}

std::string Utf16ToUtf8Escaped(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (IsHighSurrogate(cp) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsEscapedByte(cp)) {
            out += static_cast<char>(cp - 0xDC00);
            continue;
        } else if (IsHighSurrogate(cp) || IsLowSurrogate(cp)) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string NativeToAnsiPath(std::string_view utf8)
{
    // A literal "&" that the path decoder would read as the start of a reference is
    // written "&#38;", so that every name comes back exactly ("&#1078;" and "ж" differ).
    const std::u16string text = Utf8ToUtf16Escaped(utf8);
    const int codePage = AnsiCodePage();
    const CodePage& page = PageOrDefault(codePage);
    std::string out;
    size_t from = 0;
    std::u16string chars;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        // The text from here as the program text will hold it, far enough for one
        // reference or a surrogate pair of two.
        std::string window = "&";
        int semicolons = 0;
        for (size_t j = i + 1; j < text.size() && semicolons < 2; ++j) {
            const char16_t c = text[j];
            if (c >= 0x80) {
                const size_t n = IsHighSurrogate(c) && j + 1 < text.size() ? 2 : 1;
                window += Utf16ToAnsi(std::u16string_view(text).substr(j, n), codePage);
                break;
            }
            window += static_cast<char>(c);
            if (c == ';')
                ++semicolons;
            else if (!std::isxdigit(static_cast<unsigned char>(c)) && c != '#' && c != 'x' && c != 'X' && c != '&')
                break;
        }
        if (!ReadReference(window, 0, page, RefMode::Path, chars))
            continue;
        out += Utf16ToAnsi(std::u16string_view(text).substr(from, i - from), codePage);
        out += "&#38;";
        from = i + 1;
    }
    out += Utf16ToAnsi(std::u16string_view(text).substr(from), codePage);
    return out;
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    return Utf16ToAnsi(Utf8ToUtf16Escaped(utf8), AnsiCodePage());
}

std::string AnsiToNativePath(std::string_view ansi)
{
    return Utf16ToUtf8Escaped(DecodeWithRefs(ansi, AnsiCodePageTable(), RefMode::Path));
}

} // namespace platform
