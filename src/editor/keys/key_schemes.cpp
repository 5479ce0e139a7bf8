// The shared binding layers of the key-mapping schemes and the "Default" scheme.
#include "editor/keys/key_schemes.h"

#include <initializer_list>

namespace editor {

namespace {

using C = TKeyCommand;

constexpr TShiftState kNone{};
constexpr TShiftState kShift{ssShift};
constexpr TShiftState kCtrl{ssCtrl};
constexpr TShiftState kAlt{ssAlt};
constexpr TShiftState kShiftCtrl{ssShift, ssCtrl};
constexpr TShiftState kShiftAlt{ssShift, ssAlt};
constexpr TShiftState kAltCtrl{ssAlt, ssCtrl};
constexpr TShiftState kShiftAltCtrl{ssShift, ssAlt, ssCtrl};

struct Row {
    uint16_t key;
    TShiftState shift;
    TKeyCommand command;
    bool allStates = false;
};

void AddRows(TKeyList& list, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        if (r.allStates) list.AddForAllStates(r.key, r.shift, r.command);
        else list.AddOrdinary(r.key, r.shift, r.command);
    }
}

// Digit key d means bookmark d, the digit 0 bookmark 10.
constexpr int BookmarkOf(int digit) { return digit == 0 ? 10 : digit; }
constexpr uint16_t DigitKey(int digit) { return static_cast<uint16_t>('0' + digit); }

} // namespace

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

void AddBlockLayer(TKeyList& list) {
    list.AddPrefix('K', kCtrl, kCtrlKState);
    list.AddPrefix('Q', kCtrl, kCtrlQState);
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
    for (const auto& r : rows) {
        list.Add(static_cast<uint16_t>(r.key), kNone, r.command, 0, kCtrlKState, kOrdinaryState);
        list.Add(static_cast<uint16_t>(r.key), kCtrl, r.command, 0, kCtrlKState, kOrdinaryState);
    }
}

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
    for (const auto& r : rows) list.Add(static_cast<uint16_t>(r.key), kCtrl, r.command, 0, kCtrlQState, kOrdinaryState);
}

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
    list.AddPrefix('Q', kCtrl, kCtrlQState);
    list.Add('Y', kCtrl, C::SrcDeleteToLineEnd, 0, kCtrlQState, kOrdinaryState);
    list.AddPrefix('O', kCtrl, kCtrlOState);
    list.Add('G', kCtrl, C::GoToLineDialog, 0, kCtrlOState, kOrdinaryState);
    list.Add('U', kCtrl, C::SrcToggleCaseBlock, 0, kCtrlOState, kOrdinaryState);
    list.Add('L', kCtrl, C::SrcSelectLine, 0, kCtrlOState, kOrdinaryState);
    list.AddOrdinary('Q', kAltCtrl, C::SrcQuoteBlock);
    if (bracketKey != 0) list.AddOrdinary(bracketKey, kCtrl, C::SrcJumpToMatchingBracket);
}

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
    for (int d = 0; d <= 9; ++d) list.AddOrdinary(DigitKey(d), kCtrl, C::SrcGotoBookmark, BookmarkOf(d));
    for (int d = 0; d <= 9; ++d) list.AddOrdinary(DigitKey(d), kShiftCtrl, C::SrcToggleBookmark, BookmarkOf(d));
    AddExtrasLayer(list, router.KeyFor('['));
    AddEditingLayer(list);
    AddSelectionLayer(list);
    AddBlockLayer(list);
    AddBookmarkLayer(list);
    AddQuickLayer(list);
}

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
    AddExtrasLayer(list, router.KeyFor('['));
    AddEditingLayer(list);
    AddSelectionLayer(list);
    AddBlockLayer(list);
    AddQuickLayer(list);
    AddBookmarkLayer(list);
}

void RegisterMemoKeyMappings() {
    RegisterKeyMapping(kMemoControlClass, "Default", SetupDefaultKeyMapping);
    RegisterKeyMapping(kMemoControlClass, "Classic", SetupClassicKeyMapping);
}

} // namespace editor
