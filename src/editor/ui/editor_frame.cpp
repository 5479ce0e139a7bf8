// The editor frame (TMultiEditor): creation and configuration of the two editors, the split view's
// layout and splitter, the drawing over the editors' text, and the looks.
#include "editor/ui/editor_frame.h"

#include <algorithm>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "editor/ui/qt_text_metrics.h"
#include "editor/view/editor_store_options.h"
#include "foundation/global_options.h"
#include "foundation/theme_colors.h"
#include "platform/ansi_text.h"

namespace editor {

namespace {

// Red goes into the lowest byte: Rgb(221, 175, 67) is 0x43AFDD.
constexpr TColor Rgb(int r, int g, int b) { return static_cast<TColor>(r | (g << 8) | (b << 16)); }
constexpr TColor kDarkBack = Rgb(39, 39, 39);
constexpr TColor kDarkCollapse = Rgb(186, 186, 186);
constexpr TColor kDarkFoldBlock = Rgb(53, 53, 53);
constexpr TColor kLightFoldBlock = Rgb(232, 232, 232);
constexpr TColor kLineBookmark = Rgb(221, 175, 67);
constexpr TColor cl3DLight = SystemColor(22);
// Thickness of the bar in pixels. Geometry and LayoutEditors both use it, so the size calculation
// and the placing agree.
constexpr int kSplitterSize = 9;

// The base set that the constructor writes into the shared options, from where the editors take
// it.
TMemoOptions FrameOptions() {
    TMemoOptions o;
    for (TMemoOption m : {moDrawGutter, moThumbTracking, moColorSyntax, moLineNumbers, moLineNumbersOnGutter,
                          moDisableRightClickMove, moColoredLineStyle, moHideInvisibleLines, moCenterOnBookmark,
                          moDrawWrapBookmark})
        o.Include(m);
    return o;
}

// Builds the highlight from the stored settings for one look. The shape is left at its default, so
// callers that want to keep the current shape copy it in afterwards.
TLineHighlight StoredLineHighlight(bool dark) {
    TLineHighlight h;
    TBrush brush;
    brush.Color = dark ? stored::LineHighlightBrushColorDark : stored::LineHighlightBrushColor;
    h.SetBrush(brush);
    TPen pen;
    pen.Color = dark ? stored::LineHighlightPenColorDark : stored::LineHighlightPenColor;
    h.SetPen(pen);
    // The stored number is limited to 0 to 4 before the cast, so a bad setting cannot produce a
    // value outside that range.
    h.SetLineStyle(static_cast<TShapeLineStyle>(std::clamp(stored::LineHighlightStyle, 0, 4)));
    h.SetVisible(stored::LineHighlightVisible);
    return h;
}

} // namespace

// ---- splitter

TEditorSplitter::TEditorSplitter(TMultiEditor& frame) : QWidget(&frame), frame_(frame) {
    setObjectName("SPLT_Editors");
    setCursor(Qt::SplitVCursor);
}

void TEditorSplitter::mousePressEvent(QMouseEvent* e) {
    // Remembers where inside the bar it was grabbed, along the axis it moves on, so that the bar
    // does not jump to the pointer.
    grab_ = frame_.SideBySide() ? e->position().toPoint().x() : e->position().toPoint().y();
}

void TEditorSplitter::mouseMoveEvent(QMouseEvent* e) {
    // A negative grab means that no drag is going on.
    if (grab_ < 0) return;
    // Frame coordinates are needed because the bar itself moves during the drag. Side by side in a
    // frame 1000 wide, with the bar 9 wide and grabbed at 4, a pointer at 604 puts the bar at 600
    // and leaves 1000 - 600 - 9 = 391 for the second editor.
    const QPoint p = mapToParent(e->position().toPoint());
    // The second editor lies after the bar: its new size runs from the bar's far edge.
    const int n = frame_.SideBySide() ? frame_.width() - (p.x() - grab_) - width()
                                      : frame_.height() - (p.y() - grab_) - height();
    // The frame settles the final size and lays everything out again, which also moves this bar.
    frame_.SPLT_EditorsCanResize(n);
}

void TEditorSplitter::mouseReleaseEvent(QMouseEvent*) { grab_ = -1; }

void TEditorSplitter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
}

