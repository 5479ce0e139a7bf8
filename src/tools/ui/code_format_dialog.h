// The code format dialog (TFRM_CodeFormat): the current document, all open documents, the
// selection, the files of a project, the files below chosen folders or a list of files, formatted
// by the built-in formatters, a change of tag letter case or HTML Tidy.
#pragma once

#include <QDialog>

#include <functional>

#include "tools/code_format.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tools::ui {

// Opens the formatter presets' settings over the owner (the assistance settings' page of
// the code formatters; installed by the program's wiring). Without it the presets dialog
// of this library opens.
void SetFormatterPresetSettingsHook(std::function<void(QWidget* owner)> hook);

class TFRM_CodeFormat : public QDialog {
public:
    explicit TFRM_CodeFormat(QWidget* parent = nullptr);
    ~TFRM_CodeFormat() override;

    QTabWidget* PGC_FormatSource = nullptr;
    QWidget* TAB_Open = nullptr;
    QWidget* TAB_Project = nullptr;
    QWidget* TAB_Folders = nullptr;
    QWidget* TAB_Files = nullptr;
    QRadioButton* RAD_Otwarty = nullptr;
    QRadioButton* RAD_wszystkie = nullptr;
    QRadioButton* RAD_SelectedText = nullptr;
    QComboBox* LST_Projects = nullptr;
    QRadioButton* RAD_Projekt_Html = nullptr;
    QRadioButton* RAD_Projekt_Files = nullptr;
    QLineEdit* EDT_Projekt_Ext = nullptr;
    QListWidget* LST_Folders = nullptr;
    QLineEdit* EDT_Ext = nullptr;
    QCheckBox* CHK_PodFold = nullptr;
    QListWidget* LST_Files = nullptr;
    QCheckBox* CHK_Backup = nullptr;

    QTabWidget* PGC_FormatSettings = nullptr;
    QWidget* TAB_Profiles = nullptr;
    QWidget* TAB_CharCase = nullptr;
    QWidget* TAB_Tidy = nullptr;
    QCheckBox* CHK_Format_HTML = nullptr;
    QComboBox* LST_Presets_HTML = nullptr;
    QCheckBox* CHK_Format_CSS = nullptr;
    QComboBox* LST_Presets_CSS = nullptr;
    QCheckBox* CHK_Format_JavaScript = nullptr;
    QPushButton* BTN_Settings_JS = nullptr;
    QCheckBox* CHK_Format_PHP = nullptr;
    QPushButton* BTN_Settings_PHP = nullptr;
    QRadioButton* RAD_LowerCase = nullptr;
    QRadioButton* RAD_UpperCase = nullptr;
    QComboBox* LST_Presets_TIDY = nullptr;

    // Opens on "wszystkie otwarte dokumenty".
    void ChooseAllOpen();
    // Opens on the project page with "dokumenty HTML".
    void ChooseProject();
    void btnPrzycisk_OKClick();

private:
    void UpdateFormatChecks();
    void PGC_FormatSettingsChange();
    void UpdatePresetControls();
    void UpdateProjectMasks();
    void FillPresetLists();
    void ReadSettings();
    void WriteSettings() const;
    void AddFolder();
    void AddFiles();
    void RemoveSelected(QListWidget* list);
    bool Validate();
    TCodeFormatJob MakeJob() const;

    std::set<AnsiString> unclosed_;
    bool updating_ = false;
};

} // namespace tools::ui
