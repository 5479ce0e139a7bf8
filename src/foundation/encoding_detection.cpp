// The encoding a text declares and the order in which a file's encoding is chosen.
#include "foundation/encoding_detection.h"

#include <immintrin.h>

#include <cstdint>
#include <cstring>
#include <functional>

#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/encodings.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "foundation/wildcard.h"
#include "platform/code_pages.h"

namespace foundation {

namespace {

// ---- Declarations ----

AnsiString AsciiUpper(std::string_view text)
{
    AnsiString upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && AsciiUpper(a) == AsciiUpper(b);
}

// A start tag read the way the declaration steps need it: the name as it stands and the
// attributes in order (a value in double or single quotes, or up to a blank or ">").
struct StartTag {
    std::string_view name;
    std::vector<std::pair<std::string_view, std::string_view>> attributes;

    const std::string_view* Find(std::string_view attribute) const
    {
        for (const auto& [key, value] : attributes)
            if (EqualsIgnoringAsciiCase(key, attribute))
                return &value;
        return nullptr;
    }
    std::string_view Value(std::string_view attribute) const
    {
        const std::string_view* value = Find(attribute);
        return value ? *value : std::string_view();
    }
};

bool IsTagBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

StartTag ParseStartTag(std::string_view text)
{
    StartTag tag;
    size_t i = !text.empty() && text[0] == '<' ? 1 : 0;
    const size_t n = text.size();
    const size_t nameStart = i;
    while (i < n && !IsTagBlank(text[i]) && text[i] != '>' && text[i] != '/')
        ++i;
    tag.name = text.substr(nameStart, i - nameStart);
    while (i < n) {
        while (i < n && (IsTagBlank(text[i]) || text[i] == '/'))
            ++i;
        if (i >= n || text[i] == '>')
            break;
        const size_t keyStart = i;
        while (i < n && !IsTagBlank(text[i]) && text[i] != '=' && text[i] != '>' && text[i] != '/')
            ++i;
        const std::string_view key = text.substr(keyStart, i - keyStart);
        size_t j = i;
        while (j < n && IsTagBlank(text[j]))
            ++j;
        std::string_view value;
        if (j < n && text[j] == '=') {
            i = j + 1;
            while (i < n && IsTagBlank(text[i]))
                ++i;
            if (i < n && (text[i] == '"' || text[i] == '\'')) {
                const char quote = text[i++];
                const size_t close = text.find(quote, i);
                const size_t end = close == std::string_view::npos ? n : close;
                value = text.substr(i, end - i);
                i = end == n ? n : end + 1;
            } else {
                const size_t valueStart = i;
                while (i < n && !IsTagBlank(text[i]) && text[i] != '>')
                    ++i;
                value = text.substr(valueStart, i - valueStart);
            }
        }
        if (!key.empty())
            tag.attributes.emplace_back(key, value);
        else if (i < n && text[i] == '=')
            ++i;  // a stray "=": step over it
    }
    return tag;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The first i in [from, to) where text[i] is `lead` (a character without letter case) and
// text[i + 1], upper-cased, is `second`, sixteen places at a time (in markup "<" comes too
// often for a call per place); npos when none. text[to] must exist.
size_t FindLeadPair(std::string_view text, char lead, char second, size_t from, size_t to)
{
    const bool letter = second >= 'A' && second <= 'Z';
    // A letter's two cases differ only in 0x20.
    const __m128i leads = _mm_set1_epi8(lead);
    const __m128i seconds = _mm_set1_epi8(static_cast<char>(letter ? second | 0x20 : second));
    const __m128i fold = _mm_set1_epi8(static_cast<char>(letter ? 0x20 : 0));
    size_t i = from;
    for (; i + 16 <= to; i += 16) {
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
        const __m128i both =
            _mm_and_si128(_mm_cmpeq_epi8(word, leads), _mm_cmpeq_epi8(_mm_or_si128(next, fold), seconds));
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(both)); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    for (; i < to; ++i)
        if (text[i] == lead && AsciiUpper(text[i + 1]) == second)
            return i;
    return std::string_view::npos;
}

// Position of `needle` (ASCII, upper case) in text from `from`, ignoring ASCII case.
size_t FindIgnoringCase(std::string_view text, std::string_view needle, size_t from = 0)
{
    if (needle.empty() || text.size() < needle.size())
        return std::string_view::npos;
    // A needle that starts with a character without letter case ("<"): only the places
    // of that character followed by the needle's second one are tried.
    const char lead = needle[0];
    const bool caseless = !(lead >= 'A' && lead <= 'Z') && needle.size() >= 2;
    for (size_t i = from; i + needle.size() <= text.size(); ++i) {
        if (caseless) {
            i = FindLeadPair(text, lead, needle[1], i, text.size() - needle.size() + 1);
            if (i == std::string_view::npos)
                return std::string_view::npos;
        }
        size_t k = 0;
        while (k < needle.size()) {
            char c = text[i + k];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            if (c != needle[k])
                break;
            ++k;
        }
        if (k == needle.size())
            return i;
    }
    return std::string_view::npos;
}

// The charset parameter of a media type ("text/html; charset = 'x'"), empty when none.
std::string_view CharsetParameter(std::string_view content)
{
    size_t at = FindIgnoringCase(content, "CHARSET");
    while (at != std::string_view::npos) {
        size_t i = at + 7;
        while (i < content.size() && IsTagBlank(content[i]))
            ++i;
        if (i < content.size() && content[i] == '=') {
            ++i;
            while (i < content.size() && IsTagBlank(content[i]))
                ++i;
            if (i < content.size() && (content[i] == '"' || content[i] == '\''))
                ++i;
            const size_t begin = i;
            while (i < content.size() && !IsTagBlank(content[i]) && content[i] != ';' &&
                   content[i] != '"' && content[i] != '\'')
                ++i;
            return content.substr(begin, i - begin);
        }
        at = FindIgnoringCase(content, "CHARSET", at + 7);
    }
    return {};
}

// Step 2: a leading "@charset" rule with its name in quotes.
std::string_view CssCharset(std::string_view text)
{
    if (text.size() < 8 || !EqualsIgnoringAsciiCase(text.substr(0, 8), "@CHARSET"))
        return {};
    size_t i = 8;
    while (i < text.size() && (text[i] == '\r' || text[i] == '\n' || text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i >= text.size() || (text[i] != '"' && text[i] != '\''))
        return {};
    const size_t close = text.find(text[i], i + 1);
    if (close == std::string_view::npos)
        return {};
    return text.substr(i + 1, close - i - 1);
}

// The XML declaration's encoding (either quote, blanks around "="), empty when none.
std::string_view XmlDeclarationEncoding(std::string_view text)
{
    const size_t start = FindIgnoringCase(text, "<?XML");
    if (start == std::string_view::npos)
        return {};
    const size_t close = text.find("?>", start);
    if (close == std::string_view::npos)
        return {};
    const std::string_view decl = text.substr(start + 1, close - start);  // "?xml ... ?"
    return ParseStartTag(decl.substr(0, decl.size() - 1)).Value("ENCODING");
}

// Whether text holds `upper` (ASCII, upper case) at `at`, ignoring ASCII case.
bool HoldsIgnoringCase(std::string_view text, size_t at, std::string_view upper)
{
    if (at > text.size() || text.size() - at < upper.size())
        return false;
    for (size_t k = 0; k < upper.size(); ++k)
        if (AsciiUpper(text[at + k]) != upper[k])
            return false;
    return true;
}

// The first i in [from, to) where text[i] is "<" and text[i + 1] is "?", "M" or "m": the
// places where an XML declaration or a META tag may start, both found in one pass over the
// text, thirty-two (or sixteen) places at a time. text[to] must exist.
__attribute__((target("avx2"))) size_t FindDeclarationPlaceWide(std::string_view text, size_t& i, size_t to)
{
    const __m256i lt = _mm256_set1_epi8('<');
    const __m256i question = _mm256_set1_epi8('?');
    const __m256i m = _mm256_set1_epi8('m');
    const __m256i fold = _mm256_set1_epi8(0x20);
    for (; i + 32 <= to; i += 32) {
        const __m256i word = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i));
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text.data() + i + 1));
        const __m256i second =
            _mm256_or_si256(_mm256_cmpeq_epi8(next, question), _mm256_cmpeq_epi8(_mm256_or_si256(next, fold), m));
        const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(word, lt), second);
        if (const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(both)); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    return std::string_view::npos;
}

