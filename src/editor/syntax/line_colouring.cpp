// Line colouring: state packing, nesting stacks and the line tokenizer.
#include "editor/syntax/line_colouring.h"
#include "editor/syntax/ascii_case.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "editor/syntax/syntax_scheme.h"

namespace editor {

namespace {


// Delimiters are short: a plain loop beats a library compare here.
inline bool SameText(const char* a, const char* b, std::size_t n, bool caseSensitive) {
    // The caller must make sure that n characters can be read at both pointers; nothing here tests
    // a length. Without case, only ASCII letters fold together, so other bytes have to be equal as
    // they stand.
    if (caseSensitive) {
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i] != b[i]) return false;
        }
        return true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] != b[i] &&
            FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

inline bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
inline bool IsHexDigit(unsigned char c) {
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
// Bytes 1 to 32 count, so tabs and other control characters join a run of blanks. Byte 0 does not:
// it falls through the scanners like an ordinary character.
inline bool LineColouringIsBlank(unsigned char c) { return c >= 1 && c <= 32; }
inline bool IsAsciiLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The continue scanners bind a reference to either a delimiter in the scheme or this string. It
// has to be an object that outlives the call, so that no copy or temporary is made.
const AnsiString kNoText;

// Block checks that may repeat at one position before the tokenizer moves on regardless.
// Each repeat enters or leaves a block, so only a scheme whose blocks nest in themselves
// gets near it; the bound keeps such a scheme from looping at one place.
constexpr int kMaxChecksAtOnePosition = 4 * TNestingTable::kMaxEntries;

} // namespace

// ---- tokenizer: state ----

void TLineTokenizer::ResetState() {
    // Puts the tokenizer at the root of the nesting with no line loaded. The only place that sets
    // lower_ is here, and ScanIdentifier reads through it for blocks without case sensitivity, so
    // a reset must come before such a block is coloured.
    nest_ = 0;
    blockIndex_ = 0;
    block_ = scheme_.SyntaxBlocks.empty() ? nullptr : &scheme_.SyntaxBlocks.front();
    lookup_ = block_ ? &block_->Lookup : nullptr;
    delim_ = 0;
    inner_ = case_ = false;
    cont_ = sub_ = kind_ = 0;
    pos_ = tokenStart_ = 0;
    line_.clear();
    // The held copy of the line has just been emptied. Counting up makes earlier resume points
    // fail their comparison with loads_, so ResumeLine loads the line afresh instead of patching
    // an empty buffer.
    ++loads_;
    end_ = lineEnd_ = 0;
    inDirective_ = endContinuation_ = false;
    skipPos_ = -1;
    onlyBlanks_ = onlyComments_ = true;
    lower_ = &AnsiLowerTable();  // keyword tables were lowered with it when prepared
    UpdateClosing();
}

// Derives closing_ from blockIndex_ and delim_, so both must be set before the call. The pointer
// goes straight into the scheme and is null for the root, for a delimiter index out of range and
// for an empty closing text; users of closing_ may therefore take its first and last character
// without a test.
void TLineTokenizer::UpdateClosing() {
    closing_ = nullptr;
    if (blockIndex_ == 0 || block_ == nullptr) return;
    const auto& pairs = block_->BlockDelimiters;
    if (delim_ < 0 || delim_ >= static_cast<int>(pairs.size())) return;
    const AnsiString& right = pairs[static_cast<std::size_t>(delim_)].RightDelimiter;
    if (!right.empty()) closing_ = &right;
}

// The copy has one blank on each side, which gives the look-back and look-ahead rules a neutral
// neighbour at both ends. For "ab" it holds four characters: end_ is 4, lineEnd_ is 3, and byte i
// of the text sits at i + 1.
void TLineTokenizer::LoadLine(std::string_view text) {
    ++loads_;
    line_.resize(text.size() + 2);
    line_[0] = ' ';
    if (!text.empty()) std::memcpy(&line_[1], text.data(), text.size());
    line_[text.size() + 1] = ' ';
    LineLoaded();
}

// Shared by a full load and by a patched copy. It resets the scan position and the per-token marks
// but not the nesting, so Unpack or GoOnFrom has to run afterwards; calling GoOnFrom first would
// lose the position it restored.
void TLineTokenizer::LineLoaded() {
    end_ = static_cast<int>(line_.size());
    lineEnd_ = end_ - 1;
    pos_ = tokenStart_ = 0;
    prevOperand_ = regExp_ = false;
    stringItem_ = -1;
}

// An index out of range selects the root, so the scheme must have at least one block. block_ and
// lookup_ point into the scheme's vector and go stale if that vector is changed while a line is
// being coloured.
void TLineTokenizer::SelectBlock(int index) {
    const auto& blocks = scheme_.SyntaxBlocks;
    if (index < 0 || index >= static_cast<int>(blocks.size())) index = 0;
    blockIndex_ = index;
    block_ = &blocks[static_cast<std::size_t>(index)];
    lookup_ = &block_->Lookup;
}

// The order matters: the nest entry names the block, UpdateClosing needs block and delimiter, and
// ContinuationValid looks into the tables of the selected block. The marks about the line so far
// start anew, since the packed state does not carry them.
void TLineTokenizer::Unpack(std::int32_t state) {
    TLineState s = TLineState::Unpack(state);
    const TNestingTable& table = scheme_.Nesting();
    if (s.Nest >= table.Count()) s = TLineState{};  // a state from before the last Prepare
    nest_ = s.Nest;
    SelectBlock(table[nest_].BlockIndex);
    inner_ = s.Inner;
    case_ = s.Case;
    delim_ = s.Delim;
    cont_ = s.Continuation;
    sub_ = s.Sub;
    UpdateClosing();
    // A continuation must name an item that exists; anything else continues nothing.
    if (!ContinuationValid()) cont_ = ctNone;
    inDirective_ = endContinuation_ = false;
    skipPos_ = -1;
    onlyBlanks_ = onlyComments_ = true;
}

std::int32_t TLineTokenizer::Pack() const {
    TLineState s;
    s.Nest = nest_;
    s.Inner = inner_;
    s.Case = case_;
    s.Delim = delim_;
    s.Continuation = cont_;
    // The sub-index only means something while a construct continues; leaving it out
    // otherwise lets equal situations give equal states.
    s.Sub = cont_ != ctNone ? sub_ : 0;
    return s.Pack();
}

// Both refusals come before the first assignment, so on false the tokenizer is as it was. The
// continuation is not touched here: a caller that opens a block inside a string clears it first
// and hands its packed form over as resume, which Leave reads back.
bool TLineTokenizer::Enter(const TOpener& opener, bool inner, int resume) {
    if (opener.BlockIndex < 0 || opener.BlockIndex >= static_cast<int>(scheme_.SyntaxBlocks.size())) return false;
    const int next = scheme_.Nesting().Enter(nest_, opener.BlockIndex, opener.DelimIndex, resume);
    if (next < 0) return false;
    prevOperand_ = false;
    nest_ = next;
    SelectBlock(opener.BlockIndex);
    delim_ = opener.DelimIndex;
    inner_ = inner;
    case_ = opener.CaseSensitive;
    UpdateClosing();
    return true;
}

void TLineTokenizer::Leave() {
    const TNestingTable& table = scheme_.Nesting();
    // The resume value belongs to the entry of the block that ends, so it must be read before
    // nest_ moves to the parent.
    const int resume = nest_ > 0 && nest_ < table.Count() ? table[nest_].Resume : 0;
    nest_ = table.Leave(nest_);
    const TNestEntry& e = table[nest_];
    SelectBlock(e.BlockIndex);
    prevOperand_ = false;
    if (nest_ == 0) {
        delim_ = 0;
        inner_ = case_ = false;
        closing_ = nullptr;
    } else {
        delim_ = e.DelimIndex;
        const auto& pairs = block_->BlockDelimiters;
        // The nest entry does not say how the parent was entered. Whether its closing is looked
        // for behind or ahead of the position is worked out again from its delimiter pair, and its
        // case rule from the block itself.
        inner_ = delim_ >= 0 && delim_ < static_cast<int>(pairs.size()) &&
                 pairs[static_cast<std::size_t>(delim_)].DelimitersArePartOfBlock;
        case_ = block_->CaseSensitive;
        UpdateClosing();
    }
    if (resume != 0) {  // the string that the ended block opened in goes on
        // Undoes the packing of OpenInString: kind 2 with sub-index 3 was stored as 515, and 515
        // >> 8 gives 2, 515 & 0xFF gives 3. The parent block is selected by now, so the validity
        // test looks into the right tables.
        cont_ = resume >> 8;
        sub_ = resume & 0xFF;
        if (!ContinuationValid()) cont_ = ctNone;
    }
}

