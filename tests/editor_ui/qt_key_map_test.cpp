// Qt key events as virtual keys and modifiers, and real key events through the router.
#include "editor/ui/qt_key_map.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "editor/keys/key_bindings.h"

namespace editor {
namespace {

// Checks how Qt key codes, modifiers and scan codes become a virtual key with a shift state, and
// which key events count as typed text. Tables drive the two conversions row by row, without a
// router. The last test joins the parts: strokes made from key events go through a router, which
// is first asked whether it claims the key and then given the key down, and the commands it runs
// are collected.
constexpr TShiftState kNone{};
constexpr TShiftState kShift{ssShift};
constexpr TShiftState kCtrl{ssCtrl};
constexpr TShiftState kShiftCtrl{ssShift, ssCtrl};

TEST(KeyBindingsQtMap, KeysAndModifiers) {
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    // The keypad flag selects another virtual key for the same Qt key: Key_Minus gives
    // VK_OEM_MINUS without it and VK_SUBTRACT with it.
    const Qt::KeyboardModifiers pad = Qt::KeypadModifier;
    const struct {
        int qtKey;
        Qt::KeyboardModifiers mods;
        // Zero leaves the choice to the Qt key. Codes 10 and 11 give the digits 1 and 2, yet the
        // keypad row with code 12 must stay numpad 5 and not become a 3.
        uint32_t scanCode;
        // The expected state can hold more than `mods`: Backtab without modifiers still expects
        // Shift, as Qt reports Shift+Tab under that key.
        TKeyStroke expected;
    } cases[] = {
        {Qt::Key_A, none, 0, {'A', kNone}},
        {Qt::Key_K, Qt::ControlModifier, 0, {'K', kCtrl}},
        {Qt::Key_7, none, 0, {'7', kNone}},
        // Qt names the shifted digit row by its character; the key stays the digit.
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::ControlModifier, 0, {'1', kShiftCtrl}},
        {Qt::Key_ParenRight, Qt::ShiftModifier | Qt::ControlModifier, 0, {'0', kShiftCtrl}},
        // With xkb key codes the digit row is the digits whatever the layout types there.
        {Qt::Key_Ampersand, none, 10, {'1', kNone}},
        {Qt::Key_Eacute, none, 11, {'2', kNone}},
        {Qt::Key_Minus, none, 0, {VK_OEM_MINUS, kNone}},
        {Qt::Key_Minus, pad, 0, {VK_SUBTRACT, kNone}},
        {Qt::Key_Plus, pad, 0, {VK_ADD, kNone}},
        {Qt::Key_Asterisk, pad, 0, {VK_MULTIPLY, kNone}},
        {Qt::Key_5, pad, 12, {VK_NUMPAD0 + 5, kNone}},
        {Qt::Key_Home, pad, 0, {VK_HOME, kNone}},
        {Qt::Key_Enter, pad, 0, {VK_RETURN, kNone}},
        {Qt::Key_Return, none, 0, {VK_RETURN, kNone}},
        {Qt::Key_Backtab, none, 0, {VK_TAB, kShift}},
        {Qt::Key_Backtab, Qt::ShiftModifier, 0, {VK_TAB, kShift}},
        {Qt::Key_PageUp, Qt::ShiftModifier | Qt::AltModifier, 0, {VK_PRIOR, TShiftState{ssShift, ssAlt}}},
        {Qt::Key_BracketLeft, Qt::ControlModifier, 0, {VK_OEM_4, kCtrl}},
        {Qt::Key_BraceRight, Qt::ShiftModifier, 0, {VK_OEM_6, kShift}},
        {Qt::Key_F12, none, 0, {VK_F1 + 11, kNone}},
        {Qt::Key_Insert, Qt::ControlModifier, 0, {VK_INSERT, kCtrl}},
        {Qt::Key_Control, Qt::ControlModifier, 0, {VK_CONTROL, kCtrl}},
        {Qt::Key_AltGr, none, 0, {VK_MENU, kNone}},
        {Qt::Key_A, Qt::MetaModifier, 0, {'A', TShiftState{ssMeta}}},
        {Qt::Key_Aacute, none, 0, {0, kNone}},  // a letter no virtual key names
    };
    for (const auto& c : cases) {
        const TKeyStroke got = KeyStrokeFromQt(c.qtKey, c.mods, c.scanCode);
        // Key and state are compared apart, so a failure tells which half is wrong.
        EXPECT_EQ(got.Key, c.expected.Key) << std::hex << c.qtKey;
        EXPECT_EQ(got.Shift, c.expected.Shift) << std::hex << c.qtKey;
    }
}

// Having text is not enough: Ctrl+A carries \x01 and Alt+A carries "a", yet neither types. The
// arrow key has no modifier but its text is empty.
TEST(KeyBindingsQtMap, WhichEventsTypeText) {
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char16_t* text;
        bool types;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, u"a", true},
        {Qt::Key_A, Qt::ShiftModifier, u"A", true},
        {Qt::Key_A, Qt::ControlModifier, u"\x01", false},
        {Qt::Key_A, Qt::AltModifier, u"a", false},
        {Qt::Key_A, Qt::MetaModifier, u"a", false},
        {0x104, Qt::NoModifier, u"\x0105", true},  // a-ogonek, typed with AltGr
        {Qt::Key_Left, Qt::NoModifier, u"", false},
    };
    for (const auto& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.key, c.mods, QString::fromUtf16(c.text));
        EXPECT_EQ(EventTypesText(event), c.types) << std::hex << c.key;
    }
    // The offscreen platform has no xkb key codes: the scan code is not used.
    const QKeyEvent french(QEvent::KeyPress, Qt::Key_Ampersand, Qt::NoModifier, 10, 0, 0, "&");
    // Scan code 10 would give 1, as in the table above; the 7 comes from the ampersand, which is
    // Shift+7 on a US keyboard.
    EXPECT_EQ(KeyStrokeFromEvent(french).Key, '7');
}

TEST(KeyBindingsQtMap, RealEventsRunAPrefixSequence) {
    TKeyRouter router;
    std::vector<TKeyCommand> ran;
    router.OnExecute = [&](const TKeyData& d) { ran.push_back(d.Command); };
    const QKeyEvent ctrlK(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier, "\x0b");
    const QKeyEvent b(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b");
    // Qt likewise offers a key as a shortcut override before it delivers the press, so the
    // question comes before KeyDown.
    EXPECT_TRUE(router.ShouldOverrideShortcut(KeyStrokeFromEvent(ctrlK)));
    EXPECT_EQ(router.KeyDown(KeyStrokeFromEvent(ctrlK)), TKeyDownResult::Consumed);
    // Asked after Ctrl+K was consumed, so the answer concerns the second key of a sequence, not a
    // B pressed by itself.
    EXPECT_TRUE(router.ShouldOverrideShortcut(KeyStrokeFromEvent(b)));
    EXPECT_EQ(router.KeyDown(KeyStrokeFromEvent(b)), TKeyDownResult::Consumed);
    // Exactly one command: Ctrl+K is consumed but runs nothing by itself.
    EXPECT_EQ(ran, std::vector<TKeyCommand>{TKeyCommand::SrcMarkSelectionStart});
}

} // namespace
} // namespace editor
