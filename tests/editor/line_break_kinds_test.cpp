// Line break kinds through edits and undo: random edit scripts against a plain reference
// text whose breaks are one character each, compared by the bytes a save writes.
#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>
#include <vector>

#include "editor/model/kept_lines.h"
#include "editor/model/line_store.h"
#include "editor/model/memo_source.h"
#include "editor/model/whole_text.h"

namespace editor {
namespace {

// The reference holds each break as one character, as the model counts it.
constexpr char kCrLfMark = '\x1e';

// Any kind other than lbCr and lbLf becomes the CR LF mark, so a kind added later would be taken
// for CR LF here.
char MarkOf(int kind) { return kind == lbCr ? '\r' : kind == lbLf ? '\n' : kCrLfMark; }
bool IsBreak(char c) { return c == '\r' || c == '\n' || c == kCrLfMark; }

// The bytes a save writes for the reference: a CR right before an LF goes as CR LF.
std::string Bytes(const std::string& ref) {
    // Goes from one character per break to file bytes. A CR and an LF that stand side by side are
    // two breaks in the reference, yet written plainly they would read back as one. The CR
    // therefore grows to CR LF and the LF follows by itself: "b", CR, LF, "c" is saved as
    // "b\r\n\nc", still two breaks.
    std::string out;
    for (size_t i = 0; i < ref.size(); ++i) {
        if (ref[i] == kCrLfMark || (ref[i] == '\r' && i + 1 < ref.size() && ref[i + 1] == '\n')) out += "\r\n";
        else out += ref[i];
    }
    return out;
}

// The reference as the file bytes it was read from.
std::string FromBytes(const std::string& bytes) {
    // Reading pairs up CR LF from the left, so "a\r\r\nb" becomes a, CR, the CR LF mark, b. A CR
    // directly before an LF cannot come out of this function; in a script such a pair arises
    // through edits.
    std::string ref;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ref += kCrLfMark;
            // Skips the LF already covered by the mark. Without this it would be counted as a
            // second break.
            ++i;
        } else {
            ref += bytes[i];
        }
    }
    return ref;
}

// What a save would write for the model. The tests compare these bytes, because the line texts
// alone would not show a break of the wrong kind.
std::string Saved(const TCustomMemoSource& model) {
    const TDCStringListEx& store = model.LineStore();
    return WithLineBreakKinds(store.GetTextStr(), store, model.LoadedLineBreak());
}

// Spells out the breaks, so a failure message shows which kind differs instead of printing raw
// control characters.
std::string Visible(std::string s) {
    std::string out;
    for (char c : s) out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return out;
}

// Turns an offset in the reference into a caret position with zero-based X and Y. It needs the
// reference, not the file bytes, because a CR LF must count as one step. For "ab", a break and
// "c", offset 2 is (2, 0), offset 3 is (0, 1) and offset 4 is (1, 1). The offset may equal the
// length but not exceed it.
TPoint PointOf(const std::string& ref, size_t offset) {
    TPoint p{0, 0};
    for (size_t i = 0; i < offset; ++i) {
        if (IsBreak(ref[i])) {
            ++p.Y;
            p.X = 0;
        } else {
            ++p.X;
        }
    }
    return p;
}

// Makes the same random edits to a model and to the plain string ref_, and compares their saved
// bytes after each step. Undo and redo are checked against stored copies of the string. Take a new
// object for each Run, as log_ is not cleared.
class BreakScript {
public:
    explicit BreakScript(uint32_t seed) : rng_(seed) {}

