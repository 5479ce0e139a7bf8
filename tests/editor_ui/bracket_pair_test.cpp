// The highlighted bracket pair around the caret, checked against the rule itself on random
// texts of brackets, quotes and comments: for each list, going back over at most 31
// openings, the first whose closing lies at or after the caret; the innermost pair wins.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/model/memo_source.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/ui/editor_widget.h"

namespace editor {
namespace {

bool Before(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

// Comments, and strings between double quotes: their edges go into the quote list.
void MakeParser(TSyntaxParser& parser) {
    TSyntaxScheme& s = parser.SyntaxScheme();
    TSyntaxBlock& b = s.SyntaxBlocks[0];
    b.FIText = 0;
    b.UseComments = b.UseMultiLineComments = b.UseSingleLineComments = true;
    TBlockToken comment;
    comment.FontID = 1;
    comment.LeftDelimiter = "/*";
    comment.RightDelimiter = "*/";
    b.MultiLineCommentDelimiters = {comment};
    b.UseStrings = b.UseSingleLineStrings = true;
    TBlockToken str;
    str.FontID = 2;
    str.LeftDelimiter = str.RightDelimiter = "\"";
    b.SingleLineStringDelimiters = {str};
    for (const char* name : {"Text", "Comment", "String"}) s.FontTable.Add().GlobalAttrID = name;
    s.Changed();
}

// The rule, entry by entry.
bool ReferencePair(const TMemoColouring& c, TPoint caret, TPoint& opening, TPoint& closing) {
    const TDCBracketsList* lists[] = {&c.Braces(), &c.Parentheses(), &c.SquareBrackets(), &c.AngleBrackets(),
                                      &c.Quotes()};
    bool found = false;
    for (const TDCBracketsList* list : lists) {
        int openings = 0;
        for (int i = list->FindIndex(caret) - 1; i >= 0 && openings < 31; --i) {
            const TDCBracketItem& item = (*list)[i];
            if (!item.Opening) continue;
            ++openings;
            TPoint close{item.Column, item.Line};
            if (!list->FindMatching(close) || Before(close, caret)) continue;
            const TPoint open{item.Column, item.Line};
            if (!found || (Before(opening, open) && Before(close, closing))) {
                opening = open;
                closing = close;
                found = true;
            }
            break;
        }
    }
    return found;
}

TEST(BracketPair, MatchesTheRuleOnRandomTexts) {
    TSyntaxParser parser;
    MakeParser(parser);
    std::mt19937 random(20261214);
    // Mostly openings in some texts (pairs closing far away or never), balanced in others.
    const std::string alphabets[] = {"(){}[]<>\"' ab", "(((({{[[<\"' a)", "(){}[]<>()()\"\"/* */"};
    int pairs = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string& alphabet = alphabets[round % 3];
        std::vector<std::string> texts(1 + random() % 40);
        for (std::string& line : texts) {
            const int length = static_cast<int>(random() % 30);
            for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
        }
        TMemoSource model;
        model.Lines().Assign(texts);
        model.SetSyntaxParser(&parser);
        model.SetTrackBrackets(true);
        model.ParseUpTo(model.GetLineCount() - 1, false);
        for (int probe = 0; probe < 20; ++probe) {
            const int line = static_cast<int>(random() % texts.size());
            const TPoint caret{static_cast<int>(random() % (texts[line].size() + 1)), line};
            TPoint open{-1, -1}, close{-1, -1}, wantOpen{-1, -1}, wantClose{-1, -1};
            const bool want = ReferencePair(model.Colouring(), caret, wantOpen, wantClose);
            ASSERT_EQ(FindBracketPair(model.Colouring(), caret, open, close), want)
                << "round " << round << " caret " << caret.X << "," << caret.Y;
            if (!want) continue;
            ++pairs;
            EXPECT_EQ(open, wantOpen) << "round " << round;
            EXPECT_EQ(close, wantClose) << "round " << round;
        }
    }
    // The texts gave pairs to compare, not only misses.
    EXPECT_GT(pairs, 1000);
}

} // namespace
} // namespace editor
