// The command line: the global argument list, its split from a command-line text, and
// the opening of the files it names at start-up or when a second instance hands over.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {

// The process-wide argument list. Item 0 is the program's own path; each further item
// is a path, or a path followed by "|" and a line number.
std::vector<AnsiString>& CommandLineArguments();

// Appends the blank-separated arguments of the text to the list; a blank inside
// double quotes does not separate, and quotes around a whole argument are removed.
void SplitCommandLine(std::string_view commandLine);

// The command-line text of a process started with these native arguments, as a second
// instance hands it over: program text, arguments with blanks quoted, and relative
// paths of existing files made absolute, since the receiving instance runs elsewhere.
AnsiString CommandLineFromArguments(const std::vector<std::string>& nativeArguments);

// Installed by the document list: opens each entry ("path" or "path|line") and
// activates the last one.
using OpenDocumentsHook = std::function<void(const std::vector<AnsiString>& entries)>;
void SetOpenDocumentsHook(OpenDocumentsHook hook);

// Opens the files named after item 0 (skipping the program's own executable by name,
// ignoring letter case, and anything that names no existing file), then empties the
// list, also when opening fails. With only item 0 in the list nothing happens.
void OpenCommandLineFiles();

} // namespace foundation
