// What the files of the find, replace and go-to dialog (TIdzDoEDlg) share: UTF-8 captions and
// the 8-bit texts of the search boxes.
#pragma once

#include <string>

#include <QString>

#include "platform/ansi_text.h"

namespace documents {

inline QString Q(const char* utf8) { return QString::fromUtf8(utf8); }
inline std::string Ansi(const QString& text) { return platform::QStringToAnsi(text); }
inline QString FromAnsi(const std::string& text) { return platform::AnsiToQStringDecodingRefs(text); }

} // namespace documents
