// Token reading (a line handed out token by token) and the fold word matcher that the
// folding job uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/syntax/line_colouring.h"
#include "foundation/ansi_string.h"

namespace editor {

struct TFoldWords;

// The fold words of a block from its "start tokens" and "end tokens" sets.
TFoldWords BuildFoldWords(const TSyntaxBlock& block);

class TTokenReader : public TLineTokenizer {
public:
    using TLineTokenizer::TLineTokenizer;

    // Starts reading `text` from `state`; -1 continues from the state after the last
    // NextToken.
    void SetLine(std::string_view text, std::int32_t state);
    // Reads one token; answers its kind, -1 when the line is used up.
    int NextToken();
    bool AtLineEnd() const { return pos_ >= end_; }
    // The token last read (an added blank included when the token reaches the copy's edge).
    foundation::AnsiString GetTokenText() const;
    // 1-based column of the token's first character (0 for a token starting at the added
    // blank before the line).
    int GetTokenPos() const { return tokenStart_; }
    int TokenKind() const { return kind_; }

    // Whether the token last read is a fold word. Words come from the caller when it
    // gives more than one word or exactly one non-empty word, else from the current
    // block's fold words (start or end words as `start` says).
    bool MatchFoldWord(const std::vector<foundation::AnsiString>& words, const std::vector<int>& kinds,
                       const std::vector<foundation::AnsiString>& captions, int tokenKind,
                       foundation::AnsiString& caption, std::vector<int>& indexes, bool start) const;

private:
    std::int32_t savedState_ = 0;
};

} // namespace editor
