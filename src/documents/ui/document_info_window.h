// The document information window (TDocInfo_DLG): a stay-on-top, modeless window over the current
// document or a file (open or not: a closed file's settings live in its state file). Its pages: the
// basic settings (note, status, scheme, encodings, options), the bookmarks, the to-do items, the
// statistics and the load time.
#pragma once

#include <functional>
#include <memory>

#include <QDialog>

#include "foundation/ansi_string.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace documents {
class TFileObject;
class TFileInfo;
class TDocInfoObj;
struct TFileObjectVirtualIncludes;
}

namespace documents::ui {

using foundation::AnsiString;

// Encoding codes of the forced-encoding list, by list index, and back.
int EncodingCodeOfListIndex(int index);
int ListIndexOfEncodingCode(int code);
// The three load times (512 Kb, 1 Mb and 5 Mb links) of a total size, in seconds.
void LoadTimes(long long totalBytes, double& t512, double& t1m, double& t5m);

class TDocInfo_DLG : public QDialog {
public:
    enum TPage { pgGeneral = 0, pgBookmarks = 1, pgTodo = 2, pgStatistics = 3, pgTransfer = 4 };

    explicit TDocInfo_DLG(QWidget* parent = nullptr);
    ~TDocInfo_DLG() override;

    void RefreshGeneralInfo();
    void RefreshSecondTab();
    void RefreshBookmarksListAndTodoList();
    void ShowPage(int page);
    // True when the action cannot go on (no target; a closed file the user would not open
    // when asked `question`, or a general question when none).
    bool EnsureDocumentOpen(const char* question = nullptr);

    bool StatsPending = false;
    bool FileMode = false;
    AnsiString InfoFileName;
    // The main window's commands by name (bookmarks, preview settings); none: nothing.
    std::function<void(const char* action)> RunCommand;
    // The forced-includes dialog over a document's lists (the program installs it); true on OK.
    using TIncludesEditor = std::function<bool(QWidget* owner, TFileObjectVirtualIncludes& includes)>;
    static void SetIncludesEditor(TIncludesEditor editor);
    // Edits the forced includes of the target: an open document's own lists, or a closed
    // file's state file, written back only after OK.
    void BTN_EditVirtualIncludesClick();

    QToolBox* Tabs;
    QLineEdit *LBL_Filename, *LBL_PreviewDoc;
    QLabel* LBL_Author;
    QPlainTextEdit* MEM_Comment;
    QPushButton *MEM_Comment_Date, *MEM_Comment_Author, *BTN_PreviewDoc_Select, *BTN_EditVirtualIncludes;
    QComboBox *LST_Status, *LST_Syntax, *LST_ForcedCharset, *LST_EndOfLine, *LST_ForcedDocumentLanguage;
    QCheckBox *CHK_Option_WordWrap, *CHK_Option_LineNumbers, *CHK_Option_ShowAllChars;
    QTreeWidget *LST_Bookmarks, *LST_Todo;
    QPushButton *BTN_Book_Sort_Alpha, *BTN_Book_Sort_Flow, *BTN_Add, *BTN_Remove, *BTN_Add_Custom, *BTN_Edit, *BTN_Goto;
    QMenu* PMNU_Bookmarks_Sub;
    QLabel* LBL_ToDoInfo;
    QPushButton *BTN_Todo_Edit, *BTN_Todo_Add, *BTN_Todo_Del, *BTN_Todo_Goto;
    QTabWidget* StatTabs;
    QTreeWidget *LST_General, *LST_Odnosnik, *LST_Inne_Pliki, *LST_Sizes;
    QLabel *LBL_Doc_Size, *LBL_Files_Size, *LBL_All_Size, *LBL_28, *LBL_33, *LBL_56;
    QPushButton *BTN_Refresh, *Przycisk_Anuluj, *Przycisk_Pomoc;

    // Esc and Zamknij close the window as its close box does, keeping its place.
    void done(int result) override;
    // Renames the selected named bookmark (numbered ones keep their captions); false when
    // refused.
    bool RenameSelectedBookmark(const AnsiString& newName);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool filling_ = false;
    TFileObject* shown_ = nullptr;
    std::unique_ptr<TFileInfo> closedFile_;
    class TFollowFilter;
    TFollowFilter* follow_ = nullptr;
    friend class TFollowFilter;

    TFileObject* TargetDocument() const;
    void BlankState();
    void EditTarget(const std::function<void(TFileObject&)>& open, const std::function<void(TFileInfo&)>& closed);
    void FillBookmarksFromDocument(TFileObject& doc);
    void FillBookmarksFromFileInfo(const TFileInfo& info);
    void SortSizes(int column);
    void SortTodo(int column);
    void GoToBookmark();
    void RemoveBookmark();
    void TodoSelectionChanged();
    void TodoItemChanged(QTreeWidgetItem* item);
    AnsiString SelectedTodoName() const;
    void SavePosition();
};

} // namespace documents::ui
