// The program's one main window (TMainFormx): menus and toolbars built from the action table, the
// editor control showing the current document of the document list, the file commands, the command
// states, full-screen mode, and the window layout kept in the store.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QStringList>

#include "documents/file_objects.h"

#include "app/command_states.h"
#include "app/editor_options.h"

class QAction;
class QKeyEvent;
class QMouseEvent;
class QDockWidget;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

namespace documents {
class TFileObject;
class TTBTab;
}
namespace editor {
class TCustomDCMemo;
class TDCMemo;
class TDcVorMemo;
class TMultiEditor;
}

namespace app {

struct TStoredItem;

class TCodeInsightPanel;

// Keeps the window within its screen's work area: the tool window just shown (when given),
// then the others, share a tab with another of their side or float while the window would
// not fit; the window is then bounded and moved into the work area (a maximized one back to
// the work area). True when it changed anything; nothing is done to a window already inside.
bool FitWindowToScreen(QMainWindow* window, QDockWidget* shown = nullptr);
// Where a window saved with the normal geometry `normal` on a screen whose work area was
// `saved` (invalid when not known) comes back on the work area `area`: as large a part of the
// screen as it was, never below `usable` (nor above the work area), and inside it.
QRect RestoredWindowGeometry(const QRect& normal, const QRect& saved, const QRect& area, const QSize& usable);
// The panel a tool window shows, and giving it one: the panel sits in a scroll area, so that
// the tool window can be made smaller than the panel's least size.
QWidget* PanelFrame(const QDockWidget* dock);
void SetPanelFrame(QDockWidget* dock, QWidget* frame);

class TMainFormx : public QMainWindow {
public:
    explicit TMainFormx(QWidget* parent = nullptr);
    ~TMainFormx() override;

    // The action of the table with that name; nullptr when none.
    QAction* Action(const std::string& name) const;
    // Whether the window runs a command for the action (actions without one stay disabled).
    bool HasHandler(const std::string& name) const;
    std::vector<std::string> ActionNames() const;
    // The frame's active editor (nullptr before the first document was shown).
    editor::TDCMemo* Editor() const;
    // The second editor of the split view (nullptr until the frame made it; hidden while
    // the view is single).
    editor::TDCMemo* SecondEditor() const;
    // The editor frame (both editors and the splitter between them).
    editor::TMultiEditor* EditorFrame() const { return MultiEditor; }
    bool EditorHasFocus() const;
    QToolBar* Toolbar(const std::string& name) const;

    // The editor shows the current document; commands follow the editing state.
    void UpdateEditorActions();
    // Undo, redo and the clipboard commands (checked while idle, where nothing is done
    // unless what they depend on changed; `always` sets them anyway).
    // True when the facts the commands follow changed (and the commands with them).
    bool UpdateEditActions(bool always = true);
    // UpdateEditActions once the current event is handled, ahead of the next frame.
    void FollowEditFactsBeforeNextFrame();
    // The layouts that changed commands ask for, done ahead of the next frame (queued), or
    // now (DoPendingLayouts).
    void LayOutBeforeNextFrame();
    void DoPendingLayouts();
    // The paste-as submenu follows Paste, the selection submenu follows Copy.
    void UpdateEditSubmenus();
    // As the Edit menu or the editor's menu opens: the link and tag-check items by the
    // caret's place.
    void MainMenu_EdycjaPopup();
    void EnterFullScreen();
    void LeaveFullScreen();
    bool IsFullScreenView() const;

    // Layout and shortcuts back to the store (part of every SaveMainSettings, which runs
    // when the window closes).
    void SaveWindowSettings();
    // Brought to the front by a second copy.
    void BringToFront();
    // A passing text on the status line (remote transfers); empty clears it.
    void ShowStatusText(const QString& text);

    // Toolbars the user rearranged: their items come back at the next start.
    void SetToolbarItems(const std::string& toolbar, const std::vector<TStoredItem>& items);
    // Action names, "-" for a separator.
    std::vector<std::string> ToolbarItemNames(const std::string& toolbar) const;
    // The toolbar's items as the store keeps them (an image of its own included).
    std::vector<TStoredItem> ToolbarItems(const std::string& toolbar) const;
    QMenu* EditorPopupMenu() const { return PopupMenu_Edytor; }

