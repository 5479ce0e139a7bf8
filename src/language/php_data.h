// PHP language data: function groups, functions, constants and predefined variables of
// PHP.ldf, and the captions of the function groups.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {
class TMyMemIniFile;
}

namespace language {

using foundation::AnsiString;

struct TPhpDataFunctionInfo {
    AnsiString Arguments;
    AnsiString ReturnType;
    AnsiString Description;
    AnsiString Group;
    bool operator==(const TPhpDataFunctionInfo&) const = default;
};

class TPhpData {
public:
    TPhpData();
    ~TPhpData();
    TPhpData(const TPhpData&) = delete;
    TPhpData& operator=(const TPhpData&) = delete;

    static AnsiString GetVariableSectionName(int kind);
    void GetVariableNames(int kind, std::vector<AnsiString>& list);
    void GetVariableNamesOfType(int kind, std::vector<AnsiString>& list, std::string_view typeWord);
    void GetVariableEntries(int kind, std::vector<AnsiString>& list);
    void SetVariableEntries(int kind, const std::vector<AnsiString>& list);
    AnsiString FindVariable(std::string_view name);
    void GetFunctionGroups(std::vector<AnsiString>& list);
    static AnsiString GetGroupCaption(std::string_view id);
    static AnsiString GetGroupByCaption(std::string_view caption);
    void GetFunctionNames(std::string_view group, bool php3Only, std::vector<AnsiString>& list);
    void GetFunctionsFiltered(std::string_view group, bool php3Only, bool withTypes, std::string_view typeWord,
                              std::vector<AnsiString>& list);
    bool FindFunction(std::string_view name, TPhpDataFunctionInfo& info);
    // The function as one group holds it; false when the group has no such function.
    bool ReadFunction(std::string_view group, std::string_view name, TPhpDataFunctionInfo& info);
    void AddFunctionGroup(std::string_view id);
    void DeleteFunctionGroup(std::string_view id);
    void WriteFunction(std::string_view group, std::string_view name, const TPhpDataFunctionInfo& info);
    void DeleteFunction(std::string_view group, std::string_view name);
    void Save();
    // Another value after every change of the data; no two data ever hold the same one, so
    // what is made of the data can be kept while it stands.
    uint64_t Revision() const { return revision_; }

    static AnsiString DefinitionFileName();

private:
    void Changed();

    std::unique_ptr<foundation::TMyMemIniFile> ldf_;
    uint64_t revision_ = 0;
};

} // namespace language
