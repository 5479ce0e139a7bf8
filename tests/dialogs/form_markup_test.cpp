// The form dialogs' logic: FORM, TEXTAREA and SELECT for a table of fields in HTML and
// XHTML, the quick inserts with their captions' own case, re-editing, and where a control
// stands relative to a FORM.
#include <gtest/gtest.h>

#include "dialogs/form_markup.h"
#include "dialogs/insert_script_menu.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

// Checks how form controls are built as markup, loaded back from markup and placed relative to a
// FORM. The dialog tests set a page, choose a markup style with ApplyInsertMenuNumber, pass a
// fields struct and a TTagDialogCore to a Build function, and compare the rendered tag. Re-editing
// runs the Load function first, so whatever the fields do not cover has to travel through the core
// into the rebuilt tag. Quick inserts take no such arguments: they follow the current page and the
// global TagsLowerCase.
class Formularz : public DialogsTest {};

TEST_F(Formularz, OutputForFormsTextAreasAndLists) {
    Page("<p>|</p>", "HTML 4.01");
    for (const bool xhtml : {false, true}) {
        // Item 4 gives XHTML, in lower case with readonly="readonly" spelled out; item 1 gives
        // upper-case HTML with a bare READONLY. The same fields go through both.
        const int item = xhtml ? 4 : 1;
        TTagDialogCore form("FORM", kFormularzExclusion);
        ApplyInsertMenuNumber(item, form.Tag, form.WrapPattern, {});
        TFormularzFields ff;
        // Method is an index: 1 is written as POST or post, following the markup style, while the
        // Action and Enctype texts keep their case.
        ff.Action = "send.php", ff.Method = 1, ff.Enctype = "multipart/form-data";
        BuildFormTag(ff, form);
        AnsiString before, after;
        bool joined = false;
        // With nothing selected the markup comes in two texts. They are compared as one, so the
        // point where they divide is not fixed here.
        FormInsertTexts(form, "", before, after, joined);
        EXPECT_FALSE(joined);
        EXPECT_EQ(before + after, xhtml ? "<form action=\"send.php\" method=\"post\" enctype=\"multipart/form-data\">\r\n</form>"
                                        : "<FORM ACTION=\"send.php\" METHOD=\"POST\" ENCTYPE=\"multipart/form-data\">\r\n</FORM>");
        // With a selection the result is joined: after must be empty, so everything to insert lies
        // in before.
        FormInsertTexts(form, "x", before, after, joined);
        EXPECT_TRUE(joined);
        EXPECT_TRUE(after.empty());

        TTagDialogCore area("TEXTAREA", kFTextExclusion);
        ApplyInsertMenuNumber(item, area.Tag, area.WrapPattern, {});
        TFTextFields tf;
        // Rows is left unset and must produce no ROWS attribute. Wrap is an index, and 1 means
        // HARD.
        tf.Name = "t", tf.Cols = 40, tf.Wrap = 1, tf.Readonly = true;
        BuildTextAreaTag(tf, area);
        EXPECT_EQ(area.Tag.GetOpenTag(), xhtml ? "<textarea name=\"t\" cols=\"40\" wrap=\"hard\" readonly=\"readonly\">"
                                               : "<TEXTAREA NAME=\"t\" COLS=\"40\" WRAP=\"HARD\" READONLY>");

        TTagDialogCore list("SELECT", kFSelectExclusion);
        ApplyInsertMenuNumber(item, list.Tag, list.WrapPattern, {});
        TFSelectFields sf;
        // Each option is a caption and a value. An empty value writes no VALUE attribute, as for
        // Dwa, and the caption goes in as typed, angle brackets included. Size is not set here, so
        // the 8 in the output is the default of the fields.
        sf.Name = "s", sf.Multiple = true, sf.Options = {{"<Jeden>", "1"}, {"Dwa", ""}};
        std::vector<AnsiString> lines;
        BuildSelectTag(sf, list, lines);
        EXPECT_EQ(SelectInsertText(list, lines),
                  xhtml ? "<select name=\"s\" size=\"8\" multiple=\"multiple\">\r\n\t<option value=\"1\"><Jeden></option>\r\n"
                          "\t<option>Dwa</option>\r\n</select>"
                        : "<SELECT NAME=\"s\" SIZE=\"8\" MULTIPLE>\r\n\t<OPTION VALUE=\"1\"><Jeden></OPTION>\r\n"
                          "\t<OPTION>Dwa</OPTION>\r\n</SELECT>");
    }
}

