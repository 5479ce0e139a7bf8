// The program's one main window: menus and toolbars built from the action table, the
// editor control showing the current document of the document list, the file commands,
// the command states, full-screen mode, and the window layout kept in the store.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class QToolBar;

namespace documents {
class TFileObject;
}
namespace editor {
class TDCMemo;
class TMultiEditor;
}

namespace app {

class TMainFormx : public QMainWindow {
public:
    explicit TMainFormx(QWidget* parent = nullptr);
    ~TMainFormx() override;

    // The action of the table with that name; nullptr when none.
    QAction* Action(const std::string& name) const;
    // Whether the window runs a command for the action (actions without one stay disabled).
    bool HasHandler(const std::string& name) const;
    std::vector<std::string> ActionNames() const;
    // The frame's main editor (nullptr before the first document was shown).
    editor::TDCMemo* Editor() const;
    QToolBar* Toolbar(const std::string& name) const;

    // The editor shows the current document; commands follow the editing state.
    void UpdateEditorActions();
    // Undo, redo and the clipboard commands (checked while idle).
    void UpdateEditActions();
    void EnterFullScreen();
    void LeaveFullScreen();
    bool IsFullScreenView() const;

    // Layout and shortcuts back to the store (also done when the window closes).
    void SaveWindowSettings();
    // Brought to the front by a second copy.
    void BringToFront();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();
    void CreateMenusAndToolbars();
    // Every command's handler; each menu's commands are installed by a file of their own
    // (main_formx_<menu>.cpp).
    void InstallHandlers();
    void InstallFileHandlers();
    void InstallEditHandlers();
    void InstallViewHandlers();
    void ApplyStoredShortcuts();
    void RestoreWindowSettings();
    void ShowDocument(int index);
    // The editor frame (main_formx_editor.cpp).
    void InstallEditorFrame();
    void ShowDocumentInEditors(documents::TFileObject* doc);
    void UpdateCaption();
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
    // View.
    void SelectRelative(int step);

    editor::TMultiEditor* MultiEditor = nullptr;
    QLabel* LBL_Status_Help = nullptr;
    std::map<std::string, QAction*> actions_;
    std::map<std::string, std::function<void()>> handlers_;
    std::map<std::string, QToolBar*> toolbars_;
    // Toolbars and docks visible before full screen was entered.
    std::vector<QWidget*> hiddenByFullScreen_;
    bool closing_ = false;
    QTimer* idleTimer_ = nullptr;
};

// The window's open dialog filter (the program's file filter).
QString OpenDialogFilter();

} // namespace app
