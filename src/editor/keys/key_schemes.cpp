// The shared binding layers of the key-mapping schemes and the five schemes built from them.
#include "editor/keys/key_schemes.h"

#include <initializer_list>

namespace editor {

namespace {

using C = TKeyCommand;

// Binding lookup compares the whole modifier set, so these are distinct choices and not minimums:
// a row with kShift does not answer for Shift+Ctrl, which needs its own row with kShiftCtrl.
constexpr TShiftState kNone{};
constexpr TShiftState kShift{ssShift};
constexpr TShiftState kCtrl{ssCtrl};
constexpr TShiftState kAlt{ssAlt};
constexpr TShiftState kShiftCtrl{ssShift, ssCtrl};
constexpr TShiftState kShiftAlt{ssShift, ssAlt};
constexpr TShiftState kAltCtrl{ssAlt, ssCtrl};
constexpr TShiftState kShiftAltCtrl{ssShift, ssAlt, ssCtrl};

// A row has no room for a parameter or a next state. Bookmark commands, prefix keys and second
// keys of a prefix therefore go through TKeyList::Add or AddPrefix directly.
struct Row {
    uint16_t key;
    TShiftState shift;
    TKeyCommand command;
    // Left out in most tables, which confines the row to the ordinary state. With true the row
    // also answers while a prefix is pending or a mode is on.
    bool allStates = false;
};

// Appends the rows in table order. Since lookup runs from the last entry back, a row hides equal
// ones added before it, both in its own table and in earlier calls.
void AddRows(TKeyList& list, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        // Both branches lead back to the ordinary state. Example: {VK_UP, kNone, CaretUp, true}
        // gets active state 255 and next state 0, so Up pressed after Ctrl+K moves the caret and
        // also ends the prefix.
        if (r.allStates) list.AddForAllStates(r.key, r.shift, r.command);
        else list.AddOrdinary(r.key, r.shift, r.command);
    }
}

// Digit key d means bookmark d, the digit 0 bookmark 10.
constexpr int BookmarkOf(int digit) { return digit == 0 ? 10 : digit; }
// Relies on digit keys having their ASCII codes as key codes, so it holds for 0 to 9 only:
// DigitKey(7) is '7'.
constexpr uint16_t DigitKey(int digit) { return static_cast<uint16_t>('0' + digit); }
// The function key Fn.
constexpr uint16_t Fn(int n) { return static_cast<uint16_t>(VK_F1 + n - 1); }

} // namespace

// Every scheme adds this layer after its own rows, so on a clash the layer wins: its Ctrl+Delete
// replaces the Delete Selection bound earlier by the extras layer. The plain arrows and PgUp/PgDn
// apply in all states, so a scheme that wants them to act differently inside some state must add
// those bindings after this layer.
void AddEditingLayer(TKeyList& list) {
    AddRows(list, {
        {VK_UP, kNone, C::CaretUp, true},
        {VK_DOWN, kNone, C::CaretDown, true},
        {VK_LEFT, kNone, C::CaretLeft, true},
        {VK_RIGHT, kNone, C::CaretRight, true},
        {VK_PRIOR, kNone, C::PageUp, true},
        {VK_NEXT, kNone, C::PageDown, true},
        {VK_DELETE, kNone, C::SrcDeleteChar},
        {VK_BACK, kNone, C::SrcBackSpace},
        {VK_BACK, kShift, C::SrcBackSpace},
        {VK_RETURN, kShift, C::SrcNewLine},
        {VK_RETURN, kNone, C::SrcNewLine},
        {VK_ESCAPE, kNone, C::CancelMouseSelection},
        {VK_TAB, kNone, C::SrcTab},
        {VK_TAB, kShift, C::SrcBackTab},
        {VK_LEFT, kCtrl, C::SrcWordLeft},
        {VK_RIGHT, kCtrl, C::SrcWordRight},
        {VK_DELETE, kCtrl, C::SrcDeleteToNextWord},
        {'J', kCtrl, C::InsertCodeTemplate},
        {VK_UP, kShiftCtrl, C::MoveLineUp},
        {VK_DOWN, kShiftCtrl, C::MoveLineDown},
    });
}