size_t FindDeclarationPlace(std::string_view text, size_t from, size_t to)
{
    size_t i = from;
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        if (const size_t found = FindDeclarationPlaceWide(text, i, to); found != std::string_view::npos)
            return found;
    const __m128i lt = _mm_set1_epi8('<');
    const __m128i question = _mm_set1_epi8('?');
    const __m128i m = _mm_set1_epi8('m');
    const __m128i fold = _mm_set1_epi8(0x20);
    for (; i + 16 <= to; i += 16) {
        const __m128i word = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
        const __m128i second =
            _mm_or_si128(_mm_cmpeq_epi8(next, question), _mm_cmpeq_epi8(_mm_or_si128(next, fold), m));
        const __m128i both = _mm_and_si128(_mm_cmpeq_epi8(word, lt), second);
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(both)); mask != 0)
            return i + static_cast<size_t>(__builtin_ctz(mask));
    }
    for (; i < to; ++i)
        if (text[i] == '<' && (text[i + 1] == '?' || AsciiUpper(text[i + 1]) == 'M'))
            return i;
    return std::string_view::npos;
}

// The next place at or after i where a declaration may start, from the places known when
// they cover it.
size_t NextDeclarationPlace(std::string_view text, size_t i, const TDeclarationPlaces* known, size_t& k)
{
    if (known && i < known->upTo) {
        while (k < known->at.size() && known->at[k] < i)
            ++k;
        if (k < known->at.size())
            return known->at[k];
        i = known->upTo;
    }
    return FindDeclarationPlace(text, i, text.size() - 1);
}

