// The lorem ipsum generator dialog (TFRM_LoremIpsum): the options, the generated text (editable),
// and its insertion or copy as it stands or as PHP, quoted or JavaScript lines.
#pragma once

#include <QDialog>

#include <memory>

#include "tools/lorem_ipsum.h"

class QCheckBox;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace tools::ui {

class TFRM_LoremIpsum : public QDialog {
public:
    explicit TFRM_LoremIpsum(QWidget* parent = nullptr, uint32_t seed = std::random_device{}());

    QTabWidget* Pages = nullptr;
    QSpinBox* SPN_Count = nullptr;
    QRadioButton* RAD_paragraphs = nullptr;
    QRadioButton* RAD_Sententces = nullptr;
    QRadioButton* RAD_Words = nullptr;
    QRadioButton* RAD_Lists = nullptr;
    QSpinBox* SPN_SentenceCount = nullptr;
    QRadioButton* RAD_P = nullptr;
    QRadioButton* RAD_Div = nullptr;
    QRadioButton* RAD_Span = nullptr;
    QRadioButton* RAD_H1 = nullptr;
    QRadioButton* NxRadioButton2 = nullptr;
    QCheckBox* CHK_RandomBold = nullptr;
    QCheckBox* CHK_RandomItalic = nullptr;
    QCheckBox* CHK_RandomQuestions = nullptr;
    QCheckBox* CHK_LoremFirst = nullptr;
    QPlainTextEdit* MEM_Lorem = nullptr;

    // The text to insert (program text), set when the dialog closed with OK.
    AnsiString Result;

    void BTN_GenerateClick();
    // Only the plain insertion (the visual view).
    void PlainInsertOnly();

protected:
    // Enter acts as OK unless the user is typing in the editor; Escape closes.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RAD_paragraphsChange();
    bool typing_ = false;
    // The editor's text, or its lines through the format; generates first when asked and empty.
    AnsiString Output(const char* format, bool generateWhenEmpty);
    TLoremOptions Options() const;

    std::unique_ptr<TLoremIpsum> generator_;
};

} // namespace tools::ui
