// Matching-bracket search by character positions: lines are walked as stored text, so
// tabs count as one character, and the found brackets are turned into display points.
#include "editor/view/bracket_match.h"

#include <algorithm>
#include <optional>
#include <string>

#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace editor {

namespace {

struct TCharPos {
    int Line = 0;
    int Index = 0;  // 0-based character of the stored line
    bool operator<(const TCharPos& o) const { return Line < o.Line || (Line == o.Line && Index < o.Index); }
};

class TBracketReader {
public:
    TBracketReader(TCustomMemoSource& model, bool excludeComments)
        : model_(model), exclude_(excludeComments && model.SyntaxParser() != nullptr) {}

    int LineCount() const { return model_.GetLineCount(); }
    const std::string& Text(int line) const { return model_.LineStore().RawRef(line); }
    int Length(int line) const { return static_cast<int>(Text(line).size()); }

    // The character when it lies inside its line and outside strings and comments (when
    // those are excluded).
    std::optional<char> Read(TCharPos p) {
        if (p.Line < 0 || p.Line >= LineCount() || p.Index < 0 || p.Index >= Length(p.Line)) return std::nullopt;
        if (exclude_) {
            if (p.Line >= model_.ParsedUpTo()) model_.ParseUpTo(p.Line, false);
            if (model_.Colouring().IsStringOrCommentAt(model_.GetLineAttributes(p.Line), p.Index)) return std::nullopt;
        }
        return Text(p.Line)[static_cast<size_t>(p.Index)];
    }

    // The partner of c (standing at `from`): forward from the next character, or backward
    // from the previous one, over later or earlier lines; another c deepens the search.
    std::optional<TCharPos> FindPartner(char c, char partner, TCharPos from, bool forward) {
        int depth = 0;
        TCharPos p = from;
        for (;;) {
            if (forward) {
                ++p.Index;
                while (p.Index >= Length(p.Line)) {
                    if (++p.Line >= LineCount()) return std::nullopt;
                    p.Index = 0;
                }
            } else {
                --p.Index;
                while (p.Index < 0) {
                    if (--p.Line < 0) return std::nullopt;
                    p.Index = Length(p.Line) - 1;
                }
            }
            const std::optional<char> ch = Read(p);
            if (!ch) continue;
            if (*ch == c) {
                ++depth;
            } else if (*ch == partner) {
                if (depth == 0) return p;
                --depth;
            }
        }
    }

    TPoint PointAfter(TCharPos p) const {
        return {model_.StoredToDisplayColumn(Text(p.Line), p.Index + 1), p.Line};
    }

private:
    TCustomMemoSource& model_;
    bool exclude_;
};

} // namespace

TBracketPair MatchBracketsAtCaret(TCustomMemoSource& model, const TBracketMatchOptions& options) {
    TBracketPair none;
    if (model.GetLineCount() == 0 || GetSelLength(model) != 0) return none;
    std::string openers, closers;
    const char kinds[][2] = {{'{', '}'}, {'(', ')'}, {'[', ']'}, {'<', '>'}};
    for (int k = 0; k < 4; ++k) {
        if (!(options.WhatToHighlight & (1 << k))) continue;
        if (k == 3 && options.CaretInScript) continue;
        openers += kinds[k][0];
        closers += kinds[k][1];
    }
    if (openers.empty()) return none;

    TBracketReader reader(model, options.ExcludeComments);
    const TPoint caretPoint = options.Caret.value_or(model.GetCaretPoint());
    if (caretPoint.Y < 0 || caretPoint.Y >= model.GetLineCount()) return none;
    const std::string& caretText = reader.Text(caretPoint.Y);
    const int caretIndex = caretText.find('\t') != std::string::npos
                               ? std::min(CharCountForColumn(model, caretText, caretPoint.X),
                                          static_cast<int>(caretText.size()))
                               : std::clamp(caretPoint.X, 0, static_cast<int>(caretText.size()));
    const TCharPos caret{caretPoint.Y, caretIndex};

    auto isOf = [](const std::string& set, std::optional<char> c) { return c && set.find(*c) != std::string::npos; };
    TBracketPair pair;
    TCharPos base;
    if (const std::optional<char> after = reader.Read(caret); isOf(closers, after)) {
        base = caret;
        pair.End = reader.PointAfter(base);
    } else if (caret.Index > 0 && isOf(openers, reader.Read({caret.Line, caret.Index - 1}))) {
        base = {caret.Line, caret.Index - 1};
        pair.Start = reader.PointAfter(base);
    } else {
        // The nearest enclosing opener of any kind in force.
        std::optional<TCharPos> nearest;
        for (size_t k = 0; k < openers.size(); ++k) {
            const std::optional<TCharPos> found = reader.FindPartner(closers[k], openers[k], caret, false);
            if (found && (!nearest || *nearest < *found)) nearest = found;
        }
        if (!nearest) return none;
        base = *nearest;
        pair.Start = reader.PointAfter(base);
    }
    const char c = *reader.Read(base);
    const size_t openIndex = openers.find(c);
    const bool forward = openIndex != std::string::npos;
    const char partner = forward ? closers[openIndex] : openers[closers.find(c)];
    const std::optional<TCharPos> found = reader.FindPartner(c, partner, base, forward);
    if (!found) return none;
    (forward ? pair.End : pair.Start) = reader.PointAfter(*found);
    return pair;
}

} // namespace editor
