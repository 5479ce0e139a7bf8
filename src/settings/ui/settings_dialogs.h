// The settings dialogs: the program's basic settings (TSettingsDlg), the editor settings
// (TFRM_SettingsEditor), the Tidy, external tools and help compiler settings
// (TFRM_SettingsAddTools), the export options (TFRM_SettingsExportOptions) and the browser
// entry (TBrowserDlg).
#pragma once

#include <functional>
#include <vector>

#include "settings/autocorrect_table.h"
#include "settings/external_programs.h"
#include "settings/formatter_preset_lists.h"
#include "settings/settings_export.h"
#include "settings/ui/settings_pages.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QKeyEvent;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace settings::ui {

class TSettingsDlg : public TSettingsDialogBase {
public:
    explicit TSettingsDlg(QWidget* parent = nullptr);
    // tag 0 import, 1 export.
    void BTN_ExportSettingsClick(int tag);
    QListWidget* LST_Browsery = nullptr;
    QTreeWidget* LST_SoundEvents = nullptr;
    std::vector<TBrowserRow> Browsers() const;

protected:
    void TakeOwnControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Okresl_przegladarki(const AnsiString& browsers);
    void ShowBrowserMarks();
    void BrowserAdd();
    void RestoreItem(const std::string& page);
    void ClearHistoryClick(const std::vector<std::string>& kinds, bool recentDocuments);
    std::vector<TBrowserRow> browsers_;
};

class TSchemeListPage;

class TFRM_SettingsEditor : public TSettingsDialogBase {
public:
    explicit TFRM_SettingsEditor(QWidget* parent = nullptr);
    TSchemeListPage* Schemes() const { return schemes_; }
    QTreeWidget* LST_AutoCorrect_ReplaceTable = nullptr;
    // The replacement table's rows (loaded with the page "Pisownia").
    void TAB_EditorSpellingShow();
    void BTN_AutoCorrect_ReplaceTable_AddClick();
    void BTN_AutoCorrect_ReplaceTable_EditClick();
    void BTN_AutoCorrect_ReplaceTable_DelClick();
    // The online validators' settings dialogs, stored by the validators.
    void BTN_SyntaxCheckOnlineSettingsClick();
    void BTN_SyntaxCheckCSSOnlineSettingsClick();

protected:
    void Restored(const std::string& page, int step) override;
    void TakeOwnControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<TReplaceRow> ReplaceRows() const;
    void SelectReplaceRow(size_t index);
    TSchemeListPage* schemes_ = nullptr;
    bool replaceTableLoaded_ = false;
};

class TFRM_SettingsUlatw : public TSettingsDialogBase {
public:
    explicit TFRM_SettingsUlatw(QWidget* parent = nullptr);
    QListWidget* LST_TagScripts = nullptr;
    QListWidget* LST_PHP_FunctionGroups = nullptr;
    // Adds a user construct ("document.write('%s');") and starts editing it.
    void AddConstruct();

    // The page "Formatowanie kodu": the formatter presets by kind.
    QListWidget* LST_Presets_HTML = nullptr;
    QListWidget* LST_Presets_CSS = nullptr;
    QListWidget* LST_Presets_Tidy = nullptr;
    QPushButton* BTN_Settings_JS = nullptr;
    QPushButton* BTN_Settings_PHP = nullptr;
    QListWidget* PresetList(TPresetKind kind) const;
    // Asks for a name, then edits a new preset of the kind's defaults.
    void PresetAdd(TPresetKind kind);
    void PresetEdit(TPresetKind kind);
    void PresetDelete(TPresetKind kind);
    // Starts editing the selected name in place; the end of the edit renames the file.
    void PresetRename(TPresetKind kind);

protected:
    void TakeOwnControls() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCodeFormatPage();
    bool EditPreset(TPresetKind kind, const AnsiString& name, bool fresh);
    void FillPresetLists(const AnsiString& select = {}, TPresetKind selectKind = TPresetKind::Html);
    void PresetRenamed(TPresetKind kind, QListWidgetItem* item);
    bool PresetListKey(QObject* watched, QKeyEvent* key);
    QLabel* LBL_Track = nullptr;
};

class TFRM_SettingsAddTools : public QDialog {
public:
    explicit TFRM_SettingsAddTools(QWidget* parent = nullptr);
    QLineEdit* EDT_Tidy_New_Empty_Tags = nullptr;
    QLineEdit* EDT_Tidy_New_Inline_Tags = nullptr;
    QLineEdit* EDT_Tidy_New_Blocklevel_Tags = nullptr;
    QLineEdit* EDT_Tidy_New_Pre_Tags = nullptr;
    QTreeWidget* LST_Dodatki = nullptr;
    QLineEdit* EDT_Param = nullptr;
    QLineEdit* EDT_HHCFullPathName = nullptr;
    std::vector<TToolRow> Rows() const;
    void SetRows(const std::vector<TToolRow>& rows);
    // Adds a tool for the path (the repeat check, then the name); UTF-8 message on refusal.
    bool AddTool(const AnsiString& path, const AnsiString& name);
    bool Przycisk_OKClick();

private:
    void FillToolList(const AnsiString& tools);
    void SelectedParamsChanged();
};

class TFRM_SettingsExportOptions : public QDialog {
public:
    explicit TFRM_SettingsExportOptions(QWidget* parent = nullptr);
    ~TFRM_SettingsExportOptions() override;
    TExportChoice Choice() const;
    QRadioButton* RAD_EsportAll = nullptr;
    QRadioButton* RAD_EsportSelected = nullptr;
    QCheckBox* CHK_Projects = nullptr;
    QCheckBox* CHK_FTP = nullptr;
    QCheckBox* CHK_SQL = nullptr;
    QCheckBox* CHK_Passwords = nullptr;

private:
    void RAD_EsportAllClick();
};

// The browser entry: description and location; true on OK.
bool AskDescriptionAndLocation(const QString& caption, const QString& label1, const QString& label2, AnsiString& first,
                               AnsiString& second, QWidget* owner = nullptr);

// Runs before an import replaces the settings and the program ends: the documents are
// closed (asking to save); false stops the import. After a successful import the ending
// hook ends the program without writing settings back. Installed by the program's wiring.
void SetSettingsImportHooks(std::function<bool()> beforeImport, std::function<void()> afterImport);

// The commands of the main window.
void ShowProgramSettings(QWidget* parent);
// On the given page (its object name), else the first.
void ShowEditorSettings(QWidget* parent, const std::string& page = {});
void ShowAddToolsSettings(QWidget* parent);
// On the given page (its object name), else the first.
void ShowAssistanceSettings(QWidget* parent, const std::string& page = {});

} // namespace settings::ui
