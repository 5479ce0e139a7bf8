// Line colouring: the 32-bit line state, the nesting table of block stacks and the line
// tokenizer that fills one attribute byte per character.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace editor {

class TSyntaxScheme;
class TSyntaxBlock;
struct TBlockLookup;
struct TOpener;

// Token kinds.
enum TTokenKind : int {
    tkText = 0,
    tkSingleLineComment = 1,
    tkMultiLineComment = 2,
    tkDirective = 3,
    tkFullLineComment = 4,
    tkSingleLineString = 5,
    tkMultiLineString = 6,
    tkInteger = 7,
    tkFloat = 8,
    tkHex = 9,
    tkIdentifier = 10,
    tkKeyword = 11,
    tkSymbol = 12
};

// What continues over the end of a line.
enum TContinuation : int {
    ctNone = 0,
    ctComment = 1,
    ctString = 2,
    ctMultiLineString = 3,
    ctDirective = 4,
    ctLabelledString = 5  // sub-index: the entry of the scheme's label table
};

// The line state, from the top bit down: nesting index (8), inner flag, case flag,
// delimiter index (6), continuation (8), sub-index (8). State 0 is the root, nothing open.
struct TLineState {
    int Nest = 0;
    bool Inner = false;
    bool Case = false;
    int Delim = 0;
    int Continuation = 0;
    int Sub = 0;

    static TLineState Unpack(std::int32_t state);
    std::int32_t Pack() const;
};

// One interned stack of nested blocks: the top block and the entry of the stack below it.
struct TNestEntry {
    int BlockIndex = 0;
    int DelimIndex = -1;
    int Below = -1;
    // The string of the block below that goes on when this block ends (continuation << 8
    // | sub-index); 0: none.
    int Resume = 0;
};

// The scheme's nesting stacks. Invariant: entry 0 is the root (block 0, no delimiter,
// nothing below); every other entry's Below is an earlier entry, and no two entries have
// the same (block, delimiter, below), so equal stacks have equal indexes. A line state
// holds 8 bits of an index: the table never grows past kMaxEntries, and entering a block
// that would need a further stack is refused (the nesting is capped).
class TNestingTable {
public:
    static constexpr int kMaxEntries = 256;

    TNestingTable() { Reset(); }
    void Reset();
    // Index of the stack `current` + (block, delimiter); -1 when the table is full.
    int Enter(int current, int blockIndex, int delimIndex, int resume = 0);
    // Index of the stack below `current`; the root (and a bad index) gives 0.
    int Leave(int current) const;
    int Count() const { return static_cast<int>(entries_.size()); }
    const TNestEntry& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }

private:
    std::vector<TNestEntry> entries_;
    std::unordered_map<std::uint64_t, int> index_;
};

// Labels of strings closed by a label, each with the lookup entry of its string item.
// A line state holds 8 bits of an index, so the table stays below kMaxEntries; a label that
// finds no room opens no string.
class TLabelTable {
public:
    static constexpr int kMaxEntries = 256;
    struct Entry {
        std::string Label;
        int Item = 0;
    };
    void Reset() { entries_.clear(); }
    int Find(std::string_view label, int item);  // -1 when the table is full
    int Count() const { return static_cast<int>(entries_.size()); }
    const Entry& operator[](int index) const { return entries_[static_cast<std::size_t>(index)]; }

private:
    std::vector<Entry> entries_;
};

// The tokenizer's whole state at a place between two tokens of a line: colouring can go on
// from there as from the line's start.
struct TResumePoint {
    int Pos = 0;  // index into the line's copy (the stored column + 1)
    int Nest = 0, BlockIndex = 0, Delim = 0, Cont = 0, Sub = 0, Kind = 0;
    int SkipPos = -1, SkipKind = 0, ChecksAt = -1, ChecksHere = 0;
    int StringItem = -1, IdentFont = -1;
    const std::string* Closing = nullptr;
    bool Inner = false, Case = false, InDirective = false, OnlyBlanks = true, OnlyComments = true;
    bool EndContinuation = false, PoppedByEndRule = false, PrevOperand = false, RegExp = false;
    // Whether colouring on from either place gives the same: the same state, with the
    // places that mean "here" at the same distance.
    bool SameGoingOn(const TResumePoint& other) const;
};

// The places of a line kept about every kSpacing characters by its last colouring, with the
// state the line started from.
struct TResumePoints {
    static constexpr int kSpacing = 4096;
    std::int32_t StartState = 0;
    int Length = 0;       // of the line coloured
    std::uint64_t Loaded = 0;  // the tokenizer's load of that line, while its copy is held
    std::vector<TResumePoint> Points;
};

// The attributes a colouring that went on from a kept place wrote: [From, To). The rest
// keeps the colours it had, moved with the text.
struct TRewritten {
    int From = 0;
    int To = 0;
};

// Walks one line token by token. Works on a copy of the line with one blank added before
// and after it; positions are indexes into that copy.
class TLineTokenizer {
public:
    using TokenEvent = std::function<void(int kind, std::string_view text)>;
    using ColorDataEvent = std::function<void(int kind, std::string_view text, std::string& attributes)>;

    explicit TLineTokenizer(TSyntaxScheme& scheme) : scheme_(scheme) {}
    virtual ~TLineTokenizer() = default;

