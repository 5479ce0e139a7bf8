// The key-mapping schemes on a real control and a small text: (scheme, keys) -> text,
// caret and selection, with the prefix keys, Brief's marking modes and its Home/End
// repeat state, and the overrides the order of the layers decides.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "editor/keys/key_schemes.h"
#include "editor/model/memo_options.h"
#include "memo_ui_support.h"

namespace editor {
namespace {

// The empty set stands for a key pressed with no modifier. The tables pair each key with one of
// these sets, so a row such as {'K', kC}, {'B', kNo} separates a prefix pressed with Ctrl from a
// plain second key.
const TShiftState kNo{};
const TShiftState kC{ssCtrl};
const TShiftState kA{ssAlt};
// Counts from 1 and relies on the function key codes being consecutive: F(1) is VK_F1 and F(5) is
// VK_F1 + 4. The sum is an int, hence the cast back to the 16-bit key code.
constexpr uint16_t F(int n) { return static_cast<uint16_t>(VK_F1 + n - 1); }

// Text with '@' at the caret; "|" separates lines.
void Load(TDCMemo& memo, const std::string& marked) {
    std::string text;
    TPoint caret;
    // Both count from zero and describe where the next character will land, so they can be copied
    // into the caret as they are.
    int line = 0, column = 0;
    for (char ch : marked) {
        // The mark is neither stored nor counted, so the caret gets the column of the character
        // after it: "al@pha" gives the text "alpha" and the caret {2, 0}.
        if (ch == '@') {
            caret = {column, line};
        } else if (ch == '|') {
            // The separator becomes the two-character line break that Marked() turns back into
            // "|", so texts can be compared in the short notation.
            text += "\r\n";
            ++line;
            column = 0;
        } else {
            text += ch;
            ++column;
        }
    }
    // The text goes in first because the caret position refers to the new lines. The caret is set
    // last, after any old selection is gone.
    memo.Source().Lines().SetTextStr(text);
    memo.Source().ClearSelection();
    memo.Source().SetCaretPos(caret.X, caret.Y);
}

// The reverse of Load(), except that the caret is not marked, so tests compare it separately. Each
// pass removes one line break and puts in none, which is why searching from the start again still
// ends.
std::string Marked(const TDCMemo& memo) {
    std::string text = memo.Source().Lines().GetTextStr();
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "|");
    return text;
}

struct Sel {
    TSelectionType type;
    TRect rect;
};

// One row of the table. The text before is in Load() notation with its '@'; the text after has no
// '@', since the caret has a field of its own.
struct Case {
    const char* name;
    const char* scheme;
    const char* before;
    // Pressed in this order on one control, so prefixes, marking modes and bookmarks carry over
    // from key to key within a row.
    std::vector<TKeyStroke> keys;
    const char* after;  // the text afterwards, nullptr: unchanged
    TPoint caret;
    std::optional<Sel> selection;  // nullopt: no selection
};

constexpr const char* kText = "alpha beta|gamma delta|epsilon|zeta eta|theta";

TEST(KeySchemesOnText, KeysChangeCaretSelectionAndText) {
    // Carets can be checked by counting characters. In Epsilon's "gam@ma delta", Ctrl+E goes to
    // column 11, Ctrl+A to 0 and Alt+F to 6, the start of "delta". In "if (@(a) + b)" the caret is
    // before the inner bracket at column 4, and its partner is at 6, not the outer one at 12. In
    // the row that removes a bookmark, Ctrl+3 finds nothing and the caret stays at {8, 2}, one
    // column past the end of "epsilon", because Down keeps the column.
    const std::vector<Case> cases = {
        {"Brief: Alt+A and Down x3 select three lines", "Brief", "al@pha beta|gamma delta|epsilon|zeta eta|theta",
         {{'A', kA}, {VK_DOWN, kNo}, {VK_DOWN, kNo}, {VK_DOWN, kNo}}, nullptr, {2, 3},
         Sel{stStreamSel, {2, 0, 2, 3}}},
        {"Brief: Esc drops the marked selection", "Brief", "al@pha beta|gamma delta|epsilon|zeta eta|theta",
         {{'A', kA}, {VK_DOWN, kNo}, {VK_RIGHT, kNo}, {VK_ESCAPE, kNo}}, nullptr, {3, 1}, std::nullopt},
        {"Brief: another key ends marking, Down then only moves", "Brief",
         "al@pha beta|gamma delta|epsilon|zeta eta|theta",
         {{'A', kA}, {VK_RIGHT, kNo}, {'D', kA}, {VK_DOWN, kNo}}, "gamma delta|epsilon|zeta eta|theta", {0, 1},
         std::nullopt},
        {"Brief: Alt+C marks a block", "Brief", "@alpha beta|gamma delta|epsilon|zeta eta|theta",
         {{'C', kA}, {VK_RIGHT, kNo}, {VK_RIGHT, kNo}, {VK_DOWN, kNo}}, nullptr, {2, 1},
         Sel{stBlockSel, {0, 0, 2, 1}}},
        {"Brief: marking Home and End select to the line edges", "Brief",
         "alpha beta|gam@ma delta|epsilon|zeta eta|theta", {{'A', kA}, {VK_END, kNo}}, nullptr, {11, 1},
         Sel{stStreamSel, {3, 1, 11, 1}}},
        {"Brief: Home goes to the line start", "Brief", "alpha beta|gamma delta|eps@ilon|zeta eta|theta",
         {{VK_HOME, kNo}}, nullptr, {0, 2}, std::nullopt},
        {"Brief: Home, Home goes to the text start", "Brief", "alpha beta|gamma delta|eps@ilon|zeta eta|theta",
         {{VK_HOME, kNo}, {VK_HOME, kNo}}, nullptr, {0, 0}, std::nullopt},
        {"Brief: End, End goes to the text end", "Brief", "alpha beta|gamma delta|eps@ilon|zeta eta|theta",
         {{VK_END, kNo}, {VK_END, kNo}}, nullptr, {5, 4}, std::nullopt},
        {"Brief: Home, Down, Home stays on the new line", "Brief", "alpha beta|gamma delta|eps@ilon|zeta eta|theta",
         {{VK_HOME, kNo}, {VK_DOWN, kNo}, {VK_HOME, kNo}}, nullptr, {0, 3}, std::nullopt},
        {"Brief: Alt+K deletes to the line end", "Brief", "alpha beta|gamma@ delta|epsilon|zeta eta|theta",
         {{'K', kA}}, "alpha beta|gamma|epsilon|zeta eta|theta", {5, 1}, std::nullopt},
        {"Brief: Ctrl+K deletes to the line start", "Brief", "alpha beta|gamma @delta|epsilon|zeta eta|theta",
         {{'K', kC}}, "alpha beta|delta|epsilon|zeta eta|theta", {0, 1}, std::nullopt},
        {"Brief: Alt+3 sets bookmark 3, Alt+J, Alt+3 jumps to it", "Brief",
         "alpha beta|gam@ma delta|epsilon|zeta eta|theta",
         {{'3', kA}, {VK_DOWN, kNo}, {VK_DOWN, kNo}, {'J', kA}, {'3', kA}}, nullptr, {3, 1}, std::nullopt},
        {"Default: Ctrl+K B, move, Ctrl+K K selects between", "Default",
         "al@pha beta|gamma delta|epsilon|zeta eta|theta",
         {{'K', kC}, {'B', kNo}, {VK_DOWN, kNo}, {VK_RIGHT, kNo}, {'K', kC}, {'K', kNo}}, nullptr, {3, 1},
         Sel{stStreamSel, {2, 0, 3, 1}}},
        {"Default: Home while Ctrl+K is pending", "Default", "alpha beta|gamma de@lta|epsilon|zeta eta|theta",
         {{'K', kC}, {VK_HOME, kNo}, {VK_RIGHT, kNo}}, nullptr, {1, 1}, std::nullopt},
        {"Default: Ctrl+K 3, move away, Ctrl+3 comes back", "Default",
         "alpha beta|gamma de@lta|epsilon|zeta eta|theta",
         {{'K', kC}, {'3', kNo}, {VK_DOWN, kNo}, {VK_DOWN, kNo}, {'3', kC}}, nullptr, {8, 1}, std::nullopt},
        {"Default: Ctrl+K 3 twice removes the bookmark", "Default",
         "alpha beta|gamma de@lta|epsilon|zeta eta|theta",
         {{'K', kC}, {'3', kNo}, {'K', kC}, {'3', kNo}, {VK_DOWN, kNo}, {'3', kC}}, nullptr, {8, 2},
         std::nullopt},
        {"Classic: Ctrl+A selects all", "Classic", "alpha beta|gam@ma delta|epsilon|zeta eta|theta", {{'A', kC}},
         nullptr, {5, 4}, Sel{stStreamSel, {0, 0, 5, 4}}},
        {"Classic: Ctrl+S Ctrl+E move left and up", "Classic", "alpha beta|gam@ma delta|epsilon|zeta eta|theta",
         {{'S', kC}, {'E', kC}}, nullptr, {2, 0}, std::nullopt},
        {"Epsilon: Ctrl+E, Ctrl+A, Alt+F", "Epsilon", "alpha beta|gam@ma delta|epsilon|zeta eta|theta",
         {{'E', kC}, {'A', kC}, {'F', kA}}, nullptr, {6, 1}, std::nullopt},
        {"Epsilon: Ctrl+D deletes", "Epsilon", "alpha beta|gam@ma delta|epsilon|zeta eta|theta",
         {{'D', kC}, {'D', kC}}, "alpha beta|gam delta|epsilon|zeta eta|theta", {3, 1}, std::nullopt},
        {"Epsilon: Ctrl+X Ctrl+U undoes the deletions", "Epsilon",
         "alpha beta|gam@ma delta|epsilon|zeta eta|theta", {{'D', kC}, {'D', kC}, {'X', kC}, {'U', kC}}, nullptr,
         {3, 1}, std::nullopt},
        {"Epsilon: Alt+U upper-cases the word", "Epsilon", "alpha beta|gam@ma delta|epsilon|zeta eta|theta",
         {{'U', kA}}, "alpha beta|GAMMA delta|epsilon|zeta eta|theta", {3, 1}, std::nullopt},
        {"Visual Studio: F3 changes nothing", "Visual Studio", "alpha beta|gam@ma delta|epsilon|zeta eta|theta",
         {{F(3), kNo}}, nullptr, {3, 1}, std::nullopt},
        {"Visual Studio: Ctrl+L deletes the line", "Visual Studio",
         "alpha beta|gam@ma delta|epsilon|zeta eta|theta", {{'L', kC}}, "alpha beta|epsilon|zeta eta|theta",
         {0, 1}, std::nullopt},
        {"Visual Studio: Ctrl+Q [ jumps to the closing bracket", "Visual Studio", "if (@(a) + b)|x",
         {{'Q', kC}, {VK_OEM_4, kNo}}, nullptr, {6, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new control for each row, so no pending prefix, marking mode or bookmark leaks into
        // the next one.
        TDCMemo memo;
        test::Prepare(memo);
        memo.SetKeyMapping(c.scheme);
        // A scheme that did not take effect would make the remaining checks meaningless. The
        // assertion leaves the whole test, so later rows do not run either.
        ASSERT_EQ(memo.KeyMapping(), c.scheme);
        Load(memo, c.before);
        // Read back from the control because c.before still contains the '@' and could not be
        // compared with the result.
        const std::string before = Marked(memo);
        // Keys go straight to the key handler, without Qt events or shortcut handling. The result
        // is ignored because a row may hold a key that the scheme does not bind.
        for (const TKeyStroke& k : c.keys) memo.Keys().KeyDown(k);
        EXPECT_EQ(Marked(memo), c.after ? std::string(c.after) : before);
        EXPECT_EQ(memo.Source().GetCaretPoint(), c.caret);
        if (c.selection) {
            EXPECT_EQ(memo.Source().SelectionType(), c.selection->type);
            EXPECT_EQ(memo.Source().GetSelectionRect(), c.selection->rect);
        } else {
            const TRect r = memo.Source().GetSelectionRect();
            // An empty rectangle counts as no selection too, so a row passes whether the selection
            // was dropped or merely collapsed to a point.
            EXPECT_TRUE(!memo.Source().HasSelection() || (r.Left == r.Right && r.Top == r.Bottom))
                << "unexpected selection " << r.Left << "," << r.Top << "-" << r.Right << "," << r.Bottom;
        }
    }
}

// Visual Studio's Ctrl+K, Ctrl+E is the block layer's word command: the word at the caret
// changes case, not the selection, which stays.
TEST(KeySchemesOnText, VisualStudioCtrlKCtrlELowerCasesTheWordNotTheSelection) {
    TDCMemo memo;
    test::Prepare(memo);
    memo.SetKeyMapping("Visual Studio");
    Load(memo, "ALPHA BETA|GA@MMA");
    memo.Source().SetSelection(stStreamSel, 0, 0, 5, 0);
    memo.Source().SetCaretPos(2, 1);
    memo.Keys().KeyDown({'K', kC});
    memo.Keys().KeyDown({'E', kC});
    EXPECT_EQ(Marked(memo), "ALPHA BETA|gamma");
    EXPECT_EQ(memo.Source().GetSelectionRect(), (TRect{0, 0, 5, 0}));
}

// Brief's Ctrl+F5 is consumed and flips the global search option.
TEST(KeySchemesOnText, BriefCtrlF5FlipsCaseSensitivity) {
    TDCMemo memo;
    test::Prepare(memo);
    memo.SetKeyMapping("Brief");
    Load(memo, "a@b");
    // The option is shared by the whole process, so its present value is read, not assumed.
    const bool was = GetSearchOptions().CaseSensitive;
    EXPECT_EQ(memo.Keys().KeyDown({F(5), kC}), TKeyDownResult::Consumed);
    EXPECT_EQ(GetSearchOptions().CaseSensitive, !was);
    // The second press checks the flip back and also restores the shared option for tests that run
    // later.
    memo.Keys().KeyDown({F(5), kC});
    EXPECT_EQ(GetSearchOptions().CaseSensitive, was);
    EXPECT_EQ(Marked(memo), "ab");
}

// Switching the scheme at run time takes effect on the next key.
TEST(KeySchemesOnText, SwitchingSchemesOnALiveControl) {
    TDCMemo memo;
    test::Prepare(memo);
    Load(memo, "alpha beta|gam@ma delta");
    memo.Keys().KeyDown({'A', kC});  // Default: Select All
    EXPECT_EQ(memo.Source().GetSelectionRect(), (TRect{0, 0, 11, 1}));
    memo.SetKeyMapping("Epsilon");
    memo.Source().ClearSelection();
    // Select All changed the selection, so the start state is set again. Column 3 makes a move to
    // the line start visible.
    memo.Source().SetCaretPos(3, 1);
    memo.Keys().KeyDown({'A', kC});  // Epsilon: line start
    EXPECT_EQ(memo.Source().GetCaretPoint(), (TPoint{0, 1}));
    EXPECT_FALSE(memo.Source().HasSelection());
}

// Brief's modes on real key events: a key the mode binds is the control's; a main-window
// shortcut such as Ctrl+N is left to the window and ends the mode.
TEST(KeySchemesOnText, BriefModesLeaveShortcutsToTheWindow) {
    TDCMemo memo;
    test::Prepare(memo);
    memo.SetKeyMapping("Brief");
    Load(memo, "alpha|be@ta");
    // Qt sends this event before it looks for a shortcut, and a widget that accepts it gets the
    // key as an ordinary key press. Events start out accepted, so without the ignore() the result
    // would be true even if the control did nothing.
    auto overrides = [&](Qt::Key key, Qt::KeyboardModifiers mods) {
        QKeyEvent e(QEvent::ShortcutOverride, key, mods);
        e.ignore();
        QApplication::sendEvent(&memo, &e);
        return e.isAccepted();
    };
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(&memo, &home);
    ASSERT_EQ(memo.Keys().PrefixState(), kHomeEndState);
    EXPECT_TRUE(overrides(Qt::Key_Home, Qt::NoModifier));
    // Being asked about a key the mode binds must not end the mode, since the key press itself is
    // still to come.
    EXPECT_EQ(memo.Keys().PrefixState(), kHomeEndState);
    EXPECT_FALSE(overrides(Qt::Key_N, Qt::ControlModifier));
    EXPECT_EQ(memo.Keys().PrefixState(), kOrdinaryState);
    // A second Home now starts over: line start, not text start.
    memo.Source().SetCaretPos(2, 1);
    QApplication::sendEvent(&memo, &home);
    EXPECT_EQ(memo.Source().GetCaretPoint(), (TPoint{0, 1}));
    // A true prefix (Ctrl+O) still takes the next key whatever it is.
    memo.Keys().KeyDown({'O', kC});
    // The same Ctrl+N was refused above, so it is the pending prefix that makes the control claim
    // it here.
    EXPECT_TRUE(overrides(Qt::Key_N, Qt::ControlModifier));
}

} // namespace
} // namespace editor
