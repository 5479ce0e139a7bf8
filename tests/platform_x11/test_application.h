// The application of one test: each test makes and ends one of its own on the test's server.
#pragma once

#include <QApplication>

namespace vorlan::test {

struct TTestApplication {
    int argc = 1;
    char name[18] = "test_platform_x11";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
};

} // namespace vorlan::test
