// The editor control widget (TCustomDCMemo, TDCMemo): settings, size and focus into the view,
// painting, caret, keys, scroll bars and the control's timers.
#include "editor/ui/editor_widget.h"

#include <QAction>

#include <algorithm>
#include <optional>
#include <sstream>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDrag>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include "editor/keys/key_schemes.h"
#include "editor/ui/memo_printer.h"
#include "editor/ui/memo_renderer.h"
#include "editor/ui/number_input_dialog.h"
#include "editor/ui/popup_hint.h"
#include "editor/ui/popup_list_box.h"
#include "editor/ui/qt_key_map.h"
#include "editor/view/folding_job.h"
#include "editor/model/whole_text.h"
#include "foundation/file_io.h"
#include "platform/ansi_literals.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

std::vector<std::string> MemoClassChain() {
    RegisterMemoKeyMappings();
    return {"TDCMemo", kMemoControlClass};
}

bool Before(TPoint a, TPoint b) { return a.Y < b.Y || (a.Y == b.Y && a.X < b.X); }

} // namespace

namespace {

// One list's pair around the caret: going back over at most 31 openings, the first whose
// closing lies at or after the caret. Answers false for none; nullopt when an opening
// shares its position with another entry (the entry-by-entry walk below handles those).
std::optional<bool> ListPairFast(const TDCBracketsList& list, TPoint caret, TPoint& opening, TPoint& closing) {
    const int count = list.Count();
    const int c = list.FindIndex(caret);
    const std::vector<TDCBracketItem>& openings = list.Openings();
    auto samePlace = [](const TDCBracketItem& a, const TDCBracketItem& b) { return a.Line == b.Line && a.Column == b.Column; };
    // The last opening before the caret.
    int o = static_cast<int>(std::lower_bound(openings.begin(), openings.end(), TDCBracketItem{caret.X, caret.Y, false},
                                              [](const TDCBracketItem& a, const TDCBracketItem& b) {
                                                  return a.Line != b.Line ? a.Line < b.Line : a.Column < b.Column;
                                              }) -
                             openings.begin()) - 1;
    // Walking back from opening to opening: every entry between two of them is a closing.
    // Closings not yet paired with an opening met on the way:
    int unpairedClosings = 0;
    int next = c;  // the entry after the last opening met
    // The entries from the caret on close none of the openings still open: nor any
    // opening further back, which finds one more still open.
    bool noneAfter = false;
    for (int seen = 0; o >= 0 && seen < 31; --o, ++seen) {
        const TDCBracketItem& item = openings[static_cast<size_t>(o)];
        const int k = list.FindIndex({item.Column, item.Line});
        if (k >= count || !list[k].Opening || !samePlace(list[k], item) ||
            (k + 1 < count && samePlace(list[k + 1], item)))
            return std::nullopt;
        unpairedClosings += next - k - 1;
        next = k;
        if (unpairedClosings > 0) {
            --unpairedClosings;  // closed before the caret
            continue;
        }
        if (noneAfter) continue;
        // Every entry between it and the caret is paired: its closing is the first entry
        // from the caret on that brings the count of openings still open back to zero.
        int open = 1;
        for (int j = c; j < count; ++j) {
            if (list[j].Opening) {
                ++open;
            } else if (--open == 0) {
                opening = {item.Column, item.Line};
                closing = {list[j].Column, list[j].Line};
                return true;
            }
        }
        noneAfter = true;
    }
    return false;
}

// The same, entry by entry.
bool ListPairSlow(const TDCBracketsList& list, TPoint caret, TPoint& opening, TPoint& closing) {
    int openings = 0;
    for (int i = list.FindIndex(caret) - 1; i >= 0 && openings < 31; --i) {
        const TDCBracketItem& item = list[i];
        if (!item.Opening) continue;
        ++openings;
        TPoint close{item.Column, item.Line};
        if (!list.FindMatching(close) || Before(close, caret)) continue;
        opening = {item.Column, item.Line};
        closing = close;
        return true;
    }
    return false;
}

} // namespace

bool FindBracketPair(const TMemoColouring& colouring, TPoint caret, TPoint& opening, TPoint& closing) {
    const TDCBracketsList* lists[] = {&colouring.Braces(), &colouring.Parentheses(), &colouring.SquareBrackets(),
                                      &colouring.AngleBrackets(), &colouring.Quotes()};
    bool found = false;
    for (const TDCBracketsList* list : lists) {
        TPoint open, close;
        const std::optional<bool> fast = ListPairFast(*list, caret, open, close);
        if (!(fast ? *fast : ListPairSlow(*list, caret, open, close))) continue;
        // The innermost pair wins.
        if (!found || (Before(opening, open) && Before(close, closing))) {
            opening = open;
            closing = close;
            found = true;
        }
    }
    return found;
}

namespace {
bool rtfBlockFlag = false;
} // namespace

bool RtfBlockFlag() { return rtfBlockFlag; }
void SetRtfBlockFlag(bool value) { rtfBlockFlag = value; }

