// The splash window (TRunDlg) shown while the program starts, and the program picture it shares
// with the about box.
#pragma once

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace app {

// The program's picture (the splash and about box background), 515 x 302.
QPixmap ProgramPicture();

class TRunDlg : public QWidget {
public:
    // `languageIndex` is the 1-based interface language; only Polish and English texts
    // are told apart (the splash does not switch the program's translation).
    explicit TRunDlg(int languageIndex);

    QLabel* IMG_Logo = nullptr;
    QLabel* LBL_Name = nullptr;
    QLabel* LBL_CP = nullptr;
    QLabel* LBL_Version = nullptr;
};

} // namespace app
