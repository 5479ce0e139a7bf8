// Image file kinds by extension, the folder scan, and the output names of a conversion run.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace images {

using foundation::AnsiString;

// 0 other, 1 BMP, 2 GIF, 3 JPEG, 4 PNG, 5 TIFF, 6 PCD, 7 PCX, 8 TGA, 9 AVI, 10 PSD.
std::uint8_t GetImageFileKind(std::string_view fileName);
using TImageKinds = std::uint16_t;  // bit k stands for kind k

// The folder with a final "/".
AnsiString EnsureTrailingBackslash(const AnsiString& folder);
// The file-name part of a path up to its last ".".
AnsiString FileNameWithoutExt(std::string_view path);

// Appends every file of the folder whose kind is in the set (depth first into subfolders
// when recursing, in name order). `pump` runs after each entry. A folder that cannot be
// read gives nothing.
void ScanFolderForImages(const AnsiString& folder, bool recurse, TImageKinds kinds, std::vector<AnsiString>& list,
                         const std::function<void()>& pump = {});

// The date and time texts of "%d" and "%t".
struct TNameRuleClock {
    AnsiString Date;
    AnsiString Time;
};
TNameRuleClock CurrentNameRuleClock();

AnsiString ExpandNameRule(std::string_view rule, std::string_view sourcePath, int number, int digits,
                          const TNameRuleClock& clock);
// A name in the source path's folder that no earlier output of the run has (names
// compared without regard to letter case).
AnsiString MakeOutputFileName(std::string_view rule, std::string_view sourcePath, std::string_view extension,
                              int digits, int number, const std::vector<AnsiString>& usedNames,
                              const TNameRuleClock& clock);

} // namespace images
