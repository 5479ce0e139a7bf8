// The typography corrector (TFRM_TypoCorr): which rules apply and where (the active document, the
// selection, all open documents, the files of a project, the files below chosen folders or a list
// of files).
#pragma once

#include <QDialog>

#include "tools/typography.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace tools::ui {

class TFRM_TypoCorr : public QDialog {
public:
    explicit TFRM_TypoCorr(QWidget* parent = nullptr);
    ~TFRM_TypoCorr() override;

    QTabWidget* GRP_CodeFormat = nullptr;
    QRadioButton* RAD_Otwarty = nullptr;
    QRadioButton* RAD_SelectedText = nullptr;
    QRadioButton* RAD_Wszystkie = nullptr;
    QRadioButton* RAD_Projekt = nullptr;
    QRadioButton* RAD_Folder = nullptr;
    QRadioButton* RAD_Files = nullptr;
    QStackedWidget* Notebook = nullptr;
    QComboBox* LST_Projects = nullptr;
    QRadioButton* RAD_Projekt_Html = nullptr;
    QRadioButton* RAD_Projekt_Files = nullptr;
    QLineEdit* EDT_Projekt_Ext = nullptr;
    QListWidget* LST_Folders = nullptr;
    QLineEdit* EDT_Ext = nullptr;
    QCheckBox* CHK_PodFold = nullptr;
    QListWidget* LST_Files = nullptr;
    QCheckBox* CHK_Backup = nullptr;

    QCheckBox* CHK_Spojn = nullptr;
    QCheckBox* CHK_Skrot = nullptr;
    QCheckBox* CHK_Liczby = nullptr;
    QCheckBox* CHK_Litery = nullptr;
    QCheckBox* CHK_Tytuly = nullptr;
    QCheckBox* CHK_Zwroty = nullptr;
    QCheckBox* CHK_Other = nullptr;
    QListWidget* LST_Other = nullptr;
    QCheckBox* CHK_TypoChar = nullptr;
    QCheckBox* CHK_SpacesBeforeCommas = nullptr;
    QCheckBox* CHK_OmmitTables = nullptr;

    void Przycisk_OKClick();
    // Opens on the project with "dokumenty HTML" and the rules page in front.
    void ChooseProject();

    // The user's word list: no word twice (letter case ignored), edited by a double click.
    void BTN_Other_AddClick();
    void LST_OtherDblClick(QListWidgetItem* item);
    void BTN_Other_DelClick();
    void BTN_Other_ClearClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The listed word equal to `word` ignoring case, other than `except`; null when none.
    QListWidgetItem* ListedWord(const QString& word, const QListWidgetItem* except) const;
    void RAD_OtwartyClick();
    void ReadSettings();
    void WriteSettings() const;
};

} // namespace tools::ui
