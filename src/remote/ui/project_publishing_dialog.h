// The synchronisation dialog of a project: publishing entry, direction, what to compare and
// skip, how to decide; "&Twórz listę" builds the action list of the program's one
// synchronisation. Its choices are kept in the project and two in the dialog's own key.
#pragma once

#include <functional>

#include <QDialog>
#include <QList>
#include <QStringList>

#include "remote/project_sync.h"
#include "remote/ui/remote_services.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QAction;

namespace projects {
struct TProject;
}

namespace remote::ui {

class TFRM_ProjectPublishing : public QDialog {
public:
    TFRM_ProjectPublishing(QWidget* parent, TRemoteServices& services, TProjectSync& sync,
                           const AnsiString& projectName);
    ~TFRM_ProjectPublishing() override;

    // "&Twórz listę".
    void Przycisk_OKClick();
    void DirectionChanged();
    void AddFolder(bool selectedList);
    void AddFiles(bool selectedList);
    void DeleteSelected(bool selectedList);

    // What the user picks (tests answer; null: the program's dialogs).
    std::function<AnsiString(const QString& prompt, const AnsiString& start)> ChooseFolder;
    std::function<QStringList(const AnsiString& start)> ChooseFiles;
    std::function<bool(const QString& caption, const QString& label, QString& value)> AskText;
    // Shows the built list (the bottom panel's synchronisation view); may be empty.
    static inline std::function<void(TProjectSync&)> ShowItems;
    // The main window's clean-up commands of the project (by kind: *.add, backups,
    // temporary files, all); the clean-up button runs the last and offers them all.
    static inline std::function<QList<QAction*>()> CleanupCommands;

    QTabWidget* Notebook;
    QToolButton* BTN_CleanProject;
    QRadioButton* RAD_Sync_All;
    QRadioButton* RAD_Sync_Selected;
    QListWidget* LST_SyncFolders;
    QPushButton* BTN_SyncFolders_Add_Folder;
    QPushButton* BTN_SyncFolders_Add_File;
    QPushButton* BTN_SyncFolders_Del;
    QListWidget* LST_ForbiddenFiles;
    QCheckBox* CHK_IgnoreWithStatus;
    QComboBox* LST_Status;
    QCheckBox* CHK_AllowFileRemoval;
    QCheckBox* CHK_ForceOverwrite0;
    QCheckBox* CHK_ForceOverwrite1;
    QCheckBox* CHK_ForceOverwrite2;
    QCheckBox* CHK_ChangeLocalDateOnFileCopy;
    QLineEdit* EDT_IgnoredExtList;
    QCheckBox* CH_ignoreBAKFiles;
    QComboBox* LST_Servers;
    QRadioButton* RAD_SyncDirection_Put;
    QRadioButton* RAD_SyncDirection_Get;

private:
    bool Prepare();
    void SaveState();
    projects::TProject* Project() const;
    AnsiString RelativeToEntry(const AnsiString& path) const;
    void AddEntry(QListWidget* list, const AnsiString& text, bool folder);
    static std::vector<AnsiString> Texts(const QListWidget* list);

    TRemoteServices& services_;
    TProjectSync& sync_;
    AnsiString projectName_;
};

} // namespace remote::ui
