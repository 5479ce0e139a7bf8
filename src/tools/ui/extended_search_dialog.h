// The extended search dialog (TExtSzukDlg): the source, the mode and options, the search and
// replace texts and presets; it fills the engine's job, runs it, and remembers its state.
#pragma once

#include <functional>
#include <vector>

#include <QDialog>

#include "foundation/ansi_string.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QSpinBox;
class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QWidget;

namespace tools {
class TSearchProperties;
struct TFileNameSearch;
}

namespace tools::ui {

using foundation::AnsiString;

class TExtSzukDlg : public QDialog {
public:
    explicit TExtSzukDlg(QWidget* parent = nullptr);
    ~TExtSzukDlg() override;

    QTabWidget* GRP_ExtSzuk = nullptr;
    QWidget* DCBAR_Settings = nullptr;
    QWidget* DCBAR_Search = nullptr;
    QRadioButton *RAD_Otwarty = nullptr, *RAD_Projekt = nullptr, *RAD_wszystkie = nullptr, *RAD_Folder = nullptr,
                 *RAD_Files = nullptr;
    QStackedWidget* Notebook = nullptr;
    QWidget *TAB_Service = nullptr, *Tab_Folders = nullptr, *TAB_Files = nullptr, *TAB_Empty = nullptr;
    QComboBox* LST_Projects = nullptr;
    QRadioButton *RAD_Projekt_Html = nullptr, *RAD_Projekt_Files = nullptr;
    QComboBox* EDT_Projekt_Ext = nullptr;
    QListWidget* LST_Folders = nullptr;
    QPushButton *BTN_Folder_Add = nullptr, *BTN_Folder_Del = nullptr, *TBItem13BTN_Folder_DelAll = nullptr;
    QComboBox* EDT_Ext = nullptr;
    QCheckBox* CHK_PodFold = nullptr;
    QListWidget* LST_Files = nullptr;
    QPushButton *BTN_Files_Add = nullptr, *BTN_Files_Delete = nullptr, *BTN_Files_DeleteAll = nullptr;
    QWidget* PNL_Ignored = nullptr;
    QCheckBox* CHK_IgnoredFiles = nullptr;
    QListWidget* LST_IgnoredFiles = nullptr;
    QPushButton *BTN_AddIgnoredFiles = nullptr, *BTN_DelIgnored = nullptr, *BTN_AddIgnoredDirs = nullptr;
    QRadioButton *RAD_Szuk = nullptr, *RAD_Spelling = nullptr, *RAD_Polskie = nullptr, *RAD_FileSearch = nullptr;
    QRadioButton *CHK_Normal = nullptr, *CHK_Wildcards = nullptr, *CHK_RegExp = nullptr;
    QComboBox* LST_Kodowanie = nullptr;
    QWidget* PNL_SearchOptions = nullptr;
    QCheckBox *CHK_Backup = nullptr, *CHK_IgnoreCharsetDeclarations = nullptr, *CHK_DoNotShowReplacementResults = nullptr,
              *CHK_WholeWordsOnly = nullptr, *CHK_MatchCase = nullptr;
    // The search by file name.
    QWidget* PNL_FileSearch = nullptr;
    QComboBox* SearchField = nullptr;
    QComboBox* FileSizeCombo = nullptr;
    QSpinBox* FileSize = nullptr;
    QCheckBox *SearchFilesOnly = nullptr, *SearchHiddenAsWell = nullptr, *CHK_SearchOnlyFolders = nullptr;
    QRadioButton *SearchAllRB = nullptr, *SearchDateRB = nullptr;
    QComboBox* SearchOptionsCombo = nullptr;
    QDateEdit *SearchMinDate = nullptr, *SearchMaxDate = nullptr;
    QLabel* LBL_FileSearchSource = nullptr;
    QComboBox* SearchPath = nullptr;
    QPushButton* Przycisk_Src_Open = nullptr;
    QCheckBox* SearchSubfoldes = nullptr;
    QPlainTextEdit* MemoSearch = nullptr;
    QPlainTextEdit* MemoReplace = nullptr;
    QComboBox* LST_SzukajPresets = nullptr;
    QPushButton *BTN_SzukajPreset_Add = nullptr, *BTN_SzukajPreset_Del = nullptr;
    QPushButton *BTN_CopySearch = nullptr, *BTN_ReplaceSearchPaste = nullptr;
    QPushButton *Przycisk_OK = nullptr, *BTN_Zamien = nullptr, *Przycisk_Anuluj = nullptr;
    // The tools of the two editors.
    QToolButton* BTN_Variables = nullptr;
    QMenu* PMNU_Variables = nullptr;
    QToolButton* BTN_Clear_Find = nullptr;
    QMenu* PMNU_Clear = nullptr;
    QToolButton *BTN_Editor_ShowSpecialChars = nullptr, *BTN_Editor_WordWrap = nullptr;
    QToolButton *BTN_PasteMainToSearch = nullptr, *BTN_PasteMainToReplace = nullptr;
    QPushButton* Przycisk_Pomoc = nullptr;
    QPushButton* BTN_RollUp = nullptr;
    QAction *ACT_NextTab = nullptr, *ACT_PrevTab = nullptr, *ACT_SelectAll = nullptr;

    AnsiString FoldersList() const;
    AnsiString FilesList() const;
    AnsiString IgnoredFilesList() const;
    void SetFolders(const AnsiString& list);
    void SetFiles(const AnsiString& list);
    void SetIgnoredFiles(const AnsiString& list);
    AnsiString GetTargetCharset() const;
    void SetTargetCharset(const AnsiString& charset);

    // The job from the controls, and back.
    void FromDialog(TSearchProperties& job, int operation) const;
    void ToDialog(const TSearchProperties& job);
    bool ValidateInput();
    // Przycisk_OK (replace false) and BTN_Zamien (replace true).
    void Przycisk_OKClick(bool replace);

    void RAD_OtwartyClick();
    void RAD_SzukClick();
    // The search by file name as the controls describe it, and its start in the bottom
    // panel (false, with a warning, without a folder or a name).
    TFileNameSearch FileNameSearchFromDialog() const;
    bool StartFileNameSearch();
    void LoadConfig();
    void SaveConfig();
    // The two editor toggles applied to both editors.
    void BTN_Editor_ShowSpecialCharsClick();
    void BTN_Editor_WordWrapClick();
    // The text selected in the active document inserted at the editor's cursor.
    void PasteMainInto(QPlainTextEdit* edit);
    // The text selected in the active document, when there is one, becomes the search text.
    void TakeDocumentSelection();
    // The next (1) or previous (-1) page, round; the search editor focused on the search page.
    void MoveToPage(int step);
    void BTN_RollUpClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FillPresets();
    void PresetChosen();
    void AddPreset();
    void DeletePreset();
    bool loading_ = false;
    int unrolledHeight_ = 0;
};

// The one dialog while it exists.
TExtSzukDlg* ExtSzukDlg();
void ShowExtSzukDlg(QWidget* owner);
// The ignore list the dialog stored last (for runs while it is closed).
AnsiString LastIgnoredFiles();

} // namespace tools::ui
