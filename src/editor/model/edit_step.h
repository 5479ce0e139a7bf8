// One command = one transaction and one undo group, so that a single Undo takes all of its
// changes back (also when it consists of several primitive edits). The command sets the
// selection it leaves itself: the end of the transaction must not drop it because the caret
// moved.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/model/memo_source.h"

namespace editor {

class TEditStep {
public:
    explicit TEditStep(TCustomMemoSource& model)
        : model_(model), keep_(model.SelectionKeeping), transaction_(model, ckReplaceKeepMarks) {
        model_.BeginUndoGroup();
    }
    ~TEditStep() { model_.EndUndoGroup(); }
    TEditStep(const TEditStep&) = delete;
    TEditStep& operator=(const TEditStep&) = delete;

private:
    struct TKeepSelection {
        explicit TKeepSelection(int& n) : count(n) { ++count; }
        ~TKeepSelection() { --count; }
        int& count;
    };
    TCustomMemoSource& model_;
    TKeepSelection keep_;  // released after the transaction has ended
    TMemoTransaction transaction_;
};

// Characters of a text as the model counts them: a line break (CR LF too) is one.
inline int64_t PlainLength(std::string_view text) {
    int64_t n = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        ++n;
    }
    return n;
}

} // namespace editor