// ---- comparison rules ----

bool TLineTokenizer::Matches(std::string_view d, int p, bool caseSensitive) const {
    // An empty delimiter matches nowhere, which keeps the loops that advance by a delimiter's
    // length from standing still. The limit is end_, not lineEnd_, so a delimiter ending in a
    // blank can match the blank added after the text.
    if (d.empty() || p < 0 || p + static_cast<int>(d.size()) > end_) return false;
    const char* at = line_.data() + p;
    if (at[0] != d[0] && (caseSensitive || FoldAscii(static_cast<unsigned char>(at[0])) !=
                                               FoldAscii(static_cast<unsigned char>(d[0]))))
        return false;
    return SameText(at + 1, d.data() + 1, d.size() - 1, caseSensitive);
}

// Tests a delimiter that starts at p. One that begins like an identifier must not run on into more
// identifier characters: where letters are such characters, "end" is refused in "endif" but
// accepted in "end;". A delimiter such as "{" passes whatever follows.
bool TLineTokenizer::StartRule(std::string_view d, int p, bool caseSensitive) const {
    if (!Matches(d, p, caseSensitive)) return false;
    return !(block_->FirstIdentChars[At(p)] && block_->OtherIdentChars[At(p + static_cast<int>(d.size()))]);
}

// Looser than StartRule: the following character only counts when the delimiter's own last
// character could belong to an identifier. An opener like r" is thus accepted before a letter,
// where StartRule would refuse it because it begins with one.
bool TLineTokenizer::StringStartRule(std::string_view d, int p, bool caseSensitive) const {
    if (!Matches(d, p, caseSensitive)) return false;
    const auto& other = block_->OtherIdentChars;
    return !(block_->FirstIdentChars[At(p)] && other[static_cast<unsigned char>(d.back())] &&
             other[At(p + static_cast<int>(d.size()))]);
}

// Mirror of StartRule for a delimiter that ends just before p, so the match begins at p - len. A
// word-like delimiter must not be the tail of a longer word: "begin" is refused when the text
// behind p is "xbegin".
bool TLineTokenizer::EndRule(std::string_view d, int p, bool caseSensitive) const {
    const int len = static_cast<int>(d.size());
    if (len == 0 || len > p || !Matches(d, p - len, caseSensitive)) return false;
    return !(block_->FirstIdentChars[At(p - len)] && block_->OtherIdentChars[At(p - len - 1)]);
}

// Searches forward from p and answers the place where the closing text starts, or -1. The first
// occurrence decides. A closing that begins like an identifier is accepted only with no identifier
// character on either side of it.
int TLineTokenizer::CloseRule(std::string_view c, int p, bool caseSensitive) const {
    const int len = static_cast<int>(c.size());
    if (len == 0 || p < 0) return -1;
    int q = -1;
    const std::string_view hay(line_);
    if (caseSensitive) {
        const std::size_t f = hay.find(c, static_cast<std::size_t>(p));
        q = f == std::string_view::npos ? -1 : static_cast<int>(f);
    } else {
        const unsigned char first = FoldAscii(static_cast<unsigned char>(c[0]));
        for (int i = p; i + len <= end_; ++i) {
            if (FoldAscii(At(i)) == first && SameText(line_.data() + i, c.data(), c.size(), false)) {
                q = i;
                break;
            }
        }
    }
    if (q < 0) return -1;
    if (block_->FirstIdentChars[static_cast<unsigned char>(c[0])] &&
        (block_->OtherIdentChars[At(q + len)] || block_->OtherIdentChars[At(q - 1)]))
        return -1;
    return q;
}

// ---- block checks ----

bool TLineTokenizer::CheckBlockEnd() {
    // A block whose delimiters belong to it ends after its closing text, so the closing is looked
    // for behind pos_ and keeps the block's colours. Otherwise the block ends before the closing,
    // which the parent then scans. The two ways also differ in case rule: the current block's for
    // the first, the root's for the second.
    if (closing_ == nullptr) return false;  // the root, or a pair without a closing text
    const AnsiString& right = *closing_;
    // Cheap test of the one character that must be there before the full rule.
    const unsigned char edge = inner_ ? At(pos_ - 1) : At(pos_);
    const unsigned char want = static_cast<unsigned char>(inner_ ? right.back() : right.front());
    if (edge != want && FoldAscii(edge) != FoldAscii(want)) return false;
    if (inner_) {
        if (EndRule(right, pos_, Lookup().CaseSensitive)) {
            Leave();
            poppedByEndRule_ = true;
            return true;
        }
        return false;
    }
    const bool rootCase = scheme_.SyntaxBlocks.front().CaseSensitive;
    if (StartRule(right, pos_, rootCase)) {
        Leave();
        poppedByEndRule_ = false;
        return true;
    }
    return false;
}

// Once a block ended at a position, the closings that may still end blocks there are
// restricted: a closing that looks back (end rule) would see text the ended block took,
// and after a closing still ahead (start rule) that text is the parent's to scan, so it
// ends nothing more. A closing ahead after a block took its own closing text is fresh text
// and counts ("?>"" in an attribute value, "}</style>").
bool TLineTokenizer::CheckBlockEndHere() {
    // inner_ describes the block that is current now, which after an earlier end at this position
    // is the parent. That is why the second restriction applies to parents that look back and lets
    // through those that look ahead.
    if (pos_ == skipPos_ && (skipKind_ == kSkipAll || (skipKind_ == kSkipEndRules && inner_))) return false;
    if (!CheckBlockEnd()) return false;
    // Restrictions hold for one position only. The first end at a new position starts from none,
    // and the line below then raises the level according to the rule that CheckBlockEnd just used.
    if (pos_ != skipPos_) {
        skipPos_ = pos_;
        skipKind_ = kSkipNone;
    }
    skipKind_ = poppedByEndRule_ ? std::max(skipKind_, int(kSkipEndRules)) : int(kSkipAll);
    return true;
}

// A cheap filter that Run applies before counting and making the full checks. It reads the same
// first and last character tables that guard the loops in BlockChecks, so when it answers true
// those loops would find nothing, and without a closing no block can end.
bool TLineTokenizer::NothingToCheck() const {
    if (closing_ != nullptr) return false;
    const TBlockLookup& lk = *lookup_;
    return (lk.Outer.empty() || !lk.OuterLast[At(pos_ - 1)]) && (lk.Inner.empty() || !lk.InnerFirst[At(pos_)]);
}

