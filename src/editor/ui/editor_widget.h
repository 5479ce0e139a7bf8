// The editor control widget (TCustomDCMemo / TDCMemo): a thin QAbstractScrollArea over
// the view logic. It feeds size, focus and settings into its view, paints through the
// renderer, draws and blinks the caret, routes real key events through the key bindings,
// types characters, keeps main-window shortcuts off pending prefix sequences and mirrors
// the view's scroll bars.
#pragma once

#include <memory>
#include <string>

#include <QAbstractScrollArea>
#include <QTimer>

#include "editor/view/control_options.h"
#include "editor/keys/key_bindings.h"
#include "editor/syntax/memo_colouring.h"
#include "editor/view/memo_export.h"
#include "editor/view/memo_view.h"
#include "editor/syntax/text_styles.h"
#include "editor/ui/gutter_images.h"
#include "editor/ui/memo_attribute_mode.h"
#include "editor/ui/memo_renderer.h"
#include "editor/ui/memo_mouse.h"
#include "editor/ui/memo_popups.h"
#include "editor/ui/qt_text_metrics.h"

class QMenu;
class QPagedPaintDevice;
class QMimeData;
class QPainter;

namespace editor {

// The bracket pair around `caret` from the colouring's five bracket lists: for each list,
// going back over at most 31 opening brackets, the first whose closing bracket lies at or
// after the caret; the innermost pair over all lists wins. False when there is none.
bool FindBracketPair(const TMemoColouring& colouring, TPoint caret, TPoint& opening, TPoint& closing);

// The MIME type of the RTF clipboard format, and the process-wide block flag: the RTF
// last put on the clipboard came from a block selection.
inline constexpr const char* kRtfMime = "text/rtf";
// Marks clipboard data this program's controls put there (the block flag belongs to it).
inline constexpr const char* kOwnClipboardMime = "application/x-vorlan-editor";
bool RtfBlockFlag();
void SetRtfBlockFlag(bool value);

class TCustomDCMemo : public QAbstractScrollArea, protected TViewHost, protected TTextStylesOwner {
public:
    explicit TCustomDCMemo(QWidget* parent = nullptr);
    ~TCustomDCMemo() override;

    TMemoView& View() { return view_; }
    const TMemoView& View() const { return view_; }
    // The bound text model (nullptr: the control's internal one) and the effective one.
    TCustomMemoSource* MemoSource() const { return view_.MemoSource(); }
    void SetMemoSource(TCustomMemoSource* source);
    TCustomMemoSource& Source() const { return view_.Source(); }

    // The published properties. After changing them directly call PropertiesChanged.
    TMemoProperties& Properties() { return props_; }
    const TMemoProperties& Properties() const { return props_; }
    void PropertiesChanged();
    TMemoOptions Options() const { return props_.Options; }
    void SetOptions(TMemoOptions value);
    void SetWordWrap(bool value);
    void SetFont(const TFont& font);
    void SetScrollBars(TScrollStyle value);
    TTextStyles& TextStyles() { return styles_; }
    TDCGutterImages& GutterImgs() { return gutterImages_; }
    // Pictures behind the text and the gutter; a change repaints.
    TControlBackground& MemoBackground() { return memoBackground_; }
    TGutterBackground& GutterBackground() { return gutterBackground_; }
    TKeyRouter& Keys() { return router_; }
    const std::string& KeyMapping() const { return router_.KeyMapping(); }
    void SetKeyMapping(const std::string& name) { router_.SetKeyMapping(name); }

    // The syntax parser and colouring of the effective model (shared with the model's
    // other controls).
    void SetSyntaxParser(TSimpleParser* parser);
    TSimpleParser* SyntaxParser() const;
    TMemoColouring* Colouring() const;

    int TopLine() const { return view_.TopLine(); }
    int LeftCol() const { return view_.LeftCol(); }
    void SetTopLine(int row) { view_.SetTopLine(row); }
    int LineHeight() const { return view_.LineHeight(); }
    int CharWidth() const { return view_.CharWidth(); }
    TPoint BracketPos1() const { return state_.BracketPos1; }
    TPoint BracketPos2() const { return state_.BracketPos2; }
    const TCaretShape& CaretShape() const { return caret_; }

    // Runs one bound command as a key would.
    void ExecuteCommand(TKeyCommand command, int param = 0);
    // The standard edit operations.
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void Undo();
    void Redo();
    void SelectAll();
    void ClearAll();

    void UpdateBracketHighlight();
    void ClearBracketHighlight();
    // Paints the control into `painter` as a paint of `clip` would (what paintEvent does).
    void PaintTo(QPainter& painter, const QRect& clip);

    TMemoEvents<TCustomDCMemo, QPainter> Events;
    // Timer 2 ran out after typing (the hint popup), timer 5 one second after the last edit.
    std::function<void()> OnHintTimer;
    std::function<void()> OnFoldingTimer;
    // Around a press, move and release, after the control's own handling of the press.
    std::function<void(TCustomDCMemo&, QMouseEvent&)> OnMouseDown;
    std::function<void(TCustomDCMemo&, QMouseEvent&)> OnMouseMove;
    std::function<void(TCustomDCMemo&, QMouseEvent&)> OnMouseUp;

