#include "panels/todo_sources.h"

namespace panels {

namespace {
TActiveProjectTodo& Hook() {
    static TActiveProjectTodo hook;
    return hook;
}
} // namespace

void SetActiveProjectTodo(TActiveProjectTodo hook) { Hook() = std::move(hook); }

TTodoProjectList* ActiveProjectTodo() { return Hook() ? Hook()() : nullptr; }

} // namespace panels
