// Random edit scripts against a plain reference (see memo_script.h).
#include "memo_script.h"

#include <algorithm>
#include <deque>
#include <random>
#include <sstream>
#include <vector>

#include "editor/model/memo_source.h"
#include "platform/clipboard.h"

namespace editor::test {

namespace {

using Lines = std::vector<std::string>;

// An empty text has no lines; a text of one empty line is the same text.
Lines Normal(Lines lines) {
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

// Reads the stored lines and folds a single empty line to none, so the texts kept in ref_, done_
// and redo_ share one form and a plain != can compare them.
Lines TextOf(const TCustomMemoSource& model) {
    Lines lines;
    for (int i = 0; i < model.GetLineCount(); ++i) lines.push_back(model.LineStore().RawRef(i));
    return Normal(std::move(lines));
}

// Puts a text on one line of a failure message, with line breaks and tabs written as two-character
// escapes: the lines "a" and "b" give a\nb.
std::string Join(const Lines& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\\n";
        for (char c : lines[i]) out += c == '\t' ? std::string("\\t") : std::string(1, c);
    }
    return out;
}

// Only adds blanks, never shortens: "ab" padded to column 4 becomes "ab  ", padded to column 1 it
// stays "ab".
void PadTo(std::string& line, int column) {
    if (static_cast<int>(line.size()) < column) line.append(static_cast<size_t>(column) - line.size(), ' ');
}

// Both bounds are inclusive and clipped to the text, so lines below its end count as tab-free. The
// reference may use a column as an index into the string only where this gives false.
bool HasTab(const Lines& lines, int first, int last) {
    for (int i = std::max(first, 0); i <= last && i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<size_t>(i)].find('\t') != std::string::npos) return true;
    return false;
}

// What the commands must do, said plainly on tab-free lines.
void RefInsert(Lines& lines, int column, int line, const std::string& text) {
    if (text.empty()) return;  // nothing to insert pads nothing
    if (lines.empty()) lines.emplace_back();
    while (static_cast<int>(lines.size()) <= line) lines.emplace_back();
    std::string& s = lines[static_cast<size_t>(line)];
    // string::insert throws when the position lies past the end, so the gap is filled first: "x"
    // at column 4 of "ab" gives "ab  x".
    PadTo(s, column);
    s.insert(static_cast<size_t>(column), text);
}

// Right is exclusive here. With the lines "abc" and "def", a selection from column 1 of the first
// to column 2 of the second leaves "a" joined with "f", one line "af".
void RefDeleteStream(Lines& lines, TRect r) {
    const int last = static_cast<int>(lines.size()) - 1;
    // For an empty text last is -1, so this return also keeps the indexing below away from an
    // empty vector.
    if (r.Top > last) return;
    if (r.Bottom > last) {
        r.Bottom = last;
        // An end below the text is cut back to the end of the last line. When that is also the
        // first line, Right may not fall left of Left: with "abc" and Left 5 it becomes 5, and
        // nothing is erased.
        r.Right = std::max(static_cast<int>(lines[static_cast<size_t>(last)].size()), r.Top == r.Bottom ? r.Left : 0);
    }
    std::string& first = lines[static_cast<size_t>(r.Top)];
    if (r.Top == r.Bottom) {
        if (r.Left < static_cast<int>(first.size()))
            first.erase(static_cast<size_t>(r.Left), static_cast<size_t>(std::max(r.Right - r.Left, 0)));
        return;
    }
    const std::string& end = lines[static_cast<size_t>(r.Bottom)];
    // The tail is copied because its line is among those erased at the end.
    const std::string tail = r.Right < static_cast<int>(end.size()) ? end.substr(static_cast<size_t>(r.Right)) : "";
    if (static_cast<int>(first.size()) > r.Left) first.resize(static_cast<size_t>(r.Left));
    // A start right of the line's end turns the gap into blanks before the tail is joined: "ab"
    // cut at column 4 with the tail "cd" gives "ab  cd".
    PadTo(first, r.Left);
    first += tail;
    lines.erase(lines.begin() + r.Top + 1, lines.begin() + r.Bottom + 1);
}

// Works line by line and joins nothing. Right is inclusive, hence the + 1: columns 1 to 2 of
// "abcd" leave "ad". A line that ends at or before Left stays as it is, and erase stops by itself
// at the end of a short line.
void RefDeleteBlock(Lines& lines, const TRect& r) {
    for (int i = r.Top; i <= r.Bottom && i < static_cast<int>(lines.size()); ++i) {
        std::string& s = lines[static_cast<size_t>(i)];
        if (r.Left < static_cast<int>(s.size()))
            s.erase(static_cast<size_t>(r.Left), static_cast<size_t>(r.Right - r.Left + 1));
    }
}

// Splits the line at the column, adds the first piece to the left half and puts the last piece
// before the right half: {"x", "y"} at column 2 of "abcd" gives "abx" and "ycd". The text needs at
// least one piece, which RandomLines ensures.
void RefInsertStream(Lines& lines, int column, int line, const Lines& text) {
    if (text.size() == 1) {
        RefInsert(lines, column, line, text[0]);
        return;
    }
    if (lines.empty()) lines.emplace_back();
    std::string& s = lines[static_cast<size_t>(line)];
    std::string tail = static_cast<int>(s.size()) > column ? s.substr(static_cast<size_t>(column)) : "";
    if (static_cast<int>(s.size()) > column) s.resize(static_cast<size_t>(column));
    // An empty first piece pads nothing: {"", "y"} at column 4 of "ab" gives "ab" and "y", with no
    // blanks left behind.
    if (!text.front().empty()) PadTo(s, column);
    s += text.front();
    Lines added(text.begin() + 1, text.end());
    added.back() += tail;
    // The insertion may move the lines in memory, so s must not be used after it.
    lines.insert(lines.begin() + line + 1, added.begin(), added.end());
}

// Every piece goes to the same column of its own line, and no line is split. {"x", "", "y"} at
// column 2 over "abc", "d", "e" gives "abxc", "d", "e y": the empty piece does not pad its line.
void RefInsertBlock(Lines& lines, int column, int line, const Lines& text) {
    // Lines are added below the text for every line of the block but the last.
    if (text.size() > 1 && static_cast<int>(lines.size()) < line + static_cast<int>(text.size())) {
        if (lines.empty()) lines.emplace_back();
        lines.resize(static_cast<size_t>(line) + text.size());
    }
    for (size_t i = 0; i < text.size(); ++i) RefInsert(lines, column, line + static_cast<int>(i), text[i]);
}

// Each entry is one byte, so a single step right passes a typed one. Word characters and others
// are mixed, which gives word commands and undo grouping boundaries to meet.
const char* const kWords[] = {"a", "b", "_", " ", ".", "x", "<", "9"};

// Drives the model and the reference side by side. While the checks hold, done_ and restored_ have
// the same length, done_ is never empty, and its last text equals ref_ between steps; Undo and
// Redo compute indexes that rely on this.
class Script {
public:
    explicit Script(const ScriptSettings& s) : s_(s), rng_(s.seed) {}
    std::string Run();

private:
    void Reset();
    bool Command();  // false when a check failed
    bool Undo();
    bool Redo();
    bool Fail(const std::string& what);
    void Log(const std::string& what);
    std::string Word();
    Lines RandomLines(int most);
    // Needs n above zero. The output of mt19937 is fixed by the standard, while that of the
    // library distributions is not, so the plain remainder lets a seed give the same draws with
    // another library.
    int Rand(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }

    ScriptSettings s_;
    std::mt19937 rng_;
    TMemoSource model_;
    Lines ref_;
    // Texts at the ends of the recorded commands, the present one last; the redo side
    // holds what each undo took, as the group of texts it went back over.
    std::vector<Lines> done_;
    std::vector<size_t> restored_;  // > 0: this text came back by a redo of that many
    struct Undone {
        std::vector<Lines> texts;  // empty for a step of caret records only
        Lines after;               // the text a redo must give
    };
    std::vector<Undone> redo_;
    std::deque<std::string> log_;
    std::string failure_;
    long step_ = 0;
};

// Records the caret and selection as they stand at the call. Called before a command it shows
// where the command started; the select command calls it afterwards to show the new bounds.
void Script::Log(const std::string& what) {
    std::ostringstream line;
    line << step_ << ": " << what << " caret " << model_.GetCaretColumn() << "," << model_.GetCaretLine();
    if (model_.HasSelection()) {
        const TRect r = model_.GetSelectionRect();
        line << (model_.SelectionType() == stBlockSel ? " block " : " stream ") << r.Left << "," << r.Top << "-"
             << r.Right << "," << r.Bottom;
    }
    log_.push_back(line.str());
    if (log_.size() > 14) log_.pop_front();
}

// Returns false so that a check can end its step with "return Fail(...)"; Run then stops and hands
// out failure_.
bool Script::Fail(const std::string& what) {
    std::ostringstream out;
    out << Describe(s_) << ", step " << step_ << ": " << what << "\nlast commands:\n";
    for (const auto& l : log_) out << "  " << l << "\n";
    failure_ = out.str();
    return false;
}

std::string Script::Word() { return kWords[Rand(static_cast<int>(std::size(kWords)))]; }

// Gives 1 to most lines of 0 to 3 words each. The list is never empty, so callers may use its
// front and back.
Lines Script::RandomLines(int most) {
    Lines lines(static_cast<size_t>(1 + Rand(most)));
    for (auto& l : lines)
        for (int k = Rand(4); k > 0; --k) l += Word();
    return lines;
}

void Script::Reset() {
    TStringsOptions o = TStringsOptions::FromBits(kDefaultStringsOptions);
    o.Set(soGroupUndo, s_.grouping);
    o.Set(soUndoOnlyChanges, s_.onlyChanges);
    o.Set(soUseTabCharacter, s_.keptTabs);
    model_.SetOptions(o);
    model_.SetTabStops(Rand(2) ? "4" : "9,17");
    model_.SetUndoLimit(s_.undoLimit);
    // The reference keeps the blanks it pads with and inserts at line ends, so the model must keep
    // them too.
    model_.KeepTrailingBlanks = true;
    std::string text;
    for (int i = 0, n = 1 + Rand(6); i < n; ++i) {
        if (i > 0) text += "\n";
        for (int k = Rand(5); k > 0; --k) text += Rand(5) == 0 ? std::string("\t") : Word();
    }
    model_.Lines().SetTextStr(text);
    model_.SetCaretPos(0, 0);
    // Clearing comes after the text and caret are set, so that undo cannot go back behind the
    // starting text, the only one in done_.
    model_.ClearUndo();
    // The starting text is read back from the model instead of split from the string, so the
    // reference begins with the tabs just as the model stored them.
    ref_ = TextOf(model_);
    done_.assign(1, ref_);
    restored_.assign(1, 0);
    redo_.clear();
}

std::string Script::Run() {
    // The mode is read without a model, so another test may have left it on. RefInsert only
    // inserts and would not match typing that replaces characters.
    if (TCustomMemoSource::GetOverwriteMode()) model_.SetOverwriteMode(false);
    platform::SetClipboard(std::make_unique<platform::MemoryClipboard>());
    Reset();
    for (step_ = 0; step_ < s_.steps; ++step_) {
        const int what = Rand(20);
        // Of twenty draws two undo, one redoes and seventeen run a command, so the history grows
        // faster than it is taken back.
        const bool ok = what < 2 ? Undo() : what < 3 ? Redo() : Command();
        if (!ok) break;
        // Keep the texts and the history small.
        size_t size = 0;
        for (const auto& l : ref_) size += l.size() + 1;
        // Reset starts a new text and history, but the generator, step_ and log_ run on, so the
        // step number in a message still finds the place in the script.
        if (size > 3000 || ref_.size() > 80 || done_.size() > 3000) Reset();
    }
    platform::SetClipboard(nullptr);
    return failure_;
}

bool Script::Command() {
    // The reference predicts the text where the command touches only tab-free lines
    // and what it does is simple to say; elsewhere it takes the model's text over, and
    // the history checks still hold.
    bool predicted = false;
    // The caret, selection and text are captured before the model runs, because the prediction is
    // worked out from the state the command starts with.
    Lines expect = ref_;
    const int C = model_.GetCaretColumn();
    const int L = model_.GetCaretLine();
    const TRect r = model_.GetSelectionRect();
    const bool stream = model_.SelectionType() == stStreamSel;
    const bool block = model_.SelectionType() == stBlockSel;
    const int last = static_cast<int>(ref_.size()) - 1;
    // Something was recorded when the last record is another one (the limit may have
    // trimmed as many records as the command added).
    const int undoCount = model_.UndoList().Count();
    const TUndoRecord* lastRecord = undoCount > 0 ? &model_.UndoList()[undoCount - 1] : nullptr;
    // Pairs compare the line first and the column second, which is text order. A caret on either
    // edge counts as inside.
    const bool caretInStream = stream && std::pair(L, C) >= std::pair(r.Top, r.Left) && std::pair(L, C) <= std::pair(r.Bottom, r.Right);
    switch (Rand(24)) {
    case 0:
    case 1:
    case 2:
    case 3: {
        std::string c = Word();
        if (s_.keptTabs && Rand(8) == 0) c = "\t";
        Log("type '" + c + "'");
        const bool overSelection = model_.SelectionView().Count() > 0;
        if (!overSelection && !HasTab(ref_, L, L) && c != "\t") {
            RefInsert(expect, C, L, c);
            predicted = true;
        } else if (stream && caretInStream && r.Bottom <= last && !HasTab(ref_, r.Top, r.Bottom) && c != "\t" &&
                   !model_.IsSelectionEmpty(stStreamSel)) {
            // Typing over a selection is deletion followed by insertion at its start: "X" over
            // columns 1 to 3 of "abcd" gives "aXd".
            RefDeleteStream(expect, r);
            RefInsert(expect, r.Left, r.Top, c);
            predicted = true;
        }
        TMemoTransaction t(model_, ckInsertAtCaret);
        model_.DeleteSelectionIfOverwrite();
        if (model_.InsertAtCaret(c)) model_.CaretRight();
        break;
    }
    case 4:
        Log("delete");
        // The next line is checked as well, because deleting at the end of a line joins it.
        if (!model_.HasSelection() && !HasTab(ref_, L, L + 1)) {
            if (L <= last) {
                std::string& s = expect[static_cast<size_t>(L)];
                if (C < static_cast<int>(s.size())) {
                    s.erase(static_cast<size_t>(C), 1);
                } else if (L < last) {
                    // A caret past the line's end keeps its column in the join: "ab" with the
                    // caret at 4 and "cd" below give "ab  cd".
                    PadTo(s, C);
                    s += expect[static_cast<size_t>(L + 1)];
                    expect.erase(expect.begin() + L + 1);
                }
            }
            // This also covers a caret at the end of the last line or below the text, where the
            // prediction is that nothing changes.
            predicted = true;
        }
        model_.DeleteChar();
        break;
    case 5:
        Log("backspace");
        model_.BackSpace();
        break;
    case 6:
        Log("break line");
        if (!HasTab(ref_, L, L) && L <= std::max(last, 0)) {
            if (expect.empty()) expect.emplace_back();
            std::string& s = expect[static_cast<size_t>(L)];
            std::string tail = C < static_cast<int>(s.size()) ? s.substr(static_cast<size_t>(C)) : "";
            if (C < static_cast<int>(s.size())) s.resize(static_cast<size_t>(C));
            expect.insert(expect.begin() + L + 1, tail);
            predicted = true;
        }
        model_.InsertLineBreak();
        break;
    case 7:
        Log("enter");
        model_.NewLine();
        break;
    case 8:
        Log("tab");
        model_.Tab();
        break;
    case 9: {
        Log("delete selection");
        if (stream && !HasTab(ref_, r.Top, r.Bottom)) {
            // An empty stream selection still gets a prediction: the text must stay as it is. A
            // block needs no such test, as its inclusive right column makes it at least one column
            // wide.
            if (!model_.IsSelectionEmpty(stStreamSel)) RefDeleteStream(expect, r);
            predicted = true;
        } else if (block && !HasTab(ref_, r.Top, r.Bottom)) {
            RefDeleteBlock(expect, r);
            predicted = true;
        }
        model_.DeleteSelection();
        break;
    }
    case 10: {
        const Lines text = RandomLines(3);
        std::string joined;
        // The pieces are joined with CR LF, so the model has to split the string into the same
        // lines that the reference is given ready-made.
        for (size_t i = 0; i < text.size(); ++i) joined += (i ? "\r\n" : "") + text[i];
        Log("insert text " + Join(text));
        if (!HasTab(ref_, L, L)) {
            RefInsertStream(expect, C, L, text);
            predicted = true;
        }
        model_.InsertText(joined);
        break;
    }
    case 11: {
        const Lines text = RandomLines(4);
        Log("insert block " + Join(text));
        if (!HasTab(ref_, L, L + static_cast<int>(text.size()) - 1)) {
            RefInsertBlock(expect, C, L, text);
            predicted = true;
        }
        model_.InsertStrings(text, true);
        break;
    }
    case 12:
    case 13: {
        // With five lines this draws 0 to 7, so positions below the text are asked for too. The
        // next command reads the caret back from the model and so works from wherever it really
        // landed.
        const int line = Rand(static_cast<int>(ref_.size()) + 3);
        const int column = Rand(14);
        Log("caret to " + std::to_string(column) + "," + std::to_string(line));
        model_.SetCaretPos(column, line);
        break;
    }
    case 14:
    case 15: {
        // Bounds anywhere, also past line ends, inside tabs and below the text; the
        // caret at the end, as a shift-move leaves it.
        int a = Rand(static_cast<int>(ref_.size()) + 2), b = Rand(static_cast<int>(ref_.size()) + 2);
        int c1 = Rand(12), c2 = Rand(12);
        const bool asBlock = Rand(2) == 0;
        if (std::pair(a, c1) > std::pair(b, c2)) std::swap(a, b), std::swap(c1, c2);
        if (asBlock && c1 > c2) std::swap(c1, c2);
        // One transaction per command: the history checks count one step per command.
        TMemoTransaction t(model_, ckCaretMove);
        model_.SetCaretPos(c2, b);
        model_.SetSelection(asBlock ? stBlockSel : stStreamSel, c1, a, c2, b);
        Log("select");
        break;
    }
    case 16:
        Log("select word right / line down");
        Rand(2) ? model_.SelectWordRight() : model_.SelectLineDown();
        break;
    case 17: {
        Log("block select down right");
        TMemoTransaction t(model_, ckCaretMove);
        model_.BlockSelectLineDown();
        model_.BlockSelectCharRight();
        break;
    }
    case 18:
        Log("cut");
        model_.CutToClipboard();
        break;
    case 19:
        Log("paste");
        model_.PasteFromClipboard();
        break;
    case 20:
        Log(Rand(2) ? "delete word left" : "delete word right");
        Rand(2) ? model_.DeleteWordLeft() : model_.DeleteWordRight();
        break;
    case 21:
        Log("upper case block / delete line");
        Rand(2) ? model_.UpperCaseBlock() : model_.DeleteLine();
        break;
    case 22:
        Log("indent / unindent / back tab");
        switch (Rand(3)) {
        case 0: model_.IndentBlock(); break;
        case 1: model_.UnindentBlock(); break;
        default: model_.BackTab(); break;
        }
        break;
    case 23:
        if (s_.keptTabs) {
            // Tabs already stored stay when keeping them is switched off.
            TStringsOptions o = model_.Options();
            // Flips the model's present setting and leaves s_ alone; the next Reset goes back to
            // s_.keptTabs.
            o.Set(soUseTabCharacter, !o.Has(soUseTabCharacter));
            model_.SetOptions(o);
            Log(o.Has(soUseTabCharacter) ? "keep tabs" : "expand tabs");
        } else {
            Log("move block");
            model_.MoveBlock();
        }
        break;
    }
    const Lines now = TextOf(model_);
    // The prediction is normalised as well: deleting the only character of "a" leaves one empty
    // line in expect, while TextOf gives no lines.
    if (predicted && now != Normal(expect))
        return Fail("text\n  " + Join(now) + "\nexpected\n  " + Join(Normal(expect)) + "\nbefore\n  " + Join(ref_));
    const int count = model_.UndoList().Count();
    // With a full history of 5 records, one added and one trimmed leaves the count at 5, but the
    // last record has another address. The old pointer is only compared, never read, since its
    // record may be gone.
    const bool recorded = count != undoCount || (count > 0 && &model_.UndoList()[count - 1] != lastRecord);
    if (!recorded && now != ref_)
        return Fail("the text changed without an undo record (" + std::to_string(undoCount) + " records)\n  " +
                    Join(now) + "\nbefore\n  " + Join(ref_));
    if (now != ref_ && model_.CanRedo()) return Fail("a change of the text left something to redo");
    ref_ = now;
    if (recorded) {
        // A recorded command that only moved the caret pushes the same text once more, so equal
        // neighbours in done_ are normal and Undo has to allow for them.
        done_.push_back(now);
        restored_.push_back(0);
    }
    // The expected redo steps are dropped only once the model has none; a command that leaves the
    // model's redo side alone keeps them.
    if (!model_.CanRedo()) redo_.clear();
    return true;
}

bool Script::Undo() {
    const Lines before = ref_;
    // Running out of undo steps is checked against done_ only for limit 0, because a set limit may
    // have trimmed the records that led to older texts.
    if (!model_.CanUndo()) {
        // Nothing left: only when the history holds no other text (or the limit took it).
        if (s_.undoLimit == 0 && std::any_of(done_.begin(), done_.end(), [&](const Lines& t) { return t != before; }))
            return Fail("nothing to undo although the history holds other texts");
        return true;
    }
    const int redoCount = model_.RedoList().Count();
    Log("undo");
    model_.Undo();
    const Lines now = TextOf(model_);
    ref_ = now;
    // An undo that adds nothing to the redo side must leave the text alone, and done_ and redo_
    // then stay as they are.
    if (model_.RedoList().Count() == redoCount) {
        if (now != before) return Fail("undo changed the text but left nothing to redo");
        return true;
    }
    const size_t k = done_.size() - 1;
    size_t j = k;
    // A redo of 3 texts marks the last of them with 3; if that one is at index 7, the undo must
    // arrive at index 4.
    if (restored_[k] > 0) {
        // Brought back by a redo: the undo takes back exactly that again.
        j = k - restored_[k];
        if (done_[j] != now)
            return Fail("undo after redo gave\n  " + Join(now) + "\nnot the text before the redone step\n  " +
                        Join(done_[j]));
    } else if (now == before) {
        // A command of caret records only, or one of the two steps of a command made
        // of two transactions of caret moves.
        j = k > 0 && done_[k - 1] == now ? k - 1 : k;
    } else {
        while (j > 0 && done_[j - 1] != now) --j;
        if (j == 0) return Fail("undo gave a text that never existed\n  " + Join(now));
        // The search stops one above the nearest earlier text equal to the present one. With A, B,
        // C, D recorded and B restored it stops at C's index 2, and this step gives 1.
        --j;
    }
    // A redone step is sealed: no undo takes it back together with what followed it.
    for (size_t i = j + 1; i < k; ++i)
        if (restored_[i] > 0 && std::any_of(done_.begin() + static_cast<long>(i) + 1, done_.begin() + static_cast<long>(k) + 1,
                                            [&](const Lines& t) { return t != done_[i]; }))
            return Fail("one undo took back a redone step together with the change after it\n  " +
                        Join(done_[k]) + "\nto\n  " + Join(now));
    // The texts between the target and the last one must equal the last. A, B, B back to A passes,
    // since the second B was a caret step; A, B, C back to A fails on B.
    if (!s_.grouping)
        for (size_t i = j + 1; i < k; ++i)
            if (done_[i] != done_[k])
                return Fail("without grouping one undo took back several changes\n  " + Join(done_[k]) + "\nto\n  " +
                            Join(now) + "\nover\n  " + Join(done_[i]));
    // The texts are copied before done_ is cut. When j equals k the group is empty, and a redo of
    // it brings nothing back into done_.
    redo_.push_back({std::vector<Lines>(done_.begin() + static_cast<long>(j) + 1, done_.end()), before});
    done_.resize(j + 1);
    restored_.resize(j + 1);
    // A redone step that left the text as it was (upper case of blanks) cannot be told
    // from the caret steps around it: this undo may already have taken it with them.
    if (restored_[j] > 0 && j >= restored_[j] && done_[j - restored_[j]] == done_[j]) restored_[j] = 0;
    // The same step forward and back again gives the same two texts.
    if (Rand(2) == 0) {
        // The redo and undo end at the same text again, so done_, restored_ and redo_ need no
        // update here.
        model_.Redo();
        if (TextOf(model_) != before) return Fail("redo right after undo gave\n  " + Join(TextOf(model_)) + "\nnot\n  " + Join(before));
        model_.Undo();
        if (TextOf(model_) != now) return Fail("undo after redo gave\n  " + Join(TextOf(model_)) + "\nnot\n  " + Join(now));
    }
    return true;
}

bool Script::Redo() {
    if (!model_.CanRedo()) {
        // Steps that the model no longer offers may remain only if redoing them would not have
        // changed the text.
        for (const auto& u : redo_)
            if (u.after != ref_) return Fail("nothing to redo although a change was undone");
        redo_.clear();
        return true;
    }
    if (redo_.empty()) return Fail("something to redo although nothing was undone");
    Log("redo");
    model_.Redo();
    const Lines now = TextOf(model_);
    Undone u = std::move(redo_.back());
    redo_.pop_back();
    if (now != u.after) return Fail("redo gave\n  " + Join(now) + "\nnot the text before the undo\n  " + Join(u.after));
    ref_ = now;
    const size_t n = u.texts.size();
    for (auto& t : u.texts) {
        done_.push_back(std::move(t));
        restored_.push_back(0);
    }
    // Marks the whole group on its last text, so that the next undo has to take back all n at
    // once. For an empty group the last entry belongs to an older command and must stay as it is.
    if (n > 0) restored_.back() = n;
    return true;
}

} // namespace

// Gives the settings to repeat a failing script with; Fail adds the step it reached.
std::string Describe(const ScriptSettings& s) {
    std::ostringstream out;
    out << "seed " << s.seed << (s.keptTabs ? ", tabs kept" : ", tabs expanded")
        << (s.grouping ? ", grouping" : ", no grouping") << (s.onlyChanges ? ", undo only changes" : "")
        << ", undo limit " << s.undoLimit;
    return out.str();
}

// Each call builds its own Script, so the model, history and generator start afresh.
std::string RunScript(const ScriptSettings& settings) { return Script(settings).Run(); }

} // namespace editor::test
