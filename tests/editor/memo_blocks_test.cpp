// Block operations of the text model: deleting selections, stream and column
// insertion, transforming selected lines, moving blocks and the clipboard.
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>

#include "editor/model/memo_source.h"
#include "memo_test_support.h"
#include "platform/clipboard.h"

namespace editor {
namespace {

using test::Load;
using test::Show;

// Each test gets a fresh model and a clipboard held in memory, so copy, cut and paste never depend
// on what the desktop holds. In the texts, "@" marks the caret and "[" and "]" a stream selection;
// test::Text gives the text without these marks, Show with them.
class MemoSourceBlocks : public ::testing::Test {
protected:
    // The clipboard is handed over as a unique_ptr, so the fixture keeps only a plain pointer to
    // it. The static_cast is valid because the object just installed is a MemoryClipboard;
    // installing another kind here would break it.
    void SetUp() override {
        platform::SetClipboard(std::make_unique<platform::MemoryClipboard>());
        clipboard = static_cast<platform::MemoryClipboard*>(&platform::CurrentClipboard());
    }
    // The clipboard is reached through a global accessor, so it is taken out again after each
    // test. The plain pointer must not be used from here on.
    void TearDown() override { platform::SetClipboard(nullptr); }
    TMemoSource model;
    platform::MemoryClipboard* clipboard = nullptr;
};

TEST_F(MemoSourceBlocks, DeletingAStreamOverSeveralLinesJoinsItsEnds) {
    Load(model, "0000000\n1111111\n2222222\n3333333\n4444444\n5555555\n6666666\n7777777");
    model.SetSelection(stStreamSel, 3, 2, 5, 6);
    model.DeleteSelection();
    EXPECT_EQ(Show(model), "0000000\n1111111\n222@66\n7777777");
    model.Undo();
    EXPECT_EQ(test::Text(model), "0000000\n1111111\n2222222\n3333333\n4444444\n5555555\n6666666\n7777777");
}

// Unlike a stream, a block includes its right column: 3 to 4 takes "d" and "e" out of "abcdef".
// The line "ab" ends before column 3 and so loses nothing.
TEST_F(MemoSourceBlocks, DeletingABlockLeavesShortLinesAlone) {
    Load(model, "abcdef\nab\nabcdef");
    model.SetSelection(stBlockSel, 3, 0, 4, 2);
    model.DeleteSelection();
    EXPECT_EQ(test::Text(model), "abcf\nab\nabcf");
    EXPECT_FALSE(model.HasSelection());
}

// With stops every 4 columns the tab covers columns 2 and 3 and "cd" stands at 4 and 5. The
// block's left edge at 3 moves to 4, so the tab stays whole and only "cd" goes. The line without
// tabs loses exactly columns 3 to 5, "def".
TEST_F(MemoSourceBlocks, DeletingABlockOverTabsStartsAtTheNearerTabBoundary) {
    model.SetOptions(model.Options() += TStringsOptions{soUseTabCharacter});
    model.SetTabStops("4");
    Load(model, "ab\tcd\nabcdefgh");
    model.SetSelection(stBlockSel, 3, 0, 5, 1);  // starts in the middle of the tab (2..3)
    model.DeleteSelection();
    // The stored form is compared, because in display form a kept tab could not be told from
    // blanks.
    EXPECT_EQ(model.LineStore().RawRef(0), "ab\t");
    EXPECT_EQ(model.LineStore().RawRef(1), "abcgh");
}

// A selection may reach below the text (a block kept through an undo that took lines
// away, or bounds set from outside): only what exists is deleted.
struct BeyondTextCase {
    const char* name;
    const char* text;
    TSelectionType kind;
    TRect rect;
    const char* after;
};

// googletest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const BeyondTextCase& c, std::ostream* os) { *os << c.name; }

class MemoSourceDeleteBeyondText : public MemoSourceBlocks, public ::testing::WithParamInterface<BeyondTextCase> {};

TEST_P(MemoSourceDeleteBeyondText, DeletesOnlyTheTextThatExists) {
    const BeyondTextCase& c = GetParam();
    Load(model, c.text);
    model.SetSelection(c.kind, c.rect.Left, c.rect.Top, c.rect.Right, c.rect.Bottom);
    model.DeleteSelection();
    EXPECT_EQ(test::Text(model), c.after);
    EXPECT_FALSE(model.HasSelection());
    // Undo is also called for the cases that delete nothing. There it must leave the text alone,
    // so neither the empty deletion nor Load may leave a step that changes it.
    model.Undo();
    EXPECT_EQ(test::Text(model), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, MemoSourceDeleteBeyondText,
    ::testing::Values(BeyondTextCase{"BlockBelowTheLastLine", "abcdef", stBlockSel, {0, 0, 1, 2}, "cdef"},
                      BeyondTextCase{"BlockStartingBelowTheText", "abc\ndef", stBlockSel, {0, 3, 1, 5}, "abc\ndef"},
                      BeyondTextCase{"StreamFromTheLastLine", "abc\ndef", stStreamSel, {1, 1, 0, 3}, "abc\nd"},
                      BeyondTextCase{"StreamOverTheLastLine", "abc\ndef", stStreamSel, {1, 0, 2, 2}, "a"},
                      BeyondTextCase{"StreamBelowTheText", "abc", stStreamSel, {0, 2, 3, 4}, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MemoSourceBlocks, DeletingABlockAfterUndoTookItsLinesAway) {
    Load(model, "abcdef@");
    model.SetCaretPos(0, 0);
    model.InsertStrings({"X", "Y", "Z"}, true);
    EXPECT_EQ(test::Text(model), "Xabcdef\nY\nZ");
    model.Undo();  // the block stays selected over lines that are gone
    // An ASSERT, since the deletion below proves nothing unless the undo has really removed the
    // two added lines.
    ASSERT_EQ(test::Text(model), "abcdef");
    model.DeleteSelection();
    EXPECT_EQ(test::Text(model), "bcdef");
}

// Typing over a selection puts the character where the selection started, wherever the
// selection ended (past the line end, inside a tab).
TEST_F(MemoSourceBlocks, TypingOverASelectionStandsAtItsStart) {
    struct Case {
        const char* text;
        bool tabs;
        TRect rect;
        const char* after;
    };
    // The first three cases end past the line end, inside a tab and past the end of a second line.
    // In the last two the selection starts beyond the text, so blanks fill the gap up to the start
    // column: "a" with start 2 gets one blank, and the empty line gets two.
    for (const Case& c : {Case{"abc", false, {1, 0, 6, 0}, "am"}, Case{"ab\tcd", true, {1, 0, 4, 0}, "am\tcd"},
                          Case{"abc\nde", false, {1, 0, 5, 1}, "am"}, Case{"a", false, {2, 0, 5, 0}, "a m"},
                          Case{"", false, {2, 0, 5, 0}, "  m"}}) {
        // One model serves all the cases, so the options are set back to the defaults when a case
        // needs no tabs; otherwise soUseTabCharacter would carry over from the second case.
        model.SetOptions(c.tabs ? model.Options() += TStringsOptions{soUseTabCharacter}
                                : TStringsOptions::FromBits(kDefaultStringsOptions));
        Load(model, c.text);
        // The caret is put at the end of the selection, so the check on its position fails if
        // typing goes on from there instead of from the start.
        model.SetCaretPos(c.rect.Right, c.rect.Bottom);
        model.SetSelection(stStreamSel, c.rect.Left, c.rect.Top, c.rect.Right, c.rect.Bottom);
        test::Type(model, "m");
        EXPECT_EQ(test::Text(model), c.after) << c.text;
        EXPECT_EQ(model.GetCaretPoint(), (TPoint{c.rect.Left + 1, 0})) << c.text;
    }
}

TEST_F(MemoSourceBlocks, InsertTextLeavesTheSelectionWhereItWas) {
    model.SetOptions(model.Options() += TStringsOptions{soPersistentBlocks});
    Load(model, "[ab]\n@cd");
    model.InsertText("x\ny");
    EXPECT_EQ(test::Text(model), "ab\nx\nycd");
    EXPECT_EQ(model.GetSelectionRect(), (TRect{0, 0, 2, 0}));
    EXPECT_EQ(model.GetCaretPoint(), (TPoint{1, 2}));
}

// Line breaks go between the strings and not after the last one, so "cd" follows "333" directly
// and a single string adds no line.
TEST_F(MemoSourceBlocks, StreamInsertionSelectsTheInsertedText) {
    Load(model, "ab@cd");
    model.InsertStrings({"1", "22", "333"}, false);
    EXPECT_EQ(Show(model), "ab[1\n22\n333]@cd");
    Load(model, "ab@cd");
    model.InsertStrings({"xy"}, false);
    EXPECT_EQ(Show(model), "ab[xy]@cd");
}

TEST_F(MemoSourceBlocks, ColumnInsertionExtendsTheTextWhenNeeded) {
    Load(model, "abcd\na\nab@cd");
    model.SetCaretPos(2, 1);
    model.InsertStrings({"XY", "XY", "XY"}, true);
    EXPECT_EQ(test::Text(model), "abcd\na XY\nabXYcd\n  XY");
    EXPECT_EQ(model.SelectionType(), stBlockSel);
    EXPECT_EQ(model.GetSelectionRect(), (TRect{2, 1, 3, 3}));
    model.Undo();
    EXPECT_EQ(test::Text(model), "abcd\na\nabcd");
}

TEST_F(MemoSourceBlocks, CopiedBlockPastesAsAColumnAndForeignTextAsAStream) {
    Load(model, "ab\ncd\nef\n\nxyz");
    model.SetSelection(stBlockSel, 0, 0, 0, 2);
    model.CopyToClipboard();
    EXPECT_EQ(clipboard->Text(), "a\r\nc\r\ne");
    model.SetCaretPos(1, 3);
    model.PasteFromClipboard();
    EXPECT_EQ(test::Text(model), "ab\ncd\nef\n a\nxcyz\n e");
    EXPECT_FALSE(model.HasSelection()) << "pasted text is not left selected";

    // The text is the same as the one copied above, but it does not come from the model's own
    // copy. Its shape must therefore be remembered beside the text and not guessed from it, and
    // here it goes in as a stream.
    clipboard->SetForeignText("a\r\nc\r\ne");
    Load(model, "12@34");
    model.PasteFromClipboard();
    EXPECT_EQ(Show(model), "12a\nc\ne@34");
}

// A copy against the selection's lines as the selection view gives them, joined with CR LF:
// stream and block selections of one to many lines over tabs, empty lines and short lines.
TEST_F(MemoSourceBlocks, CopyGivesTheSelectionsLinesJoined) {
    // The seed is fixed, so every run makes the same 300 pages. Adding or removing a call of
    // random() changes all the rounds after it.
    std::mt19937 random(7272);
    const char* const pieces[] = {"ab", "\t", "x", "&#1076;", " ", "żó"};
    for (int round = 0; round < 300; ++round) {
        std::string page;
        const int lines = 1 + static_cast<int>(random() % 7);
        for (int l = 0; l < lines; ++l) {
            if (l > 0) page += "\n";
            const int count = static_cast<int>(random() % 5);
            for (int i = 0; i < count; ++i) page += pieces[random() % std::size(pieces)];
        }
        Load(model, page);
        const TSelectionType kind = random() % 2 ? stStreamSel : stBlockSel;
        int fromLine = static_cast<int>(random() % static_cast<unsigned>(lines));
        int toLine = static_cast<int>(random() % static_cast<unsigned>(lines));
        if (fromLine > toLine) std::swap(fromLine, toLine);
        int fromColumn = static_cast<int>(random() % 12), toColumn = static_cast<int>(random() % 12);
        // Only a block needs its columns in order. A stream over several lines may well end at a
        // smaller column than it starts, and those cases are wanted here.
        if (kind == stBlockSel && fromColumn > toColumn) std::swap(fromColumn, toColumn);
        model.SetSelection(kind, fromColumn, fromLine, toColumn, toLine);
        // Rounds with nothing selected are skipped, since copying then follows soForceCutCopy,
        // which CutAndCopyWithoutASelection covers.
        if (!model.HasSelection()) continue;
        // Raw makes the view give the lines as stored, with their tabs. It is switched off again
        // before the copy, so CopyToClipboard cannot pass by relying on a setting left by the
        // test.
        model.SelectionView().Raw = true;
        const TStrings expected = model.SelectionView().All();
        model.SelectionView().Raw = false;
        std::string joined;
        for (size_t i = 0; i < expected.size(); ++i) joined += (i > 0 ? "\r\n" : "") + expected[i];
        model.CopyToClipboard();
        EXPECT_EQ(clipboard->Text(), joined) << "round " << round << ": " << page;
    }
}

// The break at the end of the clipboard text counts: it gives an empty last line, which "cd"
// joins. InsertFromStream treats a final break differently, see SelectionThroughStreams.
TEST_F(MemoSourceBlocks, PastingATextEndingWithALineBreakLeavesTheCaretAtTheNextLineStart) {
    clipboard->SetText("<p>\r\n");
    Load(model, "ab@cd");
    model.PasteFromClipboard();
    EXPECT_EQ(Show(model), "ab<p>\n@cd");
}

// The handler gets the clipboard lines by reference before they go into the text, so a line it
// appends is inserted as well.
TEST_F(MemoSourceBlocks, PasteHandlerMayChangeTheLines) {
    model.OnPasteFromClipboard = [](TCustomMemoSource&, TStrings& lines) { lines.push_back("added"); };
    clipboard->SetText("x");
    Load(model, "@");
    model.PasteFromClipboard();
    EXPECT_EQ(test::Text(model), "x\nadded");
}

TEST_F(MemoSourceBlocks, CutAndCopyWithoutASelection) {
    clipboard->SetText("keep");
    Load(model, "ab@c");
    model.CopyToClipboard();
    EXPECT_FALSE(clipboard->HasText()) << "soForceCutCopy empties the clipboard";
    TStringsOptions options = model.Options();
    options.Exclude(soForceCutCopy);
    model.SetOptions(options);
    clipboard->SetText("keep");
    model.CopyToClipboard();
    EXPECT_EQ(clipboard->Text(), "keep");
    // soForceCutCopy is still off here, yet a cut without a selection empties the clipboard: the
    // option holds back only the copy.
    model.CutToClipboard();
    EXPECT_FALSE(clipboard->HasText());

    Load(model, "a[bc]@d");
    model.CutToClipboard();
    EXPECT_EQ(clipboard->Text(), "bc");
    EXPECT_EQ(Show(model), "a@d");
    model.Undo();
    EXPECT_EQ(test::Text(model), "abcd");
}

// The letters are written as byte escapes, so the test does not depend on the encoding of the
// source. A case change limited to ASCII would leave those bytes as they are and fail. A hex
// escape takes in every hex digit that follows it, so no letter from a to f may stand right after
// one.
TEST_F(MemoSourceBlocks, CaseCommandsFollowTheCodePage) {
    // Windows-1250: "zażółć gęślą jaźń"
    const std::string lower = "za\xbf\xf3\xb3\xe6 g\xea\x9cl\xb9 ja\x9f\xf1";
    const std::string upper = "ZA\xaf\xd3\xa3\xc6 G\xca\x8cL\xa5 JA\x8f\xd1";
    Load(model, lower);
    model.SelectAll();
    model.UpperCaseBlock();
    EXPECT_EQ(test::Text(model), upper);
    EXPECT_TRUE(model.HasSelection());
    // There is no new SelectAll, so this works only because the first command left the selection
    // in place.
    model.LowerCaseBlock();
    EXPECT_EQ(test::Text(model), lower);

    Load(model, "[aBc Def]@");
    model.ToggleCaseBlock();
    EXPECT_EQ(Show(model), "[AbC dEF]@");
    // Capitalising also lowers the rest of each word: "AbC dEF" becomes "Abc Def".
    model.CapitaliseBlock();
    EXPECT_EQ(test::Text(model), "Abc Def");
}

TEST_F(MemoSourceBlocks, WordCaseCommandsKeepCaretAndSelection) {
    Load(model, "one tw@o three");
    model.UpperCaseWord();
    EXPECT_EQ(Show(model), "one TW@O three");
    model.CapitaliseWord();
    EXPECT_EQ(Show(model), "one Tw@o three");
    // Each word command is an undo step of its own, so one Undo takes back the capitalising and
    // leaves the upper case.
    model.Undo();
    EXPECT_EQ(test::Text(model), "one TWO three");
}

TEST_F(MemoSourceBlocks, QuoteBlockPrefixesSelectedLinesOnly) {
    Load(model, "[a\n\nb\n]@c");
    model.QuoteBlock();
    EXPECT_EQ(test::Text(model), ">a\n>\n>b\nc");
}

TEST_F(MemoSourceBlocks, MoveAndCopyBlocks) {
    Load(model, "[abc]@\n12345");
    model.SetCaretPos(2, 1);
    model.SetSelection(stStreamSel, 0, 0, 3, 0);
    EXPECT_TRUE(model.MoveBlock());
    EXPECT_EQ(test::Text(model), "\n12abc345");
    // The removal and the insertion of a move are a single step: one Undo brings "abc" back and
    // takes it out of the second line.
    model.Undo();
    EXPECT_EQ(test::Text(model), "abc\n12345");

    model.SetSelection(stStreamSel, 0, 0, 3, 0);
    model.SetCaretPos(1, 0);
    EXPECT_FALSE(model.MoveBlock()) << "the caret inside the selection";
    EXPECT_EQ(test::Text(model), "abc\n12345");

    model.SetCaretPos(5, 1);
    model.SetSelection(stStreamSel, 0, 0, 2, 0);
    EXPECT_TRUE(model.CopyBlock());
    EXPECT_EQ(test::Text(model), "abc\n12345ab");

    // Here the caret stands at the very end of the selection, which is no obstacle to copying.
    Load(model, "[ab]@");
    model.CopyBlockToCaret();
    EXPECT_EQ(test::Text(model), "abab");
}

// Each saved line ends with CR LF, the last one too. On reading, that final break adds no line, so
// "de" is followed directly by the old "abc".
TEST_F(MemoSourceBlocks, SelectionThroughStreams) {
    Load(model, "a[bc\nde]@f");
    std::ostringstream out;
    model.SaveSelectionToStream(out);
    EXPECT_EQ(out.str(), "bc\r\nde\r\n");
    std::istringstream in(out.str());
    model.SetCaretPos(0, 0);
    model.InsertFromStream(in, false);
    EXPECT_EQ(test::Text(model), "bc\ndeabc\ndef");
}

TEST_F(MemoSourceBlocks, GuidIsInsertedInItsRegistryForm) {
    Load(model, "@");
    model.InsertGuid();
    // The value differs from call to call, so only its form can be checked: groups of 8, 4, 4, 4
    // and 12 upper-case hex digits in braces, quotes and square brackets. regex_match must cover
    // the whole text, so nothing else may be inserted.
    EXPECT_TRUE(std::regex_match(test::Text(model), std::regex(R"(\['\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\}'\])")))
        << test::Text(model);
}

} // namespace
} // namespace editor
