// TPhpDocumentScan: the PHP outline scan of an open page for code insight, made by a worker
// thread from a copy of the page it keeps in step with the model's changed lines.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/ansi_string.h"
#include "panels/php_scanner.h"

namespace editor {
class TCustomMemoSource;
}

namespace panels {

using foundation::AnsiString;

// What a scan reads besides the page: the file its includes are relative to, the folder
// they must stay in, and the forced includes the page does not include itself.
struct TPhpScanSources {
    AnsiString FileName;
    AnsiString IncludeRoot;
    std::vector<AnsiString> ForcedIncludes;
    bool operator==(const TPhpScanSources&) const = default;
};

// The scan of the page as TPhpScanner::ScanText of its whole text gives it (includes
// followed within the code insight's bounds, then the forced includes), for the model's
// present text: null while it is being made, and then `ready` is called on the worker
// thread once a scan is done (the caller asks again from its own thread). Asking costs the
// calling thread the lines changed since the last scan it started, never a copy of the
// page (but the first time, when no opening walk's text is at hand); a small page is
// scanned at once instead.
std::shared_ptr<TPhpScanner> PhpDocumentScan(editor::TCustomMemoSource& model, const TPhpScanSources& sources,
                                             std::function<void()> ready);

// The model's text now, joined by CR LF already (as a page just opened is): the page's
// first scan starts from it instead of joining the page again.
void SeedPhpDocumentScan(editor::TCustomMemoSource& model, const std::shared_ptr<const std::string>& text);

// Scans a text as the worker does (for comparison).
std::unique_ptr<TPhpScanner> ScanPhpDocument(std::string_view text, const TPhpScanSources& sources);

// Pages up to this size are scanned at once on the calling thread (the list then opens
// without waiting); tests set another limit.
inline constexpr size_t kPhpDocumentScanInline = 256 * 1024;
void SetPhpDocumentScanInlineLimit(size_t bytes);

// Waits until no scan runs (for tests and benchmarks).
void WaitForPhpDocumentScans();

} // namespace panels
