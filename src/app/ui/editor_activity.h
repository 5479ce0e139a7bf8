// What the docked panels that follow the caret learn of the editors: every caret move,
// edit and document switch, except the edits a panel makes itself (they set
// InspectorEditing around them so that a panel does not refresh under its own write).
#pragma once

#include <functional>

namespace app {

int AddEditorActivityListener(std::function<void()> listener);
void RemoveEditorActivityListener(int id);
void NotifyEditorActivity();

// Set while an inspector writes into the document.
extern bool InspectorEditing;

} // namespace app
