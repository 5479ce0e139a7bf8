// The image dialog's logic: the IMG tag for a table of fields in HTML and XHTML, the size
// and spacing written as style, the ALT text from the file name, loading back, and the
// natural size read from real picture files.
#include <gtest/gtest.h>

#include <QImage>

#include "dialogs/image_markup.h"
#include "dialogs/insert_script_menu.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;
namespace fs = std::filesystem;

// Turns the image dialog's fields into IMG tags and back, and reads picture sizes from files on
// disk. Ok() stands for pressing OK: it sets the markup style on a core, lets BuildImageTag check
// the fields and fill the core's tag, and returns the rendered tag. LoadImageTag goes the other
// way, splitting a tag into fields, attributes kept in the core, and a list of bad numbers. The
// core is where state lasts between calls, so some tests prepare one or use it twice.
class Grafika : public DialogsTest {
protected:
    // The rendered tag after OK, in upper-case HTML (menu item 1) or XHTML (item 4).
    static AnsiString Ok(TGrafikaFields fields, bool xhtml, TTagDialogCore* given = nullptr) {
        // A caller that needs a prepared style passes its own core; the others get a fresh one, so
        // nothing carries over between the cases of a table.
        TTagDialogCore local("IMG", kGrafikaExclusion);
        TTagDialogCore& core = given ? *given : local;
        AnsiString pattern;
        ApplyInsertMenuNumber(xhtml ? 4 : 1, core.Tag, pattern, {});
        // BuildImageTag returns an error message, and an empty one means success. The placeholder
        // text cannot equal a tag, so a refused case fails its comparison visibly.
        if (!BuildImageTag(fields, core).empty()) return "(refused)";
        return core.Tag.GetEmptyTag();
    }
};

TEST_F(Grafika, OutputForATableOfFields) {
    struct Case {
        const char* name;
        TGrafikaFields fields;
        const char* html;
        const char* xhtml;
    };
    TGrafikaFields plain;
    // AltComplete is on by default, so ALT and TITLE come from the file name: the folder and
    // extension are dropped, and underscore and hyphen become blanks, which gives "photo of me".
    plain.Location = "img/photo_of-me.jpg";
    TGrafikaFields sized = plain;
    // The per cent flag belongs to the width alone: 50 becomes "50%" while the height stays "20".
    sized.Width = 50, sized.WidthPercent = true, sized.Height = 20, sized.HSpace = 4, sized.VSpace = 2;
    // Given texts win over the completion from the file name. The map name lacks its "#" and must
    // get one; the swap case below already has it and must not get a second.
    sized.Alt = "Me", sized.Title = "T", sized.UseMap = "map1";
    TGrafikaFields styled = sized;
    // The size and spacing attributes disappear and return as declarations: VSpace 2 becomes the
    // top and bottom margins, HSpace 4 the left and right ones.
    styled.AttrsAsStyle = true;
    TGrafikaFields swap = plain;
    // Without completion and without given texts, ALT and TITLE are left out. The swap needs two
    // handlers, one showing b.gif and one putting the original location back.
    swap.AltComplete = false, swap.RollOver = true, swap.RollOverLocation = "b.gif", swap.UseMap = "#m";
    const Case cases[] = {
        {"completion", plain, "<IMG SRC=\"img/photo_of-me.jpg\" ALT=\"photo of me\" TITLE=\"photo of me\">",
         "<img src=\"img/photo_of-me.jpg\" alt=\"photo of me\" title=\"photo of me\" />"},
        {"sizes", sized,
         "<IMG SRC=\"img/photo_of-me.jpg\" WIDTH=\"50%\" HEIGHT=\"20\" HSPACE=\"4\" VSPACE=\"2\" ALT=\"Me\" TITLE=\"T\" USEMAP=\"#map1\">",
         "<img src=\"img/photo_of-me.jpg\" width=\"50%\" height=\"20\" hspace=\"4\" vspace=\"2\" alt=\"Me\" title=\"T\" usemap=\"#map1\" />"},
        {"style", styled,
         "<IMG SRC=\"img/photo_of-me.jpg\" ALT=\"Me\" TITLE=\"T\" USEMAP=\"#map1\" STYLE=\"margin-top: 2px; margin-bottom: 2px; "
         "margin-left: 4px; margin-right: 4px; height: 20px; width: 50%; \">",
         "<img src=\"img/photo_of-me.jpg\" alt=\"Me\" title=\"T\" usemap=\"#map1\" style=\"margin-top: 2px; margin-bottom: 2px; "
         "margin-left: 4px; margin-right: 4px; height: 20px; width: 50%; \" />"},
        {"swap", swap,
         "<IMG SRC=\"img/photo_of-me.jpg\" USEMAP=\"#m\" ONMOUSEOVER=\"if(document.images) this.src='b.gif'\" "
         "ONMOUSEOUT=\"if(document.images) this.src='img/photo_of-me.jpg'\">",
         "<img src=\"img/photo_of-me.jpg\" usemap=\"#m\" onmouseover=\"if(document.images) this.src='b.gif'\" "
         "onmouseout=\"if(document.images) this.src='img/photo_of-me.jpg'\" />"},
    };
    Page("<p>|</p>", "HTML 4.01");
    for (const Case& c : cases) {
        EXPECT_EQ(Ok(c.fields, false), c.html) << c.name;
        EXPECT_EQ(Ok(c.fields, true), c.xhtml) << c.name;
    }
}

