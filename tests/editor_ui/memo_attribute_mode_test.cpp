// Attribute mode on the control: formatting the selection, painting it, our own RTF
// export read back by the RTF import, RTF paste (from us and from elsewhere) and a drop
// that keeps the formatting.
#include <string>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDropEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QMimeData>

#include "editor/ui/qt_clipboard.h"
#include "memo_ui_support.h"

namespace editor {
namespace {

// What a character looks like: its entry's style and colours.
struct Look {
    unsigned style;
    TColor color;
    TColor back;
    bool operator==(const Look&) const = default;
};

Look LookAt(TDCMemo& memo, int line, int column) {
    TAttributeParser* parser = memo.AttributeMode().Parser();
    EXPECT_NE(parser, nullptr);
    if (!parser) return {};
    memo.Source().ParseUpTo(line, true);
    const std::string& a = memo.Source().GetLineItem(line)->Attributes;
    const unsigned char b = static_cast<size_t>(column) < a.size() ? static_cast<unsigned char>(a[static_cast<size_t>(column)]) : 0;
    const TAttributeSet set = parser->Entry(b);
    return {set.Font.Style, set.Font.Color, set.Back};
}

constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;

// "plain bold red" / "second line": "bold" bold, "red" red on yellow, "second" italic.
void Format(TDCMemo& memo) {
    memo.Source().Lines().SetTextStr("plain bold red\r\nsecond line");
    memo.SetClipboardType(cbRtf);
    ASSERT_NE(memo.AttributeMode().Parser(), nullptr);
    TMemoAttributes& a = memo.MemoAttributes();
    memo.Source().SetSelection(stStreamSel, 6, 0, 10, 0);
    a.SelectionChanged();
    a.SetStyle(fsBold);
    memo.Source().SetSelection(stStreamSel, 11, 0, 14, 0);
    a.SelectionChanged();
    a.BeginUpdate();
    a.Reset();
    a.SetFontColor(kRed);
    a.SetBackColor(kYellow);
    a.EndUpdate();
    memo.Source().SetSelection(stStreamSel, 0, 1, 6, 1);
    a.SelectionChanged();
    a.Reset();
    a.SetStyle(fsItalic);
    memo.Source().ClearSelection();
}

TEST(MemoAttributeMode, FormattingIsPaintedWithItsColours) {
    TDCMemo memo;
    test::Prepare(memo);
    Format(memo);
    EXPECT_EQ(LookAt(memo, 0, 7).style, static_cast<unsigned>(fsBold));
    EXPECT_EQ(LookAt(memo, 0, 12), (Look{0, kRed, kYellow}));
    EXPECT_EQ(LookAt(memo, 0, 2).style, 0u);
    const QImage image = test::Render(memo);
    const int lh = memo.LineHeight(), cw = memo.CharWidth(), left = memo.View().TextLeft();
    const QRect redRun(left + 11 * cw, 0, 3 * cw, lh);
    const QRect plainRun(left, 0, 5 * cw, lh);
    EXPECT_GT(test::CountColour(image, redRun, QColor(255, 255, 0)), 0);  // the yellow background
    EXPECT_GT(test::CountNear(image, redRun, QColor(255, 0, 0)), 0);
    EXPECT_EQ(test::CountColour(image, plainRun, QColor(255, 255, 0)), 0);
}

// Over a selection that is bold only in part, setting bold applies even though the
// attribute object already holds bold: the property is not uniform there.
TEST(MemoAttributeMode, ANonUniformSelectionTakesTheValueItAlreadyHolds) {
    TDCMemo memo;
    test::Prepare(memo);
    Format(memo);
    memo.Source().SetSelection(stStreamSel, 0, 0, 10, 0);  // "plain bold"
    memo.MemoAttributes().Load(memo.AttributeMode().Parser()->Entry(
        static_cast<unsigned char>(memo.Source().GetLineItem(0)->Attributes[7])));
    ASSERT_EQ(memo.MemoAttributes().Font().Style, static_cast<unsigned>(fsBold));
    EXPECT_FALSE(memo.MemoAttributes().UniformMask() & abBold);
    memo.MemoAttributes().SetStyle(fsBold);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(LookAt(memo, 0, c).style, static_cast<unsigned>(fsBold)) << c;
    // Now uniform: the same value again changes nothing more.
    EXPECT_TRUE(memo.MemoAttributes().UniformMask() & abBold);
}

TEST(MemoAttributeMode, OurRtfReadsBackWithTheSameTextAndLooks) {
    TDCMemo source;
    test::Prepare(source);
    Format(source);
    source.Source().SelectAll();
    const QByteArray rtf = source.SelectionRtf();
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));

