// Matching-bracket search by character positions: lines are read as stored text, so tabs
// count as one character, and the found brackets are turned into display points. The
// search reads only the lines it is allowed (the view and a margin), line by line without
// copies; a partner beyond them is reported as distant instead of looked for.
#include "editor/view/bracket_match.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace editor {

namespace {

struct TCharPos {
    int Line = 0;
    int Index = 0;  // 0-based character of the stored line
    bool operator<(const TCharPos& o) const { return Line < o.Line || (Line == o.Line && Index < o.Index); }
};

constexpr char kOpeners[] = "{([<";
constexpr char kClosers[] = "})]>";

// Reads the model's lines within the allowed range. A bracket inside a string or comment
// (when those are excluded) is known from its line's colouring, parsed on demand.
class TBracketReader {
public:
    TBracketReader(TCustomMemoSource& model, const TBracketMatchOptions& options)
        : model_(model),
          exclude_(options.ExcludeComments && model.SyntaxParser() != nullptr),
          first_(std::max(options.FirstLine, 0)),
          last_(std::min(options.LastLine, model.GetLineCount() - 1)),
          charsLeft_(options.MaxChars) {}

    std::string_view Text(int line) const { return model_.LineStore().RawRef(line); }

    // Whether the character at p is code for the search (not in an excluded string or comment).
    bool Counts(TCharPos p) {
        if (!exclude_) return true;
        if (p.Line >= model_.ParsedUpTo()) model_.ParseUpTo(p.Line, false);
        return !model_.Colouring().IsStringOrCommentAt(model_.GetLineAttributes(p.Line), p.Index);
    }

    // The character when it lies inside its line and counts.
    std::optional<char> Read(TCharPos p) {
        if (p.Line < 0 || p.Line >= model_.GetLineCount()) return std::nullopt;
        const std::string_view text = Text(p.Line);
        if (p.Index < 0 || p.Index >= static_cast<int>(text.size()) || !Counts(p)) return std::nullopt;
        return text[static_cast<size_t>(p.Index)];
    }

    // Walks the characters after (forward) or before `from`, handing each one of `wanted`
    // that counts to visit(char, position) until it answers true; that position, else none
    // (Distant() then tells whether the allowed lines or characters ran out first).
    template <class Visit>
    std::optional<TCharPos> Walk(TCharPos from, bool forward, const std::array<bool, 256>& wanted, Visit&& visit) {
        int line = from.Line;
        int index = from.Index;
        for (;;) {
            const std::string_view text = Text(line);
            const int size = static_cast<int>(text.size());
            if (forward) {
                for (int i = index + 1; i < size; ++i) {
                    const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
                    if (wanted[c] && Counts({line, i}) && visit(static_cast<char>(c), TCharPos{line, i})) return TCharPos{line, i};
                }
                charsLeft_ -= std::max(size - index, 0);
                if (++line >= model_.GetLineCount()) return std::nullopt;
                index = -1;
            } else {
                for (int i = std::min(index, size) - 1; i >= 0; --i) {
                    const unsigned char c = static_cast<unsigned char>(text[static_cast<size_t>(i)]);
                    if (wanted[c] && Counts({line, i}) && visit(static_cast<char>(c), TCharPos{line, i})) return TCharPos{line, i};
                }
                charsLeft_ -= std::min(index, size) + 1;
                if (--line < 0) return std::nullopt;
                index = static_cast<int>(Text(line).size());
            }
            if (line < first_ || line > last_ || charsLeft_ < 0) {
                distant_ = true;
                return std::nullopt;
            }
        }
    }

    bool Distant() const { return distant_; }

    TPoint PointAfter(TCharPos p) const {
        return {model_.StoredToDisplayColumn(model_.LineStore().RawRef(p.Line), p.Index + 1), p.Line};
    }

private:
    TCustomMemoSource& model_;
    bool exclude_;
    int first_, last_;
    long long charsLeft_;
    bool distant_ = false;
};

} // namespace

