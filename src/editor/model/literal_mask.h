// TLiteralMask: the references a text holds as text ("&#20013;" written by the author) hidden
// from a command that rewrites the text, which reads them as words of their own, and found
// again in its result, so that what is text stays text wherever the command puts it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace editor {

// Two bytes above 0x7F that `text` does not hold and no reader takes for punctuation, a
// blank or a letter of another case (those the code page leaves undefined first); false when
// the text holds every such byte.
bool PickUnusedNeutralBytes(std::string_view text, char (&picked)[2]);

// How the references are hidden: as bytes no reader takes for punctuation (the text stays
// as long), or as ASCII words, for a text that leaves the program (Tidy reads it encoded).
enum class TLiteralForm { Bytes, Ascii };

class TLiteralMask {
public:
    // Hides the references at `offsets` (ascending) of `text` in place.
    TLiteralMask(std::string& text, const std::vector<size_t>& offsets, TLiteralForm form = TLiteralForm::Bytes);

    // Whether any reference was hidden (none are where the text holds none, or where it
    // holds every byte that could hide them).
    bool Active() const { return !word_.empty() || open_ != 0; }

    // Puts the references back in `text`; answers where they stand, ascending.
    std::vector<size_t> Restore(std::string& text) const;

private:
    char open_ = 0, close_ = 0;
    std::string word_;
    std::vector<std::string> refs_;
};

} // namespace editor
