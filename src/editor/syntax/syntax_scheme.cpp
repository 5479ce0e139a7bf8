// Syntax scheme data model: defaults, assignment, Upgrade, Prepare and ApplyFonts, and the
// line state and nesting table that a prepared scheme keeps.
#include "editor/syntax/syntax_scheme.h"
#include "editor/syntax/ascii_case.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include <QChar>

#include "editor/syntax/scheme_file.h"
#include "editor/syntax/syntax_parser.h"
#include "editor/syntax/token_reader.h"
#include "foundation/file_io.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

// These two mark built-in attributes in attrTable_. They are negative so that they can't be
// mistaken for a FontTable index, and differ from -1, which means that the number has no
// attribute.
constexpr int kWhitespaceEntry = -2;
constexpr int kUrlEntry = -3;
// GetFreeFontID keeps this number out of its answers, and ApplyFonts maps it to the built-in url_
// attribute.
constexpr int kUrlFontID = 12;
// A line state has six bits for the delimiter index.
constexpr int kMaxAddressablePairs = 64;

// Rounds to the nearest integer, halves away from zero, and goes through double so that the
// product of two ints can't overflow. MulDiv(10, 96, 72) is 13.33 and gives 13; MulDiv(-13, 72,
// 96) is -9.75 and gives -10. c must not be 0.
int MulDiv(int a, int b, int c) {
    const double v = double(a) * double(b) / double(c);
    return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}


// Adds the other case for ASCII letters only, where the two cases lie 32 apart; any other byte is
// added as it is.
void AddBothCases(TCharSet& set, unsigned char c) {
    set.set(c);
    if (c >= 'a' && c <= 'z') set.set(c - 32);
    if (c >= 'A' && c <= 'Z') set.set(c + 32);
}

// The cast matters where char is signed: a byte above 127 would otherwise turn into a huge index.
void AddChars(TCharSet& set, std::string_view text) {
    for (char c : text) set.set(static_cast<unsigned char>(c));
}

// Cuts text at bytes up to 32 and, if asked, at commas. A word that starts with a quote runs to
// the closing quote, may hold separators, and writes a quote as two: a,"b ""c""" gives the words a
// and b "c". An unclosed quote takes the rest of the text. Empty words are dropped, so callers may
// read the first character of each word.
std::vector<AnsiString> SplitWords(std::string_view text, bool commaSeparates) {
    std::vector<AnsiString> words;
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto isSeparator = [&](char c) {
        return static_cast<unsigned char>(c) <= 32 || (commaSeparates && c == ',');
    };
    while (i < n) {
        while (i < n && isSeparator(text[i])) ++i;
        if (i >= n) break;
        AnsiString word;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        word.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                word.push_back(text[i++]);
            }
        } else {
            while (i < n && !isSeparator(text[i])) word.push_back(text[i++]);
        }
        if (!word.empty()) words.push_back(std::move(word));
    }
    return words;
}

} // namespace

// ---- line state ----

TLineState TLineState::Unpack(std::int32_t state) {
    // Shifting as unsigned keeps a Nest of 128 or more positive; a signed shift would spread the
    // top bit.
    const auto s = static_cast<std::uint32_t>(state);
    TLineState r;
    r.Nest = static_cast<int>(s >> 24);
    r.Inner = (s >> 23) & 1u;
    r.Case = (s >> 22) & 1u;
    r.Delim = static_cast<int>((s >> 16) & 0x3Fu);
    r.Continuation = static_cast<int>((s >> 8) & 0xFFu);
    r.Sub = static_cast<int>(s & 0xFFu);
    return r;
}

// Exact reverse of Unpack: Nest in bits 24 to 31, Inner 23, Case 22, Delim 16 to 21, Continuation
// 8 to 15, Sub 0 to 7. Nest 1, Delim 2 and Sub 3 with the rest zero pack to 0x01020003. A value
// too large for its field loses its high bits, so the limits have to be kept before packing.
std::int32_t TLineState::Pack() const {
    const std::uint32_t s = (std::uint32_t(Nest & 0xFF) << 24) | (std::uint32_t(Inner) << 23) |
                            (std::uint32_t(Case) << 22) | (std::uint32_t(Delim & 0x3F) << 16) |
                            (std::uint32_t(Continuation & 0xFF) << 8) | std::uint32_t(Sub & 0xFF);
    return static_cast<std::int32_t>(s);
}

// ---- nesting table ----

namespace {

// Mixes the four values into one hash key. The fields overlap (block index from bit 40, resume
// from bit 48), so different entries can share a key and a match must still be compared field by
// field.
std::uint64_t NestKey(int blockIndex, int delimIndex, int below, int resume) {
    return (std::uint64_t(std::uint32_t(blockIndex)) << 40) ^ (std::uint64_t(std::uint32_t(delimIndex) & 0xFFFFFu) << 20) ^
           std::uint64_t(std::uint32_t(below) & 0xFFFFFu) ^ (std::uint64_t(std::uint32_t(resume)) << 48);
}

} // namespace

// Entry 0 is the root level: block 0, no delimiter, nothing below it. Numbers that Enter gave out
// before the reset mean nothing afterwards.
void TNestingTable::Reset() {
    entries_.assign(1, TNestEntry{0, -1, -1});
    index_.clear();
}

