/*
 * Turns a combo box's lines into one settings string and back. Saving ends each entry with the
 * kBreak marker, and loading swaps the markers for line breaks again; both find the value through
 * HistoryValueName and do no settings access for an unknown kind. The OKNA targets are fixed:
 * loading puts them in front, so saving takes them out first, or they would appear twice at the
 * next load.
 */
#include "foundation/input_histories.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "foundation/settings_store.h"

namespace foundation {

int HistoryLimit = 10;

namespace {

constexpr std::string_view kSection = "History";
constexpr std::string_view kBreak = "%#13#10%";
constexpr const char* kTargets[] = {"_blank", "_top", "_self", "_parent"};

std::string Lower(std::string_view s) {
    std::string r(s);
    // The parameter is unsigned because std::tolower is undefined for the negative values that
    // bytes above 127 give where char is signed.
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

// Replaces every occurrence of what (letter case ignored) in one left-to-right pass.
std::string ReplaceAllNoCase(std::string_view text, std::string_view what, std::string_view with) {
    // Offsets found in the lowered copy hold for text too, since Lower changes bytes one for one.
    // what must not be empty, or pos would stop advancing.
    const std::string lower = Lower(text), needle = Lower(what);
    std::string out;
    size_t pos = 0;
    while (true) {
        const size_t hit = lower.find(needle, pos);
        if (hit == std::string::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(with);
        pos = hit + needle.size();
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace

AnsiString HistoryValueName(std::string_view kind) {
    struct Entry {
        std::string_view kind, value;
    };
    static const Entry kNames[] = {
        {"URL", "URLs_history"},          {"EMAIL", "Emails_history"},
        {"IMAGES", "Images_history"},     {"FIND", "Find_History"},
        {"REPLACE_A", "Replace_History_Text"}, {"REPLACE_B", "Replace_History_With"},
        {"FILE_SEARCH", "Find_Files_History"}, {"OKNA", "Target_History"},
    };
    for (const auto& e : kNames)
        if (e.kind == kind) return AnsiString(e.value);
    return {};
}

AnsiString LoadHistoryList(std::string_view kind) {
    AnsiString result;
    if (kind == "OKNA")
        for (const char* t : kTargets) result += std::string(t) + "\r\n";
    const AnsiString name = HistoryValueName(kind);
    if (name.empty()) return result;
    const AnsiString stored = ReadSettingString(kSection, name, "");
    if (!stored.empty()) result += ReplaceAllNoCase(stored, kBreak, "\r\n");
    return result;
}

void SaveHistoryList(std::string_view kind, std::string_view text) {
    const AnsiString name = HistoryValueName(kind);
    if (name.empty()) return;
    std::string work(text);
    if (kind == "OKNA") {
        for (const char* t : kTargets) work = ReplaceAllNoCase(work, t, "");
        work = ReplaceAllNoCase(work, "\r\n\r\n", "\r\n");
        while (work.size() >= 2 && work.compare(0, 2, "\r\n") == 0) work.erase(0, 2);
        while (work.size() >= 2 && work.compare(work.size() - 2, 2, "\r\n") == 0) work.erase(work.size() - 2);
    }
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < work.size()) {
        size_t end = work.find('\n', start);
        if (end == std::string::npos) end = work.size();
        std::string line = work.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        // After a final line break start equals the size, so no empty last line is added.
        start = end + 1;
    }
    std::string stored;
    // Lines "a" and "b" are stored as a%#13#10%b%#13#10%, so a loaded list ends with a line break.
    for (size_t i = 0; i < lines.size() && static_cast<int>(i) < HistoryLimit; ++i)
        if (!lines[i].empty()) stored += lines[i] + std::string(kBreak);
    WriteSettingString(kSection, name, stored);
}

} // namespace foundation