// ---- frame

TMultiEditor::TMultiEditor(QWidget* parent) : QWidget(parent) {
    // These options are shared, so they are set before the first editor is made and copies them.
    GetMemoEnvOptions().SetOptions(FrameOptions());
    // Created at once and hidden, since the visibility and layout methods use the splitter without
    // a null check.
    SPLT_Editors = new TEditorSplitter(*this);
    SPLT_Editors->hide();
}

TMultiEditor::~TMultiEditor() {
    // The subscriptions go first, because their callbacks use this frame and its editors.
    subscriptions_.clear();
    // A memo being destroyed still sends events; this frame must not see them half gone.
    for (TDcVorMemo* memo : {memo2_.data(), memo_.data()}) {
        if (!memo) continue;
        memo->removeEventFilter(this);
        memo->viewport()->removeEventFilter(this);
    }
    // Deleted here and not left to QWidget's cleanup of children, which would run after this
    // class's members are gone. Either pointer may be null, which delete accepts.
    delete memo2_.data();
    delete memo_.data();
}

// Follows the editor that had the focus last, so a command from a menu or toolbar still finds its
// target after the focus has moved away. The result is null as long as no first editor was
// created.
TDcVorMemo* TMultiEditor::ActiveMemo() const {
    if (secondFocused_ && IsMemo2Visible()) return Memo2();
    return Memo();
}

bool TMultiEditor::EditorHasFocus() const {
    return (memo_ && memo_->hasFocus()) || (memo2_ && memo2_->hasFocus());
}

// Makes an editor that stays hidden until the caller shows it. Options come first, then the look,
// then the event filters, and the callback last, so that it meets a finished editor.
TDcVorMemo* TMultiEditor::CreateEditor(bool second) {
    auto* memo = new TDcVorMemo(this);
    memo->hide();
    ConfigureEditor(*memo, second);
    // An editor made after the look was applied (the split view's, on demand) takes it too.
    if (applied_ != TLook::None) ApplyThemeTo(*memo, applied_ == TLook::Dark);
    // Both objects are watched, as the control and its viewport receive events of their own;
    // eventFilter maps either one back to the editor.
    memo->installEventFilter(this);
    memo->viewport()->installEventFilter(this);
    // The caller stores the pointer only after this returns, so during the callback Memo and Memo2
    // do not yet give the new editor.
    if (OnEditorCreated) OnEditorCreated(*memo);
    return memo;
}

// Copies the shared options into one editor. The callback runs last, so what it sets is not
// overwritten by the copy.
void TMultiEditor::ApplyGlobalOptions(TDcVorMemo& memo) {
    ApplyMemoEnvOptions(GetMemoEnvOptions(), memo.Properties(), memo.TextStyles(), &memo.Keys());
    memo.PropertiesChanged();
    if (OnGlobalOptionsApplied) OnGlobalOptionsApplied(memo);
}