    // ---- folding
    // Recomputes the fold marks now, or one FoldingDelay after the last call.
    void UpdateCollapsing(bool now);
    void RebuildFoldMarks();
    void SetFoldingDelay(int ms);
    void SetCollapseOptions(TCollapseOptions value);
    int FoldBlockFirst() const { return state_.FoldBlockFirst; }
    void SetFoldBlockColor(TColor color) { state_.FoldBlockColor = color; }
    int FoldBlockLast() const { return state_.FoldBlockLast; }

    // ---- mouse, drag and drop
    TMemoMouse& Mouse() { return mouse_; }
    // Moves (or copies) the selection to the caret; false when nothing was dropped.
    bool DropText(bool move);
    // The selection as dragged data: plain text, and RTF with cbRtf.
    QMimeData* CreateDragData();
    // The selected text as another program gets it: LF breaks, references held as text
    // written out.
    QString SelectionForOtherPrograms();

    // ---- hint and completion list
    TMemoPopups& Popups() { return popups_; }
    void HideHint() { popups_.HideHint(); }
    void RestartMouseHint();
    void ShowCompletionList(const TStrings& strings) { popups_.ShowCompletionList(strings); }

    // ---- export and the RTF clipboard format
    // Creates or replaces the file.
    void ExportToHTMLFile(const std::string& fileName, bool selectionOnly = false);
    void ExportToRTFFile(const std::string& fileName, bool selectionOnly = false);
    void ExportTo(TMemoExporter& exporter, bool selectionOnly);
    QByteArray SelectionRtf();
    // The model's ObjectName, or "Memo" when it has none.
    foundation::AnsiString ExportTitle() const;
    // The looks export and printing take from the control.
    TExportInput ExportInput();
    bool SyntaxColouringActive() const;

    // ---- attribute mode (formatted text) and RTF import
    TMemoAttributeMode& AttributeMode() { return attributeMode_; }
    TMemoAttributes& MemoAttributes() { return attributeMode_.Attributes(); }
    // cbRtf also switches a control without a parser into attribute mode.
    void SetClipboardType(TClipboardType value);
    // Inserts RTF at the caret in attribute mode.
    void ImportRtf(const QByteArray& data) { attributeMode_.ImportRtf(data); }

    // ---- printing
    // Prints on the default printer.
    void Print();
    // Prints onto any paged device (a QPrinter, a QPdfWriter); answers the pages printed.
    int PrintTo(QPagedPaintDevice& device, const std::string& printerName = "PDF");

    // ---- context menu
    // The application's own menu (nullptr: the built-in one when UseDefaultMenu is set).
    QMenu* PopupMenu = nullptr;
    // Builds the built-in menu if needed and sets its items' enabled states.
    QMenu* PrepareDefaultMenu();
    // Shows the menu at a client point (keyboard request: at the caret).
    void ShowContextMenu(QPoint clientPoint, bool fromKeyboard);

protected:
    friend class TMemoMouse;
    friend class TMemoPopups;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    // The key is the shortcut of an enabled command of the control's window.
    bool IsWindowShortcut(const QKeyEvent& k) const;
    void scrollContentsBy(int dx, int dy) override;

    // TViewHost
    void Invalidate(const TPixelRect& rect) override;
    void ScrollContents(int dx, int dy, const TPixelRect& area) override;
    void CaretChanged(const TCaretShape& shape) override;
    void ScrollBarsChanged(const TScrollBarState& horz, const TScrollBarState& vert) override;
    void ScrollHint(const std::string& text, int y) override;

    // TTextStylesOwner
    TColor StylesOwnerColor() const override { return props_.Color; }
    const TFont& StylesOwnerFont() const override { return props_.Font; }
    void ApplyStyleColors(TUpdateMemoColors kind, TColor fontColor, TColor backColor) override;
    bool StylesFixedPitch() const override { return props_.UseMonoFont; }
    void StylesRecolour() override;
    void StylesUpdateEnded(bool recolour) override;

    // Lets a derived control add to what one paint reads (its own bracket pair...).
    virtual void AdjustPaintInput(TMemoPaintInput&) {}

private:
    TViewSettings BuildSettings() const;
    void RefreshColouring();
    void TypeText(const QString& text);
    void SourceStateChanged(TMemoStates states);
    void ColourAhead();

    TMemoView view_;
    TMemoProperties props_;
    TTextStyles styles_{this};
    TDCGutterImages gutterImages_;
    TControlBackground memoBackground_;
    TGutterBackground gutterBackground_;
    TKeyRouter router_;
    TQtTextMetrics metrics_;
    TMemoViewState state_;
    TCaretShape caret_;
    bool caretOn_ = true;
    bool updatingBars_ = false;
    QTimer caretTimer_;
    bool roomKept_ = false;  // since the caret last moved
    QTimer hintTimer_;
    QTimer foldingTimer_;
    // Colours the lines below the painted ones in short slices while the program waits.
    QTimer colourAheadTimer_;
    TMemoMouse mouse_{*this};
    TMemoPopups popups_{*this};
    QMenu* defaultMenu_ = nullptr;
    bool dragSource_ = false;     // a drag of this control's text is running
    bool droppedOnSelf_ = false;  // that drag ended on this control
    bool folding_ = false;        // moHideInvisibleLines as last applied
    TMemoAttributeMode attributeMode_{*this};
};

class TDCMemo : public TCustomDCMemo {
public:
    using TCustomDCMemo::TCustomDCMemo;
};

} // namespace editor
