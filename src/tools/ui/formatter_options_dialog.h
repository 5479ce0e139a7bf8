// The option dialogs of the formatters (TFRM_HtmlFormatter, TFRM_CssFormatter, TDLG_TidyOptions):
// an HTML formatter preset (global values and one setting per tag), a CSS formatter preset and a
// Tidy preset. The named presets are listed on the "Formatowanie kodu" settings page.
#pragma once

#include <QDialog>

#include "tools/formatting_presets.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;

namespace tools::ui {

class TFRM_HtmlFormatter : public QDialog {
public:
    // The preset is edited in place (per-tag changes at once, the global part on OK).
    explicit TFRM_HtmlFormatter(THtmlFormatterSettings& preset, QWidget* parent = nullptr);

    QCheckBox* CHK_PreserveTagFormatting = nullptr;
    QSpinBox* SPN_SingleIndentSize = nullptr;
    QComboBox* LST_SingleIndentInTabs = nullptr;
    QRadioButton* RAD_TagCase_Upper = nullptr;
    QRadioButton* RAD_TagCase_Lower = nullptr;
    QRadioButton* RAD_TagCase_Preserve = nullptr;
    QListWidget* LST_Tags = nullptr;
    QRadioButton* RAD_PreserveExistingSpacing_1 = nullptr;
    QRadioButton* RAD_PreserveExistingSpacing_0 = nullptr;
    QComboBox* LST_Spacing[4] = {};  // opening before, opening after, closing before, closing after
    QSpinBox* SPN_Spacing[4] = {};
    QCheckBox* CHK_IndentSize_1 = nullptr;
    QCheckBox* CHK_PreserveTagContent = nullptr;
    QCheckBox* CHK_RemoveTagFromDocument = nullptr;
    QCheckBox* CHK_RemoveOnlyClosingTagFromDocument = nullptr;

    void accept() override;
    // The selected list item's setting (nullptr for none).
    THtmlTagSetting* SelectedSetting();
    void AddTag(const AnsiString& name);
    bool RenameSelected(const AnsiString& name);
    void DeleteSelected();

    // A spacing value as list item and number, and back.
    static int SpacingItem(int value);
    static int SpacingValue(int item, int number);

private:
    void FillTags(const AnsiString& select);
    void ShowSelected();
    void StoreSelected();
    void UpdateEnabling();
    void StoreGlobal(THtmlFormatterSettings& target) const;
    void SavePreset();

    THtmlFormatterSettings& preset_;
    bool showing_ = false;
};

class TFRM_CssFormatter : public QDialog {
public:
    explicit TFRM_CssFormatter(QWidget* parent = nullptr);
    QRadioButton *RAD_SelectorCase_Upper, *RAD_SelectorCase_Lower, *RAD_SelectorCase_Preserve;
    QRadioButton *RAD_SelectorOrder_Alpha, *RAD_SelectorOrder_None;
    QRadioButton *RAD_PropertyCase_Upper, *RAD_PropertyCase_Lower, *RAD_PropertyCase_Preserve;
    QRadioButton *RAD_PropertyOrder_Alpha, *RAD_PropertyOrder_None;
    QRadioButton *RAD_PropertiesInSingleLine, *RAD_PropertiesInSingleLine_Off;
    QSpinBox* SPN_IndentSize;
    QCheckBox* CHK_UseTabCharacter;
    QCheckBox* CHK_EmptyLineBetweenSelectors;
    void LoadOptions(const language::CssFormatOptions& options);
    void StoreOptions(language::CssFormatOptions& options) const;

private:
    void UpdateEnabling();
};

class TDLG_TidyOptions : public QDialog {
public:
    explicit TDLG_TidyOptions(QWidget* parent = nullptr);
    void LoadOptions(const TTidyOptions& options);
    void StoreOptions(TTidyOptions& options) const;

    QCheckBox* CHK_Wrap = nullptr;
    QSpinBox* SPN_Wrap = nullptr;
    QSpinBox* SPN_Tab_Size = nullptr;
    QRadioButton *RAD_Indent_No, *RAD_Indent_Yes, *RAD_Indent_Auto;
    QSpinBox* SPN_Indent_Spaces = nullptr;
    QLineEdit* EDT_Alt_text = nullptr;
    QComboBox* LST_Doctype = nullptr;
    QLineEdit* EDT_Doctype_Fpi = nullptr;
    // The yes/no options by their preset field.
    QCheckBox* Check(const char* field) const;

private:
    std::vector<std::pair<const char*, QCheckBox*>> checks_;
};

} // namespace tools::ui
