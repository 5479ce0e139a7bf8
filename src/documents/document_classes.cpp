/*
 * Finds the CSS class names a page can use by gathering its stylesheet links and STYLE blocks,
 * then reading the linked and imported sheets level by level. A plain text is scanned whole, while
 * the text of an editor model goes through a scan kept for that model, of which only the part
 * reached by changes is read again. Both ways end in the same gathering step, so they treat
 * sheets, imports and sorting alike. The map of kept scans is reached only with its mutex held.
 */
#include "documents/document_classes.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "documents/kept_line_state.h"
#include "documents/page_sheets.h"
#include "documents/remote_documents.h"
#include "editor/model/memo_source.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "language/block_scanners.h"
#include "language/css_parser.h"
#include "language/lang_text.h"
#include "language/tag.h"

namespace documents {

namespace {

constexpr size_t npos = std::string_view::npos;
constexpr std::string_view kStops = "[]:\"'@.#*";

} // namespace

void CollectStylesheetLinks(std::string_view text, std::vector<AnsiString>& list) {
    // Read in place: an upper-cased copy of a large page costs more than the search.
    const auto linkFrom = [&](size_t from) {
        for (size_t at = text.find('<', from); at != npos; at = text.find('<', at + 1))
            if (language::StartsWithText(text.substr(at), "<LINK")) return at;
        return npos;
    };
    // The step of 5 passes the "<LINK" just read, so the same tag is not found again.
    for (size_t at = linkFrom(0); at != npos; at = linkFrom(at + 5)) {
        const size_t gt = text.find('>', at);
        // With no '>' from here on, no later link can be complete either, so the search ends.
        if (gt == npos) break;
        // The text is cut at the tag's end but still begins at 0, so `at` stays a valid position
        // and the word is looked for in this tag only, whatever attribute holds it.
        if (language::FindText(text.substr(0, gt), "STYLESHEET", at) == npos) continue;
        const language::TTag tag = language::TTag::CreateFromText(text.substr(at, gt - at + 1));
        const AnsiString href = tag.GetArgumentValue("href", false);
        if (!href.empty()) list.push_back(href);
    }
}

// Each selector is cut into space-separated pieces, and each piece gives the names after its dots
// if its element fits the tag. With tag "div", "div.a.b p.c, .d[x=y]" becomes the pieces
// "div.a.b", "p.c" and ".d": the first gives a and b, the second is passed over and the third
// gives d. Names are appended as found, repeats included; sorting is left to the caller.
void CollectCssClasses(std::string_view cssText, std::string_view tagName, std::vector<AnsiString>& list,
                       std::vector<AnsiString>* imports, const AnsiString& source, bool withSource) {
    language::TOBCSSParser parser;
    parser.OnlySelectors = true;
    parser.RemoveTags = true;
    parser.Parse(cssText);
    if (imports)
        for (const auto& import : parser.Imports) imports->push_back(import.first);
    for (const language::TCSSSelector& rule : parser.Selectors) {
        AnsiString s;
        for (size_t i = 0; i < rule.Selector.size(); ++i) {
            const char c = rule.Selector[i];
            if (c == '+' || c == '*' || c == '>') continue;
            if (c == '[') {
                const size_t close = rule.Selector.find(']', i);
                // An attribute test is skipped up to its bracket. One that never closes ends the
                // copying, but what stood before it is still read.
                if (close == AnsiString::npos) break;
                i = close;
                continue;
            }
            s.push_back(c == ',' ? ' ' : c);
        }
        for (const AnsiString& piece : language::Split(s, ' ', true)) {
            const AnsiString simple = language::Trim(piece);
            if (simple.empty()) continue;
            const size_t elementEnd = simple.find_first_of(kStops);
            const AnsiString element = simple.substr(0, elementEnd);
            // A piece such as ".d" has `elementEnd` 0, so its element is empty and it fits every
            // tag.
            if (!element.empty() && !tagName.empty() && !language::SameText(element, tagName)) continue;
            size_t dot = simple.find('.');
            while (dot != AnsiString::npos) {
                // For ".a.b" the first dot is at 0 and the next stop at 2, which gives "a"; the
                // search from 1 then finds the dot at 2, and with no stop after it the rest, "b",
                // is the name.
                const size_t end = simple.find_first_of(kStops, dot + 1);
                const AnsiString name = simple.substr(dot + 1, end == AnsiString::npos ? AnsiString::npos : end - dot - 1);
                if (!name.empty()) list.push_back(withSource ? name + "=" + source : name);
                dot = simple.find('.', dot + 1);
            }
        }
    }
}

// An absolute address is returned as it stands and a link of a local page becomes a local path.
// Only a relative link of a remote page is put together here, from the parts of the page's
// address. An empty result means there is nothing to read, and the gathering loop passes over it.
AnsiString ResolveStylesheetLink(std::string_view link, const AnsiString& documentFile) {
    const AnsiString trimmed = language::Trim(AnsiString(link));
    if (trimmed.empty()) return {};
    if (foundation::IsRemotePath(trimmed)) return trimmed;
    if (!foundation::IsRemotePath(documentFile)) return foundation::ResolveLinkToLocalPath(trimmed, documentFile);
    AnsiString scheme, host, user, password, path;
    int port = 0;
    if (trimmed.starts_with("//") || !foundation::ParseRemoteUrl(documentFile, scheme, host, port, user, password, path))
        return {};
    // A link with a leading slash counts from the server's root; another gets the folder of the
    // page's path in front. The page's user and password go into the address too, so it must be
    // normalized before it is shown.
    const AnsiString target = trimmed.front() == '/' ? trimmed : foundation::GetUrlFolderPart(path.empty() ? "/" : path) + trimmed;
    return foundation::BuildRemoteUrl(scheme, host, port, user, password, target);
}

namespace {

// The CSS text of a sheet on a server, through a temporary file; false when the download
// failed (the engine has said why).
bool DownloadSheet(const AnsiString& address, AnsiString& css) {
    const std::shared_ptr<IRemoteDocuments> engine = RemoteDocuments();
    // No engine counts as a failed download, which also stops the caller from trying further
    // servers.
    if (!engine) return false;
    const AnsiString temp = foundation::MakeTempFileName();
    bool ok = false;
    try {
        ok = engine->DownloadDocument(address, temp);
        if (ok) css = foundation::LoadFileToString(temp);
    } catch (const std::exception&) {
        ok = false;
    }
    // Reached after success, failure and a caught exception alike, so the temporary file is
    // removed in each case.
    foundation::DeleteFileIfExists(temp);
    return ok;
}

} // namespace

namespace {

// The classes of the page's STYLE blocks and its linked sheets (given as the links' HREFs
// and the blocks' contents, in document order).
void CollectClassesOfSheets(const std::vector<AnsiString>& links, const std::vector<std::string_view>& blocks,
                            const AnsiString& documentFile, std::string_view tagName, std::vector<AnsiString>& list,
                            bool withSource, bool fetchRemote) {
    list.clear();
    std::vector<AnsiString> found;
    std::vector<AnsiString> sheets;
    for (const AnsiString& link : links) sheets.push_back(ResolveStylesheetLink(link, documentFile));
    // A block has no file of its own: its source is empty, and its imports are resolved against
    // the page.
    for (const std::string_view block : blocks) {
        std::vector<AnsiString> imports;
        CollectCssClasses(block, tagName, found, &imports, "", withSource);
        for (const AnsiString& import : imports) sheets.push_back(ResolveStylesheetLink(import, documentFile));
    }
    // The sheets already taken up. Two sheets that import each other would keep the loop below
    // going for ever without it.
    std::set<AnsiString> read;
    bool serverFailed = false;
    // One round reads one level of sheets, and the local ones put their imports into `next`. The
    // loop ends when a round finds no new imports.
    while (!sheets.empty()) {
        std::vector<AnsiString> next;
        for (const AnsiString& sheet : sheets) {
            if (sheet.empty() || read.count(sheet)) continue;
            if (foundation::IsRemotePath(sheet)) {
                if (!fetchRemote || serverFailed) continue;
                read.insert(sheet);
                AnsiString css;
                if (!DownloadSheet(sheet, css)) {
                    serverFailed = true;
                    continue;
                }
                // Shown without the password; a remote sheet's imports are not followed.
                CollectCssClasses(css, tagName, found, nullptr, foundation::NormalizeRemoteUrl(sheet, false), withSource);
                continue;
            }
            if (!foundation::FileExistsSafe(sheet)) continue;
            // Entered before loading, so a sheet that fails to load is not tried again when
            // another one imports it.
            read.insert(sheet);
            try {
                const AnsiString css = foundation::LoadFileToString(sheet);
                const size_t slash = sheet.rfind('/');
                std::vector<AnsiString> imports;
                CollectCssClasses(css, tagName, found, &imports, slash == AnsiString::npos ? sheet : sheet.substr(slash + 1),
                                  withSource);
                // An import counts from the folder of the sheet that names it, not from the
                // page's.
                for (const AnsiString& import : imports) next.push_back(foundation::ResolveLinkToLocalPath(import, sheet));
            } catch (const std::exception&) {
                // An unreadable sheet adds nothing; the others still count.
            }
        }
        sheets = std::move(next);
    }
    language::SortIgnoreCase(found);
    for (const AnsiString& name : found)
        if (list.empty() || list.back() != name) list.push_back(name);
}

// A link's "<LINK" at or after `from`, letter case ignored; npos none.
size_t StylesheetLinkFrom(std::string_view text, size_t from) {
    return language::FindText(text, "<LINK", from);
}

} // namespace

void CollectDocumentClasses(std::string_view text, const AnsiString& documentFile, std::string_view tagName,
                            std::vector<AnsiString>& list, bool withSource, bool fetchRemote) {
    std::vector<AnsiString> links;
    CollectStylesheetLinks(text, links);
    language::TStyleBlockScanner scanner;
    scanner.Scan(text);
    std::vector<std::string_view> blocks;
    for (const language::TStyleBlock& block : scanner.Blocks) blocks.push_back(block.Content);
    CollectClassesOfSheets(links, blocks, documentFile, tagName, list, withSource, fetchRemote);
}

// Appends to `scan` what it finds from the two starting positions on. The caller must first have
// dropped the items from there on, or they would be held twice. Links and blocks are read in
// separate passes, so each can take up again at its own place.
void ScanPageSheets(std::string_view text, size_t styleFrom, size_t linkFrom, const std::function<int(size_t)>& lineOf,
                    TPageSheetScan& scan) {
    // As TStyleBlockScanner reads the blocks.
    for (size_t from = styleFrom; from <= text.size();) {
        const size_t open = language::FindText(text, "<STYLE", from);
        if (open == npos) break;
        TPageSheetItem item;
        item.at = open;
        const size_t gt = language::FindStartTagEnd(text, open + 1);
        // A start tag that never ends gives no text, but the item still records where the broken
        // tag began.
        if (gt == npos) {
            item.stops = true;
            scan.styles.push_back(std::move(item));
            break;
        }
        const size_t end = language::FindText(text, "</STYLE>", gt + 1);
        // A block without an end tag runs to the end of the page and still counts as a block.
        if (end == npos) {
            item.text = AnsiString(text.substr(gt + 1));
            scan.styles.push_back(std::move(item));
            break;
        }
        item.text = AnsiString(text.substr(gt + 1, end - gt - 1));
        // The '>' of "</STYLE>" stands 7 characters after its '<', so this is the last line the
        // block depends on.
        item.lastLine = lineOf(end + 7);
        scan.styles.push_back(std::move(item));
        from = end + 1;
    }
    // As CollectStylesheetLinks reads the links.
    for (size_t at = StylesheetLinkFrom(text, linkFrom); at != npos; at = StylesheetLinkFrom(text, at + 5)) {
        TPageSheetItem item;
        item.at = at;
        const size_t gt = text.find('>', at);
        if (gt == npos) {
            item.stops = true;
            scan.links.push_back(std::move(item));
            break;
        }
        item.lastLine = lineOf(gt);
        // Other links are kept with an empty text. If a later line of such a tag changes and makes
        // it a stylesheet, dropping the item tells where to begin reading again.
        if (language::FindText(text.substr(0, gt), "STYLESHEET", at) != npos)
            item.text = language::TTag::CreateFromText(text.substr(at, gt - at + 1)).GetArgumentValue("href", false);
        scan.links.push_back(std::move(item));
    }
}

namespace {

// A page's STYLE blocks and links kept for its model: what a change reaches goes, and the
// scan takes up again from the first place it went from.
class TKeptSheets final : public TKeptLineState {
public:
    using TKeptLineState::TKeptLineState;
    void SourceFreed(editor::TCustomMemoSource& source) override;

