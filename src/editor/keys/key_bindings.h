// Key bindings of the editor control: the commands a key can run, the binding list with
// prefix states, the registry of key-mapping schemes, the key router (key-down handling,
// prefix keys, what the widget may let main-window shortcuts take) and typed characters.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/keys/key_codes.h"

namespace editor {

class TCustomMemoSource;

// Commands of the editor control.
#define VORLAN_CONTROL_KEY_COMMANDS(X)                                                                    \
    X(CaretUp) X(CaretDown) X(CaretLeft) X(CaretRight) X(CaretLineStart) X(CaretLineEnd) X(CaretPageTop) \
    X(CaretPageBottom) X(PageUp) X(PageDown) X(ScrollUp) X(ScrollDown) X(ScrollUpKeepCaret)              \
    X(ScrollDownKeepCaret) X(CenterCaretLine) X(SelectLeft) X(SelectUp) X(SelectDown) X(SelectLineStart) \
    X(SelectLineEnd) X(SelectPageUp) X(SelectPageDown) X(SelectPageTop) X(SelectPageBottom)              \
    X(BlockSelectPageUp) X(BlockSelectPageDown) X(BlockSelectPageTop) X(BlockSelectPageBottom)           \
    X(MoveLineUp) X(MoveLineDown) X(DeleteSelection) X(GoToLineDialog) X(CancelMouseSelection)           \
    X(InsertCodeTemplate) X(CutToClipboard) X(CopyToClipboard) X(PasteFromClipboard)

// Commands of the text model (TCustomMemoSource.<name>); the bookmark ones take a number.
#define VORLAN_SOURCE_KEY_COMMANDS(X)                                                                      \
    X(CaretLeft) X(CaretRight) X(CaretUp) X(CaretDown) X(WordLeft) X(WordRight) X(JumpToLineStart)         \
    X(JumpToLineEnd) X(JumpToTextStart) X(JumpToTextEnd) X(SelectCharLeft) X(SelectCharRight)              \
    X(SelectLineUp) X(SelectLineDown) X(SelectWordLeft) X(SelectWordRight) X(SelectToLineStart)            \
    X(SelectToLineEnd) X(SelectToTextStart) X(SelectToTextEnd) X(BlockSelectCharLeft)                      \
    X(BlockSelectCharRight) X(BlockSelectLineUp) X(BlockSelectLineDown) X(BlockSelectWordLeft)             \
    X(BlockSelectWordRight) X(BlockSelectToLineStart) X(BlockSelectToLineEnd) X(BlockSelectToTextStart)    \
    X(BlockSelectToTextEnd) X(StartStreamSelection) X(StartBlockSelection) X(ClearSelection)               \
    X(MarkSelectionStart) X(MarkSelectionEnd) X(JumpToSelectionStart) X(JumpToSelectionEnd) X(SelectLine)  \
    X(SelectWord) X(SelectAll) X(CopyBlockToCaret) X(MoveBlock) X(BackSpace) X(DeleteChar) X(DeleteLine)   \
    X(DeleteToLineStart) X(DeleteToLineEnd) X(DeleteWordLeft) X(DeleteToNextWord) X(DeleteWordRight)       \
    X(NewLine) X(InsertLineBreak) X(Tab) X(BackTab) X(IndentBlock) X(UnindentBlock) X(QuoteBlock)          \
    X(UpperCaseBlock) X(LowerCaseBlock) X(ToggleCaseBlock) X(UpperCaseWord) X(LowerCaseWord)               \
    X(CapitaliseWord) X(ToggleOverwriteMode) X(InsertGuid) X(Undo) X(Redo) X(ToggleBookmark)               \
    X(GotoBookmark) X(JumpToMatchingBracket) X(JumpToClosingBracket) X(JumpToOpeningBracket)               \
    X(ToggleCaseSensitive) X(ToggleRegularExpr) X(ShowSearchDialog) X(ShowReplaceDialog)

// None is the empty command of a prefix key; NoOperation consumes the key and does nothing.
enum class TKeyCommand : uint16_t {
    None,
    NoOperation,
#define VORLAN_X(name) name,
    VORLAN_CONTROL_KEY_COMMANDS(VORLAN_X)
#undef VORLAN_X
#define VORLAN_X(name) Src##name,
    VORLAN_SOURCE_KEY_COMMANDS(VORLAN_X)
#undef VORLAN_X
    Count_
};

// "CaretUp", "TCustomMemoSource.CaretUp", "NoOperation", "" for None.
std::string_view KeyCommandName(TKeyCommand command);
// A command of the text model (runs on the control's effective model).
bool IsSourceCommand(TKeyCommand command);

// Prefix states: 0 is the ordinary state; a binding active in kAllStates applies in every one.
inline constexpr uint8_t kOrdinaryState = 0;
inline constexpr uint8_t kAllStates = 255;

// One binding: key and exact modifier set, in a prefix state, to a command; NextState is
// the prefix state after the binding ran (non-zero for a prefix key).
struct TKeyData {
    uint16_t Key = 0;
    TShiftState Shift;
    uint8_t ActiveState = kOrdinaryState;
    uint8_t NextState = kOrdinaryState;
    TKeyCommand Command = TKeyCommand::None;
    int Param = 0;  // the bookmark number of the bookmark commands
    bool IsPrefix() const { return NextState != kOrdinaryState && Command == TKeyCommand::None; }
};

// The binding list in the order of adding. Find walks from the last entry to the first,
// so a later binding hides an earlier one for the same key, modifiers and state.
class TKeyList {
public:
    void Add(uint16_t key, TShiftState shift, TKeyCommand command, int param, uint8_t activeState, uint8_t nextState);
    // In the ordinary state (active 0, next 0) and in every state (active 255, next 0).
    void AddOrdinary(uint16_t key, TShiftState shift, TKeyCommand command, int param = 0) {
        Add(key, shift, command, param, kOrdinaryState, kOrdinaryState);
    }
    void AddForAllStates(uint16_t key, TShiftState shift, TKeyCommand command, int param = 0) {
        Add(key, shift, command, param, kAllStates, kOrdinaryState);
    }
    // A prefix key: an empty command that leads from `activeState` to `nextState`.
    void AddPrefix(uint16_t key, TShiftState shift, uint8_t nextState, uint8_t activeState = kOrdinaryState) {
        Add(key, shift, TKeyCommand::None, 0, activeState, nextState);
    }
    const TKeyData* Find(uint16_t key, TShiftState shift, uint8_t state) const;
    // A mode state (a marking mode, a repeat state) lasts over many keys: unlike a prefix
    // it does not claim keys it has no binding for, so main-window shortcuts still work.
    void MarkModeState(uint8_t state) { modeStates_[state] = true; }
    bool IsModeState(uint8_t state) const { return modeStates_[state]; }
    void Clear();
    int Count() const { return static_cast<int>(items_.size()); }
    const TKeyData& operator[](int index) const { return items_.at(static_cast<size_t>(index)); }

private:
    std::vector<TKeyData> items_;
    std::array<bool, 256> modeStates_{};
    // The last answer, for the same key, modifiers and state; dropped on every change.
    struct Cache {
        uint16_t key;
        TShiftState shift;
        uint8_t state;
        int index;  // -1: no binding
    };
    mutable std::optional<Cache> cache_;
};

class TKeyRouter;

// A key-mapping scheme fills a router's binding list.
using TKeyMappingSetup = std::function<void(TKeyRouter&)>;

// The process-wide scheme registry: (control class, scheme name) -> set-up. A scheme
// registered for a class serves every class derived from it (the router's class chain).
// Registering a name again for the same class replaces its set-up.
void RegisterKeyMapping(const std::string& controlClass, const std::string& name, TKeyMappingSetup setup);
std::vector<std::string> KeyMappingNames(const std::string& controlClass);

enum class TKeyDownResult {
    NotHandled,  // no binding: the key continues to the default processing (and may type)
    Consumed,    // a binding ran; nothing else may see the key
    LeftToForm   // Enter or Tab the control does not want: the form handles it
};

// The key handling of the control's base class: binding list, prefix state, scheme.
class TKeyRouter {
public:
    // `classChain`: the control's class and its base classes, most derived first. The
    // list starts with the "Default" scheme.
    explicit TKeyRouter(std::vector<std::string> classChain = {"TCustomDCMemo"});

