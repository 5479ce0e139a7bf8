// What a compiled help file holds: its folders and files as a tree, filtered by masks,
// for picking a topic to link to.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

struct TChmNode {
    AnsiString Name;
    int Kind = 2;  // 1 folder, 2 file
    std::vector<TChmNode> Children;
};

// The filter entries of the picker, in order.
const std::array<const char*, 5>& ChmFilterEntries();
inline constexpr int kDefaultChmFilter = 3;  // "*.hhc"

// True when a file name passes the filter: "*.*" takes every name with an extension,
// otherwise "*" + the lower-case extension + ";" must occur in the filter + ";".
bool ChmFilterAccepts(std::string_view filter, std::string_view fileName);

// The tree of a compiled help file: internal storages (names with "#" or "$") are left
// out (their contents show at the parent's level), as are files without an extension
// and files the filter refuses. Raises foundation::Error with a message for the user
// when the file cannot be read as compiled help.
std::vector<TChmNode> ReadChmContents(const AnsiString& chmPath, std::string_view filter);

// The path inside the compiled file of a node, given the names from the top down.
AnsiString ChmTopicPath(const std::vector<AnsiString>& namesFromTop);
// The link the editors write: the compiled file, "::/" and the path inside it.
AnsiString ChmTopicLink(const AnsiString& chmFile, const AnsiString& topicPath);

} // namespace htmlhelp
