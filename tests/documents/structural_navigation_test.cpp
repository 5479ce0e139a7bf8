// Structural navigation on an editor model: bracket blocks and partners, tags, the matching
// tag across PHP blocks and comments, the text between tags, and CSS rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "documents/search_engine.h"
#include "documents/structural_navigation.h"
#include "editor/model/linear_offsets.h"

namespace {

using namespace documents;
using editor::TMemoSource;

// Checks the caret-driven moves and selections of TStructuralNavigation against small texts held
// in a TMemoSource. The helpers load a text, place the caret by linear offset and read back the
// caret or the selected text, so a test states its expectations as offsets and strings. Each test
// binds a navigation object to its model; a call then reads the model's caret and reports through
// its return value, its start and length arguments, the caret or the selection. Callbacks stand in
// for the surrounding editor: one supplies the cursor context, others record focus requests and
// messages. Calls made in sequence on one model build on the caret the previous call left.
void Load(TMemoSource& model, const std::string& text) { model.Lines().SetTextStr(text); }
std::string Text(TMemoSource& model) { return MakeWorkingText(model.Lines().GetTextStr()); }
void PutCaret(TMemoSource& model, int offset) {
    // A selection left by an earlier step would otherwise still be there when a failing call is
    // checked for selecting nothing.
    model.ClearSelection();
    model.SetCaretPoint(editor::OffsetToPoint(model, offset));
}
int Caret(TMemoSource& model) { return static_cast<int>(editor::GetLinearOffset(model, model.GetCaretPoint())); }
std::string Selected(TMemoSource& model) { return editor::GetSelText(model); }

TEST(StructuralNavigation, MatchingTagAcrossPhpAndComments) {
    const std::string page =
        "<div class=\"a\">\r\n"
        "<?php if ($a > 1) echo '<div>'; ?>\r\n"
        "<!-- </div> <div> -->\r\n"
        "<DIV><p>x<br>y<br/></p></div>\r\n"
        "</div>";
    TMemoSource model;
    Load(model, page);
    // Expected positions are searched in the working text, not in the page literal: a CR LF pair
    // is two characters in the literal but one step in a linear offset, so offsets taken from the
    // literal would drift by one per line.
    const std::string t = Text(model);
    const int outerClose = static_cast<int>(t.rfind("</div>"));
    const int innerOpen = static_cast<int>(t.find("<DIV>"));
    // The search starts at the inner opening tag because the first "</div>" of the page stands
    // inside the comment.
    const int innerClose = static_cast<int>(t.find("</div>", innerOpen));
    const int pOpen = static_cast<int>(t.find("<p>"));
    const int pClose = static_cast<int>(t.find("</p>"));
    const int selfClosed = static_cast<int>(t.find("<br/>"));
    struct Case {
        const char* name;
        int caret;
        int expectStart;  // -1: nothing happens
        int expectLength;
    };
    const std::vector<Case> cases = {
        {"outer opening tag", 3, outerClose, 6},
        {"caret right before the outer opening tag", 0, outerClose, 6},
        {"outer closing tag", outerClose + 2, 0, 15},
        {"inner opening in capitals", innerOpen + 1, innerClose, 6},
        {"inner closing finds the capitals", innerClose + 3, innerOpen, 5},
        {"paragraph", pOpen + 1, pClose, 4},
        {"closing paragraph over void elements", pClose + 1, pOpen, 3},
        {"self-closed tag has no partner", selfClosed + 2, -1, 0},
        {"void element has no partner", static_cast<int>(t.find("<br>")) + 1, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PutCaret(model, c.caret);
        TStructuralNavigation nav(model);
        // Seeded with -1 so that a failing call can be shown to leave the start untouched.
        int start = -1;
        int length = -1;
        const bool found = nav.LocateMatchingTag(start, length, true);
        if (c.expectStart < 0) {
            EXPECT_FALSE(found);
            EXPECT_EQ(start, -1);
            EXPECT_EQ(Selected(model), "");
            continue;
        }
        ASSERT_TRUE(found);
        EXPECT_EQ(start, c.expectStart);
        EXPECT_EQ(length, c.expectLength);
        // Passing true as the last argument also selects the partner, so the model's selection has
        // to agree with the returned bounds.
        EXPECT_EQ(static_cast<int>(editor::GetSelStart(model)), c.expectStart);
        EXPECT_EQ(static_cast<int>(editor::GetSelLength(model)), c.expectLength);
    }
}

TEST(StructuralNavigation, TagPartsOutsideMarkupDoNothing) {
    TMemoSource model;
    Load(model, "<b>x</b>");
    PutCaret(model, 1);
    TStructuralNavigation nav(model);
    // The caret stands inside "<b>", where a tag would be found by position; the reported
    // JavaScript context alone has to make all three calls fail.
    nav.OnCursorContext = [](int) { return kCursorJavaScript; };
    int start = -1;
    int length = -1;
    EXPECT_FALSE(nav.LocateMatchingTag(start, length, true));
    EXPECT_FALSE(nav.LocateTagAtCaret(start, length, true));
    EXPECT_FALSE(nav.GoToNextTag(false));
    EXPECT_EQ(Caret(model), 1);
}

// Names come back in capitals and without the slash of a closing or self-closed tag; a comment
// yields "!--" as its name.
TEST(StructuralNavigation, TagNames) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<a href=\"x\">", "A"}, {"</div>", "DIV"}, {"<br/>", "BR"}, {"<Td>", "TD"}, {"<!-- c -->", "!--"},
    };
    for (const auto& [tag, name] : cases) EXPECT_EQ(GetTagNameOfText(tag), name) << tag;
    EXPECT_TRUE(IsClosingTagText("</p>"));
    EXPECT_FALSE(IsClosingTagText("<p>"));
}