// Answers the number of the level reached by opening this delimiter on top of `current`, adding it
// only if it is new. Equal nesting therefore gets an equal number: on a fresh table the first
// Enter from 0 gives 1, the same call again gives 1, and the same opener entered from 1 gives 2. A
// `current` out of range counts as the root.
int TNestingTable::Enter(int current, int blockIndex, int delimIndex, int resume) {
    if (current < 0 || current >= Count()) current = 0;
    const std::uint64_t key = NestKey(blockIndex, delimIndex, current, resume);
    const auto same = [&](const TNestEntry& e) {
        return e.BlockIndex == blockIndex && e.DelimIndex == delimIndex && e.Below == current && e.Resume == resume;
    };
    if (auto it = index_.find(key); it != index_.end()) {
        if (same(entries_[static_cast<std::size_t>(it->second)])) return it->second;
    }
    for (int i = 1; i < Count(); ++i) {  // a key collision: fall back to the plain search
        if (same(entries_[static_cast<std::size_t>(i)])) return i;
    }
    // A full table is left unchanged and -1 is returned, so the caller has to test for it before
    // using the number.
    if (Count() >= kMaxEntries) return -1;
    entries_.push_back(TNestEntry{blockIndex, delimIndex, current, resume});
    // emplace keeps an entry that already holds the key, so after a collision the newer level is
    // found by the plain search above.
    index_.emplace(key, Count() - 1);
    return Count() - 1;
}

// Leaving the root, or a number out of range, stays at 0, so surplus closers do no harm to the
// level.
int TNestingTable::Leave(int current) const {
    if (current <= 0 || current >= Count()) return 0;
    const int below = entries_[static_cast<std::size_t>(current)].Below;
    return below >= 0 ? below : 0;
}

// Finds or adds. The same label under another item gets a number of its own, and the label is
// compared byte by byte, case included. A full table gives -1 for a new pair, while known pairs
// are still found.
int TLabelTable::Find(std::string_view label, int item) {
    for (int i = 0; i < Count(); ++i) {
        const Entry& e = entries_[static_cast<std::size_t>(i)];
        if (e.Item == item && e.Label == label) return i;
    }
    if (Count() >= kMaxEntries) return -1;
    entries_.push_back(Entry{std::string(label), item});
    return Count() - 1;
}

// ---- small types ----

int TFont::Size() const { return -MulDiv(Height, 72, 96); }
// Heights are kept negative, in pixels at 96 per inch with 72 points to the inch. 10 points become
// -13, and Size turns -13 back into 10 because MulDiv rounds both ways.
void TFont::SetSize(int points) { Height = -MulDiv(points, 96, 72); }

TCharSet CharSetOf(std::string_view members) {
    TCharSet set;
    AddChars(set, members);
    return set;
}

TCharSet DefaultFirstIdentChars() {
    static const TCharSet set = CharSetOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    return set;
}

TCharSet DefaultOtherIdentChars() {
    static const TCharSet set = CharSetOf("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz");
    return set;
}

// ASCII punctuation without the underscore (95), which the default identifier sets claim; that is
// why one range stops at 94 and 96 is added alone. Prepare takes away the characters that the
// scheme's rules use.
const TCharSet& PunctuationChars() {
    static const TCharSet set = [] {
        TCharSet s;
        for (int c = 33; c <= 47; ++c) s.set(static_cast<std::size_t>(c));
        for (int c = 58; c <= 64; ++c) s.set(static_cast<std::size_t>(c));
        for (int c = 91; c <= 94; ++c) s.set(static_cast<std::size_t>(c));
        s.set(96);
        for (int c = 123; c <= 127; ++c) s.set(static_cast<std::size_t>(c));
        return s;
    }();
    return set;
}

// Commas separate keywords but belong to fold words: a,b is two keywords and one fold word.
std::vector<AnsiString> SplitKeywords(std::string_view text) { return SplitWords(text, true); }
std::vector<AnsiString> SplitFoldWords(std::string_view text) { return SplitWords(text, false); }

// Each blank-separated field yields exactly one number, with -1 for a field that isn't a valid
// int, so positions in the result still match positions in the text. "3 x +5" gives 3, -1, 5.
std::vector<int> SplitTokenKinds(std::string_view text) {
    std::vector<int> kinds;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
        if (i >= text.size()) break;
        const std::size_t from = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) > 32) ++i;
        const std::string_view field = text.substr(from, i - from);
        std::size_t k = 0;
        bool negative = false;
        if (k < field.size() && (field[k] == '-' || field[k] == '+')) negative = field[k++] == '-';
        long long value = 0;
        // A lone sign has no digits left here and so counts as invalid.
        bool ok = k < field.size();
        for (; k < field.size() && ok; ++k) {
            if (field[k] < '0' || field[k] > '9') ok = false;
            else value = std::min<long long>(value * 10 + (field[k] - '0'), 1LL << 40);
        }
        // The loop caps value at 2^40, so a long run of digits can't overflow, and whatever
        // exceeds the int range is turned into -1 here.
        ok = ok && value <= 0x7FFFFFFF;
        kinds.push_back(ok ? static_cast<int>(negative ? -value : value) : -1);
    }
    return kinds;
}

