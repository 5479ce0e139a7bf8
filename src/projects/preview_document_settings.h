// The indirect preview settings of one document (what the preview-document dialog edits):
// whether it previews through its own preview document, its project's or none, and the
// parameters added to the preview address. Parameters are stored as name, char 3, value.
#pragma once

#include <vector>

#include "foundation/ansi_string.h"
#include "projects/project_store.h"

namespace documents {
class TFileObject;
}

namespace projects {

using foundation::AnsiString;

struct TPreviewParam {
    AnsiString Name, Value;
};
AnsiString JoinPreviewParam(const TPreviewParam& param);
// Splits at the first char 3; an entry without one is all name.
TPreviewParam SplitPreviewParam(const AnsiString& entry);

struct TPreviewDocSettings {
    int Mode = 0;  // 0 none, 1 own preview document, 2 the project's
    AnsiString Document;
    bool UseParams = false;
    std::vector<TPreviewParam> Params;
};
TPreviewDocSettings ReadPreviewDocSettings(const documents::TFileObject& doc);

// Mends the settings as OK does (an own preview document without a name falls back to the
// project's; no parameters turn them off); false when the own preview document is neither
// an existing file nor an http(s) address.
bool CheckPreviewDocSettings(TPreviewDocSettings& settings);
void StorePreviewDocSettings(const TPreviewDocSettings& settings, documents::TFileObject& doc);

// The project preview document offered for a file: held tells whether a project holds it.
struct TProjectPreviewDoc {
    bool held = false;
    AnsiString document;
};
TProjectPreviewDoc ProjectPreviewDocOf(const TProjects& list, const AnsiString& fileName);

// Both names of the active preview mapping are set.
bool PreviewMappingActive();

} // namespace projects
