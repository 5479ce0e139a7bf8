// The script formatter's options (TFRM_JsPhpFormatter): the JavaScript or the PHP settings of the
// program.
#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace tools::ui {

class TFRM_JsPhpFormatter : public QDialog {
public:
    explicit TFRM_JsPhpFormatter(QWidget* parent = nullptr);

    QRadioButton* RAD_NewLineBlocks_1 = nullptr;
    QRadioButton* RAD_NewLineBlocks_0 = nullptr;
    QSpinBox* SPN_IndentSize = nullptr;
    QCheckBox* CHK_UseTabCharacter = nullptr;
    QCheckBox* CHK_DontIndentBlankRows = nullptr;
    QCheckBox* CHK_AddEmptyLinesBeforeClass = nullptr;
    QCheckBox* CHK_AddEmptyLinesBeforeFunction = nullptr;
    QCheckBox* CHK_DropToNewLineAfterSemicolon = nullptr;
    QCheckBox* CHK_BlockCloseInSeparateLine = nullptr;

    void SetJavaScriptMode();
    void SetPhpMode();
    int Mode() const { return mode_; }

    // OK: the controls back into the mode's settings.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    int mode_ = 1;  // 1 JavaScript, 2 PHP
};

} // namespace tools::ui