// The declared charset text, empty when the text declares none.
AnsiString DeclaredCharset(std::string_view text, const TDeclarationPlaces* known)
{
    if (const std::string_view css = CssCharset(text); !css.empty())
        return AnsiString(css);
    // The first XML declaration, then a content-type META, then a charset META, each the
    // first in the text: all looked for in one pass (a large page costs a pass each).
    bool xmlSeen = false, metaDone = false;
    AnsiString contentType, charsetMeta;
    size_t metaFrom = 0;  // where the META tags are looked for next (a tag is skipped whole)
    size_t k = 0;         // the known place looked at
    for (size_t i = 0; text.size() >= 2 && !(xmlSeen && metaDone); ++i) {
        i = NextDeclarationPlace(text, i, known, k);
        if (i == std::string_view::npos)
            break;
        if (text[i + 1] == '?') {
            if (xmlSeen || !HoldsIgnoringCase(text, i, "<?XML"))
                continue;
            xmlSeen = true;
            if (const std::string_view xml = XmlDeclarationEncoding(text.substr(i)); !xml.empty())
                return AnsiString(xml);
            continue;
        }
        if (metaDone || i < metaFrom || !HoldsIgnoringCase(text, i, "<META"))
            continue;
        const size_t after = i + 5;
        if (after < text.size() && !IsTagBlank(text[after]) && text[after] != '/' && text[after] != '>') {
            metaFrom = after;  // "<metadata": another element
            continue;
        }
        const size_t close = text.find('>', after);
        if (close == std::string_view::npos) {
            metaDone = true;
            continue;
        }
        const StartTag tag = ParseStartTag(text.substr(i, close - i + 1));
        if (tag.Find("HTTP-EQUIV")) {
            contentType = AnsiString(CharsetParameter(tag.Value("CONTENT")));
            metaDone = !contentType.empty();
        }
        if (charsetMeta.empty())
            charsetMeta = AnsiString(tag.Value("CHARSET"));
        metaFrom = close + 1;
    }
    if (text.substr(0, 100).find("<?xml") != std::string_view::npos)
        return "utf-8";
    return contentType.empty() ? charsetMeta : contentType;
}

// ---- Opening order ----

