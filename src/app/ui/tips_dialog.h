// The tips of the day dialog (TTipsDlg): one tip at a time, continuing where the user stopped.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "app/tips.h"

class QLabel;
class QPushButton;

namespace app {

class TTipsDlg : public QDialog {
public:
    // The shipped tips unless others are given.
    explicit TTipsDlg(QWidget* parent = nullptr, std::vector<std::string> tips = ShippedTips());

    QLabel* Label_TipsHelp = nullptr;
    QLabel* Label_Tips = nullptr;
    QPushButton* Przycisk_OK = nullptr;
    QPushButton* Przycisk_Anuluj = nullptr;
    QPushButton* Przycisk_Pomoc = nullptr;

    void FormShow();
    void Przycisk_OKClick();
    void Przycisk_PomocClick();
    // Index of the tip on screen.
    int ShownTip() const { return shown_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Show(int index);

    std::vector<std::string> tips_;
    TTipsCursor cursor_;
    int shown_ = -1;
    bool shownOnce_ = false;
};

// Creates the dialog without owner, shows it modally and releases it.
void ShowTipsDialog();

} // namespace app
