// The editor control's option set, its published properties with their initial values,
// its events, the small appearance objects it shares with the global options, and the
// view state the control's parts share. Plain data: the widget holds it and acts on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "editor/keys/key_codes.h"
#include "editor/model/memo_types.h"
#include "editor/syntax/syntax_scheme.h"
#include "foundation/ansi_string.h"

namespace editor {

using TStrings = std::vector<foundation::AnsiString>;

// System colours the control's defaults name (index = the Windows colour index).
namespace syscolor {
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
} // namespace syscolor

// ---- the option set: members in this order, bit 0 first; stored in 4 bytes
enum TMemoOption {
    moDrawMargin, moDrawGutter, moThumbTracking, moDblClickLine, moColorSyntax, moLineNumbers,
    moOverwriteCaret, moLeftIndent, moDisableDrag, moSelectOnlyText, moLineNumbersOnGutter,
    moNotePadCursorStyle, moBreakWordAtMargin, moDrawSpecialSymbols, moDisableRightClickMove,
    moColoredLineStyle, moDisableInvertedSel, moHideInvisibleLines, moDrawLineBookmarks,
    moShowScrollHint, moHighlightBrackets, moUseReadOnlyColor, moExtendedSel, moCenterOnBookmark,
    moTripleClick, moLimitLineNumbers, moSkipSelTextUpdate, moDrawWrapBookmark, moWrapWithIndent
};
using TMemoOptions = EnumSet<TMemoOption>;
inline constexpr int kMemoOptionCount = moWrapWithIndent + 1;
// The member names in member order (settings values and dialogs use them).
const char* MemoOptionName(TMemoOption option);

enum TDCPrintOption { poWrapLines, poInColor, poPrintSel, poPrintHeader, poLineNumbers, poPrintSyntax, poShowProgress };
using TDCPrintOptions = EnumSet<TDCPrintOption>;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TGutterImgsAlign { iaLeft, iaRight };
enum TCollapseOption { coPaintCollapseLines, coPaintCollapsedButtons, coShowCollapsedHints };
using TCollapseOptions = EnumSet<TCollapseOption>;
enum TClipboardType { cbNormal, cbRtf };
enum TDrawState { dsBeforePaint, dsAfterPaint, dsText, dsAfterText, dsSelection, dsMarkedText };
using TDrawStates = EnumSet<TDrawState>;
enum TPrintType { ptHeader, ptFooter };
enum TPopupType { ptHint, ptListBox };
enum TBorderStyle { bsNone, bsSingle };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// ---- pens and brushes
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

struct TPen {
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

// The widest line the separator, margin and highlight pens may draw.
inline constexpr int kMaxSeparatorPenWidth = 2;

// ---- appearance objects shared by the control and the global options. Each reports a
// change through OnChange: the control repaints (the whole control, or the caret line
// for the line highlight), the global options object broadcasts.

enum TSeparatorOption { moDrawLineSeparator, moWrappedLineSeparator };
using TSeparatorOptions = EnumSet<TSeparatorOption>;

class TLineSeparator {
public:
    TSeparatorOptions Options() const { return options_; }
    void SetOptions(TSeparatorOptions value);
    const TPen& Pen() const { return pen_; }
    // Width limited to 2 (a wider pen becomes 2).
    void SetPen(const TPen& value);
    void Assign(const TLineSeparator& source);
    bool operator==(const TLineSeparator& o) const { return options_ == o.options_ && pen_ == o.pen_; }

    std::function<void()> OnChange;

private:
    void Changed();
    TSeparatorOptions options_;
    TPen pen_;
};

enum TShapeHighlightType { shDoubleLine, shSingleLine };
enum TShapeLineStyle { shltSolid, shltDash, shltDot, shltDashDot, shltDashDotDot };

class TLineHighlight {
public:
    const TPen& Pen() const { return pen_; }
    void SetPen(const TPen& value);  // width limited to 2
    const TBrush& Brush() const { return brush_; }
    void SetBrush(const TBrush& value);
    bool Visible() const { return visible_; }
    void SetVisible(bool value);
    TShapeHighlightType Shape() const { return shape_; }
    void SetShape(TShapeHighlightType value);
    TShapeLineStyle LineStyle() const { return lineStyle_; }
    void SetLineStyle(TShapeLineStyle value);
    // Copies Visible, Pen, Brush and LineStyle; the shape stays.
    void Assign(const TLineHighlight& source);
    bool operator==(const TLineHighlight& o) const {
        return pen_ == o.pen_ && brush_ == o.brush_ && visible_ == o.visible_ && shape_ == o.shape_ &&
               lineStyle_ == o.lineStyle_;
    }

