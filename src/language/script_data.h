// Script-language globals: the global functions and properties of one client script
// language, from <name>.ldf with translations in <name>.lang.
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

struct TScriptDataGlobalInfo {
    uint8_t Kind = 0;  // 0 function, 1 property
    AnsiString Arguments;
    AnsiString Description;
    AnsiString Type;
    AnsiString Support;
    bool operator==(const TScriptDataGlobalInfo&) const = default;
};

class TScriptData {
public:
    explicit TScriptData(const AnsiString& setName);
    ~TScriptData();
    TScriptData(const TScriptData&) = delete;
    TScriptData& operator=(const TScriptData&) = delete;

    bool Loaded() const { return loaded_; }
    const AnsiString& SetName() const { return name_; }
    void GetGlobalNames(std::vector<AnsiString>& nonFunctions, std::vector<AnsiString>& functions);
    bool ReadGlobal(std::string_view name, TScriptDataGlobalInfo& info);
    // Changes the definition file in memory and saves the translation file at once.
    void WriteGlobal(std::string_view name, const TScriptDataGlobalInfo& info);
    void DeleteGlobal(std::string_view name);
    void Save();

    static AnsiString DefinitionFileName(const AnsiString& setName);
    static AnsiString TranslationFileName(const AnsiString& setName);

private:
    std::unique_ptr<foundation::TMyMemIniFile> ldf_;
    std::unique_ptr<foundation::TMyMemIniFile> lang_;
    AnsiString name_;
    bool loaded_ = false;
};

} // namespace language
