// Encoding-code tokens, locale code pages and the fixed Windows version answers.
#include "foundation/charset_tokens.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>

#include "foundation/str_edit.h"

namespace foundation {

namespace {

// Indexed by code; 1 and 2 share a token.
constexpr std::array<const char*, 23> kTokens = {
    "",             "UTF16",        "UTF16",        "UTF8",         "ISO-8859-1",   "ISO-8859-2",
    "ISO-8859-3",   "ISO-8859-4",   "ISO-8859-5",   "ISO-8859-6",   "ISO-8859-7",   "ISO-8859-8",
    "ISO-8859-9",   "WINDOWS-CP",   "WINDOWS-1250", "WINDOWS-1251", "WINDOWS-1252", "WINDOWS-1253",
    "WINDOWS-1254", "WINDOWS-1255", "WINDOWS-1256", "WINDOWS-1257", "WINDOWS-1258"};

// Code page and the locale identifiers that have it, as Windows lists them.
struct LocaleGroup {
    int codePage;
    // The list only refers to its backing array, which lives as long as kLocaleGroups because the
    // groups are initialised in place; a list assigned later from a temporary would dangle.
    std::initializer_list<std::uint16_t> locales;
};

// Groups are searched in order and the first hit wins, so a locale identifier belongs in one group
// only.
const LocaleGroup kLocaleGroups[] = {
    {874, {1054}},
    {932, {1041}},
    {936, {2052, 4100}},
    {949, {1042}},
    {950, {1028, 3076, 5124}},
    {1250, {1029, 1038, 1045, 1048, 1050, 1051, 1052, 1060, 2074}},
    {1251, {1026, 1049, 1058, 1059, 1071, 1087, 1088, 1092, 1104, 2092, 2115, 3098}},
    {1252, {1027, 1030, 1031, 1033, 1034, 1035, 1036, 1039, 1040, 1043, 1044, 1046, 1053,
            1057, 1069, 1078, 1080, 1086, 1089, 1110, 2055, 2057, 2058, 2060, 2064, 2067,
            2068, 2070, 2077, 2110, 3079, 3081, 3082, 3084, 4103, 4105, 4106, 4108, 5127,
            5129, 5130, 5132, 6153, 6154, 6156, 7177, 7178, 8201, 8202, 9225, 9226, 10249,
            10250, 11273, 11274, 12297, 12298, 13321, 13322, 14346, 15370, 16394, 17418,
            18442, 19466, 20490}},
    {1253, {1032}},
    {1254, {1055, 1068, 1091}},
    {1255, {1037}},
    {1256, {1025, 1056, 1065, 2049, 3073, 4097, 5121, 6145, 7169, 8193, 9217, 10241, 11265,
            12289, 13313, 14337, 15361, 16385}},
    {1257, {1061, 1062, 1063}},
    {1258, {1066}},
};

} // namespace

AnsiString EncodingCodeToToken(unsigned code)
{
    // Keeps the low seven bits: 142 becomes 14, which gives "WINDOWS-1250".
    code %= 128;
    // The remainder can still be 23 to 127, beyond the table, hence the bound check.
    return code < kTokens.size() ? kTokens[code] : "";
}

TEncodingCode TokenToEncodingCode(std::string_view token)
{
    std::string upper(token);
    // The comparison below is exact and the table is in capitals, so the copy is folded first.
    AnsiUpperCaseCharsAt(upper, 1, 0);
    if (upper.empty())
        return kEncUndetermined;
    // Starting at the little-endian code passes over index 1, whose text is the same; a lower
    // start would answer 1 for "UTF16".
    for (TEncodingCode code = kEncUtf16LE; code < kTokens.size(); ++code)
        if (upper == kTokens[code])
            return code;
    return kEncUndetermined;
}

// The identifier is compared at its full 32 bits, so 66581 (65536 + 1045) finds nothing and gives
// 0 instead of matching 1045.
int LocaleToAnsiCodePage(std::uint32_t localeId)
{
    for (const LocaleGroup& group : kLocaleGroups)
        if (std::find(group.locales.begin(), group.locales.end(), localeId) != group.locales.end())
            return group.codePage;
    return 0;
}

bool IsWindowsNT()
{
    return true;
}

// Has to agree with IsWindowsNT, since Vista and its successors are NT systems.
bool IsWindowsVistaOrLater()
{
    return true;
}

} // namespace foundation
