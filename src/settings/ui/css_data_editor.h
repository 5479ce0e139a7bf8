// The CSS data editor (TFRM_CssDefEditor): the properties of CSS.ldf with their description, group, shorthands, values and support.
#pragma once

#include <vector>

#include <QDialog>

#include "foundation/ansi_string.h"
#include "language/css_data.h"

// Declares a Qt dialog that edits CSS property records one at a time. A record and its group name
// enter by const reference through ShowPropertyData and leave through the writable references of
// GatherPropertyData. The widgets are public raw pointers that start out null, while the edit
// state, such as modified_ and shown_, stays private and is readable through inline getters.
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace settings::ui {

using foundation::AnsiString;

class TFRM_CssDefEditor : public QDialog {
public:
    explicit TFRM_CssDefEditor(QWidget* parent = nullptr);
    ~TFRM_CssDefEditor() override;

    void SetPropertyInformation();
    void ShowPropertyData(const language::TCssProperty& prop, const AnsiString& group);
    // Being const, this cannot change modified_ or shown_; what it reads goes out only through the
    // two references.
    void GatherPropertyData(language::TCssProperty& prop, AnsiString& group) const;
    void BTN_Properties_SaveClick();
    void BTN_Properties_AddClick();
    void BTN_Properties_EditClick();
    void BTN_Properties_DelClick();
    bool Modified() const { return modified_; }
    // Returns a reference to the member itself, so the text seen through it changes when shown_ is
    // reassigned. Copy it if the old name is still needed afterwards.
    const AnsiString& ShownProperty() const { return shown_; }
    // Selects a property by name in the list and shows it.
    void SelectProperty(const AnsiString& name);

    QListWidget* LST_Properties = nullptr;
    QToolButton *BTN_Properties_Add = nullptr, *BTN_Properties_Edit = nullptr, *BTN_Properties_Del = nullptr,
                *BTN_Properties_Save = nullptr;
    QTabWidget* pages = nullptr;
    QPlainTextEdit* EDT_PropertyDescription = nullptr;
    QComboBox* LST_PropertyGroup = nullptr;
    QLineEdit* EDT_PropertyDocsFile = nullptr;
    QCheckBox* CHK_ShorthandProperty = nullptr;
    QListWidget* LST_ShorthandProperties = nullptr;
    QCheckBox *CHK_PropertyInherited = nullptr, *CHK_PropertyMultiple = nullptr;
    QListWidget* LST_PropertyValues = nullptr;
    QCheckBox *CHK_Url = nullptr, *CHK_String = nullptr, *CHK_FontFamily = nullptr, *CHK_Color = nullptr,
              *CHK_Number = nullptr;
    QComboBox* LST_PropertyValues_Url_Type = nullptr;
    // Holds plain pointers: clearing or destroying the vector does not delete the check boxes.
    std::vector<QCheckBox*> unitBoxes;
    std::vector<QCheckBox*> standardBoxes;
    QCheckBox* CHK_Support = nullptr;
    QPushButton* BTN_Support = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // QDialog's accept() and reject() both end in done(), so this override sees either way of
    // finishing.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillPropertyList();
    void ShowPropertyPages(bool on);
    void MarkModified();
    void UpdateEnabling();
    bool CloseQuery();

    language::TCSSData* data_ = nullptr;
    AnsiString shown_;
    AnsiString support_ = "*";
    std::vector<AnsiString> otherKinds_;
    bool modified_ = false;
    bool filling_ = false;
};

} // namespace settings::ui
