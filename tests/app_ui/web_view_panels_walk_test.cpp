// Every dock and side-panel page of the main window, with a page open, in both interface
// languages, as a user moves them in the real window (the program's own start, an X server and
// a window manager, real clicks and keys): shown by its tab and by its menu item (a browser
// view made in it where it has one: the preview, the inspectors' previews, a page template
// previewed in the templates panel), floated by a double click on its title, moved and
// resized, docked back by a double click on the floating title, and closed. The program lives
// through all of it and every state's shot of the screen shows the window drawn.
// Where the tabs, titles and menu items are is read off the same window made here, off screen.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTabBar>
#include <QTreeWidget>

#include "real_program.h"

#include "app/interface_language.h"
#include "app/ui/form_translation.h"
#include "app/ui/main_window.h"
#include "app/ui/tool_windows.h"
#include "documents/file_objects.h"

namespace fs = std::filesystem;

namespace {

// The keys that reach a menu item from the menu bar: the menu's Alt letter, then each item's
// own letter where it is the only one of its menu, else as many Down keys as items before it.
QStringList MenuKeys(QMenuBar& bar, QAction* target) {
    std::function<bool(QMenu*, QStringList&)> walk = [&](QMenu* menu, QStringList& keys) {
        const QList<QAction*> items = menu->actions();
        int position = 0;
        for (QAction* item : items) {
            if (item->isSeparator() || !item->isVisible()) continue;
            QStringList here = keys;
            const QString letter = [&] {
                const qsizetype at = item->text().indexOf('&');
                if (at < 0 || at + 1 >= item->text().size()) return QString();
                const QString l = item->text().mid(at + 1, 1).toLower();
                int same = 0;
                for (QAction* other : items)
                    if (!other->isSeparator() && other->isVisible()) {
                        const qsizetype o = other->text().indexOf('&');
                        if (o >= 0 && other->text().mid(o + 1, 1).toLower() == l) ++same;
                    }
                return same == 1 ? l : QString();
            }();
            if (!letter.isEmpty()) here << letter;
            else {
                for (int i = 0; i < position; ++i) here << "Down";
                here << (item->menu() ? "Right" : "Return");
            }
            if (item == target) {
                keys = here;
                return true;
            }
            if (item->menu() && walk(item->menu(), here)) {
                keys = here;
                return true;
            }
            if (item->isEnabled()) ++position;
        }
        return false;
    };
    for (QAction* top : bar.actions()) {
        if (!top->menu()) continue;
        const qsizetype at = top->text().indexOf('&');
        QStringList keys{"alt+" + top->text().mid(at + 1, 1).toLower()};
        if (walk(top->menu(), keys)) return keys;
    }
    return {};
}

class WebViewPanelsWalk : public vorlan::test::RealProgramTest, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        app::SetActiveLanguage(1);
        RealProgramTest::TearDown();
    }
    bool Alive() { return program.state() == QProcess::Running; }
    // The window's rectangle on the screen, inside its frame.
    QRect Geometry(const QString& window) {
        QProcess tool;
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", QString::fromStdString(x.Display()));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xwininfo"), {"-id", window});
        EXPECT_TRUE(tool.waitForFinished(20000)) << "xwininfo (x11-utils) is missing";
        QRect r;
        for (const QString& line : QString::fromUtf8(tool.readAllStandardOutput()).split('\n')) {
            const QStringList kv = line.trimmed().split(':');
            if (kv.size() != 2) continue;
            const int v = kv[1].trimmed().toInt();
            if (kv[0] == "Absolute upper-left X") r.moveLeft(v);
            else if (kv[0] == "Absolute upper-left Y") r.moveTop(v);
            else if (kv[0] == "Width") r.setWidth(v);
            else if (kv[0] == "Height") r.setHeight(v);
        }
        return r;
    }
    // Whether `window` lies inside `ancestor` in the X server's tree of windows.
    bool Inside(const QString& window, const QString& ancestor) {
        const QString root = QString::number(ancestor.toULongLong(), 16);
        QString at = QString::number(window.toULongLong());
        for (int depth = 0; depth < 32 && !at.isEmpty(); ++depth) {
            QProcess tool;
            auto environment = QProcessEnvironment::systemEnvironment();
            environment.insert("DISPLAY", QString::fromStdString(x.Display()));
            tool.setProcessEnvironment(environment);
            tool.start(QStringLiteral("xwininfo"), {"-children", "-id", at});
            tool.waitForFinished(20000);
            const QString said = QString::fromUtf8(tool.readAllStandardOutput());
            const QRegularExpressionMatch parent = QRegularExpression("Parent window id: 0x([0-9a-f]+)").match(said);
            if (!parent.hasMatch() || said.contains("Parent window id: 0x" + parent.captured(1) + " (the root window)")) return false;
            if (parent.captured(1) == root) return true;
            at = QString::number(parent.captured(1).toULongLong(nullptr, 16));
        }
        return false;
    }
    // The window of the floating panel titled `title` (not one docked in the main window).
    QString Floating(const QString& title, int ms) {
        const QString pattern = "^" + QRegularExpression::escape(title) + "$";
        QElapsedTimer clock;
        clock.start();
        do {
            for (const QString& window : Xdotool({"search", "--onlyvisible", "--name", pattern}).split('\n'))
                if (!window.isEmpty() && !Inside(window, mainWindow)) return window;
            QTest::qWait(200);
        } while (clock.elapsed() < ms);
        return {};
    }
    // Whether no window of its own with `title` is left within `ms` (a window manager under
    // load takes its time to unmap one).
    bool Gone(const QString& title, int ms) {
        QElapsedTimer clock;
        clock.start();
        while (!Floating(title, 1).isEmpty()) {
            if (clock.elapsed() >= ms) return false;
            QTest::qWait(200);
        }
        return true;
    }
    void Click(QPoint at, int count = 1) {
        Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())});
        Xdotool({"click", "--repeat", QString::number(count), "--delay", "80", "1"});
        QTest::qWait(1500);
    }
    // The state's shot: the program is running and its main window is drawn (not one colour
    // over most of it, as a window whose drawing failed).
    void Look(const std::string& state) {
        SCOPED_TRACE(state);
        ASSERT_TRUE(Alive()) << "the program ended at: " << state;
        const QImage shot = Shot(mainWindow).convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull()) << state;
        std::map<QRgb, int> counts;
        for (int y = 0; y < shot.height(); y += 4)
            for (int x = 0; x < shot.width(); x += 4) ++counts[shot.pixel(x, y)];
        int most = 0, all = 0;
        for (const auto& [colour, n] : counts) {
            most = std::max(most, n);
            all += n;
        }
        EXPECT_LT(most, all * 7 / 10) << "the window is not drawn at: " << state;
    }
};

