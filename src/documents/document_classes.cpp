#include "documents/document_classes.h"

#include <algorithm>
#include <set>

#include "documents/remote_documents.h"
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
    for (size_t at = linkFrom(0); at != npos; at = linkFrom(at + 5)) {
        const size_t gt = text.find('>', at);
        if (gt == npos) break;
        if (language::FindText(text.substr(0, gt), "STYLESHEET", at) == npos) continue;
        const language::TTag tag = language::TTag::CreateFromText(text.substr(at, gt - at + 1));
        const AnsiString href = tag.GetArgumentValue("href", false);
        if (!href.empty()) list.push_back(href);
    }
}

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
            if (!element.empty() && !tagName.empty() && !language::SameText(element, tagName)) continue;
            size_t dot = simple.find('.');
            while (dot != AnsiString::npos) {
                const size_t end = simple.find_first_of(kStops, dot + 1);
                const AnsiString name = simple.substr(dot + 1, end == AnsiString::npos ? AnsiString::npos : end - dot - 1);
                if (!name.empty()) list.push_back(withSource ? name + "=" + source : name);
                dot = simple.find('.', dot + 1);
            }
        }
    }
}

AnsiString ResolveStylesheetLink(std::string_view link, const AnsiString& documentFile) {
    const AnsiString trimmed = language::Trim(AnsiString(link));
    if (trimmed.empty()) return {};
    if (foundation::IsRemotePath(trimmed)) return trimmed;
    if (!foundation::IsRemotePath(documentFile)) return foundation::ResolveLinkToLocalPath(trimmed, documentFile);
    AnsiString scheme, host, user, password, path;
    int port = 0;
    if (trimmed.starts_with("//") || !foundation::ParseRemoteUrl(documentFile, scheme, host, port, user, password, path))
        return {};
    const AnsiString target = trimmed.front() == '/' ? trimmed : foundation::GetUrlFolderPart(path.empty() ? "/" : path) + trimmed;
    return foundation::BuildRemoteUrl(scheme, host, port, user, password, target);
}

namespace {

// The CSS text of a sheet on a server, through a temporary file; false when the download
// failed (the engine has said why).
bool DownloadSheet(const AnsiString& address, AnsiString& css) {
    const std::shared_ptr<IRemoteDocuments> engine = RemoteDocuments();
    if (!engine) return false;
    const AnsiString temp = foundation::MakeTempFileName();
    bool ok = false;
    try {
        ok = engine->DownloadDocument(address, temp);
        if (ok) css = foundation::LoadFileToString(temp);
    } catch (const std::exception&) {
        ok = false;
    }
    foundation::DeleteFileIfExists(temp);
    return ok;
}

} // namespace

void CollectDocumentClasses(std::string_view text, const AnsiString& documentFile, std::string_view tagName,
                            std::vector<AnsiString>& list, bool withSource, bool fetchRemote) {
    list.clear();
    std::vector<AnsiString> found;
    std::vector<AnsiString> sheets;
    std::vector<AnsiString> links;
    CollectStylesheetLinks(text, links);
    for (const AnsiString& link : links) sheets.push_back(ResolveStylesheetLink(link, documentFile));
    language::TStyleBlockScanner scanner;
    scanner.Scan(text);
    for (const language::TStyleBlock& block : scanner.Blocks) {
        std::vector<AnsiString> imports;
        CollectCssClasses(block.Content, tagName, found, &imports, "", withSource);
        for (const AnsiString& import : imports) sheets.push_back(ResolveStylesheetLink(import, documentFile));
    }
    std::set<AnsiString> read;
    bool serverFailed = false;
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
            read.insert(sheet);
            try {
                const AnsiString css = foundation::LoadFileToString(sheet);
                const size_t slash = sheet.rfind('/');
                std::vector<AnsiString> imports;
                CollectCssClasses(css, tagName, found, &imports, slash == AnsiString::npos ? sheet : sheet.substr(slash + 1),
                                  withSource);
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

} // namespace documents