    std::function<void()> OnChange;

private:
    void Changed();
    TPen pen_;
    TBrush brush_;
    bool visible_ = false;
    TShapeHighlightType shape_ = shDoubleLine;
    TShapeLineStyle lineStyle_ = shltDot;
};

// Symbols for line ends, the end of text, blanks and tabs; a '\0' blank or tab symbol
// shows blanks and tabs as they are.
class TSpecialSymbols {
public:
    const foundation::AnsiString& EOLString() const { return eol_; }
    void SetEOLString(const foundation::AnsiString& value);
    const foundation::AnsiString& EOFString() const { return eof_; }
    void SetEOFString(const foundation::AnsiString& value);
    char SpaceChar() const { return space_; }
    void SetSpaceChar(char value);
    char TabChar() const { return tab_; }
    void SetTabChar(char value);
    void Assign(const TSpecialSymbols& source);
    bool operator==(const TSpecialSymbols& o) const {
        return eol_ == o.eol_ && eof_ == o.eof_ && space_ == o.space_ && tab_ == o.tab_;
    }

    std::function<void()> OnChange;

private:
    void Changed();
    foundation::AnsiString eol_ = "\xB6";  // pilcrow in the Windows code pages
    foundation::AnsiString eof_ = "_";
    char space_ = '\0';
    char tab_ = '\0';
};

// The memo font: "Courier New", 10 points, black.
TFont DefaultMemoFont();

// ---- published properties kept by the control itself, with their initial values. The
// pass-through properties (Lines, ReadOnly, TabStops, ...) live in the text model; the
// key handling of the base control (KeyMapping, WantTabs, WantReturns, OemConvert) lives
// in the key router; TextStyles and GutterImgs are objects of their own.
struct TMemoProperties {
    TColor DisabledColor = syscolor::clGrayText;
    TColor ReadOnlyColor = clWindow;
    TDCPrintOptions PrintOptions{poShowProgress};
    TColor LineNumColor = clBlack;  // the colour of Font
    TAlignment LineNumAlign = taRightJustify;
    bool UseMonoFont = true;
    TWordSelectionType WordSelectionType = wsWordOnly;
    TColor SelColor = syscolor::clHighlightText;
    TColor SelBackColor = syscolor::clHighlight;
    TColor MatchColor = clLime;
    TColor MatchBackColor = clWindowText;
    TColor LineBookmarkColor = clRed;
    TColor CollapsedButtonColor = syscolor::clBtnShadow;
    bool DisableNativeCollapsedHintFrame = false;
    TColor GutterBackColor = clWindow;  // Color at creation
    bool HideSelection = false;
    bool HideScrollBars = false;
    bool FlatScrollBars = false;
    TBorderStyle BorderStyle = bsSingle;
    TScrollStyle ScrollBars = ssNone;
    TMemoOptions Options{moThumbTracking, moColorSyntax};
    int MarginPos = 80;
    TBrush GutterBrush{syscolor::clBtnFace, bsSolid};
    TPen MarginPen{syscolor::clGrayText, psSolid, 1};
    TColor GutterLineColor = clGray;
    int GutterWidth = 32;
    TGutterImgsAlign GutterImgsAlign = iaLeft;
    int PrintIndent = 0;
    bool WordWrap = false;
    TColor LineNumBackColor = clWindow;  // Color at creation
    int GutterLineIndent = 0;
    bool UseDefaultMenu = false;
    TClipboardType ClipboardType = cbNormal;
    TCollapseOptions CollapseOptions{coPaintCollapseLines, coPaintCollapsedButtons, coShowCollapsedHints};
    TColor CollapseLineColor = syscolor::clBtnShadow;
    TFont Font = DefaultMemoFont();
    TFont PrinterFont = DefaultMemoFont();
    TFont TemplateFont = DefaultTemplateFont();
    bool UsePrinterFont = false;
    bool HideCaret = false;
    bool UseGlobalOptions = false;
    TColor Color = clWindow;
    TLineSeparator LineSeparator;
    TLineHighlight LineHighlight;
    TSpecialSymbols SpecialSymbols;

    int HorzMaxPos() const { return horzMaxPos_; }
    // Values outside 40..9999 are ignored.
    void SetHorzMaxPos(int value);
    int LeftIndent() const { return leftIndent_; }
    void SetLeftIndent(int value) { leftIndent_ = value < 0 ? 0 : value; }
    // Same as ClipboardType = cbNormal; false selects cbRtf.
    bool PlainText() const { return ClipboardType == cbNormal; }
    void SetPlainText(bool value) { ClipboardType = value ? cbNormal : cbRtf; }

