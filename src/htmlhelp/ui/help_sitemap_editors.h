// The contents editor (TFRM_HTMLHelpContentsEditor, "Edytor spisu treści HTML Help") and the
// index editor (TFRM_HTMLHelpIndexEditor, "Edytor skorowidza (indeksu) HTML Help"): trees of
// entries with links, the file-wide properties, a preview of the selected entry and generation
// from a folder.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/ansi_string.h"
#include "htmlhelp/sitemap.h"
#include "htmlhelp/ui/help_sitemap_base.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace htmlhelp {

class TFRM_HTMLHelpContentsEditor : public TSitemapEditor {
public:
    explicit TFRM_HTMLHelpContentsEditor(QWidget* parent = nullptr);
    ~TFRM_HTMLHelpContentsEditor() override;

    QPushButton* AdvGlowButton9;
    QAction* BTN_AddCat;
    QAction* BTN_Add;
    QAction* BTN_Duplicate;
    QPushButton* BTN_SortTOC;
    QPushButton* BTN_NewTOC;
    QPushButton* BTN_OpenTOC;
    QPushButton* BTN_SaveTOC;
    QPushButton* BTN_SaveTOCAs;
    QPushButton* BTN_SaveTOCAsHTML;
    QPushButton* BTN_FolderToContents;
    QAction* PMNU_FolderToTOC;
    QAction* CHK_TitlesAsNames;
    QAction* CHK_NamesToContents;
    // Item page
    QComboBox* LST_ItemIcon;
    QCheckBox* CHK_ChangeTo;
    QPushButton* BTN_Actualise;
    // Properties page
    QCheckBox* CHK_UseBooks;
    QPushButton* LST_FGColor;
    QPushButton* BTN_FGColorReset;
    QPushButton* LST_BGColor;
    QPushButton* BTN_BGColorReset;
    QListWidget* LST_Styles;
    QPushButton* BTN_DefaultStyle;
    // Files page
    QLineEdit* EDT_FilesFolder;
    QPushButton* BTN_SelectFolder;
    QPushButton* BTN_SaveFileslist;
    QPushButton* BTN_RefreshFilesList;
    QLabel* LBL_ContainedFielsinfo;
    QListWidget* LST_Files;
    QLabel* LBL_FolderFilesNotContained;
    QListWidget* LST_FilesInDir;

    // The tree as the file model.
    std::vector<TTocNode> Nodes() const;
    void SetNodes(const std::vector<TTocNode>& nodes);
    TSiteProperties Properties() const;
    void SetProperties(const TSiteProperties& properties);

    void AddItem(int kind);
    void BTN_DuplicateClick();
    void BTN_DelClick();
    void MoveUp();
    void MoveDown();
    void MoveLeft();
    void MoveRight();
    void BTN_AddLinkClick();
    void BTN_AddLinkFromCHMClick(bool alternative);
    void BTN_ActualiseClick();
    void BTN_SaveTOCAsHTMLClick();
    void BTN_RefreshFilesListClick();

    AnsiString BuildFileText() const override;
    bool LoadFile(const AnsiString& path) override;
    void ResetContent() override;
    bool GenerateFromFolder(const AnsiString& root) override;
    void ShowSelectedItem() override;
    void PreviewItem() override;
    void AddByKey() override { AddItem(1); }
    void DeleteByKey() override { BTN_DelClick(); }

private:
    std::uint32_t itemColour_;
    std::uint32_t backgroundColour_;
    void ApplyColours();
    void ShowNodeIcon(QTreeWidgetItem* item);
};

class TFRM_HTMLHelpIndexEditor : public TSitemapEditor {
public:
    explicit TFRM_HTMLHelpIndexEditor(QWidget* parent = nullptr);
    ~TFRM_HTMLHelpIndexEditor() override;

    QPushButton* BTN_Add;
    QPushButton* BTN_SortIDX;
    QPushButton* BTN_NewIDX;
    QPushButton* BTN_OpenIDX;
    QPushButton* BTN_SaveIDX;
    QPushButton* BTN_SaveIDXAs;
    QPushButton* BTN_FolderToIndex;
    QAction* PMNU_FolderToIDX;
    QAction* CHK_FoldersAsKeywords;
    QAction* CHK_TitlesAsNames;
    QAction* CHK_NamesToIDX;
    // Item page
    QLabel* LBL_ItemName;
    QComboBox* EDT_ItemTitle;
    QWidget* PNL_Links;
    QTreeWidget* LST_ItemLinks;
    QPushButton* BTN_AdLinkAdd;
    QPushButton* BTN_AdLinkDel;
    QPushButton* BTN_MakeDefaultLink;
    QWidget* PNL_Alternate;
    QPushButton* BTN_Actualize;

    std::vector<TIdxNode> Nodes() const;
    void SetNodes(const std::vector<TIdxNode>& nodes);
    TSiteProperties Properties() const;
    void SetProperties(const TSiteProperties& properties);

    void BTN_AddClick();
    void BTN_DelClick();
    bool Move(int direction);  // 0 up, 1 down, 2 left, 3 right
    void SortKeywords();
    void BTN_AdLinkAddClick();
    void BTN_MakeDefaultLinkClick();
    void BTN_AddLinkClick();
    void BTN_ActualizeClick();

    AnsiString BuildFileText() const override;
    bool LoadFile(const AnsiString& path) override;
    void ResetContent() override;
    bool GenerateFromFolder(const AnsiString& root) override;
    void ShowSelectedItem() override;
    void PreviewItem() override;
    void AddByKey() override { BTN_AddClick(); }
    void DeleteByKey() override { BTN_DelClick(); }

private:
    void RefreshLinkNodes(QTreeWidgetItem* keyword);
    bool RefuseLinkMove();
};

} // namespace htmlhelp
