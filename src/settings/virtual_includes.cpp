/*
 * Converts between the separate include lists of a document and one flat list of rows with a kind,
 * and keeps that list sorted and free of repeated files. PHP files and folders share one stored
 * list, where a closing slash marks a folder.
 */
#include "settings/virtual_includes.h"

#include <algorithm>
#include <cctype>

namespace settings {

namespace {

AnsiString Upper(AnsiString s) {
    // toupper is undefined for negative values, which a plain char can hold, hence the unsigned
    // cast.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

void SortIncludeRows(std::vector<TIncludeRow>& rows) {
    // Paths equal apart from case keep their relative order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TIncludeRow& a, const TIncludeRow& b) { return Upper(a.path) < Upper(b.path); });
}

std::vector<TIncludeRow> IncludeRows(const documents::TFileObjectVirtualIncludes& includes) {
    std::vector<TIncludeRow> rows;
    for (const AnsiString& path : includes.JsFiles) rows.push_back({path, TIncludeKind::JavaScript});
    for (const AnsiString& path : includes.CssFiles) rows.push_back({path, TIncludeKind::Css});
    for (const AnsiString& path : includes.PhpFiles)
        rows.push_back({path, !path.empty() && path.back() == '/' ? TIncludeKind::PhpFolder : TIncludeKind::PhpFile});
    SortIncludeRows(rows);
    return rows;
}

void StoreIncludeRows(const std::vector<TIncludeRow>& rows, documents::TFileObjectVirtualIncludes& includes) {
    includes.Clear();
    for (const TIncludeRow& row : rows) {
        switch (row.kind) {
        case TIncludeKind::JavaScript: includes.JsFiles.push_back(row.path); break;
        case TIncludeKind::Css: includes.CssFiles.push_back(row.path); break;
        // Takes both PHP kinds; the slash at the end of a folder path preserves the difference.
        default: includes.PhpFiles.push_back(row.path); break;
        }
    }
}

bool AddIncludeRow(std::vector<TIncludeRow>& rows, const AnsiString& path, TIncludeKind kind) {
    // Files are compared without case and across kinds: "A.js" is refused if "a.js" is listed.
    // Folders skip this check.
    if (kind != TIncludeKind::PhpFolder)
        for (const TIncludeRow& row : rows)
            if (Upper(row.path) == Upper(path)) return false;
    rows.push_back({path, kind});
    return true;
}

const char* IncludeKindText(TIncludeKind kind) {
    switch (kind) {
    case TIncludeKind::JavaScript: return "JavaScript";
    case TIncludeKind::PhpFile: return "plik PHP";
    case TIncludeKind::PhpFolder: return "folder PHP";
    case TIncludeKind::Css: return "arkusz CSS";
    }
    return "";
}

} // namespace settings
