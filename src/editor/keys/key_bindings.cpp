// The binding list and its lookup, the scheme registry, the key router's handling of
// key-down, shortcut and character events, typed characters and text-model commands.
#include "editor/keys/key_bindings.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "editor/keys/key_schemes.h"
#include "editor/model/memo_source.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

// Turns key strokes into editor commands and typed characters into edits of a memo source. A setup
// looked up by control class and mapping name fills the router's binding list; a key-down searches
// that list, moves the router's state and passes the binding on to OnExecute. The state carries
// prefixes and modes from one key to the next: it selects the bindings that can answer, and a
// pending prefix holds back typed characters. The typing and command functions at the end work on
// the source alone and learn of the router only through the state number passed to them.
constexpr std::array<std::string_view, static_cast<size_t>(TKeyCommand::Count_)> kCommandNames = {
    "", "NoOperation",
#define VORLAN_X(name) #name,
    VORLAN_CONTROL_KEY_COMMANDS(VORLAN_X)
#undef VORLAN_X
#define VORLAN_X(name) "TCustomMemoSource." #name,
    VORLAN_SOURCE_KEY_COMMANDS(VORLAN_X)
#undef VORLAN_X
};

// Folds only A to Z, so bytes from 128 up must match exactly. The four-iterator std::equal also
// compares lengths, so a name never matches a mere prefix of another.
bool SameNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

// An entry is identified by its class, compared exactly, and its name, compared without regard to
// ASCII case.
struct SchemeEntry {
    std::string controlClass;
    std::string name;
    TKeyMappingSetup setup;
};

// A function-local static is built on first use, so schemes can be registered during static
// initialisation whatever the order of the source files.
std::vector<SchemeEntry>& Schemes() {
    static std::vector<SchemeEntry> schemes;
    return schemes;
}

// The class loop is the outer one, so the earliest class in the chain wins over later ones
// whatever the order of registration. The result points into the registry vector and is good only
// until another entry is added; a setup run through it must therefore not register new schemes.
const TKeyMappingSetup* FindScheme(const std::vector<std::string>& classChain, std::string_view name) {
    for (const std::string& cls : classChain)
        for (const SchemeEntry& e : Schemes())
            if (e.controlClass == cls && SameNoCase(e.name, name)) return &e.setup;
    return nullptr;
}

// The OEM code page that Windows pairs with an ANSI page.
int OemCodePageFor(int ansiPage) {
    switch (ansiPage) {
    case 1250: return 852;
    case 1251: return 866;
    case 1252: return 850;
    case 1253: return 737;
    case 1254: return 857;
    case 1255: return 862;
    case 1256: return 720;
    case 1257: return 775;
    // 0 means no pairing is known; AnsiToOem then keeps every byte as it is.
    default: return 0;
    }
}

// ANSI byte -> OEM byte for the program's ANSI page; a character the OEM page lacks
// becomes '?'. Built once per page.
unsigned char AnsiToOem(unsigned char c) {
    // The lock covers both the search and the building of a table, since the map is shared by all
    // callers.
    static std::mutex lock;
    static std::map<int, std::array<unsigned char, 256>> tables;
    const platform::CodePage& ansi = platform::AnsiCodePageTable();
    std::lock_guard guard(lock);
    auto it = tables.find(ansi.Number());
    if (it == tables.end()) {
        std::array<unsigned char, 256> table{};
        // Starts as the identity, which bytes 0 to 127 keep. The upper half keeps it too when
        // there is no paired page or iconv cannot open the conversion, and that table is cached
        // like any other.
        for (int b = 0; b < 256; ++b) table[static_cast<size_t>(b)] = static_cast<unsigned char>(b);
        if (const int oem = OemCodePageFor(ansi.Number())) {
            const std::string to = "CP" + std::to_string(oem);
            iconv_t cd = iconv_open(to.c_str(), ansi.IconvName());
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                // Each upper byte is converted alone with room for one output byte. With ANSI page
                // 1252 and OEM page 850, for example, 0xE9 (e acute) becomes 0x82.
                for (int b = 128; b < 256; ++b) {
                    char in = static_cast<char>(b);
                    char out = '?';
                    char* inPtr = &in;
                    char* outPtr = &out;
                    size_t inLeft = 1, outLeft = 1;
                    // Resets the conversion state, so that a failed byte cannot affect the next
                    // one.
                    iconv(cd, nullptr, nullptr, nullptr, nullptr);
                    // An error covers both a character missing from the OEM page and one that does
                    // not fit the single output byte.
                    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) out = '?';
                    table[static_cast<size_t>(b)] = static_cast<unsigned char>(out);
                }
                iconv_close(cd);
            }
        }
        it = tables.emplace(ansi.Number(), table).first;
    }
    return it->second[c];
}

} // namespace

