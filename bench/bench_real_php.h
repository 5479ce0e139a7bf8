// Real PHP for the benchmarks: the sources of the PHP libraries scripts/install-deps
// installs, repeated until the text holds at least the bytes asked.
#pragma once

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace bench {

inline std::string RealPhpSources(std::size_t bytes) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator("/usr/share/php", ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".php") files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string d;
    while (!files.empty() && d.size() < bytes) {
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            d.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            d += "\n";
            if (d.size() >= bytes) break;
        }
    }
    return d;
}

} // namespace bench
