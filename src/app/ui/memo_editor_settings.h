// The code boxes of the dialogs look and read like the main editor: the scheme's colouring,
// the editor's font, background and selection colours and its tab width.
#pragma once

#include "foundation/ansi_string.h"

class QPlainTextEdit;

namespace editor {
class TSyntaxParser;
}

namespace app {

// The scheme of a dialog's code box: "currentdoc" names the active document's scheme (the
// default scheme when no document is open); another name its own scheme, or the default
// scheme when there is none of that name; empty the default scheme.
editor::TSyntaxParser* MemoSchemeParser(const foundation::AnsiString& schemeName);

// Dresses the box with the editor's settings and colours its text with the scheme; run
// again when the look changes.
void ApplyEditorSettingsToMemo(QPlainTextEdit* memo, const foundation::AnsiString& schemeName);

// Dresses again every box dressed above that still exists, each with its own scheme: after
// a change of look or of the editor's font and colours.
void RedressEditorMemos();

} // namespace app