    const std::string& KeyMapping() const { return keyMapping_; }
    // A new name installs that scheme, an unknown one the Default scheme; the same name
    // again changes nothing.
    void SetKeyMapping(const std::string& name);
    // Clears the list and runs the current scheme's set-up (needed whenever the control's
    // effective text model changes).
    void RebuildBindings();
    TKeyList& Bindings() { return bindings_; }
    const TKeyList& Bindings() const { return bindings_; }

    bool WantTabs = false;
    bool WantReturns = true;
    bool OemConvert = false;

    int PrefixState() const { return state_; }
    bool PrefixPending() const { return state_ != kOrdinaryState; }
    // The current state is a mode (see TKeyList::MarkModeState), not a pending prefix.
    bool InModeState() const { return state_ != kOrdinaryState && bindings_.IsModeState(state_); }
    void ResetPrefix() { state_ = kOrdinaryState; }

    // Key-down handling; runs the command of the binding found through OnExecute.
    // Modifier keys pressed alone leave the prefix state as it is.
    TKeyDownResult KeyDown(TKeyStroke stroke);
    // What KeyDown would do with the key now, without doing it.
    bool WouldConsume(TKeyStroke stroke) const;
    // Whether the control takes the key before main-window shortcuts: every key while a
    // prefix is pending, a prefix key, and a bound key pressed with Alt (in a mode state
    // only keys bound there or in the ordinary state count).
    bool ShouldOverrideShortcut(TKeyStroke stroke) const;
    // The character handling after a key that no binding consumed: the character to type
    // (converted to the OEM code page with OemConvert), nothing while a prefix is pending.
    std::optional<unsigned char> CharacterToType(unsigned char c) const;

