// The CSS selector wizard (TFRM_NewSelector): five pages of choices, a running preview of the
// selector, and the small dialog of one attribute condition.
#pragma once

#include <functional>

#include <QDialog>

#include "dialogs/new_selector.h"

// Forward declarations are enough here because the classes below hold these widgets by pointer.
// Code that calls into one of them must include its Qt header itself.
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace dialogs::ui {

class TFRM_SelectorAttr : public QDialog {
public:
    explicit TFRM_SelectorAttr(QWidget* parent = nullptr);
    AnsiString GetConditionText() const;
    void Przycisk_OKClick();
    QLineEdit *EDT_Name = nullptr, *EDT_Value = nullptr;
    QRadioButton *RAD_1 = nullptr, *RAD_2 = nullptr, *RAD_3 = nullptr, *RAD_4 = nullptr;
    QLabel* LBL_Preview = nullptr;

private:
    int Kind() const;
    void UpdatePreview();
};

class TFRM_NewSelector : public QDialog {
public:
    explicit TFRM_NewSelector(QWidget* parent = nullptr);
    // Nothing is cached: each call reads the widgets again through Choices(), so the text matches
    // the form at that moment and the dialog must still exist when it is asked.
    AnsiString GetSelectorText() const { return BuildSelector(Choices(), 5); }
    TSelectorChoices Choices() const;

    QStackedWidget* PGC_Wizard = nullptr;
    QPushButton *BTN_Prev = nullptr, *BTN_Next = nullptr, *BTN_End = nullptr, *BTN_Cancel = nullptr;
    QLabel *LBL_Sel_Preview = nullptr, *Label10 = nullptr;
    QComboBox* LST_Folders = nullptr;
    QListWidget* LST_Tags = nullptr;
    QCheckBox *CHK_Descendant = nullptr, *CHK_Child = nullptr, *CHK_Adjacent = nullptr, *CHK_FirstChild = nullptr;
    QComboBox *LST_Descendant = nullptr, *LST_Child = nullptr, *LST_Adjacent = nullptr;
    QCheckBox *CHK_Class = nullptr, *CHK_ID = nullptr, *CHK_FirstLine = nullptr, *CHK_FirstLetter = nullptr;
    QListWidget* LST_Classes = nullptr;
    QPushButton *BTN_Class_Add = nullptr, *BTN_Class_Del = nullptr;
    QLineEdit* EDT_ID = nullptr;
    QCheckBox *CHK_Hover = nullptr, *CHK_Active = nullptr, *CHK_Focus = nullptr;
    // Radio buttons with a common parent exclude each other by default, so this trio and
    // RAD_Normal, RAD_Before, RAD_After need separate parents or button groups to hold one choice
    // each.
    QRadioButton *RAD_Default = nullptr, *RAD_Link = nullptr, *RAD_Visited = nullptr;
    QCheckBox* CHK_Lang = nullptr;
    QComboBox* LST_Lang = nullptr;
    QRadioButton *RAD_Normal = nullptr, *RAD_Before = nullptr, *RAD_After = nullptr;
    QCheckBox* CHK_Attributes = nullptr;
    QListWidget* LST_Attrs = nullptr;
    QPushButton *BTN_Attr_Add = nullptr, *BTN_Attr_Del = nullptr;
    // A plain text edit despite its prefix, so its text is set with setPlainText, not with a
    // label's setText.
    QPlainTextEdit* LBL_LastPreview = nullptr;

    void LST_FoldersChange();
    void BTN_NextClick();
    void BTN_PrevClick();
    void BTN_Class_AddClick();
    void BTN_Attr_AddClick();
    void UpdatePreview();
    void UpdateButtons();

protected:
    // Closing from the title bar arrives as a close event, while Escape calls reject() directly.
    // Both are overridden because handling one of them would miss the other way out.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    // Sees events just of the widgets on which installEventFilter was called with this dialog;
    // returning true keeps the event from the widget.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WireList(QCheckBox* check, QListWidget* list, QPushButton* add, QPushButton* remove, const std::function<void()>& addClick);
    bool Finished = false;
    bool MayClose();
};

// The wizard shown; the selector it built (false when cancelled).
bool RunSelectorWizard(AnsiString& selector, QWidget* owner);

} // namespace dialogs::ui
