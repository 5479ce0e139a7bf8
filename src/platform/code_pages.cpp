// Single-byte code pages and the choice of the program's ANSI code page.
#include "platform/code_pages.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>

namespace platform {

namespace detail {
extern const std::array<char16_t, 256> kCodePage1250, kCodePage1251, kCodePage1252,
    kCodePage1253, kCodePage1254, kCodePage1255, kCodePage1256, kCodePage1257,
    kCodePage1258, kCodePage28591, kCodePage28592, kCodePage28593, kCodePage28594,
    kCodePage28595, kCodePage28596, kCodePage28597, kCodePage28598, kCodePage28599;
} // namespace detail

namespace {

constexpr std::array<int, 18> kSupported = {1250,  1251,  1252,  1253,  1254,  1255,
                                            1256,  1257,  1258,  28591, 28592, 28593,
                                            28594, 28595, 28596, 28597, 28598, 28599};

struct PageSource {
    int number;
    const char* iconvName;
    const std::array<char16_t, 256>* table;
};

constexpr PageSource kSources[] = {
    {1250, "CP1250", &detail::kCodePage1250},           {1251, "CP1251", &detail::kCodePage1251},
    {1252, "CP1252", &detail::kCodePage1252},           {1253, "CP1253", &detail::kCodePage1253},
    {1254, "CP1254", &detail::kCodePage1254},           {1255, "CP1255", &detail::kCodePage1255},
    {1256, "CP1256", &detail::kCodePage1256},           {1257, "CP1257", &detail::kCodePage1257},
    {1258, "CP1258", &detail::kCodePage1258},           {28591, "ISO-8859-1", &detail::kCodePage28591},
    {28592, "ISO-8859-2", &detail::kCodePage28592},     {28593, "ISO-8859-3", &detail::kCodePage28593},
    {28594, "ISO-8859-4", &detail::kCodePage28594},     {28595, "ISO-8859-5", &detail::kCodePage28595},
    {28596, "ISO-8859-6", &detail::kCodePage28596},     {28597, "ISO-8859-7", &detail::kCodePage28597},
    {28598, "ISO-8859-8", &detail::kCodePage28598},     {28599, "ISO-8859-9", &detail::kCodePage28599},
};

// iconv writes the tone marks' canonical equivalents as the byte of U+0300 / U+0301.
constexpr std::initializer_list<std::pair<char16_t, unsigned char>> kEncodeOnly1258 = {
    {0x0340, 0xCC}, {0x0341, 0xEC}};

// Each page built once, on its first use, from any thread: a program holds one or two of
// them, and building all (about 160 KB of tables) was a visible part of its start.
const CodePage& PageAt(size_t i)
{
    static std::array<std::once_flag, std::size(kSources)> once;
    static std::array<std::unique_ptr<CodePage>, std::size(kSources)> built;
    std::call_once(once[i], [i] {
        if (kSources[i].number == 1258)
            built[i] = std::make_unique<CodePage>(1258, kSources[i].iconvName, *kSources[i].table, kEncodeOnly1258);
        else
            built[i] = std::make_unique<CodePage>(kSources[i].number, kSources[i].iconvName, *kSources[i].table);
    });
    return *built[i];
}

// Language (lower case, two or three letters) and modifier of a POSIX locale name
// "language[_territory][.codeset][@modifier]".
struct LocaleParts {
    std::string language;
    std::string modifier;
};

LocaleParts SplitLocale(std::string_view name)
{
    LocaleParts parts;
    size_t end = name.find_first_of("_.@-");
    for (char c : name.substr(0, end))
        parts.language += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    size_t at = name.find('@');
    if (at != std::string_view::npos)
        parts.modifier = std::string(name.substr(at + 1));
    return parts;
}

bool IsOneOf(const std::string& value, std::initializer_list<const char*> list)
{
    for (const char* item : list)
        if (value == item)
            return true;
    return false;
}

int ValidAnsiOverride(const char* text)
{
    if (!text || !*text)
        return 0;
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 1250 || value > 1258)
        return 0;
    return static_cast<int>(value);
}

} // namespace