// The table is indexed by the enum's value, so the macro lists that build it must follow the order
// of TKeyCommand. A value outside the table gives an empty view.
std::string_view KeyCommandName(TKeyCommand command) {
    const auto i = static_cast<size_t>(command);
    return i < kCommandNames.size() ? kCommandNames[i] : std::string_view();
}

// Works by position in the enum: source commands must stay in one run after PasteFromClipboard, up
// to Count_. A control command placed in that run would be taken for a source command.
bool IsSourceCommand(TKeyCommand command) {
    return command > TKeyCommand::PasteFromClipboard && command < TKeyCommand::Count_;
}

// ---- binding list

void TKeyList::Add(uint16_t key, TShiftState shift, TKeyCommand command, int param, uint8_t activeState,
                   uint8_t nextState) {
    items_.push_back({key, shift, activeState, nextState, command, param});
    // A new binding may hide the cached answer, or answer a key cached as unbound.
    cache_.reset();
}

void TKeyList::Clear() {
    items_.clear();
    // Mode marks go with the bindings, so a setup that uses modes has to mark them again.
    modeStates_.fill(false);
    cache_.reset();
}

// Walks from the newest binding back, so a later Add overrides an earlier one for the same stroke.
// An any-state binding has no lower rank than one for the exact state: whichever was added last
// wins. The pointer leads into the list and must not be kept across Add or Clear.
const TKeyData* TKeyList::Find(uint16_t key, TShiftState shift, uint8_t state) const {
    // The cache holds the answer of the walk for exactly this key, modifiers and state: an
    // any-state binding found in a prefix state must not answer for the ordinary state,
    // where a later binding may hide it.
    if (cache_ && cache_->key == key && cache_->shift == shift && cache_->state == state)
        return cache_->index < 0 ? nullptr : &items_[static_cast<size_t>(cache_->index)];
    int found = -1;
    for (int i = Count() - 1; i >= 0; --i) {
        const TKeyData& d = items_[static_cast<size_t>(i)];
        if (d.Key == key && d.Shift == shift && (d.ActiveState == state || d.ActiveState == kAllStates)) {
            found = i;
            break;
        }
    }
    // Misses are cached too, as index -1, so asking again about an unbound key does not repeat the
    // walk.
    cache_ = Cache{key, shift, state, found};
    return found < 0 ? nullptr : &items_[static_cast<size_t>(found)];
}

// ---- scheme registry

void RegisterKeyMapping(const std::string& controlClass, const std::string& name, TKeyMappingSetup setup) {
    for (SchemeEntry& e : Schemes()) {
        if (e.controlClass == controlClass && SameNoCase(e.name, name)) {
            // Registering a known name replaces its setup in place, keeping the first spelling and
            // position. Routers that already ran the old setup keep its bindings until they
            // rebuild.
            e.setup = std::move(setup);
            return;
        }
    }
    Schemes().push_back({controlClass, name, std::move(setup)});
}

// Lists names in order of registration for this exact class only; unlike FindScheme, it does not
// follow a class chain.
std::vector<std::string> KeyMappingNames(const std::string& controlClass) {
    std::vector<std::string> names;
    for (const SchemeEntry& e : Schemes())
        if (e.controlClass == controlClass) names.push_back(e.name);
    return names;
}

// ---- router

TKeyRouter::TKeyRouter(std::vector<std::string> classChain) : classChain_(std::move(classChain)) {
    // This call does the first build of the list, so keyMapping_ must not already hold "Default"
    // here, or the early return in SetKeyMapping would skip it.
    SetKeyMapping("Default");
}

