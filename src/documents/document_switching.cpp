// Making a document current, and switching by tab order or by last-used order.
#include <algorithm>
#include <chrono>

#include "documents/document_ui.h"
#include "documents/file_objects.h"
#include "foundation/global_options.h"

namespace documents {

// Makes one document current and steps through the open ones, by tab order or by most recent use.
// Usage steps walk a snapshot of document indexes with a position shared by both directions; it is
// built on the first step and kept until dropped. Since it holds indexes, it fits only the list it
// was built from.
FileObjectsHooks ListHooks();

namespace {

// Counts days, with the time as the fraction: 43200 seconds after the clock's epoch gives 25569.5.
double NowAsDays()
{
    using namespace std::chrono;
    return 25569.0 + duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
}

} // namespace

void TFileObjects::SelectDocumentEx(int index, bool usageSwitch)
{
    // -1 means no document: the caption is cleared and the documentSelected hook is not called.
    if (index == -1) {
        current_ = -1;
        SetMainWindowCaption("");
        UpdatePreviewSettingsCheck(*this);
        UpdateStatusBar(*this);
        NotifyListChanged();
        return;
    }
    // Other invalid indexes leave the current document as it was.
    if (!GetDocument(index))
        return;
    current_ = index;
    // A spelling check asked for while the document stood behind others is made now.
    if (TFileObject* doc = GetDocument(index); doc->SpellRecheckPending && doc->MemoSource) {
        doc->MemoSource->ResetLineStates();
        doc->SpellRecheckPending = false;
    }
    if (const FileObjectsHooks hooks = ListHooks(); hooks.documentSelected)
        hooks.documentSelected(current_);
    SetMainWindowCaption(GetWindowCaption(index));
    // Stepping by usage leaves the time alone, or documents merely passed on the way would rank as
    // recently used in the next order.
    if (!usageSwitch)
        GetDocument(index)->LastUsed = NowAsDays();
    UpdatePreviewSettingsCheck(*this);
    NotifyListChanged();
    UpdateStatusBar(*this);
    UpdateReadOnly(index);
    if (const FileObjectsHooks hooks = ListHooks(); foundation::ChangeDirChangingDocNew && hooks.followPath) {
        const AnsiString& name = GetDocument(index)->FileName;
        if (!name.empty() && name != kUntitledName)
            hooks.followPath(name);
    }
}

void TFileObjects::SelectNextDocument(bool tabOrder)
{
    if (tabOrder || !foundation::IntelligentDocumentSwitching) {
        if (GetCount() < 2)
            return;
        const int active = GetActiveIndex();
        // Wraps round: with three documents, index 2 leads to 0.
        SelectDocument(active + 1 >= GetCount() ? 0 : active + 1);
        return;
    }
    if (UsageOrder.empty())
        BuildUsageOrder();
    if (UsageOrder.empty())
        return;
    // A fresh order has the active document at 0, so the first step goes to 1, the one used before
    // it.
    UsagePos = UsagePos + 1 >= static_cast<int>(UsageOrder.size()) ? 0 : UsagePos + 1;
    SelectDocumentEx(UsageOrder[static_cast<size_t>(UsagePos)], true);
}

void TFileObjects::SelectPrevDocument(bool tabOrder)
{
    if (tabOrder || !foundation::IntelligentDocumentSwitching) {
        if (GetCount() < 2)
            return;
        const int active = GetActiveIndex();
        SelectDocument(active <= 0 ? GetCount() - 1 : active - 1);
        return;
    }
    if (UsageOrder.empty())
        BuildUsageOrder();
    if (UsageOrder.empty())
        return;
    // From a fresh order this wraps to the end, the document unused for longest.
    UsagePos = UsagePos <= 0 ? static_cast<int>(UsageOrder.size()) - 1 : UsagePos - 1;
    SelectDocumentEx(UsageOrder[static_cast<size_t>(UsagePos)], true);
}

void TFileObjects::BuildUsageOrder()
{
    DropUsageOrder();
    const int active = GetActiveIndex();
    for (int i = 0; i < GetCount(); ++i)
        if (i != active)
            UsageOrder.push_back(i);
    std::stable_sort(UsageOrder.begin(), UsageOrder.end(),
                     [this](int a, int b) { return GetDocument(a)->LastUsed > GetDocument(b)->LastUsed; });
    // The active document leads whatever its time. With 2 active and times 5, 9 and 7 for
    // documents 0, 1 and 3, the order is 2, 1, 3, 0.
    if (active >= 0)
        UsageOrder.insert(UsageOrder.begin(), active);
    UsagePos = 0;
}

void TFileObjects::DropUsageOrder()
{
    // An empty order is what makes the next usage step build a new one.
    UsageOrder.clear();
    UsagePos = -1;
}

} // namespace documents
