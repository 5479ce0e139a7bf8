// The embrace dialog (TFRM_Embrace): texts to put around the selection (or every selected line), or
// to take off the start and end of every selected line, with their histories.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tools::ui {

class TFRM_Embrace : public QDialog {
public:
    explicit TFRM_Embrace(QWidget* parent = nullptr);
    ~TFRM_Embrace() override;

    QRadioButton* RAD_Embrace = nullptr;
    QComboBox* EDT_LeftText = nullptr;
    QComboBox* EDT_RightText = nullptr;
    QCheckBox* CHK_BothSides = nullptr;
    QCheckBox* CHK_EmbraceAllLines = nullptr;
    QRadioButton* RAD_DelEmbrace = nullptr;
    QComboBox* EDT_LeftTextDel = nullptr;
    QComboBox* EDT_RightTextDel = nullptr;

    void Przycisk_OKClick();

private:
    void RAD_EmbraceClick();
    void CHK_BothSidesClick();

    QWidget* PNL_Embrace = nullptr;
    QWidget* PNL_EmbraceDel = nullptr;
    QLabel* LBL_Left = nullptr;
    QLabel* LBL_Right = nullptr;
};

// The main window's command: the dialog over the active document's selection.
void RunEmbraceCommand(QWidget* owner);

} // namespace tools::ui
