/*
 * Runs the real main window against an isolated environment and judges the dark and light looks by
 * the pixels it draws. A fixture installs the application's hooks, and its probe grabs the window
 * and reduces four areas to their most frequent colours. The tests write the stored look before
 * building a window, switch it through the menu action, then compare probes, palettes and image
 * lists. Look, icon set and open documents are process-wide, so each test's teardown resets them.
 */
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <map>
#include <gtest/gtest.h>

#include "app/start_up.h"
#include "app/ui/main_window.h"
#include "app/ui/message_boxes.h"
#include "app/ui/whole_look.h"
#include "dialogs/ui/form_dialog.h"
#include "editor/ui/qt_text_metrics.h"
#include "editor/view/env_options.h"
#include "tools/ui/extended_search_dialog.h"
#include <QPlainTextEdit>
#include "app/user_data_setup.h"
#include "common/isolated_env.h"
#include "documents/file_objects.h"
#include "editor/ui/editor_widget.h"
#include "foundation/global_options.h"
#include "foundation/settings_store.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/image_lists.h"
#include "foundation/ui/theme.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace {

namespace fs = std::filesystem;
using app::TMainFormx;

// The most frequent colour of a rectangle of the window's picture.
QColor Dominant(const QImage& shot, const QRect& area) {
    // Ties go to the lowest colour value, because the map iterates in ascending order and only a
    // strictly larger count replaces the best. An empty rectangle counts nothing and yields black,
    // which IsDark accepts, so callers need a non-empty area inside the picture.
    std::map<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence the
    // inclusive comparisons.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[shot.pixel(x, y)];
    }
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, n] : counts) {
        if (n > most) {
            best = rgb;
            most = n;
        }
    }
    return QColor::fromRgb(best);
}

// Lightness runs from 0 to 255. The bar colour 0x38,0x38,0x38 has lightness 56 and counts as dark;
// exactly 90 does not.
bool IsDark(QColor c) { return c.lightness() < 90; }

class WholeLook : public vorlan::test::IsolatedTest {
protected:
    void SetUp() override {
        app::InstallStartUpHooks();
        app::InstallMessageBoxHooks();
        // Dialogs sent through the runner return 0, QDialog::Rejected, at once, so none can hold
        // up a test waiting for a user.
        platform::SetModalRunner([](QDialog&) { return 0; });
        app::PrepareUserDataFolder();
        // The private HOME hides no system icon theme.
        QIcon::setThemeSearchPaths({"/usr/share/icons"});
    }
    void TearDown() override {
        // Removing from the end keeps the remaining indexes valid while the list shrinks.
        auto& list = documents::FileObjects();
        while (list.GetCount() > 0) list.RemoveDocument(list.GetCount() - 1);
        list.SelectDocument(-1);
        platform::SetModalRunner({});
        // The icon set name is a global that the restart test points into its temporary folder, so
        // it is put back for the next test.
        foundation::Icons_Toolbars = foundation::DefaultIconSetName();
        foundation::ApplyLook(false);  // the style and palette from before the first switch
        foundation::SaveThemeOptions();
    }
    // The page's lines are short on purpose: the right part of the editor stays free of text, and
    // Probe can read the plain background there.
    fs::path Page(const std::string& name) {
        const fs::path file = env.Root() / "site" / name;
        vorlan::test::WriteFileBytes(file, "<!DOCTYPE html>\n<html>\n<body>\n<p class=\"a\">Zażółć gęślą jaźń</p>\n"
                                           "<!-- komentarz -->\n</body>\n</html>\n");
        return file;
    }
    struct Probes {
        QColor statusBar, toolbar, menuBar, editor;
    };
    // Widget rectangles index the grabbed picture directly, which fits when one widget unit is one
    // image pixel.
    Probes Probe(TMainFormx& window) {
        // Pending layout and repaint events must run first, or the picture could still show the
        // previous look.
        QApplication::processEvents();
        const QImage shot = window.grab().toImage();
        // Maps a widget's corner into window coordinates and trims one pixel from each side, so
        // borders stay out of the count: a 900 by 20 bar is sampled as 898 by 18.
        auto area = [&](QWidget* w) {
            const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
            return r.adjusted(1, 1, -1, -1);
        };
        // Moving the left edge by two thirds of the width leaves the last third: an editor 600
        // wide is sampled over its rightmost 200 pixels.
        const QRect editor = area(window.Editor());
        // The right half of the editor: past the gutter and the short lines.
        return {Dominant(shot, area(window.statusBar())), Dominant(shot, area(window.Toolbar("TTB_MainBar"))),
                Dominant(shot, area(window.menuBar())),
                Dominant(shot, editor.adjusted(editor.width() * 2 / 3, 0, 0, 0))};
    }
};

