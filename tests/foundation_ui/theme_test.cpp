/*
 * Checks the application's look by its results: pixels of grabbed widgets, palettes and loaded
 * icons. ApplyLook changes the style and palette of the whole application, so the tests that go
 * dark switch back to light at the end, or later tests would inherit the dark look. The icon test
 * uses files in an isolated temporary folder instead.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>

#include "common/isolated_env.h"
#include "foundation/theme_colors.h"
#include "foundation/ui/form_look.h"
#include "foundation/ui/theme.h"

using namespace foundation;

namespace {

// Renders the widget and reads one pixel, so the check covers what is really painted and not just
// the palette.
QColor Probe(QWidget& w, QPoint at) { return w.grab().toImage().pixelColor(at); }

// Two editors side by side, as the split view shows a document.
struct SplitFrame {
    // Both editors are children of the splitter, which deletes them; left and right are plain
    // views into it.
    SplitFrame() {
        left = new QPlainTextEdit(QString::fromUtf8("<p>Zażółć gęślą jaźń</p>\n<div>\n  tekst\n</div>"), &frame);
        right = new QPlainTextEdit(QString::fromUtf8("<p>Pchnąć w tę łódź jeża</p>"), &frame);
        frame.addWidget(left);
        frame.addWidget(right);
        frame.resize(640, 240);
    }
    QSplitter frame;
    QPlainTextEdit* left;
    QPlainTextEdit* right;
};

TEST(ThemeTest, LightAndDarkLookSwitchAtRunTime) {
    // The starting style depends on the platform, so it is remembered here and not spelled out as
    // a constant.
    const QString lightStyle = QApplication::style()->name();
    SplitFrame view;
    view.frame.show();
    // A point 30 pixels in from the lower right corner shows the background, away from the short
    // text at the top left.
    const QColor lightBase = Probe(*view.left, {view.left->width() - 30, view.left->height() - 30});

    ApplyLook(true);
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    // Lets pending style and palette events reach the widgets before the next grab.
    QApplication::processEvents();
    const QColor darkBase = Probe(*view.left, {view.left->width() - 30, view.left->height() - 30});
    EXPECT_EQ(darkBase, QColor(0x27, 0x27, 0x27));
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(0xC0, 0xC0, 0xC0));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0x38, 0x38, 0x38));
    // Optional picture for a human eye; the result of the test does not depend on it.
    if (const char* out = std::getenv("VORLAN_SCREENSHOT")) view.frame.grab().save(out);

    ApplyLook(false);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::style()->name(), lightStyle);
    EXPECT_EQ(Probe(*view.left, {view.left->width() - 30, view.left->height() - 30}), lightBase);
    EXPECT_FALSE(isDarkMode);
    // And dark again gives the same colours as the first time.
    ApplyLook(true);
    QApplication::processEvents();
    EXPECT_EQ(Probe(*view.left, {view.left->width() - 30, view.left->height() - 30}), darkBase);
    ApplyLook(false);
}

TEST(ThemeTest, TerminalMemosGetTheWindowColourOthersTheBarColour) {
    InitUiFont();
    ApplyLook(true);
    QWidget panel;
    auto& terminal = *new QPlainTextEdit(&panel);
    auto& other = *new QPlainTextEdit(&panel);
    // The two memos differ only by this name, so it has to be set before the theme is applied.
    terminal.setObjectName("MEM_Terminal");
    ApplyThemeToComponent(&terminal, true);
    ApplyThemeToComponent(&other, true);
    EXPECT_EQ(terminal.palette().color(QPalette::Base), QColor(0x27, 0x27, 0x27));
    EXPECT_EQ(other.palette().color(QPalette::Base), QColor(0x38, 0x38, 0x38));
    ApplyLook(false);
}

TEST(ThemeTest, MissingOrBrokenIconsFallBackToTheBuiltInOne) {
    vorlan::test::ScopedIsolation env;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QIcon fallback(QPixmap::fromImage(red));
    const QString broken = QString::fromStdString((env.TempDir() / "broken.png").string());
    // The file exists and starts with a real PNG signature, but cannot be decoded. Checking only
    // for existence or signature would not reach the fallback.
    vorlan::test::WriteFileBytes(env.TempDir() / "broken.png", "\x89PNG\r\n\x1a\nnot really");
    const QString good = QString::fromStdString((env.TempDir() / "good.png").string());
    QImage blue(8, 8, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(good));

    // Samples the middle of the 8 by 8 image.
    auto colourOf = [](const QIcon& icon) { return icon.pixmap(8, 8).toImage().pixelColor(4, 4); };
    EXPECT_EQ(colourOf(LoadIconImage("/no/such/icon.png", fallback)), QColor(Qt::red));
    EXPECT_EQ(colourOf(LoadIconImage(broken, fallback)), QColor(Qt::red));
    EXPECT_EQ(colourOf(LoadIconImage(good, fallback)), QColor(Qt::blue));
}

} // namespace
