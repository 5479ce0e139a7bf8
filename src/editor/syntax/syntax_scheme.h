// Syntax scheme data model: blocks with their token rules, keyword sets, attributes, and the
// scheme-wide preparation (lookup lists, symbol set) that the line tokenizer relies on.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/line_colouring.h"
#include "foundation/ansi_string.h"

namespace editor {

using foundation::AnsiString;

// Colours are $00BBGGRR; system colours are $FF0000nn (negative as int32).
using TColor = std::int32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;
inline constexpr TColor SystemColor(int index) { return static_cast<TColor>(0xFF000000u | unsigned(index)); }
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowText = SystemColor(8);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;
enum class TFontPitch { fpDefault, fpVariable, fpFixed };

inline constexpr int DEFAULT_CHARSET = 1;

// A font as schemes store it; painting turns it into a real font.
struct TFont {
    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    int Height = -13;  // pixels, negative: a character height (10 points at 96 dpi)
    AnsiString Name = "Courier New";
    TFontPitch Pitch = TFontPitch::fpDefault;
    TFontStyles Style = 0;

    int Size() const;  // points at 96 dpi, rounded
    void SetSize(int points);
    bool operator==(const TFont&) const = default;
};

// A set of byte values.
using TCharSet = std::bitset<256>;
TCharSet CharSetOf(std::string_view members);
TCharSet DefaultFirstIdentChars();
TCharSet DefaultOtherIdentChars();

// Token items. Order inside every list matters: the first match wins.
struct TToken {
    int FontID = -1;
    bool UseToken = true;
    bool operator==(const TToken&) const = default;
};
struct TLineToken : TToken {
    AnsiString LeftDelimiter;
    bool operator==(const TLineToken&) const = default;
};
struct TBlockToken : TLineToken {
    AnsiString RightDelimiter;
    // A multi-line string whose left delimiter is followed by a label (bare or in quotes)
    // and that ends at the first line starting, after blanks, with that label.
    bool ClosedByLabel = false;
    bool operator==(const TBlockToken&) const = default;
};
struct TKeywordSet : TToken {
    AnsiString Name;
    AnsiString Keywords;  // separated by commas or blanks; double quotes group
    bool operator==(const TKeywordSet&) const = default;
};
struct TKeywordSetEx : TKeywordSet {
    AnsiString Tokens;  // blank-separated token kinds, one per word
    bool Partial = false;
    bool operator==(const TKeywordSetEx&) const = default;
};
// A pair that opens a block inside its parent and closes it again.
struct TDelimiters {
    AnsiString LeftDelimiter;
    AnsiString RightDelimiter;
    bool DelimitersArePartOfBlock = false;
    bool UseToken = true;
    bool operator==(const TDelimiters&) const = default;
};

using TLineTokenList = std::vector<TLineToken>;
using TBlockTokenList = std::vector<TBlockToken>;
using TKeywordSetList = std::vector<TKeywordSet>;
using TKeywordSetExList = std::vector<TKeywordSetEx>;
using TDelimitersList = std::vector<TDelimiters>;

// One attribute: the byte value written per character, and how it looks.
struct TAttrItem {
    int FontID = -1;
    AnsiString GlobalAttrID;
    int BlockID = 0;
    TFont Font;
    TColor BackColor = clWindow;
    bool UseDefFont = true;
    bool UseDefBack = true;

    // Filled by ApplyFonts; not stored.
    TFont UsedFont;
    TColor UsedBackColor = clWindow;

    bool SameStored(const TAttrItem& other) const;
};

// The scheme's attribute table as stored. Invariant: none (numbers may repeat; the first
// attribute carrying a number is the one found).
class TFontList {
public:
    // A new attribute with the first free number.
    TAttrItem& Add();
    int GetFreeFontID() const;  // 12 always counts as used; -1 when none is free
    const TAttrItem* FindByFontID(int fontId) const;
    TAttrItem* FindByFontID(int fontId);

    int Count() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }
    TAttrItem& operator[](int i) { return items_[static_cast<std::size_t>(i)]; }
    const TAttrItem& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    void Clear() { items_.clear(); }
    void Delete(int i) { items_.erase(items_.begin() + i); }

private:
    std::vector<TAttrItem> items_;
};

