// ReplaceWholeText: the lines of a new whole text matched to the model's, the differing runs
// replaced from the bottom up.
#include "editor/model/whole_text.h"

#include <algorithm>
#include <string>
#include <vector>

#include "editor/model/edit_step.h"

namespace editor {

namespace {

// How far ahead (old and new lines together) a changed run looks for the next equal pair.
constexpr int kLookAhead = 16;

struct TChangedRun {
    int oldStart, oldCount, newStart, newCount;
};

std::vector<std::string> StoredLines(const TCustomMemoSource& model, std::string_view text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        const size_t at = text.find_first_of("\r\n", from);
        if (at == std::string_view::npos) {
            lines.push_back(model.StoreForm(text.substr(from)));
            return lines;
        }
        lines.push_back(model.StoreForm(text.substr(from, at - from)));
        from = at + (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1);
    }
    if (!text.empty()) lines.emplace_back();  // a final break: an empty last line
    return lines;
}

std::vector<TChangedRun> ChangedRuns(const TDCStringListEx& store, const std::vector<std::string>& lines) {
    const int n = store.Count();
    const int m = static_cast<int>(lines.size());
    const auto same = [&](int a, int b) { return store.RawRef(a) == lines[static_cast<size_t>(b)]; };
    std::vector<TChangedRun> runs;
    int i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && same(i, j)) {
            ++i;
            ++j;
            continue;
        }
        // The nearest equal pair ahead ends the run; without one, a line against a line.
        int a = j == m ? n - i : std::min(1, n - i);
        int b = i == n ? m - j : std::min(1, m - j);
        bool found = false;
        for (int d = 1; d <= kLookAhead && !found; ++d)
            for (int x = 0; x <= d && !found; ++x)
                if (i + x < n && j + d - x < m && same(i + x, j + d - x)) {
                    a = x;
                    b = d - x;
                    found = true;
                }
        if (!runs.empty() && runs.back().oldStart + runs.back().oldCount == i &&
            runs.back().newStart + runs.back().newCount == j) {
            runs.back().oldCount += a;
            runs.back().newCount += b;
        } else {
            runs.push_back({i, a, j, b});
        }
        i += a;
        j += b;
    }
    return runs;
}

std::string Joined(const std::vector<std::string>& lines, int from, int count) {
    std::string out;
    for (int k = from; k < from + count; ++k) {
        if (k > from) out += "\r\n";
        out += lines[static_cast<size_t>(k)];
    }
    return out;
}

} // namespace

void ReplaceWholeText(TCustomMemoSource& model, std::string_view text) {
    const TDCStringListEx& store = model.LineStore();
    const int n = store.Count();
    std::vector<std::string> lines = StoredLines(model, text);
    if (n > 0) {
        if (lines.empty()) lines.emplace_back();  // an empty text is one empty line here
        const bool hadFinal = n > 1 && store.RawRef(n - 1).empty();
        const bool hasFinal = lines.size() > 1 && lines.back().empty();
        if (hadFinal && !hasFinal) lines.emplace_back();
        else if (!hadFinal && hasFinal) lines.pop_back();
        if (lines.size() == 1 && lines[0].empty()) lines.clear();  // and the model has no lines then
    }
    const std::vector<TChangedRun> runs = ChangedRuns(store, lines);
    if (runs.empty()) return;
    TEditStep step(model);
    const auto lineEnd = [&](int line) { return model.GetLineDisplayLength(line); };
    // From the bottom up, so that the runs above keep their line numbers.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const int end = run->oldStart + run->oldCount;
        const std::string joined = Joined(lines, run->newStart, run->newCount);
        if (end < n) {
            // The line after the run stays, with its break.
            if (run->oldCount > 0) {
                model.SetSelection(stStreamSel, 0, run->oldStart, 0, end);
                model.DeleteSelection();
            }
            model.ClearSelection();
            model.SetCaretPos(0, run->oldStart);
            if (run->newCount > 0) model.InsertText(joined + "\r\n");
        } else if (run->newCount > 0) {
            if (run->oldCount > 0) {
                model.SetSelection(stStreamSel, 0, run->oldStart, lineEnd(n - 1), n - 1);
                model.DeleteSelection();
                model.ClearSelection();
                model.SetCaretPos(0, run->oldStart);
                model.InsertText(joined);
            } else {
                // Lines after the last: its break is a new one.
                model.ClearSelection();
                if (n > 0) model.SetCaretPos(lineEnd(n - 1), n - 1);
                else model.SetCaretPos(0, 0);
                model.InsertText(n > 0 ? "\r\n" + joined : joined);
            }
        } else {
            // The last lines go, and the break before them.
            const int from = std::max(run->oldStart - 1, 0);
            model.SetSelection(stStreamSel, run->oldStart > 0 ? lineEnd(from) : 0, from, lineEnd(n - 1), n - 1);
            model.DeleteSelection();
        }
        model.ClearSelection();
    }
}

} // namespace editor
