// Following the link at the caret: the path a PHP include or require, a CSS @import or a
// tag's address attribute names at a place of a page, and what kind of target it is.
#pragma once

#include <string_view>

#include "foundation/ansi_string.h"

namespace app {

using foundation::AnsiString;

// The path named at `caret` (a character index into `text`, lines separated by "\n") for
// the language context code there; empty when there is none.
AnsiString LinkPathAtCaret(std::string_view text, size_t caret, int context);
// The message shown when LinkPathAtCaret found nothing in that context.
const char* NoLinkMessage(int context);

enum class TLinkTarget { Web, Ftp, Unsupported, Untitled, CurrentFile, Local };
struct TLinkResolution {
    TLinkTarget target = TLinkTarget::Local;
    AnsiString address;  // the web or FTP address, or the local path
};
// What a found path refers to, for a document named `documentFile` (untitled when it has
// no folder): local paths are cut at their first "#" and resolved against the document.
TLinkResolution ResolveLinkTarget(const AnsiString& path, const AnsiString& documentFile);

} // namespace app
