// Which tag-definition set a document text uses (DOCTYPE, root element, namespace), and
// whether a set writes its tags in upper case.
#pragma once

#include <functional>
#include <string_view>

#include "foundation/ansi_string.h"

namespace language {

foundation::AnsiString GetDocumentTagSetName(std::string_view text);

bool UpperCaseTagsByOption();
// The tag letter case of the project holding the current document (1 lower, 0 upper,
// -1 no project or no override), installed by the projects layer.
using ActiveProjectTagCaseHook = std::function<int()>;
void SetActiveProjectTagCaseHook(ActiveProjectTagCaseHook hook);
bool UpperCaseTagsForActiveDocument();

} // namespace language
