// "Archiwizacja projektu" and "Przywracanie projektu z archiwum": the two dialogs over the
// project archiver and dearchiver.
#pragma once

#include <QDialog>

#include "foundation/ansi_string.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

namespace projects::ui {

class TFRM_ProjectArchiving : public QDialog {
public:
    TFRM_ProjectArchiving(const foundation::AnsiString& projectName, QWidget* parent = nullptr);
    ~TFRM_ProjectArchiving() override;

    QLineEdit* EDT_TargetZipFile;
    QCheckBox* CHK_UseUnderscoresInName;
    QPlainTextEdit* MEM_Comment;
    QRadioButton* RAD_StoreOnly;
    QRadioButton* RAD_Compress;
    QComboBox* LST_Compress;
    QCheckBox* CHK_UsePassword;
    QLineEdit* EDT_Password;
    QLineEdit* EDT_Password_2;
    // Server passwords go in only on request, and only into an encrypted archive.
    QCheckBox* CHK_IncludeServerPasswords;
    QCheckBox* CHK_DoNotArchiveBakFiles;
    QCheckBox* CHK_DoNotArchiveAddFiles;
    QCheckBox* CHK_DoNotArchiveServiceSettings;
    QCheckBox* CHK_DoNotArchiveExcludedFolders;

    // The name for now in the folder of the current target.
    foundation::AnsiString MakeArchiveName() const;
    bool Archive();

private:
    foundation::AnsiString projectName_;
};

class TFRM_ProjectDearchiving : public QDialog {
public:
    explicit TFRM_ProjectDearchiving(QWidget* parent = nullptr);

    QLineEdit* EDT_Filename;
    QLabel* LBL_ProjectName;
    QLabel* LBL_CreationDate;
    QLabel* LBL_AuthorName;
    QPlainTextEdit* MEM_Comment;
    QLineEdit* EDT_TargetProjectName;
    QLineEdit* EDT_TargetProjectRoot;
    QWidget* PNL_Info;
    QWidget* PNL_Restore;

    // Reads the archive's information (asking for its password when it is encrypted).
    bool LoadArchive(const foundation::AnsiString& file);
    bool Restore();

private:
    void Reset();
    foundation::AnsiString password_;
};

} // namespace projects::ui
