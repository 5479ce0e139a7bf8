// Keyboard editing commands of the text model: Backspace and Delete with their word and
// line forms, Enter with automatic indentation, Tab and back-tab, block indentation and
// the shared overwrite mode.
#include <algorithm>

#include "editor/model/memo_source.h"
#include "platform/ansi_text.h"
#include "platform/code_pages.h"

namespace editor {

namespace {

// One flag for the whole process, held by no instance: switching it through one source changes
// Enter and Tab in all others too.
bool overwriteMode = false;

// Leading blanks; a line of blanks counts its full length.
int Indentation(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    return static_cast<int>(first == std::string::npos ? text.size() : first);
}

// What a deletion at the caret brought together, looked at where the caret ends.
struct TReferenceMadeAtCaret {
    TCustomMemoSource& m;
    // Runs on every way out of a command, early returns included. Declare the guard after the
    // transaction: locals are destroyed in reverse order, so the record is made while the
    // transaction is still open.
    ~TReferenceMadeAtCaret() {
        const int line = m.GetCaretLine();
        // The caret can stand below the last line, where there is no stored text to look at.
        if (line < m.GetLineCount())
            m.KeepReferenceMadeAt(line, m.DisplayToStoredColumn(m.LineStore().RawRef(line), m.GetCaretColumn()));
    }
};

} // namespace

// Gives the length of the reference that starts at the position, or 0 if there is none or if the
// page has the character itself. On a page without that character "&#128512;" gives 9, while
// "&#65;" gives 0 because a plain A can be stored.
int CharacterReferenceAt(std::string_view text, size_t at, const platform::CodePage& page, char32_t& value) {
    // The shortest reference, such as "&#1;", has four characters; this test also keeps the reads
    // up to at + 2 inside the text.
    if (at + 4 > text.size() || text[at] != '&' || text[at + 1] != '#') return 0;
    // Decimal ("&#128512;") or hexadecimal ("&#x1F600;"): saving turns either into its character.
    const char first = text[at + 2];
    if ((first < '0' || first > '9') && first != 'x' && first != 'X') return 0;
    const size_t length = platform::ParseCharReference(text, at, value);
    if (length == 0 || page.EncodeChar(value) >= 0) return 0;
    return static_cast<int>(length);
}

int CharacterReferenceAt(std::string_view text, size_t at) {
    // Callers ask at every position: most are answered before the code page is looked up.
    if (at + 4 > text.size() || text[at] != '&' || text[at + 1] != '#') return 0;
    char32_t value = 0;
    return CharacterReferenceAt(text, at, platform::AnsiCodePageTable(), value);
}

// Finds the reference that ends just before the given position. For "a&#128512;" and end 10 the
// nearest '&' is at 1, the parse from there gives 9, and 1 + 9 is the end again, so the result is
// 9.
int CharacterReferenceBefore(std::string_view text, size_t end) {
    if (end < 4 || end > text.size() || text[end - 1] != ';') return 0;
    // The longest references, "&#1114111;" and "&#x10FFFF;", have ten characters.
    const size_t from = end > 10 ? end - 10 : 0;
    const size_t at = text.substr(0, end).rfind('&');
    if (at == std::string_view::npos || at < from) return 0;
    const int length = CharacterReferenceAt(text, at);
    // A reference that stops earlier does not count: in "&#128512;;" with end 10 the parse gives 9
    // but the distance is 10, so the result is 0.
    return static_cast<size_t>(length) == end - at ? length : 0;
}

// Marks a reference as literal if the column falls inside it, which happens when a deletion has
// joined its two halves. BackSpace and DeleteChar then take it character by character. The column
// counts stored characters, whereas the mark is set by display column.
void TCustomMemoSource::KeepReferenceMadeAt(int line, int column) {
    if (!ReferenceTypedHook || line < 0 || line >= GetLineCount()) return;
    const std::string& stored = store_.RawRef(line);
    const size_t at = static_cast<size_t>(std::clamp(column, 0, static_cast<int>(stored.size())));
    // The nearest '&' in front decides: a reference holds no other.
    for (size_t k = at; k-- > 0 && at - k < 10;) {
        // The distance back runs from 1 to 9. An '&' ten characters back could not reach past the
        // column, as the longest reference has ten.
        if (stored[k] != '&') continue;
        const int length = CharacterReferenceAt(stored, k);
        // Recorded, so that the undo of the command makes it what it was before.
        if (length > 0 && k + static_cast<size_t>(length) > at)
            SetReferenceLiteral(line, StoredToDisplayColumn(stored, static_cast<int>(k)), true);
        return;
    }
}

bool TCustomMemoSource::GetOverwriteMode() { return overwriteMode; }

void TCustomMemoSource::SetOverwriteMode(bool value) {
    if (value == overwriteMode) return;
    TMemoTransaction t(*this, ckOverwriteMode);
    overwriteMode = value;
    State.Include(msInsState);
}

// Goes by the soOverwriteBlocks option, not by overwriteMode. True means that the selection is
// gone, which is all that BackSpace and DeleteChar have to do; NewLine ignores the result and
// still breaks the line.
bool TCustomMemoSource::DeleteSelectionIfOverwrite() {
    if (!HasOption(soOverwriteBlocks) || HasOption(soPersistentBlocks) || depth_ > 1 || selectionView_.Count() == 0)
        return false;
    DeleteSelection();
    return true;
}

// Past the end of the text the caret only moves. Inside it one character or one reference goes, or
// with soBackUnindents a stretch of indentation. At column 0 the line is joined to the one above,
// and at the very start of the text nothing happens.
void TCustomMemoSource::BackSpace() {
    if (DeleteSelectionIfOverwrite()) return;
    TMemoTransaction t(*this, ckBackSpace);
    const TReferenceMadeAtCaret made{*this};
    const int C = caret_.Column;
    const int L = caret_.Line;
    if (C > 0) {
        const std::string& text = DisplayRef(L);
        if (L >= GetLineCount() || C > static_cast<int>(text.size())) {
            CaretLeft();
            return;
        }
        const size_t firstNonBlank = text.find_first_not_of(' ');
        // True only directly in front of the first text or at the end of a line of blanks. In "
        // x" column 4 qualifies, but column 2 does not and loses a single blank.
        const bool onlyBlanksLeft = firstNonBlank == static_cast<size_t>(C) ||
                                    (firstNonBlank == std::string::npos && static_cast<int>(text.size()) == C);
        if (!HasOption(soBackUnindents) || !onlyBlanksLeft) {
            // A character outside the code page goes whole, as it was typed and is undone.
            const std::string& stored = store_.RawRef(L);
            const int P = DisplayToStoredColumn(stored, C);
            // The search runs on the stored text, so the caret column is converted first and the
            // start found is converted back for the caret.
            if (const int length = CharacterReferenceBefore(stored, static_cast<size_t>(P)); length > 0) {
                const int start = StoredToDisplayColumn(stored, P - length);
                if (!IsLiteralReferenceAt(L, start)) {
                    SetCaretPos(start, L);
                    DeleteAtCaret(length);
                    return;
                }
            }
            // DeleteAtCaret removes what stands right of the caret, so the caret has to go left
            // first.
            SkipTabLeft();
            DeleteAtCaret(1);
            return;
        }
        // Back to the start of the word of the line above that stands left of the caret.
        int above = L - 1;
        while (above > 0) {
            const std::string& t2 = DisplayRef(above);
            if (!t2.empty() && Indentation(t2) <= C) break;
            --above;
        }
        const std::string& ref = DisplayRef(std::max(above, 0));
        // With "  foo bar" above and the caret at 6, the blank at 5 is skipped first, then the
        // word back to its start, which gives 2.
        int target = std::min(C, static_cast<int>(ref.size()));
        while (target > 0 && ref[static_cast<size_t>(target - 1)] == ' ') --target;
        while (target > 0 && ref[static_cast<size_t>(target - 1)] != ' ') --target;
        if (HasOption(soUseTabCharacter) || LineHasTab(L)) {
            // Everything between the target and the caret goes, a tab that reaches over
            // the target included; blanks then fill up to the target again. (A tab
            // stored before tabs were switched off is one character of several columns.)
            const std::string& stored = store_.RawRef(L);
            const int from = DisplayToStoredColumn(stored, target);
            const int to = DisplayToStoredColumn(stored, C);
            SetCaretPos(StoredToDisplayColumn(stored, from), L);
            DeleteAtCaret(to - from);
            const int indent = Indentation(DisplayRef(L));
            // If a tab from column 0 to 8 was removed for a target of 2, the indentation is now 0
            // and two blanks are put in.
            if (indent < target) {
                SetCaretPos(indent, L);
                InsertAtCaret(std::string(static_cast<size_t>(target - indent), ' '));
            }
        } else {
            // Without tabs, stored and display columns agree here, and as the blanks are all alike
            // it makes no difference that they are taken from the front.
            JumpToLineStart();
            DeleteAtCaret(C - target);
        }
        SetCaretColumn(target);
    } else if (L > 0) {
        // JoinLines works on the caret's line and the one below it, so the caret must first stand
        // at the end of the line above.
        MoveCaret(-1, 0);
        JumpToLineEnd();
        JoinLines();
    }
}

void TCustomMemoSource::DeleteChar() {
    if (DeleteSelectionIfOverwrite()) return;
    if (caret_.Line >= GetLineCount()) return;
    const std::string& stored = store_.RawRef(caret_.Line);
    // At the end of the text or beyond it there is no character to delete, so the next line is
    // pulled up.
    if (caret_.Column >= DisplayLength(stored)) {
        // The record of what the join brought together goes with the join's own.
        TMemoTransaction t(*this, ckJoinLines);
        const TReferenceMadeAtCaret made{*this};
        JoinLines();
        return;
    }
    TMemoTransaction t(*this, ckDeleteAtCaret);
    const TReferenceMadeAtCaret made{*this};
    const int P = DisplayToStoredColumn(stored, caret_.Column);
    const int length = CharacterReferenceAt(stored, static_cast<size_t>(P));
    // Converting back must give the caret's column again, so that a reference is taken whole only
    // from its start.
    if (length > 0 && StoredToDisplayColumn(stored, P) == caret_.Column &&
        !IsLiteralReferenceAt(caret_.Line, caret_.Column))
        DeleteAtCaret(length);
    else
        DeleteAtCaret(1);
}

void TCustomMemoSource::DeleteLine() {
    TMemoTransaction t(*this, ckDeleteLine);
    JumpToLineStart();
    // MaxInt stands for the rest of the line; the join then removes the emptied line.
    DeleteAtCaret(MaxInt);
    JoinLines();
}

void TCustomMemoSource::DeleteToLineStart() {
    TMemoTransaction t(*this, ckDeleteToLineStart);
    // Must be taken before the jump, which changes the caret column. It counts stored characters:
    // behind a tab eight columns wide and "ab" the caret is at 10, but the count is 3.
    const int count = DisplayToStoredColumn(store_.RawRef(caret_.Line), caret_.Column);
    JumpToLineStart();
    DeleteAtCaret(count);
}

void TCustomMemoSource::DeleteToLineEnd() { DeleteAtCaret(MaxInt); }

void TCustomMemoSource::DeleteWordRight() {
    const std::string& text = DisplayRef(caret_.Line);
    const size_t last = text.find_last_not_of(' ');
    // Trailing blanks do not count as text: in "foo  " the next line is joined from column 3 on.
    const int textEnd = last == std::string::npos ? 0 : static_cast<int>(last) + 1;
    if (caret_.Column < textEnd)
        SelectAndDo(ckDeleteWordRight, false, &TCustomMemoSource::SelectWordAtCaret, &TCustomMemoSource::DeleteSelection);
    else
        JoinLines();
}

void TCustomMemoSource::DeleteToNextWord() {
    SelectAndDo(ckDeleteWordRight, false, &TCustomMemoSource::SelectWordRight, &TCustomMemoSource::DeleteSelection);
}

void TCustomMemoSource::DeleteWordLeft() {
    SelectAndDo(ckDeleteWordLeft, false, &TCustomMemoSource::SelectWordLeft, &TCustomMemoSource::DeleteSelection);
}

// In overwrite mode Enter changes no text and only moves the caret. Otherwise the line is broken
// first and the indentation is then inserted at the start of the new line.
void TCustomMemoSource::NewLine() {
    TMemoTransaction t(*this, ckNewLine);
    const int C = caret_.Column;
    const int L = caret_.Line;
    const std::string& text = DisplayRef(L);
    if (overwriteMode) {
        int target = 0;
        if (HasOption(soAutoIndent)) {
            // Inside the leading blanks the caret keeps its column; elsewhere it goes to the
            // indentation of the line below.
            if (!text.empty() && C <= Indentation(text)) target = C;
            else target = Indentation(DisplayRef(L + 1));
        }
        int lineDelta = 1, columnDelta = target - C;
        if (VerticalMoveHook) {
            struct Query {
                bool& f;
                Query(bool& flag) : f(flag) { f = true; }
                // The flag is true only while the hook runs, and the destructor clears it even if
                // the hook throws.
                ~Query() { f = false; }
            } query(verticalMoveQuery_);
            VerticalMoveHook(*this, lineDelta, columnDelta);
        }
        SetCaretPos(C + columnDelta, L + 1);
        return;
    }
    DeleteSelectionIfOverwrite();
    // The caret may have moved with the deleted selection.
    const int c = caret_.Column;
    const int l = caret_.Line;
    const std::string& current = DisplayRef(l);
    int indent = 0;
    int indentLine = l;
    if (HasOption(soAutoIndent)) {
        const size_t firstNonBlank = current.find_first_not_of(' ');
        const bool inLeadingBlanks = !current.empty() && !(c == 0 && current[0] != ' ') &&
                                     (firstNonBlank == std::string::npos || static_cast<size_t>(c) < firstNonBlank);
        // In "    foo" with the caret at 2, the break leaves "  foo" for the new line; two more
        // blanks put the text back at column 4.
        if (inLeadingBlanks) {
            indent = c;
        } else {
            // The nearest line that is not empty decides, starting with the caret's own. A line of
            // blanks counts as well.
            for (int i = l; i >= 0; --i) {
                const std::string& s = DisplayRef(i);
                if (!s.empty()) {
                    indent = Indentation(s);
                    indentLine = i;
                    break;
                }
            }
        }
    }
    // What is needed from the old line is already in indent, indentLine and l; the reference
    // current is not read after the break.
    BreakLine();
    SetCaretPos(0, l + 1);
    if (!HasOption(soAutoIndent) || indent == 0) return;
    if (!HasOption(soUseTabCharacter)) {
        InsertAtCaret(std::string(static_cast<size_t>(indent), ' '));
        SetCaretPos(indent, l + 1);
        return;
    }
    // The indent as the line holds it, tabs and blanks alike: Enter never turns
    // blanks into tabs or tabs into blanks. (The line above the break keeps its
    // index; its head is what stood left of the caret.)
    const std::string& source = store_.RawRef(indentLine);
    std::string lead;
    int d = 0;
    for (char ch : source) {
        if (ch != ' ' && ch != '\t') break;
        const int next = ch == '\t' ? NextTabStop(d) : d + 1;
        // A tab that would reach beyond the indent is left out and blanks fill the rest. With
        // stops every 4 and a source of one tab and two blanks, the indent is 6: the tab brings d
        // to 4, the blanks to 6, and nothing remains to fill.
        if (next > indent) break;
        lead += ch;
        d = next;
    }
    lead.append(static_cast<size_t>(std::max(indent - d, 0)), ' ');
    InsertAtCaret(lead);
    SetCaretPos(indent, l + 1);
}

// Looks only at where the line's text begins, not at later words: "  foo bar" with column 5 gives
// -1.
int TCustomMemoSource::GetFirstNonBlankAfter(int line, int column) const {
    const std::string& text = DisplayRef(line);
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos || static_cast<int>(first) <= column) return -1;
    return static_cast<int>(first);
}

