// Helpers of the editor control's widget tests: the shipped HTML+PHP parser, a control
// of a fixed size with a fixed font, and rendering into an image.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "editor/syntax/syntax_parser.h"
#include "editor/ui/editor_widget.h"
#include "platform/locations.h"

namespace editor::test {

inline std::unique_ptr<TSyntaxParser> HtmlPhpParser() {
    auto parser = std::make_unique<TSyntaxParser>();
    parser->SyntaxScheme().LoadFromFile(
        (platform::ShippedDataFolder() / "Settings" / "SyntaxScripts" / "HTML+PHP extended.sch").string());
    parser->Changed();
    return parser;
}

// A control of the given size with the default font.
inline void Prepare(TDCMemo& memo, int width = 420, int height = 220) {
    memo.resize(width, height);
    memo.View().SetClientSize(memo.viewport()->width(), memo.viewport()->height());
}

// The control's client area as its paint leaves it, text drawn without smoothing.
// Shows the control as the active window with the keyboard focus.
inline void ShowFocused(TDCMemo& memo) {
    memo.show();
    memo.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&memo));
    memo.setFocus();
}

// "line 0" .. "line count-1", CR LF between.
inline std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? "\r\n" : "") + ("line " + std::to_string(i));
    return text;
}

inline QImage Render(TDCMemo& memo) {
    QImage image(memo.viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter painter(&image);
    // Glyph pixels then carry exactly the text colour.
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    memo.PaintTo(painter, image.rect());
    return image;
}

// Pixels of `rect` in `image` that have colour `c`.
inline int CountColour(const QImage& image, const QRect& rect, const QColor& c) {
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.pixelColor(x, y) == c) ++n;
    return n;
}

// Pixels of `rect` within `tolerance` of colour `c` in every channel (smoothed glyphs
// reach their colour only at the core of a stroke).
inline int CountNear(const QImage& image, const QRect& rect, const QColor& c, int tolerance = 40) {
    int n = 0;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= tolerance && std::abs(p.green() - c.green()) <= tolerance &&
                std::abs(p.blue() - c.blue()) <= tolerance)
                ++n;
        }
    return n;
}

// A control showing four short lines of coloured HTML, with cell geometry for pixel probes.
class PaintFixture : public ::testing::Test {
protected:
    void SetUp() override {
        parser = HtmlPhpParser();
        Prepare(memo);
        memo.SetSyntaxParser(parser.get());
        memo.Source().Lines().SetTextStr("<b>bold</b> text\r\nplain words here\r\nthird line\r\nfourth");
        lh = memo.LineHeight();
        cw = memo.CharWidth();
    }
    // The cell of a character in client pixels.
    QRect Cell(int column, int line) const {
        return QRect(memo.View().TextLeft() + (column - memo.LeftCol()) * cw, (line - memo.TopLine()) * lh, cw, lh);
    }
    // The part of a row right of its text, up to the client edge.
    QRect AfterText(int line, int fromColumn) const {
        const QRect c = Cell(fromColumn, line);
        return QRect(c.left(), c.top(), memo.viewport()->width() - c.left() - 2, lh);
    }

    std::unique_ptr<TSyntaxParser> parser;
    TDCMemo memo;
    int lh = 0;
    int cw = 0;
};

} // namespace editor::test
