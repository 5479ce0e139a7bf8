// A project's to-do list, kept as the INI file "project.tdo" in the project's root folder.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/dates.h"

namespace projects {

using foundation::AnsiString;

struct TProjectTodoItem {
    AnsiString Name;
    AnsiString Description;
    foundation::DateTime Date = 0;  // whole days
    AnsiString Author;
    int Priority = 5;
    bool Checked = false;
    AnsiString InFileName;
};

class TProjectTodoItems {
public:
    // rootDir: the project's root folder (with or without a trailing "/").
    explicit TProjectTodoItems(std::function<AnsiString()> rootDir);
    // Writes the file only when the list was read or changed: a list that could not be read
    // never overwrites the file.
    ~TProjectTodoItems();
    TProjectTodoItems(const TProjectTodoItems&) = delete;
    TProjectTodoItems& operator=(const TProjectTodoItems&) = delete;

    bool LoadProjectTodoFile();
    bool SaveProjectTodoFile();
    bool Add(const TProjectTodoItem& item);
    bool Delete(int index);
    TProjectTodoItem* GetItem(int index);
    int Count() const { return static_cast<int>(items_.size()); }
    bool Update(int index, const TProjectTodoItem& item);
    bool SetChecked(int index, bool checked);
    bool Contains(const TProjectTodoItem& item) const { return Exists(item.Name, item.InFileName); }
    bool Exists(const AnsiString& name, const AnsiString& fileName) const;
    AnsiString FileName() const;
    // Today as a whole day count (local time).
    static foundation::DateTime Today();

private:
    std::function<AnsiString()> rootDir_;
    std::vector<TProjectTodoItem> items_;
    bool loadedOrChanged_ = false;
};

} // namespace projects
