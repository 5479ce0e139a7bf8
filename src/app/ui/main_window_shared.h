// What the main window's files share (TMainFormx): the document list, UTF-8 captions and the paths
// of the file dialogs.
#pragma once

#include <string>

#include <QFileDialog>
#include <QString>
#include <QStringList>

#include "documents/file_objects.h"
#include "platform/ansi_text.h"
#include "platform/ui/modal_runner.h"

namespace app {

inline documents::TFileObjects& Docs() {
    return documents::FileObjects();
}

inline QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A document path as the file dialogs show it, and back.
inline QString PathToQ(const std::string& ansi) {
    return platform::AnsiToQStringDecodingRefs(ansi);
}

inline std::string PathFromQ(const QString& path) {
    return platform::NativeToAnsiPath(path.toStdString());
}

// The selected files of a file dialog run through the modal runner.
inline QStringList RunFileDialog(QFileDialog& dialog) {
    if (platform::RunModal(dialog) != QDialog::Accepted) return {};
    return dialog.selectedFiles();
}

} // namespace app