// True tells Run to start another pass at the same position, because the current block or the
// continuation has changed; false lets it go on to scan a token. The first end check needs no
// result here, since the openers below are tried from whichever block it left current.
bool TLineTokenizer::BlockChecks() {
    CheckBlockEndHere();
    if (cont_ != ctNone) return true;  // a string went on: only its own checks apply
    bool recheck = false;
    bool entered = false;
    const TBlockLookup& lk = Lookup();  // the block current after the end check
    // An outer opener looks back at the text before the position; when a block ended
    // here, that text was the ended block's ("]]></script>" must not open the script again).
    const bool endedHere = pos_ == skipPos_ && skipKind_ != kSkipNone;
    if (!endedHere && !lk.Outer.empty() && lk.OuterLast[At(pos_ - 1)]) {
        for (const TOpener& op : lk.Outer) {
            // The first opener whose text fits settles the matter, even when Enter refuses it; the
            // order of the list therefore decides between openers that both fit.
            if (EndRule(op.Text, pos_, lk.CaseSensitive)) {
                if (Enter(op, false)) {
                    entered = true;
                    recheck = !CheckBlockEndHere();  // the child's own end right here
                }
                break;
            }
        }
    }
    if (!lk.Inner.empty() && lk.InnerFirst[At(pos_)]) {
        for (const TOpener& op : lk.Inner) {
            if (StartRule(op.Text, pos_, case_)) {
                // An opener of this sort is still ahead of pos_, so nothing is skipped: the child
                // scans its own opening text and gives it the child's colours.
                if (Enter(op, true)) entered = true;
                break;
            }
        }
    }
    // recheck is set when a block was opened by text behind the position and did not end at once;
    // its own openers must get a chance here before a token is taken. After any other entry,
    // scanning goes ahead in the block now current.
    if (recheck) return true;
    if (entered) return false;
    return CheckBlockEndHere();  // one more block ended: check again from its parent
}

// ---- ParseLine ----

// The places a colouring keeps and, going on after a change, where it meets the old line.
struct TLineTokenizer::TRun {
    // Without a list no places are recorded. nextKeep starts at 0, so the first place kept is the
    // start of the line, and ResumeLine thereby has a place to fall back on however early the
    // change is.
    TResumePoints* keep = nullptr;
    int nextKeep = 0;
    const std::vector<TResumePoint>* old = nullptr;
    std::size_t oldIndex = 0;
    int meetFrom = 0;  // positions from which meeting counts
    int delta = 0;     // a position on the line now less the same place on the old line
    int met = -1;      // the old place met
    // Count of block checks made at position checksAt. Both live here and not in the tokenizer, so
    // they have to be copied into each kept place and restored from it by ResumeLine.
    int checksHere = 0;
    int checksAt = -1;
};

// Tells whether scanning on from two places would run the same way. Positions are only compared as
// "here" or "not here", since the line may have shifted. StringItem, IdentFont and RegExp are left
// out because ScanToken resets them before use, and PoppedByEndRule because an ending block sets
// it before it is read. A new field that influences later tokens must be added here.
bool TResumePoint::SameGoingOn(const TResumePoint& o) const {
    // A place that is not "here" lies behind and is never met again.
    const bool skipHere = SkipPos == Pos, otherSkipHere = o.SkipPos == o.Pos;
    const bool checksHere = ChecksAt == Pos, otherChecksHere = o.ChecksAt == o.Pos;
    return Nest == o.Nest && BlockIndex == o.BlockIndex && Delim == o.Delim && Cont == o.Cont && Sub == o.Sub &&
           Kind == o.Kind && Closing == o.Closing && Inner == o.Inner && Case == o.Case &&
           InDirective == o.InDirective && OnlyBlanks == o.OnlyBlanks && OnlyComments == o.OnlyComments &&
           EndContinuation == o.EndContinuation && PrevOperand == o.PrevOperand && skipHere == otherSkipHere &&
           (!skipHere || SkipKind == o.SkipKind) && checksHere == otherChecksHere &&
           (!checksHere || ChecksHere == o.ChecksHere);
}

// Run calls this only between tokens, when tokenStart_ equals pos_, so one position stands for
// both. Anything added to the tokenizer that lasts from token to token belongs here and in
// GoOnFrom.
TResumePoint TLineTokenizer::Here(int checksAt, int checksHere) const {
    TResumePoint p;
    p.Pos = pos_;
    p.Nest = nest_;
    p.BlockIndex = blockIndex_;
    p.Delim = delim_;
    p.Cont = cont_;
    p.Sub = sub_;
    p.Kind = kind_;
    p.SkipPos = skipPos_;
    p.SkipKind = skipKind_;
    p.ChecksAt = checksAt;
    p.ChecksHere = checksHere;
    p.StringItem = stringItem_;
    p.IdentFont = identFont_;
    p.Closing = closing_;
    p.Inner = inner_;
    p.Case = case_;
    p.InDirective = inDirective_;
    p.OnlyBlanks = onlyBlanks_;
    p.OnlyComments = onlyComments_;
    p.EndContinuation = endContinuation_;
    p.PoppedByEndRule = poppedByEndRule_;
    p.PrevOperand = prevOperand_;
    p.RegExp = regExp_;
    return p;
}

// The line must be loaded already. block_ and lookup_ are derived again through SelectBlock,
// whereas closing_ is taken as stored, so the kept places are valid only as long as the scheme's
// delimiter strings stay where they were.
void TLineTokenizer::GoOnFrom(const TResumePoint& p) {
    pos_ = tokenStart_ = p.Pos;
    nest_ = p.Nest;
    SelectBlock(p.BlockIndex);
    delim_ = p.Delim;
    cont_ = p.Cont;
    sub_ = p.Sub;
    kind_ = p.Kind;
    skipPos_ = p.SkipPos;
    skipKind_ = p.SkipKind;
    stringItem_ = p.StringItem;
    identFont_ = p.IdentFont;
    closing_ = p.Closing;
    inner_ = p.Inner;
    case_ = p.Case;
    inDirective_ = p.InDirective;
    onlyBlanks_ = p.OnlyBlanks;
    onlyComments_ = p.OnlyComments;
    endContinuation_ = p.EndContinuation;
    poppedByEndRule_ = p.PoppedByEndRule;
    prevOperand_ = p.PrevOperand;
    regExp_ = p.RegExp;
}

std::int32_t TLineTokenizer::ParseLine(std::string_view text, std::int32_t startState, std::string& attributes) {
    // With nothing to colour the state passes through, so an empty line hands its start state on
    // to the next line.
    if (text.empty() || attributes.empty() || scheme_.SyntaxBlocks.empty()) return startState;
    LoadLine(text);
    Unpack(startState);
    TRun run;
    return Run(attributes, run);
}

std::int32_t TLineTokenizer::ParseLineKeeping(std::string_view text, std::int32_t startState, std::string& attributes,
                                              TResumePoints& points) {
    // Emptied before the early return, so that a line coloured without keeping leaves no places
    // behind and ResumeLine declines it. The callbacks force the plain way because they expect to
    // be told of the tokens of the whole line, which a resumed run would not visit.
    points.Points.clear();
    points.StartState = startState;
    points.Length = static_cast<int>(text.size());
    if (text.empty() || attributes.empty() || scheme_.SyntaxBlocks.empty() || OnGetColorData || OnGetToken)
        return ParseLine(text, startState, attributes);
    LoadLine(text);
    points.Loaded = loads_;
    Unpack(startState);
    points.Points.reserve(text.size() / TResumePoints::kSpacing + 2);
    TRun run;
    run.keep = &points;
    return Run(attributes, run);
}

// `from` bytes at the front and `keptAfter` bytes at the back are the same in the old and new
// text. The caller must already have sized `attributes` for the new text and moved the old colours
// along, since only bytes from rewritten.From up to rewritten.To are coloured here. An empty
// answer comes before any change and asks for a whole colouring.
std::optional<std::int32_t> TLineTokenizer::ResumeLine(std::string_view text, std::string& attributes,
                                                       TResumePoints& points, int from, int keptAfter,
                                                       std::int32_t oldEndState, TRewritten& rewritten) {
    // Lookups before and after a token reach a few characters, an opener's or a closing's
    // length: far less than this.
    constexpr int kMargin = 256;
    const int n = static_cast<int>(text.size());
    std::vector<TResumePoint>& old = points.Points;
    if (OnGetColorData || OnGetToken || scheme_.SyntaxBlocks.empty() || old.empty() || n == 0 ||
        attributes.size() != text.size() || from < 0 || keptAfter < 0 || from > n - keptAfter)
        return std::nullopt;
    // The last kept place a margin before the change (a place is a stored column + 1).
    auto at = std::upper_bound(old.begin(), old.end(), std::max(from + 1 - kMargin, 0),
                               [](int pos, const TResumePoint& p) { return pos < p.Pos; });
    if (at == old.begin()) return std::nullopt;
    --at;
    TResumePoints fresh;
    fresh.StartState = points.StartState;
    fresh.Length = n;
    fresh.Points.reserve(old.size() + 2);
    fresh.Points.assign(old.begin(), at + 1);
    // The copy of the line still held is changed as the line was, not copied again whole.
    const int removed = points.Length - keptAfter - from, added = n - keptAfter - from;
    // Patching needs proof that the buffer still holds the old text: no other line was loaded
    // since, and the length fits. With an old length of 10, a new one of 12, from 4 and keptAfter
    // 5, one character is replaced by three. LineLoaded leaves loads_ alone, so the places stay
    // tied to this buffer.
    if (points.Loaded == loads_ && removed >= 0 && static_cast<int>(line_.size()) == points.Length + 2) {
        line_.replace(static_cast<std::size_t>(from) + 1, static_cast<std::size_t>(removed),
                      text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(added)));
        LineLoaded();
    } else {
        LoadLine(text);
    }
    fresh.Loaded = loads_;
    GoOnFrom(*at);
    TRun run;
    run.keep = &fresh;
    // The place resumed from was copied into the fresh list already; waiting a full spacing keeps
    // it from being recorded a second time.
    run.nextKeep = at->Pos + TResumePoints::kSpacing;
    run.checksAt = at->ChecksAt;
    run.checksHere = at->ChecksHere;
    run.old = &old;
    run.oldIndex = static_cast<std::size_t>(at - old.begin());
    // The first position of the unchanged tail plus the margin. Meeting sooner could accept a
    // place whose look-back still reaches into the changed text.
    run.meetFrom = n - keptAfter + 1 + kMargin;
    run.delta = n - points.Length;
    rewritten.From = std::max(at->Pos - 1, 0);
    rewritten.To = n;
    std::int32_t end = Run(attributes, run);
    if (run.met >= 0) {
        // Byte i is the copy's i+1: the colours from the place it met on are the old ones.
        rewritten.To = std::clamp(old[static_cast<std::size_t>(run.met)].Pos + run.delta - 1, rewritten.From, n);
        // From the meeting place on, the old places remain true once shifted by the change in
        // length. A negative SkipPos or ChecksAt means "nowhere" and must not be shifted into a
        // real position.
        for (auto p = old.begin() + run.met; p != old.end(); ++p) {
            TResumePoint moved = *p;
            moved.Pos += run.delta;
            if (moved.SkipPos >= 0) moved.SkipPos += run.delta;
            if (moved.ChecksAt >= 0) moved.ChecksAt += run.delta;
            fresh.Points.push_back(moved);
        }
        // Run stopped in mid-line, so its result is the state at the meeting place. From there the
        // line goes on as before, and the old end state is the one to hand on.
        end = oldEndState;
    } else {
        // Past the last token the line has no colour, as after a whole colouring.
        const int tail = std::max(tokenStart_ - 1, 0);
        if (tail < n) std::memset(&attributes[static_cast<std::size_t>(tail)], 0, static_cast<std::size_t>(n - tail));
    }
    // Must come last: `old` and `at` refer into points.Points, which this replaces.
    points = std::move(fresh);
    return end;
}

std::int32_t TLineTokenizer::Run(std::string& attributes, TRun& run) {
    int& checksHere = run.checksHere;
    int& checksAt = run.checksAt;
    int constructStart = -1;
    const int attrLen = static_cast<int>(attributes.size());
    // Each pass settles what applies at pos_ before it takes a token: the kept places, then a
    // block's claim on an open construct, then block ends and openers, then the scan. Passes also
    // happen at end_, so that a block whose closing was the last text still ends before the state
    // is packed.
    for (;;) {
        if (pos_ < end_) kind_ = tkText;
        if (tokenStart_ == pos_ && pos_ < end_) {
            // oldIndex only moves forward, as pos_ does, so the search costs one walk over the old
            // places in all. Meeting is tested before keeping; otherwise the place would be
            // recorded here and again when ResumeLine appends the old ones.
            if (run.old && pos_ >= run.meetFrom) {
                const int oldPos = pos_ - run.delta;
                const std::vector<TResumePoint>& old = *run.old;
                while (run.oldIndex < old.size() && old[run.oldIndex].Pos < oldPos) ++run.oldIndex;
                if (run.oldIndex < old.size() && old[run.oldIndex].Pos == oldPos &&
                    Here(checksAt, checksHere).SameGoingOn(old[run.oldIndex])) {
                    run.met = static_cast<int>(run.oldIndex);
                    return Pack();
                }
            }
            if (run.keep && pos_ >= run.nextKeep) {
                run.keep->Points.push_back(Here(checksAt, checksHere));
                run.nextKeep = pos_ + TResumePoints::kSpacing;
            }
        }
        if (cont_ == ctComment || cont_ == ctString || cont_ == ctMultiLineString || cont_ == ctLabelledString) {
            // ContinueComment and ContinueString look for a closing or opener from pos_ + 1 and
            // stop in front of it. This test at pos_ itself is the other half: without it the next
            // piece of the construct would run over the text they stopped at.
            if (block_->ClosingEndsConstructs && ClosingAt(pos_)) {
                cont_ = ctNone;  // the block's end ends the construct too; the checks below end the block
            } else if (cont_ != ctComment && block_->OpenInStrings && OpenInString()) {
                continue;
            }
        }
        if (cont_ == ctNone) {
            if (checksAt != pos_) {
                checksAt = pos_;
                checksHere = 0;
            }
            if (!NothingToCheck() && checksHere < kMaxChecksAtOnePosition) {
                ++checksHere;
                if (BlockChecks()) continue;
            }
        }
        // ContinueString leaves cont_ set for a one-line string that ran to the end of its line
        // and raises this flag instead. Clearing both before the state can be packed keeps the
        // string from reaching into the next line.
        if (endContinuation_) {
            endContinuation_ = false;
            cont_ = ctNone;
        }
        if (pos_ >= end_) return Pack();
        ScanToken();
        if (block_->FIRegExp >= 0) NoteOperand();
        // Compares by the order of the token kinds, so rearranging them would change which tokens
        // still allow a line directive after them.
        if (kind_ >= tkFullLineComment) onlyComments_ = false;
        if (kind_ != tkText) onlyBlanks_ = false;

        // Bytes of the token that belong to the line itself (index i of the copy is byte i-1).
        const int from = std::max(tokenStart_, 1);
        // Cuts the token to the caller's bytes, without the two added blanks. For "ab" as one
        // identifier, the token spans 1 to 3, lineEnd_ is 3, and bytes 0 and 1 are written. An
        // attribute string shorter than the text is filled as far as it goes.
        const int to = std::min(pos_, std::min(lineEnd_, attrLen + 1));
        if (from < to) {
            std::memset(&attributes[static_cast<std::size_t>(from - 1)], TokenAttribute(),
                        static_cast<std::size_t>(to - from));
        }
        if (OnGetColorData && tokenStart_ < pos_) {
            std::string bytes;
            if (from < to) bytes = attributes.substr(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from));
            const std::string_view tokenText(line_.data() + tokenStart_, static_cast<std::size_t>(pos_ - tokenStart_));
            OnGetColorData(kind_, tokenText, bytes);
            // The callback gets a copy of the colours and may resize it. Extra bytes are dropped,
            // and if it returns fewer, the remaining bytes keep the colour set above.
            const std::size_t n = std::min(bytes.size(), static_cast<std::size_t>(std::max(0, to - from)));
            if (n) std::memcpy(&attributes[static_cast<std::size_t>(from - 1)], bytes.data(), n);
        }
        if (OnGetToken) {
            // A string or comment is scanned in several pieces. Their common start is remembered
            // and the callback hears of the construct once, when it ends; a one-line string at its
            // line's end counts as ended although cont_ is still set.
            if (cont_ != ctNone && !endContinuation_) {
                if (constructStart < 0) constructStart = tokenStart_;
            } else {
                const int start = constructStart >= 0 ? constructStart : tokenStart_;
                constructStart = -1;
                OnGetToken(kind_, std::string_view(line_.data() + start, static_cast<std::size_t>(pos_ - start)));
            }
        }
        tokenStart_ = pos_;
    }
}

// ---- attributes ----

int TLineTokenizer::TokenAttribute() const {
    // Must run before the next pass, as a block check there may change block_, from which the
    // fonts come. It also relies on sub_ keeping its value after a construct has ended, since the
    // last piece is coloured with cont_ already cleared.
    const TSyntaxBlock& b = *block_;
    const TBlockLookup& lk = b.Lookup;
    // Comes first because an expression bears the kind of a one-line string without belonging to a
    // string delimiter, so sub_ would name an unrelated item.
    if (regExp_) return (b.FIRegExp & 0xFF) == 0xFF ? b.FIText & 0xFF : b.FIRegExp & 0xFF;
    const auto item = [&](const auto& lookupList, const auto& collection) {
        // Two steps lead to the font: the index picks an entry of the lookup list, and that
        // entry's Index picks the delimiter in the block's collection. For labelled strings sub_
        // is a label entry, so stringItem_ takes its place.
        const std::size_t s = static_cast<std::size_t>(stringItem_ >= 0 ? stringItem_ : sub_);
        if (s >= lookupList.size()) return b.FIText;
        const std::size_t i = static_cast<std::size_t>(lookupList[s].Index);
        return i < collection.size() ? collection[i].FontID : b.FIText;
    };
    int v = b.FIText;
    switch (kind_) {
    case tkSingleLineComment: v = item(lk.SingleLineComments, b.SingleLineCommentDelimiters); break;
    case tkMultiLineComment: v = item(lk.MultiLineComments, b.MultiLineCommentDelimiters); break;
    case tkDirective: v = b.UseLineDirectives ? b.FIDirective : b.FIText; break;
    case tkFullLineComment: v = item(lk.FullLineComments, b.FullLineCommentDelimiters); break;
    case tkSingleLineString: v = item(lk.SingleLineStrings, b.SingleLineStringDelimiters); break;
    case tkMultiLineString: v = item(lk.MultiLineStrings, b.MultiLineStringDelimiters); break;
    case tkInteger: v = b.UseNumbers ? b.FIIntNum : b.FIText; break;
    case tkFloat: v = b.UseNumbers ? b.FIFloatNum : b.FIText; break;
    case tkHex: v = b.UseNumbers ? b.FIHexNum : b.FIText; break;
    case tkIdentifier: v = b.UseIdentifiers ? (identFont_ >= 0 ? identFont_ : b.FIIdentifier) : b.FIText; break;
    case tkKeyword: {
        const std::size_t s = static_cast<std::size_t>(sub_);
        if (s < lk.Keywords.size()) {
            const std::size_t set = static_cast<std::size_t>(lk.Keywords[s].SetIndex);
            if (set < b.KeywordSets.size()) v = b.KeywordSets[set].FontID;
        }
        break;
    }
    case tkSymbol: v = b.UseSymbols ? b.FISymbol : b.FIText; break;
    default: break;
    }
    // Only the low byte is stored per character, and 255 stands for "no font": a value of -1 gives
    // 255 here and is replaced by the block's text font.
    int byte = v & 0xFF;
    if (byte == 0xFF) byte = b.FIText & 0xFF;
    return byte;
}

// ---- scanners ----

bool TLineTokenizer::ContinuationValid() const {
    // Guards the indexing in the continue scanners, which use sub_ without a test of their own. A
    // negative sub_ turns into a huge unsigned number and fails the size comparisons. For labels
    // the sub-index names an entry of the scheme-wide table, whose item must also be a labelled
    // string in the current block.
    const TBlockLookup& lk = Lookup();
    const std::size_t sub = static_cast<std::size_t>(sub_);
    switch (cont_) {
    case ctNone:
    case ctDirective: return true;
    case ctComment: return sub < lk.MultiLineComments.size();
    case ctString: return sub < lk.SingleLineStrings.size();
    case ctMultiLineString: return sub < lk.MultiLineStrings.size();
    case ctLabelledString: {
        const TLabelTable& labels = scheme_.Labels();
        if (sub_ >= labels.Count()) return false;
        const std::size_t item = static_cast<std::size_t>(labels[sub_].Item);
        return item < lk.LabelledStrings.size() && lk.LabelledStrings[item];
    }
    default: return false;
    }
}

void TLineTokenizer::ScanToken() {
    // Marks left by the previous token are cleared before any rule runs, as most rules set only
    // those they need; a stale stringItem_ or identFont_ would colour this token like the last
    // one.
    tokenStart_ = pos_;
    regExp_ = false;
    stringItem_ = -1;
    identFont_ = -1;
    if (cont_ != ctNone && !ContinuationValid()) cont_ = ctNone;  // only after a block change inside a construct
    switch (cont_) {
    case ctComment: ContinueComment(); return;
    case ctLabelledString: ContinueLabelled(); return;
    case ctString:
    case ctMultiLineString: ContinueString(); return;
    case ctDirective: ContinueDirective(); return;
    default: break;
    }
    const TSyntaxBlock& b = *block_;
    const TBlockLookup& lk = b.Lookup;
    const unsigned char c = At(pos_);
    if (LineColouringIsBlank(c)) {
        while (pos_ < end_ && LineColouringIsBlank(At(pos_))) ++pos_;
        kind_ = tkText;
        return;
    }
    const TCharSet& symbols = scheme_.SymbolChars();
    if (symbols[c]) {
        while (pos_ < end_ && symbols[At(pos_)]) ++pos_;
        kind_ = tkSymbol;
        return;
    }
    // Comments and strings are tried before expressions, numbers and identifiers, so a delimiter
    // that begins with a slash, digit or letter wins. The first-character table spares most tokens
    // the loops over delimiters.
    if (lk.CommentStringFirst[c]) {
        if ((b.UseComments && ScanComment()) || (b.UseStrings && ScanString())) return;
    }
    if (c == '/' && b.FIRegExp >= 0 && !prevOperand_ && ScanRegExp()) return;
    if (b.UseNumbers) {
        if ((lk.NumPrefixFirst[c] || IsDigit(c)) && ScanNumberAffixes()) return;
        // Runs with or without UseNumbers. Digits form one integer token either way, and
        // TokenAttribute gives it the text font when numbers are switched off.
        if (ScanPlainNumber()) return;
    } else if (ScanPlainNumber()) {
        return;
    }
    if (b.UseLineDirectives && onlyComments_ && ScanDirective()) return;
    if (lk.IdentStart[c] && ScanIdentifier()) return;
    // The last resort takes exactly one character, so a scan moves forward even when no rule fits.
    kind_ = PunctuationChars()[c] ? tkSymbol : tkText;
    ++pos_;
}

void TLineTokenizer::ContinueComment() {
    kind_ = tkMultiLineComment;
    const TSyntaxBlock& b = *block_;
    const auto& entry = b.Lookup.MultiLineComments[static_cast<std::size_t>(sub_)];
    const std::size_t i = static_cast<std::size_t>(entry.Index);
    const AnsiString& close = i < b.MultiLineCommentDelimiters.size() ? b.MultiLineCommentDelimiters[i].RightDelimiter : kNoText;
    const int q = close.empty() ? -1 : CloseRule(close, pos_, b.Lookup.CaseSensitive);
    if (b.ClosingEndsConstructs) {
        // Only closings in front of the comment's own end count, so at the same place the
        // comment's end wins. The search starts one further on because Run has already tested
        // pos_.
        const int stop = FindClosing(pos_ + 1, q >= 0 ? q : ToLineEnd());
        if (stop >= 0) {
            pos_ = stop;  // the comment stays open; the loop ends it at the closing
            return;
        }
    }
    if (q >= 0) {
        pos_ = q + static_cast<int>(close.size());
        // A comment inside a directive hands back to the directive if text is left on the line.
        // With no closing found, cont_ stays set and the comment carries on into the next line.
        cont_ = (inDirective_ && pos_ < lineEnd_) ? ctDirective : ctNone;
    } else {
        pos_ = ToLineEnd();
    }
}

