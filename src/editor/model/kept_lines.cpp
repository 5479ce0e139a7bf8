// The pieces that keep a range's unchanged lines in a command's new text, and the replacement made of them.
#include "editor/model/kept_lines.h"

#include <algorithm>
#include <string>

#include "editor/model/linear_offsets.h"
#include "editor/model/literal_mask.h"

namespace editor {

namespace {

// `text` with every break a single '\n'.
std::string WithPlainBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        if (text[k] == '\r') {
            out += '\n';
            if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
        } else {
            out += text[k];
        }
    }
    return out;
}

} // namespace

std::vector<TTextPiece> PiecesKeepingLines(std::string_view plainBefore, std::string_view text,
                                           const std::vector<size_t>& oldLiterals, const std::vector<size_t>& newLiterals) {
    // The '&' of each reference held as text is a byte neither text holds, so that the
    // lines and the diff pair a reference only with one of its own kind.
    const char mark = oldLiterals.empty() && newLiterals.empty() ? 0 : UnusedControlByte(plainBefore, text);
    std::string markedBefore, markedText;
    if (mark) {
        markedBefore = plainBefore;
        markedText = text;
        for (const size_t at : oldLiterals)
            if (at < markedBefore.size()) markedBefore[at] = mark;
        for (const size_t at : newLiterals)
            if (at < markedText.size()) markedText[at] = mark;
    }
    const std::string_view before = mark ? std::string_view(markedBefore) : plainBefore;
    const std::string after = WithPlainBreaks(mark ? std::string_view(markedText) : text);
    // The lines of `before` that say where they went: not blank.
    struct Line {
        size_t start, content, end;  // the break, if any, at `end`
    };
    std::vector<Line> lines;
    for (size_t start = 0; start < before.size();) {
        const size_t found = before.find('\n', start);
        const size_t end = found == std::string_view::npos ? before.size() : found;
        const size_t content = before.find_first_not_of(" \t", start);
        if (content < end) lines.push_back({start, content, end});
        start = end + 1;
    }
    // Where line `i` stands in `after` from `pos` on, and the run of it that does.
    // A line is looked for only a little way on: the text a command puts between two lines
    // (tags, indentation) is short, and a page whose lines all changed costs no more than
    // that window for each of them.
    constexpr size_t kWindow = 4096;
    const auto findNear = [&](std::string_view what, size_t pos) {
        const std::string_view near = std::string_view(after).substr(pos, what.size() + kWindow);
        const size_t at = near.find(what);
        return at == std::string_view::npos ? std::string::npos : pos + at;
    };
    const auto find = [&](size_t i, size_t pos, size_t& from) {
        from = lines[i].start;
        size_t at = findNear(before.substr(from, lines[i].end - from), pos);
        if (at == std::string::npos && lines[i].content > from) {
            // The command may have indented the line anew.
            from = lines[i].content;
            at = findNear(before.substr(from, lines[i].end - from), pos);
        }
        return at;
    };
    const auto tabs = [](std::string_view t) { return std::count(t.begin(), t.end(), '\t'); };
    const bool pageTabs = tabs(before) > 0 && tabs(after) <= tabs(before);
    std::vector<TTextPiece> pieces;
    size_t pos = 0;   // in `after`: what the pieces spell so far
    size_t kept = 0;  // in `before`: the end of the last run
    // The text between two kept lines: what it holds of the range's text between them (a
    // line whose tags the command took away or put around) is a run too, character for
    // character, so that a reference held as text in it stays text.
    const auto own = [&](size_t upTo, size_t beforeUpTo) {
        if (upTo <= pos) return;
        const std::string_view oldText = before.substr(kept, beforeUpTo > kept ? beforeUpTo - kept : 0);
        const std::string_view newText = std::string_view(after).substr(pos, upTo - pos);
        // Text of the command's own, one piece with any just before it.
        const auto ownText = [&](std::string_view text) {
            if (pieces.empty() || pieces.back().Own) pieces.push_back(TTextPiece::New({}));
            TTextPiece& piece = pieces.back();
            piece.Text += text;
            if (mark && text.find(mark) != std::string_view::npos) piece.Mark = mark;
        };
        // A run of the characters the edits leave; its breaks stay the command's own (each
        // takes the kind of its line), as a diff may pair a break with another line's.
        const auto keepRun = [&](size_t from, size_t to) {
            while (from < to) {
                const size_t brk = std::min(before.find('\n', from), to);
                if (brk > from) pieces.push_back(TTextPiece::Run(from, brk));
                if (brk < to) ownText("\n");
                from = brk + 1;
            }
        };
        // New text of a change: where the command wrote no tab of its own (the range holds as
        // many as its text), a tab in it is one of the range's, a run kept as it is.
        const auto changed = [&](std::string_view text, size_t oldFrom) {
            size_t start = 0;
            for (size_t k = text.find('\t'); pageTabs && k != std::string_view::npos; k = text.find('\t', k + 1)) {
                size_t tab = before.find('\t', oldFrom);
                if (tab == std::string_view::npos) tab = before.rfind('\t', oldFrom);
                if (k > start) ownText(text.substr(start, k - start));
                pieces.push_back(TTextPiece::Run(tab, tab + 1));
                start = k + 1;
            }
            if (text.size() > start) ownText(text.substr(start));
        };
        if (oldText.empty()) {
            changed(newText, kept);
        } else {
            // The characters the edits leave are the same runs on both sides.
            size_t oldAt = 0;
            for (const TTextEdit& edit : CharacterEdits(oldText, newText, mark ? mark : '&')) {
                if (edit.OldFrom > oldAt) keepRun(kept + oldAt, kept + edit.OldFrom);
                if (edit.NewTo > edit.NewFrom) changed(newText.substr(edit.NewFrom, edit.NewTo - edit.NewFrom), kept + edit.OldFrom);
                oldAt = edit.OldTo;
            }
            if (oldText.size() > oldAt) keepRun(kept + oldAt, kept + oldText.size());
        }
        pos = upTo;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        size_t from = 0;
        const size_t at = find(i, pos, from);
        if (at == std::string::npos) continue;
        own(at, from);
        pieces.push_back(TTextPiece::Run(from, lines[i].end));
        pos = at + (lines[i].end - from);
        kept = lines[i].end;
        if (lines[i].end >= before.size()) continue;
        // The line's break goes to the first break after it (text of the command's own, a
        // closing tag, may stand between), unless the next line comes first: then the
        // command joined them.
        const size_t nextBreak = after.find('\n', pos);
        if (nextBreak == std::string::npos) continue;
        size_t nextFrom = 0;
        const size_t next = i + 1 < lines.size() ? find(i + 1, pos, nextFrom) : std::string::npos;
        if (next != std::string::npos && next < nextBreak) continue;
        own(nextBreak, kept);
        pieces.push_back(TTextPiece::Run(lines[i].end, lines[i].end + 1));
        pos = nextBreak + 1;
        kept = lines[i].end + 1;
    }
    own(after.size(), before.size());
    return pieces;
}