    // Returns an empty string on success, otherwise the report of the first mismatch. It stops
    // there, because later steps would work on two texts that already differ.
    std::string Run(int steps) {
        std::string bytes;
        // One to eight lines of zero to three letters. Inner lines always get a break, the last
        // one half the time, so texts with and without a final break both occur.
        for (int i = 0, n = 1 + Rand(8); i < n; ++i) {
            for (int k = Rand(4); k > 0; --k) bytes += static_cast<char>('a' + Rand(3));
            if (i + 1 < n || Rand(2)) {
                const int kind = Rand(3);
                bytes += kind == 0 ? "\r\n" : kind == 1 ? "\r" : "\n";
            }
        }
        TStringsOptions o = TStringsOptions::FromBits(kDefaultStringsOptions);
        // With grouping off, one edit should be one undo step, matching the one entry that Changed
        // adds to history_.
        o.Set(soGroupUndo, false);
        o.Set(soUseTabCharacter, true);
        model_.SetOptions(o);
        model_.KeepTrailingBlanks = true;
        model_.Lines().SetTextStr(bytes);
        // Loading must not count as an edit: history_ starts with the loaded text alone, so an
        // undo past it would have no counterpart.
        model_.ClearUndo();
        ref_ = FromBytes(bytes);
        // The kind is taken from the model rather than worked out again here. New breaks in the
        // reference, from Enter and from pasted text, use this mark.
        usual_ = MarkOf(model_.LoadedLineBreak());
        history_.assign(1, ref_);
        redo_.clear();
        if (std::string failure = Check("open " + Visible(bytes)); !failure.empty()) return failure;
        for (int step = 0; step < steps; ++step) {
            const std::string what = Step();
            if (std::string failure = Check(what); !failure.empty()) return failure;
        }
        return {};
    }

private:
    // Gives 0 to n - 1, and n must be at least 1. Plain modulo on mt19937 yields the same numbers
    // with any standard library, so the seed in a failure message repeats the script.
    int Rand(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    // Reads ref_, so it has to run before Changed replaces it with the edited text.
    void Caret(size_t offset) {
        const TPoint p = PointOf(ref_, offset);
        model_.SetCaretPos(p.X, p.Y);
    }
    // A change of the text: a new undo step, the redo side forgotten.
    void Changed(std::string ref) {
        // Neighbouring entries of history_ must differ, because Retry recognises a finished undo
        // or redo by a change of the text.
        if (ref == ref_) return;
        ref_ = std::move(ref);
        history_.push_back(ref_);
        redo_.clear();
    }

    std::string Step() {
        // The + 1 lets p fall after the last character as well, so edits at the very end of the
        // text are covered.
        const size_t p = static_cast<size_t>(Rand(static_cast<int>(ref_.size()) + 1));
        std::string ref = ref_;
        switch (Rand(9)) {
        case 0:
            Caret(p);
            model_.InsertText("xy");
            Changed(ref.insert(p, "xy"));
            return "insert at " + std::to_string(p);
        case 1:
            Caret(p);
            model_.BreakLine();
            // The new break goes in front of whatever follows the caret. At the end of a line the
            // old break thus moves down to the new empty line, and the upper line ends with the
            // usual kind.
            Changed(ref.insert(p, 1, usual_));
            return "break at " + std::to_string(p);
        case 2: {
            // Backspace at a line start joins the line to the one above.
            if (p == 0 || !IsBreak(ref[p - 1])) return "nothing";
            Caret(p);
            model_.BackSpace();
            // The break that disappears is the upper line's. The joined line ends with the break
            // of the lower one, whatever its kind.
            Changed(ref.erase(p - 1, 1));
            return "backspace at " + std::to_string(p);
        }
        case 3:
            if (p == ref.size()) return "nothing";
            Caret(p);
            model_.DeleteChar();
            Changed(ref.erase(p, 1));
            return "delete at " + std::to_string(p);
        case 4: {
            // The caret's line goes with its break; the last line only loses its text.
            size_t start = p, end = p;
            while (start > 0 && !IsBreak(ref[start - 1])) --start;
            while (end < ref.size() && !IsBreak(ref[end])) ++end;
            if (start == end && end == ref.size()) return "nothing";  // an empty last line stays
            Caret(p);
            model_.DeleteLine();
            // For "ab", LF, "cd" and p = 1, start is 0 and end is 2, so three characters go and
            // "cd" is left. With p = 4 the line is the last, end equals the size, and just "cd"
            // goes; the LF above it stays.
            Changed(ref.erase(start, end - start + (end < ref.size() ? 1 : 0)));
            return "delete line at " + std::to_string(p);
        }
        case 5: {
            const size_t q = p + static_cast<size_t>(Rand(static_cast<int>(ref.size() - p) + 1));
            if (q == p) return "nothing";
            const TPoint a = PointOf(ref_, p), b = PointOf(ref_, q);
            model_.SetSelection(stStreamSel, a.X, a.Y, b.X, b.Y);
            model_.DeleteSelection();
            model_.ClearSelection();
            Changed(ref.erase(p, q - p));
            return "delete " + std::to_string(p) + ".." + std::to_string(q);
        }
        case 6:
            Caret(p);
            model_.InsertText("u\r\nv");
            // The pasted CR LF does not keep its kind: it counts as a new break and takes the
            // usual one.
            Changed(ref.insert(p, std::string("u") + usual_ + "v"));
            return "paste at " + std::to_string(p);
        case 7: {
            // The first entry is the loaded text, which has nothing before it to return to.
            if (history_.size() < 2) return "nothing";
            Retry([&] { model_.Undo(); });
            // Moves the current text to the redo side by hand. Going through Changed would clear
            // redo_ and record the undo as a new edit.
            redo_.push_back(history_.back());
            history_.pop_back();
            ref_ = history_.back();
            return "undo";
        }
        default: {
            if (redo_.empty()) return "nothing";
            Retry([&] { model_.Redo(); });
            ref_ = redo_.back();
            redo_.pop_back();
            history_.push_back(ref_);
            return "redo";
        }
        }
    }
    // Undo and redo pass over caret records first: again until the text changes.
    template <class F>
    void Retry(F step) {
        const std::string before = Saved(model_);
        // The limit of 8 keeps a step that never changes the text from looping for ever. Check
        // then reports the mismatch.
        for (int i = 0; i < 8 && Saved(model_) == before; ++i) step();
    }

    std::string Check(const std::string& what) {
        // Logged before the comparison, so the step that failed is the last one in the report.
        log_.push_back(what + " -> " + Visible(Bytes(ref_)));
        const std::string want = Bytes(ref_), got = Saved(model_);
        if (want == got) return {};
        std::ostringstream out;
        out << "after";
        for (const auto& l : log_) out << "\n  " << l;
        out << "\nwant " << Visible(want) << "\ngot  " << Visible(got);
        return out.str();
    }

    std::mt19937 rng_;
    TMemoSource model_;
    std::string ref_;
    char usual_ = kCrLfMark;
    // The last entry of history_ equals ref_, and the last entry of redo_ is the text the next
    // redo must give.
    std::vector<std::string> history_, redo_, log_;
};

TEST(LineBreakKinds, RandomEditsAndUndoKeepEveryBreaksKind) {
    for (uint32_t seed = 1; seed <= 1000; ++seed) {
        BreakScript script(seed);
        const std::string failure = script.Run(100);
        ASSERT_EQ(failure, "") << "seed " << seed;
    }
}

struct KindCase {
    const char* name;
    const char* text;
    void (*edit)(TCustomMemoSource&);
    const char* saved;
};

void BackspaceLine3(TCustomMemoSource& m) { m.SetCaretPos(0, 2); m.BackSpace(); }
void DeleteEndOfLine2(TCustomMemoSource& m) { m.SetCaretPos(6, 1); m.DeleteChar(); }
void DeleteLine2(TCustomMemoSource& m) { m.SetCaretPos(0, 1); m.DeleteLine(); }
void BackspaceUndo(TCustomMemoSource& m) { BackspaceLine3(m); m.Undo(); }
void BackspaceUndoRedo(TCustomMemoSource& m) { BackspaceUndo(m); m.Redo(); }
void EnterAtEndOfLfLine(TCustomMemoSource& m) { m.SetCaretPos(1, 1); m.BreakLine(); }
void EnterUndo(TCustomMemoSource& m) { EnterAtEndOfLfLine(m); m.Undo(); }

TEST(LineBreakKinds, JoinsAndUndoKeepTheKindsOfTheBreaksLeft) {
    const KindCase cases[] = {
        {"backspace at line 3", "line 1\nline 2\r\nline 3\n", BackspaceLine3, "line 1\nline 2line 3\n"},
        {"delete at end of line 2", "line 1\nline 2\r\nline 3\n", DeleteEndOfLine2, "line 1\nline 2line 3\n"},
        {"delete line 2", "line 1\nline 2\r\nline 3\n", DeleteLine2, "line 1\nline 3\n"},
        {"backspace, undo", "line 1\nline 2\r\nline 3\n", BackspaceUndo, "line 1\nline 2\r\nline 3\n"},
        {"backspace, undo, redo", "line 1\nline 2\r\nline 3\n", BackspaceUndoRedo, "line 1\nline 2line 3\n"},
        // A CR file: the new break is a CR, which an LF must not follow alone.
        {"enter before an LF", "a\rb\nc\rd\r", EnterAtEndOfLfLine, "a\rb\r\n\nc\rd\r"},
        {"enter, undo", "a\rb\nc\rd\r", EnterUndo, "a\rb\nc\rd\r"},
    };
    for (const KindCase& c : cases) {
        TMemoSource model;
        model.KeepTrailingBlanks = true;
        model.Lines().SetTextStr(c.text);
        c.edit(model);
        EXPECT_EQ(Visible(Saved(model)), Visible(c.saved)) << c.name;
    }
}

TEST(LineBreakKinds, MostFrequentKindIsTheUsualOneWithoutALimit) {
    // 12,301 CR LF and 4,097 others: every break written back as it was.
    std::string text;
    for (int i = 0; i < 16398; ++i) text += i % 4 == 1 && i < 4097 * 4 ? (i % 8 == 1 ? "x\n" : "x\r") : "x\r\n";
    TMemoSource model;
    model.Lines().SetTextStr(text);
    EXPECT_EQ(model.LoadedLineBreak(), lbCrLf);
    EXPECT_TRUE(model.LineStore().HasOwnLineBreaks());
    EXPECT_EQ(Saved(model), text);
}

TEST(LineBreakKinds, WholeTextReplaceKeepsUnchangedLinesAndTheLastLine) {
    struct Case {
        const char* text;
        const char* replacement;  // lines joined by CR LF, as the tools give them back
        const char* saved;
    } cases[] = {
        {"a\nb\r\nc\nd", "a\r\nB\r\nc\r\nd", "a\nB\r\nc\nd"},
        // A changed line keeps its own break, whatever the usual kind.
        {"<p>x</p>\r\n<p>y</p>\n", "<P>x</P>\r\n<P>y</P>\r\n", "<P>x</P>\r\n<P>y</P>\n"},
        {"a\n<p>x</p>\r\nb\nc\n", "a\r\n<P>x</P>\r\nb\r\nc\r\n", "a\n<P>x</P>\r\nb\nc\n"},
        {"a\rb\r\nc\rd", "A\r\nB\r\nC\r\nD", "A\rB\r\nC\rD"},
        // Lines split and joined: the breaks they had stay, the new ones are usual.
        {"a;b\rc\nd\n", "a;\r\nb\r\nc d\r\n", "a;\rb\nc d\n"},
        {"a\nb\r\nc\nd", "a\r\nb\r\nc\r\nd\r\n", "a\nb\r\nc\nd"},
        {"a\nb\r\nc\nd\n", "a\r\nb\r\nc\r\nd", "a\nb\r\nc\nd\n"},
        {"a\nb\r\nc\r\nd\n", "a\r\nc\r\nd\r\n", "a\nc\r\nd\n"},
        {"a\nb\r\nc\r\nd\n", "x\r\na\r\nb\r\nn\r\nc\r\nd\r\ne\r\n", "x\r\na\nb\r\nn\r\nc\r\nd\ne\r\n"},
    };
    for (const Case& c : cases) {
        TMemoSource model;
        model.Lines().SetTextStr(c.text);
        // The replacement has CR LF throughout, so the other kinds can only come from the old
        // lines. In the last row "a" and "d" get their LF back, while the new lines x, n and e
        // take the usual CR LF. A final break added or dropped by the replacement alone is not
        // taken over.
        ReplaceWholeText(model, c.replacement);
        EXPECT_EQ(Visible(Saved(model)), Visible(c.saved)) << c.text;
        // One undo must bring back both the text and the kinds, so the whole replacement has to be
        // a single undo step.
        model.Undo();
        EXPECT_EQ(Visible(Saved(model)), Visible(c.text)) << c.text;
    }
}

// A command that changes every line of a range (letter case): an empty line keeps its own
// break, not the one of the line before it.
TEST(LineBreakKinds, AnEmptyLineOfAChangedRangeKeepsItsBreak) {
    const struct {
        const char* text;
        const char* saved;
    } cases[] = {
        {"<p>x</p>\r\n<div>y</div>\n\r\n<b>z</b>\rend 1234\r\n", "<P>X</P>\r\n<DIV>Y</DIV>\n\r\n<B>Z</B>\rEND 1234\r\n"},
        {"a1\n\r\n\r\nb2\r", "A1\n\r\n\r\nB2\r"},
        {"a1\r\n\n\rb2\n", "A1\r\n\n\rB2\n"},
    };
    for (const auto& c : cases) {
        TMemoSource model;
        model.KeepTrailingBlanks = true;
        model.Lines().SetTextStr(c.text);
        const int last = model.GetLineCount() - 1;
        const TPoint from{0, 0}, to{model.GetLineDisplayLength(last), last};
        std::string upper = RangeText(model, from, to);
        // Leaves CR and LF as they are, so the new text has as many lines as the range. The
        // unsigned char cast is needed because toupper is undefined for negative values other than
        // EOF.
        for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        ReplaceRangeKeepingLines(model, from, to, upper);
        EXPECT_EQ(Visible(Saved(model)), Visible(c.saved)) << Visible(c.text);
        model.Undo();
        EXPECT_EQ(Visible(Saved(model)), Visible(c.text));
    }
}

// Tags taken out of every line: a line left with nothing of its ends ("x" of "<div>x</div>")
// keeps its own break, line for line.
TEST(LineBreakKinds, ALineThatLosesItsEndsKeepsItsOwnBreak) {
    const struct {
        const char* text;
        const char* saved;
    } cases[] = {
        {"<p>a b</p>\r\n<div title=\"t\">x y</div>\n\r\n<b>c</b> w.pl\rend\r\n", "a b\r\nx y\n\r\nc w.pl\rend\r\n"},
        {"<i>a</i>\n<i>b</i>\r<i>c</i>\r\n", "a\nb\rc\r\n"},
    };
    for (const auto& c : cases) {
        TMemoSource model;
        model.KeepTrailingBlanks = true;
        model.Lines().SetTextStr(c.text);
        const int last = model.GetLineCount() - 1;
        const TPoint from{0, 0}, to{model.GetLineDisplayLength(last), last};
        std::string stripped;
        bool inTag = false;
        // Drops the angle brackets and what stands between them, so "<b>c</b> w.pl" becomes "c
        // w.pl". The breaks lie outside the tags and pass through, which keeps the line count
        // equal to that of the range.
        for (const char ch : RangeText(model, from, to)) {
            if (ch == '<') inTag = true;
            else if (ch == '>') inTag = false;
            else if (!inTag) stripped += ch;
        }
        // In the second row each of the three lines has a different kind and shrinks to one
        // letter. A break matched to the wrong line would therefore show at once.
        ReplaceRangeKeepingLines(model, from, to, stripped);
        EXPECT_EQ(Visible(Saved(model)), Visible(c.saved)) << Visible(c.text);
        model.Undo();
        EXPECT_EQ(Visible(Saved(model)), Visible(c.text));
    }
}

} // namespace
} // namespace editor
