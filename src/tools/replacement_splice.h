// SpliceReplacements: the replacements of the extended search written into a file's bytes.
// Only the replaced spans change; the rest of the file keeps its bytes, its encoding and its
// line breaks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "foundation/encoding_code.h"

namespace tools {

// One replacement: `length` characters at `start` of the normalised original text (line
// breaks as CR LF) replaced by `inserted`.
struct TReplacementEdit {
    size_t start;
    size_t length;
    foundation::AnsiString inserted;
    // Runs of `inserted` copied from the original text (a regular expression's groups):
    // (offset in `inserted`, offset in the text, length).
    struct TCopied {
        size_t at, from, length;
    };
    std::vector<TCopied> copied = {};
};

// The file's bytes with the edits made (the inserted text takes the file's own line
// breaks). `decodedNormalized` is the normalised decoded text the edits refer to. A text
// that must go into another encoding (`target`) or does not map character by character to
// its bytes is encoded anew whole.
std::string SpliceReplacements(std::string_view bytes, foundation::TEncodingCode code, bool raw,
                               const std::vector<TReplacementEdit>& edits, foundation::TEncodingCode target);

// Whether ASCII bytes decode to themselves in the encoding (every code built on ASCII;
// not UTF-16). Worked out once per code.
bool AsciiStaysAscii(foundation::TEncodingCode code);

} // namespace tools