// Binds the second keys of Ctrl+K. The prefixes are added here even if another layer has added
// them too: a repeated prefix entry gives the same answer, and the layer does not depend on which
// others a scheme uses.
void AddBlockLayer(TKeyList& list) {
    list.AddPrefix('K', kCtrl, kCtrlKState);
    list.AddPrefix('Q', kCtrl, kCtrlQState);
    // Stands outside the table below because only the plain B is bound; the table would also add
    // Ctrl+B.
    list.Add('B', kNone, C::SrcMarkSelectionStart, 0, kCtrlKState, kOrdinaryState);
    // "Ctrl+K, C or Ctrl+C": the second key with or without Ctrl.
    const struct {
        char key;
        TKeyCommand command;
    } rows[] = {
        {'C', C::SrcCopyBlockToCaret}, {'I', C::SrcIndentBlock},     {'L', C::SrcSelectLine},
        {'N', C::SrcUpperCaseBlock},   {'O', C::SrcLowerCaseBlock},  {'U', C::SrcUnindentBlock},
        {'K', C::SrcMarkSelectionEnd}, {'T', C::SrcSelectWord},      {'V', C::SrcMoveBlock},
        {'Y', C::DeleteSelection},     {'E', C::SrcLowerCaseWord},   {'F', C::SrcUpperCaseWord},
    };
    // Two entries per row, as modifiers must match exactly. Ctrl+K, Ctrl+K runs Mark Selection End
    // and does not start the prefix again, because the prefix entry is active in the ordinary
    // state only.
    for (const auto& r : rows) {
        list.Add(static_cast<uint16_t>(r.key), kNone, r.command, 0, kCtrlKState, kOrdinaryState);
        list.Add(static_cast<uint16_t>(r.key), kCtrl, r.command, 0, kCtrlKState, kOrdinaryState);
    }
}

// Shift extends a stream selection and Shift+Alt a block selection, in the ordinary state only.
// With Ctrl held, Home and PgUp change places between the two kinds: Shift+Ctrl+Home selects to
// the text start, while its block counterpart is on Shift+Alt+Ctrl+PgUp. End and PgDn do the same.
void AddSelectionLayer(TKeyList& list) {
    AddRows(list, {
        {VK_DOWN, kShift, C::SelectDown},
        {VK_DOWN, kShiftAlt, C::SrcBlockSelectLineDown},
        {VK_UP, kShift, C::SelectUp},
        {VK_UP, kShiftAlt, C::SrcBlockSelectLineUp},
        {VK_LEFT, kShift, C::SelectLeft},
        {VK_LEFT, kShiftAlt, C::SrcBlockSelectCharLeft},
        {VK_RIGHT, kShift, C::SrcSelectCharRight},
        {VK_RIGHT, kShiftAlt, C::SrcBlockSelectCharRight},
        {VK_HOME, kShift, C::SelectLineStart},
        {VK_HOME, kShiftAlt, C::SrcBlockSelectToLineStart},
        {VK_END, kShift, C::SelectLineEnd},
        {VK_END, kShiftAlt, C::SrcBlockSelectToLineEnd},
        {VK_PRIOR, kShift, C::SelectPageUp},
        {VK_PRIOR, kShiftAlt, C::BlockSelectPageUp},
        {VK_NEXT, kShift, C::SelectPageDown},
        {VK_NEXT, kShiftAlt, C::BlockSelectPageDown},
        {VK_PRIOR, kShiftCtrl, C::SelectPageTop},
        {VK_HOME, kShiftAltCtrl, C::BlockSelectPageTop},
        {VK_NEXT, kShiftCtrl, C::SelectPageBottom},
        {VK_END, kShiftAltCtrl, C::BlockSelectPageBottom},
        {VK_HOME, kShiftCtrl, C::SrcSelectToTextStart},
        {VK_PRIOR, kShiftAltCtrl, C::SrcBlockSelectToTextStart},
        {VK_END, kShiftCtrl, C::SrcSelectToTextEnd},
        {VK_NEXT, kShiftAltCtrl, C::SrcBlockSelectToTextEnd},
        {VK_LEFT, kShiftCtrl, C::SrcSelectWordLeft},
        {VK_LEFT, kShiftAltCtrl, C::SrcBlockSelectWordLeft},
        {VK_RIGHT, kShiftCtrl, C::SrcSelectWordRight},
        {VK_RIGHT, kShiftAltCtrl, C::SrcBlockSelectWordRight},
    });
}

