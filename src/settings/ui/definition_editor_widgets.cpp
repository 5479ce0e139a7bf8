#include "settings/ui/definition_editor_widgets.h"

#include <QLineEdit>
#include <QToolButton>

#include "platform/ansi_text.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

QToolButton* EditorTool(QWidget* parent, const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(Q(text));
    b->setToolTip(Q(hint));
    return b;
}

QLineEdit* EditorLineEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

std::string FillMessage(std::string message, const foundation::AnsiString& value) {
    const size_t at = message.find("%s");
    if (at != std::string::npos) message.replace(at, 2, platform::AnsiToQString(value).toStdString());
    return message;
}

foundation::AnsiString AnsiOf(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

} // namespace settings::ui