// Lower-case table for the current ANSI code page, shared by all callers. It is rebuilt in place
// when the page number differs from the one it was built for, so the returned reference stays good
// but its contents follow the page.
const std::array<unsigned char, 256>& AnsiLowerTable() {
    static std::mutex mutex;
    static int builtFor = 0;
    static std::array<unsigned char, 256> table{};
    const platform::CodePage& page = platform::AnsiCodePageTable();
    std::lock_guard<std::mutex> lock(mutex);
    if (builtFor != page.Number()) {
        for (int b = 0; b < 256; ++b) {
            // Starts as the byte itself, which stands if the page doesn't map the byte or has no
            // byte for its lower-case letter.
            table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(b);
            if (!page.IsMapped(static_cast<unsigned char>(b))) continue;
            const char16_t lower = QChar(page.ToUnicode(static_cast<unsigned char>(b))).toLower().unicode();
            const int back = page.FromUnicode(lower);
            if (back >= 0) table[static_cast<std::size_t>(b)] = static_cast<unsigned char>(back);
        }
        builtFor = page.Number();
    }
    return table;
}

// Maps byte for byte, so the length and all offsets stay the same.
AnsiString AnsiLowerCase(std::string_view text) {
    const auto& lower = AnsiLowerTable();
    AnsiString r(text);
    for (char& c : r) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
    return r;
}

// Compares what is stored only. UsedFont and UsedBackColor are left out because ApplyFonts
// computes them.
bool TAttrItem::SameStored(const TAttrItem& o) const {
    return FontID == o.FontID && GlobalAttrID == o.GlobalAttrID && BlockID == o.BlockID && Font == o.Font &&
           BackColor == o.BackColor && UseDefFont == o.UseDefFont && UseDefBack == o.UseDefBack;
}

// The new entry already has a free number, or -1 if there is none. The reference is to the entry
// in the list, so a caller can fill it or overwrite it whole, number included.
TAttrItem& TFontList::Add() {
    TAttrItem item;
    item.FontID = GetFreeFontID();
    items_.push_back(item);
    return items_.back();
}

// Lowest unused number from 0 to 255, passing over the one reserved for links: with 0 to 11 taken
// the answer is 13. Entries numbered outside that range are ignored, and -1 means that none is
// free.
int TFontList::GetFreeFontID() const {
    std::bitset<256> used;
    used.set(kUrlFontID);
    for (const TAttrItem& a : items_) {
        if (a.FontID >= 0 && a.FontID <= 255) used.set(static_cast<std::size_t>(a.FontID));
    }
    for (int i = 0; i < 256; ++i) {
        if (!used[static_cast<std::size_t>(i)]) return i;
    }
    return -1;
}

// With duplicate numbers the first entry in the list is the one found.
const TAttrItem* TFontList::FindByFontID(int fontId) const {
    for (const TAttrItem& a : items_) {
        if (a.FontID == fontId) return &a;
    }
    return nullptr;
}

// Casting const away is sound here, since this overload runs only on a non-const list.
TAttrItem* TFontList::FindByFontID(int fontId) {
    return const_cast<TAttrItem*>(static_cast<const TFontList&>(*this).FindByFontID(fontId));
}

// ---- blocks ----

void TSyntaxBlock::Assign(const TSyntaxBlock& s) {
    if (&s == this) return;
    *this = s;
    // The copy brought the source's cached fold words along; dropping them makes FoldWords build
    // from this block.
    foldWords_.reset();
}

