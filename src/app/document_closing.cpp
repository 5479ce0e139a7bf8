#include "app/document_closing.h"

#include <algorithm>

#include "documents/message_hooks.h"

namespace app {

using documents::AskQuestion;
using documents::Txt;

namespace {

enum class TCloseResult { Closed, Cancelled, Kept };

TCloseResult Close(documents::TFileObjects& list, int index, bool force) {
    if (index < 0 || index >= list.GetCount()) return TCloseResult::Kept;
    // A new document nobody typed into is closed without a question.
    const bool blankUntitled = list.GetFileName(index) == documents::kUntitledName && list.GetText(index).empty();
    if (!force && !blankUntitled && list.IsModified(index)) {
        list.SelectDocument(index);
        AnsiString question = Txt("Zawartość \"%s\" zmieniła się!\r\n\r\nCzy chcesz zapisać zmiany?");
        question.replace(question.find("%s"), 2, list.GetDisplayName(index));
        const int answer = AskQuestion(Txt("Pytanie"), question, documents::kAskYesNoCancel);
        if (answer != documents::mrYes && answer != documents::mrNo) return TCloseResult::Cancelled;
        if (answer == documents::mrYes && !list.SaveDocument(index)) return TCloseResult::Kept;
    }
    const int active = list.GetActiveIndex();
    if (!list.RemoveDocument(index)) return TCloseResult::Kept;
    const int count = list.GetCount();
    int next = -1;
    if (count > 0) {
        next = active;
        if (active == index || active < 0)
            next = std::min(index, count - 1);
        else if (active > index)
            next = active - 1;
    }
    list.SelectDocument(next);
    list.NotifyListChanged();
    return TCloseResult::Closed;
}

} // namespace

bool CloseDocument(documents::TFileObjects& list, int index, bool force) {
    return Close(list, index, force) == TCloseResult::Closed;
}

bool CloseAllDocuments(documents::TFileObjects& list) {
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        if (Close(list, i, false) == TCloseResult::Cancelled) return false;
    }
    return list.GetCount() == 0;
}

bool SaveModifiedDocumentsFirst(documents::TFileObjects& list, const std::vector<AnsiString>& fileNames) {
    std::vector<int> modified;
    AnsiString names;
    for (const AnsiString& name : fileNames) {
        const int index = list.IndexOfFile(name);
        if (index < 0 || !list.IsModified(index)) continue;
        if (std::find(modified.begin(), modified.end(), index) != modified.end()) continue;
        modified.push_back(index);
        names += "\r\n" + list.GetFileName(index);
    }
    if (modified.empty()) return true;
    const AnsiString question =
        Txt("Następujące pliki muszą zostać zapisane przez rozpoczęciem tej operacji. Czy chcesz zapisać je teraz?") + names;
    if (AskQuestion("", question, documents::kAskYesNo) != documents::mrYes) return false;
    bool all = true;
    for (int index : modified) all = list.SaveDocument(index) && all;
    return all;
}

} // namespace app