TBracketPair MatchBracketsAtCaret(TCustomMemoSource& model, const TBracketMatchOptions& options) {
    TBracketPair none;
    if (model.GetLineCount() == 0 || GetSelLength(model) != 0) return none;
    std::array<bool, 4> kinds{};
    std::array<bool, 256> isOpener{}, isCloser{}, any{};
    for (int k = 0; k < 4; ++k) {
        if (!(options.WhatToHighlight & (1 << k))) continue;
        if (k == 3 && options.CaretInScript) continue;
        kinds[static_cast<size_t>(k)] = true;
        isOpener[static_cast<unsigned char>(kOpeners[k])] = true;
        isCloser[static_cast<unsigned char>(kClosers[k])] = true;
        any[static_cast<unsigned char>(kOpeners[k])] = any[static_cast<unsigned char>(kClosers[k])] = true;
    }
    if (std::none_of(kinds.begin(), kinds.end(), [](bool on) { return on; })) return none;

    TBracketReader reader(model, options);
    const TPoint caretPoint = options.Caret.value_or(model.GetCaretPoint());
    if (caretPoint.Y < 0 || caretPoint.Y >= model.GetLineCount()) return none;
    const std::string_view caretText = reader.Text(caretPoint.Y);
    const int caretIndex = caretText.find('\t') != std::string_view::npos
                               ? std::min(CharCountForColumn(model, caretText, caretPoint.X),
                                          static_cast<int>(caretText.size()))
                               : std::clamp(caretPoint.X, 0, static_cast<int>(caretText.size()));
    const TCharPos caret{caretPoint.Y, caretIndex};
    const auto kindOf = [](const char* set, char c) { return static_cast<int>(std::string_view(set).find(c)); };

    TBracketPair pair;
    TCharPos base;
    if (const std::optional<char> after = reader.Read(caret); after && isCloser[static_cast<unsigned char>(*after)]) {
        base = caret;
        pair.End = reader.PointAfter(base);
    } else if (const std::optional<char> before = caret.Index > 0 ? reader.Read({caret.Line, caret.Index - 1}) : std::nullopt;
               before && isOpener[static_cast<unsigned char>(*before)]) {
        base = {caret.Line, caret.Index - 1};
        pair.Start = reader.PointAfter(base);
    } else {
        // The nearest enclosing opener of any kind in force: one walk back, each kind
        // counting its own closers.
        std::array<int, 4> depth{};
        const std::optional<TCharPos> found = reader.Walk(caret, false, any, [&](char c, TCharPos) {
            if (isCloser[static_cast<unsigned char>(c)]) {
                ++depth[static_cast<size_t>(kindOf(kClosers, c))];
                return false;
            }
            int& d = depth[static_cast<size_t>(kindOf(kOpeners, c))];
            if (d == 0) return true;
            --d;
            return false;
        });
        if (!found) {
            none.Distant = reader.Distant();
            return none;
        }
        base = *found;
        pair.Start = reader.PointAfter(base);
    }
    const char c = *reader.Read(base);
    const bool forward = isOpener[static_cast<unsigned char>(c)];
    const int kind = forward ? kindOf(kOpeners, c) : kindOf(kClosers, c);
    const char partner = forward ? kClosers[kind] : kOpeners[kind];
    std::array<bool, 256> pairChars{};
    pairChars[static_cast<unsigned char>(c)] = pairChars[static_cast<unsigned char>(partner)] = true;
    int depth = 0;
    const std::optional<TCharPos> found = reader.Walk(base, forward, pairChars, [&](char ch, TCharPos) {
        if (ch == c) {
            ++depth;
            return false;
        }
        if (depth == 0) return true;
        --depth;
        return false;
    });
    if (!found) {
        none.Distant = reader.Distant();
        return none;
    }
    (forward ? pair.End : pair.Start) = reader.PointAfter(*found);
    return pair;
}

} // namespace editor
