// The list and line dialogs' logic: OL, UL and DL with their items in HTML and XHTML,
// automatic values, the line's look as style, and re-editing.
#include <gtest/gtest.h>

#include "dialogs/insert_script_menu.h"
#include "dialogs/list_markup.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

// Builds list, line and table markup from dialog fields and checks that existing tags survive a
// load and a rebuild. Each case gives a core its output form through a menu item, lets a Build
// function fill the core's tag, and compares the text. Re-editing cases call a Load function
// first, which splits a parsed tag between the fields and the core and, for lists, lines and
// cells, collects the names of attributes with unusable values. The core carries what the fields
// cannot show, so the same core must go from loading to building.
class Lista : public DialogsTest {
protected:
    // Returns the text around the caret, with "|" where the two halves meet: the opening tag and
    // the items come before it, the closing tag after it. A build that returns false gives
    // "(nothing)".
    static AnsiString Insert(const TListaFields& f, int menuItem) {
        TTagDialogCore core("OL", kOlExclusion);
        ApplyInsertMenuNumber(menuItem, core.Tag, core.WrapPattern, {});
        std::vector<AnsiString> lines;
        if (!BuildListTag(f, core, lines)) return "(nothing)";
        AnsiString before, after;
        ListInsertTexts(core, lines, before, after);
        return before + "|" + after;
    }
};

TEST_F(Lista, OutputForATableOfLists) {
    TListaFields ol;
    // Numbering 3 comes out as TYPE="I". Automatic values count on from Start, so the three items
    // get 5, 6 and 7.
    ol.Numbering = 3, ol.Start = 5, ol.AutoValue = true, ol.Items = {"a", "b", "c"};
    TListaFields ul;
    // Kind 1 makes the list a UL. It has no start of its own here, so the automatic values run
    // from 1.
    ul.Kind = 1, ul.AutoValue = true, ul.Items = {"x", "y"};
    TListaFields reversed;
    // A bare attribute in HTML; XHTML needs a value, so it becomes reversed="reversed".
    reversed.Reversed = true, reversed.Items = {"z"};
    TListaFields dl;
    // Definitions takes precedence over the list kind and the output is a DL, with one DT and one
    // DD for the pair.
    dl.Definitions = true, dl.Pairs = {{"T", "D"}};
    struct Case {
        const char* name;
        TListaFields f;
        const char* html;
        const char* xhtml;
    };
    const Case cases[] = {
        {"ol", ol,
         "<OL TYPE=\"I\" START=\"5\">\r\n\t<LI VALUE=\"5\">a</LI>\r\n\t<LI VALUE=\"6\">b</LI>\r\n\t<LI VALUE=\"7\">c</LI>\r\n|</OL>",
         "<ol type=\"I\" start=\"5\">\r\n\t<li value=\"5\">a</li>\r\n\t<li value=\"6\">b</li>\r\n\t<li value=\"7\">c</li>\r\n|</ol>"},
        {"ul", ul, "<UL>\r\n\t<LI VALUE=\"1\">x</LI>\r\n\t<LI VALUE=\"2\">y</LI>\r\n|</UL>",
         "<ul>\r\n\t<li value=\"1\">x</li>\r\n\t<li value=\"2\">y</li>\r\n|</ul>"},
        {"reversed", reversed, "<OL REVERSED>\r\n\t<LI>z</LI>\r\n|</OL>", "<ol reversed=\"reversed\">\r\n\t<li>z</li>\r\n|</ol>"},
        // Definitions close their DT and DD only in XML.
        {"dl", dl, "<DL>\r\n<DT>T\r\n\t<DD>D\r\n|</DL>", "<dl>\r\n<dt>T</dt>\r\n\t<dd>D</dd>\r\n|</dl>"},
    };
    Page("<p>|</p>", "HTML 4.01");
    for (const Case& c : cases) {
        EXPECT_EQ(Insert(c.f, 1), c.html) << c.name;
        EXPECT_EQ(Insert(c.f, 4), c.xhtml) << c.name;
    }
    TListaFields none;
    // Kind -1 stands for no list chosen, and BuildListTag then returns false.
    none.Kind = -1;
    EXPECT_EQ(Insert(none, 1), "(nothing)");
}

