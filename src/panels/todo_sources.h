// Where the to-do panel finds the active project's task list: the project subsystem sits
// above the panels and puts its list behind this interface at start-up.
#pragma once

#include <functional>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

struct TTodoTask {
    AnsiString Name, Description, Author, InFileName;
    double Date = 0;  // whole days since 30 December 1899
    int Priority = 5;
    bool Checked = false;
};

class TTodoProjectList {
public:
    virtual ~TTodoProjectList() = default;
    virtual int Count() const = 0;
    virtual TTodoTask Get(int index) const = 0;
    // Each answers false when the list could not be changed or written.
    virtual bool Add(const TTodoTask& task) = 0;  // refused for a repeated name and file
    virtual bool Delete(int index) = 0;
    virtual bool Replace(int index, const TTodoTask& task) = 0;  // the date becomes today
    virtual bool SetDone(int index, bool done) = 0;
    virtual bool Exists(const AnsiString& name, const AnsiString& file) const = 0;
    virtual AnsiString RootDir() const = 0;
};

// The active project's list; nullptr while no project is active (or none is installed).
using TActiveProjectTodo = std::function<TTodoProjectList*()>;
void SetActiveProjectTodo(TActiveProjectTodo hook);
TTodoProjectList* ActiveProjectTodo();

} // namespace panels
