#include "foundation/tree_scanner.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <QString>

#include "foundation/folder_walk.h"
#include "platform/ansi_text.h"

namespace fs = std::filesystem;

namespace foundation {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool LessNoCase(const AnsiString& a, const AnsiString& b) {
    return platform::AnsiToQString(a).compare(platform::AnsiToQString(b), Qt::CaseInsensitive) < 0;
}

} // namespace

void TTreeScanner::Scan() {
    inProgress_ = true;
    fileFound_.clear();
    fileSize_ = 0;
    files_.clear();
    dirs_.clear();
    std::error_code ec;
    const fs::path here = InitialDirectory.empty() ? fs::current_path(ec) : fs::path();
    if (ec) {  // no working folder to start from: nothing found
        inProgress_ = false;
        return;
    }
    AnsiString start = InitialDirectory.empty() ? platform::NativeToAnsiPath(here.string()) : InitialDirectory;
    while (start.size() > 1 && start.back() == '/') start.pop_back();
    if (start != "/") start += '/';
    Walk(start);
    inProgress_ = false;
}

void TTreeScanner::Walk(const AnsiString& folder) {
    if (ProcessMessages) ProcessMessages();
    fileFound_ = folder;
    fileSize_ = 0;
    if (OnDirectoryFound) OnDirectoryFound();
    dirs_.push_back(folder);

    std::vector<AnsiString> subfolders;
    std::vector<std::pair<AnsiString, int64_t>> files;
    const bool all = FileMask == "*" || FileMask == "*.*";
    std::error_code ec;
    for (fs::directory_iterator it(platform::AnsiToNativePath(folder), ec), end; !ec && it != end; it.increment(ec)) {
        const AnsiString name = platform::NativeToAnsiPath(it->path().filename().string());
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            if (!it->is_symlink(typeError)) subfolders.push_back(folder + name + "/");
            continue;
        }
        if (!MatchesFileMask(name, FileMask)) continue;
        // A mask such as "*.htm" takes .htm files only, not .html ones.
        const size_t dot = name.rfind('.');
        if (!all && Lower("*" + (dot == AnsiString::npos ? AnsiString() : name.substr(dot))) != Lower(FileMask))
            continue;
        std::error_code sizeError;
        const auto size = it->file_size(sizeError);
        files.emplace_back(folder + name, sizeError ? 0 : static_cast<int64_t>(size));
    }
    std::sort(subfolders.begin(), subfolders.end(), LessNoCase);
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });
    for (const auto& [path, size] : files) {
        fileFound_ = path;
        files_.push_back(path);
        fileSize_ = size;
        if (OnFileFound) OnFileFound();
    }
    fileSize_ = 0;
    for (const auto& sub : subfolders) {
        if (Recursive) {
            Walk(sub);
        } else {
            fileFound_ = sub;
            if (OnDirectoryFound) OnDirectoryFound();
            dirs_.push_back(sub);
        }
    }
    fileFound_ = folder;
    if (OnDirectoryDone) OnDirectoryDone();
}

} // namespace foundation
