// Code templates of the text model: the named snippets, the registry of template sets
// and the lookup that feeds the editor's template list.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace editor {

struct TMemoCodeTemplate {
    std::string Name;
    std::string Description;
    std::vector<std::string> Code;
};

using TMemoCodeTemplates = std::vector<TMemoCodeTemplate>;

// One record of a built-in table: Code is text with line breaks.
struct TCodeTemplateRecord {
    const char* Name;
    const char* Description;
    const char* Code;
};

// An entry of the editor's template list: its text and the template's index.
struct TemplateEntry {
    std::string Text;
    int Index = -1;
    bool operator==(const TemplateEntry&) const = default;
};

// A registered template set: "CodeTemplates.Lang" and "CodeTemplates.Proc".
struct TCodeTemplateSet {
    std::string Lang;
    std::function<void(TMemoCodeTemplates&)> Proc;  // empty: the set keeps the collection
};

// The registered sets, in order ("None" and "Custom" first).
std::vector<TCodeTemplateSet>& CodeTemplateSets();
const TCodeTemplateSet* FindCodeTemplateSet(const std::string& lang);

// Empties the collection and adds the table's records in order.
void LoadBuiltInTemplates(TMemoCodeTemplates& collection, const std::vector<TCodeTemplateRecord>& table);

// Description, "|", then the name between the list's emphasis marks "~".
std::string TemplateEntryText(const TMemoCodeTemplate& t);

// The templates matching a typed prefix (letter case ignored), as indexes.
void FindTemplates(const TMemoCodeTemplates& collection, std::vector<int>& list,
                   const std::string& typed, bool& exact);
// Fills strings with entries; 0 for an exact match (one entry), else -1.
int ListTemplates(const TMemoCodeTemplates& collection, std::vector<TemplateEntry>& strings,
                  const std::string& typed);

} // namespace editor
