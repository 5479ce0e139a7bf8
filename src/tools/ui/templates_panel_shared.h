// What the templates panel's files share (TMacroCodeFrame): the tree items' data roles, the
// text conversions and the path an item stands for.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTreeWidgetItem>

#include "foundation/ansi_string.h"
#include "platform/ansi_text.h"

namespace tools::ui {

constexpr int kPathRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;  // 0 folder, 1 template, 2 page-template file
constexpr int kLevelRole = Qt::UserRole + 2;
constexpr int kPanelBlockTextRole = Qt::UserRole;

inline QString Q(const AnsiString& s) { return platform::AnsiToQString(s); }
inline QString U(const char* utf8) { return QString::fromUtf8(utf8); }
inline AnsiString A(const QString& s) { return platform::QStringToAnsi(s); }
inline AnsiString Ansi(const char* utf8) { return platform::Utf8ToAnsi(utf8); }

inline AnsiString PathOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kPathRole).toByteArray().toStdString() : AnsiString();
}

} // namespace tools::ui
