// Attribute mode: freely formatted text. Every character's attribute byte indexes a table
// of attribute sets (font and background) kept by TAttributeParser; the bytes are document
// data stored with the lines, never computed. TMemoAttributes formats the selection.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "editor/model/memo_types.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/syntax/syntax_scheme.h"

namespace editor {

class TCustomMemoSource;
class TAttributeParser;

// Property bits of TMemoAttributes' change state and of a uniformity mask.
enum TAttributeBit : unsigned {
    abFontColor = 1, abBackColor = 2, abName = 4, abCharset = 8, abPitch = 16, abSize = 32,
    abBold = 64, abItalic = 128, abStrikeOut = 256, abUnderline = 512, abStyle = 1024
};
inline constexpr unsigned kAllAttributeBits = 2047;

// One attribute set: a font (with its colour) and a background colour.
struct TAttributeSet {
    TFont Font;
    TColor Back = clWindow;
    bool operator==(const TAttributeSet&) const = default;
};

// What attribute mode needs of its control.
class IAttributeOwner {
public:
    virtual const TFont& AttrOwnerFont() const = 0;
    virtual TColor AttrOwnerColor() const = 0;
    virtual TCustomMemoSource& AttrOwnerSource() = 0;
    // The control's syntax parser when it is an attribute parser, else nullptr.
    virtual TAttributeParser* AttrOwnerParser() = 0;
    // Text style 12 ("Url"): entry 12 of the table copies it.
    virtual TAttributeSet AttrOwnerUrlStyle() const = 0;
    // Attributes were applied: repaint, scroll bars and caret.
    virtual void AttributesApplied() {}

protected:
    ~IAttributeOwner() = default;
};

// The attribute object of a control: the values a formatting command applies to the
// selection and the properties it changed.
class TMemoAttributes {
public:
    explicit TMemoAttributes(IAttributeOwner* owner = nullptr) : owner_(owner) {}

    const TAttributeSet& Values() const { return values_; }
    const TFont& Font() const { return values_.Font; }
    TColor BackColor() const { return values_.Back; }

    void SetCharset(int value);
    void SetFontColor(TColor value);
    void SetBackColor(TColor value);
    void SetName(const AnsiString& value);
    void SetPitch(TFontPitch value);
    void SetSize(int points);
    void SetHeight(int height);  // the font's pixel height, as TFont keeps it
    void SetStyle(TFontStyles value);

    // Inside an update the setters only collect; ending the last update applies.
    void BeginUpdate() { ++updates_; }
    void EndUpdate();
    // Font colour, name, character set, style, size and pitch of a font, as one update.
    void Assign(const TFont& font);
    // Every value of another attribute object, as one update.
    void Assign(const TMemoAttributes& other);
    // The owner's font and colour, applying nothing; no property is changed.
    void Reset();
    // Takes a set's values, applying nothing; no property is changed.
    void Load(const TAttributeSet& set);

    unsigned ChangeState() const { return changed_; }
    void SetChangeState(unsigned bits) { changed_ = bits; }
    // Which properties are uniform over the owner's selection (cached until it changes).
    unsigned UniformMask();
    void SelectionChanged() { maskValid_ = false; }

private:
    void Store(unsigned bits, bool differs);
    void Apply();

    IAttributeOwner* owner_;
    TAttributeSet values_;
    unsigned changed_ = 0;
    int updates_ = 0;
    unsigned mask_ = kAllAttributeBits;
    bool maskValid_ = false;
};

// The syntax parser of attribute mode.
class TAttributeParser : public TSimpleParser {
public:
    static constexpr int kMaxEntries = 256;
    static constexpr int kUrlEntry = 12;

    // `owner` may be nullptr (a parser with no control).
    explicit TAttributeParser(IAttributeOwner* owner = nullptr);

    // Indices of attribute bytes that no line uses may be reused when the table is full.
    bool ResetOnOverFlow = false;

    int Count() const { return static_cast<int>(entries_.size()); }
    // Entry i; entry 0 is always the owner's own font and colour.
    TAttributeSet Entry(int index) const;

    // Painting and export.
    const TFont& GetAttrFont(int attribute) const override;
    bool GetAttrBackColor(int attribute, TColor& color) const override;
    bool HasAttrFont(int attribute) const override;
    // The attributes are the line's own: parsing only keeps them as long as the text.
    std::int32_t ParseLine(std::string_view text, std::int32_t startState, std::string& attributes) override;
    void InitColorBuffer(int line, std::string_view text, std::string& attributes) override;
    bool IsAttributeData() const override { return true; }

    // The index of an entry equal to `set`, adding one when there is room (see the .cpp).
    int FindOrAdd(const TAttributeSet& set);

    // Applies the properties `changed` of `values` to a range of `source` (display
    // columns; stream or block), or without a selection makes them the attributes that
    // typed text takes.
    void Apply(TCustomMemoSource& source, TSelectionType type, const TRect& range, const TAttributeSet& values,
               unsigned changed);
    // Which properties are uniform over a range.
    unsigned Uniformity(TCustomMemoSource& source, TSelectionType type, const TRect& range);

private:
    using Key = std::tuple<AnsiString, int, unsigned, int, int, TColor, TColor>;
    static Key KeyOf(const TAttributeSet& set);
    int Register(int index);
    void BuildFreeList();
    // Calls `part(line, fromColumn, toColumn)` for the pieces of a selection.
    template <class F>
    void ForEachPart(TCustomMemoSource& source, TSelectionType type, const TRect& range, F part);

    IAttributeOwner* owner_;
    std::vector<TAttributeSet> entries_;  // entry 0 is a placeholder: the owner's values
    std::map<Key, int> lookup_;           // entries 1.. by their values
    std::vector<int> free_;
    mutable TFont fontBuffer_;
};

} // namespace editor
