/*
 * Maps the given file names to open, modified documents, asks once about the whole group and then
 * saves each of them by its list index.
 */
#include "app/document_closing.h"

#include <algorithm>

#include "documents/message_hooks.h"

namespace app {

using documents::AskQuestion;
using documents::Txt;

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
    // The save stands left of && so that it runs even after an earlier one failed; swapped, the
    // first failure would leave the remaining documents unsaved.
    for (int index : modified) all = list.SaveDocument(index) && all;
    return all;
}

} // namespace app
