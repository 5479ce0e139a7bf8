// The main of every test program: a headless Qt, a fixed code page and a private
// environment for the whole process, so that even tests without the fixture never
// touch the user's real files.
#include <cstdlib>
#include <memory>
#include <string_view>

#ifdef VORLAN_TEST_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif
#include <gtest/gtest.h>

#include "common/isolated_env.h"
#include "common/test_zygote.h"

int main(int argc, char** argv) {
    // Kept loaded as a test server (see test_zygote.h): each test comes back here forked,
    // with the arguments, environment and streams of the test_launch that asked for it.
    if (argc == 2 && std::string_view(argv[1]).starts_with(vorlan::test::kZygoteOption))
        vorlan::test::ServeTestsForked(argv[1] + vorlan::test::kZygoteOption.size(), argc, argv);

    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
    // Process-wide isolation; fixtures nest their own inside it.
    vorlan::test::ScopedIsolation processEnv;
    const std::string runtimeDir = (processEnv.Root() / "runtime").string();
    std::filesystem::create_directories(runtimeDir);
    std::filesystem::permissions(runtimeDir, std::filesystem::perms::owner_all);
    setenv("XDG_RUNTIME_DIR", runtimeDir.c_str(), 1);

    ::testing::InitGoogleTest(&argc, argv);
#ifdef VORLAN_TEST_WIDGETS
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    return RUN_ALL_TESTS();
}