    // The blocks and links of `text` (the model's text as TextOf gives it).
    const TPageSheetScan& Of(std::string_view text) {
        Sync();
        if (!opened_) {
            const TOpenedPageSheets opened = TakeOpenedPageSheets(model_);
            // While the background scan still runs this stays false, so the next call asks for it
            // again.
            opened_ = !opened.running;
            if (opened.scan && !scanned_) {
                // Taken for the lines that still hold what the background scan read.
                scan_ = *opened.scan;
                // Cleared first because DropFrom only ever lowers these values: `dirty_` starts at
                // 0 and would otherwise have the whole page read again.
                dirty_ = INT_MAX;
                styleFrom_ = linkFrom_ = npos;
                DropFrom(opened.lines);
            }
        }
        if (dirty_ != INT_MAX) {
            const size_t lineStart = LineStart(dirty_);
            ScanPageSheets(text, std::min(styleFrom_, lineStart), std::min(linkFrom_, lineStart),
                           [this](size_t at) { return LineOf(at); }, scan_);
            scanned_ = true;
            dirty_ = INT_MAX;
            styleFrom_ = linkFrom_ = npos;
        }
        return scan_;
    }

private:
    // The second argument is not needed: a change can shift all that follows, so everything from
    // the first line on is dropped.
    void LinesChanged(int first, int) override { DropFrom(first); }
    int LineOf(size_t at) const { return model_.LineStore().LineOfPosition(static_cast<int64_t>(at), 2); }
    size_t LineStart(int line) const {
        const editor::TDCStringListEx& store = model_.LineStore();
        line = std::min(line, store.Count());
        return static_cast<size_t>(store.LengthBefore(line)) + 2 * static_cast<size_t>(line);
    }
    // Keeps the items that end before `first` and notes the earliest start among those that go.
    // Several changes may come before the next scan, so the lowest line and positions are kept.
    void DropFrom(int first) {
        first = std::max(first, 0);
        const auto drop = [&](std::vector<TPageSheetItem>& items, size_t& from) {
            const auto gone = std::remove_if(items.begin(), items.end(), [&](const TPageSheetItem& item) {
                if (item.lastLine < first) return false;
                from = std::min(from, item.at);
                return true;
            });
            items.erase(gone, items.end());
        };
        drop(scan_.styles, styleFrom_);
        drop(scan_.links, linkFrom_);
        dirty_ = std::min(dirty_, first);
    }

