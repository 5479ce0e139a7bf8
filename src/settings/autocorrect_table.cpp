/*
 * Reads and writes the replacement table as a text file and searches it in memory. Loading and
 * saving share one path and one line format, so the row order survives a round trip. The search
 * works only on the caller's rows and does not touch the file.
 */
#include "settings/autocorrect_table.h"

#include <cctype>
#include <filesystem>

#include "foundation/file_io.h"
#include "foundation/files.h"
#include "foundation/user_data_folder.h"
#include "platform/ansi_text.h"

namespace settings {

namespace {

AnsiString Upper(AnsiString s) {
    // Without the cast, a byte above 127 could reach toupper as a negative value, which is
    // undefined.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

AnsiString AutoCorrectFile() {
    AnsiString folder = foundation::UserDataFolder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "Settings/AutoCorrect/autocorr.dat";
}

std::vector<TReplaceRow> LoadReplaceRows() {
    std::vector<TReplaceRow> rows;
    const AnsiString file = AutoCorrectFile();
    if (!foundation::FileExistsSafe(file)) return rows;
    const AnsiString text = foundation::ReadWholeFile(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts; start then passes the text size and ends
        // the loop.
        if (end == AnsiString::npos) end = text.size();
        AnsiString line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (const size_t eq = line.find('='); eq != AnsiString::npos) rows.push_back({line.substr(0, eq), line.substr(eq + 1)});
        start = end + 1;
    }
    return rows;
}

void SaveReplaceRows(const std::vector<TReplaceRow>& rows) {
    AnsiString text;
    for (const TReplaceRow& row : rows)
        if (!row.replacement.empty()) text += row.word + "=" + row.replacement + "\n";
    const AnsiString file = AutoCorrectFile();
    // A folder that cannot be made fails the write below, which reports it.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(platform::AnsiToNativePath(file)).parent_path(), ec);
    foundation::WriteWholeFile(text, file);
}

// Returns the first match. With "teh" in row 2, "TEH" finds 2, but nothing if 2 is excepted and no
// other row holds it.
std::optional<size_t> FindReplaceWord(const std::vector<TReplaceRow>& rows, const AnsiString& word, std::optional<size_t> except) {
    const AnsiString wanted = Upper(word);
    for (size_t i = 0; i < rows.size(); ++i)
        if ((!except || *except != i) && Upper(rows[i].word) == wanted) return i;
    return std::nullopt;
}

} // namespace settings
