// Isolation for tests: a private HOME, XDG folders, registry file, temporary folder
// and user data folder, so that no test touches the real ones.
#pragma once

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include <gtest/gtest.h>

namespace vorlan::test {

// Points HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME, TMPDIR and
// VORLAN_REGISTRY into a fresh folder for its lifetime and restores them afterwards.
class ScopedIsolation {
public:
    ScopedIsolation();
    ~ScopedIsolation();
    ScopedIsolation(const ScopedIsolation&) = delete;
    ScopedIsolation& operator=(const ScopedIsolation&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Home() const { return root_ / "home"; }
    std::filesystem::path ConfigHome() const { return root_ / "home/.config"; }
    std::filesystem::path DataHome() const { return root_ / "home/.local/share"; }
    std::filesystem::path RegistryFile() const { return root_ / "registry.db"; }
    std::filesystem::path TempDir() const { return root_ / "tmp"; }
    // Created empty; a test that needs the settings to name it writes it there itself.
    std::filesystem::path UserDataDir() const { return root_ / "userdata"; }

private:
    std::filesystem::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Fixture form of ScopedIsolation.
class IsolatedTest : public ::testing::Test {
protected:
    ScopedIsolation env;
};

// Path of a file under the test folder's data/ directory.
std::filesystem::path DataPath(const std::string& relative);

// Path of the running test executable (for tests that start themselves as a child).
std::filesystem::path SelfExecutable();

// Writes bytes to a file, creating folders on the way (fixtures of tests).
void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFileBytes(const std::filesystem::path& path);

} // namespace vorlan::test
