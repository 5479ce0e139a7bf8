// Key bindings: lookup order and its cache, the router's prefix states and what it lets
// main-window shortcuts take, the Default scheme on a real text model, typed characters.
#include "editor/keys/key_bindings.h"

#include <gtest/gtest.h>

#include <random>

#include "editor/keys/key_schemes.h"
#include "editor/model/memo_source.h"
#include "memo_test_support.h"

namespace editor {
namespace {

using C = TKeyCommand;
using test::Load;
using test::Show;

constexpr TShiftState kNone{};
constexpr TShiftState kShift{ssShift};
constexpr TShiftState kCtrl{ssCtrl};
constexpr TShiftState kAlt{ssAlt};
constexpr TShiftState kShiftCtrl{ssShift, ssCtrl};

TKeyStroke Ctrl(uint16_t key) { return {key, kCtrl}; }
TKeyStroke Plain(uint16_t key) { return {key, kNone}; }

// A router with the Default scheme that records the commands it runs.
struct Recorder {
    TKeyRouter router;
    std::vector<std::pair<C, int>> ran;
    Recorder() {
        router.OnExecute = [this](const TKeyData& d) { ran.emplace_back(d.Command, d.Param); };
    }
    // The command a stroke ran, None when it ran nothing.
    C Press(TKeyStroke stroke) {
        ran.clear();
        router.KeyDown(stroke);
        return ran.empty() ? C::None : ran.back().first;
    }
};

TEST(KeyBindings, LaterBindingsHideEarlierOnesAndTheCacheNeverLies) {
    TKeyList list;
    list.AddForAllStates(VK_HOME, kShift, C::CaretLineStart);
    list.AddOrdinary(VK_HOME, kShift, C::SelectLineStart);
    list.AddOrdinary('A', kCtrl, C::SrcWordLeft);
    list.AddOrdinary('A', kCtrl, C::SrcSelectAll);

    EXPECT_EQ(list.Find('A', kCtrl, 0)->Command, C::SrcSelectAll);
    EXPECT_EQ(list.Find('A', kShiftCtrl, 0), nullptr);  // the modifier set must match exactly
    EXPECT_EQ(list.Find('A', kCtrl, 4), nullptr);
    // In a prefix state only the any-state binding applies; asking there first must not
    // change what the ordinary state finds.
    EXPECT_EQ(list.Find(VK_HOME, kShift, 7)->Command, C::CaretLineStart);
    EXPECT_EQ(list.Find(VK_HOME, kShift, 0)->Command, C::SelectLineStart);
    EXPECT_EQ(list.Find(VK_HOME, kShift, 7)->Command, C::CaretLineStart);
    list.AddOrdinary(VK_HOME, kShift, C::NoOperation);
    EXPECT_EQ(list.Find(VK_HOME, kShift, 0)->Command, C::NoOperation);
}

TEST(KeyBindings, DefaultSchemeSingleKeysAndItsStatedOverrides) {
    Recorder r;
    const struct {
        TKeyStroke stroke;
        C command;
        int param;
    } cases[] = {
        {Ctrl('C'), C::CopyToClipboard, 0},
        {Ctrl('Z'), C::SrcUndo, 0},
        {{'Z', kShiftCtrl}, C::SrcRedo, 0},
        {Ctrl(VK_DELETE), C::SrcDeleteToNextWord, 0},  // the editing layer hides the extras
        {{VK_DELETE, kShift}, C::CutToClipboard, 0},
        {Plain(VK_RETURN), C::SrcNewLine, 0},
        {Plain(VK_HOME), C::CaretLineStart, 0},
        {{VK_HOME, kShift}, C::SelectLineStart, 0},
        {Ctrl('3'), C::SrcGotoBookmark, 3},
        {Ctrl('0'), C::SrcGotoBookmark, 10},
        {{'5', kShiftCtrl}, C::SrcToggleBookmark, 5},
        {{VK_BACK, kAlt}, C::SrcUndo, 0},
        {Ctrl(VK_OEM_4), C::SrcJumpToMatchingBracket, 0},
        {{'Q', TShiftState{ssAlt, ssCtrl}}, C::SrcQuoteBlock, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.router.KeyDown(c.stroke), TKeyDownResult::Consumed) << KeyCommandName(c.command);
        ASSERT_EQ(r.ran.size(), 1u) << KeyCommandName(c.command);
        EXPECT_EQ(r.ran[0], std::make_pair(c.command, c.param)) << KeyCommandName(r.ran[0].first);
        r.ran.clear();
    }
    EXPECT_EQ(r.router.KeyDown(Plain('B')), TKeyDownResult::NotHandled);
    EXPECT_EQ(r.router.KeyDown({'F', kAlt}), TKeyDownResult::NotHandled);
}

TEST(KeyBindings, PrefixSequences) {
    Recorder r;
    // Prefix, then the second key with or without Ctrl.
    EXPECT_EQ(r.Press(Ctrl('K')), C::None);
    EXPECT_TRUE(r.router.PrefixPending());
    EXPECT_EQ(r.Press(Plain('B')), C::SrcMarkSelectionStart);
    EXPECT_FALSE(r.router.PrefixPending());
    r.Press(Ctrl('K'));
    EXPECT_EQ(r.Press(Ctrl('K')), C::SrcMarkSelectionEnd);
    r.Press(Ctrl('K'));
    r.ran.clear();
    r.router.KeyDown(Plain('3'));
    EXPECT_EQ(r.ran.at(0), std::make_pair(C::SrcToggleBookmark, 3));
    r.Press(Ctrl('Q'));
    EXPECT_EQ(r.Press(Ctrl('D')), C::CaretLineEnd);
    r.Press(Ctrl('O'));
    EXPECT_EQ(r.Press(Ctrl('G')), C::GoToLineDialog);

    // An any-state binding runs while a prefix is pending and ends it.
    r.Press(Ctrl('K'));
    EXPECT_EQ(r.Press(Plain(VK_HOME)), C::CaretLineStart);
    EXPECT_FALSE(r.router.PrefixPending());

    // A modifier pressed on its own keeps the prefix (Ctrl let go and pressed again).
    r.Press(Ctrl('K'));
    EXPECT_EQ(r.router.KeyDown({VK_CONTROL, kCtrl}), TKeyDownResult::NotHandled);
    EXPECT_TRUE(r.router.PrefixPending());
    EXPECT_EQ(r.Press(Ctrl('U')), C::SrcUnindentBlock);
}

TEST(KeyBindings, UnboundKeyAfterAPrefixActsAsInTheOrdinaryState) {
    Recorder r;
    r.Press(Ctrl('K'));
    EXPECT_FALSE(r.router.CharacterToType('x'));  // typing waits while a prefix is pending
    EXPECT_EQ(r.router.KeyDown(Plain('X')), TKeyDownResult::NotHandled);
    EXPECT_FALSE(r.router.PrefixPending());
    EXPECT_EQ(r.router.CharacterToType('x'), 'x');  // so the x is typed

    r.Press(Ctrl('K'));
    EXPECT_EQ(r.Press(Ctrl('Z')), C::SrcUndo);  // unbound after Ctrl+K, bound in the ordinary state
    EXPECT_FALSE(r.router.PrefixPending());
}

TEST(KeyBindings, EnterAndTabTheControlDoesNotWant) {
    Recorder r;
    r.router.WantTabs = false;
    r.router.WantReturns = false;
    EXPECT_EQ(r.router.KeyDown(Plain(VK_TAB)), TKeyDownResult::LeftToForm);
    EXPECT_EQ(r.router.KeyDown(Plain(VK_RETURN)), TKeyDownResult::LeftToForm);
    EXPECT_TRUE(r.ran.empty());
    EXPECT_EQ(r.Press(Ctrl(VK_TAB)), C::SrcTab);
    EXPECT_EQ(r.Press(Ctrl(VK_RETURN)), C::SrcNewLine);
    EXPECT_FALSE(r.router.ShouldOverrideShortcut(Plain(VK_RETURN)));
    r.router.WantTabs = true;
    EXPECT_EQ(r.Press(Plain(VK_TAB)), C::SrcTab);
}

// A main window's shortcut map with one two-chord sequence, asked only for the keys the
// editor lets it have (the widget answers ShortcutOverride from the router).
struct MainWindowShortcuts {
    std::vector<TKeyStroke> sequence;
    size_t matched = 0;
    int triggered = 0;
    std::vector<TKeyStroke> taken;
    bool Offer(TKeyStroke stroke) {
        if (matched < sequence.size() && sequence[matched] == stroke) {
            taken.push_back(stroke);
            if (++matched == sequence.size()) ++triggered, matched = 0;
            return true;
        }
        matched = 0;
        return false;
    }
};

TEST(KeyBindings, PrefixWinsOverAMainWindowSequenceOnTheSameKeys) {
    Recorder r;
    MainWindowShortcuts window{{Ctrl('K'), Ctrl('B')}};
    auto press = [&](TKeyStroke stroke) {
        if (!r.router.ShouldOverrideShortcut(stroke) && window.Offer(stroke)) return;
        r.router.KeyDown(stroke);
    };
    press(Ctrl('K'));
    press(Plain('B'));
    EXPECT_EQ(r.ran, (std::vector<std::pair<C, int>>{{C::SrcMarkSelectionStart, 0}}));
    press(Ctrl('K'));
    press(Ctrl('B'));  // unbound after Ctrl+K: the editor still takes it from the window
    EXPECT_TRUE(window.taken.empty());
    EXPECT_EQ(window.triggered, 0);
    EXPECT_FALSE(r.router.PrefixPending());

    // In the ordinary state the window keeps its shortcuts on plain bound keys; the editor
    // takes its prefix keys and bound keys pressed with Alt.
    EXPECT_FALSE(r.router.ShouldOverrideShortcut(Ctrl('C')));
    EXPECT_TRUE(r.router.ShouldOverrideShortcut(Ctrl('K')));
    EXPECT_TRUE(r.router.ShouldOverrideShortcut({VK_BACK, kAlt}));
    EXPECT_FALSE(r.router.ShouldOverrideShortcut({'F', kAlt}));
    EXPECT_FALSE(r.router.ShouldOverrideShortcut({VK_CONTROL, kCtrl}));
    EXPECT_TRUE(r.router.WouldConsume(Ctrl('C')));
    r.router.KeyDown(Ctrl('K'));
    EXPECT_TRUE(r.router.ShouldOverrideShortcut(Ctrl('B')));
    EXPECT_FALSE(r.router.WouldConsume(Ctrl('B')));
    EXPECT_TRUE(r.router.WouldConsume(Plain('B')));
    EXPECT_TRUE(r.router.PrefixPending());  // the queries change nothing
}

TEST(KeyBindings, KeyMappingNamesPickSchemes) {
    int customRuns = 0;
    RegisterKeyMapping("TTestMemoBase", "Custom", [&](TKeyRouter& router) {
        ++customRuns;
        router.Bindings().AddOrdinary(VK_F1 + 4, kNone, C::NoOperation);
    });
    TKeyRouter derived({"TTestMemo", "TTestMemoBase", "TCustomDCMemo"});
    const int defaultCount = derived.Bindings().Count();
    ASSERT_NE(derived.Bindings().Find('K', kCtrl, 0), nullptr);
    EXPECT_TRUE(derived.Bindings().Find('K', kCtrl, 0)->IsPrefix());
    derived.SetKeyMapping("Custom");  // registered for the base class: serves the derived one
    EXPECT_EQ(customRuns, 1);
    EXPECT_EQ(derived.Bindings().Count(), 1);
    derived.SetKeyMapping("Custom");
    EXPECT_EQ(customRuns, 1);  // the same name again: not rebuilt
    derived.RebuildBindings();  // as after a change of the effective text model
    EXPECT_EQ(customRuns, 2);

    derived.SetKeyMapping("No such scheme");
    EXPECT_EQ(derived.Bindings().Count(), defaultCount);
    TKeyRouter other({"TOtherControl"});
    other.SetKeyMapping("Custom");  // not registered for this class
    EXPECT_EQ(other.Bindings().Count(), defaultCount);

    // Rebuilding drops a pending prefix, and a command may rebuild the list it came from.
    other.OnExecute = [&](const TKeyData&) { other.RebuildBindings(); };
    other.KeyDown(Ctrl('K'));
    other.RebuildBindings();
    EXPECT_FALSE(other.PrefixPending());
    EXPECT_EQ(other.KeyDown(Ctrl('C')), TKeyDownResult::Consumed);
}

TEST(KeyBindings, LayoutQueryPlacesTheBracketBinding) {
    TKeyRouter router;
    router.KeyForCharacter = [](char c) -> uint16_t { return c == '[' ? VK_OEM_6 : 0; };
    router.RebuildBindings();
    EXPECT_EQ(router.Bindings().Find(VK_OEM_6, kCtrl, 0)->Command, C::SrcJumpToMatchingBracket);
    EXPECT_EQ(router.Bindings().Find(VK_OEM_4, kCtrl, 0), nullptr);
}

// ---- on a real text model

struct Editor {
    TMemoSource model;
    TKeyRouter router;
    Editor() {
        router.OnExecute = [this](const TKeyData& d) { RunSourceCommand(model, d.Command, d.Param); };
    }
    // A key with the character it would type, as the widget hands them over.
    void Key(TKeyStroke stroke, char typed = 0) {
        if (router.KeyDown(stroke) != TKeyDownResult::NotHandled || typed == 0) return;
        if (const auto c = router.CharacterToType(static_cast<unsigned char>(typed)))
            TypeChar(model, *c, router.PrefixState());
    }
};

TEST(KeyBindings, CtrlKThenBMarksTheBlockAndTypesNothing) {
    Editor e;
    Load(e.model, "ab@cd\nefgh");
    e.Key(Ctrl('K'));
    e.Key(Plain('B'), 'b');
    e.model.SetCaretPos(1, 1);
    e.Key(Ctrl('K'));
    e.Key(Plain('K'), 'k');
    EXPECT_EQ(Show(e.model), "ab[cd\ne]@fgh");

    e.Key(Ctrl('K'));
    e.Key(Plain('X'), 'x');  // unbound after the prefix: typed, over the block
    EXPECT_EQ(Show(e.model), "abx@fgh");
}

TEST(KeyBindings, BookmarksThroughTheDefaultScheme) {
    Editor e;
    Load(e.model, "one\ntw@o\nthree");
    e.Key(Ctrl('K'));
    e.Key(Plain('3'), '3');
    TPoint at;
    ASSERT_TRUE(e.model.GetBookmark(3, at));
    EXPECT_EQ(at.Y, 1);
    e.model.SetCaretPos(0, 2);
    e.Key(Ctrl('3'));
    EXPECT_EQ(e.model.GetCaretPoint(), at);
    e.Key(Ctrl('K'));
    e.Key(Ctrl('3'));  // on the bookmark's line again: removed
    EXPECT_FALSE(e.model.GetBookmark(3, at));
    EXPECT_EQ(test::Text(e.model), "one\ntwo\nthree");
}

TEST(KeyBindings, TypedCharactersAgainstBindings) {
    const struct {
        int code;
        bool typed;
    } cases[] = {{0, false}, {9, false}, {13, false}, {31, false}, {32, true}, {65, true},
                 {126, true}, {127, false}, {128, true}, {0xB9, true}, {255, true}};
    for (const auto& c : cases) {
        TMemoSource model;
        Load(model, "@");
        EXPECT_EQ(TypeChar(model, static_cast<unsigned char>(c.code)), c.typed) << c.code;
        EXPECT_EQ(test::Text(model), c.typed ? std::string(1, static_cast<char>(c.code)) : "") << c.code;
    }
    TMemoSource model;
    Load(model, "@");
    EXPECT_FALSE(TypeChar(model, 'a', 1));  // a prefix is pending

    // One change of kind 5 that replaces the selection.
    Load(model, "x[abc]@y");
    test::RecordingNotifier notes;
    model.RegisterNotifier(&notes, false);
    EXPECT_TRUE(TypeChar(model, 'Z'));
    EXPECT_EQ(Show(model), "xZ@y");
    ASSERT_EQ(notes.notices.size(), 1u);
    EXPECT_EQ(notes.notices[0].kind, ckInsertAtCaret);
    model.UnRegisterNotifier(&notes);

    // Overwrite mode replaces the character at the caret.
    struct OverwriteOn {
        TMemoSource& m;
        explicit OverwriteOn(TMemoSource& model) : m(model) { m.SetOverwriteMode(true); }
        ~OverwriteOn() { m.SetOverwriteMode(false); }
    } overwrite(model);
    Load(model, "a@bc");
    EXPECT_TRUE(TypeChar(model, 'X'));
    EXPECT_EQ(Show(model), "aX@c");
}

TEST(KeyBindings, OemConvertTypesTheOemCharacter) {
    TKeyRouter router;
    router.OemConvert = true;
    EXPECT_EQ(router.CharacterToType('a'), 'a');
    EXPECT_EQ(router.CharacterToType(0xB9), 0xA5);  // a-ogonek: Windows-1250 -> code page 852
}

TEST(KeyBindings, ModelCommandsOnly) {
    TMemoSource model;
    Load(model, "a@b");
    EXPECT_FALSE(RunSourceCommand(model, C::CopyToClipboard, 0));
    EXPECT_FALSE(RunSourceCommand(model, C::None, 0));
    EXPECT_TRUE(RunSourceCommand(model, C::SrcJumpToLineEnd, 0));
    EXPECT_EQ(Show(model), "ab@");
    EXPECT_EQ(KeyCommandName(C::SrcJumpToLineEnd), "TCustomMemoSource.JumpToLineEnd");
    EXPECT_EQ(KeyCommandName(C::CaretLineEnd), "CaretLineEnd");
    EXPECT_TRUE(IsSourceCommand(C::SrcCaretLeft));
    EXPECT_FALSE(IsSourceCommand(C::CaretLeft));
}

TEST(KeyBindings, RandomKeysNeverCrash) {
    std::mt19937 random(7);
    Editor e;
    Load(e.model, "first line\n\tsecond @line\nthird");
    const uint16_t keys[] = {'A', 'B', 'C', 'K', 'Q', 'O', 'Y', 'Z', 'T', 'I', 'N', 'U', '0', '3', VK_HOME, VK_END,
                             VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_BACK, VK_DELETE, VK_RETURN,
                             VK_TAB, VK_INSERT, VK_ESCAPE, VK_CONTROL, VK_OEM_4};
    for (int i = 0; i < 4000; ++i) {
        const uint16_t key = keys[random() % std::size(keys)];
        const TShiftState shift = TShiftState::FromBits(random() % 8);
        e.Key({key, shift}, static_cast<char>(key >= 'A' && key <= 'Z' ? key + 32 : 0));
        ASSERT_GE(e.model.GetLineCount(), 0);
    }
    if (TCustomMemoSource::GetOverwriteMode()) e.model.ToggleOverwriteMode();
}

} // namespace
} // namespace editor
