// The forced includes of one document as the rows of the virtual includes dialog: each
// row a path and its kind; the PHP list holds files and folders (a folder ends with "/").
#pragma once

#include <vector>

#include "documents/file_object.h"

namespace settings {

using foundation::AnsiString;

enum class TIncludeKind { JavaScript, PhpFile, PhpFolder, Css };

struct TIncludeRow {
    AnsiString path;
    TIncludeKind kind;
    bool operator==(const TIncludeRow&) const = default;
};

// JavaScript rows, then CSS, then PHP, sorted by path (letter case ignored).
std::vector<TIncludeRow> IncludeRows(const documents::TFileObjectVirtualIncludes& includes);
// The lists emptied and refilled from the rows in their order.
void StoreIncludeRows(const std::vector<TIncludeRow>& rows, documents::TFileObjectVirtualIncludes& includes);
// A file already listed (letter case ignored) is not added again; a folder always is.
bool AddIncludeRow(std::vector<TIncludeRow>& rows, const AnsiString& path, TIncludeKind kind);
// "JavaScript", "plik PHP", "folder PHP", "arkusz CSS" (UTF-8).
const char* IncludeKindText(TIncludeKind kind);
void SortIncludeRows(std::vector<TIncludeRow>& rows);

} // namespace settings