void TKeyRouter::SetKeyMapping(const std::string& name) {
    // The same name does nothing, even if its setup was registered anew since; RebuildBindings
    // picks that up. The comparison is exact, so a change of case alone causes a rebuild.
    if (name == keyMapping_) return;
    keyMapping_ = name;
    RebuildBindings();
}

void TKeyRouter::RebuildBindings() {
    bindings_.Clear();
    state_ = kOrdinaryState;  // state numbers belong to the list they were made by
    // Tries the chosen name, then "Default" along the same class chain, then the built-in setup.
    // An unknown name stays in keyMapping_, so a later rebuild finds it once it is registered.
    if (const TKeyMappingSetup* setup = FindScheme(classChain_, keyMapping_)) (*setup)(*this);
    else if (const TKeyMappingSetup* fallback = FindScheme(classChain_, "Default")) (*fallback)(*this);
    else SetupDefaultKeyMapping(*this);
}

uint16_t TKeyRouter::KeyFor(char c) const { return KeyForCharacter ? KeyForCharacter(c) : UsLayoutKeyForCharacter(c); }

// Finds the binding for a stroke without moving the state, so that queries and KeyDown share the
// same rules. A null result means unbound unless leftToForm is set, in which case the form should
// have the key.
const TKeyData* TKeyRouter::Resolve(TKeyStroke stroke, bool& leftToForm) const {
    leftToForm = false;
    if (stroke.Key == 0 || IsModifierKey(stroke.Key)) return nullptr;
    TShiftState shift = stroke.Shift;
    if ((stroke.Key == VK_RETURN && !WantReturns) || (stroke.Key == VK_TAB && !WantTabs)) {
        // Ctrl+Enter and Ctrl+Tab act as plain Enter and Tab; without Ctrl the form acts.
        if (!shift.Has(ssCtrl)) {
            leftToForm = true;
            return nullptr;
        }
        // Drops all modifiers, not just Ctrl: Ctrl+Shift+Enter is looked up as plain Enter as
        // well.
        shift = {};
    }
    const TKeyData* found = bindings_.Find(stroke.Key, shift, state_);
    // A key that ends a prefix unbound is handled again as in the ordinary state.
    if (!found && state_ != kOrdinaryState) found = bindings_.Find(stroke.Key, shift, kOrdinaryState);
    return found;
}

TKeyDownResult TKeyRouter::KeyDown(TKeyStroke stroke) {
    // Modifier keys return before the state is touched; otherwise pressing Ctrl or Shift for the
    // second stroke of a sequence would cancel its prefix.
    if (stroke.Key == 0 || IsModifierKey(stroke.Key)) return TKeyDownResult::NotHandled;
    bool leftToForm = false;
    const TKeyData* found = Resolve(stroke, leftToForm);
    if (leftToForm) return TKeyDownResult::LeftToForm;
    if (!found) {
        // An unbound key ends the pending prefix or mode.
        state_ = kOrdinaryState;
        return TKeyDownResult::NotHandled;
    }
    const TKeyData binding = *found;  // the command may rebuild the list
    // The state moves before the command runs, so a failing command leaves no prefix behind.
    state_ = binding.NextState;
    // A binding with the command None only moves the state, as the first stroke of a sequence
    // does, and still consumes the key.
    if (binding.Command != TKeyCommand::None && OnExecute) OnExecute(binding);
    return TKeyDownResult::Consumed;
}

bool TKeyRouter::WouldConsume(TKeyStroke stroke) const {
    bool leftToForm = false;
    return Resolve(stroke, leftToForm) != nullptr;
}

// Tells whether the control claims a stroke ahead of a shortcut. Within a prefix that is not a
// mode, any non-modifier key is claimed, bound or not, because it finishes the sequence.
bool TKeyRouter::ShouldOverrideShortcut(TKeyStroke stroke) const {
    if (stroke.Key == 0 || IsModifierKey(stroke.Key)) return false;
    if (PrefixPending()) {
        if (!InModeState()) return true;
        // A key the mode itself binds stays in the control.
        const TKeyData* inMode = bindings_.Find(stroke.Key, stroke.Shift, state_);
        // An any-state binding does not count as the mode's own; such a stroke goes on to the
        // general test below.
        if (inMode && inMode->ActiveState == state_) return true;
    }
    bool leftToForm = false;
    const TKeyData* found = Resolve(stroke, leftToForm);
    if (!found) return false;
    // Outside those cases a bound key is claimed only if it leads to a non-ordinary state or has
    // Alt held. A binding such as Ctrl+C that returns to the ordinary state is not claimed.
    return found->NextState != kOrdinaryState || stroke.Shift.Has(ssAlt);
}

