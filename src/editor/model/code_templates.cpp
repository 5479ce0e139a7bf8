// Code templates: set registry, built-in tables and the prefix lookup.
#include "editor/model/code_templates.h"

#include <algorithm>

#include "foundation/str_search.h"

namespace editor {

namespace {

// Turns tables of raw snippets into template collections and finds the templates that fit what has
// been typed. Loading splits each snippet into lines; lookup compares names without regard to
// letter case and yields collection indexes, which ListTemplates pairs with display text. When
// nothing fits, the whole collection is offered.
bool StartsWithNoCase(const std::string& name, const std::string& prefix) {
    if (prefix.size() > name.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (!foundation::SameCharIgnoreCase(name[i], prefix[i])) return false;
    return true;
}

std::vector<std::string> SplitCode(const char* code) {
    std::vector<std::string> lines;
    std::string current;
    const std::string text = code ? code : "";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(current);
            current.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            current += c;
        }
    }
    // A final line break adds no extra line, so "a\n" gives one line. Null or empty code still
    // gives a single empty line.
    if (!current.empty() || lines.empty()) lines.push_back(current);
    return lines;
}

} // namespace

std::vector<TCodeTemplateSet>& CodeTemplateSets() {
    // No built-in language sets: the program never selects one.
    static std::vector<TCodeTemplateSet> sets{{"None", {}}, {"Custom", {}}};
    return sets;
}

// The pointer refers into the registry's vector, so adding a set can invalidate it. The language
// name must match in letter case.
const TCodeTemplateSet* FindCodeTemplateSet(const std::string& lang) {
    for (const TCodeTemplateSet& s : CodeTemplateSets())
        if (s.Lang == lang) return &s;
    return nullptr;
}

void LoadBuiltInTemplates(TMemoCodeTemplates& collection, const std::vector<TCodeTemplateRecord>& table) {
    collection.clear();
    for (const TCodeTemplateRecord& r : table)
        collection.push_back({r.Name ? r.Name : "", r.Description ? r.Description : "", SplitCode(r.Code)});
}

std::string TemplateEntryText(const TMemoCodeTemplate& t) {
    return t.Description + "|~" + t.Name + "~";
}

void FindTemplates(const TMemoCodeTemplates& collection, std::vector<int>& list,
                   const std::string& typed, bool& exact) {
    list.clear();
    exact = false;
    const int n = static_cast<int>(collection.size());
    auto all = [&] {
        for (int i = 0; i < n; ++i) list.push_back(i);
    };
    if (typed.empty()) {
        all();
        return;
    }
    for (int i = 0; i < n; ++i) {
        const std::string& name = collection[static_cast<size_t>(i)].Name;
        if (!StartsWithNoCase(name, typed)) continue;
        // Only the first fitting name, in collection order, is tested for an exact match. Typing
        // "for" against "for", "ford" lists just index 0; against "ford", "for" it lists both and
        // leaves exact false.
        if (name.size() == typed.size()) {
            list.push_back(i);
            exact = true;
            return;
        }
        for (int j = 0; j < n; ++j)
            if (StartsWithNoCase(collection[static_cast<size_t>(j)].Name, typed)) list.push_back(j);
        return;
    }
    all();
}

int ListTemplates(const TMemoCodeTemplates& collection, std::vector<TemplateEntry>& strings,
                  const std::string& typed) {
    strings.clear();
    std::vector<int> found;
    bool exact = false;
    FindTemplates(collection, found, typed, exact);
    // The index stays the position in the collection, which differs from the entry's place in a
    // filtered list.
    for (int i : found) strings.push_back({TemplateEntryText(collection[static_cast<size_t>(i)]), i});
    return exact ? 0 : -1;
}

} // namespace editor
