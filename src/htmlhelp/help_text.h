// Small text and path helpers shared by the help file readers and writers.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

// A UTF-8 literal of the program's own texts as program text.
AnsiString Ansi(std::string_view utf8);
// Reads a whole file and converts it from its detected encoding into program text.
AnsiString LoadTextDecoded(const AnsiString& path);

// Lines of a text broken at CR LF, LF or CR; a final break gives no empty last line.
std::vector<AnsiString> SplitLines(std::string_view text);
// Pieces between separators (empty pieces kept).
std::vector<AnsiString> SplitText(std::string_view text, char separator);
// Without leading and trailing blanks and tabs.
AnsiString TrimBlanks(std::string_view text);
// Letter case of the ANSI code page folded to lower case.
AnsiString AsciiLower(std::string_view text);
// A trimmed line that starts with "[" and ends with "]".
bool IsSectionHeader(std::string_view line);
// A whole decimal number (sign allowed, surrounding blanks not), else `fallback`.
int ParseIntOr(std::string_view text, int fallback);
// Names in sitemaps are escaped for HTML (& < > " '); a character reference of the
// program's text stays as it is. Reading decodes what writing escaped.
AnsiString EscapeSitemapName(std::string_view name);
AnsiString DecodeSitemapName(std::string_view name);
// The charset of the program's 8-bit text, as sitemaps and generated pages declare it.
AnsiString SitemapCharsetName();
// The folder part of a path without its final "/" ("" for a bare name).
AnsiString FolderOf(std::string_view path);
// The last path element without its extension.
AnsiString FileNameNoExt(std::string_view path);
// The program text of a path as a native path.
std::filesystem::path NativePath(std::string_view path);
// A page for the generators: extension ".html", ".htm", ".xhtml" or ".xhtm", as written.
bool IsHelpPage(std::string_view fileName);

} // namespace htmlhelp