TEST(StructuralNavigation, TagAtCaretNextPreviousAndBetween) {
    // a<b>bold</b>c : "<b>" at 1, "bold" at 4, "</b>" at 8
    TMemoSource model;
    Load(model, "a<b>bold</b>c");
    TStructuralNavigation nav(model);
    int focused = 0;
    nav.OnFocusEditor = [&] { ++focused; };
    struct AtCase {
        int caret;
        int start;
        int length;
    };
    // Both edges of a tag count as being at it: for "<b>", which covers 1 to 3, caret 1 before "<"
    // and caret 4 behind ">" both give start 1, length 3. Caret 5 lies in the text, so the seeds
    // of -1 remain.
    for (const AtCase& c : std::vector<AtCase>{{1, 1, 3}, {2, 1, 3}, {4, 1, 3}, {0, -1, -1}, {5, -1, -1}, {9, 8, 4}}) {
        PutCaret(model, c.caret);
        int start = -1;
        int length = -1;
        nav.LocateTagAtCaret(start, length, false);
        EXPECT_EQ(start, c.start) << c.caret;
        EXPECT_EQ(length, c.length) << c.caret;
    }
    PutCaret(model, 1);
    ASSERT_TRUE(nav.GoToNextTag(false));
    EXPECT_EQ(Caret(model), 8) << "a \"<\" right after the caret is skipped";
    // The caret is now at 8, directly before "</b>"; that "<" is skipped as well and no further
    // tag follows.
    EXPECT_FALSE(nav.GoToNextTag(false));
    ASSERT_TRUE(nav.GoToPrevTag(true));
    EXPECT_EQ(Selected(model), "<b>");
    PutCaret(model, 0);
    EXPECT_FALSE(nav.GoToPrevTag(false));
    // The two successful moves account for the count. The failed moves and the lookups made
    // without selecting ask for no focus.
    EXPECT_EQ(focused, 2);

    // From offset 5 the text runs from behind the ">" at 3 to the "<" at 8, which gives the four
    // characters "bold".
    PutCaret(model, 5);
    ASSERT_TRUE(nav.SelectTextBetweenTags());
    EXPECT_EQ(Selected(model), "bold");
    PutCaret(model, 2);
    EXPECT_FALSE(nav.SelectTextBetweenTags()) << "inside a tag";
    PutCaret(model, 12);
    ASSERT_TRUE(nav.SelectTextBetweenTags());
    EXPECT_EQ(Selected(model), "c") << "no later tag: up to the end of the text";
}