    // Colours `text` (attributes: one byte per character, as long as the text) from the
    // state at its start; returns the state at its end. Empty text or attributes, or a
    // scheme without blocks: the start state, nothing written.
    std::int32_t ParseLine(std::string_view text, std::int32_t startState, std::string& attributes);
    // The same, keeping the places to go on from in `points`.
    std::int32_t ParseLineKeeping(std::string_view text, std::int32_t startState, std::string& attributes,
                                  TResumePoints& points);
    // Colours a line again after a change of its characters from `from` up to its last
    // `keptAfter` (the same before and after the change): `attributes` holds the colours of
    // the line before the change, the changed part replaced by as many characters as the
    // change put in, and `points` the places its colouring kept. Goes on from a kept place a
    // margin before the change until, a margin past it, the state is the one kept at the same
    // place of the old line: the rest keeps its colours. `oldEndState`: the line's end state
    // before the change. Returns the end state; `rewritten` the attributes it wrote.
    // Nothing done (nullopt) when no kept place serves or the tokenizer reports tokens.
    std::optional<std::int32_t> ResumeLine(std::string_view text, std::string& attributes, TResumePoints& points,
                                           int from, int keptAfter, std::int32_t oldEndState, TRewritten& rewritten);

    // Root block, nothing open, no line.
    void ResetState();

    // Fired after each token's attributes are written; the handler may change the bytes.
    ColorDataEvent OnGetColorData;
    // Fired after a token that leaves no construct open, with the whole construct's text.
    TokenEvent OnGetToken;

protected:
    struct TRun;
    std::int32_t Run(std::string& attributes, TRun& run);
    TResumePoint Here(int checksAt, int checksHere) const;
    void GoOnFrom(const TResumePoint& point);

    unsigned char At(int i) const {
        return (i >= 0 && i < end_) ? static_cast<unsigned char>(line_[static_cast<std::size_t>(i)]) : ' ';
    }
    void LoadLine(std::string_view text);
    void LineLoaded();  // the copy in line_ was made: the positions start over
    void Unpack(std::int32_t state);
    std::int32_t Pack() const;
    void SelectBlock(int index);
    bool Enter(const TOpener& opener, bool inner, int resume = 0);
    void Leave();

    bool CheckBlockEnd();
    bool CheckBlockEndHere();
    bool BlockChecks();
    void UpdateClosing();
    // True when no block can end or begin at the position: the block checks would change
    // nothing (a shortcut, same result).
    bool NothingToCheck() const;
    void ScanToken();
    bool ContinuationValid() const;
    int TokenAttribute() const;
    const TSyntaxBlock& Block() const { return *block_; }
    const TBlockLookup& Lookup() const { return *lookup_; }

    // Comparison rules of the current block.
    bool Matches(std::string_view d, int p, bool caseSensitive) const;
    bool StartRule(std::string_view d, int p, bool caseSensitive) const;
    bool StringStartRule(std::string_view d, int p, bool caseSensitive) const;
    bool EndRule(std::string_view d, int p, bool caseSensitive) const;
    int CloseRule(std::string_view c, int p, bool caseSensitive) const;
    int ToLineEnd() const { return pos_ < lineEnd_ ? lineEnd_ : end_; }

    bool ScanComment();
    bool ScanString();
    bool ScanDirective();
    bool ScanPlainNumber();
    bool ScanNumberAffixes();
    bool PrefixedNumberRule();
    bool NumberSuffixRule();
    bool ScanIdentifier();
    int IdentifierEnd(int p) const;  // end of an identifier at p, -1 when none starts there
    void ContinueComment();
    void ContinueString();
    void ContinueDirective();
    void ContinueLabelled();
    bool ScanLabelled(int lookupIndex);
    bool ScanRegExp();
    // The current block's closing text begins at p and is recognised there.
    bool ClosingAt(int p) const;
    // The first position in [from, to) where the closing text is recognised, -1 if none.
    int FindClosing(int from, int to) const;
    // Enters a child block whose opener starts at the position inside a string.
    bool OpenInString();
    // The first position in [from, to) where a child block's opener starts, -1 if none.
    int FindInnerOpener(int from, int to) const;
    // Notes whether the token just scanned ends an operand.
    void NoteOperand();

    TSyntaxScheme& scheme_;
    std::string line_;  // " " + text + " "
    int end_ = 0;       // length of the copy
    int lineEnd_ = 0;   // index of the added trailing blank

    // Current state.
    int nest_ = 0;
    int blockIndex_ = 0;
    const TSyntaxBlock* block_ = nullptr;
    const TBlockLookup* lookup_ = nullptr;
    const std::string* closing_ = nullptr;  // closing text of the current block, if any
    int delim_ = 0;
    bool inner_ = false;
    bool case_ = false;
    int cont_ = 0;
    int sub_ = 0;
    int kind_ = 0;
    int pos_ = 0;
    int tokenStart_ = 0;
    bool inDirective_ = false;
    bool onlyBlanks_ = true;
    bool onlyComments_ = true;
    bool endContinuation_ = false;
    // Which closings may no longer end a block at skipPos_, where a block ended.
    enum { kSkipNone, kSkipEndRules, kSkipAll };
    int skipPos_ = -1;
    int skipKind_ = kSkipNone;
    bool poppedByEndRule_ = false;
    bool prevOperand_ = false;  // the last token could end an operand ("/" then divides)
    bool regExp_ = false;       // the token just scanned is a regular expression
    int stringItem_ = -1;       // lookup entry of a labelled string just scanned
    int identFont_ = -1;        // attribute of the affix item of an identifier just scanned

private:
    std::uint64_t loads_ = 0;  // lines loaded into line_
    std::string keywordScratch_;
    const std::array<unsigned char, 256>* lower_ = nullptr;
};

} // namespace editor
