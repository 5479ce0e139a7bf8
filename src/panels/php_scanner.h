// The PHP outline scanner: constants, includes, global variables, classes with their
// parents, functions, object creations and the control-statement outline, found by
// pattern search over a prepared copy of the code. Members of classes and functions are
// scanned the first time they are asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace panels {

using foundation::AnsiString;

struct TPhpClassField {
    AnsiString Name;  // with its "$"
    int Repeats = 0;
    uint8_t Visibility = 0;  // 0 public or not given, 1 private, 2 protected
};

struct TPhpClassVariable {
    AnsiString Variable;
    AnsiString ClassName;
};

class TPhpScanner;

class TPhpFunction {
public:
    AnsiString Body;     // after "function" through the closing brace, strings blanked
    AnsiString RawBody;  // the same range with strings kept
    TPhpScanner* Scanner = nullptr;
    AnsiString Name;
    AnsiString Parameters;
    uint8_t Visibility = 0;

    const std::vector<std::unique_ptr<TPhpFunction>>& GetInnerFunctions();
    const std::vector<TPhpClassField>& GetVariables();
    const std::vector<TPhpClassVariable>& GetObjectCreations();
    const std::vector<AnsiString>& GetOutline();

private:
    bool innerMade_ = false, membersMade_ = false;
    std::vector<std::unique_ptr<TPhpFunction>> InnerFunctions;
    std::vector<TPhpClassField> Variables;
    std::vector<TPhpClassVariable> ObjectCreations;
    std::vector<AnsiString> Outline;
    void MakeMembers();
};

class TPhpClass {
public:
    AnsiString Body, FullBody, RawBody;
    TPhpScanner* Scanner = nullptr;
    AnsiString Name, Extends, Implements;

    const std::vector<std::unique_ptr<TPhpFunction>>& GetMethods();
    const std::vector<TPhpClassField>& GetFields();
    const std::vector<TPhpClassField>& GetInheritedFields();
    const std::vector<TPhpFunction*>& GetInheritedMethods();
    int IndexOfField(std::string_view name);
    TPhpFunction* FindMethod(std::string_view name);
    TPhpFunction* FindMethodByPath(const std::vector<AnsiString>& names);

private:
    bool methodsMade_ = false, fieldsMade_ = false, inheritedFieldsMade_ = false, inheritedMethodsMade_ = false;
    std::vector<std::unique_ptr<TPhpFunction>> Methods;
    std::vector<TPhpClassField> Fields;
    std::vector<TPhpClassField> InheritedFields;
    std::vector<TPhpFunction*> InheritedMethods;
};

class TPhpScanner {
public:
    std::vector<AnsiString> Defines;
    std::vector<AnsiString> Includes;
    std::vector<TPhpClassField> Variables;
    std::vector<std::unique_ptr<TPhpClass>> Classes;
    std::vector<std::unique_ptr<TPhpFunction>> Functions;
    std::vector<TPhpClassVariable> ObjectCreations;
    std::vector<AnsiString> Outline;
    bool FollowIncludes = false;
    AnsiString CurrentFile;
    // Bounds of include following: only files inside this folder (empty: any folder), and
    // at most so many files and bytes read by this scanner (0: no bound). Past a bound the
    // remaining includes are passed over in silence.
    AnsiString IncludeRoot;
    int MaxIncludeFiles = 0;
    int64_t MaxIncludeBytes = 0;
    int IncludedFiles = 0;
    int64_t IncludedBytes = 0;
    bool Sorted = true;

    void ScanText(std::string_view text);
    // One path a line: files are scanned, folders give their document files (the
    // document filter), other lines are skipped.
    void ScanFiles(std::string_view paths);

    TPhpClass* FindClass(std::string_view name) const;
    TPhpFunction* FindFunction(std::string_view name) const;
    TPhpFunction* FindFunctionByPath(const std::vector<AnsiString>& names) const;
    static AnsiString CreatedClassOf(std::string_view name, const std::vector<TPhpClassVariable>& list);
};

// The prepared code: outside PHP blocks blanked, CR LF as CR, comments blanked, then every
// CR and tab a blank; one character per character of the CR-normalised text.
AnsiString PreparePhpCode(std::string_view text);
// An include statement's target as written ("include('a.php')" gives a.php).
AnsiString IncludeTarget(std::string_view statement);
// The pieces the scanner and the finder share.
void CollectPhpFunctions(AnsiString& code, AnsiString& raw, std::vector<std::unique_ptr<TPhpFunction>>& list,
                         TPhpScanner* scanner);
void CollectPhpOutline(std::string_view code, std::string_view raw, std::vector<AnsiString>& list);
void CollectPhpVariables(std::string_view code, std::vector<TPhpClassField>& list);

} // namespace panels