TEST_P(WebViewPanelsWalk, EveryPanelLivesThroughTabMenuFloatMoveResizeDockBackAndClose) {
    const std::string language = GetParam();
    SetUpProgram(language.c_str());
    foundation::WriteSettingBool("Main", "Ask_before_quit", false);
    StartWindowManager();
    const fs::path page = env.Root() / "page.html";
    vorlan::test::WriteFileBytes(page, "<html><body><p style=\"background:#00ff00\">page</p></body></html>\r\n");
    ASSERT_TRUE(Start({QString::fromStdString(page.string())}, "page\\.html")) << "the main window did not show";
    Look("started");
    ASSERT_FALSE(HasFatalFailure());

    // The same window here, off screen, in the same language and size.
    app::InstallFormTranslation();
    ASSERT_TRUE(app::SetActiveLanguage(language == "pl" ? 1 : 2));
    vorlan::test::TProgramWindow mirror;
    const QRect client = Geometry(mainWindow);
    mirror->resize(client.size());
    mirror->setMinimumSize(client.size());
    // With the same page open: the menus hold the same commands enabled.
    ASSERT_TRUE(documents::FileObjects().OpenDocument(page.string(), true));
    QTest::qWait(500);
    // The docks keep their widths, the editor takes what is left: what is right of the
    // middle keeps its distance from the window's right edge.
    const auto onScreen = [&](const QWidget* widget, QPoint at) {
        QPoint p = widget->mapTo(&*mirror, at);
        if (p.x() > mirror->width() / 2) p.rx() += client.width() - mirror->width();
        return client.topLeft() + p;
    };

    // Where the pages of the sides are as the program starts: each one's tab, and its title
    // while it is in front.
    struct TPlace {
        QPoint tab, title;
    };
    std::map<std::string, TPlace> places;
    const auto placeOf = [&](QDockWidget* dock) {
        dock->show();
        dock->raise();
        QTest::qWait(300);
        TPlace place{{}, onScreen(dock, QPoint(30, 8))};
        for (QTabBar* tabs : mirror->findChildren<QTabBar*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == dock->windowTitle() && tabs->isVisible()) place.tab = onScreen(tabs, tabs->tabRect(i).center());
        return place;
    };
    for (const app::TToolWindowDef& def : app::ToolWindowDefs())
        if (QDockWidget* dock = mirror->ToolWindow(def.name); dock && !dock->isHidden()) places[def.name] = placeOf(dock);

    // The preview first, where the program docks it as it starts; then the rest in order.
    std::vector<app::TToolWindowDef> order = app::ToolWindowDefs();
    std::stable_partition(order.begin(), order.end(), [](const app::TToolWindowDef& d) { return std::string(d.name) == "TBT_Preview"; });
    for (const app::TToolWindowDef& def : order) {
        QDockWidget* dock = mirror->ToolWindow(def.name);
        if (!dock) continue;
        const std::string name = def.name;
        const QString title = dock->windowTitle();
        // A panel hidden as the program starts is placed as it shows, and hidden again.
        const bool page = places.count(name) > 0;
        const TPlace place = page ? places[name] : placeOf(dock);
        if (!page) dock->hide();
        // By its tab, where it is a page of a side.
        if (!place.tab.isNull()) {
            Click(place.tab);
            Look(name + " by its tab");
            ASSERT_FALSE(HasFatalFailure());
        }
        // By its menu item (shown, in front).
        QAction* command = mirror->Action(def.showAction);
        ASSERT_TRUE(command) << name;
        const QStringList menuKeys = MenuKeys(*mirror->menuBar(), command);
        ASSERT_FALSE(menuKeys.isEmpty()) << name << " has no menu item";
        const auto byMenu = [&] {
            Xdotool({"windowfocus", "--sync", mainWindow});
            Keys(menuKeys);
            QTest::qWait(1500);
        };
        byMenu();
        Look(name + " by its menu item");
        ASSERT_FALSE(HasFatalFailure());
        // A page template previewed in the templates panel.
        if (name == "TBT_MacroCodes") {
            // The tree's third branch holds the page templates: Basic > HTML5 > index.html.
            dock->raise();
            QTest::qWait(300);
            auto* tree = dock->findChild<QTreeWidget*>("TRE_MacroCode");
            ASSERT_TRUE(tree && tree->topLevelItemCount()) << "no templates tree";
            Click(onScreen(tree->viewport(), tree->visualItemRect(tree->topLevelItem(0)).center()));
            Keys({"Down", "Down", "Down", "Right", "Down", "Right", "Down", "Right", "Down"});
            QTest::qWait(3000);
            Look(name + " with a page template previewed");
            ASSERT_FALSE(HasFatalFailure());
        }
        // Floated by a double click on its title (the command brings it in front; one that
        // hides a shown panel shows it again).
        const QPoint titleAt = place.title;
        const auto floatIt = [&] {
            QString floating;
            for (int attempt = 0; attempt < 3 && floating.isEmpty() && Alive(); ++attempt) {
                if (attempt) byMenu();
                Click(titleAt, 2);
                floating = Floating(title, 3000);
            }
            return floating;
        };
        // The pages and the preview are floated from their docked title; the other panels
        // come up floating the first time, or are left where the program docks them.
        const bool fromTitle = page || name == "TBT_Preview";
        QString floating = Floating(title, 1500);
        if (floating.isEmpty() && fromTitle) floating = floatIt();
        if (floating.isEmpty() && !fromTitle) {
            if (command->isCheckable()) {
                byMenu();
                Look(name + " closed");
                ASSERT_FALSE(HasFatalFailure());
            }
            continue;
        }
        Look(name + " floated");
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(floating.isEmpty()) << name << " did not float";
        Xdotool({"windowmove", floating, "300", "300"});
        QTest::qWait(1000);
        Look(name + " moved");
        Xdotool({"windowsize", floating, "700", "300"});
        QTest::qWait(800);
        Xdotool({"windowsize", floating, "700", "500"});
        QTest::qWait(1500);
        Look(name + " resized");
        // Made taller, the pane is drawn below its old height too: its tool column and ruler
        // (its left edge) are there as above, not left blank or with other widgets' pieces.
        if (name == "TBT_Preview") {
            const QImage shot = Shot(floating).convertToFormat(QImage::Format_RGB32);
            ASSERT_GE(shot.height(), 480) << "the pane did not grow";
            for (int x = 2; x < 60; x += 4) {
                const auto most = [&](int from, int to) {
                    std::map<QRgb, int> counts;
                    for (int y = from; y < to; ++y) ++counts[shot.pixel(x, y)];
                    return std::max_element(counts.begin(), counts.end(), [](auto a, auto b) { return a.second < b.second; })->first;
                };
                EXPECT_EQ(QColor(most(320, 480)).name().toStdString(), QColor(most(60, 290)).name().toStdString())
                    << "the pane's left edge at x " << x << " is not drawn below its old height";
            }
        }
        for (int attempt = 0; attempt < 4 && !Gone(title, attempt ? 3000 : 0); ++attempt) {
            Click(Geometry(floating).topLeft() + QPoint(40, 8), 2);
            QTest::qWait(1000);
        }
        Look(name + " docked back");
        // Where the window stands says which fault it is: still where it floated (the click
        // missed or was not heard), or left outside the main window after the panel docked.
        const auto where = [&](const QString& window) {
            const QRect r = Geometry(window);
            return " (a window of its title stands at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + ", " +
                   std::to_string(r.width()) + "x" + std::to_string(r.height()) + ")";
        };
        EXPECT_TRUE(Gone(title, 5000)) << name << " did not dock back" << where(Floating(title, 1));
        // Closed: floated again and closed by its title's button (the others by their
        // command, where it shows and hides them).
        if (!fromTitle) {
            if (command->isCheckable()) {
                byMenu();
                Look(name + " closed");
                ASSERT_FALSE(HasFatalFailure());
            }
            continue;
        }
        byMenu();
        floating = floatIt();
        ASSERT_FALSE(floating.isEmpty()) << name << " did not float again";
        // A click while the window manager still places the window may miss: one more.
        for (int attempt = 0; attempt < 4 && !Gone(title, attempt ? 3000 : 0); ++attempt) {
            const QRect again = Geometry(floating);
            Click(QPoint(again.right() - 8, again.top() + 8));
        }
        Look(name + " closed");
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_TRUE(Gone(title, 5000)) << name << " did not close";
    }
    // Quit with the panels moved about.
    ToMainWindow({"key", "alt+F4"});
    // It may have ended while the key was sent (the test's events ran): waitForFinished says
    // false for a program that has already ended.
    if (!WaitUntil([&] { return program.state() == QProcess::NotRunning; }, 30000)) ReportHang();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "the program crashed on quitting";
}

INSTANTIATE_TEST_SUITE_P(Language, WebViewPanelsWalk, ::testing::Values("pl", "en"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
