// The attribute table of attribute mode, applying formatting to ranges, and the control's
// attribute object.
#include "editor/view/attribute_parser.h"

#include <algorithm>

#include "editor/model/memo_source.h"

namespace editor {

namespace {

// Formats text through one byte per character, an index into a table of at most 256 attribute
// sets. A setter stores its value and marks a property bit; the marked bits are applied at once,
// or when the outermost update ends. Applying cuts the selection into line pieces, merges the
// marked properties into the set behind each run of equal bytes, and writes back the index of the
// result. Entry 0 is read live from the owner and entry 12 is reserved for the URL look. Lines
// hold only indices, so changing an entry restyles all text that uses it.
constexpr unsigned kStyleBits[][2] = {
    {fsBold, abBold}, {fsItalic, abItalic}, {fsUnderline, abUnderline}, {fsStrikeOut, abStrikeOut}};

// `base` with the properties `changed` taken from `values`.
TAttributeSet Merge(const TAttributeSet& base, const TAttributeSet& values, unsigned changed) {
    TAttributeSet out = base;
    if (changed & abFontColor) out.Font.Color = values.Font.Color;
    if (changed & abBackColor) out.Back = values.Back;
    if (changed & abName) out.Font.Name = values.Font.Name;
    if (changed & abCharset) out.Font.Charset = values.Font.Charset;
    if (changed & abPitch) out.Font.Pitch = values.Font.Pitch;
    if (changed & abSize) out.Font.Height = values.Font.Height;
    // abStyle only opens this step; the single style bits decide what is taken, so abStyle alone
    // changes nothing.
    if (changed & abStyle) {
        for (const auto& [style, bit] : kStyleBits) {
            // A style bit marked changed takes the new value; the others are kept.
            if (!(changed & bit)) continue;
            // With base bold and underline, values italic and only abItalic marked, the result is
            // bold, underline and italic.
            out.Font.Style = (out.Font.Style & ~style) | (values.Font.Style & style);
        }
    }
    return out;
}

// The properties in which two sets differ, as a mask of the bits they share.
unsigned SameMask(const TAttributeSet& a, const TAttributeSet& b) {
    // Starts with all bits set and clears one for each property that differs. abStyle itself stays
    // set; differing styles show only in their own four bits.
    unsigned mask = kAllAttributeBits;
    if (a.Font.Color != b.Font.Color) mask &= ~abFontColor;
    if (a.Back != b.Back) mask &= ~abBackColor;
    if (a.Font.Name != b.Font.Name) mask &= ~abName;
    if (a.Font.Charset != b.Font.Charset) mask &= ~abCharset;
    if (a.Font.Pitch != b.Font.Pitch) mask &= ~abPitch;
    if (a.Font.Height != b.Font.Height) mask &= ~abSize;
    for (const auto& [style, bit] : kStyleBits)
        if ((a.Font.Style & style) != (b.Font.Style & style)) mask &= ~bit;
    return mask;
}

} // namespace

// ---- TAttributeParser

TAttributeParser::TAttributeParser(IAttributeOwner* owner) : owner_(owner) { entries_.emplace_back(); }

TAttributeSet TAttributeParser::Entry(int index) const {
    // Entry 0 and indices outside the table give the owner's present values, so text with byte 0
    // follows a change of the control's font. The result is a copy, which stays valid when
    // FindOrAdd grows the table.
    if (index == 0 || index < 0 || index >= Count()) {
        TAttributeSet own;
        if (owner_) {
            own.Font = owner_->AttrOwnerFont();
            own.Back = owner_->AttrOwnerColor();
        }
        return own;
    }
    return entries_[static_cast<size_t>(index)];
}

const TFont& TAttributeParser::GetAttrFont(int attribute) const {
    if (attribute > 0 && attribute < Count()) return entries_[static_cast<size_t>(attribute)].Font;
    if (owner_) return owner_->AttrOwnerFont();
    // The caller gets a reference, so the default font used without an owner has to live in a
    // member.
    fontBuffer_ = TFont{};
    return fontBuffer_;
}

bool TAttributeParser::HasAttrFont(int attribute) const {
    // False only for the URL entry while the table has not yet grown past index 12; other unknown
    // indices fall back to the owner's font.
    return !(attribute == kUrlEntry && attribute >= Count());
}

bool TAttributeParser::GetAttrBackColor(int attribute, TColor& color) const {
    if (attribute > 0 && attribute < Count()) {
        color = entries_[static_cast<size_t>(attribute)].Back;
        return true;
    }
    // As in HasAttrFont, a URL entry not yet in the table has no colour here, and `color` is left
    // untouched.
    if (attribute == kUrlEntry) return false;
    color = owner_ ? owner_->AttrOwnerColor() : TColor(-1);
    return true;
}

void TAttributeParser::InitColorBuffer(int, std::string_view text, std::string& attributes) {
    // Bytes already there are kept; added ones are 0, the owner's own look.
    attributes.resize(text.size(), '\0');
}

std::int32_t TAttributeParser::ParseLine(std::string_view text, std::int32_t startState, std::string& attributes) {
    attributes.resize(text.size(), '\0');
    return startState;
}

TAttributeParser::Key TAttributeParser::KeyOf(const TAttributeSet& s) {
    return {s.Font.Name, s.Font.Height, s.Font.Style, s.Font.Charset, static_cast<int>(s.Font.Pitch), s.Font.Color,
            s.Back};
}

// The entry must already hold its new values, since the key is read from it. Taking the index off
// the free list keeps it from being handed out again.
int TAttributeParser::Register(int index) {
    lookup_[KeyOf(entries_[static_cast<size_t>(index)])] = index;
    free_.erase(std::remove(free_.begin(), free_.end(), index), free_.end());
    return index;
}

void TAttributeParser::BuildFreeList() {
    std::vector<bool> used(kMaxEntries, false);
    // Never offered for reuse, even when no line contains them: 0 means the owner's values and 12
    // the URL look.
    used[0] = used[kUrlEntry] = true;
    if (owner_) {
        TCustomMemoSource& source = owner_->AttrOwnerSource();
        for (int line = 0, n = source.GetLineCount(); line < n; ++line)
            for (const char b : source.GetLineItem(line)->Attributes) used[static_cast<unsigned char>(b)] = true;
    }
    free_.clear();
    for (int i = 1; i < kMaxEntries; ++i)
        if (!used[static_cast<size_t>(i)]) free_.push_back(i);
}

// Tries the cheapest answer first: the owner's look, an equal entry, a new entry, then a recycled
// one. When none of these is possible the result is 0, so the text takes the owner's look.
int TAttributeParser::FindOrAdd(const TAttributeSet& set) {
    // Entry 0 stands for the owner's own values.
    if (set == Entry(0)) return 0;
    if (const auto it = lookup_.find(KeyOf(set)); it != lookup_.end()) return it->second;
    if (Count() < kMaxEntries) {
        // With entries 0 to 11 present, the URL look goes in at 12 and the requested set lands at
        // 13.
        if (Count() == kUrlEntry) {
            // Attribute 12 keeps its meaning: the URL look.
            entries_.push_back(owner_ ? owner_->AttrOwnerUrlStyle() : TAttributeSet{});
            Register(kUrlEntry);
        }
        entries_.push_back(set);
        return Register(Count() - 1);
    }
    // BuildFreeList sees only the bytes now in the lines. While undo is allowed, entries are
    // therefore recycled only if ResetOnOverFlow asks for it.
    const bool mayReuse = ResetOnOverFlow || !owner_ || !owner_->AttrOwnerSource().AllowUndo();
    if (!mayReuse) return 0;
    if (free_.empty()) BuildFreeList();
    if (free_.empty()) return 0;
    const int index = free_.front();
    TAttributeSet& entry = entries_[static_cast<size_t>(index)];
    // The old key must go, or a later search for the old values would find this index with its new
    // ones. The index is compared because an equal set may have taken over the key, as entry 12
    // does when the URL look matches an earlier entry.
    if (const auto it = lookup_.find(KeyOf(entry)); it != lookup_.end() && it->second == index) lookup_.erase(it);
    entry = set;
    return Register(index);
}

template <class F>
void TAttributeParser::ForEachPart(TCustomMemoSource& source, TSelectionType type, const TRect& r, F part) {
    // Both ends are clamped to the document; with no lines `last` is -1 and `part` is not called.
    const int last = std::min(r.Bottom, source.GetLineCount() - 1);
    for (int line = std::max(r.Top, 0); line <= last; ++line) {
        const int length = source.DisplayLength(source.LineStore().RawRef(line));
        if (type == stBlockSel) {
            // A block includes its right column.
            if (length > 0 || r.Left <= 0) part(line, std::min(r.Left, r.Right), std::max(r.Left, r.Right) + 1);
            continue;
        }
        const int from = line == r.Top ? r.Left : 0;
        const int to = line == r.Bottom ? r.Right : length;
        part(line, from, to);
    }
}

void TAttributeParser::Apply(TCustomMemoSource& source, TSelectionType type, const TRect& range,
                             const TAttributeSet& values, unsigned changed) {
    // Nothing is written to the lines here; the merged set, based on the owner's values, only
    // becomes the attribute for continued typing.
    if (type == stNotSelected) {
        source.Colouring().ContinueAttribute = FindOrAdd(Merge(Entry(0), values, changed));
        return;
    }
    ForEachPart(source, type, range, [&](int line, int fromColumn, int toColumn) {
        const std::string& text = source.LineStore().RawRef(line);
        const int from = source.DisplayToStoredColumn(text, std::max(fromColumn, 0));
        // Attribute bytes exist only for stored characters, so a selection reaching past the end
        // of the line is cut at the text size.
        const int to = std::min(source.DisplayToStoredColumn(text, std::max(toColumn, 0)), static_cast<int>(text.size()));
        if (to <= from) return;
        std::string old = source.GetLineItem(line)->Attributes;
        // The stored bytes may be shorter than the text; the missing ones count as 0.
        old.resize(text.size(), '\0');
        std::string bytes = old.substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        // Each run of equal old bytes maps to one new entry.
        for (size_t i = 0; i < bytes.size();) {
            size_t j = i + 1;
            while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
            // Merging per run keeps the unmarked properties: making bytes 0 0 3 3 bold looks up
            // two sets, one based on entry 0 and one on entry 3.
            const int index = FindOrAdd(Merge(Entry(static_cast<unsigned char>(bytes[i])), values, changed));
            std::fill(bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(j), static_cast<char>(index));
            i = j;
        }
        // Lines whose bytes come out the same are not written.
        if (bytes != old.substr(static_cast<size_t>(from), bytes.size())) source.ReplaceAttributes(line, from, bytes);
    });
}

unsigned TAttributeParser::Uniformity(TCustomMemoSource& source, TSelectionType type, const TRect& range) {
    unsigned mask = kAllAttributeBits;
    if (type == stNotSelected) return mask;
    bool haveFirst = false;
    unsigned char first = 0;
    ForEachPart(source, type, range, [&](int line, int fromColumn, int toColumn) {
        const std::string& text = source.LineStore().RawRef(line);
        const std::string& a = source.GetLineItem(line)->Attributes;
        const int from = source.DisplayToStoredColumn(text, std::max(fromColumn, 0));
        const int to = std::min(source.DisplayToStoredColumn(text, std::max(toColumn, 0)), static_cast<int>(text.size()));
        for (int i = from; i < to; ++i) {
            const unsigned char b = static_cast<size_t>(i) < a.size() ? static_cast<unsigned char>(a[static_cast<size_t>(i)]) : 0;
            if (!haveFirst) {
                first = b;
                haveFirst = true;
            } else if (b != first) {
                // Comparing with the first byte's set is enough: if every set agrees with it on a
                // property, they all agree with each other.
                mask &= SameMask(Entry(first), Entry(b));
            }
        }
    });
    return mask;
}

// ---- TMemoAttributes

unsigned TMemoAttributes::UniformMask() {
    // The scan visits each selected character, so its result is kept until SelectionChanged, Load
    // or an applied change drops it.
    if (maskValid_) return mask_;
    mask_ = kAllAttributeBits;
    if (owner_) {
        if (TAttributeParser* parser = owner_->AttrOwnerParser()) {
            TCustomMemoSource& source = owner_->AttrOwnerSource();
            mask_ = parser->Uniformity(source, source.SelectionType(), source.GetSelectionRect());
        }
    }
    maskValid_ = true;
    return mask_;
}

void TMemoAttributes::Store(unsigned bits, bool differs) {
    // An unchanged value is still applied when the selection is mixed: with Height already at the
    // requested value but two sizes selected, abSize is missing from the mask and the call goes
    // on. The value must be stored before this call, as Apply reads it.
    if (!differs && (UniformMask() & bits) == bits) return;
    changed_ |= bits;
    if (updates_ == 0) Apply();
}

void TMemoAttributes::SetCharset(int value) {
    const bool differs = values_.Font.Charset != value;
    values_.Font.Charset = value;
    Store(abCharset, differs);
}
void TMemoAttributes::SetFontColor(TColor value) {
    const bool differs = values_.Font.Color != value;
    values_.Font.Color = value;
    Store(abFontColor, differs);
}
void TMemoAttributes::SetBackColor(TColor value) {
    const bool differs = values_.Back != value;
    values_.Back = value;
    Store(abBackColor, differs);
}
void TMemoAttributes::SetName(const AnsiString& value) {
    const bool differs = values_.Font.Name != value;
    values_.Font.Name = value;
    Store(abName, differs);
}
void TMemoAttributes::SetPitch(TFontPitch value) {
    const bool differs = values_.Font.Pitch != value;
    values_.Font.Pitch = value;
    Store(abPitch, differs);
}
void TMemoAttributes::SetSize(int points) {
    TFont f = values_.Font;
    // TFont turns points into its Height, so both setters share abSize.
    f.SetSize(points);
    SetHeight(f.Height);
}
void TMemoAttributes::SetHeight(int height) {
    const bool differs = values_.Font.Height != height;
    values_.Font.Height = height;
    Store(abSize, differs);
}
void TMemoAttributes::SetStyle(TFontStyles value) {
    const bool differs = values_.Font.Style != value;
    unsigned bits = abStyle;
    // A style is marked if it changes or is mixed in the selection. Going from bold to bold and
    // italic over uniform text marks abStyle and abItalic, 1024 + 128 = 1152, and leaves the
    // others alone.
    for (const auto& [style, bit] : kStyleBits)
        if ((value & style) != (values_.Font.Style & style) || (UniformMask() & bit) == 0) bits |= bit;
    values_.Font.Style = value;
    Store(bits, differs);
}

void TMemoAttributes::EndUpdate() {
    // Only the outermost call applies; one without a matching BeginUpdate does nothing.
    if (updates_ > 0 && --updates_ == 0) Apply();
}

// The background is left as it is. Inside an enclosing update the changes wait for that update's
// end.
void TMemoAttributes::Assign(const TFont& font) {
    BeginUpdate();
    SetFontColor(font.Color);
    SetName(font.Name);
    SetCharset(font.Charset);
    SetStyle(font.Style);
    SetHeight(font.Height);
    SetPitch(font.Pitch);
    EndUpdate();
}

void TMemoAttributes::Assign(const TMemoAttributes& other) {
    BeginUpdate();
    SetFontColor(other.values_.Font.Color);
    SetBackColor(other.values_.Back);
    SetName(other.values_.Font.Name);
    SetCharset(other.values_.Font.Charset);
    SetHeight(other.values_.Font.Height);
    SetStyle(other.values_.Font.Style);
    SetPitch(other.values_.Font.Pitch);
    EndUpdate();
}

void TMemoAttributes::Reset() {
    if (owner_) {
        values_.Font = owner_->AttrOwnerFont();
        values_.Back = owner_->AttrOwnerColor();
    }
    // Changes still waiting in an open update are dropped, with or without an owner.
    changed_ = 0;
}

void TMemoAttributes::Load(const TAttributeSet& set) {
    values_ = set;
    changed_ = 0;
    maskValid_ = false;
}

void TMemoAttributes::Apply() {
    if (changed_ == 0) return;
    TAttributeParser* parser = owner_ ? owner_->AttrOwnerParser() : nullptr;
    if (parser) {
        TCustomMemoSource& source = owner_->AttrOwnerSource();
        const TSelectionType type = source.SelectionType();
        if (type == stNotSelected) {
            parser->Apply(source, type, {}, values_, changed_);
        } else {
            // Groups the changes of all lines; it ends with this block, before the owner is told.
            TMemoTransaction t(source, ckApplyAttributes);
            parser->Apply(source, type, source.GetSelectionRect(), values_, changed_);
            const TRect r = source.GetSelectionRect();
            source.ExtendChangedRange(std::min(r.Top, r.Bottom), std::max(r.Top, r.Bottom));
            source.State.Include(msNeedInvalidate);
        }
        // The owner is not notified during an import.
        if (!source.Importing) owner_->AttributesApplied();
        maskValid_ = false;
    }
    // Cleared even without a parser, so changes that could not be applied do not surface later.
    changed_ = 0;
}

} // namespace editor
