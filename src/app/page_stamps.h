// The page stamps that saving applies: the creation-date META tag gets the time of the
// save, and the generator META tags become one tag naming this program.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/dates.h"

namespace documents {
struct TTextChange;
}

namespace app {

using foundation::AnsiString;

// How the stamped tags are written for the document being saved: letter case of the tag
// and attribute names (the tag object's case modes) and the XML empty-tag form.
struct TStampForm {
    uint8_t caseMode = 1;  // 0 upper, 1 lower, 2 as written
    bool xml = false;
};

// Puts the UTC time of `local` into the first creation-date META tag; false when the text
// has none. `changes`, when given, receives the change made (see documents::TTextChange).
bool UpdateCreationDateMeta(AnsiString& text, const TStampForm& form, foundation::DateTime local,
                            std::vector<documents::TTextChange>* changes = nullptr);
// Replaces the first generator-like META tag by the program's own and deletes the others;
// true when the text changed. `changes`, when given, receives each change in order.
bool StampGeneratorMeta(AnsiString& text, const TStampForm& form, std::vector<documents::TTextChange>* changes = nullptr);
// Deletes every generator and authoring-tool META tag; true when there was one.
bool StripGeneratorMeta(AnsiString& text);

// The form of the current document's tags.
TStampForm ActiveDocumentStampForm();
foundation::DateTime LocalNow();
// Both stamps as the document list's META update on save (by Update_Date and
// Update_Generator).
std::function<bool(AnsiString&, std::vector<documents::TTextChange>&)> PageStampHook();

} // namespace app