TEST_F(Lista, ReeditingKeepsEveryAttribute) {
    Page("<p>|</p>", "HTML 5");
    // Attributes are kept but their order may change: in the UL row TYPE ends up behind ID.
    // START="x" is not a number, so it is dropped from the tag.
    const struct {
        const char* tag;
        const char* after;
    } cases[] = {
        {"<ol type=\"a\" start=\"3\" reversed class=\"c\" data-n=\"1\">", "<ol type=\"a\" start=\"3\" reversed class=\"c\" data-n=\"1\">"},
        {"<ul type=\"disc\" id=\"u\">", "<ul id=\"u\" type=\"disc\">"},
        {"<ol start=\"x\">", "<ol>"},
    };
    for (const auto& c : cases) {
        TListaFields f;
        // The core starts as OL even for the UL row. The right name in the output shows that the
        // kind travels through the fields and that building renames the tag.
        TTagDialogCore core("OL", kOlExclusion);
        std::vector<AnsiString> bad, lines;
        LoadListTag(language::TTag::CreateFromText(c.tag), f, core, bad);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        ASSERT_TRUE(BuildListTag(f, core, lines));
        EXPECT_EQ(core.Tag.GetOpenTag(), c.after) << c.tag;
        // Only the row with the unusable START may report a bad attribute; the others must leave
        // the list empty.
        EXPECT_EQ(bad.size(), std::string_view(c.tag).find("\"x\"") != std::string_view::npos ? 1u : 0u);
    }
}

TEST_F(Lista, TheLineWritesItsLookAsStyle) {
    Page("<p>|</p>", "HTML 4.01");
    TLiniaFields f;
    f.Align = 1, f.Thickness = 2;
    TTagDialogCore core("HR", kLiniaExclusion);
    // The user's own style goes after the declarations made from the fields. In CSS the later of
    // two equal properties wins, so this order lets the user's text prevail.
    core.Style = "border: 0";
    ApplyInsertMenuNumber(1, core.Tag, core.WrapPattern, {});
    BuildLineTag(f, core);
    EXPECT_EQ(core.Tag.GetEmptyTag(), "<HR STYLE=\"text-align: center; height: 2px; border: 0\">");
    TLiniaFields all;
    // With Percent off the length is written in pixels, as 760px; the loaded line below shows the
    // percent form.
    all.Length = 760, all.Percent = false, all.Color = "#FF0000";
    TTagDialogCore second("HR", kLiniaExclusion);
    ApplyInsertMenuNumber(4, second.Tag, second.WrapPattern, {});
    BuildLineTag(all, second);
    EXPECT_EQ(second.Tag.GetEmptyTag(), "<hr style=\"width: 760px; color: #FF0000\" />");
    // Re-editing reads the old attributes and keeps them in the grid.
    TLiniaFields loaded;
    TTagDialogCore third("HR", kLiniaExclusion);
    std::vector<AnsiString> bad;
    // "CENTER" is recognised in spite of its case, and "50%" is split into the number 50 and the
    // Percent flag. "q" is no number, so SIZE is reported.
    LoadLineTag(language::TTag::CreateFromText("<hr align=\"CENTER\" width=\"50%\" size=\"q\" noshade>"), loaded, third, bad);
    EXPECT_EQ(loaded.Align, 1);
    EXPECT_EQ(loaded.Length, 50);
    EXPECT_TRUE(loaded.Percent);
    EXPECT_EQ(bad, std::vector<AnsiString>{"SIZE"});
    ApplyInsertMenuNumber(2, third.Tag, third.WrapPattern, {});
    BuildLineTag(loaded, third);
    // The width appears twice, in the new style and as the kept attribute. SIZE="q" also stays in
    // the tag although it was reported as bad.
    EXPECT_EQ(third.Tag.GetEmptyTag(), "<hr style=\"text-align: center; width: 50%\" align=\"CENTER\" noshade size=\"q\" width=\"50%\">");
}

} // namespace

#include "dialogs/table_markup.h"