std::optional<unsigned char> TKeyRouter::CharacterToType(unsigned char c) const {
    // The character belonging to a stroke inside a sequence must not end up in the text.
    if (PrefixPending()) return std::nullopt;
    return OemConvert ? AnsiToOem(c) : c;
}

// ---- typed characters and text-model commands

bool IsTypeableChar(unsigned char c) { return (c >= 32 && c <= 126) || c >= 128; }

// Returns false, with nothing changed, for a control character or a non-ordinary state. True means
// the character was handled, even if InsertAtCaret refused it.
bool TypeChar(TCustomMemoSource& source, unsigned char c, int prefixState) {
    if (prefixState != kOrdinaryState || !IsTypeableChar(c)) return false;
    TMemoTransaction change(source, ckInsertAtCaret);
    const bool overwrite = TCustomMemoSource::GetOverwriteMode();
    std::optional<TRect> keptRect;
    // Read before the edits and put back at the end, so a persistent selection keeps its
    // coordinates while text is overtyped.
    if (source.HasOption(soPersistentBlocks) && overwrite) keptRect = source.GetSelectionRect();
    source.DeleteSelectionIfOverwrite();
    if (overwrite) source.DeleteAtCaret(1);
    if (source.InsertAtCaret(std::string(1, static_cast<char>(c)))) {
        source.CaretRight();
        // A reference typed out ("&#128512;") is text as typed, not the character: also one
        // that the typed character completes inside (a '&' typed back, a digit put in).
        if (c < 128 && c != ' ' && source.ReferenceTypedHook) {
            const int line = source.GetCaretLine();
            const std::string& stored = source.LineStore().RawRef(line);
            // The caret counts display columns, while the scan below indexes the stored line, so
            // the column is converted first.
            const int end = source.DisplayToStoredColumn(stored, source.GetCaretColumn());
            // The typed character lies just before the caret; the clamp keeps -1 from wrapping to
            // a huge index.
            const size_t typed = static_cast<size_t>(std::max(end - 1, 0));
            // Looks at the typed position and up to 15 before it. When the ';' of "&#128512;" is
            // typed, typed is 8 and the '&' is found at k = 0.
            for (size_t k = typed + 1; k-- > 0 && typed - k < 16;) {
                if (stored[k] != '&') continue;
                const int length = CharacterReferenceAt(stored, k);
                // The reference must reach past the typed character. A length of 9 from 0 covers
                // index 8, but in "&lt;x" the length 4 does not cover the x at index 4, so the
                // hook is not called.
                if (length > 0 && k + static_cast<size_t>(length) > typed)
                    source.ReferenceTypedHook(source, line, source.StoredToDisplayColumn(stored, static_cast<int>(k)));
                // Only the nearest '&' counts. Leaving here also means that `stored`, a reference
                // into the line store, is not read again after a hook that may change the line.
                break;
            }
        }
    }
    if (keptRect) source.SetSelectionRect(*keptRect);
    else if (!source.HasOption(soPersistentBlocks) && !source.HasOption(soOverwriteBlocks)) source.ClearSelection();
    return true;
}

// Enters a character whose text takes several bytes; a single byte goes through TypeChar. Longer
// text is not checked by IsTypeableChar and does not reach the reference hook.
bool TypeCharacterText(TCustomMemoSource& source, const std::string& text, int prefixState) {
    if (text.size() == 1) return TypeChar(source, static_cast<unsigned char>(text[0]), prefixState);
    if (prefixState != kOrdinaryState || text.empty()) return false;
    TMemoTransaction change(source, ckInsertAtCaret);
    const bool overwrite = TCustomMemoSource::GetOverwriteMode();
    std::optional<TRect> keptRect;
    if (source.HasOption(soPersistentBlocks) && overwrite) keptRect = source.GetSelectionRect();
    source.DeleteSelectionIfOverwrite();
    // The whole text stands for one character, so only one is overwritten however long the text
    // is.
    if (overwrite) source.DeleteAtCaret(1);
    // Taken after the deletions, which can move the caret. From X = 10, a text of 7 bytes leaves
    // the caret at 17.
    const TPoint at = source.GetCaretPoint();
    if (source.InsertAtCaret(text)) source.SetCaretPos(at.X + static_cast<int>(text.size()), at.Y);
    if (keptRect) source.SetSelectionRect(*keptRect);
    else if (!source.HasOption(soPersistentBlocks) && !source.HasOption(soOverwriteBlocks)) source.ClearSelection();
    return true;
}

