// The project integrity page of the bottom panel: the consistency check, the orphan style
// and orphaned state-file searches, opening a listed file, deleting orphaned files into
// the trash, page titles and the HTML and text reports.
#pragma once

#include <vector>

#include <QWidget>

#include "projects/project_consistency.h"

class QAction;
class QToolBar;
class QTreeWidget;

namespace app {
class TMainFormx;
}

namespace projects::ui {

class TIntegrityPage : public QWidget {
public:
    explicit TIntegrityPage(QWidget* parent = nullptr);

    QTreeWidget* LST_Bottom_ProjectConsistence = nullptr;
    QToolBar* TBT_Integrity_TB = nullptr;
    QAction* BTN_ProjectConsistence_Delete = nullptr;
    QAction* BTN_ProjectConsistence_DeleteAll = nullptr;

    void ShowRows(std::vector<TIntegrityRow> rows);
    const std::vector<TIntegrityRow>& Rows() const { return rows_; }
    void OpenSelected();
    // Moves the files of the selected (or all orphaned) file rows into the trash; rows of
    // used files and of orphaned styles never delete a file. Returns the paths that failed.
    std::vector<AnsiString> DeleteFiles(bool all);
    void FillTitles();
    void SaveReport(int kind);  // 1 HTML, 2 text

    bool ConsistencyIsFullCheck = true;
    AnsiString ConsistencyProject;

private:
    void UpdateDelete();
    std::vector<TIntegrityRow> rows_;
    std::vector<AnsiString> titles_;
};

void RegisterIntegrityPage();
TIntegrityPage* IntegrityPage();
// The window's three search commands.
void InstallIntegrityCommands(app::TMainFormx& window);

} // namespace projects::ui
