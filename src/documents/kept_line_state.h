// TKeptLineState: what is kept for a model's lines between calls, dropped as they change.
#pragma once

#include "editor/model/memo_source.h"

#include <cstdint>
#include <map>
#include <memory>

namespace documents {

// Kept for a model's lines (walk states, line markers, the page's blocks): told of every
// change of the model, and of a change still open when asked to catch up; goes with its model.
class TKeptLineState : public editor::TMemoNotifier {
public:
    explicit TKeptLineState(editor::TCustomMemoSource& model) : model_(model) {
        model_.RegisterNotifier(this, false);
        synced_ = model_.LineStore().TextStamp();
    }
    ~TKeptLineState() override {
        if (!freed_) model_.UnRegisterNotifier(this);
    }

    void SourceChanged(editor::TCustomMemoSource& source, int first, int last) override {
        const uint64_t now = source.LineStore().TextStamp();
        if (now == synced_) return;  // nothing new since the last look inside the change
        LinesChanged(first <= last ? first : -1, last);
        synced_ = now;
    }

    // Brings what is kept up to the model's text (a change still open included).
    void Sync() {
        const uint64_t now = model_.LineStore().TextStamp();
        if (now == synced_) return;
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

    editor::TCustomMemoSource& model_;

private:
    uint64_t synced_ = 0;
    bool freed_ = false;
};

template <class T>
using TKeptByModel = std::map<const editor::TCustomMemoSource*, std::unique_ptr<T>>;

// The state kept for `model` in `all` (the caller holds its lock), made on first use.
template <class T>
T& KeptStateOf(TKeptByModel<T>& all, editor::TCustomMemoSource& model) {
    std::unique_ptr<T>& state = all[&model];
    if (!state) state = std::make_unique<T>(model);
    state->Sync();
    return *state;
}

// From `self`'s SourceFreed, with the lock of `all` held: forgets and deletes `self`, which
// is still running and must return at once.
template <class T>
void ForgetFreedState(TKeptByModel<T>& all, const editor::TCustomMemoSource& source, T* self) {
    self->MarkFreed();
    if (auto it = all.find(&source); it != all.end() && it->second.get() == self) {
        it->second.release();
        all.erase(it);
        delete self;
    }
}

} // namespace documents
