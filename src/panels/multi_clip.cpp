// The multi-clipboard ring (TMultiClip) and the insertion of its entries.
#include "panels/multi_clip.h"

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/insertion.h"
#include "editor/model/edit_step.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"
#include "foundation/global_options.h"
#include "language/lang_text.h"

namespace panels {

TMultiClip& MultiClip() {
    static TMultiClip ring;
    return ring;
}

bool TMultiClip::AddText(const AnsiString& text, const platform::ClipboardMarks& marks) {
    return AddText(std::make_shared<const platform::ClipboardText>(platform::ClipboardText{text, marks}));
}

bool TMultiClip::AddText(std::shared_ptr<const platform::ClipboardText> clip) {
    if (!clip || clip->text.empty()) return false;
    // The same letters with other references as text are another text.
    for (int i = Count() - 1; i >= 0; --i) {
        const platform::ClipboardText& entry = *entries_[static_cast<size_t>(i)];
        if (entry.text == clip->text && entry.marks.literals == clip->marks.literals) entries_.erase(entries_.begin() + i);
    }
    entries_.push_back(std::move(clip));
    // One entry per addition: a lowered capacity shrinks the ring a step at a time.
    if (Count() > foundation::MultiClipCount) entries_.erase(entries_.begin());
    return true;
}

void TMultiClip::MoveToNewest(int index) {
    if (index < 0 || index >= Count() - 1) return;
    auto entry = std::move(entries_[static_cast<size_t>(index)]);
    entries_.erase(entries_.begin() + index);
    entries_.push_back(std::move(entry));
}

AnsiString TMultiClip::GetClipText(int index) const {
    if (index < 0 || index >= Count()) return {};
    return entries_[static_cast<size_t>(index)]->text;
}

platform::ClipboardMarks TMultiClip::GetClipMarks(int index) const {
    if (index < 0 || index >= Count()) return {};
    return entries_[static_cast<size_t>(index)]->marks;
}

AnsiString TMultiClip::GetClipLines(int index, int maxLines) const {
    if (index < 0 || index >= Count()) return {};
    const std::vector<AnsiString> lines = language::SplitLines(entries_[static_cast<size_t>(index)]->text);
    AnsiString out;
    for (int i = 0; i < static_cast<int>(lines.size()) && i < maxLines; ++i) out += "\r\n" + lines[static_cast<size_t>(i)];
    if (static_cast<int>(lines.size()) > maxLines) out += "\r\n...";
    return out;
}

AnsiString TMultiClip::GetMenuCaption(int index, int maxLength) const {
    if (index < 0 || index >= Count()) return {};
    AnsiString text = entries_[static_cast<size_t>(index)]->text;
    if (static_cast<int>(text.size()) > maxLength - 3) text = text.substr(0, static_cast<size_t>(std::max(0, maxLength - 3))) + "...";
    for (size_t at = text.find("\r\n"); at != AnsiString::npos; at = text.find("\r\n", at)) text.erase(at, 2);
    return text;
}

bool TMultiClip::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    entries_.erase(entries_.begin() + index);
    return true;
}

bool InsertClipIntoActiveDoc(int index) {
    const TMultiClip& ring = MultiClip();
    if (index < 0 || index >= ring.Count()) return false;
    documents::TFileObjects& list = documents::FileObjects();
    documents::TFileObject* doc = list.GetDocument(list.GetActiveIndex());
    if (!doc || !doc->MemoSource) return false;
    const AnsiString text = ring.GetClipText(index);
    const platform::ClipboardMarks marks = ring.GetClipMarks(index);
    // An entry's references are known as text or as characters even when none is text: put
    // over a selection of the same text, each takes the entry's kind.
    if (doc->IsVisualMode() || (marks.literals.empty() && marks.breakKinds.empty() && text.find("&#") == AnsiString::npos)) {
        documents::InsertIntoActiveDoc(text, {});
        return true;
    }
    // As the plain insertion, with the marks put back on what went in.
    editor::TCustomMemoSource& model = *doc->MemoSource;
    {
        editor::TEditStep step(model);
        if (model.HasSelection()) model.DeleteSelection();
        model.ClearSelection();
        editor::InsertMarkedText(model, text, marks);
        model.ClearSelection();
    }
    documents::SetRememberedPair(text, {});
    return true;
}

} // namespace panels