// The shared options are applied before the single properties, so the values set below win where
// both touch the same one.
void TMultiEditor::ConfigureEditor(TDcVorMemo& memo, bool second) {
    const bool dark = foundation::isDarkMode;
    const TColor back = dark ? kDarkBack : clWindow;
    TMemoProperties& p = memo.Properties();
    p.UseGlobalOptions = true;
    ApplyMemoEnvOptions(GetMemoEnvOptions(), p, memo.TextStyles(), &memo.Keys());
    memo.setFrameStyle(QFrame::NoFrame);
    p.ClipboardType = cbNormal;
    p.GutterLineColor = cl3DLight;
    p.LineBookmarkColor = kLineBookmark;
    p.Color = back;
    p.GutterBackColor = back;
    p.LineNumColor = syscolor::clBtnShadow;
    p.HideScrollBars = true;
    p.HideSelection = false;
    p.ScrollBars = ssBoth;
    p.UseMonoFont = !stored::UseTTFFontInDCM;
    p.DisableNativeCollapsedHintFrame = true;
    p.CollapseLineColor = p.CollapsedButtonColor = dark ? kDarkCollapse : syscolor::clBtnShadow;
    p.SelColor = foundation::ThemeSelectionTextColor();
    p.SelBackColor = foundation::ThemeSelectionBackColor();
    p.LineHighlight.SetShape(shDoubleLine);
    p.LineHighlight.SetLineStyle(static_cast<TShapeLineStyle>(std::clamp(stored::LineHighlightStyle, 0, 4)));
    memo.SetFoldBlockColor(dark ? kDarkFoldBlock : kLightFoldBlock);
    // The current set is copied and extended, which keeps the other collapse flags.
    TCollapseOptions collapse = p.CollapseOptions;
    collapse.Include(coShowCollapsedHints);
    memo.SetCollapseOptions(collapse);
    memo.Keys().WantTabs = true;
    memo.Events.OnCustomDraw = [this](TCustomDCMemo& sender, QPainter& canvas, const TRect& rect, int line, int column,
                                      const std::string& text, TDrawStates state, bool& handled) {
        MemoCustomDraw(sender, canvas, rect, line, column, text, state, handled);
    };
    // Qt delivers drag events only to widgets that accept drops, and the event filter depends on
    // getting them from the viewport.
    memo.viewport()->setAcceptDrops(true);
    memo.PropertiesChanged();
    TDcVorMemo* target = &memo;
    // The callback compares the captured pointer with the two members before using it, so it does
    // nothing for an editor this frame no longer holds. It also does nothing while CreateEditor is
    // still running, because the member is not set yet.
    subscriptions_.push_back(std::make_unique<TMemoEnvSubscription>([this, target] {
        if (target == memo_.data() || target == memo2_.data()) ApplyGlobalOptions(*target);
    }));
    (void)second;
}

// isHidden reports an explicit hide, so the answer stays true while the frame itself is not on the
// screen.
bool TMultiEditor::IsMemoVisible() const { return memo_ && !memo_->isHidden(); }

void TMultiEditor::SetMemoVisible(bool visible) {
    if (visible) {
        // Made on first use and kept afterwards: hiding takes the model away but leaves the editor
        // for the next show.
        if (!memo_) memo_ = CreateEditor(false);
        memo_->show();
        LayoutEditors();
    } else if (memo_) {
        memo_->hide();
        memo_->SetMemoSource(nullptr);
    }
}

// The split counts as open when the bar is not hidden and the second editor exists; layout, focus
// and the active editor all rely on this test.
bool TMultiEditor::IsMemo2Visible() const { return !SPLT_Editors->isHidden() && memo2_; }

void TMultiEditor::SetMemo2Visible(bool visible) {
    if (visible) {
        // Painting is held back until the new layout stands, so the steps in between do not show.
        setUpdatesEnabled(false);
        if (!memo2_) memo2_ = CreateEditor(true);
        memo2_->show();
        // The bar must be shown before FrameResize, which does not compute the second editor's
        // size while the bar is hidden.
        SPLT_Editors->show();
        SPLT_Editors->setCursor(sideBySide_ ? Qt::SplitHCursor : Qt::SplitVCursor);
        FrameResize();
        setUpdatesEnabled(true);
    } else {
        if (memo2_) {
            memo2_->SetMemoSource(nullptr);
            memo2_->hide();
        }
        SPLT_Editors->hide();
        // With the split closed, commands go to the first editor, and a split opened later starts
        // that way too.
        secondFocused_ = false;
        LayoutEditors();
    }
}

void TMultiEditor::DetachMemo2Source() {
    if (memo2_ && memo2_->MemoSource()) memo2_->SetMemoSource(nullptr);
}

bool TMultiEditor::IsMemo2Source(const TCustomMemoSource* model) const {
    return memo2_ && model && memo2_->MemoSource() == model;
}

// While the split is closed only the flag changes; SetMemo2Visible sets the cursor and layout when
// it opens. Each direction has its own ratio, so an open split gets its size worked out anew.
void TMultiEditor::SetSideBySide(bool sideBySide) {
    if (sideBySide == sideBySide_) return;
    sideBySide_ = sideBySide;
    if (IsMemo2Visible()) {
        SPLT_Editors->setCursor(sideBySide_ ? Qt::SplitHCursor : Qt::SplitVCursor);
        FrameResize();
    }
}

