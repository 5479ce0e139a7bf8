// TFileListModel: the file-system model of the program's file lists (the explorer, the image
// browser), its size column counted in words as the program counts.
#pragma once

#include <cstdint>

#include <QFileSystemModel>

namespace documents::ui {

// A file's size as the file lists show it, in the interface language: up to 512 bytes in
// words with the count rule ("1 bajt", "22 bajty", "159 bajtów"), above in KB or MB as the
// program's other lists (FormatFileSize).
QString FileListSize(std::int64_t bytes);
// Any count of bytes in words with the count rule, in the interface language.
QString ByteCountInWords(std::int64_t bytes);

class TFileListModel : public QFileSystemModel {
public:
    using QFileSystemModel::QFileSystemModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

} // namespace documents::ui
