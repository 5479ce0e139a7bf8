#include "panels/multi_clip.h"

#include "foundation/global_options.h"
#include "language/lang_text.h"

namespace panels {

TMultiClip& MultiClip() {
    static TMultiClip ring;
    return ring;
}

bool TMultiClip::AddText(const AnsiString& text) {
    if (text.empty()) return false;
    for (int i = Count() - 1; i >= 0; --i)
        if (entries_[static_cast<size_t>(i)] == text) entries_.erase(entries_.begin() + i);
    entries_.push_back(text);
    // One entry per addition: a lowered capacity shrinks the ring a step at a time.
    if (Count() > foundation::MultiClipCount) entries_.erase(entries_.begin());
    return true;
}

void TMultiClip::MoveToNewest(int index) {
    if (index < 0 || index >= Count() - 1) return;
    AnsiString text = entries_[static_cast<size_t>(index)];
    entries_.erase(entries_.begin() + index);
    entries_.push_back(std::move(text));
}

AnsiString TMultiClip::GetClipText(int index) const {
    if (index < 0 || index >= Count()) return {};
    return entries_[static_cast<size_t>(index)];
}

AnsiString TMultiClip::GetClipLines(int index, int maxLines) const {
    if (index < 0 || index >= Count()) return {};
    const std::vector<AnsiString> lines = language::SplitLines(entries_[static_cast<size_t>(index)]);
    AnsiString out;
    for (int i = 0; i < static_cast<int>(lines.size()) && i < maxLines; ++i) out += "\r\n" + lines[static_cast<size_t>(i)];
    if (static_cast<int>(lines.size()) > maxLines) out += "\r\n...";
    return out;
}

AnsiString TMultiClip::GetMenuCaption(int index, int maxLength) const {
    if (index < 0 || index >= Count()) return {};
    AnsiString text = entries_[static_cast<size_t>(index)];
    if (static_cast<int>(text.size()) > maxLength - 3) text = text.substr(0, static_cast<size_t>(std::max(0, maxLength - 3))) + "...";
    for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", at)) text.erase(at, 2);
    return text;
}

bool TMultiClip::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

} // namespace panels
