/*
 * Feeds key sequences through FilterTypedChar and compares the text that results with the expected
 * one. Type() plays the part of the edit control: it acts on each verdict in turn, and the table
 * in the test pairs filter settings with keys.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/input_filter.h"

using namespace foundation;

namespace {

// Types the characters one by one as the dialog's edit does.
std::u16string Type(const TInputFilter& f, std::u16string_view keys) {
    std::u16string text;
    for (char16_t ch : keys) {
        switch (FilterTypedChar(f, ch)) {
        case TKeyVerdict::Keep:
            // Character 8 is Backspace. Keep lets the edit act on it, which deletes the last
            // character, or nothing in an empty text.
            if (ch == 8) {
                if (!text.empty()) text.pop_back();
            } else {
                text += ch;
            }
            break;
        case TKeyVerdict::Drop: break;
        case TKeyVerdict::CloseOk: return text;
        }
    }
    return text;
}

TEST(InputFilterTest, ModesKeepTheirCharacters) {
    struct Case {
        TInputFilter filter;
        std::u16string keys;
        std::u16string expected;
    };
    // As the rows show, the second flag limits input to numbers, the first adds the decimal point,
    // the fourth drops characters barred from file names, and the third then lets wildcards
    // through.
    const Case cases[] = {
        {{false, true, false, false}, u"1.5", u"15"},
        {{true, true, false, false}, u"1.5", u"1.5"},
        {{false, true, false, false}, u"-12a", u"-12"},
        {{false, false, false, true}, u"a:b*c", u"abc"},
        {{false, false, true, true}, u"a:b*c", u"ab*c"},
        {{false, false, false, true}, u"\"x/y\\z?<>|", u"xyz"},
        {{false, false, false, false}, u"a:b*c", u"a:b*c"},
        // Backspace works in every mode.
        {{false, true, false, false}, u"12\b3", u"13"},
        {{false, false, false, true}, u"ab\bc", u"ac"},
        // Enter ends the input.
        {{false, false, false, false}, u"ab\rcd", u"ab"},
        // Wildcards alone change nothing without file-name input.
        {{false, true, true, false}, u"1*2", u"12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Type(c.filter, c.keys), c.expected)
            << std::string(c.keys.begin(), c.keys.end());
}

} // namespace
