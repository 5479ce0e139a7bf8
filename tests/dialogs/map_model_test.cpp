// The image-map model: the markup written and read back (rectangle, circle, polygon, the
// default area), the hit test, the picture of a map found by its name taken literally,
// and the drawing gestures driven as the mouse would at a zoom factor.
#include <gtest/gtest.h>

#include "dialogs/insert_script_menu.h"
#include "dialogs/map_model.h"
#include "dialogs_fixture.h"

namespace {

using namespace dialogs;
using dialogs::test::DialogsTest;

// Writes image maps as markup, reads them back and edits them with mouse gestures. An area keeps
// its coordinates as text in unzoomed picture pixels. A circle is held as its bounding box and
// becomes centre and radius only in the markup; a polygon is held open and is closed when written.
// The gestures take screen positions, divide them by the zoom and change the same TMapAreas the
// test then inspects.
class MapModel : public DialogsTest {
protected:
    // WriteMap takes its letter case and its HTML or XML form from this tag: item 1 is upper-case
    // HTML, 2 lower-case HTML, 4 XHTML.
    static TTag Format(int menuItem) {
        TTag t;
        t.Name = "MAP";
        AnsiString pattern;
        ApplyInsertMenuNumber(menuItem, t, pattern, {});
        return t;
    }
    static TMapArea& Add(TMapAreas& map, int shape, std::vector<AnsiString> coords) {
        auto a = std::make_unique<TMapArea>(shape);
        a->Coords = std::move(coords);
        // Two coordinates make a point, so six give a PointCount of 3; the other shapes use 0.
        a->PointCount = shape == kShapePoly ? static_cast<int>(a->Coords.size() / 2) : 0;
        map.Areas.push_back(std::move(a));
        // Areas are held by pointer, so the returned reference stays good when later calls make
        // the list grow.
        return *map.Areas.back();
    }
};

TEST_F(MapModel, WrittenInUpperCaseHtmlWithImageAndReadBack) {
    TMapAreas map;
    map.Name = "m1";
    map.Id = "m1";
    map.DefaultHref = "index.html";
    TMapArea& rect = Add(map, kShapeRect, {"1", "2", "30", "40"});
    rect.Href = "a.html";
    rect.Alt = "A";
    rect.OtherAttributes.AddArgument("onclick", "f()");
    // This box is 40 wide and 41 high. It is written as centre 30,40 with radius 20, and that
    // reads back as 10,20,50,60, so the odd pixel is lost.
    Add(map, kShapeCircle, {"10", "20", "50", "61"}).Href = "b.html";
    // The writer repeats the first point at the end, and the reader takes it off again, which is
    // why three points come back and not four.
    Add(map, kShapePoly, {"1", "2", "3", "4", "5", "6"}).Title = "P";
    TMapWriteOptions options;
    options.WithImage = true;
    options.PictureLink = "pic.png";
    options.PictureWidth = 200;
    options.PictureHeight = 100;
    const AnsiString text = WriteMap(map, Format(1), options);
    EXPECT_EQ(text,
              "<IMG SRC=\"pic.png\" USEMAP=\"#m1\" BORDER=\"0\" WIDTH=\"200\" HEIGHT=\"100\" ALT=\"\">\r\n"
              "<MAP NAME=\"m1\" ID=\"m1\">\r\n"
              "\t<AREA SHAPE=\"DEFAULT\" HREF=\"index.html\">\r\n"
              "\t<AREA SHAPE=\"RECT\" COORDS=\"1,2,30,40\" HREF=\"a.html\" ALT=\"A\" ONCLICK=\"f()\">\r\n"
              "\t<AREA SHAPE=\"CIRCLE\" COORDS=\"30,40,20\" HREF=\"b.html\">\r\n"
              "\t<AREA SHAPE=\"POLY\" COORDS=\"1,2,3,4,5,6,1,2\" TITLE=\"P\">\r\n"
              "</MAP>");
    TMapAreas back;
    AnsiString loadedId;
    // The text starts with the IMG tag, so it is cut at the MAP tag before reading.
    ASSERT_TRUE(ReadMap(text.substr(text.find("<MAP")), back, loadedId));
    EXPECT_EQ(back.Name, "m1");
    EXPECT_EQ(loadedId, "m1");
    EXPECT_EQ(back.DefaultHref, "index.html");
    // The default area is not counted: it goes into DefaultHref, and three areas remain.
    ASSERT_EQ(back.Count(), 3);
    EXPECT_EQ(back.Areas[0]->Coords, (std::vector<AnsiString>{"1", "2", "30", "40"}));
    EXPECT_TRUE(back.Areas[0]->OtherAttributes.HasArgument("onclick", false));
    EXPECT_EQ(back.Areas[1]->Coords, (std::vector<AnsiString>{"10", "20", "50", "60"}));
    EXPECT_EQ(back.Areas[2]->Coords, (std::vector<AnsiString>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(back.Areas[2]->PointCount, 3);
    EXPECT_TRUE(back.Areas[0]->Selected);
}

TEST_F(MapModel, XhtmlAndReeditForms) {
    TMapAreas map;
    map.Name = "m";
    Add(map, kShapeRect, {"0", "0", "5", "5"});
    TMapWriteOptions reedit;
    reedit.WithEndTag = false;
    // Here the name is written as ID alone, while the HTML form below writes it as NAME.
    EXPECT_EQ(WriteMap(map, Format(4), reedit), "<map id=\"m\">\r\n\t<area shape=\"rect\" coords=\"0,0,5,5\" />");
    map.DefaultHref = "x";
    EXPECT_EQ(WriteMap(map, Format(2), reedit),
              "<map name=\"m\">\r\n\t<area shape=\"default\" href=\"x\">\r\n\t<area shape=\"rect\" coords=\"0,0,5,5\">");
}

TEST_F(MapModel, ReadingSkipsUnknownShapesAndKeepsAnUnclosedPolygon) {
    // "rectangle" and the area without a shape are both skipped, leaving two. The polygon's last
    // point differs from its first, so all three points are kept, and the unquoted circle is
    // accepted.
    const char* text =
        "<map name=\"n\" class=\"c\" data-q=\"1\">\r\n\t<area shape=\"rectangle\" coords=\"1,1,2,2\">\r\n"
        "<!-- note --><area coords=\"1,1,2,2\"><AREA SHAPE=\"Poly\" COORDS=\"1,1,9,1,9,9\">\r\n"
        "<area shape=circle coords=\"30,40,20\">";
    TMapAreas map;
    AnsiString id;
    ASSERT_TRUE(ReadMap(text, map, id));
    EXPECT_EQ(map.Class, "c");
    EXPECT_TRUE(map.OtherAttributes.HasArgument("data-q", false));
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Areas[0]->PointCount, 3);
    EXPECT_EQ(map.Areas[1]->Shape, kShapeCircle);
    AnsiString cut;
    // The end tag is found whatever its case; neither it nor the text behind it is included in the
    // cut.
    EXPECT_TRUE(CutMapText("<map name=x><area></MAP> rest", cut));
    EXPECT_EQ(cut, "<map name=x><area>");
    // The search for the end tag has a limit, and one 17000 characters away is beyond it.
    EXPECT_FALSE(CutMapText("<map name=x>" + std::string(17000, ' ') + "</map>", cut));
}

TEST_F(MapModel, HitTestOrdersAReversedBoxAndTheFirstAreaWins) {
    TMapAreas map;
    Add(map, kShapeRect, {"50", "60", "10", "20"});
    Add(map, kShapeRect, {"0", "0", "100", "100"});
    Add(map, kShapePoly, {"200", "200", "300", "200", "250", "300"});
    // Both boxes contain this point, and the lower index is returned. The call also rewrites the
    // first area's corners in ascending order, so a hit test changes the model.
    EXPECT_EQ(map.HitTest(30, 30, 1), 0);
    EXPECT_EQ(map.Areas[0]->Coords, (std::vector<AnsiString>{"10", "20", "50", "60"}));
    EXPECT_EQ(map.HitTest(5, 5, 1), 1);
    // Edges are outside (strict comparisons).
    EXPECT_EQ(map.HitTest(100, 50, 1), -1);
    // Positions are screen pixels: 500,480 at zoom 2 is 250,240 in the picture, inside the
    // triangle.
    EXPECT_EQ(map.HitTest(250 * 2, 240 * 2, 2), 2);
    EXPECT_EQ(map.HitTest(1000, 1000, 2), -1);
}

TEST_F(MapModel, ThePictureIsFoundByTheNameTakenLiterally) {
    const char* page = "<p><img src=\"a.png\" alt=\"Plan\" usemap=\"#plan(1)\"></p>\r\n<img src='b.png' usemap=\"#other\">"
                       "<img src=\"c.png\" usemap=\"#planX1\">";
    AnsiString link, alt;
    // Used as a regular expression, the parentheses would form a group and "plan(1)" would match
    // "plan1" instead of itself.
    ASSERT_TRUE(FindMapImage(page, "plan(1)", link, alt));
    EXPECT_EQ(link, "a.png");
    EXPECT_EQ(alt, "Plan");
    // As a pattern "plan.1" would match "planX1".
    EXPECT_FALSE(FindMapImage(page, "plan.1", link, alt));
    // A single-quoted SRC is not recognised.
    ASSERT_TRUE(FindMapImage(page, "other", link, alt));
    // The image was found although its address was not read, so a true result does not promise a
    // link.
    EXPECT_TRUE(link.empty());
}

class MapGestures : public MapModel {
protected:
    TMapAreas map;
    // Members are built in the order of declaration, so map must stay above g, whose constructor
    // receives it.
    TMapGestures g{map};
    void SetUp() override {
        MapModel::SetUp();
        // The size is in screen pixels: at zoom 2 the right edge lies at 150 in the picture.
        g.Width = 300;
        g.Height = 240;
    }
    void Drag(int x1, int y1, int x2, int y2, bool shift = false) {
        g.MouseDown(x1, y1, TMapGestures::Left);
        // An area needs a move between press and release, and the halfway step also shows that the
        // result depends on the end point and not on the number of moves.
        g.MouseMove((x1 + x2) / 2, (y1 + y2) / 2, true, shift);
        g.MouseMove(x2, y2, true, shift);
        g.MouseUp(x2, y2, shift);
    }
};

TEST_F(MapGestures, DrawingAtZoomThree) {
    g.Zoom = 3;
    g.Tool = kShapeRect;
    g.MouseDown(100, 50, TMapGestures::Left);
    // The division drops the remainder: 100 / 3 gives 33 and 50 / 3 gives 16.
    EXPECT_EQ(g.ClickText, "Klik: (33, 16)");
    g.MouseUp(100, 50, false);
    EXPECT_EQ(map.Count(), 0);  // no move, no area
    Drag(30, 30, 90, 60);
    ASSERT_EQ(map.Count(), 1);
    EXPECT_EQ(map.Areas[0]->Coords, (std::vector<AnsiString>{"10", "10", "30", "20"}));
    EXPECT_EQ(map.FirstSelected(), 0);
}

TEST_F(MapGestures, CirclesAndShiftAreSquareByTheHorizontalTravel) {
    g.Tool = kShapeCircle;
    // The drag goes 30 across and 15 down. The side follows the 30, so the bottom is 10 + 30 = 40
    // and not 25.
    Drag(10, 10, 40, 25);
    g.Tool = kShapeRect;
    Drag(10, 10, 40, 25, true);
    ASSERT_EQ(map.Count(), 2);
    for (const auto& a : map.Areas) EXPECT_EQ(a->Coords, (std::vector<AnsiString>{"10", "10", "40", "40"}));
    // Only the newest is selected.
    EXPECT_EQ(map.FirstSelected(), 1);
}

TEST_F(MapGestures, MovingKeepsTheSizeAtTheEdgeAndFlattensPolygons) {
    g.Zoom = 2;
    g.Tool = kShapeRect;
    Drag(20, 20, 60, 40);  // 10,10,30,20
    g.Tool = kToolNone;
    // Grabbed 5 model pixels right of and below its corner, pushed far right: it stops
    // with its right side on the edge (300 / 2) and keeps its width.
    Drag(30, 30, 1000, 30);
    EXPECT_EQ(map.Areas[0]->Coords, (std::vector<AnsiString>{"130", "10", "150", "20"}));
    g.Tool = kShapePoly;
    g.MouseDown(200, 100, TMapGestures::Left);
    g.MouseDown(260, 100, TMapGestures::Left);
    g.MouseDown(230, 160, TMapGestures::Left);
    // The right button finishes the polygon, and its own position is not added as a point.
    g.MouseDown(0, 0, TMapGestures::Right);
    ASSERT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Areas[1]->Coords, (std::vector<AnsiString>{"100", "50", "130", "50", "115", "80"}));
    g.Tool = kToolNone;
    // The shape is grabbed inside and moved 50 to the right. Each point is limited separately, so
    // 100, 130 and 115 all end at 150, where a rectangle would have kept its width.
    Drag(230, 120, 330, 120);
    EXPECT_EQ(map.Areas[1]->Coords, (std::vector<AnsiString>{"150", "50", "150", "50", "150", "80"}));
}

TEST_F(MapGestures, ResizingPastTheOppositeCornerOrdersTheBox) {
    g.Zoom = 2;
    g.Tool = kShapeRect;
    Drag(20, 20, 60, 40);  // 10,10,30,20, selected
    g.Tool = kToolSelect;
    // The handle at (10,10) is 12 screen pixels wide at zoom 2: 15..25 strictly.
    EXPECT_EQ(g.HandleHitTest(25, 20), 0);
    EXPECT_EQ(g.HandleHitTest(26, 20), -1);
    EXPECT_EQ(g.HandleHitTest(15, 20), 0);
    EXPECT_EQ(g.HandleHitTest(14, 20), -1);
    // The grabbed corner goes from 10,10 to 50,40 while 30,20 stays fixed. The corners have then
    // changed places, and they are stored in ascending order again.
    Drag(20, 20, 100, 80);
    EXPECT_EQ(map.Areas[0]->Coords, (std::vector<AnsiString>{"30", "20", "50", "40"}));
}

} // namespace
