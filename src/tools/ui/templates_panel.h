// The templates panel (TMacroCodeFrame) and the hook of its preview browser.
// The tree of the template folders below Templates/ of the user data folder, the management
// of folders, templates, hot keys and the default template, the preview of the selected
// template, its variables and blocks, and the four ways of using it. The panel inserts
// nothing itself: it hands the finished parts to its events.
#pragma once

#include <functional>
#include <memory>

#include <QString>
#include <QWidget>

#include "foundation/ansi_string.h"
#include "tools/macro_code.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tools::ui {

using foundation::AnsiString;
class TVariableInspector;

enum TInsertChecked { ichInsert = 0, ichInsertNoCenter = 1, ichCreateNewDoc = 2, ichInsertLeftHead = 3 };

// The embedded browser of the preview, made by the program (the panel does not link one).
struct TPreviewBrowser {
    QWidget* widget = nullptr;
    // Shows a local file; false when it could not.
    std::function<bool(const QString& file)> show;
};
using TPreviewBrowserFactory = std::function<TPreviewBrowser(QWidget* parent)>;
void SetTemplatePreviewBrowserFactory(TPreviewBrowserFactory factory);

class TMacroCodeFrame : public QWidget {
public:
    explicit TMacroCodeFrame(QWidget* parent = nullptr);
    ~TMacroCodeFrame() override;

    // Events (the main window assigns them); the texts are finished (ANSI), the references
    // in them that are text marked (tools::MarkLiterals).
    std::function<void()> OnMSIECreateErrorEvent;
    std::function<void(const AnsiString& left, const AnsiString& center, const AnsiString& right)> OnInsertMacroCodeEvent;
    std::function<void(const AnsiString& left, const AnsiString& right)> OnInsertMacroCode_NoCenterEvent;
    std::function<void(const AnsiString& left, const AnsiString& center, const AnsiString& right)> OnInsertMacroCodeLeftHeadEvent;
    std::function<void(const AnsiString& left, const AnsiString& center, const AnsiString& right, const AnsiString& path)>
        OnNewDocFromMacroCodeEvent;
    // Whether a document is open (the insert actions need one) and whether the active one
    // was ever saved (its file name, empty when not).
    std::function<int()> openDocumentCount;
    std::function<AnsiString()> activeDocumentFile;
    // Escape in the tree gives the focus back to the document's editor.
    std::function<void()> focusEditor;

    TInsertChecked CheckedInsertButton() const { return checked_; }
    void SetCheckedInsertButton(TInsertChecked mode);

    bool Utworz_MSIE();
    void RefreshTree();
    // The folder of the selected item (the item itself for a folder); the root without one.
    AnsiString SelectedFolder() const;
    AnsiString SelectedPath() const;
    bool SelectPath(const AnsiString& path);
    void RefreshPreview();
    void ApplySourceViewOption();
    bool DeletePreviewFile();
    // Before an insertion: the inspector's values, the file references and the blocks into
    // the current template (mode 0 insert, 1 HEAD or new document). False: cancelled.
    bool ApplyVariables(int mode, const AnsiString& newDocPath);
    AnsiString BuildInfoText();
    AnsiString BuildPreviewSource();
    AnsiString BuildPreviewHtml();
    void ShowPreviewArea(bool show);

    // The four uses and the Insert button.
    void ACT_InsertToDocExecute();
    void ACT_InsertToDoc_NoCenterExecute();
    void ACT_InsertLeftHeadExecute();
    void ACT_CreateNewDocExecute();
    void BTN_InsertMacroClick();

    // Management.
    void BTN_AddCategoryClick();
    void BTN_AddMacroClick();
    void BTN_EditMacroClick();
    void BTN_DelMacroClick();
    void BTN_SetDefTemplateClick();
    // A template dragged onto an item of the tree: into that item's category unless it is
    // its own; false when nothing moved.
    bool DropTemplate(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool copy);
    // A template dropped on another category: moved, or copied with copy.
    void MoveTemplate(const AnsiString& templatePath, const AnsiString& targetFolder, bool copy);
    void RenameHotKeyPaths(const AnsiString& oldFolder, const AnsiString& newFolder);

    // The template editor (new or edit); the program opens it through this hook so that
    // the panel, the editor popup command and tests share one way.
    std::function<bool(QWidget* owner, bool editMode, const AnsiString& file, const AnsiString& name,
                       const AnsiString& folder, const AnsiString& center)>
        editTemplate;

    QToolBar* TBT_MacroCodeTB = nullptr;
    QAction* BTN_AddCategory = nullptr;
    QAction* BTN_AddMacro = nullptr;
    QAction* BTN_DelMacro = nullptr;
    QAction* BTN_EditMacro = nullptr;
    QToolButton* BTN_InsertMacro = nullptr;
    QAction* BTN_SetDefTemplate = nullptr;
    QAction* BTN_Macrocode_Fold = nullptr;
    QAction* BTN_Makrocode_Unfold = nullptr;
    QAction* BTN_ShowMacroPreview = nullptr;
    QAction* BTN_MacroOpenFolder = nullptr;
    QAction* BTN_MacroCodes_Help = nullptr;
    QTabBar* TAB_Templates = nullptr;  // tabs 0 "Szablony", 1 "Zmienne", 2 "Bloki"
    QStackedWidget* Tab_Makro = nullptr;
    QTreeWidget* TRE_MacroCode = nullptr;
    TVariableInspector* INS_Variables = nullptr;
    QListWidget* LST_Blocks = nullptr;
    QSplitter* SPL_Prev = nullptr;
    QWidget* PNL_PreviewW = nullptr;
    QToolButton* BTN_ShowBigPreview = nullptr;
    QCheckBox* CHK_ShowSRC = nullptr;
    QStackedWidget* previewPages = nullptr;
    QPlainTextEdit* TSM = nullptr;
    QLabel* LBL_TagInfo = nullptr;
    QWidget* PNL_Info = nullptr;
    QTimer* TIM_RefreshPrev = nullptr;
    QMenu* MacroCode_SubMenuItems = nullptr;
    QAction* ACT_InsertToDoc = nullptr;
    QAction* ACT_InsertToDoc_NoCenter = nullptr;
    QAction* ACT_InsertLeftHead = nullptr;
    QAction* ACT_CreateNewDoc = nullptr;
    TMacroCode MacroCode;

private:
    void BuildUi();
    void SelectionChanged();
    void FillVariables();
    void FillBlocks();
    void ShowTemplatesPage();
    void SetPage(int page);
    void UpdateInsertActions();
    void RunMode(TInsertChecked mode);
    bool IsPageTemplateItem(const QTreeWidgetItem* item) const;
    bool IsFolderItem(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedItem() const;
    void AddFolderItems(QTreeWidgetItem* parent, const AnsiString& folder, int level, bool underPages);
    void UpdateDefaultIcons();
    AnsiString PreviewFilePath() const;

    TInsertChecked checked_ = ichInsert;
    bool browserAvailable_ = false;
    TPreviewBrowser browser_;
    QActionGroup* modes_ = nullptr;
};

} // namespace tools::ui
