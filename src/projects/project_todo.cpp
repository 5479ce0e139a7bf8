// The project's to-do list file.
#include "projects/project_todo.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>

#include "foundation/escaping.h"
#include "foundation/file_io.h"
#include "foundation/settings_store.h"
#include "platform/ansi_text.h"

namespace projects {

namespace {

std::string Native(const AnsiString& path) { return platform::AnsiToNativePath(path); }

std::string ProjectTodoTrim(const std::string& t) {
    size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= ' ') --e;
    return t.substr(b, e - b);
}

std::string ProjectTodoLower(std::string t) {
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

} // namespace

TProjectTodoItems::TProjectTodoItems(std::function<AnsiString()> rootDir) : rootDir_(std::move(rootDir)) {}

TProjectTodoItems::~TProjectTodoItems() {
    if (loadedOrChanged_) SaveProjectTodoFile();
}

foundation::DateTime TProjectTodoItems::Today() {
    const foundation::DateTime now = foundation::UniversalToLocal(foundation::EncodeDateTime({1970, 1, 1}) +
                                                                  static_cast<double>(std::time(nullptr)) / 86400.0);
    return std::floor(now);
}

AnsiString TProjectTodoItems::FileName() const {
    AnsiString root = rootDir_ ? rootDir_() : AnsiString();
    if (!root.empty() && root.back() != '/') root += '/';
    return root + "project.tdo";
}

bool TProjectTodoItems::LoadProjectTodoFile() {
    items_.clear();
    const AnsiString root = rootDir_ ? rootDir_() : AnsiString();
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(Native(root), ec)) return false;
    std::string text;
    try {
        text = foundation::ReadWholeFile(FileName());
    } catch (const foundation::Error&) {
        if (!std::filesystem::exists(Native(FileName()), ec) && !ec) loadedOrChanged_ = true;  // nothing to lose
        return false;
    }
    const AnsiString author = foundation::ReadSettingString("Main", "AuthorName", "");
    std::vector<std::map<std::string, std::string>> sections;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = ProjectTodoTrim(text.substr(start, end - start));
        start = end + 1;
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            sections.emplace_back();
            continue;
        }
        const size_t eq = line.find('=');
        if (eq != std::string::npos && !sections.empty()) sections.back()[ProjectTodoLower(ProjectTodoTrim(line.substr(0, eq)))] = line.substr(eq + 1);
    }
    for (auto& s : sections) {
        TProjectTodoItem item;
        item.Name = foundation::UnescapeInfoValue(s["name"]);
        if (item.Name.empty()) continue;
        item.Description = foundation::UnescapeInfoValue(s["description"]);
        item.Author = s.count("author") ? foundation::UnescapeInfoValue(s["author"]) : author;
        item.InFileName = foundation::UnescapeInfoValue(s["infilename"]);
        char* stop = nullptr;
        const std::string date = s["date"];
        const double day = std::strtod(date.c_str(), &stop);
        // A date that is no number dates the item today rather than failing the project.
        item.Date = (!date.empty() && stop && *stop == '\0') ? std::floor(day) : Today();
        const std::string priority = s["priority"];
        const long p = std::strtol(priority.c_str(), &stop, 10);
        item.Priority = (!priority.empty() && stop && *stop == '\0') ? static_cast<int>(p) : 5;
        item.Checked = s["checked"] == "1";
        items_.push_back(std::move(item));
    }
    loadedOrChanged_ = true;
    return true;
}

bool TProjectTodoItems::SaveProjectTodoFile() {
    const AnsiString root = rootDir_ ? rootDir_() : AnsiString();
    std::error_code ec;
    if (root.empty() || !std::filesystem::is_directory(Native(root), ec)) return false;
    if (items_.empty()) {
        std::filesystem::remove(Native(FileName()), ec);
        return true;
    }
    std::string text;
    for (size_t i = 0; i < items_.size(); ++i) {
        const TProjectTodoItem& t = items_[i];
        char date[32];
        std::snprintf(date, sizeof date, "%.0f", std::floor(t.Date));
        text += "[projecttodoitem_" + std::to_string(i) + "]\r\nName=" + foundation::EscapeInfoValue(t.Name) +
                "\r\nDescription=" + foundation::EscapeInfoValue(t.Description) + "\r\nDate=" + date +
                "\r\nAuthor=" + foundation::EscapeInfoValue(t.Author) + "\r\nPriority=" + std::to_string(t.Priority) +
                "\r\nChecked=" + (t.Checked ? "1" : "0") + "\r\nInFileName=" + foundation::EscapeInfoValue(t.InFileName) +
                "\r\n";
    }
    try {
        foundation::WriteWholeFile(text, FileName());
    } catch (const foundation::Error&) {
        return false;
    }
    return true;
}

bool TProjectTodoItems::Exists(const AnsiString& name, const AnsiString& fileName) const {
    for (const TProjectTodoItem& t : items_)
        if (t.Name == name && t.InFileName == fileName) return true;
    return false;
}

bool TProjectTodoItems::Add(const TProjectTodoItem& item) {
    if (Contains(item)) return false;
    items_.push_back(item);
    loadedOrChanged_ = true;
    return SaveProjectTodoFile();
}

bool TProjectTodoItems::Delete(int index) {
    if (index < 0 || index >= Count()) return false;
    items_.erase(items_.begin() + index);
    loadedOrChanged_ = true;
    SaveProjectTodoFile();
    return true;
}

TProjectTodoItem* TProjectTodoItems::GetItem(int index) {
    return index >= 0 && index < Count() ? &items_[static_cast<size_t>(index)] : nullptr;
}

bool TProjectTodoItems::Update(int index, const TProjectTodoItem& item) {
    TProjectTodoItem* t = GetItem(index);
    if (!t) return false;
    t->Name = item.Name;
    t->Description = item.Description;
    t->Author = item.Author;
    t->Priority = item.Priority;
    t->Checked = item.Checked;
    t->InFileName = item.InFileName;
    t->Date = Today();
    loadedOrChanged_ = true;
    SaveProjectTodoFile();
    return true;
}

bool TProjectTodoItems::SetChecked(int index, bool checked) {
    TProjectTodoItem* t = GetItem(index);
    if (!t) return false;
    t->Checked = checked;
    loadedOrChanged_ = true;
    SaveProjectTodoFile();
    return true;
}

} // namespace projects
