// The editor frame (TMultiEditor): the main editor and the split view's second editor
// over the current document's text model, the splitter between them, the wave under
// misspelt words, the caption after a collapsed fold, and the light or dark look of the
// editors.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "editor/ui/code_editor.h"
#include "editor/view/env_options.h"
#include "editor/view/split_layout.h"

class QMimeData;

namespace editor {

class TMultiEditor;

// The splitter bar between the editors: dragging it asks the frame's resize check.
class TEditorSplitter : public QWidget {
public:
    explicit TEditorSplitter(TMultiEditor& frame);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TMultiEditor& frame_;
    int grab_ = -1;  // the pointer's offset inside the bar while dragging
};

// The open documents as the look switch sees them (the document list installs it).
struct TThemeDocuments {
    std::function<int()> Count;
    std::function<std::string(int)> SchemeName;
    std::function<void(int, const std::string&)> SetSchemeName;
    std::function<void(int)> ReapplyLineHighlight;
    // Scheme names that exist (empty: every name counts as existing).
    std::function<std::vector<std::string>()> ExistingSchemes;
};

class TMultiEditor : public QWidget {
public:
    explicit TMultiEditor(QWidget* parent = nullptr);
    ~TMultiEditor() override;

    // The editors; nullptr until first shown (or when freed elsewhere).
    TDcVorMemo* Memo() const { return memo_.data(); }
    TDcVorMemo* Memo2() const { return memo2_.data(); }
    // The editor the user works in: the second one when it had the focus last and the
    // split view is on, else the main one (nullptr when none exists).
    TDcVorMemo* ActiveMemo() const;
    bool EditorHasFocus() const;

    bool IsMemoVisible() const;
    void SetMemoVisible(bool visible);
    bool IsMemo2Visible() const;
    void SetMemo2Visible(bool visible);
    void DetachMemo2Source();
    bool IsMemo2Source(const TCustomMemoSource* model) const;
    bool SideBySide() const { return sideBySide_; }
    void SetSideBySide(bool sideBySide);

    // Shows a model: the main editor, and with split mode 1 (stacked) or 2 (side by
    // side) the second editor over the same model; mode 0 hides the split view. nullptr
    // hides both editors.
    void ShowSource(TCustomMemoSource* model, int splitMode);

    // The split ratios in ten-thousandths (0 at creation).
    int StackedRatio() const { return stackedRatio_; }
    int SideRatio() const { return sideRatio_; }
    void SetRatios(int stacked, int side);

    QWidget* SPLT_Editors = nullptr;
    void FrameResize();
    // The splitter's resize check for the second editor's new size; answers the size used.
    int SPLT_EditorsCanResize(int newSize);
    void MemoCustomDraw(TCustomDCMemo& sender, QPainter& canvas, const TRect& rect, int line, int column,
                        const std::string& text, TDrawStates state, bool& handled);

    // The look of the editors, from foundation::isDarkMode; once per change of look.
    void ApplyEditorTheme();
    void ApplyLineHighlight();
    // The editor options just loaded from the store, into every existing editor.
    void ApplyStoredOptions();
    TThemeDocuments ThemeDocuments;

    // The main window's handlers for a new editor.
    std::function<void(TDcVorMemo&)> OnEditorCreated;
    // The shared options were applied to an editor again (they replace its own options):
    // the main window puts the current document's view options back.
    std::function<void(TDcVorMemo&)> OnGlobalOptionsApplied;
    // Files dropped from the desktop onto an editor (ctrl: insert references instead of
    // opening them).
    std::function<void(const std::vector<std::string>& paths, bool ctrl)> OnFilesDropped;
    // A drag of the window's own panels that is not text for the editor (a table of the SQL
    // panel, to be exported at the drop point): asked with `drop` false while it moves (true:
    // the editor is its target), then once with `drop` true where it lands.
    std::function<bool(const QMimeData& data, bool drop)> OnPanelDrop;

    // The edit commands, on the active editor.
    void Undo();
    void Redo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void SelectAll();

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TLook { None, Light, Dark };
    TDcVorMemo* CreateEditor(bool second);
    void ConfigureEditor(TDcVorMemo& memo, bool second);
    void ApplyThemeTo(TDcVorMemo& memo, bool dark);
    void ApplyGlobalOptions(TDcVorMemo& memo);
    void LayoutEditors();
    TSplitGeometry Geometry() const;

    QPointer<TDcVorMemo> memo_;
    QPointer<TDcVorMemo> memo2_;
    std::vector<std::unique_ptr<TMemoEnvSubscription>> subscriptions_;
    bool sideBySide_ = false;
    int stackedRatio_ = 0;
    int sideRatio_ = 0;
    int secondSize_ = 0;  // the second editor's width or height as last laid out
    bool secondFocused_ = false;
    TLook applied_ = TLook::None;
};

} // namespace editor
