/*
 * Checks how a start tag's text is read into attributes when no parser is installed, and the value
 * lookup and script language number obtained from such text.
 */
#include <gtest/gtest.h>

#include "language/tag_text_hook.h"

using namespace language;

TEST(TagTextHook, StartTagsAreReadByTheTagObjectByDefault)
{
    // An empty parser clears any installed earlier, so the default reading is what gets tested.
    SetTagTextParser({});
    const std::vector<ParsedTagAttribute> attributes =
        ParseTagAttributes("<a href=\"x.htm\" title='Say \"hi\"' checked data-x=1>");
    ASSERT_EQ(attributes.size(), 4u);
    EXPECT_EQ(attributes[0].Name, "href");
    EXPECT_EQ(attributes[0].Value, "x.htm");
    EXPECT_EQ(attributes[1].Value, "Say \"hi\"");
    EXPECT_EQ(attributes[2].Name, "checked");
    EXPECT_EQ(attributes[3].Value, "1");
    EXPECT_EQ(GetTagArgumentValue("<script TYPE=\"text/php\">", "type"), "text/php");
    EXPECT_EQ(GetScriptTagLanguage("<script language=\"VBScript\">"), 1);
    EXPECT_EQ(GetScriptTagLanguage("<script type=\"text/php\">"), 2);
}
