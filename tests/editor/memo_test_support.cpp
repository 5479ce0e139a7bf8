// Marker texts, notice recording and typing for the text model tests.
#include "memo_test_support.h"

#include <algorithm>
#include <tuple>

namespace editor::test {

// Markers are left out of the text and do not advance the column, so "ab[cd]@" loads "abcd" with a
// selection from 2 to 4 and the caret at 4. The three marker characters cannot be loaded as text.
void Load(TCustomMemoSource& model, const std::string& marked) {
    std::string text;
    int line = 0, column = 0;
    TPoint caret{0, 0}, selStart{-1, -1}, selEnd{-1, -1};
    for (char c : marked) {
        if (c == '@') caret = {column, line};
        else if (c == '[') selStart = {column, line};
        else if (c == ']') selEnd = {column, line};
        else {
            text += c;
            if (c == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
        }
    }
    model.KeepTrailingBlanks = true;
    model.Lines().SetTextStr(text);
    model.SetCaretPos(caret.X, caret.Y);
    // A bracket without its partner sets no selection, as the other position is still -1.
    if (selStart.X >= 0 && selEnd.X >= 0)
        model.SetSelection(stStreamSel, selStart.X, selStart.Y, selEnd.X, selEnd.Y);
    // Last, so that the test starts with nothing to undo from the loading itself and with an
    // unmodified text.
    model.ClearUndo();
    model.SetModified(false);
}

std::string Text(const TCustomMemoSource& model) {
    std::string out;
    for (int i = 0; i < model.GetLineCount(); ++i) {
        if (i > 0) out += '\n';
        out += model.LineStore().RawRef(i);
    }
    return out;
}

std::string Show(const TCustomMemoSource& model) {
    struct Marker {
        int line, column, order;
        char c;
    };
    // The order settles ties: at one position '[' goes in first, then '@', then ']', each in front
    // of the one before. The result reads "]@[", with the caret outside the selection on either
    // side.
    std::vector<Marker> markers{{model.GetCaretLine(), model.GetCaretColumn(), 1, '@'}};
    if (model.HasSelection()) {
        const TRect r = model.GetSelectionRect();
        markers.push_back({r.Top, r.Left, 2, '['});
        markers.push_back({r.Bottom, r.Right, 0, ']'});
    }
    // Right to left, so that earlier insertions do not shift later ones.
    std::sort(markers.begin(), markers.end(), [](const Marker& a, const Marker& b) {
        return std::tie(a.line, a.column, a.order) > std::tie(b.line, b.column, b.order);
    });
    std::vector<std::string> lines;
    for (int i = 0; i < model.GetLineCount(); ++i) lines.push_back(model.LineStore().RawRef(i));
    for (Marker m : markers) {
        m.line = std::max(m.line, 0);
        m.column = std::max(m.column, 0);
        while (static_cast<int>(lines.size()) <= m.line) lines.emplace_back();
        std::string& s = lines[static_cast<size_t>(m.line)];
        // Positions past the end are made visible with blanks: a caret at column 5 of "ab" shows
        // as "ab   @".
        if (static_cast<int>(s.size()) < m.column) s.append(static_cast<size_t>(m.column) - s.size(), ' ');
        s.insert(static_cast<size_t>(m.column), 1, m.c);
    }
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += '\n';
        out += lines[i];
    }
    return out;
}

// Opens one transaction per character, so each is recorded like a keystroke of its own. In
// overwrite mode the character at the caret is deleted before the new one goes in.
void Type(TCustomMemoSource& model, const std::string& text) {
    for (char c : text) {
        TMemoTransaction t(model, ckInsertAtCaret);
        model.DeleteSelectionIfOverwrite();
        if (TCustomMemoSource::GetOverwriteMode()) model.DeleteAtCaret(1);
        if (model.InsertAtCaret(std::string(1, c))) model.CaretRight();
    }
}

void RecordingNotifier::SourceChanged(TCustomMemoSource& source, int firstLine, int lastLine) {
    // The values are copied at the time of the notice, because the source may have moved on when a
    // test looks at them.
    notices.push_back({source.State, firstLine, lastLine, source.ChangeKind(), source.LineCountAtStart(),
                       source.Modified()});
}

// Makes 1 to 3 edits and returns a description of them. The place is an index into the stored line
// and is handed back, so a further call types on from there.
std::string TypeAlongFirstLine(TCustomMemoSource& model, std::mt19937& random, int& place,
                               const std::function<std::string()>& piece, const std::function<void()>& between) {
    std::string done;
    for (int e = 0, edits = 1 + static_cast<int>(random() % 3); e < edits; ++e) {
        const std::string& text = model.LineStore().RawRef(0);
        if (random() % 8 == 0) place = static_cast<int>(random() % (text.size() + 1));
        // The line may have become shorter since the last edit, through a deletion or through the
        // caller's between step.
        place = std::clamp(place, 0, static_cast<int>(text.size()));
        // The caret counts display columns, which differ from stored indexes once the line holds a
        // tab.
        model.SetCaretPos(model.StoredToDisplayColumn(text, place), 0);
        if (random() % 4 == 0) {
            const int count = 1 + static_cast<int>(random() % 6);
            model.DeleteAtCaret(count);
            done += " delete " + std::to_string(count) + " at " + std::to_string(place);
        } else {
            const std::string typed = piece();
            model.InsertAtCaret(typed);
            done += " '" + typed + "' at " + std::to_string(place);
            // Only insertion moves the place; after a deletion the next edit happens at the same
            // index.
            place += static_cast<int>(typed.size());
        }
        if (between) between();
    }
    return done;
}

} // namespace editor::test
