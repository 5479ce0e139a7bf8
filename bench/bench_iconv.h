// glibc's iconv as the peer of our own conversions in benchmarks.
#pragma once

#include <iconv.h>

#include <stdexcept>
#include <string>

namespace bench {

// Converts with iconv into a buffer of `capacity` bytes; raises when iconv refuses.
inline std::string IconvConvert(const std::string& input, const char* from, const char* to, size_t capacity)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv_open");
    std::string out(capacity, '\0');
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1))
        throw std::runtime_error("iconv");
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace bench
