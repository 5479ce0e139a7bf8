// What the files of the settings dialogs (TSettingsDlg and the others) share: program texts, the row data, menu buttons.
#pragma once

#include <QMenu>
#include <QString>
#include <QToolButton>

#include "platform/ansi_text.h"
#include "settings/ui/definition_editor_widgets.h"

namespace settings::ui {

inline AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

constexpr int kRowData = Qt::UserRole;

inline QToolButton* MenuButton(QWidget* parent, const char* name, const QString& caption, QMenu* menu) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setMenu(menu);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace settings::ui
