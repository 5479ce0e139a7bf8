// TKeptLineState: what is kept for a model's lines between calls, dropped as they change.
#pragma once

#include "editor/model/memo_source.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

namespace editor {

// Kept for a model's lines (walk states, line markers, the page's blocks): told of every
// change of the model, and of a change still open when asked to catch up; goes with its model.
class TKeptLineState : public TMemoNotifier {
public:
    explicit TKeptLineState(TCustomMemoSource& model) : model_(model) {
        model_.RegisterNotifier(this, false);
        synced_ = model_.LineStore().TextStamp();
    }
    ~TKeptLineState() override {
        if (!freed_) model_.UnRegisterNotifier(this);
    }

    void SourceChanged(TCustomMemoSource& source, int first, int last) override {
        const uint64_t now = source.LineStore().TextStamp();
        if (now == synced_) {  // nothing new since the last look inside the change
            syncedInside_ = false;
            return;
        }
        synced_ = now;
        const bool lookedInside = syncedInside_;
        syncedInside_ = false;
        if (first > last) {
            LinesChanged(-1, last);
            return;
        }
        // The lines the change left at the end of the text moved with their texts: told
        // apart from those it changed, unless part of the change was caught up already.
        int head = 0, tail = 0;
        source.UnchangedEnds(head, tail);
        const int count = source.GetLineCount();
        const int delta = count - source.LineCountAtStart();
        if (!lookedInside && delta != 0 && tail > 0 && head + tail <= count) {
            first = std::min(first, head);
            LinesMoved(first, std::max(count - tail - 1, first - 1), delta);
            return;
        }
        LinesChanged(first, last);
    }

    // Brings what is kept up to the model's text (a change still open included).
    void Sync() {
        const uint64_t now = model_.LineStore().TextStamp();
        if (now == synced_) return;
        if (model_.UpdateDepth() > 0) syncedInside_ = true;
        if (model_.UpdateDepth() > 0 && model_.FirstChangedLine() <= model_.LastChangedLine())
            LinesChanged(model_.FirstChangedLine(), model_.LastChangedLine());
        else
            LinesChanged(-1, -1);  // changed without a range to go by
        synced_ = now;
    }

    // The model has dropped this notifier already.
    void MarkFreed() { freed_ = true; }

protected:
    // Lines `first` to `last` changed; `first` -1 when any line may have.
    virtual void LinesChanged(int first, int last) = 0;
    // Lines `first` to `last` (numbered as now, `last` first - 1 when lines only went)
    // changed, and every line after `last` is a line that stood `delta` lines higher or
    // lower before, its text unchanged. By default: every line from `first` on changed.
    virtual void LinesMoved(int first, int last, int delta) {
        (void)last;
        (void)delta;
        LinesChanged(first, MaxInt);
    }

    TCustomMemoSource& model_;

private:
    uint64_t synced_ = 0;
    bool syncedInside_ = false;  // caught up while the change ran
    bool freed_ = false;
};

template <class T>
using TKeptByModel = std::map<const TCustomMemoSource*, std::unique_ptr<T>>;

// The state kept for `model` in `all` (the caller holds its lock), made on first use.
template <class T>
T& KeptStateOf(TKeptByModel<T>& all, TCustomMemoSource& model) {
    std::unique_ptr<T>& state = all[&model];
    if (!state) state = std::make_unique<T>(model);
    state->Sync();
    return *state;
}

// From `self`'s SourceFreed, with the lock of `all` held: forgets and deletes `self`, which
// is still running and must return at once.
template <class T>
void ForgetFreedState(TKeptByModel<T>& all, const TCustomMemoSource& source, T* self) {
    self->MarkFreed();
    if (auto it = all.find(&source); it != all.end() && it->second.get() == self) {
        it->second.release();
        all.erase(it);
        delete self;
    }
}

} // namespace editor