void TLineTokenizer::ContinueString() {
    const TSyntaxBlock& b = *block_;
    const bool single = cont_ == ctString;
    kind_ = single ? tkSingleLineString : tkMultiLineString;
    const auto& lookupList = single ? b.Lookup.SingleLineStrings : b.Lookup.MultiLineStrings;
    const auto& items = single ? b.SingleLineStringDelimiters : b.MultiLineStringDelimiters;
    const std::size_t i = static_cast<std::size_t>(lookupList[static_cast<std::size_t>(sub_)].Index);
    const AnsiString& close = i < items.size() ? items[i].RightDelimiter : kNoText;
    const int q = close.empty() ? -1 : CloseRule(close, pos_, b.Lookup.CaseSensitive);
    if (b.ClosingEndsConstructs || b.OpenInStrings) {
        // Stop before the block's closing or a child's opener; the loop takes it from there.
        const int limit = q >= 0 ? q : ToLineEnd();
        int stop = b.ClosingEndsConstructs ? FindClosing(pos_ + 1, limit) : -1;
        if (b.OpenInStrings) {
            // The search for an opener stops at the block's closing or the string's end, whichever
            // was found first, so the nearest of the three decides where this piece ends.
            const int open = FindInnerOpener(pos_ + 1, stop >= 0 ? stop : limit);
            if (open >= 0) stop = open;
        }
        if (stop >= 0) {
            pos_ = stop;
            return;
        }
    }
    if (q >= 0) {
        if (q > tokenStart_ && b.UseMetaSymbol && At(q - 1) == static_cast<unsigned char>(b.MetaSymbol)) {
            int run = 0;
            // Counts the escape characters directly before the closing, back to the start of this
            // piece at most. With a backslash as the escape character, one before the quote is odd
            // and the string goes on; two are even, an escaped backslash, and the quote closes it.
            for (int k = q - 1; k >= tokenStart_ && At(k) == static_cast<unsigned char>(b.MetaSymbol); --k) ++run;
            if (run % 2 == 1) {  // escaped: the string goes on after this character
                pos_ = q + 1;
                return;
            }
        }
        pos_ = q + static_cast<int>(close.size());
        cont_ = ctNone;
        return;
    }
    pos_ = ToLineEnd();
    if (single) {
        // An escape character as the last one on the line carries a one-line string over to the
        // next line. Multi-line strings need no such test, as their continuation simply stays set.
        const bool wraps = b.UseMetaSymbol && b.UseMetaToWrapLines && lineEnd_ > 1 &&
                           At(lineEnd_ - 1) == static_cast<unsigned char>(b.MetaSymbol);
        if (!wraps) endContinuation_ = true;
    }
}

void TLineTokenizer::ContinueDirective() {
    const TSyntaxBlock& b = *block_;
    if (b.UseComments && ScanComment()) return;
    kind_ = tkDirective;
    // One character at a time, so that a comment can be recognised anywhere in the directive. The
    // wrap test after it looks at the last character of the text, the one just taken.
    ++pos_;
    if (pos_ == lineEnd_) {
        const bool wraps = b.UseMetaSymbol && b.UseMetaToWrapLines && At(pos_ - 1) == static_cast<unsigned char>(b.MetaSymbol);
        if (!wraps) cont_ = ctNone;
    }
}

bool TLineTokenizer::ScanComment() {
    const TSyntaxBlock& b = *block_;
    const TBlockLookup& lk = b.Lookup;
    if (b.UseMultiLineComments) {
        for (std::size_t i = 0; i < lk.MultiLineComments.size(); ++i) {
            const AnsiString& d = lk.MultiLineComments[i].Text;
            // Only the opening text is taken here. cont_ and sub_ make the next pass enter
            // ContinueComment, which looks for the end; sub_ is an index into the lookup list, not
            // into the block's collection.
            if (StartRule(d, pos_, lk.CaseSensitive)) {
                kind_ = tkMultiLineComment;
                cont_ = ctComment;
                sub_ = static_cast<int>(i);
                pos_ += static_cast<int>(d.size());
                return true;
            }
        }
    }
    const auto toLineEnd = [&](std::size_t len) {
        const int from = pos_ + static_cast<int>(len);
        // The maximum keeps the position from falling back behind the delimiter when that matched
        // into the blank after the text. The closing is then looked for right behind the
        // delimiter, so that a line comment can end early with its block.
        pos_ = std::max(from, ToLineEnd());
        if (b.ClosingEndsLineComments || b.ClosingEndsConstructs) {
            const int stop = FindClosing(from, pos_);
            if (stop >= 0) pos_ = stop;
        }
    };
    if (b.UseFullLineComments && onlyBlanks_) {
        for (std::size_t i = 0; i < lk.FullLineComments.size(); ++i) {
            const AnsiString& d = lk.FullLineComments[i].Text;
            if (StartRule(d, pos_, lk.CaseSensitive)) {
                kind_ = tkFullLineComment;
                sub_ = static_cast<int>(i);
                toLineEnd(d.size());
                return true;
            }
        }
    }
    if (b.UseSingleLineComments) {
        for (std::size_t i = 0; i < lk.SingleLineComments.size(); ++i) {
            const AnsiString& d = lk.SingleLineComments[i].Text;
            if (StartRule(d, pos_, lk.CaseSensitive)) {
                kind_ = tkSingleLineComment;
                cont_ = ctNone;
                sub_ = static_cast<int>(i);
                toLineEnd(d.size());
                return true;
            }
        }
    }
    return false;
}

bool TLineTokenizer::ScanString() {
    const TSyntaxBlock& b = *block_;
    const TBlockLookup& lk = b.Lookup;
    if (b.UseMultiLineStrings) {
        for (std::size_t i = 0; i < lk.MultiLineStrings.size(); ++i) {
            const AnsiString& d = lk.MultiLineStrings[i].Text;
            // LabelledStrings runs parallel to MultiLineStrings, so one index serves both. If no
            // known label follows the opener, the loop moves on and a later delimiter may still
            // fit.
            if (lk.LabelledStrings[i]) {
                if (StartRule(d, pos_, lk.CaseSensitive) && ScanLabelled(static_cast<int>(i))) return true;
                continue;
            }
            if (StartRule(d, pos_, lk.CaseSensitive)) {
                kind_ = tkMultiLineString;
                cont_ = ctMultiLineString;
                sub_ = static_cast<int>(i);
                pos_ += static_cast<int>(d.size());
                return true;
            }
        }
    }
    if (b.UseSingleLineStrings) {
        for (std::size_t i = 0; i < lk.SingleLineStrings.size(); ++i) {
            const AnsiString& d = lk.SingleLineStrings[i].Text;
            if (StringStartRule(d, pos_, lk.CaseSensitive)) {
                kind_ = tkSingleLineString;
                sub_ = static_cast<int>(i);
                pos_ += static_cast<int>(d.size());
                // An opener that is the last thing on the line has no content to continue, so the
                // string ends at once and the next line starts outside it.
                cont_ = pos_ >= lineEnd_ ? ctNone : ctString;
                return true;
            }
        }
    }
    return false;
}

bool TLineTokenizer::ScanDirective() {
    const AnsiString& prefix = block_->LineDirectivePrefix;
    if (!Matches(prefix, pos_, Lookup().CaseSensitive)) return false;
    kind_ = tkDirective;
    pos_ += static_cast<int>(prefix.size());
    // Remembered apart from cont_, because a comment within the directive overwrites cont_;
    // ContinueComment uses it to return to the directive.
    inDirective_ = true;
    cont_ = pos_ >= lineEnd_ ? ctNone : ctDirective;
    return true;
}

bool TLineTokenizer::ScanPlainNumber() {
    if (!IsDigit(At(pos_)) || pos_ >= end_) return false;
    while (pos_ < end_ && IsDigit(At(pos_))) ++pos_;
    kind_ = tkInteger;
    return true;
}