TCustomDCMemo::TCustomDCMemo(QWidget* parent)
    : QAbstractScrollArea(parent), router_(MemoClassChain()) {
    static const bool ctrlQuery = [] {
        SetCtrlKeyQuery([] { return QApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier); });
        return true;
    }();
    (void)ctrlQuery;
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    props_.Font = DefaultMemoFont();
    styles_.ResetDefaults();
    AddDefaultGutterImages(gutterImages_);
    gutterImages_.OnChange = [this] { viewport()->update(); };
    styles_.OnChange = [this] {
        metrics_.ResetStyleCache();
        viewport()->update();
    };
    auto repaint = [this] { viewport()->update(); };
    props_.LineHighlight.OnChange = repaint;
    memoBackground_.OnChange = repaint;
    gutterBackground_.OnChange = repaint;
    props_.LineSeparator.OnChange = repaint;
    props_.SpecialSymbols.OnChange = [this] { PropertiesChanged(); };
    // The go-to-line command asks for the line in the small number form.
    view_.OnNumberInput = [this](const std::string& caption, const std::string& prompt, int& value) {
        return ShowNumberInputDialog(
            platform::QStringToAnsi(QCoreApplication::translate("TInputLineForm", caption.c_str())),
            platform::QStringToAnsi(QCoreApplication::translate("TInputLineForm", prompt.c_str())), 0, this, {}, value);
    };

    metrics_.SetFont(ToQFont(props_.Font));
    metrics_.StyleFont = [this](int style) -> std::optional<QFont> {
        TMemoPaintInput in;
        in.Props = &props_;
        in.Styles = &styles_;
        in.Parser = SyntaxParser();
        in.HighlightUrls = Source().HighlightUrls();
        TMemoRenderer looks(view_, in);
        return looks.StyleLook(style).Font;
    };
    view_.SetMetrics(&metrics_);
    view_.SetHost(this);
    view_.OnStateChange = [this](TMemoStates s) { SourceStateChanged(s); };
    view_.OnSelectionChange = [this] {
        if (Events.OnSelectionChange) Events.OnSelectionChange(*this);
    };
    view_.OnChange = [this] {
        UpdateCollapsing(false);
        if (Events.OnChange) Events.OnChange(*this);
    };
    view_.OnMemoScroll = [this](TScrollAxis axis, int delta) {
        if (Events.OnMemoScroll) Events.OnMemoScroll(*this, axis == TScrollAxis::Vertical ? ssVertical : ssHorizontal, delta);
    };

    router_.OnExecute = [this](const TKeyData& binding) { ExecuteCommand(binding.Command, binding.Param); };

    caretTimer_.setInterval(std::max(100, QApplication::cursorFlashTime() / 2));
    connect(&caretTimer_, &QTimer::timeout, this, [this] {
        // The caret has rested: the lines' room goes where the next line break would need it,
        // a bounded step per blink (a fraction of a millisecond), so a key never waits long.
        if (!roomKept_ && MemoSource()) roomKept_ = Source().GetLineList().KeepRoomAt(Source().GetCaretPoint().Y + 1, 32768);
        caretOn_ = !caretOn_;
        viewport()->update(QRect(caret_.X, caret_.Y, caret_.Width, caret_.Height));
    });
    hintTimer_.setSingleShot(true);
    hintTimer_.setInterval(state_.HintDelay);
    connect(&hintTimer_, &QTimer::timeout, this, [this] {
        popups_.TimerExpired();
        if (OnHintTimer) OnHintTimer();
    });
    foldingTimer_.setSingleShot(true);
    foldingTimer_.setInterval(state_.FoldingDelay);
    connect(&foldingTimer_, &QTimer::timeout, this, [this] {
        foldingTimer_.stop();
        RebuildFoldMarks();
        if (OnFoldingTimer) OnFoldingTimer();
    });
    colourAheadTimer_.setSingleShot(true);
    colourAheadTimer_.setInterval(0);
    connect(&colourAheadTimer_, &QTimer::timeout, this, [this] { ColourAhead(); });
    viewport()->setMouseTracking(true);
    viewport()->setAcceptDrops(true);
    // The scroll area lays its children out again after every range change, and that
    // raises and repaints both bars: on a long line every typed key changes the range.
    // ScrollBarsChanged sets the policies itself and asks for the layout when it matters.
    disconnect(horizontalScrollBar(), &QAbstractSlider::rangeChanged, this, nullptr);
    disconnect(verticalScrollBar(), &QAbstractSlider::rangeChanged, this, nullptr);

    RefreshColouring();
    PropertiesChanged();
}

TCustomDCMemo::~TCustomDCMemo() {
    view_.SetHost(nullptr);
    view_.SetSource(nullptr);
}

void TCustomDCMemo::SetMemoSource(TCustomMemoSource* source) {
    // The model takes this editor's colouring options before the view lays it out: a change
    // of them colours it anew, and the view would lay out every row of it once more.
    if (source) source->SetTrackBrackets(props_.Options.Has(moHighlightBrackets));
    view_.SetSource(source);
    router_.RebuildBindings();
    ClearBracketHighlight();
    RefreshColouring();
    UpdateCollapsing(false);
    viewport()->update();
}

void TCustomDCMemo::RefreshColouring() { Source().SetTrackBrackets(props_.Options.Has(moHighlightBrackets)); }

void TCustomDCMemo::SetSyntaxParser(TSimpleParser* parser) {
    RefreshColouring();
    Source().SetSyntaxParser(parser);
    metrics_.ResetStyleCache();
    UpdateCollapsing(false);
    viewport()->update();
}

void TCustomDCMemo::UpdateCollapsing(bool now) {
    if (props_.Options.Has(moHideInvisibleLines) && SyntaxParser()) {
        foldingTimer_.stop();
        if (now) RebuildFoldMarks();
        else foldingTimer_.start();
    } else if (now) {
        ClearFoldMarks(Source());
    }
}

void TCustomDCMemo::RebuildFoldMarks() {
    if (!SyntaxParser()) return;
    editor::RebuildFoldMarks(Source());
    viewport()->update();
}

void TCustomDCMemo::SetFoldingDelay(int ms) {
    state_.FoldingDelay = ms;
    foldingTimer_.setInterval(ms);
}

void TCustomDCMemo::SetCollapseOptions(TCollapseOptions value) {
    props_.CollapseOptions = value;
    Source().FoldCaptionsOn = value.Has(coShowCollapsedHints);
    if (props_.Options.Has(moHideInvisibleLines)) viewport()->update();
}

TSimpleParser* TCustomDCMemo::SyntaxParser() const { return Source().SyntaxParser(); }

TMemoColouring* TCustomDCMemo::Colouring() const { return &Source().Colouring(); }

