// Tests of the single-byte code-page tables (against glibc's iconv) and of the choice
// of the ANSI code page from the environment.
#include "platform/code_pages.h"

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <iconv.h>

namespace {

using platform::CodePage;

// iconv's name of a page, worked out here rather than taken from the table under test.
std::string IconvNameOf(int number)
{
    return number < 28590 ? "CP" + std::to_string(number)
                          : "ISO-8859-" + std::to_string(number - 28590);
}

class Iconv {
public:
    Iconv(const std::string& to, const std::string& from) : cd_(iconv_open(to.c_str(), from.c_str()))
    {
        EXPECT_NE(cd_, reinterpret_cast<iconv_t>(-1)) << from << " -> " << to;
    }
    ~Iconv() { iconv_close(cd_); }

    // Converts a whole input, flushing what a composing page holds back; nullopt when
    // iconv rejects it.
    std::optional<std::string> Convert(const std::string& input)
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in = input;
        char out[64];
        char* inPtr = in.data();
        size_t inLeft = in.size();
        char* outPtr = out;
        size_t outLeft = sizeof out;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        if (iconv(cd_, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
            return std::nullopt;
        return std::string(out, outPtr);
    }

private:
    iconv_t cd_;
};

std::string Utf32(char32_t cp)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((cp >> (8 * i)) & 0xFF);
    return s;
}

class CodePageTable : public ::testing::TestWithParam<int> {
protected:
    const CodePage& Page() const { return *platform::FindCodePage(GetParam()); }
};

TEST_P(CodePageTable, EveryByteDecodesAsIconvDoes)
{
    ASSERT_NE(platform::FindCodePage(GetParam()), nullptr);
    EXPECT_EQ(Page().Number(), GetParam());
    EXPECT_EQ(Page().IconvName(), IconvNameOf(GetParam()));
    Iconv toUtf32("UTF-32LE", IconvNameOf(GetParam()));
    for (int byte = 0; byte < 256; ++byte) {
        const auto expected = toUtf32.Convert(std::string(1, static_cast<char>(byte)));
        const auto b = static_cast<unsigned char>(byte);
        if (!expected) {
            EXPECT_FALSE(Page().IsMapped(b)) << "byte " << byte;
            EXPECT_EQ(Page().ToUnicode(b), CodePage::kUnmapped) << "byte " << byte;
            continue;
        }
        ASSERT_EQ(expected->size(), 4u) << "byte " << byte;
        const auto cp = static_cast<char32_t>(static_cast<unsigned char>((*expected)[0]) |
                                              static_cast<unsigned char>((*expected)[1]) << 8 |
                                              static_cast<unsigned char>((*expected)[2]) << 16);
        EXPECT_TRUE(Page().IsMapped(b)) << "byte " << byte;
        EXPECT_EQ(static_cast<char32_t>(Page().ToUnicode(b)), cp) << "byte " << byte;
    }
}

// Every code point of the BMP and a few beyond. Where glibc decomposes a character for
// 1255 or 1258 into a base letter and a combining mark (two bytes), the plain table has
// no single byte for it and must answer -1.
TEST_P(CodePageTable, EveryCodePointEncodesAsIconvDoes)
{
    Iconv fromUtf32(IconvNameOf(GetParam()), "UTF-32LE");
    int decomposed = 0;
    std::vector<char32_t> points;
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp)
        if (cp < 0xD800 || cp > 0xDFFF)
            points.push_back(cp);
    points.insert(points.end(), {0x10000, 0x1F600, 0x10FFFF});
    for (char32_t cp : points) {
        const auto bytes = fromUtf32.Convert(Utf32(cp));
        const int ours = Page().FromUnicode(cp);
        if (!bytes) {
            EXPECT_EQ(ours, -1) << "U+" << std::hex << static_cast<uint32_t>(cp);
        } else if (bytes->size() == 1) {
            EXPECT_EQ(ours, static_cast<unsigned char>((*bytes)[0])) << "U+" << std::hex << static_cast<uint32_t>(cp);
        } else {
            ++decomposed;
            EXPECT_EQ(ours, -1) << "U+" << std::hex << static_cast<uint32_t>(cp);
        }
    }
    if (GetParam() != 1255 && GetParam() != 1258) {
        EXPECT_EQ(decomposed, 0);
    }
}

