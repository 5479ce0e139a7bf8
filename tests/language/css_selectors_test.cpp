// Selector routines: splitting, pseudo-classes, sample markup from the "HTML 5" set,
// finding rules in a page and stripping tags.
#include <filesystem>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "foundation/user_data_folder.h"
#include "language/css_selectors.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"

namespace {

using namespace language;

// Checks the selector routines: building sample markup, splitting and cleaning selectors, finding
// rules in sheets and pages, and stripping tags. This fixture serves the sample tests, which need
// tag definitions. It writes a small "HTML 5" set into an isolated data folder and resets the tag
// data factory before and after, so no definitions pass from one test to another. The other tests
// work on plain strings and need no set-up.
class Selectors : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ResetGlobalOptionsToDefaults();
        foundation::UserDataFolder = env.UserDataDir().string() + "/";
        ResetTagDataFactory();
        // In a template "%" is the place for attributes and "$" the place for content. The ul
        // template has three parts, split by ";;;;;;", and br has none.
        vorlan::test::WriteFileBytes(env.UserDataDir() / "Settings/TagDefs/HTML 5.vtd",
                                     "#?LANGXML=false\r\n"
                                     "#TAG#\r\nname=div\r\npreviewcss=<div%>$</div>\r\n"
                                     "#TAG#\r\nname=ul\r\npreviewcss=<ul%>;;;;;;<li>$</li>;;;;;;</ul>\r\n"
                                     "#TAG#\r\nname=a\r\npreviewcss=<a href=\"#\"%>$</a>\r\n"
                                     "#TAG#\r\nname=br\r\n");
    }
    void TearDown() override { ResetTagDataFactory(); }
};

TEST_F(Selectors, SamplesOfCompoundAndWholeSelectors) {
    // Everything behind "#" becomes the id, the dot included.
    EXPECT_EQ(SimpleSelectorToSample("div#main.x"), "<div id=\"main.x\">$</div>");
    EXPECT_EQ(SimpleSelectorToSample(".a.b:hover"), "<div class=\"a b\">$</div>");
    EXPECT_EQ(SimpleSelectorToSample("a[title=\"t\"][rel~=x][lang|=pl][data-x]:lang(pl)"),
              "<a href=\"#\" title=\"t\" rel=\"x\" lang=\"pl\" data-x=\"everything\" lang=\"pl\">$</a>");
    // br is defined without a template and span isn't defined at all; both give an empty sample.
    EXPECT_EQ(SimpleSelectorToSample("br"), "");
    EXPECT_EQ(SimpleSelectorToSample("span"), "");
    // The middle part of the ul template wraps the inner element. In the caption ">" becomes a
    // blank, hence the three blanks.
    EXPECT_EQ(SelectorToSampleHtml("ul > a.b"), "<ul>\r\n<li><a href=\"#\" class=\"b\">Element ul   a.b</a></li>\r\n</ul>");
    // One element without a sample empties the whole result.
    EXPECT_EQ(SelectorToSampleHtml("div span"), "");
    EXPECT_EQ(SelectorToSampleHtml("a[title=\"x y\"]"), "<a href=\"#\" title=\"x y\">Element a[title=\"x y\"]</a>");
}

TEST(SelectorText, SplittingAndPseudoClasses) {
    std::vector<AnsiString> list;
    SplitSelectorGroup(" a.x ,\r\n p + span ", list);
    // Combinators split as well as commas, so "p + span" gives two entries.
    EXPECT_EQ(list, (std::vector<AnsiString>{"a.x", "p", "span"}));
    EXPECT_EQ(StripCssPseudoClasses("a:HOVER:first-child:Focus "), "a");
    EXPECT_EQ(StripCssPseudoClasses("li:nth-child(2)"), "li:nth-child(2)");
}

TEST(SelectorText, RulesInSheetsAndStyleElements) {
    const std::string css = "/* a { */\r\na { x: 1 }\r\np.b{y:2}\r\na {z:3}\r\n@media print { }\r\n";
    // Offsets count CR LF as one character, so the sheet is flattened the same way before it is
    // cut.
    const std::string flat = ReplaceAll(css, "\r\n", " ");
    const int first = FindCssSelectorOffset(css, 0, false, "a", 0);
    ASSERT_GT(first, 0);
    EXPECT_EQ(flat.substr(static_cast<size_t>(first), 5), " x: 1");  // behind "{", the comment not counted
    const int second = FindCssSelectorOffset(css, 0, false, "a", 1);
    ASSERT_GT(second, 0);
    EXPECT_EQ(flat.substr(static_cast<size_t>(second), 4), "z:3}");
    EXPECT_EQ(FindCssSelectorOffset(css, 0, false, "a", 2), -1);
    EXPECT_EQ(flat.substr(static_cast<size_t>(FindCssSelectorOffset(css, 0, false, "p.b", 0)), 3), "y:2");
    EXPECT_EQ(FindCssSelectorOffset(css, 0, false, "p*b", 0), -1);  // "." and "*" are literal
    EXPECT_EQ(flat.substr(static_cast<size_t>(FindCssSelectorOffset(css, 0, false, "@media", 0)), 6), "@media");
    // The search ignores case, "?" stands for one character, and the offset lies just behind the
    // match.
    EXPECT_EQ(flat.substr(static_cast<size_t>(FindCssTextOffset(css, 0, false, "P.?")), 4), "{y:2");
    // The first rule of a media block is found like any other.
    const std::string media = "@media print {\r\na.m { x: 1 }\r\n}\r\n";
    const int inMedia = FindCssSelectorOffset(media, 0, false, "a.m", 0);
    ASSERT_GT(inMedia, 0);
    EXPECT_EQ(ReplaceAll(media, "\r\n", " ").substr(static_cast<size_t>(inMedia), 5), " x: 1");

    const std::string page = "<html><head>\r\n<style type=\"text/css\">\r\n" + css + "</style></head>";
    const std::string flatPage = ReplaceAll(page, "\r\n", " ");
    const int caret = static_cast<int>(flatPage.find("p.b"));
    // The caret is an offset in the flattened page and picks the STYLE element to search.
    const int inStyle = FindCssSelectorOffset(page, caret, true, "a", 1);
    ASSERT_GT(inStyle, 0);
    EXPECT_EQ(flatPage.substr(static_cast<size_t>(inStyle), 4), "z:3}");
    EXPECT_EQ(FindCssSelectorOffset(page, 3, true, "a", 0), -1);  // caret before any STYLE element

    std::vector<AnsiString> selectors;
    ListCssSelectors(page, selectors);
    EXPECT_EQ(selectors, (std::vector<AnsiString>{"a", "p.b", "a"}));
}

TEST(SelectorText, StrippingTags) {
    // "&amp;lt;" is decoded twice: first to "&lt;", then to "<".
    AnsiString t = "<p class=x>Tom &amp;lt; Jerry</p>&NBSP;<b>&quot;x&quot;&gt;</b>";
    StripTagsAndEntities(t);
    EXPECT_EQ(t, "Tom < Jerry \"x\">");
    // The old entry shows that the list is emptied first.
    std::vector<AnsiString> tags{"old"};
    ListTagTexts("a<b>c<i x>d</i>", tags);
    EXPECT_EQ(tags, (std::vector<AnsiString>{"<b>", "<i x>", "</i>"}));
}

} // namespace