// Field-by-field comparison of the block's stored settings. Lookup and the cached fold words are
// derived and stay out. A new stored field has to be added here too, or two blocks that differ in
// it compare as equal.
bool TSyntaxBlock::SameStored(const TSyntaxBlock& o) const {
    return Name == o.Name && ID == o.ID && ParentID == o.ParentID && CaseSensitive == o.CaseSensitive &&
           UseMetaSymbol == o.UseMetaSymbol && UseMetaToWrapLines == o.UseMetaToWrapLines &&
           MetaSymbol == o.MetaSymbol && FIText == o.FIText && FIIntNum == o.FIIntNum &&
           FIFloatNum == o.FIFloatNum && FIHexNum == o.FIHexNum && FIDirective == o.FIDirective &&
           FISymbol == o.FISymbol && FIIdentifier == o.FIIdentifier && UseSymbols == o.UseSymbols &&
           UseLineDirectives == o.UseLineDirectives && UseComments == o.UseComments &&
           UseSingleLineComments == o.UseSingleLineComments && UseMultiLineComments == o.UseMultiLineComments &&
           UseFullLineComments == o.UseFullLineComments && UseStrings == o.UseStrings &&
           UseSingleLineStrings == o.UseSingleLineStrings && UseMultiLineStrings == o.UseMultiLineStrings &&
           UseNumbers == o.UseNumbers && UsePrefixedNumbers == o.UsePrefixedNumbers &&
           UseSuffixedNumbers == o.UseSuffixedNumbers && UseMultipleNumSuffixes == o.UseMultipleNumSuffixes &&
           UsePrefixedSuffixedNumbers == o.UsePrefixedSuffixedNumbers &&
           UsePSNumComposition == o.UsePSNumComposition && UseIdentifiers == o.UseIdentifiers &&
           UsePrefixedIdentifiers == o.UsePrefixedIdentifiers && UseSuffixedIdentifiers == o.UseSuffixedIdentifiers &&
           UsePrefixedSuffixedIdentifiers == o.UsePrefixedSuffixedIdentifiers && UseKeywords == o.UseKeywords &&
           UseExpandTokens == o.UseExpandTokens && BlockDelimiters == o.BlockDelimiters &&
           LineDirectivePrefix == o.LineDirectivePrefix &&
           SingleLineCommentDelimiters == o.SingleLineCommentDelimiters &&
           MultiLineCommentDelimiters == o.MultiLineCommentDelimiters &&
           FullLineCommentDelimiters == o.FullLineCommentDelimiters &&
           SingleLineStringDelimiters == o.SingleLineStringDelimiters &&
           MultiLineStringDelimiters == o.MultiLineStringDelimiters && NumPrefixes == o.NumPrefixes &&
           NumSuffixes == o.NumSuffixes && NumPrefixesSuffixes == o.NumPrefixesSuffixes &&
           IdentPrefixes == o.IdentPrefixes && IdentSuffixes == o.IdentSuffixes &&
           IdentPrefixesSuffixes == o.IdentPrefixesSuffixes && KeywordSets == o.KeywordSets &&
           ExpandTokens == o.ExpandTokens && IgnoreTokenState == o.IgnoreTokenState &&
           FirstIdentChars == o.FirstIdentChars && OtherIdentChars == o.OtherIdentChars &&
           ClosingEndsLineComments == o.ClosingEndsLineComments && ClosingEndsConstructs == o.ClosingEndsConstructs &&
           OpenInStrings == o.OpenInStrings && FIRegExp == o.FIRegExp;
}

// Built on the first call and then kept, so later calls cost nothing; Assign drops the kept
// result.
const TFoldWords& TSyntaxBlock::FoldWords() const {
    if (!foldWords_) foldWords_ = BuildFoldWords(*this);
    return *foldWords_;
}

// ---- scheme ----

TSyntaxScheme::TSyntaxScheme() {
    // A new scheme starts with one root block, ID 0 and no parent, so it has a block before
    // anything is loaded.
    TSyntaxBlock root;
    root.Name = "Default";
    root.ID = 0;
    root.ParentID = -1;
    SyntaxBlocks.push_back(std::move(root));
    // The two built-in attributes live outside FontTable. GlobalAttrID is the name under which
    // ApplyFonts asks the editor's appearance for a text style.
    whitespace_.GlobalAttrID = "Whitespace";
    whitespace_.FontID = -1;
    whitespace_.UseDefFont = whitespace_.UseDefBack = false;
    url_.GlobalAttrID = "Url";
    url_.FontID = kUrlFontID;
    url_.UseDefFont = url_.UseDefBack = false;
    attrTable_.fill(-1);
}

// Leaves no blocks at all, not even the root, and prepares nothing. The load functions call Assign
// straight after, which fills the scheme again and ends in Changed.
void TSyntaxScheme::Clear() {
    Name.clear();
    SyntaxVersion = 1;
    SyntaxBlocks.clear();
    FontTable.Clear();
}

// Copies the stored data and then prepares it here, so lookups and number tables are built anew
// and not taken from the source. The link to the parser and the UseGlobalOptions setting stay this
// scheme's own.
void TSyntaxScheme::Assign(const TSyntaxScheme& source) {
    // Without this test, a scheme assigned to itself would be emptied before it was read.
    if (&source == this) return;
    SyntaxVersion = source.SyntaxVersion;
    Name = source.Name;
    SampleText = source.SampleText;
    FontTable.Clear();
    // Add picks a free number, but the assignment overwrites the whole entry, so the source's
    // numbers survive and blocks still refer to the right fonts.
    for (const TAttrItem& a : source.FontTable) FontTable.Add() = a;
    SyntaxBlocks.clear();
    SyntaxBlocks.reserve(source.SyntaxBlocks.size());
    for (const TSyntaxBlock& b : source.SyntaxBlocks) {
        SyntaxBlocks.emplace_back();
        SyntaxBlocks.back().Assign(b);
    }
    IgnoreTokenState = source.IgnoreTokenState;
    Changed();
}

// A scheme owned by a parser is prepared through it, because the parser must also renew what it
// derived from the scheme. A scheme on its own prepares itself.
void TSyntaxScheme::Changed() {
    if (parser_) {
        parser_->Prepare();
    } else {
        Prepare();
    }
}

// Lowest unused ID from 0 to 255. If all are taken the answer is 0, which is then a duplicate.
int TSyntaxScheme::GetFreeBlockID() const {
    std::bitset<256> used;
    for (const TSyntaxBlock& b : SyntaxBlocks) {
        if (b.ID >= 0 && b.ID <= 255) used.set(static_cast<std::size_t>(b.ID));
    }
    for (int i = 0; i < 256; ++i) {
        if (!used[static_cast<std::size_t>(i)]) return i;
    }
    return 0;
}

// Order counts: the same blocks or fonts in another order compare as different.
bool TSyntaxScheme::SameStored(const TSyntaxScheme& o) const {
    if (Name != o.Name || SampleText != o.SampleText || SyntaxVersion != o.SyntaxVersion ||
        IgnoreTokenState != o.IgnoreTokenState || SyntaxBlocks.size() != o.SyntaxBlocks.size() ||
        FontTable.Count() != o.FontTable.Count())
        return false;
    for (std::size_t i = 0; i < SyntaxBlocks.size(); ++i) {
        if (!SyntaxBlocks[i].SameStored(o.SyntaxBlocks[i])) return false;
    }
    for (int i = 0; i < FontTable.Count(); ++i) {
        if (!FontTable[i].SameStored(o.FontTable[i])) return false;
    }
    return true;
}

// The first block with the ID wins; -1 if there is none. Callers need this because ParentID and
// BlockID hold IDs, not positions.
int TSyntaxScheme::BlockIndexOfID(int id) const {
    for (std::size_t i = 0; i < SyntaxBlocks.size(); ++i) {
        if (SyntaxBlocks[i].ID == id) return static_cast<int>(i);
    }
    return -1;
}

void TSyntaxScheme::LoadFromFile(const AnsiString& path) {
    const AnsiString text = foundation::ReadWholeFile(path);
    // Reading goes into a separate scheme first, so an exception while reading or parsing leaves
    // this one as it was.
    TSyntaxScheme fresh;
    SchemeFromText(text, fresh);
    Clear();
    Assign(fresh);
}

void TSyntaxScheme::SaveToFile(const AnsiString& path) const { foundation::WriteWholeFile(SchemeToText(*this), path); }

void TSyntaxScheme::SaveToStream(std::ostream& stream) const { WriteSchemeStream(*this, stream); }

void TSyntaxScheme::LoadFromStream(std::istream& stream) {
    // Same order as in LoadFromFile: this scheme is cleared only after the whole stream was read.
    TSyntaxScheme fresh;
    ReadSchemeStream(stream, fresh);
    Clear();
    Assign(fresh);
}

// Brings a scheme below version 2 to the block tree used now: it gives blocks IDs, hangs them
// under the first one and records which block owns each font. The version is then set to 3, so the
// conversion isn't repeated when Prepare runs again.
void TSyntaxScheme::Upgrade() {
    if (SyntaxVersion < 2) {
        for (TSyntaxBlock& b : SyntaxBlocks) {
            // Each ID is stored before the next is sought, so two blocks without one in an
            // otherwise empty range get 0 and 1.
            if (b.ID == -1) b.ID = GetFreeBlockID();
        }
        if (!SyntaxBlocks.empty()) {
            // Has to follow the numbering above, since the other blocks take the first block's ID
            // as their parent.
            SyntaxBlocks.front().ParentID = -1;
            for (std::size_t i = 1; i < SyntaxBlocks.size(); ++i) SyntaxBlocks[i].ParentID = SyntaxBlocks.front().ID;
        }
        for (const TSyntaxBlock& b : SyntaxBlocks) {
            // Makes this block the owner of every font entry with the number. A font used by
            // several blocks ends up with the last of them, and a negative number means that no
            // font is set.
            const auto claim = [&](int fontId) {
                if (fontId < 0) return;
                for (TAttrItem& a : FontTable) {
                    if (a.FontID == fontId) a.BlockID = b.ID;
                }
            };
            for (int f : {b.FIText, b.FIIntNum, b.FIFloatNum, b.FIHexNum, b.FIDirective, b.FISymbol, b.FIIdentifier, b.FIRegExp})
                claim(f);
            const auto claimAll = [&](const auto& list) {
                for (const auto& item : list) claim(item.FontID);
            };
            claimAll(b.SingleLineCommentDelimiters);
            claimAll(b.MultiLineCommentDelimiters);
            claimAll(b.FullLineCommentDelimiters);
            claimAll(b.SingleLineStringDelimiters);
            claimAll(b.MultiLineStringDelimiters);
            claimAll(b.NumPrefixes);
            claimAll(b.NumSuffixes);
            claimAll(b.NumPrefixesSuffixes);
            claimAll(b.IdentPrefixes);
            claimAll(b.IdentSuffixes);
            claimAll(b.IdentPrefixesSuffixes);
            claimAll(b.KeywordSets);
            claimAll(b.ExpandTokens);
        }
    }
    SyntaxVersion = 3;
}