    static TFont DefaultTemplateFont();  // "Consolas", 8 points

private:
    int horzMaxPos_ = 512;
    int leftIndent_ = 0;
};

// ---- events. Sender is the control class, Canvas what it paints with.
template <class Sender, class Canvas>
struct TMemoEvents {
    using AnsiString = foundation::AnsiString;
    std::function<void(Sender&, TPoint position, int& style)> OnGetColorStyle;
    std::function<void(Sender&, TMemoStates state)> OnStateChange;
    std::function<void(Sender&)> OnSelectionChange;
    std::function<void(Sender&, const AnsiString& url, bool& handled)> OnJumpToUrl;
    std::function<void(Sender&, int linePos, int imageIndex, TShiftState shift)> OnClickGutter;
    std::function<void(Sender&, TStrings& strings, bool& allowPopup, TPopupType& popupType)> OnHintPopup;
    std::function<void(Sender&, TStrings& strings)> OnTemplateInsert;
    std::function<void(Sender&, AnsiString& text)> OnHintInsert;
    std::function<void(Sender&, void* dialog)> OnCreateDialog;
    std::function<void(Sender&, TScrollStyle scrollStyle, int delta)> OnMemoScroll;
    std::function<void(Sender&, int topLine, bool endScroll, bool& showScrollHint, AnsiString& scrollHint)>
        OnVerticalScroll;
    std::function<void(Sender&, AnsiString& text, AnsiString& colors)> OnCustomString;
    std::function<void(Sender&, Canvas& canvas, const TRect& rect, int linePos, int charPos, const AnsiString& text,
                       TDrawStates drawState, bool& handled)>
        OnCustomDraw;
    std::function<void(Sender&, Canvas& canvas, const TRect& rect, TDrawState drawState, bool& ownerDraw)> OnDrawGutter;
    std::function<void(Sender&, int linePos, bool collapsed, bool& handled)> OnCollapseStateChanging;
    std::function<void(Sender&, int linePos, bool collapsed)> OnCollapseStateChanged;
    std::function<void(Sender&, AnsiString& text)> OnExportString;
    std::function<void(Sender&, TStrings& strings, const AnsiString& text, int& index, bool& handled)>
        OnFindStringInPopup;
    std::function<void(Sender&, AnsiString& text, int& maxLen)> OnGetLineNumber;
    std::function<void(Sender&, AnsiString& text, TPrintType type)> OnBeforePrint;
    std::function<void(Sender&)> OnChange;

    // Unpublished, set by derived controls.
    std::function<void(Sender&)> OnMouseLeave;
    std::function<void(Sender&, int style, const TFont& font, TColor& color)> OnStyleFont;
    std::function<void(Sender&, Canvas& canvas)> OnBeforeMarkedText;  // attribute bit 6 set
    std::function<void(Sender&, int line, int& lineStyle)> OnLineStyle;
    std::function<void(Sender&)> OnBeforeWordWrapChange;
    std::function<void(Sender&)> OnAfterWordWrapChange;
};

// ---- view state shared by the control's parts
inline constexpr int kSelectionTimer = 1;   // mouse selection step
inline constexpr int kHintTimer = 2;
inline constexpr int kFoldingTimer = 5;
inline constexpr int kSelectionTimerInterval = 30;  // ms

struct TMemoViewState {
    int TopLine = 0;   // first visible display row
    int LeftCol = 0;   // first visible column, 0 while word wrap is on
    int LineHeight = 0;  // pixels, 0 = to be recomputed
    int CharWidth = 0;   // pixels, 0 = to be recomputed
    int LineNumberDigits = 0;
    int LineNumberWidth = 0;
    TPoint LastCaret{-1, -1};  // display position of the caret as last shown
    int HighlightedLine = -1;  // the line the current-line highlight was drawn on
    TPoint BracketPos1{-1, -1};
    TPoint BracketPos2{-1, -1};
    int FoldBlockFirst = -1;  // folding block under the mouse pointer
    int FoldBlockLast = -1;
    TColor FoldBlockColor = syscolor::clInactiveBorder;
    TColor BracketHighlightColor = syscolor::clHighlight;
    TFontStyles BracketFontStyle = fsBold;
    int HintDelay = 500;      // ms, timer 2
    int FoldingDelay = 1000;  // ms, timer 5
    int SourceChangeLock = 0;
    int WrapImageNumber = 0;  // gutter image beside continuation rows, 0 = none
};

} // namespace editor
