// Key-mapping schemes: the shared layers of bindings and the "Default" scheme built from them.
#pragma once

#include "editor/keys/key_bindings.h"

namespace editor {

// The class the editor unit registers its schemes for; derived controls inherit them.
inline constexpr const char* kMemoControlClass = "TCustomDCMemo";

// Prefix states of the layers: Ctrl+K (block and bookmark commands), Ctrl+Q (quick
// moves), Ctrl+O (the extras' Ctrl+O sequences).
inline constexpr uint8_t kCtrlKState = 1;
inline constexpr uint8_t kCtrlQState = 2;
inline constexpr uint8_t kCtrlOState = 3;
// "Brief": Alt+J (jump to a bookmark), the stream- and block-marking modes and the state
// after Home or End (a second press goes to the start or end of the text).
inline constexpr uint8_t kAltJState = 4;
inline constexpr uint8_t kStreamMarkState = 5;
inline constexpr uint8_t kBlockMarkState = 6;
inline constexpr uint8_t kHomeEndState = 7;
// "Epsilon": the Ctrl+X commands.
inline constexpr uint8_t kCtrlXState = 8;

// The shared layers; each appends its bindings in its fixed order. Later bindings hide
// earlier ones, so the order in which a scheme appends the layers decides conflicts.
void AddEditingLayer(TKeyList& list);
void AddBlockLayer(TKeyList& list);
void AddSelectionLayer(TKeyList& list);
void AddQuickLayer(TKeyList& list);
void AddBookmarkLayer(TKeyList& list);
// `bracketKey`: the key that types "[" on the current layout.
void AddExtrasLayer(TKeyList& list, uint16_t bracketKey);

// "Default": its own bindings, then the extras, editing, selection, block, bookmark and
// quick layers.
void SetupDefaultKeyMapping(TKeyRouter& router);
// "Classic": its own WordStar-like Ctrl keys, then the extras, editing, selection, block,
// quick and bookmark layers.
void SetupClassicKeyMapping(TKeyRouter& router);
// "Brief": a first group of its own, the editing and selection layers, then its marking
// modes and the Home/End repeat state.
void SetupBriefKeyMapping(TKeyRouter& router);
// "Epsilon": Emacs-like keys, then the editing, selection and bookmark layers.
void SetupEpsilonKeyMapping(TKeyRouter& router);
// "Visual Studio": its own keys, then the editing, selection, block, bookmark and quick
// layers (no extras).
void SetupVisualStudioKeyMapping(TKeyRouter& router);

// Registers the editor's schemes for kMemoControlClass (called once at start-up; calling
// it again changes nothing).
void RegisterMemoKeyMappings();

} // namespace editor
