// A copy of a model's text for a worker thread, brought up to the model by the lines
// changed since the copy was last updated, never by copying the whole page again.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/kept_line_state.h"

namespace editor {

// What brings a copy up to the model: the whole text, and/or the lines between the `head`
// and `tail` lines the copy (then of `countThen` lines; 0 for none to patch) still shares
// with it.
struct TTextCopyUpdate {
    std::shared_ptr<const std::string> whole;
    int head = 0, tail = 0, countThen = 0;
    int middleLines = 0;
    std::string middle;  // those lines joined by the copy's separator
    uint64_t stamp = 0;  // the model's text stamp the update brings the copy to
};

// The worker's side: the lines joined by a separator, and each line's first index.
class TTextCopy {
public:
    explicit TTextCopy(std::string separator) : separator_(std::move(separator)) {}
    void Apply(TTextCopyUpdate& update);
    const std::string& Text() const { return text_; }
    const std::vector<size_t>& Starts() const { return starts_; }
    void Clear() {
        text_.clear();
        starts_.clear();
    }

private:
    std::string separator_;
    std::string text_;
    std::vector<size_t> starts_;
};

// The window thread's side: which lines changed since the last update was made.
class TTextCopyTracker : public TKeptLineState {
public:
    TTextCopyTracker(TCustomMemoSource& model, std::string separator);

    // The update that brings a copy made by the updates so far up to the model now; when
    // the whole text is needed, `whole` gives it if set (a text joined already).
    TTextCopyUpdate Update(const std::function<std::shared_ptr<const std::string>()>& whole = {});
    // The copy is to be made anew from the whole text at the next update.
    void CopyLost() { whole_ = true; }
    // The model's text now, joined as the copy joins it (joined by someone already): the
    // copy is to start from it at the next update (none sent or running meanwhile).
    void Seed(std::shared_ptr<const std::string> text);
    // The text joined as the copy joins it.
    std::string JoinedText() const;

protected:
    void LinesChanged(int first, int last) override;
    void LinesMoved(int first, int last, int delta) override;

private:
    std::string separator_;
    bool whole_ = true;
    std::shared_ptr<const std::string> seed_;
    int head_ = 0, tail_ = 0, countThen_ = 0;
    int countNow_ = 0;  // the line count the last change left
};

// Threads that work on such copies, each started detached at batch priority (it yields to
// the window's thread on wake-up but keeps its fair share: an idle-class one gets no CPU at
// all while a build runs) and counted, for those who wait for all of them to end.
class TCopyWorkers {
public:
    void Run(std::function<void()> work);
    void WaitUntilNone();

private:
    std::mutex mutex_;
    std::condition_variable idle_;
    int count_ = 0;
};

} // namespace editor
