// Token reading and fold words.
#include "editor/syntax/token_reader.h"
#include "editor/syntax/ascii_case.h"

#include "editor/syntax/syntax_scheme.h"

namespace editor {

namespace {

// Case rule of the sorted inner-opener list: <0, 0, >0 like strcmp over min length.
int CompareOpener(std::string_view item, std::string_view text, bool caseSensitive) {
    // Only the shared length is compared here, and the sizes decide at the end if that part is
    // equal.
    const std::size_t n = std::min(item.size(), text.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char a = static_cast<unsigned char>(item[i]);
        unsigned char b = static_cast<unsigned char>(text[i]);
        // The list has to be sorted under the same case rule as this comparison, or the halving in
        // NextToken goes the wrong way.
        if (!caseSensitive) {
            a = FoldAscii(a);
            b = FoldAscii(b);
        }
        if (a != b) return a < b ? -1 : 1;
    }
    // The shorter of two texts with a common start sorts first: "<a" against "<ab" gives -1.
    if (item.size() == text.size()) return 0;
    return item.size() < text.size() ? -1 : 1;
}

} // namespace

// Words and kinds stay parallel lists: MatchFoldWord reads the kind of word j at index j.
TFoldWords BuildFoldWords(const TSyntaxBlock& block) {
    TFoldWords words;
    for (const TKeywordSetEx& set : block.ExpandTokens) {  // the last set of a name wins
        if (EqualsIgnoringAsciiCase(set.Name, "start tokens")) {
            words.StartWords = SplitFoldWords(set.Keywords);
            words.StartKinds = SplitTokenKinds(set.Tokens);
            words.StartPartial = set.Partial;
        } else if (EqualsIgnoringAsciiCase(set.Name, "end tokens")) {
            words.EndWords = SplitFoldWords(set.Keywords);
            words.EndKinds = SplitTokenKinds(set.Tokens);
            words.EndPartial = set.Partial;
        }
    }
    return words;
}

void TTokenReader::SetLine(std::string_view text, std::int32_t state) {
    // -1 resumes from the state NextToken packed last; another value replaces that saved state,
    // even when the line turns out to be empty.
    if (state == -1) {
        state = savedState_;
    } else {
        savedState_ = state;
    }
    if (scheme_.SyntaxBlocks.empty()) {
        ResetState();
        kind_ = -1;
        return;
    }
    Unpack(state);
    // With end and position both 0 the first NextToken answers -1 and leaves the saved state as it
    // is, so an empty line passes its state on.
    if (text.empty()) {
        line_.clear();
        end_ = lineEnd_ = 0;
        pos_ = tokenStart_ = 0;
        kind_ = -1;
    } else {
        LoadLine(text);
        kind_ = tkText;
    }
}

int TTokenReader::NextToken() {
    if (AtLineEnd() || block_ == nullptr) return -1;
    if (cont_ == ctComment || cont_ == ctString || cont_ == ctMultiLineString || cont_ == ctLabelledString) {
        // The same construct ends and string openings as in colouring.
        if (block_->ClosingEndsConstructs && ClosingAt(pos_)) cont_ = ctNone;
        else if (cont_ != ctComment && block_->OpenInStrings) OpenInString();
    }
    if (cont_ == ctNone) CheckBlockEnd();
    // The flag is cleared as it is acted on, so it ends one continuation, before the next token is
    // scanned.
    if (endContinuation_) {
        endContinuation_ = false;
        cont_ = ctNone;
    }
    kind_ = tkText;
    ScanToken();
    if (block_->FIRegExp >= 0) NoteOperand();
    if (kind_ >= tkFullLineComment) onlyComments_ = false;
    if (kind_ != tkText) onlyBlanks_ = false;
    // Taken before the openers below are handled, so the answer is the kind the scan gave.
    const int result = kind_;

    // Enter can change the current block, so the reference is held to finish the search with the
    // tables of the scanning block.
    const TBlockLookup& lk = Lookup();  // the block that scanned the token
    const bool innerCase = lk.InnerSortedCaseSensitive;
    // Outer openers are tested at the token's end, the inner ones further down at its start.
    for (const TOpener& op : lk.Outer) {
        if (EndRule(op.Text, pos_, lk.CaseSensitive)) {
            Enter(op, false);
            break;
        }
    }
    const auto& sorted = lk.InnerSorted;
    int lo = 0;
    int hi = static_cast<int>(sorted.size()) - 1;
    const std::string_view rest(line_.data() + tokenStart_, static_cast<std::size_t>(end_ - tokenStart_));
    bool entered = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const TOpener& op = sorted[static_cast<std::size_t>(mid)];
        // The text is cut to the opener's length, so 0 means that the text begins with the opener.
        const int c = CompareOpener(op.Text, rest.substr(0, std::min(rest.size(), op.Text.size())), innerCase);
        if (c == 0) {
            if (StartRule(op.Text, tokenStart_, innerCase)) entered = Enter(op, true);
            break;
        }
        // How the search can miss: with "<a", "<ab", "<abc" and the text "<ad", the middle item
        // "<ab" is smaller, so the search moves right to "<abc" and ends without having tried
        // "<a".
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // Openers that are prefixes of one another ("<script", "<script type=...") can lead the
    // search past the one that matches: then the first match in block order, as colouring.
    if (!entered && &Lookup() == &lk && !lk.Inner.empty() && lk.InnerFirst[At(tokenStart_)]) {
        for (const TOpener& op : lk.Inner) {
            if (StartRule(op.Text, tokenStart_, innerCase)) {
                Enter(op, true);
                break;
            }
        }
    }
    // Checked again after the token, so that a block ending here is left before the state is
    // packed for the next line.
    if (cont_ == ctNone) CheckBlockEnd();
    savedState_ = Pack();
    return result;
}

foundation::AnsiString TTokenReader::GetTokenText() const {
    if (tokenStart_ >= pos_) return {};
    return line_.substr(static_cast<std::size_t>(tokenStart_), static_cast<std::size_t>(pos_ - tokenStart_));
}

// Tests the words in list order at the token's position. A start search stops at the first match;
// an end search goes on and collects the index of every matching word. The caption is emptied
// first, but `indexes` is not: end matches are appended to what the caller passes in.
bool TTokenReader::MatchFoldWord(const std::vector<foundation::AnsiString>& words, const std::vector<int>& kinds,
                                 const std::vector<foundation::AnsiString>& captions, int tokenKind,
                                 foundation::AnsiString& caption, std::vector<int>& indexes, bool start) const {
    caption.clear();
    if (block_ == nullptr) return false;
    const TSyntaxBlock& b = *block_;
    const bool callerWords = words.size() > 1 || (words.size() == 1 && !words.front().empty());
    const TFoldWords* own = callerWords ? nullptr : &b.FoldWords();
    const auto& list = callerWords ? words : (start ? own->StartWords : own->EndWords);
    const auto& listKinds = callerWords ? kinds : (start ? own->StartKinds : own->EndKinds);
    const bool partial = callerWords ? false : (start ? own->StartPartial : own->EndPartial);
    const bool ignoreState = b.IgnoreTokenState;
    const int tokenLength = pos_ - tokenStart_;
    bool matched = false;
    for (std::size_t j = 0; j < list.size(); ++j) {
        const foundation::AnsiString& w = list[j];
        if (w.empty()) continue;
        const int len = static_cast<int>(w.size());
        int at = tokenStart_;
        if (!start && tokenKind == tkMultiLineComment) at = pos_ - std::min(len, tokenLength);
        if (!Matches(w, at, b.CaseSensitive)) continue;
        // Without partial matching a word is refused when its last character and the one after it
        // are both in OtherIdentChars, as it then goes on into a longer word.
        if (!partial && b.OtherIdentChars[At(at + len)] && b.OtherIdentChars[At(at + len - 1)]) continue;
        // A word without a kind at its index cannot match.
        if (j >= listKinds.size() || listKinds[j] != tokenKind) continue;
        matched = true;
        // When the token state is ignored, matches share index 0, and one is enough.
        const int index = ignoreState ? 0 : static_cast<int>(j);
        if (j < captions.size()) caption = captions[j];
        if (start) {
            indexes.assign(1, index);
            break;
        }
        indexes.push_back(index);
        if (ignoreState) break;
    }
    return matched;
}

} // namespace editor
