#include "dialogs/flash_header.h"

#include <fstream>
#include <string>

#include <zlib.h>

#include "platform/ansi_text.h"

namespace dialogs {

namespace {

// The rectangle needs 5 + 4 * 31 bits: 17 bytes after the 8-byte file header.
constexpr size_t kRectBytes = 17;
// Compressed input read at most: the rectangle sits in the first bytes of the stream.
constexpr size_t kMaxCompressedInput = 64 * 1024;

// Bits most significant first, never past the end of the buffer.
class TBitReader {
public:
    TBitReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    bool Read(int count, uint32_t& out) {
        out = 0;
        for (int i = 0; i < count; ++i) {
            const size_t byte = bit_ / 8;
            if (byte >= size_) return false;
            out = (out << 1) | ((data_[byte] >> (7 - bit_ % 8)) & 1u);
            ++bit_;
        }
        return true;
    }
    bool ReadSigned(int count, int32_t& out) {
        uint32_t raw = 0;
        if (!Read(count, raw)) return false;
        if (count > 0 && count < 32 && ((raw >> (count - 1)) & 1u)) raw |= ~0u << count;
        out = static_cast<int32_t>(raw);
        return true;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t bit_ = 0;
};

// Up to `wanted` bytes inflated from the start of a zlib stream; fewer when it ends or
// breaks off.
std::string InflatePrefix(std::string_view input, size_t wanted) {
    std::string out(wanted, '\0');
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return {};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(std::min(input.size(), kMaxCompressedInput));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(wanted);
    while (stream.avail_out > 0) {
        const int rc = inflate(&stream, Z_SYNC_FLUSH);
        if (rc != Z_OK) break;  // the end, an error, or no more input
    }
    out.resize(wanted - stream.avail_out);
    inflateEnd(&stream);
    return out;
}

} // namespace

bool TFlashHeader::ReadHeaderBytes(std::string_view bytes) {
    FileSize = static_cast<uint32_t>(bytes.size());
    if (bytes.size() <= 20) return false;
    const auto b = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (b(1) != 'W' || b(2) != 'S' || (b(0) != 'F' && b(0) != 'C')) return false;
    Compressed = b(0) == 'C';
    Version = b(3);
    FileLength = b(4) | (b(5) << 8) | (b(6) << 16) | (static_cast<uint32_t>(b(7)) << 24);
    const std::string rect =
        Compressed ? InflatePrefix(bytes.substr(8), kRectBytes) : std::string(bytes.substr(8, kRectBytes));
    TBitReader bits(reinterpret_cast<const unsigned char*>(rect.data()), rect.size());
    uint32_t n = 0;
    int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    if (!bits.Read(5, n) || n == 0) return false;
    const int width = static_cast<int>(n);
    if (!bits.ReadSigned(width, xMin) || !bits.ReadSigned(width, xMax) || !bits.ReadSigned(width, yMin) ||
        !bits.ReadSigned(width, yMax))
        return false;
    Width = static_cast<int32_t>((static_cast<int64_t>(xMax) - xMin) / 20);
    Height = static_cast<int32_t>((static_cast<int64_t>(yMax) - yMin) / 20);
    return true;
}

bool TFlashHeader::ReadHeader(const foundation::AnsiString& fileName) {
    FileName = fileName;
    std::ifstream in(platform::AnsiToNativePath(fileName), std::ios::binary);
    if (!in) return false;
    // The header and the first compressed bytes are all that is read.
    std::string bytes(8 + kMaxCompressedInput, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    const bool ok = ReadHeaderBytes(bytes);
    if (size > 0) FileSize = static_cast<uint32_t>(size);
    return ok;
}

} // namespace dialogs
