/*
 * Covers resizing of docked tool windows, an up-down control tied to an edit, a watcher for
 * dropped files and a folder browser. Pure calculations are checked with tables. Widgets get
 * synthetic mouse, key and drop events sent straight to the receiver, and sizes are read only
 * after the event loop has run, since layout changes may be queued. The folder browser is driven
 * from a modal runner, which plays the user while Execute is still running.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include "common/isolated_env.h"
#include "foundation/ui/browse_folder.h"
#include "foundation/ui/drop_watch.h"
#include "foundation/ui/up_down.h"
#include "foundation/ui/resizeable_tool_window.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

using namespace foundation;
namespace fs = std::filesystem;

namespace {

TEST(ToolWindowEdges, EdgesFaceTheDocumentArea) {
    const QSize client(200, 100);
    // The point is in client coordinates and may lie slightly outside the client area, as y = -2
    // does.
    struct Case {
        QPoint at;
        Qt::DockWidgetArea area;
        bool fullSize;
        TToolWindowEdge expected;
    };
    // The sizing edge is the one towards the central area: top in the bottom dock, right in the
    // left dock. With a client of 200 by 100, x = 198 touches the right edge and x = 1 the left.
    // Edges across the dock, such as the right one in the top dock, count only when fullSize is
    // false. The point 198,98 in the top dock touches bottom and right, and right is the answer.
    const Case cases[] = {
        {{50, 0}, Qt::BottomDockWidgetArea, false, teTop},
        {{50, -2}, Qt::BottomDockWidgetArea, false, teTop},
        {{50, 99}, Qt::BottomDockWidgetArea, false, teNone},      // no bottom edge in the bottom dock
        {{50, 99}, Qt::TopDockWidgetArea, false, teBottom},
        {{50, 0}, Qt::TopDockWidgetArea, false, teNone},
        {{198, 50}, Qt::LeftDockWidgetArea, false, teRight},
        {{1, 50}, Qt::LeftDockWidgetArea, false, teNone},
        {{1, 50}, Qt::RightDockWidgetArea, false, teLeft},
        {{198, 50}, Qt::RightDockWidgetArea, false, teNone},
        {{198, 50}, Qt::TopDockWidgetArea, true, teNone},         // full size: nothing along the dock
        {{198, 50}, Qt::TopDockWidgetArea, false, teRight},
        {{50, 98}, Qt::LeftDockWidgetArea, true, teNone},
        {{198, 98}, Qt::LeftDockWidgetArea, true, teRight},
        {{198, 98}, Qt::TopDockWidgetArea, false, teRight},       // a corner: the later test wins
        {{50, 0}, Qt::NoDockWidgetArea, false, teNone},           // floating
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToolWindowEdgeAt(c.at, client, c.area, c.fullSize), c.expected)
            << c.at.x() << "," << c.at.y() << " area " << c.area;
    }
}

TEST(ToolWindowEdges, RowLimitsAndDraggedSizes) {
    // Pairs are minimum and maximum, and a maximum of 0 means no limit. The row takes the largest
    // minimum, 120, and the smallest maximum that is not 0, 300.
    const TSizeLimits row = RowLimits({{50, 0}, {120, 400}, {80, 300}});
    EXPECT_EQ(row.minimum, 120);
    EXPECT_EQ(row.maximum, 300);
    // With no limited window in the row the result stays 0, that is unlimited.
    EXPECT_EQ(RowLimits({{10, 0}, {20, 0}}).maximum, 0);
    // Arguments are the starting size, the starting and current pointer position, whether the
    // leading edge is dragged, and the limits. Here 200 + (500 - 450) = 250; for the trailing edge
    // the sign turns, giving 150.
    EXPECT_EQ(DraggedSize(200, 500, 450, true, {}), 250);    // the top edge moved up 50
    EXPECT_EQ(DraggedSize(200, 500, 450, false, {}), 150);   // a bottom edge moved up
    // Without limits this would be 200 + (500 - 700) = 0, so the minimum 120 applies. The next
    // case would reach 600 and is held at 300.
    EXPECT_EQ(DraggedSize(200, 500, 700, true, {120, 0}), 120);
    EXPECT_EQ(DraggedSize(200, 500, 100, true, {0, 300}), 300);
}

// A window with two tool windows side by side in the bottom dock.
class DockedWindows : public ::testing::Test {
protected:
    void SetUp() override {
        window.setCentralWidget(new QLabel("dokument"));
        for (auto** w : {&first, &second}) {
            *w = new TTBResizeableToolWindow("Panel", &window);
            (*w)->setWidget(new QLabel("zawartość"));
            (*w)->widget()->setMinimumHeight(40);
        }
        // The first window must already be docked, because splitDockWidget places the second one
        // relative to it.
        window.addDockWidget(Qt::BottomDockWidgetArea, first);
        window.splitDockWidget(first, second, Qt::Horizontal);
        window.resize(800, 600);
        window.show();
        // Starts the row at a height of about 150, which leaves room to drag both ways.
        window.resizeDocks({first}, {150}, Qt::Vertical);
        QApplication::processEvents();
    }
    // Presses on the top edge, moves by dy and ends with either Escape or a release. Negative dy
    // means upwards.
    void Drag(TTBResizeableToolWindow* w, int dy, bool escape) {
        const QPoint start(20, 0);
        QTest::mousePress(w, Qt::LeftButton, {}, start);
        // A failed ASSERT leaves only this helper; the calling test carries on after it.
        ASSERT_TRUE(w->IsSizing());
        // In a move event no single button is the cause, so the button is NoButton while the held
        // buttons name the left one. The global position is filled in to match the local one.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, dy)), QPointF(w->mapToGlobal(start + QPoint(0, dy))),
                         Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &move);
        if (escape)
            QTest::keyClick(w, Qt::Key_Escape);
        else
            QTest::mouseRelease(w, Qt::LeftButton, {}, start + QPoint(0, dy));
        EXPECT_FALSE(w->IsSizing());
        QApplication::processEvents();
    }
    QMainWindow window;
    TTBResizeableToolWindow* first = nullptr;
    TTBResizeableToolWindow* second = nullptr;
};

TEST_F(DockedWindows, DraggingTheTopEdgeUpMakesTheWholeRowTaller) {
    EXPECT_EQ(first->CurrentDock(), Qt::BottomDockWidgetArea);
    EXPECT_EQ(first->RowWindows().size(), 2u);
    // The margin leaves a strip that the inner widget does not cover, so the mouse there reaches
    // the tool window itself.
    EXPECT_EQ(first->contentsMargins().top(), 2);
    const int before = first->height();
    EXPECT_EQ(second->height(), before);
    Drag(first, -50, false);
    EXPECT_EQ(first->height(), before + 50);
    EXPECT_EQ(second->height(), before + 50);
    // Escape leaves every size as it was.
    Drag(first, -80, true);
    EXPECT_EQ(first->height(), before + 50);
    EXPECT_EQ(second->height(), before + 50);
    // Never below the largest minimum of the row.
    second->setMinimumHeight(120);
    // Dragging down by 500 asks for far less than either window allows. The row stops at 120, the
    // minimum of the second window, although the first one is being dragged.
    Drag(first, 500, false);
    EXPECT_EQ(first->height(), 120);
    EXPECT_EQ(second->height(), 120);
}

TEST(UpDown, ItsEditFollowsItsStateAndShowsNoThousandsSeparators) {
    QWidget form;
    auto* edit = new QLineEdit(&form);
    auto* upDown = new TOBUpDown(&form);
    // Raised before the position is set, since positions are held within the range; 12345 has to
    // fit.
    upDown->Max = 100000;
    upDown->SetAssociate(edit);
    upDown->SetPosition(12345);
    EXPECT_EQ(edit->text(), "12345");
    upDown->Increment = 5;
    upDown->StepBy(1);
    EXPECT_EQ(edit->text(), "12350");
    // Typed text is taken over at the next step: 7 - 5 = 2, not a step down from the earlier
    // 12350.
    edit->setText("7");
    upDown->StepBy(-1);
    EXPECT_EQ(upDown->Position(), 2);
    // Below the range the position stops at its lower end, 0.
    upDown->SetPosition(-50);
    EXPECT_EQ(upDown->Position(), 0);
    // A child of a hidden form is never visible, so the form must be shown before isVisible tells
    // anything.
    form.show();
    upDown->setEnabled(false);
    EXPECT_FALSE(edit->isEnabled());
    upDown->setEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    upDown->hide();
    EXPECT_FALSE(edit->isVisible());
    upDown->show();
    EXPECT_TRUE(edit->isVisible());
    // A control that is no edit changes nothing.
    auto* label = new QLabel("12", &form);
    label->show();
    // From here on the up-down is tied to a label, so disabling and hiding it must not spread to
    // its associate.
    upDown->SetAssociate(label);
    upDown->setEnabled(false);
    upDown->hide();
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->text(), "12");
}

// The caller owns the returned event. The event only points to the mime data, so data has to
// outlive it.
QDropEvent* MakeDrop(QEvent::Type type, QPoint at, QMimeData* data) {
    return new QDropEvent(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {}, type);
}

TEST(DropWatch, DroppedFilesAreReportedOnceWithTheDropPoint) {
    QWidget panel;
    panel.resize(300, 200);
    TDropWatch watch;
    int calls = 0;
    std::vector<AnsiString> got;
    QPoint point;
    watch.OnFilesDropped = [&](TDropWatch&, int x, int y, const std::vector<AnsiString>& files) {
        ++calls;
        got = files;
        point = {x, y};
    };
    watch.SetWatchControl(&panel);
    QMimeData data;
    // One plain name, one with a space and one with letters outside ASCII, to test the conversion
    // of paths.
    data.setUrls({QUrl::fromLocalFile("/tmp/a.html"), QUrl::fromLocalFile("/tmp/b c.css"),
                  QUrl::fromLocalFile(QString::fromUtf8("/tmp/żółw.png"))});
    // Not enabled: the drag is refused and nothing is reported.
    EXPECT_FALSE(panel.acceptDrops());
    std::unique_ptr<QDropEvent> enter(MakeDrop(QEvent::DragEnter, {5, 5}, &data));
    QApplication::sendEvent(&panel, enter.get());
    EXPECT_FALSE(enter->isAccepted());
    // Sent although the enter was refused, to show that a disabled watch ignores the drop itself
    // too.
    std::unique_ptr<QDropEvent> drop(MakeDrop(QEvent::Drop, {40, 30}, &data));
    QApplication::sendEvent(&panel, drop.get());
    EXPECT_EQ(calls, 0);

    // Enabling the watch is what makes the control accept drops.
    watch.SetEnabled(true);
    EXPECT_TRUE(panel.acceptDrops());
    enter.reset(MakeDrop(QEvent::DragEnter, {5, 5}, &data));
    QApplication::sendEvent(&panel, enter.get());
    EXPECT_TRUE(enter->isAccepted());
    drop.reset(MakeDrop(QEvent::Drop, {40, 30}, &data));
    QApplication::sendEvent(&panel, drop.get());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(point, QPoint(40, 30));
    // Paths reach the handler in the program's ANSI encoding. The first two are pure ASCII and
    // look the same in either encoding.
    EXPECT_EQ(got, (std::vector<AnsiString>{"/tmp/a.html", "/tmp/b c.css", platform::Utf8ToAnsi("/tmp/żółw.png")}));
}

TEST(DropWatch, ListsTakeDropsOnTheirViewportAndReportControlCoordinates) {
    QListWidget list;
    list.resize(200, 150);
    TDropWatch watch;
    watch.SetWatchControl(&list);
    watch.SetEnabled(true);
    // In an item view the viewport lies over the list and receives the drag events, so it is the
    // widget that must accept drops.
    EXPECT_TRUE(list.viewport()->acceptDrops());
    QPoint point;
    int calls = 0;
    watch.OnFilesDropped = [&](TDropWatch&, int x, int y, const std::vector<AnsiString>&) {
        ++calls;
        point = {x, y};
    };
    QMimeData data;
    data.setUrls({QUrl("https://example.com/a.html")});  // no local file: refused
    std::unique_ptr<QDropEvent> enter(MakeDrop(QEvent::DragEnter, {10, 10}, &data));
    QApplication::sendEvent(list.viewport(), enter.get());
    EXPECT_FALSE(enter->isAccepted());
    std::unique_ptr<QDropEvent> drop(MakeDrop(QEvent::Drop, {10, 10}, &data));
    QApplication::sendEvent(list.viewport(), drop.get());
    EXPECT_EQ(calls, 0);
    // Replaces the web address in the same mime data, so the next events carry a local file.
    data.setUrls({QUrl::fromLocalFile("/tmp/a.html")});
    enter.reset(MakeDrop(QEvent::DragEnter, {10, 10}, &data));
    QApplication::sendEvent(list.viewport(), enter.get());
    EXPECT_TRUE(enter->isAccepted());
    drop.reset(MakeDrop(QEvent::Drop, {10, 10}, &data));
    QApplication::sendEvent(list.viewport(), drop.get());
    EXPECT_EQ(calls, 1);
    // The drop position is relative to the viewport but is reported relative to the list. With a
    // frame of 1 pixel, for example, 10,10 would become 11,11.
    EXPECT_EQ(point, list.viewport()->mapTo(&list, QPoint(10, 10)));
    // Letting go of the control also takes back its acceptance of drops.
    watch.SetWatchControl(nullptr);
    EXPECT_FALSE(list.viewport()->acceptDrops());
}

TEST(DropWatch, ADestroyedControlIsForgotten) {
    TDropWatch watch;
    auto* panel = new QWidget;
    watch.SetWatchControl(panel);
    watch.SetEnabled(true);
    delete panel;
    // Both the pointer and the enabled state are dropped when the control dies, so a new control
    // needs SetEnabled again.
    EXPECT_EQ(watch.WatchControl(), nullptr);
    EXPECT_FALSE(watch.Enabled());
    QWidget other;
    watch.SetWatchControl(&other);  // hooking again works
    watch.SetEnabled(true);
    EXPECT_TRUE(other.acceptDrops());
}

TEST(BrowseFolder, StatusPathsAreShortenedAfterTheSecondSegment) {
    struct Case {
        const char* path;
        const char* shown;
    };
    // The path of 33 characters stays whole, while the one of 44 loses its first three folders and
    // is shown in 30. The last folder is kept even when it alone is long.
    const Case cases[] = {
        {"/home/ala/site", "/home/ala/site"},
        {"/home/ala/projekty/strony/sklep/obrazki/duze", "/.../strony/sklep/obrazki/duze"},
        {"/home/ala/projekty/strony/sklep/x", "/home/ala/projekty/strony/sklep/x"},  // short enough
        {"/home/ala/projekty/strony/sklep/obrazki/bardzo_dlugi_folder", "/.../obrazki/bardzo_dlugi_folder"},
        {"/a/bardzo_dlugi_folder_numer_jeden_ktory_nie_zniknie", "/.../bardzo_dlugi_folder_numer_jeden_ktory_nie_zniknie"},
        {"/verylongfoldername/anotherlongfoldername/third", "/.../anotherlongfoldername/third"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShortenPathForStatus(c.path), c.shown) << c.path;
}

class BrowseFolderDialog : public vorlan::test::IsolatedTest {
protected:
    // The runners below capture locals of the test, so none may stay installed after it.
    void TearDown() override { platform::SetModalRunner({}); }
};

TEST_F(BrowseFolderDialog, OpensAtTheFolderOffersTheButtonAndReturnsTheChoice) {
    const fs::path start = env.Root() / "site";
    const fs::path chosen = env.Root() / "site" / "img";
    fs::create_directories(chosen);
    TBrowseFolder browse;
    browse.Directory = platform::NativeToAnsiPath(start.string());
    browse.ShowPathInStatusArea = true;
    browse.CustomButtonVisible = true;
    browse.CustomButtonCaption = "Nowy folder";
    // A width of 0 asks for the default, which the runner below expects to be 75.
    browse.SetCustomButtonWidth(0);
    int clicks = 0, initialised = 0;
    browse.OnInitialized = [&](TBrowseFolder&, QFileDialog&) { ++initialised; };
    browse.OnCustomButtonClick = [&](TBrowseFolder&, QFileDialog&) { ++clicks; };
    int changes = 0;
    browse.OnSelectionChanged = [&](TBrowseFolder&, QFileDialog&, const AnsiString&) { ++changes; };
    std::string startedIn;
    // Runs inside Execute, while the dialog, its button and its status line exist. The checks on
    // them have to be made here.
    platform::SetModalRunner([&](QDialog& d) {
        auto& dialog = static_cast<QFileDialog&>(d);
        startedIn = dialog.directory().absolutePath().toStdString();
        QPushButton* button = browse.CustomButton();
        EXPECT_NE(button, nullptr);
        // EXPECT does not stop the lambda, and ASSERT cannot be used because it returns void where
        // an int is needed. This line keeps a null button from being used.
        if (!button) return 0;
        EXPECT_EQ(button->text(), "Nowy folder");
        EXPECT_EQ(button->width(), 75);
        button->click();
        browse.SetCustomButtonEnabled(false);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_NE(browse.StatusLine(), nullptr);
        // The user moving onto a folder updates the status line and tells the caller.
        Q_EMIT dialog.currentChanged(QString::fromStdString(chosen.string()));
        EXPECT_EQ(browse.CurrentPath(), platform::NativeToAnsiPath(chosen.string()));
        if (browse.StatusLine()) {
            EXPECT_EQ(browse.StatusLine()->text().toStdString(),
                      ShortenPathForStatus(platform::NativeToAnsiPath(chosen.string())));
        }
        dialog.selectFile(QString::fromStdString(chosen.string()));
        // accept is protected in QFileDialog but public in QDialog. The call is virtual, so it
        // still runs the file dialog's own version.
        static_cast<QDialog&>(dialog).accept();
        return dialog.result();
    });
    ASSERT_TRUE(browse.Execute());
    EXPECT_EQ(startedIn, start.string());
    // The choice is written back into Directory, which was the starting folder before the call.
    EXPECT_EQ(browse.Directory, platform::NativeToAnsiPath(chosen.string()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(initialised, 1);
    // The signal sent above reports once, and selecting the file may report again, so only a lower
    // bound is checked.
    EXPECT_GE(changes, 1);
    // The button goes away with the dialog, and the pointer must not be left dangling.
    EXPECT_EQ(browse.CustomButton(), nullptr);

    // A folder that does not exist opens at the root with nothing selected; Cancel.
    browse.Directory = platform::NativeToAnsiPath((env.Root() / "gone").string());
    // With the starting folder missing, the dialog falls back to this root, which resolves to the
    // home folder of the isolated environment.
    browse.RootFolder = TSHFolders::foPersonal;
    platform::SetModalRunner([&](QDialog& d) {
        startedIn = static_cast<QFileDialog&>(d).directory().absolutePath().toStdString();
        // 0 is the code of a rejected dialog, so Execute reports that nothing was chosen.
        return 0;
    });
    EXPECT_FALSE(browse.Execute());
    EXPECT_EQ(startedIn, env.Home().string());
    // The path from the first run must not survive into a cancelled one.
    EXPECT_EQ(browse.CurrentPath(), "");
}

} // namespace
