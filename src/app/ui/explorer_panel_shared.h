// What the explorer's files share (TExplorer_Frame): paths between views and file system, the warning box.
#pragma once

#include <QString>

#include "documents/message_hooks.h"
#include "foundation/files.h"
#include "platform/ansi_text.h"

namespace app {

inline QString ToQ(const AnsiString& path) { return QString::fromStdString(platform::AnsiToNativePath(path)); }
inline AnsiString FromQ(const QString& path) { return platform::NativeToAnsiPath(path.toStdString()); }

inline AnsiString NameOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? path : path.substr(slash + 1);
}

inline AnsiString WithSlash(AnsiString folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

inline bool IsFolder(const AnsiString& path) { return foundation::DirExistsSafe(path); }

inline void Warn(const char* text, const AnsiString& detail = {}) {
    documents::ShowMessage(documents::TMessageKind::Warning, documents::Txt("Uwaga!"), documents::Txt(text) + detail);
}

} // namespace app