CodePage::CodePage(int number, const char* iconvName, const std::array<char16_t, 256>& toUnicode,
                   std::initializer_list<std::pair<char16_t, unsigned char>> encodeOnly)
    : number_(number), iconvName_(iconvName), toUnicode_(toUnicode)
{
    size_t usedBlocks = 0;
    auto addReverse = [&](char16_t cp, int byte) {
        unsigned high = cp >> 8;
        if (!fromUnicode_[high]) {
            assert(usedBlocks < blocks_.size());
            fromUnicode_[high] = &blocks_[usedBlocks++];
        }
        auto& block = blocks_[fromUnicode_[high] - blocks_.data()];
        assert(block[cp & 0xFF] == 0 && "a code point mapped twice");
        block[cp & 0xFF] = static_cast<uint16_t>(byte + 1);
    };
    for (int byte = 0; byte < 256; ++byte) {
        assert(byte >= 0x80 || toUnicode_[byte] == byte);  // the text conversion relies on it
        if (toUnicode_[byte] != kUnmapped)
            addReverse(toUnicode_[byte], byte);
    }
    for (const auto& [cp, byte] : encodeOnly)
        addReverse(cp, byte);
    for (int byte = 0; byte < 256; ++byte) {
        if (toUnicode_[byte] != kUnmapped)
            decoded_[byte] = toUnicode_[byte];
        else
            decoded_[byte] = FromUnicode(static_cast<char32_t>(byte)) < 0
                                 ? static_cast<char16_t>(byte)
                                 : char16_t(0xFFFD);
    }
}

int CodePage::FromUnicode(char32_t codePoint) const
{
    if (codePoint > 0xFFFF)
        return -1;
    const auto* block = fromUnicode_[codePoint >> 8];
    if (!block)
        return -1;
    return static_cast<int>((*block)[codePoint & 0xFF]) - 1;
}

int CodePage::EncodeChar(char32_t codePoint) const
{
    // Encode-only folds are left out, so that the text conversion stays lossless.
    const int byte = FromUnicode(codePoint);
    if (byte >= 0)
        return decoded_[byte] == codePoint ? byte : -1;
    if (codePoint > 0xFF)
        return -1;
    // An undefined byte's own code point comes back to it (see DecodeByte).
    return decoded_[codePoint] == codePoint && toUnicode_[codePoint] == kUnmapped
               ? static_cast<int>(codePoint)
               : -1;
}

const CodePage* FindCodePage(int number)
{
    for (size_t i = 0; i < kSupported.size(); ++i)
        if (kSupported[i] == number)
            return &PageAt(i);
    return nullptr;
}

const std::array<int, 18>& SupportedCodePages()
{
    return kSupported;
}

int AnsiCodePageForLocale(std::string_view localeName)
{
    const LocaleParts parts = SplitLocale(localeName);
    const std::string& lang = parts.language;
    const bool latin = parts.modifier == "latin";
    const bool cyrillic = parts.modifier == "cyrillic";

    // Serbian, Azerbaijani and Uzbek have a Latin and a Cyrillic form on Windows;
    // the plain name follows what glibc's locale of that name writes.
    if (lang == "sr")
        return latin ? 1250 : 1251;
    if (lang == "az")
        return cyrillic ? 1251 : 1254;
    if (lang == "uz")
        return cyrillic ? 1251 : 1254;
    if (IsOneOf(lang, {"pl", "cs", "sk", "hu", "sl", "hr", "ro", "sq", "bs"}))
        return 1250;
    if (IsOneOf(lang, {"ru", "uk", "be", "bg", "mk", "kk", "ky", "tt", "mn"}))
        return 1251;
    if (lang == "el")
        return 1253;
    if (lang == "tr")
        return 1254;
    if (lang == "he" || lang == "iw")
        return 1255;
    if (IsOneOf(lang, {"ar", "fa", "ur"}))
        return 1256;
    if (IsOneOf(lang, {"et", "lv", "lt"}))
        return 1257;
    if (lang == "vi")
        return 1258;
    return kDefaultAnsiCodePage;
}

int AnsiCodePage()
{
    // Each thread keeps the inputs it saw last; the answer is worked out again only when
    // one of them has changed (tests switch the variables between cases).
    static constexpr const char* kNames[] = {"VORLAN_ANSI_CODEPAGE", "LC_ALL", "LC_CTYPE", "LANG"};
    struct Cache {
        std::array<std::string, 4> values;
        std::array<bool, 4> set{};
        int codePage = 0;
    };
    thread_local Cache cache;

    const char* values[4];
    bool changed = cache.codePage == 0;
    for (int i = 0; i < 4; ++i) {
        values[i] = std::getenv(kNames[i]);
        if (!changed && (cache.set[i] != (values[i] != nullptr) ||
                         (values[i] && cache.values[i] != values[i])))
            changed = true;
    }
    if (!changed)
        return cache.codePage;

    int codePage = ValidAnsiOverride(values[0]);
    if (codePage == 0) {
        const char* locale = "";
        for (int i = 1; i < 4; ++i)
            if (values[i] && *values[i]) {
                locale = values[i];
                break;
            }
        codePage = AnsiCodePageForLocale(locale);
    }
    for (int i = 0; i < 4; ++i) {
        cache.set[i] = values[i] != nullptr;
        cache.values[i] = values[i] ? values[i] : "";
    }
    cache.codePage = codePage;
    return codePage;
}

const CodePage& AnsiCodePageTable()
{
    const CodePage* page = FindCodePage(AnsiCodePage());
    assert(page);
    return *page;
}

} // namespace platform
