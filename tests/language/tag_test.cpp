// The tag object: parsing, rendering, quoting, case and the script-string escapings.
#include "language/tag.h"

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"

using namespace language;
using foundation::AnsiString;

namespace {

// Rendering reads process-wide state: the format hooks and options such as AddApostrofBeforeEvent
// and TagsXmlSpaceBeforeSlash. Each test therefore begins with default options and leaves neither
// options nor hooks behind for the next one.
class TagTest : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override { foundation::ResetGlobalOptionsToDefaults(); }
    void TearDown() override
    {
        // The hooks installed by the last test hold a reference to its local projectCase, so they
        // must be emptied before that reference could be followed from another test.
        SetTagFormatHooks({});
        foundation::ResetGlobalOptionsToDefaults();
    }
};

// noValue tells a bare name from an empty value: disabled and alt="" both have an empty value, but
// only disabled has noValue true.
struct ParsedArg {
    const char* name;
    const char* value;
    bool noValue;
};

TEST_F(TagTest, ParseGivesNamePrefixAndAttributesInOrder)
{
    struct Case {
        const char* text;
        const char* prefix;
        const char* name;
        std::vector<ParsedArg> args;
    };
    // The less obvious rows: a closing slash, before or after the name, leaves no attribute; a
    // prefix is split off at the colon; CR, LF and tab separate attributes like blanks. In <a =
    // "b"> the lone = becomes an attribute with empty name and value, and "b", quotes included,
    // becomes a valueless name. HREF and href stay two separate attributes with their letters as
    // written.
    const Case cases[] = {
        {"<input type=text disabled>", "", "input", {{"type", "text", false}, {"disabled", "", true}}},
        {"</p>", "", "p", {}},
        {"<br/>", "", "br", {}},
        {"<br />", "", "br", {}},
        {"<?xml version=\"1.0\"?>", "", "?xml", {{"version", "1.0", false}}},
        {"<xsl:template match=\"/\">", "xsl", "template", {{"match", "/", false}}},
        {"<a title=\"a b  c\" href='x y'>", "", "a", {{"title", "a b  c", false}, {"href", "x y", false}}},
        {"<a = \"b\">", "", "a", {{"", "", false}, {"\"b\"", "", true}}},
        {"<img\r\n\tsrc=\"i.png\"\nalt=\"\">", "", "img", {{"src", "i.png", false}, {"alt", "", false}}},
        {"<a onclick='alert(\"x\")'>", "", "a", {{"onclick", "alert(\"x\")", false}}},
        {"<A HREF=\"X\" href=\"y\">", "", "A", {{"HREF", "X", false}, {"href", "y", false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TTag tag = TTag::CreateFromText(c.text);
        EXPECT_EQ(tag.Prefix, c.prefix);
        EXPECT_EQ(tag.Name, c.name);
        // A wrong count has to stop the test here, because the loop below indexes tag.Arguments by
        // the expected size.
        ASSERT_EQ(tag.ArgumentCount(), static_cast<int>(c.args.size()));
        for (size_t i = 0; i < c.args.size(); ++i) {
            EXPECT_EQ(tag.Arguments[i].Name, c.args[i].name);
            EXPECT_EQ(tag.Arguments[i].Value, c.args[i].value);
            EXPECT_EQ(tag.Arguments[i].NoValue, c.args[i].noValue);
        }
    }
}

TEST_F(TagTest, RenderingFollowsCaseModeAndForm)
{
    struct Case {
        const char* text;
        uint8_t caseMode;
        bool html;
        bool spaceBeforeSlash;
        const char* open;
        const char* empty;
        const char* close;
    };
    // A valueless attribute stays bare in HTML but repeats its name as value in XML: disabled
    // becomes disabled="disabled". The space option shows only in the XML empty tag, " />" against
    // "/>"; the HTML empty tag equals the open tag. Upper case also covers the prefix, as in
    // XSL:TEMPLATE.
    const Case cases[] = {
        {"<input type=text disabled>", TTag::kLower, true, true, "<input type=\"text\" disabled>",
         "<input type=\"text\" disabled>", "</input>"},
        {"<input type=text disabled>", TTag::kLower, false, true, "<input type=\"text\" disabled=\"disabled\">",
         "<input type=\"text\" disabled=\"disabled\" />", "</input>"},
        {"<input type=text disabled>", TTag::kLower, false, false, "<input type=\"text\" disabled=\"disabled\">",
         "<input type=\"text\" disabled=\"disabled\"/>", "</input>"},
        {"<a href=\"x\">", TTag::kUpper, true, true, "<A HREF=\"x\">", "<A HREF=\"x\">", "</A>"},
        {"<svg viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\">", TTag::kAsIs, false, true,
         "<svg viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\">",
         "<svg viewBox=\"0 0 1 1\" preserveAspectRatio=\"none\" />", "</svg>"},
        {"<xsl:template match=\"/\">", TTag::kUpper, false, true, "<XSL:TEMPLATE MATCH=\"/\">",
         "<XSL:TEMPLATE MATCH=\"/\" />", "</XSL:TEMPLATE>"},
        // Values keep their letters whatever the case mode.
        {"<p class=\"MixedCase\">", TTag::kLower, true, true, "<p class=\"MixedCase\">", "<p class=\"MixedCase\">",
         "</p>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        foundation::TagsXmlSpaceBeforeSlash = c.spaceBeforeSlash;
        TTag tag = TTag::CreateFromText(c.text);
        // Case and form are set after parsing, since the parsed names keep their source letters
        // and the case mode is applied when the tag is written.
        tag.CaseMode = c.caseMode;
        tag.HtmlMode = c.html;
        EXPECT_EQ(tag.GetOpenTag(), c.open);
        EXPECT_EQ(tag.GetEmptyTag(), c.empty);
        EXPECT_EQ(tag.GetCloseTag(), c.close);
    }
}

// A value is written between the quote it does not hold; holding both, its double
// quotes become &quot;. Parsing the result gives the value back.
TEST_F(TagTest, QuotesAreChosenSoThatEveryValueRoundTrips)
{
    const char* values[] = {"plain", "say \"hi\"", "it's", "both \" and '", "", "a=b c"};
    // onclick is an event attribute, whose quoting depends on this option, so each value has to
    // survive under both settings.
    for (bool option : {true, false}) {
        foundation::AddApostrofBeforeEvent = option;
        for (const char* value : values) {
            SCOPED_TRACE(value);
            TTag tag = TTag::CreateFromText("<a>");
            tag.HtmlMode = true;
            tag.AddArgument("onclick", value);
            // The second attribute shows that the first value ended where it should: a quote
            // closed too early or too late would change the count or the value of id.
            tag.AddArgument("id", "x");
            const AnsiString text = tag.GetOpenTag();
            const TTag back = TTag::CreateFromText(text);
            ASSERT_EQ(back.ArgumentCount(), 2) << text;
            AnsiString expected = value;
            // Only the value holding both kinds of quote gets here; it is checked for the written
            // &quot; and skips the comparison with the raw value.
            if (expected.find('"') != AnsiString::npos && expected.find('\'') != AnsiString::npos) {
                EXPECT_NE(text.find("&quot;"), AnsiString::npos) << text;
                continue;
            }
            EXPECT_EQ(back.Arguments[0].Value, expected) << text;
            EXPECT_EQ(back.Arguments[1].Value, "x") << text;
        }
    }
}

// "Wartość zdarzenia w znaczniku apostrofami" off writes event code bare where it reads
// back whole; on, or where a bare value would break the tag, it keeps its apostrophes.
TEST_F(TagTest, EventValuesGoBetweenApostrophesOnlyWhenTheOptionAsks)
{
    struct Case {
        bool option;
        bool html;
        const char* value;
        const char* open;
    };
    // alert("x") can go bare because it has no blank, its quotes are paired and it ends in a
    // parenthesis. x="1" is paired too, but ends in a quote, so it keeps the apostrophes.
    const Case cases[] = {
        {true, true, "alert(\"x\")", "<a onclick='alert(\"x\")'>"},
        {false, true, "alert(\"x\")", "<a onclick=alert(\"x\")>"},
        {false, true, "f(\"a\",\"b\");return(false)", "<a onclick=f(\"a\",\"b\");return(false)>"},
        // A blank, an end quote, an odd quote or XML keep the apostrophes.
        {false, true, "f(\"a b\")", "<a onclick='f(\"a b\")'>"},
        {false, true, "x=\"1\"", "<a onclick='x=\"1\"'>"},
        {false, true, "f(\"a)", "<a onclick='f(\"a)'>"},
        {false, false, "alert(\"x\")", "<a onclick='alert(\"x\")'>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        foundation::AddApostrofBeforeEvent = c.option;
        TTag tag = TTag::CreateFromText("<a>");
        tag.HtmlMode = c.html;
        tag.AddArgument("onclick", c.value);
        EXPECT_EQ(tag.GetOpenTag(), c.open);
        // The bare form is only usable if the parser takes quotes inside an unquoted value as part
        // of it, so the value is read back for each row.
        const TTag back = TTag::CreateFromText(tag.GetOpenTag());
        ASSERT_EQ(back.ArgumentCount(), 1);
        EXPECT_EQ(back.Arguments[0].Value, c.value);
    }
    foundation::AddApostrofBeforeEvent = true;
}

TEST_F(TagTest, ScriptStringEscapingsReadBack)
{
    struct Case {
        uint8_t mode;
        int encodeOption;
        const char* tag;
        const char* escaped;
    };
    // Mode 1 puts a backslash before each double quote, or with option 1 writes apostrophes
    // instead. Mode 2 doubles the quotes and adds a backslash after a % that stands before one:
    // 50%" gives 50%\"". Mode 3 puts a backslash before both kinds of quote and writes a backslash
    // in a value as two apostrophes, so a\b becomes a''b.
    const Case cases[] = {
        {1, 0, "<td width=\"50%\">", "<td width=\\\"50%\\\">"},
        {1, 1, "<td width=\"50%\">", "<td width='50%'>"},
        {2, 0, "<td width=\"50%\">", "<td width=\"\"50%\\\"\">"},
        {3, 0, "<a title=\"it's\" href=\"a\\b\">", "<a title=\\\"it\\'s\\\" href=\\\"a''b\\\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        foundation::EncodeSpecialCharsInScriptNew = c.encodeOption;
        TTag tag = TTag::CreateFromText(c.tag);
        tag.HtmlMode = true;
        tag.CaseMode = TTag::kAsIs;
        tag.EscapeMode = c.mode;
        const AnsiString escaped = tag.GetOpenTag();
        EXPECT_EQ(escaped, c.escaped);
        if (c.encodeOption == 1)
            continue;  // turning quotes into apostrophes cannot be undone
        // UnescapeMode must be set before Parse, so this tag is built empty instead of through
        // CreateFromText.
        TTag back;
        back.UnescapeMode = c.mode;
        back.Parse(escaped);
        back.HtmlMode = true;
        back.CaseMode = TTag::kAsIs;
        TTag original = TTag::CreateFromText(c.tag);
        EXPECT_EQ(back.Arguments, original.Arguments) << escaped;
    }
    // The text is changed in place: a backslash goes inside <% and inside %>, so neither delimiter
    // stays whole in the script string.
    AnsiString asp = "<%= x %>";
    EscapeTagForScriptString(3, asp);
    EXPECT_EQ(asp, "<\\%= x %\\>");
}

TEST_F(TagTest, AttributeLookupsCompareNamesExactlyOrIgnoringCase)
{
    TTag tag = TTag::CreateFromText("<a HREF=\"1\" href=\"2\" title=\"t\">");
    // Ignoring case, the first match wins, so HREF at 0 is found; the exact search passes over it
    // to href at 1.
    EXPECT_EQ(tag.IndexOfArgument("href", false), 0);
    EXPECT_EQ(tag.IndexOfArgument("href", true), 1);
    EXPECT_EQ(tag.GetArgumentValue("TITLE", false), "t");
    EXPECT_EQ(tag.GetArgumentValue("TITLE", true), "");
    // An index of -1 or an unknown name leaves the output argument untouched, so a caller can fill
    // in a default beforehand.
    TTagArgument out{"keep", "me", false};
    tag.GetArgument(-1, out);
    tag.GetArgumentByName("missing", false, out);
    EXPECT_EQ(out.Name, "keep");
    // Only the first match goes: HREF is removed, while href, which also matches when case is
    // ignored, stays.
    tag.RemoveArgument("href", false);
    EXPECT_EQ(tag.GetArgumentNames(), "href\r\ntitle\r\n");
    // Copying appends instead of replacing, and here source and target are the same tag: its two
    // attributes become four.
    tag.CopyArgumentsFrom(tag);
    EXPECT_EQ(tag.ArgumentCount(), 4);
}

TEST_F(TagTest, FormatFromTagSetAndProjectOverride)
{
    TagFormatHooks hooks;
    hooks.tagSetNameOfText = [](std::string_view text) {
        return text.find("xhtml") != std::string_view::npos ? AnsiString("XHTML 1.1") : AnsiString("HTML 5");
    };
    hooks.isXmlSet = [](const AnsiString& name) -> std::optional<bool> { return name == "XHTML 1.1"; };
    hooks.documentLanguage = [](int index) { return AnsiString(index == 0 ? "XHTML 1.1" : "HTML 5"); };
    int projectCase = -1;
    // projectCase is captured by reference, so the assignments below change the hook's answer
    // without installing the hooks again.
    hooks.projectTagCase = [&](int) { return projectCase; };
    SetTagFormatHooks(hooks);

    // This option asks for upper case, yet the XML set still gives lower case; only the HTML text
    // below follows it.
    foundation::TagsLowerCase = false;
    TTag tag;
    tag.SetFormatForText("<html xmlns=\"xhtml\">");
    EXPECT_FALSE(tag.HtmlMode);
    EXPECT_EQ(tag.CaseMode, TTag::kLower);
    tag.SetFormatForText("<html>");
    EXPECT_TRUE(tag.HtmlMode);
    EXPECT_EQ(tag.CaseMode, TTag::kUpper);

    projectCase = 0;  // the project asks for upper case: it wins over the XML set
    tag.SetFormatForDocument(0);
    EXPECT_FALSE(tag.HtmlMode);
    EXPECT_EQ(tag.CaseMode, TTag::kUpper);
    // With 5 the project no longer gets upper case, and document 0 ends in lower case as the XML
    // text did above.
    projectCase = 5;
    tag.SetFormatForDocument(0);
    EXPECT_EQ(tag.CaseMode, TTag::kLower);
}

} // namespace
