// Isolation for tests (see isolated_env.h).
#include "common/isolated_env.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <unistd.h>

namespace vorlan::test {

namespace {

std::filesystem::path MakeTempRoot() {
    const char* base = std::getenv("VORLAN_TEST_TMP_BASE");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorlan-test-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::path(buf.data());
}

std::optional<std::string> GetEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

} // namespace

ScopedIsolation::ScopedIsolation() : root_(MakeTempRoot()) {
    namespace fs = std::filesystem;
    fs::create_directories(Home());
    fs::create_directories(ConfigHome());
    fs::create_directories(DataHome());
    fs::create_directories(root_ / "home/.cache");
    fs::create_directories(TempDir());
    fs::create_directories(UserDataDir());
    const std::pair<const char*, std::string> vars[] = {
        {"HOME", Home().string()},
        {"XDG_CONFIG_HOME", ConfigHome().string()},
        {"XDG_DATA_HOME", DataHome().string()},
        {"XDG_CACHE_HOME", (root_ / "home/.cache").string()},
        {"TMPDIR", TempDir().string()},
        {"VORLAN_REGISTRY", RegistryFile().string()},
    };
    for (const auto& [name, value] : vars) {
        saved_.emplace_back(name, GetEnv(name));
        setenv(name, value.c_str(), 1);
    }
}

ScopedIsolation::~ScopedIsolation() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second)
            setenv(it->first.c_str(), it->second->c_str(), 1);
        else
            unsetenv(it->first.c_str());
    }
    std::error_code ec;
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(root_, ec);
}

std::filesystem::path DataPath(const std::string& relative) {
    const char* dir = std::getenv("VORLAN_TEST_DATA");
    return std::filesystem::path(dir ? dir : "data") / relative;
}

std::filesystem::path SelfExecutable() {
    return std::filesystem::read_symlink("/proc/self/exe");
}

void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace vorlan::test
