// Moving the selected row of a list view one place up or down; each row keeps its own
// data (user roles) as it moves.
#pragma once

class QTreeWidget;

namespace app {

// False (nothing changed) without a selected row or when it is already first (last).
bool MoveListItemUp(QTreeWidget* list);
bool MoveListItemDown(QTreeWidget* list);

} // namespace app