TEST(StructuralNavigation, BracketBlocks) {
    struct Case {
        const char* name;
        std::string text;
        int caret;
        bool withBrackets;
        std::string expect;  // empty: nothing selected
    };
    // Blocks are found by nesting, not by the nearest bracket. With caret 7 in "f(a[1], b)" the
    // closed pair at 3 and 5 is passed over and the parenthesis at 1 encloses the caret; in
    // "((a)(b))" caret 4 sits between two closed pairs, so the outer pair is taken. In the case
    // over lines, caret 4 is right before the "x", the line break counting once.
    const std::vector<Case> cases = {
        {"inside square brackets", "f(a[1], b)", 4, true, "[1]"},
        {"inside square brackets, without", "f(a[1], b)", 4, false, "1"},
        {"between the parenthesis and the square bracket", "f(a[1], b)", 2, true, "(a[1], b)"},
        {"after the inner block", "f(a[1], b)", 7, false, "a[1], b"},
        {"before every bracket: forward pass", "x (a) y", 0, true, ""},
        {"over lines", "{\r\n  x\r\n}", 4, true, "{\r\n  x\r\n}"},
        {"nested of one kind", "((a)(b))", 4, true, "((a)(b))"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMemoSource model;
        Load(model, c.text);
        PutCaret(model, c.caret);
        TStructuralNavigation nav(model);
        // The return value must agree with the selection: true exactly when the case expects some
        // text.
        EXPECT_EQ(nav.SelectBracketBlock(c.withBrackets), !c.expect.empty());
        EXPECT_EQ(Selected(model), c.expect);
    }
}

TEST(StructuralNavigation, CorrespondingBracketToggles) {
    TMemoSource model;
    Load(model, "f(a[1], {b})");
    TStructuralNavigation nav(model);
    PutCaret(model, 2);  // right after "("
    // The caret lands on the inner side of each bracket: offset 11 is right before the closing
    // ")", and offset 2 right after the "(". That symmetry is what lets a second call return to
    // the start.
    ASSERT_TRUE(nav.GoToCorrespondingBracket());
    EXPECT_EQ(Caret(model), 11);
    ASSERT_TRUE(nav.GoToCorrespondingBracket());
    EXPECT_EQ(Caret(model), 2);
    PutCaret(model, 7);  // after ", ": the enclosing block's opening bracket
    ASSERT_TRUE(nav.GoToCorrespondingBracket());
    EXPECT_EQ(Caret(model), 2);
    PutCaret(model, 0);
    EXPECT_FALSE(nav.GoToCorrespondingBracket());
    // The inner pair at 2 and 4 raises and lowers the depth, so the ">" at 5 is the partner, not
    // the first one met.
    EXPECT_EQ(FindBracketPartner("<a<b>>", true, '<', 0, '>'), 5);
    // One of the two opened parentheses stays open at the end of the text, which is reported as
    // -1.
    EXPECT_EQ(FindBracketPartner("(()", true, '(', 0, ')'), -1);
}

TEST(StructuralNavigation, CssRulesInsideAStyleBlock) {
    const std::string page = "<p>{q}</p>\r\n<style>\r\na{x:1}\r\n/* { */ b{y:\"}\"}\r\n</STYLE>\r\n<p>{q}</p>";
    TMemoSource model;
    Load(model, page);
    const std::string t = Text(model);
    const int ruleA = static_cast<int>(t.find("a{"));
    const int ruleB = static_cast<int>(t.find("b{"));
    TStructuralNavigation nav(model);  // the context read from the page itself
    std::vector<std::string> info;
    nav.OnInformation = [&](const std::string& text) { info.push_back(text); };

    PutCaret(model, ruleA + 3);  // inside x:1
    // With both direction flags false the rule around the caret is taken, its braces included.
    ASSERT_TRUE(nav.NavigateCssRule(false, false, true));
    EXPECT_EQ(Selected(model), "{x:1}");
    ASSERT_TRUE(nav.NavigateCssRule(true, false, false));
    EXPECT_EQ(Caret(model), ruleB + 2) << "the brace in the comment does not count";
    // The "{q}" in the last paragraph would be the next brace, but it lies behind the closing
    // style tag, and the failed call leaves the caret where it was.
    EXPECT_FALSE(nav.NavigateCssRule(true, false, false)) << "rules after the block do not count";
    EXPECT_EQ(Caret(model), ruleB + 2);
    PutCaret(model, ruleB + 4);
    // When selecting, the rule holding the caret is a valid result even though no later rule
    // exists in the block.
    ASSERT_TRUE(nav.NavigateCssRule(true, false, true));
    EXPECT_EQ(Selected(model), "{y:\"}\"}") << "a brace in a string does not end the rule";
    PutCaret(model, ruleB + 2);
    // Moving back also skips the brace in the comment and stops right after the "{" of the first
    // rule.
    ASSERT_TRUE(nav.NavigateCssRule(false, true, false));
    EXPECT_EQ(Caret(model), ruleA + 2);
    PutCaret(model, ruleA);
    EXPECT_FALSE(nav.NavigateCssRule(false, false, true)) << "caret before any brace";
    // Failures inside the style block stay silent; the message is kept for a caret outside it, as
    // the last step shows.
    EXPECT_TRUE(info.empty());

    PutCaret(model, static_cast<int>(t.rfind("{q}")));  // in the markup after the block
    EXPECT_FALSE(nav.NavigateCssRule(true, false, false));
    EXPECT_EQ(info, (std::vector<std::string>{kMsgNotInCssBlock}));
}

} // namespace
