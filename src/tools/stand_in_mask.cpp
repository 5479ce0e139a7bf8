// TStandInMask: stand-ins hidden as words while a text tool reads the text.
#include "tools/stand_in_mask.h"

#include <array>
#include <cctype>

#include "editor/model/memo_source.h"
#include "foundation/str_search.h"
#include "platform/code_pages.h"

namespace tools {

namespace {

// A byte no reader takes for punctuation, a blank or a letter of another case.
bool NeutralByte(unsigned char b) {
    return b >= 0x80 && b != 0xA0 && b != 0xAD && foundation::UpCaseChar(static_cast<char>(b)) == static_cast<char>(b) &&
           foundation::LowCaseChar(static_cast<char>(b)) == static_cast<char>(b);
}

} // namespace

bool PickUnusedNeutralBytes(std::string_view text, char (&picked)[2]) {
    std::array<bool, 256> used{};
    for (const char c : text) used[static_cast<unsigned char>(c)] = true;
    // Bytes the page leaves undefined first: a text seldom holds them.
    const platform::CodePage& page = platform::AnsiCodePageTable();
    int count = 0;
    for (const bool undefinedOnly : {true, false})
        for (int b = 0x80; b < 0x100 && count < 2; ++b) {
            const auto byte = static_cast<unsigned char>(b);
            if (used[byte] || !NeutralByte(byte) || (undefinedOnly && page.IsMapped(byte))) continue;
            used[byte] = true;
            picked[count++] = static_cast<char>(byte);
        }
    return count == 2;
}

TStandInMask::TStandInMask(AnsiString& text) {
    if (text.find("&#") == AnsiString::npos) return;
    char picked[2] = {0, 0};
    if (!PickUnusedNeutralBytes(text, picked)) return;  // a text holding every such byte is read as it is
    bool any = false;
    for (size_t at = text.find("&#"); at != AnsiString::npos; at = text.find("&#", at + 1)) {
        const int length = editor::CharacterReferenceAt(text, at);
        if (length <= 0) continue;
        text[at] = text[at + 1] = picked[0];
        text[at + static_cast<size_t>(length) - 1] = picked[1];
        any = true;
        at += static_cast<size_t>(length) - 1;
    }
    if (!any) return;
    open_ = picked[0];
    close_ = picked[1];
}

void TStandInMask::Restore(AnsiString& text) const {
    if (!Active()) return;
    for (size_t at = text.find(open_); at != AnsiString::npos; at = text.find(open_, at + 1)) {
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
