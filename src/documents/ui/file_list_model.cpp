// The file lists' model: the toolkit's size column ("9 bajty") replaced by the program's own.
#include "documents/ui/file_list_model.h"

#include <QCoreApplication>

#include "documents/file_utilities.h"
#include "foundation/escaping.h"
#include "platform/ansi_text.h"

namespace documents::ui {

QString ByteCountInWords(std::int64_t bytes) {
    const AnsiString form = foundation::SelectPluralForm(bytes, "%1 bajt", "%1 bajty", "%1 bajtów");
    return QCoreApplication::translate("Vorlan", form.c_str()).arg(static_cast<qlonglong>(bytes));
}

QString FileListSize(std::int64_t bytes) {
    if (bytes > 512) return platform::AnsiToQString(FormatFileSize(bytes, false));
    return ByteCountInWords(bytes);
}

QVariant TFileListModel::data(const QModelIndex& index, int role) const {
    if (role == Qt::DisplayRole && index.column() == 1 && index.isValid()) {
        const QFileInfo info = fileInfo(index);
        // Folders, and entries the toolkit has no size for, keep what it shows.
        if (info.isFile()) return FileListSize(info.size());
    }
    return QFileSystemModel::data(index, role);
}

} // namespace documents::ui
