// The HTML compressor's steps: what a browser does not need goes (tabs, webbot and other
// comments, line ends, empty lines, breaks inside tags, surplus blanks).
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace tools {

using foundation::AnsiString;

struct THtmlCompressOptions {
    bool Tabs = true;
    bool FrontPage_Webbot = true;
    bool Comments = false;
    bool AllEnters = false;
    bool Returns = true;
    bool Lines_Wrap = true;
    bool Spaces = true;
};

// Deletes every occurrence of `what`, or replaces it by `with`.
void Compress_Del_Chars(AnsiString& text, std::string_view what, std::string_view with = {});
// Deletes every text from `open` to the first `close` after it; with `skipScriptStyle`
// matches inside SCRIPT or STYLE elements stay. A match starting inside an earlier one
// is part of it.
void Compress_Tag(AnsiString& text, std::string_view open, std::string_view close, bool skipScriptStyle);
// Drops empty and blank lines (when there is more than one line); every line ends in CR LF.
void Compress_Returns(AnsiString& text);
// A line break inside a tag (not in a SCRIPT element) becomes one blank.
void Compress_Lines_Wrap(AnsiString& text);
void Compress_Spaces(AnsiString& text);
// The chosen steps in order. The string literals of SCRIPT elements keep their text
// through all of them.
void CompressHtml(AnsiString& text, const THtmlCompressOptions& options);

} // namespace tools
