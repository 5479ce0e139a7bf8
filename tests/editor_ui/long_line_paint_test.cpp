// A long line in a proportional font is painted from the part of it that the view shows: what
// the control paints is what painting the row from the whole line's text paints (the control
// takes that way whenever a text hook may change the line), wherever the view stands along
// the line, with tabs, references written as text, colours, a selection and the shown blanks.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include "memo_ui_support.h"

namespace editor {
namespace {

struct TLongLinePaintCase {
    const char* name;
    bool wrapped;
    bool symbols;  // moDrawSpecialSymbols
};

class LongLinePaint : public ::testing::TestWithParam<TLongLinePaintCase> {};

TEST_P(LongLinePaint, ThePartShownPaintsAsTheWholeLine) {
    const TLongLinePaintCase& c = GetParam();
    auto parser = test::HtmlPhpParser();
    TDCMemo memo;
    test::Prepare(memo, 620, 200);
    memo.Properties().UseMonoFont = false;
    if (c.symbols) memo.Properties().Options.Include(moDrawSpecialSymbols);
    memo.PropertiesChanged();
    memo.SetSyntaxParser(parser.get());
    if (c.wrapped) memo.SetWordWrap(true);
    std::mt19937 random(20261219);
    const std::vector<std::string> pieces = {"<p>",   "</p> ",  "&#1055;&#1088;&#1080;", " hello\tworld\t", "<b>bold</b>",
                                             "Za\xBF\xF3\xB3\xE6 ", "  \t ", "mmm iii ", "<?php echo $x; ?>"};
    std::string line;
    while (line.size() < 30000) line += pieces[random() % pieces.size()];
    memo.Source().Lines().SetTextStr(line + "\r\nnext line");
    const int length = memo.Source().GetLineDisplayLength(0);
    ASSERT_GT(length, 30000);

    const auto hooked = [&] {
        memo.Events.OnCustomString = [](TCustomDCMemo&, std::string&, std::string&) {};
        const QImage image = test::Render(memo);
        memo.Events.OnCustomString = nullptr;
        return image;
    };
    for (const int column : {0, 37, length / 3, length / 2 + 11, length - 5, length}) {
        SCOPED_TRACE("caret at column " + std::to_string(column));
        memo.Source().SetCaretPos(column, 0);
        memo.Source().SetSelection(stStreamSel, std::max(column - 40, 0), 0, column, 0);
        memo.View().MakeCaretVisible();
        QApplication::processEvents();
        ASSERT_TRUE(c.wrapped || column < 100 || memo.LeftCol() > 0) << "the view follows the caret";
        EXPECT_TRUE(test::Render(memo) == hooked());
    }
}

INSTANTIATE_TEST_SUITE_P(Views, LongLinePaint,
                         testing::Values(TLongLinePaintCase{"Unwrapped", false, false},
                                         TLongLinePaintCase{"UnwrappedWithSymbols", false, true},
                                         TLongLinePaintCase{"Wrapped", true, false}),
                         [](const testing::TestParamInfo<TLongLinePaintCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor
