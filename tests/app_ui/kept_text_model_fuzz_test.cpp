// Random edits, Undo and Redo given as a user gives them, judged against a plain model of
// the page: the characters of the file one by one (a reference written out as text is its
// ASCII characters, a character outside the code page is one character, each break one of
// its kind), every edit applied to it the obvious way. After every step and at every point
// Undo and Redo reach, the editor saves exactly what the model holds.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include "plugged_window_fixture.h"

#include "app/edit_commands.h"
#include "app/edit_text.h"
#include "common/code_page_bytes.h"
#include "documents/search_engine.h"
#include "editor/model/linear_offsets.h"
#include "editor/model/memo_source.h"

namespace kept_text_model_fuzz {

namespace fs = std::filesystem;

// Breaks as cells of their own.
constexpr char32_t kCrLf = 0xE001, kLf = 0xE002, kCr = 0xE003;
bool IsBreak(char32_t c) { return c == kCrLf || c == kLf || c == kCr; }

std::u32string Cells(const std::string& utf8) {
    std::u32string out;
    const std::u32string all = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toStdU32String();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
            out += kCrLf;
            ++i;
        } else {
            out += all[i] == '\r' ? kCr : all[i] == '\n' ? kLf : all[i];
        }
    }
    return out;
}

std::string Bytes(const std::u32string& cells) {
    std::u32string all;
    for (const char32_t c : cells) all += c == kCrLf ? U"\r\n" : c == kLf ? U"\n" : c == kCr ? U"\r" : std::u32string(1, c);
    return QString::fromStdU32String(all).toStdString();
}

// The page: references written out as text right beside the same characters held as
// themselves, on lines that start and end with them, and breaks of all three kinds.
const std::string kPage =
    "<p>Ni\xC3\xB1o&#20013;\xE4\xB8\xAD&#241;\xC3\xB1</p>\r\n"
    "&#1078;\xD0\xB6x\n"
    "\xE4\xB8\xAD&#20013;\r"
    "<i>a&#241;b\xC3\xB1</i>\r\n"
    "\r\n"
    "b&#x4E2D;&#20013;\r\n"
    "end\xE4\xB8\xAD&#20013;";

struct Dice {
    explicit Dice(uint32_t seed) : engine(seed) {}
    int Below(int n) { return n <= 0 ? 0 : static_cast<int>(engine() % static_cast<uint32_t>(n)); }
    std::mt19937 engine;
};

