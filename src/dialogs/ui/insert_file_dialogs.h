// The tag dialogs that a file reference dropped or inserted into a page goes through.
#pragma once

class QWidget;

namespace dialogs::ui {

void InstallInsertFileDialogs(QWidget* owner);
void UninstallInsertFileDialogs();

} // namespace dialogs::ui
