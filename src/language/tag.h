// The tag object (TTag): one parsed start tag (name, prefix, ordered attributes) and the
// rules by which it is written back (letter case, HTML or XML form, script-string escape).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

struct TTagArgument {
    AnsiString Name;   // as written in the source
    AnsiString Value;  // without its quotes; empty for a value-less attribute
    bool NoValue = false;
    bool operator==(const TTagArgument&) const = default;
};

// What the tag asks of the subsystems above it (tag-set detection, the document list,
// the projects); installed at start-up. A missing hook answers "nothing known".
struct TagFormatHooks {
    // Name of the tag-definition set a text declares (DOCTYPE, root tag, namespace).
    std::function<AnsiString(std::string_view text)> tagSetNameOfText;
    // Whether a named set is an XML set; nullopt when no such set is known.
    std::function<std::optional<bool>(const AnsiString& setName)> isXmlSet;
    // Tag-definition set of an open document (the document list's answer).
    std::function<AnsiString(int documentIndex)> documentLanguage;
    // Tag-case setting of the project holding the document: 0 upper, 1 lower, other: none.
    std::function<int(int documentIndex)> projectTagCase;
    // The current document's index, -1 when none.
    std::function<int()> activeDocument;
};
void SetTagFormatHooks(TagFormatHooks hooks);

class TTag {
public:
    // Case modes.
    static constexpr uint8_t kUpper = 0, kLower = 1, kAsIs = 2;

    TTag();
    static TTag CreateFromText(std::string_view text);

    AnsiString Name;
    AnsiString Prefix;
    std::vector<TTagArgument> Arguments;
    uint8_t CaseMode = kLower;
    bool HtmlMode = false;
    uint8_t EscapeMode = 0;
    uint8_t UnescapeMode = 0;

    void SetCaseFromOptions(int documentIndex);
    void SetFormatForText(std::string_view text);
    void SetFormatForDocument(int documentIndex);
    void SetFormatForActiveDocument();
    void CopyFormatFrom(const TTag& other);
    static AnsiString ConvertCase(std::string_view text, uint8_t mode);

    int ArgumentCount() const { return static_cast<int>(Arguments.size()); }
    void GetArgument(int index, TTagArgument& out) const;
    int IndexOfArgument(std::string_view name, bool exact) const;
    void GetArgumentByName(std::string_view name, bool exact, TTagArgument& out) const;
    AnsiString GetArgumentValue(std::string_view name, bool exact) const;
    bool HasArgument(std::string_view name, bool exact) const { return IndexOfArgument(name, exact) >= 0; }
    void AddArgumentRecord(const TTagArgument& record) { Arguments.push_back(record); }
    void AddArgumentEx(std::string_view name, std::string_view value, bool noValue);
    void AddArgument(std::string_view name, std::string_view value) { AddArgumentEx(name, value, false); }
    void DeleteArgument(int index);
    void RemoveArgument(std::string_view name, bool exact);
    void ClearArguments() { Arguments.clear(); }
    void CopyArgumentsFrom(const TTag& other);
    AnsiString GetArgumentNames() const;

    void Parse(std::string_view text);
    AnsiString GetOpenTag() const;
    AnsiString GetCloseTag() const;
    AnsiString GetEmptyTag() const;
};

// The script-string escapings (modes 1 to 3) of a rendered tag; other modes leave it.
void EscapeTagForScriptString(uint8_t mode, AnsiString& text);

} // namespace language