// Shows one model in one or both editors. Mode 1 stacks them, mode 2 puts them side by side, and
// any other value closes the split. Without a model both editors are detached and hidden.
void TMultiEditor::ShowSource(TCustomMemoSource* model, int splitMode) {
    if (!model) {
        DetachMemo2Source();
        if (IsMemo2Visible()) SetMemo2Visible(false);
        SetMemoVisible(false);
        return;
    }
    SetMemoVisible(true);
    // Setting the model is skipped when the editor already has it, so a repeated call does not
    // attach it again.
    if (memo_->MemoSource() != model) memo_->SetMemoSource(model);
    if (splitMode == 1 || splitMode == 2) {
        // The direction is set before the split opens, so the first layout is already the right
        // one.
        SetSideBySide(splitMode == 2);
        if (!IsMemo2Visible()) SetMemo2Visible(true);
        if (memo2_->MemoSource() != model) memo2_->SetMemoSource(model);
    } else if (IsMemo2Visible()) {
        SetMemo2Visible(false);
    }
}

// Both ratios are kept within 0 to 10000, whatever was passed in. An open split is laid out again
// at once.
void TMultiEditor::SetRatios(int stacked, int side) {
    stackedRatio_ = std::clamp(stacked, 0, 10000);
    sideRatio_ = std::clamp(side, 0, 10000);
    if (IsMemo2Visible()) FrameResize();
}

TSplitGeometry TMultiEditor::Geometry() const {
    return TSplitGeometry{sideBySide_, sideBySide_ ? width() : height(), kSplitterSize};
}

// Works out the second editor's size from the ratio of the current direction, so the division
// follows the frame's size. SPLT_EditorsCanResize goes the other way and starts from a wanted
// size.
void TMultiEditor::FrameResize() {
    if (SPLT_Editors->isHidden()) {
        LayoutEditors();
        return;
    }
    secondSize_ = SplitFrameResize(Geometry(), sideBySide_ ? sideRatio_ : stackedRatio_);
    LayoutEditors();
}

// Only the ratio of the current direction is handed over, so dragging the bar leaves the other
// direction's ratio alone. The answer is the size that was really used.
int TMultiEditor::SPLT_EditorsCanResize(int newSize) {
    int& ratio = sideBySide_ ? sideRatio_ : stackedRatio_;
    secondSize_ = SplitCanResize(Geometry(), newSize, ratio);
    LayoutEditors();
    return secondSize_;
}

void TMultiEditor::LayoutEditors() {
    const QRect all = rect();
    if (!IsMemo2Visible()) {
        if (memo_) memo_->setGeometry(all);
        return;
    }
    // Places the parts from the far edge inwards. In a frame 1000 wide with n = 391, the second
    // editor starts at 609, the bar at 600, and the first editor gets the 600 before it.
    const int n = std::max(0, secondSize_);
    if (sideBySide_) {
        const int splitLeft = all.width() - n - kSplitterSize;
        memo2_->setGeometry(all.width() - n, 0, n, all.height());
        SPLT_Editors->setGeometry(splitLeft, 0, kSplitterSize, all.height());
        // In a frame smaller than the second editor and the bar together splitLeft is negative, so
        // the first editor's width is held at 0.
        if (memo_) memo_->setGeometry(0, 0, std::max(0, splitLeft), all.height());
    } else {
        const int splitTop = all.height() - n - kSplitterSize;
        memo2_->setGeometry(0, all.height() - n, all.width(), n);
        SPLT_Editors->setGeometry(0, splitTop, all.width(), kSplitterSize);
        if (memo_) memo_->setGeometry(0, 0, all.width(), std::max(0, splitTop));
    }
}

void TMultiEditor::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    FrameResize();
}