// Binds letters after Ctrl+Q, while the bookmark layer binds digits there, so the two can be added
// in either order.
void AddQuickLayer(TKeyList& list) {
    list.AddPrefix('Q', kCtrl, kCtrlQState);
    const struct {
        char key;
        TKeyCommand command;
    } rows[] = {
        {'B', C::SrcJumpToSelectionStart}, {'C', C::SrcJumpToTextEnd}, {'D', C::CaretLineEnd},
        {'E', C::CaretPageTop},            {'K', C::SrcJumpToSelectionEnd}, {'R', C::SrcJumpToTextStart},
        {'S', C::CaretLineStart},          {'T', C::CaretPageTop},     {'U', C::CaretPageBottom},
        {'X', C::CaretPageBottom},
    };
    // Ctrl must be held for the second key as well. That leaves the plain letters after Ctrl+Q
    // free for a scheme, as the Visual Studio one uses for A, F and Y.
    for (const auto& r : rows) list.Add(static_cast<uint16_t>(r.key), kCtrl, r.command, 0, kCtrlQState, kOrdinaryState);
}

// After Ctrl+K a digit, with or without Ctrl, toggles a bookmark; after Ctrl+Q it goes to one,
// unless Shift+Ctrl is held, which toggles. The bookmark number travels in Param, so Ctrl+K, 3
// toggles bookmark 3 and Ctrl+K, 0 toggles bookmark 10.
void AddBookmarkLayer(TKeyList& list) {
    list.AddPrefix('K', kCtrl, kCtrlKState);
    list.AddPrefix('Q', kCtrl, kCtrlQState);
    for (int d = 0; d <= 9; ++d)
        list.Add(DigitKey(d), kCtrl, C::SrcToggleBookmark, BookmarkOf(d), kCtrlKState, kOrdinaryState);
    for (int d = 0; d <= 9; ++d)
        list.Add(DigitKey(d), kNone, C::SrcToggleBookmark, BookmarkOf(d), kCtrlKState, kOrdinaryState);
    for (int d = 0; d <= 9; ++d)
        list.Add(DigitKey(d), kNone, C::SrcGotoBookmark, BookmarkOf(d), kCtrlQState, kOrdinaryState);
    for (int d = 0; d <= 9; ++d)
        list.Add(DigitKey(d), kShiftCtrl, C::SrcToggleBookmark, BookmarkOf(d), kCtrlQState, kOrdinaryState);
    for (int d = 0; d <= 9; ++d)
        list.Add(DigitKey(d), kCtrl, C::SrcGotoBookmark, BookmarkOf(d), kCtrlQState, kOrdinaryState);
}

// Used by the Default and Classic schemes, which add it straight after their own rows, so it
// overrides those and is itself overridden by the layers that follow. `bracketKey` is the key that
// types an opening square bracket, or 0 when the layout has none.
void AddExtrasLayer(TKeyList& list, uint16_t bracketKey) {
    AddRows(list, {
        {VK_DELETE, kShift, C::CutToClipboard},
        {VK_DELETE, kCtrl, C::DeleteSelection},
        {VK_INSERT, kShift, C::PasteFromClipboard},
        {VK_INSERT, kCtrl, C::CopyToClipboard},
        {VK_HOME, kNone, C::CaretLineStart, true},
        {VK_END, kNone, C::CaretLineEnd, true},
        {VK_BACK, kCtrl, C::SrcDeleteWordLeft},
        {VK_BACK, kAlt, C::SrcUndo},
        {VK_BACK, kShiftAlt, C::SrcRedo},
        {VK_INSERT, kNone, C::SrcToggleOverwriteMode},
        {'A', kCtrl, C::SrcSelectAll},
        {'G', kShiftCtrl, C::SrcInsertGuid},
    });
    // The layer brings its own Ctrl+Q and Ctrl+O prefixes; without them the second keys below
    // could not be reached. Their second keys need Ctrl too.
    list.AddPrefix('Q', kCtrl, kCtrlQState);
    list.Add('Y', kCtrl, C::SrcDeleteToLineEnd, 0, kCtrlQState, kOrdinaryState);
    list.AddPrefix('O', kCtrl, kCtrlOState);
    list.Add('G', kCtrl, C::GoToLineDialog, 0, kCtrlOState, kOrdinaryState);
    list.Add('U', kCtrl, C::SrcToggleCaseBlock, 0, kCtrlOState, kOrdinaryState);
    list.Add('L', kCtrl, C::SrcSelectLine, 0, kCtrlOState, kOrdinaryState);
    list.AddOrdinary('Q', kAltCtrl, C::SrcQuoteBlock);
    // Key 0 stands for "no such key", so nothing is bound for it. On the US layout the key is
    // VK_OEM_4.
    if (bracketKey != 0) list.AddOrdinary(bracketKey, kCtrl, C::SrcJumpToMatchingBracket);
}