TViewSettings TCustomDCMemo::BuildSettings() const {
    const TMemoOptions o = props_.Options;
    TViewSettings s;
    s.ClientWidth = viewport()->width();
    s.ClientHeight = viewport()->height();
    s.DrawGutter = o.Has(moDrawGutter);
    s.GutterWidth = props_.GutterWidth;
    s.LineNumbers = o.Has(moLineNumbers);
    s.LineNumbersOnGutter = o.Has(moLineNumbersOnGutter);
    s.LimitLineNumbers = o.Has(moLimitLineNumbers);
    s.GutterLineIndent = props_.GutterLineIndent;
    s.UseLeftIndent = o.Has(moLeftIndent);
    s.LeftIndent = props_.LeftIndent();
    s.Folding = o.Has(moHideInvisibleLines);
    s.UseMonoFont = props_.UseMonoFont;
    s.WordWrap = props_.WordWrap;
    s.BreakWordAtMargin = o.Has(moBreakWordAtMargin);
    s.MarginPos = props_.MarginPos;
    s.WrapWithIndent = o.Has(moWrapWithIndent);
    s.EndOfTextRow = o.Has(moDrawSpecialSymbols) && !props_.SpecialSymbols.EOFString().empty();
    s.HideCaret = props_.HideCaret;
    s.NotePadCursorStyle = o.Has(moNotePadCursorStyle);
    s.OverwriteCaret = o.Has(moOverwriteCaret);
    s.LineHighlight = props_.LineHighlight.Visible();
    s.CaretWidth = 2;
    s.HorzScrollBar = props_.ScrollBars == ssHorizontal || props_.ScrollBars == ssBoth;
    s.VertScrollBar = props_.ScrollBars == ssVertical || props_.ScrollBars == ssBoth;
    s.HideScrollBars = props_.HideScrollBars;
    s.ThumbTracking = o.Has(moThumbTracking);
    s.ShowScrollHint = o.Has(moShowScrollHint);
    s.CenterOnBookmark = o.Has(moCenterOnBookmark);
    s.SkipSelTextUpdate = o.Has(moSkipSelTextUpdate);
    s.HorzMaxPos = props_.HorzMaxPos();
    s.WheelScrollLines = std::max(1, QApplication::wheelScrollLines());
    return s;
}

void TCustomDCMemo::PropertiesChanged() {
    metrics_.SetFont(ToQFont(props_.Font));
    RefreshColouring();
    view_.SetSettings(BuildSettings());
    view_.UpdateScrollBars();
    const bool folding = props_.Options.Has(moHideInvisibleLines);
    if (folding != folding_) {
        folding_ = folding;
        UpdateCollapsing(true);
    }
    viewport()->update();
}

void TCustomDCMemo::SetOptions(TMemoOptions value) {
    props_.Options = value;
    PropertiesChanged();
}

void TCustomDCMemo::SetWordWrap(bool value) {
    const bool changing = props_.WordWrap != value;
    if (changing && Events.OnBeforeWordWrapChange) Events.OnBeforeWordWrapChange(*this);
    props_.WordWrap = value;
    PropertiesChanged();
    if (changing && Events.OnAfterWordWrapChange) Events.OnAfterWordWrapChange(*this);
}

void TCustomDCMemo::SetFont(const TFont& font) {
    props_.Font = font;
    styles_.Refresh();
    PropertiesChanged();
}

void TCustomDCMemo::SetScrollBars(TScrollStyle value) {
    props_.ScrollBars = value;
    PropertiesChanged();
}

void TCustomDCMemo::ExecuteCommand(TKeyCommand command, int param) {
    if (IsSourceCommand(command)) {
        RunSourceCommand(Source(), command, param);
        return;
    }
    using C = TKeyCommand;
    switch (command) {
#define VORLAN_VIEW_COMMAND(name) \
    case C::name: view_.name(); break;
        VORLAN_VIEW_COMMAND(CaretUp) VORLAN_VIEW_COMMAND(CaretDown) VORLAN_VIEW_COMMAND(CaretLeft)
        VORLAN_VIEW_COMMAND(CaretRight) VORLAN_VIEW_COMMAND(CaretLineStart) VORLAN_VIEW_COMMAND(CaretLineEnd)
        VORLAN_VIEW_COMMAND(CaretPageTop) VORLAN_VIEW_COMMAND(CaretPageBottom) VORLAN_VIEW_COMMAND(PageUp)
        VORLAN_VIEW_COMMAND(PageDown) VORLAN_VIEW_COMMAND(ScrollUp) VORLAN_VIEW_COMMAND(ScrollDown)
        VORLAN_VIEW_COMMAND(ScrollUpKeepCaret) VORLAN_VIEW_COMMAND(ScrollDownKeepCaret)
        VORLAN_VIEW_COMMAND(CenterCaretLine) VORLAN_VIEW_COMMAND(SelectLeft) VORLAN_VIEW_COMMAND(SelectUp)
        VORLAN_VIEW_COMMAND(SelectDown) VORLAN_VIEW_COMMAND(SelectLineStart) VORLAN_VIEW_COMMAND(SelectLineEnd)
        VORLAN_VIEW_COMMAND(SelectPageUp) VORLAN_VIEW_COMMAND(SelectPageDown) VORLAN_VIEW_COMMAND(SelectPageTop)
        VORLAN_VIEW_COMMAND(SelectPageBottom) VORLAN_VIEW_COMMAND(BlockSelectPageUp)
        VORLAN_VIEW_COMMAND(BlockSelectPageDown) VORLAN_VIEW_COMMAND(BlockSelectPageTop)
        VORLAN_VIEW_COMMAND(BlockSelectPageBottom) VORLAN_VIEW_COMMAND(MoveLineUp)
        VORLAN_VIEW_COMMAND(MoveLineDown) VORLAN_VIEW_COMMAND(DeleteSelection) VORLAN_VIEW_COMMAND(GoToLineDialog)
        VORLAN_VIEW_COMMAND(CancelMouseSelection) VORLAN_VIEW_COMMAND(InsertCodeTemplate)
#undef VORLAN_VIEW_COMMAND
    case C::CutToClipboard: CutToClipboard(); break;
    case C::CopyToClipboard: CopyToClipboard(); break;
    case C::PasteFromClipboard: PasteFromClipboard(); break;
    default: break;  // None and NoOperation consume the key only
    }
}