// Handles focus and drops for both editors. Returning true ends the event here; a break passes it
// on to the editor's own handling.
bool TMultiEditor::eventFilter(QObject* watched, QEvent* event) {
    QWidget* widget = qobject_cast<QWidget*>(watched);
    TDcVorMemo* memo = nullptr;
    for (TDcVorMemo* m : {memo_.data(), memo2_.data()})
        if (m && (watched == m || widget == m->viewport())) memo = m;
    if (!memo) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn: {
        const bool second = memo == memo2_.data();
        // Only noted for ActiveMemo; the event itself goes on to the editor.
        secondFocused_ = second;
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Enter and move events derive from QDropEvent in Qt, so one cast serves both.
        auto* e = static_cast<QDropEvent*>(event);
        // With false the handler is only asked whether it would take the data; the drop itself
        // calls it again with true.
        const bool panel = OnPanelDrop && OnPanelDrop(*e->mimeData(), false);
        if (!panel && (!e->mimeData()->hasUrls() || !OnFilesDropped)) break;
        // The caret follows the pointer and the editor takes the focus.
        const QPoint p = e->position().toPoint();
        TMemoView& view = memo->View();
        // Over the gutter the x position is raised to the text's left edge, so the caret lands at
        // the start of the visible text.
        memo->Source().SetCaretPoint(view.PixelToTextPos(std::max(p.x(), view.TextLeft()), p.y(), true));
        memo->setFocus();
        e->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        // The panel is asked before the files, so data that suits both goes to the panel.
        if (OnPanelDrop && OnPanelDrop(*e->mimeData(), false)) {
            e->acceptProposedAction();
            OnPanelDrop(*e->mimeData(), true);
            return true;
        }
        if (!e->mimeData()->hasUrls() || !OnFilesDropped) break;
        // Addresses that are not local files are left out, so the list handed on can be empty.
        std::vector<std::string> paths;
        for (const QUrl& url : e->mimeData()->urls())
            if (url.isLocalFile()) paths.push_back(platform::QStringToAnsi(url.toLocalFile()));
        e->acceptProposedAction();
        // The second argument tells whether Ctrl was held during the drop.
        OnFilesDropped(paths, e->modifiers().testFlag(Qt::ControlModifier));
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- drawing over the text

void TMultiEditor::MemoCustomDraw(TCustomDCMemo& sender, QPainter& canvas, const TRect& rect, int line, int column,
                                  const std::string& text, TDrawStates state, bool& handled) {
    (void)handled;  // the control always paints the run itself
    // Adds two things to what the control draws: a wave under marked text and the caption after a
    // folded line. A line outside the model or without an item gets neither.
    TCustomMemoSource& model = sender.Source();
    if (line < 0 || line >= model.GetLineCount()) return;
    const TStringItem* item = model.GetLineItem(line);
    if (!item) return;
    if (state.Has(dsAfterPaint) && state.Has(dsText) && !text.empty()) {
        // Attributes are stored per character of the stored text, so the display column is
        // converted first. The index is checked against their length before the high bit, the mark
        // for the wave, is read.
        const int index = model.LineDisplayToStored(line, column);
        if (index >= 0 && index < static_cast<int>(item->Attributes.size()) &&
            (static_cast<unsigned char>(item->Attributes[static_cast<size_t>(index)]) & 0x80)) {
            // The first point is the start; each following group of three holds two control points
            // and an end point. Seven points give curves at i = 1 and i = 4, and an incomplete
            // group at the end is not drawn.
            const std::vector<TPixelPoint> points = SpellWavePoints(rect.Left, rect.Bottom, rect.Right);
            QPainterPath path(QPointF(points[0].X, points[0].Y));
            for (size_t i = 1; i + 2 < points.size(); i += 3)
                path.cubicTo(points[i].X, points[i].Y, points[i + 1].X, points[i + 1].Y, points[i + 2].X, points[i + 2].Y);
            // The canvas is shared with the control's own painting, so pen, brush and hints are
            // restored afterwards.
            canvas.save();
            canvas.setRenderHint(QPainter::Antialiasing, false);
            canvas.setPen(QPen(ToQColor(foundation::LiveSpell_Color), 1, Qt::SolidLine));
            canvas.setBrush(Qt::NoBrush);
            canvas.drawPath(path);
            canvas.restore();
        }
    }
    if (state.Has(dsAfterText) && !state.Has(dsBeforePaint) && model.GetFoldState(line) == 0 &&
        column >= model.DisplayLength(item->Text)) {
        // An item without a caption of its own shows three dots.
        const std::string caption = item->FoldCaption().empty() ? std::string("...") : item->FoldCaption();
        TMemoView& view = sender.View();
        // The caption begins six pixels after the end of the line's text.
        const int x = view.TextPosToPixel({model.DisplayLength(item->Text), line}).X + 6;
        canvas.save();
        canvas.setPen(ToQColor(foundation::isDarkMode ? kDarkCollapse : syscolor::clBtnShadow));
        canvas.setBackgroundMode(Qt::TransparentMode);
        // The width may exceed the run's rectangle so that a long caption is not cut: with 20
        // pixels left it is 420, and with none left still 401.
        canvas.drawText(QRect(x, rect.Top, std::max(1, rect.Right - x) + 400, rect.Bottom - rect.Top),
                        Qt::AlignLeft | Qt::AlignVCenter, platform::AnsiToQString(caption));
        canvas.restore();
    }
}

// ---- looks

void TMultiEditor::ApplyThemeTo(TDcVorMemo& memo, bool dark) {
    TMemoProperties& p = memo.Properties();
    const TColor back = dark ? kDarkBack : clWindow;
    // The gutter line takes the background's colour here and so disappears into it, unlike the
    // light grey that ConfigureEditor sets.
    p.GutterBackColor = back;
    p.GutterLineColor = back;
    p.SelColor = foundation::ThemeSelectionTextColor();
    p.SelBackColor = foundation::ThemeSelectionBackColor();
    p.DisableNativeCollapsedHintFrame = true;
    p.CollapseLineColor = p.CollapsedButtonColor = dark ? kDarkCollapse : syscolor::clBtnShadow;
    memo.SetFoldBlockColor(dark ? kDarkFoldBlock : kLightFoldBlock);
    memo.PropertiesChanged();
    memo.viewport()->update();
}

// Brings the shared options, the existing editors and the documents' schemes to the current look,
// in that order. CreateEditor uses the look recorded here for editors made later.
void TMultiEditor::ApplyEditorTheme() {
    const bool dark = foundation::isDarkMode;
    const TLook look = dark ? TLook::Dark : TLook::Light;
    // A call without a change of look ends here, before options or documents are touched.
    if (applied_ == look) return;
    applied_ = look;
    TMemoEnvOptions& env = GetMemoEnvOptions();
    // The changes are grouped into one update of the shared options.
    env.BeginUpdate();
    env.SetColor(dark ? kDarkBack : clWindow);
    TFont font = env.Font();
    font.Color = dark ? clSilver : clWindowText;
    env.SetFont(font);
    TLineHighlight highlight = StoredLineHighlight(dark);
    // The stored settings hold no shape, so the present one is carried over.
    highlight.SetShape(env.LineHighlight().Shape());
    env.SetLineHighlight(highlight);
    TBrush gutter = env.GutterBrush();
    gutter.Color = dark ? kDarkBack : clWindow;
    env.SetGutterBrush(gutter);
    TMemoOptions options = env.Options();
    options.Include(moHideInvisibleLines);
    env.SetOptions(options);
    // GetItem throws for an index past the end, so a shorter collection is left alone. Setting the
    // colours also stops this style from following the control's font and background.
    if (env.TextStyles().Count() > 15) {
        TTextStyle& marked = env.TextStyles().GetItem(15);
        marked.SetFontColor(foundation::ThemeSelectionTextColor());
        marked.SetColor(foundation::ThemeSelectionBackColor());
    }
    env.EndUpdate();
    for (TDcVorMemo* m : {memo_.data(), memo2_.data()})
        if (m) {
            // The shared options go in first and the look's colours after them, so that the
            // colours stand.
            ApplyGlobalOptions(*m);
            ApplyThemeTo(*m, dark);
        }
    // The documents' schemes follow the look.
    const TThemeDocuments& docs = ThemeDocuments;
    // These three callbacks are required for the documents' part; the other two may be absent.
    if (!docs.Count || !docs.SchemeName || !docs.SetSchemeName) return;
    const std::vector<std::string> existing = docs.ExistingSchemes ? docs.ExistingSchemes() : std::vector<std::string>{};
    for (int i = 0; i < docs.Count(); ++i) {
        const std::string name = docs.SchemeName(i);
        if (name.empty()) continue;
        std::string next;
        // Without a list of schemes the name alone decides: the dark look appends the suffix
        // unless the name contains it, and the light look cuts out its first occurrence.
        if (existing.empty()) {
            const size_t at = name.find(foundation::kDarkSchemeSuffix);
            if (dark) next = at == std::string::npos ? name + std::string(foundation::kDarkSchemeSuffix) : name;
            else next = at == std::string::npos ? name : name.substr(0, at) + name.substr(at + foundation::kDarkSchemeSuffix.size());
        } else {
            // With a list, the new name is chosen with regard to the schemes that exist.
            next = foundation::SchemeNameForLook(name, dark, existing);
        }
        // The scheme is set only when its name changes, while the line highlight is reapplied for
        // every document with a scheme name.
        if (next != name) docs.SetSchemeName(i, next);
        if (docs.ReapplyLineHighlight) docs.ReapplyLineHighlight(i);
    }
}

// Renews only the line highlight in the shared options, for example after its settings changed,
// and keeps the shape.
void TMultiEditor::ApplyLineHighlight() {
    TMemoEnvOptions& env = GetMemoEnvOptions();
    env.BeginUpdate();
    TLineHighlight highlight = StoredLineHighlight(foundation::isDarkMode);
    highlight.SetShape(env.LineHighlight().Shape());
    env.SetLineHighlight(highlight);
    env.EndUpdate();
}

void TMultiEditor::ApplyStoredOptions() {
    for (TDcVorMemo* m : {memo_.data(), memo2_.data()}) {
        if (!m) continue;
        ApplyGlobalOptions(*m);
        // Set after the shared options have been copied, so that the theme's selection colours are
        // the ones that remain.
        m->Properties().SelColor = foundation::ThemeSelectionTextColor();
        m->Properties().SelBackColor = foundation::ThemeSelectionBackColor();
        TCollapseOptions collapse = m->Properties().CollapseOptions;
        collapse.Include(coShowCollapsedHints);
        m->SetCollapseOptions(collapse);
        m->Properties().DisableNativeCollapsedHintFrame = true;
        m->PropertiesChanged();
        // Folding needs a text to work on, so an editor without a model is passed over.
        if (stored::CodeFoldingEnabled && m->MemoSource()) m->RebuildCodeFolding();
    }
    for (TDcVorMemo* m : {memo_.data(), memo2_.data()})
        if (m) m->Properties().UseMonoFont = !stored::UseTTFFontInDCM;
    // The ratios come first, so a change of direction right after them already uses the stored
    // values.
    SetRatios(stored::MultiEditorHorizontalSplitter, stored::MultiEditorVerticalSplitter);
    SetSideBySide(stored::MultiEditorVerticalSplit);
}

// ---- edit commands

void TMultiEditor::Undo() { if (TDcVorMemo* m = ActiveMemo()) m->Undo(); }
// The edit commands act on the editor ActiveMemo names and do nothing when there is none.
void TMultiEditor::Redo() { if (TDcVorMemo* m = ActiveMemo()) m->Redo(); }
void TMultiEditor::CutToClipboard() { if (TDcVorMemo* m = ActiveMemo()) m->CutToClipboard(); }
void TMultiEditor::CopyToClipboard() { if (TDcVorMemo* m = ActiveMemo()) m->CopyToClipboard(); }
void TMultiEditor::PasteFromClipboard() { if (TDcVorMemo* m = ActiveMemo()) m->PasteFromClipboard(); }
void TMultiEditor::SelectAll() { if (TDcVorMemo* m = ActiveMemo()) m->SelectAll(); }

} // namespace editor
