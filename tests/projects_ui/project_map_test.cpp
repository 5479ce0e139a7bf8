// The project map: node places and arrows for a small site on disk, arrow colours, Back and
// Forward, the saved picture with its image-map page, and the diagram shapes underneath.
#include <filesystem>
#include <fstream>

#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "foundation/global_options.h"
#include "projects/ui/diagram_shapes.h"
#include "projects/ui/project_map.h"

using namespace projects;
using namespace projects::ui;
namespace fs = std::filesystem;

namespace {

void ProjectMapWrite(const fs::path& path, const std::string& text) { vorlan::test::WriteFileBytes(path, text); }
std::string ProjectMapRead(const fs::path& path) { return vorlan::test::ReadFileBytes(path); }

class ServiceMap : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        foundation::ServiceMap_MaxParseLevel = 2;
        foundation::ServiceMap_DocumentCaptions = 0;
        foundation::ServiceMap_ColoredLinks = true;
        site = env.TempDir() / "site";
        ProjectMapWrite(site / "index.html", "<a href=\"a.htm\">a</a> <a href=\"b.htm\">b</a> <a href=\"brak.htm\">x</a>");
        ProjectMapWrite(site / "a.htm", "<title>Strona A</title><a href=\"b.htm\">b</a><a href=\"index.html\">home</a>");
        ProjectMapWrite(site / "b.htm", "<a href=\"c.htm\">c</a>");
        ProjectMapWrite(site / "c.htm", "koniec");
    }
    std::string Root() const { return (site / "index.html").string(); }
    std::string Url(const char* name) const { return (site / name).string(); }
    // "from>to colour" for every arrow.
    static std::vector<std::string> Arrows(const TFRM_ServiceMap& map) {
        std::vector<std::string> out;
        for (TIECustomShape* s : TIECustomShape::ShapesOf(map.Diagram))
            if (auto* c = dynamic_cast<TIEConnector*>(s)) {
                const auto name = [](const TIECustomShape* node) {
                    return fs::path(static_cast<const TIEParserShape*>(node)->URLKey).filename().string();
                };
                out.push_back(name(c->StartConnection.Shape) + ">" + name(c->EndConnection.Shape) + " " +
                              c->Color.name().toStdString());
            }
        std::sort(out.begin(), out.end());
        return out;
    }
    fs::path site;
};

} // namespace

TEST_F(ServiceMap, NodesStandInColumnsByDepthAndArrowsFollowTheLinks) {
    TFRM_ServiceMap map;
    map.RootFile = Root();
    map.BuildMap(Root(), false);
    struct Place {
        const char* name;
        int x, y;
    };
    for (const Place& p : {Place{"index.html", 50, 50}, Place{"a.htm", 200, 50}, Place{"b.htm", 200, 110},
                           Place{"brak.htm", 200, 170}, Place{"c.htm", 350, 50}}) {
        const TIEParserShape* node = map.FindParserShape(Url(p.name));
        ASSERT_NE(node, nullptr) << p.name;
        EXPECT_EQ(node->pos(), QPoint(p.x, p.y)) << p.name;
        EXPECT_EQ(node->size(), QSize(36, 36));
        ASSERT_NE(node->Label(), nullptr);
        EXPECT_EQ(static_cast<TIETextShape*>(node->Label())->Text().toStdString(), p.name);
    }
    // Every link gets its arrow once the crawl is over (also a.htm's link to b.htm, reported
    // before b.htm had a node, and the link back home); the missing page's arrow is red.
    EXPECT_EQ(Arrows(map), (std::vector<std::string>{"a.htm>b.htm #808080", "a.htm>index.html #808080",
                                                     "b.htm>c.htm #808080", "index.html>a.htm #808080",
                                                     "index.html>b.htm #808080", "index.html>brak.htm #dd8888"}));
    EXPECT_EQ(map.FindParserShape(Url("a.htm"))->toolTip().toStdString(), "a.htm");
    EXPECT_GE(map.DiagramExtent().width(), 350 + 36);

    // Titles as captions; one level only.
    foundation::ServiceMap_DocumentCaptions = 3;
    foundation::ServiceMap_MaxParseLevel = 1;
    TFRM_ServiceMap shallow;
    shallow.BuildMap(Root(), false);
    EXPECT_EQ(static_cast<TIETextShape*>(shallow.FindParserShape(Url("a.htm"))->Label())->Text().toStdString(), "Strona A");
    EXPECT_EQ(shallow.FindParserShape(Url("c.htm")), nullptr);
    EXPECT_EQ(Arrows(shallow).size(), 3u);

    // Two spellings of one address are one node, and the link in the other spelling has its arrow.
    ProjectMapWrite(site / "a.htm", "<a href=\"INDEX.html\">home</a>");
    foundation::ServiceMap_MaxParseLevel = 2;
    TFRM_ServiceMap cased;
    cased.BuildMap(Root(), false);
    const std::vector<std::string> arrows = Arrows(cased);
    EXPECT_NE(std::find(arrows.begin(), arrows.end(), std::string("a.htm>index.html #808080")), arrows.end());
}

TEST_F(ServiceMap, BackAndForwardRebuildTheEarlierStarts) {
    TFRM_ServiceMap map;
    map.BuildMap(Root(), false);
    map.Navigate(Url("a.htm"));
    map.Navigate(Url("b.htm"));
    EXPECT_EQ(map.CurrentRoot, Url("b.htm"));
    EXPECT_TRUE(map.BTN_IE_Back->isEnabled());
    EXPECT_FALSE(map.BTN_IE_Forw->isEnabled());
    map.GoBack();
    EXPECT_EQ(map.CurrentRoot, Url("a.htm"));
    EXPECT_EQ(map.FindParserShape(Url("a.htm"))->pos(), QPoint(50, 50));
    EXPECT_TRUE(map.BTN_IE_Forw->isEnabled());
    map.GoForward();
    EXPECT_EQ(map.CurrentRoot, Url("b.htm"));
    EXPECT_FALSE(map.BTN_IE_Forw->isEnabled());
}