void TCustomDCMemo::CutToClipboard() {
    if (Source().GetReadOnly()) return;
    TMemoTransaction t(Source(), ckCut);
    CopyToClipboard();
    if (Source().HasSelection()) view_.DeleteSelection();
}
QString TCustomDCMemo::SelectionForOtherPrograms() {
    // References that are text go out written out, to come back as text.
    const std::string selected = view_.GetSelText();
    TCustomMemoSource& model = Source();
    const TRect r = model.GetSelectionRect();
    const std::vector<size_t> literals =
        model.SelectionType() == stStreamSel ? LiteralReferencesIn(model, {r.Left, r.Top}, selected) : std::vector<size_t>{};
    return platform::CrLfToLf(platform::AnsiToQStringKeepingLiterals(selected, literals));
}
void TCustomDCMemo::CopyToClipboard() {
    Source().CopyToClipboard();
    if (props_.ClipboardType != cbRtf || !Source().HasSelection()) return;
    // The plain text again next to the RTF: one clipboard change carries both formats.
    QClipboard* cb = QGuiApplication::clipboard();
    auto* data = new QMimeData;
    data->setText(SelectionForOtherPrograms());
    data->setData(kRtfMime, SelectionRtf());
    data->setData(kOwnClipboardMime, QByteArray());
    cb->setMimeData(data);
    SetRtfBlockFlag(Source().SelectionType() != stStreamSel);
}
void TCustomDCMemo::PasteFromClipboard() {
    if (Source().GetReadOnly()) return;
    if (props_.ClipboardType == cbRtf && attributeMode_.PasteRtf()) return;
    Source().PasteFromClipboard();
}

void TCustomDCMemo::SetClipboardType(TClipboardType value) {
    props_.ClipboardType = value;
    if (value == cbRtf) attributeMode_.AttributesAtCaret();
}
void TCustomDCMemo::Undo() { Source().Undo(); }
void TCustomDCMemo::Redo() { Source().Redo(); }
void TCustomDCMemo::SelectAll() { Source().SelectAll(); }
void TCustomDCMemo::ClearAll() { Source().Clear(); }

void TCustomDCMemo::SourceStateChanged(TMemoStates s) {
    // The attribute object's uniformity mask belongs to the selection it was computed for.
    if (s.Has(msBlockChanged) || s.Has(msEdited)) attributeMode_.Attributes().SelectionChanged();
    if (props_.Options.Has(moHighlightBrackets) &&
        (s.Has(msPositionChanged) || s.Has(msBlockChanged) || s.Has(msEdited)))
        UpdateBracketHighlight();
    if (Events.OnStateChange) Events.OnStateChange(*this, s);
}

void TCustomDCMemo::ClearBracketHighlight() {
    for (TPoint p : {state_.BracketPos1, state_.BracketPos2})
        if (p.X >= 0) view_.InvalidateLines(p.Y, p.Y);
    state_.BracketPos1 = state_.BracketPos2 = {-1, -1};
}

void TCustomDCMemo::UpdateBracketHighlight() {
    ClearBracketHighlight();
    if (!props_.Options.Has(moHighlightBrackets)) return;
    RefreshColouring();
    TMemoColouring& c = Source().Colouring();
    const TPoint caret = Source().GetCaretPoint();
    // The closing bracket may lie below the view; colour far enough to see it.
    c.ParseUpTo(std::min(Source().GetLineCount() - 1, caret.Y + view_.VisibleLineCount() + 100), false);
    TPoint open, close;
    if (!FindBracketPair(c, caret, open, close)) return;
    state_.BracketPos1 = open;
    state_.BracketPos2 = close;
    view_.InvalidateLines(open.Y, open.Y);
    view_.InvalidateLines(close.Y, close.Y);
}

namespace {
// One slice of colouring ahead: a key typed meanwhile waits no longer than this.
constexpr int kColourAheadSliceMs = 4;
// Lines coloured between two looks at the clock: few, as lines may be long (a look costs
// less than the shortest line's parse).
constexpr int kColourAheadStep = 16;

// Lines below the parsed range are worth colouring ahead: the page's end is not coloured,
// or the states differ where the range ends (an edit above changed the lines below). Else
// the lines below were coloured before and still hold, and walking them after every key
// would only touch memory.
bool WorthColouringAhead(TCustomMemoSource& model) {
    TMemoColouring& c = model.Colouring();
    if (!c.HasLinesAhead()) return false;
    const TStringItem* last = model.GetLineItem(model.GetLineCount() - 1);
    if (!last->HasFlag(lfParsed)) return true;
    const int next = c.ParsedUpTo();
    const TStringItem* item = model.GetLineItem(next);
    const std::int32_t start = next > 0 ? model.GetLineItem(next - 1)->EndState : c.InitialParserState;
    return !item->HasFlag(lfParsed) || item->StartState != start;
}
} // namespace

void TCustomDCMemo::ColourAhead() {
    if (!MemoSource()) return;
    TMemoColouring& c = Source().Colouring();
    QElapsedTimer clock;
    clock.start();
    while (WorthColouringAhead(Source()) && clock.elapsed() < kColourAheadSliceMs) c.ParseAhead(kColourAheadStep);
    if (WorthColouringAhead(Source())) colourAheadTimer_.start();
}