// Returns true once a command has been dispatched, whether or not it changed anything, and false
// for one this function does not know.
bool RunSourceCommand(TCustomMemoSource& s, TKeyCommand command, int param) {
    using C = TKeyCommand;
    using M = void (TCustomMemoSource::*)();
    // Holds the commands whose methods take no argument and return nothing. A new command of that
    // kind needs an entry here as well as its name in the macro list, otherwise it is reported as
    // unknown.
    static const std::map<C, M> plain = {
        {C::SrcCaretLeft, &TCustomMemoSource::CaretLeft}, {C::SrcCaretRight, &TCustomMemoSource::CaretRight},
        {C::SrcCaretUp, &TCustomMemoSource::CaretUp}, {C::SrcCaretDown, &TCustomMemoSource::CaretDown},
        {C::SrcWordLeft, &TCustomMemoSource::WordLeft}, {C::SrcWordRight, &TCustomMemoSource::WordRight},
        {C::SrcJumpToLineStart, &TCustomMemoSource::JumpToLineStart},
        {C::SrcJumpToLineEnd, &TCustomMemoSource::JumpToLineEnd},
        {C::SrcJumpToTextStart, &TCustomMemoSource::JumpToTextStart},
        {C::SrcJumpToTextEnd, &TCustomMemoSource::JumpToTextEnd},
        {C::SrcSelectCharLeft, &TCustomMemoSource::SelectCharLeft},
        {C::SrcSelectCharRight, &TCustomMemoSource::SelectCharRight},
        {C::SrcSelectLineUp, &TCustomMemoSource::SelectLineUp},
        {C::SrcSelectLineDown, &TCustomMemoSource::SelectLineDown},
        {C::SrcSelectWordLeft, &TCustomMemoSource::SelectWordLeft},
        {C::SrcSelectWordRight, &TCustomMemoSource::SelectWordRight},
        {C::SrcSelectToLineStart, &TCustomMemoSource::SelectToLineStart},
        {C::SrcSelectToLineEnd, &TCustomMemoSource::SelectToLineEnd},
        {C::SrcSelectToTextStart, &TCustomMemoSource::SelectToTextStart},
        {C::SrcSelectToTextEnd, &TCustomMemoSource::SelectToTextEnd},
        {C::SrcBlockSelectCharLeft, &TCustomMemoSource::BlockSelectCharLeft},
        {C::SrcBlockSelectCharRight, &TCustomMemoSource::BlockSelectCharRight},
        {C::SrcBlockSelectLineUp, &TCustomMemoSource::BlockSelectLineUp},
        {C::SrcBlockSelectLineDown, &TCustomMemoSource::BlockSelectLineDown},
        {C::SrcBlockSelectWordLeft, &TCustomMemoSource::BlockSelectWordLeft},
        {C::SrcBlockSelectWordRight, &TCustomMemoSource::BlockSelectWordRight},
        {C::SrcBlockSelectToLineStart, &TCustomMemoSource::BlockSelectToLineStart},
        {C::SrcBlockSelectToLineEnd, &TCustomMemoSource::BlockSelectToLineEnd},
        {C::SrcBlockSelectToTextStart, &TCustomMemoSource::BlockSelectToTextStart},
        {C::SrcBlockSelectToTextEnd, &TCustomMemoSource::BlockSelectToTextEnd},
        {C::SrcStartStreamSelection, &TCustomMemoSource::StartStreamSelection},
        {C::SrcStartBlockSelection, &TCustomMemoSource::StartBlockSelection},
        {C::SrcClearSelection, &TCustomMemoSource::ClearSelection},
        {C::SrcMarkSelectionStart, &TCustomMemoSource::MarkSelectionStart},
        {C::SrcMarkSelectionEnd, &TCustomMemoSource::MarkSelectionEnd},
        {C::SrcJumpToSelectionStart, &TCustomMemoSource::JumpToSelectionStart},
        {C::SrcJumpToSelectionEnd, &TCustomMemoSource::JumpToSelectionEnd},
        {C::SrcSelectLine, &TCustomMemoSource::SelectLine},
        {C::SrcSelectWord, &TCustomMemoSource::SelectWord},
        {C::SrcSelectAll, &TCustomMemoSource::SelectAll},
        {C::SrcCopyBlockToCaret, &TCustomMemoSource::CopyBlockToCaret},
        {C::SrcBackSpace, &TCustomMemoSource::BackSpace},
        {C::SrcDeleteChar, &TCustomMemoSource::DeleteChar},
        {C::SrcDeleteLine, &TCustomMemoSource::DeleteLine},
        {C::SrcDeleteToLineStart, &TCustomMemoSource::DeleteToLineStart},
        {C::SrcDeleteToLineEnd, &TCustomMemoSource::DeleteToLineEnd},
        {C::SrcDeleteWordLeft, &TCustomMemoSource::DeleteWordLeft},
        {C::SrcDeleteToNextWord, &TCustomMemoSource::DeleteToNextWord},
        {C::SrcDeleteWordRight, &TCustomMemoSource::DeleteWordRight},
        {C::SrcNewLine, &TCustomMemoSource::NewLine},
        {C::SrcInsertLineBreak, &TCustomMemoSource::InsertLineBreak},
        {C::SrcTab, &TCustomMemoSource::Tab},
        {C::SrcBackTab, &TCustomMemoSource::BackTab},
        {C::SrcIndentBlock, &TCustomMemoSource::IndentBlock},
        {C::SrcUnindentBlock, &TCustomMemoSource::UnindentBlock},
        {C::SrcQuoteBlock, &TCustomMemoSource::QuoteBlock},
        {C::SrcUpperCaseBlock, &TCustomMemoSource::UpperCaseBlock},
        {C::SrcLowerCaseBlock, &TCustomMemoSource::LowerCaseBlock},
        {C::SrcToggleCaseBlock, &TCustomMemoSource::ToggleCaseBlock},
        {C::SrcUpperCaseWord, &TCustomMemoSource::UpperCaseWord},
        {C::SrcLowerCaseWord, &TCustomMemoSource::LowerCaseWord},
        {C::SrcCapitaliseWord, &TCustomMemoSource::CapitaliseWord},
        {C::SrcToggleOverwriteMode, &TCustomMemoSource::ToggleOverwriteMode},
        {C::SrcInsertGuid, &TCustomMemoSource::InsertGuid},
        {C::SrcUndo, &TCustomMemoSource::Undo},
        {C::SrcRedo, &TCustomMemoSource::Redo},
        {C::SrcToggleCaseSensitive, &TCustomMemoSource::ToggleCaseSensitive},
        {C::SrcToggleRegularExpr, &TCustomMemoSource::ToggleRegularExpr},
        {C::SrcShowSearchDialog, &TCustomMemoSource::ShowSearchDialog},
        {C::SrcShowReplaceDialog, &TCustomMemoSource::ShowReplaceDialog},
        {C::SrcJumpToMatchingBracket, &TCustomMemoSource::JumpToMatchingBracket},
        {C::SrcJumpToClosingBracket, &TCustomMemoSource::JumpToClosingBracket},
        {C::SrcJumpToOpeningBracket, &TCustomMemoSource::JumpToOpeningBracket},
    };
    // These commands do not fit the table's method type: MoveBlock returns a value, and the
    // bookmark calls need the binding's parameter.
    switch (command) {
    case C::SrcMoveBlock:
        s.MoveBlock();  // its answer is not used
        return true;
    case C::SrcToggleBookmark:
        s.ToggleBookmark(param);
        return true;
    case C::SrcGotoBookmark:
        s.GotoBookmark(param);
        return true;
    default:
        break;
    }
    const auto it = plain.find(command);
    if (it == plain.end()) return false;
    (s.*(it->second))();
    return true;
}

} // namespace editor
