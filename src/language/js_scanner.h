// The JavaScript outline scanner (functions, control statements, var names, assignments)
// and the type calculator that resolves dotted expressions through the script-object
// sets, the script's variables and the document's forms. Both are line-based pattern
// matchers over comment-blanked text: bad script makes them find less, never fail.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"
#include "language/script_object_data.h"

namespace language {

using foundation::AnsiString;

struct TJsFunction {
    AnsiString Name;
    AnsiString Arguments;
    std::vector<AnsiString> Statements;
    std::vector<AnsiString> Variables;
};

class TJsScanner {
public:
    bool ScanStatements = false;
    bool ScanVariables = false;
    AnsiString FunctionName;
    std::vector<AnsiString> Statements;
    std::vector<AnsiString> Variables;
    std::vector<TJsFunction> Functions;
    std::vector<AnsiString> FunctionAssignments;
    std::vector<AnsiString> GlobalAssignments;
    bool Sorted = true;

    void Scan(std::string_view text);
};

AnsiString ExtractJsFunctionName(std::string_view declaration);
AnsiString ExtractJsFunctionArgs(std::string_view declaration);

// A form of the document with its controls (name and kind), as the caller knows them.
struct TScriptFormInfo {
    AnsiString Name;
    std::vector<std::pair<AnsiString, AnsiString>> Controls;
};

class TScriptTypeCalculator {
public:
    TMultipleScriptObjectData* ObjectSets = nullptr;  // not owned
    AnsiString ScriptText;
    AnsiString FunctionName;
    bool VariablesScanned = false;
    std::vector<AnsiString> FunctionAssignments;
    std::vector<AnsiString> GlobalAssignments;
    std::vector<TScriptFormInfo> Forms;

    AnsiString GetRootType();
    AnsiString ResolveType(std::string_view path);
    bool ResolveMemberInfo(std::string_view path, TScriptObjectPropertyInfo& info);

private:
    AnsiString RootItem(std::string_view name);
    AnsiString FirstPieceType(const AnsiString& piece, int depth);
    AnsiString Resolve(std::string_view path, int depth);
    const TScriptFormInfo* FindForm(const AnsiString& piece) const;
};

} // namespace language
