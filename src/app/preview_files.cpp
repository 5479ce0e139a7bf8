#include "app/preview_files.h"
#include "app/preview_pages.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include <unistd.h>

#include "documents/file_object.h"
#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/general_routines.h"
#include "foundation/encoding_detection.h"
#include "foundation/encodings.h"
#include "foundation/files.h"
#include "foundation/global_options.h"
#include "foundation/paths.h"
#include "foundation/remote_url.h"
#include "language/css_parser.h"
#include "language/css_selectors.h"
#include "language/tag.h"

namespace app {

namespace {

std::function<AnsiString(const AnsiString&)>& MappingHook() {
    static std::function<AnsiString(const AnsiString&)> hook;
    return hook;
}

AnsiString PreviewFilesLower(std::string_view text) {
    AnsiString out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

size_t PreviewFilesFindNoCase(std::string_view text, std::string_view what, size_t from = 0) {
    return PreviewFilesLower(text).find(PreviewFilesLower(what), from);
}

AnsiString FolderOf(const AnsiString& path) {
    const size_t slash = path.rfind('/');
    return slash == AnsiString::npos ? AnsiString() : path.substr(0, slash + 1);
}

AnsiString FileUrlOfFolder(const AnsiString& folder) {
    return "file://" + foundation::UrlEncodeText(folder, true);
}

// The private folder of this run: removed when the program ends.
struct TPreviewFolder {
    AnsiString path;
    ~TPreviewFolder() {
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One copy name per document for the whole run, so that a refresh of the same document
// shows the same address (the preview reloads instead of navigating).
AnsiString CopyName(const void* owner, const char* kind, const AnsiString& ext) {
    static std::map<std::pair<const void*, std::string>, int> numbers;
    static int next = 0;
    auto [it, added] = numbers.try_emplace({owner, kind}, next);
    if (added) ++next;
    return PreviewFolder() + kind + std::to_string(it->second) + ext;
}

bool WriteBytes(const AnsiString& path, std::string_view bytes) {
    return foundation::SaveStringToFile(path, bytes, false);
}

// The page in the encoding it declares (internal ANSI when it declares none).
std::string EncodedAsDeclared(const AnsiString& page) {
    return foundation::EncodeToEncoding(page, foundation::DetectDeclaredEncoding(page));
}

bool IsCss(const AnsiString& name) {
    return PreviewFilesLower(documents::ExtractFileExtOf(name)) == ".css";
}

// The text of the preview document: the open one's, else its file decoded; empty when unreadable.
AnsiString PreviewDocumentText(documents::TFileObjects& docs, const AnsiString& path) {
    const int open = docs.IndexOfFile(path);
    if (open >= 0) return docs.GetText(open);
    try {
        const AnsiString bytes = foundation::LoadFileToString(path);
        return foundation::DecodeFromEncoding(bytes, foundation::DetectDeclaredEncoding(bytes), false);
    } catch (const std::exception&) {
        return {};
    }
}

// The sheet's LINK elements in the page point at the copy; a page without one gets it.
AnsiString LinkSheetCopy(AnsiString page, const AnsiString& pagePath, const AnsiString& sheetName,
                         const AnsiString& sheetCopy, bool untitledSheet) {
    const AnsiString link = "<LINK HREF=\"" + sheetCopy + "\" REL=\"Stylesheet\" TYPE=\"text/css\">";
    bool replaced = false;
    if (!untitledSheet) {
        for (size_t at = PreviewFilesFindNoCase(page, "<link"); at != AnsiString::npos; at = PreviewFilesFindNoCase(page, "<link", at + 1)) {
            const size_t end = page.find('>', at);
            if (end == AnsiString::npos) break;
            language::TTag tag;
            tag.Parse(std::string_view(page).substr(at, end + 1 - at));
            const AnsiString href = tag.GetArgumentValue("HREF", false);
            if (href.empty() || PreviewFilesLower(foundation::ResolveRelativePath(pagePath, href)) != PreviewFilesLower(sheetName)) continue;
            page.replace(at, end + 1 - at, link);
            replaced = true;
        }
    }
    if (replaced) return page;
    if (const size_t head = PreviewFilesFindNoCase(page, "<head>"); head != AnsiString::npos) return page.insert(head + 6, link);
    if (const size_t html = PreviewFilesFindNoCase(page, "<html>"); html != AnsiString::npos)
        return page.insert(html + 6, "<HEAD>" + link + "</HEAD>");
    return page;
}

TPreviewTarget Empty(TPreviewProblem problem) {
    TPreviewTarget t;
    t.problem = problem;
    return t;
}

} // namespace

void SetActiveMappingHook(std::function<AnsiString(const AnsiString& localPath)> hook) {
    MappingHook() = std::move(hook);
}

AnsiString ApplyActiveMappingHook(const AnsiString& localPath) {
    return MappingHook() ? MappingHook()(localPath) : localPath;
}

namespace {
std::function<bool(const AnsiString&, const AnsiString&)>& EmbeddedPreviewHook() {
    static std::function<bool(const AnsiString&, const AnsiString&)> hook;
    return hook;
}
} // namespace

void SetEmbeddedPreviewHook(std::function<bool(const AnsiString& location, const AnsiString& shownName)> hook) {
    EmbeddedPreviewHook() = std::move(hook);
}

bool ShowInEmbeddedPreview(const AnsiString& location, const AnsiString& shownName) {
    return EmbeddedPreviewHook() && EmbeddedPreviewHook()(location, shownName);
}

AnsiString PreviewFolder() {
    static TPreviewFolder folder;
    std::error_code ec;
    if (folder.path.empty() || !std::filesystem::is_directory(folder.path, ec)) {
        // mkdtemp makes the folder 0700 under the private temporary folder.
        std::string pattern = foundation::GetTempDir() + "preview-XXXXXX";
        if (::mkdtemp(pattern.data())) folder.path = pattern + "/";
    }
    return folder.path;
}

AnsiString WithBaseFolder(const AnsiString& page, const AnsiString& localFile) {
    if (PreviewFilesFindNoCase(page, "<base ") != AnsiString::npos || PreviewFilesFindNoCase(page, "<base\t") != AnsiString::npos) return page;
    const AnsiString base = "<base href=\"" + FileUrlOfFolder(FolderOf(localFile)) + "\">";
    AnsiString out = page;
    const size_t head = PreviewFilesFindNoCase(out, "<head");
    if (head != AnsiString::npos) {
        const size_t end = out.find('>', head);
        if (end != AnsiString::npos) return out.insert(end + 1, base);
    }
    const size_t html = PreviewFilesFindNoCase(out, "<html");
    if (html != AnsiString::npos) {
        const size_t end = out.find('>', html);
        if (end != AnsiString::npos) return out.insert(end + 1, base);
    }
    return base + out;
}

AnsiString BuildCssPreviewPage(std::string_view css, std::string_view extraHead) {
    AnsiString work(css);
    for (const char* cut : {"<!--", "<--", "-->"})
        for (size_t at; (at = PreviewFilesFindNoCase(work, cut)) != AnsiString::npos;) work.erase(at, std::string_view(cut).size());
    work = documents::RemoveTagsFromText(work);
    AnsiString page = "<HTML><HEAD><TITLE></TITLE><STYLE TYPE=\"text/css\">";
    page += work;
    page += "</STYLE><STYLE TYPE=\"text/css\">\r\nDIV.vormulticss { margin-bottom: 0.5cm }\r\n</STYLE>";
    page += extraHead;
    page += "</HEAD><BODY>";
    language::TOBCSSParser parser;
    parser.RemoveTags = true;
    parser.Parse(css);
    std::vector<AnsiString> selectors, lowered;
    for (const language::TCSSSelector& rule : parser.Selectors) AddPlainSelectors(rule.Selector, selectors, lowered);
    for (const AnsiString& selector : selectors) {
        const AnsiString sample = language::SelectorToSampleHtml(selector);
        if (!sample.empty()) page += "<DIV CLASS=\"vormulticss\">" + sample + "</DIV>";
    }
    page += "</BODY></HTML>";
    return page;
}

AnsiString AppendPreviewParams(AnsiString url, const std::vector<AnsiString>& params) {
    for (const AnsiString& entry : params) {
        const size_t cut = entry.find('\x03');
        const AnsiString name = entry.substr(0, cut);
        const AnsiString value = cut == AnsiString::npos ? AnsiString() : entry.substr(cut + 1);
        foundation::RemoveUrlQueryParameter(url, name);
        url += url.find('?') == AnsiString::npos ? '?' : '&';
        url += foundation::UrlEncodeText(name, false) + "=" + foundation::UrlEncodeText(value, false);
    }
    return url;
}

TPreviewTarget PrepareRefreshTarget(documents::TFileObjects& docs, int index, TPreviewOptions options, bool byCommand,
                                    TUnsavedChoice& remembered, const std::function<int()>& ask) {
    if (remembered != TUnsavedChoice::Ask) options.unsaved = remembered;
    const TPreviewTarget t = PreparePreviewFile(docs, index, options);
    if (t.problem != TPreviewProblem::NeedsSave) return t;
    if (!byCommand) {
        // A question that came by itself would take the keys the user is typing.
        options.unsaved = TUnsavedChoice::Copy;
        return PreparePreviewFile(docs, index, options);
    }
    const int answer = ask ? ask() : -1;
    if (answer < 0) return t;
    options.unsaved = remembered = answer == 1 ? TUnsavedChoice::Save : TUnsavedChoice::AsSaved;
    return PreparePreviewFile(docs, index, options);
}

TPreviewTarget PreparePreviewFile(documents::TFileObjects& docs, int index, const TPreviewOptions& options) {
    documents::TFileObject* doc = docs.GetDocument(index);
    if (!doc) return Empty(TPreviewProblem::NoDocument);
    const AnsiString name = doc->FileName;
    const bool untitled = name == documents::kUntitledName;
    const bool remote = foundation::IsRemotePath(name);
    AnsiString webAddress;
    if (remote) {
        if (foundation::IsHttpUrl(name) || foundation::IsHttpsUrl(name)) {
            webAddress = foundation::NormalizeRemoteUrl(name, false);
            if (webAddress.empty()) return Empty(TPreviewProblem::BadAddress);
        } else {
            webAddress = foundation::MapRemoteUrlToWeb(name);
            if (webAddress.empty()) return Empty(TPreviewProblem::NeedsMapping);
        }
    }
    const AnsiString previewDoc = doc->GetPreviewDocument();
    TPreviewTarget target;
    const auto copyOf = [&](const void* owner, const char* kind, const AnsiString& page, const AnsiString& ext) {
        const AnsiString path = CopyName(owner, kind, ext);
        if (!WriteBytes(path, EncodedAsDeclared(page))) return AnsiString();
        return path;
    };
    // A local document's current text beside it only when the active mapping serves its
    // folder (the server must run the copy); elsewhere in the private folder.
    const auto documentCopy = [&](int docIndex) -> AnsiString {
        const AnsiString file = docs.GetFileName(docIndex);
        const AnsiString ext = documents::ExtractFileExtOf(file);
        const AnsiString text = docs.GetText(docIndex);
        const std::string bytes = foundation::EncodeToEncoding(text, docs.GetSaveEncodingFor(docIndex, file, text));
        if (file != documents::kUntitledName && !foundation::IsRemotePath(file) && ApplyActiveMappingHook(file) != file) {
            const AnsiString beside = FolderOf(file) + "~vrltmp" + ext;
            return WriteBytes(beside, bytes) ? beside : AnsiString();
        }
        const AnsiString path = CopyName(docs.GetDocument(docIndex), "page", file == documents::kUntitledName ? AnsiString(".htm") : ext);
        AnsiString page = text;
        const bool html = documents::MatchesExtensionList(ext, foundation::HTML_Files_Filter);
        if (html && file != documents::kUntitledName && !foundation::IsRemotePath(file)) {
            page = WithBaseFolder(text, file);
            const std::string withBase = foundation::EncodeToEncoding(page, docs.GetSaveEncodingFor(docIndex, file, page));
            return WriteBytes(path, withBase) ? path : AnsiString();
        }
        return WriteBytes(path, bytes) ? path : AnsiString();
    };

    // Previews through the saved files (PreviewTemp off): the documents shown are saved
    // first when modified, after the question when the settings ask it.
    const bool css = !options.forCheck && IsCss(name);
    const bool html = documents::MatchesExtensionList(documents::ExtractFileExtOf(name), foundation::HTML_Files_Filter);
    const int previewOpen = previewDoc.empty() || foundation::IsRemotePath(previewDoc) ? -1 : docs.IndexOfFile(previewDoc);
    const auto modified = [&](int i) { return i >= 0 && docs.GetFileName(i) != documents::kUntitledName && docs.IsModified(i); };
    std::vector<int> toSave;
    if (!foundation::PreviewTemp) {
        if (css) {
            if (!previewDoc.empty() && !foundation::IsRemotePath(previewDoc)) toSave = {index, previewOpen};
        } else if (!previewDoc.empty()) {
            toSave = {previewOpen, index};
        } else if (!untitled && (html || options.previewOtherTypes)) {
            toSave = {index};
        }
        std::erase_if(toSave, [&](int i) { return !modified(i); });
    }
    if (!toSave.empty() && options.unsaved == TUnsavedChoice::Ask && foundation::AskBeforeNotSavedPreview)
        return Empty(TPreviewProblem::NeedsSave);
    // Modified documents shown through copies of their text, as with PreviewTemp on.
    const bool throughCopies = foundation::PreviewTemp || (options.unsaved == TUnsavedChoice::Copy && !toSave.empty());
    const bool save = options.unsaved != TUnsavedChoice::AsSaved;
    // Saves a document that the location shows; false when that save failed.
    const auto saveShown = [&](int i) {
        return !save || std::find(toSave.begin(), toSave.end(), i) == toSave.end() || docs.SaveDocument(i);
    };

    if (css && !throughCopies && !previewDoc.empty() && !foundation::IsRemotePath(previewDoc)) {
        // The preview document links the saved sheet itself.
        if (!saveShown(index) || !saveShown(previewOpen)) return Empty(TPreviewProblem::SaveFailed);
        target.location = previewDoc;
        target.shownName = previewDoc;
    } else if (!throughCopies && !css && !previewDoc.empty()) {
        target.shownName = previewDoc;
        target.location = previewDoc;
        if (!saveShown(previewOpen)) return Empty(TPreviewProblem::SaveFailed);
        // The document itself is saved too; the preview does not depend on it.
        saveShown(index);
    } else if (!throughCopies && !css && !untitled) {
        if (!html && !options.previewOtherTypes) return Empty(TPreviewProblem::NotHtml);
        if (!saveShown(index)) return Empty(TPreviewProblem::SaveFailed);
        target.location = remote ? webAddress : name;
        target.shownName = remote ? webAddress : name;
    } else if (css) {
        const AnsiString sheet = docs.GetText(index);
        if (!previewDoc.empty() && !foundation::IsRemotePath(previewDoc)) {
            const AnsiString sheetCopy = copyOf(doc, "sheet", sheet, ".css");
            if (sheetCopy.empty()) return Empty(TPreviewProblem::WriteFailed);
            AnsiString page = PreviewDocumentText(docs, previewDoc);
            page = LinkSheetCopy(page, previewDoc, name, sheetCopy, untitled);
            page = WithBaseFolder(page, previewDoc);
            target.location = copyOf(doc, "sheetpage", page, documents::ExtractFileExtOf(previewDoc));
            target.shownName = previewDoc;
        } else {
            AnsiString head;
            if (remote)
                head = "<BASE HREF=\"" + webAddress + "\">";
            else if (!untitled)
                head = "<BASE HREF=\"" + FileUrlOfFolder(FolderOf(name)) + "\">";
            target.location = copyOf(doc, "css", BuildCssPreviewPage(sheet, head), ".htm");
            target.shownName = docs.GetDisplayName(index);
        }
        if (target.location.empty()) return Empty(TPreviewProblem::WriteFailed);
    } else if (!previewDoc.empty()) {
        target.shownName = previewDoc;
        const int open = docs.IndexOfFile(previewDoc);
        if (foundation::IsRemotePath(previewDoc) || open < 0) {
            target.location = previewDoc;
        } else {
            target.location = documentCopy(open);
            if (target.location.empty()) return Empty(TPreviewProblem::WriteFailed);
        }
    } else if (untitled) {
        target.location = documentCopy(index);
        if (target.location.empty()) return Empty(TPreviewProblem::WriteFailed);
        target.shownName = target.location;
    } else {
        if (!html && !options.previewOtherTypes) return Empty(TPreviewProblem::NotHtml);
        if (remote) {
            // The server's copy: an unsaved change is not uploaded for a preview.
            target.location = webAddress;
        } else {
            target.location = documentCopy(index);
            if (target.location.empty()) return Empty(TPreviewProblem::WriteFailed);
        }
        target.shownName = remote ? webAddress : name;
    }

    if (!foundation::IsRemotePath(target.location)) {
        target.location = ApplyActiveMappingHook(target.location);
        target.shownName = ApplyActiveMappingHook(target.shownName);
    }
    if ((foundation::IsHttpUrl(target.location) || foundation::IsHttpsUrl(target.location)) && doc->UsePreviewParams &&
        !doc->PreviewParams.empty())
        target.location = AppendPreviewParams(target.location, doc->PreviewParams);
    if (foundation::IsRemotePath(target.location)) target.shownName = target.location;
    return target;
}

} // namespace app
