// A private temporary folder for one benchmark program, removed when it ends, so runs
// never share or leave files in the common temporary folder.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

class TempFolder {
public:
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/vorlan-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) std::abort();
        path_ = buf.data();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The program's own folder, made on first use and removed at exit.
inline const std::filesystem::path& ProgramTempFolder() {
    static const TempFolder folder;
    return folder.Path();
}

// A private home for a benchmark that builds the program's window: settings, registry and
// data folders below a fresh temporary folder (the benchmark removes it when it ends).
inline const std::filesystem::path& IsolatedProgramHome() {
    static const std::filesystem::path root = [] {
        char pattern[] = "/tmp/vorlan-bench-XXXXXX";
        const std::filesystem::path dir = ::mkdtemp(pattern);
        setenv("HOME", (dir / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (dir / "home/.config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "home/.local/share").c_str(), 1);
        setenv("VORLAN_REGISTRY", (dir / "registry.db").c_str(), 1);
        setenv("VORLAN_ANSI_CODEPAGE", "1250", 1);
        std::filesystem::create_directories(dir / "home");
        return dir;
    }();
    return root;
}

} // namespace bench
