// TOBCSSParser: the forgiving CSS parser. It finds rules with their selectors,
// declarations and preceding comments, at-rules, imported sheets and syntax problems,
// all with 1-based positions in the text after its line breaks became single CRs.
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ansi_string.h"

namespace language {

using foundation::AnsiString;

struct TCSSProperty {
    AnsiString Name;  // or, for a comment entry, the comment text
    AnsiString Value;
    int Start = 0;
    int Length = 0;
    const AnsiString& GetName() const { return Name; }
    void SetName(const AnsiString& v) { Name = v; }
    const AnsiString& GetValue() const { return Value; }
    void SetValue(const AnsiString& v) { Value = v; }
};

struct TCSSSelector {
    AnsiString Selector;
    AnsiString Comment;
    uint16_t Features = 0;
    std::vector<TCSSProperty> Properties;
    int Start = 0;
    int Length = 0;
    // Index in AtRules of the innermost block at-rule (@media, @supports…) holding the
    // rule, -1 at the top level. Such a rule is also part of that at-rule's Text.
    int AtRule = -1;

    const AnsiString& GetSelector() const { return Selector; }
    void SetSelector(const AnsiString& v) { Selector = v; }
    const AnsiString& GetComment() const { return Comment; }
    void SetComment(std::string_view v);
    TCSSProperty& AddProperty(const AnsiString& name, const AnsiString& value);
    int PropertyCount() const { return static_cast<int>(Properties.size()); }
    AnsiString GetPropertyName(int j) const;
    AnsiString GetPropertyValue(int j) const;
};

struct TCSSAtKeyword {
    AnsiString Name;
    AnsiString Text;
    int Start = 0;
    int Length = 0;
    AnsiString Url;
};

struct TObCssParserError {
    AnsiString Message;
    int Start = 0;
    int Length = 0;
};

// The layout choices of FormatCSS (what a CSS formatting preset holds).
struct CssFormatOptions {
    int SelectorCase = 2;  // 0 upper, 1 lower, 2 unchanged
    bool SelectorOrderAlpha = false;
    int PropertyCase = 2;
    bool PropertyOrderAlpha = false;
    bool PropertiesInSingleLine = false;
    bool EmptyLineBetweenSelectors = true;
    int IndentSize = 4;
    bool UseTabCharacter = false;
};

class TOBCSSParser {
public:
    TOBCSSParser() { Clear(); }

    std::vector<TCSSAtKeyword> AtRules;
    std::vector<std::pair<AnsiString, int>> Imports;  // address, start of its at-rule
    std::vector<TCSSSelector> Selectors;
    std::vector<TObCssParserError> Errors;
    bool RemoveTags = true;
    bool OnlySelectors = false;
    bool IncludeComments = false;
    // With IncludeComments: the comments after the last rule, which no rule takes, and the
    // text from where something left open (a comment, a rule's block, an at-rule) runs on
    // to the end, as written. FormatCSS writes them last, so that nothing is lost and a
    // second run reads the same sheet. TailStart is the tail's 1-based position, 0 without one.
    AnsiString TrailingComment;
    AnsiString Tail;
    int TailStart = 0;
    // With IncludeComments: what stands between statements that no rule or at-rule took (a
    // declaration outside any rule, a block without a selector), in order, each as the
    // formatter writes it back: as written, without the comments taken for rules, the
    // text outside a block ended by ";".
    std::vector<AnsiString> Unread;

    void Clear() { Selectors.clear(); }
    void Parse(std::string_view text) { ParseText(text); }
    void ParseText(std::string_view text);

    int SelectorCount() const { return static_cast<int>(Selectors.size()); }
    AnsiString GetSelectorText(int i) const;
    int GetSelectorStart(int i) const;
    int GetSelectorLength(int i) const;
    uint16_t GetSelectorFeatures(int i) const;
    int GetPropertyCount(int i) const;
    AnsiString GetPropertyName(int i, int j) const;
    AnsiString GetPropertyValue(int i, int j) const;
    int GetPropertyStart(int i, int j) const;
    int GetPropertyLength(int i, int j) const;
    int AtRuleCount() const { return static_cast<int>(AtRules.size()); }
    AnsiString GetAtRuleName(int i) const;
    AnsiString GetAtRuleText(int i) const;

    void GetElementClassPairs(std::vector<AnsiString>& list) const;
    static uint16_t GetSelectorFeatureFlags(std::string_view selector);

    // The parsed sheet written back in the layout of the options (lines end in CR LF).
    AnsiString FormatCSS(const CssFormatOptions& options) const;

private:
    void ParseDeclarations(std::string_view block, TCSSSelector& rule, int base);
    void ParseDeclaration(std::string_view text, int offset, TCSSSelector& rule);
    void AddError(const AnsiString& message, int start, int length);

    AnsiString text_;
    // Comments waiting for the next rule, each with its 0-based position.
    std::vector<std::pair<size_t, AnsiString>> pendingComments_;
};

AnsiString UpperCaseOutsideBrackets(std::string_view text);
AnsiString LowerCaseOutsideBrackets(std::string_view text);
AnsiString SelectorBeforeColon(std::string_view text);

} // namespace language
