// PiecesKeepingLines: which parts of a command's new text are the range's own lines (and
// breaks), and which are the command's own text.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/model/kept_lines.h"

namespace {

// The pieces written out: a run as "[from,to)", text of the command's own in quotes.
std::string Written(const std::vector<editor::TTextPiece>& pieces) {
    std::string out;
    // Own marks a piece of the range, given as offsets into the old text with To excluded;
    // otherwise Text holds what the command adds.
    for (const editor::TTextPiece& p : pieces)
        out += p.Own ? "[" + std::to_string(p.From) + "," + std::to_string(p.To) + ")" : "'" + p.Text + "'";
    return out;
}

// What the pieces spell.
std::string Spelt(const std::string& before, const std::vector<editor::TTextPiece>& pieces) {
    std::string out;
    // substr takes a length, hence To - From: [3,7) is four characters from offset 3.
    for (const editor::TTextPiece& p : pieces) out += p.Own ? before.substr(p.From, p.To - p.From) : p.Text;
    return out;
}

TEST(KeptLines, LinesFoundWholeAreRunsWithTheirBreaks) {
    // pieces is in the form Written gives, spelt is what Spelt rebuilds. A kept line and its kept
    // break are separate runs: in a range of two one-letter lines, offset 0 is the first letter, 1
    // the break and 2 the second letter, so joining the lines leaves offset 1 out of the pieces.
    struct Case {
        const char* name;
        std::string before, after, pieces, spelt;
    } cases[] = {
        {"wrapped and indented anew", "a\nb", "<div>\r\n    a\r\n    b\r\n</div>", "'<div>\n    '[0,1)[1,2)'    '[2,3)'\n</div>'",
         "<div>\n    a\n    b\n</div>"},
        {"a closing tag before each break", "x\ny", "<li>x</li>\r\n<li>y</li>", "'<li>'[0,1)'</li>'[1,2)'<li>'[2,3)'</li>'",
         "<li>x</li>\n<li>y</li>"},
        {"lines joined: the break goes", "a\nb", "ab", "[0,1)[2,3)", "ab"},
        {"a changed line is the command's own", "abc\nd", "xyz\nd", "'xyz\n'[4,5)", "xyz\nd"},
        {"a line indented in the range, indented otherwise", "  a\n  b", "\ta\r\tb", "'\t'[2,3)[3,4)'\t'[6,7)", "\ta\n\tb"},
        {"a blank line's break is the command's own", "a\n\nb", "a\n\nb", "[0,1)[1,2)'\n'[3,4)", "a\n\nb"},
        {"nothing kept", "abc", "xyz", "'xyz'", "xyz"},
        {"what a changed line keeps is a run", "<b>&#1;</b>", "&#1;", "[3,7)", "&#1;"},
        {"a kept run's break is the command's own", "<b>a\nb</b>", "a\nb", "[3,4)'\n'[5,6)", "a\nb"},
        {"a line further than the window is not looked for", "a", std::string(5000, '-') + "a", "'" + std::string(5000, '-') + "a'",
         std::string(5000, '-') + "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<editor::TTextPiece> pieces = editor::PiecesKeepingLines(c.before, c.after);
        EXPECT_EQ(Written(pieces), c.pieces);
        // The offsets point into before, so it has to be the string the pieces were made from. The
        // result is compared with spelt and not with after, because CRLF and a lone CR in after
        // both come out as LF.
        EXPECT_EQ(Spelt(c.before, pieces), c.spelt);
    }
}

} // namespace
