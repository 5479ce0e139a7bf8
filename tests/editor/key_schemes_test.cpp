// The key-mapping schemes: (scheme, keys, modifiers) -> command, with the prefix keys and
// the overrides that the order of the layers decides; switching schemes at run time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/keys/key_schemes.h"

namespace editor {
namespace {

using C = TKeyCommand;
// Modifier sets for the strokes below. The set is part of the binding: in Brief, Alt+J then Alt+0
// goes to a bookmark, while Alt+J then a plain 4 runs nothing.
const TShiftState kNo{};
const TShiftState kC{ssCtrl};
const TShiftState kS{ssShift};
const TShiftState kSC{ssShift, ssCtrl};
const TShiftState kA{ssAlt};
const TShiftState kAC{ssAlt, ssCtrl};
const TShiftState kSA{ssShift, ssAlt};
// Works because the virtual-key codes of the function keys are consecutive: F(5) is VK_F1 + 4,
// which is VK_F5. n counts from 1 and is not range-checked. The cast is needed because the sum is
// an int.
constexpr uint16_t F(int n) { return static_cast<uint16_t>(VK_F1 + n - 1); }

// One table row: press the keys in order under the scheme and expect the command with its
// parameter. Both table tests use it, but UnboundKeysRunNothing reads just the scheme and the
// keys.
struct Case {
    const char* scheme;
    // Must not be empty: UnboundKeysRunNothing looks at keys[0] without a check.
    std::vector<TKeyStroke> keys;  // a prefix key first, where there is one
    C command;
    // Rows that leave this out still test it: the command must then arrive with parameter 0. The
    // bookmark rows give the bookmark's number, and the 0 key stands for 10.
    int param = 0;
};

TEST(KeySchemes, EveryStrokeRunsItsSchemesCommand) {
    // Each test registers the schemes itself, so it can run alone or in any order. Run together in
    // one process, the calls repeat, and AllFiveSchemesAreRegistered then still expects five names
    // without duplicates.
    RegisterMemoKeyMappings();
    const std::vector<Case> cases = {
        // Default
        {"Default", {{'C', kC}}, C::CopyToClipboard},
        {"Default", {{'A', kC}}, C::SrcSelectAll},
        {"Default", {{'Y', kC}}, C::SrcDeleteLine},
        {"Default", {{VK_HOME, kC}}, C::SrcJumpToTextStart},
        {"Default", {{VK_DELETE, kC}}, C::SrcDeleteToNextWord},
        {"Default", {{'K', kC}, {'B', kNo}}, C::SrcMarkSelectionStart},
        {"Default", {{'K', kC}, {'K', kC}}, C::SrcMarkSelectionEnd},
        {"Default", {{'Q', kC}, {'Y', kC}}, C::SrcDeleteToLineEnd},
        {"Default", {{'2', kSC}}, C::SrcToggleBookmark, 2},
        // Classic: WordStar keys
        {"Classic", {{'S', kC}}, C::SrcCaretLeft},
        {"Classic", {{'D', kC}}, C::SrcCaretRight},
        {"Classic", {{'E', kC}}, C::SrcCaretUp},
        {"Classic", {{'X', kC}}, C::SrcCaretDown},
        {"Classic", {{'R', kC}}, C::PageUp},
        {"Classic", {{'W', kC}}, C::PageDown},
        {"Classic", {{'G', kC}}, C::SrcDeleteChar},
        {"Classic", {{'V', kC}}, C::SrcToggleOverwriteMode},
        {"Classic", {{'L', kC}}, C::NoOperation},
        {"Classic", {{VK_HOME, kC}}, C::CaretPageTop},
        {"Classic", {{VK_PRIOR, kC}}, C::SrcJumpToTextStart},
        {"Classic", {{VK_BACK, kS}}, C::SrcBackSpace},
        {"Classic", {{'K', kC}, {'C', kNo}}, C::SrcCopyBlockToCaret},
        {"Classic", {{'Q', kC}, {'Y', kC}}, C::SrcDeleteToLineEnd},
        // Classic overrides: a later layer hides the scheme's own binding.
        {"Classic", {{'A', kC}}, C::SrcSelectAll},
        {"Classic", {{VK_DELETE, kC}}, C::SrcDeleteToNextWord},
        {"Classic", {{'Y', kC}}, C::SrcDeleteLine},
        // Brief: the first group
        {"Brief", {{VK_SUBTRACT, kNo}}, C::CutToClipboard},
        {"Brief", {{VK_ADD, kNo}}, C::CopyToClipboard},
        {"Brief", {{VK_MULTIPLY, kNo}}, C::SrcUndo},
        {"Brief", {{VK_INSERT, kNo}}, C::PasteFromClipboard},
        {"Brief", {{'A', kC}}, C::SrcSelectToLineEnd},
        {"Brief", {{'C', kC}}, C::CenterCaretLine},
        {"Brief", {{'K', kC}}, C::SrcDeleteToLineStart},
        {"Brief", {{VK_RETURN, kC}}, C::SrcInsertLineBreak},
        {"Brief", {{'D', kA}}, C::SrcDeleteLine},
        {"Brief", {{'G', kA}}, C::GoToLineDialog},
        {"Brief", {{VK_BACK, kA}}, C::SrcDeleteToNextWord},
        {"Brief", {{'O', kC}, {'O', kC}}, C::SrcToggleCaseBlock},
        {"Brief", {{F(5), kNo}}, C::SrcShowSearchDialog},
        {"Brief", {{'T', kA}}, C::SrcShowReplaceDialog},
        {"Brief", {{F(6), kS}}, C::NoOperation},
        {"Brief", {{F(5), kC}}, C::SrcToggleCaseSensitive},
        {"Brief", {{F(6), kC}}, C::SrcToggleRegularExpr},
        {"Brief", {{VK_HOME, kC}}, C::CaretPageTop},
        {"Brief", {{VK_NEXT, kC}}, C::SrcJumpToTextEnd},
        {"Brief", {{'4', kA}}, C::SrcToggleBookmark, 4},
        {"Brief", {{'J', kA}, {'0', kA}}, C::SrcGotoBookmark, 10},
        // Brief: the layers and the second group; Shift+Home selects in the ordinary state
        // (the selection layer hides the any-state CaretLineStart), but not after a prefix.
        {"Brief", {{VK_HOME, kS}}, C::SelectLineStart},
        {"Brief", {{VK_END, kS}}, C::SelectLineEnd},
        {"Brief", {{'O', kC}, {VK_HOME, kS}}, C::CaretLineStart},
        {"Brief", {{VK_UP, kNo}}, C::CaretUp},
        {"Brief", {{VK_HOME, kNo}}, C::CaretLineStart},
        {"Brief", {{VK_END, kNo}, {VK_END, kNo}}, C::SrcJumpToTextEnd},
        {"Brief", {{VK_HOME, kNo}, {VK_HOME, kNo}}, C::SrcJumpToTextStart},
        {"Brief", {{'A', kA}, {VK_DOWN, kNo}}, C::SrcSelectLineDown},
        {"Brief", {{'A', kA}, {VK_NEXT, kNo}}, C::SelectPageDown},
        {"Brief", {{'A', kA}, {VK_HOME, kNo}}, C::SrcSelectToLineStart},
        {"Brief", {{'C', kA}, {VK_LEFT, kNo}}, C::SrcBlockSelectCharLeft},
        {"Brief", {{'C', kA}, {VK_END, kNo}}, C::SrcBlockSelectToLineEnd},
        {"Brief", {{'L', kA}, {VK_ESCAPE, kNo}}, C::SrcClearSelection},
        {"Brief", {{'M', kA}, {VK_UP, kNo}}, C::SrcSelectLineUp},
        // Epsilon
        {"Epsilon", {{'Y', kC}}, C::PasteFromClipboard},
        {"Epsilon", {{'W', kA}}, C::CopyToClipboard},
        {"Epsilon", {{'W', kC}}, C::CutToClipboard},
        {"Epsilon", {{'H', kAC}}, C::SrcDeleteWordLeft},
        {"Epsilon", {{VK_BACK, kA}}, C::SrcDeleteWordLeft},
        {"Epsilon", {{'C', kA}}, C::SrcCapitaliseWord},
        {"Epsilon", {{'O', kC}}, C::SrcInsertLineBreak},
        {"Epsilon", {{'X', kC}, {'G', kC}}, C::GoToLineDialog},
        {"Epsilon", {{'X', kC}, {'R', kC}}, C::SrcRedo},
        {"Epsilon", {{'X', kC}, {'U', kC}}, C::SrcUndo},
        {"Epsilon", {{F(10), kC}}, C::SrcRedo},
        {"Epsilon", {{'B', kC}}, C::SrcCaretLeft},
        {"Epsilon", {{'B', kA}}, C::SrcWordLeft},
        {"Epsilon", {{'A', kC}}, C::CaretLineStart},
        {"Epsilon", {{'N', kC}}, C::SrcCaretDown},
        {"Epsilon", {{F(6), kSC}}, C::PageDown},
        {"Epsilon", {{'V', kA}}, C::PageUp},
        {"Epsilon", {{'Z', kA}}, C::ScrollDown},
        {"Epsilon", {{'5', kSC}}, C::SrcShowSearchDialog},
        {"Epsilon", {{'7', kSC}}, C::SrcShowReplaceDialog},
        {"Epsilon", {{VK_SUBTRACT, kA}}, C::CaretPageTop},
        {"Epsilon", {{VK_HOME, kNo}}, C::CaretPageTop},
        {"Epsilon", {{VK_END, kC}}, C::SrcJumpToTextEnd},
        {"Epsilon", {{VK_DELETE, kC}}, C::SrcDeleteToNextWord},
        {"Epsilon", {{VK_LEFT, kSC}}, C::SrcSelectWordLeft},
        {"Epsilon", {{'K', kC}, {'5', kNo}}, C::SrcToggleBookmark, 5},
        {"Epsilon", {{'Q', kC}, {'5', kC}}, C::SrcGotoBookmark, 5},
        // Visual Studio
        {"Visual Studio", {{VK_DELETE, kS}}, C::CutToClipboard},
        {"Visual Studio", {{'V', kC}}, C::PasteFromClipboard},
        {"Visual Studio", {{VK_INSERT, kC}}, C::CopyToClipboard},
        {"Visual Studio", {{F(3), kNo}}, C::NoOperation},
        {"Visual Studio", {{'I', kC}}, C::NoOperation},
        {"Visual Studio", {{F(3), kA}}, C::SrcShowSearchDialog},
        {"Visual Studio", {{'H', kC}}, C::SrcShowReplaceDialog},
        {"Visual Studio", {{'L', kC}}, C::SrcDeleteLine},
        {"Visual Studio", {{'T', kC}}, C::SrcDeleteWordLeft},
        {"Visual Studio", {{VK_BACK, kSA}}, C::SrcRedo},
        {"Visual Studio", {{'Q', kC}, {'A', kNo}}, C::SrcShowReplaceDialog},
        {"Visual Studio", {{'Q', kC}, {'Y', kNo}}, C::SrcDeleteToLineEnd},
        {"Visual Studio", {{'Q', kC}, {VK_OEM_4, kNo}}, C::SrcJumpToClosingBracket},
        {"Visual Studio", {{'Q', kC}, {VK_OEM_4, kC}}, C::SrcJumpToClosingBracket},
        {"Visual Studio", {{VK_OEM_4, kA}}, C::SrcJumpToClosingBracket},
        {"Visual Studio", {{'Q', kC}, {VK_OEM_6, kNo}}, C::SrcJumpToOpeningBracket},
        {"Visual Studio", {{VK_OEM_6, kA}}, C::SrcJumpToOpeningBracket},
        {"Visual Studio", {{'I', kSC}}, C::SrcIndentBlock},
        {"Visual Studio", {{VK_PRIOR, kC}}, C::CaretPageTop},
        {"Visual Studio", {{'K', kC}, {'B', kNo}}, C::SrcMarkSelectionStart},
        {"Visual Studio", {{'Q', kC}, {'R', kC}}, C::SrcJumpToTextStart},
        {"Visual Studio", {{'K', kC}, {'7', kC}}, C::SrcToggleBookmark, 7},
        // Visual Studio overrides: the block and editing layers hide the scheme's own rows.
        {"Visual Studio", {{'K', kC}, {'E', kC}}, C::SrcLowerCaseWord},
        {"Visual Studio", {{'K', kC}, {'F', kC}}, C::SrcUpperCaseWord},
        {"Visual Studio", {{VK_DELETE, kC}}, C::SrcDeleteToNextWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + std::string(KeyCommandName(c.command)));
        // A new router for each row, so no state leaks into the next one. The Brief row with a
        // single Home, for example, ends in the Home/End state, where another Home would jump to
        // the start of the text instead of the line.
        TKeyRouter router;
        router.SetKeyMapping(c.scheme);
        // An unknown name installs "Default" without an error, so a misspelled scheme in a row
        // would quietly test the wrong bindings. Comparing the name catches that. ASSERT leaves
        // the whole test, so the rows after a failing one do not run.
        ASSERT_EQ(router.KeyMapping(), c.scheme);
        std::vector<std::pair<C, int>> ran;
        // Records command and parameter together, in the order they ran, so that one comparison
        // covers both.
        router.OnExecute = [&](const TKeyData& d) { ran.emplace_back(d.Command, d.Param); };
        for (const TKeyStroke& k : c.keys) router.KeyDown(k);
        // The last key runs the command (a mode key before it may run one of its own).
        ASSERT_FALSE(ran.empty());
        // Looks at the last entry because a mode key can run a command too. For Home, Home in
        // Brief the first stroke runs CaretLineStart and the second SrcJumpToTextStart, and the
        // row names the second. The fatal check above must come first, since back() on an empty
        // vector is undefined.
        EXPECT_EQ(ran.back(), std::make_pair(c.command, c.param));
        // A stroke may run at most one command. A row of two keys may therefore leave one entry,
        // when the first is a silent prefix, or two, when it is a mode key with a command.
        EXPECT_LE(ran.size(), c.keys.size());
    }
}

TEST(KeySchemes, SwitchingAtRunTimeChangesTheBindings) {
    RegisterMemoKeyMappings();
    // One router serves the whole test, unlike in the table tests, because the point is what
    // remains of the old bindings after a switch. The entries in ran pile up across the switches
    // too.
    TKeyRouter router;
    std::vector<C> ran;
    router.OnExecute = [&](const TKeyData& d) { ran.push_back(d.Command); };
    // No scheme has been set yet, and Ctrl+S must run nothing. This is the baseline for the
    // Classic step, where the same stroke moves the caret left.
    router.KeyDown({'S', kC});
    EXPECT_TRUE(ran.empty());
    router.SetKeyMapping("Classic");
    router.KeyDown({'S', kC});
    EXPECT_EQ(ran, std::vector<C>{C::SrcCaretLeft});
    router.SetKeyMapping("Default");
    router.KeyDown({'S', kC});
    // Still the one entry from Classic: Default has no command for Ctrl+S, and the Classic binding
    // must have gone with the switch. A leftover binding would make the size 2.
    EXPECT_EQ(ran.size(), 1u);
    // An unknown name installs "Default".
    router.SetKeyMapping("No such scheme");
    // Ctrl+C suits this check because Default binds it to a command that ran does not hold yet.
    // The last entry is SrcCaretLeft until this stroke adds CopyToClipboard.
    router.KeyDown({'C', kC});
    EXPECT_EQ(ran.back(), C::CopyToClipboard);
}

// Keys a scheme leaves unbound: nothing runs, and a pending prefix ends.
TEST(KeySchemes, UnboundKeysRunNothing) {
    RegisterMemoKeyMappings();
    // The C::None in these rows fills the field and is not compared. What the loop checks is that
    // nothing ran.
    const std::vector<Case> cases = {
        {"Visual Studio", {{'A', kC}}, C::None},         // no extras layer: no Select All
        {"Visual Studio", {{VK_BACK, kC}}, C::None},      // checked below: still Delete Word Left
        {"Epsilon", {{'X', kC}, {'0', kC}}, C::None},     // Ctrl+X, Ctrl+0 simply ends the prefix
        {"Epsilon", {{'C', kC}}, C::None},                // neither copy nor a block command
        {"Brief", {{'J', kA}, {'4', kNo}}, C::None},     // Alt+J wants Alt+digit
    };
    for (const Case& c : cases) {
        // The command would say nothing here, as it is None in all rows, so the trace gives the
        // number of keys instead.
        SCOPED_TRACE(std::string(c.scheme) + " " + std::to_string(c.keys.size()));
        TKeyRouter router;
        router.SetKeyMapping(c.scheme);
        std::vector<C> ran;
        router.OnExecute = [&](const TKeyData& d) { ran.push_back(d.Command); };
        for (const TKeyStroke& k : c.keys) router.KeyDown(k);
        // Ctrl+Backspace is the exception in the table: it must run exactly one command, and
        // continue skips the checks for silence. The branch is chosen by the first key alone, so
        // another row starting with Backspace would land here too.
        if (c.keys[0].Key == VK_BACK) {
            EXPECT_EQ(ran, std::vector<C>{C::SrcDeleteWordLeft});
            continue;
        }
        EXPECT_TRUE(ran.empty());
        // After a two-key row this shows that the unbound second key ended the prefix. After a
        // single Ctrl+A or Ctrl+C it shows that the stroke did not start one.
        EXPECT_FALSE(router.PrefixPending());
    }
}

// Brief's marking and Home/End states are modes, not prefixes: they leave keys they do not
// bind to main-window shortcuts, and such a key ends the mode.
TEST(KeySchemes, BriefModesClaimOnlyTheirOwnKeys) {
    RegisterMemoKeyMappings();
    TKeyRouter router;
    router.SetKeyMapping("Brief");
    // The commands themselves do not matter in this test, just the states the strokes lead to, so
    // they are thrown away.
    router.OnExecute = [](const TKeyData&) {};
    router.KeyDown({'A', kA});
    EXPECT_EQ(router.PrefixState(), kStreamMarkState);
    EXPECT_TRUE(router.InModeState());
    EXPECT_TRUE(router.ShouldOverrideShortcut({VK_DOWN, kNo}));
    EXPECT_TRUE(router.ShouldOverrideShortcut({VK_ESCAPE, kNo}));
    // Asked while marking is still on, since the answer depends on the current state. Sending the
    // key first would end the mode, and the question would then be about the ordinary state.
    EXPECT_FALSE(router.ShouldOverrideShortcut({'N', kC}));  // a main-window shortcut
    router.KeyDown({'N', kC});                                 // unbound: back to ordinary
    EXPECT_EQ(router.PrefixState(), kOrdinaryState);
    // A single Home moves the caret and also enters a state of its own. That state is what lets a
    // second Home mean the start of the text.
    router.KeyDown({VK_HOME, kNo});
    EXPECT_EQ(router.PrefixState(), kHomeEndState);
    EXPECT_TRUE(router.ShouldOverrideShortcut({VK_HOME, kNo}));
    EXPECT_FALSE(router.ShouldOverrideShortcut({F(2), kNo}));
    // A true prefix still takes every key.
    router.KeyDown({VK_ESCAPE, kNo});
    // Ctrl+O has to arrive in the ordinary state to be read as a prefix, which is why the Escape
    // above first takes the router out of the Home/End state.
    router.KeyDown({'O', kC});
    EXPECT_FALSE(router.InModeState());
    // The same F2 that the Home/End mode left to the main window is claimed here. After a true
    // prefix the next key belongs to the editor even if it turns out to be unbound.
    EXPECT_TRUE(router.ShouldOverrideShortcut({F(2), kNo}));
}

TEST(KeySchemes, AllFiveSchemesAreRegistered) {
    RegisterMemoKeyMappings();
    // Vector equality also checks the order and the count, so a scheme added, moved or registered
    // twice fails here. A new scheme must be added to this list at its place in the registration
    // order.
    EXPECT_EQ(KeyMappingNames(kMemoControlClass),
              (std::vector<std::string>{"Default", "Classic", "Brief", "Epsilon", "Visual Studio"}));
}

} // namespace
} // namespace editor
