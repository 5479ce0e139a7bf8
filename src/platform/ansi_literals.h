// Text carried across the program's edge (the clipboard) with the references it holds as
// text: written out there as the references they are, read back as text again.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QString>

namespace platform {

// `ansi` as screen text: every reference decoded into its character except those whose
// '&' stands at one of the ascending offsets `literals`, which stay as written.
QString AnsiToQStringKeepingLiterals(std::string_view ansi, const std::vector<size_t>& literals);

// `text` as ANSI text. A reference written out in `text` to a character outside the code
// page stays as written, and the offset of its '&' goes into `literals` (ascending).
std::string QStringToAnsiKeepingLiterals(const QString& text, std::vector<size_t>& literals);

} // namespace platform
