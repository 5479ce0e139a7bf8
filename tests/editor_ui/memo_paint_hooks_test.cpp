// Painting hooks and background pictures of the editor control, probed pixel by pixel:
// OnCustomString, OnCustomDraw with its draw states, MemoBackground and GutterBackground.
#include <algorithm>
#include <cctype>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include "editor/ui/memo_renderer.h"
#include "editor/ui/qt_text_metrics.h"
#include "memo_ui_support.h"

namespace editor {
namespace {

using test::CountColour;
using test::CountNear;
using test::Render;

// Installs drawing hooks or background pictures on the fixture's editor, renders it to an image
// and compares cells, rows and single pixels with the expected colours. Hooks run during Render,
// so the calls they record in a local vector are complete once it returns. State is set up before
// the image is taken, with PropertiesChanged called after direct edits of Properties. Where a
// check could pass by accident, a reference image or a count taken beforehand gives it something
// to differ from.
class MemoPaintHooks : public test::PaintFixture {
protected:
    // The strip starts at the text's left edge, so gutter pixels stay out of comparisons. Using
    // line * lh as the top holds only while the view is scrolled to its first line.
    QRect Row(int line) const { return QRect(memo.View().TextLeft(), line * lh, memo.viewport()->width() - memo.View().TextLeft(), lh); }
    static bool SameRect(const QImage& a, const QImage& b, const QRect& r) {
        // QRect's right() and bottom() are the last pixels inside the rectangle, hence the <= in
        // both loops. Coordinates are not clipped, so both images must cover the whole of r.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) return false;
        return true;
    }
};

TEST_F(MemoPaintHooks, CustomStringChangesThePaintedText) {
    const QImage plain = Render(memo);
    memo.Events.OnCustomString = [](TCustomDCMemo&, std::string& text, std::string&) {
        if (text.rfind("plain", 0) == 0)
            std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    };
    const QImage hooked = Render(memo);
    memo.Events.OnCustomString = nullptr;
    // Storing the upper-case text in the document itself, with the hook removed, gives the
    // reference image. The hooked row must match it pixel for pixel, which also rules out
    // leftovers of the lower-case glyphs.
    memo.Source().Lines().Put(1, "PLAIN WORDS HERE");
    const QImage upper = Render(memo);

    EXPECT_FALSE(SameRect(plain, hooked, Row(1)));
    EXPECT_TRUE(SameRect(upper, hooked, Row(1))) << "the hook's text is what is painted";
    EXPECT_TRUE(SameRect(plain, hooked, Row(0))) << "other lines are untouched";
    EXPECT_EQ(memo.Source().Lines().Get(1), "PLAIN WORDS HERE");
}

TEST_F(MemoPaintHooks, CustomStringChangesTheColourOfACharacter) {
    const std::string& attrs = memo.Colouring()->GetLineAttributes(0);
    ASSERT_FALSE(attrs.empty());
    const char tagAttr = attrs[0];
    // Only the low six bits of the attribute select the font; the higher bits are masked off
    // before the lookup. The hook below still writes the unmasked byte, as the parser produced it.
    const QColor tagColour = ToQColor(parser->GetAttrFont(tagAttr & 0x3F).Color);
    // The colour must be absent from the cell before the hook is set, otherwise finding it
    // afterwards would prove nothing.
    ASSERT_EQ(CountNear(Render(memo), Cell(6, 1), tagColour), 0);

    memo.Events.OnCustomString = [&](TCustomDCMemo&, std::string& text, std::string& colors) {
        if (text.rfind("plain", 0) == 0) colors[6] = tagAttr;  // the "w" of "words"
    };
    const QImage image = Render(memo);
    EXPECT_GT(CountNear(image, Cell(6, 1), tagColour), 0);
    // The neighbouring "o" at column 7 keeps its own colour, so one changed attribute byte affects
    // one character.
    EXPECT_EQ(CountNear(image, Cell(7, 1), tagColour), 0);
}

TEST_F(MemoPaintHooks, CustomStringMayLengthenTheLineAndShortenItsColours) {
    // A longer text with a shorter attribute string: the extra characters still paint.
    memo.Events.OnCustomString = [](TCustomDCMemo&, std::string& text, std::string& colors) {
        if (text == "fourth") {
            // The text grows from 6 to 15 characters, and column 12 is the "o" of "more". That
            // cell lies beyond the stored line and has no attribute byte, yet it must show ink in
            // the default font colour.
            text += " and more";
            colors.clear();
        }
    };
    const QImage image = Render(memo);
    const QColor ink = ToQColor(memo.Properties().Font.Color);
    EXPECT_GT(CountNear(image, Cell(12, 3), ink), 0);
}

struct DrawCall {
    QRect Rect;
    int Line;
    int Column;
    std::string Text;
    TDrawStates States;
};

TEST_F(MemoPaintHooks, CustomDrawTakesOverRunsAndTheLineEnd) {
    const QColor green(0, 200, 0);
    const QColor blue(0, 0, 220);
    std::vector<DrawCall> calls;
    memo.Events.OnCustomDraw = [&](TCustomDCMemo&, QPainter& p, const TRect& r, int line, int column,
                                   const std::string& text, TDrawStates states, bool& handled) {
        // TRect's right and bottom edges are exclusive while QRect's corner points are inclusive,
        // hence the - 1. Left 10 and Right 20 become pixels 10 to 19, a width of 10.
        const QRect rect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1));
        calls.push_back({rect, line, column, text, states});
        // Each call is recorded before this return, so the pairing check below sees the other
        // lines and the after calls too. Leaving handled untouched here keeps the default drawing
        // for them.
        if (line != 1 || !states.Has(dsBeforePaint)) return;
        p.fillRect(rect, states.Has(dsText) ? green : blue);
        handled = true;
    };
    const QImage image = Render(memo);