// The conversion's total forms: every byte reads as some character and that character
// writes back to the same byte. Only 0xD7 of ISO-8859-8 cannot: U+00D7 is 0xAA there.
TEST_P(CodePageTable, EveryByteRoundTripsThroughTheTotalForms)
{
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const char16_t u = Page().DecodeByte(b);
        if (GetParam() == 28598 && byte == 0xD7) {
            EXPECT_EQ(u, u'\xFFFD');
            continue;
        }
        if (Page().IsMapped(b)) {
            EXPECT_EQ(u, Page().ToUnicode(b));
        } else {
            EXPECT_EQ(u, static_cast<char16_t>(byte)) << "byte " << byte;
        }
        EXPECT_EQ(Page().EncodeChar(u), byte) << "byte " << byte;
    }
    EXPECT_EQ(Page().EncodeChar(0xFFFD), Page().FromUnicode(0xFFFD));
    EXPECT_EQ(Page().EncodeChar(0x1F600), -1);
}

INSTANTIATE_TEST_SUITE_P(AllPages, CodePageTable,
                         ::testing::ValuesIn(platform::SupportedCodePages()),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(CodePage, UnknownNumbersHaveNoTable)
{
    for (int number : {0, 1249, 1259, 28590, 28600, 65001, 874})
        EXPECT_EQ(platform::FindCodePage(number), nullptr) << number;
}

TEST(CodePage, LocaleLanguagePicksTheWindowsPage)
{
    const struct {
        const char* locale;
        int codePage;
    } cases[] = {
        {"pl_PL.UTF-8", 1250}, {"cs_CZ", 1250},          {"hu", 1250},
        {"bs_BA.UTF-8", 1250}, {"sr_RS.UTF-8@latin", 1250},
        {"ru_RU.UTF-8", 1251}, {"uk_UA", 1251},          {"sr_RS", 1251},
        {"mk_MK.UTF-8", 1251}, {"el_GR.UTF-8", 1253},    {"tr_TR.UTF-8", 1254},
        {"az_AZ", 1254},       {"he_IL.UTF-8", 1255},    {"ar_EG.UTF-8", 1256},
        {"fa_IR", 1256},       {"lt_LT.UTF-8", 1257},    {"vi_VN", 1258},
        {"PL_pl", 1250},       {"en_US.UTF-8", 1252},    {"de_DE@euro", 1252},
        {"C", 1252},           {"POSIX", 1252},          {"C.UTF-8", 1252},
        {"", 1252},            {"plx_PL", 1252},         {"ja_JP.UTF-8", 1252},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::AnsiCodePageForLocale(c.locale), c.codePage) << c.locale;
}

// Sets or unsets environment variables for one scope and puts them back afterwards.
class ScopedEnv {
public:
    void Set(const char* name, const char* value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(CodePage, AnsiCodePageFollowsTheEnvironmentAsItChanges)
{
    ScopedEnv env;
    env.Set("LC_ALL", nullptr);
    env.Set("LC_CTYPE", nullptr);
    env.Set("LANG", "ru_RU.UTF-8");
    env.Set("VORLAN_ANSI_CODEPAGE", "1253");
    EXPECT_EQ(platform::AnsiCodePage(), 1253);
    EXPECT_EQ(platform::AnsiCodePageTable().Number(), 1253);

    // An override outside 1250..1258, or not a number, is ignored.
    for (const char* bad : {"1249", "1259", "28592", "abc", "1250x", ""}) {
        setenv("VORLAN_ANSI_CODEPAGE", bad, 1);
        EXPECT_EQ(platform::AnsiCodePage(), 1251) << bad;
    }
    unsetenv("VORLAN_ANSI_CODEPAGE");
    EXPECT_EQ(platform::AnsiCodePage(), 1251);

    // LC_ALL before LC_CTYPE before LANG; an empty one counts as unset.
    setenv("LC_CTYPE", "el_GR.UTF-8", 1);
    EXPECT_EQ(platform::AnsiCodePage(), 1253);
    setenv("LC_ALL", "pl_PL.UTF-8", 1);
    EXPECT_EQ(platform::AnsiCodePage(), 1250);
    setenv("LC_ALL", "", 1);
    EXPECT_EQ(platform::AnsiCodePage(), 1253);
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
    EXPECT_EQ(platform::AnsiCodePage(), 1252);
}

} // namespace
