/*
 * Checks where the tip window opens, how it steps and what it stores, and that the shipped tips
 * are well formed. A cursor is opened with the stored number, moved with Next and then asked what
 * to store at closing. The last test reads the key names out of the tips and looks them up in the
 * main action list, so changing a shortcut can make a tip fail here.
 */
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/action_list.h"
#include "app/tips.h"

namespace {

using app::TTipsCursor;

TEST(TipsCursor, OpensWhereTheUserStoppedAndWraps) {
    struct Case {
        int count;
        // A stored number from 0 to count - 1 is shown as it is; any other, negative ones
        // included, opens tip 0.
        int stored;
        int firstShown;
        std::vector<int> nextShown;  // after pressing Next each time
        // This is the last tip shown plus 2: opening at 2 and pressing Next twice shows 4 and
        // stores 6.
        int storedAtClose;
    };
    const Case cases[] = {
        {62, 0, 0, {}, 2},               // first opening, closed at once
        {62, 2, 2, {3, 4}, 6},           // the next opening continues
        {62, 62, 0, {1}, 3},             // stored = the number of tips: tip 0
        {62, 63, 0, {}, 2},              // beyond the end: tip 0
        {62, 61, 61, {0, 1}, 3},         // the last tip, Next wraps to the first
        {62, 60, 60, {61, 0}, 2},
        {3, 1, 1, {2, 0, 1, 2, 0}, 2},
        {1, 0, 0, {0, 0}, 2},
        {62, -5, 0, {1}, 3},             // a damaged value starts over
    };
    for (const Case& c : cases) {
        TTipsCursor cursor(c.count);
        EXPECT_EQ(cursor.Open(c.stored), c.firstShown) << c.count << "/" << c.stored;
        for (size_t i = 0; i < c.nextShown.size(); ++i)
            EXPECT_EQ(cursor.Next(), c.nextShown[i]) << c.count << "/" << c.stored << " next #" << i;
        EXPECT_EQ(cursor.StoredAtClose(), c.storedAtClose) << c.count << "/" << c.stored;
    }
}

TEST(TipsCursor, NoTipsShowsNothing) {
    // With no tips both calls give -1, which must not be used as an index.
    TTipsCursor cursor(0);
    EXPECT_EQ(cursor.Open(5), -1);
    EXPECT_EQ(cursor.Next(), -1);
}

TEST(Tips, ShippedTipsAreOneLineEachAndMarkersBecomeLineBreaks) {
    ASSERT_GE(app::ShippedTips().size(), 10u);
    for (const std::string& tip : app::ShippedTips()) {
        EXPECT_FALSE(tip.empty());
        EXPECT_EQ(tip.find('\n'), std::string::npos) << tip;
    }
    EXPECT_EQ(app::TipText("a#13#10b#13#10"), "a\nb\n");
    EXPECT_EQ(app::TipText("#13#10#13#10"), "\n\n");
    EXPECT_EQ(app::TipText("bez"), "bez");
}

// A key a tip names is the key of a command; a key in brackets after a word is the key of
// the command whose caption starts with that word ("Ponów (Shift+Ctrl+Z)").
TEST(Tips, KeysTheTipsNameDoWhatTheTipsSay) {
    // Puts modifiers in one order, so that Shift+Ctrl+Z and Ctrl+Shift+Z compare equal. The at > 0
    // test keeps a plus that is itself the key, as in Ctrl++.
    auto normal = [](std::string key) {
        std::set<std::string> mods;
        for (size_t at; (at = key.find('+')) != std::string::npos && at > 0;) {
            mods.insert(key.substr(0, at));
            key.erase(0, at + 1);
        }
        std::string out;
        for (const char* mod : {"Ctrl", "Shift", "Alt"})
            if (mods.count(mod)) out += std::string(mod) + "+";
        return out + key;
    };
    auto ownerOf = [&](const std::string& key) -> const app::TActionDef* {
        for (const auto& def : app::MainActionList())
            for (const char* k : {def.shortcut, def.shortcut2})
                if (*k && normal(k) == normal(key)) return &def;
        return nullptr;
    };
    // An ampersand in a caption marks its access key and would spoil the comparison with the tip's
    // word.
    auto plainCaption = [](std::string caption) {
        caption.erase(std::remove(caption.begin(), caption.end(), '&'), caption.end());
        return caption;
    };
    // The closing \b stops Ctrl+S from being found inside a longer word such as Ctrl+Save.
    const std::regex key(R"(((?:Ctrl|Shift|Alt)\+)+(?:[A-Z0-9]|F[0-9]{1,2}|Tab|Space|Enter)\b)");
    const std::regex captioned(R"(([^\s(]+) \((((?:Ctrl|Shift|Alt)\+)+[^)]+)\))");
    int keys = 0;
    for (const std::string& tip : app::ShippedTips()) {
        for (std::sregex_iterator it(tip.begin(), tip.end(), key), end; it != end; ++it, ++keys)
            EXPECT_NE(ownerOf(it->str()), nullptr) << it->str() << " in: " << tip;
        for (std::sregex_iterator it(tip.begin(), tip.end(), captioned), end; it != end; ++it) {
            const app::TActionDef* def = ownerOf((*it)[2]);
            ASSERT_NE(def, nullptr) << (*it)[2] << " in: " << tip;
            EXPECT_TRUE(plainCaption(def->caption).starts_with((*it)[1].str()))
                << (*it)[2] << " is " << def->name << ", not \"" << (*it)[1] << "\", in: " << tip;
        }
    }
    // Without this, a pattern that matches nothing would let the loops pass unnoticed.
    EXPECT_GT(keys, 0);
}

} // namespace

