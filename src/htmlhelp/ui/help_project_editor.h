// The project editor (TFRM_HTMLHelpHHPEditor, "Edytor projektu HHP HTML Help"): the help
// project file with its windows, and the window sizer it opens (TFRM_HTMLHelpWindowAutosizer).
#pragma once

#include <map>

#include <QDialog>

#include "foundation/ansi_string.h"
#include "htmlhelp/help_compiler.h"
#include "htmlhelp/hhp_project.h"
#include "htmlhelp/ui/help_editor_common.h"

// Forward declarations are enough because the members below are pointers; a source file that calls
// into one of these widgets has to include its Qt header itself.
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;
class QToolBox;
class QTreeWidget;

namespace htmlhelp {

// A window standing for the help window: the user sizes and places it.
class TFRM_HTMLHelpWindowAutosizer : public QDialog {
public:
    // The caller sets the geometry first, then calls ShowPane, then runs the dialog; after
    // acceptance it reads the result from geometry() and PaneWidth().
    explicit TFRM_HTMLHelpWindowAutosizer(QWidget* parent = nullptr);
    QFrame* PNL_NaviPane;
    QSplitter* SPL_NaviPane;
    QFrame* PNL_Topic;
    QLabel* LBL_NaviPaneWidth;
    QLabel* LBL_Size;
    QLabel* LBL_LeftEdge;
    QPushButton* Przycisk_OK;
    QPushButton* Przycisk_Anuluj;
    // Divides the dialog's present width between the two panes, so the geometry must be set before
    // this call.
    void ShowPane(bool on, int width);
    int PaneWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Watches the two panes, because dragging the splitter resizes them without resizing the
    // dialog, and resizeEvent would miss that.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Keeps the project in project_ and shows one window definition at a time in a single set of
// controls. ShowWindowSettings copies a named definition into the controls and StoreWindowSettings
// copies the controls back, so edits to a window stay in the widgets until they are stored. The
// check box maps tie bits of the stored masks to widgets, and ApplyDependencies derives from the
// check boxes and the compatibility choice which controls are usable or visible.
class TFRM_HTMLHelpHHPEditor : public QDialog {
public:
    explicit TFRM_HTMLHelpHHPEditor(QWidget* parent = nullptr);

    AnsiString FProjectFile;
    bool FModified = false;
    // Returns the list inside project_ itself, so adding, deleting or changing an entry through it
    // changes the project at once.
    THHWindowsList& FWindows() { return project_.Windows; }

    QTabWidget* DCBAR_IDX;
    QPushButton* BTN_NewHHP;
    QPushButton* BTN_OpenIDX;
    QPushButton* BTN_SaveHHP;
    QPushButton* BTN_HHP_Compile;
    QPushButton* BTN_HHP_View;
    QPushButton* BTN_HHP_ShowReport;
    QPushButton* Przycisk_OK;
    QPushButton* Przycisk_Anuluj;
    // "Podstawowe"
    QTreeWidget* LST_Files;
    QPushButton* BTN_AddFiles;
    QPushButton* BTN_DelFiles;
    QLineEdit* EDT_LogName;
    QLineEdit* EDT_ChmName;
    QLineEdit* EDT_TocName;
    QPushButton* BTN_SelectTOC;
    QPushButton* BTN_CreateTOC;
    QCheckBox* CHK_AutoCreateTOC;
    QLabel* LBL_MaxHeadLevel;
    QSpinBox* SPN_MaxHeadLevel;
    QLineEdit* EDT_IDXName;
    QPushButton* BTN_SelectIDX;
    QPushButton* BTN_CreateIDX;
    QCheckBox* CHK_IncludeKeywords;
    QLineEdit* EDT_RootFolder;
    QPushButton* BTN_RootFolder;
    // "Ogólne ustawienia"
    QComboBox* LST_Script;
    QLineEdit* EDT_Font;
    QPushButton* BTN_FontSel;
    QComboBox* LST_Language;
    QLineEdit* EDT_Title;
    QComboBox* LST_DefaultFile;
    // Refilled by WindowsListChanged from the window definitions; the choice survives by its text,
    // not by its index.
    QComboBox* LST_DefWindow;
    QComboBox* LST_Compatibility;
    QCheckBox* CHK_DontIncludeFolders;
    QCheckBox* CHK_Decompilation;
    QCheckBox* CHK_FullTextSearch;
    QCheckBox* CHK_BinaryIDX;
    QCheckBox* CHK_BinaryToc;
    QLineEdit* EDT_StopListFile;
    QPushButton* BTN_SelectStopList;
    // "Definicja okien"
    QComboBox* LST_Windows;
    QPushButton* BTN_AddWindow;
    QPushButton* BTN_DelWindow;
    QPushButton* BTN_SaveWindow;
    // Disabled when the last window is deleted and enabled again when one is added, since its
    // fields need a definition to belong to.
    QToolBox* TAB_Pages;
    QLineEdit* EDT_WinTOCURL;
    QLineEdit* EDT_WinIndexURL;
    QLineEdit* EDT_WinDefTopicURL;
    QLineEdit* EDT_WinHomeURL;
    QLineEdit* EDT_WindowTitle;
    QSpinBox* SPN_LeftWinPos;
    QSpinBox* SPN_TopWinPos;
    QSpinBox* SPN_WinWidth;
    QSpinBox* SPN_WinHeight;
    QPushButton* BTN_DefaultSize;
    QPushButton* BTN_WinAutosizer;
    QCheckBox* CHK_RememberWinPos;
    QCheckBox* CHK_OnTop;
    QCheckBox* CHK_NaviPaneOn;
    QLabel* LBL_NaviPaneWidth;
    QSpinBox* SPN_NaviPaneWidth;
    QCheckBox* CHK_NaviPaneClosed;
    QCheckBox* CHK_AutoHideShowNaviPane;
    QCheckBox* CHK_AutoSyncNaviPane;
    QCheckBox* CHK_HideToolbar;
    QCheckBox* CHK_HideToolbarText;
    QCheckBox* CHK_ShowSearchTab;
    QCheckBox* CHK_SearchTabAdv;
    QCheckBox* CHK_FavoritesTab;
    QLabel* LBL_TabsPos;
    QComboBox* LST_TabPosition;
    QLabel* LBL_DefaultTab;
    // The entries depend on the search and favourites check boxes, so an index here is not a tab
    // number; loading and storing go through the entry's text.
    QComboBox* LST_DefTabNaviPane;
    QLineEdit* EDT_Jump1Desc;
    QLineEdit* EDT_Jump1URL;
    QLineEdit* EDT_Jump2Desc;
    QLineEdit* EDT_Jump2URL;
    QPushButton* BTN_SelJump1URL;
    QPushButton* BTN_SelJump2URL;
    // Check boxes of the toolbar buttons, the style and the extended style by bit.
    std::map<std::uint32_t, QCheckBox*> ButtonChecks;
    // Keyed by single-bit masks. ApplyDependencies looks up fixed keys such as 0x10 without
    // checking for null, so BuildWindowsPage must have filled the map before.
    std::map<std::uint32_t, QCheckBox*> StyleChecks;
    std::map<std::uint32_t, QCheckBox*> ExStyleChecks;
    // "HTML Help Api"
    QTreeWidget* LST_Merged;
    QPushButton* BTN_AddCHM;
    QPushButton* BTN_DelCHM;
    QListWidget* LST_Aliases;
    QLineEdit* EDT_AliasName;
    QComboBox* LST_AliasFiles;
    QPushButton* BTN_AddAlias;
    QPushButton* BTN_ModifyAlias;
    QPushButton* BTN_IncludeAlias;
    QPushButton* BTN_AliasDel;
    QListWidget* LST_Mappings;
    QPushButton* BTN_AddMap;
    QPushButton* BTN_DelMap;
    QListWidget* LST_PopUps;
    QPushButton* BTN_AddPopUp;
    QPushButton* BTN_DelPopup;