// Only appends to the list; RebuildBindings clears it beforehand. The scheme's own rows come first
// and the shared layers after them, so the layers decide on any clash.
void SetupDefaultKeyMapping(TKeyRouter& router) {
    TKeyList& list = router.Bindings();
    AddRows(list, {
        {'X', kCtrl, C::CutToClipboard},
        {'V', kCtrl, C::PasteFromClipboard},
        {'C', kCtrl, C::CopyToClipboard},
        {VK_HOME, kCtrl, C::SrcJumpToTextStart, true},
        {VK_END, kCtrl, C::SrcJumpToTextEnd, true},
        {VK_PRIOR, kCtrl, C::CaretPageTop, true},
        {VK_NEXT, kCtrl, C::CaretPageBottom, true},
        {VK_DOWN, kCtrl, C::ScrollDownKeepCaret},
        {VK_UP, kCtrl, C::ScrollUpKeepCaret},
        {'Z', kCtrl, C::SrcUndo},
        {'A', kCtrl, C::SrcSelectAll},
        {'Y', kShiftCtrl, C::SrcDeleteToLineEnd},
        {'Y', kCtrl, C::SrcDeleteLine},
        {'I', kCtrl, C::SrcTab},
        {'N', kCtrl, C::SrcInsertLineBreak},
        {'T', kCtrl, C::SrcDeleteWordRight},
        {'Z', kShiftCtrl, C::SrcRedo},
        {'I', kShiftCtrl, C::SrcIndentBlock},
        {'U', kShiftCtrl, C::SrcUnindentBlock},
    });
    // Direct bookmark keys without a prefix: Ctrl+4 goes to bookmark 4 and Shift+Ctrl+4 toggles
    // it, with 0 again meaning 10. The same strokes after Ctrl+K or Ctrl+Q are looked up in those
    // states and so do not collide with these.
    for (int d = 0; d <= 9; ++d) list.AddOrdinary(DigitKey(d), kCtrl, C::SrcGotoBookmark, BookmarkOf(d));
    for (int d = 0; d <= 9; ++d) list.AddOrdinary(DigitKey(d), kShiftCtrl, C::SrcToggleBookmark, BookmarkOf(d));
    // The layout is asked once, while the list is being built, and the key code is stored. After a
    // change of keyboard layout the binding stays on the old key until the bindings are rebuilt.
    AddExtrasLayer(list, router.KeyFor('['));
    AddEditingLayer(list);
    AddSelectionLayer(list);
    AddBlockLayer(list);
    AddBookmarkLayer(list);
    AddQuickLayer(list);
}

// Ctrl+letter keys move the caret here (S left, D right, E up, X down), so Ctrl+X, Ctrl+C and
// Ctrl+V are not clipboard keys; the extras layer supplies those with Shift+Delete, Ctrl+Insert
// and Shift+Insert. NoOperation rows are real bindings: they consume the key, which an absent row
// would let through to the default processing.
void SetupClassicKeyMapping(TKeyRouter& router) {
    TKeyList& list = router.Bindings();
    AddRows(list, {
        {'A', kCtrl, C::SrcWordLeft},  // hidden by the extras' Select All
        {'C', kCtrl, C::CaretPageBottom},
        {'D', kCtrl, C::SrcCaretRight},
        {'E', kCtrl, C::SrcCaretUp},
        {'F', kCtrl, C::SrcWordRight},
        {'G', kCtrl, C::SrcDeleteChar},
        {'H', kCtrl, C::SrcBackSpace},
        {'I', kCtrl, C::SrcTab},
        {'L', kCtrl, C::NoOperation},
        {'N', kCtrl, C::SrcNewLine},
        {'R', kCtrl, C::PageUp},
        {'S', kCtrl, C::SrcCaretLeft},
        {'T', kCtrl, C::SrcDeleteWordRight},
        {'V', kCtrl, C::SrcToggleOverwriteMode},
        {'W', kCtrl, C::PageDown},
        {'X', kCtrl, C::SrcCaretDown},
        {'Y', kCtrl, C::SrcDeleteLine},
        {'Z', kCtrl, C::SrcCaretUp},
        {'S', kShiftCtrl, C::NoOperation},
        {VK_HOME, kCtrl, C::CaretPageTop, true},
        {VK_END, kCtrl, C::CaretPageBottom, true},
        {VK_PRIOR, kCtrl, C::SrcJumpToTextStart, true},
        {VK_NEXT, kCtrl, C::SrcJumpToTextEnd, true},
        {VK_BACK, kShift, C::SrcBackSpace},
    });
    // Adding the extras after the table is what makes Ctrl+A select everything. Moving this call
    // above the table would turn Ctrl+A into Word Left.
    AddExtrasLayer(list, router.KeyFor('['));
    AddEditingLayer(list);
    AddSelectionLayer(list);
    AddBlockLayer(list);
    AddQuickLayer(list);
    AddBookmarkLayer(list);
}

