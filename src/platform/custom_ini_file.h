// Abstract INI file: string operations left to subclasses, typed reads and writes on top.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Days since 1899-12-30, the fraction being the time of day (the design's date-time unit).
using TDateTime = double;

class TCustomIniFile {
public:
    explicit TCustomIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    virtual ~TCustomIniFile() = default;
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const std::string& FileName() const { return fileName_; }

    virtual std::string ReadString(std::string_view section, std::string_view name,
                                   std::string_view def) = 0;
    virtual void WriteString(std::string_view section, std::string_view name,
                             std::string_view value) = 0;
    // Names of the section's values, in order.
    virtual void ReadSection(std::string_view section, std::vector<std::string>& strings) = 0;
    virtual void ReadSections(std::vector<std::string>& strings) = 0;
    // The section's lines as name=value.
    virtual void ReadSectionValues(std::string_view section, std::vector<std::string>& strings) = 0;
    virtual void EraseSection(std::string_view section) = 0;
    virtual void DeleteKey(std::string_view section, std::string_view name) = 0;
    virtual void UpdateFile() = 0;

    // Integers: decimal with an optional sign, or hexadecimal after "$" or "0x";
    // anything else (or a value outside 32 bits) reads as the default.
    int32_t ReadInteger(std::string_view section, std::string_view name, int32_t def);
    void WriteInteger(std::string_view section, std::string_view name, int32_t value);
    // The integer rule with 1 or 0 as default; any non-zero number is true. Written "1"/"0".
    bool ReadBool(std::string_view section, std::string_view name, bool def);
    void WriteBool(std::string_view section, std::string_view name, bool value);
    // Floats in the C form ("." as decimal point), shortest text that reads back exactly.
    double ReadFloat(std::string_view section, std::string_view name, double def);
    void WriteFloat(std::string_view section, std::string_view name, double value);
    // Dates as "yyyy-mm-dd", date-times as "yyyy-mm-dd hh:nn:ss" (a date alone also reads).
    TDateTime ReadDate(std::string_view section, std::string_view name, TDateTime def);
    void WriteDate(std::string_view section, std::string_view name, TDateTime value);
    TDateTime ReadDateTime(std::string_view section, std::string_view name, TDateTime def);
    void WriteDateTime(std::string_view section, std::string_view name, TDateTime value);

    // A section exists when it holds at least one line.
    virtual bool SectionExists(std::string_view section);
    virtual bool ValueExists(std::string_view section, std::string_view name);

private:
    std::string fileName_;
};

// The text forms above, for other stores that keep values as text.
bool ParseIniInteger(std::string_view text, int32_t& value);
bool ParseIniFloat(std::string_view text, double& value);
std::string FormatIniFloat(double value);
bool ParseIniDateTime(std::string_view text, TDateTime& value);
std::string FormatIniDate(TDateTime value);
std::string FormatIniDateTime(TDateTime value);

} // namespace platform