namespace {

using namespace dialogs;

class Tabela : public dialogs::test::DialogsTest {};

TEST_F(Tabela, OutputForTablesCellsAndCaptions) {
    Page("<p>|</p>", "HTML 4.01");
    for (const bool xhtml : {false, true}) {
        TTagDialogCore table("TABLE", kTabelaExclusion);
        ApplyInsertMenuNumber(xhtml ? 4 : 1, table.Tag, table.WrapPattern, {});
        TTabelaFields tf;
        // The box has just two states, and the set one is written as BORDER="1".
        tf.Border = true;
        table.Class = "t";
        BuildTableTag(tf, table);
        EXPECT_EQ(table.Tag.GetOpenTag(), xhtml ? "<table border=\"1\" class=\"t\">" : "<TABLE BORDER=\"1\" CLASS=\"t\">");
        TTagDialogCore cell("TD", kTabKomExclusion);
        ApplyInsertMenuNumber(xhtml ? 4 : 1, cell.Tag, cell.WrapPattern, {});
        TTabKomFields cf;
        // Header turns the cell into TH although the core was made for TD. The closing tag is
        // checked too, since both names must change together.
        cf.Header = true, cf.Colspan = 2;
        BuildCellTag(cf, cell);
        EXPECT_EQ(cell.Tag.GetOpenTag() + cell.Tag.GetCloseTag(), xhtml ? "<th colspan=\"2\"></th>" : "<TH COLSPAN=\"2\"></TH>");
        TTagDialogCore plainCell("TD", kTabKomExclusion);
        ApplyInsertMenuNumber(xhtml ? 4 : 1, plainCell.Tag, plainCell.WrapPattern, {});
        // Default fields write no span attributes at all.
        BuildCellTag(TTabKomFields{}, plainCell);
        EXPECT_EQ(plainCell.Tag.GetOpenTag(), xhtml ? "<td>" : "<TD>");
        TTagDialogCore caption("CAPTION", kCaptionExclusion);
        ApplyInsertMenuNumber(xhtml ? 4 : 1, caption.Tag, caption.WrapPattern, {});
        // Empty text makes the build return false. The same core then builds a proper caption, so
        // a refused call leaves it usable.
        EXPECT_FALSE(BuildCaptionTag("", true, caption));
        EXPECT_TRUE(BuildCaptionTag("Opis", true, caption));
        EXPECT_EQ(caption.Tag.GetOpenTag(), xhtml ? "<caption>" : "<CAPTION>");
    }
}

TEST_F(Tabela, ReeditingKeepsTheBorderAndTheSpans) {
    Page("<p>|</p>", "HTML 5");
    const struct {
        const char* tag;
        const char* after;
    } tables[] = {
        {"<table border=\"1\" width=\"90%\">", "<table border=\"1\" width=\"90%\">"},
        // A border the box cannot show stays as it was; "0" is the box left off.
        {"<table border=\"2\">", "<table border=\"2\">"},
        {"<table border=\"0\" summary=\"s\">", "<table summary=\"s\">"},
    };
    for (const auto& c : tables) {
        TTabelaFields f;
        TTagDialogCore core("TABLE", kTabelaExclusion);
        LoadTableTag(language::TTag::CreateFromText(c.tag), f, core);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        BuildTableTag(f, core);
        EXPECT_EQ(core.Tag.GetOpenTag(), c.after) << c.tag;
    }
    TTabKomFields f;
    TTagDialogCore core("TD", kTabKomExclusion);
    std::vector<AnsiString> bad;
    // The unusable COLSPAN is reported and also left out of the rebuilt tag, unlike SIZE on the
    // line above, which is kept. ABBR and NOWRAP have no field checked here and must still come
    // back.
    LoadCellTag(language::TTag::CreateFromText("<th rowspan=\"3\" colspan=\"z\" nowrap abbr=\"a\">"), f, core, bad);
    EXPECT_TRUE(f.Header);
    EXPECT_EQ(f.Rowspan, 3);
    EXPECT_EQ(bad, std::vector<AnsiString>{"COLSPAN"});
    ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
    BuildCellTag(f, core);
    EXPECT_EQ(core.Tag.GetOpenTag(), "<th rowspan=\"3\" abbr=\"a\" nowrap>");
}

TEST_F(Tabela, TheVeryQuickTable) {
    Page("<p>|</p>", "HTML 4.01");
    language::TTag table;
    table.Name = "TABLE";
    AnsiString pattern;
    ApplyInsertMenuNumber(1, table, pattern, {});
    table.AddArgument("BORDER", "0");
    // The first number is the columns and the second the rows: 3 and 2 give two TR blocks of three
    // cells. The text ends at the closing tag with no line break after it.
    EXPECT_EQ(QuickTableText(table, 3, 2),
              "<TABLE BORDER=\"0\">\r\n<TR>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n</TR>\r\n"
              "<TR>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n\t<TD></TD>\r\n</TR>\r\n</TABLE>");
}

} // namespace
