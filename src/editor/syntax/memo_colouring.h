// Colouring of a text model's lines: lazy parsing ahead of painting with the per-line
// states, URL marks, bracket lists and bracket matching that skips comments.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/model/line_store.h"
#include "editor/model/memo_types.h"
#include "editor/syntax/syntax_parser.h"

namespace editor {

// Keeps the style bits of attribute bytes (drops the bracket and spelling marks), a word at a
// time.
void ClearAttributeMarks(char* bytes, size_t count);

// What the colouring needs of a text model. Lines are counted from 0; a line record's
// Attributes, StartState, EndState, Height and lfParsed flag belong to the colouring.
class IColouringLines {
public:
    virtual int LineCount() const = 0;
    virtual TStringItem* LineItem(int line) = 0;
    // Display column of the stored column `stored` of `text`, and the display form of a
    // text (tabs expanded).
    virtual int DisplayColumn(std::string_view text, int stored) const { return stored; }
    // The display column after a tab that starts at display column `column`.
    virtual int NextTabColumn(int column) const { return column + 1; }
    virtual std::string DisplayForm(std::string_view text) const { return std::string(text); }
    // Every line loses its colouring (and the views are told).
    virtual void ResetLines();
    // A parsed line: live spelling marks and line measuring go here.
    virtual void LineParsed(int line, TStringItem& item) {}
    // LineParsed does no more than flag the line's marks as due: a line may keep its
    // colouring aside and get it back without being parsed again.
    virtual bool ParsedLinesUntold() const { return true; }
    // Lines whose look changed (first..last; MaxInt: to the end).
    virtual void MarkChanged(int first, int last) {}
    // Caret and a one-character selection, for the bracket commands.
    virtual TPoint Caret() const { return {}; }
    virtual void SetCaret(TPoint position) {}
    virtual bool SingleCharSelection(TPoint& start) const { return false; }
    // Runs a command as one change of the given kind.
    virtual void RunCommand(int kind, const std::function<void()>& body) { body(); }
    // The stamp of the lines' texts, and what of a line is as it was at a stamp: the
    // characters before `from` and its last `keptAfter` (false when not known).
    virtual uint64_t TextStamp() const { return 0; }
    virtual bool UnchangedOutside(int line, uint64_t since, int& from, int& keptAfter) const { return false; }

protected:
    ~IColouringLines() = default;
};

struct TDCBracketItem {
    int Column = 0;
    int Line = 0;
    bool Opening = false;
    bool operator==(const TDCBracketItem&) const = default;
};

// Bracket positions sorted by line, then column; duplicates allowed.
class TDCBracketsList {
public:
    void Add(const TDCBracketItem& item);
    void RemoveLine(int line);
    // Lines after `line` move by `delta`; with a negative delta the lines that went away
    // (line+1 .. line-delta) lose their entries.
    void ShiftLines(int line, int delta);
    void Clear() {
        items_.clear();
        openings_.clear();
    }
    int Count() const { return static_cast<int>(items_.size()); }
    // The opening entries alone, in the same order.
    const std::vector<TDCBracketItem>& Openings() const { return openings_; }
    const TDCBracketItem& operator[](int i) const { return items_[static_cast<std::size_t>(i)]; }
    // The index of the first entry at or after the position (X column, Y line).
    int FindIndex(TPoint position) const;
    // From the entry after the one at `position`: openings raise a count starting at 1,
    // closings a second one; the closing at which both are equal is the match.
    bool FindMatching(TPoint& position) const;

private:
    std::vector<TDCBracketItem> items_;
    std::vector<TDCBracketItem> openings_;
};

class TMemoColouring : public IParserListener {
public:
    explicit TMemoColouring(IColouringLines& lines);
    ~TMemoColouring();
    TMemoColouring(const TMemoColouring&) = delete;
    TMemoColouring& operator=(const TMemoColouring&) = delete;

    TSimpleParser* SyntaxParser() const { return parser_; }
    void SetSyntaxParser(TSimpleParser* parser);
    bool HighlightUrls() const { return highlightUrls_; }
    void SetHighlightUrls(bool value);
    bool TrackBrackets() const { return trackBrackets_; }
    void SetTrackBrackets(bool value);
    // Brackets tracked in the lists; the quote list takes every other member.
    void SetBracketChars(std::string_view chars);
    // The state line 0 starts from (printing sets it to the state before its selection).
    int InitialParserState = 0;
    // The attribute that typed text takes over, -1 for none.
    int ContinueAttribute = -1;

    // Every line's colouring is invalid; the next paint parses from line 0.
    void ResetLineStates();
    // The lines were reset elsewhere: forget the parsed range and the brackets.
    void LinesReset();
    // The lines' marks were dropped, their colours kept: the long line coloured last is
    // marked anew whole, and colours kept aside hold no longer.
    void MarksReset();
    // The text changed from `line` on: states are valid only above it.
    void Invalidate(int line);
    // Lines were inserted (delta > 0) or removed after `line`: the bracket lists follow.
    void LinesMoved(int line, int delta);

    int ParsedUpTo() const { return parsedUpTo_; }
    int LastParseResult() const { return lastParseResult_; }
    // A new change starts: no parse run has reported yet.
    void ForgetParseResult() { lastParseResult_ = -1; }
    int ParseLines(int first, int last, bool force);
    int ParseUpTo(int line, bool force);
    // Lines past the parsed range are still to be coloured.
    bool HasLinesAhead() const { return (parser_ || highlightUrls_) && parsedUpTo_ < lines_.LineCount(); }
    // Colours up to `count` lines past the parsed range ahead of any paint, so that a jump
    // down the page (select all, Ctrl+End) finds the lines above its end ready. The result
    // of the last parse (the lines a change re-coloured) stays as it was.
    void ParseAhead(int count);
    // Colours one line now (forced) and leaves the parsed range as it was.
    void ParseLineOnly(int line);
    // `changedFrom`: lowered to the first attribute the colouring changed, when before it.
    bool ReparseLine(int line, int* changedFrom = nullptr);
    bool ParserKeepsAttributes() const { return parser_ && parser_->IsAttributeData(); }
    const std::string& GetLineAttributes(int line);
    std::string GetExpandedLineAttributes(int line);
    std::string ExpandAttributesForTabs(std::string_view text, std::string_view attributes) const;
    int GetAttributeAt(TPoint position);
    void HighlightUrlsInLine(int line, std::string_view text, std::string& attributes) const;

    bool IsStringAttributeAt(std::string_view attributes, int column) const;
    bool IsCommentAttributeAt(std::string_view attributes, int column) const;
    bool IsStringOrCommentAt(std::string_view attributes, int column) const;

    const TDCBracketsList& Braces() const { return List(0); }
    const TDCBracketsList& Parentheses() const { return List(1); }
    const TDCBracketsList& SquareBrackets() const { return List(2); }
    const TDCBracketsList& AngleBrackets() const { return List(3); }
    const TDCBracketsList& Quotes() const { return List(4); }

    // One change of the text (the model's outermost transaction). A line re-parsed inside
    // it updates the bracket lists at once, as outside; once a change has re-parsed many
    // lines, the lists are left alone and built again from every parsed line when it
    // ends: each update moves the lists' tails, so a change of the whole page would cost
    // the square of its size. LinesMoved inside a change is the change's own shift.
    void BeginChange() {
        inChange_ = true;
        changeParsedLines_ = 0;
    }
    void EndChange();
    // Lines lost their colouring without being parsed again (changed in place): the
    // bracket lists are built anew from the coloured lines.
    void LinesRecoloured() {
        if (trackBrackets_) listsStale_ = true;
    }
    // Changes whenever every line's colouring is dropped (another parser, its scheme, URL
    // marks, live spelling): colours kept aside at one stamp still hold while it is equal.
    uint64_t ResetStamp() const { return resetStamp_; }
    // Lines' colours may be kept aside and put back without a parse: nobody is told of
    // each parsed line.
    bool CanKeepColours() const { return (parser_ || highlightUrls_) && !ParserKeepsAttributes() && lines_.ParsedLinesUntold(); }

    // Bracket matching over display columns; positions are (X column, Y line), 0-based.
    char GetBracketAtCaret(TPoint& position);
    bool FindClosingBracket(char bracket, bool moveCaret, TPoint& position);
    bool FindOpeningBracket(char bracket, bool moveCaret, TPoint& position);
    void JumpToClosingBracket();
    void JumpToOpeningBracket();
    void JumpToMatchingBracket();
    // The 1-based position of the next occurrence of `text` that is code (not in a
    // comment), forward from column position.X or backward from left of it; 0 for none.
    int FindInLine(int line, std::string_view text, TPoint position, bool wholeWord, bool forward);
    bool IsCodeMatch(int column, std::string_view attributes, std::string_view lineText, bool wholeWord,
                     std::string_view text) const;

    void ParserChanged(TSimpleParser& parser) override;
    void ParserFreed(TSimpleParser& parser) override;

    // A long line is coloured keeping places to go on from; after a change typed along it,
    // it is coloured again only around the change.
    static constexpr size_t kResumableLength = 64 * 1024;
    // What the marks of a long line kept through its colourings since they were laid; nullptr
    // for a line its colouring gave no such record (coloured whole, without marks).
    TLineMarksKept* KeptMarks(int line);

private:
    // Colours one line, going on from kept places where it can; `whole`: it was coloured
    // whole, and `before` holds its colours before when `changedFrom` asked for them.
    std::int32_t ColourLine(int line, TStringItem& item, std::int32_t start, int* changedFrom,
                            std::string& before, bool& whole);
    void UpdateBracketLists(int line, const TStringItem& item);
    void NoteParsedLine(int line, const TStringItem& item, int parsedInCall);
    void RebuildBracketLists();
    const TDCBracketsList& List(int index) const;
    std::string DisplayText(int line);
    bool IsCommentByte(unsigned char attribute) const;

    IColouringLines& lines_;
    TSimpleParser* parser_ = nullptr;
    bool highlightUrls_ = false;
    bool trackBrackets_ = false;
    int parsedUpTo_ = 0;
    int lastParseResult_ = -1;
    std::bitset<256> bracketChars_;
    // Built again when read or when the change ends (see BeginChange).
    mutable TDCBracketsList lists_[5];
    bool inChange_ = false;
    int changeParsedLines_ = 0;
    uint64_t resetStamp_ = 1;
    mutable bool listsStale_ = false;
    // Built inside the change already: they follow the lines as they are, not as they
    // were when it began, and are built again at its end.
    mutable bool builtInChange_ = false;
    std::string noAttributes_;
    // The places kept by the colouring of the long line coloured last, at the stamp of the
    // text they were kept for.
    struct TKeptPlaces {
        int line = -1;
        uint64_t stamp = 0;
        TResumePoints points;
    };
    TKeptPlaces kept_;
    // The marks of the long line coloured last from kept places: what of them its colourings
    // since the last marks kept, at the stamp of its last colouring.
    struct TKeptMarks {
        int line = -1;
        uint64_t stamp = 0;
        TLineMarksKept kept;
    };
    TKeptMarks marks_;
    int* changedFrom_ = nullptr;  // of the line ReparseLine colours
    int reparsedLine_ = -1;
};

} // namespace editor
