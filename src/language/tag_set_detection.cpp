// Tag-set detection of a document text and the upper-case queries of sets.
#include "language/tag_set_detection.h"

#include "foundation/global_options.h"
#include "language/lang_text.h"
#include "language/tag_data_factory.h"
#include "language/tag_text_hook.h"

namespace language {

namespace {
ActiveProjectTagCaseHook& ProjectHook() {
    static ActiveProjectTagCaseHook hook;
    return hook;
}

// The name of a start tag ("<svg ...>" gives svg).
AnsiString TagName(std::string_view tag) {
    // Starts behind the "<". The casts keep bytes above 127 from turning negative and passing for
    // blanks. "<br/>" gives br.
    size_t i = 1;
    while (i < tag.size() && static_cast<unsigned char>(tag[i]) <= ' ') ++i;
    const size_t from = i;
    while (i < tag.size() && static_cast<unsigned char>(tag[i]) > ' ' && tag[i] != '>' && tag[i] != '/') ++i;
    return AnsiString(tag.substr(from, i - from));
}
} // namespace

AnsiString GetDocumentTagSetName(std::string_view text) {
    TTagDataFactory& factory = TagDataFactory();
    // 1. DOCTYPE.
    const size_t doctype = FindText(text, "<!DOCTYPE");
    if (doctype != std::string_view::npos) {
        // "<!DOCTYPE" has nine characters and one blank follows, so "<!DOCTYPE html>" leaves
        // "html". In "<!DOCTYPE>" this start lies past the ">", and the test below keeps gt - from
        // from wrapping round.
        const size_t from = doctype + 10;
        const size_t gt = text.find('>', doctype);
        if (gt != std::string_view::npos && from <= gt) {
            const std::string_view decl = text.substr(from, gt - from);
            if (SameText(decl, "html")) return "HTML 5";
            // The first text in double quotes is looked up as the public identifier. When no set
            // lists it, the search goes on with the root element.
            const size_t q1 = decl.find('"');
            const size_t q2 = q1 == std::string_view::npos ? q1 : decl.find('"', q1 + 1);
            if (q2 != std::string_view::npos) {
                AnsiString set = factory.FindTagSetByDoctype(decl.substr(q1 + 1, q2 - q1 - 1));
                if (!set.empty()) return set;
            }
        }
    }
    // 2. and 3. The first element: its name, then its namespace.
    size_t lt = text.find('<');
    // Steps over each "<" that opens a declaration, comment, processing instruction or server
    // block, judged by the character after it.
    while (lt != std::string_view::npos && lt + 1 < text.size() &&
           (text[lt + 1] == '?' || text[lt + 1] == '!' || text[lt + 1] == '%' || text[lt + 1] == '#'))
        lt = text.find('<', lt + 1);
    if (lt == std::string_view::npos || lt + 1 >= text.size()) return "";
    const size_t gt = text.find('>', lt);
    if (gt == std::string_view::npos) return "";
    const std::string_view tag = text.substr(lt, gt - lt + 1);
    AnsiString set = factory.FindTagSetByRootTag(TagName(tag));
    if (!set.empty()) return set;
    if (ContainsText(tag, "xmlns")) {
        // The first plain xmlns decides, even when no set has its namespace. Prefixed ones such as
        // xmlns:xlink do not count.
        for (const ParsedTagAttribute& a : ParseTagAttributes(tag))
            if (a.Name == "xmlns") return factory.FindTagSetByNamespace(a.Value);
    }
    return "";
}

bool UpperCaseTagsByOption() { return !foundation::TagsLowerCase; }

void SetActiveProjectTagCaseHook(ActiveProjectTagCaseHook hook) { ProjectHook() = std::move(hook); }

bool UpperCaseTagsForActiveDocument() {
    // A hook answer of 0 gives true and 1 gives false; with -1, or no hook installed, the global
    // option decides.
    const int projectCase = ProjectHook() ? ProjectHook()() : -1;
    if (projectCase != -1) return projectCase == 0;
    return UpperCaseTagsByOption();
}

} // namespace language