// Does two jobs in one pass: adds the characters this block's rules use to `used`, which the
// caller gathers over all blocks, and builds the block's Lookup. IDs and parents must be settled
// before, because child blocks are found by ParentID.
void TSyntaxScheme::PrepareBlock(int index, TCharSet& used) {
    TSyntaxBlock& b = SyntaxBlocks[static_cast<std::size_t>(index)];
    TBlockLookup lk;

    // Characters that some rule of this block uses are no symbols anywhere.
    used |= b.FirstIdentChars;
    used |= b.OtherIdentChars;
    if (b.UseMetaSymbol) used.set(static_cast<unsigned char>(b.MetaSymbol));
    for (const TDelimiters& d : b.BlockDelimiters) {
        // A delimiter that is switched off claims no characters, so they can still be coloured as
        // symbols.
        if (!d.UseToken) continue;
        AddChars(used, d.LeftDelimiter);
        AddChars(used, d.RightDelimiter);
    }
    // For rules with a single text. Suffix lists go through here as well, since they too keep
    // their text in LeftDelimiter.
    const auto addLeft = [&](bool on, const auto& list) {
        if (!on) return;
        for (const auto& t : list) {
            if (t.UseToken) AddChars(used, t.LeftDelimiter);
        }
    };
    const auto addBoth = [&](bool on, const TBlockTokenList& list) {
        if (!on) return;
        for (const TBlockToken& t : list) {
            if (!t.UseToken) continue;
            AddChars(used, t.LeftDelimiter);
            AddChars(used, t.RightDelimiter);
        }
    };
    if (b.UseComments) {
        addLeft(b.UseSingleLineComments, b.SingleLineCommentDelimiters);
        addLeft(b.UseFullLineComments, b.FullLineCommentDelimiters);
        addBoth(b.UseMultiLineComments, b.MultiLineCommentDelimiters);
    }
    if (b.UseStrings) {
        addBoth(b.UseSingleLineStrings, b.SingleLineStringDelimiters);
        addBoth(b.UseMultiLineStrings, b.MultiLineStringDelimiters);
    }
    if (b.UseNumbers) {
        addLeft(b.UsePrefixedNumbers, b.NumPrefixes);
        addLeft(b.UseSuffixedNumbers, b.NumSuffixes);
        addBoth(b.UsePrefixedSuffixedNumbers, b.NumPrefixesSuffixes);
    }
    addLeft(b.UsePrefixedIdentifiers, b.IdentPrefixes);
    addLeft(b.UseSuffixedIdentifiers, b.IdentSuffixes);
    addBoth(b.UsePrefixedSuffixedIdentifiers, b.IdentPrefixesSuffixes);
    if (b.UseLineDirectives) AddChars(used, b.LineDirectivePrefix);
    if (b.UseExpandTokens) {
        for (const TKeywordSetEx& set : b.ExpandTokens) {
            // Only the sets with these two names hold literal tokens to claim; the name is matched
            // without regard to case.
            const AnsiString name = AnsiLowerCase(set.Name);
            if (name != "start tokens" && name != "end tokens") continue;
            for (const AnsiString& w : SplitKeywords(set.Keywords)) AddChars(used, w);
        }
    }

    // Openers of the child blocks.
    for (std::size_t j = 0; j < SyntaxBlocks.size(); ++j) {
        const TSyntaxBlock& child = SyntaxBlocks[j];
        if (child.ParentID != b.ID) continue;
        // Pack keeps six bits of the delimiter index, so pair 64 would read back as pair 0; later
        // pairs are left out.
        const int pairs = std::min<int>(static_cast<int>(child.BlockDelimiters.size()), kMaxAddressablePairs);
        for (int k = 0; k < pairs; ++k) {
            const TDelimiters& d = child.BlockDelimiters[static_cast<std::size_t>(k)];
            if (!d.UseToken || d.LeftDelimiter.empty()) continue;
            // k counts every pair of the child, including those skipped above, so it can be used
            // directly as an index into BlockDelimiters. Openers that are part of the child block
            // go to Inner, the others to Outer.
            TOpener op{d.LeftDelimiter, static_cast<int>(j), k, child.CaseSensitive};
            (d.DelimitersArePartOfBlock ? lk.Inner : lk.Outer).push_back(op);
        }
        // There is one flag for all children, so the last child in block order decides how the
        // merged list is sorted.
        lk.InnerSortedCaseSensitive = child.CaseSensitive;
    }
    // Sorts a copy, because Inner keeps the order of declaration.
    lk.InnerSorted = lk.Inner;
    const bool sortCase = lk.InnerSortedCaseSensitive;
    // Sorts by byte, with a shorter text before a longer one that begins with it: "<%", "<", "<!"
    // become "<", "<!", "<%". The stable sort leaves equal openers in the order of declaration.
    std::stable_sort(lk.InnerSorted.begin(), lk.InnerSorted.end(), [sortCase](const TOpener& x, const TOpener& y) {
        const std::size_t n = std::min(x.Text.size(), y.Text.size());
        for (std::size_t i = 0; i < n; ++i) {
            unsigned char a = static_cast<unsigned char>(x.Text[i]);
            unsigned char c = static_cast<unsigned char>(y.Text[i]);
            if (!sortCase) {
                a = FoldAscii(a);
                c = FoldAscii(c);
            }
            if (a != c) return a < c;
        }
        return x.Text.size() < y.Text.size();
    });

    // Lookup lists.
    const auto build = [](const auto& list, std::vector<TLookupEntry>& out) {
        // Keeps the position in the full list, so an entry's Index still fits the block's own list
        // when earlier tokens are switched off. Skipping empty texts is also what allows the
        // front() calls below.
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].UseToken && !list[i].LeftDelimiter.empty())
                out.push_back(TLookupEntry{list[i].LeftDelimiter, static_cast<int>(i)});
        }
    };
    build(b.SingleLineCommentDelimiters, lk.SingleLineComments);
    build(b.MultiLineCommentDelimiters, lk.MultiLineComments);
    build(b.FullLineCommentDelimiters, lk.FullLineComments);
    build(b.SingleLineStringDelimiters, lk.SingleLineStrings);
    build(b.MultiLineStringDelimiters, lk.MultiLineStrings);
    // Runs parallel to MultiLineStrings: the flag at a position belongs to the entry at the same
    // position there.
    for (const TLookupEntry& e : lk.MultiLineStrings)
        lk.LabelledStrings.push_back(b.MultiLineStringDelimiters[static_cast<std::size_t>(e.Index)].ClosedByLabel);
    build(b.NumPrefixes, lk.NumPrefixes);
    build(b.NumSuffixes, lk.NumSuffixes);
    build(b.IdentPrefixes, lk.IdentPrefixes);
    build(b.IdentSuffixes, lk.IdentSuffixes);
    for (std::size_t s = 0; s < b.KeywordSets.size(); ++s) {
        const TKeywordSet& set = b.KeywordSets[s];
        if (!set.UseToken) continue;
        TKeywordTable table;
        table.SetIndex = static_cast<int>(s);
        for (AnsiString w : SplitKeywords(set.Keywords)) {
            // Stored in lower case if the block ignores case, so a word has to be lowered the same
            // way before it is looked up.
            if (!b.CaseSensitive) w = AnsiLowerCase(w);
            // Keywords are grouped by first byte into one string with a comma on both sides of
            // each word. "if in for" gives ",if,in," under i and ",for," under f, so a search for
            // ",if," can't hit part of a longer word.
            AnsiString& slot = table.ByFirst[static_cast<unsigned char>(w[0])];
            if (slot.empty()) slot.push_back(',');
            slot += w;
            slot += ',';
        }
        lk.Keywords.push_back(std::move(table));
    }
    lk.CaseSensitive = b.CaseSensitive;

    // Quick filters.
    for (const TOpener& op : lk.Inner) AddBothCases(lk.InnerFirst, static_cast<unsigned char>(op.Text.front()));
    // Outer openers are filtered by their last character, inner ones by their first: an outer
    // "<script>" registers ">". Both cases are added even in case-sensitive blocks, so a hit only
    // means that the full comparison is worth making.
    for (const TOpener& op : lk.Outer) AddBothCases(lk.OuterLast, static_cast<unsigned char>(op.Text.back()));
    for (const auto* list : {&lk.SingleLineComments, &lk.MultiLineComments, &lk.FullLineComments,
                             &lk.SingleLineStrings, &lk.MultiLineStrings}) {
        for (const TLookupEntry& e : *list) AddBothCases(lk.CommentStringFirst, static_cast<unsigned char>(e.Text.front()));
    }
    for (const TLookupEntry& e : lk.NumPrefixes) AddBothCases(lk.NumPrefixFirst, static_cast<unsigned char>(e.Text.front()));
    // Prefix and suffix pairs have no list of their own in the lookup, so their first characters
    // come straight from the block. UseToken isn't tested here, so the filter may let through more
    // than the enabled pairs.
    for (const TBlockToken& t : b.NumPrefixesSuffixes) {
        if (!t.LeftDelimiter.empty()) AddBothCases(lk.NumPrefixFirst, static_cast<unsigned char>(t.LeftDelimiter.front()));
    }
    // An identifier can begin with a plain first character or with a prefix, so a prefix "$" adds
    // "$" to the set.
    lk.IdentStart = b.FirstIdentChars;
    for (const TLookupEntry& e : lk.IdentPrefixes) AddBothCases(lk.IdentStart, static_cast<unsigned char>(e.Text.front()));
    for (const TBlockToken& t : b.IdentPrefixesSuffixes) {
        if (!t.LeftDelimiter.empty()) AddBothCases(lk.IdentStart, static_cast<unsigned char>(t.LeftDelimiter.front()));
    }
    // The old lookup is replaced in one step, so nothing from an earlier Prepare remains in it.
    b.Lookup = std::move(lk);
}