TEST_F(Grafika, StyleKeepsADeclarationWrittenInCapitals) {
    Page("<p>|</p>", "HTML 4.01");
    TGrafikaFields f;
    f.Location = "a.png", f.AltComplete = false, f.AttrsAsStyle = true, f.Width = 10, f.Height = 20;
    TTagDialogCore core("IMG", kGrafikaExclusion);
    // The property name is matched regardless of case, so this width counts as already present: it
    // stays at 5px, the field's 10 is not added, and just the missing height is written in front
    // of it.
    core.Style = "Width: 5px;";
    EXPECT_EQ(Ok(f, false, &core), "<IMG SRC=\"a.png\" STYLE=\"height: 20px; Width: 5px;\">");
}

TEST_F(Grafika, ChecksAndASecondOkWriteEachAttributeOnce) {
    Page("<p>|</p>", "HTML 4.01");
    TGrafikaFields f;
    TTagDialogCore core("IMG", kGrafikaExclusion);
    // The location is checked first. Once it is given, a swap without a second picture is refused
    // with its own message.
    EXPECT_EQ(BuildImageTag(f, core), documents::Txt("Podaj lokalizację obrazu graficznego!"));
    f.Location = "a.gif";
    f.RollOver = true;
    EXPECT_EQ(BuildImageTag(f, core), documents::Txt("Podaj lokalizację obrazu graficznego do podmiany!"));
    f.RollOver = false;
    // Completion is off so that SRC is the single attribute expected below.
    f.AltComplete = false;
    ASSERT_TRUE(BuildImageTag(f, core).empty());
    // A second OK on the same core must replace SRC, not add another, so the count stays at 1.
    ASSERT_TRUE(BuildImageTag(f, core).empty());
    EXPECT_EQ(core.Tag.ArgumentCount(), 1);
}

