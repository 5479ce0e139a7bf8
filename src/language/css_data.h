// CSS property data: CSS.ldf with its CSS.lang translations, and the two address tables
// (W3C drafts and the reference site) of CSS properties.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace foundation {
class TMyMemIniFile;
}

namespace language {

using foundation::AnsiString;

struct TCssProperty {
    AnsiString Name;
    AnsiString Values;       // "|"-separated
    AnsiString NumberUnits;  // "|"-separated
    AnsiString Description;
    bool OwnDescription = false;
    AnsiString DocsFile;
    bool Inherit = false;
    bool Multiple = false;
    bool Shorthand = false;
    AnsiString ShorthandProperties;
    bool Css1 = false, Css2 = false, Css21 = false, Css3 = false, CssMobile1 = false, CssTv1 = false;
    AnsiString Support;
    bool operator==(const TCssProperty&) const = default;
};

class TCSSData {
public:
    TCSSData();
    ~TCSSData();
    TCSSData(const TCSSData&) = delete;
    TCSSData& operator=(const TCSSData&) = delete;

    bool Loaded() const { return loaded_; }
    void GetPropertyNames(std::vector<AnsiString>& list);
    void GetPropertyGroups(std::vector<AnsiString>& list);
    AnsiString GetPropertyGroup(std::string_view name);
    bool ReadProperty(std::string_view name, TCssProperty& prop);
    // Raises the INI file's error for a text the file cannot hold (nothing half-written
    // reaches the disk: changes stay in memory until Save).
    void WriteProperty(std::string_view name, std::string_view group, const TCssProperty& prop);
    static void ClearProperty(TCssProperty& prop);
    bool AddProperty(std::string_view name);
    bool DeleteProperty(std::string_view name);
    bool RenameProperty(std::string_view oldName, std::string_view newName);
    void Save();
    AnsiString ReadTranslatedDescription(std::string_view name);

    static AnsiString DefinitionFileName();
    static AnsiString TranslationFileName();

private:
    std::unique_ptr<foundation::TMyMemIniFile> ldf_;
    std::unique_ptr<foundation::TMyMemIniFile> lang_;
    bool loaded_ = false;
};

// Host names of the address tables (configuration of this build).
inline constexpr const char* kCssDraftsHost = "drafts.csswg.org";
inline constexpr const char* kFxDraftsHost = "drafts.fxtf.org";
inline constexpr const char* kW3TrHost = "www.w3.org";
inline constexpr const char* kCssReferenceHost = "www.w3schools.com";

AnsiString GetCssStandardUrl(std::string_view property);       // empty when unknown
AnsiString GetCssReferenceUrl(std::string_view property);  // the reference folder when unknown

} // namespace language

namespace language {
size_t CssStandardTableSize();
size_t CssReferenceTableSize();
} // namespace language
