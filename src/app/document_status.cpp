/*
 * Builds the status-bar line from a document's save charset, to-do count and scheme name, and
 * tests file names for the zip extension.
 */
#include "app/document_status.h"

#include <cstdio>

#include "documents/file_objects.h"
#include "documents/file_utilities.h"
#include "documents/message_hooks.h"
#include "foundation/encodings.h"
#include "foundation/str_search.h"

namespace app {

AnsiString GetDocumentStatusText(int index) {
    documents::TFileObjects& list = documents::FileObjects();
    const documents::TFileObject* doc = list.GetDocument(index);
    if (index < 0 || !doc) return {};
    AnsiString charset = foundation::GetCharsetName(list.GetSaveEncoding(index, list.GetFileName(index)));
    for (char& c : charset) c = foundation::UpCaseChar(c);
    AnsiString scheme = doc->GetSchemeName();
    // Seven is the length of " - dark"; the first occurrence is cut out.
    if (const size_t dark = scheme.find(" - dark"); dark != AnsiString::npos) scheme.erase(dark, 7);
    const AnsiString format = documents::Txt("Kodowanie: %s; Liczba zadań: %d; Kolorowanie: %s");
    // The first call only measures. The buffer gets one more byte for the terminating zero that
    // snprintf writes, and the resize afterwards drops it. A translated format must keep the order
    // string, integer, string.
    const int size = std::snprintf(nullptr, 0, format.c_str(), charset.c_str(), static_cast<int>(doc->TodoItems.size()),
                                   scheme.c_str());
    AnsiString text(static_cast<size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), charset.c_str(), static_cast<int>(doc->TodoItems.size()),
                  scheme.c_str());
    text.resize(static_cast<size_t>(size));
    return text;
}

bool IsZipFile(std::string_view fileName) {
    const AnsiString ext = documents::ExtractFileExtOf(fileName);
    return !ext.empty() && documents::MatchesExtensionList(ext, "*.zip");
}

} // namespace app
