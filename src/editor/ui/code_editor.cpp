// The program's editor control (TDcVorMemo): bracket pair on its timer, tag records, web folding.
#include "editor/ui/code_editor.h"

#include <algorithm>

#include <QResizeEvent>

#include "editor/model/linear_offsets.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/view/editor_store_options.h"

namespace editor {

bool MainWindowCreating = false;
bool MainWindowDestroying = false;

namespace {
constexpr int kBracketTimerInterval = 33;  // ms
// How far beyond the visible lines a partner is looked for: a pair that far away is
// off the screen anyway, and the search must not cost the whole page after every key.
constexpr int kBracketMarginLines = 1000;
constexpr long long kBracketMaxChars = 1 << 20;
} // namespace

TDcVorMemo::TDcVorMemo(QWidget* parent) : TDCMemo(parent) {
    Events.OnAfterWordWrapChange = [](TCustomDCMemo& memo) { memo.View().CenterCaretLine(); };
    Events.OnStateChange = [this](TCustomDCMemo&, TMemoStates states) { StateChanged(states); };
    Events.OnSelectionChange = [this](TCustomDCMemo&) {
        if (OnPaletteSelection) OnPaletteSelection(GetSelText(Source()).substr(0, 23));
    };
    bracketTimer_.setInterval(kBracketTimerInterval);
    connect(&bracketTimer_, &QTimer::timeout, this, [this] { BracketTick(); });
    webFoldingTimer_.setSingleShot(true);
    webFoldingTimer_.setInterval(kWebFoldingDelay);
    connect(&webFoldingTimer_, &QTimer::timeout, this, [this] { FoldAfterEdit(); });
}

TDcVorMemo::~TDcVorMemo() {
    bracketTimer_.stop();
    webFoldingTimer_.stop();
    foldingWorker_.reset();
}

bool TDcVorMemo::HighlightOn() const {
    return BracketHighlightOn ? BracketHighlightOn() : stored::HighlightedBracket_Enabled;
}

void TDcVorMemo::StateChanged(TMemoStates s) {
    if (webFolding_ && s.Has(msEdited)) webFoldingTimer_.start();
    // Named controls (dialogs' previews) leave brackets alone.
    if (!objectName().isEmpty() || !HighlightOn()) return;
    if (s.Has(msPositionChanged) || s.Has(msEdited) || s.Has(msBlockChanged)) {
        bracketTimer_.start();
        ++changeCounter_;
    }
}

void TDcVorMemo::BracketTick() {
    if (MainWindowDestroying) return;
    // Runs once the counter stood still for a whole tick.
    if (changeCounter_ == lastSeenCounter_ && !(matching_ && changeCounter_ > 1)) {
        bracketTimer_.stop();
        UpdateBracketMatch();
        changeCounter_ = 0;
    }
    lastSeenCounter_ = changeCounter_;
}

void TDcVorMemo::RepaintCell(TPoint point) {
    if (point.X < 0 || point.Y < 0) return;
    View().InvalidateLines(point.Y, point.Y);
}

void TDcVorMemo::ClearPair() {
    RepaintCell(bracketStart_);
    RepaintCell(bracketEnd_);
    bracketStart_ = bracketEnd_ = {-1, -1};
}

void TDcVorMemo::UpdateBracketMatch() {
    matching_ = true;
    changeCounter_ = 0;
    ClearPair();
    TBracketMatchOptions options;
    options.WhatToHighlight = stored::HighlightedBracket_WhatToHighlight;
    options.ExcludeComments = stored::HighlightedBracketsExcludeComments;
    options.CaretInScript = CaretInScript && CaretInScript();
    // Beside another view of the model this one keeps its own caret.
    if (!View().Focused()) options.Caret = View().RememberedCaret();
    const int caretLine = options.Caret ? options.Caret->Y : Source().GetCaretPoint().Y;
    const int reach = View().VisibleLineCount() + kBracketMarginLines;
    options.FirstLine = std::max(0, caretLine - reach);
    options.LastLine = caretLine > MaxInt - reach ? MaxInt : caretLine + reach;
    options.MaxChars = kBracketMaxChars;
    const TBracketPair pair = MatchBracketsAtCaret(Source(), options);
    if (pair.Found()) {
        bracketStart_ = pair.Start;
        bracketEnd_ = pair.End;
        RepaintCell(bracketStart_);
        RepaintCell(bracketEnd_);
    }
    matching_ = false;
    // Edits meanwhile make the pair stale.
    if (changeCounter_ > 0) ClearPair();
}

void TDcVorMemo::AdjustPaintInput(TMemoPaintInput& in) {
    if (!HighlightOn()) return;
    in.OwnBracketPair = true;
    // The points stand just after their brackets.
    in.Bracket1 = bracketStart_.X > 0 ? TPoint{bracketStart_.X - 1, bracketStart_.Y} : TPoint{-1, -1};
    in.Bracket2 = bracketEnd_.X > 0 ? TPoint{bracketEnd_.X - 1, bracketEnd_.Y} : TPoint{-1, -1};
    in.BracketColorUsed = stored::HighlightedBracket_FontColor_Enabled;
    in.BracketColor = stored::HighlightedBracket_FontColor;
    if (stored::HighlightedBracket_FontBackground_Enabled) in.BracketBack = stored::HighlightedBracket_FontBackground;
    TFontStyles style = 0;
    if (stored::HighlightedBracket_Bold) style |= fsBold;
    if (stored::HighlightedBracket_Italic) style |= fsItalic;
    if (stored::HighlightedBracket_Underline) style |= fsUnderline;
    in.BracketStyle = style;
}

void TDcVorMemo::resizeEvent(QResizeEvent* e) {
    savedView_ = {LeftCol(), TopLine()};
    TDCMemo::resizeEvent(e);
    if (MainWindowCreating && savedView_.X >= 0) {
        View().SetLeftCol(savedView_.X);
        View().SetTopLine(savedView_.Y);
    }
}

// ---- tag records

TTagFieldValue TDcVorMemo::ReadTagRecord(std::string_view field, int entry) const {
    const int document = CurrentDocumentIndex ? CurrentDocumentIndex() : 0;
    const auto it = tagRecords_.find({document, entry});
    const TTagRecord empty;
    const TTagRecord& r = it == tagRecords_.end() ? empty : it->second;
    if (field == "name") return r.name;
    if (field == "full_tag") return r.full_tag;
    if (field == "start") return r.start;
    if (field == "end") return r.end;
    if (field == "unary") return r.unary;
    if (field == "has_close") return r.has_close;
    if (field == "type") return r.type;
    if (field == "close_self") return r.close_self;
    return std::string();
}

void TDcVorMemo::WriteTagRecord(int entry, const TTagRecord& record) {
    const int document = CurrentDocumentIndex ? CurrentDocumentIndex() : 0;
    tagRecords_[{document, entry}] = record;
}

// ---- web folding

std::string TDcVorMemo::CurrentSchemeName() const {
    if (SchemeName) return SchemeName();
    if (const auto* parser = dynamic_cast<const TSyntaxParser*>(SyntaxParser())) return parser->SyntaxScheme().Name;
    return {};
}

void TDcVorMemo::RunFolding(TFoldMode mode) {
    if (!Options().Has(moHideInvisibleLines)) {
        TMemoOptions o = Options();
        o.Include(moHideInvisibleLines);
        SetOptions(o);
    }
    // The control's own word-based folding after edits is in effect never reached again.
    SetFoldingDelay(INT_MAX);
    webFolding_ = true;
    TCustomMemoSource& model = Source();
    TPoint caret = model.GetCaretPoint();
    // The text joined here is where a large page's worker starts from after the next edit.
    std::string workText;
    std::vector<TFoldRegion> written;
    const bool large = LargeWebPage();
    const bool wroteAll = RunWebFolding(model, CurrentSchemeName(), mode, caret.Y, caret.X, large ? &workText : nullptr,
                                        large ? &written : nullptr);
    const bool seeded = large && !workText.empty();
    if (seeded) Worker().Seed(std::move(workText));
    // Every line written here from the regions of the seeded text: the worker's next
    // regions are compared with them; other fold fields written: with nothing.
    if (seeded && wroteAll) Worker().Written(written, model.GetLineCount());
    else if (foldingWorker_) foldingWorker_->ForgetWritten();
    if (mode == TFoldMode::Toggle && caret != model.GetCaretPoint()) model.SetCaretPoint(caret);
    View().UpdateScrollBars();
    viewport()->update();
}

// After edits: a large web page's regions are found by a worker, and only the lines whose
// fold fields change are written when they are in.
bool TDcVorMemo::LargeWebPage() {
    TCustomMemoSource& model = Source();
    // Other documents fold their scheme's comments, read from the colouring of this thread.
    if (WebDocumentKind(CurrentSchemeName(), model.FileName()) == TWebDocKind::Other) return false;
    const int count = model.GetLineCount();
    return static_cast<size_t>(model.LineStore().LengthBefore(count)) + static_cast<size_t>(count) > FoldingInlineLimit();
}

TFoldingWorker& TDcVorMemo::Worker() {
    TCustomMemoSource& model = Source();
    if (!foldingWorker_ || foldingWorker_->ModelFreed() || &foldingWorker_->Model() != &model)
        foldingWorker_ = std::make_unique<TFoldingWorker>(model);
    return *foldingWorker_;
}

void TDcVorMemo::FoldAfterEdit() {
    if (!webFolding_) return;
    // One line folds nothing: no worker copies it after each key.
    if (!LargeWebPage() || Source().GetLineCount() < 2) {
        RunFolding(TFoldMode::Rebuild);
        return;
    }
    const TWebDocKind kind = WebDocumentKind(CurrentSchemeName(), Source().FileName());
    const bool started = Worker().Start(kind, [this] {
        QMetaObject::invokeMethod(this, [this] { FoldingFound(); }, Qt::QueuedConnection);
    });
    if (!started) foldAgain_ = true;
}

void TDcVorMemo::FoldingFound() {
    if (!foldingWorker_ || foldingWorker_->Running()) return;
    TFoundFoldRegions found = foldingWorker_->Take();
    if (foldAgain_) {
        foldAgain_ = false;
        foldingWorker_->ForgetWritten();
        FoldAfterEdit();
        return;
    }
    TCustomMemoSource& model = Source();
    // Regions of an older text are dropped: the edit since then started the timer again.
    if (!webFolding_ || foldingWorker_->ModelFreed() || &foldingWorker_->Model() != &model || found.stamp == 0 ||
        found.stamp != model.LineStore().TextStamp()) {
        foldingWorker_->ForgetWritten();
        return;
    }
    if (ApplyFoundFoldRegions(model, found.regions, found.levels, found.allLines ? nullptr : &found.changedLines)) {
        View().UpdateScrollBars();
        viewport()->update();
    }
}

void TDcVorMemo::DisableCodeFolding() {
    webFolding_ = false;
    webFoldingTimer_.stop();
    foldAgain_ = false;
    if (foldingWorker_) foldingWorker_->ForgetWritten();
    ClearCodeFolding(Source());
    TMemoOptions o = Options();
    o.Exclude(moHideInvisibleLines);
    SetOptions(o);
    viewport()->update();
}

} // namespace editor