class KeptTextModelFuzz : public vorlan::test::PluggedWindowTest {
public:
    void Type(char32_t ch) {
        const QString text = QString::fromStdU32String(std::u32string(1, ch));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(window->Editor(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(window->Editor(), &release);
        QApplication::processEvents();
    }
    std::string Save() {
        EXPECT_TRUE(documents::FileObjects().SaveDocument(0));
        return vorlan::test::ReadFileBytes(file);
    }
    // How many characters of the editor's text (each break one) a cell takes: a character
    // outside the code page is held as its reference.
    size_t Width(char32_t c) {
        if (IsBreak(c) || c < 0x80) return 1;
        auto it = width_.find(c);
        if (it == width_.end()) {
            const bool ansi = ansi_.Convert(Bytes(std::u32string(1, c))).has_value();
            it = width_.emplace(c, ansi ? 1 : ("&#" + std::to_string(static_cast<uint32_t>(c)) + ";").size()).first;
        }
        return it->second;
    }
    // Cells [from, to) as the editor's text holds them, breaks as CR LF: a character outside
    // the code page is its reference; `literals` gets the offsets of the references written
    // out as text (their own cells).
    std::string EditorText(const std::u32string& cells, size_t from, size_t to, std::vector<size_t>& literals) {
        std::string out;
        std::vector<size_t> ampersands;
        for (size_t i = from; i < to && i < cells.size(); ++i) {
            const char32_t c = cells[i];
            if (IsBreak(c)) {
                out += "\r\n";
            } else if (c < 0x80) {
                if (c == '&') ampersands.push_back(out.size());
                out += static_cast<char>(c);
            } else if (Width(c) == 1) {
                out += *ansi_.Convert(Bytes(std::u32string(1, c)));
            } else {
                out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
            }
        }
        literals.clear();
        for (const size_t at : ampersands)
            if (editor::CharacterReferenceAt(out, at) > 0) literals.push_back(at);
        return out;
    }
    void History(uint32_t seed);
    int64_t Offset(const std::u32string& cells, size_t cell) {
        int64_t at = 0;
        for (size_t i = 0; i < cell && i < cells.size(); ++i) at += static_cast<int64_t>(Width(cells[i]));
        return at;
    }

    fs::path file;

private:
    vorlan::test::Iconv ansi_{"WINDOWS-1250", "UTF-8"};
    std::map<char32_t, size_t> width_;
};

// Lines of cells: [start, end) of each line's characters, its break cell at `end` (none
// for the last line).
struct Line {
    size_t start, end;
    bool hasBreak;
};
std::vector<Line> Lines(const std::u32string& cells) {
    std::vector<Line> lines;
    size_t start = 0;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (!IsBreak(cells[i])) continue;
        lines.push_back({start, i, true});
        start = i + 1;
    }
    lines.push_back({start, cells.size(), false});
    return lines;
}

// Lines [top, bottom] put in `order` (indexes from top), each with its own break: a line
// without one gets a new usual one unless it ends up last, and the one that ends up last
// keeps its break only when the range had a final break.
std::u32string Rearranged(const std::u32string& cells, int top, int bottom, const std::vector<size_t>& order, bool finalBreak) {
    const std::vector<Line> lines = Lines(cells);
    std::u32string out(cells, 0, lines[static_cast<size_t>(top)].start);
    for (size_t j = 0; j < order.size(); ++j) {
        const Line& l = lines[static_cast<size_t>(top) + order[j]];
        out.append(cells, l.start, l.end - l.start);
        const bool last = j + 1 == order.size();
        if (last && !finalBreak) break;
        out += l.hasBreak ? cells[l.end] : kCrLf;
    }
    const Line& b = lines[static_cast<size_t>(bottom)];
    if (finalBreak) out.append(cells, b.end + 1, std::u32string::npos);
    return out;
}

// One history of random edits from `seed`, the model checked at every step and at every
// point Undo and Redo reach.
void KeptTextModelFuzz::History(uint32_t seed) {
    foundation::AutoCorrect_Wersaliki = false;
    foundation::AutoCorrect_UseReplaceTable = false;
    const std::u32string words[] = {U"ab", U"\u017C\u00F3\u0142w", U"&#1078;", U"Q&#20013;q", U"\u00F1e", U"\u4E2D",
                                    U"x&#x4E2D;"};
    constexpr int kSteps = 30;
    CloseAll();
    file = env.Root() / ("fuzz" + std::to_string(seed) + ".html");
    vorlan::test::WriteFileBytes(file, kPage);
    auto& list = documents::FileObjects();
    ASSERT_TRUE(list.OpenDocument(file.string(), true));
    documents::TFileObject& doc = *list.GetDocument(0);
    editor::TCustomMemoSource& model = *doc.MemoSource;
    window->Editor()->setFocus();
    QApplication::processEvents();
    Dice dice(seed);
    std::ostringstream done;
    std::u32string text = Cells(kPage);
    ASSERT_EQ(Bytes(text), kPage);
    // The model's states along the history the editor can reach, and where it is.
    std::vector<std::u32string> history{text};
    size_t at = 0;
    std::u32string clipboard;
    bool lost = false;
    const auto check = [&](const char* what) {
        if (lost) return;
        const std::string saved = Save();
        if (saved != Bytes(text)) {
            ADD_FAILURE() << "seed " << seed << ":" << done.str() << "\nafter " << what << " saved\n"
                          << saved << "\nthe model holds\n" << Bytes(text);
            lost = true;
        }
    };
    const auto point = [&](const char* what) {
        // A step that changed nothing (Replace All finding nothing, the first line moved
        // up) may leave what Redo would bring back: then the history goes on from here.
        if (text == history[at] && model.CanRedo()) {
            check(what);
            return;
        }
        history.resize(at + 1);
        history.push_back(text);
        ++at;
        check(what);
    };
    const auto caret = [&](size_t cell) {
        editor::SetSelStart(model, Offset(text, cell));
        done << " @" << cell;
    };
    const auto select = [&](size_t cell, size_t n) {
        editor::SetSelStart(model, Offset(text, cell));
        editor::SetSelLength(model, Offset(text, cell + n) - Offset(text, cell));
        done << " [" << cell << "+" << n << "]";
    };
    const auto randomSpan = [&](size_t& from, size_t& n) {
        from = static_cast<size_t>(dice.Below(static_cast<int>(text.size())));
        n = std::min<size_t>(1 + static_cast<size_t>(dice.Below(20)), text.size() - from);
    };
    // Whole lines [top, top + count) selected (to the end of the last line when it is the
    // text's last).
    const auto selectLines = [&](int top, int count) {
        const std::vector<Line> lines = Lines(text);
        const Line& b = lines[static_cast<size_t>(top + count - 1)];
        const size_t from = lines[static_cast<size_t>(top)].start, to = b.hasBreak ? b.end + 1 : b.end;
        select(from, to - from);
    };
    const auto undoRedo = [&](bool undo, int n) {
        for (int k = 0; k < n && !lost; ++k) {
            Trigger(undo ? "MMNU_Undo" : "MMNU_REDO");
            const std::string saved = Save();
            size_t j = at;
            if (undo) {
                while (j > 0 && Bytes(history[j]) != saved) --j;
            } else {
                while (j < history.size() && Bytes(history[j]) != saved) ++j;
            }
            if (j >= history.size() || Bytes(history[j]) != saved) {
                ADD_FAILURE() << "seed " << seed << ":" << done.str() << "\n" << (undo ? "undo" : "redo") << " " << k + 1
                              << " (from point " << at << ") saved\n" << saved << "\nthe model was at\n" << Bytes(history[at]);
                lost = true;
                return;
            }
            at = j;
            text = history[at];
        }
    };
    // Something on the clipboard from the start: a piece of the page with a text reference.
    select(Cells(kPage).find(U"&#20013;"), 10);
    Key(Qt::Key_C, Qt::ControlModifier);
    clipboard = text.substr(Cells(kPage).find(U"&#20013;"), 10);
    for (int step = 0; step < kSteps && !lost; ++step) {
        const int lineCount = static_cast<int>(Lines(text).size());
        switch (dice.Below(16)) {
        case 0:
        case 1: {
            size_t c = static_cast<size_t>(dice.Below(static_cast<int>(text.size()) + 1));
            caret(c);
            const std::u32string& word = words[dice.Below(static_cast<int>(std::size(words)))];
            done << " type" << word.size();
            for (const char32_t ch : word) {
                Type(ch);
                text.insert(c++, 1, ch);
                point("a key");
            }
            break;
        }
        case 2: {
            size_t from, n;
            randomSpan(from, n);
            select(from, n);
            done << " over";
            for (const char32_t ch : std::u32string(U"Rw")) {
                Type(ch);
                if (n > 0) text.erase(from, n);
                n = 0;
                text.insert(from++, 1, ch);
                point("a key over a selection");
            }
            break;
        }
        case 3: {
            size_t from, n;
            randomSpan(from, n);
            if (n == 0) break;
            select(from, n);
            done << " cut";
            Key(Qt::Key_X, Qt::ControlModifier);
            clipboard = text.substr(from, n);
            text.erase(from, n);
            point("cut");
            break;
        }
        case 4: {
            size_t from, n;
            randomSpan(from, n);
            if (n == 0) break;
            select(from, n);
            done << " copy";
            Key(Qt::Key_C, Qt::ControlModifier);
            clipboard = text.substr(from, n);
            break;
        }
        case 5: {
            const size_t c = static_cast<size_t>(dice.Below(static_cast<int>(text.size()) + 1));
            caret(c);
            done << " paste";
            Key(Qt::Key_V, Qt::ControlModifier);
            text.insert(c, clipboard);
            point("paste");
            break;
        }
        case 6: {
            const size_t c = static_cast<size_t>(dice.Below(static_cast<int>(text.size()) + 1));
            caret(c);
            const int n = 1 + dice.Below(3);
            done << " del" << n;
            for (int i = 0; i < n && !lost; ++i) {
                Key(Qt::Key_Delete);
                if (c < text.size()) text.erase(c, 1);
                point("Delete");
            }
            break;
        }
        case 7: {
            size_t c = static_cast<size_t>(dice.Below(static_cast<int>(text.size()) + 1));
            caret(c);
            const int n = 1 + dice.Below(3);
            done << " bs" << n;
            for (int i = 0; i < n && !lost && c > 0; ++i) {
                // Blanks alone before the caret: Backspace unindents, a rule of its own.
                size_t lineStart = c;
                while (lineStart > 0 && !IsBreak(text[lineStart - 1])) --lineStart;
                if (lineStart < c && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(lineStart),
                                                 text.begin() + static_cast<std::ptrdiff_t>(c),
                                                 [](char32_t ch) { return ch == ' ' || ch == '\t'; }))
                    break;
                Key(Qt::Key_Backspace);
                text.erase(--c, 1);
                point("Backspace");
            }
            break;
        }
        case 8: {
            const int line = dice.Below(lineCount);
            const Line l = Lines(text)[static_cast<size_t>(line)];
            caret(l.start);
            done << " line";
            Trigger("ACT_DeleteLine");
            text.erase(l.start, l.end - l.start + (l.hasBreak ? 1 : 0));
            point("line deleted");
            break;
        }
        case 9:
        case 10: {
            const bool up = dice.Below(2) == 0;
            const int line = dice.Below(lineCount);
            // An empty last line is no line of the moved text (its break ends the line above).
            const Line& last = Lines(text).back();
            if (last.start == last.end && (up ? line : line + 1) == lineCount - 1) break;
            caret(Lines(text)[static_cast<size_t>(line)].start);
            done << (up ? " up" : " down");
            Trigger(up ? "ACT_MoveLineUp" : "ACT_MoveLineDown");
            const int neighbour = up ? line - 1 : line + 1;
            if (neighbour >= 0 && neighbour < lineCount) {
                const int top = std::min(line, neighbour), bottom = std::max(line, neighbour);
                text = Rearranged(text, top, bottom, {1, 0}, bottom + 1 < lineCount);
            }
            point("line moved");
            break;
        }
        case 11: {
            const int line = dice.Below(lineCount);
            caret(Lines(text)[static_cast<size_t>(line)].start);
            done << " twice";
            Trigger("ACT_DuplicateLine");
            const bool last = line + 1 == lineCount;
            text = Rearranged(text, line, line, {0, 0}, !last);
            point("line duplicated");
            break;
        }
        case 12: {
            size_t from, n;
            randomSpan(from, n);
            select(from, n);
            done << " indent";
            Trigger("MMNU_Indent");
            const std::u32string prefix(static_cast<size_t>(std::max(model.BlockIndent(), 1)),
                                        model.HasOption(editor::soUseTabCharacter) ? U'\t' : U' ');
            // Each line of the selection that has characters in it, from the selection's start.
            std::vector<size_t> starts{from};
            for (size_t i = from; i < from + n; ++i)
                if (IsBreak(text[i])) starts.push_back(i + 1);
            for (auto it = starts.rbegin(); it != starts.rend(); ++it)
                if (*it < from + n && !IsBreak(text[*it])) text.insert(*it, prefix);
            point("indent");
            break;
        }
        case 13: {
            const int top = dice.Below(lineCount);
            int count = 1 + dice.Below(std::min(4, lineCount - top));
            // An empty last line is no line of the sorted text.
            const Line& last = Lines(text).back();
            if (top + count == lineCount && last.start == last.end) --count;
            if (count == 0) break;
            selectLines(top, count);
            const bool descending = dice.Below(2) == 1;
            done << " sort" << count << (descending ? "ZA" : "AZ");
            Trigger(descending ? "PPMNU_Edytor_SortZA" : "PPMNU_Edytor_SortAZ");
            // The lines compare as shown: a reference written out as text is text as written.
            std::vector<size_t> literals;
            const std::vector<Line> lines = Lines(text);
            const Line& selectedLast = lines[static_cast<size_t>(top + count - 1)];
            // The selection as selectLines made it: its last line's break included.
            const std::string shown =
                EditorText(text, lines[static_cast<size_t>(top)].start,
                           selectedLast.hasBreak ? selectedLast.end + 1 : selectedLast.end, literals);
            const std::vector<size_t> order = app::SortedLineOrder(shown, app::TLineOrder::Alphabetical, descending, literals);
            if (!std::is_sorted(order.begin(), order.end())) {
                const Line& b = lines[static_cast<size_t>(top + count - 1)];
                text = Rearranged(text, top, top + count - 1, order, b.hasBreak);
            }
            point("sort");
            break;
        }
        case 14: {
            done << " replace";
            documents::TSearchEngine engine(model);
            documents::TFindOptions o;
            o.Text = "b";
            o.Replacement = "\xE6" "&#1078;";  // a letter of the page and a stand-in
            o.CaseSensitive = true;
            o.Direction = documents::TSearchDirection::Everywhere;
            int count = 0;
            engine.ReplaceAll(o, false, count);
            QApplication::processEvents();
            for (size_t i = text.find(U'b'); i != std::u32string::npos; i = text.find(U'b', i + 2))
                text.replace(i, 1, U"\u0107\u0436");
            point("Replace All");
            break;
        }
        default: {
            const bool undo = dice.Below(3) != 0;
            const int n = 1 + dice.Below(4);
            done << (undo ? " undo" : " redo") << n;
            undoRedo(undo, n);
            break;
        }
        }
    }
    // Back to the page, then forward to the end of the history, a step at a time.
    for (int k = 0; model.CanUndo() && !lost && k < 1000; ++k) undoRedo(true, 1);
    if (!lost && Bytes(history[at]) != kPage) {
        ADD_FAILURE() << "seed " << seed << ":" << done.str() << "\nundone to the start at point " << at;
        lost = true;
    }
    for (int k = 0; model.CanRedo() && !lost && k < 1000; ++k) undoRedo(false, 1);
    if (!lost && Bytes(history[at]) != Bytes(history.back())) {
        ADD_FAILURE() << "seed " << seed << ":" << done.str() << "\nredone to point " << at << " of " << history.size() - 1;
        lost = true;
    }
}

TEST_F(KeptTextModelFuzz, EverySavedPointIsWhatThePlainModelHolds) {
    const vorlan::test::ScopedAnsiPage page(1250);
    for (uint32_t seed = 1; seed <= 14; ++seed) History(seed);
}

// More histories, in blocks that run side by side.
class KeptTextModelFuzzSeeds : public KeptTextModelFuzz, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(KeptTextModelFuzzSeeds, EverySavedPointIsWhatThePlainModelHolds) {
    const vorlan::test::ScopedAnsiPage page(1250);
    for (uint32_t seed = GetParam(); seed < GetParam() + 10; ++seed) History(seed);
}

INSTANTIATE_TEST_SUITE_P(MoreSeeds, KeptTextModelFuzzSeeds, ::testing::Values(15u, 25u, 35u, 45u, 55u));

} // namespace kept_text_model_fuzz
