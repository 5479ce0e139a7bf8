// The folding job and the fold geometry.
#include "editor/view/folding_job.h"

#include <algorithm>

#include "editor/syntax/syntax_parser.h"

namespace editor {

void TCollapsedList::Add(int line, int state) {
    auto it = std::lower_bound(items_.begin(), items_.end(), line,
                               [](const TCollapsedInfo& a, int l) { return a.Line < l; });
    if (it != items_.end() && it->Line == line) it->State = state;
    else items_.insert(it, TCollapsedInfo{line, state});
}

int TCollapsedList::Find(int line) const {
    auto it = std::lower_bound(items_.begin(), items_.end(), line,
                               [](const TCollapsedInfo& a, int l) { return a.Line < l; });
    return it != items_.end() && it->Line == line ? it->State : kFoldNone;
}

namespace {

int StateOf(const TStringItem& item) {
    if (item.HasFlag(lfExpanded)) return kFoldExpanded;
    if (item.HasFlag(lfCollapsed)) return kFoldCollapsed;
    return kFoldNone;
}

} // namespace

// Takes a snapshot of the fold fields, addressed as line - first_. Lines must not be inserted or
// removed between here and Apply, which writes back by the same numbers.
TCollapseThread::TCollapseThread(TCustomMemoSource& model, int firstLine, int lastLine)
    : model_(model), first_(std::max(firstLine, 0)), last_(std::min(lastLine, model.GetLineCount() - 1)) {
    if (last_ < first_) last_ = first_ - 1;
    lines_.resize(static_cast<size_t>(last_ - first_ + 1));
    for (int i = first_; i <= last_; ++i) {
        const TStringItem& item = *model.GetLineItem(i);
        TFoldLine& f = lines_[static_cast<size_t>(i - first_)];
        f.Level = item.FoldLevel;
        f.Inside = item.HasFlag(lfFoldable);
        f.State = StateOf(item);
    }
}

bool TCollapseThread::DepthAllowed(int depth) const {
    return Depths.empty() || std::find(Depths.begin(), Depths.end(), depth) != Depths.end();
}

// Level and Inside stay, since they describe the block around this line, not the one it starts.
void TCollapseThread::DropStart(int line) {
    if (line < first_ || line > last_) return;
    TFoldLine& f = lines_[static_cast<size_t>(line - first_)];
    f.State = kFoldNone;
    f.Hint.clear();
}

void TCollapseThread::Open(int line, const std::vector<int>& kinds, const foundation::AnsiString& hint) {
    ++depth_;
    TFoldLine& f = lines_[static_cast<size_t>(line - first_)];
    // The first block marked on a line owns its state and hint; a second one opened there is just
    // stacked.
    if (f.State == kFoldNone && DepthAllowed(depth_ - 1)) {
        int state = KeepStates ? remembered_.Find(line) : kFoldNone;
        if (state == kFoldNone) {
            state = DefaultState;
            // State 2 collapses outermost blocks and expands nested ones. The test works because
            // this block is not on the stack yet.
            if (state == 2) state = stack_.empty() ? kFoldCollapsed : kFoldExpanded;
        }
        f.State = state;
        f.Hint = hint;
    }
    stack_.push_back(TOpen{line, kinds.empty() ? -1 : kinds.front()});
}

void TCollapseThread::FillInside(int start, int end) {
    const int to = std::min(end, last_);
    bool firstLine = true;
    // Another block opened on the same line and still open: the first inner line keeps
    // that block's level.
    const bool sharedStart = !stack_.empty() && stack_.back().Line == start;
    for (int i = start + 1; i <= to; ++i) {
        TFoldLine& f = lines_[static_cast<size_t>(i - first_)];
        if (f.Level == 0) {
            if (firstLine && sharedStart && i - 1 >= first_)
                f.Level = lines_[static_cast<size_t>(i - 1 - first_)].Level;
            else f.Level = static_cast<uint16_t>(std::max(depth_, 1));
            f.Inside = true;
        }
        firstLine = false;
    }
}

void TCollapseThread::Close(int line, const std::vector<int>& kinds) {
    int match = -1;
    for (int i = static_cast<int>(stack_.size()) - 1; i >= 0; --i) {
        if (std::find(kinds.begin(), kinds.end(), stack_[static_cast<size_t>(i)].Kind) != kinds.end()) {
            match = i;
            break;
        }
    }
    // A closing word without a matching open block changes nothing.
    if (match < 0) return;
    // Blocks opened after the matching one were never closed.
    while (static_cast<int>(stack_.size()) - 1 > match) {
        const int s = stack_.back().Line;
        if (!closedStart_[static_cast<size_t>(s - first_)]) DropStart(s);
        stack_.pop_back();
        --depth_;
    }
    const int s = stack_.back().Line;
    stack_.pop_back();
    if (DepthAllowed(depth_ - 1)) {
        // A block that ends on the line it began on has nothing to fold, so its mark goes, unless
        // another block opened on that line is still open and shares the mark.
        if (s >= line && (stack_.empty() || stack_.back().Line != s)) {
            DropStart(s);
        } else {
            FillInside(s, line);
            closedStart_[static_cast<size_t>(s - first_)] = true;
        }
    }
    // Comes after FillInside, which takes the level from depth_.
    --depth_;
}

void TCollapseThread::Execute() {
    if (lines_.empty()) return;
    // Has to run before the wipe below; Open looks these states up by line number.
    if (KeepStates) {
        for (int i = first_; i <= last_; ++i) {
            const int state = lines_[static_cast<size_t>(i - first_)].State;
            if (state != kFoldNone) remembered_.Add(i, state);
        }
    }
    // FillInside takes level 0 as not yet filled. Without a parser the lines stay in this cleared
    // state, and Apply would write them so.
    for (TFoldLine& f : lines_) f = TFoldLine{};
    closedStart_.assign(lines_.size(), false);
    stack_.clear();
    depth_ = 0;
    TSimpleParser* parser = model_.SyntaxParser();
    if (!parser) return;

    const std::vector<foundation::AnsiString> noCaptions;
    std::vector<int> indexes;
    foundation::AnsiString caption;
    for (int line = first_; line <= last_; ++line) {
        const TStringItem& item = *model_.GetLineItem(line);
        // The first line starts from the state the colouring gave it; later lines go on
        // from where the previous one ended.
        parser->SetLine(item.Text, line == first_ ? (line == 0 ? model_.InitialParserState() : item.StartState) : -1);
        while (!parser->AtLineEnd()) {
            const int kind = parser->NextToken();
            if (kind < 0) break;
            indexes.clear();
            // Closing words are tried first, so a token that is both closes a block and does not
            // open one.
            if (parser->MatchFoldWord(Names, Kinds, noCaptions, kind, caption, indexes, false)) {
                Close(line, indexes);
                continue;
            }
            indexes.clear();
            if (parser->MatchFoldWord(Names, Kinds, noCaptions, kind, caption, indexes, true)) Open(line, indexes, caption);
        }
    }
    // Decides about blocks still open after the last line: if true they run on to last_, otherwise
    // their starts lose the mark, unless another block from that line has closed.
    const bool runToEnd = parser->GetIgnoreTokenState();
    while (!stack_.empty()) {
        const int s = stack_.back().Line;
        if (runToEnd) {
            stack_.pop_back();
            FillInside(s, last_);
            closedStart_[static_cast<size_t>(s - first_)] = true;
        } else {
            if (!closedStart_[static_cast<size_t>(s - first_)]) DropStart(s);
            stack_.pop_back();
        }
        --depth_;
    }
}

std::vector<int> ComputeHiddenLines(const std::vector<TFoldLine>& lines) {
    std::vector<int> hidden;
    bool hiding = false;
    int hideLevel = -1;
    int topCount = 0;
    const int n = static_cast<int>(lines.size());
    for (int i = 0; i < n; ++i) {
        const TFoldLine& f = lines[static_cast<size_t>(i)];
        if (f.Level == 0 && f.State == kFoldCollapsed && !f.Inside) ++topCount;
        if (f.Level == 0 && !f.Inside) {
            hiding = false;
            hideLevel = -1;
        } else if (f.Level == hideLevel && topCount == 0 &&
                   !(i > 0 && lines[static_cast<size_t>(i - 1)].State == kFoldCollapsed)) {
            // Back at the level of the collapsed start, so its block is over. The line right after
            // a collapsed one is excepted, as it can share the start's level.
            hiding = false;
            hideLevel = -1;
        }
        if (hiding) hidden.push_back(i);
        if (f.State == kFoldCollapsed) {
            // A collapsed block inside a hidden one does not move hideLevel, so the end of the
            // outer block decides.
            if (!hiding) hideLevel = f.Level;
            hiding = true;
        }
        if (i + 1 < n) {
            const TFoldLine& next = lines[static_cast<size_t>(i + 1)];
            if (next.Level == 0 && next.Level < f.Level && topCount > 0) --topCount;
        }
    }
    return hidden;
}

void TCollapseThread::Apply() {
    if (lines_.empty()) return;
    TMemoTransaction t(model_, ckFoldingRebuilt);
    model_.ClearHiddenLines();
    // Hidden lines over the whole text: lines outside the range keep their fields.
    std::vector<TFoldLine> all(static_cast<size_t>(model_.GetLineCount()));
    for (int i = 0; i < model_.GetLineCount(); ++i) {
        TStringItem& item = *model_.GetLineItem(i);
        if (i >= first_ && i <= last_) {
            const TFoldLine& f = lines_[static_cast<size_t>(i - first_)];
            item.FoldLevel = f.Level;
            item.SetFlag(lfFoldable, f.Inside);
            item.SetFlag(lfExpanded, f.State == kFoldExpanded);
            item.SetFlag(lfCollapsed, f.State == kFoldCollapsed);
            if (item.FoldCaption() != f.Hint) item.SetFoldCaption(f.Hint);
            all[static_cast<size_t>(i)] = f;
        } else {
            all[static_cast<size_t>(i)] = TFoldLine{item.FoldLevel, item.HasFlag(lfFoldable), StateOf(item), {}};
        }
    }
    for (int line : ComputeHiddenLines(all)) model_.HiddenLines().SetHidden(line, false);
    model_.ExtendChangedRange(first_, last_);
    model_.State.Include(msBlockChanged);
    model_.State.Include(msCountChanged);
}

// Without a parser it returns before touching the model, so existing marks stay.
void RebuildFoldMarks(TCustomMemoSource& model) {
    if (!model.SyntaxParser() || model.GetLineCount() == 0) return;
    TCollapseThread job(model, 0, model.GetLineCount() - 1);
    job.Execute();
    job.Apply();
}

void ClearFoldMarks(TCustomMemoSource& model) {
    TMemoTransaction t(model, ckFoldingRebuilt);
    for (int i = 0; i < model.GetLineCount(); ++i) {
        TStringItem& item = *model.GetLineItem(i);
        item.FoldLevel = 0;
        item.SetFlag(lfFoldable, false);
        item.SetFlag(lfExpanded, false);
        item.SetFlag(lfCollapsed, false);
    }
    model.ClearHiddenLines();
    model.ExtendChangedRange(0, std::max(model.GetLineCount() - 1, 0));
    model.State.Include(msBlockChanged);
    model.State.Include(msCountChanged);
}

bool LineInFoldBlock(const TCustomMemoSource& model, int line) {
    const TStringItem* item = model.GetLineItem(line);
    // An outermost start line is not lfFoldable itself, so its state is tested too.
    return item && (item->HasFlag(lfFoldable) || StateOf(*item) != kFoldNone);
}

void FoldBlockRange(const TCustomMemoSource& model, int line, int& first, int& last) {
    first = last = line;
    const TStringItem* item = model.GetLineItem(line);
    if (!item || !LineInFoldBlock(model, line)) return;
    int start = line;
    int inner = item->FoldLevel;
    if (StateOf(*item) == kFoldNone) {
        // The nearest start above whose level is below this line's: nested blocks on the
        // way up have starts at this level or deeper.
        start = -1;
        for (int i = line - 1; i >= 0; --i) {
            const TStringItem& above = *model.GetLineItem(i);
            if (StateOf(above) != kFoldNone && above.FoldLevel < item->FoldLevel) {
                start = i;
                break;
            }
            if (!above.HasFlag(lfFoldable)) break;
        }
        if (start < 0) return;
    } else {
        const TStringItem* next = model.GetLineItem(line + 1);
        inner = next && next->HasFlag(lfFoldable) ? next->FoldLevel : 0;
    }
    first = start;
    last = start;
    for (int i = start + 1; i < model.GetLineCount(); ++i) {
        const TStringItem& below = *model.GetLineItem(i);
        if (!below.HasFlag(lfFoldable) || below.FoldLevel < inner) break;
        last = i;
    }
}

// Four less than the line height, held between 9 and 13: 10 gives 9, 16 gives 12, 30 gives 13.
int FoldButtonSize(int lineHeight) { return std::min(std::max(lineHeight - 4, 9), 13); }

int FoldButtonGap(int lineHeight) {
    return lineHeight > 16 ? std::max((lineHeight - 16) / 2, lineHeight / 8) : lineHeight / 8;
}

// Both edges are excluded: with textLeft 100 and a line height of 16 the gap is 2, so x from 87 to
// 97 hits.
bool InFoldButton(int x, int textLeft, int lineHeight) {
    if (lineHeight == 0) return false;
    const int g = FoldButtonGap(lineHeight);
    return x > textLeft - lineHeight + g && x < textLeft - g;
}

} // namespace editor
