// Runs the event loop until the condition holds or 20 s pass (the browser engine answers
// on its own time).
#pragma once

#include <functional>

#include "common/wait_for.h"

namespace preview_test {

inline bool WaitFor(const std::function<bool()>& condition) { return vorlan::test::WaitFor(condition, 20000); }

} // namespace preview_test
