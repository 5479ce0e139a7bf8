// Hit tests of the mouse handling.
#include "editor/view/pointer_targets.h"

#include <algorithm>
#include <cctype>

#include "editor/syntax/text_styles.h"

namespace editor {

// Answers hit questions purely from the arguments, so no state is kept between calls. A URL run is
// found by widening from the hit column in both directions while the style byte stays the URL
// style. The run can then be turned into an activation target, with mail addresses recognised by
// their shape. Gutter images are found by walking their spans outward from the starting edge.
foundation::AnsiString UrlRunAt(std::string_view text, std::string_view attributes, int column) {
    const int n = static_cast<int>(std::min(text.size(), attributes.size()));
    auto isUrl = [&](int i) { return static_cast<unsigned char>(attributes[static_cast<size_t>(i)]) == kUrlStyle; };
    if (column < 0 || column >= n || !isUrl(column)) return {};
    int from = column, to = column + 1;
    while (from > 0 && isUrl(from - 1)) --from;
    while (to < n && isUrl(to)) ++to;
    return foundation::AnsiString(text.substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

namespace {

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool IsMailAddress(const std::string& run) {
    if (Upper(run).rfind("MAILTO:", 0) == 0) return true;
    const size_t at = run.find('@');
    if (at == std::string::npos || run.find('@', at + 1) != std::string::npos) return false;
    if (at + 1 >= run.size()) return false;
    if (run.find('.', at + 1) == std::string::npos) return false;
    const unsigned char after = static_cast<unsigned char>(run[at + 1]);
    return std::isalnum(after) || after == '_';
}

} // namespace

foundation::AnsiString UrlToActivate(const foundation::AnsiString& run) {
    if (!IsMailAddress(run)) return run;
    if (Upper(run).find("MAILTO:") != std::string::npos) return run;
    return "mailto:" + run;
}

int GutterImageAt(int x, bool alignLeft, int gutterWidth, const std::vector<int>& shown, const std::vector<int>& widths) {
    int pos = alignLeft ? 1 : gutterWidth - 4;
    // Spans are half-open, so neighbours do not overlap: aligned left, widths 10 and 8 give [1,
    // 12) and [12, 21).
    for (size_t i = 0; i < shown.size() && i < widths.size(); ++i) {
        const int span = widths[i] + 1;
        const int from = alignLeft ? pos : pos - span;
        const int to = alignLeft ? pos + span : pos;
        if (x >= from && x < to) return shown[i];
        pos = alignLeft ? to : from;
    }
    return -1;
}

} // namespace editor
