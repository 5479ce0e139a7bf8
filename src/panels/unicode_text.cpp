/*
 * Converts both ways by handing the text to one library routine.
 */
#include "panels/unicode_text.h"

#include "documents/general_routines.h"
#include "platform/ansi_text.h"

namespace panels {

std::u16string EditorTextToUnicode(std::string_view text) { return documents::DecodeNumericEntitiesToWide(text); }

AnsiString UnicodeTextToEditor(std::u16string_view text) {
    // Without a NUL, nul is npos and everything is kept.
    const size_t nul = text.find(u'\0');
    return platform::Utf16ToAnsi(text.substr(0, nul));
}

} // namespace panels