    TDCMemo target;
    test::Prepare(target);
    target.Source().Lines().SetTextStr(">><<");
    target.Source().SetCaretPos(2, 0);
    target.ImportRtf(rtf);
    EXPECT_EQ(target.Source().Lines().GetTextStr(), ">>plain bold red\r\nsecond line<<");
    // Every character looks as it did, shifted by the two characters in front.
    for (int c = 0; c < 14; ++c) {
        SCOPED_TRACE(c);
        const Look want = LookAt(source, 0, c), got = LookAt(target, 0, c + 2);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ(got.color == kRed, want.color == kRed);
        EXPECT_EQ(got.back == kYellow, want.back == kYellow);
    }
    EXPECT_EQ(LookAt(target, 1, 3).style, static_cast<unsigned>(fsItalic));
    EXPECT_EQ(LookAt(target, 1, 8).style, 0u);
    // One change: one undo takes the whole import away.
    target.Source().Undo();
    EXPECT_EQ(target.Source().Lines().GetTextStr(), ">><<");
}

TEST(MemoAttributeMode, PastingPlainRtfInTheControlsOwnFontCreatesNoAttributes) {
    TDCMemo memo;
    test::Prepare(memo);
    memo.SetClipboardType(cbRtf);
    const TFont& font = memo.Properties().Font;
    const std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 " + font.Name + ";}}\\f0\\fs" +
                            std::to_string(font.Size() * 2) + " hello {\\b world}}";
    auto* data = new QMimeData;
    data->setData(kRtfMime, QByteArray::fromStdString(rtf));
    data->setText(QStringLiteral("hello world"));
    QGuiApplication::clipboard()->setMimeData(data);
    std::vector<std::string> handed;
    memo.Source().OnPasteFromClipboard = [&](TCustomMemoSource&, TStrings& lines) { handed = lines; };
    memo.PasteFromClipboard();
    EXPECT_EQ(memo.Source().Lines().GetTextStr(), "hello world");
    EXPECT_EQ(handed, std::vector<std::string>{rtf});  // the paste event sees the RTF bytes
    ASSERT_NE(memo.AttributeMode().Parser(), nullptr);
    EXPECT_EQ(memo.AttributeMode().Parser()->Count(), 2);  // the control's own entry and bold
    EXPECT_EQ(LookAt(memo, 0, 2).style, 0u);
    EXPECT_EQ(LookAt(memo, 0, 8).style, static_cast<unsigned>(fsBold));
    // cbNormal pastes the plain text.
    platform::SetClipboard(std::make_unique<TQtClipboard>());
    TDCMemo plain;
    test::Prepare(plain);
    plain.PasteFromClipboard();
    EXPECT_EQ(plain.Source().Lines().GetTextStr(), "hello world");
    EXPECT_EQ(plain.AttributeMode().Parser(), nullptr);
    platform::SetClipboard(nullptr);
}