    // Files dropped on the window from outside: folders dropped, the rest opened at once.
    void OpenDroppedFiles(const QList<QUrl>& urls);
    // A click on the editor's gutter (a bookmark, or the bookmark menu with Ctrl).
    void MemoClickGutter(int line, bool ctrl);
    // From the attribute at the caret to its definition: the function an event calls, the
    // rule of a class or id (in the page, else in a style sheet it links, which opens).
    void GoToAttributeDefinition();
    // The to-do item of the caret line in its dialog.
    void EditTodoItemAtCaret();
    // An item of a panel's list dragged over (or dropped on) the editor at a viewport
    // point: true when the list is a registered source; the caret moves there.
    bool MemoPanelDrag(editor::TCustomDCMemo& memo, const QObject* source, QPoint point, bool drop);
    // An editor line's style: the colours of its to-do item's priority (unchanged otherwise).
    void MemoGetLineTextStyle(editor::TCustomDCMemo& memo, int line, int& style) const;

    // The tool window of that name when its panel exists; nullptr otherwise.
    QDockWidget* ToolWindow(const std::string& name) const;
    // A command of the action table run by a subsystem above the window: the action runs
    // it and is enabled like the window's own.
    void SetCommand(const std::string& name, std::function<void()> handler);
    // The command is enabled only while `condition` holds (checked when the actions are
    // updated).
    void SetCommandCondition(const std::string& name, std::function<bool()> condition);
    // While a batch runs (the plug-ins setting their commands as the window is made), the
    // commands' states are worked out once when it ends, not after each command.
    void BeginCommandBatch() { ++commandBatch_; }
    void EndCommandBatch();
    // F2 pressed while `control` has the focus runs `handler` instead of its command.
    void AddF2Route(QWidget* control, std::function<void()> handler);
    // A subsystem above the window takes commands before the window's own handlers run
    // (the visual view takes the clipboard and undo commands while it is shown): the route
    // answers true when it took the command.
    void SetCommandRoute(std::function<bool(const std::string& name)> route) { commandRoute_ = std::move(route); }
    bool TemplateChordActive() const { return chordActive_; }
    // The chord ends (its time ran out, or a template was inserted).
    void EndTemplateChord();
    // The open-documents menu, prepared for the tab it is opened on (-1: none), which its
    // close commands then work around.
    QMenu* OpenDocumentsMenu(int tabIndex);
    // The document tab bar above the editors.
    documents::TTBTab* DocumentTabs() const { return TBC_Editor; }
    // The caption, the status line and the tabs name the documents again (the never-saved
    // name follows the interface language).
    void RefreshDocumentNames();
    // The status labels, the caption and the current document's tab follow the document.
    void UpdateStatusBar();
    // Code insight (main_window_code_insight.cpp): the list for the construct at the caret.
    void ShowCodeInsight();
    void HideCodeInsight();
    bool CodeInsightShown() const;
    bool HtmlHintShown() const;  // the hint panel of the caret
    void InsertCodeInsightItem();
    TCodeInsightPanel* CodeInsightPanel() const { return PNL_CodeI; }
    bool CodeInsightKeyOfEditor(QKeyEvent& key);
    void CodeInsightMouseDownOfEditor();
    // After the editor settings were applied: code folding of the open documents (it was
    // on before, or not), the document tab bar's place and buttons, the editors' view
    // options, the tab captions.
    void EditorSettingsApplied(bool foldingWasOn);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Fits the window to the screen once the events waiting now are handled, at most once
    // per turn of the event loop (the tool window just shown first, when given). A resize
    // (grown) that comes back after a few fits in a row is left alone.
    void FitToScreenLater(QDockWidget* shown = nullptr, bool grown = false);
    void CreateActions();
    void CreateMenusAndToolbars();
    // Every command's handler; each menu's commands are installed by a file of their own
    // (main_formx_<menu>.cpp).
    void InstallHandlers();
    void InstallFileHandlers();
    void InstallEditHandlers();
    void InstallViewHandlers();
    void InstallLookHandlers();
    // The look the store chooses, with the toolbars' images of both looks.
    void ApplyStartLook();
    void InstallHelpTopicHandlers();
    // Runs before every command: the template chord and F2 routing; true stops it.
    bool PreExecute(const std::string& name);
    void StartTemplateChord();
    void LoadCustomisations();
    void SaveCustomisations();
    void FillToolbarsMenu(QMenu* menu);
    // Submenus of the View menu, named in its table with ">".
    void CreateViewSubmenus();
    void SyncToolbarMenuChecks();
    void ApplyViewFlags();
    void SaveViewFlags();
    void CreateEditorPopupMenu();
    void InstallEditorEvents();
    // Alt+click jumps to a definition, Ctrl+click on a to-do line edits its item.
    void DefinitionMouseUp(QMouseEvent& event);
    void InstallDefinitionHandlers();
    void CreateToolWindows();
    // The check marks of the panel commands from the docks' visibility.
    void SyncPanelChecks();
    void InstallSearchHandlers();
    void InstallHelpHandlers();
    // Encoding, line ends and document language; the open-document menus.
    void InstallDocumentHandlers();
    void InstallOpenDocumentMenus();
    void InstallOptionsHandlers();
    void InstallCodeInsightHandlers();
    // The fixed-markup commands of the HTML menu (main_window_html.cpp).
    void InstallHtmlHandlers();
    void InstallCodeInsight();
    void WireCodeInsight(editor::TDcVorMemo& memo);
    // An editor's key: true when code insight took it (Down into the list).
    bool CodeInsightKey(QKeyEvent& key);
    void CodeInsightMouseDown();
    void InstallFtpHandlers();
    // The window's own commands completing the menus (main_window_commands.cpp) and the
    // toolbar list's synchronisation.
    void InstallWindowCommandHandlers();
    void InstallToolbarListHandlers();
    // The questions before the window closes (main_window_exit.cpp); false keeps it open.
    // The first ones come before the panels are asked, the others after them.
    bool AskBeforeQuitting();
    bool AskBeforeClosingAll();
    // The mini toolbar and the View menu's editor switches (after the menus exist).
    void CreateOptionsBar();
    // The editor takes the current document's view options; the switches show them.
    void ApplyDocumentOptions();
    // One editor of the frame takes the document's view options when it shows its text.
    void ApplyDocumentOptionsTo(editor::TDcVorMemo& memo);
    void UpdateDocumentViewChecks();
    // Code folding on or off in the open documents and both editors, after a change.
    void ApplyCodeFolding(bool wasOn);
    void ApplyStoredShortcuts();
    void RestoreWindowSettings();
    void ShowDocument(int index);
    // The editor frame (main_window_editor.cpp).
    void InstallEditorFrame();
    // The main window's part of every editor the frame creates: event filters, gutter
    // clicks, mouse up, the context menu (main_window_editor_events.cpp).
    void WireEditor(editor::TDcVorMemo& memo);
    // The editor the user works in (nullptr when the frame has none yet).
    editor::TDcVorMemo* ActiveEditor() const;
    void FocusEditor();
    // Repaints both editors of the frame; hides their hints.
    void RepaintEditors();
    void HideEditorHints();
    void ShowDocumentInEditors(documents::TFileObject* doc);
    // Live spelling of the document as its settings say, once the dictionary is in.
    void ApplyLiveSpelling(documents::TFileObject& doc);
    void UpdateCaption();
    // The tab bar and the editor frame under it (main_window_status.cpp).
    QWidget* CreateEditorArea();
    // The status labels and the document list's user-interface hooks.
    void InstallStatusLabels();
    void RemoveDocumentUiHooks();
    // The window's title for a caption: the program's title and the document, with the
    // modified mark of the current document.
    void SetCaptionText(const QString& caption);
    // The modified mark of the title, set only when it changes.
    void MarkWindowModified(bool modified);
    // The scheme submenu (main_window_schemes.cpp).
    void InstallSchemeMenu();
    void SyntaxScripts_SubMenusPopup();
    void PMNU_SyntaxScripts_ScriptClick(int tag, const std::string& schemeName);
    void RunAction(const std::string& name);

