// The one modeless dialog (TIdzDoEDlg) for finding, replacing and jumping within the current
// document: the Find, Replace and Go-to tabs whose options mirror each other, the search templates,
// the input histories, the go-to choices (line, numbered and named bookmarks, to-do items) and the
// settings kept between uses. The searching itself is TSearchEngine's.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QDialog>

#include "documents/search_engine.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace editor {
class TCustomDCMemo;
}

namespace documents {

class TFileObject;

// What the last dialog left behind; read when the dialog opens without a usable selection.
struct TLastSearchState {
    std::string LastFindText;
    std::string LastReplaceFromText;
    std::string LastReplaceWithText;
    bool LastFindRegExp = false;
    bool LastFindForward = true;
    bool LastFindCaseSensitive = false;
    bool LastFindWholeWords = false;
};
TLastSearchState& LastSearchState();

// The settings section of the dialog (also read by the main window's find-next).
inline constexpr const char* kIdzDoEDlgSection = "Windows\\IdzDoEDlg";
inline constexpr const char* kIdzDoEDlgPresets = "Windows\\IdzDoEDlg\\Presets";

struct TIdzDoEDlgHooks {
    // The editor showing the current document (nullptr when none).
    std::function<editor::TCustomDCMemo*()> ActiveEditor;
    // Gives the keyboard to the editor (the main window activates itself first).
    std::function<void()> FocusEditor;
    // The status bar's caret position after a jump.
    std::function<void()> CaretMoved;
    // The name of a new template; false on cancel.
    std::function<bool(std::string& name)> AskTemplateName;
};

class TIdzDoEDlg : public QDialog {
public:
    enum TPage { pgFind = 0, pgReplace = 1, pgGoTo = 2 };

    explicit TIdzDoEDlg(TIdzDoEDlgHooks hooks, QWidget* owner = nullptr);
    ~TIdzDoEDlg() override;

    void SelectPage(TPage page);
    TPage ActivePage() const;

    // The actions.
    void BTN_FindClick(bool fromReplaceTab = false);
    void BTN_ReplaceClick();
    void BTN_ReplAllClick();
    void Przycisk_OKClick();
    void RefreshMemo();
    void UpdateLineLimits();
    void BTN_SzukajPreset_AddClick();
    void BTN_SzukajPreset_DelClick();
    void BTN_SzukajPresets_AllReplaceClick();
    void BTN_Historia_Usun_FindReplClick();
    // The options as the Find tab shows them (the Replace tab mirrors them).
    TFindOptions FindOptions(bool replaceTab) const;

    QTabWidget* Notebook;
    QWidget* Tab_Find;
    QWidget* TAB_FindRepl;
    QWidget* TAB_GoTo;
    // Find tab.
    QComboBox* LST_Find;
    QPushButton* BTN_Find;
    QCheckBox* CHK_Find_Case;
    QCheckBox* CHK_Find_WholeWordsOnly;
    QCheckBox* CHK_Find_RegExp;
    QRadioButton* CHK_Find_All;
    QRadioButton* CHK_Find_Forward;
    QRadioButton* CHK_Find_Back;
    QRadioButton* RAD_Find_All;
    QRadioButton* RAD_Find_Selected;
    QRadioButton* RAD_Find_Lines;
    QSpinBox* SPN_Find_Lines_From;
    QSpinBox* SPN_Find_Lines_To;
    QLabel* LBL_Find_Lines_To;
    // Replace tab.
    QComboBox* LST_ReplF;
    QComboBox* LST_ReplT;
    QPushButton* BTN_ReplFind;
    QPushButton* BTN_Replace;
    QPushButton* BTN_ReplAll;
    QCheckBox* CHK_Repl_Case;
    QCheckBox* CHK_Repl_WholeWordsOnly;
    QCheckBox* CHK_Repl_RegExp;
    QCheckBox* CHK_Repl_Ask;
    QRadioButton* CHK_Repl_All;
    QRadioButton* CHK_Repl_Forward;
    QRadioButton* CHK_Repl_Back;
    QRadioButton* RAD_Repl_All;
    QRadioButton* RAD_Repl_Selected;
    QRadioButton* RAD_Repl_Lines;
    QSpinBox* SPN_Repl_Lines_From;
    QSpinBox* SPN_Repl_Lines_To;
    // Go-to tab.
    QRadioButton* RAD_Linia;
    QRadioButton* RAD_Zakladka;
    QRadioButton* RAD_Zakladka_Custom;
    QRadioButton* RAD_TodoItem;
    QSpinBox* SPN_Linia;
    QComboBox* LST_Zakladka;
    QComboBox* LST_Zakladka_Custom;
    QComboBox* LST_TodoItem;
    QLabel* LBL_Max;
    QPushButton* Przycisk_OK;
    // After a match.
    QRadioButton* RAD_FindFocusEditor;
    QRadioButton* RAD_FindFocusThisWindow;
    QRadioButton* RAD_FindCloseWindow;
    // Templates.
    QLabel* LBL_SzukajPresets;
    QComboBox* LST_SzukajPresets;
    QPushButton* BTN_SzukajPreset_Add;
    QPushButton* BTN_SzukajPreset_Del;
    QPushButton* BTN_SzukajPresets_AllReplace;
    // Bottom row.
    QPushButton* Przycisk_Anuluj;
    QPushButton* Przycisk_Pomoc;
    QPushButton* BTN_Historia_Usun_FindRepl;

    int GoToKind = 0;  // 0 line, 1 numbered bookmark, 2 named bookmark, 3 to-do item
    // No stored position: centred over the window as it first shows, at its laid-out size.
    bool centreOnShow_ = false;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void BuildForm();
    // Settings, positions and histories to the store (once).
    void SaveState();
    void FormCreate();
    void FormShow();
    void FormActivate();
    void ConnectMirrors();
    void NotebookChange();
    void ApplyRegExpRule();
    void UpdateFindScopeControls();
    void UpdateReplaceScopeControls();
    void UpdateScopeControls(bool replaceTab);
    void UpdateLineRangeControls();
    void LineFieldDone(QSpinBox* field, QSpinBox* twin);
    void TextChanged(bool replacementBox);
    void LST_SzukajPresetsChange();
    void RAD_EtykChange(int tag);
    void ResetScope();
    // The engine of the current document's text (a new one after the document changed).
    TSearchEngine* Engine();
    TFileObject* Document() const;
    editor::TCustomDCMemo* Editor() const;
    // After a successful step: keep the match visible, focus or close as chosen.
    void KeepFoundTextVisible();
    void MoveAwayFromFoundText();
    void AfterAction(QComboBox* searchBox);
    bool ReportInputError(TSearchResult result, bool replaceTab);
    void ReportNotFound(TSearchScope scope, const char* wholeDocumentMessage);
    void RememberView();
    void RestoreView();
    bool ReadPreset(const std::string& name, std::string& search, std::string& replacement, bool& hasReplacement) const;

    TIdzDoEDlgHooks hooks_;
    std::unique_ptr<TSearchEngine> engine_;
    const void* engineModel_ = nullptr;
    bool applyingTemplate_[2] = {false, false};
    bool closed_ = false;
    int keptTop_ = 0;
    int keptLeft_ = 0;
    QButtonGroup* findDirection_;
    QButtonGroup* replDirection_;
    QButtonGroup* findScope_;
    QButtonGroup* replScope_;
    QButtonGroup* afterMatch_;
    QButtonGroup* goToKind_;
};

// Writes the four default templates the first time the dialog is made (kept here so that
// tests can tell them).
extern const char* const kDefaultTemplateNames[4];

} // namespace documents