std::mutex& SourcesMutex()
{
    static std::mutex mutex;
    return mutex;
}

EncodingSources& InstalledSources()
{
    static EncodingSources sources;
    return sources;
}

EncodingSources Sources()
{
    std::lock_guard lock(SourcesMutex());
    return InstalledSources();
}

TEncodingCode CompanionEncoding(const EncodingSources& sources, const AnsiString& path)
{
    return sources.companionEncoding ? NormalizedEncodingCode(sources.companionEncoding(path))
                                     : kEncUndetermined;
}

// Step 4 and 5 without the guess: the project's encoding, else the default for opening.
// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or values
// above U+10FFFF.
bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

TEncodingCode ProjectOrDefaultEncoding(const EncodingSources& sources, const AnsiString& path)
{
    if (sources.projectEncoding) {
        const std::optional<TEncodingCode> project = sources.projectEncoding(path);
        if (project && NormalizedEncodingCode(*project) != kEncUndetermined)
            return *project;
    }
    return NormalizedEncodingCode(DefaultEncodingOpen);
}

TEncodingCode RemoteServerEncoding(const EncodingSources& sources, const AnsiString& path)
{
    if (!IsRemotePath(path) || !sources.serverNameForUrl || !sources.serverEncoding)
        return kEncUndetermined;
    const AnsiString name = sources.serverNameForUrl(path);
    if (name.empty())
        return kEncUndetermined;
    const std::optional<TEncodingCode> code = sources.serverEncoding(name);
    return code ? NormalizedEncodingCode(*code) : kEncUndetermined;
}

} // namespace

