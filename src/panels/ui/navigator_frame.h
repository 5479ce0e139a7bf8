// The navigator: a tool window that shows the structure of the current document as a
// tree (tags, grouped parts, style rules, JavaScript, VBScript, PHP and ASP outlines) and
// moves the caret to a construct when its node is clicked. The view follows the language
// block under the caret unless the user locks one for the document.
#pragma once

#include <memory>
#include <vector>

#include <QWidget>

#include "foundation/ansi_string.h"

class QAction;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace documents {
class TFileObject;
}
namespace app {
class TMainFormx;
}
namespace panels {
class TPhpScanner;
}

namespace panels::ui {

using foundation::AnsiString;

class TNavigator_Frame : public QWidget {
public:
    // Views of CurrentView.
    enum TView { kNone = 0, kStyle = 1, kTags = 2, kPhp = 3, kJavaScript = 4, kVbScript = 5, kAsp = 6 };

    TNavigator_Frame(QWidget* parent, app::TMainFormx* mainForm);
    ~TNavigator_Frame() override;

    void RebuildTree();
    void UpdateForCaret();
    void SaveTreeState(int documentIndex);
    void SaveActiveTreeState();
    void RestoreTreeState();
    void ClearScanState();
    void EnableViewButtons(bool on);

    // Builders of the seven views.
    void BuildTagTree();
    void BuildGroupedView();
    void BuildStyleView();
    void BuildJavaScriptView();
    void BuildVbScriptView();
    void BuildPhpView();
    void BuildAspView();

    // Block identifiers at the caret (1-based start of the enclosing opening tag, 0 none).
    int ScriptBlockIdAtCaret() const;
    int StyleBlockIdAtCaret() const;

    // Follows the document list: called after key and mouse releases anywhere in the
    // program; a change of the current document saves the tree of the one left and
    // rebuilds, a release in an editor refreshes lightly.
    void FollowDocumentList(bool inEditor);

    QTreeWidget* Tree_Navigator = nullptr;
    QToolBar* TBToolbar1 = nullptr;
    QAction *BTN_TreeHtml_Refresh = nullptr, *TBS_Lock = nullptr, *BTN_HtmlTree_Normal = nullptr,
            *BTN_HtmlTree_Group = nullptr, *BTN_Tree_CSS = nullptr, *BTN_Tree_JS = nullptr, *BTN_Tree_PHP = nullptr,
            *BTN_Tree_VBS = nullptr, *BTN_Tree_ASP = nullptr, *BTN_Navi_Help = nullptr;
    QMenu* TBS_NavigLock = nullptr;
    QAction *BTN_Lock = nullptr, *BTN_LockSimilarDocs = nullptr, *BTN_UnockSimilarDocs = nullptr;

    int CurrentView = kNone;
    bool TagModeGrouped = true;
    int ScriptBlockId = -1;
    int StyleBlockId = 0;
    // How many views were built since the frame was made (every build counts one).
    int BuildCount = 0;

    // Node activation as a click does it.
    void ActivateNode(QTreeWidgetItem* item);
    // Expansion as the tree asks for it; false: refused.
    bool ExpandNode(QTreeWidgetItem* item);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    app::TMainFormx* mainForm_;
    documents::TFileObject* shownDocument_ = nullptr;
    int shownCount_ = -1;
    bool shownModified_ = false;
    bool building_ = false;
    std::vector<AnsiString> ForcedIncludePaths;
    std::vector<AnsiString> FolderFilePaths;
    std::vector<std::pair<AnsiString, AnsiString>> ClassParents;
    std::unique_ptr<TPhpScanner> DocumentPhpScanner;
    std::vector<std::pair<AnsiString, std::unique_ptr<TPhpScanner>>> FileScanners;
    class TAppFilter;
    TAppFilter* filter_ = nullptr;

    std::vector<QTreeWidgetItem*> pendingTop_, pendingExpand_;
    bool expandAll_ = false;
    void InsertPendingNodes();
    void BeginBuild(int view, QAction* button);
    void EndBuild(bool anchors);
    // The JavaScript and VBScript views differ only by what TScriptView names.
    struct TScriptView;
    void BuildScriptView(const TScriptView& view, QAction* button);
    void AddAnchorNodes();
    void AddBookmarkNodes();
    bool ActivateCommonNode(QTreeWidgetItem* item);
    void StoreViewLock();
    void BuildLocked(int code);
    void BuildByContext(int context);
    void CentreAndFocus();
    void ClickTagTree(QTreeWidgetItem* item);
    void ClickGrouped(QTreeWidgetItem* item);
    void ClickStyle(QTreeWidgetItem* item);
    void ClickJavaScript(QTreeWidgetItem* item, bool asp);
    void ClickVbScript(QTreeWidgetItem* item, bool asp);
    void ClickPhp(QTreeWidgetItem* item);
    bool ExpandPhp(QTreeWidgetItem* item);
    TPhpScanner* ResolvePhpScanForNode(QTreeWidgetItem* item);
    void AddPhpScanNodes(QTreeWidgetItem* node, TPhpScanner& scan);
};

} // namespace panels::ui
