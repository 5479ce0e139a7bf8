#include "app/ui/editor_activity.h"

#include <map>

namespace app {

bool InspectorEditing = false;

namespace {

std::map<int, std::function<void()>>& Listeners() {
    static std::map<int, std::function<void()>> listeners;
    return listeners;
}

} // namespace

int AddEditorActivityListener(std::function<void()> listener) {
    static int next = 0;
    Listeners()[++next] = std::move(listener);
    return next;
}

void RemoveEditorActivityListener(int id) { Listeners().erase(id); }

void NotifyEditorActivity() {
    if (InspectorEditing) return;
    // A listener may remove itself while being told.
    const auto copy = Listeners();
    for (const auto& [id, listener] : copy)
        if (listener) listener();
}

} // namespace app
