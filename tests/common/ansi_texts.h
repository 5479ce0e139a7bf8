// Texts and paths of the tests in the single-byte form the text and file functions take.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ansi_text.h"

namespace vorlan::test {

// Windows-1250 bytes of a text written in the source as UTF-16.
inline std::string Cp1250(std::u16string_view text) { return platform::Utf16ToAnsi(text, 1250); }

// A path of the test's own folders as the file functions take it.
inline std::string AnsiPath(const std::filesystem::path& p) { return platform::NativeToAnsiPath(p.string()); }

} // namespace vorlan::test