TEST_F(Formularz, QuickInsertsFollowTheDocumentButKeepTheirCaptions) {
    Page("<p>|</p>", "XHTML 1.0");
    EXPECT_EQ(FormQuickInsert("TBItem190"), documents::Txt("<input type=\"submit\" value=\"Wyślij\" />"));
    EXPECT_EQ(FormQuickInsert("TBItem187"), "<input type=\"hidden\" name=\"\" value=\"\" />");
    EXPECT_EQ(FormQuickInsert("TBItem619"), "<textarea name=\"\" cols=\"\" rows=\"\"></textarea>");
    // With the flag off, tag, attribute names and the RESET keyword turn upper case, but the
    // caption must stay as "Wyczyść".
    foundation::TagsLowerCase = false;
    Page("<p>|</p>", "HTML 4.01");
    EXPECT_EQ(FormQuickInsert("TBItem191"), documents::Txt("<INPUT TYPE=\"RESET\" VALUE=\"Wyczyść\">"));
    EXPECT_TRUE(FormQuickInsert("nothing").empty());
    // Inside a JavaScript string the quotes come escaped.
    foundation::TagsLowerCase = true;
    // The caret stands inside a double-quoted string, where a bare quote would end the string
    // early.
    Page("<script>document.write(\"|\");</script>", "HTML 5");
    EXPECT_EQ(FormQuickInsert("TBItem189"), "<input type=\\\"radio\\\" name=\\\"\\\" value=\\\"\\\">");
}

TEST_F(Formularz, ReeditingKeepsEveryAttribute) {
    Page("<p>|</p>", "HTML 5");
    {
        TFormularzFields f;
        TTagDialogCore core("FORM", kFormularzExclusion);
        // NOVALIDATE has no field, so it must survive in the core. It comes out last although it
        // stood before NAME: the attributes from fields are written first, the kept ones after
        // them.
        LoadFormTag(language::TTag::CreateFromText("<form action=\"a\" novalidate name=\"n\">"), f, core);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        BuildFormTag(f, core);
        // A form without METHOD gets GET, the choice the dialog starts with.
        EXPECT_EQ(core.Tag.GetOpenTag(), "<form action=\"a\" method=\"get\" name=\"n\" novalidate>");
    }
    {
        TFTextFields f;
        TTagDialogCore core("TEXTAREA", kFTextExclusion);
        std::vector<AnsiString> bad;
        // COLS="x" is no number: it is reported as "COLS!" and left out of the rebuilt tag.
        // REQUIRED and PLACEHOLDER are carried over unchanged.
        LoadTextAreaTag(language::TTag::CreateFromText("<textarea rows=\"4\" cols=\"x\" wrap=\"off\" required placeholder=\"p\">"), f,
                        core, bad);
        EXPECT_EQ(bad, std::vector<AnsiString>{"COLS!"});
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        BuildTextAreaTag(f, core);
        EXPECT_EQ(core.Tag.GetOpenTag(), "<textarea rows=\"4\" required placeholder=\"p\">");
    }
    {
        TFSelectFields f;
        TTagDialogCore core("SELECT", kFSelectExclusion);
        std::vector<AnsiString> bad, lines;
        LoadSelectTag(language::TTag::CreateFromText("<select name=\"s\" size=\"3\" disabled onchange=\"f()\">"), f, core, bad);
        ApplyInsertMenuNumber(2, core.Tag, core.WrapPattern, {});
        BuildSelectTag(f, core, lines);
        EXPECT_EQ(core.Tag.GetOpenTag(), "<select name=\"s\" size=\"3\" disabled onchange=\"f()\">");
        // Only the start tag was loaded, so there are no options to write.
        EXPECT_TRUE(lines.empty());
    }
}

TEST(FormPlacement, InsideOutsideOrNoFormAtAll) {
    const std::vector<AnsiString> page = {"<p>", "<FORM action=x>", "<input>", "</form>", "<p>", "<form>", "</form>"};
    // The second argument is an index into the list. Above index 2 the nearest form tag is the
    // opening one at 1, matched despite its capitals; above index 4 it is the end tag at 3, so the
    // position is outside even though another form opens at 5.
    EXPECT_EQ(FormPlacementAt(page, 2), TFormPlacement::Inside);
    EXPECT_EQ(FormPlacementAt(page, 4), TFormPlacement::Outside);
    // A form that starts below the caret is not around it.
    EXPECT_EQ(FormPlacementAt(page, 0), TFormPlacement::Outside);
    // A page with no form tag at all has its own answer, distinct from standing outside an
    // existing form.
    EXPECT_EQ(FormPlacementAt({"<p>", "x"}, 1), TFormPlacement::NoForm);
    // Only the end below and nothing above: inside.
    EXPECT_EQ(FormPlacementAt({"a", "b", "</form>"}, 0), TFormPlacement::Inside);
}

} // namespace