TEST_F(WholeLook, TheDarkLookColoursTheMainWindowsPartsAndSwitchesBack) {
    // Stored before the window exists, because the checks below expect the dark look without any
    // action being triggered.
    foundation::WriteSettingBool("Editor", "isDarkMode", true);
    TMainFormx window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("a.html").string(), true));
    const QString scheme = QString::fromStdString(documents::FileObjects().GetDocument(0)->GetSchemeName());
    QAction* look = window.Action("ACT_DarkMode");
    // A fatal check, since the pointer is dereferenced from here on.
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->isChecked());
    EXPECT_TRUE(window.HasHandler("ACT_DarkMode"));
    bool inViewMenu = false;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() && top->menu()->objectName() == "MainMenu_Wyswietl") inViewMenu = top->menu()->actions().contains(look);
    EXPECT_TRUE(inViewMenu);

    const Probes dark = Probe(window);
    EXPECT_EQ(dark.statusBar, QColor(0x38, 0x38, 0x38));
    // Fusion shades toolbars with a slight gradient around the bar colour.
    EXPECT_NEAR(dark.toolbar.lightness(), QColor(0x38, 0x38, 0x38).lightness(), 4);
    EXPECT_TRUE(IsDark(dark.menuBar)) << dark.menuBar.name().toStdString();
    EXPECT_TRUE(IsDark(dark.editor)) << dark.editor.name().toStdString();
    // The toolbar shows the dark images: light glyphs.
    const QIcon newIcon = window.Action("MMNU_Plik_New")->icon();
    // Compares addresses, so it proves which list the toolbar uses, not what the images look like.
    EXPECT_EQ(foundation::ShownImageList(window.Toolbar("TTB_MainBar")), &foundation::LookImageLists().IMG_OtherForms_Dark_24x24);
    // Saves a picture for viewing only when the variable is set; no check depends on it.
    if (const char* dir = std::getenv("VORLAN_SCREENSHOT_DIR")) window.grab().save(QString::fromLocal8Bit(dir) + "/dark.png");

    look->trigger();  // to light
    EXPECT_FALSE(foundation::isDarkMode);
    // The default passed is the opposite of the expected value, so a missing key fails the check
    // as well.
    EXPECT_FALSE(foundation::ReadSettingBool("Editor", "isDarkMode", true));
    const Probes light = Probe(window);
    EXPECT_FALSE(IsDark(light.statusBar)) << light.statusBar.name().toStdString();
    EXPECT_FALSE(IsDark(light.toolbar));
    EXPECT_FALSE(IsDark(light.editor)) << light.editor.name().toStdString();
    EXPECT_EQ(foundation::ShownImageList(window.Toolbar("TTB_MainBar")), &foundation::LookImageLists().IMG_OtherForms_24x24);
    EXPECT_NE(window.Action("MMNU_Plik_New")->icon().cacheKey(), newIcon.cacheKey());
    // The document keeps its scheme name; only the colours followed the look.
    EXPECT_EQ(QString::fromStdString(documents::FileObjects().GetDocument(0)->GetSchemeName()), scheme);

    look->trigger();  // and dark again: as at start
    const Probes again = Probe(window);
    EXPECT_EQ(again.statusBar, dark.statusBar);
    EXPECT_EQ(again.toolbar, dark.toolbar);
    EXPECT_EQ(again.menuBar, dark.menuBar);
    EXPECT_EQ(again.editor, dark.editor);
}