void TCustomDCMemo::PaintTo(QPainter& painter, const QRect& clip) {
    RefreshColouring();
    TMemoColouring& c = Source().Colouring();
    // Colour lazily, only up to the last painted line.
    const int lastRow = view_.RowAtY(clip.bottom());
    const int lastLine = std::min(view_.RowSegment(lastRow).Line, Source().GetLineCount() - 1);
    if (lastLine >= 0 && lastLine >= c.ParsedUpTo()) c.ParseUpTo(lastLine, false);
    // The rest of the page is coloured while the program waits, so a jump to its end
    // does not parse every line above it at once.
    if (!colourAheadTimer_.isActive() && WorthColouringAhead(Source())) colourAheadTimer_.start();
    // Live spelling marks only the lines shown, not every line parsed on the way to them
    // (nor the lines a fold hides between two shown ones).
    for (int row = view_.RowAtY(clip.top()), line = -1; row <= lastRow; ++row) {
        const int rowLine = view_.RowSegment(row).Line;
        if (rowLine == line || rowLine > lastLine) continue;
        line = rowLine;
        Source().EnsureLineMarks(line, line);
    }

    TMemoPaintInput in;
    in.Props = &props_;
    in.Styles = &styles_;
    in.GutterImages = &gutterImages_;
    in.Parser = c.SyntaxParser();
    in.HighlightUrls = Source().HighlightUrls();
    in.Focused = view_.Focused();
    in.Enabled = isEnabled();
    in.Bracket1 = state_.BracketPos1;
    in.Bracket2 = state_.BracketPos2;
    in.BracketColor = state_.BracketHighlightColor;
    in.BracketStyle = state_.BracketFontStyle;
    in.WrapImageNumber = state_.WrapImageNumber;
    if (Events.OnDrawGutter)
        in.OnDrawGutter = [this](QPainter& p, const QRect& r, TDrawState ds, bool& owner) {
            const TRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            Events.OnDrawGutter(*this, p, rect, ds, owner);
        };
    if (Events.OnGetLineNumber)
        in.OnGetLineNumber = [this](int, std::string& text, int& maxLen) { Events.OnGetLineNumber(*this, text, maxLen); };
    if (Events.OnCustomString)
        in.OnCustomString = [this](std::string& text, std::string& colors) { Events.OnCustomString(*this, text, colors); };
    if (Events.OnLineStyle) in.OnLineStyle = [this](int line, int& style) { Events.OnLineStyle(*this, line, style); };
    if (Events.OnCustomDraw)
        in.OnCustomDraw = [this](QPainter& p, const QRect& r, int line, int column, const std::string& text,
                                 TDrawStates states, bool& handled) {
            const TRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
            Events.OnCustomDraw(*this, p, rect, line, column, text, states, handled);
        };
    in.MemoBackground = &memoBackground_;
    in.FoldBlockFirst = state_.FoldBlockFirst;
    in.FoldBlockLast = state_.FoldBlockLast;
    in.FoldBlockColor = state_.FoldBlockColor;
    gutterBackground_.SetDividerColors(ToQColor(props_.GutterBackColor), ToQColor(props_.GutterLineColor));
    in.GutterBackground = &gutterBackground_;
    AdjustPaintInput(in);
    TMemoRenderer renderer(view_, in);
    renderer.Paint(painter, clip);

    if (caret_.Visible && caretOn_ && hasFocus()) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(QRect(caret_.X, caret_.Y, caret_.Width, caret_.Height), Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
}

void TCustomDCMemo::paintEvent(QPaintEvent* e) {
    QPainter painter(viewport());
    // A sideways scroll uncovers a strip at one edge while the edited line runs across the
    // view: their bounding box is the whole view. Such parts are painted one by one, each
    // clipped to itself, so that no pixel (and the caret drawn over them) is painted twice.
    const QRegion& region = e->region();
    const int parts = region.rectCount();
    if (parts > 1 && parts <= 8) {
        long long area = 0;
        for (const QRect& r : region) area += static_cast<long long>(r.width()) * r.height();
        const QRect bounds = region.boundingRect();
        if (area * 2 < static_cast<long long>(bounds.width()) * bounds.height()) {
            for (const QRect& r : region) {
                painter.save();
                painter.setClipRect(r, Qt::IntersectClip);
                PaintTo(painter, r);
                painter.restore();
            }
            return;
        }
    }
    PaintTo(painter, e->rect());
}

void TCustomDCMemo::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    view_.SetClientSize(viewport()->width(), viewport()->height());
}

bool TCustomDCMemo::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        // A pending prefix takes the next key, and a prefix key itself is the control's,
        // whatever main-window shortcut starts with it; plain typing is the control's too.
        // A key that is itself a command's shortcut in the window (shown in its menus)
        // runs that command, even where the key mapping makes it a prefix.
        const bool typing = EventTypesText(*k) && !k->text().isEmpty();
        if (typing || (router_.ShouldOverrideShortcut(KeyStrokeFromEvent(*k)) &&
                       (router_.PrefixPending() || !IsWindowShortcut(*k)))) {
            k->accept();
            return true;
        }
        // A key a mode state leaves to a shortcut ends the mode, as any unbound key does.
        if (router_.InModeState()) router_.ResetPrefix();
    }
    return QAbstractScrollArea::event(e);
}

bool TCustomDCMemo::IsWindowShortcut(const QKeyEvent& k) const {
    const QKeySequence keys(k.keyCombination());
    QWidget* top = window();
    if (!top || top == this) return false;
    QList<QAction*> actions = top->actions();
    actions += top->findChildren<QAction*>();
    for (const QAction* action : actions) {
        if (action->isEnabled() && action->shortcutContext() != Qt::WidgetShortcut &&
            action->shortcuts().contains(keys))
            return true;
    }
    return false;
}