// The order matters: Upgrade settles the IDs and parents that PrepareBlock relies on, all blocks
// must add to `used` before the symbols are worked out, and the parser is told last, when the
// scheme is complete. The nesting table is reset because its entries hold block positions, so line
// states from before a Prepare must not be carried over it.
void TSyntaxScheme::Prepare() {
    Upgrade();
    nesting_.Reset();
    labels_.Reset();
    TCharSet used;
    for (std::size_t i = 0; i < SyntaxBlocks.size(); ++i) PrepareBlock(static_cast<int>(i), used);
    // One set serves all blocks: if any block has "//" comments switched on, "/" is no symbol in
    // any of them.
    symbolChars_ = PunctuationChars() & ~used;
    if (parser_) parser_->Changed();
}

// Turns an attribute number into its entry by way of the table that ApplyFonts fills; nullptr for
// a number out of range or without an attribute.
const TAttrItem* TSyntaxScheme::AttrEntry(int number) const {
    if (number < 0 || number > 255) return nullptr;
    const int e = attrTable_[static_cast<std::size_t>(number)];
    if (e == kWhitespaceEntry) return &whitespace_;
    if (e == kUrlEntry) return &url_;
    // The upper bound keeps an index from an earlier ApplyFonts from reading past a font table
    // that has since become shorter.
    if (e >= 0 && e < FontTable.Count()) return &FontTable[e];
    return nullptr;
}

