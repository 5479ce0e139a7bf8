// The key-mapping schemes: (scheme, keys, modifiers) -> command, with the prefix keys and
// the overrides that the order of the layers decides; switching schemes at run time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/keys/key_schemes.h"

namespace editor {
namespace {

using C = TKeyCommand;
const TShiftState kNo{};
const TShiftState kC{ssCtrl};
const TShiftState kS{ssShift};
const TShiftState kSC{ssShift, ssCtrl};

struct Case {
    const char* scheme;
    std::vector<TKeyStroke> keys;  // a prefix key first, where there is one
    C command;
    int param = 0;
};

TEST(KeySchemes, EveryStrokeRunsItsSchemesCommand) {
    RegisterMemoKeyMappings();
    const std::vector<Case> cases = {
        // Default
        {"Default", {{'C', kC}}, C::CopyToClipboard},
        {"Default", {{'A', kC}}, C::SrcSelectAll},
        {"Default", {{'Y', kC}}, C::SrcDeleteLine},
        {"Default", {{VK_HOME, kC}}, C::SrcJumpToTextStart},
        {"Default", {{VK_DELETE, kC}}, C::SrcDeleteToNextWord},
        {"Default", {{'K', kC}, {'B', kNo}}, C::SrcMarkSelectionStart},
        {"Default", {{'K', kC}, {'K', kC}}, C::SrcMarkSelectionEnd},
        {"Default", {{'Q', kC}, {'Y', kC}}, C::SrcDeleteToLineEnd},
        {"Default", {{'2', kSC}}, C::SrcToggleBookmark, 2},
        // Classic: WordStar keys
        {"Classic", {{'S', kC}}, C::SrcCaretLeft},
        {"Classic", {{'D', kC}}, C::SrcCaretRight},
        {"Classic", {{'E', kC}}, C::SrcCaretUp},
        {"Classic", {{'X', kC}}, C::SrcCaretDown},
        {"Classic", {{'R', kC}}, C::PageUp},
        {"Classic", {{'W', kC}}, C::PageDown},
        {"Classic", {{'G', kC}}, C::SrcDeleteChar},
        {"Classic", {{'V', kC}}, C::SrcToggleOverwriteMode},
        {"Classic", {{'L', kC}}, C::NoOperation},
        {"Classic", {{VK_HOME, kC}}, C::CaretPageTop},
        {"Classic", {{VK_PRIOR, kC}}, C::SrcJumpToTextStart},
        {"Classic", {{VK_BACK, kS}}, C::SrcBackSpace},
        {"Classic", {{'K', kC}, {'C', kNo}}, C::SrcCopyBlockToCaret},
        {"Classic", {{'Q', kC}, {'Y', kC}}, C::SrcDeleteToLineEnd},
        // Classic overrides: a later layer hides the scheme's own binding.
        {"Classic", {{'A', kC}}, C::SrcSelectAll},
        {"Classic", {{VK_DELETE, kC}}, C::SrcDeleteToNextWord},
        {"Classic", {{'Y', kC}}, C::SrcDeleteLine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scheme) + " " + std::string(KeyCommandName(c.command)));
        TKeyRouter router;
        router.SetKeyMapping(c.scheme);
        ASSERT_EQ(router.KeyMapping(), c.scheme);
        std::vector<std::pair<C, int>> ran;
        router.OnExecute = [&](const TKeyData& d) { ran.emplace_back(d.Command, d.Param); };
        for (const TKeyStroke& k : c.keys) router.KeyDown(k);
        ASSERT_EQ(ran.size(), 1u);
        EXPECT_EQ(ran[0], std::make_pair(c.command, c.param));
    }
}

TEST(KeySchemes, SwitchingAtRunTimeChangesTheBindings) {
    RegisterMemoKeyMappings();
    TKeyRouter router;
    std::vector<C> ran;
    router.OnExecute = [&](const TKeyData& d) { ran.push_back(d.Command); };
    router.KeyDown({'S', kC});
    EXPECT_TRUE(ran.empty());
    router.SetKeyMapping("Classic");
    router.KeyDown({'S', kC});
    EXPECT_EQ(ran, std::vector<C>{C::SrcCaretLeft});
    router.SetKeyMapping("Default");
    router.KeyDown({'S', kC});
    EXPECT_EQ(ran.size(), 1u);
    // An unknown name installs "Default".
    router.SetKeyMapping("No such scheme");
    router.KeyDown({'C', kC});
    EXPECT_EQ(ran.back(), C::CopyToClipboard);
}

} // namespace
} // namespace editor