bool TCustomDCMemo::focusNextPrevChild(bool next) {
    // With WantTabs the Tab keys reach the key bindings instead of moving the focus.
    if (router_.WantTabs) return false;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void TCustomDCMemo::keyPressEvent(QKeyEvent* e) {
    if (popups_.KeyBefore(*e)) {
        e->accept();
        return;
    }
    struct AfterKey {
        TMemoPopups& popups;
        QString text;
        ~AfterKey() { popups.AfterKey(text); }
    } after{popups_, EventTypesText(*e) ? e->text() : QString()};
    const TKeyStroke stroke = KeyStrokeFromEvent(*e);
    const bool prefixBefore = router_.PrefixPending();
    TKeyDownResult result = router_.KeyDown(stroke);
    // A key no binding takes in a prefix state ends the prefix and counts as an ordinary key.
    if (result == TKeyDownResult::NotHandled && prefixBefore) result = router_.KeyDown(stroke);
    switch (result) {
    case TKeyDownResult::Consumed:
        e->accept();
        return;
    case TKeyDownResult::LeftToForm:
        e->ignore();
        return;
    case TKeyDownResult::NotHandled:
        break;
    }
    if (EventTypesText(*e) && !e->text().isEmpty()) {
        TypeText(e->text());
        e->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(e);
}

void TCustomDCMemo::TypeText(const QString& text) {
    // One character at a time; a character outside the code page becomes its reference,
    // inserted as one piece.
    for (int i = 0; i < text.size();) {
        const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const std::string ansi = platform::QStringToAnsi(text.mid(i, length));
        i += length;
        if (ansi.size() == 1) {
            const std::optional<unsigned char> c = router_.CharacterToType(static_cast<unsigned char>(ansi[0]));
            if (c && TypeChar(Source(), *c, router_.PrefixState())) popups_.CharTyped(*c);
        } else if (TypeCharacterText(Source(), ansi, router_.PrefixState())) {
            popups_.CharTyped(static_cast<unsigned char>(ansi[0]));
        }
    }
}

void TCustomDCMemo::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    if (!Source().AllowMessage()) return;
    view_.SetFocused(true);
    caretOn_ = true;
    caretTimer_.start();
    view_.UpdateCaret();
    viewport()->update();
}

void TCustomDCMemo::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    if (!Source().AllowMessage()) return;
    view_.SetFocused(false);
    caretTimer_.stop();
    if (mouse_.Mode() == TMemoMouse::mmSelecting || mouse_.Mode() == TMemoMouse::mmDragPending) mouse_.Stop();
    if (!popups_.Hint() || !popups_.Hint()->ContainsGlobal(QCursor::pos())) HideHint();
    viewport()->update();
}

void TCustomDCMemo::wheelEvent(QWheelEvent* e) {
    const int delta = e->angleDelta().y();
    if (delta != 0) view_.MouseWheel(delta);
    e->accept();
}

void TCustomDCMemo::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            Source().ClearSelection();
            caretTimer_.stop();
        }
        viewport()->update();
    }
}

void TCustomDCMemo::scrollContentsBy(int dx, int dy) {
    if (updatingBars_) return;
    if (dy != 0) view_.ScrollMessage(TScrollAxis::Vertical, TScrollCode::ThumbPosition, verticalScrollBar()->value());
    if (dx != 0) view_.ScrollMessage(TScrollAxis::Horizontal, TScrollCode::ThumbPosition, horizontalScrollBar()->value());
}

void TCustomDCMemo::Invalidate(const TPixelRect& r) {
    if (r.IsEmpty()) return;
    viewport()->update(QRect(QPoint(r.Left, r.Top), QPoint(r.Right - 1, r.Bottom - 1)));
}

void TCustomDCMemo::ScrollContents(int dx, int dy, const TPixelRect& area) {
    // Moved pixels would drag the picture along with the text.
    if (memoBackground_.HasPicture()) {
        viewport()->update();
        return;
    }
    const QRect rect(QPoint(area.Left, area.Top), QPoint(area.Right - 1, area.Bottom - 1));
    // The caret is part of the pixels: draw it afresh after the move.
    viewport()->update(QRect(caret_.X, caret_.Y, caret_.Width, caret_.Height));
    viewport()->scroll(dx, dy, rect);
}

void TCustomDCMemo::CaretChanged(const TCaretShape& shape) {
    viewport()->update(QRect(caret_.X, caret_.Y, caret_.Width, caret_.Height));
    caret_ = shape;
    caretOn_ = true;
    roomKept_ = false;
    if (hasFocus() && shape.Visible) caretTimer_.start();
    viewport()->update(QRect(caret_.X, caret_.Y, caret_.Width, caret_.Height));
}

void TCustomDCMemo::ScrollBarsChanged(const TScrollBarState& horz, const TScrollBarState& vert) {
    updatingBars_ = true;
    auto apply = [](QScrollBar* bar, const TScrollBarState& st) {
        // Windows bars count positions 0..Max with a thumb of Page; Qt's maximum is the
        // last thumb position.
        const int max = st.Page > 0 ? std::max(0, st.Max - st.Page + 1) : std::max(0, st.Max);
        bar->setRange(0, max);
        bar->setPageStep(std::max(1, st.Page));
        bar->setSingleStep(1);
        bar->setValue(std::clamp(st.Position, 0, max));
    };
    auto movable = [](const QScrollBar* bar) { return bar->maximum() > bar->minimum(); };
    const bool horzMovable = movable(horizontalScrollBar());
    const bool vertMovable = movable(verticalScrollBar());
    apply(horizontalScrollBar(), horz);
    apply(verticalScrollBar(), vert);
    const Qt::ScrollBarPolicy hp = horz.Shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy vp = vert.Shown ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    // Setting a policy lays the area out; a style with transient bars also shows a bar by
    // whether it can move, so that change is laid out too.
    if (horizontalScrollBarPolicy() != hp || horzMovable != movable(horizontalScrollBar()))
        setHorizontalScrollBarPolicy(hp);
    if (verticalScrollBarPolicy() != vp || vertMovable != movable(verticalScrollBar()))
        setVerticalScrollBarPolicy(vp);
    updatingBars_ = false;
}

void TCustomDCMemo::ScrollHint(const std::string& text, int y) {
    if (text.empty()) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(mapToGlobal(QPoint(width() - 4, y)), platform::AnsiToQString(text), this);
}

void TCustomDCMemo::ApplyStyleColors(TUpdateMemoColors kind, TColor fontColor, TColor backColor) {
    switch (kind) {
    case mcText:
        props_.Font.Color = fontColor;
        props_.Color = backColor;
        break;
    case mcSelection:
        props_.SelColor = fontColor;
        props_.SelBackColor = backColor;
        break;
    case mcSearchMatch:
        props_.MatchColor = fontColor;
        props_.MatchBackColor = backColor;
        break;
    case mcNone: break;
    }
    viewport()->update();
}

void TCustomDCMemo::StylesRecolour() {
    Source().ResetLineStates();
    metrics_.ResetStyleCache();
    viewport()->update();
}

void TCustomDCMemo::StylesUpdateEnded(bool recolour) {
    if (recolour) StylesRecolour();
    PropertiesChanged();
}

} // namespace editor

