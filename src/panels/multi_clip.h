// The multi-clipboard ring: the texts the user last put on the clipboard through the
// program, newest last, without doubles or empty texts, at most Editor/MultiClipCount of
// them. It lives for the run and is never saved.
#pragma once

#include <memory>
#include <vector>

#include "foundation/ansi_string.h"
#include "platform/clipboard.h"

namespace panels {

using foundation::AnsiString;

class TMultiClip {
public:
    // Adds a text as the newest entry (an equal older one goes); false for an empty text.
    // Past the capacity the oldest entry goes. The marks say which references of the text
    // are text and the kind of each break: the entry goes in again as it came.
    bool AddText(const AnsiString& text, const platform::ClipboardMarks& marks = {});
    // The same for a text the clipboard holds, shared with it rather than copied.
    bool AddText(std::shared_ptr<const platform::ClipboardText> clip);
    void MoveToNewest(int index);
    int Count() const { return static_cast<int>(entries_.size()); }
    AnsiString GetClipText(int index) const;
    platform::ClipboardMarks GetClipMarks(int index) const;
    // The first lines of an entry, each after a CR LF; "..." on a line of its own when more follow.
    AnsiString GetClipLines(int index, int maxLines) const;
    // The entry cut to `maxLength` characters with "..." and without line breaks.
    AnsiString GetMenuCaption(int index, int maxLength) const;
    bool Delete(int index);
    void Clear() { entries_.clear(); }

private:
    std::vector<std::shared_ptr<const platform::ClipboardText>> entries_;
};

// The program's one ring.
TMultiClip& MultiClip();

// Puts the entry into the current document in place of its selection, its references that
// were text kept as text and its breaks of their kinds, as one undo step (a document in the
// visual view gets the plain text). False without a document or entry.
bool InsertClipIntoActiveDoc(int index);

} // namespace panels
