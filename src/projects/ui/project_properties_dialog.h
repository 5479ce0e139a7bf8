// The project properties dialog (TProjectProp): folders and main file, description and group,
// preview document, the automatic server, defaults for new documents, preview mappings and
// publishing entries, often-used files and excluded folders. Nothing is stored before OK.
#pragma once

#include <functional>

#include <QDialog>

#include "projects/project_store.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace projects::ui {

class TProjectProp : public QDialog {
public:
    explicit TProjectProp(QWidget* parent = nullptr);

    AnsiString ProjectName;
    bool ExcludedFoldersChanged = false;
    // Opens on the page of the mapping lists (the synchronisation command).
    void ShowPublishingPage();

    QTabWidget* PageControl;
    QLabel* LBL_ProjectName;
    QComboBox* CMB_groupName;
    QLineEdit* LBL_RootDir;
    QLineEdit* LBL_StartDir;
    QLineEdit* LBL_RootFile;
    QLineEdit* EDT_ProjectPreviewDoc;
    QPlainTextEdit* MEM_Description;
    QCheckBox* CHK_ShowProjectDescr;
    QCheckBox* BTN_AutoServer_Enable;
    QComboBox* LST_AutoServer;
    QLineEdit* EDT_DefFileName;
    QComboBox* EDT_HtmlExt;
    QComboBox* LST_DefaultCharset;
    QComboBox* LST_DefaultEndOfLineEncoding;
    QComboBox* LST_DefaultLanguage;
    QTreeWidget* LST_Mappings;
    QTreeWidget* LST_Publishings;
    QTreeWidget* LST_ExcludedFolders;
    QTreeWidget* LST_OftenUSedFiles;
    QTreeWidget* LST_VirtualIncludes;
    QCheckBox* CHK_IsHTMLHelp;
    QLineEdit* EDT_HHPName;
    QTreeWidget* LST_Stats;
    QTreeWidget* LST_WordStats;
    QSpinBox* SPN_CharsInPage;
    bool StatsReady = false;
    void RefreshStats();
    void UpdatePageCount(int charsPerPage);

    // The main window's rename-project command (renames the active project).
    static void SetRenameCommand(std::function<void()> rename);
    // The help project commands (compile, view the compiled file, view the log), installed
    // by the program; each answers whether it succeeded.
    struct THelpCommands {
        std::function<bool(const AnsiString& hhp, QWidget* owner)> compile, view, log;
        // The project's HTML Help project file in the help project editor.
        std::function<void(const AnsiString& hhp, QWidget* owner)> editProject;
        // The quick compile of a folder: source folder, help title, home page, output name.
        std::function<void(const AnsiString& folder, const AnsiString& title, const AnsiString& home,
                           const AnsiString& output, QWidget* owner)>
            quickCompile;
    };
    static void SetHelpCommands(THelpCommands commands);
    // The friendly names of the server definitions, in list order.
    static void SetServerNames(std::function<std::vector<AnsiString>()> names);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillFromProject();
    void RefreshFolders();
    void Przycisk_OKClick();
    void EditMapping(bool publishing, bool add);
    void AddExcludedFolder();
    void AddOftenUsedFiles();
    void AddIncludeFile(const char* title, const char* filter, const QString& kind);
    AnsiString rootDir_, startDir_, rootFile_;
    bool filled_ = false;
    bool ValidateHhpName();
    long long statsWordChars_ = 0;
};

// The encoding list's index for a project's encoding code, and back.
int CharsetIndexForEncoding(int code);
int EncodingForCharsetIndex(int index);

// Why an excluded folder is refused, in the order of the checks; empty when it is accepted.
AnsiString ExcludedFolderProblem(const AnsiString& rootDir, const AnsiString& startDir,
                                 const std::vector<AnsiString>& listed, const AnsiString& folder);

} // namespace projects::ui
