// The document routines' questions and messages as message boxes, shown through the one
// modal runner so that tests can answer them.
#pragma once

namespace app {

void InstallMessageBoxHooks();

} // namespace app