bool TLineTokenizer::PrefixedNumberRule() {
    const TBlockLookup& lk = Lookup();
    for (std::size_t i = 0; i < lk.NumPrefixes.size(); ++i) {
        const AnsiString& d = lk.NumPrefixes[i].Text;
        if (!Matches(d, pos_, lk.CaseSensitive)) continue;
        pos_ += static_cast<int>(d.size());
        // Decimal digits are taken first, then hexadecimal ones. With the prefix "$", "$12" counts
        // 2 and 0 and is an integer, "$1A" counts 1 and 1 and is hexadecimal, and "$" alone
        // becomes a symbol. All three answer true, so no later prefix is tried.
        int decimals = 0, hex = 0;
        while (pos_ < end_ && IsDigit(At(pos_))) ++pos_, ++decimals;
        while (pos_ < end_ && IsHexDigit(At(pos_))) ++pos_, ++hex;
        if (decimals + hex > 0) {
            kind_ = hex > 0 ? tkHex : tkInteger;
            cont_ = ctNone;
            sub_ = static_cast<int>(i);
        } else {
            kind_ = tkSymbol;
        }
        return true;
    }
    return false;
}

// kind_ is left as the digits set it, so a suffix does not change the kind of number. Each success
// moves pos_ by at least one character, as an empty suffix does not match; the repeating callers
// rely on this to finish.
bool TLineTokenizer::NumberSuffixRule() {
    const TBlockLookup& lk = Lookup();
    for (std::size_t i = 0; i < lk.NumSuffixes.size(); ++i) {
        const AnsiString& d = lk.NumSuffixes[i].Text;
        if (Matches(d, pos_, lk.CaseSensitive)) {
            pos_ += static_cast<int>(d.size());
            cont_ = ctNone;
            sub_ = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool TLineTokenizer::ScanNumberAffixes() {
    const TSyntaxBlock& b = *block_;
    const bool cs = b.Lookup.CaseSensitive;
    const int start = pos_;
    // Here prefix and suffix count only as a pair from the same item, with at least one
    // hexadecimal digit between them. The attempt works on a local position, so a pair that fails
    // halfway leaves pos_ for the next one.
    if (b.UsePrefixedSuffixedNumbers && !b.UsePSNumComposition) {
        for (std::size_t k = 0; k < b.NumPrefixesSuffixes.size(); ++k) {
            const TBlockToken& item = b.NumPrefixesSuffixes[k];
            if (!Matches(item.LeftDelimiter, start, cs)) continue;
            int p = start + static_cast<int>(item.LeftDelimiter.size());
            const int digitsFrom = p;
            while (p < end_ && IsHexDigit(At(p))) ++p;
            if (p > digitsFrom && Matches(item.RightDelimiter, p, cs)) {
                pos_ = p + static_cast<int>(item.RightDelimiter.size());
                kind_ = tkHex;
                cont_ = ctNone;
                sub_ = static_cast<int>(k);
                return true;
            }
        }
    }
    if (b.UsePrefixedSuffixedNumbers && b.UsePSNumComposition) {
        if (PrefixedNumberRule()) {
            // With composition, prefix and suffix come from separate lists and the suffix is
            // optional: once the prefix rule has taken its text the answer is true either way.
            if (NumberSuffixRule() && b.UseMultipleNumSuffixes) {
                while (NumberSuffixRule()) {}
            }
            return true;
        }
    }
    if (b.UsePrefixedNumbers && PrefixedNumberRule()) return true;
    if (b.UseSuffixedNumbers && IsDigit(At(pos_))) {
        ScanPlainNumber();
        if (NumberSuffixRule()) {
            if (b.UseMultipleNumSuffixes) {
                while (NumberSuffixRule()) {}
            }
            return true;
        }
    }
    // Digits without a suffix were already passed over. Going back lets ScanToken take them again
    // as a plain number.
    pos_ = start;
    return false;
}

// Answers the position after the identifier that starts at p, or -1 if none starts there; a found
// identifier has at least one character.
int TLineTokenizer::IdentifierEnd(int p) const {
    if (p >= end_ || !block_->FirstIdentChars[At(p)]) return -1;
    ++p;
    const TCharSet& other = block_->OtherIdentChars;
    while (p < end_ && other[At(p)]) ++p;
    return p;
}

bool TLineTokenizer::ScanIdentifier() {
    const TSyntaxBlock& b = *block_;
    const TBlockLookup& lk = b.Lookup;
    const bool cs = lk.CaseSensitive;
    const int start = pos_;
    bool scanned = false;
    // Pairs are tried first, then single prefixes, then a bare identifier with an optional suffix,
    // so the most specific form gives the font. As with numbers, both texts of a pair must come
    // from the same item.
    if (b.UsePrefixedSuffixedIdentifiers) {
        for (std::size_t k = 0; k < b.IdentPrefixesSuffixes.size() && !scanned; ++k) {
            const TBlockToken& item = b.IdentPrefixesSuffixes[k];
            if (!Matches(item.LeftDelimiter, start, cs)) continue;
            const int e = IdentifierEnd(start + static_cast<int>(item.LeftDelimiter.size()));
            if (e >= 0 && Matches(item.RightDelimiter, e, cs)) {
                pos_ = e + static_cast<int>(item.RightDelimiter.size());
                sub_ = static_cast<int>(k);
                identFont_ = item.FontID;
                scanned = true;
            }
        }
    }
    if (!scanned && b.UsePrefixedIdentifiers) {
        for (std::size_t i = 0; i < lk.IdentPrefixes.size(); ++i) {
            const AnsiString& d = lk.IdentPrefixes[i].Text;
            if (!Matches(d, pos_, cs)) continue;
            pos_ += static_cast<int>(d.size());
            const int e = IdentifierEnd(pos_);
            if (e >= 0) {
                pos_ = e;
                sub_ = static_cast<int>(i);
                identFont_ = b.IdentPrefixes[static_cast<std::size_t>(lk.IdentPrefixes[i].Index)].FontID;
                scanned = true;
                break;
            }
            kind_ = tkSymbol;
        }
    }
    if (!scanned) {
        const int e = IdentifierEnd(pos_);
        if (e >= 0) {
            pos_ = e;
            scanned = true;
            if (b.UseSuffixedIdentifiers) {
                for (std::size_t i = 0; i < lk.IdentSuffixes.size(); ++i) {
                    const AnsiString& d = lk.IdentSuffixes[i].Text;
                    if (Matches(d, pos_, cs)) {
                        pos_ += static_cast<int>(d.size());
                        sub_ = static_cast<int>(i);
                        identFont_ = b.IdentSuffixes[static_cast<std::size_t>(lk.IdentSuffixes[i].Index)].FontID;
                        break;
                    }
                }
            }
        }
    }
    if (!scanned) {
        pos_ = start;
        return false;
    }
    cont_ = ctNone;
    kind_ = tkIdentifier;
    if (b.UseKeywords && !lk.Keywords.empty()) {
        std::string& needle = keywordScratch_;
        // Keyword lists are searched as text, and the commas make the match cover whole words:
        // ",in," is not found in ",int,". The word is the entire token, including a prefix or
        // suffix taken above.
        needle.assign(1, ',');
        needle.append(line_, static_cast<std::size_t>(tokenStart_), static_cast<std::size_t>(pos_ - tokenStart_));
        needle.push_back(',');
        if (!b.CaseSensitive) {
            for (char& ch : needle) ch = static_cast<char>((*lower_)[static_cast<unsigned char>(ch)]);
        }
        // Read after lowering, because the lists are split by the first character of the lowered
        // word. The first set that holds the word wins, so the order of the sets matters.
        const unsigned char first = static_cast<unsigned char>(needle[1]);
        for (std::size_t t = 0; t < lk.Keywords.size(); ++t) {
            const AnsiString& words = lk.Keywords[t].ByFirst[first];
            if (!words.empty() && words.find(needle) != AnsiString::npos) {
                kind_ = tkKeyword;
                sub_ = static_cast<int>(t);
                break;
            }
        }
    }
    return true;
}

// ---- constructs the original rules cannot say ----

bool TLineTokenizer::ClosingAt(int p) const {
    if (closing_ == nullptr) return false;
    const AnsiString& c = *closing_;
    // The same choice of case rule as in CheckBlockEnd. If the two differed, a construct could be
    // broken off at a closing that then fails to end the block.
    const bool cs = inner_ ? Lookup().CaseSensitive : scheme_.SyntaxBlocks.front().CaseSensitive;
    if (!Matches(c, p, cs)) return false;
    // "</script" ends a script, "</scripts" does not.
    const TCharSet& other = block_->OtherIdentChars;
    return !(other[static_cast<unsigned char>(c.back())] && other[At(p + static_cast<int>(c.size()))]);
}

// Looks at starting places from `from` up to but not including `to`; the closing text itself may
// reach beyond `to`. The test of the first character spares most places the full comparison.
int TLineTokenizer::FindClosing(int from, int to) const {
    if (closing_ == nullptr) return -1;
    const unsigned char first = static_cast<unsigned char>(closing_->front());
    for (int i = std::max(from, 0); i < to; ++i) {
        const unsigned char ch = At(i);
        if ((ch == first || FoldAscii(ch) == FoldAscii(first)) && ClosingAt(i)) return i;
    }
    return -1;
}

// Answers only the place. OpenInString tests the openers again with the same rule and the same
// case_ once the loop arrives there, so both have to stay in step.
int TLineTokenizer::FindInnerOpener(int from, int to) const {
    const TBlockLookup& lk = Lookup();
    if (lk.Inner.empty()) return -1;
    for (int i = std::max(from, 0); i < to; ++i) {
        if (!lk.InnerFirst[At(i)]) continue;
        for (const TOpener& op : lk.Inner) {
            if (StartRule(op.Text, i, case_)) return i;
        }
    }
    return -1;
}

bool TLineTokenizer::OpenInString() {
    const TBlockLookup& lk = Lookup();
    if (lk.Inner.empty() || !lk.InnerFirst[At(pos_)]) return false;
    for (const TOpener& op : lk.Inner) {
        if (!StartRule(op.Text, pos_, case_)) continue;
        const int saved = cont_;
        // Kind and sub-index share one number, the sub-index in the low 8 bits, so it has to be
        // below 256 to come back unchanged. Leave unpacks it when the child ends, and the string
        // goes on from there.
        const int resume = (cont_ << 8) | (sub_ & 0xFF);
        cont_ = ctNone;
        if (Enter(op, true, resume)) return true;
        // The nesting table refused the block. The string is restored and runs over the opener as
        // ordinary content.
        cont_ = saved;
        return false;
    }
    return false;
}

void TLineTokenizer::NoteOperand() {
    switch (kind_) {
    case tkText:
        // Blanks between a value and a slash change nothing, so "a / b" stays a division; other
        // plain text ends the value.
        if (tokenStart_ < pos_ && !LineColouringIsBlank(At(tokenStart_))) prevOperand_ = false;
        break;
    case tkSingleLineComment:
    case tkMultiLineComment:
    case tkFullLineComment: break;
    case tkIdentifier:
    case tkInteger:
    case tkFloat:
    case tkHex:
    case tkSingleLineString:
    case tkMultiLineString: prevOperand_ = true; break;
    case tkKeyword: {
        // Words that stand for a value; after any other keyword a "/" starts an expression.
        static const std::string_view kValues[] = {"this", "super", "null", "true", "false", "undefined"};
        const std::string_view word(line_.data() + tokenStart_, static_cast<std::size_t>(pos_ - tokenStart_));
        prevOperand_ = std::find(std::begin(kValues), std::end(kValues), word) != std::end(kValues);
        break;
    }
    case tkSymbol: {
        const unsigned char last = At(pos_ - 1);
        // A closing parenthesis or bracket ends a value, so a slash after it divides. After any
        // other symbol, as in "= /x/", an expression may start.
        prevOperand_ = last == ')' || last == ']';
        break;
    }
    default: prevOperand_ = false; break;
    }
}

bool TLineTokenizer::ScanRegExp() {
    const int start = pos_;
    int p = start + 1;
    if (p >= lineEnd_ || At(p) == '/' || At(p) == '*') return false;
    bool inClass = false;
    while (p < lineEnd_) {
        const unsigned char ch = At(p);
        if (ch == '\\') {
            // Skips the escaped character too, so "\/" does not end the expression. A backslash at
            // the line's end carries p beyond lineEnd_, which the test after the loop catches.
            p += 2;
            continue;
        }
        // Inside a class a slash is ordinary: in "/[/]/" the second slash is passed over and the
        // third one ends the expression. Letters directly after it are taken along as flags.
        if (ch == '[') inClass = true;
        else if (ch == ']') inClass = false;
        else if (ch == '/' && !inClass) break;
        ++p;
    }
    if (p >= lineEnd_) return false;  // no closing slash on the line: a plain symbol
    ++p;
    while (p < lineEnd_ && IsAsciiLetter(At(p))) ++p;
    // A block's closing within the candidate takes precedence. pos_ has not moved yet, so on
    // refusal the slash is scanned by the rules that follow.
    if (block_->ClosingEndsConstructs && FindClosing(start + 1, p) >= 0) return false;
    pos_ = p;
    kind_ = tkSingleLineString;
    cont_ = ctNone;
    regExp_ = true;
    return true;
}

bool TLineTokenizer::ScanLabelled(int lookupIndex) {
    const TBlockLookup& lk = Lookup();
    int p = pos_ + static_cast<int>(lk.MultiLineStrings[static_cast<std::size_t>(lookupIndex)].Text.size());
    while (p < lineEnd_ && (At(p) == ' ' || At(p) == '\t')) ++p;
    const unsigned char quote = At(p);
    const bool quoted = quote == '\'' || quote == '"';
    if (quoted) ++p;
    const int labelEnd = IdentifierEnd(p);
    // The opener must be followed by an identifier, optionally after blanks and in quotes, and an
    // opening quote needs the same one behind the label. Until the label is known, only local
    // positions move, so a refusal leaves the tokenizer unchanged.
    if (labelEnd < 0 || labelEnd > lineEnd_) return false;
    int after = labelEnd;
    if (quoted) {
        if (At(after) != quote) return false;
        ++after;
    }
    const int entry = scheme_.Labels().Find(std::string_view(line_.data() + p, static_cast<std::size_t>(labelEnd - p)), lookupIndex);
    if (entry < 0) return false;
    kind_ = tkMultiLineString;
    cont_ = ctLabelledString;
    // The state carries the label's table entry, by which later lines know which word ends the
    // string; a label missing from the scheme's table therefore cannot open one. The delimiter
    // goes into stringItem_ for the font.
    sub_ = entry;
    stringItem_ = lookupIndex;
    pos_ = after;
    return true;
}

void TLineTokenizer::ContinueLabelled() {
    kind_ = tkMultiLineString;
    const TLabelTable::Entry& e = scheme_.Labels()[sub_];
    stringItem_ = e.Item;
    // On the opening line pos_ is already past the opener and the label, hence above 1, so the
    // string cannot end there.
    if (pos_ <= 1) {  // the label ends the string only at the start of a line, after blanks
        int p = 1;
        while (p < lineEnd_ && (At(p) == ' ' || At(p) == '\t')) ++p;
        const int end = p + static_cast<int>(e.Label.size());
        // The label is compared with exact case and must stand alone: with the label "EOT", a line
        // starting "EOT;" ends the string and one starting "EOTX" does not. Text after the label
        // is scanned as normal code.
        if (end <= lineEnd_ && Matches(e.Label, p, true) && !block_->OtherIdentChars[At(end)]) {
            pos_ = end;
            cont_ = ctNone;
            return;
        }
    }
    pos_ = ToLineEnd();
}

} // namespace editor