int TCustomMemoSource::GetSmartTabColumn(int stopIndex, int column, int line) {
    int result = GetTabStop(stopIndex);
    if (!HasOption(soSmartTab) || line <= 0) return result;
    // The nearest line longer than the column is used, so there is a character at that column for
    // the scan below to start from.
    int above = line - 1;
    while (above >= 0 && static_cast<int>(DisplayRef(above).size()) <= column) --above;
    if (above < 0) return result;
    const int first = GetFirstNonBlankAfter(above, column);
    if (first >= 0) return first;
    // The column a word-right move would reach on that line.
    const std::string& text = DisplayRef(above);
    const int len = static_cast<int>(text.size());
    auto delim = [&](int k) { return delimiterSet_.test(static_cast<unsigned char>(text[static_cast<size_t>(k)])); };
    // These characters are stops of their own: they end a word and are not skipped along with
    // other delimiters.
    auto four = [&](int k) {
        const char c = text[static_cast<size_t>(k)];
        return c == '"' || c == '(' || c == ')' || c == '<';
    };
    // With "foo(bar)" above and column 0 the scan passes "foo" and stops at the bracket, giving 3.
    // If nothing follows the word, the result is the length of the line.
    int i = column;
    if (four(i)) {
        while (i < len && four(i)) ++i;
    } else if (!delim(i)) {
        while (i < len && !delim(i) && !four(i)) ++i;
    }
    while (i < len && delim(i) && !four(i)) ++i;
    return i;
}