TEST(MemoAttributeMode, CopyAndPasteKeepFormattingAndABlockStaysABlock) {
    TDCMemo source;
    test::Prepare(source);
    Format(source);
    source.Source().SetSelection(stStreamSel, 6, 0, 14, 0);
    source.CopyToClipboard();
    TDCMemo target;
    test::Prepare(target);
    target.SetClipboardType(cbRtf);
    target.PasteFromClipboard();
    EXPECT_EQ(target.Source().Lines().GetTextStr(), "bold red");
    EXPECT_EQ(LookAt(target, 0, 0).style, static_cast<unsigned>(fsBold));
    EXPECT_EQ(LookAt(target, 0, 6).color, kRed);

    // A block copied from one of our controls pastes as a block.
    source.Source().Lines().SetTextStr("abcd\r\nefgh\r\nijkl");
    source.Source().SetSelection(stBlockSel, 1, 0, 3, 1);
    source.CopyToClipboard();
    ASSERT_TRUE(RtfBlockFlag());
    const QByteArray blockRtf = QGuiApplication::clipboard()->mimeData()->data(kRtfMime);
    TDCMemo blocks;
    test::Prepare(blocks);
    blocks.SetClipboardType(cbRtf);
    blocks.Source().Lines().SetTextStr("1234\r\n5678\r\n90ab");
    blocks.Source().SetCaretPos(1, 0);
    blocks.PasteFromClipboard();
    const std::string copied = source.View().GetSelText();
    const size_t br = copied.find("\r\n");
    ASSERT_NE(br, std::string::npos);
    EXPECT_EQ(blocks.Source().Lines().GetTextStr(),
              "1" + copied.substr(0, br) + "234\r\n5" + copied.substr(br + 2) + "678\r\n90ab");
    // The same RTF put there by another program pastes as a stream.
    auto* foreign = new QMimeData;
    foreign->setData(kRtfMime, blockRtf);
    QGuiApplication::clipboard()->setMimeData(foreign);
    TDCMemo stream;
    test::Prepare(stream);
    stream.SetClipboardType(cbRtf);
    stream.Source().Lines().SetTextStr("1234\r\n5678");
    stream.Source().SetCaretPos(1, 0);
    stream.PasteFromClipboard();
    EXPECT_EQ(stream.Source().Lines().GetTextStr(),
              "1" + copied.substr(0, br) + "\r\n" + copied.substr(br + 2) + "234\r\n5678");
}

TEST(MemoAttributeMode, DroppingFormattedTextMovesItWithItsFormat) {
    TDCMemo memo;
    test::Prepare(memo);
    Format(memo);
    memo.Source().SetSelection(stStreamSel, 6, 0, 10, 0);  // "bold"
    ++memo.Source().SelectionKeeping;  // the caret moves to the drop point, after "second"
    memo.Source().SetCaretPos(6, 1);
    --memo.Source().SelectionKeeping;
    ASSERT_TRUE(memo.DropText(true));
    EXPECT_EQ(memo.Source().Lines().GetTextStr(), "plain  red\r\nsecondbold line");
    EXPECT_EQ(LookAt(memo, 1, 7).style, static_cast<unsigned>(fsBold));
    EXPECT_EQ(LookAt(memo, 1, 3).style, static_cast<unsigned>(fsItalic));
    EXPECT_EQ(LookAt(memo, 0, 7).color, kRed);
    // A drop into the selection itself drops nothing.
    memo.Source().SetSelection(stStreamSel, 0, 0, 5, 0);
    ++memo.Source().SelectionKeeping;
    memo.Source().SetCaretPos(2, 0);
    --memo.Source().SelectionKeeping;
    EXPECT_FALSE(memo.DropText(true));
}

// Formatted text dragged from one control and dropped on another arrives formatted.
TEST(MemoAttributeMode, ADropFromAnotherControlKeepsTheFormatting) {
    TDCMemo source;
    test::Prepare(source);
    Format(source);
    source.Source().SetSelection(stStreamSel, 6, 0, 14, 0);  // "bold red"
    std::unique_ptr<QMimeData> dragged(source.CreateDragData());
    ASSERT_TRUE(dragged->hasFormat(kRtfMime));
    TDCMemo target;
    test::Prepare(target);
    target.SetClipboardType(cbRtf);
    target.Source().Lines().SetTextStr("[]");
    const QPoint at(target.View().TextLeft() + target.CharWidth() + 1, target.LineHeight() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target.viewport(), &drop);
    EXPECT_EQ(target.Source().Lines().GetTextStr(), "[bold red]");
    EXPECT_EQ(LookAt(target, 0, 2).style, static_cast<unsigned>(fsBold));
    EXPECT_EQ(LookAt(target, 0, 7).color, kRed);
    EXPECT_EQ(LookAt(target, 0, 0).style, 0u);
    // One undo step takes the drop away.
    target.Source().Undo();
    EXPECT_EQ(target.Source().Lines().GetTextStr(), "[]");
}

} // namespace
} // namespace editor