// Takes only the editing and selection layers. Ctrl+K is a command of its own here, and the block
// or bookmark layer, added later, would hide it behind the Ctrl+K prefix. The keypad's minus, plus
// and star are bound without modifiers, so they run commands and type nothing.
void SetupBriefKeyMapping(TKeyRouter& router) {
    TKeyList& list = router.Bindings();
    AddRows(list, {
        {VK_SUBTRACT, kNone, C::CutToClipboard},
        {VK_INSERT, kNone, C::PasteFromClipboard},
        {VK_ADD, kNone, C::CopyToClipboard},
        {VK_MULTIPLY, kNone, C::SrcUndo},
        {'A', kCtrl, C::SrcSelectToLineEnd},
        {'B', kCtrl, C::CaretPageBottom},
        {'C', kCtrl, C::CenterCaretLine},
        {'D', kCtrl, C::PageDown},
        {'E', kCtrl, C::PageUp},
        {'K', kCtrl, C::SrcDeleteToLineStart},
        {'M', kCtrl, C::SrcNewLine},
        {'T', kCtrl, C::CaretPageTop},
        {'U', kCtrl, C::SrcRedo},
        {VK_BACK, kCtrl, C::SrcDeleteWordLeft},
        {VK_RETURN, kCtrl, C::SrcInsertLineBreak},
        {'D', kAlt, C::SrcDeleteLine},
        {'G', kAlt, C::GoToLineDialog},
        {'I', kAlt, C::SrcToggleOverwriteMode},
        {'K', kAlt, C::SrcDeleteToLineEnd},
        {'U', kAlt, C::SrcUndo},
        {VK_BACK, kAlt, C::SrcDeleteToNextWord},
    });
    // This scheme does without the extras layer, so it has to add the Ctrl+O prefix itself.
    // Pressing Ctrl+O twice toggles the case of the block.
    list.AddPrefix('O', kCtrl, kCtrlOState);
    list.Add('O', kCtrl, C::SrcToggleCaseBlock, 0, kCtrlOState, kOrdinaryState);
    // Shift+Home and Shift+End are bound for all states, but the selection layer added below hides
    // them in the ordinary state; there they select.
    AddRows(list, {
        {Fn(5), kNone, C::SrcShowSearchDialog},
        {Fn(5), kAlt, C::SrcShowSearchDialog},
        {'S', kAlt, C::SrcShowSearchDialog},
        {Fn(6), kNone, C::SrcShowReplaceDialog},
        {Fn(6), kAlt, C::SrcShowReplaceDialog},
        {'T', kAlt, C::SrcShowReplaceDialog},
        {Fn(5), kShift, C::NoOperation},
        {Fn(6), kShift, C::NoOperation},
        {'S', kCtrl, C::NoOperation},
        {Fn(5), kCtrl, C::SrcToggleCaseSensitive},
        {Fn(6), kCtrl, C::SrcToggleRegularExpr},
        {VK_HOME, kShift, C::CaretLineStart, true},
        {VK_END, kShift, C::CaretLineEnd, true},
        {VK_HOME, kCtrl, C::CaretPageTop, true},
        {VK_END, kCtrl, C::CaretPageBottom, true},
        {VK_PRIOR, kCtrl, C::SrcJumpToTextStart, true},
        {VK_NEXT, kCtrl, C::SrcJumpToTextEnd, true},
    });
    // Alt+digit has two meanings, told apart by the state: Alt+4 alone toggles bookmark 4, while
    // Alt+J, Alt+4 goes to it. Alt must be held for the digit in both cases.
    for (int d = 0; d <= 9; ++d) list.AddOrdinary(DigitKey(d), kAlt, C::SrcToggleBookmark, BookmarkOf(d));
    // kAltJState is not marked as a mode, so it is a true prefix: while it is pending, the control
    // takes every key ahead of the main-window shortcuts.
    list.AddPrefix('J', kAlt, kAltJState);
    for (int d = 0; d <= 9; ++d)
        list.Add(DigitKey(d), kAlt, C::SrcGotoBookmark, BookmarkOf(d), kAltJState, kOrdinaryState);

    // These layers must stay ahead of the marking entries. The editing layer binds the plain
    // arrows and PgUp/PgDn in all states; added last, it would win inside the marking modes too,
    // and the first arrow would move the caret and end the mode.
    AddEditingLayer(list);
    AddSelectionLayer(list);

    // Marking: Alt+A and Alt+C start a mode in which the moving keys extend the selection;
    // Esc drops it, any other key ends the mode and acts as usual.
    list.MarkModeState(kStreamMarkState);
    list.MarkModeState(kBlockMarkState);
    // Without the mode mark, a single press of Home or End would leave the router in what counts
    // as a pending prefix, and the next main-window shortcut would be taken by the control.
    list.MarkModeState(kHomeEndState);
    // These four run a command and change state in one stroke. As their command is not None,
    // IsPrefix is false for them although NextState is non-zero.
    list.Add('A', kAlt, C::SrcStartStreamSelection, 0, kOrdinaryState, kStreamMarkState);
    list.Add('C', kAlt, C::SrcStartBlockSelection, 0, kOrdinaryState, kBlockMarkState);
    list.Add('L', kAlt, C::SrcSelectLine, 0, kOrdinaryState, kStreamMarkState);
    list.Add('M', kAlt, C::SrcSelectToLineEnd, 0, kOrdinaryState, kStreamMarkState);
    // One row per moving key, giving the command for each of the two marking modes.
    const struct {
        uint16_t key;
        TKeyCommand stream;
        TKeyCommand block;
    } marking[] = {
        {VK_UP, C::SrcSelectLineUp, C::SrcBlockSelectLineUp},
        {VK_DOWN, C::SrcSelectLineDown, C::SrcBlockSelectLineDown},
        {VK_LEFT, C::SrcSelectCharLeft, C::SrcBlockSelectCharLeft},
        {VK_RIGHT, C::SrcSelectCharRight, C::SrcBlockSelectCharRight},
        {VK_PRIOR, C::SelectPageUp, C::BlockSelectPageUp},
        {VK_NEXT, C::SelectPageDown, C::BlockSelectPageDown},
        {VK_HOME, C::SrcSelectToLineStart, C::SrcBlockSelectToLineStart},
        {VK_END, C::SrcSelectToLineEnd, C::SrcBlockSelectToLineEnd},
    };
    // The next state equals the active one, which keeps the mode on. Alt+A, Down, Down runs Select
    // Line Down twice and remains in kStreamMarkState; with next state 0 the second Down would
    // only move the caret.
    for (const auto& m : marking) list.Add(m.key, kNone, m.stream, 0, kStreamMarkState, kStreamMarkState);
    for (const auto& m : marking) list.Add(m.key, kNone, m.block, 0, kBlockMarkState, kBlockMarkState);
    // Next state 0 leaves the mode together with the selection. In the ordinary state Esc keeps
    // the editing layer's Cancel Mouse Selection.
    list.Add(VK_ESCAPE, kNone, C::SrcClearSelection, 0, kStreamMarkState, kOrdinaryState);
    list.Add(VK_ESCAPE, kNone, C::SrcClearSelection, 0, kBlockMarkState, kOrdinaryState);
    // The first Home goes to the line start and enters kHomeEndState; a second Home then finds the
    // entry below, goes to the text start and returns to state 0. An arrow key in between is bound
    // for all states with next state 0, so the Home after it goes to the line start again.
    list.Add(VK_HOME, kNone, C::CaretLineStart, 0, kOrdinaryState, kHomeEndState);
    list.Add(VK_END, kNone, C::CaretLineEnd, 0, kOrdinaryState, kHomeEndState);
    list.Add(VK_HOME, kNone, C::SrcJumpToTextStart, 0, kHomeEndState, kOrdinaryState);
    list.Add(VK_END, kNone, C::SrcJumpToTextEnd, 0, kHomeEndState, kOrdinaryState);
}

