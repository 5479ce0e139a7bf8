/*
 * Carries one document's preview settings between its TFileObject and an editable
 * TPreviewDocSettings. ReadPreviewDocSettings splits the stored entries into names and values,
 * CheckPreviewDocSettings mends that copy in place, and StorePreviewDocSettings joins them back,
 * so the check has to run before the store. Two lookups tell what the project list and the active
 * mapping offer.
 */
#include "projects/preview_document_settings.h"

#include <algorithm>
#include <cctype>

#include "documents/file_object.h"
#include "foundation/files.h"
#include "foundation/settings_store.h"
#include "projects/project_paths.h"

namespace projects {

namespace {

constexpr char kSeparator = '\x03';

bool PreviewDocumentSettingsStartsWithNoCase(const AnsiString& text, const char* prefix) {
    const AnsiString p(prefix);
    if (text.size() < p.size()) return false;
    return std::equal(p.begin(), p.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

AnsiString Trimmed(const AnsiString& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == AnsiString::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

AnsiString JoinPreviewParam(const TPreviewParam& param) { return param.Name + kSeparator + param.Value; }

TPreviewParam SplitPreviewParam(const AnsiString& entry) {
    // Writing char 3 as "|", the entry "a|b|c" gives the name "a" and the value "b|c", and joining
    // the two restores it.
    const auto at = entry.find(kSeparator);
    if (at == AnsiString::npos) return {entry, {}};
    return {entry.substr(0, at), entry.substr(at + 1)};
}

TPreviewDocSettings ReadPreviewDocSettings(const documents::TFileObject& doc) {
    TPreviewDocSettings s;
    // A stored mode above 2 reads as 0: a value of 7 counts as no preview.
    s.Mode = doc.UsePreview <= 2 ? doc.UsePreview : 0;
    s.Document = doc.PreviewDocument;
    s.UseParams = doc.UsePreviewParams;
    for (const AnsiString& entry : doc.PreviewParams) s.Params.push_back(SplitPreviewParam(entry));
    return s;
}

bool CheckPreviewDocSettings(TPreviewDocSettings& s) {
    // Has to come before the file test: a name of blanks alone switches to mode 2, which skips
    // that test instead of failing it.
    if (s.Mode == 1 && Trimmed(s.Document).empty()) s.Mode = 2;
    if (s.Mode == 1 && !foundation::FileExistsSafe(s.Document) && !PreviewDocumentSettingsStartsWithNoCase(s.Document, "http://") &&
        !PreviewDocumentSettingsStartsWithNoCase(s.Document, "https://"))
        return false;
    if (s.Params.empty()) s.UseParams = false;
    return true;
}

void StorePreviewDocSettings(const TPreviewDocSettings& s, documents::TFileObject& doc) {
    doc.UsePreview = static_cast<uint8_t>(s.Mode);
    doc.PreviewDocument = s.Document;
    doc.UsePreviewParams = s.UseParams;
    doc.PreviewParams.clear();
    for (const TPreviewParam& p : s.Params) doc.PreviewParams.push_back(JoinPreviewParam(p));
}

TProjectPreviewDoc ProjectPreviewDocOf(const TProjects& list, const AnsiString& fileName) {
    // A negative index means no project holds the file; held then stays false and the document
    // empty.
    const int index = FindProjectOfFile(list, fileName);
    const TProject* project = index >= 0 ? list.GetProject(index) : nullptr;
    if (!project) return {};
    return {true, project->PreviewDoc};
}

bool PreviewMappingActive() {
    return !foundation::ReadSettingString("Main", "ActiveMapping_ProjectName", "").empty() &&
           !foundation::ReadSettingString("Main", "ActiveMapping_MappingName", "").empty();
}

} // namespace projects
