// The help project file (.hhp): options, window definitions and the five line lists,
// the exact text written for the help compiler and the tolerant reader.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

// The 79 language entries ("0x415 Polish", ...), in the order the editors show them.
const std::vector<AnsiString>& HelpLanguageList();
// The 21 character-set entries ("238,  EASTEUROPE", ...); the first three characters
// of an entry are the code that is written.
const std::vector<AnsiString>& HelpCharsetList();
inline constexpr std::string_view kDefaultCharset = "001,  DEFAULT";
// The entry whose code equals `code`; kDefaultCharset when none has it.
AnsiString FindCharsetEntry(int code);

// Upper-case hexadecimal with "0x" and at least two digits (0 gives "0x00").
AnsiString HexText(std::uint32_t value);

// Toolbar button bits of a window (what the editor stores) and the value each one
// adds to the written number.
struct TBitMapping {
    std::uint32_t bit;
    std::uint32_t written;
};
const std::vector<TBitMapping>& WindowButtonBits();
const std::vector<TBitMapping>& WindowStyleBits();
const std::vector<TBitMapping>& WindowExStyleBits();

class THHWindowSettings {
public:
    explicit THHWindowSettings(AnsiString name) : Name(std::move(name)) {}

    AnsiString Name;
    AnsiString Caption;
    std::int32_t Left = 200;
    std::int32_t Top = 200;
    std::int32_t Width = 500;
    std::int32_t Height = 400;
    bool RememberPosition = true;
    bool NavPaneOn = true;
    std::int32_t NavPaneWidth = 150;
    bool NavPaneClosed = false;
    bool AutoSync = true;
    bool AutoHideShow = false;
    std::uint8_t TabPosition = 0;
    bool HideToolbar = false;
    bool HideToolbarText = false;
    std::uint8_t DefaultTab = 0;
    bool SearchTab = true;
    bool AdvancedSearch = true;
    bool FavoritesTab = false;
    std::uint32_t Buttons = 0xE3;
    AnsiString Jump1Url;
    AnsiString Jump1Text;
    AnsiString Jump2Url;
    AnsiString Jump2Text;
    AnsiString DefaultTopic;
    AnsiString HomeUrl;
    AnsiString IndexUrl;
    AnsiString TocUrl;
    std::uint16_t ExStyle = 0;
    std::uint16_t Style = 0;

    void SetRect(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height);
    void SetNavPane(bool on, std::int32_t width, bool closed, bool autoSync, bool autoHideShow,
                    std::uint8_t tabPosition, bool hideToolbar, bool hideToolbarText,
                    std::uint8_t defaultTab, bool searchTab, bool advancedSearch, bool favoritesTab);

    std::uint32_t NavPaneStyleValue() const;
    std::uint32_t ButtonsValue() const;
    std::uint32_t StyleValue() const;
    std::uint32_t ExStyleValue() const;
    AnsiString NavPaneStyleText() const { return HexText(NavPaneStyleValue()); }
    AnsiString ButtonsText() const { return HexText(ButtonsValue()); }
    AnsiString StyleText() const { return HexText(StyleValue()); }
    AnsiString ExStyleText() const { return HexText(ExStyleValue()); }

    // The value of the window's [WINDOWS] line (after its name and "=").
    AnsiString DefinitionText() const;
    // Fills the window from the value of a [WINDOWS] line.
    void ReadDefinition(std::string_view line);
};

class THHWindowsList {
public:
    // Raised after every Add and Delete.
    std::function<void(THHWindowsList&)> OnChange;

    int Add(const AnsiString& name);
    void AddFromDefinition(const AnsiString& name, std::string_view line);
    bool Delete(const AnsiString& name);
    int IndexOf(std::string_view name) const;
    void Clear() { windows_.clear(); }
    void ClearFileFields();
    AnsiString GetNamesText() const;

    int Count() const { return static_cast<int>(windows_.size()); }
    THHWindowSettings& operator[](int index) { return *windows_.at(index); }
    const THHWindowSettings& operator[](int index) const { return *windows_.at(index); }

    // Cuts a window line into fields at commas outside quotes and brackets; each field
    // loses its surrounding double quotes.
    static std::vector<AnsiString> SplitFields(std::string_view line);

private:
    std::vector<std::unique_ptr<THHWindowSettings>> windows_;
};

enum class THHCompatibility { V10, V11OrLater };

struct THHProject {
    THHCompatibility Compatibility = THHCompatibility::V11OrLater;
    AnsiString CompiledFile;
    AnsiString Language = "0x415 Polish";
    AnsiString Title;
    AnsiString DefaultTopic;
    AnsiString DefaultWindow;  // a window's name; empty for none
    AnsiString Font;
    AnsiString Charset = AnsiString(kDefaultCharset);
    AnsiString ErrorLogFile;
    AnsiString ContentsFile;
    AnsiString IndexFile;
    bool AutoContents = false;
    int AutoContentsLevel = 9;
    bool KeywordsFromFiles = false;
    bool Flat = false;
    bool EnhancedDecompilation = false;
    bool FullTextSearch = true;
    AnsiString StopListFile;
    bool BinaryIndex = true;
    bool BinaryContents = false;

    THHWindowsList Windows;

    std::vector<AnsiString> Files;
    std::vector<AnsiString> Aliases;
    std::vector<AnsiString> Map;
    std::vector<AnsiString> TextPopups;
    std::vector<AnsiString> MergeFiles;

    // What this program does not know is kept and written back as read: option
    // lines in [OPTIONS] and whole sections.
    std::vector<AnsiString> OtherOptionLines;
    struct OtherSection {
        AnsiString Header;
        std::vector<AnsiString> Lines;
    };
    std::vector<OtherSection> OtherSections;
};

// The "Default font" value of the options, or empty when none is written.
AnsiString DefaultFontValue(const THHProject& project);

// The whole file text (CR LF line ends); empty when the project folder does not exist.
AnsiString BuildProjectText(const THHProject& project, const AnsiString& projectFolder);
// Parses a project text into a fresh project.
THHProject ParseProjectText(std::string_view text);
// Reads a project file; false (project untouched) when the file does not exist.
// A file that exists but cannot be read raises foundation::Error.
bool LoadProject(const AnsiString& path, THHProject& project);
// Writes the project text into its file (atomically); raises on failure.
void SaveProject(const THHProject& project, const AnsiString& path);

// One value of a project file read as an INI file (names without regard to letter
// case); empty when absent or when the file cannot be read.
AnsiString ReadProjectOption(const AnsiString& projectPath, std::string_view section,
                             std::string_view key);

} // namespace htmlhelp