// Uses the editing, selection and bookmark layers only. Cut, copy and paste are on Ctrl+W, Alt+W
// and Ctrl+Y, because Ctrl+X is a prefix, Ctrl+C is unbound and Ctrl+V pages down.
void SetupEpsilonKeyMapping(TKeyRouter& router) {
    TKeyList& list = router.Bindings();
    AddRows(list, {
        {'Y', kCtrl, C::PasteFromClipboard},
        {'W', kAlt, C::CopyToClipboard},
        {'W', kCtrl, C::CutToClipboard},
        {'H', kCtrl, C::SrcBackSpace},
        {'H', kAltCtrl, C::SrcDeleteWordLeft},
        {VK_BACK, kAlt, C::SrcDeleteWordLeft},
        {'D', kCtrl, C::SrcDeleteChar},
        {'D', kAlt, C::SrcDeleteToNextWord},
        {'C', kAlt, C::SrcCapitaliseWord},
        {'M', kCtrl, C::SrcNewLine},
        {'O', kCtrl, C::SrcInsertLineBreak},
        {'L', kAlt, C::SrcLowerCaseWord},
        {'U', kAlt, C::SrcUpperCaseWord},
        {'F', kAlt, C::SrcWordRight},
    });
    // Ctrl+X, Ctrl+0 and the other unbound second keys simply end the prefix.
    list.AddPrefix('X', kCtrl, kCtrlXState);
    // Second keys of Ctrl+X, which count only with Ctrl still held: Ctrl+X, Ctrl+U undoes, whereas
    // Ctrl+X followed by a plain U matches nothing.
    list.Add('G', kCtrl, C::GoToLineDialog, 0, kCtrlXState, kOrdinaryState);
    list.Add('R', kCtrl, C::SrcRedo, 0, kCtrlXState, kOrdinaryState);
    list.Add('U', kCtrl, C::SrcUndo, 0, kCtrlXState, kOrdinaryState);
    list.Add(VK_TAB, kCtrl, C::SrcIndentBlock, 0, kCtrlXState, kOrdinaryState);
    // '5' and '7' with Shift+Ctrl name keys, not characters: on the US layout they are the keys of
    // % and &. They are fixed codes and do not follow the keyboard layout as KeyFor does.
    AddRows(list, {
        {Fn(10), kCtrl, C::SrcRedo},
        {Fn(9), kCtrl, C::SrcUndo},
        {VK_INSERT, kNone, C::SrcToggleOverwriteMode},
        {'B', kCtrl, C::SrcCaretLeft},
        {'F', kCtrl, C::SrcCaretRight},
        {'B', kAlt, C::SrcWordLeft},
        {'A', kCtrl, C::CaretLineStart},
        {'E', kCtrl, C::CaretLineEnd},
        {'P', kCtrl, C::SrcCaretUp},
        {'N', kCtrl, C::SrcCaretDown},
        {'V', kCtrl, C::PageDown},
        {Fn(6), kCtrl, C::PageDown},
        {Fn(6), kShiftCtrl, C::PageDown},
        {'V', kAlt, C::PageUp},
        {'Z', kAlt, C::ScrollDown},
        {'Z', kCtrl, C::ScrollUp},
        {'S', kAltCtrl, C::SrcShowSearchDialog},
        {'5', kShiftCtrl, C::SrcShowSearchDialog},
        {'R', kAltCtrl, C::SrcShowReplaceDialog},
        {'7', kShiftCtrl, C::SrcShowReplaceDialog},
        {VK_HOME, kNone, C::CaretPageTop},
        {VK_SUBTRACT, kAlt, C::CaretPageTop},
        {VK_END, kNone, C::CaretPageBottom},
        {VK_HOME, kCtrl, C::SrcJumpToTextStart},
        {VK_END, kCtrl, C::SrcJumpToTextEnd},
    });
    AddEditingLayer(list);
    AddSelectionLayer(list);
    // Also the source of this scheme's Ctrl+K and Ctrl+Q prefixes. With neither the block nor the
    // quick layer present, the second keys bound specially after them are the digits.
    AddBookmarkLayer(list);
}

