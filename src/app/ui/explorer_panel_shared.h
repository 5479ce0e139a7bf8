// What the explorer's files share (TExplorer_Frame): paths between views and file system, its texts
// in the interface language, the warning box.
#pragma once

#include <QString>

#include <initializer_list>

#include "app/interface_language.h"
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

// A text of the panel in the interface language.
inline QString TrQ(const char* utf8) { return TrText("TExplorer_Frame", utf8); }

// The same as program text, its %1, %2... replaced by program text (names
// and paths stay as they are, also when they hold a '%').
inline AnsiString Tr(const char* utf8, std::initializer_list<AnsiString> args = {}) {
    const AnsiString text = platform::QStringToAnsi(TrQ(utf8));
    AnsiString out;
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t n = i + 1 < text.size() ? static_cast<size_t>(text[i + 1] - '0') : 0;
        if (text[i] == '%' && n >= 1 && n <= args.size()) {
            out += *(args.begin() + (n - 1));
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

inline void Warn(const char* text, std::initializer_list<AnsiString> args = {}) {
    documents::ShowMessage(documents::TMessageKind::Warning, Tr("Uwaga!"), Tr(text, args));
}

} // namespace app