// The code boxes of the extended search and of the form generator wear the editor's font
// and colours, and follow it when the look is switched while they are open.
TEST_F(WholeLook, DialogCodeBoxesWearTheEditorsLookAndFollowASwitch) {
    // Both dialogs are built under the dark look and stay alive across the switch, so the second
    // round of checks covers already existing boxes.
    foundation::WriteSettingBool("Editor", "isDarkMode", true);
    TMainFormx window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(documents::FileObjects().OpenDocument(Page("a.html").string(), true));
    tools::ui::TExtSzukDlg search(&window);
    dialogs::ui::TFormularzDlg form(&window);
    const std::vector<QPlainTextEdit*> boxes = {search.MemoSearch, search.MemoReplace, form.memo};
    // A function rather than a value: each call reads the editor options anew, giving the dark
    // background before the switch and the light one after it.
    const auto editorBack = [] { return editor::ToQColor(editor::GetMemoEnvOptions().Color()); };
    const QColor darkBack = editorBack();
    EXPECT_TRUE(IsDark(darkBack));
    for (QPlainTextEdit* box : boxes) {
        EXPECT_EQ(box->palette().color(QPalette::Base), darkBack) << box->objectName().toStdString();
        EXPECT_EQ(box->font().family(), editor::ToQFont(editor::GetMemoEnvOptions().Font()).family())
            << box->objectName().toStdString();
    }
    window.Action("ACT_DarkMode")->trigger();  // to light
    const QColor lightBack = editorBack();
    EXPECT_FALSE(IsDark(lightBack));
    for (QPlainTextEdit* box : boxes)
        EXPECT_EQ(box->palette().color(QPalette::Base).name().toStdString(), lightBack.name().toStdString())
            << box->objectName().toStdString();
}

TEST_F(WholeLook, TheLookChoiceSurvivesARestartAndABrokenIconSetNeverStopsStartUp) {
    {
        // The inner block destroys the first window before the second is built, which imitates a
        // restart within one process; only the stored setting carries the choice over.
        foundation::WriteSettingBool("Editor", "isDarkMode", true);
        TMainFormx window;
        window.Action("ACT_DarkMode")->trigger();
        EXPECT_FALSE(foundation::isDarkMode);
    }
    // An icon set whose images are all unreadable.
    const fs::path set = env.Root() / "icons";
    // The list names two images, but open.png is never written and new.png holds no readable
    // picture in either folder.
    vorlan::test::WriteFileBytes(set / "icons.txt", "24\n24\nnew.png\nopen.png\n");
    vorlan::test::WriteFileBytes(set / "lightmode" / "new.png", "\x89PNG\r\n\x1a\ngarbage");
    vorlan::test::WriteFileBytes(set / "darkmode" / "new.png", "not an image");
    foundation::Icons_Toolbars = platform::NativeToAnsiPath(set.string());
    // Set against the stored value, so the checks pass only if start-up replaces the global with
    // what the store holds.
    foundation::isDarkMode = true;  // the store says light
    TMainFormx window;
    window.show();
    EXPECT_FALSE(foundation::isDarkMode);
    EXPECT_FALSE(window.Action("ACT_DarkMode")->isChecked());
    // The first images fell back to the built-in ones, which are not blank.
    const QImage first = window.Action("MMNU_Plik_New")->icon().pixmap(24, 24).toImage();
    // One pixel with non-zero alpha is enough, and the loops stop there. A null image has no
    // pixels and leaves this false.
    bool drawn = false;
    for (int y = 0; y < first.height() && !drawn; ++y)
        for (int x = 0; x < first.width() && !drawn; ++x) drawn = qAlpha(first.pixel(x, y)) > 0;
    EXPECT_TRUE(drawn);
    // Two matches the two file names in icons.txt, so unreadable images still keep their places in
    // the list.
    EXPECT_EQ(foundation::LookImageLists().IMG_OtherForms_24x24.Count(), 2);
}

} // namespace