TEST_F(Grafika, LoadingReadsPercentSizesSwapAndReportsBadNumbers) {
    Page("<p>|</p>", "HTML 4.01");
    language::TTag tag = language::TTag::CreateFromText(
        "<img src=\"a.gif\" width=\"50%\" height=\"x2\" hspace=\"3\" onmouseover=\"if(document.images) this.src='b.gif'\" "
        "onmouseout=\"if(document.images) this.src='a.gif'\" align=\"left\">");
    TGrafikaFields f;
    TTagDialogCore core("IMG", kGrafikaExclusion);
    std::vector<AnsiString> bad;
    LoadImageTag(tag, f, core, bad);
    // The value "50%" is divided into the number and the flag.
    EXPECT_EQ(f.Width, 50);
    EXPECT_TRUE(f.WidthPercent);
    // "x2" is no number: the field falls to 0 and the attribute's name is reported, while the good
    // values around it are still loaded.
    EXPECT_EQ(f.Height, 0);
    EXPECT_EQ(bad, std::vector<AnsiString>{"HEIGHT"});
    EXPECT_EQ(f.HSpace, 3);
    EXPECT_TRUE(f.RollOver);
    // The picture's name is taken from between the quotes inside the handler.
    EXPECT_EQ(f.RollOverLocation, "b.gif");
    // The swap handlers are the dialog's own; ALIGN stays for the grid.
    EXPECT_EQ(core.OtherAttributes.GetArgumentNames().find("onmouse"), AnsiString::npos);
    EXPECT_TRUE(core.OtherAttributes.HasArgument("ALIGN", false));
}

TEST_F(Grafika, NaturalSizeFromRealFiles) {
    const fs::path dir = env.Root() / "pics";
    fs::create_directories(dir);
    // Width and height differ, so exchanging them would be noticed.
    QImage image(37, 21, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Qt writes no GIF: a 1 by 1 one byte by byte.
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                                 0xFF, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00,
                                 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // The length is given explicitly because the data contains zero bytes, at which a plain C
    // string would end.
    vorlan::test::WriteFileBytes(dir / "p.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    int gw = 0, gh = 0;
    bool gifUnsupported = true;
    EXPECT_TRUE(ReadImageSize((dir / "p.gif").string(), gw, gh, gifUnsupported));
    EXPECT_EQ(gw, 1);
    EXPECT_EQ(gh, 1);
    for (const char* ext : {"png", "jpg", "bmp"}) {
        const fs::path file = dir / (std::string("p.") + ext);
        // The extension serves both as the file's ending and as the format name Qt saves in.
        ASSERT_TRUE(image.save(QString::fromStdString(file.string()), ext)) << ext;
        int w = 0, h = 0;
        // Starts as true so that the check below proves the call really cleared it.
        bool unsupported = true;
        EXPECT_TRUE(ReadImageSize(file.string(), w, h, unsupported)) << ext;
        EXPECT_FALSE(unsupported);
        EXPECT_EQ(w, 37) << ext;
        EXPECT_EQ(h, 21) << ext;
    }
    // Starting at 1 lets the check for 0 show that a failed read clears the size.
    int w = 1, h = 1;
    bool unsupported = false;
    vorlan::test::WriteFileBytes(dir / "x.svg", "<svg/>");
    EXPECT_FALSE(ReadImageSize((dir / "x.svg").string(), w, h, unsupported));
    // A format that cannot be read is told apart from a damaged file: both return false, but just
    // the former sets this flag.
    EXPECT_TRUE(unsupported);
    EXPECT_EQ(w, 0);
    // A broken picture is no size at all.
    vorlan::test::WriteFileBytes(dir / "broken.png", "\x89PNG\r\n\x1a\n");
    EXPECT_FALSE(ReadImageSize((dir / "broken.png").string(), w, h, unsupported));
    // The flag was still true from the SVG, so this call must have reset it.
    EXPECT_FALSE(unsupported);
    EXPECT_FALSE(ReadImageSize((dir / "missing.jpg").string(), w, h, unsupported));
}

TEST(GrafikaText, FileNameText) {
    EXPECT_EQ(ImageFileNameText("img/photo_of-me.jpg"), "photo of me");
    // Backslashes separate folders too, and just the last extension goes: "a-b.tar.gz" becomes "a
    // b.tar".
    EXPECT_EQ(ImageFileNameText("C:\\x\\a-b.tar.gz"), "a b.tar");
    EXPECT_EQ(ImageFileNameText("plain"), "plain");
}

} // namespace