    // File commands.
    void BTN_NewClick();
    void BTN_WczytajClick();
    void BTN_ZachowajClick();
    void MainMenu_Zachowaj_JakoClick();
    void MainMenu_Zachowaj_WszystkieClick();
    void MainMenu_Plik_ZamknijClick();
    void MainMenu_Plik_Zamknij_WszystkieClick();
    void MMNU_Plik_ReopenCurrentExecute();
    void MMNU_Plik_ReopenAllExecute();
    void ExportDocument(int kind);
    // View.
    void SelectRelative(int step);

    editor::TMultiEditor* MultiEditor = nullptr;
    TCodeInsightPanel* PNL_CodeI = nullptr;
    documents::TTBTab* TBC_Editor = nullptr;
    QLabel* LBL_Status_Help = nullptr;
    QLabel* LBL_Status_Modified = nullptr;
    QLabel* LBL_Status_Pos = nullptr;
    QLabel* LBL_Status_Mode = nullptr;
    QMenu* SyntaxScripts_SubMenus = nullptr;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, std::function<void()>> handlers_;
    std::map<std::string, std::function<bool()>> conditions_;
    int commandBatch_ = 0;
    bool commandsChangedInBatch_ = false;
    std::map<std::string, QToolBar*> toolbars_;
    // Submenus made by the menus' files, placed by the tables' ">" items.
    std::map<std::string, QMenu*> submenus_;
    int tabMenuIndex_ = -1;
    // Toolbars and docks visible before full screen was entered.
    std::vector<QWidget*> hiddenByFullScreen_;
    TEditorSwitches editorSwitches_;
    bool closing_ = false;
    QTimer* idleTimer_ = nullptr;
    // What the edit commands were last set from; whether the clipboard holds text (asked
    // again only when the clipboard changes: asking may go to the program owning it).
    struct TEditFactsSeen {
        const documents::TFileObject* doc = nullptr;
        TEditingState state = TEditingState::None;
        TEditFacts facts;
        bool operator==(const TEditFactsSeen&) const = default;
    };
    std::optional<TEditFactsSeen> editFactsSeen_;
    bool editFactsDue_ = false;
    bool layoutsDue_ = false;
    // The submenus that follow Paste and Copy, found once (a search of the whole window).
    QPointer<QMenu> pasteAsMenu_, selectedMenu_;
    int clipboardHasText_ = -1;
    // The widget that had the focus when the menu bar took it for Alt and a letter.
    QPointer<QWidget> focusBeforeMenuBar_;
    QMenu* PopupMenu_Edytor = nullptr;
    // Toolbars whose items came from the store or were rearranged: only these are saved.
    std::vector<std::string> customisedBars_;
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> f2Routes_;
    std::function<bool(const std::string&)> commandRoute_;
    bool chordActive_ = false;
    // The data module's chord timer in the program (its hook ends the chord), else one of
    // the window's own.
    QPointer<QTimer> TIM_MacroHotkey;
    QObject* chordFilter_ = nullptr;
    std::map<std::string, QDockWidget*> toolWindows_;
    // Fitting to the screen: one fit waits in the queue, one runs, the fits in a row that
    // changed something; the tool window shown last.
    static constexpr int kMaxFitSteps = 3;
    bool fitQueued_ = false;
    bool fitting_ = false;
    int fitSteps_ = 0;
    QPointer<QDockWidget> fitShown_;
    // Submenus a menu's own file builds (items ">" + name in the menu table).
    std::map<std::string, std::function<QMenu*()>> subMenus_;
    // The find, replace and go-to dialog while it is open.
    QPointer<QDialog> findDialog_;
    int layoutSaver_ = 0;
};

// The window's open dialog filter (the program's file filter).
QString OpenDialogFilter();
// The same as the name filters of a file dialog.
QStringList DialogFilters();
// The save dialog of the document list.
std::optional<documents::FileObjectsHooks::SaveChoice> RunSaveDialog(QWidget* parent, const foundation::AnsiString& suggested,
                                                                     const foundation::AnsiString& folder);

} // namespace app
