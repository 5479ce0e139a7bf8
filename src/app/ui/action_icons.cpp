#include "app/ui/action_icons.h"

#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace app {

void UseActionIconTheme() {
    // Some platform plug-ins (offscreen, minimal) search only the resources; the icon
    // themes are installed in the data folders.
    QStringList paths = QIcon::themeSearchPaths();
    bool added = false;
    for (const QString& dir :
         QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, "icons", QStandardPaths::LocateDirectory)) {
        if (paths.contains(dir)) continue;
        paths << dir;
        added = true;
    }
    if (added) QIcon::setThemeSearchPaths(paths);
    if (!QIcon::hasThemeIcon("document-new")) QIcon::setThemeName("Adwaita");
}

QIcon ActionIcon(const char* iconName) {
    if (!iconName || !*iconName) return {};
    UseActionIconTheme();
    return QIcon::fromTheme(QString::fromUtf8(iconName));
}

} // namespace app