    // A count equal to the full cell area means that no glyph pixel was drawn on top of the fill.
    EXPECT_EQ(CountColour(image, Cell(2, 1), green), cw * lh) << "the default drawing is skipped";
    const QRect after = AfterText(1, 17);
    EXPECT_EQ(CountColour(image, after, blue), after.width() * after.height());
    EXPECT_EQ(CountColour(image, Row(0), green), 0);
    EXPECT_EQ(CountColour(image, Row(2), blue), 0);

    // Every before call has its after call with the same rectangle; the runs of line 1
    // spell the line.
    std::string line1;
    int befores = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (!calls[i].States.Has(dsBeforePaint)) continue;
        ++befores;
        // Stops the test before calls[i + 1] could read past the end of the vector.
        ASSERT_LT(i + 1, calls.size());
        EXPECT_TRUE(calls[i + 1].States.Has(dsAfterPaint));
        EXPECT_FALSE(calls[i + 1].States.Has(dsBeforePaint));
        EXPECT_EQ(calls[i + 1].Rect, calls[i].Rect);
        // Comparing two flags for inequality demands exactly one of them: a call is either for a
        // run of text or for the space after it.
        EXPECT_NE(calls[i].States.Has(dsText), calls[i].States.Has(dsAfterText));
        if (calls[i].Line == 1 && calls[i].States.Has(dsText)) {
            // The column must equal the number of characters collected so far, so the runs come
            // left to right without gap or overlap. After a run "plain ", for example, the next
            // would have to start at column 6.
            EXPECT_EQ(calls[i].Column, static_cast<int>(line1.size()));
            line1 += calls[i].Text;
        }
    }
    // Together with the adjacency checks above, this rules out an after call that has no before
    // call.
    EXPECT_EQ(befores * 2, static_cast<int>(calls.size()));
    EXPECT_EQ(line1, "plain words here");
}

