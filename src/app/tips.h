// Tips of the day: the shipped tips and the place the user stopped at, which is kept in
// Main/Tips_number between runs.
#pragma once

#include <string>
#include <vector>

namespace app {

// The shipped tips (UTF-8 Polish), one per entry; "#13#10" inside a tip is a line break.
const std::vector<std::string>& ShippedTips();

// A tip with its "#13#10" markers turned into line breaks.
std::string TipText(const std::string& stored);

// The walk through the tips. `next` is the index of the tip to show next.
class TTipsCursor {
public:
    explicit TTipsCursor(int count) : count_(count) {}
    // Opening with the stored number: the tip shown first.
    int Open(int stored);
    // The next tip (wrapping to the first after the last).
    int Next();
    // The number stored at closing: one beyond `next`.
    int StoredAtClose() const { return next_ + 1; }
    int NextIndex() const { return next_; }

private:
    int count_;
    int next_ = 0;
};

} // namespace app
