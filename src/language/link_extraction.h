// Link extraction: the references of a page (tags, style sheets, scripts, PHP) or of a
// style sheet, each as "<kind letter><reference>@|@<line>,<column>,<length>", sorted into
// local and remote lists.
#pragma once

#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

// `fileLinks`, when given, gets the "file://" references, which neither list takes.
void ExtractDocumentLinks(std::string_view text, std::vector<AnsiString>& local, std::vector<AnsiString>& remote,
                          std::vector<AnsiString>* fileLinks = nullptr);
void ExtractCssLinks(std::string_view cssText, std::vector<AnsiString>& local, std::vector<AnsiString>& remote,
                     std::vector<AnsiString>* fileLinks = nullptr);
bool IsFollowableLink(std::string_view link);

// 1-based line and column of a 0-based offset; CR LF, CR and LF each end a line; tabs
// count as one column.
void TextOffsetToLineColumn(std::string_view text, int offset, int& line, int& column);

} // namespace language