void SetupVisualStudioKeyMapping(TKeyRouter& router) {
    TKeyList& list = router.Bindings();
    list.AddPrefix('K', kCtrl, kCtrlKState);
    list.AddPrefix('Q', kCtrl, kCtrlQState);
    AddRows(list, {
        {VK_DELETE, kShift, C::CutToClipboard},
        {'X', kCtrl, C::CutToClipboard},
        {VK_INSERT, kShift, C::PasteFromClipboard},
        {'V', kCtrl, C::PasteFromClipboard},
        {VK_INSERT, kCtrl, C::CopyToClipboard},
        {'C', kCtrl, C::CopyToClipboard},
        {Fn(3), kNone, C::NoOperation},
        {'I', kCtrl, C::NoOperation},
        {'F', kCtrl, C::SrcShowSearchDialog},
        {Fn(3), kAlt, C::SrcShowSearchDialog},
        {'H', kCtrl, C::SrcShowReplaceDialog},
        {'G', kAlt, C::GoToLineDialog},
        {'L', kCtrl, C::SrcDeleteLine},
        {'Y', kCtrl, C::SrcDeleteLine},
        {'T', kCtrl, C::SrcDeleteWordLeft},
        {VK_BACK, kCtrl, C::SrcDeleteWordLeft},
        {'Y', kShiftCtrl, C::SrcDeleteToLineEnd},
        {'Z', kCtrl, C::SrcUndo},
        {VK_BACK, kAlt, C::SrcUndo},
        {'Z', kShiftCtrl, C::SrcRedo},
        {VK_BACK, kShiftAlt, C::SrcRedo},
    });
    // Hidden by the block layer's Ctrl+K, Ctrl+E and Ctrl+K, Ctrl+F (the word commands).
    list.Add('E', kCtrl, C::SrcLowerCaseBlock, 0, kCtrlKState, kOrdinaryState);
    list.Add('F', kCtrl, C::SrcUpperCaseBlock, 0, kCtrlKState, kOrdinaryState);
    // Plain second keys after Ctrl+Q. The quick layer added later binds its letters with Ctrl, so
    // it does not hide these.
    list.Add('A', kNone, C::SrcShowReplaceDialog, 0, kCtrlQState, kOrdinaryState);
    list.Add('F', kNone, C::SrcShowSearchDialog, 0, kCtrlQState, kOrdinaryState);
    list.Add('Y', kNone, C::SrcDeleteToLineEnd, 0, kCtrlQState, kOrdinaryState);
    // Looked up through the layout, since the bracket keys differ between keyboards. On the US
    // layout they are VK_OEM_4 and VK_OEM_6.
    const uint16_t open = router.KeyFor('[');
    const uint16_t close = router.KeyFor(']');
    const struct {
        uint16_t key;
        TKeyCommand command;
    } brackets[] = {{open, C::SrcJumpToClosingBracket}, {close, C::SrcJumpToOpeningBracket}};
    for (const auto& b : brackets) {
        // A layout without such a key yields 0; that bracket is skipped and the other one still
        // gets its bindings.
        if (b.key == 0) continue;
        list.Add(b.key, kNone, b.command, 0, kCtrlQState, kOrdinaryState);
        list.Add(b.key, kCtrl, b.command, 0, kCtrlQState, kOrdinaryState);
        // Also reachable without the prefix. As a bound key pressed with Alt, the control takes it
        // before main-window shortcuts.
        list.AddOrdinary(b.key, kAlt, b.command);
    }
    // Home, End and their Ctrl forms, like Ctrl+PgUp and Ctrl+PgDn, are bound for all states.
    // Pressed after Ctrl+K or Ctrl+Q they still move the caret, and they end the prefix.
    AddRows(list, {
        {VK_INSERT, kNone, C::SrcToggleOverwriteMode},
        {'I', kShiftCtrl, C::SrcIndentBlock},
        {'U', kShiftCtrl, C::SrcUnindentBlock},
        {VK_DELETE, kCtrl, C::DeleteSelection},  // hidden by the editing layer
        {VK_HOME, kNone, C::CaretLineStart, true},
        {VK_END, kNone, C::CaretLineEnd, true},
        {VK_HOME, kCtrl, C::SrcJumpToTextStart, true},
        {VK_END, kCtrl, C::SrcJumpToTextEnd, true},
        {VK_PRIOR, kCtrl, C::CaretPageTop, true},
        {VK_NEXT, kCtrl, C::CaretPageBottom, true},
    });
    AddEditingLayer(list);
    AddSelectionLayer(list);
    AddBlockLayer(list);
    AddBookmarkLayer(list);
    AddQuickLayer(list);
}

// Registers the schemes for the memo class, which also serves the classes derived from it; a
// repeated call replaces the same five set-ups. The name "Default" must stay registered, because a
// new router starts with it and an unknown scheme name falls back to it.
void RegisterMemoKeyMappings() {
    RegisterKeyMapping(kMemoControlClass, "Default", SetupDefaultKeyMapping);
    RegisterKeyMapping(kMemoControlClass, "Classic", SetupClassicKeyMapping);
    RegisterKeyMapping(kMemoControlClass, "Brief", SetupBriefKeyMapping);
    RegisterKeyMapping(kMemoControlClass, "Epsilon", SetupEpsilonKeyMapping);
    RegisterKeyMapping(kMemoControlClass, "Visual Studio", SetupVisualStudioKeyMapping);
}

} // namespace editor