    // How the editor talks to the user (tests replace them).
    THelpCompileUi Ui;
    THelpPickers Pickers;

    AnsiString RootFolder() const;
    void SetRootFolder(const AnsiString& folder);

    void ResetProject();
    // Writes the defaults into the controls only; the stored definition stays as it is until
    // StoreWindowSettings runs.
    void ResetWindowControls();
    // An unknown name brings up a warning and leaves the controls at their defaults.
    void ShowWindowSettings(const AnsiString& name);
    // An unknown name brings up a warning and stores nothing; no definition is created for it.
    void StoreWindowSettings(const AnsiString& name);
    bool SaveProject();
    void RefreshFileChoices();
    void ShowSelectedAlias();
    void ClearDefaultTopic();
    // To be called after the set of window names changes, so that the default window choice offers
    // the current ones.
    void WindowsListChanged();
    void SetModified();
    AnsiString BuildProjectText();
    void LoadProject(const AnsiString& path);
    // The files list's names in order.
    std::vector<AnsiString> FileNames() const;

    void BTN_NewHHPClick();
    void BTN_OpenIDXClick();
    void BTN_RootFolderClick();
    void BTN_AddFilesClick();
    // Adds files chosen elsewhere as BTN_AddFiles does.
    void AddFiles(const std::vector<AnsiString>& paths);
    void BTN_DelFilesClick();
    void BTN_AddWindowClick();
    void BTN_DelWindowClick();
    void BTN_WinAutosizerClick();
    void BTN_HHP_CompileClick();
    void BTN_HHP_ViewClick();
    void BTN_HHP_ShowReportClick();
    void BTN_CreateTOCClick();
    void BTN_CreateIDXClick();
    void BTN_AddAliasClick();
    void BTN_ModifyAliasClick();
    void Przycisk_OKClick();
    // Closing by any other way: a changed project is offered for saving.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    THHProject project_;
    bool loading_ = false;
    bool shown_ = false;
    // Asks whether to save a changed project; false when the command must stop.
    bool AskSaveFirst();
    void CollectProject();
    void ShowProject();
    void ApplyDependencies();
    // Must run after the search or favourites check box changes, and before a default tab is
    // selected.
    void RebuildDefaultTabs();
    void CollapseWindowPanels();
    // The "Definicja okien" page with the window definitions' controls.
    void BuildWindowsPage();
    // The window page's callers take an empty result to mean that nothing was chosen and keep the
    // field's text.
    AnsiString PickRelative(const char* title, const AnsiString& filter, const AnsiString& current);
    AnsiString PickNameOnly(const char* title, const char* filter);
    void EditSitemap(bool contents);
};

} // namespace htmlhelp
