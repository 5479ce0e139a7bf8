// What the files of TFRM_SettingsToolB share: the row data, command captions, caseless rows, buttons, questions.
#pragma once

#include <string>
#include <string_view>

#include <QAction>
#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <QTreeWidget>

#include "app/action_list.h"
#include "app/ui/main_window.h"
#include "foundation/ui/task_dialog.h"
#include "settings/ui/definition_editor_widgets.h"
#include "settings/ui/settings_pages.h"

namespace settings::ui {

constexpr int kRole = Qt::UserRole;
constexpr const char* kNotApplicable = "<nie dotyczy>";

// The caption a command shows in the lists (bookmarks by their hints: their captions are
// bare numbers).
inline QString CommandCaption(app::TMainFormx& window, const std::string& name) {
    QAction* a = window.Action(name);
    if (!a) return {};
    const app::TActionDef* def = app::FindActionDef(name);
    if (def && std::string_view(def->category) == "Bookmarks") return a->statusTip();
    QString text = a->text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// Rows compared without letter case.
class TCaselessItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        return text(column).toUpper() < other.text(column).toUpper();
    }
};

inline QPushButton* Button(QWidget* parent, QBoxLayout* into, const char* name, const char* caption, const char* hint = nullptr) {
    auto* b = new QPushButton(Q(caption), parent);
    b->setObjectName(name);
    b->setToolTip(Q(hint ? hint : caption));
    b->setAutoDefault(false);
    into->addWidget(b);
    return b;
}

inline bool Ask(QWidget* owner, const char* text) {
    foundation::TBoxOwnerScope scope(owner);
    return foundation::AskQuestionDlg("", text, foundation::kAskYesNo) == 1;
}

} // namespace settings::ui
