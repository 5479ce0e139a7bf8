// Sitemap files of a help project: the contents (.hhc) and the index (.hhk). The item
// models the two editors share, the exact text they write and the tolerant reader.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "foundation/ansi_string.h"

namespace htmlhelp {

using foundation::AnsiString;

inline constexpr std::string_view kUntitledName = "[bez_nazwy]";

// One entry of the contents tree.
struct TTOCItem {
    int Kind = 1;  // 0 category, 1 topic
    AnsiString Name = AnsiString(kUntitledName);
    AnsiString Local;
    AnsiString Url;
    AnsiString WindowName;
    AnsiString FrameName;
    int ImageNumber = 0;
};

struct TTocNode {
    TTOCItem Item;
    std::vector<TTocNode> Children;
};

// One keyword of the index tree with its links (title i belongs to link i).
struct TIDXItem {
    int Kind = 0;  // 0 keyword, 1 link node
    AnsiString Name = AnsiString(kUntitledName);
    AnsiString Url;
    AnsiString WindowName;
    AnsiString FrameName;
    std::vector<AnsiString> Locals;
    std::vector<AnsiString> Titles;
};

struct TIdxNode {
    TIDXItem Item;
    std::vector<TIdxNode> Children;  // sub-keywords; link nodes are Item.Locals
};

// A Local that links the contents of another compiled help file.
bool IsMergeReference(std::string_view local);

// The window-style entries of a contents file: which value each sets and its bit.
struct TSitemapStyleEntry {
    const char* Caption;
    bool Extended;  // "ExWindow Styles" rather than "Window Styles"
    std::uint32_t Bit;
};
const std::array<TSitemapStyleEntry, 13>& SitemapStyleEntries();

inline constexpr std::uint32_t kNoColour = 0x1FFFFFFF;

struct TSiteProperties {
    AnsiString DefaultWindow;
    AnsiString DefaultFrame;
    AnsiString Font;
    AnsiString Charset = "001,  DEFAULT";
    // Contents only.
    bool FolderIcons = false;
    std::uint32_t ItemColour = kNoColour;
    std::uint32_t BackgroundColour = kNoColour;
    std::array<bool, 13> WindowStyles = {true, true, true, true, true};

    std::uint32_t WindowStylesValue() const;
    std::uint32_t ExWindowStylesValue() const;
    void SetWindowStyleChecks(std::string_view value);
    void SetExWindowStyleChecks(std::string_view value);
};

// Writing: each text ends every line with CR LF.
AnsiString BuildTocPropertiesText(const TSiteProperties& properties);
AnsiString BuildIdxPropertiesText(const TSiteProperties& properties);
// mode 1: the sitemap entries of the file; mode 0: plain HTML links for an exported page.
AnsiString BuildTocListText(const std::vector<TTocNode>& nodes, int mode);
AnsiString BuildIdxListText(const std::vector<TIdxNode>& nodes);
// The whole file text.
AnsiString BuildContentsFileText(const TSiteProperties& properties, const std::vector<TTocNode>& nodes);
AnsiString BuildIndexFileText(const TSiteProperties& properties, const std::vector<TIdxNode>& nodes);

// Reading.
// The sitemap tags of a text, one per line (ul, li, object and param, opening and closing).
std::vector<AnsiString> ExtractSitemapTags(std::string_view text);
std::vector<AnsiString> SplitParamTokens(std::string_view line);
// Name (lower case) and value of a param line's tokens; empty when absent.
void ParseParamTokens(const std::vector<AnsiString>& tokens, AnsiString& name, AnsiString& value);
void ReadSiteProperties(const std::vector<AnsiString>& lines, TSiteProperties& properties, bool contents);
// Lists nested deeper than this are refused (foundation::Error): the trees are recursive,
// and a damaged file must not exhaust the stack.
inline constexpr int kMaxSitemapDepth = 1000;
std::vector<TTocNode> BuildTocTree(const std::vector<AnsiString>& lines);
std::vector<TIdxNode> BuildIdxTree(const std::vector<AnsiString>& lines);

// Parses a sitemap text into fresh properties and a tree; false (both untouched) when
// the text is empty or holds no sitemap tag. Raises foundation::Error for lists nested
// deeper than kMaxSitemapDepth.
bool ParseContentsText(std::string_view text, TSiteProperties& properties, std::vector<TTocNode>& nodes);
bool ParseIndexText(std::string_view text, TSiteProperties& properties, std::vector<TIdxNode>& nodes);

// The messages of a file that gives nothing to read.
AnsiString EmptyContentsMessage(std::string_view fileName);
AnsiString EmptyIndexMessage(std::string_view fileName);

} // namespace htmlhelp