// Entry of a lookup list: the item's text and its index in its collection.
struct TLookupEntry {
    AnsiString Text;
    int Index = 0;
};
// A delimiter pair of a child block, as seen from the parent that it opens in.
struct TOpener {
    AnsiString Text;
    int BlockIndex = 0;  // position of the child in SyntaxBlocks
    int DelimIndex = 0;  // index of the pair in the child's BlockDelimiters
    bool CaseSensitive = false;
};
// Keywords of one set: per first character, ",w1,w2,...,".
struct TKeywordTable {
    int SetIndex = 0;
    std::array<AnsiString, 256> ByFirst;
};
// Fold words of a block ("start tokens" and "end tokens"), built on first use.
struct TFoldWords {
    std::vector<AnsiString> StartWords;
    std::vector<int> StartKinds;
    bool StartPartial = false;
    std::vector<AnsiString> EndWords;
    std::vector<int> EndKinds;
    bool EndPartial = false;
};

// What Prepare derives from a block for the tokenizer. Invariant: every list holds only
// items with UseToken and a non-empty text, in collection order.
struct TBlockLookup {
    std::vector<TLookupEntry> SingleLineComments, MultiLineComments, FullLineComments;
    std::vector<TLookupEntry> SingleLineStrings, MultiLineStrings;
    std::vector<TLookupEntry> NumPrefixes, NumSuffixes, IdentPrefixes, IdentSuffixes;
    std::vector<TKeywordTable> Keywords;
    std::vector<TOpener> Inner, Outer, InnerSorted;
    bool InnerSortedCaseSensitive = false;
    bool CaseSensitive = false;  // the block's compare rule
    // Entries of MultiLineStrings closed by a label.
    std::vector<bool> LabelledStrings;
    // Quick filters, behaviour-neutral: a byte that no item of the kind can start with
    // (inner openers, comments and strings, number prefixes; both letter cases) or end
    // with (outer openers) rules the whole list out.
    TCharSet InnerFirst, OuterLast, CommentStringFirst, NumPrefixFirst;
    // Bytes an identifier may start with, its prefixes included.
    TCharSet IdentStart;
};

class TSyntaxBlock {
public:
    AnsiString Name;
    int ID = -1;
    int ParentID = -1;
    bool CaseSensitive = false;
    bool UseMetaSymbol = false;
    bool UseMetaToWrapLines = true;
    char MetaSymbol = '\0';
    int FIText = -1;
    int FIIntNum = -1;
    int FIFloatNum = -1;
    int FIHexNum = -1;
    int FIDirective = -1;
    int FISymbol = -1;
    int FIIdentifier = -1;
    bool UseSymbols = false;
    bool UseLineDirectives = false;
    bool UseComments = false;
    bool UseSingleLineComments = false;
    bool UseMultiLineComments = false;
    bool UseFullLineComments = false;
    bool UseStrings = false;
    bool UseSingleLineStrings = false;
    bool UseMultiLineStrings = false;
    bool UseNumbers = false;
    bool UsePrefixedNumbers = false;
    bool UseSuffixedNumbers = false;
    bool UseMultipleNumSuffixes = false;
    bool UsePrefixedSuffixedNumbers = false;
    bool UsePSNumComposition = false;
    bool UseIdentifiers = false;
    bool UsePrefixedIdentifiers = false;
    bool UseSuffixedIdentifiers = false;
    bool UsePrefixedSuffixedIdentifiers = false;
    bool UseKeywords = false;
    bool UseExpandTokens = false;
    TDelimitersList BlockDelimiters;
    AnsiString LineDirectivePrefix;
    TLineTokenList SingleLineCommentDelimiters;
    TBlockTokenList MultiLineCommentDelimiters;
    TLineTokenList FullLineCommentDelimiters;
    TBlockTokenList SingleLineStringDelimiters;
    TBlockTokenList MultiLineStringDelimiters;
    TLineTokenList NumPrefixes;
    TLineTokenList NumSuffixes;
    TBlockTokenList NumPrefixesSuffixes;
    TLineTokenList IdentPrefixes;
    TLineTokenList IdentSuffixes;
    TBlockTokenList IdentPrefixesSuffixes;
    TKeywordSetList KeywordSets;
    TKeywordSetExList ExpandTokens;
    bool IgnoreTokenState = false;
    TCharSet FirstIdentChars = DefaultFirstIdentChars();
    TCharSet OtherIdentChars = DefaultOtherIdentChars();
    // Rules the original format cannot say; off unless a scheme switches them on.
    // The block's closing text ends a single-line comment that holds it.
    bool ClosingEndsLineComments = false;
    // The block's closing text ends any comment or string that holds it (a script or
    // style element ends at its end tag whatever the code inside).
    bool ClosingEndsConstructs = false;
    // Child blocks open inside strings too; the string goes on after the child ends.
    bool OpenInStrings = false;
    // Regular-expression literals ("/.../flags" where an operand cannot stand), coloured
    // with this attribute; -1: none.
    int FIRegExp = -1;