    // Runs a binding's command (the control dispatches; text-model commands go to the
    // effective model).
    std::function<void(const TKeyData&)> OnExecute;
    // The key that types a character on the current keyboard layout, for schemes that
    // bind "Ctrl + the key that types [". Default: the US layout.
    std::function<uint16_t(char)> KeyForCharacter;
    uint16_t KeyFor(char c) const;

private:
    // The binding KeyDown would run, and the prefix state it would look in.
    const TKeyData* Resolve(TKeyStroke stroke, bool& leftToForm) const;

    std::vector<std::string> classChain_;
    std::string keyMapping_;
    TKeyList bindings_;
    uint8_t state_ = kOrdinaryState;
};

// The control's typed-character operation on its effective model: inserts `c` at the
// caret as one change of kind 5 (replacing the selection where the model's options say
// so, overwriting in overwrite mode). Answers false, doing nothing, while a prefix is
// pending or for a character outside 32..126 and 128..255.
bool TypeChar(TCustomMemoSource& source, unsigned char c, int prefixState = kOrdinaryState);
// One typed character that the code page writes as several bytes (its "&#...;"
// reference): inserted the same way as TypeChar, as one insertion and one undo step.
bool TypeCharacterText(TCustomMemoSource& source, const std::string& text, int prefixState = kOrdinaryState);
bool IsTypeableChar(unsigned char c);

// Runs a text-model command on `source`; false for a command that is not the model's.
bool RunSourceCommand(TCustomMemoSource& source, TKeyCommand command, int param);

} // namespace editor