void ReplaceRangeKeepingLines(TCustomMemoSource& model, TPoint from, TPoint to, std::string_view text,
                              const std::vector<size_t>* literals) {
    const std::string before = RangeText(model, from, to);
    std::vector<size_t> oldLiterals;
    if (literals) oldLiterals = LiteralReferencesIn(model, from, before);
    ReplaceRangeByPieces(model, from, to,
                         PiecesKeepingLines(before, text, oldLiterals, literals ? *literals : std::vector<size_t>{}),
                         TOwnBreaks::OfTheirLine);
}

std::string SelectedTextAndLiterals(TCustomMemoSource& model, std::vector<size_t>& literals) {
    literals.clear();
    const std::string selected = GetSelText(model);
    if (!selected.empty() && model.HasSelection() && model.SelectionType() == stStreamSel) {
        const TRect r = model.GetSelectionRect();
        literals = LiteralReferencesIn(model, {r.Left, r.Top}, selected);
    }
    return selected;
}

TChangedText ChangeSelectionOf(TCustomMemoSource& model, const std::function<std::string(const std::string&)>& change) {
    std::vector<size_t> literals;
    const std::string selected = SelectedTextAndLiterals(model, literals);
    TChangedText out = ChangeKeepingLiterals(selected, literals, change);
    // A block's references are not told (SelectedTextAndLiterals): the diff carries them.
    if (model.SelectionType() == stBlockSel) out.LiteralsKnown = false;
    out.Changed = out.Text != selected || (out.LiteralsKnown && out.Literals != literals);
    return out;
}

void PutChangedSelection(TCustomMemoSource& model, const TChangedText& changed) {
    ReplaceSelText(model, changed.Text, changed.LiteralsKnown ? &changed.Literals : nullptr);
}

} // namespace editor
