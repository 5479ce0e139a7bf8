// The OPTION children of a SELECT that the visual view re-edits, handed to the tag's editor
// for the length of the edit.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"

namespace documents {

using foundation::AnsiString;

struct TDomOption {
    AnsiString Text;   // the option's inner text
    AnsiString Value;  // its VALUE attribute
};

// EditTagText for an element of the visual view whose OPTION children are `options`.
bool EditDesignViewTagText(const AnsiString& tagText, const std::vector<TDomOption>& options, AnsiString& replacement);
// While EditDesignViewTagText runs: the element's options; null otherwise.
const std::vector<TDomOption>* DesignViewOptions();

} // namespace documents
