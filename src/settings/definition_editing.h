// Logic behind the definition editors' forms (TBrowserSupport, TCssValueList): browser-support
// texts, the CSS value list and units with their groups, the script editor's member names and
// global objects.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {
class TScriptObjectData;
}

namespace settings {

using foundation::AnsiString;

// ---- browser support

enum class TSupportChoice { None, Full, Partial };

struct TBrowserCompatRow {
    const char* Caption;
    const char* Code;  // lower case
};
// The rows in screen order.
const std::vector<TBrowserCompatRow>& BrowserRows();
// The order in which the entries are written.
const std::vector<const char*>& BrowserWriteOrder();

struct TBrowserSupport {
    std::map<AnsiString, TSupportChoice> Choices;  // by code in upper case, known rows only
    std::map<AnsiString, AnsiString> Comments;     // by code in upper case, any code
};
TBrowserSupport ParseSupportText(std::string_view text);
AnsiString BuildSupportText(const TBrowserSupport& support);

// ---- CSS values

struct TCssGroup {
    const char* Caption;
    const char* Code;
};
const std::vector<TCssGroup>& CssGroups();
// Index into CssGroups of a code (letter case ignored); -1 for none.
int CssGroupIndex(std::string_view code);

enum class TCssUrlKind { None, Image, Sound, Any };
struct TCssValueList {
    TCssUrlKind Url = TCssUrlKind::None;
    bool String = false;
    bool FontFamily = false;
    bool Color = false;
    bool Number = false;
    std::vector<AnsiString> Keywords;
    // Kinds in angle brackets that the boxes do not show; written back as read.
    std::vector<AnsiString> OtherKinds;
};
TCssValueList SplitCssValues(std::string_view values);
AnsiString JoinCssValues(const TCssValueList& list);
// The seven units in their order ("INTEGER" ... "FREQUENCY").
const std::vector<const char*>& CssUnits();
std::vector<bool> SplitCssUnits(std::string_view units);
AnsiString JoinCssUnits(const std::vector<bool>& ticked);

// ---- script definitions

// A member as listed: a collection ("type of item" set) gets "[]" after its name.
AnsiString ListedMemberName(std::string_view name, bool collection);
// The name a listed member is looked up under first ("[]" removed unless that is all).
AnsiString MemberLookupName(std::string_view listed);
// Supported versions as the member dialog shows them (commas) and as stored (lines).
AnsiString VersionLinesToCommas(std::string_view lines);
AnsiString VersionCommasToLines(std::string_view commas);
// Stores the global objects edited in the dialog; rows that the language-version filter
// kept out of the dialog stay in the file.
void StoreRootRows(language::TScriptObjectData& data, const std::vector<AnsiString>& shown,
                   const std::vector<AnsiString>& edited);

} // namespace settings
