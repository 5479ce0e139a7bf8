// TStandInMask: stand-ins hidden as words while a text tool reads the text.
#include "tools/stand_in_mask.h"

#include <array>
#include <cctype>

#include "editor/model/literal_mask.h"
#include "editor/model/memo_source.h"
#include "foundation/str_search.h"
#include "platform/code_pages.h"

namespace tools {

TStandInMask::TStandInMask(AnsiString& text) {
    if (text.find("&#") == AnsiString::npos) return;
    char picked[2] = {0, 0};
    // Both bytes must be absent from the text, or Restore could not tell a mask from the text's
    // own bytes.
    if (!editor::PickUnusedNeutralBytes(text, picked)) return;  // a text holding every such byte is read as it is
    bool any = false;
    for (size_t at = text.find("&#"); at != AnsiString::npos; at = text.find("&#", at + 1)) {
        const int length = editor::CharacterReferenceAt(text, at);
        if (length <= 0) continue;
        text[at] = text[at + 1] = picked[0];
        text[at + static_cast<size_t>(length) - 1] = picked[1];
        any = true;
        // Moves to the closing byte, so the search goes on right after it: a reference of length 6
        // at 10 gets its marks at 10, 11 and 15, and the search resumes at 16.
        at += static_cast<size_t>(length) - 1;
    }
    if (!any) return;
    open_ = picked[0];
    close_ = picked[1];
}

void TStandInMask::Restore(AnsiString& text) const {
    if (!Active()) return;
    for (size_t at = text.find(open_); at != AnsiString::npos; at = text.find(open_, at + 1)) {
        // Only the full shape is turned back: two opening bytes, at least one letter or digit,
        // then the closing byte. A mask that the tool cut or split stays as it is.
        if (at + 1 >= text.size() || text[at + 1] != open_) continue;
        size_t end = at + 2;
        while (end < text.size() && std::isalnum(static_cast<unsigned char>(text[end]))) ++end;
        if (end >= text.size() || text[end] != close_ || end == at + 2) continue;
        text[at] = '&';
        text[at + 1] = '#';
        text[end] = ';';
        at = end;
    }
}

AnsiString TStandInMask::Restored(std::string_view text) const {
    AnsiString out(text);
    Restore(out);
    return out;
}

} // namespace tools
