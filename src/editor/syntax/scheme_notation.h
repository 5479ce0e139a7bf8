// The object-description notation that scheme files are written in: its text form read
// into a tree of properties, and the quoting of string values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace editor {

using foundation::AnsiString;

// A fault of the notation itself (unbalanced "<" or "end", an unterminated quoted run, a
// missing "="). The message names the line: "Line 12: '=' expected".
class ESchemeFormatError : public foundation::Error {
public:
    using foundation::Error::Error;
};

struct TNotationProp;

// One property value: a number, an identifier, a string (pieces joined), a set, or a
// collection of items, each item a list of properties. Lists and binary data are read
// and dropped (no scheme property uses them).
struct TNotationValue {
    enum Kind { kInt, kFloat, kIdent, kString, kSet, kCollection, kList, kBinary } kind = kInt;
    std::int64_t i = 0;
    bool fitsInt64 = true;
    AnsiString text;                                // identifier or string
    std::vector<AnsiString> members;                // set
    std::vector<std::vector<TNotationProp>> items;  // collection
};

struct TNotationProp {
    AnsiString name;  // dotted path, as written
    TNotationValue value;
};

// The properties of the root object (its class and name are read and ignored; nested
// objects are read and dropped). Keywords and True/False in any letter case.
std::vector<TNotationProp> ReadNotationRoot(std::string_view text);

// Identifiers compare without regard to ASCII letter case.
bool SameIdent(std::string_view a, std::string_view b);

// A string value: quoted runs and #codes (below 32 and the apostrophe), '' when empty.
AnsiString QuoteValue(std::string_view value);

} // namespace editor
