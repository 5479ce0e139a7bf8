// The about box (TMyAboutDlg): the program picture, name, version, the maker's notice and web
// address.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace app {

class TMyAboutDlg : public QDialog {
public:
    explicit TMyAboutDlg(QWidget* parent = nullptr);

    QLabel* IMG_Logo = nullptr;
    QLabel* LBL_Name = nullptr;
    QLabel* LBL_Version = nullptr;
    QLabel* LBL_CP = nullptr;
    QLabel* LBL_WWW = nullptr;
    QPushButton* Przycisk_OK = nullptr;

    // Opens the maker's page for the interface language.
    void LBL_WWWClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// Creates the about box, shows it modally and frees it.
void ShowAboutBox(QWidget* parent);

} // namespace app
