// The dialog (TFRM_EncodingGuess) that proposes an encoding for a file that declares none, with a
// decoded preview of its start, and GuessTextEncoding which asks it.
#pragma once

#include <string_view>

#include <QDialog>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace foundation {

class TFRM_EncodingGuess : public QDialog {
public:
    explicit TFRM_EncodingGuess(QWidget* owner = nullptr);

    // Set before showing: the proposal (overwritten by OK), the file name, the preview.
    void Setup(TEncodingCode proposal, const QString& fileName, std::string_view preview);
    TEncodingCode Code() const { return code_; }

    QTabWidget* PGC_Options;
    QComboBox* LST_Encodings;
    QComboBox* LST_EncTest;
    QPushButton* BTN_Use;
    QPlainTextEdit* MEM_Preview;
    QLabel* LBL_FileName;
    QRadioButton* CHK_EncodingFromList;
    QRadioButton* CHK_EncodingFromDefault;
    QPushButton* Przycisk_OK;
    QPushButton* Przycisk_Anuluj;
    QPushButton* Przycisk_Pomoc;

private:
    void ShowPreview();
    TEncodingCode code_ = kEncUndetermined;
    AnsiString preview_;
};

// The user's choice for undeclared bytes, or 0 (two bytes or fewer, cancelled, or "not
// found"). The path is shown without a remote user or password.
TEncodingCode GuessTextEncoding(std::string_view bytes, const AnsiString& path);

} // namespace foundation
