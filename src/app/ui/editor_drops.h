// Items of the side panels' lists dragged into the editor: each list registers what a drop
// of its current item does; the caret already stands at the drop point when it runs.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace app {

// An empty `drop` removes the source.
void SetEditorDropSource(QWidget* source, std::function<void()> drop);
bool IsEditorDropSource(const QObject* source);
// Runs the source's drop; false when it is none.
bool RunEditorDrop(const QObject* source);

} // namespace app
