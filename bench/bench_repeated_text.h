// Large test texts made of one unit repeated, as the text benchmarks build their pages.
#pragma once

#include <cstddef>
#include <string>

namespace bench {

// `head`, then copies of `unit` until the text holds at least `size` bytes.
inline std::string RepeatedText(const std::string& unit, size_t size, std::string head = {}) {
    head.reserve(size + unit.size());
    while (head.size() < size) head += unit;
    return head;
}

} // namespace bench
