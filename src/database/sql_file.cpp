// .sql files as program text.
#include "database/sql_file.h"

#include <cstdint>
#include <string_view>

#include "foundation/encodings.h"
#include "foundation/files.h"

namespace database {

namespace {

// True for well-formed UTF-8 (shortest forms, no surrogates) holding at least one
// character beyond ASCII.
bool IsUtf8BeyondAscii(std::string_view s) {
    bool beyond = false;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int n = 0;
        uint32_t cp = 0;
        // The lead byte gives the number of continuation bytes and the top bits of the character.
        // C0 and C1 could only start overlong forms and F5 and above would pass 10FFFF, so they
        // fail here, as does a stray continuation byte.
        if (c >= 0xC2 && c <= 0xDF) n = 1, cp = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) n = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) n = 3, cp = c & 0x07;
        else return false;
        // A sequence cut off by the end of the text fails here, which also keeps the loop below
        // inside the text.
        if (i + static_cast<size_t>(n) >= s.size()) return false;
        for (int k = 1; k <= n; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            // E2 82 AC becomes 2, then 82, then 20AC (hex), the euro sign.
            cp = (cp << 6) | (d & 0x3F);
        }
        // Two-byte sequences need no minimum check: the lowest lead, C2, already gives 80 hex.
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        beyond = true;
        i += static_cast<size_t>(n) + 1;
    }
    return beyond;
}

} // namespace

foundation::TEncodingCode DetectSqlFileEncoding(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") return foundation::kEncUtf8;
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") return foundation::kEncUtf16LE;
    if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") return foundation::kEncUtf16BE;
    // Plain ASCII and empty text fail this test and end as kEncAnsi.
    if (IsUtf8BeyondAscii(bytes)) return foundation::kEncUtf8;
    return foundation::kEncAnsi;
}

AnsiString LoadSqlFile(const AnsiString& path) {
    const AnsiString bytes = foundation::LoadFileToString(path);
    return foundation::DecodeFromEncoding(bytes, DetectSqlFileEncoding(bytes), true, foundation::ConversionSettings{});
}

} // namespace database
