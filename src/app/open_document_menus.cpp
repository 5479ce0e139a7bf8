#include "app/open_document_menus.h"

#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "foundation/global_options.h"
#include "foundation/remote_url.h"

namespace app {

bool IsOtherTypeDocument(const AnsiString& fileName) {
    if (fileName == documents::kUntitledName || (!fileName.empty() && fileName.back() == '/')) return false;
    return !documents::MatchesExtensionList(documents::ExtractFileExtOf(fileName), foundation::HTML_Files_Filter);
}

std::vector<TOpenDocumentItem> OpenDocumentItems(const documents::TFileObjects& list, bool otherTypes) {
    std::vector<TOpenDocumentItem> items;
    for (int i = 0; i < list.GetCount(); ++i) {
        const AnsiString name = list.GetFileName(i);
        if (IsOtherTypeDocument(name) != otherTypes) continue;
        TOpenDocumentItem item;
        item.index = i;
        item.caption = list.GetDisplayName(i);
        item.remote = foundation::IsRemotePath(name);
        item.hint = item.remote ? foundation::NormalizeRemoteUrl(name, false) : name;
        item.modified = list.IsModified(i);
        item.current = i == list.GetActiveIndex();
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace app
