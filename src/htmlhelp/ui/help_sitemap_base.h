// The shared sitemap editor base (TSitemapEditor) of the contents and index editors, with its
// tree (TSitemapTree) and the wording each editor gives it (TSitemapTexts).
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>

#include <QDialog>
#include <QTreeWidget>

#include "foundation/ansi_string.h"
#include "htmlhelp/help_compiler.h"
#include "htmlhelp/sitemap.h"
#include "htmlhelp/ui/help_editor_common.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QHBoxLayout;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace htmlhelp {

// A tree whose drops stay inside it and are placed by the editor.
class TSitemapTree : public QTreeWidget {
public:
    explicit TSitemapTree(QWidget* parent = nullptr);
    // The dragged item and the item it was dropped on (nullptr: empty space).
    std::function<void(QTreeWidgetItem* dragged, QTreeWidgetItem* target)> OnDrop;

protected:
    void dropEvent(QDropEvent* event) override;
};

// The wording of one editor's messages and file dialogs.
struct TSitemapTexts {
    const char* Caption;
    const char* NewQuestion;
    const char* OpenQuestion;
    const char* Filter;
    const char* OpenTitle;
    const char* OtherFolderQuestion;
    const char* UnchangedQuestion;
    const char* SaveTitle;
    const char* Extension;
    const char* WriteError;
    const char* RootQuestion;
    const char* RootStatus;
    const char* FolderIntro;
    const char* FolderQuestion;
    const char* EmptyGenerated;
    const char* CloseQuestion;
    const char* DeleteAllQuestion;
    const char* DeleteHint;
    const char* LinkTitle;  // the file dialog of an entry's link
    int HelpTopic;
};

// What both editors share: the file, the project folder, the commands on files and the
// preview.
class TSitemapEditor : public QDialog {
public:
    TSitemapEditor(const TSitemapTexts& texts, QWidget* parent);
    ~TSitemapEditor() override;

    AnsiString FileName;
    bool Modified = false;
    THelpCompileUi Ui;
    THelpPickers Pickers;

    QLineEdit* EDT_RootFolder;
    QPushButton* BTN_RootFolder;
    TSitemapTree* Tree;
    QTabWidget* Pages;
    THelpPreviewPage* BAR_Preview;
    QPushButton* Przycisk_OK;
    QPushButton* Przycisk_Anuluj;
    QPushButton* BTN_Del;
    QPushButton* BTN_DelAll;
    QPushButton* BTN_MoveUp;
    QPushButton* BTN_MoveDown;
    QPushButton* BTN_MoveLeft;
    QPushButton* BTN_MoveRight;
    // The entry's page
    QLineEdit* EDT_ItemName;
    QCheckBox* CHK_InsertTitle;
    QLineEdit* EDT_ItemLink;
    QPushButton* BTN_AddLink;
    QPushButton* BTN_AddLinkFromCHM;
    QComboBox* LST_IDSLocalLink;
    QCheckBox* CHK_SearchLocal;
    QLineEdit* EDT_ItemAlternate;
    QPushButton* BTN_AddAlternate;
    QPushButton* BTN_AddAlternateToChm;
    QComboBox* LST_IDSLocalAlternate;
    QCheckBox* CHK_SearchLocalAlternative;
    QLineEdit* EDT_ItemWindow;
    QComboBox* EDT_Frame;
    // The file's properties
    QLineEdit* EDT_DefaultWindow;
    QComboBox* EDT_DefaultFrame;
    QComboBox* LST_Script;
    QLineEdit* EDT_Font;
    QPushButton* BTN_FontSel;

    AnsiString ProjectFolder() const;
    void SetProjectFolder(const AnsiString& folder);

    void NewClick();
    void OpenClick();
    bool SaveClick();
    bool SaveAsClick();
    void RootFolderClick();
    void FolderToSitemapClick();
    void DeleteAllClick();
    void Przycisk_OKClick();
    void UpdateCaption();
    // Closing by any other way: a changed file is offered for saving.
    void reject() override;

    // The file's text as it would be written.
    virtual AnsiString BuildFileText() const = 0;
    // Reads a file into the editor; false (editor unchanged) when it gives nothing.
    virtual bool LoadFile(const AnsiString& path) = 0;
    virtual void ResetContent() = 0;
    // Fills the tree from the project folder's pages; false when nothing was made.
    virtual bool GenerateFromFolder(const AnsiString& root) = 0;
    virtual void ShowSelectedItem() = 0;
    virtual void PreviewItem() = 0;
    // Insert and Delete pressed in the tree.
    virtual void AddByKey() = 0;
    virtual void DeleteByKey() = 0;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void SetModified() { Modified = true; }
    // A new, unchanged file without a name.
    void MarkUntitled();
    // Shows a preview address (with its warning) on the preview page.
    void PreviewLink(const AnsiString& link);
    bool WriteTo(const AnsiString& path);
    // The buttons of new, open, save and save as run the file commands.
    void ConnectFileCommands(QPushButton* newFile, QPushButton* open, QPushButton* save, QPushButton* saveAs);
    // The folder button's menu: first the command that makes the tree from the project folder,
    // then (added by the caller) the switches of that generation.
    QMenu* AddFolderMenu(QPushButton* button, const char* menuName, QAction*& command, const char* commandName,
                         const char* caption);
    // The toolbar rows over the tree, and the pages beside them.
    void ArrangeTreeAndPages(std::initializer_list<QPushButton*> firstRow, std::initializer_list<QPushButton*> secondRow,
                             const char* pagesName);
    // A row of widgets, the first one stretching.
    static QHBoxLayout* Row(std::initializer_list<QWidget*> widgets);
    // The properties page with the rows both editors have; more rows may follow.
    QFormLayout* AddPropertiesPage(const char* title);
    void ReadCommonProperties(TSiteProperties& properties) const;
    void ShowCommonProperties(const TSiteProperties& properties);
    // The file's font on the tree (face, size and character set), as far as it is usable.
    void ApplyTreeFont();
    // Reads a file with `parse` (false: nothing to read) and counts it as open and unchanged.
    bool LoadWith(const AnsiString& path, const std::function<bool(std::string_view text)>& parse,
                  const AnsiString& emptyMessage);
    // An entry with entries below it goes only after the user agrees.
    bool MayDelete(QTreeWidgetItem* item);
    // Deletes an entry (with its entries, when the user agrees).
    void DeleteEntry(QTreeWidgetItem* item);
    // An entry is stored only with a name; without one the user is told so.
    bool ItemNameGiven();
    // Empties the item page's fields both editors have.
    void ClearItemFields();
    // Puts an item in another place (parent nullptr: top level; index -1: last) and makes it
    // current.
    void Put(QTreeWidgetItem* parent, int index, QTreeWidgetItem* item);
    // A dropped item goes before its target, to the end of the target's level when `toEnd`,
    // to the end of the top level without a target; never below itself.
    void MoveDropped(QTreeWidgetItem* dragged, QTreeWidgetItem* target, bool toEnd);
    static int IndexIn(QTreeWidgetItem* item);
    // A chosen page as a link of the project (relative name, lower case by setting).
    AnsiString PickPageLink(const char* title, const AnsiString& currentLink);
    void FillAnchors(QComboBox* list, const AnsiString& link);
    // The alternative link: a topic of another compiled help file.
    void AlternateFromCompiledHelp();

    TSitemapTexts texts_;
    bool shown_ = false;
};

} // namespace htmlhelp