namespace {
// Index of the first stop strictly right of the column: with stops at 4 and 8, column 4 gives 1.
// The loop ends only because the stops grow with the index.
int FirstStopAfter(const TCustomMemoSource& m, int column) {
    int n = 0;
    while (m.GetTabStop(n) <= column) ++n;
    return n;
}
} // namespace

void TCustomMemoSource::Tab() {
    TMemoTransaction t(*this, ckTab);
    // Puts the deletion of a selection and the insertion of the tab into one undo step. The guard
    // below closes the group before the transaction ends, on each return.
    BeginUndoGroup();
    struct EndGroup {
        TCustomMemoSource& m;
        ~EndGroup() { m.EndUndoGroup(); }
    } endGroup{*this};
    int lines = 0;
    if (HasSelection()) {
        const TRect r = GetSelectionRect();
        lines = std::abs(r.Bottom - r.Top) + 1;
        // A selection within one line is replaced by the tab, while a longer one is kept and
        // indented.
        if (lines <= 1) DeleteSelection();
    }
    if (lines >= 2) {
        IndentBlock();
        return;
    }
    const int C = caret_.Column;
    const int L = caret_.Line;
    const int G = GetSmartTabColumn(FirstStopAfter(*this, C), C, L);
    std::string text;
    if (HasOption(soUseTabCharacter)) text = "\t";
    else if (HasOption(soSmartTab) && L > 0) text.assign(static_cast<size_t>(std::max(G - C, 1)), ' ');
    else text.assign(static_cast<size_t>(GetTabStop(0)), ' ');
    // Only the caret moves here, though a selection within one line has already been deleted
    // above.
    if (overwriteMode) {
        SetCaretPos(G, L);
        return;
    }
    if (InsertAtCaret(text)) {
        // A real tab ends at its own stop, which need not be G when G was taken from the line
        // above.
        if (HasOption(soUseTabCharacter)) SkipTabRight();
        else SetCaretPos(G, L);
    }
}

