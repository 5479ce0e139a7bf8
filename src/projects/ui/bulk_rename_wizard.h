// The bulk renaming wizard (TFRM_Chameleon) ("Automatyczna zmiana nazw wielu plików na raz") and
// its rule dialog ("Zdefiniuj regułę zmiany nazw").
#pragma once

#include <functional>

#include <QDialog>

#include "projects/name_change_rules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTreeWidget;
class QWidget;

namespace projects::ui {

class TFRM_ChameleonRules : public QDialog {
public:
    // types: the extensions of the wizard's files; hasRules: the wizard already has rules.
    TFRM_ChameleonRules(const std::vector<AnsiString>& types, const std::vector<TNameChangeRule>& existing, bool editMode,
                        QWidget* parent = nullptr);

    void LoadRule(const TNameChangeRule& rule);
    TNameChangeRule Rule() const;
    bool Check();  // the OK checks; true closes

    QComboBox* LST_FileTypes;
    QCheckBox* CHK_FolderDest;
    QLineEdit* EDT_DestFolder;
    QCheckBox* CHK_DelFile;
    QRadioButton *RAD_SmallCaps, *RAD_BigCaps, *RAD_NoChange;
    QCheckBox* CHK_NameRule;
    QWidget* PNL_NameRule;
    QRadioButton *RAD_Rule2, *RAD_Rule3;
    QCheckBox* CHK_Name_Orig1;
    QLineEdit* EDT_Name1;
    QCheckBox* CHK_Indexing1;
    QCheckBox* CHK_Index1_PreOrPost;
    QSpinBox* SPN_IndexFrom;
    QCheckBox* CHK_Index_Chars1;
    QSpinBox* UP_Index_Chars1;
    QCheckBox* CHK_IndexCharAfter;
    QLineEdit* EDT_IndexCharAfter;
    QLineEdit* EDT_Ext;
    QCheckBox* CHK_SpacesToChar;
    QLineEdit* EDT_SpacesToChar;
    QCheckBox* CHK_PolishCharsTo;
    QLineEdit *EDT_Replace_From, *EDT_Replace_To;

private:
    void UpdateEnabled();
    std::vector<TNameChangeRule> existing_;
    bool editMode_;
};

class TFRM_Chameleon : public QDialog {
public:
    explicit TFRM_Chameleon(QWidget* parent = nullptr);

    QStackedWidget* Pages;
    QTreeWidget* LST_Folders;
    QCheckBox* CHK_Recurse;
    QTreeWidget* LST_Files;
    QLabel* LBL_Files_Count;
    QTreeWidget* LST_Rules;
    QTreeWidget* LST_Convert;
    QLabel* LBL_ConvertCount;
    QPushButton *BTN_Prev, *BTN_Next, *BTN_End, *BTN_Cancel;

    std::vector<TNameChangeRule> Rules;
    std::vector<TRenamePlanRow> Plan;

    void AddFolder(const AnsiString& folder);
    void FillFileList();
    void BuildPlan();
    // Carries the plan out after checking it for collisions; false when refused or failed.
    bool CarryOut();
    void SetUpPage();
    void Next();
    void AddRule();
    void EditRule();
    // Asks for a file and writes the plan's report there; the report is then shown.
    bool WriteReport(bool html);
    // Shows a written report (the desktop's program for it when not set).
    std::function<void(const AnsiString& path)> OpenReport;

private:
    std::vector<AnsiString> FileTypes() const;
};

} // namespace projects::ui
