// The visual (design) view: the page rendered by the browser engine in design mode, the
// editing commands, the table operations of its context menu, outlines for invisible
// elements and zero-border tables, and the page's markup read back as source with every
// server-script block restored.
#pragma once

#include <functional>

#include <QString>
#include <QWidget>

#include "app/visual_source.h"

class QMenu;

namespace app {

class TVisualView : public QWidget {
public:
    explicit TVisualView(QWidget* parent);

    // Shows the text (internal ANSI) of the page `fileName`; design mode comes on once it
    // has loaded. `loaded` runs then.
    void Load(const AnsiString& text, const AnsiString& fileName, std::function<void()> loaded = {});
    bool Ready() const { return ready_; }
    // A command of the browser's editing (bold, italic, insertHTML, ...).
    void ExecCommand(const QString& command, const QString& value = {});
    // InsertRow, InsertColumn, InsertCell, DeleteRow, DeleteColumn, DeleteCell, SplitCell,
    // MergeCells: on the cell or the range of the selection; `done` learns whether the
    // table structure was found.
    // Markup of the program's commands in place of the selection: `before`, the selection's
    // markup when `after` is given, and `after`.
    void InsertAround(const AnsiString& before, const AnsiString& after, std::function<void(bool)> done = {});
    // Re-edits the start tag of the element holding the selection through the editor of its
    // name; with `onlyTag` (upper case) only that element, else `otherwise` runs instead.
    void EditSelectedElement(const QString& onlyTag, std::function<void()> otherwise, std::function<void(bool)> done = {});
    void TableCommand(const QString& operation, std::function<void(bool)> done = {});
    // "TABLE": the table around the selection, "CELL": the selected cell, edited in the
    // dialog of its tag; on OK the changed attributes go onto the element. `done` learns
    // whether they did.
    void EditTableTag(const QString& kind, std::function<void(bool)> done = {});
    // Whether the selection lies inside an APPLET or OBJECT element.
    void SelectionInObject(std::function<void(bool)> done);
    // The page as source and whether it changed since it was loaded or last read with
    // `clearModified`.
    void ReadSource(std::function<void(const AnsiString& source, bool modified)> done, bool clearModified = true);
    void ShowGlyphs(bool on);
    void ShowZeroBorders(bool on);
    // Runs a script in the page (the tests select text with it).
    void RunScript(const QString& script, std::function<void(const QVariant&)> done = {});

    // The split item follows the cell at the selection, the merge item a selection that
    // ends in a later cell than it starts; `done` runs once the page has answered.
    void UpdateTablesMenu(std::function<void()> done = {});

    QWidget* Browser() const { return browser_; }
    QMenu* TablesMenu() const { return PopUp_WysiwygTables; }

private:
    // Writes a tag the dialog gave back onto the element the page marked as its target.
    void ApplyEditedTag(const AnsiString& replacement, std::function<void(bool)> done);
    void PrepareVisualDocument();

    QWidget* browser_ = nullptr;
    QMenu* PopUp_WysiwygTables = nullptr;
    TProtectedPage page_;
    bool ready_ = false;
    bool glyphs_ = true;
    bool zeroBorders_ = true;
};

} // namespace app
