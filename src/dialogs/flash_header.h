// The frame size of a Flash movie read from its header: the signature, the version, the
// stated length and the frame rectangle, inflated first for a compressed movie. Only the
// few bytes the rectangle needs are ever inflated, whatever length the header states.
#pragma once

#include <cstdint>
#include <string_view>

#include "foundation/ansi_string.h"

namespace dialogs {

class TFlashHeader {
public:
    foundation::AnsiString FileName;
    int32_t Height = 0, Width = 0;
    uint16_t Version = 0;
    uint32_t FileLength = 0;  // as the header states it (never trusted for a buffer)
    uint32_t FileSize = 0;
    bool Compressed = false;

    // True, with Width and Height set, when the file is a Flash movie with a whole header.
    bool ReadHeader(const foundation::AnsiString& fileName);
    // The same over the file's bytes.
    bool ReadHeaderBytes(std::string_view bytes);
};

} // namespace dialogs