void TCustomMemoSource::BackTab() {
    if (HasSelection()) {
        const TRect r = GetSelectionRect();
        if (std::abs(r.Bottom - r.Top) + 1 >= 2) {
            int n = 0;
            while (GetTabStop(n) < r.Left) ++n;
            const int G = GetSmartTabColumn(n, r.Left, r.Top);
            // The length of IndentText tells UnindentBlock how much to take. With stops at 4 and
            // 8, no smart tab and a left edge of 2 it is two; with the edge at 4 it is empty and
            // blockIndent_ applies.
            IndentText.assign(static_cast<size_t>(std::max(G - r.Left, 0)), ' ');
            struct ClearText {
                std::string& s;
                ~ClearText() { s.clear(); }
            } clearText{IndentText};
            UnindentBlock();
            return;
        }
    }
    // Without a selection of several lines only the caret moves, to the stop before it: with stops
    // at 4 and 8, column 6 goes to 4 and column 4 goes to 0.
    int n = 0;
    while (GetTabStop(n) < caret_.Column) ++n;
    SetCaretPos(n > 0 ? GetTabStop(n - 1) : 0, caret_.Line);
}

void TCustomMemoSource::IndentBlock() {
    const int C = caret_.Column;
    const int L = caret_.Line;
    const int G = GetSmartTabColumn(FirstStopAfter(*this, C), C, L);
    if (HasOption(soUseTabCharacter)) IndentText = "\t";
    else if (HasOption(soSmartTab) && L > 0) IndentText.assign(static_cast<size_t>(std::max(G - C, 0)), ' ');
    else IndentText.assign(static_cast<size_t>(GetTabStop(0)), ' ');
    // IndentText holds a value only during the command; left filled, it would replace blockIndent_
    // in a later direct call of UnindentBlock.
    struct ClearText {
        std::string& s;
        ~ClearText() { s.clear(); }
    } clearText{IndentText};
    const std::string prefix = IndentText.empty() ? std::string(static_cast<size_t>(blockIndent_), ' ') : IndentText;
    TransformBlock(ckIndentBlock, true, [&](std::string& line) {
        // Empty lines stay empty instead of becoming lines of blanks.
        if (!line.empty()) line.insert(0, prefix);
    });
}

void TCustomMemoSource::UnindentBlock() {
    // The limit counts characters, not columns, so a tab in IndentText stands for one character.
    const size_t k = IndentText.empty() ? static_cast<size_t>(blockIndent_) : IndentText.size();
    TransformBlock(ckUnindentBlock, true, [&](std::string& line) {
        // A line with less indentation loses only what it has: "  foo" with a limit of 4 becomes
        // "foo". The cast keeps characters above 127 from turning negative and passing as blanks.
        size_t j = 0;
        while (j < k && j < line.size() && static_cast<unsigned char>(line[j]) <= 32) ++j;
        line.erase(0, j);
    });
}

} // namespace editor
