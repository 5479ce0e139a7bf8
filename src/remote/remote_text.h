// Small text helpers shared by the remote clients: designed Polish texts written as UTF-8
// literals become program text here, and remote names cross the wire as UTF-8.
#pragma once

#include <string>
#include <string_view>

#include "foundation/ansi_string.h"

namespace remote {

using foundation::AnsiString;

// A designed text (UTF-8 literal in the source) as program text.
AnsiString Txt(std::string_view utf8);
// Program text to UTF-8 (for the wire and for XML bodies) and back.
std::string AnsiToUtf8(std::string_view ansi);
AnsiString Utf8ToAnsi(std::string_view utf8);
// Program path to a native file-system path and back.
std::string NativePath(std::string_view ansiPath);
// Remote names and paths on the wire (UTF-8, or the server's own bytes) and back, in the
// exact form local file names use: a name holding the text "&#1078;" stays apart from one
// holding the character it names. Never for texts that are not names (passwords, replies).
std::string NameToWire(std::string_view ansiPath);
AnsiString WireToName(std::string_view wire);

// ASCII helpers; national letters never equal the ASCII texts these are used with.
std::string LowerAscii(std::string_view text);
std::string UpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view text, std::string_view ending);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
std::string Trim(std::string_view text);
// Replaces "%s" (the first one) or "%d" with the value.
AnsiString FormatOne(std::string_view pattern, std::string_view value);

// The folder and name of a remote path split at its last "/": the folder keeps no
// trailing "/" unless it is the root.
void SplitRemotePath(std::string_view path, AnsiString& folder, AnsiString& name);
// Milliseconds of a steady clock, for progress.
std::int64_t TickMs();

} // namespace remote