    // Copies the stored properties and drops the cached fold words.
    void Assign(const TSyntaxBlock& source);
    bool SameStored(const TSyntaxBlock& other) const;

    // Filled by Prepare.
    TBlockLookup Lookup;
    // The fold words, built on first use.
    const TFoldWords& FoldWords() const;

private:
    mutable std::optional<TFoldWords> foldWords_;
};

using TSyntaxBlockList = std::vector<TSyntaxBlock>;

class TSyntaxParser;

// One scheme. Owned by its parser, or free-standing (the scheme editor's copies).
class TSyntaxScheme {
public:
    AnsiString Name;
    AnsiString SampleText;
    TSyntaxBlockList SyntaxBlocks;  // the first block is the root
    TFontList FontTable;
    int SyntaxVersion = 1;
    bool IgnoreTokenState = false;

    TSyntaxScheme();
    virtual ~TSyntaxScheme() = default;
    TSyntaxScheme(const TSyntaxScheme&) = delete;
    TSyntaxScheme& operator=(const TSyntaxScheme&) = delete;

    // Name emptied, SyntaxVersion 1, no blocks and no attributes.
    void Clear();
    // Copies the stored properties of another scheme, then Changed.
    void Assign(const TSyntaxScheme& source);
    // The parser's Prepare when there is a parser, else this scheme's own.
    void Changed();
    int GetFreeBlockID() const;
    // Equality of everything a scheme file stores.
    bool SameStored(const TSyntaxScheme& other) const;

    // Scheme files (.sch). Loading reads into a fresh scheme, then Clear and Assign:
    // a failed read leaves this scheme as it was.
    void LoadFromFile(const AnsiString& path);
    void SaveToFile(const AnsiString& path) const;
    void LoadFromStream(std::istream& stream);
    void SaveToStream(std::ostream& stream) const;

    virtual void Upgrade();
    virtual void Prepare();
    // Resolves every attribute into its used font and background (the attribute table).
    void ApplyFonts();

    // State for the tokenizer and painting, valid after Prepare / ApplyFonts.
    const TCharSet& SymbolChars() const { return symbolChars_; }
    TNestingTable& Nesting() { return nesting_; }
    const TNestingTable& Nesting() const { return nesting_; }
    TLabelTable& Labels() { return labels_; }
    const TLabelTable& Labels() const { return labels_; }
    // The attribute with this number in the attribute table, nullptr when none.
    const TAttrItem* AttrEntry(int number) const;
    const TAttrItem& WhitespaceAttr() const { return whitespace_; }
    const TAttrItem& UrlAttr() const { return url_; }
    // Block position of the block with this ID, -1 when none.
    int BlockIndexOfID(int id) const;

    bool UseGlobalOptions() const { return useGlobalOptions_; }
    TSyntaxParser* Parser() const { return parser_; }

private:
    friend class TSyntaxParser;
    void SetUseGlobalOptionsValue(bool value) { useGlobalOptions_ = value; }
    void SetParser(TSyntaxParser* parser) { parser_ = parser; }
    void PrepareBlock(int index, TCharSet& used);

    bool useGlobalOptions_ = false;
    TSyntaxParser* parser_ = nullptr;
    TAttrItem whitespace_;
    TAttrItem url_;
    // Attribute table: 0..FontTable-1 an attribute, kWhitespaceEntry, kUrlEntry, or -1.
    std::array<int, 256> attrTable_{};
    TCharSet symbolChars_;
    TNestingTable nesting_;
    TLabelTable labels_;
};

// Keyword lists: words separated by commas or blanks (any character up to 32), a double
// quoted word may hold either, "" inside quotes stands for one quote.
std::vector<AnsiString> SplitKeywords(std::string_view text);
// Fold word lists: the same, but only blanks separate.
std::vector<AnsiString> SplitFoldWords(std::string_view text);
// Token kinds: blank-separated numbers; a field that is no number gives -1.
std::vector<int> SplitTokenKinds(std::string_view text);

// Lower case of a byte in the ANSI code page, as the system's locale gives it.
const std::array<unsigned char, 256>& AnsiLowerTable();
AnsiString AnsiLowerCase(std::string_view text);

// Printable ASCII punctuation except the underscore, plus 127.
const TCharSet& PunctuationChars();

} // namespace editor
