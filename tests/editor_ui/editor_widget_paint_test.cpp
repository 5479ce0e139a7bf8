// Painting of the editor control, probed pixel by pixel: syntax colours, selection,
// current-line highlight, line numbers and bookmark images; and the screenshot.
#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>

#include "editor/ui/memo_renderer.h"
#include "editor/ui/qt_text_metrics.h"
#include "memo_ui_support.h"

namespace editor {
namespace {

using test::CountColour;
using test::Render;

// The tests set up the control, render it into an image and compare pixels in chosen cells with
// colours read from the parser or the control's properties. The fixture supplies the control, its
// parser and the cell geometry; the expected colours are converted with ToQColor so both sides use
// the same form. State changes such as focus, selection or options come before the next Render,
// since an image shows only the state it was taken in. The last two tests work without the
// fixture: one checks the font measurements, the other saves a picture.
class MemoPaint : public test::PaintFixture {};

TEST_F(MemoPaint, SyntaxColoursLandOnTheirCharacters) {
    const QImage image = Render(memo);
    // The attributes hold one entry per character, with the style in the low six bits. Entry 0 is
    // the '<' of "<b>" and entry 4 the 'o' of "bold"; the size check guards both accesses.
    const std::string& attrs = memo.Colouring()->GetLineAttributes(0);
    ASSERT_GE(attrs.size(), 12u);
    const int tagStyle = attrs[0] & 0x3F;
    const int textStyle = attrs[4] & 0x3F;
    const QColor tagColour = ToQColor(parser->GetAttrFont(tagStyle).Color);
    const QColor textColour = ToQColor(parser->GetAttrFont(textStyle).Color);
    // With equal colours the zero counts below would contradict the positive ones.
    ASSERT_NE(tagColour, textColour) << "the scheme must colour tags apart from text";

    // A style that leaves this at clNone has no background of its own, and the window colour is
    // expected instead.
    TColor back = clNone;
    parser->GetAttrBackColor(tagStyle, back);
    const QColor tagBack = ToQColor(back == clNone ? clWindow : back);

    // "<b>" in the tag colour, "bold" in the text colour, nothing of one in the other.
    EXPECT_GT(test::CountNear(image, Cell(1, 0), tagColour), 0);
    EXPECT_EQ(test::CountNear(image, Cell(1, 0), textColour), 0);
    EXPECT_GT(test::CountNear(image, Cell(4, 0), textColour), 0);
    EXPECT_EQ(test::CountNear(image, Cell(4, 0), tagColour), 0);
    // The cell's background is the style's, at the corner no glyph reaches.
    EXPECT_EQ(image.pixelColor(Cell(1, 0).topLeft()), tagBack);
}

TEST_F(MemoPaint, SelectionColoursTextAndTheRestOfTheLine) {
    const QColor selBack = ToQColor(memo.Properties().SelBackColor);
    const QColor window = ToQColor(clWindow);
    struct Case {
        const char* name;
        bool selectOnlyText;
        bool block;
        bool pastEndSelected;
    } cases[] = {
        {"stream", false, false, true},
        {"stream, only text", true, false, false},
        {"block, only text", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoOptions o = memo.Options();
        o.Set(moSelectOnlyText, c.selectOnlyText);
        memo.SetOptions(o);
        // Line 1 "plain words here" (16 characters) from column 6 into line 2.
        if (c.block) memo.Source().SetSelection(stBlockSel, 6, 1, 20, 2);
        else memo.Source().SetSelection(stStreamSel, 6, 1, 3, 2);
        const QImage image = Render(memo);
        EXPECT_EQ(image.pixelColor(Cell(6, 1).topLeft()), selBack);
        EXPECT_EQ(image.pixelColor(Cell(2, 1).topLeft()), window) << "before the selection";
        EXPECT_EQ(image.pixelColor(Cell(17, 1).topLeft()) == selBack, c.pastEndSelected) << "after the line end";
        // The next case must start without this selection.
        memo.Source().ClearSelection();
    }
}

TEST_F(MemoPaint, CurrentLineHighlightOnlyOnTheFocusedCaretRowWithoutSelection) {
    TLineHighlight& h = memo.Properties().LineHighlight;
    // Brush and pen share one colour, so the frame does not break up the yellow area that is
    // counted below.
    h.SetBrush({clYellow, bsSolid});
    h.SetPen({clYellow, psSolid, 1});
    h.SetVisible(true);
    memo.PropertiesChanged();
    const QColor yellow = ToQColor(clYellow);
    memo.Source().SetCaretPos(2, 2);

    // The unfocused picture has to be taken first, because the focus set below stays on for the
    // rest of the test.
    QImage image = Render(memo);
    EXPECT_EQ(CountColour(image, AfterText(2, 12), yellow), 0) << "no focus, no highlight";

    memo.View().SetFocused(true);
    image = Render(memo);
    const QRect after = AfterText(2, 12);
    // The count must equal the whole area, so a partly filled row fails too.
    EXPECT_EQ(CountColour(image, after, yellow), after.width() * after.height());
    EXPECT_EQ(CountColour(image, AfterText(1, 18), yellow), 0);
    EXPECT_EQ(image.pixelColor(Cell(1, 2).topLeft()), yellow) << "behind the text too";

    memo.Source().SetSelection(stStreamSel, 0, 0, 2, 0);
    image = Render(memo);
    EXPECT_EQ(CountColour(image, AfterText(2, 12), yellow), 0) << "a selection hides it";

    // A line over the limit never shows it.
    memo.Source().ClearSelection();
    // One character more than the limit is the shortest line that must lose the highlight.
    memo.Source().Lines().Put(2, std::string(LineHighlightLimit(false) + 1, 'x'));
    memo.Source().SetCaretPos(0, 2);
    image = Render(memo);
    // The probe covers the full width of the row, since the long text leaves no empty tail to look
    // at.
    EXPECT_EQ(CountColour(image, QRect(0, 2 * lh, image.width(), lh), yellow), 0);
}

TEST_F(MemoPaint, CurrentLineFrameLiesUnderTheGlyphs) {
    // An underscore sits on the row's last pixel line, where the frame's lower line runs.
    memo.Source().Lines().Put(2, "a_b______");
    memo.Source().SetCaretPos(0, 2);
    const QImage plain = Render(memo);
    // A strip one pixel high along the bottom of columns 3 to 6, all of them underscores in
    // "a_b______".
    const QRect underscores(Cell(3, 2).left(), Cell(3, 2).bottom(), 4 * cw, 1);
    const QColor frame = ToQColor(clRed);
    // Counts the pixels that are neither background nor frame colour, which leaves the ink of the
    // glyphs. The background is taken from the same image, so each picture is measured against its
    // own.
    const auto glyphPixels = [&](const QImage& image) {
        const QColor back = image.pixelColor(Cell(3, 2).topLeft());
        return underscores.width() - CountColour(image, underscores, back) - CountColour(image, underscores, frame);
    };
    // Without ink on this pixel line the comparison at the end would be 0 with 0 and prove
    // nothing.
    if (glyphPixels(plain) == 0) GTEST_SKIP() << "the underscore of this font stays above the row's last line";
    TLineHighlight& h = memo.Properties().LineHighlight;
    // A clear brush leaves only the pen's frame to be drawn.
    h.SetBrush({clWindow, bsClear});
    h.SetPen({clRed, psSolid, 1});
    h.SetVisible(true);
    memo.PropertiesChanged();
    memo.View().SetFocused(true);
    const QImage framed = Render(memo);
    // The frame must be visible in the first place; otherwise equal ink counts would also pass
    // with no frame at all.
    EXPECT_GT(CountColour(framed, QRect(AfterText(2, 12).left(), Cell(3, 2).bottom(), 20, 1), frame), 0)
        << "the frame is drawn";
    // A frame painted over the glyphs would replace their ink on this line and lower the count.
    EXPECT_EQ(glyphPixels(framed), glyphPixels(plain));
}

TEST_F(MemoPaint, LineNumbersAndBookmarkImageInTheGutter) {
    TMemoOptions o = memo.Options();
    o.Include(moDrawGutter);
    o.Include(moLineNumbers);
    memo.SetOptions(o);
    memo.Source().SetBookmark(3, {0, 1});
    memo.Source().SetBookmark(25, {0, 2});  // a to-do item: hides the number, has no image
    const QImage image = Render(memo);

    const int gutter = memo.View().EffectiveGutterWidth();
    const QColor brush = ToQColor(memo.Properties().GutterBrush.Color);
    // The last two pixel columns are the divider, so they are left out; the rest should show only
    // the brush colour where no image lies.
    auto gutterRow = [&](int line) { return QRect(0, line * lh, gutter - 2, lh); };
    auto foreignInGutter = [&](int line) {
        const QRect r = gutterRow(line);
        return r.width() * r.height() - CountColour(image, r, brush);
    };
    EXPECT_EQ(foreignInGutter(0), 0);
    EXPECT_GT(foreignInGutter(1), 20) << "bookmark 3's image";
    EXPECT_EQ(foreignInGutter(2), 0);
    // The divider: GutterBackColor then GutterLineColor.
    EXPECT_EQ(image.pixelColor(gutter - 2, lh / 2), ToQColor(memo.Properties().GutterBackColor));
    EXPECT_EQ(image.pixelColor(gutter - 1, lh / 2), ToQColor(memo.Properties().GutterLineColor));

    // Numbers in their own column right of the gutter; none on bookmarked lines.
    const QColor numberBack = ToQColor(memo.Properties().LineNumBackColor);
    // The number column begins where the gutter ends, and every pixel there that differs from its
    // background counts as ink.
    auto numberInk = [&](int line) {
        const QRect r(gutter, line * lh, memo.View().LineNumberWidth(), lh);
        return r.width() * r.height() - CountColour(image, r, numberBack);
    };
    EXPECT_GT(numberInk(0), 0);
    EXPECT_EQ(numberInk(1), 0);
    EXPECT_EQ(numberInk(2), 0);
    EXPECT_GT(numberInk(3), 0);
}

TEST_F(MemoPaint, ContinuationRowsOfAWrappedLineHaveNoNumber) {
    TMemoOptions o = memo.Options();
    o.Include(moLineNumbers);
    memo.SetOptions(o);
    memo.Source().Lines().SetTextStr(std::string(200, 'w') + "\r\nx");
    memo.SetWordWrap(true);
    // If the line did not wrap, row 1 would belong to the next line and carry a number.
    ASSERT_GT(memo.View().RowsOfLine(0), 1);
    const QImage image = Render(memo);
    const QColor numberBack = ToQColor(memo.Properties().LineNumBackColor);
    auto ink = [&](int row) {
        // The gutter is not switched on here, so the number column is probed from x = 0.
        const QRect r(0, row * lh, memo.View().LineNumberWidth(), lh);
        return r.width() * r.height() - CountColour(image, r, numberBack);
    };
    EXPECT_GT(ink(0), 0);
    EXPECT_EQ(ink(1), 0);
    // RowsOfLine(0) is also the row where the next line starts: if the first line took 3 rows,
    // they would be 0 to 2 and "x" would stand in row 3.
    EXPECT_GT(ink(memo.View().RowsOfLine(0)), 0) << "line 2's number";
}

// Writes the picture named by VORLAN_SCREENSHOT: a coloured HTML+PHP page with line
// numbers, a bookmark, a selection and the current line.
// Applying the same styles again (each save does) keeps what was measured with them: only a
// changed advance moves the generation, which has a long line measured again.
TEST(TextMetricsGeneration, MovesOnlyWhenAMeasuredAdvanceChanges) {
    QFont base = QApplication::font();
    base.setPixelSize(14);
    TQtTextMetrics metrics(base);
    constexpr int kBold = 3;
    bool wide = false;
    // The lambda captures wide by reference, so setting the flag later changes the bold font
    // without installing a new callback.
    metrics.StyleFont = [&](int style) -> std::optional<QFont> {
        QFont f = base;
        if (style == kBold) {
            f.setBold(true);
            if (wide) f.setPixelSize(28);
        }
        return f;
    };
    // The bold advance has to be measured first, because only a measured advance can be found
    // changed later.
    ASSERT_GT(metrics.CharAdvance('m', kBold), 0);
    uint64_t generation = metrics.Generation();
    metrics.ResetStyleCache();
    // The second reset follows with no measuring in between, so the earlier result must outlive
    // the first reset.
    metrics.ResetStyleCache();
    EXPECT_EQ(metrics.Generation(), generation) << "the same styles again";
    metrics.SetFont(base);
    EXPECT_EQ(metrics.Generation(), generation) << "the same font again";
    wide = true;
    metrics.ResetStyleCache();
    EXPECT_NE(metrics.Generation(), generation) << "a measured style's font grew";
    // Taken afresh, so that the last check sees only the effect of the new font.
    generation = metrics.Generation();
    QFont bigger = base;
    bigger.setPixelSize(20);
    // StyleFont still builds on base, so the bold font stays at 28 pixels and the move comes from
    // SetFont.
    metrics.SetFont(bigger);
    EXPECT_NE(metrics.Generation(), generation) << "another font";
}

TEST(MemoWidgetScreenshot, SavesTheControl) {
    const char* out = std::getenv("VORLAN_SCREENSHOT");
    if (!out || !*out) GTEST_SKIP() << "VORLAN_SCREENSHOT names no file";
    // The parser is declared before the memo, which gets only its raw pointer, and is therefore
    // destroyed after it.
    auto parser = test::HtmlPhpParser();
    TDCMemo memo;
    memo.resize(900, 560);
    TMemoOptions o = memo.Options();
    o.Include(moDrawGutter);
    o.Include(moLineNumbers);
    o.Include(moLimitLineNumbers);
    o.Include(moDrawMargin);
    o.Include(moHighlightBrackets);
    memo.SetOptions(o);
    memo.SetScrollBars(ssBoth);
    memo.Properties().LineHighlight.SetBrush({0xF2F2E8, bsSolid});
    memo.Properties().LineHighlight.SetPen({0xD8D8C8, psSolid, 1});
    memo.Properties().LineHighlight.SetVisible(true);
    memo.Properties().GutterWidth = 22;
    memo.PropertiesChanged();
    memo.SetSyntaxParser(parser.get());
    // The doubled backslash in the echo line puts a backslash and an 'n' into the page, not a line
    // break, so the line indexes used below hold.
    memo.Source().Lines().SetTextStr(
        "<!DOCTYPE html>\r\n"
        "<html lang=\"pl\">\r\n"
        "<head>\r\n"
        "  <meta charset=\"utf-8\">\r\n"
        "  <title>Vorlan Editor</title>\r\n"
        "  <style>\r\n"
        "    body { font-family: sans-serif; color: #333; }\r\n"
        "  </style>\r\n"
        "</head>\r\n"
        "<body>\r\n"
        "  <!-- the greeting -->\r\n"
        "  <h1 class=\"title\">Witaj &amp; dzie\xF1 dobry</h1>\r\n"
        "  <?php\r\n"
        "    $items = array('one', 'two', 'three');\r\n"
        "    foreach ($items as $i => $item) {\r\n"
        "        echo \"<li>\" . htmlspecialchars($item) . \"</li>\\n\";\r\n"
        "    }\r\n"
        "  ?>\r\n"
        "  <a href=\"http://example.com/docs\">docs</a>\r\n"
        "  <script>\r\n"
        "    document.title = 'ready'; // done\r\n"
        "  </script>\r\n"
        "</body>\r\n"
        "</html>");
    memo.Source().SetBookmark(1, {0, 11});
    memo.Source().SetCaretPos(20, 14);
    // Columns 4 to 41 of the $items line take in everything from the '$' to the closing bracket;
    // the semicolon at column 41 stays outside.
    memo.Source().SetSelection(stStreamSel, 4, 13, 41, 13);
    memo.show();
    memo.setFocus();
    QApplication::setActiveWindow(&memo);
    memo.View().SetFocused(true);
    // Lets the pending show and focus events run before the picture is taken.
    QApplication::processEvents();
    const QImage shot = memo.grab().toImage();
    std::filesystem::create_directories(std::filesystem::path(out).parent_path());
    // The format is given by name, so the file is a PNG whatever its extension.
    ASSERT_TRUE(shot.save(QString::fromLocal8Bit(out), "PNG"));
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_GT(std::filesystem::file_size(out), 0u);
}

} // namespace
} // namespace editor