TEST_F(ServiceMap, SavedMapIsAPictureWithAnImageMapOfRelativeLinks) {
    ProjectMapWrite(site / "q&a.htm", "x");
    ProjectMapWrite(site / "index.html", "<a href=\"a.htm\">a</a><a href=\"q&a.htm\">q</a>");
    TFRM_ServiceMap map;
    map.BuildMap(Root(), false);
    const fs::path page = env.TempDir() / "mapy" / "site.html";
    fs::create_directories(page.parent_path());
    ASSERT_TRUE(map.WriteImageMapPage(page.string()));
    QImageReader picture(QString::fromStdString((page.parent_path() / "site.jpg").string()));
    EXPECT_EQ(picture.format(), "jpeg");
    EXPECT_EQ(picture.size(), map.DiagramExtent());
    const std::string html = ProjectMapRead(page);
    EXPECT_NE(html.find("<img src=\"site.jpg\" usemap=\"#HREFparserSiteMap\" border=\"0\">"), std::string::npos) << html;
    EXPECT_NE(html.find("<area shape=\"rect\" href=\"../site/a.htm\" alt=\"a.htm\" title=\"a.htm\" coords=\"200,50,236,86\">"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("href=\"../site/q&amp;a.htm\" alt=\"q&amp;a.htm\""), std::string::npos) << html;
    EXPECT_EQ(html.substr(html.size() - 14), "</body></html>");
}

TEST(DiagramShapes, MovingStopsAtTheEdgesAndFreeingTakesLabelsAndArrows) {
    QWidget surface;
    surface.resize(200, 150);
    auto* a = new TIEBitmapShape(&surface);
    auto* b = new TIEBitmapShape(&surface);
    a->SetShapeBounds(QRect(10, 10, 30, 30));
    b->SetShapeBounds(QRect(100, 10, 30, 30));
    auto* label = new TIETextShape(&surface);
    label->SetText("jeden\r\ndwa dłuższy");
    b->SetLabel(label);
    const QFontMetrics metrics(label->font());
    EXPECT_EQ(label->width(), metrics.horizontalAdvance("dwa dłuższy") + 2);
    EXPECT_EQ(label->height(), metrics.height() * 2);
    EXPECT_EQ(label->y(), 41);
    EXPECT_EQ(label->x(), 115 - label->width() / 2);
    auto* arrow = new TIEConnector(&surface);
    arrow->StartConnection.SetShape(a);
    arrow->EndConnection.Side = 0;
    arrow->EndConnection.SetShape(b);
    arrow->UpdateBounds();
    EXPECT_EQ(arrow->StartConnection.AnchorPoint, QPoint(41, 25));
    EXPECT_EQ(arrow->EndConnection.OuterPoint, QPoint(84, 25));

    // Shift adds to the selection (the label goes with its shape); the group moves together.
    a->HandlePress(Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    b->HandlePress(Qt::LeftButton, Qt::ShiftModifier, QPoint(1, 1));
    EXPECT_TRUE(a->Selected() && b->Selected() && label->Selected());
    const int labelX = label->x();
    a->MoveSelected(-10, 0);
    EXPECT_EQ(a->pos(), QPoint(0, 10));
    EXPECT_EQ(b->pos(), QPoint(90, 10));
    EXPECT_EQ(label->x(), labelX - 10);
    EXPECT_EQ(arrow->StartConnection.AnchorPoint, QPoint(31, 25));  // the arrow followed
    a->MoveSelected(-1, 0);  // a would leave the surface: nothing moves
    EXPECT_EQ(a->pos(), QPoint(0, 10));
    EXPECT_EQ(b->pos(), QPoint(90, 10));
    a->HandlePress(Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_TRUE(b->Selected());  // a press on a selected shape keeps the selection
    // A plain press on an unselected shape selects only it.
    TIECustomShape::DeselectAll(&surface);
    b->HandlePress(Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    a->HandlePress(Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_FALSE(b->Selected());
    a->MoveSelected(171, 0);  // its right edge would reach the surface's width
    EXPECT_EQ(a->pos(), QPoint(0, 10));
    a->MoveSelected(170, 139 - 10 - 30);
    EXPECT_EQ(a->pos(), QPoint(170, 109));

    // Resizing by the top-left grip keeps the minimum size and the surface.
    auto* box = new TIECustomShape(&surface);
    box->SetShapeBounds(QRect(5, 5, 20, 20));
    box->ActiveGrip = 0;
    box->MouseDownPoint = QPoint(0, 0);
    box->ResizeByGrip(-10, 18);
    EXPECT_EQ(box->geometry(), QRect(5, 5, 20, 20));  // left of 0, and too low a height: neither applies
    box->ResizeByGrip(3, 3);
    EXPECT_EQ(box->geometry(), QRect(8, 8, 17, 17));

    // Freeing a shape frees its label and the arrows that touch it.
    QPointer<TIECustomShape> labelAlive(label), arrowAlive(arrow);
    delete b;
    EXPECT_TRUE(labelAlive.isNull());
    EXPECT_TRUE(arrowAlive.isNull());
    TIECustomShape::FreeAll(&surface);
    EXPECT_TRUE(TIECustomShape::ShapesOf(&surface).empty());
}