TEST_F(MemoPaintHooks, CustomDrawSeesTheSelectionEvenWhenItIsHidden) {
    const QColor selBack = ToQColor(memo.Properties().SelBackColor);
    // The selection is coloured when the editor has the focus or HideSelection is off. Only the
    // third case, unfocused with hiding on, paints it plain, and there the hook must still receive
    // dsSelection.
    struct Case {
        const char* name;
        bool focused;
        bool hideSelection;
        bool coloured;
    } cases[] = {
        {"focused", true, true, true},
        {"focus elsewhere, shown", false, false, true},
        {"focus elsewhere, hidden", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memo.View().SetFocused(c.focused);
        memo.Properties().HideSelection = c.hideSelection;
        memo.PropertiesChanged();
        memo.Source().SetSelection(stStreamSel, 6, 1, 11, 1);  // "words"
        std::vector<DrawCall> calls;
        memo.Events.OnCustomDraw = [&](TCustomDCMemo&, QPainter&, const TRect&, int line, int column,
                                       const std::string& text, TDrawStates states, bool&) {
            if (line == 1 && states.Has(dsBeforePaint) && states.Has(dsText)) calls.push_back({{}, line, column, text, states});
        };
        const QImage image = Render(memo);
        // The cell's corner pixel is read because it shows background, not ink. Column 7 lies
        // inside the selection, which covers columns 6 to 10.
        EXPECT_EQ(image.pixelColor(Cell(7, 1).topLeft()) == selBack, c.coloured);
        bool sawSelected = false;
        for (const DrawCall& call : calls) {
            EXPECT_EQ(call.States.Has(dsSelection), call.Column == 6) << call.Text;
            if (call.Column == 6) {
                sawSelected = true;
                EXPECT_EQ(call.Text, "words");
            }
        }
        // Without this the loop could pass with no run starting at column 6 and no run flagged as
        // selected.
        EXPECT_TRUE(sawSelected);
        memo.Source().ClearSelection();
    }
}

// A two-by-two picture: the pixel of the tiled picture at client (x, y).
QImage Checker() {
    QImage picture(2, 2, QImage::Format_RGB32);
    // All four pixels differ, so a tile origin shifted by one pixel in either direction fails the
    // position checks that use x % 2 and y % 2.
    picture.setPixelColor(0, 0, QColor(250, 10, 10));
    picture.setPixelColor(1, 0, QColor(10, 250, 10));
    picture.setPixelColor(0, 1, QColor(10, 10, 250));
    picture.setPixelColor(1, 1, QColor(250, 250, 10));
    return picture;
}

TEST_F(MemoPaintHooks, MemoBackgroundShowsBehindPlainTextOnly) {
    const QImage picture = Checker();
    memo.MemoBackground().SetPicture(picture);
    TLineHighlight& h = memo.Properties().LineHighlight;
    h.SetBrush({clYellow, bsSolid});
    h.SetPen({clYellow, psSolid, 1});
    h.SetVisible(true);
    memo.PropertiesChanged();
    memo.View().SetFocused(true);
    memo.Source().SetCaretPos(0, 2);

    // One pixel that matches the tile in its place is enough. That suits cells partly covered by
    // glyphs, and makes the negated check strict: not a single picture pixel may show through.
    auto showsPicture = [&](const QImage& image, const QRect& r) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == picture.pixelColor(x % 2, y % 2)) return true;
        return false;
    };
    QImage image = Render(memo);
    // The corner of a plain run and the row past the text show the picture in place.
    const QPoint corner = Cell(1, 3).topLeft();
    EXPECT_EQ(image.pixelColor(corner), picture.pixelColor(corner.x() % 2, corner.y() % 2));
    const QRect after = AfterText(3, 8);
    int matching = 0;
    for (int y = after.top(); y <= after.bottom(); ++y)
        for (int x = after.left(); x <= after.right(); ++x)
            matching += image.pixelColor(x, y) == picture.pixelColor(x % 2, y % 2);
    // Here each pixel past the text has to match, so the tiling must run on in step across the
    // whole area.
    EXPECT_EQ(matching, after.width() * after.height());
    // The text itself is drawn over it.
    EXPECT_GT(CountNear(image, Cell(1, 3), ToQColor(memo.Properties().Font.Color)), 0);
    // The current line is the highlight over the picture, its text still visible.
    const QRect lineEnd = AfterText(2, 12);
    EXPECT_EQ(CountColour(image, lineEnd, ToQColor(clYellow)), lineEnd.width() * lineEnd.height());
    EXPECT_FALSE(showsPicture(image, Cell(1, 2)));
    EXPECT_GT(CountNear(image, Cell(1, 2), ToQColor(memo.Properties().Font.Color)), 0);

    // A selection covers the picture.
    memo.Source().SetSelection(stStreamSel, 6, 1, 11, 1);
    image = Render(memo);
    EXPECT_EQ(image.pixelColor(Cell(7, 1).topLeft()), ToQColor(memo.Properties().SelBackColor));
    // Column 1 is on the same line but outside the selection, so the picture must still show
    // there.
    EXPECT_TRUE(showsPicture(image, Cell(1, 1)));

    // Without the picture the plain background is Color again.
    memo.MemoBackground().Clear();
    image = Render(memo);
    EXPECT_EQ(image.pixelColor(corner), ToQColor(memo.Properties().Color));
}

TEST_F(MemoPaintHooks, GutterBackgroundWithItsDividers) {
    TMemoOptions o = memo.Options();
    o.Include(moDrawGutter);
    memo.SetOptions(o);
    memo.Properties().GutterBackColor = 0x102030;
    memo.Properties().GutterLineColor = 0x405060;
    memo.PropertiesChanged();
    QImage picture(3, 3, QImage::Format_RGB32);
    picture.fill(QColor(200, 100, 50));
    memo.GutterBackground().SetPicture(picture);

    const QImage image = Render(memo);
    const int gutter = memo.View().EffectiveGutterWidth();
    ASSERT_GT(gutter, 4);
    // The picture fills the gutter up to its last three columns. With a gutter of 30 this covers x
    // 0 to 26, then x 27 has the back colour and x 28 the line colour.
    const QRect inside(0, 0, gutter - 3, memo.viewport()->height());
    EXPECT_EQ(CountColour(image, inside, QColor(200, 100, 50)), inside.width() * inside.height());
    EXPECT_EQ(image.pixelColor(gutter - 3, lh), ToQColor(memo.Properties().GutterBackColor));
    EXPECT_EQ(image.pixelColor(gutter - 2, lh), ToQColor(memo.Properties().GutterLineColor));
    EXPECT_EQ(CountColour(image, inside, ToQColor(memo.Properties().GutterBrush.Color)), 0);
}

} // namespace
} // namespace editor
