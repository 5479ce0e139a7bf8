// The smaller page dialogs: the date and time (TFRM_DateTime), the comment
// (TKomentarzDlg), the script snippets (TJSAlarmDlg, TJSOknoDlg, TNoScriptDlg), the table
// skeleton (TTabSzybkDlg) and the selected text made a table (TFRM_TextToTable).
#pragma once

#include <functional>

#include <QDateTime>
#include <QDialog>

#include "dialogs/comment_styles.h"
#include "dialogs/table_text.h"
#include "dialogs/ui/tag_dialog.h"

class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;

namespace dialogs::ui {

class TFRM_DateTime : public QDialog {
public:
    explicit TFRM_DateTime(QWidget* parent = nullptr);
    bool UseTemplates = false;
    QDateTime DateTime;
    AnsiString ResultText;
    QCalendarWidget* PCK_Date = nullptr;
    QLineEdit* PCK_Time = nullptr;
    QComboBox* LST_DateTimeTemplates = nullptr;
    QPushButton *OKButton = nullptr, *CancelButton = nullptr;
    void LoadDateTime(const QDateTime& value);
    bool ReadDateTime();
    void LST_DateTimeTemplatesDropDown();
    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
};

// The header sources of the comment dialog, installed by the program.
struct TCommentSources {
    std::function<std::vector<TProjectHeader>()> projects;
    // The current document's header; false without a document.
    std::function<bool(TDocumentHeader& header)> document;
};
void SetCommentSources(TCommentSources sources);

class TKomentarzDlg : public QDialog {
public:
    explicit TKomentarzDlg(QWidget* parent = nullptr);
    QPlainTextEdit* Memo = nullptr;
    QToolButton *BTN_CreateComment_Project = nullptr, *BTN_CreateComment_Add = nullptr, *MEM_Comment_Author = nullptr,
                *MEM_Comment_Date = nullptr;
    QMenu *POP_ProjectsS = nullptr, *PMNU_InsertComment = nullptr;
    QToolButton* Przycisk_OK = nullptr;
    QPushButton *Przycisk_Anuluj = nullptr, *Przycisk_Pomoc = nullptr;
    AnsiString CommentText;
    // The '&' offsets in CommentText of the references that stay text (written out in the
    // memo, or held as text by the selected page text it started from).
    std::vector<size_t> CommentLiterals;
    // A comment of the page to edit; '\x02' before a '&' marks a reference held as text.
    void Reedycja(const AnsiString& text);
    void Przycisk_OKClick();
    void ChooseStyle(TCommentStyle style);
    TCommentStyle DefaultStyle() const { return default_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ReEditMode = false;
    bool MemoTyped = false;
    TCommentStyle default_ = TCommentStyle::Html;
    std::vector<std::pair<TCommentStyle, QAction*>> styleItems_;
    AnsiString MemoText() const;
    void MarkDefault();
};

class TJSAlarmDlg : public QDialog {
public:
    explicit TJSAlarmDlg(QWidget* parent = nullptr);
    QRadioButton *Radio_Alarm = nullptr, *Radio_Confirm = nullptr, *RAD_Prompt = nullptr;
    QLineEdit *Edit_Message = nullptr, *EDT_DEfault = nullptr;
    AnsiString ScriptText;
    // The '&' offsets in ScriptText of the references that stay text (written out in the
    // message, as SelectionForTextBox shows the selection's).
    std::vector<size_t> ScriptLiterals;
};

class TJSOknoDlg : public QDialog {
public:
    explicit TJSOknoDlg(QWidget* parent = nullptr);
    QComboBox* Edit_URL = nullptr;
    QPushButton* Przycisk_URL = nullptr;
    QLineEdit* Edit_Title = nullptr;
    QSpinBox *Spin_Width = nullptr, *Spin_Height = nullptr;
    std::vector<QCheckBox*> Options;  // in the order of kWindowFeatures
    AnsiString ScriptText;

protected:
    void done(int result) override;
};

class TNoScriptDlg : public QDialog {
public:
    explicit TNoScriptDlg(QWidget* parent = nullptr);
    QPlainTextEdit* MEM_NoScript = nullptr;
    AnsiString NoScriptText;
};

class TTabSzybkDlg : public QDialog {
public:
    explicit TTabSzybkDlg(QWidget* parent = nullptr);
    QSpinBox *Spin_Rows = nullptr, *Spin_Cols = nullptr;
    QCheckBox *Check_Caption = nullptr, *Check_Cells = nullptr, *check_border = nullptr;
    std::vector<AnsiString> SkeletonTableLines;
    void Przycisk_OKClick();
};

class TFRM_TextToTable : public TTagDialog {
public:
    explicit TFRM_TextToTable(QWidget* parent = nullptr);
    std::vector<QRadioButton*> Modes;  // in the order of TTextToTableMode
    QLineEdit *EDT_Separator = nullptr, *EDT_OneRow_Separator = nullptr;
    QSpinBox* SPN_SelectedColumnsCOunt = nullptr;
    QCheckBox* CHK_TableTag = nullptr;
    QPushButton* Przycisk_Tabela = nullptr;
    AnsiString SourceText;
    AnsiString TableText;
    void LoadTag(const TTag&) override {}
    void Przycisk_TabelaClick();

protected:
    bool BuildTag() override;

private:
    void ModeChanged();
};

} // namespace dialogs::ui