namespace editor {

// ---- mouse

void TCustomDCMemo::mousePressEvent(QMouseEvent* e) {
    mouse_.Press(*e, false);
    if (OnMouseDown) OnMouseDown(*this, *e);
    e->accept();
}

void TCustomDCMemo::mouseDoubleClickEvent(QMouseEvent* e) {
    mouse_.Press(*e, e->button() == Qt::LeftButton);
    if (OnMouseDown) OnMouseDown(*this, *e);
    e->accept();
}

void TCustomDCMemo::mouseMoveEvent(QMouseEvent* e) {
    if (OnMouseMove) OnMouseMove(*this, *e);
    mouse_.Move(*e);
    e->accept();
}

void TCustomDCMemo::mouseReleaseEvent(QMouseEvent* e) {
    if (OnMouseUp) OnMouseUp(*this, *e);
    mouse_.Release(*e);
    e->accept();
}

void TCustomDCMemo::leaveEvent(QEvent* e) {
    QAbstractScrollArea::leaveEvent(e);
    mouse_.Leave();
    if (!popups_.Hint() || !popups_.Hint()->ContainsGlobal(QCursor::pos())) HideHint();
    if (Events.OnMouseLeave) Events.OnMouseLeave(*this);
}

void TCustomDCMemo::RestartMouseHint() {
    if (QApplication::instance() && !popups_.HintVisible()) popups_.RestartMouseHint();
}

// ---- drag and drop

QMimeData* TCustomDCMemo::CreateDragData() {
    auto* data = new QMimeData;
    data->setText(SelectionForOtherPrograms());
    if (props_.ClipboardType == cbRtf) data->setData(kRtfMime, SelectionRtf());
    return data;
}

bool TCustomDCMemo::DropText(bool move) {
    TCustomMemoSource& model = Source();
    const TPoint caret = model.GetCaretPoint();
    if (!model.HasSelection() || model.IsInSelection(caret.X, caret.Y)) return false;
    // Formatted text moves with its formatting.
    if (props_.ClipboardType == cbRtf && attributeMode_.TakesRtf()) return attributeMode_.DropRtf(move);
    return move ? model.MoveBlock() : model.CopyBlock();
}

void TCustomDCMemo::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasText() && !Source().GetReadOnly()) e->acceptProposedAction();
}

void TCustomDCMemo::dragMoveEvent(QDragMoveEvent* e) {
    if (!e->mimeData()->hasText() || Source().GetReadOnly()) return;
    const QPoint p = e->position().toPoint();
    const TPoint pos = view_.PixelToTextPos(std::max(p.x(), view_.TextLeft()), p.y(), true);
    {
        ++Source().SelectionKeeping;
        Source().SetCaretPoint(pos);
        --Source().SelectionKeeping;
    }
    view_.MakeCaretVisible();
    e->acceptProposedAction();
}

