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

// PHP of functions documented in line comments ("// @param", which no style sheet reads as a
// comment), one every 4 KB, as hand-written PHP has them: a page whose comment mentions
// "<style>" gives the class scan an "@" after text before a "{" in each.
inline std::string PhpWithLineDocs(std::size_t bytes) {
    std::string d;
    d.reserve(bytes + 4096);
    for (int i = 0; d.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        d += "// Returns the count of item " + n + ".\n// @param int $count the count so far\n// @return int\n";
        d += "function item_count_" + n + "($count) {\n";
        for (int k = 0; k < 120; ++k) d += "    $count = $count + " + std::to_string(k) + ";\n";
        d += "    return $count;\n}\n\n";
    }
    return d;
}

// Real PHP with its HTML and such a documented function every 64 KB, for the commands that
// change the HTML of such a page.
inline std::string RealPhpWithLineDocs(std::size_t bytes) {
    const std::string sources = RealPhpSources(bytes);
    std::string d;
    d.reserve(sources.size() + sources.size() / 512);
    constexpr std::size_t kEvery = 64 << 10;
    for (std::size_t at = 0; at < sources.size(); at += kEvery) {
        d.append(sources, at, std::min(sources.size(), at + kEvery) - at);
        d += "\n// Returns the name as given.\n// @param string $name the name\n// @return string\n"
             "function given_name($name) {\n    return $name;\n}\n";
    }
    return d;
}

} // namespace bench
