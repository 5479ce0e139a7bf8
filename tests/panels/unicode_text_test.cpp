// The Unicode text panel's conversions between document text and characters.
#include <gtest/gtest.h>

#include "panels/unicode_text.h"

namespace {

using namespace panels;

TEST(UnicodeText, ReferencesBecomeCharactersAndBackOnePerCodePoint) {
    // Outside the Basic Multilingual Plane: one reference for the pair.
    const std::u16string face = EditorTextToUnicode("a&#128512;b");
    EXPECT_EQ(face, (std::u16string{u'a', 0xD83D, 0xDE00, u'b'}));
    EXPECT_EQ(UnicodeTextToEditor(face), "a&#128512;b");
    EXPECT_EQ(UnicodeTextToEditor(u"\U0001F600\U0001D11E"), "&#128512;&#119070;");
    // Characters the code page lacks become references; a typed "?" stays.
    EXPECT_EQ(UnicodeTextToEditor(u"? \u4E2D"), "? &#20013;");
    // The euro sign is in the code page (1250): written as itself.
    EXPECT_EQ(UnicodeTextToEditor(EditorTextToUnicode("&#8364;")), "\x80");
    // Cut at the first NUL.
    EXPECT_EQ(UnicodeTextToEditor(std::u16string(u"ab\0cd", 5)), "ab");
}

} // namespace
