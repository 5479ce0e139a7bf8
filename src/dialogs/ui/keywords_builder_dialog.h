// The keywords builder (TFRM_KeywordsBuilder): the words of a source counted and listed,
// the ticked ones handed back joined by the chosen separator.
#pragma once

#include <functional>

#include <QDialog>

#include "dialogs/keywords_builder.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QToolButton;
class QTreeWidget;

namespace dialogs::ui {

// The projects a source can be, installed by the program.
struct TKeywordProjects {
    std::function<std::vector<AnsiString>()> names;
    std::function<AnsiString()> active;
    // The files of a project matching the masks; false when there is no such project.
    std::function<bool(const AnsiString& name, const AnsiString& masks, std::vector<AnsiString>& files)> files;
};
void SetKeywordProjects(TKeywordProjects projects);

class TFRM_KeywordsBuilder : public QDialog {
public:
    explicit TFRM_KeywordsBuilder(QWidget* parent = nullptr);
    ~TFRM_KeywordsBuilder() override;

    QRadioButton *RAD_CurrentDocument = nullptr, *RAD_AllDocuments = nullptr, *RAD_SelectedDoc = nullptr,
                 *RAD_Service = nullptr, *RAD_Projekt_Html = nullptr, *RAD_Projekt_Files = nullptr;
    QLineEdit *EDT_DocName = nullptr, *EDT_Projekt_Ext = nullptr;
    QPushButton* BTN_Selectdoc = nullptr;
    QComboBox* LST_Projects = nullptr;
    QTreeWidget* LST_Keywords = nullptr;
    QPushButton *BTN_SearchWords = nullptr, *BTN_SearchWordsAdd = nullptr, *BTN_SelectAll = nullptr, *BTN_DeSelectAll = nullptr;
    QSpinBox *SPN_MinWordLength = nullptr, *SPN_MinWordCount = nullptr;
    QToolButton* Przycisk_OK = nullptr;
    QPushButton *Przycisk_Anuluj = nullptr, *Przycisk_Pomoc = nullptr;

    int InsertMode = 0;
    TOBKeywordsList Keywords;

    AnsiString GetCheckedKeywords() const;
    AnsiString GetSourceText();
    void CollectKeywords(bool clear);
    void ShowList();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    int sortColumn_ = 0;
    void SourceChanged();
};

} // namespace dialogs::ui
