// A test program kept loaded for a ctest run: each test is forked from it instead of
// started afresh, which spared every test process the loading of the program and its
// libraries (tests/common/test_launch.c asks for a test; tests/tools/test_zygote.sh starts
// and stops the server).
#pragma once

#include <string_view>

namespace vorlan::test {

inline constexpr std::string_view kZygoteOption = "--vorlan-test-zygote=";

// Listens on the socket `path` and forks a process per request. Returns only in such a
// process, with argc/argv, the environment, the working folder and the standard streams
// those of the request; the server itself ends when it is killed.
void ServeTestsForked(const char* path, int& argc, char**& argv);

} // namespace vorlan::test