void TCustomDCMemo::dropEvent(QDropEvent* e) {
    if (!e->mimeData()->hasText() || Source().GetReadOnly()) return;
    const QPoint p = e->position().toPoint();
    TCustomMemoSource& model = Source();
    const TPoint pos = view_.PixelToTextPos(std::max(p.x(), view_.TextLeft()), p.y(), true);
    const bool copy = e->dropAction() == Qt::CopyAction || e->modifiers().testFlag(Qt::ControlModifier);
    if (dragSource_) {
        // Back onto the control the drag started from: a move or copy of the selection.
        droppedOnSelf_ = true;
        ++model.SelectionKeeping;
        model.SetCaretPoint(pos);
        --model.SelectionKeeping;
        if (!DropText(!copy)) model.ClearSelection();
        e->setDropAction(Qt::CopyAction);
        e->accept();
        return;
    }
    TMemoTransaction t(model, ckPaste);
    model.BeginUndoGroup();
    model.ClearSelection();
    model.SetCaretPoint(pos);
    if (props_.ClipboardType == cbRtf && e->mimeData()->hasFormat(kRtfMime) && attributeMode_.TakesRtf()) {
        // Formatted text from another control keeps its formatting (as a stream).
        const bool blockFlag = RtfBlockFlag();
        SetRtfBlockFlag(false);
        attributeMode_.ImportRtf(e->mimeData()->data(kRtfMime));
        SetRtfBlockFlag(blockFlag);
    } else {
        // Any line break is accepted.
        const QString text = platform::AnyBreakToLf(e->mimeData()->text());
        std::vector<size_t> literals;
        const std::string ansi = platform::QStringToAnsiKeepingLiterals(text, literals);
        TStrings lines;
        for (size_t start = 0;;) {
            const size_t end = ansi.find('\n', start);
            lines.push_back(ansi.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        const int line = model.GetCaretLine();
        const std::string_view stored =
            line < model.GetLineCount() ? std::string_view(model.LineStore().RawRef(line)) : std::string_view();
        const size_t column = static_cast<size_t>(std::max(model.DisplayToStoredColumn(stored, model.GetCaretColumn()), 0));
        model.InsertStrings(lines, false);
        KeepInsertedLiterals(model, line, column, ansi, literals);
    }
    model.EndUndoGroup();
    e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
    e->accept();
    setFocus(Qt::MouseFocusReason);
}

// ---- context menu

QMenu* TCustomDCMemo::PrepareDefaultMenu() {
    if (!defaultMenu_) {
        defaultMenu_ = new QMenu(this);
        struct Item {
            const char* caption;
            std::function<void()> run;
        };
        const Item items[] = {
            {"&Undo", [this] { Undo(); }},
            {"-", {}},
            {"Cu&t", [this] { CutToClipboard(); }},
            {"&Copy", [this] { CopyToClipboard(); }},
            {"&Paste", [this] { PasteFromClipboard(); }},
            {"&Delete", [this] { view_.DeleteSelection(); }},
            {"-", {}},
            {"Se&lect All", [this] { SelectAll(); }},
        };
        for (const Item& item : items) {
            if (std::string_view(item.caption) == "-") {
                defaultMenu_->addSeparator();
                continue;
            }
            QAction* a = defaultMenu_->addAction(QString::fromUtf8(item.caption));
            connect(a, &QAction::triggered, this, item.run);
        }
    }
    TCustomMemoSource& model = Source();
    const bool selected = model.HasSelection() && !view_.GetSelText().empty();
    const bool writable = !model.GetReadOnly();
    const QMimeData* clip = QGuiApplication::clipboard() ? QGuiApplication::clipboard()->mimeData() : nullptr;
    const bool canPaste = writable && clip &&
                          (clip->hasText() || (props_.ClipboardType == cbRtf && clip->hasFormat(kRtfMime)));
    const QList<QAction*> actions = defaultMenu_->actions();
    const bool enabled[] = {model.CanUndo(), false, selected && writable, selected, canPaste,
                            selected && writable, false, true};
    for (int i = 0; i < actions.size() && i < 8; ++i)
        if (!actions[i]->isSeparator()) actions[i]->setEnabled(enabled[i]);
    return defaultMenu_;
}

void TCustomDCMemo::ShowContextMenu(QPoint clientPoint, bool fromKeyboard) {
    if (mouse_.Mode() == TMemoMouse::mmSelecting || mouse_.Mode() == TMemoMouse::mmDragPending) mouse_.Stop();
    QMenu* menu = PopupMenu;
    if (!menu && props_.UseDefaultMenu) menu = PrepareDefaultMenu();
    if (!menu) return;
    QPoint at = clientPoint;
    if (fromKeyboard) {
        at = QPoint(0, 0);
        if (!props_.HideCaret && hasFocus()) {
            const TPixelPoint c = view_.CaretPixelPos();
            const QPoint p(c.X + caret_.Width, c.Y);
            if (viewport()->rect().contains(p)) at = p;
        }
    } else if (!viewport()->rect().contains(at)) {
        return;
    }
    menu->popup(viewport()->mapToGlobal(at));
}

void TCustomDCMemo::contextMenuEvent(QContextMenuEvent* e) {
    const bool keyboard = e->reason() == QContextMenuEvent::Keyboard;
    if (!PopupMenu && !props_.UseDefaultMenu) {
        QAbstractScrollArea::contextMenuEvent(e);
        return;
    }
    ShowContextMenu(e->pos(), keyboard);
    e->accept();
}

// ---- export

namespace {
void WriteExportFile(const std::string& fileName, const std::string& content) { foundation::WriteWholeFile(content, fileName); }
} // namespace

foundation::AnsiString TCustomDCMemo::ExportTitle() const {
    return Source().ObjectName.empty() ? foundation::AnsiString("Memo") : Source().ObjectName;
}

bool TCustomDCMemo::SyntaxColouringActive() const {
    return SyntaxParser() != nullptr && (props_.Options.Has(moColorSyntax) || SyntaxParser()->IsAttributeData());
}

TExportInput TCustomDCMemo::ExportInput() {
    TExportInput in;
    auto lookOf = [](const TRunLook& look) {
        TExportLook out;
        out.FontName = look.Font.family().toStdString();
        out.Size = look.Font.pointSize() > 0 ? look.Font.pointSize() : std::max(1, look.Font.pixelSize() * 72 / 96);
        out.Style = (look.Font.bold() ? fsBold : 0u) | (look.Font.italic() ? fsItalic : 0u) |
                    (look.Font.underline() ? fsUnderline : 0u) | (look.Font.strikeOut() ? fsStrikeOut : 0u);
        out.FontColor = ToTColor(look.Text);
        out.Back = ToTColor(look.Back);
        return out;
    };
    // The renderer keeps a reference to its input: both live as long as the lookup.
    auto keep = std::make_shared<TMemoPaintInput>();
    keep->Props = &props_;
    keep->Styles = &styles_;
    keep->Parser = SyntaxParser();
    keep->HighlightUrls = Source().HighlightUrls();
    auto renderer = std::make_shared<TMemoRenderer>(view_, *keep);
    in.Base = lookOf(renderer->StyleLook(-1));
    in.Base.FontName = props_.Font.Name;
    in.Base.Size = props_.Font.Size();
    in.Base.Style = props_.Font.Style;
    in.Base.FontColor = ToTColor(ToQColor(props_.Font.Color));
    in.Base.Back = ToTColor(ToQColor(props_.Color));
    in.SyntaxActive = SyntaxColouringActive();
    if (in.SyntaxActive) Source().ParseUpTo(Source().GetLineCount() - 1, false);
    in.LookOf = [renderer, keep, lookOf](int attribute) { return lookOf(renderer->StyleLook(attribute)); };
    return in;
}

void TCustomDCMemo::ExportTo(TMemoExporter& exporter, bool selectionOnly) {
    TExportInput in = ExportInput();
    in.Title = ExportTitle();
    if (Events.OnExportString)
        exporter.OnExportString = [this](TMemoExporter&, foundation::AnsiString& s) { Events.OnExportString(*this, s); };
    ExportMemo(Source(), exporter, in, selectionOnly);
}

void TCustomDCMemo::ExportToHTMLFile(const std::string& fileName, bool selectionOnly) {
    std::ostringstream out;
    TDCHTMLExporter exporter(out);
    ExportTo(exporter, selectionOnly);
    WriteExportFile(fileName, out.str());
}

void TCustomDCMemo::ExportToRTFFile(const std::string& fileName, bool selectionOnly) {
    std::ostringstream out;
    TDCRTFExporter exporter(out);
    ExportTo(exporter, selectionOnly);
    WriteExportFile(fileName, out.str());
}

QByteArray TCustomDCMemo::SelectionRtf() {
    std::ostringstream out;
    TDCRTFExporter exporter(out);
    ExportTo(exporter, true);
    const std::string s = out.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace editor

namespace editor {

void TCustomDCMemo::Print() {
    QPrinter printer(QPrinter::HighResolution);
    PrintTo(printer, printer.printerName().toStdString());
}

int TCustomDCMemo::PrintTo(QPagedPaintDevice& device, const std::string& printerName) {
    TMemoPrinter printer(*this);
    return printer.Print(device, printerName);
}

} // namespace editor