    TPageSheetScan scan_;
    int dirty_ = 0;                                 // the first line to scan again (INT_MAX: none)
    size_t styleFrom_ = npos, linkFrom_ = npos;  // where dropped items started
    bool opened_ = false;   // the opening's background scan was taken, or there is none
    bool scanned_ = false;  // scanned here: a later background scan is not needed
};

// Guards the kept scans between readers and SourceFreed. It is not recursive, so a model must not
// be freed on a thread that holds it.
std::mutex& KeptSheetsMutex() {
    static std::mutex mutex;
    return mutex;
}

TKeptByModel<TKeptSheets>& KeptSheetsByModel() {
    static TKeptByModel<TKeptSheets> sheets;
    return sheets;
}

void TKeptSheets::SourceFreed(editor::TCustomMemoSource& source) {
    std::lock_guard lock(KeptSheetsMutex());
    ForgetFreedState(KeptSheetsByModel(), source, this);
}

} // namespace

void CollectDocumentClassesOf(editor::TCustomMemoSource* model, std::string_view text, const AnsiString& documentFile,
                              std::string_view tagName, std::vector<AnsiString>& list) {
    const editor::TDCStringListEx* store = model ? &model->LineStore() : nullptr;
    const int n = store ? store->Count() : 0;
    // The model's text has a two-character break between lines but none after the last: lines of 3
    // and 5 characters make 8 + 2 = 10. Only the size is compared, so a caller must pass the
    // model's own text, not another of equal length.
    if (n == 0 || text.size() != static_cast<size_t>(store->LengthBefore(n)) + 2 * static_cast<size_t>(n - 1)) {
        CollectDocumentClasses(text, documentFile, tagName, list);
        return;
    }
    std::vector<AnsiString> links;
    std::vector<std::string_view> blocks;
    // Held to the end of the function because `blocks` are views into the kept scan, which another
    // call could change.
    std::lock_guard lock(KeptSheetsMutex());
    const TPageSheetScan& scan = KeptStateOf(KeptSheetsByModel(), *model).Of(text);
    for (const TPageSheetItem& link : scan.links)
        if (!link.text.empty()) links.push_back(link.text);
    for (const TPageSheetItem& block : scan.styles)
        if (!block.stops) blocks.push_back(block.text);
    CollectClassesOfSheets(links, blocks, documentFile, tagName, list, false, false);
}

} // namespace documents