TEncodingCode CharsetToEncoding(std::string_view charset)
{
    // Whole labels of the standard encoding label table, for the encodings the program
    // has a code of its own for. The ISO-8859-1 and -9 labels keep their own pages here
    // (the program holds them exactly), where browsers read them as windows-1252/1254.
    static constexpr std::pair<std::string_view, TEncodingCode> kLabels[] = {
        {"UNICODE-1-1-UTF-8", 3}, {"UNICODE11UTF8", 3}, {"UNICODE20UTF8", 3}, {"UTF-8", 3},
        {"UTF8", 3}, {"X-UNICODE20UTF8", 3},
        {"CSUNICODE", 2}, {"ISO-10646-UCS-2", 2}, {"UCS-2", 2}, {"UNICODE", 2}, {"UNICODEFEFF", 2},
        {"UTF-16", 2}, {"UTF-16LE", 2}, {"UNICODEFFFE", 1}, {"UTF-16BE", 1},
        {"CP819", 4}, {"CSISOLATIN1", 4}, {"IBM819", 4}, {"ISO-8859-1", 4}, {"ISO-IR-100", 4},
        {"ISO8859-1", 4}, {"ISO88591", 4}, {"ISO_8859-1", 4}, {"ISO_8859-1:1987", 4}, {"L1", 4},
        {"LATIN1", 4},
        {"CSISOLATIN2", 5}, {"ISO-8859-2", 5}, {"ISO-IR-101", 5}, {"ISO8859-2", 5}, {"ISO88592", 5},
        {"ISO_8859-2", 5}, {"ISO_8859-2:1987", 5}, {"L2", 5}, {"LATIN2", 5},
        {"CSISOLATIN3", 6}, {"ISO-8859-3", 6}, {"ISO-IR-109", 6}, {"ISO8859-3", 6}, {"ISO88593", 6},
        {"ISO_8859-3", 6}, {"ISO_8859-3:1988", 6}, {"L3", 6}, {"LATIN3", 6},
        {"CSISOLATIN4", 7}, {"ISO-8859-4", 7}, {"ISO-IR-110", 7}, {"ISO8859-4", 7}, {"ISO88594", 7},
        {"ISO_8859-4", 7}, {"ISO_8859-4:1988", 7}, {"L4", 7}, {"LATIN4", 7},
        {"CSISOLATINCYRILLIC", 8}, {"CYRILLIC", 8}, {"ISO-8859-5", 8}, {"ISO-IR-144", 8},
        {"ISO8859-5", 8}, {"ISO88595", 8}, {"ISO_8859-5", 8}, {"ISO_8859-5:1988", 8},
        {"ARABIC", 9}, {"ASMO-708", 9}, {"CSISO88596E", 9}, {"CSISO88596I", 9},
        {"CSISOLATINARABIC", 9}, {"ECMA-114", 9}, {"ISO-8859-6", 9}, {"ISO-8859-6-E", 9},
        {"ISO-8859-6-I", 9}, {"ISO-IR-127", 9}, {"ISO8859-6", 9}, {"ISO88596", 9}, {"ISO_8859-6", 9},
        {"ISO_8859-6:1987", 9},
        {"CSISOLATINGREEK", 10}, {"ECMA-118", 10}, {"ELOT_928", 10}, {"GREEK", 10}, {"GREEK8", 10},
        {"ISO-8859-7", 10}, {"ISO-IR-126", 10}, {"ISO8859-7", 10}, {"ISO88597", 10}, {"ISO_8859-7", 10},
        {"ISO_8859-7:1987", 10}, {"SUN_EU_GREEK", 10},
        {"CSISO88598E", 11}, {"CSISOLATINHEBREW", 11}, {"HEBREW", 11}, {"ISO-8859-8", 11},
        {"ISO-8859-8-E", 11}, {"ISO-IR-138", 11}, {"ISO8859-8", 11}, {"ISO88598", 11},
        {"ISO_8859-8", 11}, {"ISO_8859-8:1988", 11}, {"VISUAL", 11}, {"CSISO88598I", 11},
        {"ISO-8859-8-I", 11}, {"LOGICAL", 11},
        {"CSISOLATIN5", 12}, {"ISO-8859-9", 12}, {"ISO-IR-148", 12}, {"ISO8859-9", 12},
        {"ISO88599", 12}, {"ISO_8859-9", 12}, {"ISO_8859-9:1989", 12}, {"L5", 12}, {"LATIN5", 12},
    };
    std::string_view trimmed = charset;
    while (!trimmed.empty() && IsTagBlank(trimmed.front()))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && IsTagBlank(trimmed.back()))
        trimmed.remove_suffix(1);
    const AnsiString upper = AsciiUpper(trimmed);
    for (const auto& [label, code] : kLabels)
        if (upper == label)
            return code;
    // The Windows pages 1250..1258: the one the program runs with is 13, each other one
    // has a code of its own, so that its page reads with its own letters.
    static constexpr std::string_view kWindowsPrefixes[] = {"WINDOWS-", "CP", "X-CP"};
    for (std::string_view prefix : kWindowsPrefixes) {
        if (upper.size() == prefix.size() + 4 && upper.compare(0, prefix.size(), prefix) == 0) {
            const std::string digits = upper.substr(prefix.size());
            if (digits.find_first_not_of("0123456789") != std::string::npos)
                continue;
            const int page = std::stoi(digits);
            if (page == platform::AnsiCodePage())
                return kEncAnsi;
            return WindowsPageCode(page);
        }
    }
    return kEncUndetermined;
}

bool TDeclarationPlaces::Add(std::string_view piece, std::size_t offset, std::size_t to)
{
    if (to <= upTo)
        return true;
    for (size_t i = upTo - offset;; ++i) {
        i = FindDeclarationPlace(piece, i, to - offset);
        if (i == std::string_view::npos)
            break;
        // A place whose first five bytes the piece holds is kept only when they start a
        // declaration (the only places the reading of one stops at): the text at the others,
        // each "<?php" of a page, need not be looked at again.
        if (i + 5 <= piece.size() && !HoldsIgnoringCase(piece, i, "<?XML") && !HoldsIgnoringCase(piece, i, "<META"))
            continue;
        if (at.size() == kMostPlaces) {
            upTo = offset + i;
            return false;
        }
        at.push_back(offset + i);
    }
    upTo = to;
    return true;
}

