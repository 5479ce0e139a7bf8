// TFRM_FileProperties: the properties of the files and folders selected in the explorer
// (name, place, kind, size, what a folder holds, time of the last change, permissions).
#pragma once

#include <QDialog>

#include "app/file_explorer.h"

class QLabel;

namespace app {

class TFRM_FileProperties : public QDialog {
public:
    TFRM_FileProperties(const std::vector<AnsiString>& paths, QWidget* parent = nullptr);

    // The value shown in each row by the row's object name.
    QString Value(const char* row) const;

    TFileProperties Info;
};

} // namespace app