// Works out the font and background each attribute is shown with. Stored settings are only read
// and the results go into UsedFont and UsedBackColor, so it can be run again after any change. It
// has to run after FontTable changes, because attrTable_ holds positions in it.
void TSyntaxScheme::ApplyFonts() {
    attrTable_.fill(-1);
    const IEditorAppearance* app = EditorAppearance();
    AnsiString defName = "Courier New";
    int defSize = 10;
    TColor defColor = clWindowText;
    TColor defBack = clWindow;
    // Defaults come from the editor's appearance when global options are on, or from the parser's
    // default attribute when they are off. If the chosen source doesn't exist, Courier New 10 in
    // the window colours stays.
    if (useGlobalOptions_ && app) {
        defName = app->FontName();
        defSize = app->FontSize();
        defColor = app->FontColor();
        defBack = app->Color();
    } else if (parser_ && !useGlobalOptions_) {
        const TAttrItem& d = parser_->DefaultAttr().Attr();
        defName = d.Font.Name;
        defSize = d.Font.Size();
        defColor = d.Font.Color;
        defBack = d.BackColor;
    }
    if (useGlobalOptions_ && app) {
        // This style replaces the defaults themselves, so its background also reaches every font
        // table entry that finds no background of its own or in its block chain.
        if (const auto style = app->FindTextStyle("Whitespace")) {
            defColor = style->FontColor;
            defBack = style->UseMemoColor ? app->Color() : style->Color;
        }
    }
    // Gives a built-in attribute the default font, size and colours. A text style, where
    // consulted, changes only the font colour, not the background.
    const auto builtIn = [&](TAttrItem& a, bool consultStyle, TFontStyles fontStyle) {
        a.UsedFont = a.Font;
        a.UsedFont.Name = defName;
        a.UsedFont.SetSize(defSize);
        a.UsedFont.Color = defColor;
        a.UsedFont.Style = fontStyle;
        if (consultStyle && app) {
            if (const auto style = app->FindTextStyle(a.GlobalAttrID)) a.UsedFont.Color = style->FontColor;
        }
        a.UsedBackColor = defBack;
    };
    // Links follow their text style even with global options off, as long as an appearance is
    // installed; whitespace follows its style only with them on.
    builtIn(url_, true, fsUnderline);
    // Set before the font table is walked, so an entry there with the same number takes the place
    // of the built-in one.
    attrTable_[kUrlFontID] = kUrlEntry;
    builtIn(whitespace_, useGlobalOptions_, 0);
    // Without fonts, number 0 shows as whitespace, so plain text still has a font and colours.
    // This is the one case in which the whitespace attribute gets a number.
    if (FontTable.empty()) {
        attrTable_[0] = kWhitespaceEntry;
        return;
    }
    // The block chain's attribute that supplies a property, nullptr for the defaults.
    const auto chain = [&](const TAttrItem& a, bool font) -> const TAttrItem* {
        int id = a.BlockID;
        for (std::size_t steps = 0; steps <= SyntaxBlocks.size(); ++steps) {  // bounded: parents may loop
            const int bi = BlockIndexOfID(id);
            if (bi < 0) break;
            const TSyntaxBlock& b = SyntaxBlocks[static_cast<std::size_t>(bi)];
            if (b.FIText >= 0) {
                const TAttrItem* t = FontTable.FindByFontID(b.FIText);
                // The nearest block whose text attribute sets the property itself wins. If block
                // 2's text attribute uses the default font, the search goes on to its parent. An
                // attribute that is its block's own text attribute passes over itself here, since
                // it is looked up only when it uses the default.
                if (t && !(font ? t->UseDefFont : t->UseDefBack)) return t;
            }
            id = b.ParentID;
        }
        return nullptr;
    };
    for (int i = 0; i < FontTable.Count(); ++i) {
        TAttrItem& a = FontTable[i];
        a.UsedFont = a.Font;
        // Only the name and height are inherited; colour and style stay the attribute's own.
        if (a.UseDefFont) {
            if (const TAttrItem* s = chain(a, true)) {
                a.UsedFont.Name = s->Font.Name;
                a.UsedFont.Height = s->Font.Height;
            } else {
                a.UsedFont.Name = defName;
                a.UsedFont.SetSize(defSize);
            }
        }
        if (a.UseDefBack) {
            // Font and background are looked up separately, so they may come from different
            // blocks.
            const TAttrItem* s = chain(a, false);
            a.UsedBackColor = s ? s->BackColor : defBack;
        } else {
            a.UsedBackColor = a.BackColor;
        }
        // With duplicate numbers the last entry wins here, while FindByFontID gives the first.
        // Entries numbered outside 0 to 255 get their fonts resolved but can't be reached by
        // number.
        if (a.FontID >= 0 && a.FontID <= 255) attrTable_[static_cast<std::size_t>(a.FontID)] = i;
    }
}

} // namespace editor
