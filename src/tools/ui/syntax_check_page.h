// The syntax page of the bottom panel: the messages of the local syntax checks of a
// document or a project, going to a message's place, hiding messages equal to one, the
// reports; the browser selection dialog; and the main window's syntax-check commands.
#pragma once

#include <functional>

#include <QDialog>
#include <QWidget>

#include "tools/syntax_checker.h"

class QAction;
class QCheckBox;
class QComboBox;
class QMenu;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace app {
class TMainFormx;
}

namespace tools::ui {

class TSyntaxCheckPage : public QWidget {
public:
    explicit TSyntaxCheckPage(QWidget* parent = nullptr);

    QTreeWidget* LST_SyntaxCheck = nullptr;
    QToolBar* TBT_SyntaxCheck = nullptr;
    QAction* BTN_SyntaxCheck_CurrentDocument = nullptr;
    QAction* BTN_SyntaxCheck_CurrentProject = nullptr;
    QAction* BTN_SyntaxCheck_ReportSave_HTML = nullptr;
    QAction* BTN_SyntaxCheck_ReportSave_TXT = nullptr;
    QMenu* PMNU_ValidatePopup = nullptr;
    QAction* PMNU_Validate_Remove = nullptr;

    // One row per message, last first when the user keeps results reversed.
    void ShowSyntaxMessages(const TSyntaxChecker& checker);
    void LST_SyntaxCheckDblClick();
    void PMNU_Validate_RemoveClick();
    void SaveReport(int kind);  // 1 HTML, 2 plain text

private:
    void FillCheckMenus();
    QMenu* documentMenu_ = nullptr;
    QMenu* projectMenu_ = nullptr;
};

// "Sprawdź zgodność z...": the browser versions of the compatibility check.
class TDLG_SelectBrowsers : public QDialog {
public:
    explicit TDLG_SelectBrowsers(QWidget* parent = nullptr);
    void SetSelection(const AnsiString& selection);
    AnsiString GetSelection() const;

    QCheckBox* CHK_IE = nullptr;
    QCheckBox* CHK_NN = nullptr;
    QCheckBox* CHK_OP = nullptr;
    QCheckBox* CHK_SF = nullptr;
    QComboBox* LST_IE = nullptr;
    QComboBox* LST_NN = nullptr;
    QComboBox* LST_OP = nullptr;
    QComboBox* LST_SF = nullptr;
};

// The main window's one checker.
TSyntaxChecker& MainSyntaxChecker();
TSyntaxCheckPage* SyntaxCheckPage();

// What the project commands need: the active project's name (empty without one) and the
// project list's services.
struct TSyntaxCheckProjects {
    std::function<AnsiString()> activeProject;
    TSyntaxProjectHooks hooks;
};
void SetSyntaxCheckProjects(TSyntaxCheckProjects projects);

// The command routines, by the name of the action run.
void RunSyntaxCheckCommand(const std::string& action);
void RunBrowserCompatibilityCheck(const std::string& action);
void RunCssStandardCheck(const std::string& action);

// Registers the page with the bottom panel (before the main window is made) and gives the
// window's syntax-check actions their handlers.
void RegisterSyntaxCheckPage();
void InstallSyntaxCheckCommands(app::TMainFormx& window);

} // namespace tools::ui
