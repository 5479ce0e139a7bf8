// A small RTF reader for importing formatted text: it walks groups and control words,
// reads the font and colour tables, skips destinations it does not show (pictures,
// style sheets, document information, "\*" groups...), decodes \'xx by the font's or the
// document's code page and \uN with its \ucN fallback, and reports the text as runs of
// equal formatting, line breaks and tabs as runs of their own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "editor/syntax/syntax_scheme.h"

namespace editor {

// Text in the program's ANSI code page (characters outside it as "&#N;"), "\r\n" for a
// line break or "\t" for a tab; the run's font with its colour; the background or -1.
using TRtfRunHandler = std::function<void(const std::string& text, const TFont& font, TColor back)>;

class TRtfReader {
public:
    // Whether the data starts as RTF does ("{\rtf", blanks allowed before it).
    static bool CanImport(std::string_view data);

    // Reads `data`, reporting runs to `onRun`. Properties the data does not give (no font
    // table, no size) come from `base`. False, with Error set, when the data is not RTF or
    // nests groups deeper than any real document does; the runs read so far were reported.
    bool Read(std::string_view data, const TFont& base, const TRtfRunHandler& onRun);

    std::string Error;
    // Deeper nesting than this is refused.
    static constexpr int kMaxDepth = 1000;
};

} // namespace editor