TEncodingCode DetectDeclaredEncoding(std::string_view text, const TDeclarationPlaces* known)
{
    if (text.size() >= 2) {
        const auto b0 = static_cast<unsigned char>(text[0]);
        const auto b1 = static_cast<unsigned char>(text[1]);
        if (b0 == 0xFE && b1 == 0xFF)
            return kEncUtf16BE;
        if (b0 == 0xFF && b1 == 0xFE) {
            // FF FE 00 00 is the UTF-32 LE mark: no code reads it, so the guess may run.
            if (text.size() >= 4 && text[2] == '\0' && text[3] == '\0')
                return kEncUndetermined;
            return kEncUtf16LE;
        }
        if (text.size() >= 3 && b0 == 0xEF && b1 == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
            return kEncUtf8;
    }
    // A declaration readable as bytes makes the text byte text, whatever its zero bytes:
    // UTF-16's own declaration has a zero byte in every character.
    if (const TEncodingCode declared = CharsetToEncoding(DeclaredCharset(text, known)); declared != kEncUndetermined)
        return declared;
    // UTF-16 without a mark names itself by its zero bytes, as XML's own detection reads it.
    return UnmarkedUtf16Encoding(text);
}

void SetEncodingSources(EncodingSources sources)
{
    std::lock_guard lock(SourcesMutex());
    InstalledSources() = std::move(sources);
}

namespace {

// The rule of GetFileEncoding; `read` gives the file's bytes when they are needed, nullptr
// for an unreadable file.
TEncodingCode FileEncodingFrom(const AnsiString& path, const std::function<std::optional<std::string_view>()>& read,
                               const TDeclarationPlaces* known = nullptr)
{
    const EncodingSources sources = Sources();
    TEncodingCode code = CompanionEncoding(sources, path);
    std::optional<std::string_view> content;
    if (code == kEncUndetermined && path != kUntitledDocumentName) {
        content = read();
        // Unreadable: it declares nothing; the caller's own read reports the failure.
        if (content) code = DetectDeclaredEncoding(*content, known);
    }
    if (code == kEncUndetermined) {
        code = ProjectOrDefaultEncoding(sources, path);
        // Bytes that are not UTF-8 are never read as UTF-8: the ANSI page reads them.
        if (code == kEncUtf8 && content && !IsValidUtf8(*content))
            code = kEncAnsi;
    }
    return code;
}

} // namespace

TEncodingCode GetFileEncoding(const AnsiString& path)
{
    std::string content;
    return FileEncodingFrom(path, [&]() -> std::optional<std::string_view> {
        try {
            content = LoadFileToString(path);
            return content;
        } catch (const Error&) {
            return std::nullopt;
        }
    });
}

TEncodingCode GetFileEncodingOfBytes(const AnsiString& path, std::string_view bytes, const TDeclarationPlaces* known)
{
    return FileEncodingFrom(path, [bytes]() -> std::optional<std::string_view> { return bytes; }, known);
}

TEncodingCode GetRemoteServerEncoding(const AnsiString& path)
{
    return RemoteServerEncoding(Sources(), path);
}

OpeningEncoding ChooseOpeningEncoding(const AnsiString& path, std::string_view bytes, bool reloading)
{
    const EncodingSources sources = Sources();
    if (const TEncodingCode companion = CompanionEncoding(sources, path); companion != kEncUndetermined)
        return {companion, true};
    TEncodingCode code = DetectDeclaredEncoding(bytes);
    if (code == kEncUndetermined && !reloading)
        code = RemoteServerEncoding(sources, path);
    bool notUtf8 = false;
    if (code == kEncUndetermined) {
        code = ProjectOrDefaultEncoding(sources, path);
        // Bytes that are not UTF-8 are never decoded as UTF-8 (every letter of a
        // Windows-1250 page would become a lone surrogate): the guess is asked, and
        // without an answer the ANSI code page of the locale reads them.
        if (code == kEncUtf8 && !IsValidUtf8(bytes)) {
            code = kEncUndetermined;
            notUtf8 = true;
        }
    }
    if (code == kEncUndetermined && !reloading && UseTryToGuessEncoding && sources.guessEncoding)
        code = NormalizedEncodingCode(sources.guessEncoding(bytes, path));
    if (notUtf8 && (code == kEncUndetermined || code == kEncUtf8))
        code = kEncAnsi;
    return {code, false};
}

} // namespace foundation
