/*
 * Registers a factory under the name TBT_Navigator that builds an empty QTreeWidget, parented to
 * the widget it is given and named TNavigator_Frame.
 */
#include "fake_panel/fake_panel.h"

#include <QTreeWidget>

#include "app/ui/tool_windows.h"

namespace fake_panel {

void RegisterNavigatorPanel() {
    app::TPanelFactory factory;
    factory.create = [](QWidget* parent) -> QWidget* {
        auto* tree = new QTreeWidget(parent);
        tree->setObjectName("TNavigator_Frame");
        return tree;
    };
    app::RegisterPanel("TBT_Navigator", std::move(factory));
}

} // namespace fake_panel
