// The frameset editor's page: two columns as a new page writes them, sizes in pixels and
// per cent, a nested split of rows, XHTML with NORESIZE, and removing splits.
#include <gtest/gtest.h>

#include "dialogs/frameset_layout.h"
#include "foundation/global_options.h"

namespace {

using namespace dialogs;

// Builds frameset layouts in memory and compares the markup written from them. The tests start
// from TwoColumns(), change sizes, names or flags, or divide a frame again with Split(), then call
// BuildFramesetPage for a whole page or WriteFramesetText for the frameset alone. A divided frame
// holds another frameset, so writing and removing work on a tree. The text for browsers without
// frames has upper-case tags here, so the lower-case modes must turn its A HREF into a href as
// well.
const AnsiString kNoFrames = "Bez ramek, <A HREF=\"x.html\">tutaj</A>.";

TFramesLayout TwoColumns() {
    TFramesLayout layout;
    layout.NoFramesText = kNoFrames;
    // Vertical puts the frames side by side and is written as COLS; a split that is not vertical
    // is written as ROWS.
    layout.Root.Vertical = true;
    // SizeSet stays off for both frames. The first size is still written in pixels and the second
    // becomes a star, which gives "241,*".
    layout.Root.First.Size = 241;
    layout.Root.Second.Size = 241;
    return layout;
}

TEST(FramesEdt, PagesForATableOfLayouts) {
    TFramesLayout fresh = TwoColumns();

    TFramesLayout percent = TwoColumns();
    // With InPercent on, Percent is written and the 241 pixels still in Size are ignored: "30%,*".
    percent.Root.First.SizeSet = true, percent.Root.First.InPercent = true, percent.Root.First.Percent = 30;

    TFramesLayout both = TwoColumns();
    // Both sizes are set here, so no star is needed and the two units may be mixed: "200,40%".
    both.Root.First.SizeSet = true, both.Root.First.Size = 200;
    both.Root.Second.SizeSet = true, both.Root.Second.InPercent = true, both.Root.Second.Percent = 40;

    struct Case {
        const char* name;
        const TFramesLayout* layout;
        int mode;
        // A null text means that the case checks just the number of lines; its size list is
        // compared after the loop.
        const char* frameset;
    };
    const Case cases[] = {
        {"new page, upper case", &fresh, kMarkupHtmlUpper,
         "<FRAMESET COLS=\"241,*\">\r\n"
         "\t<FRAME NAME=\"tutaj_wpisz_nazwe_ramki\" SRC=\"\" FRAMEBORDER=\"1\" MARGINWIDTH=\"0\" MARGINHEIGHT=\"0\" SCROLLING=\"AUTO\">\r\n"
         "\t<FRAME NAME=\"tutaj_wpisz_nazwe_ramki\" SRC=\"\" FRAMEBORDER=\"1\" MARGINWIDTH=\"0\" MARGINHEIGHT=\"0\" SCROLLING=\"AUTO\">\r\n"
         "<NOFRAMES>\r\nBez ramek, <A HREF=\"x.html\">tutaj</A>.\r\n</NOFRAMES>\r\n</FRAMESET>"},
        {"per cent and an untouched second frame", &percent, kMarkupHtmlLower,
         "<frameset cols=\"30%,*\">\r\n"
         "\t<frame name=\"tutaj_wpisz_nazwe_ramki\" src=\"\" frameborder=\"1\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"AUTO\">\r\n"
         "\t<frame name=\"tutaj_wpisz_nazwe_ramki\" src=\"\" frameborder=\"1\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"AUTO\">\r\n"
         "<noframes>Bez ramek, <a href=\"x.html\">tutaj</a>.\r\n</noframes>\r\n</frameset>"},
        {"pixels and per cent", &both, kMarkupHtmlLower, nullptr},
    };
    for (const Case& c : cases) {
        const std::vector<AnsiString> lines = BuildFramesetPage(*c.layout, c.mode);
        // The six entries are the document type, HTML, HEAD, its end, the frameset and the end of
        // HTML. The whole frameset is one entry with line breaks inside, and the assertion must
        // come before lines[4] is read.
        ASSERT_EQ(lines.size(), 6u) << c.name;
        if (c.frameset) EXPECT_EQ(lines[4], c.frameset) << c.name;
    }
    EXPECT_EQ(FramesetSizeList(both.Root), "200,40%");
    // The document type and the page around the frameset.
    const std::vector<AnsiString> upper = BuildFramesetPage(fresh, kMarkupHtmlUpper);
    EXPECT_EQ(upper[0],
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Frameset//EN\" \"https://www.w3.org/TR/html4/frameset.dtd\">");
    EXPECT_EQ(upper[1], "<HTML>");
    EXPECT_EQ(upper[2], "<HEAD>");
    EXPECT_EQ(upper[3], "</HEAD>");
    EXPECT_EQ(upper[5], "</HTML>");
}

TEST(FramesEdt, TitleAndMetaLinesGoIntoTheHead) {
    TFramesLayout layout = TwoColumns();
    layout.Title = "Strona";
    layout.MetaText = "<meta name=\"a\" content=\"b\">\r\n";
    const std::vector<AnsiString> lines = BuildFramesetPage(layout, kMarkupHtmlLower);
    // The meta line and the title add one entry each to the usual six. The meta line comes first
    // and loses its line break.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3], "<meta name=\"a\" content=\"b\">");
    EXPECT_EQ(lines[4], "<title>Strona</title>");
    // A META without attributes is dropped together with its line break; one with an attribute
    // stays exactly as it was.
    EXPECT_EQ(CleanMetaText("<meta />\r\n"), "");
    EXPECT_EQ(CleanMetaText("<meta name=\"a\">\r\n"), "<meta name=\"a\">\r\n");
}

TEST(FramesEdt, NestedRowsAreIndentedWithTheirOwnNoFramesBlock) {
    TFramesLayout layout = TwoColumns();
    // The second column becomes a frameset of two rows. The reference returned is that inner
    // frameset, so the changes below reach the layout itself.
    TFrameset& rows = layout.Split(layout.Root.Second, false, 100, 151);
    rows.Second.Name = "dol";
    // Once the second row has a set size and the first has none, the star moves to the first:
    // "*,150" instead of a pixel size followed by a star.
    rows.Second.SizeSet = true;
    rows.Second.Size = 150;
    const AnsiString text = WriteFramesetText(layout.Root, kMarkupHtmlLower, "", kNoFrames);
    const AnsiString inner =
        "\t<frameset rows=\"*,150\">\r\n"
        "\t\t<frame name=\"tutaj_wpisz_nazwe_ramki\" src=\"\" frameborder=\"1\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"AUTO\">\r\n"
        "\t\t<frame name=\"dol\" src=\"\" frameborder=\"1\" marginwidth=\"0\" marginheight=\"0\" scrolling=\"AUTO\">\r\n"
        "\t<noframes>Bez ramek, <a href=\"x.html\">tutaj</a>.\r\n\t</noframes>\r\n\t</frameset>";
    // The outer columns keep "241,*", since splitting a frame does not change its own place in the
    // parent.
    EXPECT_NE(text.find("<frameset cols=\"241,*\">\r\n\t<frame "), AnsiString::npos) << text;
    EXPECT_NE(text.find(inner), AnsiString::npos) << text;
    EXPECT_TRUE(text.ends_with("\r\n<noframes>Bez ramek, <a href=\"x.html\">tutaj</a>.\r\n</noframes>\r\n</frameset>")) << text;
}

TEST(FramesEdt, XhtmlWritesNoResizeInItsXmlFormAndClosesFrames) {
    TFramesLayout layout = TwoColumns();
    layout.Root.First.NoResize = true;
    // Scrolling is an index: 2 is written as NO, while an untouched frame gets AUTO.
    layout.Root.First.Scrolling = 2;
    layout.Root.First.Src = "menu.html";
    // The flag is global and other tests read it too, so it is put back after the loop. The checks
    // in between are EXPECT, not ASSERT, because a failing ASSERT would return before the flag is
    // restored.
    const bool saved = foundation::TagsXmlSpaceBeforeSlash;
    for (const bool blank : {true, false}) {
        foundation::TagsXmlSpaceBeforeSlash = blank;
        const std::vector<AnsiString> lines = BuildFramesetPage(layout, kMarkupXhtml);
        EXPECT_EQ(lines[0], "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Frameset//EN\" \"DTD/xhtml1-frameset.dtd\">");
        const AnsiString frame = "<frame name=\"tutaj_wpisz_nazwe_ramki\" src=\"menu.html\" frameborder=\"1\" marginwidth=\"0\" "
                                 "marginheight=\"0\" noresize=\"noresize\" scrolling=\"NO\"" + AnsiString(blank ? " />" : "/>");
        EXPECT_NE(lines[4].find(frame), AnsiString::npos) << lines[4];
    }
    foundation::TagsXmlSpaceBeforeSlash = saved;
}

TEST(FramesEdt, RemovingASplitTakesEverythingBelowItAndTheRootStays) {
    TFramesLayout layout = TwoColumns();
    // The tree is now three levels deep: the root's second frame holds rows, and the first frame
    // of rows holds deeper.
    TFrameset& rows = layout.Split(layout.Root.Second, false, 10, 10);
    TFrameset& deeper = layout.Split(rows.First, true, 5, 5);
    // A frame of the root split: refused.
    EXPECT_EQ(layout.RemoveSplitAbove(layout.Root.First), nullptr);
    // The owner is the frame that holds a frameset, compared by address. This also shows that the
    // refused call left the tree alone.
    EXPECT_EQ(layout.OwnerOf(deeper), &rows.First);
    // The selected frame's sibling is itself split: both go.
    EXPECT_EQ(layout.RemoveSplitAbove(rows.Second), &layout.Root.Second);
    EXPECT_FALSE(layout.Root.Second.Split);
    EXPECT_EQ(WriteFramesetText(layout.Root, 1, "", "").find("rows"), AnsiString::npos);
}

TEST(FramesEdt, PercentagesRoundHalvesToEven) {
    EXPECT_EQ(PercentOfParent(50, 200), 25);
    // Halves go to the even neighbour: 12.5 gives 12 but 37.5 gives 38. Plain rounding up would
    // give 13 here.
    EXPECT_EQ(PercentOfParent(1, 8), 12);   // 12.5
    EXPECT_EQ(PercentOfParent(3, 8), 38);   // 37.5
    // A parent of size 0 must not cause a division by zero; the result equals that for a parent of
    // size 1.
    EXPECT_EQ(PercentOfParent(3, 0), 300);
    // 30 per cent of 481 is 144.3, rounded to 144.
    EXPECT_EQ(PixelsOfPercent(30, 481), 144);
}

} // namespace
