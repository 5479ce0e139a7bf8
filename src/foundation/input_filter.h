// The key filter of the single-line input dialog: which typed characters the edit keeps.
#pragma once

namespace foundation {

struct TInputFilter {
    bool decimalInput = false;   // with numericInput: "." allowed
    bool numericInput = false;   // digits and "-" only
    bool allowWildcard = false;  // with fileNameInput: "*" allowed
    bool fileNameInput = false;  // no characters a file name cannot hold
};

enum class TKeyVerdict { CloseOk, Keep, Drop };

// What happens to one typed character (a UTF-16 unit). Pasted text is not filtered.
TKeyVerdict FilterTypedChar(const TInputFilter& filter, char16_t ch);

} // namespace foundation
